// The Basis image: the head below, the block table, one AtomBasis block per
// atom and the prefix-sum tables over atoms and shells, all in one pool
// block that is written byte for byte into a record ("Basis", "Basis1",
// "Basis2", "Basis3").  Pointer slots are rebuilt after every read; the
// coordinate slot points at the coordinates of the caller's Molecule.
#pragma once

#include <cstddef>
#include <cstdint>

#include "molecule/basis.h"

namespace kelvane {

struct Molecule;

struct Basis {
  int32_t length;               //   0 image length K
  int32_t contraction_type;     //   4 0 none, 1 "general", 2 "gc", 3 "canonic"
  int32_t natom;                //   8 N
  int32_t nshell;               //  12 total shells
  int32_t reserved0;            //  16
  int32_t nfunc;                //  20 total functions
  int32_t atomic_sum7;          //  24 set by the atomic calculations
  int32_t atomic_sum8;          //  28
  int32_t atomic_sum9;          //  32
  int32_t lmax;                 //  36 largest L of the atoms
  int32_t max_atom_functions;   //  40 largest function count of one atom
  int32_t reserved1[3];         //  44
  double speed_of_light;        //  56 0 for fitting bases
  double* xyz;                  //  64 3N coordinates of the Molecule
  AtomBasis** blocks;           //  72 block table (N+1 used slots)
  double* atom_extent;          //  80 N largest squared primitive extents
  int32_t* atom_function_offset;//  88 N+1
  int32_t* atom_square_offset;  //  96 N+1 prefix sums of squared function counts
  int32_t* atom_word7_offset;   // 104 N+1 prefix sums of block word 7
  int32_t* atom_shell_offset;   // 112 N+1
  int32_t* shell_function_offset;// 120 nshell+1 over all shells
};
static_assert(sizeof(Basis) == 128, "Basis head is 128 bytes");
static_assert(offsetof(Basis, speed_of_light) == 56 && offsetof(Basis, xyz) == 64 &&
                  offsetof(Basis, shell_function_offset) == 120,
              "Basis head layout");

// Slots of the block table for N atoms: N+1 rounded up to even.
inline int32_t bas_table_slots(int32_t natom) { return 2 * ((natom + 2) / 2); }
// Byte length of one block (rounded up to 8).
int64_t bas_block_length(int32_t nprim, int32_t nshell, int32_t lmax, int32_t nfunc,
                         int32_t level);

// ------------------------------------------------------------- record
// Reads an image into a new pool block (broadcast from the master when the
// flag is set) and rebuilds its pointers; coordinates from `mol`.
Basis* bas_read(int32_t broadcast, const char* name, const Molecule* mol);
void bas_write(const char* name, const Basis* basis);
// Rebuilds every pointer of an image whose bytes are in place.
void bas_fix_pointers(Basis* basis, double* xyz);

// ------------------------------------------------------------- blocks
void bas_fix_block_pointers(AtomBasis* block);
// A new pool block built from raw library shells (any order of l).
AtomBasis* bas_build_atom_block(const RawShell* shells, int32_t count, int32_t level);
// metric 0: overlap, 1: Coulomb.
void bas_normalize_shells(AtomBasis* block, int32_t metric);
void bas_primitive_extents(AtomBasis* block, double threshold);
// A new pool image in which atom i has a copy of kinds[atom_kind[i]].
Basis* bas_assemble(int32_t natom, const int32_t* atom_kind, AtomBasis* const* kinds,
                    double* xyz);
double bas_compute_extents(Basis* basis, double threshold);
void bas_smallest_exponents(double* out, const Basis* basis);
int32_t bas_shell_class_offsets(int32_t* out, AtomBasis* const* blocks, int32_t natom);

// ------------------------------------------------------------- atomic solutions
// The atomic calculations store each atom's solution in its block: block
// word 7 nm, the minimal orbitals (rows 0 .. nm-1 of atomic_matrix, one row
// of nf values per orbital), word 8 nc, the core orbitals (rows 0 .. nc-1),
// word 9 lv, the highest l with valence shells; per l the counts below. In
// the image head atomic_sum7 = Sum nm, atomic_sum8 = Sum nc and
// atom_word7_offset the prefix sums of nm.
inline int32_t* atom_solution_minimal_shells(const AtomBasis* a) { return a->shells_per_l_copy; }
inline int32_t* atom_solution_core_shells(const AtomBasis* a) { return a->zeros; }
inline int32_t* atom_solution_electrons(const AtomBasis* a) { return a->spare; }

// For every atom, l, shell a of l and its 2l+1 functions (0-based global
// indices): to the core list when a < core shells of l, the valence list
// when a < minimal shells of l, else the rest list. Returns nothing; the
// lists are filled in order (each must hold the functions it receives).
void atom_shell_function_lists(int32_t* core, int32_t* valence, int32_t* rest, const AtomBasis* const* blocks,
                               int32_t natom);

// Electrons per basis function in basis order: the shells of l take 2 per
// function while the electrons of l fill them, the next shell the rest
// spread over its 2l+1 functions, later shells 0.
void atom_basis_function_occupations(double* out, const AtomBasis* const* blocks, int32_t natom);

// ------------------------------------------------------------- truncation
int32_t bas_truncate_atom_block(AtomBasis* block, int32_t lmax);
int32_t bas_truncate_atom_block_if_needed(AtomBasis* block, int32_t lmax);
void bas_truncate_basis(Basis* basis, int32_t lmax);

// ------------------------------------------------------------- descriptors
// Per function {atom, l, shell index within its l, component}; moments: one
// double per function, the power-0 moment of its shell.  Either may be null.
void bas_function_descriptors(int32_t* descriptors, double* moments, const Basis* basis);
// out[l] receives one double per shell of l: sum over primitives of
// c * G(power + 2 + 2l, alpha).
void bas_shell_multipole_moments(double* const* out, const AtomBasis* block, int32_t power);
// Free parameters for auxiliary-basis optimisation: exponents plus the
// non-zero set-1 coefficients except the first of each shell.  With
// `parameters` non-null, pointers to them (exponents atom by atom, then the
// coefficients shell by shell) and, in `parallel`, pointers to the same
// places of the caller's exponent-shaped (sum of P) and coefficient-shaped
// (sum of P*S) arrays.  exponent_count and coefficient_count receive the
// sizes of those two arrays.
int32_t bas_list_free_parameters(Basis* basis, double* exponent_shaped, double* coefficient_shaped,
                                 double** parameters, double** parallel, int32_t* exponent_count,
                                 int32_t* coefficient_count, int32_t* free_count);

}  // namespace kelvane
