// Partial traces, pair symmetrisation and antisymmetrisation, spin-block
// mirrors and corner copies of four-index records.
#include <algorithm>
#include <cmath>
#include <vector>

#include "correlation/tensor/algebra.h"
#include "correlation/tensor/frame.h"

namespace kelvane {

using namespace tensor;

namespace {

// Master: Z's old contents times beta (transposed when `transposed`) as
// the start of a summed n x n result; other nodes zeros.
void start_trace(const char* Z, double* r, int32_t n, double beta, bool transposed) {
  start_replicated(Z, r, int64_t{n} * n, beta);
  // The old contents are turned here and turned back in finish_trace, so only the newly summed
  // part ends up transposed: Z = beta Z + T^T. Both calls must therefore get the same flag.
  if (transposed && master()) vec_add_transposed(r, r, 0.0, 1.0, n);
}

// Each node holds only the contributions of its own slices, so r is complete on the master only
// after this sum. All nodes have to make the call, though only the master writes.
void finish_trace(const char* Z, double* r, int32_t n, bool transposed) {
  sum_onto(r, int64_t{n} * n, 0);
  if (!master()) return;
  if (transposed) vec_add_transposed(r, r, 0.0, 1.0, n);
  write_all(Z, r, int64_t{n} * n);
}

}  // namespace

// Z(p,q) = sum over k of 2 X(p,k,q,k) - X(p,k,k,q); mode -1 takes 2 X(k,p,k,q) - X(k,p,q,k)
// instead. Z is overwritten, its old contents are not read.
void ten_trace_oooo_ikjk(const char* X, const char* Z, int32_t No, int32_t mode) {
  const int64_t nn = int64_t{No} * No, S = nn * No;
  Scratch pool({S, nn});
  double* x = pool.take(S);
  double* r = pool.take(nn);
  vec_fill(r, 0.0, nn);
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    read_slice(X, x, S, i);
    for (int32_t j = 0; j < No; ++j) {
      const double* B = x + j * nn;
      if (mode != -1) {
        // With i as the summed index, column i of block j feeds column j of the result. The next
        // line takes j as the summed index, so column j of the same block feeds column i.
        vec_axpy(r + j * int64_t{No}, B + i * int64_t{No}, 2.0, No);
        vec_axpy(r + i * int64_t{No}, B + j * int64_t{No}, -1.0, No);
      } else {
        for (int32_t p = 0; p < No; ++p) {
          r[p + i * int64_t{No}] += 2.0 * B[j + p * int64_t{No}];
          r[p + j * int64_t{No}] -= B[i + p * int64_t{No}];
        }
      }
    }
  }
  sum_onto(r, nn, 0);
  if (master()) write_all(Z, r, nn);
}

// Z(p,q) = beta Z(p,q) + scale sum over k of X(p,k,q,k), X having n x m blocks. The summed k is
// the distributed index, so each slice adds to the whole result.
void ten_trace_oooo_ikjk_open(const char* X, const char* Z, double scale, double beta, int32_t n,
                              int32_t m) {
  const int64_t B = int64_t{n} * m, S = B * n, nn = int64_t{n} * n;
  Scratch pool({S, nn});
  double* x = pool.take(S);
  double* r = pool.take(nn);
  start_trace(Z, r, n, beta, false);
  for (int32_t k = 0; k < m; ++k) {
    if (!owns(k)) continue;
    read_slice(X, x, S, k);
    for (int32_t q = 0; q < n; ++q) vec_axpy(r + q * int64_t{n}, x + q * B + k * int64_t{n}, scale, n);
  }
  finish_trace(Z, r, n, false);
}

// Z(p,q) = beta Z(p,q) + scale sum over k of X(k,p,k,q), X having m x n blocks. Here the outer
// index is the result column q, so one node computes each column and the final sum just brings
// them together.
void ten_trace_oooo_kikj_open(const char* X, const char* Z, double scale, double beta, int32_t m,
                              int32_t n) {
  const int64_t B = int64_t{m} * n, S = B * m, nn = int64_t{n} * n;
  Scratch pool({S, nn});
  double* x = pool.take(S);
  double* r = pool.take(nn);
  start_trace(Z, r, n, beta, false);
  for (int32_t q = 0; q < n; ++q) {
    if (!owns(q)) continue;
    read_slice(X, x, S, q);
    for (int32_t k = 0; k < m; ++k)
      for (int32_t p = 0; p < n; ++p) r[p + q * int64_t{n}] += scale * x[k * B + k + int64_t{m} * p];
  }
  finish_trace(Z, r, n, false);
}

void ten_trace_vvoo_abii(const char* X, const char* Z, double scale, double beta, int32_t No,
                         int32_t n, int32_t mode) {
  const int64_t nn = int64_t{n} * n;
  Scratch pool({nn, nn});
  double* x = pool.take(nn);
  double* r = pool.take(nn);
  start_trace(Z, r, n, beta, mode == -1);
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    // Only block i of slice i enters the sum over X(a,b,i,i), so nn doubles are read instead of
    // the whole slice.
    read_part(X, x, nn * No, i, i * nn, nn);
    vec_axpy(r, x, scale, nn);
  }
  finish_trace(Z, r, n, mode == -1);
}

void ten_trace_vvoo_aaij(const char* X, const char* Z, double scale, double beta, int32_t No,
                         int32_t n, int32_t mode) {
  const int64_t nn = int64_t{n} * n, S = nn * No;
  Scratch pool({S, int64_t{No} * No});
  double* x = pool.take(S);
  double* r = pool.take(int64_t{No} * No);
  start_trace(Z, r, No, beta, mode == -1);
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    read_slice(X, x, S, i);
    for (int32_t j = 0; j < No; ++j) {
      double t = 0.0;
      // A step of n + 1 runs down the diagonal of block j, giving the sum over a of X(a,a,j,i).
      for (int32_t p = 0; p < n; ++p) t += x[j * nn + p * (int64_t{n} + 1)];
      r[j + int64_t{No} * i] += scale * t;
    }
  }
  finish_trace(Z, r, No, mode == -1);
}

void ten_trace_replicated(const char* name, double* out, int32_t n) {
  const int64_t nn = int64_t{n} * n;
  Scratch pool({nn});
  double* m = pool.take(nn);
  double t = 0.0;
  if (master()) {
    read_all(name, m, nn);
    for (int32_t p = 0; p < n; ++p) t += m[p * (int64_t{n} + 1)];
  }
  // Only the master has read the matrix, so all nodes must make this call to get the same trace.
  broadcast(&t, 1, 0);
  *out = t;
}

void ten_symmetrize_replicated(const char* name, int32_t n) {
  if (!master()) return;
  const int64_t nn = int64_t{n} * n;
  Scratch pool({nn});
  double* m = pool.take(nn);
  read_all(name, m, nn);
  // M becomes (M + M^T) / 2: off-diagonal partners 2 and 4 both become 3.
  vec_add_transposed(m, m, 0.5, 0.5, n);
  write_all(name, m, nn);
}

namespace {

// The pair exchange of the doubles records: for every i and j <= i the
// blocks A = Z(.,.,j,i) and B = Z(.,.,i,j) meet on their owners, which
// write A := f(A, B) and B := f(B, A) (with `write` false f only reads).
template <class Update, bool write = true>
void pair_exchange(const char* name, int32_t No, int32_t Nv, Update update) {
  Timed timed("vvoo   terms", "Xbaji");
  const int64_t nn = int64_t{Nv} * Nv, S = nn * No;
  Scratch pool({nn, nn, nn, nn});
  double* A = pool.take(nn);
  double* B = pool.take(nn);
  double* A2 = pool.take(nn);
  double* B2 = pool.take(nn);
  for (int32_t i = 0; i < No; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      const int32_t oi = owner(i), oj = owner(j);
      if (oi == oj) {
        if (!owns(i)) continue;
        read_part(name, A, S, i, j * nn, nn);
        read_part(name, B, S, j, i * nn, nn);
        // The first update overwrites A, yet the second still needs the old A, so both work from
        // copies taken beforehand.
        vec_copy(A2, A, nn);
        vec_copy(B2, B, nn);
        update(A, B2, Nv);
        update(B, A2, Nv);
        if (!write) continue;
        write_part(name, A, S, i, j * nn, nn);
        // For i = j both buffers hold the same block and receive the same update, so one write is
        // enough.
        if (i != j) write_part(name, B, S, j, i * nn, nn);
      } else if (owns(i)) {
        read_part(name, A, S, i, j * nn, nn);
        // The owner of i sends first and the owner of j receives first. Keep the two orders
        // opposite, so that each transfer meets its partner. Nodes owning neither block skip the
        // pair.
        msg_transfer(A, static_cast<int32_t>(nn), 2, oj, 's');
        msg_transfer(B, static_cast<int32_t>(nn), 2, oj, 'r');
        update(A, B, Nv);
        if (write) write_part(name, A, S, i, j * nn, nn);
      } else if (owns(j)) {
        read_part(name, B, S, j, i * nn, nn);
        msg_transfer(A, static_cast<int32_t>(nn), 2, oi, 'r');
        msg_transfer(B, static_cast<int32_t>(nn), 2, oi, 's');
        update(B, A, Nv);
        if (write) write_part(name, B, S, j, i * nn, nn);
      }
    }
}

}  // namespace

// With flag 0 each block becomes the mean of itself and its mirror, (Z(a,b,j,i) + Z(b,a,i,j)) / 2.
// With any other flag it is replaced by the mirror, so the two blocks of a pair trade places,
// transposed.
void ten_symmetrize_vvoo_baji(const char* name, int32_t No, int32_t Nv, int32_t flag) {
  const double x = flag ? 0.0 : 0.5, y = flag ? 1.0 : 0.5;
  // A := x A + y B^T with A and B distinct buffers.
  pair_exchange(name, No, Nv, [x, y](double* A, const double* B, int32_t n) {
    for (int32_t q = 0; q < n; ++q)
      for (int32_t p = 0; p < n; ++p) {
        const int64_t e = p + int64_t{n} * q;
        // With x = 0 the old element is not read, so an infinity or NaN in it cannot spread
        // through 0 times A.
        A[e] = (x == 0.0 ? 0.0 : x * A[e]) + y * B[q + int64_t{n} * p];
      }
  });
}

double ten_pair_asymmetry_vvoo(const char* name, int32_t No, int32_t Nv) {
  // Each node's largest |X(a,b,j,i) - X(b,a,i,j)| and |X|, then the
  // largest over the nodes (their slots summed onto the master).
  double diff = 0.0, size = 0.0;
  const auto compare = [&diff, &size](double* A, const double* B, int32_t n) {
    for (int32_t q = 0; q < n; ++q)
      for (int32_t p = 0; p < n; ++p) {
        const double a = A[p + int64_t{n} * q];
        diff = std::max(diff, std::fabs(a - B[q + int64_t{n} * p]));
        size = std::max(size, std::fabs(a));
      }
  };
  // The lambda is passed by value but captures diff and size by reference, so the copy still
  // updates these locals. The false argument keeps the record unwritten.
  pair_exchange<decltype(compare), false>(name, No, Nv, compare);
  std::vector<double> all(2 * static_cast<size_t>(nodes()), 0.0);
  // Each node fills only its own two slots and leaves zeros elsewhere, so the sum gathers the
  // values unchanged: node 1 uses slots 2 and 3.
  all[2 * node()] = diff;
  all[2 * node() + 1] = size;
  sum_onto(all.data(), static_cast<int64_t>(all.size()), 0);
  broadcast(all.data(), static_cast<int64_t>(all.size()), 0);
  diff = size = 0.0;
  for (int32_t n = 0; n < nodes(); ++n) {
    diff = std::max(diff, all[2 * n]);
    size = std::max(size, all[2 * n + 1]);
  }
  // The result is relative to the largest element; an all-zero record gives 0 instead of 0 / 0.
  return size > 0.0 ? diff / size : 0.0;
}

// Each block becomes (X(a,b,j,i) - X(a,b,i,j) - X(b,a,j,i) + X(b,a,i,j)) / 4. The first step
// subtracts the block with i and j exchanged, the second antisymmetrises in a and b. Blocks with i
// = j become zero.
void ten_antisymmetrize_vvoo_baji_open(const char* name, int32_t No, int32_t Nv) {
  pair_exchange(name, No, Nv, [](double* A, const double* B, int32_t n) {
    vec_axpy(A, B, -1.0, int64_t{n} * n);
    vec_add_transposed(A, A, 0.25, -0.25, n);
  });
}

// Z(q,p,j,i) = alpha Z(q,p,j,i) + beta X(p,q,i,j). X has a x b blocks and outer index j, Z has b x
// a blocks and outer index i, so each block may have to move from the owner of j to the owner of
// i.
void ten_transpose_vvoo_baji_open(const char* Z, const char* X, double alpha, double beta,
                                  int32_t No_i, int32_t No_j, int32_t a, int32_t b) {
  Timed timed("vvoo   terms", "Xbaji");
  const int64_t nn = int64_t{a} * b;
  Scratch pool({nn, nn, nn});
  double* x = pool.take(nn);
  double* t = pool.take(nn);
  double* z = pool.take(nn);
  for (int32_t i = 0; i < No_i; ++i)
    for (int32_t j = 0; j < No_j; ++j) {
      const int32_t oi = owner(i), oj = owner(j);
      // A node owning both i and j takes this branch, sends nothing and goes on to the write with
      // x already in place.
      if (owns(j)) {
        read_part(X, x, nn * No_i, j, i * nn, nn);
        if (oi != oj) msg_transfer(x, static_cast<int32_t>(nn), 2, oi, 's');
      } else if (owns(i)) {
        msg_transfer(x, static_cast<int32_t>(nn), 2, oj, 'r');
      }
      if (!owns(i)) continue;
      transpose_into(t, x, a, b);
      vec_scale(t, beta, nn);
      // With alpha = 0 the old Z is not read, so its contents do not matter.
      if (alpha != 0.0) {
        read_part(Z, z, nn * No_j, i, j * nn, nn);
        vec_axpy(t, z, alpha, nn);
      }
      write_part(Z, t, nn * No_j, i, j * nn, nn);
    }
}

// Copies between the small record and the leading c x c corner of the first No blocks in each
// slice of the large one: direction below 1 fills the corner, otherwise the small record is
// filled. It needs c <= e and No <= c_large.
void ten_copy_vvoo_subblock(const char* large, const char* small, int32_t c_large, int32_t e,
                            int32_t No, int32_t c, int32_t direction) {
  const int64_t ee = int64_t{e} * e, cc = int64_t{c} * c;
  const int64_t SL = ee * c_large, SS = cc * No;
  Scratch pool({SL, SS});
  double* L = pool.take(SL);
  double* s = pool.take(SS);
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    // Slices are written back whole, so the large one must be read first even when it is the
    // target; otherwise the elements outside the corner would be lost.
    read_slice(large, L, SL, i);
    read_slice(small, s, SS, i);
    for (int32_t j = 0; j < No; ++j)
      for (int32_t q = 0; q < c; ++q)
        for (int32_t p = 0; p < c; ++p) {
          // With e = 5, c = 3, j = 1, p = 2 and q = 1, element 32 of the large slice pairs with
          // element 14 of the small one.
          double& big = L[j * ee + p + int64_t{e} * q];
          double& sm = s[j * cc + p + int64_t{c} * q];
          if (direction < 1) big = sm;
          else sm = big;
        }
    if (direction < 1) write_slice(large, L, SL, i);
    else write_slice(small, s, SS, i);
  }
}

}  // namespace kelvane
