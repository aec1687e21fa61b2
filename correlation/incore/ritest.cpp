// Task RITEST: the exact self-repulsion (ij|ij) of every pair of orbital-basis
// functions and its error under Coulomb-metric fitting with "Basis2".
#include <cstdio>

#include "correlation/incore/incore.h"
#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/incore_three_centre.h"
#include "integrals/fock/incore_integrals.h"
#include "linalg/solve.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

// Prints, for every pair of orbital-basis functions, the exact self-repulsion and what is left
// after fitting. The fitting metric is factorised once and its pivots are checked, since a solve
// with a metric that is not positive definite has no meaning as a fit. Each pair then needs one
// solve, and r . s is its fitted value.
void icci_task_ritest() {
  icci_require_single_process();
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  Basis* fit = bas_read(1, "Basis2", mol);
  const int32_t n = basis->nfunc, nfit = fit->nfunc;
  const int64_t m = static_cast<int64_t>(n) * (n + 1) / 2, mf = static_cast<int64_t>(nfit) * (nfit + 1) / 2;
  double* G = mem_take(m * (m + 1) / 2 + nfit * m + mf + 2 * static_cast<int64_t>(nfit));
  double* B = G + m * (m + 1) / 2;
  double* V = B + nfit * m;
  double* r = V + mf;
  double* s = r + nfit;
  jk_two_electron_incore(basis, G, 1e-16);
  intd_coulomb_integrals_in_core(basis, fit, B, 1e-16);
  intd_fit_metric(V, fit, 0.0);
  la_ldlt_factor(V, nfit);
  // Negated so that a NaN pivot also fails.
  for (int32_t k = 0; k < nfit; ++k)
    if (!(V[static_cast<int64_t>(k) * (k + 1) / 2 + k] > 0.0)) {
      // Name the lowest eigenvalue of the metric before stopping.
      double* W = mem_take(2 * mf);
      // V was overwritten by its factor, so the metric is computed afresh for the eigenvalue
      // report.
      intd_fit_metric(W, fit, 0.0);
      double vmin = 0, vmax = 0;
      icci_invert_fit_metric(W, W + mf, nfit, &vmin, &vmax, 0);
      run_fatal_stop_printf("\n the fitting metric is not positive definite: pivot %d of its factor, vmin=%8.1e\n", k,
                            vmin);
    }
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      // Packed pair index: i = 2, j = 1 gives P = 4, whose diagonal integral is G[4 * 5 / 2 + 4] =
      // G[14].
      const int64_t P = static_cast<int64_t>(i) * (i + 1) / 2 + j;
      vec_copy(r, B + P * nfit, nfit);
      la_ldlt_solve(V, s, r, nfit, 1);
      const double exact = G[P * (P + 1) / 2 + P];
      std::printf(" %2d %2d %12.8lf %12.8lf\n", j, i, exact, exact - vec_dot(r, s, nfit));
    }
  mem_release(mol);
}

}  // namespace kelvane
