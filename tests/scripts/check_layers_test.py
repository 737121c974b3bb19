#!/usr/bin/python3
"""The layer check fails on a wrong-way include, naming the file, the line and both layers."""
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check_layers.py")
FIXTURE = os.path.join(HERE, "data", "wrong_way")


def run(root):
    return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)


class CheckLayersTest(unittest.TestCase):
    def test_wrong_way_includes_fail_with_file_line_and_layers(self):
        result = run(FIXTURE)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        lines = [l for l in result.stdout.splitlines() if ": " in l and "includes" in l]
        self.assertEqual(sorted(lines), sorted([
            'app/Menus.cpp:3: app includes desktop ("desktop/DesktopApp.h")',
            'app/services/Prefs.cpp:2: app_services includes app ("app/Menus.h")',
            'core/Model.h:4: core includes tutorial ("tutorial/TutorialManager.h")',
            'export/Writer.cpp:3: export includes blocks ("blocks/logic/Logic.h")',
        ]))

    def test_the_tree_itself_passes(self):
        result = run(os.path.join(HERE, "..", ".."))
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main()
