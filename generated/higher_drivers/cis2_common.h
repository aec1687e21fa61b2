// What the CIS2 and CIS3 drivers share: the bordered zeroth-order CIS
// problem, the closed-shell second-order sigma of a (reference, singles)
// vector and the projection of sigma vectors onto the vectors they came
// from.
#pragma once

#include <cstdint>

namespace kelvane {

struct GenPoolCarver;

// The seven blocks without oooo and vvvv integrals (spin-orbital or
// closed-shell sizes): their total in doubles, and each taken from the pool
// in the order of `names` (Foo, Fvo, Fvv, Rvooo, Rvvoo, Rvovo, Rvvvo) and
// read whole.
enum GenBlock7 : int32_t { kG7oo, kG7vo, kG7vv, kG7vooo, kG7vvoo, kG7vovo, kG7vvvo };
int64_t gen_blocks7_doubles(int32_t no, int32_t nv);
void gen_take_blocks7(GenPoolCarver& pool, const char* const names[7], int32_t no, int32_t nv, double* F[7]);
// Reads the seven records again into the arrays (block 0 of the closed-shell
// Fock records).
void gen_read_blocks7(const char* const names[7], int32_t no, int32_t nv, double* const F[7]);

// H (packed, m = n + 1, reference first) = the packed n x n CIS matrix A
// bordered by a zero reference row and column; then its eigenvalues e
// (ascending) and eigenvectors (rows of V, m x m).
void gen_cis_bordered_zeroth_order(const double* A, double* H, double* V, double* e, int64_t n);

// The closed-shell blocks the second-order sigma reads (block 0 of the
// Fock records).
struct GenCis2ClosedBlocks {
  const double *Foo, *Fvo, *Fvv, *Rvooo, *Rvvoo, *Rvovo, *Rvvvo;
};

// Closed-shell second-order sigma of the vector x = (c0, singles) up to its
// final scaling: x[1 ..] is scaled in place by 1/sqrt 2 (the spin-adapted
// singles amplitudes c), sigma (m) is overwritten with the reference and
// singles terms of the first-order doubles U2 = solve(c0 Rvvoo + H c), which
// stays in U2 for the third-order terms; with `pair_terms` the two terms
// of c with the pair amplitudes T2 and Rvvoo (half weight each) are added.
// R2 is scratch. The caller adds its further singles terms and then calls
// gen_cis2_closed_sigma_finish.
void gen_cis2_closed_sigma(double* sigma, double* x, const GenCis2ClosedBlocks& b, const double* T2, double* U2,
                           double* R2, bool pair_terms, int32_t no, int32_t nv);
void gen_cis2_closed_sigma_finish(double* sigma, int32_t no, int32_t nv);

// H (packed, m x m) = beta H + alpha V S^T over the rows of V and of S:
// H(k,l) = v_k . s_l for k >= l.
void gen_cis_project(const double* V, const double* S, double* H, int64_t m, double alpha, double beta);

// Stops before any work unless 0 <= ie <= n (the reference and the n
// singles give n + 1 roots).
void gen_cis2_check_state(const char* label, int32_t ie, int64_t n);

}  // namespace kelvane
