#!/usr/bin/env python3
"""Serves the web game's hosting folder and prints the address to open.

usage: web-serve.py [--lan] FOLDER [PORT]

PORT 0 takes any free port. The server listens on 127.0.0.1, or with --lan on every address of
the machine, so a phone on the same network can play; the first line of the output is the address
to open on this machine (a script, the browser test, reads it), and with --lan the addresses for
other devices follow.

A browser that accepts Brotli or gzip gets the compressed copy made beside each file
(FILE.br, FILE.gz), with the type of the file itself. Files whose names carry their content's
hash are cached for good; the page, its service worker and its manifest are checked each time,
so a new build shows at the next start.
"""

import functools
import http.server
import os
import re
import socket
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript; charset=utf-8",
    ".data": "application/octet-stream",
    ".html": "text/html; charset=utf-8",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}
# The compressed copies the hosting folder holds, the browser's preferred first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
HASHED_NAME = re.compile(r"\.[0-9a-f]{16}\.[a-z]+$")


def accepted_encodings(header):
    """The content codings an Accept-Encoding header allows (a q of 0 refuses one)."""
    accepted = set()
    for part in header.split(","):
        fields = [field.strip() for field in part.split(";")]
        coding = fields[0].lower()
        quality = next((field[2:] for field in fields[1:] if field.startswith("q=")), "1")
        try:
            if coding and float(quality) > 0:
                accepted.add(coding)
        except ValueError:
            pass
    return accepted


class GameFiles(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "Not found")
            return None
        accepted = accepted_encodings(self.headers.get("Accept-Encoding", ""))
        coding, served = None, path
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix):
                coding, served = name, path + suffix
                break
        try:
            body = open(served, "rb")
        except OSError:
            self.send_error(404, "Not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
        if coding:
            self.send_header("Content-Encoding", coding)
        self.send_header("Vary", "Accept-Encoding")
        if HASHED_NAME.search(path):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return body

    def list_directory(self, path):
        self.send_error(404, "No listing here")
        return None

    def log_message(self, format, *args):
        pass  # one line per file fetched is noise; failures show in the browser


def lan_addresses():
    """The machine's IPv4 addresses other devices can reach, as far as the resolver knows them."""
    addresses = set()
    try:
        for info in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET):
            addresses.add(info[4][0])
    except OSError:
        pass
    # The address of the route out, which the host name may not resolve to.
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
            probe.connect(("192.0.2.1", 9))  # a documentation address: nothing is sent
            addresses.add(probe.getsockname()[0])
    except OSError:
        pass
    return sorted(a for a in addresses if not a.startswith("127."))


def main(argv):
    lan = "--lan" in argv
    args = [a for a in argv if a != "--lan"]
    if len(args) not in (1, 2) or any(a.startswith("-") for a in args):
        print(__doc__, file=sys.stderr)
        return 2
    folder = args[0]
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"web-serve: {folder} holds no index.html (scripts/web-build makes it)", file=sys.stderr)
        return 1
    try:
        port = int(args[1]) if len(args) == 2 else 8017
    except ValueError:
        print(f"web-serve: the port must be a number, not '{args[1]}'", file=sys.stderr)
        return 2
    handler = functools.partial(GameFiles, directory=folder)
    host = "0.0.0.0" if lan else "127.0.0.1"
    try:
        server = http.server.ThreadingHTTPServer((host, port), handler)
    except OSError as error:
        print(f"web-serve: cannot listen on {host}:{port}: {error.strerror}", file=sys.stderr)
        return 1
    port = server.server_address[1]
    print(f"http://127.0.0.1:{port}/", flush=True)
    if lan:
        addresses = lan_addresses()
        if addresses:
            print("On a phone or another computer of the same network, open:")
            for address in addresses:
                print(f"  http://{address}:{port}/")
        else:
            print("This machine has no network address other devices can reach.")
        print("(Over plain http on the network, browsers neither install the game nor keep it offline.)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
