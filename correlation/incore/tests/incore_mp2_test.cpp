// RI-MP2 of the in-core program: the pair sum against the closed-shell MP2
// formula over densely formed fitted integrals, and the peers' fitted MP2
// energy of water from exact Hartree-Fock orbitals.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "correlation/incore/tests/incore_test_support.h"

namespace kelvane::incore_test {
namespace {

// All (pq|rs) over orbitals from a packed supermatrix by four quarter
// transformations: out[((p n + q) n + r) n + s].
std::vector<double> mo_integrals(const std::vector<double>& G, const std::vector<double>& C, int n) {
  const size_t N = n;
  std::vector<double> a(N * N * N * N), b(N * N * N * N);
  for (size_t p = 0; p < N; ++p)
    for (size_t q = 0; q < N; ++q)
      for (size_t r = 0; r < N; ++r)
        for (size_t s = 0; s < N; ++s) a[((p * N + q) * N + r) * N + s] = G[jk_incore_slot(p, q, r, s)];
  for (int pass = 0; pass < 4; ++pass) {
    // Transform the slowest index and rotate it to the fastest position.
    std::fill(b.begin(), b.end(), 0.0);
    for (size_t i = 0; i < N; ++i)
      for (size_t x = 0; x < N; ++x) {
        const double c = C[i * N + x];
        for (size_t rest = 0; rest < N * N * N; ++rest) b[rest * N + i] += c * a[x * N * N * N + rest];
      }
    a.swap(b);
  }
  return a;
}

TEST(InCoreRiMp2, PairSumEqualsDenseFittedFormula) {
  System sys;
  sys.load(water(), shipped_library("cc-pvdz-ri.bas"), true, false);
  const System::Scf r = sys.scf(5, 5, 1, true);
  const int n = sys.n, no = 5;
  double E2 = 0;
  const std::string out = printed(
      [&] { icci_ri_mp2_energy(sys.B.data(), sys.Vinv.data(), r.Ca.data(), r.ea.data(), &E2, n, no, sys.nfit); });
  const std::vector<double> mo = mo_integrals(sys.fitted_supermatrix(), r.Ca, n);
  auto at = [&](int i, int a, int j, int b) { return mo[((size_t(i) * n + a) * n + j) * n + b]; };
  double dense = 0;
  for (int i = 0; i < no; ++i)
    for (int j = 0; j < no; ++j)
      for (int a = no; a < n; ++a)
        for (int b = no; b < n; ++b)
          dense += at(i, a, j, b) * (2 * at(i, a, j, b) - at(i, b, j, a)) / (r.ea[i] + r.ea[j] - r.ea[a] - r.ea[b]);
  EXPECT_NEAR(E2, dense, 1e-12);
  // The pair lines, in the order (0,0), (0,1), (1,1), (0,2), ..., add up to E2.
  std::istringstream lines(out);
  std::string line;
  double sum = 0;
  int count = 0, i = 0, j = 0;
  while (std::getline(lines, line)) {
    int a = -1, b = -1;
    double e = 0;
    if (std::sscanf(line.c_str(), "E(%d,%d) = %lf", &a, &b, &e) == 3) {
      EXPECT_EQ(a, j);
      EXPECT_EQ(b, i);
      if (++j > i) j = 0, ++i;
      sum += e;
      ++count;
    }
  }
  EXPECT_EQ(count, no * (no + 1) / 2);
  EXPECT_NEAR(sum, E2, count * 5e-8);
  EXPECT_NE(out.find("E2 = "), std::string::npos);

  // Frozen core: only the pairs of orbitals from ncore on, labelled by their
  // orbital numbers.
  for (int ncore : {1, 2}) {
    double fc = 0, dense_fc = 0;
    const std::string text = printed([&] {
      icci_ri_mp2_energy(sys.B.data(), sys.Vinv.data(), r.Ca.data(), r.ea.data(), &fc, n, no, sys.nfit, ncore);
    });
    for (int i = ncore; i < no; ++i)
      for (int j = ncore; j < no; ++j)
        for (int a = no; a < n; ++a)
          for (int b = no; b < n; ++b)
            dense_fc +=
                at(i, a, j, b) * (2 * at(i, a, j, b) - at(i, b, j, a)) / (r.ea[i] + r.ea[j] - r.ea[a] - r.ea[b]);
    EXPECT_NEAR(fc, dense_fc, 1e-12) << ncore;
    EXPECT_GT(fc, E2 + 1e-5) << ncore;
    char first[32];
    std::snprintf(first, sizeof first, "E(%2d,%2d) = ", ncore, ncore);
    EXPECT_EQ(text.find("E("), text.find(first)) << text;
  }
}

TEST(InCoreRiMp2, ExactOrbitalsWithRiFitMatchPeers) {
  const std::vector<TestAtom> peer_water = {
      {8, 0, 0, 0}, {1, 0, 1.430428809173, 1.107157044534}, {1, 0, -1.430428809173, 1.107157044534}};
  System sys;
  sys.load(peer_water, shipped_library("cc-pvdz-ri.bas"), true, true);
  const System::Scf r = sys.scf(5, 5, 1, false);
  double E2 = 0;
  printed([&] { icci_ri_mp2_energy(sys.B.data(), sys.Vinv.data(), r.Ca.data(), r.ea.data(), &E2, sys.n, 5, sys.nfit); });
  EXPECT_NEAR(E2, -0.2039447517274165, 1e-6);
  // Theory RIMP2 fits the SCF as well: the difference is reported, not tested.
  const System::Scf ri = sys.scf(5, 5, 1, true);
  double E2fit = 0;
  printed([&] { icci_ri_mp2_energy(sys.B.data(), sys.Vinv.data(), ri.Ca.data(), ri.ea.data(), &E2fit, sys.n, 5, sys.nfit); });
  std::printf("RI-MP2 water cc-pVDZ/cc-pVDZ-RI: exact-SCF E2 %.12f, fitted-SCF E2 %.12f, difference %.3e\n", E2,
              E2fit, E2fit - E2);
}

TEST(InCoreRiMp2, DegenerateOrbitalEnergiesStop) {
  System sys;
  sys.load(hydrogen(), shipped_library("sto-3g.bas"), true, false);
  std::vector<double> e = {-0.5, -0.5};
  double E2 = 0;
  const std::string out = testing_support::fatal_output(
      [&] { icci_ri_mp2_energy(sys.B.data(), sys.Vinv.data(), sys.start.data(), e.data(), &E2, sys.n, 1, sys.nfit); });
  EXPECT_NE(out.find("not negative"), std::string::npos);
}

}  // namespace
}  // namespace kelvane::incore_test
