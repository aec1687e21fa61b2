// Small helpers of the sampling and dynamics tasks: record access, vector
// pieces, rigid-motion projections and the clear stop.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "runtime/runtime.h"

namespace kelvane::dyn {

using Vec = std::vector<double>;

constexpr double kPi = 3.141592653589793;
constexpr double kFourPi = 12.566370614359172;
constexpr double kDegree = 57.29577951308232;  // degrees per radian
constexpr double kBohrAngstrom = 0.529177249;

inline double dot(const double* a, const double* b, int64_t n) {
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) s += a[i] * b[i];
  return s;
}
inline double norm(const double* a, int64_t n) { return std::sqrt(dot(a, a, n)); }
// Largest Euclidean norm of the 3-vectors of an atom.
double max_atom_norm(const double* v, int32_t n3);

inline double read_energy() {
  double e = 0.0;
  rec_read("Energy", 0, &e, sizeof e);
  return e;
}
inline void read_gradient(double* g, int32_t n3) { rec_read("Gradient", 0, g, 8 * static_cast<int64_t>(n3)); }
inline void write_grid_adapt(int32_t value) { rec_write("grid_adapt", 0, &value, sizeof value); }

// v := v - sum over the rows r of R (first..last-1, each n3 long) of (r . v) r.
void project_out(double* v, const double* R, int32_t first, int32_t last, int32_t n3);

// A clear message (master) and exit status 1.
template <class... Args>
[[noreturn]] inline void stop(const char* format, Args... args) {
  run_fatal_stop_printf(format, args...);
}

// Broadcast of one value from the master.
void broadcast_i64(int64_t* v);
void broadcast_i32(int32_t* v);

}  // namespace kelvane::dyn
