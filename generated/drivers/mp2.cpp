// MP2 energies of the three flavours of the generated engines.
#include "generated/drivers/mp2.h"

#include <cstdio>

#include "generated/drivers/u_blocks.h"
#include "generated/setup/amplitude_kernels.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

// Evaluates second-order pair energies for spin orbitals and for separate alpha and beta blocks.
// The spin-orbital routine uses just the Fock diagonals and sums the energy straight from the
// integrals, keeping no amplitudes. The two unrestricted routines share a helper that reads the
// blocks, places the amplitudes behind them in one pool block and makes one update from zero; each
// then contracts amplitudes with integrals and releases that block. The diagonalising variant also
// analyses the alpha amplitudes before the release.
void gen_s_mp2(const char* foo, const char* fvv, const char* rvvoo, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv, n = v * v * o * o;
  double* Foo = mem_take(o * o + v * v + n);
  double* Fvv = Foo + o * o;
  double* R = Fvv + v * v;
  rec_read(foo, 0, Foo, 8 * o * o);
  rec_read(fvv, 0, Fvv, 8 * v * v);
  rec_read(rvvoo, 0, R, 8 * n);
  double e2 = 0.0;
  // r advances once per element, so the loops must follow the storage order, a fastest, then b, i
  // and j; moving a virtual loop outside the occupied ones would pair integrals with the wrong
  // denominators.
  const double* r = R;
  for (int32_t j = 0; j < no; ++j)
    for (int32_t i = 0; i < no; ++i) {
      // The stride o + 1 walks the diagonal. With fij = -2, both virtual energies 0.5 and an
      // integral of 0.6, the term is 0.25 * 0.36 / -3 = -0.03.
      const double fij = Foo[i * (o + 1)] + Foo[j * (o + 1)];
      for (int32_t b = 0; b < nv; ++b)
        for (int32_t a = 0; a < nv; ++a, ++r) e2 += ((0.25 * *r) * *r) / (fij - Fvv[a * (v + 1)] - Fvv[b * (v + 1)]);
    }
  std::printf(" E2=%12.8lf\n", e2);
  mem_release(Foo);
}

namespace {

// The alpha/beta input blocks and, after them, the first-order doubles Taa,
// Tbb, Tab of one Jacobi step from zero, in one pool block from `base`
// (the caller releases it).
struct UFirstOrder {
  double* base;
  GenUBlocks b;
  double *Taa, *Tbb, *Tab;
};

UFirstOrder u_first_order_doubles(const char* fooa, const char* foob, const char* fvva, const char* fvvb,
                                  const char* rvvooaa, const char* rvvoobb, const char* rvvooab, int32_t noa,
                                  int32_t nob, int32_t nva, int32_t nvb) {
  UFirstOrder f;
  f.base = mem_take(gen_u_blocks_doubles(noa, nob, nva, nvb) + gen_u_amplitude_doubles(noa, nob, nva, nvb));
  const char* const names[7] = {fooa, foob, fvva, fvvb, rvvooaa, rvvoobb, rvvooab};
  f.b = gen_read_u_blocks(f.base, names, noa, nob, nva, nvb);
  f.Taa = f.b.end;
  f.Tbb = f.Taa + f.b.naa;
  f.Tab = f.Tbb + f.b.nbb;
  // The three amplitude blocks are contiguous, so one fill clears them all; it has to come before
  // the update, which is a step from zero.
  vec_fill(f.Taa, 0.0, f.b.naa + f.b.nbb + f.b.nab);
  gk_u_amp_t2_update(f.Taa, f.Tbb, f.Tab, f.b.raa, f.b.rbb, f.b.rab, f.b.fooa, f.b.foob, f.b.fvva, f.b.fvvb, 0.0, noa,
                     nob, nva, nvb);
  return f;
}

}  // namespace

void gen_u_mp2(const char* fooa, const char* foob, const char* fvva, const char* fvvb, const char* rvvooaa,
               const char* rvvoobb, const char* rvvooab, int32_t noa, int32_t nob, int32_t nva, int32_t nvb) {
  const UFirstOrder f = u_first_order_doubles(fooa, foob, fvva, fvvb, rvvooaa, rvvoobb, rvvooab, noa, nob, nva, nvb);
  const GenUBlocks& b = f.b;
  // The same-spin sums run over both orders of a, b and of i, j, hence the division by 4; the
  // alpha/beta sum has no such repeats.
  const double e2 =
      vec_dot(f.Taa, b.raa, b.naa) / 4 + vec_dot(f.Tbb, b.rbb, b.nbb) / 4 + vec_dot(f.Tab, b.rab, b.nab);
  std::printf("\n E2=%12.8lf\n\n", e2);
  std::fflush(stdout);
  mem_release(f.base);
}

void gen_u_mp2_diag(const char* fooa, const char* foob, const char* fvva, const char* fvvb, const char* rvvooaa,
                    const char* rvvoobb, const char* rvvooab, int32_t noa, int32_t nob, int32_t nva, int32_t nvb) {
  const UFirstOrder f = u_first_order_doubles(fooa, foob, fvva, fvvb, rvvooaa, rvvoobb, rvvooab, noa, nob, nva, nvb);
  const GenUBlocks& b = f.b;
  std::printf(" Eaa=%22.15e\n", vec_dot(f.Taa, b.raa, b.naa) / 4);
  std::printf(" Ebb=%22.15e\n", vec_dot(f.Tbb, b.rbb, b.nbb) / 4);
  std::printf(" Eab=%22.15e\n", vec_dot(f.Tab, b.rab, b.nab));
  std::fflush(stdout);

  // The same-spin alpha amplitudes as a symmetric matrix over (a, i) pairs,
  // its eigenpairs by decreasing magnitude.
  const int64_t N = int64_t{noa} * nva;
  const int32_t order = static_cast<int32_t>(N);
  // M gets a full square although the packed triangle fills N (N + 1) / 2 places: for N = 6, 21 of
  // 36.
  double* V = mem_take(2 * N * N + N);
  double* M = V + N * N;
  double* t = M + N * N;
  gk_r_amp_t2_pack(M, f.Taa, noa, nva);
  la_eigen_symmetric(M, V, t, order);
  la_sort_eigenpairs(V, t, order, order, -2);
  std::puts("t:");
  vec_print_matrix(t, order, 1, 0);
  std::puts("t:");
  vec_print_matrix(t, 1, order, 0);
  std::puts("X:");
  vec_print_matrix(V, order, order, 0);
  std::fflush(stdout);
  mem_release(V);
  mem_release(f.base);
}

}  // namespace kelvane
