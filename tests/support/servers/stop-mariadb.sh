#!/usr/bin/env bash
# Stops the throwaway MariaDB server of RUN_DIR and removes its files.
# Usage: stop-mariadb.sh RUN_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/server-common.sh"

run_dir=${1:?run folder}
[ -d "$run_dir" ] || exit 0
rm -f "$run_dir/server.env"
if [ -f "$run_dir/mariadbd.pid" ]; then
    pid=$(cat "$run_dir/mariadbd.pid")
    # Only our own server: the pid must still be a mariadbd whose data lives under this run.
    if kill -0 "$pid" 2>/dev/null && grep -q "$(cat "$run_dir/data-root" 2>/dev/null || echo /nonexistent)" \
        "/proc/$pid/cmdline" 2>/dev/null; then
        kill "$pid"
        for i in $(seq 1 120); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.5
        done
        kill -0 "$pid" 2>/dev/null && die "MariaDB did not stop"
    fi
    rm -f "$run_dir/mariadbd.pid"
fi
remove_data_root "$run_dir"
