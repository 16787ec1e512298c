#!/usr/bin/python3
"""The web player in headless Chromium: part of the demo's walkthrough played twice through the
devtools protocol, once with keys at a desktop size and once with touches at phone sizes
(portrait and landscape, device pixel ratio 3 and 2), checking the page's log lines and
pictures of the canvas.

usage: browser_test.py [--page DIR] [--shots DIR] [--keep-going]
   --page DIR   the built page (default build/web; `make web` builds it)
   --shots DIR  also write the pictures taken there, as PNG files
Exit status 0 when every check holds; the failed checks are printed otherwise.
"""
import argparse
import base64
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

import websocket  # Debian's python3-websocket

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHROMIUM_FLAGS = [
    "--headless=new", "--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
    "--no-first-run", "--no-default-browser-check", "--disable-extensions",
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    "--autoplay-policy=no-user-gesture-required", "--mute-audio",
]


class Failure(Exception):
    pass


# ---- pictures --------------------------------------------------------------------------------

def decode_png(data):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG (what Chromium writes)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("the screenshot is no PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise Failure(f"unexpected PNG kind (depth {depth}, colour {colour})")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[k] for k in range(stride) if k % channels < 3))
        prev = line
    return width, height, rows


class Picture:
    def __init__(self, png):
        self.png = png
        self.width, self.height, self.rows = decode_png(png)

    def pixel(self, fx, fy):
        """The colour at a fraction of the width and height."""
        x = min(self.width - 1, int(fx * self.width))
        y = min(self.height - 1, int(fy * self.height))
        r = self.rows[y]
        return r[3 * x], r[3 * x + 1], r[3 * x + 2]

    def region_mean(self, x0, y0, x1, y1):
        """Mean colour over a rectangle given in fractions of the picture."""
        total, n = [0, 0, 0], 0
        for y in range(int(y0 * self.height), max(int(y0 * self.height) + 1, int(y1 * self.height)), 2):
            row = self.rows[min(y, self.height - 1)]
            for x in range(int(x0 * self.width), max(int(x0 * self.width) + 1, int(x1 * self.width)), 2):
                x = min(x, self.width - 1)
                for k in range(3):
                    total[k] += row[3 * x + k]
                n += 1
        return tuple(t / n for t in total)

    def distinct_colours(self, step=8):
        return len({self.rows[y][3 * x:3 * x + 3] for y in range(0, self.height, step)
                    for x in range(0, self.width, step)})

    def difference(self, other, step=4):
        """Mean absolute difference per channel (0 to 255) with a picture of the same size."""
        if (self.width, self.height) != (other.width, other.height):
            return 255.0
        total, n = 0, 0
        for y in range(0, self.height, step):
            a, b = self.rows[y], other.rows[y]
            for x in range(0, 3 * self.width, 3 * step):
                total += abs(a[x] - b[x]) + abs(a[x + 1] - b[x + 1]) + abs(a[x + 2] - b[x + 2])
                n += 3
        return total / n


# ---- the browser -----------------------------------------------------------------------------

class Browser:
    """Headless Chromium with one page, driven through the devtools protocol."""

    def __init__(self, chromium):
        self.profile = tempfile.mkdtemp(prefix="waymark-chromium-")
        self.proc = subprocess.Popen(
            [chromium, *CHROMIUM_FLAGS, "--remote-debugging-port=0",
             f"--user-data-dir={self.profile}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        port = None
        deadline = time.time() + 30
        while time.time() < deadline and port is None:
            line = self.proc.stderr.readline()
            if not line and self.proc.poll() is not None:
                break
            if "DevTools listening on ws://" in line:
                port = int(line.split("ws://")[1].split("/")[0].split(":")[1])
        if port is None:
            self.close()
            raise Failure("Chromium did not start its devtools endpoint")
        # Chromium keeps writing to standard error: read it away so that it never blocks.
        import threading
        threading.Thread(target=lambda: [None for _ in self.proc.stderr], daemon=True).start()
        pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        page = next(p for p in pages if p.get("type") == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=200,
                                              suppress_origin=True)
        self.next_id = 0

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise Failure(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise Failure(f"page script failed: {expression}")
        return result["result"].get("value")

    def close(self):
        try:
            if hasattr(self, "ws"):
                self.ws.close()
        finally:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
            shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """The game's page in the browser: its log, its pictures, keys and fingers."""

    def __init__(self, browser, url, width, height, scale, mobile, touch):
        self.b = browser
        self.width, self.height = width, height
        b = browser
        b.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
               deviceScaleFactor=scale, mobile=mobile)
        b.call("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5 if touch else 1)
        b.call("Page.enable")
        b.call("Page.navigate", url=url)
        self.wait_for_log("Title screen", 60)

    def log(self):
        return self.b.evaluate("window.waymarkLog || []")

    def wait_for_log(self, text, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline:
            lines = self.log()
            if any(text in line for line in lines):
                return lines
            ended = self.b.evaluate("window.waymarkEnded")
            if ended:
                break
            time.sleep(0.1)
        lines = self.log()
        tail = "\n    ".join(lines[-12:])
        raise Failure(f"no log line with \"{text}\" within {seconds} s; the last lines:\n    {tail}")

    def wait_frames(self, frames, seconds=120):
        """Waits for the game to step that many more frames (a software-drawn frame can take
        a good part of a second on a busy machine: the game's clock goes by frames too)."""
        self.b.call("Runtime.evaluate", awaitPromise=True, expression=(
            f"new Promise((r, no) => {{ const end = (Module.gameFrames || 0) + {frames}; "
            f"const t = setTimeout(() => no('no frames'), {seconds * 1000}); "
            "const f = () => (Module.gameFrames || 0) >= end ? (clearTimeout(t), r()) : "
            "setTimeout(f, 10); f(); })"))

    def picture(self):
        shot = self.b.call("Page.captureScreenshot", format="png")
        return Picture(base64.b64decode(shot["data"]))

    # Keys as the browser sends them to the focused canvas.
    KEYS = {"ArrowDown": ("ArrowDown", 40, ""), "Enter": ("Enter", 13, "\r"), "w": ("KeyW", 87, "w")}

    def key(self, key, down):
        code, vk, text = self.KEYS[key]
        params = dict(type="keyDown" if down else "keyUp", key=key, code=code,
                      windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk)
        if down and text:
            params["text"] = text
        self.b.call("Input.dispatchKeyEvent", **params)

    def tap_key(self, key):
        self.key(key, True)
        self.wait_frames(3)
        self.key(key, False)
        self.wait_frames(3)

    def touch(self, kind, points):
        """points: {finger id: (x, y) in fractions of the page}; touchEnd lists what stays down."""
        self.b.call("Input.dispatchTouchEvent", type=kind, touchPoints=[
            {"x": fx * self.width, "y": fy * self.height, "id": i, "radiusX": 4, "radiusY": 4,
             "force": 1} for i, (fx, fy) in points.items()])


# ---- the checks ------------------------------------------------------------------------------

class Checks:
    def __init__(self, shots):
        self.failed = []
        self.shots = shots

    def check(self, ok, what):
        print(("ok    " if ok else "FAIL  ") + what, flush=True)
        if not ok:
            self.failed.append(what)

    def save(self, picture, name):
        if self.shots:
            os.makedirs(self.shots, exist_ok=True)
            with open(os.path.join(self.shots, name + ".png"), "wb") as f:
                f.write(picture.png)


def orange(c):
    """The title's Start button (focused or not): warm, clearly brighter in red than in blue."""
    return c[0] > 120 and c[0] - c[2] > 60


def play_with_keys(browser, base, checks):
    """Desktop, 1280x720: keys start the game and walk the player to the keeper."""
    page = Page(browser, base + "?touch=0", 1280, 720, 1, False, False)
    title = page.picture()
    checks.save(title, "keys-title")
    checks.check((title.width, title.height) == (1280, 720), "keys: the canvas fills a 1280x720 page")
    checks.check(title.distinct_colours() > 20, "keys: the title screen is drawn (not one colour)")
    lines = page.log()
    checks.check(any(l.startswith("[frame 1] INFO web: first frame at") for l in lines),
                 "keys: the page logs its first frame")
    page.tap_key("ArrowDown")
    page.tap_key("Enter")
    page.wait_for_log("Start pressed", 10)
    lines = page.wait_for_log("Lodge: in the yard", 30)
    checks.check(any("Running on a PC or Mac platform." in l for l in lines),
                 "keys: without a touch screen the desktop controls are chosen")
    page.wait_frames(10)
    before = page.picture()
    checks.save(before, "keys-yard")
    page.key("w", True)
    try:
        page.wait_for_log("Lodge: the keeper looks at you", 30)
    finally:
        page.key("w", False)
    after = page.picture()
    checks.save(after, "keys-porch")
    checks.check(before.difference(after) > 6,
                 f"keys: walking changed the view (difference {before.difference(after):.1f})")
    checks.check(title.difference(after) > 6, "keys: the game's view is not the title's")


def play_with_touches(browser, base, checks):
    """A phone held upright (390x844 at 3x): a finger on Start, then two fingers at once: one
    pushes the on-screen stick forward while the other turns the view in the look field."""
    page = Page(browser, base, 390, 844, 3, True, True)
    title = page.picture()
    checks.save(title, "touch-portrait-title")
    checks.check((title.width, title.height) == (390 * 3, 844 * 3),
                 "touch: a 390x844 page at device pixel ratio 3 is pictured at 1170x2532")
    # Start is the first button, anchored to the left edge below the title.
    start = next(((fx, fy) for fy in [i / 100 for i in range(20, 80)]
                  for fx in (0.3,) if orange(title.pixel(fx, fy))), None)
    checks.check(start is not None, "touch: the Start button is drawn on the portrait title")
    if start is None:
        return
    page.touch("touchStart", {0: start})
    page.wait_frames(4)
    page.touch("touchEnd", {})
    page.wait_for_log("Start pressed", 10)
    lines = page.wait_for_log("Lodge: in the yard", 30)
    checks.check(any("Running on a mobile platform." in l for l in lines),
                 "touch: a touch screen chooses the touch controls")
    page.wait_frames(20)
    yard = page.picture()
    checks.save(yard, "touch-portrait-yard")
    # One finger alone in the look field: the view follows it and stays when it lifts; the
    # same drag back faces the path again.
    look = (0.6, 0.35)

    def drag(finger, dx):
        page.touch("touchStart", {finger: look})
        for step in range(1, 9):
            page.wait_frames(1)
            page.touch("touchMove", {finger: (look[0] + dx * step / 8, look[1])})
        page.touch("touchEnd", {})
        page.wait_frames(5)

    drag(2, -0.25)
    turned = page.picture()
    page.wait_frames(10)
    settled = page.picture()
    checks.save(turned, "touch-portrait-looked")
    checks.check(yard.difference(turned) > 6,
                 f"touch: the view follows a finger in the look field (difference "
                 f"{yard.difference(turned):.1f})")
    checks.check(turned.difference(settled) < 3, "touch: the view stays when the finger lifts")
    drag(3, 0.25)
    # The stick's knob, as the touch layout anchors it in a portrait page; the look field is
    # the screen around the controls.
    stick = (0.24, 0.80)
    page.touch("touchStart", {0: stick})
    page.wait_frames(2)
    page.touch("touchMove", {0: (stick[0], stick[1] - 0.06)})
    page.wait_frames(30)
    page.touch("touchStart", {0: (stick[0], stick[1] - 0.06), 1: look})
    for step in range(1, 6):
        page.wait_frames(2)
        page.touch("touchMove", {0: (stick[0], stick[1] - 0.06), 1: (look[0] + 0.004 * step, look[1])})
    walking = page.picture()
    checks.save(walking, "touch-portrait-two-fingers")
    page.touch("touchEnd", {0: (stick[0], stick[1] - 0.06)})
    try:
        page.wait_for_log("Lodge: the keeper looks at you", 30)
        reached = True
    except Failure as e:
        print(e)
        reached = False
    finally:
        page.touch("touchEnd", {})
    checks.check(reached, "touch: the stick walked the player to the keeper while a second finger looked")
    checks.check(yard.difference(walking) > 6, "touch: the view moved under the fingers")
    # The stick's light knob is drawn where the layout anchors it, before any finger.
    knob = yard.region_mean(stick[0] - 0.02, stick[1] - 0.02, stick[0] + 0.02, stick[1] + 0.02)
    checks.check(min(knob) > 170, f"touch: the on-screen stick is drawn (knob {knob[0]:.0f})")

    # Landscape at device pixel ratio 2: the page follows the rotation, the anchors hold.
    browser.call("Emulation.setDeviceMetricsOverride", width=844, height=390, deviceScaleFactor=2,
                 mobile=True)
    page.width, page.height = 844, 390
    page.wait_frames(20)
    wide = page.picture()
    checks.save(wide, "touch-landscape")
    checks.check((wide.width, wide.height) == (844 * 2, 390 * 2),
                 "touch: the page turns to landscape at device pixel ratio 2")
    checks.check(wide.distinct_colours() > 20, "touch: the landscape view is drawn")
    # In landscape the stick sits at the lower left, a sixth of the width in (its group shrunk
    # to fit the 390 pixels of height).
    knob = wide.region_mean(0.156, 0.43, 0.196, 0.49)
    checks.check(min(knob) > 170, "touch: the stick keeps its anchor in landscape")


def figures(browser, base, page_dir):
    """The README's figures: download size, time to the first frame, and the frame time while
    the player walks the yard (1280x720, keys)."""
    files = ["index.html", "waymark.js", "waymark.wasm", "waymark.data"]
    raw = sum(os.path.getsize(os.path.join(page_dir, f)) for f in files)
    packed = sum(len(zlib.compress(open(os.path.join(page_dir, f), "rb").read(), 9)) for f in files)
    print(f"download: {raw / 1e6:.2f} MB ({packed / 1e6:.2f} MB compressed)")
    page = Page(browser, base + "?touch=0&stats=60", 1280, 720, 1, False, False)
    first = next(l for l in page.log() if "web: first frame at" in l)
    print("start:", first.split("INFO ")[1])
    page.tap_key("ArrowDown")
    page.tap_key("Enter")
    page.wait_for_log("Lodge: in the yard", 30)
    count = len(page.log())
    page.key("w", True)
    page.wait_frames(130, 180)
    page.key("w", False)
    for line in page.log()[count:]:
        if "Stats frames" in line:
            print(line)
    print("engine work per frame (last 60 frames):", browser.evaluate("window.waymarkFigures"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--shots")
    parser.add_argument("--figures", action="store_true",
                        help="print the README's figures instead of checking")
    args = parser.parse_args()
    chromium = shutil.which("chromium")
    if not chromium:
        sys.exit("browser_test: chromium is not installed (bash scripts/web/install-deps.sh)")
    if not os.path.isfile(os.path.join(args.page, "index.html")):
        sys.exit(f"browser_test: no page in {args.page} (make web)")
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "scripts", "web", "serve.py"),
                               "--port", "0", "--dir", args.page],
                              stdout=subprocess.PIPE, text=True,
                              env={**os.environ, "WAYMARK_SERVE_QUIET": "1"})
    base = server.stdout.readline().strip()
    checks = Checks(args.shots)
    started = time.time()
    if args.figures:
        browser = Browser(chromium)
        try:
            figures(browser, base, args.page)
        finally:
            browser.close()
            server.terminate()
            server.wait(10)
        return 0
    try:
        for play in (play_with_keys, play_with_touches):
            browser = Browser(chromium)
            try:
                play(browser, base, checks)
            except Failure as e:
                checks.check(False, f"{play.__name__}: {e}")
            finally:
                browser.close()
    finally:
        server.terminate()
        server.wait(10)
    print(f"browser test: {len(checks.failed)} failed, {time.time() - started:.0f} s")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
