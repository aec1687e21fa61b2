// The sigma of the coupled-cluster excited states and the spin-orbital
// images of unrestricted blocks it runs on.
//
// For converged CCSD cluster amplitudes (T1, T2) with correlation energy e,
// the singles-and-doubles projection of exp(-T) (H - E_ref) exp(T) R |ref>
// is the derivative of the CCSD equations along R plus e R. The projected
// equations of gen_s_ccsd_residual, G = <mu| (H - E_ref - e) exp(T) |ref>,
// are M(T) Omega with Omega the connected equations and M the singles-to-
// doubles part of exp(T); where Omega vanishes the derivative of Omega is
// M^-1 times the derivative of G: the doubles lose T1 times the singles.
#pragma once

#include <cstdint>

namespace kelvane {

// (s1, s2) = the sigma of (x1, x2), overwritten. blk: the nine spin-orbital
// blocks Foo .. Rvvvv; T2 the cluster doubles (not the determinant
// coefficients). Takes two doubles arrays from the pool for the call.
void s_ee_ccsd_sigma(double* s1, double* s2, const double* x1, const double* x2, const double* T1,
                     const double* T2, double e, const double* const blk[9], int32_t No, int32_t Nv);

// Spin orbitals of an unrestricted reference: the alpha orbitals of a class
// first, then the beta ones.
struct UnrestrictedSpinImage {
  int32_t noa, nob, nva, nvb;
};

// The spin-orbital image of one two-electron class ("oooo", "vooo", "vvoo",
// "vovo", "vvvo", "vvvv") from its unrestricted blocks aa, bb, ab and ba
// (ba null for the classes stored without it); the mixed vvoo blocks give
// the exchange elements of the vovo class. Elements of other spin patterns
// are zero.
void u_image_four_index(double* S, const UnrestrictedSpinImage& m, const char* cls, const double* aa,
                        const double* bb, const double* ab, const double* ba, const double* vvoo_ab);

// The spin-diagonal image of a two-index array with blocks A (ra x ca) and
// B (rb x cb).
void u_image_two_index(double* S, const double* A, const double* B, int64_t ra, int64_t rb, int64_t ca, int64_t cb);

// A singles-and-doubles vector 1a, 1b, 2aa, 2bb, 2ab to its spin-orbital
// image (singles, then full doubles) and back (the image's other elements
// are dropped).
void u_sd_to_spin_orbitals(double* y, const double* x, const UnrestrictedSpinImage& m);
void u_sd_from_spin_orbitals(double* x, const double* y, const UnrestrictedSpinImage& m);

}  // namespace kelvane
