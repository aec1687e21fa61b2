// Theories "NDDO" and "NDDO_N1": one pass of the fitted NDDO model over all
// nodes. The overlap and one-electron matrices of the o (minimal) and v
// (added) function sets come from the parameter functions of the data set
// (no integral is evaluated), the functions are orthonormalised (o set
// symmetrically, v set projected off the o set and then orthonormalised),
// the one-electron matrix is transformed into that basis and the oo block
// diagonalised; the matrices and orbital energies are printed. No total
// energy is computed.
//
// Block kinds of the matrices (numbering of the o and v sets of their own,
// atom after atom):
//   0  oo, packed triangle                 no(no+1)/2
//   1  vo, dense o-major: (o, v) at o nv + v    no nv
//   2  vv, packed triangle                 nv(nv+1)/2
#pragma once

#include <cstdint>

namespace kelvane {

struct Molecule;
struct NddoData;

// The kind's block of the overlap (one-electron) matrix. owner[a] is the
// node that builds the rows of atom a; the rows are summed onto the master,
// whose `matrix` holds the whole block on return (the other nodes pass none
// and keep nothing). Collective.
void nddo_assemble_overlap_matrix(double* matrix, const double* xyz, const int32_t* atomic_numbers,
                                  const NddoData* data, const int32_t* owner, int32_t natom, int32_t kind);
void nddo_assemble_one_electron_matrix(double* matrix, const double* xyz, const int32_t* atomic_numbers,
                                       const NddoData* data, const int32_t* owner, int32_t natom, int32_t kind);

// Orthonormal functions from the overlap blocks (master; others pass null):
// Coo = Soo^-1/2 (dense no x no), Cvo (nv rows of no), Cvv (nv x nv); row k
// of (Cvo | Cvv) is the k-th orthonormal v function.
void nddo_orthogonalise_function_sets(double* Coo, double* Cvo, double* Cvv, const double* Soo, const double* Svo,
                                      const double* Svv, int32_t no, int32_t nv);
// Foo = Coo Hoo Coo^T, Fvo = (Cvv H_vo + Cvo Hoo) Coo^T (stored o-major),
// Fvv the vv block of C H C^T and Doo = Soo^1/2 diag(occ) Soo^1/2 (occ per
// spin); with v functions it prints "Foo:", "Fvo:", "Fvv:" and "Doo:".
void nddo_transform_one_electron_matrix(double* Foo, double* Fvo, double* Fvv, double* Doo, const double* Hoo,
                                        const double* Hvo, const double* Hvv, const double* Soo, const double* occ,
                                        const double* Coo, const double* Cvo, const double* Cvv, int32_t no,
                                        int32_t nv);
// n x n mask with 1 for every atom pair, marked by the pairs' owners and
// summed over the nodes (every node gets the whole mask).
void nddo_mark_atom_pairs(int32_t* mask, int32_t n);

// The single pass (every node): prints "Nr=", the timers "S", "H", "B",
// "eo:" and "Coo:" on the master. It fills none of energy, gradient and
// moments.
void nddo_energy(double* energy, double* gradient, double* moments, const Molecule* molecule,
                 const NddoData* data, double threshold);
// Driver of both theory names (selector 0 "NDDO", 1 "NDDO_N1"): checks the
// data set's switches, runs the pass and writes zero "Energy", "Dipole" and
// "Gradient".
void nddo_energy_gradient(int32_t selector);

// Tasks that need energies or derivatives cannot run on these theories: a
// task other than ENERGY stops with a message (every node, before any work).
void nddo_check_task(const char* task, const char* theory);

}  // namespace kelvane
