// The sparse one-electron blocks against the dense Hamiltonian (every pair
// in the pattern, every atom in every environment): the set-1 matrix and the
// set-1 x set-2 matrix, and their gradients against the dense gradients of
// sum D.H and central differences.
#include "qmmodel/sparse_one_electron.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "qmmodel/basis_layout.h"
#include "qmmodel/dipole_matrices.h"
#include "qmmodel/hamiltonian.h"
#include "qmmodel/qm_movmm1/block_sparse.h"
#include "qmmodel/tests/qm_test_data.h"

namespace kelvane {
namespace {

// Computes the one-electron matrix blocks and their gradients for one four-atom molecule by the
// sparse routines and by the dense ones, and asks for equal numbers. Model supplies the
// parameters, the basis offsets and the neighbour lists. BlocksSparseOneElectron turns two sets of
// offsets into a block pattern with storage, and its walk gives a test the matrix row and column
// of an element, so that it can be looked up in the dense array. The two-centre part comes first
// and the environment part is added to it, for matrices and gradients alike. The last test works
// on diagonal blocks alone.
const int32_t kZSparseOneElectron[4] = {1, 6, 8, 1};
const double kXyzSparseOneElectron[12] = {0.1, 0.2, -1.9, 0.0, 0.0, 0.0, 2.3, 0.1, 0.3, -0.4, 1.8, 0.7};
constexpr int32_t kNSparseOneElectron = 4;

double density_value(int32_t r, int32_t c) {
  return std::cos(0.3 + 0.17 * (r + c) + 0.05 * r * c);  // symmetric
}

// The offset arrays have one entry more than there are atoms, so the functions of atom i run from
// o1[i] up to but not including o1[i + 1]. Each atom's environment lists all four atoms, itself
// included, which makes env_starts 0, 4, 8, 12, 16. If the data cannot be loaded the constructor
// returns early with d null, so a test must check d before it touches the offsets.
struct Model {
  QmData* d = nullptr;
  std::vector<int32_t> o1, o2, env, env_starts{0};
  int32_t n1 = 0, n2 = 0;
  Model() {
    d = qm_test_load("third_set.qmdata");
    if (d == nullptr) return;
    // No three-centre modulations on the sparse path.
    qm_set_head_int(d, qm_head::kFMode, 0);
    qm_set_head_int(d, qm_head::kUMode, 0);
    o1.resize(kNSparseOneElectron + 1);
    o2.resize(kNSparseOneElectron + 1);
    qm_lay_out_basis(o1.data(), o2.data(), nullptr, nullptr, &n1, &n2, nullptr, nullptr, kZSparseOneElectron, d, kNSparseOneElectron);
    for (int32_t i = 0; i < kNSparseOneElectron; ++i) {
      for (int32_t j = 0; j < kNSparseOneElectron; ++j) env.push_back(j);
      env_starts.push_back(static_cast<int32_t>(env.size()));
    }
  }
};

// A block-sparse matrix over rows (set 1) and columns offsets.
struct BlocksSparseOneElectron {
  std::vector<int32_t> cols, starts{0};
  std::vector<double> storage;
  std::vector<double*> blocks;
  // With lower set, row i holds columns 0 to i and starts becomes 0, 1, 3, 6, 10; otherwise each
  // row holds all four columns. The block pointers refer to this object's own storage, so pass it
  // by reference: a copy would still point into the original.
  BlocksSparseOneElectron(const std::vector<int32_t>& rows, const std::vector<int32_t>& columns, bool lower) {
    for (int32_t i = 0; i < kNSparseOneElectron; ++i) {
      for (int32_t j = 0; j < (lower ? i + 1 : kNSparseOneElectron); ++j) cols.push_back(j);
      starts.push_back(static_cast<int32_t>(cols.size()));
    }
    // The layout runs twice. The first call, without a pointer array, gives the number of doubles
    // to allocate; the second fills in the other block pointers from blocks[0], which must
    // therefore be set before it.
    const int64_t size = qm_bsm_set_layout(nullptr, columns.data(), rows.data(), cols.data(), starts.data(), kNSparseOneElectron, 0);
    storage.assign(size, 0.0);
    blocks.assign(cols.size(), nullptr);
    blocks[0] = storage.data();
    qm_bsm_set_layout(blocks.data(), columns.data(), rows.data(), cols.data(), starts.data(), kNSparseOneElectron, 0);
  }
  // Blocks are stored row by row, and the pointer moves on once per element. A diagonal block is
  // visited as a full square even in a lower pattern, so a callback that wants the triangle has to
  // skip c > r itself. The element is passed by reference, which lets the same walk fill a
  // density.
  template <class F>
  void each(const std::vector<int32_t>& rows, const std::vector<int32_t>& columns, F&& f) {
    for (int32_t i = 0; i < kNSparseOneElectron; ++i)
      for (int32_t k = starts[i]; k < starts[i + 1]; ++k) {
        const int32_t j = cols[k];
        double* b = blocks[k];
        for (int32_t r = rows[i]; r < rows[i + 1]; ++r)
          for (int32_t c = columns[j]; c < columns[j + 1]; ++c) f(i, j, r, c, *b++);
      }
  }
};

TEST(QmSparseOneElectron, SetOneBlocksAndGradientEqualTheDenseHamiltonian) {
  Model s;
  ASSERT_NE(s.d, nullptr);
  auto build = [&](const double* xyz, BlocksSparseOneElectron& h) {
    qm_sparse_build_twocentre_blocks(h.blocks.data(), xyz, kZSparseOneElectron, s.d, h.cols.data(), h.starts.data(), 0, kNSparseOneElectron);
    qm_sparse_add_environment_blocks(h.blocks.data(), xyz, kZSparseOneElectron, s.d, h.cols.data(), h.starts.data(), s.env.data(),
                                     s.env_starts.data(), 0, kNSparseOneElectron);
  };
  BlocksSparseOneElectron h(s.o1, s.o1, true);
  build(kXyzSparseOneElectron, h);
  std::vector<double> dense(int64_t{s.n1} * (s.n1 + 1) / 2, 0.0);
  qm_build_h11(dense.data(), kXyzSparseOneElectron, kZSparseOneElectron, s.d, kNSparseOneElectron, 0);
  double largest = 0;
  h.each(s.o1, s.o1, [&](int32_t, int32_t, int32_t r, int32_t c, double& v) {
    if (c > r) return;
    // The dense matrix is a packed lower triangle: element (2, 1) is at 2 * 3 / 2 + 1 = 4.
    EXPECT_NEAR(v, dense[int64_t{r} * (r + 1) / 2 + c], 1e-12) << r << "," << c;
    largest = std::max(largest, std::fabs(v));
  });
  // Two matrices of zeros would also agree, so one element of real size is required.
  EXPECT_GT(largest, 0.1);
  // Gradient of sum D.H with a symmetric D.
  BlocksSparseOneElectron density(s.o1, s.o1, true);
  density.each(s.o1, s.o1, [](int32_t, int32_t, int32_t r, int32_t c, double& v) { v = density_value(r, c); });
  std::vector<double> packed(dense.size());
  for (int32_t r = 0; r < s.n1; ++r)
    for (int32_t c = 0; c <= r; ++c) packed[int64_t{r} * (r + 1) / 2 + c] = density_value(r, c);
  std::vector<double> g(3 * kNSparseOneElectron, 0.0), gd(3 * kNSparseOneElectron, 0.0);
  qm_sparse_add_twocentre_gradient(g.data(), density.blocks.data(), kXyzSparseOneElectron, kZSparseOneElectron, s.d, density.cols.data(),
                                   density.starts.data(), 0, kNSparseOneElectron);
  qm_sparse_add_environment_gradient(g.data(), density.blocks.data(), kXyzSparseOneElectron, kZSparseOneElectron, s.d, density.cols.data(),
                                     density.starts.data(), s.env.data(), s.env_starts.data(), 0, kNSparseOneElectron);
  qm_add_h11_gradient(gd.data(), packed.data(), kXyzSparseOneElectron, kZSparseOneElectron, s.d, kNSparseOneElectron);
  auto energy = [&](const double* xyz) {
    BlocksSparseOneElectron t(s.o1, s.o1, true);
    build(xyz, t);
    double e = 0;
    t.each(s.o1, s.o1, [&](int32_t i, int32_t j, int32_t r, int32_t c, double& v) {
      // The lower pattern holds a pair of different atoms once, though it stands for two blocks of
      // the symmetric matrix, hence the factor 2. A diagonal block is walked in full and already
      // has both of its triangles, so it counts once.
      e += (i == j ? 1.0 : 2.0) * v * density_value(r, c);
    });
    return e;
  };
  const double step = 1e-4;
  for (int32_t c = 0; c < 3 * kNSparseOneElectron; ++c) {
    EXPECT_NEAR(g[c], gd[c], 1e-10) << c;
    std::vector<double> x(kXyzSparseOneElectron, kXyzSparseOneElectron + 3 * kNSparseOneElectron);
    x[c] += step;
    const double ep = energy(x.data());
    // The coordinate is at +step here, so taking off two steps puts it at -step. The looser bound
    // of 1e-7 allows for the error of the difference quotient, which the comparison with the dense
    // gradient above does not have.
    x[c] -= 2 * step;
    EXPECT_NEAR(g[c], (ep - energy(x.data())) / (2 * step), 1e-7) << c;
  }
}

TEST(QmSparseOneElectron, MixedBlocksAndGradientEqualTheDenseHamiltonian) {
  Model s;
  ASSERT_NE(s.d, nullptr);
  ASSERT_GT(s.n2, 0);
  std::vector<int32_t> c2(kNSparseOneElectron + 1);
  // Columns are counted from the first set-2 function, because the dense matrix is indexed as r *
  // n2 + c with c from 0 to n2 - 1.
  for (int32_t i = 0; i <= kNSparseOneElectron; ++i) c2[i] = s.o2[i] - s.o2[0];
  auto build = [&](const double* xyz, BlocksSparseOneElectron& h) {
    qm_sparse_build_twocentre_blocks(h.blocks.data(), xyz, kZSparseOneElectron, s.d, h.cols.data(), h.starts.data(), 1, kNSparseOneElectron);
    qm_sparse_add_environment_blocks(h.blocks.data(), xyz, kZSparseOneElectron, s.d, h.cols.data(), h.starts.data(), s.env.data(),
                                     s.env_starts.data(), 1, kNSparseOneElectron);
  };
  BlocksSparseOneElectron h(s.o1, c2, false);
  build(kXyzSparseOneElectron, h);
  std::vector<double> dense(int64_t{s.n1} * s.n2, 0.0);
  qm_build_h12(dense.data(), kXyzSparseOneElectron, kZSparseOneElectron, s.d, kNSparseOneElectron, 1, 0);
  double largest = 0;
  h.each(s.o1, c2, [&](int32_t, int32_t, int32_t r, int32_t c, double& v) {
    EXPECT_NEAR(v, dense[int64_t{r} * s.n2 + c], 1e-12) << r << "," << c;
    largest = std::max(largest, std::fabs(v));
  });
  EXPECT_GT(largest, 0.01);
  BlocksSparseOneElectron density(s.o1, c2, false);
  // The shift by 50 makes the density unsymmetric, so that exchanged rows and columns would show:
  // element (0, 1) is cos(8.97) and element (1, 0) is cos(11.47). The dense copy below must use
  // the same shift.
  density.each(s.o1, c2, [](int32_t, int32_t, int32_t r, int32_t c, double& v) { v = density_value(r, c + 50); });
  std::vector<double> full(dense.size());
  for (int32_t r = 0; r < s.n1; ++r)
    for (int32_t c = 0; c < s.n2; ++c) full[int64_t{r} * s.n2 + c] = density_value(r, c + 50);
  std::vector<double> g(3 * kNSparseOneElectron, 0.0), gd(3 * kNSparseOneElectron, 0.0);
  qm_sparse_add_twocentre_gradient(g.data(), density.blocks.data(), kXyzSparseOneElectron, kZSparseOneElectron, s.d, density.cols.data(),
                                   density.starts.data(), 1, kNSparseOneElectron);
  qm_sparse_add_environment_gradient(g.data(), density.blocks.data(), kXyzSparseOneElectron, kZSparseOneElectron, s.d, density.cols.data(),
                                     density.starts.data(), s.env.data(), s.env_starts.data(), 1, kNSparseOneElectron);
  // The dense gradient takes the set-1 x set-2 part as both off-diagonal
  // parts of the symmetric H; the sparse one counts the rectangular matrix
  // once (the caller weighs it).
  qm_add_h12_gradient(gd.data(), full.data(), kXyzSparseOneElectron, kZSparseOneElectron, s.d, kNSparseOneElectron, 1);
  for (int32_t c = 0; c < 3 * kNSparseOneElectron; ++c) EXPECT_NEAR(g[c], 0.5 * gd[c], 1e-10) << c;
}

TEST(QmSparseOneElectron, SetThreeDiagonalIsZeroAndRowsWithoutSelfKeepTheirBlocks) {
  Model s;
  ASSERT_NE(s.d, nullptr);
  std::vector<int32_t> o3(kNSparseOneElectron + 1);
  int32_t n1, n2, n3;
  qm_lay_out_basis(nullptr, nullptr, o3.data(), nullptr, &n1, &n2, &n3, nullptr, kZSparseOneElectron, s.d, kNSparseOneElectron);
  // Runs downwards because o3[0] is itself the amount subtracted. Going upwards would set it to
  // zero first and leave the later offsets unshifted.
  for (int32_t i = kNSparseOneElectron; i >= 0; --i) o3[i] -= o3[0];
  ASSERT_GT(n3, 0);
  BlocksSparseOneElectron h(s.o1, o3, false);
  // The fill value shows that the build overwrites its blocks: a diagonal element must come out as
  // exactly 0, and if the other blocks were left alone their largest element would still be
  // exactly 7.
  std::fill(h.storage.begin(), h.storage.end(), 7.0);
  qm_sparse_build_twocentre_blocks(h.blocks.data(), kXyzSparseOneElectron, kZSparseOneElectron, s.d, h.cols.data(), h.starts.data(), -1, kNSparseOneElectron);
  double off_largest = 0;
  h.each(s.o1, o3, [&](int32_t i, int32_t j, int32_t, int32_t, double& v) {
    if (i == j)
      EXPECT_EQ(v, 0.0);
    else
      off_largest = std::max(off_largest, std::fabs(v));
  });
  EXPECT_NE(off_largest, 7.0);
  // Without self entries the environment adds nothing.
  BlocksSparseOneElectron off(s.o1, s.o1, true);
  std::vector<int32_t> cols, starts{0};
  for (int32_t i = 0; i < kNSparseOneElectron; ++i) {
    for (int32_t j = 0; j < i; ++j) cols.push_back(j);
    // Row 0 is empty and the starts are 0, 0, 1, 3, 6.
    starts.push_back(static_cast<int32_t>(cols.size()));
  }
  // These pointers were laid out for the pattern with self entries, so entry k here is a different
  // pair than there: pair (1, 0) is entry 0 here and entry 1 there. That does not matter as long
  // as nothing is written, which the comparison of the whole storage checks.
  std::vector<double*> blocks(off.blocks.begin(), off.blocks.end());
  std::fill(off.storage.begin(), off.storage.end(), 0.5);
  qm_sparse_add_environment_blocks(blocks.data(), kXyzSparseOneElectron, kZSparseOneElectron, s.d, cols.data(), starts.data(), s.env.data(),
                                   s.env_starts.data(), 0, kNSparseOneElectron);
  EXPECT_EQ(off.storage, std::vector<double>(off.storage.size(), 0.5));
}

TEST(QmSparseOneElectron, DipoleBlocksEqualTheDenseDipoleMatrices) {
  Model s;
  ASSERT_NE(s.d, nullptr);
  const double field[3] = {0.02, -0.05, 0.03};
  // Set 1: the field term on zeroed diagonal blocks is sum F_k M_k with M the
  // dense dipole matrices (which carry the electron's charge).
  std::vector<double> storage(s.o1[kNSparseOneElectron] * s.o1[kNSparseOneElectron], 0.0);
  std::vector<double*> blocks(kNSparseOneElectron);
  // The diagonal blocks are packed one after another, each k * k long for an atom with k
  // functions. They fit into the storage because the sum of the squares is at most the square of
  // the sum, as 1 + 9 <= 16 for atoms with 1 and 3 functions. The offset is advanced before i, so
  // it uses the size of the block just placed.
  for (int32_t i = 0, at = 0; i < kNSparseOneElectron; at += (s.o1[i + 1] - s.o1[i]) * (s.o1[i + 1] - s.o1[i]), ++i)
    blocks[i] = storage.data() + at;
  // A copy, because the same argument is written to when the last parameter is 1, as further down.
  double f[3] = {field[0], field[1], field[2]};
  qm_sparse_apply_dipole_blocks(blocks.data(), f, kXyzSparseOneElectron, kZSparseOneElectron, s.d, 0, kNSparseOneElectron, 0);
  const int64_t packed = int64_t{s.n1} * (s.n1 + 1) / 2;
  std::vector<double> mats(3 * packed, 0.0);
  qm_set_set1_dipole_blocks(mats.data(), kXyzSparseOneElectron, kZSparseOneElectron, s.d, packed, kNSparseOneElectron);
  for (int32_t i = 0; i < kNSparseOneElectron; ++i) {
    const int32_t k = s.o1[i + 1] - s.o1[i];
    for (int32_t r = 0; r < k; ++r)
      for (int32_t c = 0; c <= r; ++c) {
        // Turns a place in the atom's block into one in the packed triangle of the whole matrix.
        // With an atom offset of 4, r = 2 and c = 1 give row 6 and column 5, so 6 * 7 / 2 + 5 =
        // 26. The y and z matrices follow at distances of packed and 2 * packed.
        const int64_t p = int64_t{s.o1[i] + r} * (s.o1[i] + r + 1) / 2 + s.o1[i] + c;
        const double want = field[0] * mats[p] + field[1] * mats[packed + p] + field[2] * mats[2 * packed + p];
        EXPECT_NEAR(blocks[i][r * k + c], want, 1e-14) << i << " " << r << "," << c;
      }
  }
  // Direction 1 with identity blocks: F_x drops by the functions times X_i
  // (the moments couple different shells only).
  std::fill(storage.begin(), storage.end(), 0.0);
  // Starts from the same nonzero values as g below, so the check also shows that the call adds to
  // its vector and does not overwrite it.
  double expected[3] = {0.5, 0.25, -1.0};
  for (int32_t i = 0; i < kNSparseOneElectron; ++i) {
    const int32_t k = s.o1[i + 1] - s.o1[i];
    for (int32_t r = 0; r < k; ++r) blocks[i][r * k + r] = 1.0;
    for (int32_t x = 0; x < 3; ++x) expected[x] -= k * kXyzSparseOneElectron[3 * i + x];
  }
  double g[3] = {0.5, 0.25, -1.0};
  qm_sparse_apply_dipole_blocks(blocks.data(), g, kXyzSparseOneElectron, kZSparseOneElectron, s.d, 0, kNSparseOneElectron, 1);
  for (int32_t x = 0; x < 3; ++x) EXPECT_NEAR(g[x], expected[x], 1e-13);
  // Population terms: identity blocks have trace k.
  std::vector<double> out(9 * kNSparseOneElectron, 0.0);
  qm_sparse_subtract_population_terms(out.data(), blocks.data(), nullptr, kZSparseOneElectron, s.d, kNSparseOneElectron);
  // Each atom has a 3 x 3 matrix of nine numbers, and e % 4 == 0 picks its diagonal, elements 0, 4
  // and 8. The blocks are still the identity matrices set above.
  for (int32_t i = 0; i < kNSparseOneElectron; ++i)
    for (int32_t e = 0; e < 9; ++e) EXPECT_EQ(out[9 * i + e], e % 4 == 0 ? -(s.o1[i + 1] - s.o1[i]) : 0.0);
}

}  // namespace
}  // namespace kelvane
