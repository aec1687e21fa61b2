// The polarizable gas model (PRINT PGMODEL): the energy -1/2 int w |grad phi|^2
// of a uniform medium of unit polarizability around the molecule, phi the
// potential of the nuclei and the electrons and w the local amount of medium
// (removed smoothly where the density is high), in three regions: a cubic
// lattice, radial shells that complete it to the ball of radius rb, and the
// space outside that ball.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;
struct Molecule;

// What the model returns besides printing (master): the lattice volume
// before and after the exclusion, the shell volume, the three energies and
// the outer radius.
struct PgModelResult {
  double V1, Vk, V2, E1, E2, E3, rb;
};

// All nodes together; prints on the master.
void prop_polarizable_gas_model(const char* molecule, const char* basis, const char* density, int32_t relativistic,
                                double threshold, PgModelResult* result = nullptr);

// The switching function s(h): 1 for h <= 0, 0 for h >= 1, between
// 1 / (1 + exp(-z)), z = 1/h - 1/(1-h); with its derivative when asked.
double prop_pgmodel_switch(double h, double* derivative = nullptr);

// The lattice points of one box (nd^3 points from `corner`, spacing dx, x
// fastest) with weights dx^3 s((|p - o| - ro) / (rb - ro)); points of zero
// weight are left out. Returns the number kept.
int32_t prop_pgmodel_box_points(double* points, double* weights, const double* o, const double* corner, double ro,
                                double rb, double dx, int32_t nd);

// The electron density of the packed matrix D at n points (atoms screened by
// their extents against the points' bounding sphere).
void prop_pgmodel_density_at_points(double* densities, const double* points, const double* D, const Basis* basis,
                                    int32_t n);

// Drops points of density >= 0.01, scales the other weights by
// exp(-k rho0 rho / (rho0 - rho)) and drops those below the threshold;
// compacts the three arrays in place and returns the number kept.
int32_t prop_pgmodel_exclude_dense_points(double* densities, double* weights, double* points, double k,
                                          double rho0, double threshold, int32_t n);

// One Lebedev shell of `count` points: inner (x < a: x = ro, a = rb) shell l
// of divisions n, or outer (a = 0, x = rb) shell l. Returns the number of
// points (0 when the shell carries no weight).
int32_t prop_pgmodel_shell_points(double* points, double* weights, const double* o, double x, double a,
                                  int32_t count, int32_t l, int32_t n);

// The gradient of the electrostatic potential at n points (3 per point),
// on the calling node alone.
void prop_pgmodel_field_at_points(double* field, const double* points, const double* D, const Basis* basis,
                                  const Molecule* molecule, int32_t n, int32_t relativistic, double threshold);

}  // namespace kelvane
