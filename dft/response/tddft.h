// Time-dependent density functional theory on the fitted Kohn-Sham
// reference: the lowest excitation energies from the symmetric eigenproblem
// Omega F = w^2 F, Omega = Delta^1/2 (Delta + K) Delta^1/2, with Delta the
// occupied-virtual orbital-energy gaps and K the fitted Coulomb plus
// exchange-correlation response (no exact exchange). Closed shells give the
// singlet states, unrestricted references all states of both spins.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

struct FunctionalDescriptor;
struct ScfData;

// Refuses before the SCF what TDDFT cannot do (restricted open shell, a
// hybrid functional, no states, a selected state outside 1 .. nstates);
// message and stop.
void resp_check_tddft_request(const ScfData& scf, const FunctionalDescriptor& functional, int32_t nstates,
                              int32_t selected, int32_t level);

// The iteration alone: on the master the excitation energies w_k, the
// transition dipoles (3 per state) and the normalised roots of Omega (L per
// state). Collective.
// four: the relativistic level of the SCF (0 or 1).
void resp_tddft_states(const ScfData& scf, const FunctionalDescriptor& functional, int32_t nstates,
                       std::vector<double>& omega, std::vector<double>& dipoles, std::vector<double>& roots,
                       int32_t four = 0);

// The excitation energies of `nstates` states after a converged SCF: the
// iteration lines, the state compositions, the state lines and the
// "Electronic Spectrum" table. Returns w of state `selected` (counted from
// 0). e_scf: the ground-state energy. Every node calls it.
// With `selected_root` given, the master receives the normalised root of
// the selected state there.
double resp_tddft(const ScfData& scf, const FunctionalDescriptor& functional, double e_scf, int32_t nstates,
                  int32_t selected, std::vector<double>* selected_root = nullptr, int32_t four = 0);

// The relaxed gradient ("Gradient") and dipole ("Dipole") of the state
// `state` (counted from 0) with excitation energy omega and normalised root
// (master) from resp_tddft: the Z-vector equations, then the one-electron,
// fitted Coulomb and exchange-correlation terms of the relaxed densities.
// ecp: "ECP" or null. Collective.
void resp_tddft_gradient(const ScfData& scf, const FunctionalDescriptor& functional, const char* ecp, int32_t four,
                         int32_t state, double omega, const std::vector<double>& root);

}  // namespace kelvane
