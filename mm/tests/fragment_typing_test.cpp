// Fragment library and typing: claims and duplicates, library order, names,
// the rewritten bond table, check mode and the refused libraries.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "mm/fragment_typing.h"
#include "mm/tests/mm_test_support.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

std::unique_ptr<MmFrag> library(const std::string& text, std::string* out = nullptr) {
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  auto lib = std::make_unique<MmFrag>();
  testing::internal::CaptureStdout();
  par_read_fragment_library(f, "mmfrag", lib.get());
  std::string printed = testing::internal::GetCapturedStdout();
  if (out) *out = printed;
  std::fclose(f);
  return lib;
}

// Methanol in bohr: C, three H on C, O, H on O.
Molecule* methanol(const char* const* types = nullptr) {
  mm_test::ensure_pool();
  const double xyz[6][3] = {{0, 0, 0},         {-0.7, 1.9, 0},  {-0.7, -0.95, 1.65},
                            {-0.7, -0.95, -1.65}, {2.7, 0, 0}, {3.3, 1.7, 0}};
  const int32_t z[6] = {6, 1, 1, 1, 8, 1};
  auto* e = mem_take<MoleculeInputAtom>(6);
  std::memset(e, 0, 6 * sizeof *e);
  const int32_t bonds[6][4] = {{1, 2, 3, 4}, {0, -1}, {0, -1}, {0, -1}, {0, 5, -1}, {4, -1}};
  for (int i = 0; i < 6; ++i) {
    for (int x = 0; x < 3; ++x) e[i].xyz[x] = xyz[i][x];
    e[i].atomic_number = z[i];
    for (int s = 0; s < 32; ++s) e[i].conn_index[s] = -1;
    for (int s = 0; s < 4 && bonds[i][s] >= 0; ++s) {
      e[i].conn_index[s] = bonds[i][s];
      e[i].conn_value[s] = 1;
    }
    if (types) std::strcpy(e[i].type_name, types[i]);
  }
  return mol_build_record(e, 6, 6);
}

const char* kLengths = "$mmfrag\n b 6 1 2.3\n b 8 6 3.0\n b 8 1 2.0\n";
const char* kCh3 = " @ ch3 0 4 6 0\n 6 2 3 4 -1 : C 2 2 2\n 1 1 0 : H 2\n 1 1 0 : H 2\n 1 1 0 : H 2\n";
const char* kOh = " @ oh 0 2 2 0\n 8 2 -1 : O 3\n 1 1 0 : HO 3\n";

std::string type(const Molecule* m, int i) { return m->type_name + 32 * i; }

TEST(FragmentTyping, ClaimsDuplicatesNamesAndBondTable) {
  auto lib = library(std::string(kLengths) + kCh3 + kOh + "$end\n");
  ASSERT_EQ(lib->count, 2);
  EXPECT_EQ(lib->entries[0].degree[0][0], 4);
  EXPECT_EQ(lib->entries[1].degree[0][1], 2);
  Molecule* m = methanol();
  testing::internal::CaptureStdout();
  EXPECT_EQ(par_assign_atom_types(m, lib.get(), 3, 1), 0);
  std::string trace = testing::internal::GetCapturedStdout();
  EXPECT_NE(trace.find("+.....\nfrag: ch3 1\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("+\nfrag: oh 1\n"), std::string::npos) << trace;
  const char* expect[6] = {"C", "H", "H", "H", "O", "HO"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(type(m, i), expect[i]) << i;
  // The C-O bond has no value in any fragment and leaves the table.
  EXPECT_EQ(m->conn_index[0], 1);
  EXPECT_EQ(m->conn_value[0], 2);
  EXPECT_EQ(m->conn_index[3], -1);
  EXPECT_EQ(m->conn_index[4 * 32], 5);
  EXPECT_EQ(m->conn_value[4 * 32], 3);
  mem_release(m);

  // Mode 4 numbers the matches; ":" suffixes survive, other names stay.
  const char* given[6] = {"", ":x", "keep", "", "", ""};
  m = methanol(given);
  EXPECT_EQ(par_assign_atom_types(m, lib.get(), 4, 0), 0);
  EXPECT_EQ(type(m, 0), "C#1");
  EXPECT_EQ(type(m, 1), "H#1:x");
  EXPECT_EQ(type(m, 2), "keep");
  EXPECT_EQ(type(m, 5), "HO#2");
  mem_release(m);
}

TEST(FragmentTyping, FirstFragmentWinsUntypedAndCheckMode) {
  std::string oh_b = kOh;
  oh_b.replace(oh_b.find("oh"), 2, "ob");
  oh_b.replace(oh_b.find("HO"), 2, "HB");
  auto lib = library(std::string(kLengths) + kOh + oh_b + kCh3 + "$end\n");
  Molecule* m = methanol();
  testing::internal::CaptureStdout();
  EXPECT_EQ(par_assign_atom_types(m, lib.get(), 2, 1), 0);
  std::string trace = testing::internal::GetCapturedStdout();
  EXPECT_NE(trace.find("frag: oh 1\n.\n+....."), std::string::npos) << trace;
  // Mode 2 discards the names.
  EXPECT_EQ(type(m, 5), "");
  mem_release(m);

  auto only_ch3 = library(std::string(kLengths) + kCh3 + "$end\n");
  m = methanol();
  testing::internal::CaptureStdout();
  EXPECT_EQ(par_assign_atom_types(m, only_ch3.get(), 3, 0), 1);
  std::string group = testing::internal::GetCapturedStdout();
  EXPECT_NE(group.find("0>$molecule unit=b cart\n0>  6"), std::string::npos) << group;
  EXPECT_NE(group.find("0>/\n0>  8"), std::string::npos) << group;
  EXPECT_EQ(m->conn_index[3], 4);  // not changed
  mem_release(m);

  // Check mode from the bond table: its values 1 differ from the typed ones.
  auto all = library(std::string(kLengths) + kCh3 + kOh + "$end\n");
  m = methanol();
  testing::internal::CaptureStdout();
  EXPECT_EQ(par_assign_atom_types(m, all.get(), -1, 0), 2);
  std::string check = testing::internal::GetCapturedStdout();
  EXPECT_NE(check.find(" i,j =    2,    1 b =   1,   2\n"), std::string::npos) << check;
  EXPECT_NE(check.find(" i,j =    5,    1 b =   1,   0\n"), std::string::npos) << check;
  EXPECT_NE(check.find("type=ch3:1\n"), std::string::npos) << check;
  EXPECT_NE(check.find("1>/\n1>$end\n"), std::string::npos) << check;
  EXPECT_EQ(m->conn_value[0], 1);
  mem_release(m);
}

TEST(FragmentTyping, LibraryRadiiAndRefusedInput) {
  auto lib = library("$mmfrag\n a 1 0.5 A\n a 6 1.0\n b 8 6 1.5 A\n$end\n");
  ASSERT_EQ(lib->count, 0);
  const double r1 = 0.5 / 0.529177249;
  EXPECT_DOUBLE_EQ(par_bond_length(lib.get(), 1, 6), r1 + 1.0 + r1 / (r1 + 1.0));
  EXPECT_DOUBLE_EQ(par_bond_length(lib.get(), 6, 8), 1.5 / 0.529177249);
  EXPECT_EQ(par_bond_length(lib.get(), 8, 1), 0.0);
  EXPECT_EQ(library("$other\n$end\n")->count, 0);

  std::string many = "$mmfrag\n";
  for (int k = 0; k < 129; ++k) many += " @ f" + std::to_string(k) + " 0 1 0 0\n 1 0\n";
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {{many + "$end\n", "at most 128"},
               {"$mmfrag\n a 103 1.0\n$end\n", "outside 0..102"},
               {"$mmfrag\n b 6 -1 1.0\n$end\n", "outside 0..102"},
               {"$mmfrag\n @ x 0 2 2 0\n 6 3 0\n 1 1 0\n$end\n", "neighbour 3 of atom 1"},
               {"$mmfrag\n @ x 0 2 2 1\n 6 2 0\n 1 1 0\n 1 1 2 3 2\n$end\n", "stereo atom 3"},
               {"$mmfrag\n @ abcdefghijabcdefghijabcdefghij12 0 1 0 0\n 1 0\n$end\n", "32 characters"},
               {"$mmfrag\n @ x 0 33 0 0\n$end\n", "'x' has 33 atoms, 0 links and 0 stereo entries: at most 32, 64 and 16"},
               {"$mmfrag\n @ x 0 2 1 0\n 6 2 0\n 1 1 0\n$end\n", "fragment 'x': atom 2 lists more neighbours than the fragment holds links (1)"},
               {"$mmfrag\n junk\n$end\n", "must begin a fragment: '@ NAME KIND ATOMS LINKS STEREO'"},
               {"$mmfrag\n @ x 0 3 4 0\n 8 2 3 0\n 1 1 0\n$end\n", "fragment 'x': atom 3 of its 3 has no element number"}};
  for (const Case& c : cases) {
    std::string printed;
    EXPECT_EQ(library(c.text, &printed)->count, -1) << c.message;
    EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
  }
}

TEST(FragmentTyping, MergedNameLongerThanTheNameWidthStops) {
  std::string ch3 = kCh3;
  ch3.replace(ch3.find(": C "), 4, ": Cabcdefghijabcdefghijabcd ");
  auto lib = library(std::string(kLengths) + ch3 + kOh + "$end\n");
  const char* given[6] = {":suffix7", "", "", "", "", ""};
  Molecule* m = methanol(given);
  run_fatal_stop_hook = [] { throw std::runtime_error("stop"); };
  testing::internal::CaptureStdout();
  EXPECT_THROW(par_assign_atom_types(m, lib.get(), 3, 0), std::runtime_error);
  std::string out = testing::internal::GetCapturedStdout();
  run_fatal_stop_hook = nullptr;
  EXPECT_NE(out.find("of atom 1 is longer than 31 characters"), std::string::npos) << out;
  mem_release(m);
}

// Atoms given by element and position (bohr), no bonds listed.
Molecule* unbonded(const std::vector<std::pair<int32_t, std::array<double, 3>>>& atoms) {
  mm_test::ensure_pool();
  const int32_t n = static_cast<int32_t>(atoms.size());
  auto* e = mem_take<MoleculeInputAtom>(n);
  std::memset(e, 0, n * sizeof *e);
  for (int32_t i = 0; i < n; ++i) {
    for (int x = 0; x < 3; ++x) e[i].xyz[x] = atoms[i].second[x];
    e[i].atomic_number = atoms[i].first;
    for (int s = 0; s < 32; ++s) e[i].conn_index[s] = -1;
  }
  return mol_build_record(e, n, n);
}

// A molecule the library cannot type is named: the first untyped atom, its
// element, its neighbours, and per element what the library types.
TEST(FragmentTyping, UntypedAtomIsNamedWithWhatTheLibraryTypes) {
  // Types by element and number of neighbours, as the shipped sets do.
  const std::string kinds = std::string(kLengths) + " b 1 1 1.7\n b 7 1 2.3\n b 16 1 2.7\n" +
                            " @ H 0 1 0 0\n 1 -1 : H\n @ C 0 1 0 0\n 6 -4 _-1 : C\n" +
                            " @ N 0 1 0 0\n 7 -3 _-1 : N\n @ O 0 1 0 0\n 8 -2 _-1 : O\n";
  auto lib = library(kinds + "$end\n");
  ASSERT_EQ(lib->count, 4);
  const std::string typed = "H with 1 neighbour; C with 1 to 4 neighbours; N with 1 to 3 neighbours; O with 1 or 2 "
                            "neighbours";
  EXPECT_EQ(par_describe_typed_elements(lib.get()), typed);
  struct Case {
    std::vector<std::pair<int32_t, std::array<double, 3>>> atoms;
    int32_t mode;
    std::string sentence;
  };
  const Case cases[] = {
      {{{6, {0, 0, 0}}}, 3, "atom 1 (C) with no bonded neighbours matches no fragment of the set's typing"},
      {{{9, {0, 0, 0}}, {1, {0, 0, 1.75}}}, 3,
       "atom 1 (F) with no bonded neighbours is of an element that the set's typing does not type"},
      {{{16, {0, 0, 0}}, {1, {0, 0, 2.5}}, {1, {0, 2.5, 0}}}, 3,
       "atom 1 (S) with 2 bonded neighbours (H 2, H 3) is of an element that the set's typing does not type"},
      {{{7, {0, 0, 0}}, {1, {0, 0, 1.9}}, {1, {0, 1.9, 0}}, {1, {1.9, 0, 0}}, {1, {-1.1, -1.1, -1.1}}}, 3,
       "atom 1 (N) with 4 bonded neighbours (H 2, H 3, H 4, H 5) matches no fragment"},
      {{{0, {0, 0, 0}}, {8, {0, 0, 3}}, {1, {0, 1.4, 4.1}}, {1, {0, -1.4, 4.1}}}, 3,
       "atom 1 (atomic number 0) with no bonded neighbours"},
      // The bond table as the connectivity: water with no bonds listed.
      {{{8, {0, 0, 0}}, {1, {0, 1.4, 1.1}}, {1, {0, -1.4, 1.1}}}, 1,
       "atom 1 (O) with no bonded neighbours matches no fragment of the set's typing, which types " + typed +
           "; 3 atoms are untyped"}};
  for (const Case& c : cases) {
    Molecule* m = unbonded(c.atoms);
    std::string why;
    testing::internal::CaptureStdout();
    EXPECT_EQ(par_assign_atom_types(m, lib.get(), c.mode, 0, &why), 1) << c.sentence;
    testing::internal::GetCapturedStdout();
    EXPECT_NE(why.find(c.sentence), std::string::npos) << why;
    EXPECT_NE(why.find("which types " + typed), std::string::npos) << why;
    mem_release(m);
  }
}

// Bond orders from the valences, on connectivities alone: a conjugated
// single bond (1) is single in every placement of the multiple bonds, a
// bond of two unsaturated atoms that is multiple in some placement is 2,
// the bonds of saturated atoms and of systems no placement fits are 0.
TEST(FragmentTyping, BondOrdersFromValences) {
  struct Case {
    const char* molecule;
    std::vector<int32_t> z;
    std::vector<std::pair<int32_t, int32_t>> bonds;
    std::vector<int32_t> kinds;  // per bond, as listed
  };
  const Case cases[] = {
      // C1=C2-C3=C4 with its hydrogens: the middle bond single.
      {"butadiene", {6, 6, 6, 6, 1, 1, 1, 1, 1, 1},
       {{0, 1}, {1, 2}, {2, 3}, {0, 4}, {0, 5}, {1, 6}, {2, 7}, {3, 8}, {3, 9}}, {2, 1, 2, 0, 0, 0, 0, 0, 0}},
      // O=C-C=O.
      {"glyoxal", {8, 6, 6, 8, 1, 1}, {{0, 1}, {1, 2}, {2, 3}, {1, 4}, {2, 5}}, {2, 1, 2, 0, 0}},
      // C=C-C=C-C=C: the bonds alternate, none is decided by a local rule.
      {"hexatriene", {6, 6, 6, 6, 6, 6, 1, 1, 1, 1, 1, 1, 1, 1},
       {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {0, 6}, {0, 7}, {1, 8}, {2, 9}, {3, 10}, {4, 11}, {5, 12},
        {5, 13}},
       {2, 1, 2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0}},
      // Every ring bond of benzene is double in one of its placements.
      {"benzene", {6, 6, 6, 6, 6, 6}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}}, {2, 2, 2, 2, 2, 2}},
      // Formamide: the amide nitrogen is saturated by its three bonds.
      {"formamide", {6, 8, 7, 1, 1, 1}, {{0, 1}, {0, 2}, {0, 3}, {2, 4}, {2, 5}}, {2, 0, 0, 0, 0}},
      // HC#C-CH=CH2: a triple bond beside a single one.
      {"vinylacetylene", {6, 6, 6, 6, 1, 1, 1, 1}, {{0, 1}, {1, 2}, {2, 3}, {0, 4}, {2, 5}, {3, 6}, {3, 7}},
       {2, 1, 2, 0, 0, 0, 0}},
      // CO: no placement gives carbon its four bonds; left as it is.
      {"CO", {6, 8}, {{0, 1}}, {0}},
  };
  for (const Case& c : cases) {
    const int32_t n = static_cast<int32_t>(c.z.size());
    std::vector<std::vector<int32_t>> rows(n);
    for (auto [a, b] : c.bonds) {
      rows[a].push_back(b);
      rows[b].push_back(a);
    }
    std::vector<int32_t> offsets(n + 1, 0), partners;
    for (int32_t a = 0; a < n; ++a) {
      offsets[a] = static_cast<int32_t>(partners.size());
      partners.insert(partners.end(), rows[a].begin(), rows[a].end());
    }
    offsets[n] = static_cast<int32_t>(partners.size());
    std::vector<int8_t> kinds(partners.size());
    int32_t singles = par_classify_bond_orders(kinds.data(), partners.data(), offsets.data(), c.z.data(), n);
    int32_t expected_singles = 0;
    for (size_t b = 0; b < c.bonds.size(); ++b) {
      expected_singles += c.kinds[b] == 1;
      for (auto [from, to] : {c.bonds[b], std::make_pair(c.bonds[b].second, c.bonds[b].first)})
        for (int32_t e = offsets[from]; e < offsets[from + 1]; ++e)
          if (partners[e] == to) {
            EXPECT_EQ(kinds[e], c.kinds[b]) << c.molecule << " bond " << from << "-" << to;
          }
    }
    EXPECT_EQ(singles, expected_singles) << c.molecule;
  }
}

// The value of the bond i-j in the typed bond table (-1 when not bonded).
int32_t bond_value(const Molecule* mol, int32_t i, int32_t j) {
  for (int32_t s = 0; s < mol->conn_length && mol->conn_index[32 * i + s] >= 0; ++s)
    if (mol->conn_index[32 * i + s] == j) return mol->conn_value[32 * i + s];
  return -1;
}

// Libraries the reader refuses, each with a part of its message.
struct Refused {
  const char* text;
  const char* message;
};

template <size_t N>
void expect_refused(const Refused (&refused)[N]) {
  for (const Refused& r : refused) {
    std::string printed;
    EXPECT_EQ(library(r.text, &printed)->count, -1) << r.message;
    EXPECT_NE(printed.find(r.message), std::string::npos) << printed;
  }
}

// Typing by bond orders: the conjugated single bond of a named environment
// (a fragment of kind 1) takes that fragment's value, one of an unnamed
// environment the library's "o" value; the library's faults are refused.
TEST(FragmentTyping, ConjugatedSingleBondsByEnvironment) {
  const std::string kinds = std::string(kLengths) + " b 6 6 2.9\n b 8 6 2.5\n" +
                            " @ H 0 1 0 0\n 1 -1 : H\n @ C3 0 1 0 0\n 6 -3 : C3\n @ O1 0 1 0 0\n 8 -1 : O1\n" +
                            " @ CH 0 2 2 0\n 6 2 -2 * : C3 1\n 1 1 0 * : H 1\n" +
                            " @ CC 0 2 2 0\n 6 2 -2 * : C3 1\n 6 1 -2 * : C3 1\n" +
                            " @ CO 0 2 2 0\n 6 2 -2 * : C3 1\n 8 1 0 * : O1 1\n" + " o 3\n" +
                            " @ diene 1 4 6 0\n 6 2 -2 * : C3 1\n 6 1 3 -1 * : C3 1 2\n 6 2 4 -1 * : C3 2 1\n"
                            " 6 3 -2 * : C3 1\n$end\n";
  auto lib = library(kinds);
  ASSERT_EQ(lib->count, 7);
  EXPECT_EQ(lib->single_bond_value, 3);
  // Hexatriene (bohr, a planar zigzag): the two single bonds of the chain
  // are dienes (value 2), the middle double bond keeps 1.
  std::vector<std::pair<int32_t, std::array<double, 3>>> hexatriene;
  for (int k = 0; k < 6; ++k) hexatriene.push_back({6, {2.36 * k, 1.32 * (k % 2), 0}});
  for (int k = 1; k < 5; ++k) hexatriene.push_back({1, {2.36 * k, 1.32 * (k % 2) + (k % 2 ? 2.0 : -2.0), 0}});
  hexatriene.push_back({1, {-1.1, -1.7, 0}});
  hexatriene.push_back({1, {-1.7, 1.5, 0}});
  hexatriene.push_back({1, {13.3, 2.6, 0}});
  hexatriene.push_back({1, {12.9, -0.5, 0}});
  Molecule* m = unbonded(hexatriene);
  std::vector<std::string> unnamed;
  testing::internal::CaptureStdout();
  const int32_t typed = par_assign_atom_types(m, lib.get(), 3, 0, nullptr, &unnamed);
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(typed, 0) << out;
  const int32_t chain[5] = {1, 2, 1, 2, 1};
  for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(bond_value(m, k, k + 1), chain[k]) << "bond " << k + 1 << "-" << k + 2;
  EXPECT_TRUE(unnamed.empty());
  mem_release(m);
  // Trans-glyoxal: its C-C environment has no fragment of its own.
  Molecule* g = unbonded({{6, {0, 1.44, 0}}, {6, {0, -1.44, 0}}, {8, {1.97, 2.61, 0}}, {8, {-1.97, -2.61, 0}},
                          {1, {-1.81, 2.46, 0}}, {1, {1.81, -2.46, 0}}});
  testing::internal::CaptureStdout();
  const int32_t typed_glyoxal = par_assign_atom_types(g, lib.get(), 3, 0, nullptr, &unnamed);
  out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(typed_glyoxal, 0) << out;
  EXPECT_EQ(bond_value(g, 0, 1), 3);
  EXPECT_EQ(bond_value(g, 0, 2), 1);
  ASSERT_EQ(unnamed.size(), 1u);
  EXPECT_EQ(unnamed[0], "atoms 1 and 2 (O1=C3-C3=O1)");
  mem_release(g);

  const Refused refused[] = {
      {"$mmfrag\n o 64\n$end\n", "the value 64 of the 'o' line"},
      {"$mmfrag\n @ chain 1 3 4 0\n 6 2 -2 * : C3 1\n 6 1 3 -1 * : C3 1 2\n 6 2 -2 * : C3 2\n$end\n",
       "'chain' is of kind 1 (a conjugated single bond) and must be a chain 1-2-3-4 of four context atoms"},
      {"$mmfrag\n @ claims 1 4 6 0\n 6 2 -2 : C3 1\n 6 1 3 -1 * : C3 1 2\n 6 2 4 -1 * : C3 2 1\n"
       " 6 3 -2 * : C3 1\n$end\n",
       "'claims' is of kind 1"}};
  expect_refused(refused);
}

// Ring fusions: a bond between unsaturated atoms in two rings of at most six
// atoms takes the value of a fragment of its ring sizes' kind (indole's
// five/six fusion, kind 56) or, named by none, the library's "f" value
// (naphthalene's six/six fusion); the other ring bonds keep theirs.
TEST(FragmentTyping, FusedBondsByRingSizes) {
  const std::string text = std::string(kLengths) + " b 6 6 2.9\n b 7 6 2.9\n b 7 1 2.0\n" +
                           " @ H 0 1 0 0\n 1 -1 : H\n @ C3 0 1 0 0\n 6 -3 : C3\n @ N3 0 1 0 0\n 7 -3 : N3\n" +
                           " @ CH 0 2 2 0\n 6 2 -2 * : C3 1\n 1 1 0 * : H 1\n" +
                           " @ CC 0 2 2 0\n 6 2 -2 * : C3 1\n 6 1 -2 * : C3 1\n" +
                           " @ CN 0 2 2 0\n 6 2 -2 * : C3 1\n 7 1 -2 * : N3 1\n" +
                           " @ NH 0 2 2 0\n 7 2 -2 * : N3 1\n 1 1 0 * : H 1\n" + " f 3\n" +
                           " @ fused56 56 2 2 0\n 6 2 -2 * : C3 9\n 6 1 -2 * : C3 9\n$end\n";
  auto lib = library(text);
  ASSERT_EQ(lib->count, 8);
  EXPECT_EQ(lib->fused_bond_value, 3);
  // Indole (bohr): the six-ring 1-6, the five-ring 4 5 7 8 9 (N-H at 9).
  Molecule* indole = unbonded({{6, {-2.275, 1.313, 0}}, {6, {-2.275, -1.313, 0}}, {6, {0.0, -2.627, 0}},
                               {6, {2.275, -1.313, 0}}, {6, {2.275, 1.313, 0}},   {6, {0.0, 2.627, 0}},
                               {6, {4.762, 2.107, 0}},  {6, {6.288, -0.008, 0}},  {7, {4.748, -2.112, 0}},
                               {1, {-4.042, 2.334, 0}}, {1, {-4.042, -2.334, 0}}, {1, {0.0, -4.668, 0}},
                               {1, {0.0, 4.668, 0}},    {1, {5.399, 4.046, 0}},   {1, {8.329, -0.012, 0}},
                               {1, {5.332, -3.929, 0}}});
  std::vector<std::string> unfused;
  testing::internal::CaptureStdout();
  int32_t typed = par_assign_atom_types(indole, lib.get(), 3, 0, nullptr, nullptr, &unfused);
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(typed, 0) << out;
  EXPECT_EQ(bond_value(indole, 3, 4), 9);
  EXPECT_EQ(bond_value(indole, 4, 3), 9);
  const int32_t ring_bonds[][2] = {{0, 1}, {1, 2}, {2, 3}, {4, 5}, {5, 0}, {4, 6}, {6, 7}, {7, 8}, {8, 3}};
  for (const auto& b : ring_bonds) EXPECT_EQ(bond_value(indole, b[0], b[1]), 1) << b[0] + 1 << "-" << b[1] + 1;
  EXPECT_TRUE(unfused.empty());
  mem_release(indole);
  // Naphthalene: the shared bond 1-2 of two six-rings.
  Molecule* naphthalene = unbonded(
      {{6, {2.291, 1.323, 0}},  {6, {2.291, -1.323, 0}}, {6, {0.0, 2.646, 0}},   {6, {-2.291, 1.323, 0}},
       {6, {-2.291, -1.323, 0}}, {6, {0.0, -2.646, 0}},  {6, {6.874, 1.323, 0}}, {6, {4.582, 2.646, 0}},
       {6, {4.582, -2.646, 0}}, {6, {6.874, -1.323, 0}}, {1, {0.0, 4.687, 0}},   {1, {-4.059, 2.343, 0}},
       {1, {-4.059, -2.343, 0}}, {1, {0.0, -4.687, 0}},  {1, {8.641, 2.343, 0}}, {1, {4.582, 4.687, 0}},
       {1, {4.582, -4.687, 0}}, {1, {8.641, -2.343, 0}}});
  testing::internal::CaptureStdout();
  typed = par_assign_atom_types(naphthalene, lib.get(), 3, 0, nullptr, nullptr, &unfused);
  out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(typed, 0) << out;
  EXPECT_EQ(bond_value(naphthalene, 0, 1), 3);
  EXPECT_EQ(bond_value(naphthalene, 0, 2), 1);
  EXPECT_EQ(bond_value(naphthalene, 0, 7), 1);
  ASSERT_EQ(unfused.size(), 1u);
  EXPECT_EQ(unfused[0], "atoms 1 and 2 (C3-C3, shared by a six-ring and a six-ring)");
  mem_release(naphthalene);

  const Refused refused[] = {
      {"$mmfrag\n f 0\n$end\n", "the value 0 of the 'f' line"},
      {"$mmfrag\n @ wide 56 3 4 0\n 6 2 -2 * : C3 9\n 6 1 3 -1 * : C3 9 1\n 6 2 -2 * : C3 1\n$end\n",
       "'wide' is of kind 56 (a bond shared by a 5-ring and a 6-ring) and must be two context atoms"}};
  expect_refused(refused);
}

TEST(FragmentTyping, StereoAndDisconnectedFragments) {
  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0}, d[3] = {0, 0, 1};
  EXPECT_DOUBLE_EQ(par_signed_volume(a, b, c, d), 1.0);
  const double e[3] = {1, 1, 0}, f[3] = {1, -1, 0};
  // cis: a and the last point on the same side of the b-c axis.
  const double p0[3] = {0, 1, 0}, p1[3] = {0, 0, 0}, p2[3] = {1, 0, 0};
  EXPECT_GT(par_dihedral_product(p0, p1, p2, e), 0.0);
  EXPECT_LT(par_dihedral_product(p0, p1, p2, f), 0.0);
  // A fragment of two atoms without a link never matches.
  auto lib = library(std::string(kLengths) + " @ loose 0 2 0 0\n 8 0\n 1 0\n$end\n");
  Molecule* m = methanol();
  testing::internal::CaptureStdout();
  EXPECT_EQ(par_assign_atom_types(m, lib.get(), 2, 1), 1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("frag: loose"), std::string::npos);
  mem_release(m);
}

}  // namespace
}  // namespace kelvane
