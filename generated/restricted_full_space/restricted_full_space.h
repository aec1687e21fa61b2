// Written by generated/tools/gen_kernels.py from the term files of generated/tools; do not edit.
// Block kernels of the restricted orbital-optimised methods with a core class:
// energy and gradient, multiplier right-hand side, Jacobian products and
// densities over orbital blocks. Arrays are full, first index fastest;
// counts are 32-bit, positions and scratch sizes 64-bit.
#pragma once

#include <cstdint>

namespace kelvane {

// restricted_oo_blocks
// E0 (without the nuclear repulsion) and E2, the Fock blocks and the gradient (Goc, Gvc, Gvo, R2); all set
void gk_r_oo_energy_gradient(double* E0, double* E2, double* Goc, double* Gvc, double* Gvo, double* R2, double* Fcc, double* Foo, double* Fvv, const double* T, const double* hcc, const double* hoc, const double* hvc, const double* hoo, const double* hvo, const double* hvv, const double* Vcccc, const double* Voccc, const double* Vvccc, const double* Vococ, const double* Voocc, const double* Vvcoc, const double* Vvocc, const double* Vvcvc, const double* Vvvcc, const double* Voooc, const double* Vvooc, const double* Vovoc, const double* Voooo, const double* Vvooo, const double* Vvovo, const double* Vvvoo, const double* Vvvvo, int32_t Nc, int32_t No, int32_t Nv);
// the right-hand side B of the multiplier equations, half the gradient of E0 + E2; set
void gk_r_oo_multiplier_rhs(double* Boc, double* Bvc, double* Bvo, double* B2, const double* T, const double* hvc, const double* hvo, const double* Vvccc, const double* Vvcoc, const double* Vvocc, const double* Vvooc, const double* Vovoc, const double* Vvvoc, const double* Vvooo, const double* Vvvoo, const double* Vvvvo, int32_t Nc, int32_t No, int32_t Nv);
// R += J x: the first-order change of the gradient along the step x = (Zoc, Zvc, Zvo, Z2)
void gk_r_oo_jacobian(double* Roc, double* Rvc, double* Rvo, double* R2, const double* T, const double* Zoc, const double* Zvc, const double* Zvo, const double* Z2, const double* hcc, const double* hoc, const double* hvc, const double* hoo, const double* hvo, const double* hvv, const double* Vcccc, const double* Voccc, const double* Vvccc, const double* Vococ, const double* Voocc, const double* Vvcoc, const double* Vvocc, const double* Vvcvc, const double* Vvvcc, const double* Voooc, const double* Vvooc, const double* Vovoc, const double* Vvovc, const double* Vvvoc, const double* Vvvvc, const double* Voooo, const double* Vvooo, const double* Vvovo, const double* Vvvoo, const double* Vvvvo, const double* Vvvvv, int32_t Nc, int32_t No, int32_t Nv);
// R += the adjoint of the Jacobian (in the inner product of the gradient space) times the multipliers z = (Zoc, Zvc, Zvo, Z2)
void gk_r_oo_jacobian_adjoint(double* Roc, double* Rvc, double* Rvo, double* R2, const double* T, const double* Zoc, const double* Zvc, const double* Zvo, const double* Z2, const double* hcc, const double* hoc, const double* hvc, const double* hoo, const double* hvo, const double* hvv, const double* Vcccc, const double* Voccc, const double* Vvccc, const double* Vococ, const double* Voocc, const double* Vvcoc, const double* Vvocc, const double* Vvcvc, const double* Vvvcc, const double* Voooc, const double* Vvooc, const double* Vovoc, const double* Vvovc, const double* Vvvoc, const double* Vvvvc, const double* Voooo, const double* Vvooo, const double* Vvovo, const double* Vvvoo, const double* Vvvvo, const double* Vvvvv, int32_t Nc, int32_t No, int32_t Nv);
// the one- and two-particle density blocks of the Lagrangian E0 + E2 + 2 <z, g>; added to
void gk_r_oo_densities(double* Dcc, double* Doc, double* Dvc, double* Doo, double* Dvo, double* Dvv, double* Pcccc, double* Poccc, double* Pvccc, double* Pococ, double* Poocc, double* Pvcoc, double* Pvocc, double* Pvcvc, double* Pvvcc, double* Poooc, double* Pvooc, double* Povoc, double* Poooo, double* Pvooo, double* Pvovo, double* Pvvoo, double* Pvvvo, const double* T, const double* Zoc, const double* Zvc, const double* Zvo, const double* Z2, int32_t Nc, int32_t No, int32_t Nv);

}  // namespace kelvane
