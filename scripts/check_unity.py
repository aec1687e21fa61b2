#!/usr/bin/env python3
"""Checks that the unit-test sources compiled in unity batches (and those of
the MPI library probe in tests/mpi) cannot reach each other's file-scope
helpers.

    check_unity.py [ROOT]

The files of a unity batch are one translation unit and share one unnamed
namespace. A helper that one file defines at file scope (water(),
ensure_pool(), largest()) can then take the place of, or join the overloads
of, a name that another file of the folder takes from a header or a
using-directive, and that file's test quietly calls the neighbour's helper.
Names that both files define alike are left to the compiler, which refuses
them. Since the batches change whenever a file is added, every pair of
batched files of a folder is checked, not only the pairs of today's batches.

The check reads the sources as text: names defined at file scope (lines that
begin in the first column, the style of the tree) and the names of the test
support namespaces that the folder's tests/*.h headers declare and a
"using namespace" brings in. For every pair it prints the folder, the two
files and the name, and exits 1; the cure is to list one of the two files in
scripts/unity_alone.txt or to rename the helper.
"""
import collections
import glob
import os
import re
import sys

DEFINITIONS = [
    re.compile(r'^(?:template\s*<[^>]*>\s*)?(?:struct|class|union|enum(?: class)?)\s+(\w+)\s*(?:[:{]|final|$)'),
    re.compile(r'^using\s+(\w+)\s*='),
    re.compile(r'^namespace\s+(\w+)\s*='),
    re.compile(r'^(?:static\s+)?(?:inline\s+)?(?:constexpr|const)\s+[\w:<>,\s\*&]+?\s\**(\w+)\s*(?:\[[^\]]*\])*\s*(?:=|\{|;)'),
    re.compile(r'^(?:static\s+|inline\s+|template\s*<[^>]*>\s*)*(?!return\b|else\b|using\b|namespace\b|TEST|INSTANTIATE)'
               r'[\w:<>,\*&]+(?:\s+[\w:<>,\*&]+)*\s+[\*&]*(\w+)\s*\('),
    re.compile(r'^#define\s+(\w+)'),
    re.compile(r'^(?!return\b|using\b|namespace\b)[\w:<>]+(?:\s+[\w:<>]+)*\s+[\*&]*(\w+)\s*(?:=|\{|;)'),
]
# A second definition of these kinds is a compile error, never a quiet change.
REFUSED_TWICE = re.compile(r'^(struct|class|union|enum|using|namespace|const|constexpr|static const|#define)')
DIRECTIVE = re.compile(r'^using namespace\s+([\w:]+)\s*;', re.M)
TOKEN = re.compile(r'[A-Za-z_]\w*')


def definitions(path):
    """File-scope names of a source, each with the line that defines it."""
    found = {}
    with open(path, errors='replace') as f:
        for line in f:
            if line.startswith(('TEST', ' ', '}', '//', '#include')):
                continue
            for pattern in DEFINITIONS:
                m = pattern.match(line)
                if m:
                    found.setdefault(m.group(1), line.strip())
                    break
    return found


def tokens(text):
    text = re.sub(r'//[^\n]*', '', text)
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\])*"', '""', text)
    return set(TOKEN.findall(text))


def support_namespaces(root):
    """Names each test-support namespace declares, with those it takes in."""
    names = collections.defaultdict(set)
    inner = collections.defaultdict(set)
    for header in glob.glob(os.path.join(root, '**', 'tests', '*.h'), recursive=True):
        if os.path.relpath(header, root).startswith('build'):
            continue
        with open(header, errors='replace') as f:
            text = f.read()
        declared = set(definitions(header)) | set(re.findall(r'^using\s+[\w:]+::(\w+)\s*;', text, re.M))
        taken = {x.split('::')[-1] for x in DIRECTIVE.findall(text)}
        for ns in re.findall(r'^namespace\s+([\w:]+)\s*\{', text, re.M):
            ns = ns.split('::')[-1]
            if ns != 'kelvane':
                names[ns] |= declared
                inner[ns] |= taken
    for _ in range(4):
        for ns in list(inner):
            for other in inner[ns]:
                names[ns] |= names.get(other, set())
    return names


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    with open(os.path.join(root, 'scripts', 'unity_alone.txt')) as f:
        alone = {line.strip() for line in f if line.strip() and not line.startswith('#')}
    namespaces = support_namespaces(root)
    folders = collections.defaultdict(list)
    for path in sorted(glob.glob(os.path.join(root, '**', 'tests', '*.cpp'), recursive=True)):
        rel = os.path.relpath(path, root)
        if rel.startswith(('build', 'tests' + os.sep)) or rel in alone:
            continue
        folders[os.path.dirname(os.path.dirname(rel))].append(rel)
    # The MPI library probe (tests/mpi) is batched as well; the functions its
    # header declares are defined once and shared by design.
    shared = collections.defaultdict(set)
    for path in sorted(glob.glob(os.path.join(root, 'tests', 'mpi', 'library_probe*.cpp'))):
        rel = os.path.relpath(path, root)
        if rel not in alone:
            folders[os.path.join('tests', 'mpi')].append(rel)
    for header in glob.glob(os.path.join(root, 'tests', 'mpi', '*.h')):
        shared[os.path.join('tests', 'mpi')] |= set(definitions(header))
    pairs = 0
    for folder, files in sorted(folders.items()):
        info = {}
        for rel in files:
            with open(os.path.join(root, rel), errors='replace') as f:
                text = f.read()
            info[rel] = (definitions(os.path.join(root, rel)),
                         {x.split('::')[-1] for x in DIRECTIVE.findall(text)}, tokens(text))
        for a in files:
            own, directives, _ = info[a]
            brought = dict(own)
            for ns in directives:
                for name in namespaces.get(ns, ()):
                    brought.setdefault(name, 'using namespace ' + ns)
            for b in files:
                if a == b:
                    continue
                defined, taken, used = info[b]
                for name, line in brought.items():
                    if name not in used or name in shared[folder]:
                        continue
                    if line.startswith('using namespace '):
                        if line.split()[-1] in taken or name in defined:
                            continue
                    elif name in defined and (defined[name] == line or REFUSED_TWICE.match(line)):
                        continue
                    print(f'{folder}: {os.path.basename(b)} uses {name}, which {os.path.basename(a)} '
                          f'defines or takes in ({line[:70]})')
                    pairs += 1
    if pairs:
        print(f'check_unity: {pairs} uses could reach a neighbour\'s helper in a unity batch; '
              'list one of the two files in scripts/unity_alone.txt or rename the helper')
        return 1
    print(f'check_unity: {sum(len(f) for f in folders.values())} batched test files, no shared helper names')
    return 0


if __name__ == '__main__':
    sys.exit(main())
