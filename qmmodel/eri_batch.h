// Batched Fock-type builds over the QM model's two-electron lists: several
// densities share one walk over the classes of a list. Each class's view
// and dense block are prepared once per list (the cache below) and applied
// to every density of the batch in the innermost loop.
//
// Batch layout: B packed matrices interleaved, element e of matrix k at
// e * B + k (dense N1 x N2 couplings likewise, element (row, col) at
// (row * N2 + col) * B + k). Per matrix k a Coulomb weight j[k] and an
// exchange weight x[k] scale its Coulomb-type and exchange-type parts, so
// one batch can carry charge densities (weights 1, x) and spin densities
// (0, x) side by side. Every build adds into its output.
#pragma once

#include <cstdint>

#include "qmmodel/eri_classes.h"
#include "qmmodel/eri_lists.h"

namespace kelvane {

// The classes of one list region with their dense views; the dense blocks
// of the small classes are kept (up to a budget), larger ones are copied out
// of the list on use. Pool memory: qm_free_eri_cache releases it (and every
// block taken after it).
struct QmEriCache {
  const double* list = nullptr;     // the region's packed list
  QmEriClassEntry* classes = nullptr;
  QmEriDenseView* views = nullptr;
  int64_t* dense = nullptr;         // offset of a class's kept block in store, -1: not kept
  double* store = nullptr;
  double* scratch = nullptr;        // one dense block and the batch work vectors
  int64_t count = 0, length = 0;    // classes, region length in doubles
  int32_t h = 1, batch = 0;         // largest function range, batch width of the scratch
  int32_t n1 = 0, n2 = 0;
  void* block = nullptr;
};

// region 1: set 1; region 2: the set-2 piece of the level (level 1: the
// mixed list, whose one-centre (ii|iI) classes are kept too). Classes without
// a view (the reserved (ij|ij) blocks) and empty ones are left out. batch:
// the largest batch width the builds will be given.
void qm_make_eri_cache(QmEriCache* cache, const double* list, const int32_t* offsets, int32_t n, int32_t region,
                       int32_t level, int32_t batch);
void qm_free_eri_cache(QmEriCache* cache);

// F += j[k] J(D_k) + x[k] K(D_k) for the B interleaved matrices (packed over
// the functions the region spans). Returns the classes walked.
int64_t qm_add_coulomb_exchange_batch(double* F, const double* D, const double* j, const double* x, int32_t B,
                                      const QmEriCache& cache);
// The mixed list (level-1 cache): V += j[k] forward Coulomb(D_k) + x[k]
// forward exchange(D_k) (couplings N1 x N2), and the back builds F += 2 j[k]
// Coulomb^T(X_k) + x[k] exchange^T(X_k) (packed set 1).
int64_t qm_add_mixed_batch(double* V, const double* D, const double* j, const double* x, int32_t B,
                           const QmEriCache& cache);
int64_t qm_add_mixed_back_batch(double* F, const double* X, const double* j, const double* x, int32_t B,
                                const QmEriCache& cache);

// Interleaving: out[e * B + k] = in_k[e] for e < m (in_k = in + k * stride)
// and back.
void qm_interleave(double* out, const double* in, int64_t stride, int64_t m, int32_t B);
void qm_deinterleave(double* out, const double* in, int64_t stride, int64_t m, int32_t B);

}  // namespace kelvane
