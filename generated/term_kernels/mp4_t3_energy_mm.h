// The closed-shell MP4 triples energy with its V^4 contractions as matrix
// products: the same spin cases, weights, denominators and prints as
// gk_r_mp4_t3_energy, the alpha-alpha-beta numerators of one occupied triple
// (i <= j, every k) formed for all virtual triples by la_multiply_blocked on
// contiguous slices of the blocks. One pool block of 4 Nv^3 + Nv^3 No +
// 2 Nv^2 No^2 + Nv^2 + Nv No doubles.
#pragma once

#include <cstdint>

namespace kelvane {

void gk_r_mp4_t3_energy_mm(const double* T1, const double* T2, const double* Fvo, const double* Foo,
                           const double* Fvv, const double* Rvvoo, const double* Rvooo, const double* Rvvvo,
                           double* E, int32_t No, int32_t Nv);

}  // namespace kelvane
