/*
 * Looks up one element parameter per atom and stops at the first atom whose value is unusable, so
 * entries after that atom stay unwritten.
 */
#include "qmmodel/atom_radii.h"

#include <cstdio>

#include "molecule/elements.h"
#include "runtime/runtime.h"

namespace kelvane {

int32_t qm_get_atom_radii(double* radii, const int32_t* z, QmData* data, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const int32_t slot = qm_slot_of(data, z[i]);
    const double* r0 = slot < 0 ? nullptr : qm_element_values(data, kQmR0, slot);
    radii[i] = r0 != nullptr ? r0[0] : 0.0;
    // The negated test also rejects a NaN, which a plain radii[i] < 0.5 would let through; an
    // absent parameter was stored as 0.0 and fails here too.
    if (!(radii[i] >= 0.5)) {
      if (run_state.master) {
        if (r0 == nullptr)
          std::printf(" The QM parameters give element %s no radius \"r0\": the sparse QM theories need one.\n",
                      mol_element_symbol(z[i]));
        else
          std::printf(" The QM parameters give element %s the radius \"r0\" %.6g bohr; the sparse QM theories "
                      "need at least 0.5.\n",
                      mol_element_symbol(z[i]), radii[i]);
        std::fflush(stdout);
      }
      return -1;
    }
  }
  return 0;
}

}  // namespace kelvane
