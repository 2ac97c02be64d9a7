#!/usr/bin/python3
"""The browser build played in headless Chromium, as a player on a phone would: the page loads
and draws the home screen, a tap starts a run, touch taps on the jump and attack buttons get the
party going, the run ends at the result screen, and a reload keeps the progress. With the native
game too, recordings it made replay in the page to the very state the native game ended in.

  web_game_test.py --site DIR [--server BIN] [--game BIN] [--out DIR]

Serves DIR with `BIN --web DIR` when a server binary is given (the board answers then), else with
a small static server of its own that sends the same isolation headers. Screenshots go to --out.
Prints "N passed, N failed" last."""
import difflib
import argparse
import http.server
import json
import os
import pathlib
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import traceback

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import cdp  # noqa: E402

CANVAS_W, CANVAS_H = 1280, 720


class IsolatedHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".data": "application/octet-stream"}

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def serve_static(site):
    handler = lambda *a, **k: IsolatedHandler(*a, directory=site, **k)  # noqa: E731
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    return httpd, f"http://127.0.0.1:{httpd.server_address[1]}"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


APP_KEY = "web-test-app-key-0123456789"


def serve_with(server_bin, site, data_dir, extra_files=()):
    """partyline-server with the page on its own origin; the page's settings.json carries the
    application key, as an operator's would. `extra_files` are served beside the page."""
    served = os.path.join(data_dir, "site")
    shutil.copytree(site, served)
    for path in extra_files:
        shutil.copy(path, served)
    with open(os.path.join(served, "settings.json"), "w") as f:
        json.dump({"online.appKey": APP_KEY}, f)
    port = free_port()
    log = open(os.path.join(data_dir, "server.log"), "w+")
    proc = subprocess.Popen([server_bin, "--host", "127.0.0.1", "--port", str(port),
                             "--app-key", APP_KEY, "--web", served,
                             "--database", os.path.join(data_dir, "board.sqlite"),
                             "--password-hashing", "test-only-fast"],
                            stdout=log, stderr=subprocess.STDOUT, text=True)
    proc.log = log
    deadline = time.time() + 20
    while time.time() < deadline:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return proc, f"http://127.0.0.1:{port}"
        except OSError:
            if proc.poll() is not None:
                log.seek(0)
                raise RuntimeError("partyline-server ended: " + log.read())
            time.sleep(0.1)
    proc.kill()
    raise RuntimeError("partyline-server did not start listening")


def server_log(server):
    server.log.flush()
    server.log.seek(0)
    return server.log.read()


# A player's session through the result screen's board: a run started with a double jump and an
# attack that ends in a cliff, a name typed and the record sent; it stops once the board has
# answered.
BOARD_SESSION = ("20 tap onCharacterSelect\n60 key N\n70 key N\n80 key M\n"
                 "1000 text nameInputField Runner\n1010 tap SendScore\n")
BOARD_SESSION_FRAMES = 1300
# The demo's whole run of a seed that clears every map (about 21000 frames).
DEMO_SEED = 3
# A few seconds of the demo, replayed in real time.
SHORT_DEMO_FRAMES = 240


class NativeRecordings:
    """Recordings made by the native game, each with the state it dumped at its end, against a
    service of their own (fresh, like the one the page's replays meet)."""

    def __init__(self, game_bin, server_bin, site, work):
        self.work = work
        self.runs = {}
        service_dir = os.path.join(work, "native-service")
        os.makedirs(service_dir)
        server, url = serve_with(server_bin, site, service_dir)
        try:
            settings = os.path.join(work, "native-settings.json")
            with open(settings, "w") as f:
                json.dump({"online.appKey": APP_KEY, "online.serviceAddress": url}, f)
            inputs = os.path.join(work, "board-session.txt")
            with open(inputs, "w") as f:
                f.write(BOARD_SESSION)
            # In the order the page replays them: the service's board sees the same calls.
            self.record(game_bin, settings, "board-session.rec",
                        ["--input", inputs, "--frames", str(BOARD_SESSION_FRAMES)])
            self.record(game_bin, settings, "demo-run.rec", ["--autoplay", "--seed", str(DEMO_SEED)])
            self.record(game_bin, settings, "short-demo.rec",
                        ["--autoplay", "--seed", "5", "--frames", str(SHORT_DEMO_FRAMES)])
        finally:
            server.terminate()
            server.wait(timeout=10)

    def record(self, game_bin, settings, name, flags):
        data = os.path.join(self.work, name + ".data")
        os.makedirs(data)
        rec = os.path.join(self.work, name)
        run = subprocess.run([game_bin, "--headless", "--data-dir", data, "--settings", settings,
                              "--record", rec, "--dump-state", "-"] + flags,
                             capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            raise RuntimeError(f"the native game failed recording {name}: {run.stderr[-2000:]}")
        self.runs[name] = run.stdout

    def files(self):
        return [os.path.join(self.work, name) for name in self.runs]


def state_difference(native, web):
    """The first lines where two state dumps differ, or None when they are the same text."""
    if native.rstrip("\n") == web.rstrip("\n"):
        return None
    diff = difflib.unified_diff(native.splitlines(), web.splitlines(), "native", "browser",
                                n=2, lineterm="")
    return "\n".join(list(diff)[:40])


class Game:
    """The page and the game in it, in the canvas' own pixels."""

    def __init__(self, browser, url):
        self.b = browser
        self.url = url

    def load(self):
        self.b.navigate(self.url + "/index.html")
        if not self.b.wait_for("window.partylineReady === true", timeout=90):
            status = self.b.evaluate("document.getElementById('status').textContent")
            raise AssertionError(f"the game did not start; the page says: {status!r}; console: "
                                 + " | ".join(self.b.console_messages()[-10:]))

    def state(self):
        return self.b.evaluate("JSON.stringify(window.partylineState())") and json.loads(
            self.b.evaluate("JSON.stringify(window.partylineState())"))

    def scene(self):
        return self.state()["scene"]

    def raw_state(self):
        """The state dump's text, exactly as the game wrote it."""
        return self.b.evaluate("Module.UTF8ToString(Module._partyline_state_json())")

    def replay(self, name, pace, timeout=120, meddle=False):
        """Replays a recording served beside the page; what the page said of its end. With
        `meddle`, a player taps, presses keys and leaves the page's focus while it plays."""
        self.b.navigate(f"{self.url}/index.html?replay={name}&pace={pace}")
        if meddle and self.b.wait_for("window.partylineReady === true", timeout=timeout):
            time.sleep(1.0)
            self.b.tap(self.at(0.08, 0.85), self.at(0.92, 0.85))
            self.b.key(" ", "Space", 32)
            self.b.key("n", "KeyN", 78)
            self.b.evaluate("window.dispatchEvent(new FocusEvent('blur'))")
        over = "window.partylineReplayEnded !== undefined || window.partylineFailed !== undefined"
        if (not self.b.wait_for(over, timeout=timeout)
                or self.b.evaluate("window.partylineReplayEnded === undefined")):
            status = self.b.evaluate("document.getElementById('status').textContent")
            raise AssertionError(f"the replay of {name} did not end; the page says: {status!r}; "
                                 "console: " + " | ".join(self.b.console_messages()[-10:]))
        return self.b.evaluate("window.partylineReplayEnded")

    def canvas_rect(self):
        return self.b.evaluate(
            "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()")

    def at(self, fx, fy):
        """A point of the canvas as fractions of its width and height, in page pixels."""
        left, top, w, h = self.canvas_rect()
        return left + fx * w, top + fy * h

    def wait_scene(self, name, timeout=30):
        expr = f"window.partylineState().scene === {json.dumps(name)}"
        return self.b.wait_for(expr, timeout=timeout)


def check(results, name, fn):
    try:
        fn()
        results.append((name, None))
        print(f"[ PASS ] {name}")
    except Exception as e:  # noqa: BLE001 - every failure is reported, the next test still runs
        results.append((name, e))
        print(f"[ FAIL ] {name}: {e}")
        traceback.print_exc()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", required=True)
    ap.add_argument("--server")
    ap.add_argument("--game", help="the native game, whose recordings the page replays")
    ap.add_argument("--out", default=None)
    args = ap.parse_args()
    site = os.path.abspath(args.site)
    if not os.path.exists(os.path.join(site, "partyline.wasm")):
        print(f"web_game_test: no built page in {site}", file=sys.stderr)
        return 1
    out = args.out or tempfile.mkdtemp(prefix="partyline-web-shots-")
    os.makedirs(out, exist_ok=True)

    data_dir = tempfile.mkdtemp(prefix="partyline-web-data-")
    server = httpd = None
    native = None
    if args.server and args.game:
        native = NativeRecordings(args.game, args.server, site, os.path.join(data_dir, "native"))
    if args.server:
        server, url = serve_with(args.server, site, data_dir, native.files() if native else ())
    else:
        httpd, url = serve_static(site)
    browser = cdp.Browser(CANVAS_W, CANVAS_H)
    game = Game(browser, url)
    results = []
    figures = {}
    try:
        def loads_and_draws_home():
            t0 = time.time()
            game.load()
            figures["navigation to a running home screen (s)"] = round(time.time() - t0, 2)
            assert game.scene() == "CharacterSelect", game.scene()
            time.sleep(0.5)
            browser.screenshot(os.path.join(out, "web-home.png"))

        def tap_starts_and_touch_plays():
            ui = {u["name"]: u for u in game.state()["ui"]}
            assert "onCharacterSelect" in ui, sorted(ui)
            browser.evaluate("Module.ccall('partyline_input', null, ['string'], ['tap onCharacterSelect'])")
            assert game.wait_scene("MainGame"), game.scene()
            time.sleep(1.0)
            jump, attack = game.at(0.08, 0.85), game.at(0.92, 0.85)
            # A double jump and an attack start the run; jump and attack at once is two fingers.
            for _ in range(2):
                browser.tap(jump)
                time.sleep(0.25)
            browser.tap(jump, attack)
            time.sleep(0.3)
            browser.tap(attack)
            ok = browser.wait_for("window.partylineState().nowgamemode === 2", timeout=10)
            browser.screenshot(os.path.join(out, "web-run.png"))
            assert ok, "the run did not start: mode " + str(game.state().get("nowgamemode"))

        def run_ends_at_result_screen():
            # Nobody jumps any more: the party meets a cliff or an enemy and the run ends.
            assert game.wait_scene("RankingBoard", timeout=90), game.scene()
            time.sleep(2.0)
            browser.screenshot(os.path.join(out, "web-result.png"))
            if server:
                # The board asked the service that served the page, and it answered.
                answered = [l for l in server_log(server).splitlines()
                            if "/v1/classes/HiScore" in l and " 200 " in l]
                assert answered, "the board never got an answer: " + server_log(server)[-2000:]

        def reload_keeps_the_progress():
            kept = ("totalstarcnt", "highmileage", "langsetting", "characterlevel")
            before = {k: game.state().get(k) for k in kept}
            assert before["highmileage"] > 0, "the run left no best mileage to keep"
            browser.evaluate("new Promise(r => Module.persistData(r))", await_promise=True)
            game.load()
            after = {k: game.state().get(k) for k in kept}
            assert after == before, f"before the reload {before}, after it {after}"

        def replays_end_in_the_native_state():
            # The page's board is as fresh as the native one was: the same calls, the same rows.
            for name, pace in (("board-session.rec", "fast"), ("demo-run.rec", "fast"),
                               ("short-demo.rec", "real")):
                t0 = time.time()
                # A real-time replay meets a player who taps, types and leaves: it plays on.
                end = game.replay(name, pace, meddle=pace == "real")
                took = time.time() - t0
                if pace == "real":
                    browser.screenshot(os.path.join(out, "web-replay-end.png"))
                    # Real time: the frames cannot have come faster than 60 a second.
                    assert took >= end["frames"] / 60 * 0.9, f"{end['frames']} frames in {took:.1f} s"
                else:
                    figures[f"browser replay of {name}: frames, ms inside them"] = (
                        int(end["frames"]), round(end["busyMs"]))
                if name == "board-session.rec":
                    rows = [u for u in json.loads(native.runs[name])["ui"]
                            if u.get("text") == "Runner"]
                    assert len(rows) >= 2, "the native session's record never reached the board"
                difference = state_difference(native.runs[name], game.raw_state())
                assert difference is None, f"{name} ({pace}) ended elsewhere:\n{difference}"

        if native:
            check(results, "RecordingsReplayToTheNativeEndState", replays_end_in_the_native_state)
        def phone(width, height):
            upright = height > width
            browser.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                         deviceScaleFactor=2, mobile=True,
                         screenOrientation={"type": "portraitPrimary" if upright
                                            else "landscapePrimary", "angle": 0 if upright else 90})
            time.sleep(0.5)

        def letterboxed(width, height):
            left, top, w, h = game.canvas_rect()
            fit = min(width / 16, height / 9)
            want = ((width - 16 * fit) / 2, (height - 9 * fit) / 2, 16 * fit, 9 * fit)
            assert all(abs(a - b) < 1 for a, b in zip((left, top, w, h), want)), (
                f"in {width}x{height} the canvas is at {(left, top, w, h)}, not {want}")

        def turn_hint_shown():
            return browser.evaluate("getComputedStyle(document.getElementById('turn')).display")

        def upright_phone_pauses_and_turning_back_letterboxes():
            # A phone held sideways (844x390, a notch-less view) in a run; held upright the card
            # asks to turn it and the run waits; turned back, the picture fills the height again
            # and the run stays paused until the player resumes it.
            browser.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
            try:
                phone(844, 390)
                browser.evaluate("Module.ccall('partyline_input', null, ['string'], "
                                 "['tap onCharacterSelect'])")
                assert game.wait_scene("MainGame"), game.scene()
                letterboxed(844, 390)
                assert turn_hint_shown() == "none"
                assert game.state()["timescale"] == 1
                phone(390, 844)
                paused = browser.wait_for("window.partylineState().timescale === 0", timeout=10)
                browser.screenshot(os.path.join(out, "web-phone-upright.png"))
                assert turn_hint_shown() == "flex", "no turn-your-phone card in portrait"
                assert paused, "the run went on behind the turn-your-phone card"
                letterboxed(390, 844)
                phone(844, 390)
                time.sleep(0.5)
                browser.screenshot(os.path.join(out, "web-phone-turned-back.png"))
                assert turn_hint_shown() == "none"
                letterboxed(844, 390)
                assert game.state()["timescale"] == 0, "the run should wait for the player"
            finally:
                browser.send("Emulation.clearDeviceMetricsOverride")
                browser.send("Emulation.setTouchEmulationEnabled", enabled=False)

        check(results, "PageLoadsAndDrawsTheHomeScreen", loads_and_draws_home)
        if results[-1][1] is None:
            check(results, "ATapStartsARunAndTouchesPlayIt", tap_starts_and_touch_plays)
            check(results, "TheRunEndsAtTheResultScreen", run_ends_at_result_screen)
            check(results, "AReloadKeepsTheProgress", reload_keeps_the_progress)
            check(results, "AnUprightPhonePausesTheRunAndTurningItBackLetterboxes",
                  upright_phone_pauses_and_turning_back_letterboxes)
    finally:
        browser.close()
        if server:
            server.terminate()
            server.wait(timeout=10)
        if httpd:
            httpd.shutdown()
        shutil.rmtree(data_dir, ignore_errors=True)
    for k, v in figures.items():
        print(f"figure: {k}: {v}")
    print(f"screenshots: {out}")
    failed = sum(1 for _, e in results if e is not None)
    print(f"{len(results) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
