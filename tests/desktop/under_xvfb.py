#!/usr/bin/python3
"""The one way the tests start a program under Xvfb: `xvfb-run -a` with the screen asked for, tried
again when no X server came up. Parallel runs' `xvfb-run -a` can pick one display number, and then
the later program finds no server ("no display:"), meets the other run's server, which turns it away
("Authorization required"), or xvfb-run gives up ("Xvfb failed to start").

Run as a command it starts the rest of its command line that way:
    under_xvfb.py --xvfb-run xvfb-run [--size 640x480] -- program args...
"""

import argparse
import os
import random
import subprocess
import sys
import time
from typing import Callable, List, Optional, Sequence, Tuple

TRIES = 3
NO_SERVER = ("no display:", "Xvfb failed to start", "Authorization required")


def command(xvfb_run: str, argv: Sequence[str], size: Tuple[int, int] = (1280, 720)) -> List[str]:
    """The command line that runs `argv` on a fresh X server of `size`."""
    return [xvfb_run, "-a", "-s", f"-screen 0 {size[0]}x{size[1]}x24", *argv]


def trial_env(**extra: str) -> dict:
    """The environment of a trial: Mesa's software OpenGL, no sound device, and `extra`."""
    return dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy", **extra)


def no_server(said: str) -> bool:
    """Whether a run's output says no X server came up."""
    return any(s in said for s in NO_SERVER)


def wait_before_retry(attempt: int) -> None:
    print(f"no X server came up; trying again ({attempt + 2} of {TRIES})", file=sys.stderr)
    # Runs that met on one display number would meet again without a pause apart.
    time.sleep(random.uniform(0.5, 2.5))


def run(xvfb_run: str, argv: Sequence[str], *, size: Tuple[int, int] = (1280, 720), env: Optional[dict] = None,
        timeout: float = 600, cwd=None, split: bool = False,
        before: Optional[Callable[[], None]] = None) -> subprocess.CompletedProcess:
    """Runs `argv` under Xvfb; stdout and stderr as text (stderr joined into stdout unless `split`).
    `before` runs ahead of each try, to put back what a failed start may have changed."""
    for attempt in range(TRIES):
        if before:
            before()
        result = subprocess.run(command(xvfb_run, argv, size), env=env if env is not None else trial_env(),
                                cwd=cwd, timeout=timeout, text=True, errors="replace", stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE if split else subprocess.STDOUT)
        if result.returncode == 0 or not no_server(result.stdout + (result.stderr or "")) or attempt == TRIES - 1:
            return result
        wait_before_retry(attempt)
    raise AssertionError("unreachable")


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--xvfb-run", required=True)
    ap.add_argument("--size", default="1280x720", help="the screen, WIDTHxHEIGHT")
    ap.add_argument("argv", nargs=argparse.REMAINDER, help="-- the program and its arguments")
    args = ap.parse_args()
    argv = args.argv[1:] if args.argv[:1] == ["--"] else args.argv
    width, height = (int(n) for n in args.size.split("x"))
    result = run(args.xvfb_run, argv, size=(width, height), env=dict(os.environ), timeout=3600)
    sys.stdout.write(result.stdout)
    return result.returncode


if __name__ == "__main__":
    sys.exit(main())
