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

// Simulated annealing of k centres among n points (x, y, z each) so that the
// sum of squared distances from the points to their nearest centre is small:
// `steps` steps (step 0 only evaluates the start: the given centres with
// use_given, else random points within the farthest-point sphere about the
// centroid), every centre moved by step_length times a point of the unit
// ball and kept within that sphere. Returns the best sum; centres and
// assignment (the nearest best centre of every point) hold the best
// placement. Uses the process-wide random generator.
double qm_anneal_centres(int32_t* assignment, double* centres, const double* points, int32_t n, int32_t k,
                         int32_t steps, int32_t use_given, double step_length);

// Collective: every node anneals with the generator seeded by its node
// number + 1 (the master's centres first broadcast with use_given); the
// first node with the smallest sum wins and every node ends with its
// centres and assignment.
void qm_place_node_centres(int32_t* assignment, double* centres, const double* points, int32_t n, int32_t k,
                           int32_t steps, int32_t use_given, double step_length);

// Prints a partition as a "$molecule" group in bohr, "/" between parts.
void qm_print_partition_molecule(const double* positions, const int32_t* atomic_numbers, const int32_t* order,
                                 const int32_t* partstart, int32_t k);

}  // namespace kelvane
