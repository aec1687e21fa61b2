#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "closed_forms.h"
#include "integrals/primitives/boys.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"

namespace kelvane {
namespace {

constexpr double kSentinel = -777.25;

double EHermite(const std::vector<double>& tab, int t, int i, int j) {
  return tab[t + kHermiteCoeffStrideI * i + kHermiteCoeffStrideJ * j];
}

using closed_forms::overlap_ratio;

TEST(HermiteCoeffs, SmallRowsAndWrittenEntries) {
  std::vector<double> tab(kHermiteCoeffTableSize, kSentinel);
  const double p = 1.7, amp = -0.3, bmp = 0.45;
  prim_hermite_coeffs(tab.data(), 0, 0, amp, bmp, p);
  int written = 0;
  for (double v : tab) written += v != kSentinel;
  EXPECT_EQ(written, 5);
  EXPECT_EQ(EHermite(tab, 0, 0, 0), 1.0);
  for (int t = 1; t <= 4; ++t) EXPECT_EQ(EHermite(tab, t, 0, 0), 0.0);

  std::fill(tab.begin(), tab.end(), kSentinel);
  prim_hermite_coeffs(tab.data(), 0, 1, amp, bmp, p);
  EXPECT_DOUBLE_EQ(EHermite(tab, 0, 0, 1), -bmp);
  EXPECT_DOUBLE_EQ(EHermite(tab, 1, 0, 1), 1 / (2 * p));
  for (int t = 2; t <= 5; ++t) EXPECT_EQ(EHermite(tab, t, 0, 1), 0.0);
  EXPECT_EQ(EHermite(tab, 6, 0, 1), kSentinel);
  EXPECT_EQ(EHermite(tab, 0, 1, 0), kSentinel);

  std::fill(tab.begin(), tab.end(), kSentinel);
  prim_hermite_coeffs(tab.data(), 1, 1, amp, bmp, p);
  const double xpa = -amp, xpb = -bmp;
  EXPECT_DOUBLE_EQ(EHermite(tab, 0, 1, 1), xpa * xpb + 1 / (2 * p));
  EXPECT_DOUBLE_EQ(EHermite(tab, 1, 1, 1), (xpa + xpb) / (2 * p));
  EXPECT_DOUBLE_EQ(EHermite(tab, 2, 1, 1), 1 / (4 * p * p));
}

TEST(HermiteCoeffs, ClosedFormsTopEntriesAndTranspose) {
  const double alpha = 0.8, beta = 1.9, A = 0.3, B = -1.1;
  const double p = alpha + beta, P = (alpha * A + beta * B) / p;
  const int imax = 9, jmax = 7;
  std::vector<double> tab(kHermiteCoeffTableSize, kSentinel), tr(kHermiteCoeffTableSize, kSentinel);
  prim_hermite_coeffs(tab.data(), imax, jmax, A - P, B - P, p);
  prim_hermite_coeffs(tr.data(), jmax, imax, B - P, A - P, p);
  for (int i = 0; i <= imax; ++i)
    for (int j = 0; j <= jmax; ++j) {
      EXPECT_NEAR(EHermite(tab, i + j, i, j), std::pow(2 * p, -(i + j)), 1e-15 * std::pow(2 * p, -(i + j)));
      const double ref = overlap_ratio(i, j, P - A, P - B, p);
      EXPECT_NEAR(EHermite(tab, 0, i, j), ref, 1e-12 * (1 + std::fabs(ref)));
      for (int t = 0; t <= i + j; ++t) EXPECT_NEAR(EHermite(tab, t, i, j), EHermite(tr, t, j, i), 1e-13 * (1 + std::fabs(EHermite(tab, t, i, j))));
      for (int t = i + j + 1; t <= i + j + 4; ++t) EXPECT_EQ(EHermite(tab, t, i, j), 0.0);
      EXPECT_EQ(EHermite(tab, i + j + 5, i, j), kSentinel);
    }
  EXPECT_EQ(EHermite(tab, 0, imax + 1, 0), kSentinel);
  EXPECT_EQ(EHermite(tab, 0, 0, jmax + 1), kSentinel);
}

// Sum_t E(t; i, j) Lambda_t(x) reproduces (x-A)^i (x-B)^j exp(-p (x-P)^2).
TEST(HermiteCoeffs, ReproducesGaussianProduct) {
  const double alpha = 1.3, beta = 0.6, A = -0.4, B = 0.9;
  const double p = alpha + beta, P = (alpha * A + beta * B) / p;
  const int imax = 6, jmax = 6;
  std::vector<double> tab(kHermiteCoeffTableSize, 0.0);
  prim_hermite_coeffs(tab.data(), imax, jmax, A - P, B - P, p);
  for (double x : {-1.7, -0.2, 0.35, 1.4}) {
    // Lambda_t(x) = p^(t/2) H_t(sqrt(p)(x-P)) exp(-p (x-P)^2)
    const double s = std::sqrt(p) * (x - P);
    double H[14];
    H[0] = 1;
    H[1] = 2 * s;
    for (int t = 1; t < 13; ++t) H[t + 1] = 2 * s * H[t] - 2 * t * H[t - 1];
    const double g = std::exp(-p * (x - P) * (x - P));
    for (int i = 0; i <= imax; ++i)
      for (int j = 0; j <= jmax; ++j) {
        double sum = 0, scale = 0;
        for (int t = 0; t <= i + j; ++t) {
          const double term = EHermite(tab, t, i, j) * std::pow(p, 0.5 * t) * H[t] * g;
          sum += term;
          scale += std::fabs(term);
        }
        const double exact = std::pow(x - A, i) * std::pow(x - B, j) * g;
        EXPECT_NEAR(sum, exact, 1e-13 * scale) << i << " " << j << " x=" << x;
      }
  }
}

TEST(HermiteCoeffs, CoincidentCentres) {
  std::vector<double> tab(kHermiteCoeffTableSize, 0.0);
  prim_hermite_coeffs(tab.data(), 5, 5, 0.0, 0.0, 2.2);
  for (int i = 0; i <= 5; ++i)
    for (int j = 0; j <= 5; ++j)
      for (int t = 0; t <= i + j; ++t) {
        if ((i + j - t) % 2) {
          EXPECT_EQ(EHermite(tab, t, i, j), 0.0);
        }
        if (i > 0 && j < 5) {
          EXPECT_NEAR(EHermite(tab, t, i, j), EHermite(tab, t, i - 1, j + 1), 1e-15);
        }
      }
}

// Index of R(n; t, u, v) in the full tables below.
inline int full_at(int L, int n, int t, int u, int v) { return ((n * (L + 1) + t) * (L + 1) + u) * (L + 1) + v; }

// Independent R(n; t, u, v), n + t + u + v <= L: raising the last non-zero
// index (z_first) or the first (x first); a term (k - 1) R(..k - 2..) only
// from k = 2.
std::vector<double> full_coulomb(const double* boys, const double* c, int L, bool z_first) {
  const auto at = [L](int n, int t, int u, int v) { return full_at(L, n, t, u, v); };
  const auto raise = [](double x, double r1, int k, double r2) { return k > 1 ? x * r1 + (k - 1) * r2 : x * r1; };
  std::vector<double> R((L + 1) * (L + 1) * (L + 1) * (L + 1), 0.0);
  for (int n = 0; n <= L; ++n) R[at(n, 0, 0, 0)] = boys[n];
  for (int k = 1; k <= L; ++k)
    for (int n = 0; n <= L - k; ++n)
      for (int t = 0; t <= k; ++t)
        for (int u = 0; u <= k - t; ++u) {
          const int v = k - t - u;
          const auto along_x = [&] {
            return raise(c[0], R[at(n + 1, t - 1, u, v)], t, t > 1 ? R[at(n + 1, t - 2, u, v)] : 0.0);
          };
          const auto along_y = [&] {
            return raise(c[1], R[at(n + 1, t, u - 1, v)], u, u > 1 ? R[at(n + 1, t, u - 2, v)] : 0.0);
          };
          const auto along_z = [&] {
            return raise(c[2], R[at(n + 1, t, u, v - 1)], v, v > 1 ? R[at(n + 1, t, u, v - 2)] : 0.0);
          };
          R[at(n, t, u, v)] = z_first ? (v > 0 ? along_z() : u > 0 ? along_y() : along_x())
                                      : (t > 0 ? along_x() : u > 0 ? along_y() : along_z());
        }
  return R;
}

// The packed table of full_coulomb raising the last non-zero index.
std::vector<double> reference_coulomb(const double* boys, const double* c, int L) {
  const std::vector<double> R = full_coulomb(boys, c, L, true);
  std::vector<double> out(kHermiteCoulombTableSize, 0.0);
  for (int t = 0; t <= L; ++t)
    for (int u = 0; u <= L - t; ++u)
      for (int v = 0; v <= L - t - u; ++v) out[t + 41 * u + 1681 * v] = R[full_at(L, 0, t, u, v)];
  return out;
}

TEST(HermiteCoulomb, AgainstIndependentRecursionAndWrittenEntries) {
  const double centre[3] = {0.37, -0.52, 0.81};
  const double R2 = centre[0] * centre[0] + centre[1] * centre[1] + centre[2] * centre[2];
  for (int L : {0, 1, 2, 7, 8, 9, 14, 20, 30, 40}) {
    double boys[41];
    prim_boys_function(boys, R2, 1.1, 2.0, L);
    std::vector<double> tab(kHermiteCoulombTableSize, kSentinel);
    prim_hermite_coulomb_table(tab.data(), boys, centre, L);
    int written = 0;
    for (double v : tab) written += v != kSentinel;
    EXPECT_EQ(written, prim_hermite_length(L)) << L;
    const std::vector<double> ref = reference_coulomb(boys, centre, L);
    // the two recursions round differently; compare against the largest
    // entry of the same total order
    std::vector<double> scale(L + 1, 0.0);
    for (int t = 0; t <= L; ++t)
      for (int u = 0; u <= L - t; ++u)
        for (int v = 0; v <= L - t - u; ++v)
          scale[t + u + v] = std::max(scale[t + u + v], std::fabs(ref[t + 41 * u + 1681 * v]));
    for (int t = 0; t <= L; ++t)
      for (int u = 0; u <= L - t; ++u)
        for (int v = 0; v <= L - t - u; ++v) {
          const int i = t + 41 * u + 1681 * v;
          ASSERT_NEAR(tab[i], ref[i], 1e-13 * scale[t + u + v]) << L << ": " << t << " " << u << " " << v;
        }
  }
}

TEST(HermiteCoulomb, DerivativesOfInverseDistance) {
  // boys[n] = (-1)^n (2n-1)!! with the centre (0, 0, 1) gives the Cartesian
  // derivatives of 1/r at (0, 0, 1).
  const double boys[5] = {1, -1, 3, -15, 105};
  const double centre[3] = {0, 0, 1};
  std::vector<double> R(kHermiteCoulombTableSize, kSentinel);
  prim_hermite_coulomb_table(R.data(), boys, centre, 4);
  auto r = [&](int t, int u, int v) { return R[t + 41 * u + 1681 * v]; };
  EXPECT_EQ(r(0, 0, 1), -1);
  EXPECT_EQ(r(0, 0, 2), 2);
  EXPECT_EQ(r(2, 0, 0), -1);
  EXPECT_EQ(r(0, 2, 0), -1);
  EXPECT_EQ(r(0, 0, 3), -6);
  EXPECT_EQ(r(2, 0, 1), 3);
  EXPECT_EQ(r(0, 0, 4), 24);
  EXPECT_EQ(r(4, 0, 0), 9);
  EXPECT_EQ(r(2, 2, 0), 3);
  EXPECT_EQ(r(2, 0, 2), -12);
  EXPECT_EQ(r(1, 0, 2), 0);
  EXPECT_EQ(r(0, 3, 1), 0);
}

TEST(HermiteCoulomb, ZeroAndReversedCentre) {
  double boys[41];
  prim_boys_function(boys, 0.0, 0.9, 1.0, 24);
  const double zero[3] = {0, 0, 0};
  std::vector<double> R(kHermiteCoulombTableSize, 0.0);
  prim_hermite_coulomb_table(R.data(), boys, zero, 24);
  auto dfact = [](int k) {  // (k-1)!! for even k
    double r = 1;
    for (int q = k - 1; q > 0; q -= 2) r *= q;
    return r;
  };
  for (int t = 0; t <= 24; ++t)
    for (int u = 0; u <= 24 - t; ++u)
      for (int v = 0; v <= 24 - t - u; ++v) {
        const double value = R[t + 41 * u + 1681 * v];
        if (t % 2 || u % 2 || v % 2) {
          EXPECT_EQ(value, 0.0);
        } else {
          const double ref = dfact(t) * dfact(u) * dfact(v) * boys[(t + u + v) / 2];
          EXPECT_NEAR(value, ref, 1e-14 * std::fabs(ref));
        }
      }
  EXPECT_EQ(R[2], boys[1]);
  EXPECT_EQ(R[4], 3 * boys[2]);

  const double c[3] = {0.4, -1.2, 0.7}, mc[3] = {-0.4, 1.2, -0.7};
  prim_boys_function(boys, 0.4 * 0.4 + 1.2 * 1.2 + 0.7 * 0.7, 1.0, 1.0, 17);
  std::vector<double> A(kHermiteCoulombTableSize, 0.0), B(kHermiteCoulombTableSize, 0.0);
  prim_hermite_coulomb_table(A.data(), boys, c, 17);
  prim_hermite_coulomb_table(B.data(), boys, mc, 17);
  for (int t = 0; t <= 17; ++t)
    for (int u = 0; u <= 17 - t; ++u)
      for (int v = 0; v <= 17 - t - u; ++v) {
        const int i = t + 41 * u + 1681 * v;
        EXPECT_EQ(B[i], (t + u + v) % 2 ? -A[i] : A[i]);
      }
}

TEST(HermiteVectors, GatherCombine) {
  const int32_t* hidx = nullptr;
  eri_cartesian_tables(nullptr, nullptr, &hidx);
  std::vector<double> src(kHermiteCoulombTableSize);
  for (int i = 0; i < kHermiteCoulombTableSize; ++i) src[i] = std::sin(0.37 * i) + 0.01 * (i % 13);
  std::vector<double> coef(120);
  for (int k = 0; k < 120; ++k) coef[k] = std::cos(1.3 * k);
  for (int terms : {1, 4, 10, 20, 35, 37, 120}) {
    for (int count : {0, 1, 2, 3, 7, 56}) {
      std::vector<double> out(64, 0.5);
      prim_gather_combine(out.data(), src.data(), coef.data(), hidx, count, terms);
      for (int i = 0; i < 64; ++i) {
        if (i >= count) {
          EXPECT_EQ(out[i], 0.5);
          continue;
        }
        double ref = 0.5;
        for (int k = 0; k < terms; ++k) ref += coef[k] * src[hidx[i] + hidx[k]];
        EXPECT_NEAR(out[i], ref, 1e-13) << terms << " " << count;
      }
    }
  }
  std::vector<double> out(3, 0.0);
  prim_gather_combine(out.data(), src.data(), coef.data(), hidx, 3, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], coef[0] * src[hidx[i] + hidx[0]]);
}

// Every pair of Hermite lengths (the fixed-shape gathers up to order 5 and
// the general path above) against the plain double sum.
TEST(HermiteVectors, GatherCombineAllOrderPairs) {
  const int32_t* hidx = nullptr;
  eri_cartesian_tables(nullptr, nullptr, &hidx);
  std::vector<double> src(kHermiteCoulombTableSize);
  for (int i = 0; i < kHermiteCoulombTableSize; ++i) src[i] = std::sin(0.71 * i) - 0.02 * (i % 7);
  std::vector<double> coef(84);
  for (int k = 0; k < 84; ++k) coef[k] = std::cos(0.9 * k) + 0.1;
  for (int Lc = 0; Lc <= 6; ++Lc)
    for (int Lt = 0; Lt <= 6; ++Lt) {
      const int count = prim_hermite_length(Lc), terms = prim_hermite_length(Lt);
      std::vector<double> out(count + 1, 0.25);
      prim_gather_combine(out.data(), src.data(), coef.data(), hidx, count, terms);
      EXPECT_EQ(out[count], 0.25);
      for (int i = 0; i < count; ++i) {
        double ref = 0.0, size = 0.0;
        for (int k = 0; k < terms; ++k) {
          ref += coef[k] * src[hidx[i] + hidx[k]];
          size += std::fabs(coef[k] * src[hidx[i] + hidx[k]]);
        }
        EXPECT_NEAR(out[i], 0.25 + ref, 1e-15 * (size + 1)) << Lc << " " << Lt << " " << i;
      }
    }
}

// Several coefficient vectors at once equal one gather per vector bit for bit,
// over every pair of Hermite lengths up to order 7 (the fixed shapes, the
// general path, rows not a multiple of four, single rows).
TEST(HermiteVectors, GatherCombineSetsEqualSingleGathers) {
  const int32_t* hidx = nullptr;
  eri_cartesian_tables(nullptr, nullptr, &hidx);
  std::vector<double> src(kHermiteCoulombTableSize);
  for (int i = 0; i < kHermiteCoulombTableSize; ++i) src[i] = std::sin(0.53 * i) + 0.03 * (i % 11);
  constexpr int kSets = 5, kStride = 130;
  std::vector<double> coef(kSets * kStride);
  for (int k = 0; k < kSets * kStride; ++k) coef[k] = std::cos(0.77 * k) - 0.05;
  for (int Lc = 0; Lc <= 7; ++Lc)
    for (int Lt = 0; Lt <= 7; ++Lt)
      for (int sets : {1, 2, kSets}) {
        const int count = prim_hermite_length(Lc), terms = prim_hermite_length(Lt);
        const int64_t out_stride = count + 3;
        std::vector<double> fast(sets * out_stride), plain(sets * out_stride);
        for (size_t i = 0; i < fast.size(); ++i) fast[i] = plain[i] = 0.125 * static_cast<double>(i % 5);
        prim_gather_combine_sets(fast.data(), out_stride, src.data(), coef.data(), kStride, sets, hidx, count,
                                 terms);
        for (int s = 0; s < sets; ++s)
          prim_gather_combine(plain.data() + s * out_stride, src.data(), coef.data() + s * kStride, hidx, count,
                              terms);
        for (size_t i = 0; i < fast.size(); ++i) ASSERT_EQ(fast[i], plain[i]) << Lc << " " << Lt << " " << sets << " " << i;
      }
}

// The signed gathers equal flipping the coefficient vectors in place before
// the gather (odd terms), or gathering into cleared rows and flipping them
// after (odd rows), bit for bit; the coefficient vectors are left unchanged.
TEST(HermiteVectors, SignedGathersEqualFlippedVectors) {
  const int32_t* hidx = nullptr;
  eri_cartesian_tables(nullptr, nullptr, &hidx);
  std::vector<double> src(kHermiteCoulombTableSize);
  for (int i = 0; i < kHermiteCoulombTableSize; ++i) src[i] = std::sin(0.41 * i) - 0.02 * (i % 13);
  constexpr int kStride = 130;
  for (int Lc = 0; Lc <= 7; ++Lc)
    for (int Lt = 0; Lt <= 7; ++Lt)
      for (int sets : {1, 2, 5})
        for (int signs : {kGatherOddTerms, kGatherOddRows}) {
          const int count = prim_hermite_length(Lc), terms = prim_hermite_length(Lt);
          const int64_t out_stride = count + 1;
          std::vector<double> coef(sets * kStride);
          for (size_t k = 0; k < coef.size(); ++k) coef[k] = std::cos(0.61 * static_cast<double>(k)) + 0.01;
          const std::vector<double> kept = coef;
          std::vector<double> fast(sets * out_stride, 0.0), plain(sets * out_stride, 0.0);
          prim_gather_combine_sets_signed(fast.data(), out_stride, src.data(), coef.data(), kStride, sets, hidx,
                                          count, terms, signs);
          ASSERT_EQ(coef, kept);
          if (signs == kGatherOddTerms)
            for (int s = 0; s < sets; ++s) prim_hermite_parity_flip(coef.data() + s * kStride, Lt);
          for (int s = 0; s < sets; ++s)
            prim_gather_combine(plain.data() + s * out_stride, src.data(), coef.data() + s * kStride, hidx, count,
                                terms);
          if (signs == kGatherOddRows)
            for (int s = 0; s < sets; ++s) prim_hermite_parity_flip(plain.data() + s * out_stride, Lc);
          for (size_t i = 0; i < fast.size(); ++i)
            ASSERT_EQ(fast[i], plain[i]) << Lc << " " << Lt << " " << sets << " " << signs << " " << i;
        }
}

// Coulomb tables of several records in vector lanes and the fixed gathers
// from them: every lane's table is bit for bit the one-record table, and the
// gathers add bit for bit what one table and one fixed gather per record add.
uint64_t bits(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

struct LaneRecords {
  std::vector<double> boys, centres;
  int stride;
  LaneRecords(int records, int L) : boys(records * (L + 2)), centres(3 * records), stride(L + 2) {
    for (size_t k = 0; k < boys.size(); ++k) boys[k] = std::exp(-0.07 * static_cast<double>(k % 31)) * (k % 7 ? 1 : -0.5);
    for (size_t k = 0; k < centres.size(); ++k) centres[k] = std::sin(1.3 * static_cast<double>(k)) * 1.7;
    centres[3] = 0.0;  // a zero component, and a negative zero
    centres[7] = -0.0;
  }
};

TEST(HermiteCoulomb, LaneTablesEqualOneTablePerRecord) {
  constexpr int kRecords = 11;
  const int32_t order[kRecords] = {4, 0, 9, 3, 3, 10, 1, 7, 2, 8, 5};
  std::vector<double> one(kHermiteCoulombTableSize);
  alignas(64) double lanes[kHermiteLanes * 165];
  for (int L = 1; L <= kHermiteLaneOrders; ++L) {
    const LaneRecords in(kRecords, L);
    for (int count = 1; count <= kHermiteLanes; ++count) {
      const int32_t* records = order + (count % 3);
      // the same records lane-major (the lanes past count NaN) with their
      // centres in a row (NaN after them)
      alignas(64) double major[kHermiteLanes * 165];
      double boys_major[kHermiteLanes * 9], centres[3 * kHermiteLanes + 8];
      for (double& x : boys_major) x = std::nan("");
      for (double& x : centres) x = std::nan("");
      for (int r = 0; r < count; ++r) {
        for (int m = 0; m <= L; ++m) boys_major[kHermiteLanes * m + r] = in.boys[records[r] * in.stride + m];
        for (int a = 0; a < 3; ++a) centres[3 * r + a] = in.centres[3 * records[r] + a];
      }
      prim_hermite_coulomb_lanes_major(major, boys_major, centres, count, L);
      prim_hermite_coulomb_lanes(lanes, in.boys.data(), in.stride, in.centres.data(), records, count, L);
      for (int r = 0; r < kHermiteLanes; ++r) {
        const int32_t k = records[r < count ? r : 0];
        prim_hermite_coulomb_table(one.data(), in.boys.data() + k * in.stride, in.centres.data() + 3 * k, L);
        for (int n = 0, e = 0; n <= L; ++n)
          for (int t = n; t >= 0; --t)
            for (int u = n - t; u >= 0; --u, ++e) {
              const int v = n - t - u;
              ASSERT_EQ(bits(lanes[kHermiteLanes * e + r]), bits(one[t + 41 * u + 1681 * v]))
                  << L << " " << count << " " << r << " " << t << u << v;
              if (r < count) {
                ASSERT_EQ(bits(major[kHermiteLanes * e + r]), bits(one[t + 41 * u + 1681 * v]))
                    << "lane-major " << L << " " << count << " " << r << " " << t << u << v;
              }
            }
      }
    }
  }
}

// Every form of the table (plain, AVX2, AVX-512 where the machine has
// them) is bit for bit the raising recursion taken along x while t > 0, then
// along y, then z: R(n; t) = X R(n+1; t-1) + (t-1) R(n+1; t-2), the second
// term left out for t = 1, orders 0..12, centres with zero and negative-zero
// components; exactly the entries of total order <= L are written.
TEST(HermiteCoulomb, EveryTableFormRaisesAlongXThenYThenZ) {
  const double centres[4][3] = {{0.37, -0.52, 0.81}, {0.0, -0.0, 1.9}, {-1.3, 0.0, -0.0}, {2.1e-3, 4.5, -0.6}};
  for (int L = 0; L <= 12; ++L)
    for (const auto& c : centres) {
      const LaneRecords in(3, L);  // the Boys values of record 0
      const double* boys = in.boys.data();
      const std::vector<double> ref = full_coulomb(boys, c, L, false);
      const auto at = [L](int n, int t, int u, int v) { return full_at(L, n, t, u, v); };
      for (int form = 0; form <= 3; ++form) {
        std::vector<double> tab(kHermiteCoulombTableSize, kSentinel);
        if (form == 3) prim_hermite_coulomb_table(tab.data(), boys, c, L);
        else prim_hermite_coulomb_table_form(form, tab.data(), boys, c, L);
        int written = 0;
        for (double v : tab) written += bits(v) != bits(kSentinel);
        ASSERT_EQ(written, prim_hermite_length(L)) << "form " << form << " L " << L;
        for (int t = 0; t <= L; ++t)
          for (int u = 0; u <= L - t; ++u)
            for (int v = 0; v <= L - t - u; ++v)
              ASSERT_EQ(bits(tab[t + 41 * u + 1681 * v]), bits(ref[at(0, t, u, v)]))
                  << "form " << form << " L " << L << ": " << t << " " << u << " " << v;
      }
    }
}

TEST(HermiteVectors, LaneGathersEqualFixedGathers) {
  const int32_t* hidx = nullptr;
  eri_cartesian_tables(nullptr, nullptr, &hidx);
  constexpr int kRecords = 9, kStride = 23;
  const int32_t order[kRecords] = {6, 1, 8, 0, 3, 7, 2, 5, 4};
  std::vector<double> one(kHermiteCoulombTableSize);
  alignas(64) double lanes[kHermiteLanes * 165];
  std::vector<double> coef(kRecords * 9 * kStride);
  for (size_t k = 0; k < coef.size(); ++k) coef[k] = std::cos(0.37 * static_cast<double>(k)) - 0.1;
  for (int LR = 0; LR <= 4; ++LR)
    for (int LT = 0; LT <= 4; ++LT)
      for (int sets : {1, 2, 4, 9})
        for (int signs : {kGatherNoSigns, kGatherOddTerms, kGatherOddRows}) {
          const int L = LR + LT, rows = prim_hermite_length(LR), terms = prim_hermite_length(LT);
          const HermiteLaneGatherKernel lane_gather = prim_gather_lanes_kernel(sets, rows, terms, signs);
          const HermiteGatherKernel fixed = prim_gather_fixed_kernel(hidx, sets, rows, terms, signs);
          ASSERT_EQ(lane_gather == nullptr, fixed == nullptr) << LR << " " << LT;
          if (fixed == nullptr || L == 0) continue;
          const LaneRecords in(kRecords, L);
          for (int count = 1; count <= kHermiteLanes; ++count) {
            const int32_t* records = order + (count % 2);
            const int64_t out_stride = rows + 2;
            std::vector<double> fast(sets * out_stride), plain(sets * out_stride);
            for (size_t i = 0; i < fast.size(); ++i) fast[i] = plain[i] = 0.25 * static_cast<double>(i % 3) - 0.25;
            const double* vectors[kHermiteLanes];
            for (int r = 0; r < count; ++r) vectors[r] = coef.data() + records[r] * 9 * kStride;
            prim_hermite_coulomb_lanes(lanes, in.boys.data(), in.stride, in.centres.data(), records, count, L);
            // the lanes past count may hold anything (the lane-major tables leave them): NaN must not reach a sum
            for (int e = 0; e < prim_hermite_length(L); ++e)
              for (int r = count; r < kHermiteLanes; ++r) lanes[kHermiteLanes * e + r] = std::nan("");
            lane_gather(fast.data(), out_stride, lanes, vectors, kStride, sets, count);
            for (int r = 0; r < count; ++r) {
              const int32_t k = records[r];
              prim_hermite_coulomb_table(one.data(), in.boys.data() + k * in.stride, in.centres.data() + 3 * k, L);
              fixed(plain.data(), out_stride, one.data(), vectors[r], kStride, sets);
            }
            for (size_t i = 0; i < fast.size(); ++i)
              ASSERT_EQ(bits(fast[i]), bits(plain[i])) << LR << " " << LT << " " << sets << " " << signs << " " << i;
          }
        }
}

// The fixed gathers of fifth-order rows (where this machine has them) add bit
// for bit what one plain gather per vector adds, with the signs applied as
// the signed gathers apply them, for the gradient's 25 vectors and fewer.
TEST(HermiteVectors, FixedFifthOrderRowGathersEqualPlainGathers) {
  const int32_t* hidx = nullptr;
  eri_cartesian_tables(nullptr, nullptr, &hidx);
  std::vector<double> src(kHermiteCoulombTableSize);
  for (int i = 0; i < kHermiteCoulombTableSize; ++i) src[i] = std::sin(0.37 * i) - 0.04 * (i % 9);
  constexpr int kStride = 23, kRows = 56;
  int tested = 0;
  for (int LT = 0; LT <= 3; ++LT)
    for (int sets : {1, 2, 3, 25})
      for (int signs : {kGatherNoSigns, kGatherOddTerms, kGatherOddRows}) {
        const int terms = prim_hermite_length(LT);
        const HermiteGatherKernel fixed = prim_gather_fixed_kernel(hidx, sets, kRows, terms, signs);
        if (fixed == nullptr) continue;
        ++tested;
        const int64_t out_stride = kRows + 3;
        std::vector<double> coef(sets * kStride);
        for (size_t k = 0; k < coef.size(); ++k) coef[k] = std::cos(0.83 * static_cast<double>(k)) + 0.02;
        std::vector<double> fast(sets * out_stride), plain(sets * out_stride);
        for (size_t i = 0; i < fast.size(); ++i) fast[i] = plain[i] = 0.25 * static_cast<double>(i % 3) - 0.25;
        fixed(fast.data(), out_stride, src.data(), coef.data(), kStride, sets);
        if (signs == kGatherOddTerms)
          for (int s = 0; s < sets; ++s) prim_hermite_parity_flip(coef.data() + s * kStride, LT);
        for (int s = 0; s < sets; ++s) {
          // the plain sums into cleared rows, flipped for odd rows, then added
          std::vector<double> sums(kRows, 0.0);
          prim_gather_combine(sums.data(), src.data(), coef.data() + s * kStride, hidx, kRows, terms);
          if (signs == kGatherOddRows) prim_hermite_parity_flip(sums.data(), 5);
          for (int i = 0; i < kRows; ++i) plain[s * out_stride + i] += sums[i];
        }
        for (size_t i = 0; i < fast.size(); ++i)
          ASSERT_EQ(bits(fast[i]), bits(plain[i])) << LT << " " << sets << " " << signs << " " << i;
      }
  if (tested == 0) GTEST_SKIP() << "no fixed gathers of fifth-order rows on this machine";
}

TEST(HermiteVectors, ParityFlip) {
  std::vector<double> v(2400), w;
  for (int i = 0; i < 2400; ++i) v[i] = i + 1.5;
  auto flipped = [&](int L) {
    std::vector<double> x = v;
    prim_hermite_parity_flip(x.data(), L);
    return x;
  };
  EXPECT_EQ(flipped(0), v);
  EXPECT_EQ(flipped(-3), v);
  EXPECT_EQ(flipped(6), flipped(5));
  EXPECT_EQ(flipped(30), flipped(22));
  EXPECT_EQ(flipped(22), flipped(21));
  w = flipped(5);
  for (int i = 0; i < 2400; ++i) {
    int k = 0;
    while (prim_hermite_length(k) <= i) ++k;
    EXPECT_EQ(w[i], (k % 2 && k <= 5) ? -v[i] : v[i]) << i;
  }
  prim_hermite_parity_flip(w.data(), 5);
  EXPECT_EQ(w, v);
}

TEST(HermiteVectors, DotKernels) {
  std::vector<double> a(2400), b(2400);
  for (int i = 0; i < 2400; ++i) {
    a[i] = std::sin(0.11 * i);
    b[i] = std::cos(0.07 * i) + 0.5;
  }
  for (int L = 0; L <= 22; ++L) {
    const int n = prim_hermite_length(L);
    std::vector<double> aa(a.begin(), a.begin() + n), bb(b.begin(), b.begin() + n);
    aa.push_back(std::nan(""));  // never read
    bb.push_back(std::nan(""));
    double ref = 0;
    for (int i = 0; i < n; ++i) ref += a[i] * b[i];
    EXPECT_NEAR(prim_hermite_dot_kernels[L](aa.data(), bb.data()), ref, 1e-12) << L;
  }
  EXPECT_EQ(prim_hermite_dot_kernels[3], &prim_hermite_dot_3);
  // the end members are defined, not only declared, and are the table's
  EXPECT_EQ(prim_hermite_dot_kernels[0], &prim_hermite_dot_0);
  EXPECT_EQ(prim_hermite_dot_kernels[22], &prim_hermite_dot_22);
  EXPECT_EQ(prim_hermite_dot_0(a.data(), b.data()), a[0] * b[0]);
  double ref = 0;
  for (int i = 0; i < 2300; ++i) ref += a[i] * b[i];
  EXPECT_NEAR(prim_hermite_dot_22(a.data(), b.data()), ref, 1e-12);
}

// The block kernels give every dot bit for bit as the single kernel does,
// at the strided or adjacent places, and the adding form adds to what is
// there; shapes with one, a partial and several whole blocks of vector lanes.
TEST(HermiteVectors, DotBlockKernelsEqualSingleDots) {
  // shapes that take every form (one dot at a time, lanes over the columns
  // or over the rows, eight or four wide, whole and partial registers; at
  // order 1 two to four rows in fixed lanes)
  for (auto [rows, cols] : {std::pair{3, 4}, std::pair{1, 1}, std::pair{2, 9}, std::pair{6, 17}, std::pair{7, 16},
                             std::pair{3, 5}, std::pair{15, 3}, std::pair{9, 2}, std::pair{16, 9}, std::pair{5, 15},
                             std::pair{12, 1}, std::pair{4, 9}, std::pair{4, 2}, std::pair{2, 15}, std::pair{3, 1}})
    for (int layout : {0, 1, 2})
      for (int L = 0; L <= 22; ++L) {
        const int64_t n = prim_hermite_length(L), as = n + 1, bs = n + 3;
        std::vector<double> a(rows * as), b(cols * bs);
        for (size_t i = 0; i < a.size(); ++i) a[i] = std::sin(0.37 * i + L);
        for (size_t i = 0; i < b.size(); ++i) b[i] = std::cos(0.23 * i) - 0.25;
        // a gap after every row (0: columns side by side; 1: also between
        // the outputs) or after every column (2: rows side by side)
        const int64_t cs = layout == 0 ? 1 : layout == 1 ? 2 : rows + 1;
        const int64_t rs = layout == 2 ? 1 : cs * cols + 1;
        const int64_t size = layout == 2 ? cols * cs : rows * rs;
        std::vector<double> out(size, -7.0), sum(size, 0.5);
        prim_hermite_dot_block_kernels[L](out.data(), rs, cs, a.data(), as, rows, b.data(), bs, cols);
        prim_hermite_dot_add_block_kernels[L](sum.data(), rs, cs, a.data(), as, rows, b.data(), bs, cols);
        std::vector<bool> written(out.size(), false);
        for (int r = 0; r < rows; ++r)
          for (int c = 0; c < cols; ++c) {
            const int64_t at = r * rs + c * cs;
            const double dot = prim_hermite_dot_kernels[L](a.data() + r * as, b.data() + c * bs);
            EXPECT_EQ(out[at], dot) << L << ' ' << r << ' ' << c << ' ' << layout;
            EXPECT_EQ(sum[at], 0.5 + dot) << L << ' ' << r << ' ' << c << ' ' << layout;
            written[at] = true;
          }
        for (size_t k = 0; k < out.size(); ++k)
          if (!written[k]) {
            EXPECT_EQ(out[k], -7.0) << L << ' ' << k;  // untouched between the outputs
            EXPECT_EQ(sum[k], 0.5) << L << ' ' << k;
          }
      }
}

// Every dot, one at a time and in blocks of every form, is bit for bit the
// sum of its products in the fixed order (below eight terms one running
// sum from the first product; else eight partial sums of every eighth term
// from +0, the terms past the last whole block to the first, summed
// pairwise), signed zeros included: vectors with -0 and +0 entries, all
// products -0, products that cancel.
TEST(HermiteVectors, DotsAreTheFixedOrderOfSums) {
  const auto bits = [](double x) {
    uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
  };
  for (int L = 0; L <= 22; ++L) {
    const int n = prim_hermite_length(L);
    const auto fixed_order = [n](const double* a, const double* b) {
      if (n < 8) {
        double s = a[0] * b[0];
        for (int i = 1; i < n; ++i) s += a[i] * b[i];
        return s;
      }
      double s[8] = {0, 0, 0, 0, 0, 0, 0, 0};
      for (int i = 0; i < n / 8 * 8; ++i) s[i % 8] += a[i] * b[i];
      for (int i = n / 8 * 8; i < n; ++i) s[0] += a[i] * b[i];
      return ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
    };
    // rows of a: 0 random, 1 all -0, 2 random with every third entry -0,
    // 3 all +0, 4 entries in equal pairs; columns of b: 0 random, 1 all +0,
    // 2 positive, 3 random with every other entry -0, 4 pairs of opposite
    // entries (row 4 with column 4: every partial sum cancels its neighbour)
    constexpr int kRows = 17, kCols = 13;
    std::vector<double> a(kRows * n), b(kCols * n);
    for (int r = 0; r < kRows; ++r)
      for (int i = 0; i < n; ++i) {
        const double x = std::sin(1.3 * i + 0.7 * (r % 5) + L);
        const int kind = r % 5;
        a[r * n + i] = kind == 1                 ? -0.0
                       : kind == 2 && i % 3 == 0 ? -0.0
                       : kind == 3               ? 0.0
                       : kind == 4               ? std::sin(1.3 * (i / 2) + L)
                                                 : x;
      }
    for (int c = 0; c < kCols; ++c)
      for (int i = 0; i < n; ++i) {
        const double x = std::cos(0.9 * i + 0.4 * (c % 5));
        const int kind = c % 5;
        b[c * n + i] = kind == 1                 ? 0.0
                       : kind == 2               ? 1.0 + i
                       : kind == 3 && i % 2 == 0 ? -0.0
                       : kind == 4               ? (i % 2 == 0 ? 1.0 : -1.0) * std::cos(0.9 * (i / 2))
                                                 : x;
      }
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c)
        ASSERT_EQ(bits(prim_hermite_dot_kernels[L](&a[r * n], &b[c * n])), bits(fixed_order(&a[r * n], &b[c * n])))
            << L << ' ' << r << ' ' << c;
    // blocks of every shape up to 17 x 13 (from order 9 on, where every
    // block is summed one dot at a time, 1 and 5), outputs adjacent along
    // the columns or the rows
    const int step = L <= 8 ? 1 : 4;
    for (int rows = 1; rows <= kRows; rows += (rows < 9 ? step : 4))
      for (int cols = 1; cols <= kCols; cols += (cols < 9 ? step : 4))
        for (bool rows_adjacent : {false, true}) {
          const int64_t rs = rows_adjacent ? 1 : cols, cs = rows_adjacent ? rows : 1;
          std::vector<double> out(rows * cols, 7.0), sum(rows * cols, -0.0);
          prim_hermite_dot_block_kernels[L](out.data(), rs, cs, a.data(), n, rows, b.data(), n, cols);
          prim_hermite_dot_add_block_kernels[L](sum.data(), rs, cs, a.data(), n, rows, b.data(), n, cols);
          for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
              const double dot = fixed_order(&a[r * n], &b[c * n]);
              ASSERT_EQ(bits(out[r * rs + c * cs]), bits(dot)) << L << ' ' << rows << 'x' << cols << ' ' << r << ' ' << c;
              ASSERT_EQ(bits(sum[r * rs + c * cs]), bits(-0.0 + dot)) << L << ' ' << rows << 'x' << cols;
            }
        }
  }
}

}  // namespace
}  // namespace kelvane
