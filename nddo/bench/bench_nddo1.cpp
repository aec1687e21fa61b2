// Speed of the NDDO1 engine's kernels: the Coulomb and exchange matrices and
// the pair density over a packed supermatrix (n = 40 functions), the
// atomic-density exchange-correlation terms with their kernel supermatrix
// (two atoms, 13 functions, accumulated as matrix products over batches of
// points), and whole NDDO1 evaluations with the exchange-correlation term:
// the reference-density variant with the first-order v correction over five
// atoms (nr=3,3), split into its expansion, exchange-correlation and solver
// sections.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "xc/functional.h"
#include "molecule/molecule.h"
#include "nddo/atomic_density_xc.h"
#include "nddo/cluster_expansion.h"
#include "nddo/engine_nddo1.h"
#include "nddo/fock_kernels.h"
#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

void ensure_pool() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 30, 0), true);
  (void)pool;
}

std::vector<double> filled(size_t n, int32_t salt) {
  std::vector<double> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = 1.0 / static_cast<double>((i * 7 + salt) % 97 + 3);
  return v;
}

void BM_CoulombExchangeMatrices(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const int64_t m = int64_t{n} * (n + 1) / 2;
  const std::vector<double> R = filled(m * (m + 1) / 2, 1), Da = filled(m, 2), Db = filled(m, 3);
  std::vector<double> J(m), Ka(m), Kb(m);
  for (auto _ : state) {
    nddo_coulomb_exchange_matrices(J.data(), Ka.data(), Kb.data(), Da.data(), Db.data(), R.data(), n);
    benchmark::DoNotOptimize(J.data());
  }
  state.counters["elements/s"] =
      benchmark::Counter(static_cast<double>(m * (m + 1) / 2), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CoulombExchangeMatrices)->Arg(40);

// The same with the supermatrix of the fitted model: ten atoms of four
// functions, integrals over three or four atoms zero.
void BM_CoulombExchangeMatricesTwoAtomBlocks(benchmark::State& state) {
  const int32_t n = 40;
  const int64_t m = int64_t{n} * (n + 1) / 2;
  std::vector<double> R = filled(m * (m + 1) / 2, 1);
  const std::vector<double> Da = filled(m, 2), Db = filled(m, 3);
  int64_t e = 0;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j)
      for (int32_t k = 0; k <= i; ++k)
        for (int32_t l = 0; l <= (k < i ? k : j); ++l, ++e) {
          int32_t atoms[4] = {i / 4, j / 4, k / 4, l / 4};
          std::sort(atoms, atoms + 4);
          if (std::unique(atoms, atoms + 4) - atoms > 2) R[e] = 0.0;
        }
  std::vector<double> J(m), Ka(m), Kb(m);
  for (auto _ : state) {
    nddo_coulomb_exchange_matrices(J.data(), Ka.data(), Kb.data(), Da.data(), Db.data(), R.data(), n);
    benchmark::DoNotOptimize(J.data());
  }
}
BENCHMARK(BM_CoulombExchangeMatricesTwoAtomBlocks);

void BM_PairDensity(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const int64_t m = int64_t{n} * (n + 1) / 2;
  const std::vector<double> Da = filled(m, 2), Db = filled(m, 3);
  std::vector<double> G(m * (m + 1) / 2);
  for (auto _ : state) {
    nddo_pair_density(G.data(), Da.data(), Db.data(), Da.data(), Db.data(), n);
    benchmark::DoNotOptimize(G.data());
  }
  state.counters["elements/s"] =
      benchmark::Counter(static_cast<double>(G.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PairDensity)->Arg(40);

// Row kernels of the block-sparse solver: ten atoms of nine functions (the
// Coulomb and exchange matrices, the pair density of one spin).
void BM_BlockRowKernels(benchmark::State& state) {
  const int32_t natom = 10, per = 9, n = natom * per;
  std::vector<int32_t> offsets(natom + 1);
  for (int32_t a = 0; a <= natom; ++a) offsets[a] = a * per;
  const int64_t m = int64_t{n} * (n + 1) / 2, rows = nddo_block_row_count(offsets.data(), natom);
  ensure_pool();
  const std::vector<double> V = filled(rows * m, 1), Do = filled(m, 2), Dao = filled(m, 3), Dh = filled(n * n, 4);
  std::vector<double> I(m), A(m), K(m), Y(n * n), G(rows * m);
  for (auto _ : state) {
    nddo_block_coulomb_matrices(I.data(), A.data(), Do.data(), Dao.data(), V.data(), offsets.data(), natom);
    nddo_block_exchange_matrices(K.data(), Y.data(), Do.data(), Dh.data(), V.data(), offsets.data(), natom);
    nddo_block_coulomb_pair_density(Do.data(), Dao.data(), G.data(), offsets.data(), natom);
    nddo_block_exchange_pair_density(Do.data(), Dh.data(), G.data(), offsets.data(), natom);
    benchmark::DoNotOptimize(G.data());
  }
  state.counters["row elements/s"] =
      benchmark::Counter(static_cast<double>(rows * m), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BlockRowKernels)->Unit(benchmark::kMillisecond);

// Species text of the data file: lithium-like (1s core, 2s 2p o, s p v) and
// hydrogen-like (1s o, s p v).
std::string data_text(const char* header) {
  std::string t = std::string("$nddo\n") + header +
                  "\natom=1 L=0,1 ne=1 E0=-0.4\natom=3 L=1,1 ne=1,0 nc=1 E0=-7.2\n$end\n$basis\n"
                  "1 1\n 3 2\n -0.5 0.3\n 3.4 0.15 -0.3\n 0.62 0.53 0.2\n 0.17 0.44 0.9\n 1 1\n 0.4\n 0.8 1.0\n"
                  "3 1\n 6 3\n -2.4 -0.2 0.3\n";
  const double e[6] = {16.12, 2.936, 0.7947, 0.6363, 0.1479, 0.04809};
  const double core[6] = {0.154, 0.535, 0.445, 0.0, 0.0, 0.0};
  const double o[6] = {0.0, 0.0, 0.0, -0.0997, 0.400, 0.700};
  const double vs[6] = {0.0, 0.0, 0.3, 0.5, -0.6, 0.0};
  char line[128];
  for (int32_t p = 0; p < 6; ++p) {
    std::snprintf(line, sizeof line, " %.6f %.6f %.6f %.6f\n", e[p], core[p], o[p], vs[p]);
    t += line;
  }
  return t + " 3 2\n -0.1 0.4\n 0.6363 0.156 0.3\n 0.1479 0.608 -0.2\n 0.04809 0.392 0.8\n$end\n";
}

NddoData* parse(const char* header) {
  auto* d = static_cast<NddoData*>(std::calloc(1, sizeof(NddoData)));
  std::FILE* f = std::tmpfile();
  std::fputs(data_text(header).c_str(), f);
  int32_t in_use[kNddoMaxAtomicNumber + 1] = {};
  in_use[1] = in_use[3] = 1;
  nddo_parse_data_file(f, d, in_use);
  std::fclose(f);
  return d;
}

// LiH4 (five atoms) in bohr.
const std::vector<int32_t> kZ = {3, 1, 1, 1, 1};
const std::vector<double> kXyz = {0.0, 0.0, 0.0, 0.0, 0.0, 3.0, 2.9, 0.0, -0.6, -1.4, 2.5, -0.7, -1.5, -2.4, -0.8};

void BM_AtomicDensityXcKernel(benchmark::State& state) {
  ensure_pool();
  NddoData* d = parse("eq=1 df=1 vo=1 bf=1 nr=3,3 s=1");
  const NddoSpecies* atoms[2] = {&d->species[d->species_index[3]], &d->species[d->species_index[1]]};
  FunctionalDescriptor xc;
  nddo_xc_descriptor(&xc);
  const int32_t g = nddo_xc_function_count(atoms, 2);
  const int64_t nh = int64_t{g} * (g + 1) / 2;
  std::vector<double> V(nh), K(nh * (nh + 1) / 2);
  for (auto _ : state) {
    double E = 0.0;
    nddo_atomic_density_xc(&E, V.data(), K.data(), kXyz.data(), atoms, &xc, 1e-8, 2);
    benchmark::DoNotOptimize(E);
  }
  std::free(d);
}
BENCHMARK(BM_AtomicDensityXcKernel)->Unit(benchmark::kMillisecond);

// Sections of one evaluation: the expanded supermatrix with the functional
// (order 3), the functional's energy and matrix by the expansion (order 3),
// and the whole engine (energy and gradient).
void BM_Nddo1Section(benchmark::State& state) {
  ensure_pool();
  NddoData* d = parse("eq=1 df=1 vo=1 bf=1 nr=3,3 s=1");
  std::vector<const NddoSpecies*> atoms;
  for (int32_t z : kZ) atoms.push_back(&d->species[d->species_index[z]]);
  FunctionalDescriptor xc;
  nddo_xc_descriptor(&xc);
  const int32_t n = nddo_xc_function_count(atoms.data(), 5);
  const int64_t nh = int64_t{n} * (n + 1) / 2;
  std::vector<double> H(nh), G(nh * (nh + 1) / 2);
  Molecule mol{};
  std::vector<int32_t> Z(kZ);
  std::vector<double> xyz(kXyz);
  int32_t q[2] = {0, 0}, mult[2] = {2, 0};
  mol.natom = 5;
  mol.atomic_number = Z.data();
  mol.xyz = xyz.data();
  mol.frag_charge = q;
  mol.frag_mult = mult;
  std::vector<double> start(80 * 80, 0.0), grad(15);
  const double field[3] = {0.0, 0.0, 0.0};
  for (auto _ : state) {
    double E = 0.0, moments[9];
    switch (state.range(0)) {
      case 0: nddo_cluster_expansion(nullptr, nullptr, G.data(), xyz.data(), atoms.data(), &xc, 1e-8, 5, 3, 1, 0); break;
      case 1: nddo_cluster_expansion(&E, H.data(), nullptr, xyz.data(), atoms.data(), &xc, 1e-8, 5, 3, 4, -1); break;
      default:
        nddo_engine_nddo1(&mol, d, field, &E, grad.data(), moments, nullptr, nullptr, nullptr, start.data(), nullptr,
                          nullptr, 256, 2, 0);
    }
    benchmark::DoNotOptimize(E);
  }
  std::free(d);
}
BENCHMARK(BM_Nddo1Section)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
