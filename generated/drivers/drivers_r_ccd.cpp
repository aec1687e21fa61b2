// Closed-shell CCD with DIIS, its lambda equations and the density pieces.
#include <cmath>
#include <cstdio>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/cc_kernels/cc_r2_x2y2_mm.h"
#include "generated/drivers/closed_shell_doubles.h"
#include "generated/drivers/closed_shell_iteration.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/closed_shell_matrix_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Upper bound handed to GenAmplitudeWatch. The loops ask watch.limit() on each pass rather than
// testing this constant themselves.
constexpr int32_t kPasses = 48;
// Compared with the square root of g, so a loop ends once g itself is at or below 1e-20.
constexpr double kThreshold = 1e-10;

const auto pair_form = gen_r2_form;

// One pass's test and step: print the line, end on the threshold, else the
// DIIS extrapolation of (X, R) and the symmetrised Jacobi step of X.
bool print_and_step(const GenR2Block& b, GenR2Diis& diis, const char* line, double x, double y, double g,
                    double* X, double* R) {
  std::printf(line, x, y, std::sqrt(g));
  std::fflush(stdout);
  // g arrives squared, so g = 4e-22 gives a norm of 2e-11 and ends the loop. The test comes before
  // the step: on true, X is still the vector from which R and the printed numbers were computed.
  if (std::sqrt(g) <= kThreshold) return true;
  gen_r2_diis_step(diis, X, R);
  gk_r_amp_t2_update(X, R, b.Foo, b.Fvv, 0.0, b.no, b.nv);
  // Keeps X pair-symmetric for the next pass, which the matrix-product kernels rely on.
  gk_r_amp_t2_symmetrize(X, b.no, b.nv);
  return false;
}

// Either kernel adds its result to R with weight 1.0, so the caller must have filled R beforehand.
void quadratic_terms(const GenR2Block& a, int32_t flag, double* R, const double* X, const double* Y, const double* W) {
  if (flag == 1)
    gk_r_cc_r2_x2y2_mm(R, X, Y, W, 1.0, a.no, a.nv);
  else
    gk_r_cc_r2_x2y2(R, X, Y, W, 1.0, a.no, a.nv);
}

// The density pieces of the pair (Z, T) with w = 1 - (Z,T), always through
// the element-wise quadratic kernel; R serves as work space.
void ccd_densities(const GenR2Block& a, const double* Z, const double* T, double w) {
  gen_r2_block_clear_densities(a);
  gk_r_amp_t2_spin_adapt(Z, a.Pvvoo, 1.0, a.no, a.nv);
  // Added on top of the Z piece. With (Z,T) = 0.04 the weight w is 0.96. The quadratic piece joins
  // the same Pvvoo array below.
  gk_r_amp_t2_spin_adapt(T, a.Pvvoo, w, a.no, a.nv);
  gk_r_dens_d_z2t2(Z, T, a.Doo, a.Dvv, a.Poooo, a.Pvovo, a.Pvvoo, a.Pvvvv, a.no, a.nv);
  // R still holds the last residual and the kernel adds to it, so without this fill that residual
  // would leak into Pvvoo.
  vec_fill(a.R, 0.0, a.m);
  gk_r_cc_r2_x2y2(a.R, T, T, Z, 1.0, a.no, a.nv);
  gk_r_amp_t2_spin_adapt(a.R, a.Pvvoo, 1.0, a.no, a.nv);
}

}  // namespace

// Solves for T, then for the multipliers Z at fixed T and E, then builds the densities from both.
// Z starts from T, so the order of the two loops cannot be swapped. The energy and T are stored
// before the lambda loop starts.
void gen_r_ccd(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
               const char* rvvvv, const char* tvvoo, const char* doo, const char* dvv, const char* poooo,
               const char* pvvoo, const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv,
               int32_t flag) {
  const char* const inputs[6] = {foo, fvv, roooo, rvvoo, rvovo, rvvvv};
  const GenR2Block a = gen_r2_block_start("\n CCD:", inputs, no, nv, true);
  const int64_t m = a.m;
  double* history = mem_take(gen_r2_diis_doubles(m));
  GenR2Diis diis;
  gen_r2_diis_start(diis, history, no, nv);

  double* T = a.T;
  double* R = a.R;
  double* Z = a.W;

  double E = 0.0, g = 0.0;
  int32_t pass = 0;
  GenAmplitudeWatch watch("CCD", kPasses);
  for (; pass < watch.limit(); ++pass) {
    vec_copy(R, a.V, m);
    gen_r2_linear_terms(a, flag, R, T);
    quadratic_terms(a, flag, R, T, T, a.V);
    gk_r_amp_t2_symmetrize(R, no, nv);
    E = pair_form(a.V, T, no, nv);
    // Comes after E is formed from the current T. At convergence the terms gathered in R equal E
    // times T.
    vec_axpy(R, T, -E, m);
    const double t = pair_form(T, T, no, nv);
    g = pair_form(R, R, no, nv);
    watch.check(std::sqrt(g));
    if (print_and_step(a, diis, " E =%16.12lf, T =%16.12lf, G =%16.12lf\n", E, std::sqrt(t), g, T, R)) break;
  }
  // A break leaves pass below the limit, even in the last allowed pass: with a limit of 48 that is
  // pass = 47. Running out of passes leaves pass equal to the limit, which reports no convergence.
  watch.finish(pass < watch.limit(), std::sqrt(g), kThreshold);
  *energy = E;
  rec_write(tvvoo, 0, T, 8 * m);

  // Lambda equations; the DIIS history carries over from the amplitudes.
  vec_copy(Z, T, m);
  double zt = 0.0;
  GenAmplitudeWatch watch2("CCD lambda", kPasses, true);
  for (pass = 0; pass < watch2.limit(); ++pass) {
    // Taken from the Z that enters the pass. A break leaves Z unchanged, so the weight 1 - zt used
    // for the densities belongs to the final Z.
    zt = pair_form(Z, T, no, nv);
    vec_copy(R, a.V, m);
    vec_scale(R, 1.0 - zt, m);
    gen_r2_linear_terms(a, flag, R, Z);
    // V and Z trade places between the two calls while T keeps the last slot; both orders are
    // needed for the lambda residual.
    quadratic_terms(a, flag, R, a.V, Z, T);
    quadratic_terms(a, flag, R, Z, a.V, T);
    gk_r_amp_t2_symmetrize(R, no, nv);
    // E stays at its converged amplitude value throughout this loop.
    vec_axpy(R, Z, -E, m);
    g = pair_form(R, R, no, nv);
    const double z = std::sqrt(pair_form(Z, Z, no, nv));
    watch2.check(std::sqrt(g));
    if (print_and_step(a, diis, " Z =%16.12lf, ZT=%16.12lf, G =%16.12lf\n", z, zt, g, Z, R)) break;
  }
  watch2.finish(pass < watch2.limit(), std::sqrt(g), kThreshold);

  ccd_densities(a, Z, T, 1.0 - zt);
  const char* const outputs[6] = {doo, dvv, poooo, pvvoo, pvovo, pvvvv};
  gen_r2_block_write_densities(a, outputs);
  mem_release(history);
  mem_release(a.Foo);
}

void gen_r_sccd(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
                const char* rvvvv, const char* tvvoo, const char* doo, const char* dvv, const char* poooo,
                const char* pvvoo, const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv) {
  const char* const inputs[6] = {foo, fvv, roooo, rvvoo, rvovo, rvvvv};
  const GenR2Block a = gen_r2_block_start("\n CCD:", inputs, no, nv, true);
  const int64_t m = a.m;
  double* history = mem_take(gen_r2_diis_doubles(m));
  GenR2Diis diis;
  gen_r2_diis_start(diis, history, no, nv);
  double *T = a.T, *R = a.R, *Z = a.W;
  const double* V = a.V;

  // One array for the amplitudes and the multipliers: the residual is the
  // mean of the amplitude residual and the lambda residual at Z = T.
  double E = 0.0, g = 0.0, t = 0.0;
  int32_t pass = 0;
  GenAmplitudeWatch watch("SCCD", kPasses);
  for (; pass < watch.limit(); ++pass) {
    const double e = pair_form(V, T, no, nv);
    vec_copy(R, V, m);
    gen_r2_linear_terms(a, 0, R, T);
    gk_r_cc_r2_x2y2(R, T, T, V, 1.0, no, nv);
    vec_axpy(R, T, -e, m);
    // Must be read here, while R holds just the amplitude residual. Only the mean of the two
    // residuals is driven to zero, so (R,T) need not vanish at convergence and E can differ from
    // e.
    E = pair_form(R, T, no, nv) + e;
    t = pair_form(T, T, no, nv);
    // Start of the lambda half, added onto the amplitude half. With Z = T the overlap (Z,T) is t,
    // hence the weight 1 - t.
    vec_axpy(R, V, 1.0 - t, m);
    gen_r2_linear_terms(a, 0, R, T);
    gk_r_cc_r2_x2y2(R, V, T, T, 1.0, no, nv);
    gk_r_cc_r2_x2y2(R, T, V, T, 1.0, no, nv);
    vec_axpy(R, T, -e, m);
    gk_r_amp_t2_symmetrize(R, no, nv);
    vec_scale(R, 0.5, m);
    g = pair_form(R, R, no, nv);
    watch.check(std::sqrt(g));
    if (print_and_step(a, diis, " E =%16.12lf, T =%16.12lf, G =%16.12lf\n", E, std::sqrt(t), g, T, R)) break;
  }
  watch.finish(pass < watch.limit(), std::sqrt(g), kThreshold);
  *energy = E;
  rec_write(tvvoo, 0, T, 8 * m);
  // The multipliers equal the amplitudes here, so a copy takes the place of a lambda loop.
  vec_copy(Z, T, m);
  ccd_densities(a, Z, T, 1.0 - t);
  const char* const outputs[6] = {doo, dvv, poooo, pvvoo, pvovo, pvvvv};
  gen_r2_block_write_densities(a, outputs);
  mem_release(history);
  mem_release(a.Foo);
}

}  // namespace kelvane
