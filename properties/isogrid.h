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

// Before the energy of task ISOGRID: stops when the points asked for in group
// "isogrid" cannot fit the free part of the record store.
void prop_isogrid_check_size();

// All nodes. Reads the points (and centres) records, optimises and writes
// them back (14n doubles, 3m doubles). With m >= 1 the m centres are the
// free variables and the n points are their images under the point group
// of the molecule.
void prop_isogrid_optimize(const char* molecule, const char* basis, const char* density, const char* points,
                           const char* centres, const double* d, double p, double e, double tolerance,
                           double extent_threshold, int32_t not_frep, int32_t n, int32_t m, int32_t newton,
                           int32_t mc_steps, int32_t mc_cycles);

// All nodes: every point onto the surface rho = d[0] (probe exponent d[1])
// with a fresh frame and curvatures; returns the number of failed points.
// With classes (symmetry centres) a point on an axis searches along the axis
// and one on a mirror plane within the plane (directions: the axis or the
// plane normal, 3 per point); directions and classes may be null.
int32_t prop_isogrid_project_points(double* positions, double* frames, double* curvatures,
                                    const double* directions, const int32_t* classes, const double* D,
                                    const Basis* basis, const double* d, double tolerance, int32_t count,
                                    int32_t step_limit);

// The contour routines of the pair-potential model (theory FREP), which the
// model installs when it loads its parameters. `project` moves a point onto
// the contour where the model function equals `level` (mode 0 along the
// gradient, mode > 0 along `direction`, mode < 0 within the plane normal to
// it) and returns 1 when converged; `frame` gives the contour's frame (t1,
// t2, outward normal) and its principal curvatures, ascending. table: the
// model's contact lengths by atomic number.
struct IsogridFrepSurface {
  int32_t (*project)(double* point, const double* direction, const double* xyz, const int32_t* atomic_number,
                     const double* table, double level, double tolerance, int32_t natom, int32_t mode,
                     int32_t max_iterations, int32_t print) = nullptr;
  void (*frame)(double* frame, double* curvatures, const double* point, const double* xyz,
                const int32_t* atomic_number, const double* table, int32_t natom) = nullptr;
};
void prop_set_isogrid_frep_surface(const IsogridFrepSurface& surface);

// Master only: the projection of prop_isogrid_project_points onto the
// contour of the FREP model function at `level`, point after point; prints
// " ! point" for every failed point and returns their number (the caller
// broadcasts it).
int32_t prop_isogrid_project_points_frep(double* positions, double* frames, double* curvatures,
                                         const double* directions, const int32_t* classes, const double* atoms,
                                         const int32_t* atomic_number, const double* table, double level,
                                         double tolerance, int32_t natom, int32_t count, int32_t step_limit);

// The frame (t1, t2, nn) and principal curvatures kappa1 <= kappa2 of the
// surface through x.
void prop_surface_frame_at_point(double* frame, double* curvatures, const double* x, const Basis* basis,
                                 const double* D, double a);

// U += sum over pairs r^p; with gradient and packed Hessian the derivatives
// in the tangent coordinates (added; the caller clears them). Without
// offsets and counts (both null) point k owns coordinates 2k and 2k+1; with
// them point k's first counts[k] tangents map to offsets[k] onwards, so the
// points of one orbit add up in their centre's coordinates.
void prop_isogrid_energy(double* U, double* gradient, double* hessian, const double* positions,
                         const double* frames, const double* curvatures, const int32_t* offsets,
                         const int32_t* counts, double p, int32_t n);

// x += b t1 + c t2 + (kappa1 b^2 + kappa2 c^2) nn per point, (b, c) the
// displacements in order. With classes (symmetry centres): class 3 takes two
// displacements, class 2 one (along t1), classes 0 and 1 none.
void prop_isogrid_move_points(double* positions, const double* frames, const double* curvatures,
                              const double* displacements, const int32_t* classes, int32_t count);

// Symmetry orbits of m centres (master, once): finds the point group of the
// atoms about their centroid (`origin`, out), prints its name and order,
// snaps each centre onto the first axis or mirror plane it lies on (within
// tolerance; class 1 axis, 2 plane, 3 general, 0 the fixed point; direction
// the axis or plane normal) and lists every distinct image: per point the
// operation (9 doubles) and its centre. At most `capacity` points are
// stored. Returns the number of points, or -1 when no group is found or an
// orbit has the wrong size.
int32_t prop_isogrid_symmetry_orbits(double* operations, double* directions, int32_t* centre_of, int32_t* classes,
                                     double* centres, double* origin, const double* atoms,
                                     const int32_t* atomic_number, double tolerance, int32_t natom, int32_t m,
                                     int32_t capacity);

// The n points (positions, frames, curvatures, free-coordinate offsets and
// counts) from the projected centres. A centre on a mirror plane takes the
// in-plane tangent and the plane normal as its frame (curvatures by Euler's
// formula). Returns the number of free coordinates, or -1 when a centre's
// surface normal leaves its plane, is not along its axis, or the centre is
// the fixed point.
int32_t prop_isogrid_expand_centres(double* positions, double* frames, double* curvatures, int32_t* offsets,
                                    int32_t* counts, const double* centres, double* centre_frames,
                                    double* centre_curvatures, const double* directions, const double* operations,
                                    const int32_t* classes, const int32_t* centre_of, const double* origin,
                                    double tolerance, int32_t m, int32_t n);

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
