// Dipole, damped R^-6 and direction blocks.
#include "qmmodel/coupling_blocks.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <vector>

#include "integrals/angular/coupling.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "nddo/four_l_tensors.h"
#include "qmmodel/bond_frame.h"
#include "qmmodel/packed_tensor.h"
#include "qmmodel/radial.h"
#include "qmmodel/twocentre_eri.h"
#include "runtime/runtime.h"

namespace kelvane {

// Walks the moment list in storage order and places one coupled block for each shell pair whose l
// differ by one; other pairs keep the zeros of the initial fill. In the symmetric form i runs up
// to n and the rows hold (l1+1)^2 values, so l2 must not exceed l1. A negative l returns with out
// untouched.
void qm_build_onecentre_dipole_blocks(double* out, const double* moments, int32_t l1, int32_t l2,
                                      int32_t rectangular) {
  if (l1 < 0 || l2 < 0) return;
  const int32_t n1 = (l1 + 1) * (l1 + 1), n2 = (l2 + 1) * (l2 + 1), size = n1 * n2;
  vec_fill(out, 0.0, 3 * int64_t{size});
  // Cartesian x, y, z are the components 1, 2, 0 of degree 1.
  static const int32_t kComponent[3] = {1, 2, 0};
  int32_t slot = 0;
  for (int32_t n = 0; n <= l2; ++n)
    for (int32_t i = 0; i <= (rectangular ? l1 : n); ++i) {
      if (std::abs(i - n) == 1) {
        const int32_t ci = 2 * i + 1, cn = 2 * n + 1;
        double* C = mem_take<double>(int64_t{ci} * cn * 3);
        ang_coupling_block(C, i, n, 1);
        // The first slot of a pair has order |n - i|, which is 1 here, so moments[slot] is the
        // dipole moment and the pair's higher orders are passed over.
        const double s = moments[slot] * std::sqrt(3.0);
        for (int32_t x = 0; x < 3; ++x) {
          double* blk = out + x * int64_t{size};
          const double* slice = C + int64_t{kComponent[x]} * ci * cn;
          for (int32_t mn = 0; mn < cn; ++mn)
            for (int32_t mi = 0; mi < ci; ++mi) {
              const double v = s * slice[mn * ci + mi];
              blk[(n * n + mn) * n1 + i * i + mi] = v;
              // The symmetric loop visits only i <= n, so the other triangle has to be filled
              // here.
              if (!rectangular) blk[(i * i + mi) * n1 + n * n + mn] = v;
            }
        }
        mem_release(C);
      }
      // The slot moves on for skipped pairs too, or later pairs would read the wrong moments. With
      // l1 = l2 = 1 in the symmetric form, (0,0) takes slot 0, (1,0) slot 1 and (1,1) slots 2 and
      // 3; the dipole comes from slot 1.
      slot += std::min(n, i) + 1;
    }
}

// The value depends on the distance alone, so one number fills the whole rectangle of a shell
// pair. Derivatives follow by the chain rule over d = A - B, so they belong to atom A; for B the
// first derivatives change sign and the second ones stay. All elements are assigned, so out needs
// no clearing.
void qm_build_pair_g6_block(double* out, const double* xa, const double* xb, const double* sa, const double* sb,
                            double rc, int32_t la, int32_t lb, int32_t order) {
  if (la < 0 || lb < 0) return;
  const double d[3] = {xa[0] - xb[0], xa[1] - xb[1], xa[2] - xb[2]};
  double r, dr[3], d2r[6];
  qm_eval_distance(&r, dr, d2r, d, order);
  assert(r > 0.0 && "two atoms at one position");
  const int32_t na = (la + 1) * (la + 1), nb = (lb + 1) * (lb + 1), size = na * nb;
  for (int32_t lB = 0; lB <= lb; ++lB)
    for (int32_t lA = 0; lA <= la; ++lA) {
      const double ea = sa[2 * lA], eb = sb[2 * lB];
      double g = 0.0, g1 = 0.0, g2 = 0.0;
      // Both exponents must be positive, otherwise the pair stays zero, which also avoids 0/0 in
      // the mean. Exponents 1 and 3 give 2*1*3/4 = 1.5.
      if (ea > 0.0 && eb > 0.0)
        qm_eval_radial_damped_r6(&g, order >= 1 ? &g1 : nullptr, order >= 2 ? &g2 : nullptr,
                                 2.0 * ea * eb / (ea + eb), -sa[2 * lA + 1] * sb[2 * lB + 1], r, rc);
      double v[6];
      int32_t nv = 1;
      if (order == 0) {
        v[0] = g;
      } else if (order == 1) {
        nv = 3;
        for (int32_t j = 0; j < 3; ++j) v[j] = dr[j] * g1;
      } else {
        nv = 6;
        // Packed order is xx, yx, yy, zx, zy, zz; each entry is g' times the second derivative of
        // r plus g'' times the product of its two first derivatives.
        for (int32_t j = 0, q = 0; j < 3; ++j)
          for (int32_t k = 0; k <= j; ++k, ++q) v[q] = d2r[q] * g1 + dr[j] * dr[k] * g2;
      }
      for (int32_t b = 0; b < nv; ++b)
        for (int32_t row = lB * lB; row < (lB + 1) * (lB + 1); ++row)
          for (int32_t col = lA * lA; col < (lA + 1) * (lA + 1); ++col) out[b * size + row * na + col] = v[b];
    }
}

// For l = 1, out[0] takes pairs[1] and out[1..3] take pairs[3]; a negative l writes nothing.
void qm_expand_shell_coefficients(double* out, const double* pairs, int32_t l) {
  for (int32_t s = 0; s <= l; ++s)
    for (int32_t k = s * s; k < (s + 1) * (s + 1); ++k) out[k] = pairs[2 * s + 1];
}

// For each shell pair the radial factors are formed along the bond, coupled with an s pair on the
// neighbour, and rotated from the bond frame into the molecular frame before being stored.
void qm_build_onecentre_direction_block(double* out, const double* xa, const double* xb, const double* moments,
                                        int32_t l1, int32_t l2, int32_t rectangular) {
  if (l1 < 0 || l2 < 0) return;
  const double d[3] = {xa[0] - xb[0], xa[1] - xb[1], xa[2] - xb[2]};
  double r;
  qm_eval_distance(&r, nullptr, nullptr, d, 0);
  assert(r > 0.0 && "two atoms at one position");
  QmBondRotations rot;
  qm_bond_rotations(&rot, d, std::max(l1, l2), 0);
  const int32_t n1 = (l1 + 1) * (l1 + 1);
  // 49 is 7 x 7, the block of two l = 3 shells, so l1 and l2 must not exceed 3.
  double block[49];
  int32_t slot = 0;
  for (int32_t n = 0; n <= l2; ++n)
    for (int32_t i = 0; i <= (rectangular ? l1 : n); ++i) {
      double v[7];
      const int32_t lo = std::abs(i - n);
      // Orders rise in steps of two, one slot each: i = 1 and n = 2 give L = 1 and 3 in v[0] and
      // v[1].
      for (int32_t L = lo, k = 0; L <= i + n; L += 2, ++k) {
        // L = 0 occurs only for i = n. Its moment is not read: the symmetric form uses a plain
        // 1/r, the rectangular form zero.
        if (L > 0)
          qm_eval_radial_inverse_power(&v[k], nullptr, nullptr, r, moments[slot + k], L);
        else if (rectangular)
          v[k] = 0.0;
        else
          qm_eval_radial_inverse_distance(&v[k], nullptr, nullptr, r);
      }
      slot += std::min(n, i) + 1;
      nddo_two_centre_l4_block(block, v, 0, 0, i, n, i + n, 1);
      qm_rotate_block4(block, rot.rotation[0], rot.rotation[0], rot.rotation[i], rot.rotation[n], 0, 0, i, n);
      const int32_t ci = 2 * i + 1, cn = 2 * n + 1;
      for (int32_t mn = 0; mn < cn; ++mn)
        for (int32_t mi = 0; mi < ci; ++mi) {
          out[(n * n + mn) * n1 + i * i + mi] = block[mn * ci + mi];
          if (!rectangular) out[(i * i + mi) * n1 + n * n + mn] = block[mn * ci + mi];
        }
    }
}

void qm_test_onecentre_direction_block(const double* xa, const double* xb, const double* moments, int32_t l1,
                                       int32_t l2, int32_t rectangular) {
  if (l1 < 0 || l2 < 0) return;
  const int32_t n1 = (l1 + 1) * (l1 + 1), n2 = (l2 + 1) * (l2 + 1);
  // The (00|ab) block with one compact s function as the first pair and the
  // shells of the direction block as the second, over the same bond vector:
  // the two agree up to the damping of the compact function.
  const int32_t fp = rectangular ? 1 : 0;
  const int64_t size = qm_twocentre_eri_block_size(0, 0, l1, l2, fp, fp);
  // All table entries carry the same large exponent, so whichever entry the builder looks up
  // describes the same compact function.
  std::vector<QmPairFunction> entries(4096, QmPairFunction{100.0, 0.0, 0.0, 0.0, 0.0, 0, 0});
  std::vector<double> tensor(size), reference(int64_t{n1} * n2), direction(int64_t{n1} * n2), diff(reference.size());
  const double unit[4] = {1.0, 1.0, 1.0, 1.0}, one = 1.0;
  qm_build_twocentre_eri_block(tensor.data(), xa, xb, entries.data(), unit, unit, unit, unit, &one, moments, 0.0,
                               0, 0, l1, l2, fp, fp, 1, 0);
  // In the symmetric form the second pair is stored packed, so it is unfolded into a full square
  // before the subtraction.
  for (int32_t b = 0; b < n2; ++b)
    for (int32_t a = 0; a < n1; ++a)
      reference[int64_t{b} * n1 + a] = fp ? tensor[int64_t{b} * n1 + a] : tensor[qm_pair_index(a, b)];
  qm_build_onecentre_direction_block(direction.data(), xa, xb, moments, l1, l2, rectangular);
  for (size_t k = 0; k < diff.size(); ++k) diff[k] = direction[k] - reference[k];
  std::printf("V0:\n");
  vec_print_matrix(direction.data(), n2, -n1, 0);
  std::printf("max=%7.1e\n", vec_max_abs(diff.data(), static_cast<int64_t>(diff.size())));
  vec_print_matrix(diff.data(), n2, -n1, 0);
}

}  // namespace kelvane
