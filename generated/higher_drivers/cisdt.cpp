// CISDT of several states in spin orbitals.
#include "generated/higher_drivers/cisdt.h"

#include "generated/higher_drivers/spin_orbital_ladder.h"

namespace kelvane {

void gen_s_cisdt(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie) {
  static const GenLadderStyle kStyle = {"CISDT", 3, 1, 1e-12, false, true, false, ","};
  gen_s_ci_ladder(kStyle, blocks, energy, no, nv, ne, ie);
}

}  // namespace kelvane
