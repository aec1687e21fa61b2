// Closed-shell CCSD excited states: the right and left eigenvectors of the
// similarity-transformed Hamiltonian among singlet singles and doubles on a
// converged closed-shell CCSD ground state, the densities of the state and
// the right-hand side of the ground-state response equations it needs.
//
// Doubles of every vector, and C2, are pair-symmetric (X(ab,ij) = X(ba,ji)).
// Vectors are in the coordinates of the stored amplitudes: the CCSD stage
// keeps the coefficients of exp(T)|ref>, T1 and C2 = T2 + T1 T1, and a right
// vector (X1, X2) is a direction in (T1, C2). The sigma of a right vector is
// the projection of (H - E_ref) onto the singles and doubles of the
// coefficients' change, less its reference projection times (T1, C2); its
// eigenvalues are the correlation energy plus the excitation energies. The
// left sigma is its transpose in the closed-shell metric.
#pragma once

#include <cstdint>

namespace kelvane {

// The blocks and ground-state coefficients a sigma reads.
struct RExcitedBlocks {
  const double *Foo, *Fvo, *Fvv, *Roooo, *Rvooo, *Rvvoo, *Rvovo, *Rvvvo, *Rvvvv;
  const double *T1, *C2;
  int32_t no, nv;
};

// S = the projection onto singles and doubles of (H - E_ref) applied to the
// change of the coefficients along X, without the reference term (X and S
// contiguous singles then doubles; W2 a doubles work array).
void r_ee_projected_sigma(const RExcitedBlocks& b, const double* X, double* S, double* W2);

// The right sigma: the projected sigma less <ref|H|X> (T1, C2).
void r_ee_right_sigma(const RExcitedBlocks& b, const double* X, double* S, double* W2);

// The left sigma, the transpose of the right sigma in the closed-shell metric
// (W2 a doubles work array).
void r_ee_left_sigma(const RExcitedBlocks& b, const double* L, double* S, double* W2);

// The nine density pieces (Doo, Dvo, Dvv, Poooo, Pvooo, Pvvoo, Pvovo, Pvvvo,
// Pvvvv, overwritten) of <L, sigma(X)>: its derivatives with respect to the
// blocks at fixed amplitudes, so that the sum of each block's plain product
// with its piece is <L, sigma(X)>. W2, R2 doubles work arrays.
void r_ee_densities(const RExcitedBlocks& b, const double* X, const double* L, double* const D[9], double* W2,
                    double* R2);

// Y (singles then doubles, overwritten): the derivative of <L, sigma(X)>
// with respect to the coefficients (T1, C2) in the closed-shell metric, the
// right-hand side of the ground-state response of the state.
void r_ee_response_rhs(const RExcitedBlocks& b, const double* X, const double* L, double* Y);

// Record names: blocks Foo .. Rvvvv (read), tvo, tvvoo the CCSD stage's
// amplitudes (read), densities Doo, Dvo, Dvv, Poooo, Pvooo, Pvvoo, Pvovo,
// Pvvvo, Pvvvv and yvo, yvvoo (written). The one state IE (1 .. No Nv) is
// solved from singlet CIS root IE - 1, right vector then left vector, each
// by DIIS over sixteen pairs for at most 128 passes to a residual norm of
// threshold. *energy receives E (relative to the reference); the state line
// also shows E - e0, e0 the CCSD correlation energy. NE - 1 CIS energies are
// printed. IE outside 1 .. No Nv stops the run with a message.
void gen_r_ccsdsd(const char* const blocks[9], const char* tvo, const char* tvvoo, const char* const densities[9],
                  const char* yvo, const char* yvvoo, double* energy, double e0, int32_t no, int32_t nv, int32_t ne,
                  int32_t ie, double threshold);

}  // namespace kelvane
