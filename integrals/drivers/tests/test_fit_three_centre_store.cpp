// Stored three-centre integrals and the fitted Coulomb term read from them:
// stored projections and Coulomb matrices against the integral-direct
// drivers, the three storing members against each other, the mutual partner
// relation of a screened chain, and a node that owns no atom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "integrals/drivers/fit_coulomb_setup.h"
#include "integrals/drivers/fit_pair_local.h"
#include "integrals/drivers/fit_stored_coulomb.h"
#include "integrals/drivers/fit_three_centre_gradient.h"
#include "integrals/drivers/fit_three_centre_store.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/tests/fit_test_support.h"

namespace kelvane {
namespace {

using namespace fit_test;

// Selects which of the three storing drivers, and which matching gradient driver, a test runs.
enum Member { kAtomPairs, kGroups, kShellLists };

// Stores the integrals of the system in an index and a values record (every atom owned
// by owner, every atom the partner of every atom) and returns the counts
// (integrals, blocks). Every store takes record names of its own.
struct Store {
  // Held by reference, so the system must outlive the store; later calls use its current sizes.
  const FitSystem& s;
  // The tag must be declared before the record names, because members are initialised in order of
  // declaration and the names are built from it.
  std::string tag = std::to_string(serial()++);
  std::string I = "I" + tag, V = "V" + tag, D = "D" + tag, g = "g" + tag, c = "c" + tag, J = "J" + tag;
  // The counter is shared by all stores of the process, so a second store made while the first is
  // alive gets fresh records and does not overwrite the first one's values.
  static int& serial() {
    static int k = 0;
    return k;
  }
  // The start value -1 cannot be a real count, so a driver that failed to set a count would be
  // noticed.
  int64_t integrals[2] = {-1, -1}, blocks[2] = {-1, -1};
  // Computes the integrals at the geometry the system has at this moment. The gradient tests make
  // use of this by building a new store after each displacement.
  Store(const FitSystem& sys, double threshold, int32_t owner = 0, Member member = kAtomPairs,
        int32_t relativistic = 0)
      : s(sys) {
    std::vector<int32_t> owners(s.N, owner), partners(int64_t{s.N} * s.N);
    // Each row of the partner table lists all atoms in order; for three atoms the table is 0 1 2,
    // 0 1 2, 0 1 2.
    for (int32_t a = 0; a < s.N; ++a)
      for (int32_t b = 0; b < s.N; ++b) partners[a * s.N + b] = b;
    // The three drivers share one signature, so a function pointer is enough to choose between
    // them.
    auto call = member == kAtomPairs ? intd_three_centre_store
                : member == kGroups  ? intd_three_centre_store_direct
                                     : intd_three_centre_store_shell_lists;
    call(V.c_str(), I.c_str(), s.bas, s.fit, owners.data(), partners.data(), integrals, blocks, relativistic,
         threshold);
  }
  // Writes the packed densities, one set after another, to this store's record and returns the
  // nfit projections of each set. The parameter hides the member of the same name, hence this->D
  // for the record name.
  std::vector<double> project(const std::vector<double>& D, int sets) const {
    rec_write(this->D.c_str(), 0, D.data(), 8 * static_cast<int64_t>(D.size()));
    intd_fit_project_density_stored(I.c_str(), V.c_str(), this->D.c_str(), g.c_str(), sets);
    std::vector<double> out(sets * s.nfit);
    rec_read(g.c_str(), 0, out.data(), 8 * static_cast<int64_t>(out.size()));
    return out;
  }
  // The reverse direction: fit coefficients in, np packed Coulomb matrix values per set out, again
  // through records of this store.
  std::vector<double> coulomb(const std::vector<double>& c, int sets) const {
    rec_write(this->c.c_str(), 0, c.data(), 8 * static_cast<int64_t>(c.size()));
    intd_coulomb_from_fit_stored(I.c_str(), V.c_str(), J.c_str(), this->c.c_str(), sets);
    std::vector<double> out(sets * s.np);
    rec_read(J.c_str(), 0, out.data(), 8 * static_cast<int64_t>(out.size()));
    return out;
  }
  std::vector<int32_t> index() const {
    const int64_t ns1 = s.bas->nshell, ns2 = s.fit->nshell;
    int32_t nlocal = 0;
    // The head holds ns1, ns2, ns1 + 1 orbital offsets and ns2 + 1 fitting offsets, then the
    // number of local shells. For ns1 = 2 and ns2 = 3 the offsets fill words 2 to 8 and the count
    // is word 9, at byte 36.
    rec_read(I.c_str(), 4 * (ns1 + ns2 + 4), &nlocal, 4);
    // Every entry has the same length however many of its slots are in use, so the count of local
    // shells fixes the size of the index.
    std::vector<int32_t> ix(intd_ri_layout_words(ns1, ns2) + nlocal * intd_ri_entry_words(ns1, ns2));
    rec_read(I.c_str(), 0, ix.data(), 4 * static_cast<int64_t>(ix.size()));
    return ix;
  }
  std::vector<double> values() const {
    std::vector<double> v(integrals[0]);
    // A node that owns nothing has no values, and the read is skipped for it.
    if (!v.empty()) rec_read(V.c_str(), 0, v.data(), 8 * integrals[0]);
    return v;
  }
};

// Largest element difference. The loop runs over a, so b must be at least as long.
double largest_difference(const std::vector<double>& a, const std::vector<double>& b) {
  double d = 0;
  for (size_t k = 0; k < a.size(); ++k) d = std::fmax(d, std::fabs(a[k] - b[k]));
  return d;
}

// Reference projection without stored integrals; t is the screening threshold handed to the direct
// driver.
std::vector<double> direct_projection(const FitSystem& s, const std::vector<double>& D, int sets, double t) {
  std::vector<double> g(sets * s.nfit);
  intd_fit_project_density(D.data(), g.data(), s.bas, s.fit, sets, 0.0, t);
  return g;
}
std::vector<double> direct_coulomb(const FitSystem& s, const std::vector<double>& c, int sets, double t) {
  // The Coulomb driver gets a cleared buffer, so the result holds this one contribution only.
  std::vector<double> J(sets * s.np, 0.0);
  intd_coulomb_from_fit(J.data(), c.data(), s.bas, s.fit, sets, 0.0, t);
  return J;
}

// The partner lists of every entry: increasing, and t in A(s) exactly when
// s in A(t); the head holds the basis offsets and the local shells.
void check_index(const FitSystem& s, const std::vector<int32_t>& ix) {
  const int32_t ns1 = s.bas->nshell, ns2 = s.fit->nshell;
  ASSERT_EQ(ix[0], ns1);
  ASSERT_EQ(ix[1], ns2);
  // The last entry of each offset list is the total number of functions, n for the orbital basis
  // and nfit for the fitting basis.
  EXPECT_EQ(ix[2 + ns1], s.n);
  EXPECT_EQ(ix[3 + ns1 + ns2], s.nfit);
  const int32_t nlocal = ix[4 + ns1 + ns2];
  // Holds for stores whose atoms all belong to this node; for them local shell k is simply shell
  // k.
  ASSERT_EQ(nlocal, ns1);
  std::set<std::pair<int32_t, int32_t>> pairs;
  for (int32_t k = 0; k < nlocal; ++k) {
    const int32_t shell = ix[5 + ns1 + ns2 + k];
    ASSERT_EQ(shell, k);
    // An entry starts with the number of partner shells, followed by ns1 slots for them; then come
    // the number of fitting shells and their list. Slots beyond the counts are not looked at.
    const int32_t* e = ix.data() + intd_ri_layout_words(ns1, ns2) + k * intd_ri_entry_words(ns1, ns2);
    for (int32_t j = 0; j < e[0]; ++j) {
      // For j = 0 the slot before the first partner is the count itself, which must not be
      // compared with a shell number.
      if (j) {
        ASSERT_LT(e[j], e[j + 1]);
      }
      pairs.insert({shell, e[1 + j]});
    }
    // Second list of the entry, the fitting shells, placed after the full ns1 partner slots and
    // not directly after the last used one. Strict increase also rules out duplicates.
    const int32_t* b = e + 1 + ns1;
    for (int32_t j = 1; j < b[0]; ++j) ASSERT_LT(b[j], b[j + 1]);
  }
  // Each ordered pair that was collected must have its mirror image; a partner listed on one side
  // only fails here.
  for (const auto& [a, b] : pairs) EXPECT_TRUE(pairs.count({b, a})) << a << " " << b;
}

TEST(ThreeCentreStore, StoredProjectionAndCoulombEqualTheDirectDrivers) {
  FitSystem s;
  s.load_water_dz();
  const int sets = 2;
  std::vector<double> D = random_packed(s.n, 5);
  const std::vector<double> D2 = random_packed(s.n, 6);
  // The second density follows the first directly, the layout project expects for two sets.
  D.insert(D.end(), D2.begin(), D2.end());
  const std::vector<double> c = random_vector(sets * s.nfit, 7);
  // Store and direct drivers use the same threshold of 1e-14, so differences from screening stay
  // far below the 1e-10 allowed.
  const Store st(s, 1e-14);
  check_index(s, st.index());
  EXPECT_EQ(st.integrals[1], st.integrals[0]);
  EXPECT_EQ(st.blocks[1], st.blocks[0]);
  EXPECT_GT(st.blocks[0], 0);
  EXPECT_LT(largest_difference(st.project(D, sets), direct_projection(s, D, sets, 1e-14)), 1e-10);
  EXPECT_LT(largest_difference(st.coulomb(c, sets), direct_coulomb(s, c, sets, 1e-14)), 1e-10);
}

TEST(ThreeCentreStore, TheThreeMembersWriteTheSameRecords) {
  FitSystem s;
  s.load_small_water();
  std::vector<int32_t> index0;
  std::vector<double> values0;
  int64_t counts0[2] = {0, 0};
  // The atom-pair member has to come first, because its index, values and counts become the
  // reference for the other two.
  for (Member m : {kAtomPairs, kGroups, kShellLists}) {
    SCOPED_TRACE(m);
    const Store st(s, 1e-10, 0, m);
    if (m == kAtomPairs) {
      index0 = st.index();
      values0 = st.values();
      counts0[0] = st.integrals[0];
      counts0[1] = st.blocks[0];
      continue;
    }
    // Equal counts are asserted before anything else, since the later loops read both indexes and
    // both value lists side by side.
    ASSERT_EQ(st.integrals[0], counts0[0]);
    ASSERT_EQ(st.blocks[0], counts0[1]);
    // entries compared by their used slots
    const std::vector<int32_t> ix = st.index();
    const int32_t ns1 = s.bas->nshell, ns2 = s.fit->nshell;
    for (int32_t k = 0; k < ns1; ++k) {
      const int32_t* e = ix.data() + intd_ri_layout_words(ns1, ns2) + k * intd_ri_entry_words(ns1, ns2);
      const int32_t* e0 = index0.data() + intd_ri_layout_words(ns1, ns2) + k * intd_ri_entry_words(ns1, ns2);
      ASSERT_EQ(e[0], e0[0]);
      // Partner shells first, then the fitting shells after the ns1 slots. Comparing whole entries
      // would also compare unused slots, whose contents carry no meaning.
      for (int32_t j = 1; j <= e[0]; ++j) ASSERT_EQ(e[j], e0[j]);
      ASSERT_EQ(e[1 + ns1], e0[1 + ns1]);
      for (int32_t j = 0; j < e[1 + ns1]; ++j) ASSERT_EQ(e[2 + ns1 + j], e0[2 + ns1 + j]);
    }
    // Values are compared position by position, so the order in which blocks are written has to
    // agree as well, not just the set of integrals.
    EXPECT_LT(largest_difference(st.values(), values0), 1e-13);
  }
}

// A chain of waters screened at 1e-8: the partner relation stays mutual and
// the stored Coulomb term agrees with the direct one within the cut-off.
TEST(ThreeCentreStore, ScreenedChainKeepsMutualPartners) {
  FitSystem s;
  std::vector<TestAtom> atoms;
  // Four copies of the distorted molecule, set 5.5 apart along x at 0, 5.5, 11 and 16.5, so that
  // pairs on distant molecules have small overlap.
  for (int k = 0; k < 4; ++k)
    for (const TestAtom& a : distorted_water()) atoms.push_back({a.z, a.x + 5.5 * k, a.y, a.z_coord});
  s.load_small(atoms);
  const Store st(s, 1e-8);
  check_index(s, st.index());
  const std::vector<double> D = random_packed(s.n, 9), c = random_vector(s.nfit, 10);
  // The store is cut at 1e-8 while the reference uses 1e-14, so the difference measures what
  // screening removed; the tolerance leaves one power of ten for many small contributions adding
  // up.
  EXPECT_LT(largest_difference(st.project(D, 1), direct_projection(s, D, 1, 1e-14)), 1e-7);
  EXPECT_LT(largest_difference(st.coulomb(c, 1), direct_coulomb(s, c, 1, 1e-14)), 1e-7);
  // screening did remove something
  EXPECT_LT(st.integrals[0], s.np * 2 * s.nfit);
}

TEST(ThreeCentreStore, ANodeWithoutAtomsStoresNothingAndContributesZeros) {
  FitSystem s;
  s.load_small_water();
  // The owner -1 matches no node, so every atom belongs to somebody else.
  const Store st(s, 1e-10, -1);
  EXPECT_EQ(st.integrals[0], 0);
  EXPECT_EQ(st.blocks[0], 0);
  const std::vector<int32_t> ix = st.index();
  // With no local shells the index consists of its head alone, without any entry.
  EXPECT_EQ(static_cast<int64_t>(ix.size()), intd_ri_layout_words(s.bas->nshell, s.fit->nshell));
  // The stored drivers still have to run on an empty store and write result records of full
  // length, which the read inside project needs.
  const std::vector<double> g = st.project(random_packed(s.n, 3), 1);
  EXPECT_EQ(*std::max_element(g.begin(), g.end()), 0.0);
  const std::vector<double> J = st.coulomb(random_vector(s.nfit, 4), 1);
  EXPECT_EQ(*std::max_element(J.begin(), J.end()), 0.0);
}

// Random weights over the stored values: the gradient of sum W.V against
// central differences of the re-stored values (the layout stays the same);
// the contributions sum to zero over the atoms; the other two members give
// the same gradient.
TEST(ThreeCentreGradient, MatchesCentralDifferencesOfTheStoredValues) {
  FitSystem s;
  s.load_small_water();
  const double t = 1e-12;
  // Owners and partners must be the same tables that Store builds, because the gradient driver
  // receives them next to an index written with them.
  std::vector<int32_t> owners(s.N, 0), partners(int64_t{s.N} * s.N);
  for (int32_t a = 0; a < s.N; ++a)
    for (int32_t b = 0; b < s.N; ++b) partners[a * s.N + b] = b;
  std::vector<double> G0;
  for (Member m : {kAtomPairs, kGroups, kShellLists}) {
    SCOPED_TRACE(m);
    const Store st(s, t, 0, m);
    // One weight for each stored integral, in the order of the values record, so weight k belongs
    // to value k.
    const std::vector<double> W = random_vector(st.integrals[0], 23);
    rec_write(("W" + st.tag).c_str(), 0, W.data(), 8 * st.integrals[0]);
    // The start value 0.25 tests that the driver adds to G; it is subtracted again wherever G is
    // compared with a derivative.
    std::vector<double> G(3 * s.N, 0.25);
    auto call = m == kAtomPairs ? intd_three_centre_gradient
                : m == kGroups  ? intd_three_centre_gradient_direct
                                : intd_three_centre_gradient_shell_lists;
    call(("W" + st.tag).c_str(), st.I.c_str(), s.bas, s.fit, G.data(), owners.data(), partners.data(), 0, t);
    // The other members are compared with the first member's gradient, which the differences have
    // already confirmed, and so skip the costly re-storing.
    if (m != kAtomPairs) {
      for (int32_t c = 0; c < 3 * s.N; ++c) EXPECT_NEAR(G[c], G0[c], 1e-11) << c;
      continue;
    }
    G0 = G;
    auto energy = [&] {
      // A new store under its own record names leaves the index and weights of st untouched. If a
      // block crossed the threshold after a step, the weights would no longer line up with the
      // values; the equal count checks for that.
      const Store moved(s, t, 0, m);
      EXPECT_EQ(moved.integrals[0], st.integrals[0]);
      return dot(W, moved.values());
    };
    double sum[3] = {0, 0, 0};
    for (int32_t c = 0; c < 3 * s.N; ++c) {
      sum[c % 3] += G[c] - 0.25;
      // Steps coordinate c of the molecule and evaluates the energy on both sides, with two
      // complete stores per coordinate.
      const double fd = difference(s.mol->xyz, c, energy);
      EXPECT_NEAR(G[c] - 0.25, fd, 1e-7 * std::fmax(1.0, std::fabs(fd))) << c;
    }
    // A shift of the whole molecule changes no integral, so each Cartesian component must cancel
    // over the atoms.
    for (double v : sum) EXPECT_NEAR(v, 0.0, 1e-10);
  }
}

// The record form adds the pair-local fit gradient and the stored-integral
// gradient to the gradient record; zero weights leave it unchanged.
TEST(ThreeCentreGradient, RecordFormAddsBothContributions) {
  FitSystem s;
  s.load_small_water();
  printed([&] {
    // Creates the records the gradient call needs, among them the owner and partner tables and the
    // indexes of the pair-local and stored integrals.
    intd_coulomb_fit_setup("Molecule", "Basis", "Basis2", "QNNg", "Kprg", "Krrg", nullptr, nullptr, "ICg", "Cmnng",
                           "IMNNg", "VMNNg", nullptr, nullptr, 0, 0, 1e-12, 1e-10);
  });
  std::vector<int32_t> owners(s.N), partners(int64_t{s.N} * s.N);
  // The tables made by the setup are read back, so that the direct reference call at the end works
  // with the same ones.
  rec_read("Kprg", 0, owners.data(), 4 * s.N);
  rec_read("Krrg", 0, partners.data(), 4 * s.N * s.N);
  const std::vector<double> G0 = random_vector(3 * s.N, 41);
  rec_write("Gg", 0, G0.data(), 24 * s.N);
  // zero weights: unchanged (the stored amount from the index entries)
  int64_t stored = 0;
  {
    int32_t nlocal = 0;
    const int64_t ns1 = s.bas->nshell, ns2 = s.fit->nshell;
    rec_read("IMNNg", 4 * (ns1 + ns2 + 4), &nlocal, 4);
    std::vector<int32_t> e(intd_ri_entry_words(ns1, ns2));
    // Counts the stored integrals from the index: each entry holds a block of (functions of the
    // shell) x (functions of its partners) x (functions of its fitting shells). For 3, 7 and 10
    // functions that is 210 values.
    for (int32_t k = 0; k < nlocal; ++k) {
      rec_read("IMNNg", 4 * (intd_ri_layout_words(ns1, ns2) + k * intd_ri_entry_words(ns1, ns2)), e.data(),
               4 * static_cast<int64_t>(e.size()));
      int64_t X = 0, W = 0;
      for (int32_t j = 0; j < e[0]; ++j) X += s.bas->shell_function_offset[e[1 + j] + 1] - s.bas->shell_function_offset[e[1 + j]];
      for (int32_t j = 0; j < e[1 + ns1]; ++j)
        W += s.fit->shell_function_offset[e[2 + ns1 + j] + 1] - s.fit->shell_function_offset[e[2 + ns1 + j]];
      // Uses the entry number as shell number, which is right only while this node owns every
      // shell.
      const int32_t sh = static_cast<int32_t>(k);
      stored += (s.bas->shell_function_offset[sh + 1] - s.bas->shell_function_offset[sh]) * X * W;
    }
  }
  const std::vector<double> zeros(stored, 0.0);
  rec_write("W0g", 0, zeros.data(), 8 * stored);
  // The null names for the pair-local index and weights leave that part out, so only the
  // stored-integral gradient runs, with zero weights.
  intd_coulomb_fit_gradient_records("Molecule", "Basis", "Basis2", "QNNg", "Kprg", "Krrg", nullptr, nullptr, "IMNNg",
                                    "W0g", "Gg", 0, 0, 1e-12, 1e-10);
  std::vector<double> G(3 * s.N);
  rec_read("Gg", 0, G.data(), 24 * s.N);
  // Exact equality: adding zeros must not alter a single bit of the old gradient.
  EXPECT_EQ(G, G0);
  // both weight records: the sum of the two operations
  const std::vector<double> Ws = random_vector(stored, 42);
  rec_write("Wsg", 0, Ws.data(), 8 * stored);
  int64_t pair_size = 0;
  // Every ordered atom pair has a block with the fitting functions of j and, if the atoms differ,
  // also those of i. With 2 and 3 orbital and 4 and 5 fitting functions this gives 16 + 54 + 54 +
  // 45 = 169 values.
  for (int32_t i = 0; i < s.N; ++i)
    for (int32_t j = 0; j < s.N; ++j)
      pair_size += int64_t{s.bas->blocks[i]->nfunc} * s.bas->blocks[j]->nfunc *
                   (s.fit->blocks[j]->nfunc + (i != j ? s.fit->blocks[i]->nfunc : 0));
  const std::vector<double> Wp = random_vector(pair_size, 43);
  rec_write("Wpg", 0, Wp.data(), 8 * pair_size);
  intd_coulomb_fit_gradient_records("Molecule", "Basis", "Basis2", "QNNg", "Kprg", "Krrg", "ICg", "Wpg", "IMNNg",
                                    "Wsg", "Gg", 0, 0, 1e-12, 1e-10);
  rec_read("Gg", 0, G.data(), 24 * s.N);
  // The record still holds G0, because the zero-weight call left it unchanged, so the reference
  // starts from G0 as well and adds the two gradients one after the other.
  std::vector<double> expect = G0;
  printed([&] {
    intd_pair_local_fit_gradient("Wpg", "ICg", s.bas, s.fit, expect.data(), 3, 0, 1e-12, 1e-10);
  });
  intd_three_centre_gradient("Wsg", "IMNNg", s.bas, s.fit, expect.data(), owners.data(), partners.data(), 0, 1e-12);
  // A small tolerance instead of equality, since the two parts may be summed in a different order.
  for (int32_t c = 0; c < 3 * s.N; ++c) EXPECT_NEAR(G[c], expect[c], 1e-12) << c;
  EXPECT_GT(std::fabs(G[0] - G0[0]), 1e-6);
}

// Scalar-relativistic records (relativistic flag 1, level-one water, c = 5):
// every member's stored Coulomb matrix equals the integral-direct
// scalar-relativistic one of the function-pair route.
TEST(ThreeCentreStore, ScalarRelativisticRecordsGiveTheDirectRelativisticCoulomb) {
  FitSystem s;
  // The orbital part comes from the level-one library; from the small library only the text from
  // "$basis2" onwards, the fitting basis, is kept.
  const std::string small = kSmallLibrary;
  s.load_both(distorted_water(),
              basis_test::write_library(driver_test::level_one_water_library(1.0) + small.substr(small.find("$basis2"))),
              1, 5.0);
  const std::vector<double> c = random_vector(s.nfit, 23);
  std::vector<double> ref(s.np, 0.0), plain_ref(s.np, 0.0);
  // One reference serves all three members. It needs no stored integrals and so tests the records
  // by an independent route.
  intd_coulomb_from_fit_dirac(ref.data(), c.data(), s.bas, s.fit, 1, 1, 0.0);
  double change = 0;
  for (Member member : {kAtomPairs, kGroups, kShellLists}) {
    // The flag 1 goes to the storing driver only; the Coulomb step then reads the values like any
    // others.
    const Store rel(s, 1e-13, 0, member, 1);
    const std::vector<double> J = rel.coulomb(c, 1);
    for (int64_t k = 0; k < s.np; ++k) ASSERT_NEAR(J[k], ref[k], 1e-10 * (1 + std::fabs(ref[k]))) << member << " " << k;
    const Store plain(s, 1e-13, 0, member, 0);
    const std::vector<double> Jp = plain.coulomb(c, 1);
    // Collects the largest change between the records with and without the flag, to show at the
    // end that the flag had an effect well above the tolerance.
    for (int64_t k = 0; k < s.np; ++k) change = std::max(change, std::fabs(Jp[k] - J[k]));
  }
  EXPECT_GT(change, 1e-4);  // the small component is visible at c = 5
}

// The relativistic gradient (flag 1): the gradient of sum W.V of the
// scalar-relativistic stored values against central differences, all members.
TEST(ThreeCentreGradient, ScalarRelativisticMatchesCentralDifferences) {
  FitSystem s;
  const std::string small = kSmallLibrary;
  // The same bases as in the Coulomb test, but with c = 4 instead of 5, which makes the
  // relativistic part larger still.
  s.load_both(distorted_water(),
              basis_test::write_library(driver_test::level_one_water_library(1.0) + small.substr(small.find("$basis2"))),
              1, 4.0);
  const double t = 1e-12;
  std::vector<int32_t> owners(s.N, 0), partners(int64_t{s.N} * s.N);
  for (int32_t a = 0; a < s.N; ++a)
    for (int32_t b = 0; b < s.N; ++b) partners[a * s.N + b] = b;
  std::vector<double> G0;
  for (Member m : {kAtomPairs, kGroups, kShellLists}) {
    SCOPED_TRACE(m);
    const Store st(s, t, 0, m, 1);
    const std::vector<double> W = random_vector(st.integrals[0], 29);
    rec_write(("W" + st.tag).c_str(), 0, W.data(), 8 * st.integrals[0]);
    std::vector<double> G(3 * s.N, 0.0);
    auto call = m == kAtomPairs ? intd_three_centre_gradient
                : m == kGroups  ? intd_three_centre_gradient_direct
                                : intd_three_centre_gradient_shell_lists;
    // The flag has to match the one the store was made with: the weights belong to the
    // relativistic values, so their relativistic derivatives are wanted.
    call(("W" + st.tag).c_str(), st.I.c_str(), s.bas, s.fit, G.data(), owners.data(), partners.data(), 1, t);
    if (m != kAtomPairs) {
      for (int32_t c = 0; c < 3 * s.N; ++c) EXPECT_NEAR(G[c], G0[c], 1e-11) << c;
      continue;
    }
    G0 = G;
    auto energy = [&] {
      // The displaced stores carry the flag as well; otherwise the differences would describe the
      // non-relativistic integrals.
      const Store moved(s, t, 0, m, 1);
      EXPECT_EQ(moved.integrals[0], st.integrals[0]);
      return dot(W, moved.values());
    };
    double sum[3] = {0, 0, 0}, largest = 0;
    for (int32_t c = 0; c < 3 * s.N; ++c) {
      sum[c % 3] += G[c];
      const double fd = difference(s.mol->xyz, c, energy);
      EXPECT_NEAR(G[c], fd, 1e-7 * std::fmax(1.0, std::fabs(fd))) << c;
      largest = std::fmax(largest, std::fabs(fd));
    }
    for (double v : sum) EXPECT_NEAR(v, 0.0, 1e-10);
    // Makes sure the agreement was tested on derivatives of real size and not on a set of zeros.
    EXPECT_GT(largest, 1e-3);
  }
}

}  // namespace
}  // namespace kelvane
