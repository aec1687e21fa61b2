#!/usr/bin/env python3
"""Runs the HF2 and local-potential cases on 1, 2 and 3 processes.

Every run must end normally. From the master's output every number of the
lines that report the method is taken: the HF2 energy terms (" E0 =" ..
" E  =", the iteration and relaxation lines), the local-potential passes
(each " w=" line and the last " It=" line of its pass) and the stored
"Energy" and "Gradient" of the "eng>" lines. The runs on two and three
processes must give the numbers of the one-process run within 1e-10, or
within one unit of the last printed decimal for numbers printed with fewer
than ten decimals. Within a pass the line search compares energy changes
of the size of the rounding once the gradient is small, so the number of
Newton steps may differ by one between process counts; the converged pass
may not.

Other case names may follow CASES_DIR (the older doubles programs are
checked this way: their second-order block, every iteration block, " T0",
" Total Energy" and stored results).

usage: check_hf2_local_potential.py --mpiexec M [--np-flag=-n] [--flags=...] --program P CASES_DIR [NAME...]
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_mbf_fits import run  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "runs"))
from check_mpi_runs import every_count  # noqa: E402

CASES = ("hf2_oh_restricted_gradient", "vc_water_mp2_target", "vxc_water_mp2_six_passes")
LINE = re.compile(r"^(?: E0 =| Eq =| Eh =| EJ =| EK =| E2o =| E2s =| E2 =| E  =|[ *]it=| w=| It=| c=| Total Energy =|eng> [EG]=|eng> {2,}-?\d"
                  r"| E2(?:aa|bb|ab| {2}) =| E(?:aa|bb|ab) =| E {3}=| T0 {2}=).*$",
                  re.M)
NUMBER = re.compile(r"[-+]?\d+\.(\d+)(?:[eE]([-+]?\d+))?")


def report_lines(text):
    lines, last_step = [], None
    for line in LINE.findall(text):
        if line.startswith(" c="):
            continue
        if line.startswith(" It="):
            last_step = line
            continue
        if last_step is not None:
            lines.append(last_step)
            last_step = None
        lines.append(line)
    if last_step is not None:
        lines.append(last_step)
    return lines


def numbers(text):
    values = []
    for line in report_lines(text):
        if line.startswith(" It="):
            line = line[line.find(" F="):]
        for m in NUMBER.finditer(line):
            decimals = len(m.group(1)) - (int(m.group(2)) if m.group(2) else 0)
            values.append((float(m.group(0)), max(1e-10, 1.01 * 10.0 ** -decimals)))
    return values


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mpiexec", required=True)
    parser.add_argument("--np-flag", default="-n")
    parser.add_argument("--flags", default="")
    parser.add_argument("--program", required=True)
    parser.add_argument("cases")
    parser.add_argument("names", nargs="*")
    options = parser.parse_args()
    options.flags = [f for f in re.split(r"[;\s]+", options.flags) if f]
    os.environ.setdefault("basis", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "basis"))
    failures = []
    names = options.names or CASES
    runs = every_count(lambda name, np: run(options, os.path.join(options.cases, name), np), names)
    for name in names:
        reference = None
        for np in (1, 2, 3):
            status, text, _ = runs[(name, np)]
            values = numbers(text)
            if status != 0 or not values:
                failures.append("%s on %d processes: status %d, %d numbers" % (name, np, status, len(values)))
                continue
            if reference is None:
                reference = values
                continue
            if len(values) != len(reference):
                failures.append("%s on %d processes: %d numbers, one process %d" % (name, np, len(values),
                                                                                 len(reference)))
                continue
            for k, ((v, tol), (r, _)) in enumerate(zip(values, reference)):
                if abs(v - r) > tol:
                    failures.append("%s on %d processes: number %d is %.12g, one process %.12g" % (name, np, k, v, r))
                    break
    for line in failures:
        print(line)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
