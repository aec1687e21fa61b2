// The multiply of the default arithmetic: C = beta C + alpha op(A) op(B) by
// packed panels and register tiles of fused multiply-adds.
//
// The product is cut along k into blocks of kDepthBlock. In each block every
// C element's products are summed in k order by one fused multiply-add per
// product, acc = fma(a_il, b_lj, acc) from acc = 0; the sum then goes into C
// as fma(alpha, acc, base), base being beta C in the first block (zero for
// beta 0, so that C is not read) and C after it. Nothing else touches the
// value, so the tiles, cache blocks and vector width leave the bits as they
// are: the AVX-512, AVX2 and plain forms below give the same results, and
// only the k block is part of the arithmetic.
//
// The operands are read through "row operands": op(A) as m rows of depth k,
// and op(B)^T as n rows of depth k, so that one packing routine serves both
// (a row-major C is the column-major C^T = op(B)^T op(A)^T, the operands
// swapped). Panels of R rows hold, for each position l of a k block, the R
// row values side by side.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <immintrin.h>

#include "linalg/matrix.h"
#include "linalg/scratch.h"
#include "linalg/transpose_tile_avx2.h"
#include "linalg/vector.h"
#include "runtime/build_options.h"

namespace kelvane {

namespace {

// The k block: part of the arithmetic (which products each partial sum
// holds), the same for every form.
constexpr int32_t kDepthBlock = 256;
// Column blocks of a packed C (the same blocks as the reference multiply,
// so that the element kept of a pair (i, j), (j, i) is the same one).
constexpr int32_t kTriangleBlock = 64;

// X(i, l) of an operand of `rows` rows and `depth` columns as the product
// sees it, in the multiply's storage codes (-1 rows stored one after
// another, 1 columns, 0 packed symmetric, +-2 and +-3 antisymmetric).
// Rows of code -1 and columns of code 1 lie `ld` doubles apart (depth and
// rows when stored contiguously).
// A mapped operand (code kMapped) is read through its tables of positions
// instead: X(i, l) = x[row_at[i] + depth_at[l]].
constexpr int32_t kMapped = 9;
struct RowOperand {
  const double* x;
  int32_t code;
  int32_t rows, depth;
  int64_t ld;
  const int64_t* row_at = nullptr;
  const int64_t* depth_at = nullptr;
};

// How a tile's sums go into C: in the first k block fma(alpha, acc, beta C)
// (beta 0: fma(alpha, acc, 0), C not read), in a later one fma(alpha, acc,
// C). And whether A's last vector of rows may be read whole (a packed
// panel, zero past the rows) or only in its rows (A where it lies).
struct TileStore {
  bool first;
  double alpha, beta;
  bool padded = true;
};

// One C element. Inlined into each form's tile: compiled for FMA, std::fma
// is the processor's instruction.
[[gnu::always_inline]] inline void store_element(double acc, double* c, const TileStore& s) {
  const double base = !s.first ? *c : s.beta == 0.0 ? 0.0 : s.beta * *c;
  *c = std::fma(s.alpha, acc, base);
}

// One register tile: kc positions of A (the tile's rows side by side, the
// next position sa doubles on: sa = mr in a packed A panel) and of B (value
// (l, j) at b[l sb + j sc]: sb = nr, sc = 1 in a packed B panel) into the C
// tile at c (column-major, ldc) of `rows` rows and `columns` columns (at
// most mr and nr: the edges of C; A and B are read in those rows and
// columns only).
using TileFn = void (*)(int64_t kc, const double* a, int64_t sa, const double* b, int64_t sb,
                        int64_t sc, double* c, int64_t ldc, int32_t rows, int32_t columns,
                        const TileStore& s);
// Rows r0 .. r0 + h - 1, positions l0 .. l0 + d - 1 of X into panels of R
// rows (rows past h zero).
using PackFn = void (*)(const RowOperand& X, int32_t r0, int32_t h, int32_t l0, int32_t d,
                        int32_t R, double* dst);

struct Form {
  int32_t mr, nr;  // register tile
  int32_t mc, nc;  // largest rows of a packed A block, columns of a packed B panel
  TileFn tile;
  PackFn pack;
  const Form* other;  // another tile of the same form, or null
};

// ------------------------------------------------------------ packing
// The rows of X that lie as written (code -1) or down the columns (code 1)
// are read directly; the packed codes go through la_pack_block_padded, R
// rows at a time.
constexpr int32_t kMaxPanelRows = 24;
alignas(64) double g_rows[kMaxPanelRows * kDepthBlock];

// `rows` rows of d values (stride ld) into one panel of R rows.
void panel_from_rows(const double* src, int64_t ld, int32_t rows, int32_t d, int32_t R,
                     double* dst) {
  for (int32_t l = 0; l < d; ++l) {
    double* p = dst + static_cast<int64_t>(l) * R;
    for (int32_t r = 0; r < rows; ++r) p[r] = src[r * ld + l];
    for (int32_t r = rows; r < R; ++r) p[r] = 0.0;
  }
}

// All panels of a column-stored X (rows r0 .. r0 + h - 1), kColumnGroup
// positions at a time: the group's columns of X read down together (a few
// streams where they lie, however far apart the columns are) and dealt to
// the panels (R values of each, past h zero).
constexpr int32_t kColumnGroup = 8;

void columns_to_panels(const RowOperand& X, int32_t r0, int32_t h, int32_t l0, int32_t d,
                       int32_t R, double* dst) {
  const int64_t panel = static_cast<int64_t>(R) * d;
  for (int32_t g = 0; g < d; g += kColumnGroup) {
    const int32_t g1 = d - g < kColumnGroup ? d : g + kColumnGroup;
    for (int32_t p0 = 0; p0 < h; p0 += R) {
      const int32_t rows = h - p0 < R ? h - p0 : R;
      for (int32_t l = g; l < g1; ++l) {
        const double* src = X.x + static_cast<int64_t>(l0 + l) * X.ld + r0 + p0;
        double* p = dst + p0 / R * panel + static_cast<int64_t>(l) * R;
        for (int32_t r = 0; r < rows; ++r) p[r] = src[r];
        for (int32_t r = rows; r < R; ++r) p[r] = 0.0;
      }
    }
  }
}

void panel_from_packed(const RowOperand& X, int32_t first, int32_t rows, int32_t l0, int32_t d,
                       int32_t R, double* dst) {
  la_pack_block_padded(X.x, g_rows, X.depth, X.rows, -X.code, l0, first, d, rows, d);
  panel_from_rows(g_rows, d, rows, d, R, dst);
}

// The common step of count positions of a table, 0 where they have none
// (fewer than two positions: any step serves, 1 said).
int64_t uniform_step(const int64_t* t, int32_t count) {
  if (count < 2) return 1;
  const int64_t step = t[1] - t[0];
  for (int32_t q = 2; q < count; ++q)
    if (t[q] - t[q - 1] != step) return 0;
  return step;
}

// A mapped operand read through its tables lies scattered over a large
// array, one line or a few per position, too irregular for the processor's
// own prefetching: where the lines come from memory the gather waits on
// each in turn. So the lines of the position kGatherAhead on (in this
// panel, or past its last position in the panels after it) are asked for
// while the current one is copied: rows `step` apart, every fourth where
// the panel's rows come in runs of four along the array (the rows between
// lie on the same lines), so that operands in the caches pay little.
constexpr int32_t kGatherAhead = 8;

int32_t prefetch_step(const int64_t* at, int32_t rows) {
  for (int32_t r = 0; r + 1 < rows; ++r)
    if (r % 4 != 3 && at[r + 1] - at[r] != 1) return 1;
  return 4;
}

// Asks for the line of *p: for reading, or (FOR_WRITE) for writing. An
// instruction of its own: the compiler drops __builtin_prefetch in the
// loops below.
template <bool FOR_WRITE = false>
inline void prefetch_line(const double* p) {
#if defined(__x86_64__)
  if constexpr (FOR_WRITE)
    asm volatile("prefetchw %0" : : "m"(*p));
  else
    asm volatile("prefetcht0 %0" : : "m"(*p));
#else
  __builtin_prefetch(p, FOR_WRITE ? 1 : 0);
#endif
}

// Asks for the lines of rows 0, step, 2 step, ... of a mapped operand at
// src + at[r].
template <bool FOR_WRITE = false>
inline void prefetch_rows(const double* src, const int64_t* at, int32_t rows, int32_t step) {
  for (int32_t r = 0; r < rows; r += step) prefetch_line<FOR_WRITE>(src + at[r]);
}

// The position `ahead` (at least d) of a panel of rows from `first`: that
// position of the panels after it.
void prefetch_later_panel(const RowOperand& X, int32_t first, int32_t l0, int32_t d, int32_t R,
                          int32_t ahead, int32_t step) {
  const int64_t panel = first + static_cast<int64_t>(ahead / d) * R;
  if (panel >= X.rows) return;
  const int32_t rows = X.rows - panel < R ? static_cast<int32_t>(X.rows - panel) : R;
  prefetch_rows(X.x + X.depth_at[l0 + ahead % d], X.row_at + panel, rows, step);
}

// Rows first .. first + rows - 1 of a mapped X into one panel of R rows.
// Where the panel's rows lie at one step and its positions at another, as
// a stored matrix: rows one after another along the positions by the form's
// row copy (FromRows), rows side by side by a copy down each position;
// otherwise position by position through the tables.
template <auto FromRows>
void panel_from_map(const RowOperand& X, int32_t first, int32_t rows, int32_t l0, int32_t d,
                    int32_t R, double* dst) {
  const int64_t* const __restrict at = X.row_at + first;
  const int64_t* const __restrict depth = X.depth_at + l0;
  const int64_t rs = uniform_step(at, rows), ds = uniform_step(depth, d);
  const double* const base = X.x + at[0] + depth[0];
  if (ds == 1 && rs != 0) {
    FromRows(base, rs, rows, d, R, dst);
    return;
  }
  if (rs == 1 && ds != 0) {
    for (int32_t l = 0; l < d; ++l) {
      const double* const __restrict src = base + l * ds;
      double* const __restrict p = dst + static_cast<int64_t>(l) * R;
      for (int32_t r = 0; r < rows; ++r) p[r] = src[r];
      for (int32_t r = rows; r < R; ++r) p[r] = 0.0;
    }
    return;
  }
  const int32_t step = prefetch_step(at, rows);
  for (int32_t l = 0; l < d; ++l) {
    const int32_t ahead = l + kGatherAhead;
    if (ahead < d)
      prefetch_rows(X.x + depth[ahead], at, rows, step);
    else
      prefetch_later_panel(X, first, l0, d, R, ahead, step);
    const double* const __restrict src = X.x + depth[l];
    double* const __restrict p = dst + static_cast<int64_t>(l) * R;
    for (int32_t r = 0; r < rows; ++r) p[r] = src[at[r]];
    for (int32_t r = rows; r < R; ++r) p[r] = 0.0;
  }
}

// Whether most of count positions lie one on from the one before.
bool mostly_ascending(const int64_t* t, int32_t count) {
  int32_t ones = 0;
  for (int32_t q = 0; q + 1 < count; ++q) ones += t[q + 1] - t[q] == 1;
  return 2 * ones >= count - 1;
}

// Whether the panels of R rows of a mapped X's rows (h of them, more than
// R) cut most of the runs of rows that lie one after another: then lines
// of those runs hold rows of two panels.
bool panels_cut_runs(const int64_t* at, int32_t h, int32_t R) {
  int32_t cuts = 0, bounds = 0;
  for (int32_t p0 = R; p0 < h; p0 += R, ++bounds) cuts += at[p0] == at[p0 - 1] + 1;
  return 2 * cuts >= bounds;
}

// The panels of a mapped X (rows r0 .. r0 + h - 1, more than one panel)
// position by position across all of them: the block's rows of one
// position are read together, along the array, and the lines of the next
// position are asked for meanwhile. Where the rows come in runs one after
// another and the positions lie apart (a triples array's fastest index
// against the others), a panel-by-panel copy would read each line that
// holds rows of two panels once for each, and wait on every position's few
// lines in turn: for the water cc-pVDZ CCSDT products of these shapes that
// copy took twice as long.
void panels_across_map(const RowOperand& X, int32_t r0, int32_t h, int32_t l0, int32_t d, int32_t R,
                       double* dst) {
  const int64_t* const __restrict at = X.row_at + r0;
  const int64_t* const __restrict depth = X.depth_at + l0;
  const int64_t panel = static_cast<int64_t>(R) * d;
  const int32_t step = prefetch_step(at, h);
  for (int32_t l = 0; l < d; ++l) {
    if (l + 1 < d) prefetch_rows(X.x + depth[l + 1], at, h, step);
    const double* const __restrict src = X.x + depth[l];
    double* p = dst + static_cast<int64_t>(l) * R;
    for (int32_t p0 = 0; p0 < h; p0 += R, p += panel) {
      const int32_t rows = h - p0 < R ? h - p0 : R;
      const int64_t* const __restrict a = at + p0;
      for (int32_t r = 0; r < rows; ++r) p[r] = src[a[r]];
      for (int32_t r = rows; r < R; ++r) p[r] = 0.0;
    }
  }
}

// The panels of rows r0 .. r0 + h - 1 by a form's copies: column-stored X
// whole, row-stored X panel by panel, a mapped X through its tables (across
// its panels where its rows run along the array, the panels cut the runs
// and its positions lie apart).
template <auto FromColumns, auto FromRows>
inline void pack_panels(const RowOperand& X, int32_t r0, int32_t h, int32_t l0, int32_t d,
                        int32_t R, double* dst) {
  if (X.code == kMapped) {
    const int64_t* const at = X.row_at + r0;
    if (h > R && mostly_ascending(at, h) && panels_cut_runs(at, h, R) && !mostly_ascending(X.depth_at + l0, d)) {
      panels_across_map(X, r0, h, l0, d, R, dst);
      return;
    }
    for (int32_t p0 = 0; p0 < h; p0 += R, dst += static_cast<int64_t>(R) * d)
      panel_from_map<FromRows>(X, r0 + p0, h - p0 < R ? h - p0 : R, l0, d, R, dst);
    return;
  }
  if (X.code == 1) {
    FromColumns(X, r0, h, l0, d, R, dst);
    return;
  }
  for (int32_t p0 = 0; p0 < h; p0 += R, dst += static_cast<int64_t>(R) * d) {
    const int32_t rows = h - p0 < R ? h - p0 : R, first = r0 + p0;
    if (X.code == -1)
      FromRows(X.x + first * X.ld + l0, X.ld, rows, d, R, dst);
    else
      panel_from_packed(X, first, rows, l0, d, R, dst);
  }
}

void pack_plain(const RowOperand& X, int32_t r0, int32_t h, int32_t l0, int32_t d, int32_t R,
                double* dst) {
  pack_panels<columns_to_panels, panel_from_rows>(X, r0, h, l0, d, R, dst);
}

// A row-stored X with AVX2: four rows at a time by 4 x 4 transposes in
// registers, two by 2 x 2 ones, a last one alone; a panel of fewer than R
// rows is cleared first.
[[gnu::target("avx2")]] void panel_from_rows_avx2(const double* src, int64_t ld, int32_t rows,
                                                  int32_t d, int32_t R, double* dst) {
  if (rows < R) std::memset(dst, 0, sizeof(double) * static_cast<size_t>(R) * d);
  const int32_t d4 = d & ~3, d2 = d & ~1;
  int32_t r = 0;
  for (; r + 4 <= rows; r += 4) {
    const double* s0 = src + r * ld;
    const double* s1 = s0 + ld;
    const double* s2 = s1 + ld;
    const double* s3 = s2 + ld;
    double* p = dst + r;
    for (int32_t l = 0; l < d4; l += 4, p += 4 * R) la_transpose_tile4_avx2(p, R, s0 + l, ld);
    for (int32_t l = d4; l < d; ++l, p += R)
      _mm256_storeu_pd(p, _mm256_setr_pd(s0[l], s1[l], s2[l], s3[l]));
  }
  for (; r + 2 <= rows; r += 2) {
    const double* s0 = src + r * ld;
    const double* s1 = s0 + ld;
    double* p = dst + r;
    for (int32_t l = 0; l < d2; l += 2, p += 2 * R) {
      const __m128d v0 = _mm_loadu_pd(s0 + l), v1 = _mm_loadu_pd(s1 + l);
      _mm_storeu_pd(p, _mm_unpacklo_pd(v0, v1));
      _mm_storeu_pd(p + R, _mm_unpackhi_pd(v0, v1));
    }
    if (d2 < d) _mm_storeu_pd(p, _mm_setr_pd(s0[d2], s1[d2]));
  }
  for (; r < rows; ++r)
    for (int32_t l = 0; l < d; ++l) dst[static_cast<int64_t>(l) * R + r] = src[r * ld + l];
}

// columns_to_panels with AVX2 (R even): the last panel's rows past h by
// masked loads.
[[gnu::target("avx2")]] void columns_to_panels_avx2(const RowOperand& X, int32_t r0, int32_t h,
                                                    int32_t l0, int32_t d, int32_t R,
                                                    double* dst) {
  const int64_t panel = static_cast<int64_t>(R) * d;
  const __m256i lane = _mm256_setr_epi64x(0, 1, 2, 3);
  for (int32_t g = 0; g < d; g += kColumnGroup) {
    const int32_t g1 = d - g < kColumnGroup ? d : g + kColumnGroup;
    for (int32_t p0 = 0; p0 < h; p0 += R)
      for (int32_t l = g; l < g1; ++l) {
        double* p = dst + p0 / R * panel + static_cast<int64_t>(l) * R;
        const double* s = X.x + static_cast<int64_t>(l0 + l) * X.ld + r0 + p0;
        const int32_t rows = h - p0;
        // The same rows of the next group's column, so that its lines are
        // on their way while this group is copied.
        if (l + kColumnGroup < d) {
          const char* q = reinterpret_cast<const char*>(s + kColumnGroup * X.ld);
          const int32_t bytes = 8 * (rows < R ? rows : R);
          for (int32_t b = 0; b < bytes; b += 64) _mm_prefetch(q + b, _MM_HINT_T0);
        }
        int32_t r = 0;
        if (rows >= R) {
          for (; r + 4 <= R; r += 4) _mm256_storeu_pd(p + r, _mm256_loadu_pd(s + r));
          if (r < R) _mm_storeu_pd(p + r, _mm_loadu_pd(s + r));
          continue;
        }
        for (; r + 4 <= R; r += 4) {
          const int32_t count = rows - r;
          const __m256i mask = _mm256_cmpgt_epi64(_mm256_set1_epi64x(count), lane);
          const __m256d v = count >= 4  ? _mm256_loadu_pd(s + r)
                            : count > 0 ? _mm256_maskload_pd(s + r, mask)
                                        : _mm256_setzero_pd();
          _mm256_storeu_pd(p + r, v);
        }
        if (r < R) {
          const int32_t count = rows - r;
          _mm_storeu_pd(p + r, count >= 2   ? _mm_loadu_pd(s + r)
                               : count == 1 ? _mm_load_sd(s + r)
                                            : _mm_setzero_pd());
        }
      }
  }
}

void pack_avx2(const RowOperand& X, int32_t r0, int32_t h, int32_t l0, int32_t d, int32_t R,
               double* dst) {
  pack_panels<columns_to_panels_avx2, panel_from_rows_avx2>(X, r0, h, l0, d, R, dst);
}

// ------------------------------------------------------------ register tiles
// Plain: 4 x 4 sums by std::fma.
constexpr int32_t kPlainRows = 4, kPlainColumns = 4;

// The sums of `rows` rows and `columns` columns (MR, NC: all of them, a
// constant bound), A and B read only in those rows and columns.
template <int32_t MR, int32_t NC>
inline void plain_sums(int64_t kc, const double* a, int64_t sa, const double* b, int64_t sb,
                       int64_t sc, int32_t rows, int32_t columns,
                       double (&acc)[kPlainColumns][kPlainRows]) {
  const int32_t ni = MR > 0 ? MR : rows, nj = NC > 0 ? NC : columns;
  for (int64_t l = 0; l < kc; ++l, a += sa, b += sb)
    for (int32_t j = 0; j < nj; ++j)
      for (int32_t i = 0; i < ni; ++i) acc[j][i] = std::fma(a[i], b[j * sc], acc[j][i]);
}

void tile_plain(int64_t kc, const double* a, int64_t sa, const double* b, int64_t sb, int64_t sc,
                double* c, int64_t ldc, int32_t rows, int32_t columns, const TileStore& s) {
  double acc[kPlainColumns][kPlainRows] = {};
  if (rows == kPlainRows && columns == kPlainColumns)
    plain_sums<kPlainRows, kPlainColumns>(kc, a, sa, b, sb, sc, rows, columns, acc);
  else
    plain_sums<0, 0>(kc, a, sa, b, sb, sc, rows, columns, acc);
  for (int32_t j = 0; j < columns; ++j)
    for (int32_t i = 0; i < rows; ++i) store_element(acc[j][i], c + i + j * ldc, s);
}

#if defined(__x86_64__)
// AVX2: twelve sums in registers.
#pragma GCC push_options
#pragma GCC target("avx2,fma")
namespace avx2 {
struct Vec {
  using T = __m256d;
  static constexpr int W = 4;
  static T load(const double* p) { return _mm256_loadu_pd(p); }
  static void store(double* p, T v) { _mm256_storeu_pd(p, v); }
  static __m256i lanes(int32_t count) {
    return _mm256_cmpgt_epi64(_mm256_set1_epi64x(count), _mm256_setr_epi64x(0, 1, 2, 3));
  }
  static T load_part(const double* p, int32_t count) { return _mm256_maskload_pd(p, lanes(count)); }
  static void store_part(double* p, T v, int32_t count) { _mm256_maskstore_pd(p, lanes(count), v); }
  static T zero() { return _mm256_setzero_pd(); }
  static T set1(double x) { return _mm256_set1_pd(x); }
  static T mul(T x, T y) { return _mm256_mul_pd(x, y); }
  static T fma(T x, T y, T z) { return _mm256_fmadd_pd(x, y, z); }
};
#include "linalg/fma_tile.inc"
// The default tile, 8 rows by 6 columns, and a tall one, 12 rows (three
// vectors) by 4 columns, which leaves fewer columns over on some widths.
constexpr int32_t kRows = 8, kColumns = 6, kTallRows = 12, kTallColumns = 4;
void tile(int64_t kc, const double* a, int64_t sa, const double* b, int64_t sb, int64_t sc,
          double* c, int64_t ldc, int32_t rows, int32_t columns, const TileStore& s) {
  vector_tile_columns<kRows / Vec::W, kColumns>(kc, a, sa, b, sb, sc, c, ldc, rows, columns, s);
}
void tall_tile(int64_t kc, const double* a, int64_t sa, const double* b, int64_t sb,
               int64_t sc, double* c, int64_t ldc, int32_t rows, int32_t columns,
               const TileStore& s) {
  vector_tile_columns<kTallRows / Vec::W, kTallColumns>(kc, a, sa, b, sb, sc, c, ldc, rows,
                                                        columns, s);
}
}  // namespace avx2
#pragma GCC pop_options

// AVX-512: 24 rows (three vectors) by 8 columns, 24 sums in registers.
#pragma GCC push_options
#pragma GCC target("avx512f")
namespace avx512 {
struct Vec {
  using T = __m512d;
  static constexpr int W = 8;
  static T load(const double* p) { return _mm512_loadu_pd(p); }
  static void store(double* p, T v) { _mm512_storeu_pd(p, v); }
  static __mmask8 lanes(int32_t count) { return static_cast<__mmask8>((1u << count) - 1u); }
  static T load_part(const double* p, int32_t count) {
    return _mm512_maskz_loadu_pd(lanes(count), p);
  }
  static void store_part(double* p, T v, int32_t count) {
    _mm512_mask_storeu_pd(p, lanes(count), v);
  }
  static T zero() { return _mm512_setzero_pd(); }
  static T set1(double x) { return _mm512_set1_pd(x); }
  static T mul(T x, T y) { return _mm512_mul_pd(x, y); }
  static T fma(T x, T y, T z) { return _mm512_fmadd_pd(x, y, z); }
};
#include "linalg/fma_tile.inc"
constexpr int32_t kRows = 24, kColumns = 8;
void tile(int64_t kc, const double* a, int64_t sa, const double* b, int64_t sb, int64_t sc,
          double* c, int64_t ldc, int32_t rows, int32_t columns, const TileStore& s) {
  vector_tile_columns<kRows / Vec::W, kColumns>(kc, a, sa, b, sb, sc, c, ldc, rows, columns, s);
}
}  // namespace avx512
#pragma GCC pop_options
#endif

// Cache blocks: an A block of mc rows (mc kDepthBlock doubles) stays in the
// second-level cache, a B panel of nc columns in the third; a B tile panel
// (nr kDepthBlock doubles) stays in the first while the A panels of the
// block stream past it.
constexpr Form kPlainForm{kPlainRows, kPlainColumns, 128, 512, tile_plain, pack_plain, nullptr};
#if defined(__x86_64__)
constexpr Form kAvx2TallForm{avx2::kTallRows, avx2::kTallColumns, 384, 2040, avx2::tall_tile,
                             pack_avx2, nullptr};
constexpr Form kAvx2Form{avx2::kRows,   avx2::kColumns, 384, 2040, avx2::tile,
                         pack_avx2,     &kAvx2TallForm};
constexpr Form kAvx2WideForm{avx2::kRows, avx2::kColumns, 384, 2040, avx2::tile, pack_avx2,
                             nullptr};
constexpr Form kAvx512Form{avx512::kRows, avx512::kColumns, 480, 1024, avx512::tile, pack_avx2,
                           nullptr};
#endif

const Form* choose_form() {
  __builtin_cpu_init();
#if defined(__x86_64__)
  if (RT_CPU_SUPPORTS("avx512f")) return &kAvx512Form;
  if (RT_CPU_SUPPORTS("avx2") && RT_CPU_SUPPORTS("fma")) return &kAvx2Form;
#endif
  return &kPlainForm;
}

const Form* g_form = nullptr;

// The tile for a product of M x N: the form's own, or its other tile where
// that covers more of C by whole tiles (the rest goes by narrower ones).
const Form& form_for(int32_t M, int32_t N) {
  if (g_form == nullptr) g_form = choose_form();
  const Form& f = *g_form;
  if (f.other == nullptr) return f;
  auto whole = [](int32_t size, int32_t tile) {
    return static_cast<double>(size / tile * tile) / static_cast<double>(size);
  };
  const Form& o = *f.other;
  return whole(M, o.mr) * whole(N, o.nr) > whole(M, f.mr) * whole(N, f.nr) ? o : f;
}

// ------------------------------------------------------------ scratch
// The packed A block and B panel (and the C columns of a packed result),
// kept between calls up to kScratchKeep doubles.
KeptBuffer g_scratch;
constexpr int64_t kScratchKeep = int64_t(1) << 20;

inline int64_t round_up(int64_t x, int64_t group) { return (x + group - 1) / group * group; }

// ------------------------------------------------------------ blocked product
// A C reached through tables of positions: element (i, j) of the product
// (its rows and columns as product() forms them) at x[row_at[i] +
// column_at[j]]. Its tiles are formed in a strip of one tile's columns by
// the block's rows, which goes out to C at once while it is in the first
// cache (and comes in from C first where C's value is part of the sum).
struct MappedResult {
  double* x;
  const int64_t* row_at;
  const int64_t* column_at;
};

// The positions a mapped C is written at lie on lines that are mostly
// in memory, as scattered as a mapped operand's: while a column of a
// block goes out, the lines of the column kScatterAhead on are asked for,
// for writing.
constexpr int32_t kScatterAhead = 4;

// Where a block of a mapped C lies: its rows from i0 (rows of them) and
// its columns from j0 (columns of them), with the step of the rows asked
// for. Where its rows lie in runs one after another (runs > 0), run q
// holds rows start[q] .. start[q + 1] - 1 of the block.
constexpr int32_t kMaxBlockRows = 480;
static_assert(kPlainForm.mc <= kMaxBlockRows);
#if defined(__x86_64__)
static_assert(kAvx2Form.mc <= kMaxBlockRows && kAvx2TallForm.mc <= kMaxBlockRows &&
              kAvx2WideForm.mc <= kMaxBlockRows && kAvx512Form.mc <= kMaxBlockRows);
#endif
struct ScatterBlock {
  int32_t i0 = 0, rows = 0, j0 = 0, columns = 0, step = 1;
  int32_t runs = 0;
  int32_t start[kMaxBlockRows + 1];  // set by scatter_block, not cleared
};

// The shortest mean run of a block's rows at which a mapped C is copied run
// by run (a plain copy along each run, a line asked for at a time) instead
// of row by row through the table.
constexpr int32_t kRunRows = 6;

// The block of a mapped C with rows from i0 and columns from j0: its rows'
// runs where they are long enough.
void scatter_block(const MappedResult& r, int32_t i0, int32_t rows, int32_t j0, int32_t columns,
                   ScatterBlock& k) {
  const int64_t* const at = r.row_at + i0;
  k.i0 = i0, k.rows = rows, k.j0 = j0, k.columns = columns, k.step = prefetch_step(at, rows);
  k.runs = 0;
  if (rows > kMaxBlockRows) return;
  int32_t n = 0;
  for (int32_t i = 0; i < rows; ++i)
    if (i == 0 || at[i] != at[i - 1] + 1) k.start[n++] = i;
  k.start[n] = rows;
  if (static_cast<int64_t>(n) * kRunRows <= rows) k.runs = n;
}

// The lines of a column of a mapped C at x, run by run, for writing.
void prefetch_runs(const double* x, const int64_t* at, const ScatterBlock& k) {
  for (int32_t q = 0; q < k.runs; ++q) {
    const double* const p = x + at[k.start[q]];
    const int32_t n = k.start[q + 1] - k.start[q];
    for (int32_t i = 0; i < n; i += 8) prefetch_line<true>(p + i);
    prefetch_line<true>(p + n - 1);
  }
}

// Columns q0 .. q0 + count - 1 of a block of a mapped C from (IN) or into
// the strip, column q at strip + (q - q0) rows.
template <bool IN>
void strip_copy(const MappedResult& r, const ScatterBlock& k, int32_t q0, int32_t count,
                double* __restrict strip) {
  const int64_t* const at = r.row_at + k.i0;
  for (int32_t q = q0; q < q0 + count; ++q, strip += k.rows) {
    double* const x = r.x + r.column_at[k.j0 + q];
    if constexpr (!IN) {
      const int32_t ahead = q + kScatterAhead;
      if (ahead < k.columns && k.runs > 0) prefetch_runs(r.x + r.column_at[k.j0 + ahead], at, k);
      if (ahead < k.columns && k.runs == 0) prefetch_rows<true>(r.x + r.column_at[k.j0 + ahead], at, k.rows, k.step);
    }
    if (k.runs > 0) {
      for (int32_t g = 0; g < k.runs; ++g) {
        const int32_t i0 = k.start[g], i1 = k.start[g + 1];
        double* __restrict const c = x + at[i0] - i0;
        if constexpr (IN) {
          for (int32_t i = i0; i < i1; ++i) strip[i] = c[i];
        } else {
          for (int32_t i = i0; i < i1; ++i) c[i] = strip[i];
        }
      }
    } else if constexpr (IN) {
      for (int32_t i = 0; i < k.rows; ++i) strip[i] = x[at[i]];
    } else {
      for (int32_t i = 0; i < k.rows; ++i) x[at[i]] = strip[i];
    }
  }
}

// The tiles of one A block (mc rows) against nc columns of B of depth kc:
// B tile panel after B tile panel, the A panels streaming past each. A is a
// packed block (sa 0: panels of mr values per position) or the operand
// where it lies, value (i, l) at ap[i + l sa]; B a packed panel (sb 0: tile
// panels of nr values per position) or the operand where it lies, value
// (l, j) at bp[l sb + j sc]. C at c (ldc), or with a mapped C (map) its
// rows from i0 and columns from j0 through a strip of mc by nr doubles.
void block_product(const Form& f, const double* ap, int64_t sa, int32_t mc, const double* bp,
                   int64_t sb, int64_t sc, int32_t nc, int64_t kc, double* c, int64_t ldc,
                   const TileStore& s, const MappedResult* map = nullptr, int32_t i0 = 0,
                   int32_t j0 = 0, double* strip = nullptr) {
  // without a value-initialisation: the run table is read only where a map
  // sets it, and clearing it would cost a block product 2 KB of stores
  ScatterBlock k;
  if (map) scatter_block(*map, i0, mc, j0, nc, k);
  for (int32_t jr = 0; jr < nc; jr += f.nr) {
    const int32_t columns = nc - jr < f.nr ? nc - jr : f.nr;
    const double* b = sb == 0 ? bp + jr * kc : bp + jr * sc;
    double* const cb = map ? strip : c + jr * ldc;
    const int64_t ld = map ? mc : ldc;
    if (map && (!s.first || s.beta != 0.0)) strip_copy<true>(*map, k, jr, columns, strip);
    for (int32_t ir = 0; ir < mc; ir += f.mr) {
      const int32_t rows = mc - ir < f.mr ? mc - ir : f.mr;
      f.tile(kc, sa == 0 ? ap + ir * kc : ap + ir, sa == 0 ? f.mr : sa, b, sb == 0 ? f.nr : sb,
             sb == 0 ? 1 : sc, cb + ir, ld, rows, columns, s);
    }
    if (map) strip_copy<false>(*map, k, jr, columns, strip);
  }
}

// Whether the columns of a product of M rows are read where they lie, not
// through a packed panel: a dense operand and rows too few for the panel's
// copy to pay (each copied value would serve only M multiply-adds). Stored
// by rows (code -1), a tile's columns are a few sequential streams; stored
// by positions (code 1), a tile reads a line's worth of each position, the
// same lines the copy would read. Up to one A block of rows, B is read once.
constexpr int32_t kDirectRows = 128;
bool direct_columns(const RowOperand& Y, int32_t M) {
  return (Y.code == -1 || Y.code == 1) && M <= kDirectRows;
}

// Whether the rows of a product of N columns are read where they lie, not
// through packed panels: a column-stored operand (each position's rows side
// by side, as a tile reads them) against columns too few for the copy into
// panels to pay (each copied value serves only N multiply-adds); with more
// columns the panels' single stream serves the tiles better, most of all
// for long columns far apart. Every value meets the same products in the
// same order either way: the same bits.
int32_t g_rows_course = 0;  // 0 by the shape, 1 always packed, 2 always in place
constexpr int32_t kInPlaceColumns = 64;
bool rows_in_place(const RowOperand& X, int32_t N) {
  if (X.code != 1 || g_rows_course == 1) return false;
  return g_rows_course == 2 || N <= kInPlaceColumns;
}

// The cache block for `size` rows or columns: as few blocks of at most
// `largest` as will do, of even sizes rounded up to the tile (no thin block
// at the end).
int32_t even_block(int32_t size, int32_t largest, int32_t tile) {
  const int32_t count = (size + largest - 1) / largest;
  const int32_t b = static_cast<int32_t>(round_up((size + count - 1) / count, tile));
  return b < largest ? b : largest;
}

// Doubles of the packed A block and B panel of a product of M x K x N.
int64_t panel_doubles(const Form& f, int32_t M, int32_t K, int32_t N) {
  const int64_t kmax = K < kDepthBlock ? K : kDepthBlock;
  return round_up(M < f.mc ? M : f.mc, f.mr) * kmax + round_up(N < f.nc ? N : f.nc, f.nr) * kmax;
}

// The strip of a mapped C's tiles for a product of M rows.
int64_t strip_doubles(const Form& f, int32_t M) { return round_up(M < f.mc ? M : f.mc, f.mr) * f.nr; }

// C(i, j) at c[i + j ldc] (or, with map, at its tables), i < M, j < N,
// becomes beta C + alpha X(x0 + i, .) Y(y0 + j, .)^T over the k positions 0
// .. K - 1, with the panels at ap (panel_doubles(f, M, K, N), then with map
// strip_doubles(f, M)).
void product(const Form& f, const RowOperand& X, int32_t x0, int32_t M, const RowOperand& Y,
             int32_t y0, int32_t N, int32_t K, double* c, int64_t ldc, double alpha, double beta,
             double* ap, const MappedResult* map = nullptr) {
  double* bp = ap + round_up(M < f.mc ? M : f.mc, f.mr) * (K < kDepthBlock ? K : kDepthBlock);
  double* const strip = ap + panel_doubles(f, M, K, N);
  const int32_t mb = even_block(M, f.mc, f.mr), nb = even_block(N, f.nc, f.nr);
  const bool direct = direct_columns(Y, M), in_place = rows_in_place(X, N);
  for (int32_t jc = 0; jc < N; jc += nb) {
    const int32_t nc = N - jc < nb ? N - jc : nb;
    for (int32_t pc = 0; pc < K; pc += kDepthBlock) {
      const int32_t kc = K - pc < kDepthBlock ? K - pc : kDepthBlock;
      if (!direct) f.pack(Y, y0 + jc, nc, pc, kc, f.nr, bp);
      // Y(j, l) at Y.x[l ld + j] (code 1) or Y.x[j ld + l] (code -1).
      const int64_t sl = Y.code == 1 ? Y.ld : 1, sj = Y.code == 1 ? 1 : Y.ld;
      const double* b = direct ? Y.x + pc * sl + (y0 + jc) * sj : bp;
      const TileStore s{pc == 0, alpha, beta, !in_place};
      for (int32_t ic = 0; ic < M; ic += mb) {
        const int32_t mc = M - ic < mb ? M - ic : mb;
        const double* a = ap;
        if (in_place)
          a = X.x + pc * X.ld + x0 + ic;
        else
          f.pack(X, x0 + ic, mc, pc, kc, f.mr, ap);
        block_product(f, a, in_place ? X.ld : 0, mc, b, direct ? sl : 0, sj, nc, kc,
                      map ? nullptr : c + ic + static_cast<int64_t>(jc) * ldc, ldc, s, map, ic, jc, strip);
      }
    }
  }
}

int64_t stored_count(int32_t code_c, int64_t m, int64_t n) {
  if (code_c == 0 || code_c == 2) return n * (n + 1) / 2;
  if (code_c == 3) return n * (n - 1) / 2;
  return m * n;
}

// Doubles stored by an R x K operand of a storage code.
int64_t operand_doubles(int32_t code, int64_t R, int64_t K) {
  if (code == 0 || code == 2 || code == -2) return R * (R + 1) / 2;
  if (code == 3 || code == -3) return R * (R - 1) / 2;
  return R * K;
}

bool overlaps(const double* x, int64_t nx, const double* y, int64_t ny) {
  const auto xa = reinterpret_cast<uintptr_t>(x), ya = reinterpret_cast<uintptr_t>(y);
  return xa < ya + static_cast<uintptr_t>(ny) * 8 && ya < xa + static_cast<uintptr_t>(nx) * 8;
}

bool operand_code(int32_t code) { return code >= -3 && code <= 3; }

// A packed C (codes 0, 2 and 3): column block after column block of
// kTriangleBlock, the rows from 0 to the end of the block through a dense
// buffer, as the reference multiply computes them. False when no scratch
// could be had (nothing changed).
bool packed_result(const RowOperand& X, const RowOperand& Y, double* C, int32_t n, int32_t k,
                   int32_t code_c, double alpha, double beta) {
  const int32_t widest = n < kTriangleBlock ? n : kTriangleBlock;
  const Form& f = form_for(n, widest);
  const int64_t panels = panel_doubles(f, n, k, widest);
  double* ap = g_scratch.take(panels + static_cast<int64_t>(n) * widest);
  if (ap == nullptr) return false;
  double* buffer = ap + panels;
  for (int32_t j0 = 0; j0 < n; j0 += kTriangleBlock) {
    const int32_t w = n - j0 < kTriangleBlock ? n - j0 : kTriangleBlock, rows = j0 + w;
    vec_block_copy(C, buffer, n, n, code_c, 0, j0, rows, w, 1);
    product(f, X, 0, rows, Y, j0, w, k, buffer, rows, alpha, beta, ap);
    vec_block_copy(C, buffer, n, n, code_c, 0, j0, rows, w, 0);
  }
  return true;
}

}  // namespace

void la_multiply_fma_select_rows(int32_t which) {
  g_rows_course = which == 1 || which == 2 ? which : 0;
}

bool la_multiply_fma_select_form(int32_t which) {
  __builtin_cpu_init();
  const Form* f = nullptr;
  if (which == 0) f = choose_form();
  if (which == 1) f = &kPlainForm;
#if defined(__x86_64__)
  if (which == 2 && RT_CPU_SUPPORTS("avx2") && RT_CPU_SUPPORTS("fma")) f = &kAvx2Form;
  if (which == 3 && RT_CPU_SUPPORTS("avx512f")) f = &kAvx512Form;
  const bool avx2 = RT_CPU_SUPPORTS("avx2") && RT_CPU_SUPPORTS("fma");
  if (which == 4 && avx2) f = &kAvx2TallForm;
  if (which == 5 && avx2) f = &kAvx2WideForm;
#endif
  if (f == nullptr) return false;
  g_form = f;
  return true;
}

namespace {

// Doubles spanned by a dense R x K operand (code -1: R rows `ld` apart, code
// 1: K columns), or stored by a packed one.
int64_t operand_extent(int32_t code, int64_t R, int64_t K, int64_t ld) {
  if (code == -1) return R == 0 ? 0 : (R - 1) * ld + K;
  if (code == 1) return K == 0 ? 0 : (K - 1) * ld + R;
  return operand_doubles(code, R, K);
}

// la_multiply_fma with the leading dimensions of dense operands. False when
// it could not run (no scratch for the panels, or operands that share
// storage with C, or codes outside the multiply's contract): C untouched.
bool multiply(const double* A, int64_t lda, const double* B, int64_t ldb, double* C, int64_t ldc,
              int32_t m, int32_t k, int32_t n, int32_t code_a, int32_t code_b, int32_t code_c,
              double alpha, double beta) {
  const bool rectangular = code_c == 1 || code_c == -1;
  const int64_t c_extent = rectangular ? operand_extent(code_c, m, n, ldc) : stored_count(code_c, m, n);
  if (!operand_code(code_a) || !operand_code(code_b) ||
      !(rectangular || code_c == 0 || code_c == 2 || code_c == 3) ||
      overlaps(C, c_extent, A, operand_extent(code_a, m, k, lda)) ||
      overlaps(C, c_extent, B, operand_extent(-code_b, n, k, ldb)))
    return false;
  const RowOperand X{A, code_a, m, k, lda}, Y{B, -code_b, n, k, ldb};
  bool done = true;
  if (rectangular) {
    // A row-major C is the column-major C^T = op(B)^T op(A)^T.
    const bool swap = code_c == -1;
    const RowOperand& rows = swap ? Y : X;
    const RowOperand& columns = swap ? X : Y;
    const Form& f = form_for(rows.rows, columns.rows);
    double* ap = g_scratch.take(panel_doubles(f, rows.rows, k, columns.rows));
    done = ap != nullptr;
    if (done) product(f, rows, 0, rows.rows, columns, 0, columns.rows, k, C, ldc, alpha, beta, ap);
  } else {
    done = packed_result(X, Y, C, n, k, code_c, alpha, beta);
  }
  g_scratch.trim(kScratchKeep);
  return done;
}

// The same arithmetic element by element (dense codes): the strided
// multiply's course where the panels cannot serve.
void multiply_elements(const double* A, int64_t lda, const double* B, int64_t ldb, double* C,
                       int64_t ldc, int32_t m, int32_t k, int32_t n, int32_t code_a,
                       int32_t code_b, int32_t code_c, double alpha, double beta) {
  auto at = [](int32_t code, int64_t ld, int64_t i, int64_t j) -> int64_t {
    return code == -1 ? i * ld + j : j * ld + i;
  };
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j < n; ++j) {
      double& c = C[at(code_c, ldc, i, j)];
      for (int32_t l0 = 0; l0 < k; l0 += kDepthBlock) {
        double sum = 0.0;
        for (int32_t l = l0; l < l0 + kDepthBlock && l < k; ++l)
          sum = std::fma(A[at(code_a, lda, i, l)], B[at(code_b, ldb, l, j)], sum);
        const double base = l0 > 0 ? c : beta == 0.0 ? 0.0 : beta * c;
        c = std::fma(alpha, sum, base);
      }
    }
}

// The contiguous leading dimension of a dense operand of R rows and K columns.
int64_t contiguous(int32_t code, int64_t R, int64_t K) { return code == 1 ? R : K; }

// The largest position of a table (0 for an empty one).
int64_t largest(const int64_t* t, int64_t count) {
  int64_t x = 0;
  for (int64_t q = 0; q < count; ++q) x = t[q] > x ? t[q] : x;
  return x;
}

// la_multiply_fma_mapped, with C dense (c_rows null) or through its tables.
bool mapped(const double* A, const int64_t* a_rows, const int64_t* a_depth, const double* B,
            const int64_t* b_depth, const int64_t* b_columns, double* C, const int64_t* c_rows,
            const int64_t* c_columns, int32_t m, int32_t k, int32_t n, int32_t code_c, double alpha,
            double beta) {
  if (m < 1 || n < 1) return true;
  if (alpha == 0.0 || k < 1) {
    if (c_rows == nullptr) {
      vec_scale(C, beta, static_cast<int64_t>(m) * n);
    } else {
      for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < m; ++i) {
          double& x = C[c_rows[i] + c_columns[j]];
          x = beta == 0.0 ? 0.0 : beta * x;
        }
    }
    return true;
  }
  const int64_t a_extent = largest(a_rows, m) + largest(a_depth, k) + 1;
  const int64_t b_extent = largest(b_columns, n) + largest(b_depth, k) + 1;
  const int64_t c_extent =
      c_rows == nullptr ? static_cast<int64_t>(m) * n : largest(c_rows, m) + largest(c_columns, n) + 1;
  if (overlaps(C, c_extent, A, a_extent) || overlaps(C, c_extent, B, b_extent)) return false;
  const RowOperand X{A, kMapped, m, k, 0, a_rows, a_depth};
  const RowOperand Y{B, kMapped, n, k, 0, b_columns, b_depth};
  // A row-major C is the column-major C^T = op(B)^T op(A)^T.
  const bool swap = code_c == -1;
  const RowOperand& rows = swap ? Y : X;
  const RowOperand& columns = swap ? X : Y;
  const MappedResult map{C, swap ? c_columns : c_rows, swap ? c_rows : c_columns};
  const Form& f = form_for(rows.rows, columns.rows);
  const int64_t panels = panel_doubles(f, rows.rows, k, columns.rows);
  double* ap = g_scratch.take(panels + (c_rows ? strip_doubles(f, rows.rows) : 0));
  if (ap != nullptr)
    product(f, rows, 0, rows.rows, columns, 0, columns.rows, k, C, swap ? n : m, alpha, beta, ap,
            c_rows ? &map : nullptr);
  g_scratch.trim(kScratchKeep);
  return ap != nullptr;
}

}  // namespace

bool la_multiply_fma_mapped(const double* A, const int64_t* a_rows, const int64_t* a_depth,
                            const double* B, const int64_t* b_depth, const int64_t* b_columns,
                            double* C, int32_t m, int32_t k, int32_t n, int32_t code_c,
                            double alpha, double beta) {
  if (code_c != 1 && code_c != -1) return false;
  return mapped(A, a_rows, a_depth, B, b_depth, b_columns, C, nullptr, nullptr, m, k, n, code_c, alpha, beta);
}

bool la_multiply_fma_mapped_to(const double* A, const int64_t* a_rows, const int64_t* a_depth,
                               const double* B, const int64_t* b_depth, const int64_t* b_columns,
                               double* C, const int64_t* c_rows, const int64_t* c_columns, int32_t m,
                               int32_t k, int32_t n, int32_t code_c, double alpha, double beta) {
  if ((code_c != 1 && code_c != -1) || c_rows == nullptr || c_columns == nullptr) return false;
  return mapped(A, a_rows, a_depth, B, b_depth, b_columns, C, c_rows, c_columns, m, k, n, code_c, alpha, beta);
}

void la_multiply_fma(const double* A, const double* B, double* C, int32_t m, int32_t k,
                     int32_t n, int32_t code_a, int32_t code_b, int32_t code_c, double alpha,
                     double beta) {
  if (m < 0) m = 0;
  if (n < 0) n = 0;
  if (k < 0) k = 0;
  if (alpha == 0.0 || static_cast<int64_t>(m) * k * n == 0) {
    vec_scale(C, beta, stored_count(code_c, m, n));
    return;
  }
  // Operands that share storage with C, codes outside the multiply's
  // contract and a lack of memory for the panels take the reference
  // multiply, whose course over such storage is the one callers have seen.
  if (!multiply(A, contiguous(code_a, m, k), B, contiguous(-code_b, n, k), C,
                contiguous(code_c, m, n), m, k, n, code_a, code_b, code_c, alpha, beta))
    la_multiply_blocked_reference(A, B, C, m, k, n, code_a, code_b, code_c, alpha, beta);
}

void la_multiply_fma_strided(const double* A, int64_t lda, const double* B, int64_t ldb,
                             double* C, int64_t ldc, int32_t m, int32_t k, int32_t n,
                             int32_t code_a, int32_t code_b, int32_t code_c, double alpha,
                             double beta) {
  if (m < 1 || n < 1) return;
  const bool dense_codes = (code_a == 1 || code_a == -1) && (code_b == 1 || code_b == -1) &&
                           (code_c == 1 || code_c == -1);
  if (!dense_codes) return;
  if (alpha == 0.0 || k < 1) {
    for (int64_t i = 0; i < m; ++i)
      for (int64_t j = 0; j < n; ++j) {
        double& c = C[code_c == -1 ? i * ldc + j : j * ldc + i];
        c = beta == 0.0 ? 0.0 : beta * c;
      }
    return;
  }
  if (!multiply(A, lda, B, ldb, C, ldc, m, k, n, code_a, code_b, code_c, alpha, beta))
    multiply_elements(A, lda, B, ldb, C, ldc, m, k, n, code_a, code_b, code_c, alpha, beta);
}

}  // namespace kelvane
