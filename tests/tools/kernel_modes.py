#!/usr/bin/env python3
"""Runs whole-program cases under two kernel settings (KELVANE_KERNELS) and
compares what they print: every line of standard output after the masking of
run_case.py (the timer sections of the end-of-run statistics left out), the
exit status and standard error.

  kernel_modes.py same A B KELVANE CASES_DIR [-j N] [CASE ...]
  kernel_modes.py agree KELVANE CASES_DIR [-j N] [CASE ...]
  kernel_modes.py all KELVANE CASES_DIR [-j N] [--times FOLDER] [CASE ...]

"same A B": the runs under settings A and B print the same, line for line
("default" names the unset variable): the vector and plain forms of one
arithmetic ("reference" against "generic", "default" against "plain"). A
setting "vectors=W" is the default arithmetic with KELVANE_VECTORS=W ("default"
against "vectors=avx2": the AVX-512 and the AVX2 forms).

"agree": the default arithmetic against the reference one, by results.
Output is read as a sequence of result lines, iteration histories and CI
vectors. An iteration history is a run of lines of an iteration: SCF table
rows, lines that begin with an iteration number ("it.", "iter=", "Iteration",
"subspace" ...), DIIS weights, CAS-SCF "E = ... G = ..." lines, the steps of
the sparse solvers ("cx=", "xg=", "xy=", "g= ... x=") with the energy terms
each of their iterations prints ("EJ=", "Ev=", "E =" ... at the start of a
line), the lines of the amplitude iterations (" E= ... T= ...", " E = ...,
T = ...") and the disk use. Two histories agree when they hold the same kinds of
line (their words, numbers left out; DIIS weights one kind whatever their
count), whatever their numbers and their
length (the number of iterations follows the rounding where a solver stops
at its threshold). Result lines must be the same in number and words, and
each printed number within its bound: final energies (the number after "E="
on an "eng>" line) within 1e-10 Eh or 1e-12 relative; every other number
within 1e-9 absolute (gradients), 1e-10 relative or two units of its last
printed digit. The amounts of memory and record traffic of the end-of-run
statistics are not results and are not compared. A CI vector (the lines
"|occupations| coefficient" of one root) agrees within those bounds up to
one sign for the root, or, where
degenerate active orbitals come out in another order (other determinants are
printed), as the same set of coefficient magnitudes. The largest
final-energy difference of each case is printed.

"all": the three checks above ("same reference generic", "same default
plain" and "agree") on one run of each case under each of the four
settings; the runs under the reference and the default setting also make
the checks of the case's expect file, as run_case.py makes them under that
setting (exact under the reference arithmetic, within the bounds of the
printed digits under the default one). With --times, the seconds of
each case's run under the default setting go into
FOLDER/kernel_modes.FIRST.txt, FIRST the first case named (see run_case.py
--many).

Without CASE names every case of CASES_DIR runs. Exit status 1 names the
cases whose runs differ, with the first differing lines.
"""
import concurrent.futures
import os
import sys
import re
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cases"))
from run_case import CaseFailed, check_case, close_numbers, mask, tokens, write_times, NUMBER  # noqa: E402

# Beyond run_case.py's masks: the seconds columns of iteration tables (one
# decimal, with the padding before them, which narrows when a time passes
# 10 s), "time =", "t=" and the measured-time ratio of the fitting engine,
# and the process id in scratch names.
TIMES = [
    (re.compile(r"(?<!\w)(time =|t=) *[0-9.]+"), r"\1 <T>"),
    (re.compile(r"(^|[^\w.+-]) *\d+\.\d(?![\w.])"), r"\1<T>"),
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


# The seconds of each run, by (case folder, setting).
got_seconds = {}


def run(exe, case, setting, expect_failures=None):
    """The exit status, the masked lines of standard output and standard
    error of a run of a case under a setting. With `expect_failures` (a
    dictionary) the run also makes the checks of the case's expect file,
    as run_case.py makes them under that setting, and stores the first
    failure under the setting's name."""
    env = dict(os.environ)
    env.pop("KELVANE_VECTORS", None)
    if setting == "default":
        env.pop("KELVANE_KERNELS", None)
    elif setting.startswith("vectors="):
        env.pop("KELVANE_KERNELS", None)
        env["KELVANE_VECTORS"] = setting[len("vectors="):]
    else:
        env["KELVANE_KERNELS"] = setting
    got = {}
    start = time.monotonic()
    try:
        check_case(exe, case, env, got)
    except CaseFailed as failure:
        if expect_failures is not None:
            expect_failures[setting] = str(failure).split("\n", 1)[0]
    got_seconds[(case, setting)] = time.monotonic() - start
    # Standard error may name the run's own temporary folder.
    return got["status"], [mask_times(l) for l in got["stdout"].splitlines() if not TIMER_LINE.match(l)], got["stderr"]


ENERGY_LINE = re.compile(r"^eng> E= *(\S+)")

# The end-of-run amounts of pool memory and record traffic: another
# evaluation scheme of the default arithmetic may take other buffers and
# move other amounts of data; they are not results.
STORAGE_LINE = re.compile(r"^ *(Memory|Disk) +used =")

# The DIIS weights of an iteration: near convergence they are fixed by the
# rounding noise of residuals far below the convergence threshold, so that
# any other order of sums moves them; only their number is compared.
DIIS_LINE = re.compile(r"^ *diis:")


def energy_close(a, b):
    x, y = float(a), float(b)
    return abs(x - y) <= max(1e-10, 1e-12 * abs(y))


def lines_agree(x, y):
    """Whether two lines of the default and the reference arithmetic agree
    within the bounds of the docstring."""
    if x == y:
        return True
    if STORAGE_LINE.match(x) and STORAGE_LINE.match(y):
        return True
    if DIIS_LINE.match(x) and DIIS_LINE.match(y):
        return len(x.split()) == len(y.split())
    mx, my = ENERGY_LINE.match(x), ENERGY_LINE.match(y)
    if mx and my:
        try:
            if not energy_close(mx.group(1), my.group(1)):
                return False
        except ValueError:
            return False
        x, y = x[mx.end():], y[my.end():]
    a, b = tokens(x), tokens(y)
    if len(a) != len(b):
        return False
    return all(g == w or (NUMBER.fullmatch(g) and NUMBER.fullmatch(w) and close_numbers(g, w))
               for g, w in zip(a, b))


def largest_energy_difference(a, b):
    worst = 0.0
    for x, y in zip(a, b):
        mx, my = ENERGY_LINE.match(x), ENERGY_LINE.match(y)
        if mx and my:
            try:
                worst = max(worst, abs(float(mx.group(1)) - float(my.group(1))))
            except ValueError:
                pass
    return worst


# The lines of an iteration history (see the docstring), after masking.
HISTORY_LINES = [re.compile(p) for p in (
    r"^\s*(it|it\.|iter|iter\.|iteration|Iteration|ITERATION|It|subspace)\s*=?\s*\d+\s*[:*]",
    r"^\s*\d+(\s+[-+]?\d+\.\d+){3,}\s+<T>",
    r"^ diis:",
    r"^ E = +[-+]?\d+\.\d+ +G = ",
    r"^(cx|xg|xy)=",
    r"^g=\S+ x=",
    r"^((na|nb|EJ|EK|E2|EH|Ev|E\"|E'|Eo)= +[-+]?\d|Q = |E = |G=\d)",
    r"^ +Disk +used =",
    # the amplitude iterations' lines (" E= ... T= ... G= ...", " E =
    # ..., T = ..., G = ...", " Z = ..., ZT= ...")
    r"^ (E|Z) ?= *[-+]?\d+\.\d+,? +(T|ZT) ?=",
)]
# One determinant of a printed CI vector and its coefficient.
CI_LINE = re.compile(r"^ +\|[^|\s]+\| +([-+]?\d+\.\d+)$")


def is_history(line):
    return any(p.match(line) for p in HISTORY_LINES)


def words(line):
    """The kinds of a line: its tokens with the numbers left out. A line of
    DIIS weights is one kind whatever the number of its weights (the depth
    of the history is a part of an iteration's scheme, which the default
    arithmetic may change)."""
    kinds = " ".join("#" if NUMBER.fullmatch(t) else t for t in tokens(line))
    return "diis: #" if kinds.startswith("diis: #") else kinds


def items(lines):
    """The output as a list of ("result", line), ("history", lines) and
    ("ci", lines): consecutive history lines and consecutive CI lines form
    one item."""
    out = []
    for line in lines:
        kind = "history" if is_history(line) else "ci" if CI_LINE.match(line) else "result"
        if kind != "result" and out and out[-1][0] == kind:
            out[-1][1].append(line)
        else:
            out.append((kind, [line] if kind != "result" else line))
    return out


def ci_agree(x, y):
    """Two CI vectors of one root: the same determinants and coefficients up
    to one sign, or, where the determinants differ, the same coefficient
    magnitudes in any order."""
    if len(x) != len(y):
        return False
    cx = [CI_LINE.match(l).group(1) for l in x]
    cy = [CI_LINE.match(l).group(1) for l in y]
    labels_x, labels_y = [l.split()[0] for l in x], [l.split()[0] for l in y]
    if labels_x == labels_y:
        flip = lambda c: c[1:] if c.startswith("-") else "-" + c.lstrip("+")
        return (all(close_numbers(a, b) for a, b in zip(cx, cy)) or
                all(close_numbers(flip(a), b) for a, b in zip(cx, cy)))
    # Other determinants: the active orbitals came out in another order.
    magnitude = lambda c: c.lstrip("+-")
    return all(close_numbers(a, b) for a, b in zip(sorted(map(magnitude, cx), key=float),
                                                   sorted(map(magnitude, cy), key=float)))


def first_difference_agree(a, b, first, second):
    """The first disagreement of two outputs under the agree rules, or None."""
    ia, ib = items(a), items(b)
    for (kx, x), (ky, y) in zip(ia, ib):
        if kx != ky:
            return "%s: %s\n    %s: %s" % (first, x if kx == "result" else x[0], second,
                                           y if ky == "result" else y[0])
        if kx == "result" and not lines_agree(x, y):
            return "%s: %s\n    %s: %s" % (first, x, second, y)
        if kx == "history" and set(map(words, x)) != set(map(words, y)):
            return "iteration history of other lines:\n    %s: %s\n    %s: %s" % (
                first, sorted(set(map(words, x)) - set(map(words, y))), second,
                sorted(set(map(words, y)) - set(map(words, x))))
        if kx == "ci" and not ci_agree(x, y):
            return "CI vector:\n    %s: %s\n    %s: %s" % (first, x, second, y)
    if len(ia) != len(ib):
        return "%d result lines, histories and CI vectors under %s, %d under %s" % (len(ia), first, len(ib),
                                                                                     second)
    return None


def compare(exe, case, first, second, agree, runs=None, expect_failures=None):
    """The first difference of the runs of a case under two settings (None
    when they agree) and, for "agree", the largest final-energy difference.
    The runs already made under a setting are taken from `runs`; the
    failures of the expect checks of the runs go into `expect_failures`
    (see run)."""
    runs = {} if runs is None else runs
    for setting in (first, second):
        if setting not in runs:
            runs[setting] = run(exe, case, setting, expect_failures)
    a, b = runs[first], runs[second]
    if a[0] != b[0]:
        return "exit status %d under %s, %d under %s" % (a[0], first, b[0], second), None
    if agree:
        diff = first_difference_agree(a[1], b[1], first, second)
        return diff, None if diff else largest_energy_difference(a[1], b[1])
    for i, (x, y) in enumerate(zip(a[1], b[1])):
        if x != y:
            return "line %d:\n    %s: %s\n    %s: %s" % (i + 1, first, x, second, y), None
    if len(a[1]) != len(b[1]):
        return "%d lines under %s, %d under %s" % (len(a[1]), first, len(b[1]), second), None
    if a[2] != b[2]:
        return "standard error differs", None
    return None, None


def main():
    argv = sys.argv[1:]
    jobs = 1
    if "-j" in argv:
        k = argv.index("-j")
        jobs = int(argv[k + 1])
        del argv[k:k + 2]
    times = None
    if "--times" in argv:
        k = argv.index("--times")
        times = argv[k + 1]
        del argv[k:k + 2]
    # The checks to make, each (first, second, agree), and the settings
    # whose runs also make the checks of the cases' expect files.
    expect_settings = ()
    if argv and argv[0] == "same" and len(argv) >= 5:
        checks, argv = [(argv[1], argv[2], False)], argv[3:]
    elif argv and argv[0] == "agree" and len(argv) >= 3:
        checks, argv = [("default", "reference", True)], argv[1:]
    elif argv and argv[0] == "all" and len(argv) >= 3:
        checks = [("reference", "generic", False), ("default", "plain", False), ("default", "reference", True)]
        argv = argv[1:]
        expect_settings = ("reference", "default")
    else:
        sys.stderr.write(__doc__)
        return 2
    exe, root, names = os.path.abspath(argv[0]), os.path.abspath(argv[1]), argv[2:]
    if not names:
        names = sorted(n for n in os.listdir(root) if os.path.isfile(os.path.join(root, n, "input")))
    cases = [os.path.join(root, n) for n in names]

    def case_checks(case):
        runs, failures = {}, {}
        found = [compare(exe, case, first, second, agree, runs, failures) for first, second, agree in checks]
        return found, failures

    bad = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = pool.map(case_checks, cases)
        for case, (found, failures) in zip(cases, results):
            for (first, second, agree), (diff, energy) in zip(checks, found):
                what = "" if len(checks) == 1 else "%s %s %s: " % ("agree" if agree else "same", first, second)
                if diff is not None:
                    bad += 1
                    print("%s: %s%s" % (os.path.basename(case), what, diff), flush=True)
                elif agree:
                    print("%s: %senergies within %.1e Eh" % (os.path.basename(case), what, energy), flush=True)
            for setting in expect_settings:
                if setting in failures:
                    bad += 1
                    print("%s: expect %s: %s" % (os.path.basename(case), setting, failures[setting]), flush=True)
    if times and cases:
        write_times(times, "kernel_modes." + os.path.basename(cases[0]),
                    [(os.path.basename(case), got_seconds[(case, "default")])
                     for case in cases if (case, "default") in got_seconds])
    total = len(cases) * (len(checks) + len(expect_settings))
    print("%d passed, %d failed" % (total - bad, bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
