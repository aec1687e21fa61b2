// The whole three-centre Coulomb tensor (mn|P) of a small molecule in memory,
// for the in-core programs of small cases.
#pragma once

#include "molecule/basis_record.h"

namespace kelvane {

// T (n(n+1)/2 x nfit, pair-major): (mn|P) with m >= n at
// (m(m+1)/2 + n) nfit + P; every element is written. The orbital and fitting
// bases describe the same atoms (centres from the orbital basis); threshold
// screens the primitive pairs (50 for the exponent cut when not positive).
// One process only: with more than one the run stops with a message.
// Timer "Coulomb-type Integrals".
void intd_coulomb_integrals_in_core(const Basis* basis, const Basis* fit, double* T, double threshold);

}  // namespace kelvane
