#!/usr/bin/python3
"""Instruction counts of a benchmark program: runs it under valgrind's callgrind with collection off, so
only the timed loops the bench brackets (benchratios::Counted) are counted, then prints instructions per
iteration of each benchmark and, for every ratio and growth line the bench printed, the same figure
from instruction counts.

    scripts/bench_instructions.py build/bench/bench_Saves [benchmark flags...]
"""
import math
import os
import re
import subprocess
import sys
import tempfile


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    program, flags = sys.argv[1], sys.argv[2:]
    if not any(f.startswith("--benchmark_min_time") for f in flags):
        flags.append("--benchmark_min_time=0.05")
    with tempfile.TemporaryDirectory(prefix="bench-callgrind-") as tmp:
        out_file = os.path.join(tmp, "cg.out")
        run = subprocess.run(
            ["valgrind", "--tool=callgrind", "--collect-atstart=no", f"--callgrind-out-file={out_file}", program]
            + flags, capture_output=True, text=True)
        if run.returncode != 0:
            sys.stderr.write(run.stderr[-4000:])
            return run.returncode
        instructions: dict[str, int] = {}
        iterations: dict[str, int] = {}
        for name in os.listdir(tmp):
            tag, total = None, None
            with open(os.path.join(tmp, name), encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = re.match(r"desc: Trigger: Client Request: bench=(\S+) iterations=(\d+)", line)
                    if m:
                        tag = (m.group(1), int(m.group(2)))
                    elif line.startswith("summary:") or (total is None and line.startswith("totals:")):
                        total = int(line.split()[1])
            if tag and total is not None:
                instructions[tag[0]] = instructions.get(tag[0], 0) + total
                iterations[tag[0]] = iterations.get(tag[0], 0) + tag[1]
    per = {k: instructions[k] / iterations[k] for k in instructions if iterations[k] > 0}
    print(run.stdout)
    print("Instructions per iteration (callgrind, timed loops only):")
    for key in sorted(per):
        print(f"  {key:<56} {per[key]:>16,.0f}")
    print("The ratios above from instruction counts:")
    for line in run.stdout.splitlines():
        m = re.match(r"\s+(.*?)\s+[-\d.]+\s+\((?:CPU|real) time\)\s+\[(\S+) / (\S+)\]", line)
        if m and m.group(2) in per and m.group(3) in per:
            print(f"  {m.group(1):<64} {per[m.group(2)] / per[m.group(3)]:6.3f}  (instructions)")
        g = re.match(r"\s+(.*?)\s+[-\d.]+\s+\(growth exponent, CPU time\)\s+\{(\S+) (\S+) / (\S+) (\S+)\}", line)
        if g and g.group(2) in per and g.group(4) in per:
            k = math.log(per[g.group(4)] / per[g.group(2)]) / math.log(float(g.group(5)) / float(g.group(3)))
            print(f"  {g.group(1):<64} {k:6.3f}  (growth exponent, instructions)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
