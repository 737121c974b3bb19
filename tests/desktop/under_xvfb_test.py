#!/usr/bin/python3
"""The shared Xvfb runner against a stand-in xvfb-run that fails to bring up a server a given number of
times: it tries again only then, never after the program itself failed, and gives up after its tries."""

import os
import pathlib
import stat
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import ui_trial  # noqa: E402
import under_xvfb  # noqa: E402

under_xvfb.wait_before_retry = lambda attempt: None  # no pause between tries here

FAKE = """#!/bin/sh
# Stand-in for xvfb-run: the first {fails} calls find no server, as a race for one display does.
count="$0.calls"
n=$(cat "$count" 2>/dev/null || echo 0)
echo $((n + 1)) > "$count"
if [ "$n" -lt {fails} ]; then echo "{said}" >&2; exit 1; fi
shift 3
exec "$@"
"""


def trial(fake: pathlib.Path, fails: int, said: str, program: list) -> tuple:
    fake.write_text(FAKE.format(fails=fails, said=said))
    fake.chmod(fake.stat().st_mode | stat.S_IEXEC)
    result = under_xvfb.run(str(fake), program, env=dict(os.environ), timeout=30)
    calls = int(pathlib.Path(str(fake) + ".calls").read_text())
    return result.returncode, result.stdout, calls


def main() -> int:
    failures = []
    ran = ["sh", "-c", "echo ran"]
    cases = [
        # fails, what the failed start says, program, wanted status, wanted calls
        (0, "", ran, 0, 1),
        (1, "xvfb-run: error: Xvfb failed to start", ran, 0, 2),
        (2, "no display: run with --headless, or under xvfb-run", ran, 0, 3),
        # Another run's server on the same display number turns the program away.
        (1, "Authorization required, but no authorization protocol specified", ran, 0, 2),
        (under_xvfb.TRIES, "xvfb-run: error: Xvfb failed to start", ran, 1, under_xvfb.TRIES),
        (0, "", ["sh", "-c", "echo broken; exit 3"], 3, 1),
    ]
    with tempfile.TemporaryDirectory(prefix="under-xvfb-") as folder:
        for n, (fails, said, program, status, calls) in enumerate(cases):
            got = trial(pathlib.Path(folder) / f"xvfb-run-{n}", fails, said, program)
            if got[0] != status or got[2] != calls:
                failures.append(f"{fails} failed starts ({said!r}), {program[-1]!r}: status {got[0]} after {got[2]} "
                                f"calls, wanted {status} after {calls}")
            if status == 0 and "ran" not in got[1]:
                failures.append(f"{fails} failed starts: the program's output is not returned: {got[1]!r}")
    return ui_trial.report(failures)


if __name__ == "__main__":
    sys.exit(main())
