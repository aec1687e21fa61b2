// Fock-extrapolating steps of the four-index Kohn-Sham SCF.
#include "scf/diis_steps.h"

#include "linalg/diis.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"
#include "scf/scf_diis.h"

namespace kelvane {

namespace {

// Fock history, error history and the orbitals at the start, per spin.
constexpr const char* kDiisFock[2] = {"scfDiisFa", "scfDiisFb"};
constexpr const char* kDiisError[2] = {"scfDiisEa", "scfDiisEb"};
constexpr const char* kDiisBasis[2] = {"scfDiisXa", "scfDiisXb"};

int32_t diis_spins(const ScfDiisSteps& d) { return d.unrestricted ? 2 : 1; }

}  // namespace

void scf_diis_steps_begin(ScfDiisSteps* d, const char* ca, const char* cb, int32_t n, int32_t na, int32_t nb,
                          int32_t restricted) {
  *d = ScfDiisSteps{};
  d->n = n, d->na = na, d->nb = nb, d->unrestricted = restricted == 0;
  // Counts the occupied-virtual pairs, of both spins when unrestricted; scf_diis_steps_take limits
  // the slots in use by it. For n = 10 and na = 3 a closed shell has 3 * 7 = 21.
  d->rotations = static_cast<int64_t>(na) * (n - na) + (restricted ? 0 : static_cast<int64_t>(nb) * (n - nb));
  if (!run_state.master) return;
  const int64_t np = static_cast<int64_t>(n) * (n + 1) / 2, nn = static_cast<int64_t>(n) * n;
  const char* const orbitals[2] = {ca, cb};
  for (int32_t s = 0; s < diis_spins(*d); ++s) {
    rec_allocate(kDiisFock[s], 8 * ScfDiisSteps::kSlots * np);
    rec_allocate(kDiisError[s], 8 * ScfDiisSteps::kSlots * np);
    rec_allocate(kDiisBasis[s], 8 * nn);
    // The start orbitals are copied because every step replaces the current ones, while the stored
    // errors stay comparable only in one fixed basis.
    rec_copy(kDiisBasis[s], orbitals[s], 0, 0, 8 * nn);
  }
}

void scf_diis_steps_end(const ScfDiisSteps& d) {
  if (!run_state.master) return;
  for (int32_t s = diis_spins(d) - 1; s >= 0; --s)
    for (const char* name : {kDiisBasis[s], kDiisError[s], kDiisFock[s]}) rec_free(name);
}

void scf_diis_steps_take(ScfDiisSteps* d, const char* overlap, const char* fa, const char* fb, const char* ca,
                         const char* cb, const char* ea, const char* eb, double* mixing) {
  constexpr int32_t K = ScfDiisSteps::kSlots;
  const int32_t n = d->n;
  const int64_t np = static_cast<int64_t>(n) * (n + 1) / 2;
  const char* const fock[2] = {fa, fb};
  const char* const orbitals[2] = {ca, cb};
  const char* const energies[2] = {ea, eb};
  const int32_t occupied[2] = {d->na, d->nb};
  // count includes the slot filled in this call and stays at K once the history is full; from then
  // on the oldest slot is overwritten. Slot and count advance before the master test, so they
  // agree on all nodes, while errors is kept up on the master alone.
  const int32_t slot = d->slot, count = d->count < K ? d->count + 1 : K;
  d->slot = (slot + 1) % K;
  d->count = count;
  if (!run_state.master) return;
  // One block holds a packed matrix, the packed K x K error products (36 doubles for K = 8) and
  // three arrays of K, so the single release at the end frees them all.
  double* work = mem_take(np + (K * (K + 1)) / 2 + 3 * K);
  double* packed = work + np;
  double* weights = packed + (K * (K + 1)) / 2;
  double* e = weights + K;
  double* es = e + K;
  vec_fill(e, 0.0, K);
  // The errors of all spins are formed before the second loop replaces any orbitals. Their
  // products are summed in e, so both spins share one set of weights.
  for (int32_t s = 0; s < diis_spins(*d); ++s) {
    rec_read(fock[s], 0, work, 8 * np);
    rec_write(kDiisFock[s], 8 * slot * np, work, 8 * np);
    vec_fill(es, 0.0, K);
    scf_diis_error_vector(kDiisError[s], fock[s], overlap, orbitals[s], kDiisBasis[s], es, occupied[s], n, slot, count);
    vec_axpy(e, es, 1.0, K);
  }
  // Rewrites the row and the column of this slot, which also clears the products of the error it
  // held before.
  for (int32_t k = 0; k < count; ++k) d->errors[slot * K + k] = d->errors[k * K + slot] = e[k];
  // Only the errors within kSpread of the newest one take part: the
  // weights drop directions whose share of the largest error is tiny, which
  // would otherwise be those of the late iterations.
  int32_t kept[K], used = 0;
  for (int32_t k = 0; k < count; ++k)
    if (d->errors[k * K + k] <= ScfDiisSteps::kSpread * e[slot]) kept[used++] = k;
  // no more slots than the errors have independent elements (rotations):
  // beyond that the weights are not fixed
  if (used > d->rotations) {
    int32_t newest = 0;
    for (int32_t i = 0; i < used; ++i)
      if (kept[i] == slot) newest = i;
    // Falls back to the newest slot alone, not to a shorter list. Its place in kept has to be
    // searched for, since slots wrap round and the newest need not be last.
    kept[0] = kept[newest];
    used = 1;
  }
  for (int32_t i = 0, k = 0; i < used; ++i)
    for (int32_t j = 0; j <= i; ++j) packed[k++] = d->errors[kept[i] * K + kept[j]];
  la_diis_coefficients(packed, es, used);
  vec_fill(weights, 0.0, K);
  // Puts the weights back at their slot numbers, with zeros for the slots left out, because the
  // extrapolation runs over all count slots. With kept = {0, 2} and es = {0.3, 0.7} the weights
  // start 0.3, 0, 0.7.
  for (int32_t i = 0; i < used; ++i) weights[kept[i]] = es[i];
  *mixing = 0;
  for (int32_t s = 0; s < diis_spins(*d); ++s) {
    double x = 0;
    scf_diagonalize_extrapolated_fock(kDiisFock[s], orbitals[s], energies[s], weights, occupied[s], 0, n, count, &x);
    if (x > *mixing) *mixing = x;
  }
  mem_release(work);
}

}  // namespace kelvane
