"""Headless Chromium driven through the DevTools protocol, and a local server for the site.

Debian's chromium and python3-websocket; the browser runs with a fresh profile folder, without
any of its network services, and without its sandbox only when run as root (it refuses to start
as root with it)."""

import functools
import http.server
import json
import os
import shutil
import socketserver
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket


class Site:
    """Serves a folder on 127.0.0.1 (a free port) from a thread, until closed."""

    def __init__(self, root):
        handler = functools.partial(_QuietHandler, directory=root)
        self.server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
        self.server.daemon_threads = True
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"})

    def log_message(self, *args):
        pass


def find_chromium():
    """The browser named by $KESTRA_CHROMIUM, else chromium on PATH; None when there is none."""
    named = os.environ.get("KESTRA_CHROMIUM")
    if named:
        return named if os.path.exists(named) else None
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """One headless Chromium with one page; `profile` keeps its storage (IndexedDB) between
    browsers started on the same folder."""

    def __init__(self, chromium, profile=None, width=1280, height=720):
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="kestra-web-profile-")
        args = [chromium, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-extensions",
                "--mute-audio", "--autoplay-policy=no-user-gesture-required",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows",
                "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height),
                "--remote-debugging-port=0", "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True)
        port = None
        deadline = time.time() + 30
        while time.time() < deadline and port is None:
            line = self.proc.stderr.readline()
            if not line:
                if self.proc.poll() is not None:
                    break
                continue
            if "DevTools listening on ws://" in line:
                port = int(line.split("ws://", 1)[1].split("/", 1)[0].rsplit(":", 1)[1])
        if port is None:
            self.close()
            raise RuntimeError("chromium did not start (no DevTools address)")
        # Keep reading its messages so that it never blocks on a full pipe.
        threading.Thread(target=self._drain, daemon=True).start()
        pages = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port, timeout=10))
        page = next(p for p in pages if p.get("type") == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60, suppress_origin=True)
        self.next_id = 0
        self.call("Page.enable")
        # The page exactly this size at one pixel per CSS pixel: the game's pixels are the page's.
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                  mobile=False)

    def _drain(self):
        for _ in self.proc.stderr:
            pass

    def call(self, method, **params):
        self.next_id += 1  # events in between (none are enabled but the page's) are skipped
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == mine:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("page: %s" % result["exceptionDetails"])
        return result["result"].get("value")

    def goto(self, url):
        self.call("Page.navigate", url=url)

    def state(self):
        """The page's window.kestra: {log, exitStatus, problems}, or None before the game's script ran."""
        return self.evaluate("window.kestra ? JSON.parse(JSON.stringify(window.kestra)) : null")

    def wait_for(self, predicate, timeout, what):
        deadline = time.time() + timeout
        state = None
        while time.time() < deadline:
            state = self.state()
            if state and predicate(state):
                return state
            time.sleep(0.2)
        log = "\n".join((state or {}).get("log", [])[-40:])
        raise AssertionError("timed out after %d s waiting for %s; the page's last lines:\n%s" % (timeout, what, log))

    def wait_exit(self, timeout):
        return self.wait_for(lambda s: s.get("exitStatus") is not None, timeout, "the game to end")

    def touch(self, kind, x=None, y=None):
        """One finger: touchStart and touchMove at (x, y), touchEnd lifts it."""
        self.touch_points(kind, [] if kind == "touchEnd" else [(x, y, 1)])

    def touch_points(self, kind, points):
        """Fingers as (x, y, id): for touchStart and touchMove every finger down after the event,
        for touchEnd the fingers that lift (none: all of them)."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i} for x, y, i in points])

    def screenshot(self, path):
        import base64
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            if getattr(self, "ws", None):
                self.ws.close()
        except Exception:
            pass
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc.stderr.close()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)
