// One-variable building blocks of the functional kernels, differentiated
// exactly through one-variable jets.
#include "xc/xc_forms.h"

#include <cmath>
#include <type_traits>

#include "xc/xc_forms_jet.h"

namespace kelvane {

using xc::Jet;

namespace {

// Calls fn with the order as a compile-time constant (orders above 3 as 3,
// below 0 as 0).
template <class Fn>
void by_order(int order, Fn&& fn) {
  if (order <= 0) {
    fn(std::integral_constant<int, 0>{});
  } else if (order == 1) {
    fn(std::integral_constant<int, 1>{});
  } else if (order == 2) {
    fn(std::integral_constant<int, 2>{});
  } else {
    fn(std::integral_constant<int, 3>{});
  }
}

// Jets carry Taylor coefficients, so entry k is multiplied by k! to give the plain derivative: a
// cubic coefficient of 0.5 is stored as a third derivative of 3. Entries above K keep whatever the
// caller had there.
template <int K>
void store(double* record, const Jet<1, K>& j) {
  const double factorial[4] = {1, 1, 2, 6};
  for (int k = 0; k <= K; ++k) record[k] = j.c[k] * factorial[k];
}

}  // namespace

double xc_pw92_g(double rs, double a, double alpha1, double beta1, double beta2, double beta3,
                 double beta4, double* first, double* second, double* third, int order) {
  // Filled only up to the order, which is why each copy below is guarded; pointers above the order
  // are never dereferenced.
  double r[4];
  const xc::Pw92Parameters p{a, alpha1, beta1, beta2, beta3, beta4};
  // k arrives as an integral_constant, so its type carries the order and Jet<1, k> is a valid
  // template argument.
  by_order(order, [&](auto k) {
    store(r, xc::pw92_g(Jet<1, k>::variable(0, rs), p));
  });
  if (order >= 1) *first = r[1];
  if (order >= 2) *second = r[2];
  if (order >= 3) *third = r[3];
  return r[0];
}

// Needs rs > 0, sqrt(rs) > x0 and 4c > b^2, or the logarithms and the square root of the form
// leave their domain.
double xc_vwn_form(double record[4], double rs, double a, double b, double c, double x0,
                   int order) {
  const xc::VwnParameters p{a, b, c, x0};
  by_order(order, [&](auto k) { store(record, xc::vwn_form(Jet<1, k>::variable(0, rs), p)); });
  return record[0];
}

void xc_spin_interpolation(double record[4], double zeta, int order) {
  by_order(order, [&](auto k) {
    store(record, xc::spin_interpolation(Jet<1, k>::variable(0, zeta)));
  });
}

void xc_spin_phi(double record[4], double zeta, int order) {
  by_order(order, [&](auto k) { store(record, xc::spin_phi(Jet<1, k>::variable(0, zeta))); });
}

void xc_lda_exchange_spin(double record[4], double r, int order) {
  // All orders reuse this root: c/r is r^(-2/3) and c/r^2 is r^(-5/3). At r = 8, c = 2 and c/r =
  // 0.25. Orders 2 and 3 divide by r and so need r > 0.
  const double c = std::cbrt(r);
  record[0] = -xc::kCx * r * c;
  if (order >= 1) record[1] = -1.2407009817988 * c;
  if (order >= 2) record[2] = -0.41356699393293334 * c / r;
  if (order >= 3) record[3] = 0.27571132928862224 * c / (r * r);
}

// The value of x alone picks the regime, so all derivatives come from the same branch: 0.1 takes
// the polynomial, 1 the closed form, 4 the series.
void xc_attenuation_factor(double record[4], double x, int order) {
  by_order(order, [&](auto k) {
    store(record, xc::attenuation_factor(Jet<1, k>::variable(0, x)));
  });
}

void xc_lda_exchange_attenuated(double record[4], double r, double length, int order) {
  by_order(order, [&](auto k) {
    // At r = 0 the scaled argument is infinite and the form returns a zero jet, so the record is
    // zero up to the order.
    store(record, xc::lda_exchange_attenuated(Jet<1, k>::variable(0, r), length));
  });
}

double xc_ein(double x) {
  constexpr double kEuler = 0.5772156649015329;
  // Written as a negation so that NaN also returns 0.
  if (!(x > 0)) return 0;
  if (x <= 2) {
    // Alternating series sum_k (-1)^(k+1) x^k / (k k!).
    double term = x, sum = x;
    for (int k = 2; k < 60; ++k) {
      // term keeps x^k/k! with its sign; the further 1/k goes into add alone, or the recurrence
      // would break. For x = 1, k = 2: term = -0.5, add = -0.25, sum = 0.75.
      term *= -x / k;
      const double add = term / k;
      sum += add;
      if (std::fabs(add) < 1e-17 * std::fabs(sum)) break;
    }
    return sum;
  }
  // Ein(x) = ln x + Euler's constant + E1(x); beyond 48, E1 is below 1e-22 and lost in rounding.
  if (x > 48) return std::log(x) + kEuler;
  // E1(x) by its continued fraction (modified Lentz), x > 2.
  const double tiny = 1e-300;
  // The huge starting c makes an / c negligible in the first step.
  double b = x + 1, c = 1 / tiny, d = 1 / b, h = d;
  for (int i = 1; i < 200; ++i) {
    const double an = -static_cast<double>(i) * i;
    b += 2;
    d = 1 / (an * d + b);
    c = b + an / c;
    const double del = c * d;
    h *= del;
    if (std::fabs(del - 1) < 1e-16) break;
  }
  return std::log(x) + kEuler + h * std::exp(-x);
}

double xc_two_spin_attenuated_g(double record[3], double a, double b, int order) {
  const double a2 = a * a, b2 = b * b;
  const double ea = std::exp(-a2), eb = std::exp(-b2);
  const double pa = 3.544907701811032 * std::erf(a), pb = 3.544907701811032 * std::erf(b);
  // G changes sign when a and b are exchanged, and is even in b.
  const double delta = xc_ein(a2) - xc_ein(b2);
  const double g = (2.0 / 3) * ((1 - 2 * a2 - 3 * b2) * ea - (1 - 2 * b2 - 3 * a2) * eb -
                                (a2 + 3 * b2) * a * pa + (3 * a2 + b2) * b * pb) +
                   a2 * a2 - b2 * b2 - 2 * a2 * b2 * delta;
  record[0] = g;
  if (order >= 1) {
    record[1] = 4 * a2 * a - 4 * a * b2 * (1 + delta) - 4 * a * (ea - eb) - 2 * (a2 + b2) * pa +
                4 * a * b * pb;
    record[2] = -4 * b2 * b + 4 * a2 * b * (1 - delta) + 4 * b * (eb - ea) + 2 * (a2 + b2) * pb -
                4 * a * b * pa;
  }
  return g;
}

double xc_two_spin_attenuated(double record[3], double r_alpha, double r_beta, double length,
                              int order) {
  const double ka = std::cbrt(r_alpha), kb = std::cbrt(r_beta);
  // Half of kKf times the length, so a and b are the half sum and half difference of the two
  // scaled Fermi wave vectors. b is negative when beta is the denser spin, which G allows.
  const double h = 1.948888544860377 * length;
  double g[3];
  xc_two_spin_attenuated_g(g, (ka + kb) * h, (ka - kb) * h, order);
  const double l2 = length * length;
  const double scale = -0.008062883608299872 / (l2 * l2);
  record[0] = g[0] * scale;
  if (order >= 1) {
    // Chain rule with dk/dr = k/(3r), 1/12 at r = 8. b falls as kb grows, hence the minus sign for
    // beta. Both densities must be nonzero here.
    record[1] = scale * (g[1] + g[2]) * h * ka / (3 * r_alpha);
    record[2] = scale * (g[1] - g[2]) * h * kb / (3 * r_beta);
  }
  return record[0];
}

}  // namespace kelvane
