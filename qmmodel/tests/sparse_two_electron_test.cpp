// The sparse R^-6 blocks against the dense coupling matrix (every pair in
// the pattern) and their gradient against the dense gradient and central
// differences.
#include "qmmodel/sparse_two_electron.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "qmmodel/basis_layout.h"
#include "qmmodel/eri_builds.h"
#include "qmmodel/eri_classes.h"
#include "qmmodel/eri_lists.h"
#include "qmmodel/onecentre_eri.h"
#include "qmmodel/g6_coupling.h"
#include "qmmodel/qm_movmm1/block_sparse.h"
#include "qmmodel/tests/qm_test_data.h"

namespace kelvane {
namespace {

// Checks three sparse block builders and their gradients on one four-atom system. Each test lays
// out the basis offsets, writes the lower pair pattern, sizes the storage with one layout call and
// sets the block pointers with a second, then builds the blocks over storage prefilled with a
// nonzero value. The blocks are compared with a dense build, and the analytic gradient with
// central differences of a contraction with fixed weights. The contraction rebuilds the same
// blocks at a displaced geometry, so comparisons that read blocks at the reference geometry must
// run before the difference loops.
const int32_t kZSparseTwoElectron[4] = {1, 6, 8, 1};
const double kXyzSparseTwoElectron[12] = {0.1, 0.2, -1.9, 0.0, 0.0, 0.0, 2.3, 0.1, 0.3, -0.4, 1.8, 0.7};
constexpr int32_t kNSparseTwoElectron = 4;

// Not symmetric in r and c, so a transposed block would change the contraction: weight(1, 0) is
// sin(0.5) while weight(0, 1) is sin(0.03).
double weight(int32_t r, int32_t c) { return std::sin(0.2 + 0.3 * r - 0.17 * c); }

TEST(QmSparseTwoElectron, G6BlocksAndGradientEqualTheDenseCoupling) {
  QmData* d = qm_test_load("third_set.qmdata");
  ASSERT_NE(d, nullptr);
  // Two sets of four atoms plus the end give 9 entries. Entry 4 ends set 1 and starts set 2, and
  // entry 8 is the total over both sets.
  std::vector<int32_t> o1(2 * kNSparseTwoElectron + 1);  // the set-2 offsets follow
  int32_t n1 = 0;
  qm_lay_out_basis(o1.data(), nullptr, nullptr, nullptr, &n1, nullptr, nullptr, nullptr, kZSparseTwoElectron, d, kNSparseTwoElectron);
  // The lower triangle, each pair once, with the self entries.
  std::vector<int32_t> cols, starts{0};
  // Gives cols = 0, 0,1, 0,1,2, 0,1,2,3 and starts = 0, 1, 3, 6, 10. Columns ascend, so the self
  // entry closes its row.
  for (int32_t i = 0; i < kNSparseTwoElectron; ++i) {
    for (int32_t j = 0; j <= i; ++j) cols.push_back(j);
    starts.push_back(static_cast<int32_t>(cols.size()));
  }
  // With null block pointers the call serves only to return the number of doubles. The later calls
  // take the storage start from entry 0 and fill in the other pointers, so entry 0 must be set
  // first.
  const int64_t size = qm_bsm_set_layout(nullptr, o1.data(), o1.data(), cols.data(), starts.data(), kNSparseTwoElectron, 0);
  // The 9.0 shows whether the builder writes every element: the self blocks must read exactly zero
  // below, which a value left in place would fail.
  std::vector<double> storage(size, 9.0), wstorage(size);
  std::vector<double*> blocks(cols.size()), wblocks(cols.size());
  blocks[0] = storage.data();
  wblocks[0] = wstorage.data();
  qm_bsm_set_layout(blocks.data(), o1.data(), o1.data(), cols.data(), starts.data(), kNSparseTwoElectron, 0);
  qm_bsm_set_layout(wblocks.data(), o1.data(), o1.data(), cols.data(), starts.data(), kNSparseTwoElectron, 0);
  auto build = [&](const double* xyz) {
    qm_sparse_build_g6_blocks(blocks.data(), xyz, kZSparseTwoElectron, d, cols.data(), starts.data(), kNSparseTwoElectron);
  };
  build(kXyzSparseTwoElectron);
  // Packed lower triangle over the set-1 functions. The product is formed in 64 bits.
  std::vector<double> R(int64_t{n1} * (n1 + 1) / 2, 0.0), W(R.size());
  qm_build_g6_matrix(R.data(), kXyzSparseTwoElectron, kZSparseTwoElectron, d, kNSparseTwoElectron);
  double largest = 0;
  // Visits every stored element once. Blocks are row-major with the width w of the column atom, so
  // local row 2, column 1 at w = 4 is element 9. The integral goes to the callback as a value and
  // the weight by reference, which lets the first pass fill the weights.
  auto each = [&](auto&& f) {
    for (int32_t i = 0; i < kNSparseTwoElectron; ++i)
      for (int32_t k = starts[i]; k < starts[i + 1]; ++k) {
        const int32_t j = cols[k], w = o1[j + 1] - o1[j];
        for (int32_t r = o1[i]; r < o1[i + 1]; ++r)
          for (int32_t c = o1[j]; c < o1[j + 1]; ++c)
            f(i, j, r, c, blocks[k][(r - o1[i]) * w + c - o1[j]], wblocks[k][(r - o1[i]) * w + c - o1[j]]);
      }
  };
  each([&](int32_t i, int32_t j, int32_t r, int32_t c, double v, double& wv) {
    // For j < i every r exceeds every c, so p is a valid packed index. Inside a self block c may
    // exceed r, where p would hit a foreign element: (1, 2) gives 3, which belongs to (2, 0).
    // Hence the guard on the write to W.
    const int64_t p = int64_t{r} * (r + 1) / 2 + c;
    if (i == j) {
      EXPECT_EQ(v, 0.0);
    } else {
      EXPECT_NEAR(v, R[p], 1e-14) << r << "," << c;
      largest = std::max(largest, std::fabs(v));
    }
    // Self blocks get weights too. Their integrals are zero, so these weights must leave the
    // gradient unchanged.
    wv = weight(r, c);
    if (c <= r) W[p] = weight(r, c);
  });
  // Two matrices of zeros would also agree, so at least one coupling has to be clearly nonzero.
  EXPECT_GT(largest, 1e-10);
  std::vector<double> g(3 * kNSparseTwoElectron, 0.0), gd(3 * kNSparseTwoElectron, 0.0);
  qm_sparse_add_g6_gradient(g.data(), wblocks.data(), kXyzSparseTwoElectron, kZSparseTwoElectron, d, cols.data(), starts.data(), kNSparseTwoElectron);
  qm_add_g6_gradient(gd.data(), W.data(), kXyzSparseTwoElectron, kZSparseTwoElectron, d, kNSparseTwoElectron);
  // Each stored element counts once, without a factor of two for the absent upper triangle, and
  // the gradient must follow that convention. The weights stay fixed, so only the integrals vary
  // with the geometry.
  auto energy = [&](const double* xyz) {
    build(xyz);
    double e = 0;
    each([&](int32_t, int32_t, int32_t, int32_t, double v, double& wv) { e += v * wv; });
    return e;
  };
  double scale = 0;
  // The couplings are tiny, so the tolerances below are relative to the largest gradient
  // component.
  for (double v : g) scale = std::max(scale, std::fabs(v));
  EXPECT_GT(scale, 1e-12);
  const double h = 1e-4;
  for (int32_t c = 0; c < 3 * kNSparseTwoElectron; ++c) {
    EXPECT_NEAR(g[c], gd[c], 1e-12 * scale) << c;
    std::vector<double> x(kXyzSparseTwoElectron, kXyzSparseTwoElectron + 3 * kNSparseTwoElectron);
    x[c] += h;
    const double ep = energy(x.data());
    // Moves the coordinate from +h to -h, which is why ep is evaluated before this step.
    x[c] -= 2 * h;
    EXPECT_NEAR(g[c], (ep - energy(x.data())) / (2 * h), 1e-6 * scale) << c;
  }
}

// Packed index of an unordered pair: (2, 1) and (1, 2) both give 4. It serves for functions and,
// one level up, for pairs of functions.
int64_t tri_sparse_two_electron(int64_t r, int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

TEST(QmSparseTwoElectron, Set1PairBlocksEqualTheDenseTwoElectronList) {
  QmData* d = qm_test_load("third_set.qmdata");
  ASSERT_NE(d, nullptr);
  std::vector<int32_t> offsets(2 * kNSparseTwoElectron + 1);
  qm_lay_out_basis(offsets.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kZSparseTwoElectron, d, kNSparseTwoElectron);
  const int32_t n1 = offsets[kNSparseTwoElectron];
  int32_t s1 = 0, s2 = 0;
  qm_size_eri_tensors(&s1, &s2, offsets.data(), kNSparseTwoElectron, 4);
  std::vector<double> list(s1 + s2 + 1, 0.0);
  qm_build_set1_eri_tensors(list.data(), kXyzSparseTwoElectron, kZSparseTwoElectron, d, kNSparseTwoElectron, 0);
  const int64_t pairs = int64_t{n1} * (n1 + 1) / 2;
  // A packed triangle of packed pairs: 10 functions would make 55 pairs and 1540 elements, each
  // symmetry-equivalent integral held once.
  std::vector<double> full(pairs * (pairs + 1) / 2, 0.0);
  qm_expand_pairpair_list(full.data(), list.data(), offsets.data(), kNSparseTwoElectron, 4, 0);
  // Pair offsets of the atoms and the lower pattern with self entries.
  std::vector<int32_t> p1{0}, cols, starts{0}, env, env_starts{0};
  for (int32_t i = 0; i < kNSparseTwoElectron; ++i) {
    const int32_t f = offsets[i + 1] - offsets[i];
    p1.push_back(p1.back() + f * (f + 1) / 2);
    for (int32_t j = 0; j <= i; ++j) cols.push_back(j);
    starts.push_back(static_cast<int32_t>(cols.size()));
    // Every atom, itself included, is in the environment of every atom, so nothing is left out
    // that the dense list contains.
    for (int32_t j = 0; j < kNSparseTwoElectron; ++j) env.push_back(j);
    env_starts.push_back(static_cast<int32_t>(env.size()));
  }
  const int64_t size = qm_set_pair_blocks_layout(nullptr, offsets.data(), nullptr, cols.data(), starts.data(), kNSparseTwoElectron);
  std::vector<double> storage(size, 5.0);
  std::vector<double*> blocks(cols.size());
  blocks[0] = storage.data();
  qm_set_pair_blocks_layout(blocks.data(), offsets.data(), nullptr, cols.data(), starts.data(), kNSparseTwoElectron);
  qm_sparse_build_set1_eri_blocks(blocks.data(), kXyzSparseTwoElectron, kZSparseTwoElectron, d, cols.data(), starts.data(), env.data(),
                                  env_starts.data(), kNSparseTwoElectron);
  double largest = 0;
  for (int32_t i = 0; i < kNSparseTwoElectron; ++i)
    for (int32_t k = starts[i]; k < starts[i + 1]; ++k) {
      const int32_t j = cols[k], fi = offsets[i + 1] - offsets[i], fj = offsets[j + 1] - offsets[j];
      const int64_t pj = int64_t{fj} * (fj + 1) / 2;
      for (int32_t a = 0; a < fi; ++a)
        for (int32_t b = 0; b <= a; ++b)
          for (int32_t c = 0; c < fj; ++c)
            for (int32_t e = 0; e <= c; ++e) {
              const int64_t pab = tri_sparse_two_electron(a, b), pce = tri_sparse_two_electron(c, e);
              // A self block is itself a packed triangle over pairs, so the mirrored element is
              // the same stored double and need not be read twice.
              if (j == i && pce > pab) continue;
              // With 4 functions an atom has 10 pairs: its self block holds 55 doubles, and its
              // block with a one-function atom 10 by 1, the pair of atom i running slowest.
              const double v = j == i ? blocks[k][tri_sparse_two_electron(pab, pce)] : blocks[k][pab * pj + pce];
              const int64_t g1 = tri_sparse_two_electron(offsets[i] + a, offsets[i] + b), g2 = tri_sparse_two_electron(offsets[j] + c, offsets[j] + e);
              EXPECT_NEAR(v, full[tri_sparse_two_electron(g1, g2)], 1e-12) << i << "," << j << " " << a << b << c << e;
              largest = std::max(largest, std::fabs(v));
            }
    }
  EXPECT_GT(largest, 0.1);

  // The gradient of the contraction with a pair density of the same layout
  // against central differences.
  std::vector<double> dstorage(size);
  for (int64_t e = 0; e < size; ++e) dstorage[e] = std::cos(0.3 + 0.071 * e);
  std::vector<double*> density(cols.size());
  density[0] = dstorage.data();
  qm_set_pair_blocks_layout(density.data(), offsets.data(), nullptr, cols.data(), starts.data(), kNSparseTwoElectron);
  // The sum runs over the unpacked form of both blocks, not over the stored doubles, and the
  // gradient is held to that convention. The buffers must hold the largest unpacked block, 4096
  // doubles at most.
  auto energy = [&](const double* xyz) {
    qm_sparse_build_set1_eri_blocks(blocks.data(), xyz, kZSparseTwoElectron, d, cols.data(), starts.data(), env.data(),
                                    env_starts.data(), kNSparseTwoElectron);
    double e = 0;
    std::vector<double> u(4096), v(4096);
    for (int32_t i = 0; i < kNSparseTwoElectron; ++i)
      for (int32_t k = starts[i]; k < starts[i + 1]; ++k) {
        const int64_t count = qm_unpack_set1_pair_block(u.data(), blocks[k], kZSparseTwoElectron, d, i, cols[k]);
        qm_unpack_set1_pair_block(v.data(), density[k], kZSparseTwoElectron, d, i, cols[k]);
        for (int64_t q = 0; q < count; ++q) e += u[q] * v[q];
      }
    return e;
  };
  std::vector<double> g(3 * kNSparseTwoElectron, 0.0);
  qm_sparse_add_set1_eri_gradient(g.data(), density.data(), kXyzSparseTwoElectron, kZSparseTwoElectron, d, cols.data(), starts.data(), env.data(),
                                  env_starts.data(), kNSparseTwoElectron);
  double scale = 0;
  for (double x : g) scale = std::max(scale, std::fabs(x));
  EXPECT_GT(scale, 1e-3);
  const double h = 1e-4;
  for (int32_t c = 0; c < 3 * kNSparseTwoElectron; ++c) {
    std::vector<double> x(kXyzSparseTwoElectron, kXyzSparseTwoElectron + 3 * kNSparseTwoElectron);
    x[c] += h;
    const double ep = energy(x.data());
    x[c] -= 2 * h;
    EXPECT_NEAR(g[c], (ep - energy(x.data())) / (2 * h), 1e-7 * std::max(1.0, scale)) << c;
  }
}

TEST(QmSparseTwoElectron, MixedPairBlocksEqualTheDenseListAndTheirGradientCentralDifferences) {
  QmData* d = qm_test_load("third_set.qmdata");
  ASSERT_NE(d, nullptr);
  std::vector<int32_t> o1(kNSparseTwoElectron + 1), o2(kNSparseTwoElectron + 1), cols, starts{0};
  int32_t n1 = 0, n2 = 0;
  qm_lay_out_basis(o1.data(), o2.data(), nullptr, nullptr, &n1, &n2, nullptr, nullptr, kZSparseTwoElectron, d, kNSparseTwoElectron);
  // Rebases the set-2 offsets to start at zero. The loop must run downwards: o2[0] is subtracted
  // from all the others before it becomes zero itself, whereas an ascending loop would clear it
  // first and shift nothing.
  for (int32_t i = kNSparseTwoElectron; i >= 0; --i) o2[i] -= o2[0];
  ASSERT_GT(n2, 0);
  for (int32_t i = 0; i < kNSparseTwoElectron; ++i) {
    for (int32_t j = 0; j <= i; ++j) cols.push_back(j);
    starts.push_back(static_cast<int32_t>(cols.size()));
  }
  const int64_t size = qm_set_pair_blocks_layout(nullptr, o1.data(), o2.data(), cols.data(), starts.data(), kNSparseTwoElectron);
  std::vector<double> storage(size, 3.0), dstorage(size);
  for (int64_t e = 0; e < size; ++e) dstorage[e] = std::sin(0.1 + 0.043 * e);
  std::vector<double*> blocks(cols.size()), density(cols.size());
  blocks[0] = storage.data();
  density[0] = dstorage.data();
  qm_set_pair_blocks_layout(blocks.data(), o1.data(), o2.data(), cols.data(), starts.data(), kNSparseTwoElectron);
  qm_set_pair_blocks_layout(density.data(), o1.data(), o2.data(), cols.data(), starts.data(), kNSparseTwoElectron);
  auto f1 = [&](int32_t a) { return int64_t{o1[a + 1] - o1[a]}; };
  auto f2 = [&](int32_t a) { return int64_t{o2[a + 1] - o2[a]}; };
  auto energy = [&](const double* xyz) {
    qm_sparse_build_mixed_eri_blocks(blocks.data(), xyz, kZSparseTwoElectron, d, cols.data(), starts.data(), kNSparseTwoElectron);
    double e = 0;
    std::vector<double> u(4096), v(4096);
    for (int32_t i = 0; i < kNSparseTwoElectron; ++i)
      for (int32_t k = starts[i]; k < starts[i + 1]; ++k) {
        const int32_t m = cols[k];
        // The self block holds one-centre values that do not change with the geometry, so it would
        // cancel in the differences.
        if (m == i) continue;
        // The second sub-block starts Q(m) P1(i) doubles after the first.
        const int64_t shift = f2(m) * f1(m) * f1(i) * (f1(i) + 1) / 2;
        // Part 0 pairs the set-2 by set-1 products of m with the set-1 pairs of i, and part 1
        // swaps the atoms. With f2(m) = 2, f1(m) = 4 and f1(i) = 1 the second part starts 8
        // doubles in.
        for (int32_t part = 0; part < 2; ++part) {
          const int32_t a = part == 0 ? m : i, b = part == 0 ? i : m;
          const int64_t count = qm_unpack_mixed_pair_block(u.data(), blocks[k] + part * shift, kZSparseTwoElectron, d, a, b);
          qm_unpack_mixed_pair_block(v.data(), density[k] + part * shift, kZSparseTwoElectron, d, a, b);
          for (int64_t q = 0; q < count; ++q) e += u[q] * v[q];
        }
      }
    return e;
  };
  // This call also fills the blocks at the reference geometry, which the dense and one-centre
  // comparisons below read.
  const double e0 = energy(kXyzSparseTwoElectron);
  EXPECT_NE(e0, 0.0);
  // The off-diagonal sub-blocks against the dense list (level 1 holds the
  // (ii|jJ) classes), in the combined numbering: set-2 function c of atom a
  // at N1 + o2[a] + c.
  {
    std::vector<int32_t> offsets(2 * kNSparseTwoElectron + 1);
    qm_lay_out_basis(offsets.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kZSparseTwoElectron, d, kNSparseTwoElectron);
    int32_t s1 = 0, s2 = 0;
    qm_size_eri_tensors(&s1, &s2, offsets.data(), kNSparseTwoElectron, 1);
    std::vector<double> list(s1 + s2 + 1, 0.0);
    qm_build_eri_tensors(list.data(), kXyzSparseTwoElectron, kZSparseTwoElectron, d, kNSparseTwoElectron, 1, 0);
    const int64_t c = offsets[2 * kNSparseTwoElectron], pairs = c * (c + 1) / 2;
    std::vector<double> full(pairs * (pairs + 1) / 2, 0.0);
    qm_expand_pairpair_list(full.data(), list.data(), offsets.data(), kNSparseTwoElectron, 1, 1);
    double worst = 0, largest = 0;
    for (int32_t i = 0; i < kNSparseTwoElectron; ++i)
      for (int32_t k = starts[i]; k < starts[i + 1]; ++k) {
        const int32_t m = cols[k];
        if (m == i) continue;
        const int64_t shift = f2(m) * f1(m) * f1(i) * (f1(i) + 1) / 2;
        for (int32_t part = 0; part < 2; ++part) {
          const int32_t a = part == 0 ? m : i, b = part == 0 ? i : m;
          const double* blk = blocks[k] + part * shift;
          for (int32_t p = 0; p < f1(b); ++p)
            for (int32_t q = 0; q <= p; ++q)
              for (int32_t y = 0; y < f1(a); ++y)
                for (int32_t x = 0; x < f2(a); ++x) {
                  // The set-1 pair of b runs slowest and the set-2 function of a fastest. For pair
                  // (1, 0), y = 3 and x = 1 with f1(a) = 4 and f2(a) = 2, the index is 8 + 6 + 1 =
                  // 15.
                  const double v = blk[tri_sparse_two_electron(p, q) * f2(a) * f1(a) + y * f2(a) + x];
                  // Adding n1 is right only because o2 was rebased to zero above.
                  const int64_t g1 = tri_sparse_two_electron(o1[b] + p, o1[b] + q), g2 = tri_sparse_two_electron(n1 + o2[a] + x, o1[a] + y);
                  worst = std::max(worst, std::fabs(v - full[tri_sparse_two_electron(g1, g2)]));
                  largest = std::max(largest, std::fabs(v));
                }
        }
      }
    EXPECT_LT(worst, 1e-12);
    EXPECT_GT(largest, 1e-3);
  }
  // The diagonal blocks hold the mixed one-centre tensors, no neighbour terms.
  for (int32_t i = 0; i < kNSparseTwoElectron; ++i) {
    const int64_t n = f1(i) * (f1(i) + 1) / 2 * f1(i) * f2(i);
    // At least one element, so the vector is never empty for an atom without set-2 functions.
    // Without g10a values the expected tensor stays zero.
    std::vector<double> own(std::max<int64_t>(n, 1), 0.0);
    const double* g10a = qm_element_values(d, kQmG10a, qm_slot_of(d, kZSparseTwoElectron[i]));
    if (n > 0 && g10a != nullptr) {
      const int32_t slot = qm_slot_of(d, kZSparseTwoElectron[i]);
      qm_build_onecentre_eri_tensor(own.data(), g10a, qm_slot_l(d, 2, slot), qm_slot_l(d, 1, slot),
                                    qm_slot_l(d, 1, slot), qm_slot_l(d, 1, slot), 1, 0, 1);
    }
    const int32_t k = starts[i + 1] - 1;
    // Exact equality, so even a minute neighbour contribution or a leftover 3.0 fails.
    for (int64_t q = 0; q < n; ++q) EXPECT_EQ(blocks[k][q], own[q]) << i;
  }
  std::vector<double> g(3 * kNSparseTwoElectron, 0.0);
  // The density is nonzero on the self blocks as well, while the energy skips them, so the
  // gradient agrees only if they contribute nothing.
  qm_sparse_add_mixed_eri_gradient(g.data(), density.data(), kXyzSparseTwoElectron, kZSparseTwoElectron, d, cols.data(), starts.data(), kNSparseTwoElectron);
  double scale = 0;
  for (double x : g) scale = std::max(scale, std::fabs(x));
  EXPECT_GT(scale, 1e-4);
  const double h = 1e-4;
  for (int32_t c = 0; c < 3 * kNSparseTwoElectron; ++c) {
    std::vector<double> x(kXyzSparseTwoElectron, kXyzSparseTwoElectron + 3 * kNSparseTwoElectron);
    x[c] += h;
    const double ep = energy(x.data());
    x[c] -= 2 * h;
    EXPECT_NEAR(g[c], (ep - energy(x.data())) / (2 * h), 1e-7 * std::max(1.0, scale)) << c;
  }
}

}  // namespace
}  // namespace kelvane
