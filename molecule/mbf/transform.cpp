// Transformation kernels between primitive and contracted functions.
#include "molecule/mbf/transform.h"

#include <algorithm>
#include <vector>

namespace kelvane {

namespace {

// One (atom, l) block: its kind, sizes, primitive offset and the global
// contracted index of each of its (function, component) pairs.
struct Block {
  int32_t k, l, m, n, N;
  int64_t p;
  std::vector<int64_t> index;  // N m
};

std::vector<Block> frame(const MbfClassTables& t) {
  std::vector<Block> blocks;
  MbfCounts cls[3] = {t.c1, t.c2, t.c3};
  int64_t total[3] = {0, 0, 0};
  for (int32_t i = 0; i < t.count; ++i) {
    const int32_t k = t.atoms ? t.atoms[i] : i;
    for (int32_t l = 0; l <= t.lmax[k]; ++l)
      for (int c = 0; c < 3; ++c)
        if (cls[c]) total[c] += int64_t{2 * l + 1} * cls[c][k][l];
  }
  int64_t at[3] = {0, total[0], total[0] + total[1]}, p = 0;
  for (int32_t i = 0; i < t.count; ++i) {
    const int32_t k = t.atoms ? t.atoms[i] : i;
    for (int32_t l = 0; l <= t.lmax[k]; ++l) {
      Block b;
      b.k = k;
      b.l = l;
      b.m = 2 * l + 1;
      b.n = t.n[k][l];
      b.p = p;
      b.N = 0;
      for (int c = 0; c < 3; ++c) {
        const int32_t size = cls[c] ? cls[c][k][l] : 0;
        for (int32_t f = 0; f < size; ++f)
          for (int32_t o = 0; o < b.m; ++o) b.index.push_back(at[c] + int64_t{f} * b.m + o);
        at[c] += int64_t{size} * b.m;
        b.N += size;
      }
      p += int64_t{b.n} * b.m;
      blocks.push_back(std::move(b));
    }
  }
  return blocks;
}

int64_t packed_index(int64_t i, int64_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

// The dense block of the packed A with rows of block a and columns of b.
// Block a comes at or after block b, so every row of a off the diagonal
// block is a contiguous piece of its packed row.
void extract(double* out, const double* A, const Block& a, const Block& b) {
  const int64_t ra = int64_t{a.n} * a.m, rb = int64_t{b.n} * b.m;
  if (a.p != b.p) {
    for (int64_t i = 0; i < ra; ++i) {
      const int64_t r = a.p + i;
      std::copy(A + r * (r + 1) / 2 + b.p, A + r * (r + 1) / 2 + b.p + rb, out + i * rb);
    }
    return;
  }
  for (int64_t i = 0; i < ra; ++i) {
    const double* row = A + (a.p + i) * (a.p + i + 1) / 2 + a.p;
    for (int64_t j = 0; j <= i; ++j) out[i * rb + j] = out[j * rb + i] = row[j];
  }
}

// T (rows x N m) = A_block E(C)^T: T[r][(f, o)] = sum_j A[r][(j, o)] C[f][j]
// for rows of n m.
void times_expanded_transpose(double* T, const double* A, int64_t rows, const double* C, int32_t n, int32_t N,
                              int32_t m) {
  const int64_t in = int64_t{n} * m, out = int64_t{N} * m;
  std::fill(T, T + rows * out, 0.0);
  for (int64_t r = 0; r < rows; ++r) {
    const double* ar = A + r * in;
    double* tr = T + r * out;
    for (int32_t f = 0; f < N; ++f) {
      double* tf = tr + int64_t{f} * m;
      const double* cf = C + int64_t{f} * n;
      for (int32_t j = 0; j < n; ++j) {
        const double c = cf[j];
        const double* aj = ar + int64_t{j} * m;
        for (int32_t o = 0; o < m; ++o) tf[o] += c * aj[o];
      }
    }
  }
}

// Y (N m x cols) += E(C) T with T (n m x cols): rows (j, o) of T as n rows
// of m cols, Y[(f, o)][c] = sum_j C[f][j] T[(j, o)][c].
void expanded_times(double* Y, const double* T, int64_t cols, const double* C, int32_t n, int32_t N, int32_t m) {
  const int64_t width = int64_t{m} * cols;  // row j of the strided view
  for (int32_t f = 0; f < N; ++f) {
    double* yf = Y + int64_t{f} * width;
    const double* cf = C + int64_t{f} * n;
    for (int32_t j = 0; j < n; ++j) {
      const double c = cf[j];
      if (c == 0.0) continue;
      const double* tj = T + int64_t{j} * width;
      for (int64_t x = 0; x < width; ++x) yf[x] += c * tj[x];
    }
  }
}

// grad[f][j] += scale sum_o sum_x T[(j, o)][x] G[x][(f, o)] for T (n m x K)
// and G given as K x (N m) through an accessor.
template <class Access>
void fold(double* grad, const double* T, int64_t K, Access G, int32_t n, int32_t N, int32_t m, double scale) {
  for (int32_t f = 0; f < N; ++f)
    for (int32_t j = 0; j < n; ++j) {
      double s = 0.0;
      for (int32_t o = 0; o < m; ++o) {
        const double* tr = T + (int64_t{j} * m + o) * K;
        const int64_t col = int64_t{f} * m + o;
        for (int64_t x = 0; x < K; ++x) s += tr[x] * G(x, col);
      }
      grad[int64_t{f} * n + j] += scale * s;
    }
}

// Calls fn(a, b, ra, rb, ca, cb) for the lower triangle of block pairs
// (b at or before a) that hold contracted functions on both sides, with
// the primitive block A_ab in `a` (ra x rb).
template <class Fn>
void for_block_pairs(const std::vector<Block>& blocks, const double* A, std::vector<double>& a, Fn fn) {
  for (size_t ia = 0; ia < blocks.size(); ++ia) {
    const Block& ba = blocks[ia];
    const int64_t ra = int64_t{ba.n} * ba.m, ca = int64_t{ba.N} * ba.m;
    if (ca == 0) continue;
    for (size_t ib = 0; ib <= ia; ++ib) {
      const Block& bb = blocks[ib];
      const int64_t rb = int64_t{bb.n} * bb.m, cb = int64_t{bb.N} * bb.m;
      if (cb == 0) continue;
      a.resize(ra * rb);
      extract(a.data(), A, ba, bb);
      fn(ba, bb, ra, rb, ca, cb);
    }
  }
}

}  // namespace

int64_t mbf_primitive_length(const MbfClassTables& t) {
  int64_t total = 0;
  for (int32_t i = 0; i < t.count; ++i) {
    const int32_t k = t.atoms ? t.atoms[i] : i;
    for (int32_t l = 0; l <= t.lmax[k]; ++l) total += int64_t{2 * l + 1} * t.n[k][l];
  }
  return total;
}

int64_t mbf_contracted_length(const MbfClassTables& t) {
  int64_t total = 0;
  for (int32_t i = 0; i < t.count; ++i) {
    const int32_t k = t.atoms ? t.atoms[i] : i;
    for (int32_t l = 0; l <= t.lmax[k]; ++l)
      for (MbfCounts c : {t.c1, t.c2, t.c3})
        if (c) total += int64_t{2 * l + 1} * c[k][l];
  }
  return total;
}

void mbf_transform_vector(double* y, const double* x, MbfBlocks C, const MbfClassTables& t) {
  if (!t.c2) return;
  for (const Block& b : frame(t)) {
    const double* c = C[b.k][b.l];
    for (int32_t f = 0; f < b.N; ++f)
      for (int32_t o = 0; o < b.m; ++o) {
        double s = 0.0;
        for (int32_t j = 0; j < b.n; ++j) s += c[int64_t{f} * b.n + j] * x[b.p + int64_t{j} * b.m + o];
        y[b.index[int64_t{f} * b.m + o]] = s;
      }
  }
}

void mbf_transform_vector_gradient(MbfBlocks grad, const double* dy, const double* x, const MbfClassTables& t) {
  if (!t.c2) return;
  for (const Block& b : frame(t)) {
    double* g = grad[b.k][b.l];
    for (int32_t f = 0; f < b.N; ++f)
      for (int32_t j = 0; j < b.n; ++j) {
        double s = 0.0;
        for (int32_t o = 0; o < b.m; ++o) s += dy[b.index[int64_t{f} * b.m + o]] * x[b.p + int64_t{j} * b.m + o];
        g[int64_t{f} * b.n + j] += s;
      }
  }
}

void mbf_transform_matrix(double* M, const double* A, MbfBlocks C, MbfBlocks C2, const MbfClassTables& t) {
  if (!t.c2) return;
  const std::vector<Block> blocks = frame(t);
  std::vector<double> a, u, ut, y;
  // Y^T = E_b (E_a A_ab)^T: both products run over long rows.
  auto add_product = [&](const Block& ba, const Block& bb, MbfBlocks left, MbfBlocks right, int64_t rb,
                         int64_t ca) {
    u.assign(ca * rb, 0.0);
    expanded_times(u.data(), a.data(), rb, left[ba.k][ba.l], ba.n, ba.N, ba.m);
    ut.resize(rb * ca);
    for (int64_t i = 0; i < ca; ++i)
      for (int64_t j = 0; j < rb; ++j) ut[j * ca + i] = u[i * rb + j];
    expanded_times(y.data(), ut.data(), ca, right[bb.k][bb.l], bb.n, bb.N, bb.m);
  };
  for_block_pairs(blocks, A, a, [&](const Block& ba, const Block& bb, int64_t, int64_t rb, int64_t ca, int64_t cb) {
    y.assign(cb * ca, 0.0);  // (E_a A E_b^T)^T
    add_product(ba, bb, C, C2 ? C2 : C, rb, ca);
    if (C2) add_product(ba, bb, C2, C, rb, ca);
    for (int64_t j = 0; j < cb; ++j) {
      const int64_t gj = bb.index[j];
      for (int64_t i = 0; i < ca; ++i) {
        const int64_t gi = ba.index[i];
        M[gi >= gj ? gi * (gi + 1) / 2 + gj : gj * (gj + 1) / 2 + gi] = y[j * ca + i];
      }
    }
  });
}

void mbf_transform_matrix_gradient(MbfBlocks grad, const double* G, const double* A, MbfBlocks C,
                                   const MbfClassTables& t) {
  if (!t.c2) return;
  const std::vector<Block> blocks = frame(t);
  std::vector<double> a, at, tt, g;
  for_block_pairs(blocks, A, a, [&](const Block& ba, const Block& bb, int64_t ra, int64_t rb, int64_t ca, int64_t cb) {
    // The G block between b's functions (rows) and a's (columns).
    g.resize(cb * ca);
    for (int64_t x = 0; x < cb; ++x)
      for (int64_t y = 0; y < ca; ++y) g[x * ca + y] = G[packed_index(bb.index[x], ba.index[y])];
    // grad_a += 2 fold(A_ab E_b^T G_ba).
    tt.resize(ra * cb);
    times_expanded_transpose(tt.data(), a.data(), ra, C[bb.k][bb.l], bb.n, bb.N, bb.m);
    fold(grad[ba.k][ba.l], tt.data(), cb, [&](int64_t x, int64_t col) { return g[x * ca + col]; }, ba.n, ba.N,
         ba.m, 2.0);
    if (&ba == &bb) return;
    // grad_b += 2 fold(A_ab^T E_a^T G_ab).
    at.resize(rb * ra);
    for (int64_t i = 0; i < ra; ++i)
      for (int64_t j = 0; j < rb; ++j) at[j * ra + i] = a[i * rb + j];
    tt.resize(rb * ca);
    times_expanded_transpose(tt.data(), at.data(), rb, C[ba.k][ba.l], ba.n, ba.N, ba.m);
    fold(grad[bb.k][bb.l], tt.data(), ca, [&](int64_t x, int64_t col) { return g[col * ca + x]; }, bb.n, bb.N,
         bb.m, 2.0);
  });
}

namespace {

// y = A x, A packed symmetric over n.
std::vector<double> packed_times(const double* A, const double* x, int64_t n) {
  std::vector<double> y(n, 0.0);
  for (int64_t i = 0; i < n; ++i) {
    const double* row = A + i * (i + 1) / 2;
    double s = 0.0;
    for (int64_t j = 0; j < i; ++j) {
      s += row[j] * x[j];
      y[j] += row[j] * x[i];
    }
    y[i] += s + row[i] * x[i];
  }
  return y;
}

// Calls fn(kind, offset of the atom's l = 0 radial functions, their count)
// for every atom with functions.
template <class Fn>
void for_s_parts(const MbfClassTables& t, Fn fn) {
  int64_t p = 0;
  for (int32_t i = 0; i < t.count; ++i) {
    const int32_t k = t.atoms ? t.atoms[i] : i;
    if (t.lmax[k] < 0) continue;
    fn(k, p, t.n[k][0]);
    for (int32_t l = 0; l <= t.lmax[k]; ++l) p += int64_t{2 * l + 1} * t.n[k][l];
  }
}

// x = X y: the primitive vector of a contracted one.
std::vector<double> back_transform(const double* y, MbfBlocks C, const MbfClassTables& t) {
  std::vector<double> x(mbf_primitive_length(t), 0.0);
  for (const Block& b : frame(t)) {
    const double* c = C[b.k][b.l];
    for (int32_t f = 0; f < b.N; ++f)
      for (int32_t o = 0; o < b.m; ++o) {
        const double v = y[b.index[int64_t{f} * b.m + o]];
        for (int32_t j = 0; j < b.n; ++j) x[b.p + int64_t{j} * b.m + o] += c[int64_t{f} * b.n + j] * v;
      }
  }
  return x;
}

// A q for the charge functions Q (q itself in *q when given).
std::vector<double> charge_potential(const double* A, MbfBlocks Q, const MbfClassTables& t,
                                     std::vector<double>* q = nullptr) {
  std::vector<double> own;
  std::vector<double>& v = q ? *q : own;
  v.resize(mbf_primitive_length(t));
  mbf_expand_charge_functions(v.data(), Q, t);
  return packed_times(A, v.data(), static_cast<int64_t>(v.size()));
}

}  // namespace

void mbf_expand_charge_functions(double* x, MbfBlocks Q, const MbfClassTables& t) {
  std::fill(x, x + mbf_primitive_length(t), 0.0);
  for_s_parts(t, [&](int32_t k, int64_t p, int32_t n) { std::copy(Q[k][0], Q[k][0] + n, x + p); });
}

double mbf_charge_dot(const double* x, MbfBlocks vectors, const MbfClassTables& t) {
  double s = 0.0;
  for_s_parts(t, [&](int32_t k, int64_t p, int32_t n) {
    for (int32_t j = 0; j < n; ++j) s += vectors[k][0][j] * x[p + j];
  });
  return s;
}

void mbf_charge_axpy(MbfBlocks vectors, double alpha, const double* x, const MbfClassTables& t) {
  for_s_parts(t, [&](int32_t k, int64_t p, int32_t n) {
    for (int32_t j = 0; j < n; ++j) vectors[k][0][j] += alpha * x[p + j];
  });
}

void mbf_transform_charge_coupling(double* u, const double* A, MbfBlocks C, MbfBlocks C2, MbfBlocks Q, MbfBlocks Q2,
                                   const MbfClassTables& t) {
  if (!t.c2) return;
  const std::vector<double> aq = charge_potential(A, Q, t);
  if (!C2 || !Q2) {
    mbf_transform_vector(u, aq.data(), C, t);
    return;
  }
  const std::vector<double> aq2 = charge_potential(A, Q2, t);
  std::vector<double> second(mbf_contracted_length(t));
  mbf_transform_vector(u, aq.data(), C2, t);
  mbf_transform_vector(second.data(), aq2.data(), C, t);
  for (size_t i = 0; i < second.size(); ++i) u[i] += second[i];
}

void mbf_transform_charge_coupling_gradient(MbfBlocks grad, const double* du, const double* A, MbfBlocks Q,
                                            const MbfClassTables& t) {
  if (!t.c2) return;
  const std::vector<double> aq = charge_potential(A, Q, t);
  mbf_transform_vector_gradient(grad, du, aq.data(), t);
}

void mbf_charge_coupling_charge_gradient(MbfBlocks charge_grad, const double* du, const double* A, MbfBlocks C,
                                         const MbfClassTables& t) {
  if (!t.c2) return;
  const std::vector<double> x = back_transform(du, C, t);
  const std::vector<double> ax = packed_times(A, x.data(), static_cast<int64_t>(x.size()));
  mbf_charge_axpy(charge_grad, 1.0, ax.data(), t);
}

double mbf_charge_self_coupling(const double* A, MbfBlocks Q, const MbfClassTables& t) {
  std::vector<double> q;
  const std::vector<double> aq = charge_potential(A, Q, t, &q);
  double s = 0.0;
  for (size_t i = 0; i < q.size(); ++i) s += q[i] * aq[i];
  return s;
}

void mbf_charge_self_coupling_gradient(MbfBlocks charge_grad, double alpha, const double* A, MbfBlocks Q,
                                       const MbfClassTables& t) {
  const std::vector<double> aq = charge_potential(A, Q, t);
  mbf_charge_axpy(charge_grad, alpha, aq.data(), t);
}

void mbf_expand_coefficients(double* out, const double* C, int32_t n, int32_t N, int32_t l) {
  const int32_t m = 2 * l + 1;
  const int64_t cols = int64_t{n} * m;
  std::fill(out, out + int64_t{N} * m * cols, 0.0);
  for (int32_t f = 0; f < N; ++f)
    for (int32_t j = 0; j < n; ++j)
      for (int32_t o = 0; o < m; ++o) out[(int64_t{f} * m + o) * cols + int64_t{j} * m + o] = C[int64_t{f} * n + j];
}

void mbf_trace_coefficients(const double* expanded, double* grad, int32_t n, int32_t N, int32_t l) {
  const int32_t m = 2 * l + 1;
  const int64_t cols = int64_t{n} * m;
  for (int32_t f = 0; f < N; ++f)
    for (int32_t j = 0; j < n; ++j) {
      double s = 0.0;
      for (int32_t o = 0; o < m; ++o) s += expanded[(int64_t{f} * m + o) * cols + int64_t{j} * m + o];
      grad[int64_t{f} * n + j] += s;
    }
}

}  // namespace kelvane
