// Analyses of the closed-shell first-order doubles: orbital-specific
// virtuals of the localised MP2, amplitude spectra and their low-rank
// truncations. Record names as arguments, counts last.
#pragma once

#include <cstdint>

namespace kelvane {

// Hylleraas functional with the closed-shell weights and the whole Fock
// blocks: *out = <T, 2 R + A T>, A T = Fvv T + T Fvv - Foo T - T Foo,
// <X, Y> = sum (2 X(ab,ij) - X(ba,ij)) Y(ab,ij). Stationary at the MP2
// amplitudes, where it equals E2. Takes Nv^2 No^2 doubles of pool scratch.
void gen_r_olmp2_hylleraas(const double* Foo, const double* Fvv, const double* R, const double* T, double* out,
                           int32_t No, int32_t Nv);

// Prints the Fock blocks, the orbital-specific virtuals of every diagonal
// pair (threshold 1e-5) and their counts, the energy of the amplitudes with
// diagonal denominators, the converged E2 (stored in *energy) and the
// per-orbital virtual density spectrum; writes Doo, Dvv and Pvvoo as MP2.
void gen_r_olmp2(const char* foo, const char* fvv, const char* rvvoo, const char* doo, const char* dvv,
                 const char* pvvoo, double* energy, int32_t no, int32_t nv);

// Solves the MP2 doubles, stores E2, prints the spectra of the integrals and
// of the amplitudes over (virtual, occupied) pairs and the energy of the
// amplitudes cut to their eigenvalues above 0.001.
void gen_r_mp2_diag(const char* foo, const char* fvv, const char* rvvoo, double* energy, int32_t no,
                    int32_t nv);

// Solves the MP2 doubles (E2 printed, not stored), diagonalises the
// occupied-pair matrix sum_ab T(ab,ij) T(ab,kl) and prints the energies of
// the amplitudes projected onto its 1, 2, ... leading eigenvectors.
void gen_r_poooo(const char* foo, const char* fvv, const char* rvvoo, int32_t no, int32_t nv);

}  // namespace kelvane
