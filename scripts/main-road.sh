# Shared by scripts/demo and benchmarks/refresh-bench.sh (sourced, not run): a throwaway PostgreSQL
# server, the stand-in service on loopback and a sync client in a private home folder, for the main road
# of the program: a data source's extract refreshed from its database and published.
#
# The caller sets top (the repository), build (a build tree with ZynOnlineSyncClientCmd and
# standin-service) and work (a private folder), and calls main_road_cleanup when it ends.

main_road_program="$build/src/datasync/cli/ZynOnlineSyncClientCmd"
main_road_service="$build/tests/support/http/standin-service"
main_road_pg_bin=${ZYN_PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}
main_road_service_pid=

# Starts the server and reads its facts into PG_HOST, PG_PORT, PG_USER, PG_PASSWORD, PG_DATABASE.
main_road_start_postgres() {
    "$top/tests/support/servers/start-postgres.sh" "$work/postgres" /dev/null > /dev/null
    local line
    while IFS= read -r line; do
        case "$line" in
            HOST=*) PG_HOST=${line#HOST=} ;;
            PORT=*) PG_PORT=${line#PORT=} ;;
            USER=*) PG_USER=${line#USER=} ;;
            PASSWORD=*) PG_PASSWORD=${line#PASSWORD=} ;;
            DATABASE=*) PG_DATABASE=${line#DATABASE=} ;;
        esac
    done < "$work/postgres/server.env"
}

main_road_psql() {
    PGPASSWORD=$PG_PASSWORD "$main_road_pg_bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$PG_HOST" -p "$PG_PORT" \
        -U "$PG_USER" -d "$PG_DATABASE" "$@"
}

# The sample table: orders(id, item, amount, ordered) with the rows first..last.
main_road_create_orders() { # rows
    main_road_psql -c "CREATE TABLE orders (id INTEGER PRIMARY KEY, item TEXT, amount NUMERIC(12,2),
        ordered TIMESTAMP)"
    main_road_add_orders 1 "$1"
}

main_road_add_orders() { # first last
    main_road_psql -c "INSERT INTO orders SELECT i, 'item ' || i, i * 1.25,
        TIMESTAMP '2024-01-01' + i * INTERVAL '1 second' FROM generate_series($1, $2) AS i"
}

# The data source's definition (docs/server-api.md): the orders table, incremental on id. The database
# password is not in it; the client keeps its own (setDataSourceCredentials).
main_road_write_definition() { # file
    cat > "$1" << XML
<?xml version='1.0' encoding='utf-8'?>
<datasource name='Orders' version='8.3'>
  <connection class='postgres' server='$PG_HOST' port='$PG_PORT' dbname='$PG_DATABASE' username='$PG_USER'>
    <relation name='orders' type='table' table='[public].[orders]'/>
  </connection>
  <column name='id' datatype='integer'/>
  <column name='item' datatype='string'/>
  <column name='amount' datatype='real'/>
  <column name='ordered' datatype='datetime'/>
  <extract enabled='true' incremental-key='id'/>
</datasource>
XML
}

# Starts the stand-in with one user and the data source "Orders" (URI ds_orders) assigned to the client;
# sets SERVICE_URL.
main_road_start_service() { # user password site client
    main_road_write_definition "$work/orders.xml"
    "$main_road_service" --user="$1" --password="$2" --site="$3" --client="$4" --store="$work/service-store" \
        --data-source="ds_orders,Orders,$work/orders.xml" > "$work/service.url" 2> "$work/service.log" &
    main_road_service_pid=$!
    local i
    for i in $(seq 1 100); do
        SERVICE_URL=$(head -n 1 "$work/service.url" 2> /dev/null || true)
        [ -n "$SERVICE_URL" ] && return 0
        sleep 0.1
    done
    cat "$work/service.log" >&2
    echo "the stand-in service did not start" >&2
    return 1
}

# The client's private home, and a driver list of its own naming psqlODBC as the connector looks for it.
main_road_client_environment() {
    mkdir -p "$work/home" "$work/tmp"
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
        XDG_STATE_HOME="$work/home/.local/state" XDG_CACHE_HOME="$work/home/.cache" TMPDIR="$work/tmp"
    local driver
    driver=$(ls /usr/lib/*/odbc/psqlodbcw.so /usr/lib/odbc/psqlodbcw.so 2> /dev/null | head -n 1 || true)
    [ -n "$driver" ] || { echo "psqlODBC is not installed (odbc-postgresql)" >&2; return 1; }
    printf '[PostgreSQL Unicode]\nDriver=%s\n' "$driver" > "$work/odbcinst.ini"
    : > "$work/odbc.ini"
    export ODBCSYSINI="$work" ODBCINSTINI=odbcinst.ini ODBCINI="$work/odbc.ini"
}

# The rows of the extract the stand-in holds now.
main_road_published_rows() {
    local file
    file=$(ls "$work"/service-store/ds*orders.sqlite 2> /dev/null | head -n 1 || true)
    if [ -n "$file" ] && command -v sqlite3 > /dev/null; then
        sqlite3 "$file" 'SELECT COUNT(*) FROM orders'
    else
        echo "?"
    fi
}

main_road_cleanup() {
    if [ -n "$main_road_service_pid" ]; then
        kill "$main_road_service_pid" 2> /dev/null || true
        wait "$main_road_service_pid" 2> /dev/null || true
    fi
    "$top/tests/support/servers/stop-postgres.sh" "$work/postgres" > /dev/null 2>&1 || true
}
