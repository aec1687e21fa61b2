// Start blocks and amplitude updates of the ionised states: the packed
// Koopmans matrix and the denominator steps, the spin-orbital ones with
// their canonical fill, the unrestricted and closed-shell ones elementwise.
#include <gtest/gtest.h>

#include "generated/ionised_kernels/tests/ip_test_support.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::ip_test {
namespace {

// Diagonal Fock blocks of a small problem (occupied -1.5 + 0.1 i, virtual
// 0.4 + 0.2 a) with small symmetric couplings the updates must not read.
struct Fock {
  Vec foo, fvv;
};
Fock fock(int no, int nv) {
  Fock f{Vec(int64_t{no} * no), Vec(int64_t{nv} * nv)};
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i) f.foo[i + no * j] = i == j ? -1.5 + 0.1 * i : 0.01 * (i + j);
  for (int b = 0; b < nv; ++b)
    for (int a = 0; a < nv; ++a) f.fvv[a + nv * b] = a == b ? 0.4 + 0.2 * a : 0.02 * (a + b);
  return f;
}

// The update a spin-orbital or elementwise step must give at one element:
// old + g / D, D from the diagonals of the element's holes and particles.
double step(const Fock& f, int no, int nv, const int* v, int nvir, const int* o, int nocc, double old, double g,
            double shift) {
  double d = shift;
  for (int k = 0; k < nocc; ++k) d += f.foo[o[k] * (no + 1)];
  for (int k = 0; k < nvir; ++k) d -= f.fvv[v[k] * (nv + 1)];
  return old + g / d;
}

// Spin-orbital updates of ranks 2 to 4 against the written rule: canonical
// elements of distinct indices get old + g/D, every image its signed copy,
// everything with a repeated index zero, whatever the non-canonical input.
TEST(IonisedUpdates, SpinOrbitalFillRule) {
  struct Case {
    int r, no, nv;
  };
  const Case cases[] = {{2, 3, 2}, {2, 1, 2}, {3, 3, 2}, {3, 2, 3}, {3, 3, 1}, {4, 4, 3}, {4, 3, 3}, {4, 4, 2}};
  for (const Case& c : cases) {
    const Fock f = fock(c.no, c.nv);
    const int64_t n = oracle::ionised_size(c.r, c.no, c.nv);
    Vec x = random_values(n, 3), g = random_values(n, 4);
    const Vec x0 = x;
    const double shift = 0.125;
    if (c.r == 2) gk_s_ip_x2_update(x.data(), g.data(), f.foo.data(), f.fvv.data(), shift, c.no, c.nv);
    if (c.r == 3) gk_s_ip_x3_update(x.data(), g.data(), f.foo.data(), f.fvv.data(), shift, c.no, c.nv);
    if (c.r == 4) gk_s_ip_x4_update(x.data(), g.data(), f.foo.data(), f.fvv.data(), shift, c.no, c.nv);
    Vec want(n, 0.0);
    for (int64_t pos : canonical_positions(c.r, c.no, c.nv)) {
      int v[3], o[4];
      oracle::ionised_indices(pos, c.r, c.no, c.nv, v, o);
      for (int k = 0; k + 1 < c.r; ++k) v[k] -= c.no;  // virtual counted from the first virtual
      want[pos] = step(f, c.no, c.nv, v, c.r - 1, o, c.r, x0[pos], g[pos], shift);
    }
    if (c.r == 2) gk_signed_fill_array_h2p1(want.data(), c.no, c.nv);
    if (c.r == 3) gk_signed_fill_array_h3p2(want.data(), c.no, c.nv);
    if (c.r == 4) gk_signed_fill_array_h4p3(want.data(), c.no, c.nv);
    EXPECT_EQ(relative_difference(x, want), 0.0) << "rank " << c.r << " no " << c.no << " nv " << c.nv;
    const bool empty = (c.r == 3 && (c.no < 3 || c.nv < 2)) || (c.r == 4 && (c.no < 4 || c.nv < 3));
    if (empty) {
      for (double e : x) EXPECT_EQ(e, 0.0) << "rank " << c.r;
    }
  }
}

// Unrestricted and closed-shell updates divide at every element and impose
// nothing (a diagonal g2aa(a,i,i) changes x2aa(a,i,i)); the one-hole ones
// divide by the occupied diagonal.
TEST(IonisedUpdates, ElementwiseSteps) {
  const Shape sh{3, 2, 4, 5};
  const Fock fa = fock(sh.noa, sh.nva), fb = fock(sh.nob, sh.nvb);
  const double shift = -0.25;
  UIonised x = zero_u_ionised(sh), g = zero_u_ionised(sh);
  for (int blk = 0; blk < 4; ++blk) {
    u_ionised_block(x, blk) = random_values(u_ionised_block(x, blk).size(), 5 + blk);
    u_ionised_block(g, blk) = random_values(u_ionised_block(g, blk).size(), 9 + blk);
  }
  x.x1a = random_values(sh.noa, 1), x.x1b = random_values(sh.nob, 2);
  g.x1a = random_values(sh.noa, 3), g.x1b = random_values(sh.nob, 4);
  const UIonised x0 = x;
  gk_u_ip_x1_update(x.x1a.data(), x.x1b.data(), g.x1a.data(), g.x1b.data(), fa.foo.data(), fb.foo.data(), shift,
                    sh.noa, sh.nob, sh.nva, sh.nvb);
  gk_u_ip_x2_update(x.x2aa.data(), x.x2bb.data(), x.x2ab.data(), x.x2ba.data(), g.x2aa.data(), g.x2bb.data(),
                    g.x2ab.data(), g.x2ba.data(), fa.foo.data(), fb.foo.data(), fa.fvv.data(), fb.fvv.data(), shift,
                    sh.noa, sh.nob, sh.nva, sh.nvb);
  for (int i = 0; i < sh.noa; ++i)
    EXPECT_DOUBLE_EQ(x.x1a[i], x0.x1a[i] + g.x1a[i] / (fa.foo[i * (sh.noa + 1)] + shift));
  for (int i = 0; i < sh.nob; ++i)
    EXPECT_DOUBLE_EQ(x.x1b[i], x0.x1b[i] + g.x1b[i] / (fb.foo[i * (sh.nob + 1)] + shift));
  // Spin of (particle, first hole, second hole) per block: aa, bb, ab, ba.
  const int spins[4][3] = {{0, 0, 0}, {1, 1, 1}, {0, 0, 1}, {1, 1, 0}};
  for (int blk = 0; blk < 4; ++blk) {
    const Fock* F[2] = {&fa, &fb};
    const int nos[2] = {sh.noa, sh.nob}, nvs[2] = {sh.nva, sh.nvb};
    const int sv = spins[blk][0], si = spins[blk][1], sj = spins[blk][2];
    const int nv = nvs[sv], ni = nos[si], nj = nos[sj];
    for (int j = 0; j < nj; ++j)
      for (int i = 0; i < ni; ++i)
        for (int a = 0; a < nv; ++a) {
          const int64_t p = a + nv * (i + int64_t{ni} * j);
          const double d = F[si]->foo[i * (ni + 1)] + F[sj]->foo[j * (nj + 1)] - F[sv]->fvv[a * (nv + 1)] + shift;
          EXPECT_DOUBLE_EQ(u_ionised_block(x, blk)[p], u_ionised_block(x0, blk)[p] + u_ionised_block(g, blk)[p] / d)
              << "block " << blk;
        }
  }
  // Closed shell: x2(a,i,j) and x2(a,j,i) independent.
  const int no = 3, nv = 2;
  const Fock f = fock(no, nv);
  Vec xr = random_values(int64_t{nv} * no * no, 21), gr = random_values(int64_t{nv} * no * no, 22);
  Vec x1 = random_values(no, 23), g1 = random_values(no, 24);
  const Vec xr0 = xr, x10 = x1;
  gk_r_ip_x2_update(xr.data(), gr.data(), f.foo.data(), f.fvv.data(), shift, no, nv);
  gk_r_ip_x1_update(x1.data(), g1.data(), f.foo.data(), shift, no);
  for (int i = 0; i < no; ++i) EXPECT_DOUBLE_EQ(x1[i], x10[i] + g1[i] / (f.foo[i * (no + 1)] + shift));
  Vec xs = x10;
  gk_s_ip_x1_update(xs.data(), g1.data(), f.foo.data(), shift, no);
  EXPECT_EQ(xs, x1);
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int a = 0; a < nv; ++a) {
        const int v[1] = {a}, o[2] = {i, j};
        const int64_t p = a + nv * (i + no * j);
        EXPECT_DOUBLE_EQ(xr[p], step(f, no, nv, v, 1, o, 2, xr0[p], gr[p], shift));
      }
}

// Koopmans start blocks: -Foo packed (eigenvalues minus the occupied orbital
// energies for a diagonal block), the unrestricted one block-diagonal with
// zero spin coupling, and with one spin empty the other spin's block.
TEST(IonisedUpdates, StartBlocks) {
  struct Case {
    int noa, nob;
  };
  for (const Case c : {Case{3, 2}, Case{3, 0}, Case{0, 2}}) {
    const Fock fa = fock(c.noa, 1), fb = fock(c.nob, 1);
    const int n = c.noa + c.nob;
    Vec P(int64_t{n} * (n + 1) / 2, 9.0);
    gk_u_ip_h11_pack(P.data(), fa.foo.data(), fb.foo.data(), c.noa, c.nob);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j <= i; ++j) {
        double want = 0.0;
        if (i < c.noa) want = -fa.foo[j + c.noa * i];
        if (j >= c.noa) want = -fb.foo[(j - c.noa) + c.nob * (i - c.noa)];
        EXPECT_EQ(P[int64_t{i} * (i + 1) / 2 + j], want) << i << " " << j;
      }
  }
  const int no = 4;
  Vec foo(no * no, 0.0);
  for (int i = 0; i < no; ++i) foo[i * (no + 1)] = -1.0 + 0.3 * i * i;
  Vec Ps(no * (no + 1) / 2, 9.0), Pr(Ps);
  gk_s_ip_h11_pack(Ps.data(), foo.data(), no);
  gk_r_ip_h11_pack(Pr.data(), foo.data(), no);
  EXPECT_EQ(Ps, Pr);
  Vec V(no * no), e(no);
  ensure_pool();
  la_eigen_symmetric(Ps.data(), V.data(), e.data(), no);
  const Vec want{-1.7, -0.2, 0.7, 1.0};
  EXPECT_LT(max_gap(e, want), 1e-14);
}

// Zero counts: nothing written; no update or start block takes scratch.
TEST(IonisedUpdates, ZeroCountsTouchNothing) {
  for (const auto& [no, nv] : {std::pair{0, 3}, std::pair{3, 0}}) {
    gen_test::Sentinels keep;
    double* o = keep.make();
    double* in = keep.make();
    gen_test::expect_pool_use(
        [&] {
          if (no == 0) {
            gk_s_ip_h11_pack(o, in, no);
            gk_r_ip_h11_pack(o, in, no);
            gk_u_ip_h11_pack(o, in, in, 0, 0);
            gk_s_ip_x1_update(o, in, in, 0.0, no);
            gk_r_ip_x1_update(o, in, in, 0.0, no);
            gk_u_ip_x1_update(o, o, in, in, in, in, 0.0, 0, 0, nv, nv);
          }
          gk_s_ip_x2_update(o, in, in, in, 0.0, no, nv);
          gk_r_ip_x2_update(o, in, in, in, 0.0, no, nv);
          gk_u_ip_x2_update(o, o, o, o, in, in, in, in, in, in, in, in, 0.0, no, no, nv, nv);
          gk_s_ip_x3_update(o, in, in, in, 0.0, no, nv);
          gk_s_ip_x4_update(o, in, in, in, 0.0, no, nv);
        },
        0);
    EXPECT_TRUE(keep.untouched()) << "no " << no << " nv " << nv;
  }
}

}  // namespace
}  // namespace kelvane::ip_test
