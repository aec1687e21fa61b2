#!/usr/bin/env python3
"""Whole-program runs of Kelvane against its standard streams and batch limits.

    streams_and_limits.py KELVANE BASIS_FOLDER

Each row of the table runs the program in a fresh folder (with its scratch
folder TMPDIR inside) and checks exit status 1, a line on standard error,
the input file unchanged and nothing left in the scratch folder:

  - an output name that is the input file (the same name, another path, a
    symbolic or a hard link, names from the variables "input" and "output")
    is refused before the input is touched;
  - a stop whose message standard output cannot take (/dev/full, a stream
    open for reading only, a closed one) still shows the message on standard
    error, and a run with standard output closed never writes its output
    into a file it opens (a scratch file);
  - the batch limits on file size and CPU time end the run with the signal
    line and the scratch files removed.
"""
import os
import resource
import subprocess
import sys
import tempfile

WATER = """$molecule units=b cartesian
 8  0.000000000000   0.000000000000   0.000000000000
 1  0.000000000000   1.430428809173   1.107157044534
 1  0.000000000000  -1.430428809173   1.107157044534
$end
"""
SMALL = "$control task=energy theory=hf basis=sto-3g.bas $end\n" + WATER
REFUSED = "$control task=energy theory=hf2 basis=sto-3g.bas $end\n$integral direct=1 $end\n" + WATER
REFUSED_TEXT = "theory HF2 needs stored integrals"
# Scratch files on disk (one of at most 1 GiB), a few MB of records.
CCSD_DZ = "$control task=energy theory=ccsd basis=cc-pvdz.bas $end\n$system disk=1 $end\n" + WATER
# Far more than the one CPU second of the limit, on any machine (the limit
# ends it after that second).
CCSD_QZ = CCSD_DZ.replace("cc-pvdz", "cc-pvqz")

SAME = "is the input file"
LOST = "the output could not be written"


def file_size_limit():
    resource.setrlimit(resource.RLIMIT_FSIZE, (1 << 20, 1 << 20))


def cpu_limit():
    # A soft limit below the hard one, as batch systems set them: the soft
    # limit sends SIGXCPU (at the hard limit the kernel sends SIGKILL).
    resource.setrlimit(resource.RLIMIT_CPU, (1, resource.RLIM_INFINITY))


# name, input, arguments, variables, links made first, standard output
# ("pipe", "full", "read-only" or "closed"), limit, text expected on standard
# error (and, after "|", a text that must not be there)
CASES = [
    ("output named as the input", SMALL, ["input", "input"], {}, [], "pipe", None, SAME),
    ("output by another path", SMALL, ["input", "./input"], {}, [], "pipe", None, SAME),
    ("output a symbolic link", SMALL, ["input", "link"], {}, [("symbolic", "link")], "pipe", None, SAME),
    ("output a hard link", SMALL, ["input", "hard"], {}, [("hard", "hard")], "pipe", None, SAME),
    ("names from the variables", SMALL, [], {"input": "input", "output": "link"},
     [("symbolic", "link")], "pipe", None, SAME),
    ("stop, output on /dev/full", REFUSED, ["input"], {}, [], "full", None, REFUSED_TEXT),
    ("stop, output read-only", REFUSED, ["input"], {}, [], "read-only", None, REFUSED_TEXT),
    ("stop, output closed", REFUSED, ["input"], {}, [], "closed", None, REFUSED_TEXT),
    ("result, output on /dev/full", SMALL, ["input"], {}, [], "full", None, LOST),
    ("result, output closed, scratch files", CCSD_DZ, ["input"], {}, [], "closed", None,
     LOST + " (Bad file descriptor)|got signal"),
    ("file-size limit", CCSD_DZ, ["input"], {}, [], "pipe", file_size_limit, "got signal 25"),
    ("CPU-time limit", CCSD_QZ, ["input"], {}, [], "pipe", cpu_limit, "got signal 24"),
]


def run_case(kelvane, basis, case):
    name, text, args, variables, links, stdout, limit, expected = case
    with tempfile.TemporaryDirectory(prefix="kelvane-streams-") as work:
        scratch = os.path.join(work, "scratch")
        os.mkdir(scratch)
        path = os.path.join(work, "input")
        with open(path, "w") as f:
            f.write(text)
        for kind, link in links:
            (os.symlink if kind == "symbolic" else os.link)(path, os.path.join(work, link))
        env = {k: v for k, v in os.environ.items() if k not in ("input", "output")}
        env.update({"TMPDIR": scratch, "basis": basis})
        env.update(variables)
        if stdout == "full":
            out = open("/dev/full", "w")
        elif stdout == "read-only":
            out = open(path, "r")
        else:
            out = subprocess.PIPE
        start = limit
        if stdout == "closed":
            start = lambda: os.close(1)  # noqa: E731
        try:
            proc = subprocess.run([kelvane] + args, cwd=work, env=env, stdout=out,
                                  stderr=subprocess.PIPE, text=True, timeout=300,
                                  preexec_fn=start)
        finally:
            if out is not subprocess.PIPE:
                out.close()
        problems = []
        if proc.returncode != 1:
            problems.append("exit status %d, expected 1" % proc.returncode)
        expected, _, unwanted = expected.partition("|")
        if expected not in proc.stderr:
            problems.append("standard error lacks %r" % expected)
        if unwanted and unwanted in proc.stderr:
            problems.append("standard error holds %r" % unwanted)
        with open(path) as f:
            if f.read() != text:
                problems.append("the input file was changed")
        left = os.listdir(scratch)
        if left:
            problems.append("scratch files left: %s" % " ".join(sorted(left)))
        if problems:
            return "%s: %s\n--- stdout ---\n%s\n--- stderr ---\n%s" % (
                name, "; ".join(problems), (proc.stdout or "")[-2000:], proc.stderr[-2000:])
        return None


def main():
    kelvane, basis = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    failures = [r for r in (run_case(kelvane, basis, c) for c in CASES) if r]
    for f in failures:
        sys.stderr.write("FAILED: %s\n" % f)
    print("%d of %d runs as expected" % (len(CASES) - len(failures), len(CASES)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
