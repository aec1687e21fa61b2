// Spin-orbital CCSD of the generated engines: the amplitude equations by a
// Newton-type solver with exact directional derivatives, the multiplier
// (lambda) equations and the one- and two-particle densities of the energy,
// and the Jacobi form that iterates determinant coefficients (CCSD_2).
//
// Arrays are full antisymmetric spin-orbital arrays: singles (a,i) at
// a + Nv i, doubles (a,b,i,j) at a + Nv (b + Nv (i + No j)). Record names
// are passed in the order Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo,
// Rvvvv (`blocks`), then the amplitude, multiplier and density names.
#pragma once

#include <cstdint>

namespace kelvane {

// Energy E = <Fvo,T1> + <Rvvoo,tau>/4 (tau = T2 + T1 T1 antisymmetrised)
// and residual (G1, G2) of the CCSD equations at (T1, T2). Takes one doubles
// array from the pool for the call.
void gen_s_ccsd_residual(double* energy, double* G1, double* G2, const double* T1, const double* T2,
                         const double* Foo, const double* Fvo, const double* Fvv, const double* Roooo,
                         const double* Rvooo, const double* Rvovo, const double* Rvvoo, const double* Rvvvo,
                         const double* Rvvvv, int32_t No, int32_t Nv);

// The same energy and residual written with one kernel per power of the
// singles instead of the tau products; takes no scratch.
void gen_s_ccsd_residual_expanded(double* energy, double* G1, double* G2, const double* T1, const double* T2,
                                  const double* Foo, const double* Fvo, const double* Fvv, const double* Roooo,
                                  const double* Rvooo, const double* Rvovo, const double* Rvvoo,
                                  const double* Rvvvo, const double* Rvvvv, int32_t No, int32_t Nv);

// (Q1, Q2) = derivative of gen_s_ccsd_residual at (T1, T2) along (P1, P2).
// Takes two doubles arrays from the pool for the call.
void gen_s_ccsd_residual_derivative(double* Q1, double* Q2, const double* T1, const double* T2, const double* P1,
                                    const double* P2, const double* Foo, const double* Fvo, const double* Fvv,
                                    const double* Roooo, const double* Rvooo, const double* Rvovo,
                                    const double* Rvvoo, const double* Rvvvo, const double* Rvvvv, int32_t No,
                                    int32_t Nv);

// Solves the amplitude equations from the first-order guess, stores the
// energy of the last exact residual in *energy and writes T1 and T2 to the
// records tvo and tvvoo.
void gen_s_ccsd(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, int32_t no,
                int32_t nv);

// Reads T1, T2 back, solves the multiplier equations (start Z = T), writes
// Z1, Z2 to zvo, zvvoo, prints " HD=" (the densities contracted with the
// blocks: the CCSD energy) and the Doo, Dvv blocks and writes the nine
// density blocks to `dens` (Doo, Dvo, Dvv, Poooo, Pvooo, Pvvoo, Pvovo,
// Pvvvo, Pvvvv). Stores no energy.
void gen_s_ccsd_lambda(const char* const blocks[9], const char* tvo, const char* tvvoo, const char* zvo,
                       const char* zvvoo, const char* const dens[9], int32_t no, int32_t nv);

// Jacobi form: iterates the determinant coefficients (T2 holding the
// cluster doubles plus the singles product) up to 128 times, stores the
// energy, writes T1, T2 to tvo, tvvoo, then prints the bilinear-term test
// lines (two "S12T12=", two "E12T12=") on the pair (first-order amplitudes,
// final amplitudes) and returns.
void gen_s_ccsd_2(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, int32_t no,
                  int32_t nv);

// One pass of the multiplier equations of the determinant-coefficient form
// at amplitudes (T1, T2) with energy e: (R1, R2) = residual of (Z1, Z2).
// X2 and C2 are doubles scratch. Returns zt = <Z1,T1> + <Z2,T2>/4.
double gen_s_ccsd_2_multiplier_pass(double* R1, double* R2, double* X2, double* C2, const double* Z1,
                                    const double* Z2, const double* T1, const double* T2, double e,
                                    const double* const blk[9], int32_t no, int32_t nv);

// Multipliers (start Z = T / (1 + <T,T>)), densities, " HD=" and the Doo, Dvv
// prints of the Jacobi form, after gen_s_ccsd_2; arguments as for
// gen_s_ccsd_lambda.
void gen_s_ccsd_2_lambda(const char* const blocks[9], const char* tvo, const char* tvvoo, const char* zvo,
                         const char* zvvoo, const char* const dens[9], int32_t no, int32_t nv);

// Doubles that gen_s_ccsd_n8 takes from the pool (its quadruples array
// holds (No Nv)^4), as a double so that no count overflows.
double gen_s_ccsd_n8_doubles(int64_t no, int64_t nv);

// One pass with explicit triples and quadruples coefficient arrays: the
// energy of the first-order amplitudes projected once (stored), one
// multiplier pass, the density pieces from the density kernels and, for
// Dvo, Pvooo, Pvvvo and Pvvoo, again by unit probes of the residual kernels
// (both printed). Writes no record; `dens` is not used.
void gen_s_ccsd_n8(const char* const blocks[9], const char* const dens[9], double* energy, int32_t no,
                   int32_t nv);

}  // namespace kelvane
