// Magnetic-field derivative blocks of contracted shell quartets over
// field-dependent (London) orbitals.
//
// Pair lists of the magnetic form (pair_hermite.h: one extra Hermite order,
// four vectors per component pair: the product, then x, y, z of
// ((B - A) x r) times the product, r about the coordinate origin). The
// operator is the plain 1/r.
//
// Six blocks per contracted quartet: 0-2 the bra's components x, y, z with
// the ket's product, 3-5 the bra's product with the ket's components.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct PrimitivePair;

// One bra record (h sets) with one ket record (g sets): block k (k = 0..5)
// at k h g + kc h + bc, overwritten. Returns 1 without writing when the
// record pair is screened (threshold >= |sqrt(alpha) K_P K_Q / (2 pi^(5/2))|),
// else 0.
int eri_primitive_quartet_magnetic(double* out, const PrimitivePair* bra, const PrimitivePair* ket, int32_t h,
                                   int32_t g, double threshold);

// Clears and fills nA nB nC nD 6 h g doubles: contracted quartet
// (fa fb | fc fd) holds its six blocks at
// ((((fd nC + fc) nB + fb) nA + fa) 6 + k) h g + kc h + bc.
void eri_shell_quartet_magnetic(double* out, const PrimitivePair* bra, const PrimitivePair* ket,
                                const AtomBasis* basis_a, const AtomBasis* basis_b, const AtomBasis* basis_c,
                                const AtomBasis* basis_d, int32_t bra_count, int32_t ket_count, int32_t la,
                                int32_t lb, int32_t lc, int32_t ld, double threshold);

}  // namespace kelvane
