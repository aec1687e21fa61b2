// The tau products and the singles contractions: worked numbers, the
// defining sums on random arrays, the unrestricted and closed-shell flavours
// against the spin-orbital one on spin images, and the hygiene cases.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "runtime/tests/test_support.h"

namespace kelvane::gen_test {
namespace {

namespace bf = kelvane::block_fixture;

// Checks the kernels that add products of two singles arrays to a doubles array, and those that
// contract doubles with singles. Hand-worked values come first, then plain loops over random
// arrays. The three flavours are tied together by expanding unrestricted or closed-shell input to
// spin orbitals, running the spin-orbital kernel and comparing the matching blocks. The kernels
// update their first arguments in place, so reference copies must be taken before a call.
TEST(TauProducts, WorkedNumbers) {
  // T1(0,0) = 1, T1(1,1) = 2, No = Nv = 2, s = 1/2, T1 in both slots.
  const std::vector<double> t1 = {1, 0, 0, 2};
  // The first index runs fastest: at(0, 1, 0, 1) = 0 + 2 * (1 + 2 * (0 + 2 * 1)) = 10.
  auto at = [](int a, int b, int i, int j) { return a + 2 * (b + 2 * (i + 2 * j)); };
  std::vector<double> xs(16, 0.0), xr(16, 0.0);
  // With T1 in both slots the two direct products are equal, so s = 1/2 leaves one T1(a,i) *
  // T1(b,j).
  gk_s_cc_tau_t1t1(xs.data(), t1.data(), t1.data(), 0.5, 2, 2);
  gk_r_cc_tau_t1t1(xr.data(), t1.data(), t1.data(), 0.5, 2, 2);
  std::vector<double> ws(16, 0.0), wr(16, 0.0);
  // T1(0,0) * T1(1,1) = 2 appears with a plus sign where a pairs with i, and with a minus sign
  // where it pairs with j. Elements such as (0, 0, 0, 0) cancel, 1 - 1 = 0, in the spin-orbital
  // result but survive in the closed-shell one. All values are exact in binary, so plain equality
  // holds.
  ws[at(0, 1, 0, 1)] = ws[at(1, 0, 1, 0)] = 2;
  ws[at(1, 0, 0, 1)] = ws[at(0, 1, 1, 0)] = -2;
  wr[at(0, 0, 0, 0)] = 1;
  wr[at(1, 1, 1, 1)] = 4;
  wr[at(0, 1, 0, 1)] = wr[at(1, 0, 1, 0)] = 2;
  EXPECT_EQ(xs, ws);
  EXPECT_EQ(xr, wr);
}

TEST(TauProducts, KernelsEqualTheirDefiningSums) {
  for (auto [no, nv] : {std::pair{3, 4}, std::pair{2, 5}}) {
    std::mt19937 g(3);
    Arr T({nv, no}, g), U({nv, no}, g), X({nv, nv, no, no}, g), R1({nv, no}, g);
    const double s = -1.0 / 3.0;
    // X is both the starting value of the doubles and the operand of the contractions. The
    // products go into copies, so the contractions and the loops below read the same unchanged X.
    Arr xs = X, xr = X, rs = R1, rr = R1;
    gk_s_cc_tau_t1t1(xs.p(), T.p(), U.p(), s, no, nv);
    gk_r_cc_tau_t1t1(xr.p(), T.p(), U.p(), s, no, nv);
    gk_s_cc_r1_x2t1(rs.p(), T.p(), X.p(), s, no, nv);
    gk_r_cc_r1_x2t1(rr.p(), T.p(), X.p(), s, no, nv);
    Arr ws = X, wr = X, vs = R1, vr = R1;
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i)
        for (int b = 0; b < nv; ++b)
          for (int a = 0; a < nv; ++a) {
            const double direct = T(a, i) * U(b, j) + U(a, i) * T(b, j);
            wr(a, b, i, j) += s * direct;
            // The spin-orbital form subtracts the direct products with i and j exchanged. T and U
            // differ here, so both orders of the two factors have to be present.
            ws(a, b, i, j) += s * (direct - T(a, j) * U(b, i) - U(a, j) * T(b, i));
          }
    for (int i = 0; i < no; ++i)
      for (int a = 0; a < nv; ++a) {
        double plain = 0, tilde = 0;
        for (int k = 0; k < no; ++k)
          for (int c = 0; c < nv; ++c) {
            // The closed-shell kernel must match the tilde sum, twice the doubles minus their
            // virtual-exchanged partner, and the spin-orbital one the plain sum.
            plain += X(a, c, i, k) * T(c, k);
            tilde += (2 * X(a, c, i, k) - X(c, a, i, k)) * T(c, k);
          }
        vs(a, i) += s * plain;
        vr(a, i) += s * tilde;
      }
    EXPECT_LT(relative_difference(xs.v, ws.v), 1e-14);
    EXPECT_LT(relative_difference(xr.v, wr.v), 1e-14);
    EXPECT_LT(relative_difference(rs.v, vs.v), 1e-14);
    EXPECT_LT(relative_difference(rr.v, vr.v), 1e-14);
  }
}

// U equals the aa, bb, ab blocks of S on the spin image; R equals the
// alpha-beta block of S on the closed-shell image.
TEST(TauProducts, FlavoursAgreeOnSpinImages) {
  // The second shape has no beta electrons, so its bb and ab blocks are empty and only aa carries
  // numbers.
  for (bf::Shape sh : {bf::Shape{3, 2, 4, 5}, bf::Shape{3, 0, 4, 5}}) {
    const bf::USingles t = bf::random_u_singles(sh, 41), u = bf::random_u_singles(sh, 43);
    bf::UDoubles x = bf::random_u_doubles(sh, 45);
    // The spin-orbital image has to be taken before the unrestricted kernel changes x in place;
    // both updates then start from the same doubles.
    std::vector<double> xs = bf::s_doubles(x, sh);
    gk_s_cc_tau_t1t1(xs.data(), bf::s_singles(t, sh).data(), bf::s_singles(u, sh).data(), 0.5, sh.no(), sh.nv());
    gk_u_cc_tau_t1t1(x.aa.data(), x.bb.data(), x.ab.data(), t.a.data(), t.b.data(), u.a.data(), u.b.data(), 0.5, sh.noa,
                     sh.nob, sh.nva, sh.nvb);
    const bf::UDoubles back = bf::u_doubles(xs, sh);
    EXPECT_LT(relative_difference(x.aa, back.aa), 1e-14);
    EXPECT_LT(relative_difference(x.bb, back.bb), 1e-14);
    EXPECT_LT(relative_difference(x.ab, back.ab), 1e-14);
  }
  const int no = 3, nv = 4;
  const bf::Shape sh{no, no, nv, nv};
  const std::vector<double> t1 = bf::random_values(int64_t{nv} * no, 51), u1 = bf::random_values(int64_t{nv} * no, 52);
  // The random doubles are pair-symmetrized before being expanded to a spin image; the image is
  // again built before xr is updated.
  std::vector<double> xr = bf::pair_symmetrized(bf::random_values(int64_t{nv} * nv * no * no, 53), no, nv);
  std::vector<double> xs = bf::s_doubles(bf::u_from_r_doubles(xr, no, nv), sh);
  gk_s_cc_tau_t1t1(xs.data(), bf::s_singles(bf::u_from_r_singles(t1), sh).data(),
                   bf::s_singles(bf::u_from_r_singles(u1), sh).data(), 0.5, sh.no(), sh.nv());
  gk_r_cc_tau_t1t1(xr.data(), t1.data(), u1.data(), 0.5, no, nv);
  EXPECT_LT(relative_difference(bf::u_doubles(xs, sh).ab, xr), 1e-14);
}

TEST(TauProducts, HygieneTable) {
  // Each member asks the factory p for a fresh pointer per array argument, so kernels with three
  // and seven arrays fit one table.
  struct Member {
    const char* name;
    std::function<void(std::function<double*()>, double s, int no, int nv)> run;
  };
  const Member members[] = {
      {"gk_s_cc_tau_t1t1", [](auto p, double s, int no, int nv) { gk_s_cc_tau_t1t1(p(), p(), p(), s, no, nv); }},
      {"gk_u_cc_tau_t1t1", [](auto p, double s, int no, int nv) {
         // The same no and nv serve both spins, so a zero extent empties alpha and beta together;
         // the case of empty beta alone follows after the loop.
         gk_u_cc_tau_t1t1(p(), p(), p(), p(), p(), p(), p(), s, no, no, nv, nv); }},
      {"gk_r_cc_tau_t1t1", [](auto p, double s, int no, int nv) { gk_r_cc_tau_t1t1(p(), p(), p(), s, no, nv); }},
      {"gk_s_cc_r1_x2t1", [](auto p, double s, int no, int nv) { gk_s_cc_r1_x2t1(p(), p(), p(), s, no, nv); }},
      {"gk_r_cc_r1_x2t1", [](auto p, double s, int no, int nv) { gk_r_cc_r1_x2t1(p(), p(), p(), s, no, nv); }},
  };
  for (const Member& m : members) {
    // empty spaces touch nothing; s = 0 changes nothing; no pool, no output
    for (auto [no, nv, s] : {std::tuple{0, 2, 1.0}, std::tuple{2, 0, 1.0}, std::tuple{2, 2, 0.0}}) {
      Sentinels sent;
      const std::string out = testing_support::printed(
          [&, no = no, nv = nv, s = s] { expect_pool_use([&] { m.run([&] { return sent.make(); }, s, no, nv); }, 0); });
      EXPECT_EQ(out, "") << m.name;
      EXPECT_TRUE(sent.untouched()) << m.name << " no=" << no << " nv=" << nv << " s=" << s;
    }
  }
  // the unrestricted product with no beta electrons changes the alpha block only
  const bf::Shape sh{3, 0, 4, 5};
  // Only the alpha arrays are real: aa has 4 * 4 * 3 * 3 = 144 elements. The bb and ab outputs and
  // both beta singles are sentinels, which the kernel must leave untouched when nob is 0.
  const bf::USingles t = bf::random_u_singles(sh, 61);
  Sentinels sent;
  std::vector<double> aa(int64_t{4} * 4 * 3 * 3, 0.0);
  gk_u_cc_tau_t1t1(aa.data(), sent.make(), sent.make(), t.a.data(), sent.make(), t.a.data(), sent.make(), 1.0, 3, 0, 4, 5);
  EXPECT_TRUE(sent.untouched());
  // The alpha block must have changed, which rules out a kernel that returns early as soon as one
  // spin is empty.
  EXPECT_NE(aa, std::vector<double>(aa.size(), 0.0));
}

}  // namespace
}  // namespace kelvane::gen_test
