// Orbital and pair domains of the local doubles methods.
//
// Tables (32-bit integers, master only):
//   orbital domains "ci.Kvo": No counts n_i, then No lists of Nv entries
//     (list of i at No + i Nv): the n_i ascending virtual indices, a -1
//     after them when n_i < Nv, zeros after that;
//   pair domains "ci.Kvoo": No No counts (pair (k, i) at i No + k), then the
//     lists of Nv entries (pair (k, i) at No No + (i No + k) Nv): ascending
//     virtual indices, zeros after them.
#pragma once

#include <cstdint>

namespace kelvane {

// Q(a,i) := X(a,a,i,i) from the diagonal blocks of a distributed doubles
// record; the master writes Q (Nv x No, replicated) and prints it.
void ten_extract_pair_diagonal(const char* X, const char* Q, int32_t No, int32_t Nv);
// Master: E(a,i) = Q(a,i)^2 / (e_a - e_i); orbital i keeps every a unless
// threshold > E(a,i) (an estimate equal to the threshold, or NaN, is kept).
// Writes and prints the orbital-domain table.
void ten_select_orbital_domains(const char* Q, const char* eo, const char* ev, const char* Kvo,
                                int32_t No, int32_t Nv, double threshold);
// Master: the domain of pair (k, i) is the ascending union of the domains of
// k and i.  Writes and prints the pair-domain table.
void ten_build_pair_domains(const char* Kvoo, const char* Kvo, int32_t No, int32_t Nv);
// Zeroes every element (a, b) of pair block (j, i) of the distributed doubles
// record unless both a and b lie in the domain of pair (j, i).  Collective.
void ten_mask_pair_domains(const char* name, const char* Kvoo, int32_t No, int32_t Nv);
// The ascending union of two ascending lists (a value in both taken once);
// returns its length.  out holds na + nb entries at least.
int32_t ten_merge_ascending(const int32_t* a, int32_t na, const int32_t* b, int32_t nb,
                            int32_t* out);

}  // namespace kelvane
