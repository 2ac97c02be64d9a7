#!/usr/bin/env bash
# HTTP latency of partyline-server on loopback under wrk: the board's read queries at 8 and at
# 64 connections, side by side in one run; prints p50/p99 and the p99 ratio (64 / 8).
# Not part of ctest.
#
# Usage: bench/service_http_wrk.sh [build folder]   (default: build)
#   WRK_SECONDS (15) per run; RECORDS (10000) seeded first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$root/build}" && pwd)"
source "$root/bench/service_common.sh"
command -v wrk >/dev/null || { echo "wrk is not installed (apt-get install wrk)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'stop_server; rm -rf "$work"' EXIT
export APP_KEY="wrk-$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')"
port="$(free_port)"
seconds="${WRK_SECONDS:-15}"
start_server "$port" "$work/wrk.sqlite" "$work/server.log" ${SERVER_FLAGS:-}
"$loadgen_bin" seed --url "http://127.0.0.1:$port" --key "$APP_KEY" \
    --records "${RECORDS:-10000}" --connections 16 >/dev/null
# The board reads its own record by objectId: take one seeded record's id.
OWN_ID="$(curl -s -X POST -H "X-Partyline-App-Key: $APP_KEY" -H 'Content-Type: application/json' \
    -d '{"where":[],"limit":1,"skip":0}' "http://127.0.0.1:$port/v1/classes/HiScore/find" |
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
for c in 8 64; do
    threads=2 # the same load generator for both runs, leaving the cores to the server
    # Warm-up, then the measured run.
    wrk -t"$threads" -c"$c" -d2s -s "$root/bench/service_wrk_board.lua" "http://127.0.0.1:$port" >/dev/null
    out="$(wrk -t"$threads" -c"$c" -d"${seconds}s" --latency -s "$root/bench/service_wrk_board.lua" \
        "http://127.0.0.1:$port" 2>"$work/wrk-$c.err")"
    echo "$out" >"$work/wrk-$c.txt"
    if [ -s "$work/wrk-$c.err" ]; then
        echo "errors at $c connections:" >&2
        head -5 "$work/wrk-$c.err" >&2
        exit 1
    fi
    p50[$c]="$(to_us "$(echo "$out" | awk '$1 == "50%" {print $2}')")"
    p99[$c]="$(to_us "$(echo "$out" | awk '$1 == "99%" {print $2}')")"
    rps[$c]="$(echo "$out" | awk '/Requests\/sec/ {print $2}')"
done

printf '%-12s %12s %12s %14s\n' connections "p50 (us)" "p99 (us)" "requests/s"
for c in 8 64; do printf '%-12s %12s %12s %14s\n' "$c" "${p50[$c]}" "${p99[$c]}" "${rps[$c]}"; done
ratio="$(awk -v a="${p99[64]}" -v b="${p99[8]}" 'BEGIN { printf "%.2f", a / b }')"
echo "p99 ratio 64/8 connections: $ratio (goal <= 5)"
awk -v r="$ratio" 'BEGIN { exit !(r <= 5) }' || { echo "p99 at 64 connections exceeds 5x p99 at 8" >&2; exit 1; }
