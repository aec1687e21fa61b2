// All-external two-electron kernels of the general CI sigma build: the
// interaction that replaces both external electrons of a configuration by
// other external ones, applied to a whole class block (nconf slices) at
// once, reading the packed (pq|rs) over the c + m orbitals directly
// (external a is orbital c + a).
//
// Square slices ([beta][alpha] externals, m*m values):
//   y[k][a][d] += sum_{b,i} (a'b'|d'i') x[k][b][i];
// triangle slices (pairs u > v of one spin, m(m-1)/2 values):
//   y[k][P(u,v)] += sum_{r>s} ((u'r'|v's') - (u's'|v'r')) x[k][P(r,s)].
// From 32 external orbitals on, the node-spreading forms are products
// through the blocked multiply over all slices at once (the sums are then
// taken in another order).
// The node-spreading forms leave each node its share (rows a, or groups of
// pairs, by index mod the number of nodes); the caller sums over the nodes.
#pragma once

#include <cstdint>

namespace kelvane {

void gci_apply_vvvv_square(double* y, const double* x, const double* packed, int32_t c, int32_t m, int64_t nconf);
void gci_apply_vvvv_triangle(double* y, const double* x, const double* packed, int32_t c, int32_t m, int64_t nconf);

// The same operators on one slice, every row, without spreading.
void gci_apply_vvvv_square_serial(double* y, const double* x, const double* packed, int32_t c, int32_t m);
void gci_apply_vvvv_triangle_serial(double* y, const double* x, const double* packed, int32_t c, int32_t m);

// Node-spreading forms without scratch: each integral applied to all
// configurations in the innermost loop.
void gci_apply_vvvv_square_unblocked(double* y, const double* x, const double* packed, int32_t c, int32_t m,
                                     int64_t nconf);
void gci_apply_vvvv_triangle_unblocked(double* y, const double* x, const double* packed, int32_t c, int32_t m,
                                       int64_t nconf);

}  // namespace kelvane
