#!/usr/bin/env python3
"""Feeds Kelvane mutated inputs and checks that bad input is always handled.

The inputs of the whole-program cases (tests/cases/*/input) and of the
examples (examples/*.inp) are mutated: truncated, lines deleted or repeated,
random bytes inserted, numbers replaced by huge, negative or non-finite ones,
words replaced by over-long ones, an "$end" removed. Each mutated input runs
in a fresh directory (with the case's other files) under a time limit. A run
fails the check when

  - a sanitizer reports anything, or the program dies of a signal other
    than the fatal stop's abort (signal 6);
  - it does not end within the time limit (a hang);
  - it ends with status 0 but prints a non-finite number, or an SCF that never
    printed " converged!";
  - it ends with status 1 without a message: the last line before the signal
    line is one of the normal progress lines;
  - it ends with another status;
  - a scratch file is left behind in the scratch directory.

Every input is reproducible from (seed, number); failing inputs are kept in
the directory named by --keep together with their output.

    fuzz.py --kelvane build-san/kelvane --count 2000
"""
import argparse
import concurrent.futures
import glob
import os
import random
import re
import shutil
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

SANITIZER = re.compile(r"ERROR: AddressSanitizer|runtime error:|UndefinedBehaviorSanitizer|"
                       r"ERROR: LeakSanitizer")
SIGNAL_LINE = re.compile(r"^  process \d+ got signal (\d+)$")
NON_FINITE = re.compile(r"(?<![A-Za-z_])[-+]?(nan|inf)(?![A-Za-z_])", re.IGNORECASE)
NUMBER = re.compile(r"(?<![A-Za-z_0-9.])[-+]?\d+(\.\d*)?([eE][-+]?\d+)?(?![A-Za-z_0-9])")
WORD = re.compile(r"[A-Za-z][A-Za-z0-9_\-.]*")
# Lines the program prints while it goes about a normal run: when one of them
# is the last line before a fatal stop, the stop said nothing.
PROGRESS = re.compile(r"^( time: | Basis set input: | molecule input: | Hartree-Fock Equations| it\. | +\d+ +-?\d"
                      r"| node +\d+:| Memory| Disk:| \+-+| \| | ={20})")


# A case whose "expect" holds this line is left out: its input is only cheap
# because of settings a truncation can drop (a coarse grid under an analytic
# Hessian that is quadratic in the grid points, say), so a mutated copy is a
# valid but long job rather than bad input.
SKIP_MARK = "# fuzz: skip"


def seeds():
    found = []
    for path in sorted(glob.glob(os.path.join(TOP, "tests", "cases", "*", "input"))):
        expect = os.path.join(os.path.dirname(path), "expect")
        if os.path.exists(expect) and any(line.startswith(SKIP_MARK) for line in open(expect, encoding="utf-8")):
            continue
        found.append((os.path.basename(os.path.dirname(path)), path))
    for path in sorted(glob.glob(os.path.join(TOP, "examples", "*.inp"))):
        found.append((os.path.basename(path), path))
    return found


def mutate(text, rng):
    """One to three random mutations of the bytes of an input."""
    data = text
    for _ in range(rng.randint(1, 3)):
        kind = rng.randrange(8)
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
        elif kind in (4, 5):  # a number replaced by a hostile one
            spans = [m.span() for m in NUMBER.finditer(data.decode("latin-1"))]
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
    return data


def last_message_line(out):
    lines = [l for l in out.splitlines() if l.strip()]
    while lines and SIGNAL_LINE.match(lines[-1]):
        lines.pop()
    return lines[-1] if lines else ""


def judge(status, out, err, left, timed_out):
    """The reason a run fails the check, or None."""
    if timed_out:
        return "hang"
    if SANITIZER.search(err):
        return "sanitizer report"
    for line in out.splitlines() + err.splitlines():
        m = SIGNAL_LINE.match(line)
        if m and m.group(1) != "6":
            return "signal %s" % m.group(1)
    if status < 0:
        return "signal %d" % -status
    if left:
        return "scratch files left: %s" % " ".join(sorted(left)[:5])
    if status == 0:
        for line in out.splitlines():
            # The message-passing test prints an infinite rate for transfers
            # shorter than the clock's whole second: a timing, not a result.
            if NON_FINITE.search(line) and not line.rstrip().endswith("MB/s"):
                return "exit 0 with a non-finite number: %s" % line.strip()[:120]
        if "Hartree-Fock Equations:" in out and " converged!" not in out:
            return "exit 0 with an unconverged SCF"
        return None
    if status == 1:
        text = last_message_line(out)
        err_text = [l for l in err.splitlines() if l.strip() and not SIGNAL_LINE.match(l)]
        if (not text or PROGRESS.match(text)) and not err_text:
            return "exit 1 without a message (last line %r)" % text[:80]
        return None
    return "exit status %d" % status


def run_one(args, number, seed_list):
    rng = random.Random("%d:%d" % (args.seed, number))
    name, path = seed_list[rng.randrange(len(seed_list))]
    with open(path, "rb") as f:
        data = mutate(f.read(), rng)
    work = tempfile.mkdtemp(prefix="kelvane-fuzz-")
    try:
        folder = os.path.dirname(path)
        if os.path.basename(path) == "input":
            for extra in os.listdir(folder):
                if extra not in ("input", "expect"):
                    src = os.path.join(folder, extra)
                    if os.path.isfile(src):
                        shutil.copy(src, os.path.join(work, extra))
        with open(os.path.join(work, "input"), "wb") as f:
            f.write(data)
        scratch = os.path.join(work, "scratch")
        os.mkdir(scratch)
        env = dict(os.environ)
        env.update({
            "TMPDIR": scratch, "basis": args.basis, "energy": args.energy,
            "ASAN_OPTIONS": "detect_leaks=0:exitcode=86",
            "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
        })
        env.pop("input", None)
        env.pop("output", None)
        timed_out = False
        start = time.time()
        try:
            proc = subprocess.run([args.kelvane, "input"], cwd=work, env=env, capture_output=True,
                                  timeout=args.timeout)
            status, out, err = proc.returncode, proc.stdout, proc.stderr
        except subprocess.TimeoutExpired as e:
            timed_out, status = True, None
            out, err = e.stdout or b"", e.stderr or b""
        seconds = time.time() - start
        out = out.decode("latin-1")
        err = err.decode("latin-1")
        left = os.listdir(scratch)
        reason = judge(status, out, err, left, timed_out)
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
        return number, name, reason, seconds
    finally:
        shutil.rmtree(work, ignore_errors=True)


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
                   help="start no new run after this many seconds (0: no limit)")
    p.add_argument("--keep", default="", help="directory for the failing inputs")
    args = p.parse_args()
    args.kelvane = os.path.abspath(args.kelvane)
    seed_list = seeds()
    if not seed_list:
        sys.exit("fuzz: no inputs found")
    start = time.time()
    failures, ran, slowest = [], 0, (0.0, "")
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
                n, name, reason, seconds = future.result()
                ran += 1
                slowest = max(slowest, (seconds, "%d (%s)" % (n, name)))
                if reason:
                    failures.append((n, name, reason))
                    print("fuzz: input %d (from %s): %s" % (n, name, reason), flush=True)
            if args.budget > 0 and time.time() - start >= args.budget and number < args.count:
                args.count = number  # out of time: finish what runs
    kinds = {}
    for _, _, reason in failures:
        kind = reason.split(":")[0].split(" (")[0]
        kinds[kind] = kinds.get(kind, 0) + 1
    print("fuzz: %d inputs (seed %d) in %.0f s, slowest %.1f s (input %s), %d failures%s" %
          (ran, args.seed, time.time() - start, slowest[0], slowest[1], len(failures),
           "".join("; %s: %d" % kv for kv in sorted(kinds.items()))))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
