// The older closed-shell doubles program CCD_OLD: coupled-cluster doubles
// on a restricted Hartree-Fock reference over the stored integral list, with
// the particle-particle ladder evaluated through the basis-function
// integrals (no (vv|vv) block is stored) and DIIS over four iterations.
//
// Amplitudes t(i,j,a,b) pair virtual a with occupied i and virtual b with
// occupied j (both spatial, counted from the start of their class); arrays
// hold them at ((i no + j) nv + a) nv + b.  Pair symmetry: t(i,j,a,b) =
// t(j,i,b,a).  Dots split into a same-spin part s = 1/2 sum X (Y - Y^T) and
// an opposite-spin part o = sum X Y (Y^T exchanges a and b); the closed-shell
// total is 2 s + o.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

// Orbital integrals of the closed-shell doubles equations, ov = no nv.
struct ClosedDoublesIntegrals {
  int32_t no = 0, nv = 0;
  std::vector<double> K;  // ov x ov: K[(i a),(j b)] = (ia|jb)
  std::vector<double> J;  // ov x ov: J[(m e),(j b)] = (mj|be)
  std::vector<double> O;  // no^4: O[((m no + i) no + n) no + j] = (mi|nj)
};

// Same-spin and opposite-spin parts of the dot of two amplitude arrays.
void corr_doubles_dots(const double* X, const double* Y, int32_t no, int32_t nv, double* same, double* opposite);

// The connected coupled-cluster doubles residual G(t) = (ia|jb) + D t +
// ladders + rings + quadratic terms, D = e_a + e_b - e_i - e_j (canonical
// orbitals). ladder_vv holds sum over e, f of t(i,j,e,f) (ae|bf) in the
// amplitude layout. eo: no occupied, ev: nv virtual orbital energies.
// quadratic 0 leaves out the terms of second order in t (the CI doubles
// residual).
void corr_ccd_closed_residual(double* G, const double* t, const double* ladder_vv, const ClosedDoublesIntegrals& I,
                              const double* eo, const double* ev, int32_t quadratic);

// Theory "CCD_OLD": the closed-shell coupled-cluster doubles iteration.  On
// entry *energy holds the reference energy; on return the master's *energy
// holds the total energy and *correlation the correlation energy.  Every
// node calls it with the same arguments.  Stops with a message on a
// vanishing orbital-energy denominator or a norm that is not finite;
// reaching the iteration limit prints one warning line.
void corr_ccd_old(const char* list, const char* Ca, const char* ea, double* energy, double* correlation, int32_t nc,
                  int32_t no, int32_t n, int32_t max_iterations, double threshold);

// Theory "CID_OLD", closed shell: the same iteration for the CI doubles
// equations in intermediate normalisation (Rayleigh-quotient energy), with
// the reference weight " T0" printed at the end.  Energy only.
void corr_cid_old(const char* list, const char* Ca, const char* ea, double* energy, double* correlation, int32_t nc,
                  int32_t no, int32_t n, int32_t max_iterations, double threshold);

}  // namespace kelvane
