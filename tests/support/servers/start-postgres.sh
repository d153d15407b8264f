#!/usr/bin/env bash
# Starts a throwaway PostgreSQL server on 127.0.0.1 for the tests.
# Usage: start-postgres.sh RUN_DIR [LOGINS_FILE]
# Writes RUN_DIR/server.env (host, port, user, password, database) once the server accepts logins.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/server-common.sh"

run_dir=${1:?run folder}
logins=${2:-$here/special-logins.tsv}
service_user=${ZYN_PG_SERVICE_USER:-postgres}
pg_bin=${ZYN_PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}
[ -x "$pg_bin/initdb" ] || die "no PostgreSQL server binaries (install postgresql)"

user=zyntest
password=zyntest-pw
database=zyntest

mkdir -p "$run_dir"
run_dir=$(cd "$run_dir" && pwd)
"$here/stop-postgres.sh" "$run_dir" >/dev/null 2>&1 || true
rm -f "$run_dir/server.env"

root=$(make_data_root "$run_dir")
data="$root/pgdata"
sock="$root/sock"
as_service mkdir -p "$sock"
printf '%s\n' "$password" > "$root/pwfile.tmp"
chmod 600 "$root/pwfile.tmp"
[ "$(id -u)" -eq 0 ] && chown "$service_user": "$root/pwfile.tmp"

# Logins over TCP need the password; the private socket is for this script only.
as_service "$pg_bin/initdb" -D "$data" -U "$user" --pwfile="$root/pwfile.tmp" -E UTF8 --locale=C.UTF-8 \
    --auth-host=scram-sha-256 --auth-local=trust >"$root/initdb.log" 2>&1 \
    || { cat "$root/initdb.log" >&2; die "initdb failed"; }
rm -f "$root/pwfile.tmp"

started=
for attempt in 1 2 3 4 5; do
    port=$(pick_free_port) || die "no free port"
    if as_service "$pg_bin/pg_ctl" -D "$data" -l "$root/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $sock -c fsync=off -c max_connections=200" \
        start >/dev/null 2>&1; then
        started=1
        break
    fi
    grep -q 'already in use' "$root/server.log" 2>/dev/null || break
done
[ -n "$started" ] || { cat "$root/server.log" >&2 2>/dev/null; die "PostgreSQL did not start"; }

psql_admin() {
    as_service "$pg_bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$sock" -p "$port" -U "$user" -d postgres "$@"
}

psql_admin -c "CREATE DATABASE $database" || die "cannot create the test database"

# Each login's password goes through psql's own literal quoting.
if [ -f "$logins" ]; then
    while IFS=$'\t' read -r role secret; do
        case "$role" in '' | '#'*) continue ;; esac
        printf 'CREATE ROLE :"role" LOGIN PASSWORD :%s;\nGRANT ALL ON DATABASE %s TO :"role";\n' \
            "'secret'" "$database" |
            psql_admin -v role="$role" -v secret="$secret" || die "cannot create login $role"
    done < "$logins"
fi

write_server_env "$run_dir" "HOST=127.0.0.1" "PORT=$port" "USER=$user" "PASSWORD=$password" \
    "DATABASE=$database" "LOGINS=$logins"
echo "PostgreSQL on 127.0.0.1:$port ($data)"
