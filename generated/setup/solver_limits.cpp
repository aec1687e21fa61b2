// The input limits of the generated solvers and the watch over an amplitude
// iteration.
#include "generated/setup/solver_limits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "correlation/solvers.h"
#include "input/options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// A residual that has grown this much above its smallest value, and past
// kDivergedNorm, belongs to an iteration that runs away.
constexpr double kGrowth = 1e3;
constexpr double kDivergedNorm = 1.0;
// The finest residual norm of a root, whatever the SCF's threshold: below it
// a symmetric root's energy is converged to about 1e-12 Eh, and the
// subspace solvers would meet the rounding of their own projections.
constexpr double kFinestResidual = 1e-6;
constexpr double kFinestEnergy = 1e-12;

// The probes running (GenLimitWarnsOnly).
int32_t g_probes = 0;

}  // namespace

GenLimitWarnsOnly::GenLimitWarnsOnly() { ++g_probes; }
GenLimitWarnsOnly::~GenLimitWarnsOnly() { --g_probes; }

int32_t gen_iteration_limit(int32_t own) {
  if (!rec_exists("ci_Niter")) return own;
  int32_t limit = own;
  rec_read("ci_Niter", 0, &limit, sizeof limit);
  return limit > 0 ? limit : own;
}

GenRootConvergence gen_root_convergence() {
  double threshold = 1e-6;
  if (rec_exists("scf_data")) {
    ScfData d;
    rec_read("scf_data", 0, &d, sizeof d);
    if (d.convergence[0] > 0.0) threshold = d.convergence[0];
  }
  return {std::max(threshold, kFinestResidual), std::max(1e-4 * threshold, kFinestEnergy)};
}

void gen_warn_not_converged(const char* name, int32_t passes, double norm, double threshold) {
  corr_warn_not_converged(name, passes, norm, threshold);
}

void gen_stop_at_cap(const char* label, int32_t cap, double norm, double threshold) {
  if (g_probes > 0) return gen_warn_not_converged(label, cap, norm, threshold);
  corr_stop_unless_converged(false, label, cap, norm, threshold);
}

GenAmplitudeWatch::GenAmplitudeWatch(const char* label, int32_t own_limit, bool response)
    : label_(label), limit_(gen_iteration_limit(own_limit)), response_(response) {}

int32_t GenAmplitudeWatch::check(double norm, double energy) {
  ++count_;
  if (!std::isfinite(norm) || !std::isfinite(energy))
    run_fatal_stop_printf("\n %s: the amplitude equations diverge: the %s is not finite in iteration %d; no energy "
                          "is stored\n",
                          label_, std::isfinite(norm) ? "energy" : "residual norm", count_);
  if (count_ == 1 || norm < best_) best_ = norm, best_at_ = count_;
  if (norm > kDivergedNorm && norm > kGrowth * best_)
    run_fatal_stop_printf("\n %s: the amplitude equations diverge: the residual norm grew to %.3e in iteration %d "
                          "from %.3e in iteration %d; no energy is stored\n",
                          label_, norm, count_, best_, best_at_);
  return count_;
}

void GenAmplitudeWatch::finish(bool converged, double norm, double threshold) const {
  if (!converged && (response_ || g_probes > 0)) return gen_warn_not_converged(label_, count_, norm, threshold);
  corr_stop_unless_converged(converged, label_, count_, norm, threshold);
}

}  // namespace kelvane
