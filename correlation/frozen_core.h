// The frozen-core chain shared by the determinant CI methods: the core
// density and its field, the constant E0, and the one- and two-electron
// integrals over the m orbitals that follow the core, one index at a time.
//
// Orbital nc + k of the orbital record is correlated orbital k.
#pragma once

#include <cstdint>

namespace kelvane {

struct FrozenCoreNames {
  // Master, declared by the caller: the core density and H + G(D) (packed
  // AO), the correlated one-electron matrix (packed, order m) and (pq|rs)
  // (8-fold packed).
  const char* density;
  const char* fock;
  const char* one_packed;
  const char* two_packed;
  // Every node, declared here and removed by the caller: the intermediates
  // (n|m), (m|m), (nn|nm), (nn|mm), (nm|mm), (mm|mm).
  const char* hnm;
  const char* hmm;
  const char* rnnnm;
  const char* rnnmm;
  const char* rnmmm;
  const char* rmmmm;
};

// Collective. Prints " E0=..." and returns E0 = *energy_constant + 2 Tr(D H)
// + Tr(D G(D)) on the master (0 elsewhere); `list` is the stored integral
// list, `h` the packed one-electron operator.
double corr_frozen_core_integrals(const FrozenCoreNames& names, const char* h, const char* list,
                                  const char* orbitals, const double* energy_constant, int32_t n, int32_t nc,
                                  int32_t m);

}  // namespace kelvane
