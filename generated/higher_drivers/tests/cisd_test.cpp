// The CISD ground-state drivers on fixture blocks: the spin-orbital energy is
// the oracle's lowest root over singles and doubles, the closed-shell flavour
// gives the same state, the densities are the derivatives of the stored
// energy with respect to every block, and a call leaves the pool and the
// record store as it found them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "generated/higher_drivers/cisd.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"
#include "generated/setup/solver_limits.h"

namespace kelvane::higher_test {
namespace {

using DriverCisd = void (*)(const char* const*, const char* const*, double*, int32_t, int32_t);

struct DriverRunCisd {
  double energy = NAN;
  std::string out;
};

DriverRunCisd run_cisd(DriverCisd driver, const MoBlockSet& b) {
  write_blocks(b);
  DriverRunCisd r;
  r.out = testing_support::printed([&] { driver(kBlockNames, kDensityNames, &r.energy, b.no, b.nv); });
  return r;
}

class Cisd : public StoreTest {};

TEST_F(Cisd, SpinOrbitalEnergyIsTheLowestRootOverSinglesAndDoubles) {
  struct Case {
    bf::Shape shape;
    uint64_t seed;
  };
  const Case cases[] = {{{3, 0, 4, 0}, 11}, {{4, 0, 3, 0}, 12}, {{2, 0, 5, 0}, 13}, {{2, 2, 2, 2}, 14}};
  for (const Case& c : cases) {
    fresh_store();
    const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system(c.shape, c.seed), 0.4);
    // The oracle sees the spin orbitals as one species.
    bf::SpinOrbitalSystem flat = sys;
    flat.no = sys.no, flat.nv = sys.nv;
    const DriverRunCisd r = run_cisd(gen_s_cisd, bf::s_blocks(sys));
    const double want = oracle_roots(flat, 2)[0];
    EXPECT_NEAR(r.energy, want, 1e-8) << "No " << sys.no << " Nv " << sys.nv;
    EXPECT_NEAR(last_value(r.out, " E ="), r.energy, 5e-9);
    EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
  }
}

TEST_F(Cisd, ClosedShellAndSpinOrbitalFlavoursAgree) {
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({2, 2, 3, 3}, 21, true), 0.4);
  const DriverRunCisd s = run_cisd(gen_s_cisd, bf::s_blocks(sys));
  const DriverRunCisd r = run_cisd(gen_r_cisd, bf::r_blocks(sys));
  EXPECT_NEAR(s.energy, r.energy, 1e-10);
  EXPECT_LT(s.energy, 0.0);
}

// A random direction with the symmetries of every block: a tenth of the
// blocks of a second system of the same shape.
double stored_energy(DriverCisd driver, const MoBlockSet& b, int block, const Vec& d, double h) {
  MoBlockSet m = b;
  Vec& x = *blocks_of(m, block);
  for (size_t q = 0; q < x.size(); ++q) x[q] += 0.1 * h * d[q];
  return run_cisd(driver, m).energy;
}

void expect_densities_are_derivatives(DriverCisd driver, const MoBlockSet& b, const MoBlockSet& dir) {
  const DriverRunCisd r = run_cisd(driver, b);
  MoBlockSet direction = dir;
  for (int k = 0; k < 9; ++k) {
    const Vec& d = *blocks_of(direction, k);
    const Vec D = read_record(kDensityNames[k], static_cast<int64_t>(d.size()));
    double contracted = 0.0;
    for (size_t q = 0; q < d.size(); ++q) contracted += 0.1 * D[q] * d[q];
    const double h = 1e-4;
    const double fd = (stored_energy(driver, b, k, d, h) - stored_energy(driver, b, k, d, -h)) / (2 * h);
    EXPECT_NEAR(fd, contracted, 1e-7) << kBlockNames[k];
  }
}

TEST_F(Cisd, SpinOrbitalDensitiesAreEnergyDerivatives) {
  const bf::Shape shape{2, 1, 2, 3};
  expect_densities_are_derivatives(gen_s_cisd, bf::s_blocks(scaled_system(bf::make_system(shape, 31), 0.4)),
                                   bf::s_blocks(bf::make_system(shape, 32)));
}

TEST_F(Cisd, ClosedShellDensitiesAreEnergyDerivatives) {
  const bf::Shape shape{3, 3, 3, 3};
  expect_densities_are_derivatives(gen_r_cisd, bf::r_blocks(scaled_system(bf::make_system(shape, 41, true), 0.4)),
                                   bf::r_blocks(bf::make_system(shape, 42, true)));
}

// No coupling to the reference: the guess is zero, the first residual is
// zero, the energy 0 is stored and every density block is written as zeros.
TEST_F(Cisd, UncoupledReferenceStopsAtOnceWithZeroDensities) {
  for (DriverCisd driver : {gen_s_cisd, gen_r_cisd}) {
    const bf::SpinOrbitalSystem sys = bf::make_system({2, 2, 2, 2}, 51, true);
    MoBlockSet b = driver == gen_s_cisd ? bf::s_blocks(sys) : bf::r_blocks(sys);
    std::fill(b.fvo.begin(), b.fvo.end(), 0.0);
    std::fill(b.rvvoo.begin(), b.rvvoo.end(), 0.0);
    rec_write("ci_Dvo", 0, b.rvvvv.data(), 8 * int64_t{b.nv} * b.no);  // stale values to overwrite
    const DriverRunCisd r = run_cisd(driver, b);
    EXPECT_EQ(r.energy, 0.0);
    EXPECT_NE(r.out.find(" E =  0.00000000, T =  0.00000000, G =  0.00000000\n"), std::string::npos) << r.out;
    MoBlockSet shape = b;
    for (int k = 0; k < 9; ++k)
      for (double x : read_record(kDensityNames[k], static_cast<int64_t>(blocks_of(shape, k)->size())))
        EXPECT_EQ(x, 0.0) << kDensityNames[k];
  }
}

// The same call twice prints the same lines and stores the same energy; the
// pool is back at its entry level and the store holds only the blocks and
// the densities.
TEST_F(Cisd, CallsAreRepeatableAndLeaveNothingBehind) {
  // The model system does not settle every state within the caps: this
  // tests the arithmetic of the passes, not their convergence.
  const GenLimitWarnsOnly arithmetic;
  for (DriverCisd driver : {gen_s_cisd, gen_r_cisd}) {
    const bf::SpinOrbitalSystem sys = bf::make_system({2, 2, 2, 2}, 61, true);
    const MoBlockSet b = driver == gen_s_cisd ? bf::s_blocks(sys) : bf::r_blocks(sys);
    const int64_t free_before = gen_test::pool_query('m');
    const DriverRunCisd first = run_cisd(driver, b), second = run_cisd(driver, b);
    EXPECT_EQ(gen_test::pool_query('m'), free_before);
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(first.energy, second.energy);
    EXPECT_FALSE(rec_exists("ci_TN") || rec_exists("ci_GN"));
  }
}

// Strongly correlated blocks that the iteration does not settle within the
// run's limit of four iterations ("$ci iterations=4"): the run stops after
// the fourth, naming the residual norm and the limit, and stores no energy
// and no density (the records keep what they held).
TEST_F(Cisd, CapStopsWithoutAResult) {
  struct Case {
    DriverCisd driver;
    bool closed;
    bf::Shape shape;
    uint64_t seed;
  };
  const Case cases[] = {{gen_s_cisd, false, {3, 0, 4, 0}, 11}, {gen_r_cisd, true, {2, 2, 3, 3}, 21}};
  for (const Case& c : cases) {
    fresh_store();
    const int32_t limit = 4;
    rec_write("ci_Niter", 0, &limit, sizeof limit);
    const bf::SpinOrbitalSystem sys = bf::make_system(c.shape, c.seed, c.closed);
    const MoBlockSet b = c.closed ? bf::r_blocks(sys) : bf::s_blocks(sys);
    write_blocks(b);
    const int64_t nvo = int64_t{b.no} * b.nv;
    rec_write(kDensityNames[1], 0, std::vector<double>(nvo, 7.0).data(), 8 * nvo);
    double e = NAN;
    const std::string out =
        testing_support::fatal_output([&] { c.driver(kBlockNames, kDensityNames, &e, b.no, b.nv); });
    // The first-order line, then one line per iteration.
    int32_t lines = 0;
    for (size_t p = out.find(" E ="); p != std::string::npos; p = out.find(" E =", p + 1)) ++lines;
    EXPECT_EQ(lines, limit + 1) << out;
    EXPECT_NE(out.find("\n CISD not converged: the residual norm is still "), std::string::npos) << out;
    EXPECT_NE(out.find(" after 4 iterations; no energy is reported\n"), std::string::npos) << out;
    EXPECT_TRUE(std::isnan(e));
    EXPECT_EQ(read_record(kDensityNames[1], nvo), std::vector<double>(nvo, 7.0));
  }
}

TEST_F(Cisd, PoolTooSmallStopsWithTheSizes) {
  const MoBlockSet b = bf::s_blocks(bf::make_system({2, 2, 3, 3}, 71));
  write_blocks(b);
  mem_hook(nullptr, int64_t{1} << 12, 0);
  double e = NAN;
  const std::string out =
      testing_support::fatal_output([&] { gen_s_cisd(kBlockNames, kDensityNames, &e, b.no, b.nv); });
  EXPECT_NE(out.find("CISD needs"), std::string::npos) << out;
  EXPECT_TRUE(std::isnan(e));
  EXPECT_FALSE(rec_exists("ci_Doo"));
}

}  // namespace
}  // namespace kelvane::higher_test
