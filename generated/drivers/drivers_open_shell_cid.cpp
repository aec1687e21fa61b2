// CI doubles of the spin-orbital and the alpha/beta-block engines.
#include <cmath>
#include <cstdio>

#include "generated/drivers/closed_shell_iteration.h"
#include "generated/drivers/open_shell_cid.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

// Solves for the doubles amplitudes by repeated Jacobi steps: each pass builds R from V and T,
// takes E as a quotient, subtracts E T and lets the update kernel add R over the denominators to
// T. The converged T is then normalised and turned into the six density records.
void gen_s_cid(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
               const char* rvvvv, const char* doo, const char* dvv, const char* poooo, const char* pvvoo,
               const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv) {
  constexpr int32_t kPasses = 128;
  constexpr double kThreshold = 1e-8;
  std::puts("\n CID:");
  std::fflush(stdout);
  const int64_t o = no, v = nv, m = v * v * o * o, o4 = o * o * o * o, v4 = v * v * v * v;
  // Each input block followed by its density partner, then T and R.
  const int64_t sizes[6] = {o * o, v * v, o4, m, m, v4};
  const char* const inputs[6] = {foo, fvv, roooo, rvvoo, rvovo, rvvvv};
  const char* const outputs[6] = {doo, dvv, poooo, pvvoo, pvovo, pvvvv};
  int64_t total = 2 * m;
  // Each block is counted twice, once for the input and once for its density partner of the same
  // shape.
  for (int64_t s : sizes) total += 2 * s;
  double* block = mem_take(total);
  double* in[6];
  double* out[6];
  double* at = block;
  for (int k = 0; k < 6; ++k) {
    in[k] = at;
    rec_read(inputs[k], 0, at, 8 * sizes[k]);
    out[k] = at + sizes[k];
    at += 2 * sizes[k];
  }
  const double *Foo = in[0], *Fvv = in[1], *Roooo = in[2], *V = in[3], *Rvovo = in[4], *Rvvvv = in[5];
  double* T = at;
  double* R = T + m;
  // Each distinct amplitude is stored four times.
  auto form = [](const double* x, const double* y, int64_t n) { return 0.25 * vec_dot(x, y, n); };

  // The update kernel adds to T, so the first-order amplitudes need a cleared array. The later
  // updates rely on the same adding to correct T in place.
  vec_fill(T, 0.0, m);
  gk_s_amp_t2_update(T, V, Foo, Fvv, 0.0, no, nv);
  double N = form(T, T, m);
  std::printf(" E2=%12.8lf, T2=%12.8lf\n", form(V, T, m), std::sqrt(N));
  std::fflush(stdout);
  double E = 0.0, G = 0.0;
  int32_t pass = 0;
  for (; pass < kPasses; ++pass) {
    vec_copy(R, V, m);
    gk_s_ci_r2_t2(R, T, Foo, Fvv, Roooo, Rvovo, Rvvvv, no, nv);
    N = form(T, T, m);
    // R already contains V, so the numerator holds the coupling to the reference twice and the
    // doubles part once. At convergence R equals E T: with (V,T) = -0.2 and N = 0.05, (R,T) is
    // -0.01 and E = -0.21 / 1.05 = -0.2, which is (V,T) again.
    E = (form(V, T, m) + form(R, T, m)) / (1.0 + N);
    vec_axpy(R, T, -E, m);
    G = std::sqrt(form(R, R, m));
    std::printf(" E =%12.8lf, T =%12.8lf, G =%12.8lf\n", E, std::sqrt(N), G);
    std::fflush(stdout);
    // Leaving before the update keeps T, N and E from the same pass, and the normalisation below
    // depends on that.
    if (G <= kThreshold) break;
    gk_s_amp_t2_update(T, R, Foo, Fvv, 0.0, no, nv);
  }
  if (pass == kPasses) gen_warn_not_converged("CID", kPasses, G, kThreshold);
  *energy = E;
  // Weight of the reference in the normalised wave function. For N = 0.5625 it is 1 / 1.25 = 0.8,
  // and the scaled doubles then carry 0.36 of the norm beside 0.64 for the reference.
  const double c = 1.0 / std::sqrt(1.0 + N);
  vec_scale(T, c, m);
  for (int k = 0; k < 6; ++k) vec_fill(out[k], 0.0, sizes[k]);
  // T is already scaled by c, so this is the product of the reference and doubles coefficients.
  // The kernel below is not given out[3], so Pvvoo gets only this term.
  vec_axpy(out[3], T, 0.5 * c, m);
  gk_s_dens_d_z2t2(T, T, out[0], out[1], out[2], out[4], out[5], no, nv);
  for (int k = 0; k < 6; ++k) rec_write(outputs[k], 0, out[k], 8 * sizes[k]);
  mem_release(block);
}

void gen_u_cid(const char* const in[17], const char* const out[17], double* energy, int32_t noa, int32_t nob,
               int32_t nva, int32_t nvb) {
  constexpr int32_t kPasses = 32;
  constexpr double kThreshold = 1e-6;
  std::puts("\n CID:");
  std::fflush(stdout);
  const int64_t oa = noa, ob = nob, va = nva, vb = nvb;
  const int64_t maa = va * va * oa * oa, mbb = vb * vb * ob * ob, mab = va * vb * oa * ob;
  const int64_t sizes[17] = {oa * oa,           ob * ob,           va * va, vb * vb, oa * oa * oa * oa,
                             ob * ob * ob * ob, oa * oa * ob * ob, maa,     mbb,     mab,
                             maa,               mbb,               va * va * ob * ob, vb * vb * oa * oa,
                             va * va * va * va, vb * vb * vb * vb, va * va * vb * vb};
  const int64_t m = maa + mbb + mab;
  int64_t total = 2 * m;
  for (int64_t s : sizes) total += s;
  double* block = mem_take(total);
  double* b[17];
  double* at = block;
  for (int k = 0; k < 17; ++k) {
    b[k] = at;
    rec_read(in[k], 0, at, 8 * sizes[k]);
    at += sizes[k];
  }
  double *Taa = at, *Tbb = Taa + maa, *Tab = Tbb + mbb;
  double *Raa = Tab + mab, *Rbb = Raa + maa, *Rab = Rbb + mbb;
  // T, R and the three Rvvoo blocks each lie as aa, bb, ab one after the other.
  const double* V = b[7];
  // aa and bb with one quarter of the plain dot product, ab with the whole.
  auto form = [&](const double* x, const double* y) {
    return vec_dot(x + maa + mbb, y + maa + mbb, mab) + (0.25 * vec_dot(x, y, maa) + 0.25 * vec_dot(x + maa, y + maa, mbb));
  };

  vec_fill(Taa, 0.0, m);
  gk_u_amp_t2_update(Taa, Tbb, Tab, b[7], b[8], b[9], b[0], b[1], b[2], b[3], 0.0, noa, nob, nva, nvb);
  double N = form(Taa, Taa);
  std::printf(" E2=%12.8lf, T2=%12.8lf\n", form(V, Taa), std::sqrt(N));
  std::fflush(stdout);
  double E = 0.0, G = 0.0;
  int32_t pass = 0;
  for (; pass < kPasses; ++pass) {
    vec_copy(Raa, V, m);
    // The argument order is not the storage order: b[9], the ab part of Rvvoo, comes after b[13].
    gk_u_ci_r2_t2(Raa, Rbb, Rab, Taa, Tbb, Tab, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[10], b[11], b[12], b[13],
                  b[9], b[14], b[15], b[16], noa, nob, nva, nvb);
    N = form(Taa, Taa);
    E = (form(V, Taa) + form(Raa, Taa)) / (1.0 + N);
    *energy = E;
    vec_axpy(Raa, Taa, -E, m);
    G = std::sqrt(form(Raa, Raa));
    std::printf(" E =%12.8lf, T =%12.8lf, G =%12.8lf\n", E, std::sqrt(N), G);
    std::fflush(stdout);
    if (G <= kThreshold) break;
    gk_u_amp_t2_update(Taa, Tbb, Tab, Raa, Rbb, Rab, b[0], b[1], b[2], b[3], 0.0, noa, nob, nva, nvb);
  }
  if (pass == kPasses) gen_warn_not_converged("CID", kPasses, G, kThreshold);
  *energy = E;
  const double c = 1.0 / std::sqrt(1.0 + N);
  vec_scale(Taa, c, m);
  // The input areas become the density blocks of the same shapes.
  for (int k = 0; k < 17; ++k) vec_fill(b[k], 0.0, sizes[k]);
  // V points at b[7], so from the clearing above onwards it no longer holds integrals but the
  // Pvvoo density.
  vec_axpy(b[7], Taa, 0.5 * c, m);
  gk_u_dens_d_z2t2(Taa, Tbb, Tab, Taa, Tbb, Tab, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[10], b[11], b[12], b[13],
                   b[9], b[14], b[15], b[16], noa, nob, nva, nvb);
  for (int k = 0; k < 17; ++k) rec_write(out[k], 0, b[k], 8 * sizes[k]);
  mem_release(block);
}

}  // namespace kelvane
