// The parameter-function model's two-electron integrals and overlaps of one
// atom or one atom pair, in the pair's own frame: atom j at the origin, atom
// i at (0, 0, r). Pair functions in four groups: o of i, o of j, v of i, v
// of j (offsets 0, no_i, no_i + no_j, no_i + no_j + nv_i); Lv = -1 leaves a
// group empty. Supermatrices are packed over the functions as in
// nddo/cluster_algebra.h, overlaps packed lower triangles.
#pragma once

#include <cstdint>

namespace kelvane {

struct NddoOneCentre;
struct NddoSpecies;
struct NddoPair;
struct NddoFunction2;

// Row a of the packed index k = a(a+1)/2 + b.
int32_t nddo_packed_row_index(int64_t k);

// Adds scale times the one-centre integrals of the atom (its six classes)
// into M, its o functions at o_offset and its v functions at v_offset.
void nddo_add_one_centre_block(double* M, const NddoOneCentre* atom, double scale, int32_t o_offset,
                               int32_t v_offset, int32_t Lo, int32_t Lv);
// One class: the tensor of the parameter list added (times scale) into the
// block of the four index groups.
void nddo_add_one_centre_class_block(double* M, const double* parameters, double scale, int32_t offset1,
                                     int32_t offset2, int32_t offset3, int32_t offset4, int32_t L1, int32_t L2,
                                     int32_t L3, int32_t L4, int32_t full1, int32_t full3, int32_t pairs);

// The pair overlap (unit within each atom, none between an atom's o and v
// functions) or, with derivative, its r-derivative.
void nddo_local_pair_overlap(double* S, const NddoPair* pair, double r, int32_t Lo_i, int32_t Lo_j, int32_t Lv_i,
                             int32_t Lv_j, int32_t derivative);
// Writes the block of one two-electron class from its `count` records at r
// (or their r-derivatives): kernel < 0 the same-atom form, 0 the mixed
// (axial) form, > 0 the atom-pair form with the tails.
void nddo_pair_class_block(double* V, const NddoFunction2* records, double r, const int32_t* offsets,
                           const int32_t* L, int32_t full1, int32_t full3, int32_t pairs, int32_t count,
                           int32_t derivative, int32_t kernel);
// The two-centre integrals of the pair (its 55 classes), or their
// r-derivatives.
void nddo_local_pair_two_centre_block(double* V, const NddoPair* pair, double r, int32_t Lo_i, int32_t Lo_j,
                                      int32_t Lv_i, int32_t Lv_j, int32_t derivative);
// The integrals of the orthonormalised pair functions minus the bare
// one-centre integrals of both atoms; dV (may be null) its r-derivative.
void nddo_local_pair_block(double* V, double* dV, const NddoOneCentre* atom_i, const NddoOneCentre* atom_j,
                           const NddoPair* pair, double r, int32_t Lo_i, int32_t Lo_j, int32_t Lv_i, int32_t Lv_j);

// ------------------------------------------------- molecular-frame blocks
// Rotation tables (l = 0..Lmax <= 3): the (2l+1) x (2l+1) rotation of the
// real solid harmonics from the bond frame to the molecular frame as
// ang_rotation_matrices stores it, with derivative order 1 followed by its
// derivatives by the three components of d = x_i - x_j.

// out = beta out + alpha R in on every shell block of the leading index (n
// rows of row_length; groups of shells 0..L1, .., 0..L4), R the component-th
// matrix of the table of the shell's l (0 the rotation, 1..3 its
// derivatives).
void nddo_rotate_leading_index(double* out, const double* in, const double* const* tables, int64_t row_length,
                               int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t component, double alpha,
                               double beta);
// All four indices of a packed supermatrix rotated; out may be in.
void nddo_rotate_pair_block(double* out, const double* in, const double* const* tables, int32_t L1, int32_t L2,
                            int32_t L3, int32_t L4);
// The three derivatives (by d_x, d_y, d_z, one after another) of the rotated
// block for a fixed local block.
void nddo_rotate_pair_block_derivative(double* out, const double* in, const double* const* tables, int32_t L1,
                                       int32_t L2, int32_t L3, int32_t L4);
// The local pair block of atoms i (at x_i) and j in the molecular frame, or
// (derivative 1) its three derivatives by x_i (those by x_j are their
// negatives).
void nddo_param_pair_block(double* out, const double* x_i, const double* x_j, const NddoOneCentre* atom_i,
                           const NddoOneCentre* atom_j, const NddoPair* pair, int32_t Lo_i, int32_t Lo_j,
                           int32_t Lv_i, int32_t Lv_j, int32_t derivative);

// Self-checks (printing; nothing in the normal flow calls them). Rotation:
// the pair increment of the cluster expansion (the pair minus both atoms,
// from the Gaussian expansions) against the molecular-frame block: "r:" with
// the six coordinates, "V:" with the reference, "max=" and the deviations.
// Gradient: the three derivative blocks by x_i against central differences
// (step 1e-4; x_i moved and restored): "Vx:" .. with the analytic block,
// "max=" and numerical minus analytic. Both return the largest deviation.
double nddo_check_pair_block_rotation(const double* x_i, const double* x_j, const NddoSpecies* species_i,
                                      const NddoSpecies* species_j, const NddoOneCentre* atom_i,
                                      const NddoOneCentre* atom_j, const NddoPair* pair);
double nddo_check_pair_block_gradient(double* x_i, const double* x_j, const NddoOneCentre* atom_i,
                                      const NddoOneCentre* atom_j, const NddoPair* pair, int32_t Lo_i, int32_t Lo_j,
                                      int32_t Lv_i, int32_t Lv_j);

}  // namespace kelvane
