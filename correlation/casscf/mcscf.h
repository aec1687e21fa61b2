// The MCSCF driver: a determinant CI in an active space of No orbitals
// (Na alpha, Nb beta electrons) over Nc doubly occupied inactive orbitals,
// all orbitals optimised for the weighted average of nstates CI energies
// by quasi-Newton steps on the orbital gradient.
#pragma once

#include <cstdint>

namespace kelvane {

// Collective. Records by name: overlap, core Hamiltonian, the stored
// integral list, orbitals ("Ca"), orbital energies, the end densities
// (alpha, beta, total, energy-weighted) and the six four-index records of
// the active-space transformation (created here, freed at the end). On the
// master energies[0 .. nstates-1] receives the state energies of the last
// pass. With two_particle_density set the integral list holds the
// two-particle density over basis functions afterwards. max_iterations
// must be at least 2 (the caller checks the input).
void corr_mcscf(const char* overlap, const char* hamiltonian, const char* integrals, const char* orbitals,
                const char* orbital_energies, const char* alpha_density, const char* beta_density,
                const char* total_density, const char* energy_weighted, const char* nnno, const char* nnoo,
                const char* nono, const char* nooo, const char* oooo, const char* density_oooo,
                const double* nuclear_repulsion, double* energies, const double* weights, int32_t Nc, int32_t No,
                int32_t Na, int32_t Nb, int32_t n, int32_t nci, int32_t nstates, double threshold,
                int32_t max_iterations, int32_t two_particle_density);

// Master only. The orbital step `step` (rotation-vector layout, F values)
// as casscf_rotate_orbitals reads it with its active pairs on: without the
// diagonal of the active-active block, written to `out` (F - No values).
void corr_mcscf_rotation_step(const char* step, const char* out, int32_t Nc, int32_t No, int64_t F);

}  // namespace kelvane
