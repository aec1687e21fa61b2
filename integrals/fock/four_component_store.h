// Stored four-component (Dirac-Coulomb) two-electron integrals: the per-node
// FourComponentBlockList record (for example "Vnnnn") and its gradient.
//
// Record (little-endian, no padding):
//   0   int64  B, blocks of this node
//   8   int64  V, complex values of this node (labels not counted)
//   16  int32  M = 32 (2 lmax + 1)^4, the largest block in complex values
//   20  int32  S, shells of the Basis
//   24  int32  boundaries[S + 1]: the Basis shell boundaries in functions,
//              doubled (spinor boundaries: shell s holds spinors 2 b[s] ..)
//   28 + 4 S: B blocks back to back, each a 16-byte label of four int32 shell
//      indices (q0, q1, q2, q3), q0 <= q1, q2 <= q3, then
//      32 n(q0) n(q1) n(q2) n(q3) complex values (16 bytes: real, imaginary),
//      n(q) = 2 l + 1 the functions of shell q.
// Values of a block: the spinor-quartet block of eri_shell_quartet_four_component
// (four_component.h) of shells A = q0, B = q1, C = q2, D = q3, value t of
// (sa sb | sc sd) at ((((sd sC + sc) sB + sb) sA + sa) 2 + t (sX = 4 lX + 2
// spinors, j = l - 1/2 first; t = 0 (sa sb | sc sd), t = 1 (sb sa | sc sd)),
// times the weight w = 1/2 if q0 = q1, times 1/2 if q2 = q3, times 1/2 if
// (q0, q1) = (q2, q3). Spinor sa of shell q0 is spinor 2 b[q0] + sa of the
// molecule (the doubled boundaries).
//
// Shell classes: the shells of one atom with one angular momentum, atoms in
// order and l = 0 .. lmax of the atom within; class pairs packed g(g+1)/2 + h,
// h <= g. Each unique shell quartet is stored once, on the node that owns the
// class pair of (q2, q3) (the leading pair, not before that of (q0, q1)).
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// Number of shell classes and their first shells (nclasses + 1 entries,
// caller-owned, at most natom (lmax + 1) + 1).
int32_t jk_four_component_classes(const Basis* basis, int32_t* first_shells);

// Stops with a message when the Hermite orders of the four-component quartets
// (2 l + 2 per pair side, plus `derivative`) exceed the kernels' table of
// total order 40, or l exceeds the spinor coupling tables.
void jk_check_four_component_orders(const Basis* basis, int32_t derivative);

// Collective. owners: class-pair owner table (-1: no quartet of the pair
// survives); integrals, blocks: nodes + 1 int64, on entry the estimates, on
// return the actual counts per node on the master and the totals last (each
// node keeps its own count in its own entry). Quartets whose largest modulus
// is not above threshold are not stored. The record is declared with the
// amount actually stored. Timer section "Two-Electron Integrals".
void jk_store_four_component_integrals(const char* record, const Basis* basis, const int32_t* owners,
                                       int64_t* integrals, int64_t* blocks, double threshold, double pair_threshold);

// Collective. After the caller has replaced the values of the record by its
// two-particle density P (same labels and layout), adds to gradient (3N, used
// on the master only) sum over blocks of w Re sum P dI/dx, I the unweighted
// spinor integrals of the block. Timer section "Two-Electron Gradient".
void jk_four_component_gradient(const char* record, const Basis* basis, double* gradient, double threshold);

// Convenience for the four-component drivers: shell-pair estimates, the
// triangular balance of the class pairs over the nodes and the store; prints
// the per-node and total counts. Collective.
void jk_four_component_integral_store(const char* record, const Basis* basis, double threshold);

}  // namespace kelvane
