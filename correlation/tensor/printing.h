// Printing of the largest amplitudes, of the spread of the doubles
// amplitudes over ten decades, and of whole records block by block.
// Orbitals print 1-based, occupied first: occupied i as f + i + 1, virtual
// a as f + No + a + 1.  Lines appear in order of decreasing magnitude and
// stop below the threshold (an amplitude equal to it is printed) or after
// max_count lines.
#pragma once

#include <cstdint>

namespace kelvane {

void ten_print_largest_singles(const char* name, int32_t f, int32_t No, int32_t Nv,
                               int32_t max_count, double threshold);
void ten_print_largest_one_index(const char* name, int32_t f, int32_t n, int32_t max_count,
                                 double threshold);
void ten_print_largest_doubles(const char* name, int32_t f, int32_t No, int32_t Nv,
                               int32_t max_count, double threshold);
void ten_print_amplitude_histogram(const char* name, int32_t slot, int32_t No, int32_t Nv);
// b = 0: packed blocks of a(a+1)/2 doubles.
void ten_print_record_blocks(const char* name, int32_t a, int32_t b, int32_t c, int32_t d);

// Keeps the `keep` entries of largest magnitude of a candidate list of
// `count` values with 64-bit flat indices, in decreasing order (ties keep
// their order); returns the new length.
int32_t ten_keep_largest(double* values, int64_t* indices, int32_t count, int32_t keep);

}  // namespace kelvane
