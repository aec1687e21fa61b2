// Shell grids and point-set transforms: the overlap on a dense shell grid
// against the analytic overlap, the adjoint pair of transforms, and the
// edge cases of the expansions.
#include <gtest/gtest.h>

#include <vector>

#include "grid/grid_record.h"
#include "grid/grid_shell_points.h"
#include "grid/grid_sphere.h"
#include "grid/radial_map.h"
#include "grid/tests/grid_test_support.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace grid_test;

// s, p and d shells on O and H (no tight primitives), so that a modest grid
// integrates the overlap to 1e-6.
const char* const kSmooth =
    "$basis\n"
    "1 2\n0 2\n 2.0 0.4\n 0.5 0.7\n1 1\n 0.9 1.0\n"
    "8 3\n0 2\n 5.0 0.5\n 1.1 0.6\n1 1\n 1.3 1.0\n2 1\n 0.8 1.0\n"
    "$end\n";

// A shell grid with `radial` shells of `code` points per atom (radial map
// with scale R), frames from the atoms.
ShellGrid* make_shell_grid(const double* xyz, int32_t natoms, int32_t radial, int32_t code, double R) {
  ShellGrid* set = grid_allocate_shell_grid(natoms, natoms * radial);
  set->npoints = natoms * radial * code;
  for (int32_t a = 0; a < natoms; ++a) {
    set->atom_first_shell[a] = a * radial;
    grid_atom_frame(set->frame + 9 * a, xyz, a, natoms);
    for (int32_t i = 0; i < radial; ++i) {
      double r, w;
      grid_radial_point(&r, &w, R, radial, i);
      const int32_t k = a * radial + i;
      set->shell_radius[k] = r;
      set->shell_weight[k] = 12.566370614359172 * r * r * w;
      set->shell_code[k] = code;
    }
  }
  set->atom_first_shell[natoms] = natoms * radial;
  return set;
}

TEST(ShellGridPoints, OverlapOnADenseGridApproachesTheAnalyticOverlap) {
  System sys;
  sys.load_text(water_like(), kSmooth);
  ShellGrid* set = make_shell_grid(sys.bas->xyz, sys.N, 80, 434, 3.0);
  std::vector<double> w(set->npoints), x(3 * set->npoints);
  grid_shell_grid_weights(w.data(), x.data(), sys.bas->xyz, set);
  std::vector<double> S(sys.np, 0.0), exact(sys.np, 0.0);
  grid_overlap_on_points(S.data(), x.data(), w.data(), sys.bas, 1e-14, set->npoints);
  intd_overlap(exact.data(), sys.bas, 1e-16);
  double worst = 0;
  for (int64_t k = 0; k < sys.np; ++k) worst = std::max(worst, std::fabs(S[k] - exact[k]));
  EXPECT_LT(worst, 1e-6);
  // It adds: a second call doubles S.
  std::vector<double> twice(S);
  grid_overlap_on_points(twice.data(), x.data(), w.data(), sys.bas, 1e-14, set->npoints);
  for (int64_t k = 0; k < sys.np; ++k) EXPECT_NEAR(twice[k], 2 * S[k], 1e-12);
  mem_release(set);
}

TEST(ShellGridPoints, TransformsAreWeightedAdjointsAndDenseTableAgrees) {
  System sys;
  sys.load_text(water_like(), kGeneralLibrary);
  const int32_t n = 40, nbf = static_cast<int32_t>(sys.n);
  std::vector<double> points = random_numbers(3 * n, 3), weights = random_numbers(n, 4);
  for (double& p : points) p *= 5.0;
  points[0] = 90.0;  // a point where no function is significant
  const std::vector<double> A = random_numbers(static_cast<size_t>(nbf) * nbf, 5), X = random_numbers(static_cast<size_t>(nbf) * n, 6);
  std::vector<double> FA(static_cast<size_t>(nbf) * n, 7.0), Y(static_cast<size_t>(nbf) * nbf, 0.0);
  grid_functions_to_points(FA.data(), A.data(), points.data(), sys.bas, 1e-10, n);
  grid_points_to_functions(Y.data(), X.data(), points.data(), weights.data(), sys.bas, 1e-10, n);
  // sum_p w_p <X(:, p), F(A)(:, p)> = <Y, A>.
  double left = 0, right = 0;
  for (int32_t r = 0; r < nbf; ++r)
    for (int32_t p = 0; p < n; ++p) left += weights[p] * X[r * n + p] * FA[r * n + p];
  for (size_t k = 0; k < Y.size(); ++k) right += Y[k] * A[k];
  EXPECT_NEAR(left, right, 1e-12 * (1 + std::fabs(left)));
  for (int32_t r = 0; r < nbf; ++r) EXPECT_EQ(FA[r * n], 0.0);  // zero column at the far point
  // Dense table: the values of every function, zero where screened.
  std::vector<double> table(static_cast<size_t>(n) * nbf, 3.0);
  grid_basis_values_dense(table.data(), points.data(), sys.bas, n);
  const std::vector<int32_t> list = all_atoms(sys.N);
  for (int32_t p = 0; p < n; ++p) {
    const PointValues v = values_at(sys.bas, &points[3 * p], list, 0);
    std::vector<double> row(nbf, 0.0);
    for (int32_t i = 0; i < v.n; ++i) row[v.index[i]] = v.v[i];
    for (int32_t f = 0; f < nbf; ++f) EXPECT_EQ(table[p * nbf + f], row[f]);
  }
  for (int32_t f = 0; f < nbf; ++f) EXPECT_EQ(table[f], 0.0);
}

TEST(ShellGridPoints, OneAtomShellsAndNodePoints) {
  basis_test::ensure_runtime();
  const double xyz[3] = {0.2, 0.1, -0.3};
  ShellGrid* set = make_shell_grid(xyz, 1, 5, 26, 2.0);
  std::vector<double> w(set->npoints), x(3 * set->npoints);
  grid_shell_grid_weights(w.data(), x.data(), xyz, set);
  for (int32_t k = 0; k < 5; ++k) {
    double sum = 0;
    for (int i = 0; i < 26; ++i) sum += w[26 * k + i];
    EXPECT_NEAR(sum, set->shell_weight[k], 1e-13 * set->shell_weight[k]);
  }
  mem_release(set);
  // Two atoms, every shell on node 0: the same points and weights; node 1 has none.
  const double two[6] = {0, 0, 0, 0.3, 1.2, 0.4};
  set = make_shell_grid(two, 2, 4, 50, 2.0);
  std::vector<double> w2(set->npoints), x2(3 * set->npoints), wn(set->npoints), xn(3 * set->npoints);
  grid_shell_grid_weights(w2.data(), x2.data(), two, set);
  std::vector<int32_t> map(set->nshells, 0);
  EXPECT_EQ(grid_shell_grid_node_points(wn.data(), xn.data(), two, set, map.data(), 0), set->npoints);
  EXPECT_EQ(wn, w2);
  EXPECT_EQ(xn, x2);
  EXPECT_EQ(grid_shell_grid_node_points(wn.data(), nullptr, two, set, map.data(), 1), 0);
  mem_release(set);
}

}  // namespace
}  // namespace kelvane
