#!/usr/bin/env bash
# Load test of partyline-server on loopback (not part of ctest).
#
# 1. A steady mix of board opens and sends for 30 seconds from 32 simulated devices: no request
#    may fail.
# 2. The same mix again; mid-load the server is killed with SIGKILL and started again on the
#    same database. Afterwards every send the clients saw acknowledged, in both phases, must
#    still be there.
#
# Usage: bench/service_load_test.sh [build folder]   (default: build)
#   LOAD_SECONDS (30), LOAD_CONNECTIONS (32), SEND_PERCENT (20), DATABASE (a temp SQLite file;
#   or a postgresql:// URI) change the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$root/build}" && pwd)"
source "$root/bench/service_common.sh"

work="$(mktemp -d)"
trap 'stop_server; rm -rf "$work"' EXIT
APP_KEY="load-$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')"
port="$(free_port)"
db="${DATABASE:-$work/load.sqlite}"
seconds="${LOAD_SECONDS:-30}"
connections="${LOAD_CONNECTIONS:-32}"
send="${SEND_PERCENT:-20}"
url="http://127.0.0.1:$port"
gen=("$loadgen_bin")

echo "== phase 1: ${seconds} s steady load, $connections devices, $send% sends"
start_server "$port" "$db" "$work/server.log" --request-log off
"${gen[@]}" seed --url "$url" --key "$APP_KEY" --records 2000 --connections 16
"${gen[@]}" run --url "$url" --key "$APP_KEY" --seconds "$seconds" --connections "$connections" \
    --send-percent "$send" --acked "$work/acked-1.txt"
echo "phase 1: no failed request"

echo "== phase 2: load, SIGKILL mid-load, restart"
"${gen[@]}" run --url "$url" --key "$APP_KEY" --seconds 12 --connections "$connections" \
    --send-percent "$send" --acked "$work/acked-2.txt" --allow-errors &
gen_pid=$!
sleep 4
kill -KILL "$server_pid"
wait "$server_pid" 2>/dev/null || true
echo "server killed (SIGKILL) at $(date +%T.%N | cut -c1-12)"
start_server "$port" "$db" "$work/server.log" --request-log off
echo "server restarted at $(date +%T.%N | cut -c1-12)"
wait "$gen_pid"

echo "== verify every acknowledged send"
"${gen[@]}" verify --url "$url" --key "$APP_KEY" "$work/acked-1.txt" "$work/acked-2.txt"
stop_server
echo "load test passed"
