#!/usr/bin/python3
"""Downloadable content as a new player meets it, on the desktop program under Xvfb.

A small web server on 127.0.0.1 plays the saves index, the mods service with its file store and the
news server; "catalogs.json" in a fresh data folder points the program at it. The UI script pages a
news post's pictures, installs the fixture mod "blinker" from the mods browser and downloads the
castle from the saves catalogue, which opens; the level's inventory then holds the mod's block (the
script waits for it). Checked on the server's log of requests, the data folder and the program's log.
"""

import argparse
import gzip
import http.server
import io
import json
import pathlib
import shutil
import sys
import tempfile
import threading
import zipfile

from PIL import Image

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import mod_block_trial  # noqa: E402  (the fixture mod's files)
import ui_trial  # noqa: E402
import under_xvfb  # noqa: E402

requests = []


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        requests.append(self.path)


def picture(colour) -> bytes:
    out = io.BytesIO()
    Image.new("RGB", (320, 180), colour).save(out, "PNG")
    return out.getvalue()


def serve(root: pathlib.Path, save: pathlib.Path, base: str) -> None:
    def put(path: str, data: bytes) -> None:
        target = root / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)

    put("sss/saves/v5/Castle_5_sss.txt", gzip.compress(save.read_bytes()))
    put("sss/saves/v5/castle.png", picture((200, 160, 60)))
    put("sss/saves/v5/index.json", json.dumps({"Entries": [{
        "name": "Castle", "icon": base + "sss/saves/v5/castle.png", "description": "A castle on the big world",
        "size": "12 KB", "download": base + "sss/saves/v5/Castle_5_sss.txt", "author": "Makers"}]}).encode())

    with tempfile.TemporaryDirectory() as work:
        mod_block_trial.write_mod(pathlib.Path(work))
        archive = io.BytesIO()
        with zipfile.ZipFile(archive, "w") as z:
            for f in sorted((pathlib.Path(work) / "blinker").iterdir()):
                z.write(f, f.name)
        put("store/mods/blinker/blinker.zip", archive.getvalue())
    put("store/blinker.png", picture((230, 30, 200)))
    put("mods/list/10/0/2/0", json.dumps({"count": 1, "mods": [{
        "id": "blinker", "image": base + "store/blinker.png", "title": "Blinker", "description": "A block that\\nblinks",
        "version": "1.0", "author": "Trial", "downloads": 1234, "lastupdate": 1700000000000000000,
        "likes": 12, "dislikes": 1}]}).encode())

    put("feed/p1.png", picture((220, 40, 40)))
    put("feed/p2.png", picture((40, 200, 60)))
    put("feed/p3.png", picture((40, 60, 220)))
    put("feed/list/10/0/0/0", json.dumps({"count": 1, "posts": [{
        "id": "77", "author": "Community page", "doc": base + "sss/saves/v5/Castle_5_sss.txt",
        "images": [base + "feed/p1.png", base + "feed/p2.png", base + "feed/p3.png"]}]}).encode())


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--xvfb-run", required=True)
    ap.add_argument("--program", required=True)
    ap.add_argument("--script", required=True)
    ap.add_argument("--save", required=True, help="a level save as JSON, served as the castle")
    ap.add_argument("--keep", required=True)
    args = ap.parse_args()
    keep = pathlib.Path(args.keep)
    shutil.rmtree(keep, ignore_errors=True)
    keep.mkdir(parents=True)
    failures = []
    with tempfile.TemporaryDirectory(prefix="catalogues-web-") as web, \
            tempfile.TemporaryDirectory(prefix="catalogues-data-") as folder:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                 lambda *a, **k: Handler(*a, directory=web, **k))
        base = f"http://127.0.0.1:{server.server_address[1]}/"
        serve(pathlib.Path(web), pathlib.Path(args.save), base)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        data = pathlib.Path(folder)
        (data / "prefs.json").write_text(json.dumps({"timespent": 200.0}))
        (data / "catalogs.json").write_text(json.dumps({
            "savesIndex": base + "sss/saves/v5/index.json", "modsService": base + "mods/",
            "modsStore": base + "store/mods/", "news": base + "feed/"}))
        script = keep / "trial.txt"
        script.write_text(pathlib.Path(args.script).read_text().replace("@OUT@", str(keep)))
        run = under_xvfb.run(args.xvfb_run, [args.program, "--data-dir", str(data),
                                             "--ui-script", str(script), "--frames", "100000"], timeout=300)
        server.shutdown()
        game_log = data / "brickmor.log"
        log = run.stdout + (game_log.read_text() if game_log.exists() else "")
        (keep / "brickmor.log").write_text(log)
        (keep / "requests.txt").write_text("\n".join(requests))
        if run.returncode != 0:
            print(log[-3000:])
            failures.append(f"brickmor ended with {run.returncode}")
        if not any(r.startswith("/feed/list/10/0/0/0?t=") for r in requests):
            failures.append("the news feed did not ask for its first page")
        if not any(r.startswith("/mods/list/10/0/2/0?t=") for r in requests):
            failures.append("the mods browser did not ask for the top rated page")
        if "/mods/download/blinker" not in requests:
            failures.append("the install was not reported")
        if not (data / "mods" / "blinker" / "info.json").is_file():
            failures.append("the mod was not installed into mods/blinker")
        if not (data / "Castle_5_bms.txt").is_file():
            failures.append("the castle was not stored as Castle_5_bms.txt")
        if "LoadGameFromJson" not in log:
            failures.append("the castle was not loaded")
    return ui_trial.report(failures)


if __name__ == "__main__":
    sys.exit(main())
