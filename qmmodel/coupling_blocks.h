// Further angular blocks of the QM model: the one-centre dipole blocks, the
// damped R^-6 block between the shells of two atoms, and the direction
// block a neighbour's unit charge induces through an atom's moments.
//
// Moment lists are enumerated like pair-function lists: shells n = 0..L2
// (rows), i = 0..L1 (0..n in the symmetric form), min(n, i) + 1 slots of
// orders |n - i| + 2k. Output blocks are row-major with rows of (L1+1)^2.
#pragma once

#include <cstdint>

namespace kelvane {

// Three blocks (x, y, z) of (L2+1)^2 x (L1+1)^2 from the order-1 slots of
// shell pairs with |n - i| = 1; the symmetric form (rectangular = 0) also
// fills the mirror.
void qm_build_onecentre_dipole_blocks(double* out, const double* moments, int32_t l1, int32_t l2,
                                      int32_t rectangular);
// -cA cB f9(beta r)/r^6 over each shell pair, beta the harmonic mean of the
// two exponents; the cut-off switches the damping off between 0.75 rc and
// rc. sa, sb: (exponent, coefficient) per shell. One block for order 0,
// three for order 1, six packed for order 2.
void qm_build_pair_g6_block(double* out, const double* xa, const double* xb, const double* sa, const double* sb,
                            double rc, int32_t la, int32_t lb, int32_t order);
// out[k] = coefficient (second member) of the shell of function k.
void qm_expand_shell_coefficients(double* out, const double* pairs, int32_t l);
// Block on atom A from the neighbour B: moments q_L / r^(L+1) coupled to
// the bond axis; the symmetric form adds the monopole 1/r and the mirror.
void qm_build_onecentre_direction_block(double* out, const double* xa, const double* xb, const double* moments,
                                        int32_t l1, int32_t l2, int32_t rectangular);
// Compares the direction block with the two-centre two-electron block of a
// nearly point-like neighbour: prints "V0:", the block, "max=%7.1e" and
// the differences.
void qm_test_onecentre_direction_block(const double* xa, const double* xb, const double* moments, int32_t l1,
                                       int32_t l2, int32_t rectangular);

}  // namespace kelvane
