// Molecular matrices of the parameter-function model from a constructed data
// set of two species: one atom gives its own blocks only; for three atoms the
// four contraction gradients and the pair-energy gradient equal central
// differences and sum to zero.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "nddo/cluster_algebra.h"
#include "nddo/four_l_tensors.h"
#include "nddo/nddo_data.h"
#include "nddo/param_matrices.h"
#include "nddo/tests/nddo_species_util.h"
#include "nddo/tests/param_test_data.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Checks the model's energies and matrices by reducing each to one scalar that can be
// differentiated numerically. Both tests first run the pool helper, whose static initialiser calls
// mem_hook a single time, and then read one shared constant data set. Symmetric matrices are held
// as packed lower triangles. The weights given to a gradient routine are the ones that contract
// the matching matrix, so both sides of a comparison describe the same function of the
// coordinates.
void ensure_pool_param_matrices() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 27, 0), true);
  (void)pool;
}

// Size of a packed lower triangle of order n, and also the offset of row n. Element (p, q) needs q
// <= p: (2, 1) is at 3 + 1 = 4.
int64_t tri_param_matrices(int64_t n) { return n * (n + 1) / 2; }

// Built on the first call and kept by the static pointer, which frees it at exit; callers only
// borrow the result.
const NddoData* data_param_matrices() {
  static std::unique_ptr<NddoData, species_test::FreeData> d = species_test::make_param_data();
  return d.get();
}

TEST(NddoParamMatrices, OneAtomHasItsOwnBlocksOnly) {
  ensure_pool_param_matrices();
  const double xyz[3] = {0.1, 0.2, 0.3};
  const int32_t Z[1] = {6};
  double E = 0.0;
  EXPECT_EQ(nddo_param_pair_energy(&E, xyz, Z, data_param_matrices(), 1), -5.3);
  const int32_t nf = 4 + 9;
  // The gradient starts at 1.0, so the zeros expected at the end cannot come from a buffer that
  // was left untouched.
  std::vector<double> S(tri_param_matrices(nf)), H(tri_param_matrices(nf)), G(nddo_supermatrix_size(nf)), g(3, 1.0);
  nddo_param_overlap_matrix(S.data(), xyz, Z, data_param_matrices(), 1);
  for (int32_t p = 0; p < nf; ++p)
    for (int32_t q = 0; q <= p; ++q) EXPECT_EQ(S[tri_param_matrices(p) + q], p == q ? 1.0 : 0.0);
  nddo_param_one_electron_matrix(H.data(), xyz, Z, data_param_matrices(), 1);
  EXPECT_EQ(H[0], data_param_matrices()->one_centre[0].foo[0]);
  // Function 2 belongs to the p shell, so its diagonal element, at 3 + 2 = 5, takes the l = 1
  // entry, while function 0 takes the l = 0 entry.
  EXPECT_EQ(H[tri_param_matrices(2) + 2], data_param_matrices()->one_centre[0].foo[1]);
  nddo_param_pair_energy_gradient(g.data(), xyz, Z, data_param_matrices(), 1);
  nddo_param_one_electron_gradient(H.data(), g.data(), xyz, Z, data_param_matrices(), 1);
  nddo_param_two_electron_gradient(G.data(), g.data(), xyz, Z, data_param_matrices(), 1);
  for (double x : g) EXPECT_EQ(x, 0.0);
}

TEST(NddoParamMatrices, GradientsMatchCentralDifferences) {
  ensure_pool_param_matrices();
  // X, Y, X: two atoms of equal number and a third with three-centre terms.
  const int32_t Z[3] = {6, 1, 6}, natom = 3, nf = 4 + 1 + 4 + 9 + 1 + 9;
  std::vector<double> xyz = {0.0, 0.0, 0.0, 1.3, 0.9, -0.4, -0.5, 1.6, 1.1};
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> M(tri_param_matrices(nf)), D(tri_param_matrices(nf)), P(nddo_supermatrix_size(nf));
  for (double& x : M) x = u(gen);
  for (double& x : D) x = u(gen);
  for (double& x : P) x = 0.1 * u(gen);
  // Scalar whose derivative the gradient routine selected by the same number must return: 0 pair
  // energy, 1 overlap, 2 one-electron, otherwise two-electron.
  const auto energy = [&](const std::vector<double>& at, int32_t which) {
    std::vector<double> S(tri_param_matrices(nf)), H(tri_param_matrices(nf)), G(P.size());
    double E = 0.0;
    switch (which) {
      case 0:
        nddo_param_pair_energy(&E, at.data(), Z, data_param_matrices(), natom);
        return E;
      case 1:
        nddo_param_overlap_matrix(S.data(), at.data(), Z, data_param_matrices(), natom);
        break;
      case 2:
        nddo_param_one_electron_matrix(S.data(), at.data(), Z, data_param_matrices(), natom);
        break;
      default:
        nddo_param_two_electron_supermatrix(G.data(), at.data(), Z, data_param_matrices(), natom);
        return nddo_contract_packed_supermatrices(G.data(), P.data(), nf);
    }
    const std::vector<double>& W = which == 1 ? M : D;
    // The sum runs over the full square, so each off-diagonal element of the packed triangle
    // counts twice; p and q are swapped when p < q to stay inside it.
    for (int32_t p = 0; p < nf; ++p)
      for (int32_t q = 0; q < nf; ++q) E += W[p >= q ? tri_param_matrices(p) + q : tri_param_matrices(q) + p] * S[p >= q ? tri_param_matrices(p) + q : tri_param_matrices(q) + p];
    return E;
  };
  for (int32_t which = 0; which < 4; ++which) {
    std::vector<double> g(3 * natom, 0.0);
    if (which == 0) nddo_param_pair_energy_gradient(g.data(), xyz.data(), Z, data_param_matrices(), natom);
    if (which == 1) nddo_param_overlap_gradient(M.data(), g.data(), xyz.data(), Z, data_param_matrices(), natom);
    if (which == 2) nddo_param_one_electron_gradient(D.data(), g.data(), xyz.data(), Z, data_param_matrices(), natom);
    if (which == 3) nddo_param_two_electron_gradient(P.data(), g.data(), xyz.data(), Z, data_param_matrices(), natom);
    double sum[3] = {0.0, 0.0, 0.0}, big = 0.0;
    for (int32_t c = 0; c < 3 * natom; ++c) {
      std::vector<double> p(xyz), m(xyz);
      p[c] += 1e-4;
      m[c] -= 1e-4;
      // The two points are 2e-4 apart, and the truncation error falls with the square of the step.
      const double fd = (energy(p, which) - energy(m, which)) / 2e-4;
      EXPECT_NEAR(g[c], fd, 1e-7 * std::max(1.0, std::fabs(fd))) << which << " " << c;
      sum[c % 3] += g[c];
      big = std::max(big, std::fabs(g[c]));
    }
    // Moving all atoms together changes nothing, so the atoms' contributions cancel along each
    // axis.
    for (double s : sum) EXPECT_NEAR(s, 0.0, 1e-10) << which;
    // Without this bound, a gradient and an energy that both vanished would pass every check
    // above.
    EXPECT_GT(big, 1e-3) << which;
  }
}

}  // namespace
}  // namespace kelvane
