// Values of single internal coordinates and their first and second
// derivatives with respect to the Cartesian positions of their atoms.
//
// Positions are 3 doubles (bohr) per atom, given in the order of the
// coordinate's atoms i, j, k, l.  Outputs:
//   first derivatives   one slot of 3 doubles (x, y, z) per atom;
//   second derivatives  one block per atom pair (m, n), m >= n, in the order
//                       (1,1) (2,1) (2,2) (3,1) (3,2) (3,3) (4,1) (4,2) (4,3) (4,4);
//                       a diagonal block holds xx, yx, yy, zx, zy, zz, an
//                       off-diagonal block (m, n) the 9 values with the
//                       derivative by component a of atom m and component b
//                       of atom n at 3a + b.
// A null first slot asks for the value only; a null (1,1) block asks for the
// value and first derivatives.  The kernels overwrite the outputs they fill
// and allocate nothing.
//
// Ranges: stretch > 0 (bohr); bend in [0, pi]; torsion in [-pi, pi], minus
// the IUPAC dihedral angle; both linear-bend components pi/2 for a straight
// chain j-k-l.
#pragma once

#include <cstdint>

#include "molecule/internal_coordinate.h"

namespace kelvane {

// Stretch |A - B|.
double icoord_stretch_kernel(const double* A, const double* B, double* dA, double* dB,
                             double* AA, double* BA, double* BB);
double icoord_stretch_value(const double* A, const double* B);
double icoord_stretch_gradient(const double* A, const double* B, double* dA, double* dB);

// Bend A-B-C at the vertex B.
double icoord_bend_kernel(const double* A, const double* B, const double* C, double* dA,
                          double* dB, double* dC, double* AA, double* BA, double* BB,
                          double* CA, double* CB, double* CC);
double icoord_bend_value(const double* A, const double* B, const double* C);
double icoord_bend_gradient(const double* A, const double* B, const double* C, double* dA,
                            double* dB, double* dC);

// Torsion i-j-k-l about the bond j-k.
double icoord_kernel_torsion(const double* xi, const double* xj, const double* xk,
                             const double* xl, double* d1, double* d2, double* d3, double* d4,
                             double* h11, double* h21, double* h22, double* h31, double* h32,
                             double* h33, double* h41, double* h42, double* h43, double* h44);
double icoord_torsion_value(const double* xi, const double* xj, const double* xk,
                            const double* xl);
double icoord_torsion_gradient(const double* xi, const double* xj, const double* xk,
                               const double* xl, double* d1, double* d2, double* d3,
                               double* d4);

// Components of a linear bend of the chain j-k-l at k, measured against the
// reference direction x_i - x_j, or against Cartesian axes when atoms i and
// j coincide.  With axes the reference is a constant: slot 1 and the blocks
// (1,1), (2,1), (3,1), (4,1) are not written.
double icoord_linear_bend1_kernel(const double* xi, const double* xj, const double* xk,
                                  const double* xl, double* d1, double* d2, double* d3,
                                  double* d4, double* h11, double* h21, double* h22,
                                  double* h31, double* h32, double* h33, double* h41,
                                  double* h42, double* h43, double* h44);
double icoord_linear_bend1_value(const double* xi, const double* xj, const double* xk,
                                 const double* xl);
double icoord_linear_bend1_gradient(const double* xi, const double* xj, const double* xk,
                                    const double* xl, double* d1, double* d2, double* d3,
                                    double* d4);
double icoord_kernel_bend2(const double* xi, const double* xj, const double* xk,
                           const double* xl, double* d1, double* d2, double* d3, double* d4,
                           double* h11, double* h21, double* h22, double* h31, double* h32,
                           double* h33, double* h41, double* h42, double* h43, double* h44);
double icoord_linear_bend2_value(const double* xi, const double* xj, const double* xk,
                                 const double* xl);
double icoord_linear_bend2_gradient(const double* xi, const double* xj, const double* xk,
                                    const double* xl, double* d1, double* d2, double* d3,
                                    double* d4);

// Brings the values of the torsions (type 3) of a list ended by type 0 into
// [-pi, pi]; the values array is indexed like the list.
void icoord_wrap_torsions(double* values, const InternalCoordinate* list);

}  // namespace kelvane
