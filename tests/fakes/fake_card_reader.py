#!/usr/bin/env python3
"""Fake card readers for the card-payment tests: one per protocol, on 127.0.0.1.

It checks the request on its own (SHA-1 through hashlib, DES through the cryptography
package; nothing of the program's own code), prints "PORT <n>" and, after the request,
"REQUEST <hex>", then answers as the scenario asks:

  success      the reader's sample answer for the amount asked
  refuse       a refusal
  wrongamount  success, but for the amount asked plus one
  garbage      bytes that are no answer at all
  never        keeps the connection open and says nothing
  late         success after --delay milliseconds
  split        success in three TCP pieces 150 ms apart
  close        half of the success answer, then the connection is closed

Exit status 3 means the request was malformed.
"""
import argparse
import hashlib
import json
import socket
import sys
import time


FS = b"\x1c"
STX = b"\x02"
EOT = b"\x04"

# The reader-side constants of the Mabnacard protocol as our requests use them.
MABNA_HEADER = b"DURVANPCPOS0000000000001"
MABNA_KEY_PATTERN = "3A1F07C5"


class BadRequest(Exception):
    pass


def recv_until(conn, done):
    data = b""
    conn.settimeout(10)
    while not done(data):
        piece = conn.recv(4096)
        if not piece:
            raise BadRequest("closed before the request was complete: %r" % data)
        data += piece
    return data


# --- Mellat -----------------------------------------------------------------------------------
def mellat_read(conn):
    data = recv_until(conn, lambda d: d.endswith(b"}"))
    obj = json.loads(data.decode("ascii"))
    if not data.startswith(b'{"ServiceCode" :"1","Amount":"') or obj.get("ServiceCode") != "1":
        raise BadRequest("mellat request layout")
    return int(obj["Amount"]), data


def mellat_answer(scenario, amount):
    if scenario == "refuse":
        return json.dumps({"ReturnCode": 109, "ReasonCode": 51}).encode()
    return json.dumps({"ReturnCode": 100, "ReasonCode": 0, "SerialTransaction": "123456",
                       "TraceNumber": "654321", "TerminalNo": "98765432",
                       "TransactionDate": "1403/01/02", "TransactionTime": "10:11:12",
                       "PAN": "603799******1234", "PcID": ""}).encode()


# --- Asanpardakht -----------------------------------------------------------------------------
def xor_hex(text):
    value = 0
    for b in text:
        value ^= b
    return b"%02X" % value


def asan_read(conn):
    data = recv_until(conn, lambda d: d.endswith(b"\r\n"))
    body, _, checksum = data[1:-2].partition(b"*")
    if not data.startswith(b"$PCBUY,") or xor_hex(body) != checksum:
        raise BadRequest("asanpardakht checksum")
    return int(body.split(b",")[1]), data


def asan_answer(scenario, amount):
    code = b"51" if scenario == "refuse" else b"0"
    body = b"POSBUY,%s,%d,5821,7340,20240503140711,61,48," % (code, amount)
    return b"$" + body + b"*" + xor_hex(body) + b"\r\n"


# --- Parsian ----------------------------------------------------------------------------------
def tlv(tag, value):
    return tag + b"%03d" % len(value) + value


def parsian_read(conn):
    data = recv_until(conn, lambda d: len(d) >= 4 and len(d) >= 4 + int(d[:4]))
    if len(data) != 4 + int(data[:4]) or data[4:6] != b"RQ":
        raise BadRequest("parsian length")
    at = data.index(b"AM") + 2
    size = int(data[at:at + 3])
    return int(data[at + 3:at + 3 + size]), data


def parsian_answer(scenario, amount):
    if scenario == "refuse":
        return b"0012RS007ER00251"
    fields = (tlv(b"TR", b"000123") + tlv(b"RN", b"000000567890") + tlv(b"TM", b"98765432")
              + tlv(b"PN", b"603799******1234") + tlv(b"AM", str(amount).encode())
              + tlv(b"TI", b"14030102101112") + tlv(b"PD", b"1"))
    envelope = tlv(b"RS", fields)
    return b"%04d" % len(envelope) + envelope


# --- Pasargad and Mehr ------------------------------------------------------------------------
def pasargad_read(conn):
    data = recv_until(conn, lambda d: len(d) >= 16 and len(d) >= 36 + int.from_bytes(d[:4], "big"))
    if hashlib.sha1(data[:-20]).digest() != data[-20:] or data[4:8] != b"\x02\xf9\x45\x70":
        raise BadRequest("pasargad digest")
    return int(data[21:data.index(FS, 21)]), data


def pasargad_answer(scenario, amount):
    code = b"051" if scenario == "refuse" else b"000"
    fields = FS.join([str(amount).encode(), b"6037991234561234", b"0123", b"0301021011",
                      b"000000567890", b"00012345", b""])
    body = b"1245" + code + FS + fields
    frame = len(body).to_bytes(4, "big") + b"\x02\xf9\x45\x71" + bytes(8) + body
    return frame + hashlib.sha1(frame).digest()


# --- Mabnacard --------------------------------------------------------------------------------
def des_mac(data, key):
    # Imported here: only this reader needs it, and it slows every fake's start.
    from cryptography.hazmat.primitives.ciphers import Cipher, modes
    try:
        from cryptography.hazmat.decrepit.ciphers.algorithms import TripleDES
    except ImportError:  # older cryptography releases
        from cryptography.hazmat.primitives.ciphers.algorithms import TripleDES
    if len(data) % 8:
        data += bytes(8 - len(data) % 8)
    enc = Cipher(TripleDES(key * 3), modes.CBC(bytes(8))).encryptor()
    return (enc.update(data) + enc.finalize())[-8:]


def mabna_read(conn):
    data = recv_until(conn, lambda d: len(d) >= 76)
    conn.settimeout(0.2)
    try:
        while True:
            piece = conn.recv(4096)
            if not piece:
                break
            data += piece
    except socket.timeout:
        pass
    frame, mac = data[:-8], data[-8:]
    key = bytes(frame[int(d, 16)] for d in MABNA_KEY_PATTERN)
    if not frame.startswith(MABNA_HEADER) or des_mac(frame, key) != mac:
        raise BadRequest("mabnacard mac")
    return int(frame[24:len(frame) - 32]), data


def mabna_answer(scenario, amount):
    app = b"51" if scenario == "refuse" else b"00"
    frame = (bytes(16) + b"0200" + app + b"00" + b"12345678" + str(amount).encode().rjust(12, b"0")
             + b"000123" + b"603799******1234   " + b"101112" + b"14030102" + b"000000567890"
             + b"A1B2C3" + b"\x00\x00" + b"SN0000000001")
    return frame


# --- Irankish ---------------------------------------------------------------------------------
def irankish_read(conn):
    data = recv_until(conn, lambda d: d.endswith(EOT))
    fields = data[1:-1].split(b"|")
    if not data.startswith(STX) or fields[1] != b"12":
        raise BadRequest("irankish layout")
    return int(fields[5]), data


def irankish_answer(scenario, amount):
    code = b"51" if scenario == "refuse" else b"00"
    fields = [b"000000000000", code, str(amount).encode().rjust(12, b"0"), b"603799******1234",
              b"000123", b"000000567890", b"14030102101112", b"98765432", b"000000000061"]
    return STX + b"|".join(fields) + EOT


PROTOCOLS = {
    "mellat": (mellat_read, mellat_answer),
    "asanpardakht": (asan_read, asan_answer),
    "parsian": (parsian_read, parsian_answer),
    "pasargad": (pasargad_read, pasargad_answer),
    "mabnacard": (mabna_read, mabna_answer),
    "irankish": (irankish_read, irankish_answer),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--protocol", required=True, choices=sorted(PROTOCOLS))
    parser.add_argument("--scenario", default="success")
    parser.add_argument("--delay", type=int, default=300)
    args = parser.parse_args()
    read, answer = PROTOCOLS[args.protocol]

    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    server.settimeout(30)
    print("PORT %d" % server.getsockname()[1], flush=True)
    conn, _ = server.accept()
    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    try:
        amount, request = read(conn)
    except (BadRequest, ValueError, KeyError, IndexError) as error:
        print("BADREQUEST %s" % error, flush=True)
        conn.close()
        return 3
    print("REQUEST %s" % request.hex(), flush=True)

    scenario = args.scenario
    if scenario == "garbage":
        reply = b"\x07garbage, no answer at all\r\n\x04}"
    elif scenario == "wrongamount":
        reply = answer("success", amount + 1)
    else:
        reply = answer("refuse" if scenario == "refuse" else "success", amount)

    conn.settimeout(30)
    if scenario == "never":
        conn.recv(1)  # until the program gives up and closes
    elif scenario == "late":
        time.sleep(args.delay / 1000.0)
        conn.sendall(reply)
    elif scenario == "split":
        third = max(1, len(reply) // 3)
        for piece in (reply[:third], reply[third:2 * third], reply[2 * third:]):
            conn.sendall(piece)
            time.sleep(0.15)
    elif scenario == "close":
        conn.sendall(reply[:len(reply) // 2])
    else:
        conn.sendall(reply)
    if scenario not in ("never", "close"):
        try:
            conn.settimeout(5)
            conn.recv(1)  # the program closes after reading the answer
        except (socket.timeout, ConnectionError):
            pass
    conn.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
