// Task ISOGRID: n points spread evenly over an isodensity surface. The
// points repel each other with U = sum over pairs of r^p (p < 0) while held
// on the surface rho = f (or the density seen through a Gaussian probe),
// lowered by optional Monte Carlo cycles and by Newton iterations with a
// trust radius in the tangent coordinates; the result is printed as a
// re-readable "$isogrid" group ("ig>" lines), a point listing ("mg>") and a
// "$molx" group ("m>").
//
// Per point: position (3), frame (9: principal tangents t1, t2 and the unit
// outward normal) and the principal curvatures (2); record "iso_r" holds
// 3n positions, 9n frames, 2n curvatures.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;
struct Molecule;

// The task handler (all nodes, after one energy evaluation).
void prop_isodensity_grid_task();

// All nodes. Reads the points (and centres) records, optimises and writes
// them back (14n doubles, 3m doubles). m >= 1 (symmetry-unique centres)
// needs the point-group operations, which this build lacks: the run stops
// with a message.
void prop_isogrid_optimize(const char* molecule, const char* basis, const char* density, const char* points,
                           const char* centres, const double* d, double p, double e, double tolerance,
                           double extent_threshold, int32_t not_frep, int32_t n, int32_t m, int32_t newton,
                           int32_t mc_steps, int32_t mc_cycles);

// All nodes: every point onto the surface rho = d[0] (probe exponent d[1])
// with a fresh frame and curvatures; returns the number of failed points.
int32_t prop_isogrid_project_points(double* positions, double* frames, double* curvatures, const double* D,
                                    const Basis* basis, const double* d, double tolerance, int32_t count,
                                    int32_t step_limit);

// The frame (t1, t2, nn) and principal curvatures kappa1 <= kappa2 of the
// surface through x.
void prop_surface_frame_at_point(double* frame, double* curvatures, const double* x, const Basis* basis,
                                 const double* D, double a);

// U += sum over pairs r^p; with gradient (2n) and packed Hessian (2n) the
// derivatives in the tangent coordinates (added; the caller clears them).
void prop_isogrid_energy(double* U, double* gradient, double* hessian, const double* positions,
                         const double* frames, const double* curvatures, double p, int32_t n);

// x += b t1 + c t2 + (kappa1 b^2 + kappa2 c^2) nn per point, (b, c) the
// displacements in order.
void prop_isogrid_move_points(double* positions, const double* frames, const double* curvatures,
                              const double* displacements, int32_t count);

// The table of sorted neighbour distances (one line per point, ordered by
// the nearest-neighbour distance) and "ig>rmin= rmax= ratio=" (ratio 0 when
// the smallest distance is 0, as for one point). Returns rmax / rmin (or 0).
double prop_isogrid_print_distances(const double* positions, int32_t n);

// " Atomic Coordinates:", the atoms and the points (label 0) in angstrom, " #".
void prop_print_points_with_atoms(const Molecule* mol, const double* positions, int32_t n);

// The three blocks (master).
void prop_write_isogrid_block(const char* molecule, const char* energy, const char* points, const char* centres,
                              const char* group_prefix, const char* listing_prefix, const char* molecule_prefix,
                              const double* d, double p, int32_t n, int32_t m);

}  // namespace kelvane
