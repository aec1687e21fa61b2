// Moments about centre A are overlaps with atom a's power raised on the
// moment's axis: (x - A_x)(x - A_x)^i = (x - A_x)^(i+1). Every block is thus a
// product of one table entry per axis, raised and/or taken from a derivative
// layer; the block builders describe each block by that shift.
#include "integrals/one_electron/multipoles.h"

#include <array>
#include <cmath>

#include "integrals/angular/cart_sph.h"
#include "integrals/one_electron/layered_blocks.h"
#include "integrals/one_electron/pair_kernel.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/overlap_1d.h"
#include "linalg/vector.h"
#include "molecule/basis.h"

namespace kelvane {

namespace {

constexpr double kPi = 3.141592653589793;

// Each entry lists the derivative layer per axis, then the raise of atom a's power per axis. The
// position in the table is the output block number, so reordering entries would reorder what
// callers read.
constexpr OeiFactorShift kDipole[4] = {
    {{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {0, 0, 1}}};

// The order is overlap, x, y, z, xx, yy, zz, xy, xz, yz, squares before mixed products; the second
// derivatives in overlap_derivatives.cpp are ordered differently, so block numbers do not carry
// over. The xx entry raises the x power by two, while xy raises x and y by one each.
constexpr OeiFactorShift kSecondMoments[10] = {
    {{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {0, 0, 1}},
    {{0, 0, 0}, {2, 0, 0}}, {{0, 0, 0}, {0, 2, 0}}, {{0, 0, 0}, {0, 0, 2}}, {{0, 0, 0}, {1, 1, 0}},
    {{0, 0, 0}, {1, 0, 1}}, {{0, 0, 0}, {0, 1, 1}}};

// Block 4d + m: the factor of axis m (m >= 1) raised, that of axis d (d >= 1)
// from layer 1.
constexpr std::array<OeiFactorShift, 16> moment_deriv_shifts() {
  std::array<OeiFactorShift, 16> s{};
  for (int d = 0; d < 4; ++d)
    for (int m = 0; m < 4; ++m)
      for (int axis = 0; axis < 3; ++axis) {
        // Axes count from 0 but d and m from 1, so d = 0 or m = 0 matches no axis and leaves that
        // shift at zero. Block 5 (d = 1, m = 1) takes the x factor from layer 1 at the raised
        // power, which differentiates (x - A_x)^(i+1) as a whole and so lets the moment move with
        // A. Block 9 (d = 2, m = 1) raises x and differentiates y.
        s[4 * d + m].layer[axis] = static_cast<int8_t>(d == axis + 1);
        s[4 * d + m].raise[axis] = static_cast<int8_t>(m == axis + 1);
      }
  return s;
}
constexpr std::array<OeiFactorShift, 16> kMomentDeriv = moment_deriv_shifts();

// Adapts the block function to the builder signature of OeiKernelMember. The kinetic argument
// stays unnamed because the member sets kinetic to false, which leaves those table pointers null.
void dipole_builder(double* out, const double* const* S, const double* const*, const int32_t* const* lists, int la,
                    int lb) {
  oei_assemble_dipole_blocks(out, S[0], S[1], S[2], lists, la, lb);
}

void moment_deriv_builder(double* out, const double* const* S, const double* const*, const int32_t* const* lists,
                          int la, int lb) {
  oei_assemble_moment_deriv_blocks(out, S[0], S[1], S[2], lists, la, lb);
}

void second_moment_builder(double* out, const double* const* S, const double* const*,
                           const int32_t* const* lists, int la, int lb) {
  oei_assemble_second_moment_blocks(out, S[0], S[1], S[2], lists, la, lb);
}

}  // namespace

void oei_assemble_dipole_blocks(double* out, const double* X, const double* Y, const double* Z,
                                const int32_t* const* lists, int la, int lb) {
  oei_assemble_shifted_overlap_blocks(out, X, Y, Z, kDipole, 4, lists, la, lb);
}

void oei_assemble_moment_deriv_blocks(double* out, const double* X, const double* Y, const double* Z,
                                      const int32_t* const* lists, int la, int lb) {
  oei_assemble_shifted_overlap_blocks(out, X, Y, Z, kMomentDeriv.data(), 16, lists, la, lb);
}

void oei_assemble_second_moment_blocks(double* out, const double* X, const double* Y, const double* Z,
                                       const int32_t* const* lists, int la, int lb) {
  oei_assemble_shifted_overlap_blocks(out, X, Y, Z, kSecondMoments, 10, lists, la, lb);
}

// Along its own axis the coordinate does not commute with the kinetic operator, so the symmetrised
// product has to come from M. For the kinetic terms of the other two axes, the raised overlap
// factor is enough.
void oei_assemble_kinetic_moment_blocks(double* out, const double* Sx, const double* Sy, const double* Sz,
                                        const double* Tx, const double* Ty, const double* Tz, const double* Mx,
                                        const double* My, const double* Mz, const int32_t* const* lists, int la,
                                        int lb) {
  oei_assemble_shifted_kinetic_blocks(out, Sx, Sy, Sz, Tx, Ty, Tz, Mx, My, Mz, kDipole, 4, lists, la, lb);
}

// The differentiated axis may contribute an overlap, a kinetic or a coordinate-kinetic factor, so
// S, T and M all need their first derivative layer filled.
void oei_assemble_kinetic_moment_deriv_blocks(double* out, const double* Sx, const double* Sy, const double* Sz,
                                              const double* Tx, const double* Ty, const double* Tz,
                                              const double* Mx, const double* My, const double* Mz,
                                              const int32_t* const* lists, int la, int lb) {
  oei_assemble_shifted_kinetic_blocks(out, Sx, Sy, Sz, Tx, Ty, Tz, Mx, My, Mz, kMomentDeriv.data(), 16, lists, la,
                                      lb);
}

void oei_kernel_dipole(double* out, const AtomBasis* basis_a, const AtomBasis* basis_b, const double* centre_a,
                       const double* centre_b, double threshold) {
  // The raise of one matches kDipole: for la = 2 the x moment reads x powers up to 3, so the
  // overlap tables must reach la_hi + 1.
  static const OeiKernelMember member = {4, 1, 0, 0, false, 0, 0, 0, dipole_builder};
  oei_pair_kernel(member, out, basis_a, basis_b, centre_a, centre_b, threshold);
}

void oei_kernel_moment_deriv(double* out, const AtomBasis* basis_a, const AtomBasis* basis_b,
                             const double* centre_a, const double* centre_b, double threshold) {
  // This combines the raise of one with one extra layer, because blocks such as 5 read a raised
  // power from the derivative layer.
  static const OeiKernelMember member = {16, 1, 0, 1, false, 0, 0, 0, moment_deriv_builder};
  oei_pair_kernel(member, out, basis_a, basis_b, centre_a, centre_b, threshold);
}

void oei_kernel_second_moments(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                               const AtomBasis* basis_b, double* out, double threshold) {
  // The raise of two is needed by xx, yy and zz; with one, those blocks would read past the filled
  // powers.
  static const OeiKernelMember member = {10, 2, 0, 0, false, 0, 0, 0, second_moment_builder};
  oei_pair_kernel(member, out, basis_a, basis_b, centre_a, centre_b, threshold);
}

void oei_assemble_single_centre_moments(double* out, const double* mx, const double* my, const double* mz,
                                        const int32_t* const* lists, int l) {
  // 55 = 10 * 11 / 2 is the number of Cartesian components at l = 9, the highest degree these
  // buffers can hold.
  constexpr int kMaxCart = 55;
  double c[4][kMaxCart];
  const int nc = (l + 1) * (l + 2) / 2;
  const int32_t* t = lists[l];
  for (int k = 0; k < nc; ++k) {
    const int nx = t[3 * k], ny = t[3 * k + 1], nz = t[3 * k + 2];
    c[0][k] = mx[nx] * my[ny] * mz[nz];
    // Raising one power reads index l + 1 at most, so each moment array needs l + 2 entries. For
    // the component x (nx = 1) of a p function the x moment is mx[2] * my[0] * mz[0].
    c[1][k] = mx[nx + 1] * my[ny] * mz[nz];
    c[2][k] = mx[nx] * my[ny + 1] * mz[nz];
    c[3][k] = mx[nx] * my[ny] * mz[nz + 1];
  }
  for (int q = 0; q < 4; ++q) ang_cart_sph_block(c[q], out + q * (2 * l + 1), l, kSphForward);
}

// Sums primitive contributions into out, which is cleared first. No pair or distance is involved,
// because each function is integrated on its own about its own centre.
void oei_basis_function_moments(double* out, const AtomBasis* basis) {
  const int n = basis->nfunc;
  vec_fill(out, 0.0, 4 * static_cast<int64_t>(n));
  const int32_t* const* lists = nullptr;
  eri_cartesian_tables(&lists, nullptr, nullptr);
  double m[24];
  double v[4 * 19];
  for (int p = 0; p < basis->nprim; ++p) {
    const double alpha = basis->exponents[p];
    const int lo = basis->prim_lmin[p], hi = basis->prim_lmax[p];
    // The zeroth moment, the integral of exp(-alpha t^2), must be in place before the call that
    // fills the higher ones. They go up to hi + 1 because the first moments raise the top degree
    // by one.
    m[0] = std::sqrt(kPi / alpha);
    prim_gaussian_moments_1d(m, alpha, hi + 1);
    const double* c_row = basis->coef1 + static_cast<int64_t>(p) * basis->nshell;
    for (int l = lo; l <= hi; ++l) {
      const int ns = 2 * l + 1;
      // The same array serves x, y and z, since the Gaussian is isotropic and the origin is its
      // centre.
      oei_assemble_single_centre_moments(v, m, m, m, lists, l);
      for (int s = basis->first_shell_of_l[l]; s < basis->first_shell_of_l[l + 1]; ++s) {
        const double c = c_row[s];
        if (c == 0.0) continue;
        const int off = basis->shell_offset[s];
        // v is packed by the current degree, so block k starts at k * ns, whereas in out it starts
        // at k * n. With n = 5, off = 2 and k = 1, a p shell is added at out[7] to out[9].
        for (int k = 0; k < 4; ++k) vec_axpy(out + static_cast<int64_t>(k) * n + off, v + k * ns, c, ns);
      }
    }
  }
}

}  // namespace kelvane
