// Speed of the fitted NDDO model on the constructed two-species data set of
// the tests: the three stages of theory NDDO for 60 atoms (20 carbon-like
// atoms with 4 o and 9 v functions, 40 hydrogen-like with 1 + 1: the overlap
// blocks "S", the one-electron blocks with their three-centre terms "H",
// the orthonormal functions and the transform "B"), and one F-S1 energy with
// gradient of the NDDO1 engine for six atoms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "molecule/molecule.h"
#include "nddo/engine_nddo1.h"
#include "nddo/nddo_data.h"
#include "nddo/nddo_theory.h"
#include "nddo/tests/param_test_data.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

void ensure_pool() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 30, 0), true);
  (void)pool;
}

const NddoData* data() {
  static std::unique_ptr<NddoData, species_test::FreeData> d = species_test::make_param_data();
  return d.get();
}

// C_nH_2n-like chains: carbon-like atoms 2.6 bohr apart along a zigzag, two
// hydrogen-like atoms at 2.0 bohr from each.
void chain(int32_t ncarbon, std::vector<int32_t>* Z, std::vector<double>* xyz) {
  for (int32_t c = 0; c < ncarbon; ++c) {
    const double x = 2.2 * c, y = (c % 2) * 1.4;
    Z->push_back(6);
    xyz->insert(xyz->end(), {x, y, 0.0});
    for (int32_t s = -1; s <= 1; s += 2) {
      Z->push_back(1);
      xyz->insert(xyz->end(), {x, y + (c % 2 ? 1.0 : -1.0) * 0.9, 1.8 * s});
    }
  }
}

int32_t count(const std::vector<int32_t>& Z, bool v) {
  int32_t n = 0;
  for (int32_t z : Z) n += z == 6 ? (v ? 9 : 4) : 1;
  return n;
}

void BM_NddoTheoryStage(benchmark::State& state) {
  ensure_pool();
  std::vector<int32_t> Z;
  std::vector<double> xyz;
  chain(20, &Z, &xyz);
  const int32_t N = static_cast<int32_t>(Z.size()), no = count(Z, false), nv = count(Z, true);
  std::vector<int32_t> owner(N, 0);
  std::vector<double> Soo(no * (no + 1) / 2), Svo(no * nv), Svv(nv * (nv + 1) / 2);
  std::vector<double> Hoo(Soo.size()), Hvo(Svo.size()), Hvv(Svv.size()), Foo(Soo.size()), Fvo(Svo.size()),
      Fvv(Svv.size()), Doo(Soo.size()), occ(no, 0.5), Coo(no * no), Cvo(nv * no), Cvv(nv * nv);
  const auto assemble = [&](bool one_electron) {
    double* out[3] = {one_electron ? Hoo.data() : Soo.data(), one_electron ? Hvo.data() : Svo.data(),
                      one_electron ? Hvv.data() : Svv.data()};
    for (int32_t kind = 0; kind < 3; ++kind) {
      if (one_electron)
        nddo_assemble_one_electron_matrix(out[kind], xyz.data(), Z.data(), data(), owner.data(), N, kind);
      else
        nddo_assemble_overlap_matrix(out[kind], xyz.data(), Z.data(), data(), owner.data(), N, kind);
    }
  };
  assemble(false);
  assemble(true);
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0: assemble(false); break;
      case 1: assemble(true); break;
      default: {
        nddo_orthogonalise_function_sets(Coo.data(), Cvo.data(), Cvv.data(), Soo.data(), Svo.data(), Svv.data(), no,
                                         nv);
        // The transform prints its matrices.
        std::FILE* keep = stdout;
        stdout = std::fopen("/dev/null", "w");
        nddo_transform_one_electron_matrix(Foo.data(), Fvo.data(), Fvv.data(), Doo.data(), Hoo.data(), Hvo.data(),
                                           Hvv.data(), Soo.data(), occ.data(), Coo.data(), Cvo.data(), Cvv.data(),
                                           no, nv);
        std::fclose(stdout);
        stdout = keep;
      }
    }
    benchmark::DoNotOptimize(Hoo.data());
  }
  state.SetLabel(state.range(0) == 0 ? "S" : state.range(0) == 1 ? "H" : "B");
}
BENCHMARK(BM_NddoTheoryStage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// F-S1 (eq=1 vo=1 nr=2 s=1 bf=0): two carbon-like and four hydrogen-like
// atoms, energy and gradient.
void BM_FittedS1EnergyGradient(benchmark::State& state) {
  ensure_pool();
  static std::unique_ptr<NddoData, species_test::FreeData> d = species_test::make_param_data();
  d->species[0].header = NddoHeader{1, 0, 1, 0, {2, 0}, 1, 0};
  std::vector<int32_t> Z;
  std::vector<double> xyz;
  chain(2, &Z, &xyz);
  Molecule mol{};
  int32_t q[2] = {0, 0}, mult[2] = {1, 0};
  mol.natom = static_cast<int32_t>(Z.size());
  mol.atomic_number = Z.data();
  mol.xyz = xyz.data();
  mol.frag_charge = q;
  mol.frag_mult = mult;
  std::vector<double> start(96 * 96, 0.0), grad(3 * Z.size());
  const double field[3] = {0.0, 0.0, 0.0};
  for (auto _ : state) {
    double E = 0.0, moments[9];
    nddo_engine_nddo1(&mol, d.get(), field, &E, grad.data(), moments, nullptr, nullptr, nullptr, start.data(),
                      nullptr, nullptr, 256, 2, 0);
    benchmark::DoNotOptimize(E);
  }
}
BENCHMARK(BM_FittedS1EnergyGradient)->Unit(benchmark::kMillisecond);

}  // namespace
