// Integral-direct closed-shell MP2: the (ij) stage writes the half-
// transformed integrals (i mu|k nu) of the correlated occupied orbitals shell
// pair by shell pair on each node (record "Ronon", blocks in shell-pair
// order, the HalfTransformedPairList form of integrals/fock/
// half_transformed_pairs.h), the pair sort orders each node's blocks by the
// occupied pair (record "Rnono", the same head), and the (ab) stage gathers
// the matrix F(mu, nu) = (i mu|j nu) of every pair onto the node of i,
// transforms it to the virtual orbitals and adds the pair energies. No
// four-index integral over basis functions is stored.
//
// Occupied indices count from the first correlated orbital f (0 .. L-1);
// the pair (i, k) has index L i + k. All nodes call every stage together.
#pragma once

#include <cstdint>

namespace kelvane {

// The driver: prints the block counts of the (ij) stage, sorts, adds E2 to
// *energy (master) and prints "\n E2 = ...\n E  = ...". threshold: blocks
// and integrals not above it are left out. print_pairs lists every integral
// of the sorted blocks (corr_print_pair_blocks).
void corr_mp2_direct(const char* molecule, const char* basis, const char* estimates, const char* orbitals,
                     const char* energies, double* energy, int32_t f, int32_t L, double threshold,
                     int32_t print_pairs);

// The integral-direct LMP2 entry: the same three stages over the correlated
// occupied pairs f .. f+L-1 of the closed-shell orbitals, with the orbital
// energies of record "ea". No localisation or pair domain enters, so the
// pair energies are those of canonical MP2. Adds E2 to *energy (master),
// prints "\n E2 = ...\n E  = ..." and returns.
void scf_lmp2_direct(const char* molecule, const char* basis, const char* estimates, const char* orbitals,
                     double* energy, int32_t f, int32_t L, double threshold);

// The (ij) stage; blocks and integrals: nodes + 1 entries, on return the
// master holds node n's counts at n and the totals last.
void corr_direct_half_transform(const char* molecule, const char* basis, const char* out, const char* orbitals,
                                const char* estimates, int64_t* blocks, int64_t* integrals, int32_t f, int32_t L,
                                double threshold);
// The pair sort of each node's record: out holds the same head and the
// blocks ordered by the pair index (in the input's order within a pair).
void corr_sort_pair_blocks(const char* out, const char* in, int32_t L, int32_t print_pairs);
// Prints every integral of `length` doubles of blocks: " %2d %2d %2d %2d
// %12.8lf" with the function of the smaller occupied index first.
void corr_print_pair_blocks(const double* buffer, const int32_t* shell_bounds, int64_t length);
// The (ab) stage over a sorted record; *e2 (master) = the second-order energy.
void corr_mp2_direct_pair_energy(const char* record, const char* orbitals, const char* energies, double* e2,
                                 int32_t f, int32_t L);

}  // namespace kelvane
