// Ring kernels: doubles results from two doubles records contracted over
// one virtual and one occupied index.
#include <algorithm>
#include <vector>

#include "correlation/tensor/frame.h"
#include "correlation/tensor/kernels/kernels.h"

namespace kelvane {

using namespace tensor;

namespace {

// One product of a ring kernel: x_op 1 takes X's block as stored (a,c),
// -1 stored (c,a), 2 as 2B - B^T; y_op 1 Y's block as stored (c,b), -1
// stored (b,c), 2 as 2B - B^T, -2 as -B + 2B^T; z_code -1 adds the product
// transposed into the stored (b,a) block of Z.  A non-zero `swapped` (a
// term alone in its call, z_code 1) adds its one product twice: scale times
// it into Z(a,b,i,j) and swapped times it into Z(b,a,i,j).
struct RingTerm {
  int32_t x_op, y_op, z_code;
  double scale;
  double swapped = 0.0;
};

struct RingDims {
  int32_t n_i, n_j, n_k, n_a, n_b, n_c;
};

// z(a,b) += term.scale c(a,b) + term.swapped c(b,a) for one square block z
// (n_a = n_b) of the batched products and their C, c(a,b) at c[a + c_col * b].
void add_both_orientations(double* __restrict z, const double* __restrict c, int32_t n_a, int32_t n_b,
                           int64_t c_col, const RingTerm& term) {
  const double s = term.scale, w = term.swapped;
  for (int32_t b = 0; b < n_b; ++b) {
    double* zb = z + int64_t{n_a} * b;
    const double* direct = c + c_col * b;
    for (int32_t a = 0; a < n_a; ++a) zb[a] += s * direct[a];
    // Column b of z from row b of c.
    for (int32_t a = 0; a < n_a; ++a) zb[a] += w * c[b + c_col * a];
  }
}

// The ring contraction Z(a,b,i,j) := beta Z + sum over terms of
// scale sum_ck X'(a,c,i,k) Y'(c,b,k,j): X has n_k slices of n_i blocks, Y
// and Z n_j slices of n_k and n_i blocks.  For every j the owner's Y slice
// is broadcast and the Z slice summed onto the owner.  Every block goes to
// the multiply as stored, with its storage code; only the 2B - B^T forms
// are built, once per slice.
//
// Fast course, when the pool holds it: every node keeps its X slices (and
// their 2B - B^T form when a term takes it) for the whole call.  Otherwise
// it re-reads its X slices for every j and forms 2B - B^T block by block.
void ring_reference(const char* Z, const char* X, const char* Y, double beta, RingDims d,
                    const RingTerm* terms, int32_t nterms) {
  const int64_t xb = int64_t{d.n_a} * d.n_c, yb = int64_t{d.n_c} * d.n_b,
                zb = int64_t{d.n_a} * d.n_b;
  const int64_t SX = xb * d.n_i, SY = yb * d.n_k, SZ = zb * d.n_i;
  const int32_t h = local_count(d.n_k);
  bool x_formed = false, y_formed = false;
  for (int32_t t = 0; t < nterms; ++t) {
    x_formed = x_formed || terms[t].x_op == 2;
    y_formed = y_formed || terms[t].y_op == 2 || terms[t].y_op == -2;
  }
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  const int64_t XH = SX * h;
  const int64_t fused_need = Scratch::total({SY, SZ, SY, XH, x_formed ? XH : 0}) + 64;
  const bool fused = nterms > 0 && 8 * fused_need <= free_bytes;
  Scratch pool(fused ? fused_need : Scratch::total({SY, SZ, SY, SX, xb}));
  double* y = pool.take(SY);
  double* z = pool.take(SZ);
  double* yt = pool.take(SY);
  double* x = pool.take(fused ? XH : SX);
  double* x2 = x_formed ? pool.take(fused ? XH : xb) : nullptr;
  if (fused) {
    for (int32_t k = 0, kl = 0; k < d.n_k; ++k) {
      if (!owns(k)) continue;
      read_slice(X, x + kl * SX, SX, k);
      if (x_formed) {
        vec_copy(x2 + kl * SX, x + kl * SX, SX);
        pre_op_blocks(x2 + kl * SX, d.n_a, d.n_i, 2);
      }
      ++kl;
    }
  }
  for (int32_t j = 0; j < d.n_j; ++j) {
    if (owns(j)) read_slice(Y, y, SY, j);
    start_slice(Z, z, SZ, j, beta);
    broadcast(y, SY, owner(j));
    for (int32_t t = 0; t < nterms && h > 0; ++t) {
      const RingTerm& term = terms[t];
      // Y' of the owned k: as stored (codes 1 and -1) or formed.
      const double* yj = y;
      const int32_t yc = term.y_op == -1 ? -1 : 1;
      if (term.y_op == 2 || term.y_op == -2) {
        for (int32_t k = 0; k < d.n_k; ++k) {
          if (!owns(k)) continue;
          vec_copy(yt + k * yb, y + k * yb, yb);
          pre_op(yt + k * yb, d.n_c, term.y_op);
        }
        yj = yt;
      }
      const int32_t xc = term.x_op == -1 ? -1 : 1, zc = term.z_code == -1 ? -1 : 1;
      for (int32_t k = 0, kl = 0; k < d.n_k; ++k) {
        if (!owns(k)) continue;
        const double* xk = x + kl * SX;
        if (!fused) {
          read_slice(X, x, SX, k);
          xk = x;
        }
        const double* yk = yj + k * yb;
        for (int32_t i = 0; i < d.n_i; ++i) {
          const double* xi = xk + i * xb;
          if (term.x_op == 2) {
            if (fused) {
              xi = x2 + kl * SX + i * xb;
            } else {
              vec_copy(x2, xi, xb);
              pre_op(x2, d.n_a, 2);
              xi = x2;
            }
          }
          gemm(xi, yk, z + i * zb, d.n_a, d.n_c, d.n_b, xc, yc, zc, term.scale);
        }
        ++kl;
      }
    }
    finish_slice(Z, z, SZ, j);
  }
}

// The course of the ring kernels (ring(), ring_over_i() and XabckYckij): 0
// the batched products where the pool holds them, 1 always the
// block-by-block reference course.
int32_t g_ring_course = 0;

constexpr int32_t kMaxRingTerms = 2;

// X'(a,c) of one i and k block (stored at `blk`) into a column of the
// batched operand: dst[a] for a < n_a, form 1 the block as stored (a,c),
// -1 stored (c,a), 2 as 2B - B^T.
void x_column(double* __restrict dst, const double* __restrict blk, int32_t c, int32_t n_a,
              int32_t n_c, int32_t form) {
  if (form == 1) {
    const double* s = blk + int64_t{n_a} * c;
    for (int32_t a = 0; a < n_a; ++a) dst[a] = s[a];
  } else if (form == -1) {
    for (int32_t a = 0; a < n_a; ++a) dst[a] = blk[c + int64_t{n_c} * a];
  } else {
    const double* s = blk + int64_t{n_a} * c;
    for (int32_t a = 0; a < n_a; ++a) dst[a] = 2.0 * s[a] - blk[c + int64_t{n_c} * a];
  }
}

// Y'(c,b) of one k block (stored at `blk`) for one b: dst[c] for c < n_c,
// op 1 as stored (c,b), -1 stored (b,c), 2 as 2B - B^T, -2 as -B + 2B^T.
void y_column(double* __restrict dst, const double* __restrict blk, int32_t b, int32_t n_b,
              int32_t n_c, int32_t op) {
  const double* s = blk + int64_t{n_c} * b;
  if (op == 1) {
    for (int32_t c = 0; c < n_c; ++c) dst[c] = s[c];
  } else if (op == -1) {
    for (int32_t c = 0; c < n_c; ++c) dst[c] = blk[b + int64_t{n_b} * c];
  } else if (op == 2) {
    for (int32_t c = 0; c < n_c; ++c) dst[c] = 2.0 * s[c] - blk[b + int64_t{n_b} * c];
  } else {
    for (int32_t c = 0; c < n_c; ++c) dst[c] = 2.0 * blk[b + int64_t{n_b} * c] - s[c];
  }
}

// The X forms the terms take, each once: forms[q] the form code (1, -1 or
// 2), form_of[t] the form of term t; returns their number.
int32_t ring_forms(const RingTerm* terms, int32_t nterms, int32_t* forms, int32_t* form_of) {
  int32_t nforms = 0;
  for (int32_t t = 0; t < nterms; ++t) {
    const int32_t f = terms[t].x_op == -1 || terms[t].x_op == 2 ? terms[t].x_op : 1;
    int32_t q = 0;
    while (q < nforms && forms[q] != f) ++q;
    if (q == nforms) forms[nforms++] = f;
    form_of[t] = q;
  }
  return nforms;
}

// The columns (c, kl) of every X' form from the X slice x of one k:
// X'[(a,i),(c,kl)] = xf[q][a + n_a i + M (c + n_c kl)], each form q at
// xf + q * stride.
void ring_x_columns(double* xf, int64_t stride, const double* x, int32_t kl, RingDims d,
                    const int32_t* forms, int32_t nforms) {
  const int64_t xb = int64_t{d.n_a} * d.n_c, M = int64_t{d.n_a} * d.n_i;
  for (int32_t q = 0; q < nforms; ++q) {
    double* xq = xf + q * stride;
    for (int32_t c = 0; c < d.n_c; ++c)
      for (int32_t i = 0; i < d.n_i; ++i)
        x_column(xq + int64_t{d.n_a} * i + M * (c + int64_t{d.n_c} * kl), x + xb * i, c, d.n_a,
                 d.n_c, forms[q]);
  }
}

// The products of one batch of nj slices j (their Y slices at y, Z slices
// at z): Y' of the k in the columns of X' (every k when all_k, else the
// node's own) into B, one product per term into C (terms adding into the
// same Z orientation share C), and C added into Z.
void ring_batch_products(const double* xf, int64_t stride, const int32_t* form_of,
                         const double* y, double* z, double* B, double* C, int32_t nj,
                         RingDims d, const RingTerm* terms, int32_t nterms, bool all_k) {
  const int64_t yb = int64_t{d.n_c} * d.n_b, zb = int64_t{d.n_a} * d.n_b;
  const int64_t SY = yb * d.n_k, SZ = zb * d.n_i;
  const int64_t M = int64_t{d.n_a} * d.n_i,
                K = int64_t{d.n_c} * (all_k ? d.n_k : local_count(d.n_k));
  const int64_t N = int64_t{d.n_b} * nj;
  int32_t built_op = 0;  // the Y form now in B (0: none)
  for (int32_t t = 0; t < nterms && K > 0; ++t) {
    const RingTerm& term = terms[t];
    const int32_t op = term.y_op == -1 || term.y_op == 2 || term.y_op == -2 ? term.y_op : 1;
    if (op != built_op) {
      // Y'[(c,k),(b,j)] = B[c + n_c kl + K (b + n_b jj)].
      for (int32_t jj = 0; jj < nj; ++jj)
        for (int32_t b = 0; b < d.n_b; ++b) {
          double* col = B + K * (b + int64_t{d.n_b} * jj);
          for (int32_t k = 0, kl = 0; k < d.n_k; ++k) {
            if (!all_k && !owns(k)) continue;
            y_column(col + int64_t{d.n_c} * kl, y + jj * SY + k * yb, b, d.n_b, d.n_c, op);
            ++kl;
          }
        }
      built_op = op;
    }
    const int32_t zc = term.z_code == -1 ? -1 : 1;
    const bool first = t == 0 || (terms[t - 1].z_code == -1 ? -1 : 1) != zc;
    const bool both = term.swapped != 0.0;
    gemm(xf + form_of[t] * stride, B, C, static_cast<int32_t>(M), static_cast<int32_t>(K),
         static_cast<int32_t>(N), 1, 1, 1, both ? 1.0 : term.scale, first ? 0.0 : 1.0);
    if (both) {
      // C[(a,i),(b,j)] into Z(a,b,i,j) and Z(b,a,i,j).
      for (int32_t jj = 0; jj < nj; ++jj)
        for (int32_t i = 0; i < d.n_i; ++i)
          add_both_orientations(z + jj * SZ + zb * i, C + M * d.n_b * jj + int64_t{d.n_a} * i, d.n_a, d.n_b, M,
                                term);
      continue;
    }
    const bool last = t + 1 == nterms || (terms[t + 1].z_code == -1 ? -1 : 1) != zc;
    if (!last) continue;
    // Z(a,b,i,j) (zc 1) or Z(b,a,i,j) (zc -1) += C[(a,i),(b,j)].
    for (int32_t jj = 0; jj < nj; ++jj)
      for (int32_t i = 0; i < d.n_i; ++i) {
        double* zi = z + jj * SZ + zb * i;
        for (int32_t b = 0; b < d.n_b; ++b) {
          const double* cc = C + M * (b + int64_t{d.n_b} * jj) + int64_t{d.n_a} * i;
          if (zc == 1) {
            double* zab = zi + int64_t{d.n_a} * b;
            for (int32_t a = 0; a < d.n_a; ++a) zab[a] += cc[a];
          } else {
            for (int32_t a = 0; a < d.n_a; ++a) zi[b + int64_t{d.n_b} * a] += cc[a];
          }
        }
      }
  }
}

constexpr int64_t kMaxDim = int64_t{1} << 30;

// The ring of ring_reference() as few large products: for a batch of J
// slices j, C[(a,i),(b,j)] = sum over c and the owned k of
// X'[(a,i),(c,k)] Y'[(c,k),(b,j)], one product per term.  X' of every form
// the terms take is built once per call from the owned X slices; Y' once
// per batch and term.  Returns false, having done nothing, when the pool
// cannot hold X' and one slice j on every node.
bool ring_batched(const char* Z, const char* X, const char* Y, double beta, RingDims d,
                  const RingTerm* terms, int32_t nterms) {
  if (nterms < 1 || nterms > kMaxRingTerms) return false;
  const int64_t xb = int64_t{d.n_a} * d.n_c, yb = int64_t{d.n_c} * d.n_b,
                zb = int64_t{d.n_a} * d.n_b;
  const int64_t SX = xb * d.n_i, SY = yb * d.n_k, SZ = zb * d.n_i;
  const int32_t h = local_count(d.n_k);
  const int64_t M = int64_t{d.n_a} * d.n_i, K = int64_t{d.n_c} * h;
  int32_t forms[kMaxRingTerms], form_of[kMaxRingTerms];
  const int32_t nforms = ring_forms(terms, nterms, forms, form_of);
  // Batch size from the free pool, the same on every node (0: not at all).
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  const int64_t fixed = Scratch::total({SX}) + nforms * Scratch::rounded(M * K) + 64;
  const int64_t per_j = SY + SZ + K * d.n_b + M * d.n_b;
  int64_t fit = (free_bytes / 8 - fixed) / (per_j + 64);
  if (fit > d.n_j) fit = d.n_j;
  if (fit < 0) fit = 0;
  const int32_t J = agree_min(static_cast<int32_t>(fit));
  if (J < 1 || M > kMaxDim || K > kMaxDim || int64_t{d.n_b} * J > kMaxDim) return false;

  const int64_t N_max = int64_t{d.n_b} * J, stride = Scratch::rounded(M * K);
  Scratch pool({SX, nforms * stride, SY * J, SZ * J, K * N_max, M * N_max});
  double* x = pool.take(SX);
  double* xf = pool.take(nforms * stride);
  double* y = pool.take(SY * J);
  double* z = pool.take(SZ * J);
  double* B = pool.take(K * N_max);
  double* C = pool.take(M * N_max);
  for (int32_t k = 0, kl = 0; k < d.n_k; ++k) {
    if (!owns(k)) continue;
    ring_x_columns(xf, stride, view_slice(X, x, SX, k), kl++, d, forms, nforms);
  }
  for (int32_t j0 = 0; j0 < d.n_j; j0 += J) {
    const int32_t nj = d.n_j - j0 < J ? d.n_j - j0 : J;
    for (int32_t jj = 0; jj < nj; ++jj) {
      const int32_t j = j0 + jj;
      if (owns(j)) read_slice(Y, y + jj * SY, SY, j);
      start_slice(Z, z + jj * SZ, SZ, j, beta);
      broadcast(y + jj * SY, SY, owner(j));
    }
    ring_batch_products(xf, stride, form_of, y, z, B, C, nj, d, terms, nterms, false);
    for (int32_t jj = 0; jj < nj; ++jj) finish_slice(Z, z + jj * SZ, SZ, j0 + jj);
  }
  return true;
}

// The ring on several nodes with every Z slice formed by its owner: each X
// slice is broadcast once by its owner and every node that owns a slice j
// builds X' over all k; it then forms its own Z slices from its own Y
// slices in batches, with no further message.  The products are those of
// ring_batched() on one node (the same rows and depth, the node's own j as
// columns), so every element is the one-node value on any number of nodes;
// and each node receives X once instead of all of Y and sending a partial
// Z for every j.  Returns false, having done nothing, on one node or when
// the pool cannot hold X' and one slice j on some node that owns one.
bool ring_owned(const char* Z, const char* X, const char* Y, double beta, RingDims d,
                const RingTerm* terms, int32_t nterms) {
  if (nodes() == 1 || nterms < 1 || nterms > kMaxRingTerms) return false;
  const int64_t xb = int64_t{d.n_a} * d.n_c, yb = int64_t{d.n_c} * d.n_b,
                zb = int64_t{d.n_a} * d.n_b;
  const int64_t SX = xb * d.n_i, SY = yb * d.n_k, SZ = zb * d.n_i;
  const int64_t M = int64_t{d.n_a} * d.n_i, K = int64_t{d.n_c} * d.n_k;
  const int32_t mine = local_count(d.n_j);
  int32_t forms[kMaxRingTerms], form_of[kMaxRingTerms];
  const int32_t nforms = ring_forms(terms, nterms, forms, form_of);
  const int64_t stride = Scratch::rounded(M * K);
  // A node without a slice j only passes the X slices on.
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  const int64_t fixed = Scratch::total({SX}) + (mine > 0 ? nforms * stride : 0) + 64;
  const int64_t per_j = SY + SZ + K * d.n_b + M * d.n_b;
  int64_t fit = (free_bytes / 8 - fixed) / (per_j + 64);
  if (fit > mine) fit = mine;
  if (mine == 0) fit = fixed <= free_bytes / 8 ? 1 : 0;
  if (fit < 0) fit = 0;
  const bool big = M > kMaxDim || K > kMaxDim || int64_t{d.n_b} * fit > kMaxDim;
  if (agree_min(big ? 0 : static_cast<int32_t>(fit > 0 ? 1 : 0)) < 1) return false;
  const int32_t J = mine > 0 ? static_cast<int32_t>(fit) : 0;

  const int64_t N_max = int64_t{d.n_b} * J;
  Scratch pool({SX, mine > 0 ? nforms * stride : 0, SY * J, SZ * J, K * N_max, M * N_max});
  double* x = pool.take(SX);
  double* xf = mine > 0 ? pool.take(nforms * stride) : nullptr;
  double* y = pool.take(SY * J);
  double* z = pool.take(SZ * J);
  double* B = pool.take(K * N_max);
  double* C = pool.take(M * N_max);
  for (int32_t k = 0; k < d.n_k; ++k) {
    if (owns(k)) read_slice(X, x, SX, k);
    broadcast(x, SX, owner(k));
    if (mine > 0) ring_x_columns(xf, stride, x, k, d, forms, nforms);
  }
  // The node's own j, J at a time: the jj-th of a batch is j0 + jj * nodes.
  for (int32_t l0 = 0; l0 < mine; l0 += J) {
    const int32_t nj = mine - l0 < J ? mine - l0 : J;
    for (int32_t jj = 0; jj < nj; ++jj) {
      const int32_t j = node() + nodes() * (l0 + jj);
      read_slice(Y, y + jj * SY, SY, j);
      start_slice(Z, z + jj * SZ, SZ, j, beta);
    }
    ring_batch_products(xf, stride, form_of, y, z, B, C, nj, d, terms, nterms, true);
    for (int32_t jj = 0; jj < nj; ++jj)
      write_slice(Z, z + jj * SZ, SZ, node() + nodes() * (l0 + jj));
  }
  return true;
}

// The term of a closed-shell ring's codes: pre-operations other than those
// a block takes read it as stored.
RingTerm closed_term(int32_t z_code, int32_t x_pre, int32_t y_pre, double scale) {
  return {x_pre == -1 || x_pre == 2 ? x_pre : 1, y_pre == 2 || y_pre == -2 || y_pre == -1 ? y_pre : 1,
          z_code, scale};
}

void ring(const char* Z, const char* X, const char* Y, double beta, RingDims d,
          const RingTerm* terms, int32_t nterms) {
  if (g_ring_course == 0 &&
      (ring_owned(Z, X, Y, beta, d, terms, nterms) || ring_batched(Z, X, Y, beta, d, terms, nterms)))
    return;
  if (nterms == 1 && terms[0].swapped != 0.0) {
    // Block by block the two orientations take a product each (no room for
    // the product kept).
    const RingTerm two[2] = {{terms[0].x_op, terms[0].y_op, 1, terms[0].scale},
                             {terms[0].x_op, terms[0].y_op, -1, terms[0].swapped}};
    ring_reference(Z, X, Y, beta, d, two, 2);
    return;
  }
  ring_reference(Z, X, Y, beta, d, terms, nterms);
}

}  // namespace

void ten_ring_select_course(int32_t which) { g_ring_course = which == 1 ? 1 : 0; }

void ten_contract_vvvooo_acik_cbkj(const char* Z, const char* X, const char* Y, double scale,
                                   double beta, int32_t No, int32_t Nv, int32_t z_code,
                                   int32_t x_pre, int32_t y_pre) {
  Timed timed("vvvooo terms", "XacikYcbkj");
  const RingTerm term = closed_term(z_code, x_pre, y_pre, scale);
  ring(Z, X, Y, beta, {No, No, No, Nv, Nv, Nv}, &term, 1);
}

void ten_contract_vvvooo_acik_cbkj_both(const char* Z, const char* X, const char* Y, double scale,
                                        double swapped, double beta, int32_t No, int32_t Nv,
                                        int32_t x_pre, int32_t y_pre) {
  Timed timed("vvvooo terms", "XacikYcbkj");
  RingTerm term = closed_term(1, x_pre, y_pre, scale);
  term.swapped = swapped;
  ring(Z, X, Y, beta, {No, No, No, Nv, Nv, Nv}, &term, 1);
}

void ten_contract_vvvooo_acik_cbkj_open(const char* Z, const char* X, const char* Y,
                                        double scale, double beta, int32_t n_i, int32_t n_j,
                                        int32_t n_k, int32_t n_a, int32_t n_b, int32_t n_c,
                                        int32_t x_code, int32_t y_code, int32_t z_code) {
  Timed timed("vvvooo terms", "XacikYcbkj");
  const RingTerm term{x_code == -1 ? -1 : 1, y_code == -1 ? -1 : 1, z_code, scale};
  ring(Z, X, Y, beta, {n_i, n_j, n_k, n_a, n_b, n_c}, &term, 1);
}

int64_t ten_ring_singles_doubles(int32_t No, int32_t Nv) {
  const int64_t nn = int64_t{Nv} * Nv, S = nn * No, vo = int64_t{Nv} * No;
  return Scratch::total({S, vo, 2 * vo, 2 * vo * No, 2 * vo * No * No, vo, nn, S});
}

namespace {

// The terms of a pair type (see ten_contract_vvvooo_acik_cbkj_pair); returns
// their number, 0 for a type that adds nothing.
int32_t pair_terms(int32_t type, double scale, RingTerm* terms) {
  if (type == 1) {
    terms[0] = {1, 1, 1, scale};
    terms[1] = {1, -1, -1, scale};
  } else if (type == -1) {
    terms[0] = {-1, 1, 1, scale};
    terms[1] = {-1, -1, -1, scale};
  } else if (type == 2) {
    terms[0] = {1, 2, 1, scale};
    terms[1] = {-1, 1, 1, -scale};
  } else {
    return 0;
  }
  return 2;
}

// The ring of ring() with Y the product of two singles, Y(c,b,k,j) =
// t(c,k) t(b,j), without forming Y: stored (c,b) it is t(c,k) t(b,j),
// stored (b,c) t(b,k) t(c,j).  With
//   u(a,i) = sum_k U(a,i,k),  U(a,i,k) = sum_c X'(a,c,i,k) t(c,k),
//   W(a,k,i,j) = sum_c X'(a,c,i,k) t(c,j),
// a term adds p u(a,i) t(b,j) + q sum_k W(a,k,i,j) t(b,k), (p, q) = (1, 0)
// for Y' as stored, (0, 1) stored (b,c), (2, -1) for 2B - B^T and (-1, 2)
// for -B + 2B^T; X' of code 2 is twice that of code 1 less that of -1.
// No^3 Nv^2 multiply-adds for the ring's No^3 Nv^3.  The owner of each X
// slice k forms the U and W of its k, the others add zeros, and every node
// forms its own Z slices from them: the same bits on any number of nodes.
void ring_singles(const char* Z, const char* X, const char* T, double beta, int32_t No, int32_t Nv,
                  const RingTerm* terms, int32_t nterms) {
  const int64_t nn = int64_t{Nv} * Nv, S = nn * No, vo = int64_t{Nv} * No, W3 = vo * No * No;
  // The X codes (1 and -1) whose u and W the terms take.
  bool code_needed[2] = {false, false};
  for (int32_t t = 0; t < nterms; ++t) {
    if (terms[t].x_op != -1) code_needed[0] = true;
    if (terms[t].x_op == -1 || terms[t].x_op == 2) code_needed[1] = true;
  }
  Scratch pool(ten_ring_singles_doubles(No, Nv));
  double* x = pool.take(S);
  double* t = pool.take(vo);
  double* u = pool.take(2 * vo);
  double* U = pool.take(2 * vo * No);
  double* W = pool.take(2 * W3);
  double* w = pool.take(vo);
  double* C = pool.take(nn);
  double* z = pool.take(S);
  read_broadcast(T, t, vo);
  // U of code q at U + q vo No + a + Nv (i + No k), W at W + q W3 + a + Nv (k + No (i + No j)).
  vec_fill(U, 0.0, 2 * vo * No);
  vec_fill(W, 0.0, 2 * W3);
  for (int32_t k = 0; k < No; ++k) {
    if (!owns(k)) continue;
    const double* xk = view_slice(X, x, S, k);
    for (int32_t q = 0; q < 2; ++q) {
      if (!code_needed[q]) continue;
      const int32_t code = q == 0 ? 1 : -1;
      for (int32_t i = 0; i < No; ++i) {
        const double* blk = xk + i * nn;
        gemm(blk, t + int64_t{Nv} * k, U + q * vo * No + vo * k + int64_t{Nv} * i, Nv, Nv, 1, code, 1, 1, 1.0, 0.0);
        gemm(blk, t, w, Nv, Nv, No, code, 1, 1, 1.0, 0.0);
        for (int32_t j = 0; j < No; ++j)
          vec_copy(W + q * W3 + Nv * (k + No * (i + int64_t{No} * j)), w + int64_t{Nv} * j, Nv);
      }
    }
  }
  sum_onto(U, 2 * vo * No, 0);
  broadcast(U, 2 * vo * No, 0);
  sum_onto(W, 2 * W3, 0);
  broadcast(W, 2 * W3, 0);
  for (int32_t q = 0; q < 2; ++q) {
    vec_fill(u + q * vo, 0.0, vo);
    for (int32_t k = 0; k < No; ++k) vec_axpy(u + q * vo, U + q * vo * No + vo * k, 1.0, vo);
  }
  for (int32_t j = 0; j < No; ++j) {
    if (!owns(j)) continue;
    start_slice(Z, z, S, j, beta);
    for (int32_t n = 0; n < nterms; ++n) {
      const RingTerm& term = terms[n];
      const int32_t op = term.y_op;
      const double p = op == 2 ? 2.0 : op == -2 ? -1.0 : op == -1 ? 0.0 : 1.0;
      const double r = op == 2 ? -1.0 : op == -2 ? 2.0 : op == -1 ? 1.0 : 0.0;
      // X' as codes 1 and -1 with their weights.
      const double xw[2] = {term.x_op == -1 ? 0.0 : term.x_op == 2 ? 2.0 : 1.0,
                            term.x_op == -1 ? 1.0 : term.x_op == 2 ? -1.0 : 0.0};
      const int32_t zc = term.z_code == -1 ? -1 : 1;
      for (int32_t i = 0; i < No; ++i) {
        // C(a,b) = sum over the codes of their weight times
        // p u(a,i) t(b,j) + r sum_k W(a,k,i,j) t(b,k).
        vec_fill(C, 0.0, nn);
        for (int32_t q = 0; q < 2; ++q) {
          if (xw[q] == 0.0) continue;
          if (r != 0.0)
            gemm(W + q * W3 + vo * (i + int64_t{No} * j), t, C, Nv, No, Nv, 1, -1, 1, xw[q] * r);
          if (p != 0.0)
            vec_rank_update(C, u + q * vo + int64_t{Nv} * i, t + int64_t{Nv} * j, Nv, Nv, 1,
                            xw[q] * p, 1.0);
        }
        double* zi = z + i * nn;
        if (zc == 1) {
          vec_axpy(zi, C, term.scale, nn);
        } else {
          for (int32_t b = 0; b < Nv; ++b)
            for (int32_t a = 0; a < Nv; ++a) zi[b + int64_t{Nv} * a] += term.scale * C[a + int64_t{Nv} * b];
        }
      }
    }
    write_slice(Z, z, S, j);
  }
}

}  // namespace

void ten_contract_vvvooo_acik_cbkj_pair(const char* Z, const char* X, const char* Y,
                                        double scale, double beta, int32_t No, int32_t Nv,
                                        int32_t type) {
  Timed timed("vvvooo terms", "XacikYcbkj");
  RingTerm terms[2];
  const int32_t n = pair_terms(type, scale, terms);
  ring(Z, X, Y, beta, {No, No, No, Nv, Nv, Nv}, terms, n);
}

void ten_contract_vvvooo_acik_ck_bj(const char* Z, const char* X, const char* T, double scale,
                                    double beta, int32_t No, int32_t Nv, int32_t z_code,
                                    int32_t x_pre, int32_t y_pre) {
  Timed timed("vvvooo terms", "XacikTckTbj");
  const RingTerm term = closed_term(z_code, x_pre, y_pre, scale);
  ring_singles(Z, X, T, beta, No, Nv, &term, 1);
}

void ten_contract_vvvooo_acik_ck_bj_pair(const char* Z, const char* X, const char* T,
                                         double scale, double beta, int32_t No, int32_t Nv,
                                         int32_t type) {
  Timed timed("vvvooo terms", "XacikTckTbj");
  RingTerm terms[2];
  const int32_t n = pair_terms(type, scale, terms);
  ring_singles(Z, X, T, beta, No, Nv, terms, n);
}

void ten_contract_vvvooo_acik_bcjk_open(const char* Z, const char* X, const char* Y,
                                        double scale, double beta, int32_t n_i, int32_t n_j,
                                        int32_t n_k, int32_t n_a, int32_t n_b, int32_t n_c,
                                        int32_t x_code, int32_t y_code, int32_t z_code) {
  Timed timed("vvvooo terms", "XacikYbcjk");
  const int64_t xb = int64_t{n_a} * n_c, yb = int64_t{n_c} * n_b, zb = int64_t{n_a} * n_b;
  const int64_t SX = xb * n_i, SY = yb * n_j, SZ = zb * n_i;
  Scratch pool({SX, yb, SZ});
  double* x = pool.take(SX);
  double* y = pool.take(yb);
  double* z = pool.take(SZ);
  for (int32_t j = 0; j < n_j; ++j) {
    start_slice(Z, z, SZ, j, beta);
    for (int32_t k = 0; k < n_k; ++k) {
      if (!owns(k)) continue;
      read_slice(X, x, SX, k);
      read_part(Y, y, SY, k, j * yb, yb);
      for (int32_t i = 0; i < n_i; ++i)
        gemm(x + i * xb, y, z + i * zb, n_a, n_c, n_b, x_code == -1 ? -1 : 1,
             y_code == -1 ? -1 : 1, z_code == -1 ? -1 : 1, scale);
    }
    finish_slice(Z, z, SZ, j);
  }
}

namespace {

// Z(a,b,i,j) := beta Z + scale sum_ck op(X(.,.,k,i)) op(Y(.,.,k,j)): X over
// i (n_k blocks of n_c x n_a), Y broadcast per j (n_k blocks of n_c x n_b,
// after its pre-operation when y_pre is 2 or -1 on square blocks).
//
// Batched course, when the pool holds two or more j: the Y blocks of one k
// and the Z blocks of one i for a batch of j side by side (each as a
// column-major block, transposed in and out where stored the other way), so
// that one product per i and k covers the batch.  Every element keeps its
// sum: beta Z, then one product over c per k in k order, so the values are
// those of the block by block course bit for bit.
//
// One batch of nb slices j (js[q]): with xall (every X slice, on several
// nodes) the node forms its own Z slices from its own Y slices over every
// i, without a message; without, the Y slices are broadcast by their
// owners, the node adds the products of its own i and the slices are
// summed onto their owners.
void caki_batch(const char* Z, const char* X, const char* Y, double scale, double beta,
                RingDims d, int32_t x_storage, int32_t y_storage, int32_t y_pre, int32_t z_code,
                const int32_t* js, int32_t nb, const double* xall, double* x, double* y,
                double* z, double* ys, double* zs) {
  const int64_t xb = int64_t{d.n_a} * d.n_c, yb = int64_t{d.n_c} * d.n_b,
                zb = int64_t{d.n_a} * d.n_b;
  const int64_t SX = xb * d.n_k, SY = yb * d.n_k, SZ = zb * d.n_i;
  // Block (a, b) of a stored (b, a) block and back, or a plain copy.
  const auto put = [](double* dst, const double* src, int64_t n, bool swap, int32_t r, int32_t c) {
    if (swap)
      transpose_into(dst, src, r, c);
    else
      vec_copy(dst, src, n);
  };
  for (int32_t q = 0; q < nb; ++q) {
    const int32_t j = js[q];
    if (owns(j)) read_slice(Y, y, SY, j);
    if (xall == nullptr) broadcast(y, SY, owner(j));
    if (y_pre == 2 || y_pre == -1) pre_op_blocks(y, d.n_c, d.n_k, y_pre);
    for (int32_t k = 0; k < d.n_k; ++k)
      put(ys + (k * nb + q) * yb, y + k * yb, yb, y_storage == -1, d.n_b, d.n_c);
    start_slice(Z, z, SZ, j, beta);
    for (int32_t i = 0; i < d.n_i; ++i)
      put(zs + (i * nb + q) * zb, z + i * zb, zb, z_code == -1, d.n_b, d.n_a);
  }
  for (int32_t i = 0; i < d.n_i; ++i) {
    const double* xi = xall;
    if (xall != nullptr) {
      xi += i * SX;
    } else {
      if (!owns(i)) continue;
      xi = view_slice(X, x, SX, i);
    }
    for (int32_t k = 0; k < d.n_k; ++k)
      gemm(xi + k * xb, ys + k * nb * yb, zs + i * nb * zb, d.n_a, d.n_c, d.n_b * nb, x_storage,
           1, 1, scale);
  }
  for (int32_t q = 0; q < nb; ++q) {
    for (int32_t i = 0; i < d.n_i; ++i)
      put(z + i * zb, zs + (i * nb + q) * zb, zb, z_code == -1, d.n_a, d.n_b);
    if (xall != nullptr)
      write_slice(Z, z, SZ, js[q]);
    else
      finish_slice(Z, z, SZ, js[q]);
  }
}

bool ring_over_i_batched(const char* Z, const char* X, const char* Y, double scale, double beta,
                         RingDims d, int32_t x_storage, int32_t y_storage, int32_t y_pre,
                         int32_t z_code) {
  const int64_t xb = int64_t{d.n_a} * d.n_c, yb = int64_t{d.n_c} * d.n_b,
                zb = int64_t{d.n_a} * d.n_b;
  const int64_t SX = xb * d.n_k, SY = yb * d.n_k, SZ = zb * d.n_i;
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  const int64_t per = SY + SZ;
  // On several nodes, every X slice on every node that owns a slice j, when
  // the pool holds them: each Z slice formed by its owner (the same
  // products, so the same bits, as on one node).
  const int32_t mine = local_count(d.n_j);
  const int64_t all = nodes() > 1 && mine > 0 ? SX * d.n_i : 0;
  const int64_t room_all = free_bytes / 8 - Scratch::total({all, SX, SY, SZ}) - 64;
  int32_t J_all = 0;
  if (nodes() > 1)
    J_all = per <= 0 ? mine : static_cast<int32_t>(std::min<int64_t>(room_all / per, mine));
  if (nodes() > 1 && agree_min(mine == 0 ? 1 : (J_all > 0 ? 1 : 0)) == 1) {
    const int32_t J = J_all > 0 ? J_all : 1;
    Scratch pool({all, SX, SY, SZ, SY * J, SZ * J});
    double* xall = pool.take(all);
    double* x = pool.take(SX);
    double* y = pool.take(SY);
    double* z = pool.take(SZ);
    double* ys = pool.take(SY * J);
    double* zs = pool.take(SZ * J);
    for (int32_t i = 0; i < d.n_i; ++i) {
      double* xi = mine > 0 ? xall + i * SX : x;
      if (owns(i)) read_slice(X, xi, SX, i);
      broadcast(xi, SX, owner(i));
    }
    std::vector<int32_t> js(static_cast<size_t>(J));
    for (int32_t l0 = 0; l0 < mine; l0 += J) {
      const int32_t nb = std::min(J, mine - l0);
      for (int32_t q = 0; q < nb; ++q) js[q] = node() + nodes() * (l0 + q);
      caki_batch(Z, X, Y, scale, beta, d, x_storage, y_storage, y_pre, z_code, js.data(), nb, xall,
                 x, y, z, ys, zs);
    }
    return true;
  }
  const int64_t room = free_bytes / 8 - Scratch::total({SX, SY, SZ}) - 64;
  // Empty slices (no virtual orbitals) keep the block by block course.
  const int32_t J =
      agree_min(static_cast<int32_t>(per <= 0 || room < 2 * per ? 1 : std::min<int64_t>(room / per, d.n_j)));
  if (J < 2) return false;
  Scratch pool({SX, SY, SZ, SY * J, SZ * J});
  double* x = pool.take(SX);
  double* y = pool.take(SY);
  double* z = pool.take(SZ);
  double* ys = pool.take(SY * J);
  double* zs = pool.take(SZ * J);
  std::vector<int32_t> js(static_cast<size_t>(J));
  for (int32_t j0 = 0; j0 < d.n_j; j0 += J) {
    const int32_t nb = std::min(J, d.n_j - j0);
    for (int32_t q = 0; q < nb; ++q) js[q] = j0 + q;
    caki_batch(Z, X, Y, scale, beta, d, x_storage, y_storage, y_pre, z_code, js.data(), nb,
               nullptr, x, y, z, ys, zs);
  }
  return true;
}

void ring_over_i(const char* Z, const char* X, const char* Y, double scale, double beta,
                 RingDims d, int32_t x_storage, int32_t y_storage, int32_t y_pre,
                 int32_t z_code) {
  if (g_ring_course == 0 &&
      ring_over_i_batched(Z, X, Y, scale, beta, d, x_storage, y_storage, y_pre, z_code))
    return;
  const int64_t xb = int64_t{d.n_a} * d.n_c, yb = int64_t{d.n_c} * d.n_b,
                zb = int64_t{d.n_a} * d.n_b;
  const int64_t SX = xb * d.n_k, SY = yb * d.n_k, SZ = zb * d.n_i;
  Scratch pool({SX, SY, SZ});
  double* x = pool.take(SX);
  double* y = pool.take(SY);
  double* z = pool.take(SZ);
  for (int32_t j = 0; j < d.n_j; ++j) {
    if (owns(j)) read_slice(Y, y, SY, j);
    start_slice(Z, z, SZ, j, beta);
    broadcast(y, SY, owner(j));
    if (y_pre == 2 || y_pre == -1) pre_op_blocks(y, d.n_c, d.n_k, y_pre);
    for (int32_t i = 0; i < d.n_i; ++i) {
      if (!owns(i)) continue;
      read_slice(X, x, SX, i);
      for (int32_t k = 0; k < d.n_k; ++k)
        gemm(x + k * xb, y + k * yb, z + i * zb, d.n_a, d.n_c, d.n_b, x_storage, y_storage,
             z_code == -1 ? -1 : 1, scale);
    }
    finish_slice(Z, z, SZ, j);
  }
}

}  // namespace

void ten_contract_vvvooo_caki_cbkj(const char* Z, const char* X, const char* Y, double scale,
                                   double beta, int32_t No, int32_t Nv, int32_t z_code,
                                   int32_t x_code, int32_t y_pre) {
  Timed timed("vvvooo terms", "XcakiYcbkj");
  ring_over_i(Z, X, Y, scale, beta, {No, No, No, Nv, Nv, Nv}, x_code == -1 ? 1 : -1, 1, y_pre,
              z_code);
}

void ten_contract_vvvooo_caki_cbkj_open(const char* Z, const char* X, const char* Y,
                                        double scale, double beta, int32_t n_i, int32_t n_j,
                                        int32_t n_k, int32_t n_a, int32_t n_b, int32_t n_c,
                                        int32_t x_code, int32_t y_code, int32_t z_code) {
  Timed timed("vvvooo terms", "XacikYcbkj");
  // The X code is negated: code 1 reads the stored (c,a) block transposed.
  ring_over_i(Z, X, Y, scale, beta, {n_i, n_j, n_k, n_a, n_b, n_c}, -x_code == -1 ? -1 : 1,
              y_code == -1 ? -1 : 1, 0, z_code);
}

void ten_contract_vvvooo_abck_ckij(const char* Z, const char* X, const char* Y, double scale,
                                   int32_t No, int32_t Nv) {
  ten_contract_vvvooo_abck_ckij_open(Z, X, Y, scale, No, No, Nv, Nv);
}

namespace {

// Z(a,b,i,j) += scale sum_ck X(a,b,c,k) Y(c,k,i,j) for a batch of j per
// product: the Y and Z slices of the batch side by side, and for each owned
// k one product Z[(a,b),(i,j)] += X[(a,b),c] B[c,(i,j)] with B(c,i,j) =
// Y(c,k,i,j).  Each element keeps its sum (Z, then one product over c per k
// in k order), so the values are those of one product per j and k bit for
// bit, while each X slice is read once per batch instead of once per j.
// Returns false, having done nothing, when the pool holds fewer than two j.
bool abck_batched(const char* Z, const char* X, const char* Y, double scale, int32_t n_i,
                  int32_t n_jk, int32_t n_ac, int32_t n_b) {
  const int64_t vb = int64_t{n_ac} * n_b, SX = vb * n_ac, SY = int64_t{n_ac} * n_jk * n_i,
                SZ = vb * n_i, SB = int64_t{n_ac} * n_i;
  const int32_t J = batch_from_pool(Scratch::total({SX}), SY + SZ + SB, n_jk);
  if (J < 2 || vb > kMaxDim || int64_t{n_i} * J > kMaxDim) return false;
  Scratch pool({SX, SY * J, SZ * J, SB * J});
  double* x = pool.take(SX);
  double* y = pool.take(SY * J);
  double* z = pool.take(SZ * J);
  double* B = pool.take(SB * J);
  for (int32_t j0 = 0; j0 < n_jk; j0 += J) {
    const int32_t nb = std::min(J, n_jk - j0);
    for (int32_t q = 0; q < nb; ++q) {
      const int32_t j = j0 + q;
      if (owns(j)) read_slice(Y, y + q * SY, SY, j);
      start_slice(Z, z + q * SZ, SZ, j, 1.0);
      broadcast(y + q * SY, SY, owner(j));
    }
    for (int32_t k = 0; k < n_jk; ++k) {
      if (!owns(k)) continue;
      const double* xk = view_slice(X, x, SX, k);
      for (int32_t q = 0; q < nb; ++q)
        for (int32_t i = 0; i < n_i; ++i)
          vec_copy(B + SB * q + int64_t{n_ac} * i, y + q * SY + (int64_t{n_jk} * i + k) * n_ac, n_ac);
      gemm(xk, B, z, static_cast<int32_t>(vb), n_ac, n_i * nb, 1, 1, 1, scale);
    }
    for (int32_t q = 0; q < nb; ++q) finish_slice(Z, z + q * SZ, SZ, j0 + q);
  }
  return true;
}

}  // namespace

void ten_contract_vvvooo_abck_ckij_open(const char* Z, const char* X, const char* Y,
                                        double scale, int32_t n_i, int32_t n_jk, int32_t n_ac,
                                        int32_t n_b) {
  Timed timed("vvvooo terms", "XabckYckij");
  if (g_ring_course == 0 && abck_batched(Z, X, Y, scale, n_i, n_jk, n_ac, n_b)) return;
  // Z(a,b,i,j) += scale sum_ck X(a,b,c,k) Y(c,k,i,j): X n_jk slices of n_ac
  // blocks n_ac x n_b; Y n_jk slices of n_i blocks n_ac x n_jk.
  const int64_t vb = int64_t{n_ac} * n_b, SX = vb * n_ac, SY = int64_t{n_ac} * n_jk * n_i,
                SZ = vb * n_i;
  Scratch pool({SX, SY, SZ, int64_t{n_ac} * n_i});
  double* x = pool.take(SX);
  double* y = pool.take(SY);
  double* z = pool.take(SZ);
  double* B = pool.take(int64_t{n_ac} * n_i);
  for (int32_t j = 0; j < n_jk; ++j) {
    if (owns(j)) read_slice(Y, y, SY, j);
    start_slice(Z, z, SZ, j, 1.0);
    broadcast(y, SY, owner(j));
    for (int32_t k = 0; k < n_jk; ++k) {
      if (!owns(k)) continue;
      read_slice(X, x, SX, k);
      // B(c,i) = Y(c,k,i,j).
      for (int32_t i = 0; i < n_i; ++i)
        vec_copy(B + int64_t{n_ac} * i, y + (int64_t{n_jk} * i + k) * n_ac, n_ac);
      gemm(x, B, z, static_cast<int32_t>(vb), n_ac, n_i, 1, 1, 1, scale);
    }
    finish_slice(Z, z, SZ, j);
  }
}

void ten_contract_vvvooo_back_ckji_open(const char* Z, const char* X, const char* Y,
                                        double scale, int32_t n_ik, int32_t n_j, int32_t n_a,
                                        int32_t n_bc) {
  Timed timed("vvvooo terms", "XabckYckij");
  // Z(a,b,i,j) += scale sum_ck X(b,a,c,k) Y(c,k,j,i): X n_ik slices (k) of
  // n_bc blocks n_bc x n_a; Y n_ik slices (i) of n_j blocks n_bc x n_ik.
  const int64_t vb = int64_t{n_a} * n_bc, SX = vb * n_bc, yb = int64_t{n_bc} * n_ik,
                SY = yb * n_j, SZ = vb * n_ik, G = yb * n_ik;
  Scratch pool({SX, SX, SZ, G, int64_t{n_bc} * n_ik});
  double* x = pool.take(SX);
  double* xt = pool.take(SX);
  double* z = pool.take(SZ);
  double* g = pool.take(G);
  double* B = pool.take(int64_t{n_bc} * n_ik);
  for (int32_t j = 0; j < n_j; ++j) {
    // g(c,k,i) = Y(c,k,j,i) gathered from the owners of i.
    vec_fill(g, 0.0, G);
    for (int32_t i = 0; i < n_ik; ++i) {
      if (!owns(i)) continue;
      read_part(Y, g + i * yb, SY, i, j * yb, yb);
    }
    sum_onto(g, G, owner(j));
    broadcast(g, G, owner(j));
    start_slice(Z, z, SZ, j, 1.0);
    for (int32_t k = 0; k < n_ik; ++k) {
      if (!owns(k)) continue;
      read_slice(X, x, SX, k);
      for (int32_t c = 0; c < n_bc; ++c) transpose_into(xt + c * vb, x + c * vb, n_bc, n_a);
      for (int32_t i = 0; i < n_ik; ++i)
        vec_copy(B + int64_t{n_bc} * i, g + i * yb + int64_t{n_bc} * k, n_bc);
      gemm(xt, B, z, static_cast<int32_t>(vb), n_bc, n_ik, 1, 1, 1, scale);
    }
    finish_slice(Z, z, SZ, j);
  }
}

// The four pair views of a ring R(a,b,i,j) = sum_ck X'(a,c,i,k) Y'(c,b,k,j)
// contracted with singles, without forming R:
//   V1(a,i) = sum_bj R(a,b,i,j) t(b,j) = sum_ck X'(a,c,i,k) u(c,k),
//             u(c,k) = sum_bj Y'(c,b,k,j) t(b,j);
//   V2(a,i) = sum_bj R(b,a,j,i) t(b,j) = sum_ck w(c,k) Y'(c,a,k,i),
//             w(c,k) = sum_bj X'(b,c,j,k) t(b,j);
//   V3(a,i) = sum_bj R(b,a,i,j) t(b,j) = sum_kjc W(c,i,k,j) Y'(c,a,k,j),
//             W(c,i,k,j) = sum_b X'(b,c,i,k) t(b,j);
//   V4(a,i) = sum_bj R(a,b,j,i) t(b,j) = sum_kjc X'(a,c,j,k) W'(c,j,i,k),
//             W'(c,j,i,k) = sum_b Y'(c,b,k,i) t(b,j).
// Every view is a sum of products of one-slice operands with the singles:
// No^3 Nv^2 multiply-adds for V3 and V4, No^2 Nv^2 for V1 and V2.
void ten_ring_views_bj(const char* G, const char* X, const char* Y, const char* T, double scale,
                       const double* weights, int32_t x_pre, int32_t y_pre, int32_t No, int32_t Nv) {
  Timed timed("vvvooo terms", "XacikYcbkjTbj");
  const int64_t nn = int64_t{Nv} * Nv, S = nn * No, N4 = S * No, vo = int64_t{Nv} * No;
  Scratch pool({N4, N4, vo, vo, vo, vo, vo, vo * No});
  double* x = pool.take(N4);
  double* y = pool.take(N4);
  double* t = pool.take(vo);
  double* g = pool.take(vo);
  double* u = pool.take(vo);
  double* w = pool.take(vo);
  double* view = pool.take(vo);
  double* W = pool.take(vo * No);
  // Both records whole on every node; the master forms the sums (the same
  // bits on any number of nodes).
  for (int32_t k = 0; k < No; ++k) {
    if (owns(k)) {
      read_slice(X, x + k * S, S, k);
      read_slice(Y, y + k * S, S, k);
    }
    broadcast(x + k * S, S, owner(k));
    broadcast(y + k * S, S, owner(k));
  }
  if (!master()) return;
  pre_op_blocks(x, Nv, int64_t{No} * No, x_pre);
  pre_op_blocks(y, Nv, int64_t{No} * No, y_pre);
  read_all(T, t, vo);
  vec_fill(g, 0.0, vo);
  // X'(a,c,i,k) at x + nn (i + No k), Y'(c,b,k,j) at y + nn (k + No j).
  const auto xb = [&](int32_t i, int32_t k) { return x + nn * (i + int64_t{No} * k); };
  const auto yb = [&](int32_t k, int32_t j) { return y + nn * (k + int64_t{No} * j); };
  if (weights[0] != 0.0) {
    vec_fill(u, 0.0, vo);
    vec_fill(view, 0.0, vo);
    for (int32_t k = 0; k < No; ++k)
      for (int32_t j = 0; j < No; ++j) gemm(yb(k, j), t + int64_t{Nv} * j, u + int64_t{Nv} * k, Nv, Nv, 1, 1, 1, 1, 1.0);
    for (int32_t i = 0; i < No; ++i)
      for (int32_t k = 0; k < No; ++k) gemm(xb(i, k), u + int64_t{Nv} * k, view + int64_t{Nv} * i, Nv, Nv, 1, 1, 1, 1, 1.0);
    vec_axpy(g, view, weights[0], vo);
  }
  if (weights[1] != 0.0) {
    vec_fill(w, 0.0, vo);
    vec_fill(view, 0.0, vo);
    for (int32_t k = 0; k < No; ++k)
      for (int32_t j = 0; j < No; ++j) gemm(xb(j, k), t + int64_t{Nv} * j, w + int64_t{Nv} * k, Nv, Nv, 1, -1, 1, 1, 1.0);
    for (int32_t i = 0; i < No; ++i)
      for (int32_t k = 0; k < No; ++k) gemm(yb(k, i), w + int64_t{Nv} * k, view + int64_t{Nv} * i, Nv, Nv, 1, -1, 1, 1, 1.0);
    vec_axpy(g, view, weights[1], vo);
  }
  if (weights[2] != 0.0) {
    // Per k: W((c,i), j) = X'_k^T t as one product, then per j the
    // (c, i) block against Y'(c,a,k,j).
    vec_fill(view, 0.0, vo);
    for (int32_t k = 0; k < No; ++k) {
      gemm(xb(0, k), t, W, static_cast<int32_t>(vo), Nv, No, -1, 1, 1, 1.0, 0.0);
      for (int32_t j = 0; j < No; ++j) gemm(yb(k, j), W + vo * j, view, Nv, Nv, No, -1, 1, 1, 1.0);
    }
    vec_axpy(g, view, weights[2], vo);
  }
  if (weights[3] != 0.0) {
    // Per k: W'((c,j), i) = Y'(c,b,k,i) t(b,j) block by block, then one
    // product of X'_k (a, (c,j)) with it.
    vec_fill(view, 0.0, vo);
    for (int32_t k = 0; k < No; ++k) {
      for (int32_t i = 0; i < No; ++i) gemm(yb(k, i), t, W + vo * i, Nv, Nv, No, 1, 1, 1, 1.0, 0.0);
      gemm(x + S * k, W, view, Nv, static_cast<int32_t>(vo), No, 1, 1, 1, 1.0);
    }
    vec_axpy(g, view, weights[3], vo);
  }
  double* z = u;
  read_all(G, z, vo);
  vec_axpy(z, g, scale, vo);
  write_all(G, z, vo);
}

}  // namespace kelvane
