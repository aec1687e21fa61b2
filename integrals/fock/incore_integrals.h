// Every two-electron integral of a small molecule in one packed array, for
// the in-core programs of small cases.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// Slot of (ij|kl) (chemists' order) in the packed array: with the pair index
// P(x, y) = x(x+1)/2 + y (x >= y), the slot is P(P(i,j), P(k,l)) for the
// larger pair first. 64-bit, so the array may exceed 2^31 elements.
inline int64_t jk_incore_slot(int64_t i, int64_t j, int64_t k, int64_t l) {
  const int64_t a = i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i;
  const int64_t b = k >= l ? k * (k + 1) / 2 + l : l * (l + 1) / 2 + k;
  return a >= b ? a * (a + 1) / 2 + b : b * (b + 1) / 2 + a;
}

// out: m(m+1)/2 doubles, m = n(n+1)/2 for the n functions of the basis; every
// slot is written (plain integrals, no weights; quartets whose primitive
// pairs are all screened away stay zero). threshold screens the record pairs
// of the quartet kernel; the pair lists use 1e-4 threshold. One process only:
// with more than one the run stops with a message. Timer "Two-Electron
// Integrals".
void jk_two_electron_incore(const Basis* basis, double* out, double threshold);

}  // namespace kelvane
