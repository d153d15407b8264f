#!/usr/bin/env bash
# The extract benchmark: a PostgreSQL table of mixed types read in full four ways, each run under
# /usr/bin/time -v for its wall time and peak memory:
#   layer   odbc_extract_benchmark: ODBC block fetch -> tuple source -> data-engine bulk insert (SQLite)
#   psql    psql's \copy of the same SELECT to /dev/null (the database's own speed, no insert)
#   python  odbc-extract.py: pyodbc fetchmany -> sqlite3 executemany, the same read and insert
#   read    odbc_extract_benchmark without the insert: the read's share of the layer's time
# A throwaway server is started with the test fixture scripts and removed at the end.
#
# Usage: benchmarks/odbc-extract.sh [BUILD_DIR] [ROWS]
#   BUILD_DIR  a build tree holding benchmarks/odbc_extract_benchmark (default build/ci; use an
#              optimised build)
#   ROWS       rows of the table (default 2000000)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
build=$(cd "${1:-$repo/build/ci}" && pwd)
rows=${2:-2000000}
layer="$build/benchmarks/odbc_extract_benchmark"
python=/usr/bin/python3

[ -x "$layer" ] || { echo "no $layer: build the odbc_extract_benchmark target first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "no /usr/bin/time (install package time)" >&2; exit 1; }
"$python" -c 'import pyodbc' 2>/dev/null || { echo "no pyodbc (install python3-pyodbc)" >&2; exit 1; }
[ -f "$build/tests/support/odbc/odbcinst.ini" ] || { echo "no private odbcinst.ini in $build" >&2; exit 1; }
pg_bin=${ZYN_PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}

work=$(mktemp -d /tmp/zyn-odbc-bench.XXXXXX)
chmod 755 "$work"
cleanup() {
    "$repo/tests/support/servers/stop-postgres.sh" "$work/pg" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

"$repo/tests/support/servers/start-postgres.sh" "$work/pg" /dev/null >/dev/null
# shellcheck disable=SC1091
. <(sed 's/^/PG_/' "$work/pg/server.env")
export PGPASSWORD=$PG_PASSWORD
psql_run() { "$pg_bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$PG_HOST" -p "$PG_PORT" -U "$PG_USER" -d "$PG_DATABASE" "$@"; }

echo "Creating a table of $rows rows ..."
psql_run <<SQL
CREATE TABLE bench AS
SELECT g::bigint AS id,
       CASE WHEN g % 7 = 0 THEN NULL ELSE (g % 100000)::integer END AS i,
       g * 0.25::double precision AS r,
       CASE WHEN g % 11 = 0 THEN NULL ELSE ((g % 1000000) / 100.0)::numeric(12,2) END AS n,
       'customer-' || g AS s,
       CASE WHEN g % 13 = 0 THEN NULL ELSE md5(g::text) END AS t,
       DATE '2000-01-01' + (g % 9000)::integer AS d,
       TIMESTAMP '2020-01-01 00:00:00' + g * INTERVAL '1 second' AS ts,
       (g % 2 = 0) AS b
FROM generate_series(1, $rows) AS g;
VACUUM ANALYZE bench;
SQL

query="SELECT id, i, r, n, s, t, d, ts, b FROM bench"
export ODBCSYSINI="$build/tests/support/odbc" ODBCINSTINI=odbcinst.ini ODBCINI="$work/odbc.ini"
: > "$ODBCINI"
# Cursor fetches of 10000 rows: the driver streams instead of holding the whole result.
export ZYN_BENCH_ODBC_CONNECT="DRIVER={PostgreSQL Unicode};SERVER=$PG_HOST;PORT=$PG_PORT;DATABASE=$PG_DATABASE;UID=$PG_USER;PWD={$PG_PASSWORD};UseDeclareFetch=1;Fetch=10000;BOOLSASCHAR=0"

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

# one untimed pass so every run reads from a warm cache
psql_run -c "\\copy ($query) to '/dev/null'"

echo "Reading ..."
measure psql "$pg_bin/psql" -X -q -h "$PG_HOST" -p "$PG_PORT" -U "$PG_USER" -d "$PG_DATABASE" \
    -c "\\copy ($query) to '/dev/null'"
measure layer "$layer" "$query" "$work/layer.sqlite"
measure python "$python" "$here/odbc-extract.py" "$query" "$work/python.sqlite"
measure read "$layer" "$query" -

for name in layer python read; do
    got=$(sed -n 's/^rows=\([0-9]*\).*/\1/p' "$work/$name.out")
    [ "$got" = "$rows" ] || { echo "$name read $got rows, not $rows" >&2; exit 1; }
done

echo
awk -v rows="$rows" '
    { wall[$1] = $2; rss[$1] = $3 }
    END {
        printf "%-8s %10s %14s\n", "reader", "seconds", "peak RSS (MB)"
        n = split("psql layer python read", order, " ")
        for (k = 1; k <= n; k++) { r = order[k]; printf "%-8s %10.2f %14.1f\n", r, wall[r], rss[r] / 1024 }
        printf "\n%d rows; layer / psql = %.2fx; python / layer = %.2fx\n", rows, wall["layer"] / wall["psql"],
               wall["python"] / wall["layer"]
    }' "$work/results"
