#!/usr/bin/env python3
"""A fake of the tax administration's invoice API on 127.0.0.1, for the tax client's tests.

It shares no code with the program: the normalisation, the signature check (RSA PKCS #1 v1.5
over SHA-256), the packet decryption (RSA-OAEP-SHA256, AES-256-GCM, the XOR step) and the tax
number check (Verhoeff) are written here again with Python's cryptography package.

Usage: fake_tax_server.py --config FILE [--tls-dir DIR] [--lifetime SECONDS]

It prints "PORT <n>" once it listens and one "LOG <json>" line per request it received, with
the path, the headers, the packet, the decrypted invoice and the list of problems it found.
A request with problems is answered 400. With --tls-dir it speaks HTTPS with a certificate of a
throwaway CA it makes itself and writes that CA to DIR/ca.pem. It exits by itself after the
lifetime (default 120 s).

The config (JSON) scripts the answers:
  sellerKey      path of the seller's private key (PEM); its public half checks the signatures
  clientId       the seller's tax memory id
  tokenUses      a token is refused (401) after this many uses; 0 for never
  tokenExpiresIn the expiresIn the token answer carries
  noKeys         server information without public keys
  keyForm        "der" (Base64 of the DER key, the default) or "pem"
  packets        {packetType: behaviour} for every request of that type
  uids           {uid: {"send": behaviour, "inquiry": [status, ...], "errors": [...]}}
  errors         the error items of the ERROR behaviours and of FAILED inquiries
  delay          seconds the DELAY behaviour waits
  tokenRefusal   "http" (the default: a refused token is answered 401) or "packet" (a 200 answer
                 holding an ERROR packet that names the token)
  registry       the tax system's register: an invoice it takes is registered under its uid and
                 tax number; asked about, a registered uid is PENDING once, then SUCCESS, any
                 other uid NOT_FOUND. An invoice whose uid or tax number is registered already is
                 refused with an ERROR packet and logged as "resentUid" or "duplicateTaxid".
  dropEvery      in the registry, every n-th registration is followed by a dropped connection
                 instead of an answer
Behaviours: OK, ERROR_MSG, ERROR_MESSAGE, NONJSON, HTTP500, HTTP401, DELAY, REDIRECT.
An inquiry status list is walked one step per inquiry; its last entry stays.
Tokens are issued to the username of the token request; a call whose fiscalId is not that
username is refused, and logged with the token's user as "tokenUser".
"""
import argparse
import base64
import http.server
import json
import os
import secrets
import socket
import sys
import threading
import time

from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import padding, rsa
from cryptography.hazmat.primitives.ciphers.aead import AESGCM

from throwaway_tls import make_tls

SIGNED = {"GET_TOKEN", "GET_FISCAL_INFORMATION", "INQUIRY_BY_UID", "INQUIRY_BY_REFERENCE_NUMBER", "INVOICE.V01"}
NEEDS_TOKEN = {"GET_FISCAL_INFORMATION", "INQUIRY_BY_UID", "INQUIRY_BY_REFERENCE_NUMBER", "INVOICE.V01"}
PACKET_KEYS = ["uid", "packetType", "retry", "data", "encryptionKeyId", "symmetricKey", "iv", "fiscalId",
               "dataSignature"]

# --- Verhoeff ---------------------------------------------------------------------------------
V_D = [[0, 1, 2, 3, 4, 5, 6, 7, 8, 9], [1, 2, 3, 4, 0, 6, 7, 8, 9, 5], [2, 3, 4, 0, 1, 7, 8, 9, 5, 6],
       [3, 4, 0, 1, 2, 8, 9, 5, 6, 7], [4, 0, 1, 2, 3, 9, 5, 6, 7, 8], [5, 9, 8, 7, 6, 0, 4, 3, 2, 1],
       [6, 5, 9, 8, 7, 1, 0, 4, 3, 2], [7, 6, 5, 9, 8, 2, 1, 0, 4, 3], [8, 7, 6, 5, 9, 3, 2, 1, 0, 4],
       [9, 8, 7, 6, 5, 4, 3, 2, 1, 0]]
V_P = [[0, 1, 2, 3, 4, 5, 6, 7, 8, 9], [1, 5, 7, 6, 2, 8, 3, 0, 9, 4], [5, 8, 0, 3, 7, 9, 6, 1, 4, 2],
       [8, 9, 1, 6, 0, 4, 3, 5, 2, 7], [9, 4, 5, 3, 1, 2, 6, 8, 7, 0], [4, 2, 8, 6, 5, 7, 3, 9, 0, 1],
       [2, 7, 9, 3, 8, 0, 6, 4, 1, 5], [7, 0, 4, 6, 9, 1, 3, 2, 5, 8]]


def verhoeff_valid(digits):
    c = 0
    for i, ch in enumerate(reversed(digits)):
        c = V_D[c][V_P[i % 8][int(ch)]]
    return c == 0


def check_tax_id(taxid, client_id, indatim, inno, problems):
    if not isinstance(taxid, str) or len(taxid) != len(client_id) + 16 or not taxid.startswith(client_id):
        problems.append("taxid layout: %r" % (taxid,))
        return
    day = int(taxid[len(client_id):len(client_id) + 5], 16)
    serial = int(taxid[len(client_id) + 5:len(client_id) + 15], 16)
    memory = "".join(ch if ch.isdigit() else str(ord(ch)) for ch in client_id)
    if not verhoeff_valid(memory + "%06d" % day + "%012d" % serial + taxid[-1]):
        problems.append("taxid check digit")
    # The tax system's day: whole UTC days of the issue instant, exactly (a client that counts
    # Iran's calendar day is one too high from 00:00 to 03:30 Tehran time).
    if not isinstance(indatim, int) or day != indatim // 86400000:
        problems.append("taxid day %d does not fit indatim %r" % (day, indatim))
    if inno is None or int(inno, 16) != serial:
        problems.append("taxid serial does not fit inno %r" % (inno,))


# --- numbers as written -----------------------------------------------------------------------
def plain_numbers(text, what, problems):
    """Reads JSON text, noting each number not written as a plain decimal: an exponent, or a
    fraction ending in 0 ("2e+05", "1.0"). A receiver that writes a parsed number again before
    checking a signature would compute another text for it."""
    def number(kind):
        def read(literal):
            if kind is float and ("e" in literal or "E" in literal or literal.endswith("0")):
                problems.append("%s holds the number %s, not a plain decimal" % (what, literal))
            return kind(literal)
        return read
    return json.loads(text, parse_float=number(float))


# --- normalisation --------------------------------------------------------------------------
def flatten(prefix, value, out):
    if isinstance(value, dict):
        for name, item in value.items():
            flatten(name if prefix == "" else prefix + "." + name, item, out)
    elif isinstance(value, list):
        for index, item in enumerate(value):
            flatten(("E%d" % index) if prefix == "" else prefix + ".E%d" % index, item, out)
    else:
        out[prefix] = value


def sort_key(key):
    return [ord(c) - 32 if "a" <= c <= "z" else ord(c) for c in key]


def value_text(value):
    if value is True:
        text = "true"
    elif value is False:
        text = "false"
    elif value is None:
        text = ""
    elif isinstance(value, str):
        text = value
    else:
        text = json.dumps(value)
    if text in ("", "#"):
        return "#"
    return text.replace("#", "##")


def normalise(obj, headers):
    merged = {}
    for name, value in (headers or {}).items():
        if name == "Authorization":
            if len(value) >= 8:
                merged[name] = value[7:]
        else:
            merged[name] = value
    merged.update(obj or {})
    flat = {}
    flatten("", merged, flat)
    return "#".join(value_text(flat[k]) for k in sorted(flat, key=sort_key))


class Fake:
    def __init__(self, config):
        self.config = config
        self.lock = threading.Lock()
        with open(config["sellerKey"], "rb") as f:
            self.seller_public = serialization.load_pem_private_key(f.read(), None).public_key()
        self.server_key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
        self.tokens = {}
        self.issued = set()
        self.inquiry_steps = {}
        self.port = 0
        self.registered = {}
        self.registered_taxids = set()
        self.registrations = 0

    def timestamp(self):
        with self.lock:
            ts = int(time.time() * 1000)
            while ts in self.issued:
                ts += 1
            self.issued.add(ts)
            return ts

    def public_key_text(self):
        der = self.server_key.public_key().public_bytes(serialization.Encoding.DER,
                                                        serialization.PublicFormat.SubjectPublicKeyInfo)
        if self.config.get("keyForm") == "pem":
            return self.server_key.public_key().public_bytes(
                serialization.Encoding.PEM, serialization.PublicFormat.SubjectPublicKeyInfo).decode("ascii")
        return base64.b64encode(der).decode("ascii")

    def verify(self, signature, text, what, problems):
        try:
            self.seller_public.verify(base64.b64decode(signature, validate=True), text.encode("utf-8"),
                                      padding.PKCS1v15(), hashes.SHA256())
        except Exception:
            problems.append("%s does not verify over %r" % (what, text[:200]))

    def decrypt_invoice(self, packet, problems):
        try:
            hex_key = self.server_key.decrypt(
                base64.b64decode(packet["symmetricKey"]),
                padding.OAEP(mgf=padding.MGF1(hashes.SHA256()), algorithm=hashes.SHA256(), label=None))
            key = bytes.fromhex(hex_key.decode("ascii"))
            iv = bytes.fromhex(packet["iv"])
            if len(key) != 32 or len(iv) != 16 or packet["iv"] != packet["iv"].lower():
                problems.append("key or iv size")
                return None
            xored = AESGCM(key).decrypt(iv, base64.b64decode(packet["data"], validate=True), None)
            plain = bytes(b ^ key[i % 32] for i, b in enumerate(xored))
            return plain_numbers(plain.decode("utf-8"), "the invoice", problems)
        except Exception as e:
            problems.append("invoice does not decrypt: %r" % (e,))
            return None

    def next_status(self, uid):
        script = self.config.get("uids", {}).get(uid, {}).get("inquiry", ["NOT_FOUND"])
        with self.lock:
            step = self.inquiry_steps.get(uid, 0)
            self.inquiry_steps[uid] = step + 1
        return script[min(step, len(script) - 1)]


def envelope(fake, packet_type, data, uid=None):
    return {"signature": None, "timestamp": fake.timestamp(),
            "result": {"uid": uid, "packetType": packet_type, "data": data, "encryptionKeyId": None,
                       "symmetricKey": None, "iv": None}, "errors": []}


class Handler(http.server.BaseHTTPRequestHandler):
    entry = None
    protocol_version = "HTTP/1.1"
    fake = None

    def log_message(self, *args):
        pass

    def write_log(self):
        # The request is logged before its answer leaves, so a test that has the answer can
        # always read the entry.
        if self.entry is not None:
            sys.stdout.write("LOG " + json.dumps(self.entry) + "\n")
            sys.stdout.flush()
            self.entry = None

    def send(self, status, body, headers=()):
        data = body if isinstance(body, bytes) else json.dumps(body).encode("utf-8")
        self.write_log()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)
        self.close_connection = True

    def do_GET(self):
        self.do_POST()

    def do_POST(self):
        fake = self.fake
        length = int(self.headers.get("Content-Length", "0"))
        raw = self.rfile.read(length)
        problems = []
        entry = {"method": self.command, "path": self.path,
                 "headers": {k: v for k, v in self.headers.items()}, "problems": problems}
        self.entry = entry
        try:
            self.handle_request(fake, raw, entry, problems)
        finally:
            self.write_log()

    def handle_request(self, fake, raw, entry, problems):
        parts = self.path.split("/")
        if self.command != "POST" or len(parts) != 6 or parts[1:3] != ["req", "api"] \
                or parts[3] not in ("self-tsp", "tsp") or parts[4] not in ("sync", "async"):
            problems.append("unexpected address")
            return self.send(404, {"error": "no such address"})
        if not self.headers.get("Content-Type", "").startswith("application/json"):
            problems.append("content type")
        try:
            body = plain_numbers(raw.decode("ascii"), "the body", problems)
        except Exception:
            problems.append("body is not ASCII JSON")
            return self.send(400, {"error": "bad body"})
        if parts[4] == "sync":
            if set(body) != {"time", "packet", "signature"} or body["time"] != 1:
                problems.append("sync envelope members")
            packet = body.get("packet") or {}
        else:
            packets = body.get("packets")
            if set(body) != {"packets", "signature"} or not isinstance(packets, list) or len(packets) != 1:
                problems.append("async envelope members")
                packets = [{}]
            packet = packets[0]
        entry["packet"] = packet
        packet_type = packet.get("packetType")
        if packet_type != parts[5] and not (parts[5] == "normal-enqueue" and packet_type == "INVOICE.V01"):
            problems.append("packet type %r on %s" % (packet_type, parts[5]))
        if sorted(packet) != sorted(PACKET_KEYS) or packet.get("retry") is not False:
            problems.append("packet members")
        for name in ("encryptionKeyId", "symmetricKey", "iv", "dataSignature", "fiscalId"):
            if not isinstance(packet.get(name), str):
                problems.append("%s is not a string" % name)

        trace = self.headers.get("requestTraceId")
        stamp = self.headers.get("timestamp")
        auth = self.headers.get("Authorization")
        # The client sends these once it has heard a time stamp; the calls behind a token always have.
        if packet_type in NEEDS_TOKEN or trace is not None or stamp is not None:
            if trace is None or trace != stamp or int(stamp or "0") not in fake.issued:
                problems.append("trace and time-stamp headers %r %r" % (trace, stamp))
        if packet_type in SIGNED:
            headers = {}
            prefix = "z" if parts[4] == "async" else ""
            if trace is not None:
                headers[prefix + "requestTraceId"] = trace
                headers[prefix + "timestamp"] = stamp
            if auth is not None:
                headers["Authorization"] = auth
            if not isinstance(body.get("signature"), str):
                problems.append("signature missing")
            else:
                fake.verify(body["signature"], normalise(packet, headers), "signature", problems)
        elif body.get("signature") is not None:
            problems.append("an unsigned call carries a signature")

        if packet_type in NEEDS_TOKEN and not problems:
            token = (auth or "")[7:] if (auth or "").startswith("Bearer ") else None
            with fake.lock:
                held = fake.tokens.get(token)
                limit = fake.config.get("tokenUses", 0)
                refused = held is None or (limit and held[0] >= limit)
                if refused:
                    fake.tokens.pop(token, None)
                else:
                    held[0] += 1
                    entry["tokenUser"] = held[1]
            if refused:
                entry["refused"] = "token"
                if fake.config.get("tokenRefusal") == "packet":
                    return self.send(200, envelope(fake, "ERROR", [{"code": "TOKEN_EXPIRED", "msg": "token expired"}]))
                return self.send(401, {"error": "token expired"})
            if held[1] != packet.get("fiscalId"):
                problems.append("token of %r used for %r" % (held[1], packet.get("fiscalId")))
                return self.send(403, {"error": "token of another taxpayer"})

        invoice_uid = packet.get("uid")
        if packet_type == "INVOICE.V01" and not problems:
            invoice = fake.decrypt_invoice(packet, problems)
            entry["invoice"] = invoice
            if invoice is not None:
                fake.verify(packet["dataSignature"], normalise(invoice, None), "dataSignature", problems)
                header = invoice.get("header") or {}
                check_tax_id(header.get("taxid"), packet.get("fiscalId") or "", header.get("indatim"),
                             header.get("inno"), problems)
            if packet.get("encryptionKeyId") != "fake-key-1":
                problems.append("encryption key id")
        if problems:
            return self.send(400, {"error": "; ".join(problems)})

        if fake.config.get("registry") and packet_type == "INVOICE.V01":
            return self.register(fake, packet, entry)
        if fake.config.get("registry") and packet_type == "INQUIRY_BY_UID":
            return self.registry_inquiry(fake, packet)
        uid_script = fake.config.get("uids", {}).get(invoice_uid, {}) if invoice_uid else {}
        behaviour = uid_script.get("send") if packet_type == "INVOICE.V01" else None
        behaviour = behaviour or fake.config.get("packets", {}).get(packet_type, "OK")
        entry["behaviour"] = behaviour
        errors = uid_script.get("errors") or fake.config.get("errors", [])
        if behaviour == "DELAY":
            time.sleep(fake.config.get("delay", 2))
        elif behaviour == "HTTP500":
            return self.send(500, b"<html>server error</html>")
        elif behaviour == "HTTP401":
            return self.send(401, {"error": "not allowed"})
        elif behaviour == "NONJSON":
            return self.send(200, b"<html>maintenance</html>")
        elif behaviour == "REDIRECT":
            return self.send(302, b"", [("Location", "http://127.0.0.1:%d/moved" % fake.port)])
        elif behaviour in ("ERROR_MSG", "ERROR_MESSAGE"):
            name = "msg" if behaviour == "ERROR_MSG" else "message"
            items = [{"code": e["code"], name: e["msg"]} for e in errors]
            return self.send(200, envelope(fake, "ERROR", items))
        self.answer(fake, packet_type, packet)

    def register(self, fake, packet, entry):
        uid = packet.get("uid")
        taxid = ((entry.get("invoice") or {}).get("header") or {}).get("taxid")
        with fake.lock:
            if uid in fake.registered:
                entry["resentUid"] = True
                refusal = "uid already registered"
            elif taxid in fake.registered_taxids:
                entry["duplicateTaxid"] = True
                refusal = "tax number already registered"
            else:
                refusal = None
                fake.registered[uid] = {"taxid": taxid, "inquiries": 0}
                fake.registered_taxids.add(taxid)
                fake.registrations += 1
                entry["registered"] = taxid
                every = fake.config.get("dropEvery", 0)
                drop = bool(every) and fake.registrations % every == 0
        if refusal:
            return self.send(200, envelope(fake, "ERROR", [{"code": "0500", "msg": refusal}]))
        if drop:
            # Registered, but the answer never comes: the sender cannot tell what happened.
            entry["dropped"] = True
            self.write_log()
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            return None
        return self.send(200, {"signature": None, "timestamp": fake.timestamp(), "errors": [],
                               "result": [{"uid": uid, "referenceNumber": "ref-" + str(uid), "errorCode": None,
                                           "errorDetail": None}]})

    def registry_inquiry(self, fake, packet):
        items = []
        for item in packet["data"]:
            uid = item["uid"]
            with fake.lock:
                known = fake.registered.get(uid)
                if known is not None:
                    known["inquiries"] += 1
                    status = "PENDING" if known["inquiries"] == 1 else "SUCCESS"
                else:
                    status = "NOT_FOUND"
            data = {"confirmationReferenceId": "confirm-" + uid if status == "SUCCESS" else None, "error": [],
                    "warning": [], "success": True if status == "SUCCESS" else None}
            items.append({"referenceNumber": "ref-" + uid, "uid": uid, "status": status, "data": data,
                          "packetType": "RECEIVE_INVOICE_CONFIRM", "fiscalId": packet["fiscalId"]})
        return self.send(200, envelope(fake, "INQUIRY_RESULT", items))

    def answer(self, fake, packet_type, packet):
        if packet_type == "GET_SERVER_INFORMATION":
            keys = [] if fake.config.get("noKeys") else [
                {"key": fake.public_key_text(), "id": "fake-key-1", "algorithm": "RSA", "purpose": 1}]
            return self.send(200, envelope(fake, packet_type, {"serverTime": int(time.time() * 1000),
                                                               "publicKeys": keys, "extra": "ignored"}))
        if packet_type == "GET_TOKEN":
            token = secrets.token_urlsafe(30)
            with fake.lock:
                fake.tokens[token] = [0, (packet.get("data") or {}).get("username")]
            return self.send(200, envelope(fake, packet_type,
                                           {"token": token, "expiresIn": fake.config.get("tokenExpiresIn", 0)}))
        if packet_type == "GET_ECONOMIC_CODE_INFORMATION":
            return self.send(200, envelope(fake, packet_type, {
                "nameTrade": "Fake trade", "taxpayerStatus": "ACTIVE", "taxpayerType": "NORMAL",
                "postalcodeTaxpayer": "1234567890", "addressTaxpayer": "Tehran",
                "economicCode": packet["data"]["economicCode"]}))
        if packet_type == "GET_FISCAL_INFORMATION":
            return self.send(200, envelope(fake, packet_type, {
                "nameTrade": "Fake trade", "fiscalStatus": "ACTIVE", "saleThreshold": 1000.5,
                "economicCode": packet["fiscalId"]}))
        if packet_type == "INVOICE.V01":
            return self.send(200, {"signature": None, "timestamp": fake.timestamp(), "errors": [],
                                   "result": [{"uid": packet["uid"], "referenceNumber": "ref-" + str(packet["uid"]),
                                               "errorCode": None, "errorDetail": None}]})
        if packet_type in ("INQUIRY_BY_UID", "INQUIRY_BY_REFERENCE_NUMBER"):
            if packet_type == "INQUIRY_BY_UID":
                uids = [item["uid"] for item in packet["data"]]
            else:
                uids = [ref[4:] if ref.startswith("ref-") else ref for ref in packet["data"]["referenceNumber"]]
            items = []
            for uid in uids:
                status = fake.next_status(uid)
                script = fake.config.get("uids", {}).get(uid, {})
                errors = script.get("errors") or fake.config.get("errors", [])
                data = {"confirmationReferenceId": None, "error": [], "warning": [], "success": None}
                if status == "SUCCESS":
                    data.update(confirmationReferenceId="confirm-" + uid, success=True)
                elif status == "FAILED":
                    data.update(error=[{"code": e["code"], "msg": e["msg"]} for e in errors], success=False)
                items.append({"referenceNumber": "ref-" + uid, "uid": uid, "status": status, "data": data,
                              "packetType": "RECEIVE_INVOICE_CONFIRM", "fiscalId": packet["fiscalId"]})
            return self.send(200, envelope(fake, "INQUIRY_RESULT", items))
        return self.send(404, {"error": "unknown packet"})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--config", required=True)
    parser.add_argument("--tls-dir")
    parser.add_argument("--lifetime", type=float, default=120)
    args = parser.parse_args()
    with open(args.config, encoding="utf-8") as f:
        config = json.load(f)
    fake = Fake(config)
    Handler.fake = fake
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if args.tls_dir:
        server.socket = make_tls(args.tls_dir, "Fake tax CA").wrap_socket(server.socket, server_side=True)
    fake.port = server.server_address[1]
    threading.Timer(args.lifetime, lambda: os._exit(0)).start()
    sys.stdout.write("PORT %d\n" % fake.port)
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
