// Redundant internal-coordinate sets from the bonds of a structure, the
// model force constants of coordinates, list editing and the printing of a
// list as input text.
//
// Lists are InternalCoordinate entries ended by a type-0 entry; geometries
// 3N doubles (bohr); atomic numbers one int32 per atom.
#pragma once

#include <cstdint>

#include "molecule/internal_coordinate.h"

namespace kelvane {

constexpr int32_t kMaxNeighbours = 64;

// Distance (bohr) up to which two atoms are bonded: covalent != 0 the
// covalent threshold, else the hydrogen-bond threshold (0 unless one atom is
// hydrogen and the other heavier).  factor is 0.3.  An atomic number of 0
// (or below) bonds nothing.
double icoord_bond_threshold(int32_t za, int32_t zb, int32_t covalent, double factor);

// 0 when A-B-C is not straight within t (1 - c^2 > t^2), else 1 (straight)
// or -1 (folded back); c the cosine between B - A and C - B.
int32_t icoord_test_collinear(const double* A, const double* B, const double* C, double t);
// 0 when the normalised triple product u . (v x w) of u = B - A, v = C - B,
// w = D - C is above t, else 1 (positive) or -1.
int32_t icoord_test_out_of_plane(const double* A, const double* B, const double* C,
                                 const double* D, double t);

// Adds the bonds of one geometry to the neighbour table (counts N, lists
// N x max_neighbours): covalent bonds, hydrogen bonds, then bonds that join
// separate fragments.  Stops the run on a full list.
void icoord_find_connectivity(int32_t* neighbours, int32_t* counts, const double* xyz,
                              const int32_t* atomic_number, int32_t natom, int32_t max_neighbours);

// Redundant set of the bonds of geometries A and B (a test for exclusion
// applies when it holds in either); returns the count and writes the end
// entry.  The output has room for max_count + 1 entries; more coordinates
// stop the run with "MaxK=".
int32_t icoord_build_redundant_set(InternalCoordinate* out, const double* A, const double* B,
                                   const int32_t* atomic_number, int32_t natom,
                                   int32_t max_count);
// The same for one geometry, with the bend tolerance 0.1 instead of 0.001.
int32_t icoord_build_redundant_set_for_geometry(InternalCoordinate* out, const double* xyz,
                                                const int32_t* atomic_number, int32_t natom,
                                                int32_t max_count);

// One model force constant: kind 1 stretch (A, B; a), 2 bend (A, B, C; a,
// b), 3 torsion (A, B, C, D; a, b, c), -3 torsion whose fourth atom is bonded
// to the second; never below 0.001.
double icoord_model_force_constant(int32_t A, int32_t B, int32_t C, int32_t D, double a, double b,
                                   double c, int32_t kind);
// One model force constant per coordinate of the list at the geometry.
void icoord_model_force_constants(const InternalCoordinate* list, const double* xyz,
                                  const int32_t* atomic_number, double* out);

// Finds (type > 0), adds (type > 0, not found) or removes (type < 0) one
// coordinate; see the list editor rules: returns the position found or
// added, the new count after a removal, the count when a removal finds
// nothing, -1 for type 0 or |type| >= 6.  Room for one more entry needed.
int32_t icoord_find_or_add(InternalCoordinate* list, int32_t type, int32_t i, int32_t j, int32_t k,
                           int32_t l);

// Prints the list as input text of key "coordinates" (" coord=" and the
// entries with atoms from 1).
void icoord_print_coordinate_input(const InternalCoordinate* list);

}  // namespace kelvane
