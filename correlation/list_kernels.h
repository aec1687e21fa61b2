// Contractions of the stored integral list with sets of n x n matrices in
// the exchange pattern, F_p(r, c) = sum over lam, sig of (r lam|c sig)
// D_p(lam, sig), and the transpose that adds the matching two-particle
// density to the stored values in place. Matrix sets are kept by shell pair
// (jk_shell_pair_offsets) with the set index fastest, so that each integral
// drives eight vector updates over the whole set.
#pragma once

#include <cstdint>

namespace kelvane {

// One block (I J|K L) (values with the J function fastest, then I, L, K),
// the pair-block pointers of the sets in the order (L,J), (J,L), (L,I),
// (I,L), (K,J), (J,K), (K,I), (I,K); count matrices per set. Values below
// 1e-10 in magnitude are skipped.
void corr_block_scatter_vectors(const double* values, const double* const* in, double* const* out, int32_t sJ,
                                int32_t sI, int32_t sL, int32_t sK, int32_t count);
// The transpose: every value gains the sum over the eight pairs of the dot
// products of Y (output position) and X (input position) over the set; each
// element holds X_0 .. X_(count-1) then Y_0 .. Y_(count-1).
void corr_block_gather_dots(double* values, const double* const* pairs, int32_t sJ, int32_t sI, int32_t sL,
                            int32_t sK, int32_t count);

// Collective. With `fit` given: *fit = the number of matrices the pool can
// hold (at least 1), nothing else. Otherwise F_p for p < count from the
// master's matrices record (D_p at p n^2) to the master's out record.
void corr_stored_integral_exchange_multi(const char* out, const char* matrices, const char* list, int32_t* fit,
                                         int32_t count);
// Collective. With `fit`: the number of matrix pairs that fit. Otherwise
// adds to every stored value of each node the eight-image sum of
// Y_p(out) X_p(in) over p (X_p at 2p n^2, Y_p at (2p+1) n^2 of the master's
// record) and writes the list back in place.
void corr_stored_integral_exchange_density(const char* matrices, const char* list, int32_t* fit, int32_t count);

}  // namespace kelvane
