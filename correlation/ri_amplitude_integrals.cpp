// The fitted-integral transformation of the amplitude methods.  Three-index
// factors are transformed to MO pairs, the metric matrix is applied to them,
// and every four-index class is a product over the fitting index: the
// factors are replicated on every node, and each node forms the slices of
// the result that it owns.
#include "correlation/ri_amplitude_integrals.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "correlation/tensor/frame.h"
#include "correlation/tensor/quarter.h"
#include "correlation/tensor/records.h"
#include "linalg/matrix.h"
#include "integrals/drivers/ri_records.h"
#include "integrals/drivers/ri_transform.h"
#include "runtime/runtime.h"

namespace kelvane {

using namespace tensor;

namespace {

// Every slice of a distributed record of n slices of S doubles, on every node.
void gather_all_slices(const char* name, double* all, int64_t S, int32_t n) {
  // The owner reads a slice before the broadcast hands it on, so each node has to enter this loop
  // with the same S and n; the buffer holds S * n doubles.
  for (int32_t i = 0; i < n; ++i) {
    double* x = all + S * i;
    if (owns(i)) read_slice(name, x, S, i);
    broadcast(x, S, owner(i));
  }
}

}  // namespace

// Each node transforms just the slices it owns, after the matrix has been broadcast from packed
// form and unpacked into a full square.
void ten_apply_fit_metric(const char* Z, const char* X, const char* metric, int32_t M,
                          int32_t count, int32_t outer) {
  const int64_t m = M, S = m * count, packed = m * (m + 1) / 2;
  // The names are compared as text as well as by pointer, because one record can be named through
  // two different strings. In place, the record is already declared and its slices are still to be
  // read.
  if (Z != X && std::string_view(Z) != std::string_view(X))
    rec_allocate(Z, 8 * S * ten_local_count(outer, nodes(), node()));
  Scratch pool({packed, m * m, S, S});
  double* p = pool.take(packed);
  double* A = pool.take(m * m);
  double* x = pool.take(S);
  double* z = pool.take(S);
  read_broadcast(metric, p, packed);
  // The triangle is packed by rows and mirrored while it is unpacked: with M = 2, p = {p0, p1, p2}
  // gives A = {p0, p1, p1, p2}.
  for (int64_t r = 0, k = 0; r < m; ++r)
    for (int64_t c = 0; c <= r; ++c, ++k) A[r * m + c] = A[c * m + r] = p[k];
  for (int32_t i = 0; i < outer; ++i) {
    if (!owns(i)) continue;
    // Input and output use separate buffers, so writing slice i back over its own source is
    // harmless in the in-place case.
    read_slice(X, x, S, i);
    // z (M x count, column-major) = A x.
    la_multiply_blocked(A, x, z, M, M, count, -1, 1, 1, 1.0, 0.0);
    write_slice(Z, z, S, i);
  }
}

void ten_ri_product_slices(const char* Z, const char* X, const char* Y, int32_t M, int32_t nx,
                           int32_t nj, int32_t ny, int32_t ni) {
  const int64_t SX = int64_t{M} * nx, SY = int64_t{M} * ny, B = int64_t{nx} * ny, SZ = B * nj;
  // With one record for both factors the gathered copy is shared. This needs nx = ny and nj = ni,
  // since y + SY * i then indexes the buffer sized for X.
  const bool same = std::string_view(X) == std::string_view(Y);
  Scratch pool({SX * nj, same ? 0 : SY * ni, SZ});
  double* x = pool.take(SX * nj);
  double* y = same ? x : pool.take(SY * ni);
  double* z = pool.take(SZ);
  gather_all_slices(X, x, SX, nj);
  if (!same) gather_all_slices(Y, y, SY, ni);
  // One owned slice i collects nj blocks of nx x ny, block j starting at B * j, and is written
  // once when complete.
  for (int32_t i = 0; i < ni; ++i) {
    if (!owns(i)) continue;
    for (int32_t j = 0; j < nj; ++j)
      la_multiply_blocked(x + SX * j, y + SY * i, z + B * j, nx, M, ny, -1, 1, 1, 1.0, 0.0);
    write_slice(Z, z, SZ, i);
  }
}

void ten_ri_product_slices_same(const char* Z, const char* X, int32_t M, int32_t n_outer,
                                int32_t n_block) {
  // The block length serves as both nx and ny and the outer count as both nj and ni, which meets
  // the condition for sharing the gathered factor.
  ten_ri_product_slices(Z, X, X, M, n_block, n_outer, n_block, n_outer);
}

void ten_ri_product_slices_vooo(const char* Z, const char* X, const char* Y, int32_t M,
                                int32_t No, int32_t Nv) {
  // X has Nv x-indices and No slices, Y has No y-indices and No slices, so a slice of Z holds Nv *
  // No * No doubles.
  ten_ri_product_slices(Z, X, Y, M, Nv, No, No, No);
}

void ten_ri_product_slices_vvvo(const char* Z, const char* X, const char* Y, int32_t M,
                                int32_t No, int32_t Nv) {
  // X runs over Nv slices and Y over No, so the result is distributed over the occupied index, Nv
  // blocks of Nv x Nv to a slice.
  ten_ri_product_slices(Z, X, Y, M, Nv, Nv, Nv, No);
}

void ten_ri_product_pairs_vovo(const char* Z, const char* X, const char* Y, int32_t M,
                               int32_t No, int32_t Nv) {
  const int64_t vv = int64_t{Nv} * Nv, SX = int64_t{M} * Nv, SY = int64_t{M} * No, SZ = vv * No;
  Scratch pool({SX * Nv, SY, SZ});
  double* x = pool.take(SX * Nv);
  double* y = pool.take(SY);
  double* z = pool.take(SZ);
  // The gathered slices lie one after another, so X can be used as a single matrix of M rows and
  // Nv * Nv columns.
  gather_all_slices(X, x, SX, Nv);
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    // Y is not replicated: slice i of the result needs slice i of Y alone, and the same node owns
    // both.
    read_slice(Y, y, SY, i);
    la_multiply_blocked(x, y, z, static_cast<int32_t>(vv), M, No, -1, 1, 1, 1.0, 0.0);
    write_slice(Z, z, SZ, i);
  }
}

// Works in stages that depend on each other: half-transformed factors, then MO pairs, then the fit
// matrix, then the four-index products. The Fock blocks are made first and do not enter the later
// stages.
void ten_transform_integrals_ri(const char* values, const char* layout, const char* metric,
                                const char* fock, const char* C, const char* Fno, const char* Fnv,
                                const char* Foo, const char* Fvo, const char* Fvv, const char* eo,
                                const char* ev, const char* Rmno, const char* Rmnv,
                                const char* Rmoo, const char* Rmvo, const char* Rmvv,
                                const char* Roooo, const char* Rvooo, const char* Rvvoo,
                                const char* Rvovo, const char* Rvvvo, const char* Rvvvv, int32_t M,
                                int32_t N, int32_t Nc, int32_t No, int32_t Nv, int32_t singles) {
  // First virtual orbital, counted from zero: Nc = 2 and No = 3 give S = 5.
  const int32_t S = Nc + No;
  // Fock blocks and orbital energies (master).
  ten_transform_packed_matrix_index(Fno, fock, C, N, Nc, No);
  ten_transform_packed_matrix_index(Fnv, fock, C, N, S, Nv);
  ten_transform_matrix_row_index(Foo, Fno, C, N, Nc, No, No);
  ten_extract_diagonal(eo, Foo, No);
  if (singles) ten_transform_matrix_row_index(Fvo, Fno, C, N, S, Nv, No);
  ten_transform_matrix_row_index(Fvv, Fnv, C, N, S, Nv, Nv);
  ten_extract_diagonal(ev, Fvv, Nv);
  {
    RiTimedSection t("transform. (m|nn) ->  (m|no)", true);
    ri_transform_mnn_to_mno(Rmno, layout, values, C, Nc, No, 1);
    ri_transform_mnn_to_mno(Rmnv, layout, values, C, S, Nv, 1);
  }
  {
    RiTimedSection t("transform. (m|no) ->  (m|oo)", true);
    ri_transform_mno_to_mvo(Rmoo, Rmno, C, Nc, No, No);
    // Rmvo starts from the occupied half transform Rmno, so its outer index is occupied; Rmvv
    // starts from Rmnv and has a virtual outer index.
    ri_transform_mno_to_mvo(Rmvo, Rmno, C, S, No, Nv);
    ri_transform_mno_to_mvo(Rmvv, Rmnv, C, S, Nv, Nv);
  }
  {
    RiTimedSection t("transform. (m|oo) ->  (k|oo)", true);
    // The matrix is applied to each factor in place before the products below, so these need no
    // further metric step; a product formed earlier would lack it.
    ten_apply_fit_metric(Rmoo, Rmoo, metric, M, No, No);
    ten_apply_fit_metric(Rmvo, Rmvo, metric, M, Nv, No);
    ten_apply_fit_metric(Rmvv, Rmvv, metric, M, Nv, Nv);
  }
  {
    RiTimedSection t("transform. (m|oo) -> (oo|oo)", true);
    ten_ri_product_slices_same(Roooo, Rmoo, M, No, No);
    ten_ri_product_slices_same(Rvvoo, Rmvo, M, No, Nv);
    // The pair product puts both virtuals of Rmvv in front and the occupied pair of Rmoo behind,
    // unlike the slice products, which take one index from each factor in turn.
    ten_ri_product_pairs_vovo(Rvovo, Rmvv, Rmoo, M, No, Nv);
    if (singles) {
      ten_ri_product_slices_vooo(Rvooo, Rmvo, Rmoo, M, No, Nv);
      ten_ri_product_slices_vvvo(Rvvvo, Rmvv, Rmvo, M, No, Nv);
    }
    ten_ri_product_slices_same(Rvvvv, Rmvv, M, Nv, Nv);
  }
}

}  // namespace kelvane
