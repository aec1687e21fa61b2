// Nuclear derivatives of contracted shell quartets: gradients and the 78
// second derivatives contracted with a density block, and the contracted
// first-derivative integral blocks.
//
// Pair lists as for eri_shell_quartet, built with extra Hermite orders and
// several vectors per component pair (set bc = ma + (2la+1) mb holds V
// consecutive vectors of n(L) doubles, L the record's max_order):
//  - first derivatives, V = 7: the product (no terms above order L-1), then
//    its derivatives with respect to x, y, z of the pair's first centre and
//    x, y, z of its second centre;
//  - second derivatives, V = 28: the product (no terms above L-2), the six
//    first derivatives (none above L-1), 7-12 the second derivatives by the
//    first centre (xx, yx, yy, zx, zy, zz), 13-18 the same by the second
//    centre, 19-27 the mixed ones at 19 + 3 i2 + i1 (i2 second-centre
//    coordinate, i1 first-centre coordinate).
//
// Density blocks have the layout of the eri_shell_quartet output. The 78
// second derivatives (QuartetHessian) are the diagonal blocks AA, BB, CC, DD at
// 0, 6, 12, 18 (packed xx, xy, yy, xz, yz, zz), then AB, AC, BC, AD, BD, CD at
// 24, 33, 42, 51, 60, 69, each at 3 (coordinate of the second-named atom) +
// (coordinate of the first-named atom).
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct PrimitivePair;
struct CoulombAttenuation;

constexpr int kQuartetHessianSize = 78;

// Selects the vector form of the derivative kernels' inner loops: 0
// plain, 1 AVX2, 2 AVX-512, any other value the machine's own choice (the
// default). False, and nothing changed, when the machine cannot run the form.
// For the tests: every form gives the same bits.
bool eri_deriv_select_form(int form);

// Primitive kernels. P is the density of the primitive quartet (h g values at
// kc h + bc). The first two add to out and return nothing; the blocks member
// overwrites 12 h g values (block k at k h g + kc h + bc) and returns 1 when
// screened (nothing written), else 0.
void eri_primitive_quartet_deriv(double* out, const double* density, const CoulombAttenuation* attenuation,
                                 const PrimitivePair* bra, const PrimitivePair* ket, int32_t h, int32_t g,
                                 double threshold);
void eri_primitive_quartet_deriv2(double* out, const double* density, const CoulombAttenuation* attenuation,
                                  const PrimitivePair* bra, const PrimitivePair* ket, int32_t h, int32_t g,
                                  double threshold);
int eri_primitive_quartet_deriv_blocks(double* out, const CoulombAttenuation* attenuation, const PrimitivePair* bra,
                                       const PrimitivePair* ket, int32_t h, int32_t g, double threshold);

// Adds to out[0..11] the derivatives of sum(density x integral) over the
// quartet with respect to Ax, Ay, Az, Bx, By, Bz, Cx, Cy, Cz, Dx, Dy, Dz.
// bra and ket are the pair lists of the classes (la lb) and (lc ld): every
// record of a list has the same order.
void eri_shell_quartet_deriv(const double* density, double* out, const CoulombAttenuation* attenuation,
                             const PrimitivePair* bra, const PrimitivePair* ket, const AtomBasis* basis_a,
                             const AtomBasis* basis_b, const AtomBasis* basis_c, const AtomBasis* basis_d,
                             int32_t bra_count, int32_t ket_count, int32_t la, int32_t lb, int32_t lc, int32_t ld,
                             double threshold);

// The same twelve values by the reference kernel (every derivative dotted per
// integral, all four centres differentiated): what the fast kernel above is
// tested against.
void eri_shell_quartet_deriv_reference(const double* density, double* out, const CoulombAttenuation* attenuation,
                                       const PrimitivePair* bra, const PrimitivePair* ket, const AtomBasis* basis_a,
                                       const AtomBasis* basis_b, const AtomBasis* basis_c, const AtomBasis* basis_d,
                                       int32_t bra_count, int32_t ket_count, int32_t la, int32_t lb, int32_t lc,
                                       int32_t ld, double threshold);

// Adds the 78 second derivatives of sum(density x integral) to out.
void eri_shell_quartet_deriv2(const double* density, double* out, const CoulombAttenuation* attenuation,
                              const PrimitivePair* bra, const PrimitivePair* ket, const AtomBasis* basis_a,
                              const AtomBasis* basis_b, const AtomBasis* basis_c, const AtomBasis* basis_d,
                              int32_t bra_count, int32_t ket_count, int32_t la, int32_t lb, int32_t lc, int32_t ld,
                              double threshold);

// Clears and fills nA nB nC nD 12 h g values: contracted quartet (fa fb fc fd)
// holds 12 blocks (Ax .. Bz, Cx .. Dz) at
// ((((fd nC + fc) nB + fb) nA + fa) 12 + k) h g + kc h + bc.
void eri_shell_quartet_deriv_blocks(double* out, const CoulombAttenuation* attenuation, const PrimitivePair* bra,
                                    const PrimitivePair* ket, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                    const AtomBasis* basis_c, const AtomBasis* basis_d, int32_t bra_count,
                                    int32_t ket_count, int32_t la, int32_t lb, int32_t lc, int32_t ld,
                                    double threshold);

}  // namespace kelvane
