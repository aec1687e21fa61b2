// Model 4 of the QM model: after the set-1 SCF the set-2 functions enter
// the energy by one second-order step between the canonical occupied
// orbitals and the canonical set-2 levels of the Fock-type matrix of their
// density over sets 1 and 2.
#pragma once

#include <cstdint>

namespace kelvane {

// E += the second-order energy. C: N1 x N1 orbitals (rows; the doubly then
// the singly occupied first); H: packed over N1 + N2; list: pair-pair list
// with both regions; w: N1 reference occupations. Prints " eo=", " es=",
// " ev=", " Eo=", " Es=", " E =" at a nonzero print level; adds 2 to the
// status once when a set-2 level lies at or below an occupied level. With L
// given (N1 x N1, row k: orbital k) also L = dE/dC and the packed P2 =
// dE/dF = dE/dH and P2s = dE/dF_s over N1 + N2.
void qm_add_set2_perturbation(double* E, double* L, double* P2, double* P2s, const double* C, const double* H,
                              const double* list, const double* onecentre, const double* three, const double* w,
                              const int32_t* offsets, int32_t* status, int32_t na, int32_t nb, int32_t n1, int32_t n2,
                              int32_t n, int32_t print);
// The same energy, silent.
void qm_eval_set2_perturbation(double* E, const double* C, const double* H, const double* list,
                               const double* onecentre, const double* three, const double* w, const int32_t* offsets,
                               int32_t na, int32_t nb, int32_t n1, int32_t n2, int32_t n);

// Self-test: L and the set-1 block of P2 against central differences
// (step 1e-4) of the energy; prints "i,j=" lines, returns the largest
// difference.
double qm_test_set2_perturbation(const double* C, const double* H, const double* list, const double* onecentre,
                                 const double* three, const double* w, const int32_t* offsets, int32_t na, int32_t nb,
                                 int32_t n1, int32_t n2, int32_t n);

}  // namespace kelvane
