// Declaration of distributed and replicated records.
#include "correlation/tensor/records.h"

#include "runtime/runtime.h"

namespace kelvane {

// Works out how many bytes of a record the current node holds, and declares or copies exactly that
// much. Both record functions feed run_state into the same size formula, so a copy spans what a
// one-slot declaration reserved.
int64_t ten_node_part_bytes(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t nodes,
                            int32_t node, int32_t master) {
  const int64_t B = ten_block_doubles(a, b);
  if (c != 0 || d != 0) {
    // One of c, d zero: an empty record on every node.
    if (c <= 0 || d <= 0) return 0;
    const int64_t h = ten_local_count(d, nodes, node);
    return 8 * (int64_t{e} * h * c) * B;
  }
  return master ? 8 * int64_t{e} * B : 8;
}

void ten_size_record(const char* name, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  rec_allocate(name, ten_node_part_bytes(a, b, c, d, e, run_state.nodes, run_state.node,
                                         run_state.master));
}

void ten_copy_record(const char* to, const char* from, int32_t a, int32_t b, int32_t c, int32_t d) {
  const int64_t bytes = ten_node_part_bytes(a, b, c, d, 1, run_state.nodes, run_state.node, run_state.master);
  // An empty part has 0 bytes and is skipped; with c = d = 0 a non-master node still copies its 8
  // bytes.
  if (bytes > 0) rec_copy(to, from, 0, 0, bytes);
}

}  // namespace kelvane
