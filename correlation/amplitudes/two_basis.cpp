// "CCD&MP2": one set of doubles over the whole virtual space that obeys
// the MP2 equations (with the full, non-diagonal Fock blocks), with the CCD
// terms added inside the virtuals that a smaller second basis spans.
#include <cmath>
#include <cstdio>

#include "correlation/amplitudes/amplitudes.h"
#include "correlation/amplitudes/block_diis.h"
#include "correlation/residuals/residuals.h"
#include "correlation/solvers.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/doubles_cg.h"
#include "correlation/tensor/records.h"
#include "runtime/runtime.h"

namespace kelvane {

// Solves for the doubles over all Nu virtuals: conjugate gradients give the first-order start,
// then each pass builds the residual, takes the energy, lets the master judge convergence and
// updates the amplitudes. Nv counts the smaller virtual set in which the CCD terms act. The
// returned total is s.reference plus the last energy.
AmplitudeIterationResult cc_iterate_ccd_mp2(int32_t Nu, const AmplitudeIterationSettings& s) {
  const int32_t No = s.No, Nv = s.Nv;
  if (s.depth < 1 || s.iterations < 1)
    run_fatal_stop_printf("\n CCD&MP2: DIIS depth %d or iteration limit %d (both at least 1) out of range\n", s.depth,
                          s.iterations);
  if (run_state.master) {
    const long long oo = static_cast<long long>(No) * No;
    // Here oo is already 64 bits wide, so the products stay wide: No = 50 and Nu = 1000 give
    // 2500000000, beyond a 32-bit integer.
    std::printf("\n\n CCD+MP2: No=%d, Nv=%d,%d Nvvoo=%lld,%lld\n", No, Nv, Nu, oo * Nv * Nv, oo * Nu * Nu);
    std::fflush(stdout);
  }
  for (const char* name : {"vvoooo terms", "vvvooo terms", "vvvvoo terms"}) tim_section(name, '0');
  auto dot = [&](const char* X, const char* Y) { return cc_dot_doubles(X, Y, No, Nu); };
  AmplitudeIterationResult r;
  {
    // The inner braces end the life of the DIIS object before the convergence check below.
    BlockDiis diis({{"ci.Tuuoo", "ci.Guuoo", "ci.T2K", "ci.G2K", 0, 0, true}}, s.depth, No, Nu);
    // First-order amplitudes with the non-diagonal Fock blocks.
    ten_solve_doubles_cg("ci.Foo", "ci.Fuu", "ci.eo", "ci.eu", "ci.Ruuoo", "ci.Tuuoo", No, Nu, s.threshold);
    const double e2 = dot("ci.Tuuoo", "ci.Ruuoo");
    if (run_state.master) {
      std::printf("     E(2) =%14.10lf\n", e2);
      std::fflush(stdout);
    }
    for (int32_t i = 0; i < s.iterations; ++i) {
      cc_residual_ccd_two_virtual_spaces("ci.Foo", "ci.Fuu", "ci.Ruuoo", "ci.Tuuoo", "ci.Guuoo", "ci.Roooo",
                                         "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Gvvoo", "ci.Qoo",
                                         "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", No, Nv, Nu);
      // The energy belongs to the amplitudes that entered this pass, the same ones the residual
      // was built from, so each printed line is consistent.
      const double E = dot("ci.Tuuoo", "ci.Ruuoo"), t = dot("ci.Tuuoo", "ci.Tuuoo"),
                   g = dot("ci.Guuoo", "ci.Guuoo");
      r.passes = i + 1;
      int32_t state = 0;
      // The master alone fills E, t2 and norm and forms a verdict; elsewhere state stays 0 until
      // the shared verdict replaces it, so that the ranks leave the loop together.
      if (run_state.master) {
        r.E = E;
        r.t2 = t;
        r.norm = std::sqrt(g);
        std::printf(" it.%3d: E=%14.10lf, T=%12.8lf, G=%12.10lf\n", i, E, std::sqrt(t), r.norm);
        std::fflush(stdout);
        state = cc_pass_state(r.norm, E, s.threshold);
      }
      state = cc_share_pass_verdict(state, "CCD&MP2", "amplitude", i);
      if (state == 1) {
        r.converged = true;
        break;
      }
      // The last allowed pass skips the update, leaving in ci.Tuuoo the amplitudes that the
      // reported energy and norm describe.
      if (i == s.iterations - 1) break;
      diis.step();
      // The old amplitudes keep weight 1 and the residual over the orbital-energy denominators
      // enters with weight -1, so this must follow the DIIS step.
      ten_apply_denominator_vvoo("ci.Tuuoo", "ci.Guuoo", "ci.eo", "ci.eu", 1.0, -1.0, No, Nu, -1);
    }
  }
  corr_stop_unless_converged(r.converged, "CCD&MP2", r.passes, r.norm, s.threshold);
  // Until this transfer r.E is set on the master only, so the total has to be formed after it.
  msg_transfer(&r.E, 1, 2, 0, 'b');
  r.total = s.reference + r.E;
  for (const char* name : {"vvoooo terms", "vvvooo terms", "vvvvoo terms"}) tim_section(name, 'r');
  return r;
}

}  // namespace kelvane
