// The analytic Kohn-Sham Hessian against central differences of the
// analytic gradient and dipole, and its refusals.
#include <cmath>
#include <string>
#include <vector>

#include "properties/tests/properties_test_support.h"

namespace kelvane::test {
namespace {

// A small s and p fitting set of H, N and O.
constexpr const char* kFit =
    "$basis2\n"
    "1 3\n0 1\n 4.0 1.0\n0 1\n 1.0 1.0\n1 1\n 1.0 1.0\n"
    "7 6\n0 1\n 50.0 1.0\n0 1\n 12.0 1.0\n0 1\n 3.0 1.0\n0 1\n 0.8 1.0\n1 1\n 3.0 1.0\n1 1\n 0.8 1.0\n"
    "8 6\n0 1\n 60.0 1.0\n0 1\n 15.0 1.0\n0 1\n 4.0 1.0\n0 1\n 1.0 1.0\n1 1\n 4.0 1.0\n1 1\n 1.0 1.0\n"
    "$end\n";

// STO-3G of N.
constexpr const char* kSto3gN =
    "$basis\n"
    "1 1\n0 3\n 3.42525091 0.15432897\n 0.62391373 0.53532814\n 0.16885540 0.44463454\n"
    "7 3\n0 3\n 99.1061690 0.15432897\n 18.0523120 0.53532814\n 4.8856602 0.44463454\n"
    "0 3\n 3.7804559 -0.09996723\n 0.8784966 0.39951283\n 0.2857144 0.70011547\n"
    "1 3\n 3.7804559 0.15591627\n 0.8784966 0.60768372\n 0.2857144 0.39195739\n"
    "$end\n";

constexpr const char* kAmidogen =
    "$molecule multiplicity=2 units=b cartesian\n"
    " 7 0 0 0.15\n"
    " 1 0  1.52 -1.05\n"
    " 1 0 -1.52 -1.05\n"
    "$end\n";

class KohnShamHessian : public AnalysisTest {
 protected:
  // Set-up of theory DFT; the SCF and the responses converged tightly.
  void prepare(const char* molecule, const char* basis, const std::string& scf, const std::string& dft) {
    set_up("$control task=hessian theory=dft $end\n" + std::string(molecule) + basis + kFit +
           "$scf convergence=1e-9,1e-7 " + scf + " $end\n" + dft + "$grid accuracy=1e-6,1e-4 $end\n");
  }
  // The extended triangle after one level-2 evaluation.
  std::vector<double> analytic(int32_t natom) {
    evaluate(2);
    const int64_t P = 3 * natom + 3;
    return read_doubles("Hessian", P * (P + 1) / 2);
  }
  // Gradient and dipole at the geometry xyz (the grid kept).
  std::vector<double> gradient_and_dipole(const std::vector<double>& xyz) {
    set_geometry(xyz);
    evaluate(1);
    std::vector<double> g = read_doubles("Gradient", static_cast<int64_t>(xyz.size()));
    const std::vector<double> mu = read_doubles("Dipole", 3);
    g.insert(g.end(), mu.begin(), mu.end());
    return g;
  }
  // Every element of the nuclear Hessian and of "DipoleX" against central
  // differences (h = 1e-3 bohr) of the gradient and the dipole, for the
  // coordinates in `which`; rows sum to zero over the atoms. The field
  // enters the energy as +F.mu, so d2E/dR dF = +d mu/dR.
  void expect_matches_differences(const std::vector<double>& H, const std::vector<size_t>& which) {
    const int32_t keep = 0;
    rec_write("grid_adapt", 0, &keep, 4);
    const std::vector<double> xyz = geometry();
    const size_t n3 = xyz.size();
    const std::vector<double> dipx = read_doubles("DipoleX", static_cast<int64_t>(3 * n3));
    auto h_at = [&](size_t i, size_t j) { return i >= j ? H[i * (i + 1) / 2 + j] : H[j * (j + 1) / 2 + i]; };
    for (size_t i = 0; i < n3; ++i)
      for (size_t c = 0; c < 3; ++c) {
        double sum = 0;
        for (size_t a = 0; a < n3 / 3; ++a) sum += h_at(i, 3 * a + c);
        EXPECT_NEAR(sum, 0.0, 1e-6) << "row " << i << " direction " << c;
      }
    const double h = 1e-3;
    for (size_t k : which) {
      std::vector<double> plus = xyz, minus = xyz;
      plus[k] += h;
      minus[k] -= h;
      const std::vector<double> gp = gradient_and_dipole(plus), gm = gradient_and_dipole(minus);
      for (size_t i = 0; i < n3; ++i)
        EXPECT_NEAR(h_at(k, i), (gp[i] - gm[i]) / (2 * h), 1e-5) << "element " << k << "," << i;
      for (size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(dipx[3 * k + c], (gp[n3 + c] - gm[n3 + c]) / (2 * h), 1e-5) << "dipole " << k << "," << c;
    }
    set_geometry(xyz);
  }
};

TEST_F(KohnShamHessian, ClosedShellMatchesDifferencesOfTheGradient) {
  prepare(kWaterSto3g, kSto3g, "", "$dft functional=pbe $end\n");
  const std::vector<double> H = analytic(3);
  // The oxygen's y, the first hydrogen's x and y, the out-of-plane z of a hydrogen.
  expect_matches_differences(H, {1, 3, 4, 5});
}

}  // namespace
}  // namespace kelvane::test
