// Energies of the whole general CI after a Hartree-Fock calculation of water
// at the reference geometry: CISD and full CI limits of the class spaces
// against the reference values, and the singles space of the Hartree-Fock
// determinant.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "correlation/gci/gci_driver.h"
#include "scf/hf_scf.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

// Water of the reference tables (bohr).
std::vector<basis_test::TestAtom> peers_water() {
  return {{8, 0.0, 0.0, 0.0}, {1, 0.0, 1.430428809173, 1.107157044534}, {1, 0.0, -1.430428809173, 1.107157044534}};
}

TEST(GciEnergies, WaterLimitsEqualTheReferenceEnergies) {
  struct Row {
    const char* basis;
    int nc, no, nf, na, level;
    double energy;  // < 0: the Hartree-Fock energy
    int mode = 0;   // 0 direct, 1 listed Hamiltonian, -1 contracted
  };
  // Without active orbitals the contracted space is the CI space: CCI2 is
  // CISD and CCI1 the Hartree-Fock energy.
  const Row rows[] = {{"sto-3g.bas", 0, 5, 0, 0, 2, -75.01170131547791}, {"sto-3g.bas", 0, 5, 0, 0, 4, -75.01170131547791},
                      {"sto-3g.bas", 0, 1, 5, 4, 4, -75.01240365895922}, {"sto-3g.bas", 0, 5, 0, 0, 1, 0.0},
                      {"6-31g.bas", 0, 5, 0, 0, 2, -76.11405820575202},  {"cc-pvdz.bas", 1, 4, 0, 0, 2, -76.22995437226685},
                      {"sto-3g.bas", 0, 5, 0, 0, 4, -75.01170131547791, 1}, {"sto-3g.bas", 0, 1, 5, 4, 4, -75.01240365895922, 1},
                      {"sto-3g.bas", 0, 5, 0, 0, 2, -75.01170131547791, -1}, {"sto-3g.bas", 0, 5, 0, 0, 1, 0.0, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.basis << " nc=" << row.nc << " no=" << row.no << " nf=" << row.nf
                                    << " level=" << row.level << " mode=" << row.mode);
    double nuclear = 0.0;
    const int n = scf_test::load_hf_system(peers_water(), row.basis, &nuclear);
    double escf = 0, e1, ej, ek;
    scf_test::printed([&] {
      scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG",
                    "scfX", "scfZ", &escf, &e1, &ej, &ek, &nuclear, 5, 5, n, 0, 1, 1e-11, 200);
    });
    double e = 0.0;
    const std::string out = scf_test::printed([&] {
      gci_run_general_ci("H", "VNNNN", "Ca", &nuclear, row.nc, row.no, row.nf, row.na, row.na, n, 1, row.mode,
                         row.level, 1e-8, &e);
    });
    EXPECT_NEAR(e, row.energy < 0 ? row.energy : escf, 1e-8) << out;
    // Without a frozen core E0 is the nuclear repulsion.
    char e0[40];
    std::snprintf(e0, sizeof e0, " E0=%15.10lf", nuclear);
    if (row.nc == 0) {
      EXPECT_NE(out.find(e0), std::string::npos) << out;
    }
  }
}

}  // namespace
}  // namespace kelvane
