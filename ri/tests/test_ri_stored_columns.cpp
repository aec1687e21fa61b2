// The stored-integral kernels of the RI-MP2 response and gradient: the
// contraction of an (m|no) record with the stored (m|n n') into orbital
// columns, its fitted-exchange form, and the Coulomb gradient density
// written over the stored integrals. Against dense sums over the same
// values and inverse metric (synthetic records with missing shell pairs and
// fitting shells), and on water against the integral-direct forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "integrals/drivers/fit_half_transformed.h"
#include "integrals/drivers/fit_record_wrappers.h"
#include "integrals/drivers/fit_three_centre_gradient.h"
#include "ri/ri_coulomb.h"
#include "ri/ri_mp2_contractions.h"
#include "integrals/drivers/ri_records.h"
#include "integrals/drivers/ri_transform.h"
#include "ri/tests/ri_hf_test_support.h"
#include "ri/tests/ri_test_support.h"
#include "scf/scf_records.h"

namespace kelvane {
namespace {
namespace synthetic {

using ri_test::get;
using ri_test::Mat;
using ri_test::max_diff;
using ri_test::pack;
using ri_test::put;
using ri_test::Random;
using ri_test::System;

// Rewrites the values of an existing (m|no) record of nmo orbitals (one
// node, one component) from the dense form X[(o N + n) M + m] on its fit
// lists.
void write_mno(const System& s, const char* name, const std::vector<double>& X, int64_t nmo) {
  const int64_t ns1 = s.shells.size(), ns2 = s.fits.size();
  int64_t at = 4 * (2 * ns1 + ns2 + 5);
  for (int32_t sh = 0; sh < ns1; ++sh) {
    std::vector<int32_t> fl(ns2 + 1);
    rec_read(name, at, fl.data(), 4 * (ns2 + 1));
    at += 4 * (ns2 + 1);
    std::vector<int32_t> ms;
    for (int32_t k = 0; k < fl[0]; ++k)
      for (int32_t m = s.offs2[fl[1 + k]]; m < s.offs2[fl[1 + k] + 1]; ++m) ms.push_back(m);
    const int64_t A = ms.size();
    for (int32_t n = s.offs1[sh]; n < s.offs1[sh + 1]; ++n) {
      std::vector<double> b(nmo * A);
      for (int64_t o = 0; o < nmo; ++o)
        for (int64_t c = 0; c < A; ++c) b[o * A + c] = X[(o * s.N + n) * s.M + ms[c]];
      if (!b.empty()) rec_write(name, at, b.data(), 8 * nmo * A);
      at += 8 * nmo * A;
    }
  }
}

// Writes a record from byte 0, declaring it when it does not exist yet (the
// store frees only its newest record, so existing ones are overwritten).
void set(const char* name, const std::vector<double>& v) {
  if (!rec_exists(name)) rec_allocate(name, 8 * int64_t(v.size()));
  if (!v.empty()) rec_write(name, 0, v.data(), 8 * int64_t(v.size()));
}

struct RiStoredColumns : testing::Test {
  System s;
  static constexpr int32_t kOcc = 4;
  std::vector<double> X;  // a random (m|no) record of kOcc orbitals, dense
  void SetUp() override {
    ri_test::ensure_runtime();
    s.write_records("IMNN", "VMNN");
    s.write_metric("VMM");
    s.write_orbitals("Ca");
    ri_transform_mnn_to_mno("Pmno", "IMNN", "VMNN", "Ca", 0, kOcc, 1);
    X = ri_test::read_mno(s, "Pmno", kOcc);
    Random r(17);
    for (int64_t o = 0; o < kOcc; ++o)
      for (int64_t n = 0; n < s.N; ++n)
        for (int64_t m = 0; m < s.M; ++m) X[(o * s.N + n) * s.M + m] = s.listed(n, m) ? r.next() : 0.0;
    write_mno(s, "Pmno", X, kOcc);
  }
  // Y(nu, i) = sum over mu, m of (m|mu nu) c(m|mu i) for a dense c.
  std::vector<double> contract(const std::vector<double>& c) const {
    std::vector<double> Y(kOcc * s.N, 0.0);
    for (int64_t o = 0; o < kOcc; ++o)
      for (int64_t nu = 0; nu < s.N; ++nu)
        for (int64_t mu = 0; mu < s.N; ++mu)
          for (int64_t m = 0; m < s.M; ++m) Y[o * s.N + nu] += s.t(m, mu, nu) * c[(o * s.N + mu) * s.M + m];
    return Y;
  }
  // The out record: N rows of N, row k = k + 0.25 * column; the reference
  // rows first .. first + kOcc - 1 become `rows` (added to the old ones
  // when `add`).
  std::vector<double> fill_out(const char* name) const {
    std::vector<double> out(s.N * s.N);
    for (int64_t k = 0; k < s.N * s.N; ++k) out[k] = double(k / s.N) + 0.25 * double(k % s.N);
    set(name, out);
    return out;
  }
  void expect_rows(const char* name, std::vector<double> old, const std::vector<double>& rows, int64_t first,
                   bool add) const {
    for (int64_t k = 0; k < kOcc * s.N; ++k) old[first * s.N + k] = (add ? old[first * s.N + k] : 0.0) + rows[k];
    const std::vector<double> got = get(name, s.N * s.N);
    for (int64_t k = 0; k < s.N * s.N; ++k) {
      const bool touched = k >= first * s.N && k < (first + kOcc) * s.N;
      if (touched) ASSERT_NEAR(got[k], old[k], 1e-12) << name << " " << k;
      else ASSERT_EQ(got[k], old[k]) << name << " " << k;  // rows outside are left alone
    }
  }
};

TEST_F(RiStoredColumns, ContractionAddsTheDenseSumToItsRows) {
  const std::vector<double> Y = contract(X);
  for (int64_t first : {0, 2}) {
    const std::vector<double> old = fill_out("Y");
    ri_contract_mno_with_mnn("Pmno", "IMNN", "VMNN", "Y", int32_t(first), kOcc);
    expect_rows("Y", old, Y, first, true);
  }
  // No orbitals: nothing changes.
  ri_transform_mnn_to_mno("P0", "IMNN", "VMNN", "Ca", 0, 0, 1);
  const std::vector<double> old = fill_out("Y");
  ri_contract_mno_with_mnn("P0", "IMNN", "VMNN", "Y", 1, 0);
  EXPECT_EQ(get("Y", s.N * s.N), old);
}

TEST_F(RiStoredColumns, FittedExchangeColumnsOverwriteWithMinusTheLocallyFittedSum) {
  // c(m|mu i) = sum over m' listed for mu's shell of [V^-1]_mm' P(m'|mu i).
  std::vector<double> c(X.size(), 0.0);
  for (int64_t o = 0; o < kOcc; ++o)
    for (int64_t mu = 0; mu < s.N; ++mu)
      for (int64_t m = 0; m < s.M; ++m) {
        if (!s.listed(mu, m)) continue;
        double v = 0;
        for (int64_t k = 0; k < s.M; ++k)
          if (s.listed(mu, k)) v += s.Vinv[m * s.M + k] * X[(o * s.N + mu) * s.M + k];
        c[(o * s.N + mu) * s.M + m] = v;
      }
  std::vector<double> F = contract(c);
  for (double& f : F) f = -f;
  std::vector<double> old = fill_out("F");
  // Rows that are overwritten may hold anything before.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int64_t k = 3 * s.N; k < (3 + kOcc) * s.N; ++k) old[k] = nan;
  set("F", old);
  ri_fitted_exchange_columns_stored("F", "IMNN", "VMNN", "Pmno", "VMM", 3, kOcc);
  expect_rows("F", old, F, 3, false);
  // The same as the local metric applied to the record and the plain
  // contraction with the sign reversed.
  ri_apply_local_metric("Pmno", "VMM", kOcc);
  set("Y", std::vector<double>(s.N * s.N, 0.0));
  ri_contract_mno_with_mnn("Pmno", "IMNN", "VMNN", "Y", 3, kOcc);
  const std::vector<double> Y = get("Y", kOcc * s.N, 3 * s.N), Fs = get("F", kOcc * s.N, 3 * s.N);
  for (int64_t k = 0; k < kOcc * s.N; ++k) ASSERT_NEAR(Fs[k], -Y[k], 1e-13);
}

// The values record of the layout with (m|n n') replaced by f(m, n, n').
template <class F>
std::vector<double> values_of(const System& s, F&& f) {
  std::vector<double> v;
  for (size_t a = 0; a < s.shells.size(); ++a)
    for (int32_t n = s.offs1[a]; n < s.offs1[a + 1]; ++n)
      for (int32_t b : s.partners[a])
        for (int32_t q = s.offs1[b]; q < s.offs1[b + 1]; ++q)
          for (int32_t fs : s.fitlists[a])
            for (int32_t m = s.offs2[fs]; m < s.offs2[fs + 1]; ++m) v.push_back(f(m, n, q));
  return v;
}

TEST_F(RiStoredColumns, CoulombGradientDensityOverTheStoredIntegrals) {
  const int64_t N = s.N, M = s.M, nn = N * (N + 1) / 2, mm = M * (M + 1) / 2;
  Random r(23);
  Mat Da(N * N), Db(N * N), Dx(N * N);
  for (int64_t i = 0; i < N; ++i)
    for (int64_t j = 0; j <= i; ++j) {
      Da[i * N + j] = Da[j * N + i] = r.next();
      Db[i * N + j] = Db[j * N + i] = r.next();
    }
  for (int64_t k = 0; k < N * N; ++k) Dx[k] = 2 * Db[k] - Da[k];
  auto fit = [&](const Mat& D) {
    std::vector<double> g(M, 0.0), d(M, 0.0);
    for (int64_t m = 0; m < M; ++m)
      for (int64_t n = 0; n < N; ++n)
        for (int64_t q = 0; q < N; ++q) g[m] += s.t(m, n, q) * D[n * N + q];
    for (int64_t m = 0; m < M; ++m)
      for (int64_t k = 0; k < M; ++k) d[m] += s.Vinv[m * M + k] * g[k];
    return d;
  };
  put("Da", pack(Da, N).data(), 8 * nn);
  put("Db", pack(Db, N).data(), 8 * nn);
  const std::vector<double> integrals = values_of(s, [&](int m, int n, int q) { return s.t(m, n, q); });
  ASSERT_EQ(get("VMNN", integrals.size()), integrals);

  // Into another record, PMM added to.
  {
    const std::vector<double> p = fit(Da), q = fit(Dx);
    std::vector<double> pmm(mm);
    for (auto& x : pmm) x = r.next();
    set("PMM", pmm);
    set("Wout", std::vector<double>(integrals.size(), 7.0));
    ri_coulomb_gradient_density_stored("Da", "Db", "IMNN", "Wout", "VMNN", "PMM", "VMM", 1);
    const std::vector<double> W = get("Wout", integrals.size());
    const std::vector<double> ref =
        values_of(s, [&](int m, int n, int k) { return 0.5 * q[m] * Da[n * N + k] + 0.5 * p[m] * Dx[n * N + k]; });
    EXPECT_LT(max_diff(W, ref), 1e-12);
    EXPECT_EQ(get("VMNN", integrals.size()), integrals);  // the integrals stay
    const std::vector<double> P = get("PMM", mm);
    for (int64_t a = 0, k = 0; a < M; ++a)
      for (int64_t b = 0; b <= a; ++b, ++k)
        ASSERT_NEAR(P[k], pmm[k] - 0.25 * (p[a] * q[b] + q[a] * p[b]), 1e-12) << a << " " << b;
  }
  // In place with D_b = D_a: the density of D_a alone, p (x) D_a, and a fresh
  // "PMM" = -p p^T / 2.
  {
    const std::vector<double> p = fit(Da);
    set("PMM", std::vector<double>(mm, 3.0));
    ri_coulomb_gradient_density_stored("Da", "Da", "IMNN", "VMNN", "VMNN", "PMM", "VMM", 0);
    const std::vector<double> ref = values_of(s, [&](int m, int n, int k) { return p[m] * Da[n * N + k]; });
    EXPECT_LT(max_diff(get("VMNN", integrals.size()), ref), 1e-12);
    const std::vector<double> P = get("PMM", mm);
    for (int64_t a = 0, k = 0; a < M; ++a)
      for (int64_t b = 0; b <= a; ++b, ++k) ASSERT_NEAR(P[k], -0.5 * p[a] * p[b], 1e-12) << a << " " << b;
  }
}

}  // namespace synthetic

namespace water_case {

using namespace ri_hf_test;
using ri_test::max_diff;

// Water cc-pVDZ with its fitting set: the stored kernels against the
// integral-direct half transformation (backward direction), the local
// metric and the direct fitted Coulomb gradient.
TEST(RiStoredColumnsWater, AgreeWithTheIntegralDirectForms) {
  RiHfSystem s;
  s.load(water(), "cc-pvdz.bas");
  const int64_t N = s.n, M = s.M, nn = N * (N + 1) / 2, mm = M * (M + 1) / 2;
  const int32_t no = 5, first = 2;
  auto direct_backward = [&](const char* mno, const char* out) {
    intd_half_transformed_coulomb_records(mno, out, "Molecule", "Basis", "Basis2", "Kpr", "Krr", first, no, 0, 0,
                                          1e-14);
  };
  ri_transform_mnn_to_mno("tP", "IMNN", "VMNN", "Ca", 0, no, 1);
  for (const char* name : {"tY1", "tY2"}) declare(name, N * N);
  put("tY1", std::vector<double>(N * N, 0.0));
  put("tY2", std::vector<double>(N * N, 0.0));
  ri_contract_mno_with_mnn("tP", "IMNN", "VMNN", "tY1", first, no);
  printed([&] { direct_backward("tP", "tY2"); });
  const std::vector<double> y1 = get("tY1", no * N, first * N), y2 = get("tY2", no * N, first * N);
  EXPECT_LT(max_diff(y1, y2), 1e-10);
  EXPECT_GT(max_diff(y1, std::vector<double>(no * N, 0.0)), 1e-2);

  // Exchange columns: the local metric, the direct contraction, the sign.
  ri_fitted_exchange_columns_stored("tY1", "IMNN", "VMNN", "tP", "VMM", first, no);
  ri_apply_local_metric("tP", "VMM", no);
  printed([&] { direct_backward("tP", "tY2"); });
  const std::vector<double> f1 = get("tY1", no * N, first * N), f2 = get("tY2", no * N, first * N);
  for (int64_t k = 0; k < no * N; ++k) ASSERT_NEAR(f1[k], -f2[k], 1e-10) << k;

  // Coulomb gradient density: the gradient of the stored density equals the
  // direct fitted Coulomb gradient of the sets ((1/2) q, D_a), ((1/2) p, D_x);
  // "PMM" equals the direct driver's -(1/2) (p q^T + q p^T) / 2.
  const std::vector<double> Da = random_values(nn, 4);
  std::vector<double> Db = random_values(nn, 5), DJ(2 * nn);
  for (int64_t k = 0; k < nn; ++k) Db[k] = Da[k] + 0.1 * Db[k];
  declare("tDa", nn);
  declare("tDb", nn);
  put("tDa", Da);
  put("tDb", Db);
  for (int64_t k = 0; k < nn; ++k) {
    DJ[k] = Da[k];
    DJ[nn + k] = 2 * Db[k] - Da[k];
  }
  put("DJ", DJ);
  put("PMM", std::vector<double>(mm, 0.0));
  printed([&] {
    intd_fit_project_density_records("dJ", "DJ", "Molecule", "Basis", "Basis2", 2, 0, 1e-14);
  });
  scf_packed_times_block_records("VMM", "dJ", "dJ", int32_t(M), 2);
  scf_packed_outer_product_record("PMM", "dJ", -0.5, 1.0, int32_t(M), 2);
  const std::vector<double> pmm_direct = get("PMM", mm);
  const std::vector<double> pq = get("dJ", 2 * M);
  std::vector<double> half_qp(2 * M);
  for (int64_t m = 0; m < M; ++m) {
    half_qp[m] = 0.5 * pq[M + m];
    half_qp[M + m] = 0.5 * pq[m];
  }
  put("dJ", half_qp);
  const std::vector<double> zero(3 * int64_t{s.atoms}, 0.0);
  put("Gradient", zero);
  printed([&] {
    intd_direct_coulomb_fit_gradient_records("dJ", "DJ", "Gradient", "Molecule", "Basis", "Basis2", 2, 0, 1e-14);
  });
  const std::vector<double> g_direct = get("Gradient", 3 * int64_t{s.atoms});

  put("PMM", std::vector<double>(mm, 0.0));
  ri_coulomb_gradient_density_stored("tDa", "tDb", "IMNN", "VMNN", "VMNN", "PMM", "VMM", 1);
  const std::vector<double> pmm_stored = get("PMM", mm);
  EXPECT_LT(max_diff(pmm_stored, pmm_direct), 1e-10);
  put("Gradient", zero);
  printed([&] {
    intd_coulomb_fit_gradient_records("Molecule", "Basis", "Basis2", "QNNf", "Kpr", "Krr", nullptr, nullptr, "IMNN",
                                      "VMNN", "Gradient", 0, 0, 1e-14, 1e-10);
  });
  const std::vector<double> g_stored = get("Gradient", 3 * int64_t{s.atoms});
  EXPECT_LT(max_diff(g_stored, g_direct), 1e-9);
  EXPECT_GT(max_diff(g_stored, zero), 1e-3);
  for (const char* name : {"tDb", "tDa", "tY2", "tY1", "tP"}) rec_free(name);
}

}  // namespace water_case
}  // namespace
}  // namespace kelvane
