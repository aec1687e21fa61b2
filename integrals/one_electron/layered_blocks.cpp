#include "integrals/one_electron/layered_blocks.h"

#include "integrals/one_electron/pair_kernel.h"
#include "integrals/primitives/overlap_1d.h"

namespace kelvane {

namespace {

inline int shift_offset(const OeiFactorShift& s, int axis) {
  return kOverlap1DBlock * s.layer[axis] + s.raise[axis];
}

}  // namespace

void oei_assemble_shifted_overlap_blocks(double* out, const double* X, const double* Y, const double* Z,
                                         const OeiFactorShift* shifts, int nblk, const int32_t* const* lists,
                                         int la, int lb) {
  const int nsph = (2 * la + 1) * (2 * lb + 1);
  for (int k = 0; k < nblk; ++k) {
    const double* x = X + shift_offset(shifts[k], 0);
    const double* y = Y + shift_offset(shifts[k], 1);
    const double* z = Z + shift_offset(shifts[k], 2);
    oei_spherical_block(out + k * nsph, lists, la, lb, [=](int ix, int iy, int iz) { return x[ix] * y[iy] * z[iz]; });
  }
}

void oei_assemble_shifted_kinetic_blocks(double* out, const double* Sx, const double* Sy, const double* Sz,
                                         const double* Tx, const double* Ty, const double* Tz, const double* Mx,
                                         const double* My, const double* Mz, const OeiFactorShift* shifts, int nblk,
                                         const int32_t* const* lists, int la, int lb) {
  const double* S[3] = {Sx, Sy, Sz};
  const double* T[3] = {Tx, Ty, Tz};
  const double* M[3] = {Mx, My, Mz};
  const int nsph = (2 * la + 1) * (2 * lb + 1);
  // The layer-1 entry M' of the coordinate-kinetic table differentiates the
  // function with the factor (x - A_x) held fixed; the moment moves with A,
  // and d/dA_x of 1/2((x - A_x) T + T (x - A_x)) adds -T_x: on an axis both
  // raised and differentiated the kinetic factor is M' - T. Other axes
  // subtract a table of zeros, which leaves every value unchanged.
  static const double zeros[kOverlap1DBlock] = {};
  for (int k = 0; k < nblk; ++k) {
    const OeiFactorShift& s = shifts[k];
    const double* f[3];
    const double* g[3];
    const double* c[3];
    for (int axis = 0; axis < 3; ++axis) {
      f[axis] = S[axis] + shift_offset(s, axis);
      g[axis] = (s.raise[axis] ? M[axis] : T[axis]) + kOverlap1DBlock * s.layer[axis];
      c[axis] = s.raise[axis] && s.layer[axis] == 1 ? T[axis] : zeros;
    }
    const double *sx = f[0], *sy = f[1], *sz = f[2], *tx = g[0], *ty = g[1], *tz = g[2];
    const double *cx = c[0], *cy = c[1], *cz = c[2];
    oei_spherical_block(out + k * nsph, lists, la, lb, [=](int ix, int iy, int iz) {
      return (tx[ix] - cx[ix]) * sy[iy] * sz[iz] + sx[ix] * (ty[iy] - cy[iy]) * sz[iz] +
             sx[ix] * sy[iy] * (tz[iz] - cz[iz]);
    });
  }
}

}  // namespace kelvane
