// Kernels with a doubles-shaped, vvvo or vooo result built from one
// four-index record and replicated two-index records (singles, Fock-type
// blocks): the singles-driven terms, the Fock-type terms and the outer
// products of singles.
#include <algorithm>

#include "correlation/tensor/frame.h"
#include "correlation/tensor/kernels/kernels.h"

namespace kelvane {

using namespace tensor;

// ------------------------------------------------------------ doubles from vvvo
void ten_contract_vvvoo_abcj_ci(const char* Z, const char* X, const char* Y, double scale,
                                int32_t No, int32_t Nv) {
  ten_contract_vvvoo_abcj_ci_open(Z, X, Y, scale, No, No, Nv, Nv);
}

// Z(a,b,i,j) += scale sum_c X(a,b,c,j) Y(c,i). Slice j of X is read as one (n_ac n_b) x n_ac
// matrix: with n_ac = 4, n_b = 3, n_i = 2 the product is 12 x 4 times 4 x 2. X and Z share the
// distributed index j, so the owner finishes its slice alone.
void ten_contract_vvvoo_abcj_ci_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_i, int32_t n_j, int32_t n_ac, int32_t n_b) {
  const int64_t B = int64_t{n_ac} * n_b, SX = B * n_ac, SZ = B * n_i, ny = int64_t{n_ac} * n_i;
  Scratch pool({SX, SZ, ny});
  double* x = pool.take(SX);
  double* z = pool.take(SZ);
  double* y = pool.take(ny);
  read_broadcast(Y, y, ny);
  for (int32_t j = 0; j < n_j; ++j) {
    if (!owns(j)) continue;
    // xj may point straight into the record store, so it must not be modified.
    const double* xj = view_slice(X, x, SX, j);
    read_slice(Z, z, SZ, j);
    gemm(xj, y, z, static_cast<int32_t>(B), n_ac, n_i, 1, 1, 1, scale);
    write_slice(Z, z, SZ, j);
  }
}

// Z(a,b,i,s) += scale sum_c X(b,a,c,i) Y(c,s). X is distributed over i but Z over s, so for each s
// the nodes add the blocks of their own i and the slice is summed onto its owner.
void ten_contract_vvvoo_baci_cj_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_i, int32_t n_j, int32_t n_a, int32_t n_bc) {
  const int64_t B = int64_t{n_a} * n_bc, SX = B * n_bc, SZ = B * n_i, ny = int64_t{n_bc} * n_j;
  Scratch pool({SX, SZ, ny, B});
  double* x = pool.take(SX);
  double* z = pool.take(SZ);
  double* y = pool.take(ny);
  double* t = pool.take(B);
  read_broadcast(Y, y, ny);
  for (int32_t s = 0; s < n_j; ++s) {
    // The owner starts from the stored slice and the other nodes from zeros, so the sum counts the
    // old Z once. Both this call and finish_slice must be reached by the nodes for the same s.
    start_slice(Z, z, SZ, s, 1.0);
    for (int32_t i = 0; i < n_i; ++i) {
      if (!owns(i)) continue;
      read_slice(X, x, SX, i);
      // Block i as (b,a), X(b,a,c,i) over c, then back to (a,b).
      transpose_into(t, z + i * B, n_a, n_bc);
      vec_matrix_vector(x, y + int64_t{n_bc} * s, t, static_cast<int32_t>(B), n_bc, 1, scale, 1.0);
      // t began as the transposed old block and the product was added to it, so overwriting the
      // block of z loses nothing.
      transpose_into(z + i * B, t, n_bc, n_a);
    }
    finish_slice(Z, z, SZ, s);
  }
}

void ten_contract_vvvoo_cbaj_ci(const char* Z, const char* X, const char* Y, int32_t No,
                                int32_t Nv, int32_t mode) {
  ten_contract_vvvoo_cbaj_ci_open(Z, X, Y, No, No, Nv, Nv, Nv, mode);
}

// Z(a,b,i,j) = sum_c X'(c,b,a,j) Y(c,i), where Z is overwritten and no scale is applied. X' is X
// as stored, or for mode -1 X with its first two indices exchanged, that is a record stored as
// (b,c,a,j).
void ten_contract_vvvoo_cbaj_ci_open(const char* Z, const char* X, const char* Y, int32_t n_i,
                                     int32_t n_j, int32_t n_a, int32_t n_b, int32_t n_c,
                                     int32_t mode) {
  const int64_t xb = int64_t{n_c} * n_b, SX = xb * n_a, zb = int64_t{n_a} * n_b, SZ = zb * n_i,
                ny = int64_t{n_c} * n_i;
  Scratch pool({SX, SZ, ny, xb > zb ? xb : zb});
  double* x = pool.take(SX);
  double* z = pool.take(SZ);
  double* y = pool.take(ny);
  // t is used for two block shapes, n_c x n_b of X and n_a x n_b of Z, so it has the larger of the
  // two sizes.
  double* t = pool.take(xb > zb ? xb : zb);
  read_broadcast(Y, y, ny);
  for (int32_t j = 0; j < n_j; ++j) {
    if (!owns(j)) continue;
    const double* xj = x;
    if (mode == -1) {
      // This mode rearranges the blocks in place and so needs a real copy in x; the other mode can
      // use the view.
      read_slice(X, x, SX, j);
      for (int32_t a = 0; a < n_a; ++a) {
        transpose_into(t, x + a * xb, n_b, n_c);
        vec_copy(x + a * xb, t, xb);
      }
    } else {
      xj = view_slice(X, x, SX, j);
    }
    // R(ba, i) = sum_c X'(c, ba) Y(c, i), then each (b,a) block to (a,b).
    gemm(xj, y, z, static_cast<int32_t>(zb), n_c, n_i, -1, 1, 1, 1.0, 0.0);
    // The product leaves b as the fastest index. Element (b,a) sits at b + n_b a and moves to a +
    // n_a b: with n_a = 3, n_b = 2, element b = 1, a = 2 goes from 5 to 5, while b = 1, a = 0 goes
    // from 1 to 3.
    for (int32_t i = 0; i < n_i; ++i) {
      transpose_into(t, z + i * zb, n_b, n_a);
      vec_copy(z + i * zb, t, zb);
    }
    write_slice(Z, z, SZ, j);
  }
}

void ten_contract_vvooo_akij_bk(const char* Z, const char* X, const char* Y, double scale,
                                int32_t No, int32_t Nv) {
  ten_contract_vvooo_akij_bk_open(Z, X, Y, scale, No, No, Nv, Nv);
}

// Z(a,b,i,j) += scale sum_k X(a,k,i,j) Y(b,k). The summed k is not the distributed index, so the
// work stays on the owner of j. k sits between a and i, which is why there is one product per i.
void ten_contract_vvooo_akij_bk_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_i, int32_t n_jk, int32_t n_a, int32_t n_b) {
  const int64_t xb = int64_t{n_a} * n_jk, SX = xb * n_i, zb = int64_t{n_a} * n_b, SZ = zb * n_i,
                ny = int64_t{n_b} * n_jk;
  Scratch pool({SX, SZ, ny});
  double* x = pool.take(SX);
  double* z = pool.take(SZ);
  double* y = pool.take(ny);
  read_broadcast(Y, y, ny);
  for (int32_t j = 0; j < n_jk; ++j) {
    if (!owns(j)) continue;
    const double* xj = view_slice(X, x, SX, j);
    read_slice(Z, z, SZ, j);
    for (int32_t i = 0; i < n_i; ++i) gemm(xj + i * xb, y, z + i * zb, n_a, n_jk, n_b, 1, -1, 1, scale);
    write_slice(Z, z, SZ, j);
  }
}

// Z(a,b,i,s) += scale sum_k Y(a,k) X(b,k,s,i). The last index of X becomes the third of Z, so the
// owner of X slice i fills block i of each slice s and the blocks are summed onto the owner of s.
void ten_contract_vvooo_bkji_ak_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_ik, int32_t n_j, int32_t n_a, int32_t n_b) {
  const int64_t xb = int64_t{n_b} * n_ik, SX = xb * n_j, zb = int64_t{n_a} * n_b, SZ = zb * n_ik,
                ny = int64_t{n_a} * n_ik;
  Scratch pool({xb, SZ, ny});
  double* x = pool.take(xb);
  double* z = pool.take(SZ);
  double* y = pool.take(ny);
  read_broadcast(Y, y, ny);
  for (int32_t s = 0; s < n_j; ++s) {
    start_slice(Z, z, SZ, s, 1.0);
    for (int32_t i = 0; i < n_ik; ++i) {
      if (!owns(i)) continue;
      // Block s alone is needed from slice i, so x holds xb doubles and not a whole slice.
      read_part(X, x, SX, i, s * xb, xb);
      gemm(y, x, z + i * zb, n_a, n_ik, n_b, 1, -1, 1, scale);
    }
    finish_slice(Z, z, SZ, s);
  }
}

// ------------------------------------------------------------ vvvo intermediates
namespace {

// Z(a,b,c,i) = beta Z + scale sum_j X(a,b,j,i) Y(c,j). With adapt, each (a,b) block of X is first
// replaced by 2X - X^T, which needs n_ac == n_b.
void abji_cj(const char* Z, const char* X, const char* Y, double scale, double beta,
             int32_t n_j, int32_t n_i, int32_t n_ac, int32_t n_b, bool adapt) {
  const int64_t B = int64_t{n_ac} * n_b, SX = B * n_j, SZ = B * n_ac, ny = int64_t{n_ac} * n_j;
  Scratch pool({SX, SZ, ny});
  double* x = pool.take(SX);
  double* z = pool.take(SZ);
  double* y = pool.take(ny);
  read_broadcast(Y, y, ny);
  for (int32_t i = 0; i < n_i; ++i) {
    if (!owns(i)) continue;
    read_slice(X, x, SX, i);
    // With beta zero the old slice is not read; z then holds leftovers that the product overwrites
    // because it gets the same beta.
    if (beta != 0.0) read_slice(Z, z, SZ, i);
    // This works on the copy in x, which is why the slice is read and not viewed.
    if (adapt) pre_op_blocks(x, n_ac, n_j, 2);
    gemm(x, y, z, static_cast<int32_t>(B), n_j, n_ac, 1, -1, 1, scale, beta);
    write_slice(Z, z, SZ, i);
  }
}

}  // namespace

void ten_contract_vvvoo_abji_cj(const char* Z, const char* X, const char* Y, double scale,
                                double beta, int32_t No, int32_t Nv) {
  abji_cj(Z, X, Y, scale, beta, No, No, Nv, Nv, true);
}

void ten_contract_vvvoo_abji_cj_open(const char* Z, const char* X, const char* Y, double scale,
                                     double beta, int32_t n_j, int32_t n_i, int32_t n_ac,
                                     int32_t n_b) {
  abji_cj(Z, X, Y, scale, beta, n_j, n_i, n_ac, n_b, false);
}

// Z(a,b,c,i) = beta Z + scale sum_k Y(a,k) X(c,b,k,i); z_code -1 stores each block transposed, as
// (b,a).
void ten_contract_vvvoo_cbki_ak_open(const char* Z, const char* X, const char* Y, double scale,
                                     double beta, int32_t n_k, int32_t n_i, int32_t n_a,
                                     int32_t n_b, int32_t n_c, int32_t z_code) {
  const int64_t xb = int64_t{n_c} * n_b, SX = xb * n_k, zb = int64_t{n_a} * n_b, SZ = zb * n_c,
                ny = int64_t{n_a} * n_k, nm = int64_t{n_k} * n_b;
  Scratch pool({SX, SZ, ny, nm});
  double* x = pool.take(SX);
  double* z = pool.take(SZ);
  double* y = pool.take(ny);
  double* M = pool.take(nm);
  read_broadcast(Y, y, ny);
  for (int32_t i = 0; i < n_i; ++i) {
    if (!owns(i)) continue;
    read_slice(X, x, SX, i);
    // Here the call runs on the owner alone and no sum follows: it just supplies beta Z or zeros,
    // so the product adds with factor one.
    start_slice(Z, z, SZ, i, beta);
    for (int32_t c = 0; c < n_c; ++c) {
      // M(k,b) = X(c,b,k,i).
      for (int32_t b = 0; b < n_b; ++b)
        for (int32_t k = 0; k < n_k; ++k) M[k + int64_t{n_k} * b] = x[k * xb + c + int64_t{n_c} * b];
      gemm(y, M, z + c * zb, n_a, n_k, n_b, 1, 1, z_code == -1 ? -1 : 1, scale);
    }
    write_slice(Z, z, SZ, i);
  }
}

// Z(a,b,c,s) = beta Z + scale sum_j Y(a,j) X(b,c,s,j), with z_code -1 giving blocks laid out as
// (b,a). The summed j is the distributed index of X, so each node adds its own j and the slice is
// summed onto the owner of s.
void ten_contract_vvvoo_bcij_aj(const char* Z, const char* X, const char* Y, double scale,
                                double beta, int32_t No, int32_t Nv, int32_t z_code) {
  const int64_t nn = int64_t{Nv} * Nv, SX = nn * No, SZ = nn * Nv, ny = int64_t{Nv} * No;
  Scratch pool({nn, SZ, ny});
  double* x = pool.take(nn);
  double* z = pool.take(SZ);
  double* y = pool.take(ny);
  read_broadcast(Y, y, ny);
  for (int32_t s = 0; s < No; ++s) {
    if (owns(s)) {
      // Read always, then scaled: a zero beta clears whatever Z held.
      read_slice(Z, z, SZ, s);
      vec_scale(z, beta, SZ);
    } else {
      vec_fill(z, 0.0, SZ);
    }
    for (int32_t j = 0; j < No; ++j) {
      if (!owns(j)) continue;
      // Block s of slice j holds X(b,c) for this pair, and its column c is the vector in b used by
      // the rank-one update of Z block c.
      read_part(X, x, SX, j, s * nn, nn);
      for (int32_t c = 0; c < Nv; ++c)
        vec_rank_update(z + c * nn, y + int64_t{Nv} * j, x + int64_t{Nv} * c, Nv, Nv,
                        z_code == -1 ? -1 : 1, scale, 1.0);
    }
    finish_slice(Z, z, SZ, s);
  }
}

// ------------------------------------------------------------ vooo intermediates
namespace {

// Course of bcak_bcij: 0 a batch of j per product where the pool holds it,
// 1 one product per j and k.
int32_t g_bcak_course = 0;

// Z(a,k,i,j) = scale sum_bc X(b,c,a,k) Y(b,c,i,j), for a batch of J slices
// j side by side: one product per k over the whole batch, whose columns
// (i, j) are the Y slices as stored.  Every element is the same single
// product over (b,c) however many columns it has, so the batch changes no
// value.
void bcak_bcij(const char* Z, const char* X, const char* Y, double scale, int32_t n_i,
               int32_t n_jk, int32_t n_ab, int32_t n_c) {
  const int64_t B = int64_t{n_ab} * n_c, SX = B * n_ab, SY = B * n_i, zb = int64_t{n_ab} * n_jk,
                SZ = zb * n_i, nr = int64_t{n_ab} * n_i;
  int32_t J = 1;
  // Batching trades memory for fewer, wider products. The other course skips the pool query and
  // keeps J = 1, so the setting must be the same on the nodes.
  if (g_bcak_course == 0) {
    int64_t free_bytes = 0;
    mem_hook(&free_bytes, 0, 'm');
    // x is needed once and is set aside before dividing; the 64 doubles left over cover the
    // rounding of the batch buffers.
    const int64_t room = free_bytes / 8 - Scratch::rounded(SX) - 64;
    const int64_t per = SY + SZ + nr;
    // Empty slices (no virtual orbitals) keep the one-slice course.
    J = static_cast<int32_t>(per <= 0 || room <= per ? 1 : std::min<int64_t>(room / per, n_jk));
    // Without a common J the nodes would disagree on which slices a batch holds, and the
    // broadcasts and sums would no longer match. With room = 4500, per = 1000 and n_jk = 10, J is
    // 4 and the batches have 4, 4 and 2 slices.
    J = agree_min(J);
  }
  Scratch pool({SX, SY * J, SZ * J, nr * J});
  double* x = pool.take(SX);
  double* y = pool.take(SY * J);
  double* z = pool.take(SZ * J);
  double* r = pool.take(nr * J);
  for (int32_t j0 = 0; j0 < n_jk; j0 += J) {
    const int32_t nb = std::min(J, n_jk - j0);
    for (int32_t q = 0; q < nb; ++q) {
      // Y travels to the nodes while the X slices stay with their owners; slices sit side by side
      // in y, so the batch reads as one matrix with n_i nb columns.
      if (owns(j0 + q)) read_slice(Y, y + q * SY, SY, j0 + q);
      broadcast(y + q * SY, SY, owner(j0 + q));
    }
    // Z is built from zeros and its old contents are not read. A node that owns no k still needs
    // zeroed buffers for the sums below.
    vec_fill(z, 0.0, SZ * nb);
    for (int32_t k = 0; k < n_jk; ++k) {
      if (!owns(k)) continue;
      gemm(view_slice(X, x, SX, k), y, r, n_ab, static_cast<int32_t>(B), n_i * nb, -1, 1, 1, scale, 0.0);
      // r(a,i,j) to Z(a,k,i,j).
      for (int32_t q = 0; q < nb; ++q)
        for (int32_t i = 0; i < n_i; ++i)
          vec_copy(z + q * SZ + i * zb + int64_t{n_ab} * k, r + nr * q + int64_t{n_ab} * i, n_ab);
    }
    for (int32_t q = 0; q < nb; ++q) finish_slice(Z, z + q * SZ, SZ, j0 + q);
  }
}

}  // namespace

// A value other than 1 selects the batched course. The setting lasts for later calls of both the
// closed-shell and the open-shell routine.
void ten_bcak_select_course(int32_t which) { g_bcak_course = which == 1 ? 1 : 0; }

void ten_contract_vvvooo_bcak_bcij(const char* Z, const char* X, const char* Y, double scale,
                                   int32_t No, int32_t Nv) {
  Timed timed("vvvooo terms", "XbcakYcbij");
  bcak_bcij(Z, X, Y, scale, No, No, Nv, Nv);
}

void ten_contract_vvvooo_bcak_bcij_open(const char* Z, const char* X, const char* Y,
                                        double scale, int32_t n_i, int32_t n_jk, int32_t n_ab,
                                        int32_t n_c) {
  Timed timed("vvvooo terms", "XbcakYbcij");
  bcak_bcij(Z, X, Y, scale, n_i, n_jk, n_ab, n_c);
}

// Z(a,i,j,s) += scale sum_c X(a,c,s,i) Y(c,j). X is distributed over i, which is the second index
// of Z, so the slice s is collected from the owners of the different i.
void ten_contract_vvooo_acki_cj(const char* Z, const char* X, const char* Y, double scale,
                                int32_t No, int32_t Nv) {
  const int64_t nn = int64_t{Nv} * Nv, SX = nn * No, zb = int64_t{Nv} * No, SZ = zb * No;
  Scratch pool({nn, SZ, zb, zb});
  double* x = pool.take(nn);
  double* z = pool.take(SZ);
  double* y = pool.take(zb);
  double* M = pool.take(zb);
  read_broadcast(Y, y, zb);
  for (int32_t s = 0; s < No; ++s) {
    start_slice(Z, z, SZ, s, 1.0);
    for (int32_t i = 0; i < No; ++i) {
      if (!owns(i)) continue;
      read_part(X, x, SX, i, s * nn, nn);
      // M(a,j) = Z(a,i,j,s).
      for (int32_t j = 0; j < No; ++j) vec_copy(M + int64_t{Nv} * j, z + j * zb + int64_t{Nv} * i, Nv);
      gemm(x, y, M, Nv, Nv, No, 1, 1, 1, scale);
      for (int32_t j = 0; j < No; ++j) vec_copy(z + j * zb + int64_t{Nv} * i, M + int64_t{Nv} * j, Nv);
    }
    finish_slice(Z, z, SZ, s);
  }
}

// Z(a,i,j,s) += scale sum_c X(a,c,j,i) Y(c,s). Y contributes the single column s here, so each (j,
// i) block of X gives one matrix-vector product into one column of Z.
void ten_contract_vvooo_acji_ck(const char* Z, const char* X, const char* Y, double scale,
                                int32_t No, int32_t Nv) {
  const int64_t nn = int64_t{Nv} * Nv, SX = nn * No, zb = int64_t{Nv} * No, SZ = zb * No;
  Scratch pool({SX, SZ, zb});
  double* x = pool.take(SX);
  double* z = pool.take(SZ);
  double* y = pool.take(zb);
  read_broadcast(Y, y, zb);
  for (int32_t s = 0; s < No; ++s) {
    start_slice(Z, z, SZ, s, 1.0);
    for (int32_t i = 0; i < No; ++i) {
      if (!owns(i)) continue;
      // The whole slice is used, block j for output block j, unlike the routine above that needs
      // one block of it; it is read again for each s.
      read_slice(X, x, SX, i);
      for (int32_t j = 0; j < No; ++j)
        vec_matrix_vector(x + j * nn, y + int64_t{Nv} * s, z + j * zb + int64_t{Nv} * i, Nv, Nv, 1,
                          scale, 1.0);
    }
    finish_slice(Z, z, SZ, s);
  }
}

// Z(a,i,j,s) += scale sum_c X(c,a,i,j) Y(c,s). With c fastest, slice j is one n_c x (n_a n_ik)
// matrix, and its transposed product with column s of Y fills the whole block j of Z.
void ten_contract_vvooo_caij_ck_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_j, int32_t n_ik, int32_t n_a, int32_t n_c) {
  const int64_t xb = int64_t{n_c} * n_a, SX = xb * n_ik, zb = int64_t{n_a} * n_ik,
                SZ = zb * n_j, ny = int64_t{n_c} * n_ik;
  Scratch pool({SX, SZ, ny});
  double* x = pool.take(SX);
  double* z = pool.take(SZ);
  double* y = pool.take(ny);
  read_broadcast(Y, y, ny);
  for (int32_t s = 0; s < n_ik; ++s) {
    start_slice(Z, z, SZ, s, 1.0);
    for (int32_t j = 0; j < n_j; ++j) {
      if (!owns(j)) continue;
      read_slice(X, x, SX, j);
      vec_matrix_vector(x, y + int64_t{n_c} * s, z + j * zb, static_cast<int32_t>(zb), n_c, -1,
                        scale, 1.0);
    }
    finish_slice(Z, z, SZ, s);
  }
}

// Z(a,i,j,k) += scale sum_c X(c,a,i,k) Y(c,j). The distributed k is common to X and Z, so one
// transposed product per owned slice does the whole sum over c, with j running over the columns of
// Y.
void ten_contract_vvooo_caik_cj_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_j, int32_t n_ik, int32_t n_a, int32_t n_c) {
  const int64_t xb = int64_t{n_c} * n_a, SX = xb * n_ik, zb = int64_t{n_a} * n_ik,
                SZ = zb * n_j, ny = int64_t{n_c} * n_j;
  Scratch pool({SX, SZ, ny});
  double* x = pool.take(SX);
  double* z = pool.take(SZ);
  double* y = pool.take(ny);
  read_broadcast(Y, y, ny);
  for (int32_t k = 0; k < n_ik; ++k) {
    if (!owns(k)) continue;
    read_slice(X, x, SX, k);
    read_slice(Z, z, SZ, k);
    gemm(x, y, z, static_cast<int32_t>(zb), n_c, n_j, -1, 1, 1, scale);
    write_slice(Z, z, SZ, k);
  }
}

namespace {

// Z(a,i,j,k) = b Z + scale sum_c X(a,c,j,k) Y(c,i), with b taken from beta. Both records are
// distributed over k, and j numbers the blocks within a slice.
void acjk_ci(const char* Z, const char* X, const char* Y, double scale, double beta,
             int32_t n_j, int32_t n_ik, int32_t n_a, int32_t n_c, int32_t mode, bool select) {
  const int64_t xb = int64_t{n_a} * n_c, SX = xb * n_j, zb = int64_t{n_a} * n_ik, SZ = zb * n_j,
                ny = int64_t{n_c} * n_ik;
  Scratch pool({SX, SZ, ny});
  double* x = pool.take(SX);
  double* z = pool.take(SZ);
  double* y = pool.take(ny);
  read_broadcast(Y, y, ny);
  for (int32_t k = 0; k < n_ik; ++k) {
    if (!owns(k)) continue;
    read_slice(X, x, SX, k);
    // select: beta only chooses between the old Z and zeros.
    const double b = select ? (beta != 0.0 ? 1.0 : 0.0) : beta;
    if (b != 0.0) read_slice(Z, z, SZ, k);
    for (int32_t j = 0; j < n_j; ++j) {
      // Mode -2 asks for pre_op code 2, that is 2X - X^T, and not for code -2. It needs n_a == n_c
      // and changes the copy in x, not the record.
      if (mode == -2) pre_op(x + j * xb, n_a, 2);
      gemm(x + j * xb, y, z + j * zb, n_a, n_c, n_ik, 1, 1, 1, scale, b);
    }
    write_slice(Z, z, SZ, k);
  }
}

}  // namespace

void ten_contract_vvooo_acjk_ci(const char* Z, const char* X, const char* Y, double scale,
                                double beta, int32_t No, int32_t Nv, int32_t mode) {
  acjk_ci(Z, X, Y, scale, beta, No, No, Nv, Nv, mode, false);
}

// The open-shell form passes a mode that leaves X as stored, and beta acts as a switch: a nonzero
// value adds to Z unscaled.
void ten_contract_vvooo_acjk_ci_open(const char* Z, const char* X, const char* Y, double scale,
                                     double beta, int32_t n_j, int32_t n_ik, int32_t n_a,
                                     int32_t n_c) {
  acjk_ci(Z, X, Y, scale, beta, n_j, n_ik, n_a, n_c, 1, true);
}

// ------------------------------------------------------------ Fock-type and singles products
namespace {

// Z(a,b,i,j) += scale sum_kl Y(a,k) X(i,j,k,l) W(b,l) (+ the swap): X n_jl
// slices (l) of n_ik blocks (k) of n_ik x n_jl.
void ijkl_ak_bl(const char* Z, const char* X, const char* Y, const char* W, double scale,
                int32_t n_ik, int32_t n_jl, int32_t n_a, int32_t n_b, bool swap) {
  // X is distributed over the summed index l, and Z over j. For each j a node adds the terms of
  // its own l, so X slices are read again for each j and Z is summed once per j.
  const int64_t xb = int64_t{n_ik} * n_jl, SX = xb * n_ik, zb = int64_t{n_a} * n_b,
                SZ = zb * n_ik, ny = int64_t{n_a} * n_ik, nw = int64_t{n_b} * n_jl,
                nm = int64_t{n_ik} * n_ik;
  Scratch pool({SX, SZ, ny, nw, nm, ny});
  double* x = pool.take(SX);
  double* z = pool.take(SZ);
  double* y = pool.take(ny);
  double* w = pool.take(nw);
  double* M = pool.take(nm);
  double* P = pool.take(ny);
  read_broadcast(Y, y, ny);
  read_broadcast(W, w, nw);
  // The nodes pass through this loop in step, including those that own no l, because the slice is
  // summed at its end.
  for (int32_t j = 0; j < n_jl; ++j) {
    start_slice(Z, z, SZ, j, 1.0);
    for (int32_t l = 0; l < n_jl; ++l) {
      if (!owns(l)) continue;
      read_slice(X, x, SX, l);
      // M(i,k) = X(i,j,k,l).
      for (int32_t k = 0; k < n_ik; ++k) vec_copy(M + int64_t{n_ik} * k, x + k * xb + int64_t{n_ik} * j, n_ik);
      // The second pass exchanges the roles of Y and W and adds sum_kl W(a,k) X(i,j,k,l) Y(b,l).
      // The two then share their shapes, so swapping needs n_a == n_b and n_ik == n_jl.
      for (int32_t pass = 0; pass < (swap ? 2 : 1); ++pass) {
        const double* left = pass == 0 ? y : w;
        const double* right = pass == 0 ? w : y;
        // P(a,i) = sum_k left(a,k) X(i,j,k,l). With l fixed, the remaining factor is one column of
        // right, so each block i of Z takes a rank-one update.
        gemm(left, M, P, n_a, n_ik, n_ik, 1, -1, 1, 1.0, 0.0);
        for (int32_t i = 0; i < n_ik; ++i)
          vec_rank_update(z + i * zb, P + int64_t{n_a} * i, right + int64_t{n_b} * l, n_a, n_b, 1,
                          scale, 1.0);
      }
    }
    finish_slice(Z, z, SZ, j);
  }
}

}  // namespace

void ten_contract_vvoooo_ijkl_ak_bl(const char* Z, const char* X, const char* Y, const char* W,
                                    double scale, int32_t No, int32_t Nv, int32_t flag) {
  ijkl_ak_bl(Z, X, Y, W, scale, No, No, Nv, Nv, flag != 0);
}

// The open-shell form leaves out the swapped term, since its two index pairs may have different
// sizes.
void ten_contract_vvoooo_ijkl_ak_bl_open(const char* Z, const char* X, const char* Y,
                                         const char* W, double scale, int32_t n_ik,
                                         int32_t n_jl, int32_t n_a, int32_t n_b) {
  ijkl_ak_bl(Z, X, Y, W, scale, n_ik, n_jl, n_a, n_b, false);
}

namespace {

// Z(a,b,i,j) = beta Z + scale sum_k X(a,b,k,j) Y(k,i), or with Y(i,k) for code -1. The pair (a,b)
// acts as one row index of length zb, so the slice is handled by a single product on the owner of
// j.
void abkj_ki(const char* Z, const char* X, const char* Y, double scale, double beta,
             int32_t n_ik, int32_t n_j, int32_t n_a, int32_t n_b, int32_t code) {
  const int64_t zb = int64_t{n_a} * n_b, S = zb * n_ik, ny = int64_t{n_ik} * n_ik;
  Scratch pool({S, S, ny});
  double* x = pool.take(S);
  double* z = pool.take(S);
  double* y = pool.take(ny);
  read_broadcast(Y, y, ny);
  for (int32_t j = 0; j < n_j; ++j) {
    if (!owns(j)) continue;
    read_slice(X, x, S, j);
    if (beta != 0.0) read_slice(Z, z, S, j);
    gemm(x, y, z, static_cast<int32_t>(zb), n_ik, n_ik, 1, code == -1 ? -1 : 1, 1, scale, beta);
    write_slice(Z, z, S, j);
  }
}

}  // namespace

void ten_contract_vvooo_abkj_ki(const char* Z, const char* X, const char* Y, double scale,
                                double beta, int32_t No, int32_t Nv, int32_t code) {
  abkj_ki(Z, X, Y, scale, beta, No, No, Nv, Nv, code);
}

void ten_contract_vvooo_abkj_ki_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_ik, int32_t n_j, int32_t n_a, int32_t n_b) {
  abkj_ki(Z, X, Y, scale, 1.0, n_ik, n_j, n_a, n_b, 1);
}

// Z(a,b,i,j) += scale sum_k X(a,b,i,k) Y(k,j). The sum runs over the distributed index of X, so
// whole slices are added with a number as weight, and the partial sums of the nodes meet on the
// owner of j.
void ten_contract_vvooo_abik_kj_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_i, int32_t n_jk, int32_t n_a, int32_t n_b) {
  const int64_t S = int64_t{n_a} * n_b * n_i, ny = int64_t{n_jk} * n_jk;
  Scratch pool({S, S, ny});
  double* x = pool.take(S);
  double* z = pool.take(S);
  double* y = pool.take(ny);
  read_broadcast(Y, y, ny);
  for (int32_t j = 0; j < n_jk; ++j) {
    start_slice(Z, z, S, j, 1.0);
    for (int32_t k = 0; k < n_jk; ++k) {
      if (!owns(k)) continue;
      read_slice(X, x, S, k);
      // Y is stored with k fastest: for n_jk = 3, k = 2 and j = 1 the weight is scale * y[5].
      vec_axpy(z, x, scale * y[k + int64_t{n_jk} * j], S);
    }
    finish_slice(Z, z, S, j);
  }
}

namespace {

// Z(a,b,i,j) = beta Z + scale sum_c Y(c,a) X(c,b,i,j), or with Y(a,c) for code -1. As c is the
// fastest index, b and i merge into n_b n_i columns, a count that must fit 32 bits.
void cbij_ca(const char* Z, const char* X, const char* Y, double scale, double beta,
             int32_t n_i, int32_t n_j, int32_t n_ac, int32_t n_b, int32_t code) {
  const int64_t S = int64_t{n_ac} * n_b * n_i, ny = int64_t{n_ac} * n_ac;
  Scratch pool({S, S, ny});
  double* x = pool.take(S);
  double* z = pool.take(S);
  double* y = pool.take(ny);
  read_broadcast(Y, y, ny);
  for (int32_t j = 0; j < n_j; ++j) {
    if (!owns(j)) continue;
    read_slice(X, x, S, j);
    if (beta != 0.0) read_slice(Z, z, S, j);
    // The sense of code is reversed on the way to the product: the plain case needs Y transposed
    // to put a first, and code -1 uses Y as stored.
    gemm(y, x, z, n_ac, n_ac, static_cast<int32_t>(int64_t{n_b} * n_i), code == -1 ? 1 : -1, 1, 1,
         scale, beta);
    write_slice(Z, z, S, j);
  }
}

}  // namespace

void ten_contract_vvvoo_cbij_ca(const char* Z, const char* X, const char* Y, double scale,
                                double beta, int32_t No, int32_t Nv, int32_t code) {
  cbij_ca(Z, X, Y, scale, beta, No, No, Nv, Nv, code);
}

void ten_contract_vvvoo_cbij_ca_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_i, int32_t n_j, int32_t n_ac, int32_t n_b,
                                     int32_t code) {
  cbij_ca(Z, X, Y, scale, 1.0, n_i, n_j, n_ac, n_b, code);
}

// Z(a,b,i,j) += scale sum_c X(a,c,i,j) Y(c,b), or with Y(b,c) for code -1. The summed index lies
// between a and i, so each i needs its own product on a block of B doubles.
void ten_contract_vvvoo_acij_cb_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_i, int32_t n_j, int32_t n_a, int32_t n_bc,
                                     int32_t code) {
  const int64_t B = int64_t{n_a} * n_bc, S = B * n_i, ny = int64_t{n_bc} * n_bc;
  Scratch pool({S, S, ny});
  double* x = pool.take(S);
  double* z = pool.take(S);
  double* y = pool.take(ny);
  read_broadcast(Y, y, ny);
  for (int32_t j = 0; j < n_j; ++j) {
    if (!owns(j)) continue;
    read_slice(X, x, S, j);
    read_slice(Z, z, S, j);
    for (int32_t i = 0; i < n_i; ++i)
      gemm(x + i * B, y, z + i * B, n_a, n_bc, n_bc, 1, code == -1 ? -1 : 1, 1, scale);
    write_slice(Z, z, S, j);
  }
}

// Z(a,b,i,j) = beta Z + scale [X(a,i) Y(b,j) + Y(a,i) X(b,j)]; code -1 transposes the layout of
// the blocks. When X and Y name the same record the two terms are equal, so scale = 0.5 gives the
// plain product once.
void ten_product_vvoo_ai_bj(const char* Z, const char* X, const char* Y, double scale,
                            double beta, int32_t No, int32_t Nv, int32_t code) {
  const int64_t nn = int64_t{Nv} * Nv, S = nn * No, n = int64_t{Nv} * No;
  Scratch pool({S, n, n});
  double* z = pool.take(S);
  double* x = pool.take(n);
  double* y = pool.take(n);
  read_broadcast(X, x, n);
  read_broadcast(Y, y, n);
  const int32_t layout = code == -1 ? -1 : 1;
  for (int32_t j = 0; j < No; ++j) {
    if (!owns(j)) continue;
    // The factors are on the nodes already, so an owner builds its slice alone; a zero beta starts
    // it from zeros without reading the record.
    start_slice(Z, z, S, j, beta);
    for (int32_t i = 0; i < No; ++i) {
      vec_rank_update(z + i * nn, x + int64_t{Nv} * i, y + int64_t{Nv} * j, Nv, Nv, layout, scale, 1.0);
      vec_rank_update(z + i * nn, y + int64_t{Nv} * i, x + int64_t{Nv} * j, Nv, Nv, layout, scale, 1.0);
    }
    write_slice(Z, z, S, j);
  }
}

// Mode above zero adds scale X(a,i) Y(b,j). Mode below zero subtracts that product with b as the
// fastest index of the block. Mode zero adds the product and subtracts it in transposed layout,
// which needs n_a == n_b.
void ten_product_vvoo_ai_bj_open(const char* Z, const char* X, const char* Y, double scale,
                                 double beta, int32_t n_i, int32_t n_j, int32_t n_a, int32_t n_b,
                                 int32_t mode) {
  const int64_t B = int64_t{n_a} * n_b, S = B * n_i, nx = int64_t{n_a} * n_i,
                ny = int64_t{n_b} * n_j;
  Scratch pool({S, nx, ny});
  double* z = pool.take(S);
  double* x = pool.take(nx);
  double* y = pool.take(ny);
  read_broadcast(X, x, nx);
  read_broadcast(Y, y, ny);
  for (int32_t j = 0; j < n_j; ++j) {
    if (!owns(j)) continue;
    start_slice(Z, z, S, j, beta);
    for (int32_t i = 0; i < n_i; ++i) {
      const double* xi = x + int64_t{n_a} * i;
      const double* yj = y + int64_t{n_b} * j;
      if (mode >= 0) vec_rank_update(z + i * B, xi, yj, n_a, n_b, 1, scale, 1.0);
      if (mode < 0) vec_rank_update(z + i * B, yj, xi, n_b, n_a, 1, -scale, 1.0);
      // In mode zero both updates hit the same block, so with equal columns xi = yj they cancel
      // and the block keeps beta times its old value.
      if (mode == 0) vec_rank_update(z + i * B, xi, yj, n_a, n_b, -1, -scale, 1.0);
    }
    write_slice(Z, z, S, j);
  }
}

}  // namespace kelvane
