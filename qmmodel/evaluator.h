// The dense evaluator of the QM model: one structure, every atom pair and
// triple, all matrices whole. It lays out the function sets, builds the
// reference energy and the model Hamiltonian, solves for the orbitals as the
// model number says and forms every output whose pointer is given.
//
// Model 0 (no self-consistency): the one-electron matrix over sets 1 and 2
// is diagonalised and occupied by aufbau; energy, gradient, Hessian (with
// the uncoupled orbital response), densities, bond indices and values at
// external points. Models 1-3 (self-consistent) add the second derivatives
// over the coordinates and the field with the coupled orbital response;
// model 4 forms the energy only.
//
// Orbital arrays (start orbitals in, orbitals out): per spin N1 x N1
// coefficients (one orbital per row, the leading block of the orbitals over
// sets 1 and 2), alpha then beta for an open shell, followed by N1 orbital
// energies per spin (alpha then beta). Start orbitals are read only for their
// coefficients; all-zero coefficients count as absent.
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

// Optional outputs of one evaluation; a null pointer (or a length <= 0)
// skips the output. Gradient, dipole, Hessian, dipole derivatives and
// polarizability are cleared on entry when given.
struct QmEvalOutputs {
  double* gradient = nullptr;           // 3N
  double* dipole = nullptr;             // 3
  double* hessian = nullptr;            // packed 3N
  double* dipole_derivatives = nullptr; // 3N rows of 3
  double* polarizability = nullptr;     // 6, packed lower
  double* population = nullptr;         // 1 (models 2, 3)
  double* point_values = nullptr;       // point count
  double* fock = nullptr;               // fock_length doubles (per spin)
  double* density = nullptr;            // packed per spin
  double* two_electron = nullptr;       // two_electron_length
  double* one_centre = nullptr;         // one_centre_length
  double* bond_indices = nullptr;       // N(N-1)/2
  double* orbitals = nullptr;           // see above; may equal the start orbitals
  int32_t* not_converged = nullptr;
  int32_t fock_length = 0, two_electron_length = 0, one_centre_length = 0;
};

// What one evaluation is asked: the structure and how to solve it.
struct QmEvalRequest {
  const double* xyz = nullptr;          // 3N, bohr
  const double* field = nullptr;        // 3 or null
  const int32_t* z = nullptr;           // N
  const double* points = nullptr;       // 3 x point_count
  const double* occupations = nullptr;  // N1, fixed-occupation path
  const double* start = nullptr;        // start orbitals or null
  const QmCtrl* controls = nullptr;     // null: built-in values
  int32_t n = 0, charge = 0, multiplicity = 1, closed = 1, iterate = 1, mode = 0;
  double width = 0.25, shift = 0.0, penalty = 0.0;
  int32_t point_count = 0, print = 0;
  // Nonzero: the fixed-orbital second derivatives of models 1-3 from central
  // differences of the analytic gradient (a check of the analytic terms).
  int32_t explicit_differences = 0;
  // Perturbations of models 1-3 whose response steps share one Hessian-
  // product assembly (0: the built-in width; 1: one after the other).
  int32_t response_batch = 0;
  // Nonzero: a structure whose second derivatives two orbitals of one
  // energy leave undefined sets kQmResponseUndefined in *not_converged
  // (those outputs then undefined) instead of stopping the run with a
  // message; for a parameter fit, which rejects such a trial point.
  int32_t soft_response = 0;
};

// The bit of QmEvalOutputs::not_converged that marks an undefined orbital
// response (see QmEvalRequest::soft_response); 1 and 4 mark an SCF and a
// response that did not converge.
constexpr int32_t kQmResponseUndefined = 8;

// One evaluation; returns the energy (hartree).
double qm_evaluate_dense(const QmEvalOutputs& out, const QmEvalRequest& in, QmData* data);

// Model 0's solution: diagonalises H (packed over n) and occupies by aufbau.
// energy += the occupied orbital energies; C (rows, alpha then beta: 2 n^2),
// e (2n), D the total and S the spin density (packed). previous: orbitals
// over n (rows; alpha then beta at n^2 for an open shell) or null; each
// previous virtual (and singly occupied) orbital raises its level by b (2b),
// which keeps degenerate levels in their previous order.
void qm_solve_non_self_consistent(double* energy, double* C, double* e, double* D, double* S, const double* H,
                                  const double* previous, double b, int32_t na, int32_t nb, int32_t n,
                                  int32_t closed);

// Hessian (packed over `count` perturbations) += -2 sum_ia R_p Y_q with
// Y_p[i][a] = c_a dH_p c_i and R_p = Y_p / (e_a - e_i), i < o <= a: the
// uncoupled orbital relaxation of o occupied orbitals. dH: count packed
// matrices over n. A zero occupied-virtual gap that a perturbation couples
// stops the run with a message, or, with `undefined` given, sets it to 1
// and returns with the Hessian undefined.
void qm_add_orbital_response_hessian(double* hessian, const double* dH, const double* C, const double* e,
                                     int32_t n, int32_t o, int32_t count, int32_t* undefined = nullptr);

// out[i(i-1)/2 + j] (i > j) = sum of D_kl^2 + S_kl^2 over the set-1
// functions k of atom i and l of atom j; offsets: N+1 set-1 offsets.
void qm_compute_bond_indices(double* out, const double* D, const double* S, const int32_t* offsets, int32_t n);

// The effective set-1 matrix X^T M X of a packed matrix M over n functions
// (out packed over k = N1), X the symmetrically orthonormalised projections
// of the set-1 unit vectors onto the occupied orbitals and the k - o virtual
// combinations with the largest set-1 weight. C: n x n rows.
void qm_project_to_set1(double* out, const double* M, const double* C, int32_t o, int32_t k, int32_t n);

// Prints the first `count` orbitals (coefficient k of orbital j at
// C[j stride + k]) with their energies, atom, l and m labels; nd doubly and
// no singly occupied orbitals are marked.
void qm_print_orbital_table(const double* C, const double* e, const int32_t* offsets, int32_t stride,
                            int32_t count, int32_t nd, int32_t no, int32_t n);

// values[p] += the interaction of a unit charge at point p with the set-1
// one-centre blocks of D (packed over the evaluator's functions), through
// each atom's "qa" moments.
void qm_add_point_potential_set1(double* values, const double* D, const double* points, const double* xyz,
                                 const int32_t* z, QmData* data, int32_t count, int32_t n);
// values[p] += 2 sum X_AA . Q_AA over the set-1/set-2 one-centre blocks of
// X (dense N1 x N2) through the "q1a" moments.
void qm_add_point_potential_mixed(double* values, const double* X, const double* points, const double* xyz,
                                  const int32_t* z, QmData* data, int32_t count, int32_t n);

// Central differences (step 1e-4) of the energy and the extended gradient
// over the 3N coordinates and the three field components against the
// analytic derivatives; prints one line per coordinate, "H:", "d:", "gmax="
// and "hmax=". field null: zero field.
void qm_check_derivatives(const int32_t* z, const double* xyz, const double* field, QmData* data,
                          const QmCtrl* controls, int32_t n, int32_t charge, int32_t multiplicity, int32_t closed,
                          int32_t iterate);

}  // namespace kelvane
