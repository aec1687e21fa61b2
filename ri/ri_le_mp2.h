// Closed-shell MP2 with the Hartree-Fock orbital response on the pair-local
// fit (theory "LEMP2_N3"): every four-index integral is c V c with the
// pair-local fit coefficients c and the metric V. The energy, the relaxed
// one-particle density "D" ("Da" the alpha half), the energy-weighted
// density "W" and, with the gradient flag, "PMM" and the coefficient record
// rewritten with the three-index gradient density. All nodes call together;
// the master prints and holds the energy.
#pragma once

#include <cstdint>

namespace kelvane {

// The driver. energy: in, the SCF energy; out (master), plus E2. nc frozen
// core orbitals, nact correlated occupied ones.
void ri_mp2_hf_response(double* energy, int32_t nc, int32_t nact, int32_t N, int32_t M, int32_t gradient,
                        double threshold);

// The robust form (theory "LE2MP2_N3") with the stored three-centre
// integrals "IMNN", "VMNN"; with the gradient flag "VMNN" is rewritten with
// its gradient density as well.
void ri_mp2_hf_response_robust(double* energy, int32_t nc, int32_t nact, int32_t N, int32_t M, int32_t gradient,
                               double threshold);

}  // namespace kelvane
