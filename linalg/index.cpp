// Index, segment and integer-array utilities.
#include "linalg/index.h"

#include "linalg/vector.h"

namespace kelvane {

namespace {

// The larger argument picks the triangle row, so the order of the two does not matter: pair(2, 1)
// and pair(1, 2) are both 3 + 1 = 4. Arguments are 64-bit because p may itself be a pair index,
// whose square soon passes 32 bits.
inline int64_t pair(int64_t p, int64_t q) {
  return p >= q ? p * (p + 1) / 2 + q : q * (q + 1) / 2 + p;
}

// Both block copies go through this one element step, so packing and unpacking visit the elements
// in the same order and a block written by one direction can be read back by the other.
inline void move(double* M, double* B, int64_t m, int64_t b, int32_t direction) {
  if (direction != 0)
    B[b] = M[m];
  else
    M[m] = B[b];
}

// Walks the listed segments; body(position in the array, position on the
// packed side, length) is called for every segment that is not empty.
template <class Body>
void for_segments(const int32_t* starts, const int32_t* list, int32_t count, Body body) {
  // Position on the packed side; it moves on by the length of each segment handled, so the packed
  // data has no gaps. With starts = {0, 3, 3, 8} and list = {2, 1, 0}, body gets (3, 0, 5), then
  // (0, 5, 3); segment 1 is empty and passed over.
  int64_t packed = 0;
  for (int32_t t = 0; t < count; ++t) {
    // Every one of the count entries must be a valid segment number: a negative entry is no
    // terminator here, unlike in the length routines.
    const int32_t s = list[t];
    const int64_t begin = starts[s], length = static_cast<int64_t>(starts[s + 1]) - begin;
    if (length <= 0) continue;
    body(begin, packed, length);
    packed += length;
  }
}

}  // namespace

// When copying into M, block elements that are equal by symmetry, such as (i, j, k, l) and (j, i,
// k, l), land on the same element of M, and the last one in loop order stays.
void vec_symmetric4_block_copy(double* M, double* B, int32_t l0, int32_t k0, int32_t j0,
                               int32_t i0, int32_t nl, int32_t nk, int32_t nj, int32_t ni,
                               int32_t direction) {
  int64_t b = 0;
  for (int32_t i = i0; i < i0 + ni; ++i)
    for (int32_t j = j0; j < j0 + nj; ++j) {
      // Fixed for the two inner loops. For i = 1, j = 0, k = 1, l = 0 both pair indices are 1 and
      // the element is pair(1, 1) = 2.
      const int64_t ij = pair(i, j);
      for (int32_t k = k0; k < k0 + nk; ++k)
        for (int32_t l = l0; l < l0 + nl; ++l) move(M, B, pair(ij, pair(k, l)), b++, direction);
    }
}

// The block is packed with dimension 0 running fastest and dimension 3 slowest, whatever the
// strides are; a count of zero or less in any dimension copies nothing.
void vec_strided4_block_copy(double* M, double* B, int32_t stride0, int32_t stride1,
                             int32_t stride2, int32_t stride3, int32_t first0, int32_t first1,
                             int32_t first2, int32_t first3, int32_t count0, int32_t count1,
                             int32_t count2, int32_t count3, int32_t direction) {
  int64_t b = 0;
  for (int64_t t3 = 0; t3 < count3; ++t3)
    for (int64_t t2 = 0; t2 < count2; ++t2)
      for (int64_t t1 = 0; t1 < count1; ++t1) {
        // Widened before multiplying, since a product of stride and index can exceed 32 bits even
        // when both factors fit.
        const int64_t base = static_cast<int64_t>(stride1) * (first1 + t1) +
                             static_cast<int64_t>(stride2) * (first2 + t2) +
                             static_cast<int64_t>(stride3) * (first3 + t3);
        for (int64_t t0 = 0; t0 < count0; ++t0)
          move(M, B, static_cast<int64_t>(stride0) * (first0 + t0) + base, b++, direction);
      }
}

void vec_fill_int(int32_t* v, int32_t value, int32_t n) {
  for (int32_t i = 0; i < n; ++i) v[i] = value;
}

void vec_fill_sequence(int32_t* v, int32_t first, int32_t n) {
  for (int32_t i = 0; i < n; ++i) v[i] = first + i;
}

void vec_copy_int(int32_t* dst, const int32_t* src, int32_t n) {
  for (int32_t i = 0; i < n; ++i) dst[i] = src[i];
}

void vec_add_int(int32_t* y, const int32_t* x, int32_t n) {
  for (int32_t i = 0; i < n; ++i) y[i] += x[i];
}

// A total past the 32-bit range wraps: 2147483647 + 1 comes back as -2147483648.
int32_t vec_sum_int(const int32_t* v, int32_t n) {
  // Wrap-around 32-bit sum, computed without signed overflow.
  uint32_t s = 0;
  for (int32_t i = 0; i < n; ++i) s += static_cast<uint32_t>(v[i]);
  return static_cast<int32_t>(s);
}

// An index listed twice is counted twice; the sum wraps as in vec_sum_int.
int32_t vec_sum_int_indexed(const int32_t* v, const int32_t* index, int32_t n) {
  uint32_t s = 0;
  for (int32_t i = 0; i < n; ++i) s += static_cast<uint32_t>(v[index[i]]);
  return static_cast<int32_t>(s);
}

// Row i of dst is row index[i] of src, each L long. Rows may repeat in index, but dst must not
// overlap src, as a row could be overwritten before it is read.
void vec_gather_int_rows(int32_t* dst, const int32_t* src, const int32_t* index, int32_t L,
                         int32_t count) {
  for (int64_t i = 0; i < count; ++i) {
    const int32_t* s = src + static_cast<int64_t>(index[i]) * L;
    int32_t* d = dst + i * L;
    for (int32_t k = 0; k < L; ++k) d[k] = s[k];
  }
}

int32_t vec_find_int(const int32_t* v, int32_t value, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (v[i] == value) return i;
  return -1;
}

// Indices come out ascending, and out needs room for n entries in the worst case. As k never
// exceeds i, a write never runs ahead of the flag being read.
int32_t vec_nonzero_indices(const int32_t* flags, int32_t* out, int32_t n) {
  int32_t k = 0;
  for (int32_t i = 0; i < n; ++i)
    if (flags[i] != 0) out[k++] = i;
  return k;
}

// Same scheme as vec_nonzero_indices: ascending positions, up to n of them, with the number found
// returned.
int32_t vec_indices_equal(const int32_t* v, int32_t* out, int32_t value, int32_t n) {
  int32_t k = 0;
  for (int32_t i = 0; i < n; ++i)
    if (v[i] == value) out[k++] = i;
  return k;
}

int32_t vec_sum_segment_lengths(const int32_t* starts, const int32_t* list, int32_t count) {
  int32_t s = 0;
  // The sign test comes first in the condition, so starts is never indexed with a negative entry.
  // A segment listed twice counts twice.
  for (int32_t t = 0; t < count && list[t] >= 0; ++t) s += starts[list[t] + 1] - starts[list[t]];
  return s;
}

int32_t vec_max_segment_length(const int32_t* starts, const int32_t* list, int32_t count) {
  int32_t m = 0;
  for (int32_t t = 0; t < count; ++t) {
    // A null list stands for the segments 0 .. count-1 in order. The result is 0 when no segment
    // is longer than that.
    const int32_t s = list ? list[t] : t;
    if (s < 0) break;
    const int32_t length = starts[s + 1] - starts[s];
    if (length > m) m = length;
  }
  return m;
}

void vec_gather_segments(double* dst, const double* src, const int32_t* starts,
                         const int32_t* list, int32_t count) {
  for_segments(starts, list, count,
               [=](int64_t at, int64_t packed, int64_t n) { vec_copy(dst + packed, src + at, n); });
}

// Inverse of vec_gather_segments for the same starts and list. Elements of dst outside the listed
// segments keep their values; for a segment listed twice the later packed copy wins.
void vec_scatter_segments(double* dst, const double* src, const int32_t* starts,
                          const int32_t* list, int32_t count) {
  for_segments(starts, list, count,
               [=](int64_t at, int64_t packed, int64_t n) { vec_copy(dst + at, src + packed, n); });
}

// The table counts complex elements, each two doubles, so positions and lengths are doubled: a
// segment at 3 of length 5 fills doubles 6 to 15 of dst.
void vec_scatter_segments_complex(double* dst, const double* src, const int32_t* starts,
                                  const int32_t* list, int32_t count) {
  for_segments(starts, list, count, [=](int64_t at, int64_t packed, int64_t n) {
    vec_copy(dst + 2 * at, src + 2 * packed, 2 * n);
  });
}

// Adds a times the segments to the packed array, so dst must hold defined values on entry.
void vec_gather_segments_axpy(double* dst, const double* src, const int32_t* starts,
                              const int32_t* list, double a, int32_t count) {
  for_segments(starts, list, count,
               [=](int64_t at, int64_t packed, int64_t n) { vec_axpy(dst + packed, src + at, a, n); });
}

// Unlike the plain scatter, a segment listed twice receives both contributions.
void vec_scatter_segments_axpy(double* dst, const double* src, const int32_t* starts,
                               const int32_t* list, double a, int32_t count) {
  for_segments(starts, list, count,
               [=](int64_t at, int64_t packed, int64_t n) { vec_axpy(dst + at, src + packed, a, n); });
}

}  // namespace kelvane
