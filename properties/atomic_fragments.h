// Intrinsic atomic fragments of the density (PRINT CHARGE_N and NEWCHARGE):
// one spherical radial function per atom such that each equals the
// spherical average of its atom's stockholder share of the density, found
// by a DIIS-accelerated fixed point on atom-centred shells whose Lebedev
// orders are raised until the result stays; then atomic charges, dipoles and
// quadrupoles and the radial profiles of the shares.
//
// Tables hold 75 shell values per atom and harmonic component (component
// order of the real solid harmonics: l = 0; l = 1 m = 0, +1, -1; l = 2 m =
// 0, +1, -1, +2, -2), element (atom A, component c, shell s) at
// (A (L+1)^2 + c) 75 + s.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// The radial shells of the fragments: the map with scale 7 bohr, power 3
// and 80 points, of which the first 75 are used.
constexpr int32_t kFragmentShells = 75;
constexpr double kFragmentScale = 7.0;
constexpr int32_t kFragmentPower = 3;
constexpr int32_t kFragmentMapPoints = 80;

// All nodes. CHARGE_N and NEWCHARGE run the same analysis.
void prop_atomic_fragments_n(const char* molecule, const char* basis, const char* density);
void prop_atomic_fragments_new(const char* molecule, const char* basis, const char* density);

// The value at point p of one atom's fragment table (L: its harmonic order)
// centred at `centre`, by 8-point Lagrange interpolation in the shell index
// of the radial map; zero beyond the last shell.
void prop_fragment_value_at_point(double* value, const double* table, const double* point, const double* centre,
                                  double scale, int32_t power, int32_t n, int32_t shells, int32_t L);

// The stockholder map on the node's (atom, shell) pairs first .. first +
// count - 1: each atom's share rho w_A / sum_B w_B projected on the
// harmonics up to Lp per shell into `projections` (cleared first), and the
// objective sum of o (sum - rho - rho ln(sum / rho)) over the points.
void prop_fragment_shares_on_shells(double* objective, double* projections, const double* fragments,
                                    const double* atoms, const double* densities, const double* points,
                                    const double* angular_weights, const double* radial_weights,
                                    const int32_t* orders, double scale, int32_t power, int32_t n, int32_t shells,
                                    int32_t Lp, int32_t L, int32_t natoms, int32_t first, int32_t count);

// All nodes; fragments on the master. The fixed point w = map(w) with DIIS
// over five pairs, at most `limit` iterations, until the weighted residual
// length is at most `tolerance`. Returns 1 when converged.
int32_t prop_optimise_fragment_tables(double* fragments, const double* atoms, const double* radii,
                                      const double* radial_weights, const double* densities, const double* points,
                                      const double* angular_weights, const int32_t* orders, double scale,
                                      int32_t power, int32_t n, int32_t shells, int32_t L, int32_t natoms,
                                      int32_t first, int32_t count, double tolerance, int32_t initialise,
                                      int32_t limit);

// The Lebedev orders of the shells: src null sets every order to 50 and
// returns 0; else each order moves one step up the ladder 50, 110, 194, 434,
// 770, 1730, 3074, 5810, and the result is 1 when some order could not.
int32_t prop_raise_angular_orders(int32_t* dst, const int32_t* src, int32_t n);

// This node's contiguous share of n items balanced by their costs.
void prop_split_shells_over_nodes(int32_t* first, int32_t* count, const int32_t* costs, int32_t n);

// The points (3 doubles each) and angular weights (summing to 1 per shell)
// of the pairs first .. first + count - 1, on spheres turned by each atom's
// frame.
void prop_place_shell_points(double* points, double* angular_weights, const double* atoms, const double* radii,
                             const int32_t* orders, int32_t first, int32_t count, int32_t shells, int32_t natoms);

// The density of the packed matrix D at n points, at least `floor`.
void prop_density_at_points(double* densities, const double* points, const double* D, const Basis* basis,
                            double floor, int64_t n);

// Charges, dipoles and (L = 2) quadrupoles per atom (9 doubles each) and the
// radial profiles of the projections as "plot>" lines.
void prop_print_fragment_multipoles(const int32_t* atomic_numbers, const double* atoms, const double* multipoles,
                                    int32_t L, int32_t natoms);
void prop_print_fragment_radial_plot(const double* projections, const double* radii, int32_t L, int32_t shells,
                                     int32_t natoms);

}  // namespace kelvane
