// Gradient-product (kinetically balanced) pair kernels: constant potentials
// give the overlap and twice the kinetic-energy blocks, the large part alone
// is the plain density, the two coefficient choices agree when the second
// set equals the first, and derivative blocks of a constant potential cancel
// between the two centres.
#include <cmath>
#include <vector>

#include "integrals/one_electron/overlap_kinetic.h"
#include "integrals/primitives/hermite.h"
#include "test_pair_support.h"

namespace kelvane {
namespace {

using namespace pair_testing;

// Tests the pair kernels that handle products of basis-function gradients beside the plain
// products, in limits where simpler kernels or symmetry fix the result. Lists come from the usual
// builder with a higher extra order and receive a density or a constant potential before the
// transfer. The potential and derivative kernels return two blocks per quantity, plain product
// first and gradient product second, and the tests index their output by that layout.
class PairDirac : public PairKernelTest {};

TEST_F(PairDirac, ConstantPotentialGivesOverlapAndGradientProducts) {
  auto X = spd_atom();
  auto Y = sp_atom();
  // coef2 now points at the same array as coef1, so both values of flag below have to give the
  // same blocks.
  X->block.coef2 = X->block.coef1;
  Y->block.coef2 = Y->block.coef1;
  const double A[3] = {0.1, 0.2, 0.3}, B[3] = {0.8, -0.4, 0.9};
  for (const auto& [a, b] : {std::pair{&X->block, &Y->block}, std::pair{&X->block, &X->block}}) {
    const int na = a->nfunc, nb = b->nfunc;
    std::vector<double> S(static_cast<size_t>(na) * nb), T(S.size());
    oei_kernel_overlap(S.data(), a, b, A, B, 0.0);
    oei_kernel_kinetic(A, B, a, b, T.data(), 0.0);
    for (int flag : {0, 1}) {
      PairListHandle h;
      // The extra order is 2 because the gradient on each of the two functions raises the Hermite
      // order by one.
      eri_atom_pair_primitives(&h.list, &h.count, A, B, a, b, 2, 0, 1, 0.0);
      const double q = -1.25;
      std::vector<double> out(2 * S.size(), 99.0);
      eri_pair_potential_matrix_dirac(h.list, &q, A, B, a, b, out.data(), h.count, 2, 1, flag);
      for (size_t k = 0; k < S.size(); ++k) {
        EXPECT_NEAR(out[k], q * S[k], 1e-13);
        // The kinetic energy is half the integral of grad a . grad b, so the gradient product
        // under a constant potential q is 2 q T.
        EXPECT_NEAR(out[S.size() + k], 2 * q * T[k], 1e-12) << flag << " " << k;
      }
      release(h);
    }
  }
}

TEST_F(PairDirac, LargePartAloneIsThePlainDensity) {
  auto X = spd_atom();
  auto Y = sp_atom();
  X->block.coef2 = X->block.coef1;
  Y->block.coef2 = Y->block.coef1;
  const double A[3] = {0.3, -0.1, 0.2}, B[3] = {-0.6, 0.7, 1.0};
  const int na = X->block.nfunc, nb = Y->block.nfunc;
  const std::vector<double> D = symmetric_matrix(na + nb, 3);
  std::vector<double> blk = cut_block(D, na + nb, 0, na, na, nb);
  // parts: large = blk, the four gradient parts zero (b = 5) and b = 2
  std::vector<double> five(5 * blk.size(), 0.0), two(2 * blk.size(), 0.0);
  std::copy(blk.begin(), blk.end(), five.begin());
  std::copy(blk.begin(), blk.end(), two.begin());
  PairListHandle p, q, r;
  eri_atom_pair_primitives(&p.list, &p.count, A, B, &X->block, &Y->block, 2, 1, 0, 0.0);
  eri_atom_pair_primitives(&q.list, &q.count, A, B, &X->block, &Y->block, 2, 1, 0, 0.0);
  eri_atom_pair_primitives(&r.list, &r.count, A, B, &X->block, &Y->block, 2, 1, 0, 0.0);
  double c5 = 0, c2 = 0, c1 = 0;
  eri_pair_density_hermite(p.list, &c1, A, B, &X->block, &Y->block, blk.data(), p.count, 1);
  eri_pair_density_hermite_dirac(q.list, &c5, A, B, &X->block, &Y->block, five.data(), q.count, 5, 1);
  eri_pair_density_hermite_dirac(r.list, &c2, A, B, &X->block, &Y->block, two.data(), r.count, 2, 1);
  for (int k = 0; k < p.count; ++k) {
    // With extra order 2, n also covers components above those a plain product fills, and these
    // have to match too.
    const int n = prim_hermite_length(p.list[k].max_order);
    for (int t = 0; t < n; ++t) {
      EXPECT_NEAR(q.list[k].first_area[t], p.list[k].first_area[t], 1e-14 * (1 + std::fabs(p.list[k].first_area[t])));
      // Zero gradient parts must leave no trace in either format, hence exact equality here, while
      // the plain kernel is matched only to rounding.
      EXPECT_EQ(q.list[k].first_area[t], r.list[k].first_area[t]);
    }
  }
  EXPECT_NEAR(c5, c1, 1e-13);
  release(r);
  release(q);
  release(p);
}

TEST_F(PairDirac, DerivativesOfAConstantPotentialCancelBetweenCentres) {
  auto X = spd_atom();
  auto Y = sp_atom();
  const double A[3] = {0.1, 0.2, 0.3}, B[3] = {0.8, -0.4, 0.9};
  PairListHandle h;
  // Extra order 3 covers two orders for the gradient product and one for the centre derivative.
  eri_atom_pair_primitives(&h.list, &h.count, A, B, &X->block, &Y->block, 3, 0, 1, 0.0);
  // Component 0 alone describes a constant potential; a higher one would make it vary in space,
  // and the derivatives on the two centres would no longer cancel.
  for (int k = 0; k < h.count; ++k) h.list[k].second_area[0] = 0.6;
  const size_t b = static_cast<size_t>(X->block.nfunc) * Y->block.nfunc;
  // Six coordinates times two blocks. For d = 1, i = 1 the block is 3, and its partner on B is 2 *
  // 4 + 1 = 9.
  std::vector<double> out(12 * b, 99.0);
  eri_pair_potential_derivatives_dirac(h.list, A, B, &X->block, &Y->block, out.data(), h.count, 1, 0);
  double largest = 0;
  for (int d = 0; d < 3; ++d)
    for (int i = 0; i < 2; ++i)
      for (size_t e = 0; e < b; ++e) {
        const double v = out[(2 * d + i) * b + e];
        largest = std::fmax(largest, std::fabs(v));
        EXPECT_NEAR(v, -out[(2 * (d + 3) + i) * b + e], 1e-13) << d << " " << i;
      }
  // Rules out an all-zero output, which would also pass the cancellation check.
  EXPECT_GT(largest, 1e-3);
  release(h);
}

}  // namespace
}  // namespace kelvane
