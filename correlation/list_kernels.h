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
// Chooses the form of corr_block_scatter_vectors: 0 the run's (the
// element-wise updates under the reference arithmetic, else the blocked
// products of each image, AVX2 where allowed), 1 the element-wise updates
// (plain form; the reference's bits), 2 the blocked products plain, 3 the
// blocked products in AVX2. Forms 2 and 3 give identical results and agree
// with the element-wise ones to rounding; false (the choice kept) where the
// processor or the kernel setting lacks the form. For tests and benchmarks.
bool corr_block_scatter_select_form(int32_t which);
// The dense form of the same eight updates. The scatter over a whole list
// equals Z = G X with G the pair-blocked operator (row = output position,
// column = input position, pair blocks in set order, pair p's rows from
// offsets[p]), and G is symmetric. A panel holds the part U of G on and
// above the diagonal pair blocks (those halved) for the rows of a run of
// pair blocks, in strips of at most 256 rows: element (r, c) of a row r of
// pair p lies at origin[p] + (r - offsets[p]) width[p] + c, width[p] = 0
// for the pairs outside the panel.
//
// Lays out the panel from pair p0 within `room` doubles (at least one pair
// block): sets origin and width for all np pairs, *doubles the panel's
// size; returns the pair after the panel.
int64_t corr_panel_layout(const int32_t* offsets, int64_t np, int64_t p0, int64_t room, int64_t* origin,
                          int64_t* width, int64_t* doubles);
// Adds one block's images to the panel: ids and starts are the indices and
// first elements of the eight pair blocks of the order above. Values below
// 1e-10 in magnitude are skipped.
void corr_block_fill_panel(const double* values, const int64_t* starts, const int32_t* ids, int32_t sJ, int32_t sI,
                           int32_t sL, int32_t sK, double* panel, const int64_t* origin, const int64_t* width);
// The panel's products with the sets (count values per element, in and out
// as in the scatter): out += U in for its rows, out += U^T in for its
// columns, strip by strip.
void corr_panel_multiply(const double* panel, const int32_t* offsets, int64_t p0, int64_t p1, const int64_t* origin,
                         const int64_t* width, const double* in, double* out, int32_t count);
// The split form of the same operator. G maps the transposed pair of an
// output position and of an input position onto each other (G(mn, ls) =
// G(nm, sl), images 0 and 1, 2 and 3, ... of a block), so with X = X+ + X-
// (the parts symmetric and antisymmetric in the AO pair) Z = G+ X+ + G- X-,
// the operators G+- = G(mn, ls) +- G(mn, sl) acting on the pair blocks
// (P, Q) with P >= Q only: half the multiply-adds of G X, for any X. The
// reduced blocks run P outer, Q <= P inner (block P (P + 1) / 2 + Q); block
// (P, Q) holds its elements as the full block does (the P function slower),
// a diagonal block all of them. G+- are symmetric; their panels are laid
// out and multiplied by corr_panel_layout and corr_panel_multiply over the
// reduced offsets.
//
// Reduced block offsets of ns shells (ns (ns + 1) / 2 + 1 values).
void corr_split_offsets(const int32_t* sizes, int32_t ns, int32_t* reduced);
// Adds one block's images to the panels of G+ (plus) and G- (minus), both
// with the layout origin, width over the reduced blocks; shells are the
// block's J, I, L, K (those of the sizes); minus null fills G+ alone. Values
// below 1e-10 in magnitude are skipped.
void corr_block_fill_split_panels(const double* values, const int32_t* shells, int32_t sJ, int32_t sI, int32_t sL,
                                  int32_t sK, const int32_t* reduced, double* plus, double* minus,
                                  const int64_t* origin, const int64_t* width);
// X'+- of the sets `in` (full pair blocks at offsets, count values per
// element): (X(mn) +- X(nm)) / 2, halved again on the diagonal blocks (whose
// columns hold each pair twice); plus and minus in the reduced layout. Only
// the first minus_count matrices (<= count) have an antisymmetric part: minus
// holds minus_count values per element, the others count as symmetric.
void corr_split_sets(const double* in, const int32_t* offsets, const int32_t* sizes, int32_t ns,
                     const int32_t* reduced, double* plus, double* minus, int32_t count, int32_t minus_count);
// The way back: out(mn) += Z+(mn) + Z-(mn) and out(nm) += Z+(mn) - Z-(mn),
// Z- = 0 for the matrices from minus_count on (minus as in corr_split_sets).
void corr_join_sets(const double* plus, const double* minus, const int32_t* offsets, const int32_t* sizes,
                    int32_t ns, const int32_t* reduced, double* out, int32_t count, int32_t minus_count);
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

// ---------------------------------------------------------------- pair records
// Pair matrices X(j,i) (N x N row-major) in a distributed record of N x N
// blocks, n_j blocks per outer index i: the pair (j, i) lies on node i mod
// nodes at block (i div nodes) n_j + j.  Pairs run i outer, j inner; the
// symmetric forms take j <= i with n_i = n_j.

// Collective: Z(j,i)(mu,nu) = sum (mu lam|nu sig) X(j,i)(lam,sig) over the
// stored integrals of all nodes, written at the pair's block of `out`.  With
// `symmetric` the transposed result is also written as the block of (i, j),
// and each X(i,i) is symmetric (the set is X(j,i) = X(i,j)^T): the split
// dense path contracts only its symmetric part. Values below 1e-10 in
// magnitude are skipped.
void ten_ao_pair_exchange_contract(const char* out, const char* in, const char* list, int32_t nj,
                                   int32_t ni, int32_t symmetric);
// Chooses how ten_ao_pair_exchange_contract evaluates the sums: 0 dense
// products with the batch of pair matrices, split into the symmetric and
// antisymmetric parts (corr_split_sets) where the pool holds both panels,
// else unsplit; 2 dense products of panels of the whole pair-blocked
// operator; 1 the element-wise scatter of every integral; any other value
// the run's choice (the default): the element-wise scatter under the
// reference arithmetic, the split dense products under the default one
// (where the pool holds a panel). All agree to rounding; for tests and
// benchmarks. panel > 0 sets the doubles of the dense path's operator
// panels (both halves of the split).
void ten_ao_pair_exchange_select_path(int32_t which, int64_t panel = 0);
// Collective. The operator panels of the split dense path depend on the
// integral list alone: from now on keep them, for the calls of
// ten_ao_pair_exchange_contract over `list`, in the new store record
// `record` of every node (each node the panels it multiplies), filled by
// the first call and read by the later ones while the list stays as it was
// (a rewrite through a write-back stream, or another list head, makes the
// next call fill them again). Only where the split path is the run's and
// every node's store has room for the panels with a quarter to spare;
// returns the bytes kept on this node, 0 (nothing kept, the calls as
// before) otherwise. The results are the same bits as without the kept
// panels. One kept set at a time.
int64_t ten_ao_pair_exchange_keep(const char* record, const char* list);
// Ends the keeping and frees its record (which must then be the store's
// newest); nothing when nothing is kept.
void ten_ao_pair_exchange_keep_end();
// Collective transpose: every stored value of each node gains the
// derivative of sum_pairs sum Y(mu,nu) Z(mu,nu) (Z built from X as above)
// with respect to it; the list is rewritten in place.  mode 2 closed shell
// (Y := factor (2Y - Y^T), pairs j <= i, X doubled off the diagonal), 1 same
// spin (Y := factor Y, pairs j <= i, X doubled off the diagonal), 0 mixed
// spin (Y := factor Y, all n_j n_i pairs).
void ten_ao_pair_density_accumulate(const char* Y, const char* X, const char* list, double factor,
                                    int32_t nj, int32_t ni, int32_t mode);

// Collective: every value position (mu nu|lam sig) of each node's list is
// set to x A(pair(lam,sig), pair(mu,nu)) from the master's packed-of-packed
// array A (c(c+1)/2 doubles, c = N(N+1)/2, pair(a,b) = max(max+1)/2 + min);
// x = 1 for weighted 0, else the block's permutational weight.
void ten_fill_list_from_pair_array(const char* array, const char* list, int32_t weighted);
// Collective: a list with six components per element (the magnetic
// integrals) into three row-major c x c matrices M_0..M_2 on the master:
// component t < 3 sets M_t(pair(lam,sig), pair(mu,nu)) = s x v (s = -1 for
// mu < nu), component t >= 3 sets M_(t-3)(pair(mu,nu), pair(lam,sig)) (s = -1
// for lam < sig); x = 1 (weighted 0) or 1/weight.
void ten_unpack_magnetic_list(const char* out, const char* list, int32_t weighted);

}  // namespace kelvane
