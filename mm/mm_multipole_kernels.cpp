// Damped multipole interaction blocks of the MM model: the solid-harmonic
// interaction tensors times a radial damping factor, and their gathering
// over the degrees of one atom.
#include <cmath>

#include "linalg/damping.h"
#include "linalg/special.h"
#include "mm/coulomb_tensor.h"
#include "mm/mm0_kernels.h"
#include "mm/mm_kernels.h"

namespace kelvane {

namespace {

// Limits the request to 0, 1 or 2, so the three-value F arrays and the ten-block buffers below are
// large enough.
int32_t clamp_order(int32_t order) { return order < 0 ? 0 : order > 2 ? 2 : order; }
int32_t block_count(int32_t order) { return order <= 0 ? 1 : order == 1 ? 4 : 10; }

// F, F', F'' in r of the damping factor of the kind (see mm_damping_factor).
void damping_radial(double* F, double r, double a, double r0, double rc, int32_t kind, int32_t n,
                    int32_t order) {
  F[0] = F[1] = F[2] = 0.0;
  if (kind == 1 || kind == -1) {
    // The function is evaluated in the reduced variable a r, so the chain rule brings one factor a
    // into F' and two into F''. The shift for kind -1 is a constant and leaves both derivatives
    // alone.
    mm_eval_damping_cutoff(F, a * r, a * rc, 2 * n, order);
    F[1] *= a;
    F[2] *= a * a;
    if (kind == -1) F[0] -= 1.0;
    return;
  }
  double E[3] = {0.0, 0.0, 0.0};
  if (kind == 2) {
    vec_exp_cutoff_wide(E, a * r - n, a * rc - n, order);
    double u = r;
    // The loop turns u into r^(n+1) (a r/n)^n: with n = 1, a = 2, r = 3 it is 3 * 3 * 6 = 54. For
    // n = 0 the loop does not run and the guard avoids a division by zero.
    const double x = n > 0 ? a * r / n : 0.0;
    for (int32_t i = 0; i < n; ++i) u *= r * x;
    F[0] = E[0] * u;
    // u grows as r^(2n+1), so u' = (2n+1) u/r and u'' = 2n(2n+1) u/r^2; F' and F'' are the product
    // rule for E u.
    F[1] = (2 * n + 1) * F[0] / r + a * u * E[1];
    F[2] = 2.0 * n * (2 * n + 1) * F[0] / (r * r) + 2.0 * (2 * n + 1) * a * u * E[1] / r +
           a * a * u * E[2];
    return;
  }
  if (kind == 3) {
    vec_exp_cutoff_wide(E, a * (r - r0), a * (rc - r0), order);
    // Needs a nonzero r0. After the loop v grows as r^(1+s) with s = n + a r0, which gives the
    // factors 1+s and s(1+s) in the derivatives.
    double v = std::pow(r / r0, a * r0);
    for (int32_t i = 0; i <= n; ++i) v *= r;
    const double s = n + a * r0;
    F[0] = E[0] * v;
    F[1] = (1.0 + s) * F[0] / r + a * v * E[1];
    F[2] = 2.0 * (1.0 + s) * a * v * E[1] / r + a * a * v * E[2] + s * (1.0 + s) * F[0] / (r * r);
    return;
  }
  double rn = 1.0;  // r^n
  for (int32_t i = 0; i < n; ++i) rn *= r;
  F[0] = rn * r;
  F[1] = (n + 1) * rn;
  // n(n+1) r^(n-1), got from r^n by one division: n = 2, r = 3 gives 6 * 9/3 = 18.
  F[2] = n > 0 ? n * (n + 1) * rn / r : 0.0;
}

}  // namespace

void mm_damping_factor(double* out, const double* d, double a, double r0, double rc, int32_t kind,
                       int32_t n, int32_t order) {
  order = clamp_order(order);
  const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  double F[3];
  damping_radial(F, r, a, r0, rc, kind, n, order);
  out[0] = F[0];
  if (order >= 1) mm0_pair_blocks(out + 1, order >= 2 ? out + 4 : nullptr, d, r, F[1], F[2]);
}

void mm_damped_multipole_interaction(double* out, const double* A, const double* B, double a,
                                     double r0, double rc, int32_t kind, int32_t l1, int32_t l2,
                                     int32_t order) {
  order = clamp_order(order);
  const double d[3] = {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
  mm0_build_multipole_interaction_sh(out, d, l1, l2, order);
  // Kind 0 keeps the bare tensor, so a, r0 and rc have no effect. Otherwise the bare derivatives
  // must already be in out, because the damping is applied to the blocks in place.
  if (kind == 0) return;
  const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  double F[3];
  damping_radial(F, r, a, r0, rc, kind, l1 + l2, order);
  mm0_apply_radial_damping(out, d, r, F, (2 * l1 + 1) * (2 * l2 + 1), order);
}

double mm_mean_exponent(double x, double y) {
  const double s = x + y;
  // Exponents 2 and 6 give 24/8 = 3; a single zero exponent makes the mean 0.
  return s != 0.0 ? 2.0 * x * y / s : 0.0;
}

namespace {

// Gathers degree l at A against a charge at B into the vectors of out
// (stride m, nb blocks), each value times w.
void gather_charge_degree(double* out, const double* block, int32_t l, int32_t m, int32_t nb, double w) {
  const int32_t width = 2 * l + 1;
  // Degrees 1..l-1 fill l^2 - 1 places before this one: degree 2 starts at 3 and takes 3..7.
  const int32_t offset = l * l - 1;
  for (int32_t b = 0; b < nb; ++b)
    for (int32_t i = 0; i < width; ++i) out[b * m + offset + i] = w * block[b * width + i];
}

// Degrees 1..lmax at A against a charge at B, the exponent and scale of
// degree l from exponent_of(l) and scale_of(l), gathered.
template <typename Exponent, typename Scale>
void charge_blocks(double* out, const double* A, const double* B, Exponent exponent_of, Scale scale_of, double r0,
                   double rc, int32_t kind, int32_t lmax, int32_t order) {
  if (lmax <= 0) return;
  order = clamp_order(order);
  const int32_t m = mm_multipole_components(lmax);
  const int32_t nb = block_count(order);
  // Seven components per block is the width of degree 3, so lmax must not exceed 3.
  double block[10 * 7];
  for (int32_t l = 1; l <= lmax; ++l) {
    mm_damped_multipole_interaction(block, A, B, exponent_of(l), r0, rc, kind, l, 0, order);
    gather_charge_degree(out, block, l, m, nb, scale_of(l));
  }
}

}  // namespace

void mm_multipole_charge_blocks(double* out, const double* A, const double* B, const double* scales,
                                double a, double r0, double rc, int32_t kind, int32_t lmax,
                                int32_t order) {
  charge_blocks(
      out, A, B, [a](int32_t) { return a; }, [scales](int32_t l) { return scales ? scales[l - 1] : 1.0; }, r0, rc,
      kind, lmax, order);
}

void mm_multipole_charge_blocks_mean(double* out, const double* A, const double* B,
                                     const double* exponents, double a, double rc, int32_t kind,
                                     int32_t lmax, int32_t order) {
  charge_blocks(
      out, A, B, [exponents, a](int32_t l) { return exponents ? mm_mean_exponent(exponents[l - 1], a) : 0.0; },
      [](int32_t) { return 1.0; }, 0.0, rc, kind, lmax, order);
}

void mm_multipole_pair_blocks(double* out, const double* A, const double* B, const double* exponentsA,
                              const double* exponentsB, double rc, int32_t kind, int32_t lA,
                              int32_t lB, int32_t order) {
  if (lB <= 0 || lA <= 0) return;
  order = clamp_order(order);
  const int32_t cols = mm_multipole_components(lA);
  const int32_t rows = mm_multipole_components(lB);
  const int32_t nb = block_count(order);
  double block[10 * 7 * 7];
  for (int32_t g = 1; g <= lB; ++g)
    for (int32_t h = 1; h <= lA; ++h) {
      // Both exponent arrays are needed for a mean; if either is null the exponent is 0.
      const double e = exponentsA && exponentsB ? mm_mean_exponent(exponentsA[h - 1], exponentsB[g - 1]) : 0.0;
      mm_damped_multipole_interaction(block, A, B, e, 0.0, rc, kind, h, g, order);
      const int32_t wA = 2 * h + 1, wB = 2 * g + 1;
      const int32_t size = wA * wB;
      for (int32_t b = 0; b < nb; ++b) {
        double* M = out + static_cast<int64_t>(b) * rows * cols;
        for (int32_t m2 = 0; m2 < wB; ++m2)
          for (int32_t m1 = 0; m1 < wA; ++m1)
            M[(g * g - 1 + m2) * cols + h * h - 1 + m1] = block[b * size + m1 + wA * m2];
      }
    }
}

}  // namespace kelvane
