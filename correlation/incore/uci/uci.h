// Configuration interaction UCI(n) over alpha and beta strings: every
// excitation up to n-fold from a reference with separate alpha and beta
// orbitals, for several states.
//
// A determinant of level (a, b) has a alpha holes and particles and b beta
// holes and particles, each set a sorted string ranked by sum_r C(p_r, r+1).
// A UciVector holds the levels 0 .. n one after another; level L holds the
// blocks (L, 0), (L-1, 1), .., (0, L); inside block (a, b) the determinant
// with ranks (hb, ha, pb, pa) is element ((hb C(noa,a) + ha) C(nvb,b) + pb)
// C(nva,a) + pa. Holes are occupied orbitals 0 .. no-1, particle x is active
// orbital no + x of the integral arrays.
//
// Integrals (AlphaBetaIntegrals): Ha, Hb packed Fock matrices over the nact
// active orbitals; Raa, Rbb packed over pair indices; Rab row = beta pair,
// column = alpha pair (o = nact(nact+1)/2 columns).
//
// Every sigma kernel takes (out, integrals, in, noa, nob, nva, nvb, la, lb),
// adds its contribution to out and returns without work when a block it
// names is empty or outside the level structure.
#pragma once

#include <cstdint>

namespace kelvane {

// Counts of the UCI space up to level n: NAA, NBB (n+1 each), NT (n+1) and
// NK, in 64 bits. Returns NK.
int64_t icci_uci_counts(int64_t* NAA, int64_t* NBB, int64_t* NT, int32_t noa, int32_t nob, int32_t nva, int32_t nvb,
                        int32_t n);
// Size of block (la, lb) (0 for a negative level or one beyond the orbitals).
int64_t icci_uci_block_size(int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb);

// ---------------------------------------------------------------- Fock terms
void icci_sigma_alpha_down_fock(double* out, const double* Ha, const double* in, int32_t noa, int32_t nob,
                                int32_t nva, int32_t nvb, int32_t la, int32_t lb);
void icci_sigma_beta_down_fock(double* out, const double* Hb, const double* in, int32_t noa, int32_t nob, int32_t nva,
                               int32_t nvb, int32_t la, int32_t lb);
void icci_sigma_alpha_up_fock(double* out, const double* Ha, const double* in, int32_t noa, int32_t nob, int32_t nva,
                              int32_t nvb, int32_t la, int32_t lb);
void icci_sigma_beta_up_fock(double* out, const double* Hb, const double* in, int32_t noa, int32_t nob, int32_t nva,
                             int32_t nvb, int32_t la, int32_t lb);
void icci_sigma_same_hole_fock(double* out, const double* Ha, const double* Hb, const double* in, int32_t noa,
                               int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb);
void icci_sigma_same_particle_fock(double* out, const double* Ha, const double* Hb, const double* in, int32_t noa,
                                   int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb);
// out -= in / (D - E), D the orbital-energy difference of each determinant.
// A denominator below 1e-3 in magnitude is clamped to +-1e-3 (+ for 0), so
// the result is always finite.
void icci_apply_denominator(double* out, const double* in, const double* Ha, const double* Hb, double E, int32_t noa,
                            int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb);

// ------------------------------------------- one level apart: (ov|oo), (ov|vv)
void icci_sigma_alpha_down_hole(double* out, const double* Raa, const double* Rab, const double* in, int32_t noa,
                                int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb);
void icci_sigma_beta_down_hole(double* out, const double* Rbb, const double* Rab, const double* in, int32_t noa,
                               int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb);
void icci_sigma_alpha_up_hole(double* out, const double* Raa, const double* Rab, const double* in, int32_t noa,
                              int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb);
void icci_sigma_beta_up_hole(double* out, const double* Rbb, const double* Rab, const double* in, int32_t noa,
                             int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb);
void icci_sigma_alpha_down_particle(double* out, const double* Raa, const double* Rab, const double* in, int32_t noa,
                                    int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb);
void icci_sigma_beta_down_particle(double* out, const double* Rbb, const double* Rab, const double* in, int32_t noa,
                                   int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb);
void icci_sigma_alpha_up_particle(double* out, const double* Raa, const double* Rab, const double* in, int32_t noa,
                                  int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb);
void icci_sigma_beta_up_particle(double* out, const double* Rbb, const double* Rab, const double* in, int32_t noa,
                                 int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb);

// ------------------------------------------------ two levels apart, transfers
// (la, lb) names the higher block (level L).
void icci_sigma_alpha_down_double(double* out, const double* Raa, const double* in, int32_t noa, int32_t nob,
                                  int32_t nva, int32_t nvb, int32_t la, int32_t lb);
void icci_sigma_alpha_beta_down_double(double* out, const double* Rab, const double* in, int32_t noa, int32_t nob,
                                       int32_t nva, int32_t nvb, int32_t la, int32_t lb);
void icci_sigma_beta_down_double(double* out, const double* Rbb, const double* in, int32_t noa, int32_t nob,
                                 int32_t nva, int32_t nvb, int32_t la, int32_t lb);
void icci_sigma_alpha_up_double(double* out, const double* Raa, const double* in, int32_t noa, int32_t nob,
                                int32_t nva, int32_t nvb, int32_t la, int32_t lb);
void icci_sigma_alpha_beta_up_double(double* out, const double* Rab, const double* in, int32_t noa, int32_t nob,
                                     int32_t nva, int32_t nvb, int32_t la, int32_t lb);
void icci_sigma_beta_up_double(double* out, const double* Rbb, const double* in, int32_t noa, int32_t nob,
                               int32_t nva, int32_t nvb, int32_t la, int32_t lb);
// (la, lb) names the in block; the out block is (la+1, lb-1) or (la-1, lb+1).
void icci_sigma_beta_to_alpha(double* out, const double* Rab, const double* in, int32_t noa, int32_t nob,
                              int32_t nva, int32_t nvb, int32_t la, int32_t lb);
void icci_sigma_alpha_to_beta(double* out, const double* Rab, const double* in, int32_t noa, int32_t nob,
                              int32_t nva, int32_t nvb, int32_t la, int32_t lb);

// ------------------------------------------------------- within one block
void icci_sigma_same_hole_pairs(double* out, const double* Raa, const double* Rbb, const double* Rab,
                                const double* in, int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int32_t la,
                                int32_t lb);
void icci_sigma_same_particle_pairs(double* out, const double* Raa, const double* Rbb, const double* Rab,
                                    const double* in, int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int32_t la,
                                    int32_t lb);
void icci_sigma_same_hole_particle(double* out, const double* Raa, const double* Rbb, const double* Rab,
                                   const double* in, int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int32_t la,
                                   int32_t lb);

// ------------------------------------------------------------- whole vectors
struct UciIntegrals {
  const double *Ha, *Hb, *Raa, *Rbb, *Rab;
};
// Block table of a UciVector up to level n: start[L (n+1) + S] is the offset
// of block (L-S, S) (S = 0 .. n; entries with S > L unused). 64-bit.
void icci_uci_block_offsets(int64_t* start, int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int32_t n);
// s = H b over levels 0 .. L, relative to the reference energy.
void icci_uci_sigma_build(const double* b, double* s, int32_t L, const UciIntegrals& R, int32_t noa, int32_t nob,
                          int32_t nva, int32_t nvb, const int64_t* start, int32_t n);

// Davidson iterations in the space up to level L: on entry b_0 .. b_(ns-1)
// orthonormal with their sigma vectors and E[k] their Rayleigh quotients;
// on return the lowest ns Ritz vectors and values. b, s: 4 ns slots each.
// Returns 1 when converged, 0 when the iteration limit ended the level.
int32_t icci_uci_davidson(int32_t L, int32_t nstates, double** b, double** s, double* M, double* Y, double* E,
                          double* Eprev, double* g, const UciIntegrals& R, int32_t noa, int32_t nob, int32_t nva,
                          int32_t nvb, const int64_t* start, int32_t n);

// The UCI(n) driver: prints its tables; Estates receives the energies of
// the nstates states relative to Eref at the highest level (the singles
// energies when n is 1).
void icci_solve_uci(const double* Eref, const double* Ha, const double* Hb, const double* Raa, const double* Rbb,
                    const double* Rab, double* Estates, int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int32_t n,
                    int32_t nstates);
// The level of a theory name "UCI(n)", or 0 when it is not a positive number.
int32_t icci_uci_level(const char* theory);
// Stops with a message when a UCI(n) calculation cannot be laid out: a level
// below 1, more states than the singles space holds, or counts beyond int32.
void icci_uci_check(const char* theory, int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int32_t nstates);

}  // namespace kelvane
