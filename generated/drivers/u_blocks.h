// The alpha/beta input blocks that the U_ MP2 and CIS drivers read alike:
// the four Fock blocks and three doubles-shaped blocks with the extents of
// the aa (Nva, Nva, Noa, Noa), bb and ab (Nva, Nvb, Noa, Nob) amplitudes.
#pragma once

#include <cstdint>

namespace kelvane {

// The 27 Fock and two-electron blocks of the alpha/beta engine in the order
// of their record names.
enum GenUBlock : int32_t {
  kFooa, kFoob, kFvoa, kFvob, kFvva, kFvvb,
  kOOaa, kOObb, kOOab, kVOaa, kVObb, kVOab, kVOba, kVVOOaa, kVVOObb, kVVOOab,
  kVOVOaa, kVOVObb, kVOVOab, kVOVOba, kVVVOaa, kVVVObb, kVVVOab, kVVVOba, kVVVVaa, kVVVVbb, kVVVVab,
  kUBlockCount
};

// Doubles of each of the 27 blocks.
void gen_u_block_sizes(int64_t n[kUBlockCount], int64_t oa, int64_t ob, int64_t va, int64_t vb);

struct GenUBlocks {
  double *fooa, *foob, *fvva, *fvvb, *raa, *rbb, *rab;
  int64_t naa, nbb, nab;  // sizes of the three four-index blocks
  double* end;            // the first double after them
};

// Doubles of the three four-index blocks (one set of aa, bb, ab amplitudes),
// and of all seven blocks.
int64_t gen_u_amplitude_doubles(int32_t noa, int32_t nob, int32_t nva, int32_t nvb);
int64_t gen_u_blocks_doubles(int32_t noa, int32_t nob, int32_t nva, int32_t nvb);

// Reads the records named Fooa, Foob, Fvva, Fvvb, then the aa, bb and ab
// blocks into consecutive areas from `base`.
GenUBlocks gen_read_u_blocks(double* base, const char* const names[7], int32_t noa, int32_t nob, int32_t nva,
                             int32_t nvb);

}  // namespace kelvane
