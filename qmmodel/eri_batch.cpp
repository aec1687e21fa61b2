// Batched Coulomb, exchange and mixed builds over cached class blocks. The
// kernels follow the single-density builds of eri_builds.cpp class by class
// (the same blocks, factors and symmetrisations) with the batch index
// innermost.
#include "qmmodel/eri_batch.h"

#include <algorithm>
#include <cstring>

#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

inline int64_t tri(int64_t r, int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

// Dense blocks up to this size are kept in the cache (sp shells on both
// sides of both pairs and a little more).
constexpr int64_t kKeptBlock = 1296;

// Block of ranges (x, y) of the B matrices: out[(a ny + b) B + k].
void gather(double* out, const double* D, int32_t sx, int32_t nx, int32_t sy, int32_t ny, int32_t B) {
  for (int32_t a = 0; a < nx; ++a)
    for (int32_t b = 0; b < ny; ++b) std::memcpy(out + (int64_t{a} * ny + b) * B, D + tri(sx + a, sy + b) * B, sizeof(double) * B);
}

// F block (x, y) += f w[k] C (on one range: its lower triangle, or C + C^T
// when sym_add is set).
void scatter(double* F, const double* C, double f, const double* w, int32_t sx, int32_t nx, int32_t sy, int32_t ny,
             bool sym_add, int32_t B) {
  if (sx == sy) {
    for (int32_t a = 0; a < nx; ++a)
      for (int32_t b = 0; b <= a; ++b) {
        double* o = F + tri(sx + a, sx + b) * B;
        const double* c1 = C + (int64_t{a} * nx + b) * B;
        const double* c2 = C + (int64_t{b} * nx + a) * B;
        if (sym_add)
          for (int32_t k = 0; k < B; ++k) o[k] += f * w[k] * (c1[k] + c2[k]);
        else
          for (int32_t k = 0; k < B; ++k) o[k] += f * w[k] * c1[k];
      }
    return;
  }
  for (int32_t a = 0; a < nx; ++a)
    for (int32_t b = 0; b < ny; ++b) {
      double* o = F + tri(sx + a, sy + b) * B;
      const double* c = C + (int64_t{a} * ny + b) * B;
      for (int32_t k = 0; k < B; ++k) o[k] += f * w[k] * c[k];
    }
}

struct Work {
  double *d1, *d2, *v1, *v2;
};

Work work_of(const QmEriCache& c, int32_t B) {
  const int64_t hb = int64_t{c.h} * c.h * B;
  double* p = c.scratch + int64_t{c.h} * c.h * c.h * c.h;
  return Work{p, p + hb, p + 2 * hb, p + 3 * hb};
}

// The batch index runs in chunks of thirty-two (with 512-bit registers),
// sixteen and four, each summed in registers (the chains of independent
// sums keep the adders busy), and a tail of single matrices:
// out[r][m0..m0+W) = sum_q t(r, q) x[q][m0..). t(r, q) = T[r * tr + q *
// tq], x row q at X + q * B. Every matrix is summed in the same order
// whatever its chunk.
template <int W>
[[gnu::always_inline]] inline void contract_chunk(double* out, const double* T, int64_t tr, int64_t tq, const double* X, int64_t rows, int64_t cols,
                    int32_t m0, int32_t B) {
  for (int64_t r = 0; r < rows; ++r) {
    double acc[W] = {};
    const double* t = T + r * tr;
    const double* x = X + m0;
    for (int64_t q = 0; q < cols; ++q, t += tq, x += B)
#pragma GCC unroll 32
      for (int32_t w = 0; w < W; ++w) acc[w] += *t * x[w];
    for (int32_t w = 0; w < W; ++w) out[r * B + m0 + w] = acc[w];
  }
}

// The chunks of sixteen; returns where the narrower chunks start.
[[gnu::target_clones("avx2", "default")]] int32_t contract_wide(double* out, const double* T, int64_t tr, int64_t tq,
                                                                const double* X, int64_t rows, int64_t cols,
                                                                int32_t B) {
  int32_t m0 = 0;
  for (; m0 + 16 <= B; m0 += 16) contract_chunk<16>(out, T, tr, tq, X, rows, cols, m0, B);
  return m0;
}

// Where the processor has 512-bit registers: chunks of thirty-two (four
// registers of independent sums), then of sixteen.
[[gnu::target("avx512f,prefer-vector-width=512")]] int32_t contract_wide512(double* out, const double* T, int64_t tr,
                                                                            int64_t tq, const double* X,
                                                                            int64_t rows, int64_t cols, int32_t B) {
  int32_t m0 = 0;
  for (; m0 + 32 <= B; m0 += 32) contract_chunk<32>(out, T, tr, tq, X, rows, cols, m0, B);
  for (; m0 + 16 <= B; m0 += 16) contract_chunk<16>(out, T, tr, tq, X, rows, cols, m0, B);
  return m0;
}

bool wide_registers() {
  static const bool wide = (__builtin_cpu_init(), RT_CPU_SUPPORTS("avx512f") != 0);
  return wide;
}

void contract(double* out, const double* T, int64_t tr, int64_t tq, const double* X, int64_t rows, int64_t cols,
              int32_t B) {
  int32_t m0 = B < 16 ? 0
               : wide_registers() ? contract_wide512(out, T, tr, tq, X, rows, cols, B)
                                  : contract_wide(out, T, tr, tq, X, rows, cols, B);
  for (; m0 + 4 <= B; m0 += 4) contract_chunk<4>(out, T, tr, tq, X, rows, cols, m0, B);
  for (; m0 < B; ++m0) contract_chunk<1>(out, T, tr, tq, X, rows, cols, m0, B);
}

void coulomb(double* F, const double* D, const double* T, const QmEriDenseView& v, const double* j, int32_t B,
             const Work& w) {
  const int32_t* s = v.start;
  const int32_t* c = v.count;
  const int64_t rows = int64_t{c[0]} * c[1], cols = int64_t{c[2]} * c[3];
  gather(w.d1, D, s[0], c[0], s[1], c[1], B);
  const double f1 = v.product1 ? 2.0 : 1.0, f2 = v.product2 ? 2.0 : 1.0;
  if (v.self) {
    contract(w.v1, T, cols, 1, w.d1, rows, cols, B);
    scatter(F, w.v1, f1, j, s[0], c[0], s[1], c[1], false, B);
    return;
  }
  gather(w.d2, D, s[2], c[2], s[3], c[3], B);
  contract(w.v1, T, cols, 1, w.d2, rows, cols, B);
  contract(w.v2, T, 1, cols, w.d1, cols, rows, B);
  scatter(F, w.v1, f2, j, s[0], c[0], s[1], c[1], false, B);
  scatter(F, w.v2, f1, j, s[2], c[2], s[3], c[3], false, B);
}

// One pairing of the exchange build: the indices f0, f1 stay free, p0, p1
// meet the density; C[f0][f1] += sum T D[p0][p1].
template <int W>
[[gnu::always_inline]] inline void pairing_chunk(double* out, const double* T, const int64_t* S, const int32_t* c, const double* D, int32_t f0,
                   int32_t f1, int32_t p0, int32_t p1, int32_t m0, int32_t B) {
  for (int32_t a = 0; a < c[f0]; ++a)
    for (int32_t b = 0; b < c[f1]; ++b) {
      double acc[W] = {};
      const double* ta = T + a * S[f0] + b * S[f1];
      const double* x = D + m0;
      for (int32_t p = 0; p < c[p0]; ++p) {
        const double* t = ta + p * S[p0];
        for (int32_t q = 0; q < c[p1]; ++q, t += S[p1], x += B)
#pragma GCC unroll 32
          for (int32_t k = 0; k < W; ++k) acc[k] += *t * x[k];
      }
      double* o = out + (int64_t{a} * c[f1] + b) * B + m0;
      for (int32_t k = 0; k < W; ++k) o[k] = acc[k];
    }
}

// pairing_chunk over the whole batch, in chunks of sixteen (cloned), four
// and one.
[[gnu::target_clones("avx2", "default")]] int32_t pairings_wide(double* out, const double* T, const int64_t* S,
                                                                const int32_t* c, const double* D, int32_t f0,
                                                                int32_t f1, int32_t p0, int32_t p1, int32_t B) {
  int32_t m0 = 0;
  for (; m0 + 16 <= B; m0 += 16) pairing_chunk<16>(out, T, S, c, D, f0, f1, p0, p1, m0, B);
  return m0;
}

[[gnu::target("avx512f,prefer-vector-width=512")]] int32_t pairings_wide512(double* out, const double* T,
                                                                            const int64_t* S, const int32_t* c,
                                                                            const double* D, int32_t f0, int32_t f1,
                                                                            int32_t p0, int32_t p1, int32_t B) {
  int32_t m0 = 0;
  for (; m0 + 32 <= B; m0 += 32) pairing_chunk<32>(out, T, S, c, D, f0, f1, p0, p1, m0, B);
  for (; m0 + 16 <= B; m0 += 16) pairing_chunk<16>(out, T, S, c, D, f0, f1, p0, p1, m0, B);
  return m0;
}

void pairings(double* out, const double* T, const int64_t* S, const int32_t* c, const double* D, int32_t f0,
              int32_t f1, int32_t p0, int32_t p1, int32_t B) {
  int32_t m0 = B < 16 ? 0
               : wide_registers() ? pairings_wide512(out, T, S, c, D, f0, f1, p0, p1, B)
                                  : pairings_wide(out, T, S, c, D, f0, f1, p0, p1, B);
  for (; m0 + 4 <= B; m0 += 4) pairing_chunk<4>(out, T, S, c, D, f0, f1, p0, p1, m0, B);
  for (; m0 < B; ++m0) pairing_chunk<1>(out, T, S, c, D, f0, f1, p0, p1, m0, B);
}

void pairing(double* F, const double* D, const double* T, const QmEriDenseView& v, const double* x, int32_t B,
             const Work& w, int32_t f0, int32_t f1, int32_t p0, int32_t p1) {
  const int32_t* s = v.start;
  const int32_t* c = v.count;
  gather(w.d1, D, s[p0], c[p0], s[p1], c[p1], B);
  const int64_t S[4] = {int64_t{c[1]} * c[2] * c[3], int64_t{c[2]} * c[3], c[3], 1};
  pairings(w.v1, T, S, c, w.d1, f0, f1, p0, p1, B);
  scatter(F, w.v1, 1.0, x, s[f0], c[f0], s[f1], c[f1], s[f0] == s[f1] && !v.self, B);
}

void exchange(double* F, const double* D, const double* T, const QmEriDenseView& v, const double* x, int32_t B,
              const Work& w) {
  pairing(F, D, T, v, x, B, w, 0, 2, 1, 3);
  if (v.product2) pairing(F, D, T, v, x, B, w, 0, 3, 1, 2);
  if (v.product1 && !v.self) pairing(F, D, T, v, x, B, w, 1, 2, 0, 3);
  if (v.product1 && v.product2) pairing(F, D, T, v, x, B, w, 1, 3, 0, 2);
}

// Coupling element (row, L) of the B interleaved N1 x N2 matrices.
inline int64_t coupling(const QmEriCache& c, int32_t row, int32_t L) { return int64_t{row} * c.n2 + (L - c.n1); }

// Adds the weighted rows of the block R (rows of the block (rows x, columns
// y) of the couplings at (sx, sy)): V[sx + a][sy + L] += w R[a][L].
void add_coupling_block(double* V, const double* R, const double* w, int32_t sx, int32_t nx, int32_t sy, int32_t ny,
                        int32_t B, const QmEriCache& cache) {
  for (int32_t a = 0; a < nx; ++a)
    for (int32_t L = 0; L < ny; ++L) {
      double* o = V + coupling(cache, sx + a, sy + L) * B;
      const double* r = R + (int64_t{a} * ny + L) * B;
      for (int32_t m = 0; m < B; ++m) o[m] += w[m] * r[m];
    }
}

// V[k][L] += j sum_ab T[a][b][k][L] D_ab; V[b][L] += x sum_ak T[a][b][k][L] D_ak.
void mixed_forward(double* V, const double* D, const double* T, const QmEriDenseView& v, const double* j,
                   const double* x, bool exchange_part, int32_t B, const Work& w, const QmEriCache& cache) {
  const int32_t* s = v.start;
  const int32_t* c = v.count;
  const int64_t rows = int64_t{c[0]} * c[1], cols = int64_t{c[2]} * c[3];
  gather(w.d1, D, s[0], c[0], s[1], c[1], B);
  contract(w.v1, T, 1, cols, w.d1, cols, rows, B);
  add_coupling_block(V, w.v1, j, s[2], c[2], s[3], c[3], B, cache);
  if (!exchange_part) return;
  gather(w.d2, D, s[0], c[0], s[2], c[2], B);
  // (b, L) free, (a, k) against D[a][k]: the pairing kernel with f = (1, 3), p = (0, 2).
  const int64_t S[4] = {int64_t{c[1]} * c[2] * c[3], int64_t{c[2]} * c[3], c[3], 1};
  pairings(w.v2, T, S, c, w.d2, 1, 3, 0, 2, B);
  add_coupling_block(V, w.v2, x, s[1], c[1], s[3], c[3], B, cache);
}

// F (ranges 0, 1) += 2 j sum_kL T X[k][L]; F (ranges 0, 2) += x sum_bL T X[b][L].
void mixed_back(double* F, const double* X, const double* T, const QmEriDenseView& v, const double* j,
                const double* x, bool exchange_part, int32_t B, const Work& w, const QmEriCache& cache) {
  const int32_t* s = v.start;
  const int32_t* c = v.count;
  const int64_t rows = int64_t{c[0]} * c[1], cols = int64_t{c[2]} * c[3];
  for (int32_t k = 0; k < c[2]; ++k)
    for (int32_t L = 0; L < c[3]; ++L)
      std::memcpy(w.d1 + (int64_t{k} * c[3] + L) * B, X + coupling(cache, s[2] + k, s[3] + L) * B, sizeof(double) * B);
  contract(w.v1, T, cols, 1, w.d1, rows, cols, B);
  scatter(F, w.v1, 2.0, j, s[0], c[0], s[1], c[1], false, B);
  if (!exchange_part) return;
  for (int32_t b = 0; b < c[1]; ++b)
    for (int32_t L = 0; L < c[3]; ++L)
      std::memcpy(w.d2 + (int64_t{b} * c[3] + L) * B, X + coupling(cache, s[1] + b, s[3] + L) * B, sizeof(double) * B);
  // (a, k) free, (b, L) against X[b][L].
  const int64_t S[4] = {int64_t{c[1]} * c[2] * c[3], int64_t{c[2]} * c[3], c[3], 1};
  pairings(w.v2, T, S, c, w.d2, 0, 2, 1, 3, B);
  scatter(F, w.v2, 1.0, x, s[0], c[0], s[2], c[2], s[0] == s[2], B);
}

// body(T, view) for every class of the cache.
template <class Body>
int64_t walk(const QmEriCache& c, Body body) {
  double* dense = c.scratch;
  for (int64_t k = 0; k < c.count; ++k) {
    const double* T = c.store + c.dense[k];
    if (c.dense[k] < 0) {
      qm_copy_eri_class(const_cast<double*>(c.list) + c.classes[k].position, dense, c.classes[k], c.views[k], 1);
      T = dense;
    }
    body(T, c.views[k]);
  }
  return c.count;
}

bool any_nonzero(const double* w, int32_t B) {
  for (int32_t k = 0; k < B; ++k)
    if (w[k] != 0.0) return true;
  return false;
}

void require_width(const QmEriCache& c, int32_t B) {
  if (B > c.batch)
    run_fatal_stop_printf("\n QM model: a batch of %d matrices over a list prepared for %d\n", B, c.batch);
}

}  // namespace

void qm_make_eri_cache(QmEriCache* c, const double* list, const int32_t* offsets, int32_t n, int32_t region,
                       int32_t level, int32_t batch) {
  *c = QmEriCache{};
  c->list = list;
  c->batch = std::max(batch, 1);
  c->n1 = offsets[n];
  c->n2 = offsets[2 * n] - c->n1;
  for (int32_t a = 0; a < 2 * n; ++a) c->h = std::max(c->h, offsets[a + 1] - offsets[a]);
  const int64_t all = n > 0 ? qm_list_eri_classes(nullptr, offsets, n, region, level) : 0;
  // The entries of the region, then one block for the kept classes, their
  // views and blocks and the scratch.
  QmEriClassEntry* entries = mem_take<QmEriClassEntry>(std::max<int64_t>(all, 1));
  if (all > 0) qm_list_eri_classes(entries, offsets, n, region, level);
  c->length = all > 0 ? entries[all - 1].position + entries[all - 1].size : 0;
  int64_t count = 0, kept = 0;
  // At most four times the list and an eighth of the free pool.
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  const int64_t budget = std::min(4 * c->length + 4096, free_bytes / 8 / static_cast<int64_t>(sizeof(double)));
  for (int64_t k = 0; k < all; ++k) {
    QmEriDenseView v;
    if (!qm_eri_class_view(&v, entries[k], offsets, n) || v.size() == 0) continue;
    ++count;
    if (v.size() <= kKeptBlock && kept + v.size() <= budget) kept += v.size();
  }
  const int64_t h2 = int64_t{c->h} * c->h;
  const int64_t bytes = count * static_cast<int64_t>(sizeof(QmEriClassEntry) + sizeof(QmEriDenseView) + sizeof(int64_t)) +
                        sizeof(double) * (kept + h2 * h2 + 4 * h2 * c->batch) + 256;
  char* block = mem_take<char>(bytes);
  char* p = block;
  auto take = [&p](int64_t size) {
    char* q = p;
    p += (size + 63) / 64 * 64;
    return q;
  };
  c->classes = reinterpret_cast<QmEriClassEntry*>(take(count * sizeof(QmEriClassEntry)));
  c->views = reinterpret_cast<QmEriDenseView*>(take(count * sizeof(QmEriDenseView)));
  c->dense = reinterpret_cast<int64_t*>(take(count * sizeof(int64_t)));
  c->store = reinterpret_cast<double*>(take(sizeof(double) * kept));
  c->scratch = reinterpret_cast<double*>(take(sizeof(double) * (h2 * h2 + 4 * h2 * c->batch)));
  int64_t q = 0, at = 0;
  for (int64_t k = 0; k < all; ++k) {
    QmEriDenseView v;
    if (!qm_eri_class_view(&v, entries[k], offsets, n) || v.size() == 0) continue;
    c->classes[q] = entries[k];
    c->views[q] = v;
    c->dense[q] = -1;
    if (v.size() <= kKeptBlock && at + v.size() <= kept) {
      c->dense[q] = at;
      qm_copy_eri_class(const_cast<double*>(list) + entries[k].position, c->store + at, entries[k], v, 1);
      at += v.size();
    }
    ++q;
  }
  c->count = count;
  c->block = entries;  // releasing the entries releases the block taken after them
}

void qm_free_eri_cache(QmEriCache* c) {
  if (c->block != nullptr) mem_release(c->block);
  *c = QmEriCache{};
}

int64_t qm_add_coulomb_exchange_batch(double* F, const double* D, const double* j, const double* x, int32_t B,
                                      const QmEriCache& cache) {
  require_width(cache, B);
  const Work w = work_of(cache, B);
  const bool J = any_nonzero(j, B), K = any_nonzero(x, B);
  return walk(cache, [&](const double* T, const QmEriDenseView& v) {
    if (J) coulomb(F, D, T, v, j, B, w);
    if (K) exchange(F, D, T, v, x, B, w);
  });
}

int64_t qm_add_mixed_batch(double* V, const double* D, const double* j, const double* x, int32_t B,
                           const QmEriCache& cache) {
  require_width(cache, B);
  const Work w = work_of(cache, B);
  const bool K = any_nonzero(x, B);
  return walk(cache, [&](const double* T, const QmEriDenseView& v) { mixed_forward(V, D, T, v, j, x, K, B, w, cache); });
}

int64_t qm_add_mixed_back_batch(double* F, const double* X, const double* j, const double* x, int32_t B,
                                const QmEriCache& cache) {
  require_width(cache, B);
  const Work w = work_of(cache, B);
  const bool K = any_nonzero(x, B);
  return walk(cache, [&](const double* T, const QmEriDenseView& v) { mixed_back(F, X, T, v, j, x, K, B, w, cache); });
}

void qm_interleave(double* out, const double* in, int64_t stride, int64_t m, int32_t B) {
  for (int32_t k = 0; k < B; ++k) {
    const double* src = in + k * stride;
    for (int64_t e = 0; e < m; ++e) out[e * B + k] = src[e];
  }
}

void qm_deinterleave(double* out, const double* in, int64_t stride, int64_t m, int32_t B) {
  for (int32_t k = 0; k < B; ++k) {
    double* dst = out + k * stride;
    for (int64_t e = 0; e < m; ++e) dst[e] = in[e * B + k];
  }
}

}  // namespace kelvane
