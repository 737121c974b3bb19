#!/usr/bin/python3
"""Runs a UI script in the desktop program under Xvfb with a fresh data folder; @OUT@ in the script
is the folder kept for its pictures. Fails when the script fails (a step not done, a wait run out)."""

import argparse
import os
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import under_xvfb  # noqa: E402


def main() -> int:
    p = argparse.ArgumentParser()
    p.add_argument("--xvfb-run", required=True)
    p.add_argument("--program", required=True)
    p.add_argument("--script", required=True)
    p.add_argument("--keep", required=True)
    a = p.parse_args()
    keep = pathlib.Path(a.keep)
    keep.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        script = pathlib.Path(tmp) / "script.txt"
        script.write_text(pathlib.Path(a.script).read_text().replace("@OUT@", str(keep)))
        data = pathlib.Path(tmp) / "data"
        data.mkdir()
        run = under_xvfb.run(a.xvfb_run, [a.program, "--data-dir", str(data), "--skip-menus", "--ui-script", str(script)],
                             env=dict(os.environ), timeout=120)
    sys.stdout.write(run.stdout)
    if run.returncode != 0:
        print(f"the UI script failed (exit {run.returncode})", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
