// Two-centre two-electron parameter functions of a species pair: the 55
// classes "gooooiiii" .. "gvvvvijij" of the pair block, each reduced to the
// values that do not change when the pair turns, scanned over 80 distances
// and fitted as functions of the distance (with a multipole tail in the
// nine classes with one charge distribution on each atom).
#pragma once

#include <cstdint>

namespace kelvane {

struct FunctionalDescriptor;
struct NddoPair;
struct NddoSpecies;

// Number of two-electron classes and the first of them among the pair lists.
constexpr int32_t kNddoTwoElectronClasses = 55;
constexpr int32_t kNddoFirstTwoElectronList = 14;

// Step "Viijj" of the pair (atom_i, atom_j), atom_i the smaller atomic
// number (the same species twice for a homonuclear pair). Writes the 55
// header counts and the first count records of each class; the functional is
// read only when the data file's "df" switch is set. Shells above d are
// refused before anything is written.
void nddo_fit_two_electron_pairs(const NddoSpecies* atom_i, const NddoSpecies* atom_j, NddoPair* pair,
                                 const FunctionalDescriptor* functional, double tolerance);
// Parameter count of each of the 55 classes for the given highest angular
// momenta (Lv = -1: no v set).
void nddo_two_electron_pair_counts(int32_t* counts, int32_t Lo_i, int32_t Lv_i, int32_t Lo_j, int32_t Lv_j);

}  // namespace kelvane
