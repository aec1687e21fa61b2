// The integral-direct Coulomb and exchange build against the build from
// stored integrals (water in STO-3G and cc-pVDZ, closed and open shells),
// a one-shell atom in closed form, a zero density, the counters, and the
// density block norms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fock_test_support.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/tests/driver_test_support.h"
#include "integrals/fock/coulomb_exchange.h"
#include "integrals/fock/direct_coulomb_exchange.h"
#include "integrals/fock/direct_groups.h"
#include "integrals/fock/ks_two_electron.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "runtime/build_options.h"

namespace kelvane {
namespace {

using namespace fock_test;
using driver_test::System;

class DirectCoulombExchange : public ::testing::Test {
 protected:
  void SetUp() override { ensure_runtime(); }
  int64_t blocks_[2] = {-1, -1}, integrals_[2] = {-1, -1};

  void direct(int32_t closed, double threshold) {
    jk_direct_coulomb_exchange("Molecule", "Basis", "Da", "Db", "FJ", "FKa", "FKb", "QNN", blocks_, integrals_,
                               closed, threshold);
  }
};

void write_packed(const char* name, const std::vector<double>& v) {
  rec_write(name, 0, v.data(), 8 * static_cast<int64_t>(v.size()));
}

TEST_F(DirectCoulombExchange, OneShellAtomInClosedForm) {
  // One normalised s primitive: (ss|ss) = 2 sqrt(alpha / pi) = 2 sqrt(0.8 / pi).
  System s;
  s.load_text({{1, 0.3, -0.2, 0.1}}, driver_test::kSinglePrimitives);
  printed([] { intd_ao_integral_records("Molecule", "Basis", "QNN", nullptr, nullptr, 0, 1, 0, 1e-10); });
  const double eri = 2 * std::sqrt(0.8 / M_PI);
  write_packed("Da", {0.7});
  direct(1, 1e-10);
  EXPECT_NEAR(read_doubles("FJ", 1)[0], 2 * eri * 0.7, 1e-14);
  EXPECT_NEAR(read_doubles("FKa", 1)[0], -eri * 0.7, 1e-14);
  EXPECT_EQ(blocks_[0], 1);
  EXPECT_EQ(blocks_[1], 1);
  EXPECT_EQ(integrals_[0], 1);
  EXPECT_EQ(integrals_[1], 1);
  // closed shell: "Db" is never read (it does not exist) and "FKb" never written
  EXPECT_FALSE(rec_exists("Db"));
  EXPECT_FALSE(rec_exists("FKb"));
}

TEST_F(DirectCoulombExchange, ZeroDensityComputesNothingAndWritesZeros) {
  System s;
  s.load(driver_test::distorted_water(), driver_test::shipped_library("sto-3g.bas"));
  printed([] { intd_ao_integral_records("Molecule", "Basis", "QNN", nullptr, nullptr, 0, 1, 0, 1e-10); });
  const int64_t m = s.np;
  write_packed("Da", std::vector<double>(m, 0.0));
  write_packed("Db", std::vector<double>(m, 0.0));
  for (const char* name : {"FJ", "FKa", "FKb"}) write_packed(name, std::vector<double>(m, 9.0));
  direct(0, 1e-10);
  for (const char* name : {"FJ", "FKa", "FKb"})
    EXPECT_EQ(read_doubles(name, m), std::vector<double>(m, 0.0)) << name;
  EXPECT_EQ(blocks_[1], 0);
  EXPECT_EQ(integrals_[1], 0);
}

// Direct against stored, closed and open shell, at thresholds below every
// screening effect; then, at the default threshold, the energy terms.
void against_stored(const char* library, int64_t* blocks, int64_t* integrals) {
  System s;
  s.load(driver_test::distorted_water(), driver_test::shipped_library(library));
  const int64_t n = s.n, m = s.np;
  printed([] { intd_ao_integral_records("Molecule", "Basis", "QNN", "VNNNN", nullptr, 0, 1, 0, 1e-14); });
  const std::vector<double> Da = pack(random_symmetric(n, 3), n), Db = pack(random_symmetric(n, 4), n);
  write_packed("Da", Da);
  write_packed("Db", Db);

  jk_coulomb_exchange_stored("J", "K", "Da", "VNNNN", static_cast<int32_t>(n));
  jk_direct_coulomb_exchange("Molecule", "Basis", "Da", "Db", "FJ", "FKa", "FKb", "QNN", blocks, integrals, 1,
                             1e-14);
  EXPECT_LT(max_difference(read_doubles("FJ", m), read_doubles("J", m)), 1e-10);
  EXPECT_LT(max_difference(read_doubles("FKa", m), read_doubles("K", m)), 1e-10);
  EXPECT_EQ(blocks[0], blocks[1]);
  EXPECT_EQ(integrals[0], integrals[1]);
  EXPECT_GT(blocks[1], 0);

  jk_coulomb_exchange_stored_uhf("Ju", "Ka", "Kb", "Da", "Db", "VNNNN", static_cast<int32_t>(n));
  jk_direct_coulomb_exchange("Molecule", "Basis", "Da", "Db", "FJ", "FKa", "FKb", "QNN", blocks, integrals, 0,
                             1e-14);
  EXPECT_LT(max_difference(read_doubles("FJ", m), read_doubles("Ju", m)), 1e-10);
  EXPECT_LT(max_difference(read_doubles("FKa", m), read_doubles("Ka", m)), 1e-10);
  EXPECT_LT(max_difference(read_doubles("FKb", m), read_doubles("Kb", m)), 1e-10);
}

TEST_F(DirectCoulombExchange, WaterMatchesTheStoredBuild) {
  for (const char* library : {"sto-3g.bas", "cc-pvdz.bas"}) {
    SCOPED_TRACE(library);
    ensure_runtime();
    against_stored(library, blocks_, integrals_);
  }
}

// Two waters 9 bohr apart, so that quartets across the gap fall below the
// screening thresholds.
std::vector<driver_test::TestAtom> two_waters() {
  std::vector<driver_test::TestAtom> atoms = driver_test::distorted_water();
  for (const driver_test::TestAtom& a : driver_test::distorted_water())
    atoms.push_back({a.z, a.x + 9.0, a.y - 0.5, a.z_coord + 0.3});
  return atoms;
}

// The two waters in cc-pVDZ with their integral estimates.
void load_two_waters(System* s) {
  s->load(two_waters(), driver_test::shipped_library("cc-pvdz.bas"));
  printed([] { intd_ao_integral_records("Molecule", "Basis", "QNN", nullptr, nullptr, 0, 1, 0, 1e-10); });
}

// The two waters and, in "Da", a density of elements up to 0.1 (returned).
std::vector<double> two_waters_with_density(System* s) {
  load_two_waters(s);
  std::vector<double> D = pack(random_symmetric(s->n, 5), s->n);
  for (double& x : D) x *= 0.1;
  write_packed("Da", D);
  return D;
}

TEST_F(DirectCoulombExchange, DensityScreeningKeepsTheEnergyTerms) {
  // The screening at the default threshold skips quartets but moves Tr(D J)
  // and Tr(D K) by far less than 1e-8.
  System s;
  const std::vector<double> D = two_waters_with_density(&s);
  const int64_t n = s.n, m = s.np;
  direct(1, 1e-14);
  const std::vector<double> J0 = read_doubles("FJ", m), K0 = read_doubles("FKa", m);
  const int64_t all = integrals_[1];
  direct(1, 1e-10);
  EXPECT_LT(integrals_[1], all);
  const std::vector<double> J1 = read_doubles("FJ", m), K1 = read_doubles("FKa", m);
  EXPECT_NEAR(driver_test::trace_product(J1.data(), D.data(), n), driver_test::trace_product(J0.data(), D.data(), n),
              1e-8);
  EXPECT_NEAR(driver_test::trace_product(K1.data(), D.data(), n), driver_test::trace_product(K0.data(), D.data(), n),
              1e-8);
}

// The stored build screened as the direct exchange screens against the
// direct exchange of the four-index Kohn-Sham code (one density, and a spin
// pair whose norms are summed), at a threshold where the density screening
// drops quartets across the gap. From a list that holds the blocks down to
// a tenth (a hundredth) of the threshold the screened build keeps what the
// direct build keeps, to the integrals the list lacks; the unscreened build
// keeps more and moves Tr(D K) by far more.
TEST_F(DirectCoulombExchange, ScreenedStoredExchangeKeepsTheDirectQuartets) {
  System s;
  s.load(two_waters(), driver_test::shipped_library("cc-pvdz.bas"));
  const int64_t n = s.n, m = s.np;
  const int32_t ni = static_cast<int32_t>(n);
  const double threshold = 1e-8;
  std::vector<double> Da = pack(random_symmetric(n, 5), n), Db = pack(random_symmetric(n, 6), n);
  for (double& x : Da) x *= 0.1;
  for (double& x : Db) x *= 0.1;
  std::vector<double> both = Da;
  both.insert(both.end(), Db.begin(), Db.end());
  write_packed("Da", Da);
  write_packed("Db", Db);
  write_packed("D2", both);
  const auto energy = [&](const std::vector<double>& K) { return driver_test::trace_product(K.data(), Da.data(), n); };
  std::vector<double> direct, pair;
  const struct {
    double share;
    const char* list;
  } lists[] = {{0.1, "V10"}, {0.01, "V100"}};
  for (const auto& [share, list] : lists) {
    SCOPED_TRACE(share);
    // the list writes the estimates the direct builds read
    printed([&] { intd_ao_integral_list("Molecule", "Basis", "QNN", list, threshold, share * threshold); });
    if (direct.empty()) {
      jk_exchange_direct_records("Molecule", "Basis", "Da", "Kd", "QNN", nullptr, 1, 1.0, threshold);
      jk_exchange_direct_records("Molecule", "Basis", "D2", "Kp", "QNN", nullptr, 2, 1.0, threshold);
      direct = read_doubles("Kd", m);
      pair = read_doubles("Kp", 2 * m);
    }
    const StoredScreen screen{"QNN", threshold};
    jk_coulomb_exchange_stored_screened("J", "K", "Da", list, ni, screen);
    const std::vector<double> screened = read_doubles("K", m);
    jk_coulomb_exchange_stored("J", "K", "Da", list, ni);
    const std::vector<double> whole = read_doubles("K", m);
    jk_coulomb_exchange_stored_uhf_screened("J", "Ka", "Kb", "Da", "Db", list, ni, screen);
    const std::vector<double> ka = read_doubles("Ka", m), kb = read_doubles("Kb", m);
    // what the list lacks below its threshold enters K at a few hundredths
    // of that threshold
    const double lacking = 0.2 * share * threshold;
    EXPECT_LT(max_difference(screened, direct), lacking);
    EXPECT_LT(std::fabs(energy(screened) - energy(direct)), lacking);
    EXPECT_LT(max_difference(ka, std::vector<double>(pair.begin(), pair.begin() + m)), lacking);
    EXPECT_LT(max_difference(kb, std::vector<double>(pair.begin() + m, pair.end())), lacking);
    // the blocks the direct build drops: a tenth of the threshold and more
    EXPECT_GT(max_difference(whole, direct), 0.1 * threshold);
    EXPECT_GT(std::fabs(energy(whole) - energy(direct)), 0.1 * threshold);
  }
}

TEST_F(DirectCoulombExchange, AHybridsWeightScreensTheExchangeByItsFraction) {
  // J + a K as a hybrid's operator takes them (a = 0.2, B3LYP): screened by
  // J's norms plus a times K's, the build computes fewer integrals than
  // with all six norms, and Tr(D J) and a Tr(D K) stay as near the
  // unscreened terms as those of the six norms (at 1e-8 the kernels' own
  // screen moves Tr(D J) by 1e-7).
  System s;
  const std::vector<double> D = two_waters_with_density(&s);
  const int64_t n = s.n, m = s.np;
  const double a = 0.2;
  direct(1, 1e-14);
  const std::vector<double> J0 = read_doubles("FJ", m), K0 = read_doubles("FKa", m);
  direct(1, 1e-8);
  const int64_t six = integrals_[1];
  const std::vector<double> J6 = read_doubles("FJ", m), K6 = read_doubles("FKa", m);
  jk_direct_coulomb_exchange("Molecule", "Basis", "Da", "Db", "FJ", "FKa", "FKb", "QNN", blocks_, integrals_, 1,
                             1e-8, a);
  EXPECT_LT(integrals_[1], six);
  const std::vector<double> J1 = read_doubles("FJ", m), K1 = read_doubles("FKa", m);
  const auto off = [&](const std::vector<double>& X, const std::vector<double>& X0) {
    return std::fabs(driver_test::trace_product(X.data(), D.data(), n) -
                     driver_test::trace_product(X0.data(), D.data(), n));
  };
  EXPECT_LT(off(J1, J0), 1.5 * off(J6, J0) + 1e-9);
  EXPECT_LT(a * off(K1, K0), 1.5 * off(K6, K0) + 1e-9);
}

// The blocks of the group quartets kept from one build to the next in a
// lent record: a build that reads them gives the bits of one that computes
// them again, and another geometry, threshold or a larger density never
// reads those of an earlier build that do not hold for it (the default
// arithmetic; the reference arithmetic keeps nothing).
class KeptGroupBlocks : public DirectCoulombExchange {
 protected:
  static constexpr int64_t kLentBytes = int64_t{16} << 20;
  void TearDown() override { jk_direct_keep_blocks_end(); }
  // the record lent to the builds, after the system is loaded (which opens
  // the store afresh)
  void lend() {
    if (!rec_exists("keptTest")) rec_allocate("keptTest", kLentBytes);
    lent_ = jk_direct_keep_blocks("keptTest", kLentBytes);
  }
  // J and K of Da at `threshold`, from the kept blocks as they stand or,
  // with fresh, from an empty cache
  std::vector<double> build(double threshold, bool fresh, int64_t m) {
    if (fresh) jk_group_block_cache_empty();
    direct(1, threshold);
    std::vector<double> jk = read_doubles("FJ", m);
    const std::vector<double> K = read_doubles("FKa", m);
    jk.insert(jk.end(), K.begin(), K.end());
    return jk;
  }
  void load_water(double shift) {
    std::vector<driver_test::TestAtom> atoms = driver_test::distorted_water();
    atoms[1].x += shift;
    system_.load(atoms, driver_test::shipped_library("cc-pvdz.bas"));
    printed([] { intd_ao_integral_records("Molecule", "Basis", "QNN", nullptr, nullptr, 0, 1, 0, 1e-10); });
    write_packed("Da", pack(random_symmetric(system_.n, 6), system_.n));
    lend();
  }
  // the water with its second atom moved, in the same store and lending:
  // its records written again in place
  void move_water(double shift) {
    std::vector<driver_test::TestAtom> atoms = driver_test::distorted_water();
    atoms[1].x += shift;
    basis_test::write_molecule(atoms);
    const std::string library = driver_test::shipped_library("cc-pvdz.bas");
    printed([&] {
      bas_read_basis_sets(library.c_str(), "basis", "Basis", "Molecule", "Nbasis", nullptr, nullptr,
                          driver_test::kSpeedOfLight, 0, 0, 0, 0);
    });
    printed([] { intd_ao_integral_records("Molecule", "Basis", "QNN", nullptr, nullptr, 0, 1, 0, 1e-10); });
  }
  System system_;
  bool lent_ = false;
};

TEST_F(KeptGroupBlocks, ReadBlocksGiveTheBitsOfComputedOnes) {
  load_water(0.0);
  const int64_t m = system_.np;
  const std::vector<double> first = build(1e-10, true, m);
  if (rt_reference_kernels()) {
    EXPECT_FALSE(lent_);
    EXPECT_EQ(jk_group_block_cache_values(), 0);
    return;
  }
  ASSERT_TRUE(lent_) << "the test store holds its records in memory";
  // oxygen's 1s and 2s are one group: its group quartets were kept
  const int64_t kept = jk_group_block_cache_values();
  EXPECT_GT(kept, 0);
  EXPECT_EQ(build(1e-10, false, m), first);
  EXPECT_EQ(jk_group_block_cache_values(), kept);
  EXPECT_EQ(build(1e-10, true, m), first);
  // with room for a few blocks only (or none), the same bits: what is not
  // kept is computed as the kept blocks were
  for (const int64_t bytes : {int64_t{1024}, 8 * kept / 4}) {
    ASSERT_TRUE(jk_direct_keep_blocks("keptTest", bytes));
    EXPECT_EQ(build(1e-10, true, m), first) << bytes;
    EXPECT_LT(jk_group_block_cache_values(), kept) << bytes;
    EXPECT_EQ(build(1e-10, false, m), first) << bytes;
  }
}

TEST_F(KeptGroupBlocks, EveryBlockIsReadBackFromTheRecord) {
  // water cc-pVDZ: oxygen's 1s and 2s make the group quartets of several
  // members, the other shells those of one member that the batches take
  load_water(0.0);
  const int64_t m = system_.np;
  const std::vector<double> first = build(1e-10, true, m);
  const std::vector<double> zeros(static_cast<size_t>(kLentBytes / 8), 0.0);
  // the kept values overwritten with zeros: a build that reads every block
  // from the record gives J = K = 0; one that keeps nothing, the bits of
  // the first build
  if (rec_exists("keptTest")) rec_write("keptTest", 0, zeros.data(), kLentBytes);
  const std::vector<double> read = build(1e-10, false, m);
  if (rt_reference_kernels()) {
    EXPECT_EQ(read, first);
    return;
  }
  ASSERT_TRUE(lent_);
  EXPECT_EQ(read, std::vector<double>(2 * m, 0.0));
  // with a record too small for all of them, what was kept is read and the
  // rest computed
  ASSERT_TRUE(jk_direct_keep_blocks("keptTest", 8 * jk_group_block_cache_values() / 3));
  EXPECT_EQ(build(1e-10, true, m), first);
  rec_write("keptTest", 0, zeros.data(), kLentBytes);
  const std::vector<double> part = build(1e-10, false, m);
  EXPECT_NE(part, first);
  EXPECT_NE(part, read);
}

TEST_F(KeptGroupBlocks, AnotherGeometryOrThresholdReadsNoEarlierBlocks) {
  load_water(0.0);
  const int64_t m = system_.np;
  const std::vector<double> at_10 = build(1e-10, true, m);
  // a finer threshold takes blocks of its own; those of the first are then
  // computed again, to the same bits
  const std::vector<double> at_12 = build(1e-12, false, m);
  EXPECT_EQ(at_12, build(1e-12, true, m));
  build(1e-10, true, m);
  build(1e-12, false, m);
  EXPECT_EQ(build(1e-10, false, m), at_10);
  // one atom moved by 0.01 bohr under the same lending
  build(1e-10, true, m);
  EXPECT_EQ(jk_group_block_cache_values() > 0, lent_);
  move_water(0.01);
  const std::vector<double> moved = build(1e-10, false, m);
  EXPECT_NE(moved, at_10);
  EXPECT_EQ(moved, build(1e-10, true, m));
}

TEST_F(KeptGroupBlocks, EveryRoomGivesTheBitsOfBuildsThatKeepNothing) {
  // An SCF's builds: the density changes from build to build, so that each
  // build meets group quartets the earlier ones screened out. In a record
  // that holds all of the blocks, a part of them (the room runs out in the
  // middle of a build) or none, every build gives the J and K of the builds
  // without a lent record, bit for bit. The densities share their largest
  // shell-pair norm (oxygen's first s function, 1) and with it the pair
  // threshold of the lists; the rest grow, then shrink.
  System s;
  load_two_waters(&s);
  const int64_t n = s.n, m = s.np;
  const int32_t ns = s.bas->nshell;
  std::vector<std::vector<double>> densities;
  for (const double scale : {1e-5, 1e-3, 0.05, 0.02}) {
    std::vector<double> D = pack(random_symmetric(n, 11 + densities.size()), n);
    for (double& x : D) x *= scale;
    D[0] = 1.0;
    std::vector<double> norms(static_cast<size_t>(ns) * (ns + 1) / 2, 0.0);
    jk_shell_pair_density_norms(D.data(), norms.data(), s.bas->shell_function_offset, ns, 0);
    EXPECT_EQ(*std::max_element(norms.begin(), norms.end()), 1.0) << scale;
    densities.push_back(D);
  }
  // the builds in order, the second density once more at the end (read back)
  const int order[5] = {0, 1, 2, 3, 1};
  const auto builds = [&] {
    std::vector<std::vector<double>> jk;
    for (const int k : order) {
      write_packed("Da", densities[k]);
      jk.push_back(build(1e-10, false, m));
    }
    return jk;
  };
  const std::vector<std::vector<double>> plain = builds();
  const auto same_bits = [](const std::vector<double>& jk, const std::vector<double>& expected, size_t b) {
    EXPECT_TRUE(jk == expected) << "build " << b << ": off by up to " << max_difference(jk, expected);
  };
  lend();
  if (rt_reference_kernels()) {
    EXPECT_FALSE(lent_);
    EXPECT_EQ(builds(), plain);
    return;
  }
  ASSERT_TRUE(lent_) << "the test store holds its records in memory";
  // the whole record first: how many values all of the blocks take
  const std::vector<std::vector<double>> all = builds();
  const int64_t every = jk_group_block_cache_values();
  EXPECT_TRUE(jk_group_block_room());
  EXPECT_GT(every, 0);
  for (size_t b = 0; b < all.size(); ++b) same_bits(all[b], plain[b], b);
  // the later builds kept blocks of their own: the first kept fewer
  ASSERT_TRUE(jk_direct_keep_blocks("keptTest", kLentBytes));
  write_packed("Da", densities[0]);
  build(1e-10, false, m);
  EXPECT_LT(jk_group_block_cache_values(), every);
  struct Room {
    const char* name;
    int64_t bytes;
  };
  for (const Room& room : {Room{"all", kLentBytes}, Room{"part", 8 * every / 3}, Room{"none", 16}}) {
    SCOPED_TRACE(room.name);
    ASSERT_TRUE(jk_direct_keep_blocks("keptTest", room.bytes));
    const std::vector<std::vector<double>> jk = builds();
    for (size_t b = 0; b < jk.size(); ++b) same_bits(jk[b], plain[b], b);
    const int64_t kept = jk_group_block_cache_values();
    if (room.bytes == kLentBytes) {
      EXPECT_EQ(kept, every);
      EXPECT_TRUE(jk_group_block_room());
    } else {
      EXPECT_LE(8 * kept, room.bytes);
      EXPECT_EQ(kept > 0, room.bytes > 16);
      EXPECT_FALSE(jk_group_block_room());
    }
  }
}

TEST_F(KeptGroupBlocks, ALargerDensityReadsNoBlocksOfShorterLists) {
  // two waters 9 bohr apart: the lists between them lose records as the
  // pair threshold (the threshold over the density's largest norm) grows
  System s;
  load_two_waters(&s);
  const int64_t n = s.n, m = s.np;
  const std::vector<double> D = pack(random_symmetric(n, 7), n);
  lend();
  if (!rt_reference_kernels()) {
    ASSERT_TRUE(lent_);
  }
  std::vector<double> larger = D;
  for (double& x : larger) x *= 1e4;
  write_packed("Da", D);
  build(1e-10, true, m);
  write_packed("Da", larger);
  const std::vector<double> after = build(1e-10, false, m);
  EXPECT_EQ(after, build(1e-10, true, m));
}

TEST(DirectCoulombExchangeNorms, PackedAndDenseBlocksAddToTheNorms) {
  // Shells of sizes 1 and 2 over three functions.
  const int32_t bounds[3] = {0, 1, 3};
  // symmetric M = [[1, -2, 3], [-2, 4, -5], [3, -5, 6]]
  const double packed[6] = {1, -2, 4, 3, -5, 6};
  const double dense[9] = {1, -2, 3, -2, 4, -5, 3, -5, 6};
  double norms[3] = {10, 20, 30};
  jk_shell_pair_density_norms(packed, norms, bounds, 2, 0);
  // (0,0): 1; (1,0): 2 + 3; (1,1): 4 + 5 + 6 (stored triangle only)
  EXPECT_DOUBLE_EQ(norms[0], 11);
  EXPECT_DOUBLE_EQ(norms[1], 25);
  EXPECT_DOUBLE_EQ(norms[2], 45);
  double square[3] = {0, 0, 0};
  jk_shell_pair_density_norms(dense, square, bounds, 2, 1);
  EXPECT_DOUBLE_EQ(square[0], 2);
  EXPECT_DOUBLE_EQ(square[1], 10);
  EXPECT_DOUBLE_EQ(square[2], 2 * (4 + 5 + 5 + 6));
}

}  // namespace
}  // namespace kelvane
