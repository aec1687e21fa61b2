// What the iterative solvers of the generated engines take from the run's
// input, and the watch every amplitude iteration keeps over its residual.
//
// Iteration limit: "$ci iterations=" (record "ci_Niter", which holds the
// SCF's limit when the group leaves it out) bounds every amplitude
// iteration: one residual evaluation is one iteration. A solver called where
// the record does not exist (a unit test) keeps its own cap.
//
// Roots: the excited and ionised roots are converged when the norm of their
// residual is at most "$scf convergence=" (record "scf_data", default 1e-6;
// a finer value counts as 1e-6) and, for the roots of a non-symmetric
// problem (the coupled-cluster states), their energy moved by at most 1e-4
// times that (not below 1e-12) in the last iteration. A symmetric root's
// energy is then converged to the square of the residual norm, a
// non-symmetric one's to the energy bound: within 1e-9 Eh by default, as
// the ground state.
#pragma once

#include <cmath>
#include <cstdint>

namespace kelvane {

// The run's iteration limit of the amplitude equations, `own` without the
// record.
int32_t gen_iteration_limit(int32_t own);

// Convergence of the excited and ionised roots: the residual norm and the
// change of the energy in one iteration.
struct GenRootConvergence {
  double residual;
  double energy;
};
GenRootConvergence gen_root_convergence();

// Watches one amplitude iteration. check() after every residual evaluation
// stops the run, with a message naming the equations, when the residual
// norm or the energy is not finite or the norm has grown to more than 1000
// times its smallest value and above 1 (the iteration diverges; nothing is
// stored). finish() stops the run, naming the residual norm and the
// iterations, when the iteration used its limit without converging: its last
// values are no result (a response watch warns instead).
// The stop of one root of a non-symmetric eigenproblem solved on its own
// (the coupled-cluster excited and ionised states): converged() after each
// iteration is true when the residual norm is at most the root convergence
// and the energy moved by at most the energy bound since the iteration
// before.
class GenRootWatch {
 public:
  GenRootWatch() : conv_(gen_root_convergence()) {}
  bool converged(double norm, double energy) {
    const bool settled = seen_ && norm <= conv_.residual && std::fabs(energy - last_) <= conv_.energy;
    seen_ = true;
    last_ = energy;
    return settled;
  }

 private:
  GenRootConvergence conv_;
  bool seen_ = false;
  double last_ = 0.0;
};

// " warning: NAME is not converged after N iterations (residual norm ...,
// threshold ...)", flushed: the note of the methods whose result is defined
// by their number of steps (LMP2's eight steps, the operator fits of MMP2),
// not by a converged iteration.
void gen_warn_not_converged(const char* name, int32_t passes, double norm, double threshold);
// The stop of an iteration of the higher drivers that reached its cap
// without converging ("LABEL not converged: the residual norm is still ...,
// above THRESHOLD, after CAP iterations; no energy is reported").
void gen_stop_at_cap(const char* label, int32_t cap, double norm, double threshold);

// While held, an iteration that reaches its limit warns and keeps its last
// values instead of stopping the run (GenAmplitudeWatch::finish,
// gen_stop_at_cap). For probes that are no result: the evaluations of a
// finite-difference check of the densities with displaced blocks (a
// displaced element may break a symmetry the amplitudes keep, an
// antisymmetric pair, say; that part of the residual cannot fall, while the
// energy the check differences is that of the converged rest), and the
// tests of an iteration's arithmetic on model systems it does not settle.
class GenLimitWarnsOnly {
 public:
  GenLimitWarnsOnly();
  ~GenLimitWarnsOnly();
  GenLimitWarnsOnly(const GenLimitWarnsOnly&) = delete;
  GenLimitWarnsOnly& operator=(const GenLimitWarnsOnly&) = delete;
};

// A `response` watch (lambda and multiplier equations after converged
// amplitudes, which feed densities, not the energy) warns at its limit and
// keeps its last values: its threshold, tied to the SCF's, may lie below
// the rounding of the iteration.
class GenAmplitudeWatch {
 public:
  GenAmplitudeWatch(const char* label, int32_t own_limit, bool response = false);
  int32_t limit() const { return limit_; }
  // Returns the number of the residual just checked, from 1.
  int32_t check(double norm, double energy = 0.0);
  void finish(bool converged, double norm, double threshold) const;

 private:
  const char* label_;
  int32_t limit_;
  bool response_;
  int32_t count_ = 0;
  int32_t best_at_ = 0;
  double best_ = 0.0;
};

}  // namespace kelvane
