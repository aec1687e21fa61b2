// Nuclear-coordinate derivatives of the overlap, kinetic-energy and
// first-moment integrals: gradient contributions, derivative matrices for a
// window of atoms, Hessian contributions and the atomic polar tensors of the
// electronic dipole. Master-only atom-pair frame; all nodes call together and
// the arrays are used on the master only.
//
// Gradient: 3N doubles (x, y, z per atom). Hessian: packed lower triangle
// over the 3N coordinates. Derivative matrices of the window [first,
// first + c): 3c packed matrices, matrix 3(a - first) + x the derivative with
// respect to coordinate x of atom a. Dipole derivatives: 9N doubles, element
// c 3N + 3a + x the derivative of tr(D M_c) (M_c the first-moment matrix
// about the origin) with respect to coordinate x of atom a.
//
// The gradient and Hessian drivers add to their output; the derivative-matrix
// and dipole-derivative drivers clear theirs first.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// Gradient of tr(W S) and of tr(D T) (W, D packed symmetric).
void intd_overlap_gradient(double* G, const double* W, const Basis* basis, double threshold);
void intd_kinetic_gradient(double* G, const double* D, const Basis* basis, double threshold);

void intd_overlap_derivatives(double* M, const Basis* basis, int32_t first, int32_t count, double threshold);
void intd_kinetic_derivatives(double* M, const Basis* basis, int32_t first, int32_t count, double threshold);

void intd_dipole_derivatives(double* P, const double* D, const Basis* basis, double threshold);
// Gradient of sum_c tr(P_c M_c) for three packed matrices P_x, P_y, P_z.
void intd_dipole_gradient(double* G, const double* P, const Basis* basis, double threshold);

// Second derivatives of tr(W S) and tr(D T).
void intd_overlap_hessian(double* H, const double* W, const Basis* basis, double threshold);
void intd_kinetic_hessian(double* H, const double* D, const Basis* basis, double threshold);

}  // namespace kelvane
