// Hartree-Fock SCF drivers for closed shells, restricted open shells and
// unrestricted open shells: density, two-electron matrices, energy and Fock
// matrices, orbital gradient, quasi-Newton step in the occupied-virtual
// rotation angles and plane rotations of the orbitals; the orbitals are
// canonicalised in the first and in the final iteration only.
//
// Records read: "S", "H" (packed), starting orbitals "Ca" ("Cb"); written:
// "Ca", "Cb", "ea", "eb", "Da", "Db", "D", "Fa", "Fb", "FJ" (H + J) and "W",
// all declared by the caller at their sizes. Every node calls the drivers
// together; the master prints and holds the energies.
#pragma once

#include <cstdint>

namespace kelvane {

// Stored four-index integrals (record `integrals`, "VNNNN"). Works on the
// copies "scfCa0"/"scfCb0"; with nactive 0 all final orbitals come from the
// SCF, otherwise only the occupied ones (the virtual orbitals of the start
// stay, orthogonalised against them).
void scf_hf_stored(const char* overlap, const char* hamiltonian, const char* integrals, const char* ca,
                   const char* cb, const char* ea, const char* eb, const char* da, const char* db,
                   const char* fa, const char* fb, const char* d, const char* w, const char* fj,
                   const char* gradient, const char* step, const char* history, double* total,
                   double* one_electron, double* coulomb, double* exchange, const double* constant,
                   int32_t na, int32_t nb, int32_t n, int32_t nactive, int32_t restricted, double threshold,
                   int32_t iteration_limit);

// Integral-direct variant: the integrals are recomputed in every iteration
// from "Molecule", "Basis" and the shell-pair estimates, screened at
// `cutoff`. Works on "Ca"/"Cb" in place (orthonormalised first); the scratch
// records fka, fkb (exchange matrices), gradient, step and history are
// declared and freed here. Each iteration line ends with the number of
// integrals computed. Returns at once for an iteration limit below 1.
void scf_hf_direct(const char* molecule, const char* basis, const char* overlap, const char* hamiltonian,
                   const char* estimates, const char* ca, const char* cb, const char* ea, const char* eb,
                   const char* da, const char* db, const char* fa, const char* fb, const char* d, const char* w,
                   const char* fj, const char* fka, const char* fkb, const char* gradient, const char* step,
                   const char* history, double* total, double* one_electron, double* coulomb, double* exchange,
                   const double* constant, int32_t na, int32_t nb, int32_t n, int32_t restricted,
                   double cutoff, double threshold, int32_t iteration_limit);

// The last energy of a run that did not converge is no result: once the
// driver has tidied up, the run stops with a message on the master (all
// nodes call it), before anything that looks like a final energy is printed
// or saved.
void scf_stop_unless_converged(bool converged, double threshold, int32_t iteration_limit);

}  // namespace kelvane
