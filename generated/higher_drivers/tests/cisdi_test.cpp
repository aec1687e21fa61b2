// Ionised-state CI: with two occupied spin orbitals the one-hole and
// two-hole-one-particle configurations are every determinant of one
// electron fewer, so the roots are the oracle's full-CI roots of that space;
// every call removes its scratch records and returns the pool, and bad state
// counts stop before any record exists.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "generated/higher_drivers/cisdi.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"

namespace kelvane::higher_test {
namespace {

// The whole ionised space, or (by_spin) the part an unrestricted vector
// reaches: one alpha or one beta electron removed from the reference.
Vec ionised_roots(const bf::SpinOrbitalSystem& sys, bool by_spin = false) {
  uint64_t alpha = 0;
  for (int p = 0; p < sys.n(); ++p)
    if (sys.spin.empty() || sys.spin[p] == 0) alpha |= uint64_t{1} << p;
  const int na = oracle::popcount(oracle::reference_mask(sys.no) & alpha), nb = sys.no - na;
  std::vector<oracle::SparseState> basis;
  for (const oracle::SparseState& d : oracle::ionised_space(sys.no, sys.nv)) {
    const int a = oracle::popcount(d.begin()->first & alpha);
    if (!by_spin || (a == na - 1 && na > 0) || (a == na && nb > 0)) basis.push_back(d);
  }
  return eigenvalues(oracle::normal_hamiltonian_matrix(sys.ints, sys.no, basis), static_cast<int>(basis.size()));
}

const std::vector<std::string> kUBlocksCisdi = u_names('F', 'R'), kUDensitiesCisdi = u_names('D', 'P');

struct DriverRunCisdi {
  double energy = NAN;
  std::string out;
};

DriverRunCisdi run_u_cisdi(const MoBlockSetU& b, int ne, int ie) {
  MoBlockSetU m = b;
  write_u_blocks(m, kUBlocksCisdi);
  const std::vector<const char*> blocks = pointers(kUBlocksCisdi), dens = pointers(kUDensitiesCisdi);
  DriverRunCisdi r;
  r.out = testing_support::printed(
      [&] { gen_u_cisdi(blocks.data(), dens.data(), &r.energy, b.noa, b.nob, b.nva, b.nvb, ne, ie); });
  return r;
}

class IonisedCi : public StoreTest {};

TEST_F(IonisedCi, CisdWithTwoOccupiedIsFullCiOfTheIonisedSpace) {
  struct Case {
    bf::Shape shape;
    uint64_t seed;
    int ne, ie;
  };
  const Case cases[] = {{{2, 0, 3, 0}, 201, 1, 0}, {{1, 1, 2, 2}, 202, 2, 1}, {{2, 0, 4, 0}, 203, 2, 0}};
  for (const Case& c : cases) {
    fresh_store();
    const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system(c.shape, c.seed), 0.4);
    const Vec want = ionised_roots(sys);
    const MoBlockSet b = bf::s_blocks(sys);
    write_blocks(b);
    double e = NAN;
    const int64_t free_before = gen_test::pool_query('m');
    const std::string out = testing_support::printed([&] { gen_s_cisdi(kBlockNames, &e, b.no, b.nv, c.ne, c.ie); });
    EXPECT_EQ(gen_test::pool_query('m'), free_before);
    EXPECT_FALSE(rec_exists("ci_TN") || rec_exists("ci_GN"));
    EXPECT_EQ(out.rfind("\n CISD(I):\n", 0), 0u) << out;
    const Vec got = state_energies(out);
    ASSERT_EQ(got.size(), static_cast<size_t>(c.ne)) << out;
    for (int k = 0; k < c.ne; ++k) EXPECT_NEAR(got[k], want[k], 1e-8) << "root " << k;
    EXPECT_NEAR(e, want[c.ie], 1e-9);
    EXPECT_EQ(out.find("warning"), std::string::npos) << out;
  }
}

// Alpha and beta, two occupied spin orbitals: the roots of the part of the
// ionised space that removes one alpha or one beta electron (all of it with
// one electron of each spin); on a closed shell the unrestricted roots are
// the spin-orbital ones.
TEST_F(IonisedCi, UnrestrictedCisdRootsAreTheOraclesAndTheSpinOrbitalOnes) {
  struct Case {
    bf::Shape shape;
    uint64_t seed;
    int ne, ie;
  };
  const Case cases[] = {{{1, 1, 2, 3}, 231, 2, 1}, {{2, 0, 3, 4}, 232, 2, 0}, {{0, 2, 4, 2}, 233, 2, 1}};
  for (const Case& c : cases) {
    fresh_store();
    const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system(c.shape, c.seed), 0.4);
    const Vec want = ionised_roots(sys, true);
    const int64_t free_before = gen_test::pool_query('m');
    const DriverRunCisdi r = run_u_cisdi(bf::u_blocks(sys), c.ne, c.ie);
    EXPECT_EQ(gen_test::pool_query('m'), free_before);
    EXPECT_FALSE(rec_exists("ci_TN") || rec_exists("ci_GN"));
    const Vec got = state_energies(r.out);
    ASSERT_EQ(got.size(), static_cast<size_t>(c.ne)) << r.out;
    for (int k = 0; k < c.ne; ++k) EXPECT_NEAR(got[k], want[k], 1e-8) << "root " << k;
    EXPECT_NEAR(r.energy, want[c.ie], 1e-9);
    EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
  }
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({2, 2, 3, 3}, 234, true), 0.4);
  fresh_store();
  const DriverRunCisdi u = run_u_cisdi(bf::u_blocks(sys), 4, 3);
  fresh_store();
  const MoBlockSet b = bf::s_blocks(sys);
  write_blocks(b);
  double s = NAN;
  testing_support::printed([&] { gen_s_cisdi(kBlockNames, &s, b.no, b.nv, 4, 3); });
  EXPECT_NEAR(u.energy, s, 1e-10);
}

// Four occupied spin orbitals and three virtual ones: three particles at
// most, so CISDTQ(I) spans the whole ionised space; CISDT(I) lies between
// CISD(I) and it, root by root.
TEST_F(IonisedCi, CisdtqWithFourOccupiedIsFullCiOfTheIonisedSpace) {
  fresh_store(256);
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({4, 0, 3, 0}, 221), 0.4);
  const Vec want = ionised_roots(sys);
  const MoBlockSet b = bf::s_blocks(sys);
  write_blocks(b);
  const int ne = 3;
  using Driver = void (*)(const char* const*, double*, int32_t, int32_t, int32_t, int32_t);
  struct Member {
    Driver driver;
    const char* header;
    const char* last_norm;
    double energy = NAN;
    Vec roots;
  };
  Member members[] = {{gen_s_cisdi, "\n CISD(I):\n", ", T2=", NAN, {}},
                      {gen_s_cisdti, "\n CISDT(I):\n", ", T3=", NAN, {}},
                      {gen_s_cisdtqi, "\n CISDTQ(I):\n", ", T4=", NAN, {}}};
  for (Member& m : members) {
    const int64_t free_before = gen_test::pool_query('m');
    const std::string out = testing_support::printed([&] { m.driver(kBlockNames, &m.energy, b.no, b.nv, ne, 1); });
    EXPECT_EQ(gen_test::pool_query('m'), free_before);
    EXPECT_FALSE(rec_exists("ci_TN") || rec_exists("ci_GN"));
    EXPECT_EQ(out.rfind(m.header, 0), 0u) << out;
    EXPECT_NE(out.find(m.last_norm), std::string::npos) << out;
    EXPECT_EQ(out.find("warning"), std::string::npos) << out;
    m.roots = state_energies(out);
    ASSERT_EQ(m.roots.size(), static_cast<size_t>(ne)) << out;
    EXPECT_NEAR(m.energy, m.roots[1], 5e-9);
  }
  // The stop at a squared residual norm of 1e-6 leaves errors of that
  // order, always above the exact roots (Ritz values are upper bounds).
  for (int k = 0; k < ne; ++k) {
    EXPECT_NEAR(members[2].roots[k], want[k], 5e-6) << "root " << k;
    EXPECT_GE(members[2].roots[k], want[k] - 1e-8) << "root " << k;
    EXPECT_GE(members[0].roots[k], members[1].roots[k] - 5e-6) << "root " << k;
    EXPECT_GE(members[1].roots[k], members[2].roots[k] - 5e-6) << "root " << k;
  }
}

// The doublet roots of the one-hole and two-hole-one-particle space of a
// closed shell: its M_s = 1/2 roots without those of M_s = 3/2 (quartets).
Vec doublet_roots(const bf::SpinOrbitalSystem& sys) {
  std::vector<oracle::SparseState> basis;
  for (const oracle::SparseState& d : oracle::ionised_space(sys.no, sys.nv))
    if (oracle::popcount(d.begin()->first >> sys.no) <= 1) basis.push_back(d);
  const int na = sys.no / 2;
  return roots_not_in(sector_roots(sys, basis, na), sector_roots(sys, basis, na + 1));
}

// The closed-shell driver on blocks b: kBlockNames and kDensityNames begin
// with its seven blocks and densities, in its order.
DriverRunCisdi run_r(const MoBlockSet& b, int ne, int s) {
  write_blocks(b);
  DriverRunCisdi r;
  r.out = testing_support::printed([&] { gen_r_cisdi(kBlockNames, kDensityNames, &r.energy, b.no, b.nv, ne, s); });
  return r;
}

// Closed shell: the roots are the doublets (once each, where the
// spin-orbital roots come in pairs), root s is stored, every state line is
// followed by its one-hole components, and the densities of state s remove
// one electron.
TEST_F(IonisedCi, ClosedShellCisdRootsAreTheDoublets) {
  struct Case {
    bf::Shape shape;
    uint64_t seed;
    double scale;
    int ne, s;
  };
  const Case cases[] = {{{2, 2, 2, 2}, 241, 0.4, 2, 1}, {{2, 2, 3, 3}, 242, 0.4, 2, 0}, {{3, 3, 2, 2}, 243, 0.4, 3, 2},
                        {{2, 2, 2, 2}, 244, 0.6, 2, 1}};
  for (const Case& c : cases) {
    fresh_store();
    const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system(c.shape, c.seed, true), c.scale);
    const Vec want = doublet_roots(sys);
    const MoBlockSet b = bf::r_blocks(sys);
    const int64_t free_before = gen_test::pool_query('m');
    const DriverRunCisdi r = run_r(b, c.ne, c.s);
    EXPECT_EQ(gen_test::pool_query('m'), free_before);
    EXPECT_FALSE(rec_exists("ci_TN") || rec_exists("ci_GN"));
    EXPECT_EQ(r.out.rfind("\n CISD(I):\n", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
    const Vec got = state_energies(r.out);
    ASSERT_EQ(got.size(), static_cast<size_t>(c.ne)) << r.out;
    for (int k = 0; k < c.ne; ++k) EXPECT_NEAR(got[k], want[k], 5e-9) << "seed " << c.seed << " root " << k;
    EXPECT_NEAR(r.energy, want[c.s], 1e-10);
    size_t holes = 0;
    for (size_t at = r.out.find(", T2="); at != std::string::npos; at = r.out.find(", T2=", at + 1))
      holes += r.out.compare(r.out.find('\n', at), 5, "\nTo:\n") == 0;
    EXPECT_EQ(holes, static_cast<size_t>(c.ne));
    const Vec Doo = read_record("ci_Doo", b.no * b.no), Dvv = read_record("ci_Dvv", b.nv * b.nv);
    double trace = 0.0;
    for (int i = 0; i < b.no; ++i) trace += Doo[i * (b.no + 1)];
    for (int a = 0; a < b.nv; ++a) trace += Dvv[a * (b.nv + 1)];
    EXPECT_NEAR(trace, -1.0, 1e-10);
    EXPECT_NE(r.out.find("ci_Pvvoo("), std::string::npos);
  }
}

// The densities of the stored root are the derivatives of its energy with
// respect to each of the seven blocks, along a direction with the blocks'
// symmetries (a tenth of the blocks of a second system).
TEST_F(IonisedCi, ClosedShellDensitiesAreEnergyDerivatives) {
  const bf::Shape shape{2, 2, 3, 3};
  const MoBlockSet b = bf::r_blocks(scaled_system(bf::make_system(shape, 251, true), 0.4));
  const MoBlockSet dir = bf::r_blocks(bf::make_system(shape, 252, true));
  const int ne = 2, s = 1;
  run_r(b, ne, s);
  std::vector<Vec> D;
  for (int k = 0; k < 7; ++k)
    D.push_back(read_record(kDensityNames[k], static_cast<int64_t>(blocks_of(const_cast<MoBlockSet&>(b), k)->size())));
  const double h = 1e-4;
  for (int k = 0; k < 7; ++k) {
    const Vec& d = *blocks_of(const_cast<MoBlockSet&>(dir), k);
    double contracted = 0.0;
    for (size_t q = 0; q < d.size(); ++q) contracted += 0.1 * D[k][q] * d[q];
    double e[2];
    for (int side = 0; side < 2; ++side) {
      MoBlockSet m = b;
      Vec& x = *blocks_of(m, k);
      for (size_t q = 0; q < x.size(); ++q) x[q] += (side == 0 ? 0.1 : -0.1) * h * d[q];
      fresh_store();
      e[side] = run_r(m, ne, s).energy;
    }
    EXPECT_NEAR((e[0] - e[1]) / (2 * h), contracted, 1e-7) << kBlockNames[k];
  }
}

TEST_F(IonisedCi, BadStateCountsStopBeforeAnyRecord) {
  write_blocks(bf::s_blocks(bf::make_system({2, 0, 3, 0}, 211)));
  struct Case {
    int ne, ie;
    const char* says;
  };
  const Case cases[] = {{0, 0, "CISD(I): the number of states 0 is out of range: this CISD(I) takes 1 to 2"},
                        {3, 0, "the number of states 3 is out of range"},
                        {2, 2, "the selected state 2 is out of range: this CISD(I) takes 0 to 1"}};
  for (const Case& c : cases) {
    double e = NAN;
    const std::string out = testing_support::fatal_output([&] { gen_s_cisdi(kBlockNames, &e, 2, 3, c.ne, c.ie); });
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_TRUE(std::isnan(e));
    EXPECT_FALSE(rec_exists("ci_TN"));
  }
  // Closed shell: 1 to No states, root s (0-based) below their number.
  write_blocks(bf::r_blocks(bf::make_system({2, 2, 3, 3}, 213, true)));
  for (const Case& c : {Case{3, 0, "CISD(I): the number of states 3 is out of range: this CISD(I) takes 1 to 2"},
                        Case{2, -1, "the selected state -1 is out of range: this CISD(I) takes 0 to 1"},
                        Case{1, 1, "the selected state 1 is out of range"}}) {
    double e = NAN;
    const std::string out = testing_support::fatal_output(
        [&] { gen_r_cisdi(kBlockNames, kDensityNames, &e, 2, 3, c.ne, c.ie); });
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_TRUE(std::isnan(e));
    EXPECT_FALSE(rec_exists("ci_TN") || rec_exists("ci_Doo"));
  }
  // Alpha and beta: 1 to Noa + Nob = 3 states.
  MoBlockSetU u = bf::u_blocks(bf::make_system({2, 1, 2, 3}, 212));
  write_u_blocks(u, kUBlocksCisdi);
  const std::vector<const char*> blocks = pointers(kUBlocksCisdi), dens = pointers(kUDensitiesCisdi);
  for (const Case& c : {Case{4, 0, "the number of states 4 is out of range: this CISD(I) takes 1 to 3"},
                        Case{2, -1, "the selected state -1 is out of range"}}) {
    double e = NAN;
    const std::string out = testing_support::fatal_output(
        [&] { gen_u_cisdi(blocks.data(), dens.data(), &e, 2, 1, 2, 3, c.ne, c.ie); });
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_TRUE(std::isnan(e));
    EXPECT_FALSE(rec_exists("ci_TN"));
  }
}

}  // namespace
}  // namespace kelvane::higher_test
