// Closed-shell CI doubles with intermediate normalisation and the density of
// the normalised wave function.
#include <cmath>
#include <cstdio>

#include "generated/drivers/closed_shell_doubles.h"
#include "generated/drivers/closed_shell_iteration.h"
#include "generated/setup/amplitude_diis.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/closed_shell_matrix_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

// Solves for closed-shell CI doubles by iteration. Each pass forms R from V and the terms linear
// in T, takes the energy from R, V and T, and subtracts E T to get the residual. Until its norm is
// small enough, T is updated and extrapolated. The final T and its norm N then give the densities,
// which are written before the block is released.
void gen_r_cid(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
               const char* rvvvv, const char* doo, const char* dvv, const char* poooo, const char* pvvoo,
               const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv, int32_t flag) {
  constexpr int32_t kPasses = 128;
  constexpr double kThreshold = 1e-8;
  const char* const inputs[6] = {foo, fvv, roooo, rvvoo, rvovo, rvvvv};
  const GenR2Block b = gen_r2_block_start("\n CID:", inputs, no, nv, false);
  const int64_t m = b.m;
  double *T = b.T, *R = b.R, *Y = b.W;
  const double* V = b.V;
  double N = 0.0, ev = 0.0;

  double E = 0.0, G = 0.0;
  int32_t pass = 0;
  GenAmplitudeWatch watch("CID", kPasses);
  const GenDiisPart diis_parts[1] = {{T, m}};
  GenAmplitudeDiis diis(diis_parts, 1, gen_diis_depth());
  for (; pass < watch.limit(); ++pass) {
    vec_copy(R, V, m);
    gen_r2_linear_terms(b, flag, R, T);
    double er = 0.0, g = 0.0;
    gk_r_amp_t2_energy(T, T, &N, no, nv);
    gk_r_amp_t2_energy(R, T, &er, no, nv);
    gk_r_amp_t2_energy(V, T, &ev, no, nv);
    // R already holds V, so er + ev counts the V, T overlap twice, as the energy expression needs.
    // With ev = -0.10, er = -0.06 and N = 0.05, E is -0.16 / 1.05 = -0.1524.
    E = (er + ev) / (1.0 + N);
    vec_axpy(R, T, -E, m);
    gk_r_amp_t2_energy(R, R, &g, no, nv);
    G = std::sqrt(g);
    std::printf(" E =%12.8lf, T =%12.8lf, G =%12.8lf\n", E, std::sqrt(N), G);
    std::fflush(stdout);
    watch.check(G);
    // Stopping before the update keeps N and E matched to T for the density.
    if (G <= kThreshold) break;
    diis.save();
    gk_r_amp_t2_update(T, R, b.Foo, b.Fvv, 0.0, no, nv);
    diis.extrapolate();
  }
  diis.release();
  watch.finish(pass < watch.limit(), G, kThreshold);
  *energy = E;

  // The density of the normalised wave function; T itself keeps its scale.
  vec_copy(Y, T, m);
  vec_scale(Y, 1.0 / (1.0 + N), m);
  gen_r2_block_clear_densities(b);
  gk_r_amp_t2_spin_adapt(Y, b.Pvvoo, 2.0, no, nv);
  // Y already carries 1 / (1 + N), so T goes in unscaled; scaling both would divide twice.
  gk_r_dens_d_z2t2(Y, T, b.Doo, b.Dvv, b.Poooo, b.Pvovo, b.Pvvoo, b.Pvvvv, no, nv);
  const char* const outputs[6] = {doo, dvv, poooo, pvvoo, pvovo, pvvvv};
  gen_r2_block_write_densities(b, outputs);
  mem_release(b.Foo);
}

}  // namespace kelvane
