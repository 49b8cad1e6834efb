"""Figures of the browser build in headless Chromium with SwiftShader (make bench):
the site's compressed size, the page load to the main menu's first frame, and the median
frame interval while a level plays. Prints one line per figure beside its goal.

    python3 tests/web/bench_web.py SITE_DIR"""

import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Site, find_chromium  # noqa: E402


def compressed_size(root):
    total = 0
    for folder, _, files in os.walk(root):
        for name in files:
            with open(os.path.join(folder, name), "rb") as f:
                total += len(gzip.compress(f.read(), 9))
    return total


def main():
    site_dir = os.path.abspath(sys.argv[1])
    chromium = find_chromium()
    if not chromium or not os.path.exists(os.path.join(site_dir, "kestra.wasm")):
        print("web bench skipped: no site in %s or no chromium" % site_dir)
        return 0
    size = compressed_size(site_dir) / 1e6
    print("web site size, gzip -9: %.2f MB (goal <= 8 MB)" % size)
    site = Site(site_dir)
    try:
        browser = Browser(chromium)
        try:
            browser.goto(site.url + "?scene=MainMenu")
            state = browser.wait_for(lambda s: any("Init Ad:---- MainMenu" in l for l in s["log"]), 60, "the menu")
            # Milliseconds from the start of the page's load (performance.now()) to the menu's
            # scene being set up; its first frame is drawn in the animation frame after.
            menu_at = next(t for l, t in zip(state["log"], state["times"]) if "Init Ad:---- MainMenu" in l)
            print("web page load to the menu, set up for its first frame: %.0f ms (goal <= 2000 ms)" % menu_at)
        finally:
            browser.close()
        browser = Browser(chromium)
        try:
            browser.goto(site.url + "?scene=GamePlay")
            browser.wait_for(lambda s: any("render:" in l for l in s["log"]), 60, "the level")
            time.sleep(2)
            intervals = browser.evaluate("""new Promise(function (done) {
                var last = null, out = [];
                function tick(t) { if (last !== null) out.push(t - last); last = t;
                  if (out.length < 300) requestAnimationFrame(tick); else done(out); }
                requestAnimationFrame(tick); })""")
            print("web level frame interval, median of %d: %.1f ms (goal <= 16.7 ms)"
                  % (len(intervals), statistics.median(intervals)))
        finally:
            browser.close()
    finally:
        site.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
