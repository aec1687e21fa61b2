// Effective core potentials on an icosahedral Ag13 cluster (centre-vertex
// distance 2.89 Angstrom, def2-SVP with its 28-electron core potential):
// the nuclear-attraction matrix for scale, the local-part and semi-local
// matrices and gradients, the sphere projections of all atoms about one
// potential atom (their share of the semi-local matrix), and one primitive
// projection of a d shell with projectors up to lambda = 2.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "integrals/drivers/ecp_drivers.h"
#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/one_electron/ecp_kernels.h"
#include "molecule/basis.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/ecp.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "runtime/source_tree.h"

namespace kelvane {
namespace {

// The shared input of the benchmarks that use the cluster: molecule, basis, the parsed potential
// entries, and a packed symmetric matrix D of np elements that the gradients take as density.
struct Cluster {
  Molecule* mol = nullptr;
  Basis* basis = nullptr;
  AtomPotential* entries = nullptr;
  std::vector<double> D;
  int64_t np = 0;
};

// Builds the cluster on the first call and returns the same object afterwards, with c.mol as the
// marker. The benchmarks call it before their timed loop, so the setup is not measured. The
// molecule is written before the basis reader runs, because that is given the molecule by its
// record name.
Cluster& cluster() {
  static Cluster c;
  if (c.mol) return c;
  mem_hook(nullptr, int64_t{1} << 30, 0);
  rec_open_store("/tmp", -2048);
  // icosahedron: (0, +-1, +-g) and cyclic permutations, scaled to the radius
  const double g = 0.5 * (1 + std::sqrt(5.0)), R = 2.89 / 0.52917721092 / std::sqrt(1 + g * g);
  std::vector<std::array<double, 3>> xyz = {{0, 0, 0}};
  for (double s1 : {-1.0, 1.0})
    for (double s2 : {-1.0, 1.0}) {
      xyz.push_back({0, s1 * R, s2 * g * R});
      xyz.push_back({s1 * R, s2 * g * R, 0});
      xyz.push_back({s2 * g * R, 0, s1 * R});
    }
  const int32_t n = static_cast<int32_t>(xyz.size());
  auto* in = mem_take<MoleculeInputAtom>(n);
  std::memset(in, 0, sizeof(MoleculeInputAtom) * n);
  for (int32_t i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) in[i].xyz[k] = xyz[i][k];
    in[i].atomic_number = 47;
    in[i].frag_mult = 1;
    for (int k = 0; k < 32; ++k) in[i].conn_index[k] = -1;
  }
  Molecule* built = mol_build_record(in, n, n);
  // Silver has 47 electrons; the core potential replaces 28, leaving an effective nuclear charge
  // of 19.
  for (int32_t i = 0; i < n; ++i) built->charge[i] = 19;
  mol_write("Molecule", built);
  mem_release(in);
  const std::string library = source_tree_file(__FILE__, "/integrals/", "basis/def2-svp.bas");
  bas_read_basis_sets(library.c_str(), "basis", "Basis", "Molecule", "Nbasis", nullptr, nullptr, 137.0359895, 0, 0,
                      0, 0);
  c.mol = mol_read(1, "Molecule");
  c.basis = bas_read(1, "Basis", c.mol);
  std::FILE* f = std::fopen(library.c_str(), "r");
  c.entries = bas_parse_ecp_group(f, c.mol->atomic_number, c.mol->set_name, c.mol->name_width, n);
  std::fclose(f);
  c.np = static_cast<int64_t>(c.basis->nfunc) * (c.basis->nfunc + 1) / 2;
  c.D.resize(c.np);
  unsigned x = 7;
  for (double& v : c.D) {
    // A fixed seed and unsigned wrap-around give the same D on each run. The top 24 bits, divided
    // by 2^24, fall in [0, 1), so v lies in [-0.005, 0.005).
    x = x * 1664525u + 1013904223u;
    v = (static_cast<double>(x >> 8) / 16777216.0 - 0.5) * 1e-2;
  }
  return c;
}

void BM_NuclearAttractionMatrix(benchmark::State& state) {
  Cluster& c = cluster();
  std::vector<double> M(c.np);
  for (auto _ : state) {
    std::fill(M.begin(), M.end(), 0.0);
    intd_nuclear_attraction(M.data(), c.basis, c.mol, 1e-12);
  }
}
BENCHMARK(BM_NuclearAttractionMatrix)->Unit(benchmark::kMillisecond);

void BM_EcpLocalMatrix(benchmark::State& state) {
  Cluster& c = cluster();
  std::vector<double> M(c.np);
  for (auto _ : state) oei_ecp_local_matrix(M.data(), c.basis, c.entries);
}
BENCHMARK(BM_EcpLocalMatrix)->Unit(benchmark::kMillisecond);

void BM_EcpSemilocalMatrix(benchmark::State& state) {
  Cluster& c = cluster();
  std::vector<double> M(c.np);
  for (auto _ : state) oei_ecp_semilocal_matrix(M.data(), c.basis, c.entries, 0);
}
BENCHMARK(BM_EcpSemilocalMatrix)->Unit(benchmark::kMillisecond);

// The projections of every atom at all 48 points about atom 0 (Lmax 3).
void BM_EcpSphereProjectionsOneCentre(benchmark::State& state) {
  Cluster& c = cluster();
  double radii[kEcpRadialPoints], w;
  // The grid radii are computed once outside the timing; the weight is overwritten each pass, as
  // the projections do not take it.
  for (int i = 0; i < kEcpRadialPoints; ++i) oei_ecp_radial_point(radii + i, &w, i, kEcpRadialPoints);
  // lmax acts as a count here: degrees 0 to L - 1 have L*L components, so Lmax 3 gives 9 per
  // function and radius.
  const int32_t L = c.entries[0].lmax;
  std::vector<double> A(static_cast<int64_t>(c.basis->nfunc) * kEcpRadialPoints * L * L);
  // Atom j writes at its own function offset, so the blocks do not overlap; xyz without an offset
  // is the position of atom 0, the potential centre.
  for (auto _ : state)
    for (int32_t j = 0; j < c.basis->natom; ++j)
      oei_ecp_atom_projections(A.data() + static_cast<int64_t>(c.basis->atom_function_offset[j]) * kEcpRadialPoints * L * L,
                               c.basis->blocks[j], c.basis->xyz, c.basis->xyz + 3 * j, radii, L - 1, kEcpRadialPoints, 0);
  state.counters["potential_atoms"] = c.basis->natom;
}
BENCHMARK(BM_EcpSphereProjectionsOneCentre)->Unit(benchmark::kMillisecond);

void BM_EcpLocalGradient(benchmark::State& state) {
  Cluster& c = cluster();
  std::vector<double> G(3 * c.basis->natom);
  for (auto _ : state) oei_ecp_local_gradient(G.data(), c.D.data(), c.basis, c.entries);
}
BENCHMARK(BM_EcpLocalGradient)->Unit(benchmark::kMillisecond);

void BM_EcpSemilocalGradient(benchmark::State& state) {
  Cluster& c = cluster();
  std::vector<double> G(3 * c.basis->natom);
  for (auto _ : state) oei_ecp_semilocal_gradient(G.data(), c.D.data(), c.basis, c.entries);
}
BENCHMARK(BM_EcpSemilocalGradient)->Unit(benchmark::kMillisecond);

// One d primitive 2.4 bohr off the potential atom at r = 1.1, lambda <= 2,
// derivative order 0, 1 or 2.
void BM_EcpPrimitiveProjection(benchmark::State& state) {
  const double v[3] = {1.2, -0.8, 1.9};
  const int32_t d = static_cast<int32_t>(state.range(0));
  // Room for the largest case, order 2: 1 + 3 + 6 = 10 derivatives, 5 functions of a d shell and 1
  // + 3 + 5 = 9 projectors; all three runs share this size.
  std::vector<double> out(10 * 5 * 9);
  for (auto _ : state) {
    oei_ecp_primitive_projection(out.data(), v, 1.1, 0.9, 2, 2, d);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_EcpPrimitiveProjection)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
}  // namespace kelvane
