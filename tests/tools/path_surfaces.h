// Model surfaces with known reaction paths for the path tasks, with exact
// gradients and Hessians (hyper-dual numbers carry first and mixed second
// derivatives through the formulas).
//
// Ring surface, atoms H, H, O: for C2v structures the mass-weighted internal
// plane is flat in u = sqrt(2 mA) rAA / 2 and v = sqrt(mu) dB (dB the
// distance of O from the H-H midpoint, mu = 2 mA mB / (2 mA + mB)). With
// polar coordinates (rho, phi) about (uc, vc),
//   V = k/2 (rho - R)^2 + a cos 3 phi + K/2 (rOH1 - rOH2)^2,
// so the steepest-descent paths from the saddle at phi = 0 are arcs of
// rho = R ending at the minima phi = +-pi/3.
//
// Double well, atoms N, H, H, H: with h the signed height of N over the
// plane of the hydrogens,
//   V = W ((h/h0)^2 - 1)^2 + kHH/2 sum (rHH - d0)^2 + kL/2 |lateral offset|^2
// (the offset of N from the hydrogen centroid within their plane): mirror
// minima at h = +-h0 with E = 0, the planar saddle at E = W.
#pragma once

#include <cmath>
#include <vector>

namespace kelvane::surfaces {

struct HyperDual {
  double v = 0, a = 0, b = 0, ab = 0;
  HyperDual() = default;
  HyperDual(double x) : v(x) {}
  HyperDual(double x, double da, double db, double dab) : v(x), a(da), b(db), ab(dab) {}
};
inline HyperDual operator+(HyperDual x, HyperDual y) { return {x.v + y.v, x.a + y.a, x.b + y.b, x.ab + y.ab}; }
inline HyperDual operator-(HyperDual x, HyperDual y) { return {x.v - y.v, x.a - y.a, x.b - y.b, x.ab - y.ab}; }
inline HyperDual operator-(HyperDual x) { return {-x.v, -x.a, -x.b, -x.ab}; }
inline HyperDual operator*(HyperDual x, HyperDual y) {
  return {x.v * y.v, x.a * y.v + x.v * y.a, x.b * y.v + x.v * y.b,
          x.ab * y.v + x.a * y.b + x.b * y.a + x.v * y.ab};
}
// f(x) with f', f'' given at x.v.
inline HyperDual apply(HyperDual x, double f, double f1, double f2) {
  return {f, f1 * x.a, f1 * x.b, f1 * x.ab + f2 * x.a * x.b};
}
inline HyperDual operator/(HyperDual x, HyperDual y) {
  const double i = 1.0 / y.v;
  return x * apply(y, i, -i * i, 2 * i * i * i);
}
inline HyperDual sqrt(HyperDual x) {
  const double s = std::sqrt(x.v);
  return apply(x, s, 0.5 / s, -0.25 / (s * x.v));
}
inline double sqrt(double x) { return std::sqrt(x); }

constexpr double kMassH = 1.007825, kMassO = 15.99491;

struct Ring {
  double R = 1.0, uc = 1.5, vc = 2.0, k = 0.5, a = 0.01, K = 0.2;
};
struct DoubleWell {
  double W = 0.02, h0 = 0.7, kHH = 0.3, d0 = 3.0, kL = 0.4;
};

template <class T>
T dist(const T* x, int i, int j) {
  T s = 0.0;
  for (int c = 0; c < 3; ++c) {
    const T d = x[3 * i + c] - x[3 * j + c];
    s = s + d * d;
  }
  return sqrt(s);
}

template <class T>
T ring_energy(const T* x, const Ring& p = Ring{}) {
  const double mA = kMassH, mB = kMassO;
  const double mu = 2 * mA * mB / (2 * mA + mB);
  T m[3], d = 0.0;
  for (int c = 0; c < 3; ++c) {
    m[c] = x[3 * 2 + c] - (x[c] + x[3 + c]) * 0.5;
    d = d + m[c] * m[c];
  }
  const T u = dist(x, 0, 1) * (std::sqrt(2 * mA) / 2);
  const T v = sqrt(d) * std::sqrt(mu);
  const T du = u - p.uc, dv = v - p.vc;
  const T rho = sqrt(du * du + dv * dv);
  const T c = du / rho;
  const T asym = dist(x, 0, 2) - dist(x, 1, 2);
  const T radial = rho - p.R;
  return radial * radial * (p.k / 2) + (c * c * c * 4.0 - c * 3.0) * p.a + asym * asym * (p.K / 2);
}

template <class T>
T double_well_energy(const T* x, const DoubleWell& p = DoubleWell{}) {
  // Atom 0 is N, atoms 1-3 the hydrogens.
  T e1[3], e2[3], n[3], o[3];
  for (int c = 0; c < 3; ++c) {
    e1[c] = x[6 + c] - x[3 + c];
    e2[c] = x[9 + c] - x[3 + c];
    o[c] = x[c] - (x[3 + c] + x[6 + c] + x[9 + c]) * (1.0 / 3.0);
  }
  n[0] = e1[1] * e2[2] - e1[2] * e2[1];
  n[1] = e1[2] * e2[0] - e1[0] * e2[2];
  n[2] = e1[0] * e2[1] - e1[1] * e2[0];
  const T nn = sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  const T h = (o[0] * n[0] + o[1] * n[1] + o[2] * n[2]) / nn;
  const T oo = o[0] * o[0] + o[1] * o[1] + o[2] * o[2];
  const T lateral = oo - h * h;
  const T q = h * h * (1.0 / (p.h0 * p.h0)) - 1.0;
  T e = q * q * p.W + lateral * (p.kL / 2);
  for (int i = 1; i <= 3; ++i)
    for (int j = i + 1; j <= 3; ++j) {
      const T r = dist(x, i, j) - p.d0;
      e = e + r * r * (p.kHH / 2);
    }
  return e;
}

// Energy, gradient (n3) and packed Hessian of a surface at the structure x.
template <class F>
void evaluate_surface(F energy, const std::vector<double>& x, double* e, double* g, double* H) {
  const size_t n3 = x.size();
  std::vector<HyperDual> y(n3);
  for (size_t i = 0; i < n3; ++i) y[i] = HyperDual(x[i]);
  for (size_t i = 0; i < n3; ++i) {
    for (size_t j = 0; j <= i; ++j) {
      y[i].a = 1.0;
      y[j].b = 1.0;
      const HyperDual r = energy(y.data());
      if (j == 0) g[i] = r.a;
      if (H != nullptr) H[i * (i + 1) / 2 + j] = r.ab;
      *e = r.v;
      y[i].a = 0.0;
      y[j].b = 0.0;
    }
  }
}

}  // namespace kelvane::surfaces
