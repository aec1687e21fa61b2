// Nuclear derivatives of the three-centre term of the fitted Coulomb energy,
// E3 = sum over sets s, orbital pairs m, n and fitting functions P of
// D_s,mn (mn|P) c_s,P, with D and c held fixed: its gradient and second
// derivatives, the derivatives of the projections gamma_P = sum (P|mn) D_mn
// and the derivative Coulomb matrices sum over P of d(mn|P)/dR c_P.
//
// Data as in the fitted Coulomb drivers (sets packed densities, sets fit
// vectors). Gradient: 3N doubles; Hessian: packed lower triangle over the 3N
// coordinates. Derivative projections: 3N sets vectors of nfit, vector
// s 3N + 3a + x for set s and coordinate x of atom a (overwritten).
// Derivative Coulomb matrices of the window of atoms first .. first+count-1:
// 3 count sets packed matrices, matrix (s count + w) 3 + x the derivative
// for coordinate x of atom first + w (added to). The fitting-centre terms
// follow from the pair-centre ones by translational invariance. All but the
// gradient use the Coulomb operator 1/r. Results on the master only.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// G += dE3/dR.
void intd_coulomb_fit_gradient(double* G, const double* D, const double* c, const Basis* basis, const Basis* fit,
                               int32_t sets, double omega2, double threshold);
// The same with kinetically balanced small components (plain operator):
// mode 1 one packed density per set for both components, mode 2 two (large,
// then small scalar part); the small-component densities enter times 1/4.
// Other modes stop with a message.
void intd_coulomb_fit_gradient_dirac(double* G, const double* D, const double* c, const Basis* basis,
                                     const Basis* fit, int32_t sets, int32_t mode, double threshold);
// H += the second derivatives of E3.
void intd_coulomb_fit_hessian(double* H, const double* D, const double* c, const Basis* basis, const Basis* fit,
                              int32_t sets, double threshold);
// out (overwritten) = d gamma / dR for every coordinate.
void intd_fit_project_density_derivatives(double* out, const double* D, const Basis* basis, const Basis* fit,
                                          int32_t sets, double threshold);
// out += dJ/dR for the coordinates of the window's atoms.
void intd_coulomb_from_fit_derivatives(double* out, const double* c, const Basis* basis, const Basis* fit,
                                       int32_t first, int32_t count, int32_t sets, double threshold);

// The same three with kinetically balanced small components (one packed
// density per set for both components, as mode 1 of the gradient): the pair
// densities are the large products plus a quarter of the small-component
// ones, with the plain operator.
void intd_coulomb_fit_hessian_dirac(double* H, const double* D, const double* c, const Basis* basis,
                                    const Basis* fit, int32_t sets, double threshold);
void intd_fit_project_density_derivatives_dirac(double* out, const double* D, const Basis* basis, const Basis* fit,
                                                int32_t sets, double threshold);
void intd_coulomb_from_fit_derivatives_dirac(double* out, const double* c, const Basis* basis, const Basis* fit,
                                             int32_t first, int32_t count, int32_t sets, double threshold);

}  // namespace kelvane
