#!/usr/bin/python3
"""The start of the game as a player meets it, on the desktop program under Xvfb.

A new player sees the splash for 5 s, then the main menu; play, new game, the studio world, a name, and
the level opens with the starter car, which the player sits in and drives. A second run with a save and "timespent" 200 skips the wait, walks back with Escape
from the world choice and the slots to the main menu, and opens the slot. Checked on what the program
shows (the scripts wait for each screen's controls) and on its log; the pictures stay in --keep.
"""

import argparse
import json
import pathlib
import shutil
import sys
import tempfile

from PIL import Image

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import ui_trial  # noqa: E402
import under_xvfb  # noqa: E402


def run(args, data: pathlib.Path, keep: pathlib.Path, name: str) -> str:
    script = keep / f"{name}.txt"
    text = (pathlib.Path(args.scripts) / f"menu_trial_{name}.txt").read_text()
    script.write_text(text.replace("@OUT@", str(keep)))
    result = under_xvfb.run(args.xvfb_run, [args.program, "--data-dir", str(data),
                                            "--ui-script", str(script), "--frames", "100000",
                                            # A screenshot run's frames are each 1/60 s of game time.
                                            "--screenshot", str(keep / f"{name}-end.png")], timeout=300)
    # The console holds only warnings and errors; the game's own log file has every line.
    game_log = data / "brickmor.log"
    log = result.stdout + (game_log.read_text() if game_log.exists() else "")
    (keep / f"{name}.log").write_text(log)
    if result.returncode != 0:
        print(log[-3000:])
        raise SystemExit(f"{name}: brickmor ended with {result.returncode}")
    return log


def changed_share(a: pathlib.Path, b: pathlib.Path) -> float:
    """The share of the view (above the controls) whose colour changed between the two pictures."""
    one = Image.open(a).convert("RGB").resize((128, 72))
    two = Image.open(b).convert("RGB").resize((128, 72))
    pairs = list(zip(one.getdata(), two.getdata()))[: 128 * 56]
    moved = sum(1 for p, q in pairs if sum(abs(x - y) for x, y in zip(p, q)) > 60)
    return moved / len(pairs)


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--xvfb-run", required=True)
    ap.add_argument("--program", required=True)
    ap.add_argument("--scripts", required=True, help="folder of menu_trial_first.txt and menu_trial_second.txt")
    ap.add_argument("--save", required=True, help="a level save as JSON, put into the data folder as a slot")
    ap.add_argument("--keep", required=True, help="folder for the pictures and the logs")
    args = ap.parse_args()
    keep = pathlib.Path(args.keep)
    shutil.rmtree(keep, ignore_errors=True)
    keep.mkdir(parents=True)
    failures = []
    with tempfile.TemporaryDirectory(prefix="menu-trial-data-") as folder:
        data = pathlib.Path(folder)
        log = run(args, data, keep, "first")
        if "base not loaded" not in log:
            failures.append("a new player's splash did not wait for the remote configuration")
        if "create level farm on StudioLight" not in log:
            failures.append("the create screen did not start the level \"farm\" on the studio world")
        if changed_share(keep / "first-car.png", keep / "first-drive.png") < 0.02:
            failures.append("driving the starter car changed nothing in view")

        (data / "prefs.json").write_text(json.dumps({"timespent": 200.0}))
        shutil.copy(args.save, data / "my_red_car_5_sss.txt")
        log = run(args, data, keep, "second")
        if "base not loaded" in log:
            failures.append("the splash waited after 200 s of play")
        if "my_red_car_5_bms.txt" not in log:
            failures.append("the slot my_red_car was not opened by its name and version")
    failures += ui_trial.blank_pictures(keep)
    return ui_trial.report(failures)


if __name__ == "__main__":
    sys.exit(main())
