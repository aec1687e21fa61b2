// Set-up of one general CI run: the class table, the frozen-core operator and
// the constant E0, the integrals over the correlated orbitals and the
// configuration lists, as records; and their removal.
//
// Orbital nc + k of the orbital record is CI orbital k (m = n - nc of them).
// Master records: "ci.Dnn" (core density), "ci.Fnn" (frozen-core Fock
// operator H + G(D), packed AO), "ci.Fm" (it over the correlated orbitals,
// packed), "ci.Rmm" ((pq|rs), 8-fold packed), "ci.E" (nroots energies),
// "ci.T" (nroots rows of NT), "ci.Ko" (internal list) and, for the stored
// matrix variant, "ci.Kn" (full list). Every node: the transformation
// intermediates "Hnm", "Hmm", "Rnnnm", "Rnnmm", "Rnmmm", "Rmmmm".
#pragma once

#include <cstdint>

#include "correlation/gci/gci_space.h"

namespace kelvane {

struct GciRun {
  GciSpace space;
  int32_t n = 0, nc = 0, m = 0, nroots = 0, mode = 0;
  double E0 = 0.0;  // known on the master only
};

// Collective. Prints the class table and " E0=...", declares and fills the
// records above (mode 1 also writes "ci.Kn").
GciRun gci_prepare_run(const char* h_name, const char* v_name, const char* c_name, const double* energy_constant,
                       int32_t nc, int32_t no, int32_t nf, int32_t na, int32_t nb, int32_t n, int32_t nroots,
                       int32_t mode, int32_t level);

// Collective: removes the records of gci_prepare_run, newest first.
void gci_release_run(const GciRun& run);

}  // namespace kelvane
