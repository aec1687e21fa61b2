// The harmonic model Hessian of a structure (coordinates and atomic numbers
// only) and the model theories "H0" and "6-12".
//
// Hessians are packed lower triangles of the 3N x 3N matrix (element (i, j),
// i >= j, at i(i+1)/2 + j; Cartesian index 3a + x), hartree/bohr^2.
#pragma once

#include <cstdint>

namespace kelvane {

// One row of the element table of the model Hessian.
struct ModelHessianElement {
  double alpha;  // exponent of the bond factor, 1/bohr
  double r0;     // reference radius, bohr
  double ks;     // stretch scale
  double kb;     // bend scale
  double ko;     // out-of-plane scale
  double kt;     // torsion scale
  double cs;     // stretch cut-off radius r0 + 8, bohr
  double cb;     // bend cut-off radius r0 + 4
  double co;     // out-of-plane and torsion cut-off radius r0 + 3
};

// The table row of an atomic number: below 1 hydrogen, 1 to 102 its own,
// above 102 the row ((Z - 86) mod 32) + 54.
const ModelHessianElement* opt_model_hessian_row(int32_t atomic_number);

// Row of each atom, and three radius arrays of N doubles (cs/2, cb/2, co/2).
void opt_model_hessian_atom_parameters(const ModelHessianElement** rows, double* radii,
                                       const int32_t* atomic_number, int32_t natom);

// Fills the packed Hessian (its previous content is overwritten).
void opt_build_model_hessian(double* hessian, const double* xyz, const int32_t* atomic_number,
                             int32_t natom);

// Adds the stretch, bend, out-of-plane and torsion passes over the pair list
// (row offsets N + 1, partners ascending per row, self entries included) to
// the Hessian.
void opt_assemble_model_hessian(double* hessian, const double* xyz,
                                const ModelHessianElement* const* rows, const int32_t* partners,
                                const int32_t* offsets, int32_t natom);

// Adds to out, for m vectors (blocks of 3N), the product of the model terms
// whose loop atom this node owns (owner null: all terms) with in.
void opt_model_hessian_apply(double* out, const double* in, const double* xyz,
                             const ModelHessianElement* const* rows, const int32_t* partners,
                             const int32_t* offsets, const int32_t* owner, int32_t node, int32_t natom,
                             int32_t m);

// Block additions to a packed Hessian.  sym: symmetric block packed xx, xy,
// yy, xz, yz, zz added to the atom block (a, b).  general: row-major M with
// f M[r][c] added to element (3b + r, 3a + c); for a == b, f (M + M^T).
void opt_hess_add_sym_block(double* hessian, const double* block, double f, int32_t a, int32_t b);
void opt_hess_add_block(double* hessian, const double* M, double f, int32_t a, int32_t b);
// Adds the packed symmetric block to rows 3a.. and columns 3b.. as given.
void opt_hess_add_lower_sym_block(double* hessian, const double* block, double f, int32_t a,
                                  int32_t b);

// Theory "H0": zero energy and gradient, the model Hessian (master only).
void opt_theory_h0(const char* energy, const char* gradient, const char* hessian,
                   const char* molecule);

// Theory "6-12": sum over atom pairs of r^-12 - 2 r^-6 (atomic units) and its
// gradient; block pairs of 8 atoms are dealt round-robin over the nodes.
void opt_theory_6_12(const char* energy, const char* gradient, const char* molecule);
// The share of one node: block pairs (e, d), e <= d, numbered in the order
// d ascending, e ascending; visit t belongs to node t mod nodes.  Adds into
// energy and gradient.
void opt_pair_6_12_node_share(double* energy, double* gradient, const double* xyz,
                              int32_t natom, int32_t node, int32_t nodes);
void opt_pair_6_12_within_block(double* energy, double* gradient, const double* xyz, int32_t n);
void opt_pair_6_12_between_blocks(double* energy, double* gradient_e, double* gradient_d,
                                  const double* xyz_e, const double* xyz_d, int32_t ne,
                                  int32_t nd);

}  // namespace kelvane
