// Internal-coordinate kernels.
//
// Values follow the defining formulas literally (arcsine with the pi branch,
// so that bends near 0 and pi keep their accuracy).  Derivatives are formed
// by exact forward differentiation, carried to second order, of an equivalent
// smooth expression of each coordinate in the bond vectors of its atoms
// (an arctangent of two polynomials for bends and torsions, an arccosine for
// the linear-bend components, whose region of use is near pi/2), and are then
// distributed onto the atoms: a bond vector x_p - x_q adds its derivative to
// the slot of p and subtracts it from the slot of q.  The slots of a
// coordinate whose reference is an atom therefore sum to zero exactly.
#include "molecule/icoord_kernels.h"

#include <cmath>

namespace kelvane {

namespace {

constexpr double kPi = 3.14159265358979323846;

// ------------------------------------------------------------------ jets
// A value with its gradient and (when H) its packed Hessian over N variables.
template <int N, bool H>
struct Jet {
  static constexpr int kHess = H ? N * (N + 1) / 2 : 1;
  double v = 0;
  double g[N] = {};
  double h[kHess] = {};
};

template <int N, bool H>
Jet<N, H> operator+(const Jet<N, H>& a, const Jet<N, H>& b) {
  Jet<N, H> r;
  r.v = a.v + b.v;
  for (int i = 0; i < N; ++i) r.g[i] = a.g[i] + b.g[i];
  if constexpr (H)
    for (int i = 0; i < Jet<N, H>::kHess; ++i) r.h[i] = a.h[i] + b.h[i];
  return r;
}

template <int N, bool H>
Jet<N, H> operator-(const Jet<N, H>& a, const Jet<N, H>& b) {
  Jet<N, H> r;
  r.v = a.v - b.v;
  for (int i = 0; i < N; ++i) r.g[i] = a.g[i] - b.g[i];
  if constexpr (H)
    for (int i = 0; i < Jet<N, H>::kHess; ++i) r.h[i] = a.h[i] - b.h[i];
  return r;
}

template <int N, bool H>
Jet<N, H> operator*(const Jet<N, H>& a, const Jet<N, H>& b) {
  Jet<N, H> r;
  r.v = a.v * b.v;
  for (int i = 0; i < N; ++i) r.g[i] = a.g[i] * b.v + a.v * b.g[i];
  if constexpr (H) {
    int ij = 0;
    for (int i = 0; i < N; ++i)
      for (int j = 0; j <= i; ++j, ++ij)
        r.h[ij] = a.h[ij] * b.v + a.v * b.h[ij] + (a.g[i] * b.g[j] + a.g[j] * b.g[i]);
  }
  return r;
}

// f(a) from f, f' and f'' at a.v.
template <int N, bool H>
Jet<N, H> chain(const Jet<N, H>& a, double f, double f1, double f2) {
  Jet<N, H> r;
  r.v = f;
  for (int i = 0; i < N; ++i) r.g[i] = f1 * a.g[i];
  if constexpr (H) {
    int ij = 0;
    for (int i = 0; i < N; ++i)
      for (int j = 0; j <= i; ++j, ++ij) r.h[ij] = f1 * a.h[ij] + f2 * (a.g[i] * a.g[j]);
  }
  return r;
}

template <int N, bool H>
Jet<N, H> jet_sqrt(const Jet<N, H>& a) {
  double f = std::sqrt(a.v);
  return chain(a, f, 0.5 / f, -0.25 / (f * a.v));
}

template <int N, bool H>
Jet<N, H> jet_inverse(const Jet<N, H>& a) {
  double f = 1.0 / a.v;
  return chain(a, f, -f * f, 2.0 * f * f * f);
}

template <int N, bool H>
Jet<N, H> jet_acos(const Jet<N, H>& a) {
  double c = 1.0 - a.v * a.v;
  double f1 = -1.0 / std::sqrt(c);
  return chain(a, std::acos(a.v), f1, f1 * a.v / c);
}

// atan2(y, x) with the partial derivatives of the angle in the plane.
template <int N, bool H>
Jet<N, H> jet_atan2(const Jet<N, H>& y, const Jet<N, H>& x) {
  Jet<N, H> r;
  double r2 = x.v * x.v + y.v * y.v;
  double ty = x.v / r2, tx = -y.v / r2;
  r.v = std::atan2(y.v, x.v);
  for (int i = 0; i < N; ++i) r.g[i] = ty * y.g[i] + tx * x.g[i];
  if constexpr (H) {
    double r4 = r2 * r2;
    double tyy = -2.0 * x.v * y.v / r4, txx = -tyy, txy = (y.v * y.v - x.v * x.v) / r4;
    int ij = 0;
    for (int i = 0; i < N; ++i)
      for (int j = 0; j <= i; ++j, ++ij)
        r.h[ij] = ty * y.h[ij] + tx * x.h[ij] + tyy * (y.g[i] * y.g[j]) +
                  txx * (x.g[i] * x.g[j]) + txy * (y.g[i] * x.g[j] + x.g[i] * y.g[j]);
  }
  return r;
}

template <int N, bool H>
struct JetVector {
  Jet<N, H> c[3];
};

// Bond vector p: its three components are the variables 3p, 3p+1, 3p+2.
template <int N, bool H>
JetVector<N, H> jet_variable_vector(const double* from, const double* to, int p) {
  JetVector<N, H> r;
  for (int a = 0; a < 3; ++a) {
    r.c[a].v = from[a] - to[a];
    r.c[a].g[3 * p + a] = 1.0;
  }
  return r;
}

template <int N, bool H>
JetVector<N, H> jet_constant_vector(const double* x) {
  JetVector<N, H> r;
  for (int a = 0; a < 3; ++a) r.c[a].v = x[a];
  return r;
}

template <int N, bool H>
Jet<N, H> jet_dot(const JetVector<N, H>& a, const JetVector<N, H>& b) {
  return a.c[0] * b.c[0] + a.c[1] * b.c[1] + a.c[2] * b.c[2];
}

template <int N, bool H>
JetVector<N, H> jet_cross(const JetVector<N, H>& a, const JetVector<N, H>& b) {
  JetVector<N, H> r;
  r.c[0] = a.c[1] * b.c[2] - a.c[2] * b.c[1];
  r.c[1] = a.c[2] * b.c[0] - a.c[0] * b.c[2];
  r.c[2] = a.c[0] * b.c[1] - a.c[1] * b.c[0];
  return r;
}

// ------------------------------------------------ distribution onto atoms
// Bond vector p runs from the atom of slot plus[p] to that of slot minus[p]
// (x_plus - x_minus); a slot of -1 is a fixed point.
struct BondMap {
  int count;
  int plus[3];
  int minus[3];
};

// Coefficient of bond vector p in the position of slot s.
inline double bond_coefficient(const BondMap& map, int p, int s) {
  return map.plus[p] == s ? 1.0 : map.minus[p] == s ? -1.0 : 0.0;
}

template <int N>
double jet_hessian(const Jet<N, true>& q, int i, int j) {
  return i >= j ? q.h[i * (i + 1) / 2 + j] : q.h[j * (j + 1) / 2 + i];
}

// Writes the first derivatives into the slots and, with blocks given, the
// second derivatives into the pair blocks.  Slots flagged in `skip` (and all
// blocks touching them) are left untouched.
template <int N, bool H>
void jet_distribute(const Jet<N, H>& q, const BondMap& map, int slots, double* const* d,
                    double* const* blocks, int skip) {
  double coef[3][4];
  for (int p = 0; p < map.count; ++p)
    for (int s = 0; s < slots; ++s) coef[p][s] = bond_coefficient(map, p, s);
  for (int s = 0; s < slots; ++s) {
    if (skip == s) continue;
    for (int a = 0; a < 3; ++a) {
      double sum = 0.0;
      for (int p = 0; p < map.count; ++p) sum += coef[p][s] * q.g[3 * p + a];
      d[s][a] = sum;
    }
  }
  if constexpr (H) {
    for (int s = 0; s < slots; ++s) {
      for (int t = 0; t <= s; ++t) {
        if (skip == s || skip == t) continue;
        double* block = blocks[s * (s + 1) / 2 + t];
        for (int a = 0; a < 3; ++a) {
          for (int b = 0; b < 3; ++b) {
            if (s == t && b > a) continue;
            double sum = 0.0;
            for (int p = 0; p < map.count; ++p)
              for (int r = 0; r < map.count; ++r)
                sum += coef[p][s] * coef[r][t] * jet_hessian(q, 3 * p + a, 3 * r + b);
            block[s == t ? a * (a + 1) / 2 + b : 3 * a + b] = sum;
          }
        }
      }
    }
  }
}

// ------------------------------------------------ smooth forms of the angles
// Bend at the vertex from the arms u = A - B and v = C - B.
template <int N, bool H>
Jet<N, H> jet_bend(const double* A, const double* B, const double* C) {
  JetVector<N, H> u = jet_variable_vector<N, H>(A, B, 0);
  JetVector<N, H> v = jet_variable_vector<N, H>(C, B, 1);
  JetVector<N, H> n = jet_cross(u, v);
  return jet_atan2(jet_sqrt(jet_dot(n, n)), jet_dot(u, v));
}

// Torsion from a = x_i - x_j, b = x_j - x_k, c = x_k - x_l:
// atan2(|b| (a x b) . c, (a x b) . (b x c)).
template <int N, bool H>
Jet<N, H> jet_torsion(const double* xi, const double* xj, const double* xk, const double* xl) {
  JetVector<N, H> a = jet_variable_vector<N, H>(xi, xj, 0);
  JetVector<N, H> b = jet_variable_vector<N, H>(xj, xk, 1);
  JetVector<N, H> c = jet_variable_vector<N, H>(xk, xl, 2);
  JetVector<N, H> p = jet_cross(a, b);
  JetVector<N, H> r = jet_cross(b, c);
  return jet_atan2(jet_sqrt(jet_dot(b, b)) * jet_dot(p, c), jet_dot(p, r));
}

// Angle whose cosine is sign (x . y) / (|x| |y|).
template <int N, bool H>
Jet<N, H> jet_angle_between(const JetVector<N, H>& x, const JetVector<N, H>& y, double sign) {
  Jet<N, H> c = jet_dot(x, y) * jet_inverse(jet_sqrt(jet_dot(x, x) * jet_dot(y, y)));
  if (sign < 0) {
    c.v = -c.v;
    for (double& e : c.g) e = -e;
    for (double& e : c.h) e = -e;
  }
  return jet_acos(c);
}

// ------------------------------------------------ plain vector helpers
inline void sub3(double* r, const double* a, const double* b) {
  r[0] = a[0] - b[0];
  r[1] = a[1] - b[1];
  r[2] = a[2] - b[2];
}
inline double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline void cross3(double* r, const double* a, const double* b) {
  r[0] = a[1] * b[2] - a[2] * b[1];
  r[1] = a[2] * b[0] - a[0] * b[2];
  r[2] = a[0] * b[1] - a[1] * b[0];
}
inline double norm3(const double* a) { return std::sqrt(dot3(a, a)); }
// r = (a - b) / |a - b|.
inline void unit_difference(double* r, const double* a, const double* b) {
  sub3(r, a, b);
  double n = norm3(r);
  r[0] /= n;
  r[1] /= n;
  r[2] /= n;
}

// asin of a sine clamped to 1, on the pi branch when the cosine is negative.
inline double angle_from_sine(double s, bool obtuse) {
  if (s > 1.0) s = 1.0;
  double a = std::asin(s);
  return obtuse ? kPi - a : a;
}

// Reference direction of a linear bend (unit length).  Returns false when
// atoms i and j coincide and the direction is made of Cartesian axes: those
// chosen for the components of x_j - x_k that are not larger in magnitude
// than the two others.
bool linear_bend_reference(double* d, const double* xi, const double* xj, const double* xk) {
  bool from_atom = !(xi[0] == xj[0] && xi[1] == xj[1] && xi[2] == xj[2]);
  if (from_atom) {
    sub3(d, xi, xj);
  } else {
    double D[3];
    sub3(D, xj, xk);
    double ax = std::fabs(D[0]), ay = std::fabs(D[1]), az = std::fabs(D[2]);
    d[0] = (ax <= ay && ax <= az) ? 1.0 : 0.0;
    d[1] = (ay <= az && ay <= ax) ? 1.0 : 0.0;
    d[2] = (az <= ax && az <= ay) ? 1.0 : 0.0;
  }
  double n = norm3(d);
  d[0] /= n;
  d[1] /= n;
  d[2] /= n;
  return from_atom;
}

// Shared driver of the two linear-bend components.
template <bool H>
void linear_bend_derivatives(int component, const double* xi, const double* xj,
                             const double* xk, const double* xl, bool from_atom,
                             const double* reference, double* const* d,
                             double* const* blocks) {
  constexpr int N = 9;
  JetVector<N, H> u = from_atom ? jet_variable_vector<N, H>(xi, xj, 0)
                                : jet_constant_vector<N, H>(reference);
  JetVector<N, H> b = jet_variable_vector<N, H>(xj, xk, 1);
  JetVector<N, H> c = jet_variable_vector<N, H>(xk, xl, 2);
  JetVector<N, H> n = jet_cross(u, b);
  Jet<N, H> q = component == 1 ? jet_angle_between(n, c, -1.0)
                               : jet_angle_between(jet_cross(n, b), c, 1.0);
  BondMap map{3, {0, 1, 2}, {1, 2, 3}};
  if (!from_atom) map.plus[0] = map.minus[0] = -1;
  jet_distribute(q, map, 4, d, blocks, from_atom ? -1 : 0);
}

template <bool H>
void torsion_derivatives(const double* xi, const double* xj, const double* xk, const double* xl,
                         double* const* d, double* const* blocks) {
  BondMap map{3, {0, 1, 2}, {1, 2, 3}};
  jet_distribute(jet_torsion<9, H>(xi, xj, xk, xl), map, 4, d, blocks, -1);
}

}  // namespace

// ------------------------------------------------------------------ stretch
double icoord_stretch_kernel(const double* A, const double* B, double* dA, double* dB,
                             double* AA, double* BA, double* BB) {
  double u[3];
  sub3(u, A, B);
  double r = norm3(u);
  if (!dA) return r;
  u[0] /= r;
  u[1] /= r;
  u[2] /= r;
  for (int a = 0; a < 3; ++a) {
    dA[a] = u[a];
    dB[a] = -u[a];
  }
  if (!AA) return r;
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      double p = ((a == b ? 1.0 : 0.0) - u[a] * u[b]) / r;
      if (b <= a) {
        AA[a * (a + 1) / 2 + b] = p;
        BB[a * (a + 1) / 2 + b] = p;
      }
      BA[3 * a + b] = -p;
    }
  }
  return r;
}

double icoord_stretch_value(const double* A, const double* B) {
  return icoord_stretch_kernel(A, B, nullptr, nullptr, nullptr, nullptr, nullptr);
}

double icoord_stretch_gradient(const double* A, const double* B, double* dA, double* dB) {
  return icoord_stretch_kernel(A, B, dA, dB, nullptr, nullptr, nullptr);
}

// ------------------------------------------------------------------ bend
double icoord_bend_kernel(const double* A, const double* B, const double* C, double* dA,
                          double* dB, double* dC, double* AA, double* BA, double* BB,
                          double* CA, double* CB, double* CC) {
  double e1[3], e2[3], n[3];
  unit_difference(e1, A, B);
  unit_difference(e2, C, B);
  cross3(n, e1, e2);
  double value = angle_from_sine(norm3(n), dot3(e1, e2) < 0.0);
  if (!dA) return value;
  // Arms u = A - B (plus slot 1), v = C - B (plus slot 3), both minus slot 2.
  BondMap map{2, {0, 2, -1}, {1, 1, -1}};
  double* d[3] = {dA, dB, dC};
  if (!AA) {
    jet_distribute(jet_bend<6, false>(A, B, C), map, 3, d, nullptr, -1);
  } else {
    double* blocks[6] = {AA, BA, BB, CA, CB, CC};
    jet_distribute(jet_bend<6, true>(A, B, C), map, 3, d, blocks, -1);
  }
  return value;
}

double icoord_bend_value(const double* A, const double* B, const double* C) {
  return icoord_bend_kernel(A, B, C, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
}

double icoord_bend_gradient(const double* A, const double* B, const double* C, double* dA,
                            double* dB, double* dC) {
  return icoord_bend_kernel(A, B, C, dA, dB, dC, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr);
}

// ------------------------------------------------------------------ torsion
double icoord_kernel_torsion(const double* xi, const double* xj, const double* xk,
                             const double* xl, double* d1, double* d2, double* d3, double* d4,
                             double* h11, double* h21, double* h22, double* h31, double* h32,
                             double* h33, double* h41, double* h42, double* h43, double* h44) {
  double a[3], b[3], c[3], p[3], r[3], pr[3];
  unit_difference(a, xi, xj);
  unit_difference(b, xj, xk);
  unit_difference(c, xk, xl);
  cross3(p, a, b);
  cross3(r, b, c);
  cross3(pr, p, r);
  double magnitude = angle_from_sine(norm3(pr) / (norm3(p) * norm3(r)), dot3(p, r) < 0.0);
  double value = dot3(p, c) < 0.0 ? -magnitude : magnitude;
  if (!d1) return value;
  double* d[4] = {d1, d2, d3, d4};
  if (!h11) {
    torsion_derivatives<false>(xi, xj, xk, xl, d, nullptr);
  } else {
    double* blocks[10] = {h11, h21, h22, h31, h32, h33, h41, h42, h43, h44};
    torsion_derivatives<true>(xi, xj, xk, xl, d, blocks);
  }
  return value;
}

double icoord_torsion_value(const double* xi, const double* xj, const double* xk,
                            const double* xl) {
  return icoord_kernel_torsion(xi, xj, xk, xl, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
}

double icoord_torsion_gradient(const double* xi, const double* xj, const double* xk,
                               const double* xl, double* d1, double* d2, double* d3,
                               double* d4) {
  return icoord_kernel_torsion(xi, xj, xk, xl, d1, d2, d3, d4, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// ------------------------------------------------------------ linear bends
namespace {

double linear_bend_kernel(int component, const double* xi, const double* xj, const double* xk,
                          const double* xl, double* d1, double* d2, double* d3, double* d4,
                          double* h11, double* h21, double* h22, double* h31, double* h32,
                          double* h33, double* h41, double* h42, double* h43, double* h44) {
  double ref[3], ea[3], eb[3], n[3], t[3];
  bool from_atom = linear_bend_reference(ref, xi, xj, xk);
  unit_difference(ea, xj, xk);
  unit_difference(eb, xk, xl);
  cross3(n, ref, ea);
  double value;
  if (component == 1) {
    // The angle between n and x_l - x_k, whose sine is |n x e_b| and whose
    // cosine is -n . e_b.  Taken through both, it keeps full accuracy at the
    // straight chain (pi/2), where an arcsine of the sine alone would lose
    // half of the digits.
    double nn = norm3(n);
    n[0] /= nn;
    n[1] /= nn;
    n[2] /= nn;
    cross3(t, n, eb);
    value = std::atan2(norm3(t), -dot3(eb, n));
  } else {
    cross3(t, n, ea);
    double x = dot3(t, eb) / norm3(t);
    if (x > 1.0) x = 1.0;
    if (x < -1.0) x = -1.0;
    value = std::acos(x);
  }
  if (!d1) return value;
  double* d[4] = {d1, d2, d3, d4};
  if (!h11) {
    linear_bend_derivatives<false>(component, xi, xj, xk, xl, from_atom, ref, d, nullptr);
  } else {
    double* blocks[10] = {h11, h21, h22, h31, h32, h33, h41, h42, h43, h44};
    linear_bend_derivatives<true>(component, xi, xj, xk, xl, from_atom, ref, d, blocks);
  }
  return value;
}

}  // namespace

double icoord_linear_bend1_kernel(const double* xi, const double* xj, const double* xk,
                                  const double* xl, double* d1, double* d2, double* d3,
                                  double* d4, double* h11, double* h21, double* h22,
                                  double* h31, double* h32, double* h33, double* h41,
                                  double* h42, double* h43, double* h44) {
  return linear_bend_kernel(1, xi, xj, xk, xl, d1, d2, d3, d4, h11, h21, h22, h31, h32, h33,
                            h41, h42, h43, h44);
}

double icoord_linear_bend1_value(const double* xi, const double* xj, const double* xk,
                                 const double* xl) {
  return linear_bend_kernel(1, xi, xj, xk, xl, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr);
}

double icoord_linear_bend1_gradient(const double* xi, const double* xj, const double* xk,
                                    const double* xl, double* d1, double* d2, double* d3,
                                    double* d4) {
  return linear_bend_kernel(1, xi, xj, xk, xl, d1, d2, d3, d4, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

double icoord_kernel_bend2(const double* xi, const double* xj, const double* xk,
                           const double* xl, double* d1, double* d2, double* d3, double* d4,
                           double* h11, double* h21, double* h22, double* h31, double* h32,
                           double* h33, double* h41, double* h42, double* h43, double* h44) {
  return linear_bend_kernel(2, xi, xj, xk, xl, d1, d2, d3, d4, h11, h21, h22, h31, h32, h33,
                            h41, h42, h43, h44);
}

double icoord_linear_bend2_value(const double* xi, const double* xj, const double* xk,
                                 const double* xl) {
  return linear_bend_kernel(2, xi, xj, xk, xl, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr);
}

double icoord_linear_bend2_gradient(const double* xi, const double* xj, const double* xk,
                                    const double* xl, double* d1, double* d2, double* d3,
                                    double* d4) {
  return linear_bend_kernel(2, xi, xj, xk, xl, d1, d2, d3, d4, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// ------------------------------------------------------------ torsion wrap
void icoord_wrap_torsions(double* values, const InternalCoordinate* list) {
  for (int32_t c = 0; list[c].type != 0; ++c) {
    if (list[c].type != 3) continue;
    double v = values[c];
    double w = 2.0 * kPi * std::floor((std::fabs(v) + kPi) / (2.0 * kPi));
    if (v > kPi)
      values[c] = v - w;
    else if (v < -kPi)
      values[c] = v + w;
  }
}

}  // namespace kelvane
