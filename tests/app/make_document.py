#!/usr/bin/env python3
"""Writes an invoice document in the documented record format, protected when a password is
given, with Python's own crypto (not the program's), for the durvan-tool doc dump test."""
import base64
import os
import sys

from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.ciphers.aead import AESGCM
from cryptography.hazmat.primitives.kdf.pbkdf2 import PBKDF2HMAC


def field(key, value):
    kb, vb = key.encode(), value.encode()
    chunks = [vb[i:i + 100] for i in range(0, len(vb), 100)] or [b""]
    return b"".join(bytes([i]) + kb.ljust(100, b" ") + c.ljust(100, b" ") for i, c in enumerate(chunks))


def main():
    out, password = sys.argv[1], (sys.argv[2] if len(sys.argv) > 2 else None)
    fields = [("FGID", "QVSALES0001"), ("ColsName", "radif,sharh,count"), ("Rows", "2"), ("ECsName", "pay"),
              ("Atr0", "0"), ("Atr1", "me@example.com" if password else "0"), ("Atr2", "0,,"), ("Atr3", "0"),
              ("@CustName", "مشتری نمونه"), ("%pay", "100"), ("#B1", "قلم یک"), ("#C1", "2"), ("#B2", "قلم دو")]
    body = b"".join(field(k, v) for k, v in fields)
    if not password:
        data = field("Version", "2") + body
    else:
        salt, nonce, iterations = os.urandom(16), os.urandom(12), 200000
        key = PBKDF2HMAC(algorithm=hashes.SHA256(), length=32, salt=salt, iterations=iterations).derive(
            password.encode())
        sealed = AESGCM(key).encrypt(nonce, body, None)
        cipher, tag = sealed[:-16], sealed[-16:]
        b64 = lambda b: base64.b64encode(b).decode()
        version = "2".ljust(10) + f"g1 {iterations} {b64(salt)} {b64(nonce)} {b64(tag)}"
        data = field("Version", version) + cipher
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
