// Timed symmetric eigensolver, shared among the nodes for large matrices:
// the Householder reduction and the back-transformation are distributed
// (packed rows dealt row r to node r mod nodes, vector columns likewise),
// the tridiagonal problem is solved on the master.
#pragma once

#include <cstdint>

namespace kelvane {

// All eigenpairs as la_eigen_symmetric gives them, under the timer section
// "Diagonalize".  Called by all nodes; A, V and e are used on the master.
void la_diagonalize(double* A, double* V, double* e, int32_t n);
// la_tridiagonalize over all nodes; d and e complete on the master.
void la_tridiagonalize_distributed(double* A, double* d, double* e, int32_t n);
// la_back_transform of all n vectors over all nodes.
void la_back_transform_distributed(const double* A, double* V, int32_t n, int32_t direction);
// Pool block with this node's packed rows (rows r = node, node + nodes, ...).
double* la_distribute_packed_rows(const double* A, int32_t n);
void la_collect_packed_rows(double* A, const double* rows, int32_t n);
// y = this node's share of A v (y zeroed first), over the leading n x n block.
void la_distributed_matrix_vector(const double* rows, const double* v, double* y, int32_t n);
// A += (v y^T + y v^T) / 2 on this node's rows below n.
void la_distributed_rank2_update(double* rows, const double* v, const double* y, int32_t n);
// Pool block with this node's columns of V (rows x its column count).
double* la_distribute_columns(const double* V, int32_t columns, int32_t rows);
void la_collect_columns(double* V, const double* local, int32_t columns, int32_t rows);

}  // namespace kelvane
