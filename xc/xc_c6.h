// Point kernels of the C6 (dispersion) term: the local "C6 density" u of the
// total density rho and its squared gradient norm sigma. Records are
// [u, du/drho, du/dsigma, d2u/drho2, d2u/drho dsigma, d2u/dsigma2]; order 0
// writes [0], order 1 also [1] and [2], order 2 or more all six.
#pragma once

namespace kelvane {

// u = 0.12975474056555453 c rho^(1/4) exp(-s^4), s = k 0.02115606869923457 sigma rho^(-7/3).
void xc_c6_kernel_exp(double record[6], double rho, double sigma, double c, double k, int order);
// u = 0.12975474056555453 c rho^(1/4) / (1 + s^p).
void xc_c6_kernel_rational(double record[6], double rho, double sigma, double c, double k,
                           double p, int order);
// u = c (1 + (k^2 sigma rho^(-8/3))^p)^(-1/2), value only.
void xc_c6_kernel_inverse_root(double* u, double rho, double sigma, double c, double k, double p);
// u = 0.2957768467925179 rho^(1/4) (1 + 0.238732414637843 c b^2 rho^-5)^(-3/4), value only.
void xc_c6_kernel_damped(double* u, double rho, double b, double c);

}  // namespace kelvane
