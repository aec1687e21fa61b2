// Closed-shell variants of CCD: the linearised equations (CCD1) and CCD with
// the singles of the converged doubles added to its energy and its lambda
// source (CCD4S).
#include <cmath>
#include <cstdio>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/drivers/closed_shell_doubles.h"
#include "generated/drivers/closed_shell_iteration.h"
#include "generated/setup/amplitude_diis.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/amplitude_solvers.h"
#include "generated/term_kernels/closed_shell_matrix_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

const auto pair_form = gen_r2_form;

}  // namespace

// Iterates on R = V plus the terms linear in T, with no quadratic term and no subtraction of E
// times T. The densities use T in place of separate multipliers, so there is no lambda loop.
// Results leave through the energy and six density records; the amplitudes are not written.
void gen_r_ccd1(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
                const char* rvvvv, const char* doo, const char* dvv, const char* poooo, const char* pvvoo,
                const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv, int32_t flag) {
  constexpr int32_t kPasses = 128;
  constexpr double kThreshold = 1e-10;
  const char* const inputs[6] = {foo, fvv, roooo, rvvoo, rvovo, rvvvv};
  const GenR2Block b = gen_r2_block_start("\n CCD1:", inputs, no, nv, false);
  const int64_t m = b.m;
  double *T = b.T, *R = b.R;
  const double* V = b.V;

  double E = 0.0, g = 0.0;
  int32_t pass = 0;
  GenAmplitudeWatch watch("CCD1", kPasses);
  // The part names T by address and length, and the steps below change T in place, so T must stay
  // where it is until release().
  const GenDiisPart diis_parts[1] = {{T, m}};
  GenAmplitudeDiis diis(diis_parts, 1, gen_diis_depth());
  for (; pass < watch.limit(); ++pass) {
    vec_copy(R, V, m);
    gen_r2_linear_terms(b, flag, R, T);
    const double t = pair_form(T, T, no, nv);
    // Equals 2 (V,T) plus the product of T with the linear terms. Once R vanishes the first
    // product drops out and E is (V,T).
    E = pair_form(R, T, no, nv) + pair_form(V, T, no, nv);
    g = pair_form(R, R, no, nv);
    std::printf(" E =%12.8lf, T =%12.8lf, G =%12.8lf\n", E, std::sqrt(t), std::sqrt(g));
    std::fflush(stdout);
    watch.check(std::sqrt(g));
    if (std::sqrt(g) <= kThreshold) break;
    // save() runs on T before the step and extrapolate() after it, so the order of these three
    // calls matters. The break above skips them, leaving T as the residual saw it.
    diis.save();
    gk_r_amp_t2_update(T, R, b.Foo, b.Fvv, 0.0, no, nv);
    diis.extrapolate();
  }
  diis.release();
  watch.finish(pass < watch.limit(), std::sqrt(g), kThreshold);
  *energy = E;

  gen_r2_block_clear_densities(b);
  // Weight 2.0 stands for Z + T with Z = T, the pair that the CCD driver adds in two calls.
  gk_r_amp_t2_spin_adapt(T, b.Pvvoo, 2.0, no, nv);
  gk_r_dens_d_z2t2(T, T, b.Doo, b.Dvv, b.Poooo, b.Pvovo, b.Pvvoo, b.Pvvvv, no, nv);
  const char* const outputs[6] = {doo, dvv, poooo, pvvoo, pvovo, pvvvv};
  gen_r2_block_write_densities(b, outputs);
  mem_release(b.Foo);
}

// Converges the doubles first, then gets the singles X1 from them in one solve without iteration.
// X1 adds e1 to the energy, enters the lambda source and contributes to the densities. One
// allocation holds all inputs, outputs and work arrays.
void gen_r_ccd4s(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                 const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* doo,
                 const char* dvo, const char* dvv, const char* poooo, const char* pvooo, const char* pvvoo,
                 const char* pvovo, const char* pvvvo, const char* pvvvv, double* energy, int32_t no, int32_t nv) {
  constexpr int32_t kPasses = 128;
  constexpr double kThreshold = 1e-7;
  std::puts("\n CCD:");
  std::fflush(stdout);
  const int64_t o = no, v = nv, m = v * v * o * o;
  // Inputs and outputs have the same sizes, record for record.
  const int64_t sizes[9] = {o * o, v * o, v * v, o * o * o * o, v * o * o * o, m, m, v * v * v * o, v * v * v * v};
  // Counted in doubles: T, R, Z and W take m each, X1 and Y1 take v * o each. For no = 2 and nv =
  // 3 the nine sizes sum to 266 and m is 36, so the total is 144 + 12 + 532 = 688.
  int64_t total = 4 * m + 2 * v * o;
  for (int k = 0; k < 9; ++k) total += 2 * sizes[k];
  double* block = mem_take(total);
  const char* const inputs[9] = {foo, fvo, fvv, roooo, rvooo, rvvoo, rvovo, rvvvo, rvvvv};
  const char* const outputs[9] = {doo, dvo, dvv, poooo, pvooo, pvvoo, pvovo, pvvvo, pvvvv};
  double* in[9];
  double* out[9];
  double* at = block;
  // Names, sizes and the pointers unpacked below share one index order. Entries 5 and 6 have equal
  // sizes, so swapping them would not show up as a length error.
  for (int k = 0; k < 9; ++k) {
    in[k] = at;
    rec_read(inputs[k], 0, at, 8 * sizes[k]);
    at += sizes[k];
  }
  for (int k = 0; k < 9; ++k) {
    out[k] = at;
    at += sizes[k];
  }
  const double *Foo = in[0], *Fvo = in[1], *Fvv = in[2], *Roooo = in[3], *Rvooo = in[4], *V = in[5],
               *Rvovo = in[6], *Rvvvo = in[7], *Rvvvv = in[8];
  double *Doo = out[0], *Dvv = out[2], *Poooo = out[3], *Pvooo = out[4], *Pvvoo = out[5], *Pvovo = out[6],
         *Pvvvo = out[7], *Pvvvv = out[8];
  double* T = at;
  double* R = T + m;
  double* Z = R + m;
  double* W = Z + m;
  double* X1 = W + m;
  double* Y1 = X1 + v * o;

  // The update works on T in place, so a zero start makes the result the first-order amplitudes.
  vec_fill(T, 0.0, m);
  gk_r_amp_t2_update(T, V, Foo, Fvv, 0.0, no, nv);
  std::printf(" E2=%12.8lf, T2=%12.8lf\n", pair_form(V, T, no, nv), std::sqrt(pair_form(T, T, no, nv)));
  std::fflush(stdout);

  double E = 0.0, g = 0.0, t = 0.0;
  int32_t pass = 0;
  GenAmplitudeWatch watch("CCD", kPasses);
  const GenDiisPart diis_parts[1] = {{T, m}};
  GenAmplitudeDiis diis(diis_parts, 1, gen_diis_depth());
  for (; pass < watch.limit(); ++pass) {
    vec_copy(R, V, m);
    gk_r_ci_r2_t2(R, T, Foo, Fvv, Roooo, Rvovo, V, Rvvvv, no, nv);
    gk_r_cc_r2_x2y2(R, T, T, V, 1.0, no, nv);
    t = pair_form(T, T, no, nv);
    // R does not yet have E times T removed. At convergence R = E T here, so (R,T) = E t, and the
    // quotient reduces to E = (V,T).
    E = (pair_form(R, T, no, nv) + pair_form(V, T, no, nv)) / (1.0 + t);
    vec_axpy(R, T, -E, m);
    g = pair_form(R, R, no, nv);
    std::printf(" E =%12.8lf, T =%12.8lf, G =%12.8lf\n", E, std::sqrt(t), std::sqrt(g));
    std::fflush(stdout);
    watch.check(std::sqrt(g));
    if (std::sqrt(g) <= kThreshold) break;
    diis.save();
    gk_r_amp_t2_update(T, R, Foo, Fvv, 0.0, no, nv);
    diis.extrapolate();
  }
  diis.release();
  watch.finish(pass < watch.limit(), std::sqrt(g), kThreshold);

  // Singles driven by the converged doubles.
  vec_fill(Y1, 0.0, v * o);
  // Adds into Y1, hence the fill above. Y1 is the source of the singles equation and is used again
  // for e1.
  gk_r_ci_r1_t2(Y1, T, Fvo, Rvooo, Rvvvo, no, nv);
  gk_r_amp_t1_solve(X1, Y1, Foo, Fvv, no, nv);
  double e1 = 0.0;
  gk_r_amp_t1_dot(Y1, X1, &e1, no, nv);
  *energy = E + e1;
  std::printf(" E1=%12.8lf\n", e1);
  std::printf(" E =%12.8lf\n", E + e1);

  // Lambda equations with the singles term twice in the source.
  vec_copy(W, V, m);
  // Called twice to give the singles term weight two, since the kernel is passed no factor. W
  // keeps this source unchanged for the whole lambda loop.
  gk_r_ci_r2_t1(W, X1, Fvo, Rvooo, Rvvvo, no, nv);
  gk_r_ci_r2_t1(W, X1, Fvo, Rvooo, Rvvvo, no, nv);
  vec_copy(Z, T, m);
  // Starting guess: T scaled down by its norm, for example by 1 / 1.25 = 0.8 when t is 0.25.
  vec_scale(Z, 1.0 / (1.0 + t), m);
  double zt = 0.0;
  GenAmplitudeWatch watch2("CCD lambda", kPasses, true);
  // A fresh DIIS object, because the one above was bound to T. The amplitude history does not
  // carry over here.
  const GenDiisPart diis2_parts[1] = {{Z, m}};
  GenAmplitudeDiis diis2(diis2_parts, 1, gen_diis_depth());
  for (pass = 0; pass < watch2.limit(); ++pass) {
    zt = pair_form(Z, T, no, nv);
    vec_copy(R, W, m);
    // Only V is scaled by 1 - zt. The singles term inside W keeps its full weight whatever zt is.
    vec_axpy(R, V, -zt, m);
    gk_r_ci_r2_t2(R, Z, Foo, Fvv, Roooo, Rvovo, V, Rvvvv, no, nv);
    gk_r_cc_r2_x2y2(R, V, Z, T, 1.0, no, nv);
    gk_r_cc_r2_x2y2(R, Z, V, T, 1.0, no, nv);
    // E is the doubles energy without e1.
    vec_axpy(R, Z, -E, m);
    g = pair_form(R, R, no, nv);
    std::printf("                , G =%12.8lf\n", std::sqrt(g));
    std::fflush(stdout);
    watch2.check(std::sqrt(g));
    if (std::sqrt(g) <= kThreshold) break;
    diis2.save();
    gk_r_amp_t2_update(Z, R, Foo, Fvv, 0.0, no, nv);
    diis2.extrapolate();
  }
  diis2.release();
  watch2.finish(pass < watch2.limit(), std::sqrt(g), kThreshold);

  // The kernels below add to these arrays. No kernel is given out[1], so the dvo record is written
  // as zeros.
  for (int k = 0; k < 9; ++k) vec_fill(out[k], 0.0, sizes[k]);
  gk_r_amp_t2_spin_adapt(Z, Pvvoo, 1.0, no, nv);
  gk_r_amp_t2_spin_adapt(T, Pvvoo, 1.0, no, nv);
  // Together with the call before it, T enters with weight 1 - zt.
  gk_r_amp_t2_spin_adapt(T, Pvvoo, -zt, no, nv);
  gk_r_dens_d_z2t2(Z, T, Doo, Dvv, Poooo, Pvovo, Pvvoo, Pvvvv, no, nv);
  gk_r_dens_d_z1t1(X1, X1, Doo, Dvv, nullptr, nullptr, no, nv);
  // Clears the last lambda residual so that R can collect the quadratic piece alone.
  vec_fill(R, 0.0, m);
  gk_r_cc_r2_x2y2(R, T, T, Z, 1.0, no, nv);
  gk_r_amp_t2_spin_adapt(R, Pvvoo, 1.0, no, nv);
  // Made twice, matching the doubled singles term in the lambda source.
  gk_r_dens_d_z1t2(X1, T, nullptr, Pvooo, Pvvvo, no, nv);
  gk_r_dens_d_z1t2(X1, T, nullptr, Pvooo, Pvvvo, no, nv);
  for (int k = 0; k < 9; ++k) rec_write(outputs[k], 0, out[k], 8 * sizes[k]);
  mem_release(block);
}

}  // namespace kelvane
