/*
 * Applies the all-external two-electron interaction to blocks of configurations, for square slices
 * and for triangles of pairs. Small external spaces go through loops that build a block of
 * integrals and use it for all configurations; larger ones go through matrix products that do the
 * same for whole rows. The serial and unblocked forms evaluate the same sums by plain loops.
 * Results are added to y, so the caller sets its starting value, and y must not overlap x, which
 * is read throughout.
 */
#include "correlation/gci/gci_external_kernels.h"

#include "correlation/gci/gci_elements.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Index of the pair u > v without diagonal pairs, unlike gci_pair; tri(m, 0) is therefore the
// number of pairs, for instance 10 for m = 5.
int64_t tri(int64_t u, int64_t v) { return u * (u - 1) / 2 + v; }

// (u'r'|v's') - (u's'|v'r') over absolute orbitals.
double antisymmetrised(const double* packed, int32_t u, int32_t v, int32_t r, int32_t s) {
  return gci_coulomb_integral(packed, u, r, v, s) - gci_coulomb_integral(packed, u, s, v, r);
}

// From this many external orbitals on, the all-external terms are products
// through the blocked multiply: for each owned row block, C = X V^T over all
// configurations at once (X: nconf rows of the whole external part, V: the
// block's rows of integrals), then added into the owned columns of y.
constexpr int32_t kMultiplyFrom = 32;

// y[k stride + first + p] += C[k rows + p], p < rows.
void add_columns(double* y, const double* C, int64_t nconf, int64_t stride, int64_t first, int32_t rows) {
  // Adds instead of storing, since y may already hold other contributions. Here C has `rows`
  // values per configuration, while y has a full slice.
  for (int64_t k = 0; k < nconf; ++k) {
    double* yk = y + k * stride + first;
    const double* ck = C + k * rows;
    for (int32_t p = 0; p < rows; ++p) yk[p] += ck[p];
  }
}

// For each owned a, C[k][d] is the sum over b and i of x[k][b m + i] (ab|di), so a single product
// serves every configuration and every d. V takes m^3 values.
void vvvv_square_multiply(double* y, const double* x, const double* packed, int32_t c, int32_t m, int64_t nconf) {
  if (nconf == 0) return;
  const int64_t mm = int64_t{m} * m;
  double* V = mem_take<double>(m * mm + nconf * m + 1);
  double* C = V + m * mm;
  for (int32_t a = run_state.node; a < m; a += run_state.nodes) {
    // V[d][b m + i] = (ab|di).
    for (int32_t d = 0; d < m; ++d)
      for (int32_t b = 0; b < m; ++b) {
        const int64_t pab = gci_pair(c + a, c + b);
        // The order b m + i must match that of the x slices, as the product runs over this
        // combined index.
        for (int32_t i = 0; i < m; ++i) V[d * mm + int64_t{b} * m + i] = packed[gci_pair(pab, gci_pair(c + d, c + i))];
      }
    la_multiply_blocked(x, V, C, static_cast<int32_t>(nconf), static_cast<int32_t>(mm), m, -1, 1, -1, 1.0, 0.0);
    add_columns(y, C, nconf, mm, int64_t{a} * m, m);
  }
  mem_release(V);
}

// Rows of V are the G pairs of one group and columns all T pairs, so a group needs one product. C
// then goes to the columns from g G on.
void vvvv_triangle_multiply(double* y, const double* x, const double* packed, int32_t c, int32_t m, int64_t nconf,
                            const int32_t* leaders, int32_t G, int32_t Ng) {
  if (nconf == 0) return;
  const int64_t T = tri(m, 0);
  double* V = mem_take<double>(G * T + nconf * G + 1);
  double* C = V + G * T;
  for (int32_t g = run_state.node; g < Ng; g += run_state.nodes) {
    // V[p][q] = <pair g G + p || pair q>, pairs in triangle order.
    int32_t v = leaders[2 * g], u = leaders[2 * g + 1];
    for (int32_t p = 0; p < G; ++p) {
      for (int32_t r = 1, q = 0; r < m; ++r)
        for (int32_t s = 0; s < r; ++s, ++q) V[p * T + q] = antisymmetrised(packed, c + u, c + v, c + r, c + s);
      // Steps to the next pair in triangle order: after (u, u - 1) comes (u + 1, 0).
      if (++v == u) {
        v = 0;
        ++u;
      }
    }
    la_multiply_blocked(x, V, C, static_cast<int32_t>(nconf), static_cast<int32_t>(T), G, -1, 1, -1, 1.0, 0.0);
    add_columns(y, C, nconf, T, int64_t{g} * G, G);
  }
  mem_release(V);
}

}  // namespace

void gci_apply_vvvv_square(double* y, const double* x, const double* packed, int32_t c, int32_t m, int64_t nconf) {
  if (m >= kMultiplyFrom) {
    vvvv_square_multiply(y, x, packed, c, m, nconf);
    return;
  }
  const int64_t mm = int64_t{m} * m;
  double* W = mem_take<double>(mm + 1);
  // Each node takes whole rows a, so no two nodes add to the same element and the sum over nodes
  // counts every term once.
  for (int32_t a = run_state.node; a < m; a += run_state.nodes)
    for (int32_t b = 0; b < m; ++b) {
      const int64_t pab = gci_pair(c + a, c + b);
      for (int32_t d = 0; d < m; ++d)
        for (int32_t i = 0; i < m; ++i) W[int64_t{d} * m + i] = packed[gci_pair(pab, gci_pair(c + d, c + i))];
      // The integrals for this a and b are gathered once in W and reused for all configurations.
      for (int64_t k = 0; k < nconf; ++k) {
        const double* xb = x + k * mm + int64_t{b} * m;
        double* ya = y + k * mm + int64_t{a} * m;
        for (int32_t d = 0; d < m; ++d) {
          const double* wd = W + int64_t{d} * m;
          double acc = 0.0;
          for (int32_t i = 0; i < m; ++i) acc += wd[i] * xb[i];
          ya[d] += acc;
        }
      }
    }
  mem_release(W);
}

void gci_apply_vvvv_triangle(double* y, const double* x, const double* packed, int32_t c, int32_t m, int64_t nconf) {
  // With fewer than two orbitals there is no pair, and the group size below would not be usable
  // for m = 0.
  if (m <= 1) return;
  const int64_t T = tri(m, 0);
  // An odd G always divides the pair count exactly: m = 5 has 10 pairs in 2 groups of 5, m = 6 has
  // 15 pairs in 3 groups of 5. No group is left partly filled.
  const int32_t G = m % 2 ? m : m - 1, Ng = static_cast<int32_t>(T / G);
  int32_t* leaders = mem_take<int32_t>(2 * int64_t{Ng});
  double* W = mem_take<double>(int64_t{G} * G);
  for (int32_t u = 1, g = 0; u < m; ++u)
    for (int32_t v = 0; v < u; ++v)
      if (tri(u, v) % G == 0) {
        // Stored as (v, u) for the first pair of each group, so a group can be walked without
        // inverting the pair index. For m = 5 the leaders are (u, v) = (1, 0) and (3, 2).
        leaders[2 * g] = v;
        leaders[2 * g + 1] = u;
        ++g;
      }
  if (m >= kMultiplyFrom) {
    // The multiply path takes its own scratch, so W is given back first; leaders must stay until
    // that call returns.
    mem_release(W);
    vvvv_triangle_multiply(y, x, packed, c, m, nconf, leaders, G, Ng);
    mem_release(leaders);
    return;
  }
  // Only the target group g is shared out; every node runs over all source groups h, as each
  // target pair needs every source pair.
  for (int32_t g = run_state.node; g < Ng; g += run_state.nodes)
    for (int32_t h = 0; h < Ng; ++h) {
      int32_t v = leaders[2 * g], u = leaders[2 * g + 1];
      for (int32_t p = 0; p < G; ++p) {
        int32_t s = leaders[2 * h], r = leaders[2 * h + 1];
        for (int32_t q = 0; q < G; ++q) {
          // Rows follow the pairs of group g and columns those of group h, both restarted from
          // their leaders.
          W[int64_t{p} * G + q] = antisymmetrised(packed, c + u, c + v, c + r, c + s);
          if (++s == r) {
            s = 0;
            ++r;
          }
        }
        if (++v == u) {
          v = 0;
          ++u;
        }
      }
      for (int64_t k = 0; k < nconf; ++k) {
        const double* xh = x + k * T + int64_t{h} * G;
        double* yg = y + k * T + int64_t{g} * G;
        for (int32_t p = 0; p < G; ++p) {
          const double* wp = W + int64_t{p} * G;
          double acc = 0.0;
          for (int32_t q = 0; q < G; ++q) acc += wp[q] * xh[q];
          yg[p] += acc;
        }
      }
    }
  mem_release(leaders);
}

// Every row is computed by whichever node calls this, so summing the results over nodes would
// count them repeatedly.
void gci_apply_vvvv_square_serial(double* y, const double* x, const double* packed, int32_t c, int32_t m) {
  for (int32_t a = 0; a < m; ++a)
    for (int32_t d = 0; d < m; ++d)
      for (int32_t b = 0; b < m; ++b)
        for (int32_t i = 0; i < m; ++i)
          y[int64_t{a} * m + d] += gci_coulomb_integral(packed, c + a, c + b, c + d, c + i) * x[int64_t{b} * m + i];
}

void gci_apply_vvvv_triangle_serial(double* y, const double* x, const double* packed, int32_t c, int32_t m) {
  for (int32_t u = 1; u < m; ++u)
    for (int32_t v = 0; v < u; ++v)
      for (int32_t r = 1; r < m; ++r)
        for (int32_t s = 0; s < r; ++s)
          y[tri(u, v)] += antisymmetrised(packed, c + u, c + v, c + r, c + s) * x[tri(r, s)];
}

void gci_apply_vvvv_square_unblocked(double* y, const double* x, const double* packed, int32_t c, int32_t m,
                                     int64_t nconf) {
  const int64_t mm = int64_t{m} * m;
  for (int32_t a = run_state.node; a < m; a += run_state.nodes)
    for (int32_t d = 0; d < m; ++d)
      for (int32_t b = 0; b < m; ++b)
        for (int32_t i = 0; i < m; ++i) {
          const double v = gci_coulomb_integral(packed, c + a, c + b, c + d, c + i);
          // The configuration loop is innermost, so an integral is looked up once and needs no
          // buffer.
          for (int64_t k = 0; k < nconf; ++k) y[k * mm + int64_t{a} * m + d] += v * x[k * mm + int64_t{b} * m + i];
        }
}

void gci_apply_vvvv_triangle_unblocked(double* y, const double* x, const double* packed, int32_t c, int32_t m,
                                       int64_t nconf) {
  const int64_t T = m > 1 ? tri(m, 0) : 0;
  for (int32_t u = 1; u < m; ++u)
    for (int32_t v = 0; v < u; ++v) {
      const int64_t P = tri(u, v);
      // Single pairs are dealt out here, not groups of G, so one node's share differs from that of
      // gci_apply_vvvv_triangle; the two agree only after the sum over nodes.
      if (P % run_state.nodes != run_state.node) continue;
      for (int32_t r = 1; r < m; ++r)
        for (int32_t s = 0; s < r; ++s) {
          const double w = antisymmetrised(packed, c + u, c + v, c + r, c + s);
          for (int64_t k = 0; k < nconf; ++k) y[k * T + P] += w * x[k * T + tri(r, s)];
        }
    }
}

}  // namespace kelvane
