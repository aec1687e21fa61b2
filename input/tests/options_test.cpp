// Option groups "scf", "integral", "dft", "grid", "mcscf", "espmap", "ci".
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "xc/tests/fixture.h"
#include "input/atoms.h"
#include "input/options.h"

namespace kelvane {
namespace {

using namespace fixture;

// The defaults describe a non-relativistic DFT job on water with 24 orbital and 71 fitting
// functions. A test changes just the fields it is about, and the sizes it expects must follow from
// the values here.
struct Job {
  const char* theory = "DFT";
  int32_t four = 0, dual = 0, nbasis = 24, nbasis1 = 0, fit = 86, nfit = 71;
  double a137 = 137.0359895;
};

// The store carries over from one run to the next inside a test, so tests that run several inputs
// call fresh_store() between them. Without that, records left by an earlier case could satisfy or
// upset the checks of the next.
class ScfOptions : public StoreTest {
 protected:
  // The records the set-up has written before the SCF options: the
  // molecule, its "Atoms" entries and the job records.
  void prepare(const Job& job, const std::vector<Atom>& atoms = water(), int32_t charge = 0,
               int32_t multiplicity = 1) {
    write_molecule(atoms, charge, multiplicity, charge, multiplicity);
    // The atoms reader runs on empty input, so its entries hold the element defaults. The input
    // under test has to be set after prepare(), because this call replaces whatever was set
    // before.
    set_input("");
    // Capturing the text here and dropping it keeps the core-orbital lines of the atoms reader out
    // of the output that run() and fails() return.
    printed([&] { atom_read_atoms_group("Atoms", "Molecule", job.theory); });
    char theory[64] = {};
    // The record is a fixed 64 bytes. Copying at most 63 characters into the zeroed buffer leaves
    // a terminating zero even for a name that fills it.
    std::strncpy(theory, job.theory, 63);
    rec_write("theory", 0, theory, 64);
    rec_write("four", 0, &job.four, 4);
    rec_write("dual", 0, &job.dual, 4);
    rec_write("Nbasis", 0, &job.nbasis, 4);
    // The second basis count is written just for a dual-basis job, so with dual = 0 the record
    // does not come from here.
    if (job.dual) rec_write("Nbasis1", 0, &job.nbasis1, 4);
    rec_write("fit", 0, &job.fit, 4);
    rec_write("Nfit", 0, &job.nfit, 4);
    rec_write("a137", 0, &job.a137, 8);
  }
  std::string run(const std::string& input, const Job& job = Job()) {
    prepare(job);
    set_input(input);
    return printed([] { job_read_scf_groups(); });
  }
  // Counterpart of run() for input that must stop the job: same preparation, but it returns the
  // text printed on the way to the fatal stop. Records written before the stop can still be
  // examined afterwards.
  std::string fails(const std::string& input, const Job& job = Job()) {
    prepare(job);
    set_input(input);
    return fatal_output([] { job_read_scf_groups(); });
  }
  ScfData scf() { return read_value<ScfData>("scf_data"); }
  // Reads the count records that hold two numbers: first the whole molecule, then the first
  // fragment. For a molecule of one fragment both are equal.
  std::vector<int32_t> pair(const char* name) { return read_values<int32_t>(name, 2); }
};

// Compared as a whole, so a changed space or digit count fails the test. The numbers in the last
// lines are rounded views of stored values: 1.0e-06 is 10000 * 1e-10, 9.5e-07 is 2^-20, and the
// two d0 values are 2^-17 and 2^-14.
const char* const kWaterDftOutput =
    "\n +---------------------------------------\n"
    " | Number of atoms                      3\n"
    " | Charge of molecule                   0\n"
    " | Spin multiplicity                    1\n"
    " | Number of alpha electrons            5\n"
    " | Number of beta  electrons            5\n"
    " | Number of core  orbitals             1\n"
    " | Theoretical Method                 DFT\n"
    " | Approximation to E(xc)             PBE\n"
    " | Dimension of wavefunction basis     24\n"
    " | Dimension of   auxiliary  basis     71\n"
    " | Hamiltonian: non-relativistic\n"
    " +---------------------------------------\n"
    "\n scf: conv = 1.0e-06, 1.0e-03; iter=32,16; xmax = 0.25000; 0s; n1=12\n"
    " cut-off for S,T,V integrals: 1.0e-10 (1.0e-06)\n"
    " inv=2: v = 9.5e-07\n"
    " d0 = 7.6e-06, 6.1e-05\n";

TEST_F(ScfOptions, WaterDftWithoutGroups) {
  EXPECT_EQ(run(""), kWaterDftOutput);
  // The record image, byte by byte.
  EXPECT_EQ(record_bytes("scf_data"), 168);
  // Pairs of byte offset and value, read straight from the record instead of through ScfData, so a
  // moved field shows up even if the struct moved with it. The product 10000 * 1e-10 is spelled
  // out because the comparison is exact and a rounded product can differ from the literal 1e-6 in
  // its last bit.
  const std::vector<std::pair<int, double>> doubles = {
      {0, 0.0},   {8, 0.0},    {16, 16.0},  {24, 1e-6},  {32, 1e-3},
      {40, 0.25}, {48, 0.25},  {56, 1e-6},  {64, 1e-10}, {72, 10000 * 1e-10},
      {80, 9.5367431640625e-07}, {88, 9.5367431640625e-07}};
  for (const auto& [offset, value] : doubles)
    EXPECT_EQ(read_value<double>("scf_data", offset), value) << "offset " << offset;
  // The integers follow the twelve doubles, so they start at 12 * 8 = 96. The last one, at 164, is
  // the reserved word; it must be written as zero for the record image to be reproducible.
  const std::vector<std::pair<int, int32_t>> ints = {
      {96, 3},   {100, 5},  {104, 5}, {108, 1}, {112, 24}, {116, 71}, {120, 1}, {124, 0},
      {128, 32}, {132, 16}, {136, 12}, {140, 2}, {144, 2},  {148, 0},  {152, 2}, {156, 0},
      {160, 0},  {164, 0}};
  for (const auto& [offset, value] : ints)
    EXPECT_EQ(read_value<int32_t>("scf_data", offset), value) << "offset " << offset;

  // Water has 8 + 1 + 1 = 10 electrons; as a neutral singlet they split into 5 alpha and 5 beta.
  EXPECT_EQ(pair("Na"), (std::vector<int32_t>{5, 5}));
  EXPECT_EQ(pair("Nb"), (std::vector<int32_t>{5, 5}));
  EXPECT_EQ(pair("Ncore"), (std::vector<int32_t>{1, 1}));
  // 7 equals the sum of the first words of the three "Atoms" entries: 5 for oxygen and 1 for each
  // hydrogen.
  EXPECT_EQ(pair("Nactive"), (std::vector<int32_t>{7, 7}));
  EXPECT_EQ(read_value<int32_t>("No"), 0);
  EXPECT_EQ(read_value<int32_t>("restrict"), 1);
  EXPECT_EQ(read_value<int32_t>("closed"), 1);
  EXPECT_EQ(read_value<int32_t>("direct"), 1);
  EXPECT_EQ(read_value<int32_t>("v_typ"), 1);
  EXPECT_EQ(read_value<int32_t>("v_alg"), 1);
  EXPECT_EQ(read_value<int32_t>("fitxc"), 86);
  EXPECT_EQ(read_values<double>("scf_Gmax", 2), (std::vector<double>{1e-6, 1e-3}));
  EXPECT_EQ(read_value<int32_t>("scf_iter"), 0);
  EXPECT_EQ(pair("scf_diag"), (std::vector<int32_t>{2, 2}));
  EXPECT_EQ(record_bytes("E6"), 16);
  EXPECT_EQ(pair("NevalF"), (std::vector<int32_t>{0, 0}));
  // Each spin record holds half of the total occupation, so a doubly occupied orbital appears as
  // 1.0 in both "oa" and "ob". The records cover all 24 basis functions, with zeros after the
  // fifth.
  std::vector<double> half(24, 0.0);
  for (int i = 0; i < 5; ++i) half[i] = 1.0;
  EXPECT_EQ(read_values<double>("oa", 24), half);
  EXPECT_EQ(read_values<double>("ob", 24), half);
  for (const char* name : {"grid", "grid_adapt", "grid_new"}) EXPECT_EQ(read_value<int32_t>(name), 1);
  EXPECT_EQ(read_value<int32_t>("ns_i"), -1);
  EXPECT_EQ(read_value<int32_t>("ns_n"), 3);
  EXPECT_EQ(record_bytes("ns_v"), 24);

  // Symmetric matrices are stored as one packed triangle: 24 * 25 / 2 = 300 doubles, or 2400
  // bytes, instead of 576 doubles for the full square.
  const int64_t T = 24 * 25 / 2;
  for (const char* name : {"Da", "Db", "Fa", "Fb", "D", "H0", "W", "S"})
    EXPECT_EQ(record_bytes(name), 8 * T) << name;
  // Vectors over the fitting basis have one double per fitting function. "fa" below has two and
  // "s" four, hence the factors 16 and 32.
  for (const char* name : {"da", "db", "d", "v", "p"}) EXPECT_EQ(record_bytes(name), 8 * 71) << name;
  EXPECT_EQ(record_bytes("fa"), 16 * 71);
  EXPECT_EQ(record_bytes("s"), 32 * 71);
  EXPECT_EQ(record_bytes("ua"), 8);

  const auto f = read_value<FunctionalDescriptor>("functional");
  EXPECT_EQ(f.exchange_kind, 2);
  EXPECT_EQ(f.correlation_kind, 3);
  // The same two numbers that the " d0 =" line prints rounded. The density floor checked below is
  // 2^-50.
  EXPECT_EQ(f.zero[0], 7.62939453125e-06);
  EXPECT_EQ(f.zero[1], 6.103515625e-05);
  EXPECT_EQ(f.density_floor, 8.881784197001252e-16);
}

// With no functional and no fitting basis, the matching lines must vanish from the printout and
// the fitted records must not be created. The other defaults move too: BFGS with 64 iterations
// instead of 32, and a second cut-off of 100 instead of 10000 times the first.
TEST_F(ScfOptions, WaterHartreeFock) {
  Job job;
  job.theory = "HF";
  job.fit = 0;
  job.nfit = 0;
  const std::string out = run("", job);
  EXPECT_EQ(out.find("Approximation"), std::string::npos);
  EXPECT_EQ(out.find(" d0 ="), std::string::npos);
  EXPECT_EQ(out.find("auxiliary"), std::string::npos);
  EXPECT_EQ(out.find(" inv="), std::string::npos);
  EXPECT_NE(out.find(" | Theoretical Method                  HF\n"), std::string::npos);
  EXPECT_NE(out.find("iter=64,16; xmax = 0.12500;"), std::string::npos);
  EXPECT_NE(out.find(" cut-off for S,T,V integrals: 1.0e-10 (1.0e-08)\n"), std::string::npos);
  const ScfData s = scf();
  EXPECT_EQ(s.procedure, kScfProcedureBfgs);
  EXPECT_EQ(s.iterations[0], 64);
  EXPECT_EQ(s.xmax, 0.125);
  EXPECT_EQ(s.cutoff[1], 100 * 1e-10);
  EXPECT_EQ(s.nfit, 0);
  EXPECT_EQ(read_value<int32_t>("fitxc"), 0);
  EXPECT_EQ(read_value<int32_t>("direct"), 0);
  EXPECT_EQ(read_value<int32_t>("grid"), 0);
  EXPECT_FALSE(rec_exists("da"));
  const auto f = read_value<FunctionalDescriptor>("functional");
  EXPECT_EQ(f.exact_exchange, 1.0);
  // A fitting code given for a theory outside class "DFT" is dropped.
  fresh_store();
  // Both sources of a fitting code are set here, the job record (86) and the group input (3), and
  // the result must still be 0.
  job.fit = 86;
  run("$scf fitxc=3 $end\n", job);
  EXPECT_EQ(read_value<int32_t>("fitxc"), 0);
  EXPECT_EQ(scf().procedure, kScfProcedureBfgs);
}

// This theory selects a hybrid functional by default, a quarter of exact exchange, where plain DFT
// selects PBE with none. It also starts with BFGS and direct = 0, unlike the DFT defaults checked
// above.
TEST_F(ScfOptions, RidftTakesPbe1AndBfgs) {
  Job job;
  job.theory = "RIDFT";
  const std::string out = run("", job);
  EXPECT_NE(out.find(" | Approximation to E(xc)            PBE1\n"), std::string::npos);
  EXPECT_EQ(scf().procedure, kScfProcedureBfgs);
  EXPECT_EQ(read_value<FunctionalDescriptor>("functional").exact_exchange, 0.25);
  EXPECT_EQ(read_value<int32_t>("direct"), 0);
}

TEST_F(ScfOptions, DensitySetsAndRelativisticSizes) {
  struct Case {
    const char* theory;
    int32_t four;
    // Expected sizes in doubles; the checks multiply by 8 to get bytes.
    int64_t density, d, w, fitted;
  };
  const int64_t T = 24 * 25 / 2;
  // T is 300 here. OSDFT keeps two density sets and TDDFT three, so "Da" of TDDFT has 900 doubles
  // or 7200 bytes, while "D" and "W" stay at one triangle. With four = 2 it is "D" and "H0" that
  // grow to four triangles, 9600 bytes, and "W" to two.
  const Case cases[] = {{"OSDFT", 0, 2 * T, T, T, 2 * 71},
                        {"TDDFT", 0, 3 * T, T, T, 3 * 71},
                        {"HF", 2, 2 * T, 4 * T, 2 * T, 71}};
  for (const Case& c : cases) {
    fresh_store();
    Job job;
    job.theory = c.theory;
    job.four = c.four;
    const std::string out = run("", job);
    for (const char* name : {"Da", "Db", "Fa", "Fb"}) EXPECT_EQ(record_bytes(name), 8 * c.density) << c.theory;
    EXPECT_EQ(record_bytes("D"), 8 * c.d) << c.theory;
    EXPECT_EQ(record_bytes("H0"), 8 * c.d) << c.theory;
    EXPECT_EQ(record_bytes("W"), 8 * c.w) << c.theory;
    EXPECT_EQ(record_bytes("da"), 8 * c.fitted) << c.theory;
    // The Hamiltonian line depends on the "four" record, and the speed of light printed under it
    // comes from the "a137" record, shown with ten decimals.
    if (c.four == 2) {
      EXPECT_NE(out.find(" | Hamiltonian: Dirac-Coulomb\n | Speed of Light = 137.0359895000\n"),
                std::string::npos)
          << out;
    }
  }
}

TEST_F(ScfOptions, DoubletAndRestriction) {
  // Water cation: 9 electrons, doublet.
  prepare(Job(), water(), 1, 2);
  set_input("");
  printed([] { job_read_scf_groups(); });
  EXPECT_EQ(pair("Na"), (std::vector<int32_t>{5, 5}));
  EXPECT_EQ(pair("Nb"), (std::vector<int32_t>{4, 4}));
  // An open shell is treated as unrestricted unless the input says otherwise.
  EXPECT_EQ(read_value<int32_t>("restrict"), 0);
  EXPECT_EQ(read_value<int32_t>("closed"), 0);
  std::vector<double> half(24, 0.0);
  for (int i = 0; i < 4; ++i) half[i] = 1.0;
  // The fifth orbital holds one electron, the alpha one. Its total occupation of 1 is halved like
  // the others, which gives 0.5.
  half[4] = 0.5;
  EXPECT_EQ(read_values<double>("oa", 24), half);

  fresh_store();
  prepare(Job(), water(), 1, 2);
  set_input("$scf restrict=1 $end\n");
  printed([] { job_read_scf_groups(); });
  // restrict=1 forces one set of orbitals on the open shell, but "closed" follows the electron
  // counts (5 and 4) and stays 0. The two records are therefore not interchangeable.
  EXPECT_EQ(read_value<int32_t>("restrict"), 1);
  EXPECT_EQ(read_value<int32_t>("closed"), 0);
}

TEST_F(ScfOptions, FirstFragmentCountsAndCoreInput) {
  std::vector<Atom> atoms = water();
  // The helium atom carries fragment number 1 and so lies outside the first fragment. The whole
  // molecule then has 12 electrons, 6 per spin, while the first fragment keeps the 5 per spin of
  // water.
  atoms.push_back({2, 0, 0, 6, 1});
  prepare(Job(), atoms);
  set_input("$scf core=2 1 $end\n");
  printed([] { job_read_scf_groups(); });
  EXPECT_EQ(pair("Na"), (std::vector<int32_t>{6, 5}));
  EXPECT_EQ(pair("Nactive"), (std::vector<int32_t>{8, 7}));
  EXPECT_EQ(pair("Ncore"), (std::vector<int32_t>{2, 1}));
  // The SCF record takes the core count of the whole molecule, the first of the two input numbers.
  EXPECT_EQ(scf().ncore, 2);
  EXPECT_EQ(scf().natom, 4);
}

TEST_F(ScfOptions, ConvergenceCutoffAndVcutRules) {
  struct Case {
    const char* input;
    // Expected pairs in the order convergence, cut-off, vcut.
    double c1, c2, k1, k2, v1, v2;
  };
  const double v = 9.5367431640625e-07;
  const double k2 = 10000 * 1e-10;  // default second cut-off of class "DFT"
  // A single conv value c gives a second threshold of max(1e-3, 1000 c): 1e-8 gives 1e-3 and 1e-5
  // gives 1e-2. Values below 1e-12 are raised to it, and a second threshold below the first is
  // raised to the first. A lone cutij=0 is kept and gives 0 for both, but a zero followed by a
  // second value falls back to 1e-10. Negative entries mean the default, and a lone vcut serves
  // for both.
  const Case cases[] = {
      {"$scf conv=1e-8 $end", 1e-8, 1e-3, 1e-10, k2, v, v},
      {"$scf conv=1e-5 $end", 1e-5, 1000 * 1e-5, 1e-10, k2, v, v},
      {"$scf conv=1e-7,1e-9 $end", 1e-7, 1e-7, 1e-10, k2, v, v},
      {"$scf conv=0 $end", 1e-12, 1e-3, 1e-10, k2, v, v},
      {"$scf conv=1e-13,1e-14 $end", 1e-12, 1e-12, 1e-10, k2, v, v},
      {"$integral cutij=0 $end", 1e-6, 1e-3, 0, 0, v, v},
      {"$integral cutij=0,1e-8 $end", 1e-6, 1e-3, 1e-10, 1e-8, v, v},
      {"$integral cutij=1e-20 $end", 1e-6, 1e-3, 1e-15, 10000 * 1e-15, v, v},
      {"$integral cutij=-1,1e-9 $end", 1e-6, 1e-3, 1e-10, 1e-9, v, v},
      {"$integral vcut=1e-3 $end", 1e-6, 1e-3, 1e-10, k2, 1e-3, 1e-3},
      {"$integral vcut=-1,1e-4 $end", 1e-6, 1e-3, 1e-10, k2, v, 1e-4},
  };
  for (const Case& c : cases) {
    fresh_store();
    run(std::string(c.input) + "\n");
    const ScfData s = scf();
    EXPECT_EQ(s.convergence[0], c.c1) << c.input;
    EXPECT_EQ(s.convergence[1], c.c2) << c.input;
    EXPECT_EQ(s.cutoff[0], c.k1) << c.input;
    EXPECT_EQ(s.cutoff[1], c.k2) << c.input;
    EXPECT_EQ(s.vcut[0], c.v1) << c.input;
    EXPECT_EQ(s.vcut[1], c.v2) << c.input;
  }
  fresh_store();
  // The second vcut is printed just when it differs from the first; the default output shows one
  // number.
  EXPECT_NE(run("$integral vcut=-1,1e-4 $end\n").find(" inv=2: v = 9.5e-07, 1.0e-04\n"),
            std::string::npos);
  fresh_store();
  EXPECT_EQ(run("$integral invert=0 $end\n").find(" inv="), std::string::npos);
}

TEST_F(ScfOptions, ProcedureIterationsAndSmallSwitches) {
  struct Case {
    const char* input;
    int32_t procedure, iter1, iter2, d1small, n1, restricted;
  };
  // DIIS and BFGS get 64 first iterations, Newton-Raphson (code 2) gets 32, and explicit counts
  // win. With ttype=1 the requested nr becomes DIIS and restrict=0 is overruled. The stored n1 is
  // 3 max(n1, 2), so inputs 1 and 5 give 6 and 15, and the default 12 corresponds to 4.
  const Case cases[] = {
      {"$scf procedure=diis $end", -1, 64, 16, 0, 12, 1},
      {"$scf procedure=bfgs $end", 1, 64, 16, 0, 12, 1},
      {"$scf ttype=1 procedure=nr restrict=0 $end", -1, 64, 16, 0, 12, 1},
      {"$scf d1small=1 $end", 2, 32, 16, 0, 12, 1},
      {"$scf d1small=7 n1=1 $end", 2, 32, 16, 1, 6, 1},
      {"$scf iterations=5,6 n1=5 restrict=0 $end", 2, 5, 6, 0, 15, 0},
  };
  for (const Case& c : cases) {
    fresh_store();
    run(std::string(c.input) + "\n");
    const ScfData s = scf();
    EXPECT_EQ(s.procedure, c.procedure) << c.input;
    EXPECT_EQ(s.iterations[0], c.iter1) << c.input;
    EXPECT_EQ(s.iterations[1], c.iter2) << c.input;
    EXPECT_EQ(s.d1small, c.d1small) << c.input;
    EXPECT_EQ(s.n1, c.n1) << c.input;
    EXPECT_EQ(s.restricted, c.restricted) << c.input;
  }
}

TEST_F(ScfOptions, FunctionalRegularisationDefaults) {
  struct Case {
    const char* theory;
    const char* input;
    double z0, z1;
  };
  // The defaults are powers of two that depend on functional and theory: 2^-24 for DFT_N4, 2^-16
  // and 2^-13 for B3LYP under TDDFT, 2^-17 and 2^-14 for PBE under DFT. An explicit zero=0 is
  // kept, while -1 asks for the default. The second value is chosen on its own, so zero=0 with
  // BLYP still leaves 2^-13 there.
  const Case cases[] = {
      {"DFT_N4", "", 5.960464477539063e-08, 0},
      {"TDDFT", "$dft functional=b3lyp $end\n", 1.52587890625e-05, 0.0001220703125},
      {"DFT", "$dft functional=blyp zero=0 $end\n", 0, 0.0001220703125},
      {"DFT", "$dft zero=-1,1e-3 $end\n", 7.62939453125e-06, 1e-3},
  };
  for (const Case& c : cases) {
    fresh_store();
    Job job;
    job.theory = c.theory;
    run(c.input, job);
    const auto f = read_value<FunctionalDescriptor>("functional");
    EXPECT_EQ(f.zero[0], c.z0) << c.theory << " " << c.input;
    EXPECT_EQ(f.zero[1], c.z1) << c.theory << " " << c.input;
  }
}

TEST_F(ScfOptions, FunctionalInputFillsTheDescriptor) {
  // TDDFT is used because theory DFT stops on a functional with exact exchange. The first number
  // in parentheses becomes the exact-exchange share and the second p[0]. Input indices count from
  // 1, so p(3) lands in p[2].
  run("$dft functional=\"pbe1(0.3,0.9)\" p(3)=2.5 n=1 2 3 $end\n", [] {
    Job job;
    job.theory = "TDDFT";
    return job;
  }());
  const auto f = read_value<FunctionalDescriptor>("functional");
  EXPECT_EQ(f.exact_exchange, 0.3);
  EXPECT_EQ(f.p[0], 0.9);
  EXPECT_EQ(f.p[2], 2.5);
  EXPECT_EQ(f.n[2], 3);
  EXPECT_EQ(record_bytes("functional"), 456);
}

TEST_F(ScfOptions, UnknownFunctionalAndExactExchangeStopTheRun) {
  EXPECT_EQ(fails("$dft functional=xyz $end\n"), "\n unknown 'XYZ'\n");
  // The name is looked up before the descriptor is written, so a failed lookup leaves no
  // "functional" record behind. The message shows the name in upper case.
  EXPECT_FALSE(rec_exists("functional"));
  fresh_store();
  EXPECT_EQ(fails("$dft functional=b3lyp $end\n"),
            "\n theory DFT takes no exact exchange, but functional B3LYP has some: run hybrid functionals with"
            " theory RIDFT or DFT_N4\n");
  fresh_store();
  // Stages that need stored integrals.
  Job casscf;
  casscf.theory = "CASSCF";
  EXPECT_NE(fails("$integral direct=1 $end\n", casscf)
                .find("\n theory CASSCF needs stored integrals: remove direct=1 from group '$integral'\n"),
            std::string::npos);
  fresh_store();
  // A misspelt option must stop the job instead of being ignored, since otherwise the run would go
  // on with defaults.
  EXPECT_NE(fails("$scf bogus=1 $end\n").find("*** error in '$scf' : unknown name bogus"),
            std::string::npos);
}

TEST_F(ScfOptions, OccupationsStayWithinTheBasis) {
  // Five alpha electrons in a basis of three functions: no orbitals for them.
  Job job;
  job.nbasis = 3;
  EXPECT_NE(fails("", job).find("\n 5 electrons of one spin need more orbitals than the 3 basis functions give\n"),
            std::string::npos);
  fresh_store();
  // Six functions are just enough to hold five electrons of one spin and leave one empty orbital,
  // so the record is 6 * 8 = 48 bytes.
  job.nbasis = 6;
  run("", job);
  EXPECT_EQ(read_values<double>("oa", 6), (std::vector<double>{1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(record_bytes("oa"), 48);
  fresh_store();
  // The input gives total occupations of 0 to 2 per orbital; the spin records store half, so 2 2
  // 0.5 becomes 1 1 0.25.
  run("$scf occupation=2 2 0.5 $end\n", job);
  EXPECT_EQ(read_values<double>("ob", 3), (std::vector<double>{1, 1, 0.25}));
  fresh_store();
  // Seven occupations for six basis functions would run past the end of the table, so the reader
  // refuses them.
  EXPECT_NE(fails("$scf occupation=2 2 2 2 2 2 2 $end\n", job).find("*** error in '$scf'"),
            std::string::npos);
  // More core orbitals than doubly occupied ones.
  fresh_store();
  // Water has five doubly occupied orbitals, so six core orbitals cannot be taken from them.
  EXPECT_NE(fails("$scf core=6 $end\n", job).find("\n scf: core=6,"), std::string::npos);
}

// ------------------------------------------------------------------ grid

class GridOptions : public StoreTest {
 protected:
  // The grid group needs just the molecule from the store, so no electron or basis records are
  // prepared here.
  std::string run(const std::string& input, const std::vector<Atom>& atoms = water()) {
    write_molecule(atoms);
    set_input(input);
    return printed([] { job_read_grid_group("DFT"); });
  }
};

TEST_F(GridOptions, WaterWithoutGroup) {
  // The table lists elements by rising atomic number, but the total counts atoms: 64 + 56 + 56 =
  // 176.
  EXPECT_EQ(run(""),
            "\n grid: accuracy=1.0e-08,1.0e-05, cut=1.0e-10,1.0e-07, t=-1\n"
            " atom    nr\n    1    56\n    8    64\n  mol   176\n");
  Grid* g = grid_read(0, "Grid");
  EXPECT_EQ(g->partition, -1);
  EXPECT_EQ(g->natoms, 3);
  EXPECT_EQ(g->nshells, 176);
  // Shell counts are in atom order, oxygen first, unlike the printed table.
  EXPECT_EQ(g->shell_count[0], 64);
  EXPECT_EQ(g->shell_count[1], 56);
  // Space is counted as 5810 points for each shell, 1022560 in all, although the shells start with
  // codes 1202 and 302 below. The weight records have one double per counted point.
  EXPECT_EQ(g->npoints[0], 5810 * 176);
  EXPECT_EQ(g->npoints[1], 5810 * 176);
  EXPECT_EQ(g->atom_points[2], 5810 * 56);
  EXPECT_EQ(g->accuracy[1], 1e-5);
  // Without cutoff input, each cut-off is a hundredth of its accuracy. The product is written out
  // to match the stored double exactly.
  EXPECT_EQ(g->cutoff[0], 0.01 * 1e-8);
  EXPECT_EQ(g->cutoff[1], 0.01 * 1e-5);
  EXPECT_EQ(g->use43, 1);
  EXPECT_EQ(g->radial_scale[0], 5.0);
  for (int k = 0; k < 27; ++k) EXPECT_EQ(g->frame[k], 0.0);
  for (int s = 0; s < 176; ++s) {
    EXPECT_EQ(g->codes[2 * s], 1202);
    EXPECT_EQ(g->codes[2 * s + 1], 302);
  }
  EXPECT_EQ(read_values<int32_t>("Ngrid", 2), (std::vector<int32_t>{5810 * 176, 5810 * 176}));
  EXPECT_EQ(read_value<int32_t>("grid_fine"), 1);
  EXPECT_EQ(record_bytes("grid_W"), 8 * 5810 * 176);
  EXPECT_EQ(record_bytes("grid_W1"), 8 * 5810 * 176);
}

TEST_F(GridOptions, OldTypeAddedShellsAndExplicitCounts) {
  const std::vector<Atom> atoms = {{1, 0, 0, 0}, {8, 0, 0, 2}, {3, 0, 0, 5}, {-8, 0, 0, 9}};
  // nadd adds to the count of each element, so oxygen has 40 + 10 = 50 shells. The ghost oxygen,
  // atomic number -8, shares the line of element 8 and still counts in the total: 40 + 50 + 50 +
  // 50 = 190.
  EXPECT_EQ(run("$grid type=old nadd=10 use43=0 $end\n", atoms),
            "\n grid: accuracy=1.0e-08,1.0e-05, cut=1.0e-10,1.0e-07, t=0\n"
            " atom    nr\n    1    40\n    3    50\n    8    50\n  mol   190\n");
  Grid* g = grid_read(0, "Grid");
  EXPECT_EQ(g->radial_scale[0], 5.0);
  EXPECT_EQ(g->radial_scale[2], 7.0);  // lithium
  EXPECT_EQ(g->shell_count[3], 50);    // the ghost oxygen
  EXPECT_EQ(g->use43, 0);
  // grid_read hands the caller a block of its own, which has to be released before the pointer is
  // reused for the next grid.
  mem_release(g);
  fresh_store();
  run("$grid nradial=20 type=B4 $end\n", atoms);
  g = grid_read(0, "Grid");
  EXPECT_EQ(g->partition, 4);
  // The nradial list starts at hydrogen, so a single number changes element 1 and oxygen keeps its
  // B4 default of 40.
  EXPECT_EQ(g->shell_count[0], 20);
  EXPECT_EQ(g->shell_count[1], 40);
  EXPECT_EQ(g->radial_scale[2], 5.0);  // 7.0 only for "OLD"
}

TEST_F(GridOptions, AccuracyAndCutoffRules) {
  struct Case {
    const char* input;
    double a1, a2, c1, c2;
  };
  // The first accuracy is not allowed below 1e-12. A missing second one is 100 times the first but
  // at least 1e-5, so 1e-6 gives 1e-4; for 1e-3 it stays at 1e-3. An explicit second value is
  // kept. Given cut-offs have floors of their own, 1e-15 for the first and 1e-7 for the second.
  const Case cases[] = {
      {"$grid accuracy=1e-14 $end", 1e-12, 1e-5, 0.01 * 1e-12, 0.01 * 1e-5},
      {"$grid accuracy=1e-3 $end", 1e-3, 1e-3, 0.01 * 1e-3, 0.01 * 1e-3},
      {"$grid accuracy=1e-6 $end", 1e-6, 100 * 1e-6, 0.01 * 1e-6, 0.01 * (100 * 1e-6)},
      {"$grid accuracy=1e-6,1e-2 cutoff=1e-20,1e-9 $end", 1e-6, 1e-2, 1e-15, 1e-7},
  };
  for (const Case& c : cases) {
    fresh_store();
    run(std::string(c.input) + "\n");
    Grid* g = grid_read(0, "Grid");
    EXPECT_EQ(g->accuracy[0], c.a1) << c.input;
    EXPECT_EQ(g->accuracy[1], c.a2) << c.input;
    EXPECT_EQ(g->cutoff[0], c.c1) << c.input;
    EXPECT_EQ(g->cutoff[1], c.c2) << c.input;
    mem_release(g);
  }
}

TEST_F(GridOptions, RefusedInput) {
  write_molecule(water());
  set_input("$grid type=x $end\n");
  EXPECT_EQ(fatal_output([] { job_read_grid_group("DFT"); }),
            "typ=X\n type= in group '$grid' takes NEW (the default), OLD or B4\n");
  // 106 radial counts: the element table ends at 105.
  std::string many = "$grid nradial=";
  for (int i = 0; i < 106; ++i) many += "10 ";
  set_input(many + "$end\n");
  EXPECT_NE(fatal_output([] { job_read_grid_group("DFT"); }).find("*** error in '$grid'"),
            std::string::npos);
  write_molecule({{1, 0, 0, 0}, {110, 0, 0, 2}});
  set_input("");
  // The message numbers atoms from 1, so the second entry of the molecule is atom 2.
  EXPECT_EQ(fatal_output([] { job_read_grid_group("DFT"); }),
            "\n grid: atomic number 110 of atom 2 is outside the element table (0 to 105)\n");
  write_molecule(water());
  set_input("$grid nradial=400000 $end\n");
  // Two hydrogens with 400000 shells and oxygen with 64 make 800064. At 5810 points each that is
  // over 4.6 billion, more than the 32-bit counts in "Ngrid" can hold.
  EXPECT_EQ(fatal_output([] { job_read_grid_group("DFT"); }),
            "\n grid: 800064 radial shells are too many for one grid\n");
}

TEST(GridSegments, FillsNegativeEntriesBySegment) {
  // Segments start at 0, 2 and 5 with values 7, 9 and 11; the pair starting at 1000 ends the list
  // because it lies beyond the 8 entries. Index 3 holds -5 and lies in the second segment, so it
  // becomes 100 + 9 = 109. Indices 1 and 6 are not negative and keep 3 and 4.
  const int32_t table[] = {0, 7, 2, 9, 5, 11, 1000, 0};
  std::vector<int32_t> v = {-1, 3, -1, -5, -1, -1, 4, -1};
  job_fill_defaults_by_segment(v.data(), table, 100, 8);
  EXPECT_EQ(v, (std::vector<int32_t>{107, 3, 109, 109, 109, 111, 4, 111}));
}

// ------------------------------------------------------------------ mcscf, espmap, ci

class SmallGroups : public StoreTest {
 protected:
  // Stands in for the SCF groups by writing the count records that the mcscf reader starts from.
  // "restrict" is set to 0 on purpose, so that the later check for 1 proves the reader changed it.
  void counts(int32_t na, int32_t nb, int32_t core) {
    const int32_t a[2] = {na, na}, b[2] = {nb, nb}, c[2] = {core, core}, n = 20;
    rec_write("Na", 0, a, 8);
    rec_write("Nb", 0, b, 8);
    rec_write("Nbasis", 0, &n, 4);
    rec_write("Ncore", 0, c, 8);
    const int32_t unrestricted = 0;
    rec_write("restrict", 0, &unrestricted, 4);
  }
};

TEST_F(SmallGroups, McscfActiveSpace) {
  counts(5, 4, 1);
  set_input("");
  // The numbers must add up to the electron counts: core, doubly occupied and active give 1 + 2 +
  // 2 = 5 alpha and 1 + 2 + 1 = 4 beta.
  EXPECT_EQ(printed([] { job_read_mcscf_group(); }),
            "\n MCSCF parameters:\n Nc =  1, Nd =   2, Na =  2, Nb =  1, No =  3\n"
            " excitation level =  2\n");
  EXPECT_EQ(read_value<int32_t>("MCSCF.Nc"), 1);
  EXPECT_EQ(read_value<int32_t>("MCSCF.Nd"), 2);
  EXPECT_EQ(read_value<int32_t>("MCSCF.Na"), 2);
  EXPECT_EQ(read_value<int32_t>("MCSCF.Nb"), 1);
  EXPECT_EQ(read_value<int32_t>("MCSCF.No"), 3);
  EXPECT_EQ(read_value<int32_t>("MCSCF.NCI"), 2);
  EXPECT_EQ(read_value<int32_t>("MCSCF.prog"), 0);
  EXPECT_EQ(read_values<double>("MCSCF.conv", 2), (std::vector<double>{1e-6, 1e-6}));
  EXPECT_EQ(read_value<int32_t>("MCSCF.Niter"), 32);
  EXPECT_EQ(read_value<int32_t>("MCSCF.diag"), -1);  // not given
  EXPECT_EQ(read_value<int32_t>("restrict"), 1);

  fresh_store();
  counts(5, 4, 1);
  // With no core, three occupied active orbitals leave 5 - 3 = 2 doubly occupied ones and 4 - 2 =
  // 2 active beta electrons. The active space has 3 + 2 = 5 orbitals.
  set_input("$mcscf excitation=1 occupied=3 virtual=2 core=0 $end\n");
  printed([] { job_read_mcscf_group(); });
  EXPECT_EQ(read_value<int32_t>("MCSCF.prog"), 1);
  EXPECT_EQ(read_value<int32_t>("MCSCF.NCI"), 1);
  EXPECT_EQ(read_value<int32_t>("MCSCF.Nd"), 2);
  EXPECT_EQ(read_value<int32_t>("MCSCF.Nb"), 2);
  EXPECT_EQ(read_value<int32_t>("MCSCF.No"), 5);
}

TEST_F(SmallGroups, EspMapPoints) {
  set_input("$espmap n=110 d=0.5 $end\n");
  job_read_espmap_group();
  // The count is stored negated, so a reader of "esp_n" has to take its absolute value to get the
  // number of points.
  EXPECT_EQ(read_value<int32_t>("esp_n"), -110);
  EXPECT_EQ(read_values<double>("esp_d", 2), (std::vector<double>{0.5, 0}));
  // Seven doubles per point (770 = 7 * 110); "esp_v" has four per point.
  EXPECT_EQ(record_bytes("esp_rwg"), 8 * 770);
  EXPECT_EQ(record_bytes("esp_v"), 8 * 440);
  EXPECT_EQ(read_values<double>("esp_q", 110), std::vector<double>(110, 0.0));
  set_input("$espmap n=-3 $end\n");
  EXPECT_EQ(fatal_output([] { job_read_espmap_group(); }),
            "\n espmap: n=-3, the number of points cannot be negative\n");
  // the points follow the directions of one Lebedev sphere
  set_input("$espmap n=100 $end\n");
  EXPECT_NE(fatal_output([] { job_read_espmap_group(); }).find("espmap: n=100 is not the point count of a Lebedev sphere"),
            std::string::npos);
}

TEST_F(SmallGroups, CiIterationsFollowTheScf) {
  // The CI reader takes its default iteration count from the SCF record, so the SCF groups have to
  // be read first. The zeroed struct with one field set shows which field it uses.
  ScfData s{};
  s.iterations[0] = 32;
  rec_write("scf_data", 0, &s, sizeof s);
  set_input("");
  job_read_ci_group();
  EXPECT_EQ(read_value<int32_t>("ci_Niter"), 32);
  EXPECT_EQ(read_values<int32_t>("ci_ndiis", 2), (std::vector<int32_t>{5, 8}));
  // This record exists just when ndiis was given in the input, which lets later code tell a chosen
  // value from the default 5.
  EXPECT_EQ(rec_exists("ci_ndiis_set"), 0);
  EXPECT_EQ(read_value<int32_t>("ci_v4"), 0);
  EXPECT_EQ(read_value<double>("ci_ecut"), 1e-8);
  // Emptying the store also removes "scf_data", so it is written again before the second read.
  fresh_store();
  rec_write("scf_data", 0, &s, sizeof s);
  set_input("$ci ndiis=3 iterations=9 v4=1 ecut=1e-6 $end\n");
  job_read_ci_group();
  EXPECT_EQ(read_value<int32_t>("ci_Niter"), 9);
  // A single ndiis value replaces the first number and leaves the second at its default of 8.
  EXPECT_EQ(read_values<int32_t>("ci_ndiis", 2), (std::vector<int32_t>{3, 8}));
  EXPECT_EQ(rec_exists("ci_ndiis_set"), 1);
  EXPECT_EQ(read_value<int32_t>("ci_v4"), 1);
  EXPECT_EQ(read_value<double>("ci_ecut"), 1e-6);
}

}  // namespace
}  // namespace kelvane
