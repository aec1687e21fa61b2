// Starting-orbital builders: the model-Hamiltonian guess (nuclei screened by
// model atomic densities, diagonalised in the orthonormalised basis), the
// atomic minimal-basis guess (a model matrix over the atoms' minimal
// orbitals), the core orbitals "C_core", the minimal-basis functions "Cnf"
// and the expansion of the vectors of group "ce".
//
// Orbitals are rows of N coefficients (orbital after orbital). The atomic
// solutions of record "Basis" (scf/atomic_calc.h) list each atom's orbitals
// in three blocks; the boundaries select rows of an atom:
//   0: 0   1: nc   2: nm - (lv+1)^2   3: nm   4: nf
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct AtomPotential;
struct Basis;
struct Molecule;

// Row of boundary b (0 .. 4) of an atom's solution.
int32_t guess_atom_boundary(const AtomBasis* atom, int32_t b);

// For every atom, its rows first .. last-1 as rows of length N (zero
// outside the atom's functions), atom after atom; energies (may be null)
// alongside. Returns the number of rows.
int32_t guess_extract_atomic_orbitals(double* rows, double* energies, const Basis* basis, int32_t first,
                                      int32_t last);

// Gaussian model clouds of one atom: the element's model density (ECP core
// electrons removed) and one electron of exponent a(|Z|); charges are the
// negative electron counts, sorted by ascending exponent. Returns the count
// (at most 7).
int32_t guess_build_model_density(double* exponents, double* charges, int32_t z, const AtomPotential* potential,
                                  const double* model_exponents);

// Type 2 ("NEW"): all nodes; writes the four orbital records on the master.
void guess_model_hamiltonian_orbitals(const char* ca, const char* cb, const char* ea, const char* eb,
                                      const char* alpha_order, const char* beta_order, const char* molecule,
                                      const char* basis, const char* ecp, const double* model_exponents,
                                      double threshold, int32_t four, int32_t print);

// Type 1 ("OLD"): all nodes; reads "Molecule", "Basis", "Na", "Nb",
// "closed", "Necp", "guess.mix", "guess.loc", "guess_na", "guess_nb".
// With "guess.loc" set, the occupied rows of "Ca" (and "Cb") are localised
// on the atoms by the localiser the program registered.
void guess_from_atomic_minimal_basis(int32_t print);

// The population localisation of the guess (it lives with the orbital
// analyses, above this library): C and SC = S C, norb rows of N, rotated
// together; offsets the natoms + 1 first functions of the atoms. Master only.
using GuessLocalizer = void (*)(double* C, double* SC, const int32_t* offsets, int32_t N, int32_t norb,
                                int32_t natoms);
void guess_set_localizer(GuessLocalizer localizer);

// The harmonic-mean model matrix (packed M x M) over the minimal orbitals
// from their overlap (packed); core and valence orbitals do not couple.
void guess_minimal_model_matrix(double* H, const double* S_min, const Basis* basis);

// Core orbitals (boundaries 0 .. 1 of all atoms) into the record. Master.
void guess_write_core_orbitals(const char* molecule, const char* basis, const char* record);

// "Cnf": N rows: boundaries 0 .. 2 of all atoms (Ni rows), 2 .. 3 of all
// atoms with each atom's valence shell l at rows l^2 .. l^2+2l (Nv rows),
// then 3 .. 4. All nodes receive Ni and Nv; the master writes.
void guess_write_minimal_functions(const char* molecule, const char* basis, const char* record, int32_t* ni,
                                   int32_t* nv);

// Places an atom's valence rows (count = (lv+1)^2, rows of length N; the
// atom's functions from `offset`) so that shell l sits at rows l^2 ..
// l^2+2l; a row of l above lv or a missing component stops the run.
void guess_order_valence_by_shell(double* rows, const AtomBasis* atom, int32_t offset, int32_t lv, int32_t N,
                                  int32_t atom_number);

// Rows ni .. ni+nv-1 of "Cnf" replaced by the nv x nv vectors expanded over
// them; all N rows written to the orbital record. Master.
void guess_expand_ce_vectors(const char* orbitals, const char* cnf, const char* vectors, int32_t N, int32_t ni,
                             int32_t nv);

// Rows first .. first+count-1 of C (N x N) made orthogonal to rows
// 0 .. first-1 and symmetrically orthonormal among themselves in the packed
// metric S. Master.
void guess_orthonormalize_new_rows(double* C, const double* S, int32_t N, int32_t first, int32_t count);

// ---------------------------------------------------------------- spinors
// Four-component forms ("four" >= 2): the atoms' solutions hold real rows of
// 2 nf coefficients over the atom's spinor functions, and the boundaries
// above count functions, so that boundary b selects spinor rows 2b. Spinors
// of the molecule are rows of n = 2N complex coefficients (spinor after
// spinor; the spinor functions of a shell of first function f start at 2f).

// For every atom, its spinor rows 2 first .. 2 last - 1 as complex rows of
// length n; returns the number of rows.
int32_t guess_extract_atomic_orbitals_four(double* rows, double* energies, const Basis* basis, int32_t first,
                                           int32_t last);
// "C_core": the 2 Sum nc core spinors of the atoms, n complex numbers each.
// Master.
void guess_write_core_orbitals_four(const char* molecule, const char* basis, const char* record);
// The harmonic-mean model matrix over the 2M minimal spinors from their
// packed Hermitian overlap (intd_minimal_overlap_spinor); no offset of the
// energies.
void guess_minimal_model_matrix_four(double* H, const double* S_min, const Basis* basis);
// Type 1 ("OLD") with "four" >= 2: all nodes; reads "Molecule", "Basis",
// "guess_na"; the master writes "Ca" (n x n complex, orthonormal in the
// spinor overlap) and the first n doubles of "ea".
void guess_from_atomic_minimal_basis_four();
// Type 2 ("NEW") with "four" >= 2: all nodes; the spinor overlap, kinetic
// energy and nuclear attraction with the Coulomb potential of the model atoms
// (every spinor density with its large component and a quarter of its small
// one), diagonalised in the canonically orthonormalised spinor basis; the
// master writes n x n complex spinors to `ca` and their energies to the
// first n doubles of `ea`, reordered by the order record. print: the energies.
void guess_model_hamiltonian_orbitals_four(const char* ca, const char* ea, const char* order_record,
                                           const double* model_exponents, double threshold, int32_t print);

}  // namespace kelvane

