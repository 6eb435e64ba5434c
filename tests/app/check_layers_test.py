#!/usr/bin/env python3
"""scripts/check_layers on small trees, each with the violations it must
report (or none), by the folder and the kind of use that breaks the order.

usage: check_layers_test.py /path/to/scripts/check_layers
"""
import importlib.machinery
import importlib.util
import os
import sys
import tempfile
import unittest

CHECKER = None


def load(path):
    loader = importlib.machinery.SourceFileLoader("check_layers", path)
    spec = importlib.util.spec_from_loader("check_layers", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


def cmake(target, *links):
    text = f"add_library({target} x.cpp)\n"
    if links:
        text += f"target_link_libraries({target} PUBLIC {' '.join(links)})\n"
    return text


# {name, files of the tree, what each violation line must contain}
CASES = [
    ("lower floors only",
     {"viewer/a.cpp": '#include "cells/b.h"\n#include "platform/console/c.h"\n#include <vector>\n',
      "cells/b.h": '#include "runtime/runtime.h"\n'},
     []),
    ("include from a lower floor upward",
     {"cells/b.cpp": '#include "viewer/a.h"\n'},
     ['cells/b.cpp: includes "viewer/a.h"']),
    ("console below tables, by the longest folder",
     {"platform/console/k.cpp": '#include "platform/tables/table.h"\n',
      "platform/tables/t.cpp": '#include "platform/console/console.h"\n'},
     ['platform/console/k.cpp: includes "platform/tables/table.h"',
      "cycle between folders: platform/console -> platform/tables -> platform/console"]),
    ("a named sibling call",
     {"colours/e.cpp": '#include "capture/capture_import.h"\n',
      "shell/m.cpp": '#include "colours/colour_editor.h"\n#include "manual/printhelp.h"\n'},
     []),
    ("siblings not named",
     {"manual/p.cpp": '#include "colours/x.h"\n',
      "help_api/s.cpp": '#include "shell/x.h"\n'},
     ['help_api/s.cpp: includes "shell/x.h"', 'manual/p.cpp: includes "colours/x.h"']),
    ("a cycle through a sibling back",
     {"colours/e.cpp": '#include "capture/i.h"\n', "capture/i.cpp": '#include "colours/e.h"\n'},
     ['capture/i.cpp: includes "colours/e.h"', "cycle between folders: capture -> colours -> capture"]),
    ("a folder on no floor",
     {"spare/w.cpp": '#include "viewer/a.h"\n'},
     ["spare: a folder on no floor"]),
    ("links up and across",
     {"cells/CMakeLists.txt": cmake("ts_cells", "ts_runtime", "ts_viewer"),
      "runtime/CMakeLists.txt": cmake("ts_runtime"),
      "viewer/CMakeLists.txt": cmake("ts_viewer", "ts_cells", "GTest::gtest"),
      "shell/CMakeLists.txt": cmake("ts_shell", "ts_colours", "ts_capture"),
      "colours/CMakeLists.txt": cmake("ts_colours", "ts_capture"),
      "capture/CMakeLists.txt": cmake("ts_capture", "ts_viewer")},
     ["cells/CMakeLists.txt: ts_cells links ts_viewer", "shell/CMakeLists.txt: ts_shell links ts_capture",
      "cycle between folders: viewer -> cells -> viewer"]),
]


class CheckLayers(unittest.TestCase):
    def test_each_tree_reports_exactly_its_violations(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as src:
                for rel, text in files.items():
                    path = os.path.join(src, rel)
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(text)
                got = CHECKER.check(src)
                self.assertEqual(len(got), len(expected), got)
                for want in expected:
                    self.assertTrue(any(line.startswith(want) for line in got), (want, got))


if __name__ == "__main__":
    CHECKER = load(sys.argv.pop(1))
    unittest.main()
