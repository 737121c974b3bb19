"""Runs the desktop program for some frames with --screenshot and checks the picture. Under Xvfb:
a PNG of the window's size that is not a single colour. With --headless: a PNG of the default
screen size (headless pictures are the sky's colour only)."""
import argparse
import os
import pathlib
import subprocess
import sys
import tempfile

from PIL import Image

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import under_xvfb  # noqa: E402


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--xvfb-run")
    ap.add_argument("--headless", action="store_true")
    ap.add_argument("--program", required=True)
    ap.add_argument("--frames", type=int, default=30)
    ap.add_argument("--width", type=int, default=1280)
    ap.add_argument("--height", type=int, default=720)
    args = ap.parse_args()

    with tempfile.TemporaryDirectory(prefix="brickmor-xvfb-") as tmp:
        shot = os.path.join(tmp, "shot.png")
        data = os.path.join(tmp, "data")
        env = dict(os.environ)
        env.setdefault("LIBGL_ALWAYS_SOFTWARE", "1")
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        cmd = [args.program, "--frames", str(args.frames), "--screenshot", shot, "--data-dir", data, "--skip-menus"]
        if args.headless:
            run = subprocess.run(cmd + ["--headless"], env=env, cwd=tmp, capture_output=True, text=True, timeout=150)
        else:
            run = under_xvfb.run(args.xvfb_run, cmd, size=(args.width, args.height), env=env, cwd=tmp, split=True,
                                 timeout=150)
        if run.returncode != 0:
            print("program failed with", run.returncode, "\n", run.stdout, run.stderr, file=sys.stderr)
            return 1
        if not os.path.exists(shot):
            print("no screenshot written\n", run.stdout, run.stderr, file=sys.stderr)
            return 1
        with Image.open(shot) as img:
            img.load()
            if img.format != "PNG":
                print("not a PNG:", img.format, file=sys.stderr)
                return 1
            if img.size != (args.width, args.height):
                print("size", img.size, "is not the window's", (args.width, args.height), file=sys.stderr)
                return 1
            if args.headless:
                print("headless screenshot ok")
                return 0
            colours = img.convert("RGB").getcolors(maxcolors=16)
            # getcolors gives None when there are more than maxcolors: a real picture.
            if colours is not None and len(colours) <= 1:
                print("the picture is a single colour:", colours, file=sys.stderr)
                return 1
            if colours is not None:
                print("suspiciously few colours:", colours, file=sys.stderr)
                return 1
    print("screenshot ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
