#!/usr/bin/python3
"""What a click will do, seen before the click, on the desktop program under Xvfb.

A UI script plays a new game as a player would and takes pictures; this checks them:
- the aim mark: a small light cross at the screen's centre;
- the placement ghost has the held item's shape: the wheel's and the switch's ghosts cover different
  parts of the same view, each green-tinted;
- the potato gun in hand shows a model low on the right, and a shot shows a potato (or the muzzle
  flash) between the gun and the aim mark;
- the connect tool draws its orange preview line from the selected point.
The script itself waits for the lifted machine's delete popup before it confirms.
"""

import pathlib
import sys

from PIL import Image, ImageChops

sys.dont_write_bytecode = True  # no cache folder in the source tree
import ui_trial  # noqa: E402


def load(keep: pathlib.Path, name: str) -> Image.Image:
    return Image.open(keep / f"{name}.png").convert("RGB")


def count(picture: Image.Image, box, test) -> int:
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(picture.getpixel((x, y))))


def changed(a: Image.Image, b: Image.Image, box, threshold: int = 40) -> set:
    diff = ImageChops.difference(a, b)
    x0, y0, x1, y1 = box
    return {(x, y) for y in range(y0, y1) for x in range(x0, x1) if sum(diff.getpixel((x, y))) > threshold}


def check(keep: pathlib.Path) -> list:
    failures = []
    aim = load(keep, "aim")
    w, h = aim.size
    cx, cy = w // 2, h // 2
    light = count(aim, (cx - 8, cy - 8, cx + 8, cy + 8), lambda c: min(c) > 200)
    around = count(aim, (cx + 14, cy - 2, cx + 24, cy + 2), lambda c: min(c) > 200)
    print(f"aim mark: {light} light pixels at the centre, {around} beside it")
    if light < 16 or around > 0:
        failures.append("no small aim mark at the screen's centre")

    # The ghosts, each against the same view with nothing in hand, above the bar and clear of the
    # side buttons.
    empty = load(keep, "empty-hand")
    view = (w // 5, 0, w * 4 // 5, h - 130)
    masks = {}
    for kind in ("wheel", "switch"):
        ghost = load(keep, f"ghost-{kind}")
        mask = changed(ghost, empty, view)
        green = sum(1 for p in mask if ghost.getpixel(p)[1] > max(ghost.getpixel(p)[0], ghost.getpixel(p)[2]) + 20)
        print(f"{kind} ghost: {len(mask)} pixels, {green} of them green")
        if len(mask) < 200 or green < len(mask) // 2:
            failures.append(f"no green ghost of the {kind}")
        masks[kind] = mask
    union = masks["wheel"] | masks["switch"]
    overlap = len(masks["wheel"] & masks["switch"]) / max(1, len(union))
    print(f"the two ghosts share {overlap:.0%} of their pixels")
    if overlap > 0.6:
        failures.append("the wheel's and the switch's ghosts have one shape")

    sky, gun = load(keep, "sky"), load(keep, "gun")
    model = changed(gun, sky, (w * 11 // 20, h * 11 // 20, w, h))
    print(f"potato gun in hand: {len(model)} pixels low on the right")
    if len(model) < 1500:
        failures.append("the potato gun's model does not show in hand")
    shots = []
    for n in (1, 2, 3):
        shot = load(keep, f"shot-{n}")
        # The potato flies from the muzzle to the aim mark (one frame under Xvfb may take it there).
        shots.append(len(changed(shot, gun, (w * 9 // 20, h // 4, w * 4 // 5, h * 31 // 50))))
    print("shot pixels in the three frames after the tap: " + ", ".join(map(str, shots)))
    if max(shots) < 20:
        failures.append("no potato or muzzle flash shows after a shot")

    def orange(c):
        return c[0] > 225 and 100 < c[1] < 160 and c[2] < 50

    before = count(load(keep, "connect-hover"), (0, 0, w, h - 130), orange)
    after = count(load(keep, "connect-line"), (0, 0, w, h - 130), orange)
    print(f"connect preview line: {before} orange pixels before the tap, {after} after")
    if after < 40 or before > 5:
        failures.append("the connect tool shows no preview line from the selected point")
    return failures


def main() -> int:
    args = ui_trial.options("views-trial-")
    code, log = ui_trial.run(args, timeout=240)
    if code != 0:
        print(log[-4000:])
        print(f"brickmor ended with {code}")
        return 1
    failures = check(args.keep)
    return ui_trial.report(failures)


if __name__ == "__main__":
    sys.exit(main())
