// Timed diagonalisation; for large matrices on several nodes the Householder
// reduction and the back-transformation are shared among the nodes.
#include "linalg/diag.h"


#include "linalg/eigen.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Start of row i in the packed lower triangle, in 64 bits because the product outgrows 32 bits for
// large matrices.
inline int64_t tri(int64_t i) { return i * (i + 1) / 2; }

// Offset of owned row r (r mod nodes = node) in the node's row block: the
// sum of the lengths of the owned rows before it.
inline int64_t row_offset(int64_t r, int64_t node, int64_t nodes) {
  // k counts the owned rows before r, whose lengths grow by nodes from node + 1. With 3 nodes, row
  // 7 on node 1 has k = 2 and offset 2 * 2 + 3 * 1 = 7, the lengths 2 and 5 of rows 1 and 4.
  int64_t k = (r - node) / nodes;
  return k * (node + 1) + nodes * k * (k - 1) / 2;
}

int64_t owned_rows_size(int32_t n, int32_t node, int32_t nodes) {
  int64_t size = 0;
  for (int64_t r = node; r < n; r += nodes) size += r + 1;
  return size;
}

// Count of j < columns with j mod nodes = node. For 10 columns on 4 nodes, node 1 gets (10 - 1 +
// 3) / 4 = 3: columns 1, 5 and 9. A node past the last column gets 0.
inline int32_t owned_columns(int32_t columns, int32_t node, int32_t nodes) {
  return columns > node ? (columns - node + nodes - 1) / nodes : 0;
}

void timed_stage(const char* label, bool report, int32_t code) {
  if (report) tim_section(label, code);
}

}  // namespace

// Called by all nodes with the same n: each walks the rows in the same order, so every send from
// the master (node 0) meets its owner's receive. A is read on the master only, and the caller
// releases the block.
double* la_distribute_packed_rows(const double* A, int32_t n) {
  const int32_t nodes = run_state.nodes, me = run_state.node;
  // The extra element keeps the request above zero on a node that owns no row.
  double* rows = mem_take(owned_rows_size(n, me, nodes) + 1);
  for (int32_t r = 0; r < n; ++r) {
    int32_t owner = r % nodes;
    double* local = rows + row_offset(r, owner, nodes);
    if (run_state.master) {
      if (owner == 0)
        vec_copy(local, A + tri(r), r + 1);
      else
        msg_transfer(const_cast<double*>(A + tri(r)), r + 1, 2, owner, 's');
    } else if (owner == me) {
      msg_transfer(local, r + 1, 2, 0, 'r');
    }
  }
  return rows;
}

void la_collect_packed_rows(double* A, const double* rows, int32_t n) {
  const int32_t nodes = run_state.nodes, me = run_state.node;
  for (int32_t r = 0; r < n; ++r) {
    int32_t owner = r % nodes;
    const double* local = rows + row_offset(r, owner, nodes);
    if (run_state.master) {
      if (owner == 0)
        vec_copy(A + tri(r), local, r + 1);
      else
        msg_transfer(A + tri(r), r + 1, 2, owner, 'r');
    } else if (owner == me) {
      msg_transfer(const_cast<double*>(local), r + 1, 2, 0, 's');
    }
  }
}

// Summing y over the nodes gives the full product. The offsets don't depend on n, so n may be
// smaller than the order the rows were dealt with, as in the shrinking reduction.
void la_distributed_matrix_vector(const double* rows, const double* v, double* y, int32_t n) {
  const int32_t nodes = run_state.nodes, me = run_state.node;
  vec_fill(y, 0.0, n);
  for (int32_t r = me; r < n; r += nodes) {
    const double* row = rows + row_offset(r, me, nodes);
    y[r] += vec_dot(row, v, r + 1);
    // The mirrored upper-triangle elements; length r leaves out the diagonal, which the dot above
    // has already counted.
    vec_axpy(y, row, v[r], r);
  }
}

// Needs the complete v and y on every node, since each owned row r uses entries 0 to r of both.
void la_distributed_rank2_update(double* rows, const double* v, const double* y, int32_t n) {
  const int32_t nodes = run_state.nodes, me = run_state.node;
  for (int32_t r = me; r < n; r += nodes) {
    double* row = rows + row_offset(r, me, nodes);
    vec_axpy(row, v, 0.5 * y[r], r + 1);
    vec_axpy(row, y, 0.5 * v[r], r + 1);
  }
}

// For b from n - 1 down to 1, the owner of row b forms the reflector u, and all nodes apply I - u
// u^T to the leading b x b block. Updates stop below row b, so the reflectors stay in their rows
// and return to A for the back-transformation.
void la_tridiagonalize_distributed(double* A, double* d, double* e, int32_t n) {
  if (n < 1) return;
  const int32_t nodes = run_state.nodes, me = run_state.node;
  const bool master = run_state.master != 0;
  double* own_de = nullptr;
  // Other nodes may pass null for d and e; they work on scratch, so the sums below have an operand
  // on every node.
  if (!master) {
    own_de = mem_take(2 * static_cast<int64_t>(n));
    d = own_de;
    e = own_de + n;
  }
  double* rows = la_distribute_packed_rows(A, n);
  double* u = mem_take(2 * static_cast<int64_t>(n));
  double* p = u + n;
  for (int32_t b = n - 1; b >= 1; --b) {
    const int32_t owner = b % nodes;
    if (owner == me) {
      // Steps of the serial reduction on the owner's copy of row b.
      double* row = rows + row_offset(b, me, nodes);
      la_householder_row(row, b, d, e);
      vec_copy(u, row, b);
    } else {
      // Zeros from the nodes that don't own row b let the closing sums deliver the owner's d[b]
      // and e[b] unchanged.
      d[b] = 0.0;
      e[b] = 0.0;
      vec_fill(u, 0.0, b);
    }
    msg_transfer(u, b, 2, owner, 'b');
    // Tested after the broadcast, so all nodes skip the same steps and their messages stay paired.
    if (vec_max_abs(u, b) == 0.0) continue;
    la_distributed_matrix_vector(rows, u, p, b);
    msg_transfer(p, b, 2, owner, '+');
    // With p = A u summed on the owner, p becomes -2 A u + (u . A u) u. The halved rank-2 update
    // then gives A - u (A u)^T - (A u) u^T + (u . A u) u u^T. r must be taken before p is scaled.
    if (owner == me) {
      double r = vec_dot(u, p, b);
      vec_scale(p, -2.0, b);
      vec_axpy(p, u, r, b);
    }
    msg_transfer(p, b, 2, owner, 'b');
    la_distributed_rank2_update(rows, u, p, b);
  }
  if (n > 1) {
    msg_transfer(d + 1, n - 1, 2, 0, '+');
    msg_transfer(e + 1, n - 1, 2, 0, '+');
  }
  // Row 0 belongs to node 0 at offset 0, and its element is final only after the last update.
  if (master) d[0] = rows[0];
  la_collect_packed_rows(A, rows, n);
  mem_release(u);
  mem_release(rows);
  if (own_de != nullptr) mem_release(own_de);
}

double* la_distribute_columns(const double* V, int32_t columns, int32_t rows) {
  const int32_t nodes = run_state.nodes, me = run_state.node;
  const int32_t mine = owned_columns(columns, me, nodes);
  // The spare `rows` elements behind the columns are a transfer buffer that la_collect_columns
  // uses again, so a block passed there must have this layout.
  double* local = mem_take(static_cast<int64_t>(rows) * mine + rows + 1);
  double* column = local + static_cast<int64_t>(rows) * mine;
  for (int32_t j = 0; j < columns; ++j) {
    int32_t owner = j % nodes;
    if (run_state.master) {
      vec_block_copy(const_cast<double*>(V), column, columns, 0, 1, j, 0, 1, rows, 1);
      if (owner != 0) msg_transfer(column, rows, 2, owner, 's');
    } else if (owner == me) {
      msg_transfer(column, rows, 2, 0, 'r');
    }
    if (owner == me) vec_block_copy(local, column, mine, 0, 1, j / nodes, 0, 1, rows, 0);
  }
  return local;
}

void la_collect_columns(double* V, const double* local, int32_t columns, int32_t rows) {
  const int32_t nodes = run_state.nodes, me = run_state.node;
  const int32_t mine = owned_columns(columns, me, nodes);
  double* column = const_cast<double*>(local) + static_cast<int64_t>(rows) * mine;
  for (int32_t j = 0; j < columns; ++j) {
    int32_t owner = j % nodes;
    if (owner == me)
      vec_block_copy(const_cast<double*>(local), column, mine, 0, 1, j / nodes, 0, 1, rows, 1);
    if (run_state.master) {
      if (owner != 0) msg_transfer(column, rows, 2, owner, 'r');
      vec_block_copy(V, column, columns, 0, 1, j, 0, 1, rows, 0);
    } else if (owner == me) {
      msg_transfer(column, rows, 2, 0, 's');
    }
  }
}

// Each row of V is one vector, so dealing columns splits every vector's components among the
// nodes. A dot with u is therefore a sum of partial dots over the nodes, while each update is
// local. A and V are read on the master only.
void la_back_transform_distributed(const double* A, double* V, int32_t n, int32_t direction) {
  if (n < 1) return;
  const int32_t nodes = run_state.nodes, me = run_state.node;
  const int32_t mine = owned_columns(n, me, nodes);
  double* local = la_distribute_columns(V, n, n);
  double* u = mem_take(2 * static_cast<int64_t>(n) + mine + 1);
  double* dots = u + n;
  double* part = dots + n;
  for (int32_t step = 0; step < n - 2; ++step) {
    // For n = 5, b runs 2, 3, 4 when direction is not negative, else 4, 3, 2.
    int32_t b = direction >= 0 ? 2 + step : n - 1 - step;
    if (run_state.master) vec_copy(u, A + tri(b), b);
    msg_transfer(u, b, 2, 0, 'b');
    // This node's entries of u_b: its columns below b.
    int32_t count = b > me ? (b - me + nodes - 1) / nodes : 0;
    // Packs the entries of u to match the local columns: for b = 7 on 3 nodes, node 1 takes u[1]
    // and u[4].
    for (int32_t t = 0; t < count; ++t) part[t] = u[me + t * nodes];
    for (int32_t v = 0; v < n; ++v)
      dots[v] = vec_dot(local + static_cast<int64_t>(v) * mine, part, count);
    // Summed on node 0, then broadcast, as each node needs the full dots for its update.
    msg_transfer(dots, n, 2, 0, '+');
    msg_transfer(dots, n, 2, 0, 'b');
    for (int32_t v = 0; v < n; ++v)
      vec_axpy(local + static_cast<int64_t>(v) * mine, part, -dots[v], count);
  }
  mem_release(u);
  la_collect_columns(V, local, n, n);
  mem_release(local);
}

void la_diagonalize(double* A, double* V, double* e, int32_t n) {
  if (n < 1) return;
  const int32_t nodes = run_state.nodes;
  const bool master = run_state.master != 0;
  tim_section("Diagonalize", '-');
  // Integer division: on 4 nodes, n = 259 is still solved by the master alone, and n = 260 is
  // shared. The choice depends only on n and nodes, so all nodes take the same branch.
  if (nodes == 1 || n / nodes <= 64) {
    if (master) la_eigen_symmetric(A, V, e, n);
  } else {
    const bool report = n / nodes > 1024;
    double* d = nullptr;
    double* t = nullptr;
    if (master) {
      d = mem_take(2 * static_cast<int64_t>(n));
      t = d + n;
    }
    timed_stage("reduce", report, '0');
    timed_stage("reduce", report, '-');
    la_tridiagonalize_distributed(A, d, t, n);
    timed_stage("reduce", report, '+');
    timed_stage("reduce", report, 'r');
    timed_stage("eigen", report, '0');
    timed_stage("eigen", report, '-');
    if (master) la_tridiagonal_eigen(d, t, e, V, n);
    timed_stage("eigen", report, '+');
    timed_stage("eigen", report, 'r');
    if (master) mem_release(d);
    timed_stage("reflect", report, '0');
    timed_stage("reflect", report, '-');
    // Must follow the tridiagonal solution, which fills V, and needs A as the reduction left it,
    // with the reflectors in its rows.
    la_back_transform_distributed(A, V, n, 1);
    timed_stage("reflect", report, '+');
    timed_stage("reflect", report, 'r');
    if (master) la_sort_eigenpairs(V, e, n, n, 1);
  }
  tim_section("Diagonalize", '+');
}

}  // namespace kelvane
