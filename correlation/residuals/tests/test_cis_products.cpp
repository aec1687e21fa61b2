// The CIS diagonal and sigma vectors: on the random-integral model the
// unit vectors give the diagonal, a batch of one equals the same vector in
// a larger batch and zero integrals leave the orbital-energy differences;
// on water (cc-pVDZ, all electrons) the lowest singlet excitation energies
// of the matrix that the sigma vectors span equal the reference values.
#include "correlation/residuals/tests/synthetic_support.h"
#include "correlation/tensor/kernels/kernels.h"
#include "linalg/eigen.h"

namespace kelvane {
namespace {

using namespace residual_test;

// The whole CIS matrix, column by column, from batches of unit vectors.
std::vector<double> cis_matrix(const Sizes& s, int32_t batch) {
  const int64_t n = s.vo();
  ten_size_record("cis.TK", s.Nv, s.No, 0, 0, batch);
  ten_size_record("cis.GK", s.Nv, s.No, 0, 0, batch);
  std::vector<double> A(n * n);
  for (int64_t c0 = 0; c0 < n; c0 += batch) {
    const int32_t count = static_cast<int32_t>(std::min<int64_t>(batch, n - c0));
    std::vector<double> t(n * count, 0.0);
    for (int32_t k = 0; k < count; ++k) t[k * n + c0 + k] = 1.0;
    put("cis.TK", t);
    ten_cis_sigma_vectors("ci.Rvvoo", "ci.Rvovo", "ci.eo", "ci.ev", "cis.TK", "cis.GK", 0, count, s.No, s.Nv);
    const std::vector<double> g = get("cis.GK", n * count);
    std::copy(g.begin(), g.end(), A.begin() + c0 * n);
  }
  rec_free("cis.GK");
  rec_free("cis.TK");
  return A;
}

TEST(CisProducts, DiagonalBatchesAndZeroIntegrals) {
  const Model m = load_model(2, 3, 41, 0.0);
  const Sizes& s = m.s;
  const int64_t n = s.vo();
  ten_size_record("cis.Evo", s.Nv, s.No, 0, 0, 1);
  ten_cis_diagonal("ci.Rvvoo", "ci.Rvovo", "ci.eo", "ci.ev", "cis.Evo", s.No, s.Nv);
  const std::vector<double> E = get("cis.Evo", n);
  const std::vector<double> A = cis_matrix(s, 4);
  for (int64_t p = 0; p < n; ++p) EXPECT_NEAR(A[p * n + p], E[p], 1e-14) << p;
  // The matrix is symmetric.
  for (int64_t p = 0; p < n; ++p)
    for (int64_t q = 0; q < p; ++q) EXPECT_NEAR(A[p * n + q], A[q * n + p], 1e-14);
  // One vector alone equals the same vector inside a batch (slot 2 of 4).
  ten_size_record("cis.TK", s.Nv, s.No, 0, 0, 4);
  ten_size_record("cis.GK", s.Nv, s.No, 0, 0, 4);
  std::vector<double> t(4 * n);
  for (int64_t k = 0; k < 4 * n; ++k) t[k] = std::sin(0.37 * k + 0.1);
  put("cis.TK", t);
  ten_cis_sigma_vectors("ci.Rvvoo", "ci.Rvovo", "ci.eo", "ci.ev", "cis.TK", "cis.GK", 0, 4, s.No, s.Nv);
  const std::vector<double> batch = get("cis.GK", 4 * n);
  put("cis.GK", std::vector<double>(4 * n, 0.0));
  ten_cis_sigma_vectors("ci.Rvvoo", "ci.Rvovo", "ci.eo", "ci.ev", "cis.TK", "cis.GK", 2, 1, s.No, s.Nv);
  const std::vector<double> one = get("cis.GK", 4 * n);
  for (int64_t p = 0; p < n; ++p) {
    EXPECT_EQ(one[2 * n + p], batch[2 * n + p]);
    EXPECT_EQ(one[p], 0.0);
    EXPECT_EQ(one[3 * n + p], 0.0);
  }
  // Zero integrals: the diagonal is e_a - e_i and every sigma vector the
  // trial vector scaled by it.
  for (const char* r : {"ci.Rvvoo", "ci.Rvovo"}) put(r, std::vector<double>(s.vvoo(), 0.0));
  ten_cis_diagonal("ci.Rvvoo", "ci.Rvovo", "ci.eo", "ci.ev", "cis.Evo", s.No, s.Nv);
  const std::vector<double> D = get("cis.Evo", n), eo = get("ci.eo", s.No), ev = get("ci.ev", s.Nv);
  ten_cis_sigma_vectors("ci.Rvvoo", "ci.Rvovo", "ci.eo", "ci.ev", "cis.TK", "cis.GK", 0, 4, s.No, s.Nv);
  const std::vector<double> g = get("cis.GK", 4 * n);
  for (int32_t i = 0; i < s.No; ++i)
    for (int32_t a = 0; a < s.Nv; ++a) {
      const int64_t p = a + int64_t{s.Nv} * i;
      EXPECT_EQ(D[p], ev[a] - eo[i]);
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(g[k * n + p], D[p] * t[k * n + p], 1e-15);
    }
}

TEST(CisProducts, WaterSingletExcitationEnergies) {
  double reference = 0;
  const Sizes s = load_water("cc-pvdz.bas", 0, &reference);
  const int32_t n = static_cast<int32_t>(s.vo());
  const std::vector<double> A = cis_matrix(s, 20);
  std::vector<double> P(int64_t{n} * (n + 1) / 2), V(int64_t{n} * n), e(n);
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j) P[i * (i + 1) / 2 + j] = A[i * n + j];
  la_eigen_symmetric(P.data(), V.data(), e.data(), n);
  const double want[] = {0.3389226070871558, 0.4042060396597975, 0.4349567869540891, 0.5007565046134062,
                         0.55433231028546};
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(e[k], want[k], 1e-8) << "root " << k + 1;
}

}  // namespace
}  // namespace kelvane
