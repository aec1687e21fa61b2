// The FREP pair potential: a purely repulsive exponential term between every
// two atoms of different fragments, exp(-2 (r - r0)) with r0 the mean of the
// two atoms' contact lengths, and the probe-point functions of the same
// model (a point in space counts as an atom of contact length zero).
#pragma once

#include <cstdint>
#include <cstdio>

namespace kelvane {

// Contact lengths (bohr) by atomic number 0 .. 102; entry 0 is always 0.
constexpr int32_t kFrepTableLength = 103;
struct FrepParameters {
  double p[kFrepTableLength];
};

// Stops the run naming the first atom whose atomic number lies outside the
// table (below 0 or above 102).
void frep_check_atomic_numbers(const int32_t* atomic_number, int32_t natom);

// Reads group `group` (key "p", the values from hydrogen on) into length
// entries of table, fills the entries of every period that are 0 or negative
// with the period's largest value and prints the table (one line per
// period). Returns -1, printing and filling nothing, when no value is
// non-zero; a reader error stops the run.
int32_t frep_read_parameters(double* table, std::FILE* file, const char* group, int32_t length);

// Reads the table from the library file (an empty name: standard input) and
// writes it whole (824 bytes) to `record`; installs the probe routines
// below as the contour routines of task ISOGRID. A file that cannot be
// opened stops the run naming it.
void frep_load_parameters(const char* file_name, const char* group, const char* record);

// The theory "FREP" (master only): reads the molecule and the table, writes
// the energy, the gradient (zeros at level 0) and at level 2 the packed
// Hessian. Atomic numbers outside the table stop the run with a message.
void frep_evaluate(const char* energy, const char* gradient, const char* hessian,
                   const char* molecule, const char* parameters, int32_t level);

// The kernel over all pairs of atoms of different fragments. Level 0: the
// energy only (gradient and Hessian untouched); 1: and the 3N gradient;
// 2: and the packed Hessian of order 3N. Outputs are overwritten.
void frep_pair_sum(double* energy, double* gradient, double* hessian, const double* xyz,
                   const int32_t* atomic_number, const int32_t* fragment, const double* table,
                   int32_t natom, int32_t level);

// One term exp(-a (|A - B| - r0)) with its gradient (3) and Hessian
// (xx, xy, yy, xz, yz, zz) with respect to A, by level; overwritten.
void frep_pair_term(double* energy, double* gradient, double* hessian, const double* A,
                    const double* B, double a, double r0, int32_t level);

// ------------------------------------------------ probe-point functions
// f(P) = sum over atoms of exp(-2 (|P - R_i| - p(Z_i)/2)), with the gradient
// (level >= 1) and the Hessian xx, xy, yy, xz, yz, zz (level >= 2).
void frep_probe_value(double* value, double* gradient, double* hessian, const double* point,
                      const double* xyz, const int32_t* atomic_number, const double* table,
                      int32_t natom, int32_t level);

// Moves point onto the contour f = target: mode 0 (or no direction) along
// the gradient, mode > 0 along `direction`, mode < 0 perpendicular to it.
// Returns 1 when converged, 0 when not (then the point is where the last
// step left it).
int32_t frep_probe_project(double* point, const double* direction, const double* xyz,
                           const int32_t* atomic_number, const double* table, double target,
                           double tolerance, int32_t natom, int32_t mode, int32_t max_iterations,
                           int32_t print);

// Local frame of the contour at point (rows: the principal tangents, the
// smaller curvature first, then the outward normal) and its two principal
// curvatures, ascending.
void frep_probe_frame(double* frame, double* curvatures, const double* point, const double* xyz,
                      const int32_t* atomic_number, const double* table, int32_t natom);

}  // namespace kelvane
