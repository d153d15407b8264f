#!/usr/bin/env bash
# Stops the throwaway PostgreSQL server of RUN_DIR and removes its files.
# Usage: stop-postgres.sh RUN_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/server-common.sh"

run_dir=${1:?run folder}
service_user=${ZYN_PG_SERVICE_USER:-postgres}
pg_bin=${ZYN_PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}
[ -d "$run_dir" ] || exit 0
rm -f "$run_dir/server.env"
if [ -f "$run_dir/data-root" ]; then
    data="$(cat "$run_dir/data-root")/pgdata"
    if [ -f "$data/postmaster.pid" ]; then
        as_service "$pg_bin/pg_ctl" -D "$data" -m fast -w -t 60 stop >/dev/null \
            || die "PostgreSQL did not stop"
    fi
fi
remove_data_root "$run_dir"
