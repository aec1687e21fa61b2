// Starting orbitals of the Dirac-Coulomb Kohn-Sham SCF over large and small
// components from the non-relativistic model-Hamiltonian guess.
#include <cstdio>
#include <vector>

#include "input/options.h"
#include "relativistic/kohn_sham/dirac_ks.h"
#include "relativistic/kohn_sham/dirac_ks_support.h"
#include "runtime/runtime.h"
#include "scf/atomic_calc.h"
#include "scf/guess_builders.h"
#include "scf/guess_input.h"
#include "scf/scf_records.h"

namespace kelvane {

void dc_ks_initial_guess() {
  const bool master = run_state.master != 0;
  tim_section("Initial Guess", '0');
  tim_section("Initial Guess", '-');
  ScfData scf{};
  int32_t four = 0;
  double exponents[kGuessElements] = {};
  if (master) {
    rec_read("scf_data", 0, &scf, sizeof scf);
    four = dc_read_int("four");
    rec_read("guess_a", 0, exponents, sizeof exponents);
    std::printf("\n Initial Guess (non-relativistic model Hamiltonian, kinetically balanced small components)\n");
    // Room for every orbital layout of the four-component codes: 2N x 2N
    // complex spinors at most.
    const int64_t N = scf.nbasis;
    rec_allocate("Ca", 64 * N * N);
    rec_allocate("Cb", 64 * N * N);
    rec_allocate("ea", 16 * N);
    rec_allocate("eb", 16 * N);
    dc_write_int("four", 0);
  }
  msg_transfer(&scf, static_cast<int32_t>(sizeof scf), 0, 0, 'b');
  msg_transfer(exponents, kGuessElements, 2, 0, 'b');
  // The atomic solutions ("atomic_d") and the orbitals of the
  // non-relativistic Hamiltonian over the large-component contractions.
  atom_run_atomic_calculations(0);
  guess_model_hamiltonian_orbitals("Ca", "Cb", "ea", "eb", "guess_na", "guess_nb", "Molecule", "Basis", nullptr,
                                   exponents, scf.cutoff[0], 0, 0);
  if (master) {
    dc_write_int("four", four);
    const int64_t N = scf.nbasis;
    // Large components the orbitals, small components the same
    // coefficients: a kinetically balanced start.
    for (const char* name : {"Ca", "Cb"}) {
      const std::vector<double> C = dc_read(name, 0, N * N);
      scf_write_doubles(name, N * N, C.data(), N * N);
    }
    dc_write_double("scf_Gmax", 1.0);
  }
  tim_section("Initial Guess", '+');
  tim_section("Initial Guess", 'r');
}

}  // namespace kelvane
