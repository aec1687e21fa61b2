// Magnetic-field derivatives of the two-electron integrals over London
// orbitals, stored once per node ("VhNNNN"), and the exchange-type build of
// the three first-order matrices from them.
//
// Record: the layout of stored_integrals.h (head: int64 blocks, int64 values,
// int32 largest block, int32 nshells, int32 shell boundaries[nshells + 1];
// then per block a label and its values) with six values per function
// quartet: a block of shells (I, J | K, L) holds 6 s values, s = nI nJ nK nL,
// component c at c s, each component in the order of an ordinary block. The
// label words are (c << 16) | d and (a << 16) | b for shells a, b of the
// leading atom pair and c, d of the second; components 0-2 (x, y, z) are
// ((C - D) x r) times the (c, d) product interacting with the (a, b)
// product, 3-5 the same with ((A - B) x r) on (a, b) (r about the origin).
// The values carry the weights of the ordinary list (1/8, doubled for a != b,
// c != d and (a, b) != (c, d)); the largest-block field is 6 (2 lmax + 1)^4
// and the value count counts all six components.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// Collective: the packed shell-pair estimates, sqrt of the largest |(PQ|PQ)|
// over the functions of the two shells, each atom pair in a frame of its own;
// complete on the master only.
void jk_pair_estimates_axis(const Basis* basis, double* estimates, double threshold);

// Collective: computes and stores this node's share of the magnetic
// integrals under `record`. The quartets that survive are counted before the
// record is declared, so the record always holds them. values and blocks are
// NodeIntegralCounts arrays (nodes + 1 int64): on return the master holds
// every node's counts and the totals last. With an estimates record name the
// master writes the estimates to it.
void jk_store_magnetic_integrals(const char* record, const char* estimates_record, const Basis* basis,
                                 int64_t* values, int64_t* blocks, double threshold);

// Collective: the three antisymmetric exchange-type matrices (x, y, z) of the
// packed density `density` (read on the master) with the magnetic integrals,
// written by the master at offsets 0, m, 2m doubles of `out` (m = n(n+1)/2,
// packed with zero diagonal slots, element (r, q) = -(q, r)), each printed
// after "F%c:".
void jk_magnetic_exchange_stored(const char* out, const char* density, const char* integrals, int32_t n);

// Block kernel: `values` one magnetic block (6 components); d and acc point
// at the shell-blocked density (one set) and the accumulators (three
// interleaved sets x, y, z) of the shell pairs (L,J), (L,I), (K,J), (K,I).
void jk_contract_block_magnetic_exchange(const double* values, const double* const* d, double* const* acc,
                                         int32_t nJ, int32_t nI, int32_t nL, int32_t nK);

}  // namespace kelvane
