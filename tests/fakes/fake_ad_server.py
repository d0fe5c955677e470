#!/usr/bin/env python3
"""A fake of the maker's advertisement host on 127.0.0.1, for the strip's tests.

Usage: fake_ad_server.py --config FILE --tls-dir DIR [--lifetime SECONDS]

It speaks HTTPS with a certificate for 127.0.0.1 from a throwaway CA it makes itself, and writes
that CA to DIR/ca.pem. A second, plain HTTP listener on another port of 127.0.0.1 stands for
somewhere a page must not reach; it answers everything with a picture and logs what reached it.

It prints "PORT <n>" and "TRAP <n>" once both listen, then one "LOG <json>" line per request to
the advertisement host (method, path, query) and one "TRAP <json>" line per request to the other
port. It exits by itself after the lifetime (default 120 s).

The config (JSON) scripts the page "/durvan/ad.php":
  pages   a list of {"status": n, "body": text}, one per page request; the last one stays.
          "{trap}" in a body becomes the other port's number, "{port}" this host's.
  probe   the status of the HEAD request the program sends first (default 200)
"/logo.png" is a small picture; anything else is 404.
"""
import argparse
import http.server
import json
import os
import struct
import sys
import threading
import urllib.parse
import zlib

from throwaway_tls import make_tls

OUTPUT = threading.Lock()


def emit(line):
    with OUTPUT:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


def png(width=4, height=4):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + b"\x00\x88\xcc" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class Fake:
    def __init__(self, config):
        self.pages = config.get("pages") or [{"status": 200, "body": "<html><body>ad</body></html>"}]
        self.probe = config.get("probe", 200)
        self.served = 0
        self.lock = threading.Lock()
        self.port = 0
        self.trap = 0

    def next_page(self):
        with self.lock:
            page = self.pages[min(self.served, len(self.pages) - 1)]
            self.served += 1
        body = page.get("body", "").replace("{trap}", str(self.trap)).replace("{port}", str(self.port))
        return page.get("status", 200), body.encode("utf-8")


class Base(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body, content_type, head=False):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if not head:
            self.wfile.write(body)


class AdHandler(Base):
    fake = None

    def record(self):
        url = urllib.parse.urlsplit(self.path)
        emit("LOG " + json.dumps({"method": self.command, "path": url.path, "rawQuery": url.query,
                                  "query": dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))}))
        return url.path

    def do_HEAD(self):
        self.record()
        self.answer(self.fake.probe, b"", "text/plain", head=True)

    def do_GET(self):
        path = self.record()
        if path == "/durvan/ad.php":
            status, body = self.fake.next_page()
            self.answer(status, body, "text/html; charset=utf-8")
        elif path == "/logo.png":
            self.answer(200, png(), "image/png")
        else:
            self.answer(404, b"not here", "text/plain")


class TrapHandler(Base):
    def do_GET(self):
        emit("TRAP " + json.dumps({"method": self.command, "path": self.path}))
        self.answer(200, png(), "image/png")

    do_HEAD = do_GET
    do_POST = do_GET


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--config", required=True)
    parser.add_argument("--tls-dir", required=True)
    parser.add_argument("--lifetime", type=float, default=120)
    args = parser.parse_args()
    with open(args.config, encoding="utf-8") as f:
        fake = Fake(json.load(f))
    AdHandler.fake = fake
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), AdHandler)
    server.daemon_threads = True
    server.socket = make_tls(args.tls_dir, "Fake ad CA").wrap_socket(server.socket, server_side=True)
    trap = http.server.ThreadingHTTPServer(("127.0.0.1", 0), TrapHandler)
    trap.daemon_threads = True
    fake.port = server.server_address[1]
    fake.trap = trap.server_address[1]
    threading.Thread(target=trap.serve_forever, daemon=True).start()
    threading.Timer(args.lifetime, lambda: os._exit(0)).start()
    emit("PORT %d" % fake.port)
    emit("TRAP %d" % fake.trap)
    server.serve_forever()


if __name__ == "__main__":
    main()
