// The hand-written closed-shell term linear in the singles: on the
// closed-shell correspondence it equals the spin-orbital term (its eight
// printed intermediates contracted in), and it prints the eight labelled
// matrices in their order and shapes at every call, also with s = 0.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "generated/ionised_kernels/ccsd_ionised_row.h"
#include "generated/ionised_kernels/closed_shell_ionised.h"
#include "generated/ionised_kernels/tests/ip_test_support.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::ip_test {
namespace {

// Checks the closed-shell ionised kernels by lifting their inputs and their results to spin
// orbitals and comparing with the spin-orbital kernels run on the lifted inputs. One ClosedCase
// carries a single random system through a test: its blocks in both forms (br closed-shell, bs
// spin-orbital), plus the closed-shell singles t1 and two-hole-one-particle vector x2. The lift
// goes in two steps, u_from_r_* to alpha/beta blocks and then s_* to spin orbitals. Other tests
// check the printed text and the pool blocks taken, without a spin-orbital partner.
struct ClosedCase {
  Shape sh;
  SpinOrbitalSystem sys;
  MoBlockSet bs, br;
  Vec t1, x2;
};

// Both spins get the same counts, so no = 3, nv = 4 gives the shape {3, 3, 4, 4}, 12 singles and
// 36 vector elements. Separate seeds keep t1 and x2 independent of each other.
ClosedCase closed_case(int no, int nv, uint64_t seed) {
  ensure_pool();
  const Shape sh{no, no, nv, nv};
  ClosedCase c{sh, make_system(sh, seed, true), {}, {}, random_values(int64_t{nv} * no, seed + 1),
               random_values(int64_t{nv} * no * no, seed + 2)};
  // Filled only now because both block sets are derived from the system already stored in c; they
  // must come from the same one for the comparisons to mean anything.
  c.bs = s_blocks(c.sys);
  c.br = r_blocks(c.sys);
  return c;
}

TEST(IonisedClosedShell, SinglesTermEqualsSpinOrbital) {
  for (const auto& [no, nv] : {std::pair{3, 4}, std::pair{2, 3}}) {
    const ClosedCase c = closed_case(no, nv, 141);
    Vec r2(c.x2.size(), 0.0);
    // The kernel prints on every call, so its text is captured and dropped here to keep the test
    // log readable.
    testing::internal::CaptureStdout();
    gk_r_ip_s2_x2t1(r2.data(), c.t1.data(), c.x2.data(), c.br.fvo.data(), c.br.rvooo.data(), c.br.rvvvo.data(), 0.5,
                    no, nv);
    testing::internal::GetCapturedStdout();
    const Vec ts = s_singles(u_from_r_singles(c.t1), c.sh);
    // The lift takes both parts of a vector; this term has no one-hole input, so zeros stand in
    // and only the second half is used.
    const auto xs = s_ionised(u_from_r_ionised(Vec(no, 0.0), c.x2, no, nv), c.sh);
    Vec ss(xs.second.size(), 0.0);
    gk_s_ip_s2_x2t1(ss.data(), ts.data(), xs.second.data(), c.bs.fvo.data(), c.bs.rvooo.data(), c.bs.rvvvo.data(),
                    0.5, c.sys.no, c.sys.nv);
    // The closed-shell result is lifted rather than the spin-orbital one reduced, so every element
    // of ss is compared. The factor 0.5 goes to both kernels, which tests the scaling too.
    const auto want = s_ionised(u_from_r_ionised(Vec(no, 0.0), r2, no, nv), c.sh);
    EXPECT_LT(relative_difference(ss, want.second), 1e-12) << "no " << no << " nv " << nv;
  }
}

// The members that complete the closed-shell flavour equal the spin-orbital
// members on the closed-shell correspondence, and give the pool back.
TEST(IonisedClosedShell, CompletingMembersEqualSpinOrbital) {
  for (const auto& [no, nv] : {std::pair{3, 4}, std::pair{2, 3}}) {
    const ClosedCase c = closed_case(no, nv, 171);
    const Vec X2 = pair_symmetrized(random_values(int64_t{nv} * nv * no * no, 5), no, nv);
    const Vec x1 = random_values(no, 6);
    const Vec Xs = s_doubles(u_from_r_doubles(X2, no, nv), c.sh);
    const auto xs = s_ionised(u_from_r_ionised(x1, c.x2, no, nv), c.sh);
    const int so = c.sys.no, sv = c.sys.nv;
    // Term 0 contracts the doubles with x2, term 1 with x1. Outputs start from zero for each term,
    // so an error in one cannot hide in the other.
    for (int term = 0; term < 2; ++term) {
      Vec r2(c.x2.size(), 0.0), ss(xs.second.size(), 0.0);
      // Read before both kernels and again after them, so a block kept by either one shows up.
      const int64_t free_before = gen_test::pool_query('m');
      if (term == 0) {
        gk_r_ip_s2_x2t2(r2.data(), X2.data(), c.x2.data(), c.br.rvvoo.data(), 0.5, no, nv);
        gk_s_ip_s2_x2t2(ss.data(), Xs.data(), xs.second.data(), c.bs.rvvoo.data(), 0.5, so, sv);
      } else {
        gk_r_ip_s2_x1t2(r2.data(), X2.data(), x1.data(), c.br.fvo.data(), c.br.rvooo.data(), c.br.rvvvo.data(), 0.5,
                        no, nv);
        gk_s_ip_s2_x1t2(ss.data(), Xs.data(), xs.first.data(), c.bs.fvo.data(), c.bs.rvooo.data(), c.bs.rvvvo.data(),
                        0.5, so, sv);
      }
      EXPECT_EQ(gen_test::pool_query('m'), free_before);
      const auto want = s_ionised(u_from_r_ionised(Vec(no, 0.0), r2, no, nv), c.sh);
      EXPECT_LT(relative_difference(ss, want.second), 1e-12) << "term " << term << " no " << no;
    }
  }
}

// Label lines and matrix shapes: (rows, numbers per line) in print order.
TEST(IonisedClosedShell, PrintsEightLabelledMatrices) {
  const int no = 2, nv = 3;
  const ClosedCase c = closed_case(no, nv, 151);
  struct Expect {
    const char* label;
    int rows, cols;
  };
  // Quuo and Qvvo occur twice, so the order matters as well as the names. With no = 2 and nv = 3
  // the rows add up to 21, which with 8 labels makes 29 lines.
  const Expect want[] = {{"Quuo:", nv, no * nv}, {"Qvvo:", nv, no * nv}, {"Qvv:", nv, nv},
                         {"Qooo:", no, no * no}, {"Qo:", no, 1},         {"Quuo:", nv, no * nv},
                         {"Qvvo:", nv, no * nv}, {"Qoo:", no, no}};
  // The zero factor catches a kernel that returns early and skips the printing.
  for (double s : {1.0, 0.0}) {
    Vec r2(c.x2.size(), 0.0);
    // The expected size is 2 + 4 + 9 + 36 + 8 = 59, one copy of each distinct matrix: the repeated
    // Quuo and Qvvo are counted once. A failed ASSERT leaves only the lambda, so the pool check
    // still follows.
    gen_test::expect_pool_use(
        [&] {
          testing::internal::CaptureStdout();
          gk_r_ip_s2_x2t1(r2.data(), c.t1.data(), c.x2.data(), c.br.fvo.data(), c.br.rvooo.data(),
                          c.br.rvvvo.data(), s, no, nv);
          // Capture ends before the first assertion, since gtest allows one stdout capture at a
          // time and an early return would leave it open for the next factor.
          const std::string out = testing::internal::GetCapturedStdout();
          std::istringstream lines(out);
          std::string line;
          for (const Expect& e : want) {
            ASSERT_TRUE(std::getline(lines, line));
            EXPECT_EQ(line, e.label);
            for (int r = 0; r < e.rows; ++r) {
              ASSERT_TRUE(std::getline(lines, line));
              std::istringstream nums(line);
              int count = 0;
              double x;
              while (nums >> x) ++count;
              EXPECT_EQ(count, e.cols) << e.label << " row " << r;
              // Twelve characters per number with nothing between or after: six columns make a
              // line of 72.
              EXPECT_EQ(line.size(), size_t(12 * e.cols)) << e.label;
            }
          }
          EXPECT_FALSE(std::getline(lines, line));
        },
        no + no * no + nv * nv + 2 * no * nv * nv + no * no * no);
    if (s == 0.0) {
      for (double e : r2) EXPECT_EQ(e, 0.0);
    }
  }
}

// The closed-shell coupled-cluster sigma on the closed-shell dressing equals
// the spin-orbital sigma on the spin-orbital dressing of the images, for
// singles and doubles that solve nothing (the singles energy included).
TEST(IonisedClosedShell, DressedCcsdSigmaEqualsSpinOrbital) {
  for (const auto& [no, nv] : {std::pair{3, 4}, std::pair{2, 3}, std::pair{1, 2}, std::pair{4, 2}}) {
    ClosedCase c = closed_case(no, nv, 191);
    const Vec T2 = pair_symmetrized(random_values(int64_t{nv} * nv * no * no, 7), no, nv);
    const Vec x1 = random_values(no, 8);
    const int so = c.sys.no, sv = c.sys.nv;
    const Vec ts = s_singles(u_from_r_singles(c.t1), c.sh), Ts = s_doubles(u_from_r_doubles(T2, no, nv), c.sh);
    const auto xs = s_ionised(u_from_r_ionised(x1, c.x2, no, nv), c.sh);
    // The stores must stay alive through the sigma calls, which are handed only ds and dr.
    Vec sstore(s_ip_dressed_size(so, sv)), rstore(r_ip_dressed_size(no, nv));
    const MoBlockSet &bs = c.bs, &br = c.br;
    const SIpDressed ds = s_ip_dress(sstore.data(), ts.data(), bs.foo.data(), bs.fvo.data(), bs.fvv.data(),
                                     bs.roooo.data(), bs.rvooo.data(), bs.rvvoo.data(), bs.rvovo.data(),
                                     bs.rvvvo.data(), so, sv);
    const RIpDressed dr = r_ip_dress(rstore.data(), c.t1.data(), br.foo.data(), br.fvo.data(), br.fvv.data(),
                                     br.roooo.data(), br.rvooo.data(), br.rvvoo.data(), br.rvovo.data(),
                                     br.rvvvo.data(), no, nv);
    EXPECT_NEAR(dr.e_singles, ds.e_singles, 1e-12);
    Vec s1(so), s2(xs.second.size()), r1(no), r2(c.x2.size());
    s_ip_ccsd_sigma(s1.data(), s2.data(), xs.first.data(), xs.second.data(), ds, Ts.data(), bs.rvvoo.data(), so, sv);
    // Taken after the spin-orbital sigma has returned, so the check covers the closed-shell one
    // alone.
    const int64_t free_before = gen_test::pool_query('m');
    r_ip_ccsd_sigma(r1.data(), r2.data(), x1.data(), c.x2.data(), dr, T2.data(), br.rvvoo.data(), no, nv);
    EXPECT_EQ(gen_test::pool_query('m'), free_before);
    const auto want = s_ionised(u_from_r_ionised(r1, r2, no, nv), c.sh);
    EXPECT_LT(max_gap(s1, want.first), 1e-10) << "no " << no << " nv " << nv;
    EXPECT_LT(max_gap(s2, want.second), 1e-10) << "no " << no << " nv " << nv;
  }
}

// The closed-shell dressing and Fock half take one pool block each, sized
// as stated, and give it back; with no occupied or no virtual orbitals
// they write nothing past their (empty) outputs.
TEST(IonisedClosedShell, DressingPoolUse) {
  const int no = 3, nv = 4;
  const ClosedCase c = closed_case(no, nv, 193);
  const int64_t vo = int64_t{nv} * no;
  Vec store(r_ip_dressed_size(no, nv)), s2(vo * no, 0.0);
  // T2 is left unsymmetrized because only pool use is measured here, not values.
  const Vec T2 = random_values(vo * vo, 9), x1 = random_values(no, 10);
  const MoBlockSet& b = c.br;
  // With vo = 12 this expects 9 + 16 + 2 * 144 = 313.
  gen_test::expect_pool_use(
      [&] {
        r_ip_dress(store.data(), c.t1.data(), b.foo.data(), b.fvo.data(), b.fvv.data(), b.roooo.data(),
                   b.rvooo.data(), b.rvvoo.data(), b.rvovo.data(), b.rvvvo.data(), no, nv);
      },
      no * no + nv * nv + 2 * vo * vo);
  gen_test::expect_pool_use(
      [&] { gk_r_ip_s2_x1t2_fov(s2.data(), T2.data(), x1.data(), b.fvo.data(), 1.0, no, nv); }, nv);
  // The store does not vanish with one count at zero: nv * nv = 25 remains without occupied
  // orbitals, and no^2 + no^4 = 272 without virtual ones.
  EXPECT_EQ(r_ip_dressed_size(0, 5), 25);
  EXPECT_EQ(r_ip_dressed_size(4, 0), 16 + 256);
}

}  // namespace
}  // namespace kelvane::ip_test
