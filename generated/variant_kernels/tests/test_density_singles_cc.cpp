// The coupled-cluster density pieces with singles against a naive
// evaluation of their defining formulas (intermediates and all) on random
// arrays without symmetry, then the hygiene cases: zero singles or a zero
// scale leave every output as it was, empty spaces touch nothing, one pool
// block of the stated size per call, and antisymmetric inputs give
// antisymmetric spin-orbital pieces.
#include <functional>
#include <string>
#include <vector>

#include "generated/term_kernels/tests/test_generated_support.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "runtime/tests/test_support.h"

namespace kelvane::gen_test {
namespace {

// Checks four coupled-cluster density kernels against slow loop versions of their formulas. Each
// kernel or naive routine reads the amplitude arrays of one input object and adds its result to
// that object's output arrays, so a comparison needs two objects that start out equal. The
// constructor makes this possible by filling the arrays in a fixed order from one seeded
// generator: the same shape and seed give the same numbers. Further tests use the same call
// wrappers to check pool use, unchanged outputs and antisymmetry.
struct InputsDensitySinglesCc {
  int no, nv;
  Arr Z1, Z2, T, C, Dvo, Pvooo, Pvvoo, Pvvvo;
  InputsDensitySinglesCc(int o, int v, uint32_t seed) : no(o), nv(v) {
    std::mt19937 g(seed);
    Z1 = Arr({v, o}, g);
    Z2 = Arr({v, v, o, o}, g);
    T = Arr({v, o}, g);
    C = Arr({v, v, o, o}, g);
    Dvo = Arr({v, o}, g);
    Pvooo = Arr({v, o, o, o}, g);
    Pvvoo = Arr({v, v, o, o}, g);
    Pvvvo = Arr({v, v, v, o}, g);
  }
};

using Call = std::function<void(InputsDensitySinglesCc&, double s)>;
// The wrappers give kernels with different argument lists one signature, so the tests can loop
// over them. The two Z1 kernels receive only Pvvoo as output; the two Z2 kernels receive Dvo,
// Pvooo and Pvvvo.
const Call kS1 = [](InputsDensitySinglesCc& x, double s) { gk_s_dens_pvvoo_z1t1t2(x.Z1.p(), x.T.p(), x.C.p(), x.Pvvoo.p(), s, x.no, x.nv); };
const Call kR1 = [](InputsDensitySinglesCc& x, double s) { gk_r_dens_pvvoo_z1t1t2(x.Z1.p(), x.T.p(), x.C.p(), x.Pvvoo.p(), s, x.no, x.nv); };
const Call kS2 = [](InputsDensitySinglesCc& x, double s) {
  gk_s_dens_d_z2t1t2(x.Z2.p(), x.T.p(), x.C.p(), x.Dvo.p(), x.Pvooo.p(), x.Pvvvo.p(), s, x.no, x.nv); };
const Call kR2 = [](InputsDensitySinglesCc& x, double s) {
  gk_r_dens_d_z2t1t2(x.Z2.p(), x.T.p(), x.C.p(), x.Dvo.p(), x.Pvooo.p(), x.Pvvvo.p(), s, x.no, x.nv); };

// The defining formulas, element by element (R: closed shell).
void naive_pvvoo(InputsDensitySinglesCc& x, double s, bool R) {
  const int no = x.no, nv = x.nv;
  Arr &Z = x.Z1, &T = x.T, &C = x.C;
  // The closed-shell flavour replaces C by twice the direct element minus the one with a and b
  // exchanged; the spin-orbital flavour uses C as it is.
  auto Ct = [&](int a, int b, int i, int j) { return R ? 2 * C(a, b, i, j) - C(b, a, i, j) : C(a, b, i, j); };
  // The vectors start at zero because the loops below accumulate into them. The first index runs
  // fastest, so q(a, i) sits at a + nv * i.
  std::vector<double> q(nv * no), p(no * no), r(nv * nv);
  double t = 0;
  for (int a = 0; a < nv; ++a)
    for (int i = 0; i < no; ++i)
      for (int c = 0; c < nv; ++c)
        for (int k = 0; k < no; ++k) q[a + nv * i] += Z(c, k) * Ct(a, c, i, k);
  // In p and r the first index comes from Z and the second from T. The two are not
  // interchangeable, so the subtractions below must keep this order.
  for (int k = 0; k < no; ++k)
    for (int j = 0; j < no; ++j)
      for (int c = 0; c < nv; ++c) p[k + no * j] += Z(c, k) * T(c, j);
  for (int c = 0; c < nv; ++c)
    for (int b = 0; b < nv; ++b)
      for (int k = 0; k < no; ++k) r[c + nv * b] += Z(c, k) * T(b, k);
  // The trace of p is the full contraction of Z with T, doubled for a closed shell.
  for (int k = 0; k < no; ++k) t += (R ? 2 : 1) * p[k + no * k];
  // For s = 0.7 the spin-orbital prefactor f is 0.175 and direct products have weight 1; the
  // closed-shell prefactor is 0.7 with weight 2.
  const double f = R ? s : s / 4, d = R ? 2 : 1;
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int b = 0; b < nv; ++b)
        for (int a = 0; a < nv; ++a) {
          // The products whose i and j are exchanged enter with a minus sign and weight 1 in both
          // flavours; only the direct ones carry d. Every term of v holds T exactly once, either
          // here or inside p, r or t, which is why zero singles must give no change.
          double v = d * T(a, i) * q[b + nv * j] + d * T(b, j) * q[a + nv * i] - T(a, j) * q[b + nv * i] -
                     T(b, i) * q[a + nv * j] + t * Ct(a, b, i, j);
          for (int k = 0; k < no; ++k) v -= Ct(a, b, i, k) * p[k + no * j] + p[k + no * i] * Ct(a, b, k, j);
          for (int c = 0; c < nv; ++c) v -= Ct(a, c, i, j) * r[c + nv * b] + r[c + nv * a] * Ct(c, b, i, j);
          x.Pvvoo(a, b, i, j) += f * v;
        }
}

void naive_s_z2(InputsDensitySinglesCc& x, double s) {
  const int no = x.no, nv = x.nv;
  Arr &Z = x.Z2, &T = x.T, &C = x.C;
  // Arr's constructor wants a generator, but the intermediates are sums that must start from zero,
  // hence the explicit clearing before the loops.
  std::mt19937 none;
  Arr u({nv, no}, none), g({nv, nv}, none), h({no, no}, none), W({nv, no, nv, no}, none), Q({nv, no, no, no}, none),
      Y({no, no, no, no}, none), g2({nv, nv}, none);
  for (Arr* a : {&u, &g, &h, &W, &Q, &Y, &g2}) a->zero();
  for (int a = 0; a < nv; ++a)
    for (int c = 0; c < nv; ++c)
      for (int i = 0; i < no; ++i)
        for (int k = 0; k < no; ++k) {
          u(a, i) += Z(a, c, i, k) * T(c, k);
          for (int b = 0; b < nv; ++b) {
            g(a, b) += Z(a, c, i, k) * C(b, c, i, k);
            // The inputs have no symmetry, so the index order counts: C(c, b, k, j) equals C(b, c,
            // j, k) only when both index pairs are antisymmetric or the pairs can be swapped
            // together.
            for (int j = 0; j < no; ++j) W(a, i, b, j) += Z(a, c, i, k) * C(c, b, k, j);
          }
          for (int j = 0; j < no; ++j) h(i, j) += Z(a, c, i, k) * C(a, c, j, k);
        }
  // The trace of h is the complete contraction of Z with C; the trace of g would give the same
  // number.
  double t = 0;
  for (int i = 0; i < no; ++i) t += h(i, i);
  for (int a = 0; a < nv; ++a)
    for (int i = 0; i < no; ++i) {
      // Here T enters directly in the first three terms and through u in the last one, so Dvo is
      // linear in the singles.
      double v = s / 4 * t * T(a, i);
      for (int k = 0; k < no; ++k) v -= s / 2 * T(a, k) * h(k, i);
      for (int c = 0; c < nv; ++c) v -= s / 2 * T(c, i) * g(c, a);
      for (int c = 0; c < nv; ++c)
        for (int k = 0; k < no; ++k) v += s * C(a, c, i, k) * u(c, k);
      x.Dvo(a, i) += v;
    }
  // For antisymmetric C this partial trace of W equals g. On the random arrays used here it does
  // not, so g2 cannot be replaced by g.
  for (int a = 0; a < nv; ++a)
    for (int b = 0; b < nv; ++b)
      for (int l = 0; l < no; ++l) g2(a, b) += W(a, l, b, l);
  // Q turns the second virtual index of Z into the occupied index i by contracting it with T.
  for (int a = 0; a < nv; ++a)
    for (int i = 0; i < no; ++i)
      for (int j = 0; j < no; ++j)
        for (int k = 0; k < no; ++k)
          for (int c = 0; c < nv; ++c) Q(a, i, j, k) += Z(a, c, j, k) * T(c, i);
  for (int i = 0; i < no; ++i)
    for (int j = 0; j < no; ++j)
      for (int k = 0; k < no; ++k)
        for (int l = 0; l < no; ++l)
          for (int a = 0; a < nv; ++a)
            for (int b = 0; b < nv; ++b) Y(i, j, k, l) += Z(a, b, i, j) * C(a, b, k, l);
  for (int a = 0; a < nv; ++a)
    for (int b = 0; b < nv; ++b)
      for (int c = 0; c < nv; ++c)
        for (int i = 0; i < no; ++i) {
          // The T products are written as explicit differences and change sign under a <-> b for
          // any input. The terms with C(a, b, ...) do so only if C itself is antisymmetric.
          double v = s / 4 * (T(b, i) * g2(c, a) - T(a, i) * g2(c, b));
          for (int k = 0; k < no; ++k) {
            v += -s / 2 * C(a, b, i, k) * u(c, k) + s / 2 * (T(a, k) * W(c, k, b, i) - T(b, k) * W(c, k, a, i));
            // C takes l, k while Q takes k, l. For antisymmetric C, lining the two orders up would
            // flip the sign of this term.
            for (int l = 0; l < no; ++l) v += s / 4 * C(a, b, l, k) * Q(c, i, k, l);
          }
          x.Pvvvo(a, b, c, i) += v;
        }
  for (int a = 0; a < nv; ++a)
    for (int i = 0; i < no; ++i)
      for (int j = 0; j < no; ++j)
        for (int k = 0; k < no; ++k) {
          // The same pattern holds for j <-> k: the T products with h and W are antisymmetrized
          // here, while the C and Y terms inherit the property from C.
          double v = -s / 4 * (T(a, j) * h(i, k) - T(a, k) * h(i, j));
          for (int c = 0; c < nv; ++c)
            v += s / 2 * (T(c, j) * W(c, i, a, k) - T(c, k) * W(c, i, a, j)) - s / 2 * C(a, c, j, k) * u(c, i);
          for (int l = 0; l < no; ++l) v -= s / 4 * T(a, l) * Y(i, l, j, k);
          x.Pvooo(a, i, j, k) += v;
        }
}

void naive_r_z2(InputsDensitySinglesCc& x, double s) {
  const int no = x.no, nv = x.nv;
  Arr &Z = x.Z2, &T = x.T, &C = x.C;
  // Zt and Ct are direct-minus-exchange combinations with weights 2 and -1. For elements 3 and 1
  // the result is 2 * 3 - 1 = 5.
  auto Zt = [&](int a, int b, int i, int j) { return 2 * Z(a, b, i, j) - Z(b, a, i, j); };
  auto Ct = [&](int a, int b, int i, int j) { return 2 * C(a, b, i, j) - C(b, a, i, j); };
  std::mt19937 none;
  Arr u({nv, no}, none), g({nv, nv}, none), h({no, no}, none), M({nv, no, nv, no}, none), N({nv, no, nv, no}, none),
      V({nv, no, no, no}, none), Y({no, no, no, no}, none), g2({nv, nv}, none), u2({nv, no}, none);
  for (Arr* a : {&u, &g, &h, &M, &N, &V, &Y, &g2, &u2}) a->zero();
  for (int a = 0; a < nv; ++a)
    for (int c = 0; c < nv; ++c)
      for (int i = 0; i < no; ++i)
        for (int k = 0; k < no; ++k) {
          u(a, i) += Zt(a, c, i, k) * T(c, k);
          for (int b = 0; b < nv; ++b) {
            g(a, b) += 2 * Zt(a, c, i, k) * C(b, c, i, k);
            for (int j = 0; j < no; ++j) {
              // Two ring intermediates are needed: M combines Zt with C and subtracts a plain Z
              // term with C's virtuals exchanged, while N pairs Z and C that both have their
              // virtuals exchanged. They enter the blocks below with different weights, so they
              // cannot be merged into one array.
              M(a, i, b, j) += Zt(a, c, i, k) * C(b, c, j, k) - Z(a, c, i, k) * C(c, b, j, k);
              N(a, i, b, j) += Z(c, a, i, k) * C(c, b, j, k);
            }
          }
          for (int j = 0; j < no; ++j) h(i, j) += 2 * Zt(a, c, i, k) * C(a, c, j, k);
        }
  double t = 0;
  // h already holds a factor 2, so t is four times the contraction of Zt with C.
  for (int i = 0; i < no; ++i) t += 2 * h(i, i);
  for (int a = 0; a < nv; ++a)
    for (int i = 0; i < no; ++i) {
      double v = s / 2 * t * T(a, i);
      for (int k = 0; k < no; ++k) v -= s * T(a, k) * h(k, i);
      for (int c = 0; c < nv; ++c) v -= s * T(c, i) * g(c, a);
      for (int c = 0; c < nv; ++c)
        for (int k = 0; k < no; ++k) v += 2 * s * Ct(a, c, i, k) * u(c, k);
      x.Dvo(a, i) += v;
    }
  for (int a = 0; a < nv; ++a)
    for (int b = 0; b < nv; ++b)
      for (int l = 0; l < no; ++l) g2(a, b) += M(a, l, b, l) + 2 * N(a, l, b, l);
  for (int a = 0; a < nv; ++a)
    for (int i = 0; i < no; ++i)
      for (int j = 0; j < no; ++j)
        for (int k = 0; k < no; ++k)
          for (int c = 0; c < nv; ++c) V(a, i, j, k) += Z(a, c, j, k) * T(c, i);
  // u2 is u rebuilt from V. Its exchange part reads Z(a, c, l, i) where u reads Z(c, a, i, l);
  // these agree only if Z is unchanged by swapping both pairs together, so random input needs both
  // arrays.
  for (int a = 0; a < nv; ++a)
    for (int i = 0; i < no; ++i)
      for (int l = 0; l < no; ++l) u2(a, i) += 2 * V(a, l, i, l) - V(a, l, l, i);
  for (int i = 0; i < no; ++i)
    for (int j = 0; j < no; ++j)
      for (int k = 0; k < no; ++k)
        for (int l = 0; l < no; ++l)
          for (int a = 0; a < nv; ++a)
            for (int b = 0; b < nv; ++b) Y(i, j, k, l) += 2 * Z(a, b, i, j) * C(a, b, k, l);
  for (int a = 0; a < nv; ++a)
    for (int b = 0; b < nv; ++b)
      for (int c = 0; c < nv; ++c)
        for (int i = 0; i < no; ++i) {
          // Closed-shell blocks are not antisymmetric: the direct term has weight 2 and the
          // exchanged one weight 1. The ring terms below follow suit, with 2M + N in one and M +
          // 2N in the other.
          double v = s * (2 * T(b, i) * g2(c, a) - T(a, i) * g2(c, b));
          for (int k = 0; k < no; ++k) {
            v += 2 * s * Ct(b, a, i, k) * u2(c, k) +
                 2 * s * (T(a, k) * (2 * M(c, k, b, i) + N(c, k, b, i)) - T(b, k) * (M(c, k, a, i) + 2 * N(c, k, a, i)));
            for (int l = 0; l < no; ++l) v -= 2 * s * Ct(a, b, k, l) * V(c, i, k, l);
          }
          x.Pvvvo(a, b, c, i) += v;
        }
  for (int a = 0; a < nv; ++a)
    for (int i = 0; i < no; ++i)
      for (int j = 0; j < no; ++j)
        for (int k = 0; k < no; ++k) {
          double v = -s * (2 * T(a, j) * h(i, k) - T(a, k) * h(i, j));
          for (int c = 0; c < nv; ++c)
            v += 2 * s * (T(c, j) * (M(c, i, a, k) + 2 * N(c, i, a, k)) - T(c, k) * (2 * M(c, i, a, j) + N(c, i, a, j))) -
                 2 * s * Ct(a, c, j, k) * u2(c, i);
          // Y is not symmetric in its first two indices for random input, so Y(i, l, ...) and Y(l,
          // i, ...) must stay distinct.
          for (int l = 0; l < no; ++l) v -= s * (Y(i, l, j, k) - 2 * Y(l, i, j, k)) * T(a, l);
          x.Pvooo(a, i, j, k) += v;
        }
}

// All four outputs are compared for every kernel, so a stray write to a block that the kernel's
// formula leaves alone also fails.
void expect_same_outputs(InputsDensitySinglesCc& got, InputsDensitySinglesCc& want, double tol, const char* what) {
  EXPECT_LT(relative_difference(got.Dvo.v, want.Dvo.v), tol) << what << " Dvo";
  EXPECT_LT(relative_difference(got.Pvooo.v, want.Pvooo.v), tol) << what << " Pvooo";
  EXPECT_LT(relative_difference(got.Pvvoo.v, want.Pvvoo.v), tol) << what << " Pvvoo";
  EXPECT_LT(relative_difference(got.Pvvvo.v, want.Pvvvo.v), tol) << what << " Pvvvo";
}

TEST(CcDensitySingles, KernelsEqualTheirDefiningFormulas) {
  mem_hook(nullptr, int64_t{1} << 24, 0);
  // Both shapes have no different from nv, so an exchange of occupied and virtual extents shows up
  // in the numbers.
  for (auto [no, nv] : {std::pair{3, 4}, std::pair{2, 5}}) {
    const double s = 0.7;
    // The row refers to a wrapper at namespace scope, and its naive lambda captures s by
    // reference; both outlive the loop over the rows.
    struct Row {
      const char* name;
      const Call& call;
      std::function<void(InputsDensitySinglesCc&)> naive;
    };
    const Row rows[] = {
        {"s pvvoo", kS1, [&](InputsDensitySinglesCc& x) { naive_pvvoo(x, s, false); }},
        {"r pvvoo", kR1, [&](InputsDensitySinglesCc& x) { naive_pvvoo(x, s, true); }},
        {"s z2t1t2", kS2, [&](InputsDensitySinglesCc& x) { naive_s_z2(x, s); }},
        {"r z2t1t2", kR2, [&](InputsDensitySinglesCc& x) { naive_r_z2(x, s); }},
    };
    for (const Row& row : rows) {
      // Equal seeds give equal inputs and equal nonzero starting outputs, so the comparison also
      // proves that the kernel adds to its outputs instead of overwriting them.
      InputsDensitySinglesCc got(no, nv, 17), want(no, nv, 17);
      row.call(got, s);
      row.naive(want);
      expect_same_outputs(got, want, 1e-13, row.name);
    }
  }
}

TEST(CcDensitySingles, HygieneTable) {
  // The index k follows the order of the calls array below: 0 and 1 are the Z1 kernels, 2 and 3
  // the Z2 ones. For no = 3, nv = 4 the sizes are 37, 37, 370 and 514. An empty space does not
  // make the size zero: no = 0, nv = 3 still gives 9 for each kernel.
  auto stated = [](int o, int v, int k) -> int64_t {
    const int64_t O = o, N = v;
    if (k < 2) return O * O + O * N + N * N;
    if (k == 2) return N * N * O * O + N * O * O * O + O * O * O * O + N * O + N * N + O * O;
    return 2 * N * N * O * O + N * O * O * O + O * O * O * O + N * N + O * O + N * O;
  };
  const Call* calls[] = {&kS1, &kR1, &kS2, &kR2};
  for (int k = 0; k < 4; ++k) {
    // one pool block of the stated size, released; nothing printed
    for (auto [no, nv] : {std::pair{3, 4}, std::pair{0, 3}, std::pair{3, 0}}) {
      InputsDensitySinglesCc x(no, nv, 5);
      const InputsDensitySinglesCc before = x;
      // The init-captures copy the structured bindings, which a C++17 lambda cannot capture by
      // name directly.
      const std::string out =
          testing_support::printed([&, no = no, nv = nv] { expect_pool_use([&] { (*calls[k])(x, 1.0); }, stated(no, nv, k)); });
      EXPECT_EQ(out, "") << k;
      if (no == 0 || nv == 0) {
        EXPECT_EQ(x.Dvo.v, before.Dvo.v);
        EXPECT_EQ(x.Pvvoo.v, before.Pvvoo.v);
        EXPECT_EQ(x.Pvooo.v, before.Pvooo.v);
        EXPECT_EQ(x.Pvvvo.v, before.Pvvvo.v);
      }
    }
    // zero singles or a zero scale leave every output unchanged
    mem_hook(nullptr, int64_t{1} << 24, 0);
    // The two ways to get a zero result are tested apart: T cleared with scale 1, then random T
    // with scale 0. Equality is exact because not even a rounding error may enter the outputs.
    for (bool zero_t : {true, false}) {
      InputsDensitySinglesCc x(3, 4, 6);
      if (zero_t) x.T.zero();
      const InputsDensitySinglesCc before = x;
      (*calls[k])(x, zero_t ? 1.0 : 0.0);
      EXPECT_EQ(x.Dvo.v, before.Dvo.v) << k;
      EXPECT_EQ(x.Pvvoo.v, before.Pvvoo.v) << k;
      EXPECT_EQ(x.Pvooo.v, before.Pvooo.v) << k;
      EXPECT_EQ(x.Pvvvo.v, before.Pvvvo.v) << k;
    }
  }
}

// Antisymmetric Z2 and C give spin-orbital pieces with the antisymmetry of
// their blocks: Pvvoo under a <-> b and i <-> j, Pvooo under j <-> k, Pvvvo
// under a <-> b.
TEST(CcDensitySingles, SpinOrbitalPiecesKeepTheAntisymmetry) {
  mem_hook(nullptr, int64_t{1} << 24, 0);
  const int no = 3, nv = 4;
  InputsDensitySinglesCc x(no, nv, 8);
  for (Arr* a : {&x.Z2, &x.C}) {
    // The signed sum reads permuted elements of the original, so it is built in a copy; writing in
    // place would mix old and new values. Elements with aa == bb or i == j cancel to zero.
    Arr b = *a;
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i)
        for (int bb = 0; bb < nv; ++bb)
          for (int aa = 0; aa < nv; ++aa)
            b(aa, bb, i, j) = (*a)(aa, bb, i, j) - (*a)(bb, aa, i, j) - (*a)(aa, bb, j, i) + (*a)(bb, aa, j, i);
    *a = b;
  }
  // The kernels accumulate, and the random starting values have no antisymmetry, so they must be
  // cleared first.
  for (Arr* a : {&x.Dvo, &x.Pvooo, &x.Pvvoo, &x.Pvvvo}) a->zero();
  kS1(x, 1.0);
  kS2(x, 1.0);
  double worst = 0;
  for (int p = 0; p < nv; ++p)
    for (int q = 0; q < nv; ++q)
      for (int i = 0; i < no; ++i)
        for (int j = 0; j < no; ++j) {
          // An element plus its exchanged partner must vanish. With p == q this also demands that
          // the diagonal itself is zero.
          worst = std::max(worst, std::fabs(x.Pvvoo(p, q, i, j) + x.Pvvoo(q, p, i, j)));
          worst = std::max(worst, std::fabs(x.Pvvoo(p, q, i, j) + x.Pvvoo(p, q, j, i)));
          for (int c = 0; c < nv; ++c) worst = std::max(worst, std::fabs(x.Pvvvo(p, q, c, i) + x.Pvvvo(q, p, c, i)));
          for (int k = 0; k < no; ++k) worst = std::max(worst, std::fabs(x.Pvooo(p, i, j, k) + x.Pvooo(p, i, k, j)));
        }
  EXPECT_LT(worst, 1e-13);
}

}  // namespace
}  // namespace kelvane::gen_test
