// The iterative excitation-limited CI against the explicit block
// Hamiltonian and the brute-force determinant densities: sigma vectors,
// diagonal, Davidson roots, densities and transition densities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "correlation/ci/dci_hamiltonian.h"
#include "correlation/ci/dci_solver.h"
#include "correlation/ci/layout.h"
#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/dci_test_support.h"
#include "linalg/eigen.h"

namespace kelvane {
namespace {

using namespace dci_test;

// Test records are declared once a suite, large enough for every case here
// (the record store frees only its newest record), and freed, newest first,
// when the suite ends: the other tests of the program declare records of
// the same names.
std::vector<std::string>& declared() {
  static std::vector<std::string> names;
  return names;
}
void put(const char* name, const std::vector<double>& x) {
  if (!rec_exists(name)) {
    rec_allocate(name, 8 * 65536);
    declared().push_back(name);
  }
  rec_write(name, 0, x.data(), 8 * static_cast<int64_t>(x.size()));
}
void free_declared() {
  for (auto it = declared().rbegin(); it != declared().rend(); ++it)
    if (rec_exists(it->c_str())) rec_free(it->c_str());
  declared().clear();
}
std::vector<double> get(const char* name, int64_t count, int64_t first = 0) {
  std::vector<double> x(count);
  rec_read(name, 8 * first, x.data(), 8 * count);
  return x;
}

// One CI space: integrals in records, the explicit H - E_ref, its spectrum.
struct SolverCase {
  int Na, Nb, n, K;
  ci_oracle::Integrals x;
  int64_t NK = 0;
  std::vector<double> H, values, vectors;  // packed H, eigenpairs (rows)
  double E = 0;
  SolverCase(int Na_, int Nb_, int n_, int K_, uint64_t seed) : SolverCase(Na_, Nb_, K_, ci_oracle::random_integrals(n_, seed)) {}
  SolverCase(int Na_, int Nb_, int K_, const ci_oracle::Integrals& x_) : Na(Na_), Nb(Nb_), n(x_.n), K(K_), x(x_) {
    int64_t mt = 0;
    dci_setup_string_blocks(nullptr, nullptr, nullptr, nullptr, &NK, &mt, Na, Nb, n, K);
    H.assign(NK * (NK + 1) / 2, 0.0);
    dci_build_hamiltonian_blocks(H.data(), &E, x.h.data(), x.v.data(), Na, Nb, n, K);
    std::vector<double> A = H;
    values.resize(NK);
    vectors.resize(NK * NK);
    la_eigen_symmetric(A.data(), vectors.data(), values.data(), static_cast<int32_t>(NK));
    put("t.h", x.h);
    put("t.v", x.v);
  }
  double element(int64_t I, int64_t J) const {
    return I >= J ? H[I * (I + 1) / 2 + J] : H[J * (J + 1) / 2 + I];
  }
  int64_t np() const { return int64_t{n} * (n + 1) / 2; }
  int64_t nv() const { return np() * (np() + 1) / 2; }
};

const int kSolverCases[][4] = {{2, 2, 5, 2}, {3, 2, 6, 2}, {2, 1, 5, 3}, {0, 2, 4, 2}, {3, 3, 6, 3}, {2, 2, 4, 0}};

class DciSolver : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { ci_test::ensure_runtime(); }
  static void TearDownTestSuite() { free_declared(); }
};

// Sigma of unit vectors gives the columns of H; the block diagonal its diagonal.
TEST_P(DciSolver, SigmaColumnsAndDiagonalEqualTheBlockHamiltonian) {
  const int* c = kSolverCases[GetParam()];
  SolverCase cs(c[0], c[1], c[2], c[3], 3 + GetParam());
  const int64_t NK = cs.NK;
  const int64_t before = ci_test::pool_free();
  std::vector<double> unit(NK * std::min<int64_t>(NK, 12), 0.0);
  const int64_t cols = std::min<int64_t>(NK, 12);
  for (int64_t j = 0; j < cols; ++j) unit[j * NK + (j * 7) % NK] = 1.0;
  put("t.C", unit);
  put("t.S", std::vector<double>(unit.size(), 5.0));
  for (int64_t j = 0; j < cols; ++j) {
    double E = 0;
    dci_sigma_vector("t.S", "t.C", "t.h", "t.v", &E, static_cast<int32_t>(j), cs.Na, cs.Nb, cs.n, cs.K);
    EXPECT_NEAR(E, cs.E, 1e-12);
    const std::vector<double> s = get("t.S", NK, j * NK);
    for (int64_t I = 0; I < NK; ++I) ASSERT_NEAR(s[I], cs.element(I, (j * 7) % NK), 1e-12) << I << " " << j;
  }
  // The diagonal, block by block.
  ReferenceFock f = reference_fock(cs.x, cs.Na, cs.Nb);
  int64_t at = 0;
  for (int L = 0; L <= cs.K; ++L)
    for (int kb = 0; kb <= L; ++kb) {
      const int64_t size = block_size(cs.Na, cs.Nb, cs.n, L - kb, kb);
      if (!size) continue;
      std::vector<double> d(size, 9.0);
      dci_block_diagonal(d.data(), f.Fa.data(), f.Fb.data(), cs.x.v.data(), cs.Na, cs.Nb, cs.n, L - kb, kb);
      for (int64_t i = 0; i < size; ++i) ASSERT_NEAR(d[i], cs.element(at + i, at + i), 1e-12);
      at += size;
    }
  EXPECT_EQ(at, NK);
  EXPECT_EQ(ci_test::pool_free(), before);
}

// Davidson roots are the eigenvalues of the explicit matrix; the density of
// a root equals the density of c c^T by blocks and the brute-force density.
TEST_P(DciSolver, DavidsonRootsAndDensitiesEqualTheExplicitSolution) {
  const int* c = kSolverCases[GetParam()];
  SolverCase cs(c[0], c[1], c[2], c[3], 13 + GetParam());
  const int64_t NK = cs.NK;
  const int32_t roots = static_cast<int32_t>(std::min<int64_t>(NK, 3));
  put("t.R", std::vector<double>(roots * NK, 0.0));
  put("t.E", std::vector<double>(roots, 0.0));
  for (const char* r : {"t.Da", "t.Db", "t.D"}) put(r, std::vector<double>(cs.np(), 0.0));
  put("t.P", std::vector<double>(cs.nv(), 0.0));
  const double core = 1.25;
  const int64_t before = ci_test::pool_free();
  const std::string out = testing_support::printed([&] {
    dci_solve_davidson("t.h", "t.v", "t.Da", "t.Db", "t.D", "t.P", "t.R", "t.E", &core, nullptr, cs.Na, cs.Nb, cs.n,
                       cs.K, roots, 0, 0, 0, 1e-9, 1);
  });
  EXPECT_EQ(ci_test::pool_free(), before);
  EXPECT_NE(out.find(" Configuration Interaction:"), std::string::npos);
  EXPECT_NE(out.find(" density matrix:"), std::string::npos);
  EXPECT_NE(out.find("\n CI State  0: E ="), std::string::npos) << out;
  const std::vector<double> E = get("t.E", roots);
  for (int32_t r = 0; r < roots; ++r) EXPECT_NEAR(E[r], cs.values[r] + cs.E + core, 1e-8) << r << "\n" << out;
  if (NK <= 8 * roots) {
    EXPECT_EQ(out.find(" it.  1"), std::string::npos) << out;
  }

  // Density of root 0 against c c^T by blocks (flag 1).
  const std::vector<double> C = get("t.R", NK);
  std::vector<double> A(NK * (NK + 1) / 2);
  for (int64_t I = 0; I < NK; ++I)
    for (int64_t J = 0; J <= I; ++J) A[I * (I + 1) / 2 + J] = C[I] * C[J];
  std::vector<double> d1(cs.np()), d2(cs.nv());
  dci_density_blocks(A.data(), d1.data(), d2.data(), cs.Na, cs.Nb, cs.n, cs.K, 1);
  const std::vector<double> D = get("t.D", cs.np()), P = get("t.P", cs.nv());
  for (int64_t i = 0; i < cs.np(); ++i) EXPECT_NEAR(D[i], d1[i], 1e-9);
  for (int64_t i = 0; i < cs.nv(); ++i) ASSERT_NEAR(P[i], d2[i], 1e-9) << i;

  // Against the brute-force densities of the same vector.
  const Space sp(cs.n, cs.Na, cs.Nb);
  std::vector<int64_t> index;
  std::vector<int> sign;
  for (int L = 0; L <= cs.K; ++L)
    for (int kb = 0; kb <= L; ++kb) {
      if (!block_size(cs.Na, cs.Nb, cs.n, L - kb, kb)) continue;
      const BlockMap m = block_map(sp, L - kb, kb);
      index.insert(index.end(), m.index.begin(), m.index.end());
      sign.insert(sign.end(), m.sign.begin(), m.sign.end());
    }
  std::vector<double> full(sp.size() * sp.size(), 0.0);
  for (int64_t I = 0; I < NK; ++I)
    for (int64_t J = 0; J < NK; ++J) full[index[I] * sp.size() + index[J]] = sign[I] * sign[J] * C[I] * C[J];
  std::vector<double> o1, o2;
  ci_oracle::pack_densities(ci_oracle::densities(sp, full), cs.n, o1, o2);
  for (int64_t i = 0; i < cs.np(); ++i) EXPECT_NEAR(D[i], o1[i], 1e-9) << i;
  for (int64_t i = 0; i < cs.nv(); ++i) ASSERT_NEAR(P[i], o2[i], 1e-9) << i;

  // E = D1.h + D2.V (D2 stores half the averaged pair density).
  double e = 0;
  for (int p = 0; p < cs.n; ++p)
    for (int q = 0; q <= p; ++q) e += (p == q ? 1.0 : 2.0) * D[ci_oracle::packed(p, q)] * cs.x.one(p, q);
  for (int p = 0; p < cs.n; ++p)
    for (int q = 0; q < cs.n; ++q)
      for (int r = 0; r < cs.n; ++r)
        for (int s = 0; s < cs.n; ++s)
          e += P[ci_oracle::packed(ci_oracle::packed(p, q), ci_oracle::packed(r, s))] * cs.x.two(p, q, r, s);
  EXPECT_NEAR(e, E[0] - core, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Spaces, DciSolver, ::testing::Range(0, 6));

class DciSolverDensity : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { free_declared(); }
};

// Transition densities of two roots equal the explicit symmetrised
// transition density; a state average of two calls is the weighted sum;
// weight 0 touches nothing.
TEST_F(DciSolverDensity, TransitionDensityAndStateAverage) {
  ci_test::ensure_runtime();
  SolverCase cs(2, 2, 5, 2, 77);
  const int64_t NK = cs.NK;
  std::vector<double> R(cs.vectors.begin(), cs.vectors.begin() + 2 * NK);
  put("t.R", R);
  for (const char* r : {"t.Da", "t.Db", "t.D"}) put(r, std::vector<double>(2 * cs.np(), 0.0));
  put("t.P", std::vector<double>(2 * cs.nv(), 0.0));
  auto block_density = [&](double a00, double a01, double a11, int flag, std::vector<double>& d1,
                           std::vector<double>& d2) {
    std::vector<double> A(NK * (NK + 1) / 2);
    const double* c0 = R.data();
    const double* c1 = R.data() + NK;
    for (int64_t I = 0; I < NK; ++I)
      for (int64_t J = 0; J <= I; ++J)
        A[I * (I + 1) / 2 + J] =
            a00 * c0[I] * c0[J] + a01 * 0.5 * (c0[I] * c1[J] + c1[I] * c0[J]) + a11 * c1[I] * c1[J];
    d1.resize(cs.np());
    d2.resize(cs.nv());
    dci_density_blocks(A.data(), d1.data(), d2.data(), 2, 2, 5, 2, flag);
  };
  std::vector<double> d1, d2;
  dci_transition_density("t.R", "t.Da", "t.Db", "t.D", "t.P", 1.0, 0.0, 1, 0, 1, 2, 2, 5, 2);
  block_density(0, 1, 0, 0, d1, d2);
  std::vector<double> D = get("t.D", cs.np(), cs.np()), P = get("t.P", cs.nv(), cs.nv());
  double trace = 0;
  for (int p = 0; p < 5; ++p) trace += D[ci_oracle::packed(p, p)];
  EXPECT_NEAR(trace, 0.0, 1e-10);
  for (int64_t i = 0; i < cs.np(); ++i) EXPECT_NEAR(D[i], d1[i], 1e-10);
  for (int64_t i = 0; i < cs.nv(); ++i) ASSERT_NEAR(P[i], d2[i], 1e-10) << i;
  // The other order is the same symmetrised density.
  dci_transition_density("t.R", "t.Da", "t.Db", "t.D", "t.P", 1.0, 0.0, 0, 1, 0, 2, 2, 5, 2);
  const std::vector<double> Drev = get("t.D", cs.np());
  for (int64_t i = 0; i < cs.np(); ++i) EXPECT_NEAR(Drev[i], d1[i], 1e-10);

  // State average in slot 0: 0.3 X(0,0) + 0.7 X(1,1).
  dci_transition_density("t.R", "t.Da", "t.Db", "t.D", "t.P", 0.3, 0.0, 0, 0, 0, 2, 2, 5, 2);
  dci_transition_density("t.R", "t.Da", "t.Db", "t.D", "t.P", 0.7, 1.0, 0, 1, 1, 2, 2, 5, 2);
  block_density(0.3, 0, 0.7, 1, d1, d2);
  D = get("t.D", cs.np());
  P = get("t.P", cs.nv());
  for (int64_t i = 0; i < cs.np(); ++i) EXPECT_NEAR(D[i], d1[i], 1e-10);
  for (int64_t i = 0; i < cs.nv(); ++i) ASSERT_NEAR(P[i], d2[i], 1e-10) << i;
  dci_transition_density("t.R", "t.Da", "t.Db", "t.D", "t.P", 0.0, 0.0, 0, 1, 1, 2, 2, 5, 2);
  const std::vector<double> same = get("t.D", cs.np());
  for (int64_t i = 0; i < cs.np(); ++i) EXPECT_EQ(same[i], D[i]);
}

// Every determinant of a block with threshold 0, as occupation patterns.
TEST_F(DciSolverDensity, ListingShowsOccupationPatterns) {
  ci_test::ensure_runtime();
  std::vector<double> block(36, 0.0);
  block[0] = 0.5;
  std::string out = testing_support::printed([&] { dci_print_ci_block(block.data(), 0.0, 2, 2, 4, 2, 0); });
  EXPECT_EQ(out.find(" |0011|1100|   0.5000000\n"), 0u) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
  block.assign(1, -0.25);
  out = testing_support::printed([&] { dci_print_ci_block(block.data(), 0.0, 2, 2, 4, 0, 0); });
  EXPECT_EQ(out, " |1100|1100|  -0.2500000\n");
  out = testing_support::printed([&] { dci_print_ci_block(block.data(), 0.3, 2, 2, 4, 0, 0); });
  EXPECT_EQ(out, "");
}

// A restart from converged vectors converges at once; weights (0.5, 0.5)
// give the average of the two state densities.
TEST_F(DciSolverDensity, RestartAndWeightedDensities) {
  ci_test::ensure_runtime();
  SolverCase cs(3, 2, 6, 2, 91);
  const int64_t NK = cs.NK;
  put("t.R", std::vector<double>(2 * NK, 0.0));
  put("t.E", std::vector<double>(2, 0.0));
  for (const char* r : {"t.Da", "t.Db", "t.D"}) put(r, std::vector<double>(cs.np(), 0.0));
  put("t.P", std::vector<double>(cs.nv(), 0.0));
  const double core = 0.0, w[2] = {0.5, 0.5};
  testing_support::printed([&] {
    dci_solve_davidson("t.h", "t.v", "t.Da", "t.Db", "t.D", "t.P", "t.R", "t.E", &core, w, 3, 2, 6, 2, 2, 0, 0, 0,
                       1e-9, 0);
  });
  const std::vector<double> R = get("t.R", 2 * NK), D = get("t.D", cs.np());
  std::vector<double> A(NK * (NK + 1) / 2), d1(cs.np()), d2(cs.nv());
  for (int64_t I = 0; I < NK; ++I)
    for (int64_t J = 0; J <= I; ++J) A[I * (I + 1) / 2 + J] = 0.5 * (R[I] * R[J] + R[NK + I] * R[NK + J]);
  dci_density_blocks(A.data(), d1.data(), d2.data(), 3, 2, 6, 2, 1);
  for (int64_t i = 0; i < cs.np(); ++i) EXPECT_NEAR(D[i], d1[i], 1e-9);
  const std::string again = testing_support::printed([&] {
    dci_solve_davidson("t.h", "t.v", "t.Da", "t.Db", "t.D", "t.P", "t.R", "t.E", &core, w, 3, 2, 6, 2, 2, 0, 0, 1,
                       1e-8, 0);
  });
  EXPECT_EQ(again.find(" it.  1"), std::string::npos) << again;
  const std::vector<double> E = get("t.E", 2);
  EXPECT_NEAR(E[0], cs.values[0] + cs.E, 1e-9);
  EXPECT_NEAR(E[1], cs.values[1] + cs.E, 1e-9);
}

// A pairing model whose roots lie on determinants without start weight:
// one alpha and one beta electron in n orbitals, h diagonal, Coulomb
// (pp|qq) = 1 and exchange (pq|pq) = -0.6 for p != q. The pair
// determinants |pp> have the lowest diagonals and hold the start; their
// collective state lies far below, the others near +0.6. The determinants
// with one electron in the last orbital u (h_uu = -0.5, (uu|uu) = 2 keeps
// |uu> above the other pairs) couple to no pair
// determinant, and neither do the other open pairs; their lowest states,
// near -0.1 and +0.4, lie below the excited pair states. For every number
// of roots the solver must return the lowest eigenvalues of the whole
// matrix.
TEST_F(DciSolverDensity, RootsWithoutStartWeightAreFound) {
  ci_test::ensure_runtime();
  const int n = 25, u = n - 1;
  ci_oracle::Integrals x;
  x.n = n;
  const int64_t l = int64_t{n} * (n + 1) / 2;
  x.h.assign(l, 0.0);
  x.v.assign(l * (l + 1) / 2, 0.0);
  for (int p = 0; p < n; ++p) {
    x.h[ci_oracle::packed(p, p)] = p == u ? -0.5 : 0.001 * p;
    if (p == u) x.v[ci_oracle::packed(ci_oracle::packed(p, p), ci_oracle::packed(p, p))] = 2.0;
    for (int q = 0; q < p; ++q) {
      x.v[ci_oracle::packed(ci_oracle::packed(p, p), ci_oracle::packed(q, q))] = 1.0;
      x.v[ci_oracle::packed(ci_oracle::packed(p, q), ci_oracle::packed(p, q))] = -0.6;
    }
  }
  SolverCase cs(1, 1, 2, x);
  const int64_t NK = cs.NK;
  // The premise: the second root has no weight on the n - 1 determinants
  // of lowest diagonal, the pair determinants without u, which hold the
  // start of up to three roots.
  std::vector<int64_t> order(NK);
  for (int64_t I = 0; I < NK; ++I) order[I] = I;
  std::stable_sort(order.begin(), order.end(), [&](int64_t a, int64_t b) { return cs.element(a, a) < cs.element(b, b); });
  double start = 0;
  for (int p = 0; p < n - 1; ++p) start += std::pow(cs.vectors[NK + order[p]], 2);
  ASSERT_LT(start, 1e-12);
  ASSERT_LT(cs.element(order[n - 2], order[n - 2]) + 0.4, cs.element(order[n - 1], order[n - 1]));
  put("t.R", std::vector<double>(8 * NK, 0.0));
  put("t.E", std::vector<double>(8, 0.0));
  for (const char* r : {"t.Da", "t.Db", "t.D"}) put(r, std::vector<double>(cs.np(), 0.0));
  put("t.P", std::vector<double>(cs.nv(), 0.0));
  const double core = 0.0;
  const int64_t before = ci_test::pool_free();
  for (int32_t nroots = 1; nroots <= 8; ++nroots) {
    const std::string out = testing_support::printed([&] {
      dci_solve_davidson("t.h", "t.v", "t.Da", "t.Db", "t.D", "t.P", "t.R", "t.E", &core, nullptr, 1, 1, n, 2,
                         nroots, 0, 0, 0, 1e-9, 0);
    });
    const std::vector<double> E = get("t.E", nroots);
    for (int32_t r = 0; r < nroots; ++r) EXPECT_NEAR(E[r], cs.values[r] + cs.E, 1e-8) << nroots << " roots\n" << out;
  }
  EXPECT_EQ(ci_test::pool_free(), before);
}

// Asking for more roots than determinants, or for the density of a state
// that is not solved, stops with a message.
TEST_F(DciSolverDensity, TooManyRootsStop) {
  ci_test::ensure_runtime();
  SolverCase cs(2, 2, 4, 0, 5);
  const double core = 0;
  const std::string out = testing_support::fatal_output([&] {
    dci_solve_davidson("t.h", "t.v", "t.Da", "t.Db", "t.D", "t.P", "t.R", "t.E", &core, nullptr, 2, 2, 4, 0, 2, 0, 0,
                       0, 1e-8, 0);
  });
  EXPECT_NE(out.find("2 CI roots were asked for"), std::string::npos) << out;
  const std::string pair = testing_support::fatal_output([&] {
    dci_solve_davidson("t.h", "t.v", "t.Da", "t.Db", "t.D", "t.P", "t.R", "t.E", &core, nullptr, 2, 2, 4, 0, 1, 0, 1,
                       0, 1e-8, 0);
  });
  EXPECT_NE(pair.find("states 0 and 1"), std::string::npos) << pair;
}

// A solve whose roots are the run's result that runs out of passes or of
// subspace above its threshold gives no result: it stops, naming the
// residual and the threshold, before the energies are written, and leaves
// the store as it found it (the same solve converges next); an inner solve
// warns once and goes on; a converged one says nothing.
TEST_F(DciSolverDensity, UnconvergedSolveStops) {
  ci_test::ensure_runtime();
  SolverCase cs(3, 2, 6, 2, 91);
  const int64_t NK = cs.NK;
  put("t.R", std::vector<double>(NK, 0.0));
  put("t.E", std::vector<double>(1, 0.0));
  for (const char* r : {"t.Da", "t.Db", "t.D"}) put(r, std::vector<double>(cs.np(), 0.0));
  put("t.P", std::vector<double>(cs.nv(), 0.0));
  const double core = 0.0;
  auto solve = [&](double threshold) {
    dci_solve_davidson("t.h", "t.v", "t.Da", "t.Db", "t.D", "t.P", "t.R", "t.E", &core, nullptr, 3, 2, 6, 2, 1, 0, 0,
                       0, threshold, 0, 1);
  };
  const std::string missed = testing_support::fatal_output([&] { solve(1e-300); });
  EXPECT_NE(missed.find("\n Determinant CI not converged: the residual norm is still "), std::string::npos) << missed;
  EXPECT_NE(missed.find(", above 1.000e-300, after "), std::string::npos) << missed;
  EXPECT_EQ(get("t.E", 1)[0], 0.0);
  EXPECT_EQ(rec_exists("ci.G"), 0);
  const std::string inner = testing_support::printed([&] {
    dci_solve_davidson("t.h", "t.v", "t.Da", "t.Db", "t.D", "t.P", "t.R", "t.E", &core, nullptr, 3, 2, 6, 2, 1, 0, 0,
                       0, 1e-300, 0);
  });
  const auto at = inner.find(" Warning: the CI did not converge in ");
  ASSERT_NE(at, std::string::npos) << inner;
  EXPECT_EQ(inner.find("Warning", at + 2), std::string::npos) << inner;
  EXPECT_NEAR(get("t.E", 1)[0], cs.values[0] + cs.E, 1e-8);
  put("t.E", std::vector<double>(1, 0.0));
  const std::string converged = testing_support::printed([&] { solve(1e-8); });
  EXPECT_EQ(converged.find("not converged"), std::string::npos) << converged;
  EXPECT_NEAR(get("t.E", 1)[0], cs.values[0] + cs.E, 1e-8);
}

}  // namespace
}  // namespace kelvane
