// The operations of full-space CC02 and CC0D on a model system with random
// pair-symmetric amplitudes: the Jacobian product is the derivative of the
// residual along a step (orbitals rotated, amplitudes changed), the adjoint
// product is its adjoint in the methods' inner product, the multiplier
// right-hand side is half the derivative of E0 + E2, and the densities
// contract with H and V to L = E0 + E2 + 2 <Z, R>.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "correlation/ci/tests/ci_test_support.h"
#include "generated/restricted_full_space/full_space_cc02.h"
#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/restricted_full_space/tests/full_space_test_model.h"
#include "generated/setup/amplitude_kernels.h"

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

struct Ops {
  const char* name;
  decltype(&oo_build_cc02_residual) residual;
  decltype(&oo_apply_cc02_jacobian) jacobian;
  decltype(&oo_apply_cc02_adjoint) adjoint;
  decltype(&oo_build_cc02_densities) densities;
};
const Ops kMethods[] = {
    {"CC02", oo_build_cc02_residual, oo_apply_cc02_jacobian, oo_apply_cc02_adjoint, oo_build_cc02_densities},
    {"CC0D", oo_build_cc0d_residual, oo_apply_cc0d_jacobian, oo_apply_cc0d_adjoint, oo_build_cc0d_densities},
};

constexpr Counts kCountsFullSpaceDoubles[] = {{7, 1, 2}, {6, 0, 2}, {8, 2, 2}};

struct EvaluationFullSpaceDoubles {
  double E;  // E0 + E2
  Vec R;
};

EvaluationFullSpaceDoubles evaluate_full_space_doubles(const Ops& ops, const Model& m, const Vec& C, const Vec& T2, const Counts& c) {
  const Layout l = layout_of(c);
  EvaluationFullSpaceDoubles ev{0.0, Vec(l.total())};
  Vec F(static_cast<size_t>(c.N) * c.N * 3);
  double E0 = 0.0, E2 = 0.0;
  double* R = ev.R.data();
  ops.residual(m.H.data(), m.V.data(), C.data(), T2.data(), &E0, &E2, R, R + l.co, R + l.co + l.cv,
               R + l.co + l.cv + l.ov, F.data(), F.data() + c.N * c.N, F.data() + 2 * c.N * c.N, c.N, c.Nc, c.No);
  ev.E = E0 + E2;
  return ev;
}

TEST(FullSpaceDoubles, JacobianAdjointAndRightHandSideAgreeWithTheResidual) {
  ci_test::ensure_runtime();
  const int64_t free_before = ci_test::pool_free();
  for (const Ops& ops : kMethods)
    for (const Counts& c : kCountsFullSpaceDoubles) {
      const Model m = make_model(c.N, 31);
      const Layout l = layout_of(c);
      const int64_t o = l.co + l.cv + l.ov;
      const Vec amp = random_blocks(l, 32, 0.05);
      const Vec T2(amp.begin() + o, amp.end());
      const Vec x = random_blocks(l, 33, 1.0), Z = random_blocks(l, 34, 1.0);
      const Vec dT2(x.begin() + o, x.end());
      auto step = [&](double t) {
        Vec T = T2;
        for (int64_t k = 0; k < l.t2; ++k) T[k] += t * dT2[k];
        return evaluate_full_space_doubles(ops, m, rotated(m.C, x, t, c), T, c);
      };
      const double h = 1e-5;
      const EvaluationFullSpaceDoubles plus = step(h), minus = step(-h);

      // The Jacobian product against central differences of the residual.
      Vec Jx(l.total(), 0.0);
      ops.jacobian(m.H.data(), m.V.data(), m.C.data(), T2.data(), Jx.data(), Jx.data() + l.co,
                   Jx.data() + l.co + l.cv, Jx.data() + o, x.data(), x.data() + l.co, x.data() + l.co + l.cv,
                   dT2.data(), c.N, c.Nc, c.No);
      double worst = 0.0, scale = 0.0;
      for (int64_t k = 0; k < l.total(); ++k) {
        worst = std::max(worst, std::fabs((plus.R[k] - minus.R[k]) / (2 * h) - Jx[k]));
        scale = std::max(scale, std::fabs(Jx[k]));
      }
      EXPECT_LT(worst, 1e-7 * (1.0 + scale)) << ops.name << " N " << c.N << " Nc " << c.Nc;

      // <Z, J x> = <A Z, x>.
      Vec AZ(l.total(), 0.0);
      ops.adjoint(m.H.data(), m.V.data(), m.C.data(), T2.data(), AZ.data(), AZ.data() + l.co,
                  AZ.data() + l.co + l.cv, AZ.data() + o, Z.data(), Z.data() + l.co, Z.data() + l.co + l.cv,
                  Z.data() + o, c.N, c.Nc, c.No);
      const double zjx = inner(Z, Jx, l), azx = inner(AZ, x, l);
      EXPECT_NEAR(zjx, azx, 1e-11 * (1.0 + std::fabs(zjx))) << ops.name << " N " << c.N << " Nc " << c.Nc;

      // 2 <b, x> = d(E0 + E2) along the step.
      Vec b(l.total(), 0.0);
      oo_build_multiplier_rhs(m.H.data(), m.V.data(), m.C.data(), T2.data(), b.data(), b.data() + l.co,
                              b.data() + l.co + l.cv, b.data() + o, c.N, c.Nc, c.No);
      EXPECT_NEAR(2.0 * inner(b, x, l), (plus.E - minus.E) / (2 * h), 1e-8) << ops.name << " N " << c.N;

      // D and P contract with H and V to L = E0 + E2 + 2 <Z, R>.
      const int64_t n2 = int64_t{c.N} * c.N;
      Vec W(n2), D(n2), P(n2 * n2);
      ops.densities(W.data(), D.data(), P.data(), m.H.data(), m.V.data(), m.C.data(), T2.data(), Z.data(),
                    Z.data() + l.co, Z.data() + l.co + l.cv, Z.data() + o, c.N, c.Nc, c.No);
      const EvaluationFullSpaceDoubles here = evaluate_full_space_doubles(ops, m, m.C, T2, c);
      double ED = 0.0;
      for (int64_t k = 0; k < n2; ++k) ED += m.H[k] * D[k];
      for (int64_t k = 0; k < n2 * n2; ++k) ED += m.V[k] * P[k];
      const double L = here.E + 2.0 * inner(Z, here.R, l);
      EXPECT_NEAR(ED, L, 1e-10 * (1.0 + std::fabs(L))) << ops.name << " N " << c.N << " Nc " << c.Nc;
    }
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

}  // namespace
}  // namespace kelvane
