#!/usr/bin/env bash
# Checks the TLS proxy example of docs/operations.md: nginx with bench/tls_proxy_nginx.conf in
# front of partyline-server on loopback, a throw-away certificate; the health check, a board
# query and a sign-up with log-in through the proxy over https must answer. Not part of ctest.
#
# Usage: bench/service_tls_proxy.sh [build folder]   (default: build; needs nginx and openssl)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$root/build}" && pwd)"
source "$root/bench/service_common.sh"
command -v nginx >/dev/null || { echo "nginx is not installed (apt-get install nginx-light)" >&2; exit 1; }

work="$(mktemp -d)"
nginx_pid=""
trap 'stop_server; [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null; rm -rf "$work"' EXIT
export APP_KEY="proxy-$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')"
server_port="$(free_port)"
proxy_port="$(free_port)"
start_server "$server_port" "$work/proxy.sqlite" "$work/server.log" --password-hashing test-only-fast

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
sed -e "s|@WORK@|$work|g" -e "s|@LISTEN@|127.0.0.1:$proxy_port|" -e "s|@CERT@|$work/cert.pem|" \
    -e "s|@KEY@|$work/key.pem|" -e "s|@UPSTREAM@|127.0.0.1:$server_port|" \
    "$root/bench/tls_proxy_nginx.conf" >"$work/nginx.conf"
nginx -p "$work" -c "$work/nginx.conf" -g 'daemon off;' &
nginx_pid=$!

export PARTYLINE_BENCH_CA="$work/cert.pem"
url="https://127.0.0.1:$proxy_port"
for _ in $(seq 1 250); do
    "$loadgen_bin" health --url "$url" && break
    sleep 0.02
done
"$loadgen_bin" health --url "$url" || { echo "no answer through the proxy" >&2; cat "$work/nginx-error.log" >&2; exit 1; }
"$loadgen_bin" seed --url "$url" --key "$APP_KEY" --records 200 --connections 4 >/dev/null
"$loadgen_bin" accounts --url "$url" --key "$APP_KEY"
echo "through the proxy: health, 200 saves and a sign-up with log-in answered over https"
