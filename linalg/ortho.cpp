// Gram-Schmidt orthonormalisation (serial and shared over coordinate chunks),
// rotations of vector sets by pairs of rows, level-shifted projection of
// directions out of a packed matrix, overlap selection and row permutation.
#include "linalg/ortho.h"

#include <cmath>
#include <cstdio>

#include "linalg/packed.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The fixed pair order: rows of the second set in blocks of 6, so that a
// block of rows is reused for many pairs.  The order is part of the result,
// since rotations of shared rows do not commute.
template <class PairAt>
void apply_rotations(double* X, double* Y, int32_t L, int32_t nx, int32_t ny, PairAt pair_at) {
  if (nx < 1 || ny < 1) return;
  // One set is recognised by equal pointers, and ny then only has to be positive. For nx = 8 the
  // blocks are j = 0..5 and j = 6..7; in the second, i runs over 0..6 and j starts at max(6, i +
  // 1), so each pair i < j comes exactly once.
  if (X == Y) {
    for (int32_t j0 = 0; j0 < nx; j0 += 6) {
      int32_t j1 = j0 + 6 < nx ? j0 + 6 : nx;
      for (int32_t i = 0; i < j1 - 1; ++i)
        for (int32_t j = (j0 > i + 1 ? j0 : i + 1); j < j1; ++j) {
          double s, c;
          pair_at(static_cast<int64_t>(j) * (j - 1) / 2 + i, &s, &c);
          vec_plane_rotation(X + static_cast<int64_t>(i) * L, X + static_cast<int64_t>(j) * L, s,
                             c, L);
        }
    }
    return;
  }
  // Within a block each X row meets all the block's Y rows before the next X row starts; ny = 8
  // gives the blocks k = 0..5 and k = 6..7.
  for (int32_t k0 = 0; k0 < ny; k0 += 6) {
    int32_t k1 = k0 + 6 < ny ? k0 + 6 : ny;
    for (int32_t i = 0; i < nx; ++i)
      for (int32_t k = k0; k < k1; ++k) {
        double s, c;
        pair_at(static_cast<int64_t>(k) * nx + i, &s, &c);
        vec_plane_rotation(X + static_cast<int64_t>(i) * L, Y + static_cast<int64_t>(k) * L, s, c,
                           L);
      }
  }
}

}  // namespace

void vec_apply_pair_rotations(double* X, double* Y, const double* pairs, int32_t L, int32_t nx,
                              int32_t ny) {
  apply_rotations(X, Y, L, nx, ny, [pairs](int64_t e, double* s, double* c) {
    *s = pairs[2 * e];
    *c = pairs[2 * e + 1];
  });
}

void vec_apply_pair_angle_rotations(double* X, double* Y, const double* angles, int32_t L,
                                    int32_t nx, int32_t ny) {
  // Sine and cosine are evaluated when a pair is reached, so no table is needed. la_rotate_vectors
  // runs the same pairs once per column chunk and therefore builds a table first.
  apply_rotations(X, Y, L, nx, ny, [angles](int64_t e, double* s, double* c) {
    *s = -std::sin(angles[e]);
    *c = std::cos(angles[e]);
  });
}

// A rotation mixes rows and leaves columns independent, so each node can apply the complete pair
// table to its own chunk of columns. X, Y and angles are read on the master alone.
void la_rotate_vectors(double* X, double* Y, const double* angles, int32_t L, int32_t nx,
                       int32_t ny) {
  if (nx < 1 || ny < 1) return;
  tim_section("Rotate", '-');
  const int32_t nodes = run_state.nodes;
  const int32_t me = run_state.node;
  const bool master = run_state.master != 0;
  // The master's pointers decide for all nodes: count, the buffer layout and the number of
  // transfers depend on this flag and have to agree everywhere.
  int32_t same = master && X == Y ? 1 : 0;
  msg_transfer(&same, 1, 1, 0, 'b');
  const int64_t count = same ? static_cast<int64_t>(nx) * (nx - 1) / 2
                             : static_cast<int64_t>(nx) * ny;
  // Chunk width c: the share of a node, cut into equal parts of at most 128 columns. L = 1000 on 4
  // nodes gives a = 250, b = 2, c = 125, hence two passes of the loop below. L = 0 gives c = 0 and
  // no pass.
  int32_t a = (L + nodes - 1) / nodes;
  int32_t b = (a + 127) / 128;
  int32_t c = b > 0 ? (a + b - 1) / b : 0;
  // One allocation holds the pair table, then the X chunk, then the Y chunk, so releasing table
  // frees all three. c can only shrink later, so the buffers stay large enough.
  double* table = mem_take(2 * count + static_cast<int64_t>(nx) * c + static_cast<int64_t>(ny) * c);
  double* xbuf = table + 2 * count;
  double* ybuf = xbuf + static_cast<int64_t>(nx) * c;
  if (master)
    for (int64_t e = 0; e < count; ++e) {
      table[2 * e] = -std::sin(angles[e]);
      table[2 * e + 1] = std::cos(angles[e]);
    }
  if (count > 0) msg_transfer(table, static_cast<int32_t>(2 * count), 2, 0, 'b');

  // Moves a chunk of columns between the row sets and the buffers.
  auto move = [&](int32_t col, int32_t w, int32_t direction) {
    vec_block_copy(X, xbuf, L, 0, 1, col, 0, w, nx, direction);
    if (!same) vec_block_copy(Y, ybuf, L, 0, 1, col, 0, w, ny, direction);
  };
  auto rotate = [&](int32_t w) {
    // Passing xbuf twice keeps the pointer test in apply_rotations valid on the copies, which
    // selects the triangular pair numbering.
    if (w > 0) vec_apply_pair_rotations(xbuf, same ? xbuf : ybuf, table, w, nx, same ? nx : ny);
  };
  int32_t col = 0;
  while (col < L) {
    // All nodes step col and c through the same values without exchanging them. In the last pass
    // the width shrinks and later nodes may get w = 0: L = 10 on 4 nodes gives widths 3, 3, 3, 1.
    if (L - col < c) c = L - col;
    const int32_t my_col = col;
    const int32_t my_w = c;
    col += c;
    // Chunks of the other nodes in this pass.
    int32_t first_other = col;
    for (int32_t node = 1; node < nodes; ++node) {
      int32_t w = L - col < c ? L - col : c;
      if (master) {
        move(col, w, 1);
        msg_transfer(xbuf, nx * w, 2, node, 's');
        if (!same) msg_transfer(ybuf, ny * w, 2, node, 's');
      } else if (me == node) {
        msg_transfer(xbuf, nx * w, 2, 0, 'r');
        if (!same) msg_transfer(ybuf, ny * w, 2, 0, 'r');
        rotate(w);
        msg_transfer(xbuf, nx * w, 2, 0, 's');
        if (!same) msg_transfer(ybuf, ny * w, 2, 0, 's');
      }
      col += w;
    }
    // The master rotates its own chunk after the others have been sent, since its single buffer
    // pair served for sending and is needed again for receiving.
    if (master) {
      move(my_col, my_w, 1);
      rotate(my_w);
      move(my_col, my_w, 0);
      // Replays the column positions of the sending loop; c has not changed in between, so each
      // result returns to the columns it came from.
      int32_t at = first_other;
      for (int32_t node = 1; node < nodes; ++node) {
        int32_t w = L - at < c ? L - at : c;
        msg_transfer(xbuf, nx * w, 2, node, 'r');
        if (!same) msg_transfer(ybuf, ny * w, 2, node, 'r');
        move(at, w, 0);
        at += w;
      }
    }
  }
  mem_release(table);
  tim_section("Rotate", '+');
}

// ------------------------------------------------------------ Gram-Schmidt

void la_orthonormalize(double* X, const double* SX, int32_t L, int32_t count) {
  tim_section("Orthogonalize", '-');
  const int32_t nodes = run_state.nodes;
  const int32_t me = run_state.node;
  const bool master = run_state.master != 0;
  // The first L % nodes nodes get one column more: L = 10 on 4 nodes gives widths 3, 3, 2, 2 and
  // starts 0, 3, 6, 8.
  auto chunk_width = [&](int32_t i) { return L / nodes + (i < L % nodes ? 1 : 0); };
  auto chunk_start = [&](int32_t i) { return i * (L / nodes) + (i < L % nodes ? i : L % nodes); };
  double* x = X;
  // The cast serves the shared case, where sx is redirected into block and filled there. On a
  // single node sx stays on the caller's SX and is just read.
  double* sx = const_cast<double*>(SX);
  int32_t d = L;
  double* block = nullptr;
  const int64_t c64 = count > 0 ? count : 0;
  if (nodes >= 2) {
    int32_t widest = chunk_width(0);
    d = chunk_width(me);
    block = mem_take(2 * c64 * widest + c64 + 1);
    x = block;
    sx = block + c64 * widest;
    if (master) {
      // Counts down so that node 0's chunk is packed last and stays in x and sx as the master's
      // own share.
      for (int32_t i = nodes - 1; i >= 0; --i) {
        int32_t w = chunk_width(i);
        vec_block_copy(X, x, L, 0, 1, chunk_start(i), 0, w, count, 1);
        vec_block_copy(const_cast<double*>(SX), sx, L, 0, 1, chunk_start(i), 0, w, count, 1);
        if (i > 0) {
          msg_transfer(x, count * w, 2, i, 's');
          msg_transfer(sx, count * w, 2, i, 's');
        }
      }
    } else {
      msg_transfer(x, count * d, 2, 0, 'r');
      msg_transfer(sx, count * d, 2, 0, 'r');
    }
  } else {
    block = mem_take(c64 + 1);
  }
  double* t = nodes >= 2 ? sx + c64 * chunk_width(0) : block;
  for (int32_t i = 0; i < count; ++i) {
    double* xi = x + static_cast<int64_t>(i) * d;
    const double* si = sx + static_cast<int64_t>(i) * d;
    // Rows before i are already orthonormal, row i is still raw. All overlaps are taken before xi
    // changes, because si is the metric applied to the raw row; t[i] is its squared norm.
    for (int32_t j = 0; j <= i; ++j) t[j] = vec_dot(x + static_cast<int64_t>(j) * d, si, d);
    // The dots cover a node's own columns. After these two transfers all nodes hold the same
    // totals, so they compute the same r and take the same branch below.
    msg_transfer(t, i + 1, 2, 0, '+');
    msg_transfer(t, i + 1, 2, 0, 'b');
    double r = t[i];
    // The remaining squared norm follows from the overlaps without another metric product: t =
    // (0.6, 1.0) gives r = 1 - 0.36 = 0.64 and a scale factor of 1.25.
    for (int32_t j = 0; j < i; ++j) {
      vec_axpy(xi, x + static_cast<int64_t>(j) * d, -t[j], d);
      r -= t[j] * t[j];
    }
    if (r <= 0) {
      if (master) {
        std::printf(" orthogonalize? s(%d)=%18.15lf\n", i, r);
        std::printf(" vector %d depends linearly on the vectors before it; starting orbitals read from a file "
                    "(read= in group '$guess') or given in group '$ce' must be linearly independent\n", i);
      }
      run_fatal_stop();
    }
    vec_scale(xi, std::sqrt(1.0 / r), d);
  }
  if (nodes >= 2) {
    if (master) {
      // The master's own columns go back first, because x is then reused as the receive buffer.
      vec_block_copy(X, x, L, 0, 1, chunk_start(0), 0, d, count, 0);
      for (int32_t i = 1; i < nodes; ++i) {
        int32_t w = chunk_width(i);
        msg_transfer(x, count * w, 2, i, 'r');
        vec_block_copy(X, x, L, 0, 1, chunk_start(i), 0, w, count, 0);
      }
    } else {
      msg_transfer(x, count * d, 2, 0, 's');
    }
  }
  mem_release(block);
  tim_section("Orthogonalize", '+');
}

void la_gram_schmidt(const double* S, double* C, int32_t n) {
  if (n < 1) return;
  double* w = mem_take(n);
  for (int32_t i = 0; i < n; ++i) {
    double* ci = C + static_cast<int64_t>(i) * n;
    if (S != nullptr)
      vec_matrix_vector(S, ci, w, n, n, 0, 1.0, 0.0);
    else
      vec_copy(w, ci, n);
    // w stays the metric times the raw row while ci is being reduced, so the coefficients below
    // are overlaps with the raw row and r is updated by hand instead of recomputed.
    double r = vec_dot(ci, w, n);
    for (int32_t j = 0; j < i; ++j) {
      const double* cj = C + static_cast<int64_t>(j) * n;
      double t = vec_dot(cj, w, n);
      vec_axpy(ci, cj, -t, n);
      r -= t * t;
    }
    if (r <= 0) run_fatal_stop();
    vec_scale(ci, std::sqrt(1.0 / r), n);
  }
  mem_release(w);
}

void la_gram_schmidt_complex(const double* S, double* C, int32_t n) {
  if (n < 1) return;
  double* w = mem_take(2 * static_cast<int64_t>(n));
  const double one[2] = {1.0, 0.0};
  for (int32_t i = 0; i < n; ++i) {
    double* ci = C + 2 * static_cast<int64_t>(i) * n;
    // S is required here; there is no identity case as in the real version.
    vec_matrix_vector_hermitian(S, ci, w, n, n, 0, one, 0.0);
    // The real part is enough, since the norm in a Hermitian metric has no imaginary part.
    double r = vec_dot_complex_real(ci, w, n);
    for (int32_t j = 0; j < i; ++j) {
      const double* cj = C + 2 * static_cast<int64_t>(j) * n;
      double t[2];
      vec_dot_complex(t, cj, w, n);
      double minus[2] = {-t[0], -t[1]};
      vec_axpy_complex(ci, cj, minus, n);
      r -= t[0] * t[0] + t[1] * t[1];
    }
    if (r <= 0) run_fatal_stop();
    vec_scale(ci, std::sqrt(1.0 / r), 2 * static_cast<int64_t>(n));
  }
  mem_release(w);
}

// ------------------------------------------------------------ projections

void la_shift_directions(double* A, double* V, double value, int32_t n, int32_t count) {
  if (n < 1 || count < 1) return;
  double* p = mem_take(n);
  for (int32_t i = 0; i < count; ++i) {
    double* v = V + static_cast<int64_t>(i) * n;
    // Each coefficient is taken from the already reduced v, and the result replaces the row in V,
    // so later rows are reduced against normalised ones.
    for (int32_t j = 0; j < i; ++j) {
      const double* vj = V + static_cast<int64_t>(j) * n;
      vec_axpy(v, vj, -vec_dot(v, vj, n), n);
    }
    double norm = std::sqrt(vec_dot(v, v, n));
    // A row reduced to exactly zero leaves A untouched and stays zero in V, where it contributes
    // nothing to later rows.
    if (norm == 0.0) continue;
    for (int32_t k = 0; k < n; ++k) v[k] /= norm;
    vec_matrix_vector(A, v, p, n, n, 0, 1.0, 0.0);
    // Folds both v v^T terms into p, so one symmetric update does the whole step; the -2 is halved
    // there to -1 for each of v p^T and p v^T. With n = 1, A = 5, v = 1, value = 2: p = 5 - 3.5 =
    // 1.5 and A = 5 - 3 = 2.
    vec_axpy(p, v, -0.5 * (vec_dot(v, p, n) + value), n);
    vec_rank_update(A, v, p, n, n, 0, -2.0, 1.0);
  }
  mem_release(p);
}

void la_select_max_overlap(const double* A, double* B, double* e, int32_t n, int32_t count) {
  if (n < 1 || count < 1) return;
  double* overlap = mem_take(count);
  int32_t* row = mem_take<int32_t>(count);
  // -1 lies below any sum of squares, so empty slots are filled before a kept row is replaced.
  for (int32_t s = 0; s < count; ++s) {
    overlap[s] = -1.0;
    row[s] = -1;
  }
  for (int32_t i = 0; i < n; ++i) {
    const double* bi = B + static_cast<int64_t>(i) * n;
    double w = 0.0;
    for (int32_t j = 0; j < count; ++j) {
      double o = vec_dot(A + static_cast<int64_t>(j) * n, bi, n);
      w += o * o;
    }
    int32_t chosen = -1;
    // Replaces the smallest kept overlap that does not exceed w; on a tie the later row wins. With
    // count = 2 and w = 0.1, 0.9, 0.5 the slots end as rows 2 and 1.
    for (int32_t s = 0; s < count; ++s)
      if (overlap[s] <= w && (chosen < 0 || overlap[s] < overlap[chosen])) chosen = s;
    if (chosen >= 0) {
      overlap[chosen] = w;
      row[chosen] = i;
    }
  }
  // Ascending row numbers (insertion sort; count is small).
  for (int32_t s = 1; s < count; ++s)
    for (int32_t t = s; t > 0 && row[t - 1] > row[t]; --t) {
      int32_t r = row[t];
      row[t] = row[t - 1];
      row[t - 1] = r;
    }
  // Filling from the end with the highest row first keeps the rows still to be moved out of the
  // way of the swaps. If count exceeds n, the unused slots (-1) have sorted to the front and end
  // the loop.
  int32_t target = n - 1;
  for (int32_t s = count - 1; s >= 0 && row[s] >= 0; --s, --target) {
    if (row[s] == target) continue;
    vec_swap(B + static_cast<int64_t>(row[s]) * n, B + static_cast<int64_t>(target) * n, n);
    if (e != nullptr) {
      double t = e[row[s]];
      e[row[s]] = e[target];
      e[target] = t;
    }
  }
  mem_release(overlap);
}

void vec_permute_rows(double* M, const int32_t* order, int32_t L, int32_t n) {
  if (n < 1) return;
  int32_t* label = mem_take<int32_t>(n);
  // label[i] is the original number of the row now at place i. For order (2, 0, 1) the labels go
  // (0, 1, 2), (2, 1, 0), (2, 0, 1), with two swaps.
  for (int32_t i = 0; i < n; ++i) label[i] = i;
  for (int32_t i = 0; i < n; ++i) {
    if (label[i] == order[i]) continue;
    int32_t j = i + 1;
    while (j < n && label[j] != order[i]) ++j;
    // Places before i are final, so a number missing from the rest is a duplicate or out of range.
    // Rows swapped up to here stay swapped.
    if (j == n) run_fatal_stop();
    vec_swap(M + static_cast<int64_t>(i) * L, M + static_cast<int64_t>(j) * L, L);
    label[j] = label[i];
    label[i] = order[i];
  }
  mem_release(label);
}

}  // namespace kelvane
