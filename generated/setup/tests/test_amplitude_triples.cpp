// Triples and quadruples Jacobi steps: the counts of nonzero elements of the
// smallest spaces with distinct indices, full antisymmetry whatever the
// non-canonical elements held, the block denominators of the alpha/beta
// form, the closed-shell projector and inner product.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "generated/setup/amplitude_triples.h"
#include "generated/setup/tests/amplitude_test_support.h"

namespace kelvane {
namespace {

using amplitude_test::random_vector;

std::vector<double> fock_block_amplitude_triples(int n, double base, uint64_t seed) {
  std::vector<double> F = random_vector(int64_t{n} * n, seed);  // garbage off the diagonal
  for (int k = 0; k < n; ++k) F[k * (n + 1)] = base + 0.31 * k;
  return F;
}

int64_t ipow(int64_t x, int n) {
  int64_t r = 1;
  for (int k = 0; k < n; ++k) r *= x;
  return r;
}

// Index tuple of element e of a rank-n array (n virtual, then n occupied).
void decode(int64_t e, int n, int no, int nv, int* idx) {
  for (int k = 0; k < 2 * n; ++k) {
    const int ext = k < n ? nv : no;
    idx[k] = static_cast<int>(e % ext);
    e /= ext;
  }
}

int64_t encode(const int* idx, int n, int no, int nv) {
  int64_t e = 0;
  for (int k = 2 * n - 1; k >= 0; --k) e = e * (k < n ? nv : no) + idx[k];
  return e;
}

// Largest |X(swapped) + X| over the adjacent exchanges of virtual and of
// occupied indices, which generate every permutation.
double antisymmetry_error(const std::vector<double>& X, int n, int no, int nv) {
  double err = 0;
  int idx[8];
  for (int64_t e = 0; e < int64_t(X.size()); ++e) {
    decode(e, n, no, nv, idx);
    for (int t = 0; t + 1 < 2 * n; ++t) {
      if (t == n - 1) continue;  // never exchange a virtual with an occupied index
      std::swap(idx[t], idx[t + 1]);
      err = std::max(err, std::fabs(X[encode(idx, n, no, nv)] + X[e]));
      std::swap(idx[t], idx[t + 1]);
    }
  }
  return err;
}

TEST(AmplitudeTriples, SpinOrbitalUpdatesFillEveryOrbitWithSignedCopies) {
  struct Case {
    int rank, no, nv;
    int64_t nonzero;
  };
  // (n!)^2 elements per orbit of distinct indices; spaces too small for
  // distinct indices come out all zero.
  for (Case c : {Case{3, 3, 3, 36}, Case{3, 2, 4, 0}, Case{3, 4, 2, 0}, Case{3, 3, 4, 36 * 4}, Case{4, 4, 4, 576},
                 Case{4, 3, 5, 0}}) {
    SCOPED_TRACE(c.rank * 100 + c.no * 10 + c.nv);
    const int64_t size = ipow(c.nv, c.rank) * ipow(c.no, c.rank);
    const std::vector<double> Foo = fock_block_amplitude_triples(c.no, -1.7, 1), Fvv = fock_block_amplitude_triples(c.nv, 0.3, 2);
    const std::vector<double> R = random_vector(size, 3), T0 = random_vector(size, 4);
    std::vector<double> T = T0;
    const double shift = 0.2;
    if (c.rank == 3)
      gk_s_amp_t3_update(T.data(), R.data(), Foo.data(), Fvv.data(), shift, c.no, c.nv);
    else
      gk_s_amp_t4_update(T.data(), R.data(), Foo.data(), Fvv.data(), shift, c.no, c.nv);
    int64_t nonzero = 0;
    for (double x : T) nonzero += x != 0.0;
    EXPECT_EQ(nonzero, c.nonzero);
    EXPECT_EQ(antisymmetry_error(T, c.rank, c.no, c.nv), 0.0);
    // The canonical element of the first orbit with distinct indices.
    if (c.nonzero > 0) {
      int idx[8];
      for (int k = 0; k < c.rank; ++k) idx[k] = k, idx[c.rank + k] = k;
      const int64_t e = encode(idx, c.rank, c.no, c.nv);
      double D = 0;
      for (int k = 0; k < c.rank; ++k) D += Foo[k * (c.no + 1)];
      for (int k = 0; k < c.rank; ++k) D -= Fvv[k * (c.nv + 1)];
      EXPECT_DOUBLE_EQ(T[e], T0[e] + R[e] / (D + shift));
    }
  }
}

TEST(AmplitudeTriples, UnrestrictedBlocksUseTheirOwnDenominators) {
  const int noa = 2, nob = 3, nva = 3, nvb = 2;
  const std::vector<double> Fooa = fock_block_amplitude_triples(noa, -1.1, 5), Foob = fock_block_amplitude_triples(nob, -1.3, 6);
  const std::vector<double> Fvva = fock_block_amplitude_triples(nva, 0.2, 7), Fvvb = fock_block_amplitude_triples(nvb, 0.4, 8);
  const int64_t naaa = ipow(nva * noa, 3), nbbb = ipow(nvb * nob, 3);
  const int64_t naab = int64_t{nva} * nva * nvb * noa * noa * nob, nabb = int64_t{nva} * nvb * nvb * noa * nob * nob;
  std::vector<double> T[4] = {std::vector<double>(naaa, 0.0), std::vector<double>(nbbb, 0.0),
                              std::vector<double>(naab, 0.0), std::vector<double>(nabb, 0.0)};
  const std::vector<double> R[4] = {random_vector(naaa, 9), random_vector(nbbb, 10), random_vector(naab, 11),
                                    random_vector(nabb, 12)};
  gk_u_amp_t3_update(T[0].data(), T[1].data(), T[2].data(), T[3].data(), R[0].data(), R[1].data(), R[2].data(),
                     R[3].data(), Fooa.data(), Foob.data(), Fvva.data(), Fvvb.data(), 0.0, noa, nob, nva, nvb);
  // The last element of each block: every index at its largest value.
  auto d = [](const std::vector<double>& F, int n) { return F[(n - 1) * (n + 1)]; };
  const double D[4] = {
      3 * d(Fooa, noa) - 3 * d(Fvva, nva),
      3 * d(Foob, nob) - 3 * d(Fvvb, nvb),
      2 * d(Fooa, noa) + d(Foob, nob) - 2 * d(Fvva, nva) - d(Fvvb, nvb),
      d(Fooa, noa) + 2 * d(Foob, nob) - d(Fvva, nva) - 2 * d(Fvvb, nvb),
  };
  for (int b = 0; b < 4; ++b) EXPECT_NEAR(T[b].back(), R[b].back() / D[b], 1e-14) << b;
}

TEST(AmplitudeTriples, ClosedShellProjectorAndInnerProduct) {
  const int no = 3, nv = 3;
  const int64_t size = ipow(nv * no, 3);
  const std::vector<double> Foo = fock_block_amplitude_triples(no, -1.4, 13), Fvv = fock_block_amplitude_triples(nv, 0.25, 14);
  // Antisymmetric in (a, b) and (i, j): the projector changes nothing and
  // the step is the plain Jacobi step.
  auto pair_antisymmetric = [&](uint64_t seed) {
    std::vector<double> X = random_vector(size, seed);
    std::vector<double> Y(size);
    int idx[6];
    for (int64_t e = 0; e < size; ++e) {
      decode(e, 3, no, nv, idx);
      double v = 0;
      for (int sv = 0; sv < 2; ++sv)
        for (int so = 0; so < 2; ++so) {
          int p[6] = {idx[0], idx[1], idx[2], idx[3], idx[4], idx[5]};
          if (sv) std::swap(p[0], p[1]);
          if (so) std::swap(p[3], p[4]);
          v += (sv == so ? 0.25 : -0.25) * X[encode(p, 3, no, nv)];
        }
      Y[e] = v;
    }
    return Y;
  };
  const std::vector<double> T0 = pair_antisymmetric(15), R = pair_antisymmetric(16);
  std::vector<double> T = T0;
  gk_r_amp_t3_update(T.data(), R.data(), Foo.data(), Fvv.data(), 0.0, no, nv);
  int idx[6];
  double err = 0;
  for (int64_t e = 0; e < size; ++e) {
    decode(e, 3, no, nv, idx);
    const double D = Foo[idx[3] * (no + 1)] + Foo[idx[4] * (no + 1)] + Foo[idx[5] * (no + 1)] -
                     Fvv[idx[0] * (nv + 1)] - Fvv[idx[1] * (nv + 1)] - Fvv[idx[2] * (nv + 1)];
    err = std::max(err, std::fabs(T[e] - (T0[e] + R[e] / D)));
  }
  EXPECT_LT(err, 1e-14);
  // Arbitrary input: the result is antisymmetric in both pairs.
  std::vector<double> G = random_vector(size, 17);
  gk_r_amp_t3_update(G.data(), R.data(), Foo.data(), Fvv.data(), 0.0, no, nv);
  for (int64_t e = 0; e < size; ++e) {
    decode(e, 3, no, nv, idx);
    std::swap(idx[0], idx[1]);
    ASSERT_EQ(G[encode(idx, 3, no, nv)], -G[e]);
    std::swap(idx[0], idx[1]);
    std::swap(idx[3], idx[4]);
    ASSERT_EQ(G[encode(idx, 3, no, nv)], -G[e]);
  }

  // No same-spin component (cyclic sums removed): the product with itself
  // is half the plain square sum.
  std::vector<double> X = random_vector(size, 18), Z(size);
  double half = 0;
  for (int64_t e = 0; e < size; ++e) {
    decode(e, 3, no, nv, idx);
    int b[6] = {idx[1], idx[2], idx[0], idx[3], idx[4], idx[5]}, c[6] = {idx[2], idx[0], idx[1], idx[3], idx[4], idx[5]};
    Z[e] = X[e] - (X[e] + X[encode(b, 3, no, nv)] + X[encode(c, 3, no, nv)]) / 3.0;
  }
  for (double z : Z) half += 0.5 * z * z;
  double out = -1;
  gk_r_amp_t3_dot(Z.data(), Z.data(), &out, no, nv);
  EXPECT_NEAR(out, half, 1e-13);
  // One element: X = Y = 1 at (0,1,2,0,0,0) only: SX = 1 for three cyclic
  // positions, 1/18 each, plus 1/2.
  std::vector<double> one(size, 0.0);
  int p[6] = {0, 1, 2, 0, 0, 0};
  one[encode(p, 3, no, nv)] = 1.0;
  gk_r_amp_t3_dot(one.data(), one.data(), &out, no, nv);
  EXPECT_DOUBLE_EQ(out, 3.0 / 18.0 + 0.5);
}

}  // namespace
}  // namespace kelvane
