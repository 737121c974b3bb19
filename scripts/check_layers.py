#!/usr/bin/python3
"""Fails when a game file includes a header from a layer above its own.

Usage: check_layers.py [ROOT]   (ROOT defaults to the repository this script sits in)

Reads every `#include "folder/..."` under the game folders and prints
`file:line: <own layer> includes <higher layer> ("header")` for each wrong-way include.
The order here is the one stated in the top CMakeLists.txt.
"""
import os
import re
import sys

# Bottom up. A folder prefix maps to its layer; the longest matching prefix wins.
LAYERS = [
    ("engine", ["engine/"]),
    ("app_services", ["app/services/"]),
    ("core", ["core/"]),
    ("blocks", ["blocks/"]),
    ("saves", ["saves/"]),
    ("player", ["player/"]),
    ("mods", ["mods/"]),
    ("online", ["online/"]),
    ("export", ["export/"]),
    ("tutorial", ["tutorial/"]),
    ("app", ["app/"]),
    ("desktop", ["desktop/"]),
]
# Layers that may use only some of the layers below them.
ONLY = {"export": {"engine", "app_services", "core"}}

RANK = {name: i for i, (name, _) in enumerate(LAYERS)}
PREFIXES = sorted(((p, name) for name, ps in LAYERS for p in ps), key=lambda x: -len(x[0]))
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def layer_of(path):
    path = path.replace(os.sep, "/")
    for prefix, name in PREFIXES:
        if path.startswith(prefix):
            return name
    return None


def check(root):
    problems = []
    for top in sorted({p.split("/")[0] for p, _ in PREFIXES}):
        base = os.path.join(root, top)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for fname in sorted(filenames):
                if not fname.endswith(SOURCES):
                    continue
                full = os.path.join(dirpath, fname)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                own = layer_of(rel)
                if own is None:
                    continue
                with open(full, encoding="utf-8", errors="replace") as f:
                    for lineno, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = layer_of(m.group(1))
                        if target is None or target == own:
                            continue
                        wrong = RANK[target] > RANK[own] or (own in ONLY and target not in ONLY[own])
                        if wrong:
                            problems.append(f'{rel}:{lineno}: {own} includes {target} ("{m.group(1)}")')
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} wrong-way include(s); layers bottom up: " + ", ".join(n for n, _ in LAYERS))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
