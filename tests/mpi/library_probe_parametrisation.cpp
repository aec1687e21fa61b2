// The fit objective and the Gauss-Newton fit of the model parametrisation
// on a synthetic training set: F, g and H are sums over the molecules that
// the nodes evaluate, and the fitted parameters must not depend on the node
// count. The starting point and the references come from the master only.
#include <chrono>
#include <cstdio>
#include <vector>

#include "fitting/engine.h"
#include "fitting/tests/fit_test_support.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

namespace {

void no_writer(FitRun&, const char*) {}

}  // namespace

void run_parametrisation() {
  fit_support::SyntheticFit fit(23, 5);
  // Inputs the drivers take from the master: other values elsewhere.
  std::vector<double> p = held_by_master(fit.start), reference = held_by_master(fit.reference);
  const int64_t kr = fit.run.slice_offsets[fit.run.molecules];
  std::vector<double> r(kr), wr(kr), g(5), h(15);
  double f = 0.0;
  par_evaluate_objective(&f, run_state.master ? g.data() : nullptr, run_state.master ? h.data() : nullptr, p.data(),
                         r.data(), wr.data(), reference.data(), fit.run, 0);
  emit("fit.objective", &f, 1, kSumTolerance);
  emit("fit.gradient", g, kSumTolerance);
  emit("fit.hessian", h, kSumTolerance);
  emit("fit.residuals", r, 0.0);
  FitOptions o;
  o.print = -2;
  o.tol = 1e-12;
  std::vector<double> q = held_by_master(fit.start);
  par_optimize_fit(fit.run, q.data(), reference.data(), o, no_writer, "imdata");
  emit("fit.parameters", fit.model.value, 1e-10);
}

void run_parametrisation_speed() {
  fit_support::SyntheticFit fit(200, 100);
  std::vector<double> p = fit.start;
  FitOptions o;
  o.print = -2;
  o.iter[0] = 1;
  msg_barrier();
  const auto start = std::chrono::steady_clock::now();
  par_optimize_fit(fit.run, p.data(), fit.reference.data(), o, no_writer, "imdata");
  msg_barrier();
  if (run_state.master)
    std::printf(" fit speed molecules=200 parameters=100 nodes=%d seconds per iteration=%.3f\n", run_state.nodes,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace kelvane::library_probe
