// The loops of the full-space analyses beside the blocked matrix multiply of
// the same run: the local pair operator and the preconditioner of the local
// pair equations, and the typed and neglect-level integral builders of the
// orthogonal-basis study. Counter "Mmadd/s": million multiply-adds per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "generated/restricted_full_space/full_space_atom_local.h"
#include "generated/restricted_full_space/full_space_orthogonal_study.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

using bench_support::random_array;
using bench_support::set_rate;

// Each benchmark builds its random inputs and calls mem_hook before the timed loop, so the loop
// holds the kernel calls alone. After the loop a hand-counted number of multiply-adds per
// iteration goes to set_rate. These counts are written out separately from the kernels and depend
// on the sizes chosen here, so the two must be changed together. The first benchmark supplies the
// matrix multiply to compare with.
void BM_multiply_blocked(benchmark::State& state) { bench_support::multiply_blocked(state); }
BENCHMARK(BM_multiply_blocked)->Arg(1024)->Unit(benchmark::kMillisecond);

// Unit overlaps and diagonal Fock blocks with small couplings.
std::vector<double> metric(int32_t n, double diagonal, unsigned seed) {
  std::vector<double> r = random_array(int64_t{n} * n, seed), A(r.size());
  // Adding r[p,q] and r[q,p] makes the matrix symmetric. With diagonal 1.0 an element A[p,p] is 1
  // + 0.02 * r[p,p].
  for (int32_t p = 0; p < n; ++p)
    for (int32_t q = 0; q < n; ++q) A[p * n + q] = 0.01 * (r[p * n + q] + r[q * n + p]) + (p == q ? diagonal : 0.0);
  return A;
}

void BM_apply_local_pair_operator(benchmark::State& state) {
  const int32_t h = static_cast<int32_t>(state.range(0)), l = static_cast<int32_t>(state.range(1));
  mem_hook(nullptr, int64_t{512} << 20, 0);
  // Foo has -1 and Fvv +1 on the diagonal, so virtual minus occupied diagonal elements differ by
  // about 2, apart from the small random terms.
  const std::vector<double> Soo = metric(h, 1.0, 1), Svv = metric(l, 1.0, 2), Foo = metric(h, -1.0, 3),
                            Fvv = metric(l, 1.0, 4), X = random_array(int64_t{h} * h * l * l, 5);
  std::vector<double> Y(X.size());
  for (auto _ : state) {
    oo_apply_local_pair_operator(Y.data(), X.data(), Soo.data(), Svv.data(), Foo.data(), Fvv.data(), h, l);
    benchmark::DoNotOptimize(Y.data());
  }
  // The cast to double comes first, so the product is not formed in 32-bit integers. For h = 12
  // and l = 24 the count is 82944 * 132 = 10948608.
  const double size = double(h) * h * l * l;
  set_rate(state, size * (3.0 * h + 4.0 * l));
}
BENCHMARK(BM_apply_local_pair_operator)->Args({12, 24})->Unit(benchmark::kMillisecond);

void BM_precondition_local_pairs(benchmark::State& state) {
  const int32_t natoms = static_cast<int32_t>(state.range(0));
  std::vector<int32_t> no(natoms + 1), nv(natoms + 1);
  // Offsets with natoms + 1 entries, the last being the total: two occupied and four virtual
  // orbitals per atom give h = 12 and l = 24 for six atoms.
  for (int32_t A = 0; A <= natoms; ++A) no[A] = 2 * A, nv[A] = 4 * A;
  const int32_t h = no[natoms], l = nv[natoms];
  mem_hook(nullptr, int64_t{512} << 20, 0);
  const std::vector<double> Soo = metric(h, 1.0, 1), Svv = metric(l, 1.0, 2), Foo = metric(h, -1.0, 3),
                            Fvv = metric(l, 1.0, 4), R = random_array(int64_t{h} * h * l * l, 5);
  std::vector<double> Z(R.size());
  for (auto _ : state) {
    oo_precondition_local_pairs(Z.data(), R.data(), Soo.data(), Svv.data(), Foo.data(), Fvv.data(), no.data(),
                                nv.data(), natoms);
    benchmark::DoNotOptimize(Z.data());
  }
  // Per domain pair: four quarter transformations there and back.
  const double d = 4.0, dv = 8.0;
  // The lengths 4 and 8 are twice the per-atom counts in the offsets above and must follow them.
  // Six atoms give 36 * 8 * 16 * 512 = 2359296.
  set_rate(state, double(natoms) * natoms * 8.0 * d * d * dv * dv * dv);
}
BENCHMARK(BM_precondition_local_pairs)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_build_study_integrals(benchmark::State& state) {
  const int32_t natoms = 6, per_atom = static_cast<int32_t>(state.range(0)), N = natoms * per_atom;
  std::vector<int32_t> offsets(natoms + 1);
  for (int32_t A = 0; A <= natoms; ++A) offsets[A] = A * per_atom;
  // K counts the index pairs p >= q. With five functions per atom N = 30, K = 465, and U holds 465
  // * 466 / 2 = 108345 elements.
  const int64_t n4 = int64_t{N} * N * N * N, K = int64_t{N} * (N + 1) / 2;
  const std::vector<double> V = random_array(n4, 1), Vh = random_array(n4, 2), Vp = random_array(n4, 3),
                            Vq = random_array(int64_t{natoms} * N * N, 4);
  std::vector<double> U(K * (K + 1) / 2), Hp(K);
  for (auto _ : state) {
    oo_build_typed_integrals(U.data(), V.data(), Vh.data(), Vp.data(), offsets.data(), natoms, 2);
    // Takes the U that the call above has just filled, so the two calls cannot change places.
    oo_build_neglect_level_integrals(Hp.data(), U.data(), Vq.data(), Vp.data(), offsets.data(), natoms, 2);
    benchmark::DoNotOptimize(U.data());
  }
  // Two multiply-adds are counted per element of U, 216690 in all for N = 30.
  set_rate(state, 2.0 * double(U.size()));
}
BENCHMARK(BM_build_study_integrals)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
