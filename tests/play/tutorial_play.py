#!/usr/bin/python3
"""The tutorial as a new player meets it, on the real desktop program under Xvfb.

A fresh data folder; the main menu's Play, then Tutorial; the UI script (tutorial.txt) plays every
hint on the on-screen controls up to the car's driver seat. Passes when the script ran to its end
(the car's panel showed after the seat's button), the game logged each step in order and
"tutorial finish", logged no error, and the four pictures are there. No display server: skipped (77).
"""

import argparse
import os
import pathlib
import re
import subprocess
import sys
import tempfile

from PIL import Image

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from play import HEIGHT, SKIP, WIDTH, display_works, outcome  # noqa: E402

PICTURES = ["first-hint", "first-axle", "engine-slider", "seat"]


def play(args, keep: pathlib.Path) -> tuple:
    script = keep / "script.txt"
    script.write_text(pathlib.Path(args.script).read_text().replace("@OUT@", str(keep)))
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory(prefix="play-tutorial-data-") as data:
        # A screenshot asked for pins every frame to a 60th of a second: the walk is the same on a busy machine.
        run = subprocess.run([args.xvfb_run, "-a", "-s", f"-screen 0 {WIDTH}x{HEIGHT}x24", args.program,
                              "--data-dir", data, "--ui-script", str(script), "--frames", "40000",
                              "--screenshot", str(keep / "end.png")],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, timeout=840, text=True)
        game_log = pathlib.Path(data) / "brickmor.log"
        log = run.stdout + (game_log.read_text(errors="replace") if game_log.exists() else "")
    (keep / "brickmor.log").write_text(log)
    return run.returncode, log


def check(keep: pathlib.Path, log: str) -> list:
    failures = []
    steps = [int(n) for n in re.findall(r"^new step: \w+ (\d+)$", log, re.M)]
    if not steps or steps[-1] != 212:
        failures.append(f"the tutorial did not reach its last step (last: {steps[-1] if steps else 'none'})")
    if "tutorial finish" not in log.splitlines():
        failures.append('no "tutorial finish" in the log')
    errors = [line for line in log.splitlines() if line.startswith("[Error]")]
    if errors:
        failures.append("errors on the way: " + "; ".join(errors[:3]))
    for name in PICTURES:
        path = keep / f"tutorial-walk-{name}.png"
        try:
            with Image.open(path) as img:
                if img.size != (WIDTH, HEIGHT):
                    failures.append(f"{path.name} is {img.size}, not the window's size")
        except OSError as e:
            failures.append(f"{path.name}: {e}")
    return failures


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--xvfb-run", default="xvfb-run")
    ap.add_argument("--program", required=True)
    ap.add_argument("--script", required=True)
    ap.add_argument("--keep", help="folder for the pictures and the log")
    args = ap.parse_args()
    if not display_works(args.xvfb_run):
        print("SKIPPED: no display server (Xvfb) can be started here, so the tutorial walk did not run")
        return SKIP
    keep = pathlib.Path(args.keep or tempfile.mkdtemp(prefix="play-tutorial-"))
    keep.mkdir(parents=True, exist_ok=True)
    for old in keep.glob("*.png"):
        old.unlink()
    # A second try only when no X server came up: parallel `xvfb-run -a` can pick one display.
    for _ in range(2):
        code, log = play(args, keep)
        if code == 0 or "no display:" not in log:
            break
    return outcome(code, log, lambda: check(keep, log), keep)


if __name__ == "__main__":
    sys.exit(main())
