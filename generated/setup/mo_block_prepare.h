// Preparation of the molecular-orbital blocks of the generated engines from
// the SCF results: the Fock blocks from the AO Fock records and the
// two-electron blocks from the stored AO integral list ("VNNNN").
//
// Orbital counts: N basis functions (each coefficient record holds N
// orbitals of N coefficients), Nf frozen orbitals at the start of every
// coefficient record, Nact = N - Nf active orbitals of each spin, Noa / Nob
// active occupied alpha / beta orbitals, Nva = Nact - Noa, Nvb = Nact - Nob.
// The record layouts and contents are those described in mo_block_set.h.
//
// The integrals go through two quarter steps of the four-index
// transformation (first index into records "ci_Rnnn*", second index into
// "ci_Rn*n*"), then two matrix products per (r, s) slice into a dense array
// A[p + n (q + n (r + n s))] = <pq|rs> per spin pair, from which each block
// is assembled in one buffer and written with one record write. The scratch
// records are freed newest first and all working storage is taken from and
// returned to the pool before the calls return.
//
// One process only: the quarter steps deal orbitals out over the nodes, and
// the slices are read as if all were held here; a run with more than one
// node stops with a message.
#pragma once

#include <cstdint>

namespace kelvane {

// Spin orbitals ("S_"). The nine output records ("ci_Foo", "ci_Fvo",
// "ci_Fvv", "ci_Roooo" .. "ci_Rvvvv" with No = Noa + Nob, Nv = Nva + Nvb)
// must exist with exactly their sizes. Scratch: "ci_Rnnna", "ci_Rnnnb",
// "ci_Rnana", "ci_Rnbna", "ci_Rnbnb", "ci_Rnanb".
void gen_prepare_blocks_spin_orbital(const char* Foo, const char* Fvo, const char* Fvv, const char* Roooo,
                                     const char* Rvooo, const char* Rvvoo, const char* Rvovo, const char* Rvvvo,
                                     const char* Rvvvv, const char* Calpha, const char* Cbeta, const char* Falpha,
                                     const char* Fbeta, const char* integrals, int32_t N, int32_t Nf, int32_t Noa,
                                     int32_t Nob);

// Number of output records of the alpha/beta flavour.
inline constexpr int kMoUnrestrictedRecordCount = 30;

// Alpha and beta orbitals ("U_"). outputs: "ci_Fooa", "ci_Foob", "ci_Fvoa",
// "ci_Fvob", "ci_Fvva", "ci_Fvvb", then for each class oooo, vooo, vvoo,
// vovo, vvvo, vvvv the spin records aa, ba, bb, ab. The call declares them
// (Fock records first, then per class aa, ba, ab, bb) and leaves them in the
// store. Scratch: "ci_Rnnnp", "ci_Rnnnq", "ci_Rnpnp", "ci_Rnqnp", "ci_Rnqnq",
// "ci_Rnpnq".
void gen_prepare_blocks_unrestricted(const char* const outputs[kMoUnrestrictedRecordCount], const char* Calpha,
                                     const char* Cbeta, const char* Falpha, const char* Fbeta,
                                     const char* integrals, int32_t N, int32_t Nf, int32_t Noa, int32_t Nob);

// Closed-shell spatial orbitals ("R_"): No occupied orbitals from column Nf
// of C, then Nv = N - Nf - No virtual ones, or, with local = 1, the N
// functions of the local virtual record Cvirt (Nv = N). S the AO overlap, F
// the AO Fock matrix (packed), properties the dipole record ("Sxyz", three
// packed matrices) or nullptr. Writes "ci_Svv" (virtual block of C^T S C),
// block 0 of "ci_Foo", "ci_Fvo", "ci_Fvv" from F and, with a property
// record, blocks 1 to 3 from its x, y, z matrices (the records have room for
// four blocks; without a property record blocks 1 to 3 are left as they
// were), and the plain integral blocks "ci_Roooo" .. "ci_Rvvvv". All output
// records must exist. Scratch: "ci_Cno_tmp" (the N x (No + Nv) coefficient
// matrix), "ci_Rnnno", "ci_Rnono".
void gen_prepare_blocks_restricted(const char* Foo, const char* Fvo, const char* Fvv, const char* Svv,
                                   const char* Roooo, const char* Rvooo, const char* Rvvoo, const char* Rvovo,
                                   const char* Rvvvo, const char* Rvvvv, const char* C, const char* Cvirt,
                                   const char* S, const char* F, const char* integrals, const char* properties,
                                   int32_t N, int32_t Nf, int32_t No, int32_t local);

// The steps the preparations are made of, for the benchmarks and tests.
//
// Packed m x m matrix C^T M C of the packed N x N matrix M over the m
// orbitals of C (orbital after orbital, N coefficients each); work holds
// N m doubles.
void gen_transform_packed_matrix(const double* M, const double* C, double* out, double* work, int32_t N, int32_t m);
// A[t n^2 ..] for every slice t = r + n s of a second-index record over n
// orbitals: A(p, q, r, s) = sum over mu, lam of Cp(mu, p) Cq(lam, q)
// (mu r|lam s), Cp and Cq orbital after orbital. slice and work hold N^2
// and N n doubles.
void gen_transform_slices(const char* record, const double* Cp, const double* Cq, double* A, double* slice,
                          double* work, int32_t N, int32_t n);

}  // namespace kelvane
