// Sampling and dynamics at a temperature on any energy surface: the soft
// spherical wall and its pressure, random displacements, the arc-length step
// and the statistics of THERMOSTAT, its history repulsion, and the tasks
// THERMOSTAT, WALK, DYNAMIC, DYNAMICN2 and DYNAMIC1P.
//
// Every atom has unit mass; lengths are in bohr, energies (temperatures too)
// in hartree. Coordinates are 3N doubles, atom after atom. The tasks reach
// the energy engine as `evaluate(level)`, which reads "Molecule" and leaves
// "Energy" and "Gradient".
#pragma once

#include <cstdint>

#include "molecule/internal_coordinate.h"

namespace kelvane {

using DynEvaluate = void (*)(int32_t level);

// ------------------------------------------------------------ wall
// Three values a sampling task takes from the wall: for a sphere of given
// volume U, P = -dU/dV and d2U/dV2; for the constant-pressure wall U and the
// volume V of the radius found (third value 0).
struct WallTerms {
  double u = 0.0, q = 0.0, d2 = 0.0;
};

// Profile of one atom at penetration d with softness b: w, w', w''.
void dyn_wall_profile(double* w, double d, double b);
// sums = (U, dU/dR, d2U/dR2) of the wall of radius R about `centre` with
// softness b and force constant h; the gradient (3N, cleared first) when
// asked.
void dyn_wall_energy(double* sums, double* gradient, const double* xyz, const double* centre, double R,
                     double b, double h, int32_t natom);
inline void dyn_wall_sum(double* sums, const double* xyz, const double* centre, double R, double b, double h,
                         int32_t natom) {
  dyn_wall_energy(sums, nullptr, xyz, centre, R, b, h, natom);
}
// The wall of volume V (R = cbrt(3V/(4 pi))); a volume not above 0 is no
// wall (all terms and the gradient zero).
void dyn_wall_volume_terms(WallTerms* out, double* gradient, const double* xyz, const double* centre, double V,
                           double b, double h, int32_t natom);
// The radius at which -dU/dV equals P0 (to 1e-8 bohr); U and V there and the
// gradient. Stops the run after 33 evaluations without convergence.
void dyn_wall_radius_for_pressure(WallTerms* out, double* gradient, const double* xyz, const double* centre,
                                  double P0, double b, double h, int32_t natom);
// The harmonic sphere of DYNAMIC (box = centre x, y, z, radius, force
// constant): adds a (r - R)^2/2 per atom outside to the energy, its gradient,
// and -a (r - R) to dU/dR (cleared first).
void dyn_box_wall(double* energy, double* gradient, double* dUdR, const double* xyz, const double* box,
                  int32_t natom);

// ------------------------------------------------------------ random vectors
// v_i = erfinv(2u - 1), u uniform: normal deviates of variance 1/2.
void dyn_random_gaussian_vector(double* v, int32_t n);
// Smoothed noise: ring of 2K vectors of n values. out null resets (phase 1,
// position 0, ring cleared); otherwise advances by `step` grid units and
// gives the Gaussian-weighted sum of the ring.
void dyn_smooth_noise(double* out, double* ring, double* phase, int32_t* position, double step, int32_t n,
                      int32_t K);

// ------------------------------------------------------------ histograms
// Bins of nh internal coordinates: offsets (nh + 1) and widths out; limits
// per coordinate, step[3] = widths of stretches, bends, torsions. Returns the
// total bin count.
int32_t dyn_histogram_layout(int32_t* offsets, double* widths, const InternalCoordinate* list,
                             const double* limits, const double* step, int32_t nh);
// One count per coordinate for the values (torsions brought into 0 .. 2 pi).
void dyn_histogram_add(int32_t* counts, const int32_t* offsets, const InternalCoordinate* list,
                       const double* values, const double* widths, int32_t nh);
void dyn_histogram_print(const int32_t* counts, const int32_t* offsets, const InternalCoordinate* list,
                         const double* widths, int32_t nh, int64_t steps);
void dyn_radial_count(int32_t* counts, const double* xyz, const double* centre, double w, int32_t nbins,
                      int32_t natom);
void dyn_radial_print(const int32_t* counts, double w, int32_t nbins, int64_t steps);

// ------------------------------------------------------------ block analysis
// Block averages over levels j = 0 .. L-1 (blocks of 2^j steps), weighted.
struct BlockAverages {
  double weight[40] = {}, sum[40] = {}, s1[40] = {}, s2[40] = {};
};
// Adds q with weight w at production step k; prints the "P%02d>" lines of
// levels lw .. (closed levels) with `count_width` digits for k + 1. Returns
// the highest level closed at this step.
int32_t dyn_block_add(BlockAverages* b, double q, double w, int64_t k, int32_t L, int32_t lw,
                      int32_t count_width);
// The "dp:" lines of levels 0 .. L-2 for `steps` production steps and the
// mean q_mean.
void dyn_block_print_errors(const BlockAverages* b, int64_t steps, int32_t L, double q_mean);
// The smallest i (1 .. 39) with end >> i == 0, else 40.
int32_t dyn_block_levels(int64_t end);

// ------------------------------------------------------------ arc-length step
// Moves along one circular arc from the current point along the unit u,
// bending towards the part of F perpendicular to u (F is made so). P the
// previous chord (or null); s, s_back, kappa out when asked; h the step
// length, a the largest turning angle; mode > 0 limits the largest atomic
// displacement to h, 0 makes the chord h, < 0 takes the arc length h.
void dyn_arc_step(double* S, const double* u, double* F, const double* P, double* s, double* s_back,
                  double* kappa, double h, double a, int32_t n, int32_t mode);
double dyn_arc_length_limit(const double* u, const double* F, double kappa, double h, double a, int32_t n);
// Smallest positive root s of A s^2 + B s^3 + C s^4 = 1 (0 when none).
double dyn_arc_length_series(double A, double B, double C);
// Smallest theta in (0, pi] with A sin^2 + 2 B sin (1 - cos) + C (1 - cos)^2 = 1.
double dyn_arc_angle_exact(double A, double B, double C);

// ------------------------------------------------------------ history repulsion
// Energy and gradient (cleared first) of the repulsion of the current
// structure x from the M stored structures whose age lies in the window;
// prints one " t=" line per stored structure inside the window.
void dyn_history_repulsion(double* energy, double* gradient, const double* x, const double* ring,
                           const double* ring_s, double s, double a1, double a0, double w, double c0,
                           double r0, int32_t n3, int32_t M, int32_t p);

// ------------------------------------------------------------ tasks
void dyn_run_dynamic(DynEvaluate evaluate);
void dyn_run_dynamic_n2(DynEvaluate evaluate);
void dyn_run_dynamic_1p();
void dyn_run_walk(DynEvaluate evaluate);
void dyn_run_thermostat(DynEvaluate evaluate);

}  // namespace kelvane
