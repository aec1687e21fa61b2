// The in-core program for small molecules: every integral in memory, its own
// restricted and unrestricted Hartree-Fock with exact or fitted two-electron
// integrals, closed-shell RI-MP2, the spin-orbital and alpha/beta integral
// transformations of the CI and CC methods, and the tasks RITEST and RIOPT.
//
// Layouts: a packed matrix over the n orbital-basis functions holds (p, q),
// p >= q, at p(p+1)/2 + q (m = n(n+1)/2 doubles). The two-electron array G
// is packed over pair indices: (pq|rs) with P = pair(p,q) >= R = pair(r,s) at
// P(P+1)/2 + R. The three-index tensor B holds (pq|K) at pair(p,q) nfit + K.
// Orbital sets are n x n, orbital after orbital.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;
struct Molecule;

// The orbital-gradient norm at which the in-core SCF stops.
constexpr double kIcciScfThreshold = 1e-6;

// ------------------------------------------------------------ entry
// One energy evaluation with "direct" -1: integrals, SCF, orbitals written
// to "Ca", "ea" ("Cb", "eb"), then the method the theory names. "Energy"
// receives the total energy of that method (the SCF total when the SCF is
// all it runs). Returns true when the method has a dipole: the SCF alone
// writes its moments to "Dipole"; the correlated methods write none.
bool icci_run_methods(double scf_threshold = kIcciScfThreshold);
// The same evaluation with the gradient of its energy by central differences
// (Richardson steps 1e-3 and 2e-3 bohr, 12 N further evaluations, each from
// the reference orbitals) in "Gradient"; the energy, dipole, orbitals and
// geometry of the reference are put back. Every SCF of it, the reference
// included, is converged to an orbital gradient of 1e-10, because the
// correlated energies are not stationary in the orbitals.
bool icci_run_methods_with_gradient();
// The in-core program runs on one process only: stops with a message when
// more run.
void icci_require_single_process();
// Stops with a message naming what the in-core program runs when it has no
// method of this name (upper case).
void icci_check_theory_name(const char* theory);

// ------------------------------------------------------------ integrals
void icci_integrals(const Molecule* mol, const Basis* basis, double* enuc, double* S, double* T, double* H,
                    double* G);
// Vinv: the inverse of the fitting metric (packed over fitting functions);
// a metric that is not positive definite stops the run with a message.
void icci_ri_integrals(const Molecule* mol, const Basis* basis, const Basis* fit, double* enuc, double* S,
                       double* T, double* H, double* Vinv, double* B);
// Overwrites the packed metric V (destroyed) by its inverse through its
// eigenvectors; returns the lowest and highest eigenvalue. A lowest
// eigenvalue that is not positive stops the run with a message naming it.
void icci_invert_fit_metric(double* V, double* Vinv, int32_t nfit, double* vmin, double* vmax, int32_t jacobi);

// ------------------------------------------------------------ SCF
// J = 2 J(D), K = -K(D), packed, by one pass over G.
void icci_build_jk_restricted(double* J, double* K, const double* D, const double* G, int32_t n);
// J = J(Da + Db), Ka = -K(Da), Kb = -K(Db).
void icci_build_jk_unrestricted(double* J, double* Ka, double* Kb, const double* Da, const double* Db,
                                const double* G, int32_t n);
// Both stop when the norm of the orbital gradient falls below threshold.
void icci_scf_solve(const double* S, const double* H, const double* G, double* Ca, double* Cb, double* ea,
                    double* eb, double* E, int32_t n, int32_t Na, int32_t Nb, int32_t closed,
                    double threshold = kIcciScfThreshold);
void icci_ri_scf_solve(const double* S, const double* H, const double* Vinv, const double* B, double* Ca, double* Cb,
                       double* ea, double* eb, double* E, int32_t n, int32_t Na, int32_t Nb, int32_t closed,
                       int32_t nfit, double threshold = kIcciScfThreshold);
void icci_build_jk_ri_restricted(double* J, double* K, const double* C, const double* B, const double* Vinv,
                                 int32_t n, int32_t nocc, int32_t nfit);
// The same J = 2 J(D) and K = -K(D) of the first nocc rows of C, packed,
// without the printout; a null J or K is not formed. Pool scratch
// (nocc + 1) n nfit + nfit doubles.
void icci_fit_jk_ri_restricted(double* J, double* K, const double* C, const double* B, const double* Vinv,
                               int32_t n, int32_t nocc, int32_t nfit);
void icci_build_jk_ri_unrestricted(double* J, double* Ka, double* Kb, const double* Ca, const double* Cb,
                                   const double* B, const double* Vinv, int32_t n, int32_t Na, int32_t Nb,
                                   int32_t nfit);
// T[i][x][P] = (x i|P) for the first nocc orbitals of C.
void icci_transform_three_index_occupied(double* T, const double* B, const double* C, int32_t n, int32_t nocc,
                                         int32_t nfit);
// The density sum_k<count c_k c_k^T of the first rows of C, packed.
void icci_density(double* D, const double* C, int32_t n, int32_t count);
// Tr(A B) of two packed symmetric matrices.
double icci_trace_packed(const double* A, const double* B, int32_t n);

// ------------------------------------------------------------ RI-MP2
// T[(i k2 + a) nfit + P] = sum_xy C1_ix (xy|P) C2_ay.
void icci_transform_three_index_ov(double* T, const double* B, const double* C1, const double* C2, int32_t n,
                                   int32_t k1, int32_t k2, int32_t nfit);
// E receives the closed-shell second-order energy of the occupied orbitals
// ncore .. nocc-1 (the first ncore stay frozen); prints the pair energies
// and "E2 =". A denominator that is not negative stops the run.
void icci_ri_mp2_energy(const double* B, const double* Vinv, const double* C, const double* e, double* E, int32_t n,
                        int32_t nocc, int32_t nfit, int32_t ncore = 0);

// ------------------------------------------------------------ transformations
// U[t][x][P] = (t x|pq) for the first k rows t of C (k n m doubles).
void icci_transform_first_index(double* U, const double* C, const double* G, int32_t n, int32_t k);
// W (k1 x k2) = C1 M C2^T for the packed symmetric M; X: k1 n scratch.
void icci_transform_pair_matrix(double* W, const double* M, const double* C1, const double* C2, int32_t n,
                                int32_t k1, int32_t k2, double* X);
// The frozen-core operators h'_a = H + J(Dc_a + Dc_b) - K(Dc_a), h'_b
// likewise, from the Nc core rows of Ca and Cb; adds the core energy to E.
// With Nc = 0 both are copies of H. work: 3 m doubles.
void icci_frozen_core(double* ha, double* hb, double* E, const double* Ca, const double* Cb, const double* H,
                      const double* G, int32_t Nc, int32_t n, double* work);
// Sizes of the nine spin-orbital arrays (in their order) for No occupied and
// Nv virtual spin orbitals.
void icci_spin_orbital_sizes(int64_t* sizes, int32_t No, int32_t Nv);
void icci_transform_spin_orbital(double* E, double* Foo, double* Fvv, double* Fov, double* Woooo, double* Woovv,
                                 double* Wovov, double* Wvvvv, double* Wooov, double* Wovvv, const double* Ca_active,
                                 const double* Cb_active, const double* H, const double* G, int32_t Nc, int32_t oa,
                                 int32_t ob, int32_t n);
void icci_transform_alpha_beta(double* E, double* Ha, double* Hb, double* Raa, double* Rbb, double* Rab,
                               const double* Ca_active, const double* Cb_active, const double* H, const double* G,
                               int32_t Ncore, int32_t nact, int32_t noa, int32_t nob, int32_t N);

// ------------------------------------------------------------ tasks
void icci_task_ritest();
void icci_task_riopt();
// The objective of the fitting-basis optimisation: half the sum of the
// fitted self-repulsions of the orbital-product slots plus the exponent
// penalty, with its derivatives in the logarithms of the free parameters.
struct FitObjective {
  const Basis* basis;
  Basis* fit;
  const double* C;  // orbitals, n x n
  int32_t n, Na, K, Nc, nfit, P;
  double** params;  // P pointers into the fitting basis
  double** slots;   // their gradient slots in eg and cg
  double *B, *V, *Vinv, *T, *u, *W, *M, *eg, *cg;
  double vmin, vmax, R;
};
// Takes one pool block for the arrays and the parameter lists.
void icci_fit_objective_open(FitObjective* f, const Basis* basis, Basis* fit, const double* C, int32_t n,
                             int32_t Na, int32_t K, int32_t Nc);
void icci_fit_objective_close(FitObjective* f);
// Returns H; g (P doubles, or null) receives dH/d ln(parameter).
double icci_fit_objective_evaluate(FitObjective* f, double* g);

// Penalty w sum exp(-(ln(x_l/x_k))^2) over the primitive pairs of every atom
// of the fitting basis; adds its exponent derivatives to grad.
double icci_exponent_penalty(const Basis* fit, double* grad, double w);
// W[pair(x,y)][Q] = sum_ik u_ikQ (C1_ix C2_ky + C1_iy C2_kx) (x > y), the
// single product on the diagonal.
void icci_back_transform_fit(const double* u, double* W, const double* C1, const double* C2, int32_t n, int32_t k1,
                             int32_t k2, int32_t nfit);

}  // namespace kelvane
