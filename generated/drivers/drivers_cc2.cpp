// CC2 of the generated engines.
#include "generated/drivers/drivers_cc2.h"

#include <cmath>
#include <cstdio>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/drivers/cc_support.h"
#include "generated/setup/amplitude_diis.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Iterates the closed-shell CC2 equations to a fixed point, with all integrals and work arrays in
// one pool block. Each pass forms the energy and both residuals from the current T1 and T2, tests
// the residual norm, and otherwise takes a Fock-denominator step followed by DIIS extrapolation.
// The order of terms within a pass matters, since the doubles residual reuses a partly built
// singles residual.
constexpr int32_t kRestrictedIterations = 256;

// Closed-shell singles and doubles products (2 sum x y and the energy form).
double r_dot1(const double* x, const double* y, int32_t no, int32_t nv) {
  double out = 0.0;
  gk_r_amp_t1_dot(x, y, &out, no, nv);
  return out;
}

double r_dot2(const double* x, const double* y, int32_t no, int32_t nv) {
  double out = 0.0;
  gk_r_amp_t2_energy(x, y, &out, no, nv);
  return out;
}

}  // namespace

void gen_r_cc2(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, int32_t no,
               int32_t nv, double threshold) {
  std::puts("\n CC2:");
  std::fflush(stdout);
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
  // Behind the nine blocks come T1, R1, U1 of n1 and T2, R2, P2 of n2 doubles; no = 2 and nv = 3
  // give 3 * 6 + 3 * 36 = 126.
  double* base = mem_take(gen_nine_blocks_doubles(no, nv) + 3 * n1 + 3 * n2);
  const GenNineBlocks b = gen_read_nine_blocks(base, blocks, no, nv);
  double* T1 = b.end;
  double* T2 = T1 + n1;
  double* R1 = T2 + n2;
  double* R2 = R1 + n1;
  double* U1 = R2 + n2;
  double* P2 = U1 + n1;

  // One fill clears both amplitude arrays because T2 directly follows T1.
  vec_fill(T1, 0.0, n1 + n2);
  gk_r_amp_t1_update(T1, b.fvo, b.foo, b.fvv, 0.0, no, nv);
  gk_r_amp_t2_update(T2, b.rvvoo, b.foo, b.fvv, 0.0, no, nv);
  {
    const double e1 = r_dot1(b.fvo, T1, no, nv), e2 = r_dot2(b.rvvoo, T2, no, nv);
    const double t1 = r_dot1(T1, T1, no, nv), t2 = r_dot2(T2, T2, no, nv);
    std::printf(" E1=%14.10lf, T1=%12.8lf\n", e1, std::sqrt(t1));
    std::printf(" E2=%14.10lf, T2=%12.8lf\n", e2, std::sqrt(t2));
    std::printf(" E =%14.10lf, T =%12.8lf\n", e1 + e2, std::sqrt(t1 + t2));
    std::fflush(stdout);
  }

  double e = 0.0, g = 0.0;
  bool converged = false;
  GenAmplitudeWatch watch("CC2", kRestrictedIterations);
  const GenDiisPart parts[2] = {{T1, n1}, {T2, n2}};
  GenAmplitudeDiis diis(parts, 2, gen_diis_depth());
  for (int32_t it = 0; it < watch.limit(); ++it) {
    // P2 is half the product of T1 with itself and holds no T2. The kernel accumulates, and T1
    // changes between passes, so it is cleared and rebuilt here.
    vec_fill(P2, 0.0, n2);
    gk_r_cc_tau_t1t1(P2, T1, T1, 0.5, no, nv);
    const double e1 = r_dot1(b.fvo, T1, no, nv), e2 = r_dot2(b.rvvoo, T2, no, nv), e3 = r_dot2(b.rvvoo, P2, no, nv);
    e = (e2 + e1) + e3;

    vec_copy(R1, b.fvo, n1);
    gk_r_ci_r1_t1(R1, T1, b.foo, b.fvv, b.rvovo, b.rvvoo, no, nv);
    gk_r_ci_r1_t2(R1, P2, b.fvo, b.rvooo, b.rvvvo, no, nv);
    // P2 already carries 1/2, so the factor 1/3 gives the cubic singles term its 1/6.
    gk_r_cc_r1_t1x2(R1, T1, P2, b.rvvoo, 1.0 / 3, no, nv);
    // U1 must be taken here, before the T2 terms and the energy shift enter R1: the doubles
    // residual needs the part built from singles alone.
    vec_copy(U1, R1, n1);
    gk_r_ci_r1_t2(R1, T2, b.fvo, b.rvooo, b.rvvvo, no, nv);
    gk_r_cc_r1_t1x2(R1, T1, T2, b.rvvoo, 1.0, no, nv);
    vec_axpy(R1, T1, -e, n1);

    vec_copy(R2, b.rvvoo, n2);
    gk_r_ci_r2_t1(R2, T1, b.fvo, b.rvooo, b.rvvvo, no, nv);
    // The full linear operator acts on P2 only; T2 itself enters R2 just through the Fock blocks
    // further down.
    gk_r_ci_r2_t2(R2, P2, b.foo, b.fvv, b.roooo, b.rvovo, b.rvvoo, b.rvvvv, no, nv);
    gk_r_cc_r2_t1x2(R2, T1, P2, b.fvo, b.rvooo, b.rvvvo, 1.0 / 3, no, nv);
    gk_r_cc_r2_t1pow(R2, T1, T1, b.rvvoo, 1.0 / 24, no, nv);
    gk_r_cc_tau_t1t1(R2, T1, U1, -1.0, no, nv);
    // The sign is plus because U1 is unshifted: shifting it by -(e1 + e3) T1 would add 2 (e1 + e3)
    // P2 through the product above, and the energy shift of P2 takes one back. e2 is left out
    // since it comes from T2.
    vec_axpy(R2, P2, e1 + e3, n2);
    gk_r_ci_r2_fock(R2, T2, b.foo, b.fvv, 1.0, no, nv);

    const double g1 = r_dot1(R1, R1, no, nv), g2 = r_dot2(R2, R2, no, nv);
    const double t1 = r_dot1(T1, T1, no, nv), t2 = r_dot2(T2, T2, no, nv);
    std::printf(" E=%14.10lf T=%10.8lf,%10.8lf G=%10.8lf,%10.8lf\n", e, std::sqrt(t1), std::sqrt(t2),
                std::sqrt(g1), std::sqrt(g2));
    std::fflush(stdout);
    g = std::sqrt(g1 + g2);
    watch.check(g, e);
    // Leaving before the update keeps T1 and T2 as the amplitudes that gave this e and g.
    if (g <= threshold) {
      converged = true;
      break;
    }
    // save and extrapolate must bracket the two updates, so that the history sees the amplitudes
    // before and after the step.
    diis.save();
    gk_r_amp_t1_update(T1, R1, b.foo, b.fvv, 0.0, no, nv);
    gk_r_amp_t2_update(T2, R2, b.foo, b.fvv, 0.0, no, nv);
    diis.extrapolate();
  }
  diis.release();
  watch.finish(converged, g, threshold);
  *energy = e;
  rec_write(tvo, 0, T1, 8 * n1);
  rec_write(tvvoo, 0, T2, 8 * n2);
  mem_release(base);
}

}  // namespace kelvane
