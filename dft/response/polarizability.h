// Frequency-dependent polarisabilities of a closed-shell Kohn-Sham reference
// by linear response on the fitted Coulomb and exchange-correlation kernel:
// for every frequency the three field directions are solved in one subspace
// and contracted with the dipole and second-moment vectors.
#pragma once

#include <cstdint>

namespace kelvane {

struct FunctionalDescriptor;
struct ScfData;

// Prints the tensors (as polarisabilities: minus the second derivatives of
// the energy) for each of the `count` frequencies (hartree) and stores the
// second derivatives in "Polariz", 33 doubles per frequency: the packed
// alpha (6), the electric-magnetic tensor G (9) and the dipole-quadrupole
// tensor Q (18). G comes from the magnetic-field (London-orbital) integrals
// of the orbital and fitting bases. Collective.
void resp_dynamic_polarizabilities(const ScfData& scf, const FunctionalDescriptor& functional,
                                   const double* frequencies, int32_t count);

}  // namespace kelvane
