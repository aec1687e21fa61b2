// The moving frame of a curve with linearly changing curvature and constant
// torsion, summed as a power series in the arc length (piece by piece for
// long or strongly bent arcs), with its derivatives
// by the three curve parameters.
#include <cmath>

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

// The power series of one piece of arc (see path_frenet_frame).
void frenet_series(double* r, double* F, double* dr, double* dF, double kappa0, double kappa1, double tau,
                   double s) {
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

// Largest arc "size" summed in one piece: beyond it the terms of the
// series grow before they fall and cancel to rounding noise (and overflow
// to NaN for large curvatures).
constexpr double kPieceSize = 2.0;

}  // namespace

void path_frenet_frame(double* r, double* F, double* dr, double* dF, double kappa0, double kappa1,
                       double tau, double s) {
  const double size = std::fabs(s) * (std::fabs(kappa0) + std::fabs(kappa1 * s) + std::fabs(tau));
  if (!(size > kPieceSize) || !std::isfinite(size)) {
    frenet_series(r, F, dr, dF, kappa0, kappa1, tau, s);
    return;
  }
  // Pieces of the arc, each summed from its own start frame: piece i starts
  // at t_i with curvature kappa0 + kappa1 t_i, and its frame and position
  // (rows in the piece's start frame) are carried into the first frame:
  // F := F_l F, r := r + r_l F; derivatives by the chain rule, with
  // d(kappa0 + kappa1 t_i)/dkappa1 = t_i.
  const int32_t pieces = static_cast<int32_t>(std::ceil(size / kPieceSize));
  const double h = s / pieces;
  const bool derivatives = dr != nullptr;
  double Fc[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, rc[3] = {0, 0, 0}, drc[9] = {}, dFc[27] = {};
  for (int32_t i = 0; i < pieces; ++i) {
    const double t0 = i * h;
    double rl[3], Fl[9], drl[9], dFl[27];
    frenet_series(rl, Fl, derivatives ? drl : nullptr, dFl, kappa0 + kappa1 * t0, kappa1, tau, h);
    double Fn[9], rn[3], drn[9], dFn[27];
    auto times = [](double* out, const double* A, const double* B) {  // out = A B, 3 x 3
      for (int32_t a = 0; a < 3; ++a)
        for (int32_t b = 0; b < 3; ++b) out[3 * a + b] = A[3 * a] * B[b] + A[3 * a + 1] * B[3 + b] + A[3 * a + 2] * B[6 + b];
    };
    auto row_times = [](double* out, const double* v, const double* B) {  // out = v B
      for (int32_t b = 0; b < 3; ++b) out[b] = v[0] * B[b] + v[1] * B[3 + b] + v[2] * B[6 + b];
    };
    times(Fn, Fl, Fc);
    row_times(rn, rl, Fc);
    for (int32_t j = 0; j < 3; ++j) rn[j] += rc[j];
    if (derivatives) {
      for (int32_t p = 0; p < 3; ++p) {
        // Local derivatives by the global parameter p.
        double dFp[9], drp[3];
        for (int32_t j = 0; j < 9; ++j)
          dFp[j] = p == 0 ? dFl[j] : p == 1 ? t0 * dFl[j] + dFl[9 + j] : dFl[18 + j];
        for (int32_t j = 0; j < 3; ++j)
          drp[j] = p == 0 ? drl[j] : p == 1 ? t0 * drl[j] + drl[3 + j] : drl[6 + j];
        double a[9], b[9], c[3], d[3];
        times(a, dFp, Fc);
        times(b, Fl, dFc + 9 * p);
        for (int32_t j = 0; j < 9; ++j) dFn[9 * p + j] = a[j] + b[j];
        row_times(c, drp, Fc);
        row_times(d, rl, dFc + 9 * p);
        for (int32_t j = 0; j < 3; ++j) drn[3 * p + j] = drc[3 * p + j] + c[j] + d[j];
      }
      for (int32_t j = 0; j < 9; ++j) drc[j] = drn[j];
      for (int32_t j = 0; j < 27; ++j) dFc[j] = dFn[j];
    }
    for (int32_t j = 0; j < 9; ++j) Fc[j] = Fn[j];
    for (int32_t j = 0; j < 3; ++j) rc[j] = rn[j];
  }
  for (int32_t j = 0; j < 9; ++j) F[j] = Fc[j];
  for (int32_t j = 0; j < 3; ++j) r[j] = rc[j];
  if (derivatives) {
    for (int32_t j = 0; j < 9; ++j) dr[j] = drc[j];
    for (int32_t j = 0; j < 27; ++j) dF[j] = dFc[j];
  }
}

}  // namespace kelvane
