// Per-element parameter sets of molecular basis functions (MBF): for every
// element and angular momentum l the number of primitive radial functions
// n and the class counts (core, open, the third count, rest), and square
// coefficient blocks (row r: function r over the n primitives; core rows
// first, then open rows, then the complement). Kernels shared by the MBF
// construction and the fitting tasks: block tables, spherical averaging,
// block diagonalisation, the rotation parametrisation and two printers.
//
// Tables are indexed by a kind k (the element number, entries 0..102, or
// the atom number when every atom is its own kind); counts[k][l] for
// l = 0..lmax[k], and lmax[k] < 0 marks a kind without functions.
#pragma once

#include <cstdint>

namespace kelvane {

constexpr int32_t kMbfElements = 103;
constexpr int32_t kMbfAngular = 10;

// Row pointer tables of counts: counts[k] points to the l entries of kind k.
using MbfCounts = int32_t* const*;
// Block table: table[k][l] is the start of the block of (k, l) for l <=
// lmax[k]; table[k][lmax[k] + 1] its end. Null for a kind without blocks.
using MbfBlocks = double** const*;

struct MbfAtomParameters {
  int32_t lmax[kMbfElements];
  int32_t qo[kMbfElements];
  int32_t* n[kMbfElements];
  int32_t* nc[kMbfElements];
  int32_t* no[kMbfElements];
  int32_t* nv[kMbfElements];
  int32_t* rest[kMbfElements];
  int32_t storage[5][kMbfElements * kMbfAngular];
};

// Every element absent (lmax -1), counts zero, row pointers into storage.
void mbf_init_atom_parameters(MbfAtomParameters* p);
// Re-points the row tables into the parameter set's own storage (after a
// copy or a broadcast of the bytes).
void mbf_fix_atom_parameter_pointers(MbfAtomParameters* p);

// Allocates (pool) the pointer array and one data block and fills table[k]
// for every kind (null for an absent kind); blocks of n x n doubles (shape
// > 0), packed n(n+1)/2 (shape 0) or n (shape < 0), kind after kind, l
// after l. Returns the number of doubles (not cleared). With count < 1 a
// single pointer to an empty block and 0.
int64_t mbf_allocate_atom_blocks(double*** table, MbfCounts n, const int32_t* lmax, int32_t count, int32_t shape);
// Releases the blocks of a table (and every pool block taken after them).
void mbf_release_atom_blocks(double*** table, const int32_t* lmax, int32_t count);

// Adds, for every atom (kind kinds[i], or i without a list), the
// spherically averaged diagonal blocks of the packed molecular matrix over
// the molecular function order (atom, l, radial function, 2l+1
// components) to the packed blocks of its kind.
void mbf_average_atom_blocks(MbfBlocks packed, const double* matrix, MbfCounts n, const int32_t* lmax,
                             const int32_t* kinds, int32_t atoms);

// New coefficient blocks (and eigenvalues, n per block, when the table is
// given) from the packed matrix blocks scaled by 1/divisor[k]: with a
// metric table X S X^T = 1 from the metric's eigenpairs and, with the
// product flag, M replaced by S M S; without it X is the current output
// block. M' = X M X^T is diagonalised whole (eigenvalues ascending, with
// the product flag re-sorted descending) or, with count tables first and
// second, in the diagonal blocks [0, a), [a, a + b), [a + b, n) (split) or
// [0, a + b), [a + b, n), couplings between the blocks ignored.
void mbf_diagonalize_atom_blocks(MbfBlocks coefficients, MbfBlocks eigenvalues, MbfBlocks matrix, MbfBlocks metric,
                                 MbfCounts n, MbfCounts first, MbfCounts second, const int32_t* lmax,
                                 const double* divisors, int32_t count, int32_t split, int32_t product);

// Rotation parameters: per present kind and l the outer block (c + o) x v
// (inner row p against complement row s, index p v + s) and, with the
// inner flag, the inner block c x o (core row p against open row s, index
// p o + s). 0 without an open table.
int32_t mbf_count_rotations(MbfCounts n, MbfCounts nc, MbfCounts no, const int32_t* lmax, int32_t count,
                            int32_t inner);
// g += dE/dk at k = 0 for C(K) = (I + K) C, given G = dE/dC (rows of the
// blocks; E depends on the inner rows only).
void mbf_rotation_gradient(double* g, MbfBlocks G, MbfBlocks C, MbfCounts n, MbfCounts nc, MbfCounts no,
                           const int32_t* lmax, int32_t count, int32_t inner);
// C_out = U C_in per block; U = K (mode < 0), I + K (mode 0), or I + K
// with its rows orthonormalised in order (mode > 0). out may be in.
void mbf_apply_rotations(const double* k, MbfBlocks out, MbfBlocks in, MbfCounts n, MbfCounts nc, MbfCounts no,
                         const int32_t* lmax, int32_t count, int32_t inner, int32_t mode);

// One line per present kind: " atom %3d:", weights, charges, " L=", the n
// counts and the class counts padded into columns.
void mbf_print_atom_parameters(MbfCounts n, MbfCounts nc, MbfCounts no, MbfCounts third, const int32_t* map,
                               const int32_t* charges, const double* weights, const int32_t* lmax, int32_t count);
// Every present kind's blocks, square (each stored row printed as a
// column) or packed; the second table's block as one line before each.
void mbf_print_atom_blocks(MbfBlocks blocks, MbfBlocks second, MbfCounts n, const int32_t* lmax, int32_t count,
                           int32_t square);

}  // namespace kelvane
