#!/usr/bin/env python3
"""Writes the term kernels of the generated engines from their term files.

Usage: gen_kernels.py [--out ROOT]

Every *.terms file beside this script describes one family of kernels; the
generator writes generated/term_kernels/<family>.cpp (or the folder the file
names with `folder`), the declarations of all families into one header per
folder, and the signed-fill header generated/quad_kernels/signed_fill.h.
The dot products the kernels call are in
generated/term_kernels/dot_products.h. Paths written are printed one a line, relative to ROOT (default: the
repository that holds this script).

Term file syntax (one statement a line, '#' starts a comment):

  folder quad_kernels              kernels of this file go to generated/<folder>
  kernel NAME                      starts a kernel; arguments follow in order
  arg NAME out|in|opt DIM...       array argument (opt: may be null)
  arg NAME optout DIM...           output that may be null (its groups name it)
  arg NAME double|result|count     scalar, pointer to one double, 32-bit count
  arg NAME scratch DIM...          array in the kernel's one pool block (not an
                                   argument); the block holds the scratch
                                   arrays in the order of their lines
  macro NAME(x,y,...) = EXPR       (anywhere in the file) NAME(p,q,...) in a
                                   later expression stands for EXPR with x, y
                                   replaced; its other indices are summed
  scratch NAME DIM...              an intermediate array; all of a kernel's
                                   intermediates share one pool block, taken
                                   at entry in the order declared (64-bit
                                   sizes) and released before return;
                                   `scratch NAME DIM... at OTHER` reuses the
                                   region of OTHER (no larger than it);
                                   a kernel takes its scratch arrays by
                                   this statement or by `arg ... scratch`,
                                   not both
  note TEXT                        a comment line above the kernel's
                                   declaration in the folder header
  antisymmetric OUT [zeroed]       builds with debugging information
                                   (KELVANE_ENTRY_CHECKS) assert on entry that the
                                   spin-orbital array OUT (rank 2, 3 or 4)
                                   is antisymmetric, as a canonical-element
                                   fill needs (`zeroed`: and 0 where two
                                   indices of one class coincide)
  disjoint                         debug builds assert that no output shares
                                   storage with an input
  products                         a product of two factors that is one
                                   matrix product of the arrays as stored
                                   (free indices of one, then of the other;
                                   summed ones leading or trailing both)
                                   goes to la_multiply_blocked
  gathered                         the two-factor products of the blocks
                                   without `fill` go, in the default
                                   arithmetic, to gk_gathered_product (the
                                   factors gathered into matrices, one
                                   la_multiply_blocked, the result added at
                                   the output's strides); the kernel's twin
                                   NAME_reference keeps the element loops
                                   and is what the kernel runs in the
                                   reference arithmetic; the sums of a
                                   canonical fill of a triples output visit
                                   the strictly ascending elements only (the
                                   fill zeroes the others), and its products
                                   that are one contraction with permuted
                                   output indices read one buffer that a
                                   matrix multiply fills; in a canonical
                                   fill of a doubles output (a <= b,
                                   i <= j) so do the products summed over
                                   three indices or more, whose buffers
                                   feed the strictly ascending elements
  gather_sums N                    with `gathered`: a doubles fill's
                                   products summed over N indices or more
                                   take a buffer (default 3, or 2 with a
                                   triples factor)
  gather_weight N                  with `gathered`: the weight (products
                                   of a class times its summed indices) at
                                   which a triples fill's class takes a
                                   buffer in this kernel
  unfilled                         with `gathered`: also NAME_unfilled, the
                                   default form without the signed fills
                                   of its triples outputs (the caller
                                   fills once after several kernels), and
                                   NAME_packed, the same sums into the
                                   canonical elements held packed
                                   (gk_triples_packed); both call the
                                   form NAME_rows, which writes its one
                                   triples output where a GkTriplesOut
                                   places it
  ascending                        also NAME_ascending: the kernel without
                                   the entry check of its `antisymmetric`
                                   output, for a caller that sets only the
                                   strictly ascending elements of its start
                                   (a fill block reads only the canonical
                                   elements and zeroes those with a
                                   repeated index); NAME is the check and a
                                   call of NAME_ascending
  whole_fill                       a triples fill of a whole array (no
                                   fixed index) goes to
                                   gk_fill_triples_canonical: under a spin
                                   split each occupied triple's part is
                                   completed in cache and copied to its
                                   images (the same values)
  paired NAME...                   with `gathered`: the arrays NAME (inputs
                                   or intermediates) are antisymmetric
                                   within the first and within the second
                                   half of their indices (an amplitude's
                                   virtual and occupied ones); the products
                                   of a canonical fill that differ
                                   by an exchange within such an array share
                                   one buffer; a buffer in which one of them
                                   carries two output indices of one half
                                   holds their ascending pairs only (each
                                   element reads its pair with its sign),
                                   three its ascending triples only,
                                   and two summed indices that both factors
                                   carry in one such half are summed over
                                   their ascending pairs, twice (also in
                                   the one-product intermediates); NAME/1
                                   or NAME/2: antisymmetric within that
                                   half only (e.g. Rvvvo's virtual pair)
  spin NAME SIGNS                  with `gathered`: the signs (+ or -, one
                                   per index) by which the spins of the
                                   input NAME's indices sum to zero on its
                                   blocks that conserve Ms (an amplitude's
                                   or an integral's first half +, its second
                                   -); the other blocks are zeros. The
                                   intermediates take theirs from their
                                   products, and each gathered product
                                   whose two factors have signs (into an
                                   intermediate, a buffer or an output) is
                                   formed, while a spin split is declared,
                                   over the blocks that conserve Ms alone
                                   (gk_gathered_product_pairs_set_ms, or
                                   gk_gathered_product_pairs_ms adding)
  transposed                       with `products`: each matrix product is
                                   handed over as its transpose (C^T = B^T
                                   A^T), which suits products whose second
                                   factor is narrow
  blocked                          a product of two factors, one holding the
                                   output's first index and the other a
                                   second output index, is summed in 4 x 4
                                   register tiles of those two indices
                                   (no working storage)
  block OUT(x,y,...) [fill] [loops x y ...]
                                   adds the groups below into OUT; `fill`
                                   visits the canonical doubles (x<=y, z<=w)
                                   or triples and quadruples (each chain
                                   ascending; `strict`: strictly) and
                                   applies the signed fill afterwards;
                                   `assign` clears OUT first, `when NAME` runs
                                   the block only for a non-null NAME, `pair
                                   x y` visits x <= y only and adds each sum
                                   to OUT and subtracts it from the element
                                   with x and y exchanged, `skip x y` leaves
                                   out the elements with x = y; these two
                                   and `whole` form each element's sum in
                                   full before adding it; `set` clears OUT
                                   (an intermediate) first; `per x y` runs
                                   the block once for each value of the
                                   indices x, y (output or summed ones),
                                   its stages first
  stage W(c,l): EXPR               in a `per` block: the intermediate W
                                   (cleared) for the current x, y, which the
                                   groups below then read
  packed OUT loops ...             assigns a packed lower triangle; the
  row C-EXPR / col C-EXPR          lines row and col give the compound row
                                   and column of the loop indices
  group [A,B...]: EXPR             one group of terms; the named optional
                                   arrays must be non-null for it to run
  rows: EXPR | virt ROWS | occ ROWS [| except VROW OROW ...]
                                   a group from a row table: EXPR with its
                                   placeholders w, x, y, z (virtual) and p,
                                   q, r, s (occupied) replaced by the letters
                                   of each pair of rows, such as (a,c,b) and
                                   -(j,k,l) (a leading minus: sign -1), less
                                   the listed pairs
  energy ACC loops x y ...         sums `accumulate` over every element
  pairs ACC1 ACC2 loops k j i      closed-shell triples: i <= j, a <= b,
                                   the numerators of a triple in scratch
  denom: EXPR / numer: EXPR        denominator and numerator of the element
  scatter loops x y ...            forms numer: (num) for every element of
  into OUT(x,...) PRODUCT          the loops and adds PRODUCT * num to OUT,
                                   over the indices of OUT not in the loops
  accumulate C-EXPR                what one element adds (num numerator, den
                                   denominator, w weight of the pair loop)
  total RESULT: EXPR               *RESULT = EXPR summed over all of its
                                   indices (one `result` argument each; a
                                   kernel may set several)
  print "FORMAT" ARG...            printf line
  store C-EXPR                     *result = value
  set NAME C-EXPR                  *NAME = value, for the result argument NAME
                                   (a kernel with more than one result)
  default STATEMENT                with `gathered`: a `scratch`, `block`,
  reference STATEMENT              `rows:` or `group` statement that only
                                   the default forms (default) or only the
                                   twin NAME_reference (reference) take,
                                   e.g. the antisymmetrised copy of an
                                   intermediate that the default products
                                   read in place of a difference of two of
                                   its index orders, while the reference
                                   arithmetic keeps its sums
  end                              ends the kernel

Expressions: sums of products of array elements A(i,j,...), numbers, scalar
arguments, Kronecker deltas [i=j] and parenthesised sums; an index that is
not an index of the output (or of the energy loops) is summed over, its range
taken from the dimensions of the arrays it appears in. A line that starts
with white space continues the statement above it.
"""

import copy
import itertools
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

BANNER = "// Written by generated/tools/gen_kernels.py from {src}; do not edit.\n"


class TermError(Exception):
    pass


# ------------------------------------------------------------------ parsing

TOKEN = re.compile(r"\s*(?:(\d+\.\d*|\d*\.\d+|\d+)|([A-Za-z_][A-Za-z_0-9]*)|(.))")


def tokenize(text):
    out = []
    pos = 0
    text = text.strip()
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m:
            break
        pos = m.end()
        if m.group(1):
            out.append(("num", m.group(1)))
        elif m.group(2):
            out.append(("name", m.group(2)))
        elif m.group(3) and not m.group(3).isspace():
            out.append(("op", m.group(3)))
    return out


class Mono:
    """coef * prod(scalars) * prod(factors) * prod(deltas)."""

    def __init__(self, coef=1.0, factors=(), scalars=(), deltas=()):
        self.coef = coef
        self.factors = list(factors)  # (array, (idx, ...))
        self.scalars = list(scalars)
        self.deltas = list(deltas)  # (x, y)

    def times(self, other):
        return Mono(self.coef * other.coef, self.factors + other.factors,
                    self.scalars + other.scalars, self.deltas + other.deltas)

    def indices(self):
        seen = []
        for _, idx in self.factors:
            for x in idx:
                if x not in seen:
                    seen.append(x)
        return seen


MACROS = {}
FRESH = [0]


class Parser:
    def __init__(self, text, where):
        self.toks = tokenize(text)
        self.pos = 0
        self.where = where

    def peek(self):
        return self.toks[self.pos] if self.pos < len(self.toks) else (None, None)

    def take(self, kind=None, value=None):
        tok = self.peek()
        if tok[0] is None or (kind and tok[0] != kind) or (value and tok[1] != value):
            raise TermError(f"{self.where}: expected {value or kind}, found {tok[1]!r}")
        self.pos += 1
        return tok

    def expr(self):
        monos = []
        sign = 1.0
        if self.peek() == ("op", "+"):
            self.take()
        elif self.peek() == ("op", "-"):
            self.take()
            sign = -1.0
        while True:
            for m in self.product():
                m.coef *= sign
                monos.append(m)
            tok = self.peek()
            if tok == ("op", "+"):
                sign = 1.0
            elif tok == ("op", "-"):
                sign = -1.0
            else:
                return monos
            self.take()

    def product(self):
        monos = [Mono()]
        while True:
            tok = self.peek()
            if tok == ("op", "*"):
                self.take()
                continue
            if tok[0] is None or tok in (("op", "+"), ("op", "-"), ("op", ")")):
                return monos
            atom = self.atom()
            monos = [a.times(b) for a in monos for b in atom]

    def atom(self):
        kind, value = self.take()
        if kind == "num":
            return [Mono(float(value))]
        if (kind, value) == ("op", "("):
            inner = self.expr()
            self.take("op", ")")
            return inner
        if (kind, value) == ("op", "["):
            x = self.take("name")[1]
            self.take("op", "=")
            y = self.take()[1]
            self.take("op", "]")
            return [Mono(deltas=[(x, y)])]
        if kind == "name":
            if self.peek() == ("op", "("):
                self.take()
                idx = [self.take("name")[1]]
                while self.peek() == ("op", ","):
                    self.take()
                    idx.append(self.take("name")[1])
                self.take("op", ")")
                if value in MACROS:
                    return expand_macro(value, tuple(idx), self.where)
                return [Mono(factors=[(value, tuple(idx))])]
            return [Mono(scalars=[value])]
        raise TermError(f"{self.where}: unexpected {value!r}")


def expand_macro(name, args, where):
    params, monos = MACROS[name]
    if len(args) != len(params):
        raise TermError(f"{where}: {name} takes {len(params)} indices, not {len(args)}")
    out = []
    for m in monos:
        FRESH[0] += 1
        ren = dict(zip(params, args))
        for x in m.indices() + [y for d in m.deltas for y in d]:
            if x not in ren:
                ren[x] = f"{x}_{FRESH[0]}"
        out.append(Mono(m.coef, [(a, tuple(ren[x] for x in i)) for a, i in m.factors],
                        m.scalars, [(ren.get(x, x), ren.get(y, y)) for x, y in m.deltas]))
    return out


ROW = re.compile(r"(-?)\(([^)]*)\)")


def parse_rows(text, where):
    """rows: EXPR | virt ROWS | occ ROWS [| except VROW OROW ...]"""
    parts = [x.strip() for x in text.split("|")]
    lists = {}
    for part in parts[1:]:
        word, _, rest = part.partition(" ")
        lists[word] = [(-1.0 if m.group(1) else 1.0, tuple(x.strip() for x in m.group(2).split(",")))
                       for m in ROW.finditer(rest)]
    if "virt" not in lists or "occ" not in lists:
        raise TermError(f"{where}: rows needs virt and occ row lists")
    ex = lists.get("except", [])
    left_out = {(ex[n][1], ex[n + 1][1]) for n in range(0, len(ex) - 1, 2)}
    toks = tokenize(parts[0])
    monos = []
    for sv, vrow in lists["virt"]:
        for so, orow in lists["occ"]:
            if (vrow, orow) in left_out:
                continue
            ren = dict(zip("wxyz", vrow))
            ren.update(zip("pqrs", orow))
            text = " ".join(ren.get(v, v) if k == "name" else v for k, v in toks)
            for m in parse_expr(text, where):
                m.coef *= sv * so
                monos.append(m)
    return monos


def parse_expr(text, where):
    p = Parser(text, where)
    monos = p.expr()
    if p.peek()[0] is not None:
        raise TermError(f"{where}: unexpected {p.peek()[1]!r}")
    return monos


def parse_ref(text, where):
    m = re.fullmatch(r"\s*([A-Za-z_]\w*)\(([\w,\s]+)\)\s*", text)
    if not m:
        raise TermError(f"{where}: expected ARRAY(i,j,...), found {text!r}")
    return m.group(1), tuple(x.strip() for x in m.group(2).split(","))


# ------------------------------------------------------------ term files

class Kernel:
    def __init__(self, name, src):
        self.name = name
        self.src = src
        self.args = []  # (name, kind, dims)
        self.sections = []
        self.statements = []  # ("print", fmt, args) / ("store", expr)
        self.scratch = []  # (name, dims), in pool order
        self.scratch_alias = {}  # name -> the region it reuses
        self.disjoint = False
        self.notes = []  # comment lines of the declaration
        self.antisymmetric = []  # (output, zeroed) checked on entry
        self.products = False  # products of two stored matrices by la_multiply_blocked
        self.blocked = False  # two-factor products in register tiles
        self.transposed = False  # matrix products handed over transposed
        self.gathered = False  # intermediates by gk_gathered_product (default arithmetic)
        self.gather_sums = None  # summed indices at which a doubles fill's buffer pays
        self.gather_weight = None  # the weight at which a triples fill's class pays its buffer
        self.unfilled = False  # also NAME_unfilled: the default form without its triples fills
        self.ascending = False  # also NAME_ascending: the kernel without its entry check
        self.spin_screened = False  # NAME_ascending: see emit_kernel
        self.checked_call = None  # this form checks its output and calls that kernel
        self.tagged = False  # has statements for one arithmetic's forms alone (`default`, `reference`)
        self.skip_fill = False  # this form leaves the triples fills to its caller
        self.whole_fill = False  # a whole triples array's fill by gk_fill_triples_canonical
        self.base_name = None  # of the kernel this form is a variant of
        self.layout = None  # NAME_rows: the triples output written where its GkTriplesOut places it
        self.paired = []  # inputs antisymmetric within their virtual and their occupied indices
        self.paired_halves = {}  # each `paired` array: the halves (0, 1) it is antisymmetric in
        self.paired_where = {}  # each `paired` array: the line that names it
        self.spin = {}  # input -> the signs of its indices' spins (`spin`)
        self.scratch_only = {}  # intermediate -> "default" or "reference": the forms that hold it

    def arg(self, name):
        for a in self.args:
            if a[0] == name:
                return a
        raise TermError(f"{self.name}: no argument {name}")

    def dims(self, name):
        for sname, sdims in self.scratch:
            if sname == name:
                return sdims
        a = self.arg(name)
        if a[1] not in ("out", "in", "opt", "optout", "scratch"):
            raise TermError(f"{self.name}: {name} is not an array")
        return a[2]


def read_terms(path):
    fname = os.path.basename(path)
    lines = []
    with open(path) as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].rstrip()
            if not line.strip():
                continue
            if raw[0] in " \t" and lines:
                lines[-1][1] += " " + line.strip()
            else:
                lines.append([number, line.strip()])
    folder = "term_kernels"
    MACROS.clear()
    FRESH[0] = 0
    kernels = []
    k = None
    section = None
    for number, line in lines:
        where = f"{fname}:{number}"
        word, _, rest = line.partition(" ")
        only = None
        if word in ("default", "reference"):
            only = word
            word, _, rest = rest.strip().partition(" ")
            if word not in ("scratch", "block", "rows:") and not word.startswith("group"):
                raise TermError(f"{where}: {only} takes a scratch, block, rows: or group statement")
            if k is None:
                raise TermError(f"{where}: statement outside a kernel")
            k.tagged = True
        if word == "folder":
            folder = rest.strip()
        elif word == "macro":
            head, eq, body = rest.partition("=")
            name, params = parse_ref(head, where)
            if not eq:
                raise TermError(f"{where}: macro NAME(x,...) = EXPR")
            MACROS[name] = (params, parse_expr(body, where))
        elif word == "kernel":
            if k is not None:
                check_kernel(k)
            k = Kernel(rest.strip(), fname)
            kernels.append(k)
            section = None
        elif k is None:
            raise TermError(f"{where}: statement outside a kernel")
        elif word == "arg":
            parts = rest.split()
            k.args.append((parts[0], parts[1], parts[2:]))
        elif word == "scratch":
            parts = rest.split()
            if parts[0] in ("w", "r", "n", "acc", "scratch", "row", "col", "num", "den") or \
                    re.fullmatch(r"p\d+", parts[0]):
                raise TermError(f"{where}: {parts[0]} is a name of the emitted code")
            if len(parts) > 2 and parts[-2] == "at":
                k.scratch_alias[parts[0]] = parts[-1]
                parts = parts[:-2]
            k.scratch.append((parts[0], parts[1:]))
            if only:
                k.scratch_only[parts[0]] = only
        elif word == "disjoint":
            k.disjoint = True
        elif word == "note":
            k.notes.append(rest.strip())
        elif word == "antisymmetric":
            parts = rest.split()
            k.antisymmetric.append((parts[0], "zeroed" in parts[1:]))
        elif word == "products":
            k.products = True
        elif word == "blocked":
            k.blocked = True
        elif word == "transposed":
            k.transposed = True
        elif word == "gathered":
            k.gathered = True
        elif word == "gather_sums":
            k.gather_sums = int(rest.split()[0])
        elif word == "gather_weight":
            k.gather_weight = int(rest.split()[0])
        elif word == "unfilled":
            k.unfilled = True
        elif word == "ascending":
            k.ascending = True
        elif word == "whole_fill":
            k.whole_fill = True
        elif word == "paired":
            for entry in rest.split():
                name, _, half = entry.partition("/")
                if half not in ("", "1", "2"):
                    raise TermError(f"{where}: paired {entry}: the half is /1 or /2")
                k.paired.append(name)
                k.paired_halves[name] = (0, 1) if not half else (int(half) - 1,)
                k.paired_where[name] = where
        elif word == "spin":
            parts = rest.split()
            if len(parts) != 2 or not re.fullmatch(r"[+-]+", parts[1]):
                raise TermError(f"{where}: spin NAME SIGNS (one + or - per index)")
            k.spin[parts[0]] = [1 if c == "+" else -1 for c in parts[1]]
        elif word == "block":
            head, _, opts = rest.partition(")")
            out, idx = parse_ref(head + ")", where)
            opts = opts.split()
            fill = "fill" in opts

            def option(word, n):
                if word not in opts:
                    return None
                at = opts.index(word)
                return opts[at + 1:at + 1 + n]
            loops = None
            if "loops" in opts:
                loops = [x for x in opts[opts.index("loops") + 1:]
                         if x in idx][:len(idx)]
            when = option("when", 1)
            per = opts[opts.index("per") + 1:] if "per" in opts else []
            section = {"kind": "block", "out": out, "idx": idx, "fill": fill,
                       "strict": "strict" in opts,
                       "loops": loops, "groups": [], "where": where,
                       "assign": "assign" in opts, "when": when[0] if when else None,
                       "pair": option("pair", 2), "skip": option("skip", 2),
                       "whole": "whole" in opts,
                       "set": "set" in opts, "per": per, "stages": [], "only": only}
            k.sections.append(section)
        elif word == "packed":
            m = re.fullmatch(r"(\w+)\s+loops\s+(.*)", rest)
            if not m:
                raise TermError(f"{where}: packed OUT loops ...")
            section = {"kind": "packed", "out": m.group(1), "row": None, "col": None,
                       "loops": m.group(2).split(), "groups": [], "where": where}
            k.sections.append(section)
        elif word in ("row", "col"):
            if section is None or section["kind"] != "packed":
                raise TermError(f"{where}: {word} outside a packed block")
            section[word] = rest.strip()
        elif word == "scatter":
            parts = rest.split()
            section = {"kind": "scatter", "loops": parts[parts.index("loops") + 1:], "where": where,
                       "numer": None, "denom": [], "into": []}
            k.sections.append(section)
        elif word == "into":
            if section is None or section["kind"] != "scatter":
                raise TermError(f"{where}: into outside a scatter")
            head, _, body = rest.partition(")")
            section["into"].append((parse_ref(head + ")", where), parse_expr(body, where)))
        elif word in ("energy", "pairs"):
            parts = rest.split()
            li = parts.index("loops")
            section = {"kind": word, "acc": parts[:li], "loops": parts[li + 1:],
                       "where": where, "numer": None, "denom": None, "accumulate": []}
            k.sections.append(section)
        elif word == "rows:":
            if section is None or section["kind"] != "block":
                raise TermError(f"{where}: rows outside a block")
            section["groups"].append(([], parse_rows(rest, where)))
            section.setdefault("group_only", []).append(only)
        elif word == "stage":
            head, colon, body = rest.partition(":")
            if not colon or section is None or not section.get("per"):
                raise TermError(f"{where}: stage outside a per block")
            w, widx = parse_ref(head, where)
            section["stages"].append((w, widx, parse_expr(body, where)))
        elif word.startswith("group"):
            head, colon, body = (line if only is None else line.split(None, 1)[1]).partition(":")
            if not colon or section is None or section["kind"] not in ("block", "packed"):
                raise TermError(f"{where}: group outside a block")
            conds = [c.strip() for c in head[len("group"):].split(",") if c.strip()]
            section["groups"].append((conds, parse_expr(body, where)))
            section.setdefault("group_only", []).append(only)
        elif word in ("numer:", "denom:"):
            section[word[:-1]] = parse_expr(rest, where)
        elif word == "accumulate":
            section["accumulate"].append(rest.strip())
        elif word == "total":
            head, colon, body = rest.partition(":")
            if not colon or k.arg(head.strip())[1] != "result":
                raise TermError(f"{where}: total RESULT: EXPR, RESULT a result argument")
            section = {"kind": "total", "out": head.strip(), "monos": parse_expr(body, where),
                       "where": where}
            k.sections.append(section)
        elif word == "print":
            m = re.fullmatch(r'("(?:[^"\\]|\\.)*")\s*(.*)', rest.strip())
            k.statements.append(("print", m.group(1), m.group(2).split()))
        elif word == "store":
            k.statements.append(("store", rest.strip()))
        elif word == "set":
            name, _, value = rest.strip().partition(" ")
            if k.arg(name)[1] != "result":
                raise TermError(f"{where}: set: {name} is not a result argument")
            k.statements.append(("set", value.strip(), name))
        elif word == "end":
            check_kernel(k)
            k = None
        else:
            raise TermError(f"{where}: unknown statement {word!r}")
    if k is not None:
        check_kernel(k)
    return folder, kernels


def check_kernel(k):
    """The checks of a kernel that need all of its statements: each
    `paired` name is one of its arrays (an array argument or an
    intermediate), since a name that is none is silently no pairing."""
    if k.ascending and (k.gathered or not k.antisymmetric or
                        not all(sec["kind"] == "block" and sec["fill"] for sec in k.sections)):
        raise TermError(f"{k.src}: {k.name}: ascending needs an antisymmetric output, fill blocks "
                        "alone and no gathered form")
    if k.unfilled and len([n for n, kind, d in k.args if kind == "out" and len(d) == 6]) != 1:
        raise TermError(f"{k.src}: {k.name}: unfilled needs one triples output (six indices)")
    if k.tagged and not k.gathered:
        raise TermError(f"{k.src}: {k.name}: default and reference statements need a gathered kernel "
                        "(its one form serves both arithmetics)")
    arrays = {name for name, kind, _ in k.args if kind in ("out", "in", "opt", "optout", "scratch")}
    arrays |= {name for name, _ in k.scratch}
    for name in k.paired:
        if name not in arrays:
            raise TermError(f"{k.paired_where[name]}: paired {name}: kernel {k.name} has no array {name}")
    for name, signs in k.spin.items():
        if name not in arrays or len(signs) != len(k.dims(name)):
            raise TermError(f"{k.src}: {k.name}: spin {name}: not an array with {len(signs)} indices")


# ----------------------------------------------------------------- emission

def count64(dims):
    """The 64-bit element count of an array of these dimensions."""
    return " * ".join(f"static_cast<int64_t>({d})" for d in dims)


def cnum(x):
    if x == int(x):
        return f"{int(x)}.0"
    return repr(x)


# the slots of gk_index_first (kGkIndexFirstSlots)
INDEX_FIRST_SLOTS = 8


class Emitter:
    def __init__(self, kernel):
        self.k = kernel
        self.lines = []
        self.depth = 1
        self.release_scratch = None
        self.buffer_taken = None  # see takes_buffer
        self.guard = None
        self.pair = None
        self.spin = None  # see loop
        self.spin_depth = None
        self.charge_cache = {}  # see charges
        self.moved = {}  # see index_first

    def out(self, text):
        self.lines.append("  " * self.depth + text)

    def open(self, text):
        self.out(text + " {")
        self.depth += 1

    def close(self):
        self.depth -= 1
        self.out("}")
        if self.spin_depth is not None and self.depth < self.spin_depth:
            self.spin_depth = None

    # positions ------------------------------------------------------------
    def stride(self, array, n):
        return f"{array}_s{n}"

    def offset(self, array, idx):
        return self.base(array, idx, ())

    def ref(self, array, idx):
        return f"{array}[{self.offset(array, idx)}]"

    def output_ref(self, out, idx):
        """An element of an output that a sum goes into: in a NAME_rows form,
        the triples output's canonical element at its row's position plus
        its first index (the row of the loops over its strict chains)."""
        if not self.k.layout or out != self.k.layout:
            return self.ref(out, idx)
        if not self.spin or self.pair or self.guard or self.spin_depth is None:
            raise TermError(f"{self.k.name}: {out} is written outside its canonical triples loops")
        return f"{out}[{out}_row + {idx[0]}]"

    def ranges(self, mono, fixed):
        """Range of every index of a product, checked against all its arrays."""
        r = dict(fixed)
        for array, idx in mono.factors:
            dims = self.k.dims(array)
            for n, x in enumerate(idx):
                if x in fixed:
                    continue
                if x in r and r[x] != dims[n]:
                    raise TermError(f"{self.k.name}: index {x} runs to {r[x]} and to {dims[n]}")
                r[x] = dims[n]
        return r

    def check_fixed(self, mono, fixed_dims):
        for array, idx in mono.factors:
            dims = self.k.dims(array)
            for n, x in enumerate(idx):
                if x in fixed_dims and fixed_dims[x] != dims[n]:
                    raise TermError(f"{self.k.name}: {array}: index {x} runs to "
                                    f"{fixed_dims[x]}, not {dims[n]}")

    def scalar_value(self, mono, extra=()):
        parts = [self.ref(a, i) for a, i in mono.factors] + list(mono.scalars) + list(extra)
        value = " * ".join(parts) if parts else "1.0"
        if mono.coef == 1.0:
            return value, "+"
        if mono.coef == -1.0:
            return value, "-"
        if mono.coef < 0:
            return f"{cnum(-mono.coef)} * {value}", "-"
        return f"{cnum(mono.coef)} * {value}", "+"

    def delta_guard(self, mono, value):
        if not mono.deltas:
            return value
        cond = " && ".join(f"{x} == {y}" for x, y in mono.deltas)
        return f"({cond} ? {value} : 0.0)"

    # loops -----------------------------------------------------------------
    def loop(self, x, upper):
        """One loop. Within a strict triples block of a gathered kernel's
        default form (self.spin: the output letters and the virtual extent)
        the canonical loops are those of the elements that conserve Ms: the
        innermost occupied loop takes their virtual ranges (the full ones
        while no driver has declared the spin split), and the virtual loops
        below it run over those ranges."""
        sp = self.spin
        # non-strict chains (sp["step"]): strict ones while a split is
        # declared, those of every element otherwise
        step = sp and sp.get("step")
        plus = " + 1" if step else ""
        if sp and self.spin_depth is not None:
            a, b, c = sp["idx"][:3]
            lower = {c: "sr.c0", b: "sr.b0", a: "sr.a0"}
            tail = f" + {step}" if step else ""
            bound = {c: "sr.c1", b: f"std::min(sr.b1, {c}{tail})", a: f"std::min(sr.a1, {b}{tail})"}
            canonical = {c: sp["nv"], b: c + plus, a: b + plus}
            if x in lower and upper == canonical[x]:
                self.open(f"for (int64_t {x} = {lower[x]}; {x} < {bound[x]}; ++{x})")
                if self.k.layout and x == b:
                    # element (a, b, c) of the occupied triple at row + a
                    self.out(f"const int64_t {self.k.layout}_row = gk_triples_row({self.k.layout}_out, tb, {b}, {c});")
                return
        if step and x in sp["idx"][3:5]:
            i, j, k = sp["idx"][3:]
            above = {i: j, j: k}[x]
            if upper == above + plus:
                upper = f"{above} + {step}"
        self.open(f"for (int64_t {x} = 0; {x} < {upper}; ++{x})")
        if sp and self.spin_depth is None:
            i, j, k = sp["idx"][3:]
            if x == i and upper in (j, f"{j} + {step}"):
                self.out(f"const GkTriplesRange sr = gk_triples_range({i}, {j}, {k}, {sp['nv']});")
                if self.k.layout:
                    self.out(f"const GkTriplesBlock tb = gk_triples_block({self.k.layout}_out, {i}, {j}, {k});")
                self.spin_depth = self.depth

    # kernels ---------------------------------------------------------------
    def signature(self):
        parts = []
        for name, kind, _ in self.k.args:
            if kind in ("out", "optout"):
                parts.append(f"double* {name}")
            elif kind in ("in", "opt"):
                parts.append(f"const double* {name}")
            elif kind == "double":
                parts.append(f"double {name}")
            elif kind == "result":
                parts.append(f"double* {name}")
            elif kind == "count":
                parts.append(f"int32_t {name}")
            elif kind == "scratch":
                continue
            else:
                raise TermError(f"{self.k.name}: unknown argument kind {kind}")
        if self.k.layout:
            return f"void {self.k.name}({', '.join(parts)}, const GkTriplesOut& {self.k.layout}_out)"
        return f"void {self.k.name}({', '.join(parts)})"

    def emit_scratch(self):
        scratch = [(n, d) for n, kind, d in self.k.args if kind == "scratch"]
        if not scratch:
            return
        if self.k.scratch:
            raise TermError(f"{self.k.name}: scratch arrays by `arg` and by `scratch` in one kernel")
        sizes = [count64(d) for _, d in scratch]
        self.out("const int64_t scratch_doubles = " + " + ".join(f"{z}" for z in sizes) + ";")
        first = scratch[0][0]
        self.out(f"double* {first} = static_cast<double*>(mem_hook(nullptr, 8 * scratch_doubles, 1));")
        for n in range(1, len(scratch)):
            self.out(f"double* {scratch[n][0]} = {scratch[n - 1][0]} + {sizes[n - 1]};")
        self.release_scratch = first

    def emit_scratch_take(self):
        """One pool block for every intermediate, regions in declared order."""
        if not self.k.scratch:
            return
        offset = "0"
        alias = self.k.scratch_alias
        for name, dims in self.k.scratch:
            self.out(f"const int64_t {name}_n = {count64(dims)};")
        total = " + ".join(f"{name}_n" for name, _ in self.k.scratch if name not in alias)
        self.out(f"double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * ({total}), 1));")
        for name, _ in self.k.scratch:
            if name in alias:
                self.out(f"double* const {name} = {alias[name]};  // based on the region it reuses")
                continue
            self.out(f"double* const __restrict {name} = scratch + {offset};")
            offset = f"{name}_n" if offset == "0" else f"{offset} + {name}_n"

    def emit_disjoint(self):
        if not self.k.disjoint:
            return
        outs = [(n, d) for n, kind, d in self.k.args if kind == "out"]
        ins = [(n, d) for n, kind, d in self.k.args if kind in ("in", "opt")]
        for o, od in outs:
            # a triples output placed by its layout spans the layout's extent
            extent = f"{o}_out.extent" if o == self.k.layout else count64(od)
            for i, idims in ins:
                self.out(f"assert(!gk_storage_overlaps({o}, {extent}, {i}, {count64(idims)}));")
        for o, od in [(n, d) for n, kind, d in self.k.args if kind == "optout"]:
            for i, idims in ins:
                self.out(f"assert({o} == nullptr || !gk_storage_overlaps({o}, {count64(od)}, {i}, {count64(idims)}));")

    def emit_antisymmetric(self):
        for out, zeroed in self.k.antisymmetric:
            dims = self.k.dims(out)
            if self.k.skip_fill and len(dims) == 6:
                continue  # its partners wait for the caller's fill
            n = len(dims) // 2
            # A full pass over the output: only in the builds with
            # debugging information, not in the optimised program.
            self.out("#ifdef KELVANE_ENTRY_CHECKS")
            self.out(f"assert(gk_antisymmetric_on_entry({out}, {n}, {dims[n]}, {dims[0]}, "
                     f"{'true' if zeroed else 'false'}));")
            self.out("#endif")

    def emit(self):
        names = ", ".join(n for n, kind, _ in self.k.args if kind != "scratch")
        if self.k.gathered and not self.k.layout:
            # the reference arithmetic takes the element loops of the twin
            self.open("if (rt_reference_kernels())")
            self.out(f"{self.k.base_name or self.k.name}_reference({names});")
            self.out("return;")
            self.close()
        self.emit_disjoint()
        self.emit_antisymmetric()
        if self.k.spin_screened:
            # 0 (strict chains) while a spin split is declared, else 1
            self.out("const int64_t st = gk_triples_step();")
        if self.k.checked_call:
            # the check above, then the kernel's unchecked form
            self.out(f"{self.k.checked_call}({names});")
            return self.signature() + " {\n" + "\n".join(self.lines) + "\n}\n"
        fills = [] if not (self.k.unfilled and self.k.gathered and not self.k.skip_fill) else \
            [s for s in self.k.sections if s["kind"] == "block" and s["fill"] and len(s["idx"]) == 6]
        if fills:
            # the form without the fills, then each triples output's fill
            # over the elements its block chose
            self.out(f"{self.k.name}_unfilled({names});")
            for f in fills:
                dims = self.k.dims(f["out"])
                self.out(f"gk_signed_fill_array_r3({f['out']}, {dims[3]}, {dims[0]}, "
                         f"{'true' if f.get('strict') else 'false'});")
        else:
            self.emit_scratch_take()
            self.emit_scratch()
            mark = len(self.lines)
            for s in self.k.sections:
                getattr(self, "emit_" + s["kind"])(s)
            # the copies of the inputs whose strided dots read them with an
            # index moved to the front, made before the sections
            copies = []
            for name, (array, pos, _, slot) in self.moved.items():
                d = self.k.dims(array)
                inner = " * ".join(f"static_cast<int64_t>({z})" for z in d[:pos])
                outer = " * ".join(f"static_cast<int64_t>({z})" for z in d[pos + 1:]) or "1"
                copies.append("  " * self.depth + f"const double* const __restrict {name} = "
                              f"gk_index_first({slot}, {array}, {inner}, {d[pos]}, {outer});")
            self.lines[mark:mark] = copies
        for st in self.k.statements:
            if st[0] == "print":
                args = "".join(", " + a for a in st[2])
                self.out(f"std::printf({st[1]}{args});")
            elif st[0] == "set":
                self.out(f"*{st[2]} = {st[1]};")
            else:
                result = [a[0] for a in self.k.args if a[1] == "result"][0]
                self.out(f"*{result} = {st[1]};")
        if self.k.scratch and not fills:
            self.out("mem_hook(scratch, 0, -1);")
        body = "\n".join(self.lines)
        # strides refer to their predecessors
        needed = set(re.findall(r"\b\w+_s\d+\b", body))
        full = []
        strided = list(self.k.args) + [(n, "scratch", d) for n, d in self.k.scratch] + \
            [(n, "in", m[2]) for n, m in self.moved.items()]
        for name, kind, dims in strided:
            if kind not in ("out", "in", "opt", "optout", "scratch"):
                continue
            for n in range(1, len(dims)):
                s = self.stride(name, n)
                if any(f"{name}_s{m}" in needed for m in range(n, len(dims))):
                    prev = f"static_cast<int64_t>({dims[0]})" if n == 1 else \
                        f"{self.stride(name, n - 1)} * {dims[n - 1]}"
                    full.append(f"  const int64_t {s} = {prev};")
        return self.signature() + " {\n" + "\n".join(full + self.lines) + "\n}\n"

    # term blocks -----------------------------------------------------------
    def strategy(self, mono, out_idx, sums, whole=False):
        """How one product is evaluated: "axpy" (a loop over the output's
        contiguous index, innermost), "dot" (a contiguous dot product over
        the leading summed indices of two operands), "sdot" (a strided dot
        product) or "element" (plain sums per output element)."""
        if mono.deltas:
            return ("element",)
        lead = out_idx[0]
        arrays_with = [(a, i) for a, i in mono.factors if lead in i]
        if not whole and all(i[0] == lead and i.count(lead) == 1 for _, i in arrays_with):
            return ("axpy",)
        if not sums:
            return ("element",)
        # a run of summed indices leading in exactly two factors: a dot product
        for s in sums:
            holders = [(a, i) for a, i in mono.factors if s in i]
            if len(holders) == 2 and all(i[0] == s and i.count(s) == 1 for _, i in holders):
                run = [s]
                (a1, i1), (a2, i2) = holders
                n = 1
                while (n < len(i1) and n < len(i2) and i1[n] == i2[n] and i1[n] in sums
                       and self.k.dims(a1)[n] == self.k.dims(a2)[n]
                       and sum(1 for _, i in mono.factors if i1[n] in i) == 2):
                    run.append(i1[n])
                    n += 1
                return ("dot", run, holders)
        # otherwise the summed index with the smallest strides innermost
        best = None
        for s in sums:
            holders = [(a, i) for a, i in mono.factors if s in i]
            if len(holders) != 2 or any(i.count(s) != 1 for _, i in holders):
                continue
            cost = sum(i.index(s) for _, i in holders)
            if best is None or cost < best[0]:
                best = (cost, s, holders)
        if best:
            return ("sdot", best[1], best[2])
        return ("element",)

    def emit_per_block(self, s):
        """A block run once per value of its `per` indices: the stages fill
        their intermediates for that value, then the groups add."""
        idx, odims = s["idx"], self.k.dims(s["out"])
        if idx[0] in s["per"]:
            raise TermError(f"{s['where']}: the first output index cannot be a per index")
        bound = {}
        monos = [m for _, _, ms in s["stages"] for m in ms] + [m for _, ms in s["groups"] for m in ms]
        for x in s["per"]:
            if x in idx:
                bound[x] = odims[idx.index(x)]
                continue
            # a summed index: its range from the arrays it appears in
            for m in monos:
                for array, aidx in m.factors:
                    if x in aidx and x not in bound:
                        bound[x] = self.k.dims(array)[aidx.index(x)]
            if x not in bound:
                raise TermError(f"{s['where']}: per index {x} appears in no array")
        if s.get("set"):
            self.open(f"for (int64_t n = 0; n < {s['out']}_n; ++n)")
            self.out(f"{s['out']}[n] = 0.0;")
            self.close()
        # stages write their intermediate even where the output is empty
        self.open(f"if ({count64(odims)} > 0)")
        for x in reversed(s["per"]):
            self.loop(x, bound[x])
        for w, widx, monos in s["stages"]:
            self.emit_block({"kind": "block", "out": w, "idx": widx, "fill": False, "loops": None,
                             "groups": [([], monos)], "set": True, "per": []}, bound)
        self.emit_block(dict(s, per=[], set=False), bound)
        for _ in s["per"]:
            self.close()
        self.close()

    def matrix_product(self, mono, out_idx, sums, bound):
        """(A, codeA, B, codeB, free A, summed, free B, A, B, out) when the
        product of two factors is one matrix product of the arrays as stored:
        the output indices are A's free ones followed by B's, and the summed
        indices lead or trail both factors in the same order. Indices bound
        by a `per` block select a matrix; they must follow the others."""
        if mono.deltas or len(mono.factors) != 2 or not sums:
            return None
        def prefix(ix):
            rest = [x for x in ix if x not in bound]
            return tuple(rest) if tuple(ix[:len(rest)]) == tuple(rest) else None
        full_out = out_idx
        out_idx = prefix(out_idx)
        if out_idx is None:
            return None
        for (a, full_a), (b, full_b) in (mono.factors, mono.factors[::-1]):
            ia, ib = prefix(full_a), prefix(full_b)
            if ia is None or ib is None:
                return None
            if len(set(ia)) != len(ia) or len(set(ib)) != len(ib):
                return None
            fa = [x for x in ia if x not in sums]
            fb = [x for x in ib if x not in sums]
            if tuple(fa + fb) != tuple(out_idx) or not fa or not fb:
                continue
            n = len(sums)
            run_a = list(ia[:n]) if list(ia[n:]) == fa else list(ia[-n:]) if list(ia[:-n]) == fa else None
            run_b = list(ib[:n]) if list(ib[n:]) == fb else list(ib[-n:]) if list(ib[:-n]) == fb else None
            if run_a is None or run_b is None or run_a != run_b:
                continue
            code_a = 1 if list(ia[:len(fa)]) == fa else -1
            code_b = 1 if list(ib[:n]) == run_b else -1
            return (a, code_a, b, code_b, fa, run_a, fb, full_a, full_b, full_out)
        return None

    def emit_matrix_product(self, out, idx, mono, r, product):
        a, code_a, b, code_b, fa, run, fb, ia, ib, io = product
        def count(xs):
            return "static_cast<int32_t>(" + " * ".join(f"static_cast<int64_t>({r[x]})" for x in xs) + ")"
        def at(array, full, own):
            off = self.base(array, full, own)
            return array if off == "0" else f"{array} + {off}"
        alpha = " * ".join([cnum(mono.coef)] + list(mono.scalars))
        if self.k.transposed:
            self.out(f"la_multiply_blocked({at(b, ib, fb + run)}, {at(a, ia, fa + run)}, {at(out, io, fa + fb)}, "
                     f"{count(fb)}, {count(run)}, {count(fa)}, {-code_b}, {-code_a}, -1, {alpha}, 1.0);")
            return
        self.out(f"la_multiply_blocked({at(a, ia, fa + run)}, {at(b, ib, fb + run)}, {at(out, io, fa + fb)}, "
                 f"{count(fa)}, {count(run)}, {count(fb)}, {code_a}, {code_b}, 1, {alpha}, 1.0);")

    def emit_block(self, s, bound=None):
        if s.get("per"):
            return self.emit_per_block(s)
        out, idx = s["out"], s["idx"]
        odims = self.k.dims(out)
        fixed = dict(zip(idx, odims))
        if bound:
            fixed.update(bound)
        whole = bool(s.get("pair") or s.get("skip") or s.get("whole"))
        if s.get("when"):
            self.open(f"if ({s['when']} != nullptr)")
        if s.get("assign"):
            n = count64(odims)
            self.out(f"for (int64_t p = 0; p < {n}; ++p) {out}[p] = 0.0;")
        # The sums of a `gathered` kernel's default form visit the strictly
        # ascending triples only: the signed fill below zeroes the elements
        # with a repeated index whatever they hold.
        strict = s.get("strict") or (self.k.gathered and len(idx) == 6)
        if s["fill"] and len(idx) in (6, 8):
            order, upper = self.canonical(idx, fixed, strict)
        elif s["fill"] and len(idx) in (3, 5, 7):
            # The sums visit the canonical elements of distinct indices only;
            # the fill below zeroes the others.
            order, upper = self.canonical_ionised(idx, fixed, True)
        elif s["fill"]:
            a, b, i, j = idx
            order = [j, i, b, a]
            upper = {j: fixed[j], i: f"{j} + 1", b: fixed[b], a: f"{b} + 1"}
        else:
            order = [x for x in (s["loops"] or list(reversed(idx))) if x not in (bound or {})]
            upper = dict(fixed)
            if s.get("pair"):
                x, y = s["pair"]
                if order.index(y) > order.index(x):
                    raise TermError(f"{s['where']}: pair {x} {y}: {y} must run outside {x}")
                upper[x] = f"{y} + 1"
        self.guard = s.get("skip")
        self.pair = s.get("pair")
        self.section_idx = idx
        # a set intermediate whose first product is one unconditional
        # gathered product receives it in place of its zeros
        plan_of = lambda monos: None if s["fill"] or whole or bound or not self.k.gathered else \
            [self.gathered_plan(m, idx, fixed) for m in monos]
        first = plan_of(s["groups"][0][1]) if s.get("set") and s["groups"] and not s["groups"][0][0] else None
        set_first = bool(first) and all(first)
        if s.get("set") and not set_first:
            self.open(f"for (int64_t n = 0; n < {out}_n; ++n)")
            self.out(f"{out}[n] = 0.0;")
            self.close()
        groups = s["groups"]
        gathered_fill = self.gathered_fill(s, idx, bound, strict)
        if gathered_fill:
            groups = self.traces_taken_out(groups)
            groups = self.folded_groups(s, groups)
        if gathered_fill and strict and len(idx) == 6:
            self.spin = {"idx": idx, "nv": fixed[idx[2]]}
        elif self.k.spin_screened and s["fill"] and len(idx) == 6 and not strict:
            self.spin = {"idx": idx, "nv": fixed[idx[2]], "step": "st"}
        for conds, monos in groups:
            for m in monos:
                self.check_fixed(m, fixed)
            if conds:
                self.open("if (" + " && ".join(f"{c} != nullptr" for c in conds) + ")")
            if gathered_fill:
                monos = self.emit_gathered_classes(out, idx, fixed, monos)
            gathered = plan_of(monos)
            if gathered and all(gathered):
                # one matrix multiply per product (the element loops are
                # those of the kernel's reference twin)
                for plan in gathered:
                    self.emit_gathered(out, plan, set_first)
                    set_first = False
                if conds:
                    self.close()
                continue
            plans, tiles = [], []
            for m in monos:
                r = self.ranges(m, fixed)
                sums = [x for x in m.indices() if x not in fixed]
                product = None if s["fill"] or whole or not self.k.products else \
                    self.matrix_product(m, idx, sums, bound or {})
                if product:
                    self.emit_matrix_product(out, idx, m, r, product)
                    continue
                tile = None if s["fill"] or whole or bound else self.tile_plan(m, idx, sums)
                if tile:
                    tiles.append((m, r, sums, tile))
                    continue
                # a gathered kernel's triples fill sums each canonical
                # element in a register (its rows a < b are short)
                dense = whole or (self.k.gathered and s["fill"] and len(idx) == 6)
                plans.append((m, r, sums, self.strategy(m, idx, sums, dense)))
            for merged in self.merge_tiles(tiles):
                self.emit_tiles(out, idx, upper, merged)
            element = [p for p in plans if p[3][0] != "axpy"]
            if element:
                self.emit_element_nest(out, idx, order, upper, element)
            for p in plans:
                if p[3][0] == "axpy":
                    self.emit_axpy(out, idx, order, upper, p)
            if conds:
                self.close()
        # the fill below visits every canonical element (that of a kernel
        # screened by spin those of its loops)
        if not self.k.spin_screened:
            self.spin = None
        if s["fill"] and len(idx) == 6 and self.k.skip_fill:
            pass  # the caller fills the canonical elements' partners
        elif s["fill"] and len(idx) == 6 and self.k.whole_fill and not bound and \
                list(self.k.dims(out)) == ["Nv"] * 3 + ["No"] * 3:
            self.out(f"gk_fill_triples_canonical({out}, No, Nv);")
        elif s["fill"] and len(idx) in (6, 8):
            n = len(idx) // 2
            # the fill visits the elements of the block's own choice: it
            # zeroes those with a repeated index
            order, upper = self.canonical(idx, fixed, s.get("strict"))
            for x in order:
                self.loop(x, upper[x])
            self.out(f"gk_signed_fill_r{n}({out}, {', '.join(idx)}, {odims[n]}, {odims[0]}, "
                     f"{out}[{self.offset(out, idx)}]);")
            for _ in order:
                self.close()
        elif s["fill"] and len(idx) in (3, 5, 7):
            nv = len(idx) // 2
            order, upper = self.canonical_ionised(idx, fixed, False)
            for x in order:
                self.loop(x, upper[x])
            self.out(f"gk_signed_fill_h{nv + 1}p{nv}({out}, {', '.join(idx)}, {odims[nv]}, {odims[0]}, "
                     f"{out}[{self.offset(out, idx)}]);")
            for _ in order:
                self.close()
        elif s["fill"]:
            a, b, i, j = idx
            self.loop(j, upper[j])
            self.loop(i, upper[i])
            self.loop(b, upper[b])
            self.loop(a, upper[a])
            self.out(f"gk_signed_fill_r2({out}, {a}, {b}, {i}, {j}, {odims[2]}, {odims[0]}, "
                     f"{out}[{self.offset(out, idx)}]);")
            for _ in range(4):
                self.close()
        if s.get("when"):
            self.close()
        self.guard = None
        self.pair = None
        self.spin = None

    def gathered_fill(self, s, idx, bound, strict):
        """Whether a block is a canonical fill whose products the default
        arithmetic gathers into contraction classes (and may fold): a
        doubles fill, or a strict triples one, not within a per block."""
        return bool(self.k.gathered and s["fill"] and not bound and
                    (len(idx) == 4 or (strict and len(idx) == 6)))

    # traces ---------------------------------------------------------------
    def traces_taken_out(self, groups):
        """A canonical fill's products with a trace factor X(m,m) (a square
        array whose two indices are one summed letter that no other factor
        carries) take the trace as a scalar formed once before the fill (and
        before any fold changes X), instead of summing it again in every
        element (the default arithmetic only; the twin keeps the sums; a
        group run only for non-null arrays keeps them too).
        Returns the groups with those factors replaced by their traces."""
        traced = []

        def take(m):
            for q, (a, ix) in enumerate(m.factors):
                if len(ix) != 2 or ix[0] != ix[1] or ix[0] in self.section_idx:
                    continue
                if any(ix[0] in other for p, (_, other) in enumerate(m.factors) if p != q):
                    continue
                if any(ix[0] in d for d in m.deltas):
                    continue
                dims = self.k.dims(a)
                if dims[0] != dims[1]:
                    continue
                if a not in traced:
                    traced.append(a)
                rest = [f for p, f in enumerate(m.factors) if p != q]
                return Mono(m.coef, rest, list(m.scalars) + [f"{a}_trace"], m.deltas)
            return m
        # (a group run only for non-null arrays keeps its own sums)
        groups = [(conds, monos if conds else [take(m) for m in monos]) for conds, monos in groups]
        for a in traced:
            n = self.k.dims(a)[0]
            self.out(f"// the trace of {a}, once for every element that takes it")
            self.out(f"double {a}_trace = 0.0;")
            self.open(f"for (int64_t m = 0; m < {n}; ++m)")
            self.out(f"{a}_trace += {a}[m + {self.stride(a, 1)} * m];")
            self.close()
        return groups

    # folded intermediates --------------------------------------------------
    def folded_groups(self, s, groups):
        """A canonical fill's products that differ only in one factor, an
        intermediate X against another array Y of its shape (the same
        indices, the other factors and scalars alike, every product of X
        matched by one of Y at one ratio r of their coefficients): X += r Y
        is formed once before the fill and the products of Y are left out,
        so that each such pair of rows costs one contraction or one element
        sum (the default arithmetic only; the twin keeps both). X must be
        an intermediate that nothing after the fill reads: the block is the
        kernel's last section and no closing statement names X. Neither X
        nor Y may share its storage with another array (`scratch ... at`).
        Each product of Y has its own partner of X. Where Y carries the
        letters of its partners in another order than X (one order for all
        of its products, each of X's letters once, neither array `paired`),
        X += r Y reads Y in that order (e.g. Ko(p,m) against Kf(m,p)).
        Returns the groups the fill sums."""
        groups = [(conds, list(monos)) for conds, monos in groups]
        if self.k.sections.index(s) != len(self.k.sections) - 1:
            return groups
        read_later = set()
        for st in self.k.statements:
            for word in st[1:]:
                for text in ([word] if isinstance(word, str) else word):
                    read_later.update(re.findall(r"\w+", text))
        aliased = set(self.k.scratch_alias) | set(self.k.scratch_alias.values())
        scratch = [n for n, _ in self.k.scratch if n not in aliased]

        def uses(m, name):
            return sum(1 for a, _ in m.factors if a == name)

        def rest_of(m, name):
            """The product without its factor name: the key a partner shares."""
            at = next(q for q, (a, _) in enumerate(m.factors) if a == name)
            others = tuple((a, tuple(ix)) for q, (a, ix) in enumerate(m.factors) if q != at)
            return (at, tuple(m.factors[at][1]), others, tuple(m.scalars), tuple(m.deltas))

        def factor_of(m, name):
            return next(tuple(ix) for a, ix in m.factors if a == name)

        def bare(m, name):
            """rest_of without the indices of the factor name."""
            key = rest_of(m, name)
            return (key[0],) + key[2:]

        def matched(xs, ys, key_x, key_y):
            """(r, [(product of Y, its partner of X)]) when each product of
            Y has one partner of X of the same key, all at one ratio r, and
            every product of X is a partner; None otherwise."""
            keys = {}
            for m in xs:
                keys.setdefault(key_x(m), []).append(m)
            ratio, taken, partners = None, set(), []
            for m in ys:
                partner = keys.get(key_y(m))
                if not partner or len(partner) != 1 or id(partner[0]) in taken:
                    return None
                taken.add(id(partner[0]))
                partners.append((m, partner[0]))
                r = m.coef / partner[0].coef
                if ratio is None:
                    ratio = r
                elif r != ratio:
                    return None
            if ratio is None or len(keys) != len(xs):
                return None
            return ratio, partners

        def fold_once():
            plain = [m for conds, monos in groups if not conds for m in monos]
            named = []
            for m in plain:
                for a, _ in m.factors:
                    if a not in named:
                        named.append(a)
            for x in named:
                if x not in scratch or x in read_later:
                    continue
                for y in named:
                    if y == x or y in aliased or self.k.dims(y) != self.k.dims(x) or \
                            self.k.paired_halves.get(y) != self.k.paired_halves.get(x):
                        continue
                    if any(uses(m, x) or uses(m, y) for conds, monos in groups if conds for m in monos):
                        continue
                    xs = [m for m in plain if uses(m, x)]
                    ys = [m for m in plain if uses(m, y)]
                    if len(xs) != len(ys) or any(uses(m, x) != 1 or uses(m, y) for m in xs) or \
                            any(uses(m, y) != 1 or uses(m, x) for m in ys):
                        continue
                    found = matched(xs, ys, lambda m: rest_of(m, x), lambda m: rest_of(m, y))
                    if found:
                        return x, y, found[0], None
                    # the same products with Y's indices in another order
                    # than X's (one order for all): X += r Y read through
                    # that order; arrays of no pairing only
                    if x in self.k.paired or y in self.k.paired:
                        continue
                    found = matched(xs, ys, lambda m: bare(m, x), lambda m: bare(m, y))
                    if not found:
                        continue
                    order = set()
                    for my, mx in found[1]:
                        iy = factor_of(my, y)
                        ix = factor_of(mx, x)
                        if len(set(ix)) != len(ix) or sorted(ix) != sorted(iy):
                            order = None
                            break
                        order.add(tuple(ix.index(letter) for letter in iy))
                    if not order or len(order) != 1:
                        continue
                    perm = order.pop()
                    if any(self.k.dims(y)[q] != self.k.dims(x)[perm[q]] for q in range(len(perm))):
                        continue
                    return x, y, found[0], perm
            return None

        while True:
            fold = fold_once()
            if fold is None:
                return groups
            x, y, ratio, perm = fold
            if perm is None or perm == tuple(range(len(perm))):
                self.out(f"// {x} += {cnum(ratio)} {y}: their products share every other factor")
                self.open(f"for (int64_t n = 0; n < {count64(self.k.dims(x))}; ++n)")
                at_x, at_y = "n", "n"
            else:
                # X's element (q0, q1, ...) takes Y's at the positions that
                # carry the same letters
                dims = self.k.dims(x)
                letters = [f"q{n}" for n in range(len(dims))]
                self.out(f"// {x} += {cnum(ratio)} {y} with its indices in the order of {x}'s: "
                         "their products share every other factor")
                for n in reversed(range(len(dims))):
                    self.loop(letters[n], dims[n])
                at_x = self.offset(x, letters)
                at_y = self.offset(y, [letters[perm[q]] for q in range(len(perm))])
            if abs(ratio) == 1.0:
                self.out(f"{x}[{at_x}] {'+' if ratio > 0 else '-'}= {y}[{at_y}];")
            else:
                self.out(f"{x}[{at_x}] += {cnum(ratio)} * {y}[{at_y}];")
            if perm is None or perm == tuple(range(len(perm))):
                self.close()
            else:
                for _ in perm:
                    self.close()
            groups = [(conds, [m for m in monos if not any(a == y for a, _ in m.factors)])
                      for conds, monos in groups]
            groups = [(conds, monos) for conds, monos in groups if monos]

    # gathered products -----------------------------------------------------
    @staticmethod
    def two_factor_contraction(mono, out_idx):
        """(free of A, free of B, summed) when the product is a contraction
        of two factors that gk_gathered_product takes: no delta, every index
        at most once in each array and in the output, each output index in
        one factor only, at least one summed index and each in both
        factors; None otherwise."""
        if mono.deltas or len(mono.factors) != 2:
            return None
        (a, ia), (b, ib) = mono.factors
        if len(set(ia)) != len(ia) or len(set(ib)) != len(ib) or len(set(out_idx)) != len(out_idx):
            return None
        fa = [x for x in ia if x in out_idx]
        fb = [x for x in ib if x in out_idx]
        sums = [x for x in ia if x not in out_idx]
        if set(fa) & set(fb) or set(fa) | set(fb) != set(out_idx) or not sums:
            return None
        if sorted(sums) != sorted(x for x in ib if x not in out_idx):
            return None
        return fa, fb, sums

    def gathered_plan(self, mono, out_idx, fixed):
        """(A, B, free of A, free of B, summed, alpha, ranges) when the
        product is a two-factor contraction (two_factor_contraction)."""
        c = self.two_factor_contraction(mono, out_idx)
        if c is None:
            return None
        (a, ia), (b, ib) = mono.factors
        fa, fb, sums = c
        alpha = " * ".join([cnum(mono.coef)] + list(mono.scalars))
        return (a, ia, b, ib, fa, fb, sums, alpha, self.ranges(mono, fixed))

    def axis_stride(self, array, idx, x):
        """The stride of index x along the axes idx of array ("0" where it
        has no such axis)."""
        if x not in idx:
            return "0"
        p = list(idx).index(x)
        return "1" if p == 0 else self.stride(array, p)

    def emit_gathered(self, out, plan, set_out=False):
        """One gathered product added into out or (set_out) written over
        all of it (every output index is a free one of the product)."""
        a, ia, b, ib, fa, fb, sums, alpha, r = plan
        form = "_set" if set_out else ""
        oidx = self.section_idx

        stride = self.axis_stride
        rows = []
        for x in fa + fb + sums:
            rows.append(f"{{static_cast<int64_t>({r[x]}), {stride(a, ia, x)}, {stride(b, ib, x)}, "
                        f"{stride(out, oidx, x)}}}")
        self.out("{")
        self.depth += 1
        self.out("const GkProductAxis axes[] = {" + ", ".join(rows) + "};")
        # two summed indices in an antisymmetric half of both factors are
        # summed over their ascending pairs (the output keeps every index)
        halved = [p for p in self.paired_letters(Mono(1.0, [(a, ia), (b, ib)], [], []), oidx) if p[0] in sums]
        self.emit_gathered_call(out, (a, ia), (b, ib), alpha, fa, fb, sums, halved, form)
        self.close()

    def charges(self, name):
        """The signs of an array's indices' spins (see `spin`): declared for
        an input, derived for an intermediate from the products that write
        it (all of them alike); None where they are not known."""
        if name in self.k.spin:
            return self.k.spin[name]
        cache = self.charge_cache
        if name in cache:
            return cache[name]
        cache[name] = None
        if name not in {n for n, _ in self.k.scratch}:
            return None
        found = None
        for sec in self.k.sections:
            if sec["kind"] != "block" or sec["out"] != name:
                continue
            for conds, monos in sec["groups"]:
                for mono in monos:
                    q = self.product_charges(mono, sec["idx"])
                    if q is None or (found is not None and q != found):
                        return None
                    found = q
        cache[name] = found
        return found

    def product_charges(self, mono, out_idx):
        """The signs of the output indices of one product: a sum of its
        factors' sign vectors, each taken + or -, in which every summed
        letter cancels; None where there is none or it is all zeros."""
        if mono.deltas or not mono.factors:
            return None
        vecs = []
        for array, ix in mono.factors:
            q = self.charges(array)
            if q is None:
                return None
            vecs.append((ix, q))
        for signs in itertools.product((1, -1), repeat=len(vecs) - 1):
            total = {}
            for (ix, q), w in zip(vecs, (1,) + signs):
                for x, c in zip(ix, q):
                    total[x] = total.get(x, 0) + w * c
            if any(total.get(x, 0) for x in total if x not in out_idx):
                continue
            out = [total.get(x, 0) for x in out_idx]
            if any(c not in (-1, 1) for c in out):
                continue
            return out
        return None

    def spin_table(self, fa_ib, sums, pairs, a, b, out_signs=None):
        """The spin of each axis of a product (GkSpinAxis: class, sign in
        A, in B and in the output, that of out_signs or 0) where both
        factors have signs and every axis is an occupied (No) or a virtual
        (Nv) one; None otherwise."""
        (an, ia), (bn, ib) = a, b
        qa, qb = self.charges(an), self.charges(bn)
        if qa is None or qb is None:
            return None
        rows = []
        for x in fa_ib + sums:
            if x in ia:
                d = self.k.dims(an)[list(ia).index(x)]
            else:
                d = self.k.dims(bn)[list(ib).index(x)]
            if d not in ("No", "Nv"):
                return None
            sa = qa[list(ia).index(x)] if x in ia else 0
            sb = qb[list(ib).index(x)] if x in ib else 0
            sc = out_signs[x] if out_signs and x in fa_ib else 0
            rows.append((1 if d == "Nv" else 0, sa, sb, sc))
        every = fa_ib + sums
        for lo, hi in pairs:
            if rows[every.index(lo)] != rows[every.index(hi)]:
                return None
        return rows

    def buffer_signs(self, mono, out, idx):
        """The signs of a fill buffer's indices where its element loops visit
        the canonical elements that conserve Ms alone (self.spin) and the
        buffer's product carries the output's spin signs (virtual +,
        occupied -, or all of them reversed): every element those loops
        read is then one that conserves Ms by those signs. None otherwise."""
        if not self.spin:
            return None
        q = self.product_charges(mono, idx)
        dims = self.k.dims(out)
        want = [1 if d == "Nv" else -1 if d == "No" else 0 for d in dims]
        if q is None or 0 in want or (q != want and q != [-x for x in want]):
            return None
        return dict(zip(idx, q))

    def emit_gathered_call(self, out, a, b, alpha, fa, fb, sums, pairs, form, out_signs=None):
        """The call of the helper on the axes above: over the ascending
        pairs where there are pairs, written over out with form "_set";
        a product whose factors have spin signs (`spin`), written or added,
        over the blocks that conserve Ms while a spin split is declared (out_signs:
        the signs of the output's indices where it is read on the blocks
        that conserve Ms by them alone)."""
        counts = f"axes, {len(fa)}, {len(fb)}, {len(sums)}"
        table = self.spin_table(fa + fb, sums, pairs, a, b, out_signs) if self.k.spin else None
        a, b = a[0], b[0]
        every = fa + fb + sums
        if table is not None:
            self.out("const GkSpinAxis spin[] = {" + ", ".join(f"{{{v}, {p}, {q}, {c}}}" for v, p, q, c in table) +
                     "};")
        if pairs:
            self.out("const GkProductPair pairs[] = {" +
                     ", ".join(f"{{{every.index(lo)}, {every.index(hi)}}}" for lo, hi in pairs) + "};")
        if table is not None:
            self.out(f"gk_gathered_product_pairs{form}_ms({out}, {a}, {b}, {alpha}, {counts}, "
                     f"{'pairs' if pairs else 'nullptr'}, {len(pairs)}, spin);")
        elif pairs:
            self.out(f"gk_gathered_product_pairs{form}({out}, {a}, {b}, {alpha}, {counts}, pairs, {len(pairs)});")
        else:
            self.out(f"gk_gathered_product{form}({out}, {a}, {b}, {alpha}, {counts});")

    # A canonical fill's products that are one contraction with its output
    # indices permuted: the contraction is formed once for every element
    # (one matrix multiply into a triples-sized buffer) and each canonical
    # element adds its permuted values.
    # products of one contraction times its summed indices at which the
    # buffer pays: three products summing over one index already do, since
    # the element loops' strided sums over a factor's last index are slower
    # than the multiply that fills the buffer (at No 10, Nv 16)
    GATHER_WEIGHT = 3
    # the weight in a kernel that no class at it would otherwise give a
    # buffer: there a triples-sized buffer, held beyond the memory the
    # callers count, is taken only where it pays by far
    GATHER_WEIGHT_ALONE = 12
    # summed indices of a doubles fill's product at which its buffer pays
    GATHER_SUMS_DOUBLES = 3

    def contraction_class(self, mono, out_idx):
        """(key, letters): the contraction a product is, its output indices
        numbered by first appearance, and the output letter of each number;
        None where the product is not a two-factor contraction
        (two_factor_contraction)."""
        if self.two_factor_contraction(mono, out_idx) is None:
            return None
        (a, ia), (b, ib) = mono.factors
        every = list(ia) + list(ib)
        outs = [x for x in every if x in out_idx]
        number = {}
        for x in every:
            if x not in number:
                number[x] = len([y for y in number if (y in out_idx) == (x in out_idx)])
        def pattern(ix):
            return tuple(("o" if x in out_idx else "s", number[x]) for x in ix)
        key = (a, pattern(ia), b, pattern(ib), tuple(mono.scalars))
        return key, outs

    def antisymmetric_halves(self, array, ix):
        """The halves of a factor's indices that its array is antisymmetric
        in (none unless it is `paired`)."""
        half = len(ix) // 2
        parts = (ix[:half], ix[half:])
        return [parts[h] for h in self.k.paired_halves.get(array, ())]

    def paired_letters(self, mono, out_idx, chains=False):
        """The pairs (lo, hi) of letters that the ascending pairs stand for:
        two output letters that a `paired` factor of the product carries in
        one antisymmetric half of its indices (its first two there), and two
        summed ones that both factors carry in an antisymmetric half each.
        With chains, three output letters in one such half are two pairs
        that share the middle one: their ascending triples."""
        pairs = []
        for array, ix in mono.factors:
            for part in self.antisymmetric_halves(array, ix):
                free = [x for x in part if x in out_idx]
                if len(free) >= 2:
                    pairs.append((free[0], free[1]))
                if chains and len(free) >= 3:
                    pairs.append((free[1], free[2]))
        (a, ia), (b, ib) = mono.factors
        for part in self.antisymmetric_halves(a, ia):
            summed = [x for x in part if x not in out_idx]
            if len(summed) >= 2 and any(summed[0] in h and summed[1] in h for h in self.antisymmetric_halves(b, ib)):
                pairs.append((summed[0], summed[1]))
        return pairs

    def normalised(self, mono, out_idx):
        """The product with each half of a `paired` factor's indices in one
        order, its summed letters first (the sign of the permutation in the
        coefficient), so that the products that differ by an exchange in
        such a factor are one contraction."""
        coef, factors = mono.coef, []
        for array, ix in mono.factors:
            if array in self.k.paired:
                half = len(ix) // 2
                new = []
                for h, part in enumerate((list(ix[:half]), list(ix[half:]))):
                    if h not in self.k.paired_halves[array]:
                        new.extend(part)
                        continue
                    order = [x for x in part if x not in out_idx] + [x for x in part if x in out_idx]
                    # the parity of the reordering
                    perm = [part.index(x) for x in order]
                    for p in range(len(perm)):
                        for q in range(p + 1, len(perm)):
                            if perm[p] > perm[q]:
                                coef = -coef
                    new.extend(order)
                ix = tuple(new)
            factors.append((array, ix))
        return Mono(coef, factors, mono.scalars, mono.deltas)

    def gathered_classes(self, monos, idx):
        """The products of a fill by contraction class (key -> [(normalised
        product, its output letters, product)]) and those of none."""
        classes, rest = {}, []
        for m in monos:
            n = self.normalised(m, idx)
            c = self.contraction_class(n, idx)
            if c is None:
                rest.append(m)
                continue
            classes.setdefault(c[0], []).append((n, c[1], m))
        return classes, rest

    def class_pays(self, key, members, idx, weight):
        """Whether a class's buffer pays: where the element loops would
        repeat long sums."""
        summed = sum(1 for t, _ in key[1] if t == "s")
        # a doubles fill's element loops are long where they sum over
        # three indices or more (a virtual pair and an occupied one), or
        # over two of a triples factor (each product reads the triples
        # array once, where the class's buffer reads it once for all, and
        # under a spin split in its blocks that conserve Ms alone)
        if len(idx) == 4:
            triples = any(len(ix) == 6 for _, ix in members[0][0].factors)
            if self.k.gather_sums is not None:
                return summed >= self.k.gather_sums
            return summed >= self.GATHER_SUMS_DOUBLES - triples
        # a sum over ascending pairs halves the buffer's work
        halved = [p for p in self.paired_letters(members[0][0], idx) if p[0] not in idx]
        if self.k.gather_weight is not None:
            weight = self.k.gather_weight
        return len(members) * summed * 2 ** len(halved) >= weight

    def takes_buffer(self):
        """Whether one of the kernel's triples fills has a class that pays
        at GATHER_WEIGHT_ALONE (the kernel takes the buffer in any case)."""
        if self.buffer_taken is None:
            self.buffer_taken = False
            for s in self.k.sections:
                idx = s.get("idx") or []
                if s["kind"] != "block" or len(idx) != 6 or s.get("per") or \
                        not self.gathered_fill(s, idx, None, s.get("strict") or self.k.gathered):
                    continue
                for _, monos in s["groups"]:
                    classes, _ = self.gathered_classes(monos, idx)
                    if any(self.class_pays(key, members, idx, self.GATHER_WEIGHT_ALONE)
                           for key, members in classes.items()):
                        self.buffer_taken = True
        return self.buffer_taken

    def emit_gathered_classes(self, out, idx, fixed, monos):
        """Emits the classes that pay; returns the products left to the
        element loops."""
        classes, rest = self.gathered_classes(monos, idx)
        weight = self.GATHER_WEIGHT if self.takes_buffer() else self.GATHER_WEIGHT_ALONE
        for key, members in classes.items():
            first, letters, _ = members[0]
            if not self.class_pays(key, members, idx, weight):
                rest.extend(m for _, _, m in members)
                continue
            (a, ia), (b, ib) = first.factors
            r = self.ranges(first, fixed)
            # the output letters of one antisymmetric half of a factor: a
            # pair, or three (a chain of two pairs) where every element
            # that reads the buffer holds them in canonical order
            every_pair = self.paired_letters(first, idx, chains=True)
            pairs = [p for p in every_pair if p[0] in idx]
            # the buffer's slots: each output letter but the later ones of a
            # pair or chain, in the order of the letters; a pair's slot is
            # its ascending pairs, a chain's its ascending triples
            his = {letters.index(hi) for _, hi in pairs}
            los = {letters.index(lo) for lo, _ in pairs} - his
            slots = [n for n in range(len(letters)) if n not in his]

            def chain(n):
                """The positions in `letters` of the pair or chain from slot n."""
                out = [n]
                while True:
                    nxt = [letters.index(hi) for lo, hi in pairs if lo == letters[out[-1]]]
                    if not nxt:
                        return out
                    out.append(nxt[0])
            # the multiply writes either factor's free letters first: the
            # buffer takes the order in which more of the products read it
            # with the element loops' fastest letter at the front (the
            # other order reads those at a long stride)
            order, upper = self.canonical(idx, fixed, True)

            def leads(lets, n):
                if n in los:
                    return min((lets[q] for q in chain(n)), key=idx.index)
                return lets[n]

            def walking(first_slot):
                return sum(1 for _, lets, _ in members if leads(lets, first_slot) == order[-1])
            of_a = len([n for n in slots if letters[n] in ia])
            if 0 < of_a < len(slots) and walking(slots[of_a]) > walking(slots[0]):
                slots = slots[of_a:] + slots[:of_a]

            def dim(n):
                x = r[letters[n]]
                if n not in los:
                    return x
                return f"{x} * ({x} - 1) / 2" if len(chain(n)) == 2 else f"{x} * ({x} - 1) * ({x} - 2) / 6"
            dims = [dim(n) for n in slots]
            zs = ["1"]
            for d in dims[:-1]:
                zs.append(f"zs{len(zs) - 1} * ({d})" if len(zs) > 1 else f"static_cast<int64_t>({d})")
            self.out("{")
            self.depth += 1
            for n in range(1, len(zs)):
                self.out(f"const int64_t zs{n} = {zs[n]};")
            zn = " * ".join(f"static_cast<int64_t>({d})" for d in dims)
            self.out(f"const int64_t z_n = {zn};")
            # the product writes every element of the buffer
            self.out("double* const __restrict z = gk_gathered_buffer(z_n);")
            fa = [x for x in ia if x in idx]
            fb = [x for x in ib if x in idx]
            sums = [x for x in ia if x not in idx]

            stride = self.axis_stride

            def zstride(x):
                n = letters.index(x) if x in letters else None
                if n is None or n in his:
                    return "0"
                n = slots.index(n)
                return "1" if n == 0 else f"zs{n}"
            rows = [f"{{static_cast<int64_t>({r[x]}), {stride(a, ia, x)}, {stride(b, ib, x)}, {zstride(x)}}}"
                    for x in fa + fb + sums]
            self.out("const GkProductAxis axes[] = {" + ", ".join(rows) + "};")
            alpha = " * ".join(["1.0"] + list(first.scalars))
            self.emit_gathered_call("z", (a, ia), (b, ib), alpha, fa, fb, sums, every_pair, "_set",
                                    self.buffer_signs(first, out, idx))
            for x in order:
                self.loop(x, upper[x])
            terms = []
            for m, lets, _ in members:
                sign, parts = 1, []
                for q, n in enumerate(slots):
                    x = lets[n]
                    if n in los:
                        # the pair's (or chain's) letters in this product,
                        # ascending in the canonical element, the sign of
                        # the exchanges that order them
                        ls = [lets[c] for c in chain(n)]
                        for u in range(len(ls)):
                            for v in range(len(ls) - 1 - u):
                                if idx.index(ls[v]) > idx.index(ls[v + 1]):
                                    ls[v], ls[v + 1], sign = ls[v + 1], ls[v], -sign
                        x = f"({ls[0]} + {ls[1]} * ({ls[1]} - 1) / 2" + \
                            (f" + {ls[2]} * ({ls[2]} - 1) * ({ls[2]} - 2) / 6)" if len(ls) == 3 else ")")
                    parts.append(x if q == 0 else f"zs{q} * {x}")
                coef = cnum(m.coef * sign) if sign < 0 else cnum(m.coef)
                terms.append(f"{coef} * z[{' + '.join(parts)}]")
            self.out("double acc = 0.0;")
            for t in terms:
                self.out(f"acc += {t};")
            self.out(f"{self.output_ref(out, idx)} += acc;")
            for _ in order:
                self.close()
            self.depth -= 1
            self.out("}")
        return rest

    # register tiles --------------------------------------------------------
    TILE = 4

    def tile_plan(self, m, idx, sums):
        """For `blocked` kernels: a product X Y of two factors where X holds
        the output's first index and Y another output index that X lacks
        (the one nearest Y's front): (X, Y, that index)."""
        if not self.k.blocked or m.deltas or len(m.factors) != 2:
            return None
        if any(i.count(x) != 1 for _, i in m.factors for x in i):
            return None
        lead = idx[0]
        f1, f2 = m.factors
        if (lead in f1[1]) == (lead in f2[1]):
            return None
        x, y = (f1, f2) if lead in f1[1] else (f2, f1)
        cols = [z for z in idx[1:] if z in y[1] and z not in x[1]]
        if not cols:
            return None
        return x, y, min(cols, key=lambda z: y[1].index(z))

    def merge_tiles(self, tiles):
        """Tiles of products that share one factor (the same array at the
        same indices, the same tile indices) are summed in one pass: the
        other factors form one linear combination per lane. Yields
        (X side, Y side, col, ranges, sums); a side is a list of
        (coefficient mono, array, indices), the coefficient on the side
        that combines."""
        groups = []
        for m, r, sums, (x, y, col) in tiles:
            coef = Mono(m.coef, [], m.scalars)
            for g in groups:
                if g["col"] != col:
                    continue
                if g["shared"] in ("y", None) and len(g["y"]) == 1 and g["y"][0][1:] == tuple(y):
                    g["x"].append((coef, *x))
                    g["shared"] = "y"
                    break
                if g["shared"] in ("x", None) and len(g["x"]) == 1 and g["x"][0][1:] == tuple(x):
                    g["y"].append((coef, *y))
                    g["shared"] = "x"
                    break
            else:
                groups.append({"col": col, "shared": None, "x": [(None, *x)], "y": [(coef, *y)],
                               "r": dict(r), "sums": list(sums)})
                continue
            g["r"].update(r)
            g["sums"] += [z for z in sums if z not in g["sums"]]
        for g in groups:
            if g["shared"] == "y":
                first = g["y"][0]
                g["x"][0] = (first[0], *g["x"][0][1:])
                g["y"][0] = (None, *first[1:])
            yield g["x"], g["y"], g["col"], g["r"], g["sums"]

    def combination(self, side, name, step, lanes):
        """The lane values name0, name1, ... of a linear combination of
        factors, read through the pointers namep0, namep1, ... (a factor
        without a coefficient when the other side carries it)."""
        for n, (coef, array, ai) in enumerate(side):
            self.out(f"const double* __restrict {name}p{n} = {array} + {self.offset(array, ai)};")
        for q in range(lanes):
            value = ""
            for n, (coef, array, ai) in enumerate(side):
                ref = f"{name}p{n}[{self.lane(step(array, ai), q) or '0'}]"
                term, sign = (ref, "+") if coef is None else self.scalar_value(coef, extra=[ref])
                value += f" {sign} {term}" if value else f"-{term}" if sign == "-" else term
            self.out(f"const double {name}{q} = {value};")

    @staticmethod
    def lane(stride, j, q=0):
        """Position of lane j (stride `stride`) plus q."""
        far = "" if j == 0 else str(j) if stride == "1" else f"{stride} * {j}"
        return " + ".join(x for x in (far, str(q) if q or not far else "") if x)

    def emit_tiles(self, out, idx, upper, merged):
        """out(lead, col, ...) += X Y over the summed indices (X and Y each
        a linear combination of factors): the other output indices
        outermost (those of X first, so that one panel of X serves every
        element of Y), then tiles of TILE x TILE (lead, col) elements held
        in scalars while the summed indices run; the edges in narrower
        tiles."""
        xside, yside, col, r, sums = merged
        lead, n = idx[0], self.TILE
        xi = [z for _, _, ai in xside for z in ai]
        rest = [z for z in reversed(idx[1:]) if z != col]
        order = [z for z in rest if z in xi] + [z for z in rest if z not in xi]
        key = {z: max(ai.index(z) for _, _, ai in xside + yside if z in ai) for z in sums}
        sums = sorted(sums, key=lambda z: -key[z])
        lane = self.lane

        def step(z):
            def at(array, ai):
                p = ai.index(z)
                return "1" if p == 0 else self.stride(array, p)
            return at

        def body(ta, tc):
            self.out("{")
            self.depth += 1
            ostep = self.stride(out, idx.index(col))
            self.out(f"double* __restrict op = {out} + {self.offset(out, idx)};")
            for j in range(tc):
                for q in range(ta):
                    self.out(f"double t{j}{q} = op[{lane(ostep, j, q)}];")
            for z in sums:
                self.loop(z, r[z])
            self.combination(xside, "x", step(lead), ta)
            self.combination(yside, "y", step(col), tc)
            for j in range(tc):
                self.out(" ".join(f"t{j}{q} += y{j} * x{q};" for q in range(ta)))
            for _ in sums:
                self.close()
            for j in range(tc):
                self.out(" ".join(f"op[{lane(ostep, j, q)}] = t{j}{q};" for q in range(ta)))
            self.close()

        self.out("{")
        self.depth += 1
        for z in order:
            self.loop(z, upper[z])
        self.out(f"int64_t {col} = 0;")
        self.open(f"for (; {col} + {n} <= {upper[col]}; {col} += {n})")
        self.out(f"int64_t {lead} = 0;")
        self.open(f"for (; {lead} + {n} <= {upper[lead]}; {lead} += {n})")
        body(n, n)
        self.close()
        self.open(f"for (; {lead} < {upper[lead]}; ++{lead})")
        body(1, n)
        self.close()
        self.close()
        self.open(f"for (; {col} < {upper[col]}; ++{col})")
        self.loop(lead, upper[lead])
        body(1, 1)
        self.close()
        self.close()
        for _ in order:
            self.close()
        self.close()

    def canonical(self, idx, fixed, strict):
        """Loops over the canonical triples or quadruples elements, occupied
        indices outermost, last index first: a <= b <= c (<= d), i <= j <= k
        (<= l), or with `strict` every chain strictly ascending."""
        n = len(idx) // 2
        step = "" if strict else " + 1"
        order, upper = [], {}
        for group in (idx[n:], idx[:n]):
            for t in range(n - 1, -1, -1):
                x = group[t]
                order.append(x)
                upper[x] = fixed[x] if t == n - 1 else f"{group[t + 1]}{step}"
        return order, upper

    def canonical_ionised(self, idx, fixed, strict):
        """Loops over the canonical elements of an ionised-state array (one
        virtual index fewer than occupied ones), occupied indices outermost,
        last index first: a <= b (<= c), i <= j (<= k <= l), or with
        `strict` every chain strictly ascending."""
        nv = len(idx) // 2
        order, upper = [], {}
        for group in (idx[nv:], idx[:nv]):
            for t in range(len(group) - 1, -1, -1):
                x = group[t]
                order.append(x)
                upper[x] = fixed[x] if t == len(group) - 1 else (group[t + 1] if strict else f"{group[t + 1]} + 1")
        return order, upper

    def big(self, array):
        """How many virtual extents an array has (virtual counts start Nv)."""
        return sum(1 for d in self.k.dims(array) if d.startswith("Nv"))

    def emit_element_nest(self, out, idx, order, upper, plans):
        # A dot product over whole slices of a large operand (a ladder): the
        # output indices that select the slice go outermost, so that one
        # slice serves every element of the other operand from cache.
        dots = [p for p in plans if p[3][0] == "dot"]
        if len(plans) == 1 and dots and len(dots[0][3][1]) > 1 and not self.pair:
            holders = dots[0][3][2]
            array, aidx = max(holders, key=lambda h: self.big(h[0]))
            order = [x for x in order if x in aidx] + [x for x in order if x not in aidx]
        self.out("{")
        self.depth += 1
        for x in order:
            self.loop(x, upper[x])
        if self.guard:
            self.out(f"if ({self.guard[0]} == {self.guard[1]}) continue;")
        self.out("double acc = 0.0;")
        for m, r, sums, strat in plans:
            if strat[0] == "element":
                self.emit_sum_loops(m, r, sums, "acc")
            elif strat[0] == "dot":
                run, holders = strat[1], strat[2]
                outer = [x for x in sums if x not in run]
                for x in outer:
                    self.loop(x, r[x])
                n = " * ".join(f"static_cast<int64_t>({r[x]})" for x in run)
                (a1, i1), (a2, i2) = holders
                rest = [f for f in m.factors if f not in holders]
                ptr1 = f"{a1} + {self.base(a1, i1, run)}"
                ptr2 = f"{a2} + {self.base(a2, i2, run)}"
                dot = f"gk_dot({ptr1}, {ptr2}, {n})"
                value, sign = self.scalar_value(Mono(m.coef, rest, m.scalars), extra=[dot])
                self.out(f"acc {sign}= {value};")
                for _ in outer:
                    self.close()
            elif strat[0] == "sdot":
                x, holders = strat[1], strat[2]
                outer = [y for y in sums if y != x]
                for y in outer:
                    self.loop(y, r[y])
                (a1, i1), (a2, i2) = holders
                rest = [f for f in m.factors if f not in holders]
                a1, i1 = self.index_first(a1, i1, x)
                a2, i2 = self.index_first(a2, i2, x)
                st1 = "1" if i1.index(x) == 0 else self.stride(a1, i1.index(x))
                st2 = "1" if i2.index(x) == 0 else self.stride(a2, i2.index(x))
                dot = (f"gk_dot_strided({a1} + {self.base(a1, i1, [x])}, {st1}, "
                       f"{a2} + {self.base(a2, i2, [x])}, {st2}, {r[x]})")
                value, sign = self.scalar_value(Mono(m.coef, rest, m.scalars), extra=[dot])
                self.out(f"acc {sign}= {value};")
                for _ in outer:
                    self.close()
        self.out(f"{self.output_ref(out, idx)} += acc;")
        if self.pair:
            x, y = self.pair
            swapped = tuple(y if z == x else x if z == y else z for z in idx)
            self.out(f"{out}[{self.offset(out, swapped)}] -= acc;")
        for _ in order:
            self.close()
        self.depth -= 1
        self.out("}")

    def index_first(self, array, idx, x):
        """The operand of a strided dot over x in a triples block of a
        gathered kernel's default form: an input of three or four indices
        whose x is not its first index is read from a copy with x moved to
        the front (made once per call, see emit), so that the dot reads
        both operands along memory; the same products in the same order."""
        pos = idx.index(x)
        if not self.k.gathered or len(getattr(self, "section_idx", ())) != 6 or pos == 0:
            return array, idx
        if all(n != array for n, _, _ in self.k.args) or self.k.arg(array)[1] != "in" or \
                len(self.k.dims(array)) not in (3, 4):
            return array, idx
        name = f"{array}_x{pos}"
        if name not in self.moved:
            if len(self.moved) == INDEX_FIRST_SLOTS:
                raise TermError(f"{self.k.name}: more than {INDEX_FIRST_SLOTS} inputs read with an index moved")
            d = self.k.dims(array)
            self.moved[name] = (array, pos, [d[pos]] + list(d[:pos]) + list(d[pos + 1:]), len(self.moved))
        return name, [idx[pos]] + list(idx[:pos]) + list(idx[pos + 1:])

    def base(self, array, idx, run):
        """Offset of array(idx) with the indices of `run` taken as 0."""
        dims = self.moved[array][2] if array in self.moved else self.k.dims(array)
        if len(dims) != len(idx):
            raise TermError(f"{self.k.name}: {array} has {len(dims)} indices, not {len(idx)}")
        parts = []
        for n, x in enumerate(idx):
            if x in run:
                continue
            parts.append(x if n == 0 else f"{self.stride(array, n)} * {x}")
        return " + ".join(parts) if parts else "0"

    def emit_sum_loops(self, m, r, sums, acc):
        for x in sums:
            self.loop(x, r[x])
        value, sign = self.scalar_value(m)
        self.out(f"{acc} {sign}= {self.delta_guard(m, value)};")
        for _ in sums:
            self.close()

    def emit_axpy(self, out, idx, order, upper, plan):
        m, r, sums, _ = plan
        lead = idx[0]
        outer = [x for x in order if x != lead]
        for x in outer:
            self.loop(x, upper[x])
        # summed indices: larger strides outside
        key = {}
        for x in sums:
            key[x] = max(i.index(x) for _, i in m.factors if x in i)
        for x in sorted(sums, key=lambda y: -key[y]):
            self.loop(x, r[x])
        vec = [(a, i) for a, i in m.factors if lead in i]
        rest = [(a, i) for a, i in m.factors if lead not in i]
        self.out("{")
        self.depth += 1
        self.out(f"double* __restrict r = {out} + {self.base(out, idx, [lead])};")
        names = []
        for n, (a, i) in enumerate(vec):
            p = f"p{n}"
            self.out(f"const double* __restrict {p} = {a} + {self.base(a, i, [lead])};")
            names.append(f"{p}[{lead}]")
        value, sign = self.scalar_value(Mono(m.coef, rest, m.scalars))
        if rest or m.scalars or m.coef not in (1.0, -1.0):
            self.out(f"const double w = {value};")
            names.insert(0, "w")
        self.loop(lead, upper[lead])
        self.out(f"r[{lead}] {sign}= {' * '.join(names) if names else '1.0'};")
        self.close()
        self.depth -= 1
        self.out("}")
        for _ in range(len(outer) + len(sums)):
            self.close()

    # packed matrices -------------------------------------------------------
    def emit_packed(self, s):
        fixed = {}
        for conds, monos in s["groups"]:
            for m in monos:
                fixed.update(self.ranges(m, {}))
        for x in s["loops"]:
            self.loop(x, fixed[x])
        self.out(f"const int64_t row = {s['row']};")
        self.out(f"const int64_t col = {s['col']};")
        self.open("if (col <= row)")
        self.out("double v = 0.0;")
        for conds, monos in s["groups"]:
            for m in monos:
                value, sign = self.scalar_value(m)
                self.out(f"v {sign}= {self.delta_guard(m, value)};")
        self.out(f"{s['out']}[row * (row + 1) / 2 + col] = v;")
        self.close()
        for _ in s["loops"]:
            self.close()

    # energies --------------------------------------------------------------
    def loop_ranges(self, s):
        fixed = {}
        for m in s["numer"] + (s["denom"] or []):
            for array, idx in m.factors:
                dims = self.k.dims(array)
                for n, x in enumerate(idx):
                    if x in s["loops"]:
                        if x in fixed and fixed[x] != dims[n]:
                            raise TermError(f"{self.k.name}: index {x} runs to {fixed[x]} "
                                            f"and to {dims[n]}")
                        fixed[x] = dims[n]
        return fixed

    def emit_numerator(self, monos, fixed, target):
        """target = numerator; the products without sums first, then those of
        each set of summed indices in one loop nest, in the order the sets
        first appear."""
        self.out(f"double {target} = 0.0;")
        nests = [((), [])]
        for m in monos:
            r = self.ranges(m, fixed)
            sums = tuple((x, r[x]) for x in m.indices() if x not in fixed)
            for key, group in nests:
                if key == sums:
                    group.append(m)
                    break
            else:
                nests.append((sums, [m]))
        # each nest sums its products in four partial sums, so that the
        # products of one index value need not wait for each other
        for key, group in nests:
            if not group:
                continue
            lanes = min(4, len(group))
            self.out("{")
            self.depth += 1
            for n in range(lanes):
                self.out(f"double {target}{n} = 0.0;")
            for x, upper in key:
                self.loop(x, upper)
            for n, m in enumerate(group):
                value, sign = self.scalar_value(m)
                self.out(f"{target}{n % lanes} {sign}= {value};")
            for _ in key:
                self.close()
            sums = [f"{target}{n}" for n in range(lanes)]
            while len(sums) > 1:
                sums = [f"({sums[n]} + {sums[n + 1]})" if n + 1 < len(sums) else sums[n]
                        for n in range(0, len(sums), 2)]
            self.out(f"{target} += {sums[0]};")
            self.depth -= 1
            self.out("}")

    def emit_denominator(self, monos):
        first = True
        for m in monos:
            value, sign = self.scalar_value(m)
            if first:
                self.out(f"double den = {'-' if sign == '-' else ''}{value};")
                first = False
            else:
                self.out(f"den {sign}= {value};")

    def emit_energy(self, s):
        fixed = self.loop_ranges(s)
        acc = s["acc"][0]
        self.out(f"double {acc} = 0.0;")
        for x in s["loops"]:
            self.loop(x, fixed[x])
        if not s["loops"]:  # one sum: its numerator in a scope of its own
            self.out("{")
            self.depth += 1
        self.emit_numerator(s["numer"], fixed, "num")
        if s["denom"]:  # a plain sum has none
            self.emit_denominator(s["denom"])
        for a in s["accumulate"]:
            self.out(f"{acc} += {a};")
        for _ in s["loops"] or [None]:
            self.close()

    def emit_total(self, s):
        """A full contraction into one result: every index of a product is
        summed, the first index of its first factor innermost."""
        self.out("{")
        self.depth += 1
        self.out("double acc = 0.0;")
        for m in s["monos"]:
            sums = m.indices()
            self.emit_sum_loops(m, self.ranges(m, {}), list(reversed(sums)), "acc")
        self.out(f"*{s['out']} = acc;")
        self.depth -= 1
        self.out("}")

    def emit_scatter(self, s):
        fixed = self.loop_ranges(s)
        for x in s["loops"]:
            self.loop(x, fixed[x])
        # the indices a macro made fresh are one summed index per name
        numer = []
        for m in s["numer"]:
            ren = {x: re.sub(r"_\d+$", "", x) + "_" for x in m.indices() if re.search(r"_\d+$", x)}
            numer.append(Mono(m.coef, [(a, tuple(ren.get(x, x) for x in i)) for a, i in m.factors],
                              m.scalars, m.deltas))
        self.emit_numerator(numer, fixed, "num")
        for (out, idx), monos in s["into"]:
            odims = self.k.dims(out)
            for m in monos:
                r = self.ranges(m, fixed)
                free = [x for x in idx if x not in fixed]
                for x in free:
                    if x in r and r[x] != odims[idx.index(x)]:
                        raise TermError(f"{self.k.name}: index {x} of {out} runs to {odims[idx.index(x)]}")
                    r[x] = odims[idx.index(x)]
                sums = [x for x in m.indices() if x not in fixed and x not in free]
                if sums:
                    raise TermError(f"{s['where']}: into: {sums[0]} is neither looped nor in {out}")
                for x in free:
                    self.loop(x, r[x])
                value, sign = self.scalar_value(m, extra=["num"])
                self.out(f"{out}[{self.offset(out, idx)}] {sign}= {value};")
                for _ in free:
                    self.close()
        for _ in s["loops"]:
            self.close()

    def emit_pairs(self, s):
        """Closed-shell triples: the alpha-alpha-beta numerators of one
        occupied triple (i <= j) for a <= b go to the scratch Xvvv with their
        antisymmetric partner; every element then adds both spin cases."""
        fixed = self.loop_ranges(s)
        k, j, i, c, b, a = s["loops"]
        nv = fixed[a]
        if fixed[b] != nv or fixed[c] != nv:
            raise TermError(f"{self.k.name}: the virtual indices of pairs differ in range")
        e3, e2 = s["acc"]
        self.out(f"const int64_t nvvv = static_cast<int64_t>({nv}) * {nv} * {nv};")
        self.out("double* Xvvv = static_cast<double*>(mem_hook(nullptr, 8 * nvvv, 1));")
        self.out(f"double {e3} = 0.0;")
        self.out(f"double {e2} = 0.0;")
        self.loop(k, fixed[k])
        self.loop(j, fixed[j])
        self.loop(i, f"{j} + 1")
        self.loop(c, nv)
        self.loop(b, nv)
        self.loop(a, f"{b} + 1")
        self.emit_numerator(s["numer"], fixed, "num")
        self.out(f"Xvvv[{a} + {nv} * ({b} + {nv} * {c})] = num;")
        self.out(f"Xvvv[{b} + {nv} * ({a} + {nv} * {c})] = -num;")
        for _ in range(3):
            self.close()
        self.out(f"const double w = {i} == {j} ? 1.0 : 2.0;")
        self.loop(c, nv)
        self.loop(b, nv)
        self.loop(a, nv)
        self.emit_denominator(s["denom"])
        for line in s["accumulate"]:
            self.out(line + ";")
        for _ in range(6):
            self.close()
        self.release_scratch = "Xvvv"


def emit_one(k):
    e = Emitter(k)
    text = e.emit()
    if e.release_scratch:
        text = text.rstrip().rstrip("}") + f"  mem_hook({e.release_scratch}, 0, -1);\n}}\n"
    return e.signature(), text


def for_arithmetic(k, arithmetic):
    """The kernel as the forms of one arithmetic ("default" or "reference")
    take it: without the intermediates, blocks and groups marked for the
    other."""
    other = "reference" if arithmetic == "default" else "default"
    c = copy.copy(k)
    if not k.tagged:
        return c
    c.scratch = [(n, d) for n, d in k.scratch if k.scratch_only.get(n) != other]
    c.paired = [n for n in k.paired if k.scratch_only.get(n) != other]
    c.sections = []
    for sec in k.sections:
        if sec.get("only") == other:
            continue
        if other in sec.get("group_only", ()):
            sec = dict(sec)
            sec["groups"] = [g for g, o in zip(sec["groups"], sec["group_only"]) if o != other]
        c.sections.append(sec)
    return c


def emit_kernel(k):
    """Declaration(s) and source of one kernel; a `gathered` kernel comes
    with its twin NAME_reference (every product by element loops), which it
    calls in the reference arithmetic."""
    if k.ascending:
        bare = copy.copy(k)
        bare.name, bare.antisymmetric, bare.ascending = k.name + "_ascending", [], False
        # with a spin split declared, its triples blocks visit the strict
        # chains that conserve Ms alone
        bare.spin_screened = True
        bare_sig, bare_text = emit_one(bare)
        checked = copy.copy(k)
        checked.checked_call = bare.name
        sig, text = emit_one(checked)
        decl = (f"{sig};\n// {k.name} onto a start of which only the strictly ascending elements are set "
                f"(the others are neither read nor checked; the fill writes them). While a spin split "
                f"is declared (gk_declare_spin_split) it reads and writes only the elements of pairwise "
                f"distinct indices that conserve Ms: the others must hold zeros\n{bare_sig}")
        return decl, text + "\n" + bare_text
    if not k.gathered:
        return emit_one(k)
    twin = for_arithmetic(k, "reference")
    k = for_arithmetic(k, "default")
    twin.name, twin.gathered = k.name + "_reference", False
    twin_sig, twin_text = emit_one(twin)
    sig, text = emit_one(k)
    decl = f"{sig};\n// {k.name} by its element loops alone (the reference arithmetic)\n{twin_sig}"
    if k.unfilled:
        # the default form that adds to the canonical triples (a < b < c,
        # i < j < k) only, for a caller that fills their partners once
        # after several such kernels (gk_signed_fill_array_r3, not strict)
        # one triples output (checked on reading)
        out, dims = next((n, d) for n, kind, d in k.args if kind == "out" and len(d) == 6)
        rows = copy.copy(k)
        rows.name, rows.skip_fill, rows.base_name, rows.layout = k.name + "_rows", True, k.name, out
        rows_sig, rows_text = emit_one(rows)
        names = ", ".join(n for n, kind, _ in k.args if kind != "scratch")
        sig = Emitter(k).signature()
        no, nv = dims[3], dims[0]
        bare_sig = sig.replace(f"void {k.name}(", f"void {k.name}_unfilled(", 1)
        packed_sig = sig.replace(f"void {k.name}(", f"void {k.name}_packed(", 1)
        bare_text = (f"{bare_sig} {{\n  if (rt_reference_kernels()) {{\n    {k.name}_reference({names});\n"
                     f"    return;\n  }}\n  {k.name}_rows({names}, gk_triples_whole({no}, {nv}));\n}}\n")
        packed_text = f"{packed_sig} {{\n  {k.name}_rows({names}, gk_triples_packed({no}, {nv}));\n}}\n"
        decl += (f";\n// {k.name} without the fill of its triples output: only the canonical elements "
                 f"(each index chain strictly ascending) receive their sums; in the reference "
                 f"arithmetic it is {k.name}\n{bare_sig};\n"
                 f"// {k.name}_unfilled of the default arithmetic (in either) into {out} packed: its "
                 f"canonical elements that conserve Ms under the split declared now, one after another "
                 f"in the order of gk_triples_packed (gk_triples_packed_count of them)\n{packed_sig}")
        text += "\n// the canonical sums, written where the layout places them\nstatic " + rows_text
        text += "\n" + bare_text + "\n" + packed_text
    return decl, twin_text + "\n" + text


# -------------------------------------------------------------- signed fill

def permutations(n):
    if n == 1:
        return [((0,), 1)]
    out = []
    for p, s in permutations(n - 1):
        for pos in range(n):
            q = list(p)
            q.insert(pos, n - 1)
            # parity from inversions
            inv = sum(1 for x in range(n) for y in range(x + 1, n) if q[x] > q[y])
            out.append((tuple(q), -1 if inv % 2 else 1))
    # identity first, then lexicographic
    out.sort()
    return out


def fill_header():
    names = {2: ("a", "b"), 3: ("a", "b", "c"), 4: ("a", "b", "c", "d")}
    occ = {2: ("i", "j"), 3: ("i", "j", "k"), 4: ("i", "j", "k", "l")}
    parts = [BANNER.format(src="its fill rule"), """\
// Signed fill of the spin-orbital amplitude arrays. An array of rank n (2, 3
// or 4) holds every ordering of its n virtual and n occupied indices, first
// index fastest; the orderings of one index set differ by the signs of the
// two permutations. A kernel computes the canonical element (virtual and
// occupied indices each ascending) and gk_signed_fill_r<n> writes the orbit:
// v, or 0 when two virtual or two occupied indices coincide, at the
// canonical position, and sign times that value at the other (n!)^2 - 1
// positions, as straight-line stores. The canonical position is the only
// one that is read by the caller beforehand; every other one is overwritten.
//
// gk_signed_fill_array_r<n> applies the fill to every canonical element of a
// whole array with the value it holds: non-strict (every orbit, coincident
// ones zeroed) or strict (only orbits of pairwise distinct indices; the
// others keep what they hold).
#pragma once

#include <cstdint>

namespace kelvane {
"""]
    for n in (2, 3, 4):
        v, o = names[n], occ[n]
        perms = permutations(n)
        args = ", ".join(f"int64_t {x}" for x in v + o)
        parts.append(f"\ninline void gk_signed_fill_r{n}(double* X, {args}, int64_t No, int64_t Nv,\n"
                     f"                              double v) {{\n")
        coinc = " || ".join([f"{v[t]} == {v[t + 1]}" for t in range(n - 1)] +
                            [f"{o[t]} == {o[t + 1]}" for t in range(n - 1)])
        parts.append(f"  if ({coinc}) v = 0.0;\n")
        parts.append("  const double m = -v;\n")
        parts.append("  const int64_t s1 = Nv;\n")
        for t in range(2, 2 * n):
            dim = "Nv" if t <= n else "No"
            parts.append(f"  const int64_t s{t} = s{t - 1} * {dim};\n")
        for pi, (p, _) in enumerate(perms):
            terms = [v[p[0]]] + [f"s{t} * {v[p[t]]}" for t in range(1, n)]
            parts.append(f"  const int64_t v{pi} = {' + '.join(terms)};\n")
        for qi, (q, _) in enumerate(perms):
            terms = [f"s{n + t} * {o[q[t]]}" for t in range(n)]
            parts.append(f"  const int64_t o{qi} = {' + '.join(terms)};\n")
        for qi, (_, sq) in enumerate(perms):
            for pi, (_, sp) in enumerate(perms):
                parts.append(f"  X[v{pi} + o{qi}] = {'v' if sp * sq > 0 else 'm'};\n")
        parts.append("}\n")
        # whole-array form
        parts.append(f"\ninline void gk_signed_fill_array_r{n}(double* X, int64_t No, int64_t Nv, bool strict) {{\n")
        parts.append("  const int64_t step = strict ? 1 : 0;\n")
        parts.append("  const int64_t s1 = Nv;\n")
        for t in range(2, 2 * n):
            parts.append(f"  const int64_t s{t} = s{t - 1} * {'Nv' if t <= n else 'No'};\n")
        order = list(o) + list(v)
        depth = 1
        for t, x in enumerate(order):
            lo = "0" if x in (o[0], v[0]) else f"{order[t - 1]} + step"
            dim = "No" if x in o else "Nv"
            parts.append("  " * depth + f"for (int64_t {x} = {lo}; {x} < {dim}; ++{x}) {{\n")
            depth += 1
        offs = [v[0]] + [f"s{t} * {v[t]}" for t in range(1, n)] + \
            [f"s{n + t} * {o[t]}" for t in range(n)]
        parts.append("  " * depth + f"gk_signed_fill_r{n}(X, {', '.join(v + o)}, No, Nv, X[{' + '.join(offs)}]);\n")
        for t in range(2 * n):
            depth -= 1
            parts.append("  " * depth + "}\n")
        parts.append("}\n")
    parts.append(ionised_fill_parts())
    parts.append("\n}  // namespace kelvane\n")
    return "".join(parts)


def ionised_fill_parts():
    """The fills of the ionised-state arrays x2 (a,i,j), x3 (a,b,i,j,k) and
    x4 (a,b,c,i,j,k,l): one virtual index fewer than occupied ones, 2, 12 and
    144 images, written as gk_signed_fill_h<n+1>p<n> and their whole-array
    forms (every orbit, coincident ones zeroed)."""
    vir = ("a", "b", "c")
    occ = ("i", "j", "k", "l")
    parts = ["""
// Ionised-state arrays: n virtual and n + 1 occupied indices (n = 1, 2, 3),
// first index fastest, antisymmetric within each group. gk_signed_fill_h<n+1>p<n>
// writes the orbit of a canonical element (2, 12 or 144 positions) as above;
// gk_signed_fill_array_h<n+1>p<n> fills a whole array from its canonical
// elements.
"""]
    for nv in (1, 2, 3):
        no = nv + 1
        v, o = vir[:nv], occ[:no]
        pv, po = permutations(nv), permutations(no)
        name = f"h{no}p{nv}"
        args = ", ".join(f"int64_t {x}" for x in v + o)
        parts.append(f"\ninline void gk_signed_fill_{name}(double* X, {args}, int64_t No, int64_t Nv,\n"
                     f"                               double v) {{\n")
        coinc = " || ".join([f"{v[t]} == {v[t + 1]}" for t in range(nv - 1)] +
                            [f"{o[t]} == {o[t + 1]}" for t in range(no - 1)])
        parts.append(f"  if ({coinc}) v = 0.0;\n")
        parts.append("  const double m = -v;\n")
        parts.append("  const int64_t s1 = Nv;\n")
        for t in range(2, nv + no):
            parts.append(f"  const int64_t s{t} = s{t - 1} * {'Nv' if t <= nv else 'No'};\n")

        def stride(t):
            return "" if t == 0 else f"s{t} * "
        for pi, (p, _) in enumerate(pv):
            terms = [f"{stride(t)}{v[p[t]]}" for t in range(nv)]
            parts.append(f"  const int64_t v{pi} = {' + '.join(terms)};\n")
        for qi, (q, _) in enumerate(po):
            terms = [f"s{nv + t} * {o[q[t]]}" for t in range(no)]
            parts.append(f"  const int64_t o{qi} = {' + '.join(terms)};\n")
        for qi, (_, sq) in enumerate(po):
            for pi, (_, sp) in enumerate(pv):
                parts.append(f"  X[v{pi} + o{qi}] = {'v' if sp * sq > 0 else 'm'};\n")
        parts.append("}\n")
        parts.append(f"\ninline void gk_signed_fill_array_{name}(double* X, int64_t No, int64_t Nv) {{\n")
        parts.append("  const int64_t s1 = Nv;\n")
        for t in range(2, nv + no):
            parts.append(f"  const int64_t s{t} = s{t - 1} * {'Nv' if t <= nv else 'No'};\n")
        order = list(o) + list(v)
        depth = 1
        for t, x in enumerate(order):
            lo = "0" if x in (o[0], v[0]) else f"{order[t - 1]}"
            parts.append("  " * depth + f"for (int64_t {x} = {lo}; {x} < {'No' if x in o else 'Nv'}; ++{x}) {{\n")
            depth += 1
        offs = [f"{stride(t)}{v[t]}" for t in range(nv)] + [f"s{nv + t} * {o[t]}" for t in range(no)]
        parts.append("  " * depth + f"gk_signed_fill_{name}(X, {', '.join(v + o)}, No, Nv, X[{' + '.join(offs)}]);\n")
        for t in range(nv + no):
            depth -= 1
            parts.append("  " * depth + "}\n")
        parts.append("}\n")
    return "".join(parts)


# ------------------------------------------------------------------- driver

def family_source(src, kernels, folder):
    bodies = []
    for k in kernels:
        _, text = emit_kernel(k)
        bodies.append(text)
    text = "\n".join(bodies)
    head = [BANNER.format(src="generated/tools/" + src)]
    head.append(f'#include "generated/{folder}/{folder}.h"\n\n')
    if "gk_dot" in text:
        head.append('#include "generated/term_kernels/dot_products.h"\n')
    if "gk_signed_fill" in text:
        head.append('#include "generated/quad_kernels/signed_fill.h"\n')
    if "mem_hook" in text:
        head.append('#include "runtime/runtime.h"\n')
    if "la_multiply_blocked" in text:
        head.append('#include "linalg/matrix.h"\n')
    if "gk_gathered_product" in text or "gk_triples_range" in text or "gk_index_first" in text:
        head.append('#include "generated/term_kernels/gathered_product.h"\n')
    if "rt_reference_kernels" in text:
        head.append('#include "runtime/build_options.h"\n')
    if "gk_storage_overlaps" in text or "gk_antisymmetric_on_entry" in text:
        head.append('#include "generated/cc_kernels/storage_checks.h"\n')
    head.append("\n")
    if "std::min(" in text:
        head.append("#include <algorithm>\n")
    if "assert(" in text:
        head.append("#include <cassert>\n")
    head.append("#include <cstdint>\n")
    if "printf" in text:
        head.append("#include <cstdio>\n")
    head.append("\nnamespace kelvane {\n\n")
    return "".join(head) + text + "\n}  // namespace kelvane\n"


HEADER_TOP = {
    "term_kernels": "// Term kernels of the generated engines: the terms of the singles and\n"
                    "// doubles equations, the CIS matrices and the MP4 triples energies. Arrays\n"
                    "// are full, first index fastest; counts are 32-bit, positions 64-bit.\n",
    "quad_kernels": "// Quadruples kernels of the generated engines.\n",
    "mp4_triples": "// Factorised-triples kernels of the spin-orbital MP4 triples method.\n",
    "cc_kernels": "// Coupled-cluster term kernels of the generated engines: the terms nonlinear\n"
                  "// in the amplitudes. Arrays are full, first index fastest; counts are\n"
                  "// 32-bit, positions and scratch sizes 64-bit.\n",
    "ionised_kernels": "// Ionised-state kernels of the generated engines: start blocks, updates and\n"
                       "// sigma terms of the states with one electron removed. Arrays are full,\n"
                       "// first index fastest; counts are 32-bit, positions 64-bit.\n",
    "restricted_full_space": "// Block kernels of the restricted orbital-optimised methods with a core class:\n"
                             "// energy and gradient, multiplier right-hand side, Jacobian products and\n"
                             "// densities over orbital blocks. Arrays are full, first index fastest;\n"
                             "// counts are 32-bit, positions and scratch sizes 64-bit.\n",
    "un": "// Kernels of the unrestricted orbital-optimised method: energies, gradient\n"
          "// set, right-hand side, products and densities over the orbital blocks.\n"
          "// Arrays are full, first index fastest; counts are 32-bit, sizes 64-bit.\n",
    "variant_kernels": "// Variant kernels of the generated engines: the density pieces of the\n"
                       "// correlated methods. Arrays are full, first index fastest; outputs are\n"
                       "// only added to; counts are 32-bit, positions 64-bit.\n",
}


def main(argv):
    root = ROOT
    if len(argv) >= 2 and argv[0] == "--out":
        root = argv[1]
    files = sorted(f for f in os.listdir(HERE) if f.endswith(".terms"))
    written = []
    decls = {}
    try:
        for f in files:
            folder, kernels = read_terms(os.path.join(HERE, f))
            family = f[:-len(".terms")]
            path = os.path.join("generated", folder, family + ".cpp")
            text = family_source(f, kernels, folder)
            decls.setdefault(folder, []).append(
                (family, ["".join(f"// {n}\n" for n in k.notes) + emit_kernel(k)[0] for k in kernels]))
            written.append((path, text))
    except TermError as err:
        print(f"gen_kernels.py: {err}", file=sys.stderr)
        return 1
    for folder, fams in sorted(decls.items()):
        lines = [BANNER.format(src="the term files of generated/tools"), HEADER_TOP[folder],
                 "#pragma once\n\n#include <cstdint>\n\nnamespace kelvane {\n"]
        for family, sigs in fams:
            lines.append(f"\n// {family}\n")
            for sig in sigs:
                lines.append(sig + ";\n")
        lines.append("\n}  // namespace kelvane\n")
        written.append((os.path.join("generated", folder, folder + ".h"), "".join(lines)))
    written.append((os.path.join("generated", "quad_kernels", "signed_fill.h"), fill_header()))
    for path, text in written:
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as out:
            out.write(text)
        print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
