#!/usr/bin/python3
"""The example mod of examples/mods/lamp, tried on the desktop program under Xvfb as its README says:
copied into a fresh data folder's "mods", picked from the inventory, placed, and switched on and off
by its button. The pictures must show the lamp brighter while it is on, and the log no script error.
"""

import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

from PIL import Image


def brightness(picture: pathlib.Path) -> float:
    """The mean brightness round the centre of the view, where the lamp is aimed at."""
    image = Image.open(picture).convert("RGB")
    w, h = image.size
    box = [image.getpixel((x, y)) for x in range(w // 2 - 10, w // 2 + 10) for y in range(h // 2 - 10, h // 2 + 10)]
    return sum(sum(c) for c in box) / (3 * len(box))


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--xvfb-run", required=True)
    ap.add_argument("--program", required=True)
    ap.add_argument("--mod", required=True, help="the example mod's folder")
    ap.add_argument("--script", required=True, help="the UI script the player follows")
    ap.add_argument("--keep", help="folder for the pictures and the log")
    args = ap.parse_args()
    keep = pathlib.Path(args.keep or tempfile.mkdtemp(prefix="example-mod-"))
    keep.mkdir(parents=True, exist_ok=True)
    for old in keep.glob("*.png"):
        old.unlink()
    with tempfile.TemporaryDirectory(prefix="example-mod-data-") as data:
        shutil.copytree(args.mod, pathlib.Path(data) / "mods" / "lamp")
        script = keep / "trial.txt"
        script.write_text(pathlib.Path(args.script).read_text().replace("@OUT@", str(keep)))
        env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy")
        run = subprocess.run([args.xvfb_run, "-a", "-s", "-screen 0 1280x720x24", args.program,
                              "--data-dir", data, "--ui-script", str(script)],
                             capture_output=True, text=True, env=env, timeout=600)
        log_file = pathlib.Path(data) / "brickmor.log"
        log = log_file.read_text() if log_file.exists() else ""
        (keep / "brickmor.log").write_text(log)
    if run.returncode != 0:
        print(run.stderr[-4000:])
        print(f"brickmor ended with {run.returncode}")
        return 1
    failures = [f"a script error: {line}" for line in log.splitlines() if "LUA" in line and "ERROR" in line]
    failures += [f"an error line: {line}" for line in log.splitlines() if line.startswith("[Error]")]
    off, on, again = (brightness(keep / name) for name in ("lamp-off.png", "lamp-on.png", "lamp-off-again.png"))
    print(f"the lamp's brightness: off {off:.0f}, on {on:.0f}, off again {again:.0f}")
    if on < off + 25 or on < again + 25:
        failures.append("the lamp does not light up when switched on")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
