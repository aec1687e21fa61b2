// The probe's MCSCF family: the active-space chain of the MCSCF and CISPT2
// drivers on each node's share of the integrals of a small water basis
// (orbitals, core Hamiltonian and the active pair matrices held by the
// master): the inactive-core Hamiltonian, the third and fourth index, the
// gather of the (oo|oo) pair matrix, its scatter and the back-transformation
// down to the stored list, for one active space inside the orbitals and one
// over every orbital.
#include <cstdint>
#include <string>
#include <vector>

#include "correlation/active_space.h"
#include "correlation/tests/transform_test_support.h"
#include "correlation/transform.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/tests/fit_test_support.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

namespace {

void replicated(const char* name, const std::vector<double>& v) {
  rec_allocate(name, run_state.master ? 8 * static_cast<int64_t>(v.size()) : 8);
  if (run_state.master) rec_write(name, 0, v.data(), 8 * static_cast<int64_t>(v.size()));
}

std::vector<double> master_values(const char* name, int64_t n) {
  std::vector<double> v(n, 0.0);
  if (run_state.master) rec_read(name, 0, v.data(), 8 * n);
  return v;
}

// Sum over every node's stored values of a[k] b[k].
double paired(const std::vector<double>& a, const std::vector<double>& b) {
  double e = 0;
  for (size_t k = 0; k < a.size(); ++k) e += a[k] * b[k];
  if (run_state.nodes > 1) msg_transfer(&e, 1, 2, 0, '+');
  return e;
}

}  // namespace

void run_mcscf() {
  rec_open_store("", -64);
  ProbeSystem s;
  s.load(water(), fit_test::kSmallLibrary);
  intd_two_electron_setup("Molecule", "Basis", "QNN", "VNNNN", nullptr, 0, 1, 1, 1e-12);
  const int32_t N = static_cast<int32_t>(s.nbf);
  const int64_t NN = int64_t{N} * N;
  replicated("Ca", held_by_master(shared_vector(NN, 111)));
  replicated("H", held_by_master(shared_vector(s.packed, 112)));
  // (first, count): four active orbitals over two inactive ones; every
  // orbital (the CISPT2 space).
  const int32_t spaces[2][2] = {{2, 4}, {0, N}};
  for (const auto& sp : spaces) {
    const int32_t first = sp[0], m = sp[1];
    const int64_t P = int64_t{m} * (m + 1) / 2, PP = P * (P + 1) / 2;
    const std::string tag = "mcscf.first" + std::to_string(first) + ".";
    // The list as this space finds it (the first space's back-transformation
    // has added to it).
    const std::vector<double> ints = transform_test::stored_values("VNNNN");
    replicated("mc.Hm", std::vector<double>(P, 0.0));
    replicated("mc.Fc", std::vector<double>(s.packed, 0.0));
    replicated("mc.Dc", std::vector<double>(s.packed, 0.0));
    replicated("mc.Rmm", std::vector<double>(PP, 0.0));
    double core = run_state.master ? 1.5 : -7.0;
    corr_active_core_hamiltonian("mc.Hm", "mc.Fc", "mc.Dc", "Ca", "H", "VNNNN", &core, N, first, m);
    corr_transform_first_index("Rnnno", "VNNNN", "Ca", N, first, m);
    corr_transform_second_index(nullptr, "Rnnoo", "Rnnno", "Ca", N, first, m);
    corr_transform_third_index("Rnooo", "Rnnoo", "Ca", N, first, m);
    corr_transform_fourth_index("Roooo", "Rnooo", "Ca", N, first, m);
    corr_gather_active_integrals("mc.Rmm", "Roooo", m);
    if (run_state.master) emit(tag + "core_energy", &core, 1, kSumTolerance);
    emit(tag + "one_electron", master_values("mc.Hm", P), kSumTolerance);
    emit(tag + "core_fock", master_values("mc.Fc", s.packed), kSumTolerance);
    emit(tag + "pair_matrix", master_values("mc.Rmm", PP), kSumTolerance);
    // A pair-matrix density held by the master (slot 1 of two), scattered
    // and taken back to the list: its pairing with the integrals.
    replicated("mc.Pmm", held_by_master(shared_vector(2 * PP, 113)));
    corr_scatter_active_density("mc.Pmm", "Poooo", 1, m);
    corr_back_transform_fourth_index("Poooo", "Rnooo", "Ca", N, first, m);
    corr_back_transform_third_index("Rnooo", "Rnnoo", "Ca", N, first, m);
    corr_back_transform_second_index("Rnnoo", "Rnnno", "Ca", N, first, m);
    corr_back_transform_first_index("Rnnno", "VNNNN", "Ca", N, first, m);
    std::vector<double> added = transform_test::stored_values("VNNNN");
    for (size_t k = 0; k < added.size(); ++k) added[k] -= ints[k];
    const double e = paired(ints, added), q = paired(added, added);
    if (run_state.master) {
      emit(tag + "back_transformed_pairing", &e, 1, kSumTolerance);
      emit(tag + "back_transformed_square", &q, 1, kSumTolerance);
    }
    for (const char* name : {"Poooo", "mc.Pmm", "Roooo", "Rnooo", "Rnnoo", "Rnnno", "mc.Rmm", "mc.Dc", "mc.Fc",
                             "mc.Hm"})
      rec_free(name);
  }
}

}  // namespace kelvane::library_probe
