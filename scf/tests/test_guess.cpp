// The initial-guess driver and its guess types: model Hamiltonian, atomic
// minimal basis, SKIP, orbital file, "$ca"/"$cb" groups and "$ce" vectors.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "integrals/drivers/one_electron_drivers.h"
#include "scf/guess.h"
#include "scf/guess_builders.h"
#include "scf/orbital_readers.h"
#include "scf/restart.h"
#include "scf/tests/test_atom_support.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using namespace atom_test;

class Guess : public AtomStoreTest {
 protected:
  // Water (10 electrons) in cc-pVDZ with group "guess" from `input`.
  std::string run_water(const std::string& input, const char* save = "", const char* print = "") {
    load(water(), scf_test::shipped_library("cc-pvdz.bas"));
    guess_records(5, 5, input, save, print);
    return printed([] { guess_initial_orbitals(); });
  }
  std::vector<double> overlap() {
    Molecule* mol = mol_read(1, "Molecule");
    Basis* b = bas_read(1, "Basis", mol);
    std::vector<double> S(int64_t{n} * (n + 1) / 2);
    intd_overlap(S.data(), b, 0.0);
    return S;
  }
  double gmax() { return get("scf_Gmax", 1)[0]; }
  // The orbital file of the current "Ca", "Cb", "ea", "eb".
  std::string save_file(const char* name) {
    const std::string path = testing_support::temporary_path("kelvane_guess_test_", name);
    scf_write_orbital_file(path.c_str(), "Ca", "Cb", "ea", "eb", n);
    return path;
  }
};

TEST_F(Guess, ModelHamiltonianOrbitalsAreOrthonormal) {
  const std::string out = run_water("");
  EXPECT_NE(out.find("\n Initial Guess (2)\n"), std::string::npos) << out;
  const std::vector<double> S = overlap(), Ca = get("Ca", int64_t{n} * n), ea = get("ea", n);
  // canonical orthogonalisation: as orthonormal as the eigenvectors of the
  // symmetric eigensolver allow (about 2e-11 on this overlap, times 1/s_min)
  EXPECT_LT(orthonormality_error(Ca, S, n, n), 1e-9);
  for (int32_t k = 1; k < n; ++k) EXPECT_LE(ea[k - 1], ea[k]);
  EXPECT_LT(ea[0], -15.0);  // oxygen 1s
  EXPECT_GT(ea[4], ea[0]);
  EXPECT_LT(ea[4], 0.0);  // five bound orbitals of the model potential
  EXPECT_EQ(get("Cb", int64_t{n} * n), Ca);
  EXPECT_EQ(get("eb", n), ea);
  EXPECT_EQ(gmax(), 1.0);
  // "C_core": the oxygen 1s of the atomic solution over the whole basis
  const std::vector<double> core = get("C_core", n);
  double outside = 0;
  for (int32_t f = 14; f < n; ++f) outside += std::fabs(core[f]);
  EXPECT_EQ(outside, 0.0);
  EXPECT_GT(std::fabs(core[0]), 0.5);
}

TEST_F(Guess, OrderOfTheOrbitalsFollowsGroupGuess) {
  run_water("");
  const std::vector<double> C0 = get("Ca", int64_t{n} * n), e0 = get("ea", n);
  // restricted: the beta order is the alpha order
  guess_records(5, 5, "$guess na=2 1 nb=3 $end\n");
  printed([] { guess_initial_orbitals(); });
  const std::vector<double> Ca = get("Ca", int64_t{n} * n), ea = get("ea", n);
  EXPECT_EQ(ea[0], e0[1]);
  EXPECT_EQ(ea[1], e0[0]);
  EXPECT_EQ(ea[2], e0[2]);
  for (int32_t f = 0; f < n; ++f) {
    EXPECT_EQ(Ca[f], C0[n + f]);
    EXPECT_EQ(Ca[n + f], C0[f]);
  }
  EXPECT_EQ(get("Cb", int64_t{n} * n), Ca);
  // unrestricted: each spin its own order
  guess_records(6, 4, "$guess na=2 1 nb=1 3 2 $end\n");
  printed([] { guess_initial_orbitals(); });
  const std::vector<double> eb = get("eb", n);
  EXPECT_EQ(get("ea", n)[0], e0[1]);
  EXPECT_EQ(eb[0], e0[0]);
  EXPECT_EQ(eb[1], e0[2]);
  EXPECT_EQ(eb[2], e0[1]);
}

TEST_F(Guess, AtomicMinimalBasisGuess) {
  run_water("$guess type=old $end\n");
  const std::vector<double> S = overlap(), Ca = get("Ca", int64_t{n} * n), Cb = get("Cb", int64_t{n} * n);
  EXPECT_LT(orthonormality_error(Ca, S, n, n), 1e-10);
  EXPECT_EQ(Cb, Ca);  // no mixing: the orders alone differ, and both are the identity
  const std::vector<double> ea = get("ea", n);
  EXPECT_LT(ea[0], -15.0);
  for (int32_t k = 1; k < 7; ++k) EXPECT_LE(ea[k - 1], ea[k]);  // the model eigenvalues
  for (int32_t k = 8; k < n; ++k) EXPECT_LE(ea[k - 1], ea[k]);  // the appended atomic orbitals
}

TEST_F(Guess, MixingRotatesHomoAndLumoOppositeWays) {
  run_water("$guess type=old mix=1 $end\n");  // "restrict" set: mix forced to 0
  EXPECT_EQ(get("Ca", int64_t{n} * n), get("Cb", int64_t{n} * n));
  load(water(), scf_test::shipped_library("cc-pvdz.bas"));
  guess_records(6, 4, "$guess type=old mix=1 $end\n");  // unrestricted
  printed([] { guess_initial_orbitals(); });
  const std::vector<double> S = overlap(), Ca = get("Ca", int64_t{n} * n), Cb = get("Cb", int64_t{n} * n);
  EXPECT_LT(orthonormality_error(Ca, S, n, n), 1e-10);
  EXPECT_LT(orthonormality_error(Cb, S, n, n), 1e-10);
  // rows 5 and 6 (Na - 1, Na) rotated by -0.25 and +0.25 rad: their overlap
  // across the spins is cos(0.5)
  const double cross = scf_test::metric_dot(S, Ca.data() + 5 * n, Cb.data() + 5 * n, n);
  EXPECT_NEAR(cross, std::cos(0.5), 1e-12);
  for (int32_t f = 0; f < n; ++f) EXPECT_EQ(Ca[4 * n + f], Cb[4 * n + f]);
}

TEST_F(Guess, SingleAtomMinimalGuessKeepsTheAtomicOrbitals) {
  load({{8, 0, 0, 0}}, scf_test::shipped_library("cc-pvdz.bas"));
  guess_records(5, 3, "$guess type=old $end\n");
  printed([] { guess_initial_orbitals(); });
  Molecule* mol = mol_read(1, "Molecule");
  Basis* b = bas_read(1, "Basis", mol);
  const AtomBasis* a = b->blocks[0];
  const std::vector<double> ea = get("ea", n), Ca = get("Ca", int64_t{n} * n);
  for (int32_t j = 0; j < 5; ++j) EXPECT_NEAR(ea[j], a->atomic_vector1[j] + j * 1e-7, 1e-12);
  for (int32_t f = 0; f < n; ++f) EXPECT_NEAR(std::fabs(Ca[f]), std::fabs(a->atomic_matrix[f]), 1e-12);
}

TEST_F(Guess, SkipOnlySizesTheRecords) {
  const std::string out = run_water("$guess type=skip $end\n");
  EXPECT_NE(out.find("\n Initial Guess (0)\n"), std::string::npos);
  EXPECT_EQ(scf_test::get("ea", n).size(), static_cast<size_t>(n));
  EXPECT_TRUE(rec_exists("C_core"));
  EXPECT_EQ(fatal_output([&] { get("Ca", int64_t{n} * n + 1); }).empty(), false);
  EXPECT_EQ(gmax(), 1.0);
}

TEST_F(Guess, OrbitalFileRoundTripIsExact) {
  run_water("$guess type=old $end\n");
  const std::vector<double> Ca = get("Ca", int64_t{n} * n), ea = get("ea", n);
  const std::string path = save_file(".orb");
  // read back: the same orbitals, marker 0 (a file counts as converged)
  guess_records(5, 5, "$guess read=1 $end\n", path.c_str());
  const std::string out = printed([] { guess_initial_orbitals(); });
  EXPECT_NE(out.find("\n vectors from '" + path + "'\n"), std::string::npos) << out;
  EXPECT_EQ(get("Ca", int64_t{n} * n), Ca);
  EXPECT_EQ(get("Cb", int64_t{n} * n), Ca);
  EXPECT_EQ(get("ea", n), ea);
  EXPECT_EQ(gmax(), 0.0);
  guess_records(5, 5, "$guess read=1 gradient=1 $end\n", path.c_str());
  printed([] { guess_initial_orbitals(); });
  EXPECT_EQ(gmax(), 1.0);
  // a basis of another size fails before anything is written
  EXPECT_EQ(guess_read_orbital_file(path.c_str(), "Xa", "Xb", "xa", "xb", nullptr, nullptr, n - 1), 1);
  EXPECT_FALSE(rec_exists("Xa"));
  EXPECT_EQ(guess_read_orbital_file("/nonexistent/file", "Xa", "Xb", "xa", "xb", nullptr, nullptr, n), 1);
  EXPECT_EQ(guess_read_orbital_file("", "Xa", "Xb", "xa", "xb", nullptr, nullptr, n), 1);
  // a pipe without a writer is refused, not opened (the open would block)
  {
    const std::string pipe = path + ".fifo";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct Removed {
      const std::string& name;
      ~Removed() { std::remove(name.c_str()); }
    } removed{pipe};
    EXPECT_EQ(guess_read_orbital_file(pipe.c_str(), "Xa", "Xb", "xa", "xb", nullptr, nullptr, n), 1);
    EXPECT_EQ(guess_read_orbital_file_four(pipe.c_str(), "Xa", "xa", "order", n), 1);
  }
  guess_records(5, 5, "$guess read=1 $end\n", "/nonexistent/file");
  EXPECT_NE(fatal_output([] { guess_initial_orbitals(); }).find(" error..."), std::string::npos);
  std::remove(path.c_str());
}

// "$ca" (and "$cb") as the orbital writer prints them, read back exactly.
TEST_F(Guess, TextGroupsRoundTripIsExact) {
  scf_test::fresh_store();
  n = 3;
  std::vector<double> C(9), e = {-1.5, 0.25, 0.75};
  for (int32_t k = 0; k < 9; ++k) C[k] = (k % 4 - 1.5) / 8.0 + k / 1024.0;  // exact in 16 digits
  scf_test::put("Ca", C);
  scf_test::put("ea", e);
  std::string text = printed([&] { scf_write_orbital_file(".", "Ca", "Ca", "ea", "ea", 3); });
  // the printed lines carry a prefix; the groups follow it
  std::string input;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("ce>", 0) == 0) input += line.substr(3) + "\n";
  ASSERT_NE(input.find("$ca"), std::string::npos) << text;
  set_input(input);
  ASSERT_EQ(guess_read_orbital_file(".", "Ya", "Yb", "ya", "yb", nullptr, nullptr, 3), 0);
  EXPECT_EQ(get("Ya", 9), C);
  EXPECT_EQ(get("Yb", 9), C);  // no "$cb": beta equals alpha
  EXPECT_EQ(get("ya", 3), e);
  EXPECT_EQ(get("yb", 3), e);
  set_input(input);
  EXPECT_EQ(guess_read_orbital_file(".", "Ya", "Yb", "ya", "yb", nullptr, nullptr, 4), 1);
  set_input("$ca n=3 $end\n");  // "n" without coefficients
  EXPECT_EQ(guess_read_orbital_file(".", "Ya", "Yb", "ya", "yb", nullptr, nullptr, 3), 1);
  set_input("$ca n=3 c=1 0 0 0 1 0 0 0 1 $end\n$cb n=3 c=0 1 0 1 0 0 0 0 1 e=3 2 1 $end\n");
  ASSERT_EQ(guess_read_orbital_file(".", "Ya", "Yb", "ya", "yb", nullptr, nullptr, 3), 0);
  EXPECT_EQ(get("Yb", 9), (std::vector<double>{0, 1, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(get("yb", 3), (std::vector<double>{3, 2, 1}));
}

// Type -2: the "$ce" vectors over the orthonormalised minimal-basis
// functions; identity vectors give those functions themselves.
TEST_F(Guess, CeVectorsOverTheMinimalBasisFunctions) {
  std::string ce = "$guess read=-1 $end\n$ce n=6 c=";
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) ce += i == j ? " 1" : " 0";
  run_water(ce + " $end\n");
  EXPECT_FALSE(rec_exists("Cnf"));
  const std::vector<double> S = overlap(), Ca = get("Ca", int64_t{n} * n);
  EXPECT_LT(orthonormality_error(Ca, S, n, n), 1e-10);
  EXPECT_EQ(get("Cb", int64_t{n} * n), Ca);
  // "Cnf" before its orthonormalisation: O 1s (Ni = 1), then the valence
  // functions in shell order: O 2s (only oxygen s functions), the O 2p
  // components 0, 1, 2 at rows 2 .. 4, the two H 1s
  int32_t ni = 0, nv = 0;
  guess_write_minimal_functions("Molecule", "Basis", "Cnf2", &ni, &nv);
  EXPECT_EQ(ni, 1);
  EXPECT_EQ(nv, 6);
  const std::vector<double> cnf = get("Cnf2", int64_t{n} * n);
  for (int32_t f = 3; f < n; ++f) EXPECT_EQ(cnf[1 * n + f], 0.0) << f;
  for (int32_t m = 0; m < 3; ++m)
    for (int32_t f = 0; f < n; ++f)
      if (f != 3 + m && f != 6 + m) {
        EXPECT_EQ(cnf[(2 + m) * n + f], 0.0) << "m=" << m << " f=" << f;
      }
  EXPECT_NE(cnf[5 * n + 14], 0.0);
  EXPECT_NE(cnf[6 * n + 19], 0.0);
}

TEST_F(Guess, ExpandCeVectorsAndOrthonormaliseNewRows) {
  scf_test::fresh_store();
  const int32_t N = 4;
  std::vector<double> S = scf_test::random_metric(N, 7), C(16, 0.0);
  for (int32_t i = 0; i < N; ++i) C[i * N + i] = 1.0;
  C[1 * N + 0] = 0.3;
  C[3 * N + 2] = -0.4;
  guess_orthonormalize_new_rows(C.data(), S.data(), N, 0, 1);
  guess_orthonormalize_new_rows(C.data(), S.data(), N, 1, 2);
  guess_orthonormalize_new_rows(C.data(), S.data(), N, 3, 1);
  EXPECT_LT(orthonormality_error(C, S, N, N), 1e-13);
  scf_test::put("Cnf", C);
  scf_test::put("vec", {0.0, 1.0, 1.0, 0.0});  // swaps rows 1 and 2
  guess_expand_ce_vectors("Out", "Cnf", "vec", N, 1, 2);
  const std::vector<double> out = get("Out", 16);
  for (int32_t f = 0; f < N; ++f) {
    EXPECT_EQ(out[1 * N + f], C[2 * N + f]);
    EXPECT_EQ(out[2 * N + f], C[1 * N + f]);
    EXPECT_EQ(out[3 * N + f], C[3 * N + f]);
  }
}

}  // namespace
}  // namespace kelvane
