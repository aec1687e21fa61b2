// One scalar, four kernels: the singles terms with one singles factor, the
// two derivatives of the left-hand terms and the density pieces with
// singles are four views of one number, in the spin-orbital flavour and in
// the closed-shell one with its scalar products (singles 2 sum X Y, doubles
// sum X~ Y with X~(a,b,i,j) = 2 X(a,b,i,j) - X(b,a,i,j)). Agreement catches
// factor, sign and index-order faults of any of them.
#include <vector>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "generated/variant_kernels/variant_kernels.h"

namespace kelvane::gen_test {
namespace {

namespace bf_cc_one_scalar = kelvane::block_fixture;
using VecCcOneScalar = std::vector<double>;

// The length comes from x alone, so y must hold at least as many elements; an empty x gives 0.
double dot_cc_one_scalar(const VecCcOneScalar& x, const VecCcOneScalar& y) {
  double s = 0;
  for (size_t q = 0; q < x.size(); ++q) s += x[q] * y[q];
  return s;
}

// sum X~ Y over doubles
double tilde_dot(const VecCcOneScalar& x, const VecCcOneScalar& y, int no, int nv) {
  // Neither argument is privileged: exchanging the names a and b in the second term shows that
  // tilde_dot(x, y) equals tilde_dot(y, x).
  double s = 0;
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int b = 0; b < nv; ++b)
        for (int a = 0; a < nv; ++a) {
          // The first virtual index runs fastest, then the second, then i, then j. With nv = 4, a
          // = 1, b = 2 and i = j = 0, ab is 9 and ba is 6, so the step adds (2 x[9] - x[6]) y[9].
          // At a = b the weight reduces to x[ab].
          const int64_t ab = a + int64_t{nv} * (b + int64_t{nv} * (i + int64_t{no} * j));
          const int64_t ba = b + int64_t{nv} * (a + int64_t{nv} * (i + int64_t{no} * j));
          s += (2 * x[ab] - x[ba]) * y[ab];
        }
  return s;
}

// The first value is the reference, so a list of one checks nothing. The tolerance is relative
// above magnitude 1 and absolute below it: a reference of 50 allows 5e-10, one of 0.01 allows
// 1e-11.
void expect_all_equal(const std::vector<double>& values, const char* what) {
  for (size_t k = 1; k < values.size(); ++k)
    EXPECT_NEAR(values[k], values[0], 1e-11 * std::max(1.0, std::fabs(values[0]))) << what << " view " << k;
}

TEST(CcOneScalar, SinglesWeightedViewsAgree) {
  bf_cc_one_scalar::ensure_pool();
  for (bool closed : {false, true}) {
    const int no = 3, nv = 4;
    const bf_cc_one_scalar::SpinOrbitalSystem sys = bf_cc_one_scalar::make_system(closed ? bf_cc_one_scalar::Shape{no, no, nv, nv} : bf_cc_one_scalar::Shape{4, 0, 4, 0}, 3, closed);
    const MoBlockSet b = closed ? bf_cc_one_scalar::r_blocks(sys) : bf_cc_one_scalar::s_blocks(sys);
    // The sizes must be taken from the block set: no and nv describe only the closed-shell case,
    // while the spin-orbital system has its own shape with 4 and 4.
    const int o = b.no, v = b.nv;
    const int64_t n1 = int64_t{v} * o, n2 = n1 * n1;
    const VecCcOneScalar T1 = bf_cc_one_scalar::random_values(n1, 1), X1 = bf_cc_one_scalar::random_values(n1, 2);
    // The scalar products below assume this symmetry of T2: pair symmetry in the closed shell,
    // antisymmetry in both index pairs for spin orbitals.
    const VecCcOneScalar T2 = closed ? bf_cc_one_scalar::pair_symmetrized(bf_cc_one_scalar::random_values(n2, 3), o, v)
                          : bf_cc_one_scalar::antisymmetrized(bf_cc_one_scalar::random_values(n2, 3), o, v);
    // Starting from zero leaves each array holding one kernel's contribution alone; any other
    // start would enter the dot products.
    VecCcOneScalar r1(n1, 0.0), l1(n1, 0.0), l2(n2, 0.0), P(n2, 0.0);
    (closed ? gk_r_cc_r1_t1x2 : gk_s_cc_r1_t1x2)(r1.data(), T1.data(), T2.data(), b.rvvoo.data(), 1.0, o, v);
    (closed ? gk_r_cc_r12_t1t2x1 : gk_s_cc_r12_t1t2x1)(l1.data(), l2.data(), T1.data(), T2.data(), X1.data(), b.rvvoo.data(),
                                                       1.0, o, v);
    (closed ? gk_r_dens_pvvoo_z1t1t2 : gk_s_dens_pvvoo_z1t1t2)(X1.data(), T1.data(), T2.data(), P.data(), 1.0, o, v);
    const double w1 = closed ? 2.0 : 1.0;
    // The 1/4 undoes the repeated count of an antisymmetric product, in which (a,b), (b,a), (i,j)
    // and (j,i) give four equal terms.
    const double d2 = closed ? tilde_dot(l2, T2, o, v) : 0.25 * dot_cc_one_scalar(l2, T2);
    // The list order sets the view number in a failure message: 0 is the reference from r1, 1 and
    // 2 come from l1 and l2, and 3 from P. If views 1 to 3 all fail by the same amount, look at r1
    // first.
    expect_all_equal({w1 * dot_cc_one_scalar(X1, r1), w1 * dot_cc_one_scalar(l1, T1), d2, dot_cc_one_scalar(b.rvvoo, P)}, closed ? "closed shell" : "spin orbitals");
  }
}

TEST(CcOneScalar, DoublesWeightedViewsAgree) {
  bf_cc_one_scalar::ensure_pool();
  for (bool closed : {false, true}) {
    const int no = 3, nv = 4;
    const bf_cc_one_scalar::SpinOrbitalSystem sys = bf_cc_one_scalar::make_system(closed ? bf_cc_one_scalar::Shape{no, no, nv, nv} : bf_cc_one_scalar::Shape{4, 0, 4, 0}, 4, closed);
    const MoBlockSet b = closed ? bf_cc_one_scalar::r_blocks(sys) : bf_cc_one_scalar::s_blocks(sys);
    const int o = b.no, v = b.nv;
    const int64_t n1 = int64_t{v} * o, n2 = n1 * n1;
    auto doubles = [&](uint64_t seed) {
      return closed ? bf_cc_one_scalar::pair_symmetrized(bf_cc_one_scalar::random_values(n2, seed), o, v)
                    : bf_cc_one_scalar::antisymmetrized(bf_cc_one_scalar::random_values(n2, seed), o, v);
    };
    const VecCcOneScalar T1 = bf_cc_one_scalar::random_values(n1, 1), T2 = doubles(2), X2 = doubles(3);
    // Pvooo holds nv no^3 elements and Pvvvo nv^3 no, which is 108 and 192 for no = 3 and nv = 4.
    VecCcOneScalar r2(n2, 0.0), l1(n1, 0.0), l2(n2, 0.0), Dvo(n1, 0.0), Pvooo(n1 * o * o, 0.0), Pvvvo(n1 * v * v, 0.0);
    (closed ? gk_r_cc_r2_t1x2 : gk_s_cc_r2_t1x2)(r2.data(), T1.data(), T2.data(), b.fvo.data(), b.rvooo.data(),
                                                 b.rvvvo.data(), 1.0, o, v);
    (closed ? gk_r_cc_r12_t1t2x2 : gk_s_cc_r12_t1t2x2)(l1.data(), l2.data(), T1.data(), T2.data(), X2.data(), b.fvo.data(),
                                                       b.rvooo.data(), b.rvvvo.data(), 1.0, o, v);
    (closed ? gk_r_dens_d_z2t1t2 : gk_s_dens_d_z2t1t2)(X2.data(), T1.data(), T2.data(), Dvo.data(), Pvooo.data(),
                                                       Pvvvo.data(), 1.0, o, v);
    const double w1 = closed ? 2.0 : 1.0;
    const double x2r2 = closed ? tilde_dot(X2, r2, o, v) : 0.25 * dot_cc_one_scalar(X2, r2);
    const double l2t2 = closed ? tilde_dot(l2, T2, o, v) : 0.25 * dot_cc_one_scalar(l2, T2);
    // The scalar is a sum over three integral blocks, so only the total of the pieces can be
    // compared with the other views. No flavour weight is applied here, in contrast to the
    // amplitude products.
    const double pieces = dot_cc_one_scalar(b.fvo, Dvo) + dot_cc_one_scalar(b.rvooo, Pvooo) + dot_cc_one_scalar(b.rvvvo, Pvvvo);
    expect_all_equal({x2r2, w1 * dot_cc_one_scalar(l1, T1), l2t2, pieces}, closed ? "closed shell" : "spin orbitals");
  }
}

}  // namespace
}  // namespace kelvane::gen_test
