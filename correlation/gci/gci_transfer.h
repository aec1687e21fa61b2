// Reading a record on the master and sharing it with every node, and summing
// arrays onto the master, in pieces that fit the 32-bit counts of message
// passing. Collective.
#pragma once

#include <cstdint>

namespace kelvane {

// The master reads `count` doubles (int32) from byte `offset` of the record;
// every node then holds them.
void gci_read_broadcast(const char* name, int64_t offset, double* buffer, int64_t count);
void gci_read_broadcast(const char* name, int64_t offset, int32_t* buffer, int64_t count);

// Element-wise sum of every node's array onto the master.
void gci_sum_onto_master(double* buffer, int64_t count);

}  // namespace kelvane
