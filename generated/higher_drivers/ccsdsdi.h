// Coupled-cluster states of the singly ionised molecule on a converged CCSD
// ground state: for each state the eigenvector, among one-hole and
// two-hole-one-particle amplitudes, of the similarity-transformed
// Hamiltonian, found by a per-state DIIS iteration from a one-hole state of
// minus the occupied Fock block.
#pragma once

#include <cstdint>

namespace kelvane {

// Spin orbitals. blocks: Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo,
// Rvvvv (Rvvvv is not read); Tvo, Tvvoo the records the CCSD stage left.
// States 1 .. NE - 1 are computed; for IE in 1 .. NE - 1 the energy of
// state IE (relative to the reference, as printed) is stored in *energy,
// which IE = 0 leaves alone. The caller has checked 1 <= NE <= No + 1 and
// 0 <= IE < NE.
void gen_s_ccsdsdi(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, int32_t no,
                   int32_t nv, int32_t ne, int32_t ie);

// The same states through the coefficients of exp(T) R |ref> written out to
// four holes and three particles (memory Nv^3 No^4) and the configuration-
// interaction sigma of the Hamiltonian (less the reference energy) on them,
// projected on the one-hole and two-hole-one-particle space; the energy and
// residual are taken there. Since exp(T) cannot lower the excitation rank,
// that projection is the projected exp(T) times the similarity-transformed
// sigma of gen_s_ccsdsdi, so both find the same states. Arguments and the
// stored energy as in gen_s_ccsdsdi.
void gen_s_ccsdsdi_n7(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, int32_t no,
                      int32_t nv, int32_t ne, int32_t ie);

// The two steps of its sigma. Coefficients: C = (c1, c2) of length
// No + Nv No^2, c3 (Nv^2 No^3), c4 (Nv^3 No^4) from X = (x1, x2), T1 and
// the doubles coefficients of exp(T) as the CCSD stage stores them (T2 +
// T1 T1); Q2 (Nv^2 No^2) and P2 (Nv No^2) are work arrays. Sigma: S = (s1,
// s2), overwritten, from C, c3, c4 and the nine blocks B9 (vvvv not read).
void s_ip_explicit_coefficients(double* C, double* c3, double* c4, double* Q2, double* P2, const double* X,
                                const double* T1, const double* T2, int32_t no, int32_t nv);
void s_ip_explicit_sigma(double* S, const double* C, const double* c3, const double* c4, const double* const B9[9],
                         int32_t no, int32_t nv);

// Alpha and beta. blocks: the first 24 unrestricted records, Fooa ..
// Rvvvoba (the vvvv blocks are not read); amplitudes: Tvoa, Tvob, Tvvooaa,
// Tvvoobb, Tvvooab of the CCSD stage. Vector x1a, x1b, x2aa, x2bb, x2ab,
// x2ba (the same-spin two-hole blocks weigh 1/2 in the metric). States
// 1 .. NE - 1, at most 64 passes each with a history of eight; the energy
// of state IE is stored as in the spin-orbital driver. The sigma is formed
// on the alpha/beta blocks dressed by the singles, block by block equal to
// the spin-orbital sigma on the spin images.
// The caller has checked 1 <= NE <= Noa + Nob + 1 and 0 <= IE < NE.
void gen_u_ccsdsdi(const char* const blocks[24], const char* const amplitudes[5], double* energy, int32_t noa,
                   int32_t nob, int32_t nva, int32_t nvb, int32_t ne, int32_t ie);

// Closed shell: the one state IE (1 .. No) from one-hole state IE of minus
// Foo, with the spin-adapted vector of the alpha-hole doublet (x1(i), x2(a,i,j)
// with the particle and hole i of beta spin, hole j alpha) and its metric.
// The sigma is that of the spin-orbital states on the spin-orbital images
// of the blocks and amplitudes. *energy receives E (relative to the
// reference); the state line also shows E - e0, e0 the ground-state
// correlation energy. At most 128 passes to a residual norm of threshold.
void gen_r_ccsdsdi(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, double e0,
                   int32_t no, int32_t nv, int32_t ne, int32_t ie, double threshold);

}  // namespace kelvane
