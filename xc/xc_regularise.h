// Density regularisation ahead of the functional kernels: every spin density
// rho is replaced by a regularised density R (tending smoothly to a small
// positive floor c where rho is small) and every spin-density gradient is
// multiplied by a weight W (tending to 0 there), with the derivatives the
// chain rule needs.
//
// Plain mode: each spin by itself with the fixed scale t.
//   R record [R, R', R'', R''', R''''] (derivatives by rho, all five written)
//   W record [W, W', W'', W''']
// Two-spin mode: the scale t = t0 + s z^4 grows with the polarisation
//   z = (rho_a - rho_b)^2 / (c^2 + rho_a^2 + rho_b^2);
// the records of a spin then hold the derivatives by (own, other) density:
//   [v, d_o, d_x, d_oo, d_ox, d_xx, d_ooo, d_oox, d_oxx, d_xxx]
// (o = own spin, x = other spin); entries above the order are not written.
//
// A scale that is not positive (0, negative, not a number) means no
// regularisation: R = max(rho, c), W = 1 for rho > 0 and 0 otherwise, with
// derivatives 1 and 0 where R = rho. A floor c that is not positive is taken
// as 2^-50. Nothing here allocates.
#pragma once

namespace kelvane {

// Plain mode, one spin density rho with scale t and floor c.
void xc_regularised_density(double r[5], double rho, double t, double c);
void xc_gradient_weight(double w[4], double rho, double t);

// Two-spin mode: the four records of both spins up to `order` (0..3).
void xc_regularise_two_spin(double r_alpha[10], double r_beta[10], double w_alpha[10],
                            double w_beta[10], double rho_a, double rho_b, double t0, double s,
                            double c, int order);

// Pieces of the two-spin mode. Records of two variables use the layout
// [v, d1, d2, d11, d12, d22, d111, d112, d122, d222].
// z(rho_a, rho_b) with its derivatives; c2 is the squared floor.
void xc_regularise_polarisation(double z[10], double rho_a, double rho_b, double c2, int order);
// P = s z^4 with its derivatives by z: [P, P', P'', P'''].
void xc_regularise_power(double p[4], double z, double s, int order);
// Derivatives of P(z(rho_a, rho_b)) by (rho_a, rho_b).
void xc_regularise_scale_chain(double scale[10], const double p[4], const double z[10],
                               int order);
// R and W as functions of (rho, t), variables in that order.
void xc_regularised_density_scaled(double r[10], double rho, double t, double c, int order);
void xc_gradient_weight_scaled(double w[10], double rho, double t, int order);
// From per-spin records over (rho_s, t) to records over (own, other) density
// with t = t0 + scale(rho_a, rho_b).
void xc_regularise_chain(double out_alpha[10], double out_beta[10], const double alpha[10],
                         const double beta[10], const double scale[10], int order);

}  // namespace kelvane
