// The sparse Coulomb and exchange builds against the dense builds over the
// two-electron lists (every atom pair in the patterns), the pair densities
// against the energies of those builds, and the small cases: one atom with
// one function, an entry missing from the density pattern, a missing
// partner block.
#include "qmmodel/sparse_fock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "qmmodel/basis_layout.h"
#include "qmmodel/eri_builds.h"
#include "qmmodel/eri_classes.h"
#include "qmmodel/eri_lists.h"
#include "qmmodel/qm_movmm1/block_sparse.h"
#include "qmmodel/sparse_two_electron.h"
#include "qmmodel/tests/qm_test_data.h"

namespace kelvane {
namespace {

// Compares the sparse builds with dense reference results on one small molecule held in a shared
// fixture. SystemSparseFock invents densities D and X, runs the dense builds once, and prepares
// the sparse integral pair blocks from the same atoms. Each test then asks the fixture for density
// blocks in the layout a mode needs, calls a sparse routine, and maps block elements back to
// global function indices for the comparison. Patterns tie these steps together: position k in a
// pattern's column list is also the index of the block pointer for that atom pair.
const int32_t kZSparseFock[4] = {1, 6, 8, 1};
const double kXyzSparseFock[12] = {0.1, 0.2, -1.9, 0.0, 0.0, 0.0, 2.3, 0.1, 0.3, -0.4, 1.8, 0.7};
constexpr int32_t kNSparseFock = 4;

// Index into a packed lower triangle, row after row, with the arguments in either order: (2,1) and
// (1,2) both give 2 * 3 / 2 + 1 = 4. Comparisons can therefore look up an element from either half
// of a symmetric matrix.
int64_t tri_sparse_fock(int64_t r, int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

// Compressed rows: the columns of row i are cols[starts[i]] up to, but not including,
// cols[starts[i + 1]]. starts begins with 0, so n rows give n + 1 entries and an empty pattern is
// still valid.
struct Pattern {
  std::vector<int32_t> cols, starts{0};
};
// kind 0: the lower triangle with the diagonal; 1: every pair; 2: the
// diagonal only.
Pattern pattern(int32_t kind, int32_t n = kNSparseFock) {
  Pattern p;
  // Columns come out ascending within a row. For four atoms kind 0 gives starts 0, 1, 3, 6, 10 and
  // kind 2 gives 0, 1, 2, 3, 4.
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j)
      if ((kind == 0 && j <= i) || kind == 1 || (kind == 2 && j == i)) p.cols.push_back(j);
    p.starts.push_back(static_cast<int32_t>(p.cols.size()));
  }
  return p;
}

// The entries of ptr point into storage of the same object. Returning or moving it keeps them
// valid because the vector buffer moves along, but a plain copy would hold pointers into the
// source's storage, so pass it by reference.
struct BlocksSparseFock {
  std::vector<double> storage;
  std::vector<double*> ptr;
};
// Dense blocks (rows by columns offsets, mirrored pairs with pair != 0).
BlocksSparseFock dense_blocks(const Pattern& p, const int32_t* rows, const int32_t* columns, int32_t pair, int32_t n = kNSparseFock) {
  BlocksSparseFock b;
  b.ptr.assign(p.cols.size() + 1, nullptr);
  // The layout function is called twice: with a null pointer array it only returns the number of
  // doubles, and with ptr it sets the block addresses. The extra element keeps storage non-empty,
  // so ptr[0] has a real address even when the size is zero. Note that the call takes the column
  // offsets before the row offsets.
  b.storage.assign(qm_bsm_set_layout(nullptr, columns, rows, p.cols.data(), p.starts.data(), n, pair) + 1, 0.0);
  // ptr[0] must be set before the second call, since it is the only way that call learns where the
  // storage begins.
  b.ptr[0] = b.storage.data();
  qm_bsm_set_layout(b.ptr.data(), columns, rows, p.cols.data(), p.starts.data(), n, pair);
  return b;
}
// Same two-step scheme for integral or pair-density blocks. A null o2 selects the set-1 layout,
// and set-2 offsets select the mixed one.
BlocksSparseFock pair_blocks(const Pattern& p, const int32_t* o1, const int32_t* o2, int32_t n = kNSparseFock) {
  BlocksSparseFock b;
  b.ptr.assign(p.cols.size() + 1, nullptr);
  b.storage.assign(qm_set_pair_blocks_layout(nullptr, o1, o2, p.cols.data(), p.starts.data(), n) + 1, 0.0);
  b.ptr[0] = b.storage.data();
  qm_set_pair_blocks_layout(b.ptr.data(), o1, o2, p.cols.data(), p.starts.data(), n);
  return b;
}

// The four-atom system: layouts, dense densities, dense lists and builds.
struct SystemSparseFock {
  QmData* d = nullptr;
  std::vector<int32_t> offsets, o1, o2;
  int32_t n1 = 0, n2 = 0;
  std::vector<double> D, X;          // dense n1 x n1 (symmetric), n1 x n2
  std::vector<double> Dp;            // packed D
  std::vector<double> J, K, Jb, Kb;  // packed set-1 results
  std::vector<double> VJ, VK;        // n1 x n2
  Pattern lower = pattern(0);
  BlocksSparseFock set1, mixed;  // pair blocks over the lower pattern

  SystemSparseFock() {
    d = qm_test_load("third_set.qmdata");
    // One array holds both sets: entries 0 to 4 are the set-1 offsets and entries 4 to 8 continue
    // with set 2, sharing entry 4, which equals n1. The loop below subtracts n1 so that o2 starts
    // at 0 and can index the columns of X directly.
    offsets.resize(2 * kNSparseFock + 1);
    qm_lay_out_basis(offsets.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kZSparseFock, d, kNSparseFock);
    o1.assign(offsets.begin(), offsets.begin() + kNSparseFock + 1);
    for (int32_t i = 0; i <= kNSparseFock; ++i) o2.push_back(offsets[kNSparseFock + i] - offsets[kNSparseFock]);
    n1 = offsets[kNSparseFock];
    n2 = offsets[2 * kNSparseFock] - n1;
    D.resize(int64_t{n1} * n1);
    X.resize(int64_t{n1} * n2);
    Dp.resize(int64_t{n1} * (n1 + 1) / 2);
    // The values need no physical meaning, because the builds compared here are linear in the
    // density. What matters is that D is symmetric in r and c, since Dp keeps only its lower
    // triangle, while X is a general rectangular matrix.
    for (int32_t r = 0; r < n1; ++r) {
      for (int32_t c = 0; c < n1; ++c) D[r * n1 + c] = std::cos(0.3 + 0.21 * (r + c)) + 0.1 * std::sin(0.7 * r * c);
      for (int32_t c = 0; c < n2; ++c) X[r * n2 + c] = std::sin(0.4 + 0.13 * r - 0.37 * c);
      for (int32_t c = 0; c <= r; ++c) Dp[tri_sparse_fock(r, c)] = D[r * n1 + c];
    }
    int32_t s1 = 0, s2 = 0;
    qm_size_eri_tensors(&s1, &s2, offsets.data(), kNSparseFock, 1);
    // The set-1 integrals fill the first s1 elements and the mixed ones follow, which is why the
    // mixed builds below are handed list.data() + s1.
    std::vector<double> list(s1 + s2 + 1, 0.0);
    qm_build_eri_tensors(list.data(), kXyzSparseFock, kZSparseFock, d, kNSparseFock, 1, 0);
    J.assign(Dp.size(), 0.0);
    // The dense builds add to their output, so all four packed results start as zeros.
    K = Jb = Kb = J;
    VJ.assign(X.size(), 0.0);
    VK = VJ;
    // The sparse path keeps the (ii|jj) and (ii|ii) classes only: the
    // dense builds get the others zeroed.
    std::vector<QmEriClassEntry> classes(qm_list_eri_classes(nullptr, offsets.data(), kNSparseFock, 1, 1));
    // Fills the class table sized by the counting call above. The zeroing that follows has to come
    // after the integrals are built and before the first dense build reads them; otherwise the
    // references would contain terms the sparse path does not have.
    qm_list_eri_classes(classes.data(), offsets.data(), kNSparseFock, 1, 1);
    for (const QmEriClassEntry& e : classes)
      if (e.kind == kQmIiIj || e.kind == kQmJjIj) std::fill_n(list.begin() + e.position, e.size, 0.0);
    // References by sparse mode: J and K serve mode 0, VJ and VK the mixed outputs of modes 1 and
    // 2, and Jb and Kb the set-1 outputs from X of the negative modes. The exchange factor is 1.0
    // here, so a test that wants another scale multiplies by it afterwards.
    qm_add_coulomb_set1(J.data(), Dp.data(), list.data(), offsets.data(), kNSparseFock);
    qm_add_exchange_set1(K.data(), Dp.data(), list.data(), offsets.data(), kNSparseFock, 1.0);
    qm_add_mixed_coulomb(VJ.data(), Dp.data(), list.data() + s1, offsets.data(), kNSparseFock);
    qm_add_mixed_exchange(VK.data(), Dp.data(), list.data() + s1, offsets.data(), kNSparseFock, 1.0);
    qm_add_mixed_coulomb_back(Jb.data(), X.data(), list.data() + s1, offsets.data(), kNSparseFock);
    qm_add_mixed_exchange_back(Kb.data(), X.data(), list.data() + s1, offsets.data(), kNSparseFock, 1.0);

    // Each atom lists all four atoms, itself included, giving starts 0, 4, 8, 12, 16. With no
    // neighbour left out, the sparse integrals can be held against the dense list to rounding
    // accuracy.
    std::vector<int32_t> env, env_starts{0};
    for (int32_t i = 0; i < kNSparseFock; ++i) {
      for (int32_t j = 0; j < kNSparseFock; ++j) env.push_back(j);
      env_starts.push_back(static_cast<int32_t>(env.size()));
    }
    set1 = pair_blocks(lower, o1.data(), nullptr);
    qm_sparse_build_set1_eri_blocks(set1.ptr.data(), kXyzSparseFock, kZSparseFock, d, lower.cols.data(), lower.starts.data(), env.data(),
                                    env_starts.data(), kNSparseFock);
    mixed = pair_blocks(lower, o1.data(), o2.data());
    qm_sparse_build_mixed_eri_blocks(mixed.ptr.data(), kXyzSparseFock, kZSparseFock, d, lower.cols.data(), lower.starts.data(), kNSparseFock);
  }
  int32_t f1(int32_t i) const { return o1[i + 1] - o1[i]; }
  int32_t f2(int32_t i) const { return o2[i + 1] - o2[i]; }

  // Per-atom one-centre blocks of D (set 1) or X (mixed).
  BlocksSparseFock atom_blocks(bool of_x) const {
    // One block per atom, indexed by atom and not by pattern entry. The tests also call this just
    // to get storage of the right shape for an output.
    BlocksSparseFock b;
    const int32_t* cols = of_x ? o2.data() : o1.data();
    b.ptr.resize(kNSparseFock);
    b.storage.assign(qm_set_diag_blocks_layout(nullptr, o1.data(), cols, kNSparseFock), 0.0);
    b.ptr[0] = b.storage.data();
    qm_set_diag_blocks_layout(b.ptr.data(), o1.data(), cols, kNSparseFock);
    for (int32_t i = 0; i < kNSparseFock; ++i) fill_block(b.ptr[i], i, i, of_x);
    return b;
  }
  // Block (i, j) of D or X, row-major.
  void fill_block(double* out, int32_t i, int32_t j, bool of_x) const {
    // Rows are always set-1 functions of atom i; only the column set changes. The width w is
    // therefore the row stride of the block, while n2 or n1 is the stride of the dense source.
    const int32_t w = of_x ? f2(j) : f1(j);
    for (int32_t r = 0; r < f1(i); ++r)
      for (int32_t c = 0; c < w; ++c)
        out[r * w + c] = of_x ? X[(o1[i] + r) * n2 + o2[j] + c] : D[(o1[i] + r) * n1 + o1[j] + c];
  }
  // Density blocks over a pattern (mirrored pairs with pair != 0).
  BlocksSparseFock pattern_blocks(const Pattern& p, bool of_x, int32_t pair) const {
    BlocksSparseFock b = dense_blocks(p, o1.data(), of_x ? o2.data() : o1.data(), pair);
    for (int32_t i = 0; i < kNSparseFock; ++i)
      for (int32_t k = p.starts[i]; k < p.starts[i + 1]; ++k) {
        const int32_t j = p.cols[k];
        fill_block(b.ptr[k], i, j, of_x);
        // The mirrored block (j, i) follows directly after (i, j) in the same entry. With f1(i) =
        // 4 and f2(j) = 3 it starts 12 doubles further on and has f1(j) rows and f2(i) columns. On
        // a diagonal entry both halves receive the same block.
        if (pair) fill_block(b.ptr[k] + int64_t{f1(i)} * (of_x ? f2(j) : f1(j)), j, i, of_x);
      }
    return b;
  }
};

// Built on the first call and then shared by the tests, so the integrals and references are
// computed once. Apart from d, treat its contents as read-only: a test that changed them would
// alter the results of later ones.
SystemSparseFock& sys() {
  static SystemSparseFock s;
  // The parameter block lives in the memory pool, which a test of the
  // program that runs a job makes anew: it is read again for each test.
  s.d = qm_test_load("third_set.qmdata");
  return s;
}

TEST(QmSparseFock, CoulombBuildsEqualTheDenseOnesOnTheOneCentreBlocks) {
  SystemSparseFock& s = sys();
  ASSERT_GT(s.n2, 0);
  const BlocksSparseFock Da = s.atom_blocks(false), Xa = s.atom_blocks(true);
  // atom_blocks is used for its layout only. The copied density values must be cleared, or they
  // would remain in the results.
  BlocksSparseFock F = s.atom_blocks(false), V = s.atom_blocks(true), Fb = s.atom_blocks(false);
  std::fill(F.storage.begin(), F.storage.end(), 0.0);
  std::fill(V.storage.begin(), V.storage.end(), 0.0);
  std::fill(Fb.storage.begin(), Fb.storage.end(), 0.0);
  double** dp = const_cast<double**>(Da.ptr.data());
  double** xp = const_cast<double**>(Xa.ptr.data());
  // The last argument but one picks the direction: 0 maps set-1 density to set-1 output, 1 maps
  // set-1 density to mixed output, and -1 maps the mixed density back to set-1 output. Only
  // one-centre density blocks go in and only one-centre blocks come out.
  qm_sparse_build_coulomb(F.ptr.data(), dp, s.set1.ptr.data(), s.o1.data(), s.o2.data(), s.lower.cols.data(),
                          s.lower.starts.data(), 0, kNSparseFock);
  qm_sparse_build_coulomb(V.ptr.data(), dp, s.mixed.ptr.data(), s.o1.data(), s.o2.data(), s.lower.cols.data(),
                          s.lower.starts.data(), 1, kNSparseFock);
  qm_sparse_build_coulomb(Fb.ptr.data(), xp, s.mixed.ptr.data(), s.o1.data(), s.o2.data(), s.lower.cols.data(),
                          s.lower.starts.data(), -1, kNSparseFock);
  double worst = 0, largest[3] = {0, 0, 0};
  for (int32_t i = 0; i < kNSparseFock; ++i)
    for (int32_t r = 0; r < s.f1(i); ++r) {
      for (int32_t c = 0; c < s.f1(i); ++c) {
        // Block indices become global ones by adding the atom's offset. The blocks are full
        // squares, so (r, c) and (c, r) are both checked against the same packed element, which
        // also tests the symmetry of the output.
        const int64_t p = tri_sparse_fock(s.o1[i] + r, s.o1[i] + c);
        worst = std::max(
            {worst, std::fabs(F.ptr[i][r * s.f1(i) + c] - s.J[p]), std::fabs(Fb.ptr[i][r * s.f1(i) + c] - s.Jb[p])});
        largest[0] = std::max(largest[0], std::fabs(s.J[p]));
        largest[2] = std::max(largest[2], std::fabs(s.Jb[p]));
      }
      for (int32_t c = 0; c < s.f2(i); ++c) {
        const double v = s.VJ[(s.o1[i] + r) * s.n2 + s.o2[i] + c];
        worst = std::max(worst, std::fabs(V.ptr[i][r * s.f2(i) + c] - v));
        largest[1] = std::max(largest[1], std::fabs(v));
      }
    }
  EXPECT_LT(worst, 1e-12);
  // Guards against an empty success: if a reference were all zeros, a build that did nothing would
  // pass the difference check.
  for (double l : largest) EXPECT_GT(l, 1e-3);
}

// Exchange builds in every mode against the dense exchange: set 1, mixed
// outputs from set-1 densities, set-1 outputs from mixed densities, with
// the partners in the same entry or as separate entries.
TEST(QmSparseFock, ExchangeBuildsEqualTheDenseOnesInEveryMode) {
  SystemSparseFock& s = sys();
  const Pattern& low = s.lower;
  const Pattern full = pattern(1);
  // Returns the largest difference of the blocks of F (pattern p, mirrored
  // with pair) from the dense reference.
  auto compare = [&](const BlocksSparseFock& F, const Pattern& p, int32_t pair, bool mixed_out, const std::vector<double>& ref,
                     bool packed, double* largest) {
    double worst = 0;
    for (int32_t i = 0; i < kNSparseFock; ++i)
      for (int32_t k = p.starts[i]; k < p.starts[i + 1]; ++k)
        for (int32_t half = 0; half < (pair ? 2 : 1); ++half) {
          // The second half of a mirrored entry belongs to the swapped pair, so a and b change
          // places and the offset skips the block (i, column). Diagonal entries are read once. The
          // lower pattern with pairs thus covers 4 + 2 * 6 = 16 blocks, as many as the full
          // pattern has entries.
          const int32_t a = half == 0 ? i : p.cols[k], b = half == 0 ? p.cols[k] : i;
          if (half == 1 && a == b) continue;
          const int32_t w = mixed_out ? s.f2(b) : s.f1(b);
          const double* blk = F.ptr[k] + (half == 0 ? 0 : int64_t{s.f1(b)} * (mixed_out ? s.f2(a) : s.f1(a)));
          for (int32_t r = 0; r < s.f1(a); ++r)
            for (int32_t c = 0; c < w; ++c) {
              const int32_t gr = s.o1[a] + r, gc = mixed_out ? s.o2[b] + c : s.o1[b] + c;
              // Set-1 references are packed triangles, mixed ones are n1 x n2 rectangles, hence
              // two ways to find the same global element.
              const double v = packed ? ref[tri_sparse_fock(gr, gc)] : ref[int64_t{gr} * s.n2 + gc];
              worst = std::max(worst, std::fabs(blk[r * w + c] - v));
              *largest = std::max(*largest, std::fabs(v));
            }
        }
    return worst;
  };
  double largest = 0;
  {  // mode 0
    BlocksSparseFock D = s.pattern_blocks(low, false, 0), F = dense_blocks(low, s.o1.data(), s.o1.data(), 0);
    // Three patterns are passed, first the columns and then the starts, in the order output,
    // density, integral pair blocks. They may differ, but each must match the block pointers it
    // describes.
    qm_sparse_build_exchange(F.ptr.data(), D.ptr.data(), s.set1.ptr.data(), s.o1.data(), s.o2.data(), low.cols.data(),
                             low.cols.data(), low.cols.data(), low.starts.data(), low.starts.data(), low.starts.data(),
                             0, kNSparseFock);
    EXPECT_LT(compare(F, low, 0, false, s.K, true, &largest), 1e-12);
    EXPECT_GT(largest, 1e-3);
  }
  for (int32_t mode : {1, 2}) {  // mixed outputs
    largest = 0;
    // Mode 1 writes both directions of a pair into one entry of the lower pattern, and mode 2
    // writes them as separate entries of the full pattern. The pair flag given to dense_blocks and
    // compare has to follow the mode, or the second half would be laid out or read wrongly.
    const Pattern& p1 = mode == 1 ? low : full;
    BlocksSparseFock D = s.pattern_blocks(low, false, 0), F = dense_blocks(p1, s.o1.data(), s.o2.data(), mode == 1);
    qm_sparse_build_exchange(F.ptr.data(), D.ptr.data(), s.mixed.ptr.data(), s.o1.data(), s.o2.data(), p1.cols.data(),
                             low.cols.data(), low.cols.data(), p1.starts.data(), low.starts.data(), low.starts.data(),
                             mode, kNSparseFock);
    EXPECT_LT(compare(F, p1, mode == 1, true, s.VK, false, &largest), 1e-12) << mode;
    EXPECT_GT(largest, 1e-3);
  }
  for (int32_t mode : {-1, -2}) {  // set-1 outputs from mixed densities
    largest = 0;
    // The same choice as for modes 1 and 2, now on the density side: -1 reads mirrored entries,
    // and -2 looks up (j, i) as an entry of its own, so its density pattern must contain both
    // directions.
    const Pattern& p2 = mode == -1 ? low : full;
    BlocksSparseFock X = s.pattern_blocks(p2, true, mode == -1), F = dense_blocks(low, s.o1.data(), s.o1.data(), 0);
    qm_sparse_build_exchange(F.ptr.data(), X.ptr.data(), s.mixed.ptr.data(), s.o1.data(), s.o2.data(), low.cols.data(),
                             p2.cols.data(), low.cols.data(), low.starts.data(), p2.starts.data(), low.starts.data(),
                             mode, kNSparseFock);
    EXPECT_LT(compare(F, low, 0, false, s.Kb, true, &largest), 1e-12) << mode;
    EXPECT_GT(largest, 1e-3);
  }
}

// The pair densities contracted with the pair blocks give the energies of
// the builds: 1/2 <D, J> + s/2 <D, K> over set 1, 2 <X, V_J> + 2 s <X, V_K>
// over the mixed blocks.
TEST(QmSparseFock, PairDensitiesGiveTheEnergiesOfTheBuilds) {
  SystemSparseFock& s = sys();
  const Pattern& low = s.lower;
  // The exchange scale. A negative value other than -1 shows both a lost sign and a lost factor.
  const double scale = -0.5;
  auto dense_dot = [](const std::vector<double>& a, const std::vector<double>& b) {
    double e = 0;
    for (size_t q = 0; q < a.size(); ++q) e += a[q] * b[q];
    return e;
  };
  // Scratch space for unpacked pair blocks. The unpack calls are given no length, so these must be
  // large enough for the largest block; a larger basis would need a new look at the size.
  std::vector<double> u(8192), v(8192);
  {
    const BlocksSparseFock Da = s.atom_blocks(false);
    BlocksSparseFock D = s.pattern_blocks(low, false, 0), P = pair_blocks(low, s.o1.data(), nullptr);
    std::fill(P.storage.begin(), P.storage.end(), 7.0);  // overwritten
    // The Coulomb part has to run first: it overwrites P, whereas the exchange part adds to it. In
    // the opposite order the exchange contribution would be lost.
    qm_sparse_build_coulomb_pair_density(const_cast<double**>(Da.ptr.data()), nullptr, P.ptr.data(), s.o1.data(),
                                         s.o2.data(), low.cols.data(), low.starts.data(), 0, kNSparseFock);
    qm_sparse_build_exchange_pair_density(D.ptr.data(), nullptr, P.ptr.data(), s.o1.data(), s.o2.data(),
                                          low.cols.data(), nullptr, low.cols.data(), low.starts.data(), nullptr,
                                          low.starts.data(), 0, kNSparseFock, scale);
    double e = 0;
    for (int32_t i = 0; i < kNSparseFock; ++i)
      for (int32_t k = low.starts[i]; k < low.starts[i + 1]; ++k) {
        // The contraction runs over unpacked elements, with n taken from the first call. The
        // second call unpacks for the same atoms and so yields the same number.
        const int64_t n = qm_unpack_set1_pair_block(u.data(), s.set1.ptr[k], kZSparseFock, s.d, i, low.cols[k]);
        qm_unpack_set1_pair_block(v.data(), P.ptr[k], kZSparseFock, s.d, i, low.cols[k]);
        for (int64_t q = 0; q < n; ++q) e += u[q] * v[q];
      }
    // Dense J and K as full matrices.
    std::vector<double> Jf(s.D.size()), Kf(s.D.size());
    // The energy sums over all r and c, so each off-diagonal element must count twice. Expanding
    // the packed results to full squares gives that weight without special handling of the
    // diagonal.
    for (int32_t r = 0; r < s.n1; ++r)
      for (int32_t c = 0; c < s.n1; ++c) {
        Jf[r * s.n1 + c] = s.J[tri_sparse_fock(r, c)];
        Kf[r * s.n1 + c] = s.K[tri_sparse_fock(r, c)];
      }
    const double ref = 0.5 * dense_dot(s.D, Jf) + scale / 2 * dense_dot(s.D, Kf);
    EXPECT_NEAR(e, ref, 1e-11 * std::fabs(ref));
    EXPECT_GT(std::fabs(ref), 1e-2);
  }
  for (int32_t mode : {1, 2}) {
    const Pattern full = pattern(1);
    const Pattern& p2 = mode == 1 ? low : full;
    const BlocksSparseFock Da = s.atom_blocks(false), Xa = s.atom_blocks(true);
    BlocksSparseFock D = s.pattern_blocks(low, false, 0), X = s.pattern_blocks(p2, true, mode == 1);
    BlocksSparseFock P = pair_blocks(low, s.o1.data(), s.o2.data());
    // The Coulomb call uses mode 1 in both passes because it reads one-centre blocks, for which
    // mirrored or separate partners make no difference. Only the exchange call below depends on
    // the layout of X.
    qm_sparse_build_coulomb_pair_density(const_cast<double**>(Da.ptr.data()), const_cast<double**>(Xa.ptr.data()),
                                         P.ptr.data(), s.o1.data(), s.o2.data(), low.cols.data(), low.starts.data(), 1,
                                         kNSparseFock);
    qm_sparse_build_exchange_pair_density(D.ptr.data(), X.ptr.data(), P.ptr.data(), s.o1.data(), s.o2.data(),
                                          low.cols.data(), p2.cols.data(), low.cols.data(), low.starts.data(),
                                          p2.starts.data(), low.starts.data(), mode, kNSparseFock, scale);
    double e = 0;
    for (int32_t i = 0; i < kNSparseFock; ++i)
      for (int32_t k = low.starts[i]; k < low.starts[i + 1]; ++k) {
        const int32_t m = low.cols[k];
        // Length of the first part of a mixed pair block: set-2 times set-1 functions on m, times
        // the packed function pairs on i. With f2(m) = 3, f1(m) = 4 and f1(i) = 4 this is 3 * 4 *
        // 10 = 120. The second part has the atoms swapped and starts there; if m has no set-2
        // functions the first part is empty and the shift is 0. A diagonal entry has one part
        // only.
        const int64_t shift = int64_t{s.f2(m)} * s.f1(m) * s.f1(i) * (s.f1(i) + 1) / 2;
        for (int32_t part = 0; part < (m == i ? 1 : 2); ++part) {
          const int32_t a = part == 0 ? m : i, b = part == 0 ? i : m;
          const int64_t n = qm_unpack_mixed_pair_block(u.data(), s.mixed.ptr[k] + part * shift, kZSparseFock, s.d, a, b);
          qm_unpack_mixed_pair_block(v.data(), P.ptr[k] + part * shift, kZSparseFock, s.d, a, b);
          for (int64_t q = 0; q < n; ++q) e += u[q] * v[q];
        }
      }
    // <X, V> over the one-centre blocks (Coulomb) and every block (exchange).
    double xj = 0;
    for (int32_t i = 0; i < kNSparseFock; ++i)
      for (int32_t r = s.o1[i]; r < s.o1[i + 1]; ++r)
        for (int32_t c = s.o2[i]; c < s.o2[i + 1]; ++c) xj += s.X[r * s.n2 + c] * s.VJ[r * s.n2 + c];
    // VK was built with factor 1.0, so the scale enters here: with -0.5 the exchange term is -1
    // times <X, V_K>.
    const double ref = 2 * xj + 2 * scale * dense_dot(s.X, s.VK);
    // The tolerance is relative to the reference, so the check after it that the reference is
    // clearly non-zero is part of the test.
    EXPECT_NEAR(e, ref, 1e-11 * std::fabs(ref)) << mode;
    EXPECT_GT(std::fabs(ref), 1e-2);
  }
}

TEST(QmSparseFock, OneAtomWithOneFunctionAndEntriesMissingFromAPattern) {
  SystemSparseFock& s = sys();  // also sets up the memory pool
  // One atom, one function: g = (00|00).
  const int32_t o1[2] = {0, 1};
  const Pattern one = pattern(0, 1);
  // Single doubles stand in for whole blocks, and the address of each pointer serves as a pointer
  // array with one entry. p starts at 9.0 to show that the Coulomb density replaces it: 0.3 * 0.3
  // / 2 = 0.045. The exchange density then adds -0.0225, leaving 0.0225.
  double g = 0.7, d = 0.3, f = 0.0, p = 9.0;
  double *gp = &g, *dp = &d, *fp = &f, *pp = &p;
  qm_sparse_build_coulomb(&fp, &dp, &gp, o1, nullptr, one.cols.data(), one.starts.data(), 0, 1);
  EXPECT_DOUBLE_EQ(f, 0.7 * 0.3);
  qm_sparse_build_coulomb_pair_density(&dp, nullptr, &pp, o1, nullptr, one.cols.data(), one.starts.data(), 0, 1);
  EXPECT_DOUBLE_EQ(p, 0.3 * 0.3 / 2);
  qm_sparse_build_exchange_pair_density(&dp, nullptr, &pp, o1, nullptr, one.cols.data(), nullptr, one.cols.data(),
                                        one.starts.data(), nullptr, one.starts.data(), 0, 1, -0.5);
  EXPECT_DOUBLE_EQ(p, 0.3 * 0.3 / 2 - 0.5 * 0.3 * 0.3 / 2);
  // f still holds 0.21 from the Coulomb build and is cleared so that the next check sees the
  // exchange alone.
  f = 0;
  qm_sparse_build_exchange(&fp, &dp, &gp, o1, nullptr, one.cols.data(), one.cols.data(), one.cols.data(),
                           one.starts.data(), one.starts.data(), one.starts.data(), 0, 1);
  EXPECT_DOUBLE_EQ(f, 0.7 * 0.3);

  // A diagonal-only density pattern: the off-diagonal entries of F, present
  // in patterns 1 and 3, stay untouched; the diagonal blocks get the
  // one-centre exchange.
  const Pattern& low = s.lower;
  const Pattern diag = pattern(2);
  BlocksSparseFock D = s.pattern_blocks(diag, false, 0), F = dense_blocks(low, s.o1.data(), s.o1.data(), 0);
  // An exchange block (i, j) is formed from the density block of the same atom pair. Where the
  // density pattern lacks that pair, the build must skip it without reading a neighbouring entry.
  qm_sparse_build_exchange(F.ptr.data(), D.ptr.data(), s.set1.ptr.data(), s.o1.data(), s.o2.data(), low.cols.data(),
                           diag.cols.data(), low.cols.data(), low.starts.data(), diag.starts.data(), low.starts.data(),
                           0, kNSparseFock);
  for (int32_t i = 0; i < kNSparseFock; ++i)
    for (int32_t k = low.starts[i]; k < low.starts[i + 1]; ++k) {
      const int32_t j = low.cols[k];
      for (int32_t q = 0; q < s.f1(i) * s.f1(j); ++q) {
        if (j != i) {
          EXPECT_EQ(F.ptr[k][q], 0.0) << i << "," << j;
          continue;
        }
        // A one-centre block of K needs the one-centre density only.
        const int32_t r = q / s.f1(i), c = q % s.f1(i);
        EXPECT_NEAR(F.ptr[k][q], s.K[tri_sparse_fock(s.o1[i] + r, s.o1[i] + c)], 1e-12);
      }
    }

  // Mode -2 with the partner (j, i) missing from the density pattern.
  BlocksSparseFock X = s.pattern_blocks(low, true, 0), G = dense_blocks(low, s.o1.data(), s.o1.data(), 0);
  bool stopped = false;
  const std::string out = qm_test_stop_message(
      [&] {
        qm_sparse_build_exchange(G.ptr.data(), X.ptr.data(), s.mixed.ptr.data(), s.o1.data(), s.o2.data(),
                                 low.cols.data(), low.cols.data(), low.cols.data(), low.starts.data(),
                                 low.starts.data(), low.starts.data(), -2, kNSparseFock);
      },
      &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("Sparse exchange: the density pattern has no partner "
                     "block (1,2) for atom pair (2,1)"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace kelvane
