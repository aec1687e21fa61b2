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

struct Counts {
  int32_t N, Nc, No;
};
constexpr Counts kCounts[] = {{7, 1, 2}, {6, 0, 2}, {8, 2, 2}};

// Four blocks co, cv, ov, doubles one after another.
struct Layout {
  int64_t co, cv, ov, t2;
  int32_t No, Nv;
  int64_t total() const { return co + cv + ov + t2; }
};
Layout layout_of(const Counts& c) {
  const int32_t Nv = c.N - c.Nc - c.No;
  const int64_t ov = int64_t{c.No} * Nv;
  return {int64_t{c.Nc} * c.No, int64_t{c.Nc} * Nv, ov, ov * ov, c.No, Nv};
}

// Pair symmetry t(i,j,a,b) = t(j,i,b,a) on the doubles block.
void pair_symmetrise(double* t, int32_t No, int32_t Nv) {
  for (int32_t i = 0; i < No; ++i)
    for (int32_t j = 0; j < No; ++j)
      for (int32_t a = 0; a < Nv; ++a)
        for (int32_t b = 0; b < Nv; ++b) {
          double& x = t[((i * No + j) * Nv + a) * Nv + b];
          double& y = t[((j * No + i) * Nv + b) * Nv + a];
          const double m = 0.5 * (x + y);
          x = m;
          y = m;
        }
}

Vec random_blocks(const Layout& l, unsigned seed, double scale) {
  Vec x = random_vec(l.total(), seed, scale);
  pair_symmetrise(x.data() + l.co + l.cv + l.ov, l.No, l.Nv);
  return x;
}

// <U, Y> = sum of the orbital blocks + 2 E(U2, Y2).
double inner(const Vec& U, const Vec& Y, const Layout& l) {
  double s = 0.0;
  for (int64_t k = 0; k < l.co + l.cv + l.ov; ++k) s += U[k] * Y[k];
  double e = 0.0;
  const int64_t o = l.co + l.cv + l.ov;
  if (l.t2 > 0) gk_r_amp_t2_energy(U.data() + o, Y.data() + o, &e, l.No, l.Nv);
  return s + 2.0 * e;
}

// Orbitals rotated by t times the angles of x, as the driver applies a step.
Vec rotated(const Vec& C, const Vec& x, double t, const Counts& c) {
  const Layout l = layout_of(c);
  Vec out = C, angles = x;
  for (double& a : angles) a *= t;
  const int64_t n = c.N;
  double* Cc = out.data();
  double* Co = Cc + c.Nc * n;
  double* Cv = Co + c.No * n;
  oo_rotate_orbital_pairs(Cc, Co, angles.data(), c.N, c.Nc, c.No);
  oo_rotate_orbital_pairs(Cc, Cv, angles.data() + l.co, c.N, c.Nc, l.Nv);
  oo_rotate_orbital_pairs(Co, Cv, angles.data() + l.co + l.cv, c.N, c.No, l.Nv);
  return out;
}

struct Evaluation {
  double E;  // E0 + E2
  Vec R;
};

Evaluation evaluate(const Ops& ops, const Model& m, const Vec& C, const Vec& T2, const Counts& c) {
  const Layout l = layout_of(c);
  Evaluation ev{0.0, Vec(l.total())};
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
    for (const Counts& c : kCounts) {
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
        return evaluate(ops, m, rotated(m.C, x, t, c), T, c);
      };
      const double h = 1e-5;
      const Evaluation plus = step(h), minus = step(-h);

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
      const Evaluation here = evaluate(ops, m, m.C, T2, c);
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
