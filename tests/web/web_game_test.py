#!/usr/bin/python3
"""The browser build played in headless Chromium, as a player on a phone would: the page loads
and draws the home screen, a tap starts a run, touch taps on the jump and attack buttons get the
party going, the run ends at the result screen, and a reload keeps the progress.

  web_game_test.py --site DIR [--server BIN] [--out DIR]

Serves DIR with `BIN --web DIR` when a server binary is given (the board answers then), else with
a small static server of its own that sends the same isolation headers. Screenshots go to --out.
Prints "N passed, N failed" last."""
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


def serve_with(server_bin, site, data_dir):
    port = free_port()
    proc = subprocess.Popen([server_bin, "--listen", f"127.0.0.1:{port}", "--web", site,
                             "--data-dir", data_dir], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    deadline = time.time() + 20
    while time.time() < deadline:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return proc, f"http://127.0.0.1:{port}"
        except OSError:
            if proc.poll() is not None:
                raise RuntimeError("partyline-server ended: " + proc.stderr.read())
            time.sleep(0.1)
    proc.kill()
    raise RuntimeError("partyline-server did not start listening")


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
    if args.server:
        server, url = serve_with(args.server, site, data_dir)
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
            figures["stars after the run"] = game.state().get("totalstarcnt")

        def reload_keeps_the_stars():
            before = game.state().get("totalstarcnt")
            time.sleep(1.5)  # the data folder is written back to IndexedDB within a second
            browser.evaluate("new Promise(r => Module.persistData(r))", await_promise=True)
            game.load()
            after = game.state().get("totalstarcnt")
            assert after == before, f"stars {before} before the reload, {after} after"

        check(results, "PageLoadsAndDrawsTheHomeScreen", loads_and_draws_home)
        if results[-1][1] is None:
            check(results, "ATapStartsARunAndTouchesPlayIt", tap_starts_and_touch_plays)
            check(results, "TheRunEndsAtTheResultScreen", run_ends_at_result_screen)
            check(results, "AReloadKeepsTheStars", reload_keeps_the_stars)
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
