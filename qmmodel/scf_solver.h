// The self-consistent solver of the QM models 1-4: the Fock-type assembly
// of the charge and spin matrices (with the folding of set 2 in the
// negative mode), the orbital-rotation algebra and the second-order SCF by
// a growing subspace of preconditioned trial rotations with the exact
// orbital Hessian and a trust region; restricted (closed or open shell)
// and unrestricted orbitals.
//
// Matrices are packed over the n orbital functions; couplings are dense
// n x L (row k the set-1 function k). Orbitals are rows of n; unrestricted:
// the alpha set, then the beta set.
#pragma once

#include <cstdint>

namespace kelvane {

// The model of one SCF: sizes, switches and the fixed inputs.
struct QmScfModel {
  const double* H = nullptr;          // packed one-electron matrix
  const double* V0 = nullptr;         // n x L static coupling (mode < 0)
  const double* pair = nullptr;       // pair-pair list (set-1 region, then set 2 when mode > 0)
  const double* mixed = nullptr;      // mixed list (mode < 0)
  const double* R = nullptr;          // packed "ag6" coupling (mode < 0)
  const double* onecentre = nullptr;  // one-centre list
  const double* three = nullptr;      // three-body list or null
  const double* w = nullptr;          // reference occupations (n)
  const double* diag = nullptr;       // n + L folding diagonal energies (mode < 0)
  const int32_t* offsets = nullptr;   // 2N+1 function offsets
  const int32_t* shells = nullptr;    // zero-terminated set-1 shell sizes
  int32_t na = 0, nb = 0, n = 0, L = 0, mode = 0, natoms = 0;
  int32_t exchange = 0, restricted = 1, normalised = 0;
  double shift = 0.0, penalty = 0.0;
  // Nonzero: an orbital response that two orbitals of one energy leave
  // undefined makes the response solvers return -1 instead of stopping the
  // run (a parameter fit rejects such a trial point).
  int32_t soft_response = 0;
};

// What the SCF leaves behind (arrays of the caller; null skips those
// marked optional).
struct QmScfResult {
  double* C = nullptr;        // in/out orbitals
  double* e = nullptr;        // n (2n unrestricted) block-canonical energies
  double* eps = nullptr;      // optional packed sum_k e_k c_k c_k^T (restricted)
  double* F = nullptr;        // packed charge Fock-type matrix
  double* Fs = nullptr;       // packed spin Fock-type matrix
  double* P = nullptr;        // packed total density
  double* d = nullptr;        // packed spin density
  double* Veff = nullptr;     // n x L (mode < 0)
  double* Vs = nullptr;       // n x L (mode < 0)
  double* c = nullptr;        // n x L half dE2/dVeff (mode < 0)
  double* cs = nullptr;       // n x L half dE2/dVs (mode < 0)
};

// Limits of one SCF run.
struct QmScfLimits {
  double threshold = 1e-12;  // on the preconditioned gradient
  int32_t subspace = 12;     // trial vectors per macro-iteration
  int32_t iterations = 80;   // macro-iterations (assemblies)
  int32_t print = 0;         // non-zero: one line per macro-iteration
};

// Energy in: the terms already summed; out: plus the electronic energy of
// the last assembly. Returns 0 when converged, 1 otherwise.
int32_t qm_solve_scf(double* energy, const QmScfResult& out, const QmScfModel& model, const QmScfLimits& limits);

// Rotation-vector length of the model.
int64_t qm_rotation_length(const QmScfModel& model);

// The electronic energy of given orbitals (no iteration, no change to C);
// for the stationarity checks.
double qm_scf_energy(const double* C, const QmScfModel& model);

// Orbital gradient g (rotation layout) of given orbitals after their block
// canonicalisation (C and e changed in place), and the exact orbital
// Hessian product s of a trial rotation x at those orbitals.
void qm_scf_gradient_and_product(double* g, double* s, const double* x, double* C, double* e,
                                 const QmScfModel& model);

// Orbital gradient g (rotation layout) of the model at the orbitals C as
// they are (no block canonicalisation): at fixed orbitals, its change with
// the model's inputs gives the right-hand sides of the orbital response.
void qm_scf_orbital_gradient(double* g, const double* C, const QmScfModel& model);
// The orbital relaxation of the second derivatives over v perturbations:
// for every perturbation x (row x of G, v x Y: the change of the orbital
// gradient with x at the fixed block-canonical orbitals C with energies
// e) solves H s^x = -g^x by preconditioned conjugate gradients (at most
// `limit` steps each) and adds s^i . g^j + g^i . s^j to element (i, j),
// i >= j, of the packed v x v matrix out. print: one line of dots per
// perturbation, ended by "*" when it converged. Returns the number of
// perturbations that did not converge. Two orbitals of one energy whose
// rotation the response needs stop the run with a message, or, with
// model.soft_response set, return -1 (out then undefined).
int32_t qm_solve_response(double* out, const double* G, const double* C, const double* e, const QmScfModel& model,
                          int32_t v, double threshold, int32_t limit, int32_t print);
// The same from the first-order matrices of the v perturbations at the
// fixed orbitals: Fx, Fsx (v packed matrices each, completed in place) gain
// the folding response to the first-order couplings Vx, Vsx (mode < 0: v
// dense n x L each; Vsx read only with a spin density), whose explicit
// second derivatives are added to out (also when limit < 1); the right-hand
// sides are the orbital gradient formula applied to Fx, Fsx. batch: the
// perturbations (at most 32) whose conjugate-gradient steps share one
// Hessian-product assembly (1: one perturbation after the other; the
// results agree to rounding). Orbitals of one energy as for
// qm_solve_response.
int32_t qm_solve_response_matrices(double* out, double* Fx, double* Fsx, const double* Vx, const double* Vsx,
                                   const double* C, const double* e, const QmScfModel& model, int32_t v,
                                   double threshold, int32_t limit, int32_t print, int32_t batch = 32);
// Turns the orbitals by a rotation vector of angles: c_p -> cos c_p +
// sin c_q, c_q -> cos c_q - sin c_p for every pair (p lower, q upper).
void qm_apply_rotation(double* C, const double* x, const QmScfModel& model);
// Undoes qm_apply_rotation of the same x (pairs in the opposite order, -x).
void qm_apply_rotation_inverse(double* C, const double* x, const QmScfModel& model);

}  // namespace kelvane
