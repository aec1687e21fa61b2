// The matrix-free model Hessian: the terms applied to vectors, all on one
// node or dealt over owners, equal the dense model Hessian times the vectors.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "geometry/model_hessian.h"
#include "geometry/optimize.h"
#include "qmmodel/overlap_pairs.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

TEST(ModelHessianApply, EqualsTheDenseMatrixPlusShift) {
  static bool created = (mem_hook(nullptr, int64_t{1} << 24, 0), true);
  (void)created;
  // A bent chain of carbons, nitrogens and hydrogens with every kind of term.
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> u(-0.3, 0.3);
  const int32_t n = 9, n3 = 27;
  const int32_t z[n] = {6, 6, 7, 1, 1, 1, 6, 1, 8};
  std::vector<double> x(n3);
  for (int32_t a = 0; a < n; ++a) {
    x[3 * a] = 1.4 * a + u(rng);
    x[3 * a + 1] = (a % 2) * 1.1 + u(rng);
    x[3 * a + 2] = (a % 3) * 0.7 + u(rng);
  }
  std::vector<double> H(n3 * (n3 + 1) / 2);
  opt_build_model_hessian(H.data(), x.data(), z, n);
  const double s = 0.0009765625;
  std::vector<double> v(2 * n3), dense(2 * n3, 0.0), product(2 * n3);
  for (double& e : v) e = u(rng);
  for (int32_t k = 0; k < 2; ++k)
    for (int32_t i = 0; i < n3; ++i) {
      double t = s * v[k * n3 + i];
      for (int32_t j = 0; j < n3; ++j) t += H[i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i] * v[k * n3 + j];
      dense[k * n3 + i] = t;
    }
  opt_model_hessian_product(product.data(), v.data(), x.data(), z, s, n, 2);
  for (int32_t i = 0; i < 2 * n3; ++i) EXPECT_NEAR(product[i], dense[i], 1e-12);

  // The terms dealt over three owners add up to the same product.
  std::vector<const ModelHessianElement*> rows(n);
  std::vector<double> radii(3 * n);
  opt_model_hessian_atom_parameters(rows.data(), radii.data(), z, n);
  std::vector<int32_t> offsets(n + 1);
  std::vector<int32_t> partners(qm_build_overlap_pairs(nullptr, offsets.data(), x.data(), radii.data(), n));
  qm_build_overlap_pairs(partners.data(), offsets.data(), x.data(), radii.data(), n);
  const std::vector<int32_t> owner{0, 1, 2, 0, 1, 2, 2, 1, 0};
  std::vector<double> sum(2 * n3, 0.0);
  for (int32_t node = 0; node < 3; ++node)
    opt_model_hessian_apply(sum.data(), v.data(), x.data(), rows.data(), partners.data(), offsets.data(),
                            owner.data(), node, n, 2);
  for (int32_t i = 0; i < 2 * n3; ++i) EXPECT_NEAR(sum[i] + s * v[i], dense[i], 1e-12);
}

}  // namespace
}  // namespace kelvane
