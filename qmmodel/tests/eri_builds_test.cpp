// The QM model's two-electron lists and their builds: the list lengths, the
// Coulomb and exchange builds against the expanded supermatrix, the
// exchange self-test, the one-centre and three-body builds against dense
// contractions, density derivatives of the build energies, the couplings,
// and the DIIS occupation solver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "qmmodel/basis_layout.h"
#include "qmmodel/eri_batch.h"
#include "qmmodel/eri_builds.h"
#include "qmmodel/eri_classes.h"
#include "qmmodel/eri_lists.h"
#include "qmmodel/g6_coupling.h"
#include "qmmodel/occupation_diis.h"
#include "qmmodel/onecentre_eri.h"
#include "qmmodel/packed_tensor.h"
#include "qmmodel/params/qm_params.h"
#include "qmmodel/tests/qm_test_data.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Checks the two-electron list builders and the routines that contract their lists against slower
// references: an expanded supermatrix, dense loops, central differences and one-density builds.
// make_lists fills a parameter set from a fixed seed, lays out three atoms and builds the lists,
// which the tests then contract with random packed symmetric matrices. Symmetric matrices are
// addressed through tri_eri_builds, which accepts a pair in either order: (1, 2) and (2, 1) both
// give 4. Applied to two pair indices, it addresses the supermatrix in the same way.
int64_t tri_eri_builds(int64_t r, int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

// Elements H (L1 0, no set 2), C (L1 1, L2 1) and N (L1 2, L2 1) with every
// two-electron table filled with smooth random values in memory.
QmData* random_set(uint32_t seed) {
  QmData* d = qm_test_parse("$qmdata\nm 1 0 0 0\nn 1 0 -1 1\nn 6 1 1 2 2\nn 7 2 1 2 3 0\nr0 1 6.0\n$end\n");
  // The fixed seed makes repeated calls give the same parameters, so lists from separate
  // make_lists calls can be compared element by element.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const int32_t slots = qm_slot_count(d);
  for (int32_t kw : {kQmGa, kQmG20a, kQmG22a, kQmG10a, kQmG12a, kQmG11a, kQmZa, kQmZ10a, kQmHa, kQmQa, kQmQ1a,
                     kQmQ2a, kQmAgb, kQmAg0b, kQmAg1b, kQmAvb, kQmBvb, kQmAyb, kQmByb, kQmR0})
    for (int32_t s = 0; s < slots; ++s) {
      // A null pointer means that the element has no table for this keyword; the loop condition
      // then skips it. Filled values lie between 0.2 and 0.6, apart from the radii, which stay at
      // 6.0.
      double* v = qm_element_values(d, kw, s);
      for (int32_t k = 0; v != nullptr && k < qm_element_size(d, kw, s); ++k)
        v[k] = kw == kQmR0 ? 6.0 : 0.2 + 0.4 * u(rng);
    }
  for (int32_t kw : {kQmGb, kQmG20b, kQmG22b, kQmG10b, kQmG12b, kQmG11b, kQmVb, kQmYb})
    for (int32_t a = 0; a < slots; ++a)
      for (int32_t b = 0; b < slots; ++b) {
        // Pairs without this table return null and are skipped. The ranges keep z between 0.3 and
        // 0.8, well away from zero, while c1 may take either sign, from -0.1 to 0.2.
        QmPairFunction* p = qm_pair_values(d, kw, a, b);
        for (int32_t k = 0; p != nullptr && k < qm_pair_size(d, kw, a, b); ++k) {
          p[k].z = 0.3 + 0.5 * u(rng);
          p[k].c1 = 0.3 * u(rng) - 0.1;
          p[k].c2 = 0.1 * u(rng);
          p[k].c3 = 0.5 + 0.5 * u(rng);
          p[k].r0 = 0.0;
          p[k].form = 0;
          p[k].mean = k == 0 ? 1 : 0;
        }
      }
  qm_set_head_int(d, qm_head::kHaFlag, 1);
  return d;
}

// Three atoms, non-planar with the origin (bohr): N, H, C.
const double kXyz[9] = {0.1, 0.2, -0.3, 1.9, 0.4, 0.2, -0.6, 2.3, 0.8};
// Three different elements give the atoms different block sizes, so a swapped dimension or atom
// order shows up in the comparisons.
const int32_t kZ[3] = {7, 1, 6};

// Basis offsets run over the set-1 functions of the atoms and then over their set-2 functions. For
// N, H, C they are 0, 9, 10, 14, 18, 18, 22, so n1 = 14 and c = 22, and hydrogen's set-2 block is
// empty. The array pairpair holds the set-1 region of s1 elements followed directly by the set-2
// region of s2 elements.
struct Lists {
  QmData* data;
  int32_t n = 3;
  std::vector<int32_t> offsets;
  int32_t c = 0, n1 = 0;
  int32_t s1 = 0, s2 = 0;
  std::vector<double> pairpair, onecentre, three;
};

// Level 4 builds the full set-2 region; level 1 builds in its place the shorter mixed list that
// couples set-1 pairs to set-1/set-2 pairs.
Lists make_lists(int32_t level = 4, const int32_t* z = kZ, const double* xyz = kXyz) {
  Lists L;
  L.data = random_set(5);
  L.offsets.resize(2 * L.n + 1);
  // The null arguments are layout outputs that these tests do not need.
  qm_lay_out_basis(L.offsets.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, z, L.data,
                   L.n);
  L.c = L.offsets[2 * L.n];
  L.n1 = L.offsets[L.n];
  qm_size_eri_tensors(&L.s1, &L.s2, L.offsets.data(), L.n, level);
  // The value -99 marks elements that no builder has written; the list test uses it to tell
  // reserved blocks from filled ones.
  L.pairpair.assign(L.s1 + L.s2, -99.0);
  // The builders return the length they walked. The first one positions the set-2 region, and both
  // are compared with the sizes computed beforehand, so a disagreement between sizing and building
  // is caught here.
  const int64_t s1 = qm_build_set1_eri_tensors(L.pairpair.data(), xyz, z, L.data, L.n, 0);
  const int64_t s2 = qm_build_set2_eri_tensors(L.pairpair.data() + s1, xyz, z, L.data, L.n, level, 0);
  EXPECT_EQ(s1, L.s1);
  EXPECT_EQ(s2, L.s2);
  int32_t o1, o2, o3;
  qm_size_onecentre_tensors(&o1, &o2, L.offsets.data(), L.n);
  qm_size_three_body_tensors(&o3, L.offsets.data(), L.n);
  L.onecentre.assign(o1 + o2, 0.0);
  L.three.assign(o3, 0.0);
  qm_build_onecentre_tensors(L.onecentre.data(), xyz, z, L.data, L.n);
  qm_build_three_body_tensors(L.three.data(), xyz, z, L.data, L.n);
  return L;
}

// Returns a packed lower triangle in which an off-diagonal element is stored once: 22 functions
// give 22 x 23 / 2 = 253 values.
std::vector<double> random_symmetric(int32_t c, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> D(int64_t{c} * (c + 1) / 2);
  for (double& v : D) v = u(rng);
  return D;
}

// The supermatrix is itself a packed triangle over function pairs: 22 functions give T = 253 pairs
// and 253 x 254 / 2 = 32131 elements.
int64_t full_size(int32_t c) {
  const int64_t T = int64_t{c} * (c + 1) / 2;
  return T * (T + 1) / 2;
}

// J and K from the expanded supermatrix.
void reference_jk(std::vector<double>& J, std::vector<double>& K, const std::vector<double>& full,
                  const std::vector<double>& D, int32_t c) {
  J.assign(D.size(), 0.0);
  K.assign(D.size(), 0.0);
  for (int32_t m = 0; m < c; ++m)
    for (int32_t n = 0; n <= m; ++n)
      for (int32_t l = 0; l < c; ++l)
        for (int32_t s = 0; s < c; ++s) {
          // Both l and s run over the full range, so an off-diagonal density element enters twice,
          // as a contraction with the full symmetric matrix requires. Coulomb pairs the indices as
          // (mn|ls).
          J[tri_eri_builds(m, n)] += full[tri_eri_builds(tri_eri_builds(m, n), tri_eri_builds(l, s))] * D[tri_eri_builds(l, s)];
          // Exchange takes its integral from (ml|ns), with one output index in each pair.
          K[tri_eri_builds(m, n)] += full[tri_eri_builds(tri_eri_builds(m, l), tri_eri_builds(n, s))] * D[tri_eri_builds(l, s)];
        }
}

// Runs over the length of a, so b must be at least as long; a longer b has its tail ignored.
double max_diff(const std::vector<double>& a, const std::vector<double>& b) {
  double m = 0.0;
  for (size_t i = 0; i < a.size(); ++i) m = std::max(m, std::fabs(a[i] - b[i]));
  return m;
}
// Besides scaling the tolerances, this guards the comparisons: a reference of nearly zero would
// let an empty build pass.
double max_abs(const std::vector<double>& a) {
  double m = 0.0;
  for (double v : a) m = std::max(m, std::fabs(v));
  return m;
}

TEST(QmEriLists, LengthsWalkAndReservedBlocks) {
  Lists L = make_lists();
  EXPECT_EQ(L.c, 9 + 4 + 1 + 0 + 4 + 4);
  // Every class written except the reserved blocks, which keep the fill.
  std::vector<QmEriClassEntry> cls(qm_list_eri_classes(nullptr, L.offsets.data(), L.n, 1, 4));
  // The first call, with a null output, only returns the number of classes; the second fills the
  // entries.
  qm_list_eri_classes(cls.data(), L.offsets.data(), L.n, 1, 4);
  for (const QmEriClassEntry& e : cls) {
    const double* t = L.pairpair.data() + e.position;
    const bool reserved = e.kind == kQmIjIj;
    // The equality is tested in both directions: a reserved block must keep the fill in all its
    // elements, and another class must have none left.
    for (int64_t p = 0; p < e.size; ++p) ASSERT_EQ(t[p] == -99.0, reserved) << e.kind << " " << p;
  }
  for (size_t p = L.s1; p < L.pairpair.size(); ++p) ASSERT_NE(L.pairpair[p], -99.0);
  // Level 1 keeps the set-1 region; its piece is (ii|jJ), (jj|iI), (ii|iI).
  Lists M = make_lists(1);
  EXPECT_TRUE(std::equal(L.pairpair.begin(), L.pairpair.begin() + L.s1, M.pairpair.begin()));
  EXPECT_LT(M.s2, L.s2);
  // One atom: the set-1 region is its (ii|ii) alone, the one-centre
  // parameters only (no neighbours).
  std::vector<double> one(45 * 46 / 2);
  // One nitrogen atom has 9 set-1 functions, hence 45 pairs and 45 x 46 / 2 = 1035 packed
  // integrals.
  EXPECT_EQ(qm_build_set1_eri_tensors(one.data(), kXyz, kZ, L.data, 1, 0), 45 * 46 / 2);
  std::vector<double> ref(one.size(), 0.0);
  qm_build_onecentre_eri_tensor(ref.data(), qm_element_values(L.data, kQmGa, qm_slot_of(L.data, 7)), 2, 2, 2, 2, 0,
                                0, 0);
  EXPECT_EQ(one, ref);
  // A negative one-centre flag keeps only the neighbour changes.
  std::vector<double> a(L.s1), b(L.s1);
  qm_build_set1_eri_tensors(a.data(), kXyz, kZ, L.data, L.n, -1);
  qm_build_set1_eri_tensors(b.data(), kXyz, kZ, L.data, L.n, -2);
  EXPECT_EQ(a, b);
  // The class list covers the set-1 region, so its last position is valid in both arrays. The
  // values must differ there, which shows that the negative flag did drop a contribution.
  EXPECT_NE(a[cls.back().position], L.pairpair[cls.back().position]);
}

TEST(QmEriBuilds, CoulombAndExchangeEqualTheExpandedSupermatrix) {
  Lists L = make_lists();
  std::vector<double> full(full_size(L.c));
  qm_expand_pairpair_list(full.data(), L.pairpair.data(), L.offsets.data(), L.n, 4, 1);
  const std::vector<double> D = random_symmetric(L.c, 3);
  std::vector<double> Jr, Kr;
  reference_jk(Jr, Kr, full, D, L.c);
  // Starting from 0.5 instead of zero shows that the builds add to their output rather than
  // overwrite it; the offset is taken off again below.
  std::vector<double> J(D.size(), 0.5), K(D.size(), 0.5);
  qm_add_coulomb(J.data(), D.data(), L.pairpair.data(), L.offsets.data(), L.n, 4);
  qm_add_exchange(K.data(), D.data(), L.pairpair.data(), L.offsets.data(), L.n, 4, 0.7);
  for (double& v : J) v -= 0.5;
  // Removes the offset first and then the exchange factor 0.7, so K can be compared with the
  // unscaled reference.
  for (double& v : K) v = (v - 0.5) / 0.7;
  EXPECT_GT(max_abs(Jr), 1e-2);
  EXPECT_GT(max_abs(Kr), 1e-2);
  EXPECT_LT(max_diff(J, Jr), 1e-12 * max_abs(Jr));
  EXPECT_LT(max_diff(K, Kr), 1e-12 * max_abs(Kr));

  // Garbage in the reserved blocks changes nothing; x = 0 adds nothing.
  std::vector<double> list = L.pairpair;
  for (double& v : list)
    if (v == -99.0) v = 1e3;
  std::vector<double> J2(D.size(), 0.0), K2(D.size(), 0.0);
  qm_add_coulomb(J2.data(), D.data(), list.data(), L.offsets.data(), L.n, 4);
  qm_add_exchange(K2.data(), D.data(), list.data(), L.offsets.data(), L.n, 4, 1.0);
  // The second call with factor 0 follows a normal build on the same output, so anything it added
  // would appear in the comparison of K2 with K.
  qm_add_exchange(K2.data(), D.data(), list.data(), L.offsets.data(), L.n, 4, 0.0);
  EXPECT_LT(max_diff(J2, J), 1e-13);
  EXPECT_LT(max_diff(K2, K), 1e-12);

  // Mode 0: the set-1 region only; it equals the set-1 corner.
  std::vector<double> full1(full_size(L.n1));
  qm_expand_pairpair_list(full1.data(), L.pairpair.data(), L.offsets.data(), L.n, 4, 0);
  for (int32_t p = 0; p < L.n1 * (L.n1 + 1) / 2; ++p)
    for (int32_t q = 0; q <= p; ++q) ASSERT_EQ(full1[tri_eri_builds(p, q)], full[tri_eri_builds(p, q)]);
  std::vector<double> J1(D.size(), 0.0);
  // The output still has the size of the full basis; rows from n1 on must stay exactly zero,
  // because nothing in the set-1 region reaches them.
  qm_add_coulomb(J1.data(), D.data(), L.pairpair.data(), L.offsets.data(), L.n, 0);
  for (int32_t m = 0; m < L.c; ++m)
    for (int32_t n = 0; n <= m; ++n)
      if (m >= L.n1) {
        ASSERT_EQ(J1[tri_eri_builds(m, n)], 0.0);
      }
}

// Reordering the atoms moves every integral with its functions: the
// orientation of each class follows its atoms, not the input order.
TEST(QmEriLists, ReorderingTheAtomsPermutesTheSupermatrix) {
  Lists L = make_lists();
  // The order N, H, C becomes C, N, H.
  const int32_t perm[3] = {2, 0, 1};  // new atom k is old atom perm[k]
  int32_t z2[3];
  double x2[9];
  for (int32_t k = 0; k < 3; ++k) {
    z2[k] = kZ[perm[k]];
    for (int32_t c = 0; c < 3; ++c) x2[3 * k + c] = kXyz[3 * perm[k] + c];
  }
  Lists M = make_lists(4, z2, x2);
  std::vector<double> a(full_size(L.c)), b(full_size(L.c));
  qm_expand_pairpair_list(a.data(), L.pairpair.data(), L.offsets.data(), L.n, 4, 1);
  qm_expand_pairpair_list(b.data(), M.pairpair.data(), M.offsets.data(), M.n, 4, 1);
  // The entry map[f] is the new index of old function f. The set-1 offsets change from 0, 9, 10 to
  // 4, 13, 0 for N, H, C, so old function 0 of nitrogen moves to 4, hydrogen's 9 to 13 and
  // carbon's 10 to 0. Functions keep their order inside an atom's block.
  std::vector<int32_t> map(L.c);
  for (int32_t k = 0; k < 3; ++k)
    for (int32_t set = 0; set < 2; ++set) {
      const int32_t o = perm[k], base = set * 3;
      for (int32_t f = 0; f < L.offsets[base + o + 1] - L.offsets[base + o]; ++f)
        map[L.offsets[base + o] + f] = M.offsets[base + k] + f;
    }
  double largest = 0.0, diff = 0.0;
  for (int32_t p = 0; p < L.c; ++p)
    for (int32_t q = 0; q <= p; ++q)
      for (int32_t r = 0; r < L.c; ++r)
        for (int32_t s = 0; s <= r; ++s) {
          // The same integral is looked up in both expansions; tri_eri_builds sorts each pair and
          // the pair of pairs, so the mapped indices may come in any order.
          const double u = a[tri_eri_builds(tri_eri_builds(p, q), tri_eri_builds(r, s))], v = b[tri_eri_builds(tri_eri_builds(map[p], map[q]), tri_eri_builds(map[r], map[s]))];
          largest = std::max(largest, std::fabs(u));
          diff = std::max(diff, std::fabs(u - v));
        }
  EXPECT_GT(largest, 0.1);
  EXPECT_LT(diff, 1e-13);
}

TEST(QmEriBuilds, ExchangeSelfTest) {
  Lists L = make_lists();
  testing::internal::CaptureStdout();
  const double largest = qm_test_exchange(L.pairpair.data(), L.offsets.data(), L.n);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_LE(largest, 1e-10);
  // Searching backwards from position 0 can match at the start only, so this is a prefix test; 22
  // is the number of functions.
  EXPECT_EQ(out.rfind("N=22\n", 0), 0u);
  EXPECT_NE(out.find("max=  0.00000000 n=0\n"), std::string::npos);
}

// E_J = 1/2 Tr(J D), E_K = 1/2 Tr(K D), E_T = 1/6 Tr(B D): their density
// derivatives along a symmetric direction are Tr(J dD), Tr(K dD), Tr(B dD)/2.
double trace_eri_builds(const std::vector<double>& A, const std::vector<double>& B, int32_t c) {
  double s = 0.0;
  // A packed off-diagonal element stands for two elements of the full matrix and therefore counts
  // twice in the trace.
  for (int32_t m = 0; m < c; ++m)
    for (int32_t n = 0; n <= m; ++n) s += (m == n ? 1.0 : 2.0) * A[tri_eri_builds(m, n)] * B[tri_eri_builds(m, n)];
  return s;
}

TEST(QmEriBuilds, EnergyDerivativesInTheDensity) {
  Lists L = make_lists();
  const std::vector<double> D = random_symmetric(L.c, 8), dD = random_symmetric(L.c, 9);
  auto energies = [&](const std::vector<double>& P, double* e) {
    std::vector<double> J(P.size(), 0.0), K(P.size(), 0.0), B(P.size(), 0.0);
    qm_add_coulomb(J.data(), P.data(), L.pairpair.data(), L.offsets.data(), L.n, 4);
    qm_add_exchange(K.data(), P.data(), L.pairpair.data(), L.offsets.data(), L.n, 4, -0.5);
    qm_add_three_body(B.data(), P.data(), nullptr, L.three.data(), L.offsets.data(), L.n);
    // J and K are linear in the density, so their energies are quadratic and take the factor 1/2;
    // B is quadratic, so its energy is cubic and takes 1/6.
    e[0] = trace_eri_builds(J, P, L.c) / 2;
    e[1] = trace_eri_builds(K, P, L.c) / 2;
    e[2] = trace_eri_builds(B, P, L.c) / 6;
    return std::vector<std::vector<double>>{J, K, B};
  };
  double e0[3], ep[3], em[3];
  // The matrices at the undisplaced density are kept as the analytic derivatives; the two later
  // calls need the energies alone.
  const auto G = energies(D, e0);
  const double h = 1e-5;
  std::vector<double> Dp(D), Dm(D);
  for (size_t p = 0; p < D.size(); ++p) {
    Dp[p] += h * dD[p];
    Dm[p] -= h * dD[p];
  }
  energies(Dp, ep);
  energies(Dm, em);
  // Differentiating the cubic energy gives 3 x 1/6 = 1/2 of the trace of B with the direction,
  // while the quadratic ones give 2 x 1/2 = 1.
  const double expect[3] = {trace_eri_builds(G[0], dD, L.c), trace_eri_builds(G[1], dD, L.c), trace_eri_builds(G[2], dD, L.c) / 2};
  for (int k = 0; k < 3; ++k) {
    EXPECT_GT(std::fabs(expect[k]), 1e-2) << k;
    EXPECT_NEAR((ep[k] - em[k]) / (2 * h), expect[k], 1e-7 * std::fabs(expect[k])) << k;
  }
}

TEST(QmEriBuilds, OneCentreAndThreeBodyAgainstDenseContractions) {
  Lists L = make_lists();
  const std::vector<double> D = random_symmetric(L.c, 4), D2 = random_symmetric(L.c, 5);
  // One-centre Coulomb against its expansion.
  std::vector<double> full(full_size(L.c));
  qm_expand_onecentre_list(full.data(), L.onecentre.data(), L.offsets.data(), L.n, 1);
  std::vector<double> Jr, Kr, J(D.size(), 0.0);
  reference_jk(Jr, Kr, full, D, L.c);
  qm_add_onecentre_coulomb(J.data(), D.data(), L.onecentre.data(), L.offsets.data(), L.n, 1);
  EXPECT_GT(max_abs(Jr), 1e-2);
  EXPECT_LT(max_diff(J, Jr), 1e-12 * max_abs(Jr));
  std::vector<double> J0(D.size(), 0.0);
  // With the last argument 0 the set-2 functions take no part, so rows from n1 on stay exactly
  // zero.
  qm_add_onecentre_coulomb(J0.data(), D.data(), L.onecentre.data(), L.offsets.data(), L.n, 0);
  for (int32_t m = L.n1; m < L.c; ++m)
    for (int32_t n = 0; n <= m; ++n) ASSERT_EQ(J0[tri_eri_builds(m, n)], 0.0);

  // Three-body: F_ef = sum T_abcdef D_ab D2_cd over each atom's dense tensor.
  std::vector<double> B(D.size(), 0.0), Br(D.size(), 0.0), B1(D.size(), 0.0), Bd(D.size(), 0.0);
  qm_add_three_body(B.data(), D.data(), D2.data(), L.three.data(), L.offsets.data(), L.n);
  const double* t = L.three.data();
  for (int32_t i = 0; i < L.n; ++i) {
    const int32_t s = L.offsets[i], m = L.offsets[i + 1] - s;
    const int64_t P = int64_t{m} * (m + 1) / 2, m2 = int64_t{m} * m;
    // The tensor of one atom is unpacked to six full indices over its set-1 functions, m^6 values:
    // 9^6 = 531441 for nitrogen. This is affordable only because the atoms are so small.
    std::vector<double> dense(m2 * m2 * m2);
    // The dense array is read right below, so the last argument 1 stands for the direction from
    // packed to dense; the cast is needed because the packed argument is not const.
    qm_copy_packed_pair_triple(const_cast<double*>(t), dense.data(), 0, 0, 0, 0, 0, 0, m, m, m, m, m, m, 1);
    for (int32_t e = 0; e < m; ++e)
      for (int32_t f = 0; f <= e; ++f) {
        // The pair indices are split by division and remainder: with m = 4, ab = 6 is the function
        // pair (1, 2). Adding s moves the indices from the atom's block to the whole basis.
        double sum = 0.0;
        for (int64_t ab = 0; ab < m2; ++ab)
          for (int64_t cd = 0; cd < m2; ++cd)
            sum += dense[(int64_t{f} * m + e) * m2 * m2 + cd * m2 + ab] * D[tri_eri_builds(s + ab / m, s + ab % m)] *
                   D2[tri_eri_builds(s + cd / m, s + cd % m)];
        Br[tri_eri_builds(s + e, s + f)] = sum;
      }
    // Moves on to the next atom's packed triple of pairs. P is 45 for nitrogen, 1 for hydrogen and
    // 10 for carbon, which gives 16215, 1 and 220 elements.
    t += P * (P + 1) * (P + 2) / 6;
  }
  EXPECT_GT(max_abs(Br), 1e-2);
  EXPECT_LT(max_diff(B, Br), 1e-12 * max_abs(Br));
  // D2 null is D2 = D; a null list adds nothing.
  qm_add_three_body(B1.data(), D.data(), nullptr, L.three.data(), L.offsets.data(), L.n);
  qm_add_three_body(Bd.data(), D.data(), D.data(), L.three.data(), L.offsets.data(), L.n);
  // Exact equality is intended: a null second density has to behave exactly as if the first had
  // been passed twice.
  EXPECT_EQ(max_diff(B1, Bd), 0.0);
  qm_add_three_body(B1.data(), D.data(), nullptr, nullptr, L.offsets.data(), L.n);
  EXPECT_EQ(max_diff(B1, Bd), 0.0);

  // The expansion gains T.D on the (ii|ii) blocks: its Coulomb contraction
  // with D is T D D.
  std::vector<double> pp(full_size(L.c));
  qm_expand_pairpair_list(pp.data(), L.pairpair.data(), L.offsets.data(), L.n, 4, 1);
  // The routine adds to the expansion, so it works on a copy; subtracting the original afterwards
  // leaves the three-body part alone.
  std::vector<double> with(pp);
  qm_add_three_body_to_expansion(with.data(), D.data(), L.three.data(), L.offsets.data(), L.n);
  for (size_t p = 0; p < pp.size(); ++p) with[p] -= pp[p];
  std::vector<double> Jt, Kt;
  reference_jk(Jt, Kt, with, D, L.c);
  EXPECT_LT(max_diff(Jt, Bd), 1e-12 * max_abs(Bd));
}

TEST(QmEriBuilds, Couplings) {
  const int32_t n = 4;
  const std::vector<double> D = random_symmetric(n, 1), R = random_symmetric(n, 2);
  std::vector<double> F(D.size(), 0.0), G(D.size(), 0.0);
  qm_add_diagonal_coupling(F.data(), D.data(), R.data(), n);
  qm_add_elementwise_coupling(G.data(), D.data(), R.data(), n, -0.5);
  for (int32_t k = 0; k < n; ++k)
    for (int32_t l = 0; l <= k; ++l) {
      // The diagonal coupling changes diagonal elements only, with F_kk the sum of R_km D_mm over
      // m, so the reference stays zero for k != l.
      double ref = 0.0;
      if (k == l)
        for (int32_t m = 0; m < n; ++m) ref += R[tri_eri_builds(k, m)] * D[tri_eri_builds(m, m)];
      EXPECT_NEAR(F[tri_eri_builds(k, l)], ref, 1e-14);
      EXPECT_DOUBLE_EQ(G[tri_eri_builds(k, l)], -0.5 * R[tri_eri_builds(k, l)] * D[tri_eri_builds(k, l)]);
    }
}

// ------------------------------------------------------------------ DIIS
struct Scf {
  Lists L;
  int32_t c;
  std::vector<double> H, ref;
};

// Builds a model problem that the solver can converge: the one-electron matrix dominates and the
// two-electron and three-body lists are scaled down.
Scf make_scf() {
  Scf s{make_lists(), 0, {}, {}};
  s.c = s.L.c;
  // A one-electron matrix with a clear gap: diagonal levels, weak coupling.
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  s.H.assign(int64_t{s.c} * (s.c + 1) / 2, 0.0);
  // The levels climb from -2.0 to 3.25 in steps of 0.25 over the 22 functions, while a coupling is
  // at most 0.05 in size.
  for (int32_t m = 0; m < s.c; ++m)
    for (int32_t n = 0; n <= m; ++n) s.H[tri_eri_builds(m, n)] = m == n ? -2.0 + 0.25 * m : 0.05 * u(rng);
  // The reference puts 0.5 on the 14 set-1 functions and nothing on set 2; the solver subtracts it
  // from the density's diagonal.
  s.ref.assign(s.c, 0.0);
  for (int32_t m = 0; m < s.L.n1; ++m) s.ref[m] = 0.5;
  // The reserved blocks are scaled along with the rest, from -99 to -9.9, which has no effect
  // because the builds do not use them.
  for (double& v : s.L.pairpair) v *= 0.1;
  for (double& v : s.L.three) v *= 0.01;
  return s;
}

TEST(QmOccupationDiis, SinglePassGivesTheFockMatrixOfTheGivenOrbitals) {
  Scf s = make_scf();
  const int32_t c = s.c;
  const int64_t np = int64_t{c} * (c + 1) / 2;
  std::vector<double> C(int64_t{c} * c), e(c, 0.0), o(c, 0.0), P(np), F(np);
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  // The orbitals are random and not orthonormal. That is enough here, since a single pass only
  // forms the density and the Fock matrix from what it is given.
  for (double& v : C) v = u(rng);
  // The occupations 5 x 1.0 + 0.4 describe 10.8 electrons, not the 11 passed to the solver, so the
  // check that o is unchanged also shows that they are not refilled.
  for (int32_t k = 0; k < 6; ++k) o[k] = k < 5 ? 1.0 : 0.4;
  const std::vector<double> C0(C), o0(o);
  // A nonzero start shows that the solver adds its energy to the value already there: the expected
  // result below contains the 1.25.
  double energy = 1.25;
  int32_t flag = -1;
  testing::internal::CaptureStdout();
  qm_solve_scf_diis(&energy, C.data(), e.data(), o.data(), P.data(), F.data(), s.H.data(), s.L.pairpair.data(),
                    s.L.three.data(), s.ref.data(), s.L.offsets.data(), &flag, 11, c, s.L.n, 1, 0.25, 0.0, 1e-8,
                    5, 0, 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind(" it= 0: E=", 0), 0u);
  // An iteration limit of 0 means one pass, which prints exactly one line.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
  EXPECT_EQ(C, C0);
  EXPECT_EQ(o, o0);
  // F = H + G + B/2 with the deformation density of the given orbitals.
  std::vector<double> Pr(np, 0.0), Fr(np, 0.0), B(np, 0.0);
  for (int32_t k = 0; k < c; ++k)
    for (int32_t m = 0; m < c; ++m)
      for (int32_t n = 0; n <= m; ++n) Pr[tri_eri_builds(m, n)] += 2.0 * o[k] * C[k * c + m] * C[k * c + n];
  // This energy needs the full density, so it is taken before the reference is subtracted; the
  // Coulomb and three-body terms below use the difference.
  const double eh = trace_eri_builds(s.H, Pr, c);
  for (int32_t m = 0; m < c; ++m) Pr[tri_eri_builds(m, m)] -= s.ref[m];
  EXPECT_LT(max_diff(P, Pr), 1e-13);
  qm_add_coulomb(Fr.data(), Pr.data(), s.L.pairpair.data(), s.L.offsets.data(), s.L.n, 4);
  // Taken while Fr still holds the Coulomb part alone; H and B/2 are added to it afterwards.
  const double eg = trace_eri_builds(Fr, Pr, c);
  qm_add_three_body(B.data(), Pr.data(), nullptr, s.L.three.data(), s.L.offsets.data(), s.L.n);
  const double et = trace_eri_builds(B, Pr, c);
  // The three-body energy is Tr(B P)/6 with B quadratic in P, so its derivative, the Fock
  // contribution, is B/2.
  for (int64_t p = 0; p < np; ++p) Fr[p] += s.H[p] + 0.5 * B[p];
  EXPECT_LT(max_diff(F, Fr), 1e-13);
  EXPECT_NEAR(energy, 1.25 + eh + eg / 2 + et / 6, 1e-12);
  // Makes sure that the three-body term is large enough for the energy check at 1e-12 to notice
  // it.
  EXPECT_GT(std::fabs(et), 1e-6);

  // A negative limit: no pass, F = H, flag 1, energy unchanged.
  energy = 2.0;
  qm_solve_scf_diis(&energy, C.data(), e.data(), o.data(), P.data(), F.data(), s.H.data(), s.L.pairpair.data(),
                    nullptr, s.ref.data(), s.L.offsets.data(), &flag, 11, c, s.L.n, 1, 0.25, 0.0, 1e-8, 5, -1, 1);
  // The energy was reset to 2.0 before the call, so exact equality shows that nothing was added.
  EXPECT_EQ(energy, 2.0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(F, s.H);
}

TEST(QmOccupationDiis, ConvergesWithSmearedOccupations) {
  Scf s = make_scf();
  const int32_t c = s.c;
  const int64_t np = int64_t{c} * (c + 1) / 2;
  for (double shift : {0.0, 0.6}) {
    // Orbitals, densities and flag start afresh for each shift, so the second case does not profit
    // from the first one's solution.
    std::vector<double> C(int64_t{c} * c), e(c), o(c, 0.0), P(np), F(np);
    double energy = 0.0;
    int32_t flag = -1;
    testing::internal::CaptureStdout();
    qm_solve_scf_diis(&energy, C.data(), e.data(), o.data(), P.data(), F.data(), s.H.data(), s.L.pairpair.data(),
                      s.L.three.data(), s.ref.data(), s.L.offsets.data(), &flag, 11, c, s.L.n, 2, 0.05, shift,
                      1e-9, 5, 32, 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(flag, 0) << out;
    EXPECT_NE(out.find("*"), std::string::npos);
    double sum = 0.0;
    for (double v : o) sum += v;
    // An orbital holds up to two electrons, so the occupations sum to half the shifted count: 5.5
    // without a shift and (11 - 0.6) / 2 = 5.2 with it.
    EXPECT_NEAR(sum, (11 - shift) / 2, 1e-10);
    // The returned orbitals are eigenvectors of the matrix they came from;
    // at convergence that matrix is F itself.
    for (int32_t k = 0; k < c; ++k) {
      double res = 0.0;
      for (int32_t m = 0; m < c; ++m) {
        // Computes one component of F C - e C for orbital k; orbital k occupies the c consecutive
        // values from k * c. The bound 1e-7 leaves room above the solver's threshold of 1e-9.
        double r = -e[k] * C[k * c + m];
        for (int32_t n = 0; n < c; ++n) r += F[tri_eri_builds(m, n)] * C[k * c + n];
        res = std::max(res, std::fabs(r));
      }
      EXPECT_LT(res, 1e-7);
    }
  }
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// The pair densities carry the two-electron energies class by class: the
// self-test's two energies agree, the exchange-type densities give
// 1/2 tr(K D) over both regions and over the set-1 region alone, and the
// coupling densities give the coupling energies.
TEST(QmEriBuilds, PairDensitiesCarryTheEnergies) {
  Lists L = make_lists();
  const std::vector<double> D = random_symmetric(L.c, 11);
  testing::internal::CaptureStdout();
  double e[2];
  // The two values are the same energy by two routes, one through the Coulomb matrix and one
  // through the pair density.
  qm_test_coulomb_energy(e, D.data(), L.pairpair.data(), L.offsets.data(), L.n);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("N=22\nE=", 0), 0u) << out;
  EXPECT_GT(std::fabs(e[0]), 1e-1);
  EXPECT_NEAR(e[1], e[0], 1e-12 * std::fabs(e[0]));

  for (int32_t mode : {0, 1}) {
    const int32_t c = mode > 0 ? L.c : L.n1;
    // The leading part of a packed triangle is the triangle of the leading functions, so the first
    // 105 values form the set-1 density when mode is 0.
    std::vector<double> Dm(D.begin(), D.begin() + int64_t{c} * (c + 1) / 2);
    std::vector<double> J(Dm.size(), 0.0), K(Dm.size(), 0.0);
    const int64_t length = qm_add_coulomb(J.data(), Dm.data(), L.pairpair.data(), L.offsets.data(), L.n, mode);
    qm_add_exchange(K.data(), Dm.data(), L.pairpair.data(), L.offsets.data(), L.n, mode, -0.5);
    std::vector<double> P(L.pairpair.size(), 0.0);
    const int64_t walked = qm_add_exchange_pair_density(Dm.data(), P.data(), L.offsets.data(), L.n, mode, -0.5);
    // Coulomb build and pair-density walk must pass over the same number of list elements,
    // otherwise P would not line up with the integrals.
    EXPECT_EQ(walked, length);
    const double ek = trace_eri_builds(K, Dm, c) / 2;
    EXPECT_GT(std::fabs(ek), 1e-2);
    // The integral list and P are contracted over the same classes, so the result has to be the
    // energy found from the matrix K, including the factor -0.5.
    EXPECT_NEAR(qm_pair_density_energy(L.pairpair.data(), P.data(), L.offsets.data(), L.n, mode), ek,
                1e-12 * std::fabs(ek))
        << mode;
    // Coulomb set, exchange added on top: the sum of both energies.
    qm_set_coulomb_pair_density(Dm.data(), P.data(), L.offsets.data(), L.n, mode);
    qm_add_exchange_pair_density(Dm.data(), P.data(), L.offsets.data(), L.n, mode, -0.5);
    const double ej = trace_eri_builds(J, Dm, c) / 2;
    EXPECT_NEAR(qm_pair_density_energy(L.pairpair.data(), P.data(), L.offsets.data(), L.n, mode), ej + ek,
                1e-12 * std::fabs(ej + ek))
        << mode;
  }

  // Couplings: sum_kl R_kl P_kl (packed, off-diagonal twice) = tr(F D).
  const int32_t c = L.c;
  const std::vector<double> R = random_symmetric(c, 12);
  std::vector<double> F(D.size(), 0.0), P(D.size(), 0.0);
  qm_add_diagonal_coupling(F.data(), D.data(), R.data(), c);
  qm_add_elementwise_coupling(F.data(), D.data(), R.data(), c, -0.5);
  // Here too the first routine sets P and the second adds to it, so their order matters.
  qm_set_diagonal_pair_density(D.data(), P.data(), c);
  qm_add_elementwise_pair_density(D.data(), P.data(), c, -0.5);
  double lhs = 0.0;
  for (int32_t k = 0; k < c; ++k)
    for (int32_t l = 0; l <= k; ++l) lhs += (k == l ? 1.0 : 2.0) * R[tri_eri_builds(k, l)] * P[tri_eri_builds(k, l)];
  // There is no factor 1/2, because the pair density is compared with the trace itself rather than
  // with half of it.
  const double rhs = trace_eri_builds(F, D, c);
  EXPECT_NEAR(lhs, rhs, 1e-12 * std::fabs(rhs));
}

// The mixed list's pair densities give 2 <X, V> of the forward builds over
// its two-centre classes (the one-centre (ii|iI) classes zeroed for the
// reference).
TEST(QmEriBuilds, MixedPairDensitiesCarryTheCoupling) {
  Lists L = make_lists(1);
  const double* mixed = L.pairpair.data() + L.s1;
  // The forward builds include the one-centre classes but the pair densities do not. The reference
  // therefore uses a copy of the list with those classes zeroed, while the pair densities are
  // contracted with the unmodified list.
  std::vector<double> bare(mixed, mixed + L.s2);
  std::vector<QmEriClassEntry> cls(qm_list_eri_classes(nullptr, L.offsets.data(), L.n, 2, 1));
  qm_list_eri_classes(cls.data(), L.offsets.data(), L.n, 2, 1);
  int32_t onecentre = 0;
  for (const QmEriClassEntry& e : cls)
    if (e.kind == kQmIiIImix) {
      std::fill(bare.begin() + e.position, bare.begin() + e.position + e.size, 0.0);
      ++onecentre;
    }
  EXPECT_GT(onecentre, 0);
  const int32_t n2 = L.c - L.n1;
  const std::vector<double> D = random_symmetric(L.n1, 13);
  // X is a full rectangle of set-1 by set-2 functions, 14 x 8 = 112 values, not a packed triangle.
  std::vector<double> X(int64_t{L.n1} * n2);
  std::mt19937 rng(14);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (double& v : X) v = u(rng);
  for (double x : {0.0, -0.5}) {
    std::vector<double> V(X.size(), 0.0);
    qm_add_mixed_coulomb(V.data(), D.data(), bare.data(), L.offsets.data(), L.n);
    qm_add_mixed_exchange(V.data(), D.data(), bare.data(), L.offsets.data(), L.n, x);
    double expect = 0.0;
    // The rectangle appears twice in the full symmetric matrix, once as its transpose, hence the
    // factor 2.
    for (size_t k = 0; k < X.size(); ++k) expect += 2.0 * X[k] * V[k];
    // The fill of 7.0 serves two checks: two-centre classes must be overwritten, or the energy
    // would be wrong, and one-centre classes must still hold it at the end.
    std::vector<double> P(L.s2, 7.0);
    qm_set_mixed_coulomb_pair_density(X.data(), D.data(), P.data(), L.offsets.data(), L.n);
    const int64_t walked = qm_add_mixed_exchange_pair_density(X.data(), D.data(), P.data(), L.offsets.data(), L.n, x);
    EXPECT_EQ(walked, L.s2);
    EXPECT_GT(std::fabs(expect), 1e-2);
    // The unmodified list is passed here although P still holds 7.0 in the one-centre classes, so
    // agreement also shows that the energy routine leaves those classes out.
    EXPECT_NEAR(qm_mixed_pair_density_energy(mixed, P.data(), L.offsets.data(), L.n), expect,
                1e-12 * std::fabs(expect))
        << x;
    // The one-centre classes keep their content.
    for (const QmEriClassEntry& e : cls)
      if (e.kind == kQmIiIImix && e.size > 0) { EXPECT_EQ(P[e.position], 7.0) << e.i; }
  }
}


// ------------------------------------------ second derivatives of the terms
// Central differences (step 1e-4) over the 3N coordinates of a vector-valued
// function f(xyz, out) of m values: column k of the result (m rows) is the
// derivative in coordinate k, row-major m x 3N.
std::vector<double> coordinate_differences(const double* xyz, int32_t n, int64_t m,
                                           const std::function<void(const double*, double*)>& f) {
  const double h = 1e-4;
  std::vector<double> x(xyz, xyz + 3 * n), plus(m), minus(m), out(m * 3 * n);
  for (int32_t k = 0; k < 3 * n; ++k) {
    // The coordinate is put back from this saved value instead of by adding and subtracting the
    // step, so no rounding error carries over to the next column.
    const double x0 = x[k];
    x[k] = x0 + h;
    // The functions under test add to their output, so it has to be cleared before each call.
    std::fill(plus.begin(), plus.end(), 0.0);
    f(x.data(), plus.data());
    x[k] = x0 - h;
    std::fill(minus.begin(), minus.end(), 0.0);
    f(x.data(), minus.data());
    x[k] = x0;
    // Rows are function values and columns are coordinates; the tests below that store one matrix
    // per coordinate have to compare with the transposed order.
    for (int64_t r = 0; r < m; ++r) out[r * 3 * n + k] = (plus[r] - minus[r]) / (2 * h);
  }
  return out;
}

// The largest difference between the packed 3N Hessian H and the
// symmetrised differences D (3N x 3N), relative to the largest element.
double hessian_error(const std::vector<double>& H, const std::vector<double>& D, int32_t n3) {
  // The tiny start value keeps the division defined if the differences are all zero.
  double worst = 0.0, size = 1e-300;
  for (int32_t i = 0; i < n3; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      // Differences of a gradient are symmetric only up to their own error; averaging both
      // triangles gives a value comparable with the packed Hessian.
      const double fd = 0.5 * (D[i * n3 + j] + D[j * n3 + i]);
      worst = std::max(worst, std::fabs(H[tri_eri_builds(i, j)] - fd));
      size = std::max(size, std::fabs(fd));
    }
  return worst / size;
}

// The two-electron Hessian at a fixed pair density equals differences of
// the two-electron gradient at the fixed densities the pair density carries:
// model 1 (both regions, level 4) and the folding models (set 1 and the
// mixed list at level 1), exchange off and on.
TEST(QmEriBuilds, HessianAtFixedPairDensityEqualsDifferencesOfTheGradient) {
  for (int32_t level : {4, 1})
    for (double x : {0.0, -0.5}) {
      Lists L = make_lists(level);
      // At level 4 the densities span all 22 functions, at level 1 the 14 of set 1, with the set-2
      // part carried by the rectangle X.
      const int32_t N = L.n, n3 = 3 * N, c = level > 1 ? L.c : L.n1, n2 = L.c - L.n1;
      const std::vector<double> dP = random_symmetric(c, 21), d = random_symmetric(c, 22);
      std::vector<double> X(int64_t{L.n1} * n2), Xs(X.size());
      std::mt19937 rng(23);
      std::uniform_real_distribution<double> u(-1.0, 1.0);
      for (double& v : X) v = u(rng);
      for (double& v : Xs) v = u(rng);
      std::vector<double> W(L.pairpair.size(), 0.0), H(n3 * (n3 + 1) / 2, 0.0);
      if (level > 1) {
        // The Coulomb call sets W and must come first; the exchange parts of both dP and d are
        // then added to it. The gradient receives the same two densities separately.
        qm_set_coulomb_pair_density(dP.data(), W.data(), L.offsets.data(), N, 1);
        qm_add_exchange_pair_density(dP.data(), W.data(), L.offsets.data(), N, 1, x);
        qm_add_exchange_pair_density(d.data(), W.data(), L.offsets.data(), N, 1, x);
        EXPECT_EQ(qm_add_eri_hessian(H.data(), W.data(), kXyz, kZ, L.data, N), L.s2);
      } else {
        qm_set_coulomb_pair_density_set1(dP.data(), W.data(), L.offsets.data(), N);
        qm_add_exchange_pair_density_set1(dP.data(), W.data(), L.offsets.data(), N, x);
        qm_add_exchange_pair_density_set1(d.data(), W.data(), L.offsets.data(), N, x);
        // The mixed list follows the set-1 region, so its pair density starts at s1 in W; the
        // set-1 calls above do not reach that part.
        qm_set_mixed_coulomb_pair_density(X.data(), dP.data(), W.data() + L.s1, L.offsets.data(), N);
        qm_add_mixed_exchange_pair_density(X.data(), dP.data(), W.data() + L.s1, L.offsets.data(), N, x);
        qm_add_mixed_exchange_pair_density(Xs.data(), d.data(), W.data() + L.s1, L.offsets.data(), N, x);
        // The two routines share H: each adds its region's part and returns the length walked.
        // Only their sum can be compared with the gradient's differences.
        EXPECT_EQ(qm_add_set1_eri_hessian(H.data(), W.data(), kXyz, kZ, L.data, N), L.s1);
        EXPECT_EQ(qm_add_set2_eri_hessian(H.data(), W.data() + L.s1, kXyz, kZ, L.data, N, 1), L.s2);
      }
      QmEriGradientDensities dens;
      dens.dP = dP.data();
      dens.d = d.data();
      // The rectangles belong to the mixed list; at level 4 the set-2 functions are already part
      // of dP and d, so null is passed.
      dens.c = level == 1 ? X.data() : nullptr;
      dens.cs = level == 1 ? Xs.data() : nullptr;
      dens.exchange = x;
      const std::vector<double> D = coordinate_differences(kXyz, N, n3, [&](const double* xyz, double* g) {
        qm_add_eri_gradient_at_densities(g, dens, xyz, kZ, L.data, L.offsets.data(), N, level);
      });
      EXPECT_GT(max_abs(H), 1e-2);
      EXPECT_LT(hessian_error(H, D, n3), 1e-7) << "level " << level << " x=" << x;
      // Translation: every row of each 3 x 3 column block sums to zero over the atoms.
      for (int32_t i = 0; i < n3; ++i)
        for (int32_t k = 0; k < 3; ++k) {
          double sum = 0.0;
          // Moving all atoms together changes no integral, so the second derivatives of any
          // coordinate i with one direction k cancel over the atoms.
          for (int32_t a = 0; a < N; ++a) sum += H[tri_eri_builds(i, 3 * a + k)];
          EXPECT_NEAR(sum, 0.0, 1e-10 * max_abs(H));
        }
      // Each pass builds its own parameter set, released once the last call that uses it is done.
      mem_release(L.data);
    }
}

// The derivative Fock-type matrices at fixed densities equal differences of
// the Coulomb and exchange builds over lists rebuilt at displaced atoms:
// the combined form (set 1 and set 2) and the set-1 form, with and without
// exchange; and the mixed list's forward and backward builds.
TEST(QmEriBuilds, FockDerivativesEqualDifferencesOfTheBuilds) {
  Lists L = make_lists(4);
  const int32_t N = L.n, n3 = 3 * N, n1 = L.n1, n2 = L.c - n1;
  const int32_t* off = L.offsets.data();
  // Rebuilds both regions from the displaced coordinates; the offsets depend on the elements alone
  // and can be reused.
  auto list_at = [&](const double* xyz, int32_t level) {
    int32_t s1 = 0, s2 = 0;
    qm_size_eri_tensors(&s1, &s2, off, N, level);
    std::vector<double> list(s1 + s2);
    qm_build_eri_tensors(list.data(), xyz, kZ, L.data, N, level, 0);
    return list;
  };
  for (int32_t combined : {1, 0})
    for (double x : {0.0, -0.5}) {
      const int32_t c = combined ? L.c : n1;
      const int64_t a = int64_t{c} * (c + 1) / 2;
      const std::vector<double> D = random_symmetric(c, 31), D2 = random_symmetric(c, 32);
      // Nine matrices, one per coordinate, follow each other in p and q, each with a packed
      // elements.
      std::vector<double> p(n3 * a, 0.0), q(n3 * a, 0.0);
      if (combined)
        qm_add_fock_derivatives(p.data(), q.data(), D.data(), D2.data(), kXyz, kZ, L.data, N, x);
      else
        qm_add_set1_fock_derivatives(p.data(), q.data(), D.data(), D2.data(), kXyz, kZ, L.data, a, N, x);
      // One function value vector holds two matrices: Coulomb plus exchange of D in the first a
      // elements, and the exchange of D2 alone in the second a.
      const std::vector<double> ref = coordinate_differences(kXyz, N, 2 * a, [&](const double* xyz, double* F) {
        const std::vector<double> list = list_at(xyz, 4);
        qm_add_coulomb(F, D.data(), list.data(), off, N, combined);
        qm_add_exchange(F, D.data(), list.data(), off, N, combined, x);
        qm_add_exchange(F + a, D2.data(), list.data(), off, N, combined, x);
      });
      double worst = 0.0, size = 0.0;
      for (int32_t k = 0; k < n3; ++k)
        for (int64_t e = 0; e < a; ++e) {
          // Coordinate k selects a matrix in p but a column in ref, hence the different index
          // order.
          worst = std::max(worst, std::fabs(p[k * a + e] - ref[e * n3 + k]));
          worst = std::max(worst, std::fabs(q[k * a + e] - ref[(a + e) * n3 + k]));
          size = std::max(size, std::fabs(p[k * a + e]));
        }
      EXPECT_GT(size, 1e-2);
      EXPECT_LT(worst, 1e-7 * size) << "combined " << combined << " x=" << x;
      if (x == 0.0) {
        // The matrix q carries exchange alone, so with x = 0 it has to stay exactly zero.
        EXPECT_EQ(max_abs(q), 0.0);
      }
    }
  // Mixed list: r, s the forward builds of D, Ds; p, q the backward builds of X, Xs.
  const int64_t a1 = int64_t{n1} * (n1 + 1) / 2, nL = int64_t{n1} * n2;
  const std::vector<double> D = random_symmetric(n1, 33), Ds = random_symmetric(n1, 34);
  std::vector<double> X(nL), Xs(nL);
  std::mt19937 rng(35);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (double& v : X) v = u(rng);
  for (double& v : Xs) v = u(rng);
  for (double x : {0.0, -0.5}) {
    std::vector<double> p(n3 * a1, 0.0), q(n3 * a1, 0.0), r(n3 * nL, 0.0), s(n3 * nL, 0.0);
    qm_add_mixed_fock_derivatives(p.data(), q.data(), r.data(), s.data(), D.data(), Ds.data(), X.data(), Xs.data(),
                                  kXyz, kZ, L.data, N, x);
    // Two packed triangles of 105 and two rectangles of 112 values give 434 values per geometry.
    const int64_t m = 2 * a1 + 2 * nL;
    const std::vector<double> ref = coordinate_differences(kXyz, N, m, [&](const double* xyz, double* out) {
      const std::vector<double> list = list_at(xyz, 1);
      // Only the mixed region is used; the displaced list has the same set-1 length as L, so L.s1
      // still marks its start.
      const double* mixed = list.data() + L.s1;
      qm_add_mixed_coulomb_back(out, X.data(), mixed, off, N);
      qm_add_mixed_exchange_back(out, X.data(), mixed, off, N, x);
      qm_add_mixed_exchange_back(out + a1, Xs.data(), mixed, off, N, x);
      qm_add_mixed_coulomb(out + 2 * a1, D.data(), mixed, off, N);
      qm_add_mixed_exchange(out + 2 * a1, D.data(), mixed, off, N, x);
      qm_add_mixed_exchange(out + 2 * a1 + nL, Ds.data(), mixed, off, N, x);
    });
    double worst = 0.0, size = 0.0;
    for (int32_t k = 0; k < n3; ++k) {
      const double* got[4] = {p.data() + k * a1, q.data() + k * a1, r.data() + k * nL, s.data() + k * nL};
      // The starts 0, 105, 210 and 322 repeat the order in which the lambda fills its output and
      // must change with it.
      const int64_t start[4] = {0, a1, 2 * a1, 2 * a1 + nL}, len[4] = {a1, a1, nL, nL};
      for (int32_t b = 0; b < 4; ++b)
        for (int64_t e = 0; e < len[b]; ++e) {
          worst = std::max(worst, std::fabs(got[b][e] - ref[(start[b] + e) * n3 + k]));
          size = std::max(size, std::fabs(got[b][e]));
        }
    }
    EXPECT_GT(size, 1e-2);
    EXPECT_LT(worst, 1e-7 * size) << "mixed x=" << x;
  }
  mem_release(L.data);
}

// The "ag6" coupling: its Hessian at fixed W equals differences of its
// gradient, and its derivative Fock-type matrices differences of the two
// coupling builds with R rebuilt at displaced atoms.
TEST(QmEriBuilds, CouplingSecondDerivativesEqualDifferences) {
  // The set made by random_set leaves the kQmAg6 tables unfilled, so this test loads a parameter
  // file instead.
  QmData* d = qm_test_load("model1.qmdata");
  // Strong damping exponents: the set's own leave the term tiny at these distances.
  for (int32_t s = 0; s < qm_slot_count(d); ++s) {
    // Only the even positions are replaced, by 4.0, 5.0, 6.0 and so on; the odd ones keep the
    // loaded values.
    double* v = qm_element_values(d, kQmAg6, s);
    for (int32_t k = 0; v != nullptr && k + 1 < qm_element_size(d, kQmAg6, s); k += 2) v[k] = 4.0 + 0.5 * k;
  }
  const int32_t z[4] = {6, 8, 1, 1}, N = 4, n3 = 12;
  const double xyz[12] = {0.0, 0.0, 0.0, 0.1, 0.05, 2.3, 1.75, 0.0, -1.05, -1.7, 0.2, -1.1};
  const int32_t n1 = qm_count_orbital_functions(z, d, N);
  const int64_t a = int64_t{n1} * (n1 + 1) / 2;
  const std::vector<double> W = random_symmetric(n1, 41), D = random_symmetric(n1, 42), D2 = random_symmetric(n1, 43);
  std::vector<double> H(n3 * (n3 + 1) / 2, 0.0);
  qm_add_g6_hessian(H.data(), W.data(), xyz, z, d, N);
  const std::vector<double> G = coordinate_differences(xyz, N, n3, [&](const double* x, double* g) {
    qm_add_g6_gradient(g, W.data(), x, z, d, N);
  });
  EXPECT_GT(max_abs(H), 1e-4);
  EXPECT_LT(hessian_error(H, G, n3), 1e-7);
  for (double x : {0.0, -0.5}) {
    std::vector<double> p(n3 * a, 0.0), q(n3 * a, 0.0);
    qm_add_g6_fock_derivatives(p.data(), q.data(), D.data(), D2.data(), xyz, z, d, a, N, x);
    const std::vector<double> ref = coordinate_differences(xyz, N, 2 * a, [&](const double* xx, double* F) {
      // R starts from zero at each displaced geometry and is then used by all three coupling
      // calls, so the differences contain its change alone.
      std::vector<double> R(a, 0.0);
      qm_build_g6_matrix(R.data(), xx, z, d, N);
      qm_add_diagonal_coupling(F, D.data(), R.data(), n1);
      qm_add_elementwise_coupling(F, D.data(), R.data(), n1, x);
      qm_add_elementwise_coupling(F + a, D2.data(), R.data(), n1, x);
    });
    double worst = 0.0, size = 0.0;
    for (int32_t k = 0; k < n3; ++k)
      for (int64_t e = 0; e < a; ++e) {
        // The first a elements of a reference column belong to p, the next a to q, as the lambda
        // above laid them out.
        worst = std::max({worst, std::fabs(p[k * a + e] - ref[e * n3 + k]), std::fabs(q[k * a + e] - ref[(a + e) * n3 + k])});
        size = std::max(size, std::fabs(p[k * a + e]));
      }
    EXPECT_GT(size, 1e-5);
    EXPECT_LT(worst, 1e-7 * size) << "x=" << x;
  }
  mem_release(d);
}

// The batched builds over cached class blocks equal the one-density builds
// matrix by matrix, with per-matrix Coulomb and exchange weights: both
// regions of the level-4 list and the mixed list with its back builds.
TEST(QmEriBuilds, BatchedBuildsEqualOneDensityBuilds) {
  const int32_t B = 3;
  // The three matrices cover both terms together, exchange alone and Coulomb alone, so a weight
  // applied to the wrong matrix is noticed.
  const double j[B] = {1.0, 0.0, 1.0}, x[B] = {-0.5, -0.5, 0.0};
  for (int32_t level : {4, 1}) {
    Lists L = make_lists(level);
    const int32_t N = L.n, n1 = L.n1, n2 = L.c - n1;
    const int32_t* off = L.offsets.data();
    const int32_t c = level > 1 ? L.c : n1;
    const int64_t a = int64_t{c} * (c + 1) / 2, nL = int64_t{n1} * n2;
    std::vector<double> D, X;
    for (int32_t k = 0; k < B; ++k) {
      const std::vector<double> Dk = random_symmetric(c, 51 + k), Xk = random_symmetric(n1 + n2, 61 + k);
      // The packed random matrix serves only as a source of numbers for X: of its 253 values the
      // first 14 x 8 = 112 are taken.
      D.insert(D.end(), Dk.begin(), Dk.end());
      X.insert(X.end(), Xk.begin(), Xk.begin() + nL);
    }
    std::vector<double> Db(B * a), Xb(B * nL), Fb(B * a, 0.0), Vb(B * nL, 0.0), Gb(B * int64_t{n1} * (n1 + 1) / 2, 0.0);
    // The matrices are stored one after another and are converted to the batch layout here; the
    // results are converted back before the comparison.
    qm_interleave(Db.data(), D.data(), a, a, B);
    qm_interleave(Xb.data(), X.data(), nL, nL, B);
    QmEriCache one, two;
    // One cache covers the set-1 region and the other the region after it, which is the full set-2
    // list at level 4 and the mixed list at level 1.
    qm_make_eri_cache(&one, L.pairpair.data(), off, N, 1, level, B);
    qm_make_eri_cache(&two, L.pairpair.data() + L.s1, off, N, 2, level, B);
    qm_add_coulomb_exchange_batch(Fb.data(), Db.data(), j, x, B, one);
    if (level > 1) {
      // Adds to the same output as the call before, since at level 4 a Fock-type matrix needs both
      // regions.
      qm_add_coulomb_exchange_batch(Fb.data(), Db.data(), j, x, B, two);
    } else {
      const int64_t a1 = int64_t{n1} * (n1 + 1) / 2;
      qm_add_mixed_batch(Vb.data(), Db.data(), j, x, B, two);
      qm_add_mixed_back_batch(Gb.data(), Xb.data(), j, x, B, two);
      std::vector<double> V(B * nL), G(B * a1);
      qm_deinterleave(V.data(), Vb.data(), nL, nL, B);
      qm_deinterleave(G.data(), Gb.data(), a1, a1, B);
      for (int32_t k = 0; k < B; ++k) {
        std::vector<double> Vr(nL, 0.0), Vj(nL, 0.0), Vk(nL, 0.0), Gr(a1, 0.0), Gj(a1, 0.0), Gk(a1, 0.0);
        qm_add_mixed_coulomb(Vj.data(), D.data() + k * a, L.pairpair.data() + L.s1, off, N);
        // The reference is built with exchange factor 1.0 and weighted afterwards, because the
        // Coulomb build takes no weight of its own.
        qm_add_mixed_exchange(Vk.data(), D.data() + k * a, L.pairpair.data() + L.s1, off, N, 1.0);
        qm_add_mixed_coulomb_back(Gj.data(), X.data() + k * nL, L.pairpair.data() + L.s1, off, N);
        qm_add_mixed_exchange_back(Gk.data(), X.data() + k * nL, L.pairpair.data() + L.s1, off, N, 1.0);
        for (int64_t e = 0; e < nL; ++e) Vr[e] = j[k] * Vj[e] + x[k] * Vk[e];
        for (int64_t e = 0; e < a1; ++e) Gr[e] = j[k] * Gj[e] + x[k] * Gk[e];
        EXPECT_GT(max_abs(Vr), 1e-2);
        EXPECT_LT(max_diff(std::vector<double>(V.begin() + k * nL, V.begin() + (k + 1) * nL), Vr), 1e-12 * max_abs(Vr));
        EXPECT_LT(max_diff(std::vector<double>(G.begin() + k * a1, G.begin() + (k + 1) * a1), Gr), 1e-12 * max_abs(Gr));
      }
    }
    // The caches are released after the last batched build; the comparisons below use the plain
    // lists alone.
    qm_free_eri_cache(&two);
    qm_free_eri_cache(&one);
    std::vector<double> F(B * a);
    qm_deinterleave(F.data(), Fb.data(), a, a, B);
    for (int32_t k = 0; k < B; ++k) {
      std::vector<double> J(a, 0.0), K(a, 0.0), ref(a);
      // The mode matches what the batch covered: both regions at level 4, set 1 alone at level 1.
      qm_add_coulomb(J.data(), D.data() + k * a, L.pairpair.data(), off, N, level > 1 ? 1 : 0);
      qm_add_exchange(K.data(), D.data() + k * a, L.pairpair.data(), off, N, level > 1 ? 1 : 0, 1.0);
      for (int64_t e = 0; e < a; ++e) ref[e] = j[k] * J[e] + x[k] * K[e];
      EXPECT_GT(max_abs(ref), 1e-2);
      EXPECT_LT(max_diff(std::vector<double>(F.begin() + k * a, F.begin() + (k + 1) * a), ref), 1e-12 * max_abs(ref))
          << "level " << level << " matrix " << k;
    }
    mem_release(L.data);
  }
}

}  // namespace
}  // namespace kelvane
