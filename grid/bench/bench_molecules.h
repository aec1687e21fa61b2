// Molecules for the grid benchmarks: the pool, the record store and the
// record "Molecule" of the given atoms (3 bohr coordinates each); water clusters (O H H per
// water) and naphthalene with their cc-pVDZ basis.
#pragma once

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "grid/grid_record.h"
#include "grid/xc_dm.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "runtime/source_tree.h"
#include "xc/tests/xc_descriptor.h"

namespace kelvane {

// CPU time of the calling thread in seconds (for ratios measured side by
// side on a shared machine).
inline double bench_thread_seconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

inline void bench_write_molecule(const int32_t* atomic_numbers, const double* xyz, int32_t natoms,
                                 int64_t pool_bytes) {
  mem_hook(nullptr, pool_bytes, 0);
  rec_open_store("", -64);
  auto* entries = mem_take<MoleculeInputAtom>(natoms);
  std::memset(entries, 0, sizeof(MoleculeInputAtom) * natoms);
  for (int32_t a = 0; a < natoms; ++a) {
    MoleculeInputAtom& e = entries[a];
    for (int c = 0; c < 3; ++c) e.xyz[c] = xyz[3 * a + c];
    e.atomic_number = atomic_numbers[a];
    e.frag_mult = 1;
    for (int32_t& k : e.conn_index) k = -1;
  }
  Molecule* mol = mol_build_record(entries, natoms, natoms);
  for (int32_t i = 0; i < natoms; ++i) mol->charge[i] = entries[i].atomic_number;
  mol_write("Molecule", mol);
}

// A positive semidefinite packed density C C^T of `rank` reproducible
// columns over n functions.
inline std::vector<double> bench_density(int64_t n, int32_t rank) {
  std::vector<double> D(n * (n + 1) / 2, 0.0), C(n * rank);
  unsigned x = 12345u;
  for (double& c : C) {
    x = x * 1664525u + 1013904223u;
    c = (static_cast<double>(x >> 8) / 16777216.0 - 0.5) * 0.2;
  }
  for (int64_t i = 0, k = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j, ++k)
      for (int32_t r = 0; r < rank; ++r) D[k] += C[i * rank + r] * C[j * rank + r];
  return D;
}

// The grid's codes by the adaptive construction (Slater exchange of the
// closed-shell density D, its progress lines not printed) and the point
// weights of grid 1 (one more than the points).
inline std::vector<double> bench_adaptive_weights(Basis* basis, Grid* grid, const double* D) {
  int32_t parsed;
  FunctionalDescriptor f = xc_job_descriptor("S", &parsed);
  std::FILE* saved = stdout;
  stdout = std::fopen("/dev/null", "w");
  grid_construct_adaptive(basis, grid, D, nullptr, &f, 1, 1);
  std::fclose(stdout);
  stdout = saved;
  std::vector<double> weights(grid->npoints[0] + 1, 0.0);
  grid_expand_points(weights.data(), nullptr, nullptr, basis, grid, 1);
  return weights;
}

// A grid as the adaptive construction takes it (NEW partition, Slater
// exchange, radial scale 5 bohr) with shells[a] radial shells on atom a,
// the accuracies and cut-offs of grids 1 and 2, its atom codes set.
inline Grid* bench_grid(const std::vector<int32_t>& shells, double accuracy1, double accuracy2, double cutoff1,
                        double cutoff2) {
  const auto natoms = static_cast<int32_t>(shells.size());
  int32_t total = 0;
  for (int32_t n : shells) total += n;
  Grid* grid = grid_allocate(natoms, total);
  grid->accuracy[0] = accuracy1;
  grid->accuracy[1] = accuracy2;
  grid->cutoff[0] = cutoff1;
  grid->cutoff[1] = cutoff2;
  grid->partition = -1;
  grid->use43 = 1;
  for (int32_t a = 0; a < natoms; ++a) {
    grid->shell_count[a] = shells[a];
    grid->radial_scale[a] = 5.0;
  }
  grid_set_atom_codes(grid);
  return grid;
}

// A descriptor as the job set-up fills it for the functional `name`.
inline FunctionalDescriptor bench_descriptor(const char* name) {
  int32_t parsed;
  return xc_job_descriptor(name, &parsed);
}

// The path of a basis file of the project's basis/ folder.
inline std::string bench_basis_path(const char* file) {
  return source_tree_file(__FILE__, "/grid/", (std::string("basis/") + file).c_str());
}

// The cc-pVDZ basis of the given atoms (3 bohr coordinates each).
inline Basis* bench_molecule_basis(const int32_t* atomic_numbers, const double* xyz, int32_t natoms,
                                   int64_t pool_bytes) {
  bench_write_molecule(atomic_numbers, xyz, natoms, pool_bytes);
  bas_read_basis_sets(bench_basis_path("cc-pvdz.bas").c_str(), "basis", "Basis", "Molecule", "Nbasis", nullptr,
                      nullptr, 137.0359895, 0, 0, 0, 0);
  return bas_read(1, "Basis", mol_read(1, "Molecule"));
}

// Naphthalene (C10H8, planar, the structure of the benchmark jobs) in bohr.
inline void bench_naphthalene(int32_t* atomic_numbers, double* xyz) {
  const double angstrom[18][3] = {
      {0.0, 0.7, 0.0},          {0.0, -0.7, 0.0},       {1.212436, 1.4, 0.0},    {2.424871, 0.7, 0.0},
      {2.424871, -0.7, 0.0},    {1.212436, -1.4, 0.0},  {-1.212436, 1.4, 0.0},   {-2.424871, 0.7, 0.0},
      {-2.424871, -0.7, 0.0},   {-1.212436, -1.4, 0.0}, {1.212436, 2.49, 0.0},   {3.368839, 1.245, 0.0},
      {3.368839, -1.245, 0.0},  {1.212436, -2.49, 0.0}, {-1.212436, 2.49, 0.0},  {-3.368839, 1.245, 0.0},
      {-3.368839, -1.245, 0.0}, {-1.212436, -2.49, 0.0}};
  for (int32_t a = 0; a < 18; ++a) {
    atomic_numbers[a] = a < 10 ? 6 : 1;
    for (int c = 0; c < 3; ++c) xyz[3 * a + c] = angstrom[a][c] / 0.529177210903;
  }
}

inline Basis* bench_water_basis(const double (*xyz)[3], int32_t waters, int64_t pool_bytes) {
  int32_t numbers[3 * 64];
  for (int32_t a = 0; a < 3 * waters; ++a) numbers[a] = a % 3 == 0 ? 8 : 1;
  bench_write_molecule(numbers, &xyz[0][0], 3 * waters, pool_bytes);
  bas_read_basis_sets(bench_basis_path("cc-pvdz.bas").c_str(), "basis", "Basis", "Molecule", "Nbasis", nullptr,
                      nullptr, 137.0359895, 0, 0, 0, 0);
  return bas_read(1, "Basis", mol_read(1, "Molecule"));
}

}  // namespace kelvane
