/*
 * Builds constant tables that expand two-component spin-angular functions, for l up to 9, in real
 * harmonics, and supplies dense complex matrix products that can apply such tables. Complex
 * numbers are interleaved (real, imaginary) pairs of doubles throughout. Each product first scales
 * C by beta and then accumulates into it, folding the complex factor alpha into one input entry
 * before its innermost loop. C must therefore not overlap an input, since it is overwritten before
 * the inputs are read.
 */
#include "integrals/primitives/spinor_coupling.h"

#include <cmath>

namespace kelvane {

namespace {

constexpr int kMaxL = 9;
// At l = 9 the alpha and beta parts take 2 x 19 x 19 = 722 complex numbers each and fill the slot
// exactly; a smaller l leaves the tail of its slot zero.
constexpr int kBlock = 1444;  // complex numbers per l: 4 x 19^2
constexpr double kHalfRoot = 0.7071067811865476;

struct CouplingTables {
  double data[2 * kBlock * (kMaxL + 1)] = {};
  CouplingTables() {
    for (int l = 0; l <= kMaxL; ++l) build(l);
  }
  // Adds w Y+-_m (sign +1 or -1) to row s of the matrix at M (k columns).
  static void add_y(double* M, int k, int s, int m, int sign, double w) {
    // Needs 0 <= m <= l: the last column touched is 2m, and a row has only k = 2l + 1 columns.
    double* row = M + 2 * static_cast<int64_t>(s) * k;
    if (m == 0) {
      row[0] += w;
      return;
    }
    row[2 * (2 * m - 1)] += w * kHalfRoot;      // real part on S_(2m-1)
    row[2 * (2 * m) + 1] += sign * w * kHalfRoot;  // +-i on S_(2m)
  }
  void build(int l) {
    const int k = 2 * l + 1;
    double* ca = data + 2 * static_cast<int64_t>(kBlock) * l;
    double* cb = ca + 2 * 2 * k * k;
    // a^2 + b^2 = 1 gives every row unit norm over both parts. For l = 1, mu = 1/2: a^2 = 4/6 and
    // b^2 = 2/6.
    const auto a = [k](double mu) { return std::sqrt((k + 2 * mu) / (2.0 * k)); };
    const auto b = [k](double mu) { return std::sqrt((k - 2 * mu) / (2.0 * k)); };
    // j = l - 1/2: mu = 1/2 .. l - 1/2, rows from 0
    for (int p = 0; p < l; ++p) {
      const double mu = p + 0.5;
      const int plus = 2 * p, minus = 2 * p + 1, lo = p, hi = p + 1;  // Y_(mu-1/2), Y_(mu+1/2)
      // The minus row is the -mu partner: alpha and beta exchange their harmonics, taken with the
      // opposite sign of i. For l = 0 this loop is empty and only j = 1/2 remains.
      add_y(ca, k, plus, lo, 1, -b(mu));
      add_y(cb, k, plus, hi, 1, a(mu));
      add_y(ca, k, minus, hi, -1, a(mu));
      add_y(cb, k, minus, lo, -1, b(mu));
    }
    // j = l + 1/2: mu = 1/2 .. l + 1/2, rows from 2l; Y_(l+1) never enters (b = 0)
    for (int p = 0; p <= l; ++p) {
      const double mu = p + 0.5;
      const int plus = 2 * l + 2 * p, minus = plus + 1, lo = p, hi = p + 1;
      add_y(ca, k, plus, lo, 1, a(mu));
      // At p = l, hi would address columns k and k + 1, past the end of the row.
      if (hi <= l) add_y(cb, k, plus, hi, 1, b(mu));
      if (hi <= l) add_y(ca, k, minus, hi, -1, -b(mu));
      add_y(cb, k, minus, lo, -1, a(mu));
    }
  }
};

const CouplingTables& tables() {
  // Built once on the first call and only read afterwards.
  static const CouplingTables t;
  return t;
}

inline bool zero(const double* z) { return z[0] == 0.0 && z[1] == 0.0; }

// C := beta C over `count` complex numbers (beta = 0 clears).
void scale_result(double* C, int64_t count, double beta) {
  // beta = 0 stores zeros instead of multiplying, so C may hold uninitialised values or NaN on
  // entry.
  for (int64_t i = 0; i < 2 * count; ++i) C[i] = beta == 0.0 ? 0.0 : beta * C[i];
}

}  // namespace

// Needs 0 <= l <= 9. Both results point into the static tables, so the caller must not free them;
// each is 2k rows by k columns, k = 2l + 1.
void prim_spinor_coupling_tables(const double** c_alpha, const double** c_beta, int32_t l) {
  const double* base = tables().data + 2 * static_cast<int64_t>(kBlock) * l;
  const int64_t k = 2 * l + 1;
  *c_alpha = base;
  *c_beta = base + 2 * 2 * k * k;
}

// Read by rows, C (M x N) = alpha A R + beta C, with A (M x K) complex and R (K x N) real.
void prim_cmat_mul_complex_real(const double* R, const double* A, double* C, int32_t N, int32_t K, int32_t M,
                                const double* alpha, double beta) {
  scale_result(C, static_cast<int64_t>(M) * N, beta);
  for (int64_t i = 0; i < M; ++i)
    for (int64_t p = 0; p < K; ++p) {
      const double* a = A + 2 * (i * K + p);
      // Skipping exact zeros drops a whole inner loop, a gain for sparse factors such as the
      // coupling tables, whose rows have at most two nonzeros per part.
      if (zero(a)) continue;
      const double wr = a[0] * alpha[0] - a[1] * alpha[1], wi = a[0] * alpha[1] + a[1] * alpha[0];
      double* c = C + 2 * i * N;
      const double* r = R + p * N;
      for (int64_t q = 0; q < N; ++q) {
        c[2 * q] += r[q] * wr;
        c[2 * q + 1] += r[q] * wi;
      }
    }
}

// Read by columns, C (n x m) = alpha A^H B + beta C, with A (s x n) and B (s x m).
void prim_cmat_mul_conj_complex(const double* A, const double* B, double* C, int32_t n, int32_t s, int32_t m,
                                const double* alpha, double beta) {
  scale_result(C, static_cast<int64_t>(m) * n, beta);
  for (int64_t i = 0; i < n; ++i)
    for (int64_t p = 0; p < s; ++p) {
      const double* a = A + 2 * (i * s + p);
      if (zero(a)) continue;
      // w = conj(a) alpha
      const double wr = a[0] * alpha[0] + a[1] * alpha[1], wi = a[0] * alpha[1] - a[1] * alpha[0];
      for (int64_t q = 0; q < m; ++q) {
        const double* x = B + 2 * (q * s + p);
        double* c = C + 2 * (q * n + i);
        c[0] += wr * x[0] - wi * x[1];
        c[1] += wr * x[1] + wi * x[0];
      }
    }
}

// Read by columns, C (n x m) = alpha A B + beta C. Unlike the conjugate product above, A is n x s
// here, hence the index p n + i.
void prim_cmat_mul_complex_complex(const double* A, const double* B, double* C, int32_t n, int32_t s, int32_t m,
                                   const double* alpha, double beta) {
  scale_result(C, static_cast<int64_t>(m) * n, beta);
  for (int64_t p = 0; p < s; ++p)
    for (int64_t i = 0; i < n; ++i) {
      const double* a = A + 2 * (p * n + i);
      if (zero(a)) continue;
      const double wr = a[0] * alpha[0] - a[1] * alpha[1], wi = a[0] * alpha[1] + a[1] * alpha[0];
      for (int64_t q = 0; q < m; ++q) {
        const double* x = B + 2 * (q * s + p);
        double* c = C + 2 * (q * n + i);
        c[0] += wr * x[0] - wi * x[1];
        c[1] += wr * x[1] + wi * x[0];
      }
    }
}

namespace {

// The B^H A products: visit(p, q, real part, imaginary part) for every term.
template <class Add>
void conj_transpose_product(const double* A, const double* B, int32_t n, int32_t m, int32_t s, const double* alpha,
                            Add&& add) {
  // Read by rows, A is m x n, B is m x s and the result alpha B^H A is s x n.
  for (int64_t i = 0; i < m; ++i)
    for (int64_t p = 0; p < s; ++p) {
      const double* x = B + 2 * (i * s + p);
      if (zero(x)) continue;
      // w = conj(x) alpha; x = 1 + 2i with alpha = i gives w = 2 + i.
      const double wr = x[0] * alpha[0] + x[1] * alpha[1], wi = x[0] * alpha[1] - x[1] * alpha[0];
      for (int64_t q = 0; q < n; ++q) {
        const double* a = A + 2 * (i * n + q);
        add(p * n + q, wr * a[0] - wi * a[1], wr * a[1] + wi * a[0]);
      }
    }
}

}  // namespace

// C holds s n plain doubles, not pairs. The imaginary part is dropped only after alpha is applied,
// so a complex alpha still mixes both parts into the result.
void prim_cmat_mul_real_result(const double* A, const double* B, double* C, int32_t n, int32_t m, int32_t s,
                               const double* alpha, double beta) {
  const int64_t count = static_cast<int64_t>(s) * n;
  for (int64_t i = 0; i < count; ++i) C[i] = beta == 0.0 ? 0.0 : beta * C[i];
  conj_transpose_product(A, B, n, m, s, alpha, [C](int64_t at, double re, double) { C[at] += re; });
}

void prim_cmat_mul_complex_result(const double* A, const double* B, double* C, int32_t n, int32_t m, int32_t s,
                                  const double* alpha, double beta) {
  scale_result(C, static_cast<int64_t>(s) * n, beta);
  conj_transpose_product(A, B, n, m, s, alpha, [C](int64_t at, double re, double im) {
    C[2 * at] += re;
    C[2 * at + 1] += im;
  });
}

}  // namespace kelvane
