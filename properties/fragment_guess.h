// Task "FRAGMENT_GUESS": how the occupied orbitals of the minimal-basis
// model of the atomic guess distribute over the atoms and the molecule's
// fragments. No SCF and no records: the model orbitals are localised and
// their centres, atom populations and fragment populations printed.
#pragma once

namespace kelvane {

// Runs the atomic calculations (quietly) and then guess_fragment_guess.
// Every node calls it.
void guess_run_fragment_guess_task();

// Reads "Molecule", "Basis" (with the atomic solutions) and "Na"; prints
// " Atomic Coordinates:", the atoms and the localised orbital centres
// (angstrom), " #", and two "pop:" tables (atoms, then fragments, as rows;
// one column per orbital). Every node calls it.
void guess_fragment_guess();

}  // namespace kelvane
