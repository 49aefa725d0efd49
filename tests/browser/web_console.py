#!/usr/bin/env python3
"""The web console and the live panel page in a real browser.

    tests/browser/web_console.py BUILD_DIR

Starts BUILD_DIR's zarumina (offscreen, on the demo data of the build, in a temporary
folder of its own with a settings file there) with --web 127.0.0.1:0, and drives Debian's
chromium in headless mode through chromium-driver (python3-selenium):

  1. opens "/", enters route 1, section 1 on the page's keypad and presses リセット;
  2. presses データ送り: the program shows the next stop, as its own state says (asked
     over a WebSocket of its own) and as the console page shows it;
  3. opens "/panel": the picture at rest equals, pixel for pixel inside the outline,
     what panel-snapshot draws for the same stop (route 1, section 1, one step forward).

Exit 0 when all holds, 1 with what did not; 77 (skipped, with the reason) when chromium
or its driver cannot start here. Every wait is a bounded poll on a condition.
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib
from pathlib import Path

SKIP = 77


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def wait_for(what, seconds, condition):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def png_pixels(data):
    """(width, height, rows of (r, g, b, a)) of an 8-bit RGB or RGBA PNG, not interlaced."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("PNG of depth %d, colour type %d" % (depth, colour))
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                best = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + best) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) +
                     ((line[x * channels + 3],) if channels == 4 else (255,))
                     for x in range(width)])
        previous = line
    return width, height, rows


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    build = Path(sys.argv[1]).resolve()
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        from selenium.webdriver.common.by import By
    except ImportError:
        print("skipped: python3-selenium is not installed (scripts/install-deps.sh)")
        return SKIP
    chromium = shutil.which("chromium")
    driver_path = shutil.which("chromedriver")
    if not chromium or not driver_path:
        print("skipped: chromium or chromium-driver is not installed (scripts/install-deps.sh)")
        return SKIP

    work = Path(tempfile.mkdtemp(prefix="zarumina-browser."))
    demo = work / "demo"
    shutil.copytree(build / "demo", demo, ignore=shutil.ignore_patterns("CMakeFiles", "*.cmake"))
    for d in ("home", "config", "cache", "run"):
        (work / d).mkdir()
    os.chmod(work / "run", 0o700)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": str(work / "home"),
           "XDG_CONFIG_HOME": str(work / "config"), "XDG_CACHE_HOME": str(work / "cache"),
           "XDG_RUNTIME_DIR": str(work / "run"), "LANG": "C.UTF-8", "QT_QPA_PLATFORM": "offscreen",
           "SDL_AUDIODRIVER": "dummy"}
    log = open(work / "zarumina.log", "w+")
    program = subprocess.Popen(
        [str(build / "zarumina"), "--settings", str(work / "zarumina.in4"), "--web", "127.0.0.1:0"],
        cwd=demo, env=env, stdout=log, stderr=subprocess.STDOUT)
    browser = None
    keep = True
    try:
        def port():
            log.seek(0)
            m = re.search(r"web console on port (\d+)", log.read())
            if program.poll() is not None:
                fail("zarumina ended with %s" % program.returncode)
            return m and int(m.group(1))
        base = "http://127.0.0.1:%d" % wait_for("zarumina's web console", 30, port)

        options = webdriver.ChromeOptions()
        options.binary_location = chromium
        for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                  "--force-device-scale-factor=1", "--window-size=900,900",
                  "--user-data-dir=" + str(work / "chromium"), "--no-proxy-server"):
            options.add_argument(a)
        try:
            browser = webdriver.Chrome(service=Service(driver_path), options=options)
        except Exception as e:  # chromium cannot start here (no sandbox support, ...)
            print("skipped: chromium does not start: %s" % str(e).splitlines()[0])
            keep = False
            return SKIP
        browser.set_script_timeout(10)

        # 1. The route on the page's keypad.
        browser.get(base + "/")
        wait_for("the console page's WebSocket", 10,
                 lambda: browser.find_element(By.ID, "link").text == "接続中")
        browser.find_element(By.ID, "routeField").click()
        browser.find_element(By.CSS_SELECTOR, "[data-digit='1']").click()
        browser.find_element(By.ID, "sectionField").click()
        browser.find_element(By.CSS_SELECTOR, "[data-digit='1']").click()
        browser.find_element(By.ID, "reset").click()
        stop_index = lambda: browser.find_element(By.TAG_NAME, "body").get_attribute(
            "data-stop-index")
        wait_for("the first stop after リセット (the lamp test takes 3 s)", 20,
                 lambda: stop_index() == "1")

        # 2. データ送り.
        browser.find_element(By.ID, "step").click()
        wait_for("the next stop on the console page", 10, lambda: stop_index() == "2")
        state = browser.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const ws = new WebSocket("ws://" + location.host + "/ws");
            ws.onopen = () => ws.send(JSON.stringify({id: 9, method: "GetState"}));
            ws.onmessage = (e) => {
              const m = JSON.parse(e.data);
              if (m.type === "reply" && m.id === 9) { ws.close(); done(m.state); }
            };""")
        snapshot = subprocess.run(
            [str(build / "panel-snapshot"), "--fare-dir", str(demo), "--route", "1", "--section",
             "1", "--forward", "1", "--png", str(work / "expected.png")],
            env=env, capture_output=True, text=True)
        if snapshot.returncode != 0:
            fail("panel-snapshot: " + snapshot.stderr.strip())
        expected_stop = re.search(r"^stop\t(.*)$", snapshot.stdout, re.M).group(1)
        if state["StopIndex"] != 2 or state["StopName"] != expected_stop:
            fail("the program shows stop %s %r, not 2 %r" %
                 (state["StopIndex"], state["StopName"], expected_stop))
        shown = browser.find_element(By.ID, "stop").text
        if shown != expected_stop:
            fail("the console page shows %r, not %r" % (shown, expected_stop))

        # 3. The live panel at rest, against panel-snapshot's picture of the same stop.
        browser.get(base + "/panel")
        wait_for("the panel's picture on /panel", 10, lambda: browser.execute_script(
            "return document.body.dataset.frames >= 1 && document.body.dataset.stopIndex == '2'"
            " && document.getElementById('panel').complete"))
        got = png_pixels(browser.find_element(By.ID, "panel").screenshot_as_png)
        want = png_pixels((work / "expected.png").read_bytes())
        if got[:2] != want[:2]:
            fail("/panel is %dx%d, panel-snapshot's picture %dx%d" % (got[:2] + want[:2]))
        differ = sum(1 for y in range(want[1]) for x in range(want[0])
                     if want[2][y][x][3] == 255 and got[2][y][x][:3] != want[2][y][x][:3])
        if differ:
            fail("%d pixels inside the outline differ from panel-snapshot's" % differ)
        keep = False
        print("PASS")
        return 0
    finally:
        if browser is not None:
            browser.quit()
        program.terminate()
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()
        if keep:
            print("kept in %s (zarumina.log, expected.png)" % work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
