#!/usr/bin/env bash
# Cost of checking a run's capsule. The autopilot plays seeds FIRST..LAST, each capsule is
# verified with partyline-verify on one core, and the benchmark checks that every replay reached
# its recorded end (ended on its last frame, the end digest and the mileage equal) before it
# reports the cost as a share of the run's game time: min / median / max, and the verifications
# one core sustains per second.
#
# It also splits the cost in two: the fixed start-up of a check (the program loading, the game
# booting, the run scene set up: measured on the first capsule cut to its first frame, and the
# program alone, --version, which loads but boots nothing) and the cost per frame (what is left
# of each run's check, over its frames).
#
#   BUILD=build bench/verify_capsules.sh [--player] [FIRST [LAST]]   (default seeds 1..40)
#
# --player: a player's runs (partyline --autopilot, from the home screen, the player's progress
# in a fresh data folder); without it the demo's (--autoplay, the whole roster: longer runs).
set -euo pipefail
BUILD="${BUILD:-build}"
mode=--autoplay
if [ "${1:-}" = --player ]; then
    mode=--autopilot
    shift
fi
first="${1:-1}"
last="${2:-40}"
game="$BUILD/partyline"
verify="$BUILD/partyline-verify"
for b in "$game" "$verify"; do
    [ -x "$b" ] || { echo "missing $b: build first (cmake --build $BUILD)" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Copies: a rebuild meanwhile does not change what is measured.
cp "$game" "$verify" "$work/"
game="$work/partyline"
verify="$work/partyline-verify"
core="${BENCH_CORE:-0}"

micros() { echo $(( ($(date +%s%N) - $1) / 1000 )); }

for seed in $(seq "$first" "$last"); do
    "$game" --headless "$mode" --seed "$seed" --data-dir "$work/data$seed" \
        --capsule "$work/$seed.cap" 2>"$work/$seed.summary" >/dev/null
    rm -rf "$work/data$seed"
    # One core, as a service's check runs.
    start=$(date +%s%N)
    taskset -c "$core" "$verify" --allow-demo "$work/$seed.cap" >"$work/$seed.json"
    echo "$seed $(micros "$start")" >>"$work/times"
done

# The fixed start-up: the first capsule cut to its first frame (no inputs), and the program alone.
python3 - "$work/$first.cap" "$work/first-frame.cap" <<'PY'
import sys, zlib
data = open(sys.argv[1], "rb").read()
head, body = data[:21], zlib.decompress(data[21:], -15)
def varint(b, i):
    v = s = 0
    while True:
        x = b[i]; i += 1; v |= (x & 0x7F) << s; s += 7
        if x < 0x80: return v, i
def put(v):
    out = bytearray()
    while v >= 0x80: out.append((v & 0x7F) | 0x80); v >>= 7
    out.append(v); return bytes(out)
i = 17                                    # flags, seed, start time
_, i = varint(body, i)                    # start frame count
i += 16                                   # accumulator, time scale
n, i = varint(body, i); i += n            # start state
cut = body[:i] + put(0) + put(1) + bytes(8)   # no inputs, one frame, any digest
z = zlib.compressobj(9, zlib.DEFLATED, -15)
open(sys.argv[2], "wb").write(head + z.compress(cut) + z.flush())
PY
for i in $(seq 1 20); do
    start=$(date +%s%N)
    taskset -c "$core" "$verify" --allow-demo "$work/first-frame.cap" >/dev/null
    echo "$(micros "$start")" >>"$work/fixed"
    start=$(date +%s%N)
    taskset -c "$core" "$verify" --version >/dev/null
    echo "$(micros "$start")" >>"$work/load"
done

python3 - "$work" "$mode" <<'PY'
import json, re, statistics, sys
work, mode = sys.argv[1], sys.argv[2]
rows = []
for line in open(f"{work}/times"):
    seed, micros = line.split()
    summary = open(f"{work}/{seed}.summary").read()
    mileage = int(re.search(r"mileage: (\d+)", summary).group(1))
    v = json.load(open(f"{work}/{seed}.json"))
    if not (v.get("result") == "ok" and v["ended"] and v["digest_ok"] and v["mileage"] == mileage):
        sys.exit(f"seed {seed}: the replay did not reach its recorded end: {v}")
    rows.append((int(micros) / 1e6, v["frames"]))
fixed = sorted(int(x) / 1e6 for x in open(f"{work}/fixed"))
load = sorted(int(x) / 1e6 for x in open(f"{work}/load"))
fixed_median = statistics.median(fixed)
costs = [t / (f / 60.0) for t, f in rows]
times = [t for t, _ in rows]
games = [f / 60.0 for _, f in rows]
per_frame = [max(t - fixed_median, 0) / f * 1e6 for t, f in rows]
kind = "a player's runs (--autopilot)" if mode == "--autopilot" else "the demo's runs (--autoplay)"
print(f"{len(rows)} of {kind} verified, each to its recorded end")
print(f"game time per run:  min {min(games):.0f} s  median {statistics.median(games):.0f} s  max {max(games):.0f} s")
print(f"verification time:  min {min(times):.3f} s  median {statistics.median(times):.3f} s  max {max(times):.3f} s")
print(f"cost / game time:   min 1/{1/min(costs):.0f}  median 1/{1/statistics.median(costs):.0f}  max 1/{1/max(costs):.0f}  (goal: at most 1/1000)")
print(f"one core sustains {len(times)/sum(times):.2f} verifications/s of such runs")
print(f"fixed start-up:     min {fixed[0]*1e3:.1f} ms  median {fixed_median*1e3:.1f} ms  max {fixed[-1]*1e3:.1f} ms"
      "  (a capsule cut to its first frame)")
print(f"  of which loading: min {load[0]*1e3:.1f} ms  median {statistics.median(load)*1e3:.1f} ms  max {load[-1]*1e3:.1f} ms"
      "  (the program alone, --version)")
print(f"per frame:          min {min(per_frame):.1f} us  median {statistics.median(per_frame):.1f} us  max {max(per_frame):.1f} us"
      "  (the rest of each check over its frames)")
PY
