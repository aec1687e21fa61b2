// Hole-hole ladders and the vooo rings with a doubles result ("vvoooo
// terms").
#include "correlation/tensor/frame.h"
#include "correlation/tensor/kernels/kernels.h"

namespace kelvane {

using namespace tensor;

namespace {

// Z(a,b,i,j) += scale sum_kl X'(a,l,i,k) Y'(b,k,j,l); X n_kl slices of n_i
// blocks of n_a x n_kl; Y n_kl slices of n_j blocks of n_b x n_kl.
void alik_bkjl(const char* Z, const char* X, const char* Y, double scale, int32_t n_i,
               int32_t n_j, int32_t n_kl, int32_t n_a, int32_t n_b, int32_t x_mode,
               int32_t y_mode, int32_t z_code) {
  Timed timed("vvoooo terms", "XalikYbkjl");
  const int64_t xb = int64_t{n_a} * n_kl, SX = xb * n_i, yb = int64_t{n_b} * n_kl, SY = yb * n_j,
                zb = int64_t{n_a} * n_b, SZ = zb * n_i, G = yb * n_kl;
  Scratch pool({SX, SY, SZ, G});
  double* x = pool.take(SX);
  double* y = pool.take(SY);
  double* z = pool.take(SZ);
  double* g = pool.take(G);
  const int32_t zc = z_code == -1 ? -1 : 1;
  for (int32_t j = 0; j < n_j; ++j) {
    // g(b,l,k) = Y'(b,k,j,l).
    if (y_mode != -1) {
      vec_fill(g, 0.0, G);
      for (int32_t l = 0; l < n_kl; ++l) {
        if (!owns(l)) continue;
        read_part(Y, y, SY, l, j * yb, yb);
        for (int32_t k = 0; k < n_kl; ++k) vec_copy(g + int64_t{n_b} * l + yb * k, y + int64_t{n_b} * k, n_b);
      }
      sum_onto(g, G, owner(j));
    } else if (owns(j)) {
      read_slice(Y, y, SY, j);
      for (int32_t l = 0; l < n_kl; ++l)
        for (int32_t k = 0; k < n_kl; ++k)
          vec_copy(g + int64_t{n_b} * l + yb * k, y + l * yb + int64_t{n_b} * k, n_b);
    }
    broadcast(g, G, owner(j));
    start_slice(Z, z, SZ, j, 1.0);
    if (x_mode != -1) {
      for (int32_t k = 0; k < n_kl; ++k) {
        if (!owns(k)) continue;
        read_slice(X, x, SX, k);
        for (int32_t i = 0; i < n_i; ++i)
          gemm(x + i * xb, g + yb * k, z + i * zb, n_a, n_kl, n_b, 1, -1, zc, scale);
      }
    } else {
      for (int32_t i = 0; i < n_i; ++i) {
        if (!owns(i)) continue;
        read_slice(X, x, SX, i);
        gemm(x, g, z + i * zb, n_a, static_cast<int32_t>(int64_t{n_kl} * n_kl), n_b, 1, -1, zc, scale);
      }
    }
    finish_slice(Z, z, SZ, j);
  }
}

}  // namespace

void ten_contract_vvoooo_alik_bkjl(const char* Z, const char* X, const char* Y, double scale,
                                   int32_t No, int32_t Nv, int32_t x_mode, int32_t y_mode,
                                   int32_t z_code) {
  alik_bkjl(Z, X, Y, scale, No, No, No, Nv, Nv, x_mode, y_mode, z_code);
}

void ten_contract_vvoooo_alik_bkjl_open(const char* Z, const char* X, const char* Y,
                                        double scale, int32_t n_i, int32_t n_j, int32_t n_kl,
                                        int32_t n_a, int32_t n_b) {
  alik_bkjl(Z, X, Y, scale, n_i, n_j, n_kl, n_a, n_b, 1, 1, 1);
}

void ten_contract_vvoooo_bkli_alkj_open(const char* Z, const char* X, const char* Y,
                                        double scale, int32_t n_ik, int32_t n_jl, int32_t n_a,
                                        int32_t n_b) {
  Timed timed("vvoooo terms", "XalikYbkjl");
  const int64_t K = int64_t{n_ik} * n_jl, SX = int64_t{n_b} * K, SY = int64_t{n_a} * K,
                zb = int64_t{n_a} * n_b, SZ = zb * n_ik, yb = int64_t{n_a} * n_jl;
  Scratch pool({SX, SY, SZ, SY});
  double* x = pool.take(SX);
  double* y = pool.take(SY);
  double* z = pool.take(SZ);
  double* g = pool.take(SY);
  for (int32_t j = 0; j < n_jl; ++j) {
    if (owns(j)) {
      // g(a,k,l) = Y(a,l,k,j).
      read_slice(Y, y, SY, j);
      for (int32_t l = 0; l < n_jl; ++l)
        for (int32_t k = 0; k < n_ik; ++k)
          vec_copy(g + int64_t{n_a} * (k + int64_t{n_ik} * l), y + k * yb + int64_t{n_a} * l, n_a);
    }
    broadcast(g, SY, owner(j));
    start_slice(Z, z, SZ, j, 1.0);
    for (int32_t i = 0; i < n_ik; ++i) {
      if (!owns(i)) continue;
      read_slice(X, x, SX, i);
      gemm(x, g, z + i * zb, n_b, static_cast<int32_t>(K), n_a, 1, -1, -1, scale);
    }
    finish_slice(Z, z, SZ, j);
  }
}

namespace {

// Z(a,b,i,j) += scale sum_kl Y(a,b,k,l) B(k,i) with B(k,i) = X(i,j,k,l)
// (over_l: X and Y distributed over l) or X(k,l,i,j) (X broadcast per j).
//
// Fast course, when the pool holds it: every node keeps its Y slices as one
// matrix Y(ab, k l) over its own l and the whole result Z(ab, i j), and
// contracts both occupied indices in one product; the X slices are
// broadcast and the Z slices summed onto their owners as in the slice loop.
// The ladder on several nodes with every Z slice formed by its owner: the
// Y slices (and, over l, the X slices) are broadcast once by their owners,
// and every node that owns a slice j contracts all of Y(ab, k l) with the
// B(k l, i j) of its own j in one product, then writes its Z slices: the
// product of the fast course on one node with the node's own j as
// columns, so every element is the one-node value on any number of nodes,
// and no partial Z slice is summed.  Returns false, having done nothing, on
// one node or when the pool cannot hold it on some node.
bool hole_ladder_owned(const char* Z, const char* X, const char* Y, double scale, int32_t n_ik,
                       int32_t n_jl, int32_t n_a, int32_t n_b, bool over_l) {
  if (nodes() == 1) return false;
  const int64_t xb = int64_t{n_ik} * n_jl, SX = xb * n_ik, zb = int64_t{n_a} * n_b,
                SZ = zb * n_ik;
  const int32_t mine = local_count(n_jl);
  const int64_t K = int64_t{n_ik} * n_jl, N = int64_t{n_ik} * mine;
  // A node without a slice j only passes its slices on.
  const int64_t need = mine > 0 ? Scratch::total({SX, zb * K, SZ * mine, K * N}) + 64
                                : Scratch::total({SX, SZ}) + 64;
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  if (agree_min(8 * need <= free_bytes ? 1 : 0) < 1) return false;
  Scratch pool(need);
  double* x = pool.take(SX);
  double* y = pool.take(mine > 0 ? zb * K : SZ);
  double* z = mine > 0 ? pool.take(SZ * mine) : nullptr;
  double* B = mine > 0 ? pool.take(K * N) : nullptr;
  // Y(ab, k l) of every l; B(k l, i j) = X(i,j,k,l) (over l, X slices
  // broadcast) or X(k,l,i,j) (the node's own X slices j) for its own j.
  for (int32_t l = 0; l < n_jl; ++l) {
    double* yl = mine > 0 ? y + l * SZ : y;
    if (owns(l)) read_slice(Y, yl, SZ, l);
    broadcast(yl, SZ, owner(l));
    if (!over_l) continue;
    if (owns(l)) read_slice(X, x, SX, l);
    broadcast(x, SX, owner(l));
    for (int32_t jo = 0; jo < mine; ++jo) {
      const int32_t j = node() + nodes() * jo;
      for (int32_t i = 0; i < n_ik; ++i)
        for (int32_t k = 0; k < n_ik; ++k)
          B[k + int64_t{n_ik} * l + K * (i + int64_t{n_ik} * jo)] = x[k * xb + i + int64_t{n_ik} * j];
    }
  }
  if (mine == 0) return true;
  for (int32_t jo = 0; jo < mine; ++jo) {
    const int32_t j = node() + nodes() * jo;
    if (!over_l) {
      read_slice(X, x, SX, j);
      for (int32_t l = 0; l < n_jl; ++l)
        for (int32_t i = 0; i < n_ik; ++i)
          vec_copy(B + int64_t{n_ik} * l + K * (i + int64_t{n_ik} * jo), x + i * xb + int64_t{n_ik} * l, n_ik);
    }
    start_slice(Z, z + jo * SZ, SZ, j, 1.0);
  }
  gemm(y, B, z, static_cast<int32_t>(zb), static_cast<int32_t>(K), static_cast<int32_t>(N), 1, 1, 1, scale);
  for (int32_t jo = 0; jo < mine; ++jo) write_slice(Z, z + jo * SZ, SZ, node() + nodes() * jo);
  return true;
}

void hole_ladder(const char* Z, const char* X, const char* Y, double scale, int32_t n_ik,
                 int32_t n_jl, int32_t n_a, int32_t n_b, bool over_l, const char* pattern) {
  Timed timed("vvoooo terms", pattern);
  if (hole_ladder_owned(Z, X, Y, scale, n_ik, n_jl, n_a, n_b, over_l)) return;
  const int64_t xb = int64_t{n_ik} * n_jl, SX = xb * n_ik, zb = int64_t{n_a} * n_b,
                SZ = zb * n_ik, nB = int64_t{n_ik} * n_ik;
  const int32_t h = local_count(n_jl);
  const int64_t K = int64_t{n_ik} * h, N = int64_t{n_ik} * n_jl;
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  const int64_t fused_need = Scratch::total({SX, zb * K, SZ * n_jl, K * N}) + 64;
  if (agree_min(8 * fused_need <= free_bytes ? 1 : 0)) {
    Scratch pool(fused_need);
    double* x = pool.take(SX);
    double* y = pool.take(zb * K);
    double* z = pool.take(SZ * n_jl);
    double* B = pool.take(K * N);
    // Y(ab, k l) of the owned l; B(k l, i j) = X(i,j,k,l) or X(k,l,i,j).
    for (int32_t l = 0, ll = 0; l < n_jl; ++l) {
      if (!owns(l)) continue;
      read_slice(Y, y + ll * SZ, SZ, l);
      if (over_l) {
        read_slice(X, x, SX, l);
        for (int32_t j = 0; j < n_jl; ++j)
          for (int32_t i = 0; i < n_ik; ++i)
            for (int32_t k = 0; k < n_ik; ++k)
              B[k + int64_t{n_ik} * ll + K * (i + int64_t{n_ik} * j)] = x[k * xb + i + int64_t{n_ik} * j];
      }
      ++ll;
    }
    for (int32_t j = 0; j < n_jl; ++j) {
      if (!over_l) {
        if (owns(j)) read_slice(X, x, SX, j);
        broadcast(x, SX, owner(j));
        for (int32_t l = 0, ll = 0; l < n_jl; ++l) {
          if (!owns(l)) continue;
          for (int32_t i = 0; i < n_ik; ++i)
            vec_copy(B + int64_t{n_ik} * ll + K * (i + int64_t{n_ik} * j), x + i * xb + int64_t{n_ik} * l, n_ik);
          ++ll;
        }
      }
      start_slice(Z, z + j * SZ, SZ, j, 1.0);
    }
    if (h > 0)
      gemm(y, B, z, static_cast<int32_t>(zb), static_cast<int32_t>(K), static_cast<int32_t>(N), 1, 1, 1, scale);
    for (int32_t j = 0; j < n_jl; ++j) finish_slice(Z, z + j * SZ, SZ, j);
    return;
  }
  Scratch pool({SX, SZ, SZ, nB});
  double* x = pool.take(SX);
  double* y = pool.take(SZ);
  double* z = pool.take(SZ);
  double* B = pool.take(nB);
  for (int32_t j = 0; j < n_jl; ++j) {
    if (!over_l) {
      if (owns(j)) read_slice(X, x, SX, j);
      broadcast(x, SX, owner(j));
    }
    start_slice(Z, z, SZ, j, 1.0);
    for (int32_t l = 0; l < n_jl; ++l) {
      if (!owns(l)) continue;
      read_slice(Y, y, SZ, l);
      if (over_l) {
        read_slice(X, x, SX, l);
        for (int32_t k = 0; k < n_ik; ++k)
          for (int32_t i = 0; i < n_ik; ++i) B[k + int64_t{n_ik} * i] = x[k * xb + i + int64_t{n_ik} * j];
      } else {
        for (int32_t i = 0; i < n_ik; ++i)
          vec_copy(B + int64_t{n_ik} * i, x + i * xb + int64_t{n_ik} * l, n_ik);
      }
      gemm(y, B, z, static_cast<int32_t>(zb), n_ik, n_ik, 1, 1, 1, scale);
    }
    finish_slice(Z, z, SZ, j);
  }
}

}  // namespace

void ten_contract_vvoooo_ijkl_abkl(const char* Z, const char* X, const char* Y, int32_t No,
                                   int32_t Nv) {
  hole_ladder(Z, X, Y, 1.0, No, No, Nv, Nv, true, "XijklYabkl");
}

void ten_contract_vvoooo_ijkl_abkl_open(const char* Z, const char* X, const char* Y,
                                        double scale, int32_t n_ik, int32_t n_jl, int32_t n_a,
                                        int32_t n_b) {
  hole_ladder(Z, X, Y, scale, n_ik, n_jl, n_a, n_b, true, "XijklYabkl");
}

void ten_contract_vvoooo_klij_abkl(const char* Z, const char* X, const char* Y, double scale,
                                   int32_t No, int32_t Nv) {
  hole_ladder(Z, X, Y, scale, No, No, Nv, Nv, false, "XklijYabkl");
}

void ten_contract_vvoooo_klij_abkl_open(const char* Z, const char* X, const char* Y,
                                        double scale, int32_t n_ik, int32_t n_jl, int32_t n_a,
                                        int32_t n_b) {
  hole_ladder(Z, X, Y, scale, n_ik, n_jl, n_a, n_b, false, "XklijYabkl");
}

}  // namespace kelvane
