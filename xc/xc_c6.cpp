// C6 density kernels.
#include "xc/xc_c6.h"

#include <cmath>

namespace kelvane {

namespace {

constexpr double kPrefactor = 0.12975474056555453;
constexpr double kReduced = 0.02115606869923457;

// From u(rho, s) with s = a sigma rho^(-7/3): u, u_s, u_ss given, the
// record of derivatives by (rho, sigma).
void chain(double r[6], double rho, double s, double a, double u, double us, double uss,
           int order) {
  r[0] = u;
  if (order < 1) return;
  const double s_r = -(7.0 / 3) * s / rho, s_g = a;
  // Both callers pass a u that varies as rho^(1/4) at fixed s, which gives the factor 1/4 here and
  // (1/4)(-3/4) = -3/16 in u_rr. A kernel with another power of rho cannot use this function.
  const double u_r = u / (4 * rho);
  r[1] = u_r + us * s_r;
  r[2] = us * s_g;
  if (order < 2) return;
  const double u_rr = -3 * u / (16 * rho * rho), u_rs = us / (4 * rho);
  // 70/9 is (7/3)(10/3), from differentiating rho^(-7/3) twice. s is linear in sigma, so it has no
  // second sigma derivative and r[5] needs no us term.
  const double s_rr = (70.0 / 9) * s / (rho * rho), s_rg = -(7.0 / 3) * a / rho;
  r[3] = u_rr + 2 * u_rs * s_r + uss * s_r * s_r + us * s_rr;
  r[4] = u_rs * s_g + uss * s_r * s_g + us * s_rg;
  r[5] = uss * s_g * s_g;
}

// a = k 0.02115606869923457 rho^(-7/3) and s = a sigma.
double reduced_factor(double rho, double k) {
  // rho must be positive. For rho = 8 the bracket is (1/64)(1/2) = 1/128, which is 8^(-7/3).
  const double inv = 1 / rho;
  return k * kReduced * (inv * inv * std::cbrt(inv));
}

}  // namespace

void xc_c6_kernel_exp(double record[6], double rho, double sigma, double c, double k, int order) {
  const double a = reduced_factor(rho, k);
  const double s = a * sigma, s2 = s * s;
  const double u = kPrefactor * c * std::sqrt(std::sqrt(rho)) * std::exp(-s2 * s2);
  // Both s derivatives are polynomials in s times u, so the exponential is evaluated once.
  const double us = -4 * s2 * s * u;
  const double uss = (16 * s2 * s2 * s2 - 12 * s2) * u;
  chain(record, rho, s, a, u, us, uss, order);
}

void xc_c6_kernel_rational(double record[6], double rho, double sigma, double c, double k,
                           double p, int order) {
  const double a = reduced_factor(rho, k);
  const double s = a * sigma;
  const double d = 1 + std::pow(s, p);
  const double u = kPrefactor * c * std::sqrt(std::sqrt(rho)) / d;
  double us = 0, uss = 0;
  if (order >= 1) {
    const double sp1 = std::pow(s, p - 1);
    us = -p * sp1 * u / d;
    // u / d varies as d^(-2) at fixed rho, hence the factor 2 on the us term; the other term
    // differentiates s^(p-1).
    if (order >= 2) uss = -2 * p * sp1 * us / d - p * (p - 1) * std::pow(s, p - 2) * u / d;
  }
  chain(record, rho, s, a, u, us, uss, order);
}

void xc_c6_kernel_inverse_root(double* u, double rho, double sigma, double c, double k, double p) {
  const double inv2 = 1 / (rho * rho);
  // inv2 times its cube root is rho^(-8/3): for rho = 8, (1/64)(1/4) = 1/256.
  const double x = k * k * sigma * inv2 * std::cbrt(inv2);
  *u = c / std::sqrt(1 + std::pow(x, p));
}

void xc_c6_kernel_damped(double* u, double rho, double b, double c) {
  const double r2 = rho * rho;
  *u = 0.2957768467925179 * std::sqrt(std::sqrt(rho)) *
       std::pow(1 + 0.238732414637843 * c * b * b / (r2 * r2 * rho), -0.75);
}

}  // namespace kelvane
