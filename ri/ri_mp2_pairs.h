// RI-MP2 pair energies: from dense (m|a o) blocks of the canonical orbitals,
// pair by pair of active occupied orbitals, the fitted integrals (ia|jb),
// the opposite- and same-spin second-order energies, the amplitude-
// contracted three-index quantity (stored as 2 V^-1 P), its two-index term
// "PMM" and the diagonal of the unrelaxed density in the occupied and
// virtual blocks. Record forms in ri_records.h; all nodes call together.
//
// A reference whose orbital energies leave a pair denominator e_i + e_j -
// e_a - e_b that is not negative has no second-order energy: the loops stop
// the run with a message naming the orbitals instead of dividing by it.
#pragma once

#include <cstdint>

namespace kelvane {

// Closed shell. R: blocks o < nc + na of nv x M holding (m|a o); P (out)
// and Q (scratch) are declared here. e_opposite = sum over ordered pairs
// and (a, b) of (ka|jb)^2 / D, e_same = sum of (ka|jb) ((ka|jb) - (kb|ja)) / D
// (twice one spin's same-spin energy); master only.
void ri_mp2_pair_loop_a(const char* R, const char* P, const char* Q, const char* metric, const char* pmm,
                        const char* energies, const char* diagonal, double* e_opposite, double* e_same, int32_t nc,
                        int32_t na, int32_t nv, int32_t M);
// Closed shell on the pair-local fit: S holds blocks o < nc + na of nv x M
// with the fit coefficients c(m|a o) and V is the metric itself (third
// triangle of the metric record), so (ka|jb) = S_k[a] V S_j[b]. Writes the
// amplitude-contracted blocks G (out, declared here; core blocks zero) as
// V Gamma_j with Gamma_j(b, m) = 4 sum over k, a of T_kj(a, b) S_k(a, m), and
// "PMM" = 0.5 sum over j of Gamma_j^T S_j (packed lower triangle, replaced);
// A is scratch (declared and freed here). *e2 (master) = the closed-shell
// second-order energy; the diagonal as for ri_mp2_pair_loop_a.
void ri_mp2_pair_fit_energy(const char* S, const char* G, const char* A, const char* metric, const char* pmm,
                            const char* energies, const char* diagonal, double* e2, int32_t nc, int32_t na,
                            int32_t nv, int32_t M);
// The robust form with the stored-integral blocks R as well: A_j = R_j -
// 0.5 S_j V (scratch), (ka|jb) = S_k[a] A_j[b] + A_k[a] S_j[b]; GS_j = 4 sum
// T_kj S_k and GA_j = 4 sum T_kj A_k; GS is written as it is, GA as GA_j -
// 0.5 GS_j V; "PMM" (replaced) = -0.5 sum over j of GS_j^T S_j.
void ri_mp2_pair_fit_energy_robust(const char* R, const char* S, const char* GS, const char* GA, const char* A,
                                   const char* metric, const char* pmm, const char* energies, const char* diagonal,
                                   double* e2, int32_t nc, int32_t na, int32_t nv, int32_t M);
// One spin ("this") of an open shell with its opposite-spin partner; the
// opposite-spin energy is the sum of the halves of the two calls (alpha
// first with add_pmm 0, then beta with add_pmm 1).
void ri_mp2_pair_loop_b(const char* R_other, const char* R_this, const char* P_this, const char* Q_this,
                        const char* metric, const char* pmm, const char* energies_other, const char* energies_this,
                        const char* diagonal_this, double* e_opposite_half, double* e_same_this, int32_t nc,
                        int32_t na_other, int32_t na_this, int32_t nv_other, int32_t nv_this, int32_t M,
                        int32_t add_pmm);
// One closed-shell pair (k, j): K[b][a] = (ka|jb); T[b][a] = (2 (ka|jb) -
// (kb|ja)) / D; the energies are set, the diagonals accumulated.
void ri_mp2_pair_kernel(double* e_opposite, double* e_same, double* T, double* d_occ, double* d_virt,
                        const double* K, const double* e_occ, const double* e_virt, int32_t k, int32_t j,
                        int32_t nv);
// Stops the run (message on the master) unless every pair denominator of
// the occupied energies eo1, eo2 and the virtual energies ev1, ev2 is
// negative. All nodes call it with the same energies.
void ri_mp2_check_denominators(const double* eo1, int32_t no1, const double* eo2, int32_t no2, const double* ev1,
                               int32_t nv1, const double* ev2, int32_t nv2);

}  // namespace kelvane
