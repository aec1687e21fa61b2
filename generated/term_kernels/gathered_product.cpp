// Two-factor contractions by gather, one matrix multiply and scatter.
#include "generated/term_kernels/gathered_product.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <vector>

#include "generated/quad_kernels/signed_fill.h"
#include "linalg/matrix.h"
#include "linalg/scratch.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kMaxAxes = 16;

// One index of the matrices: its range and, in each of A, B and C, its
// stride or (for a pair of indices) the table of its positions.
struct Axis {
  int64_t n = 0;
  int64_t s[3] = {};
  const int64_t* t[3] = {};
};

// A walk over the positions of an array in the order of a contiguous
// matrix: axis 0 fastest, each with its range and its stride (or its table
// of positions) in the array.
struct Walk {
  int32_t n = 0;
  int64_t len[kMaxAxes];
  int64_t stride[kMaxAxes];
  const int64_t* table[kMaxAxes];
  void add(int64_t l, int64_t s, const int64_t* t) {
    assert(n < kMaxAxes);
    len[n] = l, stride[n] = s, table[n] = t, ++n;
  }
  int64_t at(int32_t d, int64_t q) const { return table[d] ? table[d][q] : q * stride[d]; }
};

// Calls row(offset, count, stride, table) for each run of the walk's first
// axis, in order: offset is the array position of the run's first element
// less that axis's own part (its stride times the element, or its table).
template <class Row>
void walk_rows(const Walk& w, Row&& row) {
  if (w.n == 0) {
    row(int64_t{0}, int64_t{1}, int64_t{0}, static_cast<const int64_t*>(nullptr));
    return;
  }
  int64_t outer = 1;
  for (int32_t d = 1; d < w.n; ++d) outer *= w.len[d];
  int64_t at[kMaxAxes] = {};
  int64_t off = 0;
  for (int32_t d = 1; d < w.n; ++d) off += w.at(d, 0);
  for (int64_t t = 0; t < outer; ++t) {
    row(off, w.len[0], w.stride[0], w.table[0]);
    for (int32_t d = 1; d < w.n; ++d) {
      if (at[d] + 1 < w.len[d]) {
        off += w.at(d, at[d] + 1) - w.at(d, at[d]);
        ++at[d];
        break;
      }
      off -= w.at(d, at[d]) - w.at(d, 0);
      at[d] = 0;
    }
  }
}

void gather(double* __restrict dst, const double* __restrict src, const Walk& w) {
  walk_rows(w, [&](int64_t off, int64_t count, int64_t stride, const int64_t* table) {
    const double* p = src + off;
    if (table) {
      for (int64_t q = 0; q < count; ++q) dst[q] = p[table[q]];
    } else if (stride == 1) {
      for (int64_t q = 0; q < count; ++q) dst[q] = p[q];
    } else {
      for (int64_t q = 0; q < count; ++q) dst[q] = p[q * stride];
    }
    dst += count;
  });
}

// Adds src (or, with SET, copies it; src null: zeroes) into the walk's
// positions of dst. An output is held at strides (a pair at the stride of
// its first index), never by a table.
template <bool SET>
void scatter(double* __restrict dst, const double* __restrict src, const Walk& w) {
  walk_rows(w, [&](int64_t off, int64_t count, int64_t stride, [[maybe_unused]] const int64_t* table) {
    assert(!table);
    double* p = dst + off;
    const auto put = [&](double& x, int64_t q) {
      if constexpr (SET) {
        x = src ? src[q] : 0.0;
      } else {
        x += src[q];
      }
    };
    if (stride == 1) {
      for (int64_t q = 0; q < count; ++q) put(p[q], q);
    } else {
      for (int64_t q = 0; q < count; ++q) put(p[q * stride], q);
    }
    if (src) src += count;
  });
}

// The stride by which an axis is ordered in array x: a table's smallest
// step, 0 for an axis the array lacks.
int64_t key(const Axis& a, int x) {
  if (!a.t[x]) return a.s[x];
  return a.n > 1 ? a.t[x][1] - a.t[x][0] : 0;
}

// The axes of one group ordered by their stride in array x, smallest
// first (ties keep their order).
void order_by(int32_t* order, int32_t count, const Axis* axes, int x) {
  std::stable_sort(order, order + count, [&](int32_t p, int32_t q) { return key(axes[p], x) < key(axes[q], x); });
}

int64_t smallest(const int32_t* order, int32_t count, const Axis* axes, int x) {
  int64_t s = INT64_MAX;
  for (int32_t q = 0; q < count; ++q) s = std::min(s, key(axes[order[q]], x));
  return s;
}

// Whether group p holds the array's smallest stride (an empty p never does).
bool leads(const int32_t* p, int32_t np, const int32_t* q, int32_t nq, const Axis* axes, int x) {
  return np > 0 && smallest(p, np, axes, x) < (nq > 0 ? smallest(q, nq, axes, x) : INT64_MAX);
}

// The walk over array x in the order of a matrix: group p fastest, then q.
Walk matrix_walk(const int32_t* p, int32_t np, const int32_t* q, int32_t nq, const Axis* axes, int x) {
  Walk w;
  for (int32_t d = 0; d < np; ++d) w.add(axes[p[d]].n, axes[p[d]].s[x], axes[p[d]].t[x]);
  for (int32_t d = 0; d < nq; ++d) w.add(axes[q[d]].n, axes[q[d]].s[x], axes[q[d]].t[x]);
  return w;
}

// The walk with its unit axes dropped and each axis that continues the
// one before it (its stride that axis's whole extent) merged into it, so
// that the runs are as long as the storage allows.
Walk coalesced(const Walk& w) {
  Walk c;
  for (int32_t d = 0; d < w.n; ++d) {
    if (w.len[d] == 1 && !w.table[d]) continue;
    const int32_t p = c.n - 1;
    if (p >= 0 && !c.table[p] && !w.table[d] && w.stride[d] == c.len[p] * c.stride[p]) {
      c.len[p] *= w.len[d];
      continue;
    }
    c.add(w.len[d], w.stride[d], w.table[d]);
  }
  return c;
}

// Whether the walk visits the array's first positions in storage order
// (the array is the matrix as stored).
bool contiguous(const Walk& w) {
  return w.n == 0 || (w.n == 1 && !w.table[0] && w.stride[0] == 1);
}

// The positions in array x of the elements of a group of axes, first
// fastest (the offsets a walk over them adds).
void positions(int64_t* out, const int32_t* group, int32_t count, const Axis* axes, int x) {
  out[0] = 0;
  int64_t len = 1;
  for (int32_t d = 0; d < count; ++d) {
    const Axis& a = axes[group[d]];
    const auto at = [&](int64_t q) { return a.t[x] ? a.t[x][q] : q * a.s[x]; };
    // the first element's own offset last, the others read it as it was
    for (int64_t q = a.n - 1; q >= 1; --q)
      for (int64_t t = 0; t < len; ++t) out[q * len + t] = out[t] + at(q);
    if (a.n > 0) {
      const int64_t first = at(0);
      for (int64_t t = 0; t < len; ++t) out[t] += first;
    }
    len *= a.n;
  }
}

// The product of a factor X (array x: 0 for A, 1 for B) that is not its
// matrix as stored with a factor V (the other) whose free indices hold one
// element in all: y (the nf free indices of X in the order of f, first
// fastest) = sum X V over the ns summed ones. X is read in place, in the
// order of its own storage and each element once, so that no copy of it
// is made; each element of y sums its terms in that order (a fixed one).
void matrix_vector_in_place(double* __restrict y, const double* __restrict X, const double* __restrict V,
                            const Axis* axes, const int32_t* f, int32_t nf, const int32_t* su, int32_t ns, int x) {
  // one loop per index: its range and its strides (or tables) in X, y, V
  struct Loop {
    int64_t n, s[3];
    const int64_t* t[3];
    int64_t at(int w, int64_t q) const { return t[w] ? t[w][q] : q * s[w]; }
  };
  Loop loops[kMaxAxes];
  int32_t count = 0;
  int64_t m = 1;
  for (int32_t d = 0; d < nf; ++d) {
    const Axis& a = axes[f[d]];
    loops[count++] = Loop{a.n, {a.s[x], m, 0}, {a.t[x], nullptr, nullptr}};
    m *= a.n;
  }
  for (int32_t d = 0; d < ns; ++d) {
    const Axis& a = axes[su[d]];
    loops[count++] = Loop{a.n, {a.s[x], 0, a.s[1 - x]}, {a.t[x], nullptr, a.t[1 - x]}};
  }
  for (int64_t q = 0; q < m; ++q) y[q] = 0.0;
  // X's smallest strides innermost; loops that continue one another in all
  // three arrays merged into one
  std::stable_sort(loops, loops + count, [&](const Loop& p, const Loop& q) {
    const auto key = [](const Loop& l) { return l.t[0] ? (l.n > 1 ? l.t[0][1] - l.t[0][0] : 0) : l.s[0]; };
    return key(p) < key(q);
  });
  int32_t kept = 0;
  for (int32_t d = 0; d < count; ++d) {
    // a unit loop adds nothing unless a table places its one position
    if (loops[d].n == 1 && !(loops[d].t[0] && loops[d].t[0][0]) && !(loops[d].t[1] && loops[d].t[1][0]) &&
        !(loops[d].t[2] && loops[d].t[2][0]))
      continue;
    if (kept > 0) {
      Loop& p = loops[kept - 1];
      const Loop& l = loops[d];
      bool continues = true;
      for (int w = 0; w < 3; ++w) continues = continues && !p.t[w] && !l.t[w] && l.s[w] == p.n * p.s[w];
      if (continues) {
        p.n *= l.n;
        continue;
      }
    }
    loops[kept++] = loops[d];
  }
  if (kept == 0) loops[kept++] = Loop{1, {0, 0, 0}, {nullptr, nullptr, nullptr}};
  const Loop& inner = loops[0];
  int64_t outer = 1;
  for (int32_t d = 1; d < kept; ++d) outer *= loops[d].n;
  int64_t at[kMaxAxes] = {}, off[3] = {};
  for (int32_t d = 1; d < kept; ++d)
    for (int w = 0; w < 3; ++w) off[w] += loops[d].at(w, 0);
  const bool plain = !inner.t[0] && !inner.t[1] && !inner.t[2];
  for (int64_t r = 0; r < outer; ++r) {
    const double* const xp = X + off[0];
    double* const yp = y + off[1];
    const double* const vp = V + off[2];
    if (plain && inner.s[0] == 1 && inner.s[1] == 1 && inner.s[2] == 0) {
      const double v = vp[0];
      for (int64_t q = 0; q < inner.n; ++q) yp[q] += xp[q] * v;
    } else if (plain && inner.s[1] == 0) {
      double acc = yp[0];
      for (int64_t q = 0; q < inner.n; ++q) acc += xp[q * inner.s[0]] * vp[q * inner.s[2]];
      yp[0] = acc;
    } else {
      for (int64_t q = 0; q < inner.n; ++q) yp[inner.at(1, q)] += xp[inner.at(0, q)] * vp[inner.at(2, q)];
    }
    for (int32_t d = 1; d < kept; ++d) {
      if (at[d] + 1 < loops[d].n) {
        for (int w = 0; w < 3; ++w) off[w] += loops[d].at(w, at[d] + 1) - loops[d].at(w, at[d]);
        ++at[d];
        break;
      }
      for (int w = 0; w < 3; ++w) off[w] -= loops[d].at(w, at[d]) - loops[d].at(w, 0);
      at[d] = 0;
    }
  }
}

// The matrix product of the axes (na free of A, nb free of B, ns summed),
// added into C or (set) written over the elements it covers.
void contract(double* C, const double* A, const double* B, double alpha, Axis* axes, int32_t na, int32_t nb,
             int32_t ns, bool set) {
  int32_t fa[kMaxAxes], fb[kMaxAxes], su[kMaxAxes];
  int64_t m = 1, n = 1, k = 1;
  for (int32_t q = 0; q < na; ++q) fa[q] = q, m *= axes[q].n;
  for (int32_t q = 0; q < nb; ++q) fb[q] = na + q, n *= axes[na + q].n;
  for (int32_t q = 0; q < ns; ++q) su[q] = na + nb + q, k *= axes[na + nb + q].n;
  if (m == 0 || n == 0) return;
  // Each factor is read in the order of its own storage as far as the
  // matrix allows; the summed indices follow the larger factor.
  order_by(fa, na, axes, 0);
  order_by(fb, nb, axes, 1);
  order_by(su, ns, axes, m >= n ? 0 : 1);
  if (k == 0 || alpha == 0.0) {
    // an empty sum: a written output holds zeros
    if (set) scatter<true>(C, nullptr, matrix_walk(fa, na, fb, nb, axes, 2));
    return;
  }
  assert(m < INT32_MAX && n < INT32_MAX && k < INT32_MAX);

  // C is m x n, A's free indices fastest (code 1) where C's smallest
  // stride is one of them; op(A) is m x k, its free indices fastest (code
  // 1) where A's smallest stride is a free one, else the summed ones (code
  // -1); op(B) is k x n, its summed indices fastest (code 1) or its free
  // ones (code -1).
  const bool c_a_fast = leads(fa, na, fb, nb, axes, 2);
  const bool a_free_fast = leads(fa, na, su, ns, axes, 0);
  const bool b_free_fast = leads(fb, nb, su, ns, axes, 1);
  const Walk wc = coalesced(c_a_fast ? matrix_walk(fa, na, fb, nb, axes, 2) : matrix_walk(fb, nb, fa, na, axes, 2));
  const Walk wa = coalesced(a_free_fast ? matrix_walk(fa, na, su, ns, axes, 0) : matrix_walk(su, ns, fa, na, axes, 0));
  const Walk wb = coalesced(b_free_fast ? matrix_walk(fb, nb, su, ns, axes, 1) : matrix_walk(su, ns, fb, nb, axes, 1));
  // A factor or an output that is its matrix as stored is used in place.
  const bool dense = contiguous(wc), a_in_place = contiguous(wa), b_in_place = contiguous(wb);
  // The working matrices are kept between calls (like the multiply's own
  // buffers), so a kernel's pool use is its scratch block alone.
  static std::vector<double> work;
  // A matrix times a vector reads a matrix factor that is not stored as
  // one in place instead of copying it for the multiply.
  const int mv = n == 1 && !a_in_place ? 0 : m == 1 && !b_in_place ? 1 : -1;
  if (mv >= 0) {
    const int64_t rows = mv == 0 ? m : n;
    if (static_cast<int64_t>(work.size()) < rows) work.resize(rows);
    double* const y = work.data();
    matrix_vector_in_place(y, mv == 0 ? A : B, mv == 0 ? B : A, axes, mv == 0 ? fa : fb, mv == 0 ? na : nb, su, ns,
                           mv);
    for (int64_t q = 0; q < rows; ++q) y[q] *= alpha;
    // y holds the output in the order of the matrix factor's free indices
    const Walk wy = mv == 0 ? matrix_walk(fa, na, fb, nb, axes, 2) : matrix_walk(fb, nb, fa, na, axes, 2);
    set ? scatter<true>(C, y, wy) : scatter<false>(C, y, wy);
    return;
  }
  // In the default arithmetic a factor that is not its matrix as stored is
  // packed for the multiply where it lies, through tables of its positions
  // (the same products in the same order as from a gathered copy).
  if ((!a_in_place || !b_in_place) && !rt_reference_kernels()) {
    static std::vector<int64_t> tables;
    if (static_cast<int64_t>(tables.size()) < m + n + 2 * k) tables.resize(m + n + 2 * k);
    int64_t* const a_rows = tables.data();
    int64_t* const b_columns = a_rows + m;
    int64_t* const a_depth = b_columns + n;
    int64_t* const b_depth = a_depth + k;
    positions(a_rows, fa, na, axes, 0);
    positions(b_columns, fb, nb, axes, 1);
    positions(a_depth, su, ns, axes, 0);
    positions(b_depth, su, ns, axes, 1);
    // only the output, when it is not C as stored, needs a working matrix
    if (!dense && static_cast<int64_t>(work.size()) < m * n) work.resize(m * n);
    double* const out = dense ? C : work.data();
    if (la_multiply_fma_mapped(A, a_rows, a_depth, B, b_depth, b_columns, out, static_cast<int32_t>(m),
                               static_cast<int32_t>(k), static_cast<int32_t>(n), c_a_fast ? 1 : -1, alpha,
                               dense && !set ? 1.0 : 0.0)) {
      if (!dense) set ? scatter<true>(C, out, wc) : scatter<false>(C, out, wc);
      return;
    }
    // no scratch for the multiply's panels: the gathered copies below
  }
  const int64_t copies = (a_in_place ? 0 : m * k) + (b_in_place ? 0 : n * k) + (dense ? 0 : m * n);
  if (static_cast<int64_t>(work.size()) < copies) work.resize(copies);
  double* const ag = work.data();
  double* const bg = ag + (a_in_place ? 0 : m * k);
  if (!a_in_place) gather(ag, A, wa);
  if (!b_in_place) gather(bg, B, wb);
  double* const cg = bg + (b_in_place ? 0 : n * k);
  const double* const am = a_in_place ? A : ag;
  const double* const bm = b_in_place ? B : bg;
  la_multiply_blocked(am, bm, dense ? C : cg, static_cast<int32_t>(m), static_cast<int32_t>(k),
                      static_cast<int32_t>(n), a_free_fast ? 1 : -1, b_free_fast ? -1 : 1, c_a_fast ? 1 : -1, alpha,
                      dense && !set ? 1.0 : 0.0);
  if (!dense) set ? scatter<true>(C, cg, wc) : scatter<false>(C, cg, wc);
}

// Calls f(x, y, z) for the ascending pairs (rank 2, z = 0) or triples
// (rank 3) of the values below n, the last index outermost, the first
// innermost: the order of their combined index.
template <class F>
void for_ascending(int64_t n, int32_t rank, F&& f) {
  if (rank == 2) {
    for (int64_t y = 1; y < n; ++y)
      for (int64_t x = 0; x < y; ++x) f(x, y, int64_t{0});
    return;
  }
  for (int64_t z = 2; z < n; ++z)
    for (int64_t y = 1; y < z; ++y)
      for (int64_t x = 0; x < y; ++x) f(x, y, z);
}

// The indices an axis stands for through the pairs hi (hi[q]: the axis
// paired above q, -1 for none): 1 alone, 2 a pair, 3 a chain.
int32_t chain_rank(const int32_t* hi, int32_t q) { return hi[q] < 0 ? 1 : hi[hi[q]] < 0 ? 2 : 3; }

void take_axes(Axis* out, const GkProductAxis* axes, int32_t count) {
  for (int32_t q = 0; q < count; ++q) {
    out[q].n = axes[q].n;
    out[q].s[0] = axes[q].sa, out[q].s[1] = axes[q].sb, out[q].s[2] = axes[q].sc;
  }
}

// gk_gathered_product_pairs: the pairs' axes merged into one, then contract.
void contract_pairs(double* C, const double* A, const double* B, double alpha, const GkProductAxis* axes,
                    int32_t na, int32_t nb, int32_t ns, const GkProductPair* pairs, int32_t npairs, bool set) {
  const int32_t total = na + nb + ns;
  assert(total <= kMaxAxes);
  Axis all[kMaxAxes];
  take_axes(all, axes, total);
  // the positions of each pair (or chain) in A and B, its last index
  // outermost, its first innermost, ascending
  static std::vector<int64_t> tables;
  int32_t next_of[kMaxAxes];
  bool later[kMaxAxes] = {};
  for (int32_t q = 0; q < total; ++q) next_of[q] = -1;
  for (int32_t p = 0; p < npairs; ++p) next_of[pairs[p].lo] = pairs[p].hi, later[pairs[p].hi] = true;
  int64_t size = 0;
  for (int32_t p = 0; p < npairs; ++p)
    if (!later[pairs[p].lo]) size += 2 * gk_ascending_count(axes[pairs[p].lo].n, chain_rank(next_of, pairs[p].lo));
  if (static_cast<int64_t>(tables.size()) < size) tables.resize(size);
  int64_t* next = tables.data();
  bool merged[kMaxAxes] = {};
  const auto group = [&](int32_t d) { return d < na ? 0 : d < na + nb ? 1 : 2; };
  for (int32_t p = 0; p < npairs; ++p) {
    if (later[pairs[p].lo]) continue;
    const GkProductAxis& lo = axes[pairs[p].lo];
    const GkProductAxis& hi = axes[pairs[p].hi];
    const int32_t third = next_of[pairs[p].hi], rank = chain_rank(next_of, pairs[p].lo);
    assert(lo.n == hi.n && pairs[p].lo != pairs[p].hi && group(pairs[p].lo) == group(pairs[p].hi));
    assert(third < 0 || (axes[third].n == lo.n && group(third) == group(pairs[p].lo) && group(third) != 2 &&
                         next_of[third] < 0));
    // a summed pair visits x < y once for both orders
    if (group(pairs[p].lo) == 2) alpha *= 2.0;
    Axis& a = all[pairs[p].lo];
    a.n = gk_ascending_count(lo.n, rank);
    const GkProductAxis& top = third >= 0 ? axes[third] : hi;
    const int64_t s[2][3] = {{lo.sa, hi.sa, top.sa}, {lo.sb, hi.sb, top.sb}};
    for (int x = 0; x < 2; ++x) {
      a.s[x] = 0, a.t[x] = nullptr;
      if (s[x][0] == 0 && s[x][1] == 0 && (third < 0 || s[x][2] == 0)) continue;
      int64_t* t = next;
      int64_t q = 0;
      for_ascending(lo.n, rank,
                    [&](int64_t u, int64_t y, int64_t z) { t[q++] = u * s[x][0] + y * s[x][1] + z * s[x][2]; });
      a.t[x] = t, next += a.n;
    }
    merged[pairs[p].hi] = true;
    if (third >= 0) merged[third] = true;
  }
  // the pairs' second axes drop out of their groups
  Axis ax[kMaxAxes];
  int32_t count[3] = {}, q = 0;
  for (int32_t g = 0, from = 0; g < 3; from += (g == 0 ? na : g == 1 ? nb : ns), ++g) {
    const int32_t len = g == 0 ? na : g == 1 ? nb : ns;
    for (int32_t d = from; d < from + len; ++d)
      if (!merged[d]) ax[q++] = all[d], ++count[g];
  }
  contract(C, A, B, alpha, ax, count[0], count[1], count[2], set);
}

// The elements of one group of a product's indices under a spin split, in
// the order of their spin classes: each element's positions in A, B and C
// and the sums of its spins times two of their signs (k1, k2).
struct SpinGroup {
  std::vector<int64_t> pos[3];
  std::vector<int32_t> k1, k2;
  // runs of equal (k1, k2): [start[r], start[r + 1])
  std::vector<int64_t> start;
};

// The sign of an index in A (which 0), B (1) or C (2).
int32_t sign_in(const GkSpinAxis& a, int which) { return which == 0 ? a.qa : which == 1 ? a.qb : a.qc; }

// The spins of an index's values: +1 below the alpha count, else -1.
int32_t spin_of(int64_t x, int64_t alpha) { return x < alpha ? 1 : -1; }

// Builds a group of the axes (first fastest), its elements then ordered by
// their spin sums (k1, k2) by the signs in arrays w1 and w2 (ties keep
// their order). A pair (hi >= 0) runs over x < y: at x and y's own strides
// in A and B, at t = x + y (y - 1) / 2 times the first's stride in C.
void spin_group(SpinGroup& out, const GkProductAxis* axes, const int32_t* hi, const GkSpinAxis* spin,
                const int32_t* members, int32_t count, const GkSpinSplit& split, int w1, int w2) {
  std::vector<int64_t> pos[3] = {{0}, {0}, {0}};
  std::vector<int32_t> ka{0}, kb{0};
  for (int32_t d = 0; d < count; ++d) {
    const int32_t q = members[d];
    const GkProductAxis& lo = axes[q];
    const int64_t alpha = std::min<int64_t>(spin[q].virt ? split.nva : split.noa, lo.n);
    // this index's values: positions and spin sums
    std::vector<int64_t> vp[3];
    std::vector<int32_t> vs;
    if (hi[q] < 0) {
      for (int64_t x = 0; x < lo.n; ++x) {
        vp[0].push_back(x * lo.sa), vp[1].push_back(x * lo.sb), vp[2].push_back(x * lo.sc);
        vs.push_back(spin_of(x, alpha));
      }
    } else {
      // a pair, or a chain: the ascending pairs or triples
      const int32_t rank = chain_rank(hi, q);
      const GkProductAxis &h = axes[hi[q]], &top = rank == 3 ? axes[hi[hi[q]]] : h;
      int64_t t = 0;
      for_ascending(lo.n, rank, [&](int64_t x, int64_t y, int64_t z) {
        vp[0].push_back(x * lo.sa + y * h.sa + z * top.sa), vp[1].push_back(x * lo.sb + y * h.sb + z * top.sb);
        vp[2].push_back(t++ * lo.sc);
        vs.push_back(spin_of(x, alpha) + spin_of(y, alpha) + (rank == 3 ? spin_of(z, alpha) : 0));
      });
    }
    const size_t len = ka.size(), n = vs.size();
    std::vector<int64_t> np[3];
    std::vector<int32_t> nka(len * n), nkb(len * n);
    for (int x = 0; x < 3; ++x) np[x].resize(len * n);
    for (size_t v = 0; v < n; ++v)
      for (size_t t = 0; t < len; ++t) {
        for (int x = 0; x < 3; ++x) np[x][v * len + t] = pos[x][t] + vp[x][v];
        nka[v * len + t] = ka[t] + sign_in(spin[q], w1) * vs[v];
        nkb[v * len + t] = kb[t] + sign_in(spin[q], w2) * vs[v];
      }
    for (int x = 0; x < 3; ++x) pos[x].swap(np[x]);
    ka.swap(nka), kb.swap(nkb);
  }
  // a stable counting sort: each sum lies within 2 * kMaxAxes of 0
  const int64_t total = static_cast<int64_t>(ka.size());
  constexpr int32_t span = 4 * kMaxAxes + 1;
  const auto key = [&](int64_t t) { return (ka[t] + 2 * kMaxAxes) * span + kb[t] + 2 * kMaxAxes; };
  std::vector<int64_t> first(span * span + 1, 0), order(total);
  for (int64_t t = 0; t < total; ++t) ++first[key(t) + 1];
  for (int32_t v = 0; v < span * span; ++v) first[v + 1] += first[v];
  for (int64_t t = 0; t < total; ++t) order[first[key(t)]++] = t;
  for (int x = 0; x < 3; ++x) {
    out.pos[x].resize(total);
    for (int64_t t = 0; t < total; ++t) out.pos[x][t] = pos[x][order[t]];
  }
  out.k1.resize(total), out.k2.resize(total), out.start.clear();
  for (int64_t t = 0; t < total; ++t) {
    out.k1[t] = ka[order[t]], out.k2[t] = kb[order[t]];
    if (t == 0 || out.k1[t] != out.k1[t - 1] || out.k2[t] != out.k2[t - 1]) out.start.push_back(t);
  }
  out.start.push_back(total);
}

// gk_gathered_product_pairs_set_ms (set) or gk_gathered_product_pairs_ms
// while a split is declared.
void contract_ms(double* C, const double* A, const double* B, double alpha, const GkProductAxis* axes,
                 int32_t na, int32_t nb, int32_t ns, const GkProductPair* pairs, int32_t npairs,
                 const GkSpinAxis* spin, const GkSpinSplit& split, bool set) {
  const int32_t total = na + nb + ns;
  assert(total <= kMaxAxes);
  int32_t hi[kMaxAxes];
  bool second[kMaxAxes] = {};
  for (int32_t q = 0; q < total; ++q) hi[q] = -1;
  for (int32_t p = 0; p < npairs; ++p) {
    hi[pairs[p].lo] = pairs[p].hi, second[pairs[p].hi] = true;
    // a summed pair visits x < y once for both orders (a chain is free)
    if (pairs[p].lo >= na + nb) alpha *= 2.0;
  }
#ifndef NDEBUG
  for (int32_t p = 0; p < npairs; ++p)
    assert(!(second[pairs[p].lo] && pairs[p].lo >= na + nb) && !(second[pairs[p].lo] && hi[pairs[p].hi] >= 0));
#endif
  int32_t members[3][kMaxAxes], count[3] = {};
  for (int32_t q = 0; q < total; ++q) {
    const int g = q < na ? 0 : q < na + nb ? 1 : 2;
    if (!second[q]) members[g][count[g]++] = q;
  }
  // the free indices by their stride in C, smallest first, so that the
  // writes of each block run along C as far as the spin classes allow;
  // the summed ones by their stride in A
  const auto by = [&](int x) {
    return [&, x](int32_t p, int32_t q) {
      const int64_t sp = x == 0 ? axes[p].sa : axes[p].sc, sq = x == 0 ? axes[q].sa : axes[q].sc;
      return sp < sq;
    };
  };
  std::stable_sort(members[0], members[0] + count[0], by(2));
  std::stable_sort(members[1], members[1] + count[1], by(2));
  std::stable_sort(members[2], members[2] + count[2], by(0));
  // every element of C lies in one block of a free element of A by one of
  // B: each block is written once, by its product or with zeros (added to
  // by its product, or left, without set)
  int64_t elements = 1;
  for (int g = 0; g < 2; ++g)
    for (int32_t d = 0; d < count[g]; ++d) {
      const GkProductAxis& a = axes[members[g][d]];
      elements *= gk_ascending_count(a.n, chain_rank(hi, members[g][d]));
    }
  if (elements == 0) return;
  // with signs for all of C's indices, C is read on the blocks that
  // conserve Ms by them alone: the others are left as they are
  bool read_ms = true;
  for (int g = 0; g < 2; ++g)
    for (int32_t d = 0; d < count[g]; ++d) read_ms = read_ms && spin[members[g][d]].qc != 0;
  const bool c_a_fast = count[0] > 0 && (count[1] == 0 || axes[members[0][0]].sc < axes[members[1][0]].sc);
  // The groups of a product depend on its axes, spins and the split alone:
  // those of the last products are kept (a kernel forms the same ones in
  // every iteration).
  struct Plan {
    std::vector<int64_t> key;
    SpinGroup g[3];
  };
  constexpr size_t kPlans = 64;
  static std::vector<Plan> plans;
  static size_t oldest = 0;
  std::vector<int64_t> key = {na, nb, ns, npairs, split.noa, split.nva};
  for (int32_t q = 0; q < total; ++q)
    key.insert(key.end(),
               {axes[q].n, axes[q].sa, axes[q].sb, axes[q].sc, spin[q].virt, spin[q].qa, spin[q].qb, spin[q].qc});
  for (int32_t p = 0; p < npairs; ++p) key.insert(key.end(), {pairs[p].lo, pairs[p].hi});
  Plan* plan = nullptr;
  for (Plan& p : plans)
    if (p.key == key) plan = &p;
  if (!plan) {
    if (plans.size() < kPlans) {
      plans.emplace_back();
      plan = &plans.back();
    } else {
      plan = &plans[oldest];
      oldest = (oldest + 1) % kPlans;
    }
    plan->key = key;
    // the free elements by their sums in their factor and in C, the summed
    // ones by theirs in A and in B
    spin_group(plan->g[0], axes, hi, spin, members[0], count[0], split, 0, 2);
    spin_group(plan->g[1], axes, hi, spin, members[1], count[1], split, 1, 2);
    spin_group(plan->g[2], axes, hi, spin, members[2], count[2], split, 0, 1);
  }
  const SpinGroup &ga = plan->g[0], &gb = plan->g[1], &gs = plan->g[2];
  static std::vector<double> out;
  for (size_t r = 0; r + 1 < ga.start.size(); ++r) {
    const int64_t r0 = ga.start[r], m = ga.start[r + 1] - r0;
    for (size_t c = 0; c + 1 < gb.start.size(); ++c) {
      const int64_t c0 = gb.start[c], n = gb.start[c + 1] - c0;
      if (m * n == 0) continue;
      // the summed elements whose blocks conserve Ms in both factors with
      // these free ones: one run, or none
      int64_t d0 = 0, k = 0;
      for (size_t d = 0; d + 1 < gs.start.size(); ++d)
        if (gs.k1[gs.start[d]] == -ga.k1[r0] && gs.k2[gs.start[d]] == -gb.k1[c0])
          d0 = gs.start[d], k = gs.start[d + 1] - d0;
      const int64_t* const rc = ga.pos[2].data() + r0;
      const int64_t* const cc = gb.pos[2].data() + c0;
      if (k == 0 || alpha == 0.0) {
        // a block that does not conserve Ms by C's signs is never read
        if (set && !(read_ms && ga.k2[r0] + gb.k2[c0] != 0))
          for (int64_t j = 0; j < n; ++j)
            for (int64_t i = 0; i < m; ++i) C[rc[i] + cc[j]] = 0.0;
        continue;
      }
      assert(m < INT32_MAX && n < INT32_MAX && k < INT32_MAX);
      const int64_t* const ar = ga.pos[0].data() + r0;
      const int64_t* const ad = gs.pos[0].data() + d0;
      const int64_t* const bd = gs.pos[1].data() + d0;
      const int64_t* const bc = gb.pos[1].data() + c0;
      // the multiply writes each tile of the block into C while it is in
      // cache, along C's fastest index
      if (la_multiply_fma_mapped_to(A, ar, ad, B, bd, bc, C, rc, cc, static_cast<int32_t>(m),
                                    static_cast<int32_t>(k), static_cast<int32_t>(n), c_a_fast ? 1 : -1, alpha,
                                    set ? 0.0 : 1.0))
        continue;
      // no scratch for the multiply's panels: gathered copies
      if (static_cast<int64_t>(out.size()) < m * n) out.resize(m * n);
      std::vector<double> am(m * k), bm(k * n);
      for (int64_t l = 0; l < k; ++l)
        for (int64_t i = 0; i < m; ++i) am[i + m * l] = A[ar[i] + ad[l]];
      for (int64_t j = 0; j < n; ++j)
        for (int64_t l = 0; l < k; ++l) bm[l + k * j] = B[bd[l] + bc[j]];
      la_multiply_blocked(am.data(), bm.data(), out.data(), static_cast<int32_t>(m), static_cast<int32_t>(k),
                          static_cast<int32_t>(n), 1, 1, c_a_fast ? 1 : -1, alpha, 0.0);
      // the block's elements along C's fastest index innermost
      const double* o = out.data();
      // (a set block is not read: it may hold anything)
      if (c_a_fast) {
        for (int64_t j = 0; j < n; ++j, o += m)
          for (int64_t i = 0; i < m; ++i) C[rc[i] + cc[j]] = set ? o[i] : C[rc[i] + cc[j]] + o[i];
      } else {
        for (int64_t i = 0; i < m; ++i, o += n)
          for (int64_t j = 0; j < n; ++j) C[rc[i] + cc[j]] = set ? o[j] : C[rc[i] + cc[j]] + o[j];
      }
    }
  }
}

}  // namespace

namespace {

// The alpha counts of the packed triples under the split declared now
// (without one, every index alpha) and the number of canonical elements of
// an occupied triple with n alpha indices.
struct PackedCounts {
  int64_t noa, nva, per[4];
};
PackedCounts packed_counts(int32_t No, int32_t Nv) {
  const GkSpinSplit s = gk_spin_split;
  const int64_t noa = s.noa < 0 ? No : std::min<int64_t>(s.noa, No);
  const int64_t nva = s.noa < 0 ? Nv : std::min<int64_t>(s.nva, Nv), nvb = Nv - nva;
  const auto choose = [](int64_t n, int64_t k) {
    int64_t c = 1;
    for (int64_t q = 0; q < k; ++q) c = c * (n - q) / (q + 1);
    return k > n ? int64_t{0} : c;
  };
  PackedCounts p{noa, nva, {}};
  for (int64_t n = 0; n <= 3; ++n) p.per[n] = choose(nva, n) * choose(nvb, 3 - n);
  return p;
}

}  // namespace

GkTriplesOut gk_triples_whole(int32_t No, int32_t Nv) {
  GkTriplesOut o;
  o.s1 = Nv, o.s2 = o.s1 * Nv, o.s3 = o.s2 * Nv, o.s4 = o.s3 * No, o.s5 = o.s4 * No;
  o.no = No, o.noa = No, o.nva = Nv, o.extent = o.s5 * No;
  return o;
}

void gk_fill_triples_canonical(double* X, int32_t No, int32_t Nv) {
  const int64_t o = No, v = Nv, s1 = v, s2 = v * v, s3 = s2 * v, s4 = s3 * o, s5 = s4 * o;
  const GkSpinSplit split = gk_spin_split;
  if (split.noa < 0) {
    gk_signed_fill_array_r3(X, No, Nv, false);
    return;
  }
  const int64_t nva = std::min<int64_t>(split.nva, v);
  for (int64_t k = 0; k < o; ++k)
    for (int64_t j = 0; j < k; ++j)
      for (int64_t i = 0; i < j; ++i) {
        const GkTriplesRange r = gk_triples_range(i, j, k, Nv);
        double* const __restrict p = X + s3 * i + s4 * j + s5 * k;
        // the part of (i, j, k): the images of its canonical elements
        for (int64_t c = r.c0; c < r.c1; ++c)
          for (int64_t b = r.b0; b < std::min(r.b1, c); ++b)
            for (int64_t a = r.a0; a < std::min(r.a1, b); ++a) {
              const double x = p[a + s1 * b + s2 * c], m = -x;
              p[a + s1 * c + s2 * b] = m;
              p[b + s1 * a + s2 * c] = m;
              p[b + s1 * c + s2 * a] = x;
              p[c + s1 * a + s2 * b] = x;
              p[c + s1 * b + s2 * a] = m;
            }
        // its images under the exchanges of i, j, k, on the virtual blocks
        // of its alpha count (each run along a, its elements a = b and a = c
        // left as they are)
        const int64_t n = (i < split.noa) + (j < split.noa) + (k < split.noa);
        struct Image {
          int64_t at;
          bool odd;
        };
        const Image images[5] = {{s3 * i + s4 * k + s5 * j, true},  {s3 * j + s4 * i + s5 * k, true},
                                 {s3 * j + s4 * k + s5 * i, false}, {s3 * k + s4 * i + s5 * j, false},
                                 {s3 * k + s4 * j + s5 * i, true}};
        for (int32_t pattern = 0; pattern < 8; ++pattern) {
          // bit q set: index q of (a, b, c) alpha
          if (__builtin_popcount(static_cast<unsigned>(pattern)) != n) continue;
          const auto lo = [&](int q) { return (pattern >> q & 1) ? int64_t{0} : nva; };
          const auto hi = [&](int q) { return (pattern >> q & 1) ? nva : v; };
          const int64_t a0 = lo(0), a1 = hi(0);
          for (const Image& im : images) {
            double* const __restrict q = X + im.at;
            for (int64_t c = lo(2); c < hi(2); ++c)
              for (int64_t b = lo(1); b < hi(1); ++b) {
                if (b == c) continue;
                const double* const __restrict from = p + s1 * b + s2 * c;
                double* const __restrict to = q + s1 * b + s2 * c;
                // the run whole, then its elements a = b and a = c as they were
                const bool at_b = b >= a0 && b < a1, at_c = c >= a0 && c < a1;
                const double keep_b = at_b ? to[b] : 0.0, keep_c = at_c ? to[c] : 0.0;
                if (im.odd) {
                  for (int64_t a = a0; a < a1; ++a) to[a] = -from[a];
                } else {
                  for (int64_t a = a0; a < a1; ++a) to[a] = from[a];
                }
                if (at_b) to[b] = keep_b;
                if (at_c) to[c] = keep_c;
              }
          }
        }
      }
}

GkTriplesOut gk_triples_packed(int32_t No, int32_t Nv) {
  static std::vector<int64_t> first;
  const PackedCounts p = packed_counts(No, Nv);
  const int64_t no = No;
  first.assign(static_cast<size_t>(no * no * no), 0);
  int64_t at = 0;
  for (int64_t k = 0; k < no; ++k)
    for (int64_t j = 0; j < k; ++j)
      for (int64_t i = 0; i < j; ++i) {
        first[static_cast<size_t>(i + no * (j + no * k))] = at;
        at += p.per[(i < p.noa) + (j < p.noa) + (k < p.noa)];
      }
  GkTriplesOut o;
  o.first = first.data(), o.no = no, o.noa = p.noa, o.nva = p.nva, o.extent = at;
  return o;
}

int64_t gk_triples_packed_count(int32_t No, int32_t Nv) {
  const PackedCounts p = packed_counts(No, Nv);
  int64_t count = 0;
  for (int64_t k = 0; k < No; ++k)
    for (int64_t j = 0; j < k; ++j)
      for (int64_t i = 0; i < j; ++i) count += p.per[(i < p.noa) + (j < p.noa) + (k < p.noa)];
  return count;
}

double* gk_gathered_buffer(int64_t n) {
  // Its contents are not kept: it grows without copying the old ones or
  // clearing the new ones, so that its pages are touched first by the
  // product that writes them (on huge pages where large).
  static KeptBuffer buffer;
  double* const z = buffer.take(n);
  if (z == nullptr && n > 0) {
    std::printf("\n malloc(%lld) failed.\n", static_cast<long long>(n) * 8);
    run_fatal_stop();
  }
  return z;
}

const double* gk_index_first(int32_t slot, const double* src, int64_t inner, int64_t n, int64_t outer) {
  assert(slot >= 0 && slot < kGkIndexFirstSlots);
  static KeptBuffer buffers[kGkIndexFirstSlots];
  double* const dst = buffers[slot].take(inner * n * outer);
  if (dst == nullptr && inner * n * outer > 0) {
    std::printf("\n malloc(%lld) failed.\n", static_cast<long long>(inner * n * outer) * 8);
    run_fatal_stop();
  }
  for (int64_t o = 0; o < outer; ++o)
    for (int64_t x = 0; x < n; ++x) {
      const double* const __restrict s = src + inner * (x + n * o);
      double* const __restrict d = dst + x + n * inner * o;
      for (int64_t i = 0; i < inner; ++i) d[n * i] = s[i];
    }
  return dst;
}

void gk_gathered_product(double* C, const double* A, const double* B, double alpha,
                         const GkProductAxis* axes, int32_t na, int32_t nb, int32_t ns) {
  gk_gathered_product_pairs(C, A, B, alpha, axes, na, nb, ns, nullptr, 0);
}

void gk_gathered_product_set(double* C, const double* A, const double* B, double alpha,
                             const GkProductAxis* axes, int32_t na, int32_t nb, int32_t ns) {
  gk_gathered_product_pairs_set(C, A, B, alpha, axes, na, nb, ns, nullptr, 0);
}

void gk_gathered_product_pairs(double* C, const double* A, const double* B, double alpha,
                               const GkProductAxis* axes, int32_t na, int32_t nb, int32_t ns,
                               const GkProductPair* pairs, int32_t npairs) {
  contract_pairs(C, A, B, alpha, axes, na, nb, ns, pairs, npairs, false);
}

void gk_gathered_product_pairs_set(double* C, const double* A, const double* B, double alpha,
                                   const GkProductAxis* axes, int32_t na, int32_t nb, int32_t ns,
                                   const GkProductPair* pairs, int32_t npairs) {
  contract_pairs(C, A, B, alpha, axes, na, nb, ns, pairs, npairs, true);
}

namespace {

// The spin-blocked product while a split is declared, the undeclared one
// otherwise: written over C (set) or added into it.
void pairs_ms(double* C, const double* A, const double* B, double alpha, const GkProductAxis* axes, int32_t na,
              int32_t nb, int32_t ns, const GkProductPair* pairs, int32_t npairs, const GkSpinAxis* spin, bool set) {
  const GkSpinSplit split = gk_spin_split;
  if (split.noa < 0)
    contract_pairs(C, A, B, alpha, axes, na, nb, ns, pairs, npairs, set);
  else
    contract_ms(C, A, B, alpha, axes, na, nb, ns, pairs, npairs, spin, split, set);
}

}  // namespace

void gk_gathered_product_pairs_set_ms(double* C, const double* A, const double* B, double alpha,
                                      const GkProductAxis* axes, int32_t na, int32_t nb, int32_t ns,
                                      const GkProductPair* pairs, int32_t npairs, const GkSpinAxis* spin) {
  pairs_ms(C, A, B, alpha, axes, na, nb, ns, pairs, npairs, spin, true);
}

void gk_gathered_product_pairs_ms(double* C, const double* A, const double* B, double alpha,
                                  const GkProductAxis* axes, int32_t na, int32_t nb, int32_t ns,
                                  const GkProductPair* pairs, int32_t npairs, const GkSpinAxis* spin) {
  pairs_ms(C, A, B, alpha, axes, na, nb, ns, pairs, npairs, spin, false);
}

}  // namespace kelvane
