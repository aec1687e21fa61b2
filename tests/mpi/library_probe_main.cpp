// The library probe's frame: run_main with a banner of its own and a task
// that runs the families named by the environment variable
// KELVANE_LIBRARY_PROBE ("fit", "xc_fitted", "xc_dm", "qm", "ecp", "tensor", "transform", "ci", "gci", "properties", "magnetic", separated by commas;
// all when unset), or one refusal ("refuse:<case>").
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "grid/grid_record.h"
#include "xc/tests/xc_descriptor.h"
#include "integrals/drivers/tests/fit_test_support.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane {
namespace library_probe {

namespace {

// Widens integers to double so that they share the one output format of emit, with a printed
// tolerance of 0. An integer survives this exactly up to 2^53 in magnitude. The other nodes return
// before touching values.
template <class T>
void emit_as_doubles(const std::string& name, const T* values, int64_t count) {
  if (!run_state.master) return;
  std::vector<double> v(values, values + count);
  emit(name, v, 0.0);
}

}  // namespace

// Writes one header line with name, count and tolerance, then the numbers. Only the master prints,
// so a result spread over the nodes has to be summed or gathered before it comes here.
void emit(const std::string& name, const double* values, int64_t count, double tolerance) {
  if (!run_state.master) return;
  std::printf("@ %s %lld %.3g\n", name.c_str(), static_cast<long long>(count), tolerance);
  // Four values to a line, and the last one always closes its line: six values break after i = 3
  // and i = 5. Seventeen significant digits let a double be read back unchanged.
  for (int64_t i = 0; i < count; ++i) std::printf(i % 4 == 3 || i == count - 1 ? "%.17g\n" : "%.17g ", values[i]);
}

void emit_integers(const std::string& name, const int32_t* values, int64_t count) {
  emit_as_doubles(name, values, count);
}
void emit_integers(const std::string& name, const int64_t* values, int64_t count) {
  emit_as_doubles(name, values, count);
}

// The nodes disagree on purpose: with seed 9 the master draws from 9 and node 2 from 1011. A
// driver that used its local copy instead of the master's would then give a different result.
std::vector<double> master_vector(int64_t n, unsigned seed) {
  return fit_test::random_vector(n, run_state.master ? seed : seed + 1000 + run_state.node);
}
std::vector<double> shared_vector(int64_t n, unsigned seed) { return fit_test::random_vector(n, seed); }

// Every node gets a vector of length n, but only the master's holds the record; elsewhere it stays
// zero and nothing is sent.
std::vector<double> master_record(const char* name, int64_t n) {
  std::vector<double> v(static_cast<size_t>(n), 0.0);
  if (run_state.master) rec_read(name, 0, v.data(), 8 * n);
  return v;
}

// The master keeps v and the others get a distorted copy, 1.0 becoming 1.38. The added 0.01 is
// needed so that zero entries differ too.
std::vector<double> held_by_master(const std::vector<double>& v) {
  std::vector<double> out = v;
  if (!run_state.master)
    for (double& x : out) x = 1.37 * x + 0.01;
  return out;
}

// Rebuilds on every node an array whose outer index is dealt out in turn. With three nodes, block
// x = 7 belongs to node 1 and is the third block (index 2) in that node's record.
std::vector<double> gathered(const char* name, int64_t block, int32_t outer) {
  std::vector<double> all(block * outer, 0.0);
  for (int32_t x = 0; x < outer; ++x) {
    const int32_t owner = x % run_state.nodes;
    double* b = all.data() + block * x;
    if (run_state.node == owner) rec_read(name, 8 * block * (x / run_state.nodes), b, 8 * block);
    // Stands outside the owner test because all nodes take part in each broadcast, in the same
    // order of x; the owner supplies the block. The length is passed as 32 bits, so block must fit
    // in that.
    if (run_state.nodes > 1) msg_transfer(b, static_cast<int32_t>(block), 2, owner, 'b');
  }
  return all;
}

// Codes and point counts are integers and go out with tolerance 0; the frames, nine numbers per
// atom, are floating-point and get the summation tolerance.
void emit_adaptive_grid(const std::string& tag, const Grid* grid) {
  emit_integers(tag + "adaptive.codes", grid->codes, 2 * int64_t{grid->nshells});
  emit_integers(tag + "adaptive.points", grid->npoints, 2);
  emit(tag + "adaptive.frames", grid->frame, 9 * int64_t{grid->natoms}, kSumTolerance);
}

FunctionalDescriptor functional(const char* name) {
  int32_t parsed;
  return xc_job_descriptor(name, &parsed);
}

// The prefix keeps the records of one system apart from another's: "prop_" gives "prop_Molecule",
// "prop_Basis" and "prop_Basis2".
void ProbeSystem::load(const std::vector<TestAtom>& atoms, const char* library_text, const std::string& prefix) {
  const std::string molecule = prefix + "Molecule", basis = prefix + "Basis", fitting = prefix + "Basis2";
  // The records are the master's, as in a run of the program.
  if (run_state.master) {
    // The molecule record comes first, since both basis reads below refer to it by name.
    basis_test::write_molecule(atoms, molecule.c_str());
    const std::string path = basis_test::write_library(library_text);
    bas_read_basis_sets(path.c_str(), "basis", basis.c_str(), molecule.c_str(), "Nbasis", nullptr, nullptr, 137.0359895,
                        0, 0, 0, 0);
    bas_read_basis_sets(path.c_str(), "basis2", fitting.c_str(), molecule.c_str(), "Nfit", nullptr, nullptr, 0.0, 0, 0,
                        1, 0);
    // The library text is needed as a file only for the two reads above.
    std::remove(path.c_str());
  }
  // Outside the master's branch: every node loads its own objects from the records. The molecule
  // precedes the basis sets, which take it as an argument.
  mol = mol_read(1, molecule.c_str());
  bas = bas_read(1, basis.c_str(), mol);
  fit = bas_read(1, fitting.c_str(), mol);
  N = mol->natom;
  nbf = bas->nfunc;
  nfit = fit->nfunc;
  // Length of one triangle of a symmetric matrix with its diagonal: 7 functions give 28 elements.
  packed = nbf * (nbf + 1) / 2;
}

// Water away from its symmetric geometry (bohr), so that no gradient
// component vanishes by symmetry.
std::vector<TestAtom> water() { return {{8, 0.05, -0.14, 0.02}, {1, 1.60, 1.17, -0.08}, {1, -1.66, 1.09, 0.11}}; }

// Two such waters 5.6 bohr apart, the second turned.
std::vector<TestAtom> water_dimer() {
  std::vector<TestAtom> atoms = water();
  atoms.push_back({8, 5.65, 0.31, -0.45});
  atoms.push_back({1, 6.42, -1.30, -0.17});
  atoms.push_back({1, 7.05, 1.27, 0.36});
  return atoms;
}

}  // namespace library_probe

void job_print_banner() {
  if (run_state.master) std::printf(" library probe on %d nodes\n", run_state.nodes);
}

// Each node reads the variable from its own environment, so all nodes must be started with the
// same value to enter the same families. They run in the order written here, not in the order
// named.
void job_run_task() {
  const char* families = std::getenv("KELVANE_LIBRARY_PROBE");
  // "refuse:<case>": one call that stops the run.
  if (families && std::strncmp(families, "refuse:", 7) == 0) {
    library_probe::run_refusal(families + 7);
    return;
  }
  // Names separated by commas.
  auto wanted = [&](const char* name) {
    if (!families) return true;
    const size_t n = std::strlen(name);
    // A hit counts only as a whole name between commas or string ends. In "gci,ci" the search for
    // "ci" first lands inside "gci", is rejected for the preceding "g", and moves on to the second
    // name.
    for (const char* p = families; (p = std::strstr(p, name)) != nullptr; p += n)
      if ((p == families || p[-1] == ',') && (p[n] == ',' || p[n] == 0)) return true;
    return false;
  };
  if (wanted("fit")) library_probe::run_fit_layer();
  if (wanted("xc_fitted")) library_probe::run_xc_fitted();
  if (wanted("xc_dm")) library_probe::run_xc_dm();
  if (wanted("qm")) library_probe::run_qm_parameters();
  if (wanted("ecp")) library_probe::run_ecp();
  if (wanted("tensor")) library_probe::run_tensor();
  if (wanted("transform")) library_probe::run_transform();
  if (wanted("ci")) library_probe::run_ci();
  if (wanted("gci")) library_probe::run_gci();
  if (wanted("properties")) library_probe::run_properties();
  if (wanted("direct_claims")) library_probe::run_direct_claims();
  if (wanted("magnetic")) library_probe::run_magnetic();
  if (wanted("four_component")) library_probe::run_four_component();
  // Speed runs only when named.
  if (families && wanted("ci_speed")) library_probe::run_ci_speed();
  if (wanted("parametrisation")) library_probe::run_parametrisation();
  if (families && wanted("parametrisation_speed")) library_probe::run_parametrisation_speed();
  if (wanted("block_sparse")) library_probe::run_block_sparse();
  if (families && wanted("block_sparse_speed")) library_probe::run_block_sparse_speed();
  if (wanted("sparse_fills")) library_probe::run_sparse_fills();
  if (wanted("qm_n2_layout")) library_probe::run_qm_n2_layout();
  if (wanted("qm_n2_probe")) library_probe::run_qm_n2_probe();
  if (wanted("active")) library_probe::run_active();
  if (wanted("mcscf")) library_probe::run_mcscf();
  if (wanted("ocid_records")) library_probe::run_ocid_records();
  if (wanted("doubles_open_density")) library_probe::run_doubles_open_density();
  if (run_state.master) std::printf(" library probe done\n");
  std::fflush(stdout);
}

}  // namespace kelvane

int main(int argc, char** argv) {
  return kelvane::run_main(argc, argv, kelvane::job_print_banner, kelvane::job_run_task);
}
