// Spatial division of a list of atoms into parts of balanced weight by
// recursive inertial bisection.
#pragma once

#include <cstdint>

namespace kelvane {

// Reorders the m atoms of `atoms` along the principal axis of their
// positions (the direction of largest extent, unit masses about the plain
// centroid), ascending.
void qm_sort_atoms_along_axis(int32_t* atoms, const double* positions, int32_t m);

// Divides the n atoms of `order` (0 .. n-1 unless `given_order`) into k parts
// of nearly equal total weight: order is regrouped part by part (atoms
// ascending within a part), partstart[p] .. partstart[p + 1] - 1 are the
// positions of part p (plus `position_offset`), and part[atom] is its part
// plus `part_offset`. Weights and positions are indexed by atom number.
void qm_partition_atoms_inertial(int32_t* part, int32_t* order, int32_t* partstart, const int32_t* weights,
                                 const double* positions, int32_t n, int32_t k, int32_t given_order,
                                 int32_t part_offset, int32_t position_offset);

}  // namespace kelvane
