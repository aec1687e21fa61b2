#!/usr/bin/env python3
"""Runs the library probe on 1, 2 and 3 processes and compares the results.

The probe's master prints every result as a block "@ name count tolerance"
followed by the values. Each run must end normally; the runs on two and
three processes must give the blocks of the one-process run, element by
element within the block's tolerance relative to the largest magnitude of
the block (tolerance 0: identical). A negative tolerance -t: within t of the
one-process block, and identical on every run of more than one process. The messages that the drivers print
(counts of the stored integrals, sparsity, the "nw=" lines of the private
cluster grids, the progress lines of the adaptive grids, the eigenvalue
line of the metric inverse) must come from the master only and be the same
on every node count.

With the family "refusals", calls that stop the run are made on three
processes instead: each run must end with status 1 and the message in the
master's output, once, and in no other node's.

--counts sets the process counts (1 first; default 1,2,3).

usage: check_library_runs.py --mpiexec M [--np-flag=-n] [--flags=...] [--counts=1,2,3] --probe P FAMILY
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "runs"))
from check_mpi_runs import MPI_ENVIRONMENT, command_on, launch, own_session, side_by_side  # noqa: E402

INPUT = "$system memory=128 $end\n"

# Lines printed by the drivers (not by the frame of the run).
DRIVER_LINES = re.compile(r"^(nw=| +\d+ blocks, | sparsity=| ns = | v=| +\d+, *\d+ -> | \d\.\d{9} +\d+$| tensor case )", re.M)
# Parts of those lines that may differ between node counts: the node lines
# of the stored counts, and the energies of the adaptive passes, summed in
# another order.
NODE_DEPENDENT = re.compile(r"integrals on node")


def run(options, np, family):
    env = dict(os.environ)
    for name, value in MPI_ENVIRONMENT.items():
        env.setdefault(name, value)
    for name in ("input", "output"):
        env.pop(name, None)
    env["KELVANE_LIBRARY_PROBE"] = family
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "input"), "w") as f:
            f.write(INPUT)
        command = command_on(options, np, options.probe, ["input", "out###"])
        proc = launch(command, work, own_session(env, work), 240)
        outputs = []
        for k in range(np):
            # One process keeps the name as given.
            path = os.path.join(work, "out%03d" % k if np > 1 else "out###")
            text = ""
            if os.path.exists(path):
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
            outputs.append(text)
        return proc.returncode, outputs, proc.stdout + proc.stderr


def results(text):
    """The result blocks of the master's output: {name: (tolerance, values)}, in order."""
    blocks, order = {}, []
    lines = text.splitlines()
    i = 0
    while i < len(lines):
        m = re.match(r"^@ (\S+) (\d+) (\S+)$", lines[i])
        i += 1
        if not m:
            continue
        name, count, tolerance = m.group(1), int(m.group(2)), float(m.group(3))
        values = []
        while len(values) < count and i < len(lines):
            values += [float(x) for x in lines[i].split()]
            i += 1
        blocks[name] = (tolerance, values)
        order.append(name)
    return blocks, order


def difference(reference, values):
    scale = max((abs(x) for x in reference), default=0.0)
    worst = max((abs(a - b) for a, b in zip(reference, values)), default=0.0)
    if worst == 0:
        return 0.0
    return worst / scale if scale > 0 else float("inf")


def driver_lines(text):
    return [line for line in text.splitlines()
            if DRIVER_LINES.match(line) and not NODE_DEPENDENT.search(line)]


# Refusals: every node makes a call that stops the run with this message.
REFUSALS = {
    "fitted_vgga": "the VGGA model potentials are not available with fitted densities",
    "fitted_spin_block": "spin block 2 is not one of",
    "dm_vgga": "The VGGA model potentials (VGGA, VGGA#1, VT2) define no",
    "dm_adaptive": "The adaptive grid construction follows local and gradient-corrected functionals only",
    "magnetic": "magnetic three-centre integrals are available for the non-relativistic Hamiltonian only",
    "incore": "the in-core program (integral direct=-1) runs on one process only, not on 3",
}


def check_refusals(options):
    """Each refusal ends the run with status 1 and its message printed once, by the master."""
    failures = []
    for case, message in REFUSALS.items():
        for np in (3,):
            status, outputs, streams = run(options, np, "refuse:" + case)
            master = outputs[0]
            if status != 1 or master.count(message) != 1 or "did not stop" in master:
                failures.append("refusal %s on %d processes: status %d, master's output:\n%s\n%s"
                                % (case, np, status, master[-2000:], streams[-2000:]))
            for k in range(1, np):
                if message in outputs[k]:
                    failures.append("refusal %s on %d processes: node %d prints the message" % (case, np, k))
    return failures


def finish(failures, success):
    if failures:
        sys.stderr.write("\n".join("FAILED: " + f for f in failures) + "\n")
        sys.exit(1)
    print(success)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mpiexec", required=True)
    parser.add_argument("--np-flag", default="-n")
    parser.add_argument("--flags", default="")
    parser.add_argument("--probe", required=True)
    parser.add_argument("--counts", default="1,2,3")
    parser.add_argument("family")
    options = parser.parse_args()
    options.flags = [f for f in re.split(r"[;\s]+", options.flags) if f]
    options.probe = os.path.abspath(options.probe)

    if options.family == "refusals":
        finish(check_refusals(options), "every refusal ends the run with the master's message")
        return

    failures = []
    reference = None
    several = {}  # the blocks of negative tolerance of the first run on several processes
    counts = [int(c) for c in options.counts.split(",")]
    # The runs go side by side; their checks follow in order.
    runs = side_by_side([(np, lambda np=np: run(options, np, options.family)) for np in counts])
    for np, (status, outputs, streams) in zip(counts, runs):
        master = outputs[0]
        if status != 0 or " library probe done\n" not in master:
            failures.append("%d processes: status %d\n%s\n%s" % (np, status, master[-3000:], streams[-3000:]))
            if np == 1:
                break
            continue
        for k in range(1, np):
            stray = [line for line in outputs[k].splitlines()
                     if DRIVER_LINES.match(line) or line.startswith("@")]
            if stray:
                failures.append("%d processes: node %d prints %s" % (np, k, stray[:5]))
        blocks, order = results(master)
        lines = [re.sub(r"e = +\S+$", "e = ...", line) for line in driver_lines(master)]
        if np == 1:
            reference = (blocks, order, lines)
            if not order:
                failures.append("one process: no results")
            print("one process: %d results, %d values, %d driver lines"
                  % (len(order), sum(len(blocks[n][1]) for n in order), len(lines)))
            continue
        ref_blocks, ref_order, ref_lines = reference
        if order != ref_order:
            failures.append("%d processes: results %s, one process %s" % (np, order, ref_order))
            continue
        if lines != ref_lines:
            failures.append("%d processes: driver lines differ\n%s\n--- one process ---\n%s"
                            % (np, "\n".join(lines), "\n".join(ref_lines)))
        worst, per_block = 0.0, []
        for name in order:
            tolerance, values = blocks[name]
            expected = ref_blocks[name][1]
            if len(values) != len(expected):
                failures.append("%d processes: %s has %d values, one process %d"
                                % (np, name, len(values), len(expected)))
                continue
            d = difference(expected, values)
            worst = max(worst, d)
            per_block.append((d, name))
            if d > abs(tolerance):
                failures.append("%d processes: %s differs by %.3g (tolerance %.3g)" % (np, name, d, abs(tolerance)))
            if tolerance < 0:
                first = several.setdefault(name, (np, values))
                if values != first[1]:
                    failures.append("%d processes: %s is not the same as on %d processes (%.3g)"
                                    % (np, name, first[0], difference(first[1], values)))
        largest = sorted(per_block, reverse=True)[:3]
        print("%d processes: largest relative difference %.3g (%s)"
              % (np, worst, ", ".join("%s %.2g" % (n, d) for d, n in largest)))
    finish(failures, "library calls give the one-process results (%s)" % options.family)


if __name__ == "__main__":
    main()
