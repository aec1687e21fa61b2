// Private grids chosen by basis-function tests (fuzzy-cell partition, the
// Lebedev order of every radial shell raised until the squared basis
// functions no longer change their shell integrals), and the
// exchange-correlation energy and fitting-basis potential of a closed-shell
// fitted density of a small cluster of atoms on such a grid.
//
// The order choice prints one "nw=%4d e=%12.10lf" line per trial and then
// one "nw=%4d" line per shell of each atom (master only).
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct Basis;
struct FunctionalDescriptor;

// sums[index i] += weight value[i]^power for i < count, power 2, 3 or 4 (one
// value per function); any other power does nothing.
void grid_accumulate_value_powers(double* sums, const double* values,
                                  const int32_t* function_indices, double weight, int32_t count,
                                  int32_t power);
// weight = f_own / sum f_B, f_B = exp(-d_B^2) d_B^(-2^(k+1)); on a nucleus
// (d^2 < 1e-16) 1 for the own atom and 0 for the others.
void grid_partition_weight_inverse_power(double* weight, const double* point,
                                         const double* coordinates, int32_t k, int32_t own,
                                         int32_t natoms);
// Frames (9 per atom), points per shell (`shells` per atom) and their total
// for all atoms of the basis, radial map of the given scale.
void grid_choose_angular_orders(double* frames, int32_t* counts, int32_t* total,
                                const Basis* basis, double threshold, double radial_scale,
                                int32_t shells);
// Weights (sphere weight x fuzzy-cell weight of the atom) and coordinates
// of every point, atom by atom, shell by shell.
void grid_expand_fuzzy_points(double* weights, double* coordinates, const double* atoms,
                              const double* frames, const int32_t* counts, double radial_scale,
                              int32_t shells, int32_t natoms);
// Energy and potential vector of a closed-shell fitted density (the fit
// vector is one spin's density) on explicit points.
void grid_xc_energy_potential_points(double* energy, double* potential, const double* fit,
                                     const Basis* basis, const double* weights,
                                     const double* coordinates,
                                     const FunctionalDescriptor* functional, int32_t count);
// The cluster of up to four atoms (the list ends at the first null block;
// centres in bohr) on its own grid: 80 shells of scale 7 bohr, threshold
// 1e-8. Not distributed: every calling node does the whole work.
void grid_xc_cluster_energy_potential(double* energy, double* potential, const double* fit,
                                      AtomBasis* atom1, AtomBasis* atom2, AtomBasis* atom3,
                                      AtomBasis* atom4, const double* centre1,
                                      const double* centre2, const double* centre3,
                                      const double* centre4,
                                      const FunctionalDescriptor* functional);

}  // namespace kelvane
