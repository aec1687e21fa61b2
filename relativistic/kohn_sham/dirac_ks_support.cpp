// Small dense helpers of the Dirac-Coulomb Kohn-Sham codes.
#include "relativistic/kohn_sham/dirac_ks_support.h"

#include <cmath>

#include "integrals/drivers/fit_metric_driver.h"
#include "linalg/solve.h"
#include "grid/grid_record.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

// The molecule is read first because both basis reads take it; members initialise in declaration
// order, so mol must stay declared ahead of basis and fit.
DcStructures::DcStructures()
    : mol(mol_read(1, "Molecule")),
      basis(bas_read(1, "Basis", mol)),
      fit(bas_read(1, "Basis2", mol)),
      grid(grid_read(1, "Grid")) {}

// Releasing the first allocation also gives back the three structures read after it, so mol has to
// remain the oldest of the four.
DcStructures::~DcStructures() { mem_release(mol); }

std::vector<double> dc_unpack(const double* packed, int32_t n) {
  std::vector<double> full(static_cast<size_t>(n) * n);
  // The running index at equals i(i+1)/2 + j, so element (2,1) comes from packed[4] and lands in
  // both full[2n+1] and full[n+2].
  for (int32_t i = 0, at = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j, ++at) full[static_cast<size_t>(i) * n + j] = full[static_cast<size_t>(j) * n + i] = packed[at];
  return full;
}

void dc_pack(double* packed, const std::vector<double>& full, int32_t n) {
  // The upper half is never read, so a product that is symmetric only up to rounding is packed by
  // its lower values.
  for (int32_t i = 0, at = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j, ++at) packed[at] = full[static_cast<size_t>(i) * n + j];
}

std::vector<double> dc_multiply(const std::vector<double>& A, const std::vector<double>& B, int32_t m, int32_t k,
                                int32_t n) {
  std::vector<double> C(static_cast<size_t>(m) * n, 0.0);
  for (int32_t i = 0; i < m; ++i) {
    double* c = C.data() + static_cast<size_t>(i) * n;
    // With p outside j, the inner loop runs along contiguous rows of B and C; C must start at zero
    // because the rows accumulate.
    for (int32_t p = 0; p < k; ++p) {
      const double a = A[static_cast<size_t>(i) * k + p];
      const double* b = B.data() + static_cast<size_t>(p) * n;
      for (int32_t j = 0; j < n; ++j) c[j] += a * b[j];
    }
  }
  return C;
}

// The offset counts doubles, not bytes: callers pass P to fetch the second packed block.
std::vector<double> dc_read(const char* name, int64_t offset, int64_t count) {
  std::vector<double> x(static_cast<size_t>(count));
  scf_read_doubles(name, offset, x.data(), count);
  return x;
}

double dc_read_double(const char* name) {
  double x = 0;
  rec_read(name, 0, &x, 8);
  return x;
}

int32_t dc_read_int(const char* name) {
  int32_t x = 0;
  rec_read(name, 0, &x, 4);
  return x;
}

void dc_write_double(const char* name, double value) { rec_write(name, 0, &value, 8); }

void dc_stop_below_negative_energy_gap(double lowest, const char* method) {
  double level[2] = {0, 0};
  if (run_state.master) {
    const double c = dc_read_double("a137");
    level[0] = lowest;
    level[1] = -c * c;
  }
  // Both numbers are broadcast so that every node takes the same branch below. With c = 137 the
  // limit is -18769: a lowest energy of -20000 stops the run, -5000 passes.
  msg_transfer(level, 2, 2, 0, 'b');
  if (level[0] < level[1])
    run_fatal_stop_printf("\n %s: an occupied spinor has the energy %.6lf, below -c^2 = %.6lf: the basis admits "
                          "negative-energy solutions (shells of one exponent with different small-component "
                          "coefficients), into which the SCF has fallen\n",
                          method, level[0], level[1]);
}
void dc_write_int(const char* name, int32_t value) { rec_write(name, 0, &value, 4); }

std::vector<double> dc_factor_fit_metric(const Basis* fit, const char* method) {
  const bool master = run_state.master != 0;
  const int32_t m = fit->nfunc;
  std::vector<double> A(master ? static_cast<size_t>(dc_packed(m)) : 0);
  intd_fit_metric(master ? A.data() : nullptr, fit, 0.0);
  double bad[2] = {0, 0};  // 1-based index of the first bad pivot, its value
  if (master) {
    la_ldlt_factor(A.data(), m);
    for (int32_t i = 0; i < m && bad[0] == 0; ++i) {
      // The diagonal closes each packed row: for i = 2 it is element 6 - 1 = 5.
      const double pivot = A[dc_packed(i + 1) - 1];
      // The threshold is relative to the first pivot. The negated comparison also rejects a NaN,
      // and a first pivot of zero, since 0 > 0 is false.
      if (!(pivot > 1e-14 * std::fabs(A[0]))) {
        bad[0] = i + 1;
        bad[1] = pivot;
      }
    }
  }
  msg_transfer(bad, 2, 2, 0, 'b');
  if (bad[0] != 0)
    run_fatal_stop_printf("\n %s: the Coulomb metric of the fitting basis is singular (pivot %d of %d is %.3e); "
                          "remove near-dependent fitting functions\n",
                          method, static_cast<int32_t>(bad[0]), m, bad[1]);
  // Reached only after every pivot has passed, so a rejected factor is never stored.
  if (master) scf_write_doubles("invA", 0, A.data(), dc_packed(m));
  return A;
}

}  // namespace kelvane
