// Effective core potentials and kinetic-energy corrections from the library.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "molecule/ecp.h"
#include "molecule/tests/basis_test_support.h"
#include "runtime/source_tree.h"

namespace kelvane {
namespace {

using namespace basis_test;

// Tests here pass data through named records: write_molecule and write_atoms fill "Molecule" and
// "Atoms", a library file is written, the reader under test runs, and the test reads back what it
// left in "Atoms", "Necp" and the potential record. bas_read_ecp needs both input records in place
// before the call. Records are shared state, so a test first writes whatever it later relies on.
// Reader output goes through printed or fatal_output, which lets the exact text be compared.
class Ecp : public ::testing::Test {
 protected:
  void SetUp() override { ensure_runtime(); }

  // "Atoms" entries with the electrons per l of a neutral atom of the
  // given occupations (words 36+l) and shell counts consistent with them.
  void write_atoms(const std::vector<std::vector<int>>& electrons) {
    // One entry per atom, in the order given to write_molecule; words not set below stay 0, so
    // later checks can read them as plain differences from zero.
    std::vector<int32_t> words(electrons.size() * kAtomsEntryWords, 0);
    for (size_t i = 0; i < electrons.size(); ++i)
      for (size_t l = 0; l < electrons[i].size(); ++l) {
        words[i * kAtomsEntryWords + 36 + l] = electrons[i][l];
        words[i * kAtomsEntryWords + 6 + l] = 5;
        words[i * kAtomsEntryWords + 16 + l] = 5;
      }
    rec_write("Atoms", 0, words.data(), 4 * static_cast<int64_t>(words.size()));
  }
  std::vector<int32_t> atoms(int n) {
    std::vector<int32_t> words(n * kAtomsEntryWords);
    rec_read("Atoms", 0, words.data(), 4 * static_cast<int64_t>(words.size()));
    return words;
  }
  std::vector<int32_t> necp() {
    std::vector<int32_t> v(2);
    rec_read("Necp", 0, v.data(), 8);
    return v;
  }
  // Writes 7, not 0: a reader that left the record alone would show up as {7, 7} when the test
  // expects its own values.
  void clear_necp() {
    int32_t zero[2] = {7, 7};
    rec_write("Necp", 0, zero, 8);
  }
};

TEST_F(Ecp, FileWithoutGroupsChangesNothing) {
  write_molecule({{8, 0, 0, 0}});
  std::string path = write_library("$basis\n$end\n");
  clear_necp();
  int32_t nuc = -1;
  EXPECT_EQ(bas_read_ecp(path.c_str(), "ECP", "Molecule", "Atoms"), 0);
  EXPECT_EQ(necp(), (std::vector<int32_t>{0, 0}));
  // With no $kinetic group the call prints nothing and leaves both nuc and "Necp" as they were.
  std::string out = printed([&] { bas_load_kinetic_corrections(path.c_str(), "ECP", "Molecule", &nuc); });
  EXPECT_EQ(out, "");
  EXPECT_EQ(nuc, -1);
  EXPECT_EQ(necp(), (std::vector<int32_t>{0, 0}));
}

TEST_F(Ecp, CorePotentialLowersChargesAndRemovesCoreShells) {
  // Rb (28 core electrons) twice and a ghost Rb, O of the first fragment,
  // a second Rb with another set name in fragment 1
  write_molecule({{37, 0, 0, 0}, {37, 0, 0, 4}, {-37, 0, 4, 0}, {8, 4, 0, 0}, {37, 4, 4, 4, "B", 1}});
  write_atoms({{9, 18, 10}, {9, 18, 10}, {0}, {4, 4}, {9, 18, 10}});
  std::string lib =
      "$ecp\n37 28 3\n1\n -12.3169 2 3.843114\n3\n 89.5 2 5.03\n 0.49 2 1.97\n 12.3 2 3.84\n"
      "3\n 58.5 2 4.25\n 0.43 2 1.47\n 12.3 2 3.84\n3\n 26.2 2 3.02\n 0.96 2 0.65\n 12.3 2 3.84\n"
      "set = B\n37 28 1\n1\n -1.0 2 1.0\n1\n 2.0 2 2.0\n$end\n";
  std::string path = write_library(lib);
  int32_t result = 0;
  std::string out = printed([&] { result = bas_read_ecp(path.c_str(), "ECP", "Molecule", "Atoms"); });
  EXPECT_EQ(result, 1);
  // Each Rb gives up 28 / 2 = 14 orbitals. Three real Rb make 42 in the first word; the two in
  // fragment 0 make 28 in the second. The ghost and O add nothing.
  EXPECT_EQ(necp(), (std::vector<int32_t>{42, 28}));
  // printed once for the two equal Rb, again for the other set; O has none
  EXPECT_EQ(out.find("\n ECP:\n\n  atomic number  37: Ncore = 28, Lmax = 3\n"
                     "   L        c       n        a     \n"
                     "   3    -12.316900  2      3.843114\n"
                     "   0     89.500000  2      5.030000\n"),
            0u)
      << out;
  // Two atoms share this element and set name, so a second match would mean the table is printed
  // per atom instead of per kind.
  size_t first = out.find("atomic number  37: Ncore = 28, Lmax = 3");
  EXPECT_EQ(out.find("atomic number  37: Ncore = 28, Lmax = 3", first + 1), std::string::npos);
  EXPECT_NE(out.find("atomic number  37: Ncore = 28, Lmax = 1"), std::string::npos);
  EXPECT_NE(out.find("  atomic number -37: no ECP\n\n"), std::string::npos);
  EXPECT_NE(out.find("  atomic number   8: no ECP\n\n"), std::string::npos);
  Molecule* mol = mol_read(0, "Molecule");
  // The nuclear charge drops by Ncore, 37 - 28 = 9; the ghost stays at 0 and O, which has no
  // potential, keeps 8.
  EXPECT_EQ(mol->charge[0], 9.0);
  EXPECT_EQ(mol->charge[2], 0.0);
  EXPECT_EQ(mol->charge[3], 8.0);
  mem_release(mol);
  std::vector<AtomPotential> e(5);
  // The record holds one 840-byte AtomPotential per atom in molecule order, including atoms
  // without a potential, which are marked by lmax = -1 as for the ghost in e[2].
  rec_read("ECP", 0, e.data(), 5 * 840);
  EXPECT_EQ(e[0].lmax, 3);
  EXPECT_EQ(e[0].nterms[2], 3);
  EXPECT_EQ(e[0].exponent[2][1], 0.65);
  EXPECT_EQ(e[2].lmax, -1);
  EXPECT_EQ(e[4].lmax, 1);
  // Ncore = 28 takes 1s 2s 2p 3s 3p 3d: 4 s, 2 p and 1 d shell, 14 orbitals
  std::vector<int32_t> w = atoms(5);
  // Electrons left per l after the core is taken: 9 - 3*2 = 3 in s, 18 - 2*6 = 6 in p and 10 - 10
  // = 0 in d.
  EXPECT_EQ(w[36], 3);
  EXPECT_EQ(w[37], 6);
  EXPECT_EQ(w[38], 0);
  // Words 26+l count the shells removed per l: 3, 2 and 1. Weighted by 2l+1 they give the 3 + 6 +
  // 5 = 14 orbitals of word 2, and word 0 falls from 0 to -14.
  EXPECT_EQ(w[26], 3);
  EXPECT_EQ(w[27], 2);
  EXPECT_EQ(w[28], 1);
  EXPECT_EQ(w[2], 3 + 6 + 5);
  EXPECT_EQ(w[0], -14);
  // Shell counts shrink by the removed shells as well: 5 - 3 = 2 for s in word 6, 5 - 1 = 4 for d
  // in word 18.
  EXPECT_EQ(w[6], 2);
  EXPECT_EQ(w[16 + 2], 4);
  EXPECT_EQ(w[3 * kAtomsEntryWords + 36], 4);  // O untouched
}

TEST_F(Ecp, EntriesWithoutCoreAndRepeatedEntries) {
  write_molecule({{8, 0, 0, 0}});
  write_atoms({{4, 4}});
  // all Ncore = 0: no table, no record, "Necp" {0, 0}, still 1
  std::string path = write_library("$ecp\n8 0 0\n0\n8 0 1\n1\n 1.0 2 1.0\n0\n$end\n");
  int32_t result = -1;
  std::string out = printed([&] { result = bas_read_ecp(path.c_str(), "ECPzero", "Molecule", "Atoms"); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(out, "");
  // This test uses a record name of its own, since "ECP" is written by other tests and could exist
  // for reasons unrelated to this call.
  EXPECT_EQ(rec_exists("ECPzero"), 0);
  EXPECT_EQ(necp(), (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(atoms(1)[36], 4);
}

// Core electrons must use up whole shells exactly. Both cases call the removal step directly on a
// bare entry with two s electrons, without a library or molecule, and expect a stop when Ncore
// cannot be matched.
TEST_F(Ecp, CoreRemovalFailures) {
  AtomPotential p;
  std::memset(&p, 0, sizeof p);
  std::vector<int32_t> w(kAtomsEntryWords, 0);
  w[36] = 2;
  p.ncore = 1;  // takes the whole 1s shell: two electrons for one
  EXPECT_EQ(fatal_output([&] { bas_remove_core_electrons(w.data(), &p); }), " Ncore = 1?\n ECP: 1 core electrons do not fill whole inner shells of the atom\n");
  // The entry is rebuilt so that the second case does not depend on what the failed call did to
  // it. Here 1s accounts for 2 of the 4 core electrons and no shell is left for the other 2.
  std::fill(w.begin(), w.end(), 0);
  w[36] = 2;
  p.ncore = 4;  // nothing left after 1s
  EXPECT_EQ(fatal_output([&] { bas_remove_core_electrons(w.data(), &p); }), " Ncore = 4?\n ECP: 4 core electrons do not fill whole inner shells of the atom\n");
}

// Limits must be checked as soon as a count is read: the oversized entries end right after the
// count, so a reader that went on to the terms first would report an unreadable entry instead of
// the limit.
TEST_F(Ecp, MalformedAndOversizedEntriesStop) {
  static constexpr const char* kUnreadable =
      " error\n an entry of the library groups '$ecp' or '$kinetic' cannot be read\n";
  write_molecule({{8, 0, 0, 0}});
  const std::pair<std::string, std::string> cases[] = {
      {"$ecp\n8 x\n$end\n", kUnreadable},
      {"$ecp\n8 2 5\n0\n$end\n", "\n 8: 5 ECP channels (at most 4)\n"},
      {"$ecp\n8 2 0\n9\n$end\n", "\n 8: 9 local ECP terms (at most 8)\n"},
      {"$ecp\n8 2 1\n0\n12\n$end\n", "\n 8: 12 ECP terms in one channel (at most 8)\n"},
      {"$kinetic\n8 9\n$end\n", "\n 8: 9 kinetic-energy terms (at most 8)\n"},
      {"$kinetic\n8 1\n 1.0\n$end\n", kUnreadable},
  };
  for (const auto& [text, message] : cases) {
    std::string path = write_library(text);
    // Starting from 2, the model that kinetic corrections require, keeps the "nuc != 2!" stop out
    // of the way of the parse errors tested here.
    int32_t nuc = 2;
    EXPECT_EQ(fatal_output([&] {
                if (text.find("kinetic") != std::string::npos)
                  bas_load_kinetic_corrections(path.c_str(), "ECP", "Molecule", &nuc);
                else
                  bas_read_ecp(path.c_str(), "ECP", "Molecule", "Atoms");
              }),
              message)
        << text;
  }
  EXPECT_EQ(fatal_output([&] { bas_read_ecp("/nonexistent/x", "ECP", "Molecule", "Atoms"); }),
            "\n error opening file '/nonexistent/x'\n" + search_rules());
}

TEST_F(Ecp, KineticCorrectionsSetTheNucleusModel) {
  write_molecule({{1, 0, 0, 0}, {1, 0, 0, 1.4}, {8, 0, 1, 0}});
  std::string path = write_library("$kinetic\n1 2\n 0.5 3.0\n 0.25 1.0\n8 1\n 1.0 9.0\n$end\n");
  clear_necp();
  int32_t nuc = -1;
  std::string out = printed([&] { bas_load_kinetic_corrections(path.c_str(), "ECP", "Molecule", &nuc); });
  EXPECT_EQ(out, "\n Kinetic energy corrections:\n atomic number   1: N =  2\n atomic number   8: N =  1\n");
  // An unset model (-1) is switched to 2 by the corrections, and the first word of "Necp" becomes
  // -1 in place of a count of core orbitals.
  EXPECT_EQ(nuc, 2);
  EXPECT_EQ(necp()[0], -1);
  std::vector<AtomPotential> e(3);
  rec_read("ECP", 0, e.data(), 3 * 840);
  // The second H gets the same entry as the first, although the element is listed once in the
  // output. The library gives a coefficient and an exponent per term; the power 2 is filled in by
  // the reader.
  EXPECT_EQ(e[1].kind, -2);
  EXPECT_EQ(e[1].nlocal, 2);
  EXPECT_EQ(e[1].local_power[1], 2);
  EXPECT_EQ(e[1].local_exponent[1], 1.0);
  EXPECT_EQ(e[2].local_coef[0], 1.0);
  // A model already chosen as something other than 2 is not overridden: the corrections are listed
  // as before and then the run stops.
  nuc = 1;
  EXPECT_EQ(fatal_output([&] { bas_load_kinetic_corrections(path.c_str(), "ECP", "Molecule", &nuc); }),
            "\n Kinetic energy corrections:\n atomic number   1: N =  2\n atomic number   8: N =  1\n"
            "nuc != 2!");
}

TEST_F(Ecp, ShippedDef2PotentialForRubidium) {
  write_molecule({{37, 0, 0, 0}, {1, 0, 0, 3}});
  write_atoms({{9, 18, 10}, {1}});
  std::string path = source_tree_file(__FILE__, "/molecule/", "basis/def2-svp.bas");
  int32_t result = 0;
  printed([&] { result = bas_read_ecp(path.c_str(), "ECP", "Molecule", "Atoms"); });
  EXPECT_EQ(result, 1);
  // A single Rb in fragment 0, so both words hold its 28 / 2 = 14 orbitals; H has no potential and
  // reads back with ncore = 0.
  EXPECT_EQ(necp(), (std::vector<int32_t>{14, 14}));
  std::vector<AtomPotential> e(2);
  rec_read("ECP", 0, e.data(), 2 * 840);
  EXPECT_EQ(e[0].ncore, 28);
  EXPECT_EQ(e[0].lmax, 3);
  EXPECT_EQ(e[0].nlocal, 1);
  EXPECT_EQ(e[0].local_coef[0], -12.3169);
  EXPECT_EQ(e[0].local_exponent[0], 3.843114);
  EXPECT_EQ(e[1].ncore, 0);
}

}  // namespace
}  // namespace kelvane
