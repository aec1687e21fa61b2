// Factorisation of the fitting metric and the solves with it.
#include "dft/kohn_sham/fit_metric_solve.h"

#include "integrals/drivers/fit_metric_driver.h"
#include "linalg/diag.h"
#include "linalg/eigen.h"
#include "linalg/solve.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

// With V = Q T Q^T the tridiagonal form depends on V alone, so one factor serves every shift:
// adding shift to V adds it only to the diagonal of T.
void dft_factor_fit_metric(double* V, int32_t m, int32_t mode) {
  const int64_t packed = static_cast<int64_t>(m) * (m + 1) / 2;
  if (mode == 0) {
    la_ldlt_factor(V, m);
    return;
  }
  // For m = 3 the packed reflectors take 6 doubles, so d starts at 6 and the off-diagonal part at
  // 9, 12 in all.
  double* d = run_state.master ? V + packed : nullptr;
  la_tridiagonalize_distributed(V, d, run_state.master ? d + m : nullptr, m);
}

std::vector<double> dft_fit_metric_factor(const Basis* fit, int32_t mode) {
  // The metric driver is collective (its timer); the master alone computes.
  const bool master = run_state.master != 0;
  std::vector<double> factor;
  if (master) factor.assign(static_cast<size_t>(dft_fit_factor_size(fit->nfunc, mode)), 0.0);
  intd_fit_metric(master ? factor.data() : nullptr, fit, 0.0);
  // In mode 0 the other nodes must stay out; in the other modes they must join with a null
  // pointer, or the distributed reduction lacks its partners.
  if (mode != 0 || master) dft_factor_fit_metric(master ? factor.data() : nullptr, fit->nfunc, mode);
  return factor;
}

void dft_solve_fit_metric(const double* factor, double* out, const double* rhs, double shift, int32_t m,
                          int32_t count, int32_t mode) {
  const int64_t mm = m, packed = mm * (mm + 1) / 2;
  if (mode == 0) {
    la_ldlt_solve(factor, out, rhs, m, count);
    return;
  }
  // The steps below work in place on out, so rhs stays intact unless the caller passed the same
  // array.
  if (out != rhs) vec_copy(out, rhs, mm * count);
  const double* d = factor + packed;
  const double* e = d + mm;
  la_back_transform(factor, out, m, count, -1);
  if (mode == 1) la_tridiagonal_solve(d, e, out, shift, m, count);
  else la_tridiagonal_solve_corrected(d, e, out, shift, m, count);
  la_back_transform(factor, out, m, count, 1);
}

}  // namespace kelvane
