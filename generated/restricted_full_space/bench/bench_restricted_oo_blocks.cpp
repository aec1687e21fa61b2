// The block kernels of the orbital-optimised method with a core class and
// their block steps, beside the blocked matrix multiply of the same run.
// Kernels at (Nc, No, Nv) = (2, 8, 40) on random blocks; counter "Mmadd/s"
// counts the leading terms only (Nv^4 No and Nv^3 No^2 products). The steps
// at the size of water in cc-pVDZ (N = 24, one core, four occupied): one
// energy step with sixteen Jacobian products, as a Newton macro-iteration of
// the full-space CC02 driver makes them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "generated/restricted_full_space/full_space_block_steps.h"
#include "generated/restricted_full_space/restricted_full_space.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

using bench_support::random_array;
using bench_support::set_rate;

// The kernel benchmarks describe their arguments as a list of index-class names, from which Blocks
// allocates one random array per name; the kernels then receive the pointers by position. The list
// order therefore has to equal the parameter order of the kernel called. The rates use
// leading-term counts at the fixed sizes below. The last benchmark bypasses Blocks and times the
// block steps on flat vectors that it divides by offsets.
void BM_multiply_blocked(benchmark::State& state) { bench_support::multiply_blocked(state); }
BENCHMARK(BM_multiply_blocked)->Arg(1024)->Unit(benchmark::kMillisecond);

// These sizes set both the array lengths in Blocks and the counts given to set_rate.
constexpr int32_t kNc = 2, kNo = 8, kNv = 40;

// Random arrays named by the classes of their indices ("s": one double).
struct Blocks {
  // Owns the storage that p points into. A copied Blocks would have pointers to the arrays of the
  // source, so an object should stay where it was built.
  std::vector<std::vector<double>> a;
  std::vector<double*> p;
  explicit Blocks(const std::vector<const char*>& names) {
    unsigned seed = 1;
    for (const char* x : names) {
      int64_t n = 1;
      // Multiplies one extent per letter: "oc" gives 8 * 2 = 16 and "vvoo" 40 * 40 * 8 * 8 =
      // 102400. A name starting with s ends the loop at once and leaves n = 1. A letter other than
      // c or o counts as virtual.
      for (const char* l = x; *l != 0 && *x != 's'; ++l) n *= *l == 'c' ? kNc : *l == 'o' ? kNo : kNv;
      a.push_back(random_array(n, seed++));
    }
    // Collected after the last push_back, in the order of the names, so p[k] belongs to the k-th
    // name.
    for (auto& v : a) p.push_back(v.data());
    mem_hook(nullptr, int64_t{512} << 20, 0);
  }
};

// Shared runs of argument names: six two-index blocks here, then 17 or 21 four-index blocks. The
// longer list also has vovc, vvoc, vvvc and vvvv, so the positions after oooc, vooc and ovoc
// differ between the two.
#define ONE "cc", "oc", "vc", "oo", "vo", "vv"
#define TWO17                                                                                                     \
  "cccc", "occc", "vccc", "ococ", "oocc", "vcoc", "vocc", "vcvc", "vvcc", "oooc", "vooc", "ovoc", "oooo", "vooo", \
      "vovo", "vvoo", "vvvo"
#define TWO21                                                                                                   \
  "cccc", "occc", "vccc", "ococ", "oocc", "vcoc", "vocc", "vcvc", "vvcc", "oooc", "vooc", "ovoc", "vovc", "vvoc", \
      "vvvc", "oooo", "vooo", "vovo", "vvoo", "vvvo", "vvvv"

// Doubles, so that the products in the rates are not integer arithmetic.
const double kV = kNv, kO = kNo;

void BM_oo_energy_gradient(benchmark::State& state) {
  // 10 + 6 + 17 names make the 33 pointers x[0] to x[32]. As every argument is a double pointer, a
  // misplaced name still compiles but may hand the kernel an array that is too short.
  Blocks b({"s", "s", "oc", "vc", "vo", "vvoo", "cc", "oo", "vv", "vvoo", ONE, TWO17});
  double* const* x = b.p.data();
  for (auto _ : state) {
    gk_r_oo_energy_gradient(x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], x[9], x[10], x[11], x[12], x[13],
                            x[14], x[15], x[16], x[17], x[18], x[19], x[20], x[21], x[22], x[23], x[24], x[25],
                            x[26], x[27], x[28], x[29], x[30], x[31], x[32], kNc, kNo, kNv);
    benchmark::DoNotOptimize(x[5]);
  }
  // 2 * 40^3 * 8^2 = 8192000 per call.
  set_rate(state, 2.0 * kV * kV * kV * kO * kO);
}
BENCHMARK(BM_oo_energy_gradient)->Unit(benchmark::kMillisecond);

// The template argument chooses between the product and its adjoint. Both take the same argument
// list, so one set of blocks and one call serve the two.
template <int adjoint>
void BM_oo_jacobian(benchmark::State& state) {
  // 9 + 6 + 21 names, x[0] to x[35]; the vvvv block alone has 2560000 elements.
  Blocks b({"oc", "vc", "vo", "vvoo", "vvoo", "oc", "vc", "vo", "vvoo", ONE, TWO21});
  double* const* x = b.p.data();
  auto* kernel = adjoint != 0 ? gk_r_oo_jacobian_adjoint : gk_r_oo_jacobian;
  for (auto _ : state) {
    kernel(x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], x[9], x[10], x[11], x[12], x[13], x[14], x[15],
           x[16], x[17], x[18], x[19], x[20], x[21], x[22], x[23], x[24], x[25], x[26], x[27], x[28], x[29], x[30],
           x[31], x[32], x[33], x[34], x[35], kNc, kNo, kNv);
    benchmark::DoNotOptimize(x[3]);
  }
  // 20480000 from the Nv^4 No term and 16384000 from the Nv^3 No^2 terms, 36864000 together for
  // either direction.
  set_rate(state, kV * kV * kV * kV * kO + 4.0 * kV * kV * kV * kO * kO);
}
BENCHMARK_TEMPLATE(BM_oo_jacobian, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_oo_jacobian, 1)->Unit(benchmark::kMillisecond);

void BM_oo_densities(benchmark::State& state) {
  // The density blocks come first, x[0] to x[22], and the five amplitude arrays follow as x[23] to
  // x[27]. x[22], kept alive below, is the vvvo block.
  Blocks b({ONE, TWO17, "vvoo", "oc", "vc", "vo", "vvoo"});
  double* const* x = b.p.data();
  for (auto _ : state) {
    gk_r_oo_densities(x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], x[9], x[10], x[11], x[12], x[13], x[14],
                      x[15], x[16], x[17], x[18], x[19], x[20], x[21], x[22], x[23], x[24], x[25], x[26], x[27], kNc,
                      kNo, kNv);
    benchmark::DoNotOptimize(x[22]);
  }
  set_rate(state, 2.0 * kV * kV * kV * kO * kO);
}
BENCHMARK(BM_oo_densities)->Unit(benchmark::kMillisecond);

void BM_oo_block_macro_iteration(benchmark::State& state) {
  const int32_t N = 24, Nc = 1, No = 4, Nv = N - Nc - No;
  const int64_t n = N, ov = int64_t{No} * Nv, oc = int64_t{Nc} * No, vc = int64_t{Nc} * Nv;
  // With Nv = 19 the blocks hold 4, 19, 76 and 5776 elements, 5875 in total, and start at 0, 4, 23
  // and 99 in g, r and X alike.
  const int64_t total = oc + vc + ov + ov * ov;
  std::vector<double> H = random_array(n * n, 5), V = random_array(n * n * n * n, 6), C(n * n, 0.0);
  for (int64_t p = 0; p < n; ++p) C[p * n + p] = 1.0;
  std::vector<double> T = random_array(ov * ov, 7), g(total), r(total), X = random_array(total, 8), F(3 * n * n);
  mem_hook(nullptr, int64_t{256} << 20, 0);
  for (auto _ : state) {
    double E0 = 0.0, E2 = 0.0;
    double* q = g.data();
    oo_rn_block_energy_gradient(H.data(), V.data(), C.data(), T.data(), &E0, &E2, q, q + oc, q + oc + vc,
                                q + oc + vc + ov, F.data(), F.data() + n * n, F.data() + 2 * n * n, N, Nc, No);
    // X stays the same for all sixteen products and r is overwritten, so every iteration does the
    // same sequence of calls.
    for (int32_t k = 0; k < 16; ++k) {
      double* s = r.data();
      const double* x = X.data();
      oo_rn_block_jacobian_product(H.data(), V.data(), C.data(), T.data(), s, s + oc, s + oc + vc, s + oc + vc + ov,
                                   x, x + oc, x + oc + vc, x + oc + vc + ov, N, Nc, No, 0);
    }
    benchmark::DoNotOptimize(r.data());
  }
}
// No rate is set, so the time per iteration is the result.
BENCHMARK(BM_oo_block_macro_iteration)->Unit(benchmark::kMillisecond);

}  // namespace
