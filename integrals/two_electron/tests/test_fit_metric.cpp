// Two-centre Coulomb kernels of fitting functions: the fitting metric of
// shell groups and of whole atoms, its derivatives with respect to the centres
// and the basis parameters, and potentials and fields at a point.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/two_electron/fit_metric.h"
#include "integrals/two_electron/fit_one_centre.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/three_centre.h"
#include "molecule/basis.h"
#include "test_fit_support.h"

namespace kelvane {
namespace {

using fit_test::Atom;
using fit_test::make_atom;
using fit_test::Shell;

using FitMetric = fit_test::PoolBalancedTest;

// The two centres differ in all three coordinates, so no Cartesian component of a derivative
// between them vanishes by symmetry; the squared distance is 0.64 + 0.36 + 0.64 = 1.64.
const double kA[3] = {0.1, -0.2, 0.3};
const double kB[3] = {0.9, 0.4, -0.5};

// Fitting atoms with contracted shells up to f; primitive 0.9 of the first is
// shared by an s and a p shell, so its block holds all degrees 0 .. 1.
std::vector<Shell> fit_shells_a() {
  // Functions are counted as 2l + 1 per shell, so this atom has 1 + 1 + 3 + 5 + 7 = 17.
  return {Shell{0, {3.0, 0.9}, {0.6, 0.5}}, Shell{0, {0.4}, {1.0}}, Shell{1, {0.9, 0.3}, {0.7, 0.4}},
          Shell{2, {1.1}, {1.0}}, Shell{3, {0.7}, {1.0}}};
}
// The exponents are arguments so that the basis-derivative test can move one at a time. e2 enters
// both p shells, so it stays a single shared primitive whatever its value, and its derivative
// collects a contribution from each shell. The atom has 1 + 3 + 3 + 5 = 12 functions.
std::vector<Shell> fit_shells_b(double e0 = 2.0, double e1 = 1.5, double e2 = 0.5, double e3 = 0.8) {
  return {Shell{0, {e0}, {1.0}}, Shell{1, {e1, e2}, {0.8, 0.3}}, Shell{1, {e2}, {1.0}}, Shell{2, {e3}, {1.0}}};
}

// Metric block (nfB x nfA) of 8.140 on compact lists.
std::vector<double> compact_metric(const Atom& a, const Atom& b) {
  std::vector<double> out(static_cast<size_t>(a.b()->nfunc) * b.b()->nfunc);
  PrimitivePair *la = nullptr, *lb = nullptr;
  eri_fit_atom_primitives_compact(&la, a.centre, a.b());
  eri_fit_atom_primitives_compact(&lb, b.centre, b.b());
  // A's functions run fastest: element (fB, fA) is at fB * nfA + fA, the order shell_metric
  // reproduces so that both results can be compared index by index.
  eri_fit_metric_atom_pair(out.data(), la, lb, a.b(), b.b());
  // Releasing la gives back lb too, as it was taken later from the same pool; the fixture's
  // balance check at teardown depends on this.
  mem_release(la);
  return out;
}

// Metric (and derivative components c < n(d)) assembled from the shell-group
// kernel: out[(c nfB + fB) nfA + fA].
std::vector<double> shell_metric(const Atom& a, const Atom& b, int d, double omega2) {
  const int nfA = a.b()->nfunc, nfB = b.b()->nfunc;
  // Number of Cartesian derivatives of total order 0 to d: 1 for d = 0, 4 for d = 1 (value, then
  // x, y, z), 10 for d = 2 (six second derivatives more, starting at component 4).
  const int nd = (d + 1) * (d + 2) * (d + 3) / 6;
  std::vector<double> out(static_cast<size_t>(nd) * nfA * nfB, 0.0);
  for (int lB = 0; lB <= b.b()->lmax; ++lB)
    for (int lA = 0; lA <= a.b()->lmax; ++lA) {
      PrimitivePair *fa = nullptr, *fb = nullptr;
      int32_t na = 0, nb = 0;
      // The list call supplies the entries and their count, and the Hermite call then fills the
      // vectors of those entries, so this order is fixed for both atoms.
      eri_fit_shell_list(&fa, &na, a.b(), a.centre, lA, 1);
      eri_fit_shell_hermite(fa, na, a.b(), a.centre, lA);
      eri_fit_shell_list(&fb, &nb, b.b(), b.centre, lB, 1);
      eri_fit_shell_hermite(fb, nb, b.b(), b.centre, lB);
      const int nsA = a.b()->shells_per_l[lA], nsB = b.b()->shells_per_l[lB];
      // Length of one shell pair's block with all its components; for d = 1, lA = 1, lB = 2 it is
      // 4 * 3 * 5 = 60.
      const int g = nd * (2 * lA + 1) * (2 * lB + 1);
      // The filler is non-zero so that an element the kernel skips, or adds to instead of
      // overwriting, spoils the comparisons that follow.
      std::vector<double> blk(static_cast<size_t>(nsA) * nsB * g, -7.0);
      eri_fit_metric_shell_pair(blk.data(), fa, fb, a.b(), b.b(), omega2, na, nb, d, lA, lB);
      mem_release(fa);
      for (int kB = 0; kB < nsB; ++kB)
        for (int kA = 0; kA < nsA; ++kA) {
          // The kernel numbers shells within one l, so first_shell_of_l turns kA into the atom's
          // shell index, and shell_offset turns that into its first function.
          const int oA = a.b()->shell_offset[a.b()->first_shell_of_l[lA] + kA];
          const int oB = b.b()->shell_offset[b.b()->first_shell_of_l[lB] + kB];
          // Blocks go from shell-pair order to whole-matrix order. With the p shells of
          // fit_shells_a and fit_shells_b and d = 0, g is 9, so the pair kB = 1, kA = 0 starts at
          // blk[9]; with oB = 4, oA = 2 and nfA = 17 its first element lands in out[4 * 17 + 2] =
          // out[70].
          for (int c = 0; c < nd; ++c)
            for (int mB = 0; mB <= 2 * lB; ++mB)
              for (int mA = 0; mA <= 2 * lA; ++mA)
                out[(static_cast<size_t>(c) * nfB + oB + mB) * nfA + oA + mA] =
                    blk[(kB * nsA + kA) * g + (c * (2 * lB + 1) + mB) * (2 * lA + 1) + mA];
        }
    }
  return out;
}

TEST_F(FitMetric, SFunctionsMatchClosedFormAndReference) {
  // Normalisation is off because the closed forms hold for bare Gaussians with coefficient 1.
  Atom a = make_atom({Shell{0, {0.8}, {1.0}}}, kA[0], kA[1], kA[2], false);
  Atom b = make_atom({Shell{0, {1.3}, {1.0}}}, kB[0], kB[1], kB[2], false);
  const double compact = compact_metric(a, b)[0];
  EXPECT_NEAR(compact, 18.206152463821233, 1e-13);
  EXPECT_NEAR(shell_metric(a, b, 0, 0.0)[0], 18.206152463821233, 1e-13);
  EXPECT_NEAR(compact, fit_test::coulomb_ss(0.8, kA, 1.3, kB), 1e-13);
  // Coincident centres: 2 pi^(5/2) / (a b sqrt(a + b)).
  Atom c = make_atom({Shell{0, {1.3}, {1.0}}}, kA[0], kA[1], kA[2], false);
  // At zero distance F_0(0) = 1, so only the prefactor is left, with a + b = 0.8 + 1.3 = 2.1. This
  // exercises the kernel at a vanishing Boys argument.
  EXPECT_NEAR(compact_metric(a, c)[0], 2 * std::pow(M_PI, 2.5) / (0.8 * 1.3 * std::sqrt(2.1)), 1e-12);
}

TEST_F(FitMetric, ShortRangeOperatorAndNonPositiveOmega) {
  Atom a = make_atom({Shell{0, {0.8}, {1.0}}}, kA[0], kA[1], kA[2], false);
  Atom b = make_atom({Shell{0, {1.3}, {1.0}}}, kB[0], kB[1], kB[2], false);
  // The argument 0.7 is omega squared in both calls, not omega.
  EXPECT_NEAR(shell_metric(a, b, 0, 0.7)[0], fit_test::coulomb_ss_erfc(0.8, kA, 1.3, kB, 0.7), 1e-13);
  // A negative omega2 must select the plain Coulomb operator, exactly as zero does, hence the
  // bitwise comparison.
  EXPECT_EQ(shell_metric(a, b, 0, -2.0)[0], shell_metric(a, b, 0, 0.0)[0]);
}

TEST_F(FitMetric, PShellIsDerivativeOfSIntegral) {
  const double a = 0.8, b = 1.3;
  Atom pa = make_atom({Shell{1, {a}, {1.0}}}, kA[0], kA[1], kA[2], false);
  Atom sb = make_atom({Shell{0, {b}, {1.0}}}, kB[0], kB[1], kB[2], false);
  const std::vector<double> v = compact_metric(pa, sb);
  const std::vector<double> w = shell_metric(pa, sb, 0, 0.0);
  // d/dA_k of C F_0(mu R^2) = -C F_1(mu R^2) 2 mu (A_k - B_k).
  const double mu = a * b / (a + b);
  const double C = 2 * std::pow(M_PI, 2.5) / (a * b * std::sqrt(a + b));
  // T is about 0.495 * 1.64 = 0.81, well above the 1e-3 limit below which boys1 switches to its
  // series.
  const double T = mu * fit_test::dist2(kA, kB);
  const int axis[3] = {2, 0, 1};  // spherical order z, x, y
  for (int m = 0; m < 3; ++m) {
    const double dk = -C * fit_test::boys1(T) * 2 * mu * (kA[axis[m]] - kB[axis[m]]);
    // Differentiating exp(-a|r-A|^2) by A_k gives 2a (r_k - A_k) times the Gaussian, so the p
    // function sqrt(3) (r_k - A_k) exp(...) is sqrt(3) / (2a) times that derivative.
    EXPECT_NEAR(v[m], std::sqrt(3.0) / (2 * a) * dk, 1e-12) << m;
    EXPECT_NEAR(w[m], v[m], 1e-13) << m;
  }
}

TEST_F(FitMetric, ShellAndAtomKernelsAgreeAndSameAtomBlockIsSymmetric) {
  Atom a = make_atom(fit_shells_a(), kA[0], kA[1], kA[2]);
  Atom b = make_atom(fit_shells_b(), kB[0], kB[1], kB[2]);
  const std::vector<double> m1 = compact_metric(a, b);
  const std::vector<double> m2 = shell_metric(a, b, 0, 0.0);
  ASSERT_EQ(m1.size(), m2.size());
  // The tolerance is relative for large elements and absolute for small ones, since elements near
  // zero carry rounding left over from cancelled terms.
  for (size_t k = 0; k < m1.size(); ++k) EXPECT_NEAR(m1[k], m2[k], 1e-12 * (1 + std::fabs(m1[k]))) << k;
  // Same atom: symmetric, positive diagonal.
  const std::vector<double> s = compact_metric(a, a);
  const int n = a.b()->nfunc;
  for (int i = 0; i < n; ++i) {
    EXPECT_GT(s[i * n + i], 0.0);
    // The scale is the diagonal element, not the element itself, because many same-centre elements
    // are zero by symmetry, such as those between an s and a p function.
    for (int j = 0; j < i; ++j) EXPECT_NEAR(s[i * n + j], s[j * n + i], 1e-12 * std::fabs(s[i * n + i])) << i << " " << j;
  }
  const std::vector<double> s2 = shell_metric(a, a, 0, 0.0);
  for (size_t k = 0; k < s.size(); ++k) EXPECT_NEAR(s[k], s2[k], 1e-12 * (1 + std::fabs(s[k])));
}

TEST_F(FitMetric, CentreDerivativesMatchFiniteDifferences) {
  Atom a = make_atom(fit_shells_a(), kA[0], kA[1], kA[2]);
  Atom b = make_atom(fit_shells_b(), kB[0], kB[1], kB[2]);
  const size_t nb = static_cast<size_t>(a.b()->nfunc) * b.b()->nfunc;
  const std::vector<double> d1 = shell_metric(a, b, 1, 0.0);
  const std::vector<double> d2 = shell_metric(a, b, 2, 0.0);
  // Unlike d2, this holds the six second derivatives alone, so block q here corresponds to block 4
  // + q there.
  std::vector<double> hess(6 * nb);
  {
    PrimitivePair *la = nullptr, *lb = nullptr;
    eri_fit_atom_primitives_compact(&la, a.centre, a.b());
    eri_fit_atom_primitives_compact(&lb, b.centre, b.b());
    eri_fit_metric_atom_pair_hess(hess.data(), la, lb, a.b(), b.b());
    mem_release(la);
  }
  // The error of a central difference grows as h^2 = 1e-8 and its rounding as 1/h, which is why
  // the checks below allow 1e-7.
  const double h = 1e-4;
  // First derivatives: d = 1 against the values; second: d = 2 against d = 1.
  const int pair_of[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}};  // xx xy yy xz yz zz
  for (int k = 0; k < 3; ++k) {
    // The displaced atoms are built afresh because an Atom owns its basis through a unique_ptr and
    // cannot be copied.
    Atom ap = make_atom(fit_shells_a(), kA[0], kA[1], kA[2]);
    Atom am = make_atom(fit_shells_a(), kA[0], kA[1], kA[2]);
    ap.centre[k] += h;
    am.centre[k] -= h;
    // Calling with d = 1 serves both checks: block 0 gives differences for the gradient, and
    // blocks 1 to 3 give differences for the second derivatives.
    const std::vector<double> vp = shell_metric(ap, b, 1, 0.0), vm = shell_metric(am, b, 1, 0.0);
    for (size_t e = 0; e < nb; ++e) {
      const double fd = (vp[e] - vm[e]) / (2 * h);
      EXPECT_NEAR(d1[(1 + k) * nb + e], fd, 1e-7 * (1 + std::fabs(fd))) << k << " " << e;
      EXPECT_NEAR(d1[e], d2[e], 1e-13 * (1 + std::fabs(d1[e])));
    }
    for (int q = 0; q < 6; ++q) {
      // Each second derivative is checked once, in the pass that moves its later axis: k = 0 takes
      // xx, k = 1 takes xy and yy, k = 2 the remaining three. For yz, q = 4, i = 1 and the d2
      // block is 8.
      if (pair_of[q][1] != k) continue;  // d/dA_j of the i derivative, j = k
      const int i = pair_of[q][0];
      for (size_t e = 0; e < nb; ++e) {
        const double fd = (vp[(1 + i) * nb + e] - vm[(1 + i) * nb + e]) / (2 * h);
        EXPECT_NEAR(d2[(4 + q) * nb + e], fd, 1e-7 * (1 + std::fabs(fd))) << q << " " << e;
        EXPECT_NEAR(hess[q * nb + e], d2[(4 + q) * nb + e], 1e-11 * (1 + std::fabs(fd))) << q << " " << e;
      }
    }
  }
}

TEST_F(FitMetric, BasisParameterDerivativesMatchFiniteDifferences) {
  Atom a = make_atom(fit_shells_a(), kA[0], kA[1], kA[2], false);
  const double e[4] = {2.0, 1.5, 0.5, 0.8};
  // Normalisation stays off so that moving an exponent leaves the coefficients alone; otherwise
  // the difference would also contain the change of the norms.
  auto atom_b = [&](const double* x) { return make_atom(fit_shells_b(x[0], x[1], x[2], x[3]), kB[0], kB[1], kB[2], false); };
  Atom b = atom_b(e);
  const int nfA = a.b()->nfunc, nfB = b.b()->nfunc;
  std::vector<double> W(static_cast<size_t>(nfA) * nfB);
  fit_test::Lcg rng;
  for (double& w : W) w = rng.next();
  // The energy is the sum of W * metric, so W is its derivative with respect to the metric and
  // must share the metric's nfB x nfA order.
  auto energy = [&](const Atom& bb) {
    const std::vector<double> m = compact_metric(a, bb);
    double s = 0;
    for (size_t k = 0; k < m.size(); ++k) s += W[k] * m[k];
    return s;
  };
  const int np = b.b()->nprim, ns = b.b()->nshell;
  std::vector<double> dexp(np, 0.0), dcoef(static_cast<size_t>(np) * ns, 0.0);
  PrimitivePair *la = nullptr, *lb = nullptr;
  eri_fit_atom_primitives_compact(&la, a.centre, a.b());
  eri_fit_atom_primitives_compact(&lb, b.centre, b.b());
  eri_fit_metric_basis_derivs(dexp.data(), dcoef.data(), W.data(), la, lb, a.b(), b.b());
  // The outputs are added to: a second call doubles them.
  std::vector<double> twice_e = dexp, twice_c = dcoef;
  eri_fit_metric_basis_derivs(twice_e.data(), twice_c.data(), W.data(), la, lb, a.b(), b.b());
  mem_release(la);
  for (int i = 0; i < np; ++i) EXPECT_NEAR(twice_e[i], 2 * dexp[i], 1e-13 * std::fabs(dexp[i]));
  // Exponents of B (ascending 0.5, 0.8, 1.5, 2.0 map to the shells' arguments 2, 3, 1, 0).
  const int arg_of_prim[4] = {2, 3, 1, 0};
  const double h = 1e-5;
  for (int i = 0; i < np; ++i) {
    double ep[4] = {e[0], e[1], e[2], e[3]}, em[4] = {e[0], e[1], e[2], e[3]};
    // The step is far smaller than the gaps between exponents, so the ascending order holds and
    // index i means the same primitive in both displaced atoms.
    ep[arg_of_prim[i]] += h;
    em[arg_of_prim[i]] -= h;
    const double fd = (energy(atom_b(ep)) - energy(atom_b(em))) / (2 * h);
    EXPECT_NEAR(dexp[i], fd, 1e-7 * (1 + std::fabs(fd))) << i;
  }
  // Coefficients: finite differences on the stored coefficient; a zero
  // coefficient receives nothing although E depends on it.
  for (int i = 0; i < np; ++i)
    for (int s = 0; s < ns; ++s) {
      // This is a reference into the atom's stored coefficients, so energy(b) sees each change,
      // and the original value must be restored before the next entry.
      double& c = b.basis->coef[static_cast<size_t>(i) * ns + s];
      if (c == 0.0) {
        // Exact equality is right here: dcoef started at zero and must not be touched. Only five
        // of the 16 primitive-shell entries are non-zero, two of them for exponent 0.5.
        EXPECT_EQ(dcoef[i * ns + s], 0.0) << i << " " << s;
        continue;
      }
      const double keep = c;
      c = keep + h;
      const double ep = energy(b);
      c = keep - h;
      const double em = energy(b);
      c = keep;
      // The energy is linear in a coefficient of B, so this difference has no step error, only
      // rounding.
      const double fd = (ep - em) / (2 * h);
      EXPECT_NEAR(dcoef[i * ns + s], fd, 1e-7 * (1 + std::fabs(fd))) << i << " " << s;
    }
}

TEST_F(FitMetric, PointPotentialAndField) {
  const double a = 0.8;
  Atom s = make_atom({Shell{0, {a}, {1.0}}}, kA[0], kA[1], kA[2], false);
  const double C[3] = {0.5, -0.7, 1.1};
  double v = 0;
  eri_fit_atom_point_potential(&v, s.b(), s.centre, C);
  EXPECT_NEAR(v, 6.114089827756812, 1e-13);
  EXPECT_NEAR(v, fit_test::potential_s(a, kA, C), 1e-13);
  // Far away the function acts as its charge (pi/a)^(3/2).
  const double far[3] = {kA[0], kA[1], kA[2] + 40.0};
  eri_fit_atom_point_potential(&v, s.b(), s.centre, far);
  // Here T = 0.8 * 1600 = 1280, where erf(sqrt(T)) is 1 in double precision, so F_0 reduces to
  // sqrt(pi / T) / 2 and the potential to charge over distance.
  EXPECT_NEAR(v, std::pow(M_PI / a, 1.5) / 40.0, 1e-13);
  // Field with the point on the +x axis: positive x value, zero y and z.
  const double onx[3] = {kA[0] + 1.2, kA[1], kA[2]};
  double f[3];
  eri_fit_atom_point_field(f, s.b(), s.centre, onx);
  // The sign follows from differentiating by the atom's centre: moving A along +x brings it nearer
  // the point and raises the potential.
  EXPECT_GT(f[0], 0.0);
  // The point copies the y and z of the centre, so those differences are exactly zero and the
  // components can be compared without a tolerance.
  EXPECT_EQ(f[1], 0.0);
  EXPECT_EQ(f[2], 0.0);

  // A general atom: the field is the derivative of the potential with respect to A.
  Atom g = make_atom(fit_shells_a(), kA[0], kA[1], kA[2]);
  const int n = g.b()->nfunc;
  std::vector<double> field(3 * n), vp(n), vm(n);
  eri_fit_atom_point_field(field.data(), g.b(), g.centre, C);
  const double h = 1e-4;
  for (int k = 0; k < 3; ++k) {
    // cm is copied from cp before either is displaced; stepping cp first would shift both points.
    double cp[3] = {g.centre[0], g.centre[1], g.centre[2]}, cm[3] = {cp[0], cp[1], cp[2]};
    cp[k] += h;
    cm[k] -= h;
    // Only the centre argument moves while C stays fixed; moving C instead would reverse the sign
    // of the difference.
    eri_fit_atom_point_potential(vp.data(), g.b(), cp, C);
    eri_fit_atom_point_potential(vm.data(), g.b(), cm, C);
    for (int i = 0; i < n; ++i) {
      const double fd = (vp[i] - vm[i]) / (2 * h);
      EXPECT_NEAR(field[k * n + i], fd, 1e-8 * (1 + std::fabs(fd))) << k << " " << i;
    }
  }
}

}  // namespace
}  // namespace kelvane
