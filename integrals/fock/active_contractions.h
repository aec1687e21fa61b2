// Active-space contractions of the MCSCF step: the active Fock matrix over
// the basis and the active rows of the generalised gradient matrix, from
// partly transformed integrals that the integral transformation distributes
// by their first active index (active orbital t on node t mod nodes, a
// node's rows one after another, row i being t = node + nodes i). Every
// node contracts its rows; the partial results are summed onto the master,
// which writes them. Both are called by all nodes together; a node without
// rows contributes zeros.
//
// Items of a row (na of them, second active index u = 0 .. na-1):
//   Coulomb-type record: packed n x n matrix per (t, u);
//   exchange-type record: square n x n matrix per (t, u);
//   integral record of the gradient: na x n matrix per (t, u), row v
//     (active), column mu (basis);
//   two-particle density: packed na x na matrix over (v, w) per (t, u).
#pragma once

#include <cstdint>

namespace kelvane {

// out (packed n x n) = sum_tu Dw(t,u) C(t,u) - sym(sum_tu Dw(t,u) X(t,u))/2,
// Dw the packed na x na one-particle density read on the master.
void jk_build_active_fock(const char* out, const char* coulomb, const char* exchange, const char* density,
                          int32_t n, int32_t na);
// Rows nc .. nc+na-1 of out (n columns): G[w][mu] = sum_tuv R_tu[v][mu]
// P_tu[v][w]; the other rows of the caller's record are not touched.
void jk_build_active_gradient_rows(const char* out, const char* integrals, const char* density, int32_t n,
                                   int32_t nc, int32_t na);

// The number of first active indices a node holds.
inline int32_t jk_active_rows_of_node(int32_t na, int32_t node, int32_t nodes) {
  return (na + nodes - node - 1) / nodes;
}

}  // namespace kelvane
