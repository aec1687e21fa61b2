// Geometric constraints on Cartesian structures: the reader of a list of
// constrained internal coordinates with their targets, the Newton iteration
// that moves a structure onto the constraint surface, and the projection of
// a Cartesian vector onto the tangent space of that surface.
//
// Lists end with an entry of type 0 (atoms from 0); targets in bohr and
// radians; first-derivative blocks as icoord_evaluate gives them.
#pragma once

#include <cstdint>

#include "molecule/internal_coordinate.h"

namespace kelvane {

// Reads group `group`: the list (key `list_key`, five integers per entry,
// atoms from 1), the column count (`columns_key`, default 1), the values
// (`values_key`, columns of n; a first-column value of -1000 or none means
// the value at x, others are angstrom or degrees), the extra column and the
// scalar (three doubles). An empty key takes no input. Returns n; list,
// values and extra are new pool blocks (null with n = 0), released by the
// caller newest first. Master only; a reader error stops the run.
int32_t icoord_read_coordinate_group(int32_t* columns, InternalCoordinate** list, double** values,
                                     double** extra, double* scalar, const double* x, int32_t natom,
                                     const char* group, const char* columns_key, const char* list_key,
                                     const char* values_key, const char* extra_key,
                                     const char* scalar_key);

// Conjugate gradients from f = 0 on (J J^T) f = r, J the rows of B (blocks)
// and, when v is given, v as one more row; stops when the largest residual
// component is at most the tolerance. 1 when the limit is exceeded.
int32_t icoord_solve_constraint_system(double* f, const double* r, const double* v, const double* blocks,
                                       const InternalCoordinate* list, int32_t n3, int32_t n,
                                       int32_t limit, double tolerance);

// Newton iteration onto q(x) = q0 (with v: also keeping v . x), with the
// projection flag taking back the tangential part of the accumulated
// displacement. 1 when the limit is reached without convergence.
int32_t icoord_enforce_constraints(double* x, const double* v, const double* q0,
                                   const InternalCoordinate* list, int32_t n3, int32_t n,
                                   int32_t project, int32_t limit, double tolerance);

// u := u - B^T (B B^T)^-1 B u at the geometry x.
void icoord_project_constraints(double* u, const double* x, const InternalCoordinate* list, int32_t n3,
                                int32_t n, double tolerance);

}  // namespace kelvane
