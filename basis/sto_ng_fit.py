#!/usr/bin/env python3
"""Least-squares Gaussian expansions of Slater-type orbitals (STO-nG).

Run by a developer, not by the build: prints the C++ table used by the "sto"
form of the basis library reader (molecule/sto_table.inc).

For a Slater function r^(N-1) exp(-r) of principal number N (zeta = 1) and
angular momentum l, the n Gaussians r^l exp(-a_i r^2) are fitted in the least
squares sense over all space,

    minimise  int |S - sum_i d_i G_i|^2 d^3r,      S and G_i normalised,

which for fixed exponents gives d = Sg^-1 b (b_i = <S|G_i>, Sg the Gaussian
overlap matrix) and leaves  F(a) = b^T Sg^-1 b  (the squared overlap of the
best expansion with S) to be maximised over the exponents.  This is the
criterion of Hehre, Stewart and Pople, J. Chem. Phys. 51, 2657 (1969) and of
Stewart, J. Chem. Phys. 52, 431 (1970) ("Small Gaussian expansions of
Slater-type orbitals"); the published tables list the expansion normalised to
one, d / sqrt(F), which is what is kept here.  The fit is made with 40
significant digits (mpmath), Newton steps in ln(a) from the best of a set of
geometric starting sequences, so the published 1s STO-3G row
(2.227660584, 0.4057711562, 0.1098175104; 0.1543289673, 0.5353281423,
0.4446345422) comes out to all its digits.

Every row written holds n pairs (a_i, d_i) with d_i multiplied by the
primitive factor G(2l+2, 2a_i)^(-1/2), G(n, a) = 2 pi Gamma((n+1)/2) /
a^((n+1)/2), so that d_i times the unnormalised primitive is the normalised
expansion.  Rows are ordered N(N-1)/2 + l; n = 2, 3, 4 cover N = 1..7 and
n = 5, 6 cover N = 1..6.
"""
import sys
import mpmath as mp

mp.mp.dps = 40
HALF3 = mp.mpf(3) / 2


def slater_gauss_integral(m, a):
    """int_0^inf r^m exp(-r - a r^2) dr, upward recursion from m = 0, 1."""
    # the recursion loses about m*log10(1/(2a)) digits: carry enough extra ones
    with mp.extraprec(int(60 + 4 * m * max(0, -mp.log(2 * a, 2)))):
        a = +a
        i0 = mp.sqrt(mp.pi / (4 * a)) * mp.exp(1 / (4 * a)) * mp.erfc(1 / (2 * mp.sqrt(a)))
        vals = [i0, (1 - i0) / (2 * a)]
        for k in range(1, m):
            vals.append((k * vals[k - 1] - vals[k]) / (2 * a))
        result = vals[m]
    return +result


def overlap_system(al, N, l):
    n = len(al)
    g = mp.gamma(l + HALF3) / 2
    gn = [g / (2 * a) ** (l + HALF3) for a in al]
    sn = mp.factorial(2 * N) / mp.mpf(2) ** (2 * N + 1)
    b = mp.matrix([slater_gauss_integral(N + l + 1, a) / mp.sqrt(gn[i] * sn)
                   for i, a in enumerate(al)])
    S = mp.matrix(n, n)
    for i in range(n):
        for j in range(n):
            S[i, j] = g / (al[i] + al[j]) ** (l + HALF3) / mp.sqrt(gn[i] * gn[j])
    return b, S


def fit_value(x, N, l):
    al = [mp.exp(v) for v in x]
    if min(al) < mp.mpf('1e-4') or max(al) > mp.mpf('1e4'):
        return mp.mpf(0)
    b, S = overlap_system(al, N, l)
    try:
        d = mp.lu_solve(S, b)
    except ZeroDivisionError:
        return mp.mpf(0)
    return (b.T * d)[0]


def newton(x, N, l, iters=60):
    n = len(x)
    h = mp.mpf('1e-12')
    f = fit_value(x, N, l)
    for _ in range(iters):
        grad = [0] * n
        hess = mp.matrix(n, n)
        fp = {}
        def ev(i, si, j, sj):
            y = list(x)
            y[i] += si * h
            y[j] += sj * h
            return fit_value(y, N, l)
        for i in range(n):
            fpi = ev(i, 1, i, 0)
            fmi = ev(i, -1, i, 0)
            grad[i] = (fpi - fmi) / (2 * h)
            hess[i, i] = (fpi - 2 * f + fmi) / h ** 2
            for j in range(i):
                v = (ev(i, 1, j, 1) - ev(i, 1, j, -1) - ev(i, -1, j, 1) + ev(i, -1, j, -1)) / (4 * h * h)
                hess[i, j] = hess[j, i] = v
        g = mp.matrix(grad)
        try:
            step = mp.lu_solve(hess, -g)
        except ZeroDivisionError:
            step = g * mp.mpf('0.1')
        # a maximum needs a descent direction of -F: fall back to the gradient
        if (g.T * step)[0] <= 0:
            step = g * mp.mpf('0.1')
        t = mp.mpf(1)
        longest = max(abs(s) for s in step)
        if longest > 1:  # at most a factor e per exponent and step
            t = 1 / longest
        while t > mp.mpf('1e-8'):
            y = [x[i] + t * step[i] for i in range(n)]
            fy = fit_value(y, N, l)
            if fy >= f:
                break
            t /= 2
        else:
            break
        x, fold, f = y, f, fy
        if max(abs(s) for s in step) * t < mp.mpf('1e-22'):
            break
    return x, f


# Published exponents (zeta = 1) of Stewart, J. Chem. Phys. 52, 431 (1970),
# for N = 1..5, keyed by (n, N, l), largest exponent first.  They are refined
# here by Newton steps to the stationary point they round, which changes them
# only in the digits beyond those printed in the paper.
PUBLISHED = {}
_STEWART = {
    2: """0.8518186635 0.1516232927 | 0.1292278611 0.04908584205 | 0.6694095822 0.05837135094 |
          0.2441785453 0.04051097664 | 0.1213425654 0.03133152144 | 0.4323908358 0.1069439065 |
          0.1458620964 0.05664210742 | 0.0619005268 0.02648418407 | 0.2691294191 0.03980805011 |
          0.2777427345 0.08336507714 | 0.1330958892 0.05272119659 | 0.06906014388 0.03399457777 |
          0.2006693538 0.068653849 | 0.1156094555 0.04778940916 | 0.1554531559 0.05854079811""",
    3: """2.227660584 0.4057711562 0.1098175104 | 2.581578398 0.1567622104 0.06018332272 |
          0.5641487709 0.06924421391 0.03269529097 | 0.2267938753 0.04448178019 0.02195294664 |
          0.1080198458 0.04408119382 0.0261081181 | 0.9192379002 0.2359194503 0.08009805746 |
          2.692880368 0.1489359592 0.0573958504 | 0.485969222 0.07430216918 0.03653340923 |
          0.2127482317 0.0472964862 0.02604865324 | 0.5229112225 0.1639595876 0.06386630021 |
          0.1777717219 0.0804064735 0.03949855551 | 0.491335295 0.07329090601 0.0359420929 |
          0.3483826963 0.1249380537 0.05349995725 | 0.1649233885 0.07487066646 0.03735787219 |
          0.2545432122 0.1006544376 0.04624463922""",
    4: """5.216844534 0.954618276 0.2652034102 0.08801862774 |
          11.61525551 2.000243111 0.1607280687 0.06125744532 |
          1.513265591 0.4262497508 0.07643320863 0.03760545063 |
          0.3242212833 0.1663217177 0.05081097451 0.028290666 |
          0.8602284252 0.11890502 0.03446076176 0.01974798796 |
          1.798260992 0.4662622228 0.164371862 0.06543927065 |
          1.853180239 0.1915075719 0.08655487938 0.04184253862 |
          1.49260788 0.4327619272 0.07553156064 0.03706272183 |
          0.3962838833 0.1838858552 0.04943555157 0.02750222273 |
          0.9185846715 0.2920461109 0.118756889 0.05286755896 |
          1.995825422 0.182346128 0.08197240896 0.04000634951 |
          0.4230617826 0.08293863702 0.04590326388 0.02628744797 |
          0.5691670217 0.2074585819 0.09298346885 0.04473508853 |
          0.2017831152 0.1001952178 0.0544700663 0.03037569283 |
          0.3945205573 0.1588100623 0.07646521729 0.03898703611""",
    5: """11.30563696 2.071728178 0.5786484833 0.1975724573 0.07445271746 |
          8.984956862 1.673710636 0.1944726668 0.08806345634 0.04249068522 |
          4.275877914 1.132409433 0.4016256968 0.0773237062 0.03800708627 |
          2.980263783 0.3792228833 0.1789717224 0.0500211036 0.02789361681 |
          0.7403763257 0.1367990863 0.09135301779 0.03726907315 0.02241490836 |
          3.320386533 0.8643257633 0.3079819284 0.1273309895 0.05606243164 |
          6.466803859 1.555914802 0.1955925255 0.08809647701 0.04234835707 |
          1.091977298 0.3719985051 0.08590019352 0.0478650386 0.0273047999 |
          0.3422168934 0.16650999 0.05443732013 0.03367775277 0.02091949042 |
          1.539033958 0.4922090297 0.2029756928 0.09424112917 0.04569058269 |
          1.522122079 0.2173041823 0.1084876577 0.05836797641 0.03206682246 |
          0.970294647 0.3603270196 0.08668717752 0.04833708379 0.02751899341 |
          0.8925960415 0.327758912 0.1492869962 0.07506099109 0.03892475795 |
          1.670735676 0.2072477219 0.1024709357 0.05537913898 0.03072866652 |
          0.5895429375 0.239334378 0.1172646904 0.06254074479 0.03411243214""",
    6: """23.10303149 4.235915534 1.185056519 0.4070988982 0.1580884151 0.06510953954 |
          27.68496241 5.077140627 1.42678605 0.2040335729 0.09260298399 0.04416183978 |
          3.273031938 0.9200611311 0.3593349765 0.08636686991 0.04797373812 0.02724741144 |
          3.232838646 0.3605788802 0.1717905487 0.05277666487 0.03163400284 0.01874093091 |
          1.410128298 0.5077878915 0.1847926858 0.1061070594 0.03669584901 0.0221355843 |
          5.868285913 1.530329631 0.5475665231 0.2288932733 0.1046655969 0.04948220127 |
          5.077973607 1.34078694 0.2248434849 0.1131741848 0.06076408893 0.03315424265 |
          2.389722618 0.7960947826 0.341554138 0.08847434525 0.04958248334 0.02816929784 |
          3.778623374 0.3499121109 0.1683175469 0.05404070736 0.03328911801 0.02063815019 |
          2.488296923 0.7981487853 0.331132749 0.1559114463 0.07877734732 0.04058484363 |
          4.63423942 1.341648295 0.2209593028 0.1101467943 0.0590419037 0.03232628887 |
          0.8820520428 0.3410838409 0.0920430884 0.05472831774 0.0339120283 0.02108227374 |
          1.357718039 0.5004907278 0.2296565064 0.1173146814 0.06350097171 0.03474556673 |
          1.33409684 0.2372312347 0.1269485744 0.07290318381 0.04351355997 0.02598071843 |
          0.8574668996 0.3497184772 0.172791706 0.09373643151 0.05340032759 0.03057364464""",
}
# Stewart's order of the 15 rows: 1s 2s 3s 4s 5s 2p 3p 4p 5p 3d 4d 5d 4f 5f 5g
_STEWART_ORDER = [(1, 0), (2, 0), (3, 0), (4, 0), (5, 0), (2, 1), (3, 1), (4, 1), (5, 1),
                  (3, 2), (4, 2), (5, 2), (4, 3), (5, 3), (5, 4)]
for _n, _text in _STEWART.items():
    for (_N, _l), _row in zip(_STEWART_ORDER, _text.split("|")):
        PUBLISHED[(_n, _N, _l)] = [mp.mpf(v) for v in _row.split()]
        assert len(PUBLISHED[(_n, _N, _l)]) == _n


def separated(x, d):
    """A proper expansion: no two exponents merging into a derivative pair."""
    al = sorted(mp.exp(v) for v in x)
    if any(al[i + 1] / al[i] < 1.2 for i in range(len(al) - 1)):
        return False
    return max(abs(c) for c in d) < 5


def coefficients(x, N, l):
    al = [mp.exp(v) for v in x]
    b, S = overlap_system(al, N, l)
    d = mp.lu_solve(S, b)
    return d / mp.sqrt((b.T * d)[0])


def search_row(n, N, l, table):
    """Rows beyond the published ones (N = 6, 7): the best well-separated
    local maximum found from scaled neighbouring rows and geometric starts."""
    starts = []
    for key in ((N - 1, l), (N - 1, l - 1), (N - 2, l)):
        if key in table:
            for scale in (0.5, 0.6, 0.7, 0.8, 0.9):
                starts.append([mp.log(a * scale) for a in table[key]])
    for a0 in (0.005, 0.01, 0.02):
        for ratio in (2.0, 2.8, 4.0):
            starts.append([mp.log(mp.mpf(a0) * ratio ** i) for i in range(n)])
    best = None
    for x in starts:
        try:
            y, f = newton(x, N, l, iters=40)
        except ZeroDivisionError:
            continue
        d = coefficients(y, N, l)
        if separated(y, d) and (best is None or f > best[1]):
            best = (y, f)
    return best[0]


def fit_row(n, N, l, table):
    if (n, N, l) in PUBLISHED:
        x, f = newton([mp.log(a) for a in PUBLISHED[(n, N, l)]], N, l)
    else:
        x = search_row(n, N, l, table)
    al = [mp.exp(v) for v in x]
    order = sorted(range(n), key=lambda i: -al[i])
    al = [al[i] for i in order]
    x = [mp.log(a) for a in al]
    d = coefficients(x, N, l)
    f = fit_value(x, N, l)
    b, _ = overlap_system(al, N, l)
    if (b.T * d)[0] < 0:  # the expansion has a positive overlap with the Slater function
        d = -d
    factor = [(2 * a) ** ((l + HALF3) / 2) / mp.sqrt(2 * mp.pi * mp.gamma(l + HALF3)) for a in al]
    return al, [d[i] for i in range(n)], [d[i] * factor[i] for i in range(n)], f


def main():
    out = sys.stdout
    # "python3 sto_ng_fit.py [n ...]": only these tables (for parallel runs)
    wanted = [int(v) for v in sys.argv[1:]] or [2, 3, 4, 5, 6]
    if wanted == [2, 3, 4, 5, 6] or 2 in wanted:
        out.write("// Generated by basis/sto_ng_fit.py (see there for the sources): least-squares\n"
                  "// STO-nG expansions for zeta = 1, rows N(N-1)/2 + l, pairs (exponent,\n"
                  "// coefficient times the primitive factor G(2l+2, 2a)^(-1/2)).\n")
    for n in wanted:
        nmax = 7 if n <= 4 else 6
        table = {}
        out.write("static const double kSto%dG[%d][%d] = {\n" % (n, nmax * (nmax + 1) // 2, 2 * n))
        for N in range(1, nmax + 1):
            for l in range(N):
                al, dnorm, d, f = fit_row(n, N, l, table)
                table[(N, l)] = al
                src = "Stewart 1970, refined" if (n, N, l) in PUBLISHED else "fitted here"
                out.write("    // N=%d l=%d (%s), 1-overlap^2 %.3e; normalised-primitive coefficients %s\n"
                          % (N, l, src, float(1 - f), " ".join(mp.nstr(v, 10) for v in dnorm)))
                out.write("    {" + ", ".join("%s, %s" % (mp.nstr(al[i], 17, min_fixed=-5, max_fixed=5),
                                                        mp.nstr(d[i], 17, min_fixed=-5, max_fixed=5))
                                            for i in range(n)) + "},\n")
                out.flush()
        out.write("};\n")


if __name__ == "__main__":
    main()
