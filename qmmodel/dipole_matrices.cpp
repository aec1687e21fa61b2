// Dipole-operator matrices and the charge part of the dipole derivatives.
#include "qmmodel/dipole_matrices.h"

#include "linalg/vector.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/coupling_blocks.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Used where an element has no moments. For l = 3 in both sets the mixed list takes 30 slots, so
// 64 leaves room.
const double kNoMoments[64] = {};

// Index into a packed lower triangle, with the arguments in either order: (2,1) and (1,2) both
// give 4.
inline int64_t tri(int64_t r, int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

// Falls back to zero moments, so an element without data still gets its coordinates on the
// diagonal but no coupling between its functions.
const double* moments(QmData* data, int32_t keyword, int32_t slot) {
  const double* m = qm_element_values(data, keyword, slot);
  return m != nullptr ? m : kNoMoments;
}

// Diagonal blocks of one set (1 or 2) at `base` + the set's offsets.
void set_diagonal_blocks(double* mats, const double* xyz, const int32_t* z, QmData* data, int64_t stride, int32_t n,
                         int32_t set) {
  int32_t n1 = 0;
  qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, &n1, nullptr, nullptr, nullptr, z, data, n);
  // Set 2 is numbered after all set-1 functions of the molecule, not atom by atom.
  int32_t start = set == 1 ? 0 : n1;
  for (int32_t a = 0; a < n; ++a) {
    const int32_t slot = qm_slot_of(data, z[a]);
    const int32_t l = qm_slot_l(data, set, slot), k = (l + 1) * (l + 1);
    // An atom without functions in this set has l < 0 and must leave start unchanged.
    if (l < 0) continue;
    double* blocks = mem_take<double>(3 * int64_t{k} * k);
    qm_build_onecentre_dipole_blocks(blocks, moments(data, set == 1 ? kQmQa : kQmQ2a, slot), l, l, 0);
    for (int32_t x = 0; x < 3; ++x) {
      double* b = blocks + x * int64_t{k} * k;
      double* M = mats + x * stride;
      for (int32_t r = 0; r < k; ++r) {
        // The fitted blocks have nothing on their diagonal, so the coordinate stands there alone;
        // after the sign change below, an atom at x = 1.5 has -1.5 for each of its functions.
        b[int64_t{r} * k + r] += xyz[3 * a + x];
        for (int32_t c = 0; c <= r; ++c) M[tri(start + r, start + c)] = -b[int64_t{r} * k + c];
      }
    }
    mem_release(blocks);
    start += k;
  }
}

// Minus the trace of each atom's diagonal block of dP (set `set`) on the
// atom's 3 x 3 diagonal.
void add_charge_derivatives(double* out, const double* dP, const int32_t* z, QmData* data, int32_t n, int32_t set) {
  int32_t n1 = 0;
  qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, &n1, nullptr, nullptr, nullptr, z, data, n);
  int32_t start = set == 1 ? 0 : n1;
  for (int32_t a = 0; a < n; ++a) {
    const int32_t l = qm_slot_l(data, set, qm_slot_of(data, z[a])), k = l >= 0 ? (l + 1) * (l + 1) : 0;
    double t = 0.0;
    // The trace of the atom's density change is its gain in electrons; an atom without functions
    // has k = 0 and adds nothing.
    for (int32_t r = 0; r < k; ++r) t += dP[tri(start + r, start + r)];
    // Row 3a + x and column x lie at 3(3a + x) + x = 9a + 4x. A gain of 0.2 electrons lowers the
    // three diagonal entries by 0.2.
    for (int32_t x = 0; x < 3; ++x) out[9 * a + 4 * x] -= t;
    start += k;
  }
}

}  // namespace

// Set-1 functions come first in the combined numbering, so their packed indices are the same in
// both layouts; only the stride differs.
void qm_set_set1_dipole_blocks(double* mats, const double* xyz, const int32_t* z, QmData* data, int64_t stride,
                               int32_t n) {
  set_diagonal_blocks(mats, xyz, z, data, stride, n, 1);
}

// Rows start at N1, so the matrices must be combined packed ones.
void qm_set_set2_dipole_blocks(double* mats, const double* xyz, const int32_t* z, QmData* data, int64_t stride,
                               int32_t n) {
  set_diagonal_blocks(mats, xyz, z, data, stride, n, 2);
}

// Couples set-1 and set-2 functions of the same atom. There is no coordinate term here, hence no
// xyz argument.
void qm_set_mixed_dipole_blocks(double* mats, const int32_t* z, QmData* data, int64_t stride, int32_t n,
                                int32_t dense) {
  int32_t n1 = 0, n2 = 0;
  qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, &n1, &n2, nullptr, nullptr, z, data, n);
  int32_t s1 = 0, s2 = 0;
  for (int32_t a = 0; a < n; ++a) {
    const int32_t slot = qm_slot_of(data, z[a]);
    const int32_t l1 = qm_slot_l(data, 1, slot), l2 = qm_slot_l(data, 2, slot);
    const int32_t k1 = l1 >= 0 ? (l1 + 1) * (l1 + 1) : 0, k2 = l2 >= 0 ? (l2 + 1) * (l2 + 1) : 0;
    if (k1 > 0 && k2 > 0) {
      double* blocks = mem_take<double>(3 * int64_t{k1} * k2);
      // Set 2 is passed as the column side and set 1 as the row side, which gives k1 rows of k2
      // values.
      qm_build_onecentre_dipole_blocks(blocks, moments(data, kQmQ1a, slot), l2, l1, 1);
      for (int32_t x = 0; x < 3; ++x) {
        const double* b = blocks + x * int64_t{k1} * k2;
        double* M = mats + x * stride;
        for (int32_t r = 0; r < k1; ++r)
          for (int32_t c = 0; c < k2; ++c) {
            const double v = -b[int64_t{r} * k2 + c];
            // In the packed layout the set-2 index is the larger one, so it is the row of the
            // lower triangle.
            if (dense != 0)
              M[int64_t{s1 + r} * n2 + s2 + c] = v;
            else
              M[tri(n1 + s2 + c, s1 + r)] = v;
          }
      }
      mem_release(blocks);
    }
    // Both offsets advance even if the atom lacks one of the sets, or the blocks of later atoms
    // would shift.
    s1 += k1;
    s2 += k2;
  }
}

void qm_build_dipole_matrices(double* mats, const double* xyz, const int32_t* z, QmData* data, int32_t n) {
  int32_t n1 = 0, n2 = 0;
  qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, &n1, &n2, nullptr, nullptr, z, data, n);
  const int64_t m = int64_t{n1} + n2, stride = m * (m + 1) / 2;
  // The setters write one-atom blocks only; elements between different atoms get their zeros here.
  vec_fill(mats, 0.0, 3 * stride);
  qm_set_set1_dipole_blocks(mats, xyz, z, data, stride, n);
  qm_set_mixed_dipole_blocks(mats, z, data, stride, n, 0);
  qm_set_set2_dipole_blocks(mats, xyz, z, data, stride, n);
}

// Both passes read one dP in the combined numbering and add to the same diagonal, so the result
// holds each atom's whole charge change.
void qm_add_charge_dipole_derivatives(double* derivatives, const double* dP, const int32_t* z, QmData* data,
                                      int32_t n) {
  add_charge_derivatives(derivatives, dP, z, data, n, 1);
  add_charge_derivatives(derivatives, dP, z, data, n, 2);
}

void qm_add_set1_charge_dipole_derivatives(double* derivatives, const double* dP, const int32_t* z, QmData* data,
                                           int32_t n) {
  add_charge_derivatives(derivatives, dP, z, data, n, 1);
}

}  // namespace kelvane
