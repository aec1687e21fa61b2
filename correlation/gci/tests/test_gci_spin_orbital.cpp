// The spin-orbital general CI: the expanded integrals, the sigma build
// against the Hamiltonian of the full configuration list, the list
// comparison and the excitation-operator maps of the fit, and the energies
// of water against the two-string general CI and the reference values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/determinant_oracle.h"
#include "correlation/gci/gci_driver.h"
#include "correlation/gci/gci_elements.h"
#include "correlation/gci/gci_excitation_fit.h"
#include "correlation/gci/gci_sigma.h"
#include "correlation/gci/gci_space.h"
#include "correlation/gci/tests/gci_test_records.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"
#include "scf/hf_scf.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

using gci_test::put;

std::vector<double> get_gci_spin_orbital(const char* name, int64_t n) {
  std::vector<double> v(n + 1);
  if (n > 0) rec_read(name, 0, v.data(), 8 * n);
  v.resize(n);
  return v;
}

// One spin-orbital space with its internal list and the full list in CI
// order (virtual parts filled in; one particle fills the last entry, two
// the last two, pair (u, v), v < u, at u(u-1)/2 + v).
struct SpinSpace {
  int so, sf, sv, ne, w, a;
  int64_t nt[10], nto[10], ntf[10];
  GciSpinClass classes[9];
  int32_t nclass = 0;
  std::vector<int32_t> ko, full;
  SpinSpace(int so_, int sf_, int sv_, int ne_) : so(so_), sf(sf_), sv(sv_), ne(ne_), w(so_ + ne_), a(so_ + sf_) {
    gci_setup_spin_orbital_space(nullptr, nt, nto, ntf, classes, &nclass, so, sf, ne, sv);
    ko.resize(nto[9] * w + 1);
    gci_setup_spin_orbital_space(ko.data(), nt, nto, ntf, classes, &nclass, so, sf, ne, sv);
    for (int i = 0; i < 9; ++i) {
      const int p = classes[i].particles;
      for (int64_t r = nto[i]; r < nto[i + 1]; ++r) {
        const auto add = [&](int u, int v) {
          std::vector<int32_t> row(ko.begin() + r * w, ko.begin() + (r + 1) * w);
          if (p >= 1) row[w - 1] = a + u;
          if (p == 2) row[w - 2] = a + v;
          full.insert(full.end(), row.begin(), row.end());
        };
        if (p == 0) add(0, 0);
        for (int u = 0; p == 1 && u < sv; ++u) add(u, 0);
        for (int u = 1; p == 2 && u < sv; ++u)
          for (int v = 0; v < u; ++v) add(u, v);
      }
    }
  }
  int64_t NT() const { return nt[9]; }
  const int32_t* config(int64_t k) const { return &full[k * w]; }
};

TEST(GciSpinOrbital, ExpandedIntegralsKeepTheSpatialValuesOfEqualSpins) {
  // m = 1: h00, 0, h00 and (00|00) at 0, 3, 5, zero at 1, 2, 4.
  {
    const double h[1] = {-1.25}, r[1] = {0.75};
    double H[3], R[6];
    gci_expand_spin_orbital_arrays(H, R, h, r, 1);
    EXPECT_EQ(std::vector<double>(H, H + 3), (std::vector<double>{-1.25, 0.0, -1.25}));
    EXPECT_EQ(std::vector<double>(R, R + 6), (std::vector<double>{0.75, 0.0, 0.0, 0.75, 0.0, 0.75}));
  }
  // m = 3, random: every element against its spatial integral; pair(pair(3,
  // 1), pair(2, 2)) is (10|11), element pair(2, 1) of the spatial array.
  const int m = 3, s = 6;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(m, 41);
  const int64_t sp = s * (s + 1) / 2;
  std::vector<double> H(sp), R(sp * (sp + 1) / 2, 99.0);
  gci_expand_spin_orbital_arrays(H.data(), R.data(), x.h.data(), x.v.data(), m);
  EXPECT_EQ(R[gci_pair(gci_pair(3, 1), gci_pair(2, 2))], x.v[gci_pair(2, 1)]);
  double worst = 0.0;
  for (int i = 0; i < s; ++i)
    for (int j = 0; j < s; ++j) {
      const double h = (i & 1) == (j & 1) ? x.one(i >> 1, j >> 1) : 0.0;
      worst = std::max(worst, std::fabs(H[gci_pair(i, j)] - h));
      for (int k = 0; k < s; ++k)
        for (int l = 0; l < s; ++l) {
          const bool same = (i & 1) == (j & 1) && (k & 1) == (l & 1);
          const double v = same ? x.two(i >> 1, j >> 1, k >> 1, l >> 1) : 0.0;
          worst = std::max(worst, std::fabs(gci_coulomb_integral(R.data(), i, j, k, l) - v));
        }
    }
  EXPECT_EQ(worst, 0.0);
}

TEST(GciSpinOrbital, SigmaEqualsTheHamiltonianOfTheFullList) {
  ci_test::ensure_runtime();
  const int64_t free_before = ci_test::pool_free();
  struct Case {
    int so, sf, sv, ne;
  };
  // Integrals without spin structure: the build does not use spin.
  const Case cases[] = {{2, 4, 3, 2}, {4, 0, 4, 0}, {2, 2, 2, 1}, {0, 4, 3, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "so=" << k.so << " sf=" << k.sf << " sv=" << k.sv << " ne=" << k.ne);
    const SpinSpace sp(k.so, k.sf, k.sv, k.ne);
    const int n = k.so + k.sf + k.sv, w = sp.w;
    const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 500 + n + k.ne);
    const int64_t N = sp.NT();
    ASSERT_EQ(gci_spin_orbital_vector_length(sp.nto, sp.classes, sp.nclass, k.sv), N);
    ci_oracle::Random rnd(N + 3);
    // Row 0 zero, row 1 random, row 2 only the reference part.
    std::vector<double> trial(3 * N, 0.0), sigma(3 * N, 7.0);
    for (int64_t e = 0; e < N; ++e) trial[N + e] = rnd.next();
    for (int64_t e = 0; e < sp.nt[1]; ++e) trial[2 * N + e] = rnd.next();
    put("t.h", x.h);
    put("t.r", x.v);
    put("t.k", sp.ko);
    put("t.x", trial);
    put("t.y", sigma);
    testing_support::printed([&] {
      for (int row = 0; row < 3; ++row)
        gci_gsci_sigma_class_pairs("t.y", "t.x", "t.h", "t.r", "t.k", sp.nto, sp.classes, sp.nclass, n, sp.a, w, row,
                                   row);
    });
    sigma = get_gci_spin_orbital("t.y", 3 * N);
    EXPECT_LT(gci_test::worst_sigma_deviation(sigma, trial, N,
                                              [&](int64_t col, int64_t r) {
                                                return gci_spin_orbital_element(x.h.data(), x.v.data(), sp.config(col),
                                                                                sp.config(r), w);
                                              }),
              1e-12);
    for (const char* name : {"t.y", "t.x", "t.k", "t.r", "t.h"}) rec_free(name);
  }
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

TEST(GciExcitationFit, FindReplacementsListsEveryDifferenceWithItsPhase) {
  struct Case {
    std::vector<int32_t> A, B, onlyA, onlyB;
    int sign;
  };
  const Case cases[] = {
      {{0, 1, 2}, {0, 1, 2}, {}, {}, 1},
      {{0, 1, 2}, {0, 2, 3}, {1}, {3}, -1},
      {{0, 1, 2}, {3, 4, 5}, {0, 1, 2}, {3, 4, 5}, 1},
      {{0, 2, 4, 6}, {1, 2, 3, 6}, {0, 4}, {1, 3}, 1},
      // Repeated placeholders (two virtual electrons) count twice.
      {{1, 2, 6, 6}, {0, 1, 2, 3}, {6, 6}, {0, 3}, 1},
      {{1, 2, 3, 6}, {0, 1, 2, 3}, {6}, {0}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "A=" << testing::PrintToString(c.A) << " B=" << testing::PrintToString(c.B));
    const int n = static_cast<int>(c.A.size());
    std::vector<int32_t> oa(n, -1), ob(n, -1);
    int32_t sign = 0;
    const int d = gci_find_replacements(c.A.data(), c.B.data(), oa.data(), ob.data(), &sign, n);
    EXPECT_EQ(d, static_cast<int>(c.onlyA.size()));
    EXPECT_EQ(std::vector<int32_t>(oa.begin(), oa.begin() + d), c.onlyA);
    EXPECT_EQ(std::vector<int32_t>(ob.begin(), ob.begin() + d), c.onlyB);
    EXPECT_EQ(sign, c.sign);
  }
}

// Replacements between two ascending lists, counted independently.
int differences_gci_spin_orbital(const int32_t* A, const int32_t* B, int n) {
  std::vector<int32_t> d;
  std::set_difference(A, A + n, B, B + n, std::back_inserter(d));
  return static_cast<int>(d.size());
}

TEST(GciExcitationFit, ExpansionAndProjectionAreTransposesAndReachTwoReplacements) {
  ci_test::ensure_runtime();
  const int64_t free_before = ci_test::pool_free();
  // so = 2, sf = 4, sv = 2, ne = 2: a = 6 internal, b = 2 virtual spin orbitals.
  const SpinSpace sp(2, 4, 2, 2);
  const int a = sp.a, b = sp.sv, w = sp.w;
  const int64_t N = sp.NT(), M = gci_excitation_amplitude_count(a, b), NT0 = sp.nt[1];
  ASSERT_EQ(M, 1 + 2 * 15 + 6 * 15 + a * b + 3 * b * 20 + 15 * 1);
  ci_oracle::Random rnd(17);
  std::vector<double> c0(2 * NT0), C(2 * N), A(2 * M, 0.0);
  for (double& v : c0) v = rnd.next();
  for (int64_t e = 0; e < N; ++e) C[e] = rnd.next();
  for (int64_t e = 0; e < M; ++e) A[e] = rnd.next();
  // Row 1 of c0: the single reference list [0, 1, 2, 3].
  for (int64_t q = 0; q < NT0; ++q) c0[NT0 + q] = q == 0 ? 1.0 : 0.0;
  ASSERT_EQ(std::vector<int32_t>(sp.ko.begin(), sp.ko.begin() + 4), (std::vector<int32_t>{0, 1, 2, 3}));
  put("t.k", sp.ko);
  put("t.r0", c0);
  put("t.c", C);
  put("t.a", A);
  const auto apply = [&](int64_t c_row, int64_t a_row, int64_t r_row, int dir) {
    gci_apply_excitations("t.c", "t.a", "t.r0", "t.k", sp.nto, sp.classes, sp.nclass, a, b, w, c_row, a_row, r_row,
                          dir);
  };
  // <c, E x> = <E^T c, x> for random c, x and c0.
  apply(1, 0, 0, +1);
  apply(0, 1, 0, -1);
  std::vector<double> Cn = get_gci_spin_orbital("t.c", 2 * N), An = get_gci_spin_orbital("t.a", 2 * M);
  double lhs = 0.0, rhs = 0.0, norm = 0.0;
  for (int64_t e = 0; e < N; ++e) lhs += C[e] * Cn[N + e];
  for (int64_t e = 0; e < M; ++e) rhs += An[M + e] * A[e], norm += std::fabs(A[e] * An[M + e]);
  EXPECT_GT(norm, 1.0);
  EXPECT_NEAR(lhs, rhs, 1e-12 * norm);

  // From the one reference list: E x vanishes exactly on the configurations
  // more than two replacements away and not on all of those within reach.
  apply(1, 0, 1, +1);
  Cn = get_gci_spin_orbital("t.c", 2 * N);
  int far = 0, near_nonzero = 0;
  for (int64_t k = 0; k < N; ++k) {
    if (differences_gci_spin_orbital(sp.config(k), sp.config(0), w) > 2) {
      ++far;
      EXPECT_EQ(Cn[N + k], 0.0) << "configuration " << k;
    } else {
      near_nonzero += Cn[N + k] != 0.0;
    }
  }
  EXPECT_GT(far, 0);
  EXPECT_GT(near_nonzero, 0);

  // One particle: the row [0, 1, 2, placeholder] left spin orbital 3 of the
  // reference, so its projection lands on the one-particle amplitudes b*3
  // (+ the virtual index), with phase +1.
  int64_t k1 = -1;
  for (int64_t k = sp.nt[2]; k < sp.nt[3]; ++k)
    if (sp.config(k)[0] == 0 && sp.config(k)[1] == 1 && sp.config(k)[2] == 2 && sp.config(k)[3] == a + 1) k1 = k;
  ASSERT_GE(k1, 0);
  std::vector<double> unit(2 * N, 0.0);
  unit[k1] = 1.0;
  rec_write("t.c", 0, unit.data(), 8 * 2 * N);
  apply(0, 1, 1, -1);
  An = get_gci_spin_orbital("t.a", 2 * M);
  const int64_t one = 1 + 2 * 15 + 6 * 15;
  for (int64_t e = 0; e < M; ++e) EXPECT_EQ(An[M + e], e == one + b * 3 + 1 ? 1.0 : 0.0) << "amplitude " << e;
  for (const char* name : {"t.a", "t.c", "t.r0", "t.k"}) rec_free(name);
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

// Water of the reference tables (bohr).
std::vector<basis_test::TestAtom> peers_water_gci_spin_orbital() {
  return {{8, 0.0, 0.0, 0.0}, {1, 0.0, 1.430428809173, 1.107157044534}, {1, 0.0, -1.430428809173, 1.107157044534}};
}

// The largest G printed by the fits.
double largest_fit_remainder(const std::string& out) {
  double g = -1.0;
  for (size_t at = out.find(" G="); at != std::string::npos; at = out.find(" G=", at + 1))
    g = std::max(g, std::stod(out.substr(at + 3)));
  return g;
}

TEST(GciSpinOrbital, WaterRootsEqualTheTwoStringRootsAndTripletsComeThreefold) {
  struct Row {
    int no, nf, na, nroots;
    double energy;  // 0: the two-string ground root of the same space
  };
  const Row rows[] = {{5, 0, 0, 1, -75.01170131547791},  // CISD
                      {1, 5, 4, 1, -75.01240365895922},  // the 441 determinants: full CI
                      {4, 2, 1, 4, 0.0}};                // CAS(2,2) of Hartree-Fock orbitals
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "no=" << row.no << " nf=" << row.nf << " nroots=" << row.nroots);
    double nuclear = 0.0;
    const int n = scf_test::load_hf_system(peers_water_gci_spin_orbital(), "sto-3g.bas", &nuclear);
    double escf = 0, e1, ej, ek;
    scf_test::printed([&] {
      scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG",
                    "scfX", "scfZ", &escf, &e1, &ej, &ek, &nuclear, 5, 5, n, 0, 1, 1e-11, 200);
    });
    double expected = row.energy;
    if (expected == 0.0)
      scf_test::printed([&] {
        gci_run_general_ci("H", "VNNNN", "Ca", &nuclear, 0, row.no, row.nf, row.na, row.na, n, 1, 0, 4, 1e-8,
                           &expected);
      });
    std::vector<double> e(row.nroots, 0.0);
    const std::string out = scf_test::printed([&] {
      gci_run_gsci("H", "VNNNN", "Ca", &nuclear, 0, row.no, row.nf, row.na, row.na, n, row.nroots, 1e-8, e.data());
    });
    EXPECT_NEAR(e[0], expected, 1e-8) << out;
    // Without active orbitals the operators span the whole CISD space.
    if (row.nf == 0) {
      EXPECT_LT(largest_fit_remainder(out), 1e-5) << out;
    }
    if (row.nroots == 4) {
      EXPECT_GT(e[1], e[0] + 0.1);
      EXPECT_NEAR(e[2], e[1], 1e-8);
      EXPECT_NEAR(e[3], e[1], 1e-8);
    }
  }
}

}  // namespace
}  // namespace kelvane
