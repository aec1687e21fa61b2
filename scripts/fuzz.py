#!/usr/bin/env python3
"""Feeds Kelvane mutated inputs and checks that bad input is always handled.

The inputs of the whole-program cases (tests/cases/*/input) and of the
examples (examples/*.inp) are the seeds, drawn evenly over the pairs of
theory and task they name (so that a pair with one case is tried as often as
one with fifty); with --case-times, the cases whose optimised run took
longer than --slow seconds (one second) are left out, since a mutated copy
of a long job is mostly the same long job under the sanitizers (a pair with
only such cases keeps its quickest one). They are mutated: truncated, lines deleted or repeated,
random bytes inserted, numbers replaced by huge, negative or non-finite ones
(often a key's value), words replaced by over-long ones, an "$end" removed, a
whole group removed, the theory or the task swapped for another one, a file
name replaced by an endless stream (/dev/zero). Some runs keep their records
in scratch files ("$system disk=1") and some get a signal while they run.
Each mutated input runs in a fresh directory (with the case's other files)
under a time limit and a limit on the size of any file it writes. A run
fails the check when

  - a sanitizer reports anything, or the program dies of a signal other
    than the fatal stop's abort (signal 6) or the one sent to it, or dies
    without its handler (a signal that ends the process unhandled);
  - it does not end within the time limit (a hang);
  - it ends with status 0 but prints a non-finite number, or an SCF that never
    printed " converged!";
  - it ends with status 1 without a message: the last line before the signal
    line is one of the normal progress lines;
  - it ends with another status;
  - a scratch file is left behind in the scratch directory.

Runs of two more classes are reported, not failed (their messages and
results are being mended case by case): an exit 0 whose energy is exactly
zero, and a stop whose only text is a record name or a bare word. Every
run's seconds are printed, and at the end the ten seeds whose runs took
longest. The last line is "fuzz: N passed, N failed".

Every input is reproducible from (seed, number); failing and reported inputs
are kept in the directory named by --keep together with their output.

    fuzz.py --kelvane build-san/kelvane --count 2000
"""
import argparse
import collections
import concurrent.futures
import glob
import os
import random
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

HOSTILE_NUMBERS = [
    "1e309", "-1e309", "1/0", "0/0", "-1/0", "nan", "inf", "-2147483648", "2147483647",
    "4294967296", "99999999999", "1e300", "-1e300", "123456789012345678901234567890",
    "1e-308", "-1", "0", "-0", "0.0", "-1.0", "1e-30", "3000", "100000", "-99999",
]
# The largest file a run may write: one scratch file of "$system disk=1"
# (1 GiB) and some room.
FILE_LIMIT = (1 << 30) + (1 << 28)
# Signals a run may get from outside (a user, a launcher, the batch limits).
SENT_SIGNALS = [signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGXCPU, signal.SIGXFSZ]

SANITIZER = re.compile(r"ERROR: AddressSanitizer|runtime error:|UndefinedBehaviorSanitizer|"
                       r"ERROR: LeakSanitizer")
SIGNAL_LINE = re.compile(r"^  process \d+ got signal (\d+)$")
NODE_LINE = re.compile(r"(?m)^ node +0: ")
NON_FINITE = re.compile(r"(?<![A-Za-z_])[-+]?(nan|inf)(?![A-Za-z_])", re.IGNORECASE)
NUMBER = re.compile(r"(?<![A-Za-z_0-9.])[-+]?\d+(\.\d*)?([eE][-+]?\d+)?(?![A-Za-z_0-9])")
KEY_NUMBER = re.compile(r"(?<==)[-+]?\d+(\.\d*)?([eE][-+]?\d+)?(?![A-Za-z_0-9])")
WORD = re.compile(r"[A-Za-z][A-Za-z0-9_\-.]*")
GROUP = re.compile(rb"(?is)\$(?!end\b)[a-z0-9_]+\b.*?\$end")
CONTROL_KEY = re.compile(rb"(?i)\b(theory|task)\s*=\s*([A-Za-z0-9_+\-]+)")
BASIS_VALUE = re.compile(rb"(?i)(?<=basis=)[A-Za-z0-9_./\-]+")
# The energy of the task driver's record ("eng> E=...").
ENERGY = re.compile(r"^eng> E=\s*(\S+)")
# Lines the program prints while it goes about a normal run: when one of them
# is the last line before a fatal stop, the stop said nothing.
PROGRESS = re.compile(r"^( time: | Basis set input: | molecule input: | Hartree-Fock Equations| it\. | +\d+ +-?\d"
                      r"| node +\d+:| Memory| Disk:| \+-+| \| | ={20})")
# A stop's text without what is quoted in it: two words or fewer say only
# which record or word was wrong, not what to change.
QUOTED = re.compile(r"'[^']*'|\"[^\"]*\"")
TEXT_WORD = re.compile(r"[A-Za-z][A-Za-z_]*")


# A case whose "expect" holds this line is left out: its input is only cheap
# because of settings a truncation can drop (a coarse grid under an analytic
# Hessian that is quadratic in the grid points, say), so a mutated copy is a
# valid but long job rather than bad input.
SKIP_MARK = "# fuzz: skip"


def control_pair(data):
    """The theory and task an input names ("-" for one it leaves out)."""
    found = {}
    for m in CONTROL_KEY.finditer(data):
        found.setdefault(m.group(1).decode().lower(), m.group(2).decode().upper())
    return found.get("theory", "-"), found.get("task", "-")


def seeds():
    """The seed inputs as {(theory, task): [(name, path), ...]}."""
    found = collections.defaultdict(list)
    for path in sorted(glob.glob(os.path.join(TOP, "tests", "cases", "*", "input"))):
        expect = os.path.join(os.path.dirname(path), "expect")
        if os.path.exists(expect) and any(line.startswith(SKIP_MARK) for line in open(expect, encoding="utf-8")):
            continue
        with open(path, "rb") as f:
            found[control_pair(f.read())].append((os.path.basename(os.path.dirname(path)), path))
    for path in sorted(glob.glob(os.path.join(TOP, "examples", "*.inp"))):
        with open(path, "rb") as f:
            found[control_pair(f.read())].append((os.path.basename(path), path))
    return dict(found)


def case_times(path):
    """The seconds of each whole-program case, by case folder name, from a
    ctest cost file (Testing/Temporary/CTestCostData.txt: "name runs
    seconds" lines up to "---", the cases that are tests of their own) or
    from a folder of the case-time files that the batched case runs write
    (tests/case_times/*.txt in the build folder: "name seconds" lines)."""
    times = {}
    if os.path.isdir(path):
        for name in sorted(glob.glob(os.path.join(path, "*.txt"))):
            with open(name, encoding="utf-8") as f:
                for line in f:
                    fields = line.split()
                    if len(fields) == 2:
                        try:
                            times[fields[0]] = float(fields[1])
                        except ValueError:
                            continue
        return times
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("---"):
                break
            fields = line.split()
            if len(fields) == 3 and fields[0].startswith("case."):
                try:
                    times[fields[0][len("case."):]] = float(fields[2])
                except ValueError:
                    continue
    return times


def drop_slow(found, times, limit):
    """The seeds without the cases whose optimised run took over `limit`
    seconds (their mutated copies are mostly valid but long jobs under the
    sanitizers); a pair whose every case is slower keeps its quickest one,
    so that every pair is still drawn. (kept, left-out names, pairs kept with
    a slow seed.)"""
    kept, dropped, slow_pairs = {}, [], []
    for pair, seeds_of_pair in found.items():
        fast = [(name, path) for name, path in seeds_of_pair
                if os.path.basename(path) != "input" or times.get(name, 0.0) <= limit]
        if not fast:
            fast = [min(seeds_of_pair, key=lambda seed: times.get(seed[0], 0.0))]
            slow_pairs.append(pair)
        dropped += [name for name, path in seeds_of_pair if (name, path) not in fast]
        kept[pair] = fast
    return kept, sorted(dropped), sorted(slow_pairs)


# Another theory is tried only under a single-point task in a minimal basis,
# and another task only with a cheap theory in a minimal basis: a mutated
# input is meant to be bad input, not a valid but long job (a dynamics run of
# a coupled-cluster gradient, or triples CI in cc-pVDZ, say) that would count
# as a hang.
SINGLE_POINT = {"-", "ENERGY", "GRADIENT"}
CHEAP_THEORIES = {"-", "NONE", "HF", "6-12", "MM", "MM0", "MM0_N2", "MMA", "MM_1", "NDDO", "NDDO1",
                  "NDDO_N1", "QM", "QM_N2", "QM_N3", "SCRIPT"}
SMALL_BASIS = re.compile(rb"(?i)\bbasis=(sto-3g\.bas|\S*\blib\.bas)")


def replace_value(data, key, words, rng):
    """The value of `key` in "$control" replaced by one of `words`."""
    spans = [m.span(2) for m in CONTROL_KEY.finditer(data) if m.group(1).decode().lower() == key]
    if not spans or not words:
        return data
    a, b = spans[0]
    return data[:a] + rng.choice(words).encode() + data[b:]


def file_spans(data, files):
    """Where `data` names a file: the basis library and the case's own files."""
    spans = [m.span() for m in BASIS_VALUE.finditer(data)]
    for name in files:
        spans += [m.span() for m in re.finditer(rb"(?<![A-Za-z0-9_./\-])" + re.escape(name.encode()) +
                                                rb"(?![A-Za-z0-9_.\-])", data)]
    return spans


def mutate(text, rng, theories, tasks, files=()):
    """One to three random mutations of the bytes of an input."""
    data = text
    for _ in range(rng.randint(1, 3)):
        kind = rng.randrange(12)
        lines = data.split(b"\n")
        if kind == 0 and data:  # truncation
            data = data[:rng.randrange(len(data))]
        elif kind == 1 and len(lines) > 1:  # a deleted line
            del lines[rng.randrange(len(lines))]
            data = b"\n".join(lines)
        elif kind == 2 and lines:  # a repeated line
            i = rng.randrange(len(lines))
            lines[i:i] = [lines[i]] * rng.choice([1, 2, 50])
            data = b"\n".join(lines)
        elif kind == 3:  # random bytes
            at = rng.randrange(len(data) + 1)
            if rng.random() < 0.5:
                junk = bytes(rng.randrange(256) for _ in range(rng.randint(1, 16)))
            else:
                junk = "".join(rng.choice("0123456789$=()*/,.-+eE \n\tabcxyz")
                               for _ in range(rng.randint(1, 8))).encode()
            data = data[:at] + junk + data[at:]
        elif kind in (4, 5):  # a number replaced by a hostile one (half the time a key's value)
            text_form = data.decode("latin-1")
            spans = [m.span() for m in KEY_NUMBER.finditer(text_form)] if kind == 5 else []
            spans = spans or [m.span() for m in NUMBER.finditer(text_form)]
            if spans:
                a, b = rng.choice(spans)
                data = data[:a] + rng.choice(HOSTILE_NUMBERS).encode() + data[b:]
        elif kind == 6:  # an over-long name
            spans = [m.span() for m in WORD.finditer(data.decode("latin-1"))]
            if spans:
                a, b = rng.choice(spans)
                data = data[:a] + (b"q" * rng.choice([64, 65, 129, 300, 5000])) + data[b:]
        elif kind == 7:  # a missing "$end"
            ends = [m.start() for m in re.finditer(rb"(?i)\$end", data)]
            if ends:
                at = rng.choice(ends)
                data = data[:at] + data[at + 4:]
        elif kind == 8:  # a whole group removed
            spans = [m.span() for m in GROUP.finditer(data)]
            if spans:
                a, b = rng.choice(spans)
                data = data[:a] + data[b:]
        elif kind == 9 and control_pair(data)[1] in SINGLE_POINT and \
                (SMALL_BASIS.search(data) or b"basis=" not in data.lower()):  # another theory
            data = replace_value(data, "theory", theories, rng)
        elif kind == 10 and control_pair(data)[0] in CHEAP_THEORIES and \
                (SMALL_BASIS.search(data) or b"basis=" not in data.lower()):  # another task
            data = replace_value(data, "task", tasks, rng)
        elif kind == 11:  # a named file replaced by an endless stream
            spans = file_spans(data, files)
            if spans:
                a, b = rng.choice(spans)
                data = data[:a] + b"/dev/zero" + data[b:]
    return data


def last_message_line(out):
    lines = [l for l in out.splitlines() if l.strip()]
    while lines and SIGNAL_LINE.match(lines[-1]):
        lines.pop()
    return lines[-1] if lines else ""


def is_terse(text):
    """Whether a stop's text names only a record or a bare word."""
    return len(TEXT_WORD.findall(QUOTED.sub(" ", text))) <= 2


def judge(status, out, err, left, timed_out, sent=0):
    """(reason, failed) for a run: reason None when the run is in order,
    failed False for the classes that are reported only."""
    if timed_out:
        return "hang", True
    if SANITIZER.search(err):
        return "sanitizer report", True
    for line in out.splitlines() + err.splitlines():
        m = SIGNAL_LINE.match(line)
        if m and m.group(1) != "6" and int(m.group(1)) != sent:
            return "signal %s" % m.group(1), True
    if status < 0:
        if -status == sent:
            # The handlers are in place before the node line is printed: a
            # signal that comes earlier ends the process as it would any other.
            if not NODE_LINE.search(out):
                return None, False
            return "signal %d sent and not handled" % sent, True
        return "signal %d" % -status, True
    if left:
        return "scratch files left: %s" % " ".join(sorted(left)[:5]), True
    if status == 0:
        for line in out.splitlines():
            # The message-passing test prints an infinite rate for transfers
            # shorter than the clock's whole second: a timing, not a result.
            if NON_FINITE.search(line) and not line.rstrip().endswith("MB/s"):
                return "exit 0 with a non-finite number: %s" % line.strip()[:120], True
        if "Hartree-Fock Equations:" in out and " converged!" not in out:
            return "exit 0 with an unconverged SCF", True
        for line in out.splitlines():
            m = ENERGY.match(line)
            try:
                zero = m is not None and float(m.group(1)) == 0.0
            except ValueError:
                zero = False
            if zero:
                return "exit 0 with a zero energy: %s" % line.strip()[:120], False
        return None, False
    if status == 1:
        if sent:
            return None, False
        text = last_message_line(out)
        err_text = [l for l in err.splitlines() if l.strip() and not SIGNAL_LINE.match(l)]
        if (not text or PROGRESS.match(text)) and not err_text:
            return "exit 1 without a message (last line %r)" % text[:80], True
        if not text or PROGRESS.match(text):
            text = err_text[-1]
        if is_terse(text):
            return "terse stop: %s" % text.strip()[:120], False
        return None, False
    return "exit status %d" % status, True


def bound_file_size():
    """No file of a run grows past FILE_LIMIT: a mutated input must not fill
    the disk of a shared machine (the program ends such a run with signal 25,
    a failure of the check)."""
    resource.setrlimit(resource.RLIMIT_FSIZE, (FILE_LIMIT, FILE_LIMIT))


def run_program(args, work, env, sent, delay):
    """Runs the program; (status, stdout, stderr, timed out, signalled). With
    `sent`, that signal goes to it after `delay` seconds unless it has ended
    by then."""
    limit = args.timeout
    if args.deadline:
        limit = max(1.0, min(limit, args.deadline - time.time()))
    end = time.time() + limit
    signalled = False
    proc = subprocess.Popen([args.kelvane, "input"], cwd=work, env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, preexec_fn=bound_file_size)
    try:
        if sent and delay < limit:
            try:
                out, err = proc.communicate(timeout=delay)
                return proc.returncode, out, err, False, False
            except subprocess.TimeoutExpired:
                proc.send_signal(sent)
                signalled = True
        out, err = proc.communicate(timeout=max(0.0, end - time.time()))
        return proc.returncode, out, err, False, signalled
    except subprocess.TimeoutExpired:
        proc.kill()
        out, err = proc.communicate()
        return None, out, err, True, signalled


def run_one(args, number, seed_list):
    rng = random.Random("%d:%d" % (args.seed, number))
    pair = args.pairs[rng.randrange(len(args.pairs))]
    name, path = rng.choice(seed_list[pair])
    folder = os.path.dirname(path)
    extras = []
    if os.path.basename(path) == "input":
        extras = sorted(f for f in os.listdir(folder)
                        if f not in ("input", "expect") and os.path.isfile(os.path.join(folder, f)))
    with open(path, "rb") as f:
        data = mutate(f.read(), rng, args.theories, args.tasks, extras)
    if rng.random() < 0.25 and not re.search(rb"(?i)\$system\b", data):
        data = b"$system disk=1 $end\n" + data
    sent, delay = 0, 0.0
    if rng.random() < 0.1:
        sent, delay = rng.choice(SENT_SIGNALS), rng.uniform(0.01, 0.4)
    work = tempfile.mkdtemp(prefix="kelvane-fuzz-")
    try:
        for extra in extras:
            shutil.copy(os.path.join(folder, extra), os.path.join(work, extra))
        with open(os.path.join(work, "input"), "wb") as f:
            f.write(data)
        scratch = os.path.join(work, "scratch")
        os.mkdir(scratch)
        env = dict(os.environ)
        env.update({
            "TMPDIR": scratch, "basis": args.basis, "energy": args.energy,
            # A refused allocation returns null as it does without the
            # sanitizer, so that a pool larger than the machine takes the
            # program's own message instead of the sanitizer's abort.
            "ASAN_OPTIONS": "detect_leaks=0:exitcode=86:allocator_may_return_null=1",
            "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
        })
        env.pop("input", None)
        env.pop("output", None)
        start = time.time()
        status, out, err, timed_out, signalled = run_program(args, work, env, sent, delay)
        seconds = time.time() - start
        out = out.decode("latin-1")
        err = err.decode("latin-1")
        left = os.listdir(scratch)
        # A run that the budget's end cut short is no hang: it is left out.
        if timed_out and seconds < args.timeout - 1:
            return number, name, "cut short", False, seconds, False
        reason, failed = judge(status, out, err, left, timed_out, sent)
        if reason and sent:
            reason += " (signal %d sent after %.1f s)" % (sent, delay)
        if reason and args.keep:
            keep = os.path.join(args.keep, "%05d" % number)
            os.makedirs(keep, exist_ok=True)
            with open(os.path.join(keep, "input"), "wb") as f:
                f.write(data)
            with open(os.path.join(keep, "stdout"), "w") as f:
                f.write(out)
            with open(os.path.join(keep, "stderr"), "w") as f:
                f.write(err)
            with open(os.path.join(keep, "reason"), "w") as f:
                f.write("%s\nseed %s: %s\nstatus %s\n" % (reason, name, path, status))
        return number, name, reason, failed, seconds, signalled
    finally:
        shutil.rmtree(work, ignore_errors=True)


def kind_of(reason):
    return reason.split(":")[0].split(" (")[0]


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--kelvane", required=True)
    p.add_argument("--energy", default="")
    p.add_argument("--basis", default=os.path.join(TOP, "basis"))
    p.add_argument("--count", type=int, default=100)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--jobs", type=int, default=2)
    p.add_argument("--timeout", type=float, default=60.0, help="seconds one run may take")
    p.add_argument("--budget", type=float, default=0.0,
                   help="seconds for the whole fuzz run (0: no limit); runs still going at its "
                        "end are stopped and left out")
    p.add_argument("--keep", default="", help="directory for the failing and reported inputs")
    p.add_argument("--case-times", action="append", default=[],
                   help="ctest cost file of the optimised build (build/Testing/Temporary/"
                        "CTestCostData.txt) or its folder of case times (build/tests/case_times), "
                        "either of them or both: cases slower than --slow are no seeds")
    p.add_argument("--slow", type=float, default=1.0,
                   help="seconds of an optimised case run above which the case is no seed")
    args = p.parse_args()
    args.kelvane = os.path.abspath(args.kelvane)
    seed_list = seeds()
    if not seed_list:
        sys.exit("fuzz: no inputs found")
    # Another theory or task is drawn from every seed's, also from those of
    # the seeds left out below.
    args.theories = sorted({t for t, _ in seed_list if t != "-"})
    args.tasks = sorted({k for _, k in seed_list if k != "-"})
    if args.case_times:
        times = {}
        for path in args.case_times:
            if not os.path.exists(path):
                sys.exit("fuzz: the case times %s do not exist (run the optimised ctest first)" % path)
            times.update(case_times(path))
        seed_list, dropped, slow_pairs = drop_slow(seed_list, times, args.slow)
        print("fuzz: %d seeds left out (optimised runs over %g s); %d theory/task pairs keep only "
              "their quickest seed, a slower one%s" %
              (len(dropped), args.slow, len(slow_pairs),
               ": " + ", ".join("%s/%s" % pair for pair in slow_pairs) if slow_pairs else ""), flush=True)
    args.pairs = sorted(seed_list)
    start = time.time()
    args.deadline = start + args.budget if args.budget > 0 else 0.0
    failures, reported, cut, ran, signalled_runs, slowest = [], [], 0, 0, 0, (0.0, "")
    times = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        pending = set()
        number = 0
        while number < args.count or pending:
            while number < args.count and len(pending) < args.jobs and \
                    (args.budget <= 0 or time.time() - start < args.budget):
                pending.add(pool.submit(run_one, args, number, seed_list))
                number += 1
            if not pending:
                break
            done, pending = concurrent.futures.wait(pending,
                                                    return_when=concurrent.futures.FIRST_COMPLETED)
            for future in done:
                n, name, reason, failed, seconds, signalled = future.result()
                if reason == "cut short":
                    cut += 1
                    continue
                ran += 1
                signalled_runs += signalled
                slowest = max(slowest, (seconds, "%d (%s)" % (n, name)))
                times.append((seconds, n, name))
                print("fuzz: input %d (from %s): %.1f s" % (n, name, seconds), flush=True)
                if failed:
                    failures.append((n, name, reason))
                    print("fuzz: input %d (from %s): %s" % (n, name, reason), flush=True)
                elif reason:
                    reported.append((n, name, reason))
                    print("fuzz: input %d (from %s): reported: %s" % (n, name, reason), flush=True)
            if args.budget > 0 and time.time() - start >= args.budget and number < args.count:
                args.count = number  # out of time: finish what runs
    counts = collections.Counter(kind_of(r) for _, _, r in failures + reported)
    # The seeds whose mutated runs took longest (a seed that is a long job
    # even before mutation belongs out of the draw: "# fuzz: skip").
    by_seed = collections.defaultdict(float)
    for seconds, _, name in times:
        by_seed[name] += seconds
    print("fuzz: slowest seeds (seconds of all their runs): %s" %
          ", ".join("%s %.0f" % (name, seconds) for name, seconds in
                    sorted(by_seed.items(), key=lambda kv: -kv[1])[:10]))
    print("fuzz: %d inputs (seed %d, %d theory/task pairs) in %.0f s, slowest %.1f s (input %s), "
          "%d signalled while running, %d failures, %d reported%s%s" %
          (ran, args.seed, len(args.pairs), time.time() - start, slowest[0], slowest[1],
           signalled_runs, len(failures), len(reported), ", %d cut short by the budget" % cut if cut else "",
           "".join("; %s: %d" % kv for kv in sorted(counts.items()))))
    print("fuzz: %d passed, %d failed" % (ran - len(failures), len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
