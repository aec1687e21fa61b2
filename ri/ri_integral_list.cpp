/*
 * Reads a node's list of labelled shell blocks as a stream of 8-byte words, spreads each block
 * over a zeroed packed supermatrix, sums the matrices of the nodes and writes the total on the
 * master. The list starts with a header of counts, largest block and shell offsets, which fixes
 * both the buffer sizes and the start of the stream.
 */
#include "ri/ri_integral_list.h"

#include <algorithm>
#include <cstring>

#include "integrals/drivers/fit_stored_coulomb.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The order of the arguments does not matter: pair(1, 3) and pair(3, 1) both give 3 * 4 / 2 + 1 =
// 7.
inline int64_t pair(int64_t p, int64_t q) { return p >= q ? p * (p + 1) / 2 + q : q * (q + 1) / 2 + p; }

}  // namespace

void ri_expand_integral_block(double* supermatrix, const double* values, const int32_t* offsets, double factor,
                              int32_t a, int32_t b, int32_t c, int32_t d) {
  int64_t v = 0;
  for (int64_t i = offsets[d]; i < offsets[d + 1]; ++i)
    for (int64_t j = offsets[c]; j < offsets[c + 1]; ++j) {
      const int64_t right = pair(i, j);
      for (int64_t k = offsets[b]; k < offsets[b + 1]; ++k)
        for (int64_t l = offsets[a]; l < offsets[a + 1]; ++l) supermatrix[pair(pair(k, l), right)] = factor * values[v++];
    }
}

void ri_expand_integral_list(const char* out, const char* list, int32_t scale) {
  int64_t counts[2];
  int32_t largest = 0, ns = 0;
  rec_read(list, 0, counts, 16);
  rec_read(list, 16, &largest, 4);
  rec_read(list, 20, &ns, 4);
  // A chunk is longer than the largest block, so a block touches at most two chunks and one refill
  // completes it. A largest block of 40000 gives 40002 words; small ones use 32768.
  const int64_t chunk = largest > 32765 ? int64_t{largest} + 2 : 32768;
  int32_t* offsets = mem_take<int32_t>(int64_t{ns} + 1);
  rec_read(list, 24, offsets, 4 * (int64_t{ns} + 1));
  const int64_t N = offsets[ns], N2 = N * (N + 1) / 2, size = N2 * (N2 + 1) / 2;
  double* buffer = mem_take(std::max<int64_t>(1, int64_t{largest} + chunk));
  double* values = buffer;
  double* words = buffer + largest;
  double* S = mem_take(std::max<int64_t>(1, size));
  vec_fill(S, 0.0, size);
  const int64_t start = 24 + 4 * (int64_t{ns} + 1), total = counts[0] + counts[1];
  int64_t read = 0, at = 0, have = 0;  // words read from the stream, position in the chunk, chunk length
  auto next_chunk = [&] {
    have = std::min(chunk, total - read);
    if (have > 0) rec_read(list, start + 8 * read, words, 8 * have);
    read += have;
    at = 0;
  };
  next_chunk();
  for (int64_t blk = 0; blk < counts[0]; ++blk) {
    if (at >= have) next_chunk();
    uint64_t label;
    std::memcpy(&label, words + at, 8);
    ++at;
    const int32_t a = static_cast<int32_t>(label & 0xffff), b = static_cast<int32_t>((label >> 16) & 0xffff);
    const int32_t c = static_cast<int32_t>((label >> 32) & 0xffff), d = static_cast<int32_t>((label >> 48) & 0xffff);
    const int64_t s = int64_t{offsets[a + 1] - offsets[a]} * (offsets[b + 1] - offsets[b]) *
                      (offsets[c + 1] - offsets[c]) * (offsets[d + 1] - offsets[d]);
    // The block may run past the chunk, or its label may have been the last word, which makes got
    // 0. The rest then comes from the start of the next chunk.
    int64_t got = std::min(s, have - at);
    vec_copy(values, words + at, got);
    at += got;
    if (got < s) {
      next_chunk();
      vec_copy(values + got, words, s - got);
      at = s - got;
    }
    double factor = 1.0;
    if (scale) {
      if (a == b) factor *= 2;
      if (c == d) factor *= 2;
      if (a == c && b == d) factor *= 2;
    }
    ri_expand_integral_block(S, values, offsets, factor, a, b, c, d);
  }
  // Each node has filled in only its own blocks; the others are still zero, so a plain sum
  // completes the matrix.
  if (size && run_state.nodes > 1) intd_sum_doubles_onto_master(S, size);
  if (run_state.master && size) rec_write(out, 0, S, 8 * size);
  mem_release(offsets);
}

}  // namespace kelvane
