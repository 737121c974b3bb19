#!/usr/bin/python3
"""The example mod of examples/mods/lamp, tried on the desktop program under Xvfb as its README says:
copied into a fresh data folder's "mods", picked from the inventory, placed, and switched on and off
by its button. The pictures must show the lamp brighter while it is on, and the log no script error.
"""

import pathlib
import shutil
import sys

from PIL import Image

import ui_trial


def brightness(picture: pathlib.Path) -> float:
    """The mean brightness round the centre of the view, where the lamp is aimed at."""
    image = Image.open(picture).convert("RGB")
    w, h = image.size
    box = [image.getpixel((x, y)) for x in range(w // 2 - 10, w // 2 + 10) for y in range(h // 2 - 10, h // 2 + 10)]
    return sum(sum(c) for c in box) / (3 * len(box))


def main() -> int:
    args = ui_trial.arguments(("--mod", "the example mod's folder"))
    status, log, keep = ui_trial.run_trial(args, lambda data: shutil.copytree(args.mod, data / "mods" / "lamp"))
    if status != 0:
        return 1
    failures = [f"a script error: {line}" for line in log.splitlines() if "LUA" in line and "ERROR" in line]
    failures += [f"an error line: {line}" for line in log.splitlines() if line.startswith("[Error]")]
    off, on, again = (brightness(keep / name) for name in ("lamp-off.png", "lamp-on.png", "lamp-off-again.png"))
    print(f"the lamp's brightness: off {off:.0f}, on {on:.0f}, off again {again:.0f}")
    if on < off + 25 or on < again + 25:
        failures.append("the lamp does not light up when switched on")
    return ui_trial.report(failures)


if __name__ == "__main__":
    sys.exit(main())
