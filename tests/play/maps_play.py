#!/usr/bin/python3
"""Custom maps as a new player meets them, on the desktop program under Xvfb.

A small map catalogue runs on 127.0.0.1: twelve fixture maps with PIL pictures (two pages), each
archive a zipfile package. The player opens the maps browser from the play screen, installs the
first map, pages, looks at the installed tab, goes back and opens the map from the world menu's
card, names the level and starts it on the map's own ground. Checked on the requests the catalogue saw, on the folder the
program wrote and on its log; the pictures stay in --keep. Exit 77 when no display server starts.
"""

import argparse
import http.server
import io
import json
import pathlib
import shutil
import sys
import tempfile
import threading
import urllib.parse
import zipfile

from PIL import Image

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "desktop"))
import ui_trial  # noqa: E402
import under_xvfb  # noqa: E402

SKIP = 77
COLOURS = [(200, 60, 40), (40, 160, 70), (50, 90, 200), (220, 180, 40), (150, 60, 170), (40, 170, 170)]
MAPS = [{"id": f"Map{i:02d}" if i else "Forest", "name": f"Valley {i}" if i else "Forest",
         "description": "Tall pines\\nand a lake" if i == 0 else f"Fixture map {i}", "version": f"1.{i}",
         "author": "Ann" if i % 2 == 0 else "Bo", "downloads": [1500, 999, 12345, 7, 1234567, 0][i % 6] + i,
         "lastupdate": 1551787200 + i * 86400 * 40} for i in range(12)]


def png(colour, size=(128, 128)) -> bytes:
    image = Image.new("RGB", size, colour)
    for x in range(0, size[0], 16):
        for y in range(x % 32, size[1], 32):
            image.paste((255, 255, 255), (x, y, x + 8, y + 8))
    out = io.BytesIO()
    image.save(out, "PNG")
    return out.getvalue()


def package(entry, colour) -> bytes:
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("info.json", json.dumps({k: entry[k] for k in ("name", "version", "author", "description")}))
        z.writestr("preview.png", png(colour))
        z.writestr("Linux/scene", json.dumps({"Name": entry["id"], "Ground": [
            {"Name": "Meadow", "Center": {"x": 0, "y": -0.5, "z": 0}, "Size": {"x": 120, "y": 1, "z": 120}}]}))
    return out.getvalue()


class Catalogue(http.server.BaseHTTPRequestHandler):
    seen = []

    def log_message(self, *args):
        pass

    def send(self, body: bytes, kind: str, status=200):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        Catalogue.seen.append(self.path)
        url = urllib.parse.urlparse(self.path)
        query = urllib.parse.parse_qs(url.query)
        base = f"http://127.0.0.1:{self.server.server_port}"
        if url.path == "/system/api/list.php":
            offset, limit = int(query["offset"][0]), int(query["limit"][0])
            page = [dict(m, preview=f"{base}/previews/{m['id']}.png") for m in MAPS[offset:offset + limit]]
            return self.send(json.dumps({"count": len(MAPS), "maps": page}).encode(), "application/json")
        if url.path == "/system/api/download.php":
            return self.send(b"ok", "text/plain")
        for i, m in enumerate(MAPS):
            if url.path == f"/previews/{m['id']}.png":
                return self.send(png(COLOURS[i % len(COLOURS)]), "image/png")
            if url.path == f"/maps/{m['id']}/{m['id']}-Linux.zip":
                return self.send(package(m, COLOURS[i % len(COLOURS)]), "application/zip")
        self.send(b"not here", "text/plain", 404)


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--xvfb-run", required=True)
    ap.add_argument("--program", required=True)
    ap.add_argument("--script", required=True)
    ap.add_argument("--keep", required=True)
    args = ap.parse_args()
    if not args.xvfb_run or not shutil.which(args.xvfb_run):
        print("no xvfb-run: skipped")
        return SKIP
    keep = pathlib.Path(args.keep)
    shutil.rmtree(keep, ignore_errors=True)
    keep.mkdir(parents=True)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Catalogue)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_port}"
    failures = []
    with tempfile.TemporaryDirectory(prefix="maps-trial-data-") as folder:
        data = pathlib.Path(folder)
        # A returning player: the splash does not wait for the remote configuration.
        (data / "prefs.json").write_text(json.dumps({"timespent": 200.0}))
        script = keep / "maps.txt"
        script.write_text(pathlib.Path(args.script).read_text().replace("@OUT@", str(keep)))
        result = under_xvfb.run(args.xvfb_run, [args.program, "--data-dir", str(data), "--ui-script", str(script),
                                                "--frames", "100000", "--maps-api", f"{base}/system/api/",
                                                "--maps-archives", f"{base}/maps/"], timeout=240)
        game_log = data / "brickmor.log"
        log = result.stdout + (game_log.read_text() if game_log.exists() else "")
        (keep / "maps.log").write_text(log)
        if result.returncode != 0:
            print(log[-3000:])
            failures.append(f"brickmor ended with {result.returncode}")
        installed = data / "maps" / "Forest"
        if not (installed / "info.json").is_file() or not (installed / "Linux" / "scene").is_file():
            failures.append("Forest was not installed into maps/Forest/")
        if any((data / "downloads").glob("*.zip")):
            failures.append("an archive stayed in downloads/ after the browser closed")
    server.shutdown()
    seen = Catalogue.seen
    first = next((p for p in seen if p.startswith("/system/api/list.php")), "")
    if not first.startswith("/system/api/list.php?limit=10&offset=0&sort=0&ascending=0&platform=Linux&t="):
        failures.append(f"first list query was {first!r}")
    if not any(p.startswith("/system/api/list.php?limit=10&offset=10&") for p in seen):
        failures.append("the second page was not asked for")
    for wanted in ("/maps/Forest/Forest-Linux.zip", "/system/api/download.php?id=Forest", "/previews/Forest.png"):
        if wanted not in seen:
            failures.append(f"{wanted} was not fetched")
    if "create level woods on CustomWorld" not in log:
        failures.append("the world menu's card did not start the level woods on the custom map")
    failures += ui_trial.blank_pictures(keep)
    return ui_trial.report(failures)


if __name__ == "__main__":
    sys.exit(main())
