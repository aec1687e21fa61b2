// The four-index transformation against dense sums over random integral
// lists with the full permutational symmetry, and its adjoint.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <cstring>
#include <vector>

#include "correlation/list_kernels.h"
#include "correlation/transform.h"
#include "integrals/fock/tests/fock_test_support.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using fock_test::Random;
using fock_test::Tensor;

// A random tensor with the eight-fold symmetry over shells of the given
// sizes, and its list record "VTEST" (weights 1/8, doubled for each
// distinct pair and for distinct pairs of pairs).
struct RandomList {
  std::vector<int32_t> bounds;
  Tensor T;
  int32_t N = 0;

  RandomList(const std::vector<int32_t>& sizes, uint64_t seed) {
    bounds.push_back(0);
    for (int32_t s : sizes) bounds.push_back(bounds.back() + s);
    N = bounds.back();
    T = Tensor(N);
    Random g(seed);
    for (int64_t p = 0; p < N; ++p)
      for (int64_t q = 0; q <= p; ++q)
        for (int64_t r = 0; r < N; ++r)
          for (int64_t s = 0; s <= r; ++s) {
            if (r * (r + 1) / 2 + s > p * (p + 1) / 2 + q) continue;
            const double x = g.next();
            for (auto [a, b, c, d] : {std::array<int64_t, 4>{p, q, r, s}, {q, p, r, s}, {p, q, s, r}, {q, p, s, r},
                                      {r, s, p, q}, {s, r, p, q}, {r, s, q, p}, {s, r, q, p}})
              T(a, b, c, d) = x;
          }
    write();
  }

  void write() {
    const int32_t ns = static_cast<int32_t>(bounds.size()) - 1;
    std::vector<double> words;
    int64_t nblocks = 0, nvalues = 0;
    int32_t largest = 0;
    for (int32_t I = 0; I < ns; ++I)
      for (int32_t J = 0; J <= I; ++J)
        for (int32_t K = 0; K < ns; ++K)
          for (int32_t L = 0; L <= K; ++L) {
            if (K * (K + 1) / 2 + L > I * (I + 1) / 2 + J) continue;
            double w = 0.125;
            if (K != L) w *= 2;
            if (I != J) w *= 2;
            if (K != I || L != J) w *= 2;
            uint32_t label[2] = {static_cast<uint32_t>(I << 16 | J), static_cast<uint32_t>(K << 16 | L)};
            double word;
            std::memcpy(&word, label, 8);
            words.push_back(word);
            int32_t count = 0;
            for (int32_t k = bounds[K]; k < bounds[K + 1]; ++k)
              for (int32_t l = bounds[L]; l < bounds[L + 1]; ++l)
                for (int32_t i = bounds[I]; i < bounds[I + 1]; ++i)
                  for (int32_t j = bounds[J]; j < bounds[J + 1]; ++j, ++count) words.push_back(w * T(k, l, i, j));
            ++nblocks;
            nvalues += count;
            largest = std::max(largest, count);
          }
    const int64_t bytes = 24 + 4 * int64_t(bounds.size()) + 8 * int64_t(words.size());
    if (rec_exists("VTEST")) rec_free("VTEST");
    rec_allocate("VTEST", bytes);
    rec_write("VTEST", 0, &nblocks, 8);
    rec_write("VTEST", 8, &nvalues, 8);
    rec_write("VTEST", 16, &largest, 4);
    rec_write("VTEST", 20, &ns, 4);
    rec_write("VTEST", 24, bounds.data(), 4 * int64_t(bounds.size()));
    rec_write("VTEST", 24 + 4 * int64_t(bounds.size()), words.data(), 8 * int64_t(words.size()));
  }

  int64_t stream_words() const {
    int64_t b, v;
    rec_read("VTEST", 0, &b, 8);
    rec_read("VTEST", 8, &v, 8);
    return b + v;
  }
  std::vector<double> stream() const {
    std::vector<double> w(stream_words());
    rec_read("VTEST", 24 + 4 * int64_t(bounds.size()), w.data(), 8 * int64_t(w.size()));
    return w;
  }
};

std::vector<double> random_orbitals(int32_t N, uint64_t seed) {
  Random g(seed);
  std::vector<double> C(int64_t{N} * N);
  for (double& x : C) x = g.next();
  return C;
}

void put(const char* name, const std::vector<double>& v) {
  if (rec_exists(name)) rec_free(name);
  rec_allocate(name, 8 * int64_t(v.size()));
  rec_write(name, 0, v.data(), 8 * int64_t(v.size()));
}

std::vector<double> get(const char* name, int64_t count) {
  std::vector<double> v(count);
  rec_read(name, 0, v.data(), 8 * count);
  return v;
}

// Largest difference between the record and the dense sum over sig.
double transform_error(const RandomList& L, const std::vector<double>& C, int32_t first, int32_t nmo) {
  const int64_t N = L.N, d = N * (N + 1) / 2;
  const std::vector<double> R = get("Rtest", N * d * nmo);
  double err = 0;
  for (int64_t p = 0; p < nmo; ++p)
    for (int64_t lam = 0; lam < N; ++lam)
      for (int64_t mu = 0; mu < N; ++mu)
        for (int64_t nu = 0; nu <= mu; ++nu) {
          double s = 0;
          for (int64_t sig = 0; sig < N; ++sig) s += L.T(mu, nu, lam, sig) * C[(first + p) * N + sig];
          err = std::max(err, std::fabs(s - R[(p * N + lam) * d + mu * (mu + 1) / 2 + nu]));
        }
  return err;
}

class TransformTest : public ::testing::Test {
 protected:
  void SetUp() override { fock_test::ensure_runtime(); }
  void TearDown() override {
    corr_transform_set_batch_limit(0);
    for (const char* name : {"Xtest", "Rtest", "Ctest", "VTEST"})
      if (rec_exists(name)) rec_free(name);
  }
};

TEST_F(TransformTest, FirstIndexEqualsDenseSumForAnyBatch) {
  // Thirty functions: the stream spans several 32768-word chunks, so blocks
  // straddle and end at chunk boundaries.
  struct Case {
    std::vector<int32_t> sizes;
    int32_t first, nmo, batch;
  };
  const Case cases[] = {{{5}, 0, 5, 0},                           // one shell: weight 1/8
                        {{1, 3, 5, 1, 3}, 2, 9, 1},               // batch of one orbital
                        {{1, 3, 5, 1, 3}, 0, 13, 0},              // batch of all
                        {{1, 3, 5, 1, 3, 5, 1, 3, 5, 3}, 4, 7, 3}};
  uint64_t seed = 11;
  for (const Case& c : cases) {
    RandomList L(c.sizes, seed++);
    if (c.sizes.size() > 5) {
      EXPECT_GT(L.stream_words(), 3 * 32768);
    }
    const std::vector<double> C = random_orbitals(L.N, seed++);
    put("Ctest", C);
    corr_transform_set_batch_limit(c.batch);
    corr_transform_first_index("Rtest", "VTEST", "Ctest", L.N, c.first, c.nmo);
    EXPECT_LT(transform_error(L, C, c.first, c.nmo), 1e-12) << "functions " << L.N << ", batch " << c.batch;
    rec_free("Rtest");
    rec_free("Ctest");
  }
}

TEST_F(TransformTest, SecondIndexEqualsDenseSums) {
  RandomList L({1, 3, 5, 1, 3}, 31);
  const int64_t N = L.N, d = N * (N + 1) / 2;
  const int32_t first = 2, nmo = 5;
  const std::vector<double> C = random_orbitals(L.N, 33);
  put("Ctest", C);
  corr_transform_first_index("Rtest", "VTEST", "Ctest", L.N, first, nmo);
  corr_transform_second_index("Xtest", "Ytest", "Rtest", "Ctest", L.N, first, nmo);
  const std::vector<double> nono = get("Xtest", N * N * nmo * nmo), nnoo = get("Ytest", d * nmo * nmo);
  double err = 0;
  for (int64_t p = 0; p < nmo; ++p)
    for (int64_t q = 0; q < nmo; ++q)
      for (int64_t lam = 0; lam < N; ++lam)
        for (int64_t mu = 0; mu < N; ++mu) {
          double s = 0;
          for (int64_t nu = 0; nu < N; ++nu)
            for (int64_t sig = 0; sig < N; ++sig)
              s += L.T(mu, nu, lam, sig) * C[(first + p) * N + sig] * C[(first + q) * N + nu];
          err = std::max(err, std::fabs(s - nono[((p * nmo + q) * N + lam) * N + mu]));
        }
  for (int64_t p = 0; p < nmo; ++p)
    for (int64_t q = 0; q < nmo; ++q)
      for (int64_t mu = 0; mu < N; ++mu)
        for (int64_t nu = 0; nu <= mu; ++nu) {
          double s = 0;
          for (int64_t lam = 0; lam < N; ++lam)
            for (int64_t sig = 0; sig < N; ++sig)
              s += L.T(mu, nu, lam, sig) * C[(first + p) * N + sig] * C[(first + q) * N + lam];
          err = std::max(err, std::fabs(s - nnoo[(p * nmo + q) * d + mu * (mu + 1) / 2 + nu]));
        }
  EXPECT_LT(err, 1e-12);
  for (const char* name : {"Ytest", "Xtest"}) rec_free(name);
}

TEST_F(TransformTest, BackTransformationIsTheAdjoint) {
  RandomList L({1, 3, 5, 1, 3, 5, 1, 3, 5, 3}, 5);
  const int64_t N = L.N, d = N * (N + 1) / 2;
  const int32_t first = 3, nmo = 6;
  put("Ctest", random_orbitals(L.N, 7));
  corr_transform_set_batch_limit(4);
  corr_transform_first_index("Rtest", "VTEST", "Ctest", L.N, first, nmo);
  const std::vector<double> TV = get("Rtest", N * d * nmo);
  Random g(9);
  std::vector<double> G(TV.size());
  for (double& x : G) x = g.next();
  // <G, T(V)> with the triangles as full symmetric matrices.
  double forward = 0;
  for (int64_t t = 0; t < int64_t(G.size()); ++t) {
    const int64_t k = t % d;
    const int64_t mu = static_cast<int64_t>((std::sqrt(8.0 * k + 1) - 1) / 2), nu = k - mu * (mu + 1) / 2;
    forward += (mu == nu ? 1.0 : 2.0) * G[t] * TV[t];
  }
  const std::vector<double> before = L.stream();
  rec_write("Rtest", 0, G.data(), 8 * int64_t(G.size()));
  corr_back_transform_first_index("Rtest", "VTEST", "Ctest", L.N, first, nmo);
  const std::vector<double> after = L.stream();
  // Labels unchanged; <B(G), V> over the stored values.
  double backward = 0, scale = 0;
  const std::vector<int32_t>& B = L.bounds;
  for (size_t at = 0; at < before.size();) {
    EXPECT_EQ(std::memcmp(&before[at], &after[at], 8), 0);
    uint32_t label[2];
    std::memcpy(label, &before[at], 8);
    auto size = [&](uint32_t s) { return int64_t{B[s + 1] - B[s]}; };
    const int64_t n = size(label[0] >> 16) * size(label[0] & 0xffff) * size(label[1] >> 16) * size(label[1] & 0xffff);
    for (int64_t v = at + 1; v <= int64_t(at) + n; ++v) {
      backward += (after[v] - before[v]) * before[v];
      scale = std::max(scale, std::fabs(after[v] - before[v]));
    }
    at += 1 + n;
  }
  EXPECT_GT(scale, 0.1);
  EXPECT_NEAR(backward, forward, 1e-10 * std::fabs(forward));

  // A zero record changes nothing.
  std::vector<double> zero(G.size(), 0.0);
  rec_write("Rtest", 0, zero.data(), 8 * int64_t(zero.size()));
  corr_back_transform_first_index("Rtest", "VTEST", "Ctest", L.N, first, nmo);
  const std::vector<double> again = L.stream();
  EXPECT_EQ(std::memcmp(again.data(), after.data(), 8 * after.size()), 0);
}

TEST_F(TransformTest, ExchangeContractionAndItsDensityTranspose) {
  RandomList L({1, 3, 5, 1, 3, 5, 1, 3, 5, 3}, 21);
  const int64_t N = L.N, nn = N * N;
  const int32_t count = 3;
  Random g(23);
  std::vector<double> X(2 * count * nn);
  for (double& x : X) x = g.next();
  // Matrices D_p = X_p for the exchange contraction.
  std::vector<double> D(count * nn);
  for (int32_t p = 0; p < count; ++p)
    for (int64_t k = 0; k < nn; ++k) D[p * nn + k] = X[2 * p * nn + k];
  put("Ctest", D);
  put("Rtest", std::vector<double>(count * nn, 0.0));
  int32_t fit = 0;
  corr_stored_integral_exchange_multi("Rtest", "Ctest", "VTEST", &fit, count);
  EXPECT_GE(fit, 1);
  corr_stored_integral_exchange_multi("Rtest", "Ctest", "VTEST", nullptr, count);
  const std::vector<double> F = get("Rtest", count * nn);
  double err = 0, forward = 0;
  for (int32_t p = 0; p < count; ++p)
    for (int64_t r = 0; r < N; ++r)
      for (int64_t c = 0; c < N; ++c) {
        double s = 0;
        for (int64_t l = 0; l < N; ++l)
          for (int64_t t = 0; t < N; ++t) s += L.T(r, l, c, t) * D[p * nn + l * N + t];
        err = std::max(err, std::fabs(s - F[p * nn + r * N + c]));
        forward += X[(2 * p + 1) * nn + r * N + c] * F[p * nn + r * N + c];
      }
  EXPECT_LT(err, 1e-11);
  // The density contraction adds <Y, E_q(X)> to every stored value q.
  const std::vector<double> before = L.stream();
  put("Xtest", X);
  corr_stored_integral_exchange_density("Xtest", "VTEST", nullptr, count);
  const std::vector<double> after = L.stream();
  double backward = 0;
  for (size_t at = 0; at < before.size();) {
    EXPECT_EQ(std::memcmp(&before[at], &after[at], 8), 0);
    uint32_t label[2];
    std::memcpy(label, &before[at], 8);
    auto size = [&](uint32_t s) { return int64_t{L.bounds[s + 1] - L.bounds[s]}; };
    const int64_t n = size(label[0] >> 16) * size(label[0] & 0xffff) * size(label[1] >> 16) * size(label[1] & 0xffff);
    for (int64_t v = at + 1; v <= int64_t(at) + n; ++v) backward += (after[v] - before[v]) * before[v];
    at += 1 + n;
  }
  EXPECT_NEAR(backward, forward, 1e-10 * std::fabs(forward));
}

TEST_F(TransformTest, ShellTripleOffsetsAndChunkWords) {
  const int32_t bounds[] = {0, 1, 4};
  int64_t offsets[2 * 3 + 1];
  int32_t sizes[2];
  corr_shell_triple_offsets(offsets, sizes, bounds, 2);
  // Pairs (0,0), (1,0), (1,1), each with shells 0 and 1.
  const int64_t expect[] = {0, 1, 4, 7, 16, 25, 52};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(offsets[k], expect[k]) << k;
  EXPECT_EQ(offsets[6], 4 * (1 + 3 + 9));
  corr_shell_triple_offsets(offsets, sizes, bounds, 0);
  EXPECT_EQ(offsets[0], 0);
  EXPECT_EQ(corr_chunk_words(32765, 32768), 32768);
  EXPECT_EQ(corr_chunk_words(40000, 32768), 40002);
  EXPECT_EQ(corr_chunk_words(262141, 262144), 262144);
  EXPECT_EQ(corr_chunk_words(300000, 262144), 300002);
}

}  // namespace
}  // namespace kelvane
