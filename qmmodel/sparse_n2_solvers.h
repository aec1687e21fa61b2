// The numerical routines of theory "QM_N2" on its block-sparse matrices:
// the starting matrix by canonical purification of the effective
// one-electron matrix, the approximate Hessian of the energy in P with its
// element-wise preconditioner, the preconditioned conjugate-gradient solve
// of the Newton equation, and the normalised second-order correction of
// the set-1 Fock-type matrix for the coupling to set 2 with its exact
// first-order change. Every routine is collective; the master decides each
// branch and prints.
#pragma once

#include <cstdint>

#include "qmmodel/sparse_n2_algebra.h"

namespace kelvane {

// The distance weights of the iteration: radii distance[0]/2 per atom,
// width delta = distance[1], penalty strength mu = penalty[1].
struct QmN2Weights {
  const double* xyz = nullptr;
  const double* half = nullptr;
  double delta = 0.0, mu = 0.0;
};

// P (P pattern) for `electrons` electrons per spin over `functions` set-1
// functions from H by at most `steps` purification steps; lambda weighs the
// idempotency error. Prints "fmin=", then one "it=" line per step.
void qm_n2_purify_start_density(const QmN2Layout& l, QmN2Matrix& P, QmN2Matrix& H, double lambda,
                                int32_t electrons, int32_t functions, int32_t steps);

// A1 = -2 F + 2 lambda Pw (P pattern), A2 = 3 F - 2 (FP + FP^T) + lambda (1
// - 6 Pw + 4 S2) (P2 pattern) and M = 1/sqrt(h^2 + 1/16) with h the
// diagonal of the approximate Hessian, weighted and penalised.
void qm_n2_build_preconditioner(const QmN2Layout& l, QmN2Matrix& A1, QmN2Matrix& A2, QmN2Matrix& M, QmN2Matrix& F,
                                QmN2Matrix& Pw, QmN2Matrix& FP, QmN2Matrix& S2, const QmN2Weights& w, double lambda);

// The approximate Hessian on a symmetric direction: out = w o (A1 X Pw + Pw
// X A1 + A2 X + X A2) + mu (1 + s)/2 u beyond the onset, X = u weighted,
// the diagonal blocks symmetrised; without `finish` only the four
// products. PX (product pattern) receives Pw X.
void qm_n2_apply_hessian(const QmN2Layout& l, QmN2Matrix& out, QmN2Matrix& u, QmN2Matrix& X, QmN2Matrix& PX,
                         QmN2Matrix& Pw, QmN2Matrix& A1, QmN2Matrix& A2, const QmN2Weights& w, int32_t finish);

// d ~ -A^-1 G by at most `steps` preconditioned conjugate-gradient steps,
// ending when the largest residual element is at most `target`. Prints
// "cx= g=" per step.
void qm_n2_solve_pcg(const QmN2Layout& l, QmN2Matrix& d, QmN2Matrix& G, QmN2Matrix& Pw, QmN2Matrix& A1,
                     QmN2Matrix& A2, QmN2Matrix& M, const QmN2Weights& w, double target, int32_t steps);

// x_i = 1/sqrt(x_i^2 + a^2).
void qm_n2_soft_reciprocal(double* x, double a, int64_t n);

// The set-2 correction: F (P pattern) gains -1/2 (T' F12^T + F12 T'^T),
// T' = diag(n) (F12 / gaps), n = 1/(1 + shell average of the row sums of
// (F12 / gaps)^2); X12 (mixed) the density block between set 1 and set 2;
// U (mixed, may be null) the unnormalised density (-1/2 D F12)/gaps. e: the
// one-centre values of set 1 then set 2; shells the zero-terminated set-1
// shell sizes.
void qm_n2_set2_correction(const QmN2Layout& l, QmN2Matrix& F, QmN2Matrix& D, QmN2Matrix& F12, QmN2Matrix& X12,
                           QmN2Matrix* U, const double* e);
// Its first-order change for the changes dD of D and dF12 of F12: F1 gains
// the change of the correction, X1 (mixed) receives the change of X12.
void qm_n2_set2_correction_response(const QmN2Layout& l, QmN2Matrix& F1, QmN2Matrix& D, QmN2Matrix& dD,
                                    QmN2Matrix& F12, QmN2Matrix& dF12, QmN2Matrix& X1, QmN2Matrix& U,
                                    const double* e);

// The smallest |f2a - fa| over the set-1/set-2 function pairs of the atom
// pairs of the union list (master); the functions through r and c.
double qm_n2_smallest_gap(const QmN2Layout& l, const double* e, int32_t* r, int32_t* c);

}  // namespace kelvane
