// Four-occupied intermediates Z(i,j,k,l) and the three-occupied and
// three-virtual intermediates (vooo Z(a,k,i,j) and Z(a,i,j,k), vvvo
// Z(a,b,c,i)).
#include <algorithm>

#include "correlation/tensor/frame.h"
#include "correlation/tensor/kernels/kernels.h"

namespace kelvane {

using namespace tensor;

namespace {

constexpr int64_t kMaxProductDim = int64_t{1} << 30;

// Copies an r x c sub-matrix with column stride ld out of (in = true) or
// into a dense r x c matrix M.
inline void copy_strided(double* M, double* base, int32_t r, int32_t c, int64_t ld, bool out) {
  for (int32_t q = 0; q < c; ++q) {
    if (out) vec_copy(M + int64_t{r} * q, base + ld * q, r);
    else vec_copy(base + ld * q, M + int64_t{r} * q, r);
  }
}

// Z(k,l,i,j) := beta Z + scale sum_ab X(a,b,k,l) Y~(a,b,i,j): X, Y n_jl
// slices of n_ik blocks of n_a x n_b; Z n_jl slices of n_ik blocks of
// n_ik x n_jl.
//
// The products of one j (its Y~ slice at y, Z slice at z) for every l from
// xall, or for the node's own l read from X: each element of Z takes one
// product, whichever node forms it.
void abkl_products(const char* X, const double* xall, double* x, const double* y, double* z,
                   double* s, double scale, int32_t n_ik, int32_t n_jl, int32_t n_a, int32_t n_b) {
  const int64_t B = int64_t{n_a} * n_b, S = B * n_ik, zb = int64_t{n_ik} * n_jl;
  for (int32_t l = 0; l < n_jl; ++l) {
    const double* xl = xall != nullptr ? xall + l * S : x;
    if (xall == nullptr) {
      if (!owns(l)) continue;
      read_slice(X, x, S, l);
    }
    // S(k,i) = Z(k,l,i,j): rows k at column stride zb from l n_ik.
    copy_strided(s, z + int64_t{n_ik} * l, n_ik, n_ik, zb, true);
    gemm(xl, y, s, n_ik, static_cast<int32_t>(B), n_ik, -1, 1, 1, scale);
    copy_strided(s, z + int64_t{n_ik} * l, n_ik, n_ik, zb, false);
  }
}

// The course of abkl_abij(): 0 batched where the pool holds it, 1 always
// one product per j and l.
int32_t g_abkl_course = 0;

// The products of abkl_products() for a batch of j per product: the Y~ and
// Z slices of the batch side by side, and for each owned l one product
// S[k,(i,j)] += X[k,ab] Y~[ab,(i,j)] over the batch, S(k,i,j) = Z(k,l,i,j).
// Each element keeps its sum (Z scaled by beta, then one product over ab),
// so the values are those of one product per j and l bit for bit, while
// each X slice is read once per batch instead of once per j.  Returns
// false, having done nothing, when the pool holds fewer than two j.
bool abkl_batched(const char* Z, const char* X, const char* Y, double scale, double beta,
                  int32_t n_ik, int32_t n_jl, int32_t n_a, int32_t n_b, bool adapt) {
  const int64_t B = int64_t{n_a} * n_b, S = B * n_ik, zb = int64_t{n_ik} * n_jl, SZ = zb * n_ik,
                ns = int64_t{n_ik} * n_ik;
  const int32_t J = batch_from_pool(Scratch::total({S}), S + SZ + ns, n_jl);
  if (J < 2 || B > kMaxProductDim || int64_t{n_ik} * J > kMaxProductDim) return false;
  Scratch pool({S, S * J, SZ * J, ns * J});
  double* x = pool.take(S);
  double* y = pool.take(S * J);
  double* z = pool.take(SZ * J);
  double* s = pool.take(ns * J);
  for (int32_t j0 = 0; j0 < n_jl; j0 += J) {
    const int32_t nb = std::min(J, n_jl - j0);
    for (int32_t q = 0; q < nb; ++q) {
      const int32_t j = j0 + q;
      if (owns(j)) read_slice(Y, y + q * S, S, j);
      start_slice(Z, z + q * SZ, SZ, j, beta);
      broadcast(y + q * S, S, owner(j));
      if (adapt) pre_op_blocks(y + q * S, n_a, n_ik, 2);
    }
    for (int32_t l = 0; l < n_jl; ++l) {
      if (!owns(l)) continue;
      const double* xl = view_slice(X, x, S, l);
      for (int32_t q = 0; q < nb; ++q) copy_strided(s + ns * q, z + q * SZ + int64_t{n_ik} * l, n_ik, n_ik, zb, true);
      gemm(xl, y, s, n_ik, static_cast<int32_t>(B), n_ik * nb, -1, 1, 1, scale);
      for (int32_t q = 0; q < nb; ++q) copy_strided(s + ns * q, z + q * SZ + int64_t{n_ik} * l, n_ik, n_ik, zb, false);
    }
    for (int32_t q = 0; q < nb; ++q) finish_slice(Z, z + q * SZ, SZ, j0 + q);
  }
  return true;
}

void abkl_abij(const char* Z, const char* X, const char* Y, double scale, double beta,
               int32_t n_ik, int32_t n_jl, int32_t n_a, int32_t n_b, bool adapt) {
  Timed timed("vvoooo terms", "XabklYabij");
  const int64_t B = int64_t{n_a} * n_b, S = B * n_ik, zb = int64_t{n_ik} * n_jl, SZ = zb * n_ik,
                ns = int64_t{n_ik} * n_ik;
  // On several nodes, when the pool holds every X slice: each X slice
  // broadcast once and each Z slice formed by its owner from its own Y
  // slice, with no partial slice summed (the same bits).
  const int32_t mine = local_count(n_jl);
  const int64_t nx = nodes() > 1 && mine > 0 ? S * n_jl : 0;
  const bool owned = nodes() > 1 && every_node_has_room(Scratch::total({nx, S, S, SZ, ns}) + 64);
  if (!owned && g_abkl_course == 0 && abkl_batched(Z, X, Y, scale, beta, n_ik, n_jl, n_a, n_b, adapt)) return;
  Scratch pool({owned ? nx : 0, S, S, SZ, ns});
  double* xall = owned ? pool.take(nx) : nullptr;
  double* x = pool.take(S);
  double* y = pool.take(S);
  double* z = pool.take(SZ);
  double* s = pool.take(ns);
  if (owned) {
    for (int32_t l = 0; l < n_jl; ++l) {
      double* xl = mine > 0 ? xall + l * S : x;
      if (owns(l)) read_slice(X, xl, S, l);
      broadcast(xl, S, owner(l));
    }
    for (int32_t jo = 0; jo < mine; ++jo) {
      const int32_t j = node() + nodes() * jo;
      read_slice(Y, y, S, j);
      start_slice(Z, z, SZ, j, beta);
      if (adapt) pre_op_blocks(y, n_a, n_ik, 2);
      abkl_products(X, xall, x, y, z, s, scale, n_ik, n_jl, n_a, n_b);
      write_slice(Z, z, SZ, j);
    }
    return;
  }
  for (int32_t j = 0; j < n_jl; ++j) {
    if (owns(j)) read_slice(Y, y, S, j);
    start_slice(Z, z, SZ, j, beta);
    broadcast(y, S, owner(j));
    if (adapt) pre_op_blocks(y, n_a, n_ik, 2);
    abkl_products(X, nullptr, x, y, z, s, scale, n_ik, n_jl, n_a, n_b);
    finish_slice(Z, z, SZ, j);
  }
}

// Z(i,j,k,l) := sum_cd Y(c,i) X(c,d,k,l) W(d,j) [+ swap]: X n_jl slices of
// n_ik blocks of n_c x n_d; Y n_c x n_ik; W n_d x n_jl.
void cdkl_ci_dj(const char* Z, const char* X, const char* Y, const char* W, int32_t n_ik,
                int32_t n_jl, int32_t n_c, int32_t n_d, bool swap) {
  const int64_t xb = int64_t{n_c} * n_d, SX = xb * n_ik, zb = int64_t{n_ik} * n_jl, SZ = zb * n_ik,
                ny = int64_t{n_c} * n_ik, nw = int64_t{n_d} * n_jl, np = int64_t{n_c} * n_jl;
  Scratch pool({SX, SZ, ny, nw, np});
  double* x = pool.take(SX);
  double* z = pool.take(SZ);
  double* y = pool.take(ny);
  double* w = pool.take(nw);
  double* P = pool.take(np);
  read_broadcast(Y, y, ny);
  read_broadcast(W, w, nw);
  for (int32_t l = 0; l < n_jl; ++l) {
    if (!owns(l)) continue;
    read_slice(X, x, SX, l);
    for (int32_t k = 0; k < n_ik; ++k) {
      gemm(x + k * xb, w, P, n_c, n_d, n_jl, 1, 1, 1, 1.0, 0.0);
      gemm(y, P, z + k * zb, n_ik, n_c, n_jl, -1, 1, 1, 1.0, 0.0);
      if (swap) {
        gemm(x + k * xb, y, P, n_c, n_d, n_ik, 1, 1, 1, 1.0, 0.0);
        gemm(w, P, z + k * zb, n_jl, n_c, n_ik, -1, 1, 1, 1.0, 1.0);
      }
    }
    write_slice(Z, z, SZ, l);
  }
}

}  // namespace

void ten_abkl_select_course(int32_t which) { g_abkl_course = which == 1 ? 1 : 0; }

void ten_contract_vvoooo_abkl_abij(const char* Z, const char* X, const char* Y, double scale,
                                   double beta, int32_t No, int32_t Nv, int32_t mode) {
  abkl_abij(Z, X, Y, scale, beta, No, No, Nv, Nv, mode == -2);
}

void ten_contract_vvoooo_abkl_abij_open(const char* Z, const char* X, const char* Y,
                                        double scale, double beta, int32_t n_ik, int32_t n_jl,
                                        int32_t n_a, int32_t n_b) {
  abkl_abij(Z, X, Y, scale, beta, n_ik, n_jl, n_a, n_b, false);
}

void ten_contract_vvoooo_cdkl_ci_dj(const char* Z, const char* X, const char* Y, const char* W,
                                    int32_t No, int32_t Nv, int32_t flag) {
  cdkl_ci_dj(Z, X, Y, W, No, No, Nv, Nv, flag != 0);
}

void ten_contract_vvoooo_cdkl_ci_dj_open(const char* Z, const char* X, const char* Y,
                                         const char* W, int32_t n_ik, int32_t n_jl, int32_t n_c,
                                         int32_t n_d) {
  cdkl_ci_dj(Z, X, Y, W, n_ik, n_jl, n_c, n_d, false);
}

void ten_contract_voooo_cjkl_ci(const char* Z, const char* X, const char* Y, double scale,
                                int32_t No, int32_t Nv) {
  ten_contract_voooo_cjkl_ci_open(Z, X, Y, scale, No, No, Nv);
}

void ten_contract_voooo_cjkl_ci_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_i, int32_t n_l, int32_t n_c) {
  const int64_t q = int64_t{n_i} * n_l, SX = int64_t{n_c} * q, SZ = int64_t{n_i} * q,
                ny = int64_t{n_c} * n_i;
  Scratch pool({SX, SZ, ny});
  double* x = pool.take(SX);
  double* z = pool.take(SZ);
  double* y = pool.take(ny);
  read_broadcast(Y, y, ny);
  for (int32_t l = 0; l < n_l; ++l) {
    if (!owns(l)) continue;
    read_slice(X, x, SX, l);
    gemm(y, x, z, n_i, n_c, static_cast<int32_t>(q), -1, 1, 1, scale, 0.0);
    write_slice(Z, z, SZ, l);
  }
}

void ten_contract_voooo_cilk_cj_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_ik, int32_t n_jl, int32_t n_c) {
  const int64_t xb = int64_t{n_c} * n_ik, SX = xb * n_jl, zb = int64_t{n_ik} * n_jl,
                SZ = zb * n_ik, ny = int64_t{n_c} * n_jl;
  Scratch pool({xb, SZ, ny});
  double* x = pool.take(xb);
  double* z = pool.take(SZ);
  double* y = pool.take(ny);
  read_broadcast(Y, y, ny);
  for (int32_t l = 0; l < n_jl; ++l) {
    start_slice(Z, z, SZ, l, 1.0);
    for (int32_t k = 0; k < n_ik; ++k) {
      if (!owns(k)) continue;
      read_part(X, x, SX, k, l * xb, xb);
      gemm(x, y, z + k * zb, n_ik, n_c, n_jl, -1, 1, 1, scale);
    }
    finish_slice(Z, z, SZ, l);
  }
}

// ------------------------------------------------------------ vooo rings
void ten_contract_vvoooo_bikl_bajl(const char* Z, const char* X, const char* Y, int32_t No,
                                   int32_t Nv) {
  Timed timed("vvoooo terms", "XbiklYbajl");
  const int64_t xb = int64_t{Nv} * No, SX = xb * No, nn = int64_t{Nv} * Nv, SY = nn * No;
  Scratch pool({SX, SX, SY, xb});
  double* x = pool.take(SX);
  double* z = pool.take(SX);
  double* y = pool.take(SY);
  double* M = pool.take(xb);
  for (int32_t j = 0; j < No; ++j) {
    vec_fill(z, 0.0, SX);
    for (int32_t l = 0; l < No; ++l) {
      if (!owns(l)) continue;
      read_slice(X, x, SX, l);
      read_slice(Y, y, SY, l);
      for (int32_t i = 0; i < No; ++i) {
        // M(b,k) = X(b,i,k,l).
        copy_strided(M, x + int64_t{Nv} * i, Nv, No, xb, true);
        gemm(y + j * nn, M, z + i * xb, Nv, Nv, No, -1, 1, 1, 1.0);
      }
      copy_strided(M, x + int64_t{Nv} * j, Nv, No, xb, true);
      for (int32_t i = 0; i < No; ++i) gemm(y + i * nn, M, z + i * xb, Nv, Nv, No, 1, 1, 1, 1.0);
    }
    finish_slice(Z, z, SX, j);
  }
}

namespace {
// Z(a,k,i,j) := -sum_bl [2Y(a,b,i,l) - Y(b,a,i,l)] G(b,l,k) for each j, with
// G(b,l,k) = X(b,j,k,l) or, `swapped`, X(b,j,l,k); X over its last index.
void vvoooo_ring_abil(const char* Z, const char* X, const char* Y, int32_t No, int32_t Nv, bool swapped) {
  Timed timed("vvoooo terms", swapped ? "XbjlkYabil" : "XbjklYabil");
  const int64_t xb = int64_t{Nv} * No, SX = xb * No, nn = int64_t{Nv} * Nv, SY = nn * No;
  Scratch pool({SX, SX, SY, SX, xb});
  double* x = pool.take(SX);
  double* z = pool.take(SX);
  double* y = pool.take(SY);
  double* G = pool.take(SX);
  double* M = pool.take(xb);
  for (int32_t j = 0; j < No; ++j) {
    vec_fill(G, 0.0, SX);
    for (int32_t s = 0; s < No; ++s) {
      if (!owns(s)) continue;
      read_slice(X, x, SX, s);
      // Slice s is l (plain) or k (swapped); t runs over the other index.
      for (int32_t t = 0; t < No; ++t) {
        const int32_t l = swapped ? t : s, k = swapped ? s : t;
        vec_copy(G + int64_t{Nv} * l + xb * k, x + t * xb + int64_t{Nv} * j, Nv);
      }
    }
    sum_onto(G, SX, owner(j));
    broadcast(G, SX, owner(j));
    vec_fill(z, 0.0, SX);
    for (int32_t l = 0; l < No; ++l) {
      if (!owns(l)) continue;
      read_slice(Y, y, SY, l);
      // M(b,k) = G(b,l,k).
      copy_strided(M, G + int64_t{Nv} * l, Nv, No, xb, true);
      for (int32_t i = 0; i < No; ++i) {
        pre_op(y + i * nn, Nv, 2);
        gemm(y + i * nn, M, z + i * xb, Nv, Nv, No, 1, 1, 1, -1.0);
      }
    }
    finish_slice(Z, z, SX, j);
  }
}
}  // namespace

void ten_contract_vvoooo_bjkl_abil(const char* Z, const char* X, const char* Y, int32_t No,
                                   int32_t Nv) {
  vvoooo_ring_abil(Z, X, Y, No, Nv, false);
}

void ten_contract_vvoooo_bjlk_abil(const char* Z, const char* X, const char* Y, int32_t No,
                                   int32_t Nv) {
  vvoooo_ring_abil(Z, X, Y, No, Nv, true);
}

namespace {

// Z(a,k,i,j) := beta Z + scale sum_bl X~ Y~: Z n_jk slices (j) of n_i
// blocks (i) of n_a x n_jk.  form 0: X(b,i,l,k) Y(b,a,l,j), X over k;
// form 1: X(b,i,k,l) Y(a,b,l,j), X over l.
void vooo_ring_open(const char* Z, const char* X, const char* Y, double scale, double beta,
                    int32_t n_i, int32_t n_jk, int32_t n_l, int32_t n_a, int32_t n_b,
                    int32_t form) {
  Timed timed("vvoooo terms", "XbilkYbalj");
  const int64_t zb = int64_t{n_a} * n_jk, SZ = zb * n_i, yb = int64_t{n_b} * n_a, SY = yb * n_l,
                xb = int64_t{n_b} * n_i, SX = xb * (form == 0 ? n_l : n_jk),
                ns = int64_t{n_a} * n_i;
  Scratch pool({SZ, SY, SX, ns});
  double* z = pool.take(SZ);
  double* y = pool.take(SY);
  double* x = pool.take(SX);
  double* s = pool.take(ns);
  const int32_t n_outer = form == 0 ? n_jk : n_l;
  for (int32_t j = 0; j < n_jk; ++j) {
    if (owns(j)) read_slice(Y, y, SY, j);
    start_slice(Z, z, SZ, j, beta);
    broadcast(y, SY, owner(j));
    for (int32_t o = 0; o < n_outer; ++o) {
      if (!owns(o)) continue;
      read_slice(X, x, SX, o);
      if (form == 0) {
        // k = o: S(a,i) = Z(a,k,i,j) += scale Y(.,.,l,j)^T X(.,.,l,k).
        copy_strided(s, z + int64_t{n_a} * o, n_a, n_i, zb, true);
        for (int32_t l = 0; l < n_l; ++l)
          gemm(y + l * yb, x + l * xb, s, n_a, n_b, n_i, -1, 1, 1, scale);
        copy_strided(s, z + int64_t{n_a} * o, n_a, n_i, zb, false);
      } else {
        // l = o: for each k, S(a,i) = Z(a,k,i,j) += scale Y(.,.,l,j) X(.,.,k,l).
        for (int32_t k = 0; k < n_jk; ++k) {
          copy_strided(s, z + int64_t{n_a} * k, n_a, n_i, zb, true);
          gemm(y + o * yb, x + k * xb, s, n_a, n_b, n_i, 1, 1, 1, scale);
          copy_strided(s, z + int64_t{n_a} * k, n_a, n_i, zb, false);
        }
      }
    }
    finish_slice(Z, z, SZ, j);
  }
}

}  // namespace

void ten_contract_vvoooo_bilk_balj_open(const char* Z, const char* X, const char* Y,
                                        double scale, double beta, int32_t n_i, int32_t n_jk,
                                        int32_t n_l, int32_t n_a, int32_t n_b) {
  vooo_ring_open(Z, X, Y, scale, beta, n_i, n_jk, n_l, n_a, n_b, 0);
}

void ten_contract_vvoooo_bikl_ablj_open(const char* Z, const char* X, const char* Y,
                                        double scale, double beta, int32_t n_i, int32_t n_jk,
                                        int32_t n_l, int32_t n_a, int32_t n_b) {
  vooo_ring_open(Z, X, Y, scale, beta, n_i, n_jk, n_l, n_a, n_b, 1);
}

void ten_contract_vvoooo_bjlk_abil_open(const char* Z, const char* X, const char* Y,
                                        double scale, double beta, int32_t n_i, int32_t n_jk,
                                        int32_t n_l, int32_t n_a, int32_t n_b) {
  Timed timed("vvoooo terms", "XbjlkYabil");
  const int64_t zb = int64_t{n_a} * n_jk, SZ = zb * n_i, xb = int64_t{n_b} * n_jk,
                SX = xb * n_l, yb = int64_t{n_a} * n_b, SY = yb * n_i,
                G = int64_t{n_b} * n_l * n_jk;
  Scratch pool({SZ, SX, SY, G, xb});
  double* z = pool.take(SZ);
  double* x = pool.take(SX);
  double* y = pool.take(SY);
  double* g = pool.take(G);
  double* M = pool.take(xb);
  const int64_t ldg = int64_t{n_b} * n_l;
  for (int32_t j = 0; j < n_jk; ++j) {
    start_slice(Z, z, SZ, j, beta);
    // g(b,l,k) = X(b,j,l,k).
    vec_fill(g, 0.0, G);
    for (int32_t k = 0; k < n_jk; ++k) {
      if (!owns(k)) continue;
      read_slice(X, x, SX, k);
      for (int32_t l = 0; l < n_l; ++l)
        vec_copy(g + int64_t{n_b} * l + ldg * k, x + l * xb + int64_t{n_b} * j, n_b);
    }
    sum_onto(g, G, owner(j));
    broadcast(g, G, owner(j));
    for (int32_t l = 0; l < n_l; ++l) {
      if (!owns(l)) continue;
      read_slice(Y, y, SY, l);
      // M(b,k) = g(b,l,k).
      copy_strided(M, g + int64_t{n_b} * l, n_b, n_jk, ldg, true);
      for (int32_t i = 0; i < n_i; ++i) gemm(y + i * yb, M, z + i * zb, n_a, n_b, n_jk, 1, 1, 1, scale);
    }
    finish_slice(Z, z, SZ, j);
  }
}

namespace {

void abjk_cijk(const char* Z, const char* X, const char* Y, double scale, int32_t n_j,
               int32_t n_ik, int32_t n_ac, int32_t n_b, bool adapt) {
  Timed timed("vvvooo terms", "XabjkYcijk");
  const int64_t B = int64_t{n_ac} * n_b, SX = B * n_j, SZ = B * n_ac, yb = int64_t{n_ac} * n_ik,
                SY = yb * n_j, nm = int64_t{n_ac} * n_j;
  Scratch pool({SX, SZ, SY, nm});
  double* x = pool.take(SX);
  double* z = pool.take(SZ);
  double* y = pool.take(SY);
  double* M = pool.take(nm);
  for (int32_t i = 0; i < n_ik; ++i) {
    start_slice(Z, z, SZ, i, 1.0);
    for (int32_t k = 0; k < n_ik; ++k) {
      if (!owns(k)) continue;
      read_slice(X, x, SX, k);
      if (adapt) pre_op_blocks(x, n_ac, n_j, 2);
      read_slice(Y, y, SY, k);
      // M(c,j) = Y(c,i,j,k).
      copy_strided(M, y + int64_t{n_ac} * i, n_ac, n_j, yb, true);
      gemm(x, M, z, static_cast<int32_t>(B), n_j, n_ac, 1, -1, 1, scale);
    }
    finish_slice(Z, z, SZ, i);
  }
}

}  // namespace

void ten_contract_vvvooo_abjk_cijk(const char* Z, const char* X, const char* Y, double scale,
                                   int32_t No, int32_t Nv) {
  abjk_cijk(Z, X, Y, scale, No, No, Nv, Nv, true);
}

void ten_contract_vvvooo_abjk_cijk_open(const char* Z, const char* X, const char* Y,
                                        double scale, int32_t n_j, int32_t n_ik, int32_t n_ac,
                                        int32_t n_b) {
  abjk_cijk(Z, X, Y, scale, n_j, n_ik, n_ac, n_b, false);
}

namespace {

// Z(a,i,j,k) += scale sum_l Y(a,l) X'(l,i,j,k): X n_ik slices of n_jl
// blocks of n_jl x n_ik; Z n_ik slices of n_jl blocks of n_a x n_ik.
void lijk_al(const char* Z, const char* X, const char* Y, double scale, int32_t n_jl,
             int32_t n_ik, int32_t n_a, bool adapt) {
  const int64_t xb = int64_t{n_jl} * n_ik, SX = xb * n_jl, zb = int64_t{n_a} * n_ik,
                SZ = zb * n_jl, ny = int64_t{n_a} * n_jl;
  Scratch pool({SX, SZ, ny});
  double* x = pool.take(SX);
  double* z = pool.take(SZ);
  double* y = pool.take(ny);
  read_broadcast(Y, y, ny);
  for (int32_t k = 0; k < n_ik; ++k) {
    if (!owns(k)) continue;
    read_slice(X, x, SX, k);
    read_slice(Z, z, SZ, k);
    for (int32_t j = 0; j < n_jl; ++j) {
      if (adapt) pre_op(x + j * xb, n_jl, 2);
      gemm(y, x + j * xb, z + j * zb, n_a, n_jl, n_ik, 1, 1, 1, scale);
    }
    write_slice(Z, z, SZ, k);
  }
}

}  // namespace

void ten_contract_voooo_lijk_al(const char* Z, const char* X, const char* Y, double scale,
                                int32_t No, int32_t Nv) {
  lijk_al(Z, X, Y, scale, No, No, Nv, true);
}

void ten_contract_voooo_lijk_al_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_jl, int32_t n_ik, int32_t n_a) {
  lijk_al(Z, X, Y, scale, n_jl, n_ik, n_a, false);
}

namespace {

// Z(a,i,j,k) += scale X(a,j) Y(i,k) (mode -1: X(a,k) Y(i,j)); Y already in
// the orientation to use.  Z n_ik slices of n_j blocks of n_a x n_ik.
void aj_ik(const char* Z, double* z, const double* x, const double* y, double scale, int32_t n_j,
           int32_t n_ik, int32_t n_a, int32_t mode) {
  const int64_t zb = int64_t{n_a} * n_ik, SZ = zb * n_j;
  for (int32_t k = 0; k < n_ik; ++k) {
    if (!owns(k)) continue;
    read_slice(Z, z, SZ, k);
    for (int32_t j = 0; j < n_j; ++j) {
      if (mode != -1)
        vec_rank_update(z + j * zb, x + int64_t{n_a} * j, y + int64_t{n_ik} * k, n_a, n_ik, 1, scale, 1.0);
      else
        vec_rank_update(z + j * zb, x + int64_t{n_a} * k, y + int64_t{n_ik} * j, n_a, n_ik, 1, scale, 1.0);
    }
    write_slice(Z, z, SZ, k);
  }
}

// The master reads a square replicated record, transposes it when code is
// -1, and broadcasts it.
void read_oriented(const char* name, double* buf, int32_t n, int32_t code) {
  const int64_t nn = int64_t{n} * n;
  if (master()) {
    read_all(name, buf, nn);
    if (code == -1) vec_add_transposed(buf, buf, 0.0, 1.0, n);
  }
  broadcast(buf, nn, 0);
}

}  // namespace

void ten_product_vooo_aj_ik(const char* Z, const char* X, const char* Y, double scale,
                            int32_t No, int32_t Nv, int32_t y_code, int32_t mode) {
  const int64_t nx = int64_t{Nv} * No, ny = int64_t{No} * No;
  Scratch pool({nx, ny, nx * No});
  double* x = pool.take(nx);
  double* y = pool.take(ny);
  double* z = pool.take(nx * No);
  read_broadcast(X, x, nx);
  read_oriented(Y, y, No, y_code);
  aj_ik(Z, z, x, y, scale, No, No, Nv, mode);
}

void ten_product_vooo_aj_ik_open(const char* Z, const char* X, const char* Y, double scale,
                                 int32_t n_j, int32_t n_ik, int32_t n_a, int32_t mode) {
  const int64_t nx = int64_t{n_a} * n_j, ny = int64_t{n_ik} * n_ik;
  Scratch pool({nx, ny, int64_t{n_a} * n_ik * n_j});
  double* x = pool.take(nx);
  double* y = pool.take(ny);
  double* z = pool.take(int64_t{n_a} * n_ik * n_j);
  read_broadcast(X, x, nx);
  read_broadcast(Y, y, ny);
  aj_ik(Z, z, x, y, scale, n_j, n_ik, n_a, mode);
}

void ten_product_vvvo_ac_bi(const char* Z, const char* X, const char* Y, double scale,
                            int32_t No, int32_t Nv, int32_t x_code, int32_t layout) {
  ten_product_vvvo_ac_bi_open(Z, X, Y, scale, No, Nv, Nv, x_code, layout);
}

void ten_product_vvvo_ac_bi_open(const char* Z, const char* X, const char* Y, double scale,
                                 int32_t n_i, int32_t n_ac, int32_t n_b, int32_t x_code,
                                 int32_t layout) {
  const int64_t nx = int64_t{n_ac} * n_ac, ny = int64_t{n_b} * n_i, zb = int64_t{n_ac} * n_b,
                SZ = zb * n_ac;
  Scratch pool({nx, ny, SZ});
  double* x = pool.take(nx);
  double* y = pool.take(ny);
  double* z = pool.take(SZ);
  read_oriented(X, x, n_ac, x_code);
  read_broadcast(Y, y, ny);
  for (int32_t i = 0; i < n_i; ++i) {
    if (!owns(i)) continue;
    read_slice(Z, z, SZ, i);
    for (int32_t c = 0; c < n_ac; ++c)
      vec_rank_update(z + c * zb, x + int64_t{n_ac} * c, y + int64_t{n_b} * i, n_ac, n_b,
                      layout == -1 ? -1 : 1, scale, 1.0);
    write_slice(Z, z, SZ, i);
  }
}

}  // namespace kelvane
