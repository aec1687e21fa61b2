// The integral-direct fitted Coulomb term: projection of densities onto the
// fitting basis, gamma_P = sum over m, n of (P|mn) D_mn, and Coulomb matrices
// from fit coefficients, J_mn = sum over P of (mn|P) c_P; and the frame that
// these drivers and their derivative drivers share.
//
// Matrices over the orbital basis: `sets` packed matrices one after another.
// Vectors over the fitting basis: `sets` vectors of nfit doubles. The two
// Basis images describe the same atoms in the same order; the centres are
// those of the orbital Basis. Row atom i belongs to node i mod nodes; for
// every row the column atoms j = 0 .. i, and for every atom pair with
// surviving primitive pairs every fitting atom f. No three-centre integral is
// stored. omega2 <= 0 selects 1/r, omega2 > 0 erfc(omega r)/r; threshold is
// the primitive screening threshold of the pair lists and the far-field cut
// of the fitting lists. Results are valid on the master only; inputs held by
// the master may be null on the other nodes.
#pragma once

#include <cstdint>

#include "integrals/drivers/nuclear_attraction.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

struct PrimitivePair;

// gamma (overwritten) = the projections of the `sets` densities D.
void intd_fit_project_density(const double* D, double* gamma, const Basis* basis, const Basis* fit, int32_t sets,
                              double omega2, double threshold);
// J (added to) += the Coulomb matrices of the `sets` coefficient vectors c.
void intd_coulomb_from_fit(double* J, const double* c, const Basis* basis, const Basis* fit, int32_t sets,
                           double omega2, double threshold);
// The same with kinetically balanced small components, plain Coulomb
// operator: the pair densities are chi_a chi_b + (1/4) (grad phi_a . grad
// phi_b + the spin parts i sigma . grad phi_a x grad phi_b), phi the
// small-component contraction. Per set M packed matrices by component mode:
// 1: one matrix for both components (a density enters the small part times
// 1/4; J += V_large + V_small / 4); 2: large, then small scalar part; 5:
// large, small scalar, then the z, x, y spin parts (antisymmetric, lower
// triangles). The small-component matrices of J are stored times 1/4; modes
// 2 and 5 replace J. Other modes stop with a message.
void intd_fit_project_density_dirac(const double* D, double* gamma, const Basis* basis, const Basis* fit,
                                    int32_t sets, int32_t mode, double threshold);
void intd_coulomb_from_fit_dirac(double* J, const double* c, const Basis* basis, const Basis* fit, int32_t sets,
                                 int32_t mode, double threshold);

// ---- the frame shared with the derivative drivers ----------------------------

// The vectors x (n doubles) on every node: broadcast from the master; the
// other nodes receive them into buffer, which is returned there.
const double* intd_broadcast_vectors(const double* x, int64_t n, double* buffer);
// The caller's output on the master; elsewhere buffer, cleared (n doubles).
double* intd_node_output(double* caller, double* buffer, int64_t n);

// The primitive pairs of atom j (first centre) and atom i (second centre)
// with `sets` Hermite sets in one shared area; released on destruction.
struct IntdPairList {
  PrimitivePair* list = nullptr;
  int32_t count = 0;
  IntdPairList(const Basis* basis, int32_t i, int32_t j, int32_t extra, int32_t sets, double threshold);
  ~IntdPairList();
  IntdPairList(const IntdPairList&) = delete;
  IntdPairList& operator=(const IntdPairList&) = delete;
};

// The scratch block of a fitted-Coulomb driver, in this order: strip_count
// row strips of n F doubles, one spare strip when asked, block_count pair
// blocks of F^2 and a fit-vector slot of slot_sets Ffit (F and Ffit the
// largest function counts of one atom of the two bases).
struct IntdFitScratch {
  double* strips;
  double* readback;  // null without the spare strip
  double* blocks;
  double* slot;
  IntdFitScratch(const Basis* basis, const Basis* fit, int64_t strip_count, bool spare, int64_t block_count,
                 int64_t slot_sets);
  void release() { mem_release(strips); }
};

// The fit atom lists of every fitting atom at the orbital basis's centres:
// a table of 2N pointers (lists, then suffix lists) and N counts, taken on
// construction; the lists carry `sets` storage sets and, with coefficients
// (sets vectors of nfit), the fitted density of each atom (slot: room for
// sets Ffit doubles). The lists and the tables are released separately.
struct IntdFitAtoms {
  PrimitivePair** lists = nullptr;
  int32_t* counts = nullptr;
  int32_t natom = 0;
  void take_tables(int32_t atoms);
  void build(const Basis* basis, const Basis* fit, const double* coefficients, int32_t sets, double* slot);
  void release_lists();
  void release_tables();
  // Ends a driver that took the tables and then, in this order, a node
  // buffer (may be null) and the lists: releases lists, buffer, tables and
  // the scratch.
  void release_all(double* buffer, IntdFitScratch& scratch);
  PrimitivePair* suffix(int32_t f) const { return lists[natom + f]; }
  // out (sets vectors of nfit, the atoms' elements overwritten) = the
  // contraction of every atom's storage, last atom first.
  void to_vectors(const Basis* fit, double* out, int32_t sets, double* slot);
};

// Pair blocks (i, j) of `sets` strips of row i into blocks (set after set),
// doubled when j != i.
void intd_density_pair_blocks(double* strips, double* blocks, const Basis* basis, int32_t i, int32_t j,
                              int32_t sets);

// The relativistic component blocks of one pair for a component mode: per
// set k the C = max(mode, 2) blocks (large, small scalar, spin parts) at
// two + (k C + q) b from the pair blocks of the sets x M matrices at
// blocks + (k M + q) b (mode 1: the one matrix twice), the small-component
// ones times 1/4. The spin parts (mode 5) are antisymmetric matrices kept
// as lower triangles: for a diagonal atom pair (diagonal = its function
// count, else 0) their upper triangles are the negated lower ones.
void intd_dirac_component_blocks(double* two, const double* blocks, int64_t b, int32_t sets, int32_t mode,
                                 int32_t diagonal);

// For the spin parts (components 2 to 4 of `components`, each b doubles) of
// a diagonal atom pair (n functions; nothing for n = 0): the upper triangle
// of each block := its lower one, so that the packed placement, which keeps
// the element above the diagonal, stores the lower triangle of these
// antisymmetric matrices.
void intd_spin_blocks_keep_lower(double* blocks, int64_t b, int32_t components, int32_t n);

// The density-driven loop: per cycle the strips of `sets` densities are
// handed out; for each own row i and j = 0 .. i the density blocks go to
// `blocks` and, when primitive pairs (extra order, hermite_sets) survive,
// per_pair(pairs, i, j) is called.
template <class PerPair>
void intd_fit_density_pairs(const double* D, const Basis* basis, int32_t sets, int32_t extra, int32_t hermite_sets,
                            double threshold, double* strips, double* blocks, PerPair&& per_pair) {
  const int32_t cycles = intd_row_cycles(basis);
  for (int32_t m = 0; m < cycles; ++m) {
    intd_hand_out_strips(D, sets, strips, basis, m);
    const int32_t i = m * run_state.nodes + run_state.node;
    if (i >= basis->natom) continue;
    for (int32_t j = 0; j <= i; ++j) {
      intd_density_pair_blocks(strips, blocks, basis, i, j, sets);
      IntdPairList p(basis, i, j, extra, hermite_sets, threshold);
      if (p.count) per_pair(p, i, j);
    }
  }
}

// The matrix-building loop: per cycle the own row i (if any) clears its
// `matrices` strips, per_row(i) fills them, and the strips are collected
// onto the master, added to the packed matrices M (readback: one spare strip).
template <class PerRow>
void intd_fit_matrix_rows(double* M, int32_t matrices, double* strips, double* readback, const Basis* basis,
                          PerRow&& per_row) {
  const int32_t cycles = intd_row_cycles(basis);
  for (int32_t m = 0; m < cycles; ++m) {
    const int32_t i = m * run_state.nodes + run_state.node;
    if (i < basis->natom) {
      for (int64_t k = 0, e = matrices * intd_row_strip_size(basis, i); k < e; ++k) strips[k] = 0.0;
      per_row(i);
    }
    intd_collect_strips(M, matrices, strips, readback, basis, m);
  }
}

// The derivative-matrix loop over an atom window first .. first + count - 1
// (3 count packed matrices M, added to on the master). Per atom pair (i, j)
// with surviving primitive pairs (extra order, one Hermite set): when i or j
// lies in the window, apply(pairs, a, 0) loads every atom a outside it into
// set 0 and derive(pairs, i, j, kernel) gives six blocks (the derivatives
// with respect to the coordinates of atom j, then atom i); then for every
// window atom a, apply(pairs, a, 1) leaves atom a alone in set 0 (false:
// nothing to add) and its derive blocks go to j and i and, with the opposite
// sign, to a. work: 3 count + 1 strips of n F and 3 count + kernel_blocks
// pair blocks of F^2.
template <class Apply, class Derive>
void intd_window_derivatives(double* M, const Basis* basis, int32_t first, int32_t count, int32_t extra,
                             double threshold, double* work, Apply&& apply, Derive&& derive) {
  const int32_t c3 = 3 * count;
  const int64_t nF = static_cast<int64_t>(basis->nfunc) * basis->max_atom_functions;
  const int64_t FF = static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
  double* strips = work;
  double* readback = strips + c3 * nF;
  double* window = readback + nF;
  double* kernel = window + c3 * FF;
  const auto inside = [&](int32_t a) { return a >= first && a < first + count; };
  const int32_t* f = basis->atom_function_offset;
  const int32_t cycles = intd_row_cycles(basis);
  for (int32_t m = 0; m < cycles && count > 0; ++m) {
    const int32_t i = m * run_state.nodes + run_state.node;
    if (i < basis->natom) {
      const int64_t ss = intd_row_strip_size(basis, i);
      for (int64_t k = 0; k < c3 * ss; ++k) strips[k] = 0.0;
      for (int32_t j = 0; j <= i; ++j) {
        IntdPairList p(basis, i, j, extra, 1, threshold);
        if (!p.count) continue;
        const int64_t b = static_cast<int64_t>(f[i + 1] - f[i]) * (f[j + 1] - f[j]);
        for (int64_t k = 0; k < c3 * b; ++k) window[k] = 0.0;
        double* slot_a = inside(j) ? window + 3 * (j - first) * b : nullptr;
        double* slot_b = inside(i) ? window + 3 * (i - first) * b : nullptr;
        const auto add = [&](double* own) {
          derive(p, i, j, kernel);
          for (int64_t k = 0; k < 3 * b; ++k) {
            if (slot_a) slot_a[k] += kernel[k];
            if (slot_b) slot_b[k] += kernel[3 * b + k];
            if (own) own[k] -= kernel[k] + kernel[3 * b + k];
          }
        };
        if (slot_a || slot_b) {
          for (int32_t a = 0; a < basis->natom; ++a)
            if (!inside(a)) apply(p, a, 0);
          add(nullptr);
        }
        for (int32_t a = first; a < first + count; ++a)
          if (apply(p, a, 1)) add(window + 3 * (a - first) * b);
        for (int32_t s = 0; s < c3; ++s) intd_strip_pair_block(strips + s * ss, window + s * b, basis, i, j, 0);
      }
    }
    intd_collect_strips(M, c3, strips, readback, basis, m);
  }
}

}  // namespace kelvane
