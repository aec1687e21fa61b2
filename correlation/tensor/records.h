// Distributed records of the correlated methods.
//
// A record is described by (a, b, c, d, e): blocks of a rows and b columns
// (b = -1: a packed symmetric block of a(a+1)/2 doubles), c blocks per outer
// index (one slice), d outer indices distributed over the nodes and e slots.
// Outer index i lives on node i mod P at local position i div P; node k holds
// h_k = (d + P - 1 - k) div P slices per slot; slot s follows slot s-1.  With
// c = d = 0 the record is replicated: the master holds e blocks, every other
// node declares 8 bytes.  Dimensions are 32-bit; every element offset and
// size is formed in 64 bits, so a node's part may exceed 2^31 doubles.
#pragma once

#include <cstdint>

namespace kelvane {

// Node that owns outer index i.
inline int32_t ten_owner(int32_t i, int32_t nodes) { return i % nodes; }
// Position of outer index i among the slices of its owner.
inline int32_t ten_local_position(int32_t i, int32_t nodes) { return i / nodes; }
// Number of outer indices of d that node `node` of `nodes` holds.
inline int32_t ten_local_count(int32_t d, int32_t nodes, int32_t node) {
  const int32_t h = (d + nodes - 1 - node) / nodes;
  return h > 0 ? h : 0;
}
// Doubles of one block (b = -1: packed a(a+1)/2).
inline int64_t ten_block_doubles(int32_t a, int32_t b) {
  return b == -1 ? int64_t{a} * (int64_t{a} + 1) / 2 : int64_t{a} * int64_t{b};
}
// Element (p, q) of block j of outer index i in slot s of a distributed
// record, in doubles from the start of its owner's part (h: the owner's
// local count).  Packed blocks take the position of (p, q) in the triangle
// as p.
inline int64_t ten_element_offset(int32_t a, int32_t b, int32_t c, int32_t h, int32_t nodes,
                                  int32_t p, int32_t q, int32_t j, int32_t i, int32_t s) {
  const int64_t B = ten_block_doubles(a, b);
  const int64_t slice = int64_t{s} * h + ten_local_position(i, nodes);
  return (slice * c + j) * B + p + (b == -1 ? 0 : int64_t{a} * q);
}
// First double of slot s: slice s*h of the node part (distributed), block s
// (replicated, h = 0 and c = 1).
inline int64_t ten_slot_offset(int64_t slice_doubles, int32_t h, int32_t s) {
  return int64_t{s} * h * slice_doubles;
}
// Bytes of the part that node `node` of `nodes` declares.
int64_t ten_node_part_bytes(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t nodes,
                            int32_t node, int32_t master);

// Declares this node's part of the named record (every node, same arguments).
void ten_size_record(const char* name, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
// Every node: its part of record `from` (shape a, b, c, d, one slot) copied
// byte for byte into record `to` of the same shape.
void ten_copy_record(const char* to, const char* from, int32_t a, int32_t b, int32_t c, int32_t d);

}  // namespace kelvane
