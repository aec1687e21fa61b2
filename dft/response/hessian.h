// Analytic second derivatives of the fitted Kohn-Sham energy by the
// coupled-perturbed Kohn-Sham method: the nuclear Hessian, the dipole
// derivatives and the static polarisability in one pass over the P = 3A + 3
// perturbations (the 3A nuclear coordinates, atom after atom, then the field
// components x, y, z).
//
// The chain runs after a converged Kohn-Sham SCF and its gradient, on the
// records they leave ("Ca", "ea", "Da", "D", "W", "da", "fa", "invA",
// "atomic_d", "Grid" and the beta ones). Its result records:
//   "Hessian"  the packed triangle over all P variables (the first
//              3A(3A+1)/2 doubles are the nuclear Hessian, row 3A + k the
//              field-nucleus and field-field elements);
//   "DipoleX"  3A rows of 3: d2E/dR_i dF_k;
//   "Polariz"  the packed field-field block d2E/dF2 (xx, yx, yy, zx, zy, zz).
// Response vectors ("X", "Y") hold the alpha block (o_a rows of v_a, occupied
// index major) followed in the open shell by the beta block. Every node
// calls every operation; only the master reads and writes records.
#pragma once

#include <cstdint>

namespace kelvane {

struct FunctionalDescriptor;
struct ScfData;

// Refuses, before any work, what the chain cannot do (a restricted open
// shell, a hybrid functional, too small a response subspace); prints the
// message on the master and stops the run.
void resp_check_hessian_request(const ScfData& scf, const FunctionalDescriptor& functional);

// Banner, one-electron and nuclear second derivatives, and the second
// derivatives of the fitted Coulomb and exchange-correlation terms at fixed
// orbitals; leaves the fitted density and potential derivatives ("da1",
// "db1", "fa1", "fb1") and the kernel matrices ("faa"; open shell "fbb",
// "fab").
void resp_second_derivatives(const char* ecp, const ScfData& scf, const FunctionalDescriptor& functional,
                             int32_t four);
// Right-hand sides "Y" of the coupled-perturbed equations; subtracts the
// overlap-weighted term from "Hessian". Declares "Y" and "X".
void resp_first_derivative_fock(const char* ecp, const ScfData& scf, int32_t four);
// The responses "X" of all perturbations, batch by batch in one subspace
// per batch; prints " Solving for responses" and the iteration lines.
void resp_solve_coupled_perturbed(const ScfData& scf, int32_t four);
// Adds the response term to "Hessian", writes "DipoleX" and "Polariz" and
// frees the chain's scratch records.
void resp_assemble_hessian(const ScfData& scf);

// The whole chain in its order.
void resp_analytic_hessian(const char* ecp, const ScfData& scf, const FunctionalDescriptor& functional,
                           int32_t four);

}  // namespace kelvane
