#!/usr/bin/env python3
"""Serves the web build's folder on 127.0.0.1 and prints the address to open.

usage: web-serve.py FOLDER [PORT]

PORT 0 takes any free port. The address goes out on the first line of the output, so a script
(the browser test) can read it. Files are served as they are, with the types browsers want for
WebAssembly, and never cached: a rebuilt game shows on the next reload.
"""

import functools
import http.server
import sys


class GameFiles(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def list_directory(self, path):
        self.send_error(404, "No listing here")
        return None

    def log_message(self, format, *args):
        pass  # one line per file fetched is noise; failures show in the browser


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8017
    handler = functools.partial(GameFiles, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        print(f"web-serve: cannot listen on 127.0.0.1:{port}: {error.strerror}", file=sys.stderr)
        return 1
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
