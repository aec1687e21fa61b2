// Orbital and pair domains of the local doubles methods: selection from the
// diagonal pair estimates, pair unions, printed tables, and the mask of the
// doubles records.
#include "correlation/tensor/domains.h"

#include <cstdio>
#include <vector>

#include "correlation/tensor/frame.h"
#include "linalg/print.h"
#include "runtime/runtime.h"

namespace kelvane {

using namespace tensor;

namespace {

// "*" at every listed index: one row per list, Nv columns.
void print_lists(const int32_t* counts, const int32_t* lists, int32_t rows, int32_t Nv) {
  std::vector<int32_t> flags(static_cast<size_t>(rows) * Nv, 0);
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t k = 0; k < counts[r]; ++k) flags[r + static_cast<size_t>(rows) * lists[int64_t{r} * Nv + k]] = 1;
  vec_print_pattern(flags.data(), rows, Nv);
}

}  // namespace

int32_t ten_merge_ascending(const int32_t* a, int32_t na, const int32_t* b, int32_t nb,
                            int32_t* out) {
  int32_t p = 0, q = 0, n = 0;
  while (p < na && q < nb) {
    if (a[p] < b[q]) out[n++] = a[p++];
    else if (b[q] < a[p]) out[n++] = b[q++];
    else {
      out[n++] = a[p++];
      ++q;
    }
  }
  while (p < na) out[n++] = a[p++];
  while (q < nb) out[n++] = b[q++];
  return n;
}

void ten_extract_pair_diagonal(const char* X, const char* Q, int32_t No, int32_t Nv) {
  const int64_t B = int64_t{Nv} * Nv, n = int64_t{Nv} * No;
  Scratch pool({B, n});
  double* block = pool.take(B);
  double* q = pool.take(n);
  for (int64_t k = 0; k < n; ++k) q[k] = 0.0;
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    rec_read(X, slice_byte(B * No, i) + 8 * B * i, block, 8 * B);
    for (int32_t a = 0; a < Nv; ++a) q[a + int64_t{Nv} * i] = block[a * (int64_t{Nv} + 1)];
  }
  sum_onto(q, n, 0);
  if (master()) {
    write_all(Q, q, n);
    std::printf("%s:\n", Q);
    vec_print_matrix(q, Nv, No, 0);
  }
}

void ten_select_orbital_domains(const char* Q, const char* eo, const char* ev, const char* Kvo,
                                int32_t No, int32_t Nv, double threshold) {
  if (!master()) return;
  const int64_t n = int64_t{Nv} * No;
  std::vector<double> E(static_cast<size_t>(n)), o(static_cast<size_t>(No)), v(static_cast<size_t>(Nv));
  if (n > 0) read_all(Q, E.data(), n);
  if (No > 0) read_all(eo, o.data(), No);
  if (Nv > 0) read_all(ev, v.data(), Nv);
  for (int32_t i = 0; i < No; ++i)
    for (int32_t a = 0; a < Nv; ++a) {
      double& e = E[a + static_cast<size_t>(Nv) * i];
      e = e * e / (v[a] - o[i]);
    }
  std::printf("Evo:\n");
  vec_print_matrix(E.data(), Nv, No, 0);
  std::vector<int32_t> K(static_cast<size_t>(No) * (Nv + 1), 0);
  int32_t* lists = K.data() + No;
  for (int32_t i = 0; i < No; ++i) {
    int32_t* list = lists + int64_t{i} * Nv;
    int32_t m = 0;
    for (int32_t a = 0; a < Nv; ++a)
      if (!(threshold > E[a + static_cast<size_t>(Nv) * i])) list[m++] = a;
    if (m < Nv) list[m] = -1;
    K[i] = m;
  }
  rec_write(Kvo, 0, K.data(), 4 * static_cast<int64_t>(K.size()));
  std::printf("Lv:\n");
  for (int32_t i = 0; i < No; ++i) std::printf("%d\n", K[i]);
  std::printf("Kvo:\n");
  print_lists(K.data(), lists, No, Nv);
}

void ten_build_pair_domains(const char* Kvoo, const char* Kvo, int32_t No, int32_t Nv) {
  if (!master()) return;
  std::vector<int32_t> K(static_cast<size_t>(No) * (Nv + 1));
  rec_read(Kvo, 0, K.data(), 4 * static_cast<int64_t>(K.size()));
  const int64_t pairs = int64_t{No} * No;
  std::vector<int32_t> P(static_cast<size_t>(pairs * (Nv + 1)), 0), merged(2 * static_cast<size_t>(Nv) + 1);
  const int32_t* lists = K.data() + No;
  int32_t* plists = P.data() + pairs;
  for (int32_t i = 0; i < No; ++i)
    for (int32_t k = 0; k < No; ++k) {
      const int32_t n = ten_merge_ascending(lists + int64_t{k} * Nv, K[k], lists + int64_t{i} * Nv, K[i], merged.data());
      const int64_t p = int64_t{i} * No + k;
      P[p] = n;
      for (int32_t s = 0; s < n; ++s) plists[p * Nv + s] = merged[s];
    }
  rec_write(Kvoo, 0, P.data(), 4 * static_cast<int64_t>(P.size()));
  std::printf("Lvoo:\n");
  vec_print_int_matrix(P.data(), No, No);
  std::printf("Kvoo:\n");
  print_lists(P.data(), plists, static_cast<int32_t>(pairs), Nv);
}

void ten_mask_pair_domains(const char* name, const char* Kvoo, int32_t No, int32_t Nv) {
  const int64_t pairs = int64_t{No} * No, words = pairs * (int64_t{Nv} + 1);
  std::vector<int32_t> P(static_cast<size_t>(words));
  if (master()) rec_read(Kvoo, 0, P.data(), 4 * words);
  for (int64_t first = 0; first < words; first += int64_t{1} << 30) {
    const int64_t n = words - first < (int64_t{1} << 30) ? words - first : int64_t{1} << 30;
    msg_transfer(P.data() + first, static_cast<int32_t>(n), 1, 0, 'b');
  }
  const int64_t B = int64_t{Nv} * Nv, S = B * No;
  Scratch pool({B, B});
  double* block = pool.take(B);
  double* kept = pool.take(B);
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    for (int32_t j = 0; j < No; ++j) {
      const int64_t p = int64_t{i} * No + j, at = slice_byte(S, i) + 8 * B * j;
      rec_read(name, at, block, 8 * B);
      for (int64_t e = 0; e < B; ++e) kept[e] = 0.0;
      const int32_t n = P[p];
      const int32_t* list = P.data() + pairs + p * Nv;
      for (int32_t h = 0; h < n; ++h)
        for (int32_t s = 0; s < n; ++s) {
          const int64_t e = int64_t{Nv} * list[h] + list[s];
          kept[e] = block[e];
        }
      rec_write(name, at, kept, 8 * B);
    }
  }
}

}  // namespace kelvane
