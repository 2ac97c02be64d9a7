#!/usr/bin/env bash
# Cost of checking a run's capsule: the demo's autopilot plays seeds FIRST..LAST (long runs,
# every map), each capsule is verified with partyline-verify on one core, and the benchmark
# checks that every replay reached its recorded end (ended on its last frame, the end digest and
# the mileage equal) before it reports the cost as a share of the run's game time: min / median /
# max, and the verifications one core sustains per second.
#
#   BUILD=build bench/verify_capsules.sh [FIRST [LAST]]     (default seeds 1..40)
set -euo pipefail
BUILD="${BUILD:-build}"
first="${1:-1}"
last="${2:-40}"
game="$BUILD/partyline"
verify="$BUILD/partyline-verify"
for b in "$game" "$verify"; do
    [ -x "$b" ] || { echo "missing $b: build first (cmake --build $BUILD)" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for seed in $(seq "$first" "$last"); do
    "$game" --headless --autoplay --seed "$seed" --data-dir "$work/data$seed" \
        --capsule "$work/$seed.cap" 2>"$work/$seed.summary" >/dev/null
    # One core, as a service's check runs.
    start=$(date +%s%N)
    taskset -c 0 "$verify" --allow-demo "$work/$seed.cap" >"$work/$seed.json"
    end=$(date +%s%N)
    echo "$seed $(( (end - start) / 1000 ))" >>"$work/times"
done

python3 - "$work" <<'PY'
import json, re, statistics, sys
work = sys.argv[1]
rows = []
for line in open(f"{work}/times"):
    seed, micros = line.split()
    summary = open(f"{work}/{seed}.summary").read()
    mileage = int(re.search(r"mileage: (\d+)", summary).group(1))
    v = json.load(open(f"{work}/{seed}.json"))
    if not (v.get("result") == "ok" and v["ended"] and v["digest_ok"] and v["mileage"] == mileage):
        sys.exit(f"seed {seed}: the replay did not reach its recorded end: {v}")
    game_seconds = v["frames"] / 60.0
    rows.append((int(micros) / 1e6, game_seconds))
costs = [t / g for t, g in rows]
times = [t for t, _ in rows]
games = [g for _, g in rows]
print(f"{len(rows)} runs verified, each to its recorded end")
print(f"game time per run:  min {min(games):.0f} s  median {statistics.median(games):.0f} s  max {max(games):.0f} s")
print(f"verification time:  min {min(times):.3f} s  median {statistics.median(times):.3f} s  max {max(times):.3f} s")
print(f"cost / game time:   min 1/{1/min(costs):.0f}  median 1/{1/statistics.median(costs):.0f}  max 1/{1/max(costs):.0f}  (goal: at most 1/1000)")
print(f"one core sustains {len(times)/sum(times):.2f} verifications/s of such runs")
PY
