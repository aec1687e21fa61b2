// The printed central-difference check of a gradient.
#include "qmmodel/sparse_scf/central_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/print.h"
#include "qmmodel/sparse_scf/support.h"

namespace kelvane {

double qm_check_central_differences(double* v, const double* G, const double* hc, double f0, int32_t rows,
                                    int32_t length, const std::function<double(double*)>& eval, bool slopes) {
  const bool master = qm_is_master();
  const int64_t size = master ? int64_t{rows} * length : 1;
  std::vector<double> Gp(size, 0.0), Gm(size, 0.0);
  if (master) {
    std::printf("f=%14.10lf\nG:\n", f0);
    vec_print_matrix(G, length, rows, 0);
    std::printf("h:\n");
    vec_print_matrix(hc, length, rows, 0);
  }
  double largest = 0.0;
  for (int32_t j = 0; j < rows; ++j) {
    for (int32_t mu = 0; mu < length; ++mu) {
      const int64_t x = int64_t{j} * length + mu;
      const double keep = master ? v[x] : 0.0;
      if (master) v[x] = keep + 1e-4;
      const double fp = eval(Gp.data());
      if (master) v[x] = keep - 1e-4;
      const double fm = eval(Gm.data());
      if (!master) continue;
      v[x] = keep;
      const double ns = (fp - fm) / 2e-4, nc = (fp - 2.0 * f0 + fm) / 1e-8;
      if (slopes) {
        const double ng = (Gp[x] - Gm[x]) / 2e-4;
        std::printf(" %12.8lf (%11.8lf) [%11.8lf (%11.8lf) (%11.8lf)]", ns, ns - G[x], nc, nc - ng, ng - hc[x]);
      } else {
        std::printf(" %12.8lf (%11.8lf) [%11.8lf (%11.8lf)]", ns, ns - G[x], nc, nc - hc[x]);
      }
      largest = std::max(largest, std::fabs(ns - G[x]));
    }
    if (master) {
      std::printf("\n");
      std::fflush(stdout);
    }
  }
  if (master) std::printf("max=%14.12lf\n", largest);
  return largest;
}

}  // namespace kelvane
