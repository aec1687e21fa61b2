#include "correlation/list_kernels.h"

#include <algorithm>
#include <cmath>

#include "correlation/list_stream.h"
#include "correlation/transform.h"
#include "integrals/fock/shell_blocks.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

inline void axpy(double* __restrict__ y, const double* __restrict__ x, double v, int32_t n) {
  for (int32_t p = 0; p < n; ++p) y[p] += v * x[p];
}

inline double dot(const double* __restrict__ x, const double* __restrict__ y, int32_t n) {
  double s = 0;
  for (int32_t p = 0; p < n; ++p) s += x[p] * y[p];
  return s;
}

int64_t free_doubles() {
  int64_t bytes = 0;
  mem_hook(&bytes, 0, 'm');
  return bytes / 8;
}

// Shell sizes and pair offsets of the list's shells (one int32 block).
struct PairTables {
  int32_t* offsets;
  int32_t* sizes;
};

PairTables pair_tables(const IntegralListHead& h) {
  const int64_t ns = h.nsh;
  PairTables t;
  t.offsets = mem_take<int32_t>(ns * ns + 1);
  t.sizes = mem_take<int32_t>(std::max<int64_t>(ns, 1));
  jk_shell_pair_offsets(t.offsets, t.sizes, h.bounds, h.nsh);
  return t;
}

// The eight pair-block pointers (L,J), (J,L), (L,I), (I,L), (K,J), (J,K),
// (K,I), (I,K) of a blocked set with `stride` values per element.
void pair_pointers(const IntegralBlockRef& q, const int32_t* offsets, int32_t ns, double* set, int64_t stride,
                   double** p) {
  const int32_t I = q.b, J = q.a, K = q.d, L = q.c;
  const int32_t pairs[8][2] = {{L, J}, {J, L}, {L, I}, {I, L}, {K, J}, {J, K}, {K, I}, {I, K}};
  for (int k = 0; k < 8; ++k) p[k] = set + stride * offsets[pairs[k][0] * ns + pairs[k][1]];
}

// n^2 for the n functions of the list.
int64_t list_functions_squared(const char* list) {
  int32_t nsh = 0;
  rec_read(list, 20, &nsh, 4);
  int32_t n = 0;
  rec_read(list, 24 + 4 * int64_t{nsh}, &n, 4);
  return int64_t{n} * n;
}

// The list's head and chunk buffer. With `fit` the query: *fit = the
// number of sets of `per` doubles the pool holds beyond `reserve` (at least
// 1, node 0's value), the storage is released and false returned.
bool open_list(const char* list, int32_t* fit, int64_t reserve, int64_t per, IntegralListHead* head, double** chunk,
               int64_t* words) {
  *head = corr_read_list_head(list);
  *words = corr_chunk_words(head->largest, 32768);
  *chunk = mem_take(*words);
  if (fit == nullptr) return true;
  int32_t v = static_cast<int32_t>(std::clamp<int64_t>(per > 0 ? (free_doubles() - reserve) / per : 1, 1, 1 << 30));
  msg_transfer(&v, 1, 1, 0, 'b');
  *fit = v;
  mem_release(head->bounds);
  return false;
}

}  // namespace

void corr_block_scatter_vectors(const double* values, const double* const* in, double* const* out, int32_t sJ,
                                int32_t sI, int32_t sL, int32_t sK, int32_t count) {
  const int64_t c = count;
  for (int64_t z = 0; z < sK; ++z)
    for (int64_t x = 0; x < sL; ++x)
      for (int64_t w = 0; w < sI; ++w)
        for (int64_t y = 0; y < sJ; ++y) {
          const double v = values[((z * sL + x) * sI + w) * sJ + y];
          if (!(std::fabs(v) >= 1e-10)) continue;
          axpy(out[0] + (x * sJ + y) * c, in[6] + (z * sI + w) * c, v, count);
          axpy(out[1] + (y * sL + x) * c, in[7] + (w * sK + z) * c, v, count);
          axpy(out[2] + (x * sI + w) * c, in[4] + (z * sJ + y) * c, v, count);
          axpy(out[3] + (w * sL + x) * c, in[5] + (y * sK + z) * c, v, count);
          axpy(out[4] + (z * sJ + y) * c, in[2] + (x * sI + w) * c, v, count);
          axpy(out[5] + (y * sK + z) * c, in[3] + (w * sL + x) * c, v, count);
          axpy(out[6] + (z * sI + w) * c, in[0] + (x * sJ + y) * c, v, count);
          axpy(out[7] + (w * sK + z) * c, in[1] + (y * sL + x) * c, v, count);
        }
}

void corr_block_gather_dots(double* values, const double* const* p, int32_t sJ, int32_t sI, int32_t sL, int32_t sK,
                            int32_t count) {
  const int64_t c = count, e = 2 * c;  // X then Y in every element
  for (int64_t z = 0; z < sK; ++z)
    for (int64_t x = 0; x < sL; ++x)
      for (int64_t w = 0; w < sI; ++w)
        for (int64_t y = 0; y < sJ; ++y) {
          double s = dot(p[0] + (x * sJ + y) * e + c, p[6] + (z * sI + w) * e, count);
          s += dot(p[1] + (y * sL + x) * e + c, p[7] + (w * sK + z) * e, count);
          s += dot(p[2] + (x * sI + w) * e + c, p[4] + (z * sJ + y) * e, count);
          s += dot(p[3] + (w * sL + x) * e + c, p[5] + (y * sK + z) * e, count);
          s += dot(p[4] + (z * sJ + y) * e + c, p[2] + (x * sI + w) * e, count);
          s += dot(p[5] + (y * sK + z) * e + c, p[3] + (w * sL + x) * e, count);
          s += dot(p[6] + (z * sI + w) * e + c, p[0] + (x * sJ + y) * e, count);
          s += dot(p[7] + (w * sK + z) * e + c, p[1] + (y * sL + x) * e, count);
          values[((z * sL + x) * sI + w) * sJ + y] += s;
        }
}

void corr_stored_integral_exchange_multi(const char* out, const char* matrices, const char* list, int32_t* fit,
                                         int32_t count) {
  IntegralListHead head;
  double* chunk = nullptr;
  int64_t W = 0;
  const int64_t nn = list_functions_squared(list);
  if (!open_list(list, fit, 0, 2 * nn, &head, &chunk, &W)) return;
  PairTables t = pair_tables(head);
  double* in = mem_take(std::max<int64_t>(2 * count * nn, 1));
  double* res = in + count * nn;
  double* M = mem_take(std::max<int64_t>(nn, 1));
  for (int32_t p = 0; p < count; ++p) {
    if (run_state.master) rec_read(matrices, 8 * p * nn, M, 8 * nn);
    msg_transfer(M, static_cast<int32_t>(nn), 2, 0, 'b');
    jk_shell_block_copy(M, in, head.bounds, t.offsets, p, count, 0, 1, head.nsh, kShellBlockSquare, 1);
  }
  vec_fill(res, 0.0, count * nn);
  IntegralListStream st;
  corr_list_stream_open(&st, list, head, chunk, W, false);
  IntegralBlockRef q;
  double *pin[8], *pout[8];
  while (corr_list_stream_next(&st, &q)) {
    pair_pointers(q, t.offsets, head.nsh, in, count, pin);
    pair_pointers(q, t.offsets, head.nsh, res, count, pout);
    corr_block_scatter_vectors(q.values, pin, pout, q.na, q.nb, q.nc, q.nd, count);
  }
  for (int32_t p = 0; p < count; ++p) {
    jk_shell_block_copy(M, res, head.bounds, t.offsets, p, count, 0, 1, head.nsh, kShellBlockSquare, 0);
    if (run_state.nodes > 1) msg_transfer(M, static_cast<int32_t>(nn), 2, 0, '+');
    if (run_state.master) rec_write(out, 8 * p * nn, M, 8 * nn);
  }
  mem_release(head.bounds);
}

void corr_stored_integral_exchange_density(const char* matrices, const char* list, int32_t* fit, int32_t count) {
  IntegralListHead head;
  double* chunk = nullptr;
  int64_t W = 0;
  const int64_t nn = list_functions_squared(list);
  if (!open_list(list, fit, nn, 2 * nn, &head, &chunk, &W)) return;
  PairTables t = pair_tables(head);
  double* set = mem_take(std::max<int64_t>(2 * count * nn, 1));
  double* M = mem_take(std::max<int64_t>(nn, 1));
  for (int32_t p = 0; p < count; ++p)
    for (int32_t k = 0; k < 2; ++k) {
      if (run_state.master) rec_read(matrices, 8 * (2 * p + k) * nn, M, 8 * nn);
      msg_transfer(M, static_cast<int32_t>(nn), 2, 0, 'b');
      jk_shell_block_copy(M, set, head.bounds, t.offsets, k * count + p, 2 * count, 0, 1, head.nsh,
                          kShellBlockSquare, 1);
    }
  IntegralListStream st;
  corr_list_stream_open(&st, list, head, chunk, W, true);
  IntegralBlockRef q;
  double* pp[8];
  while (corr_list_stream_next(&st, &q)) {
    pair_pointers(q, t.offsets, head.nsh, set, 2 * count, pp);
    corr_block_gather_dots(q.values, pp, q.na, q.nb, q.nc, q.nd, count);
  }
  mem_release(head.bounds);
}

}  // namespace kelvane
