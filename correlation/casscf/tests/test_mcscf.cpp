// The MCSCF driver on water STO-3G: with every orbital active the energy
// is the full CI.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "correlation/active_space.h"
#include "correlation/casscf/casscf.h"
#include "correlation/casscf/mcscf.h"
#include "correlation/ci/dci_solver.h"
#include "correlation/ci/layout.h"
#include "correlation/mcscf_orbitals.h"
#include "correlation/transform.h"
#include "integrals/fock/active_contractions.h"
#include "runtime/runtime.h"
#include "scf/hf_scf.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

// Water STO-3G at the peers' geometry with converged RHF orbitals in "Ca".
int rhf_water(double* nuclear, double* rhf) {
  const int n = scf_test::load_hf_system(
      {{8, 0.0, 0.0, 0.0}, {1, 0.0, 1.430428809173, 1.107157044534}, {1, 0.0, -1.430428809173, 1.107157044534}},
      "sto-3g.bas", nuclear);
  double e1, ej, ek;
  scf_test::printed([&] {
    scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                  "scfZ", rhf, &e1, &ej, &ek, nuclear, 5, 5, n, 0, 1, 1e-11, 200);
  });
  return n;
}

// One state; the printed output.
std::string run_mcscf(double nuclear, double* energy, int n, int Nc, int No, int Nactive, int nci, int iterations,
                      double threshold = 1e-6) {
  const double weight = 1.0;
  testing::internal::CaptureStdout();
  corr_mcscf("S", "H", "VNNNN", "Ca", "ea", "Da", "Db", "D", "W", "Rnnno", "Rnnoo", "Rnono", "Rnooo", "Roooo", "Poooo",
             &nuclear, energy, &weight, Nc, No, Nactive, Nactive, n, nci, 1, threshold, iterations, 0);
  return testing::internal::GetCapturedStdout();
}

TEST(Mcscf, WaterMinimalBasisAllActiveIsFullCi) {
  double nuclear = 0, rhf = 0;
  const int n = rhf_water(&nuclear, &rhf);
  ASSERT_EQ(n, 7);
  double energy = 0;
  const std::string out = run_mcscf(nuclear, &energy, n, 0, 7, 5, 10, 6);
  // Full CI, water STO-3G at this geometry (all electrons).
  EXPECT_NEAR(energy, -75.01240365895922, 1e-8) << out;
  EXPECT_NE(out.find(" MCSCF Calculation:"), std::string::npos);
  EXPECT_NE(out.find(" ITERATION  0: E ="), std::string::npos);
  EXPECT_NE(out.find(" o:"), std::string::npos);
  // The densities: tr(D S) = 10 electrons.
  const std::vector<double> D = scf_test::get("D", 28), S = scf_test::get("S", 28);
  double tr = 0;
  for (int p = 0, k = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q, ++k) tr += (p == q ? 1.0 : 2.0) * D[k] * S[k];
  EXPECT_NEAR(tr, 10.0, 1e-10);
}

TEST(Mcscf, WaterMinimalBasisSmallActiveSpaceConverges) {
  // CAS(4,4) over three inactive orbitals: the largest orbital gradient
  // falls below the threshold and the energy lies between RHF and full CI.
  double nuclear = 0, rhf = 0;
  const int n = rhf_water(&nuclear, &rhf);
  double energy = 0;
  const std::string out = run_mcscf(nuclear, &energy, n, 3, 4, 2, 4, 40);
  EXPECT_EQ(out.find("Warning"), std::string::npos) << out;
  EXPECT_LT(energy, rhf - 1e-3) << out;
  EXPECT_NEAR(rhf, -74.96292824649963, 1e-8);
  EXPECT_GT(energy, -75.01240365895922);
}

// Block-wise finite-difference check of the orbital gradient: each element
// of the gradient against the central difference of the CAS-CI energy
// along the rotation the driver applies.
struct PassRecords {
  int64_t n, Nc, No, P, F;
  explicit PassRecords(int n_, int Nc_, int No_, int Na, int Nb, int nci) : n(n_), Nc(Nc_), No(No_) {
    P = No * (No + 1) / 2;
    F = corr_mcscf_rotation_length(n_, Nc_, No_);
    int64_t NK = 0, MT = 0;
    dci_setup_string_blocks(nullptr, nullptr, nullptr, nullptr, &NK, &MT, Na, Nb, No_, nci);
    const int64_t d = n * (n + 1) / 2;
    for (auto [name, size] : std::vector<std::pair<const char*, int64_t>>{
             {"ci.T", NK}, {"ci.E", 1}, {"ci.Dw", P}, {"ci.Pw", P * (P + 1) / 2}, {"ci.H", P},
             {"ci.R", P * (P + 1) / 2}, {"ci.Daw", P}, {"ci.Dbw", P}, {"mc.Fc", d}, {"mc.Fo", d},
             {"mc.Dc", d}, {"mc.Gno", n * n}, {"mc.G", F}, {"mc.Z", F}, {"mc.X", F}, {"mc.Xr", F}})
      rec_allocate(name, 8 * size);
  }
  ~PassRecords() {
    for (const char* name : {"Poooo", "Roooo", "Rnooo", "Rnnoo", "Rnono", "Rnnno"})
      if (rec_exists(name)) rec_free(name);
    for (const char* name : {"mc.Xr", "mc.X", "mc.Z", "mc.G", "mc.Gno", "mc.Dc", "mc.Fo", "mc.Fc", "ci.Dbw", "ci.Daw",
                             "ci.R", "ci.H", "ci.Pw", "ci.Dw", "ci.E", "ci.T"})
      rec_free(name);
  }
};

// CAS-CI energy at the orbitals in "Ca" and (with grad) the orbital gradient.
double cas_energy(double nuclear, int n, int Nc, int No, int Na, int Nb, int nci, std::vector<double>* grad,
                  int first = 0) {
  double core = nuclear, g = 0, weight = 1.0;
  corr_active_core_hamiltonian("ci.H", "mc.Fc", "mc.Dc", "Ca", "H", "VNNNN", &core, n, Nc, No);
  corr_transform_first_index("Rnnno", "VNNNN", "Ca", n, Nc, No);
  corr_transform_second_index("Rnono", "Rnnoo", "Rnnno", "Ca", n, Nc, No);
  corr_transform_third_index("Rnooo", "Rnnoo", "Ca", n, Nc, No);
  corr_transform_fourth_index("Roooo", "Rnooo", "Ca", n, Nc, No);
  corr_gather_active_integrals("ci.R", "Roooo", No);
  scf_test::printed([&] {
    dci_solve_davidson("ci.H", "ci.R", "ci.Daw", "ci.Dbw", "ci.Dw", "ci.Pw", "ci.T", "ci.E", &core, &weight, Na, Nb,
                       No, nci, 1, -1, -1, 0, 1e-10, 0);
  });
  const double E = scf_test::get("ci.E", 1)[0];
  if (grad) {
    corr_scatter_active_density("ci.Pw", "Poooo", 0, No);
    jk_build_active_gradient_rows("mc.Gno", "Rnooo", "Poooo", n, Nc, No);
    jk_build_active_fock("mc.Fo", "Rnnoo", "Rnono", "ci.Dw", n, No);
    corr_mcscf_generalized_fock("mc.Gno", "mc.Fc", "mc.Fo", "Ca", "ci.Dw", n, Nc, No);
    corr_mcscf_orbital_gradient("mc.G", "mc.Z", "mc.Gno", "mc.Fo", "Ca", "ea", &g, n, Nc, No, Na, Nb, first);
    *grad = scf_test::get("mc.G", corr_mcscf_rotation_length(n, Nc, No));
  }
  return E;
}

TEST(Mcscf, OrbitalGradientMatchesFiniteDifferencesBlockByBlock) {
  // A complete CI (the active-active rotations redundant) and a singles CI
  // (rotations between the occupied and the empty active orbitals count).
  for (const int nci : {4, 1}) {
    double nuclear = 0, rhf = 0;
    const int n = rhf_water(&nuclear, &rhf);
    const int Nc = 3, No = 3, Na = 2, Nb = 2;
    PassRecords records(n, Nc, No, Na, Nb, nci);
    std::vector<double> g;
    cas_energy(nuclear, n, Nc, No, Na, Nb, nci, &g, 1);  // canonical start
    // A rotation away from the start so that no block is zero by symmetry.
    const int64_t F = records.F, Fr = F - No;
    std::vector<double> x(Fr);
    for (int64_t k = 0; k < Fr; ++k) x[k] = 0.03 * std::sin(1.0 + 3.7 * k);
    scf_test::put("mc.Xr", x);
    casscf_rotate_orbitals("mc.Xr", "Ca", n, Nc, No, 1);
    const std::vector<double> C0 = scf_test::get("Ca", int64_t{n} * n);
    cas_energy(nuclear, n, Nc, No, Na, Nb, nci, &g);
    const int64_t aa = int64_t{Nc} * No, end = aa + int64_t{No} * (No + 1) / 2;
    const double h = 1e-4;
    int checked[4] = {0, 0, 0, 0};
    for (int64_t k = 0; k < F; ++k) {
      if (k >= aa && k < end) {
        int64_t t = 0;
        while ((t + 1) * (t + 2) / 2 <= k - aa) ++t;
        if (k - aa == t * (t + 1) / 2 + t) continue;
      }
      double e[2];
      for (int s = 0; s < 2; ++s) {
        std::vector<double> step(F, 0.0);
        step[k] = s == 0 ? h : -h;
        scf_test::put("Ca", C0);
        scf_test::put("mc.X", step);
        corr_mcscf_rotation_step("mc.X", "mc.Xr", Nc, No, F);
        casscf_rotate_orbitals("mc.Xr", "Ca", n, Nc, No, 1);
        e[s] = cas_energy(nuclear, n, Nc, No, Na, Nb, nci, nullptr);
      }
      // dE/dx = 2 (F_pq - F_qp) with the generalized Fock matrix F = 2 G:
      // four times the gradient element.
      const double fd = (e[0] - e[1]) / (2 * h);
      EXPECT_NEAR(fd, 4.0 * g[k], 2e-6 + 1e-6 * std::fabs(fd))
          << "excitation level " << nci << ", gradient element " << k;
      if (std::fabs(g[k]) > 1e-4) ++checked[k < aa ? 0 : k < end ? 1 : k < end + int64_t{Nc} * (n - Nc - No) ? 2 : 3];
    }
    // Every block has sizeable elements to compare (the active-active one
    // only in the truncated CI).
    EXPECT_GT(checked[0], 0);
    EXPECT_EQ(checked[1] > 0, nci == 1);
    EXPECT_GT(checked[2], 0);
    EXPECT_GT(checked[3], 0);
  }
}

// The ITERATION lines' gradients and the printed occupation numbers.
struct Printed {
  std::vector<double> g, occupations;
};
Printed parse(const std::string& out, int No) {
  Printed p;
  for (size_t at = out.find(" ITERATION"); at != std::string::npos; at = out.find(" ITERATION", at + 1)) {
    const size_t k = out.find("g = ", at);
    p.g.push_back(std::stod(out.substr(k + 4)));
  }
  const size_t o = out.find(" o:\n");
  if (o != std::string::npos) {
    std::istringstream in(out.substr(o + 4));
    for (int t = 0; t < No; ++t) {
      double x = 0;
      in >> x;
      p.occupations.push_back(x);
    }
  }
  return p;
}

TEST(Mcscf, ConvergedRunEndsBelowThresholdWithOrderedOccupations) {
  // Six electrons in five orbitals over two inactive ones: a complete CI
  // (one block of natural orbitals) and the singles-and-doubles CI (one
  // block per class: doubly occupied, then empty).
  for (const int nci : {6, 2}) {
    double nuclear = 0, rhf = 0;
    const int n = rhf_water(&nuclear, &rhf);
    double energy = 0;
    const std::string out = run_mcscf(nuclear, &energy, n, 2, 5, 3, nci, 60);
    const Printed p = parse(out, 5);
    ASSERT_GE(p.g.size(), 3u) << out;
    // The pass that found convergence, then the final pass.
    EXPECT_LT(p.g[p.g.size() - 2], 1e-6) << out;
    for (size_t k = 0; k + 2 < p.g.size(); ++k) EXPECT_GE(p.g[k], 1e-6) << out;
    ASSERT_EQ(p.occupations.size(), 5u) << out;
    double sum = 0;
    for (double x : p.occupations) sum += x;
    EXPECT_NEAR(sum, 6.0, 5e-8) << out;
    const int blocks[3][2] = {{0, nci == 6 ? 5 : 3}, {3, 5}, {0, 0}};
    for (int b = 0; b < (nci == 6 ? 1 : 2); ++b) {
      for (int t = blocks[b][0] + 1; t < blocks[b][1]; ++t)
        EXPECT_LE(p.occupations[t], p.occupations[t - 1]) << "excitation level " << nci << "\n" << out;
    }
    // A truncated CI leaves the doubly occupied class above the empty one.
    if (nci == 2) {
      EXPECT_GT(p.occupations[2], p.occupations[3]);
    }
  }
}

TEST(Mcscf, ActiveRotationOfTheStartLeavesACompleteCiUnchanged) {
  // CAS(6,5): rotating the active start orbitals among themselves changes
  // neither the CAS-CI energy of the start nor the converged MCSCF energy.
  const int Nc = 2, No = 5, N_active = 3, nci = 6;
  double nuclear = 0, rhf = 0, reference = 0, rotated = 0;
  int n = rhf_water(&nuclear, &rhf);
  run_mcscf(nuclear, &reference, n, Nc, No, N_active, nci, 100, 1e-8);
  n = rhf_water(&nuclear, &rhf);
  double start = 0, turned = 0;
  {
    PassRecords records(n, Nc, No, N_active, N_active, nci);
    start = cas_energy(nuclear, n, Nc, No, N_active, N_active, nci, nullptr);
    // Only the active-active block of the stripped rotation is nonzero.
    // (The angles stay small: the CI solver's preconditioner needs the
    // reference determinant to dominate the start.)
    std::vector<double> x(records.F - No, 0.0);
    for (int k = 0; k < No * (No - 1) / 2; ++k) x[Nc * No + k] = 0.15 * std::sin(2.0 + 1.9 * k);
    scf_test::put("mc.Xr", x);
    casscf_rotate_orbitals("mc.Xr", "Ca", n, Nc, No, 1);
    turned = cas_energy(nuclear, n, Nc, No, N_active, N_active, nci, nullptr);
  }
  EXPECT_NEAR(turned, start, 1e-9);
  const std::string out = run_mcscf(nuclear, &rotated, n, Nc, No, N_active, nci, 100, 1e-8);
  EXPECT_NEAR(rotated, reference, 1e-9) << out;
  // CAS-SCF energy of this active space (the whole-program case).
  EXPECT_NEAR(reference, -75.009612100931, 1e-8);
}

}  // namespace
}  // namespace kelvane
