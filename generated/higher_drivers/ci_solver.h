// Block Davidson solver of the multi-state configuration-interaction drivers.
// Trial vectors and their Hamiltonian products live in the scratch records
// "ci_TN" and "ci_GN", 3 NE slots of h doubles each: slots 0 .. NE-1 the
// current (Ritz) vectors, NE .. 2NE-1 the corrections of one iteration,
// 2NE .. 3NE-1 the staging area of the collapse. Every iteration rebuilds the
// subspace matrix from the records, collapses to the NE lowest Ritz vectors
// (their products formed by the same combinations) and adds at most one
// preconditioned, orthonormalised residual per state.
#pragma once

#include <cstdint>

namespace kelvane {

// What a method supplies. The solver hands the method its iteration block
// (the method's own `iteration_doubles` doubles, which read_blocks fills)
// in every call that needs the integrals.
class GenCiMethod {
 public:
  virtual ~GenCiMethod() = default;
  // Vector length and the weighted inner product of the flavour.
  virtual int64_t vector_doubles() const = 0;
  virtual double metric(const double* x, const double* y) const = 0;
  // The form the records keep a vector in: by default the whole vector. A
  // method that packs (its vectors hold every signed permutation of their
  // distinct elements) keeps stored_doubles() distinct elements instead,
  // load() and store() map between the forms and stored_metric() is the
  // inner product of two stored vectors (the metric of the whole ones).
  virtual bool packs() const { return false; }
  virtual int64_t stored_doubles() const { return vector_doubles(); }
  virtual void load(const double* stored, double* x) const { (void)stored, (void)x; }
  virtual void store(const double* x, double* stored) const { (void)x, (void)stored; }
  virtual double stored_metric(const double* x, const double* y) const { return metric(x, y); }
  // Pool doubles of the guess; guess() writes NE vectors in the stored form
  // with gen_ci_write_trial.
  virtual int64_t guess_doubles() const = 0;
  virtual void guess(double* block) = 0;
  // Integral blocks of one iteration.
  virtual int64_t iteration_doubles() const = 0;
  virtual void read_blocks(double* blocks) const = 0;
  // G = H x (relative to the reference energy); G is cleared by the solver.
  virtual void sigma(const double* blocks, const double* x, double* g) const = 0;
  // J = the method's preconditioned residual K (J cleared by the solver).
  virtual void precondition(const double* blocks, const double* k, double* j) const = 0;
  // The state line of root k (x its unit Ritz vector).
  virtual void report(int32_t k, double e, const double* x) = 0;
  // After the state lines, while the Ritz vectors are still in "ci_TN"
  // (gen_ci_read_trial); the solver's pool blocks are released by then.
  virtual void finish() {}
};

// Convergence: a root is converged when the norm of its residual is at most
// the run's root convergence (gen_root_convergence; its eigenvalue is then
// within the square of that, over the gap to the other roots, of the exact
// one), and the solve stops when every root is converged or no correction
// was added. With `per_state_test` a converged root gets no correction.
// `per_state_test` and `residual_norm` choose what the " g:" line shows (the
// norm of each residual, else its square); `threshold` is the method's own
// figure, no longer a stop.
struct GenCiSettings {
  const char* label;      // the method's name in messages
  int32_t ne;             // number of roots
  int32_t max_iterations;
  double threshold;       // on the largest squared residual norm
  double* energy;         // receives root `ie` after every diagonalisation; null: nothing stored
  int32_t ie;
  // false: the residual value of a state is its squared norm and the solve
  // stops when the largest is at or below the threshold; true: it is the
  // norm, a state at or below the threshold gets no correction and the
  // solve stops only when no correction is added.
  bool per_state_test = false;
  bool print_subspace_size = false;  // " L=%2d" after the residual line
  // true (with per_state_test false): the residual value of a state is its
  // norm, compared with the threshold; every state still gets a correction.
  bool residual_norm = false;
  // true: the subspace matrix is diagonalised by Jacobi rotations, whose
  // eigenvectors stay accurate when the couplings of the corrections are
  // small (the Householder route neglects couplings below about 3e-8 of
  // the diagonal, which leaves residual norms near that size).
  bool jacobi_subspace = false;
};

// The slot writer of guess(): vector `slot` of "ci_TN", h the stored
// doubles of a vector.
void gen_ci_write_trial(int32_t slot, const double* x, int64_t h);
// Copies vector `slot` of "ci_TN" (h stored doubles) into x.
void gen_ci_read_trial(int32_t slot, double* x, int64_t h);

// Stops with a message before any record exists when the two records of
// 3 NE vectors or the solver's pool blocks do not fit; the message says how
// large they are and which "$system" setting makes them fit.
void gen_ci_check_space(const GenCiMethod& method, const GenCiSettings& s);

// Declares the records, runs the guess and the iterations, reports every
// state and removes the records again. Returns the iterations done.
int32_t gen_ci_solve(GenCiMethod& method, const GenCiSettings& s);

}  // namespace kelvane
