// CC2 of the generated engines: the complete CCSD singles equations with
// doubles equations that hold the singles-dressed integrals and couple the
// doubles only through the Fock blocks.
#pragma once

#include <cstdint>

namespace kelvane {

// Energy E and residuals (R1, R2) of the spin-orbital CC2 equations at
// (T1, T2), by explicit contractions over the blocks; full antisymmetric
// doubles. The residuals hold no term in the energy. Takes one scratch block
// from the pool for the call.
void gen_s_cc2_residual(double* E, double* R1, double* R2, const double* T1, const double* T2, const double* Foo,
                        const double* Fvo, const double* Fvv, const double* Roooo, const double* Rvooo,
                        const double* Rvvoo, const double* Rvovo, const double* Rvvvo, const double* Rvvvv,
                        int32_t No, int32_t Nv);

// Spin-orbital CC2 ground state by Jacobi steps from the first-order
// amplitudes; stores the energy and writes T1, T2 to tvo, tvvoo.
void gen_s_cc2(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, int32_t no,
               int32_t nv);

// S = J X, the CC2 Jacobian at (T1, T2) applied to X = (X1, X2). The
// residual is a polynomial of degree four along T + h X, so its derivative
// follows exactly from four residuals at h = -2, -1, 1, 2 (five-point
// rule). Takes its scratch from the pool.
void gen_s_cc2_jacobian(double* S1, double* S2, const double* T1, const double* T2, const double* X1,
                        const double* X2, const double* Foo, const double* Fvo, const double* Fvv,
                        const double* Roooo, const double* Rvooo, const double* Rvvoo, const double* Rvovo,
                        const double* Rvvvo, const double* Rvvvv, int32_t No, int32_t Nv);

// One CC2 excitation energy: the right eigenvector of the Jacobian from CIS
// root `state` (0 <= state < No Nv, checked by the caller), by Rayleigh
// quotients, DIIS over eight vectors and Jacobi steps. Reads T1, T2 from
// tvo, tvvoo and adds the converged excitation energy to *energy (the
// ground-state energy), so that the cell holds the state's energy.
void gen_s_cc2_response(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy,
                        int32_t state, int32_t no, int32_t nv);

// Closed-shell CC2 in spatial orbitals from the generated term kernels.
// `blocks`: Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo, Rvvvv. Stores
// the energy once after the loop and writes T1, T2 to tvo, tvvoo.
void gen_r_cc2(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, int32_t no,
               int32_t nv, double threshold);

}  // namespace kelvane
