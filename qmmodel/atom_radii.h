// The atom radii of the sparse QM path: the "r0" parameter of each atom's
// element, which sets the reach of the atom-pair patterns and the cut-offs.
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

// radii[i] = "r0" of atom i's element. Returns 0, or -1 as soon as an atom's
// radius is missing or below 0.5 bohr (the radii up to and including that
// atom are written, a missing one as 0); the master then prints a message
// naming the element, and the caller stops the run. n <= 0 returns 0.
int32_t qm_get_atom_radii(double* radii, const int32_t* z, QmData* data, int32_t n);

}  // namespace kelvane
