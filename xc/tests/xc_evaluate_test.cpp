// Point evaluation of the functionals: published energy densities, the
// derivative arrays against central differences over every exchange and
// correlation kind, spin-swap symmetry and the chain rule's special cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/build_options.h"
#include "xc/functional.h"
#include "xc/tests/fixture.h"
#include "xc/tests/xc_descriptor.h"
#include "xc/xc_evaluate.h"
#include "xc/xc_forms.h"

namespace kelvane {
namespace {

// A descriptor as the job set-up of theory "DFT" fills it for `name`.
FunctionalDescriptor descriptor(const char* name) {
  int32_t parsed;
  const FunctionalDescriptor d = xc_job_descriptor(name, &parsed);
  EXPECT_EQ(parsed, 0) << name;
  return d;
}

const XcPointDensity kAlpha{0.31, 0.12, -0.07, 0.2};
const XcPointDensity kBeta{0.18, -0.05, 0.09, 0.11};

TEST(XcEvaluate, EnergyDensitiesOfThePublishedFunctionals) {
  struct Case {
    const char* name;
    double e;
  };
  const Case cases[] = {
      {"S", -0.28979993357766447},     {"LSD", -0.32109035971293259},
      {"VWN", -0.33079786496817025},   {"VWN5", -0.32125679910654501},
      {"B", -0.29185193475819442},     {"BLYP", -0.31221880458196747},
      {"PBE", -0.32171440709914952},   {"B3LYP", -0.25760415923356540},
      {"PBE1", -0.24884249285442739},
  };
  for (const Case& c : cases) {
    const FunctionalDescriptor f = descriptor(c.name);
    for (int order = 0; order <= 3; ++order) {
      double ex = 0, ec = 0, d1a[4], d1b[4], aa[10], ab[16], bb[10], aaa[20], aab[40], abb[40],
             bbb[20];
      xc_evaluate(&ex, &ec, d1a, d1b, aa, ab, bb, aaa, aab, abb, bbb, &kAlpha, &kBeta, &f, order);
      EXPECT_NEAR(ex + ec, c.e, 1e-13 * std::abs(c.e)) << c.name << " order " << order;
    }
  }
  // Correlation alone: LYP (weight 1), the gradient-free LYP, PBE at
  // weights 1 and 0.81.
  struct Part {
    const char* name;
    double ec;
  };
  const Part parts[] = {{"HFLYP", -0.020366869823773},
                        {"SLYP0", -0.0204626781300252},
                        {"HFPBE", -0.030226750120261},
                        {"B3PBE", -0.0304288485631124}};
  for (const Part& p : parts) {
    const FunctionalDescriptor f = descriptor(p.name);
    double ex = 0, ec = 0;
    xc_evaluate(&ex, &ec, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, &kAlpha, &kBeta, &f, 0);
    EXPECT_NEAR(ec, p.ec, 1e-12 * std::abs(p.ec)) << p.name;
  }
}

TEST(XcForms, InterpolationFormsAndAttenuation) {
  double d1, d2, d3;
  EXPECT_NEAR(xc_pw92_g(2, 0.031090690869654894, 0.2137, 7.5957, 3.5876, 1.6382, 0.49294, &d1,
                        &d2, &d3, 3),
              -0.04475949452353325, 1e-16);
  double rec[4];
  EXPECT_NEAR(xc_vwn_form(rec, 2, 0.031090690869654894, 3.72744, 12.9352, -0.10498, 3),
              -0.04478277546334782, 1e-16);
  EXPECT_NEAR(xc_vwn_form(rec, 2, 0.031090690869654894, 13.072, 42.7198, -0.409286, 0),
              -0.062463980714668266, 1e-16);
  const double x[5] = {0.1, 0.5, 1, 5, 20};
  const double fx[5] = {0.78360615321259786, 0.27688275097422362, 0.096549351719233051,
                        0.0044179293722852168, 0.00027767364830143926};
  for (int i = 0; i < 5; ++i) {
    xc_attenuation_factor(rec, x[i], 0);
    EXPECT_NEAR(rec[0], fx[i], 1e-14 * fx[i]) << x[i];
  }
  const double ex[4] = {2, 10, 30, 60};
  const double ein[4] = {1.3192633561695393, 2.8798049148645082, 3.9784130465636913,
                         4.6715602271236335};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(xc_ein(ex[i]), ein[i], 1e-14 * ein[i]) << ex[i];
  EXPECT_EQ(xc_ein(0), 0);
  // Continuity at every regime switch (value and derivatives).
  for (double s : {1.0 / 6, 3.0}) {
    double lo[4], hi[4];
    xc_attenuation_factor(lo, std::nextafter(s, 0.0), 3);
    xc_attenuation_factor(hi, s, 3);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(lo[k], hi[k], 2e-13 * (1 + std::abs(hi[k]))) << s << " " << k;
  }
  for (double s : {2.0, 48.0}) {
    EXPECT_NEAR(xc_ein(std::nextafter(s, 0.0)), xc_ein(std::nextafter(s, 100.0)), 1e-15 * xc_ein(s));
  }
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// ---------------------------------------------------------------- layouts
// The layouts as the documentation of xc_evaluate lists them, written out
// by variable names (ra xa ya za rb xb yb zb = 0..7).
int variable(const std::string& name) {
  const char* names[8] = {"ra", "xa", "ya", "za", "rb", "xb", "yb", "zb"};
  for (int i = 0; i < 8; ++i)
    if (name == names[i]) return i;
  ADD_FAILURE() << name;
  return 0;
}

std::vector<std::vector<int>> layout(const char* text) {
  std::vector<std::vector<int>> out(1);
  std::string word;
  for (const char* c = text;; ++c) {
    if (*c == ' ' || *c == ',' || *c == 0) {
      if (!word.empty()) out.back().push_back(variable(word));
      word.clear();
      if (*c == ',') out.emplace_back();
      if (*c == 0) break;
    } else {
      word += *c;
    }
  }
  return out;
}

std::vector<int> swapped(std::vector<int> v) {
  for (int& x : v) x = x < 4 ? x + 4 : x - 4;
  return v;
}

struct Layout {
  std::vector<std::vector<int>> aa, ab, aaa, aab;
  Layout()
      : aa(layout("ra ra, ra xa, ra ya, ra za, xa xa, xa ya, ya ya, xa za, ya za, za za")),
        ab(layout("ra rb, ra xb, ra yb, ra zb, xa rb, ya rb, za rb, xa xb, ya xb, za xb, xa yb, "
                  "ya yb, za yb, xa zb, ya zb, za zb")),
        aaa(layout("ra ra ra, ra ra xa, ra ra ya, ra ra za, ra xa xa, ra xa ya, ra ya ya, "
                   "ra xa za, ra ya za, ra za za, xa xa xa, xa xa ya, xa ya ya, ya ya ya, "
                   "xa xa za, xa ya za, ya ya za, xa za za, ya za za, za za za")),
        aab(layout("ra ra rb, ra xa rb, ra ya rb, ra za rb, ra ra xb, ra ra yb, ra ra zb, "
                   "xa xa rb, xa ya rb, ya ya rb, xa za rb, ya za rb, za za rb, ra xa xb, "
                   "ra ya xb, ra za xb, ra xa yb, ra ya yb, ra za yb, ra xa zb, ra ya zb, "
                   "ra za zb, xa xa xb, xa ya xb, ya ya xb, xa za xb, ya za xb, za za xb, "
                   "xa xa yb, xa ya yb, ya ya yb, xa za yb, ya za yb, za za yb, xa xa zb, "
                   "xa ya zb, ya ya zb, xa za zb, ya za zb, za za zb")) {}
};
const Layout& kLayouts() {
  static const Layout l;
  return l;
}

// All derivatives of one evaluation as full symmetric tensors.
struct Full {
  double e = 0;
  double d1[8] = {};
  double d2[8][8] = {};
  double d3[8][8][8] = {};
  bool written2[8][8] = {};
  void set2(const std::vector<int>& v, double x) {
    d2[v[0]][v[1]] = d2[v[1]][v[0]] = x;
    written2[v[0]][v[1]] = written2[v[1]][v[0]] = true;
  }
  void set3(const std::vector<int>& v, double x) {
    const int p = v[0], q = v[1], r = v[2];
    d3[p][q][r] = d3[p][r][q] = d3[q][p][r] = d3[q][r][p] = d3[r][p][q] = d3[r][q][p] = x;
  }
};

struct Raw {
  double ex, ec, a[4], b[4], aa[10], ab[16], bb[10], aaa[20], aab[40], abb[40], bbb[20];
};

Raw raw(const FunctionalDescriptor& f, const XcPointDensity* a, const XcPointDensity* b, int order) {
  Raw r;
  xc_evaluate(&r.ex, &r.ec, r.a, r.b, r.aa, r.ab, r.bb, r.aaa, r.aab, r.abb, r.bbb, a, b, &f, order);
  return r;
}

Full full(const FunctionalDescriptor& f, const XcPointDensity* a, const XcPointDensity* b, int order) {
  const Raw r = raw(f, a, b, order);
  const Layout& l = kLayouts();
  Full t;
  t.e = r.ex + r.ec;
  if (order >= 1)
    for (int i = 0; i < 4; ++i) t.d1[i] = r.a[i], t.d1[4 + i] = r.b[i];
  if (order >= 2) {
    for (int e = 0; e < 10; ++e) t.set2(l.aa[e], r.aa[e]), t.set2(swapped(l.aa[e]), r.bb[e]);
    for (int e = 0; e < 16; ++e) t.set2(l.ab[e], r.ab[e]);
  }
  if (order >= 3) {
    for (int e = 0; e < 20; ++e) t.set3(l.aaa[e], r.aaa[e]), t.set3(swapped(l.aaa[e]), r.bbb[e]);
    for (int e = 0; e < 40; ++e) t.set3(l.aab[e], r.aab[e]), t.set3(swapped(l.aab[e]), r.abb[e]);
  }
  return t;
}

double& var_xc_evaluate(XcPointDensity& d, int i) {
  return i == 0 ? d.rho : i == 1 ? d.dx : i == 2 ? d.dy : d.dz;
}

// Every array of order k (1..max_order) against the fourth-order central
// difference of the arrays of order k - 1.
void check_differences(const FunctionalDescriptor& f, const XcPointDensity& a0,
                       const XcPointDensity& b0, bool closed, int max_order, const char* what) {
  for (int k = 1; k <= max_order; ++k) {
    const Full at = closed ? full(f, &a0, &a0, k) : full(f, &a0, &b0, k);
    double scale = 0;  // magnitude of the order-k entries
    for (int p = 0; p < 8; ++p)
      for (int q = 0; q < 8; ++q)
        for (int r = 0; r < 8; ++r) {
          const double x = k == 1 ? at.d1[p] : k == 2 ? at.d2[p][q] : at.d3[p][q][r];
          scale = std::max(scale, std::abs(x));
        }
    for (int v = 0; v < 8; ++v) {
      XcPointDensity base[2] = {a0, closed ? a0 : b0};
      double& x = var_xc_evaluate(base[v / 4], v % 4);
      const double h = 1e-3 * std::max(std::abs(x), v % 4 == 0 ? 1e-30 : 1e-3 * base[v / 4].rho);
      Full s[4];
      const double steps[4] = {-2, -1, 1, 2};
      for (int i = 0; i < 4; ++i) {
        XcPointDensity p[2] = {base[0], base[1]};
        var_xc_evaluate(p[v / 4], v % 4) = x + steps[i] * h;
        s[i] = full(f, &p[0], &p[1], k - 1);
      }
      auto diff = [&](auto get) {
        return (8 * (get(s[2]) - get(s[1])) - (get(s[3]) - get(s[0]))) / (12 * h);
      };
      if (k == 1) {
        const double fd = diff([](const Full& t) { return t.e; });
        EXPECT_NEAR(at.d1[v], fd, 1e-7 * (std::abs(fd) + 1e-3 * scale))
            << what << " d/d" << v;
      } else if (k == 2) {
        for (int p = 0; p < 8; ++p) {
          const double fd = diff([p](const Full& t) { return t.d1[p]; });
          EXPECT_NEAR(at.d2[p][v], fd, 1e-7 * (std::abs(fd) + 1e-3 * scale))
              << what << " d2/d" << p << "d" << v;
        }
      } else {
        for (int p = 0; p < 8; ++p)
          for (int q = 0; q <= p; ++q) {
            const double fd = diff([p, q](const Full& t) { return t.d2[p][q]; });
            EXPECT_NEAR(at.d3[p][q][v], fd, 1e-7 * (std::abs(fd) + 1e-3 * scale))
                << what << " d3/d" << p << "d" << q << "d" << v;
          }
      }
    }
  }
}

// One row per exchange kind, each with a correlation kind, so that every
// kind of both tables is differentiated.
struct Row {
  int x, c;
};
const Row kRows[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7},
                     {9, 8}, {10, 9}, {11, 3}, {12, 4}, {0, 6}};

FunctionalDescriptor row_descriptor(const Row& row, bool two_spin) {
  FunctionalDescriptor f;
  std::memset(&f, 0, sizeof f);
  f.exchange_kind = row.x;
  f.correlation_kind = row.c;
  f.exchange_scale = 0.8;
  f.attenuation_length = 0.8;
  f.density_floor = kFunctionalDensityFloor;
  f.zero[0] = 7.62939453125e-06;
  f.zero[1] = two_spin ? 6.103515625e-05 : 0;
  // Becke coefficients for kinds 3, 5, 7; kappa for the PBE products.
  f.p[0] = row.x == 10 || row.x == 12 ? 0.804 : 0.00378;
  f.p[1] = 0.0042;
  f.p[2] = 0.81;
  return f;
}

TEST(XcEvaluate, DerivativeArraysAreCentralDifferences) {
  const XcPointDensity low_a{2.1e-5, 3e-6, -1e-6, 2e-6}, low_b{6e-6, -1e-6, 2e-6, 1e-6};
  for (const Row& row : kRows) {
    for (bool two_spin : {false, true}) {
      const FunctionalDescriptor f = row_descriptor(row, two_spin);
      const std::string what = "x" + std::to_string(row.x) + " c" + std::to_string(row.c) +
                                (two_spin ? " two-spin" : " plain");
      check_differences(f, kAlpha, kAlpha, true, 3, (what + " closed").c_str());
      check_differences(f, kAlpha, kBeta, false, 3, (what + " polarised").c_str());
      check_differences(f, low_a, low_b, false, 3, (what + " low density").c_str());
    }
  }
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

void expect_rel(double a, double b, const std::string& what) {
  EXPECT_NEAR(a, b, 1e-12 * (std::abs(a) + std::abs(b)) + 1e-300) << what;
}

// Exchanging the spins exchanges the arrays: a with b, aa with bb, aaa with
// bbb, aab with abb entry by entry, and ab with its transpose.
TEST(XcEvaluate, SwappingSpinsSwapsTheArrays) {
  for (const char* name : {"BLYP", "PBE", "B3LYP", "VWN5", "A1PBE", "OLYP"}) {
    for (double zero1 : {0.0, 6.103515625e-05}) {
      FunctionalDescriptor f = descriptor(name);
      f.zero[1] = zero1;
      for (const auto& pt : {std::pair{kAlpha, kBeta},
                             std::pair{XcPointDensity{2.1e-5, 3e-6, -1e-6, 2e-6},
                                       XcPointDensity{6e-6, -1e-6, 2e-6, 1e-6}}}) {
        const Raw x = raw(f, &pt.first, &pt.second, 3), y = raw(f, &pt.second, &pt.first, 3);
        const std::string w = name;
        for (int i = 0; i < 4; ++i) expect_rel(x.a[i], y.b[i], w + " first");
        for (int i = 0; i < 10; ++i) expect_rel(x.aa[i], y.bb[i], w + " aa");
        for (int i = 0; i < 20; ++i) expect_rel(x.aaa[i], y.bbb[i], w + " aaa");
        for (int i = 0; i < 40; ++i) expect_rel(x.aab[i], y.abb[i], w + " aab");
        expect_rel(x.ab[0], y.ab[0], w + " ab");
        for (int i = 0; i < 3; ++i) expect_rel(x.ab[1 + i], y.ab[4 + i], w + " ab");
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j) expect_rel(x.ab[7 + i + 3 * j], y.ab[7 + j + 3 * i], w + " ab");
      }
    }
  }
}

TEST(XcEvaluate, SpecialPointsAndOrders) {
  const FunctionalDescriptor s = descriptor("S");
  // "S" at rho = 0.5 per spin, no gradient: twice the local exchange.
  const XcPointDensity half{0.5, 0, 0, 0};
  double ex = 1, ec = 1;
  xc_evaluate(&ex, &ec, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
              nullptr, &half, &half, &s, 0);
  EXPECT_NEAR(ex, 2 * (-0.9305257363491001 * std::pow(0.5, 4.0 / 3)), 1e-15);
  EXPECT_EQ(ec, 0);
  // "HF": nothing at all, every requested array zero.
  const FunctionalDescriptor hf = descriptor("HF");
  Raw r;
  std::fill(reinterpret_cast<double*>(&r), reinterpret_cast<double*>(&r + 1), 7.0);
  xc_evaluate(&r.ex, &r.ec, r.a, r.b, r.aa, r.ab, r.bb, r.aaa, r.aab, r.abb, r.bbb, &kAlpha, &kBeta,
              &hf, 3);
  EXPECT_EQ(r.ex, 0);
  EXPECT_EQ(r.ec, 0);
  for (double v : r.aab) EXPECT_EQ(v, 0);
  for (double v : r.aa) EXPECT_EQ(v, 0);
  // Order 1 writes only the first-derivative arrays.
  const FunctionalDescriptor pbe = descriptor("PBE");
  std::fill(reinterpret_cast<double*>(&r), reinterpret_cast<double*>(&r + 1), 7.0);
  xc_evaluate(&r.ex, &r.ec, r.a, r.b, r.aa, r.ab, r.bb, r.aaa, r.aab, r.abb, r.bbb, &kAlpha, &kBeta,
              &pbe, 1);
  EXPECT_NE(r.a[0], 7.0);
  EXPECT_EQ(r.aa[0], 7.0);
  EXPECT_EQ(r.aaa[0], 7.0);
  // A negative spin density: every derivative involving that spin vanishes.
  const XcPointDensity neg{-1e-9, 0.3, 0.1, -0.2};
  for (double zero1 : {0.0, 6.103515625e-05}) {
    FunctionalDescriptor f = descriptor("PBE");
    f.zero[1] = zero1;
    const Raw n = raw(f, &kAlpha, &neg, 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(n.b[i], 0) << i;
    for (double v : n.bb) EXPECT_EQ(v, 0);
    for (double v : n.ab) EXPECT_EQ(v, 0);
    for (double v : n.abb) EXPECT_EQ(v, 0);
    for (double v : n.bbb) EXPECT_EQ(v, 0);
    EXPECT_NE(n.aa[0], 0);
  }
}

// A zero scale (input "zero" 0) or a zero floor (a descriptor from zeroed
// bytes) at a point of zero density gives numbers, never NaN.
TEST(XcEvaluate, ZeroRegularisationScaleNeverGivesNaN) {
  const XcPointDensity zero_point{0, 0, 0, 0};
  for (const char* name : {"S", "PBE", "BLYP", "VWN", "B3LYP"}) {
    for (double zero1 : {0.0, 6.103515625e-05}) {
      for (double floor : {kFunctionalDensityFloor, 0.0}) {
        FunctionalDescriptor f = descriptor(name);
        f.zero[0] = 0;
        f.zero[1] = zero1;
        f.density_floor = floor;
        for (const XcPointDensity* b : {&zero_point, &kBeta}) {
          const Raw r = raw(f, &zero_point, b, 3);
          const double* v = &r.ex;
          for (size_t i = 0; i < sizeof(Raw) / sizeof(double); ++i)
            EXPECT_FALSE(std::isnan(v[i])) << name << " entry " << i;
        }
      }
    }
  }
}

// The two-spin attenuated exchange: exact first derivatives (also at
// polarised points), none above, and a clear stop when they are asked for.
TEST(XcEvaluate, TwoSpinAttenuatedExchange) {
  for (const char* name : {"A2S", "A2PBE(0.7,0.9)"}) {
    FunctionalDescriptor f = descriptor(name);
    for (double zero1 : {0.0, 6.103515625e-05}) {
      f.zero[1] = zero1;
      check_differences(f, kAlpha, kAlpha, true, 1, name);
      check_differences(f, kAlpha, kBeta, false, 1, name);
    }
    // one spin empty: no exchange
    const XcPointDensity empty{0, 0, 0, 0};
    double ex = 1, ec = 1;
    xc_evaluate(&ex, &ec, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, &kAlpha, &empty, &f, 0);
    EXPECT_NEAR(ex, 0, 1e-9) << name;
    const std::string out = testing_support::fatal_output([&] { raw(f, &kAlpha, &kBeta, 2); });
    EXPECT_NE(out.find("are not available in this build"), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// Every functional name, orders 0 to 3 (first order for the two-spin
// attenuated exchange), both regularisations, closed and open shell: finite
// numbers, and at closed-shell points equal arrays of both spins.
TEST(XcEvaluate, EveryNameEveryOrder) {
  const char* names[] = {"HF",    "S",      "S_1",    "S_2",   "LSD",      "VWN",    "VWN5",
                         "B",     "A",      "BLYP",   "SLYP0", "OLYP",     "PBEX0C", "PBE",
                         "PBE_1", "PBE_2",  "MPBE",   "BPBE",  "PBE1",     "PBE1_1", "PBE1_2",
                         "A2S",   "AS(2)",  "ASPBE",  "APBE",  "A1PBE",    "APBE6",  "HF6",
                         "A2PBE", "HFLSD",  "HFPBE",  "B2PBE", "B3PBE",    "HFLYP",  "B1LYP",
                         "B2LYP", "B3LYP",  "B3LYP_PW", "VGGA", "VGGA#1", "VT2"};
  const XcPointDensity tail_a{3e-6, 1e-6, -2e-6, 5e-7}, tail_b{2e-7, 1e-7, 0, -1e-7};
  for (const char* name : names) {
    FunctionalDescriptor f = descriptor(name);
    const int top = f.exchange_kind == 19 || f.exchange_kind == 20 ? 1 : 3;
    for (double zero1 : {0.0, 6.103515625e-05}) {
      f.zero[1] = zero1;
      for (int order = 0; order <= top; ++order) {
        for (const auto& pt : {std::pair{kAlpha, kBeta}, std::pair{tail_a, tail_b}}) {
          const Raw open = raw(f, &pt.first, &pt.second, order);
          const Raw closed = raw(f, &pt.first, &pt.first, order);
          EXPECT_TRUE(std::isfinite(open.ex) && std::isfinite(open.ec)) << name;
          EXPECT_TRUE(std::isfinite(closed.ex) && std::isfinite(closed.ec)) << name;
          if (order >= 1)
            for (int i = 0; i < 4; ++i) {
              EXPECT_TRUE(std::isfinite(open.a[i]) && std::isfinite(open.b[i])) << name;
              EXPECT_NEAR(closed.a[i], closed.b[i], 1e-13 * std::abs(closed.a[i])) << name;
            }
          if (order >= 3)
            for (int i = 0; i < 20; ++i) {
              EXPECT_TRUE(std::isfinite(open.aaa[i]) && std::isfinite(open.bbb[i])) << name;
              EXPECT_NEAR(closed.aaa[i], closed.bbb[i], 1e-13 * std::abs(closed.aaa[i])) << name;
            }
        }
      }
    }
  }
}

// The test points of the lanes for one functional descriptor: random
// densities from 1e-8 to 10 with points of equal spins among them, and the
// edge points: zero density, the thresholds of the kernels and of the
// regularisation, decaying LYP factors, zero, huge and NaN gradients.
std::vector<double> lane_test_points(const FunctionalDescriptor& f) {
  const double nan = std::nan("");
  std::vector<double> random(8 * 400);
  unsigned seed = 77u;
  for (double& r : random) {
    seed = seed * 1664525u + 1013904223u;
    r = static_cast<double>(seed >> 8) / 16777216.0 - 0.5;  // [-0.5, 0.5)
  }
  const double largest = f.zero[0] + f.zero[1];
  std::vector<double> d;
  auto point = [&](double ra, double ga, double rb, double gb, int k) {
    const double* x = random.data() + 8 * (k % 400);
    const double a[8] = {ra, ga * x[0], ga * x[1], ga * x[2], rb, gb * x[3], gb * x[4], gb * x[5]};
    d.insert(d.end(), a, a + 8);
  };
  const double edges[] = {0.0, 1e-16, 1e-12, 1e-10, 64 * largest, std::nextafter(64 * largest, 1.0),
                          2.54e-7, 2.55e-7, 1e-3, 1.0};
  int k = 0;
  for (double r : edges)
    for (double g : {0.0, 1e-3, 1e3}) point(r, g * r, r, g * r, k++), point(r, g, 0.5 * r, g, k++);
  for (; k < 203; ++k) {
    const double* x = random.data() + 8 * k;
    const double ra = std::pow(10.0, 9 * (x[6] + 0.5) - 8), rb = k % 3 ? ra * (x[7] + 1) : ra;
    point(ra, ra * (x[6] + 1), rb, k % 3 ? rb : ra * (x[6] + 1), k);
  }
  point(1.0, nan, 1.0, nan, k++);
  point(nan, 1.0, nan, 1.0, k++);
  return d;
}

const char* const kLaneNames[] = {"HF",    "S",     "LSD",      "VWN",  "VWN5",  "B",     "BLYP",  "SLYP0",
                                  "OLYP",  "PBE",   "MPBE",     "BPBE", "PBE1",  "HFLSD", "HFPBE", "B2PBE",
                                  "B3PBE", "HFLYP", "B1LYP",    "B2LYP", "B3LYP", "B3LYP_PW", "APBE", "A2PBE"};

// The descriptor of `name` in regularisation setting 0 (two-spin, as the
// job sets it), 1 (plain, that of the four-index SCF) or 2 (none).
FunctionalDescriptor lane_descriptor(const char* name, int setting) {
  FunctionalDescriptor f = descriptor(name);
  if (setting == 1) f.zero[0] = 5.960464477539063e-08, f.zero[1] = 0;
  if (setting == 2) f.zero[0] = f.zero[1] = 0;
  return f;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, 8) == 0 || (std::isnan(a) && std::isnan(b)); }

// The functional over lanes of four points against the point evaluation:
// every name, the three regularisation settings, closed and open shells. In
// the reference arithmetic each point's numbers are the point evaluation's
// bit for bit; in the default arithmetic, where the points the
// regularisation moves go through the lanes too, the lanes' own elementary
// functions keep them within 1e-12 relative, or 1e-14 of the density (never
// taken below the floor of the regularised densities: energies) and of 1
// (potentials) where a value is the small difference of larger parts
// (PBE's correlation at large gradients or at the floor), NaN where it
// gives NaN.
TEST(XcEvaluate, PointsOverLanesAreThePointsOneByOne) {
  const bool exact = rt_reference_kernels();
  for (const char* name : kLaneNames)
    for (int setting = 0; setting < 3; ++setting)
      for (int closed : {1, 0}) {
        const FunctionalDescriptor f = lane_descriptor(name, setting);
        const std::vector<double> d = lane_test_points(f);
        const int n = static_cast<int>(d.size() / 8);
        std::vector<double> ex(n), ec(n), v(8 * n);
        xc_evaluate_points(ex.data(), ec.data(), v.data(), d.data(), n, closed, &f);
        auto agree = [exact](double a, double b, double scale) {
          if (exact || std::isnan(a) || std::isnan(b)) return same_bits(a, b);
          return std::abs(a - b) <= 1e-12 * std::abs(b) + 1e-14 * scale;
        };
        int wrong = 0;
        for (int p = 0; p < n; ++p) {
          double x, c, fa[4], fb[4];
          const auto* a = reinterpret_cast<const XcPointDensity*>(d.data() + 8 * p);
          const auto* b = closed ? a : reinterpret_cast<const XcPointDensity*>(d.data() + 8 * p + 4);
          xc_evaluate(&x, &c, fa, fb, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, a, b, &f, 1);
          const double floor = f.density_floor;
          const double sum = std::max(std::abs(a->rho), floor) + std::max(std::abs(b->rho), floor),
                       rho = std::isfinite(sum) ? sum : 0.0;
          bool ok = agree(ex[p], x, rho) && agree(ec[p], c, rho);
          for (int i = 0; i < 4; ++i) ok = ok && agree(v[8 * p + i], fa[i], 1) && agree(v[8 * p + 4 + i], fb[i], 1);
          if (!ok && wrong++ < 3)
            ADD_FAILURE() << name << " setting " << setting << " closed " << closed << " point " << p << " rho "
                          << a->rho << " " << b->rho << ": " << x << " " << ex[p] << " " << c << " " << ec[p];
        }
        EXPECT_EQ(wrong, 0) << name << " setting " << setting << " closed " << closed;
      }
}

// Every form of the lanes (plain, AVX2, AVX-512) gives the same bits, and a
// point's numbers do not depend on where it stands among the points (the
// set evaluated whole, and again without its first point).
TEST(XcEvaluate, LaneFormsAndPositionsGiveTheSameBits) {
  for (const char* name : kLaneNames)
    for (int setting : {0, 1})
      for (int closed : {1, 0}) {
        const FunctionalDescriptor f = lane_descriptor(name, setting);
        const std::vector<double> d = lane_test_points(f);
        const int n = static_cast<int>(d.size() / 8);
        std::vector<double> ex(n), ec(n), v(8 * n), ex2(n), ec2(n), v2(8 * n);
        ASSERT_TRUE(xc_evaluate_points_form(0, ex.data(), ec.data(), v.data(), d.data(), n, closed, &f));
        for (int form : {1, 2}) {
          if (!xc_evaluate_points_form(form, ex2.data(), ec2.data(), v2.data(), d.data(), n, closed, &f)) continue;
          int wrong = 0;
          for (int p = 0; p < n; ++p) {
            bool ok = same_bits(ex[p], ex2[p]) && same_bits(ec[p], ec2[p]);
            for (int i = 0; i < 8; ++i) ok = ok && same_bits(v[8 * p + i], v2[8 * p + i]);
            wrong += !ok;
          }
          EXPECT_EQ(wrong, 0) << name << " form " << form << " setting " << setting << " closed " << closed;
        }
        xc_evaluate_points(ex2.data(), ec2.data(), v2.data(), d.data() + 8, n - 1, closed, &f);
        int moved = 0;
        for (int p = 1; p < n; ++p) {
          bool ok = same_bits(ex[p], ex2[p - 1]) && same_bits(ec[p], ec2[p - 1]);
          for (int i = 0; i < 8; ++i) ok = ok && same_bits(v[8 * p + i], v2[8 * (p - 1) + i]);
          moved += !ok;
        }
        EXPECT_EQ(moved, 0) << name << " setting " << setting << " closed " << closed;
      }
}

// The potentials over lanes are the derivatives of the energies over lanes
// (central differences in each density variable of open-shell points the
// regularisation leaves alone, in the arithmetic of the run).
TEST(XcEvaluate, LanePotentialsAreCentralDifferencesOfLaneEnergies) {
  const XcPointDensity points[4][2] = {{{0.31, 0.12, -0.07, 0.2}, {0.18, -0.05, 0.09, 0.11}},
                                       {{2.1e-3, 3e-4, -1e-4, 2e-4}, {1.6e-3, -1e-4, 2e-4, 1e-4}},
                                       {{4.0, 1.5, 0.3, -0.2}, {3.5, 0.1, -1.0, 0.4}},
                                       {{0.05, 1e-5, 0.0, 2e-5}, {0.02, 0.0, 1e-5, 0.0}}};
  for (const char* name : {"S", "VWN", "PBE", "BLYP", "B3LYP", "B3LYP_PW", "B3PBE"}) {
    const FunctionalDescriptor f = lane_descriptor(name, 1);
    auto energies = [&](const double* d, double* e, double* v) {
      double ex[4], ec[4];
      xc_evaluate_points(ex, ec, v, d, 4, 0, &f);
      for (int p = 0; p < 4; ++p) e[p] = ex[p] + ec[p];
    };
    double d[32], e[4], v[32];
    std::memcpy(d, points, sizeof d);
    energies(d, e, v);
    for (int i = 0; i < 8; ++i) {
      double up[32], down[32], eu[4], ed[4], scratch[32], h[4];
      std::memcpy(up, d, sizeof d);
      std::memcpy(down, d, sizeof d);
      for (int p = 0; p < 4; ++p) {
        h[p] = 1e-4 * (std::abs(d[8 * p + (i & 4)]) + 1e-3);
        up[8 * p + i] += h[p];
        down[8 * p + i] -= h[p];
      }
      energies(up, eu, scratch);
      energies(down, ed, scratch);
      for (int p = 0; p < 4; ++p) {
        const double diff = (eu[p] - ed[p]) / (2 * h[p]);
        EXPECT_NEAR(v[8 * p + i], diff, 1e-6 * (std::abs(diff) + std::abs(e[p]) / d[8 * p + (i & 4)]))
            << name << " point " << p << " variable " << i;
      }
    }
  }
}

}  // namespace
}  // namespace kelvane
