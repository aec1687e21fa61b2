// Field derivative of a potential matrix over London orbitals: against the
// plain potential blocks of a p shell (x chi_s = chi_px / (2 sqrt a) + A_x
// chi_s), against the overlap kernel for a constant potential, and zero at
// one centre.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/one_electron/magnetic.h"
#include "integrals/two_electron/pair_density.h"
#include "integrals/two_electron/point_charges.h"
#include "integrals/two_electron/tests/test_pair_support.h"

namespace kelvane {
namespace {

using namespace pair_testing;

// Blocks of the charge q at C for the pair (X at A, Y at B): the plain
// potential (1 block) or the field derivative (3 blocks).
class PairMagnetic : public PairKernelTest {};

std::vector<double> charge_blocks(const AtomBasis* X, const AtomBasis* Y, const double* A, const double* B,
                                  const double* C, double q, bool field) {
  PairListHandle h;
  eri_atom_pair_primitives(&h.list, &h.count, A, B, X, Y, field ? 1 : 0, 0, 1, 0.0);
  const double T = 0.0;
  eri_point_charges_to_pairs(h.list, C, &T, &q, h.count, 1, 1);
  std::vector<double> out((field ? 3 : 1) * X->nfunc * Y->nfunc);
  if (field)
    eri_pair_potential_field_derivative(h.list, A, B, X, Y, out.data(), h.count, 1);
  else
    eri_pair_potential_matrix(h.list, nullptr, A, B, X, Y, out.data(), h.count, 1);
  release(h);
  return out;
}

TEST_F(PairMagnetic, FieldDerivativeAgainstRaisedShell) {
  const double a = 0.73;
  auto s = build({{0, {a}, {1.0}}});
  auto p = build({{1, {a}, {1.0}}});
  auto y = spd_atom();
  const double A[3] = {0.3, -0.4, 0.25}, B[3] = {-0.9, 0.6, 1.1}, C[3] = {0.5, 1.2, -0.7};
  const int nb = y->block.nfunc;
  const std::vector<double> F = charge_blocks(&s->block, &y->block, A, B, C, 1.7, true);
  const std::vector<double> Vs = charge_blocks(&s->block, &y->block, A, B, C, 1.7, false);
  const std::vector<double> Vp = charge_blocks(&p->block, &y->block, A, B, C, 1.7, false);
  const int axis_slot[3] = {1, 2, 0};  // spherical p: m = 0 (z), +1 (x), -1 (y)
  const double d[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
  double worst = 0, largest = 0;
  for (int b = 0; b < nb; ++b) {
    double M[3];
    for (int q = 0; q < 3; ++q) M[q] = Vp[b * 3 + axis_slot[q]] / (2 * std::sqrt(a)) + A[q] * Vs[b];
    for (int k = 0; k < 3; ++k) {
      const int i = (k + 1) % 3, j = (k + 2) % 3;
      const double want = 0.5 * (d[i] * M[j] - d[j] * M[i]);
      worst = std::fmax(worst, std::fabs(F[k * nb + b] - want));
      largest = std::fmax(largest, std::fabs(want));
    }
  }
  EXPECT_GT(largest, 1e-2);
  EXPECT_LT(worst, 1e-12);
}

TEST_F(PairMagnetic, ConstantPotentialGivesTheOverlapDerivative) {
  auto x = spd_atom();
  auto y = spd_atom(0.7);
  const double A[3] = {0.1, 0.2, -0.3}, B[3] = {1.0, -0.5, 0.4};
  const double c = -0.8;
  PairListHandle h;
  eri_atom_pair_primitives(&h.list, &h.count, A, B, &x->block, &y->block, 1, 0, 1, 0.0);
  for (int32_t k = 0; k < h.count; ++k) h.list[k].second_area[0] = h.list[k].prefactor * kEriInvTwoPi * c;
  const int64_t blk = static_cast<int64_t>(x->block.nfunc) * y->block.nfunc;
  std::vector<double> F(3 * blk), S(3 * blk);
  eri_pair_potential_field_derivative(h.list, A, B, &x->block, &y->block, F.data(), h.count, 1);
  release(h);
  oei_kernel_overlap_magnetic(A, B, &x->block, &y->block, S.data(), 0.0);
  double worst = 0;
  for (int64_t e = 0; e < 3 * blk; ++e) worst = std::fmax(worst, std::fabs(F[e] - c * S[e]));
  EXPECT_LT(worst, 1e-12);
}

TEST_F(PairMagnetic, OneCentreIsZero) {
  auto x = spd_atom();
  const double A[3] = {0.4, -1.0, 0.2}, C[3] = {1.0, 0.3, 0.0};
  for (double v : charge_blocks(&x->block, &x->block, A, A, C, 1.0, true)) EXPECT_EQ(v, 0.0);
}

// Blocks of the moment kernels for a charge q at C (exponent T).
std::vector<double> moment_blocks(const AtomBasis* X, const AtomBasis* Y, const double* A, const double* B,
                                  const double* C, double q, double T, bool shielding) {
  PairListHandle h;
  eri_atom_pair_primitives(&h.list, &h.count, A, B, X, Y, shielding ? 3 : 2, 0, 1, 0.0);
  eri_point_charges_to_pairs(h.list, C, &T, &q, h.count, 1, 1);
  std::vector<double> out((shielding ? 9 : 3) * X->nfunc * Y->nfunc);
  if (shielding)
    eri_pair_potential_shielding(h.list, A, B, X, Y, out.data(), h.count, 1);
  else
    eri_pair_potential_orbital_moment(h.list, A, B, X, Y, out.data(), h.count, 1);
  release(h);
  return out;
}

// d/dA_k of a normalised s function is sqrt(a) times the normalised p_k, so
// the orbital moment of two s functions is sqrt(ab) times a cross product of
// plain potential blocks of p shells.
TEST_F(PairMagnetic, OrbitalMomentOfTwoSFunctions) {
  const double a = 0.9, b = 0.55;
  auto sa = build({{0, {a}, {1.0}}}), pa = build({{1, {a}, {1.0}}});
  auto sb = build({{0, {b}, {1.0}}}), pb = build({{1, {b}, {1.0}}});
  const double A[3] = {0.3, -0.4, 0.25}, B[3] = {-0.9, 0.6, 1.1}, C[3] = {0.5, 1.2, -0.7};
  const std::vector<double> O = moment_blocks(&sa->block, &sb->block, A, B, C, 1.0, 0.0, false);
  const std::vector<double> V = charge_blocks(&pa->block, &pb->block, A, B, C, 1.0, false);
  const int slot[3] = {1, 2, 0};
  auto v = [&](int qa, int qb) { return V[slot[qb] * 3 + slot[qa]]; };  // rows p of B, columns p of A
  for (int j = 0; j < 3; ++j) {
    const int k = (j + 1) % 3, l = (j + 2) % 3;
    EXPECT_NEAR(O[j], std::sqrt(a * b) * (v(k, l) - v(l, k)), 1e-12) << j;
  }
  EXPECT_GT(std::fabs(O[0]) + std::fabs(O[1]) + std::fabs(O[2]), 1e-3);
}

// A p shell at the nucleus: component z couples p_x and p_y with
// (4/3) (2a)^(3/2) / sqrt(pi), the expectation value of r^-3; s functions at
// one centre give zero.
TEST_F(PairMagnetic, OrbitalMomentOfOneCentre) {
  const double C[3] = {0.2, -0.1, 0.4};
  for (double a : {0.3, 1.0, 7.0}) {
    auto p = build({{1, {a}, {1.0}}});
    const std::vector<double> O = moment_blocks(&p->block, &p->block, C, C, C, 1.0, 0.0, false);
    const double want = 4.0 / 3.0 * std::pow(2 * a, 1.5) / std::sqrt(M_PI);
    // block z (index 2), p slots: z 0, x 1, y 2; element (row y, column x)
    EXPECT_NEAR(std::fabs(O[2 * 9 + 2 * 3 + 1]), want, 1e-12 * want) << a;
    EXPECT_NEAR(O[2 * 9 + 2 * 3 + 1], -O[2 * 9 + 1 * 3 + 2], 1e-12 * want);
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(O[2 * 9 + 4 * r], 0.0, 1e-13);
  }
  auto s1 = build({{0, {0.8}, {1.0}}, {0, {0.3}, {1.0}}});
  for (double x : moment_blocks(&s1->block, &s1->block, C, C, C, 1.0, 0.0, false)) EXPECT_NEAR(x, 0.0, 1e-13);
}

// An s function at the nucleus: the shielding block is diagonal, a third of
// <1/r> = 2 sqrt(2a/pi) (the attraction of a unit charge: positive).
TEST_F(PairMagnetic, ShieldingOfAnSFunctionAtTheNucleus) {
  const double C[3] = {0.2, -0.1, 0.4};
  for (double a : {0.3, 1.0, 7.0}) {
    auto s = build({{0, {a}, {1.0}}});
    const std::vector<double> T = moment_blocks(&s->block, &s->block, C, C, C, 1.0, 0.0, true);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(T[3 * i + j], i == j ? 2.0 / 3.0 * std::sqrt(2 * a / M_PI) : 0.0, 1e-12) << a << i << j;
  }
}

// The whole operator for two s functions against a grid integration with a
// smeared charge (smooth potential), the gradient terms integrated by parts.
TEST_F(PairMagnetic, ShieldingOfTwoSFunctionsOnAGrid) {
  const double a = 0.9, b = 0.55, Tc = 1.5;
  auto sa = build({{0, {a}, {1.0}}});
  auto sb = build({{0, {b}, {1.0}}});
  const double A[3] = {0.3, -0.4, 0.25}, B[3] = {-0.9, 0.6, 1.1}, C[3] = {0.5, 0.2, -0.3};
  const std::vector<double> T = moment_blocks(&sa->block, &sb->block, A, B, C, 1.0, Tc, true);
  const double na = std::pow(2 * a / M_PI, 0.75), nb = std::pow(2 * b / M_PI, 0.75);
  const double d[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
  const double h = 0.1;
  const int N = 150;
  double want[9] = {};
  for (int ix = 0; ix < N; ++ix)
    for (int iy = 0; iy < N; ++iy)
      for (int iz = 0; iz < N; ++iz) {
        const double r[3] = {-7.5 + h * ix, -7.5 + h * iy, -7.5 + h * iz};
        double ra[3], rb[3], rc[3], ra2 = 0, rb2 = 0, rc2 = 0;
        for (int q = 0; q < 3; ++q) {
          ra[q] = r[q] - A[q], rb[q] = r[q] - B[q], rc[q] = r[q] - C[q];
          ra2 += ra[q] * ra[q], rb2 += rb[q] * rb[q], rc2 += rc[q] * rc[q];
        }
        const double rho = na * nb * std::exp(-a * ra2 - b * rb2);
        if (rho < 1e-20) continue;
        const double R = std::sqrt(rc2);
        // V = -erf(sqrt(T) R) / R and its gradient
        double V, dV;
        if (R < 1e-8) {
          V = -2 * std::sqrt(Tc / M_PI);
          dV = 0;
        } else {
          const double e = std::erf(std::sqrt(Tc) * R);
          V = -e / R;
          dV = -(2 * std::sqrt(Tc / M_PI) * std::exp(-Tc * rc2) / R - e / rc2) / R;  // dV/dR / R
        }
        double gV[3], S[3], P[3], D[3];
        for (int q = 0; q < 3; ++q) {
          gV[q] = dV * rc[q];
          S[q] = ra[q] + rb[q];
          D[q] = 2 * a * ra[q] - 2 * b * rb[q];
        }
        for (int q = 0; q < 3; ++q) {
          const int k = (q + 1) % 3, l = (q + 2) % 3;
          P[q] = 4 * a * b * (ra[k] * rb[l] - ra[l] * rb[k]);
        }
        const double w = rho * h * h * h;
        const double SdV = S[0] * gV[0] + S[1] * gV[1] + S[2] * gV[2];
        const double dD = d[0] * D[0] + d[1] * D[1] + d[2] * D[2];
        for (int i = 0; i < 3; ++i) {
          const double dxr = d[(i + 1) % 3] * r[(i + 2) % 3] - d[(i + 2) % 3] * r[(i + 1) % 3];
          for (int j = 0; j < 3; ++j) {
            double t = -S[j] * gV[i] + (i == j ? SdV : 0.0);
            t += V * (2 * dxr * P[j] + d[j] * D[i] - (i == j ? dD : 0.0));
            want[3 * i + j] += 0.25 * w * t;
          }
        }
      }
  for (int e = 0; e < 9; ++e) EXPECT_NEAR(T[e], want[e], 1e-9) << e;
}

// Moving atoms and charge by t with the origin kept changes only the London
// term: 1/2 [(B - A) x t]_i times the orbital-moment block j.
TEST_F(PairMagnetic, ShieldingUnderTranslationAgainstTheOrigin) {
  auto x = spd_atom();
  auto y = sp_atom();
  double A[3] = {0.1, 0.2, -0.3}, B[3] = {1.0, -0.5, 0.4}, C[3] = {0.6, 0.9, -1.0};
  const std::vector<double> T0 = moment_blocks(&x->block, &y->block, A, B, C, 1.0, 0.0, true);
  const std::vector<double> O = moment_blocks(&x->block, &y->block, A, B, C, 1.0, 0.0, false);
  const double t[3] = {0.7, -1.3, 0.4};
  const double d[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
  for (int q = 0; q < 3; ++q) A[q] += t[q], B[q] += t[q], C[q] += t[q];
  const std::vector<double> T1 = moment_blocks(&x->block, &y->block, A, B, C, 1.0, 0.0, true);
  const int64_t blk = static_cast<int64_t>(x->block.nfunc) * y->block.nfunc;
  double worst = 0, largest = 0;
  for (int i = 0; i < 3; ++i) {
    const double dxt = d[(i + 1) % 3] * t[(i + 2) % 3] - d[(i + 2) % 3] * t[(i + 1) % 3];
    for (int j = 0; j < 3; ++j)
      for (int64_t e = 0; e < blk; ++e) {
        const double want = T0[(3 * i + j) * blk + e] + 0.5 * dxt * O[j * blk + e];
        worst = std::fmax(worst, std::fabs(T1[(3 * i + j) * blk + e] - want));
        largest = std::fmax(largest, std::fabs(T0[(3 * i + j) * blk + e]));
      }
  }
  EXPECT_GT(largest, 1e-2);
  EXPECT_LT(worst, 1e-11);
}

// A constant potential at one centre: the gauge terms are total derivatives.
TEST_F(PairMagnetic, ShieldingOfAConstantPotentialAtOneCentreIsZero) {
  auto x = spd_atom();
  const double A[3] = {0.1, 0.2, -0.3};
  PairListHandle h;
  eri_atom_pair_primitives(&h.list, &h.count, A, A, &x->block, &x->block, 3, 0, 1, 0.0);
  for (int32_t k = 0; k < h.count; ++k) h.list[k].second_area[0] = h.list[k].prefactor * kEriInvTwoPi * 0.7;
  std::vector<double> T(9 * x->block.nfunc * x->block.nfunc);
  eri_pair_potential_shielding(h.list, A, A, &x->block, &x->block, T.data(), h.count, 1);
  release(h);
  for (double v : T) EXPECT_NEAR(v, 0.0, 1e-12);
}

}  // namespace
}  // namespace kelvane
