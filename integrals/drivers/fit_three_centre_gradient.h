// Gradient of the terms that contract the stored three-centre integrals:
// given a weight record in the layout of the values record of
// intd_three_centre_store (the derivative of the energy with respect to each
// stored integral), adds sum over stored elements of weight x d(P|mn)/dR to
// the nuclear gradient. Derivative integrals are evaluated per (row atom,
// partner atom, fitting atom) and contracted at once; none is stored.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// gradient (3N): the master's array is added to; every other node's argument
// is not used. owners, partners: "Kpr", "Krr". The threshold of the lists and
// kernels is 0.001 x integral_cut. relativistic != 0: the scalar-relativistic
// integrals (two-product pair data and kernels) of the relativistic store. All
// nodes call together; each walks its own index and weight records.
void intd_three_centre_gradient(const char* weights, const char* index, const Basis* basis, const Basis* fit,
                                double* gradient, const int32_t* owners, const int32_t* partners,
                                int32_t relativistic, double integral_cut);
// The same contraction per angular-momentum group of the row atom, with one
// shell-pair list per (partner l', row l).
void intd_three_centre_gradient_direct(const char* weights, const char* index, const Basis* basis, const Basis* fit,
                                       double* gradient, const int32_t* owners, const int32_t* partners,
                                       int32_t relativistic, double integral_cut);
// Whole atom rows contracted with per-(l', l) shell-pair lists.
void intd_three_centre_gradient_shell_lists(const char* weights, const char* index, const Basis* basis,
                                            const Basis* fit, double* gradient, const int32_t* owners,
                                            const int32_t* partners, int32_t relativistic, double integral_cut);

// Record form: reads the Molecule and both bases, the gradient record (3N,
// master), adds the pair-local fit gradient (mode 3) when a pair-fit weight
// record is named, then the stored-integral gradient when a weight record is
// named (storage_form != 0: the member by angular-momentum groups), and
// writes the gradient record back on the master. `estimates` is not read.
void intd_coulomb_fit_gradient_records(const char* molecule, const char* basis, const char* fit_basis,
                                       const char* estimates, const char* owners, const char* partners,
                                       const char* pair_index, const char* pair_weights, const char* index,
                                       const char* weights, const char* gradient, int32_t relativistic,
                                       int32_t storage_form, double integral_cut, double eigenvalue_cut);

// Gradient of the terms of a half-transformed record (the layout of
// intd_three_centre_half_transform) and vectors a .. a+b-1 of a vector
// record: adds sum over mu, nu, P of W(mu, nu, P) d(P|mu nu)/dR with
// W(mu, nu, P) = sum over i of H(mu, i, P) C_i(nu), nu over every function of
// the partner atoms, P over the fitting shells kept in the record. gradient
// as for intd_three_centre_gradient. All nodes call together.
void intd_half_transformed_gradient_terms(const char* record, const char* vectors, const Basis* basis,
                                          const Basis* fit, double* gradient, const int32_t* owners,
                                          const int32_t* partners, int32_t a, int32_t b, int32_t relativistic,
                                          double integral_cut);
// Record form: reads the Molecule, the bases, "Kpr"/"Krr" and the gradient
// record (master), adds the terms and writes the gradient record back.
void intd_half_transformed_coulomb_gradient(const char* record, const char* vectors, const char* gradient,
                                            const char* molecule, const char* basis, const char* fit_basis,
                                            const char* owners, const char* partners, int32_t a, int32_t b,
                                            int32_t relativistic, double integral_cut);

// Builds from partner-block weights (rows (mu of a) nfun(b) + (nu of b), row
// length nfit, columns the fitting-function numbers) the consecutive shell-
// triple blocks of the derivative kernel: row shell, partner shell, fitting
// shell (fitting fastest), each row component, partner component, fitting
// component. nfun_row is not read.
void intd_gather_shell_triple_weights(const double* weights, double* out, int32_t nfit, int32_t nfun_partner,
                                      int32_t nfun_row, int32_t first_fit, int32_t first_partner, int32_t first_row,
                                      int32_t fit_components, int32_t partner_components, int32_t row_components,
                                      int32_t fit_shells, int32_t partner_shells, int32_t row_shells);

}  // namespace kelvane
