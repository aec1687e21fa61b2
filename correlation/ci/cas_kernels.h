// Kernels of the complete-active-space determinant CI: every distribution
// of Na alpha and Nb beta electrons over No active orbitals.
//
// Determinant I = Ib C(No, Na) + Ia, alpha string rank fastest; a string's
// rank is the colexicographic rank of its occupied orbitals. The phase of a
// determinant: alpha creators (ascending) left of the beta creators
// (ascending), applied to the vacuum.
//
// Hamiltonian (no constant term):
//   H = sum h_pq E_pq + 1/2 sum (pq|rs) sum_{sigma,tau} a+_{p sigma} a+_{r tau} a_{s tau} a_{q sigma}.
// h is packed (l = No(No+1)/2 doubles, h_pq at P(p,q) = max(max+1)/2 + min),
// V the 8-fold packed two-electron integrals (l(l+1)/2 doubles at
// P(P(p,q), P(r,s))).
//
// Densities: D1 packed like h with D1_pq = sum_IJ A_IJ <I|E_pq|J>; D2 packed
// like V, each element 1/16 of the sum of Gamma_pqrs = sum_IJ A_IJ
// <I|sum a+_p a+_r a_s a_q|J> over the eight orderings that share it, so
// that sum D1.h + sum D2.V (every packed element counted for each ordering)
// equals sum_IJ A_IJ H_IJ.
//
// Every node calls each kernel with the same sizes; arrays are the master's
// (other nodes may pass anything); determinants are shared I mod nodes and
// the results summed onto the master.
#pragma once

#include <cstdint>

#include "correlation/ci/cas_sigma_strings.h"

namespace kelvane {

// Number of determinants C(No, Na) C(No, Nb) (64 bits).
int64_t dci_cas_size(int32_t na, int32_t nb, int32_t no);

// diagonal[I] = H_II.
void dci_cas_diagonal(double* diagonal, const double* h, const double* v, int32_t na, int32_t nb, int32_t no);

// y += H x; determinants with |x_I| <= 1e-15 are skipped. The default
// arithmetic takes the string-replacement scheme (cas_sigma_strings.h), the
// reference arithmetic dci_cas_sigma_gathered_reference.
void dci_cas_sigma(double* y, const double* x, const double* h, const double* v, int32_t na, int32_t nb, int32_t no);
// y += H x for a vector symmetric under the exchange of the alpha and beta
// strings (Na = Nb alpha and beta electrons: a state of even total spin).
// The default arithmetic uses that symmetry to halve the work (and takes
// the vector's symmetric part); the reference arithmetic is dci_cas_sigma's.
void dci_cas_sigma_exchange_symmetric(double* y, const double* x, const double* h, const double* v, int32_t na,
                                      int32_t no);
// y += H x within the determinants of one irrep (vectors of s.size
// doubles; cas_sigma_strings.h): the default arithmetic's string scheme
// without the integrals that vanish by symmetry; with `exchange_symmetric`
// (Na = Nb) for the vector's part symmetric under the exchange of the
// spins, with half the work.
void dci_cas_sigma_symmetry(const CasSymmetrySpace& s, double* y, const double* x, const double* h, const double* v,
                            bool exchange_symmetric = false);
// The same by target rows with each beta string's own row gathered (the
// reference form: bit for bit the two below).
void dci_cas_sigma_gathered_reference(double* y, const double* x, const double* h, const double* v, int32_t na,
                                      int32_t nb, int32_t no);
// The same source determinant by source determinant (bit for bit the same
// result).
void dci_cas_sigma_reference(double* y, const double* x, const double* h, const double* v, int32_t na, int32_t nb,
                             int32_t no);
// The same by target rows with each beta string's own row scattered source
// by source (bit for bit the same result).
void dci_cas_sigma_rows_reference(double* y, const double* x, const double* h, const double* v, int32_t na,
                                  int32_t nb, int32_t no);

// Symmetrised transition density of C1 and C2 (the density of C when both
// are C) into D1 and D2 (overwritten). The default arithmetic takes the
// string scheme of cas_sigma_strings.h, the reference one the walk's visits
// grouped by element.
void dci_cas_density(const double* c1, const double* c2, double* d1, double* d2, int32_t na, int32_t nb,
                     int32_t no);
// dci_cas_density for two vectors of the determinants of one irrep.
void dci_cas_density_symmetry(const CasSymmetrySpace& s, const double* c1, const double* c2, double* d1, double* d2);
// The same on the walk's visits grouped by element (the reference form:
// bit for bit dci_cas_density_reference).
void dci_cas_density_gathered_reference(const double* c1, const double* c2, double* d1, double* d2, int32_t na,
                                        int32_t nb, int32_t no);
// The same for two vectors symmetric under the exchange of the alpha and
// beta strings (Na = Nb): the default arithmetic halves the work with that
// symmetry (and takes the vectors' symmetric parts).
void dci_cas_density_exchange_symmetric(const double* c1, const double* c2, double* d1, double* d2, int32_t na,
                                        int32_t no);
// The same on the replacements recomputed for every determinant (bit for
// bit the same result).
void dci_cas_density_reference(const double* c1, const double* c2, double* d1, double* d2, int32_t na, int32_t nb,
                               int32_t no);

// The whole Hamiltonian as a packed lower triangle of N(N+1)/2 doubles.
void dci_cas_hamiltonian(double* H, const double* h, const double* v, int32_t na, int32_t nb, int32_t no);
// The same on the replacements recomputed for every determinant (bit for
// bit the same result).
void dci_cas_hamiltonian_reference(double* H, const double* h, const double* v, int32_t na, int32_t nb,
                                   int32_t no);

// Densities of the packed symmetric CI-space matrix A (N(N+1)/2 doubles).
void dci_cas_density_from_matrix(const double* A, double* d1, double* d2, int32_t na, int32_t nb, int32_t no);
// The same on the replacements recomputed for every determinant (bit for
// bit the same result).
void dci_cas_density_from_matrix_reference(const double* A, double* d1, double* d2, int32_t na, int32_t nb,
                                           int32_t no);

// Carries `count` CI vectors (rows of C(No, Na) C(No, Nb) doubles) over to
// the active orbitals phi' = U phi for an orthogonal U (No x No, row q the
// new orbital q over the old ones): the same states in the new
// determinants. Serial (the caller's process alone).
void dci_cas_rotate_vectors(double* vectors, int64_t count, const double* U, int32_t na, int32_t nb, int32_t no);

// values[k] = c_k . S^2 c_k for the m vectors c_k (rows of N doubles).
void dci_cas_spin_square(double* values, const double* vectors, int32_t na, int32_t nb, int32_t no, int32_t m);
// y = S^2 x (overwritten) for one CI vector. Serial (the caller's process
// alone).
void dci_cas_apply_spin_square(double* y, const double* x, int32_t na, int32_t nb, int32_t no);
// x . S^2 x for one CI vector, through the raising operator (a few terms
// per determinant). Serial (the caller's process alone).
double dci_cas_spin_square_by_raising(const double* x, int32_t na, int32_t nb, int32_t no);

// Lists the determinants whose largest |coefficient| over the b vectors
// (rows of N doubles) reaches the threshold, with an occupation picture
// ('.' empty, '+' alpha, '-' beta, '*' both) and the coefficients; master.
void dci_print_ci_vectors(const double* vectors, const double* energies, int32_t na, int32_t nb, int32_t no,
                          int32_t b, double threshold);

}  // namespace kelvane
