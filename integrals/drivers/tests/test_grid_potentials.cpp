// Potentials at grid points against the point-charge potential matrices:
// the potential of densities at the points is Tr(D V(p)) and the point
// contraction is V(p) times the grid-side columns, V(p) the potential matrix
// of a unit positive charge at p (minus its attraction matrix).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "integrals/drivers/dirac_one_electron.h"
#include "integrals/drivers/grid_potentials.h"
#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/drivers/tests/driver_test_support.h"

namespace kelvane {
namespace {

using namespace driver_test;

TEST(GridPotentials, AgreeWithThePointChargeMatrices) {
  for (const char* library : {"sto-3g.bas", "cc-pvdz.bas"}) {
    SCOPED_TRACE(library);
    System s;
    s.load(distorted_water(), shipped_library(library));
    const int P = 5, n = static_cast<int>(s.n);
    const int64_t np = s.np;
    // points near and between the atoms, one on a nucleus
    const std::vector<double> points = {0.3, 0.2, -0.4, 1.1, 0.9, 0.3, -1.66, 1.09, 0.11, 0.0, 2.5, 1.0, -3, -2, 4};
    std::vector<double> charges(P, 1.0), M(P * np);
    intd_point_charge_potentials(M.data(), s.bas, points.data(), charges.data(), nullptr, P, 1e-15);
    // two densities at once, on top of a preloaded value
    std::vector<double> D = random_packed(n, 3), D2 = random_packed(n, 4);
    D.insert(D.end(), D2.begin(), D2.end());
    std::vector<double> R(2 * P, 0.5);
    intd_density_potential_at_points(R.data(), D.data(), points.data(), s.bas, P, 2, 1e-15);
    for (int d = 0; d < 2; ++d)
      for (int p = 0; p < P; ++p)
        EXPECT_NEAR(R[d * P + p], 0.5 - trace_product(M.data() + p * np, D.data() + d * np, n), 1e-12);
    // the contraction of two grid-side sets
    std::vector<double> in = random_packed(2 * n * P, 5), out(2 * n * P, 0.25);
    in.resize(2 * n * P);
    intd_point_potential_contraction(out.data(), in.data(), points.data(), s.bas, P, 2, 0, 1e-15);
    for (int c = 0; c < 2; ++c)
      for (int mu = 0; mu < n; ++mu)
        for (int p = 0; p < P; ++p) {
          double expect = 0.25;
          for (int nu = 0; nu < n; ++nu)
            expect -= packed(std::vector<double>(M.begin() + p * np, M.begin() + (p + 1) * np), mu, nu) *
                      in[(c * n + nu) * P + p];
          EXPECT_NEAR(out[(c * n + mu) * P + p], expect, 1e-12) << c << " " << mu << " " << p;
        }
  }
}

// Kinetically balanced basis (c = 3, so that the small component counts):
// the potentials of unit charges at the nuclei, weighted by the nuclear
// charges and applied to every unit column, give minus the mode-1 attraction
// matrix V_large + V_small / 4; with no small-component coefficients the
// plain contraction.
TEST(GridPotentials, KineticBalanceFormIsTheRelativisticAttraction) {
  for (const double small : {1.2, 0.0}) {
    SCOPED_TRACE(small);
    System s;
    s.load_text(distorted_water(), level_one_water_library(small), 1, 3.0);
    const int n = static_cast<int>(s.n), P = s.N;
    std::vector<double> V(s.np, 0.0), W(s.np, 0.0);
    intd_nuclear_attraction_dirac(V.data(), s.bas, s.mol, 1, 0.0);
    if (small == 0.0) intd_nuclear_attraction(W.data(), s.bas, s.mol, 0.0);
    double largest = 0.0;
    for (int nu = 0; nu < n; ++nu) {
      std::vector<double> in(static_cast<size_t>(n) * P, 0.0), out(in.size(), 0.0);
      for (int p = 0; p < P; ++p) in[nu * P + p] = s.mol->charge[p];
      intd_point_potential_contraction(out.data(), in.data(), s.bas->xyz, s.bas, P, 1, 1, 0.0);
      for (int mu = 0; mu < n; ++mu) {
        double sum = 0.0;
        for (int p = 0; p < P; ++p) sum += out[mu * P + p];
        EXPECT_NEAR(sum, -packed(V, mu, nu), 1e-11) << mu << " " << nu;
        if (small == 0.0) {
          EXPECT_NEAR(sum, -packed(W, mu, nu), 1e-11) << mu << " " << nu;
        }
        largest = std::max(largest, std::fabs(sum));
      }
    }
    EXPECT_GT(largest, 1.0);
  }
}

// The two halves of the block contraction against the sums written out,
// on a block of 3 rows, 2 columns and 4 points; the outputs are added to.
TEST(GridPotentials, BlockContractionsIntoColumnsAndRows) {
  const int32_t P = 4, rows = 3, columns = 2;
  std::vector<double> blocks(rows * columns * P), in_rows(rows * P), in_columns(columns * P);
  for (size_t k = 0; k < blocks.size(); ++k) blocks[k] = 0.1 * static_cast<double>(k) - 0.7;
  for (size_t k = 0; k < in_rows.size(); ++k) in_rows[k] = 1.0 + 0.25 * static_cast<double>(k);
  for (size_t k = 0; k < in_columns.size(); ++k) in_columns[k] = -0.5 + 0.3 * static_cast<double>(k);
  std::vector<double> into_columns(columns * P, 2.0), into_rows(rows * P, -1.0);
  intd_grid_contract_into_columns(into_columns.data(), in_rows.data(), blocks.data(), P, columns, rows);
  intd_grid_contract_into_rows(into_rows.data(), in_columns.data(), blocks.data(), P, columns, rows);
  for (int32_t p = 0; p < P; ++p) {
    for (int32_t j = 0; j < columns; ++j) {
      double sum = 2.0;
      for (int32_t i = 0; i < rows; ++i) sum += blocks[(i * columns + j) * P + p] * in_rows[i * P + p];
      EXPECT_NEAR(into_columns[j * P + p], sum, 1e-14);
    }
    for (int32_t i = 0; i < rows; ++i) {
      double sum = -1.0;
      for (int32_t j = 0; j < columns; ++j) sum += blocks[(i * columns + j) * P + p] * in_columns[j * P + p];
      EXPECT_NEAR(into_rows[i * P + p], sum, 1e-14);
    }
  }
}

}  // namespace
}  // namespace kelvane
