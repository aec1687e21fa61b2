// The grid analyses of the post-SCF report after a Kohn-Sham run: the
// promolecule partition of the fitted density (CHARGES).
#include <cmath>
#include <string>
#include <vector>

#include "dft/grid_basis_values.h"
#include "dft/kohn_sham/tests/ks_test_support.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "properties/atomic_partitions.h"
#include "properties/tests/properties_test_support.h"

namespace kelvane::test {
namespace {

constexpr const char* kCoarseGrid = "$grid accuracy=1e-6,1e-4 $end\n";

class GridAnalysis : public AnalysisTest {
 protected:
  std::string kohn_sham(const std::string& control, const char* molecule, const std::string& groups = "") {
    return energy("task=energy theory=dft " + control, std::string(molecule) + kSto3g + kSmallFit + kCoarseGrid +
                                                           "$scf convergence=1e-8 $end\n" + groups);
  }
  // The electrons of the fitted density sum_P (da + db)_P int chi_P, each
  // function integrated about its own atom on a radial mesh times the six
  // directions +-x, +-y, +-z (odd functions cancel).
  double fitted_electrons() {
    Molecule* mol = mol_read(0, "Molecule");
    Basis* fit = bas_read(0, "Basis2", mol);
    bas_compute_extents(fit, 1e-16);
    const int64_t m = fit->nfunc;
    const std::vector<double> a = read_doubles("da", m), b = read_doubles("db", m);
    std::vector<double> values(m), integral(m, 0.0);
    std::vector<int32_t> index(m), offsets(2);
    const int n = 6000;
    const double h = 15.0 / n;
    for (int32_t A = 0; A < mol->natom; ++A) {
      const int32_t list[2] = {A, -1};
      for (int i = 1; i <= n; ++i) {
        const double r = (i - 0.5) * h;
        for (int d = 0; d < 6; ++d) {
          double p[3] = {mol->xyz[3 * A], mol->xyz[3 * A + 1], mol->xyz[3 * A + 2]};
          p[d / 2] += d % 2 == 0 ? r : -r;
          const int32_t k = grid_basis_values(fit, p, list, values.data(), index.data(), offsets.data());
          for (int32_t q = 0; q < k; ++q) integral[index[q]] += 4 * M_PI / 6 * r * r * h * values[q];
        }
      }
    }
    mem_release(mol);
    double electrons = 0;
    for (int64_t P = 0; P < m; ++P) electrons += (a[P] + b[P]) * integral[P];
    return electrons;
  }
};

// A closed shell: zero spins, the two protons alike, the total line the
// electrons of the fitted density (which the Coulomb-metric fit of this small
// set keeps only to a few per cent).
TEST_F(GridAnalysis, ChargesOfClosedShellWater) {
  const std::string out = kohn_sham("print=charges", kWaterPeers);
  ASSERT_NE(out.find("\n Atomic partitions of the density:\n   atom    charge    spin\n"), std::string::npos) << out;
  std::vector<double> populations(6);
  testing::internal::CaptureStdout();
  prop_atomic_partitions("atomic_d", "da", "db", 1, populations.data());
  const std::string again = testing::internal::GetCapturedStdout();
  double electrons = 0;
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(populations[a], populations[3 + a], 1e-12) << a;  // alpha = beta
    electrons += populations[a] + populations[3 + a];
  }
  EXPECT_NEAR(populations[1], populations[2], 1e-6);
  EXPECT_NEAR(electrons, fitted_electrons(), 1e-4);
  EXPECT_LT(10.0 - 2 * populations[0] - 8.0, 0.0);  // oxygen takes electrons
  const std::vector<double> total = numbers_after(again, "  total");
  ASSERT_EQ(total.size(), 1u);
  EXPECT_NEAR(total[0], electrons, 1e-4);
  EXPECT_NE(again.find("  total   " ), std::string::npos);
  const auto table = [](const std::string& text) {
    const size_t from = text.find(" Atomic partitions");
    return text.substr(from, text.find('\n', text.find("  total", from)) - from);
  };
  EXPECT_EQ(table(out), table(again));
  expect_pool_balanced();
}

// Without a Kohn-Sham run there is no fitted density to divide.
TEST_F(GridAnalysis, ChargesNeedAKohnShamRun) {
  set_up("$control task=energy theory=hf print=charges $end\n" + std::string(kWaterPeers) + kSto3g);
  const std::string out = evaluate(0, true);
  EXPECT_NE(out.find("print CHARGES: needs the grid and the fitted density of a Kohn-Sham run"), std::string::npos)
      << out;
}

}  // namespace
}  // namespace kelvane::test
