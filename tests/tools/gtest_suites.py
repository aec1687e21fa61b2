#!/usr/bin/env python3
"""Registers a unit-test program's tests with CTest one suite at a time.

    gtest_suites.py PROGRAM TESTS_CMAKE NAMES_FILE [SKIP_LIST]
    gtest_suites.py --run COUNT PROGRAM ARGUMENTS...
    gtest_suites.py --unmatched SKIP_LIST NAMES_FILE...

Run by the build after it links PROGRAM (a GoogleTest program). Its tests
(--gtest_list_tests) are grouped by suite (a parametrised suite with its
instantiation's prefix, "Spaces/DciSolver"), and TESTS_CMAKE gets one
add_test per suite: the program with --gtest_filter=SUITE.*, label "unit",
named after the program and the suite ("geometry:HessianUpdate" for the
suite HessianUpdate of kelvane_geometry_tests: two programs may hold suites
of one name, and CTest keeps one set of properties per name). In a build
whose programs start slowly (the sanitizer build) this saves the start of
one process per test.

Each suite runs through --run, which passes the program's output through
and fails unless the program exits with status 0, its output holds the
summary line of COUNT tests and neither a failed test nor a sanitizer's
report (a crash after the summary, in a static destructor or an atexit
handler, fails too, and so does a failing global test environment). A
failing test names itself in the output ("[  FAILED  ] SUITE.TEST"); the
tests that skipped themselves (GTEST_SKIP) are named at the end. DISABLED_
tests are not run and not counted.

--unmatched prints each name of SKIP_LIST that leaves out no test of the
NAMES_FILEs and exits with status 1 if there is one.

SKIP_LIST (optional) names tests left out, one a line, "#" comments: a name
leaves out that test and, for a parametrised test named without its "/N"
suffix, all its instances; a suite whose every test is left out is not
registered. NAMES_FILE gets the full name of every test of the program,
one a line, so that the list can be checked against the tests that exist.
"""
import os
import re
import subprocess
import sys


# A failed test, or a sanitizer's report (also one after the last test).
FAILED = [r"\[  FAILED  \]", "ERROR: AddressSanitizer", "runtime error:", "UndefinedBehaviorSanitizer"]
SKIPPED = re.compile(r"^\[  SKIPPED \] (\S+\.\S+)", re.M)


def listed_tests(program):
    """The program's tests as (suite, name) pairs, in its own order."""
    proc = subprocess.run([program, "--gtest_list_tests"], capture_output=True, text=True, timeout=120,
                          cwd=os.path.dirname(program))
    if proc.returncode != 0:
        sys.exit("gtest_suites: %s --gtest_list_tests failed (status %d):\n%s%s"
                 % (program, proc.returncode, proc.stdout[-2000:], proc.stderr[-2000:]))
    tests, suite = [], None
    for line in proc.stdout.splitlines():
        text = line.split("#", 1)[0].rstrip()
        if not text:
            continue
        if not line.startswith(" "):
            # "Suite." opens a suite; other lines ("Running main() from
            # ...") are no part of the list
            suite = text[:-1] if text.endswith(".") else None
        elif suite is not None:
            tests.append((suite, text.strip()))
    return tests


def skipped_names(path):
    if not path:
        return []
    with open(path) as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


def left_out(full, names):
    return any(full == name or full.startswith(name + "/") for name in names)


def disabled(suite, name):
    """Whether GoogleTest leaves the test out unless asked for disabled
    tests: its suite's or its own name starts with DISABLED_ (after an
    instantiation's prefix)."""
    return any(part.startswith("DISABLED_") or "/DISABLED_" in part for part in (suite, name))


def summary(count):
    return re.compile(r"^\[==========\] %d tests? from 1 test suite ran\." % count, re.M)


def run_suite(count, command):
    """Runs command (one suite of a test program), passing its output
    through, and returns the exit status for CTest: 0 only if the program
    exited with 0, ran count tests and reported no failure."""
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                            errors="replace")
    lines = []
    for line in proc.stdout:
        sys.stdout.write(line)
        lines.append(line)
    status = proc.wait()
    sys.stdout.flush()
    output = "".join(lines)
    problems = []
    if status != 0:
        problems.append("the program exited with status %d" % status)
    if not summary(count).search(output):
        problems.append("its output has no summary of %d test%s run" % (count, "" if count == 1 else "s"))
    if any(re.search(pattern, output) for pattern in FAILED):
        problems.append("its output reports a failure")
    skipped = sorted(set(SKIPPED.findall(output)))
    if skipped:
        print("gtest_suites: %d skipped: %s" % (len(skipped), " ".join(skipped)))
    for problem in problems:
        print("gtest_suites: failed: " + problem)
    return 1 if problems else 0


def unmatched(skip_list, names_files):
    """The names of skip_list that leave out no test the names files list."""
    tests = []
    for path in names_files:
        with open(path) as f:
            tests += f.read().split()
    return [name for name in skipped_names(skip_list) if not any(left_out(full, [name]) for full in tests)]


def bracket(text):
    """text as a CMake bracket argument."""
    level = 0
    while "]" + "=" * level + "]" in text:
        level += 1
    return "[" + "=" * level + "[" + text + "]" + "=" * level + "]"


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "--run" and sys.argv[2].isdigit():
        return run_suite(int(sys.argv[2]), sys.argv[3:])
    if len(sys.argv) >= 3 and sys.argv[1] == "--unmatched":
        names = unmatched(sys.argv[2], sys.argv[3:])
        for name in names:
            print(name)
        return 1 if names else 0
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    program, tests_cmake, names_file = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    skip = skipped_names(sys.argv[4] if len(sys.argv) == 5 else "")
    tests = listed_tests(program)
    suites = {}
    for suite, name in tests:
        full = suite + "." + name
        entry = suites.setdefault(suite, {"run": 0, "out": []})
        if left_out(full, skip):
            entry["out"].append(full)
        elif not disabled(suite, name):
            entry["run"] += 1
    lines = []
    short = os.path.basename(program)
    short = short[len("kelvane_"):] if short.startswith("kelvane_") else short
    short = short[:-len("_tests")] if short.endswith("_tests") else short
    for suite, entry in suites.items():
        test = short + ":" + suite
        if entry["run"] == 0:
            continue
        pattern = suite + ".*"
        if entry["out"]:
            pattern += "-" + ":".join(entry["out"])
        # Passed: the program exited with 0 after the summary line of all
        # the suite's tests, with no test failed and no sanitizer report (a
        # test that ends the process early must not pass the suite's tests
        # after it); the runner decides, the failure patterns hold in CTest
        # as well.
        lines.append("add_test(%s %s %s --run %d %s %s)"
                     % (bracket(test), bracket(sys.executable), bracket(os.path.abspath(__file__)),
                        entry["run"], bracket(program), bracket("--gtest_filter=" + pattern)))
        lines.append("set_tests_properties(%s PROPERTIES WORKING_DIRECTORY %s LABELS unit\n"
                     "  FAIL_REGULAR_EXPRESSION %s)"
                     % (bracket(test), bracket(os.path.dirname(program)), bracket(";".join(FAILED))))
    os.makedirs(os.path.dirname(os.path.abspath(names_file)), exist_ok=True)
    with open(names_file + ".new", "w") as f:
        f.write("".join(suite + "." + name + "\n" for suite, name in tests))
    os.replace(names_file + ".new", names_file)
    with open(tests_cmake + ".new", "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(tests_cmake + ".new", tests_cmake)


if __name__ == "__main__":
    sys.exit(main())
