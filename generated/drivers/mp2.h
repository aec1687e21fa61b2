// Second-order Moller-Plesset energies of the three flavours of the
// generated engines, from the molecular-orbital block records of their front
// ends (record names as arguments, counts last).
#pragma once

#include <cstdint>

namespace kelvane {

// Spin orbitals: prints " E2=%12.8lf" of 1/4 sum <ab||ij>^2 / (f_ii + f_jj
// - f_aa - f_bb) with the Fock diagonals; stores nothing.
void gen_s_mp2(const char* foo, const char* fvv, const char* rvvoo, int32_t no, int32_t nv);

// Alpha and beta blocks: one Jacobi step of the doubles from zero gives
// Taa, Tbb, Tab; prints "\n E2=%12.8lf\n\n" of <Taa,Raa>/4 + <Tbb,Rbb>/4 +
// <Tab,Rab>; stores nothing.
void gen_u_mp2(const char* fooa, const char* foob, const char* fvva, const char* fvvb, const char* rvvooaa,
               const char* rvvoobb, const char* rvvooab, int32_t noa, int32_t nob, int32_t nva, int32_t nvb);

// The same first-order doubles as gen_u_mp2, analysed: prints " Eaa=",
// " Ebb=" and " Eab=" (%22.15e) of the three spin blocks, then the
// eigenvalues of Taa as a symmetric matrix over (virtual, occupied) alpha
// pairs by decreasing magnitude ("t:" one a line, "t:" on one line) and its
// eigenvectors one a column ("X:"); stores nothing.
void gen_u_mp2_diag(const char* fooa, const char* foob, const char* fvva, const char* fvvb, const char* rvvooaa,
                    const char* rvvoobb, const char* rvvooab, int32_t noa, int32_t nob, int32_t nva, int32_t nvb);

// Closed shell: solves the first-order doubles with the whole Fock blocks
// (off-diagonal elements included), stores E2 in *energy, prints
// " E2=%12.8lf" and writes the density pieces Doo, Dvv and Pvvoo.
void gen_r_mp2(const char* foo, const char* fvv, const char* rvvoo, const char* doo, const char* dvv,
               const char* pvvoo, double* energy, int32_t no, int32_t nv);

// The closed-shell MP2 density pieces of the doubles T: Doo, Dvv (No^2, Nv^2)
// and P = 2 (2 T(ab,ij) - T(ba,ij)) (Nv^2 No^2) formed in the given arrays
// and written to their records at offset 0.
void gen_r_mp2_write_densities(const double* T, double* Doo, double* Dvv, double* P, const char* doo,
                               const char* dvv, const char* pvvoo, int32_t no, int32_t nv);

}  // namespace kelvane
