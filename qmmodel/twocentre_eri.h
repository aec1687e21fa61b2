// Two-centre two-electron quantities of the QM model: the (AA|BB) block,
// the block with one function on A and three on B, and the change of A's
// one-centre tensor by a neighbour B. Each is built per shell combination in
// the bond frame from radial functions of the distance, turned into the
// molecular frame and inserted into a packed tensor, for one derivative
// order u (1, 3 or 6 tensors, S doubles apart) in d = X_A - X_B.
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

// (ab|cd), a, b on A (limits L1, L2), c, d on B (L3, L4). eA1..eB4: per-shell
// exponents of the four positions (all null: exponent scale 1); wA, wB the
// multipole weights of A's and B's pairs; rc the cut-off. Layout by flags:
// both -> qm_copy_block4; first-pair -> qm_copy_packed_pair_general (+1);
// neither -> qm_copy_packed_pairpair. The second-pair flag alone is not a
// supported combination and stops the run with a message.
void qm_build_twocentre_eri_block(double* tensor, const double* xa, const double* xb,
                                  const QmPairFunction* entries, const double* ea1, const double* ea2,
                                  const double* eb3, const double* eb4, const double* wa, const double* wb,
                                  double rc, int32_t l1max, int32_t l2max, int32_t l3max, int32_t l4max,
                                  int32_t first_pair, int32_t second_pair, int32_t orientation, int32_t order);
// Tensor size of that block (doubles).
int64_t qm_twocentre_eri_block_size(int32_t l1max, int32_t l2max, int32_t l3max, int32_t l4max,
                                    int32_t first_pair, int32_t second_pair);

// (a b|c d), a on A, b, c, d on B, in qm_copy_packed_pair_general with ma =
// (LA+1)^2, mb = (LB+1)^2. sa: A's per-shell (exponent, amplitude) pairs or
// null; sb: B's.
void qm_build_twocentre_eri_block_one_three(double* tensor, const double* xa, const double* xb,
                                            const QmPairFunction* entries, const double* sa, const double* sb,
                                            double rc, int32_t la, int32_t lb, int32_t orientation, int32_t order);
void qm_build_twocentre_eri_block_one_three_plain(double* tensor, const double* xa, const double* xb,
                                                  const QmPairFunction* entries, double rc, int32_t la, int32_t lb,
                                                  int32_t orientation, int32_t order);

// Change of A's eight-fold symmetric one-centre tensor (limit l) by the
// neighbour B: sa A's per-shell (exponent, amplitude) pairs or null, tb B's
// pair; kmax the highest coupling order to the bond axis.
void qm_build_onecentre_eri_neighbour(double* tensor, const double* xa, const double* xb,
                                      const QmPairFunction* entries, const double* sa, const double* tb, double rc,
                                      int32_t l, int32_t kmax, int32_t order);

// Turns every index of a four-index block (first index fastest) with the
// rotation matrices of its degree. The _first form also carries nd first
// derivative blocks (after the value block) by the product rule, the
// _second form nd first and nd (nd+1)/2 packed second derivative blocks.
void qm_rotate_block4(double* block, const double* r1, const double* r2, const double* r3, const double* r4,
                      int32_t l1, int32_t l2, int32_t l3, int32_t l4);
void qm_rotate_block4_first(double* block, double* first, const double* r1, const double* r2, const double* r3,
                            const double* r4, int32_t l1, int32_t l2, int32_t l3, int32_t l4, int32_t nd);
void qm_rotate_block4_second(double* block, double* first, double* second, const double* r1, const double* r2,
                             const double* r3, const double* r4, int32_t l1, int32_t l2, int32_t l3, int32_t l4,
                             int32_t nd);

// Prints "R%c: max=" and "R%c%c: max=" lines (central differences, step
// 1e-4 on X_A, of the plain one-on-three block) with the analytic tensors.
void qm_test_twocentre_eri_block_one_three(const double* xa, const double* xb, const QmPairFunction* entries,
                                           double rc, int32_t la, int32_t lb, int32_t orientation);

}  // namespace kelvane
