// Direct checks of the MP4 triples energies: the numerator of every triple is
// evaluated from the spin-orbital formula through the rules that give each
// spin-orbital element from the alpha and beta blocks, so the products that
// the kernels write out for each spin case are checked against those rules.
#include <cstdio>

#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "runtime/tests/test_support.h"

namespace kelvane::gen_test {
namespace {

// Random blocks held in a USet feed both sides of each test: the energy kernel reads their raw
// pointers, while spin_case, or a hand-written pair sum for the closed shell, rebuilds the energy
// from numerator and denominator. The numerator looks up its elements through t1, pair, vvvo and
// vooo, which turn spin labels into a block, an index order and a sign. The constants here number
// those blocks; 0 and 1 equal the spin values, so a same-spin lookup can index with the spin
// itself.
enum { kAaGeneratedTriples = 0, kBbGeneratedTriples = 1, kAbGeneratedTriples = 2, kBaGeneratedTriples = 3 };

// The orbital number starts at 0 within its own spin and space. Whether it is occupied or virtual
// is not recorded; the argument position in the lookups decides that.
struct Ix {
  int v, s;  // orbital, spin (0 alpha, 1 beta)
};

// Alpha and beta blocks of one set of first-order quantities.
struct USet {
  int no[2], nv[2];
  Arr T1[2], Fvo[2], Foo[2], Fvv[2];
  // No ba block is kept for these two: both index pairs join orbitals of the same kind, so pair()
  // can bring either one into alpha-beta order.
  Arr T2[3], Rvvoo[3];   // aa, bb, ab
  // These need a ba block, because one of their pairs holds a virtual and an occupied index, which
  // cannot trade places to reach alpha-beta order.
  Arr Rvooo[4], Rvvvo[4];  // aa, bb, ab, ba
  USet(int noa, int nob, int nva, int nvb, std::mt19937& gen) : no{noa, nob}, nv{nva, nvb} {
    for (int s = 0; s < 2; ++s) {
      T1[s] = Arr({nv[s], no[s]}, gen);
      Fvo[s] = Arr({nv[s], no[s]}, gen);
      Foo[s] = Arr({no[s], no[s]}, gen);
      Fvv[s] = Arr({nv[s], nv[s]}, gen);
      // Occupied values are at most -1.0 and virtual ones at least 0.5, so a triple's denominator
      // is at most -3.0 - 1.5 = -4.5 and cannot come near zero.
      for (int i = 0; i < no[s]; ++i) Foo[s](i, i) = -1.0 - 0.3 * i;  // gapped diagonals
      for (int a = 0; a < nv[s]; ++a) Fvv[s](a, a) = 0.5 + 0.2 * a;
      T2[s] = Arr({nv[s], nv[s], no[s], no[s]}, gen);
      Rvvoo[s] = Arr({nv[s], nv[s], no[s], no[s]}, gen);
      Rvooo[s] = Arr({nv[s], no[s], no[s], no[s]}, gen);
      Rvvvo[s] = Arr({nv[s], nv[s], nv[s], no[s]}, gen);
    }
    T2[kAbGeneratedTriples] = Arr({nva, nvb, noa, nob}, gen);
    Rvvoo[kAbGeneratedTriples] = Arr({nva, nvb, noa, nob}, gen);
    Rvooo[kAbGeneratedTriples] = Arr({nva, nob, noa, nob}, gen);
    // In a mixed block the first and third indices share a spin, as do the second and fourth,
    // hence nvb, noa, nob, noa for ba.
    Rvooo[kBaGeneratedTriples] = Arr({nvb, noa, nob, noa}, gen);
    Rvvvo[kAbGeneratedTriples] = Arr({nva, nvb, nva, nob}, gen);
    Rvvvo[kBaGeneratedTriples] = Arr({nvb, nva, nvb, noa}, gen);
  }

  double t1(Arr* x, Ix p, Ix s) { return p.s == s.s ? x[p.s](p.v, s.v) : 0.0; }
  // T2 or Rvvoo: the alpha index of each pair first, -1 for each pair reordered.
  double pair(Arr* x, Ix p, Ix q, Ix r, Ix s) {
    if (p.s == q.s && q.s == r.s && r.s == s.s) return x[p.s](p.v, q.v, r.v, s.v);
    double f = 1.0;
    // With spins (beta, alpha, alpha, beta) the result is minus the ab element (q, p, r, s); with
    // both pairs reversed the two signs cancel.
    if (p.s == 1 && q.s == 0) std::swap(p, q), f = -f;
    if (r.s == 1 && s.s == 0) std::swap(r, s), f = -f;
    // Combinations such as alpha-alpha with alpha-beta fail this test and give 0, because they do
    // not conserve spin.
    if (p.s == 0 && q.s == 1 && r.s == 0 && s.s == 1) return f * x[kAbGeneratedTriples](p.v, q.v, r.v, s.v);
    return 0.0;
  }
  double vvvo(Ix p, Ix q, Ix r, Ix s) {
    if (p.s == q.s && q.s == r.s && r.s == s.s) return Rvvvo[p.s](p.v, q.v, r.v, s.v);
    // The all-equal case has already returned, so p and q differ in spin here and the spin of p
    // alone picks ab or ba.
    if (p.s == r.s && q.s == s.s) return Rvvvo[p.s == 0 ? kAbGeneratedTriples : kBaGeneratedTriples](p.v, q.v, r.v, s.v);
    // The spins match crosswise, so the two leading virtuals trade places at the cost of a sign; q
    // now comes first and its spin picks the block.
    if (p.s == s.s && q.s == r.s) return -Rvvvo[q.s == 0 ? kAbGeneratedTriples : kBaGeneratedTriples](q.v, p.v, r.v, s.v);
    return 0.0;
  }
  double vooo(Ix p, Ix q, Ix r, Ix s) {
    if (p.s == q.s && q.s == r.s && r.s == s.s) return Rvooo[p.s](p.v, q.v, r.v, s.v);
    if (p.s == r.s && q.s == s.s) return Rvooo[p.s == 0 ? kAbGeneratedTriples : kBaGeneratedTriples](p.v, q.v, r.v, s.v);
    // Here the last two occupied indices trade places instead, since p is virtual and q occupied.
    // The leading index stays p, so p still picks the block.
    if (p.s == s.s && q.s == r.s) return -Rvooo[p.s == 0 ? kAbGeneratedTriples : kBaGeneratedTriples](p.v, q.v, s.v, r.v);
    return 0.0;
  }
  // The spin-orbital numerator: nine pairs of cyclic orders, four groups.
  double numerator(Ix a, Ix b, Ix c, Ix i, Ix j, Ix k) {
    // Cyclic orders of three are even permutations, so none of the nine products needs a sign of
    // its own.
    const Ix v[3][3] = {{a, b, c}, {b, c, a}, {c, a, b}};
    const Ix o[3][3] = {{i, j, k}, {j, k, i}, {k, i, j}};
    double x = 0.0;
    for (auto& pv : v)
      for (auto& so : o) {
        const Ix p = pv[0], q = pv[1], r = pv[2], s = so[0], t = so[1], u = so[2];
        // Argument order matters beyond the sign: the random same-spin blocks are not
        // antisymmetric, so exchanging q and r would give a different number.
        x += t1(T1, p, s) * pair(Rvvoo, q, r, t, u) + t1(Fvo, p, s) * pair(T2, q, r, t, u);
        // Both spins of the summed orbital are visited; the lookups return 0 where spin is not
        // conserved.
        for (int ds = 0; ds < 2; ++ds)
          for (int d = 0; d < nv[ds]; ++d) x += pair(T2, {d, ds}, p, t, u) * vvvo(r, q, {d, ds}, s);
        for (int ls = 0; ls < 2; ++ls)
          for (int l = 0; l < no[ls]; ++l) x -= pair(T2, q, r, {l, ls}, s) * vooo(p, {l, ls}, t, u);
      }
    return x;
  }
  // Reads Fock diagonals alone. For i, j, k = 0, 1, 0 and a, b, c = 0, 1, 0 it gives -3.3 - 1.7 =
  // -5.0.
  double denominator(Ix a, Ix b, Ix c, Ix i, Ix j, Ix k) {
    return Foo[j.s](j.v, j.v) + Foo[i.s](i.v, i.v) + Foo[k.s](k.v, k.v) - Fvv[a.s](a.v, a.v) -
           Fvv[b.s](b.v, b.v) - Fvv[c.s](c.v, c.v);
  }
  // One spin case: spins of (i, j, k, a, b, c), divided by n.
  double spin_case(const int sp[6], double n) {
    // All index ranges run in full, so n removes the repeated orderings: 3! * 3! = 36 for three
    // equal spins, 2! * 2! = 4 when two are equal. An empty space leaves the sum at exactly 0.
    double e = 0.0;
    for (int k = 0; k < no[sp[2]]; ++k)
      for (int j = 0; j < no[sp[1]]; ++j)
        for (int i = 0; i < no[sp[0]]; ++i)
          for (int c = 0; c < nv[sp[5]]; ++c)
            for (int b = 0; b < nv[sp[4]]; ++b)
              for (int a = 0; a < nv[sp[3]]; ++a) {
                const Ix I{i, sp[0]}, J{j, sp[1]}, K{k, sp[2]}, A{a, sp[3]}, B{b, sp[4]}, C{c, sp[5]};
                const double x = numerator(A, B, C, I, J, K);
                e += x * x / denominator(A, B, C, I, J, K) / n;
              }
    return e;
  }
};

constexpr int kAaa[6] = {0, 0, 0, 0, 0, 0}, kBbb[6] = {1, 1, 1, 1, 1, 1},
              kAab[6] = {0, 0, 1, 0, 0, 1}, kAbb[6] = {0, 1, 1, 0, 1, 1};

TEST(GeneratedTriples, SpinOrbitalEnergyFollowsItsFormula) {
  std::mt19937 gen(81);
  USet s(4, 0, 5, 0, gen);
  // The preset shows whether the kernel stores its result or adds to what it finds.
  double e = 7.0;
  expect_pool_use([&] {
    gk_s_mp4_t3_energy(s.T1[0].p(), s.T2[0].p(), s.Fvo[0].p(), s.Foo[0].p(), s.Fvv[0].p(),
                       s.Rvvoo[0].p(), s.Rvooo[0].p(), s.Rvvvo[0].p(), &e, 4, 5);
  }, 0);
  const double want = s.spin_case(kAaa, 36.0);
  EXPECT_NEAR(e, want, 1e-12 * std::fabs(want));
}

struct ShapeGeneratedTriples {
  int noa, nob, nva, nvb;
};

TEST(GeneratedTriples, UnrestrictedSpinCasesFollowTheElementRules) {
  for (ShapeGeneratedTriples sh : {ShapeGeneratedTriples{3, 2, 4, 5}, ShapeGeneratedTriples{3, 0, 4, 5}}) {
    std::mt19937 gen(82 + sh.nob);
    USet u(sh.noa, sh.nob, sh.nva, sh.nvb, gen);
    double e = 7.0;
    std::string out;
    expect_pool_use([&] {
      out = testing_support::printed([&] {
        gk_u_mp4_t3_energy(u.T1[0].p(), u.T1[1].p(), u.T2[kAaGeneratedTriples].p(), u.T2[kBbGeneratedTriples].p(), u.T2[kAbGeneratedTriples].p(),
                           u.Fvo[0].p(), u.Fvo[1].p(), u.Foo[0].p(), u.Foo[1].p(), u.Fvv[0].p(),
                           u.Fvv[1].p(), u.Rvvoo[kAaGeneratedTriples].p(), u.Rvvoo[kBbGeneratedTriples].p(), u.Rvvoo[kAbGeneratedTriples].p(),
                           u.Rvooo[kAaGeneratedTriples].p(), u.Rvooo[kBbGeneratedTriples].p(), u.Rvooo[kAbGeneratedTriples].p(), u.Rvooo[kBaGeneratedTriples].p(),
                           u.Rvvvo[kAaGeneratedTriples].p(), u.Rvvvo[kBbGeneratedTriples].p(), u.Rvvvo[kAbGeneratedTriples].p(), u.Rvvvo[kBaGeneratedTriples].p(),
                           &e, sh.noa, sh.nob, sh.nva, sh.nvb);
      });
    }, 0);
    const double want[4] = {u.spin_case(kAaa, 36.0), u.spin_case(kBbb, 36.0),
                            u.spin_case(kAab, 4.0), u.spin_case(kAbb, 4.0)};
    double got[4] = {0, 0, 0, 0};
    // Stops the test here on a short parse, as the comparisons below need all four values.
    ASSERT_EQ(std::sscanf(out.c_str(), "Eaaa=%lf\nEbbb=%lf\nEaab=%lf\nEabb=%lf\n", &got[0], &got[1],
                          &got[2], &got[3]), 4) << out;
    char line[256];
    std::snprintf(line, sizeof line, "Eaaa=%15.12lf\nEbbb=%15.12lf\nEaab=%15.12lf\nEabb=%15.12lf\n",
                  got[0], got[1], got[2], got[3]);
    // Printing the parsed numbers again must reproduce the text, which pins the width, the 12
    // decimals and the absence of extra output.
    EXPECT_EQ(out, line);
    // Printing alone can shift a value by 5e-13, so the bound is absolute.
    for (int n = 0; n < 4; ++n) EXPECT_NEAR(got[n], want[n], 2e-12) << n;
    if (sh.nob == 0) {
      EXPECT_EQ(got[1], 0.0);
      EXPECT_EQ(got[2], 0.0);
      EXPECT_EQ(got[3], 0.0);
    }
    const double total = ((want[0] + want[1]) + want[2]) + want[3];
    EXPECT_NEAR(e, total, 1e-12 * std::fabs(total));
  }
}

TEST(GeneratedTriples, ClosedShellEnergyFollowsItsPairScheme) {
  const int No = 3, Nv = 4;
  std::mt19937 gen(83);
  USet r(No, 0, Nv, 0, gen);  // spatial arrays in the alpha slots
  // The alpha-alpha-beta numerators come from blocks made of the spatial
  // arrays: same-spin blocks direct minus exchange, the others the arrays.
  USet u(No, No, Nv, Nv, gen);
  for (int s = 0; s < 2; ++s) {
    u.T1[s] = r.T1[0], u.Fvo[s] = r.Fvo[0], u.Foo[s] = r.Foo[0], u.Fvv[s] = r.Fvv[0];
  }
  u.T2[kAbGeneratedTriples] = r.T2[0], u.Rvvoo[kAbGeneratedTriples] = r.Rvvoo[0];
  u.Rvooo[kAbGeneratedTriples] = u.Rvooo[kBaGeneratedTriples] = r.Rvooo[0];
  u.Rvvvo[kAbGeneratedTriples] = u.Rvvvo[kBaGeneratedTriples] = r.Rvvvo[0];
  for (int s = 0; s < 2; ++s)
    for (int q = 0; q < Nv; ++q)
      for (int p = 0; p < Nv; ++p)
        for (int y = 0; y < No; ++y)
          for (int x = 0; x < No; ++x) {
            // Antisymmetric in p and q by construction, but not in x and y, because the random
            // spatial array has no pair symmetry.
            u.T2[s](p, q, x, y) = r.T2[0](p, q, x, y) - r.T2[0](q, p, x, y);
            u.Rvvoo[s](p, q, x, y) = r.Rvvoo[0](p, q, x, y) - r.Rvvoo[0](q, p, x, y);
            for (int z = 0; z < Nv; ++z)
              u.Rvvvo[s](p, q, z, x) = r.Rvvvo[0](p, q, z, x) - r.Rvvvo[0](q, p, z, x);
            for (int z = 0; z < No; ++z)
              u.Rvooo[s](p, z, x, y) = r.Rvooo[0](p, z, x, y) - r.Rvooo[0](p, z, y, x);
          }
  double eaaa = 0.0, eaab = 0.0;
  std::vector<double> x(Nv * Nv * Nv);
  for (int k = 0; k < No; ++k)
    for (int j = 0; j < No; ++j)
      for (int i = 0; i <= j; ++i) {
        auto num = [&](int a, int b, int c) {
          return u.numerator({a, 0}, {b, 0}, {c, 1}, {i, 0}, {j, 0}, {k, 1});
        };
        for (int c = 0; c < Nv; ++c)
          for (int b = 0; b < Nv; ++b)
            for (int a = 0; a < Nv; ++a) x[a + Nv * (b + Nv * c)] = a < b ? num(a, b, c) : -num(b, a, c);
        // Pairs i < j stand for both orders and count twice. Summing i > j explicitly could give
        // another result, since these blocks lack antisymmetry in the occupied indices.
        const double w = i == j ? 1.0 : 2.0;
        for (int c = 0; c < Nv; ++c)
          for (int b = 0; b < Nv; ++b)
            for (int a = 0; a < Nv; ++a) {
              const double d = u.denominator({a, 0}, {b, 0}, {c, 1}, {i, 0}, {j, 0}, {k, 1});
              const double v = x[a + Nv * (b + Nv * c)];
              // As x changes sign under a and b, this equals the cyclic sum x(a,b,c) + x(b,c,a) +
              // x(c,a,b), the same-spin numerator.
              const double s = v - x[c + Nv * (b + Nv * a)] - x[a + Nv * (c + Nv * b)];
              eaab += w * v * v / d / 4;
              eaaa += w * s * s / d / 36;
            }
      }
  double e = 7.0;
  std::string out;
  expect_pool_use([&] {
    out = testing_support::printed([&] {
      gk_r_mp4_t3_energy(r.T1[0].p(), r.T2[0].p(), r.Fvo[0].p(), r.Foo[0].p(), r.Fvv[0].p(),
                         r.Rvvoo[0].p(), r.Rvooo[0].p(), r.Rvvvo[0].p(), &e, No, Nv);
    });
  }, int64_t{Nv} * Nv * Nv);
  double got[2] = {0, 0};
  ASSERT_EQ(std::sscanf(out.c_str(), "Eaaa=%lf\nEaab=%lf\n", &got[0], &got[1]), 2) << out;
  char line[128];
  std::snprintf(line, sizeof line, "Eaaa=%12.8lf\nEaab=%12.8lf\n", got[0], got[1]);
  EXPECT_EQ(out, line);
  EXPECT_NEAR(got[0], eaaa, 1e-8);
  EXPECT_NEAR(got[1], eaab, 1e-8);
  // Both spins share the same orbitals, so the beta-beta-beta and alpha-beta-beta cases repeat the
  // two computed ones.
  const double total = 2 * eaab + 2 * eaaa;
  EXPECT_NEAR(e, total, 1e-12 * std::fabs(total));
}

}  // namespace
}  // namespace kelvane::gen_test
