// The initial guess: starting orbitals "Ca", "Cb", "ea", "eb" for every SCF.
// Run by the energy engine before the first evaluation of a run (record
// "NEval" 0), by task "GUESS" alone and by the RI optimisation task.
#pragma once

namespace kelvane {

// All nodes. Runs the atomic calculations (their solutions stored in
// "Basis"), writes "C_core", sizes the orbital records, builds the orbitals
// of the guess type of record "guess.type" and writes "scf_Gmax". Needs the
// set-up records "scf_data", "four", "Necp", "scfsave", "PRINT", "Molecule",
// "Basis", "Atoms" and those of group "guess".
void guess_initial_orbitals();

}  // namespace kelvane
