// Reference atom and pair energies.
#include "qmmodel/reference_energy.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "qmmodel/bond_frame.h"
#include "qmmodel/packed_tensor.h"
#include "qmmodel/radial.h"

namespace kelvane {

// Turns shell occupations and parameter lists into reference energies. The pair energy is gathered
// as a radial triple, reduced by the shell-charge terms, and only then converted to Cartesian
// derivatives. The atom terms read either a packed tensor or single list entries found by the
// position functions. Parameter lists carry no index of their own, so the nested loops that walk
// them must keep exactly the order of the list. The subtracting functions add to what acc already
// holds, while the energy functions overwrite out.
void qm_subtract_reference_shell_coulomb(double* acc, const QmPairFunction* gb, const double* exp_a,
                                         const double* exp_b, const int32_t* occ_a, const int32_t* occ_b, double r,
                                         double rc, int32_t la, int32_t lb, int32_t order) {
  const QmPairFunction* e = gb;
  for (int32_t i = 0; i <= lb; ++i)
    for (int32_t j = 0; j <= i; ++j)
      for (int32_t o = 0; o <= la; ++o)
        for (int32_t k = 0; k <= o; ++k)
          for (int32_t J = (i - j) + (o - k); J <= (i + j) + (o + k); J += 2)
            for (int32_t LA = o - k; LA <= o + k; LA += 2) {
              const int32_t LB = J - LA;
              // Combinations outside the range of LB have no record, so the cursor must not move
              // for them.
              if (LB < i - j || LB > i + j) continue;
              // J = 0 forces LA = LB = 0, hence i = j and o = k: one monopole per pair of shells o
              // of A and i of B.
              if (J == 0) {
                double t = 1.0;
                // Harmonic mean of the two shell exponents: 1 and 3 give 1.5. exp_b is read
                // whenever exp_a is given and the entry's flag is set.
                if (exp_a != nullptr && e->mean != 0) t = 2.0 * exp_a[o] * exp_b[i] / (exp_a[o] + exp_b[i]);
                double v[3] = {0.0, 0.0, 0.0};
                // Mode -1 leaves out the bare 1 / r and keeps the terms that carry the
                // exponential.
                qm_eval_radial_screened_coulomb(&v[0], order >= 1 ? &v[1] : nullptr, order >= 2 ? &v[2] : nullptr, e,
                                                t, r, rc, -1);
                const double n = static_cast<double>(occ_a[o]) * occ_b[i];
                for (int32_t q = 0; q <= order; ++q) acc[q] -= n * v[q];
              }
              // Runs for skipped multipoles as well, or later entries would be read from the wrong
              // place. LA = 1 with LB = 2 takes two records.
              e += std::min(LA, LB) + 1;
            }
}

void qm_eval_pair_reference_energy(double* out, const double* xa, const double* xb, const QmPairFunction* eb,
                                   const QmPairFunction* gb, const double* aeb_a, const double* aeb_b,
                                   const double* exp_a, const double* exp_b, const int32_t* occ_a,
                                   const int32_t* occ_b, double rc, int32_t la, int32_t lb, int32_t order) {
  // d points from B to A, so the derivatives below are with respect to A; those of B are their
  // negatives.
  const double d[3] = {xa[0] - xb[0], xa[1] - xb[1], xa[2] - xb[2]};
  double r, dr[3], d2r[6];
  qm_eval_distance(&r, dr, d2r, d, order);
  assert(r > 0.0 && "two atoms at one position");
  double f = 1.0;
  if (aeb_a != nullptr && eb->mean != 0) f = 2.0 * *aeb_a * *aeb_b / (*aeb_a + *aeb_b);
  double acc[3] = {0.0, 0.0, 0.0};
  qm_eval_radial_pair_function(&acc[0], order >= 1 ? &acc[1] : nullptr, order >= 2 ? &acc[2] : nullptr, eb, f, 1.0,
                               r, rc);
  // Must come before the Cartesian step, which uses the reduced acc[1] and acc[2].
  qm_subtract_reference_shell_coulomb(acc, gb, exp_a, exp_b, occ_a, occ_b, r, rc, la, lb, order);
  if (order == 0) {
    out[0] = acc[0];
  } else if (order == 1) {
    for (int32_t j = 0; j < 3; ++j) out[j] = acc[1] * dr[j];
  } else {
    // Chain rule f'' dr_j dr_k + f' d2r_jk over the lower triangle, in the order xx, yx, yy, zx,
    // zy, zz; d2r is read with the same packing.
    for (int32_t j = 0, q = 0; j < 3; ++j)
      for (int32_t k = 0; k <= j; ++k, ++q) out[q] = acc[2] * dr[j] * dr[k] + acc[1] * d2r[q];
  }
}

void qm_eval_atom_reference_eri_energy(double* out, const double* tensor, const int32_t* occ, int32_t l,
                                       int32_t exchange) {
  double sum = 0.0;
  for (int32_t i = 0; i <= l; ++i)
    for (int32_t j = 0; j <= l; ++j) {
      double s = 0.0;
      // Shell i owns the functions i^2 to (i + 1)^2 - 1, for example 1 to 3 for i = 1.
      for (int32_t k = i * i; k < (i + 1) * (i + 1); ++k)
        for (int32_t m = j * j; m < (j + 1) * (j + 1); ++m) {
          const int64_t kk = qm_pair_index(k, k), mm = qm_pair_index(m, m), km = qm_pair_index(k, m);
          double v = tensor[qm_pair_index(static_cast<int32_t>(kk), static_cast<int32_t>(mm))];
          // Diagonal element of a packed triangle: km (km + 1) / 2 + km, so km = 2 is at 5.
          if (exchange) v -= 0.5 * tensor[km * (km + 3) / 2];
          s += v;
        }
      // Each shell's occupation is spread evenly over its 2 i + 1 functions. The loops visit (i,
      // j) and (j, i), which the factor 1/2 makes up for.
      sum += static_cast<double>(occ[i]) * occ[j] / (2.0 * (2 * i + 1) * (2 * j + 1)) * s;
    }
  out[0] = -sum;
}

// Counts the entries ahead of (i0 i0 | l0 l0), which needs l0 <= i0. Larger i come later in the
// list, so lmax only ends the search and does not change a position. For i0 = 1, l0 = 0 the
// entries (00|00) and (10|10) come first and the result is 2.
int32_t qm_onecentre_monopole_position(int32_t i0, int32_t l0, int32_t lmax) {
  int32_t pos = 0;
  for (int32_t i = 0; i <= lmax; ++i)
    for (int32_t k = 0; k <= i; ++k)
      for (int32_t l = 0; l <= i; ++l)
        for (int32_t m = 0; m <= (l == i ? k : l); ++m) {
          if ((i + k + l + m) % 2 != 0) continue;
          // Returning before the count is added gives the first entry of the block, the one with L
          // = 0.
          if (i == i0 && k == i0 && l == l0 && m == l0) return pos;
          const int32_t lo = std::max(i - k, l - m), hi = std::min(i + k, l + m);
          // L runs from lo to hi in steps of two: four shells of l = 1 have L = 0 and 2, two
          // entries.
          if (hi >= lo) pos += (hi - lo) / 2 + 1;
        }
  return -1;
}

void qm_eval_atom_reference_monopole_energy(double* out, const double* ga, const int32_t* occ, int32_t l) {
  double sum = 0.0;
  for (int32_t i = 0; i <= l; ++i)
    for (int32_t m = 0; m <= i; ++m) {
      // Unlike shells are visited once, so their weight of 2 stands for both orders.
      const double w = m == i ? 1.0 : 2.0;
      sum += w * occ[i] * occ[m] * ga[qm_onecentre_monopole_position(i, m, l)];
    }
  out[0] = -0.5 * sum;
}

// Same walk for triples of shell pairs; a hit needs j0 >= m0 >= b0. Position (1, 0, 0) is 2, after
// one entry from j = 0 and one from the block with j = m = 1 and the rest 0.
int32_t qm_three_body_position(int32_t j0, int32_t m0, int32_t b0, int32_t lmax) {
  int32_t pos = 0;
  for (int32_t j = 0; j <= lmax; ++j)
    for (int32_t l = 0; l <= j; ++l)
      for (int32_t m = 0; m <= j; ++m)
        for (int32_t a = 0; a <= (m == j ? l : m); ++a)
          for (int32_t b = 0; b <= m; ++b)
            for (int32_t c = 0; c <= (b == m ? a : b); ++c) {
              if ((j + l + m + a + b + c) % 2 != 0) continue;
              if (j == j0 && l == j0 && m == m0 && a == m0 && b == b0 && c == b0) return pos;
              for (int32_t e = j - l; e <= j + l; e += 2)
                for (int32_t f = std::abs(m - a); f <= m + a; f += 2)
                  for (int32_t h = std::abs(b - c); h <= b + c; h += 2)
                    if (f <= e + h && h <= e + f && e <= f + h) ++pos;
            }
  return -1;
}

void qm_eval_atom_reference_three_body_energy(double* out, const double* ha, const int32_t* occ, int32_t l) {
  double sum = 0.0;
  for (int32_t j = 0; j <= l; ++j)
    for (int32_t m = 0; m <= j; ++m)
      for (int32_t b = 0; b <= m; ++b) {
        // j >= m >= b holds here, so comparing neighbours is enough to count the different shells.
        const int32_t distinct = 1 + (m != j) + (b != m);
        const double w = distinct == 3 ? 6.0 : distinct == 2 ? 2.0 : 1.0;
        sum += w * occ[j] * occ[m] * occ[b] * ha[qm_three_body_position(j, m, b, l)];
      }
  out[0] = sum / 6.0;
}

void qm_eval_pair_reference_exchange_energy(double* out, const double* packed, const int32_t* occ_a,
                                            const int32_t* occ_b, int32_t la, int32_t lb) {
  const int64_t na = (la + 1) * (la + 1);
  double sum = 0.0;
  for (int32_t k = 0; k <= la; ++k)
    for (int32_t j = 0; j <= lb; ++j) {
      double s = 0.0;
      for (int64_t f = k * k; f < (k + 1) * (k + 1); ++f)
        for (int64_t g = j * j; g < (j + 1) * (j + 1); ++g) {
          // The function of A runs fastest. With la = 1, na is 4, so f = 2 and g = 1 give c = 6
          // and the diagonal position 27.
          const int64_t c = f + na * g;
          s += packed[c * (c + 3) / 2];
        }
      sum += static_cast<double>(occ_a[k]) * occ_b[j] / (2.0 * (2 * k + 1) * (2 * j + 1)) * s;
    }
  out[0] = sum;
}

void qm_subtract_reference_shell_coulomb_same_kind(double* acc, const QmPairFunction* list, const double* exps,
                                                   const double* exponent, const int32_t* occ, double r, double rc,
                                                   int32_t l, int32_t order) {
  // Unlike the position functions, this walk has no parity test: odd combinations have records too
  // and must be stepped over.
  const QmPairFunction* e = list;
  for (int32_t i = 0; i <= l; ++i)
    for (int32_t j = 0; j <= i; ++j)
      for (int32_t k = 0; k <= i; ++k)
        for (int32_t m = 0; m <= (k == i ? j : k); ++m)
          for (int32_t L1 = i - j; L1 <= i + j; L1 += 2)
            for (int32_t L2 = k - m; L2 <= k + m; L2 += 2) {
              if (L1 == 0 && L2 == 0) {
                double w = 1.0;
                if (exps != nullptr && exponent != nullptr && e->mean != 0) {
                  // Averages the exponents of the shells i, i, k, k, then takes the harmonic mean
                  // with p: 1 and 3 average to 2, and p = 6 gives w = 3.
                  const double q = (2.0 * exps[i] + 2.0 * exps[k]) / 4.0, p = *exponent;
                  w = 2.0 * p * q / (p + q);
                }
                double v[3] = {0.0, 0.0, 0.0};
                qm_eval_radial_pair_function(&v[0], order >= 1 ? &v[1] : nullptr, order >= 2 ? &v[2] : nullptr, e, w,
                                             1.0, r, rc);
                // Since k <= i, unlike shells occur once and count in full, while a shell with
                // itself gets half.
                const double n = k == i ? 0.5 * occ[i] * occ[i] : static_cast<double>(occ[i]) * occ[k];
                for (int32_t q = 0; q <= order; ++q) acc[q] -= n * v[q];
              }
              e += std::min(L1, L2) + 1;
            }
}

}  // namespace kelvane
