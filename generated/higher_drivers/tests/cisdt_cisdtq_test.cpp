// The spin-orbital CI ladder beyond doubles: with three occupied spin
// orbitals CISDT is full CI, with four occupied and four virtual ones CISDTQ
// is, and CI12345 prints CISDTQ's lines with zero quintuples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "generated/higher_drivers/cisdt.h"
#include "generated/higher_drivers/cisdtq.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"

namespace kelvane::higher_test {
namespace {

using DriverCisdtCisdtq = void (*)(const char* const*, double*, int32_t, int32_t, int32_t, int32_t);

struct LadderRun {
  double energy = NAN;
  std::string out;
};

LadderRun run_cisdt_cisdtq(DriverCisdtCisdtq driver, const MoBlockSet& b, int ne, int ie) {
  write_blocks(b);
  LadderRun r;
  r.out = testing_support::printed([&] { driver(kBlockNames, &r.energy, b.no, b.nv, ne, ie); });
  return r;
}

class Ladder : public StoreTest {};

TEST_F(Ladder, CisdtWithThreeOccupiedIsFullCi) {
  struct Case {
    bf::Shape shape;
    uint64_t seed;
    int ne;
  };
  const Case cases[] = {{{3, 0, 4, 0}, 71, 1}, {{2, 1, 2, 2}, 72, 1}, {{3, 0, 3, 0}, 73, 3}};
  for (const Case& c : cases) {
    fresh_store();
    const bf::SpinOrbitalSystem sys = bf::make_system(c.shape, c.seed);
    const Vec want = oracle_roots(sys, 3);
    const int64_t free_before = gen_test::pool_query('m');
    const LadderRun r = run_cisdt_cisdtq(gen_s_cisdt, bf::s_blocks(sys), c.ne, c.ne - 1);
    EXPECT_EQ(gen_test::pool_query('m'), free_before);
    EXPECT_FALSE(rec_exists("ci_TN") || rec_exists("ci_GN"));
    const Vec got = state_energies(r.out);
    ASSERT_EQ(got.size(), static_cast<size_t>(c.ne)) << r.out;
    for (int k = 0; k < c.ne; ++k) EXPECT_NEAR(got[k], want[k], 1e-8) << "root " << k;
    EXPECT_NEAR(r.energy, want[c.ne - 1], 1e-8);
    EXPECT_NE(r.out.find(",T3="), std::string::npos);
    EXPECT_NE(r.out.find(" L="), std::string::npos);
  }
}

// A closed shell: the closed-shell ground state is the spin-orbital one.
TEST_F(Ladder, ClosedShellCisdtGroundStateIsTheSpinOrbitalOne) {
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({2, 2, 2, 2}, 77, true), 0.4);
  const MoBlockSet r = bf::r_blocks(sys);
  write_blocks(r);
  double e = NAN;
  const std::string out = testing_support::printed([&] { gen_r_cisdt(kBlockNames, kDensityNames, &e, 2, 2, 1, 0); });
  EXPECT_FALSE(rec_exists("ci_TN") || rec_exists("ci_Doo"));
  EXPECT_NEAR(e, oracle_roots(sys, 3)[0], 1e-8);
  EXPECT_NE(out.find(" CISDT: NT1=4,NT2=16,NT3=64\n"), std::string::npos);
  EXPECT_EQ(out.find("warning"), std::string::npos) << out;
}

// Every value of the " E:" lines that carry `ne` values (one per state), in
// order of the lines.
std::vector<Vec> subspace_roots(const std::string& out, int ne) {
  std::vector<Vec> lines;
  for (size_t at = out.find(" E:\n"); at != std::string::npos; at = out.find(" E:\n", at + 1)) {
    const char* p = out.c_str() + at + 4;
    Vec v;
    for (char* end = nullptr;; p = end) {
      const double x = std::strtod(p, &end);
      if (end == p || *p == '\n') break;
      v.push_back(x);
      if (*end == '\n') break;
    }
    if (static_cast<int>(v.size()) == ne) lines.push_back(v);
  }
  return lines;
}

// Several closed-shell roots of strongly coupled random blocks (no scaling):
// the singlet roots of the oracle's CISDT, and no Ritz value of any
// iteration lies below its root (the subspace stays in the closed-shell
// space, where the sigma is symmetric).
TEST_F(Ladder, ClosedShellCisdtStatesAreTheSingletRoots) {
  for (uint64_t seed : {72, 79}) {
    fresh_store();
    const bf::SpinOrbitalSystem sys = bf::make_system({2, 2, 2, 2}, seed, true);
    const Vec want = singlet_roots(sys, 3);
    const MoBlockSet r = bf::r_blocks(sys);
    write_blocks(r);
    const int ne = 3;
    double e = NAN;
    const int64_t free_before = gen_test::pool_query('m');
    const std::string out =
        testing_support::printed([&] { gen_r_cisdt(kBlockNames, kDensityNames, &e, r.no, r.nv, ne, 2); });
    EXPECT_EQ(gen_test::pool_query('m'), free_before);
    EXPECT_FALSE(rec_exists("ci_TN") || rec_exists("ci_GN"));
    EXPECT_EQ(out.find("warning"), std::string::npos) << out;
    const Vec got = state_energies(out);
    ASSERT_EQ(got.size(), static_cast<size_t>(ne)) << out;
    for (int k = 0; k < ne; ++k) EXPECT_NEAR(got[k], want[k], 1e-8) << "seed " << seed << " root " << k;
    EXPECT_NEAR(e, want[2], 1e-8);
    const std::vector<Vec> lines = subspace_roots(out, ne);
    EXPECT_GT(lines.size(), 10u);
    for (const Vec& line : lines)
      for (int k = 0; k < ne; ++k) EXPECT_GE(line[k], want[k] - 1e-8) << "seed " << seed << " root " << k;
  }
}

// The single-root amplitude iteration reaches the same full-CI root.
TEST_F(Ladder, CisdtOneRootIsFullCiWithThreeOccupied) {
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({3, 0, 3, 0}, 75), 0.4);
  const MoBlockSet b = bf::s_blocks(sys);
  write_blocks(b);
  double e = NAN;
  const int64_t free_before = gen_test::pool_query('m');
  const std::string out = testing_support::printed([&] { gen_s_cisdt1(kBlockNames, &e, b.no, b.nv); });
  EXPECT_EQ(gen_test::pool_query('m'), free_before);
  EXPECT_NEAR(e, oracle_roots(sys, 3)[0], 1e-8);
  EXPECT_NEAR(last_value(out, " E ="), e, 5e-9);
  EXPECT_EQ(out.find("warning"), std::string::npos) << out;
}

// No = Nv = 4: nothing lies beyond quadruples. CI12345 carries a quintuples
// block that nothing couples: its lines are CISDTQ's, with T5 zero.
TEST_F(Ladder, CisdtqIsFullCiAndCi12345RepeatsItsLines) {
  fresh_store(512);
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({4, 0, 4, 0}, 81), 0.4);
  const Vec want = oracle_roots(sys, 4);
  const MoBlockSet b = bf::s_blocks(sys);
  const int ne = 4;
  const LadderRun q = run_cisdt_cisdtq(gen_s_cisdtq, b, ne, 2);
  const Vec got = state_energies(q.out);
  ASSERT_EQ(got.size(), static_cast<size_t>(ne)) << q.out;
  for (int k = 0; k < ne; ++k) EXPECT_NEAR(got[k], want[k], 1e-8) << "root " << k;
  EXPECT_NEAR(q.energy, want[2], 1e-8);
  EXPECT_EQ(q.out.find("warning"), std::string::npos);
  EXPECT_NE(q.out.find(" CISDTQ: N1=16 N2=256 N3=4096 N4=65536\n"), std::string::npos);

  const LadderRun f = run_cisdt_cisdtq(gen_s_ci12345, b, ne, 2);
  EXPECT_NE(f.out.find(" CI12345: N=1118481\n"), std::string::npos);
  EXPECT_EQ(f.energy, q.energy);
  // Line by line after the headers: CISDTQ's, each state line extended by T5.
  std::string expect = q.out.substr(q.out.find(" E:"));
  for (size_t at = expect.find(" St. "); at != std::string::npos; at = expect.find(" St. ", at + 1))
    expect.insert(expect.find('\n', at), ",T5=0.00000000");
  EXPECT_EQ(f.out.substr(f.out.find(" E:")), expect);
}

TEST_F(Ladder, StateCountsOutOfRangeAreRefused) {
  write_blocks(bf::s_blocks(bf::make_system({2, 0, 2, 0}, 91)));
  struct Case {
    DriverCisdtCisdtq driver;
    int ne, ie;
    const char* says;
  };
  const Case cases[] = {{gen_s_cisdt, 0, 0, "CISDT: the number of states 0 is out of range: this CISDT takes 1 to 5"},
                        {gen_s_cisdtq, 6, 0, "CISDTQ: the number of states 6 is out of range"},
                        {gen_s_ci12345, 2, 2, "CI12345: the selected state 2 is out of range: this CI12345 takes 0 to 1"}};
  for (const Case& c : cases) {
    double e = NAN;
    const std::string out = testing_support::fatal_output([&] { c.driver(kBlockNames, &e, 2, 2, c.ne, c.ie); });
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_TRUE(std::isnan(e));
    EXPECT_FALSE(rec_exists("ci_TN"));
  }
}

}  // namespace
}  // namespace kelvane::higher_test
