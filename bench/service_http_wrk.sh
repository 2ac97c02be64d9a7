#!/usr/bin/env bash
# HTTP latency and throughput of partyline-server on loopback under wrk: the board's read
# queries at 8, 64, 256 and 1024 connections, side by side in one run; prints requests/s and
# p50/p99 per connection count, and the p99 ratio 64 / 8. Not part of ctest.
#
# Usage: bench/service_http_wrk.sh [build folder]   (default: build)
#   WRK_SECONDS (10) per run; RECORDS (10000) seeded first; CONNECTIONS ("8 64 256 1024");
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
port="$(free_port)"
seconds="${WRK_SECONDS:-10}"
connections=(${CONNECTIONS:-8 64 256 1024})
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
start_server "$port" "$work/wrk.sqlite" "$work/server.log" "${flags[@]}" ${SERVER_FLAGS:-}
"$loadgen_bin" seed --url "$scheme://127.0.0.1:$port" --key "$APP_KEY" \
    --records "${RECORDS:-10000}" --connections 16 ${SEED_FLAGS:-} >/dev/null
url="$scheme://127.0.0.1:$port"
# The board reads its own record by objectId: take one seeded record's id.
OWN_ID="$(curl -sk -X POST -H "X-Partyline-App-Key: $APP_KEY" -H 'Content-Type: application/json' \
    -d '{"where":[],"limit":1,"skip":0}' "$url/v1/classes/HiScore/find" |
    sed -n 's/.*"objectId":"\([^"]*\)".*/\1/p')"
[ -n "$OWN_ID" ] || { echo "no seeded record found" >&2; exit 1; }
export OWN_ID

to_us() { # wrk prints 123.00us / 1.23ms / 1.00s
    awk -v v="$1" 'BEGIN {
        if (v ~ /us$/) { sub(/us$/, "", v); print v + 0 }
        else if (v ~ /ms$/) { sub(/ms$/, "", v); print v * 1000 }
        else if (v ~ /s$/) { sub(/s$/, "", v); print v * 1000000 } }'
}

declare -A p50 p99 rps
for c in "${connections[@]}"; do
    threads=2 # the same load generator for every run, leaving the cores to the server
    # Warm-up, then the measured run.
    wrk -t"$threads" -c"$c" -d2s -s "$root/bench/service_wrk_board.lua" "$url" >/dev/null 2>&1
    out="$(wrk -t"$threads" -c"$c" -d"${seconds}s" --timeout 10s --latency \
        -s "$root/bench/service_wrk_board.lua" "$url" 2>"$work/wrk-$c.err")"
    echo "$out" >"$work/wrk-$c.txt"
    if [ -s "$work/wrk-$c.err" ] || echo "$out" | grep -q "Socket errors\|Non-2xx"; then
        echo "errors at $c connections:" >&2
        head -5 "$work/wrk-$c.err" >&2
        echo "$out" | grep "Socket errors\|Non-2xx" >&2 || true
        exit 1
    fi
    # The run must have answered the board's queries, not a handful of them.
    total="$(echo "$out" | awk '/requests in/ {print $1}')"
    [ "${total:-0}" -gt 1000 ] || { echo "only ${total:-0} requests answered at $c" >&2; exit 1; }
    p50[$c]="$(to_us "$(echo "$out" | awk '$1 == "50%" {print $2}')")"
    p99[$c]="$(to_us "$(echo "$out" | awk '$1 == "99%" {print $2}')")"
    rps[$c]="$(echo "$out" | awk '/Requests\/sec/ {print $2}')"
done

echo "$scheme, $(nproc) cores"
printf '%-12s %12s %12s %14s\n' connections "p50 (us)" "p99 (us)" "requests/s"
for c in "${connections[@]}"; do
    printf '%-12s %12s %12s %14s\n' "$c" "${p50[$c]}" "${p99[$c]}" "${rps[$c]}"
done
if [ -n "${p99[64]:-}" ] && [ -n "${p99[8]:-}" ]; then
    ratio="$(awk -v a="${p99[64]}" -v b="${p99[8]}" 'BEGIN { printf "%.2f", a / b }')"
    echo "p99 ratio 64/8 connections: $ratio"
fi
