// Primitive-pair lists of shell pairs, of all shell pairs of two atoms, of
// contracted-function (shell) pairs and the compact list of two atoms.
//
// Screening common to all builders: c = -ln(threshold) (50 when the threshold
// is not positive); with B's primitive outer and A's inner, a pair with
// mu R^2 > c is dropped, then K = 2 pi^(5/2) exp(-mu R^2) / (p sqrt p) and
// the pair survives when |cA cB K| is not below the threshold. The shell-pair
// and atom-shell-pair builders keep every pair of coincident centres
// (R^2 <= 1e-16) that passed the first test.
//
// Hermite block of an entry: (2la+1)(2lb+1) component pairs (B outer, A
// inner), `sets` vectors of nH(L) doubles each, L = la + lb + extra order.
// The builders do not fill the blocks (except the compact builder); a list
// and everything the builder took after it is released with one pool release
// of its first block.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct PrimitivePair;

// List of all shells of la on A with all shells of lb on B; null and 0 when
// no pair survives. cA, cB: the largest absolute set-1 coefficient of the
// primitive over the shells of la (lb); primitives where it is 0 are skipped.
void eri_shell_pair_primitives(PrimitivePair** list, int32_t* count, const AtomBasis* basis_a,
                               const AtomBasis* basis_b, const double* centre_a, const double* centre_b,
                               int32_t la, int32_t lb, int32_t extra_order, int32_t sets, double threshold);

// Lists of every (la, lb), la <= lmax(A), lb <= lmax(B), in one storage: list
// pointer and count at lb*10 + la (tables of 100 each, caller-owned), lb
// outer and la inner. With no pair at all table[0] is null (the list storage
// is released) and every visited count 0.
void eri_atom_shell_pair_primitives(PrimitivePair** table, int32_t* counts, const AtomBasis* basis_a,
                                    const AtomBasis* basis_b, const double* centre_a, const double* centre_b,
                                    int32_t extra_order, int32_t sets, double threshold);

// One list per pair of contracted shells: the list of A's shell a with B's
// shell b runs from (*table)[b nA + a] to (*table)[b nA + a + 1], its count at
// (*counts)[b nA + a]. Only primitives with a non-zero coefficient in the
// shell take part; cA, cB are those coefficients. Takes from the pool the list
// table (nA nB + 1 pointers), the entry array, the count table (nA nB int32)
// and the Hermite storage; release with one release of *table.
void eri_function_pair_primitives(PrimitivePair*** table, int32_t** counts, const AtomBasis* basis_a,
                                  const AtomBasis* basis_b, const double* centre_a, const double* centre_b,
                                  int32_t extra_order, int32_t sets, double threshold);

// All primitive pairs of two atoms, each entry's block covering every angular
// momentum of its two primitives (B's l outer, A's l inner, B component outer
// and A component inner within), filled on return; L = lmax(A prim) +
// lmax(B prim). cA, cB: the signed largest-magnitude coefficient of the
// primitive over all shells. Null and 0 when no pair survives.
void eri_atom_pair_primitives_compact(PrimitivePair** list, int32_t* count, const double* centre_a,
                                      const double* centre_b, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                      double threshold);

// Largest absolute set-1 coefficient of primitive `prim` over the shells of
// angular momentum l (0 when the atom has none).
double eri_primitive_max_coefficient(const AtomBasis* basis, int prim, int l);

// Set-1 coefficient of largest magnitude of primitive `prim` over all shells,
// with its sign (the first one on ties).
double eri_primitive_signed_max_coefficient(const AtomBasis* basis, int prim);

// Vectors of a primitive in compact blocks: 2 lmax + 1 when its single-l
// value is non-zero, else (lmax + 1)^2 (all l from 0 to lmax).
int eri_primitive_compact_vectors(const AtomBasis* basis, int prim);

}  // namespace kelvane
