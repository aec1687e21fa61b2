// Starting orbitals of the Dirac-Coulomb Kohn-Sham method from the
// non-relativistic model-Hamiltonian guess.
#include <cstdio>
#include <vector>

#include "job/options.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "relativistic/kohn_sham/dirac_df4.h"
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
    if (four == 3) {
      // The fitted spinor SCF: every orbital for both spins as a spinor set.
      Molecule* mol = mol_read(0, "Molecule");
      Basis* basis = bas_read(0, "Basis", mol);
      const std::vector<double> C = dc_read("Ca", 0, N * N);
      const std::vector<double> e = dc_read("ea", 0, N);
      const std::vector<double> set = dc_spinors_from_real_orbitals(C.data(), basis);
      std::vector<double> e2(static_cast<size_t>(2 * N));
      for (int64_t k = 0; k < 2 * N; ++k) e2[k] = e[k / 2];
      scf_write_doubles("Ca", 0, set.data(), static_cast<int64_t>(set.size()));
      scf_write_doubles("ea", 0, e2.data(), 2 * N);
      mem_release(mol);
    } else {
      // Large components the orbitals, small components the same
      // coefficients: a kinetically balanced start.
      for (const char* name : {"Ca", "Cb"}) {
        const std::vector<double> C = dc_read(name, 0, N * N);
        scf_write_doubles(name, N * N, C.data(), N * N);
      }
    }
    dc_write_double("scf_Gmax", 1.0);
  }
  tim_section("Initial Guess", '+');
  tim_section("Initial Guess", 'r');
}

}  // namespace kelvane
