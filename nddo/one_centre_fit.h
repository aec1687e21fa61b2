// One-centre parameters of the NDDO model from the Gaussian expansion of a
// lone atom: the shell averages of the one-electron matrix (foo, fvo, fvv)
// and the rotation-invariant values of the one-centre two-electron blocks
// (goooo, gvooo, gvvoo, gvovo, gvvvo, gvvvv).
#pragma once

namespace kelvane {

struct FunctionalDescriptor;
struct NddoOneCentre;
struct NddoSpecies;

// Fills the nine counts and lists of `out` (shells up to d) and prints
// "foo:" .. "fvv:" on one line each and "goooo:" .. "gvvvv:" one value per
// line (the lists with a v index only when the species has a v set). With
// the species' "df" switch the exchange-correlation potential and kernel of
// the spherical atomic density (functional xc) are added first; otherwise
// xc is not read.
void nddo_fit_one_centre(const NddoSpecies* species, NddoOneCentre* out, const FunctionalDescriptor* xc);

}  // namespace kelvane
