// CC0D and CC02 from converged RHF orbitals: the exactness of CC0D for two
// electrons, the conditions its converged orbitals meet (no Fock coupling
// of the core to the correlated orbitals, canonical blocks), the single
// pass of a limit of one, and the records left as found.
#include <cmath>
#include <string>
#include <vector>

#include "correlation/amplitudes/amplitudes.h"
#include "correlation/residuals/tests/residual_test_support.h"

namespace kelvane {
namespace {

using namespace residual_test;

struct Loaded {
  int n = 0;
  double nuclear = 0, reference = 0;
};

Loaded scf_orbital_optimised(const std::vector<basis_test::TestAtom>& atoms, int pairs, const char* library) {
  Loaded l;
  l.n = scf_test::load_hf_system(atoms, library, &l.nuclear);
  double e1, ej, ek;
  printed([&] {
    scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                  "scfZ", &l.reference, &e1, &ej, &ek, &l.nuclear, pairs, pairs, l.n, 0, 1, 1e-11, 200);
  });
  return l;
}

AmplitudeIterationSettings settings_orbital_optimised(int32_t No, int32_t Nv, int32_t limit, double reference) {
  AmplitudeIterationSettings s;
  s.No = No;
  s.Nv = Nv;
  s.iterations = limit;
  s.depth = 5;
  s.threshold = 1e-10;
  s.reference = reference;
  return s;
}

// The Fock matrix of the orbitals "Ca" (rows) from the packed "Fa".
std::vector<double> mo_fock(int n) {
  const std::vector<double> C = get("Ca", int64_t{n} * n), F = get("Fa", int64_t{n} * (n + 1) / 2);
  auto f = [&](int p, int q) { return p >= q ? F[int64_t{p} * (p + 1) / 2 + q] : F[int64_t{q} * (q + 1) / 2 + p]; };
  std::vector<double> M(static_cast<size_t>(n) * n, 0.0);
  for (int p = 0; p < n; ++p)
    for (int q = 0; q < n; ++q) {
      double v = 0;
      for (int m = 0; m < n; ++m)
        for (int k = 0; k < n; ++k) v += C[int64_t{p} * n + m] * f(m, k) * C[int64_t{q} * n + k];
      M[static_cast<size_t>(p) * n + q] = v;
    }
  return M;
}

// For two electrons CCD in Brueckner orbitals is exact, as CCSD is.
TEST(OrbitalOptimised, Cc0dOfTwoElectronsEqualsCcsd) {
  const std::vector<basis_test::TestAtom> h2 = {{1, 0, 0, 0}, {1, 0, 0, 1.398397332839}};
  Loaded l = scf_orbital_optimised(h2, 1, "cc-pvdz.bas");
  AmplitudeIterationSettings s = settings_orbital_optimised(1, l.n - 1, 40, l.reference);
  AmplitudeIterationResult ccsd;
  printed([&] { ccsd = cc_closed_shell_energy(ClosedAmplitudeMethod::kCcsd, "VNNNN", "Fa", "Ca", l.n, 0, 1, s); });
  OrbitalOptimisedResult r;
  const std::string out = printed([&] { r = cc_orbital_optimised_run(1, "VNNNN", &l.nuclear, l.n, 0, s); });
  EXPECT_TRUE(r.converged);
  EXPECT_NEAR(r.total, ccsd.total, 1e-9);
  EXPECT_NEAR(r.total, -1.1633744903301, 1e-9);
  EXPECT_NE(out.find(" Total Energy   = "), std::string::npos);
}

// Water with the oxygen 1s as core: at convergence the core no longer
// couples to the correlated orbitals through the Fock matrix, the last
// pass left canonical blocks, and every record of the run is gone.
TEST(OrbitalOptimised, Cc0dEndsWithUncoupledCoreAndCanonicalBlocks) {
  Loaded l = scf_orbital_optimised(water(), 5, "sto-3g.bas");
  const int n = l.n, Nc = 1;
  OrbitalOptimisedResult r;
  const std::string out =
      printed([&] { r = cc_orbital_optimised_run(1, "VNNNN", &l.nuclear, n, Nc, settings_orbital_optimised(4, n - 5, 40, l.reference)); });
  ASSERT_TRUE(r.converged) << out;
  EXPECT_NEAR(r.total, -75.0121972817, 1e-9);
  EXPECT_LT(r.total, l.reference);
  const std::vector<double> F = mo_fock(n);
  const std::vector<double> e = get("ea", n);
  const int blocks[4] = {0, Nc, 5, n};
  for (int p = 0; p < n; ++p)
    for (int q = 0; q < p; ++q) {
      // Within a block and between the core and the rest: zero.
      int bp = 0, bq = 0;
      while (p >= blocks[bp + 1]) ++bp;
      while (q >= blocks[bq + 1]) ++bq;
      if (bp == bq || bq == 0) {
        EXPECT_NEAR(F[static_cast<size_t>(p) * n + q], 0.0, 1e-8) << p << "," << q;
      }
    }
  for (int p = 0; p < n; ++p) EXPECT_NEAR(F[static_cast<size_t>(p) * n + p], e[p], 1e-10);
  // The last pass reports the energy of the pass before it (the rotation of
  // the doubles into the canonical blocks leaves it unchanged).
  const size_t last = out.rfind(" Ec="), before = out.rfind(" Ec=", last - 1);
  EXPECT_EQ(out.substr(last, 21), out.substr(before, 21));
  for (const char* name : {"cc.Bno", "cc.Toc", "cc.Xvvoo", "cc.Coo", "ci.Tvvoo", "ci.Rvvvv", "ci.Jnn", "ci.D0nn"})
    EXPECT_EQ(rec_exists(name), 0) << name;
}

// A limit of one runs a single pass and no closing pass; the first pass
// reports the second-order energy of the SCF orbitals as Ec, and the run
// stops there, naming the residual norm and the limit, before the total.
TEST(OrbitalOptimised, Cc0dWithLimitOneRunsOnePassAndStops) {
  Loaded l = scf_orbital_optimised(water(), 5, "sto-3g.bas");
  const std::string out = testing_support::fatal_output([&] {
    cc_orbital_optimised_run(1, "VNNNN", &l.nuclear, l.n, 1, settings_orbital_optimised(4, l.n - 5, 1, l.reference));
  });
  EXPECT_EQ(out.find(" it.  1:"), std::string::npos);
  EXPECT_EQ(out.find(" diis:"), std::string::npos);
  const size_t e2 = out.find(" E2="), ec = out.find(" Ec=");
  ASSERT_NE(e2, std::string::npos);
  EXPECT_NEAR(std::stod(out.substr(e2 + 4, 16)), std::stod(out.substr(ec + 4, 16)), 1e-10);
  EXPECT_NE(out.find("\n CC0D not converged: the residual norm is still "), std::string::npos) << out;
  EXPECT_NE(out.find(" after 1 iterations; no energy is reported\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("Total Energy"), std::string::npos) << out;
}

// CC02: the singles residual of the first-order doubles vanishes; the
// total is E0 of the rotated determinant plus the second-order energy.
TEST(OrbitalOptimised, Cc02ConvergesBelowTheScfPlusMp2Reference) {
  Loaded l = scf_orbital_optimised(water(), 5, "sto-3g.bas");
  OrbitalOptimisedResult r;
  const std::string out =
      printed([&] { r = cc_orbital_optimised_run(0, "VNNNN", &l.nuclear, l.n, 1, settings_orbital_optimised(4, l.n - 5, 40, l.reference)); });
  ASSERT_TRUE(r.converged) << out;
  EXPECT_LE(r.norm, 1e-10);
  EXPECT_NEAR(r.total, r.E0 + r.E, 1e-12);
  EXPECT_NEAR(r.total, -74.99842750481, 1e-9);
  // The orbitals are block-canonical at every pass.
  const std::vector<double> F = mo_fock(l.n);
  for (int p = 1; p < 5; ++p)
    for (int q = 1; q < p; ++q) EXPECT_NEAR(F[static_cast<size_t>(p) * l.n + q], 0.0, 1e-9);
  EXPECT_EQ(rec_exists("cc.Bno"), 0);
  EXPECT_EQ(rec_exists("ci.T1K"), 0);
}

}  // namespace
}  // namespace kelvane
