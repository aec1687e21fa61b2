// Work claimed at run time, and sums that come out the same whichever node
// did which part of the work and in which order.
//
// Claims: between msg_claims_open and msg_claims_close (both collective)
// every call of msg_claim_next on any node returns the next number of one
// shared counter, from 0 up: each number goes to exactly one node, the nodes
// that are free first take the next ones. With one node the counter is local.
//
// Exact sums: a value x is held as its nearest multiple of 2^-80 (half to
// even), split into three limbs, each a double: the multiple of 2^-2
// nearest to x, the multiple of 2^-41 nearest to the rest, and the rest
// rounded to 2^-80. The limbs of many such values add without rounding in
// any order (48 bits at most each), so a total of parts converted one by one
// has the same bits whatever the order of the parts and whoever added them.
// A part's value must lie within kExactPartLimit (2^36) in magnitude and a
// total may take up to kExactMaxParts parts per element (the whole total
// over the nodes included).
#pragma once

#include <cstdint>

namespace kelvane {

void msg_claims_open();
int64_t msg_claim_next();
void msg_claims_close();

// The shared counter in the transport: opened and closed collectively, at 0
// when opened; next returns the counter and adds 1 to it, atomically over
// the nodes.
void msg_transport_counter_open();
int64_t msg_transport_counter_next();
void msg_transport_counter_close();

constexpr double kExactPartLimit = 0x1p36;
constexpr int64_t kExactMaxParts = 1024;

// Adds the limbs of x[i] to the totals, i < n: `totals` holds 3 n doubles,
// the first limbs of the n elements, then the second, then the third.
// Returns false (the totals then undefined) when a value is not finite or
// not below kExactPartLimit in magnitude.
bool exact_add(double* totals, const double* x, int64_t n);
// The same for the leading n elements of totals of `stride` elements (the
// limbs of element i at totals[i], totals[stride + i], totals[2 stride + i]),
// n <= stride: a part that is zero beyond its first n elements.
bool exact_add_leading(double* totals, int64_t stride, const double* x, int64_t n);
// The totals as doubles: (first + second) + third.
void exact_to_double(const double* totals, double* x, int64_t n);
// Collective: sums every node's totals onto `root` (exactly; the others'
// are left undefined).
void msg_exact_sum(double* totals, int64_t n, int32_t root);

}  // namespace kelvane
