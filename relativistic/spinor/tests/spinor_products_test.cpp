// The in-place complex products against a plain triple loop over
// std::complex, for every layout the kernels take: split and interleaved
// operands, transposes, adjoints and conjugates, fresh and accumulated
// targets, and sizes that leave remainders of the vector lanes.
#include <complex>
#include <vector>

#include <gtest/gtest.h>

#include "relativistic/spinor/spinor_products.h"

namespace kelvane {
namespace {

using Z = std::complex<double>;

// A stored matrix: `rows` x `cols` column-major, interleaved or split.
struct Stored {
  int32_t rows, cols;
  bool interleaved;
  std::vector<double> z, re, im;
  Stored(int32_t r, int32_t c, bool inter, int seed) : rows(r), cols(c), interleaved(inter) {
    const size_t count = static_cast<size_t>(r) * c;
    z.resize(2 * count), re.resize(count), im.resize(count);
    for (size_t k = 0; k < count; ++k) {
      re[k] = z[2 * k] = 1.0 / static_cast<double>((k * 7 + seed) % 23 + 1) - 0.1;
      im[k] = z[2 * k + 1] = 1.0 / static_cast<double>((k * 5 + seed) % 19 + 2) - 0.2;
    }
  }
  Z at(int32_t i, int32_t j) const { return {re[i + static_cast<size_t>(j) * rows], im[i + static_cast<size_t>(j) * rows]}; }
  DcComplexOperand view() const { return interleaved ? dc_interleaved(z.data(), rows) : dc_split(re.data(), im.data(), rows); }
};

// op: 'N', 'C' (conjugate), 'T' or 'H'.
Z element_spinor_products(const Stored& s, char op, int32_t i, int32_t j) {
  const Z x = op == 'N' || op == 'C' ? s.at(i, j) : s.at(j, i);
  return op == 'C' || op == 'H' ? std::conj(x) : x;
}
DcComplexOperand view(const Stored& s, char op) {
  DcComplexOperand v = s.view();
  if (op == 'T') return dc_transposed(v);
  if (op == 'H') return dc_adjoint(v);
  v.conj = op == 'C';
  return v;
}

TEST(ComplexProducts, EveryLayoutMatchesThePlainProduct) {
  const int32_t m = 13, n = 6, k = 19;  // k leaves a remainder of the lanes
  double worst = 0;
  int checked = 0;
  for (bool ia : {false, true})
    for (bool ib : {false, true})
      for (bool ic : {false, true})
        for (char oa : {'N', 'C', 'T', 'H'})
          for (char ob : {'N', 'C', 'T', 'H'}) {
            const bool ta = oa == 'T' || oa == 'H', tb = ob == 'T' || ob == 'H';
            // The kernels take rows of A and C along their storage, or a
            // contraction along the storage of A^T and B.
            const bool rows = !ta, sums = ta && !tb;
            if (!rows && !sums) continue;
            const Stored A(ta ? k : m, ta ? m : k, ia, 1), B(tb ? n : k, tb ? k : n, ib, 2);
            for (bool accumulate : {false, true}) {
              Stored C(m, n, ic, 3);
              std::vector<Z> expect(static_cast<size_t>(m) * n);
              for (int32_t j = 0; j < n; ++j)
                for (int32_t i = 0; i < m; ++i) {
                  Z sum = accumulate ? C.at(i, j) : Z(0.0, 0.0);
                  for (int32_t p = 0; p < k; ++p) sum += -0.75 * element_spinor_products(A, oa, i, p) * element_spinor_products(B, ob, p, j);
                  expect[i + static_cast<size_t>(j) * m] = sum;
                }
              const DcComplexTarget T =
                  ic ? dc_interleaved_target(C.z.data(), m) : dc_split_target(C.re.data(), C.im.data(), m);
              dc_complex_multiply(m, n, k, -0.75, view(A, oa), view(B, ob), accumulate, T);
              for (int32_t j = 0; j < n; ++j)
                for (int32_t i = 0; i < m; ++i) {
                  const size_t e = i + static_cast<size_t>(j) * m;
                  const Z got = ic ? Z(C.z[2 * e], C.z[2 * e + 1]) : Z(C.re[e], C.im[e]);
                  worst = std::max(worst, std::abs(got - expect[e]));
                }
              ++checked;
            }
          }
  EXPECT_EQ(checked, 2 * 8 * 12);
  EXPECT_LT(worst, 1e-13);
}

// A real factor (the inverse fitting metric) times interleaved columns.
TEST(ComplexProducts, RealFactorTimesInterleavedColumns) {
  const int32_t m = 11, n = 3, k = 9;
  const Stored A(m, k, false, 4), B(k, n, true, 5);
  Stored C(m, n, true, 6);
  dc_complex_multiply(m, n, k, 2.0, dc_real(A.re.data(), m), B.view(), true, dc_interleaved_target(C.z.data(), m));
  double worst = 0;
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < m; ++i) {
      Z sum(C.re[i + static_cast<size_t>(j) * m], C.im[i + static_cast<size_t>(j) * m]);
      for (int32_t p = 0; p < k; ++p) sum += 2.0 * A.at(i, p).real() * B.at(p, j);
      const size_t e = i + static_cast<size_t>(j) * m;
      worst = std::max(worst, std::abs(Z(C.z[2 * e], C.z[2 * e + 1]) - sum));
    }
  EXPECT_LT(worst, 1e-13);
}

TEST(ComplexProducts, EmptyContractionClearsOrKeepsTheTarget) {
  std::vector<double> re{1.0, 2.0}, im{3.0, 4.0};
  const double a = 0;
  dc_complex_multiply(2, 1, 0, 1.0, dc_split(&a, &a, 2), dc_split(&a, &a, 0), true, dc_split_target(re.data(), im.data(), 2));
  EXPECT_EQ(re[1], 2.0);
  dc_complex_multiply(2, 1, 0, 1.0, dc_split(&a, &a, 2), dc_split(&a, &a, 0), false, dc_split_target(re.data(), im.data(), 2));
  EXPECT_EQ(re[0], 0.0);
  EXPECT_EQ(im[1], 0.0);
}

}  // namespace
}  // namespace kelvane
