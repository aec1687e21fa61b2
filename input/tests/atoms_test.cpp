// Group "atoms", the default shell table and the core models.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xc/tests/fixture.h"
#include "input/atoms.h"

namespace kelvane {
namespace {

using namespace fixture;

TEST(AtomShellTable, OccupationsAddUpToTheAtomicNumberAndCoreStaysInsideTheMinimalSet) {
  const int32_t* rows = atom_default_shells();
  for (int32_t z = 0; z <= kAtomMaxElement; ++z) {
    const int32_t* row = rows + 12 * z;
    EXPECT_EQ(row[8] + row[9] + row[10] + row[11], z) << "Z=" << z;
    for (int32_t l = 0; l < 4; ++l) {
      EXPECT_LE(row[4 + l], row[l]) << "Z=" << z << " l=" << l;
      // An l occupied beyond its core shells has minimal shells to hold it.
      if (row[8 + l] > 0) {
        EXPECT_GT(row[l], 0) << "Z=" << z << " l=" << l;
      }
    }
  }
  // Group boundaries of the table.
  const std::vector<std::vector<int32_t>> spot = {
      {10, 2, 1, 0, 0, 1, 0, 0, 0, 4, 6, 0, 0},   {57, 6, 5, 3, 0, 4, 3, 2, 0, 12, 24, 21, 0},
      {70, 6, 5, 3, 1, 3, 2, 1, 0, 12, 24, 21, 13}, {89, 7, 6, 4, 1, 5, 4, 3, 1, 14, 30, 31, 14},
      {105, 7, 6, 4, 2, 5, 4, 3, 2, 14, 30, 33, 28},
  };
  for (const auto& s : spot)
    for (int k = 0; k < 12; ++k) EXPECT_EQ(rows[12 * s[0] + k], s[1 + k]) << "Z=" << s[0];
}

TEST(AtomShellTable, CoreModels) {
  struct Case {
    int32_t z, model;
    std::vector<int32_t> before, after;
  };
  const Case cases[] = {
      {8, 0, {9, 9, 9, 9}, {1, 0, 9, 9}},   {8, 1, {9, 9, 9, 9}, {0, 0, 9, 9}},
      {26, 2, {9, 9, 9, 9}, {1, 0, 0, 9}},  {57, 3, {9, 9, 9, 9}, {2, 1, 0, 0}},
      {88, 5, {9, 9, 9, 9}, {1, 0, 0, 0}},  {104, 0, {9, 9, 9, 9}, {5, 4, 3, 2}},
      {1, 4, {9, 9, 9, 9}, {0, 9, 9, 9}},   {8, 6, {9, 9, 9, 9}, {9, 9, 9, 9}},
      {8, -1, {9, 9, 9, 9}, {9, 9, 9, 9}},  {106, 0, {9, 9, 9, 9}, {9, 9, 9, 9}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> core = c.before;
    atom_set_core_model(core.data(), c.z, c.model);
    EXPECT_EQ(core, c.after) << "Z=" << c.z << " model " << c.model;
  }
}

class AtomsGroup : public StoreTest {
 protected:
  // Runs the reader on the input; returns what it printed.
  std::string run(const std::string& input, const char* theory = "HF") {
    set_input(input);
    return printed([&] { atom_read_atoms_group("Atoms", "Molecule", theory); });
  }
  std::vector<int32_t> entry(int32_t atom) {
    return read_values<int32_t>("Atoms", kAtomEntryWords, 184 * atom);
  }
};

TEST_F(AtomsGroup, WaterWithoutGroup) {
  write_molecule(water());
  EXPECT_EQ(run("", "DFT"), " atom   8 core =  1\n at.d.=0\n");
  EXPECT_EQ(record_bytes("Atoms"), 3 * 184);
  const std::vector<int32_t> o = entry(0), h = entry(1);
  EXPECT_EQ(o[0], 5);  // 2 s + 1 p shells
  EXPECT_EQ(o[1], 1);
  EXPECT_EQ(o[2], 0);
  EXPECT_EQ(o[3], 1);  // d is the first l with equal counts
  EXPECT_EQ(o[4], 0);
  EXPECT_EQ(o[6], 2);
  EXPECT_EQ(o[7], 1);
  EXPECT_EQ(o[16], 1);
  EXPECT_EQ(o[36], 4);
  EXPECT_EQ(o[37], 4);
  EXPECT_EQ(h[0], 1);
  EXPECT_EQ(h[1], 0);
  EXPECT_EQ(h[3], 0);
  EXPECT_EQ(h[36], 1);
  EXPECT_EQ(run("", "HF"), " atom   8 core =  1\n at.d.=1\n");
}

TEST_F(AtomsGroup, CoreLinesOfHeavierElements) {
  write_molecule({{26, 0, 0, 0}, {31, 0, 0, 4}, {1, 0, 0, 8}, {26, 0, 0, 12}});
  EXPECT_EQ(run(""), " atom  26 core =  2,  1\n atom  31 core =  3,  2,  1\n at.d.=1\n");
  // Model 2 for every element without its own model; Ga keeps model 0.
  EXPECT_EQ(run("$atoms mcore=2 mocc(31)=0 $end\n"),
            " atom  26 core =  1\n atom  31 core =  3,  2,  1\n at.d.=1\n");
}

TEST_F(AtomsGroup, InputIndicesAddressElementAndAngularMomentum) {
  write_molecule({{6, 0, 0, 0}, {-8, 0, 0, 2}, {1, 0, 0, 4}});
  // no(61): p shells of carbon; mocc(8)=1 takes oxygen's core away; the
  // ghost oxygen takes its element's entry; diagonalize given.
  EXPECT_EQ(run("$atoms no(61)=3 mocc(8)=1 diagonalize=5 occupation(11)=2 $end\n"),
            " atom   6 core =  1\n at.d.=5\n");
  EXPECT_EQ(entry(0)[7], 3);
  EXPECT_EQ(entry(0)[0], 2 + 9);
  EXPECT_EQ(entry(1)[1], 0);
  EXPECT_EQ(entry(1)[6], 2);
  EXPECT_EQ(entry(2)[4], 5);
  EXPECT_EQ(entry(2)[37], 2);  // occupation(11): hydrogen, l = 1
}

TEST_F(AtomsGroup, ValenceTopEdges) {
  write_molecule({{1, 0, 0, 0}});
  // Hydrogen's s shell all core: -1.
  run("$atoms core(10)=1 $end\n");
  EXPECT_EQ(entry(0)[3], -1);
  // No l from 0 to 9 with equal counts: 9.
  run("$atoms no(11)=1 1 1 1 1 1 1 1 1 $end\n");
  EXPECT_EQ(entry(0)[3], 9);
  EXPECT_EQ(entry(0)[15], 1);
}

TEST_F(AtomsGroup, IndicesOutsideTheTablesAreRefused) {
  write_molecule({{1, 0, 0, 0}});
  for (const char* input : {"$atoms mocc(106)=1 $end\n", "$atoms no(1050)=1 $end\n",
                            "$atoms core(0)=1 $end\n"}) {
    set_input(input);
    const std::string out =
        fatal_output([] { atom_read_atoms_group("Atoms", "Molecule", "HF"); });
    EXPECT_NE(out.find("*** error in '$atoms'"), std::string::npos) << input << out;
  }
}

TEST_F(AtomsGroup, AtomicNumbersBeyondTheTableAreRefused) {
  write_molecule({{1, 0, 0, 0}, {106, 0, 0, 3}});
  set_input("");
  const std::string out = fatal_output([] { atom_read_atoms_group("Atoms", "Molecule", "HF"); });
  EXPECT_EQ(out, "\n atoms: atomic number 106 of atom 2 is outside the element table (0 to 105)\n");
}

}  // namespace
}  // namespace kelvane
