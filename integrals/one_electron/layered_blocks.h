// Block builders whose every Cartesian block is a product of one entry per
// axis taken from a derivative layer of the one-dimensional tables and, for
// moments about centre A, at a raised power of atom a's factor. The nuclear
// derivative and multipole kernels describe each of their blocks by such a
// shift per axis.
#pragma once

#include <cstdint>

namespace kelvane {

// Per axis x, y, z: the table layer (0 integral, 1 d/dA, 2 d2/dA2) and how
// many powers atom a's factor is raised by (the entry read is (i + raise, j)).
struct OeiFactorShift {
  int8_t layer[3];
  int8_t raise[3];
};

// Spherical block k (at k (2la+1)(2lb+1)) is the product X' Y' Z' of the
// overlap tables, each factor shifted by shifts[k], k < nblk.
void oei_assemble_shifted_overlap_blocks(double* out, const double* X, const double* Y, const double* Z,
                                         const OeiFactorShift* shifts, int nblk, const int32_t* const* lists,
                                         int la, int lb);

// The kinetic form K'x S'y S'z + S'x K'y S'z + S'x S'y K'z of every block, the
// S factors shifted as above and the kinetic factor K of an axis taken from T
// at the same layer, or from the coordinate-kinetic table M (same layer, no
// raise) on an axis whose raise is 1. On an axis both raised and
// differentiated (layer 1) the kinetic factor is M' - T, the derivative of
// 1/2((x - A_x) T + T (x - A_x)) with the moment moving with A. The M tables may be
// null when no raise is used.
void oei_assemble_shifted_kinetic_blocks(double* out, const double* Sx, const double* Sy, const double* Sz,
                                         const double* Tx, const double* Ty, const double* Tz, const double* Mx,
                                         const double* My, const double* Mz, const OeiFactorShift* shifts, int nblk,
                                         const int32_t* const* lists, int la, int lb);

}  // namespace kelvane
