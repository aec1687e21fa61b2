// Point-group symmetry of a set of positions: element search, generators,
// group closure, element classes and the snapping of the positions onto
// exactly symmetric places.  Operations are 3 x 3 matrices, row-major.
#pragma once

#include <cstdint>

namespace kelvane {

// Finds the point group within tolerance t, moves the positions into the
// group's standard frame, makes them exactly symmetric and numbers the
// symmetry-unique atoms.  An operation must map every atom onto an atom of
// the same atomic number (atomic_number may be null for plain point sets).
// Returns the number of unique atoms, or -1.
int32_t mol_find_symmetry(double* positions, const int32_t* atomic_number, int32_t* unique,
                          char* symbol, int32_t* operations, double t, int32_t n);

// Element search on centred positions.  frames: room for 6 frames of 9
// doubles.  Returns the number of frames (1, 2 or 6), or -1.
int32_t mol_sym_find_point_group(char* letter, int32_t* order, char* suffix, double* frames,
                                 const double* positions, const int32_t* types, double t,
                                 int32_t n, int32_t largest_order);
// Schoenflies symbol in a static buffer, overwritten by the next call.
const char* mol_sym_symbol(char letter, int32_t order, char suffix);
// Up to three generators (27 doubles).  Returns their number, or -1.
int32_t mol_sym_generators(double* generators, int32_t* frame_axes, int32_t* origin,
                           char letter, int32_t order, char suffix);
// operations: room for 120 matrices.  Returns the group order, or -1.
int32_t mol_sym_close_group(double* operations, const double* generators, int32_t count);
// Symmetry elements of the group, grouped into ordered classes.  Returns the
// number of elements, or -1.  directions: 3 per element; arrays sized for
// 120 elements / classes (+2 for the identity and the closing entry).
int32_t mol_sym_classify_operations(double* directions, const double* operations,
                                    int32_t* kinds, int32_t* class_of, int32_t* class_kind,
                                    int32_t* class_size, int32_t* class_images,
                                    int32_t count);
int32_t mol_sym_symmetrize_atoms(int32_t* unique, double* positions, const int32_t* types,
                                 const double* operations, const double* frame,
                                 const double* directions, const int32_t* kinds, double t,
                                 int32_t count, int32_t elements, int32_t origin, int32_t n);

// Building blocks.
int32_t mol_sym_test_operation(const double* positions, const int32_t* types,
                               const double* matrix, double t, int32_t n);
int32_t mol_sym_find_axes(double* axes, int32_t order, const double* v, int32_t max,
                          const double* positions, const int32_t* types, double t, int32_t n);
int32_t mol_sym_find_planes(double* normals, const double* v, int32_t max,
                            const double* positions, const int32_t* types, double t, int32_t n);
int32_t mol_sym_axis_candidates(double* out, const double* p, const double* q, double t,
                                int32_t n);
int32_t mol_sym_axis_from_pair(double* out, const double* p, const double* q, double t);
int32_t mol_sym_plane_candidate(double* normal, const double* p, const double* q, double t);
int32_t mol_sym_has_inversion(const double* positions, const int32_t* types, double t,
                              int32_t n);
int32_t mol_sym_test_linear(double* direction, const double* positions, double t, int32_t n);
int32_t mol_sym_test_planar(double* normal, const double* positions, double t, int32_t n);
void mol_sym_orthonormal_frame(double* first, double* second, const double* list, int32_t i,
                               int32_t j, int32_t count);
int32_t mol_sym_operation_element(double* axis, double* angle, const double* matrix);
int32_t mol_sym_count_equivalent(const double* vectors, int32_t length, const double* ops,
                                 int32_t count);
int32_t mol_sym_snap_vector(double* p, const double* directions, const int32_t* kinds,
                            int32_t elements, int32_t origin, double t);
void mol_sym_rotation_matrix(double* m, const double* axis, double angle, int32_t improper);
void mol_sym_reflection_matrix(double* m, const double* normal);
void mol_sym_complete_frame(double* frame, const double* z);
double mol_sym_operation_distance(const double* a, const double* b);

// Frame about an axis for the task "ORIENT": returns the first order k
// (1..m) whose angular moment reaches the threshold, 0 when none.
int32_t mol_orient_about_axis(double* moduli, double* frame, const double* axis,
                              const double* centre, const double* points, double threshold,
                              int32_t n, int32_t m);
void mol_axis_angular_moments(double* moments, const double* x_axis, const double* y_axis,
                              const double* centre, const double* points, int32_t n,
                              int32_t m);

}  // namespace kelvane
