// Orbital-class printers and the pair kernels.
#include "scf/orbital_classes.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

constexpr const char* kClassNames[3] = {"nc", "no", "nv"};

// Reads the nc+no+nv values of a record (master only) and prints them class
// after class: the header (with the class sum when with_sum), then `per_line`
// entries a line in `entry` format ("%c%4d<value>"), then a line break.
void print_by_class(const char* record, const int32_t (&sizes)[3], int32_t per_line, const char* entry,
                    bool with_sum) {
  if (!run_state.master) return;
  const int64_t total = static_cast<int64_t>(sizes[0]) + sizes[1] + sizes[2];
  std::vector<double> values(total > 0 ? total : 0);
  scf_read_doubles(record, 0, values.data(), total);
  int32_t number = 0;
  for (int k = 0; k < 3; ++k) {
    const int32_t size = sizes[k] > 0 ? sizes[k] : 0;
    const double* v = values.data() + number;
    if (with_sum) {
      double sum = 0.0;
      for (int32_t i = 0; i < size; ++i) sum += v[i];
      std::printf(" %s=%4d: sum=%12.8lf", kClassNames[k], sizes[k], sum);
    } else {
      std::printf(" %s=%4d:", kClassNames[k], sizes[k]);
    }
    for (int32_t i = 0; i < size; ++i) std::printf(entry, i % per_line == 0 ? '\n' : ' ', number + i + 1, v[i]);
    std::printf("\n");
    number += size;
  }
  std::fflush(stdout);
}

}  // namespace

void scf_print_orbital_energies_by_class(const char* energies, int32_t nc, int32_t no, int32_t nv) {
  print_by_class(energies, {nc, no, nv}, 4, "%c%4d%15.8lf", false);
}

void scf_print_occupation_numbers(const char* occupations, int32_t nc, int32_t no, int32_t nv) {
  print_by_class(occupations, {nc, no, nv}, 5, "%c%4d%12.8lf", true);
}

void scf_pair_gap_quotients(double* out, const double* Q, const double* e, int32_t n, double threshold) {
  for (int64_t i = 0; i < n; ++i) {
    double* row = out + i * (i + 1) / 2;
    for (int64_t j = 0; j < i; ++j) {
      const double gap = e[j] - e[i];
      row[j] = std::fabs(gap) > threshold ? -(Q[i * n + j] - Q[j * n + i]) / (2.0 * gap) : 0.0;
    }
    row[i] = 0.0;
  }
}

void scf_order_excitations_by_gap(int32_t* pairs, const double* occupied, const double* virtuals, int32_t n_o,
                                  int32_t n_v) {
  if (n_o <= 0 || n_v <= 0) return;
  std::vector<int32_t> next(n_o, 0);
  const int64_t count = static_cast<int64_t>(n_o) * n_v;
  for (int64_t k = 0; k < count; ++k) {
    int32_t best = -1;
    double best_gap = 0.0;
    for (int32_t j = 0; j < n_o; ++j) {
      if (next[j] >= n_v) continue;
      const double gap = virtuals[next[j]] - occupied[j];
      if (best < 0 || gap < best_gap) {
        best = j;
        best_gap = gap;
      }
    }
    pairs[2 * k] = next[best];
    pairs[2 * k + 1] = best;
    ++next[best];
  }
}

}  // namespace kelvane
