// The fitted first-order magnetic step: "Fh" from the stored magnetic
// three-centre integrals equals twice the integral-direct field derivative
// of the fitted Coulomb matrix of the closed-shell density; the exchange
// matrices are printed and every scratch record is gone afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "integrals/drivers/fit_coulomb_setup.h"
#include "integrals/drivers/fit_magnetic.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "molecule/basis_record.h"
#include "ri/ri_magnetic_first_order.h"
#include "ri/tests/ri_hf_test_support.h"

namespace kelvane {
namespace {

using namespace ri_hf_test;

TEST(RiMagnetic, FirstOrderCoulombIsTheFieldDerivativeOfTheFittedMatrix) {
  RiHfSystem s;
  s.load(water(), "cc-pvdz.bas");
  const std::string counts = printed_or_stop([&] {
    intd_coulomb_fit_setup("Molecule", "Basis", "Basis2", "QNNh", "Kprh", "Krrh", nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, "IhMNN", "VhMNN", 0, 0, 1e-14, 1e-10);
  });
  EXPECT_NE(counts.find(" integrals total\n"), std::string::npos) << counts;
  const int32_t n = s.n, occupied = 5;
  const int64_t nn = int64_t{n} * (n + 1) / 2, M = s.M;
  declare("Fh", 3 * nn);
  const std::string out = printed_or_stop([&] {
    scf_magnetic_first_order_fitted("IMNN", "VMNN", "IhMNN", "VhMNN", "VMM", "Fh", "Ca", "D1mag", "F1mag", occupied,
                                    n);
  });
  int fk = 0;
  for (size_t at = out.find("FK:\n"); at != std::string::npos; at = out.find("FK:\n", at + 1)) ++fk;
  EXPECT_EQ(fk, 3) << out;
  for (const char* name : {"D1mag", "F1mag", "mag.Y", "Vmno", "Vhmno"}) EXPECT_EQ(rec_exists(name), 0) << name;

  // reference: the closed-shell density, its fit with the inverse metric,
  // the integral-direct field derivative (which carries the factor 1/2)
  const std::vector<double> C = get("Ca", int64_t{n} * n);
  std::vector<double> D(nn, 0.0);
  for (int32_t k = 0; k < occupied; ++k)
    for (int64_t a = 0, x = 0; a < n; ++a)
      for (int64_t b = 0; b <= a; ++b, ++x) D[x] += 2 * C[k * n + a] * C[k * n + b];
  Molecule* mol = mol_read(1, "Molecule");
  Basis* bas = bas_read(1, "Basis", mol);
  Basis* fit = bas_read(1, "Basis2", mol);
  std::vector<double> gamma(M), c(M, 0.0), J(3 * nn, 0.0);
  intd_fit_project_density(D.data(), gamma.data(), bas, fit, 1, 0.0, 1e-15);
  const std::vector<double> inverse = get("VMM", M * (M + 1) / 2);
  for (int64_t i = 0; i < M; ++i)
    for (int64_t j = 0; j < M; ++j) {
      const int64_t r = std::max(i, j), q = std::min(i, j);
      c[i] += inverse[r * (r + 1) / 2 + q] * gamma[j];
    }
  intd_coulomb_from_fit_magnetic(J.data(), c.data(), bas, fit, 1, 1e-15);
  mem_release(mol);
  const std::vector<double> Fh = get("Fh", 3 * nn);
  double worst = 0, scale = 0;
  for (int64_t k = 0; k < 3 * nn; ++k) {
    worst = std::fmax(worst, std::fabs(Fh[k] - 2 * J[k]));
    scale = std::fmax(scale, std::fabs(Fh[k]));
  }
  EXPECT_GT(scale, 1e-2);
  EXPECT_LT(worst, 1e-9 * scale);
  for (const char* name : {"Fh", "VhMNN", "IhMNN"}) rec_free(name);
}

}  // namespace
}  // namespace kelvane
