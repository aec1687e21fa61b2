// One-centre parameters of constructed species: the counts of every shell
// combination, the printed lists, and exactness for a spherical atom: the
// lists rebuild the lone atom's one-centre supermatrix and the shell
// averages its one-electron matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nddo/local_pair_blocks.h"
#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"
#include "nddo/one_centre_fit.h"
#include "nddo/tests/angular_test_util.h"
#include "nddo/tests/nddo_species_util.h"

namespace kelvane {
namespace {

int64_t tri_one_centre_fit(int64_t n) { return n * (n + 1) / 2; }

std::unique_ptr<NddoSpecies> species_one_centre_fit(int32_t Lo, int32_t Lv) {
  std::vector<std::vector<double>> e = {{0.4, 1.3, 5.0}, {0.35, 1.1}, {0.8}};
  std::vector<std::vector<double>> co = {{0.3, 0.5, 0.3}, {0.6, 0.5}, {1.0}};
  std::vector<std::vector<double>> cv = {{-0.4, 0.2, 0.9}, {0.3, -0.8}, {1.0}};
  const int32_t L = std::max(Lo, Lv);
  e.resize(L + 1);
  co.resize(L + 1);
  cv.resize(L + 1);
  auto s = species_test::make_species({Lo, Lv, e, co, cv, {2, 3, 1}});
  s->atom = 7;
  return s;
}

struct Fitted {
  NddoOneCentre oc{};
  std::string out;
};

Fitted fit(const NddoSpecies* s) {
  Fitted f;
  testing::internal::CaptureStdout();
  nddo_fit_one_centre(s, &f.oc, nullptr);
  f.out = testing::internal::GetCapturedStdout();
  return f;
}

TEST(NddoOneCentreFit, CountsOfTheShellCombinations) {
  angular_test::ensure_pool();
  struct Case {
    int32_t Lo, Lv, counts[9];
  };
  for (const Case& c : {Case{0, 1, {1, 1, 2, 1, 1, 2, 2, 3, 5}}, Case{1, 1, {2, 2, 2, 5, 7, 6, 7, 7, 5}},
                        Case{2, 2, {3, 3, 3, 17, 32, 24, 30, 32, 17}}, Case{1, -1, {2, 0, 0, 5, 0, 0, 0, 0, 0}}}) {
    const auto s = species_one_centre_fit(c.Lo, c.Lv);
    const Fitted f = fit(s.get());
    for (int32_t k = 0; k < 9; ++k) EXPECT_EQ(f.oc.count[k], c.counts[k]) << c.Lo << "," << c.Lv << " list " << k;
    EXPECT_EQ(f.out.find("foo:") != std::string::npos, true);
    EXPECT_EQ(f.out.find("goooo:\n") != std::string::npos, true);
    EXPECT_EQ(f.out.find("fvv:") != std::string::npos, c.Lv >= 0);
    EXPECT_EQ(f.out.find("gvvvv:\n") != std::string::npos, c.Lv >= 0);
  }
}

TEST(NddoOneCentreFit, ListsRebuildTheLoneAtom) {
  angular_test::ensure_pool();
  const auto s = species_one_centre_fit(1, 2);
  const Fitted f = fit(s.get());
  const int32_t no = 4, nv = 9, n = no + nv;
  const double origin[3] = {0.0, 0.0, 0.0};
  const NddoSpecies* atom[1] = {s.get()};
  std::vector<double> G(tri_one_centre_fit(tri_one_centre_fit(n))), H(tri_one_centre_fit(n));
  nddo_two_electron_supermatrix(G.data(), origin, atom, 1, 4);
  nddo_add_one_centre_block(G.data(), &f.oc, -1.0, 0, no, 1, 2);
  double worst = 0.0;
  for (double x : G) worst = std::max(worst, std::fabs(x));
  EXPECT_LT(worst, 1e-10);
  nddo_core_hamiltonian(H.data(), origin, atom, 1.0, 1, 1, 1);
  // Shell diagonals: oo, vo (common shells s, p) and vv.
  const int32_t l_of[9] = {0, 1, 1, 1, 2, 2, 2, 2, 2};
  for (int32_t p = 0; p < no; ++p) EXPECT_NEAR(H[tri_one_centre_fit(p) + p], f.oc.foo[l_of[p]], 1e-10);
  for (int32_t p = 0; p < no; ++p) EXPECT_NEAR(H[tri_one_centre_fit(no + p) + p], f.oc.fvo[l_of[p]], 1e-10);
  for (int32_t p = 0; p < nv; ++p) EXPECT_NEAR(H[tri_one_centre_fit(no + p) + no + p], f.oc.fvv[l_of[p]], 1e-10);
}

}  // namespace
}  // namespace kelvane
