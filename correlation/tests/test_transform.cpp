// The four-index transformation against dense sums over random integral
// lists with the full permutational symmetry, and its adjoint.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <cstring>
#include <vector>

#include "correlation/active_space.h"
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
  // Shell s covers the functions bounds[s] to bounds[s + 1] - 1, so there is one entry more than
  // shells. Sizes {1, 3, 5} give 0, 1, 4, 9.
  std::vector<int32_t> bounds;
  Tensor T;
  int32_t N = 0;

  // The running sum of the sizes fixes bounds and N, then the tensor is filled and written out at
  // once. "VTEST" therefore holds the list constructed last, while T keeps the dense values the
  // tests sum over.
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
            // Pairs are ranked by their triangular index, and a second pair ranked above the first
            // is skipped, so each symmetry class draws exactly one number. With (p,q) = (1,0),
            // rank 1, the pair (1,1), rank 2, is skipped here and met later with the two pairs
            // exchanged.
            if (r * (r + 1) / 2 + s > p * (p + 1) / 2 + q) continue;
            const double x = g.next();
            // All eight permutations receive the same x. When indices coincide, some of them name
            // the same element, which is then written again with the same value.
            for (auto [a, b, c, d] : {std::array<int64_t, 4>{p, q, r, s}, {q, p, r, s}, {p, q, s, r}, {q, p, s, r},
                                      {r, s, p, q}, {s, r, p, q}, {r, s, q, p}, {s, r, q, p}})
              T(a, b, c, d) = x;
          }
    write();
  }

  // Record layout: number of blocks (8 bytes), number of values (8), largest block (4), number of
  // shells (4), the ns + 1 bounds (4 each), then the stream. In the stream each block is one label
  // word followed by its values.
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
            // A consumer that applies all eight permutations to a stored value reaches coinciding
            // elements several times, and the weight cancels this. Four different shells give 1/8
            // * 2 * 2 * 2 = 1; I = J with K != L gives 1/8 * 2 * 2 = 1/2, as its four distinct
            // orderings are each met twice.
            double w = 0.125;
            if (K != L) w *= 2;
            if (I != J) w *= 2;
            if (K != I || L != J) w *= 2;
            // Each half of the label packs two shell numbers of 16 bits, so shell numbers must
            // stay below 65536. The eight bytes are copied into a double only to travel in the
            // stream: they are bits, not a number, which is why the tests compare labels with
            // memcmp.
            uint32_t label[2] = {static_cast<uint32_t>(I << 16 | J), static_cast<uint32_t>(K << 16 | L)};
            double word;
            std::memcpy(&word, label, 8);
            words.push_back(word);
            // Within a block k runs slowest and j fastest, so the pair from the second half of the
            // label is the outer one. Reading T(k, l, i, j) instead of T(i, j, k, l) makes no
            // difference because of the pair exchange symmetry.
            int32_t count = 0;
            for (int32_t k = bounds[K]; k < bounds[K + 1]; ++k)
              for (int32_t l = bounds[L]; l < bounds[L + 1]; ++l)
                for (int32_t i = bounds[I]; i < bounds[I + 1]; ++i)
                  for (int32_t j = bounds[J]; j < bounds[J + 1]; ++j, ++count) words.push_back(w * T(k, l, i, j));
            ++nblocks;
            nvalues += count;
            largest = std::max(largest, count);
          }
    // The stream starts right after the bounds, without padding: ten shells have 11 bounds, so it
    // begins at byte 24 + 44 = 68, which is no multiple of 8.
    const int64_t bytes = 24 + 4 * int64_t(bounds.size()) + 8 * int64_t(words.size());
    // A list built later in the same test replaces the earlier one, whose size may differ, so the
    // old record goes before the new one is allocated.
    if (rec_exists("VTEST")) rec_free("VTEST");
    rec_allocate("VTEST", bytes);
    rec_write("VTEST", 0, &nblocks, 8);
    rec_write("VTEST", 8, &nvalues, 8);
    rec_write("VTEST", 16, &largest, 4);
    rec_write("VTEST", 20, &ns, 4);
    rec_write("VTEST", 24, bounds.data(), 4 * int64_t(bounds.size()));
    rec_write("VTEST", 24 + 4 * int64_t(bounds.size()), words.data(), 8 * int64_t(words.size()));
  }

  // Each block adds one label word to its values, hence blocks plus values.
  int64_t stream_words() const {
    int64_t b, v;
    rec_read("VTEST", 0, &b, 8);
    rec_read("VTEST", 8, &v, 8);
    return b + v;
  }
  // Reads from the record rather than from T, so a call made after a back transformation sees the
  // values it has changed. A snapshot taken before is needed to isolate the change.
  std::vector<double> stream() const {
    std::vector<double> w(stream_words());
    rec_read("VTEST", 24 + 4 * int64_t(bounds.size()), w.data(), 8 * int64_t(w.size()));
    return w;
  }
};

// Orbital p is row p, C[p * N + mu]. The rows are neither orthogonal nor normalised; the tested
// identities are algebraic in C and do not need it. Some tests also use this as a plain source of
// random numbers and cut the result to length.
std::vector<double> random_orbitals(int32_t N, uint64_t seed) {
  Random g(seed);
  std::vector<double> C(int64_t{N} * N);
  for (double& x : C) x = g.next();
  return C;
}

void store_vector(const char* name, const std::vector<double>& v) {
  if (rec_exists(name)) rec_free(name);
  rec_allocate(name, 8 * int64_t(v.size()));
  rec_write(name, 0, v.data(), 8 * int64_t(v.size()));
}

std::vector<double> load_vector(const char* name, int64_t count) {
  std::vector<double> v(count);
  rec_read(name, 0, v.data(), 8 * count);
  return v;
}

// Largest difference between the record and the dense sum over sig.
double transform_error(const RandomList& L, const std::vector<double>& C, int32_t first, int32_t nmo) {
  // d counts the packed pairs mu >= nu. The record runs over p, then lam, then the packed pair, so
  // lam is a full index and only (mu nu) is stored as a triangle.
  const int64_t N = L.N, d = N * (N + 1) / 2;
  const std::vector<double> R = load_vector("Rtest", N * d * nmo);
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
    // The batch limit outlives a test, so it is put back to 0, the value of the all-orbitals case
    // below, before the next test runs. The records that exist are then freed in the reverse of
    // the order in which the tests create them.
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
  // The last case has 30 functions and transforms orbitals 4 to 10: seven orbitals are no multiple
  // of the limit 3, so an incomplete last batch is covered too.
  const Case cases[] = {{{5}, 0, 5, 0},                           // one shell: weight 1/8
                        {{1, 3, 5, 1, 3}, 2, 9, 1},               // batch of one orbital
                        {{1, 3, 5, 1, 3}, 0, 13, 0},              // batch of all
                        {{1, 3, 5, 1, 3, 5, 1, 3, 5, 3}, 4, 7, 3}};
  uint64_t seed = 11;
  for (const Case& c : cases) {
    RandomList L(c.sizes, seed++);
    // Only the last case has more than five shells. The check holds it to the premise of more than
    // three chunks, so that a change of sizes cannot quietly drop the chunk boundaries from the
    // test.
    if (c.sizes.size() > 5) {
      EXPECT_GT(L.stream_words(), 3 * 32768);
    }
    const std::vector<double> C = random_orbitals(L.N, seed++);
    store_vector("Ctest", C);
    corr_transform_set_batch_limit(c.batch);
    corr_transform_first_index("Rtest", "VTEST", "Ctest", L.N, c.first, c.nmo);
    EXPECT_LT(transform_error(L, C, c.first, c.nmo), 1e-12) << "functions " << L.N << ", batch " << c.batch;
    // Both records are newer than "VTEST", which the next RandomList frees, so they have to go
    // first.
    rec_free("Rtest");
    rec_free("Ctest");
  }
}

// One call gives two outputs from the same first quarter: "Xtest" with one index of each pair
// transformed, stored as full N by N squares, and "Ytest" with both indices of one pair
// transformed and the other pair packed. For N = 13 and five orbitals that is 169 * 25 = 4225 and
// 91 * 25 = 2275 numbers.
TEST_F(TransformTest, SecondIndexEqualsDenseSums) {
  RandomList L({1, 3, 5, 1, 3}, 31);
  const int64_t N = L.N, d = N * (N + 1) / 2;
  const int32_t first = 2, nmo = 5;
  const std::vector<double> C = random_orbitals(L.N, 33);
  store_vector("Ctest", C);
  corr_transform_first_index("Rtest", "VTEST", "Ctest", L.N, first, nmo);
  corr_transform_second_index("Xtest", "Ytest", "Rtest", "Ctest", L.N, first, nmo);
  const std::vector<double> nono = load_vector("Xtest", N * N * nmo * nmo), nnoo = load_vector("Ytest", d * nmo * nmo);
  double err = 0;
  for (int64_t p = 0; p < nmo; ++p)
    for (int64_t q = 0; q < nmo; ++q)
      for (int64_t lam = 0; lam < N; ++lam)
        for (int64_t mu = 0; mu < N; ++mu) {
          // Here q replaces nu, giving (mu q|lam p). The remaining mu and lam belong to different
          // pairs, so no triangle can be used.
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
          // Here q replaces lam, giving (mu nu|q p). The pair (mu nu) is untouched and keeps its
          // symmetry, so nu <= mu covers it.
          double s = 0;
          for (int64_t lam = 0; lam < N; ++lam)
            for (int64_t sig = 0; sig < N; ++sig)
              s += L.T(mu, nu, lam, sig) * C[(first + p) * N + sig] * C[(first + q) * N + lam];
          err = std::max(err, std::fabs(s - nnoo[(p * nmo + q) * d + mu * (mu + 1) / 2 + nu]));
        }
  EXPECT_LT(err, 1e-12);
  // TearDown does not know "Ytest", so the test has to free it itself.
  for (const char* name : {"Ytest", "Xtest"}) rec_free(name);
}

// Checks <G, T(V)> = <B(G), V> for a random G, which ties the back transformation B to the forward
// one T without a dense reference for B.
TEST_F(TransformTest, BackTransformationIsTheAdjoint) {
  RandomList L({1, 3, 5, 1, 3, 5, 1, 3, 5, 3}, 5);
  const int64_t N = L.N, d = N * (N + 1) / 2;
  const int32_t first = 3, nmo = 6;
  store_vector("Ctest", random_orbitals(L.N, 7));
  corr_transform_set_batch_limit(4);
  corr_transform_first_index("Rtest", "VTEST", "Ctest", L.N, first, nmo);
  const std::vector<double> TV = load_vector("Rtest", N * d * nmo);
  Random g(9);
  std::vector<double> G(TV.size());
  for (double& x : G) x = g.next();
  // <G, T(V)> with the triangles as full symmetric matrices.
  double forward = 0;
  for (int64_t t = 0; t < int64_t(G.size()); ++t) {
    const int64_t k = t % d;
    // Inverts k = mu (mu + 1) / 2 + nu. For k = 4 the root is 5.74, so mu = int(2.37) = 2 and nu =
    // 4 - 3 = 1. An off-diagonal pair counts twice below because only one of its two orders is
    // stored.
    const int64_t mu = static_cast<int64_t>((std::sqrt(8.0 * k + 1) - 1) / 2), nu = k - mu * (mu + 1) / 2;
    forward += (mu == nu ? 1.0 : 2.0) * G[t] * TV[t];
  }
  // The back transformation adds to the stored values in place, so the stream is saved first and
  // the contribution is found as a difference. G takes the place of the forward result in "Rtest",
  // which was read into TV above.
  const std::vector<double> before = L.stream();
  rec_write("Rtest", 0, G.data(), 8 * int64_t(G.size()));
  corr_back_transform_first_index("Rtest", "VTEST", "Ctest", L.N, first, nmo);
  const std::vector<double> after = L.stream();
  // Labels unchanged; <B(G), V> over the stored values.
  double backward = 0, scale = 0;
  const std::vector<int32_t>& B = L.bounds;
  // The stream has no index, so the walk decodes each label to find the block length n: the values
  // lie at at + 1 to at + n and the next label at at + 1 + n.
  for (size_t at = 0; at < before.size();) {
    EXPECT_EQ(std::memcmp(&before[at], &after[at], 8), 0);
    uint32_t label[2];
    std::memcpy(label, &before[at], 8);
    auto size = [&](uint32_t s) { return int64_t{B[s + 1] - B[s]}; };
    const int64_t n = size(label[0] >> 16) * size(label[0] & 0xffff) * size(label[1] >> 16) * size(label[1] & 0xffff);
    for (int64_t v = at + 1; v <= int64_t(at) + n; ++v) {
      // No weight is applied here: the stored values already carry theirs, and the forward result
      // is linear in the stored values themselves.
      backward += (after[v] - before[v]) * before[v];
      scale = std::max(scale, std::fabs(after[v] - before[v]));
    }
    at += 1 + n;
  }
  // Without this, a back transformation that wrote nothing would be told apart from a correct one
  // only by the next line; it also shows that the change is well above rounding.
  EXPECT_GT(scale, 0.1);
  EXPECT_NEAR(backward, forward, 1e-10 * std::fabs(forward));

  // A zero record changes nothing.
  std::vector<double> zero(G.size(), 0.0);
  // Adding zero must reproduce the stream bit for bit, labels included, hence memcmp and no
  // tolerance.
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
  // Holds count pairs of matrices: number 2p is X_p and number 2p + 1 is its partner Y_p, the
  // layout in which the density contraction reads them.
  std::vector<double> X(2 * count * nn);
  for (double& x : X) x = g.next();
  // Matrices D_p = X_p for the exchange contraction.
  std::vector<double> D(count * nn);
  for (int32_t p = 0; p < count; ++p)
    for (int64_t k = 0; k < nn; ++k) D[p * nn + k] = X[2 * p * nn + k];
  store_vector("Ctest", D);
  store_vector("Rtest", std::vector<double>(count * nn, 0.0));
  // The sums below expect exactly one contraction in "Rtest" after both calls, so the call with a
  // fit pointer must leave no extra contribution behind. The fit count it returns must be at least
  // one matrix.
  int32_t fit = 0;
  corr_stored_integral_exchange_multi("Rtest", "Ctest", "VTEST", &fit, count);
  EXPECT_GE(fit, 1);
  corr_stored_integral_exchange_multi("Rtest", "Ctest", "VTEST", nullptr, count);
  const std::vector<double> F = load_vector("Rtest", count * nn);
  double err = 0, forward = 0;
  for (int32_t p = 0; p < count; ++p)
    for (int64_t r = 0; r < N; ++r)
      for (int64_t c = 0; c < N; ++c) {
        // Exchange pattern: F(r, c) is the sum of (r l|c t) D(l, t), with the density indices
        // taken from different pairs. The sum of Y_p F_p collected alongside is the left side of
        // the transpose check at the end.
        double s = 0;
        for (int64_t l = 0; l < N; ++l)
          for (int64_t t = 0; t < N; ++t) s += L.T(r, l, c, t) * D[p * nn + l * N + t];
        err = std::max(err, std::fabs(s - F[p * nn + r * N + c]));
        forward += X[(2 * p + 1) * nn + r * N + c] * F[p * nn + r * N + c];
      }
  EXPECT_LT(err, 1e-11);
  // The density contraction adds <Y, E_q(X)> to every stored value q.
  const std::vector<double> before = L.stream();
  store_vector("Xtest", X);
  corr_stored_integral_exchange_density("Xtest", "VTEST", nullptr, count);
  const std::vector<double> after = L.stream();
  double backward = 0;
  // Same walk as in the adjoint test: change times old stored value, summed over all blocks, must
  // equal the forward sum.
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
  // Two shells make three pairs, each with two third shells: six triples, plus one entry for the
  // end.
  int64_t offsets[2 * 3 + 1];
  int32_t sizes[2];
  // Sizes 1 and 3 give triples of 1, 3, 3, 9, 9 and 27 functions, whose running sums are the
  // expected offsets. The total 52 is also the four functions times the 13 packed-shell pair
  // functions.
  corr_shell_triple_offsets(offsets, sizes, bounds, 2);
  // Pairs (0,0), (1,0), (1,1), each with shells 0 and 1.
  const int64_t expect[] = {0, 1, 4, 7, 16, 25, 52};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(offsets[k], expect[k]) << k;
  EXPECT_EQ(offsets[6], 4 * (1 + 3 + 9));
  corr_shell_triple_offsets(offsets, sizes, bounds, 0);
  EXPECT_EQ(offsets[0], 0);
  // The expected results equal the larger of the default and the block size plus two: 32765 + 2
  // still fits in 32768, while 40000 needs 40002.
  EXPECT_EQ(corr_chunk_words(32765, 32768), 32768);
  EXPECT_EQ(corr_chunk_words(40000, 32768), 40002);
  EXPECT_EQ(corr_chunk_words(262141, 262144), 262144);
  EXPECT_EQ(corr_chunk_words(300000, 262144), 300002);
}

// The active-space chain: dense sums of the orbital quarters.
struct ActiveDense {
  int64_t N, m;
  std::vector<double> M;  // (mu t|i w) for mu basis, t i w subspace: ((mu m + t) m + i) m + w
  std::vector<double> O;  // (u t|i w) over the subspace
  ActiveDense(const RandomList& L, const std::vector<double>& C, int64_t first, int64_t count) : N(L.N), m(count) {
    // Quarter by quarter: sig -> w, lam -> i, nu -> t, mu -> u.
    auto c = [&](int64_t p, int64_t mu) { return C[(first + p) * N + mu]; };
    // Transforming one index at a time keeps the reference affordable, since each step sums over a
    // single basis index. In a the order is mu, nu, lam, w; in b it is mu, nu, i, w.
    std::vector<double> a(N * N * N * m, 0.0), b(N * N * m * m, 0.0);
    // x stands for the joined index (mu nu lam), as T.v is flat with the last index fastest.
    for (int64_t x = 0; x < N * N * N; ++x)
      for (int64_t w = 0; w < m; ++w) {
        double s = 0;
        for (int64_t sig = 0; sig < N; ++sig) s += L.T.v[x * N + sig] * c(w, sig);
        a[x * m + w] = s;
      }
    for (int64_t x = 0; x < N * N; ++x)
      for (int64_t i = 0; i < m; ++i)
        for (int64_t w = 0; w < m; ++w) {
          double s = 0;
          for (int64_t lam = 0; lam < N; ++lam) s += a[(x * N + lam) * m + w] * c(i, lam);
          b[(x * m + i) * m + w] = s;
        }
    M.assign(N * m * m * m, 0.0);
    for (int64_t mu = 0; mu < N; ++mu)
      for (int64_t t = 0; t < m; ++t)
        for (int64_t y = 0; y < m * m; ++y) {
          double s = 0;
          for (int64_t nu = 0; nu < N; ++nu) s += b[(mu * N + nu) * m * m + y] * c(t, nu);
          M[(mu * m + t) * m * m + y] = s;
        }
    O.assign(m * m * m * m, 0.0);
    for (int64_t u = 0; u < m; ++u)
      for (int64_t y = 0; y < m * m * m; ++y) {
        double s = 0;
        for (int64_t mu = 0; mu < N; ++mu) s += M[mu * m * m * m + y] * c(u, mu);
        O[u * m * m * m + y] = s;
      }
  }
};

class ActiveSpaceTest : public TransformTest {
 protected:
  void TearDown() override {
    // The store frees the last record first.
    for (const char* name : {"htest", "Dctest", "Fctest", "Htest", "Bnnno", "Bnnoo", "Bnooo", "Poooo", "Gtest",
                             "Rmat", "Roooo", "Rnooo", "Rnnoo", "Rnnno"})
      if (rec_exists(name)) rec_free(name);
    // The base class frees "Ctest" and "VTEST", which are older than the records above, so it has
    // to run last.
    TransformTest::TearDown();
  }
  // The forward chain up to the gathered pair matrix.
  void forward(const RandomList& L, int32_t first, int32_t count) {
    const int64_t P = int64_t{count} * (count + 1) / 2;
    corr_transform_first_index("Rnnno", "VTEST", "Ctest", L.N, first, count);
    // The null name leaves out the output with one index transformed in each pair; the chain goes
    // on from the packed one alone.
    corr_transform_second_index(nullptr, "Rnnoo", "Rnnno", "Ctest", L.N, first, count);
    corr_transform_third_index("Rnooo", "Rnnoo", "Ctest", L.N, first, count);
    corr_transform_fourth_index("Roooo", "Rnooo", "Ctest", L.N, first, count);
    // The gather step writes into a record allocated here: the lower triangle of a P by P matrix
    // over orbital pairs. Four orbitals give P = 10 and 55 numbers, 440 bytes.
    rec_allocate("Rmat", 8 * P * (P + 1) / 2);
    corr_gather_active_integrals("Rmat", "Roooo", count);
  }
};

TEST_F(ActiveSpaceTest, ForwardChainEqualsDenseTransformation) {
  RandomList L({1, 3, 5, 1, 3}, 41);
  const int32_t first = 2, count = 4;
  const int64_t N = L.N, m = count, P = m * (m + 1) / 2;
  const std::vector<double> C = random_orbitals(L.N, 43);
  store_vector("Ctest", C);
  forward(L, first, count);
  const ActiveDense ref(L, C, first, count);
  // "Rnooo" has the index order of the reference M reversed: w slowest and mu fastest.
  const std::vector<double> nooo = load_vector("Rnooo", m * m * m * N), A = load_vector("Rmat", P * (P + 1) / 2);
  double err = 0;
  for (int64_t w = 0; w < m; ++w)
    for (int64_t i = 0; i < m; ++i)
      for (int64_t t = 0; t < m; ++t)
        for (int64_t mu = 0; mu < N; ++mu)
          err = std::max(err, std::fabs(nooo[((w * m + i) * m + t) * N + mu] - ref.M[((mu * m + t) * m + i) * m + w]));
  EXPECT_LT(err, 1e-12);
  // Element (pair(w, v), pair(t, u)) of the gathered matrix is (t u|v w).
  err = 0;
  for (int64_t w = 0; w < m; ++w)
    for (int64_t v = 0; v <= w; ++v)
      for (int64_t t = 0; t < m; ++t)
        for (int64_t u = 0; u <= t; ++u) {
          const int64_t f = w * (w + 1) / 2 + v, g = t * (t + 1) / 2 + u;
          // Only the lower triangle is stored, so the larger pair index is the row. Pairs (2,1)
          // and (3,0) have f = 4 and g = 6, which is element 6 * 7 / 2 + 4 = 25.
          const double got = A[std::max(f, g) * (std::max(f, g) + 1) / 2 + std::min(f, g)];
          err = std::max(err, std::fabs(got - ref.O[((t * m + u) * m + v) * m + w]));
        }
  EXPECT_LT(err, 1e-12);
}

TEST_F(ActiveSpaceTest, ScatterAndBackTransformationAreTheAdjointOfTheChain) {
  // <G, T(V)> = <B(G), V>: G a random pair matrix (the second slot of its
  // record), T the forward chain after the first quarter, B the scatter and
  // the three back steps; both sides sum over all ordered indices.
  RandomList L({1, 3, 5, 1, 3}, 51);
  const int32_t first = 3, count = 5;
  const int64_t N = L.N, m = count, P = m * (m + 1) / 2, T = P * (P + 1) / 2, d = N * (N + 1) / 2;
  const std::vector<double> C = random_orbitals(L.N, 53);
  store_vector("Ctest", C);
  forward(L, first, count);
  // Used only as a random source: far more numbers are drawn than needed and the first 2T are
  // kept, two slots of T each. The argument 1 of the scatter selects the second slot, which the
  // sum below reads from G[T] on.
  std::vector<double> G = random_orbitals(static_cast<int32_t>(2 * T), 55);
  G.resize(2 * T);
  store_vector("Gtest", G);
  corr_scatter_active_density("Gtest", "Poooo", 1, count);
  corr_back_transform_fourth_index("Poooo", "Bnooo", "Ctest", L.N, first, count);
  corr_back_transform_third_index("Bnooo", "Bnnoo", "Ctest", L.N, first, count);
  corr_back_transform_second_index("Bnnoo", "Bnnno", "Ctest", L.N, first, count);
  const std::vector<double> A = load_vector("Rmat", T), B = load_vector("Bnnno", m * N * d), R = load_vector("Rnnno", m * N * d);
  // Gives 1 for a pair (p, p) and 2 for any other, as the triangle stores one of two orders. For f
  // = 5, p = 2 and 3 + 2 = 5, so the weight is 1; f = 4 gives 2.
  auto weight = [&](int64_t f) {
    int64_t p = 0;
    while ((p + 1) * (p + 2) / 2 <= f) ++p;
    return f == p * (p + 1) / 2 + p ? 1.0 : 2.0;
  };
  double lhs = 0, rhs = 0;
  for (int64_t f = 0; f < P; ++f)
    for (int64_t g = 0; g <= f; ++g) lhs += (f == g ? 1.0 : 2.0) * weight(f) * weight(g) * G[T + f * (f + 1) / 2 + g] *
                                           A[f * (f + 1) / 2 + g];
  // The back steps end at the first-quarter record, so B is paired with "Rnnno". Its orbital and
  // lam indices are stored in full; only (mu nu) needs the factor 2.
  for (int64_t x = 0; x < m * N; ++x)
    for (int64_t mu = 0, k = 0; mu < N; ++mu)
      for (int64_t nu = 0; nu <= mu; ++nu, ++k) rhs += (mu == nu ? 1.0 : 2.0) * B[x * d + k] * R[x * d + k];
  EXPECT_NEAR(lhs, rhs, 1e-10 * std::fabs(lhs));
  // Rules out agreement of two vanishing sums.
  EXPECT_GT(std::fabs(lhs), 1e-3);
}

TEST_F(ActiveSpaceTest, CoreHamiltonianEqualsDenseSums) {
  RandomList L({1, 3, 5, 1, 3}, 61);
  const int64_t N = L.N, d = N * (N + 1) / 2;
  const std::vector<double> C = random_orbitals(L.N, 63);
  std::vector<double> H = random_orbitals(L.N, 65);
  H.resize(d);
  store_vector("Ctest", C);
  store_vector("Htest", H);
  // With first = 0 there are no inactive orbitals, so D is zero and F must equal H; with first = 3
  // both two-electron terms are tested.
  for (const int32_t first : {0, 3}) {
    const int32_t count = 4;
    const int64_t m = count, P = m * (m + 1) / 2;
    for (const char* name : {"htest", "Dctest", "Fctest"})
      if (rec_exists(name)) rec_free(name);
    for (auto [name, size] : {std::pair{"Fctest", d}, {"Dctest", d}, {"htest", P}}) rec_allocate(name, 8 * size);
    // The energy is passed in and out: the call adds the inactive part to what is there, and the
    // start value 1.5 would show if it were overwritten.
    double energy = 1.5;
    corr_active_core_hamiltonian("htest", "Fctest", "Dctest", "Ctest", "Htest", "VTEST", &energy, L.N, first, count);
    // Dense: D(mu nu) = sum_i C C, F = H + sum D [2(mu nu|lam sig) - (mu lam|nu sig)].
    std::vector<double> D(N * N, 0.0), F(N * N);
    for (int64_t i = 0; i < first; ++i)
      for (int64_t mu = 0; mu < N; ++mu)
        for (int64_t nu = 0; nu < N; ++nu) D[mu * N + nu] += C[i * N + mu] * C[i * N + nu];
    double e = 1.5;
    for (int64_t mu = 0; mu < N; ++mu)
      for (int64_t nu = 0; nu < N; ++nu) {
        const double h = H[std::max(mu, nu) * (std::max(mu, nu) + 1) / 2 + std::min(mu, nu)];
        double g = 0;
        for (int64_t lam = 0; lam < N; ++lam)
          for (int64_t sig = 0; sig < N; ++sig)
            g += D[lam * N + sig] * (2 * L.T(mu, nu, lam, sig) - L.T(mu, lam, nu, sig));
        F[mu * N + nu] = h + g;
        // D carries no factor 2 for double occupation; the factors stand in 2h + g instead, which
        // equals h + F.
        e += D[mu * N + nu] * (2 * h + g);
      }
    const std::vector<double> Fc = load_vector("Fctest", d), Dc = load_vector("Dctest", d), hs = load_vector("htest", P);
    double err = 0;
    for (int64_t mu = 0, k = 0; mu < N; ++mu)
      for (int64_t nu = 0; nu <= mu; ++nu, ++k)
        err = std::max({err, std::fabs(Fc[k] - F[mu * N + nu]), std::fabs(Dc[k] - D[mu * N + nu])});
    for (int64_t t = 0, k = 0; t < m; ++t)
      for (int64_t u = 0; u <= t; ++u, ++k) {
        double s = 0;
        for (int64_t mu = 0; mu < N; ++mu)
          for (int64_t nu = 0; nu < N; ++nu) s += C[(first + t) * N + mu] * F[mu * N + nu] * C[(first + u) * N + nu];
        err = std::max(err, std::fabs(hs[k] - s));
      }
    EXPECT_LT(err, 1e-11) << "inactive orbitals " << first;
    EXPECT_NEAR(energy, e, 1e-10) << "inactive orbitals " << first;
    // Exact equality is right here: with no inactive orbitals there is nothing to add, not even
    // rounding.
    if (first == 0) {
      EXPECT_EQ(energy, 1.5);
    }
  }
}

}  // namespace
}  // namespace kelvane
