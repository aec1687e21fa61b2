// Particle-particle ladders over a vvvv record and the vvvv density pieces,
// in batches of outer indices sized from the free pool memory.
#include <cstdint>
#include <cstring>
#include <string>

#include "correlation/tensor/frame.h"
#include "correlation/tensor/kernels/kernels.h"
#include "runtime/build_options.h"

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

// The course of the closed-shell ladder: 0 by the arithmetic (the paired
// form under the default one), 1 the written form, 2 the paired form.
int32_t g_ladder_course = 0;

// Columns of the paired X at most per product (see kDepth).
constexpr int64_t kPairedDepth = 512;

// The pairs (c,d) of X's columns c + n d from d0 on, with c <= d (plus) or
// c < d (minus), that fit in `cap` columns of the plus form: the d end.
int32_t paired_block_end(int32_t d0, int32_t n, int64_t cap) {
  int32_t d1 = d0 + 1;
  int64_t cols = d0 + 1;
  while (d1 < n && cols + d1 + 1 <= cap) cols += ++d1;
  return d1;
}

// X+- of the columns (c,d), d0 <= d < d1, c <= d (c < d), of X(ab, c + n d)
// into xp (rows a <= b, b (b+1)/2 + a) and xm (rows a < b, b (b-1)/2 + a):
// X+-(ab,cd) = (X(ab,cd) +- X(ab,dc)) / 2, X+(ab,dd) = X(ab,dd).
// X is read in place at any byte alignment (records follow one another at
// any byte offset): element e of the doubles at x.
inline double integral_at(const unsigned char* x, int64_t e) {
  double v;
  std::memcpy(&v, x + 8 * e, 8);
  return v;
}

void paired_block(const unsigned char* x, int32_t n, int32_t d0, int32_t d1, double* __restrict xp,
                  double* __restrict xm) {
  const int64_t B = int64_t{n} * n;
  for (int32_t d = d0; d < d1; ++d)
    for (int32_t c = 0; c <= d; ++c) {
      const unsigned char* u = x + 8 * B * (c + int64_t{n} * d);
      const unsigned char* v = x + 8 * B * (d + int64_t{n} * c);
      if (c == d) {
        for (int32_t b = 0; b < n; ++b)
          for (int32_t a = 0; a <= b; ++a) *xp++ = integral_at(u, a + int64_t{n} * b);
        continue;
      }
      for (int32_t b = 0; b < n; ++b) {
        const unsigned char* ub = u + 8 * int64_t{n} * b;
        const unsigned char* vb = v + 8 * int64_t{n} * b;
        for (int32_t a = 0; a < b; ++a) {
          const double p = integral_at(ub, a), q = integral_at(vb, a);
          xp[a] = 0.5 * (p + q);
          xm[a] = 0.5 * (p - q);
        }
        xp[b] = 0.5 * (integral_at(ub, b) + integral_at(vb, b));
        xp += b + 1;
        xm += b;
      }
    }
}

// X in place, at any alignment (null: the store is a set of files).
const unsigned char* ladder_integrals(const char* X, int64_t doubles) {
  return static_cast<const unsigned char*>(rec_view(X, 0, 8 * doubles));
}

// The record of the kept X+- (ten_ladder_keep_paired): every column block
// of ladder_paired() in turn, X+ then X-; g_kept_x names its X ("": none).
constexpr const char* kPairedRecord = "ci.Lvvvv";
std::string g_kept_x;
int32_t g_kept_n = 0;
// The byte where the doubles start in the record: its first double
// boundary.
int64_t g_kept_shift = 0;

bool paired_course() { return g_ladder_course == 2 || (g_ladder_course == 0 && !rt_reference_kernels()); }

// The closed-shell ladder of ladder() with the symmetric and antisymmetric
// pair combinations, for X(a,b,c,d) = X(b,a,d,c) as the (ac|bd) integrals
// are: with X+-(ab,cd) = (X(ab,cd) +- X(ab,dc)) / 2 and Y+-(cd) = Y(cd) +-
// Y(dc) (Y+(cc) = Y(cc)),
//   S(ab) = sum_{c<=d} X+(ab,cd) Y+(cd),  A(ab) = sum_{c<d} X-(ab,cd) Y-(cd)
// for a <= b (a < b), and Z(a,b) += S + A, Z(b,a) += S - A: a quarter of the
// written form's multiply-adds.  X+- are read from the kept record
// (ten_ladder_keep_paired) or formed from the in-place X in blocks of
// columns for every batch of i.  Returns false, having done
// nothing, on several nodes, a store not held in memory or a short pool.
bool ladder_paired(const char* Z, const char* X, const char* Y, int32_t n_o, int32_t n) {
  if (nodes() > 1 || n < 2 || n_o < 1) return false;
  const int64_t B = int64_t{n} * n, S = B * n_o;
  const int64_t Rp = int64_t{n} * (n + 1) / 2, Rm = int64_t{n} * (n - 1) / 2;
  const bool kept = g_kept_x == X && g_kept_n == n;
  const unsigned char* x = kept ? nullptr : ladder_integrals(X, B * B);
  if (!kept && x == nullptr) return false;
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  const int64_t cap = kPairedDepth > n ? kPairedDepth : n;
  const int64_t xcols = kept ? 0 : cap;
  // Per pair (j,i): Y+-, S and A; fixed: one Y slice and the X+- columns.
  const int64_t fixed = Scratch::total({S, (Rp + Rm) * xcols}) + 64 * 8;
  const int64_t per_pair = 2 * (Rp + Rm);
  const int64_t room = free_bytes / 8 - fixed;
  if (room < per_pair * n_o) return false;
  // Slices i per batch: the pairs of the largest batch fit.
  int32_t nb = 1;
  while (nb < n_o && per_pair * (int64_t{nb + 1} * n_o) <= room) ++nb;
  const int64_t P_max = int64_t{nb} * n_o;
  Scratch pool({S, Rp * xcols, Rm * xcols, Rp * P_max, Rm * P_max, Rp * P_max, Rm * P_max});
  double* ys = pool.take(S);
  double* xp = pool.take(Rp * xcols);
  double* xm = pool.take(Rm * xcols);
  double* yp = pool.take(Rp * P_max);
  double* ym = pool.take(Rm * P_max);
  double* sp = pool.take(Rp * P_max);
  double* am = pool.take(Rm * P_max);
  for (int32_t i0 = 0; i0 < n_o; i0 += nb) {
    const int32_t m = n_o - i0 < nb ? n_o - i0 : nb;
    int64_t P = 0;
    for (int32_t i = i0; i < i0 + m; ++i) P += i + 1;
    // Y+- of the batch, in panels of the column blocks: the panel of the
    // block starting at pair q0 (plus) / q0m (minus) holds (q - q0) + nq p.
    int64_t p = 0;
    for (int32_t i = i0; i < i0 + m; ++i) {
      read_part(Y, ys, S, i, 0, (i + 1) * B);
      for (int32_t j = 0; j <= i; ++j, ++p) {
        const double* y = ys + j * B;
        const double w = j < i ? 2.0 : 1.0;
        int64_t q0 = 0, q0m = 0;
        for (int32_t d0 = 0; d0 < n;) {
          const int32_t d1 = paired_block_end(d0, n, cap);
          const int64_t nq = int64_t{d1} * (d1 + 1) / 2 - int64_t{d0} * (d0 + 1) / 2;
          const int64_t nqm = nq - (d1 - d0);
          double* op = yp + q0 * P + nq * p;
          double* om = ym + q0m * P + nqm * p;
          for (int32_t d = d0; d < d1; ++d) {
            for (int32_t c = 0; c < d; ++c) {
              const double u = y[c + int64_t{n} * d], v = y[d + int64_t{n} * c];
              *op++ = w * (u + v);
              *om++ = w * (u - v);
            }
            *op++ = w * y[d + int64_t{n} * d];
          }
          q0 += nq;
          q0m += nqm;
          d0 = d1;
        }
      }
    }
    // S and A over the column blocks of X+-.
    vec_fill(sp, 0.0, Rp * P);
    vec_fill(am, 0.0, Rm * P);
    int64_t q0 = 0, q0m = 0, kept_at = 0;
    for (int32_t d0 = 0; d0 < n;) {
      const int32_t d1 = paired_block_end(d0, n, cap);
      const int64_t nq = int64_t{d1} * (d1 + 1) / 2 - int64_t{d0} * (d0 + 1) / 2;
      const int64_t nqm = nq - (d1 - d0);
      const double* cp = xp;
      const double* cm = xm;
      if (kept) {
        cp = rec_view_doubles(kPairedRecord, g_kept_shift + 8 * kept_at, 8 * Rp * nq);
        cm = rec_view_doubles(kPairedRecord, g_kept_shift + 8 * (kept_at + Rp * nq), 8 * Rm * nqm);
        kept_at += Rp * nq + Rm * nqm;
      } else {
        paired_block(x, n, d0, d1, xp, xm);
      }
      gemm(cp, yp + q0 * P, sp, static_cast<int32_t>(Rp), static_cast<int32_t>(nq), static_cast<int32_t>(P), 1, 1, 1,
           1.0);
      if (nqm > 0)
        gemm(cm, ym + q0m * P, am, static_cast<int32_t>(Rm), static_cast<int32_t>(nqm), static_cast<int32_t>(P), 1, 1,
             1, 1.0);
      q0 += nq;
      q0m += nqm;
      d0 = d1;
    }
    // Z(a,b) += S + A, Z(b,a) += S - A.
    p = 0;
    for (int32_t i = i0; i < i0 + m; ++i) {
      read_part(Z, ys, S, i, 0, (i + 1) * B);
      for (int32_t j = 0; j <= i; ++j, ++p) {
        double* z = ys + j * B;
        const double* s = sp + Rp * p;
        const double* t = am + Rm * p;
        for (int32_t b = 0; b < n; ++b) {
          const double* sb = s + int64_t{b} * (b + 1) / 2;
          const double* tb = t + int64_t{b} * (b - 1) / 2;
          double* zb = z + int64_t{n} * b;
          for (int32_t a = 0; a < b; ++a) {
            zb[a] += sb[a] + tb[a];
            z[b + int64_t{n} * a] += sb[a] - tb[a];
          }
          zb[b] += sb[b];
        }
      }
      write_part(Z, ys, S, i, 0, (i + 1) * B);
    }
  }
  return true;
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
  if (paired_course()) {
    bool done = false;
    {
      Timed timed("vvvvoo terms", "XabcdYcdij");
      done = ladder_paired(Z, X, Y, No, Nv);
    }
    if (done) return;
  }
  ladder(Z, X, Y, 1.0, No, No, Nv, Nv, true);
}

void ten_ladder_select_course(int32_t which) { g_ladder_course = which == 1 || which == 2 ? which : 0; }

bool ten_ladder_keep_paired(const char* X, int32_t Nv) {
  ten_ladder_release_paired();
  if (!paired_course() || nodes() > 1 || Nv < 2) return false;
  const int32_t n = Nv;
  const int64_t B = int64_t{n} * n;
  const int64_t Rp = int64_t{n} * (n + 1) / 2, Rm = int64_t{n} * (n - 1) / 2;
  const int64_t bytes = 8 * (Rp * Rp + Rm * Rm), cap = kPairedDepth > n ? kPairedDepth : n;
  const unsigned char* x = ladder_integrals(X, B * B);
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  // The store with a quarter to spare, the pool for one column block.
  if (x == nullptr || rec_free_space() < bytes + 8 + bytes / 4 ||
      free_bytes / 8 < Scratch::total({Rp * cap, Rm * cap}) + 64)
    return false;
  Timed timed("vvvvoo terms", "XabcdYcdij");
  rec_allocate(kPairedRecord, bytes + 8);
  const auto start = reinterpret_cast<uintptr_t>(rec_view(kPairedRecord, 0, 8));
  const int64_t shift = static_cast<int64_t>((8 - start % 8) % 8);
  Scratch pool({Rp * cap, Rm * cap});
  double* xp = pool.take(Rp * cap);
  double* xm = pool.take(Rm * cap);
  int64_t pos = 0;
  for (int32_t d0 = 0; d0 < n;) {
    const int32_t d1 = paired_block_end(d0, n, cap);
    const int64_t nq = int64_t{d1} * (d1 + 1) / 2 - int64_t{d0} * (d0 + 1) / 2, nqm = nq - (d1 - d0);
    paired_block(x, n, d0, d1, xp, xm);
    rec_write(kPairedRecord, shift + 8 * pos, xp, 8 * Rp * nq);
    rec_write(kPairedRecord, shift + 8 * (pos + Rp * nq), xm, 8 * Rm * nqm);
    pos += Rp * nq + Rm * nqm;
    d0 = d1;
  }
  g_kept_shift = shift;
  g_kept_x = X;
  g_kept_n = n;
  return true;
}

void ten_ladder_release_paired() {
  if (g_kept_x.empty()) return;
  rec_free(kPairedRecord);
  g_kept_x.clear();
  g_kept_n = 0;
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
