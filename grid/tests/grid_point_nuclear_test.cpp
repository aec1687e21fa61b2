// Point densities with nuclear derivatives: every record against central
// differences of the order below with the point fixed, translational sums,
// and own-atom completion.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include "grid/grid_point_nuclear.h"
#include "grid/xc_dm_points.h"
#include "grid/tests/grid_test_support.h"

namespace kelvane {
namespace {

using namespace grid_test;

// Adds a random packed lower-triangle density and one fixed point to the basis fixture. The tests
// move atoms or read derivatives while D and point stay the same, so differences between two
// results come from the coordinates alone.
class PointNuclear : public GeneralBasisTest {
 protected:
  void SetUp() override {
    GeneralBasisTest::SetUp();
    D = random_numbers(sys.bas->nfunc * (sys.bas->nfunc + 1) / 2, 9);
  }
  // Records of every kernel at the point with the current coordinates.
  struct Out {
    double local[8], gradient[8];
    std::vector<double> d_local, d_gradient, h_local, h_gradient, d1_local, d1_gradient;
  };
  // Basis values are taken afresh on each call, so a caller that has shifted an entry of
  // sys.bas->xyz gets the results for the shifted geometry. The checks at the end therefore run at
  // displaced geometries too.
  Out evaluate() {
    const PointValues v = values_at(sys.bas, point, list, 3);
    const int32_t n = sys.N;
    Out o;
    // One record of 8 doubles per atom and direction gives 24 n. Starting from zero matters
    // because a later loop compares whole records, including elements that a kernel may leave
    // untouched.
    o.d_local.assign(24 * n, 0.0);
    o.d_gradient.assign(24 * n, 0.0);
    o.d1_local.assign(24 * n, 0.0);
    o.d1_gradient.assign(24 * n, 0.0);
    // One record of 8 per pair of coordinates, (3n) x (3n) pairs: two atoms need 8 * 36 = 288
    // doubles.
    o.h_local.assign(8 * 9 * n * n, 0.0);
    o.h_gradient.assign(8 * 9 * n * n, 0.0);
    double r1[8], r2[8];
    grid_point_density_nuc2(o.local, o.d_local.data(), o.h_local.data(), D.data(), v.v.data(), v.index.data(),
                            v.offsets.data(), 20, v.n, n);
    grid_point_density_gradient_nuc2(o.gradient, o.d_gradient.data(), o.h_gradient.data(), D.data(), v.v.data(),
                                     v.index.data(), v.offsets.data(), 20, v.n, n);
    grid_point_density_nuc1(r1, o.d1_local.data(), D.data(), v.v.data(), v.index.data(), v.offsets.data(), 20, v.n, n);
    grid_point_density_gradient_nuc1(r2, o.d1_gradient.data(), D.data(), v.v.data(), v.index.data(), v.offsets.data(),
                                     20, v.n, n);
    // Exact equality, so the first-order and second-order kernels have to form the density itself
    // with the same sequence of operations. A reordered sum in just one of them can fail here.
    EXPECT_EQ(r1[0], o.local[0]);
    for (int e = 0; e < 4; ++e) EXPECT_EQ(r2[e], o.gradient[e]);
    return o;
  }
  std::vector<double> D;
  double point[3] = {0.35, 0.2, -0.15};
};

TEST_F(PointNuclear, RecordsAreDifferencesOfTheOrderBelow) {
  const Out o = evaluate();
  const int32_t n = sys.N;
  for (int i = 0; i < 24 * n; ++i) {
    EXPECT_NEAR(o.d1_local[i], o.d_local[i], 1e-14 * (1 + std::fabs(o.d_local[i])));
    EXPECT_NEAR(o.d1_gradient[i], o.d_gradient[i], 1e-13 * (1 + std::fabs(o.d_gradient[i])));
  }
  // The truncation error of a central difference goes as h squared, about 1e-10, and the rounding
  // error as machine epsilon over h, about 1e-11. Both stay well under the final limit of 1e-7; a
  // much smaller or larger step would use up that margin.
  const double h = 1e-5;
  double* xyz = sys.bas->xyz;
  double worst = 0;
  for (int32_t I = 0; I < 3 * n; ++I) {
    const double x0 = xyz[I];
    xyz[I] = x0 + h;
    const Out p = evaluate();
    xyz[I] = x0 - h;
    const Out m = evaluate();
    // Put back from the saved value, since adding and subtracting h could leave a changed last
    // bit. The basis is shared by all later evaluations, so a leftover shift would spoil every
    // following coordinate.
    xyz[I] = x0;
    // The error is relative for large derivatives and absolute for small ones; the 1 in the
    // divisor keeps a derivative near zero from blowing up the ratio.
    auto check = [&](double numeric, double analytic) {
      worst = std::max(worst, std::fabs(numeric - analytic) / (1 + std::fabs(analytic)));
    };
    check((p.local[0] - m.local[0]) / (2 * h), o.d_local[8 * I]);
    // Element 0 of a gradient-form record belongs to the density and elements 1 to 3 to its
    // gradient components, the same order as in p.gradient.
    for (int e = 0; e < 4; ++e) check((p.gradient[e] - m.gradient[e]) / (2 * h), o.d_gradient[8 * I + e]);
    // Hessian records (I, J) with J's atom not after I's.
    for (int32_t J = 0; J < 3 * n; ++J) {
      // Integer division turns coordinates into atoms. For I = 4, on atom 1, J runs over 0 to 5,
      // so the diagonal block is checked in full and not just its lower half.
      if (J / 3 > I / 3) continue;
      const size_t r = 8 * (static_cast<size_t>(I) * 3 * n + J);
      check((p.d_local[8 * J] - m.d_local[8 * J]) / (2 * h), o.h_local[r]);
      for (int e = 0; e < 4; ++e) check((p.d_gradient[8 * J + e] - m.d_gradient[8 * J + e]) / (2 * h), o.h_gradient[r + e]);
    }
  }
  EXPECT_LT(worst, 1e-7);
}

TEST_F(PointNuclear, TranslationSumsAndOwnAtomCompletion) {
  Out o = evaluate();
  const int32_t n = sys.N;
  // Sum over atoms of the records of direction a = minus the point derivative.
  const PointValues v = values_at(sys.bas, point, list, 3);
  double rho, g[3], H[6];
  grid_point_density_order2(&rho, g, H, D.data(), v.v.data(), v.index.data(), 20, v.n);
  // Maps a direction pair to the packed second derivatives, ordered xx, xy, yy, xz, yz, zz. Pair
  // (1, 2) lies at 2 * 3 / 2 + 1 = 4.
  const int hx[3][3] = {{0, 1, 3}, {1, 2, 4}, {3, 4, 5}};
  // Shifting all atoms together by some amount changes the density at a fixed point just as
  // shifting the point by the opposite amount does, hence the minus signs below.
  for (int a = 0; a < 3; ++a) {
    double s[4] = {0, 0, 0, 0};
    for (int32_t k = 0; k < n; ++k)
      for (int e = 0; e < 4; ++e) s[e] += o.d_gradient[8 * (3 * k + a) + e];
    EXPECT_NEAR(s[0], -g[a], 1e-12);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(s[1 + c], -H[hx[a][c]], 1e-11);
  }
  // Diagonal blocks are exactly symmetric.
  for (int32_t j = 0; j < n; ++j)
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < a; ++b)
        for (int e = 0; e < 4; ++e)
          EXPECT_EQ(o.h_gradient[8 * ((3 * j + a) * 3 * n + 3 * j + b) + e],
                    o.h_gradient[8 * ((3 * j + b) * 3 * n + 3 * j + a) + e]);
  // Completion of every element of the records (stride 8) for own atom 1.
  for (int e = 0; e < 4; ++e) grid_set_own_atom_gradient(o.d_gradient.data() + e, 8, 1, n);
  // Once the own atom carries the point along, a common shift changes nothing, so the sums that
  // matched the point derivative above must now vanish.
  for (int a = 0; a < 3; ++a)
    for (int e = 0; e < 4; ++e) {
      double s = 0;
      for (int32_t k = 0; k < n; ++k) s += o.d_gradient[8 * (3 * k + a) + e];
      EXPECT_NEAR(s, 0.0, 1e-13);
    }
  for (int e = 0; e < 4; ++e) grid_set_own_atom_hessian(o.h_gradient.data() + e, 8, 1, n);
  // Each row is summed over all atoms, also those after the row's own atom. The completion
  // therefore has to fill the upper triangle as well as the blocks of atom 1.
  for (int32_t I = 0; I < 3 * n; ++I)
    for (int c = 0; c < 3; ++c) {
      double row = 0;
      for (int32_t k = 0; k < n; ++k) row += o.h_gradient[8 * (I * 3 * n + 3 * k + c)];
      EXPECT_NEAR(row, 0.0, 1e-12);
    }
  // One atom: its own entries become 0.
  double single[3] = {1, 2, 3};
  // With no other atoms the own entry is minus an empty sum, whatever the array held before.
  grid_set_own_atom_gradient(single, 1, 0, 1);
  for (double x : single) EXPECT_EQ(x, 0.0);
}

TEST(PointNuclearCompletion, HessianFromOneOffDiagonalBlock) {
  // Three atoms, own 0; only block (2, 1) of the lower triangle is set.
  const int n = 3, N3 = 9;
  std::vector<double> M(N3 * N3, 0.0);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) M[(6 + r) * N3 + 3 + c] = 1.0 + r + 0.5 * c;
  // Follow entry (6, 3), which is 1. Symmetry gives (3, 6) = 1, zero sums give -1 at (6, 0), (3,
  // 0) and their mirror images, and (0, 0) becomes 2.
  grid_set_own_atom_hessian(M.data(), 1, 0, n);
  for (int i = 0; i < N3; ++i) {
    double row[3] = {0, 0, 0}, column[3] = {0, 0, 0};
    for (int k = 0; k < n; ++k)
      for (int c = 0; c < 3; ++c) {
        // Row and column sums are both needed: a block stored transposed could satisfy one of them
        // and fail the other, as the seeded block is not symmetric.
        row[c] += M[i * N3 + 3 * k + c];
        column[c] += M[(3 * k + c) * N3 + i];
      }
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(row[c], 0.0, 1e-15) << i;
      EXPECT_NEAR(column[c], 0.0, 1e-15) << i;
    }
  }
  EXPECT_EQ(M[3 * N3 + 6], M[6 * N3 + 3]);  // made symmetric
}

TEST_F(PointNuclear, NoSignificantFunctions) {
  const double far[3] = {90, 0, 0};
  const PointValues v = values_at(sys.bas, far, list, 3);
  // The rest has meaning only if screening leaves no function at this distance, so the test stops
  // here otherwise.
  ASSERT_EQ(v.n, 0);
  double r[8];
  // Filled with 5 so that the zeros expected below must have been written by the kernel, not
  // inherited from the buffer.
  std::vector<double> d(24 * sys.N, 5.0), hh(8 * 9 * sys.N * sys.N, 5.0);
  grid_point_density_gradient_nuc2(r, d.data(), hh.data(), D.data(), v.v.data(), v.index.data(), v.offsets.data(), 20, 0, sys.N);
  for (int e = 0; e < 4; ++e) EXPECT_EQ(r[e], 0.0);
  for (int32_t I = 0; I < 3 * sys.N; ++I)
    for (int e = 0; e < 4; ++e) EXPECT_EQ(d[8 * I + e], 0.0);
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

using namespace grid_test;

// The kernels of several sets at once against one set at a time, bit for
// bit: the densities (local and gradient form) of six random packed
// densities, and their matrix updates on top of random matrices.
class PointSets : public GeneralBasisTest {};

TEST_F(PointSets, SetsGiveTheSingleSetBits) {
  const int32_t nbf = sys.bas->nfunc, S = 6;  // one block of four lanes and two sets alone
  const int64_t M = static_cast<int64_t>(nbf) * (nbf + 1) / 2;
  const double point[3] = {0.35, 0.2, -0.15};
  const PointValues v = values_at(sys.bas, point, list, 1);
  const std::vector<double> D = random_numbers(S * M, 21), V0 = random_numbers(S * M, 22),
                            u = random_numbers(8 * S, 23);
  // The multi-set kernels take the set index fastest, e * S + s, while the single-set arrays hold
  // one whole matrix after another, s * M + e. Element 2 of set 1 moves to 2 * 6 + 1 = 13.
  std::vector<double> Dsets(S * M), Vsets(S * M);
  for (int32_t s = 0; s < S; ++s)
    for (int64_t e = 0; e < M; ++e) {
      Dsets[e * S + s] = D[s * M + e];
      Vsets[e * S + s] = V0[s * M + e];
    }
  for (bool gradient : {false, true}) {
    SCOPED_TRACE(gradient ? "gradient" : "local");
    // Both matrix forms start again from the same random values on each pass, so the local updates
    // do not carry over into the gradient pass.
    std::vector<double> one(8 * S, 0.0), many(8 * S, 0.0), V = V0, W = Vsets;
    for (int32_t s = 0; s < S; ++s) {
      (gradient ? grid_point_density_gradient : grid_point_density)(one.data() + 8 * s, D.data() + s * M,
                                                                    v.v.data(), v.index.data(), v.K, v.n);
      (gradient ? grid_point_matrix_gradient : grid_point_matrix)(V.data() + s * M, u.data() + 8 * s, v.v.data(),
                                                                  v.index.data(), 0.7, v.K, v.n);
    }
    grid_point_density_sets(many.data(), Dsets.data(), S, v.v.data(), v.index.data(), v.K, v.n, gradient);
    grid_point_matrix_sets(W.data(), S, u.data(), v.v.data(), v.index.data(), 0.7, v.K, v.n, gradient);
    // Comparing the bit patterns also tells +0 from -0, which an ordinary comparison of doubles
    // treats as equal.
    for (int32_t k = 0; k < 8 * S; ++k) EXPECT_EQ(std::bit_cast<uint64_t>(many[k]), std::bit_cast<uint64_t>(one[k]));
    int64_t changed = 0;
    for (int32_t s = 0; s < S; ++s)
      for (int64_t e = 0; e < M; ++e) {
        EXPECT_EQ(std::bit_cast<uint64_t>(W[e * S + s]), std::bit_cast<uint64_t>(V[s * M + e]));
        changed += V[s * M + e] != V0[s * M + e];
      }
    // Guards against an empty success: if neither kernel touched its matrices, all the bits above
    // would still agree.
    EXPECT_GT(changed, 3 * S);
  }
}

}  // namespace
}  // namespace kelvane
