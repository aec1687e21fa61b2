// Quasi-Newton steps in occupied-virtual rotation angles.
//
// QuasiNewtonHistory: three records of a solver, m rotation parameters:
//   step record (m): the last step, as applied by scf_rotate_orbitals;
//   gradient record (3m): [0, m) the current gradient, [m, 2m) the gradient
//     of the previous step, [2m, 3m) H g of the previous step;
//   history record (m + 2m per pair): [0, m) the diagonal H0 of the initial
//     inverse Hessian, pair k as u_k at (2k+1)m and v_k at (2k+2)m.
// Inverse Hessian H = diag(H0) + sum_k (u_k u_k^T + u_k v_k^T + v_k u_k^T).
// A parameter x of occupied i and virtual a rotates c_i' = cos x c_i +
// sin x c_a, c_a' = cos x c_a - sin x c_i.
#pragma once

#include <cstdint>

namespace kelvane {

// Master only. Gaps d (blocks of the gradient vector) from the orbital
// energies, shift = max(0, level - min d); writes 1/(d + shift), or
// -g/(d + shift) with a gradient record, at offset index x m of `out`.
void scf_diagonal_preconditioner(const char* out, const char* gradient, const char* energies_alpha,
                                 const char* energies_beta, double level_shift, int32_t first, int32_t count,
                                 int32_t na, int32_t nb, int32_t restricted, int32_t index);

// Master only. x = -H g with the BFGS update of the stored pairs (update
// flag set), cut so that no element exceeds *step_limit; *step_limit
// returns the largest element of the step taken.
void scf_quasi_newton_step(const char* step, const char* gradient, const char* history, double* step_limit,
                           int32_t* pairs, int32_t m, int32_t update);

// Collective. Applies the step as plane rotations of orbitals
// first .. first+count-1 of Ca (and Cb unrestricted).
void scf_rotate_orbitals(const char* step, const char* ca, const char* cb, int32_t n, int32_t first,
                         int32_t count, int32_t na, int32_t nb, int32_t restricted);

}  // namespace kelvane
