// Full-CAS determinant kernels against the brute-force determinant reference.
#include <cstring>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "correlation/ci/cas_kernels.h"
#include "correlation/ci/cas_sigma_strings.h"
#include "correlation/ci/cas_walk.h"
#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/determinant_oracle.h"

namespace kelvane {
namespace {

using ci_oracle::packed;

struct Case {
  int na, nb, n;
};
const Case kCases[] = {{1, 0, 1}, {1, 1, 1}, {2, 0, 2}, {2, 1, 3}, {2, 2, 4}, {3, 2, 5}, {3, 3, 6}, {0, 2, 3}};

std::vector<double> unpack(const std::vector<double>& P, int64_t N) {
  std::vector<double> M(N * N);
  for (int64_t i = 0; i < N; ++i)
    for (int64_t j = 0; j <= i; ++j) M[i * N + j] = M[j * N + i] = P[packed(i, j)];
  return M;
}

std::vector<double> random_vector(int64_t N, uint64_t seed) {
  ci_oracle::Random g(seed);
  std::vector<double> c(N);
  double norm = 0;
  for (double& x : c) {
    x = g.next();
    norm += x * x;
  }
  for (double& x : c) x /= std::sqrt(norm);
  return c;
}

// Every element the same bits, or a NaN in both (inputs with NaNs: the
// reference forms its terms otherwise, so a NaN's sign may differ).
bool same_bits_or_both_nan(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const bool nan = std::isnan(a[i]);
    if (nan != std::isnan(b[i]) || (!nan && std::memcmp(&a[i], &b[i], sizeof(double)) != 0)) return false;
  }
  return true;
}

// sum D1 h + sum D2 V over all index orderings.
double contract(const std::vector<double>& d1, const std::vector<double>& d2, const ci_oracle::Integrals& x) {
  const int n = x.n;
  double e = 0;
  for (int p = 0; p < n; ++p)
    for (int q = 0; q < n; ++q) e += d1[packed(p, q)] * x.one(p, q);
  for (int p = 0; p < n; ++p)
    for (int q = 0; q < n; ++q)
      for (int r = 0; r < n; ++r)
        for (int s = 0; s < n; ++s) e += d2[packed(packed(p, q), packed(r, s))] * x.two(p, q, r, s);
  return e;
}

TEST(CasKernels, HamiltonianSigmaAndDiagonalEqualTheDeterminantReference) {
  ci_test::ensure_runtime();
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "Na=" << c.na << " Nb=" << c.nb << " n=" << c.n);
    const ci_oracle::Integrals x = ci_oracle::random_integrals(c.n, 11 + c.n);
    const ci_oracle::Space sp(c.n, c.na, c.nb);
    const int64_t N = sp.size();
    ASSERT_EQ(dci_cas_size(c.na, c.nb, c.n), N);
    const std::vector<double> ref = ci_oracle::hamiltonian(sp, x);
    std::vector<double> H(N * (N + 1) / 2, 7.0);
    dci_cas_hamiltonian(H.data(), x.h.data(), x.v.data(), c.na, c.nb, c.n);
    double worst = 0;
    for (int64_t i = 0; i < N; ++i)
      for (int64_t j = 0; j <= i; ++j) worst = std::max(worst, std::fabs(H[packed(i, j)] - ref[i * N + j]));
    EXPECT_LT(worst, 1e-12);
    // The reference is symmetric, so its upper triangle agrees too.
    for (int64_t i = 0; i < N; ++i)
      for (int64_t j = 0; j < i; ++j) ASSERT_NEAR(ref[i * N + j], ref[j * N + i], 1e-12);
    // Sigma on unit vectors gives the columns; the diagonal kernel the diagonal.
    std::vector<double> e(N, 0.0), y(N), diag(N);
    for (int64_t j = 0; j < N; ++j) {
      e.assign(N, 0.0);
      e[j] = 1.0;
      y.assign(N, 0.0);
      dci_cas_sigma(y.data(), e.data(), x.h.data(), x.v.data(), c.na, c.nb, c.n);
      for (int64_t i = 0; i < N; ++i) ASSERT_NEAR(y[i], ref[i * N + j], 1e-12) << i << " " << j;
    }
    dci_cas_diagonal(diag.data(), x.h.data(), x.v.data(), c.na, c.nb, c.n);
    for (int64_t i = 0; i < N; ++i) EXPECT_NEAR(diag[i], ref[i * N + i], 1e-12);
  }
}

TEST(CasKernels, SigmaAddsToItsOutputAndSkipsNegligibleCoefficients) {
  ci_test::ensure_runtime();
  const ci_oracle::Integrals x = ci_oracle::random_integrals(5, 4);
  const ci_oracle::Space sp(5, 3, 2);
  const int64_t N = sp.size();
  const std::vector<double> ref = ci_oracle::hamiltonian(sp, x);
  std::vector<double> c = random_vector(N, 9);
  c[3] = 1e-16;  // skipped: below the threshold of the kernel
  std::vector<double> y(N, 1.0);
  dci_cas_sigma(y.data(), c.data(), x.h.data(), x.v.data(), 3, 2, 5);
  for (int64_t i = 0; i < N; ++i) {
    double s = 1.0;
    for (int64_t j = 0; j < N; ++j)
      if (j != 3) s += ref[i * N + j] * c[j];
    EXPECT_NEAR(y[i], s, 1e-12);
  }
}

TEST(CasKernels, DensitiesEqualTheReferenceAndGiveTheEnergy) {
  ci_test::ensure_runtime();
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "Na=" << c.na << " Nb=" << c.nb << " n=" << c.n);
    const ci_oracle::Integrals x = ci_oracle::random_integrals(c.n, 5 + c.n);
    const ci_oracle::Space sp(c.n, c.na, c.nb);
    const int64_t N = sp.size(), l = int64_t{c.n} * (c.n + 1) / 2, o = l * (l + 1) / 2;
    const std::vector<double> c1 = random_vector(N, 21), c2 = random_vector(N, 22);
    // A = (c1 c2^T + c2 c1^T) / 2, packed and dense.
    std::vector<double> A(N * (N + 1) / 2);
    for (int64_t i = 0; i < N; ++i)
      for (int64_t j = 0; j <= i; ++j) A[packed(i, j)] = 0.5 * (c1[i] * c2[j] + c2[i] * c1[j]);
    std::vector<double> r1, r2;
    ci_oracle::pack_densities(ci_oracle::densities(sp, unpack(A, N)), c.n, r1, r2);
    std::vector<double> d1(l), d2(o), t1(l), t2(o);
    dci_cas_density_from_matrix(A.data(), d1.data(), d2.data(), c.na, c.nb, c.n);
    dci_cas_density(c1.data(), c2.data(), t1.data(), t2.data(), c.na, c.nb, c.n);
    for (int64_t k = 0; k < l; ++k) {
      EXPECT_NEAR(d1[k], r1[k], 1e-12);
      EXPECT_NEAR(t1[k], r1[k], 1e-12);
    }
    for (int64_t k = 0; k < o; ++k) {
      EXPECT_NEAR(d2[k], r2[k], 1e-12);
      EXPECT_NEAR(t2[k], r2[k], 1e-12);
    }
    // Energy identity and trace for one normalised vector.
    std::vector<double> y(N, 0.0);
    dci_cas_sigma(y.data(), c1.data(), x.h.data(), x.v.data(), c.na, c.nb, c.n);
    double chc = 0;
    for (int64_t i = 0; i < N; ++i) chc += c1[i] * y[i];
    dci_cas_density(c1.data(), c1.data(), d1.data(), d2.data(), c.na, c.nb, c.n);
    EXPECT_NEAR(contract(d1, d2, x), chc, 1e-12);
    double trace = 0;
    for (int p = 0; p < c.n; ++p) trace += d1[packed(p, p)];
    EXPECT_NEAR(trace, c.na + c.nb, 1e-12);
  }
}

// The tabled walks give the recomputed walks' Hamiltonian and matrix
// densities bit for bit (the same sums in the same order).
TEST(CasKernels, TabledWalksEqualTheRecomputedBitForBit) {
  ci_test::ensure_runtime();
  const Case cases[] = {{1, 0, 1}, {1, 1, 1}, {2, 1, 3}, {3, 2, 5}, {3, 3, 6}, {4, 3, 7}, {5, 5, 8}, {0, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Na=" << c.na << " Nb=" << c.nb << " n=" << c.n);
    const ci_oracle::Integrals x = ci_oracle::random_integrals(c.n, 31 + c.n);
    const int64_t N = dci_cas_size(c.na, c.nb, c.n), size = N * (N + 1) / 2, l = int64_t{c.n} * (c.n + 1) / 2,
                  o = l * (l + 1) / 2;
    std::vector<double> H(size, 7.0), R(size, -7.0);
    dci_cas_hamiltonian(H.data(), x.h.data(), x.v.data(), c.na, c.nb, c.n);
    dci_cas_hamiltonian_reference(R.data(), x.h.data(), x.v.data(), c.na, c.nb, c.n);
    EXPECT_EQ(std::memcmp(H.data(), R.data(), sizeof(double) * size), 0);
    // Other integrals on the same space (on the kept plan of the walk).
    const ci_oracle::Integrals x2 = ci_oracle::random_integrals(c.n, 91 + c.n);
    dci_cas_hamiltonian(H.data(), x2.h.data(), x2.v.data(), c.na, c.nb, c.n);
    dci_cas_hamiltonian_reference(R.data(), x2.h.data(), x2.v.data(), c.na, c.nb, c.n);
    EXPECT_EQ(std::memcmp(H.data(), R.data(), sizeof(double) * size), 0);
    // Two matrices on the same space (the second on the kept visit tables).
    // Seed 52: NaNs of both signs and infinities among the elements (the
    // sums they reach are summed again term by term).
    for (uint64_t seed : {50, 51, 52}) {
      std::vector<double> A = random_vector(size, seed + c.n);
      if (seed == 52)
        for (int64_t i = 0; i < size; i += 7) A[i] = i % 3 == 0 ? std::nan("") : i % 3 == 1 ? -std::nan("") : -HUGE_VAL;
      std::vector<double> d1(l, 3.0), d2(o, 3.0), r1(l, -3.0), r2(o, -3.0);
      dci_cas_density_from_matrix(A.data(), d1.data(), d2.data(), c.na, c.nb, c.n);
      dci_cas_density_from_matrix_reference(A.data(), r1.data(), r2.data(), c.na, c.nb, c.n);
      EXPECT_TRUE(same_bits_or_both_nan(d1, r1)) << "seed " << seed;
      EXPECT_TRUE(same_bits_or_both_nan(d2, r2)) << "seed " << seed;
    }
  }
}

// The transition densities of two vectors on the kept visit groups give
// the walk's bit for bit: active spaces of 1 to 10 orbitals, closed and
// open shells (the 10-orbital ones within the kept tables' limit).
TEST(CasKernels, GatheredTransitionDensityEqualsTheWalkBitForBit) {
  ci_test::ensure_runtime();
  const Case cases[] = {{1, 0, 1}, {1, 1, 2}, {2, 2, 2}, {2, 1, 3}, {3, 2, 5}, {3, 3, 6}, {4, 2, 6},
                        {4, 3, 7}, {5, 5, 8}, {4, 2, 9}, {2, 2, 10}, {3, 1, 10}, {0, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Na=" << c.na << " Nb=" << c.nb << " n=" << c.n);
    const int64_t N = dci_cas_size(c.na, c.nb, c.n), l = int64_t{c.n} * (c.n + 1) / 2, o = l * (l + 1) / 2;
    // Transition densities of vector pairs on the kept visit groups: two
    // different vectors, one vector with itself, and vectors with skipped
    // (tiny or zero) coefficients.
    // Seed 63: NaNs of both signs, infinities and overflowing products.
    for (uint64_t seed : {60, 61, 62, 63}) {
      std::vector<double> c1 = random_vector(N, seed + c.n), c2 = random_vector(N, seed + 7 * c.n);
      if (seed == 61) c2 = c1;
      if (seed == 62)
        for (int64_t i = 0; i < N; i += 3) {
          c1[i] = i % 2 ? 1e-16 : 0.0;
          c2[i] = -0.0;
        }
      if (seed == 63)
        for (int64_t i = 0; i < N; i += 5) {
          c1[i] = i % 2 ? -std::nan("") : 1e300;
          c2[i] = i % 3 ? HUGE_VAL : std::nan("");
        }
      std::vector<double> d1(l, 3.0), d2(o, 3.0), r1(l, -3.0), r2(o, -3.0);
      dci_cas_density_gathered_reference(c1.data(), c2.data(), d1.data(), d2.data(), c.na, c.nb, c.n);
      dci_cas_density_reference(c1.data(), c2.data(), r1.data(), r2.data(), c.na, c.nb, c.n);
      EXPECT_TRUE(same_bits_or_both_nan(d1, r1)) << "seed " << seed;
      EXPECT_TRUE(same_bits_or_both_nan(d2, r2)) << "seed " << seed;
    }
    }
}

// Active spaces of 1 to 10 orbitals, closed and open shells, for the sigma
// vector's forms.
const Case kSigmaCases[] = {{1, 0, 1}, {1, 1, 1}, {1, 1, 2}, {2, 2, 2}, {2, 1, 3}, {3, 2, 5}, {3, 3, 6}, {4, 2, 6},
                            {2, 2, 6}, {4, 4, 6}, {2, 2, 4}, {4, 3, 7}, {5, 5, 8}, {5, 3, 8}, {4, 4, 9}, {5, 5, 10},
                            {0, 2, 3}, {3, 0, 4}};

// The sigma vector by target rows (own rows gathered or scattered) gives the
// source-by-source walk's bit for bit: active spaces of 1 to 10 orbitals,
// closed and open shells, several vectors (two with skipped coefficients,
// NaN among them) added onto a non-zero y.
TEST(CasKernels, SigmaByRowsEqualsTheWalkBitForBit) {
  ci_test::ensure_runtime();
  for (const Case& c : kSigmaCases) {
    SCOPED_TRACE(testing::Message() << "Na=" << c.na << " Nb=" << c.nb << " n=" << c.n);
    const ci_oracle::Integrals x = ci_oracle::random_integrals(c.n, 41 + c.n);
    const int64_t N = dci_cas_size(c.na, c.nb, c.n);
    for (uint64_t seed : {70, 71, 72, 73}) {
      std::vector<double> v = random_vector(N, seed + c.n), y = random_vector(N, seed + 3 * c.n);
      if (seed == 72)
        for (int64_t i = 0; i < N; i += 3) v[i] = i % 2 ? 1e-16 : -0.0;
      if (seed == 73)
        for (int64_t i = 1; i < N; i += 4) v[i] = i % 3 ? std::nan("") : 0.0;
      std::vector<double> r = y, s = y;
      dci_cas_sigma_gathered_reference(y.data(), v.data(), x.h.data(), x.v.data(), c.na, c.nb, c.n);
      dci_cas_sigma_reference(r.data(), v.data(), x.h.data(), x.v.data(), c.na, c.nb, c.n);
      dci_cas_sigma_rows_reference(s.data(), v.data(), x.h.data(), x.v.data(), c.na, c.nb, c.n);
      EXPECT_EQ(std::memcmp(y.data(), r.data(), sizeof(double) * N), 0) << "seed " << seed;
      EXPECT_EQ(std::memcmp(s.data(), r.data(), sizeof(double) * N), 0) << "seed " << seed;
    }
  }
}

// The forms of the string kernels this processor runs: plain, then AVX2
// and AVX-512 where it has them.
using ci_test::processor_forms;

// The string-replacement sigma of the default arithmetic against the
// reference walk, within rounding, over the shapes of the test above (NaNs
// and negligible coefficients count as zero in both); and its plain, AVX2
// and AVX-512 forms give the same bits.
TEST(CasKernels, StringSigmaEqualsTheReferenceAndItsFormsAgreeBitForBit) {
  ci_test::ensure_runtime();
  const std::vector<CasSigmaForm> forms = processor_forms();
  for (const Case& c : kSigmaCases) {
    SCOPED_TRACE(testing::Message() << "Na=" << c.na << " Nb=" << c.nb << " n=" << c.n);
    const ci_oracle::Integrals x = ci_oracle::random_integrals(c.n, 41 + c.n);
    const int64_t N = dci_cas_size(c.na, c.nb, c.n);
    for (uint64_t seed : {72, 73}) {
      std::vector<double> v = random_vector(N, seed + c.n), y0 = random_vector(N, seed + 3 * c.n);
      if (seed == 72)
        for (int64_t i = 0; i < N; i += 3) v[i] = i % 2 ? 1e-16 : -0.0;
      if (seed == 73)
        for (int64_t i = 1; i < N; i += 4) v[i] = i % 3 ? std::nan("") : 0.0;
      std::vector<double> r = y0;
      dci_cas_sigma_reference(r.data(), v.data(), x.h.data(), x.v.data(), c.na, c.nb, c.n);
      std::vector<std::vector<double>> y(forms.size(), y0);
      for (size_t f = 0; f < forms.size(); ++f)
        dci_cas_sigma_strings(y[f].data(), v.data(), x.h.data(), x.v.data(), c.na, c.nb, c.n, forms[f]);
      double worst = 0, scale = 1;
      for (int64_t i = 0; i < N; ++i) {
        worst = std::max(worst, std::fabs(y[0][i] - r[i]));
        scale = std::max(scale, std::fabs(r[i]));
      }
      EXPECT_LT(worst, 1e-13 * scale) << "seed " << seed;
      for (size_t f = 1; f < forms.size(); ++f)
        EXPECT_EQ(std::memcmp(y[f].data(), y[0].data(), sizeof(double) * N), 0) << "form " << f << " seed " << seed;
      if (c.na != c.nb) continue;
      // A vector symmetric under the exchange of the spins (as the
      // iterative CI keeps those of singlets): half the work, the same H x
      // within rounding, exactly symmetric, the same bits in every form;
      // the public kernel gives the same as the full one.
      const int64_t ca = dci_cas_size(c.na, 0, c.n);
      for (int64_t i = 0; i < N; ++i) v[i] = v[(i % ca) * ca + i / ca] = std::isnan(v[i]) ? 0.0 : v[i];
      r = y0;
      dci_cas_sigma_reference(r.data(), v.data(), x.h.data(), x.v.data(), c.na, c.nb, c.n);
      for (size_t f = 0; f < forms.size(); ++f) {
        y[f] = y0;
        dci_cas_sigma_strings(y[f].data(), v.data(), x.h.data(), x.v.data(), c.na, c.nb, c.n, forms[f], 0, 1, true);
      }
      worst = 0;
      for (int64_t i = 0; i < N; ++i) {
        worst = std::max(worst, std::fabs(y[0][i] - r[i]));
        const double a = y[0][i] - y0[i], b = y[0][(i % ca) * ca + i / ca] - y0[(i % ca) * ca + i / ca];
        EXPECT_LT(std::fabs(a - b), 1e-13 * scale) << "element " << i;
      }
      EXPECT_LT(worst, 1e-13 * scale) << "symmetric, seed " << seed;
      for (size_t f = 1; f < forms.size(); ++f)
        EXPECT_EQ(std::memcmp(y[f].data(), y[0].data(), sizeof(double) * N), 0) << "symmetric, form " << f;
      std::vector<double> z = y0;
      dci_cas_sigma_exchange_symmetric(z.data(), v.data(), x.h.data(), x.v.data(), c.na, c.n);
      worst = 0;
      for (int64_t i = 0; i < N; ++i) worst = std::max(worst, std::fabs(z[i] - r[i]));
      EXPECT_LT(worst, 1e-13 * scale) << "public kernel, seed " << seed;
    }
  }
}

// An orthogonal U (rows the new orbitals over the old ones): the product of
// plane rotations of random angles, with the sign of one orbital changed
// when `reflect`.
std::vector<double> random_orthogonal(int n, uint64_t seed, bool reflect) {
  ci_oracle::Random r(seed);
  std::vector<double> U(n * n, 0.0);
  for (int p = 0; p < n; ++p) U[p * n + p] = 1.0;
  for (int p = 0; p < n; ++p)
    for (int q = p + 1; q < n; ++q) {
      const double t = 1.5 * r.next(), c = std::cos(t), s = std::sin(t);
      for (int k = 0; k < n; ++k) {
        const double a = U[p * n + k], b = U[q * n + k];
        U[p * n + k] = c * a + s * b;
        U[q * n + k] = c * b - s * a;
      }
    }
  if (reflect)
    for (int k = 0; k < n; ++k) U[(n / 2) * n + k] = -U[(n / 2) * n + k];
  return U;
}

// The integrals over the orbitals phi' = U phi.
ci_oracle::Integrals rotated(const ci_oracle::Integrals& x, const std::vector<double>& U) {
  const int n = x.n;
  ci_oracle::Integrals y = x;
  for (int p = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q) {
      double sum = 0;
      for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) sum += U[p * n + a] * U[q * n + b] * x.one(a, b);
      y.h[packed(p, q)] = sum;
    }
  // Four quarter transformations over full arrays.
  const int64_t n2 = n * n, n4 = n2 * n2;
  std::vector<double> A(n4), B(n4);
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b)
      for (int c = 0; c < n; ++c)
        for (int d = 0; d < n; ++d) A[((a * n + b) * n + c) * n + d] = x.two(a, b, c, d);
  for (int pass = 0; pass < 4; ++pass) {
    // B[q, b, c, d] = sum_a U[q, a] A[a, b, c, d]; then rotate the indices.
    for (int q = 0; q < n; ++q)
      for (int64_t rest = 0; rest < n4 / n; ++rest) {
        double sum = 0;
        for (int a = 0; a < n; ++a) sum += U[q * n + a] * A[a * (n4 / n) + rest];
        B[q * (n4 / n) + rest] = sum;
      }
    for (int64_t i = 0; i < n4; ++i) A[(i % (n4 / n)) * n + i / (n4 / n)] = B[i];
  }
  for (int p = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q)
      for (int r = 0; r < n; ++r)
        for (int s = 0; s <= r; ++s)
          if (packed(r, s) <= packed(p, q)) y.v[packed(packed(p, q), packed(r, s))] = A[((p * n + q) * n + r) * n + s];
  return y;
}

// CI vectors carried over to rotated orbitals describe the same states:
// the rotated H x equals H' of the rotated x, and the norm stays (closed
// and open shells, with and without a change of sign).
TEST(CasKernels, VectorsCarriedOverToRotatedOrbitalsKeepTheirStates) {
  ci_test::ensure_runtime();
  const Case cases[] = {{1, 1, 2}, {2, 1, 3}, {2, 2, 4}, {3, 2, 5}, {3, 3, 6}, {0, 2, 4}};
  for (const Case& c : cases)
    for (bool reflect : {false, true}) {
      SCOPED_TRACE(testing::Message() << "Na=" << c.na << " Nb=" << c.nb << " n=" << c.n << " reflect=" << reflect);
      const ci_oracle::Integrals x = ci_oracle::random_integrals(c.n, 61 + c.n);
      const std::vector<double> U = random_orthogonal(c.n, 7 + c.n, reflect);
      const ci_oracle::Integrals y = rotated(x, U);
      const int64_t N = dci_cas_size(c.na, c.nb, c.n);
      std::vector<double> v = random_vector(N, 5 + c.n), hv(N, 0.0), w = v, hw(N, 0.0);
      dci_cas_sigma_reference(hv.data(), v.data(), x.h.data(), x.v.data(), c.na, c.nb, c.n);
      dci_cas_rotate_vectors(hv.data(), 1, U.data(), c.na, c.nb, c.n);
      dci_cas_rotate_vectors(w.data(), 1, U.data(), c.na, c.nb, c.n);
      dci_cas_sigma_reference(hw.data(), w.data(), y.h.data(), y.v.data(), c.na, c.nb, c.n);
      for (int64_t i = 0; i < N; ++i) EXPECT_NEAR(hw[i], hv[i], 1e-12) << "determinant " << i;
      double norm = 0;
      for (double z : w) norm += z * z;
      EXPECT_NEAR(norm, 1.0, 1e-13);
    }
}

// The string-scheme density of the default arithmetic against the
// reference walk within rounding, for pairs of vectors and one vector with
// itself (negligible coefficients and NaNs count as zero in both), its
// forms bit for bit alike; with the exchange symmetry (symmetric vectors,
// Na = Nb) the same densities from half the work.
TEST(CasKernels, StringDensityEqualsTheReferenceAndItsFormsAgreeBitForBit) {
  ci_test::ensure_runtime();
  const std::vector<CasSigmaForm> forms = processor_forms();
  for (const Case& c : kSigmaCases) {
    SCOPED_TRACE(testing::Message() << "Na=" << c.na << " Nb=" << c.nb << " n=" << c.n);
    const int64_t N = dci_cas_size(c.na, c.nb, c.n), l = int64_t{c.n} * (c.n + 1) / 2, o = l * (l + 1) / 2;
    const int64_t ca = dci_cas_size(c.na, 0, c.n);
    for (uint64_t seed : {80, 81, 82}) {
      if (N > 10000 && seed != 81) continue;  // the largest spaces once
      for (bool symmetric : {false, true}) {
        if (symmetric && c.na != c.nb) continue;
        std::vector<double> c1 = random_vector(N, seed + c.n), c2 = random_vector(N, seed + 5 * c.n);
        if (seed == 81) c2 = c1;
        if (seed == 82)
          for (int64_t i = 0; i < N; i += 3) {
            c1[i] = i % 2 ? 1e-16 : 0.0;
            c2[i] = -0.0;
          }
        if (symmetric)
          for (std::vector<double>* v : {&c1, &c2})
            for (int64_t i = 0; i < N; ++i) (*v)[i] = (*v)[(i % ca) * ca + i / ca] = (*v)[i];
        std::vector<double> r1(l), r2(o);
        dci_cas_density_reference(c1.data(), c2.data(), r1.data(), r2.data(), c.na, c.nb, c.n);
        // The string sums, scaled as the public kernel scales them.
        std::vector<std::vector<double>> d(forms.size(), std::vector<double>(l + o, 0.0));
        for (size_t f = 0; f < forms.size(); ++f)
          dci_cas_density_strings(c1.data(), c2.data(), d[f].data(), d[f].data() + l, c.na, c.nb, c.n, forms[f], 0, 1,
                                  symmetric);
        for (size_t f = 1; f < forms.size(); ++f)
          EXPECT_EQ(std::memcmp(d[f].data(), d[0].data(), sizeof(double) * (l + o)), 0) << "form " << f;
        std::vector<double> t1(l), t2(o);
        if (symmetric)
          dci_cas_density_exchange_symmetric(c1.data(), c2.data(), t1.data(), t2.data(), c.na, c.n);
        else
          dci_cas_density(c1.data(), c2.data(), t1.data(), t2.data(), c.na, c.nb, c.n);
        for (int64_t k = 0; k < l; ++k) EXPECT_NEAR(t1[k], r1[k], 1e-13) << "D1 " << k << " seed " << seed;
        for (int64_t k = 0; k < o; ++k) EXPECT_NEAR(t2[k], r2[k], 1e-13) << "D2 " << k << " seed " << seed;
        // A NaN coefficient is not taken for zero: it shows in the trace.
        c1[N / 2] = std::nan("");
        std::vector<double> e(l + o, 0.0);
        dci_cas_density_strings(c1.data(), c2.data(), e.data(), e.data() + l, c.na, c.nb, c.n, forms.back(), 0, 1,
                                symmetric);
        double trace = 0;
        for (int p = 0; p < c.n; ++p) trace += e[packed(p, p)];
        EXPECT_TRUE(std::isnan(trace)) << "seed " << seed;
      }
    }
  }
}

TEST(CasKernels, WorkedExamples) {
  ci_test::ensure_runtime();
  // One alpha and one beta electron in one orbital.
  ci_oracle::Integrals x = ci_oracle::random_integrals(1, 3);
  double H = 0, d1 = 0, d2 = 0, one = 1.0;
  dci_cas_hamiltonian(&H, x.h.data(), x.v.data(), 1, 1, 1);
  EXPECT_DOUBLE_EQ(H, 2 * x.h[0] + x.v[0]);
  dci_cas_density_from_matrix(&one, &d1, &d2, 1, 1, 1);
  EXPECT_EQ(d1, 2.0);
  EXPECT_EQ(d2, 1.0);
  // Two alpha electrons in two orbitals: D1 = (1, 0, 1), D2 (00|11) = 1/2,
  // (01|01) = -1/4, (00|00) = (11|11) = 0.
  double D1[3], D2[6];
  dci_cas_density_from_matrix(&one, D1, D2, 2, 0, 2);
  EXPECT_EQ(D1[0], 1.0);
  EXPECT_EQ(D1[1], 0.0);
  EXPECT_EQ(D1[2], 1.0);
  EXPECT_EQ(D2[packed(0, 2)], 0.5);
  EXPECT_EQ(D2[packed(1, 1)], -0.25);
  EXPECT_EQ(D2[packed(0, 0)], 0.0);
  EXPECT_EQ(D2[packed(2, 2)], 0.0);
  // n = 3, one electron of each spin: H(4,3) = h_10 + (10|11).
  x = ci_oracle::random_integrals(3, 8);
  std::vector<double> h3(45);
  dci_cas_hamiltonian(h3.data(), x.h.data(), x.v.data(), 1, 1, 3);
  EXPECT_NEAR(h3[packed(4, 3)], x.one(1, 0) + x.two(1, 0, 1, 1), 1e-14);
  for (int b = 0; b < 3; ++b)
    for (int a = 0; a < 3; ++a)
      EXPECT_NEAR(h3[packed(3 * b + a, 3 * b + a)], x.one(a, a) + x.one(b, b) + x.two(a, a, b, b), 1e-14);
  // Na = Nb = n: one determinant.
  x = ci_oracle::random_integrals(3, 2);
  double e = 0;
  for (int p = 0; p < 3; ++p) {
    e += 2 * x.one(p, p);
    for (int q = 0; q < 3; ++q) e += x.two(p, p, q, q) + (q < p ? 2 * (x.two(p, p, q, q) - x.two(p, q, q, p)) : 0);
  }
  dci_cas_hamiltonian(&H, x.h.data(), x.v.data(), 3, 3, 3);
  EXPECT_NEAR(H, e, 1e-13);
}

TEST(CasKernels, StringReplacementsOfTheWalk) {
  // Alpha string {0,1,3} in four orbitals: removing 1 and inserting 2 gives
  // {0,2,3} (rank 2) with sign +1; removing 0 and inserting 2 gives {1,2,3}
  // (rank 3) with sign -1.
  const cas_walk::Space sp(3, 0, 4);
  int32_t s[5] = {-1, 0, 1, 3, 4};
  std::vector<cas_walk::Single> singles;
  sp.singles(s + 1, 3, singles);
  int found = 0;
  for (const auto& e : singles) {
    if (e.p == 1 && e.q == 2) {
      EXPECT_EQ(e.rank * 10 + e.sign, 21);
      ++found;
    }
    if (e.p == 0 && e.q == 2) {
      EXPECT_EQ(e.rank * 10 + e.sign, 29);
      ++found;
    }
    if (e.p == e.q) { EXPECT_EQ(e.sign, 1); }
  }
  EXPECT_EQ(found, 2);
  EXPECT_EQ(singles.size(), 3u * 2u);
  // Pair {0,1} -> {2,3}: sign +1, rank of {2,3} = 5.
  const cas_walk::Space sq(2, 0, 4);
  int32_t t[4] = {-1, 0, 1, 4};
  std::vector<cas_walk::Pair> pairs;
  sq.pairs(t + 1, 2, pairs);
  found = 0;
  for (const auto& e : pairs)
    if (e.r == 2 && e.s == 3) {
      EXPECT_EQ(e.rank * 10 + e.sign, 51);
      ++found;
    }
  EXPECT_EQ(found, 1);
  // And its matrix element (02|13) - (03|12).
  const ci_oracle::Integrals x = ci_oracle::random_integrals(4, 6);
  std::vector<double> H(21);
  dci_cas_hamiltonian(H.data(), x.h.data(), x.v.data(), 2, 0, 4);
  EXPECT_NEAR(H[packed(5, 0)], x.two(0, 2, 1, 3) - x.two(0, 3, 1, 2), 1e-14);
}

TEST(CasKernels, SpinSquareEqualsTheReference) {
  ci_test::ensure_runtime();
  for (const Case& c : {Case{2, 2, 4}, Case{3, 1, 4}, Case{2, 0, 3}, Case{3, 3, 5}}) {
    const ci_oracle::Space sp(c.n, c.na, c.nb);
    const int64_t N = sp.size();
    const std::vector<double> S = ci_oracle::spin_square(sp);
    std::vector<double> C;
    const int m = 3;
    for (int k = 0; k < m; ++k) {
      std::vector<double> v = random_vector(N, 40 + k);
      for (double& z : v) z *= 1 + k;  // unnormalised
      C.insert(C.end(), v.begin(), v.end());
    }
    std::vector<double> values(m);
    dci_cas_spin_square(values.data(), C.data(), c.na, c.nb, c.n, m);
    for (int k = 0; k < m; ++k) {
      double ref = 0;
      for (int64_t i = 0; i < N; ++i)
        for (int64_t j = 0; j < N; ++j) ref += C[k * N + i] * S[i * N + j] * C[k * N + j];
      EXPECT_NEAR(values[k], ref, 1e-12);
    }
  }
  // One electron of each spin in two orbitals: singlet 0, triplet 2.
  const double r = std::sqrt(0.5);
  // Determinants (a0 b0)=0, (a1 b0)=1, (a0 b1)=2, (a1 b1)=3.
  std::vector<double> v = {0, 1, 0, 0, 0, 0, 1, 0, 0, r, r, 0, 0, r, -r, 0}, values(4);
  dci_cas_spin_square(values.data(), v.data(), 1, 1, 2, 4);
  EXPECT_NEAR(values[0], 1.0, 1e-14);
  EXPECT_NEAR(values[1], 1.0, 1e-14);
  EXPECT_NEAR(values[2] + values[3], 2.0, 1e-14);
  EXPECT_NEAR(values[2] * values[3], 0.0, 1e-14);
}

TEST(CasKernels, ListingOfCiVectors) {
  ci_test::ensure_runtime();
  // n = 3, Na = 2, Nb = 1: I = 1 is alpha {0,2}, beta {0}: picture "*.+".
  std::vector<double> v(2 * 9, 0.0);
  v[1] = 0.5;
  v[9 + 4] = -0.02;
  v[9 + 5] = 0.0199;
  const double energies[2] = {-1.5, -1.25};
  const std::string out = testing_support::printed([&] { dci_print_ci_vectors(v.data(), energies, 2, 1, 3, 2, 0.02); });
  EXPECT_EQ(out,
            "     E     -1.50000    -1.25000\n"
            " |*.+|    0.5000000   0.0000000\n"
            " |+-+|    0.0000000  -0.0200000\n");
  const std::string all = testing_support::printed([&] { dci_print_ci_vectors(v.data(), energies, 2, 1, 3, 0, 0.0); });
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 10);
}

}  // namespace
}  // namespace kelvane
