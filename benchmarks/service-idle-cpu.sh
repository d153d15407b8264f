#!/usr/bin/env bash
# Idle cost of the long-running mode: "asService" runs for a while with a signed-in client whose one
# data source is not due, and the CPU time (user + system) the process used is reported. Aim: under
# 0.5 s for 60 s. The service is a small plain-HTTP stand-in on 127.0.0.1 (plain HTTP is allowed to
# this machine only); standard input is /dev/null, as for a client started at log-on.
#
# Usage: benchmarks/service-idle-cpu.sh [BUILD_DIR] [SECONDS]
#   BUILD_DIR  a build tree holding src/datasync/cli/ZynOnlineSyncClientCmd (default build/ci)
#   SECONDS    how long the client runs (default 60)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
build=$(cd "${1:-$repo/build/ci}" && pwd)
seconds=${2:-60}
program="$build/src/datasync/cli/ZynOnlineSyncClientCmd"
python=/usr/bin/python3

[ -x "$program" ] || { echo "no $program: build the ZynOnlineSyncClientCmd target first" >&2; exit 1; }

work=$(mktemp -d /tmp/zyn-service-bench.XXXXXX)
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Registration succeeds; the data source is due only in 2030.
"$python" - "$work/port" <<'EOF' &
import http.server, json, sys

class Service(http.server.BaseHTTPRequestHandler):
    def reply(self, body):
        data = json.dumps(body).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.path.endswith("/datasources"):
            self.reply({"datasources": [{"datasourceName": "Sales", "datasourceUri": "ds_sales",
                                         "unifiedDatasourceId": 1, "nextRefreshAt": "2030-01-01T00:00:00"}]})
        else:
            self.reply({"sites": []})

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.reply({})

    def log_message(self, *args):
        pass

server = http.server.HTTPServer(("127.0.0.1", 0), Service)
with open(sys.argv[1], "w") as f:
    f.write(str(server.server_address[1]))
server.serve_forever()
EOF
server_pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || { echo "the service stand-in did not start" >&2; exit 1; }

cp "$program" "$work/ZynOnlineSyncClientCmd"
run() {
    env -i HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
        XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work" TMPDIR="$work" \
        PATH=/usr/bin:/bin LANG=C.UTF-8 "$work/ZynOnlineSyncClientCmd" "$@"
}
run setServiceConnection --service="http://127.0.0.1:$(cat "$work/port")" >/dev/null
run login --client=bench --site=bench --user=bench --password=bench-password >/dev/null

TIMEFORMAT='%U %S %R'
{ time run asService --timeout="$seconds" </dev/null >"$work/out"; } 2>"$work/time"
read -r user system real <"$work/time"
cat "$work/out"
log="$work/state/Veltara/Logs/ZynOnlineSyncClient/DataSyncCommand.log"
grep -q "The data sources have been downloaded successfully." "$log" ||
    { echo "the client did not download its data sources; see $log" >&2; exit 1; }
awk -v u="$user" -v s="$system" -v r="$real" -v n="$seconds" 'BEGIN {
    printf "asService for %d s: wall %.2f s, CPU %.3f s (user %.3f s, system %.3f s)\n", n, r, u + s, u, s
}'
