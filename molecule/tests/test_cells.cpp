#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "molecule/molecule.h"
#include "molecule/tests/molecule_test_support.h"

namespace kelvane {
namespace {

class CellTest : public ::testing::Test {
 protected:
  void SetUp() override { molecule_test::ensure_runtime(); }
};

TEST_F(CellTest, CellCountsOfTheFourShapes) {
  struct Case {
    int32_t na, nb, nc, cells;
  };
  for (const Case& c : {Case{0, 0, 0, 1}, Case{2, 0, 0, 5}, Case{1, 1, 0, 5}, Case{1, 1, 1, 7},
                        Case{2, 1, 0, 7}, Case{0, 2, 0, 0}, Case{1, 0, 1, 0}, Case{-1, 0, 0, 0},
                        Case{1, -1, 0, 0}}) {
    EXPECT_EQ(mol_cell_list(nullptr, c.na, c.nb, c.nc), c.cells) << c.na << c.nb << c.nc;
  }
  // Order: i outermost, then k, then l.
  std::vector<int32_t> t(3 * 5);
  mol_cell_list(t.data(), 1, 1, 0);
  const std::vector<int32_t> expected = {0, -1, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
  EXPECT_EQ(t, expected);
}

TEST_F(CellTest, VectorsParametersAndSortedReplication) {
  const double p[6] = {5.0, 6.0, 7.5, 1.3, 1.4, 1.9};
  double v[9], back[6];
  mol_cell_vectors(v, p);
  EXPECT_EQ(v[1], 0.0);
  EXPECT_EQ(v[2], 0.0);
  EXPECT_EQ(v[5], 0.0);
  mol_cell_parameters(back, v);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(back[k], p[k], 1e-13) << k;

  const int32_t f = mol_cell_list(nullptr, 1, 1, 1);
  std::vector<int32_t> t(3 * f);
  mol_cell_list(t.data(), 1, 1, 1);
  mol_sort_cells(t.data(), v, f);
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[1], 0);
  EXPECT_EQ(t[2], 0);
  std::vector<double> lengths(f);
  mol_cell_translation_lengths(lengths.data(), v, t.data(), f);
  for (int q = 1; q < f; ++q) EXPECT_LE(lengths[q - 1], lengths[q]);

  const int32_t c = 2;
  std::vector<double> xyz(3 * c * f, -99.0);
  xyz[0] = 0.1, xyz[1] = 0.2, xyz[2] = 0.3, xyz[3] = 1.0, xyz[4] = -0.5, xyz[5] = 0.25;
  mol_replicate_cells(xyz.data(), xyz.data(), v, t.data(), c, f);
  EXPECT_EQ(xyz[0], 0.1);
  EXPECT_EQ(xyz[5], 0.25);
  for (int q = 0; q < f; ++q)
    for (int x = 0; x < 3; ++x) {
      double s = t[3 * q] * v[x] + t[3 * q + 1] * v[3 + x] + t[3 * q + 2] * v[6 + x];
      EXPECT_NEAR(xyz[3 * (q * c + 1) + x], xyz[3 + x] + s, 1e-14);
    }
  double step[6] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
  const double before = v[8];
  mol_cell_add_step(v, step);
  EXPECT_NEAR(v[0], 5.1, 1e-15);
  EXPECT_NEAR(v[3], 6.0 * std::cos(1.9) + 0.2, 1e-14);
  EXPECT_NEAR(v[8], before + 0.6, 1e-14);
}

// The folded gradient is the derivative of an energy of the whole cluster
// with respect to the input-cell coordinates and the six cell components;
// checked by finite differences of a pair potential over the replicated
// cluster.
TEST_F(CellTest, GradientFoldMatchesFiniteDifferences) {
  const int32_t c = 2;
  const int32_t f = mol_cell_list(nullptr, 1, 1, 1);
  std::vector<int32_t> t(3 * f);
  mol_cell_list(t.data(), 1, 1, 1);
  const double p[6] = {4.0, 4.5, 5.0, 1.5, 1.45, 1.62};
  double v0[9];
  mol_cell_vectors(v0, p);
  mol_sort_cells(t.data(), v0, f);
  const double atoms0[6] = {0.2, 0.1, -0.3, 1.4, 0.9, 0.7};

  auto energy_and_gradient = [&](const double* atoms, const double* v, double* g) {
    std::vector<double> xyz(3 * c * f);
    std::copy(atoms, atoms + 3 * c, xyz.begin());
    mol_replicate_cells(xyz.data(), xyz.data(), v, t.data(), c, f);
    double e = 0;
    const int32_t n = c * f;
    if (g) std::fill(g, g + 3 * n + 6, 0.0);
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j < i; ++j) {
        double d[3], r2 = 0;
        for (int x = 0; x < 3; ++x) d[x] = xyz[3 * i + x] - xyz[3 * j + x], r2 += d[x] * d[x];
        e += std::exp(-0.3 * r2);
        if (g)
          for (int x = 0; x < 3; ++x) {
            double dx = -0.6 * d[x] * std::exp(-0.3 * r2);
            g[3 * i + x] += dx;
            g[3 * j + x] -= dx;
          }
      }
    return e;
  };
  std::vector<double> g(3 * c * f + 6);
  energy_and_gradient(atoms0, v0, g.data());
  mol_fold_cell_gradient(g.data(), t.data(), c, f);
  const double h = 1e-5;
  for (int k = 0; k < 3 * c; ++k) {
    double a[6], b[6];
    std::copy(atoms0, atoms0 + 6, a);
    std::copy(atoms0, atoms0 + 6, b);
    a[k] += h;
    b[k] -= h;
    double fd = (energy_and_gradient(a, v0, nullptr) - energy_and_gradient(b, v0, nullptr)) / (2 * h);
    EXPECT_NEAR(g[k], fd, 1e-7) << k;
  }
  for (int k = 0; k < 6; ++k) {
    double step[6] = {0, 0, 0, 0, 0, 0};
    double va[9], vb[9];
    std::copy(v0, v0 + 9, va);
    std::copy(v0, v0 + 9, vb);
    step[k] = h;
    mol_cell_add_step(va, step);
    step[k] = -h;
    mol_cell_add_step(vb, step);
    double fd = (energy_and_gradient(atoms0, va, nullptr) - energy_and_gradient(atoms0, vb, nullptr)) / (2 * h);
    EXPECT_NEAR(g[3 * c + k], fd, 1e-7) << "cell " << k;
  }
  // One cell: only the six zero cell derivatives are written.
  int32_t origin[3] = {0, 0, 0};
  // The gradient array holds 3c atom slots plus the six cell derivatives.
  double one[12] = {1, 2, 3, 4, 5, 6, -1, -1, -1, -1, -1, -1};
  mol_fold_cell_gradient(one, origin, 2, 1);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(one[k], k + 1);
  for (int k = 6; k < 12; ++k) EXPECT_EQ(one[k], 0.0);
}

// The Hessian fold adds the diagonal blocks of the same cells as the
// gradient fold (every cell but the origin cell) and ends with the cell
// block f/4 times the unit matrix.
TEST_F(CellTest, HessianFoldCoversTheCellsOfTheGradientFold) {
  const int32_t c = 1;
  const int32_t f = mol_cell_list(nullptr, 2, 0, 0);  // cells along the first axis only
  std::vector<int32_t> t(3 * f);
  mol_cell_list(t.data(), 2, 0, 0);
  double p[6] = {3, 3, 3, M_PI / 2, M_PI / 2, M_PI / 2}, v[9];
  mol_cell_vectors(v, p);
  mol_sort_cells(t.data(), v, f);
  const int32_t n = 3 * c * f;
  const int32_t m = 3 * c + 6;
  std::vector<double> h(std::max(n * (n + 1) / 2, m * (m + 1) / 2), 0.0);
  // Diagonal blocks: cell q holds q + 1 on its diagonal.
  for (int32_t q = 0; q < f; ++q)
    for (int32_t r = 0; r < 3; ++r) {
      int32_t i = 3 * q + r;
      h[i * (i + 3) / 2] = q + 1;
    }
  mol_fold_cell_hessian(h.data(), t.data(), c, f);
  double expected = 0;
  for (int32_t q = 0; q < f; ++q) expected += q + 1;
  for (int32_t r = 0; r < 3; ++r) EXPECT_EQ(h[r * (r + 3) / 2], expected) << r;
  for (int32_t i = 3; i < m; ++i) {
    for (int32_t j = 0; j < i; ++j) EXPECT_EQ(h[i * (i + 1) / 2 + j], 0.0);
    EXPECT_EQ(h[i * (i + 3) / 2], f / 4.0);
  }
}

}  // namespace
}  // namespace kelvane
