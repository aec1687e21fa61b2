// Stored two-electron integrals: the per-node IntegralBlockList record
// ("VNNNN") and the store drivers that write it.
//
// Record (little-endian, no padding):
//   0  int64  B, blocks of this record
//   8  int64  V, integral values of this record (labels not counted)
//   16 int32  block bound (2 lmax + 1)^4
//   20 int32  nshells
//   24 int32  shell boundaries[nshells + 1]
//   28 + 4 nshells: B blocks back to back, each a label of two uint32,
//      (I << 16) | J and (K << 16) | L (I >= J, K >= L), then nK nL nI nJ
//      doubles, value at ((k nL + l) nI + i) nJ + j equal to w (kl|ij).
// Weight w: 1/8, doubled for each of K != L, I != J and (K, L) != (I, J)
// (triangular records); square records (storage kind 2) hold both orders of
// two different pairs and omit the last doubling.
//
// All members are collective; each node writes its own share under the same
// record name. `integrals` and `blocks` are NodeIntegralCounts arrays of
// nodes + 1 int64: on entry the own entry holds the predicted count, on
// return the master holds every node's counts and the total last.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// Largest angular momentum the stored-integral code accepts: shell numbers
// must fit the 16-bit label fields and every l the kernels' tables.
constexpr int32_t kJkMaxStoredShells = 65536;
// Largest angular momentum of the pair-list tables and quartet kernels.
constexpr int32_t kJkMaxAngularMomentum = 9;

// Stops the run with a message when the Basis exceeds the limits of the
// record (more than 65536 shells) or of the integral kernels (l above 9).
void jk_check_stored_integral_limits(const Basis* basis);

// Words of the staging/read buffer for a block bound D: 32768, or D + 2
// when D is above 32765.
int64_t jk_integral_buffer_words(int64_t block_bound);

// The writing side shared by the members: the record head at the predicted
// counts, a staging area (label and one block) and an output buffer of b
// words that is written whole, so blocks run on across buffer boundaries.
struct IntegralListWriter {
  const char* record;
  const int32_t* bounds;
  double* stage;   // label word, then room for one block
  double* buffer;  // b words
  int64_t b;       // jk_integral_buffer_words(block bound)
  int64_t f;       // words waiting in the buffer
  double threshold;
  int32_t strict;  // 1: keep a block only when its largest value exceeds the threshold
  int64_t nblocks;
  int64_t nvalues;
};
// Declares the record with 8 (predicted blocks + predicted values + nshells
// + 5) bytes, writes the head with the predicted counts and takes the
// staging area from the pool.
void jk_list_writer_open(IntegralListWriter* w, const char* record, const int32_t* bounds, int32_t nshells,
                         int32_t block_bound, int64_t predicted_blocks, int64_t predicted_values, double threshold,
                         int32_t strict);
// Screens one block (values in record order, unweighted), scales it by the
// weight, labels it and appends it.
void jk_list_writer_store(IntegralListWriter* w, const double* values, int32_t K, int32_t L, int32_t I, int32_t J,
                          double weight);
// Writes the rest of the buffer, sums the counts over the nodes (own entry
// and total), rewrites the head's counts and releases the staging area.
void jk_list_writer_close(IntegralListWriter* w, int64_t* integrals, int64_t* blocks);
// Weight of a block: 1/8, doubled for K != L, I != J and (unless square)
// (K, L) != (I, J).
double jk_block_weight(int32_t K, int32_t L, int32_t I, int32_t J, int32_t square);

// Atom-pair member for segmented bases: function-pair lists, quartets
// screened by e(K,L) e(I,J) > tau_b, blocks kept when their largest value is
// not below tau_b (block_threshold), the primitive quartets of each block
// screened at tau (threshold).
void jk_store_integrals_segmented(const char* record, const Basis* basis, const double* estimates,
                                  const int32_t* owners, int64_t* integrals, int64_t* blocks, double threshold,
                                  double pair_threshold, double block_threshold);
// Square record: every owned leading pair with every partner pair.
void jk_store_integrals_square(const char* record, const Basis* basis, const double* estimates,
                               const int32_t* owners, int64_t* integrals, int64_t* blocks, double threshold,
                               double pair_threshold);
// Atom-pair member for generally contracted bases (class-pair kernels):
// blocks kept when their largest value is not below `threshold`, the
// primitives screened at `pair_threshold`.
void jk_store_integrals_contracted(const char* record, const Basis* basis, const int32_t* owners,
                                   int64_t* integrals, int64_t* blocks, double threshold, double pair_threshold);
// Shell-class member (the default routine kind): `owners` is the owner table
// over the classes followed by the nclasses + 1 class boundaries.
void jk_store_integrals_classes(const char* record, const Basis* basis, const int32_t* owners,
                                int64_t* integrals, int64_t* blocks, double threshold, double pair_threshold);

}  // namespace kelvane

namespace kelvane {

// Scalar-relativistic (kinetically balanced, spin-free) record of the same
// layout: every function-pair density is chi_a chi_b + (1/4) grad phi_a .
// grad phi_b (phi the small-component contraction), one Hermite table per
// primitive quartet serving all function pairs of an atom quartet. Atom-pair
// owners as the segmented member; quartets screened by e(K,L) e(I,J) > tau.
void jk_store_integrals_scalar_relativistic(const char* record, const Basis* basis, const double* estimates,
                                            const int32_t* owners, int64_t* integrals, int64_t* blocks,
                                            double threshold, double pair_threshold);

// The scalar-relativistic integrals of the atom quartet (A B | C D): nA nB nC nD
// values, (ab|cd) at ((fa nB + fb) nC + fc) nD + fd, functions numbered
// within their atoms.
void jk_relativistic_atom_quartet(double* out, const Basis* basis, int32_t A, int32_t B, int32_t C, int32_t D,
                                  double pair_threshold);
// Centre derivatives of the scalar-relativistic integrals of the atom quartet
// (A B | C D): 12 arrays (role r = A, B, C, D, axis x, y, z at (3 r + axis))
// of nA nB nC nD values, (ab|cd) at ((fa nB + fb) nC + fc) nD + fd with the
// functions numbered within their atoms. Where atoms coincide the derivative
// goes to the first role of that atom; the others stay zero.
void jk_relativistic_atom_quartet_derivatives(double* out, const Basis* basis, int32_t A, int32_t B, int32_t C,
                                              int32_t D, double pair_threshold);

// Stops with a message when the Hermite orders of the relativistic quartets
// (2 l + 2 per pair side, plus `derivative`) exceed the kernels' table of
// total order 40.
void jk_check_relativistic_orders(const Basis* basis, int32_t derivative);

}  // namespace kelvane
