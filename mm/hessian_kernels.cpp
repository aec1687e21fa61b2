// Hessian blocks of model-Hessian terms: bond, angle, out-of-plane, torsion.
#include "mm/hessian_kernels.h"

#include <cmath>

#include "linalg/special.h"

namespace kelvane {

namespace {

inline double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// c must not overlap a or b: c[0] is stored before the other two components read their inputs.
inline void cross3(double* c, const double* a, const double* b) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

// Diagonal block W g g^T, packed xx, yx, yy, zx, zy, zz.
inline void outer_diagonal(double* H, const double* g, double W) {
  H[0] = W * g[0] * g[0];
  H[1] = W * g[1] * g[0];
  H[2] = W * g[1] * g[1];
  H[3] = W * g[2] * g[0];
  H[4] = W * g[2] * g[1];
  H[5] = W * g[2] * g[2];
}

// Off-diagonal block W gi gj^T, row-major (rows of gi).
inline void outer_block(double* H, const double* gi, const double* gj, double W) {
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) H[3 * a + b] = W * gi[a] * gj[b];
}

// The ten blocks of W g g^T over four atoms.
void outer_four(double* H11, double* H21, double* H22, double* H31, double* H32, double* H33,
                double* H41, double* H42, double* H43, double* H44, const double* g1,
                const double* g2, const double* g3, const double* g4, double W) {
  // Hij has its rows on atom i and its columns on atom j, with i >= j, so gi is passed first.
  // Swapping the two gradients would store the transposed block.
  outer_diagonal(H11, g1, W);
  outer_block(H21, g2, g1, W);
  outer_diagonal(H22, g2, W);
  outer_block(H31, g3, g1, W);
  outer_block(H32, g3, g2, W);
  outer_diagonal(H33, g3, W);
  outer_block(H41, g4, g1, W);
  outer_block(H42, g4, g2, W);
  outer_block(H43, g4, g3, W);
  outer_diagonal(H44, g4, W);
}

// Full 3 x 3 of a packed diagonal block.
inline double packed_at(const double* P, int a, int b) {
  // The packed form holds only the lower triangle, so mirrored positions share a slot: (0,2) and
  // (2,0) both read entry 3, the zx value.
  static constexpr int kIndex[3][3] = {{0, 1, 3}, {1, 2, 4}, {3, 4, 5}};
  return P[kIndex[a][b]];
}

}  // namespace

// Distance weight of one pair. A cutoff c of zero or less means no cutoff and gives the plain
// exponential exp(-a r).
double mm0_bond_weight(double r, double a, double c) {
  if (c <= 0.0) return std::exp(-a * r);
  if (r > c) return 0.0;
  double w[4];
  // Distance and cutoff are both scaled by a, so they reach the routine in the units of the
  // exponent. Only the first of the four slots is used.
  vec_exp_cutoff_narrow(w, a * r, a * c, 0);
  return w[0];
}

// The difference vector is not normalised, so the block grows with the squared length: two points
// 2 apart along x give xx = 4w and zeros elsewhere. By translation invariance the block serves
// both atoms, and the mixed block is its negative.
double mm0_build_hess_bond_block(double* B, const double* X1, const double* X2, double a,
                                 double c) {
  const double d[3] = {X1[0] - X2[0], X1[1] - X2[1], X1[2] - X2[2]};
  const double w = mm0_bond_weight(std::sqrt(dot3(d, d)), a, c);
  outer_diagonal(B, d, w);
  return w;
}

// X3 is the vertex, X1 and X2 the ends. Lengths are divided by, so neither end may coincide with
// the vertex.
void mm0_build_hess_angle_blocks(double* H11, double* H21, double* H22, double* H31, double* H32,
                                 double* H33, const double* X1, const double* X2,
                                 const double* X3, double a1, double a2, double c1, double c2) {
  const double b1[3] = {X1[0] - X3[0], X1[1] - X3[1], X1[2] - X3[2]};
  const double b2[3] = {X2[0] - X3[0], X2[1] - X3[1], X2[2] - X3[2]};
  const double r1 = std::sqrt(dot3(b1, b1));
  const double r2 = std::sqrt(dot3(b2, b2));
  const double cs = dot3(b1, b2) / (r1 * r2);
  const double W = mm0_bond_weight(r1, a1, c1) * mm0_bond_weight(r2, a2, c2);
  const double sin2 = 1.0 - cs * cs;
  // The gradient form divides by the squared sine, which vanishes together with the gradients when
  // the three atoms are in line. Within about 0.001 rad of that, the other branch takes over.
  if (sin2 > 1e-6) {
    double g1[3], g2[3];
    for (int m = 0; m < 3; ++m) {
      // Derivative of the cosine with respect to X1; at a right angle its length is 1/r1.
      g1[m] = b2[m] / (r1 * r2) - cs * b1[m] / (r1 * r1);
      g2[m] = b1[m] / (r1 * r2) - cs * b2[m] / (r2 * r2);
    }
    // The angle's gradient is the cosine's divided by minus the sine. The sign cancels in the
    // product, leaving one division by sin2.
    const double f = W / sin2;
    outer_diagonal(H11, g1, f);
    outer_diagonal(H22, g2, f);
    outer_block(H21, g2, g1, f);
  } else {
    const double r1s = r1 * r1, r2s = r2 * r2;
    double A11[3][3], A22[3][3];
    for (int m = 0; m < 3; ++m) {
      for (int n = 0; n < 3; ++n) {
        const double cross = b1[m] * b2[n] + b2[m] * b1[n];
        const double unit = m == n ? 1.0 : 0.0;
        // Second derivatives of the cosine times W, which need no division by the sine. For a
        // straight angle along x (cs = -1), xx gives -3 + 2 + 1 = 0 and yy gives W / r1s, so only
        // sideways bending is stiff.
        A11[m][n] = W * (3.0 * cs * b1[m] * b1[n] / (r1s * r1s) - cross / (r1s * r1 * r2) -
                         cs * unit / r1s);
        A22[m][n] = W * (3.0 * cs * b2[m] * b2[n] / (r2s * r2s) - cross / (r1 * r2s * r2) -
                         cs * unit / r2s);
        H21[3 * m + n] = W * (unit / (r1 * r2) - b2[m] * b2[n] / (r1 * r2s * r2) -
                              b1[m] * b1[n] / (r1s * r1 * r2) + cs * b2[m] * b1[n] / (r1s * r2s));
      }
    }
    const int tri[6][2] = {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}};
    for (int t = 0; t < 6; ++t) {
      H11[t] = A11[tri[t][0]][tri[t][1]];
      H22[t] = A22[tri[t][0]][tri[t][1]];
    }
  }
  // The vertex blocks by translation invariance.
  for (int m = 0; m < 3; ++m)
    for (int n = 0; n < 3; ++n) {
      H31[3 * m + n] = -(packed_at(H11, m, n) + H21[3 * m + n]);
      // The mixed block is needed here as (1,2), hence the swapped indices into H21.
      H32[3 * m + n] = -packed_at(H22, m, n) - H21[3 * n + m];
    }
  const int tri[6][2] = {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}};
  for (int t = 0; t < 6; ++t) {
    const int m = tri[t][0], n = tri[t][1];
    // H21 is not symmetric in general, so it enters together with its transpose.
    H33[t] = H11[t] + H22[t] + H21[3 * m + n] + H21[3 * n + m];
  }
}

// X4 is the centre bonded to the other three atoms, and no bond may have zero length.
void mm0_build_hess_oop_blocks(double* H11, double* H21, double* H22, double* H31, double* H32,
                               double* H33, double* H41, double* H42, double* H43, double* H44,
                               const double* X1, const double* X2, const double* X3,
                               const double* X4, double a1, double a2, double a3, double c1,
                               double c2, double c3) {
  const double b1[3] = {X1[0] - X4[0], X1[1] - X4[1], X1[2] - X4[2]};
  const double b2[3] = {X2[0] - X4[0], X2[1] - X4[1], X2[2] - X4[2]};
  const double b3[3] = {X3[0] - X4[0], X3[1] - X4[1], X3[2] - X4[2]};
  const double r1 = std::sqrt(dot3(b1, b1));
  const double r2 = std::sqrt(dot3(b2, b2));
  const double r3 = std::sqrt(dot3(b3, b3));
  double c23[3], c31[3], c12[3];
  cross3(c23, b2, b3);
  cross3(c31, b3, b1);
  cross3(c12, b1, b2);
  const double inv = 1.0 / (r1 * r2 * r3);
  // Triple product of the three unit bond vectors: 0 when they lie in one plane, 1 or -1 when they
  // are mutually perpendicular.
  const double P = dot3(b1, c23) * inv;
  double g1[3], g2[3], g3[3], g4[3];
  for (int m = 0; m < 3; ++m) {
    // The first term differentiates the triple product, the second the normalising length r1.
    g1[m] = c23[m] * inv - P * b1[m] / (r1 * r1);
    g2[m] = c31[m] * inv - P * b2[m] / (r2 * r2);
    g3[m] = c12[m] * inv - P * b3[m] / (r3 * r3);
    g4[m] = -(g1[m] + g2[m] + g3[m]);
  }
  const double s = 1.0 - P * P;
  // The factor s * s fades the term out as the bonds approach mutual perpendicularity: P = 0.5
  // gives 0.5625, P = 1 gives 0.
  const double W = mm0_bond_weight(r1, a1, c1) * mm0_bond_weight(r2, a2, c2) *
                   mm0_bond_weight(r3, a3, c3) * s * s;
  outer_four(H11, H21, H22, H31, H32, H33, H41, H42, H43, H44, g1, g2, g3, g4, W);
}

// The chain runs X1-X3-X4-X2, so the middle bond is 3-4. The pairs a1/c1, a2/c2 and a3/c3 belong
// to bonds 1-3, 2-4 and 3-4.
void mm0_build_hess_torsion_blocks(double* H11, double* H21, double* H22, double* H31,
                                   double* H32, double* H33, double* H41, double* H42,
                                   double* H43, double* H44, const double* X1, const double* X2,
                                   const double* X3, const double* X4, double a1, double a2,
                                   double a3, double c1, double c2, double c3) {
  const double u[3] = {X1[0] - X3[0], X1[1] - X3[1], X1[2] - X3[2]};
  const double v[3] = {X3[0] - X4[0], X3[1] - X4[1], X3[2] - X4[2]};
  const double t[3] = {X2[0] - X4[0], X2[1] - X4[1], X2[2] - X4[2]};
  const double ru = std::sqrt(dot3(u, u));
  const double rv = std::sqrt(dot3(v, v));
  const double rt = std::sqrt(dot3(t, t));
  const double cos1 = dot3(u, v) / (ru * rv);
  const double cos2 = dot3(v, t) / (rv * rt);
  const double s1 = 1.0 - cos1 * cos1;
  const double s2 = 1.0 - cos2 * cos2;
  double m[3], n[3];
  cross3(m, u, v);
  cross3(n, t, v);
  double g1[3], g2[3], g3[3], g4[3];
  // The gradients are those of the torsion angle multiplied by s1 * s2, which cancels the squared
  // sines in their denominators. A chain with a straight bond angle therefore gives zero blocks
  // instead of a division by zero. With cos1 = 0.6 and cos2 = 0, g1 has length 0.8 / ru, against
  // 1.25 / ru for the bare angle.
  const double f3m = -s2 * (cos1 / (ru * rv * rv) + 1.0 / (ru * ru * rv));
  const double f3n = s1 * cos2 / (rt * rv * rv);
  for (int k = 0; k < 3; ++k) {
    g1[k] = s2 * m[k] / (ru * ru * rv);
    g2[k] = -s1 * n[k] / (rt * rt * rv);
    g3[k] = f3m * m[k] + f3n * n[k];
    // The four gradients must sum to zero so that shifting the whole chain costs nothing.
    g4[k] = -(g1[k] + g2[k] + g3[k]);
  }
  const double W = mm0_bond_weight(ru, a1, c1) * mm0_bond_weight(rt, a2, c2) *
                   mm0_bond_weight(rv, a3, c3);
  outer_four(H11, H21, H22, H31, H32, H33, H41, H42, H43, H44, g1, g2, g3, g4, W);
}

}  // namespace kelvane
