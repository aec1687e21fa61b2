// MM0 term kernels, radial switches, damped multipole interactions and the
// packed-Hessian block adders.
#include "mm/mm0_kernels.h"

#include <cmath>
#include <cstdio>

#include "linalg/damping.h"
#include "linalg/special.h"
#include "mm/coulomb_tensor.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

}  // namespace

// Cartesian derivatives with respect to x1 of an energy that depends on r alone, given d = x1 - x2
// and r = |d| > 0. The gradient is (E'/r) d and the Hessian is (E'' - E'/r)/r^2 d d^T + (E'/r) I,
// packed xx, xy, yy, xz, yz, zz. With d = (2,0,0), e1 = 3, e2 = 5: D = 1.5, B = 0.875, so xx =
// 0.875*4 + 1.5 = 5 = e2 and yy = 1.5 = e1/r. The x2 gradient is the negative of g. A null g also
// suppresses h.
void mm0_pair_blocks(double* g, double* h, const double* d, double r, double e1, double e2) {
  if (!g) return;
  const double D = e1 / r;
  for (int c = 0; c < 3; ++c) g[c] = D * d[c];
  if (!h) return;
  const double B = (e2 - D) / (r * r);
  int k = 0;
  for (int p = 0; p < 3; ++p)
    for (int q = 0; q <= p; ++q) h[k++] = B * d[p] * d[q] + (p == q ? D : 0.0);
}

namespace {

void pair_blocks(double* g, double* h, const double* d, double r, double e1, double e2) {
  mm0_pair_blocks(g, h, d, r, e1, e2);
}

// The vector runs from x2 to x1, which is what makes the blocks built from it derivatives with
// respect to x1. Swapping the subtraction would flip every pair gradient.
double pair_distance(double* d, const double* x1, const double* x2) {
  for (int c = 0; c < 3; ++c) d[c] = x1[c] - x2[c];
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// Highest derivative order requested: 0, 1 or 2. A null g gives 0 even when h is set, matching the
// early returns in mm0_pair_blocks.
int32_t level_of(const void* g, const void* h) { return g == nullptr ? 0 : (h == nullptr ? 1 : 2); }

// ---------------------------------------------------------------------------
// Second-order forward derivatives in the six dot products of up to three
// bond vectors: s00, s11, s22, s01, s02, s12. Value, gradient and packed
// Hessian (p >= q at p(p+1)/2 + q) carried through every operation.
constexpr int kInv = 6;
// 6*7/2 = 21 packed second derivatives.
constexpr int kInvPacked = kInv * (kInv + 1) / 2;

// The zero initialisers matter: constant() and variable() set only the nonzero entries and rely on
// the remaining derivatives being 0.
struct Dual2 {
  double v = 0.0;
  double g[kInv] = {};
  double h[kInvPacked] = {};
};

Dual2 constant(double c) {
  Dual2 r;
  r.v = c;
  return r;
}
// Seeds independent variable i: unit first derivative in slot i and no second derivatives. Each
// slot should be seeded once, since the slots are treated as independent of each other.
Dual2 variable(double value, int i) {
  Dual2 r;
  r.v = value;
  r.g[i] = 1.0;
  return r;
}
Dual2 operator+(const Dual2& a, const Dual2& b) {
  Dual2 r;
  r.v = a.v + b.v;
  for (int i = 0; i < kInv; ++i) r.g[i] = a.g[i] + b.g[i];
  for (int i = 0; i < kInvPacked; ++i) r.h[i] = a.h[i] + b.h[i];
  return r;
}
Dual2 operator-(const Dual2& a, const Dual2& b) {
  Dual2 r;
  r.v = a.v - b.v;
  for (int i = 0; i < kInv; ++i) r.g[i] = a.g[i] - b.g[i];
  for (int i = 0; i < kInvPacked; ++i) r.h[i] = a.h[i] - b.h[i];
  return r;
}
Dual2 operator*(double s, const Dual2& a) {
  Dual2 r;
  r.v = s * a.v;
  for (int i = 0; i < kInv; ++i) r.g[i] = s * a.g[i];
  for (int i = 0; i < kInvPacked; ++i) r.h[i] = s * a.h[i];
  return r;
}
Dual2 operator+(double s, const Dual2& a) {
  Dual2 r = a;
  r.v += s;
  return r;
}
// Product rule to second order. The two cross terms are both needed off the diagonal, and on the
// diagonal they add up to 2 a_p b_p. For a = b = variable(3, i): value 9, first derivative 6,
// second derivative 2.
Dual2 operator*(const Dual2& a, const Dual2& b) {
  Dual2 r;
  r.v = a.v * b.v;
  for (int i = 0; i < kInv; ++i) r.g[i] = a.g[i] * b.v + a.v * b.g[i];
  int k = 0;
  for (int p = 0; p < kInv; ++p)
    for (int q = 0; q <= p; ++q, ++k)
      r.h[k] = a.h[k] * b.v + a.v * b.h[k] + a.g[p] * b.g[q] + a.g[q] * b.g[p];
  return r;
}
// f(a) from f, f', f'' at a.v.
Dual2 chain(const Dual2& a, double f0, double f1, double f2) {
  Dual2 r;
  r.v = f0;
  for (int i = 0; i < kInv; ++i) r.g[i] = f1 * a.g[i];
  // k walks the packed triangle in step with (p, q). The f2 term carries the curvature of the
  // outer function, the f1 term the curvature already present in a.
  int k = 0;
  for (int p = 0; p < kInv; ++p)
    for (int q = 0; q <= p; ++q, ++k) r.h[k] = f1 * a.h[k] + f2 * a.g[p] * a.g[q];
  return r;
}
// Derivatives of 1/x are -1/x^2 and 2/x^3, so a.v must not be zero.
Dual2 inverse(const Dual2& a) {
  const double i = 1.0 / a.v;
  return chain(a, i, -i * i, 2.0 * i * i * i);
}
// The second derivative -1/(4 x^(3/2)) is written with s * a.v to avoid another power. a.v must be
// positive: a zero bond length would divide by zero in both derivatives.
Dual2 square_root(const Dual2& a) {
  const double s = std::sqrt(a.v);
  return chain(a, s, 0.5 / s, -0.25 / (s * a.v));
}
// r is usually itself a square_root of an invariant, so the chain rule here turns d/dr into
// derivatives with respect to the dot products.
Dual2 radial_peak_of(const Dual2& r, double a, double r0, double rc) {
  double f, f1, f2;
  mm0_radial_peak(&f, &f1, &f2, r.v, a, r0, rc);
  return chain(r, f, f1, f2);
}

// The invariant pair (i, j) of slot p.
constexpr int kPairI[kInv] = {0, 1, 2, 0, 0, 1};
// Slots 0 to 2 are the squared lengths, and slots 3, 4, 5 are the pairs (0,1), (0,2), (1,2). The
// kernels index s[] by this order, so changing it means rewriting their formulas.
constexpr int kPairJ[kInv] = {0, 1, 2, 1, 2, 2};

// Invariants of nv bond vectors as independent variables (slots of missing
// vectors stay constant 0).
void invariant_variables(Dual2* s, const double (*v)[3], int nv) {
  for (int p = 0; p < kInv; ++p) {
    const int i = kPairI[p], j = kPairJ[p];
    if (i >= nv || j >= nv) {
      s[p] = constant(0.0);
      continue;
    }
    s[p] = variable(v[i][0] * v[j][0] + v[i][1] * v[j][1] + v[i][2] * v[j][2], p);
  }
}

// Maps a function of the invariants to the atoms: bond vector k is
// sum_a C[k][a] P_a. Gradient blocks g[a] (3 doubles) when g is non-null,
// Hessian blocks in kernel order (lower triangle by blocks) when h is.
void invariants_to_atoms(const Dual2& E, const double (*v)[3], int nv, const int (*C)[4], int na,
                         double* const* g, double* const* h) {
  // The Hessian needs the same first derivatives, so a null g ends the work even if h is given.
  if (!g) return;
  // gv[k] is dE/dv_k. A squared length contributes 2 v_i, and a mixed product v_i.v_j contributes
  // v_j to vector i and v_i to vector j.
  double gv[3][3] = {};
  for (int p = 0; p < kInv; ++p) {
    const int i = kPairI[p], j = kPairJ[p];
    if (i >= nv || j >= nv) continue;
    for (int c = 0; c < 3; ++c) {
      if (i == j) {
        gv[i][c] += 2.0 * E.g[p] * v[i][c];
      } else {
        gv[i][c] += E.g[p] * v[j][c];
        gv[j][c] += E.g[p] * v[i][c];
      }
    }
  }
  // Chain rule through the connection matrix. The rows of C passed by the kernels sum to zero over
  // the atoms, so the atomic gradients sum to zero as translation invariance requires.
  for (int a = 0; a < na; ++a)
    for (int c = 0; c < 3; ++c) {
      double s = 0.0;
      for (int k = 0; k < nv; ++k) s += C[k][a] * gv[k][c];
      g[a][c] = s;
    }
  if (!h) return;
  // K over the bond vectors: 3nv x 3nv dense.
  const int n3 = 3 * nv;
  // J[p] is the derivative of invariant p with respect to the stacked bond-vector components, 3
  // per vector. It feeds the first part of K, J^T H J.
  double J[kInv][9] = {};
  for (int p = 0; p < kInv; ++p) {
    const int i = kPairI[p], j = kPairJ[p];
    if (i >= nv || j >= nv) continue;
    for (int c = 0; c < 3; ++c) {
      if (i == j) {
        J[p][3 * i + c] = 2.0 * v[i][c];
      } else {
        J[p][3 * i + c] = v[j][c];
        J[p][3 * j + c] = v[i][c];
      }
    }
  }
  double K[9][9] = {};
  for (int p = 0; p < kInv; ++p)
    for (int q = 0; q < kInv; ++q) {
      // E.h stores p >= q only, so the indices are swapped for the upper half. The loop runs over
      // both halves because K is built as a full matrix.
      const double hpq = p >= q ? E.h[p * (p + 1) / 2 + q] : E.h[q * (q + 1) / 2 + p];
      if (hpq == 0.0) continue;
      for (int x = 0; x < n3; ++x) {
        if (J[p][x] == 0.0) continue;
        for (int y = 0; y < n3; ++y) K[x][y] += hpq * J[p][x] * J[q][y];
      }
    }
  for (int p = 0; p < kInv; ++p) {
    const int i = kPairI[p], j = kPairJ[p];
    if (i >= nv || j >= nv) continue;
    for (int c = 0; c < 3; ++c) {
      if (i == j) {
        K[3 * i + c][3 * i + c] += 2.0 * E.g[p];
      } else {
        K[3 * i + c][3 * j + c] += E.g[p];
        K[3 * j + c][3 * i + c] += E.g[p];
      }
    }
  }
  // Blocks run (0,0), (1,0), (1,1), (2,0) and so on, giving 6 for three atoms and 10 for four. The
  // pointer arrays in the kernels must follow this order.
  int block = 0;
  for (int a = 0; a < na; ++a)
    for (int b = 0; b <= a; ++b, ++block) {
      double M[3][3] = {};
      for (int k = 0; k < nv; ++k) {
        if (C[k][a] == 0) continue;
        for (int l = 0; l < nv; ++l) {
          if (C[l][b] == 0) continue;
          // Each bond-vector block K[k][l] enters atom block (a, b) with the product of the two
          // connection coefficients, here +1 or -1.
          const double s = C[k][a] * C[l][b];
          for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y) M[x][y] += s * K[3 * k + x][3 * l + y];
        }
      }
      double* out = h[block];
      // A diagonal block is symmetric and takes 6 packed values. An off-diagonal block takes 9 in
      // row-major order, with rows for atom a and columns for the earlier atom b.
      if (a == b) {
        int e = 0;
        for (int x = 0; x < 3; ++x)
          for (int y = 0; y <= x; ++y) out[e++] = M[x][y];
      } else {
        for (int x = 0; x < 3; ++x)
          for (int y = 0; y < 3; ++y) out[3 * x + y] = M[x][y];
      }
    }
}

// The factor g_m(r) = (a r/m)^m exp(m - a r) with two derivatives.
void peak_g(double* out, double r, double a, int32_t m) {
  // The factor peaks at r = m/a with value 1. Its logarithmic derivative is t = m/r - a, from
  // which both derivatives follow. For a = 2, m = 3, r = 1.5: base = 1, t = 0, so out = {1, 0,
  // -3/2.25 = -1.333}. Needs m >= 1 and r > 0.
  double p = 1.0;
  const double base = a * r / m;
  for (int32_t k = 0; k < m; ++k) p *= base;
  const double g = p * std::exp(m - a * r);
  const double t = m / r - a;
  out[0] = g;
  out[1] = g * t;
  out[2] = g * (t * t - m / (r * r));
}

// f, f', f'' of the damping kinds at r for total degree L.
void damping_radial(double* f, double r, const double* p, double rc, int32_t kind, int32_t L, int32_t level) {
  // p[0] is the exponent for every accepted kind. The meaning of p[1] and p[2] depends on the
  // kind, and they are read only where that kind uses them.
  const double a = p[0];
  // Cleared first because mm0_radial_peak_power writes only the orders up to level, while
  // mm0_pair_blocks-style callers may still read the higher ones.
  f[0] = f[1] = f[2] = 0.0;
  double t[4] = {};
  switch (kind) {
    // The evaluators work in the reduced distance a*r, hence the factors a and a^2 on the
    // derivatives. Only kind 0 honours rc; kind 2 uses the form without a cutoff and adds a peak
    // of order 2L+1 weighted by p[1].
    case 0:
    case 2:
      if (kind == 0 && rc > 0.0) mm_eval_damping_cutoff(t, a * r, a * rc, 2 * L, level);
      else mm_eval_damping(t, a * r, 2 * L, level);
      f[0] = t[0];
      f[1] = a * t[1];
      f[2] = a * a * t[2];
      if (kind == 2) {
        peak_g(t, r, a, 2 * L + 1);
        for (int k = 0; k < 3; ++k) f[k] += p[1] * t[k];
      }
      break;
    // The order 2L+1 is at least 1, so peak_g does not divide by zero even for two charges with L
    // = 0.
    case 1:
      peak_g(f, r, a, 2 * L + 1);
      break;
    // Weighted sum of two peaks of neighbouring orders, 2L+1 and 2L+2. Neither has a cutoff.
    case 3: {
      double u[3];
      peak_g(t, r, a, 2 * L + 1);
      peak_g(u, r, a, 2 * L + 2);
      for (int k = 0; k < 3; ++k) f[k] = p[1] * t[k] + p[2] * u[k];
      break;
    }
    case 5:
      // A positive p[1] serves as the reference distance r0 of a cut-off peak multiplied by
      // r^(L+1). Otherwise this kind reduces to the same factor as kind 1 and rc is ignored.
      if (p[1] > 0.0) mm0_radial_peak_power(f, r, p[1], a, rc, L + 1, level);
      else peak_g(f, r, a, 2 * L + 1);
      break;
    // Kind 4 also lands here. An unknown kind stops the run instead of continuing with a zero
    // damping factor.
    default:
      std::printf("\n MM0: damping kind %d? (0, 1, 2, 3 or 5)\n", kind);
      run_fatal_stop();
  }
}

}  // namespace

// ------------------------------------------------------------ radial factor
void mm0_radial_peak(double* f, double* f1, double* f2, double x, double a, double r0, double rc) {
  // An exponent of zero or less switches the factor off: it returns 1 with zero derivatives before
  // r0 or rc are used. f2 is written only when f1 is also given, in this branch and the others.
  if (a <= 0.0) {
    *f = 1.0;
    if (f1) {
      *f1 = 0.0;
      if (f2) *f2 = 0.0;
    }
    return;
  }
  // Without a cutoff the factor is (x/r0)^(a r0) exp(-a (x - r0)), which equals 1 and is
  // stationary at x = r0. For a = 2 and x = r0 = 1.5 the slope is 0 and the curvature -a/r0 =
  // -1.333.
  const double p = a * r0;
  const double q = std::pow(x / r0, p);
  if (rc <= 0.0) {
    const double F = q * std::exp(-a * (x - r0));
    *f = F;
    if (f1) {
      *f1 = -a * (x - r0) * F / x;
      if (f2) *f2 = a * F * (a * (x - r0) * (x - r0) - r0) / (x * x);
    }
    return;
  }
  // x == rc still goes to the cutoff formula below. Only larger distances take this exact zero.
  if (x > rc) {
    *f = 0.0;
    if (f1) {
      *f1 = 0.0;
      if (f2) *f2 = 0.0;
    }
    return;
  }
  // The wide cutoff function replaces the plain exponential and is differentiated in its reduced
  // argument, so s[1] takes a factor a and s[2] a factor a^2. The power q contributes p/x and
  // p(p-1)/x^2 through the product rule.
  double s[4] = {};
  vec_exp_cutoff_wide(s, a * (x - r0), a * (rc - r0), f1 ? 2 : 0);
  *f = q * s[0];
  if (f1) {
    *f1 = q * (p * s[0] / x + a * s[1]);
    if (f2) *f2 = q * (p * (p - 1.0) * s[0] / (x * x) + 2.0 * p * a * s[1] / x + a * a * s[2]);
  }
}

// --------------------------------------------------------------- pair kernels
void mm0_kernel_shielded_coulomb(double* e, double* g, double* h, const double* x1, const double* x2,
                                 double a, double rc, int32_t n, int32_t full) {
  double d[3];
  const double r = pair_distance(d, x1, x2);
  // The energy is S (P - 1/r) + w/r, where S is the screening exponential and P a polynomial whose
  // degree is 0, 1 or 2 depending on n. With full set the 1/r terms cancel as r goes to 0: for n
  // <= 1 and no cutoff the limit is a - a/2 = a/2. Without full, only the short-range difference
  // from 1/r remains.
  double e1, e2, e3;
  if (n <= 1) {
    e1 = -a / 2.0, e2 = 0.0, e3 = 0.0;
  } else if (n == 2) {
    e1 = -2.0 * a / 3.0, e2 = -a * a / 6.0, e3 = 0.0;
  } else {
    e1 = -3.0 * a / 4.0, e2 = -a * a / 4.0, e3 = -a * a * a / 24.0;
  }
  const int32_t level = level_of(g, h);
  double S[4] = {};
  if (rc > 0.0) {
    vec_exp_cutoff_wide(S, a * r, a * rc, level);
    // Converts derivatives in a*r into derivatives in r, so both branches leave S in the same
    // form.
    S[1] *= a;
    S[2] *= a * a;
  } else {
    S[0] = std::exp(-a * r);
    S[1] = -a * S[0];
    S[2] = a * a * S[0];
  }
  const double ir = 1.0 / r;
  const double P = e1 + r * (e2 + r * e3), P1 = e2 + 2.0 * e3 * r, P2 = 2.0 * e3;
  const double w = full != 0 ? 1.0 : 0.0;
  *e = S[0] * P + (w - S[0]) * ir;
  if (!g) return;
  // At level 1 the second derivative below is still computed, but it goes unused because h is
  // null.
  const double E1 = S[1] * P + S[0] * P1 - S[1] * ir - (w - S[0]) * ir * ir;
  const double E2 = S[2] * P + 2.0 * S[1] * P1 + S[0] * P2 - S[2] * ir + 2.0 * S[1] * ir * ir +
                    2.0 * (w - S[0]) * ir * ir * ir;
  pair_blocks(g, h, d, r, E1, E2);
}

// At r = 2 the radial derivatives are -0.25 and 0.25. The Hessian then has 0.25 along the bond and
// -0.125 across it twice, so its trace is zero, a quick check for changes to mm0_pair_blocks.
void mm0_kernel_coulomb(double* e, double* g, double* h, const double* x1, const double* x2) {
  double d[3];
  const double r = pair_distance(d, x1, x2);
  const double ir = 1.0 / r;
  *e = ir;
  pair_blocks(g, h, d, r, -ir * ir, 2.0 * ir * ir * ir);
}

// Returns the positive damped r^-6 without coefficient or sign, so an attractive term needs a
// negative factor from the caller.
void mm0_kernel_damped_dispersion(double* e, double* g, double* h, const double* x1, const double* x2,
                                  double a, double rc) {
  double d[3];
  const double r = pair_distance(d, x1, x2);
  const int32_t level = level_of(g, h);
  double f[4] = {};
  if (rc > 0.0) mm_eval_damping_cutoff(f, a * r, a * rc, 9, level);
  else mm_eval_damping(f, a * r, 9, level);
  const double ir = 1.0 / r, ir2 = ir * ir, ir6 = ir2 * ir2 * ir2;
  *e = f[0] * ir6;
  if (!g) return;
  const double E1 = a * f[1] * ir6 - 6.0 * f[0] * ir6 * ir;
  // Product rule on f(a r) r^-6: 12 = 2*6 from the cross term and 42 = 6*7 from the second
  // derivative of r^-6.
  const double E2 = level >= 2 ? a * a * f[2] * ir6 - 12.0 * a * f[1] * ir6 * ir + 42.0 * f[0] * ir6 * ir2 : 0.0;
  pair_blocks(g, h, d, r, E1, E2);
}

void mm0_kernel_radial_linear(double* e, double* g, double* h, const double* x1, const double* x2,
                              double a, double r0, double rc, double c0, double c1) {
  double d[3];
  const double r = pair_distance(d, x1, x2);
  double F, F1 = 0.0, F2 = 0.0;
  // Null derivative pointers skip unneeded work, and the zero initialisers keep F1 and F2 defined
  // for the expressions below.
  mm0_radial_peak(&F, g ? &F1 : nullptr, h ? &F2 : nullptr, r, a, r0, rc);
  const double L = c0 + c1 * (r - r0);
  *e = F * L;
  // The linear factor has slope c1 and no curvature, so the second derivative has only two terms.
  pair_blocks(g, h, d, r, F1 * L + c1 * F, F2 * L + 2.0 * c1 * F1);
}

void mm0_kernel_sech_bond(double* e, double* g, double* h, const double* x1, const double* x2,
                          const double* c, double a, double r0, double rc) {
  double d[3];
  const double r = pair_distance(d, x1, x2);
  const double u = r - r0;
  double T[4] = {};
  if (rc > 0.0) {
    vec_exp_cutoff_wide(T, a * u, a * (rc - r0), level_of(g, h));
    T[1] *= a;
    T[2] *= a * a;
  } else {
    T[0] = std::exp(-a * u);
    T[1] = -a * T[0];
    T[2] = a * a * T[0];
  }
  const double G = T[0] * T[0], den = 1.0 + G;
  // Without a cutoff s = 1/(2 cosh(a u)), which is 0.5 at u = 0. It is expressed through T so that
  // the cutoff version of the exponential can be used unchanged.
  const double s = T[0] / den;
  const double P = c[0] + c[1] * a * u + c[2] * a * a * u * u;
  *e = P * s;
  if (!g) return;
  // Derivatives of T/(1 + T^2) with respect to T; s1 and s2 then chain them through T(r). At T = 1
  // they are 0 and -0.5, so without a cutoff the curvature at r0 is -0.5 a^2.
  const double sT = (1.0 - G) / (den * den), sTT = 2.0 * T[0] * (G - 3.0) / (den * den * den);
  const double s1 = sT * T[1], s2 = sTT * T[1] * T[1] + sT * T[2];
  const double P1 = c[1] * a + 2.0 * c[2] * a * a * u, P2 = 2.0 * c[2] * a * a;
  pair_blocks(g, h, d, r, P1 * s + P * s1, P2 * s + 2.0 * P1 * s1 + P * s2);
}

void mm0_kernel_harmonic_over_r(double* e, double* g, double* h, const double* x1, const double* x2,
                                double e0, double k, double r0) {
  double d[3];
  const double r = pair_distance(d, x1, x2);
  // The energy is e0 + k u^2/r, with ur = u/r used to keep the derivatives short. At r = r0 the
  // slope vanishes and the curvature is 2k/r0, not 2k.
  const double u = r - r0, ur = u / r;
  *e = e0 + k * u * ur;
  pair_blocks(g, h, d, r, k * ur * (2.0 - ur), k * (2.0 - 4.0 * ur + 2.0 * ur * ur) / r);
}

void mm0_kernel_yukawa_well(double* e, double* g, double* h, const double* x1, const double* x2,
                            double r0, double b, double c, double dd, double ee, double a) {
  double d[3];
  const double r = pair_distance(d, x1, x2);
  const double u = r - r0, W = ee * std::exp(-a * r0), X = std::exp(-a * u);
  // l is fixed so that r0 is a stationary point. At u = 0 the bracket Q is b and Q1 is -W/r0^2 + l
  // = a b, so the energy is b and the slope Q1 - a Q is 0 whatever c, dd and ee are.
  const double l = a * b + W / (r0 * r0);
  const double Q = W / r + (b - W / r0) + l * u + c * u * u + dd * u * u * u;
  const double Q1 = -W / (r * r) + l + 2.0 * c * u + 3.0 * dd * u * u;
  const double Q2 = 2.0 * W / (r * r * r) + 2.0 * c + 6.0 * dd * u;
  *e = X * Q;
  pair_blocks(g, h, d, r, X * (Q1 - a * Q), X * (Q2 - 2.0 * a * Q1 + a * a * Q));
}

// --------------------------------------------------------------- angle kernel
void mm0_kernel_angle(double* e, double* g1, double* g2, double* g0, double* h11, double* h21,
                      double* h22, double* h01, double* h02, double* h00, const double* x1,
                      const double* x2, const double* x0, const double* w, double a1, double a2,
                      double r10, double r20, double rc1, double rc2) {
  // Both vectors start at the centre x0. The third row stays zero because invariants_to_atoms
  // takes arrays of three vectors, and nv = 2 keeps it out of the result.
  double v[3][3] = {};
  for (int c = 0; c < 3; ++c) {
    v[0][c] = x1[c] - x0[c];
    v[1][c] = x2[c] - x0[c];
  }
  Dual2 s[kInv];
  invariant_variables(s, v, 2);
  const Dual2 r1 = square_root(s[0]), r2 = square_root(s[1]);
  const Dual2& t = s[3];
  const Dual2 F = radial_peak_of(r1, a1, r10, rc1) * radial_peak_of(r2, a2, r20, rc2);
  // Dimensionless coupling of the two bond displacements. It vanishes when either bond is at its
  // reference length, leaving w[0..3] as the pure angular coefficients.
  const Dual2 stretch = (a1 * a2) * ((r1 - constant(r10)) * (r2 - constant(r20)));
  Dual2 cl[4];
  for (int l = 0; l < 4; ++l) cl[l] = w[l] + w[l + 4] * stretch;
  // The sum below is a Legendre series to order 3 in cos(theta) = t/(r1 r2), written with dot
  // products. At 90 degrees t = 0, so the polynomials are 1, 0, -0.5, 0. No angle or sine is
  // formed, so derivatives stay finite for a linear arrangement, provided both bonds have nonzero
  // length.
  const Dual2 ir = inverse(r1 * r2);
  const Dual2 Q = s[0] * s[1];
  const Dual2 ir2 = ir * ir;
  const Dual2 sum = cl[0] + cl[1] * (t * ir) + cl[2] * ((1.5 * (t * t) - 0.5 * Q) * ir2) +
                    cl[3] * ((2.5 * (t * t * t) - 1.5 * (t * Q)) * (ir2 * ir));
  const Dual2 E = F * sum;
  *e = E.v;
  // g1 and h11 stand for their whole groups: if either is non-null, the other pointers of that
  // group must be valid too.
  if (!g1) return;
  static constexpr int C[3][4] = {{1, 0, -1, 0}, {0, 1, -1, 0}, {0, 0, 0, 0}};
  // Atom order is x1, x2, x0, with the centre last. This matches the column order of C and the
  // sequence h11, h21, h22, h01, h02, h00.
  double* const g[3] = {g1, g2, g0};
  double* const h[6] = {h11, h21, h22, h01, h02, h00};
  invariants_to_atoms(E, v, 2, C, 3, g, h11 ? h : nullptr);
}

// ------------------------------------------------------ four-atom kernels
namespace {

// Gram-matrix invariants of three bond vectors from four positions.
void four_atom_output(const Dual2& E, const double (*v)[3], const int (*C)[4], double* e, double* const* g,
                      double* const* h) {
  *e = E.v;
  // The first pointer decides for all four gradients, and likewise h[0] for all ten Hessian
  // blocks.
  if (!g[0]) return;
  invariants_to_atoms(E, v, 3, C, 4, g, h[0] ? h : nullptr);
}

// radial holds three exponents, then three reference lengths, then three cutoffs. The bond lengths
// are handed back in r for reuse, and a bond with an exponent of zero or less contributes a factor
// of 1.
Dual2 bond_weights(const Dual2* s, const double* radial, Dual2* r) {
  for (int k = 0; k < 3; ++k) r[k] = square_root(s[k]);
  return radial_peak_of(r[0], radial[0], radial[3], radial[6]) *
         radial_peak_of(r[1], radial[1], radial[4], radial[7]) *
         radial_peak_of(r[2], radial[2], radial[5], radial[8]);
}

}  // namespace

void mm0_kernel_out_of_plane(double* e, double* g1, double* g2, double* g3, double* g4, double* h11,
                             double* h21, double* h22, double* h31, double* h32, double* h33, double* h41,
                             double* h42, double* h43, double* h44, const double* p1, const double* p2,
                             const double* p3, const double* p4, const double* row, double a1, double a2,
                             double a3, double r01, double r02, double r03, double rc1, double rc2,
                             double rc3) {
  double v[3][3];
  // All three vectors start at the central atom p4.
  for (int c = 0; c < 3; ++c) {
    v[0][c] = p1[c] - p4[c];
    v[1][c] = p2[c] - p4[c];
    v[2][c] = p3[c] - p4[c];
  }
  Dual2 s[kInv], r[3];
  invariant_variables(s, v, 3);
  const double radial[9] = {a1, a2, a3, r01, r02, r03, rc1, rc2, rc3};
  const Dual2 F = bond_weights(s, radial, r);
  // V^2 = det of the Gram matrix.
  const Dual2 det = s[0] * (s[1] * s[2] - s[5] * s[5]) - s[3] * (s[3] * s[2] - s[5] * s[4]) +
                    s[4] * (s[3] * s[5] - s[1] * s[4]);
  // Dividing the determinant by the squared lengths leaves a pure shape measure between 0 and 1: 0
  // when the atoms are coplanar, 1 when the bonds are mutually perpendicular. The bracket thus
  // runs from row[0] to row[0] + 0.5 row[1].
  const Dual2 E = F * (row[0] + (0.5 * row[1]) * (det * inverse(s[0] * s[1] * s[2])));
  static constexpr int C[3][4] = {{1, 0, 0, -1}, {0, 1, 0, -1}, {0, 0, 1, -1}};
  double* const g[4] = {g1, g2, g3, g4};
  double* const h[10] = {h11, h21, h22, h31, h32, h33, h41, h42, h43, h44};
  four_atom_output(E, v, C, e, g, h);
}

void mm0_kernel_torsion(double* e, double* g1, double* g2, double* g3, double* g4, double* h11, double* h21,
                        double* h22, double* h31, double* h32, double* h33, double* h41, double* h42,
                        double* h43, double* h44, const double* p1, const double* p2, const double* p3,
                        const double* p4, const double* row, double a1, double a2, double a3, double r01,
                        double r02, double r03, double rc1, double rc2, double rc3) {
  double v[3][3];
  // The chain is p1-p3-p4-p2, with p3-p4 as the central bond in slot 2.
  for (int c = 0; c < 3; ++c) {
    v[0][c] = p1[c] - p3[c];
    v[1][c] = p2[c] - p4[c];
    v[2][c] = p3[c] - p4[c];
  }
  Dual2 s[kInv], r[3];
  invariant_variables(s, v, 3);
  const double radial[9] = {a1, a2, a3, r01, r02, r03, rc1, rc2, rc3};
  const Dual2 F = bond_weights(s, radial, r);
  // s: aa, bb, cc, ab, ac, bc.
  const Dual2 U = s[3] * s[2] - s[4] * s[5];
  // Product of the squared cross products |a x c|^2 |b x c|^2. With U = |a x c| |b x c| cos(phi),
  // the multiple-angle formulas need only U and this product.
  const Dual2 SaSb = (s[0] * s[2] - s[4] * s[4]) * (s[1] * s[2] - s[5] * s[5]);
  // Scales the dependence on the central bond length. When a3 switches its radial factor off, a
  // scale of 1 keeps row[4..7] from being lost.
  const double slope = a3 > 0.0 ? a3 : 1.0;
  Dual2 cn[4];
  for (int k = 0; k < 4; ++k) cn[k] = row[k] + (slope * row[k + 4]) * r[2];
  // U * i1 equals sin(alpha) sin(beta) cos(phi), with alpha and beta the angles at the central
  // bond. The later terms are cos(2 phi) and cos(3 phi) times the matching powers of the sines.
  // Because the sines are never divided out, the torsion fades to zero instead of diverging when
  // three atoms become collinear.
  const Dual2 i1 = inverse(r[0] * r[1] * s[2]);
  const Dual2 i2 = i1 * i1;
  const Dual2 sum = cn[0] + cn[1] * (U * i1) + cn[2] * ((2.0 * (U * U) - SaSb) * i2) +
                    cn[3] * ((U * (4.0 * (U * U) - 3.0 * SaSb)) * (i2 * i1));
  const Dual2 E = F * sum;
  static constexpr int C[3][4] = {{1, 0, -1, 0}, {0, 1, 0, -1}, {0, 0, 1, -1}};
  double* const g[4] = {g1, g2, g3, g4};
  double* const h[10] = {h11, h21, h22, h31, h32, h33, h41, h42, h43, h44};
  four_atom_output(E, v, C, e, g, h);
}

// ------------------------------------------------------------ radial switches
namespace {

// Q = D^4 with D = e^(-a (x - r0)/4) - e^(-a (rc - r0)/4), and Q', Q'': the
// argument of the switches that end at rc.
void ended_switch_argument(double* Q, double* Q1, double* Q2, double x, double a, double r0, double rc) {
  // D is zero at rc, and the fourth power makes Q, Q' and Q'' all vanish there. Beyond rc D turns
  // negative and Q would rise again, so the callers must return zero for x > rc first.
  const double ex = std::exp(-a * (x - r0) / 4.0), ec = std::exp(-a * (rc - r0) / 4.0);
  const double D = ex - ec;
  *Q = D * D * D * D;
  *Q1 = -a * ex * D * D * D;
  *Q2 = a * a * ex * D * D * (ex - ec / 4.0);
}

}  // namespace

// Switch falling from 1 to 0. Without a cutoff it is 1/(1 + exp(a (x - r0))), exactly 0.5 at r0.
// With a cutoff it is Q/(1 + Q), which is below 0.5 at r0 for positive a and rc > r0, since Q = (1
// - ec)^4 there.
void mm0_radial_fermi(double* f, double* f1, double* f2, double x, double a, double r0, double rc) {
  double F, F1, F2;
  if (rc <= 0.0) {
    const double h = std::exp(-a * (x - r0)), d = 1.0 + h;
    F = h / d, F1 = -a * h / (d * d), F2 = a * a * h * (1.0 - h) / (d * d * d);
  } else if (x > rc) {
    F = F1 = F2 = 0.0;
  } else {
    double Q, Q1, Q2;
    ended_switch_argument(&Q, &Q1, &Q2, x, a, r0, rc);
    const double d = 1.0 + Q;
    F = Q / d, F1 = Q1 / (d * d), F2 = (Q2 - 2.0 * Q1 * Q1 / d) / (d * d);
  }
  *f = F;
  if (f1) {
    *f1 = F1;
    if (f2) *f2 = F2;
  }
}

// Without a cutoff this is 1 - exp(-exp(-a (x - r0))), about 0.632 at r0. expm1 keeps the tail
// accurate, where subtracting an exponential close to 1 would lose its digits.
void mm0_radial_double_exp(double* f, double* f1, double* f2, double x, double a, double r0, double rc) {
  double F, F1, F2;
  if (rc <= 0.0) {
    const double e = std::exp(-a * (x - r0)), m = std::exp(-e);
    F = -std::expm1(-e), F1 = -a * e * m, F2 = a * a * (e - e * e) * m;
  } else if (x > rc) {
    F = F1 = F2 = 0.0;
  } else {
    double Q, Q1, Q2;
    ended_switch_argument(&Q, &Q1, &Q2, x, a, r0, rc);
    const double m = std::exp(-Q);
    F = -std::expm1(-Q), F1 = Q1 * m, F2 = (Q2 - Q1 * Q1) * m;
  }
  *f = F;
  if (f1) {
    *f1 = F1;
    if (f2) *f2 = F2;
  }
}

// Same shape as peak_g, (b x/n)^n exp(n - b x), but without dividing by x, so x = 0 is allowed.
// For n = 2, b = 1, x = 2: E = 0.25 and out = {1, 0, (4 - 8 + 2)*0.25 = -0.5}. Orders above level
// are left untouched.
void mm0_radial_peak_integer(double* out, double x, double b, int32_t n, int32_t level) {
  double xn2 = 1.0, bn = 1.0;
  for (int32_t k = 0; k < n - 2; ++k) xn2 *= x;
  for (int32_t k = 0; k < n; ++k) bn *= b / n;
  const double E = std::exp(n - b * x) * bn;
  // The lower powers are set explicitly for small n, because xn2 stays 1 when its loop does not
  // run. For n = 0 the result is plain exp(-b x).
  const double xn1 = n >= 2 ? xn2 * x : (n == 1 ? 1.0 : 0.0);
  const double xn = n >= 1 ? xn1 * x : 1.0;
  out[0] = xn * E;
  if (level >= 1) out[1] = (n * xn1 - b * xn) * E;
  if (level >= 2) out[2] = (b * b * xn - 2.0 * n * b * xn1 + (n >= 2 ? n * (n - 1.0) * xn2 : 0.0)) * E;
}

void mm0_radial_peak_power(double* out, double x, double r0, double a, double rc, int32_t n, int32_t level) {
  double xn = 1.0;
  for (int32_t k = 0; k < n; ++k) xn *= x;
  // x^n times the peak of mm0_radial_peak, so the value at x = r0 is r0^n rather than 1. Both
  // powers of x share the combined exponent M, which lets one set of derivative formulas cover
  // them. r0 must be positive.
  const double q = std::pow(x / r0, a * r0) * xn, M = n + a * r0;
  if (rc <= 0.0) {
    const double S = std::exp(-a * (x - r0)), t = M / x - a;
    out[0] = q * S;
    if (level >= 1) out[1] = q * S * t;
    if (level >= 2) out[2] = q * S * (t * t - M / (x * x));
    return;
  }
  double S[4] = {};
  vec_exp_cutoff_wide(S, a * (x - r0), a * (rc - r0), level > 2 ? 2 : level);
  out[0] = q * S[0];
  if (level >= 1) out[1] = q * (M * S[0] / x + a * S[1]);
  if (level >= 2) out[2] = q * (M * (M - 1.0) * S[0] / (x * x) + 2.0 * M * a * S[1] / x + a * a * S[2]);
}

// Writes the value, then 3 first and 6 packed second derivatives with respect to d, 10 doubles at
// level 2. The radial derivatives are expanded in the same way as in mm0_pair_blocks.
void mm0_damping_factor(double* out, const double* d, const double* p, double rc, int32_t kind, int32_t L,
                        int32_t level) {
  const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  double f[3];
  damping_radial(f, r, p, rc, kind, L, level);
  out[0] = f[0];
  if (level < 1) return;
  const double P = f[1] / r;
  for (int c = 0; c < 3; ++c) out[1 + c] = P * d[c];
  if (level < 2) return;
  const double B = (f[2] - P) / (r * r);
  int k = 4;
  for (int q = 0; q < 3; ++q)
    for (int s = 0; s <= q; ++s) out[k++] = B * d[q] * d[s] + (q == s ? P : 0.0);
}

void mm0_apply_radial_damping(double* out, const double* d, double r, const double* f, int32_t m,
                              int32_t level) {
  // out holds m values, then three arrays of m first derivatives, then six of m second
  // derivatives, so 10 m doubles at level 2.
  double* T = out;
  double* Tx = out + m;
  double* Ty = out + 2 * m;
  double* Tz = out + 3 * m;
  const double P = level >= 1 ? f[1] / r : 0.0;
  // Works in place from the highest order down. The second derivatives need the undamped Tx, Ty,
  // Tz and T, and the first derivatives need the undamped T, so scaling any lower order earlier
  // would corrupt these sums.
  if (level >= 2) {
    const double B = (f[2] - P) / (r * r);
    double* S[6];
    for (int k = 0; k < 6; ++k) S[k] = out + (4 + k) * m;
    for (int32_t i = 0; i < m; ++i) {
      // Packed order xx, xy, yy, xz, yz, zz.
      S[0][i] = f[0] * S[0][i] + 2.0 * P * d[0] * Tx[i] + (B * d[0] * d[0] + P) * T[i];
      S[1][i] = f[0] * S[1][i] + P * (d[0] * Ty[i] + d[1] * Tx[i]) + B * d[0] * d[1] * T[i];
      S[2][i] = f[0] * S[2][i] + 2.0 * P * d[1] * Ty[i] + (B * d[1] * d[1] + P) * T[i];
      S[3][i] = f[0] * S[3][i] + P * (d[2] * Tx[i] + d[0] * Tz[i]) + B * d[0] * d[2] * T[i];
      S[4][i] = f[0] * S[4][i] + P * (d[2] * Ty[i] + d[1] * Tz[i]) + B * d[1] * d[2] * T[i];
      S[5][i] = f[0] * S[5][i] + 2.0 * P * d[2] * Tz[i] + (B * d[2] * d[2] + P) * T[i];
    }
  }
  if (level >= 1) {
    for (int32_t i = 0; i < m; ++i) {
      Tx[i] = f[0] * Tx[i] + P * d[0] * T[i];
      Ty[i] = f[0] * Ty[i] + P * d[1] * T[i];
      Tz[i] = f[0] * Tz[i] + P * d[2] * T[i];
    }
  }
  for (int32_t i = 0; i < m; ++i) T[i] *= f[0];
}

// Builds the undamped tensor, then multiplies in the damping of total degree l1 + l2. For l1 = 1,
// l2 = 2 there are 3*5 = 15 components, so out must hold 150 doubles at level 2.
void mm0_damped_multipole_interaction(double* out, const double* x1, const double* x2, const double* p,
                                      double rc, int32_t kind, int32_t l1, int32_t l2, int32_t level) {
  double d[3];
  const double r = pair_distance(d, x1, x2);
  mm0_build_multipole_interaction_sh(out, d, l1, l2, level);
  double f[3];
  damping_radial(f, r, p, rc, kind, l1 + l2, level);
  mm0_apply_radial_damping(out, d, r, f, (2 * l1 + 1) * (2 * l2 + 1), level);
}

void mm0_radial_test(double a, double r0, double rc, int32_t which) {
  // which selects the function: 0 the peak, 1 or a negative value the Fermi switch, 2 and above
  // the double exponential.
  auto eval = [&](double* f, double* f1, double* f2, double x) {
    if (which >= 2) mm0_radial_double_exp(f, f1, f2, x, a, r0, rc);
    else if (which == 0) mm0_radial_peak(f, f1, f2, x, a, r0, rc);
    else mm0_radial_fermi(f, f1, f2, x, a, r0, rc);
  };
  std::printf(" a=%12.8lf o=%12.8lf c=%12.8lf\n", a, r0, rc);
  const double span = rc > 0.0 ? rc : 2.0 * r0;
  // Step 16 lands on the end of the span and step 17 just past it, so with a cutoff the zero
  // region is sampled as well.
  for (int i = 0; i <= 17; ++i) {
    const double r = i / 16.0 * span;
    double f, f1, f2, fp, fp1, fm, fm1;
    eval(&f, &f1, &f2, r);
    // The bracketed numbers are analytic minus central-difference derivatives and should be close
    // to zero. The second derivative is checked against differences of f1, which loses less
    // precision than differencing f twice.
    eval(&fp, &fp1, nullptr, r + 1e-4);
    eval(&fm, &fm1, nullptr, r - 1e-4);
    std::printf("r=%12.8lf f=%11.8lf fr=%11.8lf (%11.8lf) frr=%11.8lf (%11.8lf)\n", r, f, f1,
                f1 - (fp - fm) / 2e-4, f2, f2 - (fp1 - fm1) / 2e-4);
  }
}

// ------------------------------------------------------------ block adders
void mm0_hess_add_block_scaled(double* H, const double* B, double x, int32_t a, int32_t b) {
  // Widened before multiplying so that 3 * a is computed in 64 bits. The packed index grows with
  // the square of the atom number.
  const int64_t A = 3 * static_cast<int64_t>(a), Bb = 3 * static_cast<int64_t>(b);
  // Rows of B belong to atom b and columns to atom a. H keeps the lower triangle only, so for a >
  // b the entry is stored with row and column exchanged.
  if (a < b) {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) H[mm0_packed_index(Bb + r, A + c)] += x * B[3 * r + c];
  } else if (a > b) {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) H[mm0_packed_index(A + c, Bb + r)] += x * B[3 * r + c];
  } else {
    // On the diagonal the block and its mirror image fall on the same place, so B + B^T is added.
    // With x = 1 and B[0] = 1.5 the first diagonal element grows by 3.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c <= r; ++c) H[mm0_packed_index(A + r, A + c)] += x * (B[3 * r + c] + B[3 * c + r]);
  }
}

void mm0_hess_add_block(double* H, const double* B, int32_t a, int32_t b) { mm0_hess_add_block_scaled(H, B, 1.0, a, b); }

// Expands the 6 packed values to a full 3x3 block. Needs a > b, so that the row index lies in the
// stored triangle for all nine entries.
void mm0_hess_add_sym_block_offdiag(double* H, const double* S, double x, int32_t a, int32_t b) {
  const int64_t A = 3 * static_cast<int64_t>(a), Bb = 3 * static_cast<int64_t>(b);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const double s = r >= c ? S[r * (r + 1) / 2 + c] : S[c * (c + 1) / 2 + r];
      H[mm0_packed_index(A + r, Bb + c)] += x * s;
    }
}

// Because the block is symmetric, exchanging the atoms needs no transpose. For a == b the lower
// triangle is added once, not doubled as in mm0_hess_add_block_scaled, since S is already the
// complete diagonal block.
void mm0_hess_add_sym_block_scaled(double* H, const double* S, double x, int32_t a, int32_t b) {
  if (a > b) {
    mm0_hess_add_sym_block_offdiag(H, S, x, a, b);
  } else if (a < b) {
    mm0_hess_add_sym_block_offdiag(H, S, x, b, a);
  } else {
    const int64_t A = 3 * static_cast<int64_t>(a);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c <= r; ++c) H[mm0_packed_index(A + r, A + c)] += x * S[r * (r + 1) / 2 + c];
  }
}

// Reads the blocks back to back in kernel order, 6 values on the diagonal and 9 off it. For four
// atoms that is 4*6 + 6*9 = 78, the packed size of a 12x12 matrix.
void mm0_hess_add_kernel_blocks(double* H, const double* blocks, double x, const int32_t* atoms, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      if (i == j) {
        mm0_hess_add_sym_block_scaled(H, blocks, x, atoms[i], atoms[i]);
        blocks += 6;
      } else {
        // The block has rows for atom i and columns for atom j, so j is passed first. If both
        // entries name the same atom, the adder's B + B^T correctly counts both mixed derivatives.
        mm0_hess_add_block_scaled(H, blocks, x, atoms[j], atoms[i]);
        blocks += 9;
      }
    }
}

}  // namespace kelvane
