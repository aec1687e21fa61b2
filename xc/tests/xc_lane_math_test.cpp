// The vector forms of the elementary functions of the functional's lanes:
// agreement with the library over the ranges the kernels use and beyond,
// the library's edge values, and the same bits in every register width.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "xc/xc_lane_math.h"

namespace kelvane {
namespace {

using xc::Lanes;

// Distance in units in the last place (0 for equal or both NaN; huge for a
// NaN or infinity against a number, or opposite signs).
double ulp_distance(double a, double b) {
  if (a == b || (std::isnan(a) && std::isnan(b))) return 0;
  if (!std::isfinite(a) || !std::isfinite(b) || std::signbit(a) != std::signbit(b)) return 1e300;
  int64_t x, y;
  std::memcpy(&x, &a, 8);
  std::memcpy(&y, &b, 8);
  return std::fabs(static_cast<double>(x - y));
}

enum Fn { kExp, kLog, kLog1p, kCbrt, kAtan };

// f at the four arguments x into y (vectors stay inside: none passes a
// call's arguments or value).
[[gnu::always_inline]] inline void lane_fn(Fn f, const double* x, double* y) {
  Lanes v;
  std::memcpy(&v, x, sizeof v);
  switch (f) {
    case kExp: v = xc::lane_exp(v); break;
    case kLog: v = xc::lane_log(v); break;
    case kLog1p: v = xc::lane_log1p(v); break;
    case kCbrt: v = xc::lane_cbrt(v); break;
    default: v = xc::lane_atan(v); break;
  }
  std::memcpy(y, &v, sizeof v);
}
void lane_fn_plain(Fn f, const double* x, double* y) { lane_fn(f, x, y); }

// The same operations compiled for AVX2 and for AVX-512 registers.
#if defined(__x86_64__)
[[gnu::target("avx2")]] void lane_fn_avx2(Fn f, const double* x, double* y) { lane_fn(f, x, y); }
[[gnu::target("avx512f,avx512vl,avx512dq")]] void lane_fn_avx512(Fn f, const double* x, double* y) {
  lane_fn(f, x, y);
}
#endif

double library(Fn f, double x) {
  switch (f) {
    case kExp: return std::exp(x);
    case kLog: return std::log(x);
    case kLog1p: return std::log1p(x);
    case kCbrt: return std::cbrt(x);
    default: return std::atan(x);
  }
}

struct Range {
  Fn f;
  const char* name;
  double lo, hi;
  bool geometric;
  double ulps;  // the bound
};

// Arguments of the range (uniform or uniform in the logarithm), four to a
// vector, then the edge values.
std::vector<double> arguments(const Range& r) {
  std::vector<double> x;
  unsigned seed = 12345u;
  for (int i = 0; i < 40000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double u = (seed >> 8) / 16777216.0;
    x.push_back(r.geometric ? std::exp(std::log(r.lo) + (std::log(r.hi) - std::log(r.lo)) * u)
                            : r.lo + (r.hi - r.lo) * u);
  }
  return x;
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

const Range kRanges[] = {
    // exp: the LYP and PBE arguments (-40 to 0), the whole range, the subnormal results
    {kExp, "exp", -40, 0, false, 2},        {kExp, "exp", -745, 709.7, false, 2},
    {kExp, "exp", -745, -708, false, 2},    {kExp, "exp", -1e-6, 1e-6, false, 1},
    // log: Wigner-Seitz radii and VWN's quadratics, near 1, the whole range, subnormals
    {kLog, "log", 1e-3, 1e6, true, 1},      {kLog, "log", 0.999, 1.001, false, 1},
    {kLog, "log", 1e-307, 1e307, true, 1},  {kLog, "log", 4.9e-324, 2.2e-308, true, 1},
    {kLog1p, "log1p", -0.999, 10, false, 2}, {kLog1p, "log1p", 1e-300, 1e300, true, 2},
    {kLog1p, "log1p", -1e-10, 1e-10, false, 2},
    // cbrt: densities down to the cut-offs and up to the nuclei, negatives, subnormals
    {kCbrt, "cbrt", 1e-16, 1e6, true, 4},   {kCbrt, "cbrt", -8, 8, false, 4},
    {kCbrt, "cbrt", 1e-307, 1e307, true, 4}, {kCbrt, "cbrt", 4.9e-324, 2.2e-308, true, 4},
    // atan: VWN's arguments, both signs, the whole range
    {kAtan, "atan", 1e-4, 2, true, 4},      {kAtan, "atan", -10, 10, false, 4},
    {kAtan, "atan", 1e-300, 1e300, true, 4},
};

TEST(XcLaneMath, AgreesWithTheLibraryOverTheRangesUsed) {
  for (const Range& r : kRanges) {
    const std::vector<double> x = arguments(r);
    double worst = 0, at = 0;
    for (size_t i = 0; i + 4 <= x.size(); i += 4) {
      double y[4];
      lane_fn_plain(r.f, &x[i], y);
      for (int l = 0; l < 4; ++l) {
        const double e = ulp_distance(y[l], library(r.f, x[i + l]));
        if (e > worst) worst = e, at = x[i + l];
      }
    }
    EXPECT_LE(worst, r.ulps) << r.name << " on [" << r.lo << ", " << r.hi << "] at " << at;
  }
}

TEST(XcLaneMath, EdgeValuesAreTheLibrarys) {
  const double edges[] = {0.0,  -0.0, kInf, -kInf, kNaN, -1.0, -1e-300, 2.2250738585072014e-308, 4.9e-324,
                          1.0,  1e-16, -1e-16, 710.0, -746.0, 1e308, -1e308, 0.5, 2.0};
  for (Fn f : {kExp, kLog, kLog1p, kCbrt, kAtan})
    for (double v : edges) {
      // every lane alone and beside other values: lanes do not mix
      const double x[4] = {v, 1.5, v, -2.0}, ones[4] = {1.5, 1.5, 1.5, 1.5};
      double y[4], alone[4];
      lane_fn_plain(f, x, y);
      lane_fn_plain(f, ones, alone);
      const double want = library(f, v);
      for (int l : {0, 2}) {
        EXPECT_EQ(std::isnan(y[l]), std::isnan(want)) << f << " at " << v;
        if (!std::isnan(want)) {
          EXPECT_EQ(std::signbit(y[l]), std::signbit(want)) << f << " at " << v;
          EXPECT_LE(ulp_distance(y[l], want), 4) << f << " at " << v << ": " << y[l] << " against " << want;
        }
      }
      EXPECT_EQ(y[1], alone[0]);
    }
}

TEST(XcLaneMath, EveryRegisterWidthGivesTheSameBits) {
#if defined(__x86_64__)
  __builtin_cpu_init();
  const bool avx2 = __builtin_cpu_supports("avx2");
  const bool avx512 =
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
  if (!avx2) GTEST_SKIP() << "no AVX2 on this processor";
  int compared = 0;
  for (const Range& r : kRanges) {
    std::vector<double> x = arguments(r);
    x.insert(x.end(), {0.0, -0.0, kInf, -kInf, kNaN, -1.0, 4.9e-324, 710.0});
    for (size_t i = 0; i + 4 <= x.size(); i += 4) {
      double base[4], wide[4];
      lane_fn_plain(r.f, &x[i], base);
      lane_fn_avx2(r.f, &x[i], wide);
      EXPECT_EQ(std::memcmp(wide, base, sizeof wide), 0) << r.name << " AVX2 at " << x[i];
      if (avx512) {
        lane_fn_avx512(r.f, &x[i], wide);
        EXPECT_EQ(std::memcmp(wide, base, sizeof wide), 0) << r.name << " AVX-512 at " << x[i];
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
#else
  GTEST_SKIP() << "no vector forms on this processor";
#endif
}

}  // namespace
}  // namespace kelvane
