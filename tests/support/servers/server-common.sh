# Shared helpers of the throwaway database servers; sourced by the start and stop scripts.

die() {
    echo "$0: $*" >&2
    exit 1
}

# A port in the dynamic range that nothing listens on now; the start scripts retry on a lost race.
pick_free_port() {
    local port i
    for i in $(seq 1 50); do
        port=$((20000 + RANDOM % 40000))
        if ! ss -Hltn "sport = :$port" 2>/dev/null | grep -q .; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

# Runs a command as the service account when we are root (the servers refuse to run as root).
as_service() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u "$service_user" -- "$@"
    else
        "$@"
    fi
}

# The folder that holds the server's files. The run folder in the build tree is used when the
# service account can reach it and its socket paths stay short; otherwise a private folder under /tmp,
# recorded in the run folder.
make_data_root() {
    local run_dir=$1
    local root="$run_dir/data"
    if [ ${#root} -gt 80 ] || { [ "$(id -u)" -eq 0 ] && ! runuser -u "$service_user" -- test -x "$run_dir"; }; then
        root=$(mktemp -d /tmp/zyn-server.XXXXXX)
    fi
    mkdir -p "$root"
    chmod 700 "$root"
    if [ "$(id -u)" -eq 0 ]; then
        chown "$service_user": "$root"
    fi
    echo "$root" > "$run_dir/data-root"
    echo "$root"
}

# Writes the connection facts the tests read, atomically.
write_server_env() {
    local run_dir=$1
    shift
    printf '%s\n' "$@" > "$run_dir/server.env.tmp"
    mv "$run_dir/server.env.tmp" "$run_dir/server.env"
}

remove_data_root() {
    local run_dir=$1
    if [ -f "$run_dir/data-root" ]; then
        local root
        root=$(cat "$run_dir/data-root")
        case "$root" in
            "$run_dir"/data | /tmp/zyn-server.*) rm -rf "$root" ;;
        esac
        rm -f "$run_dir/data-root"
    fi
}
