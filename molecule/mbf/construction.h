// Molecular basis functions of a converged SCF: one radial function per
// occupied atomic shell and l on every atom, optimised, measured, made
// orthonormal and localised in stages, with the analysis of every stage;
// the MBF, their Fock matrices and the bond orders go to records.
#pragma once

#include <cstdint>

namespace kelvane {

// Record names (null skips that read or write): MBF coefficients out
// (alpha, beta; O x N), Fock matrices over the MBF out (packed O), bond
// orders out; overlap, multipole integrals (x y z [xx yy zz xy xz yz]),
// orbitals, orbital energies and occupations (optional) of both spins,
// structure and basis. nc and no receive the core and open MBF counts; e
// weighs the MBF overlap in the choice of the MBF space; na, nb the
// occupied orbitals; single: one orbital set for both spins; optimise:
// optimise the radial functions; level 1 reads 3 multipole components, 2
// nine. Runs on the master; the other nodes only receive the counts.
void mbf_build_molecular_basis(const char* mbf_ca, const char* mbf_cb, const char* mbf_fa, const char* mbf_fb,
                               const char* mbf_bonds, const char* overlap, const char* multipoles, const char* ca,
                               const char* cb, const char* ea, const char* eb, const char* oa, const char* ob,
                               const char* molecule, const char* basis, int32_t* nc, int32_t* no, double e,
                               int32_t na, int32_t nb, int32_t single, int32_t optimise, int32_t level,
                               int32_t debug);

// A complete orthonormal basis from the contracted shells alone, in three
// classes: core shells, open (valence) shells and the remaining (virtual)
// shells of every atom; each class orthonormal and orthogonal to the
// classes before it, the open and the virtual class localised by the
// bond-dipole criterion and aligned with their own shells. Writes the N x N
// rows (core, open, virtual) to `orbitals`; nc, no and nv (nullable
// together) receive the class sizes. Collective (the master works).
void mbf_build_localized_basis(const char* orbitals, const char* overlap, const char* multipoles,
                               const char* molecule, const char* basis, int32_t* nc, int32_t* no, int32_t* nv);

}  // namespace kelvane
