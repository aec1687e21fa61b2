#!/usr/bin/env python3
"""Exit paths of a whole run, checked on the probe program.

Every run happens in a fresh folder that is also TMPDIR, with a group
"system" that asks for one scratch file, so that the removal of the scratch
files can be seen after each way the process ends.
"""
import glob
import os
import re
import signal
import subprocess
import sys
import tempfile

PROBE = os.path.abspath(sys.argv[1])
INPUT = "$system memory=2100 disk=1 $end\n"
failures = []


def check(condition, what, out="", err=""):
    if not condition:
        failures.append("%s\n--- stdout ---\n%s\n--- stderr ---\n%s" % (what, out, err))


def environment(work, mode):
    env = dict(os.environ, TMPDIR=work, KELVANE_PROBE=mode)
    env.pop("input", None)
    env.pop("output", None)
    return env


def scratch_left(work):
    return glob.glob(os.path.join(work, "tmp*.*"))


def run(mode, args=("input",), text=INPUT):
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "input"), "w") as f:
            f.write(text)
        proc = subprocess.run([PROBE] + list(args), cwd=work, env=environment(work, mode),
                              capture_output=True, text=True, timeout=60)
        return proc.returncode, proc.stdout, proc.stderr, scratch_left(work), work


SIGNAL6 = "\n  process 0 got signal 6\n"

# Normal end: start-up lines, the statistics block, no scratch file left.
status, out, err, left, work = run("normal")
check(status == 0, "normal end: status %d" % status, out, err)
check(not left, "normal end: scratch files left %s" % left, out, err)
lines = out.splitlines()
check(lines[0] == " probe banner", "normal end: banner first", out, err)
check(re.fullmatch(r" node   0: '.+'", lines[1] or "") is not None, "normal end: node line", out, err)
expected_block = "\n Memory: 2100m (2100m)\n Disk:   1g '%s'\n\n" % work
check(expected_block in out, "normal end: memory lines", out, err)
statistics = [
    r"",
    r" ============================================================",
    r"",
    r" Memory used = +\d+ KB",
    r"  Disk  used = +0 KB, +0 KB written, +0 KB read",
    r"",
    r" CPU  time = *\d+\.\d\d sec = *\d+\.\d\d min = *\d+\.\d\d hr = *\d+\.\d\d%",
    r" REAL time = *\d+\.\d\d sec = *\d+\.\d\d min = *\d+\.\d\d hr",
    r" ratio     = *\d+\.\d\d%",
    r"",
    r" date: \w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4}",
    r"",
    r" time: probe section                    : +\d+\.\d s CPU +\d+\.\d% used +\d+\.\d s wall",
]
tail = lines[lines.index(" probe task done") + 1:] if " probe task done" in lines else []
check(len(tail) == len(statistics) and all(re.fullmatch(p, l) for p, l in zip(statistics, tail)),
      "normal end: statistics block", out, err)
check(err == "", "normal end: nothing on stderr", out, err)

# Early normal end from inside a task.
status, out, err, left, _ = run("early")
check(status == 0 and not left and " REAL time =" in out, "early end", out, err)

# Fatal stop: the printed message survives, then the signal-6 line on both streams.
status, out, err, left, _ = run("fatal")
check(status == 1, "fatal stop: status %d" % status, out, err)
check(out.endswith(" probe stops\n" + SIGNAL6), "fatal stop: stdout", out, err)
check(err == SIGNAL6, "fatal stop: stderr", out, err)
check(not left, "fatal stop: scratch files left %s" % left, out, err)

# No input named: what is missing on standard error, then the signal line,
# before the banner.
status, out, err, _, _ = run("normal", args=())
check(status == 1 and out == SIGNAL6 and
      err == " no input file: name it on the command line or in the variable 'input'\n" + SIGNAL6,
      "no input: status %d" % status, out, err)

# A device or directory as input (/dev/zero would never end): refused.
for name in ("/dev/zero", "."):
    status, out, err, _, _ = run("normal", args=(name,))
    check(status == 1 and out == SIGNAL6 and
          err == " input file '%s' is not an ordinary file\n" % name + SIGNAL6,
          "non-regular input %s: status %d" % (name, status), out, err)

# Output that cannot be written (a full device): the message on standard
# error and status 1, never a normal end.
status, out, err, _, _ = run("normal", args=("input", "/dev/full"))
check(status == 1 and "0: the output could not be written (No space left on device)" in err,
      "full output device: status %d" % status, out, err)

# Input that cannot be opened.
status, out, err, _, _ = run("normal", args=("missing-input",))
check(status == 1 and out == SIGNAL6 and err == " input file 'missing-input'?.\n" + SIGNAL6,
      "unreadable input", out, err)

# Output that cannot be opened: the message, then the signal line.
status, out, err, _, _ = run("normal", args=("input", "no-such-dir/out"))
check(status == 1 and out == SIGNAL6 and
      err == "0: output file 'no-such-dir/out'?\n the output file 'no-such-dir/out' cannot be opened for writing"
             " (No such file or directory): name a file in an existing, writable folder\n" + SIGNAL6,
      "unwritable output: status %d" % status, out, err)

# Output named as the second argument (one node: argument k + 2, no "###").
with tempfile.TemporaryDirectory() as work:
    with open(os.path.join(work, "input"), "w") as f:
        f.write(INPUT)
    proc = subprocess.run([PROBE, "input", "run###.out"], cwd=work,
                          env=environment(work, "normal"), capture_output=True, text=True,
                          timeout=60)
    written = os.path.join(work, "run###.out")
    check(proc.returncode == 0 and proc.stdout == "" and os.path.exists(written)
          and " probe task done" in open(written).read(), "output argument", proc.stdout,
          proc.stderr)
    # With only the environment variable, "###" becomes the node number.
    env = environment(work, "normal")
    env["output"] = "env###.out"
    proc = subprocess.run([PROBE, "input"], cwd=work, env=env, capture_output=True, text=True,
                          timeout=60)
    check(proc.returncode == 0 and os.path.exists(os.path.join(work, "env000.out")),
          "output from the environment", proc.stdout, proc.stderr)

# A caught signal: SIGTERM while the task waits.
with tempfile.TemporaryDirectory() as work:
    with open(os.path.join(work, "input"), "w") as f:
        f.write(INPUT)
    proc = subprocess.Popen([PROBE, "input"], cwd=work, env=environment(work, "wait"),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    seen = []
    for line in proc.stdout:
        seen.append(line)
        if line == " probe waits\n":
            break
    had_files = bool(scratch_left(work))
    proc.send_signal(signal.SIGTERM)
    rest, err = proc.communicate(timeout=60)
    out = "".join(seen) + rest
    check(had_files, "signal: no scratch file while running", out, err)
    check(proc.returncode == 1, "signal: status %d" % proc.returncode, out, err)
    check(out.endswith(" probe waits\n\n  process 0 got signal 15\n"), "signal: stdout", out, err)
    check(err == "\n  process 0 got signal 15\n", "signal: stderr", out, err)
    check(not scratch_left(work), "signal: scratch files left", out, err)

if failures:
    sys.stderr.write("\n\n".join("FAILED: " + f for f in failures) + "\n")
    sys.exit(1)
print("all exit paths behave")
