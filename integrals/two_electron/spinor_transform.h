// Spinor transforms of real integral blocks of a shell pair (A la inner,
// B lb outer): real blocks R (nB x nA, n = 2l + 1) and, for spin-dependent
// operators, Z, X, Y of the same shape, to complex blocks over the spinor
// functions of the coupling tables (2nB x 2nA, B spinor outer, pairs of
// doubles), and back. With C_1, C_2 the alpha and beta coupling matrices and
// H the conjugate transpose:
//   S  = C_B1 R C_A1^H + C_B2 R C_A2^H
//   S += i C_B1 Z C_A1^H - i C_B2 Z C_A2^H - i C_B2 X C_A1^H - i C_B1 X C_A2^H
//        - C_B2 Y C_A1^H + C_B1 Y C_A2^H
//   R  = Re(C_B1^H S C_A1 + C_B2^H S C_A2)
//   Z  = Re(-i C_B1^H S C_A1 + i C_B2^H S C_A2)
//   X  = Re(i C_B2^H S C_A1 + i C_B1^H S C_A2)
//   Y  = Re(-C_B2^H S C_A1 + C_B1^H S C_A2)
// Forward then backward returns 2R (2Z, 2X, 2Y), the spin-free and spin parts
// not mixing. The block routines exchange S as four sub-blocks by j group
// (rows of B, columns of A): 1 (j_B = lb - 1/2, j_A = la - 1/2) 2lb x 2la,
// 2 (lb - 1/2, la + 1/2) 2lb x (2la + 2), 3 (lb + 1/2, la - 1/2)
// (2lb + 2) x 2la, 4 (lb + 1/2, la + 1/2) (2lb + 2) x (2la + 2).
// la, lb at most 9.
#pragma once

#include <cstdint>

namespace kelvane {

// mode > 0: the four sub-blocks = the spin-free transform of R; mode <= 0:
// R = the spin-free back-transform of the sub-blocks.
void eri_spinor_transform_block(double* s1, double* s2, double* s3, double* s4, double* R, int32_t la, int32_t lb,
                                int32_t mode);
// mode > 0: the spin-dependent transform of Z, X, Y added to the sub-blocks;
// mode <= 0: Z, X, Y = the spin back-transforms of the sub-blocks.
void eri_spinor_transform_block_spin(double* s1, double* s2, double* s3, double* s4, double* Z, double* X, double* Y,
                                     int32_t la, int32_t lb, int32_t mode);
// count consecutive real blocks (R[k], and Z, X, Y when Z is given) to count
// consecutive full spinor blocks (overwritten); a null output does nothing.
void eri_spinor_transform_bra_list(double* out, const double* R, const double* Z, const double* X, const double* Y,
                                   int32_t la, int32_t lb, int32_t count);
// The backward counterpart: R (and Z, X, Y when Z is given) overwritten; a
// null input does nothing.
void eri_spinor_back_transform_bra_list(const double* in, double* R, double* Z, double* X, double* Y, int32_t la,
                                        int32_t lb, int32_t count);

}  // namespace kelvane
