// The RI Hartree-Fock drivers: the stored quasi-Newton, DIIS and
// integral-direct drivers agree for closed shells, unrestricted and
// restricted open shells; the analytic gradient against central differences
// of the energy; "Ex" does not depend on the gradient request.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ri/tests/ri_hf_test_support.h"

namespace kelvane {
namespace {

using namespace ri_hf_test;

struct CaseRiHf {
  const char* name;
  std::vector<TestAtom> atoms;
  int na, nb, restricted;
};

TEST(RiHartreeFock, TheThreeDriversAgree) {
  const CaseRiHf cases[] = {{"water RHF", water(), 5, 5, 1}, {"OH UHF", hydroxyl(), 5, 4, 0}, {"OH ROHF", hydroxyl(), 5, 4, 1}};
  for (const CaseRiHf& c : cases) {
    RiHfSystem s;
    s.load(c.atoms, "cc-pvdz.bas");
    // Start every driver from the same orbitals near the ground state (the
    // DIIS driver keeps the orbital classes of its start).
    s.run(RiHfSystem::kStored, c.na, c.nb, c.restricted, 0, 1e-6);
    s.perturb_start(c.na, c.nb, c.restricted);
    double e[3];
    for (auto driver : {RiHfSystem::kStored, RiHfSystem::kDiis, RiHfSystem::kDirect}) {
      s.restart();
      const auto r = s.run(driver, c.na, c.nb, c.restricted, 0, 1e-10);
      EXPECT_NE(r.output.find(" converged!\n"), std::string::npos) << c.name << driver << r.output;
      e[driver] = r.total;
      EXPECT_NEAR(r.total, r.one + r.coulomb + r.exchange + s.nuclear, 1e-10);
    }
    EXPECT_NEAR(e[1], e[0], 1e-9) << c.name;
    EXPECT_NEAR(e[2], e[0], 1e-9) << c.name;
  }
}

// Energy at a displaced geometry (a fresh set-up).
double displaced_energy_ri_hf(const std::vector<TestAtom>& atoms, int k, double h, RiHfSystem::Driver driver, int na,
                        int nb, int restricted) {
  std::vector<TestAtom> a = atoms;
  double* x[3] = {&a[k / 3].x, &a[k / 3].y, &a[k / 3].z_coord};
  *x[k % 3] += h;
  RiHfSystem s;
  s.load(a, "cc-pvdz.bas");
  return s.run(driver, na, nb, restricted, 0, 1e-10).total;
}

// One gradient component against the central difference of the energy
// (h = 1e-3 bohr), the sum over the atoms, and "EJ"/"Ex" unchanged by the
// gradient request.
void check_gradient_ri_hf(const CaseRiHf& c, RiHfSystem::Driver driver, int k) {
  RiHfSystem s;
  s.load(c.atoms, "cc-pvdz.bas");
  const auto plain = s.run(driver, c.na, c.nb, c.restricted, 0, 1e-10);
  s.restart();
  const auto r = s.run(driver, c.na, c.nb, c.restricted, 1, 1e-10);
  EXPECT_EQ(r.exchange, plain.exchange) << c.name;
  EXPECT_EQ(r.coulomb, plain.coulomb) << c.name;
  const std::vector<double> g = s.gradient(driver, c.na, c.nb, c.restricted);
  double sum[3] = {0, 0, 0};
  for (size_t q = 0; q < g.size(); ++q) sum[q % 3] += g[q];
  for (double v : sum) EXPECT_NEAR(v, 0.0, 1e-9) << c.name;
  const double h = 1e-3;
  const double fd = (displaced_energy_ri_hf(c.atoms, k, h, driver, c.na, c.nb, c.restricted) -
                     displaced_energy_ri_hf(c.atoms, k, -h, driver, c.na, c.nb, c.restricted)) /
                    (2 * h);
  EXPECT_NEAR(g[k], fd, 1e-6) << c.name << " driver " << driver << " coordinate " << k;
}

TEST(RiHartreeFock, StoredGradientMatchesCentralDifferences) {
  check_gradient_ri_hf({"water RHF", water(), 5, 5, 1}, RiHfSystem::kStored, 1);
  check_gradient_ri_hf({"OH UHF", hydroxyl(), 5, 4, 0}, RiHfSystem::kStored, 5);
}

TEST(RiHartreeFock, IntegralDirectGradientMatchesCentralDifferences) {
  check_gradient_ri_hf({"OH UHF", hydroxyl(), 5, 4, 0}, RiHfSystem::kDirect, 2);
}

}  // namespace
}  // namespace kelvane

#include "integrals/fock/coulomb_exchange.h"
#include "ri/ri_integral_list.h"

namespace kelvane {
namespace {

// The stored list of water/STO-3G expanded with its symmetry weights undone
// gives the Coulomb and exchange matrices of the stored-integral build.
TEST(RiExpandIntegralList, GivesTheCoulombAndExchangeOfTheList) {
  double nuclear = 0;
  const int n = load_hf_system({{8, 0, -0.143225816552, 0}, {1, 1.638036840407, 1.136548822547, 0},
                                {1, -1.638036840407, 1.136548822547, 0}},
                               "sto-3g.bas", &nuclear);
  const int64_t nn = int64_t{n} * (n + 1) / 2;
  ri_expand_integral_list("Vnnnn", "VNNNN", 1);
  const std::vector<double> S = get("Vnnnn", nn * (nn + 1) / 2);
  std::vector<double> D = random_values(nn, 5);
  put("Da", D);
  jk_coulomb_exchange_stored("FJ", "Fa", "Da", "VNNNN", n);
  const std::vector<double> J2 = get("FJ", nn), K = get("Fa", nn);
  auto P = [](int64_t p, int64_t q) { return p >= q ? p * (p + 1) / 2 + q : q * (q + 1) / 2 + p; };
  for (int64_t p = 0; p < n; ++p)
    for (int64_t q = 0; q <= p; ++q) {
      double j = 0, k = 0;
      for (int64_t r = 0; r < n; ++r)
        for (int64_t s = 0; s < n; ++s) {
          j += S[P(P(p, q), P(r, s))] * D[P(r, s)];
          k += S[P(P(p, r), P(q, s))] * D[P(r, s)];
        }
      EXPECT_NEAR(J2[P(p, q)], 2 * j, 1e-11);
      EXPECT_NEAR(K[P(p, q)], -k, 1e-11);
    }
}

}  // namespace
}  // namespace kelvane
