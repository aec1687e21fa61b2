// MBF function counts, selections and weights.
#include "molecule/mbf/function_tables.h"

#include <algorithm>

namespace kelvane {

// Maps per-kind tables of radial functions, indexed by kind and l, to positions in the molecular
// function order. An atom's kind comes from the list or, without one, from its own index. The
// selection matrix and the weights walk atoms, l, radial functions and components in the same
// nesting, so their rows correspond. For lmax 1 and counts {2, 1}, an atom has 1*2 + 3*1 = 5
// functions.
int32_t mbf_count_functions(int32_t* out, MbfCounts t, const int32_t* lmax, const int32_t* list, int32_t count) {
  int32_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t k = list ? list[i] : i;
    int32_t c = 0;
    for (int32_t l = 0; l <= lmax[k]; ++l) c += (2 * l + 1) * t[k][l];
    if (out) out[i] = c;
    total += c;
  }
  return total;
}

void mbf_select_functions(double* out, MbfBlocks blocks, MbfCounts n, MbfCounts offset, MbfCounts offset2,
                          MbfCounts selected, const int32_t* lmax, const int32_t* list, int32_t atoms) {
  const int64_t length = mbf_count_functions(nullptr, n, lmax, list, atoms);
  const int64_t rows = selected ? mbf_count_functions(nullptr, selected, lmax, list, atoms) : length;
  std::fill(out, out + rows * length, 0.0);
  int64_t row = 0, column = 0;
  for (int32_t i = 0; i < atoms; ++i) {
    const int32_t k = list ? list[i] : i;
    for (int32_t l = 0; l <= lmax[k]; ++l) {
      const int32_t m = 2 * l + 1, nl = n[k][l], s = selected ? selected[k][l] : nl;
      const int32_t f = (offset ? offset[k][l] : 0) + (offset2 ? offset2[k][l] : 0);
      for (int32_t r = 0; r < s; ++r)
        for (int32_t o = 0; o < m; ++o) {
          // Components of one radial function are adjacent, so coefficients sit m columns apart.
          // For l = 1, r = 1, o = 2 the row is row + 5 and the columns are column + 2, column + 5
          // and so on.
          double* line = out + (row + int64_t{r} * m + o) * length + column + o;
          for (int32_t j = 0; j < nl; ++j)
            line[int64_t{j} * m] = blocks ? blocks[k][l][int64_t{f + r} * nl + j] : (j == f + r ? 1.0 : 0.0);
        }
      row += int64_t{s} * m;
      column += int64_t{nl} * m;
    }
  }
}

void mbf_function_weights(double* out, MbfBlocks values, MbfCounts offset, MbfCounts count, const int32_t* lmax,
                          const int32_t* list, int32_t atoms) {
  for (int32_t i = 0; i < atoms; ++i) {
    const int32_t k = list ? list[i] : i;
    for (int32_t l = 0; l <= lmax[k]; ++l) {
      const int32_t m = 2 * l + 1, f = offset ? offset[k][l] : 0;
      for (int32_t r = 0; r < count[k][l]; ++r) {
        // fill_n returns the end of the filled range, which carries `out` across atoms. The values
        // must be nonzero.
        out = std::fill_n(out, m, 1.0 / values[k][l][f + r]);
      }
    }
  }
}

}  // namespace kelvane
