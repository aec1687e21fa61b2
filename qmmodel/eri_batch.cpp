// Batched Coulomb, exchange and mixed builds over cached class blocks. The
// kernels follow the single-density builds of eri_builds.cpp class by class
// (the same blocks, factors and symmetrisations) with the batch index
// innermost.
#include "qmmodel/eri_batch.h"

#include <algorithm>
#include <cstring>

#include "runtime/runtime.h"

namespace kelvane {
namespace {

inline int64_t tri(int64_t r, int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

// Dense blocks up to this size are kept in the cache (sp shells on both
// sides of both pairs and a little more), and the kept blocks together take
// at most four times the list.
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

void coulomb(double* F, const double* D, const double* T, const QmEriDenseView& v, const double* j, int32_t B,
             const Work& w) {
  const int32_t* s = v.start;
  const int32_t* c = v.count;
  const int64_t rows = int64_t{c[0]} * c[1], cols = int64_t{c[2]} * c[3];
  gather(w.d1, D, s[0], c[0], s[1], c[1], B);
  const double f1 = v.product1 ? 2.0 : 1.0, f2 = v.product2 ? 2.0 : 1.0;
  if (v.self) {
    for (int64_t r = 0; r < rows; ++r) {
      const double* t = T + r * cols;
      double* o = w.v1 + r * B;
      std::fill(o, o + B, 0.0);
      for (int64_t q = 0; q < cols; ++q) {
        const double tq = t[q];
        const double* d = w.d1 + q * B;
        for (int32_t k = 0; k < B; ++k) o[k] += tq * d[k];
      }
    }
    scatter(F, w.v1, f1, j, s[0], c[0], s[1], c[1], false, B);
    return;
  }
  gather(w.d2, D, s[2], c[2], s[3], c[3], B);
  std::fill(w.v2, w.v2 + cols * B, 0.0);
  for (int64_t r = 0; r < rows; ++r) {
    const double* t = T + r * cols;
    const double* dr = w.d1 + r * B;
    double* o = w.v1 + r * B;
    std::fill(o, o + B, 0.0);
    for (int64_t q = 0; q < cols; ++q) {
      const double tq = t[q];
      const double* d = w.d2 + q * B;
      double* u = w.v2 + q * B;
      for (int32_t k = 0; k < B; ++k) {
        o[k] += tq * d[k];
        u[k] += tq * dr[k];
      }
    }
  }
  scatter(F, w.v1, f2, j, s[0], c[0], s[1], c[1], false, B);
  scatter(F, w.v2, f1, j, s[2], c[2], s[3], c[3], false, B);
}

// One pairing of the exchange build: the indices f0, f1 stay free, p0, p1
// meet the density; C[f0][f1] += sum T D[p0][p1].
void pairing(double* F, const double* D, const double* T, const QmEriDenseView& v, const double* x, int32_t B,
             const Work& w, int32_t f0, int32_t f1, int32_t p0, int32_t p1) {
  const int32_t* s = v.start;
  const int32_t* c = v.count;
  gather(w.d1, D, s[p0], c[p0], s[p1], c[p1], B);
  std::fill(w.v1, w.v1 + int64_t{c[f0]} * c[f1] * B, 0.0);
  int64_t sc[4] = {0, 0, 0, 0}, sb[4] = {0, 0, 0, 0};
  sc[f0] = int64_t{c[f1]} * B, sc[f1] = B;
  sb[p0] = int64_t{c[p1]} * B, sb[p1] = B;
  const double* t = T;
  for (int32_t i = 0; i < c[0]; ++i)
    for (int32_t jj = 0; jj < c[1]; ++jj)
      for (int32_t k = 0; k < c[2]; ++k) {
        double* o = w.v1 + i * sc[0] + jj * sc[1] + k * sc[2];
        const double* d = w.d1 + i * sb[0] + jj * sb[1] + k * sb[2];
        for (int32_t l = 0; l < c[3]; ++l, ++t) {
          const double tv = *t;
          double* ol = o + l * sc[3];
          const double* dl = d + l * sb[3];
          for (int32_t m = 0; m < B; ++m) ol[m] += tv * dl[m];
        }
      }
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

// V[k][L] += j sum_ab T[a][b][k][L] D_ab; V[b][L] += x sum_ak T[a][b][k][L] D_ak.
void mixed_forward(double* V, const double* D, const double* T, const QmEriDenseView& v, const double* j,
                   const double* x, bool exchange_part, int32_t B, const Work& w, const QmEriCache& cache) {
  const int32_t* s = v.start;
  const int32_t* c = v.count;
  const int64_t rows = int64_t{c[0]} * c[1], cols = int64_t{c[2]} * c[3];
  gather(w.d1, D, s[0], c[0], s[1], c[1], B);
  double* acc = w.v1;
  for (int32_t k = 0; k < c[2]; ++k)
    for (int32_t L = 0; L < c[3]; ++L) {
      const double* t = T + int64_t{k} * c[3] + L;
      std::fill(acc, acc + B, 0.0);
      for (int64_t r = 0; r < rows; ++r) {
        const double tv = t[r * cols];
        const double* d = w.d1 + r * B;
        for (int32_t m = 0; m < B; ++m) acc[m] += tv * d[m];
      }
      double* o = V + coupling(cache, s[2] + k, s[3] + L) * B;
      for (int32_t m = 0; m < B; ++m) o[m] += j[m] * acc[m];
    }
  if (!exchange_part) return;
  gather(w.d2, D, s[0], c[0], s[2], c[2], B);
  for (int32_t b = 0; b < c[1]; ++b)
    for (int32_t L = 0; L < c[3]; ++L) {
      std::fill(acc, acc + B, 0.0);
      for (int32_t a = 0; a < c[0]; ++a) {
        const double* t = T + ((int64_t{a} * c[1] + b) * c[2]) * c[3] + L;
        const double* d = w.d2 + int64_t{a} * c[2] * B;
        for (int32_t k = 0; k < c[2]; ++k) {
          const double tv = t[int64_t{k} * c[3]];
          const double* dk = d + int64_t{k} * B;
          for (int32_t m = 0; m < B; ++m) acc[m] += tv * dk[m];
        }
      }
      double* o = V + coupling(cache, s[1] + b, s[3] + L) * B;
      for (int32_t m = 0; m < B; ++m) o[m] += x[m] * acc[m];
    }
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
  for (int64_t r = 0; r < rows; ++r) {
    const double* t = T + r * cols;
    double* o = w.v1 + r * B;
    std::fill(o, o + B, 0.0);
    for (int64_t q = 0; q < cols; ++q) {
      const double tv = t[q];
      const double* d = w.d1 + q * B;
      for (int32_t m = 0; m < B; ++m) o[m] += tv * d[m];
    }
  }
  scatter(F, w.v1, 2.0, j, s[0], c[0], s[1], c[1], false, B);
  if (!exchange_part) return;
  for (int32_t b = 0; b < c[1]; ++b)
    for (int32_t L = 0; L < c[3]; ++L)
      std::memcpy(w.d2 + (int64_t{b} * c[3] + L) * B, X + coupling(cache, s[1] + b, s[3] + L) * B, sizeof(double) * B);
  for (int32_t a = 0; a < c[0]; ++a)
    for (int32_t k = 0; k < c[2]; ++k) {
      double* o = w.v2 + (int64_t{a} * c[2] + k) * B;
      std::fill(o, o + B, 0.0);
      for (int32_t b = 0; b < c[1]; ++b) {
        const double* t = T + ((int64_t{a} * c[1] + b) * c[2] + k) * c[3];
        const double* d = w.d2 + int64_t{b} * c[3] * B;
        for (int32_t L = 0; L < c[3]; ++L) {
          const double tv = t[L];
          const double* dl = d + int64_t{L} * B;
          for (int32_t m = 0; m < B; ++m) o[m] += tv * dl[m];
        }
      }
    }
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
  const int64_t budget = 4 * c->length + 4096;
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
