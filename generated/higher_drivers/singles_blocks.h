// The 21 alpha/beta blocks of the drivers that read no oooo and no vvvv
// integrals (CIS(DT), CIS2): the six Fock blocks, then vooo (aa, bb, ab,
// ba), vvoo (aa, bb, ab), vovo (aa, bb, ab, ba), vvvo (aa, bb, ab, ba).
#pragma once

#include <cstdint>

namespace kelvane {

enum GenBlock21 : int32_t {
  kU21ooa, kU21oob, kU21voa, kU21vob, kU21vva, kU21vvb,
  kU21voooaa, kU21vooobb, kU21voooab, kU21voooba,
  kU21vvooaa, kU21vvoobb, kU21vvooab,
  kU21vovoaa, kU21vovobb, kU21vovoab, kU21vovoba,
  kU21vvvoaa, kU21vvvobb, kU21vvvoab, kU21vvvoba, kU21Count
};

// Their sizes in doubles; returns the total.
int64_t gen_block21_sizes(int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int64_t sizes[kU21Count]);

}  // namespace kelvane
