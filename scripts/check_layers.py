#!/usr/bin/env python3
"""Includes run one way only: down the written order of layers.

Every `#include "x/..."` in a folder's sources (its tests/ and bench/ count as
the folder's own) must name a header in the same layer or one below it. The
order, lowest first, is LAYERS below; folders listed together form one layer
and may include each other. A subfolder may be listed on its own and then
has its own layer; every other file belongs to the longest listed folder
that holds it. The top-level tests/ folder (whole-program test
tools) sits above every layer; its headers may be included by any folder's
tests/.

Upward includes that are known and still to be moved are listed in
scripts/layer_exceptions.txt, one "from-file -> included-header" a line. The
check fails on an upward include missing from that list, and on a listed one
that no longer exists, so the list can only shrink.

    python3 scripts/check_layers.py [TREE]   check TREE (default: this tree)
    python3 scripts/check_layers.py --list [TREE]
                                             print every upward include in
                                             the list's format

A top-level folder with a CMakeLists.txt that is not in LAYERS is an error:
a new folder takes its place in the order first.
"""
import os
import re
import sys

# Lowest first. Keep in step with docs/layout.md.
LAYERS = [
    ["runtime"],
    ["linalg"],
    ["molecule"],
    ["integrals"],
    # Functionals and their derivatives at points.
    ["xc"],
    # Molecular grids and the exchange-correlation integration on them.
    ["grid"],
    # Readers of the input groups and options, and the job data they fill.
    ["input"],
    ["scf"],
    ["correlation"],
    ["ri"],
    # Kohn-Sham DFT: its SCF drivers and response.
    ["dft"],
    ["properties"],
    ["nddo", "qmmodel", "mm"],
    ["geometry"],
    ["relativistic"],
    ["fitting"],
    ["generated"],
    ["job"],
]
TESTS = "tests"
EXCEPTIONS = os.path.join("scripts", "layer_exceptions.txt")
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of():
    rank = {}
    for level, folders in enumerate(LAYERS):
        for folder in folders:
            rank[folder] = level
    return rank


def source_files(tree, folder):
    for root, dirs, files in os.walk(os.path.join(tree, folder)):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.join(root, name)


def owner(path, rank):
    """The longest listed folder holding path (a path inside the tree)."""
    parts = path.split("/")
    for length in range(len(parts) - 1, 0, -1):
        folder = "/".join(parts[:length])
        if folder in rank:
            return folder
    return None


def upward_includes(tree):
    """(from-file, line, header, from-folder, header-folder) of each upward
    include, and the names of top-level project folders missing from LAYERS."""
    rank = layer_of()
    unplaced = []
    for name in sorted(os.listdir(tree)):
        path = os.path.join(tree, name)
        if (os.path.isdir(path) and not name.startswith(".") and name not in rank
                and name != TESTS and os.path.isfile(os.path.join(path, "CMakeLists.txt"))):
            unplaced.append(name)
    found = []
    for top_folder in sorted(name for name in rank if "/" not in name):
        for path in source_files(tree, top_folder):
            rel = os.path.relpath(path, tree).replace(os.sep, "/")
            folder = owner(rel, rank)
            in_tests = "/tests/" in rel
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    header = match.group(1)
                    if "/" not in header:
                        continue
                    if header.split("/", 1)[0] == TESTS:
                        if not in_tests:
                            found.append((rel, number, header, folder, TESTS))
                        continue
                    target = owner(header, rank)
                    if target is not None and rank[target] > rank[folder]:
                        found.append((rel, number, header, folder, target))
    return found, unplaced


def read_exceptions(tree):
    path = os.path.join(tree, EXCEPTIONS)
    entries, problems = [], []
    if not os.path.isfile(path):
        return entries, problems
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = [part.strip() for part in line.split("->")]
            if len(parts) != 2 or not all(parts):
                problems.append(f"{EXCEPTIONS}:{number}: expected \"from-file -> included-header\", got \"{line}\"")
                continue
            entries.append((parts[0], parts[1], number))
    return entries, problems


def main(argv):
    listing = "--list" in argv
    args = [arg for arg in argv if arg != "--list"]
    if len(args) > 1 or any(arg.startswith("-") for arg in args):
        print("usage: check_layers.py [--list] [TREE]", file=sys.stderr)
        return 1
    tree = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    if not os.path.isdir(tree):
        print(f"check_layers: no such folder: {tree}", file=sys.stderr)
        return 1
    found, unplaced = upward_includes(tree)
    if listing:
        for rel, _, header, _, _ in sorted(set((f[0], 0, f[2], f[3], f[4]) for f in found)):
            print(f"{rel} -> {header}")
        return 0

    entries, problems = read_exceptions(tree)
    listed = {}
    for rel, header, number in entries:
        if (rel, header) in listed:
            problems.append(f"{EXCEPTIONS}:{number}: listed twice: {rel} -> {header}")
        listed[(rel, header)] = number
    present = set()
    for rel, number, header, folder, top in found:
        present.add((rel, header))
        if (rel, header) not in listed:
            where = "above every layer" if top == TESTS else f"above {folder}/"
            problems.append(f"upward include: {rel}:{number} includes \"{header}\" ({top}/ is {where})")
    for (rel, header), number in sorted(listed.items(), key=lambda item: item[1]):
        if (rel, header) not in present:
            problems.append(f"{EXCEPTIONS}:{number}: no longer an upward include, remove the line: {rel} -> {header}")
    for name in unplaced:
        problems.append(f"folder {name}/ has no place in the order of layers (scripts/check_layers.py)")

    for problem in problems:
        print(problem)
    if problems:
        print(f"layer check failed: {len(problems)} problem(s)")
        return 1
    print(f"layer check: no new upward includes ({len(present)} known ones still to move)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
