// Transition dipoles: the one-electron table, E2DIPOLE's sums and the
// superposed atomic density.
#include "properties/excitations.h"

#include <cmath>
#include <string>
#include <vector>

#include "linalg/packed.h"
#include "properties/atomic_density.h"
#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

class Excitations : public AnalysisTest {};

// PRINT DIPOLE and E2DIPOLE after a closed-shell SCF of water: the first row
// of the table is the HOMO-LUMO gap, "$E2r6" is negative and equals 4 times
// the independent double sum over the "revo>" data.
TEST_F(Excitations, OneElectronTableAndDispersionSum) {
  const std::string out = energy("task=energy theory=hf print=DIPOLE+E2DIPOLE", std::string(kWaterSto3g) + kSto3g);
  const std::vector<double> e = read_doubles("ea", 7);
  const size_t table = out.find("  io   iv      ev - eo");
  ASSERT_NE(table, std::string::npos) << out;
  int32_t io = 0, iv = 0;
  double gap = 0.0;
  ASSERT_EQ(std::sscanf(out.c_str() + out.find('\n', table), " %d %d %lf", &io, &iv, &gap), 3) << out;
  EXPECT_EQ(io, 5);
  EXPECT_EQ(iv, 6);
  EXPECT_NEAR(gap, e[5] - e[4], 1e-6);

  const size_t at = out.find("e2r6>$E2r6 E=");
  ASSERT_NE(at, std::string::npos) << out;
  const double E = std::atof(out.c_str() + at + 13);
  EXPECT_LT(E, 0.0);
  // Independent sum over the printed data (ncore = 1: four active occupied).
  const std::string raw = cut_lines(out, "revo>");
  std::vector<double> eo, ev, r;
  size_t pos = 0;
  while (pos < raw.size()) {
    const size_t end = raw.find('\n', pos);
    const std::string line = raw.substr(pos, end - pos);
    if (line.rfind("eo=", 0) == 0) eo.push_back(std::atof(line.c_str() + 3));
    if (line.rfind("ev=", 0) == 0) ev.push_back(std::atof(line.c_str() + 3));
    double x, y, z;
    if (std::sscanf(line.c_str(), "r=%lf,%lf,%lf", &x, &y, &z) == 3) r.push_back(x * x + y * y + z * z);
    pos = end + 1;
  }
  ASSERT_EQ(eo.size(), 4u);
  ASSERT_EQ(ev.size(), 2u);
  ASSERT_EQ(r.size(), 8u);
  double sum = 0.0;
  for (size_t p = 0; p < 8; ++p)
    for (size_t q = 0; q < 8; ++q) sum += r[p] * r[q] / (eo[p / 2] + eo[q / 2] - ev[p % 2] - ev[q % 2]);
  EXPECT_NEAR(E, 4.0 * 2.0 / 3.0 * sum, 1e-6 * std::fabs(E));
}

// The tensor and the sum of two different sets against plain loops; empty
// sets give zero.
TEST_F(Excitations, DispersionTensorAgreesWithPlainLoops) {
  const int32_t no1 = 2, nv1 = 3, no2 = 3, nv2 = 2;
  std::vector<double> mu1(3 * no1 * nv1), mu2(3 * no2 * nv2);
  for (size_t k = 0; k < mu1.size(); ++k) mu1[k] = std::sin(1.0 + k);
  for (size_t k = 0; k < mu2.size(); ++k) mu2[k] = std::cos(2.0 + 0.7 * k);
  const double eo1[2] = {-1.0, -0.5}, ev1[3] = {0.2, 0.4, 0.9}, eo2[3] = {-2.0, -0.7, -0.3}, ev2[2] = {0.1, 0.6};
  double M[81];
  prop_dispersion_tensor(M, mu1.data(), mu2.data(), eo1, ev1, eo2, ev2, no1, nv1, no2, nv2);
  const double S = prop_dispersion_sum(mu1.data(), mu2.data(), eo1, ev1, eo2, ev2, no1, nv1, no2, nv2);
  const int32_t n1 = no1 * nv1, n2 = no2 * nv2;
  double sum = 0.0;
  for (int32_t g = 0; g < 3; ++g)
    for (int32_t d = 0; d < 3; ++d)
      for (int32_t a = 0; a < 3; ++a)
        for (int32_t b = 0; b < 3; ++b) {
          double m = 0.0;
          for (int32_t p = 0; p < n1; ++p)
            for (int32_t q = 0; q < n2; ++q) {
              const double w = 1.0 / (eo1[p / nv1] + eo2[q / nv2] - ev1[p % nv1] - ev2[q % nv2]);
              m += mu1[a * n1 + p] * mu1[b * n1 + p] * mu2[g * n2 + q] * mu2[d * n2 + q] * w;
            }
          EXPECT_NEAR(M[9 * (3 * g + d) + 3 * a + b], m, 1e-12);
          if (a == b && g == d) sum += m;
        }
  EXPECT_NEAR(S, 2.0 / 3.0 * sum, 1e-12);
  EXPECT_EQ(prop_dispersion_sum(mu1.data(), mu2.data(), eo1, ev1, eo2, ev2, no1, 0, no2, nv2), 0.0);
  prop_dispersion_tensor(M, mu1.data(), mu2.data(), eo1, ev1, eo2, ev2, 0, nv1, no2, nv2);
  for (double v : M) EXPECT_EQ(v, 0.0);
}

// The superposed atomic density: zero between atoms, and Tr(D0 S) counts
// the electrons of the neutral atoms.
TEST_F(Excitations, SuperposedAtomicDensity) {
  energy("task=energy theory=hf", std::string(kWaterSto3g) + kSto3g);
  prop_superposed_atomic_density("Molecule", "Basis", "D0");
  const std::vector<double> D = read_doubles("D0", 28), S = read_doubles("S", 28);
  EXPECT_NEAR(vec_trace_product(D.data(), S.data(), 7, 0, 0), 10.0, 1e-8);
  // Functions 0-4 on O, 5 and 6 on the two H atoms.
  for (int32_t i = 5; i < 7; ++i)
    for (int32_t j = 0; j < i; ++j) EXPECT_EQ(D[i * (i + 1) / 2 + j], 0.0) << i << " " << j;
  EXPECT_GT(D[0], 1.9);  // the oxygen 1s
}

}  // namespace
}  // namespace kelvane::test
