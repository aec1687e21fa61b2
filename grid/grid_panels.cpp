/*
 * Moves a block's basis values and matrices between the layouts of the grid kernels: it sums
 * densities per point, builds potential rows, transposes padded panels, and copies between full or
 * packed matrices and a block's own small ones. Panels hold one row per function and one column
 * per point, with npp the padded point count. The run list made by grid_block_runs must exist
 * before the gather and scatter steps, which use it to copy stretches of adjacent functions.
 * Densities and transposes choose a plain or AVX2 form once and keep it in a static pointer.
 */
#include "grid/grid_panels.h"

#include <cmath>
#include <cstring>

#include "linalg/transpose_tile_avx2.h"
#include "runtime/build_options.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kelvane {

namespace {

// Row i of a packed lower triangle follows 1 + 2 + ... + i elements, so row 3 starts at 6. The
// cast comes first because i (i + 1) exceeds 32 bits from i = 46341 on.
inline int64_t lower_row_start(int32_t i) { return static_cast<int64_t>(i) * (i + 1) / 2; }

// ---------------------------------------------------------------- densities

// Points p0 .. p0 + n - 1 (n <= 16): the chains of all components over the
// functions, lane by lane.
template <bool GRADIENT>
[[gnu::always_inline]] inline void densities_plain_points(double* out, const double* const* planes, int64_t ldp, const double* Q, int64_t ldq,
                            int32_t Kb, int32_t npp, int32_t p0, int32_t n) {
  constexpr int C = GRADIENT ? 4 : 1;
  // Sixteen points at a time keep the running sums in a small local array while the loop walks
  // down the functions. Kb = 0 leaves zeros in the output.
  double acc[C][16];
  for (int c = 0; c < C; ++c)
    for (int32_t k = 0; k < n; ++k) acc[c][k] = 0.0;
  for (int32_t j = 0; j < Kb; ++j) {
    const double* q = Q + j * ldq + p0;
    for (int c = 0; c < C; ++c) {
      const double* x = planes[c] + j * ldp + p0;
      for (int32_t k = 0; k < n; ++k) acc[c][k] = std::fma(x[k], q[k], acc[c][k]);
    }
  }
  for (int32_t k = 0; k < n; ++k) out[p0 + k] = acc[0][k];
  // The chain sums the product once and the gradient components take it twice. Doubling after the
  // sum is exact, barring overflow, so it adds no rounding.
  for (int c = 1; c < C; ++c)
    for (int32_t k = 0; k < n; ++k) out[c * npp + p0 + k] = 2.0 * acc[c][k];
}

[[gnu::target_clones("fma", "default")]]
void densities_plain(double* out, const double* const* planes, int64_t ldp, const double* Q, int64_t ldq,
                     int32_t Kb, int32_t npp, bool gradient) {
  for (int32_t p0 = 0; p0 < npp; p0 += 16) {
    // The last group may be shorter: npp = 20 is done as 16 and 4.
    const int32_t n = npp - p0 < 16 ? npp - p0 : 16;
    if (gradient)
      densities_plain_points<true>(out, planes, ldp, Q, ldq, Kb, npp, p0, n);
    else
      densities_plain_points<false>(out, planes, ldp, Q, ldq, Kb, npp, p0, n);
  }
}

#if defined(__x86_64__)
// V vectors of four points at a time, the C components' sums in registers
// over the whole loop over functions.
template <int C, int V>
[[gnu::target("avx2,fma"), gnu::always_inline]] inline void densities_tile(double* out, const double* const* planes,
                                                                           int64_t ldp, const double* Q, int64_t ldq,
                                                                           int32_t Kb, int32_t npp, int32_t p0) {
  // C and V are compile-time constants, so these sums can stay in registers. Each point still has
  // its own chain over j in ascending order, as in the plain form, which makes the bits
  // independent of the tile width.
  __m256d acc[C][V];
  for (int c = 0; c < C; ++c)
    for (int v = 0; v < V; ++v) acc[c][v] = _mm256_setzero_pd();
  const double* x[C];
  for (int c = 0; c < C; ++c) x[c] = planes[c] + p0;
  const double* q = Q + p0;
  for (int32_t j = 0; j < Kb; ++j) {
    __m256d qv[V];
    for (int v = 0; v < V; ++v) qv[v] = _mm256_loadu_pd(q + 4 * v);
    for (int c = 0; c < C; ++c)
      for (int v = 0; v < V; ++v) acc[c][v] = _mm256_fmadd_pd(_mm256_loadu_pd(x[c] + 4 * v), qv[v], acc[c][v]);
    q += ldq;
    for (int c = 0; c < C; ++c) x[c] += ldp;
  }
  const __m256d two = _mm256_set1_pd(2.0);
  for (int v = 0; v < V; ++v) _mm256_storeu_pd(out + p0 + 4 * v, acc[0][v]);
  for (int c = 1; c < C; ++c)
    for (int v = 0; v < V; ++v) _mm256_storeu_pd(out + c * npp + p0 + 4 * v, _mm256_mul_pd(two, acc[c][v]));
}

[[gnu::target("avx2,fma")]] void densities_avx2(double* out, const double* const* planes, int64_t ldp,
                                                const double* Q, int64_t ldq, int32_t Kb, int32_t npp,
                                                bool gradient) {
  // npp must be a multiple of 4, since even the narrowest tile loads and stores four points.
  int32_t p0 = 0;
  if (gradient) {
    for (; p0 + 8 <= npp; p0 += 8) densities_tile<4, 2>(out, planes, ldp, Q, ldq, Kb, npp, p0);
    // After the tiles of eight, at most one group of four is left, so an if is enough: npp = 12 is
    // 8 and 4. Below, steps of 16 can leave up to three groups, hence a loop.
    if (p0 < npp) densities_tile<4, 1>(out, planes, ldp, Q, ldq, Kb, npp, p0);
  } else {
    for (; p0 + 16 <= npp; p0 += 16) densities_tile<1, 4>(out, planes, ldp, Q, ldq, Kb, npp, p0);
    for (; p0 < npp; p0 += 4) densities_tile<1, 1>(out, planes, ldp, Q, ldq, Kb, npp, p0);
  }
}
#endif

using DensitiesFn = void (*)(double*, const double* const*, int64_t, const double*, int64_t, int32_t, int32_t,
                             bool);

DensitiesFn densities_form(int32_t form) {
  if (form == 0) return densities_plain;
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (form == 1 && RT_CPU_SUPPORTS("avx2") && RT_CPU_SUPPORTS("fma")) return densities_avx2;
#endif
  return nullptr;
}

// ---------------------------------------------------------------- transpose

void transpose_plain(double* out, int64_t ldo, const double* in, int64_t ldi, int32_t Kb, int32_t Kp, int32_t npp) {
  // Both loops go in whole tiles of four, so npp and Kp must be multiples of 4. Columns from Kb to
  // Kp are set to zero without reading the input, which need hold only Kb rows.
  for (int32_t p0 = 0; p0 < npp; p0 += 4)
    for (int32_t j0 = 0; j0 < Kp; j0 += 4)
      for (int32_t p = p0; p < p0 + 4; ++p)
        for (int32_t j = j0; j < j0 + 4; ++j) out[p * ldo + j] = j < Kb ? in[j * ldi + p] : 0.0;
}

#if defined(__x86_64__)
// Four by four tiles through the registers.
[[gnu::target("avx2")]] void transpose_avx2(double* out, int64_t ldo, const double* in, int64_t ldi, int32_t Kb,
                                            int32_t Kp, int32_t npp) {
  // Only columns backed by four real input rows go through the tiles. With Kb = 6 and Kp = 8,
  // columns 0 to 3 are tiled, 4 and 5 are copied singly below, and 6 and 7 become zero.
  const int32_t K4 = Kb & ~3;
  for (int32_t j0 = 0; j0 < K4; j0 += 4) {
    const double* r = in + j0 * ldi;
    for (int32_t p0 = 0; p0 < npp; p0 += 4) la_transpose_tile4_avx2(out + p0 * ldo + j0, ldo, r + p0, ldi);
  }
  if (K4 < Kp)
    for (int32_t p = 0; p < npp; ++p)
      for (int32_t j = K4; j < Kp; ++j) out[p * ldo + j] = j < Kb ? in[j * ldi + p] : 0.0;
}
#endif

using TransposeFn = void (*)(double*, int64_t, const double*, int64_t, int32_t, int32_t, int32_t);

TransposeFn transpose_form(int32_t form) {
  if (form == 0) return transpose_plain;
#if defined(__x86_64__)
  __builtin_cpu_init();
  // The transpose only moves values, so unlike the densities it does not ask for FMA.
  if (form == 1 && RT_CPU_SUPPORTS("avx2")) return transpose_avx2;
#endif
  return nullptr;
}

}  // namespace

void grid_panel_densities(double* out, const double* const* planes, int64_t ldp, const double* Q, int64_t ldq,
                          int32_t Kb, int32_t npp, bool gradient) {
  static const DensitiesFn chosen = rt_widest_form(densities_form, 1);
  chosen(out, planes, ldp, Q, ldq, Kb, npp, gradient);
}

bool grid_panel_densities_form(int32_t form, double* out, const double* const* planes, int64_t ldp,
                               const double* Q, int64_t ldq, int32_t Kb, int32_t npp, bool gradient) {
  const DensitiesFn f = densities_form(form);
  if (f == nullptr) return false;
  f(out, planes, ldp, Q, ldq, Kb, npp, gradient);
  return true;
}

// Lane by lane without fused operations: the loops vectorise to the same
// bits in every form.
[[gnu::target_clones("avx2", "default")]]
void grid_panel_potential_rows(double* r, int64_t ldr, const double* const* planes, int64_t ldp, const double* a,
                               int32_t Kb, int32_t npp, bool gradient) {
  // a holds one row of npp weights per component. Without the gradient only the first row is read,
  // so the others need not exist. The clone list must stay without fma, which would let the
  // compiler fuse a product with a sum and change the bits.
  const double* a0 = a;
  const double* ax = a + npp;
  const double* ay = a + 2 * npp;
  const double* az = a + 3 * npp;
  for (int32_t j = 0; j < Kb; ++j) {
    // The restrict promise means that r must overlap neither the planes nor a.
    double* __restrict rj = r + j * ldr;
    const double* __restrict f0 = planes[0] + j * ldp;
    if (!gradient) {
      for (int32_t p = 0; p < npp; ++p) rj[p] = a0[p] * f0[p];
      continue;
    }
    const double* __restrict f1 = planes[1] + j * ldp;
    const double* __restrict f2 = planes[2] + j * ldp;
    const double* __restrict f3 = planes[3] + j * ldp;
    for (int32_t p = 0; p < npp; ++p) rj[p] = ((a0[p] * f0[p] + ax[p] * f1[p]) + ay[p] * f2[p]) + az[p] * f3[p];
  }
}

void grid_panel_transpose(double* out, int64_t ldo, const double* in, int64_t ldi, int32_t Kb, int32_t Kp,
                          int32_t npp) {
  static const TransposeFn chosen = rt_widest_form(transpose_form, 1);
  chosen(out, ldo, in, ldi, Kb, Kp, npp);
}

bool grid_panel_transpose_form(int32_t form, double* out, int64_t ldo, const double* in, int64_t ldi, int32_t Kb,
                               int32_t Kp, int32_t npp) {
  const TransposeFn f = transpose_form(form);
  if (f == nullptr) return false;
  f(out, ldo, in, ldi, Kb, Kp, npp);
  return true;
}

void grid_panel_records(double* records, const double* sums, int32_t np, int32_t npp, int32_t spins,
                        bool gradient) {
  for (int32_t p = 0; p < np; ++p) {
    // Each record has eight slots, four per spin, so spins is at most 2. Only the np real points
    // are copied, not the padding.
    double* rec = records + 8 * int64_t{p};
    // Clearing first leaves zeros in the slots of an absent spin or gradient.
    for (int c = 0; c < 8; ++c) rec[c] = 0.0;
    for (int32_t s = 0; s < spins; ++s)
      for (int c = 0; c < (gradient ? 4 : 1); ++c) rec[4 * s + c] = sums[(4 * s + c) * int64_t{npp} + p];
  }
}

// Finds where consecutive function numbers break off. Functions 3, 4, 5, 9, 10 give runs 0, 3, 5
// and the result 2. The closing entry Kb lets run r end at runs[r + 1], so runs needs room for up
// to Kb + 1 entries; Kb = 0 stores just that entry and returns 0.
int32_t grid_block_runs(int32_t* runs, const int32_t* functions, int32_t Kb) {
  int32_t n = 0;
  for (int32_t j = 0; j < Kb; ++j)
    if (j == 0 || functions[j] != functions[j - 1] + 1) runs[n++] = j;
  runs[n] = Kb;
  return n;
}

void grid_unpack_symmetric(double* full, const double* packed, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const double* row = packed + lower_row_start(i);
    for (int32_t j = 0; j <= i; ++j) full[int64_t{i} * n + j] = row[j];
  }
  // The mirror pass reads from full, not from packed, so the lower triangle has to be complete
  // before it starts.
  grid_below_diagonal_in_tiles(n, [&](int32_t i, int32_t j) { full[int64_t{j} * n + i] = full[int64_t{i} * n + j]; });
}

void grid_gather_panel_density(double* dsub, const double* D, int64_t ldd, const int32_t* functions,
                               const int32_t* runs, int32_t nruns, int32_t Kb, int32_t Kp, bool lower_doubled) {
  for (int32_t j = 0; j < Kb; ++j) {
    const double* row = D + functions[j] * ldd;
    double* __restrict t = dsub + int64_t{j} * Kp;
    // For a symmetric D a quadratic form needs each off-diagonal pair once with weight 2: D00 x0^2
    // + 2 D10 x1 x0 + D11 x1^2. The upper part is therefore zero here and the products may skip
    // it.
    if (lower_doubled) {
      for (int32_t r = 0; r < nruns && runs[r] < j; ++r) {
        // The run that contains j is cut before the diagonal. With runs 0, 3, 5 and j = 4, the
        // second run gives one element, k = 3.
        const int32_t k0 = runs[r], n = (runs[r + 1] < j ? runs[r + 1] : j) - k0;
        const double* __restrict from = row + functions[k0];
        for (int32_t k = 0; k < n; ++k) t[k0 + k] = 2.0 * from[k];
      }
      // The diagonal enters the form once, so it is not doubled.
      t[j] = row[functions[j]];
      for (int32_t k = j + 1; k < Kp; ++k) t[k] = 0.0;
      continue;
    }
    for (int32_t r = 0; r < nruns; ++r) {
      const int32_t k0 = runs[r], n = runs[r + 1] - k0;
      const double* __restrict from = row + functions[k0];
      for (int32_t k = 0; k < n; ++k) t[k0 + k] = from[k];
    }
    // The padding is cleared so that products over the full width Kp add nothing from it.
    for (int32_t k = Kb; k < Kp; ++k) t[k] = 0.0;
  }
}

// Adds the block's lower triangle into the packed matrix V, which must already hold its running
// values. The function numbers must ascend: then functions[k] <= functions[j] for k <= j, and each
// target stays inside its packed row.
void grid_scatter_panel_lower(double* V, const double* M, int64_t ldm, const int32_t* functions,
                              const int32_t* runs, int32_t nruns, int32_t Kb) {
  for (int32_t j = 0; j < Kb; ++j) {
    double* row = V + lower_row_start(functions[j]);
    const double* m = M + j * ldm;
    for (int32_t r = 0; r < nruns && runs[r] <= j; ++r) {
      // Here the cut includes the diagonal. For functions 3, 4, 5, 9, 10 and j = 3, row 9 starts
      // at 45: the first run adds to elements 48 to 50, the second only to 54, the diagonal.
      const int32_t k0 = runs[r], k1 = runs[r + 1] <= j ? runs[r + 1] : j + 1;
      double* __restrict t = row + functions[k0];
      const double* __restrict s = m + k0;
      for (int32_t k = 0; k < k1 - k0; ++k) t[k] += s[k];
    }
  }
}

}  // namespace kelvane
