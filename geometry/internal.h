// Internal coordinates of a structure: the evaluator of a coordinate list and
// the products with its derivative blocks.
//
// Geometry: 3N doubles (x, y, z of atom a at 3a), bohr.  Values: one double
// per coordinate of the list (bohr, radians).  The B matrix stays in block
// form, one BMatrixBlock of 12 doubles per coordinate (coordinate c at 12c;
// slots 1 to 4 of three values belong to atoms i, j, k, l; unused slots are
// zero), and the second derivatives in CurvatureBlock form, 78 doubles per
// coordinate (c at 78c): the lower triangle of the 12 x 12 matrix over the
// slot coordinates as ten 3 x 3 blocks (1,1) (2,1) (2,2) (3,1) (3,2) (3,3)
// (4,1) (4,2) (4,3) (4,4) starting at 0 6 15 21 30 39 45 54 63 72; diagonal
// blocks hold xx, yx, yy, zx, zy, zz, off-diagonal blocks (A, B) the 9
// values with component a of slot A and b of slot B at 3a + b.
//
// The block products add into their outputs and never clear them.
#pragma once

#include <cstdint>

#include "molecule/internal_coordinate.h"

namespace kelvane {

constexpr int32_t kBMatrixBlock = 12;
constexpr int32_t kCurvatureBlock = 78;

// Number of entries before the ending type-0 entry.
int32_t icoord_count(const InternalCoordinate* list);

// Values and, on request, first-derivative blocks (b_blocks) and second-
// derivative blocks (c_blocks; only together with b_blocks) of every
// coordinate of the list.  Requested blocks are cleared first; an entry of
// an unknown type leaves its value unwritten and its blocks zero.
void icoord_evaluate(double* values, double* b_blocks, double* c_blocks, const double* geometry,
                     const InternalCoordinate* list);

// direction 0: q += B x; otherwise x += B^T q.  `blocks` may be any array of
// the BMatrixBlock shape.
void icoord_bmatrix_product(const double* blocks, double* x, double* q,
                            const InternalCoordinate* list, int32_t direction);

// q = B x with q cleared first (n entries), and x += B^T q.
inline void icoord_bmatrix_times(double* q, const double* blocks, const double* x,
                                 const InternalCoordinate* list, int32_t n) {
  for (int32_t c = 0; c < n; ++c) q[c] = 0.0;
  icoord_bmatrix_product(blocks, const_cast<double*>(x), q, list, 0);
}
inline void icoord_bmatrix_transpose_add(double* x, const double* blocks, const double* q,
                                         const InternalCoordinate* list) {
  icoord_bmatrix_product(blocks, x, const_cast<double*>(q), list, 1);
}

// out_c += (d2 q_c / dx dx) v for every coordinate c (12 values per
// coordinate in BMatrixBlock form).
void icoord_curvature_product(const double* c_blocks, const double* v, double* out_blocks,
                              const InternalCoordinate* list);

// M(r, s) += sum_k B2_k(r) w_k B1_k(s) over the 3N Cartesian indices; full
// != 0: M is 3N x 3N, row r at 3N r; full == 0: M is packed (lower triangle).
void icoord_cartesian_metric(double* M, const double* B1, const double* B2, const double* w,
                             const InternalCoordinate* list, int32_t n3, int32_t n,
                             int32_t full);

// M += sum_k g_k d2 q_k / dx dx, full or packed as above.
void icoord_gradient_curvature(double* M, const double* c_blocks, const double* g,
                               const InternalCoordinate* list, int32_t n3, int32_t n,
                               int32_t full);

// out[c] = stretch, bend or other (types 3, 4, 5) by the type of entry c.
void icoord_fill_by_type(const InternalCoordinate* list, double* out, double stretch,
                         double bend, double other);

}  // namespace kelvane
