// Quadrature rules of the atom-centred grids: the Lebedev rules on the unit
// sphere (built orbit by orbit from the octahedral orbits), the point-count
// table by degree, and the Gauss-Legendre rules on an interval.
#pragma once

#include <cstdint>

namespace kelvane {

// Largest Lebedev rule and the buffers a sphere needs.
constexpr int32_t kLebedevMaxPoints = 5810;
constexpr int32_t kLebedevSizeCount = 32;
// The 32 rule sizes in increasing order, with their algebraic degrees.
extern const int32_t kLebedevRuleSizes[kLebedevSizeCount];
extern const int32_t kLebedevRuleDegrees[kLebedevSizeCount];

// Appends one octahedral orbit at the start of `points` (x, y, z per point)
// and `weights`, every point with the given weight; returns the number of
// points written (code 1: 6, 2: 12, 3: 8, 4: 24, 5: 24, 6: 48) or 0 for any
// other code. a is read by codes 4 to 6, b by code 6.
int32_t grid_generate_orbit(double* points, double* weights, int32_t code, double a, double b,
                            double weight);

// The number of points of the rule exact to the given degree, from a table
// indexed by degree / 2 (negative: no rule stored for that degree); 0 for a
// degree outside 2 ... 131.
int32_t grid_lebedev_count_for_degree(int32_t degree);

// The `count`-point Lebedev rule: unit vectors (3 count doubles) and weights
// summing to 1; returns count, or 0 (writing nothing) for a size that is not
// one of the 32 rules.
int32_t grid_lebedev_sphere(double* points, double* weights, int32_t count);

// The n positive nodes of the 2n-point Gauss-Legendre rule on [-1, 1] in
// increasing order with their weights; returns n, or 0 (writing nothing) for
// n outside 1 ... 30.
int32_t grid_interval_rule_half(double* nodes, double* weights, int32_t n);

}  // namespace kelvane
