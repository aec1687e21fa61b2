#!/usr/bin/env python3
"""Installs the build tree into a temporary prefix and runs the water example
and the NDDO1 example beside it with the installed program from another
folder, with no "basis" variable: the installed program must find its basis
library in <prefix>/share/kelvane/basis and the shipped model parameter sets
(data/*.dat, named by their plain names) in <prefix>/share/kelvane/data.

    installed_tree.py CMAKE BUILD_DIR EXAMPLE_INPUT
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ENERGY = -75.98979581985  # water HF/cc-pVDZ, as the case basis_shipped_plain_name
MODEL_EXAMPLE = "nddo1_formamide.inp"
MODEL_ENERGY = -166.7490436497  # the energy tests/tools/shipped_models.py records
MODEL_SETS = ["nddo1-sto3g.dat", "mm0-sto3g.dat", "mm-sto3g.dat", "qm-sto3g.dat", "nddo-631g.dat"]


def run_installed(program, folder, name, energy, library):
    """Runs the job; its energy must match and its output name the installed library."""
    env = dict(os.environ)
    env.pop("basis", None)
    r = subprocess.run([program, name], cwd=folder, env=env, capture_output=True, text=True, timeout=600)
    m = re.search(r"^eng> E=(\S+)", r.stdout, re.M)
    if r.returncode != 0 or m is None or abs(float(m.group(1)) - energy) > 1e-9:
        sys.exit("FAILED: %s: exit %d, energy %s (expected %.11f)\n%s\n%s"
                 % (name, r.returncode, m.group(1) if m else "none", energy, r.stdout[-3000:], r.stderr))
    if "'%s'" % library not in r.stdout:
        sys.exit("FAILED: %s did not read the installed %s\n%s" % (name, library, r.stdout[-3000:]))


def main():
    cmake, build, example = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    with tempfile.TemporaryDirectory() as top:
        prefix, elsewhere = os.path.join(top, "prefix"), os.path.join(top, "elsewhere")
        os.mkdir(elsewhere)
        r = subprocess.run([cmake, "--install", build, "--prefix", prefix], capture_output=True, text=True)
        if r.returncode != 0:
            sys.exit("FAILED: cmake --install: %s%s" % (r.stdout, r.stderr))
        program = os.path.join(prefix, "bin", "kelvane")
        share = os.path.join(prefix, "share", "kelvane")
        expected = [program, os.path.join(share, "basis", "cc-pvdz.bas")]
        expected += [os.path.join(share, "data", name) for name in MODEL_SETS]
        for path in expected:
            if not os.path.isfile(path):
                sys.exit("FAILED: %s is not installed" % path)
        # the inputs the sets are made from stay in the source tree
        extra = sorted(set(os.listdir(os.path.join(share, "data"))) - set(MODEL_SETS))
        if extra:
            sys.exit("FAILED: more than the model sets installed in share/kelvane/data: %s" % extra)
        shutil.copy(example, os.path.join(elsewhere, "water.inp"))
        run_installed(program, elsewhere, "water.inp", ENERGY, os.path.join(share, "basis", "cc-pvdz.bas"))
        shutil.copy(os.path.join(os.path.dirname(example), MODEL_EXAMPLE), os.path.join(elsewhere, MODEL_EXAMPLE))
        run_installed(program, elsewhere, MODEL_EXAMPLE, MODEL_ENERGY, os.path.join(share, "data", "nddo1-sto3g.dat"))


if __name__ == "__main__":
    main()
