// The density of the orbital basis fitted in the fitting basis ("Basis2") in
// the Coulomb metric: the fit data (PRINT AFIT and DFIT), the atomic
// multipoles along a ladder of one-centre penalties (AFIT), and task TEST_V,
// the preconditioned conjugate-gradient solver in the Coulomb metric.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// out[k M + f], k = 0: the integral of fitting function f over all space;
// k = 1, 2, 3: its x, y, z moments about the origin (M functions).
void prop_fit_function_moments(double* out, const Basis* fit);

// Collective. Writes `metric` (V then S, packed), `projection` (gamma_P =
// sum (P|mn) D_mn), `moments` (4 M) and, when named, the nuclear charges,
// the shell moments and the labels {atom, l, shell of l, component}; with
// `coulomb_energy` also E_J = 1/2 tr(J[D] D).
void prop_fit_prepare(const char* molecule, const char* basis, const char* fit_basis, const char* density,
                      const char* metric, const char* projection, const char* moments, const char* charges,
                      const char* shell_moments, const char* labels, double* coulomb_energy, int32_t four);
// Collective; prints on the master: 26 fits with penalty weights 0 and
// 2^(c-16), c = 0 .. 24, on the same-atom pairs with l >= 1 (penalty V with
// the flag set, S without), each with its error and multipole table.
void prop_fit_atomic_multipoles(const char* metric, const char* projection, const char* charges,
                                const char* shell_moments, const char* labels, double coulomb_energy, int32_t M,
                                int32_t penalty_from_metric);
// Task TEST_V: solves V x = -b for the nuclear charges on the charge-carrying
// fitting functions, printing the largest residual of every iteration.
void prop_test_v_solver(const char* molecule, const char* fit_basis);

}  // namespace kelvane
