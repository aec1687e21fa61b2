// The probe's doubles-record families, on records of made-up values that
// are the same for every node count: the four-virtual kernels of the
// kept-space CI (two occupied orbitals, so that on three processes one node
// holds no amplitude block; four kept virtuals; the orbitals and Lagrangian
// rows held by the master only), and the occupied density blocks of the
// unrestricted CI doubles path (three alpha, two beta occupied orbitals).
#include <string>
#include <vector>

#include "correlation/doubles_records.h"
#include "correlation/doubles_records_open.h"
#include "correlation/ocid_records.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

namespace {

// A record of `outer` blocks of `block` doubles, laid out by outer index.
void distributed(const char* name, int32_t outer, int64_t block, unsigned seed) {
  const std::vector<double> all = shared_vector(block * outer, seed);
  rec_allocate(name, 8 * corr_doubles_local_blocks(outer, run_state.nodes, run_state.node) * block);
  for (int32_t x = run_state.node; x < outer; x += run_state.nodes)
    rec_write(name, 8 * (x / run_state.nodes) * block, all.data() + block * x, 8 * block);
}

// A record held by the master (other values elsewhere).
void master_record(const char* name, int64_t n, unsigned seed) {
  const std::vector<double> v = held_by_master(shared_vector(n, seed));
  rec_allocate(name, 8 * n);
  rec_write(name, 0, v.data(), 8 * n);
}

std::vector<double> master_value(const char* name, int64_t n) {
  std::vector<double> v(n, 0.0);
  if (run_state.master) rec_read(name, 0, v.data(), 8 * n);
  return v;
}

}  // namespace

void run_ocid_records() {
  rec_open_store("", -64);
  const int32_t N = 7, nocc = 2, no = 2, nv = 4;
  const int64_t NN = int64_t{N} * N, vv = int64_t{nv} * nv, amp = no * vv, d = int64_t{N} * (N + 1) / 2;
  master_record("Ca", NN, 201);
  master_record("Ynop", NN, 202);
  master_record("C1p", NN, 203);
  master_record("Y1p", NN, 204);
  distributed("Rnvnvpq", nv, nv * NN, 205);
  distributed("Rnnvvpq", nv, nv * d, 206);
  distributed("Tvovopq", no, amp, 207);
  distributed("Svovopq", no, amp, 208);
  distributed("Gvovopq", no, amp, 209);
  distributed("Pvvvvpq", nv, nv * vv, 210);
  corr_doubles_integrals_vvvv("Rvvvvpq", "Rnvnvpq", "Ca", N, nocc, nv);
  emit("ocid.Rvvvv", gathered("Rvvvvpq", nv * vv, nv), kSumTolerance);
  corr_doubles_ladder_virtual("Gvovopq", "Tvovopq", "Rvvvvpq", no, nv);
  emit("ocid.ladder", gathered("Gvovopq", amp, no), kSumTolerance);
  corr_doubles_density_virtual("Svovopq", "Tvovopq", "Pvvvvpq", no, nv);
  emit("ocid.Pvvvv", gathered("Pvvvvpq", nv * vv, nv), kSumTolerance);
  corr_doubles_density_virtual_back_transform("Pvvvvpq", "Pnvnvpq", "Rnvnvpq", "Ca", "Ynop", N, nocc, nv);
  emit("ocid.Pnvnv", gathered("Pnvnvpq", nv * NN, nv), kSumTolerance);
  emit("ocid.Y", master_value("Ynop", NN), kSumTolerance);
  corr_ovs_lagrangian_response_virtual("Pvvvvpq", "Rnvnvpq", "Rnnvvpq", "C1p", "Y1p", N, nocc, nv);
  emit("ocid.Y1", master_value("Y1p", NN), kSumTolerance);
}

void run_doubles_open_density() {
  rec_open_store("", -64);
  const OpenDoublesCounts c{3, 2, 4, 5};
  const OpenDoublesNames T{"Tvovopp", "Tvovoqq", "Tvovopq"};
  const char* const t_names[3] = {T.pp, T.qq, T.pq};
  const char* const s_names[3] = {kCidOpenS.pp, kCidOpenS.qq, kCidOpenS.pq};
  for (int32_t b = 0; b < 3; ++b) {
    const OpenDoublesShape s = corr_doubles_open_vovo(c, b);
    distributed(t_names[b], s.outer, s.block(), 220 + b);
    distributed(s_names[b], s.outer, s.block(), 230 + b);
  }
  corr_doubles_density_occupied_unrestricted(kCidOpenS, T, kCidOpenP, "Pooooqp", c);
  const struct {
    const char* name;
    int32_t outer, block;
  } P[4] = {{"Poooopp", c.noa, c.noa * c.noa * c.noa},
            {"Pooooqq", c.nob, c.nob * c.nob * c.nob},
            {"Poooopq", c.nob, c.noa * c.nob * c.noa},
            {"Pooooqp", c.noa, c.nob * c.noa * c.nob}};
  for (const auto& p : P) emit(std::string("open_density.") + p.name, gathered(p.name, p.block, p.outer), kSumTolerance);
}

}  // namespace kelvane::library_probe
