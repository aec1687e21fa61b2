// CISD ground state of the spin-orbital and closed-shell flavours: one loop,
// the flavour supplying its products, terms, Jacobi steps and limits.
#include "generated/higher_drivers/cisd.h"

#include <cmath>
#include <cstdio>

#include "generated/higher_drivers/frame.h"
#include "generated/setup/amplitude_diis.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/vector.h"

namespace kelvane {

namespace {

// The arrays of one call: integral blocks, density blocks, amplitudes,
// residuals and (closed shell) the amplitudes over the squared norm.
struct CisdArrays {
  double* F[kG9Count];  // integral blocks in argument order
  double* D[kG9Count];  // density blocks
  // Z1 and Z2 are carved for both flavours, but only r_densities uses them; s_densities scales T1
  // and T2 themselves.
  double *T1, *R1, *Z1, *T2, *R2, *Z2;
  int64_t size[kG9Count];
  int32_t no, nv;
};

// The dots carry the flavour's weights. Norm, energy and residual norm all go through them, so the
// three stay in one metric.
struct CisdFlavour {
  int32_t max_iterations;
  double threshold;
  double (*dot1)(const double*, const double*, int32_t, int32_t);
  double (*dot2)(const double*, const double*, int32_t, int32_t);
  void (*update1)(double*, const double*, const double*, const double*, double, int, int);
  void (*update2)(double*, const double*, const double*, const double*, double, int, int);
  void (*terms)(const CisdArrays&);  // adds the linear terms to R1 and R2
  // May overwrite the amplitudes, as s_densities does, so it runs last. s is the squared norm of
  // singles and doubles without the 1 of the reference.
  void (*densities)(CisdArrays&, double s);
};

double s_dot1(const double* x, const double* y, int32_t no, int32_t nv) {
  return gen_s_dot(x, y, int64_t{no} * nv, 1.0);
}
double s_dot2(const double* x, const double* y, int32_t no, int32_t nv) {
  const int64_t ov = int64_t{no} * nv;
  return gen_s_dot(x, y, ov * ov, 0.25);
}

// Adds to R1 and R2, which run_cisd has already filled with the reference couplings Fvo and Rvvoo.
void s_terms(const CisdArrays& a) {
  double* const* F = a.F;
  gk_s_ci_r1_t1(a.R1, a.T1, F[kG9oo], F[kG9vv], F[kG9vovo], a.no, a.nv);
  gk_s_ci_r1_t2(a.R1, a.T2, F[kG9vo], F[kG9vooo], F[kG9vvvo], a.no, a.nv);
  gk_s_ci_r2_t1(a.R2, a.T1, F[kG9vo], F[kG9vooo], F[kG9vvvo], a.no, a.nv);
  gk_s_ci_r2_t2(a.R2, a.T2, F[kG9oo], F[kG9vv], F[kG9oooo], F[kG9vovo], F[kG9vvvv], a.no, a.nv);
}

void r_terms(const CisdArrays& a) {
  double* const* F = a.F;
  gk_r_ci_r1_t1(a.R1, a.T1, F[kG9oo], F[kG9vv], F[kG9vovo], F[kG9vvoo], a.no, a.nv);
  gk_r_ci_r1_t2(a.R1, a.T2, F[kG9vo], F[kG9vooo], F[kG9vvvo], a.no, a.nv);
  gk_r_ci_r2_t1(a.R2, a.T1, F[kG9vo], F[kG9vooo], F[kG9vvvo], a.no, a.nv);
  gk_r_ci_r2_t2(a.R2, a.T2, F[kG9oo], F[kG9vv], F[kG9oooo], F[kG9vovo], F[kG9vvoo], F[kG9vvvv], a.no, a.nv);
}

// The normalised state c (reference), c T1, c T2. The reference-singles
// coupling 2 c T1 enters Dvo as in the other flavours, so that the densities
// are the derivatives of the energy with respect to every block.
void s_densities(CisdArrays& a, double s) {
  // With s = 0.5625, c = 1 / 1.25 = 0.8, and c^2 (1 + s) = 0.64 * 1.5625 = 1.
  const double c = 1.0 / std::sqrt(1.0 + s);
  vec_scale(a.T1, c, a.size[kG9vo]);
  vec_scale(a.T2, c, a.size[kG9vvoo]);
  double* const* D = a.D;
  // T2 already holds one factor c, so the weight is c^2 in all. The 0.5 is the doubles weight 1/4
  // taken twice, for the reference-doubles coupling and its transpose.
  vec_axpy(D[kG9vvoo], a.T2, 0.5 * c, a.size[kG9vvoo]);
  vec_axpy(D[kG9vo], a.T1, 2.0 * c, a.size[kG9vo]);
  gk_s_dens_d_z1t1(a.T1, a.T1, D[kG9oo], D[kG9vv], D[kG9vovo], a.no, a.nv);
  // The second call is the doubles-bra, singles-ket coupling, equal to the
  // first for a real symmetric state.
  gk_s_dens_d_z1t2(a.T1, a.T2, D[kG9vo], D[kG9vooo], D[kG9vvvo], a.no, a.nv);
  gk_s_dens_d_z1t2(a.T1, a.T2, D[kG9vo], D[kG9vooo], D[kG9vvvo], a.no, a.nv);
  gk_s_dens_d_z2t2(a.T2, a.T2, D[kG9oo], D[kG9vv], D[kG9oooo], D[kG9vovo], D[kG9vvvv], a.no, a.nv);
}

void r_densities(CisdArrays& a, double s) {
  const int64_t n1 = a.size[kG9vo], n2 = a.size[kG9vvoo];
  vec_copy(a.Z1, a.T1, n1);
  // The whole factor 1 / (1 + s) goes on the Z copies and T stays unscaled, so a product of one Z
  // and one T is normalised exactly once. With s = 0.25, Z1 = 0.8 T1.
  vec_scale(a.Z1, 1.0 / (1.0 + s), n1);
  vec_copy(a.Z2, a.T2, n2);
  vec_scale(a.Z2, 1.0 / (1.0 + s), n2);
  double* const* D = a.D;
  const int32_t no = a.no, nv = a.nv;
  gk_r_dens_dvo_t1(a.Z1, D[kG9vo], 2.0, no, nv);
  gk_r_amp_t2_spin_adapt(a.Z2, D[kG9vvoo], 2.0, no, nv);
  gk_r_dens_d_z1t1(a.Z1, a.T1, D[kG9oo], D[kG9vv], D[kG9vovo], D[kG9vvoo], no, nv);
  gk_r_dens_d_z1t2(a.Z1, a.T2, D[kG9vo], D[kG9vooo], D[kG9vvvo], no, nv);
  // The bra and ket change places here, so the scaled copy is now the doubles; using Z1 with Z2
  // would apply the normalisation twice.
  gk_r_dens_d_z1t2(a.T1, a.Z2, D[kG9vo], D[kG9vooo], D[kG9vvvo], no, nv);
  gk_r_dens_d_z2t2(a.Z2, a.T2, D[kG9oo], D[kG9vv], D[kG9oooo], D[kG9vovo], D[kG9vvoo], D[kG9vvvv], no, nv);
}

void run_cisd(const CisdFlavour& fl, const char* const blocks[9], const char* const densities[9], double* energy,
              int32_t no, int32_t nv) {
  gen_frame_header("CISD");
  CisdArrays a;
  a.no = no, a.nv = nv;
  gen_block9_sizes(no, nv, a.size);
  int64_t total = 0;
  for (int k = 0; k < kG9Count; ++k) total += 2 * a.size[k];
  const int64_t n1 = a.size[kG9vo], n2 = a.size[kG9vvoo];
  total += 3 * n1 + 3 * n2;
  GenPoolCarver pool = gen_frame_take(total, "CISD");
  // Integral and density blocks alternate in the pool, so the integral blocks are not adjacent and
  // are read one by one. These takes must add up to the total computed above.
  for (int k = 0; k < kG9Count; ++k) a.F[k] = pool.take(a.size[k]), a.D[k] = pool.take(a.size[k]);
  a.T1 = pool.take(n1), a.R1 = pool.take(n1), a.Z1 = pool.take(n1);
  a.T2 = pool.take(n2), a.R2 = pool.take(n2), a.Z2 = pool.take(n2);
  for (int k = 0; k < kG9Count; ++k) gen_read_array(blocks[k], a.F[k], a.size[k]);
  const double *Foo = a.F[kG9oo], *Fvo = a.F[kG9vo], *Fvv = a.F[kG9vv], *Rvvoo = a.F[kG9vvoo];

  // First-order guess.
  vec_fill(a.T1, 0.0, n1);
  // Zeroed first because the updates step from the amplitudes already present, as they do inside
  // the loop.
  vec_fill(a.T2, 0.0, n2);
  fl.update1(a.T1, Fvo, Foo, Fvv, 0.0, no, nv);
  fl.update2(a.T2, Rvvoo, Foo, Fvv, 0.0, no, nv);
  const double s1 = fl.dot1(a.T1, a.T1, no, nv), s2 = fl.dot2(a.T2, a.T2, no, nv);
  const double e1 = fl.dot1(Fvo, a.T1, no, nv), e2 = fl.dot2(Rvvoo, a.T2, no, nv);
  std::printf(" E1=%12.8lf, T1=%12.8lf\n", e1, std::sqrt(s1));
  std::printf(" E2=%12.8lf, T2=%12.8lf\n", e2, std::sqrt(s2));
  std::printf(" E =%12.8lf, T =%12.8lf\n", e1 + e2, std::sqrt(s1 + s2));
  std::fflush(stdout);

  double e = 0.0, s = 0.0, g = 0.0;
  bool converged = false;
  GenAmplitudeWatch watch("CISD", fl.max_iterations);
  const GenDiisPart parts[2] = {{a.T1, n1}, {a.T2, n2}};
  GenAmplitudeDiis diis(parts, 2, gen_diis_depth());
  for (int32_t it = 0; it < watch.limit(); ++it) {
    vec_copy(a.R1, Fvo, n1);
    vec_copy(a.R2, Rvvoo, n2);
    fl.terms(a);
    s = fl.dot1(a.T1, a.T1, no, nv) + fl.dot2(a.T2, a.T2, no, nv);
    // The first two terms are the reference row, the last two the singles and doubles rows, so R1
    // and R2 must not yet contain -e T. Take one double of unit weight with coupling -0.1,
    // diagonal 1 and T2 = 0.1: R2 = -0.1 + 0.1 = 0, the numerator is -0.01 and e = -0.01 / 1.01 =
    // -0.0099.
    e = (fl.dot1(Fvo, a.T1, no, nv) + fl.dot2(Rvvoo, a.T2, no, nv) + fl.dot1(a.R1, a.T1, no, nv) +
         fl.dot2(a.R2, a.T2, no, nv)) /
        (1.0 + s);
    vec_axpy(a.R1, a.T1, -e, n1);
    vec_axpy(a.R2, a.T2, -e, n2);
    g = std::sqrt(fl.dot1(a.R1, a.R1, no, nv) + fl.dot2(a.R2, a.R2, no, nv));
    std::printf(" E =%12.8lf, T =%12.8lf, G =%12.8lf\n", e, std::sqrt(s), g);
    std::fflush(stdout);
    watch.check(g, e);
    // The assignment is intended: the flag outlives the loop for watch.finish. A NaN norm compares
    // false and does not count as converged.
    if ((converged = g <= fl.threshold)) break;
    // At the limit the amplitudes keep the values e and s describe.
    if (it + 1 == watch.limit()) break;
    // Must come before the updates, which overwrite T1 and T2 in place; the extrapolation then
    // works on the stepped amplitudes.
    diis.save();
    fl.update1(a.T1, a.R1, Foo, Fvv, 0.0, no, nv);
    fl.update2(a.T2, a.R2, Foo, Fvv, 0.0, no, nv);
    diis.extrapolate();
  }
  diis.release();
  watch.finish(converged, g, fl.threshold);
  *energy = e;

  // The density kernels accumulate over several calls, so the blocks have to start at zero.
  for (int k = 0; k < kG9Count; ++k) vec_fill(a.D[k], 0.0, a.size[k]);
  fl.densities(a, s);
  for (int k = 0; k < kG9Count; ++k) gen_write_array(densities[k], a.D[k], a.size[k]);
  gen_frame_release(pool);
}

}  // namespace

void gen_s_cisd(const char* const blocks[9], const char* const densities[9], double* energy, int32_t no,
                int32_t nv) {
  // The entries are positional, and dot1 and dot2, like update1 and update2, have the same type: a
  // swapped pair would still compile.
  static const CisdFlavour kSpinOrbital = {32, 1e-10, s_dot1, s_dot2, gk_s_amp_t1_update, gk_s_amp_t2_update,
                                           s_terms, s_densities};
  run_cisd(kSpinOrbital, blocks, densities, energy, no, nv);
}

void gen_r_cisd(const char* const blocks[9], const char* const densities[9], double* energy, int32_t no,
                int32_t nv) {
  static const CisdFlavour kClosedShell = {128, 1e-8, gen_r_dot1, gen_r_dot2, gk_r_amp_t1_update,
                                           gk_r_amp_t2_update, r_terms, r_densities};
  run_cisd(kClosedShell, blocks, densities, energy, no, nv);
}

}  // namespace kelvane
