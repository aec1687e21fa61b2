// The MM0 force-field model: the evaluation entry that hands a molecule to
// the model variant chosen by the kind `eq` of the parameter record, the
// energy-engine entry of theory "MM0", the finite-difference checks of the
// coordinate, field and parameter derivatives, and task "MM0DIMER".
//
// All outputs are derivatives of one energy E(coordinates, field): the field
// F adds F.mu, so the dipole is dE/dF, the polarizability d2E/dF2 (packed
// 3 x 3: xx, yx, yy, zx, zy, zz), the dipole derivatives d2E/(dx dF) (3N rows
// of 3), the gradient dE/dx (3N), the Hessian d2E/dx2 (packed 3N). A null
// output is not wanted.
#pragma once

#include <cstdint>

namespace kelvane {

struct Mm0Data;
struct Molecule;
struct FitParameterSlot;

// Model kinds of `Mm0Data::eq`; any other value selects the general model.
constexpr int32_t kMm0FullModel = 2;
constexpr int32_t kMm0PairModel = 3;
constexpr int32_t kMm0ChargeModel = 8;
constexpr int32_t kMm0HarmonicModel = -2;

// The one evaluation call of every variant (arguments as documented above;
// pair values one per pair j < i at i(i-1)/2 + j; multipoles 16 per atom;
// probe values dE/dq at each of esp_count points, their packed second
// derivatives in esp_response_out).
void mm0_evaluate(double* energy_out, double* dipole_out, double* gradient_out, double* polarizability_out,
                  double* dipole_derivatives_out, double* hessian_out, double* c6_sum_out,
                  double* esp_values_out, double* esp_response_out, const double* esp_points,
                  double* multipoles_out, double* pair_values_out, const double* field,
                  const double* coordinates, const int32_t* atomic_numbers, const char* type_names,
                  const int32_t* bond_partners, const int32_t* bond_values, const Mm0Data* model,
                  int32_t total_charge, int32_t bond_slots, int32_t atom_count, int32_t esp_count,
                  int32_t print_flag);

// Harmonic bonded model (eq = -2): zero energy and first derivatives, a model
// Hessian of bond, angle, out-of-plane and torsion terms over all atoms.
void mm0_evaluate_harmonic_model(double* energy_out, double* dipole_out, double* gradient_out,
                                 double* polarizability_out, double* dipole_derivatives_out,
                                 double* hessian_out, const double* coordinates, const int32_t* atomic_numbers,
                                 const Mm0Data* model, int32_t atom_count, int32_t print_flag);
void mm0_harmonic_add_bond_terms(double* H, const double* X, const int32_t* types, const Mm0Data* model,
                                 int32_t n);
void mm0_harmonic_add_angle_terms(double* H, const double* X, const int32_t* types, const Mm0Data* model,
                                  int32_t n);
void mm0_harmonic_add_oop_torsion_terms(double* H, const double* X, const int32_t* types,
                                        const Mm0Data* model, int32_t n);

// Pair model (eq = 3): bond orders of all pairs, valences printed; no energy.
void mm0_evaluate_pair_model(double* energy_out, double* dipole_out, double* gradient_out,
                             double* polarizability_out, double* dipole_derivatives_out, double* hessian_out,
                             double* esp_values_out, double* esp_response_out, const double* esp_points,
                             double* multipoles_out, double* pair_values_out, const double* field,
                             const double* coordinates, const int32_t* atomic_numbers, const char* type_names,
                             const int32_t* bond_partners, const int32_t* bond_values, const Mm0Data* model,
                             int32_t total_charge, int32_t bond_slots, int32_t atom_count, int32_t esp_count,
                             int32_t print_flag);
void mm0_pair_bond_orders(double* pair_values, const double* unused, const double* coordinates,
                          const int32_t* types, const Mm0Data* model, int32_t n);
void mm0_atom_valences(double* valences, const double* coordinates, const int32_t* types,
                       const int32_t* neighbours, const Mm0Data* model, int32_t width, int32_t n);
void mm0_pair_switch(double* value, double* gradient, double* hessian, const double* x1, const double* x2,
                     double r0, double a, double rc);

// Charge model (eq = 8): charges equalised under the total-charge constraint;
// energy, dipole and probe potentials. The coordinate derivatives are
// returned as zero (the charges are not differentiated).
void mm0_evaluate_charge_model(double* energy_out, double* dipole_out, double* gradient_out,
                               double* polarizability_out, double* dipole_derivatives_out, double* hessian_out,
                               double* esp_values_out, double* esp_response_out, const double* esp_points,
                               const double* field, const double* coordinates, const int32_t* atomic_numbers,
                               const Mm0Data* model, int32_t total_charge, int32_t atom_count,
                               int32_t esp_count, int32_t print_flag);

// General model (any other eq): charges equalised under the total-charge
// constraint with pair increments of electronegativities and hardnesses, the
// anharmonic self-energy, and all analytic derivatives. Induced multipoles
// are not part of this build (the run stops when a type has them).
void mm0_evaluate_general_model(double* energy_out, double* dipole_out, double* gradient_out,
                                double* polarizability_out, double* dipole_derivatives_out, double* hessian_out,
                                const double* field, const double* coordinates, const int32_t* atomic_numbers,
                                const char* type_names, const int32_t* bond_partners, const int32_t* bond_values,
                                const Mm0Data* model, int32_t total_charge, int32_t bond_slots, int32_t atom_count,
                                int32_t print_flag);
// Pair increments of the electronegativities and hardnesses ("ur", "vr" of
// the pair rows, radial peaks at "rq0" of the bond row, cut off at the mean
// "r0"). Energy mode (no gradient, Hessian or Jacobian output): adds them to
// chi and eta. Otherwise chi and eta are weights: the weighted gradient and
// Hessian are added; chi_jacobian (3N x N) += d chi_b/dx; for each of nrhs
// right-hand sides x, hardness_products (3N x N each) += d(eta_b x_b)/dx.
void mm0_pair_increments(double* gradient, double* hessian, double* chi, double* eta, double* chi_jacobian,
                         double* hardness_products, const double* rhs, int32_t nrhs, const double* coordinates,
                         const int32_t* types, const int32_t* bond_partners, const int32_t* bond_values,
                         const Mm0Data* model, int32_t bond_slots, int32_t n);

// Induced multipoles of the general model: adds the induction energy at the
// charges q and its derivatives: d_q (N) by the charges, d_y (3N + 3) by the
// coordinates and the field; with `second` also h_qq (packed N), h_yq
// ((3N + 3) x N) and h_yy ((3N + 3) x (3N + 3), dense).
// The induced components and their share of the probe-point outputs: for
// `count` probe points with site rows b_p (count rows of g, the potential at
// the point of unit components), `values`[p] = b_p.mu; with `charge_rows`
// also the derivatives of mu by unit probe charges at fixed atom charges,
// Mp_p = -alpha b_p - alpha S (-alpha b_p), as charge_rows (count rows of N,
// row p: the field rows of the atoms dotted with Mp_p) and the packed
// count x count `response` = (b_p.Mp_q + Mp_p.b_q)/2. Every output is
// overwritten; `induced` (g) receives mu.
struct Mm0InductionProbes {
  int32_t count = 0;
  const double* site_rows = nullptr;
  double* values = nullptr;
  double* charge_rows = nullptr;
  double* response = nullptr;
  double* induced = nullptr;
};
void mm0_induction_terms(double* energy, double* d_q, double* d_y, double* h_qq, double* h_yq, double* h_yy,
                         const double* q, const double* field, const double* coordinates, const int32_t* types,
                         const int32_t* orders, const int32_t* bond_partners, const int32_t* bond_values,
                         const Mm0Data* model, int32_t bond_slots, int32_t n, int32_t second,
                         const Mm0InductionProbes* probes = nullptr);
// Charge switch of the polarizabilities: a(q) of degree l with out[1], out[2]
// its derivatives up to level (linear form for s <= 0, Fermi form else).
void mm0_charge_switch(double* out, double q, double b, double c, double qc, double s, double o, int32_t l,
                       int32_t level);

// Theory "MM0" (mode 0) and "MM0_N2" (mode 2) of the energy engine: level 0
// energy, 1 gradient, 2 Hessian, negative the derivative check.
void mm0_run_theory(int32_t level, int32_t mode);
// Central-difference check (step 1e-4) of the gradient, dipole, Hessian,
// dipole derivatives and polarizability: prints " g%c=" lines, "H:", "d:",
// "gmax=" and "hmax=". Returns max |gn - g| and max |Hn - H| in the two
// optional outputs.
void mm0_check_derivatives(const double* coordinates, const double* field, const int32_t* atomic_numbers,
                           const char* type_names, const int32_t* bond_partners, const int32_t* bond_values,
                           const Mm0Data* model, int32_t total_charge, int32_t atom_count, int32_t bond_slots,
                           double* gmax_out = nullptr, double* hmax_out = nullptr);
// Task "MM0DIMER": every node loads the model record.
void mm0_task_dimer();
// Central differences of every output with respect to parameter columns (the
// fitting engine). Argument meanings in order: energy, gradient, dipole
// derivatives, Hessian, the 10 electric values (dipole, polarizability, c6
// sum), probe values (and their packed second derivatives at order >= 2),
// multipoles, pair values; their derivatives by column (energy_d null: no
// derivatives); the molecule, the record (moved and restored), the slots,
// the slot directions, the group slot ranges, each column's group, the probe
// points, their count and order, an unused int, the column count, the print
// flag of the first evaluation.
void mm0_parameter_derivatives(double* energy, double* gradient, double* dipole_derivatives, double* hessian,
                               double* electric, double* esp, double* multipoles, double* pair_values,
                               double* energy_d, double* gradient_d, double* dipole_derivatives_d,
                               double* hessian_d, double* electric_d, double* esp_d, double* multipoles_d,
                               double* pair_values_d, const Molecule* molecule, Mm0Data* model,
                               const FitParameterSlot* slots, const int32_t* directions,
                               int32_t* const* group_slots, const int32_t* column_groups,
                               const double* esp_points, int32_t esp_count, int32_t esp_order, int32_t unused,
                               int32_t columns, int32_t print_flag);

// Atomic charge terms shared by the charge-carrying variants.
void mm0_fill_charge_parameters(double* reference_charges, double* electronegativities, double* hardnesses,
                                const int32_t* types, const int32_t* formal_charges, const Mm0Data* model,
                                int32_t n);
void mm0_add_atom_reference_energies(double* energy, const int32_t* types, const Mm0Data* model, int32_t n);
void mm0_add_charge_anharmonic_energy(double* energy, double* charge_gradient, double* charge_hessian,
                                      const double* charges, const int32_t* types, const Mm0Data* model,
                                      int32_t n);
// Exponential form with w = 6 v3q: out[0..level] = A, A', A''.
void mm0_charge_anharmonic_exp(double* out, double q, double vq, double w, int32_t level);
void mm0_charge_anharmonic_gauss(double* value, double* first, double* second, double q, double avq,
                                 double v3q, double v4q);
void mm0_test_charge_anharmonic(double z0, double z1, double vq, double w, int32_t count);
// Shielded Coulomb matrix of the atomic charge clouds (energy mode when the
// gradient, Hessian and mixed outputs are all null), or its coordinate
// derivatives weighted by the packed `matrix`.
void mm0_charge_coulomb_matrix(double* gradient, double* hessian, double* mixed, double* matrix,
                               const double* rhs, const double* coordinates, const int32_t* types,
                               const int32_t* bond_partners, const int32_t* bond_values, const Mm0Data* model,
                               int32_t bond_slots, int32_t n, int32_t nrhs);
// Stops the run with a message naming the first type whose cubic charge
// term is set while its hardness is zero (the exponential form is undefined).
void mm0_check_charge_parameters(const int32_t* types, const Mm0Data* model, int32_t n);

// Electrostatic outputs.
void mm0_coordinates_by_axis(double* out, const double* coordinates, int32_t n);
void mm0_site_dipole_operator(double* out, const int32_t* orders, int32_t g, int32_t n);
void mm0_add_field_gradient(double* gradient, const double* k, const double* field, int32_t n);
void mm0_add_charge_dipole_derivatives(double* dipole_derivatives, const double* k, int32_t n);
void mm0_probe_potential_rows(double* charge_row, double* site_row, const double* point,
                              const double* coordinates, const int32_t* orders, int32_t n);

// Inverse of a symmetric matrix from its eigenpairs, |eigenvalue|^-1 (the
// fits rely on this for indefinite matrices): J packed n x n in, inverse
// packed out; scratch n(n+1)/2 + n^2 + n. A zero eigenvalue stops the run
// with a message naming `what` and the smallest eigenvalue.
void mm0_symmetric_inverse(double* inverse, const double* J, double* scratch, int32_t n, const char* what,
                           int32_t print_flag);

}  // namespace kelvane
