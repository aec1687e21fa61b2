// The MP4 triples energies with their V^4 contractions as matrix products.
//
// The closed-shell form: the same spin cases, weights, denominators and
// prints as gk_r_mp4_t3_energy, the alpha-alpha-beta numerators of one
// occupied triple (i <= j, every k) formed for all virtual triples by
// la_multiply_blocked on contiguous slices of the blocks. One pool block of
// 4 Nv^3 + Nv^3 No + 2 Nv^2 No^2 + Nv^2 + Nv No doubles.
//
// The spin-orbital and alpha/beta forms: the same sums as
// gk_s_mp4_t3_energy and gk_u_mp4_t3_energy (every ordered occupied triple
// and every virtual triple of each spin case, no symmetry of the inputs
// assumed) and the same prints; for each occupied triple the contractions
// over d and l are six (same spin) or ten (mixed spins) products over
// contiguous slices, the numerators of all virtual triples then follow by
// permuted reads. One pool block each: 2 Nv^3 doubles for the spin-orbital
// form; max(2 Nva^3, 2 Nvb^3, 4 Nva^2 Nvb, 4 Nva Nvb^2) + 3 Nva Nvb Noa Nob
// for the alpha/beta form (the last part: reordered copies of T2ab and
// Rvvooab).
#pragma once

#include <cstdint>

namespace kelvane {

void gk_r_mp4_t3_energy_mm(const double* T1, const double* T2, const double* Fvo, const double* Foo,
                           const double* Fvv, const double* Rvvoo, const double* Rvooo, const double* Rvvvo,
                           double* E, int32_t No, int32_t Nv);
void gk_s_mp4_t3_energy_mm(const double* T1, const double* T2, const double* Fvo, const double* Foo,
                           const double* Fvv, const double* Rvvoo, const double* Rvooo, const double* Rvvvo,
                           double* E, int32_t No, int32_t Nv);
void gk_u_mp4_t3_energy_mm(const double* T1a, const double* T1b, const double* T2aa, const double* T2bb,
                           const double* T2ab, const double* Fvoa, const double* Fvob, const double* Fooa,
                           const double* Foob, const double* Fvva, const double* Fvvb, const double* Rvvooaa,
                           const double* Rvvoobb, const double* Rvvooab, const double* Rvoooaa,
                           const double* Rvooobb, const double* Rvoooab, const double* Rvoooba,
                           const double* Rvvvoaa, const double* Rvvvobb, const double* Rvvvoab,
                           const double* Rvvvoba, double* E, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);

}  // namespace kelvane
