// The triples terms of CCSDT and the closed-shell SCCSD term: the spin-orbital
// kernels against the determinant oracle, the doubles-from-triples kernel
// against its direct twin, the canonical-fill behaviour in one table, the
// SCCSD term as the derivative of its scalar, the empty-space and pool
// table, and the default forms by gathered products against their twins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/quad_kernels/signed_fill.h"
#include "generated/term_kernels/gathered_product.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "linalg/matrix.h"
#include "runtime/build_options.h"

namespace kelvane::block_fixture {
namespace {

using Vec = std::vector<double>;

int64_t pw(int64_t x, int n) {
  int64_t r = 1;
  for (int k = 0; k < n; ++k) r *= x;
  return r;
}

// Inputs of one spin-orbital case: antisymmetric amplitudes of ranks 1 to 3,
// a second doubles array, and the blocks of a random system.
struct Inputs {
  int no, nv;
  Vec t1, t2, u2, t3;
  MoBlockSet b;
};
Inputs inputs(const SpinOrbitalSystem& sys, uint64_t seed) {
  const int no = sys.no, nv = sys.nv;
  return {no,
          nv,
          antisymmetric_amplitudes(1, no, nv, seed),
          antisymmetric_amplitudes(2, no, nv, seed + 1),
          antisymmetric_amplitudes(2, no, nv, seed + 2),
          antisymmetric_amplitudes(3, no, nv, seed + 3),
          s_blocks(sys)};
}

TEST(CcTriples, SpinOrbitalMatchesOracle) {
  ensure_pool();
  struct Case {
    const char* name;
    int rank;  // output rank
    std::function<void(Vec&, const Inputs&)> call;
    std::function<Vec(const SpinOrbitalSystem&, const Inputs&)> want;
  };
  const Case cases[] = {
      {"x2y2 (T2, T2, 1/2): H[-1] T2^2 / 2", 3,
       [](Vec& r, const Inputs& x) {
         gk_s_trip_r3_x2y2(r.data(), x.t2.data(), x.t2.data(), x.b.fvo.data(), x.b.rvooo.data(), x.b.rvvvo.data(), 0.5,
                           x.no, x.nv);
       },
       [](const SpinOrbitalSystem& s, const Inputs& x) { return oracle_product_block(s, {{2, &x.t2}, {2, &x.t2}}, 3, 0.5); }},
      {"t1t3: H[-1] T1 T3", 3,
       [](Vec& r, const Inputs& x) {
         gk_s_trip_r3_t1t3(r.data(), x.t1.data(), x.t3.data(), x.b.fvo.data(), x.b.rvooo.data(), x.b.rvvvo.data(), 1.0,
                           x.no, x.nv);
       },
       [](const SpinOrbitalSystem& s, const Inputs& x) { return oracle_product_block(s, {{1, &x.t1}, {3, &x.t3}}, 3, 1.0); }},
      {"x2y3 (T2, T3): V[-2] T2 T3", 3,
       [](Vec& r, const Inputs& x) { gk_s_trip_r3_x2y3(r.data(), x.t2.data(), x.t3.data(), x.b.rvvoo.data(), x.no, x.nv); },
       [](const SpinOrbitalSystem& s, const Inputs& x) { return oracle_product_block(s, {{2, &x.t2}, {3, &x.t3}}, 3, 1.0); }},
      {"r2_t1t3 (s = 1): V[-2] T1 T3", 2,
       [](Vec& r, const Inputs& x) { gk_s_trip_r2_t1t3(r.data(), x.t1.data(), x.t3.data(), x.b.rvvoo.data(), 1.0, x.no, x.nv); },
       [](const SpinOrbitalSystem& s, const Inputs& x) { return oracle_product_block(s, {{1, &x.t1}, {3, &x.t3}}, 2, 1.0); }},
  };
  // The products reach four (five for T2 T3) distinct indices of each
  // class: below that both sides vanish, which the first cases confirm.
  for (const auto& [no, nv] : std::vector<std::pair<int, int>>{{3, 4}, {4, 4}, {4, 5}, {5, 4}, {5, 5}}) {
    const SpinOrbitalSystem sys = make_system(Shape{no, 0, nv, 0}, 301 + 10 * no + nv);
    const Inputs x = inputs(sys, 11 + no + nv);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at No = " + std::to_string(no) + ", Nv = " + std::to_string(nv));
      Vec r(pw(int64_t{no} * nv, c.rank), 0.0);
      c.call(r, x);
      const Vec want = c.want(sys, x);
      double size = 0.0, got = 0.0;
      for (size_t k = 0; k < want.size(); ++k) size = std::max(size, std::fabs(want[k])), got = std::max(got, std::fabs(r[k]));
      const int reach = std::string(c.name).rfind("x2y3", 0) == 0 ? 5 : 4;
      if (no < reach || nv < reach) {
        EXPECT_LT(size, 1e-14);
        EXPECT_LT(got, 1e-14);
      } else {
        EXPECT_GT(size, 1e-4);
        EXPECT_LT(relative_difference(r, want), 1e-11);
      }
    }
  }
}

TEST(CcTriples, DoublesFromSinglesTimesTriplesEqualsTheDirectTwin) {
  ensure_pool();
  for (const auto& [no, nv] : std::vector<std::pair<int, int>>{{4, 4}, {4, 5}}) {
    const SpinOrbitalSystem sys = make_system(Shape{no, 0, nv, 0}, 41 + no);
    const Inputs x = inputs(sys, 5 + nv);
    Vec start = antisymmetric_amplitudes(2, no, nv, 99);
    Vec r = start, d = start;
    gk_s_trip_r2_t1t3(r.data(), x.t1.data(), x.t3.data(), x.b.rvvoo.data(), 0.7, no, nv);
    gk_s_trip_r2_t1t3_direct(d.data(), x.t1.data(), x.t3.data(), x.b.rvvoo.data(), 0.7, no, nv);
    EXPECT_LT(relative_difference(r, d), 1e-12);
    EXPECT_GT(relative_difference(r, start), 1e-3);  // the terms are not empty
  }
}

// ------------------------------------------------------- canonical fills

using gen_test::FillCase;

// The antisymmetric start arrays of rank r of the fill tables.
std::function<Vec(int, int, uint64_t)> antisymmetric_of(int r) {
  return [r](int no, int nv, uint64_t seed) { return antisymmetric_amplitudes(r, no, nv, seed); };
}

std::vector<FillCase> fill_cases() {
  // amplitude-shaped inputs: without any symmetry where the counts allow a
  // distinct index set (the formulas then give non-zero increments at small
  // counts), antisymmetric below that
  auto amp = [](int r, int no, int nv, uint64_t seed) {
    return no >= 4 && nv >= 4 ? random_values(pw(int64_t{no} * nv, r), seed) : antisymmetric_amplitudes(r, no, nv, seed);
  };
  auto blocks = [](int no, int nv) { return s_blocks(make_system(Shape{no, 0, nv, 0}, 7)); };
  return {
      {"x2y2", 3, false, 3,
       [=](Vec& r, int no, int nv, double s) {
         const MoBlockSet b = blocks(no, nv);
         const Vec x2 = amp(2, no, nv, 3), y2 = amp(2, no, nv, 4);
         gk_s_trip_r3_x2y2(r.data(), x2.data(), y2.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), s, no, nv);
       },
       antisymmetric_of(3)},
      {"t1t3", 3, false, 3,
       [=](Vec& r, int no, int nv, double s) {
         const MoBlockSet b = blocks(no, nv);
         const Vec t1 = amp(1, no, nv, 3), t3 = amp(3, no, nv, 4);
         gk_s_trip_r3_t1t3(r.data(), t1.data(), t3.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), s, no, nv);
       },
       antisymmetric_of(3)},
      {"x2y3", 3, false, 3,
       [=](Vec& r, int no, int nv, double s) {
         const MoBlockSet b = blocks(no, nv);
         Vec x2 = amp(2, no, nv, 3);
         for (double& v : x2) v *= s;  // no factor slot: scale an input
         const Vec y3 = amp(3, no, nv, 4);
         gk_s_trip_r3_x2y3(r.data(), x2.data(), y3.data(), b.rvvoo.data(), no, nv);
       },
       antisymmetric_of(3)},
      {"r2_t1t3", 2, true, 3,
       [=](Vec& r, int no, int nv, double s) {
         const MoBlockSet b = blocks(no, nv);
         const Vec t1 = amp(1, no, nv, 3), t3 = amp(3, no, nv, 4);
         gk_s_trip_r2_t1t3(r.data(), t1.data(), t3.data(), b.rvvoo.data(), s, no, nv);
       },
       antisymmetric_of(2)},
      {"r2_t1t3_direct", 2, true, 3,
       [=](Vec& r, int no, int nv, double s) {
         const MoBlockSet b = blocks(no, nv);
         const Vec t1 = amp(1, no, nv, 3), t3 = amp(3, no, nv, 4);
         gk_s_trip_r2_t1t3_direct(r.data(), t1.data(), t3.data(), b.rvvoo.data(), s, no, nv);
       },
       antisymmetric_of(2)},
  };
}

TEST(CcTriples, CanonicalFillTable) {
  ensure_pool();
  gen_test::check_fill_cases(fill_cases());
  // No = Nv = 3: one distinct index set, 36 non-zero triples elements.
  const MoBlockSet b = s_blocks(make_system(Shape{3, 0, 3, 0}, 8));
  const Vec x2 = random_values(81, 9), y2 = random_values(81, 10);
  Vec r(pw(9, 3), 0.0);
  gk_s_trip_r3_x2y2(r.data(), x2.data(), y2.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), 1.0, 3, 3);
  int nonzero = 0;
  for (double v : r) nonzero += v != 0.0;
  EXPECT_EQ(nonzero, 36);
}

TEST(CcTriplesDeathTest, AssertionsRefuseANonAntisymmetricOutput) {
  ensure_pool();
  gen_test::check_fill_cases_refuse_garbage(fill_cases());
}

// ------------------------------------------------------ the SCCSD term

// The scalar whose derivatives the closed-shell SCCSD kernel adds.
double sccsd_scalar(const Vec& t1, const Vec& t2, const Vec& v, int no, int nv) {
  auto at = [&](const Vec& x, int a, int b, int i, int j) { return x[a + nv * (b + nv * (i + int64_t{no} * j))]; };
  double f = 0.0;
  for (int l = 0; l < no; ++l)
    for (int k = 0; k < no; ++k)
      for (int j = 0; j < no; ++j)
        for (int i = 0; i < no; ++i) {
          double tv = 0, ttt = 0, tt = 0, ttv = 0;
          for (int d = 0; d < nv; ++d)
            for (int c = 0; c < nv; ++c) {
              const double tx = 2 * at(t2, c, d, i, j) - at(t2, d, c, i, j);
              tv += tx * at(v, c, d, k, l);
              ttt += t1[c + nv * k] * t1[d + nv * l] * at(t2, c, d, i, j);
              tt += tx * at(t2, c, d, k, l);
              ttv += t1[c + nv * i] * t1[d + nv * j] * at(v, c, d, k, l);
            }
          f += tv * ttt + tt * ttv;
        }
  return f;
}
double r_singles_dot(const Vec& x, const Vec& y) {
  double s = 0;
  for (size_t k = 0; k < x.size(); ++k) s += 2 * x[k] * y[k];
  return s;
}
double r_doubles_dot(const Vec& x, const Vec& y, int no, int nv) {
  double s = 0;
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int b = 0; b < nv; ++b)
        for (int a = 0; a < nv; ++a) {
          const int64_t ab = a + nv * (b + nv * (i + int64_t{no} * j)), ba = b + nv * (a + nv * (i + int64_t{no} * j));
          s += (2 * x[ab] - x[ba]) * y[ab];
        }
  return s;
}

TEST(CcSccsdTerm, IsTheDerivativeOfItsScalar) {
  ensure_pool();
  const int no = 3, nv = 4;
  const int64_t n1 = no * nv, n2 = n1 * n1;
  const Vec t1 = random_values(n1, 1), t2 = pair_symmetrized(random_values(n2, 2), no, nv),
            v = pair_symmetrized(random_values(n2, 3), no, nv);
  auto call = [&](const Vec& a1, const Vec& a2, double f) {
    std::pair<Vec, Vec> r{Vec(n1, 0.0), Vec(n2, 0.0)};
    gk_r_cc_r12_t1t1t2t2(r.first.data(), r.second.data(), a1.data(), a2.data(), v.data(), f, no, nv);
    return r;
  };
  const auto [r1, r2] = call(t1, t2, 0.5);
  const double f = sccsd_scalar(t1, t2, v, no, nv);
  ASSERT_GT(std::fabs(f), 1e-6);
  EXPECT_NEAR(r_singles_dot(r1, t1), 2 * f, 1e-12 * (1 + std::fabs(f)));
  EXPECT_NEAR(r_doubles_dot(r2, t2, no, nv), 2 * f, 1e-12 * (1 + std::fabs(f)));
  // central difference along a pair-symmetric direction
  const Vec x1 = random_values(n1, 4), x2 = pair_symmetrized(random_values(n2, 5), no, nv);
  const double h = 1e-4;
  auto moved = [&](const Vec& a, const Vec& d, double step) {
    Vec y = a;
    for (size_t k = 0; k < y.size(); ++k) y[k] += step * d[k];
    return y;
  };
  const double fd = (sccsd_scalar(moved(t1, x1, h), moved(t2, x2, h), v, no, nv) -
                     sccsd_scalar(moved(t1, x1, -h), moved(t2, x2, -h), v, no, nv)) /
                    (2 * h);
  EXPECT_NEAR(r_singles_dot(r1, x1) + r_doubles_dot(r2, x2, no, nv), fd, 1e-7 * (1 + std::fabs(fd)));
  // degrees: doubling T1 scales R2 by 4 and R1 by 2, doubling T2 the reverse
  const Vec t1x2 = moved(t1, t1, 1.0), t2x2 = moved(t2, t2, 1.0);
  const auto [a1, a2] = call(t1x2, t2, 0.5);
  const auto [b1, b2] = call(t1, t2x2, 0.5);
  EXPECT_LT(relative_difference(a1, moved(r1, r1, 1.0)), 1e-13);
  EXPECT_LT(relative_difference(a2, moved(r2, r2, 3.0)), 1e-13);
  EXPECT_LT(relative_difference(b1, moved(r1, r1, 3.0)), 1e-13);
  EXPECT_LT(relative_difference(b2, moved(r2, r2, 1.0)), 1e-13);
  // the factor slot is accepted and not applied
  const auto [c1, c2] = call(t1, t2, 3.7);
  EXPECT_EQ(c1, r1);
  EXPECT_EQ(c2, r2);
  // T1 = 0 adds nothing
  const auto [z1, z2] = call(Vec(n1, 0.0), t2, 0.5);
  EXPECT_EQ(z1, Vec(n1, 0.0));
  EXPECT_EQ(z2, Vec(n2, 0.0));
}

// ------------------------------------------------ empty spaces and pool

TEST(CcTriples, EmptySpacesAndPool) {
  using gen_test::expect_pool_use;
  using gen_test::Sentinels;
  struct Case {
    const char* name;
    std::function<void(double* const* a, int no, int nv)> call;  // a[0] the output
    std::function<int64_t(int64_t no, int64_t nv)> scratch;
  };
  const Case cases[] = {
      {"x2y2", [](double* const* a, int no, int nv) { gk_s_trip_r3_x2y2(a[0], a[1], a[2], a[3], a[4], a[5], 1.0, no, nv); },
       // the default arithmetic adds the antisymmetrised copies of two intermediates
       [](int64_t o, int64_t v) {
         const int64_t copies = rt_reference_kernels() ? 0 : 1;
         return (3 + copies) * o * o * o * v + (2 + copies) * v * v * v * o + 3 * o * v;
       }},
      {"t1t3", [](double* const* a, int no, int nv) { gk_s_trip_r3_t1t3(a[0], a[1], a[2], a[3], a[4], a[5], 1.0, no, nv); },
       [](int64_t o, int64_t v) { return o * o * o * o + 5 * o * o * v * v + v * v * v * v + 2 * o * o + 2 * v * v; }},
      {"x2y3", [](double* const* a, int no, int nv) { gk_s_trip_r3_x2y3(a[0], a[1], a[2], a[3], no, nv); },
       [](int64_t o, int64_t v) {
         return o * o * o * o + o * o * o * v + v * v * v * o + v * v * v * v + o * o * v * v + o * o + o * v + v * v;
       }},
      {"r2_t1t3", [](double* const* a, int no, int nv) { gk_s_trip_r2_t1t3(a[0], a[1], a[2], a[3], 1.0, no, nv); },
       [](int64_t o, int64_t v) { return o * o * o * v + v * v * v * o + 2 * o * v; }},
      {"r2_t1t3_direct",
       [](double* const* a, int no, int nv) { gk_s_trip_r2_t1t3_direct(a[0], a[1], a[2], a[3], 1.0, no, nv); },
       [](int64_t, int64_t) { return int64_t{0}; }},
      {"sccsd", [](double* const* a, int no, int nv) { gk_r_cc_r12_t1t1t2t2(a[0], a[1], a[2], a[3], a[4], 0.5, no, nv); },
       [](int64_t o, int64_t) { return 3 * o * o * o * o; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [no, nv] : std::vector<std::pair<int, int>>{{0, 3}, {3, 0}}) {
      Sentinels s;
      double* a[6];
      for (double*& x : a) x = s.make();
      expect_pool_use([&] { c.call(a, no, nv); }, c.scratch(no, nv));
      EXPECT_TRUE(s.untouched()) << no << " " << nv;
    }
    const int no = 3, nv = 4;
    std::vector<Vec> bufs;
    for (int k = 0; k < 6; ++k) bufs.push_back(antisymmetric_amplitudes(3, no, nv, 70 + k));
    std::fill(bufs[0].begin(), bufs[0].end(), 0.0);  // an output must be antisymmetric
    double* a[6];
    for (int k = 0; k < 6; ++k) a[k] = bufs[k].data();
    expect_pool_use([&] { c.call(a, no, nv); }, c.scratch(no, nv));
  }
}

// The kernels whose products go through gathered matrix products (and
// whose default form visits the strictly ascending triples only): against
// their element-loop twins (within rounding in the default arithmetic, bit
// for bit in the reference one), the same bits from every form of the
// multiply, and the contraction helper itself on strided, one-sided and
// empty cases. Among the kernels' products, x2y3's Jo and x2y2's Pv take
// their factors in place into the multiply, and t1t3's Df (T3 times Fvo)
// and Hv and x2y2's Gf are matrices times vectors read in place.
struct GatheredCase {
  const char* name;
  int rank;  // of the output
  // form 0: the kernel, 1: its element-loop twin
  std::function<void(Vec&, const Inputs&, int form)> call;
};

const GatheredCase kGatheredCases[] = {
    {"x2y2", 3,
     [](Vec& r, const Inputs& x, int form) {
       (form == 0 ? gk_s_trip_r3_x2y2 : gk_s_trip_r3_x2y2_reference)(
           r.data(), x.t2.data(), x.u2.data(), x.b.fvo.data(), x.b.rvooo.data(), x.b.rvvvo.data(), 0.75, x.no, x.nv);
     }},
    {"t1t3", 3,
     [](Vec& r, const Inputs& x, int form) {
       (form == 0 ? gk_s_trip_r3_t1t3 : gk_s_trip_r3_t1t3_reference)(
           r.data(), x.t1.data(), x.t3.data(), x.b.fvo.data(), x.b.rvooo.data(), x.b.rvvvo.data(), 1.0, x.no, x.nv);
     }},
    {"x2y3", 3,
     [](Vec& r, const Inputs& x, int form) {
       (form == 0 ? gk_s_trip_r3_x2y3 : gk_s_trip_r3_x2y3_reference)(r.data(), x.t2.data(), x.t3.data(),
                                                                      x.b.rvvoo.data(), x.no, x.nv);
     }},
    {"r3_t2", 3,
     [](Vec& r, const Inputs& x, int form) {
       (form == 0 ? gk_s_trip_r3_t2 : gk_s_trip_r3_t2_reference)(r.data(), x.t2.data(), x.b.fvo.data(), x.b.rvooo.data(),
                                                                  x.b.rvvvo.data(), x.no, x.nv);
     }},
    {"r3_t1", 3,
     [](Vec& r, const Inputs& x, int form) {
       (form == 0 ? gk_s_trip_r3_t1 : gk_s_trip_r3_t1_reference)(r.data(), x.t1.data(), x.b.rvvoo.data(), x.no, x.nv);
     }},
    {"r3_t3", 3,
     [](Vec& r, const Inputs& x, int form) {
       (form == 0 ? gk_s_trip_r3_t3 : gk_s_trip_r3_t3_reference)(r.data(), x.t3.data(), x.b.foo.data(), x.b.fvv.data(),
                                                                  x.b.roooo.data(), x.b.rvovo.data(), x.b.rvvvv.data(),
                                                                  x.no, x.nv);
     }},
    {"r3_t3 without Fock", 3,
     [](Vec& r, const Inputs& x, int form) {
       (form == 0 ? gk_s_trip_r3_t3 : gk_s_trip_r3_t3_reference)(r.data(), x.t3.data(), nullptr, nullptr,
                                                                  x.b.roooo.data(), x.b.rvovo.data(), x.b.rvvvv.data(),
                                                                  x.no, x.nv);
     }},
    {"r2_t1t3", 2,
     [](Vec& r, const Inputs& x, int form) {
       (form == 0 ? gk_s_trip_r2_t1t3 : gk_s_trip_r2_t1t3_reference)(r.data(), x.t1.data(), x.t3.data(),
                                                                      x.b.rvvoo.data(), -0.5, x.no, x.nv);
     }},
    {"r2_t3", 2,
     [](Vec& r, const Inputs& x, int form) {
       (form == 0 ? gk_s_trip_r2_t3 : gk_s_trip_r2_t3_reference)(r.data(), x.t3.data(), x.b.fvo.data(),
                                                                  x.b.rvooo.data(), x.b.rvvvo.data(), x.no, x.nv);
     }},
};

// The shapes of the oracle tables, one with more occupied than virtual
// orbitals and one with a single occupied orbital (nothing to add).
const std::pair<int, int> kGatheredShapes[] = {{3, 4}, {4, 5}, {5, 5}, {5, 4}, {6, 3}, {1, 5}};

Inputs gathered_inputs(int no, int nv) {
  return inputs(make_system(Shape{no, 0, nv, 0}, 901 + 10 * no + nv), 41 + no + nv);
}

// The output starts antisymmetric and nonzero, so that the kernels add.
Vec start_of(const GatheredCase& c, int no, int nv) { return antisymmetric_amplitudes(c.rank, no, nv, 7); }

TEST(CcTriplesGathered, KernelsMatchTheirElementLoopTwins) {
  ensure_pool();
  for (const auto& [no, nv] : kGatheredShapes) {
    const Inputs x = gathered_inputs(no, nv);
    for (const GatheredCase& c : kGatheredCases) {
      SCOPED_TRACE(std::string(c.name) + " at No = " + std::to_string(no) + ", Nv = " + std::to_string(nv));
      Vec fast = start_of(c, no, nv), twin = fast;
      ASSERT_EQ(fast.size(), static_cast<size_t>(pw(int64_t{no} * nv, c.rank)));
      c.call(fast, x, 0);
      c.call(twin, x, 1);
      if (rt_reference_kernels()) {
        EXPECT_EQ(std::memcmp(fast.data(), twin.data(), fast.size() * sizeof(double)), 0);
        continue;
      }
      double size = 0.0, diff = 0.0;
      for (size_t k = 0; k < fast.size(); ++k) {
        size = std::max(size, std::fabs(twin[k]));
        diff = std::max(diff, std::fabs(fast[k] - twin[k]));
      }
      // a single occupied orbital leaves no triples: both add nothing
      if (no >= 3) {
        EXPECT_GT(size, 1e-3);
      }
      EXPECT_LE(diff, 1e-13 * size);
    }
  }
}

// The triples kernels with an unfilled form: the filled form, or with bare
// the unfilled one.
using FormCall = std::function<void(Vec&, const Inputs&, bool bare)>;
const std::pair<const char*, FormCall> kUnfilledCases[] = {
    {"x2y2",
     [](Vec& r, const Inputs& x, bool bare) {
       (bare ? gk_s_trip_r3_x2y2_unfilled : gk_s_trip_r3_x2y2)(r.data(), x.t2.data(), x.u2.data(), x.b.fvo.data(),
                                                               x.b.rvooo.data(), x.b.rvvvo.data(), 0.75, x.no, x.nv);
     }},
    {"t1t3",
     [](Vec& r, const Inputs& x, bool bare) {
       (bare ? gk_s_trip_r3_t1t3_unfilled : gk_s_trip_r3_t1t3)(r.data(), x.t1.data(), x.t3.data(), x.b.fvo.data(),
                                                               x.b.rvooo.data(), x.b.rvvvo.data(), 1.0, x.no, x.nv);
     }},
    {"x2y3",
     [](Vec& r, const Inputs& x, bool bare) {
       (bare ? gk_s_trip_r3_x2y3_unfilled : gk_s_trip_r3_x2y3)(r.data(), x.t2.data(), x.t3.data(), x.b.rvvoo.data(),
                                                               x.no, x.nv);
     }},
    {"r3_t2",
     [](Vec& r, const Inputs& x, bool bare) {
       (bare ? gk_s_trip_r3_t2_unfilled : gk_s_trip_r3_t2)(r.data(), x.t2.data(), x.b.fvo.data(), x.b.rvooo.data(),
                                                           x.b.rvvvo.data(), x.no, x.nv);
     }},
    {"r3_t1",
     [](Vec& r, const Inputs& x, bool bare) {
       (bare ? gk_s_trip_r3_t1_unfilled : gk_s_trip_r3_t1)(r.data(), x.t1.data(), x.b.rvvoo.data(), x.no, x.nv);
     }},
    {"r3_t3",
     [](Vec& r, const Inputs& x, bool bare) {
       (bare ? gk_s_trip_r3_t3_unfilled : gk_s_trip_r3_t3)(r.data(), x.t3.data(), x.b.foo.data(), x.b.fvv.data(),
                                                           x.b.roooo.data(), x.b.rvovo.data(), x.b.rvvvv.data(),
                                                           x.no, x.nv);
     }},
};

// The forms without the triples fill, then one fill of the whole array:
// the bits of the kernel with its fill (the default arithmetic; in the
// reference one they are the kernel), two of them in a row as the CCSDT
// residual calls them.
TEST(CcTriplesGathered, UnfilledFormsThenOneFillGiveTheFilledBits) {
  ensure_pool();
  for (const auto& [no, nv] : {std::pair{4, 5}, std::pair{5, 4}}) {
    const Inputs x = gathered_inputs(no, nv);
    for (const auto& [name, call] : kUnfilledCases) {
      SCOPED_TRACE(std::string(name) + " at No = " + std::to_string(no) + ", Nv = " + std::to_string(nv));
      Vec filled = antisymmetric_amplitudes(3, no, nv, 7), bare = filled;
      for (int pass = 0; pass < 2; ++pass) {
        call(filled, x, false);
        call(bare, x, true);
      }
      gk_signed_fill_array_r3(bare.data(), no, nv, false);
      EXPECT_EQ(std::memcmp(filled.data(), bare.data(), filled.size() * sizeof(double)), 0);
    }
  }
}

// Calls f(q, conserves) for each canonical triples element (a < b < c, i <
// j < k) in the order of the full loops (k outer, a fastest): q its position
// in the whole array, conserves whether its virtual indices hold as many
// alpha spin orbitals as its occupied ones (alpha first in each class).
template <class F>
void for_canonical_triples(int64_t o, int64_t v, int64_t noa, int64_t nva, F&& f) {
  for (int64_t k = 0; k < o; ++k)
    for (int64_t j = 0; j < k; ++j)
      for (int64_t i = 0; i < j; ++i)
        for (int64_t c = 0; c < v; ++c)
          for (int64_t b = 0; b < c; ++b)
            for (int64_t a = 0; a < b; ++a) {
              const int occ = (i < noa) + (j < noa) + (k < noa), vir = (a < nva) + (b < nva) + (c < nva);
              f(a + v * (b + v * (c + v * (i + o * (j + o * k)))), occ == vir);
            }
}

// The packed forms of the triples kernels, by the names of kUnfilledCases.
using PackedCall = std::function<void(double*, const Inputs&)>;
const std::pair<const char*, PackedCall> kPackedCases[] = {
    {"x2y2",
     [](double* r, const Inputs& x) {
       gk_s_trip_r3_x2y2_packed(r, x.t2.data(), x.u2.data(), x.b.fvo.data(), x.b.rvooo.data(), x.b.rvvvo.data(),
                                0.75, x.no, x.nv);
     }},
    {"t1t3",
     [](double* r, const Inputs& x) {
       gk_s_trip_r3_t1t3_packed(r, x.t1.data(), x.t3.data(), x.b.fvo.data(), x.b.rvooo.data(), x.b.rvvvo.data(),
                                1.0, x.no, x.nv);
     }},
    {"x2y3",
     [](double* r, const Inputs& x) {
       gk_s_trip_r3_x2y3_packed(r, x.t2.data(), x.t3.data(), x.b.rvvoo.data(), x.no, x.nv);
     }},
    {"r3_t2",
     [](double* r, const Inputs& x) {
       gk_s_trip_r3_t2_packed(r, x.t2.data(), x.b.fvo.data(), x.b.rvooo.data(), x.b.rvvvo.data(), x.no, x.nv);
     }},
    {"r3_t1", [](double* r, const Inputs& x) { gk_s_trip_r3_t1_packed(r, x.t1.data(), x.b.rvvoo.data(), x.no, x.nv); }},
    {"r3_t3",
     [](double* r, const Inputs& x) {
       gk_s_trip_r3_t3_packed(r, x.t3.data(), x.b.foo.data(), x.b.fvv.data(), x.b.roooo.data(), x.b.rvovo.data(),
                              x.b.rvvvv.data(), x.no, x.nv);
     }},
};

// The packed forms add to the canonical elements (those that conserve Ms
// under a split) held one after another in the order of the full loops, k
// outer and a fastest: each receives the bits that the unfilled form adds
// at its place in the whole array, two kernels in a row as the CCSDT
// residual calls them; the count is gk_triples_packed_count and nothing past
// it is written. Undeclared, closed and open shell, an empty alpha class.
TEST(CcTriplesGathered, PackedFormsHoldTheUnfilledCanonicalSums) {
  if (rt_reference_kernels()) GTEST_SKIP() << "the packed forms are of the default arithmetic";
  ensure_pool();
  struct Split {
    int no, nv, noa, nva;
  };
  for (const Split& z : {Split{4, 5, -1, -1}, Split{5, 4, -1, -1}, Split{4, 6, 2, 3}, Split{5, 4, 3, 1},
                         Split{4, 5, 0, 2}}) {
    const Inputs x = gathered_inputs(z.no, z.nv);
    gk_declare_spin_split(z.noa, z.nva);
    const Vec start = antisymmetric_amplitudes(3, z.no, z.nv, 7);
    // the positions of the packed elements in the whole array
    std::vector<int64_t> at;
    for_canonical_triples(z.no, z.nv, z.noa, z.nva, [&](int64_t q, bool conserves) {
      if (z.noa < 0 || conserves) at.push_back(q);
    });
    ASSERT_EQ(gk_triples_packed_count(z.no, z.nv), static_cast<int64_t>(at.size()));
    for (size_t q = 0; q < std::size(kPackedCases); ++q) {
      const auto& [name, packed_call] = kPackedCases[q];
      const auto& [unfilled_name, unfilled_call] = kUnfilledCases[q];
      ASSERT_STREQ(name, unfilled_name);
      SCOPED_TRACE(std::string(name) + " at No = " + std::to_string(z.no) + ", Nv = " + std::to_string(z.nv) +
                   ", alpha " + std::to_string(z.noa) + ", " + std::to_string(z.nva));
      Vec whole = start, packed(at.size() + 8, 0.5);
      for (size_t p = 0; p < at.size(); ++p) packed[p] = start[at[p]];
      for (int pass = 0; pass < 2; ++pass) {
        unfilled_call(whole, x, true);
        packed_call(packed.data(), x);
      }
      int64_t wrong = 0, moved = 0;
      for (size_t p = 0; p < at.size(); ++p) {
        wrong += std::memcmp(&whole[at[p]], &packed[p], sizeof(double)) != 0;
        moved += packed[p] != start[at[p]];
      }
      EXPECT_EQ(wrong, 0);
      EXPECT_GT(moved, 0);
      for (size_t p = at.size(); p < packed.size(); ++p) EXPECT_EQ(packed[p], 0.5);
    }
    gk_clear_spin_split();
  }
}

// The kernels whose intermediates, under a declared spin split, are formed
// over the spin blocks that conserve Ms alone: their inputs must then be
// zero on the other blocks.
bool spin_blocked(const std::string& name) {
  return name == "x2y2" || name == "x2y3" || name == "t1t3" || name == "r3_t3" || name == "r3_t2";
}

// With a spin split declared, the unfilled forms of the default arithmetic
// add to the canonical elements (a < b < c, i < j < k) that conserve Ms
// alone: those receive the bits of the undeclared run, the canonical ones
// that do not conserve Ms keep their start (which the undeclared run
// changes), and every other element is left as in the undeclared run. The
// inputs need no spin symmetry for the kernels that range their element
// loops alone (those that block their products by spin are checked on
// spin-symmetric inputs below). Splits with an alpha excess in either class
// and an empty alpha class.
TEST(CcTriplesGathered, UnfilledFormsUnderASpinSplitTouchOnlyTheMsConservingElements) {
  if (rt_reference_kernels()) GTEST_SKIP() << "the reference arithmetic visits every element";
  ensure_pool();
  struct Split {
    int no, nv, noa, nva;
  };
  for (const Split& z : {Split{4, 5, 2, 3}, Split{5, 4, 3, 1}, Split{5, 4, 2, 2}, Split{4, 5, 0, 2}}) {
    const Inputs x = gathered_inputs(z.no, z.nv);
    for (const auto& [name, call] : kUnfilledCases) {
      if (spin_blocked(name)) continue;
      SCOPED_TRACE(std::string(name) + " at No = " + std::to_string(z.no) + ", Nv = " + std::to_string(z.nv) +
                   ", alpha " + std::to_string(z.noa) + ", " + std::to_string(z.nva));
      const Vec start = antisymmetric_amplitudes(3, z.no, z.nv, 7);
      Vec full = start, split = start;
      std::vector<bool> skipped(full.size(), false);
      int64_t kept = 0;
      for_canonical_triples(z.no, z.nv, z.noa, z.nva, [&](int64_t q, bool conserves) {
        if (conserves)
          ++kept;
        else
          skipped[q] = true;
      });
      ASSERT_GT(kept, 0);
      call(full, x, true);
      gk_declare_spin_split(z.noa, z.nva);
      call(split, x, true);
      gk_clear_spin_split();
      int64_t wrong = 0, moved = 0;
      for (size_t q = 0; q < full.size(); ++q) {
        const double& want = skipped[q] ? start[q] : full[q];
        wrong += std::memcmp(&want, &split[q], sizeof(double)) != 0;
        moved += skipped[q] && full[q] != start[q];
      }
      EXPECT_EQ(wrong, 0);
      EXPECT_GT(moved, 0);
    }
  }
}

// x (rank r: r virtual indices, then r occupied ones) with its elements
// whose virtual indices hold another number of alpha spin orbitals than its
// occupied ones set to zero (alpha first in each class).
void keep_ms_conserving(Vec& x, int rank, int no, int nv, int noa, int nva) {
  for (size_t q = 0; q < x.size(); ++q) {
    int64_t rest = static_cast<int64_t>(q);
    int excess = 0;
    for (int d = 0; d < rank; ++d) excess += rest % nv < nva, rest /= nv;
    for (int d = 0; d < rank; ++d) excess -= rest % no < noa, rest /= no;
    if (excess != 0) x[q] = 0.0;
  }
}

// On spin-symmetric inputs (the blocks of a system of alpha and beta
// orbitals, amplitudes zero where they do not conserve Ms), the unfilled
// forms under the split give the undeclared run's canonical elements that
// conserve Ms (bit for bit where the products are not blocked by spin, to
// 1e-12 of the largest where they are: the blocks sum in another order)
// and leave every other element at its start (1e-12 absolute where the
// kernel adds less than 1 anywhere). Closed shell, an alpha or a
// beta excess in either class, an empty class of one spin.
TEST(CcTriplesGathered, UnfilledFormsUnderASpinSplitMatchOnSpinSymmetricInputs) {
  if (rt_reference_kernels()) GTEST_SKIP() << "the reference arithmetic visits every element";
  ensure_pool();
  const Shape shapes[] = {{2, 2, 3, 3}, {3, 2, 2, 3}, {2, 3, 4, 2}, {3, 1, 2, 4}, {3, 0, 2, 3},
                          {0, 3, 3, 2}, {2, 2, 0, 4}, {2, 3, 3, 0}};
  uint64_t seed = 611;
  for (const Shape& sh : shapes) {
    const int no = sh.no(), nv = sh.nv();
    Inputs x = inputs(make_system(sh, seed), seed + 40);
    ++seed;
    keep_ms_conserving(x.t1, 1, no, nv, sh.noa, sh.nva);
    keep_ms_conserving(x.t2, 2, no, nv, sh.noa, sh.nva);
    keep_ms_conserving(x.u2, 2, no, nv, sh.noa, sh.nva);
    keep_ms_conserving(x.t3, 3, no, nv, sh.noa, sh.nva);
    const int64_t v = nv, o = no, s3 = v * v * v, s4 = s3 * o, s5 = s4 * o;
    std::vector<bool> kept(pw(o * v, 3), false);
    for (int64_t k = 0; k < o; ++k)
      for (int64_t j = 0; j < k; ++j)
        for (int64_t i = 0; i < j; ++i)
          for (int64_t c = 0; c < v; ++c)
            for (int64_t b = 0; b < c; ++b)
              for (int64_t a = 0; a < b; ++a)
                kept[a + v * b + v * v * c + s3 * i + s4 * j + s5 * k] =
                    (i < sh.noa) + (j < sh.noa) + (k < sh.noa) == (a < sh.nva) + (b < sh.nva) + (c < sh.nva);
    for (const auto& [name, call] : kUnfilledCases) {
      SCOPED_TRACE(std::string(name) + " at alpha, beta " + std::to_string(sh.noa) + ", " + std::to_string(sh.nob) +
                   " occupied, " + std::to_string(sh.nva) + ", " + std::to_string(sh.nvb) + " virtual");
      const Vec start = antisymmetric_amplitudes(3, no, nv, 7);
      Vec full = start, split = start;
      call(full, x, true);
      gk_declare_spin_split(sh.noa, sh.nva);
      call(split, x, true);
      gk_clear_spin_split();
      double size = 0.0, diff = 0.0;
      int64_t wrong = 0, moved = 0;
      for (size_t q = 0; q < full.size(); ++q) {
        if (!kept[q]) {
          wrong += std::memcmp(&start[q], &split[q], sizeof(double)) != 0;
          continue;
        }
        size = std::max(size, std::fabs(full[q] - start[q]));
        diff = std::max(diff, std::fabs(split[q] - full[q]));
        wrong += !spin_blocked(name) && std::memcmp(&full[q], &split[q], sizeof(double)) != 0;
        moved += full[q] != start[q];
      }
      EXPECT_EQ(wrong, 0);
      EXPECT_LE(diff, 1e-12 * std::max(size, 1.0));
      // three orbitals of each class in all leave some canonical elements
      if (no >= 3 && nv >= 3 && std::count(kept.begin(), kept.end(), true) > 0) {
        EXPECT_GT(moved, 0);
      }
    }
  }
}

// The doubles from singles times triples, its products blocked by spin
// under a split: every element (it ranges no element loop) within 1e-12 of
// the largest of the undeclared run's, on spin-symmetric inputs (nothing
// where the triples are all zeros by spin).
TEST(CcTriplesGathered, DoublesFromSinglesTimesTriplesUnderASpinSplit) {
  if (rt_reference_kernels()) GTEST_SKIP() << "the reference arithmetic forms no spin blocks";
  ensure_pool();
  const Shape shapes[] = {{2, 2, 3, 3}, {3, 2, 2, 3}, {2, 3, 4, 2}, {3, 0, 2, 3}, {0, 3, 3, 2}, {2, 2, 0, 4}};
  uint64_t seed = 641;
  for (const Shape& sh : shapes) {
    SCOPED_TRACE(std::to_string(sh.noa) + " " + std::to_string(sh.nob) + " " + std::to_string(sh.nva) + " " +
                 std::to_string(sh.nvb));
    const int no = sh.no(), nv = sh.nv();
    Inputs x = inputs(make_system(sh, seed), seed + 40);
    ++seed;
    keep_ms_conserving(x.t1, 1, no, nv, sh.noa, sh.nva);
    keep_ms_conserving(x.t3, 3, no, nv, sh.noa, sh.nva);
    const Vec start = antisymmetric_amplitudes(2, no, nv, 9);
    Vec full = start, split = start;
    gk_s_trip_r2_t1t3(full.data(), x.t1.data(), x.t3.data(), x.b.rvvoo.data(), 0.75, no, nv);
    gk_declare_spin_split(sh.noa, sh.nva);
    gk_s_trip_r2_t1t3(split.data(), x.t1.data(), x.t3.data(), x.b.rvvoo.data(), 0.75, no, nv);
    gk_clear_spin_split();
    double size = 0.0, diff = 0.0;
    for (size_t q = 0; q < full.size(); ++q) {
      size = std::max(size, std::fabs(full[q] - start[q]));
      diff = std::max(diff, std::fabs(split[q] - full[q]));
    }
    if (std::any_of(x.t3.begin(), x.t3.end(), [](double t) { return t != 0.0; })) {
      EXPECT_GT(size, 1e-6);
    }
    EXPECT_LE(diff, 1e-12 * std::max(size, 1.0));
  }
}

TEST(CcTriplesGathered, EveryMultiplyFormGivesTheSameBits) {
  ensure_pool();
  const int no = 5, nv = 6;
  const Inputs x = gathered_inputs(no, nv);
  for (const GatheredCase& c : kGatheredCases) {
    SCOPED_TRACE(c.name);
    std::vector<Vec> results;
    for (int form : {1, 2, 3, 4, 5}) {
      if (!la_multiply_fma_select_form(form)) continue;
      Vec r = start_of(c, no, nv);
      c.call(r, x, 0);
      results.push_back(r);
    }
    la_multiply_fma_select_form(0);
    ASSERT_FALSE(results.empty());
    for (const Vec& r : results)
      EXPECT_EQ(std::memcmp(r.data(), results[0].data(), r.size() * sizeof(double)), 0);
  }
}

// C(a,b,i,j) = alpha sum_{e,m} A(a,e,i,m) B(e,b,m,j) by the spin-blocked
// helper, its factors zero on the blocks that do not conserve Ms: without a
// split the bits of gk_gathered_product_pairs_set; under splits with an
// excess of either spin and an empty class, the same values to 1e-13 over
// all of C (no sign for C: every element written, none left at the NaNs of
// its start), or with C's signs on its blocks that conserve Ms by them
// (those right, the others not written). The adding form: the bits of
// gk_gathered_product_pairs without a split, the same sums under one.
TEST(CcTriplesGathered, SpinBlockedHelperMatchesTheFullProduct) {
  const int64_t no = 4, nv = 5;
  const int64_t v2 = nv * nv, v2o = v2 * no, n4 = v2o * no;
  const auto spin = [](int64_t x, int64_t alpha) { return x < alpha ? 1 : -1; };
  const GkProductAxis axes[] = {{nv, 1, 0, 1},     {no, v2, 0, v2},     {nv, 0, nv, nv},
                                {no, 0, v2o, v2o}, {nv, nv, 1, 0},      {no, v2o, v2, 0}};
  struct Split {
    int32_t noa, nva;
  };
  for (const Split& z : {Split{2, 2}, Split{3, 2}, Split{1, 3}, Split{4, 2}, Split{2, 0}}) {
    SCOPED_TRACE(std::to_string(z.noa) + " " + std::to_string(z.nva));
    Vec A(n4), B(n4);
    for (int64_t q = 0; q < n4; ++q) {
      const int64_t p = q % nv, r = q / nv % nv, o1 = q / v2 % no, o2 = q / v2o;
      // A(a,e,i,m) and B(e,b,m,j): the first two virtual, the last two occupied
      const bool keep = spin(p, z.nva) + spin(r, z.nva) == spin(o1, z.noa) + spin(o2, z.noa);
      A[q] = keep ? std::sin(0.3 + 0.71 * q) : 0.0;
      B[q] = keep ? std::cos(0.2 + 0.37 * q) : 0.0;
    }
    const Vec start(n4, std::nan(""));
    Vec full = start;
    gk_gathered_product_pairs_set(full.data(), A.data(), B.data(), -0.75, axes, 2, 2, 2, nullptr, 0);
    for (int with_c = 0; with_c < 2; ++with_c) {
      const int8_t c = static_cast<int8_t>(with_c);
      const GkSpinAxis signs[] = {{1, 1, 0, c},  {0, -1, 0, static_cast<int8_t>(-c)}, {1, 0, 1, static_cast<int8_t>(-c)},
                                  {0, 0, -1, c}, {1, 1, 1, 0},                          {0, -1, -1, 0}};
      Vec plain = start, split = start;
      gk_gathered_product_pairs_set_ms(plain.data(), A.data(), B.data(), -0.75, axes, 2, 2, 2, nullptr, 0, signs);
      EXPECT_EQ(std::memcmp(plain.data(), full.data(), n4 * sizeof(double)), 0);
      gk_declare_spin_split(z.noa, z.nva);
      gk_gathered_product_pairs_set_ms(split.data(), A.data(), B.data(), -0.75, axes, 2, 2, 2, nullptr, 0, signs);
      gk_clear_spin_split();
      int64_t wrong = 0, unread = 0, untouched = 0;
      for (int64_t q = 0; q < n4; ++q) {
        // C(a,b,i,j) conserves Ms by its signs (a +, b -, i -, j +)
        const int64_t a = q % nv, b = q / nv % nv, i = q / v2 % no, j = q / v2o;
        const bool read = spin(a, z.nva) + spin(j, z.noa) == spin(b, z.nva) + spin(i, z.noa);
        if (with_c && !read) {
          ++unread, untouched += std::isnan(split[q]);
          continue;
        }
        wrong += !(std::fabs(split[q] - full[q]) <= 1e-13);
      }
      EXPECT_EQ(wrong, 0);
      EXPECT_EQ(untouched, unread);
      if (with_c) {
        EXPECT_GT(unread, 0);
      }
    }
    // the adding form onto a start of values: every element gains the sum
    // (the blocks that no product reaches keep their start)
    const GkSpinAxis signs[] = {{1, 1, 0, 0}, {0, -1, 0, 0}, {1, 0, 1, 0}, {0, 0, -1, 0}, {1, 1, 1, 0}, {0, -1, -1, 0}};
    Vec base(n4);
    for (int64_t q = 0; q < n4; ++q) base[q] = 0.5 + 0.01 * static_cast<double>(q);
    Vec added = base, plain = base, split = base;
    gk_gathered_product_pairs(added.data(), A.data(), B.data(), -0.75, axes, 2, 2, 2, nullptr, 0);
    gk_gathered_product_pairs_ms(plain.data(), A.data(), B.data(), -0.75, axes, 2, 2, 2, nullptr, 0, signs);
    EXPECT_EQ(std::memcmp(plain.data(), added.data(), n4 * sizeof(double)), 0);
    gk_declare_spin_split(z.noa, z.nva);
    gk_gathered_product_pairs_ms(split.data(), A.data(), B.data(), -0.75, axes, 2, 2, 2, nullptr, 0, signs);
    gk_clear_spin_split();
    double most = 0.0, moved = 0.0;
    for (int64_t q = 0; q < n4; ++q)
      most = std::max(most, std::fabs(split[q] - added[q])), moved = std::max(moved, std::fabs(added[q] - base[q]));
    EXPECT_LE(most, 1e-13);
    if (z.nva > 0) {
      EXPECT_GT(moved, 1e-3);
    }
  }
}

// C(a,i,j) += alpha sum_{e,m} A(e,i,m,a) B(j,m,e) with padded strides, and
// the cases with no free index on one side, with an empty range, and with
// alpha 0 (C unchanged); the written form (C = alpha sum, zeros for an
// empty sum) over a C of NaNs, stored as the product (a fastest) and
// permuted (i fastest, through the scatter), the pad after C untouched.
TEST(CcTriplesGathered, HelperContractsStridedArrays) {
  const int64_t na = 3, ni = 4, nj = 2, ne = 5, nm = 3;
  // A(e,i,m,a) at e + 6 (i + 4 (m + 3 a)), one pad element per e run
  Vec A(6 * ni * nm * na), B(nj * nm * ne), C(na * ni * nj + 7);
  for (size_t q = 0; q < A.size(); ++q) A[q] = std::sin(1.0 + 0.37 * q);
  for (size_t q = 0; q < B.size(); ++q) B[q] = std::cos(0.5 + 0.21 * q);
  for (size_t q = 0; q < C.size(); ++q) C[q] = 0.125 * q;
  const auto a_at = [](int64_t e, int64_t i, int64_t m, int64_t a) { return e + 6 * (i + 4 * (m + 3 * a)); };
  const auto b_at = [](int64_t j, int64_t m, int64_t e) { return j + 2 * (m + 3 * e); };
  const auto c_at = [](int64_t a, int64_t i, int64_t j) { return a + 3 * (i + 4 * j); };
  struct Case {
    const char* name;
    double alpha;
    int64_t ne;
  };
  for (const Case& t : {Case{"plain", -1.5, ne}, Case{"empty sum", 2.0, 0}, Case{"alpha 0", 0.0, ne}}) {
    SCOPED_TRACE(t.name);
    Vec want = C, got = C;
    for (int64_t a = 0; a < na; ++a)
      for (int64_t i = 0; i < ni; ++i)
        for (int64_t j = 0; j < nj; ++j) {
          double s = 0.0;
          for (int64_t e = 0; e < t.ne; ++e)
            for (int64_t m = 0; m < nm; ++m) s += A[a_at(e, i, m, a)] * B[b_at(j, m, e)];
          want[c_at(a, i, j)] += t.alpha * s;
        }
    const GkProductAxis axes[] = {{na, 72, 0, 1}, {ni, 6, 0, 3}, {nj, 0, 1, 12}, {t.ne, 1, 6, 0}, {nm, 24, 2, 0}};
    gk_gathered_product(got.data(), A.data(), B.data(), t.alpha, axes, 2, 1, 2);
    for (size_t q = 0; q < C.size(); ++q) EXPECT_NEAR(got[q], want[q], 1e-13) << q;
    // (a, i, j) at the product's own strides, then at those of (i, j, a)
    const int64_t layouts[2][3] = {{1, 3, 12}, {8, 1, 4}};
    for (const auto& st : layouts) {
      SCOPED_TRACE(st[0]);
      Vec set(C.size(), std::nan(""));
      for (size_t q = na * ni * nj; q < C.size(); ++q) set[q] = C[q];
      const GkProductAxis placed[] = {{na, 72, 0, st[0]}, {ni, 6, 0, st[1]}, {nj, 0, 1, st[2]}, {t.ne, 1, 6, 0},
                                      {nm, 24, 2, 0}};
      gk_gathered_product_set(set.data(), A.data(), B.data(), t.alpha, placed, 2, 1, 2);
      for (int64_t a = 0; a < na; ++a)
        for (int64_t i = 0; i < ni; ++i)
          for (int64_t j = 0; j < nj; ++j)
            EXPECT_NEAR(set[a * st[0] + i * st[1] + j * st[2]], want[c_at(a, i, j)] - C[c_at(a, i, j)], 1e-13);
      for (size_t q = na * ni * nj; q < C.size(); ++q) EXPECT_EQ(set[q], C[q]);
    }
  }
  // no free index of B: C(a) += sum_e A(e,0,0,a) B(0,0,e)
  Vec want = C, got = C;
  for (int64_t a = 0; a < na; ++a)
    for (int64_t e = 0; e < ne; ++e) want[a] += A[a_at(e, 0, 0, a)] * B[b_at(0, 0, e)];
  const GkProductAxis one_sided[] = {{na, 72, 0, 1}, {ne, 1, 6, 0}};
  gk_gathered_product(got.data(), A.data(), B.data(), 1.0, one_sided, 1, 0, 1);
  for (size_t q = 0; q < C.size(); ++q) EXPECT_NEAR(got[q], want[q], 1e-13) << q;
}

// Factors read where they are stored: the multiply on matrices as stored
// (both factors and the output in place), and a matrix times a vector whose
// matrix is padded or permuted (read in place, not copied), on either side
// and into a strided output, and pairs of indices on a range of two (one
// ascending pair, at a position other than the first); added and written
// over NaNs, against the sums over every index at the given strides.
TEST(CcTriplesGathered, HelperReadsFactorsWhereTheyAreStored) {
  struct Case {
    const char* name;
    std::vector<GkProductAxis> axes;
    int32_t na, nb, ns;
    std::vector<GkProductPair> pairs;  // taken as ascending pairs (none: every element)
  };
  const Case cases[] = {
      // C(a,j) += A(e,a) B(e,j), all three stored as the matrices
      {"matrices as stored", {{3, 5, 0, 1}, {4, 0, 5, 3}, {5, 1, 1, 0}}, 1, 1, 1, {}},
      // C(a) += A(e,m,a) B(e,m), A with a pad after each e run
      {"padded matrix times a vector", {{3, 18, 0, 1}, {5, 1, 1, 0}, {3, 6, 5, 0}}, 1, 0, 2, {}},
      // C(j) += A(e) B(j,e), B with a pad after each j run, C at stride 2
      {"vector times a padded matrix", {{4, 0, 1, 2}, {5, 1, 5, 0}}, 0, 1, 1, {}},
      // C(a,i) += A(i,e,a) B(e), A's summed index between its free ones
      {"matrix with its summed index inside", {{3, 20, 0, 1}, {4, 1, 0, 3}, {5, 4, 1, 0}}, 2, 0, 1, {}},
      // C(a) += sum_{e<f} A(a,e,f) B(e,f) twice on a range of two (one pair,
      // its position not the first), A with a pad after each a run
      {"summed pair of one position", {{3, 1, 0, 1}, {2, 4, 1, 0}, {2, 8, 2, 0}}, 1, 0, 2, {{1, 2}}},
      // C(x<y) += A(x,y,e) B(e) on a range of two, A with a pad after each x run
      {"free pair of one position", {{2, 1, 0, 1}, {2, 3, 0, 0}, {4, 6, 1, 0}}, 2, 0, 1, {{0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t total = c.na + c.nb + c.ns;
    int64_t size[3] = {1, 1, 1}, count = 1;
    for (const GkProductAxis& x : c.axes) {
      size[0] += (x.n - 1) * x.sa, size[1] += (x.n - 1) * x.sb, size[2] += (x.n - 1) * x.sc;
      count *= x.n;
    }
    Vec A(size[0]), B(size[1]), C(size[2] + 3);
    for (size_t q = 0; q < A.size(); ++q) A[q] = std::sin(1.0 + 0.37 * q);
    for (size_t q = 0; q < B.size(); ++q) B[q] = std::cos(0.5 + 0.21 * q);
    for (size_t q = 0; q < C.size(); ++q) C[q] = 0.125 * q;
    const double alpha = -1.25;
    // every combination of the indices, first fastest; the positions of C
    // that the output indices reach
    Vec sums(C.size(), 0.0);
    std::vector<bool> reached(C.size(), false);
    std::vector<int64_t> at(total, 0);
    for (int64_t t = 0; t < count; ++t) {
      int64_t pa = 0, pb = 0, pc = 0;
      for (int32_t d = 0; d < total; ++d)
        pa += at[d] * c.axes[d].sa, pb += at[d] * c.axes[d].sb, pc += at[d] * c.axes[d].sc;
      // a pair counts x < y only: a free one at t = x + y (y - 1) / 2 (the
      // stride of lo), a summed one twice
      bool ascending = true;
      double weight = 1.0;
      for (const GkProductPair& p : c.pairs) {
        const int64_t x = at[p.lo], y = at[p.hi];
        ascending = ascending && x < y;
        if (p.lo < c.na + c.nb) {
          pc += (x + y * (y - 1) / 2 - x) * c.axes[p.lo].sc - y * c.axes[p.hi].sc;
        } else {
          weight *= 2.0;
        }
      }
      if (ascending) {
        sums[pc] += weight * A[pa] * B[pb];
        reached[pc] = true;
      }
      for (int32_t d = 0; d < total && ++at[d] == c.axes[d].n; ++d) at[d] = 0;
    }
    Vec added = C, set(C.size(), std::nan(""));
    for (size_t q = 0; q < C.size(); ++q)
      if (!reached[q]) set[q] = C[q];
    const int32_t npairs = static_cast<int32_t>(c.pairs.size());
    if (npairs == 0) {
      gk_gathered_product(added.data(), A.data(), B.data(), alpha, c.axes.data(), c.na, c.nb, c.ns);
      gk_gathered_product_set(set.data(), A.data(), B.data(), alpha, c.axes.data(), c.na, c.nb, c.ns);
    } else {
      gk_gathered_product_pairs(added.data(), A.data(), B.data(), alpha, c.axes.data(), c.na, c.nb, c.ns,
                                c.pairs.data(), npairs);
      gk_gathered_product_pairs_set(set.data(), A.data(), B.data(), alpha, c.axes.data(), c.na, c.nb, c.ns,
                                    c.pairs.data(), npairs);
    }
    for (size_t q = 0; q < C.size(); ++q) {
      EXPECT_NEAR(added[q], C[q] + alpha * sums[q], 1e-13) << q;
      if (reached[q]) {
        EXPECT_NEAR(set[q], alpha * sums[q], 1e-13) << q;
      } else {
        EXPECT_EQ(set[q], C[q]) << q;
      }
    }
  }
}

// The ascending pairs of antisymmetric factors: C(x<y, i) += alpha sum_{e,f}
// A(x,y,e,f) B(i,e,f) with A antisymmetric in (x,y) and in (e,f) (stored
// with a pad after each x run) and B in (e,f), against the full sums: with
// the output pair alone, with the summed pair as well, and with a range of
// one (no pairs: C unchanged).
TEST(CcTriplesGathered, HelperSumsAndFillsAscendingPairs) {
  for (const int64_t n : {int64_t{5}, int64_t{1}}) {
    SCOPED_TRACE(n);
    const int64_t ni = 3, ld = n + 1, np = n * (n - 1) / 2;
    Vec A(ld * n * n * n, 0.0), B(ni * n * n, 0.0);
    const auto a_at = [&](int64_t x, int64_t y, int64_t e, int64_t f) { return x + ld * (y + n * (e + n * f)); };
    const auto b_at = [&](int64_t i, int64_t e, int64_t f) { return i + ni * (e + n * f); };
    for (int64_t x = 0; x < n; ++x)
      for (int64_t y = 0; y < x; ++y)
        for (int64_t e = 0; e < n; ++e)
          for (int64_t f = 0; f < e; ++f) {
            const double v = std::sin(1.0 + x + 3.0 * y + 7.0 * e + 11.0 * f);
            A[a_at(x, y, e, f)] = A[a_at(y, x, f, e)] = v;
            A[a_at(y, x, e, f)] = A[a_at(x, y, f, e)] = -v;
          }
    for (int64_t i = 0; i < ni; ++i)
      for (int64_t e = 0; e < n; ++e)
        for (int64_t f = 0; f < e; ++f) {
          B[b_at(i, e, f)] = std::cos(0.5 + i + 2.0 * e + 5.0 * f);
          B[b_at(i, f, e)] = -B[b_at(i, e, f)];
        }
    const double alpha = -0.75;
    Vec want(np * ni + 3);
    for (size_t q = 0; q < want.size(); ++q) want[q] = 0.25 * q;
    for (int64_t i = 0; i < ni; ++i)
      for (int64_t y = 1; y < n; ++y)
        for (int64_t x = 0; x < y; ++x) {
          double s = 0.0;
          for (int64_t e = 0; e < n; ++e)
            for (int64_t f = 0; f < n; ++f) s += A[a_at(x, y, e, f)] * B[b_at(i, e, f)];
          want[x + y * (y - 1) / 2 + np * i] += alpha * s;
        }
    const GkProductAxis axes[] = {{n, 1, 0, 1}, {n, ld, 0, 0}, {ni, 0, 1, np},
                                  {n, ld * n, ni, 0}, {n, ld * n * n, ni * n, 0}};
    const GkProductPair free_pair[] = {{0, 1}}, both[] = {{0, 1}, {3, 4}};
    for (const int32_t count : {1, 2}) {
      SCOPED_TRACE(count);
      Vec got(want.size());
      for (size_t q = 0; q < got.size(); ++q) got[q] = 0.25 * q;
      gk_gathered_product_pairs(got.data(), A.data(), B.data(), alpha, axes, 2, 1, 2, count == 1 ? free_pair : both,
                                count);
      for (size_t q = 0; q < got.size(); ++q) EXPECT_NEAR(got[q], want[q], 1e-13) << q;
      // the written form over NaNs: the sums alone, the pad untouched
      Vec set(want.size(), std::nan(""));
      for (size_t q = np * ni; q < set.size(); ++q) set[q] = 0.25 * q;
      gk_gathered_product_pairs_set(set.data(), A.data(), B.data(), alpha, axes, 2, 1, 2,
                                    count == 1 ? free_pair : both, count);
      for (size_t q = 0; q < set.size(); ++q)
        EXPECT_NEAR(set[q], q < static_cast<size_t>(np * ni) ? want[q] - 0.25 * q : want[q], 1e-13) << q;
    }
  }
}

// C(t, i) = alpha sum_e A(x, y, z, e) B(e, i) over the ascending triples
// x < y < z (a chain of the pairs (x, y) and (y, z)), t = x + y (y - 1) / 2 +
// z (z - 1) (z - 2) / 6: added, written, and under spin splits, where A and
// B are zero on the blocks that do not conserve Ms (x + y + z = e, e = i in
// their alpha +1 and beta -1 spins) and C is read on those that do.
TEST(CcTriplesGathered, HelperFormsChainsOfAscendingTriples) {
  const int64_t n = 6, ni = 4, ne = 3, nt = n * (n - 1) * (n - 2) / 6;
  const auto spin = [](int64_t x, int64_t alpha) { return x < alpha ? 1 : -1; };
  struct Split {
    int32_t noa, nva;
  };
  for (const Split& z : {Split{-1, -1}, Split{2, 1}, Split{4, 2}, Split{3, 2}}) {
    SCOPED_TRACE(std::to_string(z.noa) + " " + std::to_string(z.nva));
    const bool split = z.noa >= 0;
    // x, y, z and i occupied (split at noa), e virtual (at nva)
    const auto conserves_a = [&](int64_t x, int64_t y, int64_t w, int64_t e) {
      return !split || spin(x, z.noa) + spin(y, z.noa) + spin(w, z.noa) == spin(e, z.nva);
    };
    const auto conserves_b = [&](int64_t e, int64_t i) { return !split || spin(e, z.nva) == spin(i, z.noa); };
    Vec A(n * n * n * ne), B(ne * ni);
    for (int64_t q = 0; q < static_cast<int64_t>(A.size()); ++q) {
      const int64_t x = q % n, y = q / n % n, w = q / (n * n) % n, e = q / (n * n * n);
      A[q] = conserves_a(x, y, w, e) ? std::sin(0.4 + 0.37 * q) : 0.0;
    }
    for (int64_t q = 0; q < ne * ni; ++q) B[q] = conserves_b(q % ne, q / ne) ? std::cos(0.1 + 0.83 * q) : 0.0;
    const double alpha = -0.75;
    Vec want(nt * ni, 0.0);
    std::vector<char> read(nt * ni, 1);
    for (int64_t i = 0; i < ni; ++i)
      for (int64_t w = 2, t = 0; w < n; ++w)
        for (int64_t y = 1; y < w; ++y)
          for (int64_t x = 0; x < y; ++x, ++t) {
            double s = 0.0;
            for (int64_t e = 0; e < ne; ++e) s += A[x + n * (y + n * (w + n * e))] * B[e + ne * i];
            want[t + nt * i] = alpha * s;
            read[t + nt * i] = !split || spin(x, z.noa) + spin(y, z.noa) + spin(w, z.noa) == spin(i, z.noa);
          }
    const GkProductAxis axes[] = {{n, 1, 0, 1}, {n, n, 0, 0}, {n, n * n, 0, 0}, {ni, 0, ne, nt}, {ne, n * n * n, 1, 0}};
    const GkSpinAxis signs[] = {{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 0, -1, -1}, {1, -1, 1, 0}};
    const GkProductPair chain[] = {{0, 1}, {1, 2}};
    Vec base(want.size());
    for (size_t q = 0; q < base.size(); ++q) base[q] = 0.5 + 0.01 * static_cast<double>(q);
    if (split) gk_declare_spin_split(z.noa, z.nva);
    Vec added = base, set(want.size(), std::nan(""));
    if (split) {
      gk_gathered_product_pairs_ms(added.data(), A.data(), B.data(), alpha, axes, 3, 1, 1, chain, 2, signs);
      gk_gathered_product_pairs_set_ms(set.data(), A.data(), B.data(), alpha, axes, 3, 1, 1, chain, 2, signs);
    } else {
      gk_gathered_product_pairs(added.data(), A.data(), B.data(), alpha, axes, 3, 1, 1, chain, 2);
      gk_gathered_product_pairs_set(set.data(), A.data(), B.data(), alpha, axes, 3, 1, 1, chain, 2);
    }
    gk_clear_spin_split();
    int64_t wrong = 0, unread = 0;
    for (size_t q = 0; q < want.size(); ++q) {
      if (!read[q]) {
        ++unread;
        wrong += !std::isnan(set[q]);
        continue;
      }
      wrong += !(std::fabs(added[q] - base[q] - want[q]) <= 1e-13) + !(std::fabs(set[q] - want[q]) <= 1e-13);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(unread > 0, split);
  }
}

// The whole-array fill by parts gives the bits of the element fill over the
// canonical loops (undeclared: a <= b <= c, i <= j <= k, zeros where an
// index repeats; under a split: the strictly ascending elements that
// conserve Ms), from a start holding values everywhere, so that what either
// leaves untouched is compared too.
TEST(CcTriplesGathered, FillByPartsGivesTheBitsOfTheElementFill) {
  const int64_t no = 6, nv = 7, s1 = nv, s2 = nv * nv, s3 = s2 * nv, s4 = s3 * no, s5 = s4 * no, n = s5 * no;
  // the last two splits leave no element that conserves Ms
  struct Split {
    int32_t noa, nva;
    bool any;
  };
  for (const Split& z : {Split{-1, -1, true}, Split{3, 3, true}, Split{2, 5, true}, Split{6, 0, false},
                         Split{0, 7, false}}) {
    SCOPED_TRACE(std::to_string(z.noa) + " " + std::to_string(z.nva));
    Vec start(n);
    for (int64_t q = 0; q < n; ++q) start[q] = std::sin(0.3 + 0.77 * static_cast<double>(q));
    gk_declare_spin_split(z.noa, z.nva);
    Vec want = start, got = start;
    const int64_t st = gk_triples_step();
    for (int64_t k = 0; k < no; ++k)
      for (int64_t j = 0; j < k + st; ++j)
        for (int64_t i = 0; i < j + st; ++i) {
          const GkTriplesRange r = gk_triples_range(i, j, k, nv);
          for (int64_t c = r.c0; c < r.c1; ++c)
            for (int64_t b = r.b0; b < std::min(r.b1, c + st); ++b)
              for (int64_t a = r.a0; a < std::min(r.a1, b + st); ++a) {
                const int64_t at = a + s1 * b + s2 * c + s3 * i + s4 * j + s5 * k;
                gk_signed_fill_r3(want.data(), a, b, c, i, j, k, no, nv, want[at]);
              }
        }
    gk_fill_triples_canonical(got.data(), static_cast<int32_t>(no), static_cast<int32_t>(nv));
    gk_clear_spin_split();
    int64_t differ = 0, moved = 0;
    for (int64_t q = 0; q < n; ++q) {
      differ += std::memcmp(&got[q], &want[q], sizeof(double)) != 0;
      moved += std::memcmp(&got[q], &start[q], sizeof(double)) != 0;
    }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(moved > 0, z.any);
  }
}

}  // namespace
}  // namespace kelvane::block_fixture
