// The stored three-centre integrals of the fitted Coulomb method on a chain
// of ten waters (def2-SVP with its fitting set, 5.5 bohr apart): values
// stored per second, the projection and Coulomb matrix from the store against
// the integral-direct drivers (with their largest difference), and one
// forward half-transformation of the five occupied-like vectors per water;
// the magnetic store and the magnetic fitted Coulomb matrix.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "integrals/drivers/fit_coulomb_setup.h"
#include "integrals/drivers/fit_half_transformed.h"
#include "integrals/drivers/fit_magnetic.h"
#include "integrals/drivers/fit_stored_coulomb.h"
#include "integrals/drivers/fit_three_centre_store.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "runtime/source_tree.h"
#include "water_chain.h"

namespace kelvane {
namespace {

constexpr int kWaters = 10;
constexpr double kCut = 1e-8;

struct Chain {
  Molecule* mol = nullptr;
  Basis* basis = nullptr;
  Basis* fit = nullptr;
  std::vector<int32_t> owners, partners;
  int64_t n = 0, np = 0, nfit = 0;
};

Chain& chain() {
  static Chain c;
  if (c.mol) return c;
  const bench::WaterChain made = bench::water_chain(kWaters, "basis/def2-svp.bas", 0);
  c.mol = made.mol;
  c.basis = made.basis;
  c.fit = made.fit;
  const int32_t n = 3 * kWaters;
  c.n = c.basis->nfunc;
  c.np = c.n * (c.n + 1) / 2;
  c.nfit = c.fit->nfunc;
  intd_coulomb_fit_setup("Molecule", "Basis", "Basis2", "QNN", "Kpr", "Krr", nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, 0, 0, kCut, 0.0);
  c.owners.resize(n);
  c.partners.resize(int64_t{n} * n);
  rec_read("Kpr", 0, c.owners.data(), 4 * n);
  rec_read("Krr", 0, c.partners.data(), 4 * n * n);
  return c;
}

int64_t store(Chain& c) {
  int64_t integrals[2], blocks[2];
  intd_three_centre_store("VMNN", "IMNN", c.basis, c.fit, c.owners.data(), c.partners.data(), integrals, blocks, 0,
                          kCut);
  return integrals[1];
}

void BM_ThreeCentreStore(benchmark::State& state) {
  Chain& c = chain();
  int64_t stored = 0;
  for (auto _ : state) stored = store(c);
  state.counters["functions"] = static_cast<double>(c.n);
  state.counters["fitting"] = static_cast<double>(c.nfit);
  state.counters["stored"] = static_cast<double>(stored);
  state.counters["values/s"] = benchmark::Counter(static_cast<double>(stored), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThreeCentreStore)->Unit(benchmark::kSecond)->Iterations(1);

// gamma and J of one density and one coefficient vector; arg 0: from the
// store, 1: integral-direct.
void BM_ProjectionAndCoulomb(benchmark::State& state) {
  Chain& c = chain();
  static bool stored = false;
  if (!stored) store(c), stored = true;
  const std::vector<double> D = bench::pseudo_random(c.np, 3), x = bench::pseudo_random(c.nfit, 4);
  rec_write("D", 0, D.data(), 8 * c.np);
  rec_write("c", 0, x.data(), 8 * c.nfit);
  std::vector<double> g(c.nfit), J(c.np);
  for (auto _ : state) {
    if (state.range(0) == 0) {
      intd_fit_project_density_stored("IMNN", "VMNN", "D", "g", 1);
      intd_coulomb_from_fit_stored("IMNN", "VMNN", "J", "c", 1);
    } else {
      intd_fit_project_density(D.data(), g.data(), c.basis, c.fit, 1, 0.0, 1e-3 * kCut);
      std::fill(J.begin(), J.end(), 0.0);
      intd_coulomb_from_fit(J.data(), x.data(), c.basis, c.fit, 1, 0.0, 1e-3 * kCut);
    }
  }
  if (state.range(0) == 0) {
    // the largest difference against the integral-direct drivers
    std::vector<double> gs(c.nfit), Js(c.np), gd(c.nfit), Jd(c.np, 0.0);
    rec_read("g", 0, gs.data(), 8 * c.nfit);
    rec_read("J", 0, Js.data(), 8 * c.np);
    intd_fit_project_density(D.data(), gd.data(), c.basis, c.fit, 1, 0.0, 1e-14);
    intd_coulomb_from_fit(Jd.data(), x.data(), c.basis, c.fit, 1, 0.0, 1e-14);
    double d = 0;
    for (int64_t k = 0; k < c.nfit; ++k) d = std::fmax(d, std::fabs(gs[k] - gd[k]));
    for (int64_t k = 0; k < c.np; ++k) d = std::fmax(d, std::fabs(Js[k] - Jd[k]));
    state.counters["max_diff"] = d;
  }
}
BENCHMARK(BM_ProjectionAndCoulomb)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HalfTransformForward(benchmark::State& state) {
  Chain& c = chain();
  const int32_t b = 5 * kWaters;
  const std::vector<double> C = bench::pseudo_random(b * c.n, 5);
  rec_write("C", 0, C.data(), 8 * b * c.n);
  for (auto _ : state)
    intd_three_centre_half_transform("Vmno", "C", c.basis, c.fit, c.owners.data(), c.partners.data(), 0, b, 0, kCut);
  state.counters["vectors"] = b;
}
BENCHMARK(BM_HalfTransformForward)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// The magnetic three-centre store over the rows of the plain one (every
// shell a candidate partner, three components per value).
void BM_MagneticThreeCentreStore(benchmark::State& state) {
  Chain& c = chain();
  int64_t integrals[2] = {0, 0}, blocks[2] = {0, 0};
  for (auto _ : state)
    intd_magnetic_three_centre_store("VhMNN", "IhMNN", nullptr, c.basis, c.fit, integrals, blocks, kCut,
                                     c.owners.data());
  state.counters["stored"] = static_cast<double>(integrals[1]);
  state.counters["values/s"] = benchmark::Counter(static_cast<double>(integrals[1]), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MagneticThreeCentreStore)->Unit(benchmark::kSecond)->Iterations(1);

// The integral-direct magnetic Coulomb matrices of one coefficient vector
// against the plain Coulomb matrix of the same vector.
void BM_MagneticCoulombFromFit(benchmark::State& state) {
  Chain& c = chain();
  const std::vector<double> x = bench::pseudo_random(c.nfit, 6);
  std::vector<double> J(3 * c.np);
  for (auto _ : state) {
    std::fill(J.begin(), J.end(), 0.0);
    if (state.range(0) == 0)
      intd_coulomb_from_fit_magnetic(J.data(), x.data(), c.basis, c.fit, 1, 1e-3 * kCut);
    else
      intd_coulomb_from_fit(J.data(), x.data(), c.basis, c.fit, 1, 0.0, 1e-3 * kCut);
  }
}
BENCHMARK(BM_MagneticCoulombFromFit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane
