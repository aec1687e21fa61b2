// Small helpers shared by the path tasks: typed record access, vector and
// packed-matrix pieces, the checks of given results and the printing of a
// path structure.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "geometry/paths/paths.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane::paths {

using Vec = std::vector<double>;

template <class T>
T get(const char* name, int64_t index = 0) {
  T value{};
  rec_read(name, index * static_cast<int64_t>(sizeof(T)), &value, sizeof(T));
  return value;
}
template <class T>
void put(const char* name, T value, int64_t index = 0) {
  rec_write(name, index * static_cast<int64_t>(sizeof(T)), &value, sizeof(T));
}
inline void get_array(const char* name, double* out, int64_t count, int64_t offset = 0) {
  rec_read(name, 8 * offset, out, 8 * count);
}
inline void put_array(const char* name, const double* in, int64_t count, int64_t offset = 0) {
  rec_write(name, 8 * offset, in, 8 * count);
}

inline int64_t tri(int64_t n) { return n * (n + 1) / 2; }
inline double dot(const double* a, const double* b, int64_t n) {
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) s += a[i] * b[i];
  return s;
}
inline double norm(const double* a, int64_t n) { return std::sqrt(dot(a, a, n)); }

// y = A x for the packed symmetric A of order n.
void packed_times(double* y, const double* A, const double* x, int32_t n);
// A_ij *= d_i d_j (packed).
void packed_scale(double* A, const double* d, int32_t n);
// Largest Euclidean norm of the three components of one atom.
double max_atom_norm(const double* v, int32_t n3);

// Stops the run with a message unless the input gave the result: level 1
// energy and gradient, level 2 also the Hessian ("haveE").
void require_given_result(const char* task, int32_t level);

// Orthonormal rigid motions of the structure xyz in the coordinates w x
// (translations along w, rotations w (a x r)); returns their count.
int32_t weighted_rigid_motions(double* R, const double* xyz, const double* w, int32_t n3);
// v := v - R^T (R v), p6 (6 values) receives R v.
void remove_rigid_motions(double* v, const double* R, int32_t m, int32_t n3, double* p6);

// The settings of group "optimize" that the path tasks share.
struct PathSettings {
  int32_t points = 0, follow = 0, back = 0, max_steps = 0, exact = 0;
  double radius = 0.1, tolerance[2] = {1e-4, 1e-2}, trust = 0.0;
};
PathSettings read_path_settings();

// The settings of the whole-path optimisations PATHR and PATHX.
struct PathLoopSettings {
  int32_t M = 7, massw = 1, maximize = 1, minimize[2] = {1, 1}, exact = 0, max_steps = 0, grid = 0;
  double tol = 1e-4, trust[3] = {0.1, 0.00625, 0.025};
};
PathLoopSettings read_path_loop_settings();
// Writes the structure x into mol and prints its "$molecule" group.
void print_point(Molecule* mol, const double* x, const char* prefix, int32_t cartesian);
// A title line and the vector in three lines (x, y and z components).
void print_vector3(const char* title, const double* v, int32_t natom);
// H += a a^T / (a.b) - y y^T / (b.y) for the packed H of order n (the
// secant update that makes H b = a); skipped when a denominator vanishes.
void secant_update(double* H, const double* a, const double* b, const double* y, int32_t n);
// The starting path of PATHR and PATHX (M points, masses or unit weights
// three per atom): the input series fitted point onto point when it holds
// M structures, else points interpolated between its ends.
void starting_path(double* X, const double* weights, const Molecule* mol, int32_t M, const char* task);

// The opening of PATHR and PATHX: banner, settings and "Molecule" on the
// master; M, "Opt.exact" and "Opt.MaxSteps" in head on every node.
Molecule* begin_path_loop(PathLoopSettings* S, int32_t head[3], const char* task);
// Energy, gradient (and with exact the Hessian) of every point of "Path.X"
// into "Path.E", "Path.G", "Path.H"; all nodes.
void evaluate_path_loop_points(Molecule* mol, int32_t M, int32_t cycle, int32_t exact, int32_t adapt,
                               PathEvaluate evaluate);
// "mol> New Set of Structures:" and every point as "mol>" and "path>" groups.
void print_new_path(Molecule* mol, const double* X, int32_t M);
// The convergence line of a cycle; true (after "OPTIMIZATION CONVERGED!")
// when both values are within the tolerance.
bool print_path_convergence(double gradient, double displacement, double tol);

// A clear message and exit status 1.
template <class... Args>
[[noreturn]] inline void stop(const char* format, Args... args) {
  run_fatal_stop_printf(format, args...);
}

}  // namespace kelvane::paths
