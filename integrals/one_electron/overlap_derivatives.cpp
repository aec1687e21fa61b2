// Nuclear derivatives of overlap and kinetic-energy blocks: a product of x, y
// and z factors depends on A_x only through its x factor, so every derivative
// block is the plain product with the factor of each differentiated axis taken
// from the derivative layer of its table.
#include "integrals/one_electron/overlap_derivatives.h"

#include "integrals/one_electron/layered_blocks.h"
#include "integrals/one_electron/pair_kernel.h"

namespace kelvane {

namespace {

// Layers per axis of the first derivatives (x, y, z) and of the second ones
// (xx, xy, yy, xz, yz, zz); no raised powers.
constexpr OeiFactorShift kFirst[3] = {{{1, 0, 0}, {0, 0, 0}}, {{0, 1, 0}, {0, 0, 0}}, {{0, 0, 1}, {0, 0, 0}}};
// A repeated axis uses layer 2 of one factor, a mixed pair uses layer 1 of two: xx is X''YZ and xy
// is X'Y'Z. The order is that of a packed triangle, with yy before xz, and it fixes the output
// block numbers.
constexpr OeiFactorShift kSecond[6] = {{{2, 0, 0}, {0, 0, 0}}, {{1, 1, 0}, {0, 0, 0}}, {{0, 2, 0}, {0, 0, 0}},
                                       {{1, 0, 1}, {0, 0, 0}}, {{0, 1, 1}, {0, 0, 0}}, {{0, 0, 2}, {0, 0, 0}}};

// Passes on the overlap tables alone; the kinetic pointers are null here because the member does
// not request them.
void overlap_deriv_builder(double* out, const double* const* S, const double* const*, const int32_t* const* lists,
                           int la, int lb) {
  oei_assemble_overlap_deriv_blocks(out, S[0], S[1], S[2], lists, la, lb);
}

void overlap_deriv2_builder(double* out, const double* const* S, const double* const*,
                            const int32_t* const* lists, int la, int lb) {
  oei_assemble_overlap_deriv2_blocks(out, S[0], S[1], S[2], lists, la, lb);
}

// Needs both table sets, since each kinetic term mixes one kinetic factor with two overlap
// factors.
void kinetic_deriv_builder(double* out, const double* const* S, const double* const* T,
                           const int32_t* const* lists, int la, int lb) {
  oei_assemble_kinetic_deriv_blocks(out, S[0], S[1], S[2], T[0], T[1], T[2], lists, la, lb);
}

void kinetic_deriv2_builder(double* out, const double* const* S, const double* const* T,
                            const int32_t* const* lists, int la, int lb) {
  oei_assemble_kinetic_deriv2_blocks(out, S[0], S[1], S[2], T[0], T[1], T[2], lists, la, lb);
}

}  // namespace

void oei_assemble_overlap_deriv_blocks(double* out, const double* X, const double* Y, const double* Z,
                                       const int32_t* const* lists, int la, int lb) {
  oei_assemble_shifted_overlap_blocks(out, X, Y, Z, kFirst, 3, lists, la, lb);
}

void oei_assemble_overlap_deriv2_blocks(double* out, const double* X, const double* Y, const double* Z,
                                        const int32_t* const* lists, int la, int lb) {
  oei_assemble_shifted_overlap_blocks(out, X, Y, Z, kSecond, 6, lists, la, lb);
}

// The derivative along x applies to all three kinetic terms: Tx' Sy Sz + Sx' Ty Sz + Sx' Sy Tz.
// That is why S and T must both carry layer 1. The three null pointers stand where the
// coordinate-kinetic tables would go; kFirst raises no power, so there is no moment to symmetrise.
void oei_assemble_kinetic_deriv_blocks(double* out, const double* Sx, const double* Sy, const double* Sz,
                                       const double* Tx, const double* Ty, const double* Tz,
                                       const int32_t* const* lists, int la, int lb) {
  oei_assemble_shifted_kinetic_blocks(out, Sx, Sy, Sz, Tx, Ty, Tz, nullptr, nullptr, nullptr, kFirst, 3, lists, la,
                                      lb);
}

// For xx both Sx and Tx are taken from layer 2, while xy takes layer 1 on x and on y. The
// coordinate-kinetic tables are again null because kSecond raises nothing.
void oei_assemble_kinetic_deriv2_blocks(double* out, const double* Sx, const double* Sy, const double* Sz,
                                        const double* Tx, const double* Ty, const double* Tz,
                                        const int32_t* const* lists, int la, int lb) {
  oei_assemble_shifted_kinetic_blocks(out, Sx, Sy, Sz, Tx, Ty, Tz, nullptr, nullptr, nullptr, kSecond, 6, lists, la,
                                      lb);
}

// Members: blocks; overlap tables (raise a, raise b, extra); kinetic tables.
void oei_kernel_overlap_deriv(double* out, const AtomBasis* basis_a, const AtomBasis* basis_b,
                              const double* centre_a, const double* centre_b, double threshold) {
  // One extra layer and no raises: the shifts in kFirst read the powers la and lb as they are, so
  // the requested table range ends at la_hi and lb_hi.
  static const OeiKernelMember member = {3, 0, 0, 1, false, 0, 0, 0, overlap_deriv_builder};
  oei_pair_kernel(member, out, basis_a, basis_b, centre_a, centre_b, threshold);
}

void oei_kernel_overlap_deriv2(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                               const AtomBasis* basis_b, double* out, double threshold) {
  // Two extra layers are requested because xx, yy and zz read layer 2. The scratch space grows
  // with them, to three overlap layers per axis.
  static const OeiKernelMember member = {6, 0, 0, 2, false, 0, 0, 0, overlap_deriv2_builder};
  oei_pair_kernel(member, out, basis_a, basis_b, centre_a, centre_b, threshold);
}

void oei_kernel_kinetic_deriv(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                              const AtomBasis* basis_b, double* out, double threshold) {
  // The overlap tables go one power higher on both atoms because the kinetic tables are built from
  // neighbouring overlap entries; the kinetic tables themselves need no raise. Both extras are 1,
  // as a block reads layer 1 from S as well as from T.
  static const OeiKernelMember member = {3, 1, 1, 1, true, 0, 0, 1, kinetic_deriv_builder};
  oei_pair_kernel(member, out, basis_a, basis_b, centre_a, centre_b, threshold);
}

void oei_kernel_kinetic_deriv2(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                               const AtomBasis* basis_b, double* out, double threshold) {
  // The two extra counts have to stay equal: the xx block uses layer 2 of Tx in one term and layer
  // 2 of Sx in the other two. Lowering either would make the builder read a layer that was not
  // filled.
  static const OeiKernelMember member = {6, 1, 1, 2, true, 0, 0, 2, kinetic_deriv2_builder};
  oei_pair_kernel(member, out, basis_a, basis_b, centre_a, centre_b, threshold);
}

}  // namespace kelvane
