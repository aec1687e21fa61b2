// Speed of the ionised-state sigma: one whole CISD(I) sigma and one whole
// CCSDSD(I) sigma (the configuration-interaction terms plus the terms with
// the ground-state amplitudes) in the spin-orbital flavour at No 20, Nv 100
// and the closed-shell flavour at No 10, Nv 50 (the same molecule), the
// exact (singles-dressed) coupled-cluster sigma and its dressing in both
// flavours at No 10, Nv 50 and No 20, Nv 100, the
// three-hole-two-particle and four-hole-three-particle diagonal blocks at
// No 8, Nv 16, the alpha/beta dressing and dressed sigma of an open-shell
// system at two sizes beside the spin-orbital ones of the same systems,
// next to the matrix-multiply rate of the same run. Counters:
// canonical sigma elements per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <vector>

#include "generated/cc_kernels/bench/bench_support.h"
#include "generated/ionised_kernels/ccsd_ionised_row.h"
#include "generated/ionised_kernels/closed_shell_ionised.h"
#include "generated/ionised_kernels/ionised_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"

namespace {

using kelvane::bench_support::random_array;
using Vec = std::vector<double>;

// The nine integral blocks as full dense arrays, one element for each combination of indices, with
// no packing by symmetry. The o and v letters in a name give its extents in order, so rvooo holds
// v * o * o * o values. rvvvv stays empty unless it is asked for.
struct Blocks {
  Vec foo, fvo, fvv, roooo, rvooo, rvvoo, rvovo, rvvvo, rvvvv;
};

// The braces fill the fields in declaration order, so the fields of Blocks and this list must
// change together. Only the S3X3 and S4X4 benchmarks pass vvvv as true, since no other kernel
// called here takes that block. At v = 100 it would hold 10^8 doubles, or 800 MB. The extents are
// 64-bit because a product of four of them leaves 32 bits once they pass 215.
Blocks random_blocks(int64_t o, int64_t v, bool vvvv) {
  return {random_array(o * o, 1),         random_array(v * o, 2),         random_array(v * v, 3),
          random_array(o * o * o * o, 4), random_array(v * o * o * o, 5), random_array(v * v * o * o, 6),
          random_array(v * o * v * o, 7), random_array(v * v * v * o, 8), vvvv ? random_array(v * v * v * v, 9) : Vec{}};
}

void ensure_pool() {
  // The comma expression runs mem_hook while the static is initialised, so the pool is set up on
  // the first call only. The library may enter a benchmark function several times while it settles
  // the iteration count, and those later entries keep the same pool.
  static const bool made = (kelvane::mem_hook(nullptr, int64_t{1} << 30, 0), true);
  (void)made;
}

// Standard output to /dev/null while the closed-shell singles term prints
// its intermediates.
struct Quiet {
  int saved;
  // This works on file descriptor 1, so it also catches output that kernels write through C stdio.
  // The flush must come before dup2, otherwise text already buffered for the real output would end
  // up in /dev/null.
  Quiet() : saved(dup(1)) {
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    // Descriptor 1 now refers to /dev/null by itself, so the extra descriptor can go. Keeping it
    // would use up one descriptor per iteration of the timed loop.
    close(null);
  }
  ~Quiet() {
    // Flush while descriptor 1 still points to /dev/null. If the descriptor were restored first,
    // the buffered intermediates would appear in the benchmark report.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }
};

void BM_MultiplyBlocked(benchmark::State& state) { kelvane::bench_support::multiply_blocked_rate(state); }

// One sigma of the spin-orbital theory; with `cc` the coupled-cluster terms
// in the driver's row (the doubles term twice, the singles product once).
void s_sigma(benchmark::State& state, bool cc) {
  ensure_pool();
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const int64_t o = no, v = nv;
  const Blocks b = random_blocks(o, v, false);
  // Inputs are created once, before the loop, so neither their allocation nor their filling is
  // timed. Each array gets its own second argument.
  const Vec x1 = random_array(o, 11), x2 = random_array(v * o * o, 12), t1 = random_array(v * o, 13),
            t2 = random_array(v * v * o * o, 14);
  Vec s1(o), s2(v * o * o), tt(v * v * o * o), y2(v * o * o);
  for (auto _ : state) {
    // The kernels below add their terms into s1 and s2, so both start from zero in each iteration.
    // Without this the values would grow with the iteration count. The clearing is part of the
    // measured time.
    std::fill(s1.begin(), s1.end(), 0.0);
    std::fill(s2.begin(), s2.end(), 0.0);
    kelvane::gk_s_ip_s1_x1(s1.data(), x1.data(), b.foo.data(), no);
    kelvane::gk_s_ip_s1_x2(s1.data(), x2.data(), b.fvo.data(), b.rvooo.data(), no, nv);
    kelvane::gk_s_ip_s2_x1(s2.data(), x1.data(), b.fvo.data(), b.rvooo.data(), no, nv);
    kelvane::gk_s_ip_s2_x2(s2.data(), x2.data(), b.foo.data(), b.fvv.data(), b.roooo.data(), b.rvovo.data(), no, nv);
    if (cc) {
      kelvane::gk_s_ip_s1_x2t1(s1.data(), t1.data(), x2.data(), b.rvvoo.data(), 1.0, no, nv);
      kelvane::gk_s_ip_s1_x1t2(s1.data(), t2.data(), x1.data(), b.rvvoo.data(), 1.0, no, nv);
      kelvane::gk_s_ip_s2_x1t2(s2.data(), t2.data(), x1.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), 1.0, no,
                               nv);
      kelvane::gk_s_ip_s2_x2t1(s2.data(), t1.data(), x2.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), 1.0,
                               no, nv);
      kelvane::gk_s_ip_s2_x2t2(s2.data(), t2.data(), x2.data(), b.rvvoo.data(), 1.0, no, nv);
      // y2 receives the product of x1 and t1, which has the shape of x2. The kernel that forms it
      // also adds, so y2 is cleared first.
      std::fill(y2.begin(), y2.end(), 0.0);
      kelvane::gk_s_ip_x2_x1t1(y2.data(), t1.data(), x1.data(), 1.0, no, nv);
      // The same doubles kernel as above, with y2 in the place of x2 and a factor of -1/3. It has
      // to follow the call that fills y2.
      kelvane::gk_s_ip_s2_x2t2(s2.data(), t2.data(), y2.data(), b.rvvoo.data(), -1.0 / 3.0, no, nv);
    }
    benchmark::DoNotOptimize(s1.data());
    benchmark::DoNotOptimize(s2.data());
  }
  // Counts each pair of different holes once: o + v * o * (o - 1) / 2, which is 20 + 100 * 190 =
  // 19020 for No 20 and Nv 100. The flag multiplies this by the iterations and divides by the
  // time, giving elements per second.
  state.counters["elements"] =
      benchmark::Counter(double(o) + double(v) * o * (o - 1) / 2, benchmark::Counter::kIsIterationInvariantRate);
}

// Follows the same steps as s_sigma with the closed-shell kernels. One difference is that the
// doubles-doubles term here also takes rvvoo, even without the coupled-cluster terms.
void r_sigma(benchmark::State& state, bool cc) {
  ensure_pool();
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const int64_t o = no, v = nv;
  const Blocks b = random_blocks(o, v, false);
  const Vec x1 = random_array(o, 11), x2 = random_array(v * o * o, 12), t1 = random_array(v * o, 13),
            t2 = random_array(v * v * o * o, 14);
  Vec s1(o), s2(v * o * o), y2(v * o * o);
  for (auto _ : state) {
    std::fill(s1.begin(), s1.end(), 0.0);
    std::fill(s2.begin(), s2.end(), 0.0);
    kelvane::gk_r_ip_s1_x1(s1.data(), x1.data(), b.foo.data(), no);
    kelvane::gk_r_ip_s1_x2(s1.data(), x2.data(), b.fvo.data(), b.rvooo.data(), no, nv);
    kelvane::gk_r_ip_s2_x1(s2.data(), x1.data(), b.fvo.data(), b.rvooo.data(), no, nv);
    kelvane::gk_r_ip_s2_x2(s2.data(), x2.data(), b.foo.data(), b.fvv.data(), b.roooo.data(), b.rvovo.data(),
                           b.rvvoo.data(), no, nv);
    if (cc) {
      kelvane::gk_r_ip_s1_x2t1(s1.data(), t1.data(), x2.data(), b.rvvoo.data(), 1.0, no, nv);
      kelvane::gk_r_ip_s1_x1t2(s1.data(), t2.data(), x1.data(), b.rvvoo.data(), 1.0, no, nv);
      kelvane::gk_r_ip_s2_x1t2(s2.data(), t2.data(), x1.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), 1.0, no,
                               nv);
      {
        // The inner braces limit the redirection to this one call. Opening /dev/null, the two
        // flushes and the kernel's own formatting all happen inside the timed loop, so they count
        // towards the coupled-cluster figure.
        Quiet quiet;
        kelvane::gk_r_ip_s2_x2t1(s2.data(), t1.data(), x2.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), 1.0,
                                 no, nv);
      }
      kelvane::gk_r_ip_s2_x2t2(s2.data(), t2.data(), x2.data(), b.rvvoo.data(), 1.0, no, nv);
      std::fill(y2.begin(), y2.end(), 0.0);
      kelvane::gk_r_ip_x2_x1t1(y2.data(), t1.data(), x1.data(), 1.0, no, nv);
      kelvane::gk_r_ip_s2_x2t2(s2.data(), t2.data(), y2.data(), b.rvvoo.data(), -1.0 / 3.0, no, nv);
    }
    benchmark::DoNotOptimize(s1.data());
    benchmark::DoNotOptimize(s2.data());
  }
  // Here every ordered hole pair counts, so the number is o + v * o * o, for example 10 + 50 * 100
  // = 5010 for No 10 and Nv 50. Rates of the two flavours are therefore per different element
  // counts.
  state.counters["elements"] =
      benchmark::Counter(double(o) + double(v) * o * o, benchmark::Counter::kIsIterationInvariantRate);
}

// The exact coupled-cluster sigma: the dressing of the blocks (once per
// ground state) and one sigma on the dressed blocks, spin-orbital or
// closed-shell (`closed`).
template <bool closed>
auto dress(double* store, const Vec& t1, const Blocks& b, int32_t no, int32_t nv) {
  // The flavour has to be a template argument: the discarded branch is not instantiated, so the
  // auto return type comes from one return statement even if the two functions return different
  // types.
  if constexpr (closed)
    return kelvane::r_ip_dress(store, t1.data(), b.foo.data(), b.fvo.data(), b.fvv.data(), b.roooo.data(),
                               b.rvooo.data(), b.rvvoo.data(), b.rvovo.data(), b.rvvvo.data(), no, nv);
  else
    return kelvane::s_ip_dress(store, t1.data(), b.foo.data(), b.fvo.data(), b.fvv.data(), b.roooo.data(),
                               b.rvooo.data(), b.rvvoo.data(), b.rvovo.data(), b.rvvvo.data(), no, nv);
}

template <bool closed>
int64_t dressed_size(int32_t no, int32_t nv) {
  // A plain conditional is enough here, because both functions give a size that converts to
  // int64_t. Only the chosen one is called.
  return closed ? kelvane::r_ip_dressed_size(no, nv) : kelvane::s_ip_dressed_size(no, nv);
}

// Times the dressing alone. The store is allocated once and rewritten by every iteration, and the
// returned description of the dressed blocks is dropped. There is no rate counter, only the time.
template <bool closed>
void dress_blocks(benchmark::State& state) {
  ensure_pool();
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const int64_t o = no, v = nv;
  const Blocks b = random_blocks(o, v, false);
  const Vec t1 = random_array(v * o, 13);
  Vec store(dressed_size<closed>(no, nv));
  for (auto _ : state) {
    dress<closed>(store.data(), t1, b, no, nv);
    benchmark::DoNotOptimize(store.data());
  }
}

template <bool closed>
void dressed_sigma(benchmark::State& state) {
  ensure_pool();
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const int64_t o = no, v = nv;
  const Blocks b = random_blocks(o, v, false);
  const Vec x1 = random_array(o, 11), x2 = random_array(v * o * o, 12), t1 = random_array(v * o, 13),
            t2 = random_array(v * v * o * o, 14);
  Vec store(dressed_size<closed>(no, nv)), s1(o), s2(v * o * o);
  // The dressing is done before the loop, so only the sigma is timed. The sigma gets the dressed
  // blocks through d and is not handed the store, which therefore stays in scope for the whole
  // loop. t2 and the undressed rvvoo are passed separately.
  const auto d = dress<closed>(store.data(), t1, b, no, nv);
  for (auto _ : state) {
    if constexpr (closed)
      kelvane::r_ip_ccsd_sigma(s1.data(), s2.data(), x1.data(), x2.data(), d, t2.data(), b.rvvoo.data(), no, nv);
    else
      kelvane::s_ip_ccsd_sigma(s1.data(), s2.data(), x1.data(), x2.data(), d, t2.data(), b.rvvoo.data(), no, nv);
    benchmark::DoNotOptimize(s1.data());
    benchmark::DoNotOptimize(s2.data());
  }
  const double canonical = closed ? double(v) * o * o : double(v) * o * (o - 1) / 2;
  state.counters["elements"] = benchmark::Counter(double(o) + canonical, benchmark::Counter::kIsIterationInvariantRate);
}

// The alpha/beta dressing and dressed sigma of an open-shell system
// (Noa, Nob, Nva, Nvb), beside the spin-orbital ones of the same system
// (No = Noa + Nob, Nv = Nva + Nvb), which the unrestricted driver ran on
// spin images before.
struct UBlocks {
  std::vector<Vec> b;  // the 24 blocks in record order
  // Points into the arrays owned by b. Moving a UBlocks keeps those pointers valid because the
  // heap buffers move along, but a copy would still point at the arrays of its source.
  std::vector<const double*> p;
};

UBlocks random_u_blocks(int64_t oa, int64_t ob, int64_t va, int64_t vb) {
  // Positions matter, since callers pick blocks by index: 0 to 5 are the Fock blocks, 6 to 8 oooo,
  // 9 to 12 vooo, 13 to 15 vvoo, 16 to 19 vovo and 20 to 23 vvvo. Groups of three run aa, bb, ab
  // and groups of four add ba.
  const int64_t n[24] = {oa * oa,           ob * ob,           va * oa,           vb * ob,
                         va * va,           vb * vb,           oa * oa * oa * oa, ob * ob * ob * ob,
                         oa * ob * oa * ob, va * oa * oa * oa, vb * ob * ob * ob, va * ob * oa * ob,
                         vb * oa * ob * oa, va * va * oa * oa, vb * vb * ob * ob, va * vb * oa * ob,
                         va * oa * va * oa, vb * ob * vb * ob, va * ob * va * ob, vb * oa * vb * oa,
                         va * va * va * oa, vb * vb * vb * ob, va * vb * va * ob, vb * va * vb * oa};
  UBlocks u;
  for (int k = 0; k < 24; ++k) u.b.push_back(random_array(n[k], 30 + k));
  for (const Vec& v : u.b) u.p.push_back(v.data());
  return u;
}

void u_dressing(benchmark::State& state, bool sigma) {
  ensure_pool();
  const int32_t c[4] = {static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
                        static_cast<int32_t>(state.range(2)), static_cast<int32_t>(state.range(3))};
  const int64_t oa = c[0], ob = c[1], va = c[2], vb = c[3];
  const UBlocks u = random_u_blocks(oa, ob, va, vb);
  const Vec t1a = random_array(va * oa, 13), t1b = random_array(vb * ob, 14);
  const Vec t2[3] = {random_array(va * va * oa * oa, 15), random_array(vb * vb * ob * ob, 16),
                     random_array(va * vb * oa * ob, 17)};
  // Both x and s are one array holding the two one-hole parts and the four two-hole-one-particle
  // parts. For the sizes 5, 4, 20, 21 that is 5 + 4 + 500 + 336 + 400 + 420 = 1665 values.
  const int64_t L = oa + ob + va * oa * oa + vb * ob * ob + va * oa * ob + vb * ob * oa;
  const Vec x = random_array(L, 18);
  Vec store(kelvane::u_ip_dressed_size(c[0], c[1], c[2], c[3])), s(L);
  const double* T1[2] = {t1a.data(), t1b.data()};
  const double* T2[3] = {t2[0].data(), t2[1].data(), t2[2].data()};
  // The vvoo blocks aa, bb and ab, in the same spin order as T2. A change to the table in
  // random_u_blocks would shift these indices.
  const double* V[3] = {u.p[13], u.p[14], u.p[15]};
  // Needed by the sigma branch, which reads d. When the dressing itself is measured, this is one
  // extra run outside the timed loop.
  const kelvane::UIpDressed d = kelvane::u_ip_dress(store.data(), T1, u.p.data(), c[0], c[1], c[2], c[3]);
  for (auto _ : state) {
    if (sigma)
      kelvane::u_ip_ccsd_sigma(s.data(), x.data(), d, T2, V, c[0], c[1], c[2], c[3]);
    else
      kelvane::u_ip_dress(store.data(), T1, u.p.data(), c[0], c[1], c[2], c[3]);
    benchmark::DoNotOptimize(s.data());
    benchmark::DoNotOptimize(store.data());
  }
  const double canonical = double(oa) + ob + va * oa * (oa - 1) / 2.0 + vb * ob * (ob - 1) / 2.0 + 2.0 * va * oa * ob;
  state.counters["elements"] = benchmark::Counter(canonical, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DressBlocksU(benchmark::State& state) { u_dressing(state, false); }
void BM_SigmaDressedCcsdIU(benchmark::State& state) { u_dressing(state, true); }

void BM_DressBlocksS(benchmark::State& state) { dress_blocks<false>(state); }
void BM_DressBlocksR(benchmark::State& state) { dress_blocks<true>(state); }
void BM_SigmaDressedCcsdIS(benchmark::State& state) { dressed_sigma<false>(state); }
void BM_SigmaDressedCcsdIR(benchmark::State& state) { dressed_sigma<true>(state); }

void BM_SigmaCisdIS(benchmark::State& state) { s_sigma(state, false); }
void BM_SigmaCcsdsdIS(benchmark::State& state) { s_sigma(state, true); }
void BM_SigmaCisdIR(benchmark::State& state) { r_sigma(state, false); }
void BM_SigmaCcsdsdIR(benchmark::State& state) { r_sigma(state, true); }

// Binomial coefficient built up factor by factor. Multiplying before dividing keeps every step a
// whole number: choose(8, 3) passes through 8, 28 and 56. For a whole n below k a factor becomes
// zero, and so does the result.
double choose(double n, int k) {
  double c = 1.0;
  for (int t = 0; t < k; ++t) c = c * (n - t) / (t + 1);
  return c;
}

// The diagonal blocks of the three- and four-hole amplitudes (Rvvvv terms).
void BM_S3X3(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const int64_t o = no, v = nv;
  const Blocks b = random_blocks(o, v, true);
  const Vec x3 = random_array(v * v * o * o * o, 21);
  Vec s3(x3.size());
  for (auto _ : state) {
    std::fill(s3.begin(), s3.end(), 0.0);
    kelvane::gk_s_ip_s3_x3(s3.data(), x3.data(), b.foo.data(), b.fvv.data(), b.roooo.data(), b.rvovo.data(),
                           b.rvvvv.data(), no, nv);
    benchmark::DoNotOptimize(s3.data());
  }
  // Counts only elements with distinct, ordered indices: choose(8, 3) * choose(16, 2) = 56 * 120 =
  // 6720, although the full array has 131072 entries.
  state.counters["canonical"] =
      benchmark::Counter(choose(o, 3) * choose(v, 2), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_S4X4(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const int64_t o = no, v = nv;
  const Blocks b = random_blocks(o, v, true);
  // At No 8 and Nv 16 this holds 4096 * 4096 = 16777216 doubles, or 128 MiB, and s4 takes as much
  // again. The size grows with the third power of v and the fourth of o, so raise the arguments
  // with care.
  const Vec x4 = random_array(v * v * v * o * o * o * o, 22);
  Vec s4(x4.size());
  for (auto _ : state) {
    std::fill(s4.begin(), s4.end(), 0.0);
    kelvane::gk_s_ip_s4_x4(s4.data(), x4.data(), b.foo.data(), b.fvv.data(), b.roooo.data(), b.rvovo.data(),
                           b.rvvvv.data(), no, nv);
    benchmark::DoNotOptimize(s4.data());
  }
  state.counters["canonical"] =
      benchmark::Counter(choose(o, 4) * choose(v, 3), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_MultiplyBlocked)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SigmaCisdIS)->Args({20, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SigmaCcsdsdIS)->Args({20, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DressBlocksS)->Args({10, 50})->Args({20, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SigmaDressedCcsdIS)->Args({10, 50})->Args({20, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DressBlocksR)->Args({10, 50})->Args({20, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SigmaDressedCcsdIR)->Args({10, 50})->Args({20, 100})->Unit(benchmark::kMillisecond);
// The arguments are Noa, Nob, Nva, Nvb, in the order in which u_dressing reads its ranges.
BENCHMARK(BM_DressBlocksU)->Args({5, 4, 20, 21})->Args({10, 9, 45, 46})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SigmaDressedCcsdIU)->Args({5, 4, 20, 21})->Args({10, 9, 45, 46})->Unit(benchmark::kMillisecond);
// The spin-orbital partners of the two open-shell systems above: 5 + 4 = 9 and 20 + 21 = 41, then
// 10 + 9 = 19 and 45 + 46 = 91. Change both sets together, or the comparison is no longer between
// equal systems.
BENCHMARK(BM_DressBlocksS)->Args({9, 41})->Args({19, 91})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SigmaDressedCcsdIS)->Args({9, 41})->Args({19, 91})->Unit(benchmark::kMillisecond);
// Half the extents of the spin-orbital runs at 20 and 100, because a closed-shell orbital stands
// for two spin orbitals.
BENCHMARK(BM_SigmaCisdIR)->Args({10, 50})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SigmaCcsdsdIR)->Args({10, 50})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_S3X3)->Args({8, 16})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_S4X4)->Args({8, 16})->Unit(benchmark::kMillisecond);
