// Open-shell (unrestricted) MP3 and the fourth-order singles of CCD4S and
// CCD4ST over the spin blocks aa, bb, ab (ba the mirror of ab): the
// open-shell driver's records ("ci.Tvvooaa", "ci.Rvvooab", ...).  Same-spin
// doubles are antisymmetric; energies are summed with weight 1/4 for the
// same-spin blocks.
#pragma once

#include <cstdint>

namespace kelvane {

struct OpenSizes {
  int32_t Noa = 0, Nob = 0, Nva = 0, Nvb = 0;
};

// MP3 on the spin blocks.  Reads "ci.eoa/b", "ci.eva/b", the oooo, vvoo,
// vovo and vvvv integral blocks; writes the first-order amplitudes T, the
// second-order Z (plus T/2), the one-particle blocks "ci.Dooa/b",
// "ci.Dvva/b" and the two-particle pieces in place of the integrals (the
// vvoo pieces into `P` + "aa", "bb", "ab": "ci.Pvvoo" or "ci.Rvvoo").
// Prints the E(2) and E(3) lines by block.  Returns reference + E(2) + E(3)
// (master).  Scratch "ci.Gvvooaa/bb/ab".  Collective.
double cc_mp3_open(const char* P, double reference, const OpenSizes& s);

// Second-order singles of converged open-shell CCD doubles: "ci.Tvoa/b",
// E(4)1 (returned, master) and the doubles source "ci.Yvvooaa/bb/ab".
// Scratch "ci.Gvoa", "ci.Gvob".  Collective.
double cc_singles_ccd4s_open(const OpenSizes& s);

// Their density pieces: full (non-zero) the blocks "ci.Dooa/b", "ci.Dvva/b",
// else the diagonals "ci.doa/b", "ci.dva/b"; the vooo and vvvo pieces
// `Pvooo` + block and `Pvvvo` + block ("ci.Pvooo" or "ci.Rvooo", ...).
// accumulate non-zero adds to the records.  Collective.
void cc_density_ccd4s_singles_open(const char* Pvooo, const char* Pvvvo, const OpenSizes& s, int32_t full,
                                   int32_t accumulate);

}  // namespace kelvane
