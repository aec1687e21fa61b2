// The trilinear doubles kernels: the spin-orbital member against the
// determinant oracle, the unrestricted and closed-shell members against the
// spin-orbital one on spin images, and the empty-space and pool table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::block_fixture {
namespace {

int64_t doubles_size(int no, int nv) { return int64_t{nv} * nv * no * no; }

// Doubles coefficients of (H - E_ref) 1/2 T2^2 |ref>: only the de-exciting
// two-electron part reaches the doubles, so this is what the kernel adds for
// X2 = Y2 = T2, Z2 = Rvvoo and s = 1, disconnected term included.
TEST(CcTrilinear, SpinOrbitalMatchesOracle) {
  ensure_pool();
  for (auto [no, nv] : {std::pair{4, 4}, std::pair{3, 5}}) {
    const SpinOrbitalSystem sys = make_system(Shape{no, 0, nv, 0}, 71 + no);
    const MoBlockSet b = s_blocks(sys);
    const std::vector<double> t2 = antisymmetrized(random_values(doubles_size(no, nv), 5 + no), no, nv);
    const auto ref = oracle::reference_state(no);
    const auto tt = oracle::excite(t2.data(), 2, no, nv, oracle::excite(t2.data(), 2, no, nv, ref));
    auto hn = oracle::project(oracle::apply_normal_hamiltonian(sys.ints, no, tt), no, 2);
    std::vector<double> want = oracle::amplitudes(hn, 2, no, nv);
    double largest = 0.0;
    for (double& x : want) largest = std::max(largest, std::fabs(x *= 0.5));
    ASSERT_GT(largest, 1e-3);
    std::vector<double> got(t2.size(), 0.0);
    gk_s_cc_r2_x2y2(got.data(), t2.data(), t2.data(), b.rvvoo.data(), 1.0, no, nv);
    EXPECT_LT(relative_difference(got, want), 1e-12) << no << " " << nv;
  }
}

// The three output blocks equal the aa, bb and ab blocks of the spin-orbital
// kernel on the spin images (also with an empty beta space).
TEST(CcTrilinear, UnrestrictedMatchesSpinImage) {
  ensure_pool();
  for (Shape sh : {Shape{3, 2, 4, 5}, Shape{3, 0, 4, 5}}) {
    const UDoubles x = random_u_doubles(sh, 11), y = random_u_doubles(sh, 21), z = random_u_doubles(sh, 31);
    const std::vector<double> xs = s_doubles(x, sh), ys = s_doubles(y, sh), zs = s_doubles(z, sh);
    std::vector<double> rs = random_values(xs.size(), 41);
    const UDoubles start = u_doubles(rs, sh);
    gk_s_cc_r2_x2y2(rs.data(), xs.data(), ys.data(), zs.data(), 0.7, sh.no(), sh.nv());
    const UDoubles want = u_doubles(rs, sh);
    UDoubles got = start;
    gk_u_cc_r2_x2y2(got.aa.data(), got.bb.data(), got.ab.data(), x.aa.data(), x.bb.data(), x.ab.data(), y.aa.data(),
                    y.bb.data(), y.ab.data(), z.aa.data(), z.bb.data(), z.ab.data(), 0.7, sh.noa, sh.nob, sh.nva, sh.nvb);
    EXPECT_LT(relative_difference(got.aa, want.aa), 1e-13);
    EXPECT_LT(relative_difference(got.bb, want.bb), 1e-13);
    EXPECT_LT(relative_difference(got.ab, want.ab), 1e-13);
  }
}

// For pair-symmetric inputs the closed-shell kernel adds the alpha-beta block
// of the spin-orbital kernel on the closed-shell images, and the increment is
// pair-symmetric.
TEST(CcTrilinear, ClosedShellMatchesSpinImage) {
  ensure_pool();
  const int no = 3, nv = 4;
  const Shape sh{no, no, nv, nv};
  const int64_t n = doubles_size(no, nv);
  const std::vector<double> x = pair_symmetrized(random_values(n, 12), no, nv),
                            y = pair_symmetrized(random_values(n, 22), no, nv),
                            z = pair_symmetrized(random_values(n, 32), no, nv);
  const std::vector<double> xs = s_doubles(u_from_r_doubles(x, no, nv), sh),
                            ys = s_doubles(u_from_r_doubles(y, no, nv), sh),
                            zs = s_doubles(u_from_r_doubles(z, no, nv), sh);
  std::vector<double> rs(xs.size(), 0.0), got(n, 0.0);
  gk_s_cc_r2_x2y2(rs.data(), xs.data(), ys.data(), zs.data(), -1.3, 2 * no, 2 * nv);
  gk_r_cc_r2_x2y2(got.data(), x.data(), y.data(), z.data(), -1.3, no, nv);
  EXPECT_LT(relative_difference(got, u_doubles(rs, sh).ab), 1e-13);
  EXPECT_LT(relative_difference(got, pair_symmetrized(got, no, nv)), 1e-14);
}

// Empty spaces touch nothing; every call leaves the pool as it found it with
// one block of the stated scratch as its peak.
TEST(CcTrilinear, EmptySpacesAndPool) {
  struct Case {
    const char* name;
    std::function<void(std::function<double*()> p, int no, int nv)> run;
    std::function<int64_t(int64_t no, int64_t nv)> scratch;
  };
  const Case cases[] = {
      {"s", [](auto p, int no, int nv) { gk_s_cc_r2_x2y2(p(), p(), p(), p(), 1.0, no, nv); },
       [](int64_t o, int64_t v) { return o * o * o * o + o * o * v * v + o * o + v * v; }},
      {"r", [](auto p, int no, int nv) { gk_r_cc_r2_x2y2(p(), p(), p(), p(), 1.0, no, nv); },
       [](int64_t o, int64_t v) { return o * o * o * o + 2 * o * o * v * v + o * o + v * v; }},
      {"u", [](auto p, int no, int nv) {
         gk_u_cc_r2_x2y2(p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), 1.0, no, no, nv, nv); },
       [](int64_t o, int64_t v) { return 3 * o * o * o * o + 6 * o * o * v * v + 2 * o * o + 2 * v * v; }},
  };
  for (const Case& c : cases) {
    for (auto [no, nv] : {std::pair{0, 3}, std::pair{2, 0}}) {
      gen_test::Sentinels s;
      gen_test::expect_pool_use([&] { c.run([&] { return s.make(); }, no, nv); }, c.scratch(no, nv));
      EXPECT_TRUE(s.untouched()) << c.name << " " << no << " " << nv;
    }
    const int no = 2, nv = 3;
    std::vector<std::vector<double>> bufs;
    gen_test::expect_pool_use(
        [&] {
          c.run([&] { return bufs.emplace_back(random_values(doubles_size(no, nv), bufs.size() + 3)).data(); }, no, nv);
        },
        c.scratch(no, nv));
  }
  ensure_pool();
}

}  // namespace
}  // namespace kelvane::block_fixture
