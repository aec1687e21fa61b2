#!/usr/bin/env python3
"""Generates the straight-line angular code of Kelvane:

  solid_harmonics.cpp  real regular solid harmonics of degrees 0..9 with their
                       Cartesian derivatives up to third order (four functions
                       that share the expression of every slot they have in
                       common, so that they agree bit for bit);
  solid_harmonics_batch.cpp, solid_harmonics_grad_batch.cpp,
  solid_harmonics_hess_batch.cpp, solid_harmonics_third_batch.cpp
                       the same four functions for a batch of points (one loop
                       over the points per degree, the same expressions, so
                       every value equals the single-point one bit for bit),
                       one function a file: each takes the optimiser a minute
                       or more, and apart they compile side by side;
  cart_sph.cpp         the Cartesian-to-spherical block transforms (forward,
                       backward and dual) for l = 0..9.

Every coefficient is computed exactly (rational number times the square root
of a rational number) and rounded once to double precision with mpmath.

Run from this folder:  python3 gen_angular.py   (needs python3-mpmath)
"""
from fractions import Fraction as Fr
from math import factorial
import os
import re
import mpmath

mpmath.mp.dps = 60
LMAX = 9
HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = os.path.dirname(HERE)


# ---------------------------------------------------------------- Cartesian order
def cart_order(L):
    """Components (a, b, c) of total degree L in the program's order."""
    out = []
    for l in range(L, (L + 2) // 3 - 1, -1):
        r = L - l
        for m in range(min(l, r), (r + 1) // 2 - 1, -1):
            n = r - m
            seen = []
            for t in [(l, m, n), (l, n, m), (m, l, n), (n, l, m), (m, n, l), (n, m, l)]:
                if t not in seen:
                    seen.append(t)
                    out.append(t)
    assert len(out) == (L + 1) * (L + 2) // 2
    return out


ORDER = {L: cart_order(L) for L in range(0, LMAX + 1)}
INDEX = {L: {t: k for k, t in enumerate(ORDER[L])} for L in ORDER}


def cache_slot(t):
    """Slot of monomial t in the point record (degrees >= 2), or coordinate."""
    n = sum(t)
    return n * (n + 1) * (n + 2) // 6 + INDEX[n][t]


# ---------------------------------------------------------------- polynomials
def poly_mul(p, q):
    r = {}
    for a, ca in p.items():
        for b, cb in q.items():
            k = (a[0] + b[0], a[1] + b[1], a[2] + b[2])
            r[k] = r.get(k, 0) + ca * cb
    return {k: v for k, v in r.items() if v != 0}


def poly_add(p, q, s=1):
    r = dict(p)
    for k, v in q.items():
        r[k] = r.get(k, 0) + s * v
    return {k: v for k, v in r.items() if v != 0}


def poly_pow(p, n):
    r = {(0, 0, 0): Fr(1)}
    for _ in range(n):
        r = poly_mul(r, p)
    return r


def poly_diff(p, axis):
    r = {}
    for k, v in p.items():
        if k[axis] > 0:
            kk = list(k)
            kk[axis] -= 1
            r[tuple(kk)] = r.get(tuple(kk), 0) + v * k[axis]
    return {k: v for k, v in r.items() if v != 0}


X = {(1, 0, 0): Fr(1)}
Y = {(0, 1, 0): Fr(1)}
Z = {(0, 0, 1): Fr(1)}
R2 = poly_add(poly_add(poly_pow(X, 2), poly_pow(Y, 2)), poly_pow(Z, 2))


def re_im_xy(m):
    """Re and Im of (x + i y)^m as polynomials."""
    re = {(0, 0, 0): Fr(1)}
    im = {}
    for _ in range(m):
        re, im = poly_add(poly_mul(re, X), poly_mul(im, Y), -1), poly_add(poly_mul(re, Y), poly_mul(im, X))
    return re, im


def q_lm(l, m):
    r = {}
    for k in range(0, (l - m) // 2 + 1):
        c = Fr((-1) ** k * factorial(2 * l - 2 * k),
               2 ** l * factorial(k) * factorial(l - k) * factorial(l - m - 2 * k))
        term = poly_mul(poly_pow(Z, l - m - 2 * k), poly_pow(R2, k))
        r = poly_add(r, {kk: v * c for kk, v in term.items()})
    return r


def q_lm_legendre(l, m):
    """The same polynomial from the Legendre coefficients (cross-check)."""
    r = {}
    for j in range(0, l // 2 + 1):
        k = l - 2 * j
        if k < m:
            continue
        pk = Fr((-1) ** j * factorial(2 * l - 2 * j), 2 ** l * factorial(j) * factorial(l - j) * factorial(l - 2 * j))
        c = pk * Fr(factorial(k), factorial(k - m))
        assert (l - k) % 2 == 0
        term = poly_mul(poly_pow(Z, k - m), poly_pow(R2, (l - k) // 2))
        r = poly_add(r, {kk: v * c for kk, v in term.items()})
    return r


def components(l):
    """List of (norm2, polynomial) in the order m = 0, +1, -1, ..., +l, -l.
    The component is sqrt(norm2) * polynomial."""
    res = []
    for m in range(0, l + 1):
        q = q_lm(l, m)
        assert q == q_lm_legendre(l, m)
        n2 = Fr((2 * l + 1) * (1 if m == 0 else 2) * factorial(l - m), factorial(l + m))
        re, im = re_im_xy(m)
        if m == 0:
            res.append((n2, q))
        else:
            res.append((n2, poly_mul(re, q)))
            res.append((n2, poly_mul(im, q)))
    return res


def to_double(n2, rat):
    v = mpmath.sqrt(mpmath.mpf(n2.numerator) / n2.denominator) * mpmath.mpf(rat.numerator) / rat.denominator
    return float(v)


def fmt(v):
    s = repr(v)
    if 'e' not in s and '.' not in s:
        s += '.0'
    return s


# ---------------------------------------------------------------- solid harmonics
# derivative slot order: exponents (a, b, c) of the monomials of degree 0..3
DERIV_SLOTS = [(0, 0, 0)] + ORDER[1] + ORDER[2] + ORDER[3]


def mono_ref(t):
    n = sum(t)
    if n == 1:
        return 'p[%d]' % (1 + t.index(1))
    return 'p[%d]' % cache_slot(t)


def poly_expr(n2, poly):
    """Expression of sqrt(n2) * poly over cached monomials, additions in cache
    order; None for the zero polynomial."""
    if not poly:
        return None
    deg = sum(next(iter(poly)))
    if deg == 0:
        return fmt(to_double(n2, poly[(0, 0, 0)]))
    terms = []
    for t in ORDER[deg]:
        if t in poly:
            terms.append((to_double(n2, poly[t]), mono_ref(t)))
    s = ''
    for i, (c, m) in enumerate(terms):
        if i == 0:
            s = '%s * %s' % (fmt(c), m)
        elif c < 0:
            s += ' - %s * %s' % (fmt(-c), m)
        else:
            s += ' + %s * %s' % (fmt(c), m)
    return s


def derivative(poly, d):
    for axis in range(3):
        for _ in range(d[axis]):
            poly = poly_diff(poly, axis)
    return poly


def cache_statements(n):
    lines = []
    for t in ORDER[n]:
        lead = max(range(3), key=lambda a: (t[a], -a))
        lower = list(t)
        lower[lead] -= 1
        lower = tuple(lower)
        coord = 'p[%d]' % (1 + lead)
        lines.append('  p[%d] = %s * %s;' % (cache_slot(t), coord, mono_ref(lower)))
    return lines


def gen_solid(name, nslots, doc):
    lines = [doc, 'void %s(double* out, double* p, int32_t order) {' % name]
    for l in range(0, LMAX + 1):
        if l >= 2:
            lines.append('  // degree %d' % l)
            lines += cache_statements(l)
        elif l == 1:
            lines.append('  // degree 1')
        comps = components(l)
        for k, (n2, poly) in enumerate(comps):
            i = l * l + k
            for s in range(nslots):
                e = poly_expr(n2, derivative(poly, DERIV_SLOTS[s]))
                lines.append('  out[%d] = %s;' % (nslots * i + s, e if e is not None else '0.0'))
        if l < LMAX:
            lines.append('  if (order <= %d) return;' % l)
    lines.append('}')
    return lines


def gen_solid_batch(name, nslots, doc):
    """The batch form of gen_solid: slot j of point k at [j * stride + k]."""
    single = gen_solid(name, nslots, doc)
    ref = re.compile(r'\b(out|p)\[(\d+)\]')
    lines = [doc.replace('// ', '// Batch form: ', 1), '[[gnu::target_clones("avx2", "default")]]',
             'void %s_batch(double* __restrict out, double* __restrict p, int32_t order, int32_t n) {' % name]
    body = []

    def flush():
        if body:
            lines.append('  for (int32_t k = 0; k < n; ++k) {')
            lines.extend('  ' + b for b in body)
            lines.append('  }')
            body.clear()

    for line in single[2:-1]:
        stripped = line.strip()
        if stripped.startswith('if (order'):
            flush()
            lines.append(line)
        elif stripped.startswith('//'):
            lines.append(line)
        else:
            body.append(ref.sub(lambda m: '%s[%d * kStride + k]' % (m.group(1), int(m.group(2))), line))
    flush()
    lines.append('}')
    return lines


# ---------------------------------------------------------------- Cartesian <-> spherical
def solve_rational(A, B):
    """A x = B for square rational A (list of rows) and B (list of rows)."""
    n = len(A)
    M = [A[i][:] + B[i][:] for i in range(n)]
    for c in range(n):
        piv = next(r for r in range(c, n) if M[r][c] != 0)
        M[c], M[piv] = M[piv], M[c]
        pv = M[c][c]
        M[c] = [v / pv for v in M[c]]
        for r in range(n):
            if r != c and M[r][c] != 0:
                f = M[r][c]
                M[r] = [a - f * b for a, b in zip(M[r], M[c])]
    return [row[n:] for row in M]


def transforms(l):
    """U[k][m] as (n2_m, rational) and D[m][k] as (n2_m, rational)."""
    comps = components(l)
    nc = len(ORDER[l])
    Q = [[comps[m][1].get(t, Fr(0)) for m in range(2 * l + 1)] for t in ORDER[l]]
    QtQ = [[sum(Q[k][a] * Q[k][b] for k in range(nc)) for b in range(2 * l + 1)] for a in range(2 * l + 1)]
    Qt = [[Q[k][m] for k in range(nc)] for m in range(2 * l + 1)]
    P = solve_rational(QtQ, Qt)  # (Q^T Q)^-1 Q^T
    U = [[(comps[m][0], Q[k][m]) for m in range(2 * l + 1)] for k in range(nc)]
    # D = diag(1/s) P with s^2 = n2, written as sqrt(n2) * P / n2
    D = [[(comps[m][0], P[m][k] / comps[m][0]) for k in range(nc)] for m in range(2 * l + 1)]
    return U, D


def lin_comb(terms, src):
    s = ''
    for i, (c, j) in enumerate(terms):
        if i == 0:
            s = '%s * %s[%d]' % (fmt(c), src, j)
        elif c < 0:
            s += ' - %s * %s[%d]' % (fmt(-c), src, j)
        else:
            s += ' + %s * %s[%d]' % (fmt(c), src, j)
    return s


def gen_cart_sph():
    lines = []
    for l in range(1, LMAX + 1):
        U, D = transforms(l)
        nc = len(ORDER[l])
        ns = 2 * l + 1
        # forward
        lines.append('static void forward_%d(const double* cart, double* sph) {' % l)
        for m in range(ns):
            terms = [(to_double(*U[k][m]), k) for k in range(nc) if U[k][m][1] != 0]
            lines.append('  sph[%d] = %s;' % (m, lin_comb(terms, 'cart')))
        lines.append('}')
        lines.append('static void backward_%d(double* cart, const double* sph) {' % l)
        for k in range(nc):
            terms = [(to_double(*U[k][m]), m) for m in range(ns) if U[k][m][1] != 0]
            lines.append('  cart[%d] = %s;' % (k, lin_comb(terms, 'sph') if terms else '0.0'))
        lines.append('}')
        lines.append('static void dual_%d(const double* cart, double* sph) {' % l)
        for m in range(ns):
            terms = [(to_double(*D[m][k]), k) for k in range(nc) if D[m][k][1] != 0]
            lines.append('  sph[%d] = %s;' % (m, lin_comb(terms, 'cart')))
        lines.append('}')
        lines.append('')
    return lines


HEADER = '''// Generated by integrals/angular/tools/gen_angular.py -- do not edit by hand.
'''


def main():
    doc = {
        'ang_solid_harmonics': '// Values of the solid harmonics of degrees 0..min(order, 9).',
        'ang_solid_harmonics_grad': '// Values and first derivatives (4 per component).',
        'ang_solid_harmonics_hess': '// Values, first and second derivatives (10 per component).',
        'ang_solid_harmonics_third': '// Values and derivatives up to third order (20 per component).',
    }
    families = [('ang_solid_harmonics', 1), ('ang_solid_harmonics_grad', 4),
                ('ang_solid_harmonics_hess', 10), ('ang_solid_harmonics_third', 20)]

    def write_family(file_name, prelude, gen, members):
        src = [HEADER, '#include "integrals/angular/solid_harmonics.h"', '', 'namespace kelvane {', ''] + prelude
        for name, ns in members:
            src += gen(name, ns, doc[name])
            src.append('')
        src.append('}  // namespace kelvane')
        with open(os.path.join(OUT_DIR, file_name), 'w') as f:
            f.write('\n'.join(src) + '\n')

    write_family('solid_harmonics.cpp', [], gen_solid, families)
    for name, ns in families:
        write_family(name.replace('ang_', '') + '_batch.cpp',
                     ['namespace {', 'constexpr int64_t kStride = kAngBatchPoints;', '}  // namespace', ''],
                     gen_solid_batch, [(name, ns)])

    src = [HEADER.replace('// Generated', '// Coefficient code of the Cartesian-to-spherical transforms, generated'),
           '// Included by cart_sph.cpp inside namespace kelvane.', '', 'namespace {', '']
    src += gen_cart_sph()
    src.append('using CartToSph = void (*)(const double*, double*);')
    src.append('using SphToCart = void (*)(double*, const double*);')
    src.append('const CartToSph kForward[10] = {nullptr, %s};' % ', '.join('forward_%d' % l for l in range(1, 10)))
    src.append('const SphToCart kBackward[10] = {nullptr, %s};' % ', '.join('backward_%d' % l for l in range(1, 10)))
    src.append('const CartToSph kDual[10] = {nullptr, %s};' % ', '.join('dual_%d' % l for l in range(1, 10)))
    src.append('')
    src.append('}  // namespace')
    with open(os.path.join(OUT_DIR, 'cart_sph_tables.inc'), 'w') as f:
        f.write('\n'.join(src) + '\n')


if __name__ == '__main__':
    main()
