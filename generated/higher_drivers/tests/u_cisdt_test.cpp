// Unrestricted CISDT: its roots are the oracle's lowest over singles, doubles
// and triples in the reference's M_s sector, a closed shell gives the ground
// state of the spin-orbital and closed-shell flavours, every call removes its
// scratch records and returns the pool, and bad state counts stop before any
// record exists.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "generated/higher_drivers/cisd_states.h"
#include "generated/higher_drivers/cisdt.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"

namespace kelvane::higher_test {
namespace {

const std::vector<std::string> kUBlocksUCisdt = u_names('F', 'R'), kUDensitiesUCisdt = u_names('D', 'P');

struct URunUCisdt {
  double energy = NAN;
  std::string out;
};

// The density records exist before the call, as the front end declares them.
URunUCisdt run_u_u_cisdt(const MoBlockSetU& b, int ne, int ie) {
  MoBlockSetU m = b;
  write_u_blocks(m, kUBlocksUCisdt);
  const std::vector<Vec*> arrays = u_arrays(m);
  for (size_t k = 0; k < arrays.size(); ++k)
    if (!rec_exists(kUDensitiesUCisdt[k].c_str()))
      rec_allocate(kUDensitiesUCisdt[k].c_str(), static_cast<int64_t>(8 * arrays[k]->size()));
  const std::vector<const char*> blocks = pointers(kUBlocksUCisdt), dens = pointers(kUDensitiesUCisdt);
  URunUCisdt r;
  r.out = testing_support::printed(
      [&] { gen_u_cisdt(blocks.data(), dens.data(), &r.energy, b.noa, b.nob, b.nva, b.nvb, ne, ie); });
  return r;
}

class UnrestrictedCisdt : public StoreTest {};

TEST_F(UnrestrictedCisdt, RootsAreTheOraclesInTheReferenceSector) {
  struct Case {
    bf::Shape shape;
    uint64_t seed;
    bool closed;
    int ne, ie;
    const char* header;
  };
  // NT2 = Nva^2 Noa^2 + Nvb^2 Nob^2 + Nva Nvb Noa Nob, NT3 alike over aaa, bbb, aab, abb.
  const Case cases[] = {{{3, 2, 4, 5}, 21, false, 2, 1, " CISDT: NT1=22,NT2=364,NT3=5368\n"},
                        {{2, 2, 2, 2}, 122, true, 3, 2, " CISDT: NT1=8,NT2=48,NT3=256\n"},
                        {{2, 0, 3, 4}, 123, false, 2, 0, " CISDT: NT1=6,NT2=36,NT3=216\n"}};
  for (const Case& c : cases) {
    fresh_store(512);
    const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system(c.shape, c.seed, c.closed), 0.4);
    const Vec want = oracle_roots(sys, 3, true);
    const int64_t free_before = gen_test::pool_query('m');
    const URunUCisdt r = run_u_u_cisdt(bf::u_blocks(sys), c.ne, c.ie);
    EXPECT_EQ(gen_test::pool_query('m'), free_before);
    EXPECT_FALSE(rec_exists("ci_TN") || rec_exists("ci_GN"));
    EXPECT_NE(r.out.find(c.header), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(", T3="), std::string::npos) << r.out;
    const Vec got = state_energies(r.out);
    ASSERT_EQ(got.size(), static_cast<size_t>(c.ne)) << r.out;
    for (int k = 0; k < c.ne; ++k) EXPECT_NEAR(got[k], want[k], 1e-8) << "root " << k;
    EXPECT_NEAR(r.energy, want[c.ie], 1e-9);
    EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
  }
}

// A closed shell: the three flavours' CISDT ground states agree.
TEST_F(UnrestrictedCisdt, GroundStateIsThatOfTheOtherFlavours) {
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({2, 2, 3, 3}, 131, true), 0.4);
  const double u = run_u_u_cisdt(bf::u_blocks(sys), 1, 0).energy;
  double s = NAN, r = NAN;
  fresh_store();
  write_blocks(bf::s_blocks(sys));
  testing_support::printed([&] { gen_s_cisdt(kBlockNames, &s, sys.no, sys.nv, 1, 0); });
  fresh_store();
  write_blocks(bf::r_blocks(sys));
  testing_support::printed([&] { gen_r_cisdt(kBlockNames, kDensityNames, &r, 2, 3, 1, 0); });
  EXPECT_NEAR(u, s, 1e-10);
  EXPECT_NEAR(u, r, 1e-10);
}

TEST_F(UnrestrictedCisdt, BadStateCountsStopBeforeAnyRecord) {
  MoBlockSetU u = bf::u_blocks(bf::make_system({2, 1, 2, 3}, 152));
  write_u_blocks(u, kUBlocksUCisdt);
  const std::vector<const char*> blocks = pointers(kUBlocksUCisdt), dens = pointers(kUDensitiesUCisdt);
  struct Case {
    int ne, ie;
    const char* says;
  };
  // 1 to 2*2 + 1*3 + 1 = 8 states.
  const Case cases[] = {{0, 0, "the number of states 0 is out of range: this CISDT takes 1 to 8"},
                        {9, 0, "the number of states 9 is out of range"},
                        {2, 2, "the selected state 2 is out of range: this CISDT takes 0 to 1"},
                        {2, -1, "the selected state -1 is out of range"}};
  for (const Case& c : cases) {
    double e = NAN;
    const std::string out = testing_support::fatal_output(
        [&] { gen_u_cisdt(blocks.data(), dens.data(), &e, 2, 1, 2, 3, c.ne, c.ie); });
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_TRUE(std::isnan(e));
    EXPECT_FALSE(rec_exists("ci_TN") || rec_exists("ci_Dooa"));
  }
}

}  // namespace
}  // namespace kelvane::higher_test
