// Sorting without allocation: selection sort inside runs of eight entries,
// then bottom-up merge passes through a caller-supplied work array of n
// integers (untouched when n <= 8).  Merges are stable; the selection inside
// a run is not.
#pragma once

#include <cstdint>

namespace kelvane {

// Negative: the first record goes before the second; positive: after it.
using RecordCompare = int32_t (*)(const void* first, const void* second);

void vec_sort_int(int32_t* v, int32_t* work, int32_t n);
void vec_argsort_int(const int32_t* keys, int32_t* order, int32_t* work, int32_t n);
void vec_argsort(const double* keys, int32_t* order, int32_t* work, int32_t n);
// Records at base + size*i bytes.
void vec_argsort_records(const void* base, int32_t* order, int32_t* work, RecordCompare compare,
                         int32_t size, int32_t n);
// Exchange sort into descending order of x; n(n-1)/2 comparisons.
void vec_argsort_descending(const double* x, int32_t* order, int32_t n);

}  // namespace kelvane
