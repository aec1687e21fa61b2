// Hermite densities and potential blocks of an atom pair.
#include <cmath>
#include <vector>

#include "integrals/one_electron/overlap_kinetic.h"
#include "integrals/primitives/hermite.h"
#include "test_pair_support.h"

namespace kelvane {
namespace {

using namespace pair_testing;

// Checks both transfers between the matrix block of an atom pair and the Hermite components kept
// in its primitive records. A density block goes into the records through
// eri_pair_density_hermite; potentials held there, or constants passed as q, come back as a block
// through eri_pair_potential_matrix. Lists are built at threshold 0.0, filled, compared with an
// overlap block, a trace or a hand-written sum, and then released.
class PairDensity : public PairKernelTest {};

TEST_F(PairDensity, ChargesSumToTraceOfDensityTimesOverlap) {
  auto X = spd_atom();
  auto Y = sp_atom();
  auto Z = spd_atom(0.7);
  const std::vector<Atom> atoms = {{&X->block, {0, 0, 0}}, {&Y->block, {1.3, 0.4, -0.6}}, {&Z->block, {-0.5, 1.1, 0.9}}};
  const std::vector<int> off = function_offsets(atoms);
  const int n = off.back();
  const std::vector<double> D = symmetric_matrix(n, 7);
  // All six atom pairs pass the same charges variable, so the final comparison holds only if each
  // call adds to it instead of overwriting it.
  double charges = 0, trace = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j <= i; ++j) {
      const Atom& a = atoms[i];
      const Atom& b = atoms[j];
      const int na = a.basis->nfunc, nb = b.basis->nfunc;
      std::vector<double> blk = cut_block(D, n, off[i], na, off[j], nb);
      std::vector<double> S(static_cast<size_t>(na) * nb);
      oei_kernel_overlap(S.data(), a.basis, b.basis, a.centre, b.centre, 0.0);
      // The loops visit only j <= i. D and the overlap are symmetric, so the skipped block (j, i)
      // would add the same amount, and weight 2 accounts for it on both sides of the comparison.
      const double w = i == j ? 1.0 : 2.0;
      for (size_t k = 0; k < blk.size(); ++k) {
        blk[k] *= w;
        trace += blk[k] * S[k];
      }
      PairListHandle h;
      eri_atom_pair_primitives(&h.list, &h.count, a.centre, b.centre, a.basis, b.basis, 0, 1, 0, 0.0);
      eri_pair_density_hermite(h.list, &charges, a.centre, b.centre, a.basis, b.basis, blk.data(), h.count, 1);
      release(h);
    }
  EXPECT_NEAR(charges, trace, 1e-12 * (1 + std::fabs(trace)));
}

TEST_F(PairDensity, ConstantPotentialGivesTheOverlapBlock) {
  auto X = spd_atom();
  auto Y = sp_atom();
  struct Case {
    const AtomBasis* a;
    const AtomBasis* b;
    double B[3];
  };
  for (const Case& c : {Case{&X->block, &Y->block, {0.7, -0.3, 0.5}}, Case{&Y->block, &X->block, {0.2, 0.9, -0.4}},
                        Case{&X->block, &X->block, {0, 0, 0}}}) {
    const double A[3] = {0.1, 0.2, 0.3};
    const int na = c.a->nfunc, nb = c.b->nfunc;
    std::vector<double> S(static_cast<size_t>(na) * nb);
    oei_kernel_overlap(S.data(), c.a, c.b, A, c.B, 0.0);
    PairListHandle h;
    eri_atom_pair_primitives(&h.list, &h.count, A, c.B, c.a, c.b, 0, 0, 2, 0.0);
    const double q[2] = {0.75, -2.0};
    // The filler 99.0 exposes elements that are left unwritten or added to. The test stores no
    // potentials, so q is the only source: the first block must be 0.75 S and the second, starting
    // at S.size(), -2 S.
    std::vector<double> out(2 * S.size(), 99.0);
    eri_pair_potential_matrix(h.list, q, A, c.B, c.a, c.b, out.data(), h.count, 2);
    for (size_t k = 0; k < S.size(); ++k) {
      EXPECT_NEAR(out[k], q[0] * S[k], 1e-13);
      EXPECT_NEAR(out[S.size() + k], q[1] * S[k], 1e-13);
    }
    release(h);
  }
}

// The two transfers are adjoint: sum over records of rho . phi equals the
// trace of the density block with the contracted potential block.
TEST_F(PairDensity, DensityAndPotentialTransfersAreAdjoint) {
  auto X = spd_atom();
  auto Z = spd_atom(1.4);
  const Atom a{&X->block, {0.3, -0.1, 0.2}}, b{&Z->block, {-0.4, 0.8, 1.0}};
  const int na = a.basis->nfunc, nb = b.basis->nfunc;
  const int sets = 2;
  std::vector<double> D(static_cast<size_t>(sets) * na * nb);
  unsigned x = 11;
  for (double& v : D) {
    x = x * 1664525u + 1013904223u;
    // The upper 24 bits of x divided by 2^24 lie in [0, 1), so v lies in [-0.5, 0.5).
    v = static_cast<double>(x >> 8) / 16777216.0 - 0.5;
  }
  PairListHandle h;
  eri_atom_pair_primitives(&h.list, &h.count, a.centre, b.centre, a.basis, b.basis, 0, sets, sets, 0.0);
  eri_pair_density_hermite(h.list, nullptr, a.centre, b.centre, a.basis, b.basis, D.data(), h.count, sets);
  double hermite_side = 0;
  for (int k = 0; k < h.count; ++k) {
    const int n = prim_hermite_length(h.list[k].max_order);
    for (int t = 0; t < sets * n; ++t) {
      x = x * 1664525u + 1013904223u;
      // Random potentials suffice because the identity is pure linear algebra. The density must
      // already be in first_area here, and second_area must be complete before the contraction
      // below.
      h.list[k].second_area[t] = static_cast<double>(x >> 8) / 16777216.0 - 0.5;
      hermite_side += h.list[k].second_area[t] * h.list[k].first_area[t];
    }
  }
  std::vector<double> V(D.size());
  eri_pair_potential_matrix(h.list, nullptr, a.centre, b.centre, a.basis, b.basis, V.data(), h.count, sets);
  EXPECT_NEAR(trace_product(D, V), hermite_side, 1e-11 * (1 + std::fabs(hermite_side)));
  release(h);
}

TEST_F(PairDensity, SOnlyDensityIsOneComponentAndExtraOrderStaysZero) {
  auto A = build({{0, {2.0, 0.5}, {0.7, 0.4}}, {0, {0.5}, {1.0}}}, false);
  auto B = build({{0, {1.1}, {0.9}}}, false);
  const double ca[3] = {0, 0, 0}, cb[3] = {0.4, 0.1, -0.2};
  const double D[2] = {0.3, -1.7};  // nB = 1 row, nA = 2 columns
  PairListHandle h;
  eri_atom_pair_primitives(&h.list, &h.count, ca, cb, &A->block, &B->block, 1, 1, 0, 0.0);
  // Exponent 0.5 occurs in both s shells of A but counts as one primitive, so two primitives of A
  // and one of B give two records. Records 0 and 1 are indexed below, hence the hard stop.
  ASSERT_EQ(h.count, 2);
  eri_pair_density_hermite(h.list, nullptr, ca, cb, &A->block, &B->block, D, h.count, 1);
  for (int k = 0; k < h.count; ++k) {
    const PrimitivePair& r = h.list[k];
    ASSERT_EQ(r.max_order, 1);
    const double* c = A->block.coef1 + r.primitive_a * A->block.nshell;
    // For exponent 2.0 the coefficient row is {0.7, 0}, giving 0.7 * 0.9 * 0.3 = 0.189; for 0.5 it
    // is {0.4, 1.0}, giving 0.108 - 1.53 = -1.422.
    EXPECT_DOUBLE_EQ(r.first_area[0], (c[0] * 0.9 * D[0]) + (c[1] * 0.9 * D[1]));
    for (int t = 1; t < 4; ++t) EXPECT_EQ(r.first_area[t], 0.0);
  }
  // The potential block of an s pair is the sum of c_a c_b phi(0,0,0).
  for (int k = 0; k < h.count; ++k) h.list[k].first_area[0] = 1.0 + k;
  double out[2];
  eri_pair_potential_matrix(h.list, nullptr, ca, cb, &A->block, &B->block, out, h.count, 1);
  const double* c0 = A->block.coef1 + h.list[0].primitive_a * A->block.nshell;
  const double* c1 = A->block.coef1 + h.list[1].primitive_a * A->block.nshell;
  // Records 0 and 1 hold the potentials 1.0 and 2.0, which weight the coefficients of each shell
  // of A.
  EXPECT_DOUBLE_EQ(out[0], 0.9 * c0[0] * 1.0 + 0.9 * c1[0] * 2.0);
  EXPECT_DOUBLE_EQ(out[1], 0.9 * c0[1] * 1.0 + 0.9 * c1[1] * 2.0);
  release(h);
}

}  // namespace
}  // namespace kelvane
