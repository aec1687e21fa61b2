#!/usr/bin/env python3
"""tests/tools/gtest_suites.py on a made-up test program (a script that
prints a GoogleTest listing): one registration per suite, the skip list's
tests left out by the filter, a suite left wholly out not registered, and
every test's name listed."""
import os
import re
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gtest_suites.py")

LISTING = """Running main() from ./googletest/src/gtest_main.cc
Sorting.
  MergeTakesTheLeftRunFirst
  LongRandomArraysAreSorted
Spaces/DciSolver.
  SigmaColumns/0  # GetParam() = 4-byte object <00-00 00-00>
  SigmaColumns/1  # GetParam() = 4-byte object <01-00 00-00>
  Davidson/0  # GetParam() = 4-byte object <00-00 00-00>
Slow.
  Only
"""
SKIP = "# comment\nSpaces/DciSolver.Davidson\nSlow.Only\nSorting.LongRandomArraysAreSorted\n"


def main():
    failures = []
    with tempfile.TemporaryDirectory() as work:
        program = os.path.join(work, "tests")
        with open(program, "w") as f:
            f.write("#!/bin/sh\ncat <<'END'\n" + LISTING + "END\n")
        os.chmod(program, 0o755)
        with open(os.path.join(work, "skip.txt"), "w") as f:
            f.write(SKIP)
        out, names = os.path.join(work, "t.cmake"), os.path.join(work, "list", "names.txt")
        r = subprocess.run([sys.executable, SCRIPT, program, out, names, os.path.join(work, "skip.txt")],
                           capture_output=True, text=True, timeout=60)
        if r.returncode != 0:
            print(f"FAILED: exit {r.returncode}\n{r.stdout}{r.stderr}")
            return 1
        text = open(out).read()
        tests = re.findall(r"^add_test\(\[\[(.*?)\]\] \S+ \[\[--gtest_filter=(.*?)\]\]", text, re.M)
        want = [("tests:Sorting", "Sorting.*-Sorting.LongRandomArraysAreSorted"),
                ("tests:Spaces/DciSolver", "Spaces/DciSolver.*-Spaces/DciSolver.Davidson/0")]
        if tests != want:
            failures.append(f"registrations {tests}, not {want}")
        for count in (1, 2):
            if f"\\] {count} tests? from 1 test suite ran" not in text:
                failures.append(f"no summary check of {count} tests:\n{text}")
        listed = open(names).read().split()
        if listed != ["Sorting.MergeTakesTheLeftRunFirst", "Sorting.LongRandomArraysAreSorted",
                      "Spaces/DciSolver.SigmaColumns/0", "Spaces/DciSolver.SigmaColumns/1",
                      "Spaces/DciSolver.Davidson/0", "Slow.Only"]:
            failures.append(f"names listed: {listed}")
    for line in failures:
        print("FAILED " + line)
    print(f"gtest suites: {'failed' if failures else 'passed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
