#!/usr/bin/env python3
"""Installs the build tree into a temporary prefix and runs the water example
with the installed program from another folder, with no "basis" variable: the
installed program must find its basis library in <prefix>/share/kelvane/basis.

    installed_tree.py CMAKE BUILD_DIR EXAMPLE_INPUT
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ENERGY = -75.98979581985  # water HF/cc-pVDZ, as the case basis_shipped_plain_name


def main():
    cmake, build, example = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    with tempfile.TemporaryDirectory() as top:
        prefix, elsewhere = os.path.join(top, "prefix"), os.path.join(top, "elsewhere")
        os.mkdir(elsewhere)
        r = subprocess.run([cmake, "--install", build, "--prefix", prefix], capture_output=True, text=True)
        if r.returncode != 0:
            sys.exit("FAILED: cmake --install: %s%s" % (r.stdout, r.stderr))
        program = os.path.join(prefix, "bin", "kelvane")
        library = os.path.join(prefix, "share", "kelvane", "basis", "cc-pvdz.bas")
        for path in (program, library):
            if not os.path.isfile(path):
                sys.exit("FAILED: %s is not installed" % path)
        shutil.copy(example, os.path.join(elsewhere, "water.inp"))
        env = dict(os.environ)
        env.pop("basis", None)
        r = subprocess.run([program, "water.inp"], cwd=elsewhere, env=env, capture_output=True, text=True,
                           timeout=600)
        m = re.search(r"^eng> E=(\S+)", r.stdout, re.M)
        if r.returncode != 0 or m is None or abs(float(m.group(1)) - ENERGY) > 1e-9:
            sys.exit("FAILED: exit %d, energy %s (expected %.11f)\n%s\n%s"
                     % (r.returncode, m.group(1) if m else "none", ENERGY, r.stdout[-3000:], r.stderr))


if __name__ == "__main__":
    main()
