// The soft spherical wall of the sampling tasks, its pressure, the radius of
// a target pressure, and the harmonic sphere of DYNAMIC.
#include <cmath>
#include <cstdio>

#include "geometry/dynamics/dyn_support.h"
#include "geometry/dynamics/dynamics.h"

namespace kelvane {

using namespace dyn;

// Gives the energy and its first and second derivatives in the depth d, for a unit force constant.
// With b = 2 and d = 1, c is 1 and the results are 1, 3 and 8, against 0.5, 1 and 1 for the
// harmonic form that b <= 0 selects. The energy grows without bound as d approaches b from below.
void dyn_wall_profile(double* w, double d, double b) {
  if (d <= 0.0) {
    w[0] = w[1] = w[2] = 0.0;
  } else if (b > 0.0 && d < b) {
    const double c = b - d;
    w[0] = d * d * b / (2.0 * c);
    w[1] = b * d * (b - 0.5 * d) / (c * c);
    const double r = b / c;
    w[2] = r * r * r;
  } else {
    w[0] = 0.5 * d * d;
    w[1] = d;
    w[2] = 1.0;
  }
}

// Returns the energy and its first and second derivatives in the radius R. As d = r - R, the first
// derivative changes sign and the second does not, hence the subtraction for du alone.
void dyn_wall_energy(double* sums, double* gradient, const double* xyz, const double* centre, double R,
                     double b, double h, int32_t natom) {
  double u = 0.0, du = 0.0, d2u = 0.0;
  if (gradient != nullptr)
    for (int32_t i = 0; i < 3 * natom; ++i) gradient[i] = 0.0;
  for (int32_t a = 0; a < natom; ++a) {
    const double dx[3] = {xyz[3 * a] - centre[0], xyz[3 * a + 1] - centre[1], xyz[3 * a + 2] - centre[2]};
    const double r = norm(dx, 3);
    const double d = r - R;
    // Atoms inside or on the sphere contribute nothing. For R >= 0 this also guarantees r > 0 for
    // the division in the gradient.
    if (!(d > 0.0)) continue;
    double w[3];
    dyn_wall_profile(w, d, b);
    u += w[0];
    du -= w[1];
    d2u += w[2];
    if (gradient != nullptr)
      for (int c = 0; c < 3; ++c) gradient[3 * a + c] = h * w[1] * dx[c] / r;
  }
  sums[0] = h * u;
  sums[1] = h * du;
  sums[2] = h * d2u;
}

void dyn_wall_volume_terms(WallTerms* out, double* gradient, const double* xyz, const double* centre, double V,
                           double b, double h, int32_t natom) {
  *out = WallTerms{};
  // No sphere: no wall (the pressure would divide by a zero area).
  if (!(V > 0.0)) {
    // dyn_wall_energy normally clears the gradient, but this path returns before calling it.
    if (gradient != nullptr)
      for (int32_t i = 0; i < 3 * natom; ++i) gradient[i] = 0.0;
    return;
  }
  const double R = std::cbrt(3.0 * V / kFourPi);
  double s[3];
  dyn_wall_energy(s, gradient, xyz, centre, R, b, h, natom);
  // The area is also dV/dR, so dividing by it turns radius derivatives into volume derivatives: q
  // is -dU/dV and d2 is the second derivative of U in V. The term with 2/R comes from the change
  // of A with R.
  const double A = kFourPi * R * R;
  out->u = s[0];
  out->q = -s[1] / A;
  out->d2 = (s[2] - 2.0 * s[1] / R) / (A * A);
}

// Searches for the radius at which the wall pressure equals P0. On return q holds the volume of
// that sphere, not a pressure as in dyn_wall_volume_terms.
void dyn_wall_radius_for_pressure(WallTerms* out, double* gradient, const double* xyz, const double* centre,
                                  double P0, double b, double h, int32_t natom) {
  if (!(h > 0.0) || !(P0 > 0.0))
    stop("\n the constant-pressure wall needs a positive force constant and pressure (hb=%g, pb=%g)\n", h, P0);
  double rmax = 0.0;
  for (int32_t a = 0; a < natom; ++a) {
    const double dx[3] = {xyz[3 * a] - centre[0], xyz[3 * a + 1] - centre[1], xyz[3 * a + 2] - centre[2]};
    rmax = std::fmax(rmax, norm(dx, 3));
  }
  if (!(rmax > 0.0)) stop("\n the constant-pressure wall: every atom sits at the centre of the wall\n");
  auto pressure = [&](double R, double* dPdR) {
    double s[3];
    dyn_wall_sum(s, xyz, centre, R, b, h, natom);
    const double A = kFourPi * R * R;
    if (dPdR != nullptr) *dPdR = (2.0 * s[1] / R - s[2]) / A;
    return -s[1] / A;
  };
  // For the farthest atom alone in a harmonic wall, pressure P0 means kappa R^2 + R = rmax, and
  // the square root solves this. With kappa = 1 and rmax = 2 it gives R = 1.
  const double kappa = kFourPi * P0 / h;
  double r_lo = std::fmin((std::sqrt(1.0 + 4.0 * kappa * rmax) - 1.0) / (2.0 * kappa), rmax - b);
  // The bracket stays on the positive radii.
  if (!(r_lo > 0.0)) r_lo = 0.5 * ((std::sqrt(1.0 + 4.0 * kappa * rmax) - 1.0) / (2.0 * kappa));
  // At rmax no atom lies outside the sphere, so this end has zero pressure, below P0.
  double r_hi = rmax;
  double p_lo = pressure(r_lo, nullptr), p_hi = pressure(r_hi, nullptr);
  double R = (p_lo - P0 < P0 - p_hi) ? r_lo : r_hi;
  double delta = 0.0;
  int32_t evaluations = 0;
  bool secant = true;
  for (;;) {
    if (secant) {
      delta = p_hi != p_lo ? (P0 - p_lo) * (r_hi - r_lo) / (p_hi - p_lo) + r_lo - R : 0.0;
      // A step shorter than a quarter of the bracket is replaced by a move to the midpoint. On a
      // bracket from 4 to 8, a step of 0.3 becomes a move to 6.
      if ((r_hi - r_lo) / 4.0 > std::fabs(delta)) delta = 0.5 * (r_hi + r_lo) - R;
      R += delta;
    }
    if (++evaluations > 33) {
      std::printf("itp=%2d\n", 33);
      stop("\n the constant-pressure wall: no radius found for the pressure %g\n", P0);
    }
    double dP = 0.0;
    const double P = pressure(R, &dP);
    // The end on the same side of P0 is replaced, so r_lo keeps the higher pressure and r_hi the
    // lower.
    if (P > P0)
      r_lo = R, p_lo = P;
    else
      r_hi = R, p_hi = P;
    if (std::fabs(delta) <= 1e-8) break;
    secant = true;
    if (dP < 0.0) {
      const double newton = (P0 - P) / dP;
      // A Newton step is taken only if it lands in the bracket; otherwise the next pass falls back
      // to the secant or midpoint.
      if (R + newton >= r_lo && R + newton <= r_hi) {
        delta = newton;
        R += delta;
        secant = false;
      }
    }
  }
  double s[3];
  dyn_wall_energy(s, gradient, xyz, centre, R, b, h, natom);
  out->u = s[0];
  out->q = kFourPi * R * R * R / 3.0;
  out->d2 = 0.0;
}

// Energy and gradient are added to what the caller passes in, while dUdR is set afresh. The box
// holds the centre, the radius and the force constant, in that order; without a positive force
// constant only dUdR is written.
void dyn_box_wall(double* energy, double* gradient, double* dUdR, const double* xyz, const double* box,
                  int32_t natom) {
  *dUdR = 0.0;
  const double R = box[3], k = box[4];
  if (!(k > 0.0)) return;
  for (int32_t a = 0; a < natom; ++a) {
    const double dx[3] = {xyz[3 * a] - box[0], xyz[3 * a + 1] - box[1], xyz[3 * a + 2] - box[2]};
    const double r = norm(dx, 3);
    if (!(r > R)) continue;
    *energy += 0.5 * k * (r - R) * (r - R);
    *dUdR -= k * (r - R);
    for (int c = 0; c < 3; ++c) gradient[3 * a + c] += k * (r - R) * dx[c] / r;
  }
}

}  // namespace kelvane
