// Jacobi steps of triples and quadruples amplitude arrays and the
// closed-shell triples inner product (layouts in amplitude_kernels.h).
//
// The denominator of an element is the sum of its occupied Fock diagonals
// minus the sum of its virtual ones plus the shift (0 for the ground state,
// the excitation energy in the excited-state corrections). Only the
// diagonals of Foo and Fvv are read. Nothing is allocated.
#pragma once

namespace kelvane {

// Spin orbitals: for each canonical element (virtual and occupied indices
// ascending) x = T + R / D, 0 when two virtual or two occupied indices
// coincide, written with its sign to all 36 (triples) or 576 (quadruples)
// positions of its index set. R and the old T are read at canonical
// elements only.
void gk_s_amp_t3_update(double* T3, const double* R3, const double* Foo, const double* Fvv, double shift, int No,
                        int Nv);
void gk_s_amp_t4_update(double* T4, const double* R4, const double* Foo, const double* Fvv, double shift, int No,
                        int Nv);
// Alpha/beta blocks aaa, bbb, aab (a, b, i, j alpha; c, k beta) and abb
// (a, i alpha; b, c, j, k beta): every element T += R / D, no symmetry step.
void gk_u_amp_t3_update(double* T3aaa, double* T3bbb, double* T3aab, double* T3abb, const double* R3aaa,
                        const double* R3bbb, const double* R3aab, const double* R3abb, const double* Fooa,
                        const double* Foob, const double* Fvva, const double* Fvvb, double shift, int Noa, int Nob,
                        int Nva, int Nvb);
// Closed shell (the mixed-spin component, antisymmetric in the first two
// virtual and the first two occupied indices): every element T += R / D,
// then every class {(a,b), (b,a)} x {(i,j), (j,i)} with the third indices
// fixed is replaced by its projection 1/4 (1 - P(ab)) (1 - P(ij)).
void gk_r_amp_t3_update(double* T3, const double* R3, const double* Foo, const double* Fvv, double shift, int No,
                        int Nv);
// *out = sum over elements of SY SX / 18 + Y X / 2, SX = X(a,b,c,..) +
// X(b,c,a,..) + X(c,a,b,..) the same-spin component (occupied indices fixed).
void gk_r_amp_t3_dot(const double* X, const double* Y, double* out, int No, int Nv);

}  // namespace kelvane
