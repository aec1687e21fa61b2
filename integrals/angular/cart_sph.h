// Cartesian-to-spherical transforms of shells up to l = 9.
//
// A Cartesian vector of degree l holds (l+1)(l+2)/2 plain monomials in the
// order of the Cartesian component tables; a spherical vector holds the 2l+1
// real solid harmonics S_lm = sqrt(2l+1) C_lm (Racah, no Condon-Shortley
// phase) in the order m = 0, +1, -1, ..., +l, -l. U_l is the matrix with
// S_lm = sum_k U_l[k][m] x component k; D_l = (U_l^T U_l)^-1 U_l^T.
#pragma once

#include <cstdint>

namespace kelvane {

// SphTransformMode
enum : int32_t {
  kSphForward = 0,    // sph = U^T cart
  kSphBackward = 1,   // cart = U sph
  kSphDual = -2,      // sph = D cart
};

// Argument order is always (Cartesian, spherical, l, mode), whichever is the
// output. Any other mode, or l outside 0..9, writes nothing.
void ang_cart_sph_block(double* cart, double* sph, int32_t l, int32_t mode);

// Pair block: Cartesian element (i, j) at j n_c(la) + i, spherical (mu, nu) at
// nu (2la+1) + mu. Mode 0: both indices forward; mode -2: first index dual,
// second forward; mode 1: both backward. la, lb in 0..9. Uses static work
// storage (not re-entrant).
void ang_cart_sph_pair(double* cart, double* sph, int32_t la, int32_t lb, int32_t mode);

}  // namespace kelvane
