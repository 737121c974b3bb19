"""A player's trial of the desktop program under Xvfb: a UI script run in a fresh data folder.

`run_trial` prepares the data folder, runs the program with the script (its "@OUT@" replaced by the
folder the pictures go to) and returns the exit status with the console's lines followed by the
game's own log file (the console shows only warnings and errors).
"""

import argparse
import pathlib
import shutil
import sys
import tempfile
from typing import Callable, List, Tuple

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import under_xvfb  # noqa: E402


def arguments(*extra: Tuple[str, str]) -> argparse.Namespace:
    """The trial's command line: --xvfb-run, --program, --script, --keep and `extra` (name, help)."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--xvfb-run", required=True)
    ap.add_argument("--program", required=True)
    ap.add_argument("--script", required=True, help="the UI script the player follows")
    ap.add_argument("--keep", help="folder for the pictures and the log")
    for name, text in extra:
        ap.add_argument(name, required=True, help=text)
    return ap.parse_args()


def run_trial(args: argparse.Namespace, prepare: Callable[[pathlib.Path], None], extra: List[str] = ()) -> Tuple[int, str, pathlib.Path]:
    """Runs the script with the program's `extra` options ("@OUT@" in them too is the pictures'
    folder); returns the exit status, the log text and the pictures' folder."""
    keep = pathlib.Path(args.keep or tempfile.mkdtemp(prefix="trial-"))
    keep.mkdir(parents=True, exist_ok=True)
    for old in keep.glob("*.png"):
        old.unlink()
    if "--screenshot" not in extra:
        # A screenshot run's frames are each a 60th of a second of game time, however long the
        # machine takes to draw them: the script's frames and sleeps mean the same under load.
        extra = [*extra, "--screenshot", "@OUT@/end.png", *(() if "--frames" in extra else ("--frames", "100000"))]
    script = keep / "trial.txt"
    script.write_text(pathlib.Path(args.script).read_text().replace("@OUT@", str(keep)))
    with tempfile.TemporaryDirectory(prefix="trial-data-") as folder:
        data = pathlib.Path(folder)

        def fresh() -> None:
            shutil.rmtree(data)
            data.mkdir()
            prepare(data)

        run = under_xvfb.run(args.xvfb_run, [args.program, "--data-dir", str(data), "--skip-menus", "--ui-script",
                                             str(script), *(a.replace("@OUT@", str(keep)) for a in extra)],
                             before=fresh, timeout=600)
        # The console holds only warnings and errors; the game's own log file has every line.
        game_log = data / "brickmor.log"
        log = run.stdout + (game_log.read_text(errors="replace") if game_log.exists() else "")
    (keep / "brickmor.log").write_text(log)
    if run.returncode != 0:
        print(log[-4000:])
        print(f"brickmor ended with {run.returncode}")
    return run.returncode, log, keep


def report(failures: List[str]) -> int:
    """Prints each failure; the trial's exit status."""
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


def blank_pictures(keep: pathlib.Path) -> List[str]:
    """A failure for each picture in `keep` that is a blank screen: a few colours at most."""
    from PIL import Image
    return [f"{picture.name} is blank" for picture in sorted(keep.glob("*.png"))
            if len(set(Image.open(picture).convert("RGB").resize((64, 36)).getdata())) <= 8]


def options(prefix: str) -> argparse.Namespace:
    """The trial's command line, with --keep defaulting to a fresh folder named from `prefix`."""
    args = arguments()
    args.keep = pathlib.Path(args.keep or tempfile.mkdtemp(prefix=prefix))
    return args


def run(args: argparse.Namespace, prepare=None, extra=(), timeout: int = 600) -> Tuple[int, str]:
    """`run_trial` for a script that runs to its own end: the exit status and the log text."""
    code, log, _ = run_trial(args, prepare or (lambda data: None), ["--frames", "100000", *extra])
    return code, log
