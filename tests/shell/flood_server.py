#!/usr/bin/env python3
"""A hostile update server on the loopback interface, for one request.

Usage: flood_server.py MODE
  chunked  answers 200 with a chunked body sent as fast as the client takes it
  length   answers 200 announcing a 1 GiB body and sends it as fast as the client takes it
  slow     answers 200 and then drips one byte of the body every 0.2 s
  gzip     answers 200 with a packed (gzip) information file of a newer version

Prints the port it listens on, then, when the client has gone (or after 20 s at the most),
the number of body bytes it managed to send. It never runs longer than about 40 s.
"""
import socket
import sys
import time
import zlib

LIMIT_SECONDS = 20


def gzip_answer():
    # A valid information file announcing a newer version, packed: it may only count when it
    # is unpacked, which the check must not do (a small packed answer can unpack to gigabytes).
    packer = zlib.compressobj(9, zlib.DEFLATED, 31)
    body = packer.compress(b"[Update]\r\nVersion=99.0\r\nURL=http://127.0.0.1/x\r\n")
    return body + packer.flush()


def main():
    mode = sys.argv[1]
    # Made before the port is told, so that the answer is ready when the client asks.
    bomb = gzip_answer() if mode == "gzip" else b""
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    server.settimeout(LIMIT_SECONDS)
    print(server.getsockname()[1], flush=True)
    sent = 0
    try:
        conn, _ = server.accept()
        conn.settimeout(LIMIT_SECONDS)
        request = b""
        while b"\r\n\r\n" not in request and len(request) < 65536:
            data = conn.recv(4096)
            if not data:
                break
            request += data
        start = time.monotonic()
        if mode == "chunked":
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                         b"Transfer-Encoding: chunked\r\n\r\n")
            chunk = b"[Update]\r\n" + b"x" * 65526
            piece = b"%x\r\n" % len(chunk) + chunk + b"\r\n"
            while time.monotonic() - start < LIMIT_SECONDS:
                conn.sendall(piece)
                sent += len(chunk)
        elif mode == "length":
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % (1 << 30))
            chunk = b"x" * 65536
            while time.monotonic() - start < LIMIT_SECONDS and sent < (1 << 30):
                conn.sendall(chunk)
                sent += len(chunk)
        elif mode == "slow":
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n")
            while time.monotonic() - start < LIMIT_SECONDS:
                conn.sendall(b"x")
                sent += 1
                time.sleep(0.2)
        elif mode == "gzip":
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nConnection: close\r\n"
                         b"Content-Length: %d\r\n\r\n" % len(bomb) + bomb)
            sent = len(bomb)
            conn.close()
    except (BrokenPipeError, ConnectionResetError, socket.timeout, OSError):
        pass
    print(sent, flush=True)


if __name__ == "__main__":
    main()
