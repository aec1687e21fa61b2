// Kinetically balanced one-electron matrices of the scalar-relativistic
// (spin-free modified Dirac) Hamiltonian.
//
// Every basis function chi_mu carries a small component
//   chi^S_mu = (1/2) sigma.p phi_mu,
// phi_mu the same shell contracted with the second (small-component)
// coefficient set, which the library reader stores as c2 m / c. With the
// spin-dependent terms dropped:
//   S  = <chi|chi> + (1/4) <grad phi|grad phi>
//   T  = c <chi|p^2/2|phi> + c <phi|p^2/2|chi> - 2 c^2 (1/4) <grad phi|grad phi>
//   V  = <chi|V|chi> + (1/4) <grad phi|V|grad phi>
// (energies relative to the rest energy of the electron). Mode 1 gives these
// sums as one packed matrix each; mode 2 the components apart:
//   overlap: 2 packed matrices, large then small;
//   kinetic: one dense n x n row-major matrix of the large-small coupling
//     c <chi_row|p^2/2|phi_col> (the small-small term is not produced);
//   attraction: 2 packed matrices, large then small.
// Any other mode is refused with a message. Collective calls as the plain
// drivers; results on the master only.
#pragma once

#include <cstdint>
#include <vector>

#include "molecule/basis_record.h"

namespace kelvane {

struct Molecule;

// A head copy of `a` whose first coefficient set is its second one (the
// small-component contraction); the arrays stay those of `a`.
AtomBasis intd_small_component_view(const AtomBasis* a);

// Stops with a message unless mode is 1 or 2 (or 5 with spin_parts);
// `what` names the driver.
void intd_check_dirac_mode(int32_t mode, const char* what, bool spin_parts = false);

void intd_overlap_dirac(double* M, const Basis* basis, int32_t mode, double threshold);
void intd_kinetic_dirac(double* M, const Basis* basis, int32_t mode, double threshold);
// The overlap of basis B's functions with basis A's (same atoms, centres of
// B), dense nB x nA: mode 1 one matrix, large plus small component; mode 2
// two, large then small.
void intd_mixed_overlap_dirac(const Basis* basis_a, const Basis* basis_b, double* M, int32_t mode,
                              double threshold);
// Mode 1 only: nine packed matrices X, Y, Z, XX, YY, ZZ, XY, XZ, YZ of the
// moments about the coordinate origin, large plus small component.
void intd_moments_dirac(double* M, const Basis* basis, double threshold);
// The dipole matrices X, Y, Z about the origin: mode 1 three packed
// matrices, large plus small component; mode 2 six, X, Y, Z of the large,
// then of the small component.
void intd_dipole_dirac(double* M, const Basis* basis, int32_t mode, double threshold);
// The attraction of all nuclei. Mode 1: M += V_large + V_small / 4 (one
// packed matrix). Mode 2: M = V_large, V_small / 4 (two packed matrices,
// replaced). Mode 5: M = V_large, V_small / 4, then the quarters of the
// three spin-orbit parts <grad phi|V x|grad phi>_z, _x, _y, antisymmetric
// matrices kept as their lower triangles in packed storage (five matrices,
// replaced).
void intd_nuclear_attraction_dirac(double* M, const Basis* basis, const Molecule* molecule, int32_t mode,
                                   double threshold);

// G (master only) += the gradient of the attraction energy, the terms on the
// nuclei included: mode 1 tr(D V) of the mode-1 matrix (D one packed
// matrix); mode 2 tr(D_L V_large) + tr(D_S V_small / 4) (D two packed
// matrices, large then small). Every node calls it.
void intd_nuclear_attraction_gradient_dirac(double* G, const double* D, const Basis* basis, const Molecule* molecule,
                                            int32_t mode, double threshold);
// G (master only) += the gradients of tr(W S) and tr(D T) of the mode-1
// overlap and kinetic energy.
void intd_overlap_kinetic_gradient_dirac(double* G, const double* W, const double* D, const Basis* basis,
                                         double threshold);

// Second derivatives (mode-1 matrices), added to the packed 3N x 3N Hessian H
// (its first 3N rows when H is larger; master only; every node calls):
// tr(W S''), tr(D T''), tr(D V'') with the terms on the nuclei.
void intd_overlap_hessian_dirac(double* H, const double* W, const Basis* basis, int32_t mode, double threshold);
void intd_kinetic_hessian_dirac(double* H, const double* D, const Basis* basis, double threshold);
void intd_nuclear_attraction_hessian_dirac(double* H, const double* D, const Basis* basis, const Molecule* molecule,
                                           double threshold);
// P (3 rows x, y, z of 3N values, replaced; master only) = the derivatives of
// tr(D X_c) of the mode-1 dipole matrices about the origin.
void intd_dipole_derivatives_dirac(double* P, const double* D, const Basis* basis, double threshold);
// Derivative matrices of the mode-1 matrices with respect to the coordinates
// of the atoms first .. first + count - 1 (3 count packed matrices, x, y, z
// of each atom; master only). The overlap and kinetic members replace M, the
// attraction member adds to it (the kinetic-energy member first, then the
// attraction, gives the core Hamiltonian).
void intd_overlap_derivatives_dirac(double* M, const Basis* basis, int32_t first, int32_t count, double threshold);
void intd_kinetic_derivatives_dirac(double* M, const Basis* basis, int32_t first, int32_t count, double threshold);
void intd_nuclear_attraction_derivatives_dirac(double* M, const Basis* basis, const Molecule* molecule, int32_t first,
                                               int32_t count, double threshold);

// A shallow copy of a Basis whose atom blocks use another first coefficient
// set: kind 1 the second set, kind 2 the sum of the first and the second.
class IntdBasisView {
 public:
  IntdBasisView(const Basis* basis, int kind);
  const Basis* get() const { return &view_; }

 private:
  Basis view_;
  std::vector<AtomBasis> heads_;
  std::vector<AtomBasis*> table_;
  std::vector<double> sums_;
};

}  // namespace kelvane
