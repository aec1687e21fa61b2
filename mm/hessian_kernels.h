// Hessian blocks of the terms of a model Hessian: W g g^T for the gradient g
// of one geometric coordinate of a bond, a bond angle, an out-of-plane
// arrangement and a torsion, with W a product of bond weights that decay
// exponentially with the bond lengths and vanish smoothly at a cut-off.
//
// Positions: 3 doubles (bohr).  Each bond has an exponent a (1/bohr) and a
// cut-off c (bohr; c <= 0: none).  Blocks (atoms numbered in argument
// order): diagonal block (i, i) 6 doubles xx, yx, yy, zx, zy, zz; off-
// diagonal block (i, j), i > j, 9 doubles row-major, rows atom i, columns
// atom j.  Blocks are stored, not accumulated.
#pragma once

namespace kelvane {

// Weight of one bond of length r: exp(-a r), switched off smoothly at c.
double mm0_bond_weight(double r, double a, double c);

// Bond X1-X2: B = w d d^T, d = X1 - X2 (the gradient of r^2/2); the 6 x 6
// Hessian is [B, -B; -B, B].  Returns w.
double mm0_build_hess_bond_block(double* B, const double* X1, const double* X2, double a,
                                 double c);

// Angle X1-X3-X2 at the vertex X3; bonds X1-X3 (a1, c1) and X2-X3 (a2, c2).
// Within 1e-6 of 1 - cos^2 = 0 the blocks are W times the second derivatives
// of cos.
void mm0_build_hess_angle_blocks(double* H11, double* H21, double* H22, double* H31, double* H32,
                                 double* H33, const double* X1, const double* X2,
                                 const double* X3, double a1, double a2, double c1, double c2);

// Out-of-plane of X1, X2, X3 about the centre X4 (bonds Xk-X4), weight
// w1 w2 w3 (1 - P^2)^2 with P the triple product of the unit bonds.
void mm0_build_hess_oop_blocks(double* H11, double* H21, double* H22, double* H31, double* H32,
                               double* H33, double* H41, double* H42, double* H43, double* H44,
                               const double* X1, const double* X2, const double* X3,
                               const double* X4, double a1, double a2, double a3, double c1,
                               double c2, double c3);

// Torsion of the chain X1-X3-X4-X2 (central bond X3-X4): g is the gradient
// of the dihedral angle times the squared sines of both bond angles.
void mm0_build_hess_torsion_blocks(double* H11, double* H21, double* H22, double* H31,
                                   double* H32, double* H33, double* H41, double* H42,
                                   double* H43, double* H44, const double* X1, const double* X2,
                                   const double* X3, const double* X4, double a1, double a2,
                                   double a3, double c1, double c2, double c3);

}  // namespace kelvane
