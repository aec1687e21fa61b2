// The HF2 method: a restricted (open-shell) SCF inside the space of the core
// and minimal valence orbitals, a second-order energy for the coupling of
// the occupied orbitals to the outer orbitals, and the relaxation of the
// orbitals against that correction (coupled-perturbed equations of the
// minimal-space SCF), which leaves everything its analytic gradient needs.
//
// Orbital records hold N orbitals of N coefficients, orbital after orbital.
// Orbital classes in orbital order: Nc core, nd = Nb - Nc doubly occupied
// (d), ns = Na - Nb singly occupied (s), nu = Nc + No - Na unoccupied
// minimal valence (u), nx = N - Nc - No outer (x). The orbital-derivative
// record "Y" (N x N) holds in row p the derivative of the energy with
// respect to the coefficients of orbital p.
//
// Valence rotation vectors (nrot = nd ns + nd nu + ns nu): block (d,s) with
// (i,t) at i ns + t, then (d,u) with (i,a) at nd ns + i nu + a, then (s,u)
// with (t,a) at nd ns + nd nu + t nu + a.
//
// Every routine is called by all nodes with the same arguments; the master
// reads and writes the records and computes, the Fock builds and the other
// SCF record operations they call are collective.
#pragma once

#include <cstdint>

namespace kelvane {

// ------------------------------------------------------------ orbital space

// N orbitals orthonormal in S, built block by block over the functions of
// `classes` (core, minimal valence, the rest): each block's functions with
// the earlier orbitals projected out, orthonormalised symmetrically. Prints
// " Nc=%d No=%d Nv=%d". Linearly dependent functions in a block stop the run
// with a message.
void scf_block_orthonormal_basis(const char* out, const char* overlap, const char* classes, int32_t nc,
                                 int32_t no, int32_t n);
// Packed diagonal D_kk = occ_k / 2 (master only).
void scf_density_from_occupations(const char* out, const char* occupations, int32_t n);
// Rows 0 .. k-1 of Y become beta y_p + alpha F c_p (old rows not read for
// beta 0); the other rows stay.
void scf_add_fock_times_orbitals(const char* fock, const char* orbitals, const char* y, double alpha, double beta,
                                 int32_t n, int32_t k);
// W = sum_pq L_pq c_p c_q^T with m_pq = c_p . y_q: inside a class (core,
// minimal valence, outer) L_pq = -(m_pq + m_qp)/4, from a lower class p to a
// higher class q L_pq = L_qp = -m_pq/2.
void scf_hf2_energy_weighted_density(const char* out, const char* y, const char* orbitals, int32_t nc,
                                     int32_t no, int32_t n);

// ------------------------------------------------------------ valence rotations

// G_pq = c_q . y_p - y_q . c_p, p in the lower class.
void scf_rohf_lagrangian_gradient(const char* out, const char* y, const char* orbitals, int32_t n, int32_t nc,
                                  int32_t nd, int32_t ns, int32_t nu);
// scale G / gap: (d,s) e_t - e_i, (d,u) 2 (e_a - e_i), (s,u) e_a - e_t; the
// energies from element nc. A vanishing gap stops the run with a message.
void scf_rohf_diagonal_step(const char* out, const char* rotation, const char* energies, double scale, int32_t nc,
                            int32_t nd, int32_t ns, int32_t nu);
// First-order alpha and beta density changes (packed) of the rotation, times
// scale.
void scf_rohf_rotation_densities(const char* out_alpha, const char* out_beta, const char* orbitals,
                                 const char* rotation, double scale, int32_t n, int32_t nc, int32_t nd, int32_t ns,
                                 int32_t nu);
// Fock-operator part of the orbital Hessian times the rotation.
void scf_rohf_hessian_fock(const char* out, const char* rotation, const char* fa, const char* fb,
                           const char* orbitals, int32_t n, int32_t nc, int32_t nd, int32_t ns, int32_t nu);
// Adds the two-electron part from the response Fock matrices F1a, F1b.
void scf_rohf_hessian_two_electron(const char* inout, const char* f1a, const char* f1b, const char* orbitals,
                                   int32_t n, int32_t nc, int32_t nd, int32_t ns, int32_t nu);
// Adds scale times the Fock terms of the rotation to the valence rows of Y.
void scf_rohf_rotation_fock_terms(const char* y, const char* orbitals, const char* rotation, const char* fa,
                                  const char* fb, double scale, int32_t n, int32_t nc, int32_t nd, int32_t ns,
                                  int32_t nu);

// ------------------------------------------------------------ second order

// Solves Fo X - X Fv = G (X, G rows x columns, Fo and Fv packed) by
// preconditioned conjugate gradients, printing " it=%2d: g=%14.12lf" per
// iteration; stops at the limit without error. A vanishing diagonal gap
// stops the run with a message. Collective.
void scf_solve_response_pcg(double* x, const double* g, const double* fo, const double* fv, int32_t rows,
                            int32_t columns, int32_t limit, double tolerance);
// E2a (doubly occupied) and E2b (singly occupied) second-order energies of
// the outer orbitals, their Fock-matrix derivatives D1a, D1b (packed) and
// rows nc .. n-1 of their orbital derivative Y.
void scf_hf2_second_order_terms(const char* fa, const char* fb, const char* orbitals, const char* d1a,
                                const char* d1b, const char* y, double* e2a, double* e2b, int32_t n, int32_t nc,
                                int32_t no, int32_t nd, int32_t ns);
// Central-difference checks (h = 1e-4) of those derivatives; each prints the
// numerical matrix and "... max=%7.1e" of the difference, and returns that
// maximum (master).
double scf_check_fock_derivative(const char* fa, const char* fb, const char* orbitals, const char* d1a,
                                 const char* d1b, const char* y, int32_t n, int32_t nc, int32_t no, int32_t nd,
                                 int32_t ns, int32_t which);
double scf_check_orbital_derivative(const char* fa, const char* fb, const char* orbitals, const char* d1a,
                                    const char* d1b, const char* y, int32_t n, int32_t nc, int32_t no, int32_t nd,
                                    int32_t ns);
double scf_check_total_orbital_derivative(const char* h, const char* integrals, const char* fa, const char* fb,
                                          const char* orbitals, const char* da, const char* db, const char* y,
                                          int32_t n, int32_t nc, int32_t no, int32_t nd, int32_t ns);

// ------------------------------------------------------------ the method

// The HF2 SCF with stored integrals; see the file comment. On return *total
// holds E0 + E2, "Da", "Db", "D" the relaxed densities, "W" the
// energy-weighted density and the integral record the two-particle density.
void scf_hf2(const char* overlap, const char* h, const char* integrals, const char* classes,
             const char* occupations, const char* bnn, const char* ca, const char* ea, const char* y, const char* fa,
             const char* fb, const char* da, const char* db, const char* d, const char* w, const char* d0,
             const char* f0, const char* fj, const char* f1a, const char* f1b, const char* d1a, const char* d1b,
             const char* x1a, const char* x1b, const char* g, const char* x, const char* z, double* total,
             double* one_electron, double* coulomb, double* exchange, const double* constant, double threshold,
             int32_t na, int32_t nb, int32_t nc, int32_t no, int32_t n, int32_t iteration_limit);

}  // namespace kelvane
