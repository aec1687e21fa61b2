// Geometry of the atom-centred grids: Lebedev spheres placed around an atom
// in the atom's own frame, the frames themselves (they turn with the
// molecule), and the lists of atoms whose basis functions reach a sphere or
// a point.
//
// Atom lists hold increasing atom indices ended by -1 (room for natoms + 1
// entries); the own position is the place of the owning atom in the list.
// Extents are squared radii per atom beyond which all of its functions are
// negligible (Basis::atom_extent after bas_compute_extents).
#pragma once

#include <cstdint>

namespace kelvane {

// Bytes of the sphere buffer of one driver: 5810 points (3 doubles) then
// 5810 weights.
constexpr int64_t kGridSphereBufferBytes = 185920;

// The count-point Lebedev sphere of radius r around `centre` (null: the
// origin), turned by the frame (row k is the k-th axis): point = r F^T p;
// weight = 4 pi factor w_Lebedev. `count` must be a Lebedev size.
void grid_place_sphere(double* points, double* weights, const double* centre, const double* frame,
                       double r, double factor, int32_t count);

// The frame of atom `atom`: the eigenvectors, in ascending order of
// eigenvalue, of T = sum over the other atoms B of exp(-|d|^2/8)
// (d d^T - |d|^2 1), d = R_A - R_B. One atom alone gets the identity.
void grid_atom_frame(double* frame, const double* coordinates, int32_t atom, int32_t natoms);

// Atoms j with |R_A - R_j| < r, or extent_j > (|R_A - R_j| - r)^2, and the
// own atom A; returns the count.
int32_t grid_list_atoms_near_sphere(int32_t* list, int32_t* own_position, const double* coordinates,
                                    const double* extents, double r, int32_t own_atom,
                                    int32_t natoms);
// Atoms j with extent_j > |p - R_j|^2, and the own atom (-1: none; the own
// position is then never written and may be null); returns the count.
int32_t grid_list_atoms_near_point(int32_t* list, int32_t* own_position, const double* coordinates,
                                   const double* point, const double* extents, int32_t own_atom,
                                   int32_t natoms);

// For `rows` rows of 3 natoms entries (entry (j, c) at stride (3j + c)
// within a row, rows 3 natoms stride apart): the own atom's entries become
// minus the sum of the other atoms' entries.
void grid_own_atom_by_translation(double* values, int32_t stride, int32_t own_atom, int32_t natoms,
                                  int32_t rows);

}  // namespace kelvane
