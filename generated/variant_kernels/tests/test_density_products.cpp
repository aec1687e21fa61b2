// The density pieces against their defining sums on random arrays without
// symmetry, added onto random blocks (No = 3, Nv = 4; No = 2, Nv = 5; and
// No = 5, Nv = 6, where the register tiles have full and narrow edges);
// then the table of hygiene cases: empty spaces touch nothing and leave the
// pool alone, null optional outputs leave the others bit-identical, swapping
// A and B changes nothing where it must not, and the one-particle pieces are
// symmetric matrices.
#include <functional>
#include <string>
#include <vector>

#include "generated/term_kernels/tests/test_generated_support.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "runtime/tests/test_support.h"

namespace kelvane::gen_test {
namespace {

// out(p) += f(p) for every element of a block of up to four indices.
template <class F>
void add_each(Arr& out, F f) {
  std::vector<int> d = out.dims;
  // Missing indices get extent 1, so a 3 by 3 matrix is walked as 3, 3, 1, 1 with the last two
  // indices at 0. f must still accept four indices.
  d.resize(4, 1);
  for (int p3 = 0; p3 < d[3]; ++p3)
    for (int p2 = 0; p2 < d[2]; ++p2)
      for (int p1 = 0; p1 < d[1]; ++p1)
        for (int p0 = 0; p0 < d[0]; ++p0) out(p0, p1, p2, p3) += f(p0, p1, p2, p3);
}

// The inputs and outputs of one case: singles A1, B1, doubles A2, B2 and
// every density block, all random.
struct Case {
  int no, nv;
  Arr A1, B1, A2, B2, Doo, Dvo, Dvv, Poooo, Pvooo, Pvvoo, Pvovo, Pvvvo, Pvvvv;
  // One generator fills the arrays in a fixed order, so two cases with the same sizes and seed
  // start out equal element by element. The tests build their reference copies that way, and a new
  // array must be drawn in the same place for all of them.
  Case(int o, int v, uint32_t seed) : no(o), nv(v) {
    std::mt19937 g(seed);
    A1 = Arr({v, o}, g);
    B1 = Arr({v, o}, g);
    A2 = Arr({v, v, o, o}, g);
    B2 = Arr({v, v, o, o}, g);
    Doo = Arr({o, o}, g);
    Dvo = Arr({v, o}, g);
    Dvv = Arr({v, v}, g);
    Poooo = Arr({o, o, o, o}, g);
    Pvooo = Arr({v, o, o, o}, g);
    Pvvoo = Arr({v, v, o, o}, g);
    Pvovo = Arr({v, o, v, o}, g);
    Pvvvo = Arr({v, v, v, o}, g);
    Pvvvv = Arr({v, v, v, v}, g);
  }
  // The order fixes the block numbers in the failure messages, from 0 for Doo to 8 for Pvvvv. The
  // pointers refer to this object, so a copied case needs its own call.
  std::vector<Arr*> outputs() { return {&Doo, &Dvo, &Dvv, &Poooo, &Pvooo, &Pvvoo, &Pvovo, &Pvvvo, &Pvvvv}; }
};

// All nine blocks are compared, including those the kernel has no argument for, so a write that
// lands in another block is noticed as well.
void expect_blocks_near(Case& got, Case& want, const std::string& what) {
  const auto g = got.outputs(), w = want.outputs();
  for (size_t n = 0; n < g.size(); ++n) EXPECT_LT(relative_difference(g[n]->v, w[n]->v), 1e-13) << what << " block " << n;
}

// The kernels write into k and the plain sums into r. Neither is reset between kernels, so the
// blocks keep accumulating and an early mismatch shows up again in the later checks of the same
// block.
TEST(DensityProducts, KernelsEqualTheirDefiningSums) {
  for (auto [no, nv] : {std::pair{3, 4}, std::pair{2, 5}, std::pair{5, 6}}) {
    // Equal seeds make k and r identical at the start, random outputs included.
    Case k(no, nv, 11), r(no, nv, 11);
    // The sums read the inputs of r, the kernels those of k; both stay unchanged, so they agree
    // throughout the test.
    Arr &A = r.A1, &B = r.B1, &X = r.A2, &Y = r.B2;
    const double s = -0.7;
    // the exchange combination of a doubles array
    auto t = [](Arr& Z, int a, int b, int i, int j) { return 2 * Z(a, b, i, j) - Z(b, a, i, j); };
    auto sum_v = [nv](auto f) { double x = 0; for (int c = 0; c < nv; ++c) x += f(c); return x; };
    auto sum_o = [no](auto f) { double x = 0; for (int m = 0; m < no; ++m) x += f(m); return x; };

    // spin-orbital singles-singles
    gk_s_dens_d_z1t1(k.A1.p(), k.B1.p(), k.Doo.p(), k.Dvv.p(), k.Pvovo.p(), no, nv);
    // The half averages the two orders of A and B. For A = B both products are the same, and what
    // is left is minus the sum over c of A(c,i) * A(c,j).
    add_each(r.Doo, [&](int i, int j, int, int) { return -0.5 * sum_v([&](int c) { return A(c, i) * B(c, j) + B(c, i) * A(c, j); }); });
    add_each(r.Dvv, [&](int a, int b, int, int) { return 0.5 * sum_o([&](int m) { return A(a, m) * B(b, m) + B(a, m) * A(b, m); }); });
    // The virtual of one pair goes with the occupied of the other, a with j and b with i.
    add_each(r.Pvovo, [&](int a, int i, int b, int j) { return -0.5 * (A(a, j) * B(b, i) + B(a, j) * A(b, i)); });
    expect_blocks_near(k, r, "gk_s_dens_d_z1t1");

    // closed-shell singles-singles
    gk_r_dens_d_z1t1(k.A1.p(), k.B1.p(), k.Doo.p(), k.Dvv.p(), k.Pvovo.p(), k.Pvvoo.p(), no, nv);
    // Twice the spin-orbital factor, 2 * 0.5 = 1, because a spatial element stands for both spins.
    add_each(r.Doo, [&](int i, int j, int, int) { return -sum_v([&](int c) { return A(c, i) * B(c, j) + B(c, i) * A(c, j); }); });
    add_each(r.Dvv, [&](int a, int b, int, int) { return sum_o([&](int m) { return A(a, m) * B(b, m) + B(a, m) * A(b, m); }); });
    // Here a goes with i and b with j, the direct pairing, while Pvovo below keeps the crossed
    // one.
    add_each(r.Pvvoo, [&](int a, int b, int i, int j) { return 2 * (A(a, i) * B(b, j) + B(a, i) * A(b, j)); });
    add_each(r.Pvovo, [&](int a, int i, int b, int j) { return -(A(a, j) * B(b, i) + B(a, j) * A(b, i)); });
    expect_blocks_near(k, r, "gk_r_dens_d_z1t1");

    // spin-orbital singles-doubles
    gk_s_dens_d_z1t2(k.A1.p(), k.B2.p(), k.Dvo.p(), k.Pvooo.p(), k.Pvvvo.p(), no, nv);
    // A is a singles and B a doubles array, so there is no second product with the two exchanged.
    add_each(r.Dvo, [&](int b, int j, int, int) {
      return sum_v([&](int a) { return sum_o([&](int i) { return A(a, i) * Y(a, b, i, j); }); }); });
    add_each(r.Pvvvo, [&](int a, int b, int c, int j) { return 0.5 * sum_o([&](int i) { return A(c, i) * Y(a, b, i, j); }); });
    // c is the first index of Y. The inputs have no antisymmetry, so Y(c,a,j,m) and Y(a,c,j,m) are
    // unrelated numbers and the index order counts.
    add_each(r.Pvooo, [&](int a, int i, int j, int m) { return 0.5 * sum_v([&](int c) { return A(c, i) * Y(c, a, j, m); }); });
    expect_blocks_near(k, r, "gk_s_dens_d_z1t2");

    // closed-shell singles-doubles
    gk_r_dens_d_z1t2(k.A1.p(), k.B2.p(), k.Dvo.p(), k.Pvooo.p(), k.Pvvvo.p(), no, nv);
    add_each(r.Dvo, [&](int b, int i, int, int) {
      return 2 * sum_v([&](int c) { return sum_o([&](int m) { return A(c, m) * t(Y, b, c, i, m); }); }); });
    add_each(r.Pvvvo, [&](int a, int b, int c, int i) { return 2 * sum_o([&](int m) { return A(c, m) * t(Y, a, b, m, i); }); });
    // c is the second virtual index here and the first in the spin-orbital sum; for an
    // antisymmetric array that exchange changes the sign, which agrees with the minus.
    add_each(r.Pvooo, [&](int a, int i, int j, int m) { return -2 * sum_v([&](int c) { return A(c, i) * t(Y, a, c, j, m); }); });
    expect_blocks_near(k, r, "gk_r_dens_d_z1t2");

    // spin-orbital doubles-doubles
    gk_s_dens_d_z2t2(k.A2.p(), k.B2.p(), k.Doo.p(), k.Dvv.p(), k.Poooo.p(), k.Pvovo.p(), k.Pvvvv.p(), no, nv);
    // Double sums over two virtuals, two occupied, or one of each, with f receiving the indices in
    // that order.
    auto vv = [&](auto f) { return sum_v([&](int a) { return sum_v([&](int b) { return f(a, b); }); }); };
    auto oo = [&](auto f) { return sum_o([&](int m) { return sum_o([&](int n) { return f(m, n); }); }); };
    auto vo = [&](auto f) { return sum_v([&](int c) { return sum_o([&](int m) { return f(c, m); }); }); };
    add_each(r.Doo, [&](int i, int j, int, int) {
      return -0.25 * sum_o([&](int m) { return vv([&](int a, int b) { return X(a, b, m, i) * Y(a, b, m, j) + Y(a, b, m, i) * X(a, b, m, j); }); }); });
    add_each(r.Dvv, [&](int a, int b, int, int) {
      return 0.25 * sum_v([&](int c) { return oo([&](int m, int n) { return X(a, c, m, n) * Y(b, c, m, n) + Y(a, c, m, n) * X(b, c, m, n); }); }); });
    // The sum runs over a and b freely. For antisymmetric inputs each pair a < b is met twice with
    // equal products, so its weight is 2 * 0.0625 = 0.125.
    add_each(r.Poooo, [&](int i, int j, int m, int n) {
      return 0.0625 * vv([&](int a, int b) { return X(a, b, i, j) * Y(a, b, m, n) + Y(a, b, i, j) * X(a, b, m, n); }); });
    add_each(r.Pvovo, [&](int a, int i, int b, int j) {
      return -0.5 * vo([&](int c, int m) { return X(a, c, j, m) * Y(b, c, i, m) + Y(a, c, j, m) * X(b, c, i, m); }); });
    add_each(r.Pvvvv, [&](int a, int b, int c, int d) {
      return 0.0625 * oo([&](int m, int n) { return X(a, b, m, n) * Y(c, d, m, n) + Y(a, b, m, n) * X(c, d, m, n); }); });
    expect_blocks_near(k, r, "gk_s_dens_d_z2t2");

    // closed-shell doubles-doubles
    gk_r_dens_d_z2t2(k.A2.p(), k.B2.p(), k.Doo.p(), k.Dvv.p(), k.Poooo.p(), k.Pvovo.p(), k.Pvvoo.p(), k.Pvvvv.p(), no, nv);
    // The exchange combination is taken of Y alone; giving it to X as well would count the
    // exchange twice.
    add_each(r.Doo, [&](int i, int j, int, int) {
      return -sum_o([&](int m) { return vv([&](int a, int b) { return X(a, b, m, i) * t(Y, a, b, m, j) + t(Y, a, b, m, i) * X(a, b, m, j); }); }); });
    add_each(r.Dvv, [&](int a, int b, int, int) {
      return sum_v([&](int c) { return oo([&](int m, int n) { return X(a, c, m, n) * t(Y, b, c, m, n) + t(Y, a, c, m, n) * X(b, c, m, n); }); }); });
    add_each(r.Poooo, [&](int i, int j, int m, int n) {
      return 0.5 * vv([&](int a, int b) { return t(Y, a, b, i, j) * X(a, b, m, n) + X(a, b, i, j) * t(Y, a, b, m, n); }); });
    // Four products: c stands second and then first in both arrays, since without pair symmetry
    // the two placements give different numbers.
    add_each(r.Pvovo, [&](int a, int i, int b, int j) {
      return -vo([&](int c, int m) {
        return X(a, c, j, m) * t(Y, b, c, i, m) + X(c, a, j, m) * t(Y, c, b, i, m) + t(Y, a, c, j, m) * X(b, c, i, m) +
               t(Y, c, a, j, m) * X(c, b, i, m); }); });
    // The one sum here with the exchange combination on both arrays.
    add_each(r.Pvvoo, [&](int a, int b, int i, int j) {
      return vo([&](int c, int m) { return t(Y, a, c, i, m) * t(X, b, c, j, m) + t(X, a, c, i, m) * t(Y, b, c, j, m); }); });
    add_each(r.Pvvvv, [&](int a, int b, int c, int d) {
      return 0.5 * oo([&](int m, int n) { return t(Y, a, b, m, n) * X(c, d, m, n) + X(a, b, m, n) * t(Y, c, d, m, n); }); });
    expect_blocks_near(k, r, "gk_r_dens_d_z2t2");

    // the scaled one-particle pieces, the scaled singles and the spin adaptation
    gk_r_dens_d_z2t2_scaled(k.A2.p(), k.B2.p(), k.Doo.p(), k.Dvv.p(), s, no, nv);
    // The same sums as in gk_r_dens_d_z2t2, times s. With s = -0.7 the signs turn: Doo gains 0.7
    // times its sum and Dvv loses 0.7 times its own.
    add_each(r.Doo, [&](int i, int j, int, int) {
      return -s * sum_o([&](int m) { return vv([&](int a, int b) { return X(a, b, m, i) * t(Y, a, b, m, j) + t(Y, a, b, m, i) * X(a, b, m, j); }); }); });
    add_each(r.Dvv, [&](int a, int b, int, int) {
      return s * sum_v([&](int c) { return oo([&](int m, int n) { return X(a, c, m, n) * t(Y, b, c, m, n) + t(Y, a, c, m, n) * X(b, c, m, n); }); }); });
    gk_r_dens_dvo_t1(k.A1.p(), k.Dvo.p(), s, no, nv);
    // With s = -0.7 each element of Dvo changes by -1.4 times A(a,i).
    add_each(r.Dvo, [&](int a, int i, int, int) { return 2 * s * A(a, i); });
    gk_r_amp_t2_spin_adapt(k.A2.p(), k.Pvvoo.p(), s, no, nv);
    // Added to Pvvoo, not stored over it: for X(a,b,i,j) = 0.5 and X(b,a,i,j) = 0.2 the change is
    // -0.7 * (1.0 - 0.2) = -0.56.
    add_each(r.Pvvoo, [&](int a, int b, int i, int j) { return s * t(X, a, b, i, j); });
    expect_blocks_near(k, r, "scaled pieces");
  }
}

// Every kernel once with all outputs given and once with a set of them null
// (the rest left as is); the inputs are the case's arrays or swapped ones.
using Run = std::function<void(Case&, bool swap, bool with_null)>;
struct MemberDensityProducts {
  const char* name;
  Run run;
  // Set only where exchanging A and B leaves every block unchanged for arbitrary inputs. Rows
  // whose lambda leaves the swap argument unnamed ignore it and must stay false.
  bool swap_invariant;  // for inputs without symmetry
};

// The position of a row matters: the last test picks gk_r_dens_d_z2t2 as kMembers[5]. Rows that
// leave the third argument unnamed run the same with and without nulls.
const MemberDensityProducts kMembers[] = {
    {"gk_s_dens_d_z1t1", [](Case& c, bool w, bool n) {
       gk_s_dens_d_z1t1(w ? c.B1.p() : c.A1.p(), w ? c.A1.p() : c.B1.p(), c.Doo.p(), c.Dvv.p(), n ? nullptr : c.Pvovo.p(), c.no, c.nv); }, true},
    {"gk_r_dens_d_z1t1", [](Case& c, bool w, bool n) {
       gk_r_dens_d_z1t1(w ? c.B1.p() : c.A1.p(), w ? c.A1.p() : c.B1.p(), c.Doo.p(), c.Dvv.p(), c.Pvovo.p(), n ? nullptr : c.Pvvoo.p(),
                        c.no, c.nv); }, true},
    {"gk_s_dens_d_z1t2", [](Case& c, bool, bool) { gk_s_dens_d_z1t2(c.A1.p(), c.B2.p(), c.Dvo.p(), c.Pvooo.p(), c.Pvvvo.p(), c.no, c.nv); }, false},
    {"gk_r_dens_d_z1t2", [](Case& c, bool, bool n) {
       gk_r_dens_d_z1t2(c.A1.p(), c.B2.p(), n ? nullptr : c.Dvo.p(), c.Pvooo.p(), c.Pvvvo.p(), c.no, c.nv); }, false},
    {"gk_s_dens_d_z2t2", [](Case& c, bool w, bool n) {
       gk_s_dens_d_z2t2(w ? c.B2.p() : c.A2.p(), w ? c.A2.p() : c.B2.p(), c.Doo.p(), c.Dvv.p(), n ? nullptr : c.Poooo.p(), c.Pvovo.p(),
                        n ? nullptr : c.Pvvvv.p(), c.no, c.nv); }, true},
    {"gk_r_dens_d_z2t2", [](Case& c, bool w, bool n) {
       // Not swap invariant: Dvv contains X(a,c,m,n) * Y(c,b,m,n), which the swap turns into
       // X(c,a,m,n) * Y(b,c,m,n). These agree after summation only for pair-symmetric arrays, the
       // case the last test covers.
       gk_r_dens_d_z2t2(w ? c.B2.p() : c.A2.p(), w ? c.A2.p() : c.B2.p(), n ? nullptr : c.Doo.p(), c.Dvv.p(), c.Poooo.p(),
                        n ? nullptr : c.Pvovo.p(), c.Pvvoo.p(), n ? nullptr : c.Pvvvv.p(), c.no, c.nv); }, false},
    {"gk_r_dens_d_z2t2_scaled", [](Case& c, bool, bool n) {
       gk_r_dens_d_z2t2_scaled(c.A2.p(), c.B2.p(), n ? nullptr : c.Doo.p(), c.Dvv.p(), 0.5, c.no, c.nv); }, false},
    {"gk_r_dens_dvo_t1", [](Case& c, bool, bool) { gk_r_dens_dvo_t1(c.A1.p(), c.Dvo.p(), 0.5, c.no, c.nv); }, false},
    {"gk_r_amp_t2_spin_adapt", [](Case& c, bool, bool) { gk_r_amp_t2_spin_adapt(c.A2.p(), c.Pvvoo.p(), 0.5, c.no, c.nv); }, false},
};

TEST(DensityProducts, HygieneTable) {
  for (const MemberDensityProducts& m : kMembers) {
    // empty spaces: nothing written (sentinel outputs), pool untouched
    for (auto [no, nv] : {std::pair{0, 3}, std::pair{3, 0}}) {
      Case c(no, nv, 5);
      for (Arr* out : c.outputs()) {
        // The storage is replaced while the sizes passed to the kernel stay as they are, so blocks
        // without elements get some to watch too. 7.25 is exact in binary, so the check below can
        // ask for equality.
        out->v.assign(64, 7.25);
      }
      const std::string printed = testing_support::printed([&] { expect_pool_use([&] { m.run(c, false, false); }, 0); });
      EXPECT_EQ(printed, "") << m.name;
      for (Arr* out : c.outputs())
        for (double x : out->v) ASSERT_EQ(x, 7.25) << m.name << " no=" << no << " nv=" << nv;
    }
    // Three equal starting points from one seed: one call, one call with null outputs, and two
    // calls.
    Case full(3, 4, 21), nulled(3, 4, 21), twice(3, 4, 21);
    m.run(full, false, false);
    m.run(nulled, false, true);
    // a null optional output leaves every other block bit-identical, and the
    // skipped block as it was
    const Case fresh(3, 4, 21);
    auto f = full.outputs(), z = nulled.outputs();
    // The cast is needed because outputs() is not const; fresh is only read and keeps the starting
    // values.
    auto e = const_cast<Case&>(fresh).outputs();
    // For gk_r_dens_d_z2t2 the nulled blocks 0, 6 and 8 must match the starting values and the
    // others the full run. Blocks the kernel does not take satisfy both.
    for (size_t n = 0; n < f.size(); ++n)
      EXPECT_TRUE(z[n]->v == f[n]->v || z[n]->v == e[n]->v) << m.name << " block " << n;
    // outputs are added to, never cleared: a second call adds the piece again
    m.run(twice, false, false);
    // If an element starts at 0.25 and one call makes it 0.75, two calls must give 1.25. A kernel
    // that overwrote its output would stay at 0.75, and the differences would be 0 and 0.5.
    m.run(twice, false, false);
    auto t = twice.outputs();
    for (size_t n = 0; n < f.size(); ++n)
      for (size_t q = 0; q < f[n]->v.size(); ++q)
        ASSERT_NEAR(t[n]->v[q] - f[n]->v[q], f[n]->v[q] - e[n]->v[q], 1e-13) << m.name << " block " << n;
    // one-particle pieces symmetric: start from zero blocks
    Case sym(3, 4, 22);
    // The random starting blocks are not symmetric and would hide the symmetry of what is added.
    for (Arr* out : sym.outputs()) out->zero();
    m.run(sym, false, false);
    for (int p = 0; p < 4; ++p) {
      for (int q = 0; q < 4; ++q) {
        // The loops run to nv = 4, but Doo has only no = 3 rows and columns.
        if (p < 3 && q < 3) {
          EXPECT_NEAR(sym.Doo(p, q), sym.Doo(q, p), 1e-14) << m.name;
        }
        EXPECT_NEAR(sym.Dvv(p, q), sym.Dvv(q, p), 1e-14) << m.name;
      }
    }
    if (m.swap_invariant) {
      // The seed of full again, so that only the order of the inputs differs between the two
      // results.
      Case swapped(3, 4, 21);
      m.run(swapped, true, false);
      auto w = swapped.outputs();
      for (size_t n = 0; n < f.size(); ++n) EXPECT_LT(relative_difference(w[n]->v, f[n]->v), 1e-14) << m.name;
    }
  }
}

// The closed-shell doubles-doubles pieces do not change when A and B are
// swapped if both are pair-symmetric, X(a,b,i,j) = X(b,a,j,i).
TEST(DensityProducts, ClosedShellDoublesSwapForPairSymmetricInputs) {
  Case c(3, 4, 31);
  for (Arr* x : {&c.A2, &c.B2}) {
    Arr y = *x;
    // Adds the pair-exchanged element to each one. y has to be a copy, as writing into the array
    // being read would mix in finished elements. Elements 0.3 at (a,b,i,j) and 0.5 at (b,a,j,i)
    // both become 0.8.
    add_each(y, [&](int a, int b, int i, int j) { return (*x)(b, a, j, i); });
    x->v = y.v;
  }
  // Copied after both inputs are symmetrized and before any kernel runs, so the two cases share
  // inputs and starting outputs.
  Case w = c;
  kMembers[5].run(c, false, false);
  kMembers[5].run(w, true, false);
  auto p = c.outputs(), q = w.outputs();
  for (size_t n = 0; n < p.size(); ++n) EXPECT_LT(relative_difference(q[n]->v, p[n]->v), 1e-13) << "block " << n;
}

}  // namespace
}  // namespace kelvane::gen_test
