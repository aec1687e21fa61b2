// The moving frame of a curve with linearly changing curvature and constant
// torsion, summed as a power series in the arc length, with its derivatives
// by the three curve parameters.
#include "geometry/paths/paths.h"

namespace kelvane {

namespace {

// C = A M for 3 x 3 matrices (row after row) where A has the Frenet shape
// [[0, a, 0], [-a, 0, b], [0, -b, 0]].
inline void frenet_times(double* C, double a, double b, const double* M, double f) {
  for (int j = 0; j < 3; ++j) {
    C[j] = f * (a * M[3 + j]);
    C[3 + j] = f * (-a * M[j] + b * M[6 + j]);
    C[6 + j] = f * (-b * M[3 + j]);
  }
}
inline void frenet_times_add(double* C, double a, double b, const double* M, double f) {
  for (int j = 0; j < 3; ++j) {
    C[j] += f * (a * M[3 + j]);
    C[3 + j] += f * (-a * M[j] + b * M[6 + j]);
    C[6 + j] += f * (-b * M[3 + j]);
  }
}

}  // namespace

void path_frenet_frame(double* r, double* F, double* dr, double* dF, double kappa0, double kappa1,
                       double tau, double s) {
  // Ring of the three most recent terms M_k and (with derivatives) dM_k/dp.
  double M[3][9] = {}, D[3][3][9] = {};
  M[0][0] = M[0][4] = M[0][8] = 1.0;
  frenet_times(M[1], kappa0, tau, M[0], s);
  for (int i = 0; i < 9; ++i) F[i] = M[0][i] + M[1][i];
  r[0] = s;
  r[1] = kappa0 * s * s / 2.0;
  r[2] = 0.0;
  const bool derivatives = dr != nullptr;
  if (derivatives) {
    for (int i = 0; i < 9; ++i) dr[i] = 0.0;
    for (int i = 0; i < 27; ++i) dF[i] = 0.0;
    frenet_times(D[0][1], 1.0, 0.0, M[0], s);  // s E_k
    frenet_times(D[2][1], 0.0, 1.0, M[0], s);  // s E_t
    for (int i = 0; i < 9; ++i) {
      dF[i] = D[0][1][i];
      dF[18 + i] = D[2][1][i];
    }
    dr[1] = s * s / 2.0;
  }
  for (int k = 2; k <= 1024; ++k) {
    const int c = k % 3, p1 = (k - 1) % 3, p2 = (k - 2) % 3;
    const double f1 = s / k, f2 = s * s / k;
    frenet_times(M[c], kappa0, tau, M[p1], f1);
    frenet_times_add(M[c], kappa1, 0.0, M[p2], f2);
    const double rf = s / (k + 1);
    for (int i = 0; i < 9; ++i) F[i] += M[c][i];
    for (int j = 0; j < 3; ++j) r[j] += rf * M[c][j];
    if (derivatives) {
      for (int p = 0; p < 3; ++p) {
        double* d = D[p][c];
        frenet_times(d, kappa0, tau, D[p][p1], f1);
        frenet_times_add(d, kappa1, 0.0, D[p][p2], f2);
        if (p == 0) frenet_times_add(d, 1.0, 0.0, M[p1], f1);
        if (p == 1) frenet_times_add(d, 1.0, 0.0, M[p2], f2);
        if (p == 2) frenet_times_add(d, 0.0, 1.0, M[p1], f1);
        for (int i = 0; i < 9; ++i) dF[9 * p + i] += d[i];
        for (int j = 0; j < 3; ++j) dr[3 * p + j] += rf * d[j];
      }
    }
    if (k % 4 == 0) {
      double sum = 0.0;
      for (int i = 0; i < 9; ++i) sum += M[c][i] * M[c][i];
      if (sum <= 1e-32) break;
    }
  }
}

}  // namespace kelvane
