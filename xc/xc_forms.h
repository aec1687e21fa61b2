// One-variable building blocks of the functional kernels: the interpolation
// forms of the local correlation (PW92, VWN), the spin interpolation
// functions, the local exchange factors (plain and error-function
// attenuated), the entire exponential integral and the two-spin attenuated
// exchange. Records hold [value, first, second, third derivative]; entries
// above the order are not written.
#pragma once

namespace kelvane {

// Perdew-Wang 1992 interpolation G(rs) with its rs derivatives.
double xc_pw92_g(double rs, double a, double alpha1, double beta1, double beta2, double beta3,
                 double beta4, double* first, double* second, double* third, int order);

// Vosko-Wilk-Nusair interpolation eps(rs); returns eps, the record gets
// [eps, d/drs, d2/drs2, d3/drs3].
double xc_vwn_form(double record[4], double rs, double a, double b, double c, double x0,
                   int order);

// Spin interpolation D(zeta) = (1+zeta)^(4/3) + (1-zeta)^(4/3) - 2 and
// phi(zeta) = ((1+zeta)^(2/3) + (1-zeta)^(2/3)) / 2, each kept
// differentiable at zeta = +-1 by a 1e-24 under the roots.
void xc_spin_interpolation(double record[4], double zeta, int order);
void xc_spin_phi(double record[4], double zeta, int order);

// Local exchange of one spin, -Cx r^(4/3), with its r derivatives.
void xc_lda_exchange_spin(double record[4], double r, int order);
// Attenuation function F(x) of local exchange with an error-function
// screened interaction, with its x derivatives.
void xc_attenuation_factor(double record[4], double x, int order);
// Short-range local exchange of one spin at attenuation length R.
void xc_lda_exchange_attenuated(double record[4], double r, double length, int order);

// Ein(x) = integral from 0 to x of (1 - e^-t)/t dt; 0 for x < 0.
double xc_ein(double x);

// Two-spin attenuated exchange: G(a, b) with [G, G_a, G_b], and the energy
// density E(r_alpha, r_beta) with [E, dE/dr_alpha, dE/dr_beta] (order 0 or 1).
double xc_two_spin_attenuated_g(double record[3], double a, double b, int order);
double xc_two_spin_attenuated(double record[3], double r_alpha, double r_beta, double length,
                              int order);

}  // namespace kelvane
