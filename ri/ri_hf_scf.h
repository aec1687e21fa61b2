// Hartree-Fock with fitted (RI) Coulomb and exchange terms for closed
// shells, restricted open shells and unrestricted orbitals: the stored
// three-centre integrals with quasi-Newton orbital steps (ri_hf_scf) or with
// DIIS extrapolation of the Fock matrix (ri_hf_scf_diis), and the
// integral-direct variant (ri_hf_scf_integral_direct). Ordinary iterations
// use the exchange operator on the occupied orbitals; the converged
// iteration is followed by one final pass with the full exchange matrix and
// the diagonalisation that leaves canonical orbitals.
//
// With the gradient flag the drivers leave the gradient densities: the
// stored drivers replace "VMNN" by the three-index density P(m|nn') and
// write "PMM"; the integral-direct driver leaves "VmnoA"/"VmnoB" holding the
// exchange part of the three-index density, "dJ" and "PMM". The energies
// behind the pointers are those of the final SCF pass whether or not a
// gradient is asked for. All nodes call together; the master prints and
// holds the energies.
#pragma once

#include <cstdint>

namespace kelvane {

// Energies, counts and options shared by the three drivers.
struct RiHfEnergies {
  double* total;
  double* one_electron;
  double* coulomb;
  double* exchange;
  const double* constant;
};

void ri_hf_scf(const char* overlap, const char* hamiltonian, const char* layout, const char* values,
               const char* metric, const char* ca, const char* cb, const char* ea, const char* eb, const char* da,
               const char* db, const char* fa, const char* fb, const char* d, const char* w, const char* fj,
               const char* fkno_a, const char* fkno_b, const char* vmno_a, const char* vmno_b, const char* vmoo_a,
               const char* vmoo_b, const char* pmno_a, const char* pmno_b, const char* pmoo_a, const char* pmoo_b,
               const char* pmm, const char* scf_g, const char* scf_x, const char* scf_z, RiHfEnergies energies,
               int32_t na, int32_t nb, int32_t n, int32_t restricted, int32_t m, double threshold,
               int32_t iteration_limit, int32_t gradient);

void ri_hf_scf_diis(const char* overlap, const char* hamiltonian, const char* layout, const char* values,
                    const char* metric, const char* ca, const char* cb, const char* ea, const char* eb,
                    const char* da, const char* db, const char* fa, const char* fb, const char* d, const char* w,
                    const char* fj, const char* fkno_a, const char* fkno_b, const char* vmno_a, const char* vmno_b,
                    const char* vmoo_a, const char* vmoo_b, const char* pmno_a, const char* pmno_b,
                    const char* pmoo_a, const char* pmoo_b, const char* pmm, const char* diis_fa,
                    const char* diis_fb, const char* diis_ga, const char* diis_gb, const char* diis_ca,
                    const char* diis_cb, RiHfEnergies energies, int32_t na, int32_t nb, int32_t n,
                    int32_t restricted, int32_t m, double threshold, int32_t iteration_limit, int32_t gradient);

void ri_hf_scf_integral_direct(const char* molecule, const char* basis, const char* fit_basis, const char* owners,
                               const char* partners, const char* overlap, const char* hamiltonian,
                               const char* metric, const char* ca, const char* cb, const char* ea, const char* eb,
                               const char* da, const char* db, const char* fa, const char* fb, const char* d,
                               const char* w, const char* dj_density, const char* fj, const char* fkno_a,
                               const char* fkno_b, const char* vmno_a, const char* vmno_b, const char* vmoo_a,
                               const char* vmoo_b, const char* pmoo_a, const char* pmoo_b, const char* dj_fit,
                               const char* pmm, const char* scf_g, const char* scf_x, const char* scf_z,
                               RiHfEnergies energies, int32_t na, int32_t nb, int32_t n, int32_t restricted,
                               int32_t m, int32_t relativistic, double cutoff, double threshold,
                               int32_t iteration_limit, int32_t gradient);

}  // namespace kelvane
