// Streaming over a node's stored integral list in large chunks: every block
// handed out lies whole and contiguous in the chunk, so a kernel can read
// (and, with write-back, update) its values in place.
#pragma once

#include <cstdint>

namespace kelvane {

struct IntegralListHead {
  int64_t blocks = 0;
  int64_t values = 0;
  int32_t largest = 0;  // largest block size (values)
  int32_t nsh = 0;
  int32_t* bounds = nullptr;  // nsh + 1 entries, from the pool (caller releases)
  int64_t data_offset = 0;    // byte offset of the first label
};

// Reads the head of `list` and takes the shell boundaries from the pool.
IntegralListHead corr_read_list_head(const char* list);

struct IntegralListStream {
  const char* record = nullptr;
  double* chunk = nullptr;
  int64_t words = 0;       // chunk capacity
  int64_t total = 0;       // words of the stream (labels and values)
  int64_t base = 0;        // stream word of chunk[0]
  int64_t have = 0;        // words in the chunk
  int64_t pos = 0;         // next word in the chunk
  int64_t left = 0;        // blocks not yet handed out
  int64_t data_offset = 0;
  const int32_t* bounds = nullptr;
  bool write_back = false;
  int32_t components = 1;  // value arrays per block (6: the magnetic list)
};

struct IntegralBlockRef {
  int32_t a, b, c, d;  // shells: first pair (b, a), b >= a; second pair (d, c), d >= c
  int32_t na, nb, nc, nd;
  double* values;      // ((delta n_c + gamma) n_b + beta) n_a + alpha (component 0; then 1, ...)
};

// chunk must hold at least `words` doubles, words > largest block + 1
// (components times the largest block for a multi-component list).
void corr_list_stream_open(IntegralListStream* s, const char* list, const IntegralListHead& head, double* chunk,
                           int64_t words, bool write_back);
// The next block, or false after the last (with write-back, the last chunk
// has then been written back).
bool corr_list_stream_next(IntegralListStream* s, IntegralBlockRef* block);
// How many streams with write-back this process has opened: a count that
// moves whenever a list may have been rewritten in place, so that what was
// derived from a list's values can tell whether they still hold.
int64_t corr_list_rewrites();

}  // namespace kelvane
