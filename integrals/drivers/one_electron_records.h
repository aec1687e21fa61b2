// Record-level operations that give the method dispatchers the one-electron
// integrals of a molecule: the overlap "S", kinetic energy "T", core
// Hamiltonian "H", the moment matrices ("Sxyz", "Sx", "mbf_Sx"), the offset
// records "nr_b" and "nn_b" and the nuclear repulsion energy; the per-nucleus
// potentials "Vq"; the overlaps with a second basis ("proj_Sfp", "proj_Spp").
//
// Record names are strings, null meaning "not wanted". All nodes call each
// operation together with the same arguments: the Molecule and Basis records
// are read on the master and broadcast, the matrices are built by the
// drivers, and the master alone writes the records (packed matrices of
// n(n+1)/2 doubles, several one after another).
#pragma once

#include <cstdint>

namespace kelvane {

// Writes S, T (inside the H step only), H and the 9 moment matrices X, Y, Z,
// XX, YY, ZZ, XY, XZ, YZ about the origin; atom offsets (N + 1 int32) and
// shell offsets (shells + 1 int32) when atom_offsets is given. energy (master
// only): the nuclear repulsion, plus F . (sum Z R) when a field is given, in
// which case nuclear_moments (9 doubles) receives the charge-weighted moments
// of the nuclei. H gains -(F_x X + F_y Y + F_z Z) for a non-zero field (the
// moments record of the same call is read back). With magnetic_S given
// (magnetic_H then too) the field derivatives over London orbitals are written
// as three antisymmetric matrices each: magnetic_S of the overlap, magnetic_H
// of the kinetic energy plus the nuclear attraction. mode 0 is the
// non-relativistic path; any other mode (the record "four" of every
// relativistic level) the spin-free kinetically balanced one of four=1.
void intd_stv_records(const char* molecule, const char* ecp, const char* basis, const char* S, const char* H,
                      const char* T, const char* moments, const char* magnetic_S, const char* magnetic_H,
                      const char* atom_offsets, const char* shell_offsets, double* energy, const double* field,
                      double* nuclear_moments, int32_t mode, double threshold);

// Writes the nuclear magnetic-moment operators of every nucleus: 3N packed
// matrices to `moment` (3a + b component b at nucleus a) and 9N to
// `moment_field` (9a + c, the moment combined with a uniform field); see
// intd_nuclear_moment_matrices. Prints "\n Vqmh Integrals:".
void intd_nuclear_moment_records(const char* molecule, const char* basis, const char* moment,
                                 const char* moment_field, double threshold);

// Writes N packed matrices: matrix a the attraction of nucleus a alone (plus
// the ECP terms of atom a). mode must be 0.
void intd_atom_potential_records(const char* molecule, const char* basis, const char* ecp, const char* out,
                                 int32_t mode, double threshold);

// Writes the dense nB x nA overlap of basis B (rows) with basis A (columns)
// and the packed overlap of basis B (kinetically balanced for any non-zero
// mode, as intd_stv_records).
void intd_mixed_overlap_records(const char* molecule, const char* basis_a, const char* basis_b, const char* mixed,
                                const char* overlap_b, int32_t mode, double threshold);

// out (packed m x m): out(i, j) = in(index[i], index[j]), in packed.
void intd_packed_submatrix(double* out, const double* in, const int32_t* index, int32_t m);
// out[i m + index[j]] = in[i m + j] for i, j < m (dense row-major).
void intd_scatter_columns(double* out, const double* in, const int32_t* index, int32_t m);

}  // namespace kelvane
