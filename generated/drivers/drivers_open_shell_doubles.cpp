// CI doubles of the spin-orbital and the alpha/beta-block engines and
// spin-orbital CCD.
#include <cmath>
#include <cstdio>

#include "generated/drivers/closed_shell_iteration.h"
#include "generated/drivers/open_shell_doubles.h"
#include "generated/setup/amplitude_diis.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/cc_kernels/cc_kernels.h"
#include "generated/quad_kernels/quad_kernels.h"
#include "generated/quad_kernels/quad_products.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Each distinct amplitude of a full antisymmetric array is stored four times.
double s_form(const double* x, const double* y, int64_t n) { return 0.25 * vec_dot(x, y, n); }

// The spin-orbital pool block: Foo, Fvv, Roooo, Rvvoo, Rvovo, Rvvvv each
// followed by its density partner Doo, Dvv, Poooo, Pvvoo, Pvovo, Pvvvv (left
// out with `partners` false), then `arrays` doubles arrays.
struct SBlock {
  // Start of the pool allocation, the address to give to mem_release. Copies of the struct share
  // it, so it is released once by the driver that took it.
  double* block;
  double* in[6];
  // Null when the block was taken without partners; such drivers must not write densities through
  // it.
  double* out[6];
  double* work;  // the doubles arrays, one after the other
  int64_t size[6];
  int64_t m;
};

SBlock s_block_take(const char* const inputs[6], int32_t no, int32_t nv, bool partners, int64_t arrays) {
  // The products are formed in 64 bits, since the fourth power of nv soon leaves the 32-bit range.
  const int64_t o = no, v = nv, m = v * v * o * o;
  SBlock b{};
  const int64_t sizes[6] = {o * o, v * v, o * o * o * o, m, m, v * v * v * v};
  int64_t total = arrays * m;
  // Sets size[k] along the way. For no = 2 and nv = 3 the six blocks make 182 doubles, so two work
  // arrays with partners need 364 + 72 = 436, and three without partners 182 + 108 = 290.
  for (int k = 0; k < 6; ++k) total += (partners ? 2 : 1) * (b.size[k] = sizes[k]);
  b.m = m;
  b.block = mem_take(total);
  double* at = b.block;
  for (int k = 0; k < 6; ++k) {
    b.in[k] = at;
    rec_read(inputs[k], 0, at, 8 * sizes[k]);
    at += sizes[k];
    b.out[k] = partners ? at : nullptr;
    // The step must match the factor in the total above; otherwise the later blocks and the work
    // arrays would shift.
    if (partners) at += sizes[k];
  }
  b.work = at;
  return b;
}

// T = first-order amplitudes; prints " E2=..., T2=..." and returns 1/4 <T,T>.
double s_first_order(const SBlock& b, double* T, int32_t no, int32_t nv) {
  // The kernel adds V over the denominators to T, so T has to be zero here for the result to be
  // first order.
  vec_fill(T, 0.0, b.m);
  gk_s_amp_t2_update(T, b.in[3], b.in[0], b.in[1], 0.0, no, nv);
  const double t = s_form(T, T, b.m);
  std::printf(" E2=%12.8lf, T2=%12.8lf\n", s_form(b.in[3], T, b.m), std::sqrt(t));
  std::fflush(stdout);
  return t;
}

// One CCD amplitude pass (the quadratic term left to `quadratic`): R = V +
// the linear terms + the quadratic ones, E = (v + r) / (1 + t), R -= E T.
template <class Quadratic>
double s_ccd_residual(const SBlock& b, double* R, const double* T, double* t, int32_t no, int32_t nv,
                      Quadratic&& quadratic) {
  const double *Foo = b.in[0], *Fvv = b.in[1], *V = b.in[3];
  // R is started as V and the kernels add to it, so the copy has to come first.
  vec_copy(R, V, b.m);
  gk_s_ci_r2_t2(R, T, Foo, Fvv, b.in[2], b.in[4], b.in[5], no, nv);
  // Called before the energy is formed, so that E contains the quadratic term. A callable that
  // does nothing turns the pass into CID, which is what the first stage of s_cidd uses.
  quadratic(R);
  *t = s_form(T, T, b.m);
  // The stationary point has R = E T. With (V,T) = -0.2 and t = 0.05, (R,T) is then -0.01, and E =
  // -0.21 / 1.05 = -0.2 agrees with (V,T).
  const double E = (s_form(V, T, b.m) + s_form(R, T, b.m)) / (1.0 + *t);
  vec_axpy(R, T, -E, b.m);
  return E;
}

// One lambda pass: R = (1 - zt) V + the linear terms in Z + the two
// quadratic ones, R -= E Z; returns zt.
double s_ccd_lambda_residual(const SBlock& b, double* R, const double* Z, const double* T, double E, int32_t no,
                             int32_t nv) {
  const double* V = b.in[3];
  const double zt = s_form(Z, T, b.m);
  vec_copy(R, V, b.m);
  // Only V is to be weighted, so the scaling comes before the kernels add their terms. For zt =
  // 0.05 the factor is 0.95.
  vec_scale(R, 1.0 - zt, b.m);
  gk_s_ci_r2_t2(R, Z, b.in[0], b.in[1], b.in[2], b.in[4], b.in[5], no, nv);
  // The product kernel does not treat its operands alike: this call and the next one swap V and Z
  // while T stays last, which gives the two different terms that arise from one quadratic term.
  gk_s_cc_r2_x2y2(R, V, Z, T, 1.0, no, nv);
  gk_s_cc_r2_x2y2(R, Z, V, T, 1.0, no, nv);
  // E is the fixed amplitude energy and is not recomputed from Z.
  vec_axpy(R, Z, -E, b.m);
  return zt;
}

}  // namespace

// Takes the block with partners, iterates T with extrapolation until the residual norm is small,
// then normalises T and writes the densities. T and R are the two work arrays; E and N of the last
// pass feed the results.
void gen_s_cid(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
               const char* rvvvv, const char* doo, const char* dvv, const char* poooo, const char* pvvoo,
               const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv) {
  constexpr int32_t kPasses = 128;
  constexpr double kThreshold = 1e-8;
  std::puts("\n CID:");
  std::fflush(stdout);
  const char* const inputs[6] = {foo, fvv, roooo, rvvoo, rvovo, rvvvv};
  const char* const outputs[6] = {doo, dvv, poooo, pvvoo, pvovo, pvvvv};
  const SBlock b = s_block_take(inputs, no, nv, true, 2);
  const int64_t m = b.m;
  const double *Foo = b.in[0], *Fvv = b.in[1], *Roooo = b.in[2], *V = b.in[3], *Rvovo = b.in[4], *Rvvvv = b.in[5];
  double* const* out = b.out;
  double* T = b.work;
  double* R = T + m;
  const auto form = s_form;
  double N = s_first_order(b, T, no, nv);
  double E = 0.0, G = 0.0;
  int32_t pass = 0;
  GenAmplitudeWatch watch("CID", kPasses);
  const GenDiisPart diis_parts[1] = {{T, m, 2, no, nv}};
  GenAmplitudeDiis diis(diis_parts, 1, gen_diis_depth());
  for (; pass < watch.limit(); ++pass) {
    // R is rebuilt from V in every pass, so nothing of the previous residual survives.
    vec_copy(R, V, m);
    gk_s_ci_r2_t2(R, T, Foo, Fvv, Roooo, Rvovo, Rvvvv, no, nv);
    N = form(T, T, m);
    E = (form(V, T, m) + form(R, T, m)) / (1.0 + N);
    vec_axpy(R, T, -E, m);
    G = std::sqrt(form(R, R, m));
    std::printf(" E =%12.8lf, T =%12.8lf, G =%12.8lf\n", E, std::sqrt(N), G);
    std::fflush(stdout);
    watch.check(G);
    if (G <= kThreshold) break;
    // save sees T and R before the step and extrapolate runs after T has changed; the update has
    // to stay between the two calls.
    diis.save();
    gk_s_amp_t2_update(T, R, Foo, Fvv, 0.0, no, nv);
    diis.extrapolate();
  }
  diis.release();
  // A break on the threshold leaves pass below the limit, so the first argument tells whether the
  // loop converged.
  watch.finish(pass < watch.limit(), G, kThreshold);
  *energy = E;
  const double c = 1.0 / std::sqrt(1.0 + N);
  // E and N are already fixed, so scaling T in place changes neither. The Pvvoo term below then
  // contains c twice, once through T and once as a factor.
  vec_scale(T, c, m);
  for (int k = 0; k < 6; ++k) vec_fill(out[k], 0.0, b.size[k]);
  vec_axpy(out[3], T, 0.5 * c, m);
  gk_s_dens_d_z2t2(T, T, out[0], out[1], out[2], out[4], out[5], no, nv);
  for (int k = 0; k < 6; ++k) rec_write(outputs[k], 0, out[k], 8 * b.size[k]);
  mem_release(b.block);
}

void gen_s_ccd(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
               const char* rvvvv, const char* doo, const char* dvv, const char* poooo, const char* pvvoo,
               const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv) {
  constexpr int32_t kPasses = 128;
  constexpr double kThreshold = 1e-10;
  std::puts("\n CCD:");
  std::fflush(stdout);
  const char* const inputs[6] = {foo, fvv, roooo, rvvoo, rvovo, rvvvv};
  const char* const outputs[6] = {doo, dvv, poooo, pvvoo, pvovo, pvvvv};
  const SBlock b = s_block_take(inputs, no, nv, true, 3);
  const int64_t m = b.m;
  const double *Foo = b.in[0], *Fvv = b.in[1], *V = b.in[3];
  // Z gets the third array, because T must survive unchanged through the whole lambda stage.
  double *T = b.work, *Z = T + m, *R = Z + m;
  s_first_order(b, T, no, nv);

  double E = 0.0, g = 0.0, t = 0.0;
  int32_t pass = 0;
  GenAmplitudeWatch watch("CCD", kPasses);
  const GenDiisPart diis_parts[1] = {{T, m, 2, no, nv}};
  GenAmplitudeDiis diis(diis_parts, 1, gen_diis_depth());
  for (; pass < watch.limit(); ++pass) {
    // The quadratic term is contracted straight from T, T and V, without an array for quadruples.
    E = s_ccd_residual(b, R, T, &t, no, nv, [&](double* r) { gk_s_cc_r2_x2y2(r, T, T, V, 1.0, no, nv); });
    g = s_form(R, R, m);
    std::printf(" E =%16.12lf, T =%16.12lf, G =%16.12lf\n", E, std::sqrt(t), std::sqrt(g));
    std::fflush(stdout);
    watch.check(std::sqrt(g));
    // g is the squared norm, so its root is what is compared with the threshold. The break comes
    // before the update, so E and t belong to the T that is kept.
    if (std::sqrt(g) <= kThreshold) break;
    diis.save();
    gk_s_amp_t2_update(T, R, Foo, Fvv, 0.0, no, nv);
    diis.extrapolate();
  }
  diis.release();
  watch.finish(pass < watch.limit(), std::sqrt(g), kThreshold);
  *energy = E;

  // The amplitudes serve as the first guess for Z. From here T and E are constants, and only Z and
  // R change.
  vec_copy(Z, T, m);
  double zt = 0.0;
  GenAmplitudeWatch watch2("CCD lambda", kPasses, true);
  const GenDiisPart diis2_parts[1] = {{Z, m, 2, no, nv}};
  GenAmplitudeDiis diis2(diis2_parts, 1, gen_diis_depth());
  for (pass = 0; pass < watch2.limit(); ++pass) {
    // zt is kept from each pass because the density needs the value that belongs to the final Z.
    zt = s_ccd_lambda_residual(b, R, Z, T, E, no, nv);
    g = s_form(R, R, m);
    std::printf(" Z =%16.12lf, ZT=%16.12lf, G =%16.12lf\n", std::sqrt(s_form(Z, Z, m)), zt, std::sqrt(g));
    std::fflush(stdout);
    watch2.check(std::sqrt(g));
    if (std::sqrt(g) <= kThreshold) break;
    diis2.save();
    gk_s_amp_t2_update(Z, R, Foo, Fvv, 0.0, no, nv);
    diis2.extrapolate();
  }
  diis2.release();
  watch2.finish(pass < watch2.limit(), std::sqrt(g), kThreshold);

  double* const* out = b.out;
  for (int k = 0; k < 6; ++k) vec_fill(out[k], 0.0, b.size[k]);
  // Three terms are collected in Pvvoo: T weighted by 1 - zt, Z, and the product of T, T and Z
  // from the amplitude kernel with Z in the place of V.
  vec_axpy(out[3], T, 1.0 - zt, m);
  vec_axpy(out[3], Z, 1.0, m);
  gk_s_dens_d_z2t2(Z, T, out[0], out[1], out[2], out[4], out[5], no, nv);
  gk_s_cc_r2_x2y2(out[3], T, T, Z, 1.0, no, nv);
  // Scales the finished sum, so it must follow all three terms. With zt = 0.05 the direct T term
  // ends with 0.95 * 0.25 = 0.2375. The other density blocks are separate arrays and stay
  // unscaled.
  vec_scale(out[3], 0.25, m);
  for (int k = 0; k < 6; ++k) rec_write(outputs[k], 0, out[k], 8 * b.size[k]);
  mem_release(b.block);
}

void gen_s_ccd_n8(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
                  const char* rvvvv, double* energy, int32_t no, int32_t nv) {
  constexpr int32_t kPasses = 32;
  constexpr double kThreshold = 1e-6;
  std::puts("\n CCD:");
  std::fflush(stdout);
  const char* const inputs[6] = {foo, fvv, roooo, rvvoo, rvovo, rvvvv};
  const int64_t o = no, v = nv;
  // Doo, Dvv and three doubles arrays; the quadruples array in a block of its own.
  const SBlock b = s_block_take(inputs, no, nv, false, 3);
  const int64_t m = b.m;
  const double *Foo = b.in[0], *Fvv = b.in[1], *V = b.in[3];
  double *T = b.work, *R = T + m, *Z = R + m;
  // X4 has m * m doubles and grows with the fourth power of both no and nv: for no = 2 and nv = 3,
  // m is 36 and X4 already takes 1296.
  double* X4 = mem_take(m * m + o * o + v * v);
  double* Doo = X4 + m * m;
  double* Dvv = Doo + o * o;
  double t = s_first_order(b, T, no, nv);

  double E = 0.0, g = 0.0;
  int32_t pass = 0;
  GenAmplitudeWatch watch("CCD_N8", kPasses);
  const GenDiisPart diis_parts[1] = {{T, m, 2, no, nv}};
  GenAmplitudeDiis diis(diis_parts, 1, gen_diis_depth());
  for (; pass < watch.limit(); ++pass) {
    // The quadratic term takes a detour here: the quadruples are built in full from T and T, then
    // contracted with V into r. X4 is cleared each time because the kernel adds to it and T has
    // changed.
    E = s_ccd_residual(b, R, T, &t, no, nv, [&](double* r) {
      vec_fill(X4, 0.0, m * m);
      gk_s_quad_x4_t2t2(X4, T, T, 0.5, no, nv);
      gk_s_quad_r2_t4(r, X4, V, no, nv);
    });
    g = s_form(R, R, m);
    std::printf(" E =%12.8lf, T =%12.8lf, G =%12.8lf\n", E, std::sqrt(t), std::sqrt(g));
    std::fflush(stdout);
    watch.check(std::sqrt(g));
    if (std::sqrt(g) <= kThreshold) break;
    diis.save();
    gk_s_amp_t2_update(T, R, Foo, Fvv, 0.0, no, nv);
    diis.extrapolate();
  }
  diis.release();
  watch.finish(pass < watch.limit(), std::sqrt(g), kThreshold);
  *energy = E;

  vec_copy(Z, T, m);
  // t is the overlap from the last amplitude pass. For t = 0.25 the guess is 0.8 T, whereas
  // gen_s_ccd starts from T itself.
  vec_scale(Z, 1.0 / (1.0 + t), m);
  GenAmplitudeWatch watch2("CCD_N8 lambda", kPasses, true);
  const GenDiisPart diis2_parts[1] = {{Z, m, 2, no, nv}};
  GenAmplitudeDiis diis2(diis2_parts, 1, gen_diis_depth());
  for (pass = 0; pass < watch2.limit(); ++pass) {
    // The returned overlap is dropped: only Doo and Dvv are formed below, and they do not need it.
    s_ccd_lambda_residual(b, R, Z, T, E, no, nv);
    g = s_form(R, R, m);
    std::printf(" G =%12.8lf\n", std::sqrt(g));
    std::fflush(stdout);
    watch2.check(std::sqrt(g));
    if (std::sqrt(g) <= kThreshold) break;
    diis2.save();
    gk_s_amp_t2_update(Z, R, Foo, Fvv, 0.0, no, nv);
    diis2.extrapolate();
  }
  diis2.release();
  watch2.finish(pass < watch2.limit(), std::sqrt(g), kThreshold);

  // Dvv lies directly behind Doo, so one fill covers both.
  vec_fill(Doo, 0.0, o * o + v * v);
  // The two-particle blocks are passed as null, since this driver has no storage or records for
  // them.
  gk_s_dens_d_z2t2(Z, T, Doo, Dvv, nullptr, nullptr, nullptr, no, nv);
  std::puts("Doo:");
  vec_print_matrix(Doo, no, no, 0);
  std::puts("Dvv:");
  vec_print_matrix(Dvv, nv, nv, 0);
  std::fflush(stdout);
  mem_release(X4);
  mem_release(b.block);
}

namespace {

// The doubles-plus-quadruples drivers: the CID stage, then the stage whose
// pass `quadruples_pass` forms R and returns E (leaving the norm in *n).
template <class Pass>
void s_cidd(const char* const inputs[6], double* energy, int32_t no, int32_t nv, int64_t arrays, double** work,
            Pass&& quadruples_pass) {
  constexpr int32_t kPasses = 128;
  constexpr double kThreshold = 1e-6;
  const int64_t o = no, v = nv, m = v * v * o * o;
  std::printf("\n CIDD: N2=%lld N4=%lld\n", static_cast<long long>(m), static_cast<long long>(m * m));
  std::fflush(stdout);
  // `arrays` must be at least 2, since T and R are the first two work arrays here; the passes
  // place their own arrays behind them.
  const SBlock b = s_block_take(inputs, no, nv, false, arrays);
  *work = b.work;
  const double *Foo = b.in[0], *Fvv = b.in[1], *V = b.in[3];
  double *T = b.work, *R = T + m;
  vec_fill(T, 0.0, m);
  gk_s_amp_t2_update(T, V, Foo, Fvv, 0.0, no, nv);
  double E = 0.0, g = 0.0, n = 0.0;
  // Stage 0 converges plain CID and stage 1 goes on from that T, which is not reset. Watch and
  // extrapolation are created anew, so the second stage starts without vectors from the first.
  for (int stage = 0; stage < 2; ++stage) {
    int32_t pass = 0;
    GenAmplitudeWatch watch(stage == 0 ? "CID" : "CIDD", kPasses);
    const GenDiisPart diis_parts[1] = {{T, m, 2, no, nv}};
    GenAmplitudeDiis diis(diis_parts, 1, gen_diis_depth());
    for (; pass < watch.limit(); ++pass) {
      // Both ways must leave the complete residual in R, with E T taken off, because the norm, the
      // update and the extrapolation below do not know which stage is running.
      if (stage == 0)
        E = s_ccd_residual(b, R, T, &n, no, nv, [](double*) {});
      else
        E = quadruples_pass(b, &n);
      g = s_form(R, R, m);
      std::printf(" E=%14.10lf, T=%14.10lf, G=%14.10lf\n", E, std::sqrt(n), std::sqrt(g));
      std::fflush(stdout);
      watch.check(std::sqrt(g));
      if (std::sqrt(g) <= kThreshold) break;
      diis.save();
      gk_s_amp_t2_update(T, R, Foo, Fvv, 0.0, no, nv);
      diis.extrapolate();
    }
    diis.release();
    watch.finish(pass < watch.limit(), std::sqrt(g), kThreshold);
  }
  *energy = E;
  mem_release(b.block);
}

}  // namespace

void gen_s_cidd(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
                const char* rvvvv, double* energy, int32_t no, int32_t nv) {
  const char* const inputs[6] = {foo, fvv, roooo, rvvoo, rvovo, rvvvv};
  double* work = nullptr;
  // Keeps quadruples out of memory: their norm and couplings are contracted into the doubles-sized
  // arrays Y and L. `work` is captured by reference because s_cidd sets it only after taking the
  // block, before the first pass.
  s_cidd(inputs, energy, no, nv, 4, &work, [&](const SBlock& b, double* n) {
    const int64_t m = b.m;
    const double *Foo = b.in[0], *Fvv = b.in[1], *Roooo = b.in[2], *V = b.in[3], *Rvovo = b.in[4],
                 *Rvvvv = b.in[5];
    double *T = work, *R = T + m, *Y = R + m, *L = Y + m;
    // Y is the triple product of T, which carries the overlap of the quadruples. Multiplied with T
    // it gives their norm: (T,T) = 0.4 and (Y,T) = 0.08 make n = 0.1 + 0.01 = 0.11.
    vec_fill(Y, 0.0, m);
    gk_s_quad_r2_x2y2z2(Y, T, T, T, 0.5, no, nv);
    *n = 0.25 * vec_dot(T, T, m) + 0.125 * vec_dot(Y, T, m);
    vec_copy(R, V, m);
    gk_s_ci_r2_t2(R, T, Foo, Fvv, Roooo, Rvovo, Rvvvv, no, nv);
    gk_s_cc_r2_x2y2(R, T, T, V, 1.0, no, nv);
    // L collects the terms in which the quadruples act back on T. It is kept apart from R because
    // the two enter the energy with different factors.
    vec_fill(L, 0.0, m);
    gk_s_cc_r2_x2y2(L, T, V, T, 1.0, no, nv);
    gk_s_cc_r2_x2y2(L, V, T, T, 1.0, no, nv);
    gk_s_quad_r2_x2y2_h(L, T, T, T, Foo, Fvv, Roooo, Rvovo, Rvvvv, 0.5, no, nv);
    // E has to be formed before the lines below change R. L counts with one eighth here, half of
    // the factor on R.
    const double E = (0.25 * vec_dot(V, T, m) + 0.25 * vec_dot(R, T, m) + 0.125 * vec_dot(L, T, m)) / (1.0 + *n);
    vec_axpy(R, T, -E, m);
    // L and Y enter the residual with full weight, although the energy and the norm take them with
    // one eighth where the doubles have one quarter. The -E Y term is the norm part that belongs
    // to L.
    vec_axpy(R, L, 1.0, m);
    vec_axpy(R, Y, -E, m);
    return E;
  });
}

void gen_s_cidd_n10(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
                    const char* rvvvv, double* energy, int32_t no, int32_t nv) {
  const char* const inputs[6] = {foo, fvv, roooo, rvvoo, rvovo, rvvvv};
  // Widened at the first factor, so the whole product, and later m * m, is computed in 64 bits.
  const int64_t m = int64_t{nv} * nv * no * no;
  double* work = nullptr;
  double* X4 = nullptr;
  s_cidd(inputs, energy, no, nv, 2, &work, [&](const SBlock& b, double* n) {
    const double *Foo = b.in[0], *Fvv = b.in[1], *Roooo = b.in[2], *V = b.in[3], *Rvovo = b.in[4],
                 *Rvvvv = b.in[5];
    double *T = work, *R = T + m;
    // The two quadruples arrays, taken at the first pass of the stage and
    // released with the driver's block.
    if (X4 == nullptr) X4 = mem_take(2 * m * m);
    // R4, the residual of the quadruples, is the second half of the same allocation.
    double* R4 = X4 + m * m;
    // X4 follows T, so it is rebuilt from zero in every pass.
    vec_fill(X4, 0.0, m * m);
    gk_s_quad_x4_t2t2(X4, T, T, 0.5, no, nv);
    *n = 0.25 * vec_dot(T, T, m) + vec_dot(X4, X4, m * m) / 576.0;
    vec_copy(R, V, m);
    gk_s_ci_r2_t2(R, T, Foo, Fvv, Roooo, Rvovo, Rvvvv, no, nv);
    // The quadruples act on the doubles through V; the two R4 kernels below add the reverse
    // coupling and the quadruples among themselves.
    gk_s_quad_r2_t4(R, X4, V, no, nv);
    vec_fill(R4, 0.0, m * m);
    gk_s_quad_r4_t2(R4, T, V, no, nv);
    gk_s_quad_r4_t4(R4, X4, Foo, Fvv, Roooo, Rvovo, Rvvvv, no, nv);
    // The quadruples overlap is divided by 576, which is 24 * 24: four upper and four lower
    // indices can each be put in 24 orders, just as the quarter on the doubles covers 2 * 2.
    const double E =
        (0.25 * vec_dot(V, T, m) + 0.25 * vec_dot(R, T, m) + vec_dot(R4, X4, m * m) / 576.0) / (1.0 + *n);
    vec_axpy(R, T, -E, m);
    // Together the two calls contract R4 - E X4 with T into R, so the quadruples residual drives
    // the doubles without a separate array for the difference.
    gk_s_quad_r2_t4_scaled(R, T, R4, 1.0, no, nv);
    gk_s_quad_r2_t4_scaled(R, T, X4, -E, no, nv);
    return E;
  });
}

namespace {

// The alpha/beta-block pool block: the seventeen input blocks (later the
// density blocks of the same shapes), then `triples` doubles triples (aa,
// bb, ab one after the other). Rvvoo's three blocks lie together as well.
struct UBlock {
  // b[0] is also the start of the whole allocation, so the drivers release the block through it.
  double* b[17];
  int64_t size[17];
  int64_t maa, mbb, mab, m;
  double* work;
  int32_t noa, nob, nva, nvb;

  // aa and bb with one quarter of the plain dot product, ab with the whole.
  double form(const double* x, const double* y) const {
    // The parts start at 0, maa and maa + mbb, so x and y must be whole triples in the order aa,
    // bb, ab. A pointer to a single spin part would read past it.
    return vec_dot(x + maa + mbb, y + maa + mbb, mab) + (0.25 * vec_dot(x, y, maa) + 0.25 * vec_dot(x + maa, y + maa, mbb));
  }
  void update(double* T, const double* R) const {
    // Adds R over the denominators to T. It needs the Fock blocks b[0] to b[3] intact, so it
    // cannot be used after clear.
    gk_u_amp_t2_update(T, T + maa, T + maa + mbb, R, R + maa, R + maa + mbb, b[0], b[1], b[2], b[3], 0.0, noa, nob,
                       nva, nvb);
  }
  void linear(double* R, const double* X) const {
    // Adds to R, so the caller puts the constant term there first. b[9], the ab part of Rvvoo,
    // goes in after b[13], out of storage order.
    gk_u_ci_r2_t2(R, R + maa, R + maa + mbb, X, X + maa, X + maa + mbb, b[0], b[1], b[2], b[3], b[4], b[5], b[6],
                  b[10], b[11], b[12], b[13], b[9], b[14], b[15], b[16], noa, nob, nva, nvb);
  }
  void quadratic(double* R, const double* X, const double* Y, const double* W) const {
    // Adds to R as well. The order of X, Y and W matters: the amplitudes use T, T, V, and the
    // lambda stage uses both V, Z, T and Z, V, T.
    gk_u_cc_r2_x2y2(R, R + maa, R + maa + mbb, X, X + maa, X + maa + mbb, Y, Y + maa, Y + maa + mbb, W, W + maa,
                    W + maa + mbb, 1.0, noa, nob, nva, nvb);
  }
  void clear() const {
    // Wipes the integrals, including the V that the drivers point at b[7]. Call it only when the
    // iterations are over; the work arrays are not touched.
    for (int k = 0; k < 17; ++k) vec_fill(b[k], 0.0, size[k]);
  }
  void write(const char* const out[17]) const {
    for (int k = 0; k < 17; ++k) rec_write(out[k], 0, b[k], 8 * size[k]);
  }
};

UBlock u_block_take(const char* const in[17], int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int64_t triples) {
  const int64_t oa = noa, ob = nob, va = nva, vb = nvb;
  UBlock u{};
  u.noa = noa, u.nob = nob, u.nva = nva, u.nvb = nvb;
  u.maa = va * va * oa * oa, u.mbb = vb * vb * ob * ob, u.mab = va * vb * oa * ob;
  u.m = u.maa + u.mbb + u.mab;
  const int64_t sizes[17] = {oa * oa,           ob * ob,           va * va, vb * vb, oa * oa * oa * oa,
                             ob * ob * ob * ob, oa * oa * ob * ob, u.maa,   u.mbb,   u.mab,
                             u.maa,             u.mbb,             va * va * ob * ob, vb * vb * oa * oa,
                             va * va * va * va, vb * vb * vb * vb, va * va * vb * vb};
  // With one occupied and two virtual orbitals of each spin the input blocks make 89 doubles and m
  // is 12, so three triples bring the total to 125.
  int64_t total = triples * u.m;
  for (int64_t s : sizes) total += s;
  double* at = mem_take(total);
  for (int k = 0; k < 17; ++k) {
    u.b[k] = at;
    u.size[k] = sizes[k];
    rec_read(in[k], 0, at, 8 * sizes[k]);
    at += sizes[k];
  }
  u.work = at;
  return u;
}

// Prints the method's title line and takes the pool block.
UBlock u_block_start(const char* title, const char* const in[17], int32_t noa, int32_t nob, int32_t nva, int32_t nvb,
                     int64_t triples) {
  std::puts(title);
  std::fflush(stdout);
  return u_block_take(in, noa, nob, nva, nvb, triples);
}

// T = first-order amplitudes; returns (T,T).
double u_first_order(const UBlock& u, double* T) {
  vec_fill(T, 0.0, u.m);
  // b[7] can be passed as one numerator because b[7], b[8] and b[9] follow each other as aa, bb,
  // ab, just as T does.
  u.update(T, u.b[7]);
  return u.form(T, T);
}

// First-order amplitudes for the drivers that iterate one kind of pair:
// prints the same-spin and opposite-spin second-order energies and norms and
// returns E2aa, E2bb and E2ab in e2.
void u_first_order_by_pairs(const UBlock& u, double* T, double e2[3]) {
  const int64_t maa = u.maa, mbb = u.mbb, mab = u.mab;
  const double* V = u.b[7];
  u_first_order(u, T);
  // The three values add up to the full second-order energy, u.form(V, T). They are taken apart
  // because the callers replace one kind by an iterated energy and keep the other.
  e2[0] = 0.25 * vec_dot(V, T, maa), e2[1] = 0.25 * vec_dot(V + maa, T + maa, mbb);
  e2[2] = vec_dot(V + maa + mbb, T + maa + mbb, mab);
  std::printf(" E2aa=%12.8lf, T2aa=%12.8lf\n", e2[0], std::sqrt(0.25 * vec_dot(T, T, maa)));
  std::printf(" E2bb=%12.8lf, T2bb=%12.8lf\n", e2[1], std::sqrt(0.25 * vec_dot(T + maa, T + maa, mbb)));
  std::printf(" E2ab=%12.8lf, T2ab=%12.8lf\n", e2[2], std::sqrt(vec_dot(T + maa + mbb, T + maa + mbb, mab)));
  std::fflush(stdout);
}

// The CCD amplitude loop; `keep` clears the blocks that are not iterated
// (in T before the kernels, in R after them). Returns E of the last pass and
// leaves t = (T,T) of that pass.
template <class Keep>
double u_ccd_loop(const UBlock& u, double* T, double* R, double* energy, const char* line, const char* name,
                  double* t, Keep&& keep) {
  constexpr int32_t kPasses = 32;
  constexpr double kThreshold = 1e-8;
  const double* V = u.b[7];
  double E = 0.0, g = 0.0;
  int32_t pass = 0;
  GenAmplitudeWatch watch(name, kPasses);
  const GenDiisPart diis_parts[1] = {{T, u.m}};
  GenAmplitudeDiis diis(diis_parts, 1, gen_diis_depth());
  for (; pass < watch.limit(); ++pass) {
    vec_copy(R, V, u.m);
    // The first-order T holds every kind of pair, so the ones not iterated are removed before they
    // can enter the products or the norm.
    keep(T);
    u.linear(R, T);
    u.quadratic(R, T, T, V);
    // The copy of V and the kernels fill all pairs of R again. Without this second clearing the
    // update would bring the removed amplitudes back into T.
    keep(R);
    *t = u.form(T, T);
    E = (u.form(V, T) + u.form(R, T)) / (1.0 + *t);
    *energy = E;
    vec_axpy(R, T, -E, u.m);
    g = u.form(R, R);
    // `line` is used as the format, so it must take exactly three doubles: the energy, the
    // amplitude norm and the residual norm.
    std::printf(line, E, std::sqrt(*t), std::sqrt(g));
    std::fflush(stdout);
    watch.check(std::sqrt(g));
    // T is left as it was when E and *t were computed, so the caller gets an energy, an overlap
    // and amplitudes that match.
    if (std::sqrt(g) <= kThreshold) break;
    diis.save();
    u.update(T, R);
    diis.extrapolate();
  }
  diis.release();
  watch.finish(pass < watch.limit(), std::sqrt(g), kThreshold);
  return E;
}

}  // namespace

void gen_u_cid(const char* const in[17], const char* const out[17], double* energy, int32_t noa, int32_t nob,
               int32_t nva, int32_t nvb) {
  constexpr int32_t kPasses = 32;
  constexpr double kThreshold = 1e-6;
  const UBlock u = u_block_start("\n CID:", in, noa, nob, nva, nvb, 2);
  const int64_t m = u.m;
  double* const* b = u.b;
  double *Taa = u.work, *Tbb = Taa + u.maa, *Tab = Tbb + u.mbb;
  // The second triple starts at m, so the sum of the three parts is the distance from T to R.
  double* Raa = Taa + m;
  const double* V = b[7];
  auto form = [&](const double* x, const double* y) { return u.form(x, y); };
  double N = u_first_order(u, Taa);
  std::printf(" E2=%12.8lf, T2=%12.8lf\n", form(V, Taa), std::sqrt(N));
  std::fflush(stdout);
  double E = 0.0, G = 0.0;
  int32_t pass = 0;
  GenAmplitudeWatch watch("CID", kPasses);
  const GenDiisPart diis_parts[1] = {{Taa, u.m}};
  GenAmplitudeDiis diis(diis_parts, 1, gen_diis_depth());
  for (; pass < watch.limit(); ++pass) {
    vec_copy(Raa, V, m);
    u.linear(Raa, Taa);
    N = form(Taa, Taa);
    E = (form(V, Taa) + form(Raa, Taa)) / (1.0 + N);
    *energy = E;
    vec_axpy(Raa, Taa, -E, m);
    G = std::sqrt(form(Raa, Raa));
    std::printf(" E =%12.8lf, T =%12.8lf, G =%12.8lf\n", E, std::sqrt(N), G);
    std::fflush(stdout);
    watch.check(G);
    if (G <= kThreshold) break;
    diis.save();
    u.update(Taa, Raa);
    diis.extrapolate();
  }
  diis.release();
  watch.finish(pass < watch.limit(), G, kThreshold);
  *energy = E;
  const double c = 1.0 / std::sqrt(1.0 + N);
  vec_scale(Taa, c, m);
  // The input areas become the density blocks of the same shapes.
  u.clear();
  // The length m runs through b[7], b[8] and b[9], so one call fills the three Pvvoo parts. Taa
  // already carries one factor c.
  vec_axpy(b[7], Taa, 0.5 * c, m);
  gk_u_dens_d_z2t2(Taa, Tbb, Tab, Taa, Tbb, Tab, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[10], b[11], b[12], b[13],
                   b[9], b[14], b[15], b[16], noa, nob, nva, nvb);
  u.write(out);
  mem_release(b[0]);
}

void gen_u_cidab(const char* const in[17], const char* const out[17], double* energy, int32_t noa, int32_t nob,
                 int32_t nva, int32_t nvb) {
  constexpr int32_t kPasses = 32;
  constexpr double kThreshold = 1e-6;
  const UBlock u = u_block_start("\n CID:", in, noa, nob, nva, nvb, 2);
  const int64_t m = u.m, maa = u.maa, mbb = u.mbb, mab = u.mab;
  double* const* b = u.b;
  double *T = u.work, *R = T + m;
  double *Tab = T + maa + mbb, *Rab = R + maa + mbb;
  const double* V = b[7];
  const double* Vab = V + maa + mbb;
  double e2[3];
  u_first_order_by_pairs(u, T, e2);
  // Saved now because the loop computes only the opposite-spin energy, and these two are added to
  // it at the end.
  const double e2aa = e2[0], e2bb = e2[1];
  // Only the opposite-spin pairs are iterated: the same-spin residual stays
  // zero so that the Jacobi step leaves their first-order amplitudes alone.
  vec_fill(R, 0.0, maa + mbb);
  double E = 0.0, G = 0.0;
  int32_t pass = 0;
  GenAmplitudeWatch watch("CIDAB", kPasses);
  const GenDiisPart diis_parts[1] = {{T, u.m}};
  GenAmplitudeDiis diis(diis_parts, 1, gen_diis_depth());
  for (; pass < watch.limit(); ++pass) {
    vec_copy(Rab, Vab, mab);
    gk_u_ci_r2ab_t2ab(Rab, Tab, b[0], b[1], b[2], b[3], b[6], b[10], b[11], b[12], b[13], b[16], noa, nob, nva, nvb);
    // A plain dot product, since ab amplitudes are stored once. The same-spin amplitudes are still
    // in T but take no part in this norm.
    const double n = vec_dot(Tab, Tab, mab);
    E = (vec_dot(Vab, Tab, mab) + vec_dot(Rab, Tab, mab)) / (1.0 + n);
    *energy = E;
    vec_axpy(Rab, Tab, -E, mab);
    G = std::sqrt(vec_dot(Rab, Rab, mab));
    std::printf(" Eab =%12.8lf, Tab =%12.8lf, Gab =%12.8lf\n", E, std::sqrt(n), G);
    std::fflush(stdout);
    watch.check(G);
    if (G <= kThreshold) break;
    diis.save();
    // Works on the whole triple. With R zero in aa and bb, adding R over the denominators changes
    // only the ab part.
    u.update(T, R);
    diis.extrapolate();
  }
  diis.release();
  watch.finish(pass < watch.limit(), G, kThreshold);
  *energy = (E + e2aa) + e2bb;
  std::printf(" Eab+E2aa+E2bb=%12.8lf\n", *energy);
  std::fflush(stdout);
  // No density of this mixed-order wave function: the records are zeros.
  u.clear();
  u.write(out);
  mem_release(b[0]);
}


void gen_u_ccd(const char* const in[17], const char* const out[17], double* energy, int32_t noa, int32_t nob,
               int32_t nva, int32_t nvb) {
  constexpr int32_t kPasses = 32;
  constexpr double kThreshold = 1e-8;
  const UBlock u = u_block_start("\n CCD:", in, noa, nob, nva, nvb, 3);
  const int64_t m = u.m;
  double *T = u.work, *R = T + m, *Z = R + m;
  const double* V = u.b[7];
  double t = u_first_order(u, T);
  std::printf(" E2=%12.8lf, T2=%12.8lf\n", u.form(V, T), std::sqrt(t));
  std::fflush(stdout);
  const double E =
      u_ccd_loop(u, T, R, energy, " E =%12.8lf, T =%12.8lf, G =%12.8lf\n", "CCD", &t, [](double*) {});

  vec_copy(Z, T, m);
  // The guess uses the overlap of the last amplitude pass: for t = 0.25, Z starts as 0.8 T.
  vec_scale(Z, 1.0 / (1.0 + t), m);
  double zt = 0.0, g = 0.0;
  int32_t pass = 0;
  GenAmplitudeWatch watch("CCD lambda", kPasses, true);
  const GenDiisPart diis_parts[1] = {{Z, u.m}};
  GenAmplitudeDiis diis(diis_parts, 1, gen_diis_depth());
  for (; pass < watch.limit(); ++pass) {
    // Taken at the top of the pass, so after a break zt still belongs to the final Z, which the
    // density weight below relies on.
    zt = u.form(Z, T);
    vec_copy(R, V, m);
    // Has to follow the copy and precede the kernels, so that only V is weighted.
    vec_scale(R, 1.0 - zt, m);
    u.linear(R, Z);
    u.quadratic(R, V, Z, T);
    u.quadratic(R, Z, V, T);
    vec_axpy(R, Z, -E, m);
    g = u.form(R, R);
    std::printf(" G =%12.8lf\n", std::sqrt(g));
    std::fflush(stdout);
    watch.check(std::sqrt(g));
    if (std::sqrt(g) <= kThreshold) break;
    diis.save();
    u.update(Z, R);
    diis.extrapolate();
  }
  diis.release();
  watch.finish(pass < watch.limit(), std::sqrt(g), kThreshold);

  double* const* b = u.b;
  // The loops need the integrals up to this point. T, Z and R lie in the work area and survive the
  // clearing.
  u.clear();
  double* P = b[7];  // Pvvoo aa, bb, ab
  vec_axpy(P, Z, 0.25, m);
  vec_axpy(P, T, 0.25 * (1.0 - zt), m);
  gk_u_dens_d_z2t2(Z, Z + u.maa, Z + u.maa + u.mbb, T, T + u.maa, T + u.maa + u.mbb, b[0], b[1], b[2], b[3], b[4],
                   b[5], b[6], b[10], b[11], b[12], b[13], b[9], b[14], b[15], b[16], noa, nob, nva, nvb);
  // R is no longer needed as a residual and serves as scratch. The product is built there because
  // it has to be scaled by one quarter before it joins P, whose other terms are already scaled.
  vec_fill(R, 0.0, m);
  u.quadratic(R, T, T, Z);
  vec_axpy(P, R, 0.25, m);
  u.write(out);
  mem_release(b[0]);
}

namespace {

// CCD over one kind of pair; the other kind keeps its first-order energy.
void u_ccd_partial(const char* const in[17], const char* const out[17], double* energy, int32_t noa, int32_t nob,
                   int32_t nva, int32_t nvb, bool opposite) {
  const UBlock u = u_block_start("\n CCD:", in, noa, nob, nva, nvb, 2);
  const int64_t m = u.m, maa = u.maa, mbb = u.mbb, mab = u.mab;
  double *T = u.work, *R = T + m;
  double e2[3];
  // The energies must be taken before the loop, because its first pass erases the amplitudes of
  // the pairs that are not iterated.
  u_first_order_by_pairs(u, T, e2);
  const double e2aa = e2[0], e2bb = e2[1], e2ab = e2[2];
  double t = 0.0;
  // The callable clears what is not iterated: aa and bb in the first case, ab in the second, so
  // the label CCDAA stands for both same-spin kinds.
  if (opposite) {
    const double E = u_ccd_loop(u, T, R, energy, " Eab =%12.8lf, T =%12.8lf, G =%12.8lf\n", "CCDAB", &t,
                                [&](double* X) { vec_fill(X, 0.0, maa + mbb); });
    *energy = (E + e2aa) + e2bb;
    std::printf(" Eab+E2aa+E2bb=%12.8lf\n", *energy);
  } else {
    const double E = u_ccd_loop(u, T, R, energy, " Ess =%12.8lf, T =%12.8lf, G =%12.8lf\n", "CCDAA", &t,
                                [&](double* X) { vec_fill(X + maa + mbb, 0.0, mab); });
    *energy = E + e2ab;
    std::printf(" E2ab+Ess=%12.8lf\n", *energy);
  }
  std::fflush(stdout);
  // No lambda stage: the density records are written as zeros.
  u.clear();
  u.write(out);
  mem_release(u.b[0]);
}

}  // namespace

void gen_u_ccdab(const char* const in[17], const char* const out[17], double* energy, int32_t noa, int32_t nob,
                 int32_t nva, int32_t nvb) {
  // The last argument picks which pairs are iterated: true for ab, false for aa and bb together.
  u_ccd_partial(in, out, energy, noa, nob, nva, nvb, true);
}

void gen_u_ccdaa(const char* const in[17], const char* const out[17], double* energy, int32_t noa, int32_t nob,
                 int32_t nva, int32_t nvb) {
  u_ccd_partial(in, out, energy, noa, nob, nva, nvb, false);
}

}  // namespace kelvane
