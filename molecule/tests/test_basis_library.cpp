// Basis library reader: the forms of an entry, kinds and set names, the
// Slater expansions, the printed forms, the limits, and the shipped files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/elements.h"
#include "molecule/tests/basis_test_support.h"
#include "runtime/source_tree.h"

namespace kelvane {
namespace {

using namespace basis_test;

// The usual path through these tests is a molecule record, a small library text written to a file,
// a run of the reader over it, and then checks on the printed lines or on the basis record read
// back. The fixture holds the path of the last written library, which messages quote, and the
// loaded molecule, which owns the basis. Tests of bad input run the reader under a capture of its
// fatal message and compare the text exactly. The molecule record must be written before the
// reader runs. The constant below is the value a library's "c137 =" entry has to agree with.
constexpr double kC = 137.0359895;

class BasisLibrary : public ::testing::Test {
 protected:
  void SetUp() override { ensure_runtime(); }

  // Reads `group` of the library text into "Basis" (part, metric as given)
  // and returns what was printed.
  std::string read(const std::string& text, int32_t second_part = 0, int32_t metric = 0,
                   const char* group = "basis", int32_t* nuc = nullptr, int32_t level = 0) {
    path_ = write_library(text);
    // The record store serves the whole test program, so basis records of an earlier read are
    // dropped before the new one.
    drop_basis_records();
    return printed([&] {
      // group[5] is the character after "basis": the terminator for "basis", '2' for "basis2". The
      // group name must therefore have at least five characters. The second group is read with 0.0
      // in place of kC.
      bas_read_basis_sets(path_.c_str(), group, "Basis", "Molecule", "Nbasis", "n_basis", nuc,
                          group[5] == '2' ? 0.0 : kC, level, second_part, metric, 0);
    });
  }
  // Expects the reader to stop, and returns its message without the header line, so that tests
  // compare only the part that differs.
  std::string fails(const std::string& text, int32_t* nuc = nullptr, int32_t level = 0) {
    path_ = write_library(text);
    drop_basis_records();
    std::string out = fatal_output([&] {
      bas_read_basis_sets(path_.c_str(), "basis", "Basis", "Molecule", "Nbasis", nullptr, nuc, kC,
                          level, 0, 0, 0);
    });
    // what follows the header line
    std::string header = "\n Basis set input: '" + path_ + "'\n";
    // rfind from position 0 is a prefix test. An ASSERT cannot be used here because the function
    // returns a value.
    EXPECT_EQ(out.rfind(header, 0), 0u);
    return out.substr(header.size());
  }
  // The record read back; the caller releases `mol_` (and with it the basis).
  Basis* load(const char* record = "Basis") {
    // The molecule comes first because bas_read takes it as an argument. mol_ is overwritten, so a
    // test that loads twice releases it and sets it to null in between.
    mol_ = mol_read(0, "Molecule");
    return bas_read(0, record, mol_);
  }
  // Total function count as the reader stored it, for example 8 for two atoms with one s and one p
  // shell each (1 + 3 per atom).
  int32_t nbasis() {
    int32_t n = 0;
    rec_read("Nbasis", 0, &n, 4);
    return n;
  }
  void TearDown() override {
    // A test that has released the molecule itself must leave null here, or it would be released
    // twice.
    if (mol_) mem_release(mol_);
  }
  std::string path_;
  Molecule* mol_ = nullptr;
};

// Turns a stored coefficient, which multiplies a bare Gaussian, into that of a normalised
// primitive, the form used in published tables. The integral is that of the squared primitive:
// power 2l + 2 and doubled exponent, so 2 and 2a for an s shell. coef1 has one row per primitive
// and one column per shell.
double written_coefficient(const AtomBasis* a, int p, int s) {
  return a->coef1[p * a->nshell + s] *
         std::sqrt(bas_gaussian_radial_integral(2 * a->shell_l[s] + 2, 2 * a->exponents[p]));
}

TEST_F(BasisLibrary, StoHydrogenGivesThePublishedSto3G) {
  write_molecule({{1, 0, 0, 0}});
  // The shell line holds l = 0, N = 1, three Gaussians and zeta = 1.24. Exponents scale with zeta
  // squared: 0.109818 for zeta 1 becomes 0.109818 * 1.5376 = 0.168855.
  read("$basis type = sto\n1 1\n0 1 3 1.24\n$end\n");
  Basis* b = load();
  const AtomBasis* a = b->blocks[0];
  ASSERT_EQ(a->nprim, 3);
  // Ascending, as the block stores its exponents; published tables usually list the largest first.
  const double exps[3] = {0.16885540, 0.62391373, 3.42525091};
  const double coefs[3] = {0.44463454, 0.53532814, 0.15432897};
  for (int p = 0; p < 3; ++p) {
    EXPECT_NEAR(a->exponents[p], exps[p], 5e-9);
    EXPECT_NEAR(written_coefficient(a, p, 0), coefs[p], 5e-9);
  }
  EXPECT_EQ(b->contraction_type, 0);
}

// Overlap <Slater | expansion> and <expansion | expansion> for zeta = 1.
void sto_overlaps(int n, int N, int l, double* with_slater, double* self) {
  double e[6], d[6];
  // A failed ASSERT leaves only this function, before the results are set. The caller starts both
  // at 0, so its own checks then fail too.
  ASSERT_EQ(bas_sto_expansion(e, d, 1.0, N, l, n), 0);
  double ns = 0;  // Slater norm: 4 pi (2N)! / 2^(2N+1)
  // The integral below uses the bare Slater function, so its norm is divided out at the end. For N
  // = 1 this gives 4 pi * 2 / 8 = pi.
  ns = 4 * M_PI * std::tgamma(2 * N + 1) / std::pow(2.0, 2 * N + 1);
  *with_slater = 0;
  *self = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) *self += d[i] * d[j] * overlap_integral(l, e[i], e[j]);
    // 4 pi Int r^(N-1+l+2) exp(-r - a r^2) dr by Simpson on [0, 120]
    const int m = 24000;
    // The step is 120 / 24000 = 0.005. Simpson's weights 1, 4, 2, ..., 4, 1 need an even number of
    // intervals.
    double h = 120.0 / m, sum = 0;
    for (int k = 0; k <= m; ++k) {
      double r = k * h;
      double f = std::pow(r, N + l + 1) * std::exp(-r - e[i] * r * r);
      sum += f * (k == 0 || k == m ? 1 : (k % 2 ? 4 : 2));
    }
    *with_slater += d[i] * 4 * M_PI * sum * h / 3;
  }
  *with_slater /= std::sqrt(ns);
}

TEST_F(BasisLibrary, EveryStoRowIsANormalisedFitOfItsSlaterFunction) {
  // Rows exist up to N = 7 for two to four Gaussians and up to N = 6 for five and six; l stays
  // below N.
  for (int n = 2; n <= 6; ++n)
    for (int N = 1; N <= (n <= 4 ? 7 : 6); ++N)
      for (int l = 0; l < N; ++l) {
        double overlap = 0, self = 0;
        sto_overlaps(n, N, l, &overlap, &self);
        EXPECT_NEAR(self, 1.0, 1e-9) << n << " " << N << " " << l;
        EXPECT_GT(overlap, 0.99) << n << " " << N << " " << l;
        // The tighter bound is 0.995 for two Gaussians and 0.999 for more; N = 6 and 7 have to
        // meet only the 0.99 above.
        if (N <= 5) {
          EXPECT_GT(overlap, 1 - 0.5 * (n == 2 ? 1e-2 : 2e-3)) << n << " " << N << " " << l;
        }
      }
  double e[6], d[6];
  // One refusal per limit: N = 7 with five Gaussians, N = 8, l not below N, and more than six
  // Gaussians.
  EXPECT_EQ(bas_sto_expansion(e, d, 1.0, 7, 0, 5), -1);
  EXPECT_EQ(bas_sto_expansion(e, d, 1.0, 8, 0, 3), -1);
  EXPECT_EQ(bas_sto_expansion(e, d, 1.0, 2, 2, 3), -1);
  EXPECT_EQ(bas_sto_expansion(e, d, 1.0, 1, 0, 7), -1);
}

TEST_F(BasisLibrary, KindsSelectorsAndMissingData) {
  write_molecule({{6, 0, 0, 0, "A"}, {6, 0, 0, 2, "B"}, {8, 0, 2, 0}});
  // The selector matches both carbon names, but an entry goes to one kind only, the first that
  // matches, so 'B' is reported as having no data. The oxygen has no name and is not matched
  // either.
  std::string one = "$basis\nset = A|B\n6 1\n0 1\n 1.0 1.0\n8 1\n0 1\n 2.0 1.0\n$end\n";
  std::string out = read(one);
  EXPECT_NE(out.find("no data for   6,'B'\n"), std::string::npos) << out;
  EXPECT_NE(out.find("no data for   8,''\n"), std::string::npos) << out;
  EXPECT_EQ(nbasis(), 1);
  // Four running offsets for three atoms: 0, 1, 1, 1, since only the first atom has a function.
  int32_t per_atom[4];
  rec_read("n_basis", 0, per_atom, 16);
  EXPECT_EQ(per_atom[1], 1);
  EXPECT_EQ(per_atom[3], 1);
  // a second entry under the same selector finds the first kind taken
  std::string two = "$basis\nset = A|B\n6 1\n0 1\n 1.0 1.0\n6 1\n0 1\n 3.0 1.0\n$end\n";
  const std::string twice = fails(two);
  EXPECT_EQ(twice, "'A|B'?\n basis library '" + path_ +
                       "', group '$basis': a second entry for element 6 in set 'A|B'; give each element once (per set "
                       "name)\n");
  // "*" serves the element's first kind whatever its name; the default
  // name stands for atoms without one
  out = read("$basis default = D\nset = *\n6 1\n0 1\n 1.0 1.0\nset = D\n8 1\n0 1\n 2.0 1.0\n$end\n");
  EXPECT_EQ(out.find("no data for   8"), std::string::npos) << out;
  EXPECT_NE(out.find("no data for   6,'B'\n"), std::string::npos) << out;
  // One function for carbon 'A' through "*", and one for the oxygen, which takes the default name
  // D.
  EXPECT_EQ(nbasis(), 2);
}

TEST_F(BasisLibrary, SetNamePartsServeTheTwoOrbitalBases) {
  write_molecule({{6, 0, 0, 0, "X&Y"}});
  std::string lib = "$basis\nset = X\n6 1\n0 1\n 1.0 1.0\nset = Y\n6 1\n0 1\n 2.0 1.0\n$end\n";
  // The name "X&Y" has two parts: second_part 0 selects X with exponent 1.0, second_part 1 selects
  // Y with exponent 2.0.
  read(lib, 0);
  EXPECT_EQ(load()->blocks[0]->exponents[0], 1.0);
  mem_release(mol_);
  mol_ = nullptr;
  read(lib, 1);
  EXPECT_EQ(load()->blocks[0]->exponents[0], 2.0);
  // The result is 1 for a match by name, 2 for a match through "*" and 0 for none. Names are
  // compared whole, so "X" does not match "XY".
  EXPECT_EQ(bas_match_set_name("X|Z", "X&Y", 32, 0), 1);
  EXPECT_EQ(bas_match_set_name("X|Z", "X&Y", 32, 1), 0);
  EXPECT_EQ(bas_match_set_name("*", "X&Y", 32, 1), 2);
  EXPECT_EQ(bas_match_set_name("X", "XY", 32, 0), 0);
  EXPECT_EQ(bas_match_set_name("", "", 32, 0), 1);
}

TEST_F(BasisLibrary, GhostAtomTakesTheElementBasisAndPrintsItsSign) {
  write_molecule({{-6, 0, 0, 0}, {6, 0, 0, 2}});
  std::string out = read("$basis\n6 2\n0 2\n 10.0 0.5\n 1.0 0.5\n1 1\n 1.0 1.0\n$end\n");
  // 4 / 5 counts contracted and primitive functions: 1 + 3, and 2 + 3 because the s shell has two
  // primitives. The braces give the same per l as shells. The logarithms belong to the smallest
  // and largest exponents, 1.0 and 10.0.
  EXPECT_NE(out.find("    1  -6  C :   4 /   5 : { 1, 1}                             / "
                     "{ 2, 1}                             log2(a) =  +0.00,  +3.32\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("    2   6  C :   4 /   5 : "), std::string::npos);
  EXPECT_EQ(nbasis(), 8);
}

TEST_F(BasisLibrary, ScaleFactorMultipliesExponentsBySquare) {
  write_molecule({{6, 0, 0, 0, "S"}, {6, 0, 0, 2, "T"}});
  // With s = 2 the exponents grow by 4: 3.0, 0.7 and 0.2 become the 12.0, 2.8 and 0.8 of set T.
  read("$basis\nset = S\n6 1\n1 3 s = 2.0\n 3.0 0.2\n 0.7 0.5\n 0.2 0.5\n"
       "set = T\n6 1\n1 3\n 12.0 0.2\n 2.8 0.5\n 0.8 0.5\n$end\n");
  Basis* b = load();
  const AtomBasis *x = b->blocks[0], *y = b->blocks[1];
  for (int p = 0; p < 3; ++p) {
    // Exact equality holds because a factor of 4 only shifts the binary exponent. The coefficients
    // also go through normalisation and get a relative tolerance.
    EXPECT_EQ(x->exponents[p], y->exponents[p]);
    EXPECT_NEAR(x->coef1[p], y->coef1[p], 1e-14 * std::fabs(y->coef1[p]));
  }
}

TEST_F(BasisLibrary, GeneralContractionForms) {
  write_molecule({{6, 0, 0, 0}});
  // After the element comes the highest l, then one block per l headed by its primitive and shell
  // counts: 3 by 2 for s, 2 by 1 for p. The %s slots take the extra line that the CANONIC form has
  // in each block.
  const char* body = "6 1\n3 2\n%s 10.0 0.5 0.0\n 2.0 0.5 0.3\n 0.5 0.0 1.0\n2 1\n%s 1.5 0.6\n 0.4 0.5\n$end\n";
  char gc[512], canonic[512];
  std::snprintf(gc, sizeof gc, body, "", "");
  std::snprintf(canonic, sizeof canonic, body, " 9 9 *\n", " 1 *\n");
  read(std::string("$basis type = gc\n") + gc);
  Basis* b = load();
  const AtomBasis* a = b->blocks[0];
  EXPECT_EQ(b->contraction_type, 2);
  EXPECT_EQ(a->nshell, 3);
  EXPECT_EQ(a->nprim, 5);
  EXPECT_EQ(a->shells_per_l[0], 2);
  EXPECT_EQ(a->prim_shell_count[4], 1);  // 10.0: first s shell only
  // Copied because releasing the molecule also frees the block; 15 is 5 primitives times 3 shells.
  std::vector<double> first(a->coef1, a->coef1 + 15);
  mem_release(mol_);
  mol_ = nullptr;
  read(std::string("$basis type = CANONIC\n") + canonic);
  b = load();
  EXPECT_EQ(b->contraction_type, 3);
  for (int k = 0; k < 15; ++k) EXPECT_EQ(b->blocks[0]->coef1[k], first[k]);
}

TEST_F(BasisLibrary, InputErrorsStopWithTheirMessages) {
  write_molecule({{6, 0, 0, 0}});
  std::string out = fails("$basis\n6 1\n0 1\n 1.0 1.0\n");  // no "$end"
  EXPECT_EQ(out, "\n 6?\n basis library '" + path_ + "', group '$basis': an entry 'Z shells' or the '$end' after"
                 " element 6 cannot be read\n");
  EXPECT_EQ(fails("$basis c137 = 137.0\n$end\n"),
            "c137 = 137.035989500000 != 137.000000000000!\n");
  // nuc works both ways: 0 conflicts with the library's 1 and stops the reader, while -1 accepts
  // the library's value and receives it.
  int32_t nuc = 0;
  EXPECT_EQ(fails("$basis nuc = 1\n$end\n", &nuc), "nuc = 0 != 1!\n");
  nuc = -1;
  read("$basis c137 = 137.0359895 nuc = 1\n6 1\n0 1\n 1.0 1.0\n$end\n", 0, 0, "basis", &nuc);
  EXPECT_EQ(nuc, 1);
  // A group name must match in full: "$basis2" does not serve a request for "basis".
  out = fails("$basis2\n$end\n");
  EXPECT_EQ(out, "\n'basis'? (basis library '" + path_ + "' has no group '$basis')\n");
  std::string missing = "/nonexistent/lib";
  drop_basis_records();
  // Called directly, since fails() would write a library file and the point here is a path that
  // does not exist.
  EXPECT_EQ(fatal_output([&] {
              bas_read_basis_sets(missing.c_str(), "basis", "Basis", "Molecule", "Nbasis", nullptr,
                                  nullptr, kC, 0, 0, 0, 0);
            }),
            "\n Basis set input: '/nonexistent/lib'\n\nfile '/nonexistent/lib'?\n the basis library cannot be opened"
            " (No such file or directory): name an existing file with basis= in group '$control';\n" +
                search_rules());
  out = fails("$basis type = sto\n6 1\n0 1 3 1.0\n$end\n", nullptr, 1);
  EXPECT_EQ(out,
            "\n basis library '" + path_ + "', group '$basis', element 0: Slater ('sto') shells have no"
            " relativistic form (four >= 1)\n (with four >= 1 every primitive line must also hold the"
            " small-component coefficients; this library may have none)\n");
}

TEST_F(BasisLibrary, ArrayLimitsStopInsteadOfOverrunning) {
  write_molecule({{6, 0, 0, 0}});
  // One primitive more than the limit of 192; the closing "$end" is added where the text is used.
  std::string big = "$basis\n6 1\n0 193\n";
  for (int i = 0; i < 193; ++i) big += " " + std::to_string(1.0 + i) + " 1.0\n";
  EXPECT_EQ(fails(big + "$end\n"), "\n 6: 193 primitives in one shell (at most 192)\n");
  std::string many = "$basis\n6 513\n";
  for (int i = 0; i < 513; ++i) many += "0 1\n " + std::to_string(1.0 + i) + " 1.0\n";
  EXPECT_EQ(fails(many + "$end\n"), "\n 6: more than 512 shells in one entry\n");
  // The text ends right after the counts, yet the shell limit is what gets reported, so it is
  // checked before any coefficients are read.
  EXPECT_EQ(fails("$basis type = gc\n6 0\n1 513\n"),
            "\n 6: more than 512 shells in one entry\n");
  EXPECT_EQ(fails("$basis type = sto\n6 1\n0 8 3 1.0\n$end\n"),
            "\n 6: no STO-3G expansion for N = 8, l = 0\n");
  EXPECT_EQ(fails("$basis\n6 1\n10 1\n 1.0 1.0\n$end\n"), "\n 6: angular momentum 10 outside 0..9\n");
  std::string name(40, 'x');
  EXPECT_EQ(fails("$basis default = " + name + "\n$end\n"),
            "\n set name '" + name + "' too long (at most 31 characters)\n");
  // an entry of no kind is read into scratch and dropped, limits included
  write_molecule({{8, 0, 0, 0}});
  EXPECT_EQ(fails(big + "$end\n"), "\n 6: 193 primitives in one shell (at most 192)\n");
}

TEST_F(BasisLibrary, LibraryPrintReadsBackToTheSameBlock) {
  write_molecule({{8, 0, 0, 0}, {8, 0, 0, 2}, {1, 0, 2, 0}});
  read("$basis\n8 3\n0 3\n 130.7 0.15\n 23.8 0.53\n 6.44 0.44\n1 2\n 5.03 0.16\n 1.17 0.6\n"
       "2 2\n 1.17 0.7\n 0.35 0.4\n1 1\n0 2\n 3.4 0.15\n 0.6 0.9\n$end\n");
  Basis* b = load();
  std::string out = printed([&] { bas_print_library_format(mol_, b, 0); });
  // Position 1, because the output starts with an empty line.
  EXPECT_EQ(out.find("bas>\nbas>          08   3\nbas>\nbas> 0  3 "), 1u) << out;
  // cut the prefixes away and read the text as a library group
  std::istringstream lines(out);
  std::string line, text = "$basis\n";
  while (std::getline(lines, line))
    if (line.rfind("bas>", 0) == 0) text += line.substr(4) + "\n";
  text += "$end\n";
  std::vector<double> exps[2], coefs[2];
  // Atoms 0 and 2 stand for the two kinds, oxygen and hydrogen; atom 1 repeats the oxygen. i / 2
  // maps them to slots 0 and 1.
  for (int i = 0; i < 3; i += 2) {
    const AtomBasis* a = b->blocks[i];
    exps[i / 2].assign(a->exponents, a->exponents + a->nprim);
    coefs[i / 2].assign(a->coef1, a->coef1 + a->nprim * a->nshell);
  }
  mem_release(mol_);
  mol_ = nullptr;
  read(text);
  Basis* r = load();
  for (int i = 0; i < 3; i += 2) {
    const AtomBasis* a = r->blocks[i];
    // Must hold before the loops below, which index the saved arrays by the new block's size.
    ASSERT_EQ(a->nprim, static_cast<int>(exps[i / 2].size()));
    for (int p = 0; p < a->nprim; ++p) EXPECT_NEAR(a->exponents[p], exps[i / 2][p], 1e-8 * exps[i / 2][p]);
    for (int k = 0; k < a->nprim * a->nshell; ++k)
      EXPECT_NEAR(a->coef1[k], coefs[i / 2][k], 1e-7 * std::fabs(coefs[i / 2][k]) + 1e-300);
  }
}

// The library files shipped with the program, beside the sources.
std::string shipped_basis_library(const char* name) {
  return source_tree_file(__FILE__, "/molecule/", (std::string("basis/") + name).c_str());
}

TEST_F(BasisLibrary, ShippedLibrariesReadForCommonElements) {
  struct Case {
    const char* file;
    // Atomic number of the fifth atom, chosen per file, because the file must have data for it: a
    // "no data" line fails the test.
    int heavy;
  };
  const Case cases[] = {{"sto-3g.bas", 35},     {"3-21g.bas", 35},       {"6-31g.bas", 35},
                        {"6-31gs.bas", 35},     {"6-31gss.bas", 35},     {"6-311gss.bas", 35},
                        {"6-311pgs.bas", 20},   {"cc-pvdz.bas", 35},     {"cc-pvtz.bas", 35},
                        {"cc-pvqz.bas", 17},    {"aug-cc-pvdz.bas", 35}, {"aug-cc-pvtz.bas", 35},
                        {"def2-svp.bas", 37},   {"def2-tzvp.bas", 37},   {"def2-tzvpp.bas", 35},
                        {"def2-qzvp.bas", 35}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    write_molecule({{1, 0, 0, 0}, {6, 0, 0, 2}, {7, 0, 2, 0}, {8, 2, 0, 0}, {c.heavy, 2, 2, 2}});
    std::string path = shipped_basis_library(c.file);
    // Metric 0 goes with group "basis" and the overlap norm, metric 1 with "basis2" and the
    // Coulomb norm.
    for (int metric = 0; metric < 2; ++metric) {
      const char* group = metric ? "basis2" : "basis";
      drop_basis_records();
      std::string out = printed([&] {
        bas_read_basis_sets(path.c_str(), group, "Basis", "Molecule", "Nbasis", nullptr, nullptr,
                            metric ? 0.0 : kC, 0, 0, metric, 0);
      });
      EXPECT_EQ(out.find("no data"), std::string::npos) << out;
      Basis* b = load();
      for (int i = 0; i < 5; ++i) {
        const AtomBasis* a = b->blocks[i];
        EXPECT_GT(a->nshell, 0);
        for (int s = 0; s < a->nshell; ++s) {
          double norm = 0;
          for (int p = 0; p < a->nprim; ++p)
            for (int q = 0; q < a->nprim; ++q) {
              double cp = a->coef1[p * a->nshell + s], cq = a->coef1[q * a->nshell + s];
              // Adds up c_p c_q times the integral of primitives p and q, the shell's norm in the
              // metric it was read with; column s of coef1 belongs to this shell.
              norm += cp * cq *
                      (metric ? bas_coulomb_norm_integral(a->shell_l[s], a->exponents[p], a->exponents[q])
                              : overlap_integral(a->shell_l[s], a->exponents[p], a->exponents[q]));
            }
          EXPECT_NEAR(norm, 1.0, 1e-10) << group << " atom " << i << " shell " << s;
        }
      }
      // Released on every pass, since the next load() overwrites mol_.
      mem_release(mol_);
      mol_ = nullptr;
    }
  }
}

}  // namespace
}  // namespace kelvane
