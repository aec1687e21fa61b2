// The layout records of the stored three-index spinor integrals read into
// memory, and the walks over their value records (spinor_fit.h).
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/runtime.h"

namespace kelvane {

struct DcFitLayout {
  int32_t ns1 = 0, ns2 = 0, nloc = 0, n = 0, M = 0;
  std::vector<int32_t> offs1, offs2, loc;
  // Per local shell: the partner spinor functions and the fitting functions
  // of its lists, in list order.
  std::vector<std::vector<int32_t>> partner, fitting;
};

// partners: the record holds partner lists ("Imnn"), else only fitting lists
// ("Imon").
DcFitLayout dc_read_fit_layout(const char* record, bool partners);

// Visits the u x v blocks of "Vmnn" in record order: visit(local shell,
// spinor function i, block); `at` counts the complex numbers read.
template <class Visit>
void dc_walk_fit_rows(const DcFitLayout& L, const char* values, int64_t& at, Visit&& visit) {
  std::vector<double> block;
  for (int32_t sh = 0; sh < L.nloc; ++sh) {
    const int64_t u = static_cast<int64_t>(L.partner[sh].size()), v = static_cast<int64_t>(L.fitting[sh].size());
    const int32_t a = L.loc[sh];
    const int64_t rows = L.offs1[a + 1] - L.offs1[a];
    block.resize(static_cast<size_t>(2 * u * v * rows));
    if (u * v * rows > 0) rec_read(values, 16 * at, block.data(), 16 * u * v * rows);
    at += u * v * rows;
    for (int64_t r = 0; r < rows; ++r) visit(sh, static_cast<int32_t>(L.offs1[a] + r), block.data() + 2 * r * u * v);
  }
}

// Visits the v x k blocks of a half-transformed record in order: visit(local
// shell, block) once for every spinor function of the local shells.
template <class Visit>
void dc_walk_half_rows(const DcFitLayout& L, const char* values, int32_t k, int64_t& at, Visit&& visit) {
  std::vector<double> block;
  for (int32_t sh = 0; sh < L.nloc; ++sh) {
    const int64_t v = static_cast<int64_t>(L.fitting[sh].size());
    const int32_t a = L.loc[sh];
    const int64_t rows = L.offs1[a + 1] - L.offs1[a];
    block.resize(static_cast<size_t>(2 * v * k * rows));
    if (v * k * rows > 0) rec_read(values, 16 * at, block.data(), 16 * v * k * rows);
    at += v * k * rows;
    for (int64_t r = 0; r < rows; ++r) visit(sh, block.data() + 2 * r * v * k);
  }
}

}  // namespace kelvane
