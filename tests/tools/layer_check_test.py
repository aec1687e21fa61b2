#!/usr/bin/env python3
"""scripts/check_layers.py on small made-up trees, and on this tree.

    layer_check_test.py SOURCE_TREE
"""
import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_layers.py")

# A clean tree: includes down (or within one layer), a folder's tests using a
# lower folder's test support and the whole-program test tools.
CLEAN = {
    "runtime/CMakeLists.txt": "",
    "runtime/pool.h": "#pragma once\n",
    "linalg/CMakeLists.txt": "",
    "linalg/matrix.h": '#include "runtime/pool.h"\n',
    "linalg/tests/support.h": '#include "linalg/matrix.h"\n',
    "scf/CMakeLists.txt": "",
    "scf/hf.cpp": '#include "linalg/matrix.h"\n#include <vector>\n#include "local.h"\n',
    "scf/tests/hf_test.cpp": '#include "linalg/tests/support.h"\n#include "tests/tools/surfaces.h"\n',
    "scf/atom.cpp": '#include "xc/functional.h"\n',
    "xc/CMakeLists.txt": "",
    "xc/functional.h": '#include "integrals/boys.h"\n',
    "grid/CMakeLists.txt": "",
    "grid/points.h": '#include "xc/functional.h"\n',
    "dft/CMakeLists.txt": "",
    "dft/kohn_sham/ks.cpp": '#include "scf/hf.h"\n#include "grid/points.h"\n',
    "nddo/CMakeLists.txt": "",
    "nddo/am1.h": '#include "mm/field.h"\n',
    "mm/CMakeLists.txt": "",
    "mm/field.h": '#include "nddo/am1.h"\n',
    "tests/CMakeLists.txt": "",
    "tests/tools/surfaces.h": '#include "job/job.h"\n',
    "basis/sto-3g.bas": "",
    "build/CMakeCache.txt": "",
}
UPWARD = ("linalg/solve.cpp", 3, "#include <cmath>\n\n#include \"scf/hf.h\"\n")
EXCEPTION = "linalg/solve.cpp -> scf/hf.h\n"

# name, files added to the clean tree, exceptions file (None: none),
# expected exit status, lines expected in the output
CASES = [
    ("clean tree", {}, None, 0, ["layer check: no new upward includes (0 known ones still to move)"]),
    ("upward include", {UPWARD[0]: UPWARD[2]}, None, 1,
     ['upward include: linalg/solve.cpp:3 includes "scf/hf.h" (scf/ is above linalg/)',
      "layer check failed: 1 problem(s)"]),
    ("upward include listed", {UPWARD[0]: UPWARD[2]}, "# known\n" + EXCEPTION, 0,
     ["layer check: no new upward includes (1 known ones still to move)"]),
    ("listed include moved", {}, "# known\n" + EXCEPTION, 1,
     ["scripts/layer_exceptions.txt:2: no longer an upward include, remove the line: " + EXCEPTION.strip()]),
    ("listed twice", {UPWARD[0]: UPWARD[2]}, EXCEPTION + EXCEPTION, 1,
     ["scripts/layer_exceptions.txt:2: listed twice: " + EXCEPTION.strip()]),
    ("malformed exception", {}, "linalg/solve.cpp scf/hf.h\n", 1,
     ['scripts/layer_exceptions.txt:1: expected "from-file -> included-header", got "linalg/solve.cpp scf/hf.h"']),
    ("upward from a folder's tests", {"runtime/tests/pool_test.cpp": '#include "linalg/tests/support.h"\n'}, None, 1,
     ['upward include: runtime/tests/pool_test.cpp:1 includes "linalg/tests/support.h" (linalg/ is above runtime/)']),
    ("upward from a folder's bench", {"linalg/bench/bench.cpp": '  # include "scf/hf.h"\n'}, None, 1,
     ['upward include: linalg/bench/bench.cpp:1 includes "scf/hf.h" (scf/ is above linalg/)']),
    ("test tools from library code", {"scf/grid.h": '#include "tests/tools/surfaces.h"\n'}, None, 1,
     ['upward include: scf/grid.h:1 includes "tests/tools/surfaces.h" (tests/ is above every layer)']),
    ("upward from a subfolder", {"scf/atoms/atom.inc": '#include "job/options.h"\n'}, None, 1,
     ['upward include: scf/atoms/atom.inc:1 includes "job/options.h" (job/ is above scf/)']),
    ("functionals below the grids, both below the SCF, Kohn-Sham above it",
     {"grid/points.cpp": '#include "dft/kohn_sham/ks.h"\n', "xc/forms.cpp": '#include "grid/points.h"\n',
      "scf/ks.cpp": '#include "dft/response/tddft.h"\n'}, None, 1,
     ['upward include: grid/points.cpp:1 includes "dft/kohn_sham/ks.h" (dft/ is above grid/)',
      'upward include: xc/forms.cpp:1 includes "grid/points.h" (grid/ is above xc/)',
      'upward include: scf/ks.cpp:1 includes "dft/response/tddft.h" (dft/ is above scf/)',
      "layer check failed: 3 problem(s)"]),
    ("folder out of the order", {"plasma/CMakeLists.txt": "", "plasma/p.cpp": '#include "scf/hf.h"\n'}, None, 1,
     ["folder plasma/ has no place in the order of layers (scripts/check_layers.py)"]),
]


def run(tree, *args):
    done = subprocess.run([sys.executable, SCRIPT, *args, tree], capture_output=True, text=True, timeout=120)
    return done.returncode, done.stdout.splitlines()


def main():
    if len(sys.argv) != 2:
        print("usage: layer_check_test.py SOURCE_TREE")
        return 1
    failures = []
    with tempfile.TemporaryDirectory(prefix="layer_check_") as scratch:
        for index, (name, added, exceptions, status, lines) in enumerate(CASES):
            tree = os.path.join(scratch, str(index))
            files = dict(CLEAN, **added)
            if exceptions is not None:
                files["scripts/layer_exceptions.txt"] = exceptions
            for rel, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(tree, rel)), exist_ok=True)
                with open(os.path.join(tree, rel), "w", encoding="utf-8") as out:
                    out.write(text)
            got_status, got_lines = run(tree)
            missing = [line for line in lines if line not in got_lines]
            if got_status != status or missing:
                failures.append(f"{name}: exit {got_status} (expected {status}), missing {missing}, output {got_lines}")
        # --list prints the upward include in the exceptions file's format.
        tree = os.path.join(scratch, "1")
        got_status, got_lines = run(tree, "--list")
        if got_status != 0 or got_lines != [EXCEPTION.strip()]:
            failures.append(f"--list: exit {got_status}, output {got_lines}")
    # This tree passes with its own list of known upward includes.
    got_status, got_lines = run(sys.argv[1])
    if got_status != 0:
        failures.append(f"source tree: exit {got_status}, output {got_lines[-20:]}")
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(CASES) + 2 - len(failures)} of {len(CASES) + 2} checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
