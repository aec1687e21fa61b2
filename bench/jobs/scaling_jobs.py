#!/usr/bin/env python3
"""Whole jobs of the MPI build on 1, 2 and 4 processes.

    scaling_jobs.py KELVANE_MPI [options] [JOB ...]      (list: -l)

    --np 1,2,4        the process counts (the first is the reference of the
                      speed-up; default 1,2,4)
    --cpus LIST       cores to run on, e.g. 4-10 or 2,3,5,7: rank r of a run
                      is bound to the run's r-th core (by the rank wrapper,
                      mpirun itself binds nothing); without it the processes
                      are not bound
    --side-by-side    start the runs of all counts at once, each on its own
                      part of --cpus (which must hold the sum of the counts);
                      for long jobs on a shared machine
    --keep DIR        keep each run's output files in DIR/JOB-npN/
    --sections N      after each job, its N costliest timer sections: the
                      CPU seconds of the busiest process and of all
                      processes together for each count (a section whose
                      busiest process does not shrink is where the
                      efficiency goes)

Each job runs from its Kelvane input (the jobs of compare_jobs.py, imported
from it, plus a few quicker ones) with the shipped basis file copied next to
it, in a temporary folder, under `mpirun -np N` (Open MPI's launcher; the
one-process run goes through mpirun as well), with OMP_NUM_THREADS=1 and
the other thread counts at 1. For each count the script prints the wall
time, the speed-up and parallel efficiency against the first count, the
CPU seconds of the busiest process (as the program reports them; with
Open MPI's busy polling they include waits for messages), the peak
resident memory of each process (largest and smallest over the ranks;
every rank runs under a small wrapper that reports its own peak), the load
average at the start and end of the run and the final energy; it exits
with status 1 when a run fails or the energies of the counts differ by more
than 1e-10 Eh (or their gradients, when printed, by more than 1e-9
Eh/bohr in a component). Not run in CI (benzene CCSD(T) takes 9-12
minutes on one process). docs/benchmarks.md says how its figures were
taken.
"""
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compare_jobs  # noqa: E402  (the job inputs, the shared run helper)

TOP = compare_jobs.TOP
AGREEMENT = 1e-10  # Eh, the energies
GRADIENT_AGREEMENT = 1e-9  # Eh/bohr, each gradient component
PEAK_FILE = "peak.rank%s"


def trimer_input():
    """The water trimer of the CCSD bench with the triples added."""
    path = os.path.join(TOP, "correlation", "amplitudes", "bench", "water_trimer_ccsd.inp")
    with open(path, encoding="ascii") as f:
        text = f.read()
    return text.replace("theory=ccsd ", "theory=ccsd4t ")


def file_input(*parts):
    with open(os.path.join(TOP, *parts), encoding="ascii") as f:
        return f.read()


# name: Kelvane input (compare_jobs' own first, then the quick ones).
JOBS = dict((name, texts[0]) for name, texts in compare_jobs.JOBS.items())
JOBS["water-trimer-ccsd(t)"] = trimer_input()
JOBS["benzene-rhf-gradient"] = file_input("integrals", "bench", "benzene_gradient.inp")

# Open MPI as root and the shared-memory transport of one host.
MPI_ENVIRONMENT = {
    "OMPI_ALLOW_RUN_AS_ROOT": "1",
    "OMPI_ALLOW_RUN_AS_ROOT_CONFIRM": "1",
    "OMPI_MCA_btl_base_warn_component_unused": "0",
}


def wrapped(argv):
    """Rank wrapper (CORES PROGRAM INPUT, CORES "-" or a comma list): bind
    to the rank's core, run the program, then write its peak resident KB to
    PEAK_FILE of the rank; exit with the program's status."""
    rank = os.environ.get("OMPI_COMM_WORLD_RANK", os.environ.get("PMI_RANK", "0"))
    if argv[0] != "-":
        os.sched_setaffinity(0, {int(argv[0].split(",")[int(rank)])})
    child = subprocess.run(argv[1:])
    with open(PEAK_FILE % rank, "w", encoding="ascii") as f:
        f.write("%d\n" % resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
    return child.returncode


def parse_cpus(text):
    cpus = []
    for part in text.split(","):
        low, _, high = part.partition("-")
        if not low.isdigit() or (high and not high.isdigit()):
            sys.exit("scaling_jobs.py: --cpus wants core numbers such as 4-10 or 2,3,5, not %r" % text)
        cpus.extend(range(int(low), int(high or low) + 1))
    return cpus


class Run:
    """One job on np processes, started in its own temporary folder."""

    def __init__(self, program, name, np, cpus, keep):
        self.name, self.np, self.keep = name, np, keep
        self.work = tempfile.mkdtemp(prefix="scaling_")
        shutil.copy(os.path.join(TOP, "basis", "cc-pvdz.bas"), self.work)
        with open(os.path.join(self.work, "job.inp"), "w", encoding="ascii") as f:
            f.write(JOBS[name])
        command = ["mpirun", "-np", str(np), "--bind-to", "none", sys.executable, os.path.abspath(__file__),
                   "--rank", ",".join(map(str, cpus)) if cpus else "-", program, "job.inp"]
        env = dict(os.environ, OMP_NUM_THREADS="1", OPENBLAS_NUM_THREADS="1", MKL_NUM_THREADS="1")
        for key, value in MPI_ENVIRONMENT.items():
            env.setdefault(key, value)
        self.load = [os.getloadavg()[0]]
        self.start = time.perf_counter()
        self.out = open(os.path.join(self.work, "out.txt"), "w", encoding="ascii")
        try:
            self.child = subprocess.Popen(command, cwd=self.work, stdout=self.out, stderr=subprocess.STDOUT, env=env)
        except OSError:
            self.out.close()
            shutil.rmtree(self.work, ignore_errors=True)
            raise
        self.status = None

    def poll(self):
        """True once the run has ended (its end time and load taken then);
        a run over compare_jobs.TIMEOUT is ended."""
        if self.status is None:
            status = self.child.poll()
            if status is None and time.perf_counter() - self.start > compare_jobs.TIMEOUT:
                self.child.kill()
                status = self.child.wait()
            if status is not None:
                self.status = status
                self.seconds = time.perf_counter() - self.start
                self.load.append(os.getloadavg()[0])
        return self.status is not None

    def finish(self):
        """Wait; wall seconds (None for a failed run), peaks in KB per
        rank, the energy or the failure's last lines. The folder is
        removed (its files first copied to keep/JOB-npN when asked)."""
        while not self.poll():
            time.sleep(0.02)
        status = self.status
        self.out.close()
        try:
            with open(os.path.join(self.work, "out.txt"), encoding="ascii", errors="replace") as f:
                text = f.read()
            self.peaks = []
            for rank in range(self.np):
                path = os.path.join(self.work, PEAK_FILE % rank)
                if os.path.exists(path):
                    with open(path, encoding="ascii") as f:
                        self.peaks.append(int(f.read()))
            self.sections = sections(text)
            cpu = [float(v) for v in re.findall(r"^ CPU  time =\s*(\S+) sec", text, re.M)]
            self.cpu = max(cpu) if cpu else float("nan")
            self.gradient = gradient(text)
            energies = re.findall(r"eng> E=\s*(\S+)", text)
            if status != 0 or not energies:
                self.seconds = None
                self.energy = "failed (status %d): %s" % (status, " | ".join(text.strip().split("\n")[-3:]))
            else:
                self.energy = energies[-1]
            if self.keep:
                shutil.copytree(self.work, os.path.join(self.keep, "%s-np%d" % (self.name, self.np)),
                                dirs_exist_ok=True)
        finally:
            shutil.rmtree(self.work, ignore_errors=True)
        return self


TIMER = re.compile(r"^ time: (.*?)\s+:\s+(\S+)\s+(?:\[([^\]]*)\])?")


def sections(text):
    """Timer label: (CPU seconds of the busiest process, of all processes)
    from the run's last line of each label (the closing summary)."""
    found = {}
    for line in text.split("\n"):
        m = TIMER.match(line)
        if m:
            each = [float(v) for v in m.group(3).split()] if m.group(3) else [float(m.group(2))]
            found[m.group(1)] = (max(each), float(m.group(2)))
    return found


def gradient(text):
    """The components of the last printed gradient (empty for none)."""
    blocks = re.findall(r"^eng> G=(.*?)^eng>\$end", text, re.M | re.S)
    if not blocks:
        return []
    return [float(v) for v in blocks[-1].replace("eng>", " ").split()]


def report_sections(runs, count):
    tables = [r.sections for r in runs]
    labels = sorted(tables[0], key=lambda l: -tables[0][l][1])[:count]
    print("  %-32s %s" % ("section (CPU s: busiest / all)", "  ".join("%15s" % ("np %d" % r.np) for r in runs)))
    for label in labels:
        cells = ["%7.1f /%6.1f" % t[label] if label in t else "%15s" % "-" for t in tables]
        print("  %-32s %s" % (label, "  ".join(cells)))


def report(name, runs, count=0):
    """The lines of one job; False when a run failed or energies differ."""
    good = all(r.seconds is not None for r in runs)
    base = runs[0]
    for r in runs:
        if r.seconds is None:
            print("%-24s np %d  %s" % (name, r.np, r.energy))
            continue
        speed = base.seconds / r.seconds if base.seconds else float("nan")
        peaks = " / ".join("%.0f" % (p / 1024.0) for p in (max(r.peaks), min(r.peaks))) if r.peaks else "?"
        print("%-24s np %d  %9.2f s  speed-up %5.2f  efficiency %4.2f  CPU %8.1f s  peak %s MB  load %.1f-%.1f"
              "  E = %s" % (name, r.np, r.seconds, speed * base.np, speed * base.np / r.np, r.cpu, peaks,
                 min(r.load), max(r.load), r.energy))
    if good:
        energies = [float(r.energy) for r in runs]
        spread = max(energies) - min(energies)
        same = spread <= AGREEMENT
        print("%-24s energies %s (largest difference %.1e Eh)" % (name, "agree" if same else "DIFFER", spread))
        good = same
        if base.gradient:
            if any(len(r.gradient) != len(base.gradient) for r in runs):
                print("%-24s gradients DIFFER (not printed by every run)" % name)
                good = False
            else:
                largest = max(abs(a - b) for r in runs for a, b in zip(r.gradient, base.gradient))
                agree = largest <= GRADIENT_AGREEMENT
                print("%-24s gradients %s (largest difference %.1e Eh/bohr)"
                      % (name, "agree" if agree else "DIFFER", largest))
                good = good and agree
        if count:
            report_sections(runs, count)
    sys.stdout.flush()
    return good


def main(argv):
    if argv[:1] == ["--rank"]:
        return wrapped(argv[1:])
    if argv[:1] == ["-l"]:
        print("\n".join(JOBS))
        return 0
    counts, cpus, side, keep, count, rest = [1, 2, 4], [], False, None, 0, []
    i = 0
    while i < len(argv):
        a = argv[i]
        if a in ("--np", "--cpus", "--keep", "--sections") and i + 1 >= len(argv):
            sys.exit("scaling_jobs.py: %s wants a value" % a)
        if a == "--np":
            if not re.fullmatch(r"[1-9]\d*(,[1-9]\d*)*", argv[i + 1]):
                sys.exit("scaling_jobs.py: --np wants process counts such as 1,2,4, not %r" % argv[i + 1])
            counts = [int(n) for n in argv[i + 1].split(",")]
            i += 1
        elif a == "--cpus":
            cpus = parse_cpus(argv[i + 1])
            i += 1
        elif a == "--keep":
            keep = os.path.abspath(argv[i + 1])
            i += 1
        elif a == "--sections":
            if not argv[i + 1].isdigit():
                sys.exit("scaling_jobs.py: --sections wants a number of sections, not %r" % argv[i + 1])
            count = int(argv[i + 1])
            i += 1
        elif a == "--side-by-side":
            side = True
        elif a.startswith("-"):
            sys.exit("scaling_jobs.py: unknown option %s" % a)
        else:
            rest.append(a)
        i += 1
    if not rest:
        sys.exit("usage: scaling_jobs.py KELVANE_MPI [--np 1,2,4] [--cpus LIST] [--side-by-side] [--keep DIR]"
                 " [--sections N] [JOB ...]")
    if not shutil.which("mpirun"):
        sys.exit("scaling_jobs.py: no mpirun on the PATH (the runs go through Open MPI's launcher)")
    program = os.path.abspath(rest[0])
    if not os.access(program, os.X_OK):
        sys.exit("scaling_jobs.py: %s is not an executable program" % rest[0])
    names = rest[1:] or list(JOBS)
    unknown = [n for n in names if n not in JOBS]
    if unknown:
        sys.exit("scaling_jobs.py: no job %s (scaling_jobs.py -l lists them)" % ", ".join(unknown))
    need = sum(counts) if side else max(counts)
    if cpus and len(cpus) < need:
        sys.exit("scaling_jobs.py: --cpus names %d cores, the runs need %d" % (len(cpus), need))
    if side and not cpus:
        sys.exit("scaling_jobs.py: --side-by-side wants --cpus (one core per process)")
    print("program %s; processes %s; %s; %s" % (
        program, ",".join(map(str, counts)),
        "cores %s, one per process" % ",".join(map(str, cpus)) if cpus else "not bound",
        "counts side by side" if side else "one run after the other"))
    good = True
    for name in names:
        if side:
            runs, first = [], 0
            for n in counts:
                runs.append(Run(program, name, n, cpus[first:first + n], keep))
                first += n
            # Each run's time is taken when it ends, not when it is collected.
            while not all([r.poll() for r in runs]):
                time.sleep(0.02)
            runs = [r.finish() for r in runs]
        else:
            runs = [Run(program, name, n, cpus[:n], keep).finish() for n in counts]
        good = report(name, runs, count) and good
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
