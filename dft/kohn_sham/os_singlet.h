// The open-shell singlet Kohn-Sham model (theory "OSDFT") by the sum
// method: c = Na - 1 doubly occupied core orbitals and two singly occupied
// open orbitals a and b; two determinants of the same orbitals, the mixed
// one (alpha core + a, beta core + b) and the triplet (alpha core + a + b,
// beta core), each an unrestricted fitted-density Kohn-Sham determinant;
// E = 2 E(1) - E(2). The orbitals are optimised by quasi-Newton steps on
// the rotation angles between core, open and virtual orbitals.
//
// Records written (P = n(n+1)/2, m fitting functions): "S", "H0", "invA"
// (packed L D L^T factor of the metric), "Ca", "ea" (core and virtual blocks
// semicanonical), "Da" = [core + a, core + a + b], "Db" = [core + b, core]
// (packed, determinant 1 then 2), "da", "db" (fit coefficients per
// determinant), "fa", "fb" (potential coefficients V^-1 v_xc + c_a + c_b per
// determinant), "Fa", "Fb" (Kohn-Sham matrices with the core Hamiltonian),
// "W" (energy-weighted density), "Grid", "grid_W", "grid_W1".
#pragma once

#include <cstdint>

namespace kelvane {

struct FunctionalDescriptor;

// Each term is 2 X(1) - X(2): total, one-electron, Coulomb, exchange and
// correlation energies.
struct OsSingletTerms {
  double total, one_electron, coulomb, exchange, correlation;
};

// Collective; terms on the master. An SCF whose orbital gradient has not
// fallen to `convergence` at the iteration limit prints " no convergence!"
// and stops the run with a message. Needs 1 <= na and na + 1 <= nbasis. four: 0, or 1 for the
// scalar-relativistic (spin-free, kinetically balanced) Hamiltonian, whose
// fitted Coulomb terms take the small-component pair densities; the gradient
// takes the level of the SCF.
void dft_open_shell_singlet_scf(const char* ecp, const FunctionalDescriptor& functional, OsSingletTerms* terms,
                                double cutoff, int32_t na, int32_t nbasis, double convergence, int32_t iterations,
                                int32_t grid_adapt, int32_t four = 0);

// Collective. Writes "Gradient" (3N doubles, replacing it) from the records
// the SCF left; uses "D" for the total density.
void dft_os_singlet_gradient(const char* ecp, const FunctionalDescriptor& functional, double cutoff,
                             int32_t four = 0);

// Master only. The orbital gradient (H = c v + 2c + 2v + 1 rotation
// parameters: virtual-core, open-core, virtual-open, open-open) of the
// orbitals C (n rows) from the four Kohn-Sham matrices F (packed, alpha 1,
// alpha 2, beta 1, beta 2); with `semicanonical` the core and virtual
// blocks are first made canonical (C and e updated) and the preconditioner
// 1/(gap + shift) written to `inverse_gaps`. Returns the largest element.
double dft_os_singlet_orbital_gradient(double* gradient, double* inverse_gaps, double* C, double* e,
                                       const double* F, int32_t n, int32_t c, int32_t semicanonical);

// Master only. Plane rotations of the orbitals C by the angles x, in the
// order of the gradient.
void dft_os_singlet_rotate_orbitals(const double* x, double* C, int32_t n, int32_t c);

}  // namespace kelvane
