// MP2 energies of the three flavours of the generated engines.
#include "generated/drivers/mp2.h"

#include <cstdio>

#include "generated/drivers/u_blocks.h"
#include "generated/setup/amplitude_kernels.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

void gen_s_mp2(const char* foo, const char* fvv, const char* rvvoo, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv, n = v * v * o * o;
  double* Foo = mem_take(o * o + v * v + n);
  double* Fvv = Foo + o * o;
  double* R = Fvv + v * v;
  rec_read(foo, 0, Foo, 8 * o * o);
  rec_read(fvv, 0, Fvv, 8 * v * v);
  rec_read(rvvoo, 0, R, 8 * n);
  double e2 = 0.0;
  const double* r = R;
  for (int32_t j = 0; j < no; ++j)
    for (int32_t i = 0; i < no; ++i) {
      const double fij = Foo[i * (o + 1)] + Foo[j * (o + 1)];
      for (int32_t b = 0; b < nv; ++b)
        for (int32_t a = 0; a < nv; ++a, ++r) e2 += ((0.25 * *r) * *r) / (fij - Fvv[a * (v + 1)] - Fvv[b * (v + 1)]);
    }
  std::printf(" E2=%12.8lf\n", e2);
  mem_release(Foo);
}

void gen_u_mp2(const char* fooa, const char* foob, const char* fvva, const char* fvvb, const char* rvvooaa,
               const char* rvvoobb, const char* rvvooab, int32_t noa, int32_t nob, int32_t nva, int32_t nvb) {
  double* base = mem_take(gen_u_blocks_doubles(noa, nob, nva, nvb) + gen_u_amplitude_doubles(noa, nob, nva, nvb));
  const char* const names[7] = {fooa, foob, fvva, fvvb, rvvooaa, rvvoobb, rvvooab};
  const GenUBlocks b = gen_read_u_blocks(base, names, noa, nob, nva, nvb);
  double* Taa = b.end;
  double* Tbb = Taa + b.naa;
  double* Tab = Tbb + b.nbb;
  vec_fill(Taa, 0.0, b.naa + b.nbb + b.nab);
  gk_u_amp_t2_update(Taa, Tbb, Tab, b.raa, b.rbb, b.rab, b.fooa, b.foob, b.fvva, b.fvvb, 0.0, noa, nob, nva, nvb);
  const double e2 = vec_dot(Taa, b.raa, b.naa) / 4 + vec_dot(Tbb, b.rbb, b.nbb) / 4 + vec_dot(Tab, b.rab, b.nab);
  std::printf("\n E2=%12.8lf\n\n", e2);
  std::fflush(stdout);
  mem_release(base);
}

}  // namespace kelvane
