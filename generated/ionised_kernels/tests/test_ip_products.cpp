// Products of ionised-state amplitudes with the ground-state amplitudes
// against the determinant oracle (T X |ref> projected on the rank of the
// product), their zero cases and fill; the closed-shell ionised densities
// against the sigma kernels (one quadratic form, differentiated two ways).
#include <gtest/gtest.h>

#include "generated/ionised_kernels/tests/ip_test_support.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "generated/variant_kernels/variant_kernels.h"

namespace kelvane::ip_test {
namespace {

// The rank-`to` part of T_t X_x |ref> as an ionised array.
Vec oracle_product(const Vec& t, int rt, const Vec& x, int rx, int to, int no, int nv) {
  // X of rank rx brings rx - 1 particles and T of rank rt adds rt more, so the product's rank is
  // `to` = rt + rx and its particle count is to - 1, which is the level projected on. For T2 on
  // X2: 1 + 2 = 3 particles, rank 4.
  const oracle::SparseState psi = oracle::excite(t.data(), rt, no, nv, oracle::ionise(x.data(), rx, no, nv));
  return oracle::ionised_amplitudes(oracle::project(psi, no, to - 1), to, no, nv);
}

TEST(IonisedProducts, SpinOrbitalProductsMatchOracle) {
  struct Case {
    int no, nv;
  };
  // {4, 3} is the smallest size with a nonzero rank-4 element. {3, 2} still has rank-3 elements
  // but no rank-4 ones, and {2, 3} has neither.
  for (const Case c : {Case{4, 3}, Case{5, 3}, Case{3, 2}, Case{2, 3}}) {
    const int no = c.no, nv = c.nv;
    const Vec t1 = random_values(int64_t{nv} * no, 1), t2 = antisymmetric_amplitudes(2, no, nv, 2);
    const Vec x1 = random_values(no, 3), x2 = antisymmetric_ionised(2, no, nv, 4);
    const double s = 0.75;
    // q3 copies p3 while it is still zero. The two rank-3 products need separate outputs because
    // each is held against its own oracle product.
    Vec p2(x2.size(), 0.0), p3(oracle::ionised_size(3, no, nv), 0.0), q3(p3), p4(oracle::ionised_size(4, no, nv), 0.0);
    gk_s_ip_x2_x1t1(p2.data(), t1.data(), x1.data(), s, no, nv);
    gk_s_ip_x3_x2t1(p3.data(), t1.data(), x2.data(), s, no, nv);
    gk_s_ip_x3_x1t2(q3.data(), x1.data(), t2.data(), s, no, nv);
    gk_s_ip_x4_x2t2(p4.data(), t2.data(), x2.data(), s, no, nv);
    // The oracle product carries no prefactor, so s is applied here, to a by-value copy.
    auto scaled = [&](Vec v) {
      for (double& e : v) e *= s;
      return v;
    };
    EXPECT_LT(relative_difference(p2, scaled(oracle_product(t1, 1, x1, 1, 2, no, nv))), 1e-13) << "x2 " << no;
    EXPECT_LT(relative_difference(p3, scaled(oracle_product(t1, 1, x2, 2, 3, no, nv))), 1e-13) << "x3 t1 " << no;
    EXPECT_LT(relative_difference(q3, scaled(oracle_product(t2, 2, x1, 1, 3, no, nv))), 1e-13) << "x3 t2 " << no;
    EXPECT_LT(relative_difference(p4, scaled(oracle_product(t2, 2, x2, 2, 4, no, nv))), 1e-13) << "x4 " << no;
    // With two occupied orbitals, three hole indices must repeat one, so antisymmetry leaves no
    // rank-3 element. The zeros have to be exact, not merely small.
    if (no < 3 || nv < 2) {
      for (const Vec* v : {&p3, &q3})
        for (double e : *v) EXPECT_EQ(e, 0.0);
    }
    // {3, 2} and {2, 3} both come here: four holes do not fit in three or two orbitals.
    if (no < 4 || nv < 3) {
      for (double e : p4) EXPECT_EQ(e, 0.0);
    }
  }
}

// The unrestricted product on spin images and the closed-shell one on the
// alpha-hole image: both are the spin-orbital product there.
TEST(IonisedProducts, FlavoursAgree) {
  // The second shape has no beta holes, so bb, ab and ba are empty and only aa, with 4 * 3 * 3 =
  // 36 elements, is compared.
  for (const Shape sh : {Shape{3, 2, 4, 5}, Shape{3, 0, 4, 5}}) {
    const USingles t1u = random_u_singles(sh, 5);
    const Vec t1 = s_singles(t1u, sh), x1 = random_values(sh.no(), 6);
    Vec p2(int64_t{sh.nv()} * sh.no() * sh.no(), 0.0);
    gk_s_ip_x2_x1t1(p2.data(), t1.data(), x1.data(), -0.5, sh.no(), sh.nv());
    // Besides the expected blocks, `want` holds x1 split by spin, which the unrestricted kernel
    // below takes as its input.
    const UIonised want = u_ionised(x1, p2, sh);
    UIonised got = zero_u_ionised(sh);
    gk_u_ip_x2_x1t1(got.x2aa.data(), got.x2bb.data(), got.x2ab.data(), got.x2ba.data(), t1u.a.data(), t1u.b.data(),
                    want.x1a.data(), want.x1b.data(), -0.5, sh.noa, sh.nob, sh.nva, sh.nvb);
    for (int blk = 0; blk < 4; ++blk)
      EXPECT_LT(relative_difference(u_ionised_block(got, blk), u_ionised_block(want, blk)), 1e-14) << blk;
  }
  const int no = 3, nv = 4;
  const Shape sh{no, no, nv, nv};
  const Vec t1 = random_values(int64_t{nv} * no, 7), x1 = random_values(no, 8);
  Vec r2(int64_t{nv} * no * no, 0.0);
  gk_r_ip_x2_x1t1(r2.data(), t1.data(), x1.data(), 1.5, no, nv);
  const Vec ts = s_singles(u_from_r_singles(t1), sh);
  // Only the one-hole half of this image is used as input, so its two-hole part can be zero; that
  // part just gives the size of ss.
  const auto xs = s_ionised(u_from_r_ionised(x1, Vec(r2.size(), 0.0), no, nv), sh);
  Vec ss(xs.second.size(), 0.0);
  gk_s_ip_x2_x1t1(ss.data(), ts.data(), xs.first.data(), 1.5, sh.no(), sh.nv());
  // r2 is lifted by the same map as the inputs, so the comparison covers the whole spin-orbital
  // array, including elements outside the alpha-hole image.
  EXPECT_LT(relative_difference(ss, s_ionised(u_from_r_ionised(x1, r2, no, nv), sh).second), 1e-14);
}

// The closed-shell densities of a state, built with the driver's calls,
// contracted with the blocks give <x, (H - E_ref) x> of the sigma kernels.
TEST(IonisedDensities, ContractionIsTheSigmaQuadraticForm) {
  for (const auto& [no, nv] : {std::pair{3, 4}, std::pair{2, 2}}) {
    const SpinOrbitalSystem sys = make_system(Shape{no, no, nv, nv}, 161, true);
    const MoBlockSet b = r_blocks(sys);
    const Pair x{random_values(no, 9), random_values(int64_t{nv} * no * no, 10)};
    const Pair s = r_sigma(b, x);
    // The two-hole part is weighted with 2 x(a,i,j) - x(a,j,i), the closed-shell form of the
    // spin-orbital inner product. For i = j the weight reduces to x(a,i,i).
    double form = 0.0;
    for (int i = 0; i < no; ++i) form += x.x1[i] * s.x1[i];
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i)
        for (int a = 0; a < nv; ++a)
          form += (2 * x.x2[a + nv * (i + no * j)] - x.x2[a + nv * (j + no * i)]) * s.x2[a + nv * (i + no * j)];
    const int64_t o = no, v = nv;
    // All start at zero because the kernels add to them: Doo collects from x1x1 and x2x2, Dvo and
    // Pvooo from two x1x2 calls.
    Vec Doo(o * o, 0.0), Dvo(v * o, 0.0), Dvv(v * v, 0.0), Poooo(o * o * o * o, 0.0), Pvooo(v * o * o * o, 0.0),
        Pvovo(v * o * v * o, 0.0), Pvvoo(v * v * o * o, 0.0);
    gk_r_ip_dens_x1x1(x.x1.data(), x.x1.data(), Doo.data(), no);
    // The quadratic form has two cross terms, x1 with x2 and x2 with x1. They are equal for one
    // real state, so the same call runs twice; a single call would give half the coupling.
    gk_r_ip_dens_x1x2(x.x1.data(), x.x2.data(), Dvo.data(), Pvooo.data(), no, nv);
    gk_r_ip_dens_x1x2(x.x1.data(), x.x2.data(), Dvo.data(), Pvooo.data(), no, nv);
    gk_r_ip_dens_x2x2(x.x2.data(), x.x2.data(), Doo.data(), Dvv.data(), Poooo.data(), Pvovo.data(), Pvvoo.data(),
                      no, nv);
    auto dot = [](const Vec& p, const Vec& q) {
      double t = 0.0;
      for (size_t k = 0; k < p.size(); ++k) t += p[k] * q[k];
      return t;
    };
    // No factors appear here, since the densities already contain the metric weights and signs.
    // Each density shares the index order of its block.
    const double contracted = dot(Doo, b.foo) + dot(Dvo, b.fvo) + dot(Dvv, b.fvv) + dot(Poooo, b.roooo) +
                              dot(Pvooo, b.rvooo) + dot(Pvovo, b.rvovo) + dot(Pvvoo, b.rvvoo);
    EXPECT_NEAR(contracted, form, 1e-12 * std::fmax(1.0, std::fabs(form))) << "no " << no << " nv " << nv;
    // Symmetries of the pieces for X = Y.
    for (int p = 0; p < no; ++p)
      for (int q = 0; q < no; ++q) EXPECT_NEAR(Doo[p + o * q], Doo[q + o * p], 1e-14);
  }
  // A single one-hole amplitude: Doo(h,h) = -1 and nothing else.
  const int no = 3;
  Vec x(no, 0.0), Doo(no * no, 0.0);
  x[1] = 1.0;
  // The sign is that of a removed electron: the one-hole quadratic form is -foo(1,1) here.
  gk_r_ip_dens_x1x1(x.data(), x.data(), Doo.data(), no);
  // Element (1,1) sits at 1 + no * 1 = 4 in column-major order.
  for (int k = 0; k < no * no; ++k) EXPECT_EQ(Doo[k], k == 1 + no ? -1.0 : 0.0);
}

TEST(IonisedProducts, ZeroCountsTouchNothing) {
  for (const auto& [no, nv] : {std::pair{0, 3}, std::pair{4, 0}}) {
    gen_test::Sentinels keep;
    double* o = keep.make();
    const double* in = keep.make();
    // The final argument 0 is the expected scratch use, so the kernels must do without the pool on
    // empty input.
    gen_test::expect_pool_use(
        [&] {
          gk_s_ip_x2_x1t1(o, in, in, 1.0, no, nv);
          // One buffer can stand for all four outputs only because nothing is written.
          gk_u_ip_x2_x1t1(o, o, o, o, in, in, in, in, 1.0, no, no, nv, nv);
          gk_r_ip_x2_x1t1(o, in, in, 1.0, no, nv);
          gk_s_ip_x3_x2t1(o, in, in, 1.0, no, nv);
          gk_s_ip_x3_x1t2(o, in, in, 1.0, no, nv);
          gk_s_ip_x4_x2t2(o, in, in, 1.0, no, nv);
          // The densities are left out for no = 4, nv = 0: x1x1 does not depend on nv and would
          // have 16 elements of Doo to update.
          if (no == 0) {
            gk_r_ip_dens_x1x1(in, in, o, no);
            gk_r_ip_dens_x1x2(in, in, o, o, no, nv);
            gk_r_ip_dens_x2x2(in, in, o, o, o, o, o, no, nv);
          }
        },
        0);
    EXPECT_TRUE(keep.untouched()) << "no " << no << " nv " << nv;
  }
}

}  // namespace
}  // namespace kelvane::ip_test
