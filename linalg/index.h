// Index, segment and integer-array utilities.
//
// A segment table `starts` cuts an array into consecutive segments: segment s
// covers starts[s] .. starts[s+1]-1.  pair(p, q) = P(P+1)/2 + Q with
// P = max(p, q), Q = min(p, q); an array with the eightfold symmetry of (ij|kl)
// stores element (i, j, k, l) at pair(pair(i, j), pair(k, l)).
#pragma once

#include <cstdint>

namespace kelvane {

// Four-index block copies: direction != 0 copies M into the block B,
// direction 0 copies B into M.  B is taken in loop order (first index slowest).
void vec_symmetric4_block_copy(double* M, double* B, int32_t l0, int32_t k0, int32_t j0,
                               int32_t i0, int32_t nl, int32_t nk, int32_t nj, int32_t ni,
                               int32_t direction);
void vec_strided4_block_copy(double* M, double* B, int32_t stride0, int32_t stride1,
                             int32_t stride2, int32_t stride3, int32_t first0, int32_t first1,
                             int32_t first2, int32_t first3, int32_t count0, int32_t count1,
                             int32_t count2, int32_t count3, int32_t direction);

// Integer arrays.
void vec_fill_int(int32_t* v, int32_t value, int32_t n);
void vec_fill_sequence(int32_t* v, int32_t first, int32_t n);
void vec_copy_int(int32_t* dst, const int32_t* src, int32_t n);
void vec_add_int(int32_t* y, const int32_t* x, int32_t n);
int32_t vec_sum_int(const int32_t* v, int32_t n);
int32_t vec_sum_int_indexed(const int32_t* v, const int32_t* index, int32_t n);
void vec_gather_int_rows(int32_t* dst, const int32_t* src, const int32_t* index, int32_t L,
                         int32_t count);
// First i with v_i == value, or -1.
int32_t vec_find_int(const int32_t* v, int32_t value, int32_t n);
int32_t vec_nonzero_indices(const int32_t* flags, int32_t* out, int32_t n);
int32_t vec_indices_equal(const int32_t* v, int32_t* out, int32_t value, int32_t n);

// Segment tables.  The length routines stop at a negative list entry.
int32_t vec_sum_segment_lengths(const int32_t* starts, const int32_t* list, int32_t count);
int32_t vec_max_segment_length(const int32_t* starts, const int32_t* list, int32_t count);
void vec_gather_segments(double* dst, const double* src, const int32_t* starts,
                         const int32_t* list, int32_t count);
void vec_scatter_segments(double* dst, const double* src, const int32_t* starts,
                          const int32_t* list, int32_t count);
void vec_scatter_segments_complex(double* dst, const double* src, const int32_t* starts,
                                  const int32_t* list, int32_t count);
void vec_gather_segments_axpy(double* dst, const double* src, const int32_t* starts,
                              const int32_t* list, double a, int32_t count);
void vec_scatter_segments_axpy(double* dst, const double* src, const int32_t* starts,
                               const int32_t* list, double a, int32_t count);

}  // namespace kelvane
