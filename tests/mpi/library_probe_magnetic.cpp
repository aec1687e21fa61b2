// The probe's magnetic family: the stored magnetic two-electron integrals
// (each node its own share), the exchange-type build of the three first-order
// matrices from them and the first-order step from orbitals held by the
// master, on a small water basis; then the fitted form (the magnetic
// three-centre store, the magnetic fitted Coulomb matrix, the fitted step).
#include <cstdint>
#include <vector>

#include "integrals/drivers/fit_coulomb_setup.h"
#include "integrals/drivers/fit_magnetic.h"
#include "integrals/drivers/fit_records.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/tests/fit_test_support.h"
#include "integrals/fock/magnetic_integrals.h"
#include "runtime/runtime.h"
#include "ri/ri_magnetic_first_order.h"
#include "scf/magnetic_first_order.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

namespace {

void replicated(const char* name, const std::vector<double>& v) {
  rec_allocate(name, run_state.master ? 8 * static_cast<int64_t>(v.size()) : 8);
  if (run_state.master) rec_write(name, 0, v.data(), 8 * static_cast<int64_t>(v.size()));
}

}  // namespace

void run_magnetic() {
  rec_open_store("", -64);
  ProbeSystem s;
  s.load(water(), fit_test::kSmallLibrary);
  const int32_t N = static_cast<int32_t>(s.nbf);
  const int64_t m = s.packed;
  NodeIntegralCounts counts = intd_take_node_counts();
  jk_store_magnetic_integrals("VhNNNN", nullptr, s.bas, counts.integrals, counts.blocks, 1e-12);
  const int64_t totals[2] = {counts.blocks[run_state.nodes], counts.integrals[run_state.nodes]};
  emit_integers("magnetic.totals", totals, 2);

  replicated("D1", held_by_master(shared_vector(m, 91)));
  rec_allocate("Fh", 8 * 3 * m);
  jk_magnetic_exchange_stored("Fh", "D1", "VhNNNN", N);
  emit("magnetic.exchange", master_record("Fh", 3 * m), kSumTolerance);

  replicated("Ca", held_by_master(shared_vector(int64_t{N} * N, 92)));
  scf_magnetic_first_order_stored("VhNNNN", "Fh", "Ca", "D1mag", "F1mag", 4, N);
  emit("magnetic.first_order", master_record("Fh", 3 * m), kSumTolerance);
  mem_release(counts.integrals);

  // The fitted form: the magnetic three-centre store beside the plain one,
  // the integral-direct magnetic Coulomb matrix of fit coefficients held by
  // the master, and the fitted first-order step.
  const std::vector<double> c = held_by_master(shared_vector(2 * s.nfit, 93));
  std::vector<double> J(6 * m, 0.0);
  intd_coulomb_from_fit_magnetic(master_buffer(J, true), master_buffer(c, true), s.bas, s.fit, 2, 1e-14);
  emit("magnetic.fitted_coulomb", run_state.master ? J : std::vector<double>(6 * m, 0.0), kSumTolerance);
  intd_fit_metric_record("VMMh", nullptr, nullptr, "Molecule", "Basis2", 0.0);
  intd_invert_fit_metric("VMMh", "VMMh", static_cast<int32_t>(s.nfit), 1e-9, 1);
  intd_coulomb_fit_setup("Molecule", "Basis", "Basis2", "QNNh", "Kprh", "Krrh", nullptr, nullptr, nullptr, nullptr,
                         "IMNNh", "VMNNh", "IhMNNh", "VhMNNh", 0, 0, 1e-12, 0.0);
  scf_magnetic_first_order_fitted("IMNNh", "VMNNh", "IhMNNh", "VhMNNh", "VMMh", "Fh", "Ca", "D1mag", "F1mag", 4, N);
  emit("magnetic.fitted_first_order", master_record("Fh", 3 * m), kSumTolerance);
}

}  // namespace kelvane::library_probe
