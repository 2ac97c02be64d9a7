# Helpers shared by the service load scripts (sourced, not run).
# Needs: BUILD (the build folder with partyline-server and bench/bench_service_loadgen).

server_bin="$BUILD/partyline-server"
loadgen_bin="$BUILD/bench/bench_service_loadgen"
for b in "$server_bin" "$loadgen_bin"; do
    if [ ! -x "$b" ]; then
        echo "missing $b: build first (cmake --build $BUILD)" >&2
        exit 1
    fi
done

# A free loopback port.
free_port() {
    "$loadgen_bin" free-port
}

# start_server PORT DB LOGFILE [extra flags...]: starts partyline-server in the background,
# sets server_pid, and waits until /health answers. SERVER_CPUS (a taskset list, e.g. 0-7) keeps
# the server on those cores.
start_server() {
    local port="$1" db="$2" log="$3"
    shift 3
    local pin=()
    [ -n "${SERVER_CPUS:-}" ] && pin=(taskset -c "$SERVER_CPUS")
    "${pin[@]}" "$server_bin" --host 127.0.0.1 --port "$port" --database "$db" --app-key "$APP_KEY" \
        --rate-limit 0 "$@" >>"$log" 2>&1 &
    server_pid=$!
    for _ in $(seq 1 500); do
        if "$loadgen_bin" health --url "${SCHEME:-http}://127.0.0.1:$port"; then return 0; fi
        if ! kill -0 "$server_pid" 2>/dev/null; then
            echo "partyline-server did not start; see $log" >&2
            exit 1
        fi
        sleep 0.02
    done
    echo "partyline-server did not answer; see $log" >&2
    exit 1
}

stop_server() {
    if [ -n "${server_pid:-}" ] && kill -0 "$server_pid" 2>/dev/null; then
        kill -TERM "$server_pid"
        wait "$server_pid" 2>/dev/null || true
    fi
    server_pid=""
}
