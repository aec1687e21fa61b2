// Real spherical harmonics of a direction by the Legendre recursion, with
// optional first and second partial derivatives (x, y, z treated as
// independent variables).
//
// Conventions differ from the solid harmonics of solid_harmonics.h: the
// Condon-Shortley phase is carried, and degree l occupies elements
// l^2 .. l^2 + 2l in the order m = -l .. +l (element (l, m) at l^2 + l + m;
// cosine type at +m, sine type at -m). On the unit sphere F_lm =
// sqrt(4 pi) Y_lm; for l = 1: F_1,-1 = -sqrt3 y, F_10 = sqrt3 z,
// F_1,+1 = -sqrt3 x.
//
// Every array holds (lmax+1)^2 doubles: F; Fx, Fy, Fz (order >= 1); Fxx, Fxy,
// Fyy, Fxz, Fyz, Fzz (order >= 2). Arrays not needed for the order may be
// null and are not touched. A negative lmax returns at once.
#pragma once

namespace kelvane {

void ang_direction_harmonics(double* F, double* Fx, double* Fy, double* Fz, double* Fxx, double* Fxy, double* Fyy,
                             double* Fxz, double* Fyz, double* Fzz, double x, double y, double z, int lmax,
                             int order);

}  // namespace kelvane
