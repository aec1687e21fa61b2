#!/usr/bin/env python3
"""The run classes of scripts/fuzz.py on made-up runs, its mutations and
its choice of seeds by the optimised cases' times.

    fuzz_judge_test.py
"""
import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import fuzz  # noqa: E402

STOP = "\n  process 0 got signal 6\n"
NODE = " node   0: 'host'\n"

# name, status, stdout, stderr, scratch left, timed out, signal sent,
# reason expected (its start, or None), whether it fails the check
CASES = [
    ("hang", None, "", "", [], True, 0, "hang", True),
    ("sanitizer", 86, "", "==1==ERROR: AddressSanitizer: heap-buffer-overflow", [], False, 0,
     "sanitizer report", True),
    ("crash", 1, NODE + "\n  process 0 got signal 11\n", "", [], False, 0, "signal 11", True),
    ("killed", -9, NODE, "", [], False, 0, "signal 9", True),
    ("scratch left", 1, " theory FOO is not available in this build" + STOP, "", ["tmp7.0000"],
     False, 0, "scratch files left: tmp7.0000", True),
    ("non-finite result", 0, " trust test =      -nan, trust radius = 0.0125\n", "", [], False, 0,
     "exit 0 with a non-finite number", True),
    ("unconverged SCF", 0, " Hartree-Fock Equations:\n it.  1\n", "", [], False, 0,
     "exit 0 with an unconverged SCF", True),
    ("zero energy", 0, "eng> E= 0.0000000000000e+00\n", "", [], False, 0,
     "exit 0 with a zero energy", False),
    ("an energy", 0, "eng> E=-7.4939739882972e+01\n", "", [], False, 0, None, False),
    ("silent stop", 1, NODE + " Memory: 256m + 512m (256m + 512m)\n" + STOP, "", [], False, 0,
     "exit 1 without a message", True),
    ("record name", 1, "0: read 'Natom'" + STOP, "", [], False, 0, "terse stop: 0: read 'Natom'", False),
    ("bare word", 1, " molecule?" + STOP, "", [], False, 0, "terse stop", False),
    ("quoted word", 1, "'o' ?" + STOP, "", [], False, 0, "terse stop", False),
    ("message", 1, " basis library '/dev/zero' is not an ordinary file" + STOP, "", [], False, 0,
     None, False),
    ("message on stderr", 1, "", " input file 'x' is not an ordinary file" + STOP, [], False, 0,
     None, False),
    ("bare word on stderr", 1, "", " input file 'x'?." + STOP, [], False, 0, "terse stop", False),
    ("signal sent and handled", 1, NODE + "\n  process 0 got signal 15\n", "", [], False, 15,
     None, False),
    ("signal sent before start-up", -24, "", "", [], False, 24, None, False),
    ("signal sent and not handled", -25, NODE, "", [], False, 25,
     "signal 25 sent and not handled", True),
    ("signal sent, scratch left", 1, NODE + "\n  process 0 got signal 1\n", "", ["tmp7.0000"],
     False, 1, "scratch files left", True),
    ("other status", 2, "", "", [], False, 0, "exit status 2", True),
]


def check_judge():
    problems = []
    for name, status, out, err, left, timed_out, sent, want, fails in CASES:
        reason, failed = fuzz.judge(status, out, err, left, timed_out, sent)
        ok = (reason is None) if want is None else (reason is not None and reason.startswith(want))
        if not ok or failed != fails:
            problems.append("%s: got (%r, %s), expected (%r, %s)" % (name, reason, failed, want, fails))
    return problems


def check_mutations():
    """The same (seed, number) gives the same input; a swapped theory or task
    is one of the known ones and lands only where the run stays cheap."""
    problems = []
    text = (b"$control task=energy theory=hf basis=sto-3g.bas $end\n"
            b"$file : data big $end\n$molecule cartesian\n 1 0 0 0\n 1 0 0 1.4\n$end\n")
    heavy = text.replace(b"theory=hf", b"theory=ccsd").replace(b"sto-3g", b"cc-pvdz")
    theories, tasks = ["CCSD", "MP2"], ["DYNAMIC", "SCAN"]
    seen = set()
    for n in range(400):
        a = fuzz.mutate(text, random.Random("5:%d" % n), theories, tasks, ["data"])
        b = fuzz.mutate(text, random.Random("5:%d" % n), theories, tasks, ["data"])
        if a != b:
            problems.append("mutation %d is not reproducible" % n)
        seen.add(fuzz.control_pair(a))
        if b"/dev/zero" in a:
            seen.add("stream")
        if fuzz.control_pair(fuzz.mutate(heavy, random.Random("5:%d" % n), theories, tasks))[1] in tasks:
            problems.append("mutation %d gives a coupled-cluster input another task" % n)
    for want in [("CCSD", "ENERGY"), ("MP2", "ENERGY"), ("HF", "DYNAMIC"), ("HF", "SCAN"), "stream"]:
        if want not in seen:
            problems.append("no mutation gives %r" % (want,))
    return problems


def check_seed_times():
    """A ctest cost file read up to its "---" line: cases over the limit are
    no seeds, examples always are, a pair with only slow cases keeps its
    quickest."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        cost = os.path.join(work, "CTestCostData.txt")
        with open(cost, "w") as f:
            f.write("Unit.Test 1 9.5\ncase.fast 1 0.4\ncase.slow 3 2.5\ncase.edge 1 1\n"
                    "case.odd 1 x\n---\ncase.fast 1 99\n")
        times = fuzz.case_times(cost)
        folder = os.path.join(work, "case_times")
        os.mkdir(folder)
        for name, text in (("a.txt", "fast 0.4\nslow 2.5\n"), ("b.txt", "edge 1\nodd x\nbad line here\n"),
                           ("notes.log", "other 9\n")):
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        batched = fuzz.case_times(folder)
    if times != {"fast": 0.4, "slow": 2.5, "edge": 1.0}:
        problems.append("case times read as %r" % times)
    if batched != {"fast": 0.4, "slow": 2.5, "edge": 1.0}:
        problems.append("batched case times read as %r" % batched)
    found = {("HF", "ENERGY"): [("fast", "/c/fast/input"), ("slow", "/c/slow/input")],
             ("SN_HF", "ENERGY"): [("slow2", "/c/slow2/input"), ("edge", "/c/edge/input")],
             ("CCSD", "ENERGY"): [("slow", "/c/slow/input")],
             ("SN_HF", "GRADIENT"): [("slow2", "/c/slow2/input"), ("slow", "/c/slow/input")],
             ("MP2", "GRADIENT"): [("job.inp", "/e/job.inp")]}
    times["slow2"] = 7.0
    kept, dropped, slow_pairs = fuzz.drop_slow(found, times, 1.0)
    want = {("HF", "ENERGY"): [("fast", "/c/fast/input")], ("SN_HF", "ENERGY"): [("edge", "/c/edge/input")],
            ("CCSD", "ENERGY"): [("slow", "/c/slow/input")], ("SN_HF", "GRADIENT"): [("slow", "/c/slow/input")],
            ("MP2", "GRADIENT"): [("job.inp", "/e/job.inp")]}
    if (kept, dropped, slow_pairs) != (want, ["slow", "slow2", "slow2"], [("CCSD", "ENERGY"), ("SN_HF", "GRADIENT")]):
        problems.append("seeds kept %r, left out %r, pairs with a slow seed %r" % (kept, dropped, slow_pairs))
    return problems


def main():
    problems = check_judge() + check_mutations() + check_seed_times()
    for p in problems:
        sys.stderr.write("FAILED: %s\n" % p)
    print("%d judged runs, %d problems" % (len(CASES), len(problems)))
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
