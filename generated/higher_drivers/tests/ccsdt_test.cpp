// CCSDT in spin orbitals: with three occupied spin orbitals nothing lies
// beyond triples, so both forms give the lowest full-CI root; the two forms
// agree in general, and a pool too small stops with both sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "generated/higher_drivers/ccsdt.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"

namespace kelvane::higher_test {
namespace {

using Driver = void (*)(const char* const*, double*, int32_t, int32_t);

double run(Driver driver, const MoBlockSet& b, std::string* out = nullptr) {
  write_blocks(b);
  double e = NAN;
  const std::string printed = testing_support::printed([&] { driver(kBlockNames, &e, b.no, b.nv); });
  if (out) *out = printed;
  return e;
}

class Ccsdt : public StoreTest {};

TEST_F(Ccsdt, ThreeOccupiedGiveTheLowestFullCiRoot) {
  struct Case {
    bf::Shape shape;
    uint64_t seed;
  };
  const Case cases[] = {{{3, 0, 3, 0}, 101}, {{2, 1, 2, 2}, 102}};
  for (const Case& c : cases) {
    fresh_store();
    const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system(c.shape, c.seed), 0.4);
    const double want = oracle_roots(sys, 3)[0];
    const MoBlockSet b = bf::s_blocks(sys);
    for (Driver driver : {gen_s_ccsdt, gen_s_ccsdt_n9}) {
      std::string out;
      const int64_t free_before = gen_test::pool_query('m');
      EXPECT_NEAR(run(driver, b, &out), want, 1e-8);
      EXPECT_EQ(gen_test::pool_query('m'), free_before);
      EXPECT_EQ(out.find("warning"), std::string::npos) << out;
    }
  }
}

// Four occupied: the two forms of the same equations agree.
TEST_F(Ccsdt, FactorisedAndQuadruplesFormsAgree) {
  const MoBlockSet b = bf::s_blocks(scaled_system(bf::make_system({2, 2, 2, 2}, 111), 0.4));
  const double e = run(gen_s_ccsdt, b), e9 = run(gen_s_ccsdt_n9, b);
  EXPECT_NEAR(e, e9, 1e-9);
  EXPECT_LT(e, 0.0);
}

TEST_F(Ccsdt, PoolTooSmallStops) {
  const MoBlockSet b = bf::s_blocks(bf::make_system({2, 2, 2, 2}, 121));
  write_blocks(b);
  mem_hook(nullptr, int64_t{1} << 12, 0);
  double e = NAN;
  const std::string out = testing_support::fatal_output([&] { gen_s_ccsdt_n9(kBlockNames, &e, b.no, b.nv); });
  EXPECT_NE(out.find("CCSDT_N9 needs"), std::string::npos) << out;
  EXPECT_TRUE(std::isnan(e));
}

}  // namespace
}  // namespace kelvane::higher_test
