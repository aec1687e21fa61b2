#!/usr/bin/env python3
"""Runs whole-program cases twice, with the processor's vector kernels and
with every kernel in its plain form (KELVANE_KERNELS=generic, the forms that
processors without AVX2 take), and checks that the two runs print the same:
every line of standard output after the masking of run_case.py (the timer
sections of the end-of-run statistics left out), the exit status and
standard error.

  generic_kernels.py KELVANE CASES_DIR [-j N] [CASE ...]

Without CASE names every case of CASES_DIR runs. Exit status 1 names the
cases whose runs differ, with the first differing lines.
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import re
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cases"))
from run_case import mask, read_expect  # noqa: E402

# Beyond run_case.py's masks: the seconds columns of iteration tables (one
# decimal), "time =", "t=" and the measured-time ratio of the fitting
# engine, and the process id in scratch names.
TIMES = [
    (re.compile(r"(?<!\w)(time =|t=) *[0-9.]+"), r"\1 <T>"),
    (re.compile(r"(?<![\w.+-])\d+\.\d(?![\w.])"), "<T>"),
    (re.compile(r"tt= *\S+"), "tt=<T>"),
    (re.compile(r"tmp\d+"), "tmp<PID>"),
]


# The end-of-run timer sections: which of them print depends on the times.
TIMER_LINE = re.compile(r"^ *time: ")


def mask_times(line):
    line = mask(line)
    for pattern, repl in TIMES:
        line = pattern.sub(repl, line)
    return line


def run(exe, case, generic):
    _, args, env, _ = read_expect(case)
    if generic:
        env["KELVANE_KERNELS"] = "generic"
    else:
        env.pop("KELVANE_KERNELS", None)
    with tempfile.TemporaryDirectory() as work:
        for f in os.listdir(case):
            if f != "expect":
                src = os.path.join(case, f)
                (shutil.copytree if os.path.isdir(src) else shutil.copy)(src, os.path.join(work, f))
        env["TMPDIR"] = work
        proc = subprocess.run([exe] + args, cwd=work, env=env, capture_output=True, text=True,
                              timeout=900, stdin=subprocess.DEVNULL)
    # Standard error may name the run's own temporary folder.
    err = proc.stderr.replace(work, "<WORK>")
    return proc.returncode, [mask_times(l) for l in proc.stdout.splitlines() if not TIMER_LINE.match(l)], err


def compare(exe, case):
    a, b = run(exe, case, False), run(exe, case, True)
    if a == b:
        return None
    if a[0] != b[0]:
        return "exit status %d with vector kernels, %d with plain ones" % (a[0], b[0])
    for i, (x, y) in enumerate(zip(a[1], b[1])):
        if x != y:
            return "line %d:\n    vector: %s\n    plain:  %s" % (i + 1, x, y)
    if len(a[1]) != len(b[1]):
        return "%d lines with vector kernels, %d with plain ones" % (len(a[1]), len(b[1]))
    return "standard error differs"


def main():
    argv = sys.argv[1:]
    jobs = 1
    if "-j" in argv:
        k = argv.index("-j")
        jobs = int(argv[k + 1])
        del argv[k:k + 2]
    exe, root, names = os.path.abspath(argv[0]), os.path.abspath(argv[1]), argv[2:]
    if not names:
        names = sorted(n for n in os.listdir(root) if os.path.isfile(os.path.join(root, n, "input")))
    cases = [os.path.join(root, n) for n in names]
    bad = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for case, diff in zip(cases, pool.map(lambda c: compare(exe, c), cases)):
            if diff is not None:
                bad += 1
                print("%s: %s" % (os.path.basename(case), diff), flush=True)
    print("%d passed, %d failed" % (len(cases) - bad, bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
