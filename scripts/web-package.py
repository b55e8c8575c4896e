#!/usr/bin/env python3
"""Makes the web game's hosting folder out of the web build.

usage: web-package.py BUILD_FOLDER SITE_FOLDER

The folder holds only what a host serves: the page (index.html), the game's files under names
that carry their content's hash (toad.<hash>.js, .wasm, .data), the icons, the web app manifest,
the service worker that keeps the game for offline play, and the screenshots the software
centres show. Beside each file that shrinks, a Brotli (.br) and a gzip (.gz) copy. A file already
there with the same content is left as it is, so a build that changed nothing writes nothing;
files of older builds are removed. Prints the sizes a player downloads.
"""

import base64
import gzip
import hashlib
import json
import os
import re
import subprocess
import sys

PROJECT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BROWSER = os.path.join(PROJECT, "platform", "browser")
ICONS = os.path.join(PROJECT, "desktop", "icons")
SCREENSHOTS = os.path.join(PROJECT, "desktop", "screenshots")
GAME_FILES = ("toad.js", "toad.wasm", "toad.data")
MANIFEST_ICONS = (192, 512)
# Pictures and already compressed files gain nothing from another compression.
NOT_COMPRESSED = (".png", ".br", ".gz")


def digest(data):
    return hashlib.sha256(data).hexdigest()


def hashed_name(name, data):
    stem, extension = os.path.splitext(name)
    return f"{stem}.{digest(data)[:16]}{extension}"


class Site:
    def __init__(self, folder):
        self.folder = folder
        self.kept = set()
        os.makedirs(folder, exist_ok=True)

    def put(self, name, data):
        """Writes a file (and its compressed copies) unless it is there with this content."""
        path = os.path.join(self.folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.kept.add(name)
        fresh = not os.path.isfile(path) or open(path, "rb").read() != data
        if fresh:
            temporary = path + ".part"
            with open(temporary, "wb") as out:
                out.write(data)
            os.replace(temporary, path)
        if name.endswith(NOT_COMPRESSED):
            return
        self.kept.update((name + ".gz", name + ".br"))
        if fresh or not os.path.isfile(path + ".gz"):
            with open(path + ".gz.part", "wb") as out:
                out.write(gzip.compress(data, compresslevel=9, mtime=0))
            os.replace(path + ".gz.part", path + ".gz")
        if fresh or not os.path.isfile(path + ".br"):
            subprocess.run(["brotli", "--quality=11", "--force", "--output=" + path + ".br.part", path], check=True)
            os.replace(path + ".br.part", path + ".br")

    def prune(self):
        """Removes what older builds left."""
        for root, _, files in os.walk(self.folder, topdown=False):
            for file in files:
                name = os.path.relpath(os.path.join(root, file), self.folder)
                if name not in self.kept:
                    os.remove(os.path.join(root, file))
            if root != self.folder and not os.listdir(root):
                os.rmdir(root)

    def sizes(self, name):
        path = os.path.join(self.folder, name)
        return [os.path.getsize(p) for p in (path, path + ".gz", path + ".br")]


def project_version(build):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            match = re.match(r"CMAKE_PROJECT_VERSION:STATIC=(.*)", line.strip())
            if match:
                return match.group(1)
    raise SystemExit(f"web-package: {build}/CMakeCache.txt names no project version")


def manifest(icons):
    return {
        "name": "Toad of the Dunes",
        "short_name": "Toad",
        "description": "Slide a toad over endless dunes and carry cargo between desert cities",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "background_color": "#000000",
        "theme_color": "#000000",
        "icons": [{"src": icons[size], "sizes": f"{size}x{size}", "type": "image/png", "purpose": "any"}
                  for size in MANIFEST_ICONS],
    }


def fill(template, values):
    for key, value in values.items():
        marker = "@" + key + "@"
        if marker not in template:
            raise SystemExit(f"web-package: the template lacks {marker}")
        template = template.replace(marker, value)
    return template


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    build, folder = argv
    site = Site(folder)
    version = project_version(build)

    files = {}
    for name in GAME_FILES:
        with open(os.path.join(build, name), "rb") as source:
            data = source.read()
        url = hashed_name(name, data)
        site.put(url, data)
        files[name] = {
            "url": url,
            "size": len(data),
            "sha256": digest(data),
            "integrity": "sha256-" + base64.b64encode(hashlib.sha256(data).digest()).decode(),
        }

    icons = {}
    for size in MANIFEST_ICONS + (32,):
        with open(os.path.join(ICONS, f"icon_{size}.png"), "rb") as source:
            data = source.read()
        icons[size] = hashed_name(f"icon_{size}.png", data)
        site.put(icons[size], data)
    site.put("manifest.webmanifest", (json.dumps(manifest(icons), indent=2) + "\n").encode())

    for shot in sorted(os.listdir(SCREENSHOTS)):
        with open(os.path.join(SCREENSHOTS, shot), "rb") as source:
            site.put("screenshots/" + shot, source.read())

    # The service worker keeps exactly this build; its text changes with any file, which is what
    # makes a browser install the new one.
    cached = ["./", "manifest.webmanifest"] + [files[n]["url"] for n in GAME_FILES] + [icons[s] for s in sorted(icons)]
    build_id = digest("\n".join(cached[2:]).encode())[:16]
    with open(os.path.join(BROWSER, "ServiceWorker.js"), encoding="utf-8") as source:
        worker = fill(source.read(), {
            "TOAD_CACHE": json.dumps(f"toad-{version}-{build_id}"),
            "TOAD_CACHED_FILES": json.dumps(cached),
        })
    site.put("sw.js", worker.encode())

    with open(os.path.join(BROWSER, "index.html"), encoding="utf-8") as source:
        page = fill(source.read(), {
            "TOAD_VERSION": version,
            "TOAD_FILES": json.dumps(files, sort_keys=True),
            "TOAD_JS": files["toad.js"]["url"],
            "TOAD_JS_INTEGRITY": files["toad.js"]["integrity"],
            "TOAD_ICON": icons[32],
            "TOAD_TOUCH_ICON": icons[192],
        })
    site.put("index.html", page.encode())
    site.prune()

    print(f"The hosting folder {folder} (version {version}) downloads:")
    print(f"  {'file':<34} {'bytes':>10} {'gzip':>10} {'brotli':>10}")
    totals = [0, 0, 0]
    for name in ["index.html"] + [files[n]["url"] for n in GAME_FILES]:
        sizes = site.sizes(name)
        totals = [t + s for t, s in zip(totals, sizes)]
        print(f"  {name:<34} {sizes[0]:>10,} {sizes[1]:>10,} {sizes[2]:>10,}")
    print(f"  {'in all':<34} {totals[0]:>10,} {totals[1]:>10,} {totals[2]:>10,}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
