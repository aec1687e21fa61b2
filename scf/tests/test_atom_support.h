// Helpers of the atomic-calculation and guess tests: a store with molecule,
// basis and the set-up records the guess reads, even-tempered bases, and
// small dense-matrix checks.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "xc/functional.h"
#include "input/atoms.h"
#include "input/options.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "scf/guess_input.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane::atom_test {

using scf_test::fatal_output;
using scf_test::get;
using scf_test::packed;
using scf_test::printed;
using scf_test::TestAtom;

// Library text of one element with even-tempered shells: per l the count,
// the first exponent and the ratio.
struct EvenTempered {
  int32_t l, count;
  double first, ratio;
};
inline std::string even_tempered_library(int32_t z, const std::vector<EvenTempered>& shells,
                                         const char* group = "basis") {
  std::string text = std::string("$") + group + "\n";
  int32_t total = 0;
  for (const auto& s : shells) total += s.count;
  text += std::to_string(z) + " " + std::to_string(total) + "\n";
  char line[96];
  for (const auto& s : shells)
    for (int32_t k = 0; k < s.count; ++k) {
      std::snprintf(line, sizeof line, "%d 1\n %.17g 1.0\n", s.l, s.first * std::pow(s.ratio, k));
      text += line;
    }
  return text + "$end\n";
}

// Every test: a fresh store, and the pool blocks of the test given back.
class AtomStoreTest : public testing::Test {
 protected:
  AtomStoreTest() {
    scf_test::fresh_store();
    mark_ = mem_hook(nullptr, 8, 1);
  }
  ~AtomStoreTest() override { mem_release(mark_); }

  // "Molecule", "Atoms" (theory), "Basis" (and "Basis2" with a fitting
  // group) and the records the atomic calculations and the guess read.
  // level 1 reads the scalar-relativistic library form with speed of light c
  void load(const std::vector<TestAtom>& atoms, const std::string& library, const char* theory = "HF",
            bool fitting = false, int32_t level = 0, double c = 137.0359895) {
    basis_test::write_molecule(atoms);
    printed([&] {
      atom_read_atoms_group("Atoms", "Molecule", theory);
      bas_read_basis_sets(library.c_str(), "basis", "Basis", "Molecule", "Nbasis", "n_basis", nullptr, c, level, 0,
                          0, 0);
      if (fitting)
        bas_read_basis_sets(library.c_str(), "basis2", "Basis2", "Molecule", "Nfit", "n_fit", nullptr, 0.0, 0, 0, 1,
                            0);
    });
    const int32_t zero2[2] = {0, 0};
    rec_write("Necp", 0, zero2, 8);
    write_int("four", 0);
    write_int("fit", fitting ? 1 : 0);
    write_int("fitxc", 0);
    FunctionalDescriptor functional;
    std::memset(&functional, 0, sizeof functional);
    rec_write("functional", 0, &functional, sizeof functional);
    rec_read("Nbasis", 0, &n, 4);
  }
  void load_text(const std::vector<TestAtom>& atoms, const std::string& text, const char* theory = "HF") {
    load(atoms, basis_test::write_library(text), theory);
  }
  // The further records of the guess driver: "scf_data", "restrict",
  // "PRINT", "scfsave", electron counts and group "guess" from `input`.
  void guess_records(int32_t na, int32_t nb, const std::string& input, const char* save = "",
                     const char* print = "") {
    ScfData scf;
    std::memset(&scf, 0, sizeof scf);
    scf.nbasis = n;
    scf.na = na;
    scf.nb = nb;
    scf.cutoff[0] = 1e-12;
    scf.restricted = na == nb ? 1 : 0;
    rec_write("scf_data", 0, &scf, sizeof scf);
    write_int("restrict", scf.restricted);
    write_int("closed", scf.restricted);
    const int32_t a[2] = {na, na}, b[2] = {nb, nb};
    rec_write("Na", 0, a, 8);
    rec_write("Nb", 0, b, 8);
    char text[128] = {};
    std::snprintf(text, sizeof text, "%s", print);
    rec_write("PRINT", 0, text, 128);
    std::memset(text, 0, sizeof text);
    std::snprintf(text, sizeof text, "%s", save);
    rec_write("scfsave", 0, text, 128);
    set_input(input);
    printed([] { guess_read_guess_group(); });
  }
  static void write_int(const char* name, int32_t v) { rec_write(name, 0, &v, 4); }
  static void set_input(const std::string& text) {
    ASSERT_TRUE(testing_support::input_from_text("kelvane_atom_test_input", text));
  }

  int32_t n = 0;

 private:
  void* mark_;
};

// max |C S C^T - 1| over n orbitals (rows of C) in the packed metric S.
inline double orthonormality_error(const std::vector<double>& C, const std::vector<double>& S, int64_t rows,
                                   int64_t n) {
  double worst = 0;
  for (int64_t i = 0; i < rows; ++i)
    for (int64_t j = 0; j <= i; ++j) {
      const double v = scf_test::metric_dot(S, C.data() + i * n, C.data() + j * n, n);
      worst = std::fmax(worst, std::fabs(v - (i == j ? 1.0 : 0.0)));
    }
  return worst;
}

// Water in bohr.
inline std::vector<TestAtom> water() {
  return {{8, 0.0, 0.0, -0.1294}, {1, 0.0, -1.4941, 1.0274}, {1, 0.0, 1.4941, 1.0274}};
}

}  // namespace kelvane::atom_test
