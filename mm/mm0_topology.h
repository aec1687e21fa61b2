// Small routines shared by the force-field models: typing atoms against the
// MM0 type table (a ":q" suffix of a type name is a formal charge), per-atom
// values from the atom rows, neighbour tables, conversions between the
// molecule's fixed-width bond tables (K slots per atom, partner -1 ends a row)
// and compressed rows (offsets[N+1], partners, values; bonds of value 0 left
// out), bond sums, the per-atom multipole list, and the matching of bonds to
// the bond rows of the MM record.
#pragma once

#include <cstdint>

namespace kelvane {

struct Mm0Data;
struct MmData;

// Type of every atom (first matching name over the types in order, aliases in
// slot order; "@Z" names match by atomic number); stops with "'<name>'" when
// none matches. charges and lists may be null; lists[t] receives the atoms of
// type t followed by -1, the lists lying one after another from lists[0].
void mm0_assign_types(int32_t* types, int32_t* charges, int32_t** lists, const int32_t* atomic_numbers,
                      const char* names, const Mm0Data* d, int32_t n);
// Induced-multipole order 0..3 of every atom (h33, h22, h11 > 0), the total
// components and the total packed size.
void mm0_site_orders(int32_t* orders, int32_t* components, int32_t* packed, const int32_t* types,
                     const Mm0Data* d, int32_t n);
// Radius "r0" of every atom's type; -1 at the first radius below 0.5.
int32_t mm0_type_radii(double* radii, const int32_t* types, const Mm0Data* d, int32_t n);
// Neighbour rows of w ints (-1 ends a row): the bonded partners the model
// knows, then every atom within the mean r0 of the two types. Returns the
// longest row; null outputs (or w = 0) only count.
int32_t mm0_build_neighbour_table(int32_t* neighbours, int32_t* values, const int32_t* bond_partners,
                                  const int32_t* bond_values, const double* xyz, const int32_t* types,
                                  const Mm0Data* d, int32_t w, int32_t k, int32_t n);
int32_t mm0_build_bond_csr(int32_t* partners, int32_t* values, int32_t* offsets, int32_t* degrees,
                           const int32_t* bond_partners, const int32_t* bond_values, int32_t k, int32_t n);
int32_t mm0_exclude_from_csr(int32_t* partners, int32_t* offsets, const int32_t* exclusions, int32_t width,
                             int32_t n);
int32_t mm0_csr_to_bond_table(int32_t* bond_partners, int32_t* bond_values, const int32_t* partners,
                              const int32_t* values, const int32_t* offsets, int32_t k, int32_t n);
int32_t mm0_compare_bond_lists(const int32_t* partners_a, const int32_t* partners_b, const int32_t* values_a,
                               const int32_t* values_b, const int32_t* offsets_a, const int32_t* offsets_b,
                               int32_t n);
// Sum of the "bn" column of the bond rows of every atom's bonds.
void mm0_sum_bond_bn(double* sums, const int32_t* types, const int32_t* bond_partners,
                     const int32_t* bond_values, const Mm0Data* d, int32_t k, int32_t n);
// 16 doubles per atom: the charge, then the induced components of degree l
// times (2l+1)!! at l^2 .. l^2 + 2l.
void mm0_collect_multipoles(double* multipoles, const double* charges, const double* induced,
                            const int32_t* orders, int32_t n);
void mm0_print_multipoles(const double* charges, const double* induced, const int32_t* types,
                          const int32_t* orders, const Mm0Data* d, int32_t n);

// Replaces every bond value of a CSR bond list by its 1-based position among
// the link values of the class pair of its two atoms in the MM record.
// Returns 0, or the bitwise complement of the first entry that matches
// nothing (that entry is set to 0 for a zero value, -1 otherwise).
int32_t mm_match_bond_rows(int32_t* values, const int32_t* partners, const int32_t* offsets,
                           const int32_t* classes, const MmData* d, int32_t n);

}  // namespace kelvane
