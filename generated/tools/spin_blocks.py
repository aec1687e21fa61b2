#!/usr/bin/env python3
"""Writes the alpha/beta form of spin-orbital term kernels.

Usage: spin_blocks.py            rewrites the term files named in FILES
       spin_blocks.py --check    exits 1 when one of them differs

A spin-orbital kernel of a term file is read with gen_kernels.read_terms;
every array is given a spin role (below), every spin pattern of an output
that is stored becomes a block of its own, and every term is summed over the
spins of its summed indices, each factor read from the stored block of its
pattern (through its antisymmetries, with their signs) or dropped when the
pattern carries no element. Alpha indices keep their letters, beta indices
are written in capitals, as in the hand-written alpha/beta kernels. Terms
that differ only in the names of summed indices are added into one.

Roles:
  ("f", "vo")                 spin-diagonal two-index array: NAMEa, NAMEb
  ("x1",)                     one-hole amplitudes: NAMEa, NAMEb
  ("x2",)                     two-hole-one-particle amplitudes NAMEaa, NAMEbb,
                              NAMEab (alpha particle and first hole), NAMEba
  ("bare", "vovo", has_ba)    two-electron block stored as the unrestricted
                              records: NAMEaa, NAMEbb, NAMEab and, with
                              has_ba, NAMEba; other patterns through
                              antisymmetry (vovo exchange through vvoo)
  ("stored", "vooo", pairs, patterns)
                              four-index array with every listed pattern
                              (aa, bb, ab, ba, xab, xba) as NAME + pattern,
                              antisymmetric in each listed position pair
"""

import itertools
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen_kernels as gk  # noqa: E402

PATTERN = {"aa": (0, 0, 0, 0), "bb": (1, 1, 1, 1), "ab": (0, 1, 0, 1), "ba": (1, 0, 1, 0),
           "xab": (0, 1, 1, 0), "xba": (1, 0, 0, 1)}
X2_PATTERNS = [("aa", (0, 0, 0)), ("bb", (1, 1, 1)), ("ab", (0, 0, 1)), ("ba", (1, 1, 0))]
COUNTS = ["Noa", "Nob", "Nva", "Nvb"]


def dim(cls, spin):
    return ("No" if cls == "o" else "Nv") + ("b" if spin else "a")


def letter(x, spin):
    return x.upper() if spin else x


def conserves(s):
    return s[0] + s[1] == s[2] + s[3]


class Roles:
    def __init__(self, roles, vvoo_name):
        self.roles = roles
        self.vvoo = vvoo_name

    def outputs(self, name):
        """(U name, spins, dims) of every stored pattern of an output."""
        role = self.roles[name]
        kind = role[0]
        if kind in ("f", "x1"):
            cls = role[1] if kind == "f" else "o"
            return [(name + ("b" if s else "a"), (s,) * len(cls), [dim(c, s) for c in cls]) for s in (0, 1)]
        if kind == "x2":
            return [(name + tag, s, [dim("v", s[0]), dim("o", s[1]), dim("o", s[2])]) for tag, s in X2_PATTERNS]
        if kind == "stored":
            cls = role[1]
            return [(name + tag, PATTERN[tag], [dim(c, p) for c, p in zip(cls, PATTERN[tag])]) for tag in role[3]]
        cls, has_ba = role[1], role[2]
        tags = ["aa", "bb", "ab"] + (["ba"] if has_ba else [])
        return [(name + tag, PATTERN[tag], [dim(c, p) for c, p in zip(cls, PATTERN[tag])]) for tag in tags]

    def read(self, name, spins, idx):
        """(sign, U name, index tuple) of one factor, or None for a zero."""
        role = self.roles[name]
        kind = role[0]
        if kind in ("f", "x1"):
            if len(set(spins)) != 1:
                return None
            return 1, name + ("b" if spins[0] else "a"), idx
        if kind == "x2":
            a, i, j = spins
            if a not in (i, j):
                return None
            if i == j:
                return 1, name + ("bb" if a else "aa"), idx
            if i == a:
                return 1, name + ("ba" if a else "ab"), idx
            return -1, name + ("ba" if a else "ab"), (idx[0], idx[2], idx[1])
        if not conserves(spins):
            return None
        if kind == "stored":
            pairs, tags = role[2], role[3]
            for k in range(len(pairs) + 1):
                for chosen in itertools.combinations(pairs, k):
                    s, x = list(spins), list(idx)
                    for p, q in chosen:
                        s[p], s[q] = s[q], s[p]
                        x[p], x[q] = x[q], x[p]
                    for tag in tags:
                        if tuple(s) == PATTERN[tag]:
                            return (-1) ** k, name + tag, tuple(x)
            raise gk.TermError(f"{name}: no stored pattern for spins {spins}")
        return self.bare(name, role[1], role[2], spins, idx)

    def direct(self, name, has_ba, s, x):
        if s[0] == s[1]:
            return 1, name + ("bb" if s[0] else "aa"), x
        if s[0] == 0:
            return 1, name + "ab", x
        if has_ba:
            return 1, name + "ba", x
        return 1, name + "ab", (x[1], x[0], x[3], x[2])

    def bare(self, name, cls, has_ba, s, x):
        if s[0] == s[2] and s[1] == s[3]:
            return self.direct(name, has_ba, s, x)
        # The exchange pattern, by antisymmetry in a pair of one class.
        if cls[2] == cls[3]:
            t, y = (s[0], s[1], s[3], s[2]), (x[0], x[1], x[3], x[2])
            sign, n, z = self.direct(name, has_ba, t, y)
        elif cls[0] == cls[1]:
            t, y = (s[1], s[0], s[2], s[3]), (x[1], x[0], x[2], x[3])
            sign, n, z = self.direct(name, has_ba, t, y)
        else:
            # <ai||bj> = -<ab|ji> when a, j and i, b have opposite spins.
            t, y = (s[0], s[2], s[3], s[1]), (x[0], x[2], x[3], x[1])
            sign, n, z = self.direct(self.vvoo, False, t, y)
        return -sign, n, z


def classes_of(kernel, roles):
    """The index class ('o' or 'v') of every array position."""
    def cls(name):
        role = roles.roles[name]
        if role[0] == "x1":
            return "o"
        if role[0] == "x2":
            return "voo"
        return role[1]
    return cls


def expand_mono(mono, free_spins, roles, cls_of):
    """The alpha/beta monomials of one spin-orbital monomial for the given
    spins of the free indices."""
    summed = [x for x in mono.indices() if x not in free_spins]
    out = []
    for choice in itertools.product((0, 1), repeat=len(summed)):
        spin = dict(free_spins)
        spin.update(zip(summed, choice))
        coef = mono.coef
        factors = []
        for name, idx in mono.factors:
            got = roles.read(name, tuple(spin[x] for x in idx), idx)
            if got is None:
                factors = None
                break
            sign, uname, uidx = got
            coef *= sign
            factors.append((uname, tuple(letter(x, spin[x]) for x in uidx)))
        if factors is not None:
            out.append((coef, factors, mono.scalars))
    return out


def signature(factors, free):
    names = {}
    sig = []
    for uname, idx in factors:
        row = []
        for x in idx:
            if x in free:
                row.append(x)
            else:
                names.setdefault(x, f"#{len(names)}{'B' if x.isupper() else 'a'}")
                row.append(names[x])
        sig.append((uname, tuple(row)))
    return tuple(sig)


def number(c):
    text = repr(float(c))
    return text[:-2] if text.endswith(".0") else text


def term_text(coef, factors, scalars):
    body = " ".join(scalars + [f"{n}({','.join(i)})" for n, i in factors])
    mag = abs(coef)
    head = "- " if coef < 0 else "+ "
    return head + ("" if mag == 1 else number(mag) + " ") + body


def expand_kernel(kernel, new_name, roles, comment):
    cls_of = classes_of(kernel, roles)
    lines = [f"kernel {new_name}"]
    for name, kind, dims in kernel.args:
        if kind in ("out", "in", "opt", "optout"):
            for uname, _, udims in roles.outputs(name):
                lines.append(f"arg {uname} {kind} {' '.join(udims)}")
        elif kind == "count":
            continue
        else:
            lines.append(f"arg {name} {kind} {' '.join(dims)}".rstrip())
    used = {d for line in lines[1:] for d in line.split()[3:]}
    lines += [f"arg {c} count" for c in COUNTS if c in used]
    for flag in ("disjoint", "products", "blocked", "transposed"):
        if getattr(kernel, flag):
            lines.append(flag)
    for name, _ in kernel.scratch:
        for uname, _, udims in roles.outputs(name):
            lines.append(f"scratch {uname} {' '.join(udims)}")
    for sec in kernel.sections:
        if sec["kind"] != "block" or sec["per"] or sec["pair"] or sec["skip"] or sec["when"]:
            raise gk.TermError(f"{kernel.name}: only plain blocks are expanded")
        opts = [o for o in ("assign", "set", "whole") if sec[o]]
        for uname, spins, _ in roles.outputs(sec["out"]):
            free = dict(zip(sec["idx"], spins))
            uidx = [letter(x, free[x]) for x in sec["idx"]]
            groups = []
            for _, monos in sec["groups"]:
                merged = {}
                for mono in monos:
                    for coef, factors, scalars in expand_mono(mono, free, roles, cls_of):
                        key = (signature(factors, set(uidx)), tuple(scalars))
                        if key in merged:
                            merged[key][0] += coef
                        else:
                            merged[key] = [coef, factors, scalars]
                terms = [term_text(c, f, s) for c, f, s in merged.values() if abs(c) > 1e-14]
                if terms:
                    groups.append("group: " + " ".join(terms))
            if not groups:
                continue
            lines.append(f"block {uname}({','.join(uidx)}){' ' + ' '.join(opts) if opts else ''}")
            lines += groups
    lines.append("end")
    return "\n".join(comment + lines) + "\n"


# ------------------------------------------------------------ the families

DRESSED_ROLES = {
    "Foo_d": ("f", "oo"), "Fov_d": ("f", "vo"), "Fvv_d": ("f", "vv"), "Fvo_d": ("f", "vo"),
    "Rooo_x": ("stored", "vooo", [(2, 3)], ["aa", "bb", "ab", "ba"]),
    "Rvooo_x": ("stored", "vooo", [(2, 3)], ["aa", "bb", "ab", "ba"]),
    "Roooo_d": ("stored", "oooo", [(0, 1), (2, 3)], ["aa", "bb", "ab"]),
    "Rvovo_d": ("stored", "vovo", [], ["aa", "bb", "ab", "ba", "xab", "xba"]),
    "Rvvvo_d": ("stored", "vvvo", [(0, 1)], ["aa", "bb", "ab", "ba"]),
    "T1": ("f", "vo"), "Foo": ("f", "oo"), "Fvo": ("f", "vo"), "Fvv": ("f", "vv"),
    "Roooo": ("bare", "oooo", False), "Rvooo": ("bare", "vooo", True), "Rvvoo": ("bare", "vvoo", False),
    "Rvovo": ("bare", "vovo", True), "Rvvvo": ("bare", "vvvo", True),
    "Poo": ("f", "oo"), "Pvv": ("f", "vv"),
    "Mh": ("stored", "vovo", [], ["aa", "bb", "ab", "ba", "xab", "xba"]),
}

SIGMA_ROLES = {
    "s1": ("x1",), "x1": ("x1",), "s2": ("x2",), "x2": ("x2",),
    "Foo": ("f", "oo"), "Fvv": ("f", "vv"),
    "Roooo": DRESSED_ROLES["Roooo_d"], "Rvovo": DRESSED_ROLES["Rvovo_d"],
}

HEAD = """\
# Written by generated/tools/spin_blocks.py from {src}; do not edit.
#
# The alpha/beta form of the molecular-orbital blocks dressed by the ground-
# state singles, and the terms of the ionised sigma that read a dressed block
# through a symmetry the dressing breaks. The dressing leaves each block's
# antisymmetry within a pair of one class but not the tie between a block and
# its exchange partner, nor the exchange of its two pairs: the dressed vovo
# block and its intermediate keep all six spin patterns (the exchange ones as
# xab, xba), the other four-index blocks the patterns of the unrestricted
# records, so the unrestricted sigma members that use only the antisymmetry
# read them unchanged.

folder ionised_kernels
"""

FILES = {
    "ip_dressing_u.terms": [
        ("ip_dressing.terms", "gk_s_ip_t1_dressed_blocks", "gk_u_ip_t1_dressed_blocks",
         Roles(DRESSED_ROLES, "Rvvoo"), ["", "# The dressed blocks, alpha and beta; arguments as in the spin-orbital member."]),
        ("ip_sigma.terms", "gk_s_ip_s1_x1", "gk_u_ip_s1_x1_dressed", Roles(SIGMA_ROLES, None),
         ["", "# The one-hole block on a dressed Foo, read as the spin-orbital member reads it."]),
        ("ip_sigma.terms", "gk_s_ip_s2_x2", "gk_u_ip_s2_x2_dressed", Roles(SIGMA_ROLES, None),
         ["", "# The two-hole-one-particle block on dressed Foo, Fvv, Roooo and the six",
          "# patterns of the dressed Rvovo (no exchange partner read from Rvvoo)."]),
        ("ip_dressing.terms", "gk_s_ip_s2_x1t2_fov", "gk_u_ip_s2_x1t2_fov",
         Roles({"s2": ("x2",), "X2": ("bare", "vvoo", False), "x1": ("x1",), "Fvo": ("f", "vo"),
                "f": ("f", "v")}, "X2"),
         ["", "# The occupied-virtual Fock half of the one-hole-through-doubles term."]),
    ],
}


def render(target):
    sources = sorted({src for src, *_ in FILES[target]})
    text = HEAD.format(src=", ".join(f"generated/tools/{s}" for s in sources))
    cache = {}
    for src, old, new, roles, comment in FILES[target]:
        if src not in cache:
            cache[src] = {k.name: k for k in gk.read_terms(os.path.join(HERE, src))[1]}
        text += "\n".join(comment) + "\n" + expand_kernel(cache[src][old], new, roles, [])
    return text


def main(argv):
    check = "--check" in argv
    bad = 0
    for target in FILES:
        text = render(target)
        path = os.path.join(HERE, target)
        if check:
            old = open(path).read() if os.path.exists(path) else ""
            if old != text:
                print(f"{target} differs from spin_blocks.py's output")
                bad = 1
        else:
            with open(path, "w") as f:
                f.write(text)
            print(f"generated/tools/{target}")
    return bad


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
