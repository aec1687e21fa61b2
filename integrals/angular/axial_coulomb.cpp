#include "integrals/angular/axial_coulomb.h"

namespace kelvane {

void ang_axial_coulomb_tensor(double* table, double* scratch, int32_t L) {
  scratch[0] = 1.0;
  if (L < 0) return;
  for (int32_t n = 1; n <= L; ++n) scratch[n] = -(2.0 * n - 1.0) * scratch[n - 1];
  auto R = [table](int32_t t, int32_t u, int32_t v) -> double& { return table[t + 41 * u + 1681 * v]; };
  // McMurchie-Davidson recursion with P - C = (0, 0, 1), in place: after
  // step N every entry of total order up to N holds level L - N. Within a
  // step every value of the level below is read before it is overwritten.
  for (int32_t N = 0; N <= L; ++N) {
    for (int32_t v = N; v >= 0; --v) {
      const int32_t c = N - v;
      for (int32_t u = c - 1; u >= 0; --u) {
        R(0, u + 1, v) = u > 0 ? u * R(0, u - 1, v) : 0.0;
        for (int32_t t = c - u; t >= 2; --t) R(t, u, v) = (t - 1) * R(t - 2, u, v);
        R(1, u, v) = 0.0;
      }
      double& r000v = R(0, 0, v);
      if (v == 0) r000v = scratch[L - N];
      else if (v == 1) r000v = R(0, 0, 0);
      else r000v = (v - 1) * R(0, 0, v - 2) + R(0, 0, v - 1);
    }
  }
}

void ang_gather_contract(double* out, const double* table, const double* coef, const int32_t* row,
                         const int32_t* col, int32_t count, int32_t n) {
  for (int32_t i = 0; i < count; ++i) {
    const double* base = table + row[i];
    double s = 0.0;
    for (int32_t j = 0; j < n; ++j) s += base[col[j]] * coef[j];
    out[i] = s;
  }
}

void ang_gather_block(double* dst, const double* src, const int32_t* row, const int32_t* col,
                      int32_t count, int32_t n) {
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < count; ++i) dst[static_cast<int64_t>(j) * count + i] = src[row[i] + col[j]];
}

}  // namespace kelvane
