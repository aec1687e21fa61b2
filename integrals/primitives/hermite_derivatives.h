// Derivatives of a one-dimensional Gaussian product with respect to the
// coordinates of its two centres, expanded in Hermite functions about the same
// product centre.
//
// Each member reads a HermiteCoeffTable E (from prim_hermite_coeffs) and
// writes a table of the same layout (t + 46 i + 1058 j) holding, for rows
// 0 <= i <= imax, 0 <= j <= jmax, the expansion of
//   d^(kA+kB) / dA^kA dB^kB  [ (x-A)^i (x-B)^j exp(-alpha (x-A)^2 - beta (x-B)^2) ]
// with the Gaussian prefactor exp(-(alpha beta/p)(A-B)^2) left out, as in E.
// Row (i, j) is filled for t = 0..i+j+k (k = kA+kB) and holds explicit zeros
// at t = i+j+k+1 .. i+j+4, so every row reads as valid over t = 0..i+j+4.
// Nothing else of out is touched.
//
// E must be filled up to i <= imax + kA and j <= jmax + kB (callers fill it
// once with la+1, lb+1 for first derivatives, la+2, lb+2 for second and mixed
// third ones). out and E must be distinct. Nothing is validated.
#pragma once

namespace kelvane {

// d/dA: 2 alpha E(i+1, j) - i E(i-1, j).
void prim_gauss_deriv_a1(double* out, const double* E, int imax, int jmax, double alpha);
// d2/dA2.
void prim_gauss_deriv_a2(double* out, const double* E, int imax, int jmax, double alpha);
// d/dB (beta is the exponent of the second centre).
void prim_gauss_deriv_b1(double* out, const double* E, int imax, int jmax, double beta);
// d2/dB2.
void prim_gauss_deriv_b2(double* out, const double* E, int imax, int jmax, double beta);
// d2/dA dB.
void prim_gauss_deriv_a1b1(double* out, const double* E, int imax, int jmax, double alpha, double beta);
// d3/dA2 dB.
void prim_gauss_deriv_a2b1(double* out, const double* E, int imax, int jmax, double alpha, double beta);
// d3/dA dB2.
void prim_gauss_deriv_a1b2(double* out, const double* E, int imax, int jmax, double alpha, double beta);

// Fourth order, mixed: d4/dA3 dB, d4/dA2 dB2, d4/dA dB3 (E filled up to
// imax + 3, jmax + 1; imax + 2, jmax + 2; imax + 1, jmax + 3). Every entry of
// a row up to t = i+j+4 is written.
void prim_gauss_deriv_a3b1(double* out, const double* E, int imax, int jmax, double alpha, double beta);
void prim_gauss_deriv_a2b2(double* out, const double* E, int imax, int jmax, double alpha, double beta);
void prim_gauss_deriv_a1b3(double* out, const double* E, int imax, int jmax, double alpha, double beta);

}  // namespace kelvane
