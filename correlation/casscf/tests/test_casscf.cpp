// CAS-SCF on small molecules: the active-space integrals of the CI step
// against dense transformations, full CI energies with all orbitals active,
// and the orbital Hessian products against the response of the gradient.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "correlation/casscf/active_integrals.h"
#include "correlation/casscf/active_symmetry.h"
#include "correlation/casscf/casscf.h"
#include "correlation/ci/cas_kernels.h"
#include "correlation/ci/dci_hamiltonian.h"
#include "correlation/ci/dci_solver.h"
#include "correlation/ci/layout.h"
#include "correlation/tests/transform_test_support.h"
#include "linalg/eigen.h"
#include "linalg/vector.h"
#include "molecule/orbital_symmetry.h"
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
               0, 1, 0, 100, 1e-9);
  });
  const CasscfSpaces s = casscf_spaces(n, 3, 4, 2, 2, S, 4, 0, 1);
  double worst = 0.0;
  scf_test::printed([&] {
    casscf_create_records(s);
    casscf_ci_step("H", "VNNNN", "Ca", "mc.G0no", "mc.Hoo", "mc.Roooo", "mc.D0oo", "mc.P0oooo", "mc.TCI", "mc.ECI",
                   "mc.Fnnc", "mc.F0nno", "mc.Dnnc", "mc.Rnnoo", "mc.Rnono", "mc.Rnooo", weights.data(), nuclear,
                   1e-10, n, 3, 4, 2, 2, 4, S, -1, -1, 0, 1, 0, 0);
    worst = casscf_test_hessian("VNNNN", "Ca", weights.data(), n, 3, 4, 2, 2, -1, S, 0, 1, static_cast<int32_t>(s.NX));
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

// Without "diagonalize" the explicit CI runs up to the crossover size;
// given, the request is honoured at any size.
TEST(CasscfRun, SolverChoiceBySize) {
  struct Case {
    int64_t determinants;
    int32_t requested, explicit_ci;
  };
  const Case cases[] = {{1, -1, 1},   {kCasscfExplicitCrossover - 1, -1, 1}, {kCasscfExplicitCrossover, -1, 1},
                        {kCasscfExplicitCrossover + 1, -1, 0}, {1656369, -1, 0}, {4, 0, 0}, {1656369, 0, 0},
                        {4, 1, 1},    {kCasscfExplicitCrossover + 1, 1, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(casscf_choose_ci_solver(c.determinants, c.requested), c.explicit_ci)
        << c.determinants << " determinants, diagonalize " << c.requested;
}

// Whole CAS-SCF runs of water (STO-3G) below and above the crossover: the
// line that names the iterative CI appears exactly when it was chosen by
// size, and the explicit and iterative CIs give the same energy.
TEST(CasscfRun, ExplicitAndIterativeCiGiveTheSameEnergies) {
  double nuclear = 0.0;
  const int n = scf_test::load_hf_system(peers_water(), "sto-3g.bas", &nuclear);
  const std::vector<double> C0 = get("Ca", int64_t{n} * n);
  struct Space {
    int Nc, No, Na;
    int64_t determinants;
  };
  // From the core orbitals the smaller space leaves a saddle point of the
  // molecule's symmetry and walks to the lower solution (the steps of the
  // reference arithmetic take some 20 iterations); the limit leaves
  // room, which is not what is tested here.
  constexpr int32_t kIterationLimit = 64;
  for (const Space& sp : {Space{3, 4, 2, 36}, Space{1, 6, 4, 225}}) {
    SCOPED_TRACE(testing::Message() << sp.determinants << " determinants");
    ASSERT_EQ(dci_binomial(sp.No, sp.Na) * dci_binomial(sp.No, sp.Na), sp.determinants);
    const bool above = sp.determinants > kCasscfExplicitCrossover;
    std::vector<double> E;
    for (const int32_t requested : {-1, 0, 1}) {
      put("Ca", C0);
      const double w = 1.0;
      double e = 0.0;
      const std::string out = scf_test::printed([&] {
        casscf_run("S", "H", "VNNNN", "Ca", "ea", "D", "W", &e, &w, nuclear, n, sp.Nc, sp.No, sp.Na, sp.Na, 4, 1, 0,
                   0, 0, requested, 0, kIterationLimit, 1e-8);
      });
      EXPECT_NE(out.find(" converged."), std::string::npos) << out;
      const bool line = out.find(" The iterative CI runs: ") != std::string::npos;
      EXPECT_EQ(line, requested < 0 && above) << out;
      E.push_back(e);
    }
    EXPECT_NEAR(E[1], E[2], 1e-9);
    EXPECT_NEAR(E[0], E[2], 1e-9);
  }
}

// Water CAS(4,4) in STO-3G with three core orbitals, from the orbitals of
// the core Hamiltonian: one ground state whatever the CI solver and the
// number of roots, within the default iteration limit. The solution the
// orbitals first converge to keeps the molecule's symmetry but is a saddle
// point along a rotation that breaks it (1b1 and 1b2 of different classes);
// the run leaves it for the lower solution, whose orbitals have the symmetry
// again. (Before, whether a run left the saddle point followed from
// rounding: the iterative CI with four roots drifted away too slowly to
// converge, with five it stayed at -74.976011149930.)
TEST(CasscfRun, GroundStateIndependentOfSolverAndRootCount) {
  double nuclear = 0.0;
  const int n = scf_test::load_hf_system(peers_water(), "sto-3g.bas", &nuclear);
  const std::vector<double> C0 = get("Ca", int64_t{n} * n);
  struct Case {
    int32_t target, states;
    double energy;
  };
  const Case cases[] = {{0, 1, -75.008396204781}, {0, 4, -75.008396204781}, {0, 5, -75.008396204781}};
  for (const Case& c : cases)
    for (const int32_t solver : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "state " << c.target << " of " << c.states << ", diagonalize " << solver);
      put("Ca", C0);
      std::vector<double> w(c.states, 0.0), E(c.states, 0.0);
      w[c.target] = 1.0;
      const std::string out = scf_test::printed([&] {
        casscf_run("S", "H", "VNNNN", "Ca", "ea", "D", "W", E.data(), w.data(), nuclear, n, 3, 4, 2, 2, 4, c.states,
                   c.target, c.target, 0, solver, 0, 32, 1e-6);
      });
      EXPECT_NE(out.find(" converged."), std::string::npos) << out;
      EXPECT_NEAR(E[c.target], c.energy, 1e-9) << out;
      EXPECT_NE(out.find(" Without the symmetry the optimisation ends at other orbitals of the molecule's symmetry"),
                std::string::npos) << out;
    }
}

// The step limit and the stretch of the Newton step from the energy change
// of the last step against the model's.
TEST(CasscfSteps, TrustRadiusAndStretchFollowTheEnergy) {
  struct Radius {
    double radius, actual, predicted, length, next;
  };
  const Radius radii[] = {
      {0.125, -0.9e-3, -1e-3, 0.125, 0.25},     // as predicted at the limit: wider
      {0.125, -0.9e-3, -1e-3, 0.05, 0.125},     // as predicted inside it: kept
      {0.5, -0.9e-3, -1e-3, 0.5, 1.0},          // at most kCasscfLargestStep
      {1.0, -0.9e-3, -1e-3, 1.0, 1.0},
      {0.125, -0.1e-3, -1e-3, 0.125, 0.03125},  // far less than predicted: a quarter
      {0.125, 1e-4, -1e-3, 0.125, 0.03125},     // the energy rose
      {0.01, 1e-4, -1e-3, 0.01, 0.125 / 16},    // not below kCasscfStepLimit / 16
      {0.125, -1e-3, -1e-11, 0.125, 0.125},     // a prediction of rounding size says nothing
  };
  for (const Radius& r : radii)
    EXPECT_DOUBLE_EQ(casscf_trust_radius(r.radius, r.actual, r.predicted, r.length), r.next);
  struct Stretch {
    double stretch, actual, predicted;
    bool interior;
    double next;
  };
  const Stretch stretches[] = {
      {1.0, -1e-3, -1e-3, true, 1.0},                    // the model holds: no stretch
      {1.0, -1.5e-3, -1e-3, true, 2.0},                  // half the curvature: twice as far
      {2.0, -1.5e-3, -1e-3, true, 4.0},                  // of a step stretched already
      {1.0, -2e-3, -1e-3, true, kCasscfLargestStretch},  // no curvature left
      {1.0, -5e-3, -1e-3, true, kCasscfLargestStretch},
      {4.0, -0.5e-3, -1e-3, true, 4.0 / 1.5},            // more curvature than the stretch assumed
      {1.0, -1.5e-3, -1e-3, false, 1.0},                 // at the step limit
      {1.0, -1.5e-3, 1e-4, true, 1.0},                   // no descent predicted
  };
  for (const Stretch& t : stretches)
    EXPECT_DOUBLE_EQ(casscf_step_stretch(t.stretch, t.actual, t.predicted, t.interior), t.next);
}

// N2 in STO-3G (D2h in the input frame), the SCF orbitals with the
// degenerate pi pairs mixed by a turn within the active class: the symmetry
// kept by the orbital optimisation rotates them into components of one
// irrep each, and the canonicalisation within each irrep keeps every orbital
// pure while it gives the orbital energies of the whole blocks; the
// parameters kept are those that join orbitals of one irrep.
TEST(CasscfSymmetry, OrbitalsKeepTheirIrrepsThroughTheCanonicalisation) {
  double nuclear = 0.0;
  const int n = scf_test::load_hf_system({{7, 0.0, 0.0, 0.0}, {7, 0.0, 0.0, 2.074}}, "sto-3g.bas", &nuclear);
  constexpr int32_t kNc = 2, kNo = 6;
  std::vector<double> C = get("Ca", int64_t{n} * n);
  // Orbitals 5 and 6 (rows) are the occupied pi_u pair: mixed by 30 degrees.
  const double c = std::cos(0.5236), s = std::sin(0.5236);
  for (int m = 0; m < n; ++m) {
    const double a = C[5 * n + m], b = C[6 * n + m];
    C[5 * n + m] = c * a + s * b;
    C[6 * n + m] = -s * a + c * b;
  }
  put("Ca", C);
  const CasscfOrbitalSymmetry sym = casscf_orbital_symmetry("Ca", n, kNc, kNo, 0, 1, 0);
  ASSERT_EQ(sym.irrep.size(), static_cast<size_t>(n));
  scf_orthonormalize_orbitals("S", "Ca", n);
  Molecule* mol = mol_read(0, "Molecule");
  Basis* basis = bas_read(0, "Basis", mol);
  const OrbitalSymmetry group = mol_orbital_symmetry(mol, basis);
  std::vector<int32_t> found(n);
  EXPECT_EQ(mol_orbital_irreps(found.data(), group, mol, basis, get("Ca", int64_t{n} * n).data(), n, 1e-12), -1);
  EXPECT_EQ(found, sym.irrep);
  // Canonicalised within the irreps on the core Hamiltonian (of the
  // molecule's symmetry): still pure, with the irreps that follow them, and
  // the orbital energies of each block are those of the plain
  // diagonalisation.
  std::vector<int32_t> irrep = sym.irrep;
  const std::vector<double> start = get("Ca", int64_t{n} * n);
  casscf_canonicalize_orbitals("H", "Ca", "ea", "D", n, kNc, kNo, 5, 5, 0, -1, irrep.data());
  const std::vector<double> by_irrep = get("ea", n);
  EXPECT_EQ(mol_orbital_irreps(found.data(), group, mol, basis, get("Ca", int64_t{n} * n).data(), n, 1e-10), -1);
  EXPECT_EQ(found, irrep);
  put("Ca", start);
  casscf_canonicalize_orbitals("H", "Ca", "ea", "D", n, kNc, kNo, 5, 5, 0, -1);
  const std::vector<double> plain = get("ea", n);
  for (int p = 0; p < n; ++p) EXPECT_NEAR(by_irrep[p], plain[p], 1e-10) << "orbital " << p;
  mem_release(mol);
  // The kept parameters: core-active, core-virtual, active-virtual pairs of
  // one irrep.
  const std::vector<uint8_t> keep = casscf_same_irrep_parameters(irrep.data(), n, kNc, kNo, 0);
  const int32_t Nv = n - kNc - kNo;
  ASSERT_EQ(keep.size(), static_cast<size_t>(kNc * kNo + kNc * Nv + kNo * Nv));
  size_t k = 0;
  for (int32_t i = 0; i < kNc; ++i)
    for (int32_t u = 0; u < kNo; ++u) EXPECT_EQ(keep[k++], irrep[i] == irrep[kNc + u] ? 1 : 0);
  for (int32_t i = 0; i < kNc; ++i)
    for (int32_t a = 0; a < Nv; ++a) EXPECT_EQ(keep[k++], irrep[i] == irrep[kNc + kNo + a] ? 1 : 0);
  for (int32_t u = 0; u < kNo; ++u)
    for (int32_t a = 0; a < Nv; ++a) EXPECT_EQ(keep[k++], irrep[kNc + u] == irrep[kNc + kNo + a] ? 1 : 0);
}

// A CAS-SCF that misses its threshold within the iteration limit, or that is
// given a threshold it cannot meet, reports no energy.
TEST(CasscfRun, RefusesUnconvergedOrbitalsAndThresholdsThatCannotBeMet) {
  double nuclear = 0.0;
  const int n = scf_test::load_hf_system(peers_water(), "sto-3g.bas", &nuclear);
  struct Case {
    int32_t limit;
    double threshold;
    const char* words;
  };
  const Case cases[] = {
      {2, 1e-6, "CAS-SCF not converged: the orbital gradient is still above 1.0e-06 after 2 iterations; no energy"},
      {32, 0.0, "\"convergence\" 0 in $mcscf cannot serve as the threshold"},
      {32, -1e-6, "\"convergence\" -1e-06 in $mcscf cannot serve"},
      {32, 0.5, "\"convergence\" 0.5 in $mcscf cannot serve"},
      {32, 1e-13, "give a value from 1e-12 to 1e-02"},
      {32, std::nan(""), "cannot serve as the threshold"},
  };
  for (const Case& c : cases) {
    const double w = 1.0;
    double E = 0.0;
    const std::string out = scf_test::fatal_output([&] {
      casscf_run("S", "H", "VNNNN", "Ca", "ea", "D", "W", &E, &w, nuclear, n, 3, 4, 2, 2, 4, 1, 0, 0, 0, 1, 0,
                 c.limit, c.threshold);
    });
    EXPECT_NE(out.find(c.words), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// A truncated active space (the excitation level below the full one): the
// CI energy changes under rotations among the active orbitals, so these
// rotations are parameters, and the gradient and Hessian products must agree
// with differences of the energy under C -> exp(kappa) C. Water in STO-3G,
// one core orbital, five active orbitals with 4 + 4 electrons (Lmax = 2) at
// the excitation level 1, one virtual orbital; the core-Hamiltonian orbitals
// of the set-up keep the gradient large in every block.
class TruncatedCasscf : public testing::Test {
 protected:
  static constexpr int kNc = 1, kNo = 5, kNa = 4, kNb = 4, kLevel = 1;

  void SetUp() override {
    n_ = scf_test::load_hf_system(peers_water(), "sto-3g.bas", &nuclear_);
    s_ = casscf_spaces(n_, kNc, kNo, kNa, kNb, 1, kLevel, 1, 1);
    nx_ = s_.NX;
    C0_ = get("Ca", int64_t{n_} * n_);
    open();
  }
  void TearDown() override { close(); }
  // The "mc." records and the scratch of the test (freed in reverse order).
  void open() {
    casscf_create_records(s_);
    for (const char* r : {"t.C0", "t.I", "t.K"}) rec_allocate(r, 8 * int64_t{n_} * n_);
    rec_allocate("t.x", 8 * nx_);
    put("t.C0", C0_);
    std::vector<double> I(static_cast<size_t>(n_) * n_, 0.0);
    for (int p = 0; p < n_; ++p) I[p * n_ + p] = 1.0;
    put("t.I", I);
  }
  void close() {
    for (const char* r : {"t.x", "t.K", "t.I", "t.C0"}) rec_free(r);
    casscf_remove_records();
  }

  // Runs the CAS-SCF of the space (Davidson or explicit CI) from C0; its
  // orbitals become C0. Returns the energy.
  double converge(int explicit_ci) {
    close();
    put("Ca", C0_);
    double E = 0.0;
    const std::string out = scf_test::printed([&] {
      casscf_run("S", "H", "VNNNN", "Ca", "ea", "D", "W", &E, &weight_, nuclear_, n_, kNc, kNo, kNa, kNb, kLevel, 1,
                 0, 0, 1, explicit_ci, 0, 40, 1e-10);
    });
    converged_ = out.find(" converged.") != std::string::npos;
    C0_ = get("Ca", int64_t{n_} * n_);
    open();
    return E;
  }

  // One CI step at the present orbitals "Ca" (explicit or Davidson CI).
  void ci_step(int explicit_ci) {
    scf_test::printed([&] {
      casscf_ci_step("H", "VNNNN", "Ca", "mc.G0no", "mc.Hoo", "mc.Roooo", "mc.D0oo", "mc.P0oooo", "mc.TCI",
                     "mc.ECI", "mc.Fnnc", "mc.F0nno", "mc.Dnnc", "mc.Rnnoo", "mc.Rnono", "mc.Rnooo", &weight_,
                     nuclear_, 1e-12, n_, kNc, kNo, kNa, kNb, kLevel, 1, -1, -1, 1, explicit_ci, 0, 0);
    });
  }

  // "Ca" = exp(kappa) C0 for the rotation vector x (kappa from the
  // first-order orbitals of the unit matrix, the exponential by its series).
  void rotate(const std::vector<double>& x) {
    put("t.x", x);
    casscf_first_order_orbitals("t.x", "t.K", "t.I", 0, n_, kNc, kNo, 1);
    const std::vector<double> K = get("t.K", int64_t{n_} * n_);
    const size_t nn = static_cast<size_t>(n_) * n_;
    std::vector<double> U(nn, 0.0), T(nn, 0.0), W(nn);
    for (int p = 0; p < n_; ++p) U[p * n_ + p] = T[p * n_ + p] = 1.0;
    for (int k = 1; k < 30; ++k) {
      for (int p = 0; p < n_; ++p)
        for (int q = 0; q < n_; ++q) {
          double s = 0.0;
          for (int r = 0; r < n_; ++r) s += T[p * n_ + r] * K[r * n_ + q];
          W[p * n_ + q] = s / k;
        }
      T = W;
      for (size_t e = 0; e < nn; ++e) U[e] += T[e];
    }
    std::vector<double> C(nn, 0.0);
    for (int p = 0; p < n_; ++p)
      for (int q = 0; q < n_; ++q)
        for (int m = 0; m < n_; ++m) C[p * n_ + m] += U[p * n_ + q] * C0_[q * n_ + m];
    put("Ca", C);
  }

  // The energy at the present orbitals with the densities of the last CI
  // step held fixed.
  double fixed_ci_energy() {
    double E0 = nuclear_;
    scf_density_from_orbitals("mc.Dnnc", nullptr, "Ca", n_, kNc);
    ten_ao_active_transform("mc.Fnnc", "mc.Rnnoo", "mc.Rnono", "mc.Dnnc", "Ca", "VNNNN", n_, kNc, kNo);
    casscf_active_hamiltonian("mc.Hoo", "H", "mc.Fnnc", "mc.Dnnc", "Ca", &E0, n_, kNc, kNo);
    casscf_transform_third_index("mc.Rnooo", "mc.Rnnoo", "Ca", n_, kNc, kNo);
    casscf_transform_fourth_index("mc.Roooo", "mc.Rnooo", "Ca", n_, kNc, kNo);
    const std::vector<double> h = get("mc.Hoo", s_.K), V = get("mc.Roooo", s_.P);
    const std::vector<double> D = get("mc.D0oo", s_.K), G = get("mc.P0oooo", s_.P);
    double E = E0;
    for (int t = 0; t < kNo; ++t)
      for (int u = 0; u <= t; ++u) E += (t == u ? 1.0 : 2.0) * D[t * (t + 1) / 2 + u] * h[t * (t + 1) / 2 + u];
    for (int64_t L = 0; L < s_.K; ++L)
      for (int64_t M = 0; M <= L; ++M) {
        const auto f = [](int64_t p) {
          int64_t t = 0;
          while ((t + 1) * (t + 2) / 2 <= p) ++t;
          return p == t * (t + 1) / 2 + t ? 1.0 : 2.0;
        };
        E += f(L) * f(M) * (L == M ? 1.0 : 2.0) * G[L * (L + 1) / 2 + M] * V[L * (L + 1) / 2 + M];
      }
    return E;
  }

  // The CI energy at the present orbitals (the CI solved again).
  double relaxed_energy(int explicit_ci) {
    ci_step(explicit_ci);
    return get("mc.ECI", 1)[0];
  }

  // Hessian product of x at C0 (the records of the CI step at C0 in place).
  std::vector<double> product(const std::vector<double>& x, int explicit_ci) {
    put("mc.XK", x);
    casscf_first_order_orbitals("mc.XK", "mc.C1", "Ca", 0, n_, kNc, kNo, 1);
    casscf_response_step("VNNNN", "Ca", "mc.C1", "mc.G1no", "mc.Hoo", "mc.Roooo", "mc.H1oo", "mc.R1oooo",
                         "mc.D0oo", "mc.P0oooo", "mc.D1oo", "mc.P1oooo", "mc.TCI", "mc.ECI", "mc.Fnnc",
                         "mc.F0nno", "mc.F1nn", "mc.Fnn1", "mc.D1nn", "mc.Rnnoo", "mc.Rnono", "mc.Rnooo",
                         "mc.R1nooo", &weight_, n_, kNc, kNo, kNa, kNb, kLevel, 1, -1, -1, 1, explicit_ci);
    casscf_hessian_product("mc.YK", "mc.XK", "mc.G0no", "mc.G1no", "Ca", 0, n_, kNc, kNo, 1);
    return get("mc.YK", nx_);
  }

  // Three directions: two over all parameters, one over the active pairs
  // only.
  std::vector<std::vector<double>> directions() const {
    std::vector<std::vector<double>> d = {scf_test::random_values(nx_, 5), scf_test::random_values(nx_, 9),
                                          std::vector<double>(static_cast<size_t>(nx_), 0.0)};
    const std::vector<double> r = scf_test::random_values(nx_, 13);
    const int64_t aa = int64_t{kNc} * kNo;
    for (int64_t k = aa; k < aa + kNo * (kNo - 1) / 2; ++k) d[2][k] = r[k];
    return d;
  }

  // d^2 E(exp(a x + b z) C0) / da db at zero by central differences with
  // steps h and h/2, extrapolated.
  template <class Energy>
  double mixed(const std::vector<double>& x, const std::vector<double>& z, Energy energy, double h) {
    return (4.0 * difference(x, z, energy, 0.5 * h) - difference(x, z, energy, h)) / 3.0;
  }
  template <class Energy>
  double difference(const std::vector<double>& x, const std::vector<double>& z, Energy energy, double h) {
    double sum = 0.0;
    for (const auto& [sa, sb] : {std::pair{1, 1}, std::pair{1, -1}, std::pair{-1, 1}, std::pair{-1, -1}}) {
      std::vector<double> k(static_cast<size_t>(nx_));
      for (int64_t e = 0; e < nx_; ++e) k[e] = h * (sa * x[e] + sb * z[e]);
      rotate(k);
      sum += sa * sb * energy();
    }
    return sum / (4.0 * h * h);
  }


 public:
  // Checks z . y(x) of the Hessian products against second differences of
  // the energy for the directions d[a], d[b] with (a, b) in `pairs`: at fixed
  // CI (the Davidson CI gives no CI response) or with the CI solved again at
  // each point (the explicit CI with its first-order response).
  void check(const std::vector<std::vector<double>>& d, const std::vector<std::pair<int, int>>& pairs,
             int explicit_ci) {
    put("Ca", C0_);
    ci_step(explicit_ci);
    std::vector<std::vector<double>> y;
    for (const auto& x : d) y.push_back(product(x, explicit_ci));
    const std::vector<double> D = get("mc.D0oo", s_.K), G = get("mc.P0oooo", s_.P);
    for (const auto& [a, b] : pairs) {
      SCOPED_TRACE(testing::Message() << "directions " << a << ", " << b);
      const double numeric =
          0.25 * (explicit_ci == 0 ? mixed(d[a], d[b], [&] { return fixed_ci_energy(); }, 1e-3)
                                   : mixed(d[a], d[b], [&] { return relaxed_energy(1); }, 1e-3));
      put("mc.D0oo", D);
      put("mc.P0oooo", G);
      const double tol = 1e-6 * std::max(1.0, std::fabs(numeric));
      EXPECT_NEAR(vec_dot(d[a].data(), y[b].data(), nx_), numeric, tol);
      EXPECT_NEAR(vec_dot(d[b].data(), y[a].data(), nx_), numeric, tol);
    }
  }

 protected:
  double nuclear_ = 0.0, weight_ = 1.0;
  int n_ = 0;
  int64_t nx_ = 0;
  CasscfSpaces s_{};
  std::vector<double> C0_;
  bool converged_ = false;
};

// The fixed-CI energy reproduces the CI energy; the gradient (a quarter of
// dE/dkappa in this program's conventions) equals central differences of the
// energy in every block, the active pairs included.
TEST_F(TruncatedCasscf, GradientEqualsEnergyDifferences) {
  ASSERT_EQ(s_.truncated, 1);
  ASSERT_EQ(nx_, kNc * kNo + kNo * (kNo - 1) / 2 + kNc * s_.Nv + kNo * s_.Nv);
  ci_step(1);
  const double E = get("mc.ECI", 1)[0];
  double G = 0.0;
  casscf_orbital_gradient("mc.Gvo", "mc.G0no", "Ca", &G, n_, kNc, kNo, 1);
  const std::vector<double> g = get("mc.Gvo", nx_);
  EXPECT_NEAR(fixed_ci_energy(), E, 1e-10);
  const double h = 1e-4;
  double worst = 0.0, largest_pair = 0.0;
  for (int64_t k = 0; k < nx_; ++k) {
    std::vector<double> x(static_cast<size_t>(nx_), 0.0);
    x[k] = h;
    rotate(x);
    const double up = fixed_ci_energy();
    x[k] = -h;
    rotate(x);
    const double down = fixed_ci_energy();
    worst = std::max(worst, std::fabs(g[k] - 0.25 * (up - down) / (2 * h)));
    if (k >= kNc * kNo && k < kNc * kNo + kNo * (kNo - 1) / 2) largest_pair = std::max(largest_pair, std::fabs(g[k]));
  }
  EXPECT_LT(worst, 1e-8);
  EXPECT_GT(largest_pair, 1e-3);  // the active-pair block is not trivially zero
}

// The plane rotations of a step agree to first order with C + kappa C of the
// first-order orbitals, in every block (the active pairs included).
TEST_F(TruncatedCasscf, RotationFollowsFirstOrderOrbitals) {
  const std::vector<double> x = directions()[0];
  const double h = 1e-6;
  std::vector<double> hx(x);
  for (double& e : hx) e *= h;
  put("mc.Xvo", hx);
  put("Ca", C0_);
  casscf_rotate_orbitals("mc.Xvo", "Ca", n_, kNc, kNo, 1);
  const std::vector<double> C = get("Ca", int64_t{n_} * n_);
  put("mc.XK", x);
  casscf_first_order_orbitals("mc.XK", "mc.C1", "t.C0", 0, n_, kNc, kNo, 1);
  const std::vector<double> C1 = get("mc.C1", int64_t{n_} * n_);
  double worst = 0.0;
  for (size_t e = 0; e < C1.size(); ++e) worst = std::max(worst, std::fabs((C[e] - C0_[e]) / h - C1[e]));
  EXPECT_LT(worst, 1e-5);
}

// At the core-Hamiltonian orbitals (far from convergence) the products in the
// active-pair directions, alone and against the core-active ones, are exact
// second derivatives already: no term there carries a gradient element.
TEST_F(TruncatedCasscf, ActivePairProductsEqualSecondDifferences) {
  std::vector<std::vector<double>> d = directions();
  std::vector<double> ca(static_cast<size_t>(nx_), 0.0);
  for (int64_t k = 0; k < kNc * kNo; ++k) ca[k] = d[0][k];
  d.push_back(ca);
  for (const int explicit_ci : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "explicit CI " << explicit_ci);
    check(d, {{2, 2}, {3, 2}, {3, 3}}, explicit_ci);
  }
}

// The explicit CI with its CI response converges the truncated CAS-SCF; the
// Davidson CI started at its orbitals stays there with the same energy. At
// these orbitals every block of the products equals the second derivatives.
TEST_F(TruncatedCasscf, ConvergedHessianEqualsSecondDifferences) {
  const double explicit_energy = converge(1);
  EXPECT_TRUE(converged_);
  const double davidson = converge(0);
  EXPECT_TRUE(converged_);
  EXPECT_NEAR(davidson, explicit_energy, 1e-8);
  ci_step(0);
  double G = 1.0;
  casscf_orbital_gradient("mc.Gvo", "mc.G0no", "Ca", &G, n_, kNc, kNo, 1);
  EXPECT_LT(G, 1e-7);
  const std::vector<std::vector<double>> d = directions();
  for (const int explicit_ci : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "explicit CI " << explicit_ci);
    check(d, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, explicit_ci);
  }
}

// The excitation-limited program at the full level (no active pairs) gives
// the complete-space CAS-SCF.
TEST_F(TruncatedCasscf, FullLevelEqualsCompleteActiveSpace) {
  close();
  std::vector<double> E(2);
  for (const int program : {0, 1}) {
    put("Ca", C0_);
    scf_test::printed([&] {
      casscf_run("S", "H", "VNNNN", "Ca", "ea", "D", "W", &E[program], &weight_, nuclear_, n_, kNc, kNo, kNa, kNb, 2, 1,
                 0, 0, program, 1, 0, 32, 1e-9);
    });
  }
  EXPECT_NEAR(E[1], E[0], 1e-10);
  open();
}

}  // namespace
}  // namespace kelvane
