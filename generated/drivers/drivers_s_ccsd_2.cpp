// Spin-orbital CCSD in the Jacobi form over determinant coefficients, with
// its multiplier and density stage.
#include <cstdio>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/drivers/cc_support.h"
#include "generated/drivers/drivers_s_ccsd.h"
#include "generated/setup/amplitude_diis.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/bilinear_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Solves the same kind of equations with T2 holding the cluster doubles plus the antisymmetrised
// singles product, which leaves the energy linear in the amplitudes and moves the corrections into
// negative weights. gen_s_ccsd_2 iterates residual, diagonal update and extrapolation, writes T1
// and T2 to records and prints a bilinear test. gen_s_ccsd_2_lambda reads those records, so it
// runs second; it repeats gen_s_ccsd_2_multiplier_pass until the residual is small and then
// assembles the densities.
constexpr double kThreshold = 1e-10;
constexpr int32_t kIterations = 128;

// The nine blocks as the array the multiplier pass takes.
void block_list(const GenNineBlocks& b, const double* out[9]) {
  // Rvvoo stands before Rvovo here, while the kernels take Rvovo earlier. The multiplier pass
  // unpacks by position, so both places must keep this order.
  const double* const p[9] = {b.foo, b.fvo, b.fvv, b.roooo, b.rvooo, b.rvvoo, b.rvovo, b.rvvvo, b.rvvvv};
  for (int k = 0; k < 9; ++k) out[k] = p[k];
}

}  // namespace

void gen_s_ccsd_2(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, int32_t no,
                  int32_t nv) {
  std::puts("\n CCSD:");
  std::fflush(stdout);
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
  // Room for the blocks, three singles and doubles pairs and the extra doubles array Y2. The pairs
  // are contiguous because first_order and the later fills clear n1 + n2 elements in one go.
  double* base = mem_take(gen_nine_blocks_doubles(no, nv) + 3 * n1 + 4 * n2);
  const GenNineBlocks b = gen_read_nine_blocks(base, blocks, no, nv);
  double* T1 = b.end;
  double* T2 = T1 + n1;
  double* X1 = T2 + n2;
  double* X2 = X1 + n1;
  double* R1 = X2 + n2;
  double* R2 = R1 + n1;
  double* Y2 = R2 + n2;

  // First-order amplitudes into (x1, x2).
  auto first_order = [&](double* x1, double* x2) {
    vec_fill(x1, 0.0, n1 + n2);
    gk_s_amp_t1_update(x1, b.fvo, b.foo, b.fvv, 0.0, no, nv);
    gk_s_amp_t2_update(x2, b.rvvoo, b.foo, b.fvv, 0.0, no, nv);
  };
  first_order(T1, T2);
  {
    const GenSNorms t = gen_s_norms(T1, T2, no, nv);
    // Doubles contractions are divided by 4 because the full antisymmetric array repeats each
    // independent element four times.
    const double e1 = vec_dot(b.fvo, T1, n1), e2 = vec_dot(b.rvvoo, T2, n2) / 4;
    std::printf(" E1=%16.12lf, T1=%10.8lf\n", e1, t.n1);
    std::printf(" E2=%16.12lf, T2=%10.8lf\n", e2, t.n2);
    std::printf(" E =%16.12lf, T =%10.8lf\n", e1 + e2, t.n);
    std::fflush(stdout);
  }

  double e = 0.0, g = 0.0;
  bool converged = false;
  GenAmplitudeWatch watch("CCSD", kIterations);
  // The extrapolation works on T1 and T2 in place, so these arrays must stay where they are until
  // diis.release.
  const GenDiisPart parts[2] = {{T1, n1}, {T2, n2, 2, no, nv}};
  GenAmplitudeDiis diis(parts, 2, gen_diis_depth());
  for (int32_t it = 0; it < watch.limit(); ++it) {
    vec_copy(R1, b.fvo, n1);
    vec_copy(R2, b.rvvoo, n2);
    gk_s_ci_r1_t1(R1, T1, b.foo, b.fvv, b.rvovo, no, nv);
    gk_s_ci_r1_t2(R1, T2, b.fvo, b.rvooo, b.rvvvo, no, nv);
    gk_s_ci_r2_t1(R2, T1, b.fvo, b.rvooo, b.rvvvo, no, nv);
    gk_s_ci_r2_t2(R2, T2, b.foo, b.fvv, b.roooo, b.rvovo, b.rvvvv, no, nv);
    vec_copy(Y2, T2, n2);
    // Removes two thirds of the singles product held in T2: P(T1, T1) counts it twice, and 2 *
    // (-1/3) = -2/3. What remains is the cluster doubles plus one third of the product, as the
    // cubic terms require.
    gk_s_cc_tau_t1t1(Y2, T1, T1, -1.0 / 3, no, nv);
    gk_s_cc_r1_t1x2(R1, T1, Y2, b.rvvoo, 1.0, no, nv);
    gk_s_cc_r2_t1x2(R2, T1, Y2, b.fvo, b.rvooo, b.rvvvo, 1.0, no, nv);
    gk_s_cc_r2_x2y2(R2, T2, T2, b.rvvoo, 1.0, no, nv);
    // Squaring T2 includes the singles product squared at weight 1, where the equations want 1/3.
    // The excess of 2/3 is taken off here; on this kernel's scale 1/24 stands for 1/3, so -2/3
    // becomes -1/12. The mixed terms already come out right.
    gk_s_cc_r2_t1pow(R2, T1, T1, b.rvvoo, -1.0 / 12, no, nv);
    // No separate singles product is needed, since T2 contains it. The value belongs to the
    // amplitudes before this iteration's update.
    e = vec_dot(b.fvo, T1, n1) + vec_dot(b.rvvoo, T2, n2) / 4;
    vec_axpy(R1, T1, -e, n1);
    vec_axpy(R2, T2, -e, n2);
    const GenSNorms t = gen_s_norms(T1, T2, no, nv), r = gen_s_norms(R1, R2, no, nv);
    std::printf(" E =%16.12lf, T1=%10.8lf,T2=%10.8lf, G1=%10.8lf,G2=%10.8lf\n", e, t.n1, t.n2, r.n1, r.n2);
    std::fflush(stdout);
    g = r.n;
    watch.check(g, e);
    if (g <= kThreshold) {
      converged = true;
      break;
    }
    // Has to precede the update, and extrapolate has to follow it, so that the extrapolation sees
    // the amplitudes on both sides of the step.
    diis.save();
    gk_s_amp_t1_update(T1, R1, b.foo, b.fvv, 0.0, no, nv);
    gk_s_amp_t2_update(T2, R2, b.foo, b.fvv, 0.0, no, nv);
    diis.extrapolate();
  }
  diis.release();
  watch.finish(converged, g, kThreshold);
  *energy = e;
  rec_write(tvo, 0, T1, 8 * n1);
  rec_write(tvvoo, 0, T2, 8 * n2);

  // Bilinear-term test on the pair (first-order amplitudes, final ones).
  first_order(X1, X2);
  // The residual arrays are no longer needed and serve as output here; they are cleared before
  // each kernel because it accumulates. X1 and X2 hold the first-order amplitudes again, which the
  // iteration had overwritten in T1 and T2.
  vec_fill(R1, 0.0, n1 + n2);
  gk_s_ci_r12_bilinear(R1, R2, X1, X2, T1, T2, no, nv);
  // The two lines share one label: the singles part comes first, then the doubles part with its
  // division by 4.
  std::printf("S12T12=%15.12lf\n", vec_dot(R1, X1, n1));
  std::printf("S12T12=%15.12lf\n", vec_dot(R2, X2, n2) / 4);
  vec_fill(R1, 0.0, n1 + n2);
  gk_s_ci_r12_bilinear_h(R1, R2, X1, X2, T1, T2, b.foo, b.fvv, b.roooo, b.rvovo, b.rvvvv, no, nv);
  std::printf("E12T12=%15.12lf\n", vec_dot(R1, X1, n1));
  std::printf("E12T12=%15.12lf\n", vec_dot(R2, X2, n2) / 4);
  std::fflush(stdout);
  mem_release(base);
}

// Evaluates the residual without changing Z1, Z2 or the amplitudes; the caller does the update.
// R1, R2, X2 and C2 are overwritten, so none of them may overlap an input.
double gen_s_ccsd_2_multiplier_pass(double* R1, double* R2, double* X2, double* C2, const double* Z1,
                                    const double* Z2, const double* T1, const double* T2, double e,
                                    const double* const blk[9], int32_t no, int32_t nv) {
  const double *Foo = blk[0], *Fvo = blk[1], *Fvv = blk[2], *Roooo = blk[3], *Rvooo = blk[4], *Rvvoo = blk[5],
               *Rvovo = blk[6], *Rvvvo = blk[7], *Rvvvv = blk[8];
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
  const double zt = vec_dot(Z1, T1, n1) + vec_dot(Z2, T2, n2) / 4;
  vec_copy(R1, Fvo, n1);
  // The inhomogeneous part is scaled by 1 - zt before anything is added, so the later terms keep
  // their own weights.
  vec_scale(R1, 1.0 - zt, n1);
  vec_copy(R2, Rvvoo, n2);
  vec_scale(R2, 1.0 - zt, n2);
  gk_s_ci_r1_t1(R1, Z1, Foo, Fvv, Rvovo, no, nv);
  gk_s_ci_r1_t2(R1, Z2, Fvo, Rvooo, Rvvvo, no, nv);
  gk_s_ci_r2_t1(R2, Z1, Fvo, Rvooo, Rvvvo, no, nv);
  gk_s_ci_r2_t2(R2, Z2, Foo, Fvv, Roooo, Rvovo, Rvvvv, no, nv);
  vec_copy(C2, T2, n2);
  // The same reduced doubles as in the amplitude equations; the terms below are derivatives of the
  // cubic ones and need the identical -1/3.
  gk_s_cc_tau_t1t1(C2, T1, T1, -1.0 / 3, no, nv);
  vec_fill(X2, 0.0, n2);
  gk_s_cc_r12_t1t2x1(R1, X2, T1, C2, Z1, Rvvoo, 1.0, no, nv);
  gk_s_cc_r12_t1t2x2(R1, X2, T1, C2, Z2, Fvo, Rvooo, Rvvvo, 1.0, no, nv);
  vec_axpy(R2, X2, 1.0, n2);
  // The reduced doubles depend on T1 through -1/3 P(T1, T1), whose derivative doubles the factor
  // to -2/3. Only X2 is folded back, not R2, because T2 itself is an independent unknown here.
  gk_s_cc_r1_x2t1(R1, T1, X2, -2.0 / 3, no, nv);
  gk_s_cc_r2_x2y2(R2, Rvvoo, Z2, T2, 1.0, no, nv);
  gk_s_cc_r2_x2y2(R2, Z2, Rvvoo, T2, 1.0, no, nv);
  // Four times the -1/12 of the fourth-power correction in the residual gives -1/3.
  gk_s_cc_r1_t1t1x2y2(R1, T1, T1, Z2, Rvvoo, -1.0 / 3, no, nv);
  gk_s_cc_r1_t1t1x2y2(R1, T1, T1, Rvvoo, Z2, -1.0 / 3, no, nv);
  vec_axpy(R1, Z1, -e, n1);
  vec_axpy(R2, Z2, -e, n2);
  return zt;
}

void gen_s_ccsd_2_lambda(const char* const blocks[9], const char* tvo, const char* tvvoo, const char* zvo,
                         const char* zvvoo, const char* const dens[9], int32_t no, int32_t nv) {
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1, nb = gen_nine_blocks_doubles(no, nv);
  const GenSLambdaArrays L = gen_s_lambda_begin(blocks, tvo, tvvoo, no, nv);
  const GenNineBlocks &b = L.b, &d = L.d;
  double *T1 = L.t1, *T2 = L.t2, *Z1 = L.z1, *Z2 = L.z2, *R1 = L.r1, *R2 = L.r2, *X2 = L.x2, *Y2 = L.y2;
  const double* blk[9];
  block_list(b, blk);

  const double e = vec_dot(b.fvo, T1, n1) + vec_dot(b.rvvoo, T2, n2) / 4;
  const double s = vec_dot(T1, T1, n1) + vec_dot(T2, T2, n2) / 4;
  vec_copy(Z1, T1, n1);
  // With s the squared norm of the amplitudes, the start satisfies Z = (1 - zt) T: s = 0.25 gives
  // a factor 0.8 and zt = 0.25 / 1.25 = 0.2.
  vec_scale(Z1, 1.0 / (1.0 + s), n1);
  vec_copy(Z2, T2, n2);
  vec_scale(Z2, 1.0 / (1.0 + s), n2);
  double zt = 0.0, g = 0.0;
  bool converged = false;
  GenAmplitudeWatch watch("CCSD lambda", kIterations, true);
  const GenDiisPart parts[2] = {{Z1, n1}, {Z2, n2, 2, no, nv}};
  GenAmplitudeDiis diis(parts, 2, gen_diis_depth());
  for (int32_t it = 0; it < watch.limit(); ++it) {
    // Y2 is lent as the scratch for the reduced doubles and is rebuilt later for the densities.
    // The returned zt refers to Z before the update, so after a converged exit it matches the
    // final multipliers.
    zt = gen_s_ccsd_2_multiplier_pass(R1, R2, X2, Y2, Z1, Z2, T1, T2, e, blk, no, nv);
    g = gen_s_norms(R1, R2, no, nv).n;
    std::printf(" ZT=%16.12lf G =%12.8lf\n", zt, g);
    std::fflush(stdout);
    watch.check(g, zt);
    if (g <= kThreshold) {
      converged = true;
      break;
    }
    diis.save();
    gk_s_amp_t1_update(Z1, R1, b.foo, b.fvv, 0.0, no, nv);
    gk_s_amp_t2_update(Z2, R2, b.foo, b.fvv, 0.0, no, nv);
    diis.extrapolate();
  }
  diis.release();
  watch.finish(converged, g, kThreshold);
  rec_write(zvo, 0, Z1, 8 * n1);
  rec_write(zvvoo, 0, Z2, 8 * n2);

  vec_fill(d.foo, 0.0, nb);
  vec_axpy(d.fvo, Z1, 1.0, n1);
  vec_axpy(d.fvo, T1, 1.0 - zt, n1);
  vec_axpy(d.rvvoo, Z2, 0.25, n2);
  // A single term suffices where the cluster form needs two, because T2 already includes the
  // singles product.
  vec_axpy(d.rvvoo, T2, 0.25 * (1.0 - zt), n2);
  gk_s_dens_d_z1t1(Z1, T1, d.foo, d.fvv, d.rvovo, no, nv);
  gk_s_dens_d_z1t2(Z1, T2, d.fvo, d.rvooo, d.rvvvo, no, nv);
  gk_s_dens_d_z1t2(T1, Z2, d.fvo, d.rvooo, d.rvvvo, no, nv);
  gk_s_dens_d_z2t2(Z2, T2, d.foo, d.fvv, d.roooo, d.rvovo, d.rvvvv, no, nv);
  vec_copy(Y2, T2, n2);
  // Rebuilds the reduced doubles for the two cubic density kernels; the kernels above are linear
  // in the doubles and take the full T2.
  gk_s_cc_tau_t1t1(Y2, T1, T1, -1.0 / 3, no, nv);
  gk_s_dens_pvvoo_z1t1t2(Z1, T1, Y2, d.rvvoo, 1.0, no, nv);
  gk_s_dens_d_z2t1t2(Z2, T1, Y2, d.fvo, d.rvooo, d.rvvvo, 1.0, no, nv);
  vec_fill(R2, 0.0, n2);
  gk_s_cc_r2_x2y2(R2, T2, T2, Z2, 1.0, no, nv);
  // Same correction as in the amplitude residual, with Z2 in the place of Rvvoo, so the density
  // stays consistent with the energy expression.
  gk_s_cc_r2_t1pow(R2, T1, T1, Z2, -1.0 / 12, no, nv);
  vec_axpy(d.rvvoo, R2, 0.25, n2);
  gen_write_nine_blocks(d, dens, no, nv);

  gen_s_print_densities(L, " HD=%16.12lf\n", no, nv);
  // The arrays behind L come from gen_s_lambda_begin but are released here, after the last print
  // that reads them.
  mem_release(L.base);
}

}  // namespace kelvane
