// The orbital side of an MCSCF pass: the generalized Fock matrix, the
// orbital gradient with its diagonal preconditioner, natural active
// orbitals and the end densities.
//
// Orbitals: n rows of n coefficients, rows 0 .. Nc-1 inactive (i), Nc ..
// Nc+No-1 active (t, u), the rest virtual (a). The active orbitals fall into
// the classes [0, Nb), [Nb, Na), [Na, No) of the reference occupation.
//
// Orbital rotation vector (gradient, preconditioner, step): four blocks,
//   inactive-active  Nc No          (i, t) at i No + t
//   active-active    No(No+1)/2     (t, u), t >= u, at t(t+1)/2 + u
//   inactive-virtual Nc Nv          (i, a) at i Nv + a
//   active-virtual   No Nv          (t, a) at t Nv + a
// Generalized-Fock record: n rows of n values over basis functions, row p
// = Y_p; G_pq = sum_mu Y_p(mu) C(mu, q) (0 for virtual p).
#pragma once

#include <cstdint>

namespace kelvane {

// Length of the orbital rotation vector.
int64_t corr_mcscf_rotation_length(int32_t n, int32_t Nc, int32_t No);

// Collective. The active Fock record becomes F = F_c + F_o; active row t of
// the generalized-Fock record gains 1/2 sum_u (F_c C_u)(mu) D_w(u, t).
void corr_mcscf_generalized_fock(const char* gfock, const char* core_fock, const char* active_fock,
                                 const char* orbitals, const char* active_density, int32_t n, int32_t Nc, int32_t No);
// Collective. Writes the gradient, the inactive rows Y_i = F C_i and *gmax
// (on every node); with `first` set it first makes the inactive and the
// virtual orbitals canonical (orbital and orbital-energy records) and
// writes the diagonal preconditioner.
void corr_mcscf_orbital_gradient(const char* gradient, const char* preconditioner, const char* gfock, const char* fock,
                                 const char* orbitals, const char* energies, double* gmax, int32_t n, int32_t Nc,
                                 int32_t No, int32_t Na, int32_t Nb, int32_t first);
// Master only: active orbitals to natural orbitals (one block when the CI of
// excitation level nci is complete in the active space, else one block per
// class) and the printed occupations.
void corr_mcscf_natural_orbitals(const char* orbitals, const char* active_density, int32_t n, int32_t Nc, int32_t No,
                                 int32_t Na, int32_t Nb, int32_t nci);
// Collective. D, D/2, Da, Db and the energy-weighted density W over basis
// functions from the final orbitals, active densities and generalized Fock
// rows.
void corr_mcscf_final_densities(const char* half_density, const char* alpha_density, const char* beta_density,
                                const char* total_density, const char* energy_weighted, const char* alpha_active,
                                const char* beta_active, const char* active_density, const char* gfock,
                                const char* orbitals, int32_t n, int32_t Nc, int32_t No);

}  // namespace kelvane
