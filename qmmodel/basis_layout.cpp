// Function-set layout of the QM model and its per-function vectors.
#include "qmmodel/basis_layout.h"

#include <cstdio>

#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Callers turn the slot into header offsets such as 16 * slot, which a negative slot would place
// before the table.
int32_t checked_slot(const QmData* b, int32_t z) {
  const int32_t slot = qm_slot_of(b, z);
  if (slot < 0) {
    std::printf("\n QM model: no parameters for atomic number %d in the parameter set\n", z);
    run_fatal_stop();
  }
  return slot;
}

// Number of functions in shells 0 to l, the sum of 2l + 1: l = 2 gives 1 + 3 + 5 = 9.
int32_t square(int32_t l) { return (l + 1) * (l + 1); }

}  // namespace

void qm_lay_out_basis(int32_t* set1, int32_t* set2, int32_t* set3, int32_t* sizes1, int32_t* n1,
                      int32_t* n2, int32_t* n3, int32_t* electrons, const int32_t* z,
                      const QmData* b, int32_t n) {
  const bool combined = set1 && !set2;
  int32_t s1 = 0, s2 = 0, s3 = 0, ne = 0;
  if (set1) set1[0] = 0;
  if (set2) set2[0] = 0;
  if (set3) set3[0] = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t slot = checked_slot(b, z[i]);
    const int32_t l1 = qm_slot_l(b, 1, slot);
    s1 += square(l1);
    s2 += square(qm_slot_l(b, 2, slot));
    s3 += square(qm_slot_l(b, 3, slot));
    if (set1) set1[i + 1] = s1;
    if (set2) set2[i + 1] = s2;
    if (combined) set1[n + i + 1] = s2;
    if (set3) set3[i + 1] = s3;
    if (sizes1) sizes1[i] = square(l1);
    // The occupation table has a stride of 16 bytes per slot and 4 per shell, so reading beyond l
    // = 3 would run into the next slot.
    for (int32_t l = 0; l <= l1 && l <= 3; ++l)
      ne += qm_head_int(b, qm_head::kOccupations + 16 * slot + 4 * l);
  }
  // The set-2 offsets can only be shifted now, because N1 is known once the loop has ended. With
  // set-1 sizes 4, 1 and set-2 sizes 1, 4 the loop leaves 0, 4, 5, 1, 5 and the shift gives 0, 4,
  // 5, 6, 10.
  if (combined) {
    set1[n] = s1;
    for (int32_t i = n + 1; i <= 2 * n; ++i) set1[i] += s1;
  }
  if (n1) *n1 = s1;
  if (n2) *n2 = s2;
  if (n3) *n3 = s3;
  if (electrons) *electrons = ne;
}

int32_t qm_count_orbital_functions(const int32_t* z, const QmData* b, int32_t n) {
  int32_t total = 0;
  for (int32_t i = 0; i < n; ++i) total += square(qm_slot_l(b, 1, checked_slot(b, z[i])));
  return total;
}

int32_t qm_list_shell_sizes(int32_t* out, const int32_t* z, const QmData* b, int32_t n) {
  int32_t count = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t l1 = qm_slot_l(b, 1, qm_slot_of(b, z[i]));
    for (int32_t l = 0; l <= l1; ++l) {
      if (out) out[count] = 2 * l + 1;
      ++count;
    }
  }
  // The closing 0 ends the list for qm_average_groups and is not in the returned count, so the
  // array needs count + 1 entries.
  if (out) out[count] = 0;
  return count;
}

void qm_fill_reference_occupations(double* out, const int32_t* z, const QmData* b, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const int32_t slot = qm_slot_of(b, z[i]);
    for (int32_t l = 0; l <= qm_slot_l(b, 1, slot); ++l) {
      // Spreads the shell's electrons evenly over its functions: 2 electrons in l = 1 give 2/3 to
      // each of three.
      const double v = qm_head_int(b, qm_head::kOccupations + 16 * slot + 4 * l) / (2.0 * l + 1.0);
      for (int32_t m = 0; m < 2 * l + 1; ++m) *out++ = v;
    }
  }
}

namespace {
// Entries of shell l of every atom's set receive the keyword's value for l.
double* fill_shells(double* out, const int32_t* z, QmData* b, int32_t n, int32_t set, int32_t kw) {
  for (int32_t i = 0; i < n; ++i) {
    const int32_t slot = qm_slot_of(b, z[i]);
    const double* v = qm_element_values(b, kw, slot);
    for (int32_t l = 0; l <= qm_slot_l(b, set, slot); ++l)
      for (int32_t m = 0; m < 2 * l + 1; ++m) *out++ = v[l];
  }
  // The position after the last entry written lets the caller append another set.
  return out;
}
}  // namespace

void qm_fill_onecentre_diagonal(double* out, const int32_t* z, QmData* b, int32_t n) {
  out = fill_shells(out, z, b, n, 1, kQmFa);
  fill_shells(out, z, b, n, 2, kQmF2a);
}

void qm_fill_set3_diagonal(double* out, const int32_t* z, QmData* b, int32_t n) {
  fill_shells(out, z, b, n, 3, kQmCf);
}

// Each sum is complete before its group is written, so out may be the same array as in. Lengths 1,
// 3, 0 turn 5, 1, 2, 3 into 5, 2, 2, 2.
void qm_average_groups(double* out, const double* in, const int32_t* lengths) {
  for (; *lengths; ++lengths) {
    const int32_t k = *lengths;
    double sum = 0.0;
    for (int32_t i = 0; i < k; ++i) sum += in[i];
    const double mean = sum / k;
    for (int32_t i = 0; i < k; ++i) out[i] = mean;
    in += k;
    out += k;
  }
}

void qm_apply_reciprocal_one_plus(double* x, double* v, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    x[i] = 1.0 / (1.0 + x[i]);
    // Uses the x[i] just replaced, so the two statements must keep their order: x = 1, v = 1
    // become 0.5 and -0.5.
    if (v) v[i] = -2.0 * x[i] * x[i] * v[i];
  }
}

}  // namespace kelvane
