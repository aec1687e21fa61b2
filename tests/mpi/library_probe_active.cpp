// The probe's active family: the active Fock matrix and the active gradient
// rows of the MCSCF step from random records distributed by the first active
// index, with more nodes than active orbitals among the cases; the
// one-particle density is held by the master only.
#include <cstdint>
#include <string>
#include <vector>

#include "integrals/fock/active_contractions.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

namespace {

// The node's rows of a record of na x na items (item doubles each), cut from
// the same full array on every node.
void write_node_rows(const char* name, const std::vector<double>& full, int32_t na, int64_t item) {
  const int32_t rows = jk_active_rows_of_node(na, run_state.node, run_state.nodes);
  rec_allocate(name, 8 * (rows > 0 ? rows : 1) * na * item);
  for (int32_t i = 0; i < rows; ++i) {
    const int64_t t = run_state.node + static_cast<int64_t>(run_state.nodes) * i;
    rec_write(name, 8 * i * na * item, full.data() + t * na * item, 8 * na * item);
  }
}

}  // namespace

void run_active() {
  rec_open_store("", -64);
  for (const int32_t na : {1, 2, 4}) {
    const int32_t n = 6, nc = 1;
    const int64_t np = int64_t{n} * (n + 1) / 2, nn = int64_t{n} * n, pa = int64_t{na} * (na + 1) / 2;
    const std::string tag = "active.na" + std::to_string(na);
    write_node_rows("Rnnoo", shared_vector(na * na * np, 301), na, np);
    write_node_rows("Rnono", shared_vector(na * na * nn, 302), na, nn);
    write_node_rows("Rnooo", shared_vector(na * na * na * n, 303), na, int64_t{na} * n);
    write_node_rows("Poooo", shared_vector(na * na * pa, 304), na, pa);
    const std::vector<double> dw = master_vector(pa, 305);
    rec_allocate("ci.Dw", 8 * pa);
    rec_write("ci.Dw", 0, dw.data(), 8 * pa);
    rec_allocate("mc.Fo", 8 * np);
    jk_build_active_fock("mc.Fo", "Rnnoo", "Rnono", "ci.Dw", n, na);
    emit(tag + ".fock", master_record("mc.Fo", np), kSumTolerance);
    rec_allocate("mc.Gno", 8 * nn);
    if (run_state.master) {
      const std::vector<double> zero(nn, 0.0);
      rec_write("mc.Gno", 0, zero.data(), 8 * nn);
    }
    jk_build_active_gradient_rows("mc.Gno", "Rnooo", "Poooo", n, nc, na);
    emit(tag + ".gradient_rows", master_record("mc.Gno", nn), kSumTolerance);
    for (const char* name : {"mc.Gno", "mc.Fo", "ci.Dw", "Poooo", "Rnooo", "Rnono", "Rnnoo"}) rec_free(name);
  }
}

}  // namespace kelvane::library_probe
