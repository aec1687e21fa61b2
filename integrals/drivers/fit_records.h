// Record-level operations on the fitting basis: per-function integrals and
// first moments, the Coulomb metric record with its optional moments and
// shell-offset records, and its (pseudo-)inversion in place.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// out[mu] = the integral of every basis function over all space (master only).
void intd_basis_function_integrals(const Basis* basis, double* out);
// Four rows of n: integral, then the x, y, z moments about the origin
// (master only; intd_basis_function_moments_here computes on any node).
void intd_basis_function_moments(const Basis* basis, double* out);
void intd_basis_function_moments_here(const Basis* basis, double* out);

// Overlaps of every basis function with the s-type probe
// sum_k coefficients[k] exp(-exponents[k] |r - C|^2) (unnormalised): one row
// of n, three rows (d/dC x, y, z) or six (xx, xy, yy, xz, yz, zz); row q,
// function mu at q n + mu. Node-local.
void intd_probe_overlaps(double* out, const Basis* basis, const double* C, const double* exponents,
                         const double* coefficients, int32_t count, double threshold);
void intd_probe_overlap_gradients(double* out, const Basis* basis, const double* C, const double* exponents,
                                  const double* coefficients, int32_t count, double threshold);
void intd_probe_overlap_hessians(double* out, const Basis* basis, const double* C, const double* exponents,
                                 const double* coefficients, int32_t count, double threshold);

// Writes the packed metric of the fitting basis (attenuation <= 0: 1/r) to
// `metric` on the master; with `moments` the 4n moments (master), with
// `shell_offsets` the nshell + 1 first-function indices (every node).
void intd_fit_metric_record(const char* metric, const char* moments, const char* shell_offsets,
                            const char* molecule, const char* fit_basis, double attenuation);

// Replaces the packed n x n matrix of `input` by its inverse in `output`
// (called by all nodes together). method 0: eigenvectors with eigenvalues
// below the cut dropped (prints the eigenvalue line); 1: (A + cut)^-1;
// any other: (A + cut)^-1 with one correction step, second order in the cut.
void intd_invert_fit_metric(const char* output, const char* input, int32_t n, double cut, int32_t method);

// The factor F (n x r, row-major) with F F^T = the inverse that the last
// inversion by eigenvalue cut (method 0) on this node wrote to `record`:
// F(P, i) = u_i(P) / sqrt(lambda_i) over the kept eigenpairs of the metric.
// Returns r when `packed` (the record's first n(n+1)/2 doubles) holds that
// inverse bit for bit, else -1 (another inversion, a changed record, another
// node). Solves through F are stable where products with the explicit
// inverse are not: its elements reach 1/lambda_min and their rounding,
// 1e-16 of that, is carried by every product (1e-5 Eh in fitted HF).
int64_t intd_kept_inverse_factor(const char* record, const double* packed, int64_t n, double* F);

// The packed weights Z of the metric in a gradient (the energy changes by
// the sum over P, Q of Z_PQ dV_PQ), formed with the derivative -X dV X of the
// inverse X, turned into those of the inverse that intd_invert_fit_metric
// made with this cut and method. Only the corrected shifted inverse changes
// them; method 0 with eigenvalues below the cut prints a note that the
// gradient is not exact (the weights lack the coupling of the kept and the
// dropped eigenvectors). All nodes call together; the record is read and
// written on the master.
void intd_fit_metric_weights_of_inverse(const char* weights, const char* molecule, const char* fit_basis,
                                        double cut, int32_t method);

// The same turn for a metric term given as pairs of vectors: with the
// corrected shifted inverse (method 2), G += the gradient of
// -sum_s (K a_s)^T V (K b_s), K = cut (V + 2 cut)^-1, so that the pairs
// (a_s, b_s) formed with the derivative of the plain inverse and this term
// give the derivative of that inverse. Any other method adds nothing. All
// nodes call together; G, a and b (sets vectors of fit->nfunc) on the master.
void intd_fit_metric_gradient_of_inverse(double* G, const double* a, const double* b, const Basis* fit,
                                         int32_t sets, double cut, int32_t method);

// Packed symmetric n x n records. X <- a W X W + b W, the previous X kept
// after it in record X (byte offset 8 n(n+1)/2). All nodes call together.
void intd_combine_attenuated_metric(const char* X, const char* W, double a, double b, int32_t n);
// A <- a W A W; Y <- Y - (Z - b/2 W) A W - W A (Z - b/2 W), with the A before
// its update. All nodes call together.
void intd_attenuated_metric_gradient_terms(const char* A, const char* Y, const char* Z, const char* W, double a,
                                           double b, int32_t n);

}  // namespace kelvane
