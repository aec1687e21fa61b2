// Orbital relaxation of correlated densities: from the orbital Lagrangian
// "ci.Wno" (W(mu, p), N x N, first index fastest; L(p, q) = sum_mu W(mu, p)
// C(mu, q)) and the correlation density blocks, the coupled-perturbed
// Hartree-Fock (Z-vector) equations for the occupied-virtual response are
// solved with the stored AO integrals, and the relaxed AO density "D", the
// energy-weighted density "W" and the separable pieces "ci.D0nn", "ci.D1nn"
// of the two-particle density are written (packed triangles).
//
// Occupied indices count from orbital 0 (core included: Nocc = Nc + No),
// virtual ones from Nocc.  Occupied-virtual vectors hold x(a, i) at
// a + Nv i.  The closed-shell work records "ci.Wvo" (3 slots) and "ci.Xvo"
// (2 slots) are declared with N x N slots: slot s starts at double s N^2.
// Every operation is collective unless it says master only; the master
// does the arithmetic, reads and writes the records and prints.
#pragma once

#include <cstdint>

namespace kelvane {

// ---------------------------------------------------------- relaxation
// Closed shell, canonical orbitals.  Prints "\n HF Response Contributions:"
// and one line " iter. %2d: g = %10.8lf" per iteration, and one more line
// when the limit is reached unconverged (the last solution is kept).
void cc_orbital_relaxation(const char* D, const char* W, const char* Doo, const char* Dvv,
                           const char* e, const char* Xvo, const char* Wvo, const char* Wno,
                           const char* C, const char* D0nn, const char* D1nn, const char* F1nn,
                           const char* integrals, int32_t N, int32_t Nc, int32_t No, int32_t Nv,
                           int32_t reference, int32_t limit, double threshold);

// Open shell: alpha and beta solved together (Xvoa.. with Nv_s x Nocc_s slots).
void cc_orbital_relaxation_open(const char* Da, const char* Db, const char* D, const char* Wnna,
                                const char* Wnnb, const char* W, const char* Dooa,
                                const char* Doob, const char* Dvva, const char* Dvvb,
                                const char* ea, const char* eb, const char* Xvoa,
                                const char* Xvob, const char* Wvoa, const char* Wvob,
                                const char* Wnoa, const char* Wnob, const char* Ca, const char* Cb,
                                const char* D0nna, const char* D0nnb, const char* D1nna,
                                const char* D1nnb, const char* F1nna, const char* F1nnb,
                                const char* integrals, int32_t N, int32_t Nc, int32_t Noa,
                                int32_t Nob, int32_t Nva, int32_t Nvb, int32_t limit,
                                double threshold);

// Closed shell with non-canonical orbitals (Nocc occupied): the fixed
// sequence of the Z-vector steps below.  D enters as the AO correlation
// density and leaves relaxed with the reference density added.
void cc_orbital_relaxation_local(const char* D, const char* W, const char* Wno, const char* C,
                                 const char* e, const char* Wvo, const char* Xvo,
                                 const char* integrals, const char* D0nn, const char* D1nn,
                                 const char* F1nn, int32_t N, int32_t Nocc, int32_t limit,
                                 double threshold);

// The densities of "CIS0" from the Nv x No block Dvo, without iterations.
void cc_cis0_response_densities(const char* D, const char* W, const char* Dvo, const char* C,
                                const char* D0nn, const char* D1nn, const char* Fa,
                                const char* F1nn, const char* integrals, int32_t N, int32_t Nc,
                                int32_t No);

// Master only: the n x n density block of orbitals first..first+n-1 from the
// Lagrangian (diagonal from d); pairs with |e_k - e_j| <= threshold get 0.
void cc_density_block_from_lagrangian(const char* out, const char* Wno, const char* C,
                                      const char* d, const char* e, double scale,
                                      double threshold, int32_t N, int32_t n, int32_t first);

// The last two steps of the local relaxation.
void cc_energy_weighted_density_to_ao(const char* W, const char* C, const char* e, int32_t N,
                                      int32_t Nocc);
void cc_add_reference_density(const char* D0nn, const char* D1nn, const char* D, const char* C,
                              int32_t N, int32_t Nocc);

// ---------------------------------------------------------- Z-vector steps
// Plain arrays: P(p,q) = -(M(p,q) - M(q,p)) / (2 (e_p - e_q)) (0 on the
// diagonal and where |e_p - e_q| <= threshold), Wout(p,q) = -(M(p,q) +
// M(q,p))/4 - P(p,q) (e_p + e_q)/2; n x n, first index fastest.
void ten_relax_diagonal_block(double* P, double* Wout, const double* M, const double* e,
                              int32_t n, double threshold);
// D += C_o P_oo C_o^T + C_v P_vv C_v^T; W := the MO energy-weighted matrix
// (packed); G(a,i) := (L(i,a) - L(a,i))/2 (slot 0).
void ten_relax_lagrangian_blocks(const char* D, const char* W, const char* Wno, const char* C,
                                 const char* G, const char* e, int32_t N, int32_t No);
// G (slot 0) += C_v^T F C_o.
void ten_add_fock_vo_block(const char* F, const char* C, const char* G, int32_t N, int32_t No);
// Slot `slot` of T := C_v^T F C_o.
void ten_fock_vo_block(const char* F, const char* C, const char* T, int32_t N, int32_t No,
                       int32_t slot);
// D := [D] + C_v x C_o^T + C_o x^T C_v^T, x slot `slot` of X.
void ten_add_vo_density(const char* D, const char* C, const char* X, int32_t N, int32_t No,
                        int32_t slot, int32_t accumulate);
// Master only: W(No + a, i) -= e_i X(a, i).
void ten_add_vo_energy_weighted(const char* W, const char* X, const char* e, int32_t N,
                                int32_t No);
// The occupied block of the packed W -= C_o^T F C_o.
void ten_subtract_fock_oo_block(const char* F, const char* C, const char* W, int32_t N,
                                int32_t No);
// Solves A X = -G by preconditioned conjugate gradients, (A p)(a,i) =
// (e_a - e_i) p(a,i) + [C_v^T F(C_v p C_o^T + C_o p^T C_v^T) C_o](a,i); one
// line " it. %2d: g=%7.1e" per iteration, one more line when the limit is
// reached unconverged (the last iterate is kept); a zero right-hand side
// gives X = 0.  The scratch record Z (3 slots) lives during the call.
void ten_solve_zvector_cg(const char* integrals, const char* F, const char* Dscratch,
                          const char* C, const char* e, const char* X, const char* G,
                          const char* Z, int32_t N, int32_t No, int32_t limit, double threshold);

}  // namespace kelvane
