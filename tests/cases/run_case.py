#!/usr/bin/env python3
"""Runs one whole-program case of Kelvane and checks its output.

A case is a folder holding "input" (the job) and "expect" (what must hold).
The program runs in a fresh temporary folder with the case files copied in,
as `kelvane input` unless an "args" line says otherwise. Lines of "expect":

  exit N                  exit status (default 0)
  args A B ...            command-line arguments instead of "input"
  env NAME=VALUE          set an environment variable (unset with "env NAME=")
  line TEXT               a line of standard output equal to TEXT after masking;
                          such lines must appear in the order given
  contains TEXT           some line of standard output contains TEXT
  absent TEXT             no line of standard output contains TEXT
  stderr TEXT             some line of standard error contains TEXT
  value REGEX NUMBER TOL  the first match of REGEX on standard output (group 1)
                          is a number within TOL of NUMBER; "#k" after REGEX
                          (value REGEX#3 ...) takes the k-th match instead
  file NAME               the file NAME exists after the run
  nofile GLOB             no file matching GLOB exists after the run
  reference CHECK         CHECK (any check line above) only under the
                          reference arithmetic (KELVANE_KERNELS reference
                          or generic)
  default CHECK           CHECK only under the default arithmetic (where
                          the two take different iterations)

Whatever the expect file says, the run must leave "input" as it was.

Masking replaces what varies from run to run (dates, times, host names,
memory and process ids, the seconds of the CI-matrix class-pair lines) so
that "line" can compare whole lines.

  run_case.py KELVANE CASE_DIR
  run_case.py --many [--basis DIR] [--energy PROGRAM] [--path-surface PROGRAM]
              [--times FOLDER] KELVANE CASE_DIR...

The second form checks many cases in one process, one after the other, and
names each failed case with its failure and output; its closing line is
"N passed, N failed". Each case runs with the environment a test of its own
would have: "energy" names PROGRAM for the "engine_" cases and the
path-surface PROGRAM for the "path_script_" cases, "basis" names DIR for
every other case. With --times, the seconds of each case's check go into
FOLDER/FIRST.txt (FIRST the first case), one "name seconds" line a case:
the fuzzing script leaves the slow cases out of its seeds.
"""
import glob
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

MASKS = [
    (re.compile(r"date: .*"), "date: <DATE>"),
    (re.compile(r"node +(\d+): '.*'"), r"node \1: '<HOST>'"),
    (re.compile(r"(time =) *[0-9.]+ sec =.*"), r"\1 <TIME>"),
    (re.compile(r"ratio +=.*"), "ratio = <TIME>"),
    (re.compile(r"Memory used = *\d+ KB"), "Memory used = <KB> KB"),
    (re.compile(r"(time: .{32} :).*"), r"\1 <TIME>"),
    # the class-pair lines of the listed CI Hamiltonian end with seconds
    (re.compile(r"^( \d{4},\d{4} +\d+  ) *\d+\.\d$"), r"\1<TIME>"),
]


NEGATIVE_SECTION = re.compile(r"^ time: .{32} : +-\d")

# Under the default arithmetic (KELVANE_KERNELS unset or "plain") printed
# numbers may move in their last digits against the reference arithmetic the
# expected lines were written with. A "line" or "contains" check that does not
# match as text then matches when its words are the same and each number lies
# within its bound of the expected one: 1e-9 absolute (a gradient's bound;
# final energies agree to 1e-10), 1e-10 relative for large values (the
# energies of the first iterations of an ill-conditioned SCF), or two units of
# the last printed digit.
NUMBER = re.compile(r"[-+]?(?:\d+\.\d*|\.\d+|\d+)(?:[eEdD][-+]?\d+)?")
TOKEN = re.compile(NUMBER.pattern + r"|[^\s\d.+-]+|[.+-]")


def reference_arithmetic(env):
    return env.get("KELVANE_KERNELS", "") in ("reference", "generic")


def printed_unit(text):
    """One unit of the last digit of a printed number."""
    mantissa, exponent = (re.split(r"[eEdD]", text) + ["0"])[:2]
    decimals = len(mantissa.split(".")[1]) if "." in mantissa else 0
    return 10.0 ** (int(exponent) - decimals)


def tokens(line):
    return TOKEN.findall(line)


def close_numbers(got, want):
    try:
        a, b = float(got.replace("D", "e").replace("d", "e")), float(want.replace("D", "e").replace("d", "e"))
    except ValueError:
        return False
    allowed = max(1e-9, 1e-10 * abs(b), 2.0 * max(printed_unit(got), printed_unit(want)))
    return abs(a - b) <= allowed * (1 + 1e-9)


def close_tokens(got, want):
    if len(got) != len(want):
        return False
    for g, w in zip(got, want):
        if g == w:
            continue
        if not (NUMBER.fullmatch(g) and NUMBER.fullmatch(w) and close_numbers(g, w)):
            return False
    return True


def same_line(got, want, tolerant):
    if got == want:
        return True
    return tolerant and close_tokens(tokens(got), tokens(want))


def line_contains(line, text, tolerant):
    if text in line:
        return True
    if not tolerant:
        return False
    have, want = tokens(line), tokens(text)
    return any(close_tokens(have[i:i + len(want)], want) for i in range(len(have) - len(want) + 1))


def mask(line):
    for pattern, repl in MASKS:
        line = pattern.sub(repl, line)
    return line.rstrip()


class CaseFailed(Exception):
    pass


def fail(msg, out, err):
    raise CaseFailed("FAILED: %s\n--- stdout ---\n%s\n--- stderr ---\n%s\n" % (msg, out, err))


def read_expect(case, base_env=None):
    """The checks, arguments, environment (base_env, by default this
    process's, with the case's "env" lines) and exit status of a case."""
    checks, args, env, status = [], ["input"], dict(os.environ if base_env is None else base_env), 0
    for raw in open(os.path.join(case, "expect"), encoding="utf-8"):
        raw = raw.rstrip("\n")
        if not raw.strip() or raw.lstrip().startswith("#"):
            continue
        key, _, rest = raw.partition(" ")
        if key == "exit":
            status = int(rest)
        elif key == "args":
            args = shlex.split(rest)
        elif key == "env":
            name, _, val = rest.partition("=")
            if val:
                env[name] = val
            else:
                env.pop(name, None)
        else:
            checks.append((key, rest))
    # The checks of one arithmetic, once the case's environment is known.
    kept = []
    for key, rest in checks:
        if key in ("reference", "default"):
            if (key == "reference") != reference_arithmetic(env):
                continue
            key, _, rest = rest.partition(" ")
        kept.append((key, rest))
    return kept, args, env, status


def check_case(exe, case, base_env=None, run=None):
    """Runs one case and makes its checks; raises CaseFailed naming the
    first check that fails. With `run` (a dictionary) the run's scratch goes
    into its own folder, standard input is empty, and the exit status,
    standard output and standard error (its folder named "<WORK>") are
    stored in it under "status", "stdout" and "stderr" before the checks."""
    checks, args, env, status = read_expect(case, base_env)
    with tempfile.TemporaryDirectory() as work:
        for f in os.listdir(case):
            if f != "expect":
                src = os.path.join(case, f)
                (shutil.copytree if os.path.isdir(src) else shutil.copy)(src, os.path.join(work, f))
        if run is None:
            env.setdefault("TMPDIR", work)
        else:
            env["TMPDIR"] = work
        proc = subprocess.run([exe] + args, cwd=work, env=env, capture_output=True, text=True,
                              timeout=600 if run is None else 900,
                              stdin=None if run is None else subprocess.DEVNULL)
        if run is not None:
            run.update(status=proc.returncode, stdout=proc.stdout, stderr=proc.stderr.replace(work, "<WORK>"))
        out, err = proc.stdout, proc.stderr
        if proc.returncode != status:
            fail("exit status %d, expected %d" % (proc.returncode, status), out, err)
        # No run, however it ends, changes its input file.
        given = os.path.join(case, "input")
        if os.path.isfile(given):
            kept = os.path.join(work, "input")
            with open(given, "rb") as a:
                before = a.read()
            after = None
            if os.path.isfile(kept):
                with open(kept, "rb") as b:
                    after = b.read()
            if after != before:
                fail("the input file was changed or removed by the run", out, err)
        # A timer section left running when the run ends shows a negative
        # time in the end-of-run statistics: never a result to print.
        for l in out.splitlines():
            if NEGATIVE_SECTION.match(l):
                fail("a timer section ends with a negative time: %r" % l, out, err)
        lines = [mask(l) for l in out.splitlines()]
        tolerant = not reference_arithmetic(env)
        pos = 0
        for key, rest in checks:
            if key == "line":
                want = mask(rest)
                while pos < len(lines) and not same_line(lines[pos], want, tolerant):
                    pos += 1
                if pos == len(lines):
                    fail("line not found (in order): %r" % want, out, err)
                pos += 1
            elif key == "contains":
                if not any(line_contains(l, rest, tolerant) for l in out.splitlines()):
                    fail("no line contains %r" % rest, out, err)
            elif key == "absent":
                if any(rest in l for l in out.splitlines()):
                    fail("a line contains %r" % rest, out, err)
            elif key == "stderr":
                if not any(rest in l for l in err.splitlines()):
                    fail("no stderr line contains %r" % rest, out, err)
            elif key == "value":
                regex, number, tol = rest.rsplit(" ", 2)
                k = 1
                m = re.match(r"(.*)#(\d+)$", regex)
                if m:
                    regex, k = m.group(1), int(m.group(2))
                found = re.findall(regex, out)
                if len(found) < k:
                    fail("value %r: only %d matches" % (regex, len(found)), out, err)
                got = found[k - 1]
                got = got[0] if isinstance(got, tuple) else got
                if abs(float(got) - float(number)) > float(tol):
                    fail("value %r = %s, expected %s +- %s" % (regex, got, number, tol), out, err)
            elif key == "file":
                if not os.path.exists(os.path.join(work, rest)):
                    fail("file %s missing" % rest, out, err)
            elif key == "nofile":
                if glob.glob(os.path.join(work, rest)):
                    fail("file(s) %s present" % rest, out, err)
            else:
                fail("unknown check %r in expect" % key, out, err)


def case_environment(case, options):
    """The environment of one case of a --many run (see the docstring)."""
    env = dict(os.environ)
    name = os.path.basename(case)
    if name.startswith("path_script_"):
        if options.get("path-surface"):
            env["energy"] = options["path-surface"]
    elif name.startswith("engine_"):
        if options.get("energy"):
            env["energy"] = options["energy"]
    elif options.get("basis"):
        env["basis"] = options["basis"]
    return env


def write_times(folder, name, times):
    """FOLDER/NAME.txt with one "case seconds" line for each (case,
    seconds) of times, written whole or not at all."""
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name + ".txt")
    with open(path + ".part", "w", encoding="utf-8") as f:
        f.writelines("%s %.3f\n" % item for item in times)
    os.replace(path + ".part", path)


def main_many(argv):
    options = {}
    while argv and argv[0] in ("--basis", "--energy", "--path-surface", "--times") and len(argv) > 1:
        options[argv[0][2:]] = argv[1]
        argv = argv[2:]
    if len(argv) < 2:
        sys.exit(__doc__)
    exe, cases = os.path.abspath(argv[0]), [os.path.abspath(c) for c in argv[1:]]
    failed, times = [], []
    for case in cases:
        name = os.path.basename(case)
        start = time.monotonic()
        try:
            check_case(exe, case, case_environment(case, options))
        except CaseFailed as error:
            failed.append(name)
            sys.stdout.write("case %s: %s" % (name, error))
        except Exception as error:  # a timeout, an unreadable expect file
            failed.append(name)
            sys.stdout.write("case %s: FAILED: %s: %s\n" % (name, type(error).__name__, error))
        else:
            sys.stdout.write("case %s: passed (%.1f s)\n" % (name, time.monotonic() - start))
        times.append((name, time.monotonic() - start))
        sys.stdout.flush()
    if options.get("times") and cases:
        write_times(options["times"], os.path.basename(cases[0]), times)
    if failed:
        print("failed cases: %s" % " ".join(failed))
    print("%d passed, %d failed" % (len(cases) - len(failed), len(failed)))
    return 1 if failed else 0


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--many":
        sys.exit(main_many(sys.argv[2:]))
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        check_case(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
    except CaseFailed as error:
        sys.stderr.write(str(error))
        sys.exit(1)


if __name__ == "__main__":
    main()
