// Active Fock matrix and active gradient rows of the MCSCF step.
#include "integrals/fock/active_contractions.h"

#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

// Contracts distributed active-space integrals with densities in two collective routines of one
// shape: a node zeroes its accumulators, adds its own rows one at a time, and joins a sum that the
// master writes. The Fock routine first shares the master's density, while the gradient routine
// reads density rows beside the integrals. Nodes without rows must still reach every transfer.
void jk_build_active_fock(const char* out, const char* coulomb, const char* exchange, const char* density,
                          int32_t n, int32_t na) {
  const int64_t np = static_cast<int64_t>(n) * (n + 1) / 2, nn = static_cast<int64_t>(n) * n;
  const int64_t pa = static_cast<int64_t>(na) * (na + 1) / 2;
  double* F = mem_take<double>(np + nn + na * nn + pa);
  double* E = F + np;
  // Sized for a square exchange row; the smaller packed Coulomb row reuses it, so it must be
  // consumed before the exchange read.
  double* row = E + nn;
  double* Dw = row + na * nn;
  if (run_state.master) rec_read(density, 0, Dw, 8 * pa);
  msg_transfer(Dw, static_cast<int32_t>(pa), 2, 0, 'b');
  vec_fill(F, 0.0, np + nn);
  auto dw = [Dw](int64_t t, int64_t u) { return t >= u ? Dw[t * (t + 1) / 2 + u] : Dw[u * (u + 1) / 2 + t]; };
  const int32_t rows = jk_active_rows_of_node(na, run_state.node, run_state.nodes);
  for (int32_t i = 0; i < rows; ++i) {
    // Files are addressed by local i, the density by global t: with na = 5 on 2 nodes, node 1
    // holds 2 rows, t = 1 and 3.
    const int64_t t = run_state.node + static_cast<int64_t>(run_state.nodes) * i;
    rec_read(coulomb, 8 * i * na * np, row, 8 * na * np);
    for (int64_t u = 0; u < na; ++u) vec_axpy(F, row + u * np, dw(t, u), np);
    rec_read(exchange, 8 * i * na * nn, row, 8 * na * nn);
    for (int64_t u = 0; u < na; ++u) vec_axpy(E, row + u * nn, -0.5 * dw(t, u), nn);
  }
  msg_transfer(F, static_cast<int32_t>(np), 2, 0, '+');
  msg_transfer(E, static_cast<int32_t>(nn), 2, 0, '+');
  if (run_state.master) {
    // E already carries the factor -0.5, hence the scale 1.0 here.
    vec_add_symmetric_converted(F, E, 1.0, n, 0);
    rec_write(out, 0, F, 8 * np);
  }
  mem_release(F);
}

void jk_build_active_gradient_rows(const char* out, const char* integrals, const char* density, int32_t n,
                                   int32_t nc, int32_t na) {
  const int64_t item = static_cast<int64_t>(na) * n, pa = static_cast<int64_t>(na) * (na + 1) / 2;
  double* R = mem_take<double>(na * item + item + na * pa);
  double* G = R + na * item;
  double* P = G + item;
  // The products below accumulate into G, so it must start at zero.
  vec_fill(G, 0.0, item);
  const int32_t rows = jk_active_rows_of_node(na, run_state.node, run_state.nodes);
  for (int32_t i = 0; i < rows; ++i) {
    rec_read(integrals, 8 * i * na * item, R, 8 * na * item);
    rec_read(density, 8 * i * na * pa, P, 8 * na * pa);
    // G[w][mu] += sum_v R_u[v][mu] P_u[v][w]: an n x na product stored transposed
    for (int64_t u = 0; u < na; ++u) la_multiply_blocked(R + u * item, P + u * pa, G, n, na, na, 1, 0, 1, 1.0, 1.0);
  }
  msg_transfer(G, static_cast<int32_t>(item), 2, 0, '+');
  // Skips the nc leading rows of n doubles: nc = 2, n = 120 starts at byte 1920.
  if (run_state.master) rec_write(out, 8 * static_cast<int64_t>(nc) * n, G, 8 * item);
  mem_release(R);
}

}  // namespace kelvane
