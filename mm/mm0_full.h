// Term families of the full MM0 model (model kind 2): the pair terms over all
// atom pairs, the three-atom terms ("ec" energies, "uc"/"vc" increments of the
// electronegativities and hardnesses, "qc" transfers of reference charge),
// the four-atom terms ("et"/"ez" energies, "ut"/"uz" electronegativity
// increments), the c6 sum and the bond-curve files.
//
// Shared inputs: positions (3N doubles, bohr), atom types (rows of the atom
// section), the neighbour table of mm0_build_neighbour_table (N rows of w
// atoms, -1 ends a row, with the bond value of every entry), the record, w
// and N. Gradients are 3N doubles, Hessians packed over 3N coordinates;
// everything is added to, nothing cleared. A coordinate-derivative matrix has
// 3N rows of N (row 3a + c: coordinate c of atom a).
#pragma once

#include <cstdint>

namespace kelvane {

struct Mm0Data;

// The rows of the pair i > j: its bond row, and the pair rows of atoms j and
// i (null: no increments for that atom); `variant` for a bond variant row.
struct Mm0PairRows {
  const double* bond;
  const double* pair_j;
  const double* pair_i;
  bool variant;
};
Mm0PairRows mm0_pair_rows(const int32_t* types, const int32_t* bond_partners, const int32_t* bond_values,
                          const Mm0Data* d, int32_t k, int32_t i, int32_t j);

// Every atom pair once: harmonic-over-r rows (keb = 1), otherwise the short-
// range screened Coulomb, sech bond and damped dispersion terms. The pair's
// row is the bond variant row of its bond value when atom i (> j) lists j
// with one, else the packed type-pair row.
void mm0_add_bond_pair_terms(double* energy, double* gradient, double* hessian, const double* coordinates,
                             const int32_t* types, const int32_t* bond_partners, const int32_t* bond_values,
                             const Mm0Data* model, int32_t bond_slots, int32_t n);
// Sum of the c6 column over the atoms (0 for n <= 0).
void mm0_sum_type_c6(double* sum, const int32_t* types, const Mm0Data* model, int32_t n);
// Writes the pair energy of every bond row against the distance to the files
// "bond%02d:%01d:%02d" in the working directory. A file that cannot be
// created or written stops the run with a message naming it.
void mm0_plot_bond_curves(const Mm0Data* model);

// "ec" angle terms: energy, gradient, Hessian (may be null).
void mm0_add_angle_terms(double* energy, double* gradient, double* hessian, const double* coordinates,
                         const int32_t* types, const int32_t* neighbours, const int32_t* neighbour_values,
                         const Mm0Data* model, int32_t w, int32_t n);
// "uc" (section 0) or "vc" (section 1) increments. Modes by the pointers
// given: increments (N) += shares of V; with weights x: gradient (and
// Hessian) += (sum_t w_t x_t) dV; response without right-hand sides: 3N x N
// += w_t dV; with nrhs right-hand sides (N each), nrhs matrices 3N x N:
// column t += w_t rhs_t dV.
void mm0_angle_flux(double* gradient, double* hessian, const double* weights, double* increments,
                    double* response, const double* rhs, const double* coordinates, const int32_t* types,
                    const int32_t* neighbours, const int32_t* neighbour_values, const Mm0Data* model, int32_t w,
                    int32_t n, int32_t nrhs, int32_t section);
// "qc" transfers of reference charge (they sum to zero over each angle),
// used only within the bond-number limits (sums from mm0_sum_bond_bn).
void mm0_angle_charge_flux(double* gradient, double* hessian, const double* weights, double* increments,
                           double* response, const double* coordinates, const int32_t* types,
                           const int32_t* neighbours, const int32_t* neighbour_values, const double* bond_sums,
                           const Mm0Data* model, int32_t w, int32_t n);
// The "qc" shares of the arms k, j and the centre i for a turn fraction c.
void mm0_charge_flux_weights(double* wk, double* wj, double* wi, double c);

// "et" centre terms and "ez" torsions: energy, gradient, Hessian (may be null).
void mm0_add_torsion_terms(double* energy, double* gradient, double* hessian, const double* coordinates,
                           const int32_t* types, const int32_t* neighbours, const int32_t* neighbour_values,
                           const Mm0Data* model, int32_t w, int32_t n);
// "ut" and "uz" electronegativity increments: chi += shares of each term;
// with weights k, gradient (and Hessian) += (sum_t k_t s_t) dV; D (3N x N)
// += s_t dV.
void mm0_torsion_flux(double* gradient, double* hessian, const double* weights, double* chi, double* D,
                      const double* coordinates, const int32_t* types, const int32_t* neighbours,
                      const int32_t* neighbour_values, const Mm0Data* model, int32_t w, int32_t n);

// Pair charge transfers of the full model over all atom pairs, with the
// increments of the electronegativities and hardnesses (mm0_pair_increments).
// Energy mode (no gradient, Hessian or matrix output): the coupling matrix
// (packed N, when given) is cleared and filled, the transfers (and 2 qb per
// variant bond) added to `charges` (when given), the increments to chi and
// kappa. Otherwise charges, chi, kappa and coupling are weights: the weighted
// gradient and Hessian are added; charge_jacobian and chi_jacobian (3N x N)
// receive d q/dx and d chi/dx; for the nx vectors of hardness_rhs, nx
// matrices 3N x N += d(kappa_b x_b)/dx; for the ny vectors of coupling_rhs,
// ny matrices 3N x N += d(G y)_b/dx. bond_sums from mm0_sum_bond_bn.
void mm0_bond_charge_increments(double* gradient, double* hessian, double* coupling, double* charges, double* chi,
                                double* kappa, double* charge_jacobian, double* chi_jacobian,
                                double* hardness_products, const double* hardness_rhs, int32_t nx,
                                double* coupling_products, const double* coupling_rhs, int32_t ny,
                                const double* coordinates, const int32_t* types, const int32_t* bond_partners,
                                const int32_t* bond_values, const double* bond_sums, const Mm0Data* model,
                                int32_t bond_slots, int32_t n);

// True when no bond row has a pair transfer ("q0r"), a transfer response
// ("hq0r") or a variant-bond charge ("qb"): the pair transfers and the
// coupling matrix of any molecule are then zero.
bool mm0_pair_transfers_vanish(const Mm0Data* model);

// The full model (model kind 2); arguments as mm0_evaluate (the total charge
// and pair values are not used: the charges follow from the reference
// charges and the coupling).
void mm0_evaluate_full_model(double* energy_out, double* dipole_out, double* gradient_out,
                             double* polarizability_out, double* dipole_derivatives_out, double* hessian_out,
                             double* esp_values_out, double* esp_response_out, const double* esp_points,
                             double* multipoles_out, double* c6_sum_out, const double* field,
                             const double* coordinates, const int32_t* atomic_numbers, const char* type_names,
                             const int32_t* bond_partners, const int32_t* bond_values, const Mm0Data* model,
                             int32_t bond_slots, int32_t atom_count, int32_t esp_count, int32_t print_flag);
// Energies and gradients of a set without coupling or reference charges skip
// the charge solve, whose terms are all zero there; on: always solve (tests
// compare the two courses).
void mm0_full_model_force_charge_solve(bool on);

// ------------------------------------------------ node-parallel path (MM0_N2)
// The bond list (compressed rows of the bonded partners with non-zero bond
// value, with their values) and the pair list (non-bonded atoms within the
// mean r0 of the two types, both directions, bonded partners removed).
struct Mm0ParLists {
  const int32_t* bond_partners;
  const int32_t* bond_values;
  const int32_t* bond_offsets;
  const int32_t* pair_partners;
  const int32_t* pair_offsets;
};

// Each kernel adds the terms anchored at the atoms this node owns (atom i on
// node i mod nodes): pair terms of bonded and listed pairs (no dispersion);
// "ec" angles with at least one bonded arm; "et" centres of bonded partners
// and "ez" torsions with at most one non-bonded arm.
void mm0_par_pair_terms(double* energy, double* gradient, const double* coordinates, const int32_t* types,
                        const Mm0ParLists& lists, const Mm0Data* model, int32_t n);
void mm0_par_angle_terms(double* energy, double* gradient, const double* coordinates, const int32_t* types,
                         const Mm0ParLists& lists, const Mm0Data* model, int32_t n);
void mm0_par_torsion_terms(double* energy, double* gradient, const double* coordinates, const int32_t* types,
                           const Mm0ParLists& lists, const Mm0Data* model, int32_t n);
// Charge mode (gradient null): the transfers are added to x (the charges).
// Gradient mode: x holds the potentials dE/dq; sum_k x_k dq_k/dx is added.
void mm0_par_pair_charge_flow(double* x, double* gradient, const double* coordinates, const int32_t* types,
                              const Mm0ParLists& lists, const Mm0Data* model, int32_t n);
void mm0_par_angle_charge_flow(double* x, double* gradient, const double* coordinates, const int32_t* types,
                               const Mm0ParLists& lists, const Mm0Data* model, int32_t n);

}  // namespace kelvane
