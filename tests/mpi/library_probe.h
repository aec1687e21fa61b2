// The library probe: library calls (not whole runs) on small fixtures under
// one, two and three processes. Every node makes the same calls; the master
// prints each result as a block
//   "@ <name> <count> <tolerance>" and then the values, four to a line,
// which check_library_runs.py compares between the runs. Inputs that the
// drivers take from the master are given other values on the other nodes,
// so that a driver that reads a node's own copy instead of the master's
// shows up as a difference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xc/functional.h"
#include "molecule/tests/basis_test_support.h"
#include "runtime/runtime.h"

namespace kelvane {

struct Basis;
struct Grid;
struct Molecule;

namespace library_probe {

using basis_test::TestAtom;

// Results that are sums of node shares: the shares add up in another order
// on another node count, so agreement is to rounding, relative to the
// largest element of the array.
constexpr double kSumTolerance = 1e-12;

// The master prints one result block (tolerance 0: exact).
void emit(const std::string& name, const double* values, int64_t count, double tolerance);
inline void emit(const std::string& name, const std::vector<double>& values, double tolerance) {
  emit(name, values.data(), static_cast<int64_t>(values.size()), tolerance);
}
void emit_integers(const std::string& name, const int32_t* values, int64_t count);
void emit_integers(const std::string& name, const int64_t* values, int64_t count);

// A pseudo-random vector (entries in [-0.5, 0.5)) that is the same on every
// node for the master's seed; the other nodes get another seed, so that a
// vector meant to be broadcast differs there.
std::vector<double> master_vector(int64_t n, unsigned seed);
// The same vector on every node.
std::vector<double> shared_vector(int64_t n, unsigned seed);
// The master's copy of v; on the other nodes other values, which the
// drivers must not read.
std::vector<double> held_by_master(const std::vector<double>& v);
// The buffer to pass for a vector of held_by_master: its data, or on the
// other nodes null when `null_elsewhere` (the drivers then take their own).
template <class V>
auto master_buffer(V& v, bool null_elsewhere) -> decltype(v.data()) {
  return !run_state.master && null_elsewhere ? nullptr : v.data();
}

// The master's record of n doubles (zeros on the other nodes).
std::vector<double> master_record(const char* name, int64_t n);
// The whole of a record distributed by outer index (`outer` blocks of
// `block` doubles, block x on node x mod nodes at local position x div
// nodes), on every node.
std::vector<double> gathered(const char* name, int64_t block, int32_t outer);

// The codes, point counts and frames that an adaptive construction chose.
void emit_adaptive_grid(const std::string& tag, const Grid* grid);

// A descriptor as the job set-up of theory "DFT" fills it for `name`.
FunctionalDescriptor functional(const char* name);

// The molecule "Molecule" and the orbital ("Basis") and fitting ("Basis2")
// bases of a library text (record names after `prefix`: a record keeps the
// size it is first written with), written by the master and read back with
// its images broadcast.
struct ProbeSystem {
  Molecule* mol = nullptr;
  Basis* bas = nullptr;
  Basis* fit = nullptr;
  int32_t N = 0;
  int64_t nbf = 0, nfit = 0, packed = 0;
  void load(const std::vector<TestAtom>& atoms, const char* library_text, const std::string& prefix = "");
};

// A basis of contracted shells ("basis": H with a two-term s and a p, O
// with a two-term s, a two-term p and a d) and a fitting basis ("basis2", one
// s each).
inline const char* const kContractedLibrary =
    "$basis\n"
    "1 2\n0 2\n 3.4 0.4\n 0.6 0.7\n1 1\n 0.9 1.0\n"
    "8 3\n0 2\n 9.5 0.5\n 1.2 0.6\n1 2\n 4.0 0.5\n 0.7 0.6\n2 1\n 1.1 1.0\n"
    "$end\n"
    "$basis2\n"
    "1 1\n0 1\n 1.0 1.0\n8 1\n0 1\n 1.0 1.0\n"
    "$end\n";

std::vector<TestAtom> water();
std::vector<TestAtom> water_dimer();

// The families of checks.
void run_fit_layer();
void run_xc_fitted();
void run_xc_dm();
void run_qm_parameters();
void run_ecp();
void run_tensor();
void run_transform();
// The active-space chain of the MCSCF and CISPT2 drivers.
void run_mcscf();
void run_magnetic();
// The four-component integral list, its gradient and the three-centre store.
void run_four_component();
void run_ci();
void run_gci();
void run_ci_speed();
void run_properties();
// The integral-direct Coulomb and exchange build, claimed at run time.
void run_direct_claims();
void run_parametrisation();
void run_parametrisation_speed();
// One call that every node makes and that stops the run with a message.
void run_refusal(const char* name);
// The distributed fetch of block-sparse matrices.
void run_block_sparse();
// The speed of the part-level product on chains of 1000 and 2000 atoms.
void run_block_sparse_speed();
// The sparse QM fills over atom pairs shared out over the nodes.
void run_sparse_fills();
// The "QM_N2" partition and pair selections: every pair owned once.
void run_qm_n2_layout();
void run_qm_n2_probe();
// The active-space contractions of the MCSCF step.
void run_active();
// The four-virtual record kernels of the kept-space CI doubles program.
void run_ocid_records();
// The occupied density blocks of the unrestricted CI doubles path.
void run_doubles_open_density();

}  // namespace library_probe
}  // namespace kelvane
