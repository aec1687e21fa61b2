// F_l0 = sqrt(2l+1) P_l(z); F_l,+-m = N_lm Phat_lm(z) (Re, Im)[(x + iy)^m],
// N_lm = sqrt(2 (2l+1) (l-m)!/(l+m)!), Phat_lm = P_l^m / (1 - z^2)^(m/2)
// (Phat_mm = (-1)^m (2m-1)!!). For each m the Legendre values and their first
// and second z-derivatives are built upwards in l in the +m slots of F, Fz
// and Fzz, then replaced by the products with the normalisation and the
// azimuthal factors.
#include "integrals/angular/direction_harmonics.h"

#include <cmath>

namespace kelvane {

void ang_direction_harmonics(double* F, double* Fx, double* Fy, double* Fz, double* Fxx, double* Fxy, double* Fyy,
                             double* Fxz, double* Fyz, double* Fzz, double x, double y, double z, int lmax,
                             int order) {
  if (lmax < 0) return;
  const bool d1 = order >= 1, d2 = order >= 2;
  auto at = [](int l, int m) { return l * l + l + m; };
  double pmm = 1.0;
  // azimuthal factors of m, m-1 and m-2
  double A = 1.0, B = 0.0, A1 = 0.0, B1 = 0.0, A2 = 0.0, B2 = 0.0;
  double ratio = 1.0;  // 1/(2m)!
  for (int m = 0; m <= lmax; ++m) {
    if (m > 0) {
      pmm *= 1 - 2 * m;
      A2 = A1, B2 = B1;
      A1 = A, B1 = B;
      A = x * A1 - y * B1;
      B = y * A1 + x * B1;
      ratio /= static_cast<double>(2 * m - 1) * (2 * m);
    }
    // Legendre values (P), z-derivatives (D) and second z-derivatives (E)
    F[at(m, m)] = pmm;
    if (d1) Fz[at(m, m)] = 0.0;
    if (d2) Fzz[at(m, m)] = 0.0;
    if (m < lmax) {
      F[at(m + 1, m)] = (2 * m + 1) * z * pmm;
      if (d1) Fz[at(m + 1, m)] = (2 * m + 1) * pmm;
      if (d2) Fzz[at(m + 1, m)] = 0.0;
    }
    for (int l = m + 2; l <= lmax; ++l) {
      const double inv = 1.0 / (l - m);
      const double p1 = F[at(l - 1, m)], p2 = F[at(l - 2, m)];
      F[at(l, m)] = ((2 * l - 1) * z * p1 - (l + m - 1) * p2) * inv;
      if (d1) {
        const double q1 = Fz[at(l - 1, m)], q2 = Fz[at(l - 2, m)];
        Fz[at(l, m)] = ((2 * l - 1) * (z * q1 + p1) - (l + m - 1) * q2) * inv;
        if (d2)
          Fzz[at(l, m)] = ((2 * l - 1) * (z * Fzz[at(l - 1, m)] + 2 * q1) - (l + m - 1) * Fzz[at(l - 2, m)]) * inv;
      }
    }
    // partial derivatives of the azimuthal factors
    const double c1 = m, c2 = static_cast<double>(m) * (m - 1);
    const double Ax = c1 * A1, Ay = -c1 * B1, Bx = c1 * B1, By = c1 * A1;
    const double Axx = c2 * A2, Axy = -c2 * B2, Ayy = -c2 * A2;
    const double Bxx = c2 * B2, Bxy = c2 * A2, Byy = -c2 * B2;
    double r = ratio;
    for (int l = m; l <= lmax; ++l) {
      if (l > m) r *= static_cast<double>(l - m) / (l + m);
      const int p = at(l, m), n = at(l, -m);
      const double P = F[p];
      const double D = d1 ? Fz[p] : 0.0;
      const double E = d2 ? Fzz[p] : 0.0;
      if (m == 0) {
        const double N = std::sqrt(2.0 * l + 1);
        F[p] = N * P;
        if (d1) Fx[p] = 0.0, Fy[p] = 0.0, Fz[p] = N * D;
        if (d2) Fxx[p] = 0.0, Fxy[p] = 0.0, Fyy[p] = 0.0, Fxz[p] = 0.0, Fyz[p] = 0.0, Fzz[p] = N * E;
        continue;
      }
      const double N = std::sqrt(2.0 * (2 * l + 1) * r);
      const double NP = N * P, ND = N * D;
      F[p] = NP * A;
      F[n] = NP * B;
      if (d1) {
        Fx[p] = NP * Ax, Fy[p] = NP * Ay, Fz[p] = ND * A;
        Fx[n] = NP * Bx, Fy[n] = NP * By, Fz[n] = ND * B;
      }
      if (d2) {
        Fxx[p] = NP * Axx, Fxy[p] = NP * Axy, Fyy[p] = NP * Ayy;
        Fxz[p] = ND * Ax, Fyz[p] = ND * Ay, Fzz[p] = N * E * A;
        Fxx[n] = NP * Bxx, Fxy[n] = NP * Bxy, Fyy[n] = NP * Byy;
        Fxz[n] = ND * Bx, Fyz[n] = ND * By, Fzz[n] = N * E * B;
      }
    }
  }
}

}  // namespace kelvane
