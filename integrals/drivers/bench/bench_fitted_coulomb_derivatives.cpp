// The second-derivative pieces of the fitted Coulomb term on three waters
// (cc-pVDZ with its fitting set, the scalar-relativistic library, 5.5 bohr
// apart): the Hessian of the three-centre term, the derivative projections
// and the derivative Coulomb matrices of one water's window, each of two
// density sets; arg 0 the plain pair densities, 1 those with the kinetically
// balanced small components.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "integrals/drivers/fitted_coulomb_gradient.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "runtime/source_tree.h"

namespace kelvane {
namespace {

constexpr int kWaters = 3;
constexpr int kSets = 2;
constexpr double kCut = 1e-8;

struct Waters {
  Molecule* mol = nullptr;
  Basis* basis = nullptr;
  Basis* fit = nullptr;
  int64_t np = 0, nfit = 0, n3 = 0;
  std::vector<double> D, c;
};

std::vector<double> pseudo_random(int64_t n, unsigned seed) {
  std::vector<double> v(n);
  unsigned x = seed;
  for (double& e : v) {
    x = x * 1664525u + 1013904223u;
    e = static_cast<double>(x >> 8) / 16777216.0 - 0.5;
  }
  return v;
}

Waters& waters() {
  static Waters w;
  if (w.mol) return w;
  mem_hook(nullptr, int64_t{1} << 30, 0);
  rec_open_store("/tmp", -2048);
  const double water[3][4] = {{8, 0.05, -0.14, 0.02}, {1, 1.60, 1.17, -0.08}, {1, -1.66, 1.09, 0.11}};
  const int32_t n = 3 * kWaters;
  auto* entries = mem_take<MoleculeInputAtom>(n);
  std::memset(entries, 0, sizeof(MoleculeInputAtom) * n);
  for (int32_t i = 0; i < n; ++i) {
    const double* a = water[i % 3];
    entries[i].xyz[0] = a[1] + 5.5 * (i / 3);
    entries[i].xyz[1] = a[2];
    entries[i].xyz[2] = a[3];
    entries[i].atomic_number = static_cast<int32_t>(a[0]);
    entries[i].frag_mult = 1;
    for (int k = 0; k < 32; ++k) entries[i].conn_index[k] = -1;
  }
  Molecule* built = mol_build_record(entries, n, n);
  for (int32_t i = 0; i < n; ++i) built->charge[i] = water[i % 3][0];
  mol_write("Molecule", built);
  mem_release(entries);
  const std::string library = source_tree_file(__FILE__, "/integrals/", "basis/h2o-cc-pvdz-level1.bas");
  bas_read_basis_sets(library.c_str(), "basis", "Basis", "Molecule", "Nbasis", nullptr, nullptr, 137.0359895, 1, 0,
                      0, 0);
  bas_read_basis_sets(library.c_str(), "basis2", "Basis2", "Molecule", "Nfit", nullptr, nullptr, 0.0, 0, 0, 1, 0);
  w.mol = mol_read(1, "Molecule");
  w.basis = bas_read(1, "Basis", w.mol);
  w.fit = bas_read(1, "Basis2", w.mol);
  w.np = int64_t{w.basis->nfunc} * (w.basis->nfunc + 1) / 2;
  w.nfit = w.fit->nfunc;
  w.n3 = 3 * int64_t{n};
  w.D = pseudo_random(kSets * w.np, 3);
  w.c = pseudo_random(kSets * w.nfit, 4);
  return w;
}

void BM_FittedCoulombHessian(benchmark::State& state) {
  Waters& w = waters();
  std::vector<double> H(w.n3 * (w.n3 + 1) / 2);
  for (auto _ : state)
    (state.range(0) ? intd_coulomb_fit_hessian_dirac : intd_coulomb_fit_hessian)(H.data(), w.D.data(), w.c.data(),
                                                                                  w.basis, w.fit, kSets, kCut);
  state.counters["functions"] = static_cast<double>(w.basis->nfunc);
  state.counters["fitting"] = static_cast<double>(w.nfit);
}
BENCHMARK(BM_FittedCoulombHessian)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ProjectionDerivatives(benchmark::State& state) {
  Waters& w = waters();
  std::vector<double> out(kSets * w.n3 * w.nfit);
  for (auto _ : state)
    (state.range(0) ? intd_fit_project_density_derivatives_dirac : intd_fit_project_density_derivatives)(
        out.data(), w.D.data(), w.basis, w.fit, kSets, kCut);
}
BENCHMARK(BM_ProjectionDerivatives)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The window of the middle water.
void BM_CoulombDerivativeMatrices(benchmark::State& state) {
  Waters& w = waters();
  std::vector<double> out(9 * kSets * w.np);
  for (auto _ : state)
    (state.range(0) ? intd_coulomb_from_fit_derivatives_dirac : intd_coulomb_from_fit_derivatives)(
        out.data(), w.c.data(), w.basis, w.fit, 3, 3, kSets, kCut);
}
BENCHMARK(BM_CoulombDerivativeMatrices)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane
