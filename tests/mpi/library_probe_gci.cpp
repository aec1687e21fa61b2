// The probe's general-CI family: the listed Hamiltonian of a small space on
// random integrals held by the master. Every node's listing must hold only
// its own rows (row modulo the node count equal to the node number), the
// node counts must add up to the one-node count, and a stored-matrix sigma
// and the stored-matrix roots must not depend on the node count.
#include <cstdint>
#include <string>
#include <vector>

#include "correlation/ci/tests/determinant_oracle.h"
#include "correlation/gci/gci_ci_matrix.h"
#include "correlation/gci/gci_davidson.h"
#include "correlation/gci/gci_space.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

namespace {

// A record written by the master; the other nodes declare a stand-in.
template <class T>
void on_master(const char* name, const std::vector<T>& v) {
  const int64_t bytes = int64_t(sizeof(T) * v.size());
  rec_allocate(name, run_state.master ? bytes : 8);
  if (run_state.master) rec_write(name, 0, v.data(), bytes);
}

}  // namespace

void run_gci() {
  const int no = 2, nf = 2, nv = 3, na = 1, nb = 1, level = 4, nroots = 2, n = no + nf + nv;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 61);
  const GciSpace s = gci_make_space(no, nf, na, nb, nv, level);
  const int w = s.wa() + s.wb();
  std::vector<int32_t> kn(s.nt() * w + 1), ko(s.nto() * w + 1);
  GciSpace t;
  gci_setup_space(kn.data(), ko.data(), t.nt_offset, t.nto_offset, t.ntf_offset, t.classes, &t.nclass, no, nf, na, nb,
                  nv, level);
  on_master("ci.Fm", x.h);
  on_master("ci.Rmm", x.v);
  on_master("ci.Kn", kn);
  on_master("ci.Ko", ko);
  gci_build_ci_matrix("ci.HI", "ci.Fm", "ci.Rmm", "ci.Kn", "ci.Ko", s.nt_offset, s.nto_offset, s.classes, n, s.wa(),
                      s.wb(), s.nv, s.nclass);
  int64_t count = 0;
  rec_read("ci.HI", 0, &count, 8);
  std::vector<GciMatrixEntry> e(count + 1);
  rec_read("ci.HI", 8, e.data(), 16 * count);
  int64_t sums[2] = {count, 0};
  for (int64_t k = 0; k < count; ++k) sums[1] += e[k].row % run_state.nodes != run_state.node;
  msg_transfer(sums, 2, 3, 0, '+');
  emit_integers("gci.listing.count_and_foreign_rows", sums, 2);

  const int64_t NT = s.nt();
  const std::vector<double> X = master_vector(2 * NT, 9);
  on_master("ci.X", X);
  on_master("ci.Y", std::vector<double>(2 * NT, 0.0));
  gci_stored_sigma("ci.HI", "ci.X", "ci.Y", 0, 2, NT);
  std::vector<double> Y(2 * NT, 0.0);
  if (run_state.master) rec_read("ci.Y", 0, Y.data(), 16 * NT);
  emit("gci.stored_sigma", Y, kSumTolerance);
  rec_free("ci.Y");
  rec_free("ci.X");

  on_master("ci.E", std::vector<double>(nroots, 0.0));
  on_master("ci.T", std::vector<double>(nroots * NT, 0.0));
  gci_davidson_stored("ci.HI", "ci.T", "ci.E", "ci.X", "ci.Y", "ci.A", -1.5, nroots, NT, s.nt_offset[1], 1e-9);
  std::vector<double> E(nroots, 0.0);
  if (run_state.master) rec_read("ci.E", 0, E.data(), 8 * nroots);
  emit("gci.stored_roots", E, 1e-10);
  for (const char* name : {"ci.T", "ci.E", "ci.HI", "ci.Ko", "ci.Kn", "ci.Rmm", "ci.Fm"}) rec_free(name);
}

}  // namespace kelvane::library_probe
