#!/usr/bin/env python3
"""Runs every input shown in README.md and checks it as a user would see it.

    readme_inputs.py KELVANE README BASIS_DIR

The README marks its inputs as fenced blocks tagged "kelvane". Each runs with
KELVANE in a fresh temporary folder (removed afterwards, also on failure),
with "basis" naming BASIS_DIR, and must end with exit status 0 and an
"eng> E=" line. A line "Result: E = <number> Eh" after a block (before the
next fenced block) gives the energy the README states; the printed energy
must round to it. A workflow whose input takes the results of the run before
it carries, right after its block, the comment line

    <!-- readme_inputs: append the last eng> block of the input above -->

and runs with the last "eng>" block of the previous input's output appended,
its "eng>" prefixes removed, as the README tells the reader to do (a given
Hessian as group $energy).

The commands of the "Quick start" section (fenced blocks tagged "sh") are
checked too: a "build/kelvane IN OUT" command runs with the first input block
of that section written to IN and must leave OUT holding an "eng> E=" line;
a "bash SCRIPT ARGS" command must name a script and files that exist (the
scripts themselves, which build the program, run in CI). A document without
a "Quick start" section (docs/workflows.md) has its inputs checked alone.

    readme_inputs.py --list README
    readme_inputs.py --first-input README

print the Quick start commands, one a line, and the first input of that
section (for CI, which runs the commands).
"""
import os
import re
import shlex
import subprocess
import sys
import tempfile

FENCE = re.compile(r"^```(\S*)\s*$")
RESULT = re.compile(r"^Result: E = (-?[0-9]+\.([0-9]+)) Eh\s*$")
ENERGY = re.compile(r"^eng> E=([-+0-9.eE]+)\s*$", re.M)
APPEND = re.compile(r"^<!-- readme_inputs: append the last eng> block of the input above -->\s*$")


def read_blocks(path):
    """Fenced blocks in order: (section, tag, text, stated energy or None)."""
    blocks, section, tag, body = [], "", None, []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, line in enumerate(lines, 1):
        m = FENCE.match(line)
        if tag is None:
            if line.startswith("## "):
                section = line[3:].strip()
            elif m:
                tag, body, start = m.group(1), [], number
            elif APPEND.match(line) and blocks and blocks[-1]["tag"] == "kelvane":
                blocks[-1]["append"] = True
            else:
                r = RESULT.match(line)
                if r and blocks and blocks[-1]["tag"] == "kelvane":
                    if blocks[-1]["result"] is not None:
                        raise SystemExit(f"{path}:{number}: a second Result line for one input")
                    blocks[-1]["result"] = (float(r.group(1)), len(r.group(2)))
        elif m and m.group(1) == "":
            blocks.append({"section": section, "tag": tag, "text": "\n".join(body) + "\n",
                           "line": start, "result": None, "append": False})
            tag = None
        else:
            body.append(line)
    if tag is not None:
        raise SystemExit(f"{path}: the fenced block opened on line {start} is not closed")
    return blocks


def quick_start_commands(blocks):
    commands = []
    for b in blocks:
        if b["section"] == "Quick start" and b["tag"] == "sh":
            for line in b["text"].split("\n"):
                line = line.split("#", 1)[0].strip()
                if line:
                    commands.append(line)
    return commands


def run(kelvane, args, folder, basis):
    env = dict(os.environ, basis=basis, TMPDIR=folder)
    return subprocess.run([kelvane] + args, cwd=folder, env=env, capture_output=True, text=True,
                          timeout=600)


def last_energy_block(text):
    """The last eng> block of an output without its prefixes, as
    awk '/^eng>\\$Energy/{b=""} /^eng>/{sub(/^eng>/,""); b=b $0 "\\n"} END{printf "%s", b}'
    cuts it."""
    block = []
    for line in text.split("\n"):
        if line.startswith("eng>$Energy"):
            block = []
        if line.startswith("eng>"):
            block.append(line[len("eng>"):])
    return "".join(l + "\n" for l in block)


def check_energy(text, stated, where):
    """Empty when the output's last eng> energy rounds to the stated one."""
    found = ENERGY.findall(text)
    if not found:
        return [f"{where}: no 'eng> E=' line in the output"]
    if stated is None:
        return []
    value, digits = stated
    energy = float(found[-1])
    if abs(energy - value) > 0.5 * 10.0 ** -digits + 1e-12:
        return [f"{where}: the output gives E = {energy:.10f}, the README states {value:.{digits}f}"]
    return []


def main(argv):
    if len(argv) == 3 and argv[1] == "--list":
        print("\n".join(quick_start_commands(read_blocks(argv[2]))))
        return 0
    if len(argv) == 3 and argv[1] == "--first-input":
        first = next(b for b in read_blocks(argv[2]) if b["section"] == "Quick start" and b["tag"] == "kelvane")
        sys.stdout.write(first["text"])
        return 0
    if len(argv) != 4:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 1
    kelvane, readme, basis = os.path.abspath(argv[1]), argv[2], os.path.abspath(argv[3])
    top = os.path.dirname(os.path.abspath(readme))
    blocks = read_blocks(readme)
    inputs = [b for b in blocks if b["tag"] == "kelvane"]
    failures = []
    previous = None  # the output of the input before, for an appended eng> block
    if not inputs:
        failures.append(f"{readme}: no input blocks (fenced 'kelvane')")
    for b in inputs:
        where = f"{readme}:{b['line']} ({b['section']})"
        text = b["text"]
        if b["append"]:
            given = last_energy_block(previous) if previous is not None else ""
            if not given:
                failures.append(f"{where}: no eng> block of the input above to append")
                previous = None
                continue
            text += given
        with tempfile.TemporaryDirectory(prefix="kelvane-readme-") as folder:
            with open(os.path.join(folder, "job.inp"), "w", encoding="utf-8") as f:
                f.write(text)
            p = run(kelvane, ["job.inp"], folder, basis)
        previous = p.stdout if p.returncode == 0 else None
        if p.returncode != 0:
            tail = "\n".join(p.stdout.strip().split("\n")[-4:])
            failures.append(f"{where}: exit status {p.returncode}\n{tail}")
            continue
        problems = check_energy(p.stdout, b["result"], where)
        failures += problems
        if not problems:
            print(f"ok  {where}: E = {ENERGY.findall(p.stdout)[-1]}")

    commands = quick_start_commands(blocks)
    first = next((b for b in blocks if b["section"] == "Quick start" and b["tag"] == "kelvane"), None)
    if not commands and any(b["section"] == "Quick start" for b in blocks):
        failures.append(f"{readme}: no commands in the Quick start section")
    for command in commands:
        before = len(failures)
        words = shlex.split(command)
        if words[0] == "build/kelvane" and len(words) == 3 and first is not None:
            with tempfile.TemporaryDirectory(prefix="kelvane-readme-") as folder:
                with open(os.path.join(folder, words[1]), "w", encoding="utf-8") as f:
                    f.write(first["text"])
                p = run(kelvane, words[1:], folder, basis)
                out = os.path.join(folder, words[2])
                text = open(out, encoding="utf-8").read() if os.path.exists(out) else None
            if p.returncode != 0:
                failures.append(f"Quick start '{command}': exit status {p.returncode}")
            elif text is None:
                failures.append(f"Quick start '{command}': no output file {words[2]}")
            else:
                failures += check_energy(text, first["result"], f"Quick start '{command}'")
        elif words[0] == "bash" and len(words) >= 2:
            # the script and the files it is given by path (a bare name such
            # as my_job.inp is the reader's own input); .ci/run runs them
            for name in [words[1]] + [w for w in words[2:] if "/" in w]:
                if not os.path.exists(os.path.join(top, name)):
                    failures.append(f"Quick start '{command}': {name} does not exist")
        else:
            failures.append(f"Quick start '{command}': not a command this test knows how to check")
        if len(failures) == before:
            print(f"ok  Quick start: {command}")

    for f in failures:
        print("FAILED " + f)
    print(f"{len(inputs)} README inputs, {len(commands)} Quick start commands, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
