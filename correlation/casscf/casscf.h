// Complete-active-space SCF: doubly occupied core orbitals, active orbitals
// holding Na alpha and Nb beta electrons in every determinant of the active
// space, empty virtual orbitals. Orbitals are the rows of an orbital record
// (n coefficients each), core first, then active, then virtual.
//
// Active one-particle densities D are packed No x No (trace Na + Nb), active
// two-particle densities Gamma packed over active pairs like the integrals,
// so that the active energy is sum D_tu h_tu + sum Gamma_tuvw (tu|vw) over
// all indices. Generalized Fock records hold Nc + No rows of n values: G_i =
// (FI + FA) C_i for core orbitals and G_w = 1/2 sum_t D_tw FI C_t + sum
// Gamma_tuvw (mu v|t u) for active ones; F(p, q) = G_p . C_q.
//
// The steps work on the "mc." records that casscf_run creates; collective
// operations are called on every node, the others act on the master and
// return at once elsewhere.
#pragma once

#include <cstdint>

namespace kelvane {

// ---------------------------------------------------------------- spaces
// Sizes of a CAS-SCF; the rotation vector holds the core-active (Nc x No),
// [active pairs when truncated,] core-virtual (Nc x Nv) and active-virtual
// (No x Nv) parameters in this order.
struct CasscfSpaces {
  int32_t n, Nc, No, Nv, Na, Nb;
  int64_t v, K, P;  // n(n+1)/2, No(No+1)/2, K(K+1)/2
  int64_t NT;       // determinants: the full CAS, or within the level of the program
  int32_t Lmax;     // excitation level of the full space
  int32_t truncated;
  int64_t NX, NXS;  // rotation parameters, trial vectors per solve (at most 48)
  int32_t S;        // states
  int32_t explicit_ci;
};

CasscfSpaces casscf_spaces(int32_t n, int32_t Nc, int32_t No, int32_t Na, int32_t Nb, int32_t S, int32_t level,
                           int32_t program, int32_t explicit_ci);
// Master: the "mc." records in their fixed order, and their removal in the
// reverse order.
void casscf_create_records(const CasscfSpaces& s);
void casscf_remove_records();

// ---------------------------------------------------------------- CI step
void casscf_ci_step(const char* hamiltonian, const char* list, const char* orbitals, const char* gfock,
                    const char* h_active, const char* v_active, const char* density, const char* pair_density,
                    const char* vectors, const char* energies, const char* core_fock, const char* active_fock,
                    const char* core_density, const char* coulomb, const char* exchange, const char* third,
                    const double* weights, double nuclear, double threshold, int32_t n, int32_t Nc, int32_t No,
                    int32_t Na, int32_t Nb, int32_t level, int32_t S, int32_t first, int32_t second,
                    int32_t program, int32_t explicit_ci, int32_t restart, int32_t print);
void casscf_active_hamiltonian(const char* h_active, const char* hamiltonian, const char* core_fock,
                               const char* core_density, const char* orbitals, double* E0, int32_t n, int32_t Nc,
                               int32_t No);
void casscf_transform_third_index(const char* third, const char* coulomb, const char* orbitals, int32_t n,
                                  int32_t Nc, int32_t No);
void casscf_transform_fourth_index(const char* v_active, const char* third, const char* orbitals, int32_t n,
                                   int32_t Nc, int32_t No);
void casscf_active_fock(const char* active_fock, const char* coulomb, const char* exchange, const char* density,
                        int32_t n, int32_t No);
void casscf_generalized_fock(const char* gfock, const char* active_fock, const char* core_fock,
                             const char* orbitals, const char* density, int32_t n, int32_t Nc, int32_t No,
                             int32_t same_state);
void casscf_add_two_particle_fock(const char* gfock, const char* third, const char* pair_density, int32_t n,
                                  int32_t Nc, int32_t No);

// ---------------------------------------------------------------- orbital step
void casscf_orbital_gradient(const char* gradient, const char* gfock, const char* orbitals, double* norm,
                             int32_t n, int32_t Nc, int32_t No, int32_t truncated);
void casscf_diagonal_preconditioner(const char* preconditioner, const char* orbital_energies, int32_t n,
                                    int32_t Nc, int32_t No, int32_t truncated);
void casscf_first_order_orbitals(const char* vectors, const char* first_order, const char* orbitals, int32_t row,
                                 int32_t n, int32_t Nc, int32_t No, int32_t truncated);
void casscf_hessian_product(const char* products, const char* vectors, const char* gfock0, const char* gfock1,
                            const char* orbitals, int32_t row, int32_t n, int32_t Nc, int32_t No,
                            int32_t truncated);
void casscf_rotate_orbitals(const char* rotation, const char* orbitals, int32_t n, int32_t Nc, int32_t No,
                            int32_t active_pairs);
// mode 0: virtual block diagonalised, core and active orbitals kept; mode
// -1: all three blocks diagonalised. With `irrep` (the irrep of each of the
// n orbitals, master) every block is diagonalised within each irrep, and
// irrep[] follows the orbitals.
void casscf_canonicalize_orbitals(const char* fock, const char* orbitals, const char* orbital_energies,
                                  const char* density, int32_t n, int32_t Nc, int32_t No, int32_t Na, int32_t Nb,
                                  int32_t truncated, int32_t mode, int32_t* irrep = nullptr);

// The full-CAS CI vectors of the record (`states` of them) carried over
// from the active orbitals `old_active` (No rows of n, the master's) to the
// active orbitals of the orbital record: U = C_act S C_old^T, which the
// re-canonicalisation of the active block makes orthogonal; the orbital
// step's mixing with the core and virtual orbitals, second order in the
// step, is left to the next CI step. Master.
void casscf_follow_ci_vectors(const char* overlap, const char* orbitals, const double* old_active,
                              const char* vectors, int32_t states, int32_t n, int32_t Nc, int32_t No, int32_t Na,
                              int32_t Nb);
void casscf_pack_antisymmetric(double* M, double* x, int32_t m, int32_t mode);
// Master: whether the core orbitals and the active orbitals of the record
// span the spaces of those of `before` (all n rows of n, the master's): every
// singular value of the overlap of each class above 1/2.
bool casscf_same_occupied_spaces(const char* overlap, const double* before, const char* orbitals, int32_t n,
                                 int32_t Nc, int32_t No);

// ---------------------------------------------------------------- response step
void casscf_response_step(const char* list, const char* orbitals, const char* first_order, const char* gfock1,
                          const char* h_active, const char* v_active, const char* h1, const char* v1,
                          const char* density0, const char* pair0, const char* density1, const char* pair1,
                          const char* vectors, const char* energies, const char* core_fock,
                          const char* active_fock0, const char* fock1, const char* active_fock1,
                          const char* density_ao1, const char* coulomb, const char* exchange, const char* third,
                          const char* third1, const double* weights, int32_t n, int32_t Nc, int32_t No,
                          int32_t Na, int32_t Nb, int32_t level, int32_t S, int32_t first, int32_t second,
                          int32_t program, int32_t explicit_ci);

// ---------------------------------------------------------------- gradient densities
void casscf_active_to_ao(const char* out, const char* matrix, const char* orbitals, int32_t n, int32_t Nc,
                         int32_t No);
void casscf_energy_weighted_density(const char* out, const char* gfock, const char* orbitals,
                                    const char* gfock0, const char* first_order, int32_t n, int32_t m);
void casscf_half_transform_pair_density(const char* out, const char* pair_density, const char* orbitals_a,
                                        const char* orbitals_b, double alpha, double beta, int32_t n, int32_t Nc,
                                        int32_t No);

// ---------------------------------------------------------------- driver
// Collective. Optimises the orbitals ("Ca" in/out, orbital energies out) and
// the CI vectors; leaves the total and energy-weighted densities and, with
// `pair_density` set, the two-particle density in the integral list. The
// master receives the S state energies. With `program` set the CI holds the
// determinants within `level` excitations of the reference; below the full
// level the active-active rotations become parameters too. `explicit_ci` is
// "diagonalize" (negative: not given, the solver chosen by the size of the
// CI space, casscf_choose_ci_solver, with a line when the iterative CI runs).
// Bad requests (an
// iteration limit below 1, more states than determinants, a target state
// outside them, an explicit CI too large to hold) stop the run.
void casscf_run(const char* overlap, const char* hamiltonian, const char* list, const char* orbitals,
                const char* orbital_energies, const char* density, const char* weighted, double* energies,
                const double* weights, double nuclear, int32_t n, int32_t Nc, int32_t No, int32_t Na, int32_t Nb,
                int32_t level, int32_t S, int32_t target, int32_t second, int32_t program, int32_t explicit_ci,
                int32_t pair_density, int32_t limit, double threshold);

// The largest full CAS the explicit CI holds (its packed matrix indices
// stay within 32 bits).
constexpr int64_t kCasscfExplicitLimit = 46340;

// The largest element of the rotation that tries a ground state converged
// with the orbitals' symmetry without it, and the orbital gradient below
// which it is tried (near enough to the symmetric stationary point that its
// curvature decides; the iterations that would converge the symmetric one
// further are spared when it is a saddle point).
constexpr double kCasscfSymmetryTrial = 0.05, kCasscfSymmetryTrialGradient = 1e-3;
// The largest part of another irrep (relative to an orbital's largest
// coefficient) that the occupied orbitals of a solution found without the
// symmetry may hold for it to count as symmetric.
constexpr double kCasscfSymmetricOrbitals = 1e-3;

// The length of the orbital step (the trust radius of the Newton step), and
// the largest the default arithmetic widens it to.
constexpr double kCasscfStepLimit = 0.125, kCasscfLargestStep = 1.0;

// The trust radius after a step of `length` within `radius` that changed
// the energy by `actual` where the quadratic model said `predicted` (both
// negative for a descent): doubled (up to kCasscfLargestStep) when the step
// reached the radius and the energy fell by more than three quarters of the
// prediction, a quarter when it fell by less than a quarter of it (down to
// kCasscfStepLimit / 16), else kept; kept too when the prediction is of
// rounding size.
double casscf_trust_radius(double radius, double actual, double predicted, double length);

// The factor by which the default arithmetic lengthens the next Newton step
// (1 to kCasscfLargestStretch): where the last step, `stretch` times its
// Newton step and within the step limit (`interior`), lowered the energy by
// `actual` against the model's `predicted` (< 0) by more than predicted,
// the energy curves less along it than the orbital Hessian without the
// CI's relaxation says, and the next step goes as much farther; else 1.
double casscf_step_stretch(double stretch, double actual, double predicted, bool interior);
constexpr double kCasscfLargestStretch = 8.0;

// The largest CI space for which the explicit CI is the faster solver of a
// whole CAS-SCF (measured on N2 and water CAS-SCF jobs: its full
// diagonalisation and its exact orbital Hessian against the Davidson CI and
// the extra macro-iterations of its approximate Hessian).
constexpr int64_t kCasscfExplicitCrossover = 150;

// The CI solver of a CAS-SCF with `determinants` in its CI space: 1 the
// explicit CI, 0 the iterative one. `requested` is "diagonalize" of $mcscf,
// negative when it was not given: given, it is honoured; otherwise the
// explicit CI runs up to kCasscfExplicitCrossover determinants.
int32_t casscf_choose_ci_solver(int64_t determinants, int32_t requested);

// The orbital-gradient thresholds ("convergence" of $mcscf) a CAS-SCF takes:
// smaller ones cannot be met in double precision, larger ones leave the
// orbitals unoptimised.
constexpr double kCasscfSmallestThreshold = 1e-12, kCasscfLargestThreshold = 1e-2;

}  // namespace kelvane

namespace kelvane {

// Self-test of the orbital Hessian (never called by the program): with the
// "mc." records of a CI step in place, the Hessian products of all NX unit
// rotations give H (printed with "H: max="); returns max |H - H^T|.
double casscf_test_hessian(const char* list, const char* orbitals, const double* weights, int32_t n, int32_t Nc,
                           int32_t No, int32_t Na, int32_t Nb, int32_t level, int32_t S, int32_t program,
                           int32_t explicit_ci, int32_t NX);

}  // namespace kelvane
