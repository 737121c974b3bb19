#!/usr/bin/python3
"""A new player's first mod block, on the desktop program under Xvfb.

A fixture mod goes into a fresh data folder: a roofed block with its own OBJ mesh, a checkered TGA
texture, an icon and a script that blinks its signal output. A UI script then plays it as a player
would: opens the inventory, puts the mod block into quick access, places it, places a lamp cell
beside it, links the two with the connection tool and watches the lamp. The pictures must show the
texture's colours where the block stands, and the lamp lit in one and dark in another.
"""

import argparse
import os
import pathlib
import subprocess
import sys
import tempfile

from PIL import Image

MAGENTA, YELLOW = (230, 30, 200), (250, 210, 20)

# A block with a pyramid roof (a cell is one unit of the mesh at scale 1): its own shape, so the
# picture shows the mod's mesh and not the built-in cube.
OBJ = """# blinker
v -0.5 -0.5 -0.5
v 0.5 -0.5 -0.5
v 0.5 0.1 -0.5
v -0.5 0.1 -0.5
v -0.5 -0.5 0.5
v 0.5 -0.5 0.5
v 0.5 0.1 0.5
v -0.5 0.1 0.5
v 0 0.5 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vt 0.5 1
f 1/1 4/4 3/3 2/2
f 5/2 6/1 7/4 8/3
f 1/2 2/1 6/4 5/3
f 2/1 3/4 7/3 6/2
f 5/1 8/4 4/3 1/2
f 4/1 8/2 9/5
f 8/1 7/2 9/5
f 7/1 3/2 9/5
f 3/1 4/2 9/5
"""

SCRIPT = """-- Blinks its output every half second.
local elapsed, on = 0, false
function canConnect(name, own, other, second) return true end
function update()
  elapsed = elapsed + bm.DeltaTime
  if elapsed >= 0.5 then
    elapsed = elapsed - 0.5
    on = not on
    bm:SetConnectionOutput(on, 1)
  end
end
"""


def write_mod(mods: pathlib.Path) -> None:
    folder = mods / "blinker"
    folder.mkdir(parents=True)
    (folder / "info.json").write_text(
        '{"name": "Blinker", "version": "1.0", "author": "Trial", "description": "A blinking block",'
        ' "simpleblocks": [{"uuid": "blinker-1", "name": "Blinker", "description": "Blinks its output",'
        ' "icon": "icon.png", "dif": "blinker.tga", "mesh": "blinker.obj", "scale": 1, "script": "blinker.lua",'
        ' "connections": [{"type": "signalSender", "connectionsLimit": 4, "relativePosition": {"x": 0, "y": 0.26, "z": 0}}]}]}')
    (folder / "blinker.obj").write_text(OBJ)
    (folder / "blinker.lua").write_text(SCRIPT)
    texture = Image.new("RGB", (64, 64))
    for y in range(64):
        for x in range(64):
            texture.putpixel((x, y), MAGENTA if (x // 16 + y // 16) % 2 else YELLOW)
    texture.save(folder / "blinker.tga")
    icon = Image.new("RGBA", (64, 64), MAGENTA + (255,))
    icon.save(folder / "icon.png")


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--xvfb-run", required=True)
    ap.add_argument("--program", required=True)
    ap.add_argument("--script", required=True, help="the UI script the player follows")
    ap.add_argument("--keep", help="folder for the pictures and the log")
    args = ap.parse_args()
    keep = pathlib.Path(args.keep or tempfile.mkdtemp(prefix="mod-trial-"))
    keep.mkdir(parents=True, exist_ok=True)
    for old in keep.glob("*.png"):
        old.unlink()
    with tempfile.TemporaryDirectory(prefix="mod-trial-data-") as data:
        write_mod(pathlib.Path(data) / "mods")
        script = keep / "trial.txt"
        script.write_text(pathlib.Path(args.script).read_text().replace("@OUT@", str(keep)))
        env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy")
        with open(keep / "brickmor.log", "w") as log:
            run = subprocess.run([args.xvfb_run, "-a", "-s", "-screen 0 1280x720x24", args.program,
                                  "--data-dir", data, "--skip-menus", "--ui-script", str(script), "--frames", "100000",
                                  "--screenshot", str(keep / "end.png")],
                                 stdout=log, stderr=subprocess.STDOUT, env=env, timeout=600)
    log = (keep / "brickmor.log").read_text()
    if run.returncode != 0:
        print(log[-4000:])
        print(f"brickmor ended with {run.returncode}")
        return 1
    return check(keep, log)


def check(keep: pathlib.Path, log: str) -> int:
    failures = []
    for line in log.splitlines():
        if "LUA" in line and "ERROR" in line:
            failures.append("the script failed: " + line)
    lamp = []
    for n in range(4):
        picture = Image.open(keep / f"lamp-{n}.png").convert("RGB")
        w, h = picture.size
        if n == 0:
            # Above the quick-access bar, the block must show its texture: lit faces darken the
            # colours, the hue stays (red and blue over green, or red and green over blue).
            view = [picture.getpixel((x, y)) for x in range(w) for y in range(h - 130)]
            magenta = sum(1 for r, g, b in view if r > 60 and b > 50 and g < 0.6 * min(r, b))
            yellow = sum(1 for r, g, b in view if r > 60 and g > 50 and b < 0.5 * min(r, g))
            print(f"the block's texture: {magenta} magenta and {yellow} yellow pixels")
            if magenta < 300 or yellow < 300:
                failures.append("the placed block does not show the mod's texture")
        # The view ends on the lamp's point, at the centre: the lamp cell is just below it.
        box = [picture.getpixel((x, y)) for x in range(w // 2 - 15, w // 2 + 15) for y in range(h // 2 + 15, h // 2 + 48)]
        lamp.append(sum(sum(c) for c in box) / (3 * len(box)))
    print("lamp brightness a quarter second apart: " + ", ".join(f"{v:.0f}" for v in lamp))
    if min(lamp) > 40 or max(lamp) < 70:
        failures.append("the lamp does not follow the script's blinking")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
