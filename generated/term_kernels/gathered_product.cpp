// Two-factor contractions by gather, one matrix multiply and scatter.
#include "generated/term_kernels/gathered_product.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "linalg/matrix.h"

namespace kelvane {

namespace {

constexpr int32_t kMaxAxes = 16;

// A walk over the positions of an array in the order of a contiguous
// matrix: axis 0 fastest, each with its range and its stride in the array.
struct Walk {
  int32_t n = 0;
  int64_t len[kMaxAxes];
  int64_t stride[kMaxAxes];
  void add(int64_t l, int64_t s) {
    assert(n < kMaxAxes);
    len[n] = l, stride[n] = s, ++n;
  }
};

// Calls row(offset, count, stride) for each run of the walk's first axis, in
// order: offset is the array position of the run's first element.
template <class Row>
void walk_rows(const Walk& w, Row&& row) {
  if (w.n == 0) {
    row(int64_t{0}, int64_t{1}, int64_t{0});
    return;
  }
  int64_t outer = 1;
  for (int32_t d = 1; d < w.n; ++d) outer *= w.len[d];
  int64_t at[kMaxAxes] = {};
  int64_t off = 0;
  for (int64_t t = 0; t < outer; ++t) {
    row(off, w.len[0], w.stride[0]);
    for (int32_t d = 1; d < w.n; ++d) {
      off += w.stride[d];
      if (++at[d] < w.len[d]) break;
      off -= w.stride[d] * w.len[d];
      at[d] = 0;
    }
  }
}

void gather(double* __restrict dst, const double* __restrict src, const Walk& w) {
  walk_rows(w, [&](int64_t off, int64_t count, int64_t stride) {
    const double* p = src + off;
    if (stride == 1) {
      for (int64_t q = 0; q < count; ++q) dst[q] = p[q];
    } else {
      for (int64_t q = 0; q < count; ++q) dst[q] = p[q * stride];
    }
    dst += count;
  });
}

void scatter_add(double* __restrict dst, const double* __restrict src, const Walk& w) {
  walk_rows(w, [&](int64_t off, int64_t count, int64_t stride) {
    double* p = dst + off;
    if (stride == 1) {
      for (int64_t q = 0; q < count; ++q) p[q] += src[q];
    } else {
      for (int64_t q = 0; q < count; ++q) p[q * stride] += src[q];
    }
    src += count;
  });
}

using Stride = int64_t GkProductAxis::*;

// The axes of one group ordered by their stride in one array, smallest
// first (ties keep their order).
void order_by(int32_t* order, int32_t count, const GkProductAxis* axes, Stride stride) {
  std::stable_sort(order, order + count,
                   [&](int32_t x, int32_t y) { return axes[x].*stride < axes[y].*stride; });
}

int64_t smallest(const int32_t* order, int32_t count, const GkProductAxis* axes, Stride stride) {
  int64_t s = INT64_MAX;
  for (int32_t q = 0; q < count; ++q) s = std::min(s, axes[order[q]].*stride);
  return s;
}

// Whether group x holds the array's smallest stride (an empty x never does).
bool leads(const int32_t* x, int32_t nx, const int32_t* y, int32_t ny, const GkProductAxis* axes, Stride s) {
  return nx > 0 && smallest(x, nx, axes, s) < (ny > 0 ? smallest(y, ny, axes, s) : INT64_MAX);
}

// The walk over an array in the order of a matrix: group x fastest, then y.
Walk matrix_walk(const int32_t* x, int32_t nx, const int32_t* y, int32_t ny, const GkProductAxis* axes, Stride s) {
  Walk w;
  for (int32_t q = 0; q < nx; ++q) w.add(axes[x[q]].n, axes[x[q]].*s);
  for (int32_t q = 0; q < ny; ++q) w.add(axes[y[q]].n, axes[y[q]].*s);
  return w;
}

}  // namespace

double* gk_gathered_buffer(int64_t n) {
  static std::vector<double> buffer;
  if (static_cast<int64_t>(buffer.size()) < n) buffer.resize(n);
  return buffer.data();
}

void gk_gathered_product(double* C, const double* A, const double* B, double alpha,
                         const GkProductAxis* axes, int32_t na, int32_t nb, int32_t ns) {
  assert(na + nb + ns <= kMaxAxes);
  int32_t fa[kMaxAxes], fb[kMaxAxes], su[kMaxAxes];
  int64_t m = 1, n = 1, k = 1;
  for (int32_t q = 0; q < na; ++q) fa[q] = q, m *= axes[q].n;
  for (int32_t q = 0; q < nb; ++q) fb[q] = na + q, n *= axes[na + q].n;
  for (int32_t q = 0; q < ns; ++q) su[q] = na + nb + q, k *= axes[na + nb + q].n;
  if (m == 0 || n == 0) return;
  if (k == 0 || alpha == 0.0) return;
  assert(m < INT32_MAX && n < INT32_MAX && k < INT32_MAX);
  // Each factor is read in the order of its own storage as far as the
  // matrix allows; the summed indices follow the larger factor.
  order_by(fa, na, axes, &GkProductAxis::sa);
  order_by(fb, nb, axes, &GkProductAxis::sb);
  order_by(su, ns, axes, m >= n ? &GkProductAxis::sa : &GkProductAxis::sb);

  // C is m x n, A's free indices fastest (code 1) where C's smallest
  // stride is one of them; op(A) is m x k, its free indices fastest (code
  // 1) where A's smallest stride is a free one, else the summed ones (code
  // -1); op(B) is k x n, its summed indices fastest (code 1) or its free
  // ones (code -1).
  const Stride sa = &GkProductAxis::sa, sb = &GkProductAxis::sb, sc = &GkProductAxis::sc;
  const bool c_a_fast = leads(fa, na, fb, nb, axes, sc);
  const bool a_free_fast = leads(fa, na, su, ns, axes, sa);
  const bool b_free_fast = leads(fb, nb, su, ns, axes, sb);
  const Walk wc = c_a_fast ? matrix_walk(fa, na, fb, nb, axes, sc) : matrix_walk(fb, nb, fa, na, axes, sc);
  const Walk wa = a_free_fast ? matrix_walk(fa, na, su, ns, axes, sa) : matrix_walk(su, ns, fa, na, axes, sa);
  const Walk wb = b_free_fast ? matrix_walk(fb, nb, su, ns, axes, sb) : matrix_walk(su, ns, fb, nb, axes, sb);
  // An output that is the product matrix as stored receives it directly.
  bool dense = true;
  for (int64_t d = 0, s = 1; d < wc.n; s *= wc.len[d], ++d) dense = dense && wc.stride[d] == s;
  // The working matrices are kept between calls (like the multiply's own
  // buffers), so a kernel's pool use is its scratch block alone.
  static std::vector<double> work;
  const int64_t doubles = (m + n) * k + (dense ? 0 : m * n);
  if (static_cast<int64_t>(work.size()) < doubles) work.resize(doubles);
  double* const am = work.data();
  double* const bm = am + m * k;
  double* const cm = bm + n * k;
  gather(am, A, wa);
  gather(bm, B, wb);
  la_multiply_blocked(am, bm, dense ? C : cm, static_cast<int32_t>(m), static_cast<int32_t>(k),
                      static_cast<int32_t>(n), a_free_fast ? 1 : -1, b_free_fast ? -1 : 1, c_a_fast ? 1 : -1, alpha,
                      dense ? 1.0 : 0.0);
  if (!dense) scatter_add(C, cm, wc);
}

}  // namespace kelvane
