#!/usr/bin/python3
"""What a new player's console shows: without a display one sentence and a non-zero status; under
Xvfb with no sound device one line about the sound and none of ALSA's; the game's own log lines in
the data folder's brickmor.log (the run before kept as brickmor.prev.log), and on the console only
with --verbose."""

import argparse
import os
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import ui_trial  # noqa: E402
import under_xvfb  # noqa: E402

NO_DISPLAY = "no display: run with --headless, or under xvfb-run"
NO_SOUND = "no audio device: sound is off"


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--xvfb-run", required=True)
    ap.add_argument("--program", required=True)
    args = ap.parse_args()
    failures = []
    with tempfile.TemporaryDirectory(prefix="console-") as tmp:
        data = pathlib.Path(tmp) / "data"
        bare = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        run = subprocess.run([args.program, "--data-dir", str(data), "--frames", "1"], env=bare,
                             capture_output=True, text=True, timeout=60)
        if run.returncode == 0 or NO_DISPLAY not in run.stderr.splitlines():
            failures.append(f"without a display: status {run.returncode}, said {run.stderr!r}")

        # A sound device that does not exist: ALSA fails to open it and must not say so itself.
        sound = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="alsa", AUDIODEV="hw:97")

        def play(*extra, before=None):
            return under_xvfb.run(args.xvfb_run, [args.program, "--data-dir", str(data), "--skip-menus", "--frames", "5",
                                                  *extra], env=sound, split=True, timeout=120, before=before)

        first = play()
        said = first.stderr.splitlines()
        if first.returncode != 0:
            failures.append(f"the game ended with {first.returncode}: {first.stderr[-2000:]}")
        if said.count(NO_SOUND) != 1 or any(line.startswith("ALSA") for line in said):
            failures.append(f"no sound device: the console says {said}")
        log = (data / "brickmor.log").read_text()
        plain = [line for line in log.splitlines() if line and not line.startswith("[")]
        if not plain:
            failures.append("the log file holds no plain log line")
        if any(line in said for line in plain):
            failures.append(f"plain log lines reach the console: {said}")

        # A try that found no X server turns the log over too: each try starts from the first run's.
        second = play("--verbose", before=lambda: (data / "brickmor.log").write_text(log))
        if (data / "brickmor.prev.log").read_text() != log:
            failures.append("the run before is not kept as brickmor.prev.log")
        verbose = second.stderr.splitlines()
        missing = [line for line in (data / "brickmor.log").read_text().splitlines() if line not in verbose]
        if missing:
            failures.append(f"--verbose leaves lines of the log off the console: {missing}")
    return ui_trial.report(failures)


if __name__ == "__main__":
    sys.exit(main())
