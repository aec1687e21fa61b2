// Adders of two- and three-centre second-derivative blocks to a molecular
// Hessian in packed lower-triangle storage (element (i, j), j <= i, at
// i(i+1)/2 + j; coordinate index 3 atom + axis). The blocks the caller did
// not compute follow from translational invariance.
//
// Symmetric 3x3 blocks are packed xx, yx, yy, zx, zy, zz. Atom positions are
// passed as coordinate indices (3 times the atom number).
#pragma once

namespace kelvane {

// A term of two centres a < b that depends only on their difference: block
// is d2E/dA dA; adds +block to the (a, a) and (b, b) blocks and -block to
// the (b, a) block.
void eri_hessian_add_pair_block(double* hessian, const double* block, int a, int b);

// A term of the centres A, B of an orbital pair and a third centre C. values:
// 0-5 the AA block (packed), 6-11 the BB block (packed), 12-20 the full BA
// block d2E/dB_i dA_j at 12 + 3 i + j. The blocks with C follow from
// translational invariance. Any order of a, b, c; equal indices accumulate.
void eri_hessian_add_two_centre_block(double* hessian, const double* values, int a, int b, int c);

}  // namespace kelvane
