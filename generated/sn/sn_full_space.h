// The non-relativistic "SN_" theories: correlated methods in the complete
// spin-orbital space of a small molecule, every integral held in memory.
//
// Full-space records over N = 2n spin functions (function p < n is basis
// function p with spin alpha, n + p the same function with spin beta) and,
// with a second basis of m functions, M = 2m in the same manner; all dense
// and row-major, element (p, q) at p N + q:
//   "ci_Cno"   N x N   the spin orbitals as rows: core alpha, core beta,
//                      occupied alpha, occupied beta, virtual alpha, virtual beta
//   "ci_Snn", "ci_Hnn"  N x N  overlap and core Hamiltonian, zero between spins
//   "ci_Vnnnn" N^4     (pq|rs) at ((p N + q) N + r) N + s, every one of the
//                      eight equivalent positions, zero unless p, q share a
//                      spin and r, s share a spin
//   "ci_Wnn", "ci_Dnn" N x N, "ci_Pnnnn" N^4   result records of the
//                      orbital-optimised methods
//   with m > 0 also "ci_Snm" (M x N: row k the overlaps of second-basis
//   function k), "ci_Smm" (M x M), "ci_Wnm", "ci_Wmm".
// Offsets and element counts are formed in 64 bits.
#pragma once

#include <cstdint>

#include "generated/restricted_full_space/full_space_driver.h"

namespace kelvane {

// Before the SCF, on every node (the request's nbasis1 is the second basis,
// 0 without one): stops with a message naming the theory when the evaluation
// cannot run (a method not in the table or not built, a derivative task,
// integral-direct mode, "four", more than one node, a second basis outside
// the occupied count and the first basis, arrays that do not fit).
void oo_check_sn_theory(const FullSpaceRequest& q);

// Records and pool bytes the evaluation needs (n, m basis functions, Nocc
// occupied spin orbitals including the core).
int64_t oo_sn_record_bytes(int64_t n, int64_t m);
int64_t oo_sn_pool_bytes(int64_t n, int64_t m, int64_t Nocc);

// The driver: prints the counts, declares and fills the full-space records,
// runs the method of the name and frees the records newest first. `energy`
// receives the total energy of the method (E0 plus the final correlation energy).
void oo_run_sn_theory(const char* S, const char* H, const char* integrals, const char* unused, const char* Snm_source,
                      const char* Smm_source, const char* Ca, const char* Cb, const char* method,
                      double nuclear_repulsion, int32_t n, int32_t m, int32_t nc, int32_t na_active,
                      int32_t nb_active, double* energy);

// Fills the six records from the packed AO records, the integral list and
// the n x n orbital records (m = 0: no second basis; Snm and Smm unused).
void oo_build_full_space_integrals(const char* ci_Snn, const char* ci_Hnn, const char* ci_Vnnnn, const char* ci_Snm,
                                   const char* ci_Smm, const char* ci_Cno, const char* S, const char* H,
                                   const char* integrals, const char* Snm_source, const char* Smm_source,
                                   const char* Ca, const char* Cb, int32_t n, int32_t m, int32_t nc,
                                   int32_t na_active, int32_t nb_active);

// Runs the method of the exact name; a name that is none of them stops.
void oo_dispatch_sn_method(const char* ci_Snn, const char* ci_Hnn, const char* ci_Vnnnn, const char* ci_Snm,
                           const char* ci_Smm, const char* ci_Cno, const char* ci_Wnn, const char* ci_Dnn,
                           const char* ci_Pnnnn, const char* ci_Wnm, const char* ci_Wmm, const char* method,
                           double* energy, double nuclear_repulsion, int32_t N, int32_t M, int32_t Nc, int32_t No);

// Two-basis coupled cluster: MP2 doubles over all virtuals, then the CCD
// (CCSD) terms added inside the virtuals of the second basis. Print their
// iterations; *energy = E0 + the last correlation energy.
void oo_sn_ccd_mp2(const char* S, const char* H, const char* V, const char* C, const char* Snm, const char* Smm,
                   double* energy, double nuclear_repulsion, int32_t N, int32_t M, int32_t Nc, int32_t No);
void oo_sn_ccsd_mp2(const char* S, const char* H, const char* V, const char* C, const char* Snm, const char* Smm,
                    double* energy, double nuclear_repulsion, int32_t N, int32_t M, int32_t Nc, int32_t No);

// The coupled-cluster terms of one pass inside the Nu inner virtuals
// (arrays over the inner virtuals only, layouts of the spin-orbital
// amplitudes). CCD: R2u = the ladder, ring and quadratic doubles terms of
// T2u less Eu T2u. CCSD: tau = the antisymmetrised T1 T1, R1 = Fuo plus the
// singles terms, R2u = the doubles terms of T1, T2u and tau, both less Es
// times their amplitudes; returns the singles-Fock energy sum Fuo T1.
void oo_sn_ccd_inner_terms(double* R2u, const double* T2u, const double* Roooo, const double* Ruouo,
                           const double* Ruuuu, const double* Ruuoo, int32_t No, int32_t Nu);
double oo_sn_ccsd_inner_terms(double* R1, double* R2u, double* tau, const double* T1, const double* T2u,
                              const double* Foo, const double* Fuu, const double* Fuo, const double* Roooo,
                              const double* Ruouo, const double* Ruooo, const double* Ruuuo, const double* Ruuuu,
                              const double* Ruuoo, int32_t No, int32_t Nu);

// New virtual rows Cv (N - Nocc rows of N) from the virtual rows of C (rows
// Nocc .. N-1): first the Nu = M - Nocc spanned by the second basis, then
// the rest, each group Fock-diagonal with ascending energies ev. F is the
// N x N Fock matrix, Snm (M x N) and Smm (M x M) the second-basis overlaps.
void oo_build_dual_virtuals(double* Cv, double* ev, const double* C, const double* F, const double* Snm,
                            const double* Smm, int32_t N, int32_t M, int32_t Nocc);

}  // namespace kelvane
