// Placement of one atom from z-matrix values.
#include <cmath>

#include "molecule/molecule.h"

namespace kelvane {

namespace {

double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void cross3(double* c, const double* a, const double* b) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

// Unit vector from B to A; false when the points coincide.
bool unit_from(double* u, const double* B, const double* A) {
  double d[3] = {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
  double r = std::sqrt(dot3(d, d));
  if (!(r > 0.0)) return false;
  for (int x = 0; x < 3; ++x) u[x] = d[x] / r;
  return true;
}

double distance3(const double* a, const double* b) {
  double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return std::sqrt(dot3(d, d));
}

// Cosine of the angle at B of a triangle with sides r (to P), ab (to A) and
// s (P to A), clamped into [-1, 1].
double clamped_cosine(double r, double ab, double s) {
  double c = (r * r + ab * ab - s * s) / (2.0 * r * ab);
  if (c > 1.0) c = 1.0;
  if (c < -1.0) c = -1.0;
  return c;
}

}  // namespace

int32_t mol_place_distance_angle_dihedral(double* P, const double* B, const double* A,
                                          const double* D, double r, double theta,
                                          double phi) {
  const double ct = std::cos(theta), st = std::sin(theta);
  if (!D) {
    double z = B[2] > A[2] ? B[2] - r * ct : B[2] + r * ct;
    P[0] = B[0] + r * st;
    P[1] = B[1];
    P[2] = z;
    return 0;
  }
  double u[3];
  if (!unit_from(u, B, A)) return -1;
  if (ct == -1.0) {
    for (int x = 0; x < 3; ++x) P[x] = B[x] - r * u[x];
    return 0;
  }
  double w[3] = {D[0] - A[0], D[1] - A[1], D[2] - A[2]};
  double wu = dot3(w, u);
  double v[3] = {w[0] - wu * u[0], w[1] - wu * u[1], w[2] - wu * u[2]};
  double vn = std::sqrt(dot3(v, v));
  if (!(vn > 1e-8 * std::sqrt(dot3(w, w)))) {
    // D lies on the line A-B: only a position on that line is defined.
    if (st != 0.0) return -1;
    for (int x = 0; x < 3; ++x) P[x] = B[x] + r * ct * u[x];
    return 0;
  }
  for (int x = 0; x < 3; ++x) v[x] /= vn;
  double uv[3];
  cross3(uv, u, v);
  const double cp = std::cos(phi), sp = std::sin(phi);
  for (int x = 0; x < 3; ++x) P[x] = B[x] + r * (ct * u[x] + st * (cp * v[x] + sp * uv[x]));
  return 0;
}

int32_t mol_place_two_distances_dihedral(double* P, const double* B, const double* A,
                                         const double* D, double r, double s, double phi) {
  double ab = distance3(A, B);
  if (!(ab > 0.0) || !(r > 0.0)) return -1;
  return mol_place_distance_angle_dihedral(P, B, A, D, r, std::acos(clamped_cosine(r, ab, s)),
                                           phi);
}

int32_t mol_place_distance_two_angles(double* P, const double* B, const double* A,
                                      const double* D, double r, double theta1,
                                      double theta2) {
  double u[3], w[3];
  if (!unit_from(u, B, A) || !unit_from(w, B, D)) return -1;
  double c = dot3(u, w);
  double s2 = 1.0 - c * c;
  if (!(s2 > 1e-16)) return -1;  // A, B and D on one line
  double s = std::sqrt(s2);
  double v[3] = {(w[0] - c * u[0]) / s, (w[1] - c * u[1]) / s, (w[2] - c * u[2]) / s};
  double c1 = std::cos(theta1);
  double e = (std::cos(theta2) - c * c1) / s;
  double h = 1.0 - c1 * c1 - e * e;
  if (h < 0.0) {
    // Rounding of an in-plane position may leave a tiny negative remainder;
    // anything larger means that the two angles cannot both hold.
    if (h < -1e-10) return -1;
    h = 0.0;
  }
  double uv[3];
  cross3(uv, u, v);
  double g = std::sqrt(h);
  for (int x = 0; x < 3; ++x) P[x] = B[x] + r * (c1 * u[x] + e * v[x] + g * uv[x]);
  return 0;
}

int32_t mol_place_three_distances(double* P, const double* B, const double* A, const double* D,
                                  double r, double s, double t) {
  double ab = distance3(A, B), db = distance3(D, B);
  if (!(ab > 0.0) || !(db > 0.0) || !(r > 0.0)) return -1;
  return mol_place_distance_two_angles(P, B, A, D, r, std::acos(clamped_cosine(r, ab, s)),
                                       std::acos(clamped_cosine(r, db, t)));
}

}  // namespace kelvane
