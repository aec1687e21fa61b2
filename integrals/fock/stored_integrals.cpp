/*
 * Computes two-electron integrals shell quartet by shell quartet and streams the blocks that pass
 * the screening into a per-node record. Each driver opens a writer at the predicted counts, walks
 * the quartets whose leading pair this node owns, hands every block with its permutational weight
 * to the writer, and closes it. The writer gathers label and values in a buffer that goes to the
 * record whole, so a block may straddle two writes. Closing flushes the rest, sums the counts over
 * the nodes and replaces the predicted counts in the head. Scratch comes from a pool that is
 * released in reverse order, which fixes the order of the closing steps.
 */
#include "integrals/fock/stored_integrals.h"

#include <immintrin.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "integrals/fock/atom_quartet_walk.h"
#include "integrals/fock/class_pair_cache.h"
#include "integrals/fock/direct_pair_lists.h"
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/quartets.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Triangular index for x >= y, for example (3, 1) -> 6 + 1 = 7. It grows with x first and then y,
// so comparing two indices orders the pairs themselves; the loops below use this to visit each
// pair of pairs once.
inline int64_t pair_index(int64_t x, int64_t y) { return x * (x + 1) / 2 + y; }

// Largest number of values in a block, four shells of 2 l + 1 functions at the highest l: lmax = 2
// gives 5^4 = 625.
int64_t block_bound(const Basis* basis) {
  const int64_t d = 2 * basis->lmax + 1;
  return d * d * d * d;
}

// Opens the record at the node's predicted counts and zeroes the per-node
// entries of both count arrays.
IntegralListWriter writer_open(const char* record, const Basis* basis, int64_t* integrals, int64_t* blocks,
                               double threshold, bool strict) {
  jk_check_stored_integral_limits(basis);
  IntegralListWriter w;
  // The count arrays bring the predictions in and carry the results out, so this node's entries
  // must be read here before the loop below clears them.
  jk_list_writer_open(&w, record, basis->shell_function_offset, basis->nshell,
                      static_cast<int32_t>(block_bound(basis)), blocks[run_state.node], integrals[run_state.node],
                      threshold, strict ? 1 : 0);
  for (int32_t k = 0; k < run_state.nodes; ++k) integrals[k] = blocks[k] = 0;
  return w;
}

// The atom-pair members with function-pair lists: triangular (segmented) or
// square order.
void store_function_pair_quartets(const char* record, const Basis* basis, const double* estimates,
                                  const int32_t* owners, int64_t* integrals, int64_t* blocks, double threshold,
                                  double pair_threshold, double block_threshold, bool square) {
  tim_section("Two-Electron Integrals", '-');
  IntegralListWriter w = writer_open(record, basis, integrals, blocks, block_threshold, square);
  const int32_t natom = basis->natom;
  const int32_t* first_shell = basis->atom_shell_offset;
  const int32_t* bounds = basis->shell_function_offset;
  // Taken before the kept lists, so that the one release at the end returns them as well.
  double* values = mem_take(block_bound(basis));
  const auto atom_pairs = [&](int32_t X, int32_t Y) {
    return jk_atom_pair_lists(basis->blocks, basis->xyz, X, Y, pair_threshold, 0);
  };

  // the square member keeps the lists of every atom pair with an owner
  AtomPairLists* kept = nullptr;
  if (square) {
    kept = mem_take<AtomPairLists>(static_cast<int64_t>(natom) * (natom + 1) / 2 + 1);
    for (int32_t A = 0; A < natom; ++A)
      for (int32_t B = 0; B <= A; ++B) {
        AtomPairLists& p = kept[pair_index(A, B)];
        p = AtomPairLists{};
        // Lists are made for pairs of every owner, not just this node's, because any of them can
        // turn up as the bra of a ket owned here. An owner of -1 marks a pair that is left out
        // altogether.
        if (owners[pair_index(A, B)] != -1) p = atom_pairs(A, B);
      }
  }

  for (int32_t A = 0; A < natom; ++A)
    for (int32_t B = 0; B <= A; ++B) {
      // The work is divided by the ket atom pair alone; the bra pairs below are visited whoever
      // owns them, short of -1.
      if (owners[pair_index(A, B)] != run_state.node) continue;
      const AtomPairLists ab = square ? kept[pair_index(A, B)] : atom_pairs(A, B);
      // The triangular order stops at the ket pair itself: C runs to A, and for C = A the second
      // atom runs only to B. The square order visits all pairs C >= D2, so both (KL|IJ) and
      // (IJ|KL) are formed.
      const int32_t last_c = square ? natom - 1 : A;
      for (int32_t C = 0; C <= last_c; ++C)
        for (int32_t D2 = 0; D2 <= C && (square || C != A || D2 <= B); ++D2) {
          if (owners[pair_index(C, D2)] == -1) continue;
          const bool same = C == A && D2 == B;
          const AtomPairLists cd = square ? kept[pair_index(C, D2)] : (same ? ab : atom_pairs(C, D2));
          for (int32_t K = first_shell[A]; K < first_shell[A + 1]; ++K)
            for (int32_t L = first_shell[B]; L < first_shell[B + 1] && L <= K; ++L) {
              const int32_t kl = ab.count(K - first_shell[A], L - first_shell[B]);
              if (kl == 0) continue;
              const PrimitivePair* list_kl = ab.list(K - first_shell[A], L - first_shell[B]);
              const double ekl = estimates[pair_index(K, L)];
              const int32_t nkl = (bounds[K + 1] - bounds[K]) * (bounds[L + 1] - bounds[L]);
              for (int32_t I = first_shell[C]; I < first_shell[C + 1]; ++I)
                for (int32_t J = first_shell[D2]; J < first_shell[D2 + 1] && J <= I; ++J) {
                  // Product bound on the block's integrals, tested before the kernel is called.
                  // The negated comparison also drops a product equal to the threshold, and a NaN.
                  if (!(ekl * estimates[pair_index(I, J)] > block_threshold)) continue;
                  // Within one atom pair the triangular order still meets each two shell pairs
                  // twice; only the one with (I, J) not above (K, L) is kept.
                  if (!square && same && pair_index(I, J) > pair_index(K, L)) continue;
                  const int32_t ij = cd.count(I - first_shell[C], J - first_shell[D2]);
                  if (ij == 0) continue;
                  const int32_t nij = (bounds[I + 1] - bounds[I]) * (bounds[J + 1] - bounds[J]);
                  eri_four_centre_hermite(values, cd.list(I - first_shell[C], J - first_shell[D2]), list_kl, ij,
                                          kl, nij, nkl, threshold);
                  jk_list_writer_store(&w, values, K, L, I, J, jk_block_weight(K, L, I, J, square ? 1 : 0));
                }
            }
          // For the same atom pair cd is just a copy of ab's pointers, which later work may still
          // need, so it is released once, through ab. Otherwise cd was made last and goes back
          // first.
          if (!square && !same) jk_release_atom_pair_lists(cd);
        }
      if (!square) jk_release_atom_pair_lists(ab);
    }
  mem_release(values);  // and the kept lists behind it
  // The writer's own buffers were taken before the values, so it closes after their release.
  jk_list_writer_close(&w, integrals, blocks);
  tim_section("Two-Electron Integrals", '+');
}

// One kernel call for all shell quartets of the classes (K | L | I | J) and
// the store of those that the member visits. Lists: (L, K) the ket, (J, I)
// the bra.
void store_class_quartet(IntegralListWriter* w, const Basis* basis, int32_t A, int32_t B, int32_t C, int32_t D,
                         int32_t lK, int32_t lL, int32_t lI, int32_t lJ, const PrimitivePair* ket, int32_t ket_count,
                         const PrimitivePair* bra, int32_t bra_count, bool same_pair, double pair_threshold) {
  jk_class_quartet_blocks(
      basis, A, B, C, D, lK, lL, lI, lJ, 1, same_pair,
      [&](double* out) {
        // Atoms and angular momenta are passed as D, C, B, A, matching the bra lists (J, I) and
        // the ket lists (L, K).
        eri_shell_quartet(out, nullptr, bra, ket, basis->blocks[D], basis->blocks[C], basis->blocks[B],
                          basis->blocks[A], bra_count, ket_count, lJ, lI, lL, lK, pair_threshold);
      },
      [&](const double* block, int32_t K, int32_t L, int32_t I, int32_t J, double weight) {
        jk_list_writer_store(w, block, K, L, I, J, weight);
      });
}

// to = weight x values; returns the largest |value| (vec_max_abs: NaNs
// passed over, 0 for none).
double scale_block_plain(double* to, const double* values, double weight, int64_t n) {
  for (int64_t v = 0; v < n; ++v) to[v] = weight * values[v];
  // The maximum is that of the unweighted values, so whether a block is kept does not depend on
  // its permutational weight.
  return vec_max_abs(values, n);
}

// The same four values at a time: each lane keeps the running maximum as
// vec_max_abs does (a > m ? a : m), and the lanes' maxima, all exact values
// of the block, give the same largest one.
[[gnu::target("avx2")]] double scale_block_avx2(double* to, const double* values, double weight, int64_t n) {
  const __m256d s = _mm256_set1_pd(weight);
  const __m256d sign = _mm256_set1_pd(-0.0);
  __m256d m = _mm256_setzero_pd();
  int64_t v = 0;
  for (; v + 4 <= n; v += 4) {
    const __m256d x = _mm256_loadu_pd(values + v);
    // The operand order matters: when either operand is a NaN the instruction returns the second,
    // so the running maximum survives a NaN in the data.
    m = _mm256_max_pd(_mm256_andnot_pd(sign, x), m);
    // An unaligned store is needed because the destination begins one word behind the label, at
    // whatever position the buffer has reached.
    _mm256_storeu_pd(to + v, _mm256_mul_pd(s, x));
  }
  alignas(32) double lane[4];
  _mm256_store_pd(lane, m);
  double largest = 0.0;
  for (int k = 0; k < 4; ++k) largest = lane[k] > largest ? lane[k] : largest;
  // The last n mod 4 values: with n = 9 two vector steps cover 0 to 7 and this loop takes value 8.
  for (; v < n; ++v) {
    to[v] = weight * values[v];
    const double a = std::fabs(values[v]);
    largest = a > largest ? a : largest;
  }
  return largest;
}

double scale_block(double* to, const double* values, double weight, int64_t n) {
  // The processor is asked once, at the first call, and the answer is kept for the run.
  static const bool wide = RT_CPU_SUPPORTS("avx2");
  return wide ? scale_block_avx2(to, values, weight, n) : scale_block_plain(to, values, weight, n);
}

}  // namespace

void jk_list_writer_open(IntegralListWriter* w, const char* record, const int32_t* bounds, int32_t nshells,
                         int32_t block_bound, int64_t predicted_blocks, int64_t predicted_values, double threshold,
                         int32_t strict) {
  *w = IntegralListWriter{};
  w->record = record;
  w->bounds = bounds;
  w->b = jk_integral_buffer_words(block_bound);
  // One allocation holds the stage, a label and the largest block, followed by the buffer, so
  // releasing the stage frees both.
  w->stage = mem_take(1 + int64_t{block_bound} + w->b);
  w->buffer = w->stage + 1 + block_bound;
  w->threshold = threshold;
  w->strict = strict;
  // Each block takes one label word besides its values. The head needs 24 + 4 (nshells + 1) bytes
  // and gets 8 (nshells + 5): for 4 shells 44 bytes are used of 72.
  rec_allocate(record, 8 * (predicted_blocks + predicted_values + nshells + 5));
  const int32_t head[2] = {block_bound, nshells};
  // The counts are placeholders of the final width, which lets the close overwrite them in place.
  // The block bound also serves readers of the record for sizing their work areas, so no stored
  // block may exceed it.
  rec_write(record, 0, &predicted_blocks, 8);
  rec_write(record, -1, &predicted_values, 8);
  rec_write(record, -1, head, 8);
  // Leaves the record's position at the first block. The stores append from there, so nothing else
  // may move this record's position until the close.
  rec_write(record, -1, bounds, 4 * (static_cast<int64_t>(nshells) + 1));
}

void jk_list_writer_store(IntegralListWriter* w, const double* values, int32_t K, int32_t L, int32_t I, int32_t J,
                          double weight) {
  const int64_t nvals = static_cast<int64_t>(w->bounds[K + 1] - w->bounds[K]) * (w->bounds[L + 1] - w->bounds[L]) *
                        (w->bounds[I + 1] - w->bounds[I]) * (w->bounds[J + 1] - w->bounds[J]);
  if (nvals == 0) return;
  // scaled where it goes (the buffer when the block fits it, else the stage)
  // before the screening, which leaves a dropped block's words unused
  const int64_t words = nvals + 1;
  // Strictly less, so a block that would exactly fill the buffer takes the stage path and is
  // flushed at once: with 8 words free, 7 values and a label leave f = 0. Thus f stays below b
  // between calls.
  const bool fits = words < w->b - w->f;
  double* to = fits ? w->buffer + w->f : w->stage;
  const double largest = scale_block(to + 1, values, weight, nvals);
  // The two modes differ at equality: an all-zero block at threshold 0 is dropped when strict and
  // kept otherwise.
  if (w->strict ? !(largest > w->threshold) : largest < w->threshold) return;
  // Two shell numbers of 16 bits per word, (I, J) first: I = 3, J = 1 gives 3 x 65536 + 1 =
  // 196609. Both words together fill exactly one double slot, and they are copied as bytes, not
  // converted.
  const uint32_t label[2] = {(static_cast<uint32_t>(I) << 16) | static_cast<uint32_t>(J),
                             (static_cast<uint32_t>(K) << 16) | static_cast<uint32_t>(L)};
  std::memcpy(to, label, 8);
  w->nblocks += 1;
  w->nvalues += nvals;
  if (fits) {
    w->f += words;
    return;
  }
  // fill the buffer to its end, write it whole, keep the rest
  const int64_t first = w->b - w->f;
  vec_copy(w->buffer + w->f, w->stage, first);
  rec_write(w->record, -1, w->buffer, 8 * w->b);
  vec_copy(w->buffer, w->stage + first, words - first);
  w->f = words - first;
}

void jk_list_writer_close(IntegralListWriter* w, int64_t* integrals, int64_t* blocks) {
  const int32_t nodes = run_state.nodes;
  // The flush must come before the head is rewritten, because writing at offset 0 moves the
  // record's position away from the end of the data.
  if (w->f > 0) rec_write(w->record, -1, w->buffer, 8 * w->f);
  for (int32_t k = 0; k < nodes; ++k) integrals[k] = blocks[k] = 0;
  // Both arrays need nodes + 1 entries, the last for the total. As each node fills just its own
  // entry and the last, the sum keeps the counts apart: 5 and 7 blocks on two nodes give {5, 0, 5}
  // + {0, 7, 7} = {5, 7, 12}.
  integrals[run_state.node] = integrals[nodes] = w->nvalues;
  blocks[run_state.node] = blocks[nodes] = w->nblocks;
  msg_transfer(integrals, nodes + 1, 3, 0, '+');
  msg_transfer(blocks, nodes + 1, 3, 0, '+');
  // every node keeps its own counts in its own entry
  integrals[run_state.node] = w->nvalues;
  blocks[run_state.node] = w->nblocks;
  rec_write(w->record, 0, &w->nblocks, 8);
  rec_write(w->record, -1, &w->nvalues, 8);
  mem_release(w->stage);
}

double jk_block_weight(int32_t K, int32_t L, int32_t I, int32_t J, int32_t square) {
  // One eighth for four equal shells, doubled for each index exchange that yields a different
  // quartet the walk does not visit. K = I = 2, L = J = 1 gives 0.5, and a triangular quartet of
  // four different shells gives 1.
  double w = 0.125;
  if (K != L) w *= 2;
  if (I != J) w *= 2;
  // The square order visits both orders of ket and bra, so it gets no factor for exchanging them.
  if (square == 0 && (K != I || L != J)) w *= 2;
  return w;
}

// At least two words above the block bound in either case: lmax = 6 gives 28561 values and 32768
// words, lmax = 7 gives 50625 values and 50627 words.
int64_t jk_integral_buffer_words(int64_t block_bound) { return block_bound <= 32765 ? 32768 : block_bound + 2; }

void jk_check_stored_integral_limits(const Basis* basis) {
  // The labels hold 16 bits per shell number, so a larger basis would wrap to wrong shells; the
  // run stops before anything is allocated or written.
  if (basis->nshell > kJkMaxStoredShells) {
    std::printf("\n stored integrals: %d shells, the integral labels hold at most %d\n", basis->nshell,
                kJkMaxStoredShells);
    run_fatal_stop();
  }
  if (basis->lmax > kJkMaxAngularMomentum) {
    std::printf("\n stored integrals: angular momentum %d, the integral kernels reach l=%d\n", basis->lmax,
                kJkMaxAngularMomentum);
    run_fatal_stop();
  }
}

void jk_store_integrals_segmented(const char* record, const Basis* basis, const double* estimates,
                                  const int32_t* owners, int64_t* integrals, int64_t* blocks, double threshold,
                                  double pair_threshold, double block_threshold) {
  store_function_pair_quartets(record, basis, estimates, owners, integrals, blocks, threshold, pair_threshold,
                               block_threshold, false);
}

void jk_store_integrals_square(const char* record, const Basis* basis, const double* estimates,
                               const int32_t* owners, int64_t* integrals, int64_t* blocks, double threshold,
                               double pair_threshold) {
  // The square member has no separate block threshold: the same value steers the kernel, the
  // estimate test and the strict screening in the writer.
  store_function_pair_quartets(record, basis, estimates, owners, integrals, blocks, threshold, pair_threshold,
                               threshold, true);
}

void jk_store_integrals_contracted(const char* record, const Basis* basis, const int32_t* owners,
                                   int64_t* integrals, int64_t* blocks, double threshold, double pair_threshold) {
  tim_section("Two-Electron Integrals", '-');
  IntegralListWriter w = writer_open(record, basis, integrals, blocks, threshold, false);
  jk_walk_atom_quartets(
      basis, owners,
      [&](PrimitivePair** pairs, int32_t* counts, const AtomBasis* b1, const AtomBasis* b0, const double* c1,
          const double* c0) {
        // The pair threshold acts on the primitive lists and inside the quartet kernel, while the
        // block threshold is applied only to finished blocks, in the writer.
        eri_atom_shell_pair_primitives(pairs, counts, b1, b0, c1, c0, 0, 1, pair_threshold);
        if (pairs[0] != nullptr) eri_atom_shell_pair_hermite(pairs, counts, b1, b0, c1, c0);
      },
      [&](int32_t A, int32_t B, int32_t C, int32_t D, int32_t lK, int32_t lL, int32_t lI, int32_t lJ,
          PrimitivePair* kl, int32_t n_kl, PrimitivePair* ij, int32_t n_ij, bool same) {
        store_class_quartet(&w, basis, A, B, C, D, lK, lL, lI, lJ, kl, n_kl, ij, n_ij, same, pair_threshold);
      });
  jk_list_writer_close(&w, integrals, blocks);
  tim_section("Two-Electron Integrals", '+');
}

void jk_store_integrals_classes(const char* record, const Basis* basis, const int32_t* owners,
                                int64_t* integrals, int64_t* blocks, double threshold, double pair_threshold) {
  tim_section("Two-Electron Integrals", '-');
  IntegralListWriter w = writer_open(record, basis, integrals, blocks, threshold, false);
  const int32_t natom = basis->natom;
  // the lists of every class pair are kept while the pool allows
  ClassPairCache cache;
  jk_class_pair_cache_open(&cache, basis, 0, pair_threshold);
  const int32_t* first_class = cache.first_class;
  for (int32_t A = 0; A < natom; ++A)
    for (int32_t lK = 0; lK <= basis->blocks[A]->lmax; ++lK) {
      // Owners are indexed here by pairs of classes, one class per atom and angular momentum,
      // numbered through all atoms, instead of by atom pairs.
      const int32_t gA = first_class[A] + lK;
      for (int32_t B = 0; B <= A; ++B)
        for (int32_t lL = 0; lL <= basis->blocks[B]->lmax; ++lL) {
          const int32_t gB = first_class[B] + lL;
          // The atom loops allow B = A with lL above lK; this test removes that second copy of a
          // class pair.
          if (gB > gA || owners[pair_index(gA, gB)] != run_state.node) continue;
          bool ket_temporary = false;
          int32_t ket_count = 0;
          const PrimitivePair* ket = jk_class_pair_list(&cache, B, lL, A, lK, &ket_count, &ket_temporary);
          if (ket == nullptr || ket_count == 0) continue;
          const int64_t leading = pair_index(gA, gB);
          // C <= A is enough, because a class of a later atom would put the pair index above the
          // leading one; the exact limit is the index test inside.
          for (int32_t C = 0; C <= A; ++C)
            for (int32_t lI = 0; lI <= basis->blocks[C]->lmax; ++lI) {
              const int32_t gC = first_class[C] + lI;
              for (int32_t D = 0; D <= C; ++D)
                for (int32_t lJ = 0; lJ <= basis->blocks[D]->lmax; ++lJ) {
                  const int32_t gD = first_class[D] + lJ;
                  if (gD > gC || pair_index(gC, gD) > leading || owners[pair_index(gC, gD)] == -1) continue;
                  const bool same = pair_index(gC, gD) == leading;
                  // The diagonal quartet uses the ket list for both sides, which saves a second
                  // request for the same class pair.
                  const PrimitivePair* bra = ket;
                  int32_t bra_count = ket_count;
                  bool bra_temporary = false;
                  if (!same) {
                    bra = jk_class_pair_list(&cache, D, lJ, C, lI, &bra_count, &bra_temporary);
                    if (bra == nullptr || bra_count == 0) continue;
                  }
                  store_class_quartet(&w, basis, A, B, C, D, lK, lL, lI, lJ, ket, ket_count, bra, bra_count,
                                      same, pair_threshold);
                  // On the diagonal the bra is the ket's own list and its flag is still false, so
                  // it is not handed back here as a temporary one. Otherwise the bra, obtained
                  // last, is returned before the ket.
                  jk_class_pair_release(bra, bra_temporary);
                }
            }
          jk_class_pair_release(ket, ket_temporary);
        }
    }
  // The cache was opened after the writer took its buffers, so it closes first.
  jk_class_pair_cache_close(&cache);
  jk_list_writer_close(&w, integrals, blocks);
  tim_section("Two-Electron Integrals", '+');
}

}  // namespace kelvane
