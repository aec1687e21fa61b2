// Orbitals found by direct minimisation for the diagnostic runs of "QM_N3":
// the domain orbital functional (each orbital masked by the smooth weights
// of the atoms around its centre and renormalised), the plain orbital
// functional, their gradients and Hessian-vector products, the
// orbital-rotation solver and its test path, the localized-orbital solver
// with its finite-difference checks, and the mixing forms and analysis
// tools.
//
// Conventions: n functions (n = off1[natoms]) treated as orthonormal, h
// orbitals stored as h rows of n coefficients, F a packed n x n triangle;
// every array lives on the master, every function is entered by all nodes
// (their matrix products are shared), and only the master prints. Centres
// are caller-owned slots of 3 doubles per orbital (null: the population
// centroid). Pivots k (one per orbital, or null) replace each orbital's
// pivot coefficient by sqrt(1 - sum of the squares of the others).
//
// An orbital whose masked part vanishes (all its coefficients on atoms of
// weight 0) has no finite normalisation: it is reported once per
// evaluation and left out of the functional.
#pragma once

#include <cstdint>

namespace kelvane {

// The weights of the domain functional
// Omega = a sum_i A_ii + (b/2) sum_{i>j} A_ij^2 + (c/2) sum_{i>j} S_ij^2 + (e/2) sum_i |X_i|^2.
struct QmDomainWeights {
  double a, b, c, e;
};

// ------------------------------------------------------------ domain functional
void qm_eval_domain_functional(double* omega, double* G, const double* F, const double* C, double* centres,
                               const double* coordinates, const int32_t* off1, const int32_t* k, double r, double w,
                               double a, double b, double c, double e, int32_t n, int32_t h, int32_t natoms);
// The same value and gradient; hc (h rows of n, or null) is filled with c.
void qm_domain_orbital_functional(double* omega, double* G, double* hc, const double* F, const double* C,
                                  double* centres, const double* coordinates, const int32_t* off1, const int32_t* k,
                                  double r, double w, double wsum, double wpair, double wovl, double wdom, int32_t n,
                                  int32_t h, int32_t natoms);
// O = the derivative of that gradient along N.
void qm_domain_orbital_functional_hessian(double* O, const double* F, const double* C, const double* N,
                                          double* centres, const double* coordinates, const int32_t* off1,
                                          const int32_t* k, double r, double w, double wsum, double wpair,
                                          double wovl, double wdom, int32_t n, int32_t h, int32_t natoms);

// ------------------------------------------------------------ plain functional
// E = wsum sum A_ii + wpair sum_{i>j} A_ij^2 + wovl sum_{i>j} S_ij^2 - wloc sum_i sum_A p_iA^2.
void qm_orbital_functional(double* energy, double* G, const double* F, const double* C, const int32_t* off1,
                           const int32_t* k, double wsum, double wpair, double wovl, double wloc, int32_t n,
                           int32_t norb, int32_t natoms);
void qm_orbital_functional_hessian(double* O, const double* F, const double* C, const double* N, const int32_t* off1,
                                   const int32_t* k, double wsum, double wpair, double wovl, double wloc, int32_t n,
                                   int32_t norb, int32_t natoms);

// ------------------------------------------------------------ solvers
// Minimises the plain (mode 0) or domain functional over norb orbitals
// (norb < 1: n) by truncated Newton steps; C in/out (sorted by the diagonal
// of C F C^T at the end).
void qm_solve_orbital_rotations(double* C, const double* F, const double* coordinates, const double* distance,
                                const int32_t* off1, double wsum, double wpair, double wovl, double wloc, double wdom,
                                double gtol, int32_t norb, int32_t natoms, int32_t mode, int32_t maxouter);
// The orbital-rotation test of print values 400-499.
void qm_test_orbital_rotations(const double* F, const double* coordinates, const int32_t* off1,
                               const double* distance, int32_t Na, int32_t natoms);
// The localized-orbital solver of print values 300-399.
void qm_solve_localized_orbitals(const double* F, const double* coordinates, const int32_t* off1, double r, double w,
                                 double p, int32_t natoms);
// The secant change of the line-search step, -xg/|slope|; with a zero
// slope the step limit 0.0625 on the largest element of the direction
// (largest > 0), downhill.
double qm_secant_step(double xg, double slope, double largest);
// Finite-difference checks of the domain functional's gradient and Hessian;
// they return the largest differences they print after "max=".
double qm_check_domain_gradient(const double* F, double* C, double* centres, const double* coordinates,
                                const int32_t* off1, const int32_t* k, double r, double w, double a, double b,
                                double c, double e, int32_t n, int32_t h, int32_t natoms);
double qm_check_domain_hessian(const double* F, double* C, double* centres, const double* coordinates,
                               const int32_t* off1, const int32_t* k, double r, double w, double a, double b,
                               double c, double e, int32_t n, int32_t h, int32_t natoms);

// ------------------------------------------------------------ mixing forms and tools
// The mixing parameters q, an h x h array: for i > j the strictly lower
// entry q_ij rotates the pair, the strictly upper q_ji mixes it
// symmetrically (K_ij = q_ij + q_ji, K_ji = q_ji - q_ij); the orbitals are
// C = (I + K(q)) C0. A null q is q = 0.
using OrbitalMixingParameters = double;
void qm_eval_mixing_functional(double* omega, double* gq, const OrbitalMixingParameters* q, const double* F, const double* C0,
                               double* centres, const double* coordinates, const int32_t* off1, double r, double w,
                               double c, double e, int32_t n, int32_t natoms);
void qm_eval_mixing_functional_with_curvature(double* omega, double* gq, double* curvature, const OrbitalMixingParameters* q,
                                              const double* F, const double* C0, double* centres,
                                              const double* coordinates, const int32_t* off1, double r, double w,
                                              double c, double e, int32_t n, int32_t natoms);
// Frozen domains: per orbital the weights (h rows of n) and the arrays Dw
// and Dr (3 h rows of n, orbital after orbital).
void qm_eval_mixing_functional_linear(double* omega, double* gq, const OrbitalMixingParameters* q, const double* F, const double* C0,
                                      const double* weights, const double* Dw, const double* Dr, double c, double e,
                                      int32_t n, int32_t h);
void qm_eval_mixing_functional_linear_with_curvature(double* omega, double* gq, double* curvature, const OrbitalMixingParameters* q,
                                                     const double* F, const double* C0, const double* weights,
                                                     const double* Dw, const double* Dr, double c, double e,
                                                     int32_t n, int32_t h);
void qm_apply_orbital_mixing(double* C, const OrbitalMixingParameters* q, int32_t n, int32_t h);
void qm_eval_pair_mixing_terms(double* omega, double* first, double* second, const double* F, const double* C,
                               const double* weights, const double* Dw, const double* Dr, double c, int32_t n,
                               int32_t h);
double qm_check_mixing_gradient(const double* F, const double* C0, double* centres, const double* coordinates,
                                const int32_t* off1, double r, double w, double c, double e, int32_t n,
                                int32_t natoms);
double qm_check_mixing_gradient_linear(const double* F, const double* C0, const double* weights, const double* Dw,
                                       const double* Dr, double c, double e, int32_t n, int32_t h);
// mode != 0: the domain functional (a = x1, b = x2, c = x3, e = x5), else
// the plain one with weights x1 .. x4.
void qm_analyze_orbital_hessian(const double* F, const double* C, double* centres, const double* coordinates,
                                const int32_t* off1, const int32_t* k, double x1, double x2, double x3, double x4,
                                double x5, double r, double w, int32_t n, int32_t h, int32_t natoms, int32_t mode);
// Returns the largest |numeric - analytic| of the Hessian columns.
double qm_check_orbital_hessian_columns(const double* F, const double* C, double* centres, const double* coordinates,
                                        const int32_t* off1, const int32_t* k, double x1, double x2, double x3,
                                        double x4, double x5, double r, double w, int32_t n, int32_t h,
                                        int32_t natoms, int32_t mode);

}  // namespace kelvane
