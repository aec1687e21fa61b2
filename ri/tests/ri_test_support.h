// A synthetic fitted-integral system for the kernel tests: shells of both
// bases, a dense (m|n n') tensor symmetric in n, n' with whole shell pairs and
// fitting shells missing, its sparse layout and values records, a positive
// definite metric with its inverse, orbital coefficients and the dense
// references the kernels must reproduce.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "integrals/fock/tests/fock_test_support.h"
#include "linalg/tests/dense_support.h"
#include "molecule/tests/basis_test_support.h"
#include "runtime/runtime.h"

namespace kelvane::ri_test {

inline void ensure_runtime() { basis_test::ensure_runtime(); }

using dense_test::Random;
using fock_test::pack;
using fock_test::unpack;

using Mat = std::vector<double>;  // row-major

// Inverse of a dense n x n matrix (Gauss-Jordan with partial pivoting).
inline Mat inverse(Mat A, int64_t n) {
  Mat X(n * n, 0.0);
  for (int64_t i = 0; i < n; ++i) X[i * n + i] = 1;
  for (int64_t c = 0; c < n; ++c) {
    int64_t p = c;
    for (int64_t r = c + 1; r < n; ++r)
      if (std::fabs(A[r * n + c]) > std::fabs(A[p * n + c])) p = r;
    for (int64_t k = 0; k < n; ++k) {
      std::swap(A[c * n + k], A[p * n + k]);
      std::swap(X[c * n + k], X[p * n + k]);
    }
    const double d = A[c * n + c];
    for (int64_t k = 0; k < n; ++k) {
      A[c * n + k] /= d;
      X[c * n + k] /= d;
    }
    for (int64_t r = 0; r < n; ++r) {
      if (r == c) continue;
      const double f = A[r * n + c];
      for (int64_t k = 0; k < n; ++k) {
        A[r * n + k] -= f * A[c * n + k];
        X[r * n + k] -= f * X[c * n + k];
      }
    }
  }
  return X;
}

inline void put(const std::string& name, const void* data, int64_t bytes) {
  if (rec_exists(name.c_str())) rec_free(name.c_str());
  rec_allocate(name.c_str(), bytes);
  if (bytes) rec_write(name.c_str(), 0, data, bytes);
}
inline std::vector<double> get(const std::string& name, int64_t count, int64_t offset = 0) {
  std::vector<double> v(count);
  if (count) rec_read(name.c_str(), 8 * offset, v.data(), 8 * count);
  return v;
}

struct System {
  std::vector<int32_t> shells{1, 3, 1, 5, 3, 1};         // orbital shells
  std::vector<int32_t> fits{1, 3, 5, 1, 3, 7, 1};        // fitting shells
  std::vector<int32_t> offs1, offs2;
  int64_t N = 0, M = 0;
  std::vector<double> T;  // T[(m N + n) N + n'] = (m|n n')
  Mat Vm, Vinv;           // metric and its inverse
  Mat C;                  // N orbitals (orbital k at k N)
  Mat S;                  // overlap with C^T S C = 1
  std::vector<std::vector<int32_t>> partners, fitlists;

  double& t(int64_t m, int64_t n, int64_t q) { return T[(m * N + n) * N + q]; }
  double t(int64_t m, int64_t n, int64_t q) const { return T[(m * N + n) * N + q]; }
  int32_t sh(int64_t n) const {
    int32_t s = 0;
    while (offs1[s + 1] <= n) ++s;
    return s;
  }
  int32_t fsh(int64_t m) const {
    int32_t s = 0;
    while (offs2[s + 1] <= m) ++s;
    return s;
  }

  explicit System(uint64_t seed = 1) {
    Random r(seed);
    offs1 = {0};
    for (int32_t s : shells) offs1.push_back(offs1.back() + s);
    offs2 = {0};
    for (int32_t s : fits) offs2.push_back(offs2.back() + s);
    N = offs1.back();
    M = offs2.back();
    T.assign(M * N * N, 0.0);
    const int32_t ns1 = shells.size();
    // Shell pairs (0,3), (1,4) and (5,5) are absent; fitting shell 5 never
    // meets shell 2 (as a row or a partner), fitting shell 6 only the pair (3,3).
    auto absent = [&](int32_t a, int32_t b, int32_t f) {
      if ((a == 0 && b == 3) || (a == 3 && b == 0) || (a == 1 && b == 4) || (a == 4 && b == 1)) return true;
      if (a == 5 && b == 5) return true;
      if (f == 5 && (a == 2 || b == 2)) return true;
      if (f == 6 && !(a == 3 && b == 3)) return true;
      return false;
    };
    for (int64_t m = 0; m < M; ++m)
      for (int64_t n = 0; n < N; ++n)
        for (int64_t q = 0; q <= n; ++q) {
          const double v = absent(sh(n), sh(q), fsh(m)) ? 0.0 : r.next() / (1.0 + std::fabs(double(n - q)));
          t(m, n, q) = t(m, q, n) = v;
        }
    partners.assign(ns1, {});
    fitlists.assign(ns1, {});
    for (int32_t a = 0; a < ns1; ++a) {
      for (int32_t b = 0; b < ns1; ++b) {
        bool any = false;
        for (int32_t f = 0; f < int32_t(fits.size()); ++f) any |= !absent(a, b, f);
        if (any) partners[a].push_back(b);
      }
      for (int32_t f = 0; f < int32_t(fits.size()); ++f) {
        bool any = false;
        for (int32_t b : partners[a]) any |= !absent(a, b, f);
        if (any) fitlists[a].push_back(f);
      }
    }
    Mat A(M * M);
    for (auto& x : A) x = r.next();
    Vm.assign(M * M, 0.0);
    for (int64_t i = 0; i < M; ++i)
      for (int64_t j = 0; j < M; ++j) {
        double s = i == j ? double(M) : 0.0;
        for (int64_t k = 0; k < M; ++k) s += A[i * M + k] * A[j * M + k];
        Vm[i * M + j] = s;
      }
    Vinv = inverse(Vm, M);
    for (int64_t i = 0; i < M; ++i)
      for (int64_t j = 0; j < i; ++j) Vinv[i * M + j] = Vinv[j * M + i] = 0.5 * (Vinv[i * M + j] + Vinv[j * M + i]);
    C.assign(N * N, 0.0);
    for (int64_t k = 0; k < N; ++k)
      for (int64_t n = 0; n < N; ++n) C[k * N + n] = (n == k ? 1.0 : 0.0) + 0.3 * r.next();
    // S = (C C^T)^-1, C(n, k) = C[k N + n].
    Mat CCt(N * N, 0.0);
    for (int64_t a = 0; a < N; ++a)
      for (int64_t b = 0; b < N; ++b)
        for (int64_t k = 0; k < N; ++k) CCt[a * N + b] += C[k * N + a] * C[k * N + b];
    S = inverse(CCt, N);
    for (int64_t i = 0; i < N; ++i)
      for (int64_t j = 0; j < i; ++j) S[i * N + j] = S[j * N + i] = 0.5 * (S[i * N + j] + S[j * N + i]);
  }

  // "IMNN"-form layout and "VMNN"-form values of every shell (one node).
  void write_records(const std::string& layout, const std::string& values) const {
    const int32_t ns1 = shells.size(), ns2 = fits.size();
    std::vector<int32_t> w{ns1, ns2};
    w.insert(w.end(), offs1.begin(), offs1.end());
    w.insert(w.end(), offs2.begin(), offs2.end());
    w.push_back(ns1);
    for (int32_t s = 0; s < ns1; ++s) w.push_back(s);
    std::vector<double> v;
    for (int32_t s = 0; s < ns1; ++s) {
      std::vector<int32_t> block(ns1 + ns2 + 2, -7);
      block[0] = partners[s].size();
      for (size_t k = 0; k < partners[s].size(); ++k) block[1 + k] = partners[s][k];
      block[1 + ns1] = fitlists[s].size();
      for (size_t k = 0; k < fitlists[s].size(); ++k) block[2 + ns1 + k] = fitlists[s][k];
      w.insert(w.end(), block.begin(), block.end());
      for (int32_t n = offs1[s]; n < offs1[s + 1]; ++n)
        for (int32_t b : partners[s])
          for (int32_t q = offs1[b]; q < offs1[b + 1]; ++q)
            for (int32_t f : fitlists[s])
              for (int32_t m = offs2[f]; m < offs2[f + 1]; ++m) v.push_back(t(m, n, q));
    }
    put(layout, w.data(), 4 * int64_t(w.size()));
    put(values, v.data(), 8 * int64_t(v.size()));
  }
  // "VMM": V^-1, then two more triangles (the third the metric itself).
  void write_metric(const std::string& name) const {
    std::vector<double> p = pack(Vinv, M), q = pack(Vm, M), all = p;
    all.insert(all.end(), p.begin(), p.end());
    all.insert(all.end(), q.begin(), q.end());
    put(name, all.data(), 8 * int64_t(all.size()));
  }
  void write_orbitals(const std::string& name) const { put(name, C.data(), 8 * N * N); }

  // Dense (m|n o) for orbitals first .. first + nmo - 1: X[(o N + n) M + m].
  std::vector<double> mno(int64_t first, int64_t nmo) const {
    std::vector<double> X(nmo * N * M, 0.0);
    for (int64_t o = 0; o < nmo; ++o)
      for (int64_t n = 0; n < N; ++n)
        for (int64_t m = 0; m < M; ++m) {
          double s = 0;
          for (int64_t q = 0; q < N; ++q) s += t(m, n, q) * C[(first + o) * N + q];
          X[(o * N + n) * M + m] = s;
        }
    return X;
  }
  // Dense -K of orbitals o < nocc (row-major N x N).
  Mat minus_exchange(int64_t nocc, int64_t first = 0) const {
    std::vector<double> X = mno(first, nocc);
    Mat K(N * N, 0.0);
    std::vector<double> Y(M);
    for (int64_t o = 0; o < nocc; ++o)
      for (int64_t n = 0; n < N; ++n) {
        const double* x = &X[(o * N + n) * M];
        for (int64_t m = 0; m < M; ++m) {
          Y[m] = 0;
          for (int64_t k = 0; k < M; ++k) Y[m] += Vinv[m * M + k] * x[k];
        }
        for (int64_t q = 0; q < N; ++q) {
          const double* z = &X[(o * N + q) * M];
          double s = 0;
          for (int64_t m = 0; m < M; ++m) s += Y[m] * z[m];
          K[n * N + q] -= s;
        }
      }
    return K;
  }
  // Dense J of a symmetric density (row-major).
  Mat coulomb(const Mat& D) const {
    std::vector<double> g(M, 0.0), d(M, 0.0);
    for (int64_t m = 0; m < M; ++m)
      for (int64_t n = 0; n < N; ++n)
        for (int64_t q = 0; q < N; ++q) g[m] += t(m, n, q) * D[n * N + q];
    for (int64_t m = 0; m < M; ++m)
      for (int64_t k = 0; k < M; ++k) d[m] += Vinv[m * M + k] * g[k];
    Mat J(N * N, 0.0);
    for (int64_t n = 0; n < N; ++n)
      for (int64_t q = 0; q < N; ++q)
        for (int64_t m = 0; m < M; ++m) J[n * N + q] += t(m, n, q) * d[m];
    return J;
  }
  // Is fitting function m listed for the shell of n?
  bool listed(int64_t n, int64_t m) const {
    for (int32_t f : fitlists[sh(n)])
      if (f == fsh(m)) return true;
    return false;
  }
};

// Reads an (m|no) record of nmo orbitals (one component, one node) into the
// dense form X[(o N + n) M + m], zero outside the fit lists.
inline std::vector<double> read_mno(const System& s, const std::string& name, int64_t nmo) {
  const int64_t ns1 = s.shells.size(), ns2 = s.fits.size();
  std::vector<double> X(nmo * s.N * s.M, 0.0);
  int64_t at = 4 * (2 * ns1 + ns2 + 5);
  for (int32_t sh = 0; sh < ns1; ++sh) {
    std::vector<int32_t> fl(ns2 + 1);
    rec_read(name.c_str(), at, fl.data(), 4 * (ns2 + 1));
    at += 4 * (ns2 + 1);
    int64_t A = 0;
    for (int32_t k = 0; k < fl[0]; ++k) A += s.offs2[fl[1 + k] + 1] - s.offs2[fl[1 + k]];
    for (int32_t n = s.offs1[sh]; n < s.offs1[sh + 1]; ++n) {
      std::vector<double> b(nmo * A);
      if (!b.empty()) rec_read(name.c_str(), at, b.data(), 8 * nmo * A);
      at += 8 * nmo * A;
      for (int64_t o = 0; o < nmo; ++o) {
        int64_t c = 0;
        for (int32_t k = 0; k < fl[0]; ++k)
          for (int32_t m = s.offs2[fl[1 + k]]; m < s.offs2[fl[1 + k] + 1]; ++m) X[(o * s.N + n) * s.M + m] = b[o * A + c++];
      }
    }
  }
  return X;
}

inline double max_diff(const std::vector<double>& a, const std::vector<double>& b) {
  double d = 0;
  for (size_t k = 0; k < a.size(); ++k) d = std::fmax(d, std::fabs(a[k] - b[k]));
  return d;
}

}  // namespace kelvane::ri_test
