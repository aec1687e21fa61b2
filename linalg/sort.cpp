// Run-and-merge sorts and the descending exchange sort.
#include "linalg/sort.h"

#include <cstring>

namespace kelvane {

namespace {

// Integers or index lists are put in ascending order by selection inside short runs, then by
// merging runs of doubling width between the array and the caller's work space. The argsorts first
// fill order with 0 .. n-1 and move only these indices, so keys and records stay in place; each
// entry point supplies the two predicates that compare them. The descending sort stands apart: it
// exchanges indices directly and needs no work array.
constexpr int32_t kRun = 8;

// Sorts v[0 .. n-1].  The selection replaces the current smallest entry m by a
// candidate t when pick(t, m); the merge takes the right head r before the left
// head l when right_first(l, r).
template <class Pick, class RightFirst>
void run_merge_sort(int32_t* v, int32_t* work, int32_t n, Pick pick, RightFirst right_first) {
  if (n < 1) return;
  for (int32_t start = 0; start < n; start += kRun) {
    const int32_t end = start + kRun < n ? start + kRun : n;
    for (int32_t p = start; p < end - 1; ++p) {
      int32_t m = p;
      // The swap below can carry an entry past its equals: keys 2, 2, 1 give the order 2, 1, 0.
      for (int32_t t = p + 1; t < end; ++t)
        if (pick(v[t], v[m])) m = t;
      const int32_t keep = v[p];
      v[p] = v[m];
      v[m] = keep;
    }
  }
  // For n = 20 the pass w = 8 merges 8 + 8 and copies the last 4, w = 16 merges 16 + 4, and w = 32
  // ends the loop.
  for (int64_t w = kRun; w < n; w *= 2) {
    for (int64_t s = 0; s < n; s += 2 * w) {
      // A lone last run gets mid = end = n and is still copied to work, because the memcpy takes
      // back all n entries.
      const int64_t mid = s + w < n ? s + w : n;
      const int64_t end = s + 2 * w < n ? s + 2 * w : n;
      int64_t a = s, b = mid, o = s;
      while (a < mid && b < end) work[o++] = right_first(v[a], v[b]) ? v[b++] : v[a++];
      while (a < mid) work[o++] = v[a++];
      while (b < end) work[o++] = v[b++];
    }
    std::memcpy(v, work, sizeof(int32_t) * static_cast<size_t>(n));
  }
}

void identity(int32_t* order, int32_t n) {
  for (int32_t i = 0; i < n; ++i) order[i] = i;
}

template <class Key>
void argsort_keys(const Key* keys, int32_t* order, int32_t* work, int32_t n) {
  identity(order, n);
  run_merge_sort(
      order, work, n, [keys](int32_t t, int32_t m) { return keys[t] < keys[m]; },
      [keys](int32_t l, int32_t r) { return keys[r] < keys[l]; });
}

}  // namespace

void vec_sort_int(int32_t* v, int32_t* work, int32_t n) {
  run_merge_sort(
      v, work, n, [](int32_t t, int32_t m) { return t < m; },
      [](int32_t l, int32_t r) { return r < l; });
}

void vec_argsort_int(const int32_t* keys, int32_t* order, int32_t* work, int32_t n) {
  argsort_keys(keys, order, work, n);
}

void vec_argsort(const double* keys, int32_t* order, int32_t* work, int32_t n) {
  argsort_keys(keys, order, work, n);
}

void vec_argsort_records(const void* base, int32_t* order, int32_t* work, RecordCompare compare,
                         int32_t size, int32_t n) {
  const char* b = static_cast<const char*>(base);
  identity(order, n);
  // The offset is widened to 64 bits before the product, so it may pass 2^31 bytes.
  auto record = [=](int32_t i) { return b + static_cast<int64_t>(size) * i; };
  run_merge_sort(
      order, work, n, [=](int32_t t, int32_t m) { return compare(record(t), record(m)) < 0; },
      [=](int32_t l, int32_t r) { return compare(record(l), record(r)) > 0; });
}

void vec_argsort_descending(const double* x, int32_t* order, int32_t n) {
  identity(order, n);
  for (int32_t i = 0; i < n - 1; ++i)
    for (int32_t r = i + 1; r < n; ++r)
      if (x[order[r]] > x[order[i]]) {
        const int32_t t = order[i];
        order[i] = order[r];
        order[r] = t;
      }
}

}  // namespace kelvane
