// The pair-local fit: every product of two orbital functions, one on atom i
// and one on atom j, expanded in the fitting functions of those two atoms
// only (of atom i alone when j = i), by least squares in the Coulomb metric
// under linear constraints (the product's charge, and in mode 3 its exact
// potential at the nuclei of the pair).
//
// Index record (int32, one per node, declared with N^2 + 5N + 4 words):
//   N, nown, first orbital function of each atom (N + 1), first fitting
//   function of each atom (N + 1), the owned atoms increasing (N slots, the
//   rest -1), the partner lists (N x N, copied), 2N reserved words.
// Coefficient record (doubles, one per node): for each owned atom i and each
// partner j of row i, block A (nfun(i) x nfun(j) x nfit(j): element
// ((nu nfun(j)) + mu) nfit(j) + P, nu on i, mu on j, P a fitting function of
// j), then, when j != i, block B (the same with the fitting functions of i).
//
// Modes: 0 plain least squares; 1 charge; 3 charge and the potentials at
// the nucleus of j and (j != i) of i; 4 charge and the first moments about
// the centre of atom j. Any other mode stops the run with a message.
// Relativistic level 1 fits the scalar-relativistic pair densities (large
// plus a quarter of the small-component products) in modes 0, 1 and 3, with
// their derivatives; mode 4 there and every higher level stop the run.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct Basis;

// int32 words of the declared index record.
inline int64_t intd_pair_fit_index_words(int32_t atoms) {
  return int64_t{atoms} * atoms + 5 * int64_t{atoms} + 4;
}

// Writes both records on every node for the atom rows it owns (owners:
// "Kpr", partners: "Krr"). The kernels get 0.001 x integral_cut; the
// eigenvalue cut goes to the solver. No messages.
void intd_pair_local_fit(const char* coefficients, const char* index, const Basis* basis, const Basis* fit,
                         const int32_t* owners, const int32_t* partners, int32_t mode, int32_t relativistic,
                         double integral_cut, double eigenvalue_cut);

// Fits the products of atoms j and i (j = i when centre_j == centre_i, the
// same coordinate entry). Block A: w = nfun(j) nfun(i) rows of nfit(j)
// coefficients (row nu nfun(j) + mu); block B: w rows of nfit(i) (untouched
// when j = i).
void intd_fit_atom_pair(double* block_a, double* block_b, const AtomBasis* basis_j, const AtomBasis* basis_i,
                        const AtomBasis* fit_j, const AtomBasis* fit_i, const double* centre_j,
                        const double* centre_i, int32_t mode, int32_t relativistic, double threshold,
                        double eigenvalue_cut);

// C (w rows of n) = the fit of the products p (w rows of n: (P|product))
// in the packed metric D (n x n) under the l constraints F c = e (F: l rows
// of n; E: l rows of w, column r the values of product r). Eigenvalues of
// D (and of F D+ F^T) below the cut are dropped; one equal to it is kept.
void intd_solve_constrained_fit(double* C, const double* p, const double* D, const double* E, const double* F,
                                int32_t n, int32_t w, int32_t l, double eigenvalue_cut);

// p (w rows of n = nfit(j) [+ nfit(i)]) = (P | nu mu), the fitting
// functions of j first; with potentials (or null): w values per fitting atom
// of the pair, the potential integrals of the products at its centre (j
// first). Shell-triple blocks at or below the threshold stay zero.
void intd_pair_three_centre_integrals(double* p, double* potentials, const AtomBasis* basis_j,
                                      const AtomBasis* basis_i, const AtomBasis* fit_j, const AtomBasis* fit_i,
                                      const double* centre_j, const double* centre_i, int32_t relativistic,
                                      double threshold);

// (P|Q) of the fitting functions of atoms A and B: (k+1)(k+2)(k+3)/6 planes
// (k = 0: the values; 1: the values, then their derivatives with respect to
// centre A's x, y, z) of nfit(B) rows x nfit(A) columns.
void intd_fit_metric_pair_block(double* out, const AtomBasis* fit_a, const AtomBasis* fit_b,
                                const double* centre_a, const double* centre_b, int32_t order);

// ---- derivatives -------------------------------------------------------------

// gradient (3N; the master's array added to, the other nodes' arguments not
// used) += the derivative of sum over the weight record (coefficient layout)
// of weight x coefficient, for the pairs in this node's index record. A pair
// (i, j != i) adds g to atom j and -g to atom i; pairs j = i add nothing.
// All nodes call together.
void intd_pair_local_fit_gradient(const char* weights, const char* index, const Basis* basis, const Basis* fit,
                                  double* gradient, int32_t mode, int32_t relativistic, double integral_cut,
                                  double eigenvalue_cut);

// The derivatives of one pair's coefficients with respect to the coordinates
// of atom j: three planes in the layout of block A (da) and of block B (db).
// j = i: da zeroed (3 w nfit(j) doubles), db untouched.
void intd_fit_atom_pair_derivative(double* da, double* db, const AtomBasis* basis_j, const AtomBasis* basis_i,
                                   const AtomBasis* fit_j, const AtomBasis* fit_i, const double* centre_j,
                                   const double* centre_i, int32_t mode, int32_t relativistic, double threshold,
                                   double eigenvalue_cut);

// dC (directions planes of w rows of n) = the derivative of the solution of
// intd_solve_constrained_fit, given dp (planes of w rows of n), dD (packed
// planes), dE (planes of l rows of w) and dF (planes of l rows of n); the
// derivative of each pseudo-inverse X of A taken as -X dA X.
void intd_solve_constrained_fit_derivative(double* dC, const double* p, const double* dp, const double* D,
                                           const double* dD, const double* E, const double* dE, const double* F,
                                           const double* dF, int32_t n, int32_t w, int32_t l, int32_t directions,
                                           double eigenvalue_cut);

// p: four planes of w rows of n (the values of intd_pair_three_centre_integrals,
// then their derivatives with respect to atom j); potentials (or null): 8w
// doubles, the potential integrals at centre j and at centre i, then the
// derivatives of those at j (3w) and at i (3w). j = i: values only, the
// derivatives zero (4w potential doubles).
void intd_pair_three_centre_integrals_derivative(double* p, double* potentials, const AtomBasis* basis_j,
                                                 const AtomBasis* basis_i, const AtomBasis* fit_j,
                                                 const AtomBasis* fit_i, const double* centre_j,
                                                 const double* centre_i, int32_t relativistic, double threshold);

}  // namespace kelvane
