#!/usr/bin/env bash
# Cost of checking a run's capsule, both ways the service can pay it, side by side in one run:
#   booted  as the service checks by default: one partyline-verify --serve, loaded and booted
#           once, forks a child per capsule; timed from the request on its socket to the end of
#           the answer (the child reaped and its ending written), as the service waits for it
#   fresh   a new partyline-verify process per capsule (--verify-booted off, and the tools)
# The autopilot plays seeds FIRST..LAST; each capsule is then checked both ways in turn on one
# core (the booted verifier and its children pinned there, as each fresh process), the order
# alternating from seed to seed. Every answer must have reached the capsule's recorded end
# (ended on its last frame, the end digest and the mileage equal) before the cost is reported as
# a share of the run's game time: min / median / max, and the verifications one core sustains
# per second of such runs (back to back: runs over the sum of their check times).
#
# It also splits the cost: the fixed start-up of a check (the first capsule cut to its first
# frame, both ways, and the program alone, --version, which loads but boots nothing) and the
# cost per frame (what is left of each check over its frames).
#
#   BUILD=build bench/verify_capsules.sh [--player] [FIRST [LAST]]   (default seeds 1..40)
#
# --player: a player's runs (partyline --autopilot, from the home screen, the player's progress
# in a fresh data folder); without it the demo's (--autoplay, the whole roster: longer runs).
# The booted verifier refuses the demo's capsules (it serves the service, which ranks only a
# player's runs): without --player only the fresh way is measured.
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

for seed in $(seq "$first" "$last"); do
    "$game" --headless "$mode" --seed "$seed" --data-dir "$work/data$seed" \
        --capsule "$work/$seed.cap" 2>"$work/$seed.summary" >/dev/null
    rm -rf "$work/data$seed"
done

# The first capsule cut to its first frame (no inputs): what a check costs before it plays.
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

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work" "$mode" "$verify" "$core" "$first" "$last" <<'PY'
import array, json, os, re, socket, statistics, subprocess, sys, time
work, mode, verify, core, first, last = sys.argv[1:7]
seeds = list(range(int(first), int(last) + 1))
player = mode == "--autopilot"
cpu = ["taskset", "-c", core]


def fresh(*args):
    t = time.perf_counter()
    out = subprocess.run(cpu + [verify, *args], capture_output=True, text=True).stdout
    return time.perf_counter() - t, out


class Booted:
    """partyline-verify --serve, spoken to as the service does (docs/RunCapsule.md)."""

    def __init__(self):
        self.sock, theirs = socket.socketpair(socket.AF_UNIX, socket.SOCK_STREAM)
        self.proc = subprocess.Popen(cpu + [verify, "--serve", "--wall-ms", "60000",
                                            "--memory-bytes", str(1 << 30)],
                                     stdin=theirs, stdout=subprocess.DEVNULL)
        theirs.close()
        ready = b""
        while not ready.endswith(b"\n"):
            more = self.sock.recv(256)
            if not more:
                sys.exit("the booted verifier did not start")
            ready += more

    def check(self, path):
        t = time.perf_counter()
        capsule = os.open(path, os.O_RDONLY)
        r, w = os.pipe()
        self.sock.sendmsg([b"V"], [(socket.SOL_SOCKET, socket.SCM_RIGHTS,
                                    array.array("i", [capsule, w]))])
        os.close(capsule)
        os.close(w)
        out = b""
        while chunk := os.read(r, 65536):
            out += chunk
        os.close(r)
        took = time.perf_counter() - t
        answer, _, ending = out.decode().rpartition("\nverifier: ")
        if ending.strip() != "exit 0":
            sys.exit(f"{path}: the booted verifier's check ended with '{ending.strip()}'")
        return took, answer

    def close(self):
        self.sock.close()
        self.proc.wait()


booted = Booted() if player else None
ways = ["booted", "fresh"] if player else ["fresh"]


def check(way, path):
    return booted.check(path) if way == "booted" else fresh("--allow-demo", path)


rows = {w: [] for w in ways}
for n, seed in enumerate(seeds):
    summary = open(f"{work}/{seed}.summary").read()
    mileage = int(re.search(r"mileage: (\d+)", summary).group(1))
    for way in ways if n % 2 == 0 else ways[::-1]:
        took, out = check(way, f"{work}/{seed}.cap")
        v = json.loads(out)
        if not (v.get("result") == "ok" and v["ended"] and v["digest_ok"]
                and v["mileage"] == mileage):
            sys.exit(f"seed {seed} ({way}): the replay did not reach its recorded end: {v}")
        rows[way].append((took, v["frames"]))

fixed = {w: [] for w in ways}
load = []
for i in range(20):
    for way in ways:
        fixed[way].append(check(way, f"{work}/first-frame.cap")[0])
    load.append(fresh("--version")[0])
if booted:
    booted.close()


def spread(xs, unit, digits):
    xs = sorted(xs)
    f = lambda x: f"{x * unit:.{digits}f}"
    return f"min {f(xs[0])}  median {f(statistics.median(xs))}  max {f(xs[-1])}"


kind = "a player's runs (--autopilot)" if player else "the demo's runs (--autoplay)"
games = [f / 60.0 for _, f in rows[ways[0]]]
print(f"{len(seeds)} of {kind}, each checked {' and '.join(ways)}, every check to its recorded end")
print(f"game time per run:   min {min(games):.0f} s  median {statistics.median(games):.0f} s"
      f"  max {max(games):.0f} s")
print(f"program alone:       {spread(load, 1e3, 1)} ms  (loading, --version)")
for way in ways:
    r = rows[way]
    fixed_median = statistics.median(fixed[way])
    costs = [t / (f / 60.0) for t, f in r]
    times = [t for t, _ in r]
    per_frame = [max(t - fixed_median, 0) / f for t, f in r]
    print("booted, forked from partyline-verify --serve:" if way == "booted"
          else "fresh, a new process per check:")
    print(f"  verification time: {spread(times, 1, 3)} s")
    print(f"  cost / game time:  min 1/{1 / min(costs):.0f}  median 1/{1 / statistics.median(costs):.0f}"
          f"  max 1/{1 / max(costs):.0f}  (goal: at most 1/1000)")
    print(f"  one core sustains {len(times) / sum(times):.2f} verifications/s of such runs")
    print(f"  fixed start-up:    {spread(fixed[way], 1e3, 1)} ms  (a capsule cut to its first frame)")
    print(f"  per frame:         {spread(per_frame, 1e6, 1)} us  (the rest of each check over its frames)")
if player:
    ratio = [b[0] / f[0] for b, f in zip(rows["booted"], rows["fresh"])]
    print(f"booted / fresh, run by run: {spread(ratio, 1, 3)}")
PY
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
