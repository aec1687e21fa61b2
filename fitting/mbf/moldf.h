// Task MOLDF: per-element density-fitting functions (one spherical charge
// function carrying qo electrons, and nc + no contractions of the element's
// primitive radial functions per l) chosen so that the weighted sum over a
// training set of the errors of a charge-constrained fit of every
// molecule's density is smallest; written as one file per element, with
// the atomic multipoles of every molecule's final fit.
#pragma once

#include <cstdint>

#include "molecule/mbf/atom_blocks.h"

namespace kelvane {

struct MbfMoleculeList;
struct MbfMoleculeTables;

// One molecule's data for the objective.
struct MbfFitMolecule {
  const double* A = nullptr;  // packed metric of the primitive functions
  const double* v = nullptr;  // projections of the density
  const int32_t* kinds = nullptr;
  int32_t atoms = 0;
  double w = 1.0;   // weight
  double N = 0.0;   // electrons
};

// Element tables of the fit.
struct MbfFitTables {
  const int32_t* lmax = nullptr;
  MbfCounts n = nullptr, nc = nullptr, no = nullptr;  // no null: no second class
  MbfBlocks s = nullptr;                               // moment integrals per element and l
};

// Charge-function blocks: one n(Z,0) x n(Z,0) block per present element
// (pool); returns the number of doubles. `lmax0` receives 0 or -1 per
// element (the table's shape, for release).
int64_t mbf_allocate_charge_blocks(double*** Q, int32_t* lmax0, MbfCounts n, const int32_t* lmax);
int32_t mbf_count_charge_parameters(MbfCounts n, const int32_t* lmax, const int32_t* qo);
void mbf_charge_parameter_gradient(double* out, MbfBlocks grad, MbfBlocks Q, MbfCounts n, const int32_t* lmax,
                                   const int32_t* qo);
void mbf_apply_charge_step(const double* x, MbfBlocks out, MbfBlocks in, MbfCounts n, const int32_t* lmax,
                           const int32_t* qo, int32_t mode);
void mbf_expand_primitive_charges(double* out, MbfBlocks s, const int32_t* kinds, const int32_t* lmax, MbfCounts n,
                                  int32_t atoms);

// The charge-constrained fit error of one molecule (unweighted) in *F; the
// w-weighted gradients and, with the directions, the w-weighted directional
// derivatives of the gradients are added to the block sets given. With
// `result`, the negated fit coefficients. Returns 0, or 1 when the metric
// of the fitting functions is not positive definite.
int32_t mbf_fit_objective(double* F, MbfBlocks charge_grad, MbfBlocks grad, MbfBlocks charge_acc, MbfBlocks acc,
                          MbfBlocks Q, MbfBlocks C, MbfBlocks dQ, MbfBlocks dC, const MbfFitTables& e,
                          const MbfFitMolecule& m, double* result);

// Unrestricted fit in all primitive functions: E0 = v^T A^-1 v / 2; adds
// the w-weighted averaged atom blocks of d d^T (d = A^-1 v, minus q with
// Q) and of A. Returns 0, or 1 when A is not positive definite.
int32_t mbf_fit_molecule_full(double* E0, MbfBlocks density, MbfBlocks metric, MbfBlocks Q, const MbfFitTables& e,
                              const MbfFitMolecule& m);

// Charge functions from the l = 0 coefficient blocks (row 0 scaled to qo
// electrons, the other rows made chargeless).
void mbf_build_charge_functions(MbfBlocks Q, MbfBlocks C, MbfBlocks s, const int32_t* qo, MbfCounts n,
                                const int32_t* lmax);
// Rotates the fitting functions of every (Z, l) so that only function 0
// carries a moment, and makes it positive; mu receives the moments.
void mbf_concentrate_moments(MbfBlocks C, MbfBlocks mu, MbfBlocks s, MbfCounts n, MbfCounts nc, MbfCounts no,
                             const int32_t* lmax);

// One optimiser pass (collective).
void mbf_optimize_fit_functions(double* F, const double* E0, MbfBlocks Q, MbfBlocks C, const MbfFitTables& e,
                                const MbfFitMolecule* molecules, const MbfMoleculeList& list, const int32_t* owner,
                                const int32_t* qo, int32_t count, int32_t charges, int32_t limit, double radius,
                                double tolerance);

// The handler of task MOLDF (collective; no set-up).
void mbf_task_moldf();

}  // namespace kelvane
