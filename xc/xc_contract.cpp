// Contractions of the functional derivative arrays with perturbations.
#include "xc/xc_contract.h"

namespace kelvane {

namespace {

// Positions in the layouts of xc_evaluate; variables 0 = rho, 1..3 = x, y, z.
inline int pair_of(int a, int b) {  // gradient pair, a and b in 0..2
  const int hi = a > b ? a : b, lo = a > b ? b : a;
  // Packed lower triangle, the same for either argument order: (2, 1) and (1, 2) both give 3 + 1 =
  // 4.
  return hi * (hi + 1) / 2 + lo;
}
inline int same2(int i, int j) {
  if (i == 0 && j == 0) return 0;
  // One index is 0 here, so the sum is the other one, 1 to 3.
  if (i == 0 || j == 0) return i + j;
  return 4 + pair_of(i - 1, j - 1);
}
inline int mixed2(int i, int j) {  // alpha i, beta j
  if (i == 0) return j;
  if (j == 0) return 3 + i;
  // Not symmetric, since alpha and beta play different parts; the alpha component runs fastest.
  // (2, 3) gives 7 + 1 + 6 = 14, but (3, 2) gives 7 + 2 + 3 = 12.
  return 7 + (i - 1) + 3 * (j - 1);
}
inline int same3(int i, int j, int k) {
  int v[3] = {i, j, k};
  // Sort in descending order so that density indices (0) come last; the tests below then count the
  // gradient indices by the first zero.
  for (int x = 0; x < 3; ++x)
    for (int y = x + 1; y < 3; ++y)
      if (v[y] > v[x]) {
        const int s = v[x];
        v[x] = v[y];
        v[y] = s;
      }
  if (v[0] == 0) return 0;
  if (v[1] == 0) return v[0];
  if (v[2] == 0) return 4 + pair_of(v[0] - 1, v[1] - 1);
  const int a = v[0] - 1, b = v[1] - 1, c = v[2] - 1;
  // Packed position for a >= b >= c: (3, 3, 3) becomes a = b = c = 2 and gives 10 + 4 + 3 + 2 =
  // 19, the last of the 20 entries.
  return 10 + a * (a + 1) * (a + 2) / 6 + b * (b + 1) / 2 + c;
}
// Doubled-spin pair {i, j}, single-spin variable k.
inline int mixed3(int i, int j, int k) {
  const int hi = i > j ? i : j, lo = i > j ? j : i;
  if (k == 0) {
    if (hi == 0) return 0;
    if (lo == 0) return hi;
    return 7 + pair_of(hi - 1, lo - 1);
  }
  if (hi == 0) return 3 + k;
  if (lo == 0) return 13 + (hi - 1) + 3 * (k - 1);
  // Only i and j may be exchanged. For the pair {2, 3} with k = 1 this is 22 + 4 + 0 = 26; the
  // largest position is 39.
  return 22 + pair_of(hi - 1, lo - 1) + 6 * (k - 1);
}

}  // namespace

double xc_contract_first_order(const double* first_a, const double* first_b, const double* pa,
                               const double* pb, int gradient) {
  const int n = gradient ? 4 : 1;
  double s = 0;
  for (int i = 0; i < n; ++i) s += first_a[i] * pa[i];
  for (int i = 0; i < n; ++i) s += first_b[i] * pb[i];
  return s;
}

void xc_contract_second_order(double* ua, double* ub, const double* aa, const double* ab,
                              const double* bb, const double* pa, const double* pb, int gradient) {
  const int n = gradient ? 4 : 1;
  for (int i = 0; i < n; ++i) {
    double sa = 0, sb = 0;
    for (int j = 0; j < n; ++j) sa += aa[same2(i, j)] * pa[j];
    for (int j = 0; j < n; ++j) sa += ab[mixed2(i, j)] * pb[j];
    // ab is stored alpha index first, so the beta output i goes second here. The outputs are
    // written while pa and pb are still being read, so they must not overlap them.
    for (int j = 0; j < n; ++j) sb += ab[mixed2(j, i)] * pa[j];
    for (int j = 0; j < n; ++j) sb += bb[same2(i, j)] * pb[j];
    ua[i] = sa;
    ub[i] = sb;
  }
}

void xc_contract_third_order(double* waa, double* wab, double* wbb, const double* aaa,
                             const double* aab, const double* abb, const double* bbb,
                             const double* pa, const double* pb, int gradient) {
  const int n = gradient ? 4 : 1;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) {
      double sa = 0, sb = 0;
      for (int k = 0; k < n; ++k) sa += aaa[same3(i, j, k)] * pa[k] + aab[mixed3(i, j, k)] * pb[k];
      for (int k = 0; k < n; ++k) sb += abb[mixed3(i, j, k)] * pa[k] + bbb[same3(i, j, k)] * pb[k];
      waa[same2(i, j)] = sa;
      wbb[same2(i, j)] = sb;
    }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double s = 0;
      // Output i is alpha and j is beta. Perturbing alpha pairs k with i in aab; perturbing beta
      // pairs k with j in abb. All (i, j) are needed because this block is not symmetric.
      for (int k = 0; k < n; ++k) s += aab[mixed3(i, k, j)] * pa[k] + abb[mixed3(j, k, i)] * pb[k];
      wab[mixed2(i, j)] = s;
    }
}

void xc_contract_third_order_closed(double* v, const double* aaa, const double* aab,
                                    const double* m, int gradient) {
  const int n = gradient ? 4 : 1;
  for (int i = 0; i < n; ++i) {
    double s = 0;
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k) {
        // With i held in alpha, the four terms are the spin choices for j and k. The last, both in
        // beta, would be an abb entry; equal spins let aab with the spins exchanged stand in for
        // it.
        const double t = aaa[same3(i, j, k)] + aab[mixed3(i, j, k)] + aab[mixed3(i, k, j)] +
                         aab[mixed3(j, k, i)];
        s += t * m[4 * j + k];
      }
    v[i] = s;
  }
}

void xc_second_order_closed_matrix(double* k, const double* aa, const double* ab, int gradient) {
  // The row stride stays 4 without gradients, so then only k[0] is written. Averaging the two ab
  // entries keeps K symmetric in i and j.
  const int n = gradient ? 4 : 1;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      k[4 * i + j] = aa[same2(i, j)] + 0.5 * (ab[mixed2(i, j)] + ab[mixed2(j, i)]);
}

}  // namespace kelvane
