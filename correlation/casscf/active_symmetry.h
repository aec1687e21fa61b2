// The active orbitals of a CAS with every orbital active made fit for the
// CI by point-group symmetry: degenerate sets rotated into components of one
// symmetry each.
#pragma once

#include <cstdint>

namespace kelvane {

// Rotates each set of active orbitals of the orbital record (rows Nc to
// Nc + No of n) that the molecule's sign operations mix (degenerate
// orbitals, as the SCF and the re-canonicalisation leave them) into
// components that are each symmetric or antisymmetric under every
// operation; with `restart` the `states` CI vectors of the vector record
// are carried over to the rotated orbitals (the same states). `report`
// prints which orbitals were rotated. Nothing changes when every active
// orbital is already pure, when some set cannot be made pure or when the
// molecule has no symmetry. Master.
void casscf_adapt_active_symmetry(const char* orbitals, const char* vectors, int32_t states, int32_t n, int32_t Nc,
                                  int32_t No, int32_t Na, int32_t Nb, int32_t restart, int32_t report);

}  // namespace kelvane
