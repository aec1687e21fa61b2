// Correlation densities of the closed-shell CID, CCD, CISD and CCSD methods
// on random pair-symmetric amplitudes: the CID and CISD pieces against
// direct index loops of their formulas, and the identities that tie the
// builders together (zero response, zero singles, accumulate, diagonals,
// zero total trace of the one-particle increments).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "correlation/residuals/densities.h"
#include "correlation/tensor/records.h"
#include "correlation/tensor/tests/test_support.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;
constexpr int No = 3, Nv = 4;
constexpr int64_t kD = int64_t{Nv} * Nv * No * No;

Vec get(const char* name, int64_t n) {
  Vec v(static_cast<size_t>(n));
  rec_read(name, 0, v.data(), 8 * n);
  return v;
}
void put(const char* name, const Vec& v) { rec_write(name, 0, v.data(), 8 * int64_t(v.size())); }

// Pair-symmetric doubles X(a,b,i,j) = X(b,a,j,i) and singles.
Vec doubles(uint32_t seed, double scale = 0.3) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-scale, scale);
  Vec X(kD);
  for (int j = 0; j < No; ++j)
    for (int i = 0; i < No; ++i)
      for (int b = 0; b < Nv; ++b)
        for (int a = 0; a < Nv; ++a) {
          if (i * Nv + a > j * Nv + b) continue;
          const double v = u(rng);
          X[a + Nv * (b + Nv * (i + No * j))] = v;
          X[b + Nv * (a + Nv * (j + No * i))] = v;
        }
  return X;
}
Vec singles(uint32_t seed, double scale = 0.2) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-scale, scale);
  Vec x(Nv * No);
  for (double& v : x) v = u(rng);
  return x;
}

// The records of one builder call, with stale contents in every output.
const int64_t kOooo = int64_t{No} * No * No * No, kVooo = int64_t{Nv} * No * No * No,
              kVvvo = int64_t{Nv} * Nv * Nv * No, kVvvv = int64_t{Nv} * Nv * Nv * Nv;

void declare_all(bool full, double stale) {
  tensor_test::fresh_store();
  ten_size_record("T", Nv, Nv, No, No, 1);
  ten_size_record("Z", Nv, Nv, No, No, 1);
  ten_size_record("t", Nv, No, 0, 0, 1);
  ten_size_record("z", Nv, No, 0, 0, 1);
  ten_size_record("Doo", No, full ? No : 1, 0, 0, 1);
  ten_size_record("Dvv", Nv, full ? Nv : 1, 0, 0, 1);
  ten_size_record("Dvo", Nv, No, 0, 0, 1);
  ten_size_record("Goooo", No, No, No, No, 1);
  ten_size_record("Gvooo", Nv, No, No, No, 1);
  ten_size_record("Gvvoo", Nv, Nv, No, No, 1);
  ten_size_record("Gvovo", Nv, Nv, No, No, 1);
  ten_size_record("Gvvvo", Nv, Nv, Nv, No, 1);
  ten_size_record("Gvvvv", Nv, Nv, Nv, Nv, 1);
  put("Doo", Vec(full ? No * No : No, stale));
  put("Dvv", Vec(full ? Nv * Nv : Nv, stale));
  put("Dvo", Vec(Nv * No, stale));
  put("Goooo", Vec(kOooo, stale));
  put("Gvooo", Vec(kVooo, stale));
  put("Gvvoo", Vec(kD, stale));
  put("Gvovo", Vec(kD, stale));
  put("Gvvvo", Vec(kVvvo, stale));
  put("Gvvvv", Vec(kVvvv, stale));
}

struct Out {
  Vec doo, dvv, dvo, oooo, vooo, vvoo, vovo, vvvo, vvvv;
};
Out read_out(bool full) {
  return {get("Doo", full ? No * No : No), get("Dvv", full ? Nv * Nv : Nv), get("Dvo", Nv * No),
          get("Goooo", kOooo), get("Gvooo", kVooo), get("Gvvoo", kD), get("Gvovo", kD),
          get("Gvvvo", kVvvo), get("Gvvvv", kVvvv)};
}

Out run_cid(const Vec& T, bool full) {
  declare_all(full, 9.0);
  put("T", T);
  cc_density_cid("Doo", "Dvv", "Goooo", "Gvvoo", "Gvovo", "Gvvvv", "T", No, Nv, full ? 1 : 0);
  return read_out(full);
}
Out run_ccd(const Vec& T, const Vec& Z, bool full, bool accumulate, double stale = 9.0) {
  declare_all(full, stale);
  put("T", T);
  put("Z", Z);
  cc_density_ccd("Doo", "Dvv", "Goooo", "Gvvoo", "Gvovo", "Gvvvv", "T", "Z", "A", "Qoooo", "Qvvoo",
                 "Qoo", "Qvv", No, Nv, full ? 1 : 0, accumulate ? 1 : 0);
  EXPECT_EQ(rec_exists("A"), 0);
  return read_out(full);
}
Out run_cisd(const Vec& t, const Vec& T) {
  declare_all(true, 9.0);
  put("t", t);
  put("T", T);
  cc_density_cisd("Doo", "Dvo", "Dvv", "Goooo", "Gvooo", "Gvvoo", "Gvovo", "Gvvvo", "Gvvvv", "t",
                  "T", No, Nv);
  return read_out(true);
}
Out run_ccsd(const Vec& t, const Vec& T, const Vec& z, const Vec& Z, bool full, bool accumulate,
             double stale = 9.0) {
  declare_all(full, stale);
  put("t", t);
  put("T", T);
  put("z", z);
  put("Z", Z);
  cc_density_ccsd("Doo", "Dvv", "Dvo", "Goooo", "Gvooo", "Gvvoo", "Gvovo", "Gvvvo", "Gvvvv", "t",
                  "T", "z", "Z", "A", "Qoooo", "Qvooo", "Qvvoo", "Qoo", "Qvo", "Qvv", No, Nv,
                  full ? 1 : 0, accumulate ? 1 : 0);
  EXPECT_EQ(rec_exists("A"), 0);
  return read_out(full);
}

double at(const Vec& X, int a, int b, int i, int j) { return X[a + Nv * (b + Nv * (i + No * j))]; }
double tl(const Vec& X, int a, int b, int i, int j) { return 2 * at(X, a, b, i, j) - at(X, b, a, i, j); }

double max_diff(const Vec& a, const Vec& b) {
  double m = 0.0;
  for (size_t k = 0; k < a.size(); ++k) m = std::max(m, std::fabs(a[k] - b[k]));
  return m;
}
double max_abs(const Vec& a) { return max_diff(a, Vec(a.size(), 0.0)); }

double trace(const Vec& d, int n, bool full) {
  double s = 0.0;
  for (int p = 0; p < n; ++p) s += full ? d[p + n * p] : d[p];
  return s;
}

// Direct loops of the doubles pieces with normalisation c.
Out cid_reference(const Vec& T, double c) {
  Out r{Vec(No * No, 0.0), Vec(Nv * Nv, 0.0), Vec(Nv * No, 0.0), Vec(kOooo, 0.0), Vec(kVooo, 0.0),
        Vec(kD, 0.0), Vec(kD, 0.0), Vec(kVvvo, 0.0), Vec(kVvvv, 0.0)};
  for (int j = 0; j < No; ++j)
    for (int i = 0; i < No; ++i)
      for (int b = 0; b < Nv; ++b)
        for (int a = 0; a < Nv; ++a) {
          double vv = c * tl(T, a, b, i, j), vo = 0.0;
          for (int k = 0; k < No; ++k)
            for (int d = 0; d < Nv; ++d) {
              vv += c * tl(T, a, d, i, k) * tl(T, d, b, k, j);
              // G_vovo(a,b,i,j): the formulas of G_vovo(b,a,i,j) with a and b exchanged.
              vo -= c * at(T, b, d, i, k) * tl(T, d, a, k, j) + c * at(T, d, b, i, k) * tl(T, a, d, k, j);
            }
          r.vvoo[a + Nv * (b + Nv * (i + No * j))] = vv;
          r.vovo[a + Nv * (b + Nv * (i + No * j))] = vo;
        }
  for (int j = 0; j < No; ++j)
    for (int i = 0; i < No; ++i)
      for (int k = 0; k < No; ++k)
        for (int b = 0; b < Nv; ++b)
          for (int a = 0; a < Nv; ++a) r.doo[i + No * j] -= c * at(T, a, b, i, k) * tl(T, a, b, j, k);
  for (int b = 0; b < Nv; ++b)
    for (int a = 0; a < Nv; ++a)
      for (int j = 0; j < No; ++j)
        for (int i = 0; i < No; ++i)
          for (int d = 0; d < Nv; ++d) r.dvv[a + Nv * b] += c * at(T, a, d, i, j) * tl(T, b, d, i, j);
  for (int j = 0; j < No; ++j)
    for (int i = 0; i < No; ++i)
      for (int l = 0; l < No; ++l)
        for (int k = 0; k < No; ++k)
          for (int b = 0; b < Nv; ++b)
            for (int a = 0; a < Nv; ++a)
              r.oooo[k + No * (l + No * (i + No * j))] += 0.5 * c * at(T, a, b, k, l) * tl(T, a, b, i, j);
  for (int d = 0; d < Nv; ++d)
    for (int cc = 0; cc < Nv; ++cc)
      for (int b = 0; b < Nv; ++b)
        for (int a = 0; a < Nv; ++a)
          for (int j = 0; j < No; ++j)
            for (int i = 0; i < No; ++i)
              r.vvvv[a + Nv * (b + Nv * (cc + Nv * d))] += 0.5 * c * at(T, a, b, i, j) * tl(T, cc, d, i, j);
  return r;
}

double overlap(const Vec& X, const Vec& Y) {
  double s = 0.0;
  for (int j = 0; j < No; ++j)
    for (int i = 0; i < No; ++i)
      for (int b = 0; b < Nv; ++b)
        for (int a = 0; a < Nv; ++a) s += at(X, a, b, i, j) * tl(Y, a, b, i, j);
  return s;
}

void expect_same(const Out& got, const Out& want, double tol, const std::string& what) {
  EXPECT_LT(max_diff(got.doo, want.doo), tol) << what << " d_oo";
  EXPECT_LT(max_diff(got.dvv, want.dvv), tol) << what << " d_vv";
  EXPECT_LT(max_diff(got.oooo, want.oooo), tol) << what << " oooo";
  EXPECT_LT(max_diff(got.vvoo, want.vvoo), tol) << what << " vvoo";
  EXPECT_LT(max_diff(got.vovo, want.vovo), tol) << what << " vovo";
  EXPECT_LT(max_diff(got.vvvv, want.vvvv), tol) << what << " vvvv";
}

TEST(Densities, CidPiecesEqualTheirFormulasAndDiagonalsMatchTheBlocks) {
  const Vec T = doubles(1);
  const double c = 2.0 / (1.0 + overlap(T, T));
  const Out got = run_cid(T, true);
  expect_same(got, cid_reference(T, c), 1e-13, "CID");
  EXPECT_NEAR(trace(got.doo, No, true) + trace(got.dvv, Nv, true), 0.0, 1e-13);
  const Out diag = run_cid(T, false);
  for (int i = 0; i < No; ++i) EXPECT_NEAR(diag.doo[i], got.doo[i + No * i], 1e-13);
  for (int a = 0; a < Nv; ++a) EXPECT_NEAR(diag.dvv[a], got.dvv[a + Nv * a], 1e-13);
  EXPECT_EQ(diag.vvoo, got.vvoo);
  // T = 0: c = 2 and every piece zero.
  const Out zero = run_cid(Vec(kD, 0.0), true);
  for (const Vec* v : {&zero.doo, &zero.dvv, &zero.oooo, &zero.vvoo, &zero.vovo, &zero.vvvv})
    EXPECT_EQ(max_abs(*v), 0.0);
}

TEST(Densities, CisdSinglesPiecesAndItsDoublesLimit) {
  const Vec T = doubles(2), t = singles(3);
  double tt = 0.0;
  for (double x : t) tt += x * x;
  const double c = 2.0 / (1.0 + 2.0 * tt + overlap(T, T));
  const Out got = run_cisd(t, T);
  Out want = cid_reference(T, c);
  auto s = [&](int a, int i) { return t[a + Nv * i]; };
  for (int i = 0; i < No; ++i)
    for (int a = 0; a < Nv; ++a) {
      double v = c * s(a, i);
      for (int j = 0; j < No; ++j)
        for (int b = 0; b < Nv; ++b) v += 2 * c * tl(T, a, b, i, j) * s(b, j);
      want.dvo[a + Nv * i] = v;
    }
  for (int j = 0; j < No; ++j)
    for (int i = 0; i < No; ++i) {
      for (int a = 0; a < Nv; ++a) want.doo[i + No * j] -= c * s(a, i) * s(a, j);
      for (int b = 0; b < Nv; ++b)
        for (int a = 0; a < Nv; ++a) {
          want.vvoo[a + Nv * (b + Nv * (i + No * j))] += 2 * c * s(a, i) * s(b, j);
          want.vovo[a + Nv * (b + Nv * (i + No * j))] -= c * s(b, i) * s(a, j);
        }
    }
  for (int b = 0; b < Nv; ++b)
    for (int a = 0; a < Nv; ++a)
      for (int i = 0; i < No; ++i) want.dvv[a + Nv * b] += c * s(a, i) * s(b, i);
  for (int i = 0; i < No; ++i)
    for (int cc = 0; cc < Nv; ++cc)
      for (int b = 0; b < Nv; ++b)
        for (int a = 0; a < Nv; ++a)
          for (int j = 0; j < No; ++j)
            want.vvvo[a + Nv * (b + Nv * (cc + Nv * i))] += 2 * c * tl(T, a, b, j, i) * s(cc, j);
  for (int k = 0; k < No; ++k)
    for (int j = 0; j < No; ++j)
      for (int i = 0; i < No; ++i)
        for (int a = 0; a < Nv; ++a)
          for (int cc = 0; cc < Nv; ++cc)
            want.vooo[a + Nv * (i + No * (j + No * k))] -= 2 * c * tl(T, a, cc, j, k) * s(cc, i);
  expect_same(got, want, 1e-13, "CISD");
  EXPECT_LT(max_diff(got.dvo, want.dvo), 1e-13);
  EXPECT_LT(max_diff(got.vvvo, want.vvvo), 1e-13);
  EXPECT_LT(max_diff(got.vooo, want.vooo), 1e-13);
  EXPECT_NEAR(trace(got.doo, No, true) + trace(got.dvv, Nv, true), 0.0, 1e-13);
  // Without singles CISD is CID on the shared pieces.
  const Out nos = run_cisd(Vec(Nv * No, 0.0), T);
  expect_same(nos, run_cid(T, true), 1e-14, "CISD t = 0");
  for (const Vec* v : {&nos.dvo, &nos.vooo, &nos.vvvo}) EXPECT_EQ(max_abs(*v), 0.0);
}

TEST(Densities, CcdIdentities) {
  const Vec T = doubles(4), Z = doubles(5, 0.2);
  // Zero response: G_vvoo = T~, everything else zero, one-particle records kept.
  const Out zero = run_ccd(T, Vec(kD, 0.0), true, true, 0.5);
  for (int64_t e = 0; e < kD; ++e) {
    const int a = e % Nv, b = (e / Nv) % Nv, i = (e / Nv / Nv) % No, j = e / Nv / Nv / No;
    EXPECT_NEAR(zero.vvoo[e], tl(T, a, b, i, j), 1e-15);
  }
  for (const Vec* v : {&zero.oooo, &zero.vovo, &zero.vvvv}) EXPECT_EQ(max_abs(*v), 0.0);
  EXPECT_EQ(zero.doo, Vec(No * No, 0.5));
  EXPECT_EQ(zero.dvv, Vec(Nv * Nv, 0.5));
  // Full and diagonal calls agree; the one-particle increments have zero
  // trace.
  const Out full = run_ccd(T, Z, true, false), diag = run_ccd(T, Z, false, false);
  for (int i = 0; i < No; ++i) EXPECT_NEAR(diag.doo[i], full.doo[i + No * i], 1e-13);
  for (int a = 0; a < Nv; ++a) EXPECT_NEAR(diag.dvv[a], full.dvv[a + Nv * a], 1e-13);
  EXPECT_LT(max_diff(diag.vvoo, full.vvoo), 1e-15);
  EXPECT_NEAR(trace(full.doo, No, true) + trace(full.dvv, Nv, true), 0.0, 1e-13);
}

// The parts of a piece that its integrals see: vvoo and vovo pieces
// symmetrised under (a,i) <-> (b,j), oooo and vvvv under the exchange of
// their two pairs.
Vec pair_symmetric(const Vec& X) {
  Vec S(X.size());
  for (int j = 0; j < No; ++j)
    for (int i = 0; i < No; ++i)
      for (int b = 0; b < Nv; ++b)
        for (int a = 0; a < Nv; ++a)
          S[a + Nv * (b + Nv * (i + No * j))] = 0.5 * (at(X, a, b, i, j) + at(X, b, a, j, i));
  return S;
}
Vec pairs_exchanged(const Vec& X, int n) {
  const int64_t nn = int64_t{n} * n;
  Vec S(X.size());
  for (int64_t q = 0; q < nn; ++q)
    for (int64_t p = 0; p < nn; ++p) S[p + nn * q] = 0.5 * (X[p + nn * q] + X[q + nn * p]);
  return S;
}

TEST(Densities, CcsdIdentities) {
  const Vec T = doubles(6), Z = doubles(7, 0.2), t = singles(8), z = singles(9, 0.1);
  const Vec t0(Nv * No, 0.0);
  // Without singles: CCD, and no singles pieces.
  const Out nos = run_ccsd(t0, T, t0, Z, true, false), ccd = run_ccd(T, Z, true, false);
  EXPECT_LT(max_diff(nos.doo, ccd.doo), 1e-13);
  EXPECT_LT(max_diff(nos.dvv, ccd.dvv), 1e-13);
  EXPECT_LT(max_diff(nos.vvoo, pair_symmetric(ccd.vvoo)), 1e-13);
  EXPECT_LT(max_diff(pair_symmetric(nos.vovo), pair_symmetric(ccd.vovo)), 1e-13);
  EXPECT_LT(max_diff(pairs_exchanged(nos.oooo, No), pairs_exchanged(ccd.oooo, No)), 1e-13);
  EXPECT_LT(max_diff(pairs_exchanged(nos.vvvv, Nv), pairs_exchanged(ccd.vvvv, Nv)), 1e-13);
  for (const Vec* v : {&nos.dvo, &nos.vooo, &nos.vvvo}) EXPECT_EQ(max_abs(*v), 0.0);
  // Full and diagonal calls give the same d_vo and two-particle pieces.
  const Out full = run_ccsd(t, T, z, Z, true, false), diag = run_ccsd(t, T, z, Z, false, false);
  EXPECT_LT(max_diff(full.dvo, diag.dvo), 1e-14);
  EXPECT_LT(max_diff(full.vvoo, diag.vvoo), 1e-14);
  EXPECT_LT(max_diff(full.vooo, diag.vooo), 1e-14);
  EXPECT_LT(max_diff(full.vvvo, diag.vvvo), 1e-14);
  for (int i = 0; i < No; ++i) EXPECT_NEAR(diag.doo[i], full.doo[i + No * i], 1e-13);
  for (int a = 0; a < Nv; ++a) EXPECT_NEAR(diag.dvv[a], full.dvv[a + Nv * a], 1e-13);
  EXPECT_NEAR(trace(full.doo, No, true) + trace(full.dvv, Nv, true), 0.0, 1e-13);
  EXPECT_GT(max_abs(full.vooo), 1e-3);
  EXPECT_GT(max_abs(full.vvvo), 1e-3);
  // Accumulate onto cleared records: the same without the reference parts
  // 2t (d_vo) and T~ (G_vvoo).
  const Out acc = run_ccsd(t, T, z, Z, true, true, 0.0);
  for (int i = 0; i < No; ++i)
    for (int a = 0; a < Nv; ++a)
      EXPECT_NEAR(acc.dvo[a + Nv * i], full.dvo[a + Nv * i] - 2.0 * t[a + Nv * i], 1e-13);
  for (int j = 0; j < No; ++j)
    for (int i = 0; i < No; ++i)
      for (int b = 0; b < Nv; ++b)
        for (int a = 0; a < Nv; ++a)
          EXPECT_NEAR(at(acc.vvoo, a, b, i, j), at(full.vvoo, a, b, i, j) - tl(T, a, b, i, j), 1e-13);
  EXPECT_LT(max_diff(acc.vooo, full.vooo), 1e-14);
  EXPECT_LT(max_diff(acc.vvvv, full.vvvv), 1e-14);
  EXPECT_LT(max_diff(acc.doo, full.doo), 1e-14);
}

}  // namespace
}  // namespace kelvane
