// The kernels of the fitted-integral test path on small random arrays: the
// Fock build, the CIS product against its direct twin and against the
// orbital energies of canonical orbitals, the second-order kernels against
// naive sums over explicit fitted four-index integrals, and the pool use.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "generated/sn/ri_r.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "linalg/eigen.h"

namespace kelvane {
namespace {

using gen_test::expect_pool_use;
using VecRiRKernels = std::vector<double>;

// A small system: orbitals (Nc core rows first), a symmetric Fock matrix,
// (pq|m) symmetric in p and q, and a symmetric positive metric inverse.
struct SystemRiRKernels {
  int32_t M, N, Nc, No, Nv;
  // Row k of C is an orbital. F is a full N x N matrix, R stores (pq|m) at (p * N + q) * M + m
  // with the fitting index fastest, and A is M x M.
  VecRiRKernels C, F, R, A;
  // One generator fills everything in a fixed order, so an added or moved draw changes all later
  // numbers of every system built here. Nv takes whatever rows remain after core and occupied, and
  // may be zero.
  SystemRiRKernels(int32_t M_, int32_t N_, int32_t Nc_, int32_t No_, unsigned seed, bool orthonormal = false)
      : M(M_), N(N_), Nc(Nc_), No(No_), Nv(N_ - Nc_ - No_) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-0.5, 0.5);
    C.resize(static_cast<size_t>(N) * N);
    // These rows are neither normalised nor orthogonal. The comparisons still hold, because
    // kernels and reference sums use the same coefficients.
    for (double& c : C) c = u(gen);
    if (orthonormal) {
      // Eigenvectors of a random symmetric matrix: orthonormal rows.
      VecRiRKernels P;
      for (int p = 0; p < N; ++p)
        for (int q = 0; q <= p; ++q) P.push_back(u(gen));
      VecRiRKernels e(N);
      la_eigen_symmetric(P.data(), C.data(), e.data(), N);
    }
    F.assign(static_cast<size_t>(N) * N, 0.0);
    // The diagonal shift 2p - 3 spreads the values: for N = 5 it runs -3, -1, 1, 3, 5, with random
    // parts of at most 0.5 on top.
    for (int p = 0; p < N; ++p)
      for (int q = 0; q <= p; ++q) F[p * N + q] = F[q * N + p] = u(gen) + (p == q ? 2.0 * p - 3.0 : 0.0);
    R.assign(static_cast<size_t>(N) * N * M, 0.0);
    for (int p = 0; p < N; ++p)
      for (int q = 0; q <= p; ++q)
        for (int m = 0; m < M; ++m) R[(p * N + q) * M + m] = R[(q * N + p) * M + m] = u(gen);
    VecRiRKernels B(static_cast<size_t>(M) * M);
    for (double& b : B) b = u(gen);
    A.assign(static_cast<size_t>(M) * M, 0.0);
    for (int m = 0; m < M; ++m)
      for (int n = 0; n < M; ++n) {
        for (int k = 0; k < M; ++k) A[m * M + n] += B[m * M + k] * B[n * M + k];
        if (m == n) A[m * M + n] += 0.5;
      }
  }
  const double* Co() const { return C.data() + Nc * N; }
  const double* Cv() const { return C.data() + (Nc + No) * N; }
  const double* row(int32_t k) const { return C.data() + k * N; }
  // (pq|rs) fitted, over orbital rows.
  double eri(int32_t p, int32_t q, int32_t r, int32_t s) const {
    // Each orbital pair is first contracted to a vector over the fitting functions, then the two
    // vectors are joined through A. The arguments are absolute rows of C, so callers go through
    // occ() and vir() to skip the core.
    VecRiRKernels left(M, 0.0), right(M, 0.0);
    for (int x = 0; x < N; ++x)
      for (int y = 0; y < N; ++y)
        for (int m = 0; m < M; ++m) {
          left[m] += row(p)[x] * row(q)[y] * R[(x * N + y) * M + m];
          right[m] += row(r)[x] * row(s)[y] * R[(x * N + y) * M + m];
        }
    double v = 0.0;
    for (int m = 0; m < M; ++m)
      for (int n = 0; n < M; ++n) v += left[m] * A[m * M + n] * right[n];
    return v;
  }
  double fock(int32_t p, int32_t q) const {
    double v = 0.0;
    for (int x = 0; x < N; ++x)
      for (int y = 0; y < N; ++y) v += row(p)[x] * F[x * N + y] * row(q)[y];
    return v;
  }
  int32_t occ(int32_t i) const { return Nc + i; }
  int32_t vir(int32_t a) const { return Nc + No + a; }
  // Occupied minus virtual energies, taken from the diagonal of the transformed Fock matrix. The
  // indices count within their own space, not from the first row of C.
  double denom(int32_t i, int32_t j, int32_t a, int32_t b) const {
    return fock(occ(i), occ(i)) + fock(occ(j), occ(j)) - fock(vir(a), vir(a)) - fock(vir(b), vir(b));
  }
};

VecRiRKernels random_vector(int64_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  VecRiRKernels x(static_cast<size_t>(n));
  for (double& v : x) v = u(gen);
  return x;
}

double max_difference(const VecRiRKernels& a, const VecRiRKernels& b) {
  double d = 0.0;
  for (size_t k = 0; k < a.size(); ++k) d = std::max(d, std::fabs(a[k] - b[k]));
  return d;
}

void fresh_pool() { mem_hook(nullptr, int64_t{1} << 24, 0); }

// Checks the Fock build element by element. The system has Nc = No = 0 because these kernels take
// the number of occupied rows as an argument, here the first two rows of C.
TEST(RiRFock, CoulombAndExchangeAgainstFittedIntegrals) {
  fresh_pool();
  const SystemRiRKernels s(7, 5, 0, 0, 3);
  const int32_t N = s.N, nocc = 2;
  VecRiRKernels F = s.F;
  oo_ri_r_add_coulomb(F.data(), s.C.data(), s.R.data(), s.A.data(), s.M, N, nocc);
  // The repeated call is intended: one call adds J once, and the closed-shell combination 2J - K
  // needs it twice.
  oo_ri_r_add_coulomb(F.data(), s.C.data(), s.R.data(), s.A.data(), s.M, N, nocc);
  oo_ri_r_subtract_exchange(F.data(), s.C.data(), s.R.data(), s.A.data(), s.M, N, nocc);
  // Basis-function integrals through unit orbital rows.
  SystemRiRKernels unit = s;
  // With the identity as coefficients, eri() returns integrals over the basis functions
  // themselves, while R and A remain those of s.
  for (int p = 0; p < N; ++p)
    for (int q = 0; q < N; ++q) unit.C[p * N + q] = p == q ? 1.0 : 0.0;
  for (int p = 0; p < N; ++p)
    for (int q = 0; q < N; ++q) {
      double g = 0.0;
      for (int k = 0; k < nocc; ++k)
        for (int x = 0; x < N; ++x)
          for (int y = 0; y < N; ++y) {
            const double dxy = s.C[k * N + x] * s.C[k * N + y];
            // The exchange integral pairs p with x and q with y. Swapping only q and x relative to
            // the Coulomb integral is what distinguishes the two terms.
            g += dxy * (2.0 * unit.eri(p, q, x, y) - unit.eri(p, x, q, y));
          }
      EXPECT_NEAR(F[p * N + q], s.F[p * N + q] + g, 1e-12) << p << "," << q;
    }
  // No occupied orbitals: nothing changes.
  VecRiRKernels G = s.F;
  oo_ri_r_add_coulomb(G.data(), s.C.data(), s.R.data(), s.A.data(), s.M, N, 0);
  oo_ri_r_subtract_exchange(G.data(), s.C.data(), s.R.data(), s.A.data(), s.M, N, 0);
  // Exact equality is right here: with no occupied rows nothing may be added, not even rounding
  // noise.
  EXPECT_EQ(G, s.F);
}

// The CIS product against its twin, for core orbitals or none and an empty
// virtual space; and the pool use of each kernel.
TEST(RiRCis, ProductEqualsDirectTwin) {
  // The rows give Nv = 4, 4, 3 and 0. The last leaves vectors of length zero, so it tests only
  // that both kernels and the pool check cope with an empty virtual space.
  const struct {
    int32_t M, N, Nc, No;
  } rows[] = {{6, 6, 0, 2}, {5, 7, 1, 2}, {4, 4, 0, 1}, {4, 3, 1, 2}};
  for (const auto& row : rows) {
    fresh_pool();
    const SystemRiRKernels s(row.M, row.N, row.Nc, row.No, 17 + row.N);
    const int64_t nov = int64_t{s.No} * s.Nv;
    const VecRiRKernels x = random_vector(nov, 5);
    // Both outputs start from the same random numbers instead of zero, so the comparison fails if
    // one kernel adds to its output and the other overwrites it.
    VecRiRKernels a = random_vector(nov, 6), b = a;
    // The call is paired with its own scratch-size function; a change to the kernel's temporaries
    // needs the matching change there.
    expect_pool_use([&] {
      oo_ri_r_cis_sigma(a.data(), x.data(), s.Co(), s.Cv(), s.F.data(), s.R.data(), s.A.data(), s.M, s.N, s.No, s.Nv);
    }, oo_ri_r_cis_sigma_scratch(s.M, s.N, s.No, s.Nv));
    oo_ri_r_cis_sigma_direct(b.data(), x.data(), s.Co(), s.Cv(), s.F.data(), s.R.data(), s.A.data(), s.M, s.N,
                             s.No, s.Nv);
    EXPECT_LT(max_difference(a, b), 1e-12) << "N=" << row.N << " Nc=" << row.Nc;
  }
}

TEST(RiRCis, FockTermsOfCanonicalOrbitals) {
  fresh_pool();
  // Orthonormal rows are required here: only then does F built from the energies below transform
  // back to a diagonal matrix.
  SystemRiRKernels s(4, 6, 1, 2, 29, true);
  // F = C^T diag(e) C: the orbitals diagonalise it with energies e.
  const VecRiRKernels e = {-2.0, -1.0, -0.5, 0.3, 0.7, 1.1};
  const int32_t N = s.N;
  for (int p = 0; p < N; ++p)
    for (int q = 0; q < N; ++q) {
      // Summing e[k] times the outer product of row k makes fock(p, q) equal e[p] for p = q and
      // zero otherwise.
      s.F[p * N + q] = 0.0;
      for (int k = 0; k < N; ++k) s.F[p * N + q] += s.C[k * N + p] * e[k] * s.C[k * N + q];
    }
  // Without fitted integrals only the orbital-energy differences survive. For the first occupied
  // and first virtual orbital the factor is 0.3 - (-1.0) = 1.3.
  std::fill(s.R.begin(), s.R.end(), 0.0);
  const VecRiRKernels x = random_vector(s.No * s.Nv, 8);
  VecRiRKernels sigma(x.size(), 0.0);
  oo_ri_r_cis_sigma(sigma.data(), x.data(), s.Co(), s.Cv(), s.F.data(), s.R.data(), s.A.data(), s.M, N, s.No, s.Nv);
  for (int i = 0; i < s.No; ++i)
    for (int a = 0; a < s.Nv; ++a)
      EXPECT_NEAR(sigma[i * s.Nv + a], (e[s.vir(a)] - e[s.occ(i)]) * x[i * s.Nv + a], 1e-12);
}

// Naive second-order quantities over explicit fitted integrals.
struct SecondOrder {
  // Holds a reference, so the system must outlive this object.
  const SystemRiRKernels& s;
  explicit SecondOrder(const SystemRiRKernels& sys) : s(sys) {}
  int32_t o(int32_t i) const { return s.occ(i); }
  int32_t v(int32_t a) const { return s.vir(a); }
  // First-order amplitude (ia|jb) over its denominator. e2() contracts 2 tau(ijab) - tau(ijba)
  // with the same integral, the closed-shell MP2 energy, summing over all ordered pairs i, j.
  double tau(int i, int j, int a, int b) const { return s.eri(o(i), v(a), o(j), v(b)) / s.denom(i, j, a, b); }
  double e2() const {
    double e = 0.0;
    for (int i = 0; i < s.No; ++i)
      for (int j = 0; j < s.No; ++j)
        for (int a = 0; a < s.Nv; ++a)
          for (int b = 0; b < s.Nv; ++b)
            e += (2 * tau(i, j, a, b) - tau(i, j, b, a)) * s.eri(o(i), v(a), o(j), v(b));
    return e;
  }
};

TEST(RiRCis2, SecondOrderEnergyFromTheCoupling) {
  fresh_pool();
  const SystemRiRKernels s(5, 6, 1, 2, 41);
  const SecondOrder naive(s);
  const int64_t nov = int64_t{s.No} * s.Nv;
  // With x = 0 and a reference weight of 1 the first-order doubles reduce to tau, so their
  // coupling back to the reference must be exactly E2.
  const VecRiRKernels zero(nov, 0.0);
  // The nonzero start shows that the kernel adds to sigma0; the value is subtracted again before
  // the comparison.
  double sigma0 = 0.25;
  VecRiRKernels sigma(nov, 0.0);
  expect_pool_use([&] {
    oo_ri_r_cis2_doubles_coupling(&sigma0, sigma.data(), 1.0, zero.data(), s.Co(), s.Cv(), s.F.data(), s.R.data(),
                                  s.A.data(), s.M, s.N, s.No, s.Nv);
  }, oo_ri_r_cis2_coupling_scratch(s.M, s.N, s.No, s.Nv));
  const double e2 = naive.e2();
  // The tolerance becomes relative once E2 exceeds 1 in size, which small random denominators can
  // cause.
  EXPECT_NEAR(sigma0 - 0.25, e2, 1e-12 * std::max(1.0, std::fabs(e2)));
  // x = 0 leaves the second-order singles terms at zero; with x = e_k the
  // diagonal element carries E2 (checked against the naive sums below).
  VecRiRKernels t(nov, 0.0);
  oo_ri_r_cis2_second_order(t.data(), zero.data(), s.Co(), s.Cv(), s.F.data(), s.R.data(), s.A.data(), s.M, s.N,
                            s.No, s.Nv);
  EXPECT_EQ(max_difference(t, zero), 0.0);
}

TEST(RiRCis2, KernelsAgainstNaiveSums) {
  fresh_pool();
  const SystemRiRKernels s(4, 6, 1, 2, 53);
  const SecondOrder naive(s);
  const int32_t No = s.No, Nv = s.Nv;
  const int64_t nov = int64_t{No} * Nv;
  const VecRiRKernels x = random_vector(nov, 9);
  const double x0 = 0.6;
  auto eri = [&](int p, int q, int r, int t) { return s.eri(p, q, r, t); };
  auto O = [&](int i) { return s.occ(i); };
  auto V = [&](int a) { return s.vir(a); };
  auto X = [&](int i, int a) { return x[i * Nv + a]; };
  // Second-order singles terms.
  VecRiRKernels want(nov, 0.0);
  const double e2 = naive.e2();
  for (int i = 0; i < No; ++i)
    for (int a = 0; a < Nv; ++a) {
      // The expected value starts from E2 times X. An occupied-occupied and a virtual-virtual
      // intermediate, both built from tau and an integral, are then subtracted.
      double r = e2 * X(i, a);
      for (int k = 0; k < No; ++k) {
        double xoo = 0.0;
        for (int j = 0; j < No; ++j)
          for (int c = 0; c < Nv; ++c)
            for (int b = 0; b < Nv; ++b)
              xoo += (2 * naive.tau(i, j, c, b) - naive.tau(i, j, b, c)) * eri(O(k), V(c), O(j), V(b));
        r -= xoo * X(k, a);
      }
      for (int b = 0; b < Nv; ++b) {
        double xvv = 0.0;
        for (int i2 = 0; i2 < No; ++i2)
          for (int j = 0; j < No; ++j)
            for (int c = 0; c < Nv; ++c)
              xvv += (2 * naive.tau(i2, j, c, a) - naive.tau(i2, j, a, c)) * eri(O(i2), V(c), O(j), V(b));
        r -= xvv * X(i, b);
      }
      want[i * Nv + a] = r;
    }
  // bx is X contracted with 2(ia|jb) - (ja|ib). It must be complete before the next loop, which
  // applies the same kind of combination again, divided by the doubles denominator, and sums over
  // all of bx.
  VecRiRKernels bx(nov, 0.0);
  for (int i = 0; i < No; ++i)
    for (int a = 0; a < Nv; ++a)
      for (int j = 0; j < No; ++j)
        for (int b = 0; b < Nv; ++b)
          bx[i * Nv + a] += X(j, b) * (2 * eri(O(i), V(a), O(j), V(b)) - eri(O(j), V(a), O(i), V(b)));
  for (int k = 0; k < No; ++k)
    for (int c = 0; c < Nv; ++c)
      for (int i = 0; i < No; ++i)
        for (int a = 0; a < Nv; ++a)
          want[k * Nv + c] += (2 * eri(O(k), V(c), O(i), V(a)) - eri(O(i), V(c), O(k), V(a))) * bx[i * Nv + a] /
                              s.denom(i, k, a, c);
  VecRiRKernels got(nov, 0.0);
  expect_pool_use([&] {
    oo_ri_r_cis2_second_order(got.data(), x.data(), s.Co(), s.Cv(), s.F.data(), s.R.data(), s.A.data(), s.M, s.N,
                              No, Nv);
  }, oo_ri_r_cis2_second_order_scratch(s.M, s.N, No, Nv));
  EXPECT_LT(max_difference(got, want), 1e-11);

  // Coupling through the first-order doubles of (x0, x).
  auto fov = [&](int i, int a) { return s.fock(O(i), V(a)); };
  double want0 = 0.0;
  VecRiRKernels wants(nov, 0.0);
  for (int i = 0; i < No; ++i)
    for (int j = 0; j < No; ++j) {
      std::vector<double> T(Nv * Nv);
      for (int a = 0; a < Nv; ++a)
        for (int b = 0; b < Nv; ++b) {
          // The numerator collects the reference part and the products of Fock elements with
          // singles. Integral terms then replace a virtual index with a plus sign and an occupied
          // index with a minus sign. It keeps its value when (i, a) and (j, b) swap.
          double t = x0 * eri(O(i), V(a), O(j), V(b)) + fov(i, a) * X(j, b) + fov(j, b) * X(i, a);
          for (int c = 0; c < Nv; ++c)
            t += eri(O(j), V(b), V(c), V(a)) * X(i, c) + eri(O(i), V(a), V(c), V(b)) * X(j, c);
          for (int k = 0; k < No; ++k)
            t -= eri(O(j), O(k), O(i), V(a)) * X(k, b) + eri(O(i), O(k), O(j), V(b)) * X(k, a);
          T[a * Nv + b] = t / s.denom(i, j, a, b);
        }
      for (int a = 0; a < Nv; ++a)
        for (int b = 0; b < Nv; ++b) {
          // The spin-summed doubles are projected back onto the reference in want0 and onto the
          // singles in wants, through the same Fock, virtual and occupied terms that built T.
          const double tt = 2 * T[a * Nv + b] - T[b * Nv + a];
          want0 += tt * eri(O(j), V(b), O(i), V(a));
          wants[j * Nv + b] += tt * fov(i, a);
          for (int c = 0; c < Nv; ++c) wants[j * Nv + c] += tt * eri(V(c), V(b), O(i), V(a));
          for (int k = 0; k < No; ++k) wants[k * Nv + b] -= tt * eri(O(i), V(a), O(j), O(k));
        }
    }
  double got0 = 0.0;
  VecRiRKernels gots(nov, 0.0);
  // Both outputs start at zero, so they can be compared directly with the sums.
  oo_ri_r_cis2_doubles_coupling(&got0, gots.data(), x0, x.data(), s.Co(), s.Cv(), s.F.data(), s.R.data(),
                                s.A.data(), s.M, s.N, No, Nv);
  EXPECT_NEAR(got0, want0, 1e-11);
  EXPECT_LT(max_difference(gots, wants), 1e-11);
}

}  // namespace
}  // namespace kelvane
