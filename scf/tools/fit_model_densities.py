#!/usr/bin/env python3
"""Generates scf/model_density_table.inc: the model atomic densities of the
spherical-atom and model-Hamiltonian code.

Entry Z holds n Gaussian electron clouds w_k (alpha_k/pi)^(3/2) exp(-alpha_k r^2)
with Sum w_k = Z - 1 (n = 0 for Z = 1, 1 for Z = 2, 3, 2 for Z = 4 .. 11,
3 for 12 .. 20, 4 for 21 .. 48, 5 for 49 .. 80, 6 for 81 .. 102), tightest
exponent first. The clouds screen the nucleus, so the fit is made on the
screening function r V(r) of the electrons (from 0 at the nucleus to Z - 1
far out), uniformly weighted in ln r: for a cloud it is w erf(sqrt(alpha) r).

The reference density is that of the Z - 1 innermost electrons of the
neutral atom, each shell a Slater-type orbital with Slater's screening rules.
A few rows are fixed (KEPT below) and copied unchanged.

Run by a developer (python3, standard library only):
    python3 scf/tools/fit_model_densities.py > scf/model_density_table.inc
"""
import math
import sys

KEPT = {
    2: [(1.8865345899608519, 1.0)],
    3: [(1.9854870701524918, 2.0)],
    6: [(8.36842382629919, 2.3490566496000995), (0.3175823851018592, 2.6509433503999005)],
    8: [(13.822779569568999, 2.670091540835925), (0.6163807631542392, 4.329908459164075)],
    14: [(40.1763529442365, 3.2525044721783947), (2.239495255980109, 7.240604894990811),
         (0.13204220229571037, 2.506890632830795)],
}

# Madelung filling order (n, l) and capacities.
ORDER = [(1, 0), (2, 0), (2, 1), (3, 0), (3, 1), (4, 0), (3, 2), (4, 1), (5, 0), (4, 2),
         (5, 1), (6, 0), (4, 3), (5, 2), (6, 1), (7, 0), (5, 3), (6, 2), (7, 1)]
NSTAR = {1: 1.0, 2: 2.0, 3: 3.0, 4: 3.7, 5: 4.0, 6: 4.2, 7: 4.2}


def terms_for(z):
    if z == 1:
        return 0
    if z <= 3:
        return 1
    if z <= 11:
        return 2
    if z <= 20:
        return 3
    if z <= 48:
        return 4
    if z <= 80:
        return 5
    return 6


def configuration(electrons):
    occ = []
    left = electrons
    for n, l in ORDER:
        if left <= 0:
            break
        take = min(left, 2 * (2 * l + 1))
        occ.append([n, l, take])
        left -= take
    return occ


def slater_exponents(z, occ):
    """(n, l, electrons, zeta) per shell by Slater's rules for nucleus z."""
    out = []
    for n, l, e in occ:
        s = 0.0
        for m, k, f in occ:
            same = (m == n and (k == l or (l <= 1 and k <= 1)))
            if same:
                s += (f - 1) * (0.30 if n == 1 else 0.35)
            elif l <= 1:
                if m == n - 1:
                    s += f * 0.85
                elif m < n - 1:
                    s += f * 1.0
                elif m == n and k >= 2 and l <= 1:
                    pass
            else:
                # d and f shells: everything inside (lower n, or same n and lower l group) screens fully
                if m < n or (m == n and k < l):
                    s += f * 1.0
        out.append((n, l, e, max(z - s, 0.3) / NSTAR[n]))
    return out


def radial_density(shells, r):
    """Electrons per unit radius at r."""
    d = 0.0
    for n, l, e, xi in shells:
        ns = NSTAR[n]
        norm = (2 * xi) ** (2 * ns + 1) / math.gamma(2 * ns + 1)
        d += e * norm * r ** (2 * ns) * math.exp(-2 * xi * r)
    return d


def screening_function(shells, grid):
    """r V(r) of the electrons on a logarithmic grid (fine integration)."""
    fine = [math.exp(math.log(1e-6) + i * (math.log(200.0) - math.log(1e-6)) / 20000) for i in range(20001)]
    dens = [radial_density(shells, r) for r in fine]
    inside = [0.0] * len(fine)
    outside = [0.0] * len(fine)
    for i in range(1, len(fine)):
        h = fine[i] - fine[i - 1]
        inside[i] = inside[i - 1] + 0.5 * h * (dens[i] + dens[i - 1])
    for i in range(len(fine) - 2, -1, -1):
        h = fine[i + 1] - fine[i]
        outside[i] = outside[i + 1] + 0.5 * h * (dens[i] / fine[i] + dens[i + 1] / fine[i + 1])
    values = []
    j = 0
    for r in grid:
        while fine[j + 1] < r:
            j += 1
        values.append(inside[j] + r * outside[j])
    return values


def solve(a, b):
    n = len(b)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[p] = m[p], m[c]
        if abs(m[c][c]) < 1e-300:
            return None
        for r in range(n):
            if r != c:
                f = m[r][c] / m[c][c]
                for k in range(c, n + 1):
                    m[r][k] -= f * m[c][k]
    return [m[i][n] / m[i][i] for i in range(n)]


def weights_for(log_alphas, grid, target, total):
    """Least-squares weights with Sum w = total (KKT system); residual."""
    basis = [[math.erf(math.sqrt(math.exp(la)) * r) for r in grid] for la in log_alphas]
    n = len(basis)
    a = [[0.0] * (n + 1) for _ in range(n + 1)]
    b = [0.0] * (n + 1)
    for i in range(n):
        for j in range(n):
            a[i][j] = sum(x * y for x, y in zip(basis[i], basis[j]))
        b[i] = sum(x * y for x, y in zip(basis[i], target))
        a[i][n] = a[n][i] = 1.0
    b[n] = total
    w = solve(a, b)
    if w is None:
        return None, float("inf")
    w = w[:n]
    res = 0.0
    for g in range(len(grid)):
        f = sum(w[k] * basis[k][g] for k in range(n))
        res += (f - target[g]) ** 2
    return w, res


def nelder_mead(f, x0, step=0.7, iterations=900):
    n = len(x0)
    pts = [x0[:]]
    for i in range(n):
        x = x0[:]
        x[i] += step
        pts.append(x)
    vals = [f(p) for p in pts]
    for _ in range(iterations):
        order = sorted(range(n + 1), key=lambda i: vals[i])
        pts = [pts[i] for i in order]
        vals = [vals[i] for i in order]
        centre = [sum(p[i] for p in pts[:-1]) / n for i in range(n)]
        xr = [centre[i] + (centre[i] - pts[-1][i]) for i in range(n)]
        fr = f(xr)
        if fr < vals[0]:
            xe = [centre[i] + 2 * (centre[i] - pts[-1][i]) for i in range(n)]
            fe = f(xe)
            pts[-1], vals[-1] = (xe, fe) if fe < fr else (xr, fr)
        elif fr < vals[-2]:
            pts[-1], vals[-1] = xr, fr
        else:
            xc = [centre[i] + 0.5 * (pts[-1][i] - centre[i]) for i in range(n)]
            fc = f(xc)
            if fc < vals[-1]:
                pts[-1], vals[-1] = xc, fc
            else:
                for k in range(1, n + 1):
                    pts[k] = [pts[0][i] + 0.5 * (pts[k][i] - pts[0][i]) for i in range(n)]
                    vals[k] = f(pts[k])
    best = min(range(n + 1), key=lambda i: vals[i])
    return pts[best]


def fit(z):
    n = terms_for(z)
    if n == 0:
        return []
    electrons = z - 1
    shells = slater_exponents(z, configuration(z))
    # the Z - 1 innermost electrons: one electron less in the last shell
    kept = [list(s) for s in shells]
    kept[-1][2] -= 1
    if kept[-1][2] == 0:
        kept.pop()
    kept = [tuple(s) for s in kept]
    grid = [math.exp(math.log(0.002) + i * (math.log(30.0) - math.log(0.002)) / 119) for i in range(120)]
    target = screening_function(kept, grid)
    # start: exponents spread between the innermost and outermost shells
    tight = max(s[3] for s in kept) ** 2 * 2.0
    loose = min(s[3] for s in kept) ** 2 * 0.8
    if n == 1:
        start = [math.log(math.sqrt(tight * loose))]
    else:
        start = [math.log(tight) + (math.log(loose) - math.log(tight)) * k / (n - 1) for k in range(n)]

    def objective(x):
        w, res = weights_for(x, grid, target, electrons)
        if w is None:
            return float("inf")
        # clouds of negative charge are allowed by the fit but kept small
        penalty = sum(max(0.0, -v) ** 2 for v in w) * 1e3
        return res + penalty

    best = nelder_mead(objective, start)
    best = nelder_mead(objective, best, step=0.2)
    w, _ = weights_for(best, grid, target, electrons)
    pairs = sorted(zip((math.exp(x) for x in best), w), key=lambda p: -p[0])
    return pairs


def main():
    out = sys.stdout
    out.write("// Model atomic densities, Z = 1 .. 102 (entry Z - 1): count, then\n")
    out.write("// (exponent, electrons) pairs, tightest first; made by\n")
    out.write("// scf/tools/fit_model_densities.py. Do not edit by hand.\n")
    for z in range(1, 103):
        pairs = KEPT.get(z) or fit(z)
        body = ", ".join("{%.17g, %.17g}" % (a, w) for a, w in pairs)
        out.write("{%d, {%s}},  // Z = %d\n" % (len(pairs), body, z))
        out.flush()


if __name__ == "__main__":
    main()
