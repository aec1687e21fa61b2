#!/usr/bin/env python3
"""tests/tools/gtest_suites.py on a made-up test program (a script that
prints a GoogleTest listing): one registration per suite, the skip list's
tests left out by the filter, a suite left wholly out not registered,
DISABLED_ tests not counted, every test's name listed, and the skip list's
names that match no test found. Then its runner on a made-up program that
ends a suite's run in each of the ways a real one can."""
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
  DISABLED_Stalls
Slow.
  Only
DISABLED_Broken.
  Anything
"""
SKIP = "# comment\nSpaces/DciSolver.Davidson\nSlow.Only\nSorting.LongRandomArraysAreSorted\n"

# A suite's run as the made-up program prints it, in the mode $MODE.
RUN = """#!/bin/sh
echo "[==========] Running 2 tests from 1 test suite."
case "$MODE" in
  failed) echo "[  FAILED  ] Sorting.MergeTakesTheLeftRunFirst"; exit 1 ;;
  failed_status_0) echo "[  FAILED  ] Sorting.MergeTakesTheLeftRunFirst" ;;
  crash) echo "[ RUN      ] Sorting.MergeTakesTheLeftRunFirst"; exit 134 ;;
  sanitizer) echo "x.cpp:3:5: runtime error: signed integer overflow" >&2 ;;
esac
echo "[==========] 2 tests from 1 test suite ran. (3 ms total)"
case "$MODE" in
  abort_after) echo "terminate called without an active exception" >&2; exit 134 ;;
  skipped) echo "[  SKIPPED ] 1 test, listed below:"; echo "[  SKIPPED ] Sorting.NeedsTwoRanks" ;;
esac
exit 0
"""
# mode, count the runner is told, whether the suite passes, text its output holds
RUNS = [
    ("passed", 2, True, "2 tests from 1 test suite ran"),
    ("failed", 2, False, "[  FAILED  ] Sorting.MergeTakesTheLeftRunFirst"),
    ("failed_status_0", 2, False, "reports a failure"),
    ("crash", 2, False, "no summary of 2 tests"),
    ("abort_after", 2, False, "exited with status 134"),
    ("sanitizer", 2, False, "reports a failure"),
    ("passed", 3, False, "no summary of 3 tests"),
    ("skipped", 2, True, "1 skipped: Sorting.NeedsTwoRanks"),
]


def check_runs(work, failures):
    program = os.path.join(work, "suite")
    with open(program, "w") as f:
        f.write(RUN)
    os.chmod(program, 0o755)
    for mode, count, passes, text in RUNS:
        r = subprocess.run([sys.executable, SCRIPT, "--run", str(count), program, "--gtest_filter=Sorting.*"],
                           capture_output=True, text=True, timeout=60, env=dict(os.environ, MODE=mode))
        if (r.returncode == 0) != passes or text not in r.stdout:
            failures.append(f"run {mode} of {count} tests: exit {r.returncode}, output\n{r.stdout}{r.stderr}")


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
        tests = re.findall(r"^add_test\(\[\[(.*?)\]\] \S+ \S+ --run (\d+) \S+ \[\[--gtest_filter=(.*?)\]\]\)$",
                           text, re.M)
        want = [("tests:Sorting", "1", "Sorting.*-Sorting.LongRandomArraysAreSorted"),
                ("tests:Spaces/DciSolver", "2", "Spaces/DciSolver.*-Spaces/DciSolver.Davidson/0")]
        if tests != want:
            failures.append(f"registrations {tests}, not {want}:\n{text}")
        if "FAIL_REGULAR_EXPRESSION [[\\[  FAILED  \\];" not in text:
            failures.append(f"no failure patterns:\n{text}")
        full = ["Sorting.MergeTakesTheLeftRunFirst", "Sorting.LongRandomArraysAreSorted",
                "Spaces/DciSolver.SigmaColumns/0", "Spaces/DciSolver.SigmaColumns/1",
                "Spaces/DciSolver.Davidson/0", "Spaces/DciSolver.DISABLED_Stalls", "Slow.Only",
                "DISABLED_Broken.Anything"]
        listed = open(names).read().split()
        if listed != full:
            failures.append(f"names listed: {listed}")
        with open(os.path.join(work, "stale.txt"), "w") as f:
            f.write(SKIP + "Sorting.Merge\nGone.Test\nSpaces/DciSolver.SigmaColumns/1\n")
        r = subprocess.run([sys.executable, SCRIPT, "--unmatched", os.path.join(work, "stale.txt"), names],
                           capture_output=True, text=True, timeout=60)
        if r.returncode != 1 or r.stdout.split() != ["Sorting.Merge", "Gone.Test"]:
            failures.append(f"unmatched names: exit {r.returncode}, {r.stdout.split()}")
        check_runs(work, failures)
    for line in failures:
        print("FAILED " + line)
    print(f"gtest suites: {'failed' if failures else 'passed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
