// RI-MP2 relaxed densities: the dense kernels over molecular orbitals that
// turn the pair-loop results into the unrelaxed correlation density, the
// energy-weighted density, the right-hand side and the products of the
// orbital-response (Z-vector) equations, and the relaxed densities in the
// orbital basis. Matrices over the molecular orbitals use the orbital order
// (core, active occupied, virtual); packed records hold the lower triangle.
// Orbital records hold orbital x at row x (N coefficients); "Y" and column
// records hold column x of their matrix at row x. An occupied x virtual
// block is No rows of nv values at the given offset (in doubles).
//
// The Lagrangian of one spin with scale s (0.5 closed shell, 1 open shell):
// L(x, y) = s sum over mu of C(mu, x) Y(mu, y).
//
// All nodes call every kernel; the master reads, computes and writes, the
// other nodes return at once.
#pragma once

#include <cstdint>

namespace kelvane {

// D_mo and W_mo written whole, the Z block at z_offset (No = nc + n_active):
// the off-diagonal active and virtual elements of D from the antisymmetric
// part of L over the orbital-energy gap (0 where the gap is not larger than
// gap_min), their diagonals s d_x from the pair-loop diagonal, the
// core-active elements L(I, i) / (2 (e_i - e_I)); W from the symmetric part
// of L; Z(i, a) = (L(i, a) - L(a, i)) / 2 (L(I, a) / 2 for core I). A core
// level that comes within gap_min of an active level stops the run with a
// message (the frozen-core quotient is not defined).
void ri_mp2_relaxed_density_terms(const char* d_mo, const char* w_mo, const char* z, const char* y,
                                  const char* diagonal, const char* c, const char* e, double s, double gap_min,
                                  int32_t N, int32_t nc, int32_t n_active, int32_t z_offset);
// Dna (row x) = sum over y of C(., y) D(y, x); D_ao = C D C^T (packed).
void ri_back_transform_density(const char* d_mo, const char* dna, const char* d_ao, const char* c, int32_t N);
// The same for the symmetric matrix whose occupied-virtual blocks hold the
// rotation block X at x_offset (zero diagonal blocks).
void ri_rotation_density(const char* x, const char* dna, const char* d_ao, const char* c, int32_t N, int32_t No,
                         int32_t x_offset);
// out block (No x nv at out_offset) = [old if add] + alpha C_v^T G, G(., i) =
// F(., i) + J C(., i) for the first No rows of the column record F.
void ri_fock_response_ov(const char* out, const char* f, const char* j, const char* c, double alpha, int32_t N,
                         int32_t No, int32_t out_offset, int32_t add);
// The occupied block of W_mo (its first No(No+1)/2 values) += alpha
// sum over mu of C(mu, i) G(mu, j), i >= j.
void ri_fock_response_oo(const char* w_mo, const char* f, const char* j, const char* c, double alpha, int32_t N,
                         int32_t No);
// YK block += (e_a - e_i) XK block (energies: No occupied, then nv virtual).
void ri_add_gap_term(const char* yk, const char* xk, const char* e, int32_t No, int32_t nv, int32_t offset);
// D_mo: occupied-virtual block := -X, occupied diagonal += 1; then W_mo gains
// -(e_x + e_y) D(x, y) / 2 in the occupied and virtual blocks and
// -e_i D(a, i) in the occupied-virtual block.
void ri_mp2_relax_density(const char* d_mo, const char* w_mo, const char* x, const char* e, int32_t N, int32_t No,
                          int32_t x_offset);
// D_spin = C D_mo C^T; D_total = [old if add] + s D_spin; D_scf = the SCF
// density of the spin; the first packed matrix of D_scf_total = [old if add]
// + s D_scf.
void ri_mp2_final_densities(const char* d_mo, const char* d_spin, const char* d_total, const char* d_scf,
                            const char* d_scf_total, const char* c, double s, int32_t N, int32_t No, int32_t add);
// W = [old if add] + s C W_mo C^T.
void ri_energy_weighted_density_ao(const char* w_mo, const char* w, const char* c, double s, int32_t N,
                                   int32_t add);

}  // namespace kelvane
