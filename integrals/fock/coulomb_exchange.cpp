#include "integrals/fock/coulomb_exchange.h"

#include <immintrin.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "integrals/fock/direct_coulomb_exchange.h"
#include "integrals/fock/direct_groups.h"
#include "integrals/fock/direct_pair_lists.h"
#include "integrals/fock/shell_blocks.h"
#include "integrals/fock/stored_integrals.h"
#include "integrals/primitives/lane_transposes.h"
#include "linalg/vector.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

// ------------------------------------------------------------------ kernels
// Pointer slots of the six shell pairs of a block.
enum { kIJ = 0, kKL, kLJ, kLI, kKJ, kKI };
// Slots of the twelve pairs of the square kernels.
enum { sIJ = 0, sJI, sKL, sLK, sLJ, sJL, sLI, sIL, sKJ, sJK, sKI, sIK };

namespace {

// The density and accumulator elements that one stored value (k, l, i, j)
// meets, set 0 of each (densities with Sd sets, accumulators with Sa).
template <int P>
struct Element {
  const double* d[P];
  double* a[P];
};

// Calls f(V, element) for every value of a block in its stored order (k
// slowest, j fastest), with the element pointers of its six (or twelve)
// shell pairs.
template <int P, class F>
inline void for_each_value(const double* values, const double* const* d, double* const* acc, int64_t Sd, int64_t Sa,
                           int32_t nJ, int32_t nI, int32_t nL, int32_t nK, F&& f) {
  Element<P> e;
  const double* v = values;
  for (int32_t k = 0; k < nK; ++k)
    for (int32_t l = 0; l < nL; ++l)
      for (int32_t i = 0; i < nI; ++i)
        for (int32_t j = 0; j < nJ; ++j) {
          if constexpr (P == 6) {
            const int64_t at[6] = {i * nJ + j, k * nL + l, l * nJ + j, l * nI + i, k * nJ + j, k * nI + i};
            for (int q = 0; q < 6; ++q) {
              e.d[q] = d[q] + Sd * at[q];
              e.a[q] = acc[q] + Sa * at[q];
            }
          } else {
            const int64_t at[12] = {i * nJ + j, j * nI + i, k * nL + l, l * nK + k, l * nJ + j, j * nL + l,
                                    l * nI + i, i * nL + l, k * nJ + j, j * nK + k, k * nI + i, i * nK + k};
            for (int q = 0; q < 12; ++q) {
              e.d[q] = d[q] + Sd * at[q];
              e.a[q] = acc[q] + Sa * at[q];
            }
          }
          f(*v++, e);
        }
}

// The four exchange updates of accumulator set sa with density set sd.
inline void exchange_four(const Element<6>& e, double V, int64_t sa, int64_t sd) {
  e.a[kLJ][sa] -= V * e.d[kKI][sd];
  e.a[kLI][sa] -= V * e.d[kKJ][sd];
  e.a[kKJ][sa] -= V * e.d[kLI][sd];
  e.a[kKI][sa] -= V * e.d[kLJ][sd];
}

// The eight exchange updates of the square kernels for set s.
inline void exchange_eight(const Element<12>& e, double V, int64_t s) {
  e.a[sLJ][s] -= V * e.d[sKI][s];
  e.a[sJL][s] -= V * e.d[sIK][s];
  e.a[sLI][s] -= V * e.d[sKJ][s];
  e.a[sIL][s] -= V * e.d[sJK][s];
  e.a[sKJ][s] -= V * e.d[sLI][s];
  e.a[sJK][s] -= V * e.d[sIL][s];
  e.a[sKI][s] -= V * e.d[sLJ][s];
  e.a[sIK][s] -= V * e.d[sJL][s];
}

}  // namespace

// The two closed- and open-shell kernels walk a block row by row: for fixed
// (k, l, i) the j index runs along contiguous rows of the (I,J), (L,J) and
// (K,J) blocks, and the updates of the (K,L), (L,I) and (K,I) elements are
// summed along the row first and added once.
namespace {

// With NJ > 0 (the row length known at compile time) the exchange rows
// (L,J) l and (K,J) k are held in registers across the i loop of each (k, l)
// and written back once: every element receives the same updates in the
// same order as in memory (NJ = 0), so the results are bit for bit the
// same. That needs the four exchange targets (L,J), (K,J), (L,I), (K,I) to
// be different blocks (every ordered shell pair has its own), that is
// K != L and I != J; contract_rows_jk decides.
// The values are read by memcpy from `values`, which may lie at any byte
// address (the stored record read in place); the (I,J) plane of each (k, l)
// is `plane` doubles after the one before.
// Scaled: the block is taken times `factor`, a power of two (the weight of a
// unique quartet), without scaling the values: the products with the
// densities of the (I,J) and (L,J), (K,J) updates take the factor on the
// density, the sums for (K,L), (L,I) and (K,I) take it once at the end.
// Scaling by a power of two is exact (short of subnormal numbers), so every
// update is bit for bit that of the scaled values.
template <int S, int NJ, bool Scaled>
inline void contract_rows(const unsigned char* values, const double* const* d, double* const* acc, int32_t nJ,
                          int32_t nI, int32_t nL, int32_t nK, int64_t plane, double factor) {
  constexpr int64_t Sd = S, Sa = S + 1;  // density sets, accumulator sets (Coulomb first)
  if constexpr (NJ > 0) nJ = NJ;
  constexpr int R = NJ > 0 ? NJ * S : 1;
  const auto scaled = [factor](double x) { return Scaled ? factor * x : x; };
  for (int32_t k = 0; k < nK; ++k)
    for (int32_t l = 0; l < nL; ++l) {
      const int64_t kl = static_cast<int64_t>(k) * nL + l;
      const unsigned char* v = values + 8 * plane * kl;
      double dkl = d[kKL][Sd * kl];
      if constexpr (S == 2) dkl += d[kKL][Sd * kl + 1];
      dkl = scaled(dkl);
      double coulomb_kl = 0.0;
      const double* dlj = d[kLJ] + Sd * static_cast<int64_t>(l) * nJ;
      const double* dkj = d[kKJ] + Sd * static_cast<int64_t>(k) * nJ;
      double* alj = acc[kLJ] + Sa * static_cast<int64_t>(l) * nJ + 1;
      double* akj = acc[kKJ] + Sa * static_cast<int64_t>(k) * nJ + 1;
      double rlj[R], rkj[R];
      if constexpr (NJ > 0)
        for (int32_t j = 0; j < NJ; ++j)
          for (int s = 0; s < S; ++s) {
            rlj[S * j + s] = alj[Sa * j + s];
            rkj[S * j + s] = akj[Sa * j + s];
          }
      for (int32_t i = 0; i < nI; ++i, v += 8 * static_cast<int64_t>(nJ)) {
        const int64_t li = static_cast<int64_t>(l) * nI + i, ki = static_cast<int64_t>(k) * nI + i;
        const double* dij = d[kIJ] + Sd * static_cast<int64_t>(i) * nJ;
        double* aij = acc[kIJ] + Sa * static_cast<int64_t>(i) * nJ;
        double dki[S], dli[S], x_li[S], x_ki[S];
        for (int s = 0; s < S; ++s) {
          dki[s] = scaled(d[kKI][Sd * ki + s]);
          dli[s] = scaled(d[kLI][Sd * li + s]);
          x_li[s] = 0.0;
          x_ki[s] = 0.0;
        }
        for (int32_t j = 0; j < nJ; ++j) {
          double V;
          std::memcpy(&V, v + 8 * static_cast<int64_t>(j), sizeof V);
          double dj = dij[Sd * j];
          if constexpr (S == 2) dj += dij[Sd * j + 1];
          coulomb_kl += V * dj;
          aij[Sa * j] += V * dkl;
          for (int s = 0; s < S; ++s) {
            if constexpr (NJ > 0) {
              rlj[S * j + s] -= V * dki[s];
              rkj[S * j + s] -= V * dli[s];
            } else {
              alj[Sa * j + s] -= V * dki[s];
              akj[Sa * j + s] -= V * dli[s];
            }
            x_li[s] += V * dkj[Sd * j + s];
            x_ki[s] += V * dlj[Sd * j + s];
          }
        }
        for (int s = 0; s < S; ++s) {
          acc[kLI][Sa * li + 1 + s] -= scaled(x_li[s]);
          acc[kKI][Sa * ki + 1 + s] -= scaled(x_ki[s]);
        }
      }
      if constexpr (NJ > 0)
        for (int32_t j = 0; j < NJ; ++j)
          for (int s = 0; s < S; ++s) {
            alj[Sa * j + s] = rlj[S * j + s];
            akj[Sa * j + s] = rkj[S * j + s];
          }
      acc[kKL][Sa * kl] += scaled(coulomb_kl);
    }
}

// The updates of one (k, l) of a block over its (I,J) plane, in memory
// order: returns the (K,L) Coulomb sum; cij (the (I,J) Coulomb
// accumulators) takes V times dkl; rlj and rkj (the (L,J) and (K,J)
// exchange rows, S per j) take the (K,I) and (L,I) densities, and the
// (L,I) and (K,I) sums of each row are subtracted at xli and xki (S per i,
// XS doubles apart; Scaled: times `factor`). dij is the (I,J) density
// (spins summed), dki, dli, dkj and dlj the exchange densities' rows (S per
// function).
template <int S, int NI, int NJ, int XS, bool Scaled = false>
[[gnu::always_inline]] inline double plane_updates(const unsigned char* v, const double* dij, double* cij,
                                                   double dkl, double* rlj, double* rkj, const double* dki,
                                                   const double* dli, const double* dkj, const double* dlj,
                                                   double* xli, double* xki, double factor = 1.0) {
  double coulomb_kl = 0.0;
#pragma GCC unroll 5
  for (int i = 0; i < NI; ++i) {
    double x_li[S], x_ki[S];
    for (int s = 0; s < S; ++s) x_li[s] = x_ki[s] = 0.0;
#pragma GCC unroll 5
    for (int j = 0; j < NJ; ++j) {
      double V;
      std::memcpy(&V, v + 8 * (i * NJ + j), sizeof V);
      coulomb_kl += V * dij[i * NJ + j];
      cij[i * NJ + j] += V * dkl;
      for (int s = 0; s < S; ++s) {
        rlj[S * j + s] -= V * dki[S * i + s];
        rkj[S * j + s] -= V * dli[S * i + s];
        x_li[s] += V * dkj[S * j + s];
        x_ki[s] += V * dlj[S * j + s];
      }
    }
    for (int s = 0; s < S; ++s) {
      xli[XS * i + s] -= Scaled ? factor * x_li[s] : x_li[s];
      xki[XS * i + s] -= Scaled ? factor * x_ki[s] : x_ki[s];
    }
  }
  return coulomb_kl;
}

// Which two shells of a block are one shell, for the plane kernels: none
// (the four exchange blocks differ), I = J (the (L,I) block is the (L,J)
// block and the (K,I) block the (K,J) block) or K = L (the (K,J) block is
// the (L,J) block and the (K,I) block the (L,I) block).
enum class Same { kNone, kIJ, kKL };

// Blocks whose (I,J) plane has a fixed shape (s, p and d shells: 1, 3 or 5
// functions each) walk the plane fully unrolled: the (I,J) density and
// Coulomb accumulator are held in registers over the whole block, the (L,J)
// and (K,J) exchange rows over each (k, l), and the (L,I) and (K,I) sums
// over each row, as contract_rows does. Every element still receives the
// same updates in the same order as in memory, so the results are bit for
// bit those of contract_rows<S, 0>. Holding the (I,J) plane needs the
// (K,L) block to be another block ((K,L) != (I,J)).
// With I = J the (L,I) and (K,I) sums of each row go into the exchange rows
// held over the (k, l), where the row kernels subtract them in memory; with
// K = L the rows of k = l are one row, taking both updates in turn. Both
// take the block times `factor` as the weighted row kernels do (1 changes
// nothing): the (K,L), (K,I) and (L,I) densities scaled, and the (K,L),
// (L,I) and (K,I) sums.
template <int S, int NI, int NJ, Same C>
[[gnu::always_inline]] inline void contract_plane_body(const unsigned char* values, const double* const* d,
                                                       double* const* acc, int32_t nL, int32_t nK, int64_t plane,
                                                       double factor) {
  constexpr int64_t Sd = S, Sa = S + 1;
  constexpr int P = NI * NJ;
  constexpr bool Scaled = C != Same::kNone;
  const auto scaled = [factor](double x) { return Scaled ? factor * x : x; };
  double dij[P], cij[P];
#pragma GCC unroll 25
  for (int p = 0; p < P; ++p) {
    dij[p] = d[kIJ][Sd * p];
    if constexpr (S == 2) dij[p] += d[kIJ][Sd * p + 1];
    cij[p] = acc[kIJ][Sa * p];
  }
  const unsigned char* v = values;
  for (int32_t k = 0; k < nK; ++k)
    for (int32_t l = 0; l < nL; ++l, v += 8 * plane) {
      const int64_t kl = static_cast<int64_t>(k) * nL + l;
      double dkl = d[kKL][Sd * kl];
      if constexpr (S == 2) dkl += d[kKL][Sd * kl + 1];
      dkl = scaled(dkl);
      const double* dlj = d[kLJ] + Sd * NJ * static_cast<int64_t>(l);
      const double* dkj = d[kKJ] + Sd * NJ * static_cast<int64_t>(k);
      const double* dli = d[kLI] + Sd * NI * static_cast<int64_t>(l);
      const double* dki = d[kKI] + Sd * NI * static_cast<int64_t>(k);
      double* alj = acc[kLJ] + Sa * NJ * static_cast<int64_t>(l) + 1;
      double* akj = acc[kKJ] + Sa * NJ * static_cast<int64_t>(k) + 1;
      double* ali = acc[kLI] + Sa * NI * static_cast<int64_t>(l) + 1;
      double* aki = acc[kKI] + Sa * NI * static_cast<int64_t>(k) + 1;
      double sli[NI * S], ski[NI * S];
      if constexpr (Scaled) {
#pragma GCC unroll 10
        for (int i = 0; i < NI * S; ++i) {
          sli[i] = factor * dli[i];
          ski[i] = factor * dki[i];
        }
        dli = sli, dki = ski;
      }
      // K = L and k = l: one exchange row
      const bool one_row = C == Same::kKL && k == l;
      double rlj[NJ * S], rkj[NJ * S];
#pragma GCC unroll 10
      for (int j = 0; j < NJ * S; ++j) {
        rlj[j] = alj[Sa * (j / S) + j % S];
        if (!one_row) rkj[j] = akj[Sa * (j / S) + j % S];
      }
      double coulomb_kl;
      if constexpr (C == Same::kIJ)
        coulomb_kl = plane_updates<S, NI, NJ, S, true>(v, dij, cij, dkl, rlj, rkj, dki, dli, dkj, dlj, rlj, rkj,
                                                       factor);
      else if (one_row)
        coulomb_kl = plane_updates<S, NI, NJ, Sa, Scaled>(v, dij, cij, dkl, rlj, rlj, dki, dli, dkj, dlj, ali, aki,
                                                          factor);
      else
        coulomb_kl = plane_updates<S, NI, NJ, Sa, Scaled>(v, dij, cij, dkl, rlj, rkj, dki, dli, dkj, dlj, ali, aki,
                                                          factor);
#pragma GCC unroll 10
      for (int j = 0; j < NJ * S; ++j) {
        alj[Sa * (j / S) + j % S] = rlj[j];
        if (!one_row) akj[Sa * (j / S) + j % S] = rkj[j];
      }
      acc[kKL][Sa * kl] += scaled(coulomb_kl);
    }
#pragma GCC unroll 25
  for (int p = 0; p < P; ++p) acc[kIJ][Sa * p] = cij[p];
}

// Blocks of s and p shells only (1 or 3 functions each: the commonest small
// blocks of an integral-direct build) have their whole shape fixed: all six
// accumulator blocks are held in registers (or at fixed places of the
// stack) over the block and written back once, with the same updates in the
// same order for every element. The same conditions as for the planes.
template <int S, int NK, int NL, int NI, int NJ>
[[gnu::always_inline]] inline void contract_fixed_body(const unsigned char* values, const double* const* d,
                                                       double* const* acc, int64_t plane) {
  constexpr int64_t Sd = S, Sa = S + 1;
  double cij[NI * NJ], ckl[NK * NL], xlj[NL * NJ * S], xkj[NK * NJ * S], xli[NL * NI * S], xki[NK * NI * S];
  const auto load = [&](double* x, int q, int count) {
#pragma GCC unroll 30
    for (int p = 0; p < count; ++p)
      for (int s = 0; s < S; ++s) x[S * p + s] = acc[q][Sa * p + 1 + s];
  };
  const auto store = [&](const double* x, int q, int count) {
#pragma GCC unroll 30
    for (int p = 0; p < count; ++p)
      for (int s = 0; s < S; ++s) acc[q][Sa * p + 1 + s] = x[S * p + s];
  };
#pragma GCC unroll 9
  for (int p = 0; p < NI * NJ; ++p) cij[p] = acc[kIJ][Sa * p];
#pragma GCC unroll 9
  for (int p = 0; p < NK * NL; ++p) ckl[p] = acc[kKL][Sa * p];
  load(xlj, kLJ, NL * NJ);
  load(xkj, kKJ, NK * NJ);
  load(xli, kLI, NL * NI);
  load(xki, kKI, NK * NI);
  const auto density = [&](int q, int p) {
    double x = d[q][Sd * p];
    if constexpr (S == 2) x += d[q][Sd * p + 1];
    return x;
  };
  double dij[NI * NJ];
#pragma GCC unroll 9
  for (int p = 0; p < NI * NJ; ++p) dij[p] = density(kIJ, p);
#pragma GCC unroll 3
  for (int k = 0; k < NK; ++k)
#pragma GCC unroll 3
    for (int l = 0; l < NL; ++l) {
      const double coulomb_kl = plane_updates<S, NI, NJ, S>(
          values + 8 * plane * (k * NL + l), dij, cij, density(kKL, k * NL + l), xlj + S * l * NJ,
          xkj + S * k * NJ, d[kKI] + Sd * k * NI, d[kLI] + Sd * l * NI, d[kKJ] + Sd * k * NJ, d[kLJ] + Sd * l * NJ,
          xli + S * l * NI, xki + S * k * NI);
      ckl[k * NL + l] += coulomb_kl;
    }
#pragma GCC unroll 9
  for (int p = 0; p < NI * NJ; ++p) acc[kIJ][Sa * p] = cij[p];
#pragma GCC unroll 9
  for (int p = 0; p < NK * NL; ++p) acc[kKL][Sa * p] = ckl[p];
  store(xlj, kLJ, NL * NJ);
  store(xkj, kKJ, NK * NJ);
  store(xli, kLI, NL * NI);
  store(xki, kKI, NK * NI);
}

// (The last two arguments, the sizes of L and K, are those of the shape.)
template <int S, int NK, int NL, int NI, int NJ>
void contract_fixed(const unsigned char* values, const double* const* d, double* const* acc, int32_t, int32_t,
                    int64_t plane) {
  contract_fixed_body<S, NK, NL, NI, NJ>(values, d, acc, plane);
}

template <int S, int NK, int NL, int NI, int NJ>
[[gnu::target("avx512f")]] void contract_fixed_avx512(const unsigned char* values, const double* const* d,
                                                      double* const* acc, int32_t, int32_t, int64_t plane) {
  contract_fixed_body<S, NK, NL, NI, NJ>(values, d, acc, plane);
}

// The plane kernels in plain code and, where the machine has AVX-512, with
// its 32 registers (the same operations: no fused multiply-adds).
template <int S, int NI, int NJ>
void contract_plane(const unsigned char* values, const double* const* d, double* const* acc, int32_t nL,
                    int32_t nK, int64_t plane) {
  contract_plane_body<S, NI, NJ, Same::kNone>(values, d, acc, nL, nK, plane, 1.0);
}

// The closed-shell planes in AVX-512 vectors. Every sum keeps its order:
// what runs in the lanes are the updates of different elements (the (I,J)
// Coulomb accumulators, lanes p; the exchange rows (L,J) and (K,J), lanes
// j, over the rows i in turn; the (L,I) and (K,I) sums, lanes i, over the
// columns j in turn), and the (K,L) Coulomb sum of each plane adds the
// products one after another. The (K,J) row and the (K,I) accumulators stay
// in registers over the l of each k (the four exchange blocks differ).
// Accumulators hold Coulomb and exchange side by side: a block's Coulomb
// elements, or an exchange row from its first element, lie two doubles
// apart.
// (Vectors pass only between inlined functions of one target; the
// intrinsics leave the lanes past a masked load undefined, which GCC takes
// for uninitialised values.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
namespace lanes {


// Lanes 2t of a vector for t < n (at most 4).
constexpr __mmask8 even_lanes(int n) { return n <= 0 ? 0 : n >= 4 ? 0x55 : ((1u << (2 * n - 1)) - 1) & 0x55; }

// n (at most 8) doubles two apart from `at` into lanes 0 .. n - 1.
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512d load_pairs(const double* at, int n) {
  const __m512i even = _mm512_set_epi64(14, 12, 10, 8, 6, 4, 2, 0);
  const __m512d lo = _mm512_maskz_loadu_pd(even_lanes(n), at);
  if (n <= 4) return _mm512_permutexvar_pd(even, lo);
  const __m512d hi = _mm512_maskz_loadu_pd(even_lanes(n - 4), at + 8);
  return _mm512_permutex2var_pd(lo, even, hi);
}

// Lanes 0 .. n - 1 of x back to doubles two apart from `at`.
[[gnu::target("avx512f"), gnu::always_inline]] inline void store_pairs(double* at, __m512d x, int n) {
  _mm512_mask_storeu_pd(at, even_lanes(n), _mm512_permutexvar_pd(_mm512_set_epi64(3, 3, 2, 2, 1, 1, 0, 0), x));
  if (n > 4)
    _mm512_mask_storeu_pd(at + 8, even_lanes(n - 4),
                          _mm512_permutexvar_pd(_mm512_set_epi64(7, 7, 6, 6, 5, 5, 4, 4), x));
}

// The first n lanes (n at most 8).
constexpr __mmask8 first_lanes(int n) { return n >= 8 ? 0xff : static_cast<__mmask8>((1u << n) - 1); }

// Column j of an NI x NJ plane held in vectors v (8 values each): lanes i
// the values i NJ + j.
template <int NI, int NJ>
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512d column(const __m512d* v, int j) {
  constexpr int P = NI * NJ;
  int64_t at[8] = {};
#pragma GCC unroll 8
  for (int i = 0; i < NI; ++i) at[i] = i * NJ + j;
  const __m512i index = _mm512_set_epi64(at[7], at[6], at[5], at[4], at[3], at[2], at[1], at[0]);
  if constexpr (P <= 8) return _mm512_permutexvar_pd(index, v[0]);
  else if constexpr (P <= 16) return _mm512_permutex2var_pd(v[0], index, v[1]);
  else {
    // values 16 on from the second pair of vectors (the index's low four bits)
    __mmask8 high = 0;
#pragma GCC unroll 8
    for (int i = 0; i < NI; ++i) high |= static_cast<__mmask8>(at[i] >= 16) << i;
    const __m512d lo = _mm512_permutex2var_pd(v[0], index, v[1]);
    const __m512d hi = _mm512_permutex2var_pd(v[2], index, v[3]);
    return _mm512_mask_blend_pd(high, lo, hi);
  }
}

}  // namespace lanes

template <int NI, int NJ>
[[gnu::target("avx512f")]] void contract_plane_lanes_avx512(const unsigned char* values, const double* const* d,
                                                            double* const* acc, int32_t nL, int32_t nK,
                                                            int64_t plane) {
  using namespace lanes;
  constexpr int P = NI * NJ, NV = (P + 7) / 8;
  constexpr __mmask8 row = first_lanes(NJ);
  __m512d dij[NV], cij[NV];
#pragma GCC unroll 25
  for (int v = 0; v < NV; ++v) {
    dij[v] = _mm512_maskz_loadu_pd(first_lanes(P - 8 * v), d[kIJ] + 8 * v);
    cij[v] = load_pairs(acc[kIJ] + 16 * v, P - 8 * v < 8 ? P - 8 * v : 8);
  }
  const unsigned char* values_kl = values;
  for (int32_t k = 0; k < nK; ++k) {
    const double* dkj = d[kKJ] + NJ * static_cast<int64_t>(k);
    const double* dki = d[kKI] + NI * static_cast<int64_t>(k);
    double* akj = acc[kKJ] + 2 * NJ * static_cast<int64_t>(k) + 1;
    double* aki = acc[kKI] + 2 * NI * static_cast<int64_t>(k) + 1;
    __m512d rkj = load_pairs(akj, NJ), xki = load_pairs(aki, NI);
    for (int32_t l = 0; l < nL; ++l, values_kl += 8 * plane) {
      const int64_t kl = static_cast<int64_t>(k) * nL + l;
      const double* dlj = d[kLJ] + NJ * static_cast<int64_t>(l);
      const double* dli = d[kLI] + NI * static_cast<int64_t>(l);
      double* alj = acc[kLJ] + 2 * NJ * static_cast<int64_t>(l) + 1;
      double* ali = acc[kLI] + 2 * NI * static_cast<int64_t>(l) + 1;
      __m512d V[NV];
#pragma GCC unroll 25
      for (int v = 0; v < NV; ++v) V[v] = _mm512_maskz_loadu_pd(first_lanes(P - 8 * v), values_kl + 64 * v);
      // the (K,L) Coulomb sum, product after product
      alignas(64) double products[8 * NV];
      const __m512d dkl = _mm512_set1_pd(d[kKL][kl]);
#pragma GCC unroll 25
      for (int v = 0; v < NV; ++v) {
        _mm512_store_pd(products + 8 * v, _mm512_mul_pd(V[v], dij[v]));
        cij[v] = _mm512_add_pd(cij[v], _mm512_mul_pd(V[v], dkl));
      }
      double coulomb_kl = 0.0;
#pragma GCC unroll 25
      for (int p = 0; p < P; ++p) coulomb_kl += products[p];
      acc[kKL][2 * kl] += coulomb_kl;
      // the exchange rows (L,J) l and (K,J) k, row after row of the plane
      __m512d rlj = load_pairs(alj, NJ);
#pragma GCC unroll 25
      for (int i = 0; i < NI; ++i) {
        const __m512d vi = _mm512_maskz_loadu_pd(row, values_kl + 8 * i * NJ);
        rlj = _mm512_sub_pd(rlj, _mm512_mul_pd(vi, _mm512_set1_pd(dki[i])));
        rkj = _mm512_sub_pd(rkj, _mm512_mul_pd(vi, _mm512_set1_pd(dli[i])));
      }
      store_pairs(alj, rlj, NJ);
      // the (L,I) and (K,I) sums of each row, column after column
      __m512d sli = _mm512_setzero_pd(), ski = _mm512_setzero_pd();
#pragma GCC unroll 25
      for (int j = 0; j < NJ; ++j) {
        const __m512d vj = column<NI, NJ>(V, j);
        sli = _mm512_add_pd(sli, _mm512_mul_pd(vj, _mm512_set1_pd(dkj[j])));
        ski = _mm512_add_pd(ski, _mm512_mul_pd(vj, _mm512_set1_pd(dlj[j])));
      }
      store_pairs(ali, _mm512_sub_pd(load_pairs(ali, NI), sli), NI);
      xki = _mm512_sub_pd(xki, ski);
    }
    store_pairs(akj, rkj, NJ);
    store_pairs(aki, xki, NI);
  }
#pragma GCC unroll 25
  for (int v = 0; v < NV; ++v) store_pairs(acc[kIJ] + 16 * v, cij[v], P - 8 * v < 8 ? P - 8 * v : 8);
}

// The closed-shell planes in AVX2 vectors (four lanes, 16 registers), for
// machines without AVX-512: the same lanes as above, a plane's values in
// vectors of four (the (I,J) Coulomb accumulators), its rows (the (L,J) and
// (K,J) exchange rows, lanes j) and its columns (the (L,I) and (K,I) sums,
// lanes i), rows and columns of five in two vectors. Every sum keeps its
// order, and there are no fused multiply-adds (the target has none).
namespace lanes4 {

// The first n lanes (n at most 4) as a load mask.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i first_lanes4(int n) {
  return _mm256_setr_epi64x(n > 0 ? -1 : 0, n > 1 ? -1 : 0, n > 2 ? -1 : 0, n > 3 ? -1 : 0);
}

// n (at most 4) doubles from `at` (any byte address) into lanes 0 .. n - 1,
// the others zero.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d load_first(const unsigned char* at, int n) {
  if (n >= 4) return _mm256_loadu_pd(reinterpret_cast<const double*>(at));
  if (n == 1) {
    double x;
    std::memcpy(&x, at, sizeof x);
    return _mm256_zextpd128_pd256(_mm_set_sd(x));
  }
  return _mm256_maskload_pd(reinterpret_cast<const double*>(at), first_lanes4(n));
}

// n (at most 4) doubles `stride` doubles apart from `at` (any byte address)
// into lanes 0 .. n - 1, the others zero.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d load_strided(const unsigned char* at, int stride, int n) {
  double x[4] = {};
  for (int t = 0; t < n; ++t) std::memcpy(&x[t], at + 8 * stride * t, sizeof x[t]);
  const __m128d lo = _mm_setr_pd(x[0], x[1]);
  if (n <= 2) return _mm256_zextpd128_pd256(lo);
  return _mm256_insertf128_pd(_mm256_castpd128_pd256(lo), _mm_setr_pd(x[2], x[3]), 1);
}

// n (at most 4) doubles two apart from `at` into lanes 0 .. n - 1, the
// others zero.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d load_pairs(const double* at, int n) {
  return load_strided(reinterpret_cast<const unsigned char*>(at), 2, n);
}

// Lanes 0 .. n - 1 (n at most 4) of x back to doubles two apart from `at`.
[[gnu::target("avx2"), gnu::always_inline]] inline void store_pairs(double* at, __m256d x, int n) {
  const __m128d lo = _mm256_castpd256_pd128(x);
  _mm_storel_pd(at, lo);
  if (n > 1) _mm_storeh_pd(at + 2, lo);
  if (n > 2) {
    const __m128d hi = _mm256_extractf128_pd(x, 1);
    _mm_storel_pd(at + 4, hi);
    if (n > 3) _mm_storeh_pd(at + 6, hi);
  }
}

// Lanes in vector u of a row of n.
constexpr int part(int n, int u) { return n - 4 * u < 4 ? n - 4 * u : 4; }

// N doubles two apart from `at` into vectors of four (lanes past N zero),
// and back.
template <int N>
[[gnu::target("avx2"), gnu::always_inline]] inline void load_pair_vectors(const double* at, __m256d* x) {
#pragma GCC unroll 7
  for (int u = 0; u < (N + 3) / 4; ++u) x[u] = load_pairs(at + 8 * u, part(N, u));
}

template <int N>
[[gnu::target("avx2"), gnu::always_inline]] inline void store_pair_vectors(double* at, const __m256d* x) {
#pragma GCC unroll 7
  for (int u = 0; u < (N + 3) / 4; ++u) store_pairs(at + 8 * u, x[u], part(N, u));
}

// Columns of four rows (lanes j) of a plane: c[t] lanes r the values (r, t).
[[gnu::target("avx2"), gnu::always_inline]] inline void transpose4(__m256d r0, __m256d r1, __m256d r2, __m256d r3,
                                                                  __m256d* c) {
  c[0] = r0, c[1] = r1, c[2] = r2, c[3] = r3;
  transpose_4x4(c);
}

}  // namespace lanes4

// The (K,J) row and the (K,I) sums stay in registers over the l of each k
// (the four exchange blocks differ). The columns are the rows transposed
// four at a time; a last group of one row takes its values one by one.
// SameIJ: I = J, the block taken times `factor` as contract_plane_body
// does: the (L,I) and (K,I) sums of row i go into lane i of the exchange
// rows (L,J) and (K,J), after the updates of that row.
template <int NI, int NJ, bool SameIJ>
[[gnu::target("avx2"), gnu::always_inline]] inline void plane_lanes_avx2(const unsigned char* values,
                                                                         const double* const* d, double* const* acc,
                                                                         int32_t nL, int32_t nK, int64_t plane,
                                                                         double factor) {
  using namespace lanes4;
  constexpr int P = NI * NJ, NV = (P + 3) / 4, VI = (NI + 3) / 4, VJ = (NJ + 3) / 4;
  const __m256d scale = _mm256_set1_pd(factor);
  __m256d dij[NV], cij[NV];
#pragma GCC unroll 25
  for (int v = 0; v < NV; ++v) {
    dij[v] = load_first(reinterpret_cast<const unsigned char*>(d[kIJ] + 4 * v), part(P, v));
    cij[v] = load_pairs(acc[kIJ] + 8 * v, part(P, v));
  }
  const unsigned char* values_kl = values;
  for (int32_t k = 0; k < nK; ++k) {
    const double* dkj = d[kKJ] + NJ * static_cast<int64_t>(k);
    const double* dki = d[kKI] + NI * static_cast<int64_t>(k);
    double* akj = acc[kKJ] + 2 * NJ * static_cast<int64_t>(k) + 1;
    double* aki = acc[kKI] + 2 * NI * static_cast<int64_t>(k) + 1;
    __m256d rkj[VJ], xki[VI];
    load_pair_vectors<NJ>(akj, rkj);
    if constexpr (!SameIJ) load_pair_vectors<NI>(aki, xki);
    for (int32_t l = 0; l < nL; ++l, values_kl += 8 * plane) {
      const int64_t kl = static_cast<int64_t>(k) * nL + l;
      const double* dlj = d[kLJ] + NJ * static_cast<int64_t>(l);
      const double* dli = d[kLI] + NI * static_cast<int64_t>(l);
      double* alj = acc[kLJ] + 2 * NJ * static_cast<int64_t>(l) + 1;
      double* ali = acc[kLI] + 2 * NI * static_cast<int64_t>(l) + 1;
      // the (K,L) Coulomb sum, product after product
      alignas(32) double products[4 * NV];
      const __m256d dkl = _mm256_set1_pd(SameIJ ? factor * d[kKL][kl] : d[kKL][kl]);
#pragma GCC unroll 25
      for (int v = 0; v < NV; ++v) {
        const __m256d V = load_first(values_kl + 32 * v, part(P, v));
        _mm256_store_pd(products + 4 * v, _mm256_mul_pd(V, dij[v]));
        cij[v] = _mm256_add_pd(cij[v], _mm256_mul_pd(V, dkl));
      }
      double coulomb_kl = 0.0;
#pragma GCC unroll 25
      for (int p = 0; p < P; ++p) coulomb_kl += products[p];
      acc[kKL][2 * kl] += SameIJ ? factor * coulomb_kl : coulomb_kl;
      // the rows of the plane (rows past it zero, for the transposes) and,
      // the four exchange blocks different, the exchange rows (L,J) l and
      // (K,J) k row after row
      __m256d r[4 * VI][VJ], rlj[VJ];
      load_pair_vectors<NJ>(alj, rlj);
#pragma GCC unroll 8
      for (int i = 0; i < 4 * VI; ++i)
#pragma GCC unroll 2
        for (int u = 0; u < VJ; ++u) {
          if (i >= NI) {
            r[i][u] = _mm256_setzero_pd();
            continue;
          }
          r[i][u] = load_first(values_kl + 8 * (i * NJ + 4 * u), part(NJ, u));
          if constexpr (!SameIJ) {
            rlj[u] = _mm256_sub_pd(rlj[u], _mm256_mul_pd(r[i][u], _mm256_set1_pd(dki[i])));
            rkj[u] = _mm256_sub_pd(rkj[u], _mm256_mul_pd(r[i][u], _mm256_set1_pd(dli[i])));
          }
        }
      if constexpr (!SameIJ) store_pair_vectors<NJ>(alj, rlj);
      // the (L,I) and (K,I) sums of each row, column after column
      __m256d sli[VI], ski[VI];
#pragma GCC unroll 2
      for (int w = 0; w < VI; ++w) {
        sli[w] = ski[w] = _mm256_setzero_pd();
#pragma GCC unroll 2
        for (int u = 0; u < VJ; ++u) {
          __m256d c[4];
          if (part(NI, w) > 1) transpose4(r[4 * w][u], r[4 * w + 1][u], r[4 * w + 2][u], r[4 * w + 3][u], c);
#pragma GCC unroll 4
          for (int t = 0; t < 4; ++t) {
            const int j = 4 * u + t;
            if (j >= NJ) break;
            __m256d vj;
            if (part(NI, w) > 1) {
              vj = c[t];
            } else {
              double x;
              std::memcpy(&x, values_kl + 8 * (4 * w * NJ + j), sizeof x);
              vj = _mm256_set1_pd(x);
            }
            sli[w] = _mm256_add_pd(sli[w], _mm256_mul_pd(vj, _mm256_set1_pd(dkj[j])));
            ski[w] = _mm256_add_pd(ski[w], _mm256_mul_pd(vj, _mm256_set1_pd(dlj[j])));
          }
        }
        if constexpr (SameIJ) {
          sli[w] = _mm256_mul_pd(scale, sli[w]);
          ski[w] = _mm256_mul_pd(scale, ski[w]);
        } else {
          store_pairs(ali + 8 * w, _mm256_sub_pd(load_pairs(ali + 8 * w, part(NI, w)), sli[w]), part(NI, w));
          xki[w] = _mm256_sub_pd(xki[w], ski[w]);
        }
      }
      // I = J: the exchange rows (L,J) l and (K,J) k row after row, with
      // the sums of row i in lane i after it
      if constexpr (SameIJ) {
#pragma GCC unroll 5
        for (int i = 0; i < NI; ++i) {
          const __m256d ki = _mm256_set1_pd(factor * dki[i]), li = _mm256_set1_pd(factor * dli[i]);
#pragma GCC unroll 2
          for (int u = 0; u < VJ; ++u) {
            rlj[u] = _mm256_sub_pd(rlj[u], _mm256_mul_pd(r[i][u], ki));
            rkj[u] = _mm256_sub_pd(rkj[u], _mm256_mul_pd(r[i][u], li));
          }
          // lane i alone (the other lanes less +0, which changes nothing)
          const int t = i % 4;
          const __m256d lane = _mm256_castsi256_pd(
              _mm256_setr_epi64x(t == 0 ? -1 : 0, t == 1 ? -1 : 0, t == 2 ? -1 : 0, t == 3 ? -1 : 0));
          rlj[i / 4] = _mm256_sub_pd(rlj[i / 4], _mm256_and_pd(lane, sli[i / 4]));
          rkj[i / 4] = _mm256_sub_pd(rkj[i / 4], _mm256_and_pd(lane, ski[i / 4]));
        }
        store_pair_vectors<NJ>(alj, rlj);
      }
    }
    store_pair_vectors<NJ>(akj, rkj);
    if constexpr (!SameIJ) store_pair_vectors<NI>(aki, xki);
  }
  store_pair_vectors<P>(acc[kIJ], cij);
}

template <int NI, int NJ>
[[gnu::target("avx2")]] void contract_plane_lanes_avx2(const unsigned char* values, const double* const* d,
                                                          double* const* acc, int32_t nL, int32_t nK,
                                                          int64_t plane) {
  plane_lanes_avx2<NI, NJ, false>(values, d, acc, nL, nK, plane, 1.0);
}

template <int N>
[[gnu::target("avx2")]] void contract_plane_same_lanes_avx2(const unsigned char* values, const double* const* d,
                                                               double* const* acc, int32_t nL, int32_t nK,
                                                               int64_t plane, double factor) {
  plane_lanes_avx2<N, N, true>(values, d, acc, nL, nK, plane, factor);
}

// Planes of one row (I an s shell) or one column (J an s shell): the three
// sums that run along the plane take lanes 0, 1 and 2 of one vector, value
// after value: a row's (K,L) Coulomb sum and (L,I) and (K,I) exchange sums,
// a column's (K,L) Coulomb sum and its (L,J) and (K,J) exchange elements (a
// subtraction is the addition of the negated product, which is exact). The
// other updates are those of different elements, lanes j of a row or i of
// a column.
template <int NJ>
[[gnu::target("avx2")]] void contract_row_lanes_avx2(const unsigned char* values, const double* const* d,
                                                        double* const* acc, int32_t nL, int32_t nK, int64_t plane) {
  using namespace lanes4;
  constexpr int VJ = (NJ + 3) / 4;
  __m256d cij[VJ];
  load_pair_vectors<NJ>(acc[kIJ], cij);
  const unsigned char* values_kl = values;
  for (int32_t k = 0; k < nK; ++k) {
    const double* dkj = d[kKJ] + NJ * static_cast<int64_t>(k);
    const double dki = d[kKI][k];
    double* akj = acc[kKJ] + 2 * NJ * static_cast<int64_t>(k) + 1;
    double* aki = acc[kKI] + 2 * static_cast<int64_t>(k) + 1;
    __m256d rkj[VJ], e[NJ];
    load_pair_vectors<NJ>(akj, rkj);
#pragma GCC unroll 5
    for (int j = 0; j < NJ; ++j) e[j] = _mm256_setr_pd(d[kIJ][j], dkj[j], 0.0, 0.0);
    double xki = *aki;
    for (int32_t l = 0; l < nL; ++l, values_kl += 8 * plane) {
      const int64_t kl = static_cast<int64_t>(k) * nL + l;
      const double* dlj = d[kLJ] + NJ * static_cast<int64_t>(l);
      double* alj = acc[kLJ] + 2 * NJ * static_cast<int64_t>(l) + 1;
      const __m256d dkl = _mm256_set1_pd(d[kKL][kl]), ki = _mm256_set1_pd(dki), li = _mm256_set1_pd(d[kLI][l]);
#pragma GCC unroll 2
      for (int u = 0; u < VJ; ++u) {
        const __m256d V = load_first(values_kl + 32 * u, part(NJ, u));
        cij[u] = _mm256_add_pd(cij[u], _mm256_mul_pd(V, dkl));
        const __m256d rlj = _mm256_sub_pd(load_pairs(alj + 8 * u, part(NJ, u)), _mm256_mul_pd(V, ki));
        store_pairs(alj + 8 * u, rlj, part(NJ, u));
        rkj[u] = _mm256_sub_pd(rkj[u], _mm256_mul_pd(V, li));
      }
      __m256d sums = _mm256_setzero_pd();
#pragma GCC unroll 5
      for (int j = 0; j < NJ; ++j) {
        double x;
        std::memcpy(&x, values_kl + 8 * j, sizeof x);
        const __m256d D = _mm256_blend_pd(e[j], _mm256_set1_pd(dlj[j]), 0x4);
        sums = _mm256_add_pd(sums, _mm256_mul_pd(_mm256_set1_pd(x), D));
      }
      alignas(32) double s[4];
      _mm256_store_pd(s, sums);
      acc[kKL][2 * kl] += s[0];
      acc[kLI][2 * static_cast<int64_t>(l) + 1] -= s[1];
      xki -= s[2];
    }
    store_pair_vectors<NJ>(akj, rkj);
    *aki = xki;
  }
  store_pair_vectors<NJ>(acc[kIJ], cij);
}

template <int NI>
[[gnu::target("avx2")]] void contract_column_lanes_avx2(const unsigned char* values, const double* const* d,
                                                           double* const* acc, int32_t nL, int32_t nK,
                                                           int64_t plane) {
  using namespace lanes4;
  constexpr int VI = (NI + 3) / 4;
  __m256d cij[VI];
  load_pair_vectors<NI>(acc[kIJ], cij);
  const unsigned char* values_kl = values;
  for (int32_t k = 0; k < nK; ++k) {
    const double* dki = d[kKI] + NI * static_cast<int64_t>(k);
    double* akj = acc[kKJ] + 2 * static_cast<int64_t>(k) + 1;
    double* aki = acc[kKI] + 2 * NI * static_cast<int64_t>(k) + 1;
    __m256d xki[VI], e[NI];
    load_pair_vectors<NI>(aki, xki);
#pragma GCC unroll 5
    for (int i = 0; i < NI; ++i) e[i] = _mm256_setr_pd(d[kIJ][i], -dki[i], 0.0, 0.0);
    const __m256d kj = _mm256_set1_pd(d[kKJ][k]);
    // the (K,J) element stays in lane 2 over the l
    __m256d sums = _mm256_setr_pd(0.0, 0.0, *akj, 0.0);
    for (int32_t l = 0; l < nL; ++l, values_kl += 8 * plane) {
      const int64_t kl = static_cast<int64_t>(k) * nL + l;
      const double* dli = d[kLI] + NI * static_cast<int64_t>(l);
      double* alj = acc[kLJ] + 2 * static_cast<int64_t>(l) + 1;
      double* ali = acc[kLI] + 2 * NI * static_cast<int64_t>(l) + 1;
      const __m256d dkl = _mm256_set1_pd(d[kKL][kl]), lj = _mm256_set1_pd(d[kLJ][l]);
#pragma GCC unroll 2
      for (int w = 0; w < VI; ++w) {
        const __m256d V = load_first(values_kl + 32 * w, part(NI, w));
        cij[w] = _mm256_add_pd(cij[w], _mm256_mul_pd(V, dkl));
        const __m256d sli = _mm256_add_pd(_mm256_setzero_pd(), _mm256_mul_pd(V, kj));
        store_pairs(ali + 8 * w, _mm256_sub_pd(load_pairs(ali + 8 * w, part(NI, w)), sli), part(NI, w));
        xki[w] = _mm256_sub_pd(xki[w], _mm256_add_pd(_mm256_setzero_pd(), _mm256_mul_pd(V, lj)));
      }
      sums = _mm256_blend_pd(_mm256_setr_pd(0.0, *alj, 0.0, 0.0), sums, 0x4);
#pragma GCC unroll 5
      for (int i = 0; i < NI; ++i) {
        double x;
        std::memcpy(&x, values_kl + 8 * i, sizeof x);
        const __m256d D = _mm256_blend_pd(e[i], _mm256_set1_pd(-dli[i]), 0x4);
        sums = _mm256_add_pd(sums, _mm256_mul_pd(_mm256_set1_pd(x), D));
      }
      alignas(32) double s[4];
      _mm256_store_pd(s, sums);
      acc[kKL][2 * kl] += s[0];
      *alj = s[1];
    }
    store_pair_vectors<NI>(aki, xki);
    _mm_storel_pd(akj, _mm256_extractf128_pd(sums, 1));
  }
  store_pair_vectors<NI>(acc[kIJ], cij);
}
// Blocks of one value a plane (I and J s shells) with a d shell K or L:
// the l of each k take the lanes (plane after plane of the block). The
// (K,L) Coulomb elements and the (L,J) and (L,I) exchange elements are
// different elements lane by lane (the last two held in registers over the
// block); the (I,J) Coulomb element and the (K,J) and (K,I) exchange
// elements of each k add their products l after l, as the plane kernel
// does (the (K,L), (L,I) and (K,I) products from +0, as its sums start).
template <int NL>
[[gnu::target("avx2")]] void contract_point_lanes_avx2(const unsigned char* values, const double* const* d,
                                                          double* const* acc, int32_t, int32_t nK, int64_t plane) {
  using namespace lanes4;
  constexpr int VL = (NL + 3) / 4;
  const __m256d zero = _mm256_setzero_pd(), dij = _mm256_set1_pd(d[kIJ][0]);
  double cij = acc[kIJ][0];
  __m256d xlj[VL], xli[VL], dlj[VL], dli[VL];
  load_pair_vectors<NL>(acc[kLJ] + 1, xlj);
  load_pair_vectors<NL>(acc[kLI] + 1, xli);
#pragma GCC unroll 2
  for (int u = 0; u < VL; ++u) {
    dlj[u] = load_first(reinterpret_cast<const unsigned char*>(d[kLJ] + 4 * u), part(NL, u));
    dli[u] = load_first(reinterpret_cast<const unsigned char*>(d[kLI] + 4 * u), part(NL, u));
  }
  const unsigned char* values_k = values;
  for (int32_t k = 0; k < nK; ++k, values_k += 8 * plane * NL) {
    double* ckl = acc[kKL] + 2 * NL * static_cast<int64_t>(k);
    const double* dkl = d[kKL] + NL * static_cast<int64_t>(k);
    const __m256d ki = _mm256_set1_pd(d[kKI][k]), kj = _mm256_set1_pd(d[kKJ][k]);
    alignas(32) double pij[4 * VL], pkj[4 * VL], pki[4 * VL];
#pragma GCC unroll 2
    for (int u = 0; u < VL; ++u) {
      const unsigned char* at = values_k + 8 * plane * 4 * u;
      const __m256d V = plane == 1 ? load_first(at, part(NL, u)) : load_strided(at, static_cast<int>(plane), part(NL, u));
      const __m256d kl = _mm256_add_pd(load_pairs(ckl + 8 * u, part(NL, u)), _mm256_add_pd(zero, _mm256_mul_pd(V, dij)));
      store_pairs(ckl + 8 * u, kl, part(NL, u));
      _mm256_store_pd(pij + 4 * u,
                      _mm256_mul_pd(V, load_first(reinterpret_cast<const unsigned char*>(dkl + 4 * u), part(NL, u))));
      xlj[u] = _mm256_sub_pd(xlj[u], _mm256_mul_pd(V, ki));
      xli[u] = _mm256_sub_pd(xli[u], _mm256_add_pd(zero, _mm256_mul_pd(V, kj)));
      _mm256_store_pd(pkj + 4 * u, _mm256_mul_pd(V, dli[u]));
      _mm256_store_pd(pki + 4 * u, _mm256_add_pd(zero, _mm256_mul_pd(V, dlj[u])));
    }
    double rkj = acc[kKJ][2 * static_cast<int64_t>(k) + 1], rki = acc[kKI][2 * static_cast<int64_t>(k) + 1];
#pragma GCC unroll 5
    for (int l = 0; l < NL; ++l) {
      cij += pij[l];
      rkj -= pkj[l];
      rki -= pki[l];
    }
    acc[kKJ][2 * static_cast<int64_t>(k) + 1] = rkj;
    acc[kKI][2 * static_cast<int64_t>(k) + 1] = rki;
  }
  store_pair_vectors<NL>(acc[kLJ] + 1, xlj);
  store_pair_vectors<NL>(acc[kLI] + 1, xli);
  acc[kIJ][0] = cij;
}
#pragma GCC diagnostic pop

template <int S, int NI, int NJ>
[[gnu::target("avx512f")]] void contract_plane_avx512(const unsigned char* values, const double* const* d,
                                                      double* const* acc, int32_t nL, int32_t nK, int64_t plane) {
  // (planes of one row or column gain nothing from lanes:
  // BM_ContractPlanes)
  if constexpr (S == 1 && NI > 1 && NJ > 1) contract_plane_lanes_avx512<NI, NJ>(values, d, acc, nL, nK, plane);
  else contract_plane_body<S, NI, NJ, Same::kNone>(values, d, acc, nL, nK, plane, 1.0);
}

// The planes with I = J or K = L, taken times a factor.
template <int S, int NI, int NJ, Same C>
void contract_plane_same(const unsigned char* values, const double* const* d, double* const* acc, int32_t nL,
                         int32_t nK, int64_t plane, double factor) {
  contract_plane_body<S, NI, NJ, C>(values, d, acc, nL, nK, plane, factor);
}

template <int S, int NI, int NJ, Same C>
[[gnu::target("avx512f")]] void contract_plane_same_avx512(const unsigned char* values, const double* const* d,
                                                           double* const* acc, int32_t nL, int32_t nK,
                                                           int64_t plane, double factor) {
  contract_plane_body<S, NI, NJ, C>(values, d, acc, nL, nK, plane, factor);
}

using BlockKernel = JkBlockKernel;
using SameKernel = void (*)(const unsigned char*, const double* const*, double* const*, int32_t, int32_t, int64_t,
                            double);

// The vector forms a machine may run.
enum class Isa { kPlain, kAvx2, kAvx512 };

// The kernel of shape code Q (jk_block_shape): fixed for s and p shells, a
// plane for I and J of s, p or d shells, else none (the row kernels take the
// block).
template <int S, int Q, Isa A>
constexpr BlockKernel shape_kernel() {
  constexpr int cK = Q >> 6, cL = Q >> 4 & 3, cI = Q >> 2 & 3, cJ = Q & 3;
  constexpr int size[3] = {1, 3, 5};
  constexpr bool Wide = A == Isa::kAvx512;
  // with AVX2, closed-shell blocks of s, p and d shells take lanes unless
  // they are one plane of s and p shells or their planes one value; planes
  // of one value with a d shell K or L take the l in lanes
  // (BM_ContractPlanes, BM_ContractBlocks)
  constexpr bool avx2_lanes = A == Isa::kAvx2 && S == 1 && cK <= 2 && cL <= 2 && cI <= 2 && cJ <= 2 &&
                              (cI > 0 || cJ > 0) && (cI == 2 || cJ == 2 || cK > 0 || cL > 0);
  // closed-shell (I,J) planes of two p shells take the planes in lanes
  // where the block has more than one plane (BM_ContractPlanes)
  if constexpr (Wide && S == 1 && cI == 1 && cJ == 1 && (cK > 0 || cL > 0))
    return contract_plane_avx512<S, 3, 3>;
  else if constexpr (avx2_lanes && cI == 0)
    return contract_row_lanes_avx2<size[cJ]>;
  else if constexpr (avx2_lanes && cJ == 0)
    return contract_column_lanes_avx2<size[cI]>;
  else if constexpr (avx2_lanes)
    return contract_plane_lanes_avx2<size[cI], size[cJ]>;
  else if constexpr (A == Isa::kAvx2 && S == 1 && cI == 0 && cJ == 0 && cK <= 2 && cL <= 2 && (cK == 2 || cL == 2))
    return contract_point_lanes_avx2<size[cL]>;
  else if constexpr (cK <= 1 && cL <= 1 && cI <= 1 && cJ <= 1)
    return Wide ? contract_fixed_avx512<S, size[cK], size[cL], size[cI], size[cJ]>
                : contract_fixed<S, size[cK], size[cL], size[cI], size[cJ]>;
  else if constexpr (cI <= 2 && cJ <= 2)
    return Wide ? contract_plane_avx512<S, size[cI], size[cJ]> : contract_plane<S, size[cI], size[cJ]>;
  else
    return nullptr;
}

// The kernels by shape code, chosen once for the machine.
template <int S>
struct ShapeKernels {
  BlockKernel at[256];
  template <int... Q>
  void fill(Isa isa, std::integer_sequence<int, Q...>) {
    ((at[Q] = isa == Isa::kAvx512 ? shape_kernel<S, Q, Isa::kAvx512>()
              : isa == Isa::kAvx2 ? shape_kernel<S, Q, Isa::kAvx2>()
                                  : shape_kernel<S, Q, Isa::kPlain>()),
     ...);
  }
  explicit ShapeKernels(Isa isa) { fill(isa, std::make_integer_sequence<int, 256>{}); }
};

// The widest vector form this machine runs.
Isa machine_isa() {
  return RT_CPU_SUPPORTS("avx512f") ? Isa::kAvx512 : RT_CPU_SUPPORTS("avx2") ? Isa::kAvx2 : Isa::kPlain;
}

template <int S>
const ShapeKernels<S> shape_kernels{machine_isa()};

// The kernels of blocks with I = J (at[0]) or K = L (at[1]) by 4 I + J in
// size classes, for I and J of s, p or d shells (else null).
template <int S>
struct SameKernels {
  SameKernel at[2][16] = {};
  template <int... Q>
  void fill(Isa isa, std::integer_sequence<int, Q...>) {
    constexpr int size[3] = {1, 3, 5};
    const bool wide = isa == Isa::kAvx512;
    // with AVX2 the closed-shell planes of p and d shells I = J in lanes
    // (BM_ContractSamePlanes)
    ((at[0][Q] = Q >> 2 != (Q & 3) ? nullptr
                 : wide            ? contract_plane_same_avx512<S, size[Q >> 2], size[Q >> 2], Same::kIJ>
                 : isa == Isa::kAvx2 && S == 1 && Q != 0 ? contract_plane_same_lanes_avx2<size[Q >> 2]>
                                                         : contract_plane_same<S, size[Q >> 2], size[Q >> 2], Same::kIJ>),
     ...);
    ((at[1][Q] = wide ? contract_plane_same_avx512<S, size[Q >> 2], size[Q & 3], Same::kKL>
                      : contract_plane_same<S, size[Q >> 2], size[Q & 3], Same::kKL>),
     ...);
  }
  SameKernels() { fill(machine_isa(), std::integer_sequence<int, 0, 1, 2, 4, 5, 6, 8, 9, 10>{}); }
};

template <int S>
const SameKernels<S> same_kernels;

// The row kernels for a block that no shape kernel takes.
template <int S, bool Scaled>
inline void contract_rows_any(const unsigned char* values, const double* const* d, double* const* acc, int32_t nJ,
                              int32_t nI, int32_t nL, int32_t nK, int64_t plane, double factor, bool distinct) {
  if (!distinct || (S == 1 && nJ != 1)) {
    contract_rows<S, 0, Scaled>(values, d, acc, nJ, nI, nL, nK, plane, factor);
    return;
  }
  switch (nJ) {
    case 1: contract_rows<S, 1, Scaled>(values, d, acc, nJ, nI, nL, nK, plane, factor); break;
    case 3: contract_rows<S, 3, Scaled>(values, d, acc, nJ, nI, nL, nK, plane, factor); break;
    case 5: contract_rows<S, 5, Scaled>(values, d, acc, nJ, nI, nL, nK, plane, factor); break;
    default: contract_rows<S, 0, Scaled>(values, d, acc, nJ, nI, nL, nK, plane, factor); break;
  }
}

// The weighted blocks, out of line (in a direct build of s, p and d shells
// these are all the blocks that walk rows; the dispatch of the others stays
// short).
template <int S>
[[gnu::noinline]] void contract_rows_scaled(const unsigned char* values, const double* const* d, double* const* acc,
                                            int32_t nJ, int32_t nI, int32_t nL, int32_t nK, int64_t plane,
                                            double factor, bool distinct) {
  contract_rows_any<S, true>(values, d, acc, nJ, nI, nL, nK, plane, factor, distinct);
}

// Blocks of s, p and d shells with four distinct exchange blocks and (K,L)
// != (I,J) take the kernels by shape; the rest walk rows. There the register
// rows pay for the open shell (two exchange sets per row: about 1.6x in
// bench_block_kernels); closed-shell rows only for rows of one function (an
// s shell J: 8 % fewer instructions and about 8 % faster in
// BM_ContractBlocks<1>; rows of 3 or 5 are slower in registers). Blocks
// with I = J or K = L (not both) of s, p and d shells I and J take their
// planes, with the factor (in a direct build most weighted quartets). Any
// other block taken times a factor other than 1 walks rows with the factor
// (the weighted quartets of a direct build with K = L and I = J, or (K,L) =
// (I,J)).
template <int S>
[[gnu::noinline]] void contract_rows_jk_any(const unsigned char* values, const double* const* d, double* const* acc,
                                            int32_t nJ, int32_t nI, int32_t nL, int32_t nK, int64_t plane,
                                            double factor) {
  const bool same_ij = acc[kLJ] == acc[kLI], same_kl = acc[kLJ] == acc[kKJ];
  const bool distinct = !same_kl && !same_ij;  // K != L and I != J
  if (same_ij != same_kl && acc[kIJ] != acc[kKL])
    if (const SameKernel f = same_kernels<S>.at[same_kl][jk_block_shape(1, 1, nI, nJ) & 15]) {
      f(values, d, acc, nL, nK, plane, factor);
      return;
    }
  if (factor != 1.0) {
    contract_rows_scaled<S>(values, d, acc, nJ, nI, nL, nK, plane, factor, distinct);
    return;
  }
  if (distinct && acc[kIJ] != acc[kKL]) {
    if (const BlockKernel f = shape_kernels<S>.at[jk_block_shape(nK, nL, nI, nJ)]) {
      f(values, d, acc, nL, nK, plane);
      return;
    }
  }
  contract_rows_any<S, false>(values, d, acc, nJ, nI, nL, nK, plane, 1.0, distinct);
}

// The choice of contract_rows_jk_any, with the commonest case first and in
// line: a block with factor 1, four distinct exchange blocks and (K,L) !=
// (I,J) goes to its shape kernel straight away (the stored blocks are
// about 20 values each on average, so the call frame of the full choice
// costs as much as many of the kernels). Any other block takes the full
// choice, out of line.
template <int S>
[[gnu::always_inline]] inline void contract_rows_jk(const unsigned char* values, const double* const* d,
                                                    double* const* acc, int32_t nJ, int32_t nI, int32_t nL,
                                                    int32_t nK, int64_t plane, double factor) {
  const double* const lj = acc[kLJ];
  if (lj != acc[kLI] && lj != acc[kKJ] && acc[kIJ] != acc[kKL] && factor == 1.0)
    if (const BlockKernel f = shape_kernels<S>.at[jk_block_shape(nK, nL, nI, nJ)]) {
      f(values, d, acc, nL, nK, plane);
      return;
    }
  contract_rows_jk_any<S>(values, d, acc, nJ, nI, nL, nK, plane, factor);
}

}  // namespace

const JkBlockKernel* jk_block_kernels_jk(int32_t sets) {
  return sets == 2 ? shape_kernels<2>.at : shape_kernels<1>.at;
}

const JkBlockKernel* jk_block_kernels_jk_form(int32_t sets, int32_t form) {
  if (form < 0 || form > static_cast<int32_t>(machine_isa())) return nullptr;
  static const ShapeKernels<1> closed[3] = {ShapeKernels<1>{Isa::kPlain}, ShapeKernels<1>{Isa::kAvx2},
                                            ShapeKernels<1>{Isa::kAvx512}};
  static const ShapeKernels<2> open[3] = {ShapeKernels<2>{Isa::kPlain}, ShapeKernels<2>{Isa::kAvx2},
                                          ShapeKernels<2>{Isa::kAvx512}};
  return sets == 2 ? open[form].at : closed[form].at;
}

void jk_contract_block_jk(const double* values, const double* const* d, double* const* acc, int32_t nJ,
                          int32_t nI, int32_t nL, int32_t nK, double factor, int64_t plane) {
  contract_rows_jk<1>(reinterpret_cast<const unsigned char*>(values), d, acc, nJ, nI, nL, nK,
                      plane > 0 ? plane : int64_t{nI} * nJ, factor);
}

void jk_contract_block_jk_uhf(const double* values, const double* const* d, double* const* acc, int32_t nJ,
                              int32_t nI, int32_t nL, int32_t nK, double factor, int64_t plane) {
  contract_rows_jk<2>(reinterpret_cast<const unsigned char*>(values), d, acc, nJ, nI, nL, nK,
                      plane > 0 ? plane : int64_t{nI} * nJ, factor);
}

namespace {

// Value j of a block at any byte address.
[[gnu::always_inline]] inline double value_at(const unsigned char* values, int64_t j) {
  double x;
  std::memcpy(&x, values + 8 * j, sizeof x);
  return x;
}

// Row l of the (L,J) block and row k of the (K,J) block at set c of S, the
// densities and the accumulators.
struct ExchangeRows {
  const double *dlj, *dkj;
  double *alj, *akj;
};
inline ExchangeRows exchange_rows(const double* const* d, double* const* acc, int32_t k, int32_t l, int32_t nJ,
                                  int64_t S, int64_t c) {
  const int64_t lj = S * int64_t{l} * nJ + c, kj = S * int64_t{k} * nJ + c;
  return {d[kLJ] + lj, d[kKJ] + kj, acc[kLJ] + lj, acc[kKJ] + kj};
}

// jk_contract_block_fock_multi (and its open-shell form) when the six shell
// pairs are six different blocks: then every accumulator element is met by
// one kind of update only, so each element may be held in a register while
// its updates run, in the same order and with the same operations as in
// memory. The (K,L) element is held over the (I,J) plane of each (k, l),
// the (L,I) and (K,I) elements over each row; the (I,J), (L,J) and (K,J)
// rows are updated in place. The sets are independent (no update mixes
// two): set c of S is taken on its own (Coulomb factor 4), the forms below
// take sets two to a vector. The results are bit for bit those of the
// value-by-value walk. Values at any byte address; NK, NL, NI, NJ > 0: the
// sizes known at compile time.
template <int NK = 0, int NL = 0, int NI = 0, int NJ = 0>
void fock_multi_rows(const unsigned char* values, const double* const* d, double* const* acc, int32_t nJ_run,
                     int32_t nI_run, int32_t nL_run, int32_t nK_run, int64_t S, int64_t c) {
  const int32_t nJ = NJ > 0 ? NJ : nJ_run, nI = NI > 0 ? NI : nI_run;
  const int32_t nL = NL > 0 ? NL : nL_run, nK = NK > 0 ? NK : nK_run;
  const unsigned char* v = values;
  for (int32_t k = 0; k < nK; ++k)
    for (int32_t l = 0; l < nL; ++l) {
      const int64_t kl = S * (int64_t{k} * nL + l) + c;
      const double dkl = d[kKL][kl];
      double akl = acc[kKL][kl];
      const auto [dlj, dkj, alj, akj] = exchange_rows(d, acc, k, l, nJ, S, c);
      for (int32_t i = 0; i < nI; ++i, v += 8 * nJ) {
        const int64_t li = S * (int64_t{l} * nI + i) + c, ki = S * (int64_t{k} * nI + i) + c;
        const double dki = d[kKI][ki], dli = d[kLI][li];
        double ali = acc[kLI][li], aki = acc[kKI][ki];
        const double* dij = d[kIJ] + S * int64_t{i} * nJ + c;
        double* aij = acc[kIJ] + S * int64_t{i} * nJ + c;
        for (int32_t j = 0; j < nJ; ++j) {
          const double V = value_at(v, j), Vc = 4.0 * V;
          const int64_t js = S * j;
          aij[js] += Vc * dkl;
          akl += Vc * dij[js];
          alj[js] -= V * dki;
          ali -= V * dkj[js];
          akj[js] -= V * dli;
          aki -= V * dlj[js];
        }
        acc[kLI][li] = ali, acc[kKI][ki] = aki;
      }
      acc[kKL][kl] = akl;
    }
}

// One set (S = 1) of a block of six distinct shell pairs.
template <int NK, int NL, int NI, int NJ>
void fock_multi_rows_one(const unsigned char* values, const double* const* d, double* const* acc, int32_t nJ,
                         int32_t nI, int32_t nL, int32_t nK) {
  fock_multi_rows<NK, NL, NI, NJ>(values, d, acc, nJ, nI, nL, nK, 1, 0);
}

// The density of the Coulomb products of a pair of sets in two lanes: the
// lanes themselves (Spins 1), or an alpha-beta pair's sum in both (Spins 2:
// a + b in one lane, b + a in the other, the same number).
template <int Spins>
[[gnu::always_inline]] inline __m128d lane_spin_sum(__m128d x) {
  if constexpr (Spins == 1) return x;
  else return _mm_add_pd(x, _mm_shuffle_pd(x, x, 1));
}

// The rows of one (k, l, i) that a value's updates meet in memory: the
// densities (I,J) i, (K,J) k, (L,J) l and the accumulators (I,J) i, (L,J) l,
// (K,J) k.
struct PairRows {
  const double *dij, *dkj, *dlj;
  double *aij, *alj, *akj;
};

// The six updates of one value V (Vc: V times the Coulomb factor) for a
// pair of sets at `at` along the rows, the (K,L), (L,I) and (K,I)
// accumulators in registers.
template <int Spins>
[[gnu::always_inline]] inline void pair_value_updates(const PairRows& r, int64_t at, __m128d V, __m128d Vc,
                                                      __m128d dkl, __m128d dki, __m128d dli, __m128d& akl,
                                                      __m128d& ali, __m128d& aki) {
  _mm_storeu_pd(r.aij + at, _mm_add_pd(_mm_loadu_pd(r.aij + at), _mm_mul_pd(Vc, dkl)));
  akl = _mm_add_pd(akl, _mm_mul_pd(Vc, lane_spin_sum<Spins>(_mm_loadu_pd(r.dij + at))));
  _mm_storeu_pd(r.alj + at, _mm_sub_pd(_mm_loadu_pd(r.alj + at), _mm_mul_pd(V, dki)));
  ali = _mm_sub_pd(ali, _mm_mul_pd(V, _mm_loadu_pd(r.dkj + at)));
  _mm_storeu_pd(r.akj + at, _mm_sub_pd(_mm_loadu_pd(r.akj + at), _mm_mul_pd(V, dli)));
  aki = _mm_sub_pd(aki, _mm_mul_pd(V, _mm_loadu_pd(r.dlj + at)));
}

// fock_multi_rows for sets c .. c + 2P - 1 of S at once, two sets to
// a 128-bit vector (the sets of an element lie side by side): each lane
// takes the operations of its set in the same order as the scalar form, so
// every set's results are bit for bit its own. Spins 2: the two lanes are an
// alpha-beta pair and the Coulomb products take the pair's sum. NJ > 0: the
// row length known at compile time.
template <int Spins, int NJ, int P>
void fock_multi_rows_pairs(const unsigned char* values, const double* const* d, double* const* acc, int32_t nJ_run,
                           int32_t nI, int32_t nL, int32_t nK, int64_t S, int64_t c) {
  const int32_t nJ = NJ > 0 ? NJ : nJ_run;
  const __m128d four = _mm_set1_pd(Spins == 1 ? 4.0 : 2.0);
  const unsigned char* v = values;
  for (int32_t k = 0; k < nK; ++k)
    for (int32_t l = 0; l < nL; ++l) {
      const int64_t kl = S * (int64_t{k} * nL + l) + c;
      __m128d dkl[P], akl[P];
      for (int p = 0; p < P; ++p) {
        dkl[p] = lane_spin_sum<Spins>(_mm_loadu_pd(d[kKL] + kl + 2 * p));
        akl[p] = _mm_loadu_pd(acc[kKL] + kl + 2 * p);
      }
      const auto [dlj, dkj, alj, akj] = exchange_rows(d, acc, k, l, nJ, S, c);
      for (int32_t i = 0; i < nI; ++i, v += 8 * nJ) {
        const int64_t li = S * (int64_t{l} * nI + i) + c, ki = S * (int64_t{k} * nI + i) + c;
        __m128d dki[P], dli[P], ali[P], aki[P];
        for (int p = 0; p < P; ++p) {
          dki[p] = _mm_loadu_pd(d[kKI] + ki + 2 * p), dli[p] = _mm_loadu_pd(d[kLI] + li + 2 * p);
          ali[p] = _mm_loadu_pd(acc[kLI] + li + 2 * p), aki[p] = _mm_loadu_pd(acc[kKI] + ki + 2 * p);
        }
        const double* dij = d[kIJ] + S * int64_t{i} * nJ + c;
        double* aij = acc[kIJ] + S * int64_t{i} * nJ + c;
        for (int32_t j = 0; j < nJ; ++j) {
          const __m128d V = _mm_set1_pd(value_at(v, j)), Vc = _mm_mul_pd(four, V);
          for (int p = 0; p < P; ++p)
            pair_value_updates<Spins>({dij, dkj, dlj, aij, alj, akj}, S * j + 2 * p, V, Vc, dkl[p], dki[p], dli[p],
                                      akl[p], ali[p], aki[p]);
        }
        for (int p = 0; p < P; ++p) {
          _mm_storeu_pd(acc[kLI] + li + 2 * p, ali[p]);
          _mm_storeu_pd(acc[kKI] + ki + 2 * p, aki[p]);
        }
      }
      for (int p = 0; p < P; ++p) _mm_storeu_pd(acc[kKL] + kl + 2 * p, akl[p]);
    }
}

template <int Spins, int P>
void fock_multi_rows_pairs_any(const unsigned char* values, const double* const* d, double* const* acc, int32_t nJ,
                               int32_t nI, int32_t nL, int32_t nK, int64_t S, int64_t c) {
  switch (nJ) {
    case 1: return fock_multi_rows_pairs<Spins, 1, P>(values, d, acc, nJ, nI, nL, nK, S, c);
    case 3: return fock_multi_rows_pairs<Spins, 3, P>(values, d, acc, nJ, nI, nL, nK, S, c);
    case 5: return fock_multi_rows_pairs<Spins, 5, P>(values, d, acc, nJ, nI, nL, nK, S, c);
    default: return fock_multi_rows_pairs<Spins, 0, P>(values, d, acc, nJ, nI, nL, nK, S, c);
  }
}

// lane_spin_sum on both 128-bit halves.
template <int Spins>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d lane_spin_sum4(__m256d x) {
  if constexpr (Spins == 1) return x;
  else return _mm256_add_pd(x, _mm256_permute_pd(x, 0b0101));
}
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d both_halves(__m128d x) {
  return _mm256_insertf128_pd(_mm256_castpd128_pd256(x), x, 1);
}
// a + low half, then + high half (a - low, then - high).
[[gnu::target("avx2"), gnu::always_inline]] inline __m128d add_halves(__m128d a, __m256d x) {
  return _mm_add_pd(_mm_add_pd(a, _mm256_castpd256_pd128(x)), _mm256_extractf128_pd(x, 1));
}
[[gnu::target("avx2"), gnu::always_inline]] inline __m128d sub_halves(__m128d a, __m256d x) {
  return _mm_sub_pd(_mm_sub_pd(a, _mm256_castpd256_pd128(x)), _mm256_extractf128_pd(x, 1));
}

// fock_multi_rows_pairs<Spins, NJ, 1> for exactly two sets (S = 2: two
// closed-shell densities or one alpha-beta pair) in AVX2: elements j and
// j + 1 of a row, both sets, lie side by side and take one 256-bit vector
// for the row updates and the products; the register accumulators take the
// two products one after the other (j, then j + 1), as the scalar form
// adds them. A last odd element takes the 128-bit form. NK, NL, NI, NJ > 0:
// the sizes known at compile time (one copy of the loops per block shape,
// whose branches the machine then predicts).
template <int Spins, int NK, int NL, int NI, int NJ>
[[gnu::target("avx2")]] void fock_multi_rows_two_avx2(const unsigned char* values, const double* const* d,
                                                      double* const* acc, int32_t nJ_run, int32_t nI_run,
                                                      int32_t nL_run, int32_t nK_run) {
  constexpr int64_t S = 2;
  const int32_t nJ = NJ > 0 ? NJ : nJ_run, nI = NI > 0 ? NI : nI_run;
  const int32_t nL = NL > 0 ? NL : nL_run, nK = NK > 0 ? NK : nK_run;
  const double factor = Spins == 1 ? 4.0 : 2.0;
  const __m128d four = _mm_set1_pd(factor);
  const __m256d four4 = _mm256_set1_pd(factor);
  const unsigned char* v = values;
  for (int32_t k = 0; k < nK; ++k)
    for (int32_t l = 0; l < nL; ++l) {
      const int64_t kl = S * (int64_t{k} * nL + l);
      const __m128d dkl = lane_spin_sum<Spins>(_mm_loadu_pd(d[kKL] + kl));
      const __m256d dkl4 = both_halves(dkl);
      __m128d akl = _mm_loadu_pd(acc[kKL] + kl);
      const auto [dlj, dkj, alj, akj] = exchange_rows(d, acc, k, l, nJ, S, 0);
      for (int32_t i = 0; i < nI; ++i, v += 8 * nJ) {
        const int64_t li = S * (int64_t{l} * nI + i), ki = S * (int64_t{k} * nI + i);
        const __m128d dki = _mm_loadu_pd(d[kKI] + ki), dli = _mm_loadu_pd(d[kLI] + li);
        const __m256d dki4 = both_halves(dki), dli4 = both_halves(dli);
        __m128d ali = _mm_loadu_pd(acc[kLI] + li), aki = _mm_loadu_pd(acc[kKI] + ki);
        const double* dij = d[kIJ] + S * int64_t{i} * nJ;
        double* aij = acc[kIJ] + S * int64_t{i} * nJ;
        int32_t j = 0;
        for (; j + 2 <= nJ; j += 2) {
          const __m256d V = _mm256_permute4x64_pd(_mm256_castpd128_pd256(_mm_loadu_pd(reinterpret_cast<const double*>(v + 8 * j))), 0x50);
          const __m256d Vc = _mm256_mul_pd(four4, V);
          const int64_t at = S * j;
          _mm256_storeu_pd(aij + at, _mm256_add_pd(_mm256_loadu_pd(aij + at), _mm256_mul_pd(Vc, dkl4)));
          akl = add_halves(akl, _mm256_mul_pd(Vc, lane_spin_sum4<Spins>(_mm256_loadu_pd(dij + at))));
          _mm256_storeu_pd(alj + at, _mm256_sub_pd(_mm256_loadu_pd(alj + at), _mm256_mul_pd(V, dki4)));
          ali = sub_halves(ali, _mm256_mul_pd(V, _mm256_loadu_pd(dkj + at)));
          _mm256_storeu_pd(akj + at, _mm256_sub_pd(_mm256_loadu_pd(akj + at), _mm256_mul_pd(V, dli4)));
          aki = sub_halves(aki, _mm256_mul_pd(V, _mm256_loadu_pd(dlj + at)));
        }
        if (j < nJ) {
          const __m128d V = _mm_set1_pd(value_at(v, j)), Vc = _mm_mul_pd(four, V);
          pair_value_updates<Spins>({dij, dkj, dlj, aij, alj, akj}, S * j, V, Vc, dkl, dki, dli, akl, ali, aki);
        }
        _mm_storeu_pd(acc[kLI] + li, ali);
        _mm_storeu_pd(acc[kKI] + ki, aki);
      }
      _mm_storeu_pd(acc[kKL] + kl, akl);
    }
}

// The form of the two-set rows: 1 AVX2 where this machine runs it, 0 the
// 128-bit form (jk_fock_multi_form).
int fock_multi_form = machine_isa() != Isa::kPlain ? 1 : 0;

template <int S, int Spins, int NK, int NL, int NI, int NJ>
void fock_multi_walk(const unsigned char* values, const double* const* d, double* const* acc, int32_t nJ_run,
                     int32_t nI_run, int32_t nL_run, int32_t nK_run);

// A block of one-function J shells as one of one-function I shells: with
// nJ = 1 the (I,J), (L,I) and (K,I) blocks are rows along i and the (L,J)
// and (K,J) blocks single elements, so the block is the one of rows nI long
// with the (L,J) and (L,I), (K,J) and (K,I) slots exchanged: the same
// updates of the same elements in the same order, with i in the vector
// lanes.
template <int S, int Spins, int NK, int NL, int NI>
void fock_multi_rows_column(const unsigned char* values, const double* const* d, double* const* acc, int32_t,
                            int32_t nI, int32_t nL, int32_t nK) {
  const double* const e[6] = {d[kIJ], d[kKL], d[kLI], d[kLJ], d[kKI], d[kKJ]};
  double* const b[6] = {acc[kIJ], acc[kKL], acc[kLI], acc[kLJ], acc[kKI], acc[kKJ]};
  if constexpr (S == 1) fock_multi_rows_one<NK, NL, 1, NI>(values, e, b, nI, 1, nL, nK);
  else fock_multi_rows_two_avx2<Spins, NK, NL, 1, NI>(values, e, b, nI, 1, nL, nK);
}

// The one- and two-set kernels (S sets: one closed-shell density, two or an
// alpha-beta pair) by shape code (jk_block_shape): s, p and d shells of
// compile-time sizes, any other shape the run-time sizes; the rows of
// blocks of six distinct shell pairs (Walk false; two sets in AVX2) or the
// stepped walk of coinciding ones (Walk true).
using MultiRowsKernel = void (*)(const unsigned char*, const double* const*, double* const*, int32_t, int32_t,
                                 int32_t, int32_t);
template <int S, int Spins, bool Walk>
struct SetKernels {
  MultiRowsKernel at[256];
  template <int... Q>
  constexpr explicit SetKernels(std::integer_sequence<int, Q...>) : at{shape<Q>()...} {}
  template <int Q>
  static constexpr MultiRowsKernel shape() {
    constexpr int cK = Q >> 6, cL = Q >> 4 & 3, cI = Q >> 2 & 3, cJ = Q & 3;
    constexpr int size[4] = {1, 3, 5, 0};
    constexpr bool any = cK == 3 || cL == 3 || cI == 3 || cJ == 3;
    constexpr int nK = any ? 0 : size[cK], nL = any ? 0 : size[cL], nI = any ? 0 : size[cI], nJ = any ? 0 : size[cJ];
    if constexpr (Walk) return fock_multi_walk<S, Spins, nK, nL, nI, nJ>;
    else if constexpr (nJ == 1 && nI > 1) return fock_multi_rows_column<S, Spins, nK, nL, nI>;
    else if constexpr (S == 1) return fock_multi_rows_one<nK, nL, nI, nJ>;
    else return fock_multi_rows_two_avx2<Spins, nK, nL, nI, nJ>;
  }
};
template <int S, int Spins, bool Walk>
constexpr SetKernels<S, Spins, Walk> set_kernels{std::make_integer_sequence<int, 256>{}};

// Two sets (S = 2) of a block of six distinct shell pairs.
template <int Spins>
void fock_multi_rows_two(const unsigned char* values, const double* const* d, double* const* acc, int32_t nJ, int32_t nI,
                         int32_t nL, int32_t nK) {
  if (fock_multi_form == 0) return fock_multi_rows_pairs_any<Spins, 1>(values, d, acc, nJ, nI, nL, nK, 2, 0);
  set_kernels<2, Spins, false>.at[jk_block_shape(nK, nL, nI, nJ)](values, d, acc, nJ, nI, nL, nK);
}

// The value-by-value walk of jk_contract_block_fock_multi_reference for
// blocks whose shell pairs coincide, with the element positions stepped
// along each row instead of formed for every value, and the density
// elements of a value read before its updates (the densities are never
// written). Every accumulator element receives the same updates in the same
// order as in the reference walk, so the results are bit for bit its own.
// S sets, all of a value before the next (as the reference takes them);
// Spins 2: S / 2 alpha-beta pairs, as jk_contract_block_fock_multi_uhf_reference
// takes them. NK, NL, NI, NJ > 0: the sizes known at compile time.
template <int S, int Spins = 1, int NK = 0, int NL = 0, int NI = 0, int NJ = 0>
void fock_multi_walk(const unsigned char* values, const double* const* d, double* const* acc, int32_t nJ_run,
                     int32_t nI_run, int32_t nL_run, int32_t nK_run) {
  const int32_t nJ = NJ > 0 ? NJ : nJ_run, nI = NI > 0 ? NI : nI_run;
  const int32_t nL = NL > 0 ? NL : nL_run, nK = NK > 0 ? NK : nK_run;
  const unsigned char* v = values;
  for (int32_t k = 0; k < nK; ++k)
    for (int32_t l = 0; l < nL; ++l) {
      const int64_t kl = S * (int64_t{k} * nL + l);
      const double* dkl = d[kKL] + kl;
      double* akl = acc[kKL] + kl;
      const double* dlj = d[kLJ] + S * int64_t{l} * nJ;
      const double* dkj = d[kKJ] + S * int64_t{k} * nJ;
      double* alj = acc[kLJ] + S * int64_t{l} * nJ;
      double* akj = acc[kKJ] + S * int64_t{k} * nJ;
      for (int32_t i = 0; i < nI; ++i, v += 8 * nJ) {
        const int64_t li = S * (int64_t{l} * nI + i), ki = S * (int64_t{k} * nI + i);
        const double* dli = d[kLI] + li;
        const double* dki = d[kKI] + ki;
        double* ali = acc[kLI] + li;
        double* aki = acc[kKI] + ki;
        const double* dij = d[kIJ] + S * int64_t{i} * nJ;
        double* aij = acc[kIJ] + S * int64_t{i} * nJ;
        for (int32_t j = 0; j < nJ; ++j) {
          const double V = value_at(v, j), V4 = 4.0 * V;
          const int64_t js = S * int64_t{j};
          // sets 2p and 2p + 1 in the two lanes of a vector, in the scalar
          // order of updates within each lane; an odd last set alone
          constexpr int P = S / 2;
          static_assert(Spins == 1 || S % 2 == 0);
          if constexpr (P > 0) {
            const __m128d Vv = _mm_set1_pd(V), V4v = _mm_set1_pd(Spins == 1 ? V4 : 2.0 * V);
            __m128d xkl[P], xij[P], xki[P], xkj[P], xli[P], xlj[P];
            for (int p = 0; p < P; ++p) {
              xkl[p] = _mm_loadu_pd(dkl + 2 * p), xij[p] = _mm_loadu_pd(dij + js + 2 * p);
              xki[p] = _mm_loadu_pd(dki + 2 * p), xkj[p] = _mm_loadu_pd(dkj + js + 2 * p);
              xli[p] = _mm_loadu_pd(dli + 2 * p), xlj[p] = _mm_loadu_pd(dlj + js + 2 * p);
            }
            const auto add = [](double* at, __m128d x) { _mm_storeu_pd(at, _mm_add_pd(_mm_loadu_pd(at), x)); };
            const auto sub = [](double* at, __m128d x) { _mm_storeu_pd(at, _mm_sub_pd(_mm_loadu_pd(at), x)); };
            for (int p = 0; p < P; ++p) {
              add(aij + js + 2 * p, _mm_mul_pd(V4v, lane_spin_sum<Spins>(xkl[p])));
              add(akl + 2 * p, _mm_mul_pd(V4v, lane_spin_sum<Spins>(xij[p])));
              sub(alj + js + 2 * p, _mm_mul_pd(Vv, xki[p]));
              sub(ali + 2 * p, _mm_mul_pd(Vv, xkj[p]));
              sub(akj + js + 2 * p, _mm_mul_pd(Vv, xli[p]));
              sub(aki + 2 * p, _mm_mul_pd(Vv, xlj[p]));
            }
          }
          constexpr int C0 = 2 * P;
          double xkl[S], xij[S], xki[S], xkj[S], xli[S], xlj[S];
          for (int c = C0; c < S; ++c) {
            xkl[c] = dkl[c], xij[c] = dij[js + c], xki[c] = dki[c];
            xkj[c] = dkj[js + c], xli[c] = dli[c], xlj[c] = dlj[js + c];
          }
          for (int c = C0; c < S; ++c) {
            aij[js + c] += V4 * xkl[c];
            akl[c] += V4 * xij[c];
            alj[js + c] -= V * xki[c];
            ali[c] -= V * xkj[c];
            akj[js + c] -= V * xli[c];
            aki[c] -= V * xlj[c];
          }
        }
      }
    }
}

// (one branch on the fifteen comparisons)
bool six_blocks_differ(const double* const* acc) {
  bool same = false;
#pragma GCC unroll 6
  for (int p = 0; p < 6; ++p)
#pragma GCC unroll 6
    for (int q = p + 1; q < 6; ++q) same |= acc[p] == acc[q];
  return !same;
}

}  // namespace

void jk_contract_block_fock_multi(const double* values, const double* const* d, double* const* acc, int32_t nJ,
                                  int32_t nI, int32_t nL, int32_t nK, int32_t count) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(values);
  if (six_blocks_differ(acc)) {
    // sets four, then two at a time, a last odd one alone
    if (count == 1) return set_kernels<1, 1, false>.at[jk_block_shape(nK, nL, nI, nJ)](bytes, d, acc, nJ, nI, nL, nK);
    if (count == 2) return fock_multi_rows_two<1>(bytes, d, acc, nJ, nI, nL, nK);
    int64_t c = 0;
    for (; c + 4 <= count; c += 4) fock_multi_rows_pairs_any<1, 2>(bytes, d, acc, nJ, nI, nL, nK, count, c);
    for (; c + 2 <= count; c += 2) fock_multi_rows_pairs_any<1, 1>(bytes, d, acc, nJ, nI, nL, nK, count, c);
    if (c < count) fock_multi_rows(bytes, d, acc, nJ, nI, nL, nK, count, c);
    return;
  }
  switch (count) {
    case 1: return set_kernels<1, 1, true>.at[jk_block_shape(nK, nL, nI, nJ)](bytes, d, acc, nJ, nI, nL, nK);
    case 2: return set_kernels<2, 1, true>.at[jk_block_shape(nK, nL, nI, nJ)](bytes, d, acc, nJ, nI, nL, nK);
    case 3: return fock_multi_walk<3>(bytes, d, acc, nJ, nI, nL, nK);
    case 4: return fock_multi_walk<4>(bytes, d, acc, nJ, nI, nL, nK);
    default: jk_contract_block_fock_multi_reference(values, d, acc, nJ, nI, nL, nK, count);
  }
}

int32_t jk_fock_multi_form(int32_t form) {
  const int32_t before = fock_multi_form;
  if (form == 0 || machine_isa() != Isa::kPlain) fock_multi_form = form != 0 ? 1 : 0;
  return before;
}

void jk_contract_block_fock_multi_reference(const double* values, const double* const* d, double* const* acc,
                                            int32_t nJ, int32_t nI, int32_t nL, int32_t nK, int32_t count) {
  const int64_t S = count;
  for_each_value<6>(values, d, acc, S, S, nJ, nI, nL, nK, [S](double V, const Element<6>& e) {
    const double V4 = 4.0 * V;
    for (int64_t c = 0; c < S; ++c) {
      e.a[kIJ][c] += V4 * e.d[kKL][c];
      e.a[kKL][c] += V4 * e.d[kIJ][c];
      exchange_four(e, V, c, c);
    }
  });
}

void jk_contract_block_fock_multi_uhf(const double* values, const double* const* d, double* const* acc,
                                      int32_t nJ, int32_t nI, int32_t nL, int32_t nK, int32_t count) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(values);
  if (six_blocks_differ(acc)) {
    // two alpha-beta pairs at a time, a last odd one alone
    if (count == 1) return fock_multi_rows_two<2>(bytes, d, acc, nJ, nI, nL, nK);
    const int64_t S = 2 * static_cast<int64_t>(count);
    int64_t c = 0;
    for (; c + 4 <= S; c += 4) fock_multi_rows_pairs_any<2, 2>(bytes, d, acc, nJ, nI, nL, nK, S, c);
    if (c < S) fock_multi_rows_pairs_any<2, 1>(bytes, d, acc, nJ, nI, nL, nK, S, c);
    return;
  }
  switch (count) {
    case 1: return set_kernels<2, 2, true>.at[jk_block_shape(nK, nL, nI, nJ)](bytes, d, acc, nJ, nI, nL, nK);
    case 2: return fock_multi_walk<4, 2>(bytes, d, acc, nJ, nI, nL, nK);
    default: jk_contract_block_fock_multi_uhf_reference(values, d, acc, nJ, nI, nL, nK, count);
  }
}

void jk_contract_block_fock_multi_uhf_reference(const double* values, const double* const* d, double* const* acc,
                                                int32_t nJ, int32_t nI, int32_t nL, int32_t nK, int32_t count) {
  const int64_t S = 2 * static_cast<int64_t>(count);
  for_each_value<6>(values, d, acc, S, S, nJ, nI, nL, nK, [S](double V, const Element<6>& e) {
    const double V2 = 2.0 * V;
    for (int64_t c = 0; c < S; c += 2) {
      const double cij = V2 * (e.d[kKL][c] + e.d[kKL][c + 1]);
      const double ckl = V2 * (e.d[kIJ][c] + e.d[kIJ][c + 1]);
      for (int64_t s = c; s < c + 2; ++s) {
        e.a[kIJ][s] += cij;
        e.a[kKL][s] += ckl;
        exchange_four(e, V, s, s);
      }
    }
  });
}

void jk_contract_block_fock_square(const double* values, const double* const* d, double* const* acc, int32_t nJ,
                                   int32_t nI, int32_t nL, int32_t nK, int32_t count) {
  const int64_t S = count;
  for_each_value<12>(values, d, acc, S, S, nJ, nI, nL, nK, [S](double V, const Element<12>& e) {
    const double V2 = 2.0 * V;
    for (int64_t c = 0; c < S; ++c) {
      const double cij = V2 * (e.d[sKL][c] + e.d[sLK][c]);
      const double ckl = V2 * (e.d[sIJ][c] + e.d[sJI][c]);
      e.a[sIJ][c] += cij;
      e.a[sJI][c] += cij;
      e.a[sKL][c] += ckl;
      e.a[sLK][c] += ckl;
      exchange_eight(e, V, c);
    }
  });
}

void jk_contract_block_fock_square_uhf(const double* values, const double* const* d, double* const* acc,
                                       int32_t nJ, int32_t nI, int32_t nL, int32_t nK, int32_t count) {
  const int64_t S = 2 * static_cast<int64_t>(count);
  for_each_value<12>(values, d, acc, S, S, nJ, nI, nL, nK, [S](double V, const Element<12>& e) {
    for (int64_t c = 0; c < S; c += 2) {
      const double cij = V * (e.d[sKL][c] + e.d[sLK][c] + e.d[sKL][c + 1] + e.d[sLK][c + 1]);
      const double ckl = V * (e.d[sIJ][c] + e.d[sJI][c] + e.d[sIJ][c + 1] + e.d[sJI][c + 1]);
      for (int64_t s = c; s < c + 2; ++s) {
        e.a[sIJ][s] += cij;
        e.a[sJI][s] += cij;
        e.a[sKL][s] += ckl;
        e.a[sLK][s] += ckl;
        exchange_eight(e, V, s);
      }
    }
  });
}

void jk_contract_block_exchange_square(const double* values, const double* const* d, double* const* acc,
                                       int32_t nJ, int32_t nI, int32_t nL, int32_t nK, int32_t count) {
  const int64_t S = count;
  for_each_value<12>(values, d, acc, S, S, nJ, nI, nL, nK, [S](double V, const Element<12>& e) {
    for (int64_t c = 0; c < S; ++c) exchange_eight(e, V, c);
  });
}

// ------------------------------------------------------------------ the pass
namespace {

enum class Kernel {
  kJk,
  kJkUhf,
  kMulti,
  kMultiUhf,
  kMultiReference,
  kMultiUhfReference,
  kSquare,
  kSquareUhf,
  kExchangeSquare
};

// One build: the head of the integral record, the read buffers, the offset
// table and the blocked densities and accumulators, all from the pool (the
// read buffers first: releasing them releases everything).
struct StoredBuild {
  const char* record;
  int64_t nblocks, nvalues;
  int32_t largest, ns, n;
  double* work;   // largest block, then the chunk
  double* chunk;  // C words
  int64_t C;
  int32_t* bounds;   // ns + 1
  int32_t* sizes;    // ns
  int32_t* offsets;  // ns^2 + 1
  double* dens;      // density sets
  double* acc;       // accumulator sets
  double* scratch;   // packed or square matrices for reading and folding
  int32_t dsets, asets;
  int32_t layout;
  // the screen of a build screened as the integral-direct exchange is: the
  // shell-pair estimates, then the density norms (null: every block)
  double* screen = nullptr;
  double screen_threshold = 0.0;
};

// Whether the integral-direct exchange drops the block (I J | K L): its
// estimates times the norms of the four density blocks the exchange fold
// reads, (J L), (J K), (I L) and (I K), not above the threshold.
[[gnu::always_inline]] inline bool screened_out(const StoredBuild& b, int32_t I, int32_t J, int32_t K, int32_t L) {
  const double* q = b.screen;
  const double weight = ExchangeWeight{b.screen + static_cast<int64_t>(b.ns) * (b.ns + 1) / 2}(I, J, K, L);
  return !(q[jk_ordered_pair(I, J)] * q[jk_ordered_pair(K, L)] * weight > b.screen_threshold);
}

void build_open(StoredBuild* b, const char* record, int32_t n, int32_t dsets, int32_t asets, int32_t layout,
                int64_t scratch_doubles) {
  b->record = record;
  b->n = n;
  b->dsets = dsets;
  b->asets = asets;
  b->layout = layout;
  int32_t head[2];
  rec_read(record, 0, &b->nblocks, 8);
  rec_read(record, -1, &b->nvalues, 8);
  rec_read(record, -1, head, 8);
  b->largest = head[0];
  b->ns = head[1];
  b->C = jk_integral_buffer_words(b->largest);
  b->work = mem_take(b->largest + b->C);
  b->chunk = b->work + b->largest;
  const int64_t ns = b->ns > 0 ? b->ns : 0;
  int32_t* table = mem_take<int32_t>(ns * ns + 2 * ns + 2);
  b->bounds = table;
  b->sizes = table + ns + 1;
  b->offsets = b->sizes + ns;
  rec_read(record, -1, b->bounds, 4 * (ns + 1));
  if (b->bounds[ns] != n && ns > 0) {
    std::printf("\n stored integrals '%s' hold %d basis functions, not %d\n", record, b->bounds[ns], n);
    run_fatal_stop();
  }
  jk_shell_pair_offsets(b->offsets, b->sizes, b->bounds, b->ns);
  const int64_t n2 = static_cast<int64_t>(n) * n;
  b->dens = mem_take((dsets + asets) * n2 + scratch_doubles);
  b->acc = b->dens + dsets * n2;
  b->scratch = b->acc + asets * n2;
  vec_fill(b->acc, 0.0, asets * n2);
}

void build_close(StoredBuild* b) { mem_release(b->work); }

int64_t matrix_doubles(const StoredBuild& b) {
  const int64_t n = b.n;
  return b.layout == kShellBlockSquare ? n * n : n * (n + 1) / 2;
}

// The master reads one matrix at `offset` doubles of the record, it is
// broadcast, and every node copies it into density set `set`.
void build_load(StoredBuild* b, const char* record, int64_t offset, int32_t set) {
  const int64_t m = matrix_doubles(*b);
  if (run_state.master) rec_read(record, 8 * offset, b->scratch, 8 * m);
  msg_transfer(b->scratch, static_cast<int32_t>(m), 2, 0, 'b');
  jk_shell_block_copy(b->scratch, b->dens, b->bounds, b->offsets, set, b->dsets, 0, 1, b->ns, b->layout, 1);
}

// Accumulator set `set` folded (or copied) into `out`, then summed onto the master.
void build_fold(StoredBuild* b, double* out, int32_t set, double scale) {
  const int64_t m = matrix_doubles(*b);
  jk_shell_block_copy(out, b->acc, b->bounds, b->offsets, set, b->asets, 0, 1, b->ns, b->layout, 0);
  if (scale != 1.0) vec_scale(out, scale, m);
  msg_transfer(out, static_cast<int32_t>(m), 2, 0, '+');
}

void call_kernel(Kernel kernel, const double* values, const double* const* d, double* const* a, int32_t nJ,
                 int32_t nI, int32_t nL, int32_t nK, int32_t count) {
  switch (kernel) {
    case Kernel::kJk: jk_contract_block_jk(values, d, a, nJ, nI, nL, nK); break;
    case Kernel::kJkUhf: jk_contract_block_jk_uhf(values, d, a, nJ, nI, nL, nK); break;
    case Kernel::kMulti: jk_contract_block_fock_multi(values, d, a, nJ, nI, nL, nK, count); break;
    case Kernel::kMultiUhf: jk_contract_block_fock_multi_uhf(values, d, a, nJ, nI, nL, nK, count); break;
    case Kernel::kMultiReference: jk_contract_block_fock_multi_reference(values, d, a, nJ, nI, nL, nK, count); break;
    case Kernel::kMultiUhfReference:
      jk_contract_block_fock_multi_uhf_reference(values, d, a, nJ, nI, nL, nK, count);
      break;
    case Kernel::kSquare: jk_contract_block_fock_square(values, d, a, nJ, nI, nL, nK, count); break;
    case Kernel::kSquareUhf: jk_contract_block_fock_square_uhf(values, d, a, nJ, nI, nL, nK, count); break;
    case Kernel::kExchangeSquare: jk_contract_block_exchange_square(values, d, a, nJ, nI, nL, nK, count); break;
  }
}

// The pointers of the six (or twelve) shell pairs of block (I, J, K, L) into
// the density and accumulator sets.
// (Sd and Sa: the numbers of density and accumulator sets, b's own unless
// given.)
[[gnu::always_inline]] inline void block_pointers(const StoredBuild* b, bool twelve, int32_t I, int32_t J,
                                                  int32_t K, int32_t L, const double** d, double** a,
                                                  int64_t Sd = 0, int64_t Sa = 0) {
  if (Sd == 0) Sd = b->dsets, Sa = b->asets;
  const int64_t ns = b->ns;
  // (the offsets looked up side by side: a table of shell pairs on the
  // stack, read back element by element, stalled the loads)
  const int32_t* row_i = b->offsets + I * ns;
  const int32_t* row_j = b->offsets + J * ns;
  const int32_t* row_k = b->offsets + K * ns;
  const int32_t* row_l = b->offsets + L * ns;
  if (twelve) {
    const int64_t o[12] = {row_i[J], row_j[I], row_k[L], row_l[K], row_l[J], row_j[L],
                           row_l[I], row_i[L], row_k[J], row_j[K], row_k[I], row_i[K]};
#pragma GCC unroll 12
    for (int q = 0; q < 12; ++q) {
      d[q] = b->dens + Sd * o[q];
      a[q] = b->acc + Sa * o[q];
    }
  } else {
    const int64_t o[6] = {row_i[J], row_k[L], row_l[J], row_l[I], row_k[J], row_k[I]};
#pragma GCC unroll 6
    for (int q = 0; q < 6; ++q) {
      d[q] = b->dens + Sd * o[q];
      a[q] = b->acc + Sa * o[q];
    }
  }
}

// The shells I, J, K, L of a block's label word (at any byte address) and
// their sizes.
struct BlockLabel {
  int32_t shell[4], size[4];
};
[[gnu::always_inline]] inline BlockLabel block_label(const void* at, const int32_t* sizes) {
  uint32_t label[2];
  std::memcpy(label, at, 8);
  BlockLabel x;
  x.shell[0] = static_cast<int32_t>(label[0] >> 16), x.shell[1] = static_cast<int32_t>(label[0] & 0xffffu);
  x.shell[2] = static_cast<int32_t>(label[1] >> 16), x.shell[3] = static_cast<int32_t>(label[1] & 0xffffu);
  for (int t = 0; t < 4; ++t) x.size[t] = sizes[x.shell[t]];
  return x;
}

// The blocks of a record held in memory, read where they lie (at any byte
// address): contract(values, d, a, nJ, nI, nL, nK) with the pointers of
// the six shell pairs into Sd density and Sa accumulator sets; Screened:
// the blocks the screen keeps.
template <int Sd, int Sa, bool Screened = false, class Contract>
[[gnu::always_inline]] inline void for_each_block_in_place(StoredBuild* b, const unsigned char* at,
                                                           Contract&& contract) {
  const int32_t* sizes = b->sizes;
  const double* d[6];
  double* a[6];
  for (int64_t blk = 0; blk < b->nblocks; ++blk) {
    const BlockLabel x = block_label(at, sizes);
    const int32_t I = x.shell[0], J = x.shell[1], K = x.shell[2], L = x.shell[3];
    const int32_t nI = x.size[0], nJ = x.size[1], nK = x.size[2], nL = x.size[3];
    const unsigned char* values = at + 8;
    at += 8 * (1 + static_cast<int64_t>(nI) * nJ * (nK * nL));
    if (Screened && screened_out(*b, I, J, K, L)) continue;
    block_pointers(b, false, I, J, K, L, d, a, Sd, Sa);
    contract(values, d, a, nJ, nI, nL, nK);
  }
}

// The pass of the two Coulomb-exchange kernels (S density sets, S + 1
// accumulator sets), with the set strides known at compile time and the
// kernel chosen in line.
template <int S, bool Screened>
void build_pass_jk_in_place(StoredBuild* b, const unsigned char* at) {
  for_each_block_in_place<S, S + 1, Screened>(b, at,
                                              [](const unsigned char* values, const double* const* d,
                                                 double* const* a, int32_t nJ, int32_t nI, int32_t nL, int32_t nK) {
                                                contract_rows_jk<S>(values, d, a, nJ, nI, nL, nK, int64_t{nI} * nJ,
                                                                    1.0);
                                              });
}

// The pass of the one- and two-set multi-density kernels (one closed-shell
// density; two, or one alpha-beta pair, in the AVX2 form): the kernel of the
// block's shape taken from one table, the rows where the six shell pairs
// are six blocks, else the walk.
template <int S, int Spins>
void build_pass_sets_in_place(StoredBuild* b, const unsigned char* at) {
  for_each_block_in_place<S, S>(b, at, [](const unsigned char* values, const double* const* d, double* const* a,
                                          int32_t nJ, int32_t nI, int32_t nL, int32_t nK) {
    const MultiRowsKernel* table =
        six_blocks_differ(a) ? set_kernels<S, Spins, false>.at : set_kernels<S, Spins, true>.at;
    table[jk_block_shape(nK, nL, nI, nJ)](values, d, a, nJ, nI, nL, nK);
  });
}

// The pass over a record held in memory: the blocks are read where they lie.
// The two Coulomb-exchange kernels read values at any byte address; the
// others take each block copied into the work area when the record's values
// are not on a double boundary (records start at any byte of the store).
void build_pass_in_place(StoredBuild* b, Kernel kernel, int32_t count, const unsigned char* at) {
  const bool screened = b->screen != nullptr;
  if (kernel == Kernel::kJk)
    return screened ? build_pass_jk_in_place<1, true>(b, at) : build_pass_jk_in_place<1, false>(b, at);
  if (kernel == Kernel::kJkUhf)
    return screened ? build_pass_jk_in_place<2, true>(b, at) : build_pass_jk_in_place<2, false>(b, at);
  if (kernel == Kernel::kMulti && count == 1) return build_pass_sets_in_place<1, 1>(b, at);
  if (fock_multi_form == 1 && kernel == Kernel::kMulti && count == 2) return build_pass_sets_in_place<2, 1>(b, at);
  if (fock_multi_form == 1 && kernel == Kernel::kMultiUhf && count == 1) return build_pass_sets_in_place<2, 2>(b, at);
  const bool twelve = kernel == Kernel::kSquare || kernel == Kernel::kSquareUhf || kernel == Kernel::kExchangeSquare;
  const bool aligned = reinterpret_cast<uintptr_t>(at) % alignof(double) == 0;
  const double* d[12];
  double* a[12];
  for (int64_t blk = 0; blk < b->nblocks; ++blk) {
    const BlockLabel x = block_label(at, b->sizes);
    const int32_t I = x.shell[0], J = x.shell[1], K = x.shell[2], L = x.shell[3];
    const int32_t nI = x.size[0], nJ = x.size[1], nK = x.size[2], nL = x.size[3];
    const int64_t s = static_cast<int64_t>(nI) * nJ * nK * nL;
    const unsigned char* values = at + 8;
    at += 8 * (1 + s);
    if (b->screen != nullptr && screened_out(*b, I, J, K, L)) continue;
    block_pointers(b, twelve, I, J, K, L, d, a);
    if (aligned) {
      call_kernel(kernel, reinterpret_cast<const double*>(values), d, a, nJ, nI, nL, nK, count);
    } else {
      std::memcpy(b->work, values, 8 * s);
      call_kernel(kernel, b->work, d, a, nJ, nI, nL, nK, count);
    }
  }
}

// One forward pass over the blocks of the record, in place when the store is
// held in memory, else in chunks of C words; a block that straddles two
// chunks is assembled in the work area.
void build_pass(StoredBuild* b, Kernel kernel, int32_t count) {
  if (b->nblocks <= 0) return;
  const bool twelve = kernel == Kernel::kSquare || kernel == Kernel::kSquareUhf || kernel == Kernel::kExchangeSquare;
  int64_t W = b->nvalues + b->nblocks;
  if (const void* view = rec_view(b->record, -1, 8 * W)) {
    build_pass_in_place(b, kernel, count, static_cast<const unsigned char*>(view));
    return;
  }
  rec_read(b->record, -1, b->chunk, 8);
  W -= 1;
  int64_t A = 1, p = 0;
  const double* d[12];
  double* a[12];
  for (int64_t blk = 0; blk < b->nblocks; ++blk) {
    const BlockLabel x = block_label(b->chunk + p, b->sizes);
    const int32_t I = x.shell[0], J = x.shell[1], K = x.shell[2], L = x.shell[3];
    const int32_t nI = x.size[0], nJ = x.size[1], nK = x.size[2], nL = x.size[3];
    const int64_t s = static_cast<int64_t>(nI) * nJ * nK * nL;
    A -= 1;
    const double* values;
    if (s < A) {
      values = b->chunk + p + 1;
      p += 1 + s;
      A -= s;
    } else {
      vec_copy(b->work, b->chunk + p + 1, A);
      const int64_t words = W < b->C ? W : b->C;
      if (words > 0) rec_read(b->record, -1, b->chunk, 8 * words);
      W -= words;
      const int64_t r = s - A;
      vec_copy(b->work + A, b->chunk, r);
      p = r;
      A = words - r;
      values = b->work;
    }
    if (b->screen != nullptr && screened_out(*b, I, J, K, L)) continue;
    block_pointers(b, twelve, I, J, K, L, d, a);
    call_kernel(kernel, values, d, a, nJ, nI, nL, nK, count);
  }
}

// Multi-density members: count inputs per record (one or two records), one
// result per input written at offset i m of its output record.
void multi_build(const char* out_a, const char* out_b, const char* in_a, const char* in_b, const char* integrals,
                 int32_t n, int32_t count, int32_t layout, Kernel kernel) {
  if (count <= 0) return;
  const int32_t spins = in_b ? 2 : 1;
  const int32_t sets = spins * count;
  const int64_t m = layout == kShellBlockSquare ? static_cast<int64_t>(n) * n : static_cast<int64_t>(n) * (n + 1) / 2;
  StoredBuild b;
  build_open(&b, integrals, n, sets, sets, layout, m);
  for (int32_t i = 0; i < count; ++i) {
    build_load(&b, in_a, i * m, spins * i);
    if (spins == 2) build_load(&b, in_b, i * m, 2 * i + 1);
  }
  build_pass(&b, kernel, count);
  for (int32_t i = 0; i < count; ++i)
    for (int32_t s = 0; s < spins; ++s) {
      build_fold(&b, b.scratch, spins * i + s, 1.0);
      if (run_state.master) rec_write(s == 0 ? out_a : out_b, 8 * i * m, b.scratch, 8 * m);
    }
  build_close(&b);
}


// The screen of the integral-direct exchange (a pool block after the
// build's): the estimates read by the master and broadcast, the norms zeroed
// (summed by add_screen_norms).
void open_screen(StoredBuild* b, const StoredScreen* screen) {
  if (screen == nullptr) return;
  const int64_t npairs = static_cast<int64_t>(b->ns) * (b->ns + 1) / 2;
  b->screen = mem_take(2 * npairs);
  if (run_state.master) rec_read(screen->estimates, 0, b->screen, 8 * npairs);
  msg_transfer(b->screen, static_cast<int32_t>(npairs), 2, 0, 'b');
  vec_fill(b->screen + npairs, 0.0, npairs);
  b->screen_threshold = screen->threshold;
}

// The norms of the packed density just loaded (the scratch matrix) added.
void add_screen_norms(StoredBuild* b) {
  if (b->screen != nullptr)
    jk_shell_pair_density_norms(b->scratch, b->screen + static_cast<int64_t>(b->ns) * (b->ns + 1) / 2, b->bounds,
                                b->ns, 0);
}

void close_screen(StoredBuild* b) {
  if (b->screen != nullptr) mem_release(b->screen);
  b->screen = nullptr;
}

void coulomb_exchange_stored(const char* coulomb, const char* second, const char* density, const char* integrals,
                             int32_t n, const StoredScreen* screen) {
  const int64_t m = static_cast<int64_t>(n) * (n + 1) / 2;
  StoredBuild b;
  build_open(&b, integrals, n, 1, 2, kShellBlockPacked, 2 * m);
  open_screen(&b, screen);
  build_load(&b, density, 0, 0);
  add_screen_norms(&b);
  build_pass(&b, Kernel::kJk, 1);
  double* J = b.scratch;
  double* K = b.scratch + m;
  jk_shell_block_copy(J, b.acc, b.bounds, b.offsets, 0, 2, 0, 1, b.ns, kShellBlockPacked, 0);
  vec_scale(J, 4.0, m);
  jk_shell_block_copy(K, b.acc, b.bounds, b.offsets, 1, 2, 0, 1, b.ns, kShellBlockPacked, 0);
  msg_transfer(J, static_cast<int32_t>(2 * m), 2, 0, '+');
  if (run_state.master) {
    if (coulomb) {
      rec_write(coulomb, 0, J, 8 * m);
      rec_write(second, 0, K, 8 * m);
    } else {
      vec_axpy(J, K, 1.0, m);
      rec_write(second, 0, J, 8 * m);
    }
  }
  close_screen(&b);
  build_close(&b);
}

void coulomb_exchange_stored_uhf(const char* coulomb, const char* alpha, const char* beta,
                                 const char* density_alpha, const char* density_beta, const char* integrals,
                                 int32_t n, const StoredScreen* screen) {
  const int64_t m = static_cast<int64_t>(n) * (n + 1) / 2;
  StoredBuild b;
  build_open(&b, integrals, n, 2, 3, kShellBlockPacked, 2 * m);
  open_screen(&b, screen);
  build_load(&b, density_alpha, 0, 0);
  add_screen_norms(&b);
  build_load(&b, density_beta, 0, 1);
  add_screen_norms(&b);
  build_pass(&b, Kernel::kJkUhf, 1);
  double* J = b.scratch;
  double* X = b.scratch + m;
  build_fold(&b, J, 0, 2.0);
  if (run_state.master && coulomb) rec_write(coulomb, 0, J, 8 * m);
  for (int32_t s = 0; s < 2; ++s) {
    build_fold(&b, X, 1 + s, 1.0);
    if (run_state.master) {
      if (!coulomb) vec_axpy(X, J, 1.0, m);
      rec_write(s == 0 ? alpha : beta, 0, X, 8 * m);
    }
  }
  close_screen(&b);
  build_close(&b);
}

}  // namespace

void jk_coulomb_exchange_stored(const char* coulomb, const char* second, const char* density,
                                const char* integrals, int32_t n) {
  coulomb_exchange_stored(coulomb, second, density, integrals, n, nullptr);
}

void jk_coulomb_exchange_stored_uhf(const char* coulomb, const char* alpha, const char* beta,
                                    const char* density_alpha, const char* density_beta, const char* integrals,
                                    int32_t n) {
  coulomb_exchange_stored_uhf(coulomb, alpha, beta, density_alpha, density_beta, integrals, n, nullptr);
}

void jk_coulomb_exchange_stored_screened(const char* coulomb, const char* second, const char* density,
                                         const char* integrals, int32_t n, const StoredScreen& screen) {
  coulomb_exchange_stored(coulomb, second, density, integrals, n, &screen);
}

void jk_coulomb_exchange_stored_uhf_screened(const char* coulomb, const char* alpha, const char* beta,
                                             const char* density_alpha, const char* density_beta,
                                             const char* integrals, int32_t n, const StoredScreen& screen) {
  coulomb_exchange_stored_uhf(coulomb, alpha, beta, density_alpha, density_beta, integrals, n, &screen);
}

void jk_fock_stored_multi(const char* out, const char* densities, const char* integrals, int32_t n,
                          int32_t count) {
  multi_build(out, nullptr, densities, nullptr, integrals, n, count, kShellBlockPacked, Kernel::kMulti);
}

void jk_fock_stored_multi_uhf(const char* out_alpha, const char* out_beta, const char* alpha, const char* beta,
                              const char* integrals, int32_t n, int32_t count) {
  multi_build(out_alpha, out_beta, alpha, beta, integrals, n, count, kShellBlockPacked, Kernel::kMultiUhf);
}

void jk_fock_stored_multi_reference(const char* out, const char* densities, const char* integrals, int32_t n,
                                    int32_t count) {
  multi_build(out, nullptr, densities, nullptr, integrals, n, count, kShellBlockPacked, Kernel::kMultiReference);
}

void jk_fock_stored_multi_uhf_reference(const char* out_alpha, const char* out_beta, const char* alpha,
                                        const char* beta, const char* integrals, int32_t n, int32_t count) {
  multi_build(out_alpha, out_beta, alpha, beta, integrals, n, count, kShellBlockPacked, Kernel::kMultiUhfReference);
}

void jk_fock_stored_multi_square(const char* out, const char* matrices, const char* integrals, int32_t n,
                                 int32_t count) {
  multi_build(out, nullptr, matrices, nullptr, integrals, n, count, kShellBlockSquare, Kernel::kSquare);
}

void jk_fock_stored_multi_square_uhf(const char* out_alpha, const char* out_beta, const char* alpha,
                                     const char* beta, const char* integrals, int32_t n, int32_t count) {
  multi_build(out_alpha, out_beta, alpha, beta, integrals, n, count, kShellBlockSquare, Kernel::kSquareUhf);
}

void jk_exchange_stored_multi_square(const char* out, const char* matrices, const char* integrals, int32_t n,
                                     int32_t count) {
  multi_build(out, nullptr, matrices, nullptr, integrals, n, count, kShellBlockSquare, Kernel::kExchangeSquare);
}

}  // namespace kelvane
