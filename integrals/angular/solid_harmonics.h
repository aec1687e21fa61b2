// Real regular solid harmonics of degrees 0..9 and their Cartesian derivatives.
//
// The point comes in a PointMonomials record of 220 doubles: slot 0 is never
// touched, slots 1..3 hold x, y, z relative to the expansion centre (read
// only), slots 4..219 receive the monomials x^a y^b z^c of degrees 2..9,
// degree n from slot n(n+1)(n+2)/6 in the program's Cartesian order (the
// order of the Cartesian component tables). A call of order k writes the
// cache up to slot (k+1)(k+2)(k+3)/6 - 1 and never reads a slot it has not
// written itself.
//
// Component (l, m) is sqrt(2l+1) times the Racah-normalised real regular solid
// harmonic without the Condon-Shortley phase; degree l occupies components
// l^2 .. l^2 + 2l in the order m = 0, +1, -1, +2, -2, ..., +l, -l.
//
// The four members write 1, 4, 10 or 20 doubles per component: value; d/dx,
// d/dy, d/dz; xx, yy, zz, xy, xz, yz; xxx, yyy, zzz, xxy, xxz, xyy, yyz, xzz,
// yzz, xyz. Slots they have in common are computed by the same expressions,
// so the family agrees bit for bit. Orders of 9 and above give degrees 0..9.
#pragma once

#include <cstdint>

namespace kelvane {

// Size of a PointMonomials record (monomials of degrees 0..9).
constexpr int kPointMonomialsSize = 220;

void ang_solid_harmonics(double* out, double* point, int32_t order);
void ang_solid_harmonics_grad(double* out, double* point, int32_t order);
void ang_solid_harmonics_hess(double* out, double* point, int32_t order);
void ang_solid_harmonics_third(double* out, double* point, int32_t order);

// The same four functions for n <= kAngBatchPoints points at once, laid out
// slot by slot: slot j of point k (of the record and of the output alike)
// at [j kAngBatchPoints + k]. The record needs slots 1 .. 3 filled for the
// n points and room for 220 slots; each value equals the single-point one
// bit for bit.
constexpr int32_t kAngBatchPoints = 64;
void ang_solid_harmonics_batch(double* __restrict out, double* __restrict points, int32_t order, int32_t n);
void ang_solid_harmonics_grad_batch(double* __restrict out, double* __restrict points, int32_t order, int32_t n);
void ang_solid_harmonics_hess_batch(double* __restrict out, double* __restrict points, int32_t order, int32_t n);
void ang_solid_harmonics_third_batch(double* __restrict out, double* __restrict points, int32_t order, int32_t n);

}  // namespace kelvane
