/*
 * Builds each analytic gradient once, then moves every nuclear coordinate both ways and rebuilds
 * the matching matrix to get a numerical derivative. The matrices and vectors exist on the master
 * only, but all nodes follow the same control flow because the drivers are collective.
 */
#include "integrals/drivers/spinor_gradient_check.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "integrals/drivers/spinor_fitted_coulomb.h"
#include "integrals/drivers/spinor_one_electron.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr double kStep = 1e-4;
constexpr double kThreshold = 1e-30;

// The value of an integer record on every node (0 when it is missing).
int32_t shared_count(const char* name) {
  // The zero stays in place when the record is absent, and sharing the value makes all nodes take
  // the same branch afterwards.
  int32_t v = 0;
  if (run_state.master && rec_exists(name)) rec_read(name, 0, &v, sizeof v);
  msg_transfer(&v, 1, 1, 0, 'b');
  return v;
}

void stop_needing(const char* what) {
  if (run_state.master) std::printf("\n task TEST_V44BBA: the spinor gradient check needs %s\n", what);
  run_fatal_stop();
}

// The differences of one driver: for every coordinate, Re tr(D M) at +h and
// -h (M cleared before each build), printed against the analytic G.
void compare(Molecule* mol, const double* G, const double* D, double* W, int32_t m,
             const std::function<void()>& build) {
  const int32_t n3 = 3 * mol->natom;
  const int64_t pk = static_cast<int64_t>(m) * (m + 1);
  const auto energy = [&] {
    // The matrix drivers add to W, so leftovers of the previous geometry would enter the trace
    // without this.
    if (run_state.master) vec_fill(W, 0.0, pk);
    build();
    // The division by 2h is already done here, so the caller only subtracts two results: traces of
    // 5.0002 and 5.0000 with h = 1e-4 give a derivative of 1.
    return run_state.master ? vec_trace_product_hermitian(D, W, m) / (2 * kStep) : 0.0;
  };
  for (int32_t i = 0; i < n3; ++i) {
    // Every node shifts its own copy, not just the master. Only mol->xyz is changed, so the
    // differences rely on the basis records taking their centres from this same array.
    mol->xyz[i] += kStep;
    double f = energy();
    mol->xyz[i] -= 2 * kStep;
    f -= energy();
    mol->xyz[i] += kStep;
    if (run_state.master) {
      std::printf(" g(%2d)=%20.10lf (%13.10lf)\n", i, G[i], G[i] - f);
      std::fflush(stdout);
    }
  }
}

}  // namespace

void intd_test_spinor_gradients() {
  if (shared_count("Nbasis") <= 0) stop_needing("a four-component basis (four >= 2)");
  if (shared_count("Nfit") <= 0) stop_needing("a fitting basis (fit)");
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  // The natom test comes first so that blocks[0] is not read for an empty basis.
  if (basis->natom == 0 || basis->blocks[0]->hamiltonian_level < 2) stop_needing("a four-component basis (four >= 2)");
  Basis* fit = bas_read(1, "Basis2", mol);
  const int32_t m = 2 * basis->nfunc, n3 = 3 * mol->natom;
  const int64_t pk = static_cast<int64_t>(m) * (m + 1), nfit = fit->nfunc;
  // master-only arrays (empty elsewhere)
  const bool master = run_state.master;
  std::vector<double> D(master ? 2 * pk : 0), W(master ? pk : 0), c(master ? 2 * nfit : 0), G(master ? n3 : 0);
  for (int64_t k = 0; master && k < pk; ++k) {
    D[2 * k] = std::cos(static_cast<double>(k));
    D[2 * k + 1] = std::sin(static_cast<double>(k));
  }
  for (int64_t k = 0; master && k < 2 * nfit; ++k) c[k] = 1 + 0.5 * std::sin(static_cast<double>(k));

  intd_nuclear_attraction_gradient_spinor(G.data(), D.data(), basis, mol, kThreshold);
  compare(mol, G.data(), D.data(), W.data(), m,
          [&] { intd_nuclear_attraction_spinor(mol, basis, W.data(), kThreshold); });

  // The gradient drivers add to G, so the nuclear attraction part must be removed before the
  // second check; the first one started from the zeros of the vector's construction.
  if (master) vec_fill(G.data(), 0.0, n3);
  intd_coulomb_fit_gradient_spinor(D.data(), c.data(), basis, fit, G.data(), 1, kThreshold);
  compare(mol, G.data(), D.data(), W.data(), m,
          [&] { intd_coulomb_from_fit_spinor(basis, fit, W.data(), c.data(), 1, kThreshold); });

  mem_release(fit);
  mem_release(basis);
  mem_release(mol);
}

}  // namespace kelvane
