#!/usr/bin/python3
"""A run's frame cost in the browser against the native game's, side by side in one run.

The native game records the demo's whole run of a seed; then, taking turns, the native game
replays the recording headless (`--input`) and headless Chromium replays it in the page
(`?replay=...&pace=fast`: frames back to back, nothing drawn, as the native headless replay).
Each side's figure is its time for the game's start and every frame over the frame count, from
its own clock (the native "wall time", the page's own count around its frames). Every replay
must reach the recording's end frame, and the page's end state must be the native one, or the
benchmark fails: it measured the run it names.

  bench/web_frame_cost.py [--build DIR] [--site DIR] [--seed N] [--repetitions N]

Prints min / median / max of the microseconds a frame for both sides and the ratio of the
medians (the goal: the browser at most 2x the native frame cost)."""
import argparse
import json
import os
import pathlib
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

root = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(root / "tests" / "web"))
import cdp  # noqa: E402
import web_game_test  # noqa: E402


def native_replay(game, rec, work, n):
    data = os.path.join(work, f"native-{n}")
    os.makedirs(data)
    run = subprocess.run([game, "--headless", "--data-dir", data, "--input", rec,
                          "--dump-state", "-"], capture_output=True, text=True, timeout=600)
    shutil.rmtree(data, ignore_errors=True)
    if run.returncode != 0:
        raise SystemExit(f"the native replay failed: {run.stderr[-2000:]}")
    frames = int(re.search(r"frames: (\d+)", run.stderr).group(1))
    wall = float(re.search(r"wall time: ([0-9.]+) s", run.stderr).group(1))
    return frames, wall * 1e6 / frames, run.stdout


def browser_replay(browser, url):
    browser.navigate(url + "/index.html?replay=run.rec&pace=fast")
    over = "window.partylineReplayEnded !== undefined || window.partylineFailed !== undefined"
    if (not browser.wait_for(over, timeout=600)
            or browser.evaluate("window.partylineReplayEnded === undefined")):
        raise SystemExit("the page's replay did not end: " +
                         str(browser.evaluate("document.getElementById('status').textContent")))
    end = browser.evaluate("window.partylineReplayEnded")
    state = browser.evaluate("Module.UTF8ToString(Module._partyline_state_json())")
    return int(end["frames"]), end["busyMs"] * 1e3 / end["frames"], state


def spread(values):
    return f"{min(values):8.1f} {statistics.median(values):8.1f} {max(values):8.1f}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=str(root / "build"), help="the native build folder")
    ap.add_argument("--site", default=str(root / "build-web" / "site"), help="the built page")
    ap.add_argument("--seed", type=int, default=3)
    ap.add_argument("--repetitions", type=int, default=5)
    args = ap.parse_args()
    game = os.path.join(args.build, "partyline")
    for need in (game, os.path.join(args.site, "partyline.wasm")):
        if not os.path.exists(need):
            raise SystemExit(f"missing {need}: build the game and scripts/build-web first")

    work = tempfile.mkdtemp(prefix="partyline-web-bench-")
    httpd = browser = None
    try:
        rec = os.path.join(work, "run.rec")
        data = os.path.join(work, "recording")
        os.makedirs(data)
        made = subprocess.run([game, "--headless", "--autoplay", "--seed", str(args.seed),
                               "--data-dir", data, "--record", rec],
                              capture_output=True, text=True, timeout=600)
        if made.returncode != 0:
            raise SystemExit(f"recording the demo failed: {made.stderr[-2000:]}")
        end_frame = int(re.search(r"# end (\d+)", open(rec).read()).group(1))

        site = os.path.join(work, "site")
        shutil.copytree(args.site, site)
        shutil.copy(rec, site)
        httpd, url = web_game_test.serve_static(site)
        browser = cdp.Browser(1280, 720)

        native_us, web_us = [], []
        for n in range(args.repetitions):
            frames, us, native_state = native_replay(game, rec, work, n)
            if frames != end_frame:
                raise SystemExit(f"the native replay stopped at {frames}, not {end_frame}")
            native_us.append(us)
            frames, us, web_state = browser_replay(browser, url)
            if frames != end_frame:
                raise SystemExit(f"the page's replay stopped at {frames}, not {end_frame}")
            difference = web_game_test.state_difference(native_state, web_state)
            if difference:
                raise SystemExit("the page's replay ended elsewhere:\n" + difference)
            web_us.append(us)

        print(f"demo run of seed {args.seed}: {end_frame} frames, {args.repetitions} replays each,"
              " the same end state")
        print("us a frame          min   median      max")
        print(f"native         {spread(native_us)}")
        print(f"browser        {spread(web_us)}")
        ratio = statistics.median(web_us) / statistics.median(native_us)
        print(f"browser / native (medians): {ratio:.2f}x (goal: at most 2x)")
    finally:
        if browser:
            browser.close()
        if httpd:
            httpd.shutdown()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
