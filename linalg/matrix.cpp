// Blocked matrix products of the reference arithmetic, the timed
// (node-shared) multiply and task MULTIPLY.
//
// In the reference multiply every C element receives beta C once, then, k block after k block of 64,
// one dot product of alpha-scaled A values with B values whose four lanes
// (indices 0, 1, 2, 3 mod 4) are each summed in index order and combined as
// (s2 + s0) + (s3 + s1).  That order fixes the rounding; the fast kernel
// below keeps it exactly and only computes several dot products at once
// (vectorised across the four lanes and across a tile of A and B rows, the
// lanes of four dots combined side by side in vector registers).  Large
// products go by lane tiles instead: each lane of 48 dots at a time,
// vectorised across the dots, the lanes then combined by vertical adds.
#include "linalg/matrix.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include <immintrin.h>

#include "linalg/dot_tile.h"
#include "linalg/dot_tile_avx2.h"
#include "linalg/print.h"
#include "linalg/transpose_tile_avx2.h"
#include "linalg/vector.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kBlock = 64;         // real multiply: C blocks and k blocks
constexpr int32_t kComplexBlock = 32;  // complex multiplies
constexpr int32_t kDirectDepth = 256;  // deepest product added to C in place

inline int32_t round_up4(int32_t d) { return (d + 3) & ~3; }

// Number of stored elements of C for the beta scaling.
int64_t stored_count(int32_t code_c, int64_t m, int64_t n, bool complex_c) {
  if (code_c == 0 || code_c == 2) return n * (n + 1) / 2;
  if (code_c == 3 && !complex_c) return n * (n - 1) / 2;
  return m * n;
}

inline bool packed_result(int32_t code_c) { return code_c == 0 || code_c == 2 || code_c == 3; }

// Work storage of the real multiply: the 64 x 64 block buffers (used when
// a whole packed panel would be too large) and a growing heap area for the
// panels that are packed once per call.
alignas(64) double g_a_block[kBlock * kBlock];
alignas(64) double g_b_block[kBlock * kBlock];
alignas(64) double g_c_block[kBlock * kBlock];

double* g_panel = nullptr;
int64_t g_panel_capacity = 0;
// Doubles kept between calls (24 MB): the panels of the CCSD(T) triples'
// products up to about Nv = 100, No = 20, so that repeated calls do not map
// and fault in fresh pages; larger panels are freed after the call.
constexpr int64_t kPanelKeep = int64_t(3) << 20;
constexpr int64_t kWholeALimit = int64_t(1) << 22;    // pack all of op(A) up to 32 MB
constexpr int64_t kBPanelLimit = int64_t(1) << 21;    // B panel of 64 columns up to 16 MB

double* panel_storage(int64_t doubles) {
  if (doubles > g_panel_capacity) {
    std::free(g_panel);
    int64_t bytes = ((doubles * 8 + 63) / 64) * 64;
    g_panel = static_cast<double*>(std::aligned_alloc(64, static_cast<size_t>(bytes)));
    if (g_panel == nullptr) {
      g_panel_capacity = 0;
      return nullptr;
    }
    g_panel_capacity = doubles;
  }
  return g_panel;
}

void panel_trim() {
  if (g_panel_capacity > kPanelKeep) {
    std::free(g_panel);
    g_panel = nullptr;
    g_panel_capacity = 0;
  }
}

// ------------------------------------------------------------ micro kernel
// One k block of tiles: A rows at stride lda, B rows at stride ldb, rows of p
// doubles; C element (i, j) at c[i ci + j cj].  With `scale` every C value is
// first replaced by beta C (zero for beta 0), as the separate scaling pass
// over C would have left it, so each element still receives beta C once and
// then dot + C per k block.
struct Tiles {
  const double* a;
  int64_t lda;
  const double* b;
  int64_t ldb;
  double* c;
  int64_t ci, cj;
  int32_t h, p, w;
  bool scale;
  double beta;
  bool down_columns;
};

template <int TI, int TJ, bool SCALE, bool COLS>
[[gnu::always_inline]] inline void tile(const Tiles& t, int32_t i, int32_t j) {
  const int64_t ci = COLS ? 1 : t.ci, cj = COLS ? t.cj : 1;
  double* c = t.c + i * ci + j * cj;
  const double beta = t.beta;
  la_dot_tile_put<TI, TJ>(t.a + i * t.lda, t.lda, t.b + j * t.ldb, t.ldb, t.p,
                          [&](int ii, int jj, double dot) __attribute__((always_inline)) {
                            double* cij = c + ii * ci + jj * cj;
                            double base = *cij;
                            if (SCALE) base = beta == 0.0 ? 0.0 : beta * base;
                            *cij = dot + base;
                          });
}

// Tiles of TI A rows by TJ B rows, with one-row strips for the remainders.
// COLS: the columns of C are contiguous (ci is 1), else its rows (cj is 1).
// The tiles walk along the rows of C (the A rows of a tile held while the B
// block streams), or down the columns with `down_columns`, which suits a
// shallow product into a large column-major C.
template <int TI, int TJ, bool SCALE, bool COLS>
[[gnu::always_inline]] inline void kernel_tiled(const Tiles& t) {
  const int32_t h = t.h, w = t.w;
  if (COLS && t.down_columns) {
    int32_t j = 0;
    for (; j + TJ <= w; j += TJ) {
      int32_t i = 0;
      for (; i + TI <= h; i += TI) tile<TI, TJ, SCALE, COLS>(t, i, j);
      for (; i < h; ++i) tile<1, TJ, SCALE, COLS>(t, i, j);
    }
    for (; j < w; ++j) {
      int32_t i = 0;
      for (; i + TI <= h; i += TI) tile<TI, 1, SCALE, COLS>(t, i, j);
      for (; i < h; ++i) tile<1, 1, SCALE, COLS>(t, i, j);
    }
    return;
  }
  int32_t i = 0;
  for (; i + TI <= h; i += TI) {
    int32_t j = 0;
    for (; j + TJ <= w; j += TJ) tile<TI, TJ, SCALE, COLS>(t, i, j);
    for (; j < w; ++j) tile<TI, 1, SCALE, COLS>(t, i, j);
  }
  for (; i < h; ++i) {
    int32_t j = 0;
    for (; j + TJ <= w; j += TJ) tile<1, TJ, SCALE, COLS>(t, i, j);
    for (; j < w; ++j) tile<1, 1, SCALE, COLS>(t, i, j);
  }
}

// The lane sums of a TI x TJ tile exactly as la_dot_tile_sums forms them
// (the same products added in the same order), written as the B vectors of
// a step first and then one A vector at a time, which lets the compiler keep
// the twelve sums of a 4 x 3 tile and the B vectors in registers.
template <int TI, int TJ>
[[gnu::always_inline]] inline void tile_sums(const double* a, int64_t lda, const double* b,
                                             int64_t ldb, int32_t len, la_v4d (&acc)[TI][TJ]) {
#pragma GCC unroll 8
  for (int ii = 0; ii < TI; ++ii)
#pragma GCC unroll 8
    for (int jj = 0; jj < TJ; ++jj) acc[ii][jj] = la_v4d{0.0, 0.0, 0.0, 0.0};
#pragma GCC unroll 1
  for (int32_t l = 0; l < len; l += 4) {
    la_v4d bv[TJ];
#pragma GCC unroll 8
    for (int jj = 0; jj < TJ; ++jj) bv[jj] = *reinterpret_cast<const la_v4d*>(b + jj * ldb + l);
#pragma GCC unroll 8
    for (int ii = 0; ii < TI; ++ii) {
      const la_v4d av = *reinterpret_cast<const la_v4d*>(a + ii * lda + l);
#pragma GCC unroll 8
      for (int jj = 0; jj < TJ; ++jj) acc[ii][jj] += av * bv[jj];
    }
  }
}

// Four consecutive C rows of TJ columns (C columns contiguous): the four dots
// of a column are combined in vector lanes and added to C as one vector.
template <int TJ, bool SCALE>
[[gnu::always_inline]] inline void tile_rows4(const Tiles& t, int32_t i, int32_t j) {
  la_v4d acc[4][TJ];
  tile_sums<4, TJ>(t.a + i * t.lda, t.lda, t.b + j * t.ldb, t.ldb, t.p, acc);
#pragma GCC unroll 4
  for (int jj = 0; jj < TJ; ++jj) {
    la_v4d dot;
    la_dot_combine4(acc[0][jj], acc[1][jj], acc[2][jj], acc[3][jj], dot);
    la_v4d* c = reinterpret_cast<la_v4d*>(t.c + i + (j + jj) * t.cj);
    la_v4d base = *c;
    if (SCALE) base = t.beta == 0.0 ? la_v4d{0.0, 0.0, 0.0, 0.0} : t.beta * base;
    *c = dot + base;
  }
}

// B rows of one chunk of tiles stay in the first-level cache while the A
// rows stream past them once.
constexpr int32_t kChunkTiles = 8;

// Calls f(std::integral_constant<int, R>) for R = r, 0 < r < 4.
template <class F>
[[gnu::always_inline]] inline void with_remainder(int32_t r, F&& f) {
  if (r == 1) f(std::integral_constant<int, 1>{});
  if (r == 2) f(std::integral_constant<int, 2>{});
  if (r == 3) f(std::integral_constant<int, 3>{});
}

// kernel_tiled for contiguous C columns by tiles of four rows and TJ columns,
// a chunk of B rows at a time; the last rows and columns in one narrower tile.
template <int TJ, bool SCALE>
[[gnu::always_inline]] inline void kernel_rows4(const Tiles& t) {
  const int32_t h = t.h, w = t.w, h4 = h & ~3;
  // Down the columns (one strip of C columns after the other, as a shallow
  // product into a large column-major C streams best) or by chunks of B.
  const int32_t chunk = t.down_columns ? TJ : kChunkTiles * TJ;
  for (int32_t j0 = 0; j0 < w; j0 += chunk) {
    const int32_t j1 = w - j0 < chunk ? w : j0 + chunk;
    const int32_t jfull = j0 + (j1 - j0) / TJ * TJ;
    for (int32_t i = 0; i < h4; i += 4) {
      for (int32_t j = j0; j < jfull; j += TJ) tile_rows4<TJ, SCALE>(t, i, j);
      with_remainder(j1 - jfull, [&](auto r) __attribute__((always_inline)) {
        tile_rows4<decltype(r)::value, SCALE>(t, i, jfull);
      });
    }
    with_remainder(h - h4, [&](auto r) __attribute__((always_inline)) {
      constexpr int R = decltype(r)::value;
      for (int32_t j = j0; j < jfull; j += TJ) tile<R, TJ, SCALE, true>(t, h4, j);
      with_remainder(j1 - jfull, [&](auto q) __attribute__((always_inline)) {
        tile<R, decltype(q)::value, SCALE, true>(t, h4, jfull);
      });
    });
  }
}

// TI C rows of four consecutive columns (C rows contiguous), likewise.
template <int TI, bool SCALE>
[[gnu::always_inline]] inline void tile_columns4(const Tiles& t, int32_t i, int32_t j) {
  la_v4d acc[TI][4];
  tile_sums<TI, 4>(t.a + i * t.lda, t.lda, t.b + j * t.ldb, t.ldb, t.p, acc);
#pragma GCC unroll 4
  for (int ii = 0; ii < TI; ++ii) {
    la_v4d dot;
    la_dot_combine4(acc[ii][0], acc[ii][1], acc[ii][2], acc[ii][3], dot);
    la_v4d* c = reinterpret_cast<la_v4d*>(t.c + (i + ii) * t.ci + j);
    la_v4d base = *c;
    if (SCALE) base = t.beta == 0.0 ? la_v4d{0.0, 0.0, 0.0, 0.0} : t.beta * base;
    *c = dot + base;
  }
}

// kernel_tiled for contiguous C rows by tiles of TI rows and four columns,
// a chunk of B rows at a time, likewise.
template <int TI, bool SCALE>
[[gnu::always_inline]] inline void kernel_columns4(const Tiles& t) {
  const int32_t h = t.h, w = t.w, hfull = h / TI * TI;
  for (int32_t j0 = 0; j0 < w; j0 += kChunkTiles * 4) {
    const int32_t j1 = w - j0 < kChunkTiles * 4 ? w : j0 + kChunkTiles * 4;
    const int32_t jfull = j0 + ((j1 - j0) & ~3);
    for (int32_t i = 0; i < hfull; i += TI) {
      for (int32_t j = j0; j < jfull; j += 4) tile_columns4<TI, SCALE>(t, i, j);
      with_remainder(j1 - jfull, [&](auto q) __attribute__((always_inline)) {
        tile<TI, decltype(q)::value, SCALE, false>(t, i, jfull);
      });
    }
    with_remainder(h - hfull, [&](auto r) __attribute__((always_inline)) {
      constexpr int R = decltype(r)::value < TI ? decltype(r)::value : 1;
      for (int32_t j = j0; j < jfull; j += 4) tile_columns4<R, SCALE>(t, hfull, j);
      with_remainder(j1 - jfull, [&](auto q) __attribute__((always_inline)) {
        tile<R, decltype(q)::value, SCALE, false>(t, hfull, jfull);
      });
    });
  }
}

#if defined(__x86_64__)
// ------------------------------------------------------------ register tile
// The old C values of a first k block with beta applied (zero for beta 0).
template <bool SCALE>
[[gnu::target("avx2")]] [[gnu::always_inline]] inline la_v4d scaled(la_v4d v, double beta) {
  if (SCALE) v = beta == 0.0 ? la_v4d{0.0, 0.0, 0.0, 0.0} : beta * v;
  return v;
}

// The part [i0, i0 + h) x [j0, j0 + w) of a block of tiles.
inline Tiles tiles_part(const Tiles& t, int32_t i0, int32_t h, int32_t j0, int32_t w) {
  Tiles p = t;
  p.a += i0 * t.lda;
  p.b += j0 * t.ldb;
  p.c += i0 * t.ci + j0 * t.cj;
  p.h = h;
  p.w = w;
  return p;
}


// Contiguous C columns: tiles of six A rows (streamed) by two B rows (held),
// the C column pairs of a chunk (their B rows in the first-level cache while
// the A rows stream past them), or one pair after the other down the columns
// with `down_columns`; the last rows and the last odd column by kernel_rows4.
template <bool SCALE>
[[gnu::target("avx2")]] [[gnu::always_inline]] inline void kernel_rows6(const Tiles& t) {
  const int32_t h6 = t.h / 6 * 6, w2 = t.w & ~1;
  const int32_t chunk = t.down_columns ? 2 : kHeld2Stream6Chunk;
  // Locals: the stores into C could otherwise alias the fields of t.
  const double *a = t.a, *b = t.b;
  const int64_t lda = t.lda, ldb = t.ldb, cj = t.cj;
  double* c = t.c;
  const int32_t p = t.p;
  const double beta = t.beta;
  la_held2_stream6_tiles<true>(a, lda, b, ldb, p, c, cj, h6, w2, chunk,
                               [beta](la_v4d dots, la_v4d old)
                                   __attribute__((always_inline, target("avx2"))) {
                                 return dots + scaled<SCALE>(old, beta);
                               });
  if (w2 < t.w && h6 > 0) kernel_rows4<3, SCALE>(tiles_part(t, 0, h6, w2, t.w - w2));
  if (h6 < t.h) kernel_rows4<3, SCALE>(tiles_part(t, h6, t.h - h6, 0, t.w));
}
#else
// Without the assembly tile: the template tiles of four rows by three columns.
template <bool SCALE>
[[gnu::always_inline]] inline void kernel_rows6(const Tiles& t) {
  kernel_rows4<3, SCALE>(t);
}
#endif

template <int T>
[[gnu::always_inline]] inline void kernel_square(const Tiles& t) {
  if (t.ci == 1) {
    if (t.scale)
      kernel_tiled<T, T, true, true>(t);
    else
      kernel_tiled<T, T, false, true>(t);
  } else if (t.scale) {
    kernel_tiled<T, T, true, false>(t);
  } else {
    kernel_tiled<T, T, false, false>(t);
  }
}

void kernel_generic(const Tiles& t) { kernel_square<2>(t); }

// C rows and columns per tile of a kernel, in a C block whose columns are
// contiguous (`columns_contiguous`) and in one whose rows are.
struct TileGroups {
  int32_t rows, columns;
};
struct KernelGroups {
  TileGroups columns_contiguous, rows_contiguous;
};

// The register tile where C columns are contiguous; the template tiles of
// three rows by four columns (which suit the in-place rows of a large C
// better) where C rows are.
[[gnu::target("avx2")]] void kernel_avx2(const Tiles& t) {
  if (t.ci != 1) {
    if (t.scale)
      kernel_columns4<3, true>(t);
    else
      kernel_columns4<3, false>(t);
  } else if (t.scale) {
    kernel_rows6<true>(t);
  } else {
    kernel_rows6<false>(t);
  }
}

#if defined(__x86_64__)
constexpr KernelGroups kAvx2Groups{{6, 2}, {3, 4}};
#else
constexpr KernelGroups kAvx2Groups{{4, 3}, {3, 4}};
#endif

using KernelFn = void (*)(const Tiles&);

KernelFn choose_kernel() {
  __builtin_cpu_init();
  return RT_CPU_SUPPORTS("avx2") ? kernel_avx2 : kernel_generic;
}

KernelFn g_selected = nullptr;

KernelGroups selected_groups() {
  if (g_selected == nullptr) g_selected = choose_kernel();
  return g_selected == kernel_avx2 ? kAvx2Groups : KernelGroups{{2, 2}, {2, 2}};
}

// The split of `size` C rows (or columns) into `count` blocks of at most
// kBlock, each a multiple of `group` but the last, of sizes as even as that
// allows: no thin block at the end (93 rows as 48 + 45 rather than 64 + 29).
// A packed triangle keeps blocks of kBlock, the same for rows and columns.
struct BlockSplit {
  int32_t size, group, count;
  bool uniform;
  BlockSplit(int32_t size_, int32_t group_, bool uniform_, int32_t largest = kBlock)
      : size(size_), group(group_), uniform(uniform_) {
    const int32_t most = largest - group + 1;  // rounding down adds at most group - 1
    count = uniform ? (size + kBlock - 1) / kBlock : (size + most - 1) / most;
  }
  int32_t start(int32_t b) const {
    if (b >= count) return size;
    if (uniform) return b * kBlock;
    return static_cast<int32_t>(static_cast<int64_t>(b) * size / count) / group * group;
  }
};

void g_kernel(const Tiles& t) {
  if (g_selected == nullptr) g_selected = choose_kernel();
  g_selected(t);
}

// 0: C, A and B read and written in place where their layout allows (the
// default); 1: every C block copied through a buffer and every operand packed.
int32_t g_path = 0;

// Whether [x, x + nx) and [y, y + ny) share a double.
bool overlaps(const double* x, int64_t nx, const double* y, int64_t ny) {
  const auto xa = reinterpret_cast<uintptr_t>(x), ya = reinterpret_cast<uintptr_t>(y);
  return xa < ya + static_cast<uintptr_t>(ny) * 8 && ya < xa + static_cast<uintptr_t>(nx) * 8;
}

// Transposing copy by 4 x 4 blocks in vector registers: the columns of M
// (stride cs) become the columns of the buffer rows (stride padded), for the
// whole multiples of 4 columns; returns how many columns it copied.
[[gnu::target("avx2")]] int32_t transpose4_avx2(const double* M, int64_t cs, double* buffer,
                                                int64_t padded, int32_t columns, int32_t rows) {
  const int32_t full = columns & ~3;
  for (int32_t c0 = 0; c0 < full; c0 += 4) {
    const double* s0 = M + c0 * cs;
    const double* s1 = s0 + cs;
    const double* s2 = s1 + cs;
    const double* s3 = s2 + cs;
    int32_t r = 0;
    for (; r + 4 <= rows; r += 4) la_transpose_tile4_avx2(buffer + r * padded + c0, padded, s0 + r, cs);
    for (; r < rows; ++r) {
      double* d = buffer + r * padded + c0;
      d[0] = s0[r];
      d[1] = s1[r];
      d[2] = s2[r];
      d[3] = s3[r];
    }
  }
  return full;
}

using Transpose4Fn = int32_t (*)(const double*, int64_t, double*, int64_t, int32_t, int32_t);

Transpose4Fn choose_transpose4() {
  __builtin_cpu_init();
  return RT_CPU_SUPPORTS("avx2") ? transpose4_avx2 : nullptr;
}

Transpose4Fn g_transpose4 = nullptr;
bool g_transpose4_chosen = false;

// ------------------------------------------------------------ lane tiles
// Large products with C through the block buffer go by tiles of eight C rows
// by six C columns whose 48 dots are summed one lane at a time with the
// lanes vectorised across the dots (held8_broadcast6_lane): the four lane
// sums of a dot are then combined by vertical adds, (s2 + s0) + (s3 + s1),
// with no shuffles.  The panels hold slivers of eight A rows and six B rows,
// the positions of a k block in lane order; the rows of the last sliver
// beyond the block are zero and their sums are not stored.
constexpr int32_t kLaneRows = 8, kLaneColumns = 6;
// Rows of a C block at most: the A slivers of a k block (24 KB) stay in the
// first-level cache with a B sliver while the B slivers stream.
constexpr int32_t kLaneBlockRows = 48;

// Whether the lane tiles may serve a product (with the processor's kernel
// chosen, the C blocks through the buffer and sizes that suit them); the
// reference path never takes them.
#if defined(__x86_64__)
bool g_lanes_allowed = true;
#else
constexpr bool g_lanes_allowed = false;
#endif

inline int32_t round_up(int32_t x, int32_t group) { return (x + group - 1) / group * group; }

// Rows of p doubles (stride p, as la_pack_block_padded leaves them) into
// slivers of `group` rows: position t of lane q of sliver g at dst[g group p +
// (q (p / 4) + t) group + r] is src[(g group + r) p + 4 t + q].
void lane_slivers(const double* src, double* dst, int32_t rows, int32_t p, int32_t group) {
  const int32_t steps = p / 4, slivers = (rows + group - 1) / group;
  for (int32_t g = 0; g < slivers; ++g) {
    double* d = dst + static_cast<int64_t>(g) * group * p;
    for (int32_t r = 0; r < group; ++r) {
      const int32_t row = g * group + r;
      if (row >= rows) {
        for (int32_t x = 0; x < p; ++x) d[x * group + r] = 0.0;
        continue;
      }
      const double* from = src + static_cast<int64_t>(row) * p;
      for (int32_t q = 0; q < 4; ++q)
        for (int32_t t = 0; t < steps; ++t) d[(q * steps + t) * group + r] = from[4 * t + q];
    }
  }
}

#if defined(__x86_64__)
// One k block of lane tiles: c[i + j ldc] = dot(A row i, B row j) + c[i + j
// ldc] for i < h, j < w, the A slivers at a and the B slivers at b (p
// positions each); a B sliver stays in the first-level cache while the A
// slivers of the block stream past it.
[[gnu::target("avx2")]] void lane_tiles_avx2(const double* a, const double* b, double* c,
                                             int64_t ldc, int32_t h, int32_t w, int32_t p) {
  alignas(32) double lanes[4][48];
  const int64_t steps = p / 4;
  for (int32_t j0 = 0; j0 < w; j0 += kLaneColumns) {
    const int32_t columns = w - j0 < kLaneColumns ? w - j0 : kLaneColumns;
    for (int32_t i0 = 0; i0 < h; i0 += kLaneRows) {
      const double* as = a + static_cast<int64_t>(i0) * p;
      const double* bs = b + static_cast<int64_t>(j0) * p;
      for (int32_t q = 0; q < 4; ++q) held8_broadcast6_lane(as, bs, steps, lanes[q]);
      const int32_t rows = h - i0 < kLaneRows ? h - i0 : kLaneRows;
      double* cb = c + i0 + j0 * ldc;
      if (rows == kLaneRows && columns == kLaneColumns) {
#pragma GCC unroll 12
        for (int32_t v = 0; v < 12; ++v) {
          const __m256d s0 = _mm256_load_pd(lanes[0] + 4 * v), s1 = _mm256_load_pd(lanes[1] + 4 * v);
          const __m256d s2 = _mm256_load_pd(lanes[2] + 4 * v), s3 = _mm256_load_pd(lanes[3] + 4 * v);
          const __m256d dot = _mm256_add_pd(_mm256_add_pd(s2, s0), _mm256_add_pd(s3, s1));
          double* cv = cb + 4 * (v & 1) + (v >> 1) * ldc;
          _mm256_storeu_pd(cv, _mm256_add_pd(dot, _mm256_loadu_pd(cv)));
        }
        continue;
      }
      for (int32_t jj = 0; jj < columns; ++jj)
        for (int32_t ii = 0; ii < rows; ++ii) {
          const int32_t x = 4 * (2 * jj + ii / 4) + ii % 4;
          const double dot = (lanes[2][x] + lanes[0][x]) + (lanes[3][x] + lanes[1][x]);
          double* cij = cb + ii + jj * ldc;
          *cij = dot + *cij;
        }
    }
  }
}
#endif

// Whether `size` C rows (or columns) suit the lane tiles: at least 256 (below
// that the register tile is as fast or faster), with at most about 4 % of
// them as padding of the last sliver (every block but the last is a multiple
// of the sliver).
bool lanes_suit(int32_t size, int32_t group) {
  return size >= 4 * kBlock && 25 * ((group - size % group) % group) <= size;
}

}  // namespace

void la_multiply_select_kernel(int32_t which) {
  g_selected = which == 1 ? kernel_generic : choose_kernel();
}

void la_multiply_select_path(int32_t which) { g_path = which == 1 ? 1 : 0; }

double la_dot_padded(const double* x, const double* y, int32_t p) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  for (int32_t l = 0; l < p; l += 4) {
    s0 += x[l] * y[l];
    s1 += x[l + 1] * y[l + 1];
    s2 += x[l + 2] * y[l + 2];
    s3 += x[l + 3] * y[l + 3];
  }
  return (s2 + s0) + (s3 + s1);
}

void la_multiply_micro_kernel(const double* a, const double* b, double* c, int32_t h,
                              int32_t p, int32_t w) {
  if (h < 1 || w < 1 || p < 1) return;
  g_kernel(Tiles{a, p, b, p, c, 1, h, h, p, w, false, 1.0, false});
}

void la_pack_block_padded(const double* M, double* buffer, int32_t row_stride,
                          int32_t column_stride, int32_t layout, int32_t first_column,
                          int32_t first_row, int32_t columns, int32_t rows, int32_t padded) {
  if (layout == -1 && columns > 0) {
    // Columns read contiguously (each becomes a buffer column), eight at a
    // time so that every buffer row takes a whole cache line per pass
    // rather than one strided element.
    int32_t c0 = 0;
    if (!g_transpose4_chosen) {
      g_transpose4 = choose_transpose4();
      g_transpose4_chosen = true;
    }
    if (g_transpose4 != nullptr && rows >= 4)
      c0 = g_transpose4(M + static_cast<int64_t>(first_column) * column_stride + first_row,
                        column_stride, buffer, padded, columns, rows);
    for (; c0 + 8 <= columns; c0 += 8) {
      const double* src[8];
      for (int32_t q = 0; q < 8; ++q)
        src[q] = M + static_cast<int64_t>(first_column + c0 + q) * column_stride + first_row;
      for (int32_t r = 0; r < rows; ++r) {
        double* dst = buffer + static_cast<int64_t>(r) * padded + c0;
        for (int32_t q = 0; q < 8; ++q) dst[q] = src[q][r];
      }
    }
    for (int32_t c = c0; c < columns; ++c) {
      const double* src = M + static_cast<int64_t>(first_column + c) * column_stride + first_row;
      for (int32_t r = 0; r < rows; ++r) buffer[static_cast<int64_t>(r) * padded + c] = src[r];
    }
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t l = columns; l < padded; ++l) buffer[static_cast<int64_t>(r) * padded + l] = 0.0;
    return;
  }
  if (layout == 1 && columns > 0) {
    // Rows stored contiguously: one copy per buffer row.
    for (int32_t r = 0; r < rows; ++r) {
      double* row = buffer + static_cast<int64_t>(r) * padded;
      const double* src = M + static_cast<int64_t>(first_row + r) * row_stride + first_column;
      std::memcpy(row, src, sizeof(double) * static_cast<size_t>(columns));
      for (int32_t l = columns; l < padded; ++l) row[l] = 0.0;
    }
    return;
  }
  if (layout == 0 && columns > 0) {
    // Packed symmetric: the part of row R left of the diagonal is contiguous
    // in the triangle, the rest is read down column R.
    for (int32_t r = 0; r < rows; ++r) {
      double* row = buffer + static_cast<int64_t>(r) * padded;
      const int64_t R = first_row + r;
      const double* lower = M + R * (R + 1) / 2 + first_column;
      int32_t c = 0;
      const int64_t left = R - first_column + 1;
      const int32_t split = left < 0 ? 0 : (left < columns ? static_cast<int32_t>(left) : columns);
      for (; c < split; ++c) row[c] = lower[c];
      for (; c < columns; ++c) {
        const int64_t C = first_column + c;
        row[c] = M[C * (C + 1) / 2 + R];
      }
      for (int32_t l = columns; l < padded; ++l) row[l] = 0.0;
    }
    return;
  }
  // One row at a time, so that each buffer row can be padded; a row-by-row
  // read sets the same diagonal zeros as a read of the whole block.
  for (int32_t r = 0; r < rows; ++r) {
    double* row = buffer + static_cast<int64_t>(r) * padded;
    vec_block_copy(const_cast<double*>(M), row, row_stride, column_stride, layout, first_column,
                   first_row + r, columns, 1, 1);
    for (int32_t l = columns < 0 ? 0 : columns; l < padded; ++l) row[l] = 0.0;
  }
}

void la_multiply_blocked(const double* A, const double* B, double* C, int32_t m, int32_t k,
                         int32_t n, int32_t code_a, int32_t code_b, int32_t code_c,
                         double alpha, double beta) {
  if (rt_reference_kernels())
    la_multiply_blocked_reference(A, B, C, m, k, n, code_a, code_b, code_c, alpha, beta);
  else
    la_multiply_fma(A, B, C, m, k, n, code_a, code_b, code_c, alpha, beta);
}

void la_multiply_blocked_reference(const double* A, const double* B, double* C, int32_t m,
                                   int32_t k, int32_t n, int32_t code_a, int32_t code_b,
                                   int32_t code_c, double alpha, double beta) {
  if (m < 0) m = 0;
  if (n < 0) n = 0;
  if (k < 0) k = 0;
  const bool work = alpha != 0.0 && static_cast<int64_t>(m) * k * n != 0;
  // In place only when C shares no storage with A or B, so that no partial
  // sum written into C is read back as an operand.
  const bool in_place = g_path == 0 && work &&
                        !overlaps(C, static_cast<int64_t>(m) * n, A, static_cast<int64_t>(m) * k) &&
                        !overlaps(C, static_cast<int64_t>(m) * n, B, static_cast<int64_t>(k) * n);
  // A rectangular C is added to where it lies, beta applied in the first k
  // block's pass; a packed C goes through the block buffer.
  // Over many k blocks the two copies are a small share and the buffer keeps
  // the block's columns clear of cache-set conflicts: only shallow products.
  const bool direct_c = in_place && (code_c == 1 || code_c == -1) && k <= kDirectDepth;
  // A factor of 1 leaves every value as it is: no pass over C or the A panel.
  if (beta != 1.0 && !direct_c) vec_scale(C, beta, stored_count(code_c, m, n, false));
  if (!work) return;

  const bool triangle = packed_result(code_c);
  const int32_t kblocks = (k + kBlock - 1) / kBlock;
  const int32_t last_p = round_up4(k - (kblocks - 1) * kBlock);
  const int64_t kpad = static_cast<int64_t>(kBlock) * (kblocks - 1) + last_p;
  // Operands of one k block whose rows along k are stored as the kernel reads
  // them (contiguous, no padding needed, A without a factor) are not packed.
  const bool one_block = k <= kBlock && k % 4 == 0;
  const bool direct_a = in_place && one_block && code_a == -1 && alpha == 1.0;
  const bool direct_b = in_place && one_block && code_b == 1;

  // Pack op(A) once for the call (alpha applied to every buffer value, the
  // zero tails included) and the B panel of each column block once, when
  // they fit; otherwise fall back to one 64 x 64 block at a time.
  const bool whole_a = !direct_a && static_cast<int64_t>(m) * kpad <= kWholeALimit;
  const bool b_panel = !direct_b && kBlock * kpad <= kBPanelLimit;
  // Lane tiles: both panels in slivers, the rows padded to whole slivers.
  if (g_selected == nullptr) g_selected = choose_kernel();
  const int32_t lane_b_rows = round_up(kBlock, kLaneColumns);
  bool lanes = g_lanes_allowed && g_selected == kernel_avx2 && !direct_c && whole_a && b_panel &&
               lanes_suit(m, kLaneRows) && lanes_suit(n, kLaneColumns);
  int64_t need = lanes ? static_cast<int64_t>(round_up(m, kLaneRows)) * kpad + lane_b_rows * kpad
                       : (whole_a ? static_cast<int64_t>(m) * kpad : 0) + (b_panel ? kBlock * kpad : 0);
  double* storage = need > 0 ? panel_storage(need) : nullptr;
  if (lanes && storage == nullptr) {
    lanes = false;
    need = (whole_a ? static_cast<int64_t>(m) * kpad : 0) + (b_panel ? kBlock * kpad : 0);
    storage = need > 0 ? panel_storage(need) : nullptr;
  }
  const bool use_panels = storage != nullptr || need == 0;
  double* a_all = use_panels && whole_a ? storage : nullptr;
  double* b_all =
      use_panels && b_panel
          ? storage + (lanes ? static_cast<int64_t>(round_up(m, kLaneRows)) * kpad
                             : whole_a ? static_cast<int64_t>(m) * kpad : 0)
          : nullptr;

  auto pack_a = [&](double* dst, int32_t i0, int32_t h, int32_t lb) {
    int32_t l0 = lb * kBlock;
    int32_t d = k - l0 < kBlock ? k - l0 : kBlock;
    int32_t p = round_up4(d);
    double* rows_at = lanes ? g_a_block : dst;
    la_pack_block_padded(A, rows_at, k, m, -code_a, l0, i0, d, h, p);
    if (alpha != 1.0) vec_scale(rows_at, alpha, static_cast<int64_t>(h) * p);
    if (lanes) lane_slivers(rows_at, dst, h, p, kLaneRows);
  };
  auto pack_b = [&](double* dst, int32_t j0, int32_t w, int32_t lb) {
    int32_t l0 = lb * kBlock;
    int32_t d = k - l0 < kBlock ? k - l0 : kBlock;
    double* rows_at = lanes ? g_b_block : dst;
    la_pack_block_padded(B, rows_at, k, n, code_b, l0, j0, d, w, round_up4(d));
    if (lanes) lane_slivers(rows_at, dst, w, round_up4(d), kLaneColumns);
  };

  // Block sizes that suit the kernel's tiles (C columns contiguous in the
  // block unless C is added to in place as written).
  const KernelGroups kernel_groups = selected_groups();
  const TileGroups groups = direct_c && code_c == -1 ? kernel_groups.rows_contiguous
                                                     : kernel_groups.columns_contiguous;
  const BlockSplit rows(m, lanes ? kLaneRows : groups.rows, triangle,
                        lanes ? kLaneBlockRows : kBlock);
  const BlockSplit columns(n, lanes ? kLaneColumns : groups.columns, triangle);
  // Rows of a block in the panels: whole slivers for the lane tiles (every
  // block but the last starts at a multiple of the sliver).
  auto a_rows = [&](int32_t h) { return lanes ? round_up(h, kLaneRows) : h; };
  auto b_rows = [&](int32_t w) { return lanes ? round_up(w, kLaneColumns) : w; };

  if (a_all != nullptr) {
    for (int32_t bi = 0; bi < rows.count; ++bi) {
      const int32_t i0 = rows.start(bi), h = rows.start(bi + 1) - i0;
      for (int32_t lb = 0; lb < kblocks; ++lb)
        pack_a(a_all + i0 * kpad + static_cast<int64_t>(a_rows(h)) * kBlock * lb, i0, h, lb);
    }
  }

  for (int32_t bj = 0; bj < columns.count; ++bj) {
    const int32_t j0 = columns.start(bj), w = columns.start(bj + 1) - j0;
    if (b_all != nullptr)
      for (int32_t lb = 0; lb < kblocks; ++lb)
        pack_b(b_all + static_cast<int64_t>(b_rows(w)) * kBlock * lb, j0, w, lb);
    for (int32_t bi = 0; bi < rows.count; ++bi) {
      const int32_t i0 = rows.start(bi), h = rows.start(bi + 1) - i0;
      Tiles t{};
      t.h = h;
      t.w = w;
      t.beta = beta;
      if (code_c == 1 && direct_c) {
        t.c = C + static_cast<int64_t>(j0) * m + i0;
        t.ci = 1;
        t.cj = m;
        t.down_columns = true;
      } else if (direct_c) {
        t.c = C + static_cast<int64_t>(i0) * n + j0;
        t.ci = n;
        t.cj = 1;
      } else {
        vec_block_copy(C, g_c_block, m, n, code_c, i0, j0, h, w, 1);
        t.c = g_c_block;
        t.ci = 1;
        t.cj = h;
      }
      for (int32_t lb = 0; lb < kblocks; ++lb) {
        int32_t d = k - lb * kBlock < kBlock ? k - lb * kBlock : kBlock;
        t.p = round_up4(d);
        t.scale = direct_c && lb == 0 && beta != 1.0;
        if (direct_a) {
          t.a = A + static_cast<int64_t>(i0) * k + lb * kBlock;
          t.lda = k;
        } else if (a_all != nullptr) {
          t.a = a_all + i0 * kpad + static_cast<int64_t>(a_rows(h)) * kBlock * lb;
          t.lda = t.p;
        } else {
          pack_a(g_a_block, i0, h, lb);
          t.a = g_a_block;
          t.lda = t.p;
        }
        if (direct_b) {
          t.b = B + static_cast<int64_t>(j0) * k + lb * kBlock;
          t.ldb = k;
        } else if (b_all != nullptr) {
          t.b = b_all + static_cast<int64_t>(b_rows(w)) * kBlock * lb;
          t.ldb = t.p;
        } else {
          pack_b(g_b_block, j0, w, lb);
          t.b = g_b_block;
          t.ldb = t.p;
        }
#if defined(__x86_64__)
        if (lanes) {
          lane_tiles_avx2(t.a, t.b, t.c, t.cj, h, w, t.p);
          continue;
        }
#endif
        g_kernel(t);
      }
      if (!direct_c) vec_block_copy(C, g_c_block, m, n, code_c, i0, j0, h, w, 0);
      if (triangle && i0 == j0) break;
    }
  }
  panel_trim();
}

void la_multiply_blocked_register_tiles(const double* A, const double* B, double* C, int32_t m,
                                        int32_t k, int32_t n, int32_t code_a, int32_t code_b,
                                        int32_t code_c, double alpha, double beta) {
#if defined(__x86_64__)
  g_lanes_allowed = false;
#endif
  la_multiply_blocked_reference(A, B, C, m, k, n, code_a, code_b, code_c, alpha, beta);
#if defined(__x86_64__)
  g_lanes_allowed = true;
#endif
}

// ------------------------------------------------------------ complex forms

namespace {

// Strips of 16 A rows; c[j h + i] += dot(A row i, B row j) for a complex B row.
template <class Dot>
void complex_strips(const double* a, int64_t a_row, const double* b, double* c, int32_t h,
                    int32_t depth, int32_t w, Dot dot) {
  for (int32_t i0 = 0; i0 < h; i0 += 16) {
    int32_t i1 = i0 + 16 < h ? i0 + 16 : h;
    for (int32_t j = 0; j < w; ++j)
      for (int32_t i = i0; i < i1; ++i) {
        double sum[2];
        dot(sum, a + a_row * i, b + 2 * static_cast<int64_t>(j) * depth, depth);
        double* cij = c + 2 * (static_cast<int64_t>(j) * h + i);
        cij[0] = sum[0] + cij[0];
        cij[1] = sum[1] + cij[1];
      }
  }
}

}  // namespace

void la_multiply_complex_kernel(const double* a, const double* b, double* c, int32_t h,
                                int32_t depth, int32_t w) {
  complex_strips(a, 2 * static_cast<int64_t>(depth), b, c, h, depth, w, vec_dot_complex);
}

void la_multiply_real_complex_kernel(const double* a, const double* b, double* c, int32_t h,
                                     int32_t depth, int32_t w) {
  complex_strips(a, depth, b, c, h, depth, w, vec_dot_real_complex);
}

namespace {

alignas(64) double g_za[2 * kComplexBlock * kComplexBlock];
alignas(64) double g_zb[2 * kComplexBlock * kComplexBlock];
alignas(64) double g_zc[2 * kComplexBlock * kComplexBlock];

// The shared block loop of the two complex multiplies; `real_a` selects the
// real A block, the real alpha and the real-complex kernel.
void multiply_complex_blocks(const double* A, const double* B, double* C, int32_t m, int32_t k,
                             int32_t n, int32_t code_a, int32_t code_b, int32_t code_c,
                             const double* alpha, bool real_a) {
  const bool triangle = code_c == 0 || code_c == 2;
  for (int32_t j0 = 0; j0 < n; j0 += kComplexBlock) {
    int32_t w = n - j0 < kComplexBlock ? n - j0 : kComplexBlock;
    for (int32_t i0 = 0; i0 < m; i0 += kComplexBlock) {
      int32_t h = m - i0 < kComplexBlock ? m - i0 : kComplexBlock;
      vec_block_copy_complex(C, g_zc, m, n, code_c, i0, j0, h, w, 1);
      for (int32_t l0 = 0; l0 < k; l0 += kComplexBlock) {
        int32_t d = k - l0 < kComplexBlock ? k - l0 : kComplexBlock;
        if (real_a) {
          vec_block_copy(const_cast<double*>(A), g_za, k, m, -code_a, l0, i0, d, h, 1);
          vec_scale(g_za, alpha[0], static_cast<int64_t>(h) * d);
        } else {
          vec_block_copy_complex(const_cast<double*>(A), g_za, k, m, -code_a, l0, i0, d, h, 1);
          vec_scale_complex(g_za, alpha, h * d);
        }
        vec_block_copy_complex(const_cast<double*>(B), g_zb, k, n, code_b, l0, j0, d, w, 1);
        if (real_a)
          la_multiply_real_complex_kernel(g_za, g_zb, g_zc, h, d, w);
        else
          la_multiply_complex_kernel(g_za, g_zb, g_zc, h, d, w);
      }
      vec_block_copy_complex(C, g_zc, m, n, code_c, i0, j0, h, w, 0);
      if (triangle && i0 == j0) break;
    }
  }
}

}  // namespace

void la_multiply_complex(const double* A, const double* B, double* C, int32_t m, int32_t k,
                         int32_t n, int32_t code_a, int32_t code_b, int32_t code_c,
                         const double* alpha, const double* beta) {
  if (m < 0) m = 0;
  if (n < 0) n = 0;
  if (k < 0) k = 0;
  vec_scale_complex(C, beta, static_cast<int32_t>(stored_count(code_c, m, n, true)));
  if (alpha[0] == 0.0 && alpha[1] == 0.0) return;
  if (static_cast<int64_t>(m) * k * n == 0) return;
  multiply_complex_blocks(A, B, C, m, k, n, code_a, code_b, code_c, alpha, false);
}

void la_multiply_real_complex(const double* A, const double* B, double* C, int32_t m,
                              int32_t k, int32_t n, int32_t code_a, int32_t code_b,
                              int32_t code_c, double alpha, double beta) {
  if (m < 0) m = 0;
  if (n < 0) n = 0;
  if (k < 0) k = 0;
  // A real beta scales both parts of every stored complex element.
  vec_scale(C, beta, 2 * stored_count(code_c, m, n, true));
  if (alpha == 0.0) return;
  if (static_cast<int64_t>(m) * k * n == 0) return;
  double a[2] = {alpha, 0.0};
  multiply_complex_blocks(A, B, C, m, k, n, code_a, code_b, code_c, a, true);
}

// ------------------------------------------------------------ timed multiply

void la_matrix_multiply(const double* A, const double* B, double* C, int32_t m, int32_t k,
                        int32_t n, int32_t code_a, int32_t code_b, int32_t code_c, double alpha,
                        double beta) {
  const int32_t nodes = run_state.nodes;
  const int32_t me = run_state.node;
  const bool master = run_state.master != 0;
  if (k < 1) {
    if (master) vec_scale(C, beta, stored_count(code_c, m < 0 ? 0 : m, n < 0 ? 0 : n, false));
    return;
  }
  if (m < 1 || n < 1) return;
  tim_section("Matrix Multiply", '-');
  if (k < 32 * nodes) {
    if (master) la_multiply_blocked(A, B, C, m, k, n, code_a, code_b, code_c, alpha, beta);
  } else if (alpha == 0.0) {
    if (master) vec_scale(C, beta, stored_count(code_c, m, n, false));
  } else {
    // Slab path: k is cut into slabs of at most 512 dealt to the nodes in
    // passes; every node multiplies its slab into 64 x 64 blocks of C and
    // the blocks are summed onto the master.
    const int32_t q = (k + nodes - 1) / nodes;
    const int32_t r = (q + 511) / 512;
    int32_t s = (q + r - 1) / r;
    double* block = static_cast<double*>(
        mem_hook(nullptr, (static_cast<int64_t>(s) * m + static_cast<int64_t>(n) * s + 4096) * 8, 1));
    double* a_slab = block;
    double* b_slab = block + static_cast<int64_t>(s) * m;
    double* c_buf = b_slab + static_cast<int64_t>(n) * s;
    const bool triangle = packed_result(code_c);
    int32_t t = 0;
    bool first_pass = true;
    while (t < k) {
      int32_t my_s = 0;
      for (int32_t x = 1; x <= nodes; ++x) {
        int32_t node = x < nodes ? x : 0;
        if (k - t < s) s = k - t;
        int32_t start = t;
        t += s;
        if (node == 0) {
          if (master) {
            vec_block_copy(const_cast<double*>(A), a_slab, k, m, -code_a, start, 0, s, m, 1);
            vec_block_copy(const_cast<double*>(B), b_slab, k, n, code_b, start, 0, s, n, 1);
          }
          if (me == 0) my_s = s;
        } else if (master) {
          vec_block_copy(const_cast<double*>(A), a_slab, k, m, -code_a, start, 0, s, m, 1);
          vec_block_copy(const_cast<double*>(B), b_slab, k, n, code_b, start, 0, s, n, 1);
          msg_transfer(a_slab, m * s, 2, node, 's');
          msg_transfer(b_slab, n * s, 2, node, 's');
        } else if (me == node) {
          msg_transfer(a_slab, m * s, 2, 0, 'r');
          msg_transfer(b_slab, n * s, 2, 0, 'r');
          my_s = s;
        }
      }
      for (int32_t j0 = 0; j0 < n; j0 += kBlock) {
        int32_t w = n - j0 < kBlock ? n - j0 : kBlock;
        for (int32_t i0 = 0; i0 < m; i0 += kBlock) {
          int32_t h = m - i0 < kBlock ? m - i0 : kBlock;
          if (master) {
            vec_block_copy(C, c_buf, m, n, code_c, i0, j0, h, w, 1);
            if (first_pass)
              vec_scale(c_buf, beta == 0.0 ? 0.0 : beta / alpha, static_cast<int64_t>(h) * w);
            else
              vec_scale(c_buf, 1.0 / alpha, static_cast<int64_t>(h) * w);
          } else {
            vec_fill(c_buf, 0.0, static_cast<int64_t>(h) * w);
          }
          la_multiply_blocked(a_slab + static_cast<int64_t>(i0) * my_s,
                              b_slab + static_cast<int64_t>(j0) * my_s, c_buf, h, my_s, w, -1, 1,
                              1, 1.0, 1.0);
          msg_transfer(c_buf, h * w, 2, 0, '+');
          if (master) {
            vec_scale(c_buf, alpha, static_cast<int64_t>(h) * w);
            vec_block_copy(C, c_buf, m, n, code_c, i0, j0, h, w, 0);
          }
          if (triangle && i0 == j0) break;
        }
      }
      first_pass = false;
    }
    mem_hook(block, 0, -1);
  }
  tim_section("Matrix Multiply", '+');
}

// ------------------------------------------------------------ task MULTIPLY

void la_multiply_task() {
  int32_t nabc[96] = {1024, 1024, 1024};
  int32_t nnn = 1024;
  int32_t parallel = run_state.nodes >= 2 ? 1 : 0;
  if (run_state.master) {
    // nnn is the work per size in units of 2^20 multiply-adds: the bound
    // keeps one size to minutes, not years; the dimensions must fit memory.
    int32_t rc = inp_read_group(stdin, "multiply",
                                {{"nabc", 1, 96, nabc, 0, 20000},
                                 {"nnn", 1, 1, &nnn, -kInputUnbounded, 16384},
                                 {"parallel", 1, 1, &parallel}});
    if (rc != 0) run_fatal_stop();
    if (run_state.nodes >= 2) parallel = 1;

    // Preview of the small sizes: the matrices and their product.
    for (int32_t t = 0; t < 32; ++t) {
      int32_t na = nabc[3 * t], nb = nabc[3 * t + 1], nc = nabc[3 * t + 2];
      if (na > 16 || nb > 16 || nc > 16) continue;
      if (static_cast<int64_t>(na) * nb * nc == 0) break;
      double* a = mem_take(static_cast<int64_t>(na) * nb + static_cast<int64_t>(nb) * nc +
                           static_cast<int64_t>(na) * nc);
      double* b = a + na * nb;
      double* c = b + nb * nc;
      for (int32_t i = 0; i < na * nb; ++i) a[i] = i;
      for (int32_t i = 0; i < nb * nc; ++i) b[i] = i;
      std::printf("A:\n");
      vec_print_matrix(a, na, nb, 0);
      std::printf("B:\n");
      vec_print_matrix(b, nb, nc, 0);
      la_multiply_blocked(a, b, c, na, nb, nc, 1, 1, 1, 1.0, 0.0);
      std::printf("C:\n");
      vec_print_matrix(c, na, nc, 0);
      mem_release(a);
    }
  }
  msg_transfer(nabc, 96, 1, 0, 'b');
  msg_transfer(&nnn, 1, 1, 0, 'b');
  // Every node needs the choice of the timed routine.
  if (run_state.nodes >= 2) parallel = 1;
  if (nnn < 1) return;

  for (int32_t t = 0; t < 32; ++t) {
    int32_t na = nabc[3 * t], nb = nabc[3 * t + 1], nc = nabc[3 * t + 2];
    int64_t work = static_cast<int64_t>(na) * nb * nc;
    if (work == 0) break;
    int64_t reps = (static_cast<int64_t>(nnn) << 20) / work;
    if (reps < 1) reps = 1;
    double* a = nullptr;
    double* b = nullptr;
    double* c = nullptr;
    if (run_state.master) {
      std::printf(" NA=%4d, NB=%4d, NC=%4d, M=%5d: ", na, nb, nc, static_cast<int32_t>(reps));
      std::fflush(stdout);
      a = mem_take(static_cast<int64_t>(na) * nb + static_cast<int64_t>(nb) * nc +
                   static_cast<int64_t>(na) * nc);
      b = a + static_cast<int64_t>(na) * nb;
      c = b + static_cast<int64_t>(nb) * nc;
      for (int64_t i = 0; i < nb; ++i)
        for (int64_t j = 0; j < na; ++j) a[i * na + j] = 1.0 / static_cast<double>(i * i + j + 1);
      for (int64_t i = 0; i < nc; ++i)
        for (int64_t j = 0; j < nb; ++j) b[i * nb + j] = 1.0 / static_cast<double>(j * j + i + 1);
    }
    tim_section("matrix multiply", '0');
    tim_section("matrix multiply", '-');
    for (int64_t r = 0; r < reps; ++r) {
      if (parallel)
        la_matrix_multiply(a, b, c, na, nb, nc, 1, 1, 1, 1.0, 0.0);
      else if (run_state.master)
        la_multiply_blocked(a, b, c, na, nb, nc, 1, 1, 1, 1.0, 0.0);
    }
    tim_section("matrix multiply", '+');
    double seconds = tim_section("matrix multiply", 't');
    if (run_state.master) {
      double f = static_cast<double>(work) * (1.0 / seconds) * static_cast<double>(reps) * 1e-6;
      std::printf(" t=%5.1lf, f=%5.1lf\n", seconds, f);
      std::printf(" sum=%17.10e\n", vec_sum(c, static_cast<int64_t>(na) * nc));
      std::fflush(stdout);
      mem_release(a);
    }
  }
}

}  // namespace kelvane
