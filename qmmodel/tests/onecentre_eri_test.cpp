// Packed tensor layouts and the one-centre two-electron tensors: parameter
// counts, closed forms of small blocks, and agreement of every layout on
// one tensor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "nddo/four_l_tensors.h"
#include "qmmodel/onecentre_eri.h"
#include "qmmodel/packed_tensor.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Stores values through the packed-tensor copy routines and reads them back, compares the
// contraction kernels with plain loops, and builds one-centre tensors from parameter lists. Where
// the copy routines move data, a last argument of 0 stores into the packed tensor and 1 reads from
// it. The tensor tests set up the memory pool first, and one of them requires the figure from
// mem_hook to be the same before and after its builds. The final test expands four storage layouts
// to dense form and compares them with one reference.
int64_t pool_free() {
  int64_t bytes = 0;
  mem_hook(&bytes, 0, 'm');
  return bytes;
}

// The static initialiser runs once per process, so both tensor tests can call this and either can
// run alone. The size passed is 2^26 = 67108864 bytes.
void ensure_pool_onecentre_eri() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)pool;
}

TEST(QmPackedTensor, ZeroCountsMoveNothingAndPairTriplesShareSlots) {
  double t[4] = {1, 2, 3, 4}, d[4] = {5, 6, 7, 8};
  // One zero among the four counts is enough to make the whole copy empty; neither the tensor nor
  // the dense side may change.
  qm_copy_packed_pairpair_sym(t, d, 0, 0, 0, 0, 0, 1, 1, 1, 0);
  qm_copy_block4(t, d, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 1, 1);
  EXPECT_EQ(t[0], 1.0);
  EXPECT_EQ(d[0], 5.0);
  // Six indices: every permutation of the pairs and swap inside a pair hits
  // one slot.
  const int n = 4, P = n * (n + 1) / 2;
  // With n = 4 there are P = 10 index pairs, and unordered triples of pairs with repetition number
  // 10 * 11 * 12 / 6 = 220.
  std::vector<double> T(P * (P + 1) * (P + 2) / 6, 0.0);
  const int idx[6] = {3, 1, 0, 2, 2, 3};
  double v = 7.5;
  qm_copy_packed_pair_triple(T.data(), &v, idx[0], idx[1], idx[2], idx[3], idx[4], idx[5], 1, 1, 1, 1, 1, 1, 0);
  int pairs[3][2] = {{idx[0], idx[1]}, {idx[2], idx[3]}, {idx[4], idx[5]}};
  int perm[3] = {0, 1, 2};
  // next_permutation visits all six orders only because perm starts sorted. Together with the
  // eight swap patterns that makes 48 reads of the one stored value.
  do {
    // Bit k of swaps reverses the pair in position k. For the first order, swaps = 5 reverses the
    // first and third pairs and reads (1,3), (0,2), (3,2).
    for (int swaps = 0; swaps < 8; ++swaps) {
      int x[6];
      for (int k = 0; k < 3; ++k) {
        const int* p = pairs[perm[k]];
        x[2 * k] = (swaps >> k) & 1 ? p[1] : p[0];
        x[2 * k + 1] = (swaps >> k) & 1 ? p[0] : p[1];
      }
      // Reset before each read, so a copy that moved nothing cannot pass on the previous value.
      double out = 0;
      qm_copy_packed_pair_triple(T.data(), &out, x[0], x[1], x[2], x[3], x[4], x[5], 1, 1, 1, 1, 1, 1, 1);
      EXPECT_EQ(out, 7.5);
    }
  } while (std::next_permutation(perm, perm + 3));
  v = 2.0;
  qm_copy_packed_pair_triple(T.data(), &v, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0);
  EXPECT_EQ(T[0], 2.0);
  // pairpair with orientation +1 (n of the first pair) and -1 (n of the
  // second) store transposes of one pair-by-pair matrix.
  const int n1 = 2, n2 = 3, P1 = 3, P2 = 6;
  std::vector<double> dense(n1 * n1 * n2 * n2), A(P1 * P2), B(P1 * P2);
  // The values are symmetric in a, b and in c, d, as packed pairs need, since both orders of a
  // pair share a slot. The 18 packed entries are all different, from 11 to 39, so a misplaced one
  // is noticed.
  for (int d4 = 0; d4 < n2; ++d4)
    for (int c = 0; c < n2; ++c)
      for (int b = 0; b < n1; ++b)
        for (int a = 0; a < n1; ++a)
          dense[((d4 * n2 + c) * n1 + b) * n1 + a] = (a + b + 1) * 10 + (c + 1) * (d4 + 1);
  qm_copy_packed_pairpair(A.data(), dense.data(), n1, 1, 0, 0, 0, 0, n1, n1, n2, n2, 0);
  qm_copy_packed_pairpair(B.data(), dense.data(), n2, -1, 0, 0, 0, 0, n1, n1, n2, n2, 0);
  for (int p = 0; p < P1; ++p)
    for (int q = 0; q < P2; ++q) EXPECT_EQ(A[p + P1 * q], B[p * P2 + q]);
}

TEST(QmPackedTensor, KernelsMatchDirectSums) {
  const int ni = 2, nj = 3, nk = 2, nl = 3;
  std::vector<double> A(ni * nj * nk * nl);
  for (size_t i = 0; i < A.size(); ++i) A[i] = std::sin(1.0 + i);
  // Index l runs fastest and i slowest; the kernels take their dimensions in the same order,
  // fastest first.
  auto at = [&](int i, int j, int k, int l) { return A[((i * nj + j) * nk + k) * nl + l]; };
  std::vector<double> Bik(ni * nk), Bil(ni * nl), Bjl(nj * nl), Bjk(nj * nk);
  for (size_t i = 0; i < 6; ++i) {
    // Bik has four entries while this loop runs to six, so the write needs the bound.
    if (i < Bik.size()) Bik[i] = std::cos(0.3 * i);
    Bil[i] = std::cos(0.7 * i);
    Bjl[i] = 0.1 * i - 0.2;
    if (i < Bjk.size()) Bjk[i] = 1.0 / (1 + i);
  }
  Bjl.resize(nj * nl, 0.4);
  // The results start at 1.0, as do the reference sums below, so a kernel that overwrote its
  // output instead of adding to it would be off by one.
  std::vector<double> C1(nj * nl, 1.0), C2(nj * nk, 1.0), C3(ni * nk, 1.0), C4(ni * nl, 1.0);
  qm_t4_contract_ik_jl(A.data(), Bik.data(), C1.data(), nl, nk, nj, ni);
  qm_t4_contract_il_jk(A.data(), Bil.data(), C2.data(), nl, nk, nj, ni);
  qm_t4_contract_jl_ik(A.data(), Bjl.data(), C3.data(), nl, nk, nj, ni);
  qm_t4_contract_jk_il(A.data(), Bjk.data(), C4.data(), nl, nk, nj, ni);
  for (int j = 0; j < nj; ++j)
    for (int l = 0; l < nl; ++l) {
      double s = 1.0;
      for (int i = 0; i < ni; ++i)
        for (int k = 0; k < nk; ++k) s += at(i, j, k, l) * Bik[i * nk + k];
      EXPECT_NEAR(C1[j * nl + l], s, 1e-14);
    }
  for (int j = 0; j < nj; ++j)
    for (int k = 0; k < nk; ++k) {
      double s = 1.0;
      for (int i = 0; i < ni; ++i)
        for (int l = 0; l < nl; ++l) s += at(i, j, k, l) * Bil[i * nl + l];
      EXPECT_NEAR(C2[j * nk + k], s, 1e-14);
    }
  for (int i = 0; i < ni; ++i)
    for (int k = 0; k < nk; ++k) {
      double s = 1.0;
      for (int j = 0; j < nj; ++j)
        for (int l = 0; l < nl; ++l) s += at(i, j, k, l) * Bjl[j * nl + l];
      EXPECT_NEAR(C3[i * nk + k], s, 1e-14);
    }
  for (int i = 0; i < ni; ++i)
    for (int l = 0; l < nl; ++l) {
      double s = 1.0;
      for (int j = 0; j < nj; ++j)
        for (int k = 0; k < nk; ++k) s += at(i, j, k, l) * Bjk[j * nk + k];
      EXPECT_NEAR(C4[i * nl + l], s, 1e-14);
    }
  // Outer products: the paired forms agree with their operands swapped.
  std::vector<double> O1(A.size(), 0.0), O2(A.size(), 0.0), O3(A.size(), 0.0), O4(A.size(), 0.0);
  qm_t4_add_outer_ik_jl(O1.data(), Bik.data(), Bjl.data(), nl, nk, nj, ni, 0.5);
  qm_t4_add_outer_jl_ik(O2.data(), Bjl.data(), Bik.data(), nl, nk, nj, ni, 0.5);
  qm_t4_add_outer_il_jk(O3.data(), Bil.data(), Bjk.data(), nl, nk, nj, ni, 2.0);
  qm_t4_add_outer_jk_il(O4.data(), Bjk.data(), Bil.data(), nl, nk, nj, ni, 2.0);
  for (int i = 0; i < ni; ++i)
    for (int j = 0; j < nj; ++j)
      for (int k = 0; k < nk; ++k)
        for (int l = 0; l < nl; ++l) {
          const int x = ((i * nj + j) * nk + k) * nl + l;
          EXPECT_NEAR(O1[x], 0.5 * Bik[i * nk + k] * Bjl[j * nl + l], 1e-15);
          // The swapped form must match bit for bit, while the direct product is compared within
          // rounding.
          EXPECT_EQ(O1[x], O2[x]);
          EXPECT_NEAR(O3[x], 2.0 * Bil[i * nl + l] * Bjk[j * nk + k], 1e-15);
          EXPECT_EQ(O3[x], O4[x]);
        }
}

TEST(QmOneCentreEri, CountsAndSmallBlocks) {
  ensure_pool_onecentre_eri();
  const int64_t free_before = pool_free();
  // Seventeen values cover the largest count asked for below, the one with all four limits at 2.
  const double p[17] = {0.9, 0.3, 0.6, 0.25, -0.1, 0.11, 0.12, 0.13, 0.14, 0.15, 0.16, 0.17, 0.18, 0.19, 0.2, 0.21, 0.22};
  double t0 = 0;
  EXPECT_EQ(qm_build_onecentre_eri_tensor(&t0, p, 0, 0, 0, 0, 0, 0, 0), 1);
  EXPECT_NEAR(t0, 0.9, 1e-15);
  // (1,1,1,1): (00|00) 1, (00|01) 0, (01|01) 1, (00|11) 1, (01|11) 0, (11|11) 2.
  const int n = 4, P = n * (n + 1) / 2;
  // The -1.0 fill shows that the build also writes the blocks without parameters: the odd elements
  // read back below must be exactly 0.
  std::vector<double> T(P * (P + 1) / 2, -1.0);
  EXPECT_EQ(qm_build_onecentre_eri_tensor(T.data(), p, 1, 1, 1, 1, 0, 0, 0), 5);
  // Reads one element by using counts of 1, with the four function indices as offsets.
  auto el = [&](int a, int b, int c, int d) {
    double v;
    qm_copy_packed_pairpair_sym(T.data(), &v, a, b, c, d, 1, 1, 1, 1, 1);
    return v;
  };
  EXPECT_NEAR(el(0, 0, 0, 0), 0.9, 1e-15);
  EXPECT_EQ(el(0, 0, 0, 1), 0.0);  // odd blocks are zero
  EXPECT_EQ(el(0, 1, 2, 3), 0.0);
  // Parameters are used up block by block: (00|00) takes p[0] = 0.9, (01|01) takes p[1] = 0.3 and
  // (00|11) takes p[2] = 0.6. The next check reads the (01|01) block for two different components,
  // which gives zero.
  EXPECT_NEAR(el(0, 1, 0, 1), 0.3, 1e-15);
  EXPECT_NEAR(el(0, 2, 0, 1), 0.0, 1e-15);
  EXPECT_NEAR(el(0, 0, 3, 3), 0.6, 1e-15);
  std::vector<double> T2(45 * 46 / 2);
  EXPECT_EQ(qm_build_onecentre_eri_tensor(T2.data(), p, 2, 2, 2, 2, 0, 0, 0), 17);
  // Three-pair tensor of limit 0: one parameter.
  double t6 = 0;
  EXPECT_EQ(qm_build_onecentre_three_pair_tensor(&t6, p, 0), 1);
  EXPECT_NEAR(t6, 0.9, 1e-15);
  // A negative limit writes nothing.
  t0 = 3.0;
  EXPECT_EQ(qm_build_onecentre_eri_tensor(&t0, p, -1, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(t0, 3.0);
  EXPECT_EQ(pool_free(), free_before);
}

// Parameters of a flag combination from one rule symmetric in both pairs and
// their exchange: every layout then stores the same tensor.
std::vector<double> symmetric_params(int L, int fp, int sp, int nx) {
  // The loops must run in the order in which the builder consumes parameters. fp and sp lift the
  // bound l1 <= l2 or l3 <= l4, and nx lifts the bound l2 <= l4 between the pairs. With L = 1 and
  // no flags, six blocks remain, from (00|00) to (11|11).
  std::vector<double> out;
  for (int l4 = 0; l4 <= L; ++l4)
    for (int l3 = 0; l3 <= (sp ? L : l4); ++l3)
      for (int l2 = 0; l2 <= (nx ? L : l4); ++l2)
        for (int l1 = 0; l1 <= (fp ? L : l2); ++l1) {
          // Without nx, a block with l2 equal to l4 and l1 above l3 is the pair exchange of one
          // already listed. Since l1 only grows, the rest of the loop can be left.
          if (!nx && l2 == l4 && l1 > l3) break;
          const int count = nddo_four_l_block_count(l1, l2, l3, l4);
          // Each pair gets a code that ignores its order; the factor 4 keeps codes apart for l up
          // to 3. The block (01|01) has a = b = 4, so its first value is 0.1 + 0.04 + 0.012 =
          // 0.152.
          const int a = std::min(l1, l2) + 4 * std::max(l1, l2), b = std::min(l3, l4) + 4 * std::max(l3, l4);
          for (int k = 0; k < count; ++k)
            out.push_back(0.1 + 0.01 * std::min(a, b) + 0.003 * std::max(a, b) + 0.05 * k);
        }
  return out;
}

TEST(QmOneCentreEri, EveryLayoutStoresTheSameSymmetricTensor) {
  ensure_pool_onecentre_eri();
  // With L = 2 there are n = 9 functions, P = 45 pairs and N4 = 6561 dense elements.
  const int L = 2, n = (L + 1) * (L + 1), P = n * (n + 1) / 2, N4 = n * n * n * n;
  std::vector<double> ref(N4), got(N4);
  {
    auto p = symmetric_params(L, 0, 0, 0);
    std::vector<double> T(P * (P + 1) / 2);
    EXPECT_EQ(qm_build_onecentre_eri_tensor(T.data(), p.data(), L, L, L, L, 0, 0, 0), (int)p.size());
    // The most compact layout, 45 * 46 / 2 = 1035 values, is expanded in full and serves as the
    // reference for the other three.
    qm_copy_packed_pairpair_sym(T.data(), ref.data(), 0, 0, 0, 0, n, n, n, n, 1);
  }
  {
    auto p = symmetric_params(L, 0, 0, 1);
    // Without exchange symmetry between the pairs the full 45 * 45 matrix is stored.
    std::vector<double> T(P * P);
    EXPECT_EQ(qm_build_onecentre_eri_tensor(T.data(), p.data(), L, L, L, L, 0, 0, 1), (int)p.size());
    qm_copy_packed_pairpair(T.data(), got.data(), n, 1, 0, 0, 0, 0, n, n, n, n, 1);
    for (int i = 0; i < N4; ++i) ASSERT_NEAR(got[i], ref[i], 1e-14) << "pairpair " << i;
  }
  {
    auto p = symmetric_params(L, 1, 0, 1);
    // One pair is kept in full and the other packed, 81 * 45 = 3645 values.
    std::vector<double> T(n * n * P);
    EXPECT_EQ(qm_build_onecentre_eri_tensor(T.data(), p.data(), L, L, L, L, 1, 0, 1), (int)p.size());
    qm_copy_packed_pair_general(T.data(), got.data(), n, n, 1, 0, 0, 0, 0, n, n, n, n, 1);
    for (int i = 0; i < N4; ++i) ASSERT_NEAR(got[i], ref[i], 1e-14) << "general " << i;
  }
  {
    auto p = symmetric_params(L, 1, 1, 0);
    const int S = n * n;
    // Both pairs are kept in full, S = 81, and only their exchange is packed: 81 * 82 / 2 = 3321
    // values.
    std::vector<double> T(S * (S + 1) / 2);
    EXPECT_EQ(qm_build_onecentre_eri_tensor(T.data(), p.data(), L, L, L, L, 1, 1, 0), (int)p.size());
    qm_copy_packed_pair_interleaved(T.data(), got.data(), n, 1, 0, 0, 0, 0, n, n, n, n, 1);
    for (int i = 0; i < N4; ++i) ASSERT_NEAR(got[i], ref[i], 1e-14) << "interleaved " << i;
  }
  // The symmetric tensor is not trivially diagonal: some (ab|cd) with four
  // different functions are non-zero.
  double big = 0;
  for (int i = 0; i < N4; ++i) big = std::max(big, std::fabs(ref[i]));
  EXPECT_GT(big, 0.1);
}

}  // namespace
}  // namespace kelvane
