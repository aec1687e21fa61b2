// The fitted-density report.
#include "properties/fit_report.h"

#include <cstdio>
#include <vector>

#include "integrals/drivers/fit_records.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

// The coefficient records and the integrals w are combined by function index, so the records must
// belong to the functions of "Basis2" in the same order.
void out_print_density_expansion(double* totals_out) {
  Molecule* mol = mol_read(0, "Molecule");
  Basis* fit = bas_read(0, "Basis2", mol);
  const int64_t m = fit->nfunc;
  std::vector<double> w(m), da(m), db(m), d0(m);
  intd_basis_function_integrals(fit, w.data());
  rec_read("da", 0, da.data(), 8 * m);
  rec_read("db", 0, db.data(), 8 * m);
  rec_read("atomic_d", 0, d0.data(), 8 * m);
  const int32_t N = mol->natom;
  // Per atom the sums of the five columns over its l = 0 functions (the
  // first functions of its block).
  std::vector<double> sums(5 * static_cast<size_t>(N), 0.0);
  std::printf(" density expansion coefficients\n L=0 components:\n at.    alpha     beta      total     spin    deform. \n");
  for (int32_t a = 0; a < N; ++a) {
    // An l = 0 shell has one component, so the shell count is also the function count. An atom
    // without such shells prints no line here but still gets a row of zeros under the totals.
    const int32_t first = fit->atom_function_offset[a], count = fit->blocks[a]->shells_per_l[0];
    for (int32_t k = first; k < first + count; ++k) {
      // With w = 1, da = 0.6, db = 0.4 and d0 = 0.9 the columns read 0.6, 0.4, 1.0, 0.2 and 0.1.
      const double v[5] = {da[k] * w[k], db[k] * w[k], (da[k] + db[k]) * w[k], (da[k] - db[k]) * w[k],
                           (da[k] + db[k] - d0[k]) * w[k]};
      std::printf("%4d%10.5lf%10.5lf%10.5lf%10.5lf%10.5lf\n", a + 1, v[0], v[1], v[2], v[3], v[4]);
      for (int32_t c = 0; c < 5; ++c) sums[5 * a + c] += v[c];
    }
  }
  std::printf(" totals:\n");
  double alpha = 0.0, beta = 0.0;
  for (int32_t a = 0; a < N; ++a) {
    const double* s = sums.data() + 5 * a;
    std::printf("%4d%10.5lf%10.5lf%10.5lf%10.5lf%10.5lf\n", a + 1, s[0], s[1], s[2], s[3], s[4]);
    alpha += s[0];
    beta += s[1];
  }
  std::printf("    %10.5lf%10.5lf%10.5lf\n\n", alpha, beta, alpha + beta);
  std::fflush(stdout);
  // The caller's array is filled from the unrounded sums, not from the printed figures.
  if (totals_out) totals_out[0] = alpha, totals_out[1] = beta, totals_out[2] = alpha + beta;
  mem_release(mol);
}

}  // namespace kelvane
