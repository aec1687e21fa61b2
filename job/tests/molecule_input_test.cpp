/*
 * Checks how molecule groups and given energies, gradients and Hessians travel from input text
 * into the record store. Each test sets an input, calls one reader with standard output captured,
 * then compares the printed text and the records left behind. Molecules are read singly or as a
 * series whose structures must agree in their atoms. The tests of given values read no molecule:
 * their fixture writes the atom counts itself, and these set the array lengths. Where a test goes
 * through several inputs, it frees the records in between, and the atom counts must then be
 * written again.
 */
#include <string>
#include <vector>

#include "job/job_molecule.h"
#include "molecule/molecule.h"
#include "tests/tools/job_test_support.h"

namespace kelvane::test {
namespace {

const char* const kWater =
    "$molecule\n cartesian\n 8 0 0 0.12\n 1 0 0.76 -0.47\n 1 0 -0.76 -0.47\n$end\n";
// Same three atoms as above with the first two exchanged, so the count agrees and only the order
// can give the mismatch away.
const char* const kWaterOtherOrder =
    "$molecule\n cartesian\n 1 0 0.76 -0.47\n 8 0 0 0.12\n 1 0 -0.76 -0.47\n$end\n";

class JobMoleculeTest : public JobTest {
 protected:
  // Reads a count record of two 32-bit integers, 8 bytes: first the whole molecule, then the part
  // before the "/" line.
  std::vector<int32_t> pair(const char* name) {
    std::vector<int32_t> v(2);
    rec_read(name, 0, v.data(), 8);
    return v;
  }
};

TEST_F(JobMoleculeTest, OneMoleculeWritesTheCountRecords) {
  // The "/" sets the oxygen apart from the two hydrogens, which gives atom counts of 3 and 1. The
  // triplet holds for both: 10 electrons split into 6 and 4, the 8 of oxygen into 5 and 3.
  set_input(std::string("$molecule mult=3\n cartesian\n 8 0 0 0\n /\n 1 0 0 3\n 1 0 0 5\n$end\n"));
  testing::internal::CaptureStdout();
  EXPECT_EQ(job_read_molecule("Molecule", "", "molecule", 1, 0), 0);
  EXPECT_EQ(captured_stdout(), "");
  EXPECT_EQ(pair("Natom"), (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(pair("Na"), (std::vector<int32_t>{6, 5}));  // O triplet: 5 alpha, 3 beta
  EXPECT_EQ(pair("Nb"), (std::vector<int32_t>{4, 3}));
  EXPECT_EQ(pair("Ncore"), (std::vector<int32_t>{0, 0}));
  Molecule* mol = mol_read(0, "Molecule");
  EXPECT_EQ(mol->natom, 3);
  mem_release(mol);
  // No such occurrence: -1 and the records keep their contents.
  EXPECT_EQ(job_read_molecule("Molecule", "", "molecule", 2, 0), -1);
  EXPECT_EQ(pair("Natom"), (std::vector<int32_t>{3, 1}));
}

TEST_F(JobMoleculeTest, SeriesOfThreeStructures) {
  set_input(std::string(kWater) + kWater + kWater);
  testing::internal::CaptureStdout();
  job_read_molecule_series();
  std::string out = captured_stdout();
  for (const char* name : {" Molecule:000\n", " Molecule:001\n", " Molecule:002\n", " Molecule:003\n"})
    EXPECT_NE(out.find(name), std::string::npos) << name;
  EXPECT_NE(out.find("\n 3 structures.\n"), std::string::npos);
  EXPECT_EQ(read_value<int32_t>("Path.N0"), 3);
  // Three structures of three atoms with three coordinates each make 27 doubles, stored one
  // structure after another.
  expect_record_length("Path.X0", 8 * 27);
  std::vector<double> X(27);
  rec_read("Path.X0", 0, X.data(), 8 * 27);
  Molecule* mol = mol_read(0, "Molecule");
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(X[k], mol->xyz[k]);
    // Offset 18 = 2 * 9 is the start of the third structure; equality there shows that the series
    // was filled to its end.
    EXPECT_EQ(X[18 + k], mol->xyz[k]);
  }
  mem_release(mol);
}

TEST_F(JobMoleculeTest, SeriesChecksTheAtoms) {
  set_input(std::string(kWater) + kWaterOtherOrder);
  testing::internal::CaptureStdout();
  EXPECT_THROW(job_read_molecule_series(), FatalStop);
  std::string out = captured_stdout();
  // The message names the atom, counted from 1, and the two nuclear charges that disagree: oxygen
  // in one structure, hydrogen in the other.
  EXPECT_NE(out.find("\n atom # 1: 8 1\n"), std::string::npos) << out;

  free_job_records();
  // The first three atoms of the second structure are again 8, 1, 1, so comparing only those would
  // find no difference; the stop must come from the count, 6 against 3.
  set_input(std::string(kWater) +
            "$molecule\n cartesian\n 8 0 0 0\n 1 0 0 1\n 1 0 1 0\n 8 3 0 0\n 1 3 0 1\n 1 3 1 0\n$end\n");
  testing::internal::CaptureStdout();
  EXPECT_THROW(job_read_molecule_series(), FatalStop);
  out = captured_stdout();
  EXPECT_NE(out.find("\n N?\n"), std::string::npos) << out;
}

class GivenValuesTest : public JobTest {
 protected:
  // The base set-up has to run first; the atom counts are then written as a molecule reader would
  // leave them.
  void SetUp() override {
    JobTest::SetUp();
    const int32_t natom[2] = {2, 2};
    rec_write("Natom", 0, natom, 8);
  }
  std::vector<double> doubles(const char* name, int64_t n) {
    std::vector<double> v(n);
    rec_read(name, 0, v.data(), 8 * n);
    return v;
  }
  // Three flags telling which of energy, gradient and Hessian were taken from the input, in that
  // order.
  std::vector<int32_t> have() {
    std::vector<int32_t> v(3);
    rec_read("haveE", 0, v.data(), 12);
    return v;
  }
};

TEST_F(GivenValuesTest, NoGroupCreatesZeroRecords) {
  set_input("$control $end\n");
  testing::internal::CaptureStdout();
  // With the last argument 1 the derivative records are created even when nothing is given; the
  // next test passes 0 and finds no Hessian record.
  job_read_given_values("energy", 1);
  EXPECT_EQ(captured_stdout(), "");
  EXPECT_EQ(have(), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(read_value<double>("Energy"), 0.0);
  expect_record_length("Energy", 8);
  expect_record_length("Dipole", 72);
  expect_record_length("Polariz", 8 * 33);
  expect_record_length("Gradient", 48);
  expect_record_length("DipoleX", 144);
  expect_record_length("PolarizX", 1584);
  // Packed triangle for two atoms: 6 * 7 / 2 = 21. The record goes on for another 24 doubles after
  // it, 45 in all.
  const int64_t T = 21;
  expect_record_length("Hessian", 8 * (T + 18 + 6));
  for (double g : doubles("Gradient", 6)) EXPECT_EQ(g, 0.0);
  for (double h : doubles("Hessian", T + 24)) EXPECT_EQ(h, 0.0);
}

TEST_F(GivenValuesTest, EnergyGradientAndPartialHessian) {
  set_input("$energy e=-76.375 $end\n");
  testing::internal::CaptureStdout();
  job_read_given_values("energy", 0);
  EXPECT_EQ(captured_stdout(), "\n\n (E=-7.637500000000000e+01)\n");
  EXPECT_EQ(have(), (std::vector<int32_t>{1, 0, 0}));
  EXPECT_EQ(rec_exists("Hessian"), 0);

  free_job_records();
  const int32_t natom[2] = {2, 2};
  rec_write("Natom", 0, natom, 8);
  const int32_t nwave = 3;
  rec_write("nwave", 0, &nwave, 4);
  // Only 3 of the 21 Hessian values are given, so the Hessian is not taken: its flag stays 0, its
  // record stays zero and no "(H)" is printed. The short dipole list, in contrast, is kept and
  // padded with zeros.
  set_input("$energy e=-1.5 g=0.1 0.2 0.3 0.4 0.5 0.6 h(1)=1 2 3 d=1 2 3 r=7 $end\n");
  testing::internal::CaptureStdout();
  job_read_given_values("energy", 1);
  EXPECT_EQ(captured_stdout(), "\n\n (E=-1.500000000000000e+00)\n (G)\n");
  EXPECT_EQ(have(), (std::vector<int32_t>{1, 1, 0}));
  EXPECT_EQ(doubles("Gradient", 6), (std::vector<double>{0.1, 0.2, 0.3, 0.4, 0.5, 0.6}));
  for (double h : doubles("Hessian", 45)) EXPECT_EQ(h, 0.0);
  EXPECT_EQ(doubles("Dipole", 9), (std::vector<double>{1, 2, 3, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(doubles("DipoleX", 1)[0], 7.0);
  // The three waves written above multiply the 33 values of this record by three.
  expect_record_length("Polariz", 8 * 33 * 3);

  // Everything given: the Hessian too.
  free_job_records();
  rec_write("Natom", 0, natom, 8);
  std::string h = "$energy e=-1 g=0 0 0 0 0 0 h=";
  for (int k = 0; k < 21; ++k) h += std::to_string(k) + " ";
  set_input(h + "$end\n");
  testing::internal::CaptureStdout();
  job_read_given_values("energy", 1);
  EXPECT_EQ(captured_stdout(), "\n\n (E=-1.000000000000000e+00)\n (G)\n (H)\n");
  std::vector<double> H = doubles("Hessian", 45);
  // Index 20 is the last element of the triangle; index 21 is the first of the tail, which the
  // given list must not reach.
  EXPECT_EQ(H[20], 20.0);
  EXPECT_EQ(H[21], 0.0);
}

TEST_F(GivenValuesTest, ListsLongerThanTheirArraysStopWithTheCountsAndEveryCountIsKept) {
  // Two atoms: 6 gradient values, 21 of the packed Hessian. A surplus stops
  // naming both counts (before, the surplus values were an "unknown name");
  // lists of their length or shorter are read as before, and when values
  // were given and not taken the counts go to "haveE.counts" beside "haveE"
  // (when all were taken there is no such record: the store of every other
  // run stays as it was).
  struct Case {
    const char* group;
    const char* message;  // empty: read
    std::vector<int32_t> have, counts;
  };
  // "1*7" stands for seven values of 1. Element (7,1) falls just past the triangle, at position 6
  // * 7 / 2 + 1 = 22, and so counts as a surplus. The last cases show the dependence: a complete
  // Hessian is still not taken when the energy is missing or the gradient is one value short.
  const Case cases[] = {
      {"$energy e=-1 g=1*7 $end\n", "g= gives 7 values; the gradient of 2 atoms has 6 (3N)", {}, {}},
      {"$energy e=-1 g=1*6 h=1*22 $end\n",
       "h= gives 22 values; the packed Hessian of 2 atoms has 21 (3N(3N+1)/2: the lower triangle, row by row)", {}, {}},
      {"$energy e=-1 g=1*6 h=1*21 h(7,1)=2 $end\n", "h= gives 22 values", {}, {}},
      {"$energy e=-1 g=1*6 h=1*21 $end\n", "", {1, 1, 1}, {}},
      {"$energy e=-1 g=1*6 h=1*20 $end\n", "", {1, 1, 0}, {1, 6, 20}},
      {"$energy h=1*21 $end\n", "", {0, 0, 0}, {0, 0, 21}},
      {"$energy e=-1 g=1*5 h=1*21 $end\n", "", {1, 0, 0}, {1, 5, 21}},
  };
  for (const Case& c : cases) {
    free_job_records();
    const int32_t natom[2] = {2, 2};
    rec_write("Natom", 0, natom, 8);
    set_input(c.group);
    testing::internal::CaptureStdout();
    bool stopped = false;
    // The stop is caught inside the loop so that the captured output can still be collected and
    // the remaining cases run.
    try {
      job_read_given_values("energy", 1);
    } catch (const FatalStop&) {
      stopped = true;
    }
    const std::string out = captured_stdout();
    if (c.message[0] != '\0') {
      EXPECT_TRUE(stopped) << c.group;
      EXPECT_NE(out.find(std::string("*** error in '$energy' : ") + c.message), std::string::npos) << out;
      continue;
    }
    EXPECT_FALSE(stopped) << c.group << out;
    EXPECT_EQ(have(), c.have) << c.group;
    // Stays empty when there is no counts record, which is what the case with everything taken
    // expects.
    std::vector<int32_t> counts;
    if (rec_exists("haveE.counts")) {
      counts.resize(3);
      rec_read("haveE.counts", 0, counts.data(), 12);
    }
    EXPECT_EQ(counts, c.counts) << c.group;
    // The length is the same whether the list was taken, too short or given without an energy.
    expect_record_length("Hessian", 8 * (21 + 18 + 6));
  }
}

}  // namespace
}  // namespace kelvane::test
