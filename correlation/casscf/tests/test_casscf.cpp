// CAS-SCF on small molecules: the active-space integrals of the CI step
// against dense transformations, full CI energies with all orbitals active,
// and the orbital Hessian products against the response of the gradient.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "correlation/casscf/active_integrals.h"
#include "correlation/casscf/casscf.h"
#include "correlation/ci/cas_kernels.h"
#include "correlation/ci/dci_hamiltonian.h"
#include "correlation/ci/dci_solver.h"
#include "correlation/ci/layout.h"
#include "correlation/tests/transform_test_support.h"
#include "linalg/eigen.h"
#include "scf/hf_scf.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

using scf_test::get;
using scf_test::put;

// Water of the reference tables (bohr).
std::vector<basis_test::TestAtom> peers_water() {
  return {{8, 0.0, 0.0, 0.0}, {1, 0.0, 1.430428809173, 1.107157044534}, {1, 0.0, -1.430428809173, 1.107157044534}};
}

// The active-space integrals "mc.Hoo" and "mc.Roooo" with every orbital of
// "Ca" active (no core); returns the constant energy, the nuclear repulsion.
double all_orbital_integrals(int n, double nuclear) {
  double E0 = nuclear;
  scf_density_from_orbitals("mc.Dnnc", nullptr, "Ca", n, 0);
  ten_ao_active_transform("mc.Fnnc", "mc.Rnnoo", "mc.Rnono", "mc.Dnnc", "Ca", "VNNNN", n, 0, n);
  casscf_active_hamiltonian("mc.Hoo", "H", "mc.Fnnc", "mc.Dnnc", "Ca", &E0, n, 0, n);
  casscf_transform_third_index("mc.Rnooo", "mc.Rnnoo", "Ca", n, 0, n);
  casscf_transform_fourth_index("mc.Roooo", "mc.Rnooo", "Ca", n, 0, n);
  return E0;
}

TEST(CasscfCiStep, ActiveIntegralsAndFullCi) {
  double nuclear = 0.0;
  const int n = scf_test::load_hf_system(peers_water(), "sto-3g.bas", &nuclear);
  const std::vector<double> Vd = transform_test::dense_integrals("VNNNN", n);
  const CasscfSpaces s = casscf_spaces(n, 0, n, 5, 5, 1, 4, 0, 1);
  casscf_create_records(s);
  scf_orthonormalize_orbitals("S", "Ca", n);
  double E0 = all_orbital_integrals(n, nuclear);
  EXPECT_EQ(E0, nuclear);
  const std::vector<double> C = get("Ca", int64_t{n} * n);
  std::vector<double> B(static_cast<size_t>(n) * n);
  for (int p = 0; p < n; ++p)
    for (int m = 0; m < n; ++m) B[p * n + m] = C[p * n + m];
  const std::vector<double> G = transform_test::mixed_integrals(Vd, B, n, n);
  const std::vector<double> V = get("mc.Roooo", s.P), h = get("mc.Hoo", s.K);
  double worst = 0.0;
  for (int p = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q)
      for (int r = 0; r < n; ++r)
        for (int t = 0; t <= r; ++t) {
          const int64_t L = p * (p + 1) / 2 + q, M = r * (r + 1) / 2 + t;
          if (M > L) continue;
          worst = std::max(worst, std::fabs(V[L * (L + 1) / 2 + M] - G[((p * n + q) * n + r) * n + t]));
        }
  EXPECT_LT(worst, 1e-12);
  const int64_t N = dci_cas_size(5, 5, n);
  std::vector<double> H(N * (N + 1) / 2), vec(N * N), e(N);
  dci_cas_hamiltonian(H.data(), h.data(), V.data(), 5, 5, n);
  la_eigen_symmetric(H.data(), vec.data(), e.data(), static_cast<int32_t>(N));
  EXPECT_NEAR(e[0] + nuclear, -75.01240365895922, 1e-9);
  casscf_remove_records();
}

// The excitation-limited CI of water over all orbitals of the Hartree-Fock
// determinant, by the Davidson solver and by the explicit block matrix,
// against the reference energies: CISD, CISDT and CISDTQ (the full CI in
// STO-3G), and CISD in 6-31G.
TEST(CasscfCiStep, ExcitationLimitedCiOfWaterEqualsTheReferenceEnergies) {
  struct Row {
    const char* basis;
    int K;
    double energy;
    bool explicit_too;
  };
  const Row rows[] = {{"sto-3g.bas", 2, -75.01170131547791, true},
                      {"sto-3g.bas", 3, -75.01179157071876, true},
                      {"sto-3g.bas", 4, -75.01240365895917, false},
                      {"6-31g.bas", 2, -76.11405820575202, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.basis << " K=" << row.K);
    double nuclear = 0.0;
    const int n = scf_test::load_hf_system(peers_water(), row.basis, &nuclear);
    double reference = 0, e1, ej, ek;
    scf_test::printed([&] {
      scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG",
                    "scfX", "scfZ", &reference, &e1, &ej, &ek, &nuclear, 5, 5, n, 0, 1, 1e-11, 200);
    });
    const CasscfSpaces s = casscf_spaces(n, 0, n, 5, 5, 1, 4, 0, 0);
    casscf_create_records(s);
    double E0 = all_orbital_integrals(n, nuclear);
    int64_t NK = 0, mt = 0;
    dci_setup_string_blocks(nullptr, nullptr, nullptr, nullptr, &NK, &mt, 5, 5, n, row.K);
    for (const char* r : {"t.Da", "t.Db", "t.D"}) rec_allocate(r, 8 * s.K);
    rec_allocate("t.P", 8 * s.P);
    rec_allocate("t.R", 8 * NK);
    rec_allocate("t.E", 8);
    scf_test::printed([&] {
      dci_solve_davidson("mc.Hoo", "mc.Roooo", "t.Da", "t.Db", "t.D", "t.P", "t.R", "t.E", &E0, nullptr, 5, 5, n,
                         row.K, 1, 0, 0, 0, 1e-7, 0);
    });
    EXPECT_NEAR(get("t.E", 1)[0], row.energy, 1e-8);
    if (row.explicit_too) {
      const std::vector<double> h = get("mc.Hoo", s.K), V = get("mc.Roooo", s.P);
      std::vector<double> H(NK * (NK + 1) / 2), vec(NK * NK), e(NK);
      double Eref = 0.0;
      dci_build_hamiltonian_blocks(H.data(), &Eref, h.data(), V.data(), 5, 5, n, row.K);
      la_eigen_symmetric(H.data(), vec.data(), e.data(), static_cast<int32_t>(NK));
      EXPECT_NEAR(e[0] + Eref + E0, row.energy, 1e-9);
    }
    for (const char* r : {"t.E", "t.R", "t.P", "t.D", "t.Db", "t.Da"}) rec_free(r);
    casscf_remove_records();
  }
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// Water in 6-31G, CAS(4,4) converged by the driver; then one CI step at the
// converged orbitals leaves the records of the Hessian products.
double hessian_asymmetry(const std::vector<double>& weights) {
  double nuclear = 0.0;
  const int n = scf_test::load_hf_system(peers_water(), "6-31g.bas", &nuclear);
  const int S = static_cast<int>(weights.size());
  std::vector<double> E(S);
  scf_test::printed([&] {
    casscf_run("S", "H", "VNNNN", "Ca", "ea", "D", "W", E.data(), weights.data(), nuclear, n, 3, 4, 2, 2, 4, S, 0, 0,
               0, 1, 0, 32, 1e-9);
  });
  const CasscfSpaces s = casscf_spaces(n, 3, 4, 2, 2, S, 4, 0, 1);
  double worst = 0.0;
  scf_test::printed([&] {
    casscf_create_records(s);
    casscf_ci_step("H", "VNNNN", "Ca", "mc.G0no", "mc.Hoo", "mc.Roooo", "mc.D0oo", "mc.P0oooo", "mc.TCI", "mc.ECI",
                   "mc.Fnnc", "mc.F0nno", "mc.Dnnc", "mc.Rnnoo", "mc.Rnono", "mc.Rnooo", weights.data(), nuclear,
                   1e-10, n, 3, 4, 2, 2, 4, S, -1, -1, 0, 1, 0, 0);
    worst = casscf_test_hessian("VNNNN", "Ca", weights.data(), n, 3, 4, 2, 2, S, 1, static_cast<int32_t>(s.NX));
    casscf_remove_records();
  });
  return worst;
}

// The orbital Hessian with the CI relaxation of the explicit CI is
// symmetric at convergence, for one state and for a two-state average.
TEST(CasscfHessian, SymmetricAtConvergence) {
  EXPECT_LT(hessian_asymmetry({1.0}), 1e-6);
  EXPECT_LT(hessian_asymmetry({0.5, 0.5}), 1e-6);
}

// An iteration limit below 1 is refused before anything is written.
TEST(CasscfRun, RefusesIterationLimitBelowOne) {
  double nuclear = 0.0;
  const int n = scf_test::load_hf_system(peers_water(), "sto-3g.bas", &nuclear);
  const double w = 1.0;
  double E = 0.0;
  const std::string out = scf_test::fatal_output([&] {
    casscf_run("S", "H", "VNNNN", "Ca", "ea", "D", "W", &E, &w, nuclear, n, 3, 2, 2, 2, 2, 1, 0, 0, 0, 1, 0, 0, 1e-6);
  });
  EXPECT_NE(out.find("the iteration limit is 0"), std::string::npos) << out;
  EXPECT_EQ(rec_exists("mc.Dnnc"), 0);
}

}  // namespace
}  // namespace kelvane
