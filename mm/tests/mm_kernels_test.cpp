// Kernels of the polarisable MM model: pair, angle and damped multipole
// blocks against central differences, their limiting values, and the site
// routines (polarisabilities, dipole conversions, the charge print).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "linalg/damping.h"
#include "mm/coulomb_tensor.h"
#include "mm/mm0_topology.h"
#include "mm/mm_data.h"
#include "mm/tests/mm_test_support.h"
#include "mm/mm_kernels.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;
// f(x) writes a block of derivatives at the coordinates x.
using BlockFn = std::function<void(double* out, const double* x)>;

double max_abs(const Vec& v) {
  double s = 0.0;
  for (double x : v) s = std::max(s, std::fabs(x));
  return s;
}

// Richardson-combined central difference of component `k` of f along x_i.
double central(const BlockFn& f, Vec x, int i, int k, int size) {
  auto diff = [&](double h) {
    Vec p(size), m(size);
    const double x0 = x[i];
    x[i] = x0 + h;
    f(p.data(), x.data());
    x[i] = x0 - h;
    f(m.data(), x.data());
    x[i] = x0;
    return (p[k] - m[k]) / (2.0 * h);
  };
  const double h = 1e-3;
  return (4.0 * diff(h / 2) - diff(h)) / 3.0;
}

// Compares analytic values a[j] with central differences of f's components
// value[j] along coordinate coord[j], relative to the largest magnitude.
struct DerivativeCheck {
  Vec analytic, numeric;
  void add(double a, double n) {
    analytic.push_back(a);
    numeric.push_back(n);
  }
  void expect(double tolerance, const std::string& what) const {
    const double scale = std::max(1.0, std::max(max_abs(analytic), max_abs(numeric)));
    for (size_t j = 0; j < analytic.size(); ++j)
      EXPECT_NEAR(analytic[j], numeric[j], tolerance * scale) << what << " entry " << j;
  }
};

// Packed symmetric index of (p, q).
int packed_mm_kernels(int p, int q) { return p >= q ? p * (p + 1) / 2 + q : q * (q + 1) / 2 + p; }

// ------------------------------------------------------------- pair kernels
using PairKernel = std::function<void(double* out, const double* A, const double* B, int32_t order)>;

void check_pair(const PairKernel& k, const double* A, const double* B, const std::string& what) {
  double out[kMmPairBlock];
  k(out, A, B, 2);
  // Value, gradient and Hessian are consistent with the lower orders.
  double low[kMmPairBlock];
  for (double& v : low) v = 7.0;
  k(low, A, B, 0);
  EXPECT_EQ(low[0], out[0]) << what;
  for (int i = 1; i < 10; ++i) EXPECT_EQ(low[i], 7.0) << what;
  k(low, A, B, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(low[i], out[i]) << what;
  for (int i = 4; i < 10; ++i) EXPECT_EQ(low[i], 7.0) << what;
  BlockFn f = [&](double* o, const double* x) { k(o, x, B, 2); };
  const Vec x(A, A + 3);
  DerivativeCheck c;
  for (int p = 0; p < 3; ++p) c.add(out[1 + p], central(f, x, p, 0, kMmPairBlock));
  for (int p = 0; p < 3; ++p)
    for (int q = 0; q <= p; ++q) c.add(out[4 + packed_mm_kernels(p, q)], central(f, x, q, 1 + p, kMmPairBlock));
  c.expect(1e-7, what);
}

// Store kernels called on a zeroed block; the adders start from zero too.
template <typename K>
PairKernel zeroed(K kernel) {
  return [kernel](double* out, const double* A, const double* B, int32_t order) {
    const int m = order <= 0 ? 1 : order == 1 ? 4 : 10;
    for (int i = 0; i < m; ++i) out[i] = 0.0;
    kernel(out, A, B, order);
  };
}

TEST(MmPairKernels, DerivativesMatchCentralDifferences) {
  const double A[3] = {0.3, -0.2, 0.5};
  const double B[3] = {1.6, 0.9, -0.4};  // r = 1.93
  const double c[3] = {0.7, -0.4, 0.15};
  struct Case {
    const char* name;
    PairKernel k;
  };
  const Case cases[] = {
      {"harmonic_over_r", [](double* o, const double* a, const double* b, int32_t n) {
         mm_kernel_harmonic_over_r(o, a, b, 0.3, 1.7, 1.4, n); }},
      {"poly_exp_add", zeroed([&c](double* o, const double* a, const double* b, int32_t n) {
         mm_kernel_poly_exp_add(o, a, b, c, 1.3, 2.4, n); })},
      {"exp_add", zeroed([](double* o, const double* a, const double* b, int32_t n) {
         mm_kernel_exp_add(o, a, b, 0.8, 1.1, 2.5, n); })},
      {"shielded_full", [](double* o, const double* a, const double* b, int32_t n) {
         mm_kernel_shielded_coulomb(o, a, b, -0.5, 1.2, 2.6, 1, n); }},
      {"shielded_short", [](double* o, const double* a, const double* b, int32_t n) {
         mm_kernel_shielded_coulomb(o, a, b, 0.3, 0.9, 3.5, 0, n); }},
      {"coulomb", [](double* o, const double* a, const double* b, int32_t n) { mm_kernel_coulomb(o, a, b, n); }},
      {"dispersion_full", [](double* o, const double* a, const double* b, int32_t n) {
         mm_kernel_damped_dispersion(o, a, b, 1.9, 3.0, 6, 1, n); }},
      {"dispersion_short", [](double* o, const double* a, const double* b, int32_t n) {
         mm_kernel_damped_dispersion(o, a, b, 2.2, 2.7, 8, 0, n); }},
      {"inverse_r6", [](double* o, const double* a, const double* b, int32_t n) { mm_kernel_inverse_r6(o, a, b, n); }},
      {"radial_linear", [](double* o, const double* a, const double* b, int32_t n) {
         mm_kernel_radial_linear(o, a, b, 0.4, -0.9, 1.3, 1.5, 3.2, n); }},
      {"radial_linear_flat", [](double* o, const double* a, const double* b, int32_t n) {
         mm_kernel_radial_linear(o, a, b, 0.4, -0.9, 0.0, 1.5, 0.5, n); }},
      {"fermi", [](double* o, const double* a, const double* b, int32_t n) {
         mm_kernel_fermi_switch(o, a, b, 1.4, 2.1, 1.7, 3.9, n); }},
      {"double_exp", [](double* o, const double* a, const double* b, int32_t n) {
         mm_kernel_double_exp_switch(o, a, b, 9.0, 1.6, 1.8, 3.3, n); }},
  };
  for (const Case& k : cases) check_pair(k.k, A, B, k.name);
}

TEST(MmPairKernels, LimitingValues) {
  const double A[3] = {0.0, 0.0, 0.0};
  const double B[3] = {0.0, 1.2, 1.6};  // r = 2
  double o[kMmPairBlock];
  // At r = r0 the harmonic term is e0 with zero gradient.
  mm_kernel_harmonic_over_r(o, A, B, 0.25, 3.0, 2.0, 1);
  EXPECT_DOUBLE_EQ(o[0], 0.25);
  for (int i = 1; i < 4; ++i) EXPECT_NEAR(o[i], 0.0, 1e-15);
  // The adders leave the block untouched beyond rc and add ~0 just inside.
  const double c[3] = {1.0, 2.0, 3.0};
  for (double& v : o) v = 5.0;
  mm_kernel_poly_exp_add(o, A, B, c, 1.0, 1.99, 2);
  mm_kernel_exp_add(o, A, B, 1.0, 1.0, 1.99, 2);
  for (double v : o) EXPECT_EQ(v, 5.0);
  mm_kernel_poly_exp_add(o, A, B, c, 1.0, 2.0 + 1e-9, 2);
  mm_kernel_exp_add(o, A, B, 1.0, 1.0, 2.0 + 1e-9, 2);
  for (double v : o) EXPECT_NEAR(v, 5.0, 1e-12);
  // Shielded Coulomb: the charge cloud potential without cut-off, and the
  // bare 1/r (full) or 0 at and beyond rc.
  mm_kernel_shielded_coulomb(o, A, B, -0.5, 1.3, 1e3, 1, 2);
  const double x = 2.6;
  EXPECT_NEAR(o[0], (1.0 - std::exp(-x) * (1.0 + x / 2.0)) / 2.0, 1e-15);
  mm_kernel_shielded_coulomb(o, A, B, -0.5, 1.3, 2.0, 1, 2);
  double bare[kMmPairBlock];
  mm_kernel_coulomb(bare, A, B, 2);
  for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(o[i], bare[i]);
  mm_kernel_shielded_coulomb(o, A, B, -0.5, 1.3, 1.5, 0, 2);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(o[i], 0.0);
  // Damped dispersion: the damping function of order n divided by r^6;
  // beyond rc the short-range form is exactly 0, the full form 1/r^6.
  mm_kernel_damped_dispersion(o, A, B, 1.7, 1e3, 6, 1, 0);
  EXPECT_NEAR(o[0], mm_eval_damping_value(3.4, 6) / 64.0, 1e-15);
  mm_kernel_damped_dispersion(o, A, B, 1.7, 1.9, 6, 0, 2);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(o[i], 0.0);
  mm_kernel_damped_dispersion(o, A, B, 1.7, 1.9, 6, 1, 2);
  mm_kernel_inverse_r6(bare, A, B, 2);
  for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(o[i], bare[i]);
  // Far inside a long cut-off the short-range dispersion tends to 0.
  const double Far[3] = {0.0, 0.0, 30.0};
  mm_kernel_damped_dispersion(o, A, Far, 2.0, 100.0, 6, 0, 0);
  EXPECT_LT(std::fabs(o[0]), 1e-20);
  // The switches at r = r0 without cut-off: w/2 and 1 - 1/e.
  mm_kernel_fermi_switch(o, A, B, 3.0, 1.5, 2.0, 1e3, 0);
  EXPECT_NEAR(o[0], 1.5, 1e-15);
  mm_kernel_double_exp_switch(o, A, B, 3.0, 1.5, 2.0, 1e3, 0);
  EXPECT_NEAR(o[0], 1.0 - std::exp(-1.0), 1e-15);
  // The radial peak: 1 at its maximum, flat for a <= 0 even beyond rc, 0
  // beyond rc otherwise.
  double p[3];
  mm_radial_peak(p, 1.5, 2.0, 1.5, 1e3, 2);
  EXPECT_NEAR(p[0], 1.0, 1e-15);
  EXPECT_NEAR(p[1], 0.0, 1e-14);
  mm_radial_peak(p, 5.0, 0.0, 1.5, 1.0, 2);
  EXPECT_EQ(p[0], 1.0);
  EXPECT_EQ(p[1], 0.0);
  mm_radial_peak(p, 5.0, 1.0, 1.5, 4.0, 2);
  EXPECT_EQ(p[0], 0.0);
}

// ------------------------------------------------------------ angle kernels
using AngleKernel = std::function<void(double* out, const double* x, int32_t order)>;

// x holds A, B, C; checks [1..6] and the Hessian blocks against differences
// in A and B, and the order limits.
void check_angle(const AngleKernel& k, const Vec& x, const std::string& what) {
  double out[kMmAngleBlock];
  k(out, x.data(), 2);
  double low[kMmAngleBlock];
  for (double& v : low) v = 7.0;
  k(low, x.data(), 1);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(low[i], out[i]) << what;
  for (int i = 7; i < kMmAngleBlock; ++i) EXPECT_EQ(low[i], 7.0) << what;
  BlockFn f = [&](double* o, const double* y) { k(o, y, 2); };
  // Full 6x6 Hessian over (A, B) from the blocks.
  auto hess = [&](int p, int q) {
    if (p < q) std::swap(p, q);
    if (p < 3) return out[7 + packed_mm_kernels(p, q)];
    if (q >= 3) return out[22 + packed_mm_kernels(p - 3, q - 3)];
    return out[13 + 3 * (p - 3) + q];
  };
  DerivativeCheck c;
  for (int p = 0; p < 6; ++p) c.add(out[1 + p], central(f, x, p, 0, kMmAngleBlock));
  for (int p = 0; p < 6; ++p)
    for (int q = 0; q < 6; ++q) c.add(hess(p, q), central(f, x, q, 1 + p, kMmAngleBlock));
  c.expect(1e-7, what);
}

TEST(MmAngleKernels, DerivativesMatchCentralDifferences) {
  const Vec x = {1.9, 0.3, -0.2, -0.4, 1.7, 0.5, 0.1, -0.1, 0.2};
  const double c[4] = {0.3, -0.7, 0.45, 0.2};
  const double c2[4] = {-0.2, 0.5, 0.3, -0.6};
  check_angle([&](double* o, const double* y, int32_t n) { mm_kernel_angle_legendre(o, y, y + 3, y + 6, c, n); },
              x, "legendre");
  check_angle([&](double* o, const double* y, int32_t n) {
    mm_kernel_angle_radial(o, y, y + 3, y + 6, c, 1.1, 0.8, 1.6, 1.4, 3.4, 3.1, 2, 2, n); }, x, "radial");
  check_angle([&](double* o, const double* y, int32_t n) {
    mm_kernel_angle_radial(o, y, y + 3, y + 6, c, 1.1, 0.8, 1.6, 1.4, 3.4, 3.1, 0, 2, n); }, x, "radial one arm");
  double scratch[kMmAngleBlock];
  check_angle([&](double* o, const double* y, int32_t n) {
    mm_kernel_angle_pair(o, scratch, y, y + 3, y + 6, c, c2, 0.7, 1.1, 0.8, 1.6, 1.4, 3.4, 3.1, n); }, x, "pair 1");
  check_angle([&](double* o, const double* y, int32_t n) {
    mm_kernel_angle_pair(scratch, o, y, y + 3, y + 6, c, c2, 0.7, 1.1, 0.8, 1.6, 1.4, 3.4, 3.1, n); }, x, "pair 2");
}

TEST(MmAngleKernels, ValuesAtSpecialArrangements) {
  const double C[3] = {0.0, 0.0, 0.0};
  const double A[3] = {1.3, 0.0, 0.0};
  const double Lin[3] = {-0.8, 0.0, 0.0};
  const double Right[3] = {0.0, 0.0, 2.1};
  double o[kMmAngleBlock];
  const double p1[4] = {0.0, 1.0, 0.0, 0.0};
  const double p2[4] = {0.0, 0.0, 1.0, 0.0};
  mm_kernel_angle_legendre(o, A, Lin, C, p1, 1);
  EXPECT_NEAR(o[0], -1.0, 1e-15);
  mm_kernel_angle_legendre(o, A, Right, C, p2, 1);
  EXPECT_NEAR(o[0], -0.5, 1e-15);
  // Radial kinds other than 2 are the plain Legendre sum.
  const double c[4] = {0.3, -0.7, 0.45, 0.2};
  const double B[3] = {-0.4, 1.7, 0.5};
  double r[kMmAngleBlock];
  mm_kernel_angle_legendre(o, A, B, C, c, 2);
  mm_kernel_angle_radial(r, A, B, C, c, 1.0, 1.0, 1.0, 1.0, 9.0, 9.0, 0, 1, 2);
  for (int i = 0; i < kMmAngleBlock; ++i) EXPECT_NEAR(r[i], o[i], 1e-14) << i;
  // Kind 2 with an arm beyond its cut-off: everything 0.
  mm_kernel_angle_radial(r, A, B, C, c, 1.0, 1.0, 1.0, 1.0, 9.0, 1.5, 0, 2, 2);
  for (int i = 0; i < kMmAngleBlock; ++i) EXPECT_EQ(r[i], 0.0) << i;
  // Equal arms: the switched term vanishes but its gradient does not; it
  // changes sign when the arms are exchanged.
  const double E[3] = {0.0, 1.3, 0.0};
  const double cb[4] = {-0.2, 0.5, 0.3, -0.6};
  double o1[kMmAngleBlock], o2[kMmAngleBlock], s1[kMmAngleBlock], s2[kMmAngleBlock];
  mm_kernel_angle_pair(o1, o2, A, E, C, c, c, 0.9, 1.0, 1.0, 1.2, 1.2, 9.0, 9.0, 1);
  EXPECT_EQ(o2[0], 0.0);
  EXPECT_GT(std::fabs(o2[1]) + std::fabs(o2[4]), 1e-3);
  mm_kernel_angle_pair(o1, o2, A, B, C, c, cb, 0.9, 1.0, 1.0, 1.2, 1.2, 9.0, 9.0, 0);
  mm_kernel_angle_pair(s1, s2, B, A, C, c, cb, 0.9, 1.0, 1.0, 1.2, 1.2, 9.0, 9.0, 0);
  EXPECT_NEAR(o2[0], -s2[0], 1e-15);
  EXPECT_NEAR(o1[0], s1[0], 1e-15);
  // Translation: the C gradient (minus the sum) balances.
  mm_kernel_angle_radial(r, A, B, C, c, 1.0, 0.7, 1.0, 1.5, 9.0, 9.0, 2, 2, 1);
  double moved[3][3] = {{A[0] + 1e-4, A[1], A[2]}, {B[0] + 1e-4, B[1], B[2]}, {C[0] + 1e-4, C[1], C[2]}};
  double t[kMmAngleBlock];
  mm_kernel_angle_radial(t, moved[0], moved[1], moved[2], c, 1.0, 0.7, 1.0, 1.5, 9.0, 9.0, 2, 2, 0);
  EXPECT_NEAR(t[0], r[0], 1e-13);
}

// ------------------------------------------------- damped multipole blocks
// Checks the 10 blocks of size m written by k(out, A) against differences
// in A (the derivative blocks are derivatives in d = A - B).
void check_blocks(const std::function<void(double*, const double*, int32_t)>& k, int m, const Vec& A,
                  const std::string& what) {
  Vec out(10 * m);
  k(out.data(), A.data(), 2);
  Vec low(10 * m, 7.0);
  k(low.data(), A.data(), 1);
  for (int i = 0; i < 4 * m; ++i) EXPECT_EQ(low[i], out[i]) << what;
  for (int i = 4 * m; i < 10 * m; ++i) EXPECT_EQ(low[i], 7.0) << what;
  BlockFn f = [&](double* o, const double* x) { k(o, x, 2); };
  const int pq[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}};
  DerivativeCheck c;
  for (int i = 0; i < m; ++i) {
    for (int p = 0; p < 3; ++p) c.add(out[(1 + p) * m + i], central(f, A, p, i, 10 * m));
    for (int s = 0; s < 6; ++s)
      c.add(out[(4 + s) * m + i], central(f, A, pq[s][1], (1 + pq[s][0]) * m + i, 10 * m));
  }
  c.expect(1e-7, what);
}

TEST(MmMultipoleKernels, DerivativesMatchCentralDifferences) {
  const Vec A = {0.4, -0.3, 0.9};
  const double B[3] = {-0.7, 0.8, -0.5};
  // The damping factor itself for every kind.
  const int kinds[] = {1, -1, 2, 3, 4};
  for (int kind : kinds)
    for (int n : {0, 2}) {
      check_blocks([&](double* o, const double* x, int32_t order) {
        const double d[3] = {x[0] - B[0], x[1] - B[1], x[2] - B[2]};
        mm_damping_factor(o, d, 1.3, 1.6, 3.5, kind, n, order);
      }, 1, A, "factor kind " + std::to_string(kind) + " n " + std::to_string(n));
    }
  for (int kind : {0, 1, -1, 2, 3, 4})
    check_blocks([&](double* o, const double* x, int32_t order) {
      mm_damped_multipole_interaction(o, x, B, 1.1, 1.5, 3.8, kind, 2, 1, order);
    }, 15, A, "interaction kind " + std::to_string(kind));
  const double scales[3] = {0.5, -1.5, 2.0};
  check_blocks([&](double* o, const double* x, int32_t order) {
    mm_multipole_charge_blocks(o, x, B, scales, 0.9, 1.4, 3.9, 3, 3, order);
  }, 15, A, "charge blocks");
  const double ea[3] = {1.2, 0.7, 2.0};
  const double eb[2] = {0.8, 1.5};
  check_blocks([&](double* o, const double* x, int32_t order) {
    mm_multipole_charge_blocks_mean(o, x, B, ea, 1.4, 4.0, 1, 3, order);
  }, 15, A, "charge blocks mean");
  check_blocks([&](double* o, const double* x, int32_t order) {
    mm_multipole_pair_blocks(o, x, B, ea, eb, 4.0, 1, 1, 2, order);
  }, 24, A, "pair blocks");
}

TEST(MmMultipoleKernels, KindsAndGathering) {
  const double A[3] = {0.4, -0.3, 0.9};
  const double B[3] = {-0.7, 0.8, -0.5};
  const double d[3] = {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
  double raw[10 * 49], out[10 * 49];
  // Kind 0: exactly the undamped tensors.
  mm0_build_multipole_interaction_sh(raw, d, 3, 2, 2);
  mm_damped_multipole_interaction(out, A, B, 1.0, 1.0, 5.0, 0, 3, 2, 2);
  for (int i = 0; i < 10 * 35; ++i) EXPECT_EQ(out[i], raw[i]);
  // Kind -1 beyond the cut-off: all zero.
  mm_damped_multipole_interaction(out, A, B, 1.0, 0.0, 1.5, -1, 3, 2, 2);
  for (int i = 0; i < 10 * 35; ++i) EXPECT_EQ(out[i], 0.0);
  // The last kind with n = l1 + l2 removes the fall-off along a direction.
  const double Far[3] = {B[0] + 2.5 * d[0], B[1] + 2.5 * d[1], B[2] + 2.5 * d[2]};
  double far[10 * 49];
  mm_damped_multipole_interaction(out, A, B, 0.0, 0.0, 0.0, 4, 2, 1, 0);
  mm_damped_multipole_interaction(far, Far, B, 0.0, 0.0, 0.0, 4, 2, 1, 0);
  for (int i = 0; i < 15; ++i) EXPECT_NEAR(far[i], out[i], 1e-14 * std::fabs(out[i]) + 1e-15);
  // Null exponents: kind 1 is the undamped interaction.
  mm0_build_multipole_interaction_sh(raw, d, 2, 0, 0);
  mm_multipole_charge_blocks_mean(out, A, B, nullptr, 1.3, 4.0, 1, 2, 0);
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(out[3 + i], raw[i]);
  mm0_build_multipole_interaction_sh(raw, d, 1, 0, 0);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(out[i], raw[i]);
  // Both damping exponents 0 give exponent 0 rather than 0/0.
  const double zero[2] = {0.0, 0.0};
  mm_multipole_charge_blocks_mean(out, A, B, zero, 0.0, 4.0, 1, 1, 0);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(out[i], raw[i]);
  EXPECT_EQ(mm_mean_exponent(0.0, 0.0), 0.0);
  // Pair blocks: 8 x 3 matrices, element (row of B component, column of A).
  const double ea[1] = {1.2};
  const double eb[2] = {0.8, 1.5};
  mm_multipole_pair_blocks(out, A, B, ea, eb, 4.0, 1, 1, 2, 0);
  mm_damped_multipole_interaction(raw, A, B, mm_mean_exponent(1.2, 1.5), 0.0, 4.0, 1, 1, 2, 0);
  for (int m2 = 0; m2 < 5; ++m2)
    for (int m1 = 0; m1 < 3; ++m1) EXPECT_EQ(out[(3 + m2) * 3 + m1], raw[m1 + 3 * m2]);
}

// ------------------------------------------------------------ site routines
using mm_test::read_mmdata;

const char* kSites = R"($mmdata
ta
  1 H
  8 O
  6 C
fa { r0 }
 H 2.0
 O 0.8
qa { cq }
 H 1.5
 O 2.0
pa { h b nh }
 H 3.0 2.5 2
 O 6.0 1.0 1
$end
)";

TEST(MmSiteRoutines, RadiiAndPolarizabilities) {
  MmData* d = read_mmdata(kSites);
  ASSERT_NE(d, nullptr);
  const int32_t classes[3] = {0, 1, 0};
  double radii[3];
  EXPECT_EQ(mm_atom_radii(radii, classes, d, 3), -1);  // O: r0 0.8 gives 0.4
  EXPECT_DOUBLE_EQ(radii[0], 1.0);
  EXPECT_DOUBLE_EQ(radii[1], 0.4);
  const int32_t with_c[2] = {0, 2};  // C has no "fa" row
  EXPECT_EQ(mm_atom_radii(radii, with_c, d, 2), -3);
  const int32_t flags[3] = {1, 1, 0};
  double alpha[12], first[12], second[12];
  const double q0[3] = {0.0, 0.0, 0.0};
  ASSERT_EQ(mm_polarizability_tensors(alpha, first, second, q0, classes, flags, d, 3), 0);
  EXPECT_DOUBLE_EQ(alpha[0], 1.0);
  EXPECT_DOUBLE_EQ(alpha[6], 2.0);
  EXPECT_EQ(alpha[1], 0.0);
  EXPECT_DOUBLE_EQ(alpha[5], 1.0);
  // nh = 1 at x = cq: zero tensor; the power law and its derivatives.
  const double q[3] = {0.4, 2.0, 0.0};
  ASSERT_EQ(mm_polarizability_tensors(alpha, first, second, q, classes, flags, d, 3), 0);
  EXPECT_EQ(alpha[6], 0.0);
  auto law = [](double x) { return 1.0 * std::pow(1.0 - x / 1.5, 2.5); };
  EXPECT_NEAR(alpha[0], law(0.4), 1e-15);
  EXPECT_NEAR(first[0], (law(0.4 + 1e-5) - law(0.4 - 1e-5)) / 2e-5, 1e-8);
  EXPECT_NEAR(second[0], (law(0.4 + 1e-4) - 2 * law(0.4) + law(0.4 - 1e-4)) / 1e-8, 1e-5);
  EXPECT_NEAR(first[6], -1.0, 1e-15);
  // A flagged atom whose class lacks "pa" is reported.
  const int32_t flag_c[2] = {0, 1};
  EXPECT_EQ(mm_polarizability_tensors(alpha, nullptr, nullptr, q0, with_c, flag_c, d, 2), -2);
  mem_release(d);
}

TEST(MmSiteRoutines, ApplyAndDipoleConversions) {
  // Two flagged atoms among three; anisotropic tensors.
  const int32_t flags[3] = {1, 0, 1};
  const double alpha[12] = {1.0, 0.2, 2.0, 0.3, -0.1, 3.0, 0.5, 0.0, 0.5, 0.0, 0.0, 0.5};
  const double F[12] = {1, 2, 3, 4, 5, 6, -1, 0, 1, 2, 2, 2};  // two columns
  double out[12] = {};
  mm_apply_polarizability(alpha, F, nullptr, out, flags, 3, 2, 1, 2.0);
  EXPECT_DOUBLE_EQ(out[0], 2.0 * (1.0 * 1 + 0.2 * 2 + 0.3 * 3));
  EXPECT_DOUBLE_EQ(out[5], 2.0 * 0.5 * 6);
  EXPECT_DOUBLE_EQ(out[7], 2.0 * (0.2 * -1 + 2.0 * 0 - 0.1 * 1));
  double same[12];
  for (int i = 0; i < 12; ++i) same[i] = out[i];
  mm_apply_polarizability(alpha, F, nullptr, out, flags, 3, 2, -1, 1.0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], same[i]);
  // Mode 0: F_j . (alpha G) per column and atom.
  double dots[6] = {};
  mm_apply_polarizability(alpha, F, F, dots, flags, 3, 2, 0, 1.0);
  EXPECT_DOUBLE_EQ(dots[0], 1 * (1 + 0.4 + 0.9) + 2 * (0.2 + 4 - 0.3) + 3 * (0.3 - 0.2 + 9));
  EXPECT_EQ(dots[1], 0.0);
  EXPECT_DOUBLE_EQ(dots[2], 0.5 * (4 * 4 + 5 * 5 + 6 * 6));
  // Field to dipole components and back gives 3 F for a degree-1 atom.
  const int32_t degrees[3] = {1, 0, 2};
  const int32_t m = 3 + 8;
  double X[3 * 11];
  mm_field_to_dipole_matrix(X, degrees, m, 3);
  const double field[3] = {0.7, -1.1, 0.4};
  double M[11] = {};
  for (int j = 0; j < m; ++j)
    for (int c = 0; c < 3; ++c) M[j] += X[c * m + j] * field[c];
  double dipole[3] = {};
  mm_add_dipole_from_multipoles(dipole, M, degrees, 1);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(dipole[c], 3.0 * field[c], 1e-15);
  // The degree-1 solid harmonic of a unit charge: point matrix against the
  // dipole components agrees with the Cartesian field direction.
  const double pos[6] = {0.0, 0.0, 0.0, 1.0, 1.0, 1.0};
  const double pts[3] = {0.3, -0.4, 1.2};
  double inv[2];
  mm_inverse_distance_matrix(inv, pos, pts, 2, 1);
  EXPECT_DOUBLE_EQ(inv[0], 1.0 / 1.3);
  double pm[3 + 8];
  const int32_t deg2[2] = {1, 2};
  mm_multipole_point_matrix(pm, pos, pts, deg2, 2, 1);
  double ref[5];
  mm_damped_multipole_interaction(ref, pos + 3, pts, 0.0, 0.0, 0.0, 0, 2, 0, 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pm[6 + i], ref[i]);
  // Split coordinates and the plain sums.
  double split[6];
  mm_split_coordinates(split, pos, 2);
  EXPECT_EQ(split[1], 1.0);
  EXPECT_EQ(split[2], 0.0);
  const double qv[2] = {0.5, -2.0};
  double dp[3] = {1.0, 0.0, 0.0};
  mm_add_charge_dipole(dp, qv, pos, 2);
  EXPECT_DOUBLE_EQ(dp[0], -1.0);
  const double per_degree[2] = {1.5, 2.5};
  double Dm[64];
  for (double& x : Dm) x = 9.0;
  mm_build_degree_diagonal(Dm, per_degree, 2);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) EXPECT_EQ(Dm[8 * i + j], i != j ? 0.0 : i < 3 ? 1.5 : 2.5);
}

TEST(MmSiteRoutines, PrintFormat) {
  testing::internal::CaptureStdout();
  mm_print_charges_multipoles(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " q:\n s:\n");
  const char names[2][32] = {"O", "H"};
  const int32_t ids[2] = {8, 1};
  const double q[2] = {-0.5, 0.25};
  const double M[3] = {0.0, 0.3, -0.4};
  const double v[3] = {0.1, 0.2, -0.2};
  const double s[2] = {1.0, 2.0};
  const int32_t degrees[2] = {1, 0};
  const int32_t flags[2] = {1, 0};
  testing::internal::CaptureStdout();
  mm_print_charges_multipoles(names, ids, q, M, v, s, degrees, flags, 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " q:\n"
            "   1   8 O    -0.500000  0.0000  0.3000 -0.4000 |0.5000|\n"
            "                         0.1000  0.2000 -0.2000 |0.3000|\n"
            "   2   1 H     0.250000\n"
            " s:\n"
            "   1   8 O     1.000000\n"
            "   2   1 H     2.000000\n");
}

// ------------------------------------------------ bond-direction multipoles
const char* kBondMultipoles = R"($mmdata
ta
  1 H
  8 O
fa { r0 }
 H 5.0
 O 6.0
pb { c1 c2 c3 c1s c2s c3s a o k }
 O 1 H 0.3 -0.2 0.1 0.4 0.3 -0.2 1.1 1.8 0
 H 1 O 0.2 0.15 0.0 -0.3 0.2 0.1 0.9 1.9 0
 H 0 H 0.1 0.2 0.3 0.2 0.1 0.4 0.8 2.2 0
 O 0 H -0.1 0.25 0.05 0.1 -0.2 0.3 0.7 2.0 1
 H 0 O 0.05 0.1 0.2 0.3 0.1 0.2 0.6 2.1 0
vb { c1 c2 c3 a o k }
 O 1 H 0.3 -0.2 0.1 1.1 1.8 0
 H 1 O 0.2 0.15 0.0 0.9 1.9 0
 H 0 H 0.1 0.2 0.3 0.8 2.2 0
 O 0 H -0.1 0.25 0.05 0.7 2.0 1
 H 0 O 0.05 0.1 0.2 0.6 2.1 0
$end
)";

// Water with a fourth, non-bonded atom: O(L=3) bonded to H1(L=1) and H2(L=0),
// H3(L=2) in the pair list of every atom.
struct BondFixture {
  MmData* d = nullptr;
  int32_t n = 4;
  std::vector<int32_t> classes{1, 0, 0, 0}, degrees{3, 1, 0, 2};
  std::vector<int32_t> bond_offsets{0, 2, 3, 4, 4}, bond_partners{1, 2, 0, 0}, positions_of{1, 1, 1, 1};
  std::vector<int32_t> pair_offsets{0, 1, 3, 5, 8}, pair_partners{3, 2, 3, 1, 3, 0, 1, 2};
  Vec R{0.1, -0.2, 0.05, 1.7, 0.3, -0.1, -0.6, 1.6, 0.2, 0.4, -0.5, 2.6};
  int64_t T = 15 + 3 + 8;
  BondFixture() {
    d = read_mmdata(kBondMultipoles);
    if (!d) { ADD_FAILURE() << "model"; return; }
    EXPECT_EQ(mm_match_bond_rows(positions_of.data(), bond_partners.data(), bond_offsets.data(),
                                 classes.data(), d, n), 0);
  }
  ~BondFixture() { mem_release(d); }
  int32_t vb(double* M, double* g, double* h, double* dM, const double* phi, const double* x) const {
    return mm_bond_multipoles_vb(M, g, h, dM, phi, x, classes.data(), degrees.data(), bond_partners.data(),
                                 positions_of.data(), pair_partners.data(), bond_offsets.data(),
                                 pair_offsets.data(), d, n);
  }
  int32_t pb(double* M, double* dM, double* g, double* h, const double* phi, double* es, double* esr,
             const double* s, const double* dsdR, const double* x) const {
    return mm_bond_multipoles_pb(M, dM, g, h, phi, es, esr, s, dsdR, x, classes.data(), degrees.data(),
                                 bond_partners.data(), positions_of.data(), pair_partners.data(),
                                 bond_offsets.data(), pair_offsets.data(), d, n);
  }
};

TEST(MmBondMultipoles, DerivativesMatchCentralDifferences) {
  BondFixture f;
  ASSERT_NE(f.d, nullptr);
  const int n3 = 12;
  Vec phi(f.T);
  for (int64_t c = 0; c < f.T; ++c) phi[c] = std::sin(1.3 * c + 0.4);
  // s depends linearly on the coordinates: s = s0 + S R.
  Vec S(4 * n3), dsdR(n3 * 4);
  for (int i = 0; i < 4; ++i)
    for (int r = 0; r < n3; ++r) {
      S[i * n3 + r] = 0.1 * std::cos(0.7 * i + 1.1 * r);
      dsdR[r * 4 + i] = S[i * n3 + r];
    }
  auto s_of = [&](const double* x) {
    Vec s(4);
    for (int i = 0; i < 4; ++i) {
      s[i] = 0.3 - 0.2 * i;
      for (int r = 0; r < n3; ++r) s[i] += S[i * n3 + r] * x[r];
    }
    return s;
  };
  for (int which = 0; which < 2; ++which) {
    const std::string name = which == 0 ? "vb" : "pb";
    // out = E, gradient, Hessian (packed), M, dE/ds.
    const int64_t hsize = n3 * (n3 + 1) / 2;
    const int size = static_cast<int>(1 + n3 + hsize + f.T + 4);
    Vec dM(n3 * f.T, 0.0), esr(n3 * 4, 0.0);
    BlockFn eval = [&](double* out, const double* x) {
      for (int i = 0; i < size; ++i) out[i] = 0.0;
      double* g = out + 1;
      double* h = g + n3;
      double* M = h + hsize;
      double* es = M + f.T;
      if (which == 0) {
        EXPECT_EQ(f.vb(M, g, h, nullptr, phi.data(), x), 0);
      } else {
        const Vec s = s_of(x);
        EXPECT_EQ(f.pb(M, nullptr, g, h, phi.data(), es, nullptr, s.data(), nullptr, x), 0);
      }
      for (int64_t c = 0; c < f.T; ++c) out[0] += phi[c] * M[c];
    };
    Vec out(size);
    eval(out.data(), f.R.data());
    const Vec s = s_of(f.R.data());
    if (which == 0) f.vb(nullptr, nullptr, nullptr, dM.data(), nullptr, f.R.data());
    else f.pb(nullptr, dM.data(), nullptr, nullptr, phi.data(), nullptr, esr.data(), s.data(), dsdR.data(), f.R.data());
    DerivativeCheck c, m;
    for (int r = 0; r < n3; ++r) {
      // With pb, the gradient is at fixed s: remove the s path with dE/ds.
      double chain = 0.0;
      if (which == 1)
        for (int i = 0; i < 4; ++i) chain += out[1 + n3 + hsize + f.T + i] * dsdR[r * 4 + i];
      c.add(out[1 + r] + chain, central(eval, f.R, r, 0, size));
      for (int q = 0; q <= r; ++q)
        if (which == 0) c.add(out[1 + n3 + packed_mm_kernels(r, q)], central(eval, f.R, q, 1 + r, size));
      for (int64_t x = 0; x < f.T; ++x)
        m.add(dM[r * f.T + x], central(eval, f.R, r, static_cast<int>(1 + n3 + hsize + x), size));
    }
    c.expect(1e-7, name + " gradient/Hessian");
    m.expect(1e-7, name + " dM/dR");
    if (which == 0) {
      EXPECT_NE(out[0], 0.0);
      double sum[3] = {};
      for (int r = 0; r < n3; ++r) sum[r % 3] += out[1 + r];
      for (double v : sum) EXPECT_NEAR(v, 0.0, 1e-13);
    } else {
      // dE/ds against differences in s, and d2E/(ds dR) against the
      // gradient's differences in s.
      for (int i = 0; i < 4; ++i) {
        Vec sp = s, sm = s;
        sp[i] += 1e-4;
        sm[i] -= 1e-4;
        Vec Mp(f.T, 0.0), Mm(f.T, 0.0), gp(n3, 0.0), gm(n3, 0.0);
        f.pb(Mp.data(), nullptr, gp.data(), nullptr, phi.data(), nullptr, nullptr, sp.data(), nullptr, f.R.data());
        f.pb(Mm.data(), nullptr, gm.data(), nullptr, phi.data(), nullptr, nullptr, sm.data(), nullptr, f.R.data());
        double ep = 0.0, em = 0.0;
        for (int64_t x = 0; x < f.T; ++x) {
          ep += phi[x] * Mp[x];
          em += phi[x] * Mm[x];
        }
        EXPECT_NEAR(out[1 + n3 + hsize + f.T + i], (ep - em) / 2e-4, 1e-9) << i;
        for (int r = 0; r < n3; ++r) EXPECT_NEAR(esr[r * 4 + i], (gp[r] - gm[r]) / 2e-4, 1e-9) << i << " " << r;
      }
    }
  }
}

TEST(MmBondMultipoles, LimitsAndAgreement) {
  BondFixture f;
  ASSERT_NE(f.d, nullptr);
  // With s = 0 the "pb" rows give the "vb" multipoles.
  Vec Mv(f.T, 0.0), Mp(f.T, 0.0);
  const Vec zero(4, 0.0);
  f.vb(Mv.data(), nullptr, nullptr, nullptr, nullptr, f.R.data());
  f.pb(Mp.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, zero.data(), nullptr, f.R.data());
  for (int64_t c = 0; c < f.T; ++c) EXPECT_NEAR(Mp[c], Mv[c], 1e-15) << c;
  // The degree-0 atom H2 takes no columns; the O-H3 row (k = 1) depends on
  // the direction only: moving H3 out along O-H3 keeps O's share.
  Vec M1(f.T, 0.0), M2(f.T, 0.0);
  f.degrees = {3, 0, 0, 0};
  f.T = 15;
  f.bond_offsets = {0, 0, 0, 0, 0};
  f.pair_offsets = {0, 1, 1, 1, 1};
  f.vb(M1.data(), nullptr, nullptr, nullptr, nullptr, f.R.data());
  Vec R2 = f.R;
  for (int c = 0; c < 3; ++c) R2[9 + c] = f.R[c] + 1.7 * (f.R[9 + c] - f.R[c]);
  f.vb(M2.data(), nullptr, nullptr, nullptr, nullptr, R2.data());
  for (int c = 0; c < 15; ++c) EXPECT_NEAR(M2[c], M1[c], 1e-14) << c;
  EXPECT_NE(M1[0], 0.0);
  // A bonded pair (kind 3) beyond the cut-off contributes nothing.
  f.bond_offsets = {0, 1, 1, 1, 1};
  f.pair_offsets = {0, 0, 0, 0, 0};
  Vec far = f.R;
  far[3] = 9.0;
  Vec M3(15, 0.0);
  f.vb(M3.data(), nullptr, nullptr, nullptr, nullptr, far.data());
  for (double v : M3) EXPECT_EQ(v, 0.0);
}

}  // namespace
}  // namespace kelvane
