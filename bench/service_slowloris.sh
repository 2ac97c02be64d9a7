#!/usr/bin/env bash
# Ordinary requests while 1000 slow connections drip request heads (slowloris) on loopback:
# p50/p99 of the board's rank count and /health on another connection, three runs side by side.
# The measurement lasts 4 s, inside the server's 5-second deadline for a request head, so every
# slow connection is still held while it runs. Not part of ctest.
#
# Usage: bench/service_slowloris.sh [build folder]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$root/build}" && pwd)"
source "$root/bench/service_common.sh"
work="$(mktemp -d)"
trap 'stop_server; rm -rf "$work"' EXIT
export APP_KEY="slow-$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')"
port="$(free_port)"
# One client address holds all the slow connections here: lift the per-address cap.
start_server "$port" "$work/slow.sqlite" "$work/server.log" --max-connections-per-address 5000 \
    --request-log off
"$loadgen_bin" seed --url "http://127.0.0.1:$port" --key "$APP_KEY" --records 10000 >/dev/null
for run in 1 2 3; do
    "$loadgen_bin" slowloris --url "http://127.0.0.1:$port" --key "$APP_KEY" --seconds 4
    sleep 6 # the server closes the last run's slow connections at their deadline
done
