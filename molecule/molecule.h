// The Molecule record: one contiguous byte image (a 384-byte head, arrays
// behind it) that is written unchanged into a named record and read back by
// most of the program; the molecule input group that builds it; the
// "$molecule" writer; periodic cells; principal axes and structure comparison.
//
// Lengths are in bohr and angles in radians throughout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "molecule/internal_coordinate.h"

namespace kelvane {

// Head of the image.  The last 160 bytes hold references to the arrays behind
// the head; they are rebuilt by mol_fix_pointers after every read or copy and
// their stored values have no meaning.
struct Molecule {
  double cell[6];           //   0 a, b, c (bohr), alpha, beta, gamma (radians)
  double cell_vectors[9];   //  48 a-, b-, c-vector (valid when cells > 1)
  char reserved0[24];       // 120
  double radius;            // 144 radius of the input group (bohr)
  int32_t replicate[3];     // 152 replication counts per cell axis
  int32_t cells;            // 164 number of cells (1 when not periodic)
  int32_t cell_atoms;       // 168 atoms of the input cell
  int32_t natom;            // 172 N
  int32_t nfrag;            // 176 F
  int32_t nucleus_model;    // 180 0 point nuclei, else the finite-nucleus model
  int32_t first_fragment_atoms;  // 184
  int32_t reserved1;        // 188
  int32_t alpha;            // 192 alpha electrons of the whole structure
  int32_t beta;             // 196 beta electrons
  int32_t name_width;       // 200 W (32)
  int32_t conn_length;      // 204 L (32)
  int32_t print_bohr;       // 208 1: print lengths in bohr
  int32_t connect_mode;     // 212 -5: connections from distances
  int32_t connect_value;    // 216 second integer of "connect"
  int32_t size;             // 220 S, bytes of the whole image
  int32_t* atomic_number;   // 224 Z per atom (negative: ghost with the basis of abs(Z))
  double* xyz;              // 232 3N coordinates
  double* charge;           // 240 N nuclear charges
  double* nucleus_exponent; // 248 N finite-nucleus exponents
  double* nucleus_prefactor;// 256 N finite-nucleus prefactors
  double* mass;             // 264 N masses (amu)
  int32_t* frag_charge;     // 272 F+1: whole structure, then fragment k at k+1
  int32_t* frag_mult;       // 280 F+1
  int32_t* frag_alpha;      // 288 F
  int32_t* frag_beta;       // 296 F
  int32_t* fragment;        // 304 N fragment index per atom
  int32_t* frag_atoms;      // 312 F atoms per fragment
  void* reserved_slot0;     // 320
  void* reserved_slot1;     // 328
  int32_t* set_block;       // 336 N
  int32_t* zmatrix;         // 344 15N packed z-matrix definitions
  int32_t* conn_index;      // 352 L*N, 0-based, -1 empty
  int32_t* conn_value;      // 360 L*N, 0 empty
  char* set_name;           // 368 W*N basis-set names
  char* type_name;          // 376 W*N atom-type names
};
static_assert(sizeof(Molecule) == 384, "Molecule head is 384 bytes");
static_assert(offsetof(Molecule, size) == 220 && offsetof(Molecule, atomic_number) == 224 &&
                  offsetof(Molecule, set_block) == 336 && offsetof(Molecule, type_name) == 376,
              "Molecule head layout");

constexpr int32_t kMolConnLength = 32;  // L
constexpr int32_t kMolNameWidth = 32;   // W

// Image size for N atoms and F fragments: 392 + 448N + 20F.
int64_t mol_image_size(int64_t natom, int64_t nfrag);

// Per-atom entry that the input parser hands to mol_build_record.
struct MoleculeInputAtom {
  double xyz[3];
  double mass;
  int32_t atomic_number;
  int32_t set_block;
  int32_t fragment;
  int32_t frag_charge;
  int32_t frag_mult;
  int32_t conn_index[32];
  int32_t conn_value[32];
  int32_t zmatrix[15];
  char set_name[32];
  char type_name[32];
};
static_assert(sizeof(MoleculeInputAtom) == 432, "input entry layout");

// ------------------------------------------------------------- the record
void mol_write(const char* name, const Molecule* mol);
// Master: reads the record into a new pool block; with the broadcast flag the
// image is sent to all nodes.  A node other than the master without the flag
// gets null.
Molecule* mol_read(int32_t broadcast, const char* name);
void mol_fix_pointers(Molecule* mol);
// Turns the pool block of c entries (the newest block) into an image of N
// atoms (N = c times the cell count) in the same block, which may move.
Molecule* mol_build_record(MoleculeInputAtom* entries, int32_t c, int32_t natom);
// Start of the z-matrix definitions (5 ints each) stored for atom n.
inline int32_t mol_zmatrix_offset(int32_t n) { return n <= 1 ? 0 : (n == 2 ? 5 : 15 * (n - 2)); }

// ------------------------------------------------------------- the input group
// Reads the group from a file (empty name: standard input).  Occurrence >= 1
// rewinds and takes that occurrence; <= 0 takes the next group.  Null when
// the group is absent; every other failure stops the run with a message.
Molecule* mol_read_input(const char* file_name, const char* group, int32_t occurrence,
                         int32_t print);
// The same on an open stream; the name is only printed.
Molecule* mol_read_input_stream(std::FILE* file, const char* file_name, const char* group,
                                int32_t occurrence, int32_t print);

// Values of the head that the parser returns besides the entries.
struct MoleculeGroupHead {
  int32_t symmetry = 0;
  double tolerance = 0;
  int32_t print_bohr = 0;
  double radius = 0;
  double cell[6] = {0, 0, 0, 0, 0, 0};
  int32_t replicate[3] = {0, 0, 0};
  int32_t charge = 0;
  int32_t multiplicity = 1;
  int32_t connect[2] = {0, 0};
  int32_t periodic = 0;
};
// Parses one group into a new pool block of entries (*entries, the newest
// pool block when atoms were read).  Returns the atom count, 0 when the group
// is absent, -1 when it is refused (the message, if any, printed).
int32_t mol_parse_group(std::FILE* file, const char* group, MoleculeInputAtom** entries,
                        MoleculeGroupHead* head, int32_t occurrence);
// One z-matrix line of the fourth or a later atom (n its 1-based number):
// Z, then three (reference, value) pairs; references as written (relative
// forms resolved to absolute numbers).  0 on success, -1 when a read fails.
int32_t mol_read_zmatrix_line(std::FILE* file, int32_t* atomic_number, int32_t* refs,
                              double* values, int32_t n);

// Placement rules.  P out; B bond partner, A second partner, D third partner
// (null for the third atom of rule 1).  Angles in radians.  The two-angle and
// three-distance rules return -1 when no real position exists; rule 1
// returns -1 for a degenerate partner geometry; 0 otherwise.
int32_t mol_place_distance_angle_dihedral(double* P, const double* B, const double* A,
                                          const double* D, double r, double theta,
                                          double phi);
int32_t mol_place_two_distances_dihedral(double* P, const double* B, const double* A,
                                         const double* D, double r, double s, double phi);
int32_t mol_place_distance_two_angles(double* P, const double* B, const double* A,
                                      const double* D, double r, double theta1, double theta2);
int32_t mol_place_three_distances(double* P, const double* B, const double* A, const double* D,
                                  double r, double s, double t);

void mol_symmetrize_connections(int32_t* index, int32_t* value, int32_t L, int32_t natom);
void mol_connect_by_distance(int32_t* index, int32_t* value, const double* xyz,
                             const int32_t* atomic_number, int32_t L, int32_t natom);
// Sets the nucleus model of the record (master only) and, for a non-zero
// model, the finite-nucleus exponents and prefactors.
void mol_set_finite_nucleus(const char* name, int32_t model);

// ------------------------------------------------------------- "$molecule" writer
void mol_write_input_group(std::FILE* file, const Molecule* mol, const char* prefix,
                           int32_t cartesian);
void mol_write_connections(std::FILE* file, const int32_t* index, const int32_t* value,
                           int32_t L, int32_t atom);

// ------------------------------------------------------------- periodic cells
int32_t mol_cell_list(int32_t* triplets, int32_t na, int32_t nb, int32_t nc);
void mol_cell_vectors(double* vectors, const double* parameters);
void mol_cell_parameters(double* parameters, const double* vectors);
void mol_cell_translation_lengths(double* lengths, const double* vectors,
                                  const int32_t* triplets, int32_t count);
void mol_sort_cells(int32_t* triplets, const double* vectors, int32_t count);
void mol_replicate_cells(double* out, const double* in, const double* vectors,
                         const int32_t* triplets, int32_t c, int32_t f);
// The gradient array must hold 3c + 6 doubles behind its start at least
// (3cf when f > 1 cells); the six cell derivatives go to 3c .. 3c + 5.
void mol_fold_cell_gradient(double* gradient, const int32_t* triplets, int32_t c, int32_t f);
// The packed array must hold the larger of the order-3cf and the order-(3c+6)
// triangles; the result is the packed matrix of order 3c + 6.
void mol_fold_cell_hessian(double* hessian, const int32_t* triplets, int32_t c, int32_t f);
void mol_cell_add_step(double* vectors, const double* step);

// ------------------------------------------------------------- axes, comparison
void mol_orient_principal_axes(double* points, double* points_out, double* centre,
                               double* axes, double* first, double* radius, int32_t n);
void mol_pair_distance_list(double* distances, int32_t* pairs, const double* points,
                            const int32_t* types, int32_t n);
int32_t mol_select_distinct_structures(const double* structures, const int32_t* types,
                                       int32_t* indices, int32_t atoms, int32_t count,
                                       double tolerance);
void mol_classify_points(int32_t* classes, const int32_t* types, const double* atoms_xyz,
                         const double* points, int32_t atoms, int32_t count, double tolerance);

}  // namespace kelvane
