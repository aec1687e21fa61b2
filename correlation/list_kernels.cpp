#include "correlation/list_kernels.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "correlation/list_stream.h"
#include "correlation/tensor/frame.h"
#include "correlation/transform.h"
#include "integrals/fock/shell_blocks.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

inline void axpy(double* __restrict__ y, const double* __restrict__ x, double v, int32_t n) {
  for (int32_t p = 0; p < n; ++p) y[p] += v * x[p];
}

inline double dot(const double* __restrict__ x, const double* __restrict__ y, int32_t n) {
  double s = 0;
  for (int32_t p = 0; p < n; ++p) s += x[p] * y[p];
  return s;
}

int64_t free_doubles() {
  int64_t bytes = 0;
  mem_hook(&bytes, 0, 'm');
  return bytes / 8;
}

// Shell sizes and pair offsets of the list's shells (one int32 block).
struct PairTables {
  int32_t* offsets;
  int32_t* sizes;
};

PairTables pair_tables(const IntegralListHead& h) {
  const int64_t ns = h.nsh;
  PairTables t;
  t.offsets = mem_take<int32_t>(ns * ns + 1);
  t.sizes = mem_take<int32_t>(std::max<int64_t>(ns, 1));
  jk_shell_pair_offsets(t.offsets, t.sizes, h.bounds, h.nsh);
  return t;
}

// The eight pair-block pointers (L,J), (J,L), (L,I), (I,L), (K,J), (J,K),
// (K,I), (I,K) of a blocked set with `stride` values per element.
void pair_pointers(const IntegralBlockRef& q, const int32_t* offsets, int32_t ns, double* set, int64_t stride,
                   double** p) {
  const int32_t I = q.b, J = q.a, K = q.d, L = q.c;
  const int32_t pairs[8][2] = {{L, J}, {J, L}, {L, I}, {I, L}, {K, J}, {J, K}, {K, I}, {I, K}};
  for (int k = 0; k < 8; ++k) p[k] = set + stride * offsets[pairs[k][0] * ns + pairs[k][1]];
}

// n^2 for the n functions of the list.
int64_t list_functions_squared(const char* list) {
  int32_t nsh = 0;
  rec_read(list, 20, &nsh, 4);
  int32_t n = 0;
  rec_read(list, 24 + 4 * int64_t{nsh}, &n, 4);
  return int64_t{n} * n;
}

// The list's head and chunk buffer. With `fit` the query: *fit = the
// number of sets of `per` doubles the pool holds beyond `reserve` (at least
// 1, node 0's value), the storage is released and false returned.
bool open_list(const char* list, int32_t* fit, int64_t reserve, int64_t per, IntegralListHead* head, double** chunk,
               int64_t* words) {
  *head = corr_read_list_head(list);
  *words = corr_chunk_words(head->largest, 32768);
  *chunk = mem_take(*words);
  if (fit == nullptr) return true;
  int32_t v = static_cast<int32_t>(std::clamp<int64_t>(per > 0 ? (free_doubles() - reserve) / per : 1, 1, 1 << 30));
  msg_transfer(&v, 1, 1, 0, 'b');
  *fit = v;
  mem_release(head->bounds);
  return false;
}

// One pass over the list: every block's eight exchange-pattern vector
// updates of length `count` from the input sets into the output sets.
void scatter_pass(const char* list, const IntegralListHead& head, const PairTables& t, double* chunk, int64_t W,
                  double* in, double* out, int32_t count);
// One rewriting pass: every value gains the eight dot products of the
// interleaved (X, Y) sets of `count` pairs.
void gather_pass(const char* list, const IntegralListHead& head, const PairTables& t, double* chunk, int64_t W,
                 double* sets, int32_t count);

}  // namespace

namespace {

// The scatter of one block, compiled once for the machine's widest vectors
// and once plain: every update is the same element-wise axpy in the same
// order, so both give the same results bit for bit.
[[gnu::always_inline]] inline void scatter_block(const double* values, const double* const* in, double* const* out,
                                                 int32_t sJ, int32_t sI, int32_t sL, int32_t sK, int32_t count) {
  const int64_t c = count;
  for (int64_t z = 0; z < sK; ++z)
    for (int64_t x = 0; x < sL; ++x)
      for (int64_t w = 0; w < sI; ++w)
        for (int64_t y = 0; y < sJ; ++y) {
          const double v = values[((z * sL + x) * sI + w) * sJ + y];
          if (!(std::fabs(v) >= 1e-10)) continue;
          axpy(out[0] + (x * sJ + y) * c, in[6] + (z * sI + w) * c, v, count);
          axpy(out[1] + (y * sL + x) * c, in[7] + (w * sK + z) * c, v, count);
          axpy(out[2] + (x * sI + w) * c, in[4] + (z * sJ + y) * c, v, count);
          axpy(out[3] + (w * sL + x) * c, in[5] + (y * sK + z) * c, v, count);
          axpy(out[4] + (z * sJ + y) * c, in[2] + (x * sI + w) * c, v, count);
          axpy(out[5] + (y * sK + z) * c, in[3] + (w * sL + x) * c, v, count);
          axpy(out[6] + (z * sI + w) * c, in[0] + (x * sJ + y) * c, v, count);
          axpy(out[7] + (w * sK + z) * c, in[1] + (y * sL + x) * c, v, count);
        }
}

[[gnu::target("avx2")]] void scatter_block_avx2(const double* values, const double* const* in, double* const* out,
                                                int32_t sJ, int32_t sI, int32_t sL, int32_t sK, int32_t count) {
  scatter_block(values, in, out, sJ, sI, sL, sK, count);
}

void scatter_block_plain(const double* values, const double* const* in, double* const* out, int32_t sJ, int32_t sI,
                         int32_t sL, int32_t sK, int32_t count) {
  scatter_block(values, in, out, sJ, sI, sL, sK, count);
}

// The blocked scatter of the default arithmetic. Image k of a block is a
// small product: the rows of pair block k (its slower index, then its
// faster one) gain the block's values, taken as a matrix over those rows
// and the rows of the partner block, times the partner's input rows. Each
// output element starts from its stored value and gains its terms in the
// partner's row order by fused multiply-adds, so that the vector and plain
// forms agree bit for bit; values below 1e-10 in magnitude count as zero.

// Index of each block index (0 J, 1 I, 2 L, 3 K) that is slower and faster
// in the pair block of image k, and the image's partner (its input block).
constexpr int kImageSlow[8] = {2, 0, 2, 1, 3, 0, 3, 1};
constexpr int kImageFast[8] = {0, 2, 1, 2, 0, 3, 1, 3};
constexpr int kImagePartner[8] = {6, 7, 4, 5, 2, 3, 0, 1};

// Image k of a block of sJ x sI x sL x sK values: the counts of its rows'
// slower and faster indices (ra, rb) and of its partner's (ca, cb), with
// their strides in the values (va, vb, vc, vd).
struct ImageShape {
  int64_t ra, rb, ca, cb, va, vb, vc, vd;
};

ImageShape image_shape(int k, int32_t sJ, int32_t sI, int32_t sL, int32_t sK) {
  const int64_t size[4] = {sJ, sI, sL, sK};
  const int64_t stride[4] = {1, sJ, int64_t{sJ} * sI, int64_t{sJ} * sI * sL};
  const int p = kImagePartner[k];
  return {size[kImageSlow[k]],   size[kImageFast[k]],   size[kImageSlow[p]],   size[kImageFast[p]],
          stride[kImageSlow[k]], stride[kImageFast[k]], stride[kImageSlow[p]], stride[kImageFast[p]]};
}

// One image's value matrix with the partner's rows slower: A(q, r) for
// output row r and partner row q; returns the rows and the partner rows.
void image_values(const double* values, int k, const int64_t* size, const int64_t* stride, double* A, int64_t* rows,
                  int64_t* inner) {
  const int p = kImagePartner[k];
  const int64_t ra = size[kImageSlow[k]], rb = size[kImageFast[k]], ca = size[kImageSlow[p]],
                cb = size[kImageFast[p]];
  const int64_t va = stride[kImageSlow[k]], vb = stride[kImageFast[k]], vc = stride[kImageSlow[p]],
                vd = stride[kImageFast[p]];
  const int64_t R = ra * rb;
  for (int64_t c = 0; c < ca; ++c)
    for (int64_t d = 0; d < cb; ++d) {
      double* a_row = A + (c * cb + d) * R;
      const double* v = values + c * vc + d * vd;
      for (int64_t a = 0; a < ra; ++a)
        for (int64_t b = 0; b < rb; ++b) {
          const double x = v[a * va + b * vb];
          a_row[a * rb + b] = std::fabs(x) >= 1e-10 ? x : 0.0;
        }
    }
  *rows = R;
  *inner = ca * cb;
}

// Row (a, b) of an image (image_shape s) for the panel fills: its values
// zeroed below 1e-10 and scaled by f, with y in the partner block's order
// (at c cb + d), with z in the transposed order (d ca + c).
inline void image_row(const double* values, const ImageShape& s, int64_t a, int64_t b, double f, double* y,
                      double* z) {
  const double* v = values + a * s.va + b * s.vb;
  const auto scaled = [&](int64_t c, int64_t d) {
    const double x = v[c * s.vc + d * s.vd];
    return std::fabs(x) >= 1e-10 ? f * x : 0.0;
  };
  if (y != nullptr)
    for (int64_t c = 0; c < s.ca; ++c)
      for (int64_t d = 0; d < s.cb; ++d) y[c * s.cb + d] = scaled(c, d);
  if (z != nullptr)
    for (int64_t d = 0; d < s.cb; ++d)
      for (int64_t c = 0; c < s.ca; ++c) z[d * s.ca + c] = scaled(c, d);
}

// Scratch for the value matrices (grown as blocks need, kept between calls).
double* image_scratch(int64_t doubles) {
  thread_local std::vector<double> scratch;
  if (static_cast<int64_t>(scratch.size()) < doubles) scratch.resize(static_cast<size_t>(doubles));
  return scratch.data();
}

// out(r, :) += sum_q A(q, r) in(q, :) for one image (R rows, Q partner
// rows, A(q, r) at q sq + r si), plain: element by element in q order.
void image_product_plain(const double* A, int64_t R, int64_t Q, int64_t sq, int64_t si, const double* in, double* out,
                         int64_t c) {
  for (int64_t r = 0; r < R; ++r) {
    double* o = out + r * c;
    for (int64_t q = 0; q < Q; ++q) {
      const double a = A[q * sq + r * si];
      const double* x = in + q * c;
      for (int64_t e = 0; e < c; ++e) o[e] = std::fma(a, x[e], o[e]);
    }
  }
}

// The same in tiles of up to four rows by twelve columns held in registers
// across all q; the columns left over in fours, then the last ones masked.
template <int NR, int NV>
[[gnu::target("avx2,fma")]] inline void image_tile_avx2(const double* A, int64_t sq, int64_t si, int64_t Q,
                                                        const double* in, double* out, int64_t c) {
  // The tile's loops unrolled whole, so that the sums stay in registers.
  __m256d acc[NR][NV];
#pragma GCC unroll 4
  for (int i = 0; i < NR; ++i)
#pragma GCC unroll 6
    for (int j = 0; j < NV; ++j) acc[i][j] = _mm256_loadu_pd(out + i * c + 4 * j);
  for (int64_t q = 0; q < Q; ++q) {
    __m256d x[NV];
#pragma GCC unroll 6
    for (int j = 0; j < NV; ++j) x[j] = _mm256_loadu_pd(in + q * c + 4 * j);
#pragma GCC unroll 4
    for (int i = 0; i < NR; ++i) {
      const __m256d a = _mm256_broadcast_sd(A + q * sq + i * si);
#pragma GCC unroll 6
      for (int j = 0; j < NV; ++j) acc[i][j] = _mm256_fmadd_pd(a, x[j], acc[i][j]);
    }
  }
#pragma GCC unroll 4
  for (int i = 0; i < NR; ++i)
#pragma GCC unroll 6
    for (int j = 0; j < NV; ++j) _mm256_storeu_pd(out + i * c + 4 * j, acc[i][j]);
}

// The last one to three columns of NR rows through masked loads and stores.
template <int NR>
[[gnu::target("avx2,fma")]] inline void image_tail_avx2(const double* A, int64_t sq, int64_t si, int64_t Q,
                                                        const double* in, double* out, int64_t c, int64_t left) {
  const __m256i mask = _mm256_cmpgt_epi64(_mm256_set1_epi64x(left), _mm256_setr_epi64x(0, 1, 2, 3));
  __m256d acc[NR];
#pragma GCC unroll 4
  for (int i = 0; i < NR; ++i) acc[i] = _mm256_maskload_pd(out + i * c, mask);
  for (int64_t q = 0; q < Q; ++q) {
    const __m256d x = _mm256_maskload_pd(in + q * c, mask);
#pragma GCC unroll 4
    for (int i = 0; i < NR; ++i) acc[i] = _mm256_fmadd_pd(_mm256_broadcast_sd(A + q * sq + i * si), x, acc[i]);
  }
#pragma GCC unroll 4
  for (int i = 0; i < NR; ++i) _mm256_maskstore_pd(out + i * c, mask, acc[i]);
}

template <int NR>
[[gnu::target("avx2,fma")]] inline void image_rows_avx2(const double* A, int64_t sq, int64_t si, int64_t Q,
                                                        const double* in, double* out, int64_t c) {
  int64_t e = 0;
  // A single row takes 24 columns at a time: six independent sums.
  if constexpr (NR == 1)
    for (; e + 24 <= c; e += 24) image_tile_avx2<1, 6>(A, sq, si, Q, in + e, out + e, c);
  for (; e + 12 <= c; e += 12) image_tile_avx2<NR, 3>(A, sq, si, Q, in + e, out + e, c);
  for (; e + 4 <= c; e += 4) image_tile_avx2<NR, 1>(A, sq, si, Q, in + e, out + e, c);
  if (e < c) image_tail_avx2<NR>(A, sq, si, Q, in + e, out + e, c, c - e);
}

[[gnu::target("avx2,fma")]] void image_product_avx2(const double* A, int64_t R, int64_t Q, int64_t sq, int64_t si,
                                                    const double* in, double* out, int64_t c) {
  int64_t r = 0;
  for (; r + 4 <= R; r += 4) image_rows_avx2<4>(A + r * si, sq, si, Q, in, out + r * c, c);
  switch (R - r) {
    case 3: image_rows_avx2<3>(A + r * si, sq, si, Q, in, out + r * c, c); break;
    case 2: image_rows_avx2<2>(A + r * si, sq, si, Q, in, out + r * c, c); break;
    case 1: image_rows_avx2<1>(A + r * si, sq, si, Q, in, out + r * c, c); break;
    default: break;
  }
}

using ImageProductFn = void (*)(const double*, int64_t, int64_t, int64_t, int64_t, const double*, double*, int64_t);

void scatter_blocked(ImageProductFn product, const double* values, const double* const* in, double* const* out,
                     int32_t sJ, int32_t sI, int32_t sL, int32_t sK, int32_t count) {
  const int64_t nv = int64_t{sJ} * sI * sL * sK;
  if (nv == 1) {
    // Four single functions: every image is the one value.
    const double v = std::fabs(values[0]) >= 1e-10 ? values[0] : 0.0;
    for (int k = 0; k < 8; ++k) product(&v, 1, 1, 1, 1, in[kImagePartner[k]], out[k], count);
    return;
  }
  const int64_t size[4] = {sJ, sI, sL, sK};
  const int64_t stride[4] = {1, sJ, int64_t{sJ} * sI, int64_t{sJ} * sI * sL};
  // Images 0 to 3 take their value matrices A(q, r) at q R + r; their
  // partners 6, 7, 4, 5 the transposes, read from the same place.
  double* A = image_scratch(4 * nv);
  int64_t R[4], Q[4];
  for (int k = 0; k < 4; ++k) image_values(values, k, size, stride, A + k * nv, &R[k], &Q[k]);
  for (int k = 0; k < 8; ++k) {
    const int m = k < 4 ? k : kImagePartner[k];
    const double* a = A + m * nv;
    if (k < 4) product(a, R[m], Q[m], R[m], 1, in[kImagePartner[k]], out[k], count);
    else product(a, Q[m], R[m], 1, R[m], in[kImagePartner[k]], out[k], count);
  }
}

void scatter_blocked_plain(const double* values, const double* const* in, double* const* out, int32_t sJ,
                           int32_t sI, int32_t sL, int32_t sK, int32_t count) {
  scatter_blocked(image_product_plain, values, in, out, sJ, sI, sL, sK, count);
}

void scatter_blocked_avx2(const double* values, const double* const* in, double* const* out, int32_t sJ,
                          int32_t sI, int32_t sL, int32_t sK, int32_t count) {
  scatter_blocked(image_product_avx2, values, in, out, sJ, sI, sL, sK, count);
}

using ScatterFn = void (*)(const double*, const double* const*, double* const*, int32_t, int32_t, int32_t, int32_t,
                           int32_t);

bool blocked_avx2_allowed() {
  __builtin_cpu_init();
  return RT_CPU_SUPPORTS("avx2") && RT_CPU_SUPPORTS("fma");
}

// The form for this run: the element-wise reference under the reference
// arithmetic, else the blocked products; each the widest the processor and
// the kernel setting allow.
ScatterFn scatter_for_run() {
  __builtin_cpu_init();
  if (rt_reference_kernels()) return RT_CPU_SUPPORTS("avx2") ? scatter_block_avx2 : scatter_block_plain;
  return blocked_avx2_allowed() ? scatter_blocked_avx2 : scatter_blocked_plain;
}

ScatterFn& scatter_kernel() {
  static ScatterFn chosen = scatter_for_run();
  return chosen;
}

}  // namespace

bool corr_block_scatter_select_form(int32_t which) {
  switch (which) {
    case 0: scatter_kernel() = scatter_for_run(); return true;
    case 1: scatter_kernel() = scatter_block_plain; return true;
    case 2: scatter_kernel() = scatter_blocked_plain; return true;
    case 3:
      if (!blocked_avx2_allowed()) return false;
      scatter_kernel() = scatter_blocked_avx2;
      return true;
    default: return false;
  }
}

void corr_block_scatter_vectors(const double* values, const double* const* in, double* const* out, int32_t sJ,
                                int32_t sI, int32_t sL, int32_t sK, int32_t count) {
  scatter_kernel()(values, in, out, sJ, sI, sL, sK, count);
}

void corr_block_fill_panel(const double* values, const int64_t* starts, const int32_t* ids, int32_t sJ, int32_t sI,
                           int32_t sL, int32_t sK, double* panel, const int64_t* origin, const int64_t* width) {
  // Image k adds the values into the rows of pair block k and the columns
  // of its partner block.
  const int64_t largest = std::max(std::max(sJ, sI), std::max(sL, sK));
  double* y = image_scratch(largest * largest);
  for (int k = 0; k < 8; ++k) {
    const int p = kImagePartner[k];
    const int64_t w = width[ids[k]];
    if (w == 0 || starts[p] < starts[k]) continue;
    // An image on the diagonal is its partner's transpose in the same place.
    const double f = starts[p] == starts[k] ? 0.5 : 1.0;
    const ImageShape s = image_shape(k, sJ, sI, sL, sK);
    const int64_t n = s.ca * s.cb;
    double* g = panel + (origin[ids[k]] + starts[p]);
    for (int64_t a = 0; a < s.ra; ++a)
      for (int64_t b = 0; b < s.rb; ++b, g += w) {
        image_row(values, s, a, b, f, y, nullptr);
        for (int64_t e = 0; e < n; ++e) g[e] += y[e];
      }
  }
}

int64_t corr_panel_layout(const int32_t* offsets, int64_t np, int64_t p0, int64_t room, int64_t* origin,
                          int64_t* width, int64_t* doubles) {
  constexpr int64_t kStripRows = 256;
  const int64_t nn = offsets[np];
  for (int64_t p = 0; p < np; ++p) width[p] = 0;
  int64_t used = 0, p = p0;
  while (p < np) {
    // One strip from pair p: its rows hold columns a .. nn - 1.
    const int64_t a = offsets[p], w = nn - a;
    int64_t q = p + 1;
    if (p > p0 && used + (offsets[q] - a) * w > room) break;
    while (q < np && offsets[q + 1] - a <= kStripRows && used + (offsets[q + 1] - a) * w <= room) ++q;
    for (int64_t e = p; e < q; ++e) {
      origin[e] = used + (offsets[e] - a) * w - a;
      width[e] = w;
    }
    used += (offsets[q] - a) * w;
    p = q;
  }
  *doubles = used;
  return p;
}

void corr_panel_multiply(const double* panel, const int32_t* offsets, int64_t p0, int64_t p1, const int64_t* origin,
                         const int64_t* width, const double* in, double* out, int32_t count) {
  for (int64_t p = p0, q = p0; p < p1; p = q) {
    for (q = p + 1; q < p1 && width[q] == width[p]; ++q) {
    }
    const int64_t a = offsets[p];
    const double* strip = panel + (origin[p] + a);
    const auto R = static_cast<int32_t>(offsets[q] - a), C = static_cast<int32_t>(width[p]);
    la_multiply_blocked(strip, in + a * count, out + a * count, R, C, count, -1, -1, -1, 1.0, 1.0);
    la_multiply_blocked(strip, in + a * count, out + a * count, C, R, count, 1, -1, -1, 1.0, 1.0);
  }
}

namespace {

inline int64_t reduced_block(int64_t P, int64_t Q) { return P >= Q ? P * (P + 1) / 2 + Q : Q * (Q + 1) / 2 + P; }

}  // namespace

void corr_split_offsets(const int32_t* sizes, int32_t ns, int32_t* reduced) {
  int32_t at = 0;
  for (int32_t P = 0; P < ns; ++P)
    for (int32_t Q = 0; Q <= P; ++Q) {
      reduced[reduced_block(P, Q)] = at;
      at += sizes[P] * sizes[Q];
    }
  reduced[int64_t{ns} * (ns + 1) / 2] = at;
}

namespace {

// One image's rows in the split panels (corr_block_fill_split_panels): each
// row's values gathered (image_row) in the kept column order (y) and the
// turned one (z), then added along the row: for a diagonal partner block
// plus gains y + z and minus y - z (with kMinus), for a kept one y and y,
// for a transposed one z and -z; y and z hold ca cb doubles each.
template <bool kMinus>
void fill_split_image(const double* values, const ImageShape& s, double f, bool straight, bool turned,
                      double* plus, double* minus, int64_t at, int64_t w, double* y, double* z) {
  const int64_t n = s.ca * s.cb;
  for (int64_t a = 0; a < s.ra; ++a)
    for (int64_t b = 0; b < s.rb; ++b, at += w) {
      image_row(values, s, a, b, f, straight ? y : nullptr, turned ? z : nullptr);
      double* gp = plus + at;
      double* gm = kMinus ? minus + at : nullptr;
      if (straight && turned) {
        for (int64_t e = 0; e < n; ++e) gp[e] += y[e] + z[e];
        if (kMinus)
          for (int64_t e = 0; e < n; ++e) gm[e] += y[e] - z[e];
      } else if (straight) {
        for (int64_t e = 0; e < n; ++e) gp[e] += y[e];
        if (kMinus)
          for (int64_t e = 0; e < n; ++e) gm[e] += y[e];
      } else {
        for (int64_t e = 0; e < n; ++e) gp[e] += z[e];
        if (kMinus)
          for (int64_t e = 0; e < n; ++e) gm[e] -= z[e];
      }
    }
}

}  // namespace

void corr_block_fill_split_panels(const double* values, const int32_t* shells, int32_t sJ, int32_t sI, int32_t sL,
                                  int32_t sK, const int32_t* reduced, double* plus, double* minus,
                                  const int64_t* origin, const int64_t* width) {
  // The images with rows in the panel, their rows' cache lines asked for
  // first (the rows lie far apart in the panels), then added.
  struct Kept {
    ImageShape s;
    double f;
    bool straight, turned;
    int64_t at, w;
  };
  Kept kept[8];
  int nk = 0;
  for (int k = 0; k < 8; ++k) {
    // Rows only of the kept blocks (P >= Q); the columns of either order.
    const int32_t P = shells[kImageSlow[k]], Q = shells[kImageFast[k]];
    if (P < Q) continue;
    const int64_t rr = reduced_block(P, Q), w = width[rr];
    if (w == 0) continue;
    const int p = kImagePartner[k];
    const int32_t C1 = shells[kImageSlow[p]], C2 = shells[kImageFast[p]];
    const int64_t rc = reduced_block(C1, C2);
    if (reduced[rc] < reduced[rr]) continue;
    // A column (c, d) of a kept block lies at c cb + d with both signs; of a
    // transposed block at d ca + c, the minus part negated; a diagonal
    // block's column counts in both places.
    kept[nk++] = {image_shape(k, sJ, sI, sL, sK), rc == rr ? 0.5 : 1.0, C1 >= C2, C1 <= C2,
                  origin[rr] + reduced[rc], w};
  }
  for (int e = 0; e < nk; ++e) {
    const Kept& g = kept[e];
    const int64_t rows = g.s.ra * g.s.rb, last = g.s.ca * g.s.cb - 1;
    for (int64_t r = 0, at = g.at; r < rows; ++r, at += g.w) {
      __builtin_prefetch(plus + at, 1);
      __builtin_prefetch(plus + at + last, 1);
      if (minus == nullptr) continue;
      __builtin_prefetch(minus + at, 1);
      __builtin_prefetch(minus + at + last, 1);
    }
  }
  const int64_t largest = std::max(std::max(sJ, sI), std::max(sL, sK));
  double* y = image_scratch(2 * largest * largest);
  double* z = y + largest * largest;
  for (int e = 0; e < nk; ++e) {
    const Kept& g = kept[e];
    if (minus != nullptr) fill_split_image<true>(values, g.s, g.f, g.straight, g.turned, plus, minus, g.at, g.w, y, z);
    else fill_split_image<false>(values, g.s, g.f, g.straight, g.turned, plus, minus, g.at, g.w, y, z);
  }
}

void corr_split_sets(const double* in, const int32_t* offsets, const int32_t* sizes, int32_t ns,
                     const int32_t* reduced, double* plus, double* minus, int32_t count, int32_t minus_count) {
  const int64_t c = count, m = minus_count;
  for (int32_t P = 0; P < ns; ++P)
    for (int32_t Q = 0; Q <= P; ++Q) {
      const int64_t sP = sizes[P], sQ = sizes[Q];
      const double h = P == Q ? 0.25 : 0.5;
      const double* x = in + c * offsets[int64_t{P} * ns + Q];
      const double* t = in + c * offsets[int64_t{Q} * ns + P];
      double* xp = plus + c * reduced[reduced_block(P, Q)];
      double* xm = minus + m * reduced[reduced_block(P, Q)];
      for (int64_t a = 0; a < sP; ++a)
        for (int64_t b = 0; b < sQ; ++b) {
          const double* u = x + (a * sQ + b) * c;
          const double* v = t + (b * sP + a) * c;
          double* op = xp + (a * sQ + b) * c;
          double* om = xm + (a * sQ + b) * m;
          for (int64_t e = 0; e < c; ++e) op[e] = h * (u[e] + v[e]);
          for (int64_t e = 0; e < m; ++e) om[e] = h * (u[e] - v[e]);
        }
    }
}

void corr_join_sets(const double* plus, const double* minus, const int32_t* offsets, const int32_t* sizes,
                    int32_t ns, const int32_t* reduced, double* out, int32_t count, int32_t minus_count) {
  const int64_t c = count, m = minus_count;
  for (int32_t P = 0; P < ns; ++P)
    for (int32_t Q = 0; Q <= P; ++Q) {
      const int64_t sP = sizes[P], sQ = sizes[Q];
      double* x = out + c * offsets[int64_t{P} * ns + Q];
      double* t = out + c * offsets[int64_t{Q} * ns + P];
      const double* zp = plus + c * reduced[reduced_block(P, Q)];
      const double* zm = minus + m * reduced[reduced_block(P, Q)];
      for (int64_t a = 0; a < sP; ++a)
        for (int64_t b = 0; b < sQ; ++b) {
          const double* up = zp + (a * sQ + b) * c;
          const double* um = zm + (a * sQ + b) * m;
          double* o = x + (a * sQ + b) * c;
          for (int64_t e = 0; e < m; ++e) o[e] += up[e] + um[e];
          for (int64_t e = m; e < c; ++e) o[e] += up[e];
          // A diagonal block's transposed element is a row of its own.
          if (P == Q) continue;
          double* r = t + (b * sP + a) * c;
          for (int64_t e = 0; e < m; ++e) r[e] += up[e] - um[e];
          for (int64_t e = m; e < c; ++e) r[e] += up[e];
        }
    }
}

void corr_block_gather_dots(double* values, const double* const* p, int32_t sJ, int32_t sI, int32_t sL, int32_t sK,
                            int32_t count) {
  const int64_t c = count, e = 2 * c;  // X then Y in every element
  for (int64_t z = 0; z < sK; ++z)
    for (int64_t x = 0; x < sL; ++x)
      for (int64_t w = 0; w < sI; ++w)
        for (int64_t y = 0; y < sJ; ++y) {
          double s = dot(p[0] + (x * sJ + y) * e + c, p[6] + (z * sI + w) * e, count);
          s += dot(p[1] + (y * sL + x) * e + c, p[7] + (w * sK + z) * e, count);
          s += dot(p[2] + (x * sI + w) * e + c, p[4] + (z * sJ + y) * e, count);
          s += dot(p[3] + (w * sL + x) * e + c, p[5] + (y * sK + z) * e, count);
          s += dot(p[4] + (z * sJ + y) * e + c, p[2] + (x * sI + w) * e, count);
          s += dot(p[5] + (y * sK + z) * e + c, p[3] + (w * sL + x) * e, count);
          s += dot(p[6] + (z * sI + w) * e + c, p[0] + (x * sJ + y) * e, count);
          s += dot(p[7] + (w * sK + z) * e + c, p[1] + (y * sL + x) * e, count);
          values[((z * sL + x) * sI + w) * sJ + y] += s;
        }
}

namespace {

void scatter_pass(const char* list, const IntegralListHead& head, const PairTables& t, double* chunk, int64_t W,
                  double* in, double* out, int32_t count) {
  IntegralListStream st;
  corr_list_stream_open(&st, list, head, chunk, W, false);
  IntegralBlockRef q;
  double *pin[8], *pout[8];
  while (corr_list_stream_next(&st, &q)) {
    pair_pointers(q, t.offsets, head.nsh, in, count, pin);
    pair_pointers(q, t.offsets, head.nsh, out, count, pout);
    corr_block_scatter_vectors(q.values, pin, pout, q.na, q.nb, q.nc, q.nd, count);
  }
}

// The eight pair blocks of pair_pointers: their indices and first elements.
void pair_starts(const IntegralBlockRef& q, const int32_t* offsets, int32_t ns, int32_t* ids, int64_t* starts) {
  const int32_t I = q.b, J = q.a, K = q.d, L = q.c;
  const int32_t pairs[8][2] = {{L, J}, {J, L}, {L, I}, {I, L}, {K, J}, {J, K}, {K, I}, {I, K}};
  for (int k = 0; k < 8; ++k) {
    ids[k] = pairs[k][0] * ns + pairs[k][1];
    starts[k] = offsets[ids[k]];
  }
}

// fill(q) for every block q of the list.
template <class Fill>
void each_block(const char* list, const IntegralListHead& head, double* chunk, int64_t W, Fill fill) {
  IntegralListStream st;
  corr_list_stream_open(&st, list, head, chunk, W, false);
  IntegralBlockRef q;
  while (corr_list_stream_next(&st, &q)) fill(q);
}

// The path of ten_ao_pair_exchange_contract: 0 dense (split where the
// pool allows), 2 dense unsplit, 1 element-wise, -1 (the default) the
// run's: element-wise under the reference arithmetic, dense split under the
// default one (the products agree to rounding only); the dense panel's size
// in doubles (0: the standard size).
int32_t ao_pair_exchange_path = -1;

bool ao_pair_exchange_dense() {
  return ao_pair_exchange_path == 0 || ao_pair_exchange_path == 2 ||
         (ao_pair_exchange_path < 0 && !rt_reference_kernels());
}
bool ao_pair_exchange_split() { return ao_pair_exchange_path != 2; }
int64_t ao_pair_exchange_panel = 0;

// The standard panel: 64 MB, so that the panels (and the sums) do not depend
// on the pool's size unless the pool is smaller.
constexpr int64_t kPanelDoubles = int64_t{1} << 23;

// Doubles of the dense pass's operator panels: the standard size or what
// the pool holds beside `reserve`, at least the rows of the largest pair
// block over `columns` (nn for G, 2 nr for the two halves of the split) and
// at most `whole` (all of G, or of G+ and G-: more than their upper parts
// in strips); the smallest over the nodes (their panels must coincide). 0
// when the pool cannot hold the smallest panel (or it would pass 2^31
// doubles).
int64_t panel_doubles(const IntegralListHead& head, const PairTables& t, int64_t reserve, int64_t columns,
                      int64_t whole) {
  int64_t largest = 1;
  for (int32_t s = 0; s < head.nsh; ++s) largest = std::max<int64_t>(largest, t.sizes[s]);
  const int64_t want = ao_pair_exchange_panel > 0 ? ao_pair_exchange_panel : kPanelDoubles;
  const int64_t fit = free_doubles() - reserve, least = largest * largest * std::max<int64_t>(columns, 1);
  const int64_t d = fit < least ? 0 : std::clamp(std::min(want, fit), least, std::max(whole, least));
  return tensor::agree_min(static_cast<int32_t>(d > INT32_MAX ? 0 : d));
}

// The scatter as products over panels of the symmetric operator's upper
// part (corr_panel_layout). With several nodes every node's images are
// summed onto the panel's owner, who multiplies.
void dense_pass(const char* list, const IntegralListHead& head, const PairTables& t, double* chunk, int64_t W,
                const double* in, double* out, int32_t count, double* panel, int64_t room) {
  const int64_t np = int64_t{head.nsh} * head.nsh;
  int64_t* origin = mem_take<int64_t>(2 * std::max<int64_t>(np, 1));
  int64_t* width = origin + std::max<int64_t>(np, 1);
  int32_t owner = 0;
  for (int64_t p0 = 0, p1 = 0; p0 < np; p0 = p1, owner = (owner + 1) % run_state.nodes) {
    int64_t used = 0;
    p1 = corr_panel_layout(t.offsets, np, p0, room, origin, width, &used);
    vec_fill(panel, 0.0, used);
    int32_t ids[8];
    int64_t starts[8];
    each_block(list, head, chunk, W, [&](const IntegralBlockRef& q) {
      pair_starts(q, t.offsets, head.nsh, ids, starts);
      corr_block_fill_panel(q.values, starts, ids, q.na, q.nb, q.nc, q.nd, panel, origin, width);
    });
    tensor::sum_onto(panel, used, owner);
    if (run_state.node == owner) corr_panel_multiply(panel, t.offsets, p0, p1, origin, width, in, out, count);
  }
  mem_release(origin);
}

// The kept split panels (ten_ao_pair_exchange_keep): this node's store
// record, the list they are of, the panel size their layout was made with
// and, once filled, the list's rewrite count and head at the fill.
struct KeptPanels {
  char record[32] = {};  // empty: nothing kept
  char list[32] = {};
  int64_t room = 0;
  int64_t pad = 0;  // bytes before the panels (to a double boundary)
  bool filled = false;
  int64_t rewrites = 0, blocks = 0, values = 0;
};
KeptPanels kept_panels;

// What a split pass does with the kept panels: nothing, fill them (and
// write this node's into the record), or read them instead of filling.
enum class KeptUse { kNone, kFill, kRead };

// The dense pass split into its symmetric and antisymmetric parts
// (corr_split_sets): the panels of G+ and G- side by side in `room`
// doubles, filled in one pass over the list per panel; `reduced` the
// reduced offsets, `work` four reduced sets of `count` pair matrices. Only
// the first minus_count matrices have an antisymmetric part (none: G- is
// neither filled nor multiplied, unless the panels are being kept). Each
// node's own kept panels (both halves) lie one after the other in the
// kept record.
void split_dense_pass(const char* list, const IntegralListHead& head, const PairTables& t, double* chunk, int64_t W,
                      const double* in, double* out, int32_t count, int32_t minus_count, double* panel, int64_t room,
                      const int32_t* reduced, double* work, KeptUse keep) {
  const int32_t ns = head.nsh;
  const int64_t np = int64_t{ns} * (ns + 1) / 2, nr = reduced[np];
  double* xp = work;
  double* xm = xp + nr * count;
  double* zp = xm + nr * minus_count;
  double* zm = zp + nr * count;
  corr_split_sets(in, t.offsets, t.sizes, ns, reduced, xp, xm, count, minus_count);
  vec_fill(zp, 0.0, nr * (count + minus_count));
  int64_t* origin = mem_take<int64_t>(2 * std::max<int64_t>(np, 1));
  int64_t* width = origin + std::max<int64_t>(np, 1);
  int32_t owner = 0;
  int64_t at = 0;  // this node's next panel in the kept record
  for (int64_t p0 = 0, p1 = 0; p0 < np; p0 = p1, owner = (owner + 1) % run_state.nodes) {
    int64_t used = 0;
    p1 = corr_panel_layout(reduced, np, p0, room / 2, origin, width, &used);
    const bool mine = run_state.node == owner;
    const double* plus = panel;
    if (keep == KeptUse::kRead) {
      if (!mine) continue;
      plus = rec_view_doubles(kept_panels.record, kept_panels.pad + 8 * at, 8 * 2 * used);
      if (plus == nullptr) {
        rec_read(kept_panels.record, kept_panels.pad + 8 * at, panel, 8 * 2 * used);
        plus = panel;
      }
      at += 2 * used;
    } else {
      const int64_t halves = minus_count > 0 || keep == KeptUse::kFill ? 2 : 1;
      double* minus = halves == 2 ? panel + used : nullptr;
      vec_fill(panel, 0.0, halves * used);
      each_block(list, head, chunk, W, [&](const IntegralBlockRef& q) {
        const int32_t shells[4] = {q.a, q.b, q.c, q.d};
        corr_block_fill_split_panels(q.values, shells, q.na, q.nb, q.nc, q.nd, reduced, panel, minus, origin, width);
      });
      tensor::sum_onto(panel, halves * used, owner);
      if (!mine) continue;
      if (keep == KeptUse::kFill) {
        rec_write(kept_panels.record, kept_panels.pad + 8 * at, panel, 8 * 2 * used);
        at += 2 * used;
      }
    }
    corr_panel_multiply(plus, reduced, p0, p1, origin, width, xp, zp, count);
    if (minus_count > 0) corr_panel_multiply(plus + used, reduced, p0, p1, origin, width, xm, zm, minus_count);
  }
  mem_release(origin);
  corr_join_sets(zp, zm, t.offsets, t.sizes, ns, reduced, out, count, minus_count);
}

// This node's doubles of the split panels laid out in `room` doubles (both
// halves of the panels it multiplies).
int64_t own_split_panel_doubles(const int32_t* reduced, int64_t np, int64_t room) {
  int64_t* origin = mem_take<int64_t>(2 * std::max<int64_t>(np, 1));
  int64_t* width = origin + std::max<int64_t>(np, 1);
  int64_t mine = 0;
  int32_t owner = 0;
  for (int64_t p0 = 0, p1 = 0; p0 < np; p0 = p1, owner = (owner + 1) % run_state.nodes) {
    int64_t used = 0;
    p1 = corr_panel_layout(reduced, np, p0, room / 2, origin, width, &used);
    if (run_state.node == owner) mine += 2 * used;
  }
  mem_release(origin);
  return mine;
}

void gather_pass(const char* list, const IntegralListHead& head, const PairTables& t, double* chunk, int64_t W,
                 double* sets, int32_t count) {
  IntegralListStream st;
  corr_list_stream_open(&st, list, head, chunk, W, true);
  IntegralBlockRef q;
  double* pp[8];
  while (corr_list_stream_next(&st, &q)) {
    pair_pointers(q, t.offsets, head.nsh, sets, 2 * count, pp);
    corr_block_gather_dots(q.values, pp, q.na, q.nb, q.nc, q.nd, count);
  }
}

}  // namespace

void corr_stored_integral_exchange_multi(const char* out, const char* matrices, const char* list, int32_t* fit,
                                         int32_t count) {
  IntegralListHead head;
  double* chunk = nullptr;
  int64_t W = 0;
  const int64_t nn = list_functions_squared(list);
  if (!open_list(list, fit, 0, 2 * nn, &head, &chunk, &W)) return;
  PairTables t = pair_tables(head);
  double* in = mem_take(std::max<int64_t>(2 * count * nn, 1));
  double* res = in + count * nn;
  double* M = mem_take(std::max<int64_t>(nn, 1));
  for (int32_t p = 0; p < count; ++p) {
    if (run_state.master) rec_read(matrices, 8 * p * nn, M, 8 * nn);
    msg_transfer(M, static_cast<int32_t>(nn), 2, 0, 'b');
    jk_shell_block_copy(M, in, head.bounds, t.offsets, p, count, 0, 1, head.nsh, kShellBlockSquare, 1);
  }
  vec_fill(res, 0.0, count * nn);
  scatter_pass(list, head, t, chunk, W, in, res, count);
  for (int32_t p = 0; p < count; ++p) {
    jk_shell_block_copy(M, res, head.bounds, t.offsets, p, count, 0, 1, head.nsh, kShellBlockSquare, 0);
    if (run_state.nodes > 1) msg_transfer(M, static_cast<int32_t>(nn), 2, 0, '+');
    if (run_state.master) rec_write(out, 8 * p * nn, M, 8 * nn);
  }
  mem_release(head.bounds);
}

void corr_stored_integral_exchange_density(const char* matrices, const char* list, int32_t* fit, int32_t count) {
  IntegralListHead head;
  double* chunk = nullptr;
  int64_t W = 0;
  const int64_t nn = list_functions_squared(list);
  if (!open_list(list, fit, nn, 2 * nn, &head, &chunk, &W)) return;
  PairTables t = pair_tables(head);
  double* set = mem_take(std::max<int64_t>(2 * count * nn, 1));
  double* M = mem_take(std::max<int64_t>(nn, 1));
  for (int32_t p = 0; p < count; ++p)
    for (int32_t k = 0; k < 2; ++k) {
      if (run_state.master) rec_read(matrices, 8 * (2 * p + k) * nn, M, 8 * nn);
      msg_transfer(M, static_cast<int32_t>(nn), 2, 0, 'b');
      jk_shell_block_copy(M, set, head.bounds, t.offsets, k * count + p, 2 * count, 0, 1, head.nsh,
                          kShellBlockSquare, 1);
    }
  gather_pass(list, head, t, chunk, W, set, count);
  mem_release(head.bounds);
}

// ---------------------------------------------------------------- pair records

namespace {

struct PairList {
  int32_t* jj = nullptr;
  int32_t* ii = nullptr;
  int32_t count = 0;
};

// Pairs i outer, j inner: j <= i (triangle) or all n_j n_i.
PairList make_pairs(int32_t nj, int32_t ni, bool triangle) {
  PairList p;
  const int64_t n = triangle ? int64_t{nj} * (nj + 1) / 2 : int64_t{nj} * std::max(ni, 0);
  p.jj = mem_take<int32_t>(2 * std::max<int64_t>(n, 1));
  p.ii = p.jj + std::max<int64_t>(n, 1);
  const int32_t outer = triangle ? nj : ni;
  for (int32_t i = 0; i < outer; ++i)
    for (int32_t j = 0; j < (triangle ? i + 1 : nj); ++j) {
      p.jj[p.count] = j;
      p.ii[p.count++] = i;
    }
  return p;
}

// The triangle's pairs j < i in their order, then the diagonal ones (i, i),
// i ascending.
void diagonal_pairs_last(PairList* p) {
  int32_t n = 0;
  for (int32_t k = 0; k < p->count; ++k)
    if (p->jj[k] != p->ii[k]) {
      p->jj[n] = p->jj[k];
      p->ii[n++] = p->ii[k];
    }
  for (int32_t i = 0; n < p->count; ++i, ++n) p->jj[n] = p->ii[n] = i;
}

// Byte offset of the block of pair (j, i) on its owner.
int64_t pair_block_byte(int32_t j, int32_t i, int32_t nj, int64_t nn) {
  return 8 * nn * (int64_t{i / run_state.nodes} * nj + j);
}

// Pairs per batch: sets of `per` doubles beyond `reserve`, at least 1, the
// smallest over the nodes.
int32_t pair_batch(int64_t reserve, int64_t per, int32_t pairs) {
  const int64_t b = per > 0 ? (free_doubles() - reserve) / per : pairs;
  return tensor::agree_min(static_cast<int32_t>(std::clamp<int64_t>(b, 1, std::max(pairs, 1))));
}

// One pass of the pair passes over the list: the pairs, the opened list and
// its tables. The pair list is taken first, so releasing it releases all.
struct PairPass {
  PairList pl;
  IntegralListHead head;
  double* chunk = nullptr;
  int64_t W = 0;
  PairTables t;
  int32_t N = 0;
  int64_t nn = 0;
};

// False (and nothing held) when there are no pairs.
bool open_pair_pass(PairPass* p, const char* list, int32_t nj, int32_t ni, bool triangle) {
  p->pl = make_pairs(nj, ni, triangle);
  if (p->pl.count == 0) {
    mem_release(p->pl.jj);
    return false;
  }
  open_list(list, nullptr, 0, 0, &p->head, &p->chunk, &p->W);
  p->t = pair_tables(p->head);
  p->N = p->head.bounds[p->head.nsh];
  p->nn = int64_t{p->N} * p->N;
  return true;
}

// The split pass's sizes of a list: its reduced pair offsets' count (nsr),
// the doubles of a reduced set of one matrix (nr), and the int32 tables
// beside the panels (unsplit and split).
struct SplitSizes {
  int64_t nsr, nr, tables, split_tables;
};

SplitSizes split_sizes(const IntegralListHead& head, const PairTables& t, int64_t nn) {
  const int64_t ns = head.nsh, nsr = ns * (ns + 1) / 2 + 1;
  int64_t diagonal = 0;
  for (int64_t s = 0; s < ns; ++s) diagonal += int64_t{t.sizes[s]} * t.sizes[s];
  const int64_t tables = 2 * ns * ns + 64;
  return {nsr, (nn + diagonal) / 2, tables, tables + nsr};
}

// Doubles of the split panels beside the contraction's other storage (0:
// the pool holds none).
int64_t split_room(const IntegralListHead& head, const PairTables& t, int64_t nn, const SplitSizes& z) {
  return panel_doubles(head, t, 3 * nn + 4 * z.nr + z.split_tables, 2 * z.nr, 2 * z.nr * z.nr);
}

}  // namespace

int64_t ten_ao_pair_exchange_keep(const char* record, const char* list) {
  KeptPanels& kp = kept_panels;
  if (kp.record[0] != 0 || !ao_pair_exchange_dense() || !ao_pair_exchange_split()) return 0;
  if (std::strlen(record) >= sizeof kp.record || std::strlen(list) >= sizeof kp.list) return 0;
  IntegralListHead head;
  double* chunk = nullptr;
  int64_t W = 0;
  open_list(list, nullptr, 0, 0, &head, &chunk, &W);
  const PairTables t = pair_tables(head);
  const int64_t N = head.bounds[head.nsh], np = int64_t{head.nsh} * (head.nsh + 1) / 2;
  const SplitSizes z = split_sizes(head, t, N * N);
  const int64_t room = split_room(head, t, N * N, z);
  int64_t doubles = 0;
  if (room > 0) {
    int32_t* reduced = mem_take<int32_t>(z.nsr);
    corr_split_offsets(t.sizes, head.nsh, reduced);
    doubles = own_split_panel_doubles(reduced, np, room);
  }
  mem_release(head.bounds);
  const int64_t bytes = 8 * std::max<int64_t>(doubles, 1);
  const bool fits = room > 0 && rec_free_space() >= bytes + 8 + bytes / 4;
  if (tensor::agree_min(fits ? 1 : 0) == 0) return 0;
  // Records start at any byte: the panels from the first double boundary
  // of the record, so that a store in memory lends them in place.
  rec_allocate(record, bytes + 8);
  const void* start = rec_view(record, 0, 1);
  kp = KeptPanels{};
  kp.pad = start == nullptr ? 0 : (8 - static_cast<int64_t>(reinterpret_cast<uintptr_t>(start) % 8)) % 8;
  std::strcpy(kp.record, record);
  std::strcpy(kp.list, list);
  kp.room = room;
  return bytes + 8;
}

void ten_ao_pair_exchange_keep_end() {
  if (kept_panels.record[0] == 0) return;
  rec_free(kept_panels.record);
  kept_panels = KeptPanels{};
}

void ten_ao_pair_exchange_select_path(int32_t which, int64_t panel) {
  ao_pair_exchange_path = which >= 0 && which <= 2 ? which : -1;
  ao_pair_exchange_panel = std::max<int64_t>(panel, 0);
}

void ten_ao_pair_exchange_contract(const char* out, const char* in, const char* list, int32_t nj,
                                   int32_t ni, int32_t symmetric) {
  PairPass p;
  if (!open_pair_pass(&p, list, nj, ni, symmetric != 0)) return;
  const PairList& pl = p.pl;
  const IntegralListHead& head = p.head;
  const PairTables& t = p.t;
  const int32_t N = p.N;
  const int64_t nn = p.nn;
  // The dense pass's panel beside the sets of one pair, M and the panel's
  // tables (the split's also its four reduced sets); the split's panels
  // where the pool holds them, else the unsplit one, the element-wise pass
  // when the pool holds no panel.
  const SplitSizes z = split_sizes(head, t, nn);
  const int64_t nsr = z.nsr, nr = z.nr, tables = z.tables, split_tables = z.split_tables;
  int64_t room = 0;
  bool split = false;
  if (ao_pair_exchange_dense() && ao_pair_exchange_split()) {
    room = split_room(head, t, nn, z);
    split = room > 0;
  }
  if (!split && ao_pair_exchange_dense()) room = panel_doubles(head, t, 3 * nn + tables, nn, nn * nn);
  // Kept panels serve where they are of this list and laid out alike; they
  // are read only while every node's list is as at their fill.
  KeptUse keep = KeptUse::kNone;
  KeptPanels& kp = kept_panels;
  if (split && kp.record[0] != 0 && std::strcmp(kp.list, list) == 0 && kp.room == room) {
    const bool same = kp.filled && kp.rewrites == corr_list_rewrites() && kp.blocks == head.blocks &&
                      kp.values == head.values;
    keep = tensor::agree_min(same ? 1 : 0) == 1 ? KeptUse::kRead : KeptUse::kFill;
  }
  const bool dense = room > 0;
  const int32_t B = split ? pair_batch(room + nn + split_tables, 2 * nn + 4 * nr, pl.count)
                          : pair_batch(room + nn + tables, 2 * nn, pl.count);
  double* sets = mem_take(2 * B * nn);
  double* M = mem_take(std::max<int64_t>(nn, 1));
  double* panel = dense ? mem_take(room) : nullptr;
  double* work = split ? mem_take(4 * B * nr) : nullptr;
  int32_t* reduced = split ? mem_take<int32_t>(nsr) : nullptr;
  if (split) corr_split_offsets(t.sizes, head.nsh, reduced);
  // A symmetric set's diagonal pairs X(i,i) are symmetric (the block of
  // (i, i) is its own transpose): no antisymmetric part. The split takes
  // them after the others, so that each batch's antisymmetric products run
  // over its other pairs only.
  if (split && symmetric != 0) diagonal_pairs_last(&p.pl);
  for (int32_t k0 = 0; k0 < pl.count; k0 += B) {
    const int32_t b = std::min(B, pl.count - k0);
    double* xin = sets;
    double* zout = sets + b * nn;
    for (int32_t k = 0; k < b; ++k) {
      const int32_t j = pl.jj[k0 + k], i = pl.ii[k0 + k], owner = i % run_state.nodes;
      if (run_state.node == owner) rec_read(in, pair_block_byte(j, i, nj, nn), M, 8 * nn);
      tensor::broadcast(M, nn, owner);
      jk_shell_block_copy(M, xin, head.bounds, t.offsets, k, b, 0, 1, head.nsh, kShellBlockSquare, 1);
    }
    vec_fill(zout, 0.0, b * nn);
    int32_t m = 0;  // the batch's pairs with an antisymmetric part, first
    while (m < b && (symmetric == 0 || pl.jj[k0 + m] != pl.ii[k0 + m])) ++m;
    if (split) {
      split_dense_pass(list, head, t, p.chunk, p.W, xin, zout, b, m, panel, room, reduced, work, keep);
      if (keep == KeptUse::kFill) {
        kp.filled = true;
        kp.rewrites = corr_list_rewrites();
        kp.blocks = head.blocks;
        kp.values = head.values;
        keep = KeptUse::kRead;
      }
    }
    else if (dense) dense_pass(list, head, t, p.chunk, p.W, xin, zout, b, panel, room);
    else scatter_pass(list, head, t, p.chunk, p.W, xin, zout, b);
    for (int32_t k = 0; k < b; ++k) {
      const int32_t j = pl.jj[k0 + k], i = pl.ii[k0 + k];
      const int32_t oi = i % run_state.nodes, oj = j % run_state.nodes;
      jk_shell_block_copy(M, zout, head.bounds, t.offsets, k, b, 0, 1, head.nsh, kShellBlockSquare, 0);
      tensor::sum_onto(M, nn, oi);
      if (run_state.node == oi) rec_write(out, pair_block_byte(j, i, nj, nn), M, 8 * nn);
      if (symmetric == 0) continue;
      if (oi != oj) {
        if (run_state.node == oi) msg_transfer(M, static_cast<int32_t>(nn), 2, oj, 's');
        if (run_state.node == oj) msg_transfer(M, static_cast<int32_t>(nn), 2, oi, 'r');
      }
      if (run_state.node == oj) {
        vec_add_transposed(M, M, 0.0, 1.0, N);
        rec_write(out, pair_block_byte(i, j, nj, nn), M, 8 * nn);
      }
    }
  }
  mem_release(p.pl.jj);
}

void ten_ao_pair_density_accumulate(const char* Y, const char* X, const char* list, double factor,
                                    int32_t nj, int32_t ni, int32_t mode) {
  PairPass p;
  if (!open_pair_pass(&p, list, nj, ni, mode != 0)) return;
  const PairList& pl = p.pl;
  const IntegralListHead& head = p.head;
  const PairTables& t = p.t;
  const int32_t N = p.N;
  const int64_t nn = p.nn;
  const int32_t B = pair_batch(nn, 2 * nn, pl.count);
  double* sets = mem_take(2 * B * nn);
  double* M = mem_take(std::max<int64_t>(nn, 1));
  for (int32_t k0 = 0; k0 < pl.count; k0 += B) {
    const int32_t b = std::min(B, pl.count - k0);
    for (int32_t k = 0; k < b; ++k) {
      const int32_t j = pl.jj[k0 + k], i = pl.ii[k0 + k], owner = i % run_state.nodes;
      const bool mine = run_state.node == owner;
      if (mine) {
        rec_read(X, pair_block_byte(j, i, nj, nn), M, 8 * nn);
        if (mode != 0 && j != i) vec_scale(M, 2.0, nn);
      }
      tensor::broadcast(M, nn, owner);
      jk_shell_block_copy(M, sets, head.bounds, t.offsets, k, 2 * b, 0, 1, head.nsh, kShellBlockSquare, 1);
      if (mine) {
        rec_read(Y, pair_block_byte(j, i, nj, nn), M, 8 * nn);
        vec_scale(M, factor, nn);
        if (mode == 2) vec_add_transposed(M, M, 2.0, -1.0, N);
      }
      tensor::broadcast(M, nn, owner);
      jk_shell_block_copy(M, sets, head.bounds, t.offsets, b + k, 2 * b, 0, 1, head.nsh, kShellBlockSquare,
                          1);
    }
    gather_pass(list, head, t, p.chunk, p.W, sets, b);
  }
  mem_release(p.pl.jj);
}

// ---------------------------------------------------------------- dense pair arrays

namespace {

inline int64_t pair_of(int64_t a, int64_t b) { return a >= b ? a * (a + 1) / 2 + b : b * (b + 1) / 2 + a; }

// Permutational weight of a block: 1/2 for each of I = J, K = L, (I,J) = (K,L).
inline double block_weight(const IntegralBlockRef& q) {
  double w = 1.0;
  if (q.a == q.b) w *= 0.5;
  if (q.c == q.d) w *= 0.5;
  if (q.a == q.c && q.b == q.d) w *= 0.5;
  return w;
}

// Every element of a block: f(value index, mu, nu, lam, sig), mu in the
// first pair's larger shell (b), nu in a, lam in d, sig in c.
template <class F>
void each_element(const IntegralBlockRef& q, const int32_t* bounds, F f) {
  int64_t e = 0;
  for (int32_t dl = 0; dl < q.nd; ++dl)
    for (int32_t g = 0; g < q.nc; ++g)
      for (int32_t b = 0; b < q.nb; ++b)
        for (int32_t a = 0; a < q.na; ++a, ++e)
          f(e, int64_t{bounds[q.b] + b}, int64_t{bounds[q.a] + a}, int64_t{bounds[q.d] + dl},
            int64_t{bounds[q.c] + g});
}

}  // namespace

void ten_fill_list_from_pair_array(const char* array, const char* list, int32_t weighted) {
  IntegralListHead head;
  double* chunk = nullptr;
  int64_t W = 0;
  open_list(list, nullptr, 0, 0, &head, &chunk, &W);
  const int64_t N = head.bounds[head.nsh], c = N * (N + 1) / 2, size = c * (c + 1) / 2;
  double* A = mem_take(std::max<int64_t>(size, 1));
  if (run_state.master) rec_read(array, 0, A, 8 * size);
  tensor::broadcast(A, size, 0);
  IntegralListStream st;
  corr_list_stream_open(&st, list, head, chunk, W, true);
  IntegralBlockRef q;
  while (corr_list_stream_next(&st, &q)) {
    const double x = weighted != 0 ? block_weight(q) : 1.0;
    each_element(q, head.bounds, [&](int64_t e, int64_t mu, int64_t nu, int64_t lam, int64_t sig) {
      q.values[e] = x * A[pair_of(pair_of(lam, sig), pair_of(mu, nu))];
    });
  }
  mem_release(head.bounds);
}

void ten_unpack_magnetic_list(const char* out, const char* list, int32_t weighted) {
  IntegralListHead head = corr_read_list_head(list);
  const int64_t W = std::max(corr_chunk_words(head.largest, 32768), 6 * int64_t{head.largest} + 2);
  double* chunk = mem_take(W);
  const int64_t N = head.bounds[head.nsh], c = N * (N + 1) / 2, cc = c * c;
  double* M = mem_take(std::max<int64_t>(3 * cc, 1));
  vec_fill(M, 0.0, 3 * cc);
  IntegralListStream st;
  corr_list_stream_open(&st, list, head, chunk, W, false);
  st.components = 6;
  IntegralBlockRef q;
  while (corr_list_stream_next(&st, &q)) {
    const double x = weighted != 0 ? 1.0 / block_weight(q) : 1.0;
    const int64_t h = int64_t{q.na} * q.nb * q.nc * q.nd;
    for (int32_t t = 0; t < 6; ++t) {
      double* Mt = M + (t % 3) * cc;
      const double* v = q.values + t * h;
      each_element(q, head.bounds, [&](int64_t e, int64_t mu, int64_t nu, int64_t lam, int64_t sig) {
        const int64_t bra = pair_of(mu, nu), ket = pair_of(lam, sig);
        if (t < 3) Mt[ket * c + bra] = (mu < nu ? -x : x) * v[e];
        else Mt[bra * c + ket] = (lam < sig ? -x : x) * v[e];
      });
    }
  }
  tensor::sum_onto(M, 3 * cc, 0);
  if (run_state.master) rec_write(out, 0, M, 8 * 3 * cc);
  mem_release(head.bounds);
}

}  // namespace kelvane
