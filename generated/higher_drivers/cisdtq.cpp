// CISDTQ and CI12345 of several states in spin orbitals.
#include "generated/higher_drivers/cisdtq.h"

#include "generated/higher_drivers/spin_orbital_ladder.h"

namespace kelvane {

void gen_s_cisdtq(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie) {
  static const GenLadderStyle kStyle = {"CISDTQ", 4, 1, 1e-6, true, true, true, ","};
  gen_s_ci_ladder(kStyle, blocks, energy, no, nv, ne, ie);
}

void gen_s_ci12345(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie) {
  static const GenLadderStyle kStyle = {"CI12345", 5, 1, 1e-6, true, true, true, ","};
  gen_s_ci_ladder(kStyle, blocks, energy, no, nv, ne, ie);
}

}  // namespace kelvane
