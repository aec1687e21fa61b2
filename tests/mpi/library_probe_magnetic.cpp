// The probe's magnetic family: the stored magnetic two-electron integrals
// (each node its own share), the exchange-type build of the three first-order
// matrices from them and the first-order step from orbitals held by the
// master, on a small water basis.
#include <cstdint>
#include <vector>

#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/tests/fit_test_support.h"
#include "integrals/fock/magnetic_integrals.h"
#include "runtime/runtime.h"
#include "scf/magnetic_first_order.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

namespace {

void replicated(const char* name, const std::vector<double>& v) {
  rec_allocate(name, run_state.master ? 8 * static_cast<int64_t>(v.size()) : 8);
  if (run_state.master) rec_write(name, 0, v.data(), 8 * static_cast<int64_t>(v.size()));
}

std::vector<double> master_record(const char* name, int64_t n) {
  std::vector<double> v(n, 0.0);
  if (run_state.master) rec_read(name, 0, v.data(), 8 * n);
  return v;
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
}

}  // namespace kelvane::library_probe
