// The alpha/beta coupled-cluster ionised sigma (dressed blocks, then the
// doubles row) against the spin-orbital one on the spin images of its
// blocks, amplitudes and vectors, and its pool and zero-count hygiene.
#include <gtest/gtest.h>

#include <algorithm>

#include "generated/ionised_kernels/ccsd_ionised_row.h"
#include "generated/ionised_kernels/tests/ip_test_support.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::ip_test {
namespace {

// The 24 unrestricted blocks in the order of their records.
std::vector<const double*> record_order(const MoBlockSetU& b) {
  std::vector<const double*> p = {b.foo[0].data(), b.foo[1].data(), b.fvo[0].data(),
                                  b.fvo[1].data(), b.fvv[0].data(), b.fvv[1].data()};
  const int classes[5] = {kOooo, kVooo, kVvoo, kVovo, kVvvo};
  for (int cls : classes) {
    p.push_back(b.r[cls][kAa].data());
    p.push_back(b.r[cls][kBb].data());
    p.push_back(b.r[cls][kAb].data());
    if (cls == kVooo || cls == kVovo || cls == kVvvo) p.push_back(b.r[cls][kBa].data());
  }
  return p;
}

Vec flat(const UIonised& u) {
  Vec v;
  for (const Vec* b : {&u.x1a, &u.x1b, &u.x2aa, &u.x2bb, &u.x2ab, &u.x2ba}) v.insert(v.end(), b->begin(), b->end());
  return v;
}

UIonised unflat(const Vec& v, Shape sh) {
  UIonised u = zero_u_ionised(sh);
  auto at = v.begin();
  for (Vec* b : {&u.x1a, &u.x1b, &u.x2aa, &u.x2bb, &u.x2ab, &u.x2ba}) {
    std::copy(at, at + static_cast<int64_t>(b->size()), b->begin());
    at += static_cast<int64_t>(b->size());
  }
  return u;
}

struct USigma {
  UIonised s;
  double e_singles;
};

USigma u_dressed_sigma(const MoBlockSetU& b, const USingles& t1, const UDoubles& t2, const UIonised& x) {
  const Shape sh{b.noa, b.nob, b.nva, b.nvb};
  Vec store(u_ip_dressed_size(sh.noa, sh.nob, sh.nva, sh.nvb));
  const double* T1[2] = {t1.a.data(), t1.b.data()};
  const UIpDressed d = u_ip_dress(store.data(), T1, record_order(b).data(), sh.noa, sh.nob, sh.nva, sh.nvb);
  const double* T2[3] = {t2.aa.data(), t2.bb.data(), t2.ab.data()};
  const double* V[3] = {b.r[kVvoo][kAa].data(), b.r[kVvoo][kBb].data(), b.r[kVvoo][kAb].data()};
  const Vec xf = flat(x);
  Vec sf(xf.size(), 0.0);
  u_ip_ccsd_sigma(sf.data(), xf.data(), d, T2, V, sh.noa, sh.nob, sh.nva, sh.nvb);
  return {unflat(sf, sh), d.e_singles};
}

UIonised random_u_ionised(Shape sh, uint64_t seed) {
  UIonised u = zero_u_ionised(sh);
  uint64_t k = seed;
  for (Vec* b : {&u.x1a, &u.x1b, &u.x2ab, &u.x2ba}) *b = random_values(static_cast<int64_t>(b->size()), ++k);
  // Same-spin blocks antisymmetric in their holes.
  auto antisym = [&](Vec& x, int nv, int no) {
    const Vec r = random_values(static_cast<int64_t>(x.size()), ++k);
    for (int64_t j = 0; j < no; ++j)
      for (int64_t i = 0; i < no; ++i)
        for (int64_t a = 0; a < nv; ++a) x[a + nv * (i + no * j)] = r[a + nv * (i + no * j)] - r[a + nv * (j + no * i)];
  };
  antisym(u.x2aa, sh.nva, sh.noa);
  antisym(u.x2bb, sh.nvb, sh.nob);
  return u;
}

// Block by block equal to the spin-orbital sigma on the spin images, for
// random amplitudes (nothing assumes converged ones), both sectors at once;
// a vector of one sector has a sigma in that sector only.
TEST(IonisedCcsdRowUnrestricted, EqualsSpinOrbitalOnSpinImages) {
  for (const Shape sh : {Shape{3, 2, 4, 5}, Shape{4, 0, 3, 2}, Shape{2, 3, 3, 2}, Shape{3, 0, 2, 0}}) {
    const SpinOrbitalSystem sys = make_system(sh, 401);
    const MoBlockSet bs = s_blocks(sys);
    const MoBlockSetU bu = u_blocks(sys);
    const USingles t1 = random_u_singles(sh, 402);
    const UDoubles t2 = random_u_doubles(sh, 403);
    UIonised x = random_u_ionised(sh, 404);
    ensure_pool();
    for (int sector = 0; sector < 3; ++sector) {
      // sector 1: alpha holes only; 2: beta holes only.
      if (sector == 1)
        for (Vec* v : {&x.x1b, &x.x2bb, &x.x2ab}) std::fill(v->begin(), v->end(), 0.0);
      if (sector == 2) {
        x = random_u_ionised(sh, 405);
        for (Vec* v : {&x.x1a, &x.x2aa, &x.x2ba}) std::fill(v->begin(), v->end(), 0.0);
      }
      const auto [x1, x2] = s_ionised(x, sh);
      double e_singles = 0.0;
      const Pair ss = s_dressed_sigma(bs, s_singles(t1, sh), s_doubles(t2, sh), {x1, x2}, &e_singles);
      const UIonised want = u_ionised(ss.x1, ss.x2, sh);
      const USigma got = u_dressed_sigma(bu, t1, t2, x);
      const std::string at = "shape " + std::to_string(sh.noa) + std::to_string(sh.nob) + std::to_string(sh.nva) +
                             std::to_string(sh.nvb) + " sector " + std::to_string(sector);
      EXPECT_NEAR(got.e_singles, e_singles, 1e-12) << at;
      EXPECT_LT(max_gap(flat(got.s), flat(want)), 1e-10) << at;
      // The image of the unrestricted sigma reproduces the whole spin-orbital
      // sigma: no element falls outside the stored spin blocks.
      const auto [g1, g2] = s_ionised(got.s, sh);
      EXPECT_LT(max_gap(g2, ss.x2), 1e-10) << at;
      EXPECT_LT(max_gap(g1, ss.x1), 1e-10) << at;
      const Vec* other[2][3] = {{&got.s.x1b, &got.s.x2bb, &got.s.x2ab}, {&got.s.x1a, &got.s.x2aa, &got.s.x2ba}};
      if (sector > 0) {
        for (const Vec* v : other[sector - 1])
          for (double e : *v) EXPECT_EQ(e, 0.0) << at;
      }
    }
  }
}

// The dressing and the Fock half take one pool block each and give it back;
// with no occupied or no virtual orbitals they touch no output.
TEST(IonisedCcsdRowUnrestricted, PoolUseAndZeroCounts) {
  const Shape sh{3, 2, 4, 5};
  const SpinOrbitalSystem sys = make_system(sh, 411);
  const MoBlockSetU bu = u_blocks(sys);
  const USingles t1 = random_u_singles(sh, 412);
  const UDoubles t2 = random_u_doubles(sh, 413);
  const int64_t oa = 3, ob = 2, va = 4, vb = 5;
  Vec store(u_ip_dressed_size(3, 2, 4, 5));
  const double* T1[2] = {t1.a.data(), t1.b.data()};
  const int64_t mh = va * oa * va * oa + vb * ob * vb * ob + va * ob * va * ob + vb * oa * vb * oa +
                     2 * va * ob * vb * oa;
  gen_test::expect_pool_use([&] { u_ip_dress(store.data(), T1, record_order(bu).data(), 3, 2, 4, 5); },
                            oa * oa + ob * ob + va * va + vb * vb + mh);
  const UIonised x = random_u_ionised(sh, 414);
  UIonised s = zero_u_ionised(sh);
  gen_test::expect_pool_use(
      [&] {
        gk_u_ip_s2_x1t2_fov(s.x2aa.data(), s.x2bb.data(), s.x2ab.data(), s.x2ba.data(), t2.aa.data(), t2.bb.data(),
                            t2.ab.data(), x.x1a.data(), x.x1b.data(), bu.fvo[0].data(), bu.fvo[1].data(), 1.0, 3, 2,
                            4, 5);
      },
      va + vb);
  for (const Shape z : {Shape{0, 0, 3, 2}, Shape{2, 3, 0, 0}}) {
    gen_test::Sentinels sent;
    const double* in[24];
    for (const double*& p : in) p = sent.make();
    const double* zt1[2] = {sent.make(), sent.make()};
    std::vector<double> zs(u_ip_dressed_size(z.noa, z.nob, z.nva, z.nvb) + 1, 7.25);
    const UIpDressed d = u_ip_dress(zs.data(), zt1, in, z.noa, z.nob, z.nva, z.nvb);
    EXPECT_EQ(d.e_singles, 0.0);
    EXPECT_EQ(zs.back(), 7.25);  // nothing written past the store
    EXPECT_TRUE(sent.untouched());
  }
}

}  // namespace
}  // namespace kelvane::ip_test
