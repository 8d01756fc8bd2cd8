"""A local HTTP server for the feed tests, on 127.0.0.1 at a free port, started and stopped by
the test that uses it. Besides the feed it serves the answers a hostile or broken server gives,
each at its own path, and records every request (path and agent) it receives.
"""

from __future__ import annotations

import threading
import time
from dataclasses import dataclass
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

HTML_PAGE = b"<html><body><h1>Not here</h1><p>Nothing to see<br></body></html>"
SLOW_BYTE_SECONDS = 2     # the slow answer sends one byte this often...
SLOW_FOR_SECONDS = 120    # ...for this long, far past any time-out the fetch keeps
HUGE_BYTES = 64 << 20     # far past any body limit the fetch keeps


@dataclass
class Request:
    path: str
    agent: str


class FeedServer:
    """`with FeedServer(feed_text) as server:` serves feed_text (str, UTF-8) at /feed.xml until the
    block ends; `server.url(path)` is the address of a path, `server.requests` what came in."""

    def __init__(self, feed: str = ""):
        self.feed = feed.encode("utf-8")
        self.requests: list[Request] = []
        self._stopping = threading.Event()
        server = self

        class Handler(BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *_):
                pass

            def do_GET(self):
                server.requests.append(Request(self.path, self.headers.get("User-Agent", "")))
                answer = getattr(server, "answer_" + self.path.strip("/").replace("-", "_")
                                 .replace(".", "_"), None)
                if answer is None:
                    self.reply(404, HTML_PAGE, "text/html")
                else:
                    answer(self)

            def reply(self, status, body, content_type="application/rss+xml", headers=()):
                self.send_response(status)
                self.send_header("Content-Type", content_type)
                self.send_header("Content-Length", str(len(body)))
                for name, value in headers:
                    self.send_header(name, value)
                self.end_headers()
                self.wfile.write(body)

        self._httpd = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self._httpd.daemon_threads = True
        self.port = self._httpd.server_address[1]
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)

    def url(self, path: str) -> str:
        return f"http://127.0.0.1:{self.port}/{path.lstrip('/')}"

    def __enter__(self) -> "FeedServer":
        self._thread.start()
        return self

    def __exit__(self, *_):
        self.stop()

    def stop(self):
        """Stops serving and closes the port; answers still trickling end within a second. A
        server never entered only closes its port."""
        self._stopping.set()
        if self._thread.is_alive():
            self._httpd.shutdown()
            self._thread.join(timeout=5)
        self._httpd.server_close()

    def feed_requests(self) -> list[Request]:
        return [r for r in self.requests if r.path == "/feed.xml"]

    # [SECTION] Answers, one per path

    def answer_feed_xml(self, handler):
        handler.reply(200, self.feed)

    def answer_not_found(self, handler):
        handler.reply(404, HTML_PAGE, "text/html")

    def answer_server_error(self, handler):
        handler.reply(500, HTML_PAGE, "text/html")

    def answer_redirect_loop(self, handler):
        handler.reply(302, b"", "text/html", [("Location", self.url("redirect-loop"))])

    # Redirects to the feed whose Location gives only a part of its address.

    def answer_redirect_absolute_path(self, handler):
        handler.reply(301, b"", "text/html", [("Location", "/feed.xml")])

    def answer_redirect_relative_path(self, handler):
        handler.reply(302, b"", "text/html", [("Location", "feed.xml")])

    def answer_redirect_network_path(self, handler):
        handler.reply(307, b"", "text/html", [("Location", f"//127.0.0.1:{self.port}/feed.xml")])

    def answer_broken_after_items(self, handler):
        """The feed with a fault after its items: a bare "&"."""
        handler.reply(200, self.feed.replace(b"</channel>", b"<p>a & b</p></channel>"))

    def answer_huge(self, handler):
        self._send_head(handler, HUGE_BYTES)
        chunk = b"<item><title>x</title></item>" * 2000
        sent = 0
        while sent < HUGE_BYTES and not self._stopping.is_set():
            try:
                handler.wfile.write(chunk)
            except OSError:
                return
            sent += len(chunk)

    def answer_slow(self, handler):
        self._send_head(handler, 100000)
        deadline = time.monotonic() + SLOW_FOR_SECONDS
        while time.monotonic() < deadline and not self._stopping.wait(SLOW_BYTE_SECONDS):
            try:
                handler.wfile.write(b" ")
                handler.wfile.flush()
            except OSError:
                return

    def answer_silent(self, handler):
        """Accepts and never answers."""
        self._stopping.wait(SLOW_FOR_SECONDS)

    def answer_cut(self, handler):
        self._send_head(handler, 5000)
        handler.wfile.write(self.feed[: len(self.feed) // 2])
        handler.wfile.flush()
        handler.close_connection = True
        handler.connection.shutdown(2)

    def answer_bad_encoding(self, handler):
        handler.reply(200, b'<?xml version="1.0" encoding="x-klingon"?><rss><item><title>'
                      b"\xff\xfe</title></item></rss>")

    def answer_not_xml(self, handler):
        handler.reply(200, b"\x00\x01binary\xff garbage", "application/octet-stream")

    @staticmethod
    def _send_head(handler, length):
        handler.send_response(200)
        handler.send_header("Content-Type", "application/rss+xml")
        handler.send_header("Content-Length", str(length))
        handler.end_headers()
