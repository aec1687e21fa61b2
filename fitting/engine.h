// The fitting tasks "QM", "MM", "IM" and "MM0" (modes 8, 2, 3, 1): set-up
// from the groups "file", "optimize", "parameter", "reaction" and
// "function" and the data files, then a Gauss-Newton fit with a trust
// radius and a search over it; the fitted set is printed in the model's
// input form ("*imdata" after every search, "$imdata" at the end).
#pragma once

#include <cstdint>
#include <cstdio>

#include "fitting/objective.h"

namespace kelvane {

struct FitOptions {
  double tol = 1e-4;
  double max = 0.25;
  int32_t iter[2] = {64, 16};
  int32_t diag = 0;
  int32_t timer = 0;
  int32_t print = 0;
  int32_t plot = 0;
  char fesp[128] = {};
  char ffrag[128] = {};
};

// Reads "optimize" (master); a refused fesp or ffrag format stops the run.
void par_read_fit_options(std::FILE* input, FitOptions* options);

// Writes the current parameter set under the group name (master).
using FitGroupWriter = void (*)(FitRun& run, const char* group);

// The optimiser on every node from the master's p (n) and the reference
// vector (K + R); p ends at the parameters of the last evaluation.
void par_optimize_fit(FitRun& run, double* p, const double* reference, const FitOptions& options,
                      FitGroupWriter writer, const char* group);

// The residual report of the molecules, reactions and functions (master).
void par_print_fit_report(const FitRun& run, const double* residuals, const double* reference, const double* p,
                          int32_t detail);
// Potential dumps of the molecules with points, named by the fesp format
// (one "%s", at most one "%d"); a file that cannot be made is reported and
// skipped; files of earlier reports are rewritten.
void par_write_esp_files(const FitRun& run, const char* format, const double* residuals, const double* reference);

// The task handler (every node).
void par_run_parametrization(int32_t mode);

}  // namespace kelvane
