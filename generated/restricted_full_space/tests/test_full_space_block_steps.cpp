// The block steps of the orbital-optimised method with a core class on a
// model system with random pair-symmetric amplitudes: they reproduce the
// full-space CC02 operations (residual, right-hand side, Jacobian and adjoint
// products); the Jacobian product is the derivative of the gradient along a
// step, the adjoint product its adjoint in the inner product W, the
// right-hand side half the derivative of E0 + E2, and the densities contract
// with H and V to E0 + E2 + 2 <Z, g>.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "correlation/ci/tests/ci_test_support.h"
#include "generated/restricted_full_space/full_space_block_steps.h"
#include "generated/restricted_full_space/full_space_cc02.h"
#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/restricted_full_space/tests/full_space_test_model.h"

namespace kelvane {
namespace {

using full_space_test::make_model;
using full_space_test::Model;
using full_space_test::random_vec;
using full_space_test::Vec;
using full_space_test::Counts;
using full_space_test::inner;
using full_space_test::Layout;
using full_space_test::layout_of;
using full_space_test::random_blocks;
using full_space_test::rotated;

// The last two: no virtual orbitals, no occupied ones.
constexpr Counts kCounts[] = {{7, 1, 2}, {6, 0, 2}, {8, 2, 2}, {7, 2, 3}, {5, 2, 0}, {5, 1, 4}};

struct Evaluation {
  double E0, E2;
  Vec g, F;  // gradient parts; Fcc, Foo, Fvv
};

using EnergyStep = decltype(&oo_rn_block_energy_gradient);

Evaluation evaluate(EnergyStep step, const Model& m, const Vec& C, const Vec& T, const Counts& c) {
  const Layout l = layout_of(c);
  const int64_t Nv = l.Nv;
  Evaluation ev{0.0, 0.0, Vec(l.total(), 0.0), Vec(int64_t{c.Nc} * c.Nc + int64_t{c.No} * c.No + Nv * Nv, 0.0)};
  double* g = ev.g.data();
  double* F = ev.F.data();
  step(m.H.data(), m.V.data(), C.data(), T.data(), &ev.E0, &ev.E2, g, g + l.co, g + l.co + l.cv, g + l.rotations(), F,
       F + c.Nc * c.Nc, F + c.Nc * c.Nc + c.No * c.No, c.N, c.Nc, c.No);
  return ev;
}

double max_difference(const Vec& a, const Vec& b) {
  double d = a.size() == b.size() ? 0.0 : INFINITY;
  for (size_t k = 0; k < a.size() && k < b.size(); ++k) d = std::max(d, std::fabs(a[k] - b[k]));
  return d;
}

// R += the direct (flag 0) or adjoint (flag 1) product of z.
Vec product(const Model& m, const Vec& T, const Vec& z, const Counts& c, int32_t flag, Vec R) {
  const Layout l = layout_of(c);
  double* r = R.data();
  const double* x = z.data();
  oo_rn_block_jacobian_product(m.H.data(), m.V.data(), m.C.data(), T.data(), r, r + l.co, r + l.co + l.cv,
                               r + l.rotations(), x, x + l.co, x + l.co + l.cv, x + l.rotations(), c.N, c.Nc, c.No, flag);
  return R;
}

TEST(FullSpaceBlockSteps, ReproduceTheFullSpaceCc02Operations) {
  ci_test::ensure_runtime();
  const int64_t free_before = ci_test::pool_free();
  for (const Counts& c : kCounts) {
    const Model m = make_model(c.N, 41);
    const Layout l = layout_of(c);
    const Vec amp = random_blocks(l, 42, 0.05);
    const Vec T(amp.begin() + l.rotations(), amp.end());
    const Vec x = random_blocks(l, 43, 1.0);
    const Vec z = random_blocks(l, 44, 1.0);

    const Evaluation block = evaluate(oo_rn_block_energy_gradient, m, m.C, T, c);
    const Evaluation cc02 = evaluate(oo_build_cc02_residual, m, m.C, T, c);
    EXPECT_NEAR(block.E0, cc02.E0, 1e-10) << "N " << c.N << " Nc " << c.Nc;
    EXPECT_NEAR(block.E2, cc02.E2, 1e-10) << "N " << c.N << " Nc " << c.Nc;
    EXPECT_LT(max_difference(block.g, cc02.g), 1e-10) << "N " << c.N << " Nc " << c.Nc;
    EXPECT_LT(max_difference(block.F, cc02.F), 1e-10) << "N " << c.N << " Nc " << c.Nc;

    Vec b_block(l.total(), 0.0), b_cc02(l.total(), 0.0);
    for (auto [rhs, out] : {std::pair{&oo_rn_block_multiplier_rhs, &b_block}, std::pair{&oo_build_multiplier_rhs, &b_cc02}}) {
      double* b = out->data();
      rhs(m.H.data(), m.V.data(), m.C.data(), T.data(), b, b + l.co, b + l.co + l.cv, b + l.rotations(), c.N, c.Nc, c.No);
    }
    EXPECT_LT(max_difference(b_block, b_cc02), 1e-10) << "N " << c.N << " Nc " << c.Nc;

    // Products added to a preloaded vector, against the CC02 operations.
    const Vec start = random_vec(l.total(), 45, 1.0);
    Vec jx = start, az = start;
    oo_apply_cc02_jacobian(m.H.data(), m.V.data(), m.C.data(), T.data(), jx.data(), jx.data() + l.co,
                           jx.data() + l.co + l.cv, jx.data() + l.rotations(), x.data(), x.data() + l.co,
                           x.data() + l.co + l.cv, x.data() + l.rotations(), c.N, c.Nc, c.No);
    oo_apply_cc02_adjoint(m.H.data(), m.V.data(), m.C.data(), T.data(), az.data(), az.data() + l.co,
                          az.data() + l.co + l.cv, az.data() + l.rotations(), z.data(), z.data() + l.co,
                          z.data() + l.co + l.cv, z.data() + l.rotations(), c.N, c.Nc, c.No);
    EXPECT_LT(max_difference(product(m, T, x, c, 0, start), jx), 1e-10) << "N " << c.N << " Nc " << c.Nc;
    EXPECT_LT(max_difference(product(m, T, z, c, 1, start), az), 1e-10) << "N " << c.N << " Nc " << c.Nc;
  }
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

TEST(FullSpaceBlockSteps, DerivativesAdjointAndDensitiesAgreeWithTheEnergyStep) {
  ci_test::ensure_runtime();
  const int64_t free_before = ci_test::pool_free();
  for (const Counts& c : kCounts) {
    const Model m = make_model(c.N, 51);
    const Layout l = layout_of(c);
    const Vec amp = random_blocks(l, 52, 0.05);
    const Vec T(amp.begin() + l.rotations(), amp.end());
    const Vec x = random_blocks(l, 53, 1.0), z = random_blocks(l, 54, 1.0);
    auto along = [&](double t) {
      Vec Tt = T;
      for (int64_t k = 0; k < l.t2; ++k) Tt[k] += t * x[l.rotations() + k];
      return evaluate(oo_rn_block_energy_gradient, m, rotated(m.C, x, t, c), Tt, c);
    };
    const double h = 1e-5;
    const Evaluation plus = along(h), minus = along(-h), here = along(0.0);

    // J x against central differences of the gradient.
    const Vec Jx = product(m, T, x, c, 0, Vec(l.total(), 0.0));
    double worst = 0.0, scale = 0.0;
    for (int64_t k = 0; k < l.total(); ++k) {
      worst = std::max(worst, std::fabs((plus.g[k] - minus.g[k]) / (2 * h) - Jx[k]));
      scale = std::max(scale, std::fabs(Jx[k]));
    }
    EXPECT_LT(worst, 1e-7 * (1.0 + scale)) << "N " << c.N << " Nc " << c.Nc;

    // <z, J x>W = <J+ z, x>W; a second call adds the same again.
    const Vec Az = product(m, T, z, c, 1, Vec(l.total(), 0.0));
    const double zjx = inner(z, Jx, l), azx = inner(Az, x, l);
    EXPECT_NEAR(zjx, azx, 1e-11 * (1.0 + std::fabs(zjx))) << "N " << c.N << " Nc " << c.Nc;
    for (int32_t flag : {0, 1}) {
      const Vec once = flag != 0 ? Az : Jx;
      const Vec twice = product(m, T, flag != 0 ? z : x, c, flag, once);
      Vec doubled = once;
      for (double& v : doubled) v *= 2.0;
      EXPECT_LT(max_difference(twice, doubled), 1e-12 * (1.0 + scale)) << "flag " << flag;
    }

    // 2 <B, x>W = d(E0 + E2) along x.
    Vec B(l.total(), 0.0);
    oo_rn_block_multiplier_rhs(m.H.data(), m.V.data(), m.C.data(), T.data(), B.data(), B.data() + l.co,
                               B.data() + l.co + l.cv, B.data() + l.rotations(), c.N, c.Nc, c.No);
    const double dE = (plus.E0 + plus.E2 - minus.E0 - minus.E2) / (2 * h);
    EXPECT_NEAR(2.0 * inner(B, x, l), dE, 1e-8 * (1.0 + std::fabs(dE))) << "N " << c.N << " Nc " << c.Nc;

    // <H, D1> + <V, D2> = E0 + E2 + 2 <z, g>W; D1 symmetric, D2 with the
    // eight index symmetries.
    const int64_t n = c.N, n2 = n * n;
    Vec D1(n2, 1.0), D2(n2 * n2, 1.0);
    oo_rn_block_densities(D1.data(), D2.data(), m.C.data(), T.data(), z.data(), z.data() + l.co,
                          z.data() + l.co + l.cv, z.data() + l.rotations(), c.N, c.Nc, c.No);
    double L = 0.0, asym = 0.0;
    for (int64_t k = 0; k < n2; ++k) L += m.H[k] * D1[k];
    for (int64_t k = 0; k < n2 * n2; ++k) L += m.V[k] * D2[k];
    const double want = here.E0 + here.E2 + 2.0 * inner(z, here.g, l);
    EXPECT_NEAR(L, want, 1e-10 * (1.0 + std::fabs(want))) << "N " << c.N << " Nc " << c.Nc;
    for (int64_t p = 0; p < n; ++p)
      for (int64_t q = 0; q < n; ++q) {
        asym = std::max(asym, std::fabs(D1[p * n + q] - D1[q * n + p]));
        for (int64_t r = 0; r < n; ++r)
          for (int64_t s = 0; s < n; ++s) {
            const double v = D2[p + n * (q + n * (r + n * s))];
            asym = std::max(asym, std::fabs(v - D2[q + n * (p + n * (r + n * s))]));
            asym = std::max(asym, std::fabs(v - D2[p + n * (q + n * (s + n * r))]));
            asym = std::max(asym, std::fabs(v - D2[r + n * (s + n * (p + n * q))]));
          }
      }
    EXPECT_LT(asym, 1e-14) << "N " << c.N << " Nc " << c.Nc;
  }
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

// T = 0 and z = 0: D1 is twice the sum of c c^T over the doubly occupied
// orbitals and the densities give E0, the closed-shell energy
// 2 sum h(r,r) + sum (2 (rr|ss) - (rs|rs)) of those orbitals.
TEST(FullSpaceBlockSteps, ReferenceDensitiesAndEnergy) {
  ci_test::ensure_runtime();
  for (const Counts& c : kCounts) {
    const Model m = make_model(c.N, 61);
    const Layout l = layout_of(c);
    const Vec zero(l.total(), 0.0), T(l.t2, 0.0);
    const int64_t n = c.N, n2 = n * n, nd = c.Nc + c.No;
    Vec D1(n2), D2(n2 * n2);
    oo_rn_block_densities(D1.data(), D2.data(), m.C.data(), T.data(), zero.data(), zero.data() + l.co,
                          zero.data() + l.co + l.cv, zero.data() + l.rotations(), c.N, c.Nc, c.No);
    double worst = 0.0;
    for (int64_t p = 0; p < n; ++p)
      for (int64_t q = 0; q < n; ++q) {
        double want = 0.0;
        for (int64_t t = 0; t < nd; ++t) want += 2.0 * m.C[t * n + p] * m.C[t * n + q];
        worst = std::max(worst, std::fabs(D1[p * n + q] - want));
      }
    EXPECT_LT(worst, 1e-13) << "N " << c.N << " Nc " << c.Nc;

    // The closed-shell energy from orbitals transformed here one by one.
    auto mo = [&](int64_t r, int64_t s, int64_t t, int64_t u) {  // (rs|tu)
      double v = 0.0;
      for (int64_t p = 0; p < n; ++p)
        for (int64_t q = 0; q < n; ++q)
          for (int64_t a = 0; a < n; ++a)
            for (int64_t b = 0; b < n; ++b)
              v += m.C[r * n + p] * m.C[s * n + q] * m.C[t * n + a] * m.C[u * n + b] *
                   m.V[p + n * (q + n * (a + n * b))];
      return v;
    };
    double E = 0.0;
    for (int64_t r = 0; r < nd; ++r) {
      for (int64_t p = 0; p < n; ++p)
        for (int64_t q = 0; q < n; ++q) E += 2.0 * m.C[r * n + p] * m.H[p * n + q] * m.C[r * n + q];
      for (int64_t s = 0; s < nd; ++s) E += 2.0 * mo(r, r, s, s) - mo(r, s, r, s);
    }
    const Evaluation ev = evaluate(oo_rn_block_energy_gradient, m, m.C, T, c);
    EXPECT_NEAR(ev.E0, E, 1e-11) << "N " << c.N << " Nc " << c.Nc;
    EXPECT_EQ(ev.E2, 0.0);
    double L = 0.0;
    for (int64_t k = 0; k < n2; ++k) L += m.H[k] * D1[k];
    for (int64_t k = 0; k < n2 * n2; ++k) L += m.V[k] * D2[k];
    EXPECT_NEAR(L, E, 1e-11) << "N " << c.N << " Nc " << c.Nc;
  }
}

}  // namespace
}  // namespace kelvane
