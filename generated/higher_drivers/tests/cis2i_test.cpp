// CIS2I against its second-order operator built densely: the one-hole block
// and the two-hole-one-particle couplings from the determinant oracle's
// matrices of one electron fewer, the pair-correlation terms from their
// formula. Every printed root is a root of that operator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "generated/higher_drivers/cis2i.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"

namespace kelvane::higher_test {
namespace {

const char* const kSevenCis2i[7] = {"ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Rvooo", "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo"};

// Column l of the dense No x No operator is its action on the hole l: the
// oracle's <1h|H_N|1h> and <1h|H_N|2h1p> (-D2)^-1 <2h1p|H_N|1h>, D2 from the
// diagonal Fock elements, then the pair terms
//   x1(i) E2 + 1/4 sum_jab [T(ab,ij) sum_l x1(l) R(ab,jl) + R(ab,ij) sum_l x1(l) T(ab,jl)]
// with T = R / (F_ii + F_jj - F_aa - F_bb) and E2 = <T,R>/4.
Vec dense_operator(const bf::SpinOrbitalSystem& sys, const MoBlockSet& b) {
  const int no = b.no, nv = b.nv;
  auto fo = [&](int i) { return b.foo[i * (no + 1)]; };
  auto fv = [&](int a) { return b.fvv[a * (nv + 1)]; };
  auto vvoo = [&](int a, int bb, int i, int j) { return a + nv * (bb + nv * (i + int64_t{no} * j)); };
  Vec T(b.rvvoo.size());
  double e2 = 0.0;
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int bb = 0; bb < nv; ++bb)
        for (int a = 0; a < nv; ++a) {
          const int64_t p = vvoo(a, bb, i, j);
          T[p] = b.rvvoo[p] / (fo(i) + fo(j) - fv(a) - fv(bb));
          e2 += 0.25 * T[p] * b.rvvoo[p];
        }
  Vec M(int64_t{no} * no, 0.0);
  for (int l = 0; l < no; ++l) {
    Vec x1(no, 0.0);
    x1[l] = 1.0;
    const oracle::SparseState h = oracle::apply_normal_hamiltonian(sys.ints, no, oracle::ionise(x1.data(), 1, no, nv));
    Vec s1 = oracle::ionised_amplitudes(h, 1, no, nv), x2 = oracle::ionised_amplitudes(h, 2, no, nv);
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i)
        for (int a = 0; a < nv; ++a) {
          double& x = x2[a + nv * (i + int64_t{no} * j)];
          x = i == j ? 0.0 : x / (fo(i) + fo(j) - fv(a));
        }
    const Vec back = oracle::ionised_amplitudes(
        oracle::apply_normal_hamiltonian(sys.ints, no, oracle::ionise(x2.data(), 2, no, nv)), 1, no, nv);
    for (int i = 0; i < no; ++i) {
      double pair = e2 * x1[i];
      for (int j = 0; j < no; ++j)
        for (int bb = 0; bb < nv; ++bb)
          for (int a = 0; a < nv; ++a)
            pair += 0.25 * (T[vvoo(a, bb, i, j)] * b.rvvoo[vvoo(a, bb, j, l)] +
                            b.rvvoo[vvoo(a, bb, i, j)] * T[vvoo(a, bb, j, l)]);
      M[i + int64_t{no} * l] = s1[i] + back[i] + pair;
    }
  }
  return M;
}

class Cis2i : public StoreTest {};

// Shapes with no beta electron, with both spins and with two electrons;
// diagonal and general Fock blocks (Fvo non-zero in both). The zeroth-order
// roots are those of -Foo, the operator is symmetric ("a=" at rounding
// level), the trace of the printed "H:" is that of the dense operator and
// "E:" holds its roots; the pool is back and nothing is written.
TEST_F(Cis2i, RootsAreThoseOfTheOracleOperator) {
  struct Case {
    bf::Shape shape;
    uint64_t seed;
    bool diagonal;
  };
  const Case cases[] = {{{3, 0, 3, 0}, 301, true}, {{2, 1, 2, 3}, 302, false}, {{1, 1, 2, 2}, 303, true},
                        {{2, 2, 2, 2}, 304, false}};
  for (const Case& c : cases) {
    fresh_store();
    const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system(c.shape, c.seed, false, c.diagonal), 0.5);
    const MoBlockSet b = bf::s_blocks(sys);
    write_blocks(b);
    const int no = b.no;
    const Vec M = dense_operator(sys, b);
    Vec foo(b.foo);
    for (double& x : foo) x = -x;
    const Vec want0 = eigenvalues(foo, no), want = eigenvalues(M, no);

    const int64_t free_before = gen_test::pool_query('m');
    const std::string out = testing_support::printed([&] { gen_s_cis2i(kSevenCis2i, no, b.nv, 1); });
    EXPECT_EQ(gen_test::pool_query('m'), free_before);
    const Vec e0 = list_after(out, "E0:", no), h = list_after(out, "H:", int64_t{no} * (no + 1) / 2),
              e = list_after(out, "E:", no);
    ASSERT_EQ(e.size(), size_t(no)) << out;
    ASSERT_EQ(h.size(), size_t(no) * (no + 1) / 2) << out;
    EXPECT_LT(last_value(out, "a="), 1e-12) << out;
    double trace = 0.0, want_trace = 0.0;
    for (int k = 0; k < no; ++k) trace += h[k * (k + 3) / 2], want_trace += M[k * (no + 1)];
    EXPECT_NEAR(trace, want_trace, 1e-7);
    for (int k = 0; k < no; ++k) {
      EXPECT_NEAR(e0[k], want0[k], 2e-8) << "zeroth order " << k;
      EXPECT_NEAR(e[k], want[k], 2e-8) << "root " << k;
    }
    EXPECT_FALSE(rec_exists("ci_Doo"));
  }
}

// No virtual orbitals: nothing couples, so the second-order roots are the
// orbital ionisation energies themselves and the pool is back.
TEST_F(Cis2i, WithoutVirtualsTheRootsAreTheZerothOrder) {
  const MoBlockSet b = bf::s_blocks(bf::make_system({2, 1, 0, 0}, 305, false, false));
  write_blocks(b);
  const int64_t free_before = gen_test::pool_query('m');
  const std::string out = testing_support::printed([&] { gen_s_cis2i(kSevenCis2i, b.no, 0, 1); });
  EXPECT_EQ(gen_test::pool_query('m'), free_before);
  const Vec e0 = list_after(out, "E0:", b.no), e = list_after(out, "E:", b.no);
  ASSERT_EQ(e.size(), size_t(b.no)) << out;
  for (int k = 0; k < b.no; ++k) EXPECT_EQ(e[k], e0[k]) << k;
}

}  // namespace
}  // namespace kelvane::higher_test
