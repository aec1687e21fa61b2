#!/usr/bin/env python3
"""Runs the integral-direct MP2 case on 1, 2 and 3 processes.

Every run must end normally; with more than one process the per-node count
lines of the (ij) stage must add up to the total line, and the second-order
energy must equal the one-process value within 1e-9.

usage: check_direct_mp2.py --mpiexec M [--np-flag=-n] [--flags=...] --program P CASES_DIR
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_mbf_fits import run  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "runs"))
from check_mpi_runs import every_count  # noqa: E402

CASE = "corr_mp2_direct_water_fc"
NODE = re.compile(r"^ +(\d+) blocks, +(\d+) integrals on node +(\d+)$", re.M)
TOTAL = re.compile(r"^ +(\d+) blocks, +(\d+) integrals total$", re.M)
E2 = re.compile(r"^ E2 = +(-?[0-9.]+)$", re.M)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mpiexec", required=True)
    parser.add_argument("--np-flag", default="-n")
    parser.add_argument("--flags", default="")
    parser.add_argument("--program", required=True)
    parser.add_argument("cases")
    options = parser.parse_args()
    options.flags = [f for f in re.split(r"[;\s]+", options.flags) if f]
    os.environ.setdefault("basis", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "basis"))
    failures = []
    reference = None
    runs = every_count(lambda case, np: run(options, os.path.join(options.cases, case), np), [CASE])
    for np in (1, 2, 3):
        status, text, _ = runs[(CASE, np)]
        total, e2 = TOTAL.search(text), E2.search(text)
        if status != 0 or not total or not e2:
            failures.append("%d processes: status %d, count total %s, E2 %s" % (np, status, bool(total), bool(e2)))
            continue
        nodes = NODE.findall(text)
        if np > 1:
            if sorted(int(n[2]) for n in nodes) != list(range(np)):
                failures.append("%d processes: the per-node count lines are %s" % (np, nodes))
            elif (sum(int(n[0]) for n in nodes), sum(int(n[1]) for n in nodes)) != (int(total.group(1)),
                                                                                  int(total.group(2))):
                failures.append("%d processes: the per-node counts do not add up to the total" % np)
        elif nodes:
            failures.append("one process printed per-node count lines")
        value = float(e2.group(1))
        if reference is None:
            reference = value
        elif abs(value - reference) > 1e-9:
            failures.append("%d processes: E2 %.10f differs from %.10f" % (np, value, reference))
    for line in failures:
        print(line)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
