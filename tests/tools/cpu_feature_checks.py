#!/usr/bin/env python3
"""Every test of a processor extension in the program's code goes through
RT_CPU_SUPPORTS (runtime/build_options.h), so that KELVANE_KERNELS=generic
reaches every kernel's plain form.

  cpu_feature_checks.py SOURCE_ROOT
"""
import os
import sys

SKIP_DIRS = {"tests", "bench", "build", ".git"}


def main():
    root = os.path.abspath(sys.argv[1])
    bad = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in SKIP_DIRS and not d.startswith("build")]
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            if rel == os.path.join("runtime", "build_options.h"):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    if "__builtin_cpu_supports(" in line:
                        bad.append("%s:%d: %s" % (rel, number, line.strip()))
    for b in bad:
        print("use RT_CPU_SUPPORTS: " + b)
    print("%d passed, %d failed" % (0 if bad else 1, 1 if bad else 0))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
