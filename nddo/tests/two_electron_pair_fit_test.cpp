// Two-electron pair functions of a species pair: the class counts, the
// multipole tails against the exact integrals far apart, the fitted functions
// against the exact integrals between the scan points, and the refusal of f
// shells.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "nddo/four_l_tensors.h"
#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"
#include "nddo/pair_function_blocks.h"
#include "nddo/tests/angular_test_util.h"
#include "nddo/tests/nddo_species_util.h"
#include "nddo/two_electron_pair_fit.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

int64_t tri_two_electron_pair_fit(int64_t n) { return n * (n + 1) / 2; }
int64_t pair_of(int64_t p, int64_t q) { return p >= q ? tri_two_electron_pair_fit(p) + q : tri_two_electron_pair_fit(q) + p; }
int32_t size_of_two_electron_pair_fit(int32_t L) { return L < 0 ? 0 : (L + 1) * (L + 1); }

TEST(NddoTwoElectronPairs, ClassCounts) {
  int32_t counts[55];
  nddo_two_electron_pair_counts(counts, 1, 2, 1, 2);
  const int32_t expected[55] = {15,  15,  21,  33,  33,  28,  47,  47,  47,  47,  76,  76,  60,  60,
                                60,  60,  76,  76,  59,  59,  67,  67,  59,  59,  110, 101, 101, 114,
                                114, 145, 145, 145, 145, 144, 90,  90,  145, 139, 139, 139, 139, 199,
                                199, 199, 199, 284, 284, 284, 284, 110, 110, 179, 399, 399, 332};
  for (int32_t c = 0; c < 55; ++c) EXPECT_EQ(counts[c], expected[c]) << nddo_pair_list_name(14 + c);
  // Shells up to d on both atoms fill every list exactly.
  nddo_two_electron_pair_counts(counts, 2, 2, 2, 2);
  for (int32_t c = 0; c < 55; ++c) EXPECT_EQ(counts[c], nddo_pair_list_capacity(14 + c)) << c;
  // Equal o and v sets: the o-only and the v-only classes match.
  nddo_two_electron_pair_counts(counts, 1, 1, 1, 1);
  const int32_t vvvv[6] = {49, 50, 51, 52, 53, 54};
  for (int32_t c = 0; c < 6; ++c) EXPECT_EQ(counts[c], counts[vvvv[c]]) << c;
  EXPECT_EQ(counts[0], 15);
  EXPECT_EQ(counts[5], 28);
  // s o sets, no v sets: one parameter in each of the six o-only classes.
  nddo_two_electron_pair_counts(counts, 0, -1, 0, -1);
  for (int32_t c = 0; c < 55; ++c) EXPECT_EQ(counts[c], c < 6 ? 1 : 0) << c;
}

// The class block (index 1 fastest) of the pair [i, j] read from a packed
// supermatrix, written independently of the step: the set letters give the
// place of each index in the list o_i, o_j, v_i, v_j.
std::vector<double> class_block(const std::vector<double>& G, const char* name, const NddoSpecies& a,
                                const NddoSpecies& b, int32_t* l, int32_t* order, int32_t* flags) {
  const int32_t start[2][2] = {{0, a.no}, {a.no + b.no, a.no + b.no + a.nv}};
  const int32_t L[2][2] = {{a.Lo, b.Lo}, {a.Lv, b.Lv}};
  int32_t st[4], n[4];
  for (int32_t x = 0; x < 4; ++x) {
    const int32_t v = name[1 + x] == 'v', j = name[5 + x] == 'j';
    st[x] = start[v][j];
    l[x] = L[v][j];
    n[x] = size_of_two_electron_pair_fit(l[x]);
  }
  const char* s = name + 1;
  const char* c = name + 5;
  *order = (c[0] == c[1] && c[2] == c[3]) ? l[0] + l[1] + l[2] + l[3] : -1;
  flags[0] = s[0] != s[1] || c[0] != c[1];
  flags[1] = s[2] != s[3] || c[2] != c[3];
  flags[2] = s[0] != s[2] || s[1] != s[3] || c[0] != c[2] || c[1] != c[3];
  std::vector<double> B(static_cast<size_t>(n[0]) * n[1] * n[2] * n[3]);
  size_t e = 0;
  for (int32_t d = 0; d < n[3]; ++d)
    for (int32_t cc = 0; cc < n[2]; ++cc)
      for (int32_t bb = 0; bb < n[1]; ++bb)
        for (int32_t aa = 0; aa < n[0]; ++aa)
          B[e++] = G[pair_of(pair_of(st[0] + aa, st[1] + bb), pair_of(st[2] + cc, st[3] + d))];
  return B;
}

std::vector<double> exact_values(const char* name, const NddoSpecies& a, const NddoSpecies& b, double R) {
  const int32_t nf = a.no + a.nv + b.no + b.nv;
  std::vector<double> G(tri_two_electron_pair_fit(tri_two_electron_pair_fit(nf)));
  const double xyz[6] = {0.0, 0.0, 0.5 * R, 0.0, 0.0, -0.5 * R};
  const NddoSpecies* both[2] = {&a, &b};
  nddo_two_electron_supermatrix(G.data(), xyz, both, 2, 4);
  int32_t l[4], order, f[3];
  std::vector<double> B = class_block(G, name, a, b, l, &order, f);
  std::vector<double> v(2000);
  const int32_t n = nddo_decompose_four_l_tensor_two_centre(v.data(), B.data(), l[0], l[1], l[2], l[3], order, f[0],
                                                            f[1], f[2]);
  v.resize(n);
  return v;
}

struct PairRun {
  species_test::Fixture fx;
  NddoSpecies P, Y;
  std::unique_ptr<NddoPair> pair = std::make_unique<NddoPair>();
  std::string out;
  PairRun() {
    angular_test::ensure_pool();
    // Atom i: s, p o shells and an s v shell; atom j: s o and s v shells.
    P = *species_test::make_species({1, 0, {{0.4, 1.3}, {0.35, 1.1}}, {{0.6, 0.5}, {0.6, 0.5}}, {{1.0, -0.7}, {0.0}},
                                     {2, 1}});
    P.atom = 5;
    Y = *fx.Y;
    Y.atom = 7;
    std::memset(pair.get(), 0, sizeof(NddoPair));
    testing::internal::CaptureStdout();
    nddo_fit_two_electron_pairs(&P, &Y, pair.get(), nullptr, 1e-4);
    out = testing::internal::GetCapturedStdout();
  }
};

TEST(NddoTwoElectronPairs, TailsAndFitsMatchTheExactIntegrals) {
  PairRun run;
  const NddoSpecies &P = run.P, &Y = run.Y;
  const std::string& out = run.out;
  int32_t counts[55];
  nddo_two_electron_pair_counts(counts, 1, 0, 0, 0);
  std::string head = "(5|7)\n";
  char line[64];
  for (int32_t c = 0; c < 55; ++c) {
    std::snprintf(line, sizeof line, " N%s=%4d\n", nddo_pair_list_name(14 + c) + 1, counts[c]);
    head += line;
    EXPECT_EQ(run.pair->count[14 + c], counts[c]) << c;
  }
  ASSERT_EQ(out.rfind(head, 0), 0u) << out.substr(0, 400);

  // The nine groups of multipole coefficients: sum c_n R^-n at 33 bohr equals
  // the exact class values (the jjii classes read with the pairs exchanged).
  const char* groups[9][2] = {{"oooo", "gooooiijj"}, {"vooo", "gvoooiijj"}, {"oovo", "gvooojjii"},
                              {"vvoo", "gvvooiijj"}, {"oovv", "gvvoojjii"}, {"vovo", "gvovoiijj"},
                              {"vvvo", "gvvvoiijj"}, {"vovv", "gvvvojjii"}, {"vvvv", "gvvvviijj"}};
  const double R = 33.0;
  size_t at = head.size();
  for (auto& g : groups) {
    const std::vector<double> exact = exact_values(g[1], P, Y, R);
    const size_t found = out.find(std::string(g[0]) + ":\nnr=1  ", at);
    ASSERT_NE(found, std::string::npos) << g[0];
    std::istringstream in(out.substr(found + 5));
    std::vector<double> sum(exact.size(), 0.0);
    std::string tag;
    for (int32_t n = 1; in >> tag && tag == "nr=" + std::to_string(n); ++n) {
      for (double& s : sum) {
        double c;
        in >> c;
        s += c * std::pow(R, -n);
      }
    }
    ASSERT_FALSE(exact.empty()) << g[0];
    for (size_t p = 0; p < exact.size(); ++p) EXPECT_NEAR(sum[p], exact[p], 1e-6) << g[1] << " " << p;
    at = found + 1;
  }

  // With df off the one-centre classes vanish: n = 0 and no fit lines.
  for (const char* name : {"gooooiiii", "goooojjjj", "gvoooiiii", "gvooojjjj", "gvvooiiii", "gvvoojjjj",
                           "gvovoiiii", "gvovojjjj", "gvvvoiiii", "gvvvojjjj", "gvvvviiii", "gvvvvjjjj"}) {
    const int32_t list = nddo_pair_list_find(name);
    for (int32_t p = 0; p < run.pair->count[list]; ++p) {
      const NddoFunction2& f = run.pair->functions[nddo_pair_list_start(list) + p];
      EXPECT_EQ(f.n, 0) << name << p;
      EXPECT_EQ(f.m, 0) << name << p;
      EXPECT_EQ(f.q, 0.0) << name << p;
    }
  }

  // Every class that spans both atoms: the fitted function (with its tail)
  // at a distance between scan points against the exact values.
  for (int32_t c = 0; c < 55; ++c) {
    const char* name = nddo_pair_list_name(14 + c);
    const char* atoms = name + 5;
    if ((atoms[0] == 'i' && atoms[1] == 'i' && atoms[2] == 'i' && atoms[3] == 'i') ||
        std::strcmp(atoms, "jjjj") == 0 || counts[c] == 0)
      continue;
    for (double r : {1.7, 4.1}) {
      const std::vector<double> exact = exact_values(name, P, Y, r);
      ASSERT_EQ(static_cast<int32_t>(exact.size()), counts[c]) << name;
      for (int32_t p = 0; p < counts[c]; ++p) {
        const NddoFunction2* f = run.pair->functions + nddo_pair_list_start(14 + c) + p;
        EXPECT_TRUE(std::isfinite(f->a)) << name;
        EXPECT_NEAR(nddo_function2_value(f, r, true), exact[p], 2e-4) << name << " " << p << " r=" << r;
      }
    }
  }
}

TEST(NddoTwoElectronPairs, FShellsAreRefusedBeforeAnythingIsWritten) {
  angular_test::ensure_pool();
  species_test::Fixture fx;
  NddoSpecies A = *fx.Y, F = *fx.Y;
  A.atom = 1;
  F.atom = 9;
  F.Lv = 3;
  auto pair = std::make_unique<NddoPair>();
  std::memset(pair.get(), 0, sizeof(NddoPair));
  pair->functions[nddo_pair_list_start(14)].a = 7.5;
  run_fatal_stop_hook = [] { throw std::runtime_error("stop"); };
  testing::internal::CaptureStdout();
  bool stopped = false;
  try {
    nddo_fit_two_electron_pairs(&A, &F, pair.get(), nullptr, 1e-5);
  } catch (const std::runtime_error&) {
    stopped = true;
  }
  run_fatal_stop_hook = nullptr;
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("NDDO pair (1,9): two-electron parameters need shells up to d (atom 9 has Lo=0 Lv=3)"),
            std::string::npos)
      << out;
  EXPECT_EQ(pair->count[14], 0);
  EXPECT_EQ(pair->functions[nddo_pair_list_start(14)].a, 7.5);
}

}  // namespace
}  // namespace kelvane
