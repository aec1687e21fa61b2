// Rate of the closed- and open-shell Coulomb-exchange block kernels of the
// stored and integral-direct builds over the blocks of a benzene-like
// cc-pVDZ shell set (per carbon 1s 2s 3s 2p 3p 3d, per hydrogen 1s 2s 2p:
// rows of 1, 3 and 5 functions), every unique shell quartet once in the
// order of the stored list, with pseudo-random values and densities. The
// argument is the largest shell taken: 5 every quartet, 3 only those of s
// and p shells (the small blocks that dominate an integral-direct build).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "integrals/fock/coulomb_exchange.h"
#include "integrals/fock/ks_two_electron.h"
#include "integrals/fock/shell_blocks.h"
#include "integrals/fock/stored_integrals.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

struct BlockStream {
  int32_t largest_shell = 0;
  std::vector<int32_t> sizes, offsets, bounds;
  std::vector<int32_t> quartets;  // K, L, I, J
  std::vector<double> values, dens, acc;
  int64_t integrals = 0;
};

BlockStream& stream(int32_t largest_shell) {
  static BlockStream s;
  if (s.largest_shell == largest_shell) return s;
  s = BlockStream{};
  s.largest_shell = largest_shell;
  const int32_t carbon[6] = {1, 1, 1, 3, 3, 5}, hydrogen[3] = {1, 1, 3};
  std::vector<int32_t> shell_sizes;
  for (int a = 0; a < 6; ++a) shell_sizes.insert(shell_sizes.end(), carbon, carbon + 6);
  for (int a = 0; a < 6; ++a) shell_sizes.insert(shell_sizes.end(), hydrogen, hydrogen + 3);
  const int32_t ns = static_cast<int32_t>(shell_sizes.size());
  s.bounds.assign(ns + 1, 0);
  for (int32_t I = 0; I < ns; ++I) s.bounds[I + 1] = s.bounds[I] + shell_sizes[I];
  s.sizes.assign(ns, 0);
  s.offsets.assign(static_cast<size_t>(ns) * ns + 1, 0);
  jk_shell_pair_offsets(s.offsets.data(), s.sizes.data(), s.bounds.data(), ns);
  int64_t largest = 0;
  for (int32_t K = 0; K < ns; ++K)
    for (int32_t L = 0; L <= K; ++L)
      for (int32_t I = 0; I <= K; ++I)
        for (int32_t J = 0; J <= I && (I < K || J <= L); ++J) {
          if (std::max({s.sizes[K], s.sizes[L], s.sizes[I], s.sizes[J]}) > largest_shell) continue;
          s.quartets.insert(s.quartets.end(), {K, L, I, J});
          const int64_t v = int64_t{s.sizes[K]} * s.sizes[L] * s.sizes[I] * s.sizes[J];
          s.integrals += v;
          if (v > largest) largest = v;
        }
  uint64_t x = 88172645463325252ull;
  auto next = [&x] {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    return static_cast<double>(x % 2000001) * 1e-6 - 1.0;
  };
  s.values.resize(largest);
  for (double& v : s.values) v = 1e-3 * next();
  const int64_t n2 = s.offsets[static_cast<size_t>(ns) * ns];
  s.dens.resize(4 * n2);  // up to four density sets
  for (double& d : s.dens) d = next();
  s.acc.assign(4 * n2, 0.0);
  return s;
}

// One pass over the quartets (K, L, I, J) with density sets S (1 closed, 2
// open).
template <int S>
void contract_quartets(BlockStream& s, const std::vector<int32_t>& quartets) {
  const int64_t ns = static_cast<int64_t>(s.sizes.size());
  const double* d[6];
  double* a[6];
  for (size_t q = 0; q < quartets.size(); q += 4) {
    const int32_t K = quartets[q], L = quartets[q + 1], I = quartets[q + 2], J = quartets[q + 3];
    const int32_t pairs[6][2] = {{I, J}, {K, L}, {L, J}, {L, I}, {K, J}, {K, I}};
    for (int p = 0; p < 6; ++p) {
      const int64_t at = s.offsets[pairs[p][0] * ns + pairs[p][1]];
      d[p] = s.dens.data() + S * at;
      a[p] = s.acc.data() + (S + 1) * at;
    }
    if (S == 1) jk_contract_block_jk(s.values.data(), d, a, s.sizes[J], s.sizes[I], s.sizes[L], s.sizes[K]);
    else jk_contract_block_jk_uhf(s.values.data(), d, a, s.sizes[J], s.sizes[I], s.sizes[L], s.sizes[K]);
  }
  benchmark::DoNotOptimize(s.acc.data());
}

// Every unique quartet once.
template <int S>
void BM_ContractBlocks(benchmark::State& state) {
  BlockStream& s = stream(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) contract_quartets<S>(s, s.quartets);
  state.counters["integrals"] =
      benchmark::Counter(static_cast<double>(s.integrals) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ContractBlocks<1>)->Arg(5)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContractBlocks<2>)->Arg(5)->Arg(3)->Unit(benchmark::kMillisecond);

// The six shell-pair pointers of quartet (K, L, I, J) into the density and
// accumulator sets of the stream, `sets` per element.
void multi_pointers(BlockStream& s, int32_t K, int32_t L, int32_t I, int32_t J, int32_t sets, const double** d,
                    double** a) {
  const int64_t ns = static_cast<int64_t>(s.sizes.size());
  const int32_t pairs[6][2] = {{I, J}, {K, L}, {L, J}, {L, I}, {K, J}, {K, I}};
  for (int p = 0; p < 6; ++p) {
    const int64_t at = s.offsets[pairs[p][0] * ns + pairs[p][1]];
    d[p] = s.dens.data() + sets * at;
    a[p] = s.acc.data() + sets * at;
  }
}

// The multi-density kernels of the stored builds (response and CAS-SCF Fock
// matrices) over every unique quartet: range(0) density sets (2 with
// range(2) = 1: one open-shell alpha-beta pair), range(1) 1 for the
// value-by-value reference walk, range(3) the vector form of two sets
// (jk_fock_multi_form: 1 AVX2, 0 128-bit).
void BM_ContractBlocksMulti(benchmark::State& state) {
  BlockStream& s = stream(5);
  const int32_t sets = static_cast<int32_t>(state.range(0));
  const bool reference = state.range(1) != 0, open = state.range(2) != 0;
  const int32_t form_before = jk_fock_multi_form(static_cast<int32_t>(state.range(3)));
  const double* d[6];
  double* a[6];
  for (auto _ : state) {
    for (size_t q = 0; q < s.quartets.size(); q += 4) {
      const int32_t K = s.quartets[q], L = s.quartets[q + 1], I = s.quartets[q + 2], J = s.quartets[q + 3];
      multi_pointers(s, K, L, I, J, sets, d, a);
      const auto kernel = open ? (reference ? jk_contract_block_fock_multi_uhf_reference : jk_contract_block_fock_multi_uhf)
                               : (reference ? jk_contract_block_fock_multi_reference : jk_contract_block_fock_multi);
      kernel(s.values.data(), d, a, s.sizes[J], s.sizes[I], s.sizes[L], s.sizes[K], open ? sets / 2 : sets);
    }
    benchmark::DoNotOptimize(s.acc.data());
  }
  jk_fock_multi_form(form_before);
  state.counters["integrals"] =
      benchmark::Counter(static_cast<double>(s.integrals) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ContractBlocksMulti)
    ->Args({1, 0, 0, 1})
    ->Args({1, 1, 0, 1})
    ->Args({2, 0, 0, 1})
    ->Args({2, 0, 0, 0})
    ->Args({2, 1, 0, 1})
    ->Args({2, 0, 1, 1})
    ->Args({2, 0, 1, 0})
    ->Args({2, 1, 1, 1})
    ->Args({4, 0, 0, 1})
    ->Args({4, 1, 0, 1})
    ->Unit(benchmark::kMillisecond);

// The multi-density closed-shell kernel over the blocks of that stream whose
// shell pairs coincide (K = L, I = J, K = I or L = J), which walk value by
// value: range(0) density sets, range(1) 1 for the reference walk, 0 for
// the stepped walk the kernel takes for one to four sets.
void BM_ContractBlocksMultiCoinciding(benchmark::State& state) {
  BlockStream& s = stream(5);
  const int32_t sets = static_cast<int32_t>(state.range(0));
  const bool reference = state.range(1) != 0;
  std::vector<int32_t> selected;
  int64_t integrals = 0;
  for (size_t q = 0; q < s.quartets.size(); q += 4) {
    const int32_t K = s.quartets[q], L = s.quartets[q + 1], I = s.quartets[q + 2], J = s.quartets[q + 3];
    if (K != L && I != J && K != I && L != J) continue;
    selected.push_back(static_cast<int32_t>(q));
    integrals += int64_t{s.sizes[K]} * s.sizes[L] * s.sizes[I] * s.sizes[J];
  }
  const double* d[6];
  double* a[6];
  for (auto _ : state) {
    for (const int32_t q : selected) {
      const int32_t K = s.quartets[q], L = s.quartets[q + 1], I = s.quartets[q + 2], J = s.quartets[q + 3];
      multi_pointers(s, K, L, I, J, sets, d, a);
      (reference ? jk_contract_block_fock_multi_reference : jk_contract_block_fock_multi)(
          s.values.data(), d, a, s.sizes[J], s.sizes[I], s.sizes[L], s.sizes[K], sets);
    }
    benchmark::DoNotOptimize(s.acc.data());
  }
  state.counters["integrals"] =
      benchmark::Counter(static_cast<double>(integrals) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ContractBlocksMultiCoinciding)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond);

// The exchange fold of the integral-direct Kohn-Sham build over every
// unique quartet of that stream (block (a b | c d) = (K L | I J), d
// fastest): range(0) density sets, range(1) the largest shell taken (3:
// the s and p blocks that dominate the direct build).
void BM_ExchangeFold(benchmark::State& state) {
  const int32_t sets = static_cast<int32_t>(state.range(0));
  BlockStream& s = stream(static_cast<int32_t>(state.range(1)));
  const int64_t ns = static_cast<int64_t>(s.sizes.size());
  const auto at = [&](int32_t x, int32_t y) { return sets * static_cast<int64_t>(s.offsets[x * ns + y]); };
  for (auto _ : state) {
    for (size_t q = 0; q < s.quartets.size(); q += 4) {
      const int32_t a = s.quartets[q], b = s.quartets[q + 1], c = s.quartets[q + 2], d = s.quartets[q + 3];
      const double* D = s.dens.data();
      double* K = s.acc.data();
      jk_fold_exchange_block_sets(s.values.data(), D + at(b, d), D + at(b, c), D + at(a, d), D + at(a, c),
                                  K + at(b, d), K + at(b, c), K + at(a, d), K + at(a, c), s.sizes[d], s.sizes[c],
                                  s.sizes[b], s.sizes[a], sets);
    }
    benchmark::DoNotOptimize(s.acc.data());
  }
  state.counters["integrals"] =
      benchmark::Counter(static_cast<double>(s.integrals) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExchangeFold)->Args({1, 5})->Args({1, 3})->Args({2, 5})->Unit(benchmark::kMillisecond);

// Contracts the quartets (K, L, I, J) of that stream (all shells up to d)
// for which keep(K, L, I, J) holds, closed shell.
template <class Keep>
void contract_selected(benchmark::State& state, Keep keep) {
  BlockStream& s = stream(5);
  std::vector<int32_t> selected;
  int64_t integrals = 0;
  for (size_t q = 0; q < s.quartets.size(); q += 4) {
    const int32_t K = s.quartets[q], L = s.quartets[q + 1], I = s.quartets[q + 2], J = s.quartets[q + 3];
    if (!keep(s, K, L, I, J)) continue;
    selected.insert(selected.end(), {K, L, I, J});
    integrals += int64_t{s.sizes[K]} * s.sizes[L] * s.sizes[I] * s.sizes[J];
  }
  for (auto _ : state) contract_quartets<1>(s, selected);
  state.counters["integrals"] =
      benchmark::Counter(static_cast<double>(integrals) * state.iterations(), benchmark::Counter::kIsRate);
}

// The blocks of that stream that take the plane kernels (a d shell among
// the four, I and J of s, p or d shells, the four exchange blocks and the
// (K,L) and (I,J) pairs distinct), those with (I,J) planes of nI x nJ
// functions (the argument 10 nI + nJ; 0 all of them).
template <int S>
void BM_ContractPlanes(benchmark::State& state) {
  const int32_t shape = static_cast<int32_t>(state.range(0));
  contract_selected(state, [shape](const BlockStream& s, int32_t K, int32_t L, int32_t I, int32_t J) {
    const int32_t nK = s.sizes[K], nL = s.sizes[L], nI = s.sizes[I], nJ = s.sizes[J];
    if (K == L || I == J || (K == I && L == J) || std::max({nK, nL, nI, nJ}) < 5) return false;
    return shape == 0 || shape == 10 * nI + nJ;
  });
}
BENCHMARK(BM_ContractPlanes<1>)->Arg(0)->Arg(11)->Arg(13)->Arg(31)->Arg(33)->Arg(15)->Arg(51)->Arg(35)->Arg(53)->Arg(55)
    ->Unit(benchmark::kMicrosecond);

// The blocks of that stream with I = J and K != L (the (L,I) and (K,I)
// sums go into the exchange rows), a d shell among the four, I of nI
// functions (the argument; 0 all of them).
void BM_ContractSamePlanes(benchmark::State& state) {
  const int32_t size = static_cast<int32_t>(state.range(0));
  contract_selected(state, [size](const BlockStream& s, int32_t K, int32_t L, int32_t I, int32_t J) {
    const int32_t nK = s.sizes[K], nL = s.sizes[L], nI = s.sizes[I];
    if (I != J || K == L || (K == I && L == J) || std::max({nK, nL, nI}) < 5) return false;
    return size == 0 || size == nI;
  });
}
BENCHMARK(BM_ContractSamePlanes)->Arg(0)->Arg(1)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

// The whole stored closed-shell pass (jk_coulomb_exchange_stored) over the
// record of that stream with every shell up to d, written once to the
// memory store: the kernels with the pass's own per-block work (labels,
// block pointers, kernel choice), as in a stored-integral SCF iteration of
// benzene. The store is opened here when it lacks room (before the
// benchmarks that keep records of their own).
// The stream written once as the record "Vstream", with "Dstream" holding
// four packed densities; returns n.
int32_t stored_stream(BlockStream& s) {
  const int32_t ns = static_cast<int32_t>(s.sizes.size()), n = s.bounds[ns];
  const int64_t words = s.integrals + static_cast<int64_t>(s.quartets.size() / 4) + ns + 5;
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  if (free_bytes < (int64_t{64} << 20)) mem_hook(nullptr, int64_t{256} << 20, 0);
  if (!rec_exists("Vstream")) {
    if (rec_free_space() < 8 * words + (int64_t{16} << 20))
      rec_open_store("/tmp", -static_cast<int32_t>((8 * words >> 20) + 64));
    IntegralListWriter w;
    jk_list_writer_open(&w, "Vstream", s.bounds.data(), ns, 625, static_cast<int64_t>(s.quartets.size() / 4),
                        s.integrals, 0.0, 0);
    for (size_t q = 0; q < s.quartets.size(); q += 4)
      jk_list_writer_store(&w, s.values.data(), s.quartets[q], s.quartets[q + 1], s.quartets[q + 2],
                           s.quartets[q + 3], 1.0);
    int64_t integrals[2] = {0, 0}, blocks[2] = {0, 0};
    jk_list_writer_close(&w, integrals, blocks);
    std::vector<double> D(4 * (static_cast<size_t>(n) * (n + 1) / 2));
    for (size_t k = 0; k < D.size(); ++k) D[k] = s.dens[k];
    rec_write("Dstream", 0, D.data(), 8 * static_cast<int64_t>(D.size()));
  }
  return n;
}

void BM_StoredCoulombExchangePass(benchmark::State& state) {
  BlockStream& s = stream(5);
  const int32_t n = stored_stream(s);
  for (auto _ : state) jk_coulomb_exchange_stored(nullptr, "Fstream", "Dstream", "Vstream", n);
  state.counters["integrals"] =
      benchmark::Counter(static_cast<double>(s.integrals) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StoredCoulombExchangePass)->Unit(benchmark::kMillisecond);

// The same pass screened as the direct exchange is, with unit estimates and
// a zero threshold (every block kept): the cost of the screen itself.
void BM_StoredCoulombExchangePassScreened(benchmark::State& state) {
  BlockStream& s = stream(5);
  const int32_t n = stored_stream(s);
  const int64_t ns = static_cast<int64_t>(s.sizes.size());
  if (!rec_exists("Qstream")) {
    const std::vector<double> q(static_cast<size_t>(ns * (ns + 1) / 2), 1.0);
    rec_write("Qstream", 0, q.data(), 8 * static_cast<int64_t>(q.size()));
  }
  const StoredScreen screen{"Qstream", 0.0};
  for (auto _ : state) jk_coulomb_exchange_stored_screened(nullptr, "Fstream", "Dstream", "Vstream", n, screen);
  state.counters["integrals"] =
      benchmark::Counter(static_cast<double>(s.integrals) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StoredCoulombExchangePassScreened)->Unit(benchmark::kMillisecond);

// The multi-density build over that record (the response steps of the
// CAS-SCF take two densities, CIS and the relaxation equations one):
// range(0) densities (range(2) = 1: alpha-beta pairs), range(1) 1 for the
// build with the value-by-value kernels.
void BM_StoredFockMultiPass(benchmark::State& state) {
  BlockStream& s = stream(5);
  const int32_t n = stored_stream(s);
  const auto count = static_cast<int32_t>(state.range(0));
  const bool reference = state.range(1) != 0, open = state.range(2) != 0;
  const int64_t m = static_cast<int64_t>(n) * (n + 1) / 2;
  if (!rec_exists("Fmulti")) {
    rec_allocate("Fmulti", 8 * 4 * m);
    rec_allocate("Fmultib", 8 * 4 * m);
  }
  for (auto _ : state) {
    if (open)
      (reference ? jk_fock_stored_multi_uhf_reference : jk_fock_stored_multi_uhf)("Fmulti", "Fmultib", "Dstream",
                                                                                   "Dstream", "Vstream", n, count);
    else
      (reference ? jk_fock_stored_multi_reference : jk_fock_stored_multi)("Fmulti", "Dstream", "Vstream", n, count);
  }
  state.counters["integrals"] =
      benchmark::Counter(static_cast<double>(s.integrals) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StoredFockMultiPass)
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({2, 0, 0})
    ->Args({2, 1, 0})
    ->Args({1, 0, 1})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane
