// Diagnostics of three-centre data for the developers of the parameter set:
// how many basis functions the data need along each variable, and how well
// a few contracted Legendre functions fit groups of slices. They print their
// findings and are not reached from the parameter derivation itself.
#pragma once

#include <cstdint>

namespace kelvane {

// Values and weights on a product grid (t fastest, then s, then r). Along
// each variable every line of the grid is fitted in Lt Legendre functions
// of t, Ls Laguerre functions of 4 a s, Lr Laguerre functions of 2 a r; the
// accumulated sum of (c.q) c c^T, taken into the metric of that variable's
// own weights (S^1/2 M S^1/2), prints its eigenvalues descending ("o:") and
// eigenvectors ("B:"); along s the accumulated matrix comes first ("Dss:").
void nddo_analyse_function3_data(const double* values, const double* weights, const double* t, const double* s,
                                 const double* r, const double* wt, const double* ws, const double* wr, double a,
                                 int32_t Mt, int32_t Ms, int32_t Mr, int32_t Lt, int32_t Ls, int32_t Lr);
// groups x slices slices of Mu values (weights alike) at the points u; a
// slice of group g is fitted in P_i(u) exp(-a v_g u), i < Lu. Prints the
// eigenpairs of the weighted sum of c c^T ("d:", "C:") and, for L = 1 ..
// Lmax, the total error of the fits in the first L eigenvectors
// (" L=%2d e="). *error is the total weighted squared error in the full
// basis.
void nddo_analyse_contracted_legendre_fit(double* error, const double* values, const double* weights,
                                          const double* u, const double* v, double a, int32_t Mu, int32_t slices,
                                          int32_t groups, int32_t Lu, int32_t Lmax);

}  // namespace kelvane
