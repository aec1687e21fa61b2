// Preconditioned conjugate gradients for the first-order doubles equations
// in non-canonical orbitals.
#include "correlation/tensor/doubles_cg.h"

#include <cmath>
#include <cstdio>

#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/records.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kIterations = 32;
const char* const kG = "ci.Gvvoo_tmp";
const char* const kX = "ci.Xvvoo_tmp";
const char* const kY = "ci.Yvvoo_tmp";
const char* const kZ = "ci.Zvvoo_tmp";

double dot(const char* u, const char* v, int32_t No, int32_t Nv) {
  double s = 0.0;
  ten_dot_vvoo_slots(u, v, &s, 0, 0, 1, No, Nv);
  return s;
}

// Z := beta Z + c Y with the master's coefficient.
void combine(const char* Z, const char* Y, double c, double beta, int32_t No, int32_t Nv) {
  ten_combine_vvoo_slots(Z, Y, &c, beta, 0, 0, 1, No, Nv, 0);
}

}  // namespace

void ten_solve_doubles_cg(const char* Foo, const char* Fvv, const char* eo, const char* ev,
                          const char* R, const char* T, int32_t No, int32_t Nv, double threshold) {
  const bool master = run_state.master != 0;
  for (const char* r : {kG, kX, kY, kZ}) ten_size_record(r, Nv, Nv, No, No, 1);
  combine(kG, R, 1.0, 0.0, No, Nv);
  // A zero coefficient with a zero beta clears T, so the starting residual A T + R held in kG is
  // simply R.
  combine(T, R, 0.0, 0.0, No, Nv);
  ten_apply_denominator_vvoo(kX, kG, eo, ev, 0.0, -1.0, No, Nv, -1);
  int32_t it = 0, flag = 0;
  for (;;) {
    // A p into Y.
    combine(kY, kX, 0.0, 0.0, No, Nv);
    ten_contract_vvvoo_cbij_ca(kY, kX, Fvv, 2.0, 1.0, No, Nv, 1);
    ten_contract_vvooo_abkj_ki(kY, kX, Foo, -2.0, 1.0, No, Nv, 1);
    ten_symmetrize_vvoo_baji(kY, No, Nv, 0);
    const double pi = dot(kX, kY, No, Nv), gamma = dot(kX, kG, No, Nv);
    // A zero direction (a zero right-hand side, or a residual already
    // annihilated) has no curvature: no step, and the iteration ends.
    const bool flat = master && pi == 0.0;
    const double alpha = flat ? 0.0 : -gamma / pi;
    combine(T, kX, alpha, 1.0, No, Nv);
    // The residual follows by recurrence: T gained alpha p, so A T + R gains alpha times Y and
    // needs no fresh product.
    combine(kG, kY, alpha, 1.0, No, Nv);
    const double g = std::sqrt(dot(kG, kG, No, Nv));
    if (master) {
      std::printf(" it=%2d: g=%7.1e\n", it, g);
      // The master decides: 1 converged, 2 stopped on a zero direction, 0 go on. A NaN norm fails
      // the comparison and does not count as converged.
      flag = threshold >= g ? 1 : (flat ? 2 : 0);
      if (flag == 1) std::printf(" converged.\n");
      std::fflush(stdout);
    }
    // The nodes must leave the loop together, because the record operations in it are collective.
    msg_transfer(&flag, 1, 1, 0, 'b');
    if (flag == 1) break;
    if (flag == 0) {
      // Keep the old direction p, since the denominator step below overwrites kX.
      combine(kZ, kX, 1.0, 0.0, No, Nv);
      ++it;
    }
    // A flat exit skips ++it, so one is added in the message: stopping on the third pass has it =
    // 2 and prints 3.
    if (flag != 0 || it == kIterations) {
      if (master) {
        std::printf(" not converged after %d iterations: residual norm %7.1e above %7.1e.\n", it + (flag != 0), g,
                    threshold);
        std::fflush(stdout);
      }
      break;
    }
    ten_apply_denominator_vvoo(kX, kG, eo, ev, 0.0, -1.0, No, Nv, -1);
    // kX is now the new preconditioned residual while kY still holds A p of the old direction;
    // this beta makes the next direction conjugate to p.
    const double beta = -dot(kX, kY, No, Nv) / pi;
    combine(kX, kZ, beta, 1.0, No, Nv);
  }
  for (const char* r : {kZ, kY, kX, kG}) rec_free(r);
}

}  // namespace kelvane
