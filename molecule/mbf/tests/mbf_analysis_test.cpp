// MBF analysis: Mayer bond order of minimal-basis H2, pair charges adding
// up to the molecular charge, pair moments unchanged by a translation,
// populations with equal spins.
#include <gtest/gtest.h>

#include "molecule/mbf/tests/mbf_test_support.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "molecule/mbf/analysis.h"
#include "molecule/mbf/dense.h"

namespace kelvane {
namespace {

TEST(MbfAnalysis, MinimalBasisHydrogenHasBondOrderOne) {
  // The bonding orbital is (1, 1) / sqrt(2 + 2 s), so each element of D is 1 / 3.3 and each
  // element of S D is 1.65 / 3.3 = 0.5. The bond order is then 2 (0.25 + 0.25) = 1 over the two
  // spins.
  const double s = 0.65, norm = 1.0 / std::sqrt(2.0 + 2.0 * s);
  // S.D of one spin: D = c c^T with the bonding orbital.
  const MbfMatrix sm = {1.0, s, s, 1.0};
  const MbfMatrix d = {norm * norm, norm * norm, norm * norm, norm * norm};
  const MbfMatrix sd = mbf_multiply(sm, d, 2, 2, 2);
  const int32_t core[2] = {0, 0}, open[2] = {1, 1};
  double bond = 0.0;
  testing::internal::CaptureStdout();
  mbf_print_bond_orders(&bond, sd.data(), sd.data(), core, open, 2);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NEAR(bond, 1.0, 1e-14);
  const double xyz[6] = {0, 0, 0, 0, 0, 1.4};
  const int32_t z[2] = {1, 1};
  testing::internal::CaptureStdout();
  mbf_print_bond_list(&bond, xyz, z, 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "bo>   1   1  1.40000000 1.00000000\n");
  // Populations: one function per atom, the charge 0 and no spin.
  int32_t c0[1] = {0}, c1[1] = {0}, o0[1] = {1}, o1[1] = {1};
  int32_t* cores[2] = {c0, c1};
  int32_t* opens[2] = {o0, o1};
  const int32_t lmax[2] = {0, 0};
  const double charges[2] = {1.0, 1.0};
  testing::internal::CaptureStdout();
  // Each atom holds 0.5 electrons of either spin, which cancels its nuclear charge of 1 and leaves
  // no spin.
  mbf_print_populations(sd.data(), sd.data(), charges, cores, opens, lmax, 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "   charge   spin     core     L\n"
            "  0.00000  0.00000  0.00000  1.00000\n"
            "  0.00000  0.00000  0.00000  1.00000\n");
}

std::vector<double> packed_of(const MbfMatrix& m, int32_t n) {
  std::vector<double> p(n * (n + 1) / 2);
  mbf_pack(p.data(), m, n);
  return p;
}

TEST(MbfAnalysis, PairMultipolesAddUpAndDoNotMoveWithTheMolecule) {
  const int32_t o = 4;
  // Atom 0 has one core and one open function, atom 1 two open ones, which together make the four
  // functions of o.
  const int32_t core[2] = {1, 0}, open[2] = {1, 2};
  MbfMatrix s(16), c(8), x[9];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j <= i; ++j) s[i * 4 + j] = s[j * 4 + i] = i == j ? 1.0 : 0.2 * mbf_noise(i * 4 + j, 0.2);
  for (int k = 0; k < 8; ++k) c[k] = mbf_noise(k, 0.9);
  const MbfMatrix d = mbf_multiply(c, c, 4, 2, 4, true, false);  // two occupied rows
  for (int k = 0; k < 9; ++k) {
    x[k].assign(16, 0.0);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j <= i; ++j) x[k][i * 4 + j] = x[k][j * 4 + i] = mbf_noise(i * 4 + j, 1.0 + k);
  }
  const double z[2] = {3.0, 2.0};
  // Prints the multipoles for a molecule moved by t. Matrices and coordinates have to move
  // together; otherwise the moments would refer to a different origin than the atoms.
  auto run = [&](const double* t) {
    // Moments about the origin of the moved molecule.
    std::vector<double> m(9 * 10);
    MbfMatrix moved[9];
    for (int k = 0; k < 3; ++k) {
      moved[k] = x[k];
      // The operator x + t has the matrix X + t S, because a constant contributes the overlap.
      for (int e = 0; e < 16; ++e) moved[k][e] += t[k] * s[e];
    }
    const int ij[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {0, 2}, {1, 2}};
    for (int k = 3; k < 9; ++k) {
      const int a = ij[k - 3][0], b = ij[k - 3][1];
      moved[k] = x[k];
      // Expands (a + ta)(b + tb). For xx with t = 1.5 this adds 3 X + 2.25 S. The unmoved first
      // moments x are used here, not the shifted ones.
      for (int e = 0; e < 16; ++e) moved[k][e] += t[a] * x[b][e] + t[b] * x[a][e] + t[a] * t[b] * s[e];
    }
    for (int k = 0; k < 9; ++k) {
      const std::vector<double> p = packed_of(moved[k], o);
      std::copy(p.begin(), p.end(), m.begin() + k * 10);
    }
    const double xyz[6] = {t[0], t[1], t[2], 1.0 + t[0], 0.5 + t[1], 2.0 + t[2]};
    const std::vector<double> dp = packed_of(d, o), sp = packed_of(s, o);
    testing::internal::CaptureStdout();
    // The same density serves as alpha and beta, hence the factor 2 in the electron count below.
    mbf_print_pair_multipoles(dp.data(), dp.data(), sp.data(), sp.data(), m.data(), m.data(), z, xyz, core, open, 2,
                              2);
    return testing::internal::GetCapturedStdout();
  };
  const double zero[3] = {0, 0, 0}, shift[3] = {1.5, -2.0, 0.75};
  const std::string here = run(zero), there = run(shift);
  // Comparing the printed text demands equality of every printed digit, so the random matrices
  // only need to be symmetric, not physical.
  EXPECT_EQ(here, there);
  // The charges: rows after " charge" up to " |dipole|".
  std::istringstream in(here.substr(8, here.find(" |dipole|") - 8));
  double sum = 0.0, v = 0.0;
  while (in >> v) sum += v;
  double electrons = 0.0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) electrons += 2.0 * d[i * 4 + j] * s[i * 4 + j];
  // The nuclear charges are 3 + 2 = 5. The tolerance is wide because rounded printed values are
  // summed.
  EXPECT_NEAR(sum, 5.0 - electrons, 5e-5);
}

}  // namespace
}  // namespace kelvane
