// Amplitude and record printers.
#include "correlation/tensor/printing.h"

#include <cmath>
#include <cstdio>

#include "correlation/tensor/frame.h"
#include "linalg/print.h"

namespace kelvane {

using namespace tensor;

// Both arrays are sorted in place and in step, so a value and its flat index stay a pair. Nothing
// is erased: entries past the returned length are just no longer counted, and callers append new
// candidates there. With values 1, -3, 2 and keep 2 the order becomes -3, 2, 1 and 2 is returned.
int32_t ten_keep_largest(double* values, int64_t* indices, int32_t count, int32_t keep) {
  // Stable insertion sort by decreasing magnitude: the lists are short.
  for (int32_t p = 1; p < count; ++p) {
    const double v = values[p];
    const int64_t u = indices[p];
    int32_t q = p;
    while (q > 0 && std::fabs(values[q - 1]) < std::fabs(v)) {
      values[q] = values[q - 1];
      indices[q] = indices[q - 1];
      --q;
    }
    values[q] = v;
    indices[q] = u;
  }
  return count < keep ? count : keep;
}

namespace {

// Largest entries of a master-held vector of n doubles: values and indices.
int32_t largest_of_record(const char* name, int64_t n, int32_t max_count, double* values,
                          int64_t* indices, double* buffer) {
  read_all(name, buffer, n);
  const int32_t m = static_cast<int32_t>(n < max_count ? n : max_count);
  for (int32_t k = 0; k < m; ++k) {
    values[k] = buffer[k];
    indices[k] = k;
  }
  // The first m entries seed the list. Once sorted, its last entry is the smallest one kept, which
  // is the bar for the rest of the vector.
  int32_t len = ten_keep_largest(values, indices, m, m);
  for (int64_t p = m; p < n; ++p) {
    // An equal magnitude does not displace an earlier entry, and the test for len 0 keeps
    // values[len - 1] from being read on an empty list.
    if (len == 0 || std::fabs(buffer[p]) <= std::fabs(values[len - 1])) continue;
    values[len - 1] = buffer[p];
    indices[len - 1] = p;
    len = ten_keep_largest(values, indices, len, len);
  }
  return len;
}

}  // namespace

namespace {

// The largest entries of a master-held record of n doubles, one line each
// through `line` (flat index, value), down to the threshold.
template <class Line>
void print_largest_of_record(const char* name, int64_t n, int32_t max_count, double threshold,
                             Line line) {
  if (!master()) return;
  Scratch pool({n, max_count, max_count});
  double* buf = pool.take(n);
  double* values = pool.take(max_count);
  // The pool hands out doubles; a 64-bit index takes the same space, so max_count of them fit.
  auto* indices = reinterpret_cast<int64_t*>(pool.take(max_count));
  const int32_t len = largest_of_record(name, n, max_count, values, indices, buf);
  for (int32_t k = 0; k < len && std::fabs(values[k]) >= threshold; ++k) line(indices[k], values[k]);
}

}  // namespace

void ten_print_largest_singles(const char* name, int32_t f, int32_t No, int32_t Nv,
                               int32_t max_count, double threshold) {
  // The flat index is d = i Nv + a. With f = 1, No = 3, Nv = 5 and d = 7, i is 1 and a is 2,
  // printed as 3 -> 7.
  print_largest_of_record(name, int64_t{No} * Nv, max_count, threshold, [&](int64_t d, double v) {
    std::printf(" %2d    -> %3d     : %10.7lf\n", static_cast<int32_t>(f + d / Nv + 1),
                static_cast<int32_t>(f + No + d % Nv + 1), v);
  });
}

void ten_print_largest_one_index(const char* name, int32_t f, int32_t n, int32_t max_count,
                                 double threshold) {
  print_largest_of_record(name, n, max_count, threshold, [&](int64_t k, double v) {
    std::printf(" %2d    -> *     : %10.7lf\n", static_cast<int32_t>(f + k + 1), v);
  });
}

// Each node gathers the m largest entries of the slices it owns, then the master merges these
// lists. An entry among the m largest overall is also among the m largest of its node, so trimming
// early loses nothing.
void ten_print_largest_doubles(const char* name, int32_t f, int32_t No, int32_t Nv,
                               int32_t max_count, double threshold) {
  const int64_t S = int64_t{No} * Nv * Nv, total = S * No;
  const int32_t m = static_cast<int32_t>(total < max_count ? total : max_count);
  const int32_t v = static_cast<int32_t>(S < m ? S : m);
  // Room for the m entries kept so far plus either a further node's list (up to m) or one slice's
  // candidates (up to v).
  const int32_t cap = 2 * m > m + v ? 2 * m : m + v;
  Scratch pool({S, cap, cap, v, v});
  double* slice = pool.take(S);
  double* values = pool.take(cap);
  auto* indices = reinterpret_cast<int64_t*>(pool.take(cap));
  double* best = pool.take(v);
  auto* best_index = reinterpret_cast<int32_t*>(pool.take(v));
  int32_t len = 0;
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    read_slice(name, slice, S, i);
    // The slice's own candidates; a slice above 2^31 doubles is scanned here.
    int32_t got = 0;
    if (S <= INT32_MAX) {
      vec_select_largest_abs(slice, best, best_index, static_cast<int32_t>(S), v);
      for (int32_t k = 0; k < v && best_index[k] >= 0; ++k, ++got) {
        values[len + got] = best[k];
        // best_index counts within the slice; adding i S makes it a position in the whole record,
        // in 64-bit arithmetic because S is 64-bit.
        indices[len + got] = i * S + best_index[k];
      }
    }
    len = ten_keep_largest(values, indices, len + got, m);
  }
  // The master collects every node's list in node order.
  if (nodes() > 1) {
    if (master()) {
      for (int32_t k = 1; k < nodes(); ++k) {
        int32_t n = 0;
        // The length goes first, and values and indices follow only when it is positive. The
        // sending branch below uses the same order, tags and test, so the two must change
        // together.
        msg_transfer(&n, 1, 1, k, 'r');
        if (n > 0) {
          msg_transfer(values + len, n, 2, k, 'r');
          msg_transfer(indices + len, n, 3, k, 'r');
        }
        len = ten_keep_largest(values, indices, len + n, m);
      }
    } else {
      msg_transfer(&len, 1, 1, 0, 's');
      if (len > 0) {
        msg_transfer(values, len, 2, 0, 's');
        msg_transfer(indices, len, 3, 0, 's');
      }
    }
  }
  if (!master()) return;
  const int64_t t = int64_t{Nv} * Nv;
  for (int32_t k = 0; k < len && std::fabs(values[k]) >= threshold; ++k) {
    const int64_t u = indices[k];
    // The flat index is u = ((i No + j) Nv + b) Nv + a. With No = 2, Nv = 3 and u = 25, u / t = 2
    // gives j = 0, i = 1, and u % t = 7 gives a = 1, b = 2.
    const int64_t j = (u / t) % No, i = (u / t) / No, a = (u % t) % Nv, b = (u % t) / Nv;
    std::printf(" %2d,%2d -> %3d,%3d : %10.7lf\n", static_cast<int32_t>(f + j + 1),
                static_cast<int32_t>(f + i + 1), static_cast<int32_t>(f + No + a + 1),
                static_cast<int32_t>(f + No + b + 1), values[k]);
  }
}

void ten_print_amplitude_histogram(const char* name, int32_t slot, int32_t No, int32_t Nv) {
  const int64_t S = int64_t{No} * Nv * Nv;
  const int32_t h = local_count(No);
  Scratch pool({S, 10});
  double* slice = pool.take(S);
  auto* count = reinterpret_cast<int64_t*>(pool.take(10));
  for (int32_t k = 0; k < 10; ++k) count[k] = 0;
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    read_slice(name, slice, S, i, slot, h);
    for (int64_t e = 0; e < S; ++e) {
      const double t = std::fabs(slice[e]);
      // Bin k counts magnitudes above 10^-(k+1) up to and including 10^-k: 0.003 has -log10 of
      // about 2.52 and falls in bin 2. Bin 0 also takes everything above 1, bin 9 everything
      // smaller, with exact zeros put there without taking their logarithm.
      int32_t k = 9;
      if (t > 0.0) {
        const double decade = std::floor(-std::log10(t));
        k = decade < 0.0 ? 0 : decade > 9.0 ? 9 : static_cast<int32_t>(decade);
      }
      ++count[k];
    }
  }
  if (nodes() > 1) msg_transfer(count, 10, 3, 0, '+');
  if (!master()) return;
  for (int32_t k = 0; k < 10; ++k)
    std::printf(" %11.9lf %10lld\n", std::pow(10.0, -k), static_cast<long long>(count[k]));
}

void ten_print_record_blocks(const char* name, int32_t a, int32_t b, int32_t c, int32_t d) {
  const int64_t B = b == 0 ? int64_t{a} * (a + 1) / 2 : int64_t{a} * b, S = B * c;
  Scratch pool({S});
  double* slice = pool.take(S);
  for (int32_t i = 0; i < d; ++i) {
    const int32_t o = owner(i);
    // Every node walks the same i, so each send by an owner meets the master's receive, and the
    // master holds just one slice at a time.
    if (owns(i)) read_slice(name, slice, S, i);
    if (o != 0) {
      if (owns(i)) msg_transfer(slice, static_cast<int32_t>(S), 2, 0, 's');
      else if (master()) msg_transfer(slice, static_cast<int32_t>(S), 2, o, 'r');
    }
    if (!master()) continue;
    for (int32_t j = 0; j < c; ++j) {
      // The block and outer indices print 0-based here, unlike the orbital numbers of the
      // amplitude printers.
      std::printf("%s(%d,%d):\n", name, j, i);
      vec_print_matrix(slice + j * B, a, b, 8);
    }
  }
}

}  // namespace kelvane
