// Fock-type builds of the QM model over its two-electron lists (eri_lists.h):
// Coulomb and exchange over the pair-pair list, the one-centre Coulomb,
// the cubic three-body build, the function-pair couplings, and the expansion
// of the lists into full eight-fold packed arrays.
//
// F, D, D2: packed lower triangles over the set-1 functions or over the
// combined numbering (set-1 first). Every build adds into F. list: a
// pair-pair list (both regions, level >= 2, when mode > 0); offsets the
// 2N+1 function offsets of qm_lay_out_basis. The region functions return
// the number of list entries they walked.
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

// J_mn = sum_ls (mn|ls) D_ls; mode > 0 adds the set-2 region behind the
// set-1 region.
int64_t qm_add_coulomb(double* F, const double* D, const double* list, const int32_t* offsets, int32_t n,
                       int32_t mode);
int64_t qm_add_coulomb_set1(double* F, const double* D, const double* list, const int32_t* offsets, int32_t n);
int64_t qm_add_coulomb_set2(double* F, const double* D, const double* list, const int32_t* offsets, int32_t n);
// K_mn = x sum_ls (ml|ns) D_ls.
int64_t qm_add_exchange(double* F, const double* D, const double* list, const int32_t* offsets, int32_t n,
                        int32_t mode, double x);
int64_t qm_add_exchange_set1(double* F, const double* D, const double* list, const int32_t* offsets, int32_t n,
                             double x);
int64_t qm_add_exchange_set2(double* F, const double* D, const double* list, const int32_t* offsets, int32_t n,
                             double x);
// Diagnostic: every unit density against the expanded list; prints
// "N=", one line per element and "max=%12.8lf n=%d". Returns the largest
// difference.
double qm_test_exchange(const double* list, const int32_t* offsets, int32_t n);

// One-centre list: F_ii += (ii|ii) D_ii; mode > 0 adds the (ii|iI) region.
int64_t qm_add_onecentre_coulomb(double* F, const double* D, const double* list, const int32_t* offsets,
                                 int32_t n, int32_t mode);
int64_t qm_add_onecentre_coulomb_set1(double* F, const double* D, const double* list, const int32_t* offsets,
                                      int32_t n);
int64_t qm_add_onecentre_coulomb_set2(double* F, const double* D, const double* list, const int32_t* offsets,
                                      int32_t n);
// F_ef += sum_abcd T_abcdef D_ab D2_cd per atom, straight from the packed
// store (D2 null: D2 = D); a null list does nothing.
void qm_add_three_body(double* F, const double* D, const double* D2, const double* list, const int32_t* offsets,
                       int32_t n);
// F_kk += sum_l R_kl D_ll; F_kl += x R_kl D_kl (packed over n functions).
void qm_add_diagonal_coupling(double* F, const double* D, const double* R, int32_t n);
void qm_add_elementwise_coupling(double* F, const double* D, const double* R, int32_t n, double x);

// Full arrays: T(T+1)/2 doubles for T = c(c+1)/2 pairs, c = N1 + N2
// (combined != 0) or N1; element (ab|cd) at pair(pair(a,b), pair(c,d)).
void qm_expand_pairpair_list(double* out, const double* list, const int32_t* offsets, int32_t n, int32_t level,
                             int32_t combined);
void qm_expand_onecentre_list(double* out, const double* list, const int32_t* offsets, int32_t n,
                              int32_t combined);
// (ii|ii) blocks of out += the three-body tensor contracted once with D.
void qm_add_three_body_to_expansion(double* out, const double* D, const double* list, const int32_t* offsets,
                                    int32_t n);

// The mixed list (level-1 set-2 piece: (ii|jJ), (jj|iI), (ii|iI)) between
// a packed set-1 matrix (D, F) and a dense N1 x N2 coupling (V, X; row k
// the set-1 function k, column the set-2 function's combined number - N1).
// Forward: V += the Coulomb-type (x times the exchange-type) potential of
// D; back: F += twice the transposed Coulomb-type (x times the exchange-
// type) contraction of X, so that tr(back(X) D) = 2 <X, forward(D)>.
int64_t qm_add_mixed_coulomb(double* V, const double* D, const double* list, const int32_t* offsets, int32_t n);
int64_t qm_add_mixed_coulomb_back(double* F, const double* X, const double* list, const int32_t* offsets,
                                  int32_t n);
int64_t qm_add_mixed_exchange(double* V, const double* D, const double* list, const int32_t* offsets, int32_t n,
                              double x);
int64_t qm_add_mixed_exchange_back(double* F, const double* X, const double* list, const int32_t* offsets,
                                   int32_t n, double x);

// The gradient of the two-electron energy at fixed densities: the
// Coulomb-type and exchange-type energy of dP (and the exchange-type energy
// of the spin density d) over the set-1 region, and at level >= 2 over the
// set-2 piece too (densities over the combined numbering); at level 1 the
// set-2 piece is the mixed list, whose energy enters through the couplings:
// 2 <c, V(dP)> + 2 <cs, Vs(d)>, c and cs half the derivatives of the
// energy with respect to the coupling (N1 x N2). exchange: the scale of the
// exchange-type terms (-0.5, or 0 without them).
struct QmEriGradientDensities {
  const double* dP = nullptr;
  const double* d = nullptr;   // spin density or null
  const double* c = nullptr;   // level 1 only
  const double* cs = nullptr;  // level 1 only, or null
  double exchange = 0.0;
};
void qm_add_eri_gradient_at_densities(double* gradient, const QmEriGradientDensities& densities, const double* xyz,
                                      const int32_t* z, QmData* data, const int32_t* offsets, int32_t n,
                                      int32_t level);

}  // namespace kelvane

namespace kelvane {

// Pair densities: arrays with the layout of the pair-pair list whose class
// by class sum of integral times pair density is the class's share of
// E_J = 1/2 tr(J D) (Coulomb, set) or of E_K = 1/2 tr(K D), K with scale x
// (exchange, added). The reserved (ij|ij) blocks are left as they are.
// mode > 0 goes on into the set-2 region (D over the combined numbering).
// Each returns the entries walked.
int64_t qm_set_coulomb_pair_density(const double* D, double* P, const int32_t* offsets, int32_t n, int32_t mode);
int64_t qm_set_coulomb_pair_density_set1(const double* D, double* P, const int32_t* offsets, int32_t n);
int64_t qm_set_coulomb_pair_density_set2(const double* D, double* P, const int32_t* offsets, int32_t n);
int64_t qm_add_exchange_pair_density(const double* D, double* P, const int32_t* offsets, int32_t n, int32_t mode,
                                     double x);
int64_t qm_add_exchange_pair_density_set1(const double* D, double* P, const int32_t* offsets, int32_t n, double x);
int64_t qm_add_exchange_pair_density_set2(const double* D, double* P, const int32_t* offsets, int32_t n, double x);
// The mixed list's pair densities, X the dense N1 x N2 set-2 amplitudes:
// (ii|jJ) and (jj|iI) get 2 D_ab X_kL (set), then x (D_ak X_bL + D_bk X_aL)
// (added), so that the class sums give 2 <X, V> of the forward builds. The
// one-centre (ii|iI) classes carry no geometry and are not written.
int64_t qm_set_mixed_coulomb_pair_density(const double* X, const double* D, double* P, const int32_t* offsets,
                                          int32_t n);
int64_t qm_add_mixed_exchange_pair_density(const double* X, const double* D, double* P, const int32_t* offsets,
                                           int32_t n, double x);
// Sum over the mixed list's two-centre classes of integral times pair density.
double qm_mixed_pair_density_energy(const double* list, const double* P, const int32_t* offsets, int32_t n);
// Function-pair coupling densities (packed over n functions):
// P_kl = D_kk D_ll; P_kl += x D_kl^2.
void qm_set_diagonal_pair_density(const double* D, double* P, int32_t n);
void qm_add_elementwise_pair_density(const double* D, double* P, int32_t n, double x);
// Sum over every class (both regions when mode > 0) of its dense integral
// block times the same block of the pair density P.
double qm_pair_density_energy(const double* list, const double* P, const int32_t* offsets, int32_t n,
                              int32_t mode);
// Diagnostic: prints "N=%d" (all functions) and "E=%12.8lf" twice: 1/2 tr(J D)
// from the Coulomb build over both regions, then the sum over every class
// of integral times Coulomb pair density. Returns the two energies.
void qm_test_coulomb_energy(double* energies, const double* D, const double* list, const int32_t* offsets,
                            int32_t n);

}  // namespace kelvane

namespace kelvane {

// Second derivatives over the 3N coordinates (packed H, added to) of the
// class-by-class sum of integral times pair density at a fixed pair density
// W (the layout of the list: set-1 region, then the set-2 piece of the
// level, at level 1 the mixed list). The one-centre parameter parts do not
// move; the reserved (ij|ij) blocks are never read. Each returns the length
// of the region it walked (qm_size_eri_tensors).
int64_t qm_add_set1_eri_hessian(double* H, const double* W, const double* xyz, const int32_t* z, QmData* data,
                                int32_t n);
int64_t qm_add_set2_eri_hessian(double* H, const double* W, const double* xyz, const int32_t* z, QmData* data,
                                int32_t n, int32_t level);
// Both regions at level 4; returns the set-2 length.
int64_t qm_add_eri_hessian(double* H, const double* W, const double* xyz, const int32_t* z, QmData* data, int32_t n);

// Derivative Fock-type matrices at fixed densities: for every coordinate
// (matrix 3k + c of atom k, a doubles apart, packed) p += J(dT, D) +
// b K(dT, D) and, with q and D2 given, q += b K(dT, D2). The set-1 form
// walks the set-1 classes, the set-2 form every set-2 class (combined
// numbering); qm_add_fock_derivatives both, over the combined numbering.
void qm_add_set1_fock_derivatives(double* p, double* q, const double* D, const double* D2, const double* xyz,
                                  const int32_t* z, QmData* data, int64_t a, int32_t n, double b);
void qm_add_set2_fock_derivatives(double* p, double* q, const double* D, const double* D2, const double* xyz,
                                  const int32_t* z, QmData* data, int64_t a, int32_t n, double b);
void qm_add_fock_derivatives(double* p, double* q, const double* D, const double* D2, const double* xyz,
                             const int32_t* z, QmData* data, int32_t n, double b);
// The mixed list's builds differentiated at fixed densities, per coordinate:
// r (dense N1 x N2) += forward(dT, D) with b times the exchange-type part,
// p (packed set 1) += back(dT, X); with q given also s += b exchange(dT, Ds)
// and q += b exchange-back(dT, Xs).
void qm_add_mixed_fock_derivatives(double* p, double* q, double* r, double* s, const double* D, const double* Ds,
                                   const double* X, const double* Xs, const double* xyz, const int32_t* z,
                                   QmData* data, int32_t n, double b);

}  // namespace kelvane
