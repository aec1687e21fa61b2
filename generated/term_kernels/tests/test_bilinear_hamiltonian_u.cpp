// The unrestricted Hamiltonian terms bilinear in two singles-and-doubles
// vectors: equal to the spin-orbital kernel on the spin images of one system
// (also with no beta electrons), both outputs give one coupling, the mirror
// case gives beta outputs equal to the alpha ones, and the pool and zero
// rules hold.
#include <gtest/gtest.h>

#include <cmath>

#include "generated/term_kernels/bilinear_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::block_fixture {
namespace {

constexpr double kTolBilinearHamiltonianU = 1e-11;

double dot_bilinear_hamiltonian_u(const std::vector<double>& x, const std::vector<double>& y) {
  double s = 0.0;
  for (size_t k = 0; k < x.size(); ++k) s += x[k] * y[k];
  return s;
}

struct UVector {
  USingles t1;
  UDoubles t2;
};
UVector random_u_bilinear_hamiltonian_u(Shape sh, uint64_t seed) { return {random_u_singles(sh, seed), random_u_doubles(sh, seed + 1)}; }

// Adds the kernel's terms to r (singles in r.t1, doubles in r.t2).
void u_terms(UVector& r, const MoBlockSetU& b, const UVector& x, const UVector& y) {
  const auto& R = b.r;
  gk_u_ci_r12_bilinear_h(r.t1.a.data(), r.t1.b.data(), r.t2.aa.data(), r.t2.bb.data(), r.t2.ab.data(), x.t1.a.data(),
                         x.t1.b.data(), x.t2.aa.data(), x.t2.bb.data(), x.t2.ab.data(), y.t1.a.data(), y.t1.b.data(),
                         y.t2.aa.data(), y.t2.bb.data(), y.t2.ab.data(), b.foo[0].data(), b.foo[1].data(),
                         b.fvv[0].data(), b.fvv[1].data(), R[kOooo][kAa].data(), R[kOooo][kBb].data(),
                         R[kOooo][kAb].data(), R[kVovo][kAa].data(), R[kVovo][kBb].data(), R[kVovo][kAb].data(),
                         R[kVovo][kBa].data(), R[kVvoo][kAb].data(), R[kVvvv][kAa].data(), R[kVvvv][kBb].data(),
                         R[kVvvv][kAb].data(), b.noa, b.nob, b.nva, b.nvb);
}

UVector zeros_like(const UVector& x) {
  UVector z = x;
  for (auto* v : {&z.t1.a, &z.t1.b, &z.t2.aa, &z.t2.bb, &z.t2.ab}) std::fill(v->begin(), v->end(), 0.0);
  return z;
}

TEST(BilinearHamiltonianU, EqualsSpinOrbitalOnTheSpinImages) {
  ensure_pool();
  const Shape shapes[] = {{3, 2, 4, 5}, {3, 0, 4, 5}, {2, 3, 5, 4}, {2, 2, 3, 3}};
  for (const Shape& sh : shapes) {
    SCOPED_TRACE(testing::Message() << sh.noa << " " << sh.nob << " " << sh.nva << " " << sh.nvb);
    const SpinOrbitalSystem sys = make_system(sh, 41);
    const MoBlockSetU ub = u_blocks(sys);
    const MoBlockSet sb = s_blocks(sys);
    const UVector x = random_u_bilinear_hamiltonian_u(sh, 3), y = random_u_bilinear_hamiltonian_u(sh, 7);
    // Outputs that do not start at zero receive the same additions.
    const UVector start = random_u_bilinear_hamiltonian_u(sh, 11);
    UVector r = start;
    u_terms(r, ub, x, y);
    std::vector<double> s1 = s_singles(start.t1, sh), s2 = s_doubles(start.t2, sh);
    gk_s_ci_r12_bilinear_h(s1.data(), s2.data(), s_singles(x.t1, sh).data(), s_doubles(x.t2, sh).data(),
                           s_singles(y.t1, sh).data(), s_doubles(y.t2, sh).data(), sb.foo.data(), sb.fvv.data(),
                           sb.roooo.data(), sb.rvovo.data(), sb.rvvvv.data(), sh.no(), sh.nv());
    const USingles u1 = u_singles(s1, sh);
    const UDoubles u2 = u_doubles(s2, sh);
    EXPECT_LT(relative_difference(r.t1.a, u1.a), kTolBilinearHamiltonianU);
    EXPECT_LT(relative_difference(r.t1.b, u1.b), kTolBilinearHamiltonianU);
    EXPECT_LT(relative_difference(r.t2.aa, u2.aa), kTolBilinearHamiltonianU);
    EXPECT_LT(relative_difference(r.t2.bb, u2.bb), kTolBilinearHamiltonianU);
    EXPECT_LT(relative_difference(r.t2.ab, u2.ab), kTolBilinearHamiltonianU);
    // From zero, the singles product equals the doubles product.
    UVector z = zeros_like(x);
    u_terms(z, ub, x, y);
    const double singles = dot_bilinear_hamiltonian_u(x.t1.a, z.t1.a) + dot_bilinear_hamiltonian_u(x.t1.b, z.t1.b);
    const double doubles = dot_bilinear_hamiltonian_u(x.t2.ab, z.t2.ab) + 0.25 * (dot_bilinear_hamiltonian_u(x.t2.aa, z.t2.aa) + dot_bilinear_hamiltonian_u(x.t2.bb, z.t2.bb));
    EXPECT_GT(std::fabs(singles), 1e-4);
    EXPECT_NEAR(singles, doubles, 1e-12 * (1.0 + std::fabs(singles)));
  }
}

// Equal alpha and beta orbitals and operands (mixed operands unchanged when
// both index pairs are exchanged): the beta outputs are the alpha ones and
// R2ab keeps that symmetry.
TEST(BilinearHamiltonianU, MirrorCaseGivesEqualSpinOutputs) {
  ensure_pool();
  const int no = 3, nv = 4;
  const Shape sh{no, no, nv, nv};
  const MoBlockSetU b = u_blocks(make_system(sh, 53, /*closed=*/true));
  auto mirrored = [&](uint64_t seed) {
    UVector x = random_u_bilinear_hamiltonian_u(sh, seed);
    x.t1.b = x.t1.a;
    x.t2.bb = x.t2.aa;
    x.t2.ab = pair_symmetrized(x.t2.ab, no, nv);
    return x;
  };
  const UVector x = mirrored(5), y = mirrored(9);
  UVector r = zeros_like(x);
  u_terms(r, b, x, y);
  EXPECT_GT(relative_difference(r.t1.b, std::vector<double>(r.t1.b.size(), 0.0)), 1e-3);
  EXPECT_LT(relative_difference(r.t1.b, r.t1.a), kTolBilinearHamiltonianU);
  EXPECT_LT(relative_difference(r.t2.bb, r.t2.aa), kTolBilinearHamiltonianU);
  EXPECT_LT(relative_difference(pair_symmetrized(r.t2.ab, no, nv), r.t2.ab), kTolBilinearHamiltonianU);
}

// The scratch is taken at its stated size and given back, for empty counts
// too (which add nothing); zero operands leave the outputs they must.
TEST(BilinearHamiltonianU, PoolZeroCountsAndZeroOperands) {
  using gen_test::expect_pool_use;
  const Shape sh{3, 2, 4, 5};
  const MoBlockSetU b = u_blocks(make_system(sh, 61));
  const UVector x = random_u_bilinear_hamiltonian_u(sh, 13), y = random_u_bilinear_hamiltonian_u(sh, 17), start = random_u_bilinear_hamiltonian_u(sh, 19);
  UVector r = start;
  expect_pool_use([&] { u_terms(r, b, x, y); }, gk_u_ci_r12_bilinear_h_scratch(3, 2, 4, 5));
  EXPECT_EQ(gk_u_ci_r12_bilinear_h_scratch(3, 2, 4, 5),
            5 * 12 + 5 * 10 + 4 * 9 + 4 * 4 + 4 * 16 + 4 * 25 + 2 * 81 + 2 * 16 + 3 * 108 + 3 * 40 + 3 * 36 + 3 * 90 +
                3 * 48 + 3 * 144 + 3 * 100 + 2 * 225 + 2 * 64 + 5 * 120 + 192 + 250 + 300 + 160);
  // 64-bit sizes: each product fits in 32 bits, their sum does not.
  EXPECT_GT(gk_u_ci_r12_bilinear_h_scratch(10, 10, 500, 500), 4 * int64_t{1250000000});
  // Zero counts: the sentinels stay as they were.
  const Shape empties[] = {{0, 0, 0, 0}, {0, 0, 4, 5}, {3, 2, 0, 0}};
  for (const Shape& e : empties) {
    gen_test::Sentinels s;
    std::vector<double*> p(30);
    for (double*& q : p) q = s.make();
    expect_pool_use(
        [&] {
          gk_u_ci_r12_bilinear_h(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12],
                                 p[13], p[14], p[15], p[16], p[17], p[18], p[19], p[20], p[21], p[22], p[23], p[24],
                                 p[25], p[26], p[27], p[28], p[29], e.noa, e.nob, e.nva, e.nvb);
        },
        gk_u_ci_r12_bilinear_h_scratch(e.noa, e.nob, e.nva, e.nvb));
    EXPECT_TRUE(s.untouched());
  }
  // Y1 zero or Y2 zero: nothing changes; X2 zero: the singles stay; X1 zero:
  // the doubles stay.
  const UVector z = zeros_like(x);
  struct Case {
    bool zx1, zx2, zy1, zy2, singles_stay, doubles_stay;
  };
  const Case cases[] = {{false, false, true, false, true, true},
                        {false, false, false, true, true, true},
                        {false, true, false, false, true, false},
                        {true, false, false, false, false, true}};
  for (const Case& c : cases) {
    UVector xx = x, yy = y;
    if (c.zx1) xx.t1 = z.t1;
    if (c.zx2) xx.t2 = z.t2;
    if (c.zy1) yy.t1 = z.t1;
    if (c.zy2) yy.t2 = z.t2;
    UVector q = start;
    u_terms(q, b, xx, yy);
    EXPECT_EQ(q.t1.a == start.t1.a && q.t1.b == start.t1.b, c.singles_stay);
    EXPECT_EQ(q.t2.aa == start.t2.aa && q.t2.bb == start.t2.bb && q.t2.ab == start.t2.ab, c.doubles_stay);
  }
}

}  // namespace
}  // namespace kelvane::block_fixture
