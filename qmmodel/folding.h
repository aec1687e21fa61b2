// Second-order folding of the set-2 functions into the set-1 functions of
// the QM model: every set-1 function i takes on an admixture X_ia = V_ia /
// G_ia of set-2 function a, G_ia = e[N1 + a] - e[i] + shift. The folding
// gives a correction matrix Pc over set 1 (tr(Pc D) is the folding energy
// of the density D) and h, one half of d tr(Pc D) / dV. The normalised form
// scales the admixture of every set-1 function by 1 / (1 + q), q its
// shell-averaged squared amplitude norm. The responses give the exact
// first-order changes of Pc and h along (V1, D1).
//
// V, V1, X, Y, T, h, h1: dense N1 x N2 (row i = set-1 function i). D, D1,
// Pc, P1: packed over N1. e: N1 + N2 diagonal energies. shells: the
// zero-terminated set-1 shell sizes. Outputs are overwritten.
#pragma once

#include <cstdint>

namespace kelvane {

// X always; Pc and h only when Pc is given.
void qm_fold_set2(double* Pc, double* h, double* X, const double* D, const double* V, const double* e, double shift,
                  int32_t n1, int32_t n2);
// D1 may be null.
void qm_fold_set2_response(double* P1, double* h1, const double* X, const double* D, const double* D1,
                           const double* V, const double* V1, const double* e, double shift, int32_t n1, int32_t n2);
// Y (scaled amplitudes) and T = -D V / 2 always; Pc and h when given.
void qm_fold_set2_normalised(double* Pc, double* h, double* Y, double* T, const double* D, const double* V,
                             const int32_t* shells, const double* e, double shift, int32_t n1, int32_t n2);
void qm_fold_set2_normalised_response(double* P1, double* h1, const double* Y, const double* T, const double* D,
                                      const double* D1, const double* V, const double* V1, const int32_t* shells,
                                      const double* e, double shift, int32_t n1, int32_t n2);

// The responses of `count` perturbations (D1_k, V1_k) at one (D, V), as
// `count` calls of the forms above give them (to rounding): their products
// with D, V and the amplitudes gathered into a few wide multiplies (or,
// where the couplings vanish on most set-1 rows of each run of set-2
// columns, as those of a spread-out structure do beyond a distance, run by
// run over its rows alone). P1: count packed matrices; h1, V1: count N1 x
// N2; D1: count packed or null.
void qm_fold_set2_response_batch(double* P1, double* h1, const double* X, const double* D, const double* D1,
                                 const double* V, const double* V1, const double* e, double shift, int32_t n1,
                                 int32_t n2, int32_t count);
void qm_fold_set2_normalised_response_batch(double* P1, double* h1, const double* Y, const double* T,
                                            const double* D, const double* D1, const double* V, const double* V1,
                                            const int32_t* shells, const double* e, double shift, int32_t n1,
                                            int32_t n2, int32_t count);

// The smallest |gap| of the folding; index of the set-1 and set-2 function
// through i and a when given.
double qm_smallest_fold_gap(int32_t* i, int32_t* a, const double* e, double shift, int32_t n1, int32_t n2);

// Self-test: prints the largest deviation of h from half the central
// difference of tr(Pc D) in V and of P1, h1 from the central differences
// along (V1, D1), for the plain (normalised 0) or normalised folding;
// returns the largest of them.
double qm_test_folding(const double* D, const double* V, const double* D1, const double* V1, const int32_t* shells,
                       const double* e, double shift, int32_t n1, int32_t n2, int32_t normalised);

}  // namespace kelvane
