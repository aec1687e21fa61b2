// The integral-direct Hartree-Fock driver against the driver with stored
// integrals from the same core-Hamiltonian start: energies, orbital energies
// and Fock matrices for closed shells (water, STO-3G and cc-pVDZ),
// unrestricted and restricted open shells (hydroxyl); what it prints and
// which records it leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "scf/hf_scf.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

using namespace scf_test;

std::vector<TestAtom> water() {
  return {{8, 0, -0.143225816552, 0}, {1, 1.638036840407, 1.136548822547, 0}, {1, -1.638036840407, 1.136548822547, 0}};
}
std::vector<TestAtom> hydroxyl() { return {{8, 0, 0, 0}, {1, 0, 0, 1.832}}; }

struct Energies {
  double total = 0, one_electron = 0, coulomb = 0, exchange = 0;
  std::string output;
};

class DirectHartreeFock : public ::testing::Test {
 protected:
  // The molecule and its records with a core-Hamiltonian start (kept in start_).
  void load(const std::vector<TestAtom>& atoms, const char* library) {
    n_ = load_hf_system(atoms, library, &nuclear_);
    np_ = n_ * (n_ + 1) / 2;
    start_ = get("Ca", n_ * n_);
  }

  void restart() {
    put("Ca", start_);
    put("Cb", start_);
  }

  Energies stored(int na, int nb, int restricted) {
    Energies r;
    r.output = printed([&] {
      scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG",
                    "scfX", "scfZ", &r.total, &r.one_electron, &r.coulomb, &r.exchange, &nuclear_, na, nb, n_, 0,
                    restricted, 1e-9, 200);
    });
    return r;
  }

  Energies direct(int na, int nb, int restricted, int limit = 200, double cutoff = 1e-10) {
    Energies r;
    r.output = printed([&] {
      scf_hf_direct("Molecule", "Basis", "S", "H", "QNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W",
                    "FJ", "FKa", "FKb", "scfG", "scfX", "scfZ", &r.total, &r.one_electron, &r.coulomb, &r.exchange,
                    &nuclear_, na, nb, n_, restricted, cutoff, 1e-9, limit);
    });
    return r;
  }

  int n_ = 0;
  int64_t np_ = 0;
  double nuclear_ = 0;
  std::vector<double> start_;
};

TEST_F(DirectHartreeFock, AgreesWithTheStoredDriver) {
  struct Case {
    const char* name;
    std::vector<TestAtom> atoms;
    const char* library;
    int na, nb, restricted;
    double reference;  // the stored driver's energy (0: not checked)
  };
  const Case cases[] = {
      {"water STO-3G", water(), "sto-3g.bas", 5, 5, 1, -74.942079928192},
      {"water cc-pVDZ", water(), "cc-pvdz.bas", 5, 5, 1, -75.989795819918},
      {"hydroxyl cc-pVDZ UHF", hydroxyl(), "cc-pvdz.bas", 5, 4, 0, -75.393851764544},
      {"hydroxyl STO-3G UHF", hydroxyl(), "sto-3g.bas", 5, 4, 0, -74.362611219084},
      {"hydroxyl STO-3G ROHF", hydroxyl(), "sto-3g.bas", 5, 4, 1, -74.361504791916},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.atoms, c.library);
    const Energies s = stored(c.na, c.nb, c.restricted);
    const std::vector<double> ea = get("ea", n_), eb = get("eb", n_), fa = get("Fa", np_), fb = get("Fb", np_);
    const std::vector<double> fj = get("FJ", np_), d = get("D", np_);
    restart();
    const Energies r = direct(c.na, c.nb, c.restricted);
    EXPECT_NEAR(s.total, c.reference, 1e-8);
    EXPECT_NEAR(r.total, s.total, 1e-8) << r.output;
    EXPECT_NEAR(r.one_electron, s.one_electron, 1e-7);
    EXPECT_NEAR(r.coulomb, s.coulomb, 1e-7);
    EXPECT_NEAR(r.exchange, s.exchange, 1e-7);
    EXPECT_NEAR(r.one_electron + nuclear_ + r.coulomb + r.exchange, r.total, 1e-12);
    EXPECT_NE(r.output.find(" converged!\n"), std::string::npos) << r.output;
    const auto near = [](const std::vector<double>& a, const std::vector<double>& b, double tol, const char* what) {
      for (size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], b[k], tol) << what << " " << k;
    };
    near(get("ea", n_), ea, 1e-6, "ea");
    if (c.na != c.nb) near(get("eb", n_), eb, 1e-6, "eb");
    near(get("D", np_), d, 1e-5, "D");
    // "Fa", "Fb" hold exactly H + J - K of the last iteration (nothing of an
    // earlier one) and "FJ" holds H + J.
    near(get("Fa", np_), fa, 1e-6, "Fa");
    if (c.na != c.nb) near(get("Fb", np_), fb, 1e-6, "Fb");
    near(get("FJ", np_), fj, 1e-6, "FJ");
    for (const char* name : {"FKa", "FKb", "scfG", "scfX", "scfZ"}) EXPECT_FALSE(rec_exists(name)) << name;
  }
}

TEST_F(DirectHartreeFock, PrintsTheIntegralCountOfEveryIteration) {
  load(water(), "sto-3g.bas");
  // Three iterations (far from convergence) end in the stop of a
  // non-converged SCF.
  Energies r;
  r.output = fatal_output([&] {
    scf_hf_direct("Molecule", "Basis", "S", "H", "QNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ",
                  "FKa", "FKb", "scfG", "scfX", "scfZ", &r.total, &r.one_electron, &r.coulomb, &r.exchange, &nuclear_,
                  5, 5, n_, 1, 1e-10, 1e-9, 3);
  });
  EXPECT_NE(r.output.find("\n SCF not converged:"), std::string::npos) << r.output;
  const std::string head = "\n Hartree-Fock Equations:\n it.       energy         change         gradient     change"
                           "       time     integrals\n";
  ASSERT_EQ(r.output.rfind(head, 0), 0u) << r.output;
  // Three iterations (limit 3, far from convergence), each line of the
  // stored driver's form followed by %13lld: the integrals of water in
  // STO-3G at this cut-off, the same in every iteration.
  int lines = 0;
  size_t at = head.size();
  long long first = -1;
  while (at < r.output.size()) {
    const size_t end = r.output.find('\n', at);
    const std::string line = r.output.substr(at, end - at);
    at = end + 1;
    int it;
    double e;
    long long count;
    if (line.size() != 85 || std::sscanf(line.c_str(), " %3d%18lf", &it, &e) != 2) continue;
    EXPECT_EQ(it, lines);
    ASSERT_EQ(std::sscanf(line.c_str() + 72, "%13lld", &count), 1) << line;
    EXPECT_GT(count, 0);
    if (first < 0) first = count;
    EXPECT_EQ(count, first);
    ++lines;
  }
  EXPECT_EQ(lines, 3) << r.output;
}

TEST_F(DirectHartreeFock, IterationLimitBelowOneReturnsAtOnce) {
  load(hydroxyl(), "sto-3g.bas");
  const Energies r = direct(5, 4, 0, 0);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(get("Ca", n_ * n_), start_);
  EXPECT_FALSE(rec_exists("FKa"));
}

}  // namespace
}  // namespace kelvane
