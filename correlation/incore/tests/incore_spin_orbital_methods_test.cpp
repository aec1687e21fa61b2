// The spin-orbital drivers and their small pieces: CI(n) at the full level
// against a dense diagonalisation, the CCD quadratic terms, the diagonal
// update, the amplitude printer and the refusals.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <string>

#include "correlation/incore/spin_orbital/spin_orbital_ci.h"
#include "correlation/incore/tests/incore_test_support.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane::incore_test {
namespace {

using Kernel = void (*)(double*, const double*, const double*, int32_t, int32_t, int32_t);

struct Arrays {
  int No = 0, Nv = 0;
  std::vector<double> block;
  double* a[9] = {};
  double E = 0;
  void size(int no, int nv) {
    No = no;
    Nv = nv;
    int64_t sizes[9], total = 0;
    icci_spin_orbital_sizes(sizes, No, Nv);
    for (int64_t s : sizes) total += s;
    block.assign(total, 0.0);
    a[0] = block.data();
    for (int k = 1; k < 9; ++k) a[k] = a[k - 1] + sizes[k - 1];
  }
  // The hydroxyl radical in STO-3G (unrestricted), Nc frozen core orbitals.
  void hydroxyl_sto3g(int Nc) {
    System sys;
    sys.load(hydroxyl(), shipped_library("sto-3g.bas"), false);
    const int n = sys.n, Na = 5, Nb = 4;
    const System::Scf r = sys.scf(Na, Nb, 0, false);
    size(Na + Nb - 2 * Nc, 2 * n - Na - Nb);
    E = sys.enuc;
    printed([&] {
      icci_transform_spin_orbital(&E, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], &r.Ca[Nc * n],
                                  &r.Cb[Nc * n], sys.H.data(), sys.G.data(), Nc, Na - Nc, Nb - Nc, n);
    });
  }
};

// The numbers after every occurrence of `key` in `text`.
std::vector<double> numbers_after(const std::string& text, const std::string& key) {
  std::vector<double> out;
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
    out.push_back(std::strtod(text.c_str() + at + key.size(), nullptr));
  return out;
}

TEST(SpinOrbitalMethods, FullLevelCiEqualsDenseDiagonalisation) {
  Arrays x;
  x.hydroxyl_sto3g(1);
  const int No = x.No, Nv = x.Nv;
  ASSERT_EQ(std::min(No, Nv), 3);  // level 3 is the full level
  // The dense Hamiltonian over the whole space, column by column.
  const int n = 3;
  std::vector<int64_t> off(n + 2, 0);
  for (int k = 0; k <= n; ++k) off[k + 1] = off[k] + icci_binomial(No, k) * icci_binomial(Nv, k);
  const int64_t NT = off[n + 1];
  std::vector<double> H(tri(NT)), unit(NT), col(NT), V(NT * NT), e(NT);
  for (int64_t j = 0; j < NT; ++j) {
    std::fill(unit.begin(), unit.end(), 0.0);
    std::fill(col.begin(), col.end(), 0.0);
    unit[j] = 1.0;
    icci_ci_sigma(col.data(), unit.data(), x.a[0], x.a[1], x.a[2], x.a[3], x.a[4], x.a[5], x.a[6], x.a[7], x.a[8], No,
                  Nv, n);
    for (int64_t i = 0; i <= j; ++i) H[tri(j) + i] = col[i];
  }
  la_eigen_symmetric(H.data(), V.data(), e.data(), static_cast<int32_t>(NT));
  const std::string out = printed([&] {
    icci_solve_ci(&x.E, x.a[0], x.a[1], x.a[2], x.a[3], x.a[4], x.a[5], x.a[6], x.a[7], x.a[8], No, Nv, 7, 2);
  });
  const auto E = numbers_after(out, "   E = ");
  ASSERT_EQ(E.size(), 4u);  // two roots at levels 2 and 3
  EXPECT_NEAR(E[2], x.E + e[0], 1e-7);
  EXPECT_NEAR(E[3], x.E + e[1], 1e-7);
  // The header of the level table and the level line of the cut level.
  EXPECT_NE(out.find(" excitation level =  3"), std::string::npos);
  EXPECT_EQ(out.find(" excitation level =  4"), std::string::npos);
}

TEST(SpinOrbitalMethods, CcdQuadraticTermsNeedFourOccupiedAndFourVirtual) {
  fresh_store();
  for (auto [No, Nv] : {std::pair{3, 5}, {5, 3}, {2, 2}, {4, 4}}) {
    const int64_t nd = int64_t(No) * (No - 1) / 2 * (Nv * (Nv - 1) / 2), nov = int64_t(No) * Nv;
    const auto T = random_values(nd, 3), W = random_values(nd, 4);
    std::vector<double> G(nd, 0.0), ladder(nd * nd + 1), Z(nov * nov), O(No * No), V(Nv * Nv);
    double energy = 0;
    icci_add_ccd_ladder(G.data(), W.data(), T.data(), ladder.data(), No, Nv);
    icci_add_ccd_quadratic(G.data(), W.data(), T.data(), Z.data(), O.data(), V.data(), &energy, No, Nv);
    EXPECT_NEAR(energy, std::inner_product(T.begin(), T.end(), W.begin(), 0.0), 1e-12);
    double largest = 0;
    for (double g : G) largest = std::max(largest, std::fabs(g));
    if (No < 4 || Nv < 4)
      EXPECT_LT(largest, 1e-12) << No << " " << Nv;
    else
      EXPECT_GT(largest, 1e-3);
  }
}

TEST(SpinOrbitalMethods, UpdateLevelIsTheDiagonalFormula) {
  fresh_store();
  const int No = 4, Nv = 3;
  const auto F = random_values(tri(No), 7), Fv = random_values(tri(Nv), 8);
  auto d = [&](int i) { return F[tri(i) + i]; };
  auto ev = [&](int a) { return Fv[tri(a) + a]; };
  const double shift = -0.37;
  // k = 2: hole pairs and particle pairs in rank order.
  const int nI = 6, nA = 3;
  const auto s = random_values(nI * nA, 9);
  std::vector<double> t(nI * nA, 1.0);
  icci_update_level(t.data(), s.data(), F.data(), Fv.data(), shift, No, Nv, 2);
  int x = 0;
  for (int i = 1; i < No; ++i)
    for (int j = 0; j < i; ++j)
      for (int a = 1, y = 0; a < Nv; ++a)
        for (int b = 0; b < a; ++b, ++y) {
          const int idx = (tri(i - 1) + j) * nA + y;
          const double D = ev(a) + ev(b) - d(i) - d(j);
          EXPECT_NEAR(t[idx], 1.0 + s[idx] / (shift - D), 1e-12);
          ++x;
        }
  EXPECT_EQ(x, nI * nA);
  // k = 0 divides by the shift; a denominator that vanishes is clamped, so
  // the result stays finite.
  double t0 = 0, s0 = 2;
  icci_update_level(&t0, &s0, F.data(), Fv.data(), 0.5, No, Nv, 0);
  EXPECT_DOUBLE_EQ(t0, 4.0);
  t0 = 0;
  icci_update_level(&t0, &s0, F.data(), Fv.data(), 0.0, No, Nv, 0);
  EXPECT_TRUE(std::isfinite(t0));
  EXPECT_DOUBLE_EQ(t0, -2.0 / kIcciMinDenominator);
  // Beyond the space: nothing.
  t0 = 0;
  icci_update_level(&t0, &s0, F.data(), Fv.data(), 0.5, No, Nv, 4);
  EXPECT_EQ(t0, 0.0);
}

TEST(SpinOrbitalMethods, AmplitudePrinterWalksRanksAndPrintsAboveThreshold) {
  fresh_store();
  // k = 2, No = 4, Nv = 3: hole pairs (0,1), (0,2), (1,2), (0,3), (1,3),
  // (2,3), inside each the particle pairs (0,1), (0,2), (1,2).
  std::vector<double> block(18, 0.0);
  block[1 * 3 + 2] = 0.5;    // holes (0,2), particles (1,2)
  block[5 * 3 + 0] = -0.25;  // holes (2,3), particles (0,1)
  block[0] = 0.01;           // equal to the threshold: not printed
  const std::string out = printed([&] { icci_print_amplitudes(block.data(), 4, 3, 2, 0.01); });
  EXPECT_EQ(out, " |0101 011|   0.500000\n |1100 110|  -0.250000\n");
  EXPECT_EQ(printed([&] { icci_print_amplitudes(block.data(), 4, 3, 2, 0.5); }), "");
  EXPECT_EQ(printed([&] { icci_print_amplitudes(block.data(), 2, 3, 3, 0.0); }), "");
  const double ref = 1.0;
  EXPECT_EQ(printed([&] { icci_print_amplitudes(&ref, 2, 3, 0, 0.5); }), " |11 000|   1.000000\n");
}

// Small examples of the sign rule, one per kernel family: No = 3, Nv = 2,
// level 2 (hole sets {0,1}, {0,2}, {1,2}; one particle set {0,1}).
TEST(SpinOrbitalMethods, SignRuleExamples) {
  fresh_store();
  Arrays x;
  x.size(3, 2);
  auto run = [&](Kernel f, double* array, const std::vector<double>& src, int k, int64_t nt) {
    std::vector<double> t(nt, 0.0);
    f(t.data(), array, src.data(), 3, 2, k);
    return t;
  };
  // Foo: only F_20 = 1, source ({1,2}, {0,1}) gives +1 at ({0,1}, {0,1}).
  x.a[0][tri(2) + 0] = 1;
  EXPECT_EQ(run(icci_add_level_foo, x.a[0], {0, 0, 1}, 2, 3), (std::vector<double>{1, 0, 0}));
  x.a[0][tri(2) + 0] = 0;
  x.a[0][tri(1) + 0] = 1;  // F_10, source ({0,2}, {0,1}) -> -1 at ({1,2}, {0,1})
  EXPECT_EQ(run(icci_add_level_foo, x.a[0], {0, 1, 0}, 2, 3), (std::vector<double>{0, 0, -1}));
  x.a[0][tri(1) + 0] = 0;
  x.a[0][0] = 1;  // F_00 on ({0,2}, {0,1}) -> -1 there
  EXPECT_EQ(run(icci_add_level_foo, x.a[0], {0, 1, 0}, 2, 3), (std::vector<double>{0, -1, 0}));
  // Wovov ((1,0), (2,0)) = 1 with source ({0,1}, {0,1}) -> +1 at ({0,2}, {0,1}).
  const int64_t p = 1 * 2 + 0, q = 2 * 2 + 0;
  x.a[5][tri(q) + p] = 1;
  EXPECT_EQ(run(icci_add_level_ovov, x.a[5], {1, 0, 0}, 2, 3), (std::vector<double>{0, 1, 0}));
  // Wooov <21||01> = 1 (row of the pair (0, 1), occupied pair (2, 1)) from the
  // single ({0}, {0}) -> +1 at ({1,2}, {0,1}).
  const int64_t noo = 3;
  x.a[7][(0 * 2 + 1) * noo + 2] = 1;
  EXPECT_EQ(run(icci_add_up_ooov, x.a[7], {1, 0, 0, 0, 0, 0}, 2, 3), (std::vector<double>{0, 0, 1}));
  // Woovv of the pairs (2, 1) and (1, 0), from the reference -> +1 at ({1,2}, {0,1}).
  x.a[4][2 * 1 + 0] = 1;
  EXPECT_EQ(run(icci_add_up_two_oovv, x.a[4], {1}, 2, 3), (std::vector<double>{0, 0, 1}));
  // Its transpose: from the double ({1,2}, {0,1}) back to the single ({0}, {0}).
  EXPECT_EQ(run(icci_add_down_ooov, x.a[7], {0, 0, 1}, 2, 6), (std::vector<double>{1, 0, 0, 0, 0, 0}));
  x.a[7][(0 * 2 + 1) * noo + 2] = 0;
  x.a[7][(0 * 2 + 1) * noo + 0] = 1;  // <10||01>: the removed hole 0 comes back
  EXPECT_EQ(run(icci_add_up_ooov, x.a[7], {1, 0, 0, 0, 0, 0}, 2, 3), (std::vector<double>{1, 0, 0}));
  EXPECT_EQ(run(icci_add_down_ooov, x.a[7], {0, 0, 1}, 2, 6), (std::vector<double>(6, 0.0)));
  x.a[7][(0 * 2 + 1) * noo + 0] = 0;
  x.a[7][(1 * 2 + 0) * noo + 1] = 1;  // <20||10>: hole 1 is not in I
  EXPECT_EQ(run(icci_add_up_ooov, x.a[7], {1, 0, 0, 0, 0, 0}, 2, 3), (std::vector<double>(3, 0.0)));
  // Wovvv <21||10> = 1 from the single ({0}, {1}) -> +1 at ({0,2}, {0,1}).
  x.a[8][(2 * 2 + 1) * 1 + 0] = 1;
  EXPECT_EQ(run(icci_add_up_ovvv, x.a[8], {0, 1, 0, 0, 0, 0}, 2, 3), (std::vector<double>{0, 1, 0}));
  // Level 3 of No = Nv = 3 (one triple) from a single: <20||20> on ({1}, {1})
  // gives +1, <20||21> on ({1}, {0}) gives -1.
  Arrays y;
  y.size(3, 3);
  auto triple = [&](int single) {
    std::vector<double> src(9, 0.0), t(1, 0.0);
    src[single] = 1;
    icci_add_up_two_oovv(t.data(), y.a[4], src.data(), 3, 3, 3);
    return t[0];
  };
  y.a[4][1 * 3 + 1] = 1;
  EXPECT_EQ(triple(1 * 3 + 1), 1.0);
  y.a[4][1 * 3 + 1] = 0;
  y.a[4][1 * 3 + 2] = 1;
  EXPECT_EQ(triple(1 * 3 + 0), -1.0);
}

TEST(SpinOrbitalMethods, RefusalsAndNonNegativeDenominatorsStop) {
  fresh_store();
  using testing_support::fatal_output;
  struct Case {
    const char* theory;
    int No, Nv, roots;
    const char* says;
  };
  const Case refused[] = {{"CI(0)", 4, 4, 1, "the CI level is 0"},
                          {"CI()", 4, 4, 1, "the CI level is 0"},
                          {"CI(-2)", 4, 4, 1, "the CI level is -2"},
                          {"CI(2)", 4, 0, 1, "the CI level is 0"},
                          {"CI(2)", 0, 4, 1, "the CI level is 0"},
                          {"CI(2)", 4, 4, 0, "\"state\" is 0"},
                          {"CISD", 2, 7, 16, "needs at least 15 singles"},
                          {"CI(10)", 10, 38, 1, "beyond the int32 addressing"},
                          {"CI(300)", 300, 600, 1, "beyond the int32 addressing"}};
  for (const Case& c : refused) {
    const std::string out = fatal_output([&] { icci_check_spin_orbital_method(c.theory, c.No, c.Nv, c.roots); });
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
  }
  testing_support::install_fatal_hook();
  for (const Case& c : {Case{"CI(6)", 10, 38, 1, ""}, Case{"CISD", 3, 5, 16, ""}, Case{"CCD", 2, 2, 0, ""}})
    EXPECT_NO_THROW(printed([&] { icci_check_spin_orbital_method(c.theory, c.No, c.Nv, c.roots); })) << c.theory;
  // CID and CCD with an occupied orbital above a virtual one.
  Arrays x;
  x.size(2, 2);
  x.a[0][0] = x.a[0][2] = 0.5;
  x.a[1][0] = x.a[1][2] = 0.2;
  for (auto solve : {icci_solve_cid, icci_solve_ccd}) {
    const std::string out =
        fatal_output([&] { solve(&x.E, x.a[0], x.a[1], x.a[3], x.a[4], x.a[5], x.a[6], 2, 2); });
    EXPECT_NE(out.find("denominator of the amplitude equations is not negative"), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace kelvane::incore_test
