"""The browser build played in headless Chromium: the bot wins every level and the progress
survives closing the browser; a desktop save loads in the browser; the page refuses scenario
scripts from outside the site's folder.

    python3 tests/web/test_browser.py SITE_DIR [DESKTOP_BINARY [TEST_NAME...]]

Exits 77 (a skip for ctest) when the site was not built or no chromium is installed, saying why."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Site, find_chromium  # noqa: E402

SITE = None
DESKTOP = None
CHROMIUM = None
# Game frames per animation frame for the bot's runs: the whole game in a few minutes.
BOT_SPEED = int(os.environ.get("KESTRA_WEB_BOT_SPEED", "64"))


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = Site(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.site.close()

    def setUp(self):
        self.profile = tempfile.mkdtemp(prefix="kestra-web-test-")

    def tearDown(self):
        shutil.rmtree(self.profile, ignore_errors=True)

    def run_page(self, query, timeout):
        """Loads the site with `query` in a new browser on this test's profile; the page's
        window.kestra once the game ended. The browser is closed before this returns."""
        browser = Browser(CHROMIUM, profile=self.profile)
        try:
            browser.goto(self.site.url + query)
            return browser.wait_exit(timeout)
        finally:
            browser.close()

    def assertExit(self, state, status):
        self.assertEqual(state["exitStatus"], status, "\n".join(state["log"][-40:]))

    def test_bot_wins_every_level_and_the_progress_survives_closing_the_browser(self):
        state = self.run_page("?autoplay&seed=7&speed=%d" % BOT_SPEED, 300)
        self.assertExit(state, 0)
        log = "\n".join(state["log"])
        self.assertIn("autoplay: every open mode has been played", log)
        summary = re.search(r"autoplay: (\d+) plays, (\d+) won, 0 lost, 0 unfinished", log)
        self.assertIsNotNone(summary, log[-3000:])
        self.assertEqual(summary.group(1), summary.group(2))
        self.assertGreaterEqual(int(summary.group(1)), 3)
        # A new browser on the same profile: only what reached IndexedDB is there.
        again = self.run_page("?script=progress.kes", 120)
        self.assertExit(again, 0)

    def test_a_desktop_save_loads_in_the_browser(self):
        if not DESKTOP:
            self.skipTest("no desktop binary given")
        data = tempfile.mkdtemp(prefix="kestra-web-desktop-")
        try:
            subprocess.run([DESKTOP, "--headless", "--autoplay", "--ads", "simulated", "--seed", "7",
                            "--data-dir", data], check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=300)
            files = {}
            for name in ("SavedGame.json", "preferences.json"):
                with open(os.path.join(data, name), encoding="utf-8") as f:
                    files[name] = f.read()
        finally:
            shutil.rmtree(data, ignore_errors=True)
        # The page's data folder is made by a first visit; the desktop's files go in place of its own.
        browser = Browser(CHROMIUM, profile=self.profile)
        try:
            browser.goto(self.site.url + "?script=menu.kes")
            self.assertExit(browser.wait_exit(120), 0)
            put = browser.evaluate("""new Promise(function (done) {
                var files = %s;
                Object.keys(files).forEach(function (name) { FS.writeFile("/kestra-data/" + name, files[name]); });
                FS.syncfs(false, function (err) { done(err ? String(err) : "ok"); });
            })""" % json.dumps(files))
            self.assertEqual(put, "ok")
        finally:
            browser.close()
        state = self.run_page("?script=progress.kes", 120)
        self.assertExit(state, 0)
        self.assertNotIn("New Game Creation", "\n".join(state["log"]))

    def test_level_1_of_default_played_with_a_finger_is_won_and_kept(self):
        # The page is 1280 by 720 CSS pixels, one game pixel each (browser.Browser). Where the
        # tutorial's and the level's buttons are, and where the crosshair meets the enemy when
        # the ride holds at it. They follow the HUD's layout (content/templates/Screens, UI).
        continue_button, ok_button, aim = (640, 420), (1064, 304), (640, 300)
        browser = Browser(CHROMIUM, profile=self.profile)

        def log():
            return "\n".join((browser.state() or {}).get("log", []))

        def wait_log(text, timeout, shoot=None):
            deadline = time.time() + timeout
            while text not in log():
                self.assertLess(time.time(), deadline, "no '%s' in the log:\n%s" % (text, log()[-3000:]))
                if shoot:
                    drag(*shoot)
                time.sleep(0.5)

        def drag(x, y):
            # The finger drags the crosshair away and back onto the enemy (the camera holds it in
            # the middle) and lifts to fire. A second finger lands, moves far and lifts during
            # the drag: it is ignored, or the crosshair would be off the enemy.
            browser.touch("touchStart", x, y)
            time.sleep(0.1)
            browser.touch("touchMove", x + 40, y - 20)
            browser.touch_points("touchStart", [(x + 40, y - 20, 1), (200, 600, 2)])
            time.sleep(0.1)
            browser.touch_points("touchMove", [(x + 40, y - 20, 1), (500, 650, 2)])
            time.sleep(0.1)
            browser.touch_points("touchEnd", [(500, 650, 2)])
            browser.touch("touchMove", x, y)
            time.sleep(0.1)
            browser.touch("touchEnd")

        def tap(x, y):
            browser.touch("touchStart", x, y)
            time.sleep(0.1)
            browser.touch("touchEnd")

        try:
            # A first start: the tutorial ride before level 1.
            browser.goto(self.site.url + "?scene=GamePlay")
            wait_log("Bullet killed Practice Target", 60, shoot=aim)
            wait_log("done", 30)
            time.sleep(1.0)
            tap(*continue_button)
            # The loading screen, then the objective is typed out; its OK closes it. The OK is
            # tapped until the level says the ride started, however long loading takes here.
            deadline = time.time() + 60
            while "objective read, the ride starts" not in log():
                self.assertLess(time.time(), deadline, "the objective's OK took no tap:\n" + log()[-3000:])
                time.sleep(1.0)
                tap(*ok_button)
            wait_log("Bullet killed Enemy A", 60, shoot=aim)
            wait_log("Bullet killed Enemy B", 60, shoot=aim)
            wait_log("Reward # -> 50 Coins", 30)
            time.sleep(2.0)
        finally:
            browser.close()
        # A new browser on the same profile reads the progress back from IndexedDB.
        browser = Browser(CHROMIUM, profile=self.profile)
        try:
            browser.goto(self.site.url + "?scene=MainMenu")
            browser.wait_for(lambda s: any("kestra: seed" in line for line in s["log"]), 60, "the game to start")
            saved = json.loads(browser.evaluate("FS.readFile('/kestra-data/SavedGame.json', {encoding: 'utf8'})"))
        finally:
            browser.close()
        modes = {m["ModeName"]: m for m in saved["modesData"]}
        self.assertEqual(modes["Default"]["unlockedLevels"], 2, saved)

    def test_the_browsers_back_gesture_is_escape_and_a_hidden_page_pauses(self):
        browser = Browser(CHROMIUM, profile=self.profile)
        try:
            browser.goto(self.site.url + "?script=back.kes")
            browser.wait_for(lambda s: any("back.kes:9: wait 4" in line for line in s["log"]), 60, "the menu")
            browser.evaluate("history.back(), 1")
            self.assertExit(browser.wait_exit(60), 0)
            # In a level, the page being hidden (another tab, the phone's home screen) pauses it.
            browser.goto(self.site.url + "?scene=GamePlay")
            browser.wait_for(lambda s: any("render:" in line for line in s["log"]), 60, "the level")
            time.sleep(1.0)
            browser.evaluate("""Object.defineProperty(document, "hidden", {get: function () { return true; }});
                Object.defineProperty(document, "visibilityState", {get: function () { return "hidden"; }});
                document.dispatchEvent(new Event("visibilitychange")), 1""")
            browser.wait_for(lambda s: any("Focus lost: the game is paused" in line for line in s["log"]), 10,
                             "the level to pause")
        finally:
            browser.close()

    def test_the_page_refuses_scripts_from_outside_the_sites_folder(self):
        for name in ["../index.html", "..%2Fkestra.js", "/etc/passwd", "scripts/menu.kes", "menu.txt",
                     "https:%2F%2Fexample.invalid%2Fa.kes", "missing.kes"]:
            with self.subTest(script=name):
                state = self.run_page("?script=" + name, 60)
                self.assertExit(state, 2)
                self.assertTrue(state["problems"], state["log"])
                self.assertNotIn("script /", "\n".join(state["log"]))


def main():
    global SITE, DESKTOP, CHROMIUM
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    SITE = os.path.abspath(sys.argv[1])
    DESKTOP = sys.argv[2] if len(sys.argv) > 2 and os.path.exists(sys.argv[2]) else None
    if not os.path.exists(os.path.join(SITE, "kestra.wasm")):
        print("web tests skipped: no browser build in %s (make web builds it; it needs Debian's emscripten)" % SITE)
        return 77
    CHROMIUM = find_chromium()
    if not CHROMIUM:
        print("web tests skipped: no chromium found (Debian's chromium package, or KESTRA_CHROMIUM)")
        return 77
    result = unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:], exit=False).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
