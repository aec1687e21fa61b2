// Complex matrix products in place with split parts and fused multiply-adds.
#include "relativistic/spinor/spinor_products.h"

#include <cmath>

#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Columns of C as sums of columns of A: C(:, j) += A(:, k) B(k, j). SA 0:
// A real (no imaginary parts, rows contiguous). SA and SC are the row steps of A and C (1 split, 2
// interleaved); the inner loop runs along the rows.
template <int SA, int SC>
[[gnu::always_inline]] inline void columns_body(int32_t m, int32_t n, int32_t k, double alpha,
                                                const DcComplexOperand& A, const DcComplexOperand& B, bool accumulate,
                                                const DcComplexTarget& C) {
  const double sa = A.conj ? -1.0 : 1.0, sb = B.conj ? -1.0 : 1.0;
  for (int32_t j = 0; j < n; ++j) {
    // (interleaved parts through one pointer, so that the loops see that they
    // do not overlap)
    double* cr = C.re + j * C.col;
    double* ci = SC == 2 ? cr + 1 : C.im + j * C.col;
    if (!accumulate)
      for (int32_t i = 0; i < m; ++i) cr[SC * i] = 0.0, ci[SC * i] = 0.0;
    // (x + i y) = alpha op(B)(k, j); op(A)(i, k) (x + i y) = a_r x - sa a_i y
    // + i (a_r y + sa a_i x).
    for (int32_t kk = 0; kk < k; ++kk) {
      const double x0 = alpha * B.re[kk * B.row + j * B.col], y0 = alpha * sb * B.im[kk * B.row + j * B.col];
      const double p0 = -sa * y0, q0 = sa * x0;
      const double* ar = A.re + kk * A.col;
      if constexpr (SA == 0) {
        for (int32_t i = 0; i < m; ++i) {
          cr[SC * i] = std::fma(ar[i], x0, cr[SC * i]);
          ci[SC * i] = std::fma(ar[i], y0, ci[SC * i]);
        }
      } else {
        const double* ai = SA == 2 ? ar + 1 : A.im + kk * A.col;
        for (int32_t i = 0; i < m; ++i) {
          cr[SC * i] = std::fma(ar[SA * i], x0, std::fma(ai[SA * i], p0, cr[SC * i]));
          ci[SC * i] = std::fma(ar[SA * i], y0, std::fma(ai[SA * i], q0, ci[SC * i]));
        }
      }
    }
  }
}

// Lanes of the sums along the contraction (summed in order at the end).
constexpr int32_t kLanes = 8;

// Elements of C as sums along columns of A^T and B: C(i, j) = sum_p
// A(i, p) B(p, j), with A(i, p) at step SA along p and B(p, j) at step SB.
template <int SA, int SB>
[[gnu::always_inline]] inline void sums_body(int32_t m, int32_t n, int32_t k, double alpha, const DcComplexOperand& A,
                                             const DcComplexOperand& B, bool accumulate, const DcComplexTarget& C) {
  const double sa = A.conj ? -1.0 : 1.0, sb = B.conj ? -1.0 : 1.0;
  for (int32_t j = 0; j < n; ++j) {
    const double* br = B.re + j * B.col;
    const double* bi = SB == 2 ? br + 1 : B.im + j * B.col;
    for (int32_t i = 0; i < m; ++i) {
      const double* ar = A.re + i * A.row;
      const double* ai = SA == 2 ? ar + 1 : A.im + i * A.row;
      // a_r b_r, a_i b_i, a_r b_i, a_i b_r lane by lane
      double rr[kLanes] = {}, ii[kLanes] = {}, ri[kLanes] = {}, ir[kLanes] = {};
      int32_t p0 = 0;
      for (; p0 + kLanes <= k; p0 += kLanes)
        for (int32_t t = 0; t < kLanes; ++t) {
          const int32_t p = p0 + t;
          rr[t] = std::fma(ar[SA * p], br[SB * p], rr[t]);
          ii[t] = std::fma(ai[SA * p], bi[SB * p], ii[t]);
          ri[t] = std::fma(ar[SA * p], bi[SB * p], ri[t]);
          ir[t] = std::fma(ai[SA * p], br[SB * p], ir[t]);
        }
      for (int32_t p = p0; p < k; ++p) {
        const int32_t t = p - p0;
        rr[t] = std::fma(ar[SA * p], br[SB * p], rr[t]);
        ii[t] = std::fma(ai[SA * p], bi[SB * p], ii[t]);
        ri[t] = std::fma(ar[SA * p], bi[SB * p], ri[t]);
        ir[t] = std::fma(ai[SA * p], br[SB * p], ir[t]);
      }
      double srr = 0, sii = 0, sri = 0, sir = 0;
      for (int32_t t = 0; t < kLanes; ++t) srr += rr[t], sii += ii[t], sri += ri[t], sir += ir[t];
      // (a_r + i sa a_i)(b_r + i sb b_i)
      const double re = alpha * (srr - sa * sb * sii), im = alpha * (sb * sri + sa * sir);
      double* z_r = C.re + i * C.row + j * C.col;
      double* z_i = C.im + i * C.row + j * C.col;
      if (accumulate)
        *z_r += re, *z_i += im;
      else
        *z_r = re, *z_i = im;
    }
  }
}

#define KELVANE_PRODUCT_CLONES [[gnu::target_clones("arch=skylake-avx512", "arch=haswell", "default")]]

KELVANE_PRODUCT_CLONES void columns_02(int32_t m, int32_t n, int32_t k, double alpha, const DcComplexOperand& A,
                                       const DcComplexOperand& B, bool acc, const DcComplexTarget& C) {
  columns_body<0, 2>(m, n, k, alpha, A, B, acc, C);
}
KELVANE_PRODUCT_CLONES void columns_11(int32_t m, int32_t n, int32_t k, double alpha, const DcComplexOperand& A,
                                       const DcComplexOperand& B, bool acc, const DcComplexTarget& C) {
  columns_body<1, 1>(m, n, k, alpha, A, B, acc, C);
}
KELVANE_PRODUCT_CLONES void columns_12(int32_t m, int32_t n, int32_t k, double alpha, const DcComplexOperand& A,
                                       const DcComplexOperand& B, bool acc, const DcComplexTarget& C) {
  columns_body<1, 2>(m, n, k, alpha, A, B, acc, C);
}
KELVANE_PRODUCT_CLONES void columns_21(int32_t m, int32_t n, int32_t k, double alpha, const DcComplexOperand& A,
                                       const DcComplexOperand& B, bool acc, const DcComplexTarget& C) {
  columns_body<2, 1>(m, n, k, alpha, A, B, acc, C);
}
KELVANE_PRODUCT_CLONES void columns_22(int32_t m, int32_t n, int32_t k, double alpha, const DcComplexOperand& A,
                                       const DcComplexOperand& B, bool acc, const DcComplexTarget& C) {
  columns_body<2, 2>(m, n, k, alpha, A, B, acc, C);
}
KELVANE_PRODUCT_CLONES void sums_11(int32_t m, int32_t n, int32_t k, double alpha, const DcComplexOperand& A,
                                    const DcComplexOperand& B, bool acc, const DcComplexTarget& C) {
  sums_body<1, 1>(m, n, k, alpha, A, B, acc, C);
}
KELVANE_PRODUCT_CLONES void sums_12(int32_t m, int32_t n, int32_t k, double alpha, const DcComplexOperand& A,
                                    const DcComplexOperand& B, bool acc, const DcComplexTarget& C) {
  sums_body<1, 2>(m, n, k, alpha, A, B, acc, C);
}
KELVANE_PRODUCT_CLONES void sums_21(int32_t m, int32_t n, int32_t k, double alpha, const DcComplexOperand& A,
                                    const DcComplexOperand& B, bool acc, const DcComplexTarget& C) {
  sums_body<2, 1>(m, n, k, alpha, A, B, acc, C);
}
KELVANE_PRODUCT_CLONES void sums_22(int32_t m, int32_t n, int32_t k, double alpha, const DcComplexOperand& A,
                                    const DcComplexOperand& B, bool acc, const DcComplexTarget& C) {
  sums_body<2, 2>(m, n, k, alpha, A, B, acc, C);
}

#undef KELVANE_PRODUCT_CLONES

bool unit_step(int64_t s) { return s == 1 || s == 2; }

}  // namespace

void dc_complex_multiply(int32_t m, int32_t n, int32_t k, double alpha, const DcComplexOperand& A,
                         const DcComplexOperand& B, bool accumulate, const DcComplexTarget& C) {
  if (m <= 0 || n <= 0) return;
  if (k <= 0) {
    if (!accumulate)
      for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < m; ++i) C.re[i * C.row + j * C.col] = C.im[i * C.row + j * C.col] = 0.0;
    return;
  }
  if (!A.im) {
    if (A.row != 1 || C.row != 2) run_fatal_stop_printf("\n complex product: no kernel for a real factor here\n");
    columns_02(m, n, k, alpha, A, B, accumulate, C);
    return;
  }
  if (unit_step(A.row) && unit_step(C.row)) {
    const int code = 10 * static_cast<int>(A.row) + static_cast<int>(C.row);
    if (code == 11) columns_11(m, n, k, alpha, A, B, accumulate, C);
    if (code == 12) columns_12(m, n, k, alpha, A, B, accumulate, C);
    if (code == 21) columns_21(m, n, k, alpha, A, B, accumulate, C);
    if (code == 22) columns_22(m, n, k, alpha, A, B, accumulate, C);
    return;
  }
  if (unit_step(A.col) && unit_step(B.row)) {
    const int code = 10 * static_cast<int>(A.col) + static_cast<int>(B.row);
    if (code == 11) sums_11(m, n, k, alpha, A, B, accumulate, C);
    if (code == 12) sums_12(m, n, k, alpha, A, B, accumulate, C);
    if (code == 21) sums_21(m, n, k, alpha, A, B, accumulate, C);
    if (code == 22) sums_22(m, n, k, alpha, A, B, accumulate, C);
    return;
  }
  run_fatal_stop_printf("\n complex product: no kernel for these operand layouts\n");
}

}  // namespace kelvane
