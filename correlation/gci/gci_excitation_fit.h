// Fit of a spin-orbital general CI root by excitation operators acting on
// its own reference part c0: the reference, single and double replacements
// inside the internal space and single and double excitations into the
// virtual space. E maps amplitudes x to a CI vector; the fit minimises
// |c - E x| by conjugate gradients on E^T E x = E^T c and keeps what is
// left as a row of the root record.
//
// The amplitude vector holds six sections over a internal and b virtual
// spin orbitals: the reference (1), internal singles (2 C(a,2)), internal
// doubles (6 C(a,4)), one-particle (a b), semi-internal (3 b C(a,3)) and
// two-particle (C(a,2) C(b,2)) amplitudes; gci_excitation_amplitude_count
// gives their sum.
#pragma once

#include <cstdint>

#include "correlation/gci/gci_space.h"

namespace kelvane {

// Compares ascending lists A and B of n entries: onlyA receives the entries
// of A that B lacks, onlyB those of B that A lacks (both ascending, room for
// n entries each), *sign_out the phase (-1 when the positions of all
// differing entries in their lists add up to an odd number); returns the
// number of entries in onlyA. Every difference is counted.
int32_t gci_find_replacements(const int32_t* A, const int32_t* B, int32_t* onlyA, int32_t* onlyB, int32_t* sign_out,
                              int32_t n);

int64_t gci_excitation_amplitude_count(int32_t a, int32_t b);

// Collective. C: CI vectors (rows of NT), A: amplitude vectors (rows of M),
// R: reference coefficients (rows of NT0, row r_row is c0). dir = +1 writes
// E times row a_row of A into row c_row of C; dir = -1 writes E^T times row
// c_row of C into row a_row of A. Ko the internal lists (w entries, the
// virtual electrons as the value a at the end).
void gci_apply_excitations(const char* C, const char* A, const char* R, const char* Ko, const int64_t* nto_offset,
                           const GciSpinClass* classes, int32_t nclass, int32_t a, int32_t b, int32_t w,
                           int64_t c_row, int64_t a_row, int64_t r_row, int32_t dir);

// Collective. Fits root h of T (its reference part copied into row h of
// T0) and writes the root minus its fit into row l of T. Prints
// " iter=%3d: g=..." per iteration (at most 128) and " G=..." (master).
// Uses the records Y, X, G and S of its own.
void gci_fit_excitations(const char* T, const char* T0, const char* Y, const char* X, const char* G, const char* S,
                         const char* Ko, const int64_t* nto_offset, const GciSpinClass* classes, int32_t nclass,
                         int32_t a, int32_t b, int32_t w, int64_t NT, int64_t h, int64_t l);

}  // namespace kelvane
