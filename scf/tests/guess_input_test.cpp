// Groups "guess" and "ce".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xc/tests/fixture.h"
#include "scf/guess_input.h"

namespace kelvane {
namespace {

using namespace fixture;

// Runs the reader of the "guess" and "ce" input groups on short input texts and checks the records
// it leaves behind. Each case first writes the orbital count and the restricted flag, which the
// reader expects to find, then sets the input and calls the reader. One helper returns the
// ordinary output, the other the text of a fatal stop. Cases that share a test start again from a
// fresh store, so no record of an earlier input can satisfy a later check.
class GuessGroup : public StoreTest {
 protected:
  // Nbasis and restrict as the set-up leaves them, then the reader.
  std::string run(const std::string& input, int32_t nbasis = 3, int32_t restricted = 1) {
    rec_write("Nbasis", 0, &nbasis, 4);
    rec_write("restrict", 0, &restricted, 4);
    set_input(input);
    return printed([] { guess_read_guess_group(); });
  }
  std::string fails(const std::string& input, int32_t nbasis = 3, int32_t restricted = 1) {
    rec_write("Nbasis", 0, &nbasis, 4);
    rec_write("restrict", 0, &restricted, 4);
    set_input(input);
    return fatal_output([] { guess_read_guess_group(); });
  }
};

TEST_F(GuessGroup, DefaultsWithoutGroup) {
  EXPECT_EQ(run(""), "");
  EXPECT_EQ(read_value<int32_t>("guess.type"), kGuessModelHamiltonian);
  EXPECT_EQ(read_value<int32_t>("guess.mix"), 0);
  EXPECT_EQ(read_value<int32_t>("guess.loc"), 0);
  EXPECT_EQ(read_value<int32_t>("guess.g"), -1);
  // Three basis functions give 2N = 6 order entries, stored from zero.
  EXPECT_EQ(read_values<int32_t>("guess_na", 6), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(read_values<int32_t>("guess_nb", 6), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(record_bytes("guess_na"), 24);
  // 102 doubles of 8 bytes, one for each Z from 1 to 102.
  EXPECT_EQ(record_bytes("guess_a"), 816);
  const std::vector<double> a = read_values<double>("guess_a", 102);
  // Z = 1, 3, 5, 11, 13, 21, 31, 39, 49, 55, 71, 86, 87, 102.
  const std::vector<std::pair<int, double>> expected = {
      {1, 1.0 / 3}, {3, 0.0625},    {5, 1.0 / 3},  {11, 0.03125}, {13, 0.125},
      {21, 1.0 / 6}, {31, 1.0 / 12}, {39, 0.125},  {49, 1.0 / 12}, {55, 0.03125},
      {71, 1.0 / 12}, {86, 1.0 / 12}, {87, 0.03125}, {102, 0.03125}};
  // Z counts from 1 and the array from 0; the comparison is exact, without a tolerance.
  for (const auto& [z, value] : expected) EXPECT_EQ(a[z - 1], value) << "Z=" << z;
}

TEST_F(GuessGroup, TypesAndReadPrecedence) {
  struct Case {
    const char* input;
    int32_t type;
  };
  const Case cases[] = {
      {"$guess type=new $end\n", kGuessModelHamiltonian},
      {"$guess type=old $end\n", kGuessAtomicMinimal},
      {"$guess type=skip $end\n", kGuessSkip},
      {"$guess type=old read=1 $end\n", kGuessFromFile},
      {"$guess type=nonsense read=2 $end\n", kGuessFromFile},
  };
  for (const Case& c : cases) {
    // Without this a type left by the previous case could hide a reader that wrote nothing.
    fresh_store();
    run(c.input);
    EXPECT_EQ(read_value<int32_t>("guess.type"), c.type) << c.input;
  }
  // An unknown type is fatal here, while the last case above accepts one because a positive read
  // value decides the guess. The message shows the type in upper case.
  EXPECT_EQ(fails("$guess type=xyz $end\n"), "typ=XYZ\n guess: type=XYZ is not one of NEW, OLD and SKIP\n");
}

TEST_F(GuessGroup, OrdersMixAndRestriction) {
  const char* input = "$guess na=2 1 nb=3 1 2 mix=1 gradient=0 localize=4 a(3)=0.5 $end\n";
  run(input, 2, 0);
  // Input counts orbitals from 1 and the record from 0: "2 1" becomes 1, 0, and the entries not
  // given keep their defaults 2 and 3.
  EXPECT_EQ(read_values<int32_t>("guess_na", 4), (std::vector<int32_t>{1, 0, 2, 3}));
  EXPECT_EQ(read_values<int32_t>("guess_nb", 4), (std::vector<int32_t>{2, 0, 1, 3}));
  EXPECT_EQ(read_value<int32_t>("guess.mix"), 1);
  EXPECT_EQ(read_value<int32_t>("guess.g"), 0);
  EXPECT_EQ(read_value<int32_t>("guess.loc"), 4);
  // a(3) is the third double, at byte offset 2 * 8 = 16.
  EXPECT_EQ(read_value<double>("guess_a", 16), 0.5);
  // Restricted: the beta order copies the alpha one and mix is off.
  fresh_store();
  // The same text as before, so the changed beta order and mix come from the restricted flag
  // alone.
  run(input, 2, 1);
  EXPECT_EQ(read_values<int32_t>("guess_nb", 4), (std::vector<int32_t>{1, 0, 2, 3}));
  EXPECT_EQ(read_value<int32_t>("guess.mix"), 0);
}

TEST_F(GuessGroup, OrderEntriesOutsideTheOrbitalsAreRefused) {
  EXPECT_EQ(fails("$guess na=7 $end\n"), "\n guess: na(1)=7 is outside 1 to 6\n");
  fresh_store();
  EXPECT_EQ(fails("$guess nb=1 0 $end\n", 3, 0), "\n guess: nb(2)=0 is outside 1 to 6\n");
  // An index beyond the 2N entries is a group error.
  fresh_store();
  // Here the value 1 is valid and the index 7 is not, so the stop comes with the general group
  // error and not with the range message of the reader.
  EXPECT_NE(fails("$guess na(7)=1 $end\n").find("*** error in '$guess'"), std::string::npos);
}

TEST_F(GuessGroup, GroupCeWithoutBetaVectors) {
  run("$guess read=-1 $end\n$ce n=2 c=1 2 3 4 e=-1 -2 $end\n", 1);
  EXPECT_EQ(read_value<int32_t>("guess.type"), kGuessFromGroupCe);
  // One basis function gives two orbitals of two coefficients each: 4 doubles, 32 bytes.
  EXPECT_EQ(record_bytes("guess_Ca"), 32);
  EXPECT_EQ(read_values<double>("guess_Ca", 4), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(read_values<double>("guess_ea", 2), (std::vector<double>{-1, -2}));
  // Without beta input both the vectors and the energies are copied from alpha.
  EXPECT_EQ(read_values<double>("guess_Cb", 4), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(read_values<double>("guess_eb", 2), (std::vector<double>{-1, -2}));
}

TEST_F(GuessGroup, GroupCeWithBetaVectorsAndDefaultCount) {
  run("$guess read=-1 $end\n$ce ca=1 0 0 1 cb=0 1 1 0 eb=5 $end\n", 1);
  EXPECT_EQ(record_bytes("guess_Cb"), 32);
  EXPECT_EQ(read_values<double>("guess_Cb", 4), (std::vector<double>{0, 1, 1, 0}));
  // A list shorter than the orbital count is filled with zeros, and energies that are not given at
  // all are zero as well.
  EXPECT_EQ(read_values<double>("guess_eb", 2), (std::vector<double>{5, 0}));
  EXPECT_EQ(read_values<double>("guess_ea", 2), (std::vector<double>{0, 0}));
}

TEST_F(GuessGroup, GroupCeCountBeyondItsArraysIsRefused) {
  EXPECT_EQ(fails("$guess read=-1 $end\n$ce n=3 $end\n", 1), "\n ce: n=3 is outside 0 to 2\n");
  // The count is refused before the coefficient record is created.
  EXPECT_FALSE(rec_exists("guess_Ca"));
}

}  // namespace
}  // namespace kelvane
