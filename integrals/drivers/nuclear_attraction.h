// Attraction between the electrons and point-like charges (the nuclei of the
// Molecule, or charges the caller lists): matrices, per-charge potential
// matrices, gradients, derivative matrices and Hessian contributions; and the
// node-divided row frame that the potential drivers share.
//
// Row atoms are dealt cyclically: row atom i belongs to node i mod nodes; in
// cycle m node k works on row m nodes + k. The row strip of atom i is rows
// offs[i] .. offs[i+1]-1 and columns 0 .. offs[i+1]-1 of a packed matrix, held
// dense with row length offs[i+1]; pair block (i, j), j <= i, has nf(i) rows,
// nf(j) columns and sits at column offs[j] of the strip. Matrix strips are
// collected on the master, vector results summed onto it. All nodes call every
// driver together; arguments marked master only may be null elsewhere.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;
struct Molecule;
struct PrimitivePair;

// ---- the row frame ---------------------------------------------------------
// Number of cycles, ceil(N / nodes).
int32_t intd_row_cycles(const Basis* basis);
// Doubles of one strip of atom i: nf(i) offs[i+1].
int64_t intd_row_strip_size(const Basis* basis, int32_t i);
// Moves pair block (i, j) into (direction 0) or out of (else) strip of atom i.
void intd_strip_pair_block(double* strip, double* block, const Basis* basis, int32_t i, int32_t j,
                           int32_t direction);
// Density hand-out of one cycle: the master copies the strips of the rows of
// this cycle out of `matrices` packed matrices D (one after another), sends
// them to their nodes (highest node first) and keeps its own; every other
// node with a row in this cycle receives its strips.
void intd_hand_out_strips(const double* D, int32_t matrices, double* strips, const Basis* basis, int32_t cycle);
// Collection of one cycle: every node other than the master sends its strips;
// the master takes its own, then those of nodes 1, 2, ... in turn, and adds
// each strip to (readback given; the read-back area holds one strip) or
// writes it into (readback null) the packed matrix of the same number.
void intd_collect_strips(double* M, int32_t matrices, double* strips, double* readback, const Basis* basis,
                         int32_t cycle);

// ---- the drivers -----------------------------------------------------------
// M (master only) += V, the attraction of all nuclei (finite nuclei as
// normalised Gaussian charges).
void intd_nuclear_attraction(double* M, const Basis* basis, const Molecule* molecule, double threshold);
// count packed matrices (master only, overwritten): matrix s the attraction
// of charge s alone. positions, charges and exponents (0 = point; null: all
// points) are read on every node.
void intd_point_charge_potentials(double* M, const Basis* basis, const double* positions, const double* charges,
                                  const double* exponents, int32_t count, double threshold);
// G (master only) += the gradient of tr(D V), the terms on the nuclei
// included; Gn (master only, may be null) += only those terms on the nuclei.
void intd_nuclear_attraction_gradient(double* G, double* Gn, const double* D, const Basis* basis,
                                      const Molecule* molecule, double threshold);
// G (and Gn when not null) += the attraction forces of the six centre-derivative
// densities in the first areas of a list of atoms (j first, i second): the
// terms on j and i, and their negative sum on every nucleus.
void intd_add_nuclear_pair_forces(double* G, double* Gn, const PrimitivePair* list, int32_t count,
                                  const Molecule* molecule, int32_t i, int32_t j);
// 3c packed matrices (master only) += dV/dX for the coordinates of the atoms
// first .. first + c - 1.
void intd_nuclear_attraction_derivatives(double* M, const Basis* basis, const Molecule* molecule, int32_t first,
                                         int32_t count, double threshold);
// H (master only, packed 3N Hessian) += the second derivatives of tr(D V).
void intd_nuclear_attraction_hessian(double* H, const double* D, const Basis* basis, const Molecule* molecule,
                                     double threshold);

}  // namespace kelvane
