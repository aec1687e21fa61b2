// Geometry optimisation by reverse communication: the reader of group
// "optimize" (the "Opt." records), the loop of task OPTIMIZE, the step
// routines in redundant internal coordinates and in Cartesian coordinates,
// and the Hessian update over the step history.
#pragma once

#include <cstdint>

#include "molecule/internal_coordinate.h"

namespace kelvane {

// Reads group "optimize" from standard input, prints the option summary and
// writes and declares the "Opt." records (master only).
void opt_read_optimize_group();

// Task OPTIMIZE: alternates the step routine with evaluate(level) until the
// step routine sets "Opt.exits".  A largest number of steps below one stops
// the run before anything is evaluated; an optimisation that reaches its
// largest number of steps without converging prints a message, keeps
// "Molecule" at the last evaluated geometry and stops the run.
void opt_run_optimize(void (*evaluate)(int32_t level));

// Task SCAN: optimisations at "Opt.points" evenly spaced targets between the
// first and second values of the constrained coordinates ("Opt.Rfix"), then
// the structures on "SCAN>" lines and the energy profile. One point takes
// the first values.
void opt_run_scan(void (*evaluate)(int32_t level));
// Task STRETCH: secant steps on the first constrained coordinate until the
// optimised energy reaches "Opt.en" (step below the displacement tolerance),
// at most 12 optimisations; a search that does not converge stops the run.
void opt_run_stretch(void (*evaluate)(int32_t level));

// Task CHAIN: per link (group "chain", key "points") the confinement
// centres move a step along the direction, the structure is optimised under
// a soft confinement, then relaxed under the full one; the relaxed values
// and their change become the next centres and direction. Needs group
// "confine" with m=2.
void opt_run_chain(void (*evaluate)(int32_t level));

// Task CONICAL: the lowest point of the seam of states "Opt.state"; each step
// evaluates both states and their coupling vector (record "state" (i, i) and
// (i, j)). A search that uses up "Opt.MaxSteps" says so and stops the run.
void opt_task_conical(void (*evaluate)(int32_t level));
// Task LOOP: the upper state at "Opt.points" points on a circle of radius
// "Opt.radius" in the branching plane of states 0 and 1.
void opt_task_loop(void (*evaluate)(int32_t level));

// Task OPT_N1: conjugate gradients with a secant line search in Cartesian
// coordinates (its own keys of group "optimize"); a run that uses up its
// directions says so and stops.
void opt_task_opt_n1(void (*evaluate)(int32_t level));
// (H + s I) in for count vectors (H the model Hessian of the structure,
// applied term by term without forming it, the terms dealt over the nodes by
// an inertial partition of the atoms), and the conjugate-gradient solution x
// of (H + s I) x = -b. Every node calls them; the vectors, coordinates and
// atomic numbers are the master's, and the results are complete there.
void opt_model_hessian_product(double* out, const double* in, const double* xyz,
                               const int32_t* atomic_number, double shift, int32_t natom, int32_t count);
void opt_model_hessian_solve(double* x, const double* b, const double* xyz, const int32_t* atomic_number,
                             double shift, double tolerance, int32_t natom, int32_t limit);

// Task FORCECONST (master only): the force constants over the internal
// coordinates of group "coord" from the Cartesian Hessian in "Hessian", and
// the residual Hessian that they leave ("hh=" its squared norm).
void opt_compute_force_constants();

// One call of the step routines (master reads and writes the records).
void opt_step_internal();
void opt_step_cartesian();

// Quasi-Newton update (BFGS, or Powell-symmetric-Broyden with saddle != 0)
// of the packed Cartesian Hessian H over b points of geometries and
// gradients (oldest first), formed in the internal coordinates of the list.
// Pairs whose denominator is not positive are skipped with a message.
void opt_update_hessian_history(double* H, const double* geometries, const double* gradients,
                                const double* w, const InternalCoordinate* list, int32_t n3,
                                int32_t n, int32_t b, int32_t saddle);

}  // namespace kelvane
