// Both derivatives come from the phase factors of the two London orbitals,
// exp((i/2) ((R_mu - R_nu) x r) . Bfield), and, for the kinetic energy, from
// the field term of pi acting on either function. Every Cartesian entry is a
// sum of products of one-dimensional table entries: the moment about the
// origin on one axis is o = A S + S+ (S+ with atom a's power raised), the
// derivative of atom b's factor is the d/dA layer S' and the factor
// (x - B) + (x - A) of the angular-momentum term is S^b + S+ (S^b with atom
// b's power raised).
#include "integrals/one_electron/magnetic.h"

#include "integrals/one_electron/pair_kernel.h"
#include "integrals/primitives/overlap_1d.h"

namespace kelvane {

namespace {

constexpr int kUp = 1;                  // entry (i+1, j)
constexpr int kUpB = kOverlap1DStride;  // entry (i, j+1)
constexpr int kLayer = kOverlap1DBlock;  // d/dA layer

void overlap_magnetic_builder(double* out, const double* const* S, const double* const*,
                              const int32_t* const* lists, int la, int lb, const double* A, const double* B) {
  oei_assemble_overlap_magnetic_blocks(out, S[0], S[1], S[2], lists, A[0], A[1], A[2], B[0], B[1], B[2], la, lb);
}

void kinetic_magnetic_builder(double* out, const double* const* S, const double* const* T,
                              const int32_t* const* lists, int la, int lb, const double* A, const double* B) {
  oei_assemble_kinetic_magnetic_blocks(out, S[0], S[1], S[2], T[0], T[1], T[2], lists, A[0], A[1], A[2], B[0],
                                       B[1], B[2], la, lb);
}

}  // namespace

void oei_assemble_overlap_magnetic_blocks(double* out, const double* X, const double* Y, const double* Z,
                                          const int32_t* const* lists, double Ax, double Ay, double Az,
                                          double Bx, double By, double Bz, int la, int lb) {
  const double dx = Bx - Ax, dy = By - Ay, dz = Bz - Az;
  oei_spherical_blocks<3>(out, lists, la, lb, [=](int ix, int iy, int iz, double* v) {
    const double Sx = X[ix], Sy = Y[iy], Sz = Z[iz];
    const double ox = Ax * Sx + X[ix + kUp], oy = Ay * Sy + Y[iy + kUp], oz = Az * Sz + Z[iz + kUp];
    const double Ox = ox * Sy * Sz, Oy = Sx * oy * Sz, Oz = Sx * Sy * oz;
    v[0] = 0.5 * (dy * Oz - dz * Oy);
    v[1] = 0.5 * (dz * Ox - dx * Oz);
    v[2] = 0.5 * (dx * Oy - dy * Ox);
  });
}

void oei_assemble_kinetic_magnetic_blocks(double* out, const double* Sx, const double* Sy, const double* Sz,
                                          const double* Tx, const double* Ty, const double* Tz,
                                          const int32_t* const* lists, double Ax, double Ay, double Az,
                                          double Bx, double By, double Bz, int la, int lb) {
  const double dx = Bx - Ax, dy = By - Ay, dz = Bz - Az;
  oei_spherical_blocks<3>(out, lists, la, lb, [=](int ix, int iy, int iz, double* v) {
    const double sx = Sx[ix], sy = Sy[iy], sz = Sz[iz];
    const double tx = Tx[ix], ty = Ty[iy], tz = Tz[iz];
    // derivative of atom b's factor, and the factor (x - B) + (x - A)
    const double gx = Sx[ix + kLayer], gy = Sy[iy + kLayer], gz = Sz[iz + kLayer];
    const double ux = Sx[ix + kUpB] + Sx[ix + kUp], uy = Sy[iy + kUpB] + Sy[iy + kUp],
                 uz = Sz[iz + kUpB] + Sz[iz + kUp];
    const double ox = Ax * sx + Sx[ix + kUp], oy = Ay * sy + Sy[iy + kUp], oz = Az * sz + Sz[iz + kUp];
    const double Wx = (sy * tz + ty * sz) * ox + (Ax * tx + Tx[ix + kUp] - 0.5 * gx) * sy * sz;
    const double Wy = (sx * tz + tx * sz) * oy + (Ay * ty + Ty[iy + kUp] - 0.5 * gy) * sx * sz;
    const double Wz = (sx * ty + tx * sy) * oz + (Az * tz + Tz[iz + kUp] - 0.5 * gz) * sx * sy;
    // the angular-momentum term first, then twice the London term, scaled last
    double q[3] = {sx * (gz * uy - gy * uz), sy * (gx * uz - gz * ux), sz * (gy * ux - gx * uy)};
    q[0] += 2 * (dy * Wz - dz * Wy);
    q[1] += 2 * (dz * Wx - dx * Wz);
    q[2] += 2 * (dx * Wy - dy * Wx);
    for (int k = 0; k < 3; ++k) v[k] = 0.25 * q[k];
  });
}

void oei_kernel_overlap_magnetic(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                                 const AtomBasis* basis_b, double* out, double threshold) {
  static const OeiKernelMember member = {3, 1, 0, 0, false, 0, 0, 0, nullptr, overlap_magnetic_builder};
  oei_pair_kernel(member, out, basis_a, basis_b, centre_a, centre_b, threshold);
}

void oei_kernel_kinetic_magnetic(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                                 const AtomBasis* basis_b, double* out, double threshold) {
  static const OeiKernelMember member = {3, 2, 2, 1, true, 1, 1, 0, nullptr, kinetic_magnetic_builder};
  oei_pair_kernel(member, out, basis_a, basis_b, centre_a, centre_b, threshold);
}

}  // namespace kelvane
