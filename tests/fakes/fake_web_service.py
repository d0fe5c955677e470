#!/usr/bin/env python3
"""A fake of the maker's web API (account log-in, SMS sending, status, templates) and of a
user's own SMS gateway, on 127.0.0.1, for the web-service tests. It shares no code with the
program.

Usage: fake_web_service.py --config FILE [--lifetime SECONDS]

It listens on two ports, one per domain of the maker, and prints "PORTS <first> <second>" once
both listen. Every port answers every path: "api/auth/login", "sms/send", "sms/sendAd",
"sms/sendStatus/<ref>", "sms/msinfo", "sms/addTemplate", "sms/templatesList" and the own
gateway's "gateway/send". One "LOG <json>" line is printed per request, before its answer
leaves: the port's number (1 or 2), the method, the path, the query pairs, the headers, the body
and the list of problems found. A request with problems is answered 400.

Checks: the maker's "sms/..." requests must carry "Authorization: Bearer <token>" (the token
the log-in hands out; the domain probe may come without one); the log-in and the own gateway must carry no Authorization at all;
bodies are JSON objects with the members each endpoint reads.

The config (JSON) scripts the answers; a list is walked one step per request and its last entry
stays:
  login        {"username", "password", "token", "title"}: the account that logs in
  msinfo       {"1": behaviour, "2": behaviour} for the domain probe on each port
  send         behaviours of "sms/send" and "sms/sendAd"
  status       {ref: [behaviours]} for "sms/sendStatus/<ref>"
  gateway      behaviours of "gateway/send"
  templates    the text of msg in the answer of "sms/templatesList"
  addTemplate  behaviour of "sms/addTemplate"
Behaviours: {"ref": R} (accepted, param1 R), "OK" (accepted, nothing to follow), "PENDING"
(status: keep following the same reference), "DELIVERED", {"fail": MSG, "canRetry": bool},
{"text": T} (a plain answer, for the gateway), "HTTP401", "HTTP500", "NONJSON",
{"delay": SECONDS, "then": behaviour}.
"""
import argparse
import http.server
import json
import os
import sys
import threading
import time
import urllib.parse

MAKER_ENDPOINTS = {
    "sms/send": ["phone", "patternId", "parameters"],
    "sms/sendAd": ["phone", "text"],
    "sms/addTemplate": ["name", "temp"],
}


class Fake:
    def __init__(self, config):
        self.config = config
        self.lock = threading.Lock()
        self.steps = {}
        self.ports = []

    def next_step(self, name, script):
        if not isinstance(script, list):
            return script
        if not script:
            return "OK"
        with self.lock:
            at = self.steps.get(name, 0)
            self.steps[name] = at + 1
        return script[min(at, len(script) - 1)]

    def token(self):
        return self.config.get("login", {}).get("token", "")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    fake = None

    def log_message(self, *args):
        pass

    def write_log(self, entry):
        if entry is not None:
            sys.stdout.write("LOG " + json.dumps(entry) + "\n")
            sys.stdout.flush()

    def send(self, entry, status, body):
        if isinstance(body, (dict, list)):
            data = json.dumps(body).encode("utf-8")
        elif isinstance(body, str):
            data = body.encode("utf-8")
        else:
            data = body
        self.write_log(entry)
        self.send_response(status)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        try:
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.close_connection = True

    def do_GET(self):
        self.handle_any()

    def do_POST(self):
        self.handle_any()

    def handle_any(self):
        length = int(self.headers.get("Content-Length", "0"))
        raw = self.rfile.read(length) if length else b""
        url = urllib.parse.urlsplit(self.path)
        path = url.path.lstrip("/")
        problems = []
        entry = {"port": 1 + self.fake.ports.index(self.server.server_address[1]),
                 "method": self.command, "path": path, "rawQuery": url.query,
                 "query": urllib.parse.parse_qsl(url.query, keep_blank_values=True),
                 "headers": {k: v for k, v in self.headers.items()},
                 "body": raw.decode("utf-8", "replace"), "problems": problems}
        self.route(entry, path, raw, problems)

    def check_authorization(self, wanted, problems):
        have = self.headers.get("Authorization")
        if wanted is None:
            if have is not None:
                problems.append("authorization header where none belongs")
        elif have != "Bearer " + wanted:
            problems.append("bearer token missing or wrong")

    def json_body(self, raw, members, problems):
        try:
            body = json.loads(raw.decode("utf-8"))
        except ValueError:
            problems.append("body is no JSON")
            return None
        if not isinstance(body, dict):
            problems.append("body is no JSON object")
            return None
        for member in members:
            if member not in body:
                problems.append("body lacks " + member)
        return body

    def route(self, entry, path, raw, problems):
        fake = self.fake
        if path == "api/auth/login":
            self.check_authorization(None, problems)
            body = self.json_body(raw, ["username", "password"], problems)
            if problems:
                return self.send(entry, 400, {"isOk": "false", "msg": "; ".join(problems)})
            account = fake.config.get("login", {})
            if body["username"] == account.get("username") and body["password"] == account.get("password"):
                return self.send(entry, 200, {"isOk": "true", "msg": "ok", "title": account.get("title", ""),
                                              "param1": account.get("token", "")})
            return self.send(entry, 200, {"isOk": "false", "msg": "نام کاربری یا رمز عبور اشتباه است"})
        if path == "gateway/send":
            self.check_authorization(None, problems)
            if problems:
                return self.send(entry, 400, "; ".join(problems))
            return self.behave(entry, fake.next_step("gateway", fake.config.get("gateway", [])))
        if path.startswith("sms/"):
            # The domain probe may run before anyone logged in.
            if path != "sms/msinfo" or self.headers.get("Authorization") is not None:
                self.check_authorization(fake.token(), problems)
            members = MAKER_ENDPOINTS.get(path)
            if members is not None:
                self.json_body(raw, members, problems)
            if path.startswith("sms/sendStatus/") and raw:
                problems.append("a status poll carries a body")
            if problems:
                return self.send(entry, 401 if any("bearer" in p for p in problems) else 400,
                                 {"isOk": "false", "msg": "; ".join(problems)})
            if path == "sms/msinfo":
                port = str(entry["port"])
                return self.behave(entry, fake.config.get("msinfo", {}).get(port, "OK"))
            if path in ("sms/send", "sms/sendAd"):
                return self.behave(entry, fake.next_step("send", fake.config.get("send", [])))
            if path.startswith("sms/sendStatus/"):
                ref = urllib.parse.unquote(path[len("sms/sendStatus/"):])
                entry["ref"] = ref
                script = fake.config.get("status", {}).get(ref, ["DELIVERED"])
                return self.behave(entry, fake.next_step("status:" + ref, script), ref)
            if path == "sms/templatesList":
                return self.send(entry, 200, {"isOk": "true", "msg": fake.config.get("templates", "[]")})
            if path == "sms/addTemplate":
                return self.behave(entry, fake.config.get("addTemplate", "OK"))
        return self.send(entry, 404, {"isOk": "false", "msg": "unknown path"})

    def behave(self, entry, step, ref=None):
        if isinstance(step, dict) and "delay" in step:
            # The request is logged on arrival; its answer comes late or, when the caller gives
            # up, never reaches anyone.
            self.write_log(entry)
            entry = None
            time.sleep(float(step["delay"]))
            step = step.get("then", "OK")
        if isinstance(step, dict) and "ref" in step:
            return self.send(entry, 200, {"isOk": "true", "msg": "پیامک پذیرفته شد", "param1": step["ref"]})
        if isinstance(step, dict) and "fail" in step:
            return self.send(entry, 200, {"isOk": "false", "msg": step["fail"],
                                          "param1": "canRetry" if step.get("canRetry") else ""})
        if isinstance(step, dict) and "text" in step:
            return self.send(entry, 200, step["text"])
        if step == "PENDING":
            return self.send(entry, 200, {"isOk": "true", "msg": "در صف تحویل", "param1": ref or ""})
        if step in ("OK", "DELIVERED"):
            return self.send(entry, 200, {"isOk": "true", "msg": "تحویل شد", "param1": ""})
        if step == "HTTP401":
            return self.send(entry, 401, {"isOk": "false", "msg": "unauthorised"})
        if step == "HTTP500":
            return self.send(entry, 500, {"isOk": "false", "msg": "server error"})
        if step == "NONJSON":
            return self.send(entry, 200, "<html>not json</html>")
        return self.send(entry, 500, {"isOk": "false", "msg": "unknown behaviour %r" % (step,)})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--config", required=True)
    parser.add_argument("--lifetime", type=float, default=120)
    args = parser.parse_args()
    with open(args.config, encoding="utf-8") as f:
        config = json.load(f)
    fake = Fake(config)
    Handler.fake = fake
    servers = []
    for _ in range(2):
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        server.daemon_threads = True
        servers.append(server)
        fake.ports.append(server.server_address[1])
    for server in servers:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    threading.Timer(args.lifetime, lambda: os._exit(0)).start()
    sys.stdout.write("PORTS %d %d\n" % tuple(fake.ports))
    sys.stdout.flush()
    threading.Event().wait()


if __name__ == "__main__":
    main()
