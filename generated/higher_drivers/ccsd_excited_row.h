// The excited-state row of the CCSD excited states in determinant form.
//
// With the ground-state coefficients T = (T1, T2) of exp(T)|ref> (T2 the
// cluster doubles plus the antisymmetrised product of the singles) and an
// excitation R = (X1, X2), the coefficients of exp(T) R |ref> over singles to
// quadruples are C1 = X1, C2 = X2 + T1 X1, C3 = T2 X1 + T1 X2 and
// C4 = T2 C2 - T1^3 X1 / 3. The row is
//   S = <SD| (H - E_ref) |C> - <ref| (H - E_ref) |C> T,
// which equals exp(T) applied to the singles-and-doubles projection of
// exp(-T) (H - E_ref) exp(T) R |ref> (the last term is the reference part
// of that projection carried back by exp(T)): S = E C exactly when R is an
// eigenvector with eigenvalue E, the state's energy above the reference.
// Without the last term the row would be the Hamiltonian between states
// orthogonal to the reference, whose roots are not those of the
// similarity-transformed Hamiltonian.
#pragma once

#include <cstdint>

namespace kelvane {

// Spin orbitals. blk: Foo .. Rvvvv in argument order. Writes (S1, S2) and
// the coefficients (C1, C2).
void s_ccsd_excited_row(double* S1, double* S2, double* C1, double* C2, const double* X1,
                        const double* X2, const double* T1, const double* T2, const double* const blk[9],
                        int32_t No, int32_t Nv);

}  // namespace kelvane
