#!/usr/bin/python3
"""The rate prompt and the screenshot key, on the desktop program under Xvfb.

A player with an hour of play behind them ("timespent" 3700) opens and closes the inventory: the rate
prompt shows; "Never" closes it. A second run with the same data folder shows no prompt. F12 writes
"screenshot_0.png" into the data folder. Checked on the program's pictures and the files it writes.
"""

import argparse
import json
import pathlib
import sys
import tempfile

from PIL import Image

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import ui_trial  # noqa: E402
import under_xvfb  # noqa: E402

PANEL = (18, 23, 31)  # the popup's own colour


def run(args, data: pathlib.Path, keep: pathlib.Path, name: str, rate_step: str) -> str:
    script = keep / f"{name}.txt"
    text = pathlib.Path(args.script).read_text()
    script.write_text(text.replace("@OUT@", str(keep)).replace("@RUN@", name).replace("@RATE@", rate_step))
    result = under_xvfb.run(args.xvfb_run, [args.program, "--data-dir", str(data), "--skip-menus",
                                            "--ui-script", str(script), "--frames", "100000"], timeout=300)
    (keep / f"{name}.log").write_text(result.stdout)
    if result.returncode != 0:
        print(result.stdout[-3000:])
        raise SystemExit(f"{name}: brickmor ended with {result.returncode}")
    return result.stdout


def popup_shown(picture: pathlib.Path) -> bool:
    image = Image.open(picture).convert("RGB")
    w, h = image.size
    # The prompt's panel is 520 x 210 at the centre; sample a row of its upper part.
    samples = [image.getpixel((w // 2 + dx, h // 2 - 80)) for dx in range(-200, 201, 20)]
    near = sum(1 for p in samples if all(abs(a - b) < 12 for a, b in zip(p, PANEL)))
    return near > len(samples) // 2


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--xvfb-run", required=True)
    ap.add_argument("--program", required=True)
    ap.add_argument("--script", required=True)
    ap.add_argument("--keep", help="folder for the pictures and the logs")
    args = ap.parse_args()
    keep = pathlib.Path(args.keep or tempfile.mkdtemp(prefix="shell-trial-"))
    keep.mkdir(parents=True, exist_ok=True)
    failures = []
    with tempfile.TemporaryDirectory(prefix="shell-trial-data-") as folder:
        data = pathlib.Path(folder)
        (data / "prefs.json").write_text(json.dumps({"timespent": 3700.0}))
        run(args, data, keep, "first", "click RateNeverButton")
        if not popup_shown(keep / "first-rate.png"):
            failures.append("closing the inventory after an hour of play showed no rate prompt")
        if not (data / "screenshot_0.png").is_file():
            failures.append("F12 wrote no screenshot_0.png")
        prefs = json.loads((data / "prefs.json").read_text())
        if prefs.get("dont_show_again_rate") != 1:
            failures.append(f"\"Never\" was not stored: {prefs}")
        run(args, data, keep, "second", "")
        if popup_shown(keep / "second-rate.png"):
            failures.append("the prompt came back after \"Never\"")
    return ui_trial.report(failures)


if __name__ == "__main__":
    sys.exit(main())
