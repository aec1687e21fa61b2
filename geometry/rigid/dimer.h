// Two rigid molecules: molecule 1 fixed in a frame of its own, molecule 2
// placed by a pose (7 doubles: centroid X, Y, Z, then the orientation, a
// quaternion (x, y, z, w) for a non-linear molecule 2, its axis direction and
// a 0 for a linear one, four zeros for an atom). The searches work in the
// rigid-body coordinates: nt translations (3: X, Y, Z; 2: X, Z; 1: Z), then
// nr tangent coordinates of the orientation about a reference held in an
// OrientationBasis (16 doubles for nr 3, 9 for nr 2).
//
// Body coordinates: molecule 1's atoms in molecule 1's frame, then molecule
// 2's atoms in its own principal frame about its centroid; atom i of
// molecule 2 sits at p_i M + T (row vector times the rotation matrix M).
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/rigid/rigid.h"

namespace kelvane {

struct Molecule;

constexpr int32_t kDimerPoseLength = 7;

// Frames, kinds, body coordinates and starting pose of a dimer from the
// Cartesian coordinates of its N1 + N2 atoms. Prints the moments of
// molecule 1 ("a:"), the centroid ("o:") and moments ("a:") of molecule 2.
// When molecule 1 is an atom its frame is turned so that molecule 2's
// centroid lies on +z, so that the starting pose keeps its place.
void rig_dimer_set_up(const double* xyz, double* body, double* pose, double* radius1, double* radius2,
                      int32_t* nt, int32_t* nr, int32_t N1, int32_t N2);

// n >= 0: the Cartesian coordinates X (3n, or null) of molecule 2's n atoms
// from `coords` (or from the pose when coords is null), with dX ((nt + nr)
// blocks of 3n) and d2X (packed pairs of blocks) when asked for and coords
// is given; the pose is written when coords and pose are given.
// n = -1: coords (and basis) from the pose. n = -2: the pose change of the
// rigid-body vector `coords`, written to pose.
void rig_dimer_transform(double* X, double* dX, double* d2X, const double* body, double* pose,
                         double* basis, double* coords, int32_t nt, int32_t nr, int32_t n);

// The unit quaternion (w >= 0) whose rig_quat_to_matrix is the rotation M.
void rig_quat_from_matrix(double* q, const double* M);

// A rotation whose row 2 is the unit vector v turned by phi about space z.
void rig_frame_from_direction(double* M, const double* v, double phi);

// R_ij = cos(phi) d_ij + (1 - cos(phi)) u_i u_j + sin(phi) e_ijk u_k.
void rig_axis_angle_matrix(double* R, const double* u, double phi);

// ------------------------------------------------ rigid-motion vectors
// Rows of e_k x (x_i - c) over the n atoms (3 rows of 3n).
void rig_rotation_generators(double* L, const double* xyz, int32_t n);

// Gram-Schmidt coefficients C (3x3) of three vectors with packed Gram matrix
// M, with first derivatives along dM1 and dM2 and their mixed second
// derivative (from d2M) when asked for. Stops at the first residual not above tau.
void rig_gram_schmidt3(double* C, double* dC1, double* dC2, double* d2C, const double* M,
                       const double* dM1, const double* dM2, const double* d2M, double tau);

// Translations T and orthonormal rotations R (3 rows of 3n each) of a
// molecule, with the first (D1: h blocks of 3 rows) and second (D2, packed
// pairs) derivatives along h parameters given by the coordinate derivatives
// d1 (h rows) and d2 (packed pairs, or null for zero).
void rig_motion_vectors(double* T, double* R, double* D1, double* D2, const double* xyz,
                        const double* d1, const double* d2, double eps, int32_t n, int32_t h);
// The same along m fixed directions (coordinates linear in the parameters).
void rig_motion_vectors_second(double* T, double* R, double* D1, double* D2, const double* xyz,
                               const double* directions, double eps, int32_t n, int32_t m);
// First derivatives only.
void rig_motion_vectors_first(double* T, double* R, double* D1, const double* xyz,
                              const double* directions, double eps, int32_t n, int32_t m);

// Places one molecule (n atoms from atom `first` of a dimer of `total`
// atoms): its coordinates, J (h rows) and J2 (packed pairs) of the
// coordinates, T, R, D1 and D2 in the dimer's columns (3 total each row).
// With theta null the body coordinates are copied and h counts as 0.
void rig_place_body(double* xyz, double* J, double* J2, double* T, double* R, double* D1, double* D2,
                    const double* body, const double* basis, const double* theta, int32_t nt, int32_t nr,
                    int32_t n, int32_t first, int32_t total);

// Printed central-difference checks: the motion-vector derivatives along m
// directions ("max=" lines), and the quaternion rebuilt from a rotation.
// Both return the largest difference they printed.
double rig_check_motion_vectors(const double* xyz, const double* directions, double eps, int32_t n,
                                int32_t m);
double rig_check_quat_from_matrix(const double* A);

// ------------------------------------------------ evaluation
// Smallest distance between two of the n atoms (0 for n <= 1).
double rig_min_distance(const double* xyz, int32_t n);

// E, and when asked for G = dE/dtheta, the packed H, F = |P g|^2 / 2, FG
// and the packed FH of molecule 2's rigid-body coordinates theta, from the
// engine `evaluate` on the trial geometry written to "Molecule" (image mol,
// master only). steps: the Cartesian step of the directional difference and
// the coordinate step of the numeric Hessian (null: both 0). analytic
// selects engine Hessians, else differences of engine gradients. Returns -1
// when the trial geometry (or, numerically, a displaced one) has two atoms
// within 1 bohr (outputs untouched, "Molecule" not written for it), 0 when
// no directional difference was taken, 1 when one was. theta is restored.
int32_t rig_dimer_evaluate(double* E, double* G, double* H, double* F, double* FG, double* FH, double* theta,
                           const double* basis, const double* body, const double* steps, Molecule* mol, int32_t N1,
                           int32_t N2, int32_t nt, int32_t nr, int32_t analytic, RigEvaluate evaluate);
int32_t rig_dimer_gradient(double* E, double* G, double* F, double* FG, const double* theta, const double* basis,
                           const double* body, Molecule* mol, int32_t N1, int32_t N2, int32_t nt, int32_t nr,
                           int32_t projection, double threshold, double step, double rejection,
                           RigEvaluate evaluate);
int32_t rig_dimer_hessian_analytic(double* E, double* G, double* H, double* F, double* FG, double* FH,
                                   const double* theta, const double* basis, const double* body, Molecule* mol,
                                   int32_t N1, int32_t N2, int32_t nt, int32_t nr, int32_t projection,
                                   double threshold, double step, double rejection, RigEvaluate evaluate);
int32_t rig_dimer_hessian_numeric(double* E, double* G, double* H, double* F, double* FG, double* FH,
                                  double* theta, const double* basis, const double* body, Molecule* mol,
                                  int32_t N1, int32_t N2, int32_t nt, int32_t nr, int32_t projection,
                                  double threshold, double step, double pstep, double rejection,
                                  RigEvaluate evaluate);
// Printed check of the chosen variant against differences of E and G
// (which 0) or of F and FG; returns the largest difference.
double rig_dimer_check_derivatives(double* theta, const double* basis, const double* body, const double* steps,
                                   Molecule* mol, int32_t N1, int32_t N2, int32_t nt, int32_t nr, int32_t analytic,
                                   int32_t which, RigEvaluate evaluate);

// ------------------------------------------------ searches and the task
// Trust-region minimisation from the pose: of E (f_form 0, Newton steps with
// the shift) or of F (f_form 1; gauss_newton 1 for Gauss-Newton steps).
// 0 converged, -1 not within the cap, -2 a refused evaluation.
int32_t rig_dimer_minimise(double* E, double* pose, const double* body, const double* steps, Molecule* mol,
                           int32_t N1, int32_t N2, int32_t nt, int32_t nr, int32_t analytic, int32_t f_form,
                           int32_t gauss_newton, double trust, double tolerance, int32_t cap, int32_t print,
                           RigEvaluate evaluate);
// Along the ray from molecule 1's centre through molecule 2's (orientation
// kept): the distance where the radial derivative is -f (press) or where E
// reaches the level (level). A pose at the centre, a zero slope or equal
// slopes end the search with -1 and a line.
int32_t rig_dimer_press_search(double* E, double* pose, const double* body, Molecule* mol, int32_t N1, int32_t N2,
                               int32_t nt, int32_t nr, double f, double trust, double tolerance,
                               RigEvaluate evaluate);
int32_t rig_dimer_level_search(double* E, double* pose, const double* body, Molecule* mol, int32_t N1, int32_t N2,
                               int32_t nt, int32_t nr, double level, double trust, double tolerance,
                               RigEvaluate evaluate);

// Converges the pose onto a gradient-extremal point of the contour E (0 on
// entry: the contour through the start). 0 converged, -1 not (or a refused
// evaluation), 1 when no objective derivatives could be formed (a vanishing
// rigid force).
int32_t rig_dimer_extremal_point(double* E, double* F, double* pose, const double* body, const double* steps,
                                 Molecule* mol, int32_t N1, int32_t N2, int32_t nt, int32_t nr, int32_t analytic,
                                 double trust, double tolerance, int32_t cap, int32_t print, RigEvaluate evaluate);
// The unit tangent of the gradient-extremal curve through the pose as a
// change of the 7 pose values, and (r not null) the Newton distance to the
// stationary point of F. 1 after success, else the evaluation's result.
int32_t rig_dimer_extremal_tangent(double* r, double* direction, double* pose, const double* body,
                                   const double* steps, Molecule* mol, int32_t N1, int32_t N2, int32_t nt, int32_t nr,
                                   int32_t analytic, RigEvaluate evaluate);

// Job "global-path": the settings it takes from group "dimer", and its
// result: the gradient-extremal points (the first `points` poses) followed
// by the stationary points that ended walks, their energies and objectives,
// and the paths as member codes (c >= 0 point c, c < 0 path end -1 - c).
struct DimerPathSettings {
  double step = 0.25, trust = 0.25, rm = 0.0;
  double tolerance[2] = {1e-6, 1e-5};
  double energy[2] = {0.0, 0.0};
  const double* delta = nullptr;
  int32_t analytic = 1;
};
struct DimerPathResult {
  std::vector<double> poses, energies, forces;
  std::vector<std::vector<int32_t>> paths;
  int32_t points = 0;
};
void rig_dimer_paths(DimerPathResult* result, const double* starts, int32_t Nu, const DimerPathSettings& settings,
                     const double* body, Molecule* mol, int32_t N1, int32_t N2, int32_t nt, int32_t nr,
                     RigEvaluate evaluate);

// Starting poses on S shells (S = rm / radius for the global jobs, else 1)
// of the Lebedev positions and orientations of degree `order`; prints the
// " L=" and " rm=" lines and returns their number. No rule: "L=%d?" and stop.
int32_t rig_dimer_starting_poses(std::vector<double>* poses, int32_t order, int32_t nt, int32_t nr, double rm,
                                 double radius, int32_t global);

// Task DIMER (group "dimer") on the "Molecule" record of two fragments.
void rig_dimer_task(RigEvaluate evaluate);

}  // namespace kelvane
