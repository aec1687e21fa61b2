// MP2 and CIS through the three front ends against reference numbers of
// independent programs: water (cc-pVDZ and STO-3G) and the hydroxyl radical
// (cc-pVDZ, UHF), at the geometries (bohr) those programs used.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "generated/drivers/cis.h"
#include "generated/drivers/mp2.h"
#include "generated/setup/front_ends.h"
#include "generated/setup/mo_block_prepare.h"
#include "scf/tests/gradient_test_support.h"
#include "runtime/record_query.h"

namespace kelvane {
namespace {

using basis_test::TestAtom;
using gradient_test::get;
using testing_support::printed;

std::vector<TestAtom> water_front_end_energies() {
  return {{8, 0, 0, 0}, {1, 0, 1.430428809173, 1.107157044534}, {1, 0, -1.430428809173, 1.107157044534}};
}
std::vector<TestAtom> hydroxyl() { return {{8, 0, 0, 0}, {1, 0, 0, 1.832467423856}}; }

// The SCF of the molecule in the shipped library; returns its energy and
// the basis size.
double scf_front_end_energies(const std::vector<TestAtom>& atoms, const char* library, int na, int nb, int restricted, int* n) {
  basis_test::store_megabytes() = 256;
  gradient_test::System s;
  s.load(atoms, 1, library);
  *n = s.n;
  return s.scf(na, nb, restricted);
}

// Every value printed after `key` in `out`, in order.
std::vector<double> values_after_front_end_energies(const std::string& out, const std::string& key) {
  std::vector<double> v;
  for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1))
    v.push_back(std::strtod(out.c_str() + at + key.size(), nullptr));
  return v;
}

// The lines after " E(CIS):" up to the next line that is not a number.
std::vector<double> cis_roots(const std::string& out) {
  std::vector<double> roots;
  size_t at = out.find(" E(CIS):\n");
  if (at == std::string::npos) return roots;
  at += 9;
  while (at < out.size()) {
    char* end = nullptr;
    const double x = std::strtod(out.c_str() + at, &end);
    if (end == out.c_str() + at) break;
    roots.push_back(x);
    at = out.find('\n', at);
    if (at == std::string::npos) break;
    ++at;
  }
  return roots;
}

// None of the records of the front ends and of their preparations is left.
bool blocks_gone() {
  for (const char* name : {"ci_Foo", "ci_Rvvvv", "ci_Fooa", "ci_Rvvvvbb", "ci_Tvoa", "ci_Pvvvvab", "ci_Svv",
                           "ci_Vvv", "ci_Rnnna", "ci_Rnono"})
    if (rec_exists(name)) return false;
  return true;
}

TEST(FrontEndEnergies, WaterCcPvdzMp2) {
  int n = 0;
  const double escf = scf_front_end_energies(water_front_end_energies(), "cc-pvdz.bas", 5, 5, 1, &n);
  ASSERT_EQ(n, 24);
  EXPECT_NEAR(escf, -76.02679869744695, 1e-8);
  int32_t newest = 0;
  const int64_t before = rec_length("W", &newest);

  // R_MP2 and S_MP2, frozen oxygen 1s and all electrons.
  const double mp2_total[2] = {-76.22841984357541, -76.23075863616774};
  const double s_printed[2] = {-0.20162115, -0.20395994};
  for (int nf = 1; nf >= 0; --nf) {
    double E[2] = {};
    printed([&] {
      gen_run_restricted("Ca", "ea", "S", "Fa", "VNNNN", nullptr, "FJ", "MP2", E, 3, n, nf, 5 - nf, 1, 0);
    });
    EXPECT_NEAR(escf + E[0], mp2_total[1 - nf], 1e-8) << "core " << nf;
    double cell = 7.0;
    const std::string out = printed([&] {
      gen_run_spin_orbital("Ca", "Ca", "Fa", "Fa", "VNNNN", "MP2", n, nf, 5 - nf, 5 - nf, 1, 0, &cell);
    });
    const std::vector<double> e2 = values_after_front_end_energies(out, " E2=");
    ASSERT_EQ(e2.size(), 1u) << out;
    EXPECT_NEAR(e2[0], s_printed[1 - nf], 1e-8);
    EXPECT_NEAR(e2[0], E[0], 5e-9);
    EXPECT_NE(out.find(nf ? " No= 8, Nv=38\n NE= 1, IE= 0\n" : " No=10, Nv=38\n NE= 1, IE= 0\n"), std::string::npos)
        << out;
    EXPECT_TRUE(std::isnan(cell));  // the analysis stores nothing in its cell
  }

  // The store holds what it held before.
  EXPECT_TRUE(blocks_gone());
  int32_t still_newest = 0;
  EXPECT_EQ(rec_length("W", &still_newest), before);
  EXPECT_EQ(still_newest, newest);

  // Through the dispatcher's entry: "Energy" = E_SCF + E2 and "Ec" = E2.
  GenEngineRequest q{};
  q.theory = "R_MP2";
  q.restricted = 1;
  q.na = q.nb = 5;
  q.ncore = 1;
  q.nbasis = n;
  q.natoms = 3;
  q.state[2] = 1;
  q.integrals = "VNNNN";
  double states[2] = {};
  printed([&] { gen_run_engine(q, escf, states); });
  EXPECT_NEAR(states[0], mp2_total[0], 1e-8);
  EXPECT_EQ(get("Energy", 1)[0], states[0]);
  EXPECT_NEAR(get("Ec", 1)[0], mp2_total[0] - escf, 1e-8);
}

TEST(FrontEndEnergies, WaterCcPvdzCis) {
  int n = 0;
  const double escf = scf_front_end_energies(water_front_end_energies(), "cc-pvdz.bas", 5, 5, 1, &n);
  // CIS, all electrons: the five lowest singlets, the stored root of
  // state=1, and the spin-orbital spectrum holding every singlet.
  const double singlets[5] = {0.3389226070871558, 0.4042060396597975, 0.4349567869540891, 0.5007565046134062,
                              0.55433231028546};
  double E[2] = {};
  const std::string r_out = printed([&] {
    gen_run_restricted("Ca", "ea", "S", "Fa", "VNNNN", nullptr, "FJ", "CIS", E, 3, n, 0, 5, 1, 1);
  });
  const std::vector<double> r_roots = cis_roots(r_out);
  ASSERT_EQ(r_roots.size(), 95u);
  EXPECT_NEAR(E[0], singlets[0], 1e-8);
  EXPECT_NEAR(escf + E[0], -75.6878760903598, 1e-8);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(r_roots[k], singlets[k], 1e-8) << k;
  double cell = 0;
  const std::string s_out = printed([&] {
    gen_run_spin_orbital("Ca", "Ca", "Fa", "Fa", "VNNNN", "CIS", n, 0, 5, 5, 1, 0, &cell);
  });
  const std::vector<double> s_roots = cis_roots(s_out);
  ASSERT_EQ(s_roots.size(), 380u);
  for (double r : r_roots) {
    bool found = false;
    for (double s : s_roots) found = found || std::fabs(s - r) < 2e-8;
    EXPECT_TRUE(found) << r;
  }
  EXPECT_LT(s_roots[0], r_roots[0] - 1e-3);  // the lowest triplet lies below
  EXPECT_NEAR(cell, s_roots[0], 5e-9);

  EXPECT_TRUE(blocks_gone());
}

TEST(FrontEndEnergies, HydroxylUnrestrictedPreamble) {
  int n = 0;
  const double escf = scf_front_end_energies(hydroxyl(), "cc-pvdz.bas", 5, 4, 0, &n);
  EXPECT_NEAR(escf, -75.39384603346424, 1e-8);
  const double e2[2] = {-0.15099905, -0.14897593};
  for (int nf = 0; nf <= 1; ++nf) {
    double cell = 0;
    const std::string out = printed([&] {
      gen_run_unrestricted("Ca", "Cb", "Fa", "Fb", "VNNNN", "MP2", n, nf, 5 - nf, 4 - nf, 3, 0, &cell);
    });
    const std::vector<double> v = values_after_front_end_energies(out, "\n E2=");
    ASSERT_EQ(v.size(), 1u) << out;
    EXPECT_NEAR(v[0], e2[nf], 1e-8) << "core " << nf;
    EXPECT_EQ(cis_roots(out).size(), 3u) << out;
    EXPECT_NE(out.find(nf ? " No= 4, 3, Nv=14,15\n" : " No= 5, 4, Nv=14,15\n"), std::string::npos) << out;
    EXPECT_TRUE(blocks_gone());
  }
}

}  // namespace
}  // namespace kelvane
