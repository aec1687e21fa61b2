// Speed of the sparse-path Fock builds and far-field kernels on a chain of
// CH2 units: the Coulomb and exchange contractions of the set-1 pair blocks
// (every atom paired with the atoms within 6 bohr), and the multipole
// potentials of quadrupole-order moments over every remaining pair.
// Reports pattern entries per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "qmmodel/basis_layout.h"
#include "qmmodel/bench/bench_support.h"
#include "qmmodel/qm_movmm1/block_sparse.h"
#include "qmmodel/sparse_fock.h"
#include "qmmodel/sparse_multipoles.h"
#include "qmmodel/sparse_two_electron.h"

namespace {

using namespace kelvane;

// Sets up a CH2 chain once per benchmark run and times the sparse kernels on it. The constructor
// splits the lower triangle of atom pairs into a near and a far pattern, both in compressed rows,
// then lays out block storage over the near one and fills the pair blocks. The first benchmark
// contracts those blocks, the second walks the far pairs. The pointer vectors point into the
// storage vectors beside them, so the storage must not be resized after the constructor.
struct SparseChain {
  QmData* d;
  std::vector<int32_t> z, o1, cols, starts{0}, far_cols, far_starts{0};
  std::vector<double> x, blocks, dens, fock, atom_d, atom_f;
  std::vector<double*> pb, pd, pf, pad, paf;
  int32_t n;
  explicit SparseChain(int units) {
    d = qm_bench_parameters("third_set.qmdata");
    qm_bench_chain(units, z, x);
    n = static_cast<int32_t>(z.size());
    std::vector<int32_t> offsets(2 * n + 1);
    qm_lay_out_basis(offsets.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, z.data(), d, n);
    o1.assign(offsets.begin(), offsets.begin() + n + 1);
    for (int32_t i = 0; i < n; ++i) {
      // The diagonal j = i has distance 0, so it lands in the near pattern as the last entry of
      // row i.
      for (int32_t j = 0; j <= i; ++j) {
        // Carbons two units apart are 5.8 bohr apart, 33.64 squared, and count as near; three
        // units apart gives 75.69, which is far.
        const double dx = x[3 * i] - x[3 * j], dy = x[3 * i + 1] - x[3 * j + 1], dz = x[3 * i + 2] - x[3 * j + 2];
        (dx * dx + dy * dy + dz * dz < 36.0 ? cols : far_cols).push_back(j);
      }
      starts.push_back(static_cast<int32_t>(cols.size()));
      far_starts.push_back(static_cast<int32_t>(far_cols.size()));
    }
    // Each layout routine runs twice: with null pointers to learn the size, then with ptr[0] set
    // to the storage so that it can place the other blocks from there.
    auto lay_out = [&](std::vector<double>& storage, std::vector<double*>& ptr, bool pairs) {
      ptr.assign(cols.size() + 1, nullptr);
      const int64_t size = pairs ? qm_set_pair_blocks_layout(nullptr, o1.data(), nullptr, cols.data(), starts.data(), n)
                                 : qm_bsm_set_layout(nullptr, o1.data(), o1.data(), cols.data(), starts.data(), n, 0);
      storage.resize(size + 1);
      // dens keeps this cosine fill as its input values; no density is solved for here.
      for (int64_t e = 0; e < size; ++e) storage[e] = std::cos(0.01 * e);
      ptr[0] = storage.data();
      if (pairs)
        qm_set_pair_blocks_layout(ptr.data(), o1.data(), nullptr, cols.data(), starts.data(), n);
      else
        qm_bsm_set_layout(ptr.data(), o1.data(), o1.data(), cols.data(), starts.data(), n, 0);
    };
    lay_out(blocks, pb, true);
    lay_out(dens, pd, false);
    lay_out(fock, pf, false);
    // Needs the pointers in pb, so it has to follow the layout of blocks.
    qm_sparse_build_set1_eri_blocks(pb.data(), x.data(), z.data(), d, cols.data(), starts.data(), nullptr, nullptr, n);
    auto per_atom = [&](std::vector<double>& storage, std::vector<double*>& ptr) {
      ptr.resize(n);
      storage.assign(qm_set_diag_blocks_layout(nullptr, o1.data(), o1.data(), n), 0.1);
      ptr[0] = storage.data();
      qm_set_diag_blocks_layout(ptr.data(), o1.data(), o1.data(), n);
    };
    per_atom(atom_d, pad);
    per_atom(atom_f, paf);
  }
};

void BM_QmSparseCoulombExchange(benchmark::State& state) {
  SparseChain c(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    qm_sparse_build_coulomb(c.paf.data(), c.pad.data(), c.pb.data(), c.o1.data(), nullptr, c.cols.data(),
                            c.starts.data(), 0, c.n);
    // pf, pd and pb were all laid out from cols and starts, so the one pattern is passed in all
    // three places.
    qm_sparse_build_exchange(c.pf.data(), c.pd.data(), c.pb.data(), c.o1.data(), nullptr, c.cols.data(), c.cols.data(),
                             c.cols.data(), c.starts.data(), c.starts.data(), c.starts.data(), 0, c.n);
    benchmark::DoNotOptimize(c.fock.data());
  }
  // A pair counts once per iteration although both contractions visit the pattern, so the rate
  // covers the two together.
  state.counters["entries/s"] =
      benchmark::Counter(static_cast<double>(c.cols.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_QmSparseCoulombExchange)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_QmSparseMultipolePotentials(benchmark::State& state) {
  SparseChain c(static_cast<int>(state.range(0)));
  std::vector<int32_t> t(c.n, 2);
  std::vector<double> m(10 * c.n), v(10 * c.n);
  for (size_t k = 0; k < m.size(); ++k) m[k] = std::sin(0.3 * k);
  std::vector<double*> pm(c.n), pv(c.n);
  // Atom i owns ten consecutive doubles in each array; atom 3 starts at 30.
  for (int32_t i = 0; i < c.n; ++i) pm[i] = m.data() + 10 * i, pv[i] = v.data() + 10 * i;
  for (auto _ : state) {
    qm_sparse_multipole_potentials(pv.data(), pm.data(), c.x.data(), t.data(), t.data(), c.far_cols.data(),
                                   c.far_starts.data(), c.n);
    benchmark::DoNotOptimize(v.data());
  }
  // For 50 units, 150 atoms, the near and far entries add up to 150 * 151 / 2 = 11325.
  state.counters["entries/s"] =
      benchmark::Counter(static_cast<double>(c.far_cols.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_QmSparseMultipolePotentials)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
