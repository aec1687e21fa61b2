#!/usr/bin/env python3
"""The MPI derivation of the NDDO set's rebuild (scripts/make_models.py --mpi).

- The hydrogen tables derived on the species of the shipped file through
  the script's MPI runner on two processes are, byte for byte, the tables
  of the serial run.
- Wrong options stop with status 1 and a message naming what is wrong,
  before any run.

usage: check_make_models_mpi.py KELVANE KELVANE_MPI SOURCE_TREE
"""
import os
import shutil
import subprocess
import sys
import tempfile

kelvane, kelvane_mpi, tree = (os.path.abspath(a) for a in sys.argv[1:4])
sys.path.insert(0, os.path.join(tree, "scripts"))
import make_models  # noqa: E402

failed = []
with open(os.path.join(tree, "data", "nddo-631g.dat"), encoding="ascii") as f:
    shipped = f.read()
species = shipped[shipped.index("$nddo\n"):shipped.index("$nddo1\n")]
derive = ("$control task=nddo_integral basis=./species.dat $end\n"
          "$integral atom=1 %s $end\n" % make_models.NDDO_DERIVATION)
os.environ["basis"] = os.path.join(tree, "basis")
tables = {}
with tempfile.TemporaryDirectory() as work:
    with open(os.path.join(work, "species.dat"), "w", encoding="ascii") as f:
        f.write(species)
    for label, out in (("serial", lambda: make_models.run(kelvane, work, "derive.inp", derive)),
                       ("2 processes", lambda: make_models.run_mpi((shutil.which("mpirun"), kelvane_mpi, 2),
                                                                   work, "derive.inp", derive))):
        text = out()
        tables[label] = "".join(make_models.group(text, g) for g in ("$nddo1", "$nddo2", "$nddo3"))
if tables["serial"] != tables["2 processes"]:
    failed.append("the hydrogen tables on 2 processes differ from the serial ones")

script = os.path.join(tree, "scripts", "make_models.py")
for args, message in (
        (["--processes=2", kelvane], "--processes needs --mpi=KELVANE_MPI"),
        (["--set=nddo", "--mpi=" + kelvane_mpi, "--processes=0", kelvane], "--processes needs a whole number"),
        (["--set=nddo", "--mpi=" + kelvane_mpi, "--processes=2;true", kelvane], "--processes needs a whole number"),
        (["--set=nddo", "--mpi=/no/such/program", kelvane], "the MPI program '/no/such/program' is not"),
        (["--mpi=" + kelvane_mpi, kelvane], "--mpi runs the derivation of the NDDO set only"),
        (["--set=nddo", "--threads=2", kelvane], "unknown option '--threads=2'")):
    proc = subprocess.run([sys.executable, script] + args, capture_output=True, text=True, timeout=60)
    if proc.returncode != 1 or message not in proc.stderr:
        failed.append("make_models.py %s: status %d, %r" % (" ".join(args), proc.returncode, proc.stderr[-300:]))

for line in failed:
    print("FAILED: " + line)
print("%d checks failed" % len(failed) if failed else "all checks passed")
sys.exit(1 if failed else 0)
