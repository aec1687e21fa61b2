// Dirac-Coulomb MP2 on the stored spinor integral list: the second-order
// energy over the active spinors (every spinor singly occupied, no spin
// sums), then the relaxed one-particle density, the energy-weighted density
// and the two-particle density that the nuclear gradient needs.
//
// Spinors in energy order: nc core (frozen in the energy, relaxed in the
// response), no active occupied, nv virtual. Records as in spinor_list.h and
// spinor_scf.h; "Dnn" enters as the HF density and leaves as the relaxed
// total density, "Wnn" leaves as the energy-weighted density and "Vnnnn" as
// the two-particle density. Every function is collective.
#pragma once

#include <cstdint>

namespace kelvane {

// energy: E0 on entry, E0 + E2 on return (master).
void dc_run_mp2_stored(const char* list, const char* D, const char* W, const char* spinors, const char* energies,
                       double* energy, int32_t n, int32_t nc, int32_t no, double threshold, int32_t cap);

// The energy stage: "Yno" (the Lagrangian, basis function by spinor) and "po"
// (the diagonal of the unrelaxed density correction) on the master, E2 on
// the master; rewrites "Rnnno" with the half back-transformed amplitudes.
void dc_mp2_energy(const char* rnnno, const char* spinors, const char* energies, const char* yno, const char* po,
                   double* e2, int32_t n, int32_t nc, int32_t no);

// The pair work of one active occupied spinor i (R its n^3 block of
// "Rnnno", rewritten; C all n spinors column-major interleaved; e all
// energies; Y (n x n, column p spinor p) and po (n) accumulate). Returns the
// partial E2.
double dc_mp2_pair_kernel(double* R, const double* C, const double* e, double* Y, double* po, int32_t n, int32_t nc,
                          int32_t no, int32_t i);

// The response stage: from "Yno" and "po" the relaxed correction in D, the
// energy-weighted density in W and the HF density in "Xnn".
void dc_mp2_response(const char* list, const char* D, const char* W, const char* spinors, const char* energies,
                     int32_t n, int32_t nocc, double threshold, int32_t cap);

}  // namespace kelvane
