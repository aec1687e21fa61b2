// The stored spinor integral list and its streaming operations on a small
// molecule: the symmetries of the expanded array, the two-electron matrix and
// the transformation of the last index against sums over the expanded
// array, and the record-space check of the transformed integrals.
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "tests/tools/analysis_test_support.h"
#include "relativistic/spinor/spinor_fit.h"
#include "relativistic/spinor/spinor_integrals.h"
#include "relativistic/spinor/spinor_list.h"
#include "relativistic/spinor/spinor_records.h"

namespace kelvane::test {
namespace {

using Z = std::complex<double>;

// H2 with an s and a p shell on each atom (distinct small-component
// contractions), bohr.
constexpr const char* kInput =
    "$control theory=hf four=2 nucleus=point $end\n"
    "$molecule units=b cartesian\n 1 0.1 -0.2 0.0\n 1 0.3 0.4 1.3\n$end\n"
    "$basis\n1 3\n0 1\n 1.2 1.0 1.0\n0 1\n 0.3 1.0 0.8\n1 1\n 0.8 1.0 0.9 1.0 1.1\n$end\n";

class DiracList : public AnalysisTest {
 protected:
  int32_t n = 0;
  std::vector<Z> R;  // (pq|rs) at p + n q + n^2 r + n^3 s
  void SetUp() override {
    AnalysisTest::SetUp();
    set_up(kInput);
    int32_t N = 0;
    rec_read("Nbasis", 0, &N, 4);
    n = 2 * N;
    testing::internal::CaptureStdout();
    dc_two_electron_integrals("Molecule", "Basis", "Qnn", "Vnnnn", 1e-12);
    dc_expand_integral_list("Rnnnn", "Vnnnn");
    captured_stdout();
    const int64_t n4 = static_cast<int64_t>(n) * n * n * n;
    R.resize(static_cast<size_t>(n4));
    rec_read("Rnnnn", 0, R.data(), 16 * n4);
    rec_free("Rnnnn");
  }
  Z at(int p, int q, int r, int s) const { return R[p + n * (q + n * (r + static_cast<size_t>(n) * s))]; }
  // A reproducible Hermitian matrix, packed.
  std::vector<double> hermitian(unsigned seed) const {
    std::vector<double> P(static_cast<size_t>(n) * (n + 1));
    unsigned x = seed;
    for (size_t k = 0; k < P.size(); ++k) {
      x = x * 1664525u + 1013904223u;
      P[k] = static_cast<double>(x >> 8) / 16777216.0 - 0.5;
    }
    for (int j = 0; j < n; ++j) P[2 * (static_cast<size_t>(j) * (j + 1) / 2 + j) + 1] = 0.0;
    return P;
  }
  Z element(const std::vector<double>& P, int p, int q) const {
    if (p <= q) return {P[2 * (static_cast<size_t>(q) * (q + 1) / 2 + p)], P[2 * (static_cast<size_t>(q) * (q + 1) / 2 + p) + 1]};
    return std::conj(element(P, q, p));
  }
};

// Every element of the expanded list obeys (pq|rs) = (rs|pq) = conj((qp|sr)),
// and the list is not empty.
TEST_F(DiracList, ExpandedListHasThePermutationalSymmetries) {
  double largest = 0, worst = 0;
  for (int p = 0; p < n; ++p)
    for (int q = 0; q < n; ++q)
      for (int r = 0; r < n; ++r)
        for (int s = 0; s < n; ++s) {
          const Z v = at(p, q, r, s);
          largest = std::max(largest, std::abs(v));
          worst = std::max({worst, std::abs(v - at(r, s, p, q)), std::abs(v - std::conj(at(q, p, s, r)))});
        }
  EXPECT_GT(largest, 0.1);
  EXPECT_LT(worst, 1e-13);
}

// G[X] from the stream equals sum over r, s of ((pq|rs) - (ps|rq)) X(s, r)
// from the expanded array; it is Hermitian with a real diagonal (packed
// storage keeps both facts: compare the conjugate pair explicitly).
TEST_F(DiracList, TwoElectronMatrixEqualsTheExpandedSum) {
  const std::vector<double> X = hermitian(7);
  const int64_t p = static_cast<int64_t>(n) * (n + 1);
  rec_allocate("Xt", 8 * p);
  rec_allocate("Gt", 8 * p);
  rec_write("Xt", 0, X.data(), 8 * p);
  dc_build_two_electron_matrix("Gt", "Xt", "Vnnnn");
  std::vector<double> G(static_cast<size_t>(p));
  rec_read("Gt", 0, G.data(), 8 * p);
  double worst = 0;
  for (int a = 0; a < n; ++a)
    for (int b = a; b < n; ++b) {
      Z g = 0, h = 0;  // G(a, b) and G(b, a)
      for (int r = 0; r < n; ++r)
        for (int s = 0; s < n; ++s) {
          g += (at(a, b, r, s) - at(a, s, r, b)) * element(X, s, r);
          h += (at(b, a, r, s) - at(b, s, r, a)) * element(X, s, r);
        }
      worst = std::max({worst, std::abs(g - element(G, a, b)), std::abs(h - std::conj(g))});
      if (a == b) worst = std::max(worst, std::fabs(g.imag()));
    }
  EXPECT_LT(worst, 1e-12);
  rec_free("Gt");
  rec_free("Xt");
}

// "Rnnno" holds sum over s of (pq|rs) C(s, o) for the active spinors; with a
// store too small for it the run stops naming the record and the bytes.
TEST_F(DiracList, TransformedIntegralsEqualTheExpandedSum) {
  const int32_t nc = 1, no = 2;
  std::vector<double> C(static_cast<size_t>(2) * n * n);
  unsigned x = 11;
  for (double& v : C) {
    x = x * 1664525u + 1013904223u;
    v = static_cast<double>(x >> 8) / 16777216.0 - 0.5;
  }
  rec_allocate("Ct", 16 * static_cast<int64_t>(n) * n);
  rec_write("Ct", 0, C.data(), 16 * static_cast<int64_t>(n) * n);
  dc_transform_last_index("Rt", "Vnnnn", "Ct", nc, no);
  const int64_t n2 = static_cast<int64_t>(n) * n;
  std::vector<Z> M(static_cast<size_t>(n2));
  double worst = 0;
  for (int o = 0; o < no; ++o)
    for (int r = 0; r < n; ++r) {
      rec_read("Rt", 16 * ((static_cast<int64_t>(o) * n + r) * n2), M.data(), 16 * n2);
      for (int q = 0; q < n; ++q)
        for (int p = 0; p < n; ++p) {
          Z sum = 0;
          for (int s = 0; s < n; ++s) sum += at(p, q, r, s) * Z(C[2 * ((nc + o) * n + s)], C[2 * ((nc + o) * n + s) + 1]);
          worst = std::max(worst, std::abs(sum - M[static_cast<size_t>(q) * n + p]));
        }
    }
  EXPECT_LT(worst, 1e-12);
  rec_free("Rt");
  EXPECT_EQ(dc_rnnno_bytes(400, 10, 0, 1), 16LL * 400 * 400 * 400 * 10);
  testing::internal::CaptureStdout();
  EXPECT_THROW(dc_require_record_space("Rnnno", rec_free_space() + 1, "the MP2 transformed integrals"), FatalStop);
  const std::string out = captured_stdout();
  EXPECT_NE(out.find("the MP2 transformed integrals (record \"Rnnno\") need"), std::string::npos) << out;
  rec_free("Ct");
}

// The back transformation is the adjoint of the half transformation in the
// real pairing Re sum (a b) of the values and of the batch runs, block by
// block: for shells that coincide (the same run written by two index
// orders), distinct ones, and batches shorter and longer than the vector
// lanes.
TEST(DiracListKernels, BackTransformIsTheAdjointOfTheHalfTransform) {
  struct Shape {
    int32_t nb, bi, bj, bk, bl, ni, nj, nk, nl;
  };
  const int32_t n = 14;
  const Shape shapes[] = {{3, 0, 0, 0, 0, 4, 4, 4, 4},
                          {20, 2, 2, 8, 8, 6, 6, 6, 6},
                          {5, 0, 4, 6, 11, 4, 2, 5, 3},
                          {17, 8, 1, 8, 1, 6, 3, 6, 3}};
  const auto fill = [](std::vector<double>& a, unsigned x) {
    for (double& v : a) {
      x = x * 1664525u + 1013904223u;
      v = static_cast<double>(x >> 8) / 16777216.0 - 0.5;
    }
  };
  for (const Shape& b : shapes) {
    const size_t values = static_cast<size_t>(4) * b.ni * b.nj * b.nk * b.nl;
    const size_t runs = static_cast<size_t>(2) * n * n * n * b.nb;
    std::vector<double> v(values), Ct(static_cast<size_t>(2) * n * b.nb), U(runs), P(runs, 0.0), dv(values, 0.0);
    fill(v, 3), fill(Ct, 5), fill(U, 7);
    dc_block_half_transform_kernel(v.data(), Ct.data(), P.data(), n, b.nb, b.bi, b.bj, b.bk, b.bl, b.ni, b.nj, b.nk,
                                   b.nl);
    dc_block_back_transform_kernel(dv.data(), Ct.data(), U.data(), n, b.nb, b.bi, b.bj, b.bk, b.bl, b.ni, b.nj, b.nk,
                                   b.nl);
    double left = 0, right = 0, scale = 0;
    for (size_t r = 0; r < runs; r += 2 * static_cast<size_t>(b.nb))
      for (int32_t o = 0; o < b.nb; ++o) {
        left += U[r + o] * P[r + o] - U[r + b.nb + o] * P[r + b.nb + o];
        scale += std::fabs(U[r + o] * P[r + o]);
      }
    for (size_t k = 0; k < values; k += 2) right += dv[k] * v[k] - dv[k + 1] * v[k + 1];
    EXPECT_GT(scale, 1.0) << b.nb << " " << b.bi;
    EXPECT_NEAR(left, right, 1e-12 * scale) << b.nb << " " << b.bi << " " << b.bj << " " << b.bk << " " << b.bl;
  }
}

}  // namespace
}  // namespace kelvane::test
