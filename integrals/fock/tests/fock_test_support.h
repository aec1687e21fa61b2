// Helpers of the Fock-build tests: the run-time services, dense reference
// contractions of a full n^4 tensor, and an independent reader that expands
// an integral block list back into the full tensor.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "molecule/tests/basis_test_support.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane::fock_test {

using testing_support::fatal_output;
using testing_support::printed;

// The pool (created once per process) and a fresh memory-mode record store.
inline void ensure_runtime() { basis_test::ensure_runtime(); }

// Full tensor T[((p n + q) n + r) n + s] = (pq|rs).
struct Tensor {
  int64_t n = 0;
  // Holds n^4 doubles, so the helpers suit only small bases: n = 50 already takes 50 MB.
  std::vector<double> v;
  explicit Tensor(int64_t size = 0) : n(size), v(size * size * size * size, 0.0) {}
  double& operator()(int64_t p, int64_t q, int64_t r, int64_t s) { return v[((p * n + q) * n + r) * n + s]; }
  double operator()(int64_t p, int64_t q, int64_t r, int64_t s) const { return v[((p * n + q) * n + r) * n + s]; }
};

// Square matrices, row-major.
using Square = std::vector<double>;

// J(p,q) = sum over r, s of (pq|rs) D(r,s). Every element is summed without using symmetry, so D
// may be unsymmetric.
inline Square coulomb_dense(const Tensor& T, const Square& D) {
  const int64_t n = T.n;
  Square J(n * n, 0.0);
  for (int64_t p = 0; p < n; ++p)
    for (int64_t q = 0; q < n; ++q)
      for (int64_t r = 0; r < n; ++r)
        for (int64_t s = 0; s < n; ++s) J[p * n + q] += T(p, q, r, s) * D[r * n + s];
  return J;
}

// K(p,q) = sum over r, s of (pr|qs) D(r,s), with no factor of 1/2 or sign applied; combine() can
// supply those.
inline Square exchange_dense(const Tensor& T, const Square& D) {
  const int64_t n = T.n;
  Square K(n * n, 0.0);
  for (int64_t p = 0; p < n; ++p)
    for (int64_t q = 0; q < n; ++q)
      for (int64_t r = 0; r < n; ++r)
        for (int64_t s = 0; s < n; ++s) K[p * n + q] += T(p, r, q, s) * D[r * n + s];
  return K;
}

// Forms a A + b B; B needs at least as many elements as A.
inline Square combine(double a, const Square& A, double b, const Square& B) {
  Square C(A.size());
  for (size_t k = 0; k < A.size(); ++k) C[k] = a * A[k] + b * B[k];
  return C;
}

// Lower triangle row by row, element (r, c) at r (r + 1) / 2 + c. Off-diagonal elements are not
// doubled and the upper triangle is ignored.
inline std::vector<double> pack(const Square& M, int64_t n) {
  std::vector<double> P(n * (n + 1) / 2);
  for (int64_t r = 0, k = 0; r < n; ++r)
    for (int64_t c = 0; c <= r; ++c, ++k) P[k] = M[r * n + c];
  return P;
}

// Mirrors each packed element, so it undoes pack() only for symmetric matrices.
inline Square unpack(const std::vector<double>& P, int64_t n) {
  Square M(n * n);
  for (int64_t r = 0, k = 0; r < n; ++r)
    for (int64_t c = 0; c <= r; ++c, ++k) M[r * n + c] = M[c * n + r] = P[k];
  return M;
}

// Reproducible values in [-0.5, 0.5).
struct Random {
  uint64_t x;
  // Unsigned arithmetic wraps modulo 2^64, so a seed gives the same sequence on every platform.
  explicit Random(uint64_t seed) : x(seed * 2862933555777941757ull + 3037000493ull) {}
  double next() {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    // The top 53 bits divided by 2^53 convert exactly to a double in [0, 1) before the shift by
    // 0.5.
    return static_cast<double>(x >> 11) / 9007199254740992.0 - 0.5;
  }
};

// Draws once per lower-triangle element, so its values are placed differently from those of
// random_square for the same seed.
inline Square random_symmetric(int64_t n, uint64_t seed) {
  Random g(seed);
  Square M(n * n);
  for (int64_t r = 0; r < n; ++r)
    for (int64_t c = 0; c <= r; ++c) M[r * n + c] = M[c * n + r] = g.next();
  return M;
}

inline Square random_square(int64_t n, uint64_t seed) {
  Random g(seed);
  Square M(n * n);
  for (double& x : M) x = g.next();
  return M;
}

inline double max_difference(const std::vector<double>& a, const std::vector<double>& b) {
  // A size mismatch fails the test but does not end it; the common part is still compared.
  EXPECT_EQ(a.size(), b.size());
  double d = 0;
  for (size_t k = 0; k < a.size() && k < b.size(); ++k) d = std::fmax(d, std::fabs(a[k] - b[k]));
  return d;
}

// The offset counts doubles, not bytes.
inline std::vector<double> read_doubles(const char* name, int64_t count, int64_t offset = 0) {
  std::vector<double> x(count);
  rec_read(name, 8 * offset, x.data(), 8 * count);
  return x;
}

// One block of a list as the test reader found it.
struct ListBlock {
  int32_t I, J, K, L;
  // In record order, with j running fastest, then i, l and k.
  std::vector<double> values;
};

// Reads a whole block list in one piece; the head's counts and bounds are
// returned too. `components` values per function quartet (6 in the magnetic
// list).
struct ParsedList {
  int64_t nblocks = 0, nvalues = 0;
  int32_t largest = 0, ns = 0;
  std::vector<int32_t> bounds;
  std::vector<ListBlock> blocks;
};

inline ParsedList parse_list(const char* name, int64_t components = 1) {
  ParsedList p;
  // The first read starts at offset 0 and those with -1 carry on where the last one ended, so
  // their order must follow the record layout.
  rec_read(name, 0, &p.nblocks, 8);
  rec_read(name, -1, &p.nvalues, 8);
  int32_t head[2];
  rec_read(name, -1, head, 8);
  p.largest = head[0];
  p.ns = head[1];
  p.bounds.resize(p.ns + 1);
  rec_read(name, -1, p.bounds.data(), 4 * (p.ns + 1));
  // Each label fills one 8-byte word and is not part of nvalues: two blocks of 9 and 3 values make
  // 14 words.
  std::vector<double> words(p.nblocks + p.nvalues);
  if (!words.empty()) rec_read(name, -1, words.data(), 8 * static_cast<int64_t>(words.size()));
  size_t at = 0;
  for (int64_t b = 0; b < p.nblocks; ++b) {
    uint32_t label[2];
    // The word holds two integers and not a number, so its bytes are copied instead of being read
    // as a double.
    std::memcpy(label, &words[at++], 8);
    ListBlock blk{static_cast<int32_t>(label[0] >> 16), static_cast<int32_t>(label[0] & 0xffff),
                  static_cast<int32_t>(label[1] >> 16), static_cast<int32_t>(label[1] & 0xffff), {}};
    const auto size = [&](int32_t s) { return p.bounds[s + 1] - p.bounds[s]; };
    const int64_t s = components * size(blk.I) * size(blk.J) * size(blk.K) * size(blk.L);
    blk.values.assign(words.begin() + at, words.begin() + at + s);
    at += s;
    p.blocks.push_back(std::move(blk));
  }
  // The block sizes derived from labels and bounds must use up exactly the words announced in the
  // head.
  EXPECT_EQ(at, words.size());
  return p;
}

// Adds every stored value into all eight index permutations.
inline Tensor expand_list(const ParsedList& p) {
  // The last shell boundary is the number of functions. The walk below takes one value per
  // function quartet, so it fits lists parsed with components = 1.
  Tensor T(p.bounds[p.ns]);
  const auto& bo = p.bounds;
  for (const ListBlock& b : p.blocks) {
    const int32_t nK = bo[b.K + 1] - bo[b.K], nL = bo[b.L + 1] - bo[b.L];
    const int32_t nI = bo[b.I + 1] - bo[b.I], nJ = bo[b.J + 1] - bo[b.J];
    size_t v = 0;
    for (int32_t k = 0; k < nK; ++k)
      for (int32_t l = 0; l < nL; ++l)
        for (int32_t i = 0; i < nI; ++i)
          for (int32_t j = 0; j < nJ; ++j, ++v) {
            const int64_t K = bo[b.K] + k, L = bo[b.L] + l, I = bo[b.I] + i, J = bo[b.J] + j;
            const double x = b.values[v];
            // Coinciding permutations are meant to add up, because the stored weight makes up for
            // them. With K = L, I = J and equal pairs, eight additions of 1/8 give 1. With only K
            // != L and different pairs, the weight is 1/2 and each of the four targets is hit
            // twice.
            T(K, L, I, J) += x;
            T(L, K, I, J) += x;
            T(K, L, J, I) += x;
            T(L, K, J, I) += x;
            T(I, J, K, L) += x;
            T(J, I, K, L) += x;
            T(I, J, L, K) += x;
            T(J, I, L, K) += x;
          }
  }
  return T;
}

}  // namespace kelvane::fock_test
