// The probe's transformation family: the closed- and open-shell integral
// transformations, their density back-transformations and the passes over
// the stored integral list, on each node's share of the integrals of a
// small water basis (orbitals and Fock matrices held by the master).
#include <cstdio>
#include <string>
#include <vector>

#include "correlation/integral_transform.h"
#include "correlation/list_kernels.h"
#include "correlation/tensor/records.h"
#include "correlation/tests/transform_test_support.h"
#include "correlation/transform.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/tests/fit_test_support.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

namespace {

// A replicated record written by the master.
void replicated(const char* name, const std::vector<double>& v) {
  // Non-master nodes still get a record of this name, but only 8 bytes long and never written
  // here. They must not read it as if it held the whole array.
  rec_allocate(name, run_state.master ? 8 * static_cast<int64_t>(v.size()) : 8);
  if (run_state.master) rec_write(name, 0, v.data(), 8 * static_cast<int64_t>(v.size()));
}

// Reads n doubles back on the master. Every other node returns zeros, because its record is only a
// placeholder, so the result means something only on the master.
std::vector<double> replicated_value(const char* name, int64_t n) {
  std::vector<double> v(n, 0.0);
  if (run_state.master) rec_read(name, 0, v.data(), 8 * n);
  return v;
}

// Distributed record of (a, b, c, d) filled with the same values on every node count.
void distributed(const char* name, int32_t a, int32_t b, int32_t c, int32_t d, unsigned seed) {
  ten_size_record(name, a, b, c, d, 1);
  // One slab holds all doubles for a single value of the last index d. It is the unit dealt out to
  // the nodes.
  const int64_t S = ten_block_doubles(a, b) * c;
  const std::vector<double> all = shared_vector(S * d, seed);
  // Slabs are dealt round robin and stored densely. With d = 3 on two nodes, node 0 writes slabs 0
  // and 2 at local positions 0 and 1, and node 1 writes slab 1 at position 0. Every node builds
  // the full vector, so the contents do not depend on the node count.
  for (int32_t i = run_state.node; i < d; i += run_state.nodes)
    rec_write(name, 8 * S * (i / run_state.nodes), all.data() + S * i, 8 * S);
}

}  // namespace

// Every node must run this whole sequence, since the steps share named records and use them in
// order. Later steps read, and partly overwrite, what earlier ones left, so moving a call can
// change the values emitted after it.
void run_transform() {
  rec_open_store("", -64);
  ProbeSystem s;
  s.load(water(), fit_test::kSmallLibrary);
  intd_two_electron_setup("Molecule", "Basis", "QNN", "VNNNN", nullptr, 0, 1, 1, 1e-12);
  // Core, occupied and virtual counts must add up to the basis size: 1 + 4 + (N - 5) = N.
  const int32_t N = static_cast<int32_t>(s.nbf), Nc = 1, No = 4, Nv = N - 5;
  const int64_t NN = int64_t{N} * N;
  // C is a full N by N matrix, while F is only a packed triangle. Both hold generated numbers
  // rather than converged orbitals, which suffices for comparing node counts.
  replicated("C", held_by_master(shared_vector(NN, 71)));
  replicated("F", held_by_master(shared_vector(s.packed, 72)));

  // Closed shell, all classes.
  ClosedTransformNames r;
  const std::pair<const char*, int64_t> fock[] = {
      {r.Fnc, int64_t{N} * Nc}, {r.Fno, int64_t{N} * No}, {r.Fnv, int64_t{N} * Nv}, {r.Fcc, Nc * Nc},
      {r.Foc, No * Nc},        {r.Fvc, Nv * Nc},        {r.Foo, No * No},        {r.Fvo, Nv * No},
      {r.Fvv, Nv * Nv},        {r.ec, Nc},              {r.eo, No},              {r.ev, Nv}};
  for (const auto& f : fock) replicated(f.first, std::vector<double>(f.second, 0.0));
  // Row order matters: the density loop below picks rows by position, so inserting or moving a row
  // changes which records it overwrites and with which seed.
  const struct {
    const char* name;
    int32_t a, b, c, d;
  } classes[] = {{r.Rnnno, N, -1, N, No},   {r.Rnnnv, N, -1, N, Nv},   {r.Rnnoo, N, N, No, No},
                 {r.Rnono, N, -1, No, No},  {r.Rnvno, N, -1, Nv, No},  {r.Rnvnv, N, -1, Nv, Nv},
                 {r.Rnooo, N, No, No, No},  {r.Rnvoo, N, Nv, No, No},  {r.Rnovo, N, Nv, No, No},
                 {r.Rnvvo, N, Nv, Nv, No},  {r.Rnvvv, N, Nv, Nv, Nv},  {r.Roooo, No, No, No, No},
                 {r.Rvooo, Nv, No, No, No}, {r.Rvvoo, Nv, Nv, No, No}, {r.Rvovo, Nv, Nv, No, No},
                 {r.Rvvvo, Nv, Nv, Nv, No}, {r.Rvvvv, Nv, Nv, Nv, Nv}};
  // The distributed targets are sized with the same dimensions that are later used to gather them,
  // so both uses must stay in step with the table.
  for (const auto& c : classes) ten_size_record(c.name, c.a, c.b, c.c, c.d, 1);
  ten_transform_integrals("VNNNN", "F", "C", r, N, Nc, No, Nv, 1, 4, 1);
  for (const auto& f : fock) emit(std::string("transform.") + f.first, replicated_value(f.first, f.second), kSumTolerance);
  for (const auto& c : classes)
    emit(std::string("transform.") + c.name, gathered(c.name, ten_block_doubles(c.a, c.b) * c.c, c.d), kSumTolerance);

  // The density pieces over the final classes, then the back-transformation.
  for (int k = 12; k < 17; ++k) {
    const auto& c = classes[k];
    const int64_t S = ten_block_doubles(c.a, c.b) * c.c;
    // The seed depends on the row, so each class gets different numbers. These writes replace
    // transformed integrals, which is why the integrals are emitted first.
    const std::vector<double> all = shared_vector(S * c.d, 80 + k);
    for (int32_t i = run_state.node; i < c.d; i += run_state.nodes)
      rec_write(c.name, 8 * S * (i / run_state.nodes), all.data() + S * i, 8 * S);
  }
  replicated("ci.Wno", std::vector<double>(NN, 0.0));
  ten_backtransform_density("VNNNN", "C", "ci.Wno", r, nullptr, nullptr, nullptr, ClosedDensityPieces{}, N, Nc, No,
                            Nv, 1, 4);
  emit("transform.Wno", replicated_value("ci.Wno", NN), kSumTolerance);
  // This record was already emitted as transform.Rnnno. The separate tag keeps its state after the
  // back-transformation apart from the transformed integrals.
  emit("transform.back.Rnnno", gathered(r.Rnnno, ten_block_doubles(N, -1) * N, No), kSumTolerance);

  // The list passes: exchange contraction (symmetric and general), the
  // three-index contraction, and the accumulate through its pairing with
  // the integrals.
  distributed("Xp", N, N, 2, 3, 91);
  // The target starts from generated values instead of zeros, so the emitted result also shows how
  // the contraction treats existing contents. The unequal extents 2 and 3 would expose swapped
  // dimensions.
  distributed("Zp", N, N, 2, 3, 92);
  ten_ao_pair_exchange_contract("Zp", "Xp", "VNNNN", 2, 3, 0);
  emit("transform.exchange.general", gathered("Zp", NN * 2, 3), kSumTolerance);
  distributed("Xs", N, N, 3, 3, 93);
  distributed("Zs", N, N, 3, 3, 94);
  ten_ao_pair_exchange_contract("Zs", "Xs", "VNNNN", 3, 3, 1);
  emit("transform.exchange.symmetric", gathered("Zs", NN * 3, 3), kSumTolerance);
  // The same through the smallest operator panels: many, owned in turn by
  // every node.
  ten_ao_pair_exchange_select_path(0, 1);
  // Zs is not refilled, so this call starts from the result of the previous one, and its expected
  // values depend on the calls before it.
  ten_ao_pair_exchange_contract("Zs", "Xs", "VNNNN", 3, 3, 1);
  emit("transform.exchange.panels", gathered("Zs", NN * 3, 3), kSumTolerance);
  // The same panels kept by the nodes that multiply them: filled by the
  // first call, read by the second.
  const double kept = ten_ao_pair_exchange_keep("Kp", "VNNNN") > 0 ? 1.0 : 0.0;
  // Only whether the returned value is positive is emitted, as 1 or 0 with zero tolerance, not the
  // value itself.
  emit("transform.exchange.kept_at_all", &kept, 1, 0.0);
  ten_ao_pair_exchange_contract("Zs", "Xs", "VNNNN", 3, 3, 1);
  ten_ao_pair_exchange_contract("Zs", "Xs", "VNNNN", 3, 3, 1);
  ten_ao_pair_exchange_keep_end();
  // The panel selection made earlier is replaced only here, after keeping has ended, so both kept
  // calls run under it.
  ten_ao_pair_exchange_select_path(1);
  emit("transform.exchange.kept", gathered("Zs", NN * 3, 3), kSumTolerance);
  replicated("Yrows", held_by_master(shared_vector(NN, 95)));
  // Rnnno now holds what the back-transformation left in it, so this result depends on that step
  // as well.
  ten_ao_contract_nnno(r.Rnnno, "VNNNN", "Yrows", N, 1, No);
  emit("transform.nnno", replicated_value("Yrows", NN), kSumTolerance);
  // The integrals must be copied out now, because the density call below changes the values stored
  // under the same name.
  const std::vector<double> ints = transform_test::stored_values("VNNNN");
  replicated("D0", held_by_master(shared_vector(s.packed, 96)));
  replicated("D1", held_by_master(shared_vector(s.packed, 97)));
  distributed("Tp", N, N, No, No, 98);
  distributed("Gp", N, N, No, No, 99);
  ten_density_ao_direct_terms("VNNNN", "C", "D0", "D1", r.Rnnno, r.Rnnnv, "Tp", "Gp", nullptr, nullptr, N, Nc, No,
                              Nv, 4, 1, 0);
  const std::vector<double> dens = transform_test::stored_values("VNNNN");
  double e = 0;
  // Both copies come from the same local list, so entry k of one belongs to entry k of the other.
  for (size_t k = 0; k < ints.size(); ++k) e += ints[k] * dens[k];
  // Each node has summed only its own share. The reduction leaves the total on node 0 alone, hence
  // the emit on the master only.
  if (run_state.nodes > 1) msg_transfer(&e, 1, 2, 0, '+');
  if (run_state.master) emit("transform.ao_density", &e, 1, kSumTolerance);

  // Open shell, all classes, and its back-transformation.
  rec_open_store("", -64);
  ProbeSystem u;
  u.load(water(), fit_test::kSmallLibrary);
  // The integrals are generated again because the earlier list ended up holding density terms.
  intd_two_electron_setup("Molecule", "Basis", "QNN", "VNNNN", nullptr, 0, 1, 1, 1e-12);
  replicated("Ca", held_by_master(shared_vector(NN, 101)));
  replicated("Cb", held_by_master(shared_vector(NN, 102)));
  replicated("Fa", held_by_master(shared_vector(s.packed, 103)));
  replicated("Fb", held_by_master(shared_vector(s.packed, 104)));
  // With one core orbital, each spin fills the basis: 1 + 4 + (N - 5) and 1 + 3 + (N - 4) both
  // give N. Unequal alpha and beta counts make mixed-up spins visible in the block sizes.
  const int32_t Noa = 4, Nob = 3, Nva = N - 5, Nvb = N - 4;
  const int32_t O[2] = {Noa, Nob}, V[2] = {Nva, Nvb};
  OpenTransformNames o;
  for (int sp = 0; sp < 2; ++sp) {
    replicated(o.Fno[sp], std::vector<double>(int64_t{N} * O[sp], 0.0));
    replicated(o.Fnv[sp], std::vector<double>(int64_t{N} * V[sp], 0.0));
    replicated(o.Foo[sp], std::vector<double>(O[sp] * O[sp], 0.0));
    replicated(o.Fvo[sp], std::vector<double>(V[sp] * O[sp], 0.0));
    replicated(o.Fvv[sp], std::vector<double>(V[sp] * V[sp], 0.0));
    replicated(o.eo[sp], std::vector<double>(O[sp], 0.0));
    replicated(o.ev[sp], std::vector<double>(V[sp], 0.0));
    ten_size_record(o.Rnnno[sp], N, -1, N, O[sp], 1);
    ten_size_record(o.Rnnnv[sp], N, -1, N, V[sp], 1);
    ten_size_record(o.Rnono[sp], N, -1, O[sp], O[sp], 1);
    ten_size_record(o.Rnvno[sp], N, -1, V[sp], O[sp], 1);
    ten_size_record(o.Rnvnv[sp], N, -1, V[sp], V[sp], 1);
  }
  // Spins of the two electrons for each case k: alpha-alpha, beta-beta, alpha-beta, beta-alpha.
  // For k = 2, Rvooo has extents Nva, 3, 4, 3.
  const int e1[4] = {0, 1, 0, 1}, e2[4] = {0, 1, 1, 0};
  struct Block {
    const char* name;
    int32_t a, b, c, d;
  };
  // Blocks keep one index in the full basis and are only sized here. Pieces have all indices in
  // orbital spaces, and are emitted and later overwritten with densities.
  std::vector<Block> blocks, pieces;
  for (int k = 0; k < 4; ++k) {
    const int x = e1[k], y = e2[k];
    const bool three = k < 3;
    blocks.push_back({o.Rnooo[k], N, O[y], O[x], O[y]});
    blocks.push_back({o.Rnovo[k], N, V[x], O[y], O[y]});
    blocks.push_back({o.Rnvvo[k], N, V[y], V[x], O[y]});
    if (three) blocks.push_back({o.Rnvoo[k], N, V[y], O[x], O[y]});
    if (three) blocks.push_back({o.Rnvvv[k], N, V[y], V[x], V[y]});
    pieces.push_back({o.Rvooo[k], V[x], O[y], O[x], O[y]});
    pieces.push_back({o.Rvovo[k], V[x], V[x], O[y], O[y]});
    pieces.push_back({o.Rvvvo[k], V[x], V[y], V[x], O[y]});
    // For this class beta-alpha would repeat the alpha-beta spaces with the electrons swapped, so
    // three cases are listed. Rvooo needs four, as its two electrons span different spaces.
    if (three) pieces.push_back({o.Roooo[k], O[x], O[y], O[x], O[y]});
    if (three) pieces.push_back({o.Rvvoo[k], V[x], V[y], O[x], O[y]});
    if (three) pieces.push_back({o.Rvvvv[k], V[x], V[y], V[x], V[y]});
  }
  for (const auto* set : {&blocks, &pieces})
    for (const Block& b : *set) ten_size_record(b.name, b.a, b.b, b.c, b.d, 1);
  ten_transform_integrals_open("VNNNN", "Fa", "Fb", "Ca", "Cb", o, N, Nc, Noa, Nob, Nva, Nvb, 4);
  for (const Block& b : pieces)
    emit(std::string("transform.") + b.name, gathered(b.name, ten_block_doubles(b.a, b.b) * b.c, b.d), kSumTolerance);
  unsigned seed = 110;
  for (const Block& b : pieces) {
    const int64_t S = ten_block_doubles(b.a, b.b) * b.c;
    // Seeds run on from 110 in the order the pieces were pushed, so reordering the pushes changes
    // the densities and the results below.
    const std::vector<double> all = shared_vector(S * b.d, seed++);
    for (int32_t i = run_state.node; i < b.d; i += run_state.nodes)
      rec_write(b.name, 8 * S * (i / run_state.nodes), all.data() + S * i, 8 * S);
  }
  replicated("ci.Wnoa", std::vector<double>(NN, 0.0));
  replicated("ci.Wnob", std::vector<double>(NN, 0.0));
  ten_backtransform_density_open("VNNNN", "Ca", "Cb", "ci.Wnoa", "ci.Wnob", o, OpenDensityPieces{}, N, Nc, Noa, Nob,
                                 Nva, Nvb, 1, 4);
  emit("transform.Wnoa", replicated_value("ci.Wnoa", NN), kSumTolerance);
  emit("transform.Wnob", replicated_value("ci.Wnob", NN), kSumTolerance);
}

}  // namespace kelvane::library_probe
