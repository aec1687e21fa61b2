// Explicit and iterative full-CAS CI solvers and the first-order response.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "correlation/ci/cas_kernels.h"
#include "correlation/ci/cas_solvers.h"
#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/determinant_oracle.h"
#include "runtime/build_options.h"

namespace kelvane {
namespace {

using ci_oracle::packed;

std::vector<double> read_all(const char* name, int64_t count) {
  std::vector<double> x(count);
  rec_read(name, 0, x.data(), 8 * count);
  return x;
}

// Random integrals with the elements that vanish when orbital p belongs to
// the irrep orbital[p] of an abelian group set to zero.
ci_oracle::Integrals symmetric_integrals(int n, int seed, const std::vector<int32_t>& orbital) {
  ci_oracle::Integrals x = ci_oracle::random_integrals(n, seed);
  for (int p = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q) {
      if (orbital[p] != orbital[q]) x.h[packed(p, q)] = 0.0;
      for (int r = 0; r < n; ++r)
        for (int t = 0; t <= r; ++t)
          if ((orbital[p] ^ orbital[q] ^ orbital[r] ^ orbital[t]) != 0) x.v[packed(packed(p, q), packed(r, t))] = 0.0;
    }
  return x;
}

// Writes the integrals as "t.h" and "t.v" and frees every record on exit.
class CasSolverTest : public ::testing::Test {
 protected:
  void SetUp() override { ci_test::ensure_runtime(); }
  void TearDown() override {
    for (auto it = made.rbegin(); it != made.rend(); ++it)
      if (rec_exists(it->c_str())) rec_free(it->c_str());
  }
  void put(const char* name, const std::vector<double>& x) {
    if (!rec_exists(name)) made.push_back(name);
    rec_write(name, 0, x.data(), 8 * static_cast<int64_t>(x.size()));
  }
  void reserve(const char* name, int64_t doubles) {
    made.push_back(name);
    rec_allocate(name, 8 * doubles);
  }
  void integrals(const ci_oracle::Integrals& x) {
    put("t.h", x.h);
    put("t.v", x.v);
  }
  // Declares the output records of a solve in the order they are written.
  void outputs(int64_t energies, int64_t vectors, int n) {
    const int64_t l = int64_t{n} * (n + 1) / 2;
    reserve("t.E", energies);
    reserve("t.C", vectors);
    reserve("t.D1", l);
    reserve("t.D2", l * (l + 1) / 2);
  }
  std::vector<std::string> made;
};

TEST_F(CasSolverTest, ExplicitStatesComeSortedBySpinThenEnergyWithTheirDensities) {
  const int na = 2, nb = 2, n = 4;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 31);
  const ci_oracle::Space sp(n, na, nb);
  const int64_t N = sp.size();
  integrals(x);
  outputs(N, N * N, n);
  const double e0 = -3.25;
  const double w[3] = {0.5, 0.3, 0.2};
  dci_solve_explicit("t.h", "t.v", "t.D1", "t.D2", "t.E", "t.C", &e0, w, na, nb, n, -1, 3, -1, -1, 0);
  const std::vector<double> E = read_all("t.E", N), C = read_all("t.C", N * N);
  const std::vector<double> H = ci_oracle::hamiltonian(sp, x), S2 = ci_oracle::spin_square(sp);
  std::vector<double> spins(N);
  for (int64_t k = 0; k < N; ++k) {
    // Eigenpair of H with E0 added, normalised, largest component positive
    // (the Householder eigensolver's vectors carry residuals of up to 2e-8
    // on this matrix, its eigenvalues are exact to rounding).
    double norm = 0, big = 0, s2 = 0;
    for (int64_t i = 0; i < N; ++i) {
      double hc = 0;
      for (int64_t j = 0; j < N; ++j) {
        hc += H[i * N + j] * C[k * N + j];
        s2 += C[k * N + i] * S2[i * N + j] * C[k * N + j];
      }
      ASSERT_NEAR(hc, (E[k] - e0) * C[k * N + i], 1e-7) << k;
      norm += C[k * N + i] * C[k * N + i];
      if (std::fabs(C[k * N + i]) > std::fabs(big)) big = C[k * N + i];
    }
    EXPECT_NEAR(norm, 1.0, 1e-12);
    EXPECT_GT(big, 0.0);
    spins[k] = s2;
    if (k > 0) {
      EXPECT_GE(s2, spins[k - 1] - 1e-5);  // lowest spin first
      if (std::fabs(s2 - spins[k - 1]) < 1e-5) { EXPECT_GE(E[k], E[k - 1]); }
    }
  }
  EXPECT_NEAR(spins[0], 0.0, 1e-8);      // singlets first ...
  EXPECT_NEAR(spins[N - 1], 6.0, 1e-8);  // ... the quintet last
  // Densities: sum_k w_k times the state densities.
  std::vector<double> A(N * N, 0.0);
  for (int s = 0; s < 3; ++s)
    for (int64_t i = 0; i < N; ++i)
      for (int64_t j = 0; j < N; ++j) A[i * N + j] += w[s] * C[s * N + i] * C[s * N + j];
  std::vector<double> r1, r2;
  ci_oracle::pack_densities(ci_oracle::densities(sp, A), n, r1, r2);
  const std::vector<double> d1 = read_all("t.D1", r1.size()), d2 = read_all("t.D2", r2.size());
  for (size_t i = 0; i < r1.size(); ++i) EXPECT_NEAR(d1[i], r1[i], 1e-12);
  for (size_t i = 0; i < r2.size(); ++i) EXPECT_NEAR(d2[i], r2[i], 1e-12);
}

TEST_F(CasSolverTest, ExplicitSingleDeterminantSpace) {
  const ci_oracle::Integrals x = ci_oracle::random_integrals(2, 4);
  integrals(x);
  outputs(1, 1, 2);
  const double e0 = 1.5, w = 0.25;
  dci_solve_explicit("t.h", "t.v", "t.D1", "t.D2", "t.E", "t.C", &e0, &w, 2, 2, 2, -1, 1, -1, -1, 0);
  double H = 0;
  dci_cas_hamiltonian(&H, x.h.data(), x.v.data(), 2, 2, 2);
  EXPECT_NEAR(read_all("t.E", 1)[0], H + e0, 1e-14);
  EXPECT_EQ(read_all("t.C", 1)[0], 1.0);
  const std::vector<double> d1 = read_all("t.D1", 3);
  EXPECT_EQ(d1[0], 0.5);
  EXPECT_EQ(d1[1], 0.0);
  EXPECT_EQ(d1[2], 0.5);
}

TEST_F(CasSolverTest, IterativeEqualsTheLowestExplicitEigenvalues) {
  struct Case {
    int na, nb, n, b;
  };
  for (const Case& c : {Case{3, 3, 6, 3}, Case{2, 1, 5, 2}, Case{2, 2, 2, 1}}) {
    SCOPED_TRACE(testing::Message() << "Na=" << c.na << " Nb=" << c.nb << " n=" << c.n);
    const ci_oracle::Integrals x = ci_oracle::random_integrals(c.n, 50 + c.n);
    const int64_t N = dci_cas_size(c.na, c.nb, c.n);
    integrals(x);
    outputs(N, N * N, c.n);
    reserve("t.Ei", c.b);
    reserve("t.Ci", c.b * N);
    const int64_t l = int64_t{c.n} * (c.n + 1) / 2, o = l * (l + 1) / 2;
    reserve("t.I1", l);
    reserve("t.I2", o);
    const double e0 = 0.75;
    dci_solve_explicit("t.h", "t.v", "t.D1", "t.D2", "t.E", "t.C", &e0, nullptr, c.na, c.nb, c.n, -1, c.b, 0, 0, 0);
    // The iterative CI gives the explicit CI's first states: the lowest
    // spin first, by energy within one spin.
    const std::vector<double> E = read_all("t.E", N);
    std::vector<double> w(c.b, 1.0 / c.b);
    std::string out = testing_support::printed([&] {
      dci_cas_solve_iterative("t.h", "t.v", "t.I1", "t.I2", "t.Ei", "t.Ci", &e0, w.data(), c.na, c.nb, c.n, c.b, 0,
                              0, 0, 1e-9, 0);
    });
    const std::vector<double> Ei = read_all("t.Ei", c.b), Ci = read_all("t.Ci", c.b * N);
    for (int k = 0; k < c.b; ++k) EXPECT_NEAR(Ei[k], E[k], 1e-10) << out;
    // Orthonormal vectors, and the weighted density has the trace Na + Nb.
    for (int k = 0; k < c.b; ++k)
      for (int j = 0; j <= k; ++j) {
        double s = 0;
        for (int64_t i = 0; i < N; ++i) s += Ci[k * N + i] * Ci[j * N + i];
        EXPECT_NEAR(s, j == k ? 1.0 : 0.0, 1e-10);
      }
    const std::vector<double> d1 = read_all("t.I1", l);
    double trace = 0;
    for (int p = 0; p < c.n; ++p) trace += d1[packed(p, p)];
    EXPECT_NEAR(trace, c.na + c.nb, 1e-10);
    if (N == 1) {
      EXPECT_EQ(out.substr(0, 6), " L=  1") << out;
    } else {
      EXPECT_EQ(out.substr(0, 6), " L=" + std::string(c.b * 2 < 10 ? "  " : " ") + std::to_string(2 * c.b)) << out;
    }
    // Restart from converged vectors: one step, no new vector.
    out = testing_support::printed([&] {
      dci_cas_solve_iterative("t.h", "t.v", "t.I1", "t.I2", "t.Ei", "t.Ci", &e0, nullptr, c.na, c.nb, c.n, c.b, 0,
                              c.b - 1, 1, 1e-7, 0);
    });
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(out.substr(0, 6), " L=  " + std::to_string(c.b)) << out;
    for (const char* name : {"t.I2", "t.I1", "t.Ci", "t.Ei", "t.D2", "t.D1", "t.C", "t.E"}) {
      rec_free(name);
      made.pop_back();
    }
  }
}

// Densities read back after a solve.
struct Perturbed {
  std::vector<double> d1, d2;
};

TEST_F(CasSolverTest, IterativeDensitiesOfWeightsAndStatePairs) {
  const int na = 2, nb = 2, n = 4, b = 2;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 61);
  const int64_t N = dci_cas_size(na, nb, n), l = int64_t{n} * (n + 1) / 2, o = l * (l + 1) / 2;
  integrals(x);
  outputs(b, b * N, n);
  const double e0 = 0.0;
  auto solve = [&](const double* w, int c, int d) {
    testing_support::printed([&] {
      dci_cas_solve_iterative("t.h", "t.v", "t.D1", "t.D2", "t.E", "t.C", &e0, w, na, nb, n, b, c, d, 0, 1e-9, 0);
    });
    return Perturbed{read_all("t.D1", l), read_all("t.D2", o)};
  };
  // Weights below 1e-12 leave their state out; all zero give zero densities.
  const double zero[2] = {0.0, 1e-13};
  const Perturbed none = solve(zero, 0, 0);
  for (double z : none.d1) EXPECT_EQ(z, 0.0);
  for (double z : none.d2) EXPECT_EQ(z, 0.0);
  const double only_second[2] = {0.0, 1.0};
  const Perturbed second = solve(only_second, 0, 0);
  const Perturbed pair11 = solve(nullptr, 1, 1);
  for (int64_t i = 0; i < l; ++i) EXPECT_NEAR(second.d1[i], pair11.d1[i], 1e-12);
  for (int64_t i = 0; i < o; ++i) EXPECT_NEAR(second.d2[i], pair11.d2[i], 1e-12);
  // The transition density is symmetric in the two states and traceless.
  const Perturbed t01 = solve(nullptr, 0, 1), t10 = solve(nullptr, 1, 0);
  double trace = 0;
  for (int p = 0; p < n; ++p) trace += t01.d1[packed(p, p)];
  EXPECT_NEAR(trace, 0.0, 1e-10);
  for (int64_t i = 0; i < o; ++i) EXPECT_NEAR(t01.d2[i], t10.d2[i], 1e-12);
}

TEST_F(CasSolverTest, ResponseEqualsCentralDifferencesOfTheDensities) {
  const int na = 2, nb = 1, n = 4;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 71), dx = ci_oracle::random_integrals(n, 72, 0.2);
  const int64_t N = dci_cas_size(na, nb, n), l = int64_t{n} * (n + 1) / 2, o = l * (l + 1) / 2;
  outputs(N, N * N, n);
  reserve("t.R1", l);
  reserve("t.R2", o);
  const double e0 = 0.0, w[2] = {0.6, 0.4};
  int K = -1;  // the complete space, then the space of single excitations
  auto solve = [&](double lambda, const double* weights, int c, int d) {
    ci_oracle::Integrals y = x;
    for (size_t i = 0; i < y.h.size(); ++i) y.h[i] += lambda * dx.h[i];
    for (size_t i = 0; i < y.v.size(); ++i) y.v[i] += lambda * dx.v[i];
    integrals(y);
    dci_solve_explicit("t.h", "t.v", "t.D1", "t.D2", "t.E", "t.C", &e0, weights, na, nb, n, K, 2, c, d, 0);
    return Perturbed{read_all("t.D1", l), read_all("t.D2", o)};
  };
  struct Mode {
    const double* weights;
    int c, d;
  };
  for (int level : {-1, 1})
  for (const Mode& m : {Mode{w, -1, -1}, Mode{nullptr, 1, 1}, Mode{nullptr, 0, 1}}) {
    K = level;
    SCOPED_TRACE(testing::Message() << "K " << K << " weights " << (m.weights != nullptr) << " states " << m.c << " "
                                    << m.d);
    const double step = 1e-4;
    const Perturbed plus = solve(step, m.weights, m.c, m.d), minus = solve(-step, m.weights, m.c, m.d);
    solve(0.0, m.weights, m.c, m.d);
    put("t.h1", dx.h);
    put("t.v1", dx.v);
    dci_response_explicit("t.h1", "t.v1", "t.C", "t.E", "t.R1", "t.R2", m.weights, na, nb, n, K, 2, m.c, m.d);
    const std::vector<double> r1 = read_all("t.R1", l), r2 = read_all("t.R2", o);
    double largest = 0;
    for (int64_t i = 0; i < l; ++i) {
      EXPECT_NEAR(r1[i], (plus.d1[i] - minus.d1[i]) / (2 * step), 1e-7);
      largest = std::max(largest, std::fabs(r1[i]));
    }
    for (int64_t i = 0; i < o; ++i) EXPECT_NEAR(r2[i], (plus.d2[i] - minus.d2[i]) / (2 * step), 1e-7);
    EXPECT_GT(largest, 1e-3);  // the test has something to compare
    // H' = H: every coupling between different states vanishes.
    dci_response_explicit("t.h", "t.v", "t.C", "t.E", "t.R1", "t.R2", m.weights, na, nb, n, K, 2, m.c, m.d);
    for (double z : read_all("t.R1", l)) EXPECT_NEAR(z, 0.0, 1e-11);
    for (double z : read_all("t.R2", o)) EXPECT_NEAR(z, 0.0, 1e-11);
  }
}

TEST_F(CasSolverTest, RequestsThatCannotBeServedStopWithAMessage) {
  const ci_oracle::Integrals x = ci_oracle::random_integrals(3, 3);
  integrals(x);
  const double e0 = 0;
  std::string out = testing_support::fatal_output([&] {
    dci_solve_explicit("t.h", "t.v", "t.D1", "t.D2", "t.E", "t.C", &e0, nullptr, 1, 1, 3, -1, 10, 0, 0, 0);
  });
  EXPECT_NE(out.find("10 states were asked for, but the CI space has 9 determinants"), std::string::npos) << out;
  out = testing_support::fatal_output([&] {
    dci_cas_solve_iterative("t.h", "t.v", "t.D1", "t.D2", "t.E", "t.C", &e0, nullptr, 1, 1, 3, 10, 0, 0, 0, 1e-6, 0);
  });
  EXPECT_NE(out.find("10 states were asked for"), std::string::npos) << out;
  // CAS(16,16): 165636900 determinants, far beyond an explicit matrix.
  out = testing_support::fatal_output([&] {
    dci_solve_explicit("t.h", "t.v", "t.D1", "t.D2", "t.E", "t.C", &e0, nullptr, 8, 8, 16, -1, 1, 0, 0, 0);
  });
  EXPECT_NE(out.find("too large for its full matrix"), std::string::npos) << out;
  EXPECT_NE(out.find("\"diagonalize\" 0"), std::string::npos) << out;
  out = testing_support::fatal_output([&] {
    dci_solve_explicit("t.h", "t.v", "t.D1", "t.D2", "t.E", "t.C", &e0, nullptr, 5, 5, 13, 4, 1, 0, 0, 0);
  });
  EXPECT_NE(out.find("too large for its full matrix"), std::string::npos) << out;
}

// At the full excitation level the excitation-limited explicit CI has the
// spectrum and the ground-state densities of the complete space.
TEST_F(CasSolverTest, ExplicitExcitationLimitedAtFullLevelEqualsTheCompleteSpace) {
  const int na = 2, nb = 2, n = 4;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 17);
  integrals(x);
  const int64_t N = dci_cas_size(na, nb, n), l = int64_t{n} * (n + 1) / 2, o = l * (l + 1) / 2;
  outputs(N, N * N, n);
  const double e0 = 0.5;
  dci_solve_explicit("t.h", "t.v", "t.D1", "t.D2", "t.E", "t.C", &e0, nullptr, na, nb, n, -1, 1, 0, 0, 0);
  std::vector<double> E1 = read_all("t.E", N);
  const std::vector<double> d1 = read_all("t.D1", l), d2 = read_all("t.D2", o);
  dci_solve_explicit("t.h", "t.v", "t.D1", "t.D2", "t.E", "t.C", &e0, nullptr, na, nb, n, 4, 1, 0, 0, 0);
  const std::vector<double> E2 = read_all("t.E", N);
  std::sort(E1.begin(), E1.end());
  for (int64_t i = 0; i < N; ++i) EXPECT_NEAR(E2[i], E1[i], 1e-10) << i;
  ASSERT_NEAR(E2[0], E1[0], 1e-10);
  // The ground state is a singlet here: same state in both orders.
  const std::vector<double> k1 = read_all("t.D1", l), k2 = read_all("t.D2", o);
  for (int64_t i = 0; i < l; ++i) EXPECT_NEAR(k1[i], d1[i], 1e-9);
  for (int64_t i = 0; i < o; ++i) EXPECT_NEAR(k2[i], d2[i], 1e-9);
}

// The iterative CI within the irreps of the orbitals' point group gives the
// energies and densities of the whole-space CI (integrals that vanish by
// that symmetry; the lowest states may lie in several irreps), and a
// restart from its vectors takes one step in each irrep of the states.
TEST_F(CasSolverTest, IterativeBySymmetryEqualsTheWholeSpace) {
  struct Case {
    int na, nb, n, b, irreps;
    std::vector<int32_t> orbital;
  };
  const Case cases[] = {{3, 3, 6, 1, 4, {0, 1, 2, 3, 0, 1}},
                        {3, 3, 6, 4, 4, {0, 1, 2, 3, 0, 1}},
                        {2, 1, 5, 2, 4, {0, 3, 0, 1, 2}},
                        {2, 2, 7, 3, 8, {0, 5, 3, 6, 0, 7, 1}}};
  bool mixed = false;  // some states of several irreps
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Na=" << c.na << " Nb=" << c.nb << " n=" << c.n << " b=" << c.b);
    const ci_oracle::Integrals x = symmetric_integrals(c.n, 70 + c.n, c.orbital);
    const int64_t N = dci_cas_size(c.na, c.nb, c.n), l = int64_t{c.n} * (c.n + 1) / 2, o = l * (l + 1) / 2;
    integrals(x);
    outputs(c.b, c.b * N, c.n);
    CasCiSymmetry sym;
    sym.irreps = c.irreps;
    sym.orbital = c.orbital.data();
    const char* names[8] = {"g0", "g1", "g2", "g3", "g4", "g5", "g6", "g7"};
    for (int r = 0; r < 8; ++r) sym.names[r] = names[r];
    const double e0 = 0.5;
    std::vector<double> w(c.b, 1.0 / c.b);
    struct Result {
      std::vector<double> e, d1, d2, t1;
      std::string out;
    };
    auto solve = [&](const CasCiSymmetry* s) {
      Result r;
      r.out = testing_support::printed([&] {
        dci_cas_solve_iterative("t.h", "t.v", "t.D1", "t.D2", "t.E", "t.C", &e0, w.data(), c.na, c.nb, c.n, c.b, 0,
                                0, 0, 1e-9, 0, s);
      });
      r.e = read_all("t.E", c.b);
      r.d1 = read_all("t.D1", l);
      r.d2 = read_all("t.D2", o);
      if (c.b > 1) {
        // The transition density of the first two states (of one irrep or
        // of two), from the stored vectors.
        testing_support::printed([&] {
          dci_cas_solve_iterative("t.h", "t.v", "t.D1", "t.D2", "t.E", "t.C", &e0, nullptr, c.na, c.nb, c.n, c.b, 0,
                                  1, 1, 1e-9, 0, s);
        });
        r.t1 = read_all("t.D1", l);
      }
      return r;
    };
    const Result whole = solve(nullptr), blocked = solve(&sym);
    if (rt_reference_kernels()) {
      // The reference arithmetic keeps the whole-space CI, bit for bit.
      EXPECT_EQ(blocked.out, whole.out);
      EXPECT_EQ(blocked.e, whole.e);
      EXPECT_EQ(blocked.d2, whole.d2);
      mixed = true;
      for (const char* name : {"t.D2", "t.D1", "t.C", "t.E", "t.v", "t.h"}) {
        rec_free(name);
        made.pop_back();
      }
      continue;
    }
    const size_t states = blocked.out.find("Symmetry of the states:");
    ASSERT_NE(states, std::string::npos) << blocked.out;
    const std::string line = blocked.out.substr(states, blocked.out.find('\n', states) - states);
    for (int r = 1; r < 8; ++r) mixed |= line.find(names[r]) != std::string::npos && line.find("g0") != std::string::npos;
    for (int k = 0; k < c.b; ++k) EXPECT_NEAR(blocked.e[k], whole.e[k], 1e-10) << blocked.out;
    for (int64_t i = 0; i < l; ++i) EXPECT_NEAR(blocked.d1[i], whole.d1[i], 1e-7) << "D1 " << i;
    for (int64_t i = 0; i < o; ++i) EXPECT_NEAR(blocked.d2[i], whole.d2[i], 1e-7) << "D2 " << i;
    // Transition densities are defined up to the states' signs.
    for (int64_t i = 0; i < static_cast<int64_t>(blocked.t1.size()); ++i)
      EXPECT_NEAR(std::fabs(blocked.t1[i]), std::fabs(whole.t1[i]), 1e-7) << "transition D1 " << i;
    // Restart: one step in each irrep that holds a state, and no new one.
    const std::string again = testing_support::printed([&] {
      dci_cas_solve_iterative("t.h", "t.v", "t.D1", "t.D2", "t.E", "t.C", &e0, w.data(), c.na, c.nb, c.n, c.b, 0, 0,
                              1, 1e-7, 0, &sym);
    });
    EXPECT_EQ(again.find("none of the lowest"), std::string::npos) << again;
    size_t steps = 0;
    for (size_t at = again.find(" L="); at != std::string::npos; at = again.find(" L=", at + 1)) ++steps;
    size_t irreps = 0;
    for (size_t at = again.find(" Symmetry g"); at != std::string::npos; at = again.find(" Symmetry g", at + 1)) ++irreps;
    EXPECT_EQ(steps, irreps) << again;
    const std::vector<double> e = read_all("t.E", c.b);
    for (int k = 0; k < c.b; ++k) EXPECT_NEAR(e[k], whole.e[k], 1e-10) << again;
    for (const char* name : {"t.D2", "t.D1", "t.C", "t.E", "t.v", "t.h"}) {
      rec_free(name);
      made.pop_back();
    }
  }
  EXPECT_TRUE(mixed);
}

// S^2 x of the projection of the iterative CI: the oracle's matrix times x
// (the spin-exchange terms with their signs) for closed- and open-shell
// spaces; and x . S^2 x through the raising operator (the spin check of
// the roots), also where S+ x vanishes (no beta electron, a full alpha
// shell).
TEST_F(CasSolverTest, SpinSquareOnAVectorEqualsTheMatrix) {
  const int spaces[6][3] = {{2, 2, 4}, {3, 1, 5}, {1, 3, 5}, {3, 3, 6}, {2, 0, 4}, {4, 2, 4}};  // Na, Nb, n
  for (const int* c : spaces) {
    const ci_oracle::Space sp(c[2], c[0], c[1]);
    const int64_t N = sp.size();
    const std::vector<double> S2 = ci_oracle::spin_square(sp);
    std::vector<double> x(N), y(N);
    for (int64_t i = 0; i < N; ++i) x[i] = std::sin(1.0 + 0.37 * static_cast<double>(i * i % 23));
    dci_cas_apply_spin_square(y.data(), x.data(), c[0], c[1], c[2]);
    for (int64_t i = 0; i < N; ++i) {
      double r = 0;
      for (int64_t j = 0; j < N; ++j) r += S2[i * N + j] * x[j];
      EXPECT_NEAR(y[i], r, 1e-13) << "Na=" << c[0] << " Nb=" << c[1] << " " << i;
    }
    double xs2x = 0;
    for (int64_t i = 0; i < N; ++i) xs2x += x[i] * y[i];
    EXPECT_NEAR(dci_cas_spin_square_by_raising(x.data(), c[0], c[1], c[2]), xs2x, 1e-11 * (1 + std::fabs(xs2x)))
        << "Na=" << c[0] << " Nb=" << c[1];
  }
}

// Every root of small complete spaces, for every number of roots: the
// iterative CI gives the explicit CI's states (lowest spin first, by energy
// within a spin) to 1e-9, in the whole space and within the irreps of the
// integrals' symmetry, where the lowest states lie in several irreps and
// states of higher spin lie among the singlets.
TEST_F(CasSolverTest, IterativeGivesTheExplicitStatesForEveryNumberOfRoots) {
  struct Case {
    int na, nb, n;
    std::vector<int32_t> orbital;  // the irreps of the orbitals (a group of four)
    int dense_up_to, stride;       // every root count up to dense_up_to, then every stride-th
  };
  const Case cases[] = {{1, 1, 2, {0, 1}, 4, 1},
                        {2, 2, 4, {0, 1, 2, 0}, 36, 1},
                        {2, 1, 4, {0, 3, 1, 0}, 24, 1},
                        {3, 3, 6, {0, 1, 2, 3, 0, 1}, 24, 47}};
  for (const Case& c : cases) {
    const ci_oracle::Integrals x = symmetric_integrals(c.n, 90 + c.n + c.nb, c.orbital);
    const int64_t N = dci_cas_size(c.na, c.nb, c.n);
    integrals(x);
    outputs(N, N * N, c.n);
    const double e0 = -1.25;
    dci_solve_explicit("t.h", "t.v", "t.D1", "t.D2", "t.E", "t.C", &e0, nullptr, c.na, c.nb, c.n, -1, 1, 0, 0, 0);
    const std::vector<double> E = read_all("t.E", N);
    CasCiSymmetry sym;
    sym.irreps = 4;
    sym.orbital = c.orbital.data();
    const char* names[8] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    for (int r = 0; r < 8; ++r) sym.names[r] = names[r];
    for (int64_t b = 1; b <= N; b += b < c.dense_up_to ? 1 : c.stride) {
      for (const CasCiSymmetry* s : {static_cast<const CasCiSymmetry*>(nullptr), static_cast<const CasCiSymmetry*>(&sym)}) {
        SCOPED_TRACE(testing::Message() << "Na=" << c.na << " Nb=" << c.nb << " n=" << c.n << " roots " << b
                                        << (s ? " by symmetry" : ""));
        const std::string out = testing_support::printed([&] {
          dci_cas_solve_iterative("t.h", "t.v", "t.D1", "t.D2", "t.E", "t.C", &e0, nullptr, c.na, c.nb, c.n,
                                  static_cast<int32_t>(b), 0, 0, 0, 1e-9, 0, s);
        });
        const std::vector<double> Ei = read_all("t.E", b);
        for (int64_t k = 0; k < b; ++k) ASSERT_NEAR(Ei[k], E[k], 1e-9) << "state " << k << "\n" << out;
      }
    }
    for (const char* name : {"t.D2", "t.D1", "t.C", "t.E", "t.v", "t.h"}) {
      rec_free(name);
      made.pop_back();
    }
  }
}

}  // namespace
}  // namespace kelvane
