// The developer checks of LCCD+MP2 on water STO-3G with OH- as the first
// fragment (oxygen 1s frozen): the central differences of its correlation
// energy with respect to the AO Fock matrix, the dipole matrices of the
// localisation and the reference orbitals equal the analytic unrelaxed
// density, dipole weights and Lagrangian of the density stage.
#include <algorithm>
#include <cmath>
#include <vector>

#include "correlation/amplitudes/amplitudes.h"
#include "correlation/residuals/tests/residual_test_support.h"
#include "scf/localize.h"
#include "scf/post_scf.h"
#include "scf/scf_records.h"

namespace kelvane {
namespace {

using namespace residual_test;

double max_difference_local_checks(const std::vector<double>& a, const std::vector<double>& b, size_t first = 0) {
  double m = 0.0;
  for (size_t k = first; k < a.size(); ++k) m = std::max(m, std::fabs(a[k] - b[k]));
  return m;
}

TEST(LccdMp2Checks, CentralDifferencesEqualTheAnalyticDensityPieces) {
  double nuclear = 0.0;
  const int n = scf_test::load_hf_system(water(), "sto-3g.bas", &nuclear, nullptr, "Sxyz");
  const int64_t np = int64_t{n} * (n + 1) / 2, nn = int64_t{n} * n;
  double reference = 0, e1, ej, ek;
  printed([&] {
    scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                  "scfZ", &reference, &e1, &ej, &ek, &nuclear, 5, 5, n, 0, 1, 1e-12, 200);
  });
  // OH- first: the oxygen's five functions and the first hydrogen's one,
  // five electron pairs of which one is the frozen 1s.
  const LccdMp2Check c{"VNNNN", "S", "Sxyz", "Fa", "Ca", n, 1, 4, 6, 4, 1};
  rec_allocate("Dunrelaxed", 8 * np);
  rec_allocate("Wxyz", 8 * 3 * np);
  rec_allocate("Lagrangian", 8 * nn);
  AmplitudeIterationSettings s;
  s.No = c.No;
  s.Nv = c.Nv;
  s.iterations = 80;
  s.threshold = 1e-10;
  ClosedDensityRequest q;
  q.stage = 1;
  q.threshold = 1e-11;
  q.unrelaxed = "Dunrelaxed";
  q.lagrangian = "Lagrangian";
  printed([&] { cc_lccd_mp2_run("VNNNN", "S", "Sxyz", n, c.Nc, c.NO, c.M, q, "Wxyz", s); });

  // The localised orbitals of the run, for the checks at fixed orbitals.
  rec_allocate("Cloc", 8 * nn);
  printed([&] {
    scf_record_axpby("Cloc", "Ca", nullptr, 1.0, 0.0, 0, 0, 0, static_cast<int32_t>(nn));
    scf_localize_orbitals("Cloc", nullptr, "Ca", "Sxyz", c.Nc, c.NO, n);
    scf_localize_orbitals("Cloc", nullptr, "Ca", "Sxyz", c.Nc + c.NO, n - c.Nc - c.NO, n);
    cc_sort_orbitals_by_population("S", "Cloc", n, c.M, c.Nc, c.NO);
    cc_sort_orbitals_by_population("S", "Cloc", n, c.M, c.Nc + c.NO, n - c.Nc - c.NO);
  });
  std::vector<double> D, Wx, Y;
  printed([&] {
    D = cc_check_lccd_mp2_density(c, "Cloc");
    Wx = cc_check_lccd_mp2_dipole_weights(c);
    Y = cc_check_lccd_mp2_orbital_gradient_relocalised(c);
  });
  EXPECT_LT(max_difference_local_checks(D, get("Dunrelaxed", np)), 2e-8);
  EXPECT_LT(max_difference_local_checks(Wx, get("Wxyz", 3 * np)), 2e-8);
  EXPECT_LT(max_difference_local_checks(Y, get("Lagrangian", nn), static_cast<size_t>(n) * c.Nc), 2e-8);
  // The numbers are not all zero.
  EXPECT_GT(std::fabs(*std::max_element(Wx.begin(), Wx.end(), [](double a, double b) {
              return std::fabs(a) < std::fabs(b);
            })),
            1e-4);
  for (const char* name : {"Cloc", "Lagrangian", "Wxyz", "Dunrelaxed"}) rec_free(name);
}

}  // namespace
}  // namespace kelvane
