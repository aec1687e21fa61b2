/*
 * Supplies the undifferentiated overlap and kinetic-energy integrals by describing each one to the
 * shared pair driver. A kernel passes its table requirements and a builder to oei_pair_kernel,
 * which fills the one-dimensional tables and calls the builder for each pair of angular momenta it
 * keeps. The builder forwards to a block function that multiplies one factor per axis and leaves
 * the spherical transformation to oei_spherical_block.
 */
#include "integrals/one_electron/overlap_kinetic.h"

#include "integrals/one_electron/pair_kernel.h"
#include "integrals/primitives/overlap_1d.h"

namespace kelvane {

namespace {

void overlap_builder(double* out, const double* const* S, const double* const*, const int32_t* const* lists, int la,
                     int lb) {
  oei_assemble_overlap_block(out, S[0], S[1], S[2], lists, la, lb);
}

void kinetic_builder(double* out, const double* const* S, const double* const* T, const int32_t* const* lists,
                     int la, int lb) {
  oei_assemble_kinetic_block(out, S[0], S[1], S[2], T[0], T[1], T[2], lists, la, lb);
}

}  // namespace

void oei_assemble_overlap_block(double* out, const double* X, const double* Y, const double* Z,
                                const int32_t* const* lists, int la, int lb) {
  oei_spherical_block(out, lists, la, lb, [=](int ix, int iy, int iz) { return X[ix] * Y[iy] * Z[iz]; });
}

void oei_assemble_kinetic_block(double* out, const double* Sx, const double* Sy, const double* Sz,
                                const double* Tx, const double* Ty, const double* Tz,
                                const int32_t* const* lists, int la, int lb) {
  // Each term takes exactly one factor per axis. The driver puts the whole Gaussian prefactor into
  // the z tables, so each product contains it once.
  oei_spherical_block(out, lists, la, lb, [=](int ix, int iy, int iz) {
    return Tx[ix] * Sy[iy] * Sz[iz] + Sx[ix] * Ty[iy] * Sz[iz] + Sx[ix] * Sy[iy] * Tz[iz];
  });
}

void oei_kernel_overlap(double* out, const AtomBasis* basis_a, const AtomBasis* basis_b, const double* centre_a,
                        const double* centre_b, double threshold) {
  static const OeiKernelMember member = {1, 0, 0, 0, false, 0, 0, 0, overlap_builder};
  oei_pair_kernel(member, out, basis_a, basis_b, centre_a, centre_b, threshold);
}

void oei_kernel_kinetic(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                        const AtomBasis* basis_b, double* out, double threshold) {
  // The overlap tables are raised by one on both atoms because the kinetic tables are derived from
  // them.
  static const OeiKernelMember member = {1, 1, 1, 0, true, 0, 0, 0, kinetic_builder};
  oei_pair_kernel(member, out, basis_a, basis_b, centre_a, centre_b, threshold);
}

}  // namespace kelvane
