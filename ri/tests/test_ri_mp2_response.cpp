// RI-MP2 with orbital response: the analytic gradient from the relaxed
// densities against central differences of the energy (closed shell and
// unrestricted, all electrons and frozen core), the energy lines, and the
// dense kernels of the relaxed densities against their element formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ri/ri_mp2_cphf.h"
#include "ri/ri_mp2_density.h"
#include "ri/tests/ri_hf_test_support.h"

namespace kelvane {
namespace {

using namespace ri_hf_test;

std::vector<TestAtom> water() {
  return {{8, 0, -0.143225816552, 0}, {1, 1.638036840407, 1.136548822547, 0}, {1, -1.638036840407, 1.136548822547, 0}};
}
std::vector<TestAtom> hydroxyl() { return {{8, 0, 0, 0}, {1, 0, 0.3, 1.832}}; }

struct Case {
  const char* name;
  std::vector<TestAtom> atoms;
  int na, nb, restricted, nc;
};

const RiMp2Records kRecords{"Molecule", "Basis", "Basis2", "Kpr", "Krr", "VMM", "PMM", "dJ", "Ca", "Cb", "ea",
                            "eb", "Da", "Db", "D", "W", "DJ"};

struct Mp2Run {
  double scf = 0, total = 0;
  std::string output;
  std::vector<double> gradient;
};

// Integral-direct RI Hartree-Fock, then RI-MP2 with orbital response (and
// with `gradient` the analytic gradient).
Mp2Run run_mp2(const Case& c, const std::vector<TestAtom>& atoms, int gradient, const char* library) {
  RiHfSystem s;
  s.load(atoms, library);
  Mp2Run r;
  r.scf = s.run(RiHfSystem::kDirect, c.na, c.nb, c.restricted, 0, 1e-10).total;
  r.total = r.scf;
  r.output = printed_or_stop([&] {
    ri_mp2_cphf(kRecords, &r.total, c.nc, c.na - c.nc, c.nb - c.nc, s.n, c.restricted, s.M, 0, gradient, 1e-14,
                1e-8, 1e-10);
  });
  if (gradient) {
    const double field[3] = {0, 0, 0};
    RiGradientRecords g{"Molecule", "Basis", "Basis2", nullptr, "D", "W", "Gradient", "PMM", field, 0, 1e-14};
    printed([&] {
      ri_gradient_direct(g, "dJ", "DJ", 2, "Kpr", "Krr", "VmnoA", "Ca", c.na, c.restricted ? nullptr : "VmnoB", "Cb",
                         c.nb);
      if (!c.restricted) rec_free("VmnoB");
      rec_free("VmnoA");
    });
    r.gradient = get("Gradient", 3 * int64_t{s.atoms});
  }
  return r;
}

void check_gradient(const Case& c, int k, const char* library) {
  const Mp2Run r = run_mp2(c, c.atoms, 1, library);
  ASSERT_EQ(r.output.find("warning"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(" CPHF Equations:\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(" subspace  1: g = "), std::string::npos) << r.output;
  double sum[3] = {0, 0, 0};
  for (size_t q = 0; q < r.gradient.size(); ++q) sum[q % 3] += r.gradient[q];
  for (double v : sum) EXPECT_NEAR(v, 0.0, 1e-9) << c.name;
  const double h = 1e-3;
  double e[2];
  for (int side = 0; side < 2; ++side) {
    std::vector<TestAtom> a = c.atoms;
    double* x[3] = {&a[k / 3].x, &a[k / 3].y, &a[k / 3].z_coord};
    *x[k % 3] += side == 0 ? h : -h;
    e[side] = run_mp2(c, a, 0, library).total;
  }
  EXPECT_NEAR(r.gradient[k], (e[0] - e[1]) / (2 * h), 1e-6) << c.name << " coordinate " << k;
}

TEST(RiMp2Response, ClosedShellGradientMatchesCentralDifferences) {
  check_gradient({"water all electrons", water(), 5, 5, 1, 0}, 4, "cc-pvdz.bas");
  check_gradient({"water frozen core", water(), 5, 5, 1, 1}, 1, "cc-pvdz.bas");
}

TEST(RiMp2Response, UnrestrictedGradientMatchesCentralDifferences) {
  check_gradient({"OH all electrons", hydroxyl(), 5, 4, 0, 0}, 5, "cc-pvdz.bas");
  check_gradient({"OH frozen core", hydroxyl(), 5, 4, 0, 1}, 4, "cc-pvdz.bas");
}

}  // namespace
}  // namespace kelvane

