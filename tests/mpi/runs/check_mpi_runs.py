#!/usr/bin/env python3
"""Multi-process runs under mpirun, one scenario per call.

  checks N  the probe's checks of the message layer and the distributed
            linear algebra on N processes
  exits     the ways a run of several processes ends: a fatal stop on one
            node, a stop before the pool exists, the early end, the normal end
  program   whole runs of the program: per-node outputs, banner, host lines,
            message statistics, task MULTIPLY against the one-node result,
            and the test hook's end
  ps        grid-based Coulomb and exchange energies (theory PS_HF) on 2 and 3
            processes against one
  ecp       Hartree-Fock gradients with effective core potentials (stored on 2,
            integral-direct on 3 processes) against one process (needs
            the environment variable "basis" naming the basis library folder)
  relativistic  scalar-relativistic Hartree-Fock gradients (four=1, stored;
            RI-HF on 3) on 2 and 3 processes against one (needs "basis")
  spinor    the spinor gradient check (task TEST_V44BBA: two-component
            attraction and fitted Coulomb gradients and their differences)
            and the guess over spinors on 2 and 3 processes against one
  response  the analytic Kohn-Sham Hessian (Hessian, dipole derivatives,
            polarisability) on 2 and 3 processes against one (needs "basis")

Every run happens in a fresh folder that also holds the scratch files, so
that the removal of the scratch files can be seen after each end.
"""
import argparse
import concurrent.futures
import math
import glob
import os
import re
import signal
import subprocess
import sys
import tempfile
import threading

# Open MPI on a test machine: root allowed, more processes than cores, shared
# memory between the processes of one host only, and idle processes yield the
# core (three processes may share two cores).
MPI_ENVIRONMENT = {
    "OMPI_ALLOW_RUN_AS_ROOT": "1",
    "OMPI_ALLOW_RUN_AS_ROOT_CONFIRM": "1",
    "OMPI_MCA_rmaps_base_oversubscribe": "1",
    "OMPI_MCA_hwloc_base_binding_policy": "none",
    "OMPI_MCA_pml": "ob1",
    "OMPI_MCA_btl": "self,vader",
    "OMPI_MCA_btl_vader_single_copy_mechanism": "none",
    "OMPI_MCA_mpi_yield_when_idle": "1",
    "OMPI_MCA_btl_base_warn_component_unused": "0",
    # A process started without the launcher (a world of one) starts no
    # helper daemon: some 0.3 s less per start than under the launcher.
    "OMPI_MCA_ess_singleton_isolated": "1",
    # The same for launchers built on PRRTE (Open MPI 5).
    "PRTE_MCA_rmaps_default_mapping_policy": ":oversubscribe",
    "PRTE_MCA_hwloc_default_binding_policy": "none",
}

failures = []

# The processes a test of the label "mpi" declares to ctest (PROCESSORS 3):
# side_by_side keeps its launches within them.
SLOTS = 3


def side_by_side(launches, slots=SLOTS):
    """Runs the launches, pairs (process count, function of no arguments),
    on threads, as many at once as keep their processes within slots (one
    wider than slots runs alone): whenever a launch ends, the first waiting
    one that fits starts.  Returns the functions' results in the order
    given.  A run on one process leaves a core idle, and every launch waits
    on its launcher at start and end; side by side, the runs on one and two
    processes keep the cores busy.  An exception of a launch is raised again
    once every launch has ended."""
    results = [None] * len(launches)
    errors = []
    waiting = list(range(len(launches)))
    busy = [0]
    ready = threading.Condition()

    def launch(index):
        np, function = launches[index]
        try:
            results[index] = function()
        except BaseException as error:  # raised again below, in order
            errors.append((index, error))
        finally:
            with ready:
                busy[0] -= np
                ready.notify_all()

    threads = []
    with ready:
        while waiting:
            fits = [k for k in waiting if busy[0] == 0 or busy[0] + launches[k][0] <= slots]
            if not fits:
                ready.wait()
                continue
            index = fits[0]
            waiting.remove(index)
            busy[0] += launches[index][0]
            thread = threading.Thread(target=launch, args=(index,))
            thread.start()
            threads.append(thread)
    for thread in threads:
        thread.join()
    if errors:
        raise min(errors, key=lambda e: e[0])[1]
    return results


def every_count(run, cases, counts=(1, 2, 3)):
    """run(case, np) for every case and process count, side by side: a
    dictionary of the results by (case, np)."""
    order = [(case, np) for case in cases for np in counts]
    return dict(zip(order, side_by_side([(np, lambda case=case, np=np: run(case, np)) for case, np in order])))


def command_on(options, np, program, args):
    """The command of a run of program with args on np processes: under the
    launcher, or for one process started alone (a world of one process,
    without the launcher's start and end)."""
    if np == 1:
        return [program] + list(args)
    return [options.mpiexec, options.np_flag, str(np)] + options.flags + [program] + list(args)


def check(condition, what, out="", err=""):
    if not condition:
        failures.append("%s\n--- output ---\n%s\n--- stderr ---\n%s" % (what, out, err))
    return condition


def own_session(env, work):
    """env with the launcher's session files in the run's own folder.  In
    the shared TMPDIR, launches that start at the same moment race to make
    one session folder there, and the loser does not start (Open MPI 4:
    "unable to create the desired directory ... File exists")."""
    env = dict(env)
    env["OMPI_MCA_orte_tmpdir_base"] = work
    env["PRTE_MCA_prte_tmpdir_base"] = work
    return env


def session_processes(session):
    """The ids of the processes whose session id is session."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.getsid(int(entry)) == session:
                    found.append(int(entry))
            except OSError:
                pass
    return found


def stop_launch(proc):
    """Ends a launch started in a session of its own and returns the output
    it wrote. The launcher gets SIGTERM first (Open MPI's mpiexec then ends
    its ranks) and ten seconds to end; then whatever is left of its process group
    and of its session gets SIGKILL: each rank has a process group of its
    own but keeps the launcher's session."""
    proc.terminate()
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        pass
    try:
        os.killpg(proc.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    for pid in session_processes(proc.pid):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    try:
        return proc.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        return "", ""


def launch(command, cwd, env, timeout):
    """subprocess.run(command, capture_output=True, text=True) in a session
    of its own: past the timeout the launcher and every process of its
    session are ended (stop_launch), the ranks with the launcher, and
    subprocess.TimeoutExpired is raised as from subprocess.run."""
    with subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True, start_new_session=True) as proc:
        try:
            stdout, stderr = proc.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            stdout, stderr = stop_launch(proc)
            raise subprocess.TimeoutExpired(command, timeout, output=stdout, stderr=stderr)
        except BaseException:
            stop_launch(proc)
            raise
    return subprocess.CompletedProcess(command, proc.returncode, stdout, stderr)


def environment(mode=None):
    env = dict(os.environ)
    for name, value in MPI_ENVIRONMENT.items():
        env.setdefault(name, value)
    for name in ("input", "output", "KELVANE_MPI_PROBE"):
        env.pop(name, None)
    if mode:
        env["KELVANE_MPI_PROBE"] = mode
    return env


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


class Run:
    """One run in a fresh folder: status, stderr and the files it left."""

    def __init__(self, options, exe, np, args, text, mode=None, launcher=True):
        with tempfile.TemporaryDirectory() as work:
            self.work = work
            with open(os.path.join(work, "input"), "w") as f:
                f.write(text.replace("@WORK@", work))
            command = [exe] + list(args)
            if launcher:
                command = [options.mpiexec, options.np_flag, str(np)] + options.flags + command
            proc = launch(command, work, own_session(environment(mode), work), 120)
            self.status, self.stdout, self.stderr = proc.returncode, proc.stdout, proc.stderr
            self.outputs = {os.path.basename(p): read(p)
                            for p in glob.glob(os.path.join(work, "*out*"))}
            self.scratch = glob.glob(os.path.join(work, "tmp*.*"))

    def output(self, name):
        return self.outputs.get(name, "")

    def all_output(self):
        return "".join("=== %s\n%s" % item for item in sorted(self.outputs.items())) + self.stdout


MEMORY_STORE = "$system memory=64 $end\n"
SCRATCH_FILES = "$system memory=64 disk=1 path=@WORK@ $end\n"


def node_lines(text, np):
    return all(re.search(r"^ node %3d: '.+'$" % k, text, re.M) for k in range(np))


def statistics_lines(text, np):
    """The message statistics block with one line per node."""
    head = " Message passing statistics:\n node     sent KB   # msg    time          received      time\n"
    if head not in text:
        return False
    rows = text.split(head, 1)[1].splitlines()[:np]
    pattern = r" {4}%d +\d+ +\d+ +\d+\.\d +\d+ +\d+ +\d+\.\d"
    return len(rows) == np and all(re.fullmatch(pattern % k, rows[k]) for k in range(np))


def scenario_checks(options, np):
    run = Run(options, options.probe, np, ["input", "out###"], MEMORY_STORE, "checks")
    text = run.all_output()
    check(run.status == 0, "checks on %d nodes: status %d" % (np, run.status), text, run.stderr)
    for k in range(np):
        out = run.output("out%03d" % k)
        check(re.search(r"^ checks: [1-9]\d* passed, 0 failed$", out, re.M) and "FAIL" not in out,
              "checks on %d nodes: node %d" % (np, k), text, run.stderr)
    master = run.output("out000")
    check(" mpi probe on %d nodes" % np in master and node_lines(master, np),
          "checks on %d nodes: banner and host lines" % np, text, run.stderr)
    check(statistics_lines(master, np), "checks on %d nodes: message statistics" % np, text,
          run.stderr)


def scenario_exits(options):
    signal6 = "\n  process %d got signal 6\n"

    def fatal_run(np):
        # The launcher ends the waiting nodes with a termination signal and
        # kills them outright a second later; on a loaded machine a node may
        # not run within that second, and then it cannot remove its files
        # (its output lacks the signal line). Such a run says nothing about
        # the program: run it again, up to three times.
        for attempt in range(3):
            run = Run(options, options.probe, np, ["input", "out###"], SCRATCH_FILES, "fatal")
            if all("got signal" in run.output("out%03d" % k) for k in range(np)):
                break
        return run

    # A fatal stop on the last node while the others wait for it ends the
    # whole run with status 1 and leaves no scratch file on any node. The
    # stopping node waits some seconds for the master before it ends the run
    # (asleep, on no core): the two runs wait side by side. The runs of the
    # other ends follow within the declared processors (the waiting nodes of
    # a fatal run still poll, and a node that cannot run within the
    # launcher's second fails the run).
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        fatal_runs = list(pool.map(fatal_run, (2, 3)))
    no_input, early, normal = side_by_side([
        (2, lambda: Run(options, options.probe, 2, [], "", "normal")),
        (3, lambda: Run(options, options.probe, 3, ["input", "out###"], SCRATCH_FILES, "early")),
        (2, lambda: Run(options, options.probe, 2, ["input", "out###"], SCRATCH_FILES, "normal"))])
    ends = [("early", 3, early), ("normal", 2, normal)]
    for np, run in zip((2, 3), fatal_runs):
        last = np - 1
        text = run.all_output()
        check(run.status == 1, "fatal stop on %d nodes: status %d" % (np, run.status), text,
              run.stderr)
        check(run.output("out%03d" % last).endswith(" probe stops\n" + signal6 % last),
              "fatal stop on %d nodes: the stopping node's output" % np, text, run.stderr)
        check((signal6 % last) in run.stderr, "fatal stop on %d nodes: stderr" % np, text,
              run.stderr)
        check(not run.scratch, "fatal stop on %d nodes: scratch files left %s" % (np, run.scratch),
              text, run.stderr)

    # No input named: the master stops before the banner, the other node waits.
    run = no_input
    check(run.status == 1 and (signal6 % 0) in run.stderr,
          "no input on 2 nodes: status %d" % run.status, run.all_output(), run.stderr)

    # Early normal end and normal end: status 0, statistics, scratch removed.
    for mode, np, run in ends:
        text = run.all_output()
        master = run.output("out000")
        check(run.status == 0, "%s end on %d nodes: status %d" % (mode, np, run.status), text,
              run.stderr)
        check(" REAL time =" in master and statistics_lines(master, np),
              "%s end on %d nodes: statistics" % (mode, np), text, run.stderr)
        check(not run.scratch, "%s end on %d nodes: scratch files left" % (mode, np), text,
              run.stderr)
        check("got signal" not in text + run.stderr, "%s end on %d nodes: no signal" % (mode, np),
              text, run.stderr)


MULTIPLY = ("$control task=multiply $end\n"
            "$multiply nabc=16 16 16 150 300 120 64 1100 50 nnn=1 parallel=1 $end\n")


def multiply_results(text):
    return re.findall(r"^ NA=.*?: |^ sum=.*$", text, re.M)


def scenario_program(options):
    # One process, started without the launcher: the one-node results.
    single = Run(options, options.program, 1, ["input"], MULTIPLY + MEMORY_STORE, launcher=False)
    reference = multiply_results(single.stdout)
    check(single.status == 0 and len(reference) == 6 and "parallel on" not in single.stdout
          and node_lines(single.stdout, 1) and "Message passing statistics" not in single.stdout,
          "one process without the launcher", single.stdout, single.stderr)

    # Three nodes, output name with "###": one file per node.
    run = Run(options, options.program, 3, ["input", "out###"], MULTIPLY + MEMORY_STORE)
    text = run.all_output()
    master = run.output("out000")
    check(run.status == 0, "MULTIPLY on 3 nodes: status %d" % run.status, text, run.stderr)
    check(sorted(run.outputs) == ["out000", "out001", "out002"],
          "MULTIPLY on 3 nodes: output files %s" % sorted(run.outputs), text, run.stderr)
    check(" parallel on 3 processors\n" in master and node_lines(master, 3),
          "MULTIPLY on 3 nodes: banner and host lines", text, run.stderr)
    check(statistics_lines(master, 3), "MULTIPLY on 3 nodes: message statistics", text, run.stderr)
    check(multiply_results(master) == reference, "MULTIPLY on 3 nodes: the one-node results", text,
          run.stderr)
    check(" Kelvane" not in run.output("out001") + run.output("out002"),
          "MULTIPLY on 3 nodes: only the master prints", text, run.stderr)

    # Two nodes, one output name per node after the input.
    run = Run(options, options.program, 2, ["input", "first.out", "second.out"],
              MULTIPLY + MEMORY_STORE)
    text = run.all_output()
    master = run.output("first.out")
    check(run.status == 0 and "second.out" in run.outputs and " parallel on 2 processors\n" in master
          and node_lines(master, 2) and statistics_lines(master, 2),
          "MULTIPLY on 2 nodes with named outputs", text, run.stderr)
    check(multiply_results(master) == reference, "MULTIPLY on 2 nodes: the one-node results", text,
          run.stderr)

    # The test hook ends every node with status 0, without the statistics.
    run = Run(options, options.program, 2, ["input", "out###"],
              "$control task=testx theory=none $end\n$molecule cartesian\n 2 0 0 0\n$end\n"
              + SCRATCH_FILES)
    text = run.all_output()
    check(run.status == 0 and " parallel on 2 processors" in run.output("out000")
          and "REAL time" not in text and "got signal" not in text + run.stderr
          and not run.scratch, "test hook on 2 nodes: status %d" % run.status, text, run.stderr)

# CdH2 and an Rb cation: two atoms with core potentials, so that the row
# atoms, radial points and screened pairs are shared out unevenly.
ECP_GRADIENT = ("$control task=gradient theory=hf basis=def2-svp.bas $end\n%s"
                "$molecule charge=1 units=b cartesian\n 48 0.05 -0.02 0.0\n 1 3.1 0.2 0.1\n"
                " 1 -2.6 1.4 -0.2\n 37 -0.4 -5.8 0.6\n$end\n")


def energy_and_gradient(text):
    """The energy and the gradient components of the "eng>" block."""
    e = re.search(r"^eng> E=(\S+)", text, re.M)
    g = re.search(r"^eng> G=(.*?)^eng>\$end", text, re.M | re.S)
    if not e or not g:
        return None
    return float(e.group(1)), [float(v) for v in g.group(1).replace("eng>", " ").split()]


def counted_run(options, np, text):
    """The program on the input text: one process without the launcher,
    more under it with one output per node."""
    if np == 1:
        return Run(options, options.program, 1, ["input"], text, launcher=False)
    return Run(options, options.program, np, ["input", "out###"], text)


def same_gradient_on(options, text, np, what, reference, tolerance):
    """The energy and gradient of a run on np processes equal the reference."""
    run = Run(options, options.program, np, ["input", "out###"], text)
    result = energy_and_gradient(run.output("out000"))
    same = (run.status == 0 and result is not None and abs(result[0] - reference[0]) < tolerance
            and len(result[1]) == len(reference[1])
            and max(abs(a - b) for a, b in zip(result[1], reference[1])) < tolerance)
    check(same, "%s on %d processes: %s against %s" % (what, np, result, reference), run.all_output(), run.stderr)


def scenario_ecp(options):
    # stored integrals on 2 processes, integral-direct on 3
    for direct, np in (("", 2), ("$integral direct=1 $end\n", 3)):
        text = ECP_GRADIENT % direct + MEMORY_STORE
        single = Run(options, options.program, 1, ["input"], text, launcher=False)
        reference = energy_and_gradient(single.stdout)
        what = "ECP gradient%s" % (" (direct)" if direct else "")
        if not check(single.status == 0 and reference is not None and "ECP Gradient" in single.stdout,
                     what + " on one process", single.stdout, single.stderr):
            continue
        same_gradient_on(options, text, np, what, reference, 1e-9)


PS_WATER = '$control task=energy theory=PS_HF $end\n$molecule cartesian\n 8  0.000  0.000  0.117\n 1  0.000  0.757 -0.467\n 1  0.000 -0.757 -0.467\n$end\n$basis\n1 1\n0 3\n  3.42525091 0.15432897\n  0.62391373 0.53532814\n  0.16885540 0.44463454\n8 3\n0 3\n  130.7093200 0.15432897\n  23.8088610 0.53532814\n  6.4436083 0.44463454\n0 3\n  5.0331513 -0.09996723\n  1.1695961 0.39951283\n  0.3803890 0.70011547\n1 3\n  5.0331513 0.15591627\n  1.1695961 0.60768372\n  0.3803890 0.39195739\n$end\n$sgrid\n1 60 a 2.0 302 *60\n8 80 a 2.0 302 *80\n$end\n'


def grid_energies(text):
    """The EJ=, EK= and Energy= values of a grid-based evaluation."""
    values = re.findall(r"^ *(EJ|EK|Energy)=\s*(\S+)", text, re.M)
    return [(name, float(v)) for name, v in values] or None


def scenario_ps(options):
    # The grid Coulomb and exchange energies of water with its points dealt
    # to 2 and 3 processes equal the one-process energies.
    text = PS_WATER + MEMORY_STORE
    single = Run(options, options.program, 1, ["input"], text, launcher=False)
    reference = grid_energies(single.stdout)
    if not check(single.status == 0 and reference is not None and len(reference) == 3,
                 "grid energies on one process", single.stdout, single.stderr):
        return
    for np in (2, 3):
        run = Run(options, options.program, np, ["input", "out###"], text)
        result = grid_energies(run.output("out000"))
        same = (run.status == 0 and result is not None
                and [n for n, _ in result] == [n for n, _ in reference]
                and max(abs(a - b) for (_, a), (_, b) in zip(result, reference)) < 1e-10)
        check(same, "grid energies on %d processes: %s against %s" % (np, result, reference),
              run.all_output(), run.stderr)


DFT_HESSIAN = ("$control task=hessian theory=dft basis=cc-pvdz.bas $end\n"
               "$molecule units=b cartesian\n 8  0 -0.143225816552 0\n"
               " 1  1.638036840407  1.136548822547 0\n 1 -1.638036840407  1.136548822547 0\n$end\n"
               "$scf convergence=1e-8,1e-6 $end\n$dft functional=pbe $end\n")


def energy_block(text):
    """Every number of the "eng>" block (energy, dipole, polarisability,
    gradient, dipole derivatives, Hessian) in order."""
    lines = [l[4:].split("=", 1)[-1] for l in text.splitlines() if l.startswith("eng>") and "$" not in l]
    return [float(v) for l in lines for v in l.split()]


def scenario_response(options):
    # The analytic Hessian of the fitted Kohn-Sham energy with its
    # perturbations, grid points and fitting functions dealt to 2 and 3
    # processes gives the one-process numbers to the printed digits.
    single = Run(options, options.program, 1, ["input"], DFT_HESSIAN + MEMORY_STORE, launcher=False)
    reference = energy_block(single.stdout)
    if not check(single.status == 0 and len(reference) > 60, "DFT Hessian on one process",
                 single.stdout, single.stderr):
        return
    for np in (2, 3):
        run = Run(options, options.program, np, ["input", "out###"], DFT_HESSIAN + MEMORY_STORE)
        result = energy_block(run.output("out000"))
        worst = (max(abs(a - b) / (1e-9 + 1e-8 * abs(b)) for a, b in zip(result, reference))
                 if len(result) == len(reference) else float("inf"))
        check(run.status == 0 and worst <= 1.0,
              "DFT Hessian on %d processes: %d numbers, worst %.2g of the tolerance" % (np, len(result), worst),
              run.all_output(), run.stderr)


RI_MP2_GRADIENT = ("$control task=gradient theory=rimp2 basis=cc-pvdz.bas $end\n$integral direct=1 $end\n"
                   "$molecule units=b cartesian\n 8  0 -0.143225816552 0\n"
                   " 1  1.638036840407  1.136548822547 0\n 1 -1.638036840407  1.136548822547 0\n$end\n")


def scenario_rimp2(options):
    # RI-MP2 with orbital response: energy, dipole and gradient on 2 and 3
    # processes equal the one-process numbers (the fitted metric, nearly
    # singular with cc-pVDZ-RI, is inverted in one order for every count).
    single = Run(options, options.program, 1, ["input"], RI_MP2_GRADIENT + MEMORY_STORE, launcher=False)
    reference = energy_block(single.stdout)
    if not check(single.status == 0 and len(reference) > 10, "RI-MP2 gradient on one process",
                 single.stdout, single.stderr):
        return
    for np in (2, 3):
        run = Run(options, options.program, np, ["input", "out###"], RI_MP2_GRADIENT + MEMORY_STORE)
        result = energy_block(run.output("out000"))
        worst = (max(abs(a - b) for a, b in zip(result, reference))
                 if len(result) == len(reference) else float("inf"))
        check(run.status == 0 and worst <= 1e-9,
              "RI-MP2 gradient on %d processes: %d numbers, worst difference %.2g" % (np, len(result), worst),
              run.all_output(), run.stderr)


PAIR_FIT_GRADIENT = ("$control task=gradient theory=%s basis=cc-pvdz.bas $end\n$scf convergence=1e-10 $end\n"
                     "$molecule units=b cartesian\n 8  0 -0.143225816552 0\n"
                     " 1  1.638036840407  1.136548822547 0\n 1 -1.638036840407  1.136548822547 0\n$end\n")


def scenario_pairfit(options):
    # Hartree-Fock, MP2 and Kohn-Sham DFT on the pair-local fit (LE and LE2
    # names, LEDFT and LE1DFT):
    # energy, dipole and gradient on 2 and 3 processes equal the one-process
    # numbers.
    theories = ("lehf_n3", "le2hf_n3", "lemp2_n3", "le2mp2_n3", "ledft", "le1dft")
    runs = every_count(lambda theory, np: counted_run(options, np, PAIR_FIT_GRADIENT % theory + MEMORY_STORE),
                       theories)
    for theory in theories:
        single = runs[(theory, 1)]
        reference = energy_block(single.stdout)
        if not check(single.status == 0 and len(reference) > 10, "%s gradient on one process" % theory,
                     single.stdout, single.stderr):
            continue
        for np in (2, 3):
            run = runs[(theory, np)]
            result = energy_block(run.output("out000"))
            worst = (max(abs(a - b) for a, b in zip(result, reference))
                     if len(result) == len(reference) else float("inf"))
            check(run.status == 0 and worst <= 1e-10,
                  "%s gradient on %d processes: %d numbers, worst difference %.2g" % (theory, np, len(result), worst),
                  run.all_output(), run.stderr)


# Domain threshold 0: the cut of small coefficients depends on the
# localisation of each pass and leaves noise of about 1e-10 Eh.
LOCAL_RI_FULL = "$integral cutij=1e-10,0 $end\n"
LOCAL_RI_RUNS = [
    PAIR_FIT_GRADIENT % "rilhf" + LOCAL_RI_FULL,
    "$control task=energy theory=rilhf basis=cc-pvdz.bas $end\n$scf restrict=0 convergence=1e-9 $end\n"
    "$molecule multiplicity=2 units=b cartesian\n 8 0 0 0\n 1 0 0.3 1.832\n$end\n" + LOCAL_RI_FULL,
    (PAIR_FIT_GRADIENT % "rilmp2").replace("task=gradient", "task=energy") + "$ci ecut=1e-3 $end\n" + LOCAL_RI_FULL,
    (PAIR_FIT_GRADIENT % "rilmp2_no").replace("task=gradient", "task=energy") + LOCAL_RI_FULL,
]


def scenario_localri(options):
    # Hartree-Fock with localised-orbital exchange (RILHF: closed-shell
    # gradient, unrestricted energy) and local MP2 (RILMP2 with cut domains):
    # the orbitals, shells and pair blocks dealt to 2 and 3 processes give
    # the one-process numbers.
    runs = every_count(lambda text, np: counted_run(options, np, text + MEMORY_STORE), LOCAL_RI_RUNS)
    for text in LOCAL_RI_RUNS:
        single = runs[(text, 1)]
        reference = energy_block(single.stdout)
        if not check(single.status == 0 and len(reference) > 3, "one process: " + text.splitlines()[0],
                     single.stdout, single.stderr):
            continue
        correlation = local_mp2_energies(single.stdout)
        for np in (2, 3):
            run = runs[(text, np)]
            result = energy_block(run.output("out000"))
            worst = (max(abs(a - b) for a, b in zip(result, reference))
                     if len(result) == len(reference) else float("inf"))
            # the converged SCF energy itself wanders by about 1e-10 Eh from
            # pass to pass (one process as well), so the totals get 1e-9
            check(run.status == 0 and worst <= 1e-9,
                  "%s on %d processes: %d numbers, worst difference %.2g" % (text.splitlines()[0], np, len(result),
                                                                            worst),
                  run.all_output(), run.stderr)
            mine = local_mp2_energies(run.output("out000"))
            if correlation or mine:
                worst = abs(mine[-1] - correlation[-1]) if mine and correlation else float("inf")
                check(worst <= 1e-10, "local MP2 energy on %d processes: difference %.2g" % (np, worst),
                      run.all_output(), run.stderr)
            # the finite-difference check of the PAO Lagrangian (RILMP2_NO):
            # the same analytic and numerical derivatives (energy noise of
            # 1e-10 Eh over the step 2e-4 leaves 5e-7)
            checks = lagrangian_check_differences(single.stdout)
            if checks:
                mine = lagrangian_check_differences(run.output("out000"))
                worst = (max(abs(a - b) for a, b in zip(mine, checks)) if len(mine) == len(checks)
                         else float("inf"))
                check(worst <= 1e-6, "Lagrangian check on %d processes: %d lines, worst difference %.2g" %
                      (np, len(mine), worst), run.all_output(), run.stderr)


def lagrangian_check_differences(text):
    """The numerical derivatives d and the differences 4A - d of the "Y(k, j)=" lines."""
    pairs = re.findall(r"^Y\(\s*\d+,\s*\d+\)=\s*(\S+) \(\s*(\S+)\)", text, re.M)
    return [float(x) for pair in pairs for x in pair]


def local_mp2_energies(text):
    """The energies of the local MP2 iteration lines."""
    return [float(m) for m in re.findall(r"^ it=\s*\d+: E =\s*(\S+),", text, re.M)]


def mm0_liquid():
    """45 waters (135 atoms, two Coulomb blocks) for theory MM0_N2."""
    lines = ["$control task=gradient theory=mm0_n2 print=energy $end", "$molecule units=b cartesian"]
    for m in range(45):
        ox = 5.8 * (m % 4) + 0.3 * math.sin(m)
        oy = 5.8 * ((m // 4) % 4) + 0.3 * math.cos(1.7 * m)
        oz = 5.8 * (m // 16) + 0.2 * math.sin(2.3 * m)
        lines.append(" 8 %.4f %.4f %.4f" % (ox, oy, oz))
        lines.append(" 1 %.4f %.4f %.4f" % (ox + 1.43, oy + 1.1, oz))
        lines.append(" 1 %.4f %.4f %.4f" % (ox - 1.43, oy + 1.1, oz + 0.1))
    lines += ["$end", "$mm0data", "model eq 2 nv 2 vmm 0", "type", " H = @1", " O = @8",
              "atom { cq q0 uq a0 r0 }", " H 0.3 0.4 0.1 1.6 3.0", " O 0.5 -0.8 0.3 1.3 4.0",
              "bond { ro ar b0 b1 b2 roo aoo rq0 aq0 q0r }",
              " H 0 H 2.8 1.0 0.01 0.0 0.0 1.5 0.8 2.0 0.5 0.0",
              " O 0 H 3.5 1.0 0.02 0.0 0.0 1.8 0.8 2.0 0.5 0.05",
              " O 0 O 5.0 1.0 0.03 0.0 0.0 2.8 0.8 2.0 0.5 0.0",
              "ec { h0s h1s h2s h3s h0rrs h1rrs h2rrs h3rrs }", " H 0 O 0 H 0.01 0.02 0.05 0.0 0.0 0.0 0.0 0.0",
              "$end"]
    return "\n".join(lines) + "\n"


def scenario_mm0(options):
    # MM0_N2: terms by atom ownership, the Coulomb blocks dealt over the
    # nodes; energy and gradient on 2, 3 and 4 processes equal one process.
    text = mm0_liquid() + MEMORY_STORE
    single = Run(options, options.program, 1, ["input"], text, launcher=False)
    reference = energy_block(single.stdout)
    if not check(single.status == 0 and len(reference) > 400, "MM0_N2 gradient on one process",
                 single.stdout, single.stderr):
        return
    for np in (2, 3, 4):
        run = Run(options, options.program, np, ["input", "out###"], text)
        result = energy_block(run.output("out000"))
        worst = (max(abs(a - b) for a, b in zip(result, reference))
                 if len(result) == len(reference) else float("inf"))
        check(run.status == 0 and worst <= 1e-9,
              "MM0_N2 gradient on %d processes: %d numbers, worst difference %.2g" % (np, len(result), worst),
              run.all_output(), run.stderr)


def mm_liquid(theory, polarisable=False):
    """27 waters (81 atoms) with a charge model of "$mmdata" (no charge flux,
    no exponential self-energy, so that theories MM and MM_1 agree); with
    `polarisable`, permanent multipoles along the bonds and induced dipoles."""
    lines = ["$control task=gradient theory=%s print=energy $end" % theory, "$molecule units=b cartesian"]
    for m in range(27):
        ox = 5.8 * (m % 3) + 0.3 * math.sin(m)
        oy = 5.8 * ((m // 3) % 3) + 0.3 * math.cos(1.7 * m)
        oz = 5.8 * (m // 9) + 0.2 * math.sin(2.3 * m)
        o = 3 * m + 1
        lines.append(" 8 %.4f %.4f %.4f type=O k=%d,%d" % (ox, oy, oz, o + 1, o + 2))
        lines.append(" 1 %.4f %.4f %.4f type=H k=%d" % (ox + 1.43, oy + 1.1, oz, o))
        lines.append(" 1 %.4f %.4f %.4f type=H k=%d" % (ox - 1.43, oy + 1.1, oz + 0.1, o))
    lines += ["$end", "$mmdata", "ta", "  1 H", "  8 O",
              "ea { e }", " H -0.5", " O -75.0",
              "fa { s r0 }", " H 0.0 9.0", " O 0.0 10.0",
              "qa { cq q a b c6 u1 u2 m6 }", " H 1.0 0.2 1.8 0.3 2.5 0.1 0.9 0", " O 6.0 -0.4 1.4 -0.2 4.0 -0.3 0.7 2"]
    if polarisable:
        lines += ["pa { a1 a2 a3 a10 a1l v1 v2 v3 h b L L1 nh }", " H 1.5 1.2 1.0 1.7 1.3 0.8 0.6 0.5 4.5 0 1 1 1",
                  " O 1.3 1.1 0.9 1.2 1.6 0.7 0.5 0.4 7.5 1.5 2 1 2"]
    lines += [
              "eb { b0 b1 b2 a o mv m }", " O 1 H 0.1 0.5 0 0 1.8 1 -1", " H 0 H 0.3 -0.2 0.05 0.8 0.0 1 1",
              "qb { qb q a o k }", " O 1 H 0.05 0.3 1.2 1.9 1", " O 0 H -0.01 0.2 0.8 2.6 3",
              "ub { c c2 a o k }", " O 1 H 0.3 0.2 1.2 1.9 0", " H 1 O -0.2 0.1 0.9 1.8 0"]
    if polarisable:
        lines += ["pb { c1 c2 c3 c1s c2s c3s a o k }", " O 1 H 0.05 0.02 0.01 0.01 -0.02 0.005 1.1 1.8 2",
                  " H 1 O -0.04 0.0 0.0 0.02 0.0 0.0 0.0 0.0 1",
                  "vb { c1 c2 c3 a o k }", " O 1 H 0.03 0.01 0.004 1.0 1.8 2"]
    lines += ["$end"]
    return "\n".join(lines) + "\n"


def scenario_mm(options):
    # Theory MM: terms by atom ownership, the charges, moments, fields and
    # potentials summed over the nodes; energy, dipole and gradient on 2, 3
    # and 4 processes equal one process and the serial engine MM_1, for the
    # charge model and with multipoles and induced dipoles.
    for polarisable in (False, True):
        what = "with multipoles and induced dipoles" if polarisable else "charge model"
        serial = Run(options, options.program, 1, ["input"], mm_liquid("mm_1", polarisable) + MEMORY_STORE,
                     launcher=False)
        reference = energy_block(serial.stdout)
        if not check(serial.status == 0 and len(reference) > 200, "MM_1 gradient on one process (%s)" % what,
                     serial.stdout, serial.stderr):
            return
        text = mm_liquid("mm", polarisable) + MEMORY_STORE
        for np in (1, 2, 3, 4):
            run = (Run(options, options.program, 1, ["input"], text, launcher=False) if np == 1
                   else Run(options, options.program, np, ["input", "out###"], text))
            result = energy_block(run.stdout if np == 1 else run.output("out000"))
            worst = (max(abs(a - b) for a, b in zip(result, reference))
                     if len(result) == len(reference) else float("inf"))
            check(run.status == 0 and worst <= 1e-9,
                  "MM gradient on %d processes against MM_1 (%s): %d numbers, worst difference %.2g"
                  % (np, what, len(result), worst), run.all_output(), run.stderr)


SCALAR_RELATIVISTIC = ("$control task=gradient theory=hf basis=h2o-cc-pvdz-level1.bas four=1 $end\n%s"
                       "$molecule units=b cartesian\n 8 0.05 -0.14 0.02\n 1 1.60 1.17 -0.08\n"
                       " 1 -1.66 1.09 0.11\n$end\n")


def scenario_relativistic(options):
    # scalar-relativistic stored integrals and gradients (RHF, then UHF of
    # the cation) on 2 and 3 processes against one
    for extra, np in (("", 2), ("$molecule charge=1 multiplicity=2 $end\n", 3)):
        text = SCALAR_RELATIVISTIC % "" + MEMORY_STORE
        if extra:
            text = text.replace("$molecule units=b", "$molecule charge=1 multiplicity=2 units=b")
        single = Run(options, options.program, 1, ["input"], text, launcher=False)
        reference = energy_and_gradient(single.stdout)
        what = "scalar-relativistic gradient%s" % (" (cation)" if extra else "")
        if not check(single.status == 0 and reference is not None, what + " on one process", single.stdout,
                     single.stderr):
            continue
        same_gradient_on(options, text, np, what, reference, 1e-12)
    # the fitted-integral (RI) Hartree-Fock gradient, stored three-index
    # integrals, on 3 processes; its SCF energy moves by about 1e-10 with the
    # node count (as it does without the relativistic terms), the gradient
    # by less
    text = SCALAR_RELATIVISTIC.replace("theory=hf", "theory=rihf") % "" + MEMORY_STORE
    single = Run(options, options.program, 1, ["input"], text, launcher=False)
    reference = energy_and_gradient(single.stdout)
    what = "scalar-relativistic RI-HF gradient"
    if check(single.status == 0 and reference is not None, what + " on one process", single.stdout, single.stderr):
        same_gradient_on(options, text, 3, what, reference, 1e-9)


SPINOR_CHECK = '$control task=test_v44bba theory=hf four=2 fit=1 a137=3 $end\n$molecule units=b cartesian\n 8  0.05 -0.14  0.02\n 1  1.60  1.17 -0.08\n 1 -1.66  1.09  0.11\n$end\n$basis\n1 2\n0 2\n  6.0100000 0.0196850 0.0196850\n  1.9620000 0.1379770 0.1379770\n1 1\n  0.7270000 1.0000000 1.0000000 1.0000000 0.8000000\n8 3\n0 2\n  10.2600000 0.0297000 0.0297000\n  4.5810000 0.2830000 0.2830000\n1 2\n  3.0000000 0.1000000 0.1000000 0.1100000 0.1200000\n  0.6000000 0.5000000 0.5000000 0.5000000 0.4500000\n2 1\n  1.1850000 1.0000000 1.0000000 1.0000000 1.0000000\n$end\n$basis2\n1 2\n0 1\n  2.0000000 1.0000000\n1 1\n  1.0000000 1.0000000\n8 3\n0 1\n  8.0000000 1.0000000\n1 1\n  2.0000000 1.0000000\n2 1\n  1.5000000 1.0000000\n$end\n'


def spinor_lines(text):
    """The analytic values and differences of the spinor gradient check."""
    rows = re.findall(r"^ g\(\s*\d+\)=\s*(\S+) \(\s*(\S+)\)$", text, re.M)
    return [(float(a), float(d)) for a, d in rows]


def scenario_spinor(options):
    # the two-component drivers on 2 and 3 processes against one
    text = SPINOR_CHECK + MEMORY_STORE
    single = Run(options, options.program, 1, ["input"], text, launcher=False)
    reference = spinor_lines(single.stdout)
    if not check(single.status == 0 and len(reference) == 18, "spinor gradient check on one process",
                 single.stdout, single.stderr):
        return
    for np in (2, 3):
        run = Run(options, options.program, np, ["input", "out###"], text)
        result = spinor_lines(run.output("out000"))
        same = (run.status == 0 and len(result) == len(reference)
                and max(abs(a - b) for x, y in zip(result, reference) for a, b in zip(x, y)) < 1e-12)
        check(same, "spinor gradient check on %d processes" % np, run.all_output(), run.stderr)
    # the guess over spinors (default type): the printed spinor energies
    guess = SPINOR_CHECK.replace("task=test_v44bba theory=hf four=2 fit=1 a137=3",
                                 "task=guess theory=hf four=2 print=guess") + MEMORY_STORE
    single = Run(options, options.program, 1, ["input"], guess, launcher=False)
    levels = re.findall(r"^ +\d+ +(-?\d+\.\d{8})$", single.stdout, re.M)
    if not check(single.status == 0 and len(levels) == 34, "spinor guess on one process", single.stdout,
                 single.stderr):
        return
    for np in (2, 3):
        run = Run(options, options.program, np, ["input", "out###"], guess)
        check(run.status == 0 and re.findall(r"^ +\d+ +(-?\d+\.\d{8})$", run.output("out000"), re.M) == levels,
              "spinor guess on %d processes" % np, run.all_output(), run.stderr)


def nddo_molecule():
    """Six atoms (O, H, H, C, H, H) of a constructed fitted NDDO data set with
    pair and three-centre functions, for theory NDDO."""
    text = ("$control task=energy theory=nddo $end\n$molecule units=b cartesian\n"
            " 8 0.00 0.10 0.00\n 1 0.00 1.50 1.10\n 1 0.10 -1.40 1.00\n 6 2.60 0.20 -0.90\n"
            " 1 3.40 1.80 -1.60\n 1 3.20 -1.10 -2.30\n$end\n"
            "$nddo\neq=0 df=0 vo=1 bf=0 nr=2,0 s=1\natom=1 L=0,1 ne=1 E0=-0.5\n"
            "atom=6 L=1 ne=2,2 nc=1 E0=-37.7\natom=8 L=1,2 ne=2,4 nc=1 E0=-74.9\n$end\n"
            "$basis\n1 1\n 1 2\n -0.5 0.2\n 1.0 1.0 1.0\n 1 1\n 0.3\n 0.8 1.0\n"
            "6 1\n 2 2\n -11.0 -0.7\n 50.0 1.0 0.0\n 1.0 0.0 1.0\n 1 1\n -0.4\n 0.9 1.0\n"
            "8 2\n 2 3\n -20.0 -1.2 0.4\n 90.0 1.0 0.0 0.0\n 1.5 0.0 1.0 1.0\n 1 2\n -0.6 0.5\n"
            " 1.2 1.0 1.0\n 1 1\n 0.9\n 1.0 1.0\n$end\n"
            "$nddo1\natom=1 foo=-0.5 fvo=0.05 fvv=0.6,0.9\natom=6 foo=-0.9,-0.4\n"
            "atom=8 foo=-1.2,-0.6 fvo=0.1,0.05 fvv=0.9,1.3,1.7\n$end\n$nddo2\n")
    lists = ["sooij", "svoij", "sovij", "svvij", "fooij", "fvoij", "fovij", "fvvij", "fooii", "fvoii", "fvvii",
             "foojj", "fvojj", "fvvjj"]
    elements = [1, 6, 8]
    pairs = [(z2, z1) for i, z1 in enumerate(elements) for z2 in elements[:i + 1]]
    k = 0
    for z2, z1 in pairs:
        text += "atom=%d,%d\n" % (z2, z1)
        for name in lists:
            for _ in range(8):
                k += 1
                scale = 0.25 if name[0] == "s" else 0.15
                text += "%s: n=2 a=%.4f c=%.5f,%.5f\n" % (name, 0.9 + 0.05 * (k % 5), scale * ((k * 37) % 11 - 5) / 5.0,
                                                        0.1 * scale * ((k * 13) % 7 - 3))
    text += "$end\n$nddo3\n"
    for z2, z1 in pairs:
        for z3 in elements:
            text += "atom=%d,%d,%d\n" % (z2, z1, z3)
            for name in ("fooij", "fvoij", "fovij", "fvvij"):
                for _ in range(12):
                    k += 1
                    text += "%s: n=2,1,1 a=0.4,0.5 c=%.5f,%.5f\n" % (name, 0.05 * ((k * 7) % 9 - 4), 0.01 * ((k * 3) % 5 - 2))
    return text + "$end\n"


def nddo_printout(text):
    """The pass's printout from "Nr=" to the closing line, without the timer
    lines; and the three timer labels seen."""
    start, end = text.find(" Nr="), text.find(" no energy is computed")
    if start < 0 or end < 0:
        return None, set()
    lines = text[start:end].splitlines()
    timers = {l.split()[1] for l in lines if l.startswith(" time: ")}
    return [l for l in lines if not l.startswith(" time: ")], timers


def scenario_nddo(options):
    # Theory NDDO: the rows of the matrices are built by atom on every node
    # and summed onto the master; 2 and 3 processes print exactly what one
    # process prints.
    text = nddo_molecule() + "$system memory=256 $end\n"
    single = Run(options, options.program, 1, ["input"], text, launcher=False)
    reference, timers = nddo_printout(single.stdout)
    if not check(single.status == 0 and reference is not None and len(reference) > 40
                 and timers == {"S", "H", "B"}, "NDDO on one process", single.stdout, single.stderr):
        return
    for np in (2, 3):
        run = Run(options, options.program, np, ["input", "out###"], text)
        result, timers = nddo_printout(run.output("out000"))
        check(run.status == 0 and result == reference and timers == {"S", "H", "B"},
              "NDDO on %d processes prints what one process prints" % np, run.all_output(), run.stderr)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mpiexec", required=True)
    parser.add_argument("--np-flag", default="-n")
    parser.add_argument("--flags", default="")
    parser.add_argument("--probe", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("scenario", choices=["checks", "exits", "program", "ecp", "ps", "response", "rimp2", "mm0", "mm",
                                             "relativistic", "pairfit", "nddo", "localri", "spinor"])
    parser.add_argument("np", nargs="?", type=int, default=2)
    options = parser.parse_args()
    options.flags = [f for f in re.split(r"[;\s]+", options.flags) if f]
    options.probe = os.path.abspath(options.probe)
    options.program = os.path.abspath(options.program)
    if options.scenario == "checks":
        scenario_checks(options, options.np)
    elif options.scenario == "exits":
        scenario_exits(options)
    elif options.scenario == "ecp":
        scenario_ecp(options)
    elif options.scenario == "ps":
        scenario_ps(options)
    elif options.scenario == "response":
        scenario_response(options)
    elif options.scenario == "rimp2":
        scenario_rimp2(options)
    elif options.scenario == "pairfit":
        scenario_pairfit(options)
    elif options.scenario == "mm0":
        scenario_mm0(options)
    elif options.scenario == "mm":
        scenario_mm(options)
    elif options.scenario == "relativistic":
        scenario_relativistic(options)
    elif options.scenario == "nddo":
        scenario_nddo(options)
    elif options.scenario == "localri":
        scenario_localri(options)
    elif options.scenario == "spinor":
        scenario_spinor(options)
    else:
        scenario_program(options)
    if failures:
        sys.stderr.write("\n\n".join("FAILED: " + f for f in failures) + "\n")
        sys.exit(1)
    print("multi-process runs behave (%s)" % options.scenario)


if __name__ == "__main__":
    main()
