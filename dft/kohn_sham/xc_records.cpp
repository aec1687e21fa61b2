// Record-level exchange-correlation drivers over packed density matrices.
#include "dft/kohn_sham/xc_records.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "grid/xc_dm.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

bool master() { return run_state.master != 0; }

// Off the master the vectors stay empty, so the grid routines get null there instead of a pointer
// to no data.
template <class T>
T* on_master(std::vector<T>& v) {
  return master() ? v.data() : nullptr;
}

// The structures of one driver, read on every node, and the master's
// densities (beta a copy of alpha when closed) and weights.
struct XcJob {
  // The order of declaration matters: members are initialised in this order, and bas_read takes
  // the mol that was read just before it.
  Molecule* mol;
  Basis* basis;
  Grid* grid;
  int32_t n = 0;
  int64_t np = 0;
  std::vector<double> da, db, weights, va, vb;
  XcJob(const char* molecule, const char* basis_name, const char* grid_name)
      : mol(mol_read(1, molecule)), basis(bas_read(1, basis_name, mol)), grid(grid_read(1, grid_name)) {
    n = basis->nfunc;
    np = scf_packed_size(n);
  }
  ~XcJob() { mem_release(mol); }
  // A copy would hold the same mol, and its destructor would release that molecule a second time.
  XcJob(const XcJob&) = delete;
  XcJob& operator=(const XcJob&) = delete;

  // Each call overwrites da and db, so a caller that needs two pairs must copy the first before it
  // reads the second. With closed set, b is not read.
  void read_densities(const char* a, const char* b, int32_t closed) {
    if (!master()) return;
    da.resize(np);
    scf_read_doubles(a, 0, da.data(), np);
    if (closed) {
      db = da;
    } else {
      db.resize(np);
      scf_read_doubles(b, 0, db.data(), np);
    }
  }
  // Adaptive construction with a copy of the descriptor (" grid: %8d" and
  // the Grid record on the master).
  void construct(const char* grid_name, const FunctionalDescriptor& functional, int32_t closed) {
    // The constructor takes a pointer to a non-const descriptor, so it gets a copy and the
    // caller's functional stays as it was for the matrix step.
    FunctionalDescriptor copy = functional;
    grid_construct_adaptive(basis, grid, on_master(da), on_master(db), &copy, closed, 1);
    if (!master()) return;
    std::printf(" grid: %8d\n", grid->npoints[0]);
    std::fflush(stdout);
    grid_write(grid_name, grid);
  }
  // New weights of grid 1 written to the record, or the stored ones read.
  void settle_weights(const char* name, bool recompute) {
    // The size comes from the current grid, so this must run after construct when the grid is
    // rebuilt. The extra element keeps the vector from being empty at zero points; the record
    // transfers cover npoints[0] values.
    if (master()) weights.assign(static_cast<size_t>(grid->npoints[0]) + 1, 0.0);
    if (recompute) {
      // This call lies outside the master test, so every node must pass the same value of
      // recompute.
      grid_expand_points(on_master(weights), nullptr, nullptr, basis, grid, 1);
      if (master()) scf_write_doubles(name, 0, weights.data(), grid->npoints[0]);
    } else if (master()) {
      scf_read_doubles(name, 0, weights.data(), grid->npoints[0]);
    }
  }
  // The result matrices of the master, cleared.
  void clear_matrices() {
    // Clearing on each call keeps the values of one VGGA component out of the next when the caller
    // loops over components.
    if (!master()) return;
    va.assign(np, 0.0);
    vb.assign(np, 0.0);
  }
  // The VGGA model-potential matrices of the densities.
  void vgga_matrices(const FunctionalDescriptor& functional, int32_t closed) {
    // The weights must be settled and the densities read before this call, as both are passed on
    // as they stand.
    clear_matrices();
    grid_xc_energy_matrix_vgga(mol, basis, grid, on_master(weights), on_master(da), on_master(db), on_master(va),
                               on_master(vb), &functional, closed, 1);
  }
  // Va (and Vb unless closed) at element offset `at` of the records.
  void write_matrices(const char* a, const char* b, int64_t at, int32_t closed) {
    if (!master()) return;
    scf_write_doubles(a, at, va.data(), np);
    if (!closed) scf_write_doubles(b, at, vb.data(), np);
  }
};

// The master alone reads the record, and msg_transfer then hands its bytes to the other nodes, so
// all of them take the same branches on the functional.
FunctionalDescriptor read_functional() {
  FunctionalDescriptor f{};
  if (master()) rec_read("functional", 0, &f, sizeof f);
  msg_transfer(&f, sizeof f, 0, 0, 'b');
  return f;
}

}  // namespace

// With build_grid set and new_weights zero, the stored weights are read at the new point count, so
// the record must already fit that grid. On nodes other than the master, ex and ec are left
// untouched.
void dft_xc_matrices_energy_records(const char* va, const char* vb, const char* da, const char* db,
                                    const char* molecule, const char* basis, const char* grid, const char* weights,
                                    const FunctionalDescriptor& functional, double* ex, double* ec, int32_t closed,
                                    int32_t build_grid, int32_t new_weights) {
  XcJob job(molecule, basis, grid);
  job.read_densities(da, db, closed);
  if (build_grid != 0) job.construct(grid, functional, closed);
  job.settle_weights(weights, new_weights != 0);
  job.clear_matrices();
  double e[2] = {0, 0};
  grid_xc_energy_matrix(&e[0], &e[1], on_master(job.va), on_master(job.vb), on_master(job.da), on_master(job.db), job.basis,
                        job.grid, on_master(job.weights), &functional, closed, 1);
  job.write_matrices(va, vb, 0, closed);
  if (master()) {
    *ex = e[0];
    *ec = e[1];
  }
}

void dft_xc_matrices_records(const char* molecule, const char* basis, const char* /*unused*/, const char* grid,
                             const char* weights, const char* da, const char* db, const char* va, const char* vb,
                             int32_t closed, int32_t build_grid) {
  const FunctionalDescriptor functional = read_functional();
  XcJob job(molecule, basis, grid);
  // Set ahead of construct, so the rebuild and the later matrix step both see the flag.
  job.grid->use43 = 1;
  job.read_densities(da, db, closed);
  if (build_grid != 0) job.construct(grid, functional, closed);
  // Rebuilt points need their own weights, so one flag drives both steps.
  job.settle_weights(weights, build_grid != 0);
  job.vgga_matrices(functional, closed);
  job.write_matrices(va, vb, 0, closed);
}

void dft_xc_terms_records(const char* molecule, const char* basis, const char* /*unused*/, const char* grid,
                          const char* weights, const char* values, const char* da0, const char* db0,
                          const char* da1, const char* db1, int32_t closed) {
  const FunctionalDescriptor functional = read_functional();
  XcJob job(molecule, basis, grid);
  job.read_densities(da1, db1, closed);
  // These copies save the second pair before the next read replaces da and db with the first pair.
  std::vector<double> d1a = job.da, d1b = job.db;
  job.read_densities(da0, db0, closed);
  job.settle_weights(weights, false);
  const int32_t k = functional.vgga_terms;
  std::vector<double> out;
  // A count of zero or less gives an empty vector and no write; without the guard a negative count
  // would turn into a huge size_t.
  if (master()) out.assign(static_cast<size_t>(k > 0 ? k : 0), 0.0);
  grid_xc_parameter_gradient_vgga(job.mol, job.basis, job.grid, on_master(job.weights), on_master(job.da),
                                  on_master(job.db), on_master(d1a), on_master(d1b), on_master(out), &functional,
                                  closed, 1);
  if (master() && k > 0) scf_write_doubles(values, 0, out.data(), k);
}

void dft_xc_vgga_components_records(const char* molecule, const char* basis, const char* grid, const char* weights,
                                    const char* da, const char* db, const char* va, const char* vb,
                                    int32_t closed) {
  // The grid is built for Slater exchange alone.
  FunctionalDescriptor f;
  // Fields not set below stay zero, both for the grid build and for the model.
  std::memset(&f, 0, sizeof f);
  f.exchange_scale = 1.0;
  f.exchange_kind = 1;
  XcJob job(molecule, basis, grid);
  job.grid->use43 = 0;
  job.read_densities(da, db, closed);
  job.construct(grid, f, closed);
  job.settle_weights(weights, true);
  // The fixed VGGA model and its two linear components.
  f.p[0] = 0.5;
  f.p[1] = 2.0;
  // From here the same descriptor serves the VGGA model, so the Slater settings are cleared. This
  // must come after construct, which needs them.
  f.exchange_kind = f.correlation_kind = 0;
  f.functional_type = 1;
  f.vgga_flag = 1;
  f.n[0] = 1;
  f.n[1] = 1;
  f.n[2] = 2;
  for (int32_t k = 0; k < 2; ++k) {
    // One coefficient is switched on per pass: k = 0 gives p[2] = 1, p[3] = 0, and k = 1 gives
    // p[2] = 0, p[3] = 1. p[0] and p[1] keep their values in both.
    f.p[2] = f.p[3] = 0.0;
    f.p[2 + k] = 1.0;
    job.vgga_matrices(f, closed);
    // The components lie one after the other. With 7 basis functions np is 28, so component 1
    // starts at element 28 and each record written holds 56 doubles.
    job.write_matrices(va, vb, k * job.np, closed);
  }
}

}  // namespace kelvane
