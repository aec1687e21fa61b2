/*
 * Walks a stored integral list block by block through one chunk of memory. Reading the head gives
 * the bounds and the data offset; opening only sets counters, and the first request for a block
 * loads the chunk. When the next block does not lie whole in the chunk, the words before it are
 * written back if asked and the chunk is read again from that block's label, so a block's values
 * pointer holds only until the next call.
 */
#include "correlation/list_stream.h"

#include <cstring>

#include "runtime/runtime.h"

namespace kelvane {

IntegralListHead corr_read_list_head(const char* list) {
  IntegralListHead h;
  rec_read(list, 0, &h.blocks, 8);
  rec_read(list, 8, &h.values, 8);
  rec_read(list, 16, &h.largest, 4);
  rec_read(list, 20, &h.nsh, 4);
  h.bounds = mem_take<int32_t>(h.nsh + 1);
  rec_read(list, 24, h.bounds, 4 * (int64_t{h.nsh} + 1));
  // The labels follow the bounds without padding: nsh = 3 gives 24 + 4 * 4 = 40.
  h.data_offset = 24 + 4 * (int64_t{h.nsh} + 1);
  return h;
}

namespace {

int64_t rewrites = 0;

void flush(IntegralListStream* s, int64_t count) {
  if (s->write_back && count > 0) rec_write(s->record, s->data_offset + 8 * s->base, s->chunk, 8 * count);
}

// Starts a new chunk at chunk word `from`; the words before it are written
// back first.
void refill(IntegralListStream* s, int64_t from) {
  flush(s, from);
  s->base += from;
  s->have = s->total - s->base < s->words ? s->total - s->base : s->words;
  if (s->have > 0) rec_read(s->record, s->data_offset + 8 * s->base, s->chunk, 8 * s->have);
  s->pos = 0;
}

}  // namespace

void corr_list_stream_open(IntegralListStream* s, const char* list, const IntegralListHead& head, double* chunk,
                           int64_t words, bool write_back) {
  s->record = list;
  s->chunk = chunk;
  s->words = words;
  s->total = head.blocks + head.values;
  s->base = 0;
  s->have = 0;
  s->pos = 0;
  s->left = head.blocks;
  s->data_offset = head.data_offset;
  s->bounds = head.bounds;
  s->write_back = write_back;
  s->components = 1;
  if (write_back) ++rewrites;
}

int64_t corr_list_rewrites() { return rewrites; }

bool corr_list_stream_next(IntegralListStream* s, IntegralBlockRef* blk) {
  if (s->left <= 0) {
    // The tail of the last chunk is written back only here, so a caller with write-back must go on
    // until false. Clearing pos and have makes a further call write nothing.
    flush(s, s->pos);
    s->base += s->pos;
    s->pos = s->have = 0;
    return false;
  }
  if (s->pos >= s->have) refill(s, s->pos);
  uint32_t w[2];
  std::memcpy(w, s->chunk + s->pos, 8);
  const int32_t b = static_cast<int32_t>(w[0] >> 16), a = static_cast<int32_t>(w[0] & 0xffffu);
  const int32_t d = static_cast<int32_t>(w[1] >> 16), c = static_cast<int32_t>(w[1] & 0xffffu);
  const int32_t* B = s->bounds;
  blk->a = a;
  blk->b = b;
  blk->c = c;
  blk->d = d;
  blk->na = B[a + 1] - B[a];
  blk->nb = B[b + 1] - B[b];
  blk->nc = B[c + 1] - B[c];
  blk->nd = B[d + 1] - B[d];
  const int64_t n = int64_t{blk->na} * blk->nb * blk->nc * blk->nd * s->components;
  if (s->pos + 1 + n > s->have) {
    refill(s, s->pos);
    if (1 + n > s->have) {
      std::printf("\n integral list '%s' ends inside a block\n", s->record);
      run_fatal_stop();
    }
  }
  blk->values = s->chunk + s->pos + 1;
  s->pos += 1 + n;
  --s->left;
  return true;
}

}  // namespace kelvane
