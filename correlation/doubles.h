// The older doubles programs CCD_OLD and CID_OLD: coupled-cluster and CI
// doubles on a Hartree-Fock reference over the stored integral list, with
// the particle-particle ladder evaluated through the basis-function
// integrals (no (vv|vv) block is stored); closed shells with DIIS over four
// iterations, and for closed-shell CID_OLD the relaxed densities of its
// analytic gradient; unrestricted references in spin orbitals (below).
// The closed-shell programs and unrestricted CCD_OLD run on the distributed
// doubles records of doubles_records.h and doubles_records_open.h; the
// whole-array forms here serve OCID, OMP2, unrestricted CID_OLD and the
// checks.
//
// Amplitudes t(i,j,a,b) pair virtual a with occupied i and virtual b with
// occupied j (both spatial, counted from the start of their class); arrays
// hold them at ((i no + j) nv + a) nv + b.  Pair symmetry: t(i,j,a,b) =
// t(j,i,b,a).  Dots split into a same-spin part s = 1/2 sum X (Y - Y^T) and
// an opposite-spin part o = sum X Y (Y^T exchanges a and b); the closed-shell
// total is 2 s + o.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kelvane {

// Orbital integrals of the closed-shell doubles equations, ov = no nv.
struct ClosedDoublesIntegrals {
  int32_t no = 0, nv = 0;
  std::vector<double> K;  // ov x ov: K[(i a),(j b)] = (ia|jb)
  std::vector<double> J;  // ov x ov: J[(m e),(j b)] = (mj|be)
  std::vector<double> O;  // no^4: O[((m no + i) no + n) no + j] = (mi|nj)
};

// Collective. K, J and O of the no correlated occupied orbitals from nc on
// from the (no|no) and (nn|oo) records of corr_transform_second_index; C:
// all n orbitals (rows of n). Every node gets the whole arrays.
ClosedDoublesIntegrals corr_doubles_closed_integrals(const char* nono, const char* nnoo, const double* C, int32_t nc,
                                                    int32_t no, int32_t n);

// Same-spin and opposite-spin parts of the dot of two amplitude arrays.
void corr_doubles_dots(const double* X, const double* Y, int32_t no, int32_t nv, double* same, double* opposite);
// The raw sums of the dots over `matrices` nv x nv matrices, added to *s
// (sum X (Y - Y^T)) and *o (sum X Y).
void corr_doubles_dot_sums(const double* X, const double* Y, int64_t matrices, int32_t nv, double* s, double* o);

// The connected coupled-cluster doubles residual G(t) = (ia|jb) + D t +
// ladders + rings + quadratic terms, D = e_a + e_b - e_i - e_j (canonical
// orbitals). ladder_vv holds sum over e, f of t(i,j,e,f) (ae|bf) in the
// amplitude layout. eo: no occupied, ev: nv virtual orbital energies.
// quadratic 0 leaves out the terms of second order in t (the CI doubles
// residual).
void corr_ccd_closed_residual(double* G, const double* t, const double* ladder_vv, const ClosedDoublesIntegrals& I,
                              const double* eo, const double* ev, int32_t quadratic);

// DIIS over four stored iterations of the closed-shell doubles: slots of T
// and G, the packed overlap matrix B of the residuals (closed-shell metric),
// the weights, the next slot and the history length.
struct DoublesDiis {
  int32_t no = 0, nv = 0;
  int64_t nt = 0;
  std::vector<double> TK, GK;
  double B[10] = {0}, w[4] = {0};
  int32_t slot = 0, m = 0;
};
void corr_doubles_diis_init(DoublesDiis* d, int32_t no, int32_t nv);
// Stores T and G in the next slot (0, 1, 2, 3, 0, ...), adds the new row of
// B, takes the weights (the master's, broadcast) and replaces T and G by
// their extrapolations; with `print` the master prints the " diis:" line,
// newest weight first. Returns the slot written.
int32_t corr_doubles_diis_extrapolate(DoublesDiis* d, double* T, double* G, bool print);

// The occupied intermediate of the quadratic terms (no x no, row i):
// Qoo(i, j) = sum over k, a, b of [(ja|kb) - 1/2 (jb|ka)] t(i,k,a,b); twice
// its trace is the correlation energy 2 E_aa + E_ab of t.
void corr_ccd_closed_qoo(double* Qoo, const double* t, const ClosedDoublesIntegrals& I);

// Collective. The particle-particle ladder V(i,j,a,b) = sum over e, f of
// t(i,j,e,f) (ae|bf) through the stored basis-function integrals `list`:
// pair matrices Cv^T t_ij Cv contracted in the exchange pattern, then
// projected onto the nv virtual orbitals Cv (rows of n). Every node gets V.
void corr_doubles_ladder_virtual_direct(double* V, const double* t, const char* list, const double* Cv, int32_t no,
                                        int32_t nv, int32_t n);

// The result of one closed-shell doubles solution.
struct DoublesSolve {
  double energy = 0;  // the last estimate E = (E + H) / (1 + N)
  double norm = 0;    // the last amplitude norm N = <T|T>
  int32_t converged = 0;
};
// The closed-shell doubles iteration from the start amplitudes T (updated in
// place): R the (ia|jb) in the amplitude layout, D the denominators, ladder
// (V, t) the particle-particle ladder of t; DIIS over four slots. Prints
// "<heading> it:" and the energy block of every pass; stops with a message on
// a norm that is not finite.
DoublesSolve corr_doubles_closed_solve(double* T, const double* R, const double* D, const ClosedDoublesIntegrals& I,
                                       const double* eo, const double* ev,
                                       const std::function<void(double*, const double*)>& ladder, bool coupled,
                                       const char* method, const char* heading, int32_t max_iterations,
                                       double threshold);

// Theory "CCD_OLD": the closed-shell coupled-cluster doubles iteration.  On
// entry *energy holds the reference energy; on return the master's *energy
// holds the total energy and *correlation the correlation energy.  Every
// node calls it with the same arguments.  Stops with a message on a
// vanishing orbital-energy denominator or a norm that is not finite;
// reaching the iteration limit prints one warning line.
void corr_ccd_old(const char* list, const char* Ca, const char* ea, double* energy, double* correlation, int32_t nc,
                  int32_t no, int32_t n, int32_t max_iterations, double threshold);

// Record names of the relaxed densities that CID_OLD leaves for the
// gradient: the caller's orbital-basis scratch / relaxed per-spin density
// `Da`, the total relaxed density `D` and energy-weighted density `W`.
struct CidDensityRecords {
  const char* Da = "Da";
  const char* D = "D";
  const char* W = "W";
};

// Theory "CID_OLD", closed shell: the same iteration for the CI doubles
// equations in intermediate normalisation (Rayleigh-quotient energy), with
// the reference weight " T0" printed at the end. With `densities` non-null
// the closed-shell path goes on to the relaxed densities (correlation
// density, orbital Lagrangian, orbital response: `densities->D`, `->W`)
// and, with `gradient`, replaces the stored integrals by the two-particle
// density over basis functions.
void corr_cid_old(const char* list, const char* Ca, const char* ea, double* energy, double* correlation, int32_t nc,
                  int32_t no, int32_t n, int32_t max_iterations, double threshold,
                  const CidDensityRecords* densities = nullptr, int32_t gradient = 0);

// The closed-shell CI doubles energy E = c0^2 (2<t|K> + <t|(H - E0) t>)
// at fixed amplitudes t, written as densities over the integral arrays of
// ClosedDoublesIntegrals (E is linear in each): dK, dJ, dO in the layouts
// of K, J, O, and one spin's correlation density blocks Poo (no x no) and
// Pvv (nv x nv, both symmetric) that multiply twice the Fock blocks. The
// particle-particle ladder adds c0^2 <t|V(t)> (not included here).
struct ClosedDoublesDensities {
  std::vector<double> dK, dJ, dO, Poo, Pvv;
};
void corr_cid_closed_densities(ClosedDoublesDensities* out, const double* t, double c0sq, int32_t no, int32_t nv);

// Declares `pairs` (no pair matrices of n x n per local outer index i) and
// writes A_ij = Cv^T t_ij Cv, Cv the nv virtual orbitals (rows of n).
void corr_doubles_write_pair_matrices(const char* pairs, const double* t, const double* Cv, int32_t no, int32_t nv,
                                      int32_t n);
// Collective. The master's Lagrangian record Y (n x n, row = orbital,
// column = basis function) := the derivative of the densities' energy with
// respect to the orbitals through the (nn|no) record `nnno` of the
// correlated occupied orbitals (first, second and third position), and
// every block of `nnno` := the three-index density (mu nu|lam j) whose
// contraction with it gives that energy. C: all n orbitals.
void corr_cid_closed_lagrangian(const char* nnno, const char* Y, const ClosedDoublesDensities& d, const double* C,
                                int32_t nc, int32_t no, int32_t n);
// Collective. Adds to the virtual rows of the master's Y the orbital
// derivative of the ladder energy c0^2 <t|V(t)> from the pair matrices of t
// (`pairs`, corr_doubles_write_pair_matrices) over the stored list.
void corr_cid_closed_ladder_lagrangian(const char* pairs, const char* list, const char* Y, const double* t,
                                       double c0sq, const double* C, int32_t nc, int32_t no, int32_t n);
// Collective, after a converged closed-shell CID with the amplitudes in
// the doubles record T, the scaled amplitudes S = c0^2 T and one spin's
// correlation density already in out.Da (corr_doubles_density_blocks):
// forms the two-particle density blocks and the orbital Lagrangian (the
// (nn|no) record `nnno` is overwritten with the three-index density), runs
// the orbital response (relaxed out.Da, out.D, out.W) and, with `gradient`,
// turns the stored list into the two-particle density over basis functions.
void corr_cid_closed_relaxed(const char* list, const char* Ca, const char* ea, const char* nnno, const char* S,
                             const char* T, int32_t nc, int32_t no, int32_t n, double threshold,
                             const CidDensityRecords& out, int32_t gradient);

// Sum of every node's array onto all nodes (collective).
void corr_doubles_sum_everywhere(double* x, int64_t count);

// The convergence test of one iteration (g <= threshold), shared by all
// nodes; a norm or estimate that is not finite stops with a message.
int32_t corr_doubles_converged(double g, double estimate, double threshold, const char* method, int32_t iteration);
// The closing lines: the stop of a run that did not converge (residual the
// last residual norm; every node calls it), then on the master " T0" for CI
// (norm = <T|T>), the estimate added to *energy and " Total Energy".
void corr_doubles_finish(const char* method, int32_t ci, int32_t converged, int32_t max_iterations, double residual,
                         double threshold, double norm, double estimate, double* energy, double* correlation);

// The second-order block "E2aa = ... T2 = ..." from the energy parts and
// squared norms of the blocks aa, bb, ab (master prints).
void corr_doubles_print_second_order(const double* E, const double* N);
// The first-order amplitudes T = -R / D of the records "Rvovopq" into
// "Tvovopq" (closed shell), their second-order block printed; returns the
// same-spin and opposite-spin energy parts and squared norms.
struct DoublesSecondOrder {
  double es = 0, eo = 0, ts = 0, to = 0;
};
DoublesSecondOrder corr_doubles_first_order_amplitudes(const char* energies, int32_t nc, int32_t no, int32_t nv);
// The master's " Iteration %2d:" line of each pass.
void corr_doubles_print_iteration_heading(int32_t iteration);
// One iteration block "Eaa = ... G   = ..." from the energy parts, squared
// amplitude and residual norms of the blocks aa, bb, ab and the estimate.
void corr_doubles_print_iteration(const double* E, const double* N, const double* Z, double estimate);

// ------------------------------------------------------------ unrestricted
// Spin-orbital integral blocks of the unrestricted doubles equations, over
// O occupied (alpha, then beta) and V virtual (alpha, then beta) spin
// orbitals of spins so, sv (0 alpha, 1 beta); spatial integrals without
// spin factors:
struct SpinDoublesIntegrals {
  int32_t O = 0, V = 0;
  std::vector<int32_t> so, sv;
  std::vector<double> K;   // ov x ov: K[(i a),(j b)] = (ia|jb)
  std::vector<double> Oo;  // O^4: Oo[((m O + i) O + n) O + j] = (mi|nj)
  std::vector<double> Jm;  // O^2 V^2: Jm[((m O + j) V + b) V + e] = (mj|be)
};

// Dots of spin-orbital amplitude arrays t(I,J,A,B) at ((I O + J) V + A) V +
// B by blocks: blocks[0] alpha-alpha, [1] beta-beta, [2] mixed pairs, each
// 1/4 of the sum over its occupied pairs and all virtual pairs.
void corr_doubles_spin_dots(const double* X, const double* Y, const SpinDoublesIntegrals& I, double* blocks);

// The connected coupled-cluster doubles residual in spin orbitals; ladder_vv
// holds 1/2 sum_ef t(ij,ef) <ab||ef>. quadratic 0: the CI doubles residual.
void corr_ccd_spin_residual(double* G, const double* t, const double* ladder_vv, const SpinDoublesIntegrals& I,
                            const double* eo, const double* ev, int32_t quadratic);

// The unrestricted path of CCD_OLD (coupled 1) and CID_OLD (coupled 0, with
// the Rayleigh-quotient energy and the printed reference weight T0), both on
// the distributed spin-blocked records: plain steps over the three spin
// blocks, the same printed blocks as the closed-shell path. Every node calls
// it; stops with a message like it.
void corr_doubles_old_unrestricted(const char* list, const char* Ca, const char* Cb, const char* ea, const char* eb,
                                   double* energy, double* correlation, int32_t nc, int32_t noa, int32_t nob,
                                   int32_t n, int32_t max_iterations, double threshold, int32_t coupled);
// The in-memory spin-orbital residual of the same equations from the
// stored list and orbital records (the reference of the record path):
// G = residual of the amplitudes t (spin-orbital layout as above), with the
// unlinked product E(t) t added when coupled. Every node calls it.
void corr_doubles_unrestricted_reference(const char* list, const char* Ca, const char* Cb, const char* ea,
                                         const char* eb, int32_t nc, int32_t noa, int32_t nob, int32_t n,
                                         const double* t, double* G, int32_t coupled);

}  // namespace kelvane
