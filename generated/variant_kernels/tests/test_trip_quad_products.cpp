// Triples and quadruples arrays built from products, and their contractions
// back: the spin-orbital products against the determinant oracle, the worked
// elements, the fills, the closed-shell triples on their literal formulas,
// and the contractions against direct sums.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "generated/quad_kernels/quad_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "generated/variant_kernels/variant_kernels.h"

namespace kelvane::block_fixture {
namespace {

using Vec = std::vector<double>;

// Integer power by repeated multiplication, with 1 for n = 0. The tests size arrays with it: pw(no
// * nv, 3) is nv^3 * no^3, the element count of a triples array, so 729 for no = nv = 3.
int64_t pw(int64_t x, int n) {
  int64_t r = 1;
  for (int k = 0; k < n; ++k) r *= x;
  return r;
}

// Offset of an element of rank n (virtual indices, then occupied ones).
int64_t at_trip_quad_products(std::initializer_list<int> v, std::initializer_list<int> o, int no, int nv) {
  // The first virtual index runs fastest and each index is added with the stride reached so far,
  // before that stride grows. With no = 3 and nv = 4 the strides of a doubles element are 1, 4,
  // 16, 48, so {1, 2}, {0, 1} lands at 1 + 8 + 0 + 48 = 57, the same layout as the X3_s1... and
  // T2_s1... strides in the kernels.
  int64_t q = 0, stride = 1;
  for (int x : v) q += x * stride, stride *= nv;
  for (int x : o) q += x * stride, stride *= no;
  return q;
}

// The rank-`to` coefficients of the product of excitation operators (the
// last acts first) on the reference.
Vec oracle_excited(std::vector<std::pair<int, const Vec*>> ops, int to, int no, int nv, double w) {
  oracle::SparseState psi = oracle::reference_state(no);
  // Walking the list backwards applies the last operator first, as in a written operator product:
  // {t1, t2} excites the reference with t2 and then excites that result with t1.
  for (auto it = ops.rbegin(); it != ops.rend(); ++it) psi = oracle::excite(it->second->data(), it->first, no, nv, psi);
  Vec x = oracle::amplitudes(oracle::project(psi, no, to), to, no, nv);
  for (double& v : x) v *= w;
  return x;
}

TEST(TripQuadProducts, SpinOrbitalProductsMatchTheOracle) {
  // Unequal No and Nv are included because a kernel that swapped the two extents would still
  // address the right elements when No = Nv.
  for (const auto& [no, nv] : std::vector<std::pair<int, int>>{{3, 3}, {4, 4}, {3, 5}, {5, 4}}) {
    SCOPED_TRACE("No = " + std::to_string(no) + ", Nv = " + std::to_string(nv));
    const Vec t1 = antisymmetric_amplitudes(1, no, nv, 1 + no), t2 = antisymmetric_amplitudes(2, no, nv, 2 + nv),
              t3 = antisymmetric_amplitudes(3, no, nv, 3);
    Vec x3(pw(no * nv, 3), 0.0);
    gk_s_trip_x3_t1t2(x3.data(), t1.data(), t2.data(), 1.0, no, nv);
    EXPECT_LT(relative_difference(x3, oracle_excited({{1, &t1}, {2, &t2}}, 3, no, nv, 1.0)), 1e-13);
    // A quadruple excitation needs four different occupied and four different virtual indices, so
    // {3, 3} and {3, 5} stop after the triples check while {4, 4} and {5, 4} go on.
    if (no < 4 || nv < 4) continue;
    Vec x4(pw(no * nv, 4), 0.0);
    // The factor 0.5 goes to the kernel and to the oracle alike, so the comparison covers the
    // scale argument as well as the product.
    gk_s_quad_x4_t2t2(x4.data(), t2.data(), t2.data(), 0.5, no, nv);
    EXPECT_LT(relative_difference(x4, oracle_excited({{2, &t2}, {2, &t2}}, 4, no, nv, 0.5)), 1e-13);
    // The next comparison expects the singles-triples product alone, so the doubles-doubles result
    // has to be cleared from x4 first.
    std::fill(x4.begin(), x4.end(), 0.0);
    gk_s_quad_x4_t1t3(x4.data(), t1.data(), t3.data(), 1.0, no, nv);
    EXPECT_LT(relative_difference(x4, oracle_excited({{1, &t1}, {3, &t3}}, 4, no, nv, 1.0)), 1e-13);
  }
}

// The singles-doubles product onto a start of which only the strictly
// ascending elements are set (a < b < c, i < j < k; the rest far from
// antisymmetric): the same bits as the product onto the whole start.
TEST(TripQuadProducts, FilledProductReadsTheAscendingElementsAlone) {
  for (const auto& [no, nv] : std::vector<std::pair<int, int>>{{3, 3}, {4, 5}}) {
    SCOPED_TRACE("No = " + std::to_string(no) + ", Nv = " + std::to_string(nv));
    const Vec t1 = antisymmetric_amplitudes(1, no, nv, 5), t2 = antisymmetric_amplitudes(2, no, nv, 6),
              t3 = antisymmetric_amplitudes(3, no, nv, 7);
    // 1e300 marks the elements the kernel must not depend on. One of them leaking into a sum, or
    // left in place by the final fill, would show up in the comparison below.
    Vec whole = t3, ascending(t3.size(), 1e300);
    // These loops visit few elements: for No = 4, Nv = 5 they set 4 * 10 = 40 of 8000, and for No
    // = Nv = 3 a single one of 729.
    for (int k = 0; k < no; ++k)
      for (int j = 0; j < k; ++j)
        for (int i = 0; i < j; ++i)
          for (int c = 0; c < nv; ++c)
            for (int b = 0; b < c; ++b)
              for (int a = 0; a < b; ++a) {
                const int64_t q = at_trip_quad_products({a, b, c}, {i, j, k}, no, nv);
                ascending[q] = t3[q];
              }
    gk_s_trip_x3_t1t2(whole.data(), t1.data(), t2.data(), 0.5, no, nv);
    // The ascending entry is called directly because gk_s_trip_x3_t1t2 asserts, when
    // KELVANE_ENTRY_CHECKS is defined, that its whole output is antisymmetric on entry. Apart from
    // its assertions that function just forwards here, so both calls run the same loops and differ
    // in their start alone.
    gk_s_trip_x3_t1t2_ascending(ascending.data(), t1.data(), t2.data(), 0.5, no, nv);
    // A byte comparison is stricter than ==, since it also tells 0.0 from -0.0. It can hold
    // because both runs do the same arithmetic in the same order.
    EXPECT_EQ(std::memcmp(whole.data(), ascending.data(), whole.size() * sizeof(double)), 0);
  }
}

TEST(TripQuadProducts, WorkedElements) {
  {  // singles times doubles into triples
    const int no = 3, nv = 3;
    Vec t1(no * nv, 0.0), t2(pw(no * nv, 2), 0.0), x3(pw(no * nv, 3), 0.0);
    t1[0] = 1.0;
    // All four signed copies are written by hand, because the kernel also reads doubles in
    // non-ascending order, for instance T2(c, a, k, i).
    t2[at_trip_quad_products({1, 2}, {1, 2}, no, nv)] = t2[at_trip_quad_products({2, 1}, {2, 1}, no, nv)] = 2.0;
    t2[at_trip_quad_products({2, 1}, {1, 2}, no, nv)] = t2[at_trip_quad_products({1, 2}, {2, 1}, no, nv)] = -2.0;
    gk_s_trip_x3_t1t2(x3.data(), t1.data(), t2.data(), 1.0, no, nv);
    // Of the nine products behind this element just T1(0,0) * T2(1,2,1,2) = 1 * 2 is non-zero.
    // Exchanging two virtual indices flips the sign, and rotating both index groups cyclically is
    // an even permutation of each, which gives -2 and 2 in the next two checks.
    EXPECT_EQ(x3[at_trip_quad_products({0, 1, 2}, {0, 1, 2}, no, nv)], 2.0);
    EXPECT_EQ(x3[at_trip_quad_products({1, 0, 2}, {0, 1, 2}, no, nv)], -2.0);
    EXPECT_EQ(x3[at_trip_quad_products({1, 2, 0}, {1, 2, 0}, no, nv)], 2.0);
  }
  {  // doubles times doubles into quadruples
    const int no = 4, nv = 4;
    Vec t(pw(no * nv, 2), 0.0), x4(pw(no * nv, 4), 0.0);
    // Two separate pair excitations: indices 0, 1 with value 1 and indices 2, 3 with value 2, each
    // with its four signed copies.
    for (const auto& [a, val] : std::vector<std::pair<int, double>>{{0, 1.0}, {2, 2.0}}) {
      t[at_trip_quad_products({a, a + 1}, {a, a + 1}, no, nv)] = t[at_trip_quad_products({a + 1, a}, {a + 1, a}, no, nv)] = val;
      t[at_trip_quad_products({a + 1, a}, {a, a + 1}, no, nv)] = t[at_trip_quad_products({a, a + 1}, {a + 1, a}, no, nv)] = -val;
    }
    gk_s_quad_x4_t2t2(x4.data(), t.data(), t.data(), 0.5, no, nv);
    // The same array stands in both slots, so either factor can supply either pair: 0.5 * (1 * 2 +
    // 2 * 1) = 2. The last check exchanges two pairs of occupied indices, and the two signs
    // cancel.
    EXPECT_EQ(x4[at_trip_quad_products({0, 1, 2, 3}, {0, 1, 2, 3}, no, nv)], 2.0);
    EXPECT_EQ(x4[at_trip_quad_products({1, 0, 2, 3}, {0, 1, 2, 3}, no, nv)], -2.0);
    EXPECT_EQ(x4[at_trip_quad_products({0, 1, 2, 3}, {1, 0, 3, 2}, no, nv)], 2.0);
  }
  {  // singles times triples into quadruples
    const int no = 4, nv = 4;
    // 0.75 is exact in binary and is multiplied by ones, so the checks below can ask for equality
    // instead of a tolerance.
    const double s = 0.75;
    Vec t1(no * nv, 0.0), x4(pw(no * nv, 4), 0.0);
    Vec t3(pw(no * nv, 3), 0.0);
    t1[0] = 1.0;
    t3[at_trip_quad_products({1, 2, 3}, {1, 2, 3}, no, nv)] = 1.0;
    // Just one ordering was set above, while an antisymmetric array with that element has 3! * 3!
    // = 36 non-zero ones; the fill is there to supply the others before the product reads them.
    gk_signed_fill_array_r3(t3.data(), no, nv, false);
    gk_s_quad_x4_t1t3(x4.data(), t1.data(), t3.data(), s, no, nv);
    EXPECT_EQ(x4[at_trip_quad_products({0, 1, 2, 3}, {0, 1, 2, 3}, no, nv)], s);
    EXPECT_EQ(x4[at_trip_quad_products({1, 0, 2, 3}, {0, 1, 2, 3}, no, nv)], -s);
    EXPECT_EQ(x4[at_trip_quad_products({1, 0, 2, 3}, {1, 0, 2, 3}, no, nv)], s);
    int nonzero = 0;
    for (double v : x4) nonzero += v != 0.0;
    // One distinct set of four virtual and four occupied indices is non-zero, in every ordering of
    // each group: 4! * 4! = 24 * 24 = 576. A missed or a stray element changes the count even if
    // the three elements above are right.
    EXPECT_EQ(nonzero, 576);
  }
}

using gen_test::FillCase;

// The antisymmetric start arrays of rank r of the fill table.
std::function<Vec(int, int, uint64_t)> antisymmetric_of(int r) {
  // The rank is captured by value, so the returned callable stays valid after this function has
  // returned.
  return [r](int no, int nv, uint64_t seed) { return antisymmetric_amplitudes(r, no, nv, seed); };
}

// Each entry wraps one kernel behind the same call (output, extents, scale), so the shared checks
// can run kernels with different inputs. The inputs are built inside the lambda from fixed seeds,
// which leaves the output array and the scale as what a caller varies. CanonicalFillTable takes
// entry 0 by position, so x3_t1t2 has to stay first.
std::vector<FillCase> fill_cases() {
  return {
      {"x3_t1t2", 3, true, 3,
       [](Vec& r, int no, int nv, double s) {
         const Vec t1 = antisymmetric_amplitudes(1, no, nv, 3), t2 = antisymmetric_amplitudes(2, no, nv, 4);
         gk_s_trip_x3_t1t2(r.data(), t1.data(), t2.data(), s, no, nv);
       },
       antisymmetric_of(3)},
      {"r2_x3t1", 2, true, 3,
       [](Vec& r, int no, int nv, double s) {
         const Vec t1 = antisymmetric_amplitudes(1, no, nv, 3), x3 = antisymmetric_amplitudes(3, no, nv, 4);
         gk_s_trip_r2_x3t1(r.data(), t1.data(), x3.data(), s, no, nv);
       },
       antisymmetric_of(2)},
      {"x4_t2t2", 4, false, 4,
       [](Vec& r, int no, int nv, double s) {
         // Two different doubles arrays are used here, unlike the oracle and worked-element tests,
         // which pass the same array twice.
         const Vec t = antisymmetric_amplitudes(2, no, nv, 3), u = antisymmetric_amplitudes(2, no, nv, 4);
         gk_s_quad_x4_t2t2(r.data(), t.data(), u.data(), s, no, nv);
       },
       antisymmetric_of(4)},
      {"r2_t4_scaled", 2, true, 4,
       [](Vec& r, int no, int nv, double s) {
         const Vec y2 = antisymmetric_amplitudes(2, no, nv, 3), x4 = antisymmetric_amplitudes(4, no, nv, 4);
         gk_s_quad_r2_t4_scaled(r.data(), y2.data(), x4.data(), s, no, nv);
       },
       antisymmetric_of(2)},
      {"x4_t1t3", 4, true, 4,
       [](Vec& r, int no, int nv, double s) {
         const Vec t1 = antisymmetric_amplitudes(1, no, nv, 3), t3 = antisymmetric_amplitudes(3, no, nv, 4);
         gk_s_quad_x4_t1t3(r.data(), t1.data(), t3.data(), s, no, nv);
       },
       antisymmetric_of(4)},
  };
}

TEST(TripQuadProducts, CanonicalFillTable) {
  gen_test::check_fill_cases(fill_cases());
  // No = Nv = 3: exactly 36 non-zero triples elements
  Vec r(pw(9, 3), 0.0);
  fill_cases()[0].call(r, 3, 3, 1.0);
  int nonzero = 0;
  for (double v : r) nonzero += v != 0.0;
  // With three indices in each space there is one ascending element, a, b, c = 0, 1, 2 and i, j, k
  // = 0, 1, 2. Its 3! * 3! = 36 signed copies are non-zero and the elements with a repeated index
  // stay zero.
  EXPECT_EQ(nonzero, 36);
}

// In gk_s_trip_x3_t1t2 and gk_s_trip_r2_x3t1 the entry assertion is compiled in when
// KELVANE_ENTRY_CHECKS is defined, and like any assert it vanishes under NDEBUG, so what this test
// can observe depends on the build flags.
TEST(TripQuadProductsDeathTest, AssertionsRefuseANonAntisymmetricOutput) {
  gen_test::check_fill_cases_refuse_garbage(fill_cases());
}

// The closed-shell triples product on its literal formula: every element,
// no fill, inputs without any symmetry.
TEST(TripQuadProducts, ClosedShellTriplesLiteralFormula) {
  const int no = 3, nv = 4;
  // The output starts from random values instead of zeros, so the test also shows that the kernel
  // adds to X3 and does not overwrite it.
  const Vec t1 = random_values(no * nv, 5), t2 = random_values(pw(no * nv, 2), 6), start = random_values(pw(no * nv, 3), 7);
  Vec x3 = start;
  const double s = 0.6;
  gk_r_trip_x3_t1t2(x3.data(), t1.data(), t2.data(), s, no, nv);
  auto T1 = [&](int a, int i) { return t1[a + nv * i]; };
  auto T2 = [&](int a, int b, int i, int j) { return t2[at_trip_quad_products({a, b}, {i, j}, no, nv)]; };
  double worst = 0.0;
  for (int k = 0; k < no; ++k)
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i)
        for (int c = 0; c < nv; ++c)
          for (int b = 0; b < nv; ++b)
            for (int a = 0; a < nv; ++a) {
              // The last two terms differ just in the order of a and b, so they cancel for a T2
              // symmetric in its virtual pair. Unsymmetric random input keeps all six terms
              // visible.
              const double want = s * (T1(a, i) * T2(b, c, j, k) - T1(b, i) * T2(a, c, j, k) - T1(a, j) * T2(b, c, i, k) +
                                       T1(b, j) * T2(a, c, i, k) + T1(c, k) * T2(a, b, i, j) - T1(c, k) * T2(b, a, i, j));
              const int64_t q = at_trip_quad_products({a, b, c}, {i, j, k}, no, nv);
              worst = std::max(worst, std::fabs(x3[q] - start[q] - want));
            }
  EXPECT_LT(worst, 1e-14);
  // a = b: the bracket vanishes; i = j: it is T1(c,k) [T2(a,b,i,i) - T2(b,a,i,i)],
  // zero for a pair-symmetric T2 and not otherwise
  const Vec sym = pair_symmetrized(t2, no, nv);
  for (const Vec* d : {&t2, &sym}) {
    Vec y(pw(no * nv, 3), 0.0);
    gk_r_trip_x3_t1t2(y.data(), t1.data(), d->data(), 1.0, no, nv);
    double aa = 0.0, ii = 0.0;
    for (int k = 0; k < no; ++k)
      for (int i = 0; i < no; ++i)
        for (int c = 0; c < nv; ++c)
          for (int a = 0; a < nv; ++a) {
            aa = std::max(aa, std::fabs(y[at_trip_quad_products({a, a, c}, {i, k, k}, no, nv)]));
            // b is the neighbour of a, wrapping from 3 to 0, so it never equals a. With b = a the
            // element would vanish for any T2 and could not tell the two arrays apart.
            ii = std::max(ii, std::fabs(y[at_trip_quad_products({a, (a + 1) % nv, c}, {i, i, k}, no, nv)]));
          }
    EXPECT_LT(aa, 1e-15);
    if (d == &sym) {
      EXPECT_LT(ii, 1e-15);
    } else {
      // The lower bound keeps the zero check above meaningful: it shows that the i = j elements
      // really are non-zero without pair symmetry.
      EXPECT_GT(ii, 1e-3);
    }
  }
}

// The contractions back to lower rank against direct sums of their formulas.
TEST(TripQuadProducts, ContractionsMatchDirectSums) {
  const int no = 3, nv = 4;
  const double s = 0.8;
  auto sum_over = [](int n, const std::function<double(int)>& f) {
    double x = 0.0;
    for (int k = 0; k < n; ++k) x += f(k);
    return x;
  };
  {  // singles from triples through a doubles array, both flavours, no symmetry
    const Vec y2 = random_values(pw(no * nv, 2), 8), x3 = random_values(pw(no * nv, 3), 9),
              start = random_values(no * nv, 10);
    Vec rs = start, rr = start;
    gk_s_trip_r1_t3_scaled(rs.data(), y2.data(), x3.data(), s, no, nv);
    gk_r_trip_r1_t3_scaled(rr.data(), y2.data(), x3.data(), s, no, nv);
    auto Y = [&](int c, int d, int k, int l) { return y2[at_trip_quad_products({c, d}, {k, l}, no, nv)]; };
    auto X = [&](int a, int b, int c, int i, int j, int k) { return x3[at_trip_quad_products({a, b, c}, {i, j, k}, no, nv)]; };
    for (int i = 0; i < no; ++i)
      for (int a = 0; a < nv; ++a) {
        double ws = 0.0, wr = 0.0;
        for (int l = 0; l < no; ++l)
          for (int k = 0; k < no; ++k)
            for (int d = 0; d < nv; ++d)
              for (int c = 0; c < nv; ++c) {
                ws += Y(c, d, k, l) * X(a, c, d, i, k, l);
                // The bracket gives eight products and the rest four, matching the twelve terms of
                // the kernel. Since c, d, k and l are summed over their full ranges, the last two
                // products equal the first of the four after renaming indices. They are still
                // written out so that the sum follows the kernel term by term.
                wr += (Y(c, d, k, l) - Y(d, c, k, l)) *
                          (X(a, c, d, i, k, l) + X(c, d, a, i, k, l) + X(d, a, c, i, k, l) + X(c, d, a, k, l, i)) +
                      Y(c, d, k, l) * X(a, c, d, i, k, l) + Y(c, d, k, l) * X(a, d, c, i, l, k) +
                      Y(c, d, l, k) * X(a, c, d, i, l, k) + Y(d, c, k, l) * X(a, d, c, i, k, l);
              }
        // The factor 0.25 sits inside both kernels, so it is applied here to the plain sums,
        // together with the start values the kernels add to.
        EXPECT_NEAR(rs[a + nv * i], start[a + nv * i] + 0.25 * s * ws, 1e-13);
        EXPECT_NEAR(rr[a + nv * i], start[a + nv * i] + 0.25 * s * wr, 1e-13);
      }
  }
  {  // doubles from triples through singles, and from quadruples through doubles
    // These inputs must be antisymmetric. The doubles kernel computes elements with a <= b and i
    // <= j and derives the others by sign, which agrees with a direct sum over all a, b, i, j just
    // when X3 has that symmetry.
    const Vec t1 = random_values(no * nv, 11), y2 = antisymmetric_amplitudes(2, no, nv, 12),
              x3 = antisymmetric_amplitudes(3, no, nv, 13);
    // Four indices in each space are the fewest for which an antisymmetric quadruples array is not
    // zero throughout.
    const int nq = 4;
    const Vec y2q = antisymmetric_amplitudes(2, nq, nq, 14), x4 = antisymmetric_amplitudes(4, nq, nq, 15);
    Vec r3 = antisymmetric_amplitudes(2, no, nv, 16), r4 = antisymmetric_amplitudes(2, nq, nq, 17);
    // The kernels update their output in place, so the start is copied beforehand for the expected
    // values.
    const Vec s3 = r3, s4 = r4;
    gk_s_trip_r2_x3t1(r3.data(), t1.data(), x3.data(), s, no, nv);
    gk_s_quad_r2_t4_scaled(r4.data(), y2q.data(), x4.data(), s, nq, nq);
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i)
        for (int b = 0; b < nv; ++b)
          for (int a = 0; a < nv; ++a) {
            const double w = sum_over(no, [&](int m) {
              return sum_over(nv, [&](int d) { return t1[d + nv * m] * x3[at_trip_quad_products({a, b, d}, {i, j, m}, no, nv)]; });
            });
            const int64_t q = at_trip_quad_products({a, b}, {i, j}, no, nv);
            // An antisymmetric result has no elements with a repeated index, so zero is expected
            // there, whatever the sum gives.
            EXPECT_NEAR(r3[q], a == b || i == j ? 0.0 : s3[q] + s * w, 1e-13);
          }
    // with s = 1 the quadruples contraction is the doubles residual from
    // quadruples with the doubles array in the integral slot
    Vec r4b = s4, r4c = s4;
    gk_s_quad_r2_t4_scaled(r4b.data(), y2q.data(), x4.data(), 1.0, nq, nq);
    // The input order differs between the two kernels: the scaled one takes the doubles array
    // first, this one the quadruples array. All are plain double pointers, so the compiler cannot
    // catch a swap.
    gk_s_quad_r2_t4(r4c.data(), x4.data(), y2q.data(), nq, nq);
    EXPECT_LT(relative_difference(r4b, r4c), 1e-13);
    for (int j = 0; j < nq; ++j)
      for (int i = 0; i < nq; ++i)
        for (int b = 0; b < nq; ++b)
          for (int a = 0; a < nq; ++a) {
            double w = 0.0;
            for (int l = 0; l < nq; ++l)
              for (int k = 0; k < nq; ++k)
                for (int d = 0; d < nq; ++d)
                  for (int c = 0; c < nq; ++c)
                    w += y2q[at_trip_quad_products({c, d}, {k, l}, nq, nq)] * x4[at_trip_quad_products({a, b, c, d}, {i, j, k, l}, nq, nq)];
            const int64_t q = at_trip_quad_products({a, b}, {i, j}, nq, nq);
            // The free sums over c, d and over k, l meet each pair twice, with signs that cancel
            // between the two arrays; 0.25 makes up for this fourfold count.
            EXPECT_NEAR(r4[q], a == b || i == j ? 0.0 : s4[q] + 0.25 * s * w, 1e-13);
          }
  }
}

TEST(TripQuadProducts, EmptySpacesTouchNothingAndTakeNoScratch) {
  using gen_test::Sentinels;
  // a[0] is the output and a[1], a[2] are the inputs of each kernel, whatever their ranks, so one
  // loop can drive them all.
  const std::vector<std::function<void(double* const*, int, int)>> calls = {
      [](double* const* a, int no, int nv) { gk_s_trip_x3_t1t2(a[0], a[1], a[2], 1.0, no, nv); },
      [](double* const* a, int no, int nv) { gk_r_trip_x3_t1t2(a[0], a[1], a[2], 1.0, no, nv); },
      [](double* const* a, int no, int nv) { gk_s_trip_r2_x3t1(a[0], a[1], a[2], 1.0, no, nv); },
      [](double* const* a, int no, int nv) { gk_s_trip_r1_t3_scaled(a[0], a[1], a[2], 1.0, no, nv); },
      [](double* const* a, int no, int nv) { gk_r_trip_r1_t3_scaled(a[0], a[1], a[2], 1.0, no, nv); },
      [](double* const* a, int no, int nv) { gk_s_quad_x4_t2t2(a[0], a[1], a[2], 1.0, no, nv); },
      [](double* const* a, int no, int nv) { gk_s_quad_r2_t4_scaled(a[0], a[1], a[2], 1.0, no, nv); },
      [](double* const* a, int no, int nv) { gk_s_quad_x4_t1t3(a[0], a[1], a[2], 1.0, no, nv); },
  };
  for (size_t k = 0; k < calls.size(); ++k)
    for (const auto& [no, nv] : std::vector<std::pair<int, int>>{{0, 3}, {3, 0}}) {
      Sentinels s;
      double* a[3] = {s.make(), s.make(), s.make()};
      gen_test::expect_pool_use([&] { calls[k](a, no, nv); }, 0);  // no scratch
      // The table carries no names, so a failure prints the position k of the kernel in calls,
      // followed by No and Nv.
      EXPECT_TRUE(s.untouched()) << k << ": " << no << " " << nv;
    }
}

}  // namespace
}  // namespace kelvane::block_fixture
