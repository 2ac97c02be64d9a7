#!/usr/bin/env bash
# HTTP latency and throughput of partyline-server on loopback under wrk: the board's read
# queries at 8, 64, 256 and 1024 connections. Prints requests/s and p50/p99 per connection
# count (min / median / max over the runs), the CPU that wrk and the server used (cores busy on
# average: a load generator near its threads' count is what limits the figures), and the p99
# ratio 64 / 8. Several server binaries are run in turn, run after run, so that they see the
# same machine. Not part of ctest.
#
# Usage: bench/service_http_wrk.sh [build folder]   (default: build)
#   WRK_SECONDS (10) per run; RECORDS (10000) seeded first; CONNECTIONS ("8 64 256 1024");
#   RUNS (1) rounds; SERVERS: server binaries to compare (default: the build's own);
#   WRK_THREADS (2) load generator threads;
#   WRK_CPUS and SERVER_CPUS (taskset core lists, e.g. 9-14 and 0-7): wrk and the server each on
#   cores of their own, so that neither takes the other's (the figures name the split);
#   TLS=1 serves and measures https (a throw-away self-signed certificate);
#   SERVER_FLAGS extra server flags (they win over the script's own).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$root/build}" && pwd)"
source "$root/bench/service_common.sh"
command -v wrk >/dev/null || { echo "wrk is not installed (apt-get install wrk)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'stop_server; rm -rf "$work"' EXIT
export APP_KEY="wrk-$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')"
seconds="${WRK_SECONDS:-10}"
connections=(${CONNECTIONS:-8 64 256 1024})
servers=(${SERVERS:-$server_bin})
runs="${RUNS:-1}"
# The same load generator for every run, leaving the cores to the server.
threads="${WRK_THREADS:-2}"
ticks="$(getconf CLK_TCK)"
wrk_pin=()
[ -n "${WRK_CPUS:-}" ] && wrk_pin=(taskset -c "$WRK_CPUS")
scheme=http
flags=()
if [ "${TLS:-0}" = 1 ]; then
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 \
        -addext subjectAltName=IP:127.0.0.1 -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
    flags+=(--tls-cert "$work/cert.pem" --tls-key "$work/key.pem")
    scheme=https
    export PARTYLINE_BENCH_CA="$work/cert.pem"
fi
export SCHEME="$scheme"
# The bench is one client address holding many connections: lift the per-address cap. The
# request threads stay at their default: a waiting connection holds none.
flags+=(--max-connections-per-address 5000 --threads 8)
for s in "${servers[@]}"; do
    [ -x "$s" ] || { echo "no server binary $s" >&2; exit 1; }
done

# One seeded board, copied for every server start: each starts from the same file.
port="$(free_port)"
server_bin="${servers[0]}"
start_server "$port" "$work/seed.sqlite" "$work/seed.log" "${flags[@]}" ${SERVER_FLAGS:-}
"$loadgen_bin" seed --url "$scheme://127.0.0.1:$port" --key "$APP_KEY" \
    --records "${RECORDS:-10000}" --connections 16 ${SEED_FLAGS:-} >/dev/null
# The board reads its own record by objectId: take one seeded record's id.
OWN_ID="$(curl -sk -X POST -H "X-Partyline-App-Key: $APP_KEY" -H 'Content-Type: application/json' \
    -d '{"where":[],"limit":1,"skip":0}' "$scheme://127.0.0.1:$port/v1/classes/HiScore/find" |
    sed -n 's/.*"objectId":"\([^"]*\)".*/\1/p')"
[ -n "$OWN_ID" ] || { echo "no seeded record found" >&2; exit 1; }
export OWN_ID
stop_server

to_us() { # wrk prints 123.00us / 1.23ms / 1.00s
    awk -v v="$1" 'BEGIN {
        if (v ~ /us$/) { sub(/us$/, "", v); print v + 0 }
        else if (v ~ /ms$/) { sub(/ms$/, "", v); print v * 1000 }
        else if (v ~ /s$/) { sub(/s$/, "", v); print v * 1000000 } }'
}
# CPU seconds of this shell's finished children (wrk runs as one), from `times` (which must
# run in this shell, not in a subshell of its own).
children_cpu() {
    times >"$work/times"
    awk 'NR == 2 {
        t = 0
        for (i = 1; i <= 2; ++i) { split($i, p, "m"); sub(/s$/, "", p[2]); t += p[1] * 60 + p[2] }
        print t }' "$work/times" >"$work/cpu"
}
server_cpu() { # CPU seconds of the running server
    awk -v hz="$ticks" '{ print ($14 + $15) / hz }' "/proc/$server_pid/stat"
}
# min / median / max of the numbers given
spread() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR] }'
}

declare -A p50 p99 rps wrkcpu srvcpu
for run in $(seq 1 "$runs"); do
    for i in "${!servers[@]}"; do
        server_bin="${servers[$i]}"
        rm -f "$work"/run.sqlite*
        for f in "$work"/seed.sqlite*; do cp "$f" "$work/run${f#"$work"/seed}"; done
        port="$(free_port)"
        start_server "$port" "$work/run.sqlite" "$work/server-$i.log" "${flags[@]}" ${SERVER_FLAGS:-}
        url="$scheme://127.0.0.1:$port"
        for c in "${connections[@]}"; do
            # Warm-up, then the measured run.
            "${wrk_pin[@]}" wrk -t"$threads" -c"$c" -d2s -s "$root/bench/service_wrk_board.lua" "$url" >/dev/null 2>&1
            children_cpu
            cpu0="$(cat "$work/cpu")"
            srv0="$(server_cpu)"
            out="$("${wrk_pin[@]}" wrk -t"$threads" -c"$c" -d"${seconds}s" --timeout 10s --latency \
                -s "$root/bench/service_wrk_board.lua" "$url" 2>"$work/wrk-$c.err")"
            srv1="$(server_cpu)"
            children_cpu
            cpu1="$(cat "$work/cpu")"
            if [ -s "$work/wrk-$c.err" ] || echo "$out" | grep -q "Socket errors\|Non-2xx"; then
                echo "errors at $c connections:" >&2
                head -5 "$work/wrk-$c.err" >&2
                echo "$out" | grep "Socket errors\|Non-2xx" >&2 || true
                exit 1
            fi
            # The run must have answered the board's queries, not a handful of them.
            total="$(echo "$out" | awk '/requests in/ {print $1}')"
            [ "${total:-0}" -gt 1000 ] || { echo "only ${total:-0} requests answered at $c" >&2; exit 1; }
            k="$i,$c"
            p50[$k]+="$(to_us "$(echo "$out" | awk '$1 == "50%" {print $2}')") "
            p99[$k]+="$(to_us "$(echo "$out" | awk '$1 == "99%" {print $2}')") "
            rps[$k]+="$(echo "$out" | awk '/Requests\/sec/ {printf "%d", $2}') "
            wrkcpu[$k]+="$(awk -v a="$cpu0" -v b="$cpu1" -v s="$seconds" 'BEGIN { printf "%.2f", (b - a) / s }') "
            srvcpu[$k]+="$(awk -v a="$srv0" -v b="$srv1" -v s="$seconds" 'BEGIN { printf "%.2f", (b - a) / s }') "
        done
        stop_server
    done
done

echo "$scheme, $(nproc) cores, $threads wrk threads, $runs run(s) of ${seconds} s, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "cores: wrk ${WRK_CPUS:-any}, server ${SERVER_CPUS:-any}"
echo "min / median / max; CPU in cores busy on average"
for i in "${!servers[@]}"; do
    [ "${#servers[@]}" -gt 1 ] && echo "server $((i + 1)): ${servers[$i]}"
    printf '%-6s %-26s %-26s %-26s %-18s %-18s\n' conns "p50 (us)" "p99 (us)" "requests/s" "wrk CPU" "server CPU"
    for c in "${connections[@]}"; do
        k="$i,$c"
        printf '%-6s %-26s %-26s %-26s %-18s %-18s\n' "$c" "$(spread ${p50[$k]})" "$(spread ${p99[$k]})" \
            "$(spread ${rps[$k]})" "$(spread ${wrkcpu[$k]})" "$(spread ${srvcpu[$k]})"
    done
    if [ -n "${p99[$i,64]:-}" ] && [ -n "${p99[$i,8]:-}" ]; then
        m64="$(printf '%s\n' ${p99[$i,64]} | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
        m8="$(printf '%s\n' ${p99[$i,8]} | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
        echo "p99 ratio 64/8 connections (medians): $(awk -v a="$m64" -v b="$m8" 'BEGIN { printf "%.2f", a / b }')"
    fi
done
