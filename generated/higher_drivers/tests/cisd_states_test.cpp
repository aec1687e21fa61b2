// Multi-state CISD: the spin-orbital roots are the oracle's lowest over
// singles and doubles, the unrestricted ones those of its M_s sector, one
// unrestricted root is the ground state of the other flavours, its densities
// are the derivatives of the stored energy, and every call removes its
// scratch records and returns the pool; bad state counts and a store too
// small stop before any record exists.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "generated/higher_drivers/cisd.h"
#include "generated/higher_drivers/cisd_states.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"
#include "generated/setup/solver_limits.h"

namespace kelvane::higher_test {
namespace {

struct StatesRun {
  double energy = NAN;
  std::string out;
};

StatesRun run_s_cisd_states(const MoBlockSet& b, int ne, int ie) {
  write_blocks(b);
  StatesRun r;
  r.out = testing_support::printed([&] { gen_s_cisd_states(kBlockNames, &r.energy, b.no, b.nv, ne, ie); });
  return r;
}

const std::vector<std::string> kUBlocksCisdStates = u_names('F', 'R'), kUDensities = u_names('D', 'P');

// The density records exist before the call, as the front end declares
// them (the scratch records of the solver must stay the newest).
StatesRun run_u_cisd_states(MoBlockSetU b, int ne, int ie) {
  write_u_blocks(b, kUBlocksCisdStates);
  const std::vector<Vec*> arrays = u_arrays(b);
  for (size_t k = 0; k < arrays.size(); ++k)
    if (!rec_exists(kUDensities[k].c_str())) rec_allocate(kUDensities[k].c_str(), static_cast<int64_t>(8 * arrays[k]->size()));
  const std::vector<const char*> blocks = pointers(kUBlocksCisdStates), dens = pointers(kUDensities);
  StatesRun r;
  r.out = testing_support::printed(
      [&] { gen_u_cisd(blocks.data(), dens.data(), &r.energy, b.noa, b.nob, b.nva, b.nvb, ne, ie); });
  return r;
}

class CisdStates : public StoreTest {};

void expect_scratch_gone() {
  EXPECT_FALSE(rec_exists("ci_TN"));
  EXPECT_FALSE(rec_exists("ci_GN"));
}

TEST_F(CisdStates, SpinOrbitalRootsAreTheOraclesLowest) {
  struct Case {
    bf::Shape shape;
    uint64_t seed;
    int ne;
  };
  const Case cases[] = {{{3, 0, 4, 0}, 11, 4}, {{2, 2, 2, 2}, 14, 3}, {{2, 0, 3, 0}, 15, 2}};
  for (const Case& c : cases) {
    fresh_store();
    const bf::SpinOrbitalSystem sys = bf::make_system(c.shape, c.seed);
    const Vec want = oracle_roots(sys, 2);
    const int64_t free_before = gen_test::pool_query('m');
    const StatesRun r = run_s_cisd_states(bf::s_blocks(sys), c.ne, c.ne - 1);
    EXPECT_EQ(gen_test::pool_query('m'), free_before);
    expect_scratch_gone();
    const Vec got = state_energies(r.out);
    ASSERT_EQ(got.size(), static_cast<size_t>(c.ne)) << r.out;
    for (int k = 0; k < c.ne; ++k) EXPECT_NEAR(got[k], want[k], 1e-5) << "root " << k;
    EXPECT_NEAR(r.energy, want[c.ne - 1], 1e-5);
    EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
  }
}

TEST_F(CisdStates, UnrestrictedRootsAreTheOraclesInTheReferenceSector) {
  struct Case {
    bf::Shape shape;
    uint64_t seed;
    bool closed;
    int ne, ie;
  };
  const Case cases[] = {{{3, 2, 4, 5}, 21, false, 2, 1}, {{2, 2, 3, 3}, 22, true, 3, 0}, {{2, 0, 3, 4}, 23, false, 2, 1}};
  for (const Case& c : cases) {
    fresh_store();
    const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system(c.shape, c.seed, c.closed), 0.4);
    const Vec want = oracle_roots(sys, 2, true);
    const int64_t free_before = gen_test::pool_query('m');
    const StatesRun r = run_u_cisd_states(bf::u_blocks(sys), c.ne, c.ie);
    EXPECT_EQ(gen_test::pool_query('m'), free_before);
    expect_scratch_gone();
    const Vec got = state_energies(r.out);
    ASSERT_EQ(got.size(), static_cast<size_t>(c.ne)) << r.out;
    for (int k = 0; k < c.ne; ++k) EXPECT_NEAR(got[k], want[k], 1e-8) << "root " << k;
    EXPECT_NEAR(r.energy, want[c.ie], 1e-9);
    EXPECT_EQ(r.out.find("warning"), std::string::npos);
  }
}

// A closed shell: the three flavours' ground states agree.
TEST_F(CisdStates, OneUnrestrictedRootIsTheGroundStateOfEveryFlavour) {
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({2, 2, 3, 3}, 31, true), 0.4);
  const double u = run_u_cisd_states(bf::u_blocks(sys), 1, 0).energy;
  double s = NAN, r = NAN;
  write_blocks(bf::s_blocks(sys));
  testing_support::printed([&] { gen_s_cisd(kBlockNames, kDensityNames, &s, sys.no, sys.nv); });
  fresh_store();
  write_blocks(bf::r_blocks(sys));
  testing_support::printed([&] { gen_r_cisd(kBlockNames, kDensityNames, &r, 2, 3); });
  EXPECT_NEAR(u, s, 1e-10);
  EXPECT_NEAR(u, r, 1e-10);
}

// The mixed-spin two-particle blocks stand for several spin-orbital
// positions each: the oooo, vvoo and vvvv ones weigh 4 (the convention of the
// density kernels), all others 1.
double u_weight(int k) {
  const int mixed_four[] = {8, 15, 26};  // Rooooab, Rvvooab, Rvvvvab
  for (int m : mixed_four)
    if (k == m) return 4.0;
  return 1.0;
}

TEST_F(CisdStates, UnrestrictedDensitiesAreEnergyDerivatives) {
  // The model system does not settle every state within the caps: this
  // tests the arithmetic of the passes, not their convergence.
  const GenLimitWarnsOnly arithmetic;
  const bf::Shape shape{2, 1, 2, 3};
  const MoBlockSetU b = bf::u_blocks(scaled_system(bf::make_system(shape, 41), 0.4));
  MoBlockSetU dir = bf::u_blocks(bf::make_system(shape, 42));
  for (int ie : {0, 1}) {
    const int ne = 3;
    fresh_store();
    run_u_cisd_states(b, ne, ie);
    const std::vector<Vec*> d = u_arrays(dir);
    std::vector<Vec> D;
    for (size_t k = 0; k < d.size(); ++k)
      D.push_back(read_record(kUDensities[k].c_str(), static_cast<int64_t>(d[k]->size())));
    for (size_t k = 0; k < d.size(); ++k) {
      double contracted = 0.0;
      for (size_t q = 0; q < d[k]->size(); ++q) contracted += 0.1 * u_weight(static_cast<int>(k)) * D[k][q] * (*d[k])[q];
      double e[2];
      for (int side = 0; side < 2; ++side) {
        MoBlockSetU m = b;
        Vec& x = *u_arrays(m)[k];
        for (size_t q = 0; q < x.size(); ++q) x[q] += (side ? -1e-5 : 1e-5) * (*d[k])[q];  // 0.1 x step 1e-4
        e[side] = run_u_cisd_states(m, ne, ie).energy;
      }
      EXPECT_NEAR((e[0] - e[1]) / 2e-4, contracted, 1e-7) << kUBlocksCisdStates[k] << " state " << ie;
    }
  }
}

TEST_F(CisdStates, BadStateCountsStopBeforeAnyRecord) {
  const bf::SpinOrbitalSystem sys = bf::make_system({2, 0, 3, 0}, 51);
  write_blocks(bf::s_blocks(sys));
  MoBlockSetU u = bf::u_blocks(bf::make_system({2, 1, 2, 3}, 52));
  write_u_blocks(u, kUBlocksCisdStates);
  const std::vector<const char*> blocks = pointers(kUBlocksCisdStates), dens = pointers(kUDensities);
  struct Case {
    bool unrestricted;
    int ne, ie;
    const char* says;
  };
  // Spin orbitals: 2 to No Nv + 1 = 7 states; alpha/beta: 1 to 2*2 + 1*3 + 1 = 8.
  const Case cases[] = {{false, 1, 0, "the number of states 1 is out of range: this CISD takes 2 to 7"},
                        {false, 8, 0, "the number of states 8 is out of range"},
                        {false, 3, 3, "the selected state 3 is out of range: this CISD takes 0 to 2"},
                        {true, 0, 0, "the number of states 0 is out of range: this CISD takes 1 to 8"},
                        {true, 9, 0, "the number of states 9 is out of range"},
                        {true, 2, -1, "the selected state -1 is out of range"}};
  for (const Case& c : cases) {
    double e = NAN;
    const std::string out = testing_support::fatal_output([&] {
      if (c.unrestricted)
        gen_u_cisd(blocks.data(), dens.data(), &e, 2, 1, 2, 3, c.ne, c.ie);
      else
        gen_s_cisd_states(kBlockNames, &e, 2, 3, c.ne, c.ie);
    });
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_TRUE(std::isnan(e));
    expect_scratch_gone();
  }
}

TEST_F(CisdStates, StoreTooSmallForTheVectorsStops) {
  const MoBlockSet b = bf::s_blocks(bf::make_system({2, 0, 3, 0}, 61));
  write_blocks(b);
  rec_allocate("pad", rec_free_space() - 1000);
  double e = NAN;
  const std::string out =
      testing_support::fatal_output([&] { gen_s_cisd_states(kBlockNames, &e, b.no, b.nv, 3, 0); });
  EXPECT_NE(out.find("two scratch records"), std::string::npos) << out;
  expect_scratch_gone();
}

}  // namespace
}  // namespace kelvane::higher_test
