#!/usr/bin/env python3
"""Checks that the sources compiled in unity batches (the unit tests, those of
the MPI library probe in tests/mpi, and the library sources) cannot reach
each other's file-scope helpers.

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
begin in the first column, the style of the tree; those of a namespace nested
in the unnamed one count under that namespace's name), the using-declarations
at file scope, and the names of the test support namespaces that the tests/*.h
headers declare and a "using namespace" brings in, each with the helper it
stands for (a support namespace that takes another's helper in offers the same
helper). A use is a name's plain or kelvane:: use; members (after . and ->,
or a macro's argument that the macro puts after them), names qualified by
another namespace or a class, and the names that the file's own variables,
parameters or fixture members answer where it uses them are no uses. A file's
own definition or using-declaration hides what a neighbour's using-directive
brings (those names stand around the unnamed namespace), and two using-
directives or -declarations of one helper change nothing. For every pair it
prints the folder, the two files and the name, and exits 1; the cure is to
list one of the two files in scripts/unity_alone.txt or to rename the helper.

The library sources are batched per library (a folder with a CMakeLists.txt
that calls kelvane_library, with the subfolders it takes in), except the
generated libraries under generated/ and the generated tables named in
KELVANE_GENERATED_SOURCES, which always compile alone. A library's functions
with external linkage are one entity in the whole program, batched or not;
what a batch changes is the reach of the names of internal linkage: the
helpers of an unnamed namespace, static functions and variables, constants,
types, aliases and using-declarations at file scope, macros that are not
undefined again, and using-directives at file scope (which bring a
namespace's names into every later file of the batch). For those the same
rules hold as for the tests; a using-directive is checked against the names
that the headers of the whole tree declare in its namespace. A library
source's variable or parameter of a neighbour's helper's name hides the
helper only in the functions that declare it.

A batched file (test or library source) with a "#pragma GCC optimize" or
"#pragma GCC target" is reported too: the pragma would hold for the files
after it in its batch, so such a file compiles alone.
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
UNSCOPED_ENUM = re.compile(r'^enum(?!\s+class\b)(?:\s+\w+)?(?:\s*:\s*[\w:]+)?\s*\{([^}]*)\}', re.M)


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
        # The enumerators of an unscoped enumeration at file scope are
        # file-scope names too (an unnamed one has no other name).
        f.seek(0)
        for m in UNSCOPED_ENUM.finditer(f.read()):
            for name in re.findall(r'(\w+)\s*(?:=[^,]*)?(?:,|$)', re.sub(r'//[^\n]*', '', m.group(1)).strip()):
                found.setdefault(name, m.group(0).split('\n')[0].strip())
    return found


def brought_names(own, directives, namespaces):
    """The names a library source brings into the rest of its batch: its own file-scope
    names, and those of the namespaces its using-directives take in."""
    brought = dict(own)
    for ns in directives:
        for name in namespaces.get(ns, ()):
            brought.setdefault(name, 'using namespace ' + ns)
    return brought


def reaches(name, line, defined, taken):
    """Whether a name another library source brings (line: its definition, or the
    using-directive that takes it in) can answer this file's use of it, given
    this file's own definitions and using-directives. Two definitions alike,
    or a second one of a kind the compiler refuses, are the compiler's."""
    if line.startswith('using namespace '):
        return not (line.split()[-1] in taken or name in defined)
    return not (name in defined and (defined[name] == line or REFUSED_TWICE.match(line)))


def support_namespaces(root):
    """Names each test-support namespace declares, with those it takes in:
    for each name the entity it stands for ("ns::name" of the namespace that
    defines it, followed through the using-declarations that take it from
    one namespace into another). The entity tells apart two namespaces that
    offer one helper (driver_test::printed is testing_support::printed) from
    two that offer different ones."""
    own = collections.defaultdict(dict)        # ns -> name -> the entity as written
    inner = collections.defaultdict(set)
    for header in glob.glob(os.path.join(root, '**', 'tests', '*.h'), recursive=True):
        if os.path.relpath(header, root).startswith('build'):
            continue
        with open(header, errors='replace') as f:
            text = f.read()
        declared = set(definitions(header))
        taken_from = {m.group(2): m.group(1).split('::')[-1]
                      for m in re.finditer(r'^using\s+([\w:]+)::(\w+)\s*;', text, re.M)}
        taken = {x.split('::')[-1] for x in DIRECTIVE.findall(text)}
        for ns in re.findall(r'^namespace\s+([\w:]+)\s*\{', text, re.M):
            ns = ns.split('::')[-1]
            if ns != 'kelvane':
                for name in declared:
                    own[ns].setdefault(name, ns + '::' + name)
                for name, source in taken_from.items():
                    own[ns].setdefault(name, source + '::' + name)
                inner[ns] |= taken

    def entity(written, seen=()):
        ns, name = written.rsplit('::', 1)
        target = own.get(ns, {}).get(name)
        if target is None or target == written or written in seen:
            return written
        return entity(target, seen + (written,))

    names = {ns: {name: entity(w) for name, w in found.items()} for ns, found in own.items()}
    for _ in range(4):
        for ns in list(inner):
            for other in inner[ns]:
                for name, e in names.get(other, {}).items():
                    names.setdefault(ns, {}).setdefault(name, e)
    return names


def use_qualifier(text, start):
    """How the identifier at start is named: None for a member (after . or
    ->, a designated initialiser's .name too), '' for a plain name or one
    qualified by kelvane:: (the unnamed namespace's names answer both), else
    its qualifier: a namespace or class name, '::' for the global namespace,
    '>' after template arguments. (Read backwards by hand: a regular
    expression over the text before each name took most of the check's time.)"""
    k = start - 1
    while k >= 0 and text[k].isspace():
        k -= 1
    if k >= 7 and text[k - 7:k + 1] == 'template' and (k < 8 or not (text[k - 8].isalnum() or text[k - 8] == '_')):
        j = k - 8
        while j >= 0 and text[j].isspace():
            j -= 1
        if j >= 0 and (text[j] == '.' or text[j - 1:j + 1] == '->'):
            return None
    if k >= 0 and text[k] == '.':
        return None
    if k >= 1 and text[k - 1:k + 1] == '->':
        return None
    if k < 1 or text[k - 1:k + 1] != '::':
        return ''
    k -= 2
    while k >= 0 and text[k].isspace():
        k -= 1
    if k >= 0 and text[k] == '>':
        return '>'
    j = k
    while j >= 0 and (text[j].isalnum() or text[j] == '_'):
        j -= 1
    qualifier = text[j + 1:k + 1]
    if not qualifier:
        return '::'
    return '' if qualifier == 'kelvane' else qualifier


def test_scope(head):
    """The kind of scope a brace of a test source opens, with a namespace's name."""
    kind = scope_kind(head)
    return kind, namespace_name(head) if kind == 'ns' else None


def scan_test_source(path):
    """What a test source brings into the rest of its batch and what it
    looks up there: its file-scope names (name -> defining line; a name of
    a namespace nested in the unnamed one as "inner::name", reached only
    through that qualifier), the namespaces its file-scope using-directives
    take in (those of a nested namespace as "inner::ns"), its file-scope
    using-declarations (name -> "ns::name"), and the names it uses: plain
    ones and "Q::name" for those qualified by another namespace or a class
    (kelvane:: counts as plain; members after . and ->, the macro arguments
    that name members, and the names that the file's own variables,
    parameters and class members answer wherever it uses them, are left
    out: no neighbour's file-scope name can answer them)."""
    with open(path, errors='replace') as f:
        text = strip_code(f.read())
    defined, directives, declared = {}, set(), {}
    scopes, pending = [], ''
    continued = False
    for line in text.split('\n'):
        if continued or line.lstrip().startswith('#'):
            d = re.match(r'#\s*define\s+(\w+)', line)
            if d and not continued:
                defined.setdefault(d.group(1), line.strip())
            continued = line.rstrip().endswith('\\')
            continue
        if (all(kind != 'other' for kind, _ in scopes) and line[:1] not in ('', ' ', '\t', '}')
                and not line.startswith('TEST')):
            nested = [name for i, (kind, name) in enumerate(scopes)
                      if kind == 'ns' and any(k == 'anon' for k, _ in scopes[:i])]
            prefix = ''.join(name + '::' for name in nested)
            d = DIRECTIVE.match(line)
            u = USING_DECLARATION.match(line)
            opened = re.match(r'namespace\s+(\w+)\s*\{', line)
            if d:
                # one in a nested namespace brings nothing to the batch but
                # answers the file's own uses there
                directives.add(prefix + d.group(1).split('::')[-1])
            elif u:
                written = re.match(r'using\s+(?:typename\s+)?([\w:]+)::\w+', line).group(1)
                declared.setdefault(prefix + u.group(1), written.split('::')[-1] + '::' + u.group(1))
            elif opened and any(kind == 'anon' for kind, _ in scopes):
                defined.setdefault(prefix + opened.group(1), 'namespace ' + opened.group(1) + ' {')
            else:
                for pattern in DEFINITIONS:
                    m = pattern.match(line)
                    if m:
                        defined.setdefault(prefix + m.group(1), line.strip())
                        break
        pending = follow_braces(line, scopes, pending, test_scope)
    # The enumerators of an unscoped enumeration at file scope are file-scope
    # names too (an unnamed one has no other name).
    for m in UNSCOPED_ENUM.finditer(text):
        for name in re.findall(r'(\w+)\s*(?:=[^,]*)?(?:,|$)', m.group(1).strip()):
            defined.setdefault(name, m.group(0).split('\n')[0].strip())
    used = set()
    text = re.sub(r'^\s*#\s*pragma\b[^\n]*', '', text, flags=re.M)
    for a, b in reversed(member_arguments(text)):
        text = text[:a] + ' ' * (b - a) + text[b:]
    for m in TOKEN.finditer(text):
        qualifier = use_qualifier(text, m.start())
        if qualifier is not None:
            used.add(m.group(0) if not qualifier else qualifier + '::' + m.group(0))
    return defined, directives, declared, used - hidden_names(text)


# A variable or parameter a test declares: a type (a word, with template
# arguments, a pointer or reference sign written against it, as the tree
# writes them) and the name, at the start of a statement or a parameter
# ("k * n" is a product, "double* p" a declaration).
DECLARED = re.compile(r'(?:^|[;{}(,])\s*(?:(?:const|constexpr|static|thread_local|volatile)\s+)*'
                      r'((?:[\w:]+)(?:<[^;{}()]*?>)?)[*&]*\s+[*&]*(\w+)\s*(?=[=;,)(\[{:]|$)', re.M)
# a further declarator of the same declaration: ", name(" or ", name = "
FURTHER = re.compile(r'\s*[*&]*(\w+)\s*(?=[=;,(\[{])')


def declared_names(unit):
    """The variables and parameters a unit declares (DECLARED, and the
    further declarators of each declaration: "double a = 0, b(2);")."""
    names = set()
    for m in DECLARED.finditer(unit):
        if m.group(1).split('::')[-1] in NOT_A_TYPE:
            continue
        names.add(m.group(2))
        depth = 0
        for k in range(m.end(), min(len(unit), m.end() + 400)):
            ch = unit[k]
            if ch in '([{':
                depth += 1
            elif ch in ')]}':
                depth -= 1
                if depth < 0:
                    break
            elif depth == 0 and ch == ';':
                break
            elif depth == 0 and ch == ',':
                further = FURTHER.match(unit, k + 1)
                if further:
                    names.add(further.group(1))
    return names
CLASS_HEAD = re.compile(r'^\s*(?:template\s*<[^>]*>\s*)?(?:struct|class)\s+(\w+)[^{;]*\{', re.S)
FIXTURE_TEST = re.compile(r'^\s*TEST_[FP]\s*\(\s*(\w+)\s*,')
# A member a class body declares: at the body's own depth, a name after a
# type (a word, template arguments, a sign) or after the comma of a list of
# declarators, before a parameter list, an initialiser or the statement's end.
MEMBER = re.compile(r'(?:(?<=\w)\s+|(?<=[>*&,])\s*)\b(\w+)\s*(?=[(,;=\[{:])')
# A macro with parameters (its continuation lines joined).
MACRO = re.compile(r'^[ \t]*#[ \t]*define[ \t]+(\w+)\(([^)]*)\)((?:[^\n]*\\\n)*[^\n]*)', re.M)


def member_arguments(text):
    """The spans of the macro arguments that name members: an argument that
    is one name, given to a parameter of a macro of the file that uses that
    parameter only after ., -> or :: (SET3(a1) for row(&Axis::a1, 0))."""
    spans = []
    for macro in MACRO.finditer(text):
        params = [p.strip() for p in macro.group(2).split(',')]
        body = macro.group(3)
        members = set()
        for i, param in enumerate(params):
            uses = [m.start() for m in re.finditer(r'(?<!#)\b' + re.escape(param) + r'\b', body)] if param else []
            if uses and all(use_qualifier(body, u) not in ('',) for u in uses):
                members.add(i)
        if not members:
            continue
        for call in re.finditer(r'\b' + macro.group(1) + r'\s*\(', text[macro.end():]):
            start = macro.end() + call.end()
            depth, arg, at = 0, 0, start
            for k in range(start, len(text)):
                ch = text[k]
                if ch in '([{':
                    depth += 1
                elif ch in ')]}' and depth > 0:
                    depth -= 1
                elif ch in ',)' and depth == 0:
                    if arg in members and re.fullmatch(r'\s*\w+\s*', text[at:k]):
                        spans.append((at, k))
                    if ch == ')':
                        break
                    arg, at = arg + 1, k + 1
    return spans


def class_members(unit):
    """The names a class unit declares at the depth of its body."""
    head = CLASS_HEAD.match(unit)
    if not head:
        return None, set()
    body, depth, flat = unit[head.end():], 0, []
    for ch in body:
        if ch in ')}]':
            depth -= 1
            if depth < 0:
                break
        flat.append(ch if depth == 0 or (depth == 1 and ch in ')}]') else ' ')
        if ch in '({[':
            depth += 1
    flat = ''.join(flat)
    return head.group(1), {m.group(1) for m in MEMBER.finditer(flat) if m.group(1) not in NOT_A_TYPE}


def hidden_names(text):
    """The names whose every plain use in the text a declaration of the same
    unit answers: a variable or parameter of the function (or TEST body) that
    uses it, a member of the class whose body or TEST_F / TEST_P body uses
    it. No neighbour's file-scope name can answer those uses."""
    code = '\n'.join(line for line in text.split('\n') if not line.lstrip().startswith('#'))
    units = top_level_units(code)
    members = {}
    for unit in units:
        name, found = class_members(unit)
        if name:
            members.setdefault(name, set()).update(found)
    declared, unshadowed = set(), set()
    for unit in units:
        own = declared_names(unit)
        name = CLASS_HEAD.match(unit)
        fixture = FIXTURE_TEST.match(unit)
        if name:
            own |= members.get(name.group(1), set())
        elif fixture:
            own |= members.get(fixture.group(1), set())
        declared |= own
        for m in TOKEN.finditer(unit):
            if m.group(0) not in own and use_qualifier(unit, m.start()) == '':
                unshadowed.add(m.group(0))
    return declared - unshadowed


def test_brought_names(info, namespaces):
    """The names a test source brings into the rest of its batch: name ->
    (the line that brings it, the entity of a name taken from a support
    namespace or None for the file's own)."""
    defined, directives, declared, _ = info
    brought = {name: (line, None) for name, line in defined.items()}
    # a using-declaration in the unnamed namespace is found before the
    # names that the later files take in by using-directives
    for name, written in declared.items():
        ns, base = written.rsplit('::', 1)
        brought.setdefault(name, (f'using {written};', namespaces.get(ns, {}).get(base, written)))
    for ns in sorted(d for d in directives if '::' not in d):
        for name, entity in namespaces.get(ns, {}).items():
            brought.setdefault(name, ('using namespace ' + ns, entity))
    return brought


def test_reaches(name, line, entity, info, namespaces):
    """Whether the name another test source brings can answer this one's use
    of it. Of a using-directive's names (entity given): the file's own
    definition or using-declaration in the unnamed namespace hides them (the
    directive's names stand in kelvane, around it), and a name the file
    takes itself from a support namespace as the same entity changes
    nothing. Of the other file's own names: two definitions alike, or a
    second one of a kind the compiler refuses, are the compiler's."""
    defined, directives, declared, _ = info
    if entity is not None:
        if name in defined or name in declared:
            return False
        # (a nested namespace's using-declarations and directives too: they
        # answer the uses there)
        for key, written in declared.items():
            ns, base = written.rsplit('::', 1)
            if key.split('::')[-1] == name and namespaces.get(ns, {}).get(base, written) == entity:
                return False
        return not any(namespaces.get(ns.split('::')[-1], {}).get(name) == entity for ns in directives)
    return not (name in defined and (defined[name] == line or REFUSED_TWICE.match(line)))


# --- library sources ---------------------------------------------------------

LIBRARY = re.compile(r'^\s*kelvane_library\(', re.M)
USING_DECLARATION = re.compile(r'^using\s+(?:typename\s+)?[\w:]+::(\w+)\s*;')
VARIABLE = re.compile(r'(\w+|[>\]*&])\s*[*&]*\s+[*&]*(\w+)\s*(?:[=;,)\[{:]|$)', re.M)
NOT_A_TYPE = {'return', 'case', 'else', 'throw', 'delete', 'co_return', 'goto', 'new', 'and', 'or', 'not'}
MEMBER_OR_STD = re.compile(r'(?:\.|->|\bstd::)\s*$')
ATTRIBUTES = re.compile(r'^(?:\[\[[^\]]*\]\]\s*|__attribute__\s*\(\([^)]*\)\)\s*|alignas\s*\([^)]*\)\s*)+')
# Optimisation and target pragmas hold from their line to the end of the
# translation unit (or to a pop_options), so in a batch they would also
# change how the later files of the batch compile.
OPTIMISATION_PRAGMA = re.compile(r'^\s*#\s*pragma\s+GCC\s+(optimize|target)\b', re.M)


def pragma_files(root, files):
    """The files of a batch that set an optimisation or target pragma: each
    must compile alone."""
    found = []
    for rel in files:
        with open(os.path.join(root, rel), errors='replace') as f:
            m = OPTIMISATION_PRAGMA.search(strip_code(f.read()))
        if m:
            found.append((rel, m.group(1)))
    return found


def report_pragmas(root, folder, files, shown):
    """Prints each file of the batch (named by shown(rel)) that sets an
    optimisation or target pragma and returns their count."""
    found = pragma_files(root, files)
    for rel, kind in found:
        print(f'{folder}: {shown(rel)} sets "#pragma GCC {kind}", which would hold for the rest of its batch')
    return len(found)


def top_level_units(text):
    """The text cut into its file-scope declarations: each function with
    its head and body, each other statement; namespace braces only
    enclose units."""
    units, scopes, pending, unit = [], [], '', []
    for ch in re.finditer(r'[{};]|[^{};]+', text):
        part = ch.group(0)
        unit.append(part)
        if part == '{':
            kind = scope_kind(pending.strip())
            scopes.append(kind)
            pending = ''
            if kind != 'other' and all(k != 'other' for k in scopes[:-1]):
                unit = []   # a namespace's head is no unit
        elif part == '}':
            kind = scopes.pop() if scopes else 'other'
            pending = ''
            if all(k != 'other' for k in scopes):
                if kind == 'other':
                    units.append(''.join(unit))
                unit = []
        elif part == ';':
            pending = ''
            if all(k != 'other' for k in scopes):
                units.append(''.join(unit))
                unit = []
        else:
            pending += ' ' + part
    if unit:
        units.append(''.join(unit))
    return units


def strip_code(text):
    """The text without comments and literals, lines kept in place."""
    text = re.sub(r'/\*.*?\*/', lambda m: '\n' * m.group(0).count('\n'), text, flags=re.S)
    text = re.sub(r'//[^\n]*', '', text)
    text = re.sub(r'R"(\w*)\((?:.|\n)*?\)\1"', lambda m: '""' + '\n' * m.group(0).count('\n'), text)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    return re.sub(r"'(?:\\.|[^'\\\n])+'", "''", text)


def follow_braces(line, stack, pending, kind):
    """Pushes kind(the statement text before it) for each opening brace of a
    line and pops for each closing one; returns the statement text left open."""
    for ch in re.finditer(r'[{};]|[^{};]+', line):
        part = ch.group(0)
        if part == '{':
            stack.append(kind(pending.strip()))
            pending = ''
        elif part == '}':
            if stack:
                stack.pop()
            pending = ''
        elif part == ';':
            pending = ''
        else:
            pending += ' ' + part
    return pending


def scope_kind(head):
    """'anon' for an unnamed (or inline) namespace, 'ns' for a named one or an
    extern "C" block, 'other' for any other brace."""
    if re.search(r'(?:^|\s)(?:inline\s+)?namespace\s*$', head):
        return 'anon'
    if re.search(r'(?:^|\s)namespace\s+[\w:]+\s*$', head) or re.search(r'extern\s*""\s*$', head):
        return 'ns'
    return 'other'


def namespace_name(head):
    """The last component of a namespace a brace opens, None for other braces."""
    m = re.search(r'(?:^|\s)namespace\s+([\w:]+)\s*$', head)
    return m.group(1).split('::')[-1] if m else None


def scan_library_source(path):
    """Names of internal linkage a library source declares at file scope
    (name -> defining line), the namespaces its file-scope using-directives
    take in, and the identifiers it uses (member names and std:: names left
    out: no neighbour's helper can answer them)."""
    with open(path, errors='replace') as f:
        text = strip_code(f.read())
    internal, directives, macros = {}, set(), {}
    scopes = []            # 'ns', 'anon' or 'other' for each open brace
    pending = ''           # the statement text before the next brace
    continued = False      # inside a macro definition's continuation lines
    for line in text.split('\n'):
        if continued or line.lstrip().startswith('#'):
            d = re.match(r'\s*#\s*define\s+(\w+)', line)
            if d and not continued:
                macros[d.group(1)] = line.strip()
            u = re.match(r'\s*#\s*undef\s+(\w+)', line)
            if u:
                macros.pop(u.group(1), None)
            continued = line.rstrip().endswith('\\')
            continue
        file_scope = all(kind != 'other' for kind in scopes)
        if file_scope and line[:1] not in ('', ' ', '\t', '}'):
            line = ATTRIBUTES.sub('', line)
            d = DIRECTIVE.match(line)
            u = USING_DECLARATION.match(line)
            if d:
                directives.add(d.group(1).split('::')[-1])
            elif u:
                internal.setdefault(u.group(1), line.strip())
            elif re.match(r'enum\s*(?::\s*\w+\s*)?\{', line):
                # an unnamed enumeration: its enumerators are the names
                for name in re.findall(r'(\w+)\s*(?:=[^,}]*)?(?:,|\}|$)', line.split('{', 1)[1]):
                    internal.setdefault(name, line.strip())
            else:
                for i, pattern in enumerate(DEFINITIONS):
                    m = pattern.match(line)
                    if not m:
                        continue
                    anon = 'anon' in scopes
                    # types, aliases, constants and statics; functions and
                    # variables of external linkage only inside an unnamed
                    # namespace
                    if (i <= 3 and not line.startswith('extern')) or anon or line.startswith('static'):
                        internal.setdefault(m.group(1), line.strip())
                        if i == 3 or i == 6:
                            # the further names of "constexpr int kA = 1, kB = 2;"
                            flat = line
                            while re.search(r'\([^()]*\)|\{[^{}]*\}|<[^<>]*>', flat):
                                flat = re.sub(r'\([^()]*\)|\{[^{}]*\}|<[^<>]*>', '', flat)
                            for name in re.findall(r',\s*[*&]*(\w+)\s*(?:\[[^\]]*\])*\s*=', flat):
                                internal.setdefault(name, line.strip())
                    break
        pending = follow_braces(line, scopes, pending, scope_kind)
    internal.update(macros)
    used, called = set(), set()
    # a pragma's words ("#pragma GCC diagnostic push") name nothing
    text = re.sub(r'^\s*#\s*pragma\b[^\n]*', '', text, flags=re.M)
    for m in TOKEN.finditer(text):
        if not MEMBER_OR_STD.search(text[max(0, m.start() - 8):m.start()]):
            used.add(m.group(0))
            if re.match(r'\s*[(<]', text[m.end():m.end() + 40]):
                called.add(m.group(0))
    # names the file declares as variables or parameters of its own: where
    # the file never calls such a name, and every function that uses it
    # declares it itself, a neighbour's function of that name cannot answer
    # it (the function's own declaration hides it); a use in a function
    # without such a declaration can be answered by the neighbour
    variables, unshadowed = set(), set()
    code = '\n'.join(line for line in text.split('\n') if not line.lstrip().startswith('#'))
    for unit in top_level_units(code):
        own = {m.group(2) for m in VARIABLE.finditer(unit) if m.group(1) not in NOT_A_TYPE}
        variables |= own
        for m in TOKEN.finditer(unit):
            if m.group(0) not in own and not MEMBER_OR_STD.search(unit[max(0, m.start() - 8):m.start()]):
                unshadowed.add(m.group(0))
    return internal, directives, used, called, variables - unshadowed


def header_namespaces(root):
    """The names the headers of the tree declare in each namespace (by its
    last component), for the using-directives of the library sources."""
    names = collections.defaultdict(set)
    for header in glob.glob(os.path.join(root, '**', '*.h'), recursive=True):
        rel = os.path.relpath(header, root)
        if rel.startswith('build') or os.sep + 'tests' + os.sep in os.sep + rel:
            continue
        with open(header, errors='replace') as f:
            text = strip_code(f.read())
        stack, pending = [], ''
        for line in text.split('\n'):
            if line.lstrip().startswith('#'):
                continue
            if stack and all(kind for kind in stack) and line[:1] not in ('', ' ', '\t', '}'):
                for pattern in DEFINITIONS:
                    m = pattern.match(line)
                    if m:
                        names[stack[-1]].add(m.group(1))
                        break
                u = USING_DECLARATION.match(line)
                if u:
                    names[stack[-1]].add(u.group(1))
            # the names of an unscoped enum's enumerators and of a struct's
            # members are not looked up through the namespace; only the
            # namespaces' own declarations count
            pending = follow_braces(line, stack, pending, namespace_name)
    return names


def library_folders(root, alone):
    """For each batched library, the folder of its CMakeLists.txt and its
    batched sources (those of its folder and of the subfolders without a
    CMakeLists.txt of their own, tests and benchmarks aside)."""
    top = ''
    if os.path.exists(os.path.join(root, 'CMakeLists.txt')):
        with open(os.path.join(root, 'CMakeLists.txt'), errors='replace') as f:
            top = f.read()
    m = re.search(r'set\(KELVANE_GENERATED_SOURCES\s+([^)]*)\)', top)
    generated = set(m.group(1).split()) if m else set()
    libraries = []
    for cmake in sorted(glob.glob(os.path.join(root, '**', 'CMakeLists.txt'), recursive=True)):
        rel = os.path.relpath(os.path.dirname(cmake), root)
        if rel == '.' or rel.startswith(('build', 'generated')):
            continue
        with open(cmake, errors='replace') as f:
            if LIBRARY.search(f.read()):
                libraries.append(rel)
    folders = {}
    for lib in libraries:
        files = []
        for path in sorted(glob.glob(os.path.join(root, lib, '**', '*.cpp'), recursive=True)):
            rel = os.path.relpath(path, root)
            parts = os.path.relpath(rel, lib).split(os.sep)
            if 'tests' in parts or 'bench' in parts or rel in alone or rel in generated:
                continue
            owner = os.path.dirname(rel)
            while owner != lib and not os.path.exists(os.path.join(root, owner, 'CMakeLists.txt')):
                owner = os.path.dirname(owner)
            if owner == lib:
                files.append(rel)
        if files:
            folders[lib] = files
    return folders


def check_libraries(root, alone):
    """The library half of the check: prints each use that could reach a
    neighbour's name of internal linkage and returns the count."""
    folders = library_folders(root, alone)
    namespaces = header_namespaces(root)
    pairs = 0
    for folder, files in sorted(folders.items()):
        pairs += report_pragmas(root, folder, files, lambda rel: os.path.relpath(rel, folder))
        info = {rel: scan_library_source(os.path.join(root, rel)) for rel in files}
        for a in files:
            brought = brought_names(*info[a][:2], namespaces)
            for b in files:
                if a == b:
                    continue
                defined, taken, used, called, variables = info[b]
                for name, line in brought.items():
                    if name not in used:
                        continue
                    # a function that the file never calls, whose name is
                    # only that of the file's own variables
                    if (re.search(r'\b' + name + r'\s*\(', line) and name in variables and name not in called
                            and not line.startswith(('using namespace ', '#define'))):
                        continue
                    if not reaches(name, line, defined, taken):
                        continue
                    print(f'{folder}: {os.path.relpath(b, folder)} uses {name}, which '
                          f'{os.path.relpath(a, folder)} defines or takes in ({line[:70]})')
                    pairs += 1
    return pairs, sum(len(f) for f in folders.values())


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
        pairs += report_pragmas(root, folder, files, os.path.basename)
        info = {rel: scan_test_source(os.path.join(root, rel)) for rel in files}
        for a in files:
            brought = test_brought_names(info[a], namespaces)
            for b in files:
                if a == b:
                    continue
                used = info[b][3]
                for name, (line, entity) in brought.items():
                    if name not in used or name in shared[folder]:
                        continue
                    if not test_reaches(name, line, entity, info[b], namespaces):
                        continue
                    print(f'{folder}: {os.path.basename(b)} uses {name}, which {os.path.basename(a)} '
                          f'defines or takes in ({line[:70]})')
                    pairs += 1
    library_pairs, library_files = check_libraries(root, alone)
    pairs += library_pairs
    if pairs:
        print(f'check_unity: {pairs} uses could reach a neighbour\'s helper or pragma in a unity batch; '
              'list one of the two files (or the file with the pragma) in scripts/unity_alone.txt or rename the helper')
        return 1
    print(f'check_unity: {sum(len(f) for f in folders.values())} batched test files and {library_files} batched '
          'library files, no shared helper names')
    return 0


if __name__ == '__main__':
    sys.exit(main())
