// Integral-direct Coulomb and exchange build: the shell quartets are
// recomputed on every call, screened by the shell-pair estimates times the
// norms of the density blocks they meet, split over the nodes by atom pairs
// and contracted with the block kernels of the stored build.
//
// Results as the stored builders give them: J of the total density (2 Da for
// a closed shell, Da + Db otherwise) and minus the exchange matrix of each
// spin, all packed symmetric.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct ClaimedChunks;

// Collective. Reads the packed densities `density_alpha` (and
// `density_beta` unless closed_shell) and the estimates record (master,
// broadcast), writes J to `coulomb`, -K[Da] to `exchange_alpha` and, unless
// closed_shell, -K[Db] to `exchange_beta` (master). blocks and integrals
// have nodes + 1 entries: on the master the quartets and integrals computed
// by every node, the totals last. exchange_weight below 1 (a hybrid's
// exact-exchange fraction: K enters its operator times it) screens each
// quartet by the norms of the density blocks J meets plus exchange_weight
// times those K meets (1: the norms of all six, as the HF SCF asks).
void jk_direct_coulomb_exchange(const char* molecule, const char* basis, const char* density_alpha,
                                const char* density_beta, const char* coulomb, const char* exchange_alpha,
                                const char* exchange_beta, const char* estimates, int64_t* blocks,
                                int64_t* integrals, int32_t closed_shell, double threshold,
                                double exchange_weight = 1.0);

// In the default arithmetic the builds keep the blocks of the quartets of
// the generally contracted shell groups (the dearest per integral) from
// one build to the next, the same bits as computed again, in the record
// `record` of this node (allocated by the caller, `bytes` long, in a store
// held in memory) until jk_direct_keep_blocks_end; false, and nothing
// kept, where the store holds it in files. Each node its own.
bool jk_direct_keep_blocks(const char* record, int64_t bytes);
// Ends the keeping; the caller then frees the record.
void jk_direct_keep_blocks_end();
// The most bytes the keeping can use.
int64_t jk_direct_keep_blocks_most();

// The quartets of the bra atom pairs this node owns, contracted into the
// interleaved accumulator sets (Coulomb, then exchange per spin) of the
// shell-blocked `accumulators` from the nd interleaved density sets of
// `densities`. Counts the computed quartets and integrals into this node's
// entries of blocks and integrals. With `claimed` the bra atom pairs are
// those of the chunks this node claims, each chunk contracted into
// `accumulators` cleared and then added to the claimed totals.
void jk_direct_coulomb_exchange_blocks(AtomBasis* const* atom_basis, const double* centres, double* accumulators,
                                       const double* densities, const double* estimates, const double* norms,
                                       const int32_t* sizes, const int32_t* offsets, const int32_t* first_shell,
                                       const int32_t* owners, int64_t* blocks, int64_t* integrals, int32_t natoms,
                                       int32_t nshells, int32_t nd, double threshold,
                                       const ClaimedChunks* claimed = nullptr, double exchange_weight = 1.0);

// Adds to norms (packed over shell pairs I >= J) the sum of the absolute
// values of the block (I, J) of `matrix`: dense 0, a packed symmetric matrix
// (on a diagonal block only its stored triangle); dense 1, an n x n square
// matrix, |M_kl| + |M_lk| over k in I and l in J.
void jk_shell_pair_density_norms(const double* matrix, double* norms, const int32_t* bounds, int32_t nshells,
                                 int32_t dense);

}  // namespace kelvane
