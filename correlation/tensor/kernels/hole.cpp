// Hole-hole ladders and the vooo rings with a doubles result ("vvoooo
// terms").
#include "correlation/tensor/frame.h"
#include "correlation/tensor/kernels/kernels.h"

namespace kelvane {

using namespace tensor;

namespace {

// Z(a,b,i,j) += scale sum_kl X'(a,l,i,k) Y'(b,k,j,l); X n_kl slices of n_i
// blocks of n_a x n_kl; Y n_kl slices of n_j blocks of n_b x n_kl.
struct AlikShape {
  int32_t n_i, n_j, n_kl, n_a, n_b, x_mode, y_mode, z_code;
};

// g(b,l,k) = Y'(b,k,j,l) of one l from the Y blocks of (j, l) at y.
void alik_g_columns(double* g, const double* y, int32_t l, const AlikShape& s) {
  const int64_t yb = int64_t{s.n_b} * s.n_kl;
  for (int32_t k = 0; k < s.n_kl; ++k)
    vec_copy(g + int64_t{s.n_b} * l + yb * k, y + int64_t{s.n_b} * k, s.n_b);
}

// The products of one j into its Z slice z: with xall (every X slice) over
// every k (or i), else over the node's own, read from X.
void alik_products(const char* X, const double* xall, double* x, const double* g, double* z,
                   double scale, const AlikShape& s) {
  const int64_t xb = int64_t{s.n_a} * s.n_kl, SX = xb * s.n_i, yb = int64_t{s.n_b} * s.n_kl,
                zb = int64_t{s.n_a} * s.n_b;
  const int32_t zc = s.z_code == -1 ? -1 : 1;
  const int32_t slices = s.x_mode != -1 ? s.n_kl : s.n_i;
  for (int32_t m = 0; m < slices; ++m) {
    const double* xm = xall != nullptr ? xall + m * SX : x;
    if (xall == nullptr) {
      if (!owns(m)) continue;
      read_slice(X, x, SX, m);
    }
    if (s.x_mode != -1) {
      for (int32_t i = 0; i < s.n_i; ++i)
        gemm(xm + i * xb, g + yb * m, z + i * zb, s.n_a, s.n_kl, s.n_b, 1, -1, zc, scale);
    } else {
      gemm(xm, g, z + m * zb, s.n_a, static_cast<int32_t>(int64_t{s.n_kl} * s.n_kl), s.n_b, 1, -1, zc,
           scale);
    }
  }
}

// On several nodes, each Z slice formed by its owner: every X slice and
// (unless y_mode is -1, whose g a node forms from its own Y slice) every Y
// slice broadcast once by its owner, then the products of one-node order
// for the node's own j, so the same bits on any number of nodes and no
// partial slice summed.  Returns false, having done nothing, on one node
// or when the pool cannot hold it on some node.
bool alik_owned(const char* Z, const char* X, const char* Y, double scale, const AlikShape& s) {
  if (nodes() == 1) return false;
  const int64_t xb = int64_t{s.n_a} * s.n_kl, SX = xb * s.n_i, yb = int64_t{s.n_b} * s.n_kl,
                SY = yb * s.n_j, zb = int64_t{s.n_a} * s.n_b, SZ = zb * s.n_i, G = yb * s.n_kl;
  const int32_t mine = local_count(s.n_j);
  const int32_t slices = s.x_mode != -1 ? s.n_kl : s.n_i;
  const bool gather_y = s.y_mode != -1;
  const int64_t nx = mine > 0 ? SX * slices : 0, ny = mine > 0 && gather_y ? SY * s.n_kl : 0;
  const int64_t need = Scratch::total({nx, ny, SX, SY, SZ, G}) + 64;
  if (!every_node_has_room(need)) return false;
  Scratch pool(need);
  double* xall = pool.take(nx);
  double* yall = pool.take(ny);
  double* x = pool.take(SX);
  double* y = pool.take(SY);
  double* z = pool.take(SZ);
  double* g = pool.take(G);
  for (int32_t m = 0; m < slices; ++m) {
    double* xm = mine > 0 ? xall + m * SX : x;
    if (owns(m)) read_slice(X, xm, SX, m);
    broadcast(xm, SX, owner(m));
  }
  for (int32_t l = 0; l < s.n_kl && gather_y; ++l) {
    double* yl = mine > 0 ? yall + l * SY : y;
    if (owns(l)) read_slice(Y, yl, SY, l);
    broadcast(yl, SY, owner(l));
  }
  for (int32_t jo = 0; jo < mine; ++jo) {
    const int32_t j = node() + nodes() * jo;
    if (gather_y) {
      for (int32_t l = 0; l < s.n_kl; ++l) alik_g_columns(g, yall + l * SY + j * yb, l, s);
    } else {
      read_slice(Y, y, SY, j);
      for (int32_t l = 0; l < s.n_kl; ++l) alik_g_columns(g, y + l * yb, l, s);
    }
    start_slice(Z, z, SZ, j, 1.0);
    alik_products(X, xall, x, g, z, scale, s);
    write_slice(Z, z, SZ, j);
  }
  return true;
}

void alik_bkjl(const char* Z, const char* X, const char* Y, double scale, const AlikShape& s) {
  Timed timed("vvoooo terms", "XalikYbkjl");
  if (alik_owned(Z, X, Y, scale, s)) return;
  const int64_t xb = int64_t{s.n_a} * s.n_kl, SX = xb * s.n_i, yb = int64_t{s.n_b} * s.n_kl,
                SY = yb * s.n_j, zb = int64_t{s.n_a} * s.n_b, SZ = zb * s.n_i, G = yb * s.n_kl;
  Scratch pool({SX, SY, SZ, G});
  double* x = pool.take(SX);
  double* y = pool.take(SY);
  double* z = pool.take(SZ);
  double* g = pool.take(G);
  for (int32_t j = 0; j < s.n_j; ++j) {
    // g(b,l,k) = Y'(b,k,j,l).
    if (s.y_mode != -1) {
      vec_fill(g, 0.0, G);
      for (int32_t l = 0; l < s.n_kl; ++l) {
        if (!owns(l)) continue;
        read_part(Y, y, SY, l, j * yb, yb);
        alik_g_columns(g, y, l, s);
      }
      sum_onto(g, G, owner(j));
    } else if (owns(j)) {
      read_slice(Y, y, SY, j);
      for (int32_t l = 0; l < s.n_kl; ++l) alik_g_columns(g, y + l * yb, l, s);
    }
    broadcast(g, G, owner(j));
    start_slice(Z, z, SZ, j, 1.0);
    alik_products(X, nullptr, x, g, z, scale, s);
    finish_slice(Z, z, SZ, j);
  }
}

}  // namespace

void ten_contract_vvoooo_alik_bkjl(const char* Z, const char* X, const char* Y, double scale,
                                   int32_t No, int32_t Nv, int32_t x_mode, int32_t y_mode,
                                   int32_t z_code) {
  alik_bkjl(Z, X, Y, scale, {No, No, No, Nv, Nv, x_mode, y_mode, z_code});
}

void ten_contract_vvoooo_alik_bkjl_open(const char* Z, const char* X, const char* Y,
                                        double scale, int32_t n_i, int32_t n_j, int32_t n_kl,
                                        int32_t n_a, int32_t n_b) {
  alik_bkjl(Z, X, Y, scale, {n_i, n_j, n_kl, n_a, n_b, 1, 1, 1});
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
  if (!every_node_has_room(need)) return false;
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
  const int64_t fused_need = Scratch::total({SX, zb * K, SZ * n_jl, K * N}) + 64;
  if (every_node_has_room(fused_need)) {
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
