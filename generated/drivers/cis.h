// Configuration interaction with single excitations in the three flavours
// of the generated engines: the whole CIS matrix over the excitations i -> a
// (compound index a + Nv i), diagonalised completely with la_eigen_symmetric.
#pragma once

#include <cstdint>

namespace kelvane {

// Spin orbitals: prints " E(CIS):" and all No Nv excitation energies,
// stores root k (from 0) in *energy and prints its "Doo:" and "Dvv:" blocks.
// The caller guarantees 0 <= k < No Nv.
void gen_s_cis(const char* foo, const char* fvv, const char* rvovo, double* energy, int32_t no, int32_t nv,
               int32_t ne, int32_t k);

// Alpha and beta excitations (alpha first): prints " E(CIS):" and the ne
// lowest excitation energies; stores nothing. `unused` is not read. The
// caller guarantees ne <= Noa Nva + Nob Nvb.
void gen_u_cis(const char* fooa, const char* foob, const char* fvva, const char* fvvb, const char* rvovoaa,
               const char* rvovobb, const char* unused, const char* rvvooab, int32_t noa, int32_t nob,
               int32_t nva, int32_t nvb, int32_t ne);

// Spin flip: excitations from alpha occupied i to beta virtual b (compound
// index b + Nvb i); prints " E(CIS):" and the ne lowest excitation
// energies and stores root k (from 0) in *energy. The three density names
// are not read. The caller guarantees 0 <= k < Noa Nvb and ne <= Noa Nvb.
void gen_u_cism(const char* fooa, const char* fvvb, const char* rvovoba, const char* dooa, const char* dvvb,
                const char* pvovoba, double* energy, int32_t noa, int32_t nvb, int32_t ne, int32_t k);

// Closed-shell singlets: prints " E(CIS):" and all No Nv excitation
// energies, stores root k in *energy and writes root k's density pieces
// Doo, Dvv, Pvovo and Pvvoo. The caller guarantees 0 <= k < No Nv.
void gen_r_cis(const char* foo, const char* fvv, const char* rvovo, const char* rvvoo, const char* doo,
               const char* dvv, const char* pvovo, const char* pvvoo, double* energy, int32_t no, int32_t nv,
               int32_t k);

}  // namespace kelvane
