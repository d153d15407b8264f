#!/usr/bin/env bash
# Starts a throwaway MariaDB server on 127.0.0.1 for the tests.
# Usage: start-mariadb.sh RUN_DIR
# Writes RUN_DIR/server.env (host, port, user, password, database) once the server accepts logins.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/server-common.sh"

run_dir=${1:?run folder}
service_user=${ZYN_MARIADB_SERVICE_USER:-mysql}
command -v mariadb-install-db >/dev/null || die "no MariaDB server (install mariadb-server)"
mariadbd=$(command -v mariadbd || echo /usr/sbin/mariadbd)
[ -x "$mariadbd" ] || die "no mariadbd"

user=zyntest
password=zyntest-pw
database=zyntest

mkdir -p "$run_dir"
run_dir=$(cd "$run_dir" && pwd)
"$here/stop-mariadb.sh" "$run_dir" >/dev/null 2>&1 || true
rm -f "$run_dir/server.env"

root=$(make_data_root "$run_dir")
data="$root/data"
sock="$root/mariadb.sock"
me=$(id -un)
owner_args=()
if [ "$(id -u)" -eq 0 ]; then
    owner_args=(--user="$service_user")
fi

mariadb-install-db --no-defaults "${owner_args[@]}" --datadir="$data" --skip-test-db \
    --auth-root-authentication-method=socket --auth-root-socket-user="$me" \
    >"$root/install.log" 2>&1 || { cat "$root/install.log" >&2; die "mariadb-install-db failed"; }

started=
for attempt in 1 2 3 4 5; do
    port=$(pick_free_port) || die "no free port"
    rm -f "$root/server.log"
    setsid "$mariadbd" --no-defaults "${owner_args[@]}" --datadir="$data" --socket="$sock" \
        --port="$port" --bind-address=127.0.0.1 --skip-name-resolve --pid-file="$root/mariadbd.pid" \
        --log-error="$root/server.log" --innodb-buffer-pool-size=64M --innodb-flush-log-at-trx-commit=0 \
        --character-set-server=utf8mb4 --max-connections=200 </dev/null >/dev/null 2>&1 &
    echo $! > "$run_dir/mariadbd.pid"
    for i in $(seq 1 120); do
        if mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1; then
            started=1
            break
        fi
        kill -0 "$(cat "$run_dir/mariadbd.pid")" 2>/dev/null || break
        sleep 0.5
    done
    [ -n "$started" ] && break
    kill "$(cat "$run_dir/mariadbd.pid")" 2>/dev/null || true
    wait "$(cat "$run_dir/mariadbd.pid")" 2>/dev/null || true
    grep -qi 'already in use' "$root/server.log" 2>/dev/null || break
done
[ -n "$started" ] || { cat "$root/server.log" >&2 2>/dev/null; die "MariaDB did not start"; }

mariadb --no-defaults --socket="$sock" -uroot <<SQL || die "cannot create the test login"
CREATE DATABASE $database CHARACTER SET utf8mb4;
CREATE USER '$user'@'%' IDENTIFIED BY '$password';
GRANT ALL ON *.* TO '$user'@'%';
SQL

write_server_env "$run_dir" "HOST=127.0.0.1" "PORT=$port" "USER=$user" "PASSWORD=$password" \
    "DATABASE=$database" "SOCKET=$sock"
echo "MariaDB on 127.0.0.1:$port ($data)"
