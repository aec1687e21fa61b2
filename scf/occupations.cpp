// Fractional occupations and <S^2>.
#include "scf/occupations.h"

#include <cmath>

#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

double scf_smearing_function(double x) {
  if (x > 1) return 0.0;
  if (x < -1) return 1.0;
  const double x2 = x * x;
  // The polynomial meets both constant branches without a jump: it gives 0.5 - 0.5 = 0 at x = 1
  // and 0.5 + 0.5 = 1 at x = -1. Since f(x) + f(-x) = 1, the filling is symmetric about the level;
  // x = 0.5 gives about 0.071.
  return 0.5 - x * (1.09375 - x2 * (1.09375 - x2 * (0.65625 - 0.15625 * x2)));
}

double scf_smeared_occupations(double* occupations, const double* energies, double level, double width,
                               int32_t n) {
  double sum = 0;
  for (int32_t i = 0; i < n; ++i) {
    // The width must not be zero here; fill_at handles that case itself.
    occupations[i] = scf_smearing_function((energies[i] - level) / width);
    sum += occupations[i];
  }
  return sum;
}

namespace {

// Occupations at level mu with the width of the mode (absolute, or |w mu|).
// A relative width at the level 0 is zero: the occupations are then the
// limit of the step, 1 below the level, 0 above and 1/2 at it.
double fill_at(double* occupations, const double* energies, double mu, double width, int32_t n,
               bool absolute) {
  const double w = absolute ? width : std::fabs(width * mu);
  if (w != 0) return scf_smeared_occupations(occupations, energies, mu, w, n);
  double sum = 0;
  for (int32_t i = 0; i < n; ++i) {
    occupations[i] = energies[i] < mu ? 1.0 : (energies[i] > mu ? 0.0 : 0.5);
    sum += occupations[i];
  }
  return sum;
}

// Stops at the first empty level, so the count covers all occupied levels only if the energies
// ascend.
int32_t leading_positive(const double* occupations, int32_t n) {
  int32_t k = 0;
  while (k < n && occupations[k] > 0) ++k;
  return k;
}

}  // namespace

int32_t scf_fractional_occupations(double* occupations, const double* energies, double width,
                                   double electrons, int32_t n, int32_t mode) {
  if (n <= 0) return 0;
  const bool absolute = mode == 2;
  double lo, hi;
  if (absolute) {
    // With ascending energies and a positive width these ends bracket the level. For 3.4 electrons
    // k = 3: at lo the levels from index 2 on are empty, so at most 2 electrons fit, and at hi
    // levels 0 .. 3 are full and hold 4.
    const int32_t k = static_cast<int32_t>(electrons);
    lo = (k <= 1 ? energies[0] : energies[k - 1]) - width;
    hi = (k >= n ? energies[n - 1] : energies[k]) + width;
  } else {
    const int32_t k = static_cast<int32_t>(std::ceil(electrons));
    int32_t i0 = k > n ? n - 1 : k - 1;
    if (i0 < 0) i0 = 0;
    // No smearing is done when the highest level needed is not below zero. For 3.4 electrons i0 =
    // 3: three levels get 1, the fourth gets 0.4, and 4 is returned.
    if (energies[i0] >= 0) {
      for (int32_t i = 0; i < n; ++i) occupations[i] = i < i0 ? 1.0 : 0.0;
      occupations[i0] = electrons - i0;
      return i0 + 1;
    }
    lo = -0.1;
    double step = 0.1;
    for (int32_t t = 0; t < 25; ++t) {
      if (fill_at(occupations, energies, lo, width, n, false) < electrons) break;
      lo -= step;
      step *= 1.25;
    }
    // The upper end climbs through -0.1, 0, 0.125 and on. At 0 the relative width vanishes and
    // fill_at uses its step limit.
    hi = -0.1;
    step = 0.1;
    for (int32_t t = 0; t < 25; ++t) {
      if (fill_at(occupations, energies, hi, width, n, false) >= electrons) break;
      hi += step;
      step *= 1.25;
    }
  }
  for (;;) {
    const double mid = (lo + hi) / 2;
    const double sum = fill_at(occupations, energies, mid, width, n, absolute);
    // Ends when no double is left between lo and hi. The fill comes before this test so that the
    // occupations belong to the final mid.
    if (mid == lo || mid == hi) break;
    if (sum < electrons) lo = mid;
    else hi = mid;
  }
  return leading_positive(occupations, n);
}

void scf_spin_squared(const char* overlap, const char* ca, const char* cb, double* value, int32_t n,
                      int32_t na, int32_t nb) {
  const bool master = run_state.master != 0;
  const int64_t np = scf_packed_size(n);
  const int64_t sa = static_cast<int64_t>(n) * na, sb = static_cast<int64_t>(n) * nb;
  double *S = nullptr, *A = nullptr, *B = nullptr, *X = nullptr, *P = nullptr;
  if (master) {
    S = mem_take(np + sa + 2 * sb + static_cast<int64_t>(na) * nb);
    A = S + np;
    B = A + sa;
    X = B + sb;
    P = X + sb;
    scf_read_doubles(overlap, 0, S, np);
    scf_read_doubles(ca, 0, A, sa);
    scf_read_doubles(cb, 0, B, sb);
  }
  la_matrix_multiply(S, B, X, n, n, nb, 0, 1, 1, 1.0, 0.0);
  la_matrix_multiply(A, X, P, na, n, nb, -1, 1, -1, 1.0, 0.0);
  if (master) {
    const int64_t count = static_cast<int64_t>(na) * nb;
    // This is the sum of the squared alpha-beta overlaps. For Na = 2 and Nb = 1 with the beta
    // orbital inside the alpha space it is 1, and the value becomes 1.5 + 0.25 - 1 = 0.75.
    const double overlaps = vec_dot(P, P, count);
    const double difference = na - nb;
    *value = (na + nb) / 2.0 + difference * difference / 4 - overlaps;
    mem_release(S);
  }
}

}  // namespace kelvane
