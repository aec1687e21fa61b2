// Three-centre radial forms (carried as second-order jets in rho_A, rho_B,
// q), the scalar term and the block modulated by a third atom.
#include "qmmodel/three_centre.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <array>
#include <cstdio>

#include "integrals/angular/frames.h"
#include "nddo/axial_blocks.h"
#include "qmmodel/bond_frame.h"

namespace kelvane {
namespace {

// A function of three variables with its gradient and packed Hessian
// (00, 10, 11, 20, 21, 22).
struct Jet {
  // The zero defaults make a fresh Jet the constant 0, which the sums below rely on as their
  // starting value. Element (j, k) with j >= k sits at h[j * (j + 1) / 2 + k], and a mixed
  // derivative is stored once, not doubled.
  double v = 0.0, g[3] = {0, 0, 0}, h[6] = {0, 0, 0, 0, 0, 0};
};

// Seeds one independent variable: slope 1 along itself and no curvature. The index i must be 0, 1
// or 2 and fixes the slot in which this variable's derivatives appear in every later result.
Jet variable(double x, int32_t i) {
  Jet j;
  j.v = x;
  j.g[i] = 1.0;
  return j;
}
Jet constant(double x) {
  Jet j;
  j.v = x;
  return j;
}
Jet operator+(const Jet& a, const Jet& b) {
  Jet c;
  c.v = a.v + b.v;
  for (int i = 0; i < 3; ++i) c.g[i] = a.g[i] + b.g[i];
  for (int i = 0; i < 6; ++i) c.h[i] = a.h[i] + b.h[i];
  return c;
}
Jet operator*(double s, const Jet& a) {
  Jet c;
  c.v = s * a.v;
  for (int i = 0; i < 3; ++i) c.g[i] = s * a.g[i];
  for (int i = 0; i < 6; ++i) c.h[i] = s * a.h[i];
  return c;
}
Jet operator-(const Jet& a, const Jet& b) { return a + (-1.0) * b; }
// A constant shift changes the value only. There is no overload for subtracting a number, so
// callers add the negated one.
Jet operator+(const Jet& a, double s) {
  Jet c = a;
  c.v += s;
  return c;
}
Jet operator*(const Jet& a, const Jet& b) {
  Jet c;
  c.v = a.v * b.v;
  for (int i = 0; i < 3; ++i) c.g[i] = a.g[i] * b.v + a.v * b.g[i];
  // The product rule for second derivatives. For j = k the two cross terms are equal and supply
  // the factor 2: squaring variable(3, 0) gives v = 9, g[0] = 6 and h[0] = 2.
  for (int j = 0, q = 0; j < 3; ++j)
    for (int k = 0; k <= j; ++k, ++q) c.h[q] = a.h[q] * b.v + a.v * b.h[q] + a.g[j] * b.g[k] + a.g[k] * b.g[j];
  return c;
}
// f(a) from f, f', f'' at a.v.
Jet apply(const Jet& a, double f, double f1, double f2) {
  Jet c;
  c.v = f;
  for (int i = 0; i < 3; ++i) c.g[i] = f1 * a.g[i];
  // The chain rule: the outer slope times the inner curvature, plus the outer curvature times the
  // product of the inner slopes. Dropping the second part would be wrong even for a plain
  // variable, whose own curvature is zero.
  for (int j = 0, q = 0; j < 3; ++j)
    for (int k = 0; k <= j; ++k, ++q) c.h[q] = f1 * a.h[q] + f2 * a.g[j] * a.g[k];
  return c;
}
Jet exp(const Jet& a) {
  const double e = std::exp(a.v);
  return apply(a, e, e, e);
}
// The value must be positive. peaked() calls this only with r0 > 0, so there a positive distance
// is enough.
Jet log(const Jet& a) { return apply(a, std::log(a.v), 1.0 / a.v, -1.0 / (a.v * a.v)); }
// The value must not be zero. At 2 the three outer derivatives are 0.5, -0.25 and 0.25.
Jet inverse(const Jet& a) {
  const double u = 1.0 / a.v;
  return apply(a, u, -u * u, 2.0 * u * u * u);
}

// exp(-alpha (rho - r0)) (rho/r0)^(p r0) for r0 > 0, else without the power.
Jet peaked(const Jet& rho, double alpha, double r0, double p) {
  // The value at rho = r0 is 1. For r0 > 0 the logarithmic slope is -alpha + p * r0 / rho, so p =
  // alpha puts the maximum exactly at r0 and a larger p moves it out to r0 * p / alpha.
  Jet f = exp((-alpha) * (rho + (-r0)));
  // The test also guards the division and the logarithm, neither of which is usable for r0 = 0.
  if (r0 > 0.0) f = f * exp((p * r0) * log((1.0 / r0) * rho));
  return f;
}

// Reads five coefficients, for the Legendre polynomials P0 to P4. Each polynomial is 1 at t = 1,
// so the series there is the plain sum of the coefficients, a quick check when changing the
// constants.
Jet legendre_series(const Jet& t, const double* c) {
  const Jet t2 = t * t;
  const Jet p2 = 1.5 * t2 + (-0.5);
  const Jet p3 = (2.5 * t2 + (-1.5)) * t;
  const Jet p4 = (4.375 * t2 + (-3.75)) * t2 + 0.375;
  return constant(c[0]) + c[1] * t + c[2] * p2 + c[3] * p3 + c[4] * p4;
}

void store(const Jet& j, double* value, double* first, double* second) {
  *value = j.v;
  // A null first ends the output even if second is given, so a caller who wants second derivatives
  // must also pass room for the first.
  if (first == nullptr) return;
  for (int i = 0; i < 3; ++i) first[i] = j.g[i];
  if (second == nullptr) return;
  for (int i = 0; i < 6; ++i) second[i] = j.h[i];
}

// The first six numbers of w are the nonlinear parameters: 0 to 2 are decay constants and 3 to 5
// the matching reference distances. The linear coefficients follow from index 6, and how many are
// read depends on the form.
const double* coefficients(const QmThreeCentreEntry* e) { return e->w + 6; }

Jet angular(const QmThreeCentreEntry* e, const Jet& ra, const Jet& rb, const Jet& d) {
  const double* c = coefficients(e);
  const Jet u = peaked(ra, e->w[0], e->w[3], e->w[0]) * peaked(rb, e->w[1], e->w[4], e->w[1]);
  // Here d is the dot product of the two vectors from the third atom, so w is the cosine of the
  // angle at that atom. Both distances must be nonzero.
  const Jet w = d * inverse(ra * rb);
  return u * (constant(c[0]) + c[1] * w + c[2] * (1.5 * (w * w) + (-0.5)));
}

Jet laguerre_legendre(const QmThreeCentreEntry* e, const Jet& ra, const Jet& rb, const Jet& R) {
  const double aa = e->w[0], ab = e->w[1], ar = e->w[2];
  // Option 0 gives the R factor its maximum at w[5]. The other choice raises the power by half of
  // aa + ab, which moves the maximum outwards.
  const double p = e->option == 0 ? ar : ar + 0.5 * (aa + ab);
  const Jet W = peaked(ra, aa, e->w[3], aa) * peaked(rb, ab, e->w[4], ab) * peaked(R, ar, e->w[5], p);
  const Jet x = (2.0 * ar + aa + ab) * R;
  // When the three distances form a triangle, ra + rb - R is not negative and eta below lies
  // between -1 and 1, the natural range of the Legendre series. R must be nonzero.
  const Jet y = (aa + ab) * (ra + rb - R);
  const Jet eta = (ra - rb) * inverse(R);
  const Jet L[3] = {constant(1.0), constant(3.0) - x, constant(6.0) + (-4.0) * x + 0.5 * (x * x)};
  const Jet Ly[2] = {constant(1.0), constant(3.0) - y};
  // Each pair names a polynomial in x and one in y. Every group owns five Legendre coefficients,
  // so 6 * 5 = 30 are read and group g starts at c + 5 * g; reordering this table would change the
  // meaning of stored parameters.
  static const int kGroups[6][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
  const double* c = coefficients(e);
  Jet V;
  for (int g = 0; g < 6; ++g) V = V + L[kGroups[g][0]] * Ly[kGroups[g][1]] * legendre_series(eta, c + 5 * g);
  return W * V;
}

Jet laguerre_product(const QmThreeCentreEntry* e, const Jet& ra, const Jet& rb, const Jet& R) {
  const double aa = e->w[0], ab = e->w[1], ar = e->w[2];
  auto M = [](const Jet& z) {
    // The Laguerre polynomials with upper index 1. Their arguments are twice the exponents used in
    // the final exponential.
    return std::array<Jet, 3>{constant(1.0), constant(2.0) - z, constant(3.0) + (-3.0) * z + 0.5 * (z * z)};
  };
  const auto ma = M(2.0 * aa * ra), mb = M(2.0 * ab * rb), mc = M(2.0 * ar * R);
  const double* c = coefficients(e);
  Jet s;
  // Reads 27 coefficients with a running fastest: a = 1, b = 2, k = 1 uses c[1 + 6 + 9] = c[16].
  // This form does not use the reference distances w[3] to w[5].
  for (int k = 0; k < 3; ++k)
    for (int b = 0; b < 3; ++b)
      for (int a = 0; a < 3; ++a) s = s + c[a + 3 * b + 9 * k] * (ma[a] * mb[b] * mc[k]);
  return exp((-aa) * ra + (-ab) * rb + (-ar) * R) * s;
}

Jet sech_legendre(const QmThreeCentreEntry* e, const Jet& ra, const Jet& rb, const Jet& R) {
  // With x = exp(-t) this is x / (x^2 + 1) = sech(t) / 2, so each factor peaks at 0.5 where the
  // distance equals its reference value, and it falls off on both sides.
  auto S = [](const Jet& x) { return x * inverse(x * x + 1.0); };
  const Jet xa = exp((-e->w[0]) * (ra + (-e->w[3])));
  const Jet xb = exp((-e->w[1]) * (rb + (-e->w[4])));
  const Jet xr = exp((-e->w[2]) * (R + (-e->w[5])));
  const Jet eta = (ra - rb) * inverse(R);
  return S(xa) * S(xb) * S(xr) * legendre_series(eta, coefficients(e));
}

Jet form(const QmThreeCentreEntry* e, int32_t cls, double rho_a, double rho_b, double q) {
  // The variable numbers 0, 1, 2 must agree with the order of s in Coordinates, because chain()
  // pairs the two by index.
  const Jet ra = variable(rho_a, 0), rb = variable(rho_b, 1), z = variable(q, 2);
  switch (cls) {
    case 0: return angular(e, ra, rb, z);
    case 3: return laguerre_product(e, ra, rb, z);
    case 5: return sech_legendre(e, ra, rb, z);
    // Class 1 arrives here, as does every value that is not listed above.
    default: return laguerre_legendre(e, ra, rb, z);
  }
}

// Derivatives of the three coordinates (rho_A, rho_B, q) with respect to
// z = (v_A, v_B): gradients gs[3][6] and full Hessians hs[3][6][6].
struct Coordinates {
  // Indices 0 to 2 of the derivative arrays belong to v_A and 3 to 5 to v_B. The Hessians are
  // stored in full, both triangles, so that chain() can index them without sorting.
  double s[3];
  double gs[3][6];
  double hs[3][6][6];
};

// The third coordinate depends on cls: the dot product v_A . v_B for class 0, and the distance
// between A and B for every other class. All arrays are cleared first because only the nonzero
// parts are filled below.
void coordinates(Coordinates* c, const double* va, const double* vb, int32_t cls) {
  *c = Coordinates{};
  double ua[3], ub[3], qa[6], qb[6];
  qm_eval_distance(&c->s[0], ua, qa, va, 2);
  qm_eval_distance(&c->s[1], ub, qb, vb, 2);
  auto unpack = [](const double* q, int32_t j, int32_t k) { return j >= k ? q[j * (j + 1) / 2 + k] : q[k * (k + 1) / 2 + j]; };
  for (int j = 0; j < 3; ++j) {
    // rho_A depends on v_A alone and rho_B on v_B alone, so the cross blocks of their Hessians
    // keep the zeros set above.
    c->gs[0][j] = ua[j];
    c->gs[1][3 + j] = ub[j];
    for (int k = 0; k < 3; ++k) {
      c->hs[0][j][k] = unpack(qa, j, k);
      c->hs[1][3 + j][3 + k] = unpack(qb, j, k);
    }
  }
  if (cls == 0) {
    // The dot product is linear in each vector. Its only second derivatives are the ones on the
    // diagonal of the mixed v_A, v_B block.
    c->s[2] = va[0] * vb[0] + va[1] * vb[1] + va[2] * vb[2];
    for (int j = 0; j < 3; ++j) {
      c->gs[2][j] = vb[j];
      c->gs[2][3 + j] = va[j];
      c->hs[2][j][3 + j] = 1.0;
      c->hs[2][3 + j][j] = 1.0;
    }
  } else {
    // The position of the third atom cancels in this difference. Each derivative over v_B instead
    // of v_A brings a minus sign: one for the gradient and the mixed blocks, two and so none for
    // the v_B block.
    const double d[3] = {va[0] - vb[0], va[1] - vb[1], va[2] - vb[2]};
    double ur[3], qr[6];
    qm_eval_distance(&c->s[2], ur, qr, d, 2);
    for (int j = 0; j < 3; ++j) {
      c->gs[2][j] = ur[j];
      c->gs[2][3 + j] = -ur[j];
      for (int k = 0; k < 3; ++k) {
        const double h = unpack(qr, j, k);
        c->hs[2][j][k] = h;
        c->hs[2][3 + j][3 + k] = h;
        c->hs[2][j][3 + k] = -h;
        c->hs[2][3 + j][k] = -h;
      }
    }
  }
}

// First (6) and second (6 x 6) derivatives over z of a function of the
// coordinates with jet f.
void chain(double* g, double (*H)[6], const Jet& f, const Coordinates& c, int32_t order) {
  for (int a = 0; a < 6; ++a) {
    g[a] = 0.0;
    for (int i = 0; i < 3; ++i) g[a] += f.g[i] * c.gs[i][a];
  }
  // H is left untouched below order 2, so callers must not read it then.
  if (order < 2) return;
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 6; ++b) {
      // Two contributions: the slopes of f with the curvature of the coordinates, and the
      // curvature of f with pairs of coordinate slopes.
      double s = 0.0;
      for (int i = 0; i < 3; ++i) s += f.g[i] * c.hs[i][a][b];
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) s += f.h[i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i] * c.gs[i][a] * c.gs[j][b];
      H[a][b] = s;
    }
}

// Position of the second derivative over z_a, z_b in the 21-item layout.
inline int32_t item(int32_t a, int32_t b) {
  // Sorting first makes the result independent of the argument order. Items 0 to 5 are v_A v_A, 6
  // to 14 mixed and 15 to 20 v_B v_B: (1, 4) gives 6 + 3 + 1 = 10 and (5, 3) gives 15 + 3 + 0 =
  // 18.
  if (a > b) std::swap(a, b);
  if (b < 3) return b * (b + 1) / 2 + a;             // v_A v_A
  if (a >= 3) return 15 + (b - 3) * (b - 2) / 2 + (a - 3);  // v_B v_B
  return 6 + 3 * (b - 3) + a;                        // v_A component a, v_B component b
}

int32_t entry_class(const QmThreeCentreEntry* e) { return e->kind; }

}  // namespace

// The argument q is the dot product of the two vectors from the third atom, not the angle or its
// cosine.
void qm_eval_triple_angular(double* value, double* first, double* second, const QmThreeCentreEntry* e, double rho_a,
                            double rho_b, double q) {
  store(form(e, 0, rho_a, rho_b, q), value, first, second);
}
// The argument q is the distance between A and B and must be nonzero, since the form divides by
// it.
void qm_eval_triple_laguerre_legendre(double* value, double* first, double* second, const QmThreeCentreEntry* e,
                                      double rho_a, double rho_b, double q) {
  store(form(e, 1, rho_a, rho_b, q), value, first, second);
}
void qm_eval_triple_laguerre_product(double* value, double* first, double* second, const QmThreeCentreEntry* e,
                                     double rho_a, double rho_b, double q) {
  store(form(e, 3, rho_a, rho_b, q), value, first, second);
}
void qm_eval_triple_sech_legendre(double* value, double* first, double* second, const QmThreeCentreEntry* e,
                                  double rho_a, double rho_b, double q) {
  store(form(e, 5, rho_a, rho_b, q), value, first, second);
}

// Writes 1, 6 or 21 numbers for orders 0, 1 and 2. Order 1 gives only the gradient and order 2
// only the second derivatives, over v_A = X_A - X_C and v_B = X_B - X_C. The gradient on the third
// atom is therefore minus the sum of the two halves.
void qm_eval_three_centre_term(double* out, const double* xa, const double* xb, const double* xc,
                               const QmThreeCentreEntry* e, int32_t order) {
  const int32_t n = order == 0 ? 1 : order == 1 ? 6 : 21;
  for (int32_t i = 0; i < n; ++i) out[i] = 0.0;
  // A first decay constant that is not positive switches the term off; the output has already been
  // zeroed, so the caller reads a valid zero result.
  if (e->w[0] <= 0.0) return;
  const double va[3] = {xa[0] - xc[0], xa[1] - xc[1], xa[2] - xc[2]};
  const double vb[3] = {xb[0] - xc[0], xb[1] - xc[1], xb[2] - xc[2]};
  const int32_t cls = entry_class(e);
  Coordinates c;
  coordinates(&c, va, vb, cls);
  const Jet f = form(e, cls, c.s[0], c.s[1], c.s[2]);
  if (order == 0) {
    out[0] = f.v;
    return;
  }
  double g[6], H[6][6];
  chain(g, H, f, c, order);
  if (order == 1) {
    for (int a = 0; a < 6; ++a) out[a] = g[a];
    return;
  }
  // The pairs with b <= a number 6 * 7 / 2 = 21, so every slot of the output is set exactly once.
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b <= a; ++b) out[item(a, b)] = H[a][b];
}

// Each shell block is built in the local frame of the A-B bond, from entry values and the sideways
// position of the third atom, and then rotated into space. Derivatives follow from the product
// rule over the entry values, that position and the rotations. The output is one block per
// derivative item: 1, 6 or 21 blocks for orders 0, 1 and 2.
void qm_build_twocentre_block_three_body(double* out, const double* xa, const double* xb, const double* xc,
                                         const QmThreeCentreEntry* entries, int32_t la, int32_t lb, int32_t mode,
                                         int32_t order) {
  if (lb < 0 || la < 0) return;
  // The fixed buffers below depend on this limit: 49 = 7 * 7 elements for two f shells, and at
  // most 16 + 9 = 25 entries in arrays of 32.
  assert(la <= 3 && lb <= 3);
  const double va[3] = {xa[0] - xc[0], xa[1] - xc[1], xa[2] - xc[2]};
  const double vb[3] = {xb[0] - xc[0], xb[1] - xc[1], xb[2] - xc[2]};
  const double d[3] = {va[0] - vb[0], va[1] - vb[1], va[2] - vb[2]};
  // The vector from the midpoint of A and B to the third atom. Its derivative over each component
  // of v_A and of v_B is -1/2, the source of the factors 0.5 below.
  const double w[3] = {-(va[0] + vb[0]) / 2, -(va[1] + vb[1]) / 2, -(va[2] + vb[2]) / 2};
  const int32_t cls = entry_class(entries);
  // The first entry decides the form for the whole block. Kinds other than 0 and 5 are evaluated
  // as form 1 here.
  const int32_t form_class = cls == 5 ? 5 : cls == 0 ? 0 : 1;
  Coordinates c;
  coordinates(&c, va, vb, form_class);
  QmBondRotations rot;
  qm_bond_rotations(&rot, d, std::max(la, lb), order);
  // The frame is followed by its derivatives over d: nine numbers per first derivative from offset
  // 9, then nine per packed second derivative from offset 9 + 27 = 36.
  const double* F = rot.frame;
  // Local coordinates of the third atom and their derivatives over z.
  double xy[2], gxy[2][6], hxy[2][6][6];
  // Projects w on the two frame vectors across the bond. The component along the bond is not
  // needed, because the local blocks take only these two coordinates.
  for (int t = 0; t < 2; ++t) {
    const double* e = F + 3 * t;  // e1 or e2
    xy[t] = e[0] * w[0] + e[1] * w[1] + e[2] * w[2];
    if (order < 1) continue;
    for (int a = 0; a < 6; ++a) {
      const int j = a % 3;
      // The frame depends on d = v_A - v_B, so its derivatives change sign for the components of
      // v_B. The -0.5 term comes from w and has the same sign for both.
      const double sa = a < 3 ? 1.0 : -1.0;
      const double* de = F + 9 + 9 * j + 3 * t;
      gxy[t][a] = sa * (de[0] * w[0] + de[1] * w[1] + de[2] * w[2]) - 0.5 * e[j];
    }
    if (order < 2) continue;
    for (int a = 0; a < 6; ++a)
      for (int b = 0; b < 6; ++b) {
        const int j = a % 3, k = b % 3;
        const double sa = a < 3 ? 1.0 : -1.0, sb = b < 3 ? 1.0 : -1.0;
        const int q = j >= k ? j * (j + 1) / 2 + k : k * (k + 1) / 2 + j;
        const double* dde = F + 36 + 9 * q + 3 * t;
        const double* dej = F + 9 + 9 * j + 3 * t;
        const double* dek = F + 9 + 9 * k + 3 * t;
        // w is linear in z, so it adds no second derivative of its own. What remains is the
        // frame's curvature and two cross terms, each with the sign of the one frame derivative it
        // contains.
        hxy[t][a][b] = sa * sb * (dde[0] * w[0] + dde[1] * w[1] + dde[2] * w[2]) - 0.5 * sa * dej[k] - 0.5 * sb * dek[j];
      }
  }
  const int32_t na = (la + 1) * (la + 1), nb = (lb + 1) * (lb + 1), stride = na * nb;
  const QmThreeCentreEntry* e = entries;
  for (int32_t l1 = 0; l1 <= lb; ++l1)
    for (int32_t l2 = 0; l2 <= (mode == 0 ? l1 : la); ++l2) {
      // Number of entries of this shell pair. For l1 = l2 = 1, mode 0 takes 4 and the other count
      // is 4 + 1 = 5.
      const int32_t K = mode == 0 ? (l1 + 1) * (l2 + 1) : (l1 + 1) * (l2 + 1) + l1 * l2;
      // Values and their derivatives over z per entry.
      double v0[32], v1[6][32], v2[21][32];
      for (int32_t k = 0; k < K; ++k) {
        const Jet f = form(e + k, form_class, c.s[0], c.s[1], c.s[2]);
        v0[k] = f.v;
        if (order >= 1) {
          double g[6], H[6][6];
          chain(g, H, f, c, order);
          for (int a = 0; a < 6; ++a) v1[a][k] = g[a];
          if (order >= 2)
            for (int a = 0; a < 6; ++a)
              for (int b = 0; b <= a; ++b) v2[item(a, b)][k] = H[a][b];
        }
      }
      // The entries of all shell pairs lie one after another, so their order in the array has to
      // follow these two loops.
      e += K;
      const int32_t n = (2 * l1 + 1) * (2 * l2 + 1);
      // The block is linear in vals. Passing derivatives of the entry values therefore yields the
      // matching derivative of the block at a fixed position of the third atom.
      auto block = [&](double* M, const double* vals) {
        if (mode == 1)
          nddo_azimuthal_block(M, vals, xy[0], xy[1], l2, l1);
        else
          nddo_azimuthal_multipole_block(M, vals, xy[0], xy[1], l2, l1, l1 + l2);
      };
      auto gradient = [&](double* Mx, double* My, const double* vals) {
        if (mode == 1)
          nddo_azimuthal_block_gradient(Mx, My, vals, xy[0], xy[1], l2, l1);
        else
          nddo_azimuthal_multipole_gradient(Mx, My, vals, xy[0], xy[1], l2, l1, l1 + l2);
      };
      const double* R1 = rot.rotation[l1];
      const double* R2 = rot.rotation[l2];
      const int32_t s1 = (2 * l1 + 1) * (2 * l1 + 1), s2 = (2 * l2 + 1) * (2 * l2 + 1);
      double M0[49];
      block(M0, v0);
      double T[21][49];
      int32_t nblocks = 1;
      if (order == 0) {
        qm_rotate_block_pair(T[0], R1, M0, R2, l1, l2, 0);
      } else {
        // dM/dz_a = A(v_a) + A_x(v) x_a + A_y(v) y_a.
        double Mx[49], My[49], Ma[6][49];
        gradient(Mx, My, v0);
        for (int a = 0; a < 6; ++a) {
          block(Ma[a], v1[a]);
          // Adds the change caused by the third atom moving sideways in the local frame. From here
          // on Ma[a] is the complete derivative of the local block over z_a.
          for (int i = 0; i < n; ++i) Ma[a][i] += Mx[i] * gxy[0][a] + My[i] * gxy[1][a];
        }
        auto Rd = [&](const double* R, int32_t s, int a, double* sign) {
          *sign = a < 3 ? 1.0 : -1.0;
          // Each rotation array holds the matrix first, then three first and six second
          // derivatives, each s numbers long, so the derivative over component j starts at (1 + j)
          // * s.
          return R + (1 + a % 3) * s;
        };
        if (order == 1) {
          nblocks = 6;
          for (int a = 0; a < 6; ++a) {
            double sg;
            const double* R1a = Rd(R1, s1, a, &sg);
            const double* R2a = R2 + (1 + a % 3) * s2;
            double t1[49], t3[49];
            qm_rotate_block_pair(T[a], R1, Ma[a], R2, l1, l2, 0);
            qm_rotate_block_pair(t1, R1a, M0, R2, l1, l2, 0);
            qm_rotate_block_pair(t3, R1, M0, R2a, l1, l2, 0);
            // The sign applies only to the terms with a differentiated rotation, which is a
            // function of d. Ma is already a derivative over z and keeps its own sign.
            for (int i = 0; i < n; ++i) T[a][i] += sg * (t1[i] + t3[i]);
          }
        } else {
          nblocks = 21;
          double Mxx[49], Mxy[49], Myy[49], Mxa[6][49], Mya[6][49];
          if (mode == 1)
            nddo_azimuthal_block_hessian(Mxx, Mxy, Myy, v0, xy[0], xy[1], l2, l1);
          else
            nddo_azimuthal_multipole_hessian(Mxx, Mxy, Myy, v0, xy[0], xy[1], l2, l1, l1 + l2);
          // The mixed terms need the sideways gradient of blocks made from differentiated entry
          // values, one pair for each of the six components.
          for (int a = 0; a < 6; ++a) gradient(Mxa[a], Mya[a], v1[a]);
          for (int a = 0; a < 6; ++a)
            for (int b = 0; b <= a; ++b) {
              const int32_t it = item(a, b);
              double Mab[49];
              block(Mab, v2[it]);
              // Completes the second derivative of the local block: changes of the entry values
              // crossed with sideways motion, the curvature in x and y, and the second derivatives
              // of x and y themselves.
              for (int i = 0; i < n; ++i)
                Mab[i] += Mxa[b][i] * gxy[0][a] + Mya[b][i] * gxy[1][a] + Mxa[a][i] * gxy[0][b] +
                          Mya[a][i] * gxy[1][b] + Mxx[i] * gxy[0][a] * gxy[0][b] +
                          Mxy[i] * (gxy[0][a] * gxy[1][b] + gxy[1][a] * gxy[0][b]) + Myy[i] * gxy[1][a] * gxy[1][b] +
                          Mx[i] * hxy[0][a][b] + My[i] * hxy[1][a][b];
              const double sa = a < 3 ? 1.0 : -1.0, sb = b < 3 ? 1.0 : -1.0;
              const int ja = a % 3, jb = b % 3;
              const int q = ja >= jb ? ja * (ja + 1) / 2 + jb : jb * (jb + 1) / 2 + ja;
              // The second derivatives begin after the matrix and the three first derivatives,
              // hence the offset 4 + q.
              const double *R1a = R1 + (1 + ja) * s1, *R1b = R1 + (1 + jb) * s1, *R1ab = R1 + (4 + q) * s1;
              const double *R2a = R2 + (1 + ja) * s2, *R2b = R2 + (1 + jb) * s2, *R2ab = R2 + (4 + q) * s2;
              double* t = T[it];
              double u[49];
              qm_rotate_block_pair(t, R1, Mab, R2, l1, l2, 0);
              // The rotated term goes to the scratch array u first, so that it can be scaled by
              // its sign before being added to t.
              auto add = [&](const double* Ra, const double* Mm, const double* Rb, double f) {
                qm_rotate_block_pair(u, Ra, Mm, Rb, l1, l2, 0);
                for (int i = 0; i < n; ++i) t[i] += f * u[i];
              };
              // Together with the rotated Mab these eight calls make up the nine terms of the
              // second derivative of a triple product. Every rotation derivative contributes one
              // sign, so terms with two of them carry sa * sb and terms with one carry a single
              // sign.
              add(R1ab, M0, R2, sa * sb);
              add(R1, M0, R2ab, sa * sb);
              add(R1a, Ma[b], R2, sa);
              add(R1b, Ma[a], R2, sb);
              add(R1a, M0, R2b, sa * sb);
              add(R1b, M0, R2a, sa * sb);
              add(R1, Ma[a], R2b, sb);
              add(R1, Ma[b], R2a, sa);
            }
        }
      }
      for (int32_t blk = 0; blk < nblocks; ++blk) {
        // Blocks for different derivative items are stride = na * nb numbers apart. Values are
        // assigned, not added, so earlier contents of the written elements are lost.
        double* o = out + blk * stride;
        const int32_t c1 = 2 * l1 + 1, c2 = 2 * l2 + 1;
        for (int32_t r = 0; r < c1; ++r)
          for (int32_t col = 0; col < c2; ++col) {
            o[(l1 * l1 + r) * na + l2 * l2 + col] = T[blk][r * c2 + col];
            // Mode 0 computes only l2 <= l1 and mirrors the rest: element (3, 0) is also stored at
            // (0, 3). The mirrored column l1 * l1 + r must fit in a row of na, so la may not be
            // smaller than lb.
            if (mode == 0 && l1 != l2) o[(l2 * l2 + col) * na + l1 * l1 + r] = T[blk][r * c2 + col];
          }
      }
    }
}

// Prints one line per variable: the analytic derivative and, in brackets, its difference from a
// central difference with step 1e-4, then the same for a row of the Hessian. The bracketed numbers
// should be close to zero.
void qm_test_triple_laguerre_legendre(const QmThreeCentreEntry* e, double rho_a, double rho_b, double r) {
  double v, g[3], h[6];
  qm_eval_triple_laguerre_legendre(&v, g, h, e, rho_a, rho_b, r);
  static const char kName[3] = {'i', 'j', 'k'};
  for (int i = 0; i < 3; ++i) {
    double x[3] = {rho_a, rho_b, r}, vp, vm, gp[3], gm[3];
    x[i] += 1e-4;
    qm_eval_triple_laguerre_legendre(&vp, gp, nullptr, e, x[0], x[1], x[2]);
    // Going from +1e-4 to -1e-4 takes a step of 2e-4, which is also the divisor of the
    // differences.
    x[i] -= 2e-4;
    qm_eval_triple_laguerre_legendre(&vm, gm, nullptr, e, x[0], x[1], x[2]);
    std::printf("g%c=%13.10lf (%13.10lf)", kName[i], g[i], g[i] - (vp - vm) / 2e-4);
    double row[3], dif[3];
    for (int k = 0; k < 3; ++k) {
      // Expands row i of the symmetric Hessian from the packed triangle, so that it lines up with
      // the differences of the three gradient components.
      row[k] = h[i >= k ? i * (i + 1) / 2 + k : k * (k + 1) / 2 + i];
      dif[k] = row[k] - (gp[k] - gm[k]) / 2e-4;
    }
    std::printf(" h=%13.10lf,%13.10lf,%13.10lf (%13.10lf,%13.10lf,%13.10lf)\n", row[0], row[1], row[2], dif[0], dif[1],
                dif[2]);
  }
}

}  // namespace kelvane
