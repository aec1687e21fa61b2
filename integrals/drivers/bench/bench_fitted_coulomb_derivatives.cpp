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
#include "water_chain.h"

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

Waters& waters() {
  static Waters w;
  if (w.mol) return w;
  const bench::WaterChain made = bench::water_chain(kWaters, "basis/h2o-cc-pvdz-level1.bas", 1);
  w.mol = made.mol;
  w.basis = made.basis;
  w.fit = made.fit;
  const int32_t n = 3 * kWaters;
  w.np = int64_t{w.basis->nfunc} * (w.basis->nfunc + 1) / 2;
  w.nfit = w.fit->nfunc;
  w.n3 = 3 * int64_t{n};
  w.D = bench::pseudo_random(kSets * w.np, 3);
  w.c = bench::pseudo_random(kSets * w.nfit, 4);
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
