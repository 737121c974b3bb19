"""Runs the desktop program under Xvfb through a UI script, as a player's trial: the options every
trial takes, a fresh data folder (which `prepare` may fill first), the script with "@OUT@" turned
into the picture folder, and the program's output kept beside the pictures."""

import argparse
import os
import pathlib
import subprocess
import tempfile


def options(prefix: str) -> argparse.Namespace:
    ap = argparse.ArgumentParser()
    ap.add_argument("--xvfb-run", required=True)
    ap.add_argument("--program", required=True)
    ap.add_argument("--script", required=True, help="the UI script the player follows")
    ap.add_argument("--keep", help="folder for the pictures and the log")
    args = ap.parse_args()
    args.keep = pathlib.Path(args.keep or tempfile.mkdtemp(prefix=prefix))
    return args


def run(args: argparse.Namespace, prepare=None, extra=(), timeout: int = 600) -> tuple:
    """The program's exit status and its output; the pictures of an earlier run are removed."""
    keep = args.keep
    keep.mkdir(parents=True, exist_ok=True)
    for old in keep.glob("*.png"):
        old.unlink()
    with tempfile.TemporaryDirectory(prefix="trial-data-") as data:
        if prepare:
            prepare(pathlib.Path(data))
        script = keep / "trial.txt"
        script.write_text(pathlib.Path(args.script).read_text().replace("@OUT@", str(keep)))
        env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy")
        with open(keep / "brickmor.log", "w") as log:
            done = subprocess.run([args.xvfb_run, "-a", "-s", "-screen 0 1280x720x24", args.program,
                                   "--data-dir", data, "--ui-script", str(script), "--frames", "100000",
                                   *extra], stdout=log, stderr=subprocess.STDOUT, env=env, timeout=timeout)
    return done.returncode, (keep / "brickmor.log").read_text()
