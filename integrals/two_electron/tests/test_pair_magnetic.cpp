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

}  // namespace
}  // namespace kelvane
