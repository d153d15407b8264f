#!/usr/bin/env bash
# The refresh benchmark: a full refreshDataSource of a PostgreSQL table through the real program (read
# through psqlODBC, written into a SQLite extract, published to the stand-in service on loopback) beside
# psql's \copy of the same rows to a file, each run under /usr/bin/time -v for its wall time and peak
# memory. Run for a small and a large table, so the client's peak memory can be compared: it should not
# grow with the rows.
#
# Usage: benchmarks/refresh-bench.sh [BUILD_DIR] [SMALL_ROWS] [LARGE_ROWS]
#   BUILD_DIR   a build tree with ZynOnlineSyncClientCmd and standin-service (default build/ci; use an
#               optimised build)
#   SMALL_ROWS  default 200000
#   LARGE_ROWS  default 2000000
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build/ci}" && pwd)
small=${2:-200000}
large=${3:-2000000}

[ -x /usr/bin/time ] || { echo "no /usr/bin/time (install package time)" >&2; exit 1; }
work=$(mktemp -d /tmp/zyn-refresh-bench.XXXXXX)
# shellcheck source=../scripts/main-road.sh
. "$top/scripts/main-road.sh"
for program in "$main_road_program" "$main_road_service"; do
    [ -x "$program" ] || { echo "no $program: build it first" >&2; exit 1; }
done
trap 'main_road_cleanup; rm -rf "$work"' EXIT

main_road_start_postgres
main_road_start_service bench Bench-Pa55 bench bench-agent
main_road_client_environment
"$main_road_program" setServiceConnection --service="$SERVICE_URL" > /dev/null
"$main_road_program" login --client=bench-agent --site=bench --user=bench --password=Bench-Pa55 > /dev/null
"$main_road_program" setDataSourceCredentials --dataSource=Orders --user="$PG_USER" --password="$PG_PASSWORD" \
    > /dev/null

measure() { # name, command...
    local name=$1
    shift
    /usr/bin/time -v -o "$work/$name.time" "$@" > "$work/$name.out"
    local wall rss
    wall=$(sed -n 's/^\s*Elapsed (wall clock) time.*: //p' "$work/$name.time" |
        awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.2f", s }')
    rss=$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$work/$name.time")
    printf '%s %s %s\n' "$name" "$wall" "$rss" >> "$work/results"
}

query="SELECT id, item, amount, ordered FROM orders"
for rows in "$small" "$large"; do
    echo "A table of $rows rows ..."
    main_road_psql -c "DROP TABLE IF EXISTS orders"
    main_road_create_orders "$rows"
    main_road_psql -c "VACUUM ANALYZE orders"
    # one untimed pass so both runs read from a warm cache
    main_road_psql -c "\\copy ($query) to '/dev/null'"
    measure "psql-$rows" env PGPASSWORD="$PG_PASSWORD" "$main_road_pg_bin/psql" -X -q -h "$PG_HOST" \
        -p "$PG_PORT" -U "$PG_USER" -d "$PG_DATABASE" -c "\\copy ($query) to '$work/copy.txt'"
    measure "refresh-$rows" "$main_road_program" refreshDataSource --dataSource=Orders --full
    grep -q " $rows rows were updated" "$work/refresh-$rows.out" ||
        { cat "$work/refresh-$rows.out" >&2; echo "the refresh did not publish $rows rows" >&2; exit 1; }
    [ "$(main_road_published_rows)" = "$rows" ] || [ "$(main_road_published_rows)" = "?" ] ||
        { echo "the published extract does not hold $rows rows" >&2; exit 1; }
done

echo
awk -v small="$small" -v large="$large" '
    { wall[$1] = $2; rss[$1] = $3 }
    END {
        printf "%-10s %10s %12s %14s\n", "rows", "reader", "seconds", "peak RSS (MB)"
        n = split(small " " large, counts, " ")
        for (k = 1; k <= n; k++) {
            c = counts[k]
            printf "%-10d %10s %12.2f %14.1f\n", c, "psql", wall["psql-" c], rss["psql-" c] / 1024
            printf "%-10d %10s %12.2f %14.1f\n", c, "refresh", wall["refresh-" c], rss["refresh-" c] / 1024
            printf "%-10d refresh / psql = %.2fx\n", c, wall["refresh-" c] / wall["psql-" c]
        }
        printf "\nclient peak memory: %.1f MB at %d rows, %.1f MB at %d rows\n",
            rss["refresh-" small] / 1024, small, rss["refresh-" large] / 1024, large
    }' "$work/results"
