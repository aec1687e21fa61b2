// Hartree-Fock on the full-space arrays: the closed-shell solver (diagonal
// Newton steps in canonical orbitals) and the restricted open-shell solver
// (Newton steps from a preconditioned conjugate-gradient solve with the
// exact orbital Hessian applied as a product).
//
// Orbitals are rows of N coefficients in the order doubly occupied (Nd,
// core included), singly occupied (Ns), virtual (Nv = N - Nd - Ns). An
// orbital step is one vector of three row-major blocks ds (Nd x Ns), dv
// (Nd x Nv), sv (Ns x Nv); an element x at (p, q) rotates the pair
// c_p <- cos x c_p + sin x c_q, c_q <- cos x c_q - sin x c_p.
#pragma once

#include <cstdint>

namespace kelvane {

// Records: overlap, core Hamiltonian (N x N), integrals (N^4), orbitals
// (N x N, read as the start and written back), orbital energies (N).
void oo_solve_closed_shell_hf(const char* S, const char* H, const char* V, const char* C, const char* e,
                              double* energy, double nuclear_repulsion, int32_t N, int32_t Nd);
void oo_solve_open_shell_hf(const char* S, const char* H, const char* V, const char* C, const char* e,
                            double* energy, double nuclear_repulsion, int32_t N, int32_t Nd, int32_t Ns);

// Electronic energy, half the orbital gradient (dE = 2 dot(G, kappa)) and
// the diagonal blocks of the average Fock matrix.
void oo_evaluate_open_shell_gradient(double* energy, double* G_ds, double* G_dv, double* G_sv, double* Fdd,
                                     double* Fss, double* Fvv, const double* H, const double* V, const double* C,
                                     int32_t N, int32_t Nd, int32_t Ns);
// HX (overwritten) for the energy along exp(tX):
// E + 2t dot(G, X) + t^2 dot(X, HX) + O(t^3).
void oo_apply_open_shell_hessian(double* HX_ds, double* HX_dv, double* HX_sv, const double* X_ds,
                                 const double* X_dv, const double* X_sv, const double* H, const double* V,
                                 const double* C, int32_t N, int32_t Nd, int32_t Ns);
// Prints the explicit Hessian and its antisymmetric part.
void oo_print_open_shell_hessian(const double* H, const double* V, const double* C, int32_t N, int32_t Nd,
                                 int32_t Ns);
// Zeros of the three density records (N^2, N^2, N^4 doubles).
void oo_clear_full_space_densities(const char* W, const char* D, const char* P, const char* C, const char* e,
                                   int32_t N, int32_t Nd, int32_t Ns);

}  // namespace kelvane
