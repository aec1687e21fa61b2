// Particle-particle ladders over a vvvv record and the vvvv density pieces,
// in batches of outer indices sized from the free pool memory.
#include <cstdint>

#include "correlation/tensor/frame.h"
#include "correlation/tensor/kernels/kernels.h"

namespace kelvane {

using namespace tensor;

int32_t ten_ladder_batch_size(int64_t free_bytes, int64_t x_slice, int64_t slice,
                              int64_t gather, int32_t n_outer) {
  const int64_t room = free_bytes / 8 - x_slice - gather;
  if (room <= 0 || slice <= 0) return 1;
  int64_t nb = room / (2 * slice);
  if (nb > n_outer) nb = n_outer;
  return nb < 1 ? 1 : static_cast<int32_t>(nb);
}

namespace {

// Bytes the alignment of a few pool buffers may take beyond their doubles.
constexpr int64_t kAlignMargin = 512;
// X slices of a ladder product at most when they are copied out of the store.
constexpr int64_t kSlices = 8;
// Contraction depth (c and d together) of one ladder product at most: the
// multiply streams its packed panel of up to 64 pairs over the whole depth
// once per 64 rows ab, and a panel of 1024 doubles a row stays in the
// second-level cache; deeper products ran at two thirds of the rate.
constexpr int64_t kDepth = 1024;

// Batch size with the gather of one batch member counted in its slices:
// each batch member gathers one column per pair block.
int32_t batch_size(int64_t x_slice, int64_t slice, int64_t gather, int32_t n_outer) {
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  return agree_min(ten_ladder_batch_size(free_bytes - kAlignMargin, x_slice,
                                         slice + (gather + 1) / 2, gather, n_outer));
}

// The ladder Z(a,b,j,i) += scale w(j,i) sum_cd X(a,b,c,d) Y(c,d,j,i):
// X n_2 slices (d) of n_1 blocks (c) of n_1 x n_2; Y and Z n_i slices of
// n_j blocks of n_1 x n_2.  Triangle: only j <= i, w = 2 for j < i.
void ladder(const char* Z, const char* X, const char* Y, double scale, int32_t n_j, int32_t n_i,
            int32_t n_1, int32_t n_2, bool triangle) {
  Timed timed("vvvvoo terms", "XabcdYcdij");
  // No virtual orbital (He in a minimal basis) or no pair: nothing to add.
  if (n_1 <= 0 || n_2 <= 0 || n_i <= 0 || n_j <= 0) return;
  const int64_t B = int64_t{n_1} * n_2, SX = B * n_1, S = B * n_j, G = int64_t{n_j} * n_1;
  const int32_t nb = batch_size(SX, S, G, n_i);
  // Blocks of one batch member: j <= i in the triangle form.
  auto blocks = [&](int32_t i) { return triangle ? (i + 1 < n_j ? i + 1 : n_j) : n_j; };
  // The node's X slices are read in place when the store is held in memory
  // (the vvvv record is the largest of a run: copying it costs as much as
  // the product); otherwise up to kSlices of them are read at a time.  The
  // pool left after the batch takes the gathered Y columns of the slices
  // one product contracts (c and several d).
  const int32_t h = local_count(n_2);
  // A record that does not start on a double boundary is copied instead.
  const double* x_in_place = rec_view_doubles(X, 0, 8 * h * SX);
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  const int64_t x_room = x_in_place ? 0 : SX;
  const int64_t left = free_bytes / 8 - Scratch::total({x_room, nb * S, nb * S, G * nb}) - kAlignMargin;
  int64_t D = left > 0 ? 1 + left / (x_room + G * nb) : 1;
  if (!x_in_place) D = D < kSlices ? D : kSlices;
  const int64_t depth_cap = kDepth / n_1 > 0 ? kDepth / n_1 : 1;
  D = D < depth_cap ? D : depth_cap;
  D = D < h ? D : (h > 0 ? h : 1);
  Scratch pool({x_in_place ? 0 : D * SX, nb * S, nb * S, D * G * nb});
  double* x = x_in_place ? nullptr : pool.take(D * SX);
  double* zb = pool.take(nb * S);
  double* yb = pool.take(nb * S);
  double* g = pool.take(D * G * nb);
  for (int32_t i0 = 0; i0 < n_i; i0 += nb) {
    const int32_t m = n_i - i0 < nb ? n_i - i0 : nb;
    // The batch's pair blocks, one member after another.
    int64_t pairs = 0;
    for (int32_t i = i0; i < i0 + m; ++i) {
      const int32_t nbk = blocks(i);
      double* zi = zb + pairs * B;
      double* yi = yb + pairs * B;
      if (owns(i)) {
        read_part(Y, yi, S, i, 0, nbk * B);
        read_part(Z, zi, S, i, 0, nbk * B);
      } else {
        vec_fill(zi, 0.0, nbk * B);
      }
      broadcast(yi, nbk * B, owner(i));
      pairs += nbk;
    }
    // One product per group of the node's X slices (consecutive in its part)
    // over every pair of the batch: columns d of each Y block, doubled below
    // the diagonal, against X(ab, c d).
    for (int32_t l0 = 0; l0 < h; l0 += static_cast<int32_t>(D)) {
      const int32_t nd = static_cast<int32_t>(h - l0 < D ? h - l0 : D);
      const double* xs = x_in_place ? x_in_place + l0 * SX : x;
      if (!x_in_place) rec_read(X, 8 * l0 * SX, x, 8 * nd * SX);
      const int64_t depth = int64_t{n_1} * nd;
      int64_t p = 0;
      for (int32_t i = i0; i < i0 + m; ++i)
        for (int32_t j = 0; j < blocks(i); ++j, ++p)
          for (int32_t dd = 0; dd < nd; ++dd) {
            const int32_t d = node() + nodes() * (l0 + dd);
            const double* col = yb + p * B + int64_t{n_1} * d;
            double* out = g + p * depth + int64_t{n_1} * dd;
            if (triangle && j < i) {
              for (int32_t c = 0; c < n_1; ++c) out[c] = 2.0 * col[c];
            } else {
              vec_copy(out, col, n_1);
            }
          }
      gemm(xs, g, zb, static_cast<int32_t>(B), static_cast<int32_t>(depth), static_cast<int32_t>(pairs), 1,
           1, 1, scale);
    }
    int64_t p = 0;
    for (int32_t i = i0; i < i0 + m; ++i) {
      const int32_t nbk = blocks(i);
      sum_onto(zb + p * B, nbk * B, owner(i));
      if (owns(i)) write_part(Z, zb + p * B, S, i, 0, nbk * B);
      p += nbk;
    }
  }
}

// The density piece Z(a,b,c,d) := Z0 + scale sum_ij X(a,b,i,j) Y'(c,d,i,j),
// Y' = 2Y - Y^T per block when `adapt`; Z n_2 slices (d) of n_1 blocks (c).
void density_piece(const char* Z, const char* Y, const char* X, double scale, double beta,
                   int32_t n_i, int32_t n_j, int32_t n_1, int32_t n_2, bool adapt) {
  Timed timed("vvvvoo terms", "XabijYcdij");
  const int64_t B = int64_t{n_1} * n_2, SZ = B * n_1, S = B * n_i, G = int64_t{n_i} * n_1;
  const int32_t nb = batch_size(SZ, S, G, n_j);
  Scratch pool({SZ, nb * S, nb * S, G * nb});
  double* z = pool.take(SZ);
  double* xb = pool.take(nb * S);
  double* yb = pool.take(nb * S);
  double* g = pool.take(G * nb);
  if (beta == 0.0) {
    vec_fill(z, 0.0, SZ);
    for (int32_t d = 0; d < n_2; ++d)
      if (owns(d)) write_slice(Z, z, SZ, d);
  }
  for (int32_t j0 = 0; j0 < n_j; j0 += nb) {
    const int32_t m = n_j - j0 < nb ? n_j - j0 : nb;
    for (int32_t j = j0; j < j0 + m; ++j) {
      double* yj = yb + (j - j0) * S;
      double* xj = xb + (j - j0) * S;
      if (owns(j)) {
        read_slice(Y, yj, S, j);
        read_slice(X, xj, S, j);
      }
      broadcast(yj, S, owner(j));
      broadcast(xj, S, owner(j));
      if (adapt) pre_op_blocks(yj, n_1, n_i, 2);
    }
    // Contraction over every pair (i, j) of the batch in one product:
    // X(ab, ij) times Y'(c, ij) read transposed, column d of each Y' block.
    const int32_t pairs = n_i * m;
    for (int32_t d = 0; d < n_2; ++d) {
      if (!owns(d)) continue;
      read_slice(Z, z, SZ, d);
      for (int32_t p = 0; p < pairs; ++p) vec_copy(g + int64_t{p} * n_1, yb + p * B + int64_t{n_1} * d, n_1);
      gemm(xb, g, z, static_cast<int32_t>(B), pairs, n_1, 1, -1, 1, scale);
      write_slice(Z, z, SZ, d);
    }
  }
}

}  // namespace

void ten_contract_vvvvoo_abcd_cdij(const char* Z, const char* X, const char* Y, int32_t No,
                                   int32_t Nv) {
  ladder(Z, X, Y, 1.0, No, No, Nv, Nv, true);
}

void ten_contract_vvvvoo_abcd_cdij_open(const char* Z, const char* X, const char* Y,
                                        double scale, int32_t n_j, int32_t n_i, int32_t n_1,
                                        int32_t n_2, int32_t triangle) {
  ladder(Z, X, Y, scale, n_j, n_i, n_1, n_2, triangle != 0);
}

void ten_contract_vvvvoo_abij_cdij(const char* Z, const char* Y, const char* X, double scale,
                                   double beta, int32_t No, int32_t Nv) {
  density_piece(Z, Y, X, scale, beta, No, No, Nv, Nv, true);
}

void ten_contract_vvvvoo_abij_cdij_open(const char* Z, const char* Y, const char* X,
                                        double scale, double beta, int32_t n_i, int32_t n_j,
                                        int32_t n_1, int32_t n_2) {
  density_piece(Z, Y, X, scale, beta, n_i, n_j, n_1, n_2, false);
}

}  // namespace kelvane
