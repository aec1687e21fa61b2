// CIS-DFT excited states of a closed-shell Kohn-Sham reference: each state
// is a normalised amplitude vector T_i over the occupied-virtual pairs; its
// hole and particle densities make a mixed determinant M_i (alpha: ground +
// hole + particle, beta: ground) and a triplet determinant T'_i (alpha:
// ground + particle, beta: ground + hole), and the state energy is the
// spin-purified E_i = 2 E(M_i) - E(T'_i) with the fitted Kohn-Sham energy.
// The amplitudes are optimised state by state, orthogonal to the lower
// states, by preconditioned gradient steps with DIIS.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

struct FunctionalDescriptor;
struct ScfData;

// Refuses, before the SCF, what the model cannot do (a gradient, an open
// shell, a relativistic level, a hybrid functional, no states).
void resp_check_cis_dft_request(const ScfData& scf, const FunctionalDescriptor& functional, int32_t nstates,
                                int32_t four, int32_t level);

// The state energies E_i (K of them, master) of the amplitudes T (K rows of
// o v, master) and, with `sigma` given, the halves of their derivatives
// T_i F_i^vv - F_i^oo T_i before any projection. nuclear: the
// nuclear-repulsion energy. Collective.
void resp_cis_dft_energies(const ScfData& scf, const FunctionalDescriptor& functional, double nuclear,
                           const std::vector<double>& T, int32_t K, std::vector<double>& energies,
                           std::vector<double>* sigma, bool print);

// The whole model after a converged SCF: iterations, state lines; returns
// the state energies on the master. e_scf: the ground-state energy.
std::vector<double> resp_cis_dft(const ScfData& scf, const FunctionalDescriptor& functional, double nuclear,
                                 double e_scf, int32_t K);

}  // namespace kelvane
