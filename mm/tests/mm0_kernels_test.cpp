// MM0 term kernels against central differences, reference values of the
// shielded Coulomb potential, the angle and torsion kernels at their
// singular-looking arrangements, radial switches and the block adders.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "mm/mm0_kernels.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// A kernel over `atoms` positions packed in x (3 per atom): value, gradient
// (3 per atom) and the Hessian blocks in kernel order.
using Kernel = std::function<void(double* e, double* g, double* h, const double* x)>;

// Pairs are counted with i >= j and the diagonal included: 2 atoms give 3 blocks, 3 give 6 and 4
// give 10.
int block_count(int atoms) { return atoms * (atoms + 1) / 2; }
// A diagonal block is symmetric and takes 6 numbers, an off-diagonal one all 9. For 3 atoms that
// is 6*3 + 9*(6 - 3) = 45, for 4 atoms 78. The total equals that of a packed lower triangle, but
// the elements lie in a different order, so the two layouts must not be mixed.
int hessian_size(int atoms) { return 6 * atoms + 9 * (block_count(atoms) - atoms); }

// Element (p, q) of the full Hessian from the kernel blocks.
double hessian_element(const double* h, int atoms, int p, int q) {
  // Only blocks with the row atom not below the column atom are stored, so an element above the
  // diagonal is read from its mirror image. Example for two atoms: (1, 5) becomes (5, 1), hence a
  // = 1, b = 0, r = 2, c = 1; the walk skips the 6 numbers of block (0, 0) and reads 6 + 3*2 + 1 =
  // 13.
  if (p < q) std::swap(p, q);
  const int a = p / 3, b = q / 3, r = p % 3, c = q % 3;
  const double* blk = h;
  for (int i = 0; i < atoms; ++i)
    for (int j = 0; j <= i; ++j) {
      if (i == a && j == b) {
        // Diagonal blocks are packed by rows of their lower triangle, so (2, 1) is number 4. The
        // off-diagonal ones below are full 3 x 3 blocks whose rows belong to the later atom.
        if (i == j) return r >= c ? blk[r * (r + 1) / 2 + c] : blk[c * (c + 1) / 2 + r];
        return blk[3 * r + c];
      }
      blk += i == j ? 6 : 9;
    }
  return 0.0;
}

// Largest absolute element, 0 for an empty vector. Callers put a floor under it before they use it
// as a tolerance.
double scale_of(const std::vector<double>& v) {
  double s = 0.0;
  for (double x : v) s = std::max(s, std::fabs(x));
  return s;
}

// Gradient and Hessian against central differences, relative to the largest
// element; also: null gradient writes only the value, null Hessian leaves it.
void check_kernel(const Kernel& k, std::vector<double> x, double tolerance = 1e-7) {
  const int atoms = static_cast<int>(x.size()) / 3;
  const int n = 3 * atoms;
  double e = 0.0, e0 = 0.0;
  std::vector<double> g(n), h(hessian_size(atoms));
  k(&e, g.data(), h.data(), x.data());
  std::vector<double> g1(n, 7.0), h1(h.size(), 7.0);
  k(&e0, g1.data(), nullptr, x.data());
  // Compared bit for bit: asking for the Hessian must not change the value, and further down not
  // the gradient either. The gradient array was filled with 7.0, so an element the kernel failed
  // to write shows up.
  EXPECT_EQ(e0, e);
  for (double v : h1) EXPECT_EQ(v, 7.0);
  for (int i = 0; i < n; ++i) EXPECT_EQ(g1[i], g[i]);
  // Central differences with steps h and h/2 combined (Richardson): errors
  // of order h^4, so that 1e-7 relative measures the analytic derivatives.
  std::vector<double> gn(n, 0.0), hn(static_cast<size_t>(n) * n, 0.0);
  for (double step : {1e-3, 5e-4}) {
    // A central difference with step h errs by C h^2. With weights -1/3 and 4/3 the errors give -C
    // h^2/3 + (4/3) C h^2/4 = 0, while the weights still sum to 1. The comparison with 1e-3 is
    // exact because the loop runs over the same literal.
    const double weight = step == 1e-3 ? -1.0 / 3.0 : 4.0 / 3.0;
    for (int i = 0; i < n; ++i) {
      std::vector<double> xp = x, xm = x, gp(n), gm(n);
      xp[i] += step;
      xm[i] -= step;
      double ep, em;
      k(&ep, gp.data(), nullptr, xp.data());
      k(&em, gm.data(), nullptr, xm.data());
      gn[i] += weight * (ep - em) / (2 * step);
      // The numerical Hessian comes from the analytic gradient, not from second differences of the
      // value, which would lose far more digits. It is therefore only as good as the gradient,
      // which is itself checked against the value.
      for (int j = 0; j < n; ++j) hn[static_cast<size_t>(i) * n + j] += weight * (gp[j] - gm[j]) / (2 * step);
    }
  }
  // The floor keeps the tolerance above zero where the derivatives vanish by symmetry; with the
  // default tolerance the smallest permitted error is 1e-13.
  const double gs = std::max(scale_of(g), 1e-6);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(g[i], gn[i], tolerance * gs) << "gradient " << i;
  const double hs = std::max(scale_of(hn), 1e-6);
  // Both (i, j) and (j, i) are compared with the one stored element, so an asymmetry in the
  // differenced gradient is caught too.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      EXPECT_NEAR(hessian_element(h.data(), atoms, i, j), hn[static_cast<size_t>(i) * n + j], tolerance * hs)
          << "hessian " << i << " " << j;
  // Translation: gradient blocks sum to zero.
  for (int c = 0; c < 3; ++c) {
    double s = 0.0;
    for (int a = 0; a < atoms; ++a) s += g[3 * a + c];
    EXPECT_NEAR(s, 0.0, 1e-12 * gs);
  }
}

// Pair kernels return the block of atom 1; expand to two atoms.
Kernel pair_mm0_kernels(std::function<void(double*, double*, double*, const double*, const double*)> f) {
  return [f](double* e, double* g, double* h, const double* x) {
    double gb[3], hb[6];
    f(e, g ? gb : nullptr, h ? hb : nullptr, x, x + 3);
    // Without a gradient the Hessian is not written either, so a caller that wants h must pass g
    // as well. check_kernel does.
    if (!g) return;
    // The value depends on the difference of the two positions alone, so the second atom's
    // gradient is the negative of the first.
    for (int c = 0; c < 3; ++c) g[c] = gb[c], g[3 + c] = -gb[c];
    if (!h) return;
    // Layout for two atoms: block (1,1) at 0 to 5, block (2,1) at 6 to 14, block (2,2) at 15 to
    // 20. Both diagonal blocks equal the kernel's block; the mixed one is its negative, unpacked
    // to nine numbers below.
    for (int i = 0; i < 6; ++i) h[i] = hb[i], h[15 + i] = hb[i];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) h[6 + 3 * r + c] = -(r >= c ? hb[r * (r + 1) / 2 + c] : hb[c * (c + 1) / 2 + r]);
  };
}

// The atoms differ by (0.8, 0.6, -0.85), a distance of about 1.31. This lies inside the cut-off
// 3.0 used below, and no component is zero, so every Hessian element gets exercised.
const std::vector<double> kPair = {0.3, -0.2, 0.5, 1.1, 0.4, -0.35};

TEST(Mm0Kernels, PairKernelsMatchCentralDifferences) {
  // A cut-off of 0.0 stands for none, 3.0 for an active switch, so both branches of each kernel
  // are differentiated.
  for (double rc : {0.0, 3.0}) {
    for (int n : {1, 2, 3}) {
      for (int full : {0, 1})
        check_kernel(pair_mm0_kernels([=](double* e, double* g, double* h, const double* a, const double* b) {
                       mm0_kernel_shielded_coulomb(e, g, h, a, b, 1.3, rc, n, full);
                     }),
                     kPair);
    }
    check_kernel(pair_mm0_kernels([=](double* e, double* g, double* h, const double* a, const double* b) {
                   mm0_kernel_damped_dispersion(e, g, h, a, b, 1.7, rc);
                 }),
                 kPair);
    check_kernel(pair_mm0_kernels([=](double* e, double* g, double* h, const double* a, const double* b) {
                   mm0_kernel_radial_linear(e, g, h, a, b, 1.2, 1.4, rc, 0.7, -0.3);
                 }),
                 kPair);
    const double c[3] = {0.5, -0.2, 0.3};
    // The array c is captured by reference and lives for one pass of the loop; that suffices
    // because check_kernel finishes its calls before it returns.
    check_kernel(pair_mm0_kernels([=, &c](double* e, double* g, double* h, const double* a, const double* b) {
                   mm0_kernel_sech_bond(e, g, h, a, b, c, 1.1, 1.3, rc);
                 }),
                 kPair);
  }
  check_kernel(pair_mm0_kernels([](double* e, double* g, double* h, const double* a, const double* b) { mm0_kernel_coulomb(e, g, h, a, b); }),
               kPair);
  check_kernel(pair_mm0_kernels([](double* e, double* g, double* h, const double* a, const double* b) {
                 mm0_kernel_harmonic_over_r(e, g, h, a, b, 0.1, 0.8, 1.5);
               }),
               kPair);
  check_kernel(pair_mm0_kernels([](double* e, double* g, double* h, const double* a, const double* b) {
                 mm0_kernel_yukawa_well(e, g, h, a, b, 1.5, -0.2, 0.1, 0.05, 0.3, 0.9);
               }),
               kPair);
}

TEST(Mm0Kernels, ShieldedCoulombIsThePotentialOfACloud) {
  // Reference: the potential of a normalised r^(n-1) e^(-a r) cloud by quadrature.
  const double x1[3] = {0.0, 0.0, 0.0}, x2[3] = {0.0, 0.0, 0.8};
  const double expected[3] = {0.578436104278318, 0.422209134852537, 0.323387918505955};
  for (int n = 1; n <= 3; ++n) {
    double e;
    mm0_kernel_shielded_coulomb(&e, nullptr, nullptr, x1, x2, 1.3, 0.0, n, 1);
    EXPECT_NEAR(e, expected[n - 1], 1e-14);
    double e0, e5, s;
    mm0_kernel_shielded_coulomb(&s, nullptr, nullptr, x1, x2, 1.3, 0.0, n, 0);
    // With the last argument 0 the kernel returns the potential less the bare 1/r. Here 1/0.8 =
    // 1.25, so for n = 1 the result is 0.5784 - 1.25 = -0.6716.
    EXPECT_NEAR(s, e - 1.0 / 0.8, 1e-14);
    mm0_kernel_shielded_coulomb(&e0, nullptr, nullptr, x1, x2, 1.3, 0.0, 0, 1);
    mm0_kernel_shielded_coulomb(&e5, nullptr, nullptr, x1, x2, 1.3, 0.0, 5, 1);
    // The power n is clamped to 1 to 3: 0 gives the result of n = 1, and 5 that of n = 3.
    EXPECT_NEAR(e0, expected[0], 1e-14);
    EXPECT_NEAR(e5, expected[2], 1e-14);
  }
  // Beyond the cut-off: 1/r exactly, or 0.
  const double far[3] = {0.0, 0.0, 2.5};
  double e, g[3], h[6];
  mm0_kernel_shielded_coulomb(&e, g, h, x1, far, 1.3, 2.0, 2, 1);
  // The distance 2.5 exceeds the cut-off 2.0. Equality is exact, so no remainder of the cloud's
  // exponential may survive there.
  EXPECT_EQ(e, 1.0 / 2.5);
  mm0_kernel_shielded_coulomb(&e, g, h, x1, far, 1.3, 2.0, 2, 0);
  EXPECT_EQ(e, 0.0);
  EXPECT_EQ(g[2], 0.0);
}

TEST(Mm0Kernels, SimpleValues) {
  const double x1[3] = {0.0, 0.0, 0.0}, x2[3] = {0.0, 1.3, 0.0};
  const double c[3] = {0.6, 0.4, 0.2};
  double e, g[3];
  mm0_kernel_sech_bond(&e, nullptr, nullptr, x1, x2, c, 2.0, 1.3, 0.0);
  EXPECT_NEAR(e, 0.3, 1e-15);
  mm0_kernel_harmonic_over_r(&e, g, nullptr, x1, x2, 0.25, 3.0, 1.3);
  // At the reference distance 1.3 only the constant 0.25 remains. The atoms lie along y, so g[1]
  // is the radial slope, which is zero at the minimum.
  EXPECT_NEAR(e, 0.25, 1e-15);
  EXPECT_NEAR(g[1], 0.0, 1e-15);
  double f, f1, f2;
  mm0_radial_peak(&f, &f1, &f2, 1.3, 2.0, 1.3, 0.0);
  EXPECT_NEAR(f, 1.0, 1e-15);
  EXPECT_NEAR(f1, 0.0, 1e-15);
  // A negative exponent turns the peak off: the value is exactly 1 with no slope even at x = 0.7,
  // well away from the centre 1.3.
  mm0_radial_peak(&f, &f1, &f2, 0.7, -1.0, 1.3, 0.0);
  EXPECT_EQ(f, 1.0);
  EXPECT_EQ(f1, 0.0);
  mm0_radial_double_exp(&f, nullptr, nullptr, 1.2, 3.0, 1.2, 0.0);
  // At its centre the inner exponential is 1, which leaves 1 - 1/e, about 0.632, and not one half
  // as for the Fermi form below.
  EXPECT_NEAR(f, 1.0 - std::exp(-1.0), 1e-15);
  mm0_radial_fermi(&f, nullptr, nullptr, 1.2, 3.0, 1.2, 0.0);
  EXPECT_NEAR(f, 0.5, 1e-15);
  mm0_radial_fermi(&f, &f1, &f2, 2.1, 3.0, 1.2, 2.0);
  EXPECT_EQ(f, 0.0);
  EXPECT_EQ(f1, 0.0);
}

TEST(Mm0Kernels, RadialFunctionsMatchCentralDifferences) {
  using R = std::function<void(double*, double*, double*, double)>;
  // The cut-offs 2.6 and 2.7 lie above the largest sampled point, 2.2 plus a step of 1e-3, so no
  // difference straddles the point where a function is cut to zero.
  const std::vector<R> fs = {
      [](double* f, double* f1, double* f2, double x) { mm0_radial_peak(f, f1, f2, x, 1.7, 1.2, 0.0); },
      [](double* f, double* f1, double* f2, double x) { mm0_radial_peak(f, f1, f2, x, 1.7, 1.2, 2.6); },
      [](double* f, double* f1, double* f2, double x) { mm0_radial_fermi(f, f1, f2, x, 2.5, 1.2, 0.0); },
      [](double* f, double* f1, double* f2, double x) { mm0_radial_fermi(f, f1, f2, x, 2.5, 1.2, 2.6); },
      [](double* f, double* f1, double* f2, double x) { mm0_radial_double_exp(f, f1, f2, x, 2.5, 1.2, 0.0); },
      [](double* f, double* f1, double* f2, double x) { mm0_radial_double_exp(f, f1, f2, x, 2.5, 1.2, 2.6); },
      [](double* f, double* f1, double* f2, double x) {
        // The integer and power forms return value, slope and curvature in one array; the wrapper
        // spreads them over the three outputs the common check expects.
        double o[3];
        mm0_radial_peak_integer(o, x, 1.9, 3, 2);
        *f = o[0], *f1 = o[1], *f2 = o[2];
      },
      [](double* f, double* f1, double* f2, double x) {
        double o[3];
        mm0_radial_peak_power(o, x, 1.3, 1.9, 0.0, 2, 2);
        *f = o[0], *f1 = o[1], *f2 = o[2];
      },
      [](double* f, double* f1, double* f2, double x) {
        double o[3];
        mm0_radial_peak_power(o, x, 1.3, 1.9, 2.7, 2, 2);
        *f = o[0], *f1 = o[1], *f2 = o[2];
      },
  };
  for (const R& fn : fs)
    for (double x : {0.6, 1.0, 1.45, 2.2}) {
      double f, f1, f2, n1 = 0.0, n2 = 0.0;
      fn(&f, &f1, &f2, x);
      for (double h : {1e-3, 5e-4}) {
        const double weight = h == 1e-3 ? -1.0 / 3.0 : 4.0 / 3.0;
        double fp, fp1, fp2, fm, fm1, fm2;
        fn(&fp, &fp1, &fp2, x + h);
        fn(&fm, &fm1, &fm2, x - h);
        n1 += weight * (fp - fm) / (2 * h);
        n2 += weight * (fp1 - fm1) / (2 * h);
      }
      // The tolerance is absolute for derivatives below 1 and relative above, so a slope near zero
      // does not demand impossible precision.
      EXPECT_NEAR(f1, n1, 1e-8 * std::max(1.0, std::fabs(f1)));
      EXPECT_NEAR(f2, n2, 1e-8 * std::max(1.0, std::fabs(f2)));
    }
}

TEST(Mm0Kernels, AngleKernelMatchesCentralDifferences) {
  const double w[8] = {0.3, -0.4, 0.25, 0.1, 0.05, -0.07, 0.02, 0.03};
  auto angle = [&](double rc) {
    return [&w, rc](double* e, double* g, double* h, const double* x) {
      // The Hessian pointers follow the order (1,1), (2,1), (2,2), (3,1), (3,2), (3,3), whose
      // sizes 6, 9, 6, 9, 9, 6 give the offsets 0, 6, 15, 21, 30, 39. hessian_element walks the
      // same order, so a change here must be made there too. The third position is the apex of the
      // angle.
      mm0_kernel_angle(e, g, g ? g + 3 : nullptr, g ? g + 6 : nullptr, h, h ? h + 6 : nullptr,
                       h ? h + 15 : nullptr, h ? h + 21 : nullptr, h ? h + 30 : nullptr, h ? h + 39 : nullptr, x,
                       x + 3, x + 6, w, 1.1, 0.9, 1.8, 2.0, rc, rc);
    };
  };
  const std::vector<double> bent = {1.8, 0.1, -0.2, -0.5, 1.7, 0.3, 0.05, -0.1, 0.02};
  check_kernel(angle(0.0), bent);
  check_kernel(angle(3.5), bent);
  // Linear: E = F1 F2 (c0 - c1 + c2 - c3), finite derivatives.
  const std::vector<double> line = {1.8, 0.0, 0.0, -2.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  check_kernel(angle(0.0), line, 1e-6);
  double e, f1, f2;
  mm0_kernel_angle(&e, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   line.data(), line.data() + 3, line.data() + 6, w, 1.1, 0.9, 1.8, 2.0, 0.0, 0.0);
  mm0_radial_peak(&f1, nullptr, nullptr, 1.8, 1.1, 1.8, 0.0);
  mm0_radial_peak(&f2, nullptr, nullptr, 2.0, 0.9, 2.0, 0.0);
  // Both bond lengths sit at their peaks, so f1 = f2 = 1. The cosine is -1 and the odd terms
  // change sign: 0.3 + 0.4 + 0.25 - 0.1 = 0.85.
  EXPECT_NEAR(e, f1 * f2 * (w[0] - w[1] + w[2] - w[3]), 1e-14);
}

// The two four-atom kernels share one argument list.
using FourAtomKernel = decltype(&mm0_kernel_torsion);

Kernel four_atom(FourAtomKernel f, const double* w, double rc, double r03) {
  // Only the pointer w is copied, so the coefficient array must outlive the returned kernel.
  return [f, w, rc, r03](double* e, double* g, double* h, const double* x) {
    // Starting from null pointers means that a call without g or h passes null for every block.
    double* G[4] = {};
    double* H[10] = {};
    if (g)
      for (int i = 0; i < 4; ++i) G[i] = g + 3 * i;
    if (h) {
      double* p = h;
      for (int i = 0, k = 0; i < 4; ++i)
        for (int j = 0; j <= i; ++j, ++k) {
          // The offsets come out as 0, 6, 15, 21, 30, 39, 45, 54, 63 and 72, 78 numbers in all,
          // which matches hessian_size(4).
          H[k] = p;
          p += i == j ? 6 : 9;
        }
    }
    f(e, G[0], G[1], G[2], G[3], H[0], H[1], H[2], H[3], H[4], H[5], H[6], H[7], H[8], H[9], x, x + 3, x + 6, x + 9,
      w, 1.0, 0.8, 1.2, 2.0, 2.1, r03, rc, rc, rc);
  };
}

Kernel torsion(const double* w, double rc) { return four_atom(mm0_kernel_torsion, w, rc, 2.6); }
Kernel out_of_plane(const double* w, double rc) { return four_atom(mm0_kernel_out_of_plane, w, rc, 1.9); }

TEST(Mm0Kernels, FourAtomKernelsMatchCentralDifferences) {
  const double w[8] = {0.2, -0.3, 0.15, 0.1, 0.04, -0.02, 0.03, 0.01};
  // Chain P1-P3-P4-P2.
  const std::vector<double> chain = {-0.4, 1.9, 0.3, 2.9, -1.5, 0.6, 0.0, 0.1, 0.0, 2.5, -0.1, 0.2};
  check_kernel(torsion(w, 0.0), chain);
  check_kernel(torsion(w, 4.5), chain);
  const std::vector<double> centre = {2.0, 0.1, 0.3, -1.0, 1.8, 0.2, -0.9, -1.7, 0.6, 0.05, -0.1, 0.02};
  check_kernel(out_of_plane(w, 0.0), centre);
  check_kernel(out_of_plane(w, 4.0), centre);
  // Collinear P1-P3-P4: only c0 survives, finite derivatives.
  const std::vector<double> collinear = {-2.0, 0.0, 0.0, 2.5, 2.1, 0.0, 0.0, 0.0, 0.0, 2.6, 0.0, 0.0};
  check_kernel(torsion(w, 0.0), collinear, 1e-6);
}

TEST(Mm0Kernels, TorsionAtZeroAndPi) {
  // Right bond angles, bond lengths at the radial peaks: c0 +- c1 + c2 +- c3.
  const double w[8] = {0.2, -0.3, 0.15, 0.1, 0.0, 0.0, 0.0, 0.0};
  for (int trans = 0; trans < 2; ++trans) {
    // The lengths P1-P3 = 2.0, P2-P4 = 2.1 and P3-P4 = 2.6 equal the reference lengths handed over
    // by torsion(), so the radial factors are 1. Flipping the sign of P2's y turns cis into trans.
    const double x[12] = {0.0, 2.0, 0.0, 2.6, trans ? -2.1 : 2.1, 0.0, 0.0, 0.0, 0.0, 2.6, 0.0, 0.0};
    double e;
    torsion(w, 0.0)(&e, nullptr, nullptr, x);
    const double s = trans ? -1.0 : 1.0;
    // Cis gives 0.2 - 0.3 + 0.15 + 0.1 = 0.15, trans 0.2 + 0.3 + 0.15 - 0.1 = 0.55.
    EXPECT_NEAR(e, w[0] + s * w[1] + w[2] + s * w[3], 1e-14);
  }
}

TEST(Mm0Kernels, DampedInteractionMatchesCentralDifferences) {
  const double x1[3] = {0.3, -0.2, 0.5}, x2[3] = {1.1, 0.4, -0.35};
  const double p[3] = {1.4, 2.1, 0.6};
  for (int kind : {0, 1, 2, 3, 5})
    for (double rc : {0.0, 3.0}) {
      // For ranks 1 and 2 there are 3 * 5 = 15 components. The output holds ten blocks of m: the
      // value, three first derivatives and six packed second derivatives.
      const int l1 = 1, l2 = 2, m = 15;
      std::vector<double> out(10 * m), op(10 * m), om(10 * m);
      mm0_damped_multipole_interaction(out.data(), x1, x2, p, rc, kind, l1, l2, 2);
      std::vector<double> num(3 * 4 * m, 0.0);  // per direction: value and gradient blocks
      for (double h : {1e-3, 5e-4}) {
        const double weight = h == 1e-3 ? -1.0 / 3.0 : 4.0 / 3.0;
        for (int c = 0; c < 3; ++c) {
          // Only the first centre is moved, so the derivatives checked are those with respect to
          // x1.
          double a[3] = {x1[0], x1[1], x1[2]}, b[3] = {x1[0], x1[1], x1[2]};
          a[c] += h;
          b[c] -= h;
          mm0_damped_multipole_interaction(op.data(), a, x2, p, rc, kind, l1, l2, 1);
          mm0_damped_multipole_interaction(om.data(), b, x2, p, rc, kind, l1, l2, 1);
          for (int i = 0; i < 4 * m; ++i) num[c * 4 * m + i] += weight * (op[i] - om[i]) / (2 * h);
        }
      }
      for (int c = 0; c < 3; ++c)
        for (int i = 0; i < m; ++i) {
          EXPECT_NEAR(out[(1 + c) * m + i], num[c * 4 * m + i], 1e-7 * std::max(1.0, std::fabs(out[(1 + c) * m + i])))
              << kind;
          for (int e = 0; e < 3; ++e) {
            const int hi = std::max(c, e), lo = std::min(c, e);
            // Second derivatives are packed by the larger direction: (2, 1) and (1, 2) both give
            // slot 4, that is block 8. Each mixed derivative is thus compared with both orders of
            // differencing.
            const int slot = hi * (hi + 1) / 2 + lo;
            const double v = out[(4 + slot) * m + i];
            EXPECT_NEAR(v, num[c * 4 * m + (1 + e) * m + i], 1e-7 * std::max(1.0, std::fabs(v))) << kind;
          }
        }
    }
}

struct StoppedMm0Kernels {};
[[noreturn]] void throw_stop_mm0_kernels() { throw StoppedMm0Kernels(); }

TEST(Mm0Kernels, UnknownDampingKindStopsWithAMessage) {
  const double x1[3] = {0.0, 0.0, 0.0}, x2[3] = {0.0, 0.0, 1.5}, p[3] = {1.0, 0.0, 0.0};
  double out[10 * 9];
  // The hook turns a fatal stop, which would end the test program, into an exception. It is global
  // state and must be reset at the end, or later tests would inherit it.
  run_fatal_stop_hook = throw_stop_mm0_kernels;
  // Kind 4 is a gap between the accepted kinds 3 and 5, and 6 lies beyond the last of them; both
  // must stop.
  for (int kind : {4, 6}) {
    testing::internal::CaptureStdout();
    EXPECT_THROW(mm0_damped_multipole_interaction(out, x1, x2, p, 0.0, kind, 1, 0, 0), StoppedMm0Kernels);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("damping kind"), std::string::npos);
  }
  run_fatal_stop_hook = nullptr;
}

TEST(Mm0Kernels, BlockAdders) {
  // 3 atoms, 9 coordinates, packed 45.
  std::vector<double> H(45, 0.0), K(45, 0.0);
  const double S[6] = {1, 2, 3, 4, 5, 6};
  // On the diagonal only the lower triangle exists in packed storage, so six elements are added.
  // For two different atoms below, all nine are.
  mm0_hess_add_sym_block_scaled(H.data(), S, 2.0, 1, 1);
  int touched = 0;
  for (double v : H) touched += v != 0.0;
  EXPECT_EQ(touched, 6);
  std::vector<double> A(45, 0.0), B(45, 0.0);
  // S is symmetric, so naming the two atoms in either order must fill the same nine places with
  // the same numbers.
  mm0_hess_add_sym_block_scaled(A.data(), S, 1.5, 2, 0);
  mm0_hess_add_sym_block_scaled(B.data(), S, 1.5, 0, 2);
  EXPECT_EQ(A, B);
  touched = 0;
  for (double v : A) touched += v != 0.0;
  EXPECT_EQ(touched, 9);
  // A block and its transpose: (a, b) with B and (b, a) with B^T agree.
  const double M[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9}, Mt[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};
  // The rows of the block belong to the second atom argument and its columns to the first: M[1] =
  // 2 lands at (6, 1). Swapping the atoms therefore requires the transposed block. The places
  // written do not overlap the diagonal block of atom 1 that H already holds.
  mm0_hess_add_block(H.data(), M, 0, 2);
  mm0_hess_add_block(K.data(), Mt, 2, 0);
  EXPECT_EQ(H[mm0_packed_index(6, 0)], 1.0);
  EXPECT_EQ(H[mm0_packed_index(6, 1)], 2.0);
  EXPECT_EQ(H[mm0_packed_index(7, 0)], 4.0);
  EXPECT_EQ(K[mm0_packed_index(6, 0)], 1.0);
  EXPECT_EQ(K[mm0_packed_index(6, 1)], 2.0);
  EXPECT_EQ(K[mm0_packed_index(7, 0)], 4.0);
}

}  // namespace
}  // namespace kelvane
