/*
 * Derives the sizes of the 21-block list from those of the 27-block list.
 */
#include "generated/higher_drivers/singles_blocks.h"

#include "generated/higher_drivers/frame.h"

namespace kelvane {

int64_t gen_block21_sizes(int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int64_t sizes[kU21Count]) {
  int64_t size27[kU27Count], total = 0;
  gen_block27_sizes(noa, nob, nva, nvb, size27);
  for (int k = 0; k < 6; ++k) sizes[k] = size27[k];
  // Entries 9 to 23 are copied, passing over oooo (6 to 8) and vvvv (24 to 26).
  for (int k = 0; k < 15; ++k) sizes[6 + k] = size27[kU27voooaa + k];
  for (int k = 0; k < kU21Count; ++k) total += sizes[k];
  return total;
}

}  // namespace kelvane
