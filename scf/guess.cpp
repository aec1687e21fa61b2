// Initial-guess driver.
#include "scf/guess.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "input/options.h"
#include "integrals/drivers/one_electron_records.h"
#include "molecule/output.h"
#include "runtime/record_query.h"
#include "runtime/runtime.h"
#include "scf/atomic_calc.h"
#include "scf/guess_builders.h"
#include "scf/guess_input.h"
#include "scf/orbital_readers.h"

namespace kelvane {

namespace {

// guess_spinors ends the section that guess_initial_orbitals starts, so both must use the same
// name.
constexpr const char* kTimer = "Initial Guess";
constexpr int64_t kNameBytes = 128;  // "scfsave" and "PRINT"

int32_t read_int(const char* name) {
  int32_t v = 0;
  rec_read(name, 0, &v, 4);
  return v;
}

// The line after a failed read of the orbital file: which file, what is wrong.
void print_orbital_file_problem(const char* path, int32_t n, int64_t set_bytes, int32_t sets) {
  std::printf(" orbitals for read= in group '$guess': %s\n",
              guess_orbital_file_problem(path, n, set_bytes, sets).c_str());
}

// Type -2: the "ce" vectors over the orthonormalised minimal-basis
// functions "Cnf".
void guess_from_ce_vectors(int32_t N) {
  // "S" first, so that "Cnf" is the newest record and can be removed
  intd_stv_records("Molecule", nullptr, "Basis", "S", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, nullptr, nullptr, 0, 1e-12);
  int32_t ni = 0, nv = 0;
  guess_write_minimal_functions("Molecule", "Basis", "Cnf", &ni, &nv);
  if (!run_state.master) return;
  // The vectors of group "ce" are rows of nv coefficients, one row per
  // valence minimal-basis function.
  const int64_t given = rec_length("guess_Ca", nullptr) / 8;
  // The length is turned from bytes into doubles and compared with nv rows of nv: nv = 5 needs 25
  // coefficients. A longer record passes the test.
  if (given < int64_t{nv} * nv) {
    std::printf("\n guess: group '$ce' gives %lld coefficients (n=%lld), but this molecule has %d valence "
                "minimal-basis functions: read=-1 in group '$guess' needs n=%d and %d vectors of %d coefficients "
                "in c= of group '$ce'\n",
                static_cast<long long>(given), static_cast<long long>(std::llround(std::sqrt(double(given)))), nv,
                nv, nv, nv);
    run_fatal_stop();
  }
  const int64_t nn = int64_t{N} * N;
  double* C = mem_take<double>(nn + N * (int64_t{N} + 1) / 2);
  double* S = C + nn;
  rec_read("Cnf", 0, C, 8 * nn);
  rec_read("S", 0, S, 8 * (N * (int64_t{N} + 1) / 2));
  // The three calls take consecutive groups of rows, given as first row and count, and together
  // cover all N. With N = 10, ni = 1 and nv = 4 they are row 0, rows 1 to 4 and rows 5 to 9.
  guess_orthonormalize_new_rows(C, S, N, 0, ni);
  guess_orthonormalize_new_rows(C, S, N, ni, nv);
  guess_orthonormalize_new_rows(C, S, N, ni + nv, N - ni - nv);
  rec_write("Cnf", 0, C, 8 * nn);
  mem_release(C);
  guess_expand_ce_vectors("Ca", "Cnf", "guess_Ca", N, ni, nv);
  guess_expand_ce_vectors("Cb", "Cnf", "guess_Cb", N, ni, nv);
  // Removed after both spins are expanded, as both calls read it; "S" stays.
  rec_free("Cnf");
}

// The guess with "four" >= 2 after the atomic calculations: "C_core" and
// "Ca" over the 2N spinor functions, the first 2N doubles of "ea", the
// gradient marker; ends the timer section. No "Cb" or "eb". Types new and
// old have spinor forms; the "$ce" vectors are real minimal-basis vectors
// and have none.
void guess_spinors(int32_t N, int32_t type, int32_t gradient, const char* save, const double* exponents,
                   double threshold, int32_t print) {
  guess_write_core_orbitals_four("Molecule", "Basis", "C_core");
  if (run_state.master) {
    // 2N vectors of 2N complex coefficients at 16 bytes make 64 N^2 bytes. "ea" gets room for 4N
    // doubles, of which the first 2N are used.
    rec_allocate("Ca", 64 * int64_t{N} * N);
    rec_allocate("ea", 32 * int64_t{N});
  }
  double g = gradient == 0 ? 0.0 : 1.0;
  switch (type) {
    case kGuessFromFile:
      if (run_state.master) {
        std::printf("\n vectors from '%s'\n", save);
        std::fflush(stdout);
        if (guess_read_orbital_file_four(save, "Ca", "ea", "guess_na", 2 * N) != 0) {
          std::printf(" error...\n");
          // One set is expected: 2N energies (16 N bytes) followin the count by the 64 N^2 bytes
          // of the complex vectors.
          print_orbital_file_problem(save, 2 * N, 16 * int64_t{N} + 64 * int64_t{N} * N, 1);
          run_fatal_stop();
        }
      }
      // Replaces the value set above the switch: for orbitals from a file a negative gradient
      // gives 0, where the other types give 1.
      g = gradient >= 1 ? 1.0 : 0.0;
      break;
    case kGuessAtomicMinimal:
      guess_from_atomic_minimal_basis_four();
      break;
    case kGuessModelHamiltonian:
      guess_model_hamiltonian_orbitals_four("Ca", "ea", "guess_na", exponents, threshold, print);
      break;
    case kGuessFromGroupCe:
      if (run_state.master)
        std::printf("\n four-component methods: the guess from $ce vectors is not available; $guess type=new "
                    "or type=old give spinors\n");
      // Reached by every node, since the type was broadcast; the message alone is limited to the
      // master.
      run_fatal_stop();
    default:
      break;
  }
  if (run_state.master) rec_write("scf_Gmax", 0, &g, sizeof g);
  tim_section(kTimer, '+');
  tim_section(kTimer, 'r');
}

}  // namespace

void guess_initial_orbitals() {
  tim_section(kTimer, '0');
  tim_section(kTimer, '-');
  ScfData scf{};
  // The options travel as one array so that a single broadcast carries them; the order here must
  // match the indices used below.
  int32_t head[6] = {};  // four, Necp, type, mix, localize, gradient
  double exponents[kGuessElements] = {};
  char save[kNameBytes] = {}, print[kNameBytes] = {};
  if (run_state.master) {
    rec_read("scf_data", 0, &scf, sizeof scf);
    head[0] = read_int("four");
    head[1] = read_int("Necp");
    head[2] = read_int("guess.type");
    head[3] = read_int("guess.mix");
    head[4] = read_int("guess.loc");
    head[5] = read_int("guess.g");
    rec_read("guess_a", 0, exponents, sizeof exponents);
    rec_read("scfsave", 0, save, kNameBytes);
    rec_read("PRINT", 0, print, kNameBytes);
    // The records are read at the full buffer length, so the last byte is set to zero to end the
    // strings whatever the records hold.
    save[kNameBytes - 1] = print[kNameBytes - 1] = '\0';
    std::printf("\n Initial Guess (%d)\n", head[2]);
  }
  // Until these broadcasts the other nodes hold zeros, and they need the same type, basis size and
  // cut-off to take the same branches below. The count is in bytes for the structure and the text,
  // in elements for the integers and doubles. save is not sent, because the file is read on the
  // master only.
  msg_transfer(&scf, static_cast<int32_t>(sizeof scf), 0, 0, 'b');
  msg_transfer(head, 6, 1, 0, 'b');
  msg_transfer(exponents, kGuessElements, 2, 0, 'b');
  msg_transfer(print, static_cast<int32_t>(kNameBytes), 0, 0, 'b');
  const int32_t four = head[0], necp = head[1], type = head[2], gradient = head[5];

  // Comes before the branch on four because both the spinor and the real guesses follow the atomic
  // calculations.
  atom_run_atomic_calculations(out_find_print_option(print, "ATOMIC") > 0 ? 1 : 0);
  const int32_t print_guess = out_find_print_option(print, "GUESS") > 0 ? 1 : 0;
  if (four >= 2) {
    guess_spinors(scf.nbasis, type, gradient, save, exponents, scf.cutoff[0], print_guess);
    // guess_spinors has already written the gradient marker and closed the timer section, so going
    // on would do both twice and allocate "Ca" and "ea" again with the sizes for real orbitals.
    return;
  }
  guess_write_core_orbitals("Molecule", "Basis", "C_core");

  const int32_t N = scf.nbasis;
  // Both spins get their own vectors and energies here whatever the shell type, and the guesses
  // below fill these records by name.
  if (run_state.master) {
    rec_allocate("Ca", 8 * int64_t{N} * N);
    rec_allocate("Cb", 8 * int64_t{N} * N);
    rec_allocate("ea", 8 * int64_t{N});
    rec_allocate("eb", 8 * int64_t{N});
  }
  // Any nonzero gradient option sets the marker to 1, negative ones included; the file case below
  // sets it afresh and asks for at least 1. An option of -1 therefore gives 1 for a new guess and
  // 0 for orbitals from a file.
  double g = gradient == 0 ? 0.0 : 1.0;
  switch (type) {
    case kGuessFromFile:
      if (run_state.master) {
        std::printf("\n vectors from '%s'\n", save);
        std::fflush(stdout);
        if (guess_read_orbital_file(save, "Ca", "Cb", "ea", "eb", "guess_na", "guess_nb", N) != 0) {
          std::printf(" error...\n");
          // Two sets are expected, one per spin, each of N energies and N^2 coefficients: for N =
          // 10 that is 8 * 110 = 880 bytes a set.
          print_orbital_file_problem(save, N, 8 * (N + int64_t{N} * N), 2);
          run_fatal_stop();
        }
      }
      // orbitals read from a file count as converged unless asked otherwise
      g = gradient >= 1 ? 1.0 : 0.0;
      break;
    case kGuessFromGroupCe:
      guess_from_ce_vectors(N);
      break;
    case kGuessAtomicMinimal:
      guess_from_atomic_minimal_basis(print_guess);
      break;
    case kGuessModelHamiltonian:
      // The name of the core-potential record is passed only if Necp is nonzero, otherwise null.
      // four is below 2 here, as larger values have returned above.
      guess_model_hamiltonian_orbitals("Ca", "Cb", "ea", "eb", "guess_na", "guess_nb", "Molecule", "Basis",
                                       necp != 0 ? "ECP" : nullptr, exponents, scf.cutoff[0], four, print_guess);
      break;
    default:
      break;
  }
  // Written after the switch, since the file case may change g.
  if (run_state.master) rec_write("scf_Gmax", 0, &g, sizeof g);
  tim_section(kTimer, '+');
  tim_section(kTimer, 'r');
}

}  // namespace kelvane
