// Local-frame pair blocks of the parameter-function model: with every class
// set to the constants that the decompositions give for the Gaussian
// expansions at r = 2 bohr on the z axis, the pair overlap and the raw pair
// terms (two-centre block plus both one-centre blocks) equal the Gaussian
// overlap and supermatrix there; the r-derivatives of the overlap and of the
// orthonormalised local block agree with central differences.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "integrals/angular/frames.h"
#include "linalg/index.h"
#include "linalg/matrix.h"
#include "nddo/axial_blocks.h"
#include "nddo/blocked_dot.h"
#include "nddo/cluster_algebra.h"
#include "nddo/four_l_tensors.h"
#include "nddo/local_pair_blocks.h"
#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"
#include "nddo/tests/nddo_species_util.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Builds a two-atom parameter model from Gaussian reference integrals and checks that the
// local-frame and rotated pair routines give those integrals back. PairModel decomposes the
// reference overlap and supermatrix at r = 2 into pair and one-centre lists; the tests evaluate
// these lists, add the one-centre blocks and compare. Derivative tests first call
// make_distance_dependent, because the constant lists have no slope in r. Two further tests
// compare the rotation and product kernels with a reference multiply, without a model. This helper
// runs mem_hook once per process, and PairModel calls it before any integral.
void ensure_pool_local_pair_blocks() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 27, 0), true);
  (void)pool;
}

// Gives both the size of a packed lower triangle and the start of row p in it: element (p, q) with
// p >= q is at tri(p) + q, so (7, 3) is at 28 + 3 = 31.
int64_t tri_local_pair_blocks(int64_t n) { return n * (n + 1) / 2; }
// Shells 0 to L hold (L + 1)^2 functions, so L = 2 gives 1 + 3 + 5 = 9; a negative L means an
// empty set.
int32_t size_of_local_pair_blocks(int32_t L) { return L < 0 ? 0 : (L + 1) * (L + 1); }

// Dense block (first index fastest) of four groups of a supermatrix.
std::vector<double> read_block(std::vector<double>& M, const int32_t* o, const int32_t* n) {
  std::vector<double> B(static_cast<size_t>(n[0]) * n[1] * n[2] * n[3]);
  // If one of the groups is empty the product of sizes is zero, and the copy is skipped.
  if (!B.empty()) vec_symmetric4_block_copy(M.data(), B.data(), o[0], o[1], o[2], o[3], n[0], n[1], n[2], n[3], 1);
  return B;
}

// The exponent and tail fields stay zero, so the record has the same value at every distance.
NddoFunction2 constant(double value) {
  NddoFunction2 f{};
  f.n = 1;
  f.c[0] = value;
  return f;
}

struct PairModel {
  species_test::Fixture fx;
  const NddoSpecies* I;
  const NddoSpecies* J;
  int32_t Lo_i, Lo_j, Lv_i, Lv_j, n;
  int32_t offset[4], L[4];
  std::unique_ptr<NddoPair> pair = std::make_unique<NddoPair>();
  NddoOneCentre one_i{}, one_j{};
  std::vector<double> S, G;  // Gaussian overlap and supermatrix of the pair at r = 2

  PairModel() {
    ensure_pool_local_pair_blocks();
    I = fx.X.get();
    J = fx.Y.get();
    Lo_i = I->Lo;
    Lv_i = I->Lv;
    Lo_j = J->Lo;
    Lv_j = J->Lv;
    L[0] = Lo_i;
    L[1] = Lo_j;
    L[2] = Lv_i;
    L[3] = Lv_j;
    offset[0] = 0;
    // The fixture has L = 1, 0, 2, 0 for the four groups, so the offsets are 0, 4, 5, 14 and n is
    // 15.
    for (int32_t g = 1; g < 4; ++g) offset[g] = offset[g - 1] + size_of_local_pair_blocks(L[g - 1]);
    n = offset[3] + size_of_local_pair_blocks(L[3]);
    // Lists 4 to 13 are filled by neither loop below; their counts must read as zero, since
    // make_distance_dependent walks through every list.
    std::memset(pair.get(), 0, sizeof(NddoPair));
    const NddoSpecies* both[2] = {I, J};
    const double xyz[6] = {0.0, 0.0, 2.0, 0.0, 0.0, 0.0};
    S.resize(tri_local_pair_blocks(n));
    G.resize(nddo_supermatrix_size(n));
    nddo_overlap_matrix(S.data(), xyz, both, 2, 1);
    nddo_two_electron_supermatrix(G.data(), xyz, both, 2, 4);
    // Lone atoms: one-centre lists, and the two-centre remainder of G.
    std::vector<double> D(G);
    // Both calls must come before the list loop: each fills its atom's lists and then subtracts
    // that atom's block from D, and the loop decomposes what is left.
    one_centre(I, &one_i, D, offset[0], offset[2]);
    one_centre(J, &one_j, D, offset[1], offset[3]);
    for (int32_t k = 14; k < kNddoPairLists; ++k) {
      const char* name = nddo_pair_list_name(k);
      int32_t g[4], o[4], Lg[4], ng[4];
      for (int32_t x = 0; x < 4; ++x) {
        // Characters 1 to 4 of the list name give the set of each index and characters 5 to 8 its
        // atom. A 'v' at position 1 with a 'j' at position 5 gives 2 + 1 = 3, the v set of J.
        g[x] = (name[1 + x] == 'v' ? 2 : 0) + (name[5 + x] == 'j' ? 1 : 0);
        o[x] = offset[g[x]];
        Lg[x] = L[g[x]];
        ng[x] = size_of_local_pair_blocks(Lg[x]);
      }
      if (ng[0] * ng[1] * ng[2] * ng[3] == 0) continue;
      const bool same = g[0] % 2 == g[1] % 2 && g[1] % 2 == g[2] % 2 && g[2] % 2 == g[3] % 2;
      const bool atom_pair = !same && g[0] % 2 == g[1] % 2 && g[2] % 2 == g[3] % 2;
      const int32_t order = same || atom_pair ? Lg[0] + Lg[1] + Lg[2] + Lg[3] : -1;
      // Exchange symmetry within a pair exists when both indices come from the same group, and
      // symmetry between pairs when the two pairs name the same groups in the same order. A flag
      // of 1 means that the symmetry is absent.
      const int32_t full1 = g[0] != g[1], full3 = g[2] != g[3];
      const int32_t pairs = atom_pair ? 1 : (g[0] != g[2] || g[1] != g[3]);
      std::vector<double> B = read_block(D, o, ng), values(B.size() + 64);
      const int32_t count = nddo_decompose_four_l_tensor_two_centre(values.data(), B.data(), Lg[0], Lg[1], Lg[2],
                                                                    Lg[3], order, full1, full3, pairs);
      // Records are stored from the list's own start, so a count above the capacity would reach
      // beyond the list's share of the array.
      EXPECT_LE(count, nddo_pair_list_capacity(k));
      pair->count[k] = count;
      for (int32_t e = 0; e < count; ++e) pair->functions[nddo_pair_list_start(k) + e] = constant(values[e]);
    }
    // Overlap classes sooij, svoij, sovij, svvij: rows j's set, columns i's.
    const int32_t gi[4] = {0, 2, 0, 2}, gj[4] = {1, 1, 3, 3};
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t ni = size_of_local_pair_blocks(L[gi[k]]), nj = size_of_local_pair_blocks(L[gj[k]]);
      std::vector<double> M(static_cast<size_t>(ni) * nj), params(M.size() + 16);
      for (int32_t a = 0; a < nj; ++a)
        for (int32_t b = 0; b < ni; ++b) {
          const int64_t p = offset[gj[k]] + a, q = offset[gi[k]] + b;
          // S keeps the lower triangle, so the larger index must be the row. In the second class
          // J's o function is at 4 and I's v functions start at 5, hence the swapped branch.
          M[a * ni + b] = S[p >= q ? tri_local_pair_blocks(p) + q : tri_local_pair_blocks(q) + p];
        }
      const int32_t count = nddo_pack_two_centre_parameters(params.data(), M.data(), nullptr, L[gi[k]], L[gj[k]], -1, 1);
      pair->count[k] = count;
      for (int32_t e = 0; e < count; ++e) pair->functions[nddo_pair_list_start(k) + e] = constant(params[e]);
    }
  }

  // The lone atom's lists from its own supermatrix; its one-centre blocks are
  // removed from D (the pair supermatrix).
  void one_centre(const NddoSpecies* s, NddoOneCentre* out, std::vector<double>& D, int32_t o_pair, int32_t v_pair) {
    // The position is arbitrary, because one-centre integrals do not depend on where the atom
    // sits.
    const double xyz[3] = {0.0, 0.0, 0.0};
    const int32_t no = size_of_local_pair_blocks(s->Lo), m = no + size_of_local_pair_blocks(s->Lv);
    std::vector<double> A(nddo_supermatrix_size(m));
    nddo_two_electron_supermatrix(A.data(), xyz, &s, 1, 4);
    double* lists[6] = {out->goooo, out->gvooo, out->gvvoo, out->gvovo, out->gvvvo, out->gvvvv};
    // Each row marks which of the four indices run over the v set, in the order of the lists
    // above; flags holds the matching full1, full3 and pairs. For gvovo both pairs are mixed but
    // alike, hence 1, 1, 0.
    const bool v[6][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 1}};
    const int32_t flags[6][3] = {{0, 0, 0}, {1, 0, 1}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {0, 0, 0}};
    for (int32_t k = 0; k < 6; ++k) {
      int32_t o[4], Lg[4], ng[4];
      for (int32_t x = 0; x < 4; ++x) {
        o[x] = v[k][x] ? no : 0;
        Lg[x] = v[k][x] ? s->Lv : s->Lo;
        ng[x] = size_of_local_pair_blocks(Lg[x]);
      }
      if (ng[0] * ng[1] * ng[2] * ng[3] == 0) continue;
      std::vector<double> B = read_block(A, o, ng), values(B.size() + 64);
      const int32_t count =
          nddo_decompose_four_l_tensor(values.data(), B.data(), Lg[0], Lg[1], Lg[2], Lg[3], flags[k][0], flags[k][1],
                                       flags[k][2]);
      // The counts of these six lists occupy slots 3 to 8; slots 0 to 2 keep the zeros from the
      // initialiser.
      out->count[3 + k] = count;
      std::memcpy(lists[k], values.data(), sizeof(double) * count);
    }
    // This reads the lists just written, so it has to follow the loop. The factor -1.0 removes the
    // block; the tests add it back with 1.0.
    nddo_add_one_centre_block(D.data(), out, -1.0, o_pair, v_pair, s->Lo, s->Lv);
  }
};

// Gives every record an r-dependence: c0 (1 + 0.2 r) exp(-0.3 r) with a
// damped tail.
void make_distance_dependent(NddoPair* pair) {
  for (int32_t k = 0; k < kNddoPairLists; ++k)
    for (int32_t e = 0; e < pair->count[k]; ++e) {
      NddoFunction2& f = pair->functions[nddo_pair_list_start(k) + e];
      f.n = 2;
      // The added terms are proportional to c[0], so a parameter that is zero stays zero at every
      // distance.
      f.c[1] = 0.2 * f.c[0];
      f.a = 0.3;
      f.m = 2;
      f.q = 0.05 * f.c[0];
    }
}

TEST(NddoLocalPairBlocks, RawPairTermsEqualTheGaussianExpansionsAtTheFittedDistance) {
  PairModel pm;
  std::vector<double> S(tri_local_pair_blocks(pm.n)), V(nddo_supermatrix_size(pm.n));
  nddo_local_pair_overlap(S.data(), pm.pair.get(), 2.0, pm.Lo_i, pm.Lo_j, pm.Lv_i, pm.Lv_j, 0);
  // Between the atoms the Gaussian overlap; within an atom 1 by design.
  const auto atom = [&](int32_t p) { return (p < pm.offset[1] || (p >= pm.offset[2] && p < pm.offset[3])) ? 0 : 1; };
  for (int32_t p = 0; p < pm.n; ++p)
    for (int32_t q = 0; q <= p; ++q) {
      const double expect = atom(p) != atom(q) ? pm.S[tri_local_pair_blocks(p) + q] : (p == q ? 1.0 : 0.0);
      EXPECT_NEAR(S[tri_local_pair_blocks(p) + q], expect, 1e-10) << p << " " << q;
    }
  nddo_local_pair_two_centre_block(V.data(), pm.pair.get(), 2.0, pm.Lo_i, pm.Lo_j, pm.Lv_i, pm.Lv_j, 0);
  // The one-centre blocks go back in with the opposite sign to the subtraction in PairModel, which
  // completes the supermatrix for the comparison with G.
  nddo_add_one_centre_block(V.data(), &pm.one_i, 1.0, pm.offset[0], pm.offset[2], pm.Lo_i, pm.Lv_i);
  nddo_add_one_centre_block(V.data(), &pm.one_j, 1.0, pm.offset[1], pm.offset[3], pm.Lo_j, pm.Lv_j);
  double worst = 0.0;
  for (size_t e = 0; e < V.size(); ++e) worst = std::max(worst, std::fabs(V[e] - pm.G[e]));
  EXPECT_LT(worst, 1e-10);
}

TEST(NddoLocalPairBlocks, DistanceDerivativesMatchCentralDifferences) {
  PairModel pm;
  make_distance_dependent(pm.pair.get());
  const int64_t m = nddo_supermatrix_size(pm.n);
  const double r = 2.3, h = 1e-4;
  std::vector<double> S(tri_local_pair_blocks(pm.n)), dS(S.size()), Sp(S.size()), Sm(S.size());
  nddo_local_pair_overlap(dS.data(), pm.pair.get(), r, pm.Lo_i, pm.Lo_j, pm.Lv_i, pm.Lv_j, 1);
  nddo_local_pair_overlap(Sp.data(), pm.pair.get(), r + h, pm.Lo_i, pm.Lo_j, pm.Lv_i, pm.Lv_j, 0);
  nddo_local_pair_overlap(Sm.data(), pm.pair.get(), r - h, pm.Lo_i, pm.Lo_j, pm.Lv_i, pm.Lv_j, 0);
  for (size_t e = 0; e < S.size(); ++e) EXPECT_NEAR(dS[e], (Sp[e] - Sm[e]) / (2 * h), 1e-8);
  std::vector<double> V(m), dV(m), Vp(m), Vm(m);
  // One call returns value and derivative; the calls at r + h and r - h pass null for the
  // derivative and get the value alone.
  nddo_local_pair_block(V.data(), dV.data(), &pm.one_i, &pm.one_j, pm.pair.get(), r, pm.Lo_i, pm.Lo_j, pm.Lv_i,
                        pm.Lv_j);
  nddo_local_pair_block(Vp.data(), nullptr, &pm.one_i, &pm.one_j, pm.pair.get(), r + h, pm.Lo_i, pm.Lo_j, pm.Lv_i,
                        pm.Lv_j);
  nddo_local_pair_block(Vm.data(), nullptr, &pm.one_i, &pm.one_j, pm.pair.get(), r - h, pm.Lo_i, pm.Lo_j, pm.Lv_i,
                        pm.Lv_j);
  double worst = 0.0, big = 0.0;
  for (int64_t e = 0; e < m; ++e) {
    worst = std::max(worst, std::fabs(dV[e] - (Vp[e] - Vm[e]) / (2 * h)));
    big = std::max(big, std::fabs(dV[e]));
  }
  EXPECT_LT(worst, 1e-7);
  // Without a lower bound on the largest derivative, an implementation returning zeros for a
  // constant model would pass as well.
  EXPECT_GT(big, 1e-3);
  // The value of the derivative call is that of the value call.
  std::vector<double> V0(m);
  nddo_local_pair_block(V0.data(), nullptr, &pm.one_i, &pm.one_j, pm.pair.get(), r, pm.Lo_i, pm.Lo_j, pm.Lv_i,
                        pm.Lv_j);
  for (int64_t e = 0; e < m; ++e) EXPECT_NEAR(V[e], V0[e], 1e-12);
  // Row 7 of the packed triangle covers elements 28 to 35, so its fourth and its last element, 31
  // and 35, must both map back to 7.
  EXPECT_EQ(nddo_packed_row_index(tri_local_pair_blocks(7) + 3), 7);
  EXPECT_EQ(nddo_packed_row_index(tri_local_pair_blocks(7) + 7), 7);
}

TEST(NddoPairRotation, RotatedRawPairTermsEqualTheGaussianExpansions) {
  PairModel pm;
  const int64_t m = nddo_supermatrix_size(pm.n);
  std::vector<double> V(m);
  nddo_local_pair_two_centre_block(V.data(), pm.pair.get(), 2.0, pm.Lo_i, pm.Lo_j, pm.Lv_i, pm.Lv_j, 0);
  nddo_add_one_centre_block(V.data(), &pm.one_i, 1.0, pm.offset[0], pm.offset[2], pm.Lo_i, pm.Lv_i);
  nddo_add_one_centre_block(V.data(), &pm.one_j, 1.0, pm.offset[1], pm.offset[3], pm.Lo_j, pm.Lv_j);
  // A random direction of length 2 from atom j to atom i.
  const double u[3] = {0.48, -0.6, 0.64};
  const double xj[3] = {0.3, 0.1, -0.2};
  const double xi[3] = {xj[0] + 2 * u[0], xj[1] + 2 * u[1], xj[2] + 2 * u[2]};
  const double d[3] = {2 * u[0], 2 * u[1], 2 * u[2]};
  // There is one table for each l, with room for 7 x 7 elements; the call below fills them up to l
  // = 2, the largest shell of the fixture.
  double frame[9], store[4][49];
  double* tables[4] = {store[0], store[1], store[2], store[3]};
  ang_axis_frame(frame, d, 0);
  ang_rotation_matrices(tables, frame, 2, 0);
  // Input and output are the same array, so this also tests the rotation in place.
  nddo_rotate_pair_block(V.data(), V.data(), tables, pm.Lo_i, pm.Lo_j, pm.Lv_i, pm.Lv_j);
  const NddoSpecies* both[2] = {pm.I, pm.J};
  const double xyz[6] = {xi[0], xi[1], xi[2], xj[0], xj[1], xj[2]};
  std::vector<double> G(m);
  nddo_two_electron_supermatrix(G.data(), xyz, both, 2, 4);
  double worst = 0.0;
  for (int64_t e = 0; e < m; ++e) worst = std::max(worst, std::fabs(V[e] - G[e]));
  EXPECT_LT(worst, 1e-10);
  // Along +z the molecular-frame block is the local one.
  std::vector<double> B(m), L(m);
  const double zi[3] = {0.0, 0.0, 2.0}, zj[3] = {0.0, 0.0, 0.0};
  nddo_param_pair_block(B.data(), zi, zj, &pm.one_i, &pm.one_j, pm.pair.get(), pm.Lo_i, pm.Lo_j, pm.Lv_i, pm.Lv_j,
                        0);
  nddo_local_pair_block(L.data(), nullptr, &pm.one_i, &pm.one_j, pm.pair.get(), 2.0, pm.Lo_i, pm.Lo_j, pm.Lv_i,
                        pm.Lv_j);
  for (int64_t e = 0; e < m; ++e) EXPECT_NEAR(B[e], L[e], 1e-12);
}

// The rotation of the leading index rounds every element as the reference
// blocked multiply does (its lane sums, whatever the kernel setting): bit for
// bit the same, for every shell up to f, every
// component of the tables, with and without a factor and an added block.
TEST(NddoPairRotation, LeadingIndexRotationIsTheBlockedProductBitForBit) {
  // Each table holds four components of up to 7 x 7 elements, stored one after another; component
  // c of shell l starts at c (2l + 1)^2.
  double store[4][4 * 49];
  uint64_t seed = 12345;
  auto next = [&seed] {
    // The unsigned multiplication wraps by definition, which makes the sequence the same on every
    // platform. The top 53 bits divided by 2^53, less 0.5, give values in [-0.5, 0.5).
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(seed >> 11) / 9007199254740992.0 - 0.5;
  };
  for (auto& table : store)
    for (double& v : table) v = next();
  const double* tables[4] = {store[0], store[1], store[2], store[3]};
  // An odd row length leaves a remainder for any even number of lanes.
  const int64_t row_length = 37;
  // Shell groups 0..1, 0..3, none, 0..2: 4 + 16 + 9 rows.
  const int32_t L[4] = {1, 3, -1, 2}, rows = 29;
  std::vector<double> in(rows * row_length), start(rows * row_length);
  for (double& v : in) v = next();
  for (double& v : start) v = next();
  struct Case {
    int32_t component;
    double alpha, beta;
  } cases[] = {{0, 1.0, 0.0}, {1, 1.0, 1.0}, {3, -0.5, 1.0}, {2, 2.0, 0.75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // Both results start from the same contents, because a nonzero beta scales what is already
    // there and adds it to the product.
    std::vector<double> got = start, want = start;
    nddo_rotate_leading_index(got.data(), in.data(), tables, row_length, L[0], L[1], L[2], L[3], c.component,
                              c.alpha, c.beta);
    int64_t row = 0;
    for (int32_t g = 0; g < 4; ++g)
      for (int32_t l = 0; l <= L[g]; ++l) {
        const int32_t m = 2 * l + 1;
        // Each shell is a separate m x m product on its own m rows, so row must advance by 2l + 1
        // even across groups; the empty third group adds none.
        la_multiply_blocked_reference(tables[l] + c.component * m * m, in.data() + row * row_length,
                                      want.data() + row * row_length, m, m, row_length, -1, -1, -1, c.alpha, c.beta);
        row += m;
      }
    ASSERT_EQ(row, rows);
    // The comparison is exact: a different order of summation would already fail here, although it
    // is equal within rounding.
    for (int64_t e = 0; e < rows * row_length; ++e) ASSERT_EQ(got[e], want[e]) << e;
  }
}

// Products of shell-sized matrices through the lane sums round every
// element as the reference blocked multiply does, for inner lengths across the lanes.
TEST(NddoPairRotation, ShellProductsAreTheBlockedProductBitForBit) {
  uint64_t seed = 777;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(seed >> 11) / 9007199254740992.0 - 0.5;
  };
  for (int32_t k : {1, 2, 3, 4, 5, 7, 9}) {
    SCOPED_TRACE(k);
    const int32_t m = 5, n = 6;
    std::vector<double> A(m * k), B(k * n), want(m * n);
    for (double& v : A) v = next();
    for (double& v : B) v = next();
    la_multiply_blocked_reference(A.data(), B.data(), want.data(), m, k, n, -1, -1, -1, 1.0, 0.0);
    for (int32_t i = 0; i < m; ++i)
      for (int32_t j = 0; j < n; ++j) {
        // Row i of A and column j of B are read through callbacks, so neither operand has to be
        // copied into contiguous storage first.
        const double got =
            nddo_blocked_dot(k, [&](int32_t l) { return A[i * k + l]; }, [&](int32_t l) { return B[l * n + j]; }) +
            0.0;
        ASSERT_EQ(got, want[i * n + j]) << i << " " << j;
      }
  }
}

TEST(NddoPairRotation, PositionDerivativesMatchCentralDifferences) {
  PairModel pm;
  make_distance_dependent(pm.pair.get());
  const int64_t m = nddo_supermatrix_size(pm.n);
  const double xj[3] = {0.3, 0.1, -0.2};
  // The separation (0.8, -1.1, 1.4) lies along no axis, so a displacement of one coordinate
  // changes both the distance and the rotation.
  double xi[3] = {1.1, -1.0, 1.2};
  std::vector<double> D(3 * m), P(m), M(m);
  nddo_param_pair_block(D.data(), xi, xj, &pm.one_i, &pm.one_j, pm.pair.get(), pm.Lo_i, pm.Lo_j, pm.Lv_i, pm.Lv_j,
                        1);
  double worst = 0.0, big = 0.0;
  for (int32_t k = 0; k < 3; ++k) {
    const double keep = xi[k];
    xi[k] = keep + 1e-4;
    nddo_param_pair_block(P.data(), xi, xj, &pm.one_i, &pm.one_j, pm.pair.get(), pm.Lo_i, pm.Lo_j, pm.Lv_i,
                          pm.Lv_j, 0);
    xi[k] = keep - 1e-4;
    nddo_param_pair_block(M.data(), xi, xj, &pm.one_i, &pm.one_j, pm.pair.get(), pm.Lo_i, pm.Lo_j, pm.Lv_i,
                          pm.Lv_j, 0);
    // Restoring the saved value, not adding the step back, keeps rounding from leaking into the
    // next coordinate.
    xi[k] = keep;
    for (int64_t e = 0; e < m; ++e) {
      // The factor 5000 is 1 / (2 x 1e-4), and D holds the three derivative blocks one after
      // another, each m long.
      worst = std::max(worst, std::fabs((P[e] - M[e]) * 5000.0 - D[k * m + e]));
      big = std::max(big, std::fabs(D[k * m + e]));
    }
  }
  EXPECT_LT(worst, 1e-7);
  EXPECT_GT(big, 1e-3);
}

// The printing self-checks: the gradient check agrees with its central
// differences and leaves the position as it was; the rotation check prints
// the reference pair increment and the deviation it returns.
TEST(NddoPairRotation, SelfChecksPrintTheirComparisons) {
  PairModel pm;
  make_distance_dependent(pm.pair.get());
  const double xj[3] = {0.3, 0.1, -0.2};
  double xi[3] = {1.1, -1.0, 1.2};
  testing::internal::CaptureStdout();
  const double worst = nddo_check_pair_block_gradient(xi, xj, &pm.one_i, &pm.one_j, pm.pair.get(), pm.Lo_i,
                                                      pm.Lo_j, pm.Lv_i, pm.Lv_j);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_LT(worst, 1e-6);
  // The check displaces the caller's coordinates for its differences, so they must come back bit
  // for bit.
  EXPECT_EQ(xi[0], 1.1);
  EXPECT_EQ(xi[2], 1.2);
  for (const char* item : {"Vx:\n", "Vy:\n", "Vz:\n", "max="}) EXPECT_NE(out.find(item), std::string::npos) << item;
  testing::internal::CaptureStdout();
  const double deviation =
      nddo_check_pair_block_rotation(xi, xj, pm.I, pm.J, &pm.one_i, &pm.one_j, pm.pair.get());
  out = testing::internal::GetCapturedStdout();
  // Searching backwards from position 0 can match only at the very start, so the output has to
  // begin with this heading.
  EXPECT_EQ(out.rfind("r:\n", 0), 0u);
  EXPECT_NE(out.find("\nV:\n"), std::string::npos);
  char line[64];
  std::snprintf(line, sizeof line, "max=%12.10lf:\n", deviation);
  EXPECT_NE(out.find(line), std::string::npos) << out.substr(0, 400);
  // The records were changed by make_distance_dependent and the distance is not the fitted one, so
  // the deviation from the Gaussian reference need not be small.
  EXPECT_TRUE(std::isfinite(deviation));
}

}  // namespace
}  // namespace kelvane
