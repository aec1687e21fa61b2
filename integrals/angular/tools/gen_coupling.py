#!/usr/bin/env python3
"""Writes integrals/angular/coupling_tables.inc: the coupling coefficients of
the real solid harmonics S_lm (degrees 0..9, the components of gen_angular.py)
and the axial coupling rows F(la, lb, m) for la <= lb <= 6.

Coupling coefficient of three components: the sphere average of their product,
    c(l1 m1, l2 m2, l3 m3) = (1/4 pi) \\oint S_l1m1 S_l2m2 S_l3m3 dOmega,
computed exactly: every S_lm is sqrt(rational) times a polynomial with rational
coefficients, and the average of x^a y^b z^c over the sphere is
(a-1)!! (b-1)!! (c-1)!! / (a+b+c+1)!! for even a, b, c (0 otherwise). Values
are written to 15 significant digits.

One slot per sorted triple s0 <= s1 <= s2, at s0 + s1(s1+1)/2 + s2(s2+1)(s2+2)/6;
an entry is (i0, i1, i2, v): component indices of the three degrees and the
1-based index of the value's magnitude in the slot's value list, negated for a
negative value.

Run from anywhere:  python3 integrals/angular/tools/gen_coupling.py
"""
from fractions import Fraction as Fr
from math import factorial, lcm
import os
import sys

import mpmath

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_angular as ga  # noqa: E402  (the polynomials of the solid harmonics)

mpmath.mp.dps = 50
LMAX = 9
AXIAL_LMAX = 6
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(os.path.dirname(HERE), 'coupling_tables.inc')


def dfact(n):
    r = 1
    while n > 1:
        r *= n
        n -= 2
    return r


def integer_components(l):
    """[(norm2, den, {monomial: int})]: component = sqrt(norm2)/den * poly."""
    out = []
    for n2, poly in ga.components(l):
        den = 1
        for v in poly.values():
            den = lcm(den, v.denominator)
        out.append((n2, den, {k: int(v * den) for k, v in poly.items()}))
    return out


def m_of(i):
    """Signed order of component index i (0, +1, -1, +2, -2, ...)."""
    return 0 if i == 0 else ((i + 1) // 2 if i % 2 else -(i // 2))


def fmt15(x):
    s = mpmath.nstr(x, 15, min_fixed=-5, max_fixed=20)
    if 'e' not in s and '.' not in s:
        s += '.0'
    return s


def main():
    comps = {l: integer_components(l) for l in range(LMAX + 1)}
    # moment vectors: M[(l3, i3, D)][monomial t of degree D] = sum_w c_w avg-numerator(t + w)
    moment_cache = {}

    def moments(l3, i3, D):
        key = (l3, i3, D)
        if key not in moment_cache:
            poly = comps[l3][i3][2]
            vec = {}
            for t in ga.cart_order(D):
                s = 0
                for w, cw in poly.items():
                    a, b, c = t[0] + w[0], t[1] + w[1], t[2] + w[2]
                    if a % 2 or b % 2 or c % 2:
                        continue
                    s += cw * dfact(a - 1) * dfact(b - 1) * dfact(c - 1)
                if s:
                    vec[t] = s
            moment_cache[key] = vec
        return moment_cache[key]

    slots = []
    total = 0
    for s2 in range(LMAX + 1):
        for s1 in range(s2 + 1):
            for s0 in range(s1 + 1):
                slots.append((s0, s1, s2))
    slots.sort(key=lambda t: t[0] + t[1] * (t[1] + 1) // 2 + t[2] * (t[2] + 1) * (t[2] + 2) // 6)
    slot_data = []
    for (s0, s1, s2) in slots:
        entries = []
        values = []
        if (s0 + s1 + s2) % 2 == 0 and s2 <= s0 + s1:
            D = s0 + s1
            total_deg = s0 + s1 + s2
            found = {}
            for i0 in range(2 * s0 + 1):
                n0, d0, p0 = comps[s0][i0]
                for i1 in range(2 * s1 + 1):
                    n1, d1, p1 = comps[s1][i1]
                    m0, m1 = abs(m_of(i0)), abs(m_of(i1))
                    cands = [i for i in range(2 * s2 + 1) if abs(m_of(i)) in (m0 + m1, abs(m0 - m1))]
                    if not cands:
                        continue
                    prod = {}
                    for t, ct in p0.items():
                        for u, cu in p1.items():
                            k = (t[0] + u[0], t[1] + u[1], t[2] + u[2])
                            prod[k] = prod.get(k, 0) + ct * cu
                    for i2 in cands:
                        n2, d2, _ = comps[s2][i2]
                        mv = moments(s2, i2, D)
                        acc = 0
                        for k, ck in prod.items():
                            if ck:
                                acc += ck * mv.get(k, 0)
                        if acc:
                            rat = Fr(acc, d0 * d1 * d2 * dfact(total_deg + 1))
                            q = n0 * n1 * n2
                            val = mpmath.sqrt(mpmath.mpf(q.numerator) / q.denominator) * \
                                mpmath.mpf(rat.numerator) / rat.denominator
                            found[(i0, i1, i2)] = val
            for i2 in range(2 * s2 + 1):
                for i0 in range(2 * s0 + 1):
                    for i1 in range(2 * s1 + 1):
                        if (i0, i1, i2) not in found:
                            continue
                        val = found[(i0, i1, i2)]
                        mag = fmt15(abs(val))
                        if mag not in values:
                            values.append(mag)
                        ref = values.index(mag) + 1
                        entries.append((i0, i1, i2, ref if val > 0 else -ref))
        total += len(entries)
        slot_data.append((entries, values))

    src = ['// Generated by integrals/angular/tools/gen_coupling.py -- do not edit by hand.',
           '// Included by coupling.cpp inside namespace kelvane.', '',
           'namespace {', '',
           'constexpr int32_t kCouplingSlots = %d;' % len(slots),
           'constexpr int32_t kCouplingEntryCount = %d;' % total, '']
    starts, vstarts = [0], [0]
    for e, v in slot_data:
        starts.append(starts[-1] + len(e))
        vstarts.append(vstarts[-1] + len(v))

    def int_rows(name, values, per_line=16):
        lines = ['const int32_t %s[%d] = {' % (name, len(values))]
        for i in range(0, len(values), per_line):
            lines.append('    ' + ', '.join(str(x) for x in values[i:i + per_line]) + ',')
        lines.append('};')
        return lines

    src += ['// First entry and first value of every slot (one more than the slots).']
    src += int_rows('kCouplingEntryStart', starts)
    src += int_rows('kCouplingValueStart', vstarts)
    src += ['', '// Entries (i0, i1, i2, value reference), slot after slot.',
            'const int32_t kCouplingEntries[%d] = {' % (4 * total)]
    for (s0, s1, s2), (e, v) in zip(slots, slot_data):
        if not e:
            continue
        src.append('    // (%d, %d, %d)' % (s0, s1, s2))
        for i in range(0, len(e), 6):
            src.append('    ' + ' '.join('%d, %d, %d, %d,' % x for x in e[i:i + 6]))
    src += ['};', '', '// Distinct magnitudes of every slot.',
            'const double kCouplingValues[%d] = {' % vstarts[-1]]
    for (s0, s1, s2), (e, v) in zip(slots, slot_data):
        if v:
            for i in range(0, len(v), 4):
                src.append('    ' + ' '.join(x + ',' for x in v[i:i + 4]))
    src += ['};', '']

    # Axial rows F(la, lb, m), la <= lb, row (la, lb) at la + lb(lb+1)/2.
    rows = []
    for lb in range(AXIAL_LMAX + 1):
        for la in range(lb + 1):
            row = []
            for m in range(la + 1):
                num = dfact(2 * la - 1) * dfact(2 * lb - 1) * factorial(la + lb) * (-1) ** (la + m)
                q = Fr((2 * la + 1) * (2 * lb + 1),
                       factorial(la + m) * factorial(la - m) * factorial(lb + m) * factorial(lb - m))
                val = mpmath.sqrt(mpmath.mpf(q.numerator) / q.denominator) * num
                s = fmt15(abs(val))
                row.append(('-' if val < 0 else '') + s)
            rows.append((la, lb, row))
    src += ['// Axial coupling rows F(la, lb, m), m = 0 .. la, for la <= lb <= %d;' % AXIAL_LMAX,
            '// row (la, lb) starts at kAxialRowStart[la + lb(lb+1)/2].']
    rstart = [0]
    for _, _, r in rows:
        rstart.append(rstart[-1] + len(r))
    src += int_rows('kAxialRowStart', rstart)
    src.append('const double kAxialRows[%d] = {' % rstart[-1])
    for la, lb, r in rows:
        src.append('    ' + ' '.join(x + ',' for x in r) + '  // (%d, %d)' % (la, lb))
    src += ['};', '', '}  // namespace']
    with open(OUT, 'w') as f:
        f.write('\n'.join(src) + '\n')
    print('coupling entries: %d' % total)


if __name__ == '__main__':
    main()
