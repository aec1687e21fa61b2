// Second-order corrections for the v functions of the NDDO1 engine: after an
// SCF over the o functions, one Newton-like step from the SCF orbitals with
// orbital-energy denominators adds E2 = Eso + Evo + Evs, and gives the
// first- and second-order density corrections and the derivatives of E2
// with respect to the SCF orbitals C (Z) and the orthonormalising
// transformation T (Y) that the orbital-response solvers and the gradient
// use; and the orbital-response (Z-vector) solvers that follow them.
//
// m = No + Nv functions, o functions first. T (m x m, rows) is the
// orthonormal basis of the functions (nddo_orthonormal_basis); C (No x No)
// the SCF orbitals over its first No rows; classes closed 0..Nb-1, open
// Nb..Na-1. Packed matrices over m; the SCF works on their leading parts.
// E is incremented; `count`, when given, gains 2 when the canonical orbital
// energies are out of order.
#pragma once

#include <cstdint>

namespace kelvane {

// The o-space virtual orbitals and the v functions as the virtual space,
// with the closed-open couplings (Eso); Da, Db the first- and second-order
// corrections (atomic basis), Y (m x m) and Z (No x No).
void nddo_second_order_full(const double* H, const double* R, const double* T, const double* C, double* Da,
                            double* Db, double* Y, double* Z, double* E, int32_t* count, int32_t Na, int32_t Nb,
                            int32_t No, int32_t Nv, int32_t print);
void nddo_second_order_full_basic(const double* H, const double* R, const double* T, const double* C, double* Da,
                                  double* Db, double* Y, double* Z, double* E, int32_t Na, int32_t Nb, int32_t No,
                                  int32_t Nv, int32_t print);
// The v functions alone as the virtual space.
void nddo_second_order_v_only(const double* H, const double* R, const double* T, const double* C, double* Da,
                              double* Db, double* Y, double* Z, double* E, int32_t* count, int32_t Na, int32_t Nb,
                              int32_t No, int32_t Nv, int32_t print);
// Denominators from the blocks of the fixed operator P (packed, atomic
// basis); Da, Db the first-order corrections, D2 the second-order one (it
// belongs with P).
void nddo_second_order_fixed_operator(const double* H, const double* R, const double* P, const double* T,
                                      const double* C, double* Da, double* Db, double* D2, double* Y, double* Z,
                                      double* E, int32_t* count, int32_t Na, int32_t Nb, int32_t No, int32_t Nv,
                                      int32_t print);
// Orthonormal functions with the reference density D0: the two-electron
// terms act on the deformation densities (Coulomb only when df != 0); the
// denominators come from H. Results in the orthonormal basis.
void nddo_second_order_reference(const double* R, const double* H, const double* D0, const double* C, double* Da,
                                 double* Db, double* D2, double* Z, double* E, int32_t* count, int32_t Na, int32_t Nb,
                                 int32_t No, int32_t Nv, int32_t df, int32_t print);
// Self-check: the derivatives of nddo_second_order_full_basic against
// central differences of E2 with respect to H, T and C, printed.
void nddo_check_second_order_full(const double* H, const double* R, const double* T, const double* C, int32_t Na,
                                  int32_t Nb, int32_t No, int32_t Nv);

// Z-vector equations after the overlap SCF and a correction: Da, Db gain the
// relaxed SCF densities, Dt = Da + Db, Y (leading No x No) the response
// terms, and R becomes the relaxed two-particle density. e: the SCF orbital
// energies.
void nddo_zvector_nonorthogonal(const double* H, double* R, double* Dt, const double* T, const double* C,
                                const double* e, double* Da, double* Db, double* Y, const double* Z, int32_t Na,
                                int32_t Nb, int32_t No, int32_t Nv, int32_t print);
// The same after the reference-density SCF (orthonormal basis): Gdef the
// two-electron matrices of the total deformation densities, summed over the
// spins.
void nddo_zvector_reference(double* R, const double* H, const double* D0, double* Dt, double* Da, double* Db,
                            double* Gdef, const double* Z, const double* C, const double* e, int32_t Na, int32_t Nb,
                            int32_t No, int32_t Nv, int32_t df, int32_t print);

}  // namespace kelvane
