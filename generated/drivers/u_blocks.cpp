// Reading the alpha/beta input blocks of the U_ MP2 and CIS drivers.
#include "generated/drivers/u_blocks.h"

#include "runtime/runtime.h"

namespace kelvane {

void gen_u_block_sizes(int64_t n[kUBlockCount], int64_t oa, int64_t ob, int64_t va, int64_t vb) {
  // The order must be that of GenUBlock, which indexes the result. A forgotten entry would compile
  // and leave a zero at the end.
  const int64_t sizes[kUBlockCount] = {
      oa * oa, ob * ob, va * oa, vb * ob, va * va, vb * vb,
      oa * oa * oa * oa, ob * ob * ob * ob, oa * oa * ob * ob,
      va * oa * oa * oa, vb * ob * ob * ob, va * oa * ob * ob, vb * ob * oa * oa,
      va * va * oa * oa, vb * vb * ob * ob, va * vb * oa * ob,
      va * va * oa * oa, vb * vb * ob * ob, va * va * ob * ob, vb * vb * oa * oa,
      va * va * va * oa, vb * vb * vb * ob, va * va * vb * ob, vb * vb * va * oa,
      va * va * va * va, vb * vb * vb * vb, va * va * vb * vb};
  for (int k = 0; k < kUBlockCount; ++k) n[k] = sizes[k];
}

int64_t gen_u_amplitude_doubles(int32_t noa, int32_t nob, int32_t nva, int32_t nvb) {
  // Widened before multiplying: 1000 virtual and 50 occupied orbitals give 2.5e9 doubles, too many
  // for 32 bits.
  const int64_t oa = noa, ob = nob, va = nva, vb = nvb;
  return va * va * oa * oa + vb * vb * ob * ob + va * vb * oa * ob;
}

// The room `base` needs in gen_read_u_blocks. For noa, nob, nva, nvb = 3, 2, 3, 4 it is 38 Fock
// doubles plus 81 + 64 + 72, or 255.
int64_t gen_u_blocks_doubles(int32_t noa, int32_t nob, int32_t nva, int32_t nvb) {
  const int64_t oa = noa, ob = nob, va = nva, vb = nvb;
  return oa * oa + ob * ob + va * va + vb * vb + gen_u_amplitude_doubles(noa, nob, nva, nvb);
}

GenUBlocks gen_read_u_blocks(double* base, const char* const names[7], int32_t noa, int32_t nob, int32_t nva,
                             int32_t nvb) {
  const int64_t oa = noa, ob = nob, va = nva, vb = nvb;
  GenUBlocks b{};
  b.naa = va * va * oa * oa;
  b.nbb = vb * vb * ob * ob;
  b.nab = va * vb * oa * ob;
  const int64_t sizes[7] = {oa * oa, ob * ob, va * va, vb * vb, b.naa, b.nbb, b.nab};
  // Names, sizes and slots run in parallel. The slots point into the caller's buffer, so the
  // result is valid only as long as that is.
  double** slots[7] = {&b.fooa, &b.foob, &b.fvva, &b.fvvb, &b.raa, &b.rbb, &b.rab};
  double* p = base;
  for (int k = 0; k < 7; ++k) {
    *slots[k] = p;
    rec_read(names[k], 0, p, 8 * sizes[k]);
    p += sizes[k];
  }
  // Equals base plus gen_u_blocks_doubles, where a caller can place its next area.
  b.end = p;
  return b;
}

}  // namespace kelvane
