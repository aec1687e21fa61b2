// Parameter lists of shell-pair matrices: whole matrices over two function
// sets reduced to the axial, multipole or azimuthal values of their shell
// pairs and rebuilt from them.
#include <cmath>
#include <cstdio>

#include "linalg/print.h"
#include "linalg/vector.h"
#include "nddo/axial_blocks.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

int32_t ncomp(int32_t l) { return 2 * l + 1; }
int32_t nfun(int32_t lmax) { return (lmax + 1) * (lmax + 1); }

// Moves the block of (l1, l2) between the matrix (rows of (lmax1+1)^2) and B.
void copy_block(double* matrix, double* B, int32_t lmax1, int32_t l1, int32_t l2, int32_t direction) {
  vec_block_copy(matrix, B, nfun(lmax1), 0, 1, l1 * l1, l2 * l2, ncomp(l1), ncomp(l2), direction);
}

int32_t pack_group(double* out, const double* block, int32_t l1, int32_t l2, int32_t lmaxL) {
  return lmaxL < 0 ? nddo_axial_coupling_values(out, block, l1, l2)
                   : nddo_axial_multipole_weights(out, block, l1, l2, lmaxL);
}

int32_t unpack_group(double* block, const double* in, int32_t l1, int32_t l2, int32_t lmaxL) {
  if (lmaxL < 0) return nddo_axial_coupling_matrix(block, in, l1, l2);
  return nddo_axial_multipole_matrix(block, in, l1, l2, lmaxL);
}

// Largest |a - b| over n entries, with the difference left in d.
double difference(double* d, const double* a, const double* b, int64_t n) {
  double m = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    d[i] = a[i] - b[i];
    m = std::fmax(m, std::fabs(d[i]));
  }
  return m;
}

// Prints "L=%d,%d nu=%d rmax=..." of a pack-unpack cycle and, when rmax
// exceeds 1e-10, the matrix (when asked) and the differences.
void report_round_trip(const double* matrix, const double* back, double* diff, int64_t size, int32_t lmax1,
                       int32_t lmax2, int32_t nu, bool with_matrix) {
  const double rmax = difference(diff, back, matrix, size);
  std::printf("L=%d,%d nu=%d rmax=%17.15lf\n", lmax1, lmax2, nu, rmax);
  std::fflush(stdout);
  if (rmax <= 1e-10) return;
  if (with_matrix) {
    std::printf("V:\n");
    vec_print_matrix(matrix, nfun(lmax1), nfun(lmax1), 0);
  }
  std::printf("r:\n");
  vec_print_matrix(diff, nfun(lmax1), nfun(lmax1), 0);
}

// Appends group(out, block, l1, l2) -> count for every visited shell pair
// (l2 outer; l1 up to lmax1, or up to l2 when not full), labelling each group
// with its running shell-pair index. Each block is copied out before its
// parameters are stored: the list may be the matrix itself, and never reaches
// a block still to be read.
template <class Group>
int32_t pack_pairs(double* params, const double* matrix, int32_t* labels, int32_t lmax1, int32_t lmax2, int32_t full,
                   Group&& group) {
  int32_t count = 0, pair = 0;
  for (int32_t l2 = 0; l2 <= lmax2; ++l2)
    for (int32_t l1 = 0; l1 <= (full ? lmax1 : l2); ++l1, ++pair) {
      double* B = mem_take<double>(int64_t{ncomp(l1)} * ncomp(l2));
      copy_block(const_cast<double*>(matrix), B, lmax1, l1, l2, 1);
      const int32_t n = group(params + count, B, l1, l2);
      if (labels)
        for (int32_t i = 0; i < n; ++i) labels[count + i] = pair;
      count += n;
      mem_release(B);
    }
  return count;
}

}  // namespace

int32_t nddo_shell_diagonal_averages(double* values, const double* matrix, int32_t lmax, int32_t lcount) {
  const int32_t n = nfun(lmax), top = lmax < lcount ? lmax : lcount;
  for (int32_t l = 0; l <= top; ++l) {
    double s = 0.0;
    for (int32_t t = 0; t < ncomp(l); ++t) s += matrix[int64_t{l * l + t} * n + l * l + t];
    values[l] = s / ncomp(l);
  }
  return top + 1;
}

int32_t nddo_shell_diagonal_matrix(double* matrix, const double* values, int32_t lmax1, int32_t lmax2) {
  const int32_t n1 = nfun(lmax1), top = lmax1 < lmax2 ? lmax1 : lmax2;
  vec_fill(matrix, 0.0, int64_t{n1} * nfun(lmax2));
  for (int32_t l = 0; l <= top; ++l)
    for (int32_t t = 0; t < ncomp(l); ++t) matrix[int64_t{l * l + t} * n1 + l * l + t] = values[l];
  return top + 1;
}

int32_t nddo_pack_two_centre_parameters(double* params, const double* matrix, int32_t* labels, int32_t lmax1,
                                        int32_t lmax2, int32_t lmaxL, int32_t full) {
  return pack_pairs(params, matrix, labels, lmax1, lmax2, full,
                    [lmaxL](double* out, const double* B, int32_t l1, int32_t l2) {
                      return pack_group(out, B, l1, l2, lmaxL);
                    });
}

int32_t nddo_unpack_two_centre_parameters(double* matrix, const double* params, int32_t lmax1, int32_t lmax2,
                                          int32_t lmaxL, int32_t full) {
  int32_t count = 0;
  for (int32_t l2 = 0; l2 <= lmax2; ++l2)
    for (int32_t l1 = 0; l1 <= (full ? lmax1 : l2); ++l1) {
      double* B = mem_take<double>(int64_t{ncomp(l1)} * ncomp(l2));
      count += unpack_group(B, params + count, l1, l2, lmaxL);
      copy_block(matrix, B, lmax1, l1, l2, 0);
      // Mirror block (l2, l1) of the symmetric matrix: element (c1, c2) of B
      // lands at row l1^2 + c1, column l2^2 + c2.
      if (!full) vec_block_copy(matrix, B, 1, nfun(lmax1), -1, l1 * l1, l2 * l2, ncomp(l1), ncomp(l2), 0);
      mem_release(B);
    }
  return count;
}

void nddo_check_two_centre_packing(const double* matrix, int32_t lmax1, int32_t lmax2, int32_t lmaxL, int32_t full) {
  const int64_t size = int64_t{nfun(lmax1)} * nfun(lmax2);
  double* work = mem_take<double>(3 * size);
  double *params = work, *back = work + size, *diff = work + 2 * size;
  const int32_t nu = nddo_pack_two_centre_parameters(params, matrix, nullptr, lmax1, lmax2, lmaxL, full);
  nddo_unpack_two_centre_parameters(back, params, lmax1, lmax2, lmaxL, full);
  report_round_trip(matrix, back, diff, size, lmax1, lmax2, nu, true);
  mem_release(work);
}

int32_t nddo_pack_azimuthal_parameters(double* params, const double* matrix, int32_t* labels, double x,
                                       int32_t lmax1, int32_t lmax2) {
  return pack_pairs(params, matrix, labels, lmax1, lmax2, 1,
                    [x](double* out, const double* B, int32_t l1, int32_t l2) {
                      return nddo_azimuthal_block_values(out, B, x, l1, l2);
                    });
}

int32_t nddo_unpack_azimuthal_parameters(double* matrix, const double* params, double x, int32_t lmax1,
                                         int32_t lmax2) {
  int32_t count = 0;
  for (int32_t l2 = 0; l2 <= lmax2; ++l2)
    for (int32_t l1 = 0; l1 <= lmax1; ++l1) {
      double* B = mem_take<double>(int64_t{ncomp(l1)} * ncomp(l2));
      count += nddo_azimuthal_block(B, params + count, x, 0.0, l1, l2);
      copy_block(matrix, B, lmax1, l1, l2, 0);
      mem_release(B);
    }
  return count;
}

void nddo_check_azimuthal_packing(const double* matrix, double x, int32_t lmax1, int32_t lmax2) {
  const int64_t size = int64_t{nfun(lmax1)} * nfun(lmax2);
  double* work = mem_take<double>(3 * size);
  double *params = work, *back = work + size, *diff = work + 2 * size;
  vec_fill(back, 0.0, size);
  const int32_t nu = nddo_pack_azimuthal_parameters(params, matrix, nullptr, x, lmax1, lmax2);
  nddo_unpack_azimuthal_parameters(back, params, x, lmax1, lmax2);
  report_round_trip(matrix, back, diff, size, lmax1, lmax2, nu, false);
  mem_release(work);
}

}  // namespace kelvane
