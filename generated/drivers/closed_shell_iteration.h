// Pieces shared by the closed-shell doubles drivers: their pool block of
// integral, density and amplitude arrays, the warning of a loop that reached
// its pass cap, and the DIIS history over doubles arrays.
#pragma once

#include <cstdint>

// gen_warn_not_converged and the watch of an amplitude iteration
#include "generated/setup/solver_limits.h"

namespace kelvane {

// One pool block, in order: Foo, Fvv, Doo, Dvv, Roooo, V (= Rvvoo), Rvovo,
// Rvvvv, Poooo, Pvvoo, Pvovo, Pvvvv, then three doubles arrays T, R, W.
struct GenR2Block {
  double *Foo, *Fvv, *Doo, *Dvv, *Roooo, *V, *Rvovo, *Rvvvv, *Poooo, *Pvvoo, *Pvovo, *Pvvvv, *T, *R, *W;
  int32_t no, nv;
  int64_t m;  // elements of a doubles array
};

// Takes the block and reads the records Foo, Fvv, Roooo, Rvvoo, Rvovo,
// Rvvvv (names in that order).
GenR2Block gen_r2_block_take(const char* const inputs[6], int32_t no, int32_t nv);
// Prints the header line, takes the block and sets T to the first-order
// amplitudes; prints " E2=..., T2=..." of (V,T) and sqrt((T,T)) with 12.8
// digits, or 16.12 when `wide`.
GenR2Block gen_r2_block_start(const char* header, const char* const inputs[6], int32_t no, int32_t nv, bool wide);
// The closed-shell pair form (X,Y) = sum (2 X(ab,ij) - X(ba,ij)) Y(ab,ij).
double gen_r2_form(const double* X, const double* Y, int32_t no, int32_t nv);
// R += the terms linear in X; flag 1 through the matrix-product kernel.
void gen_r2_linear_terms(const GenR2Block& b, int32_t flag, double* R, const double* X);
// Clears the six density pieces.
void gen_r2_block_clear_densities(const GenR2Block& b);
// Writes Doo, Dvv, Poooo, Pvvoo, Pvovo, Pvvvv to the six names in that order.
void gen_r2_block_write_densities(const GenR2Block& b, const char* const outputs[6]);

// Six amplitude and six residual slots of m doubles each, the packed matrix
// of residual products (closed-shell pair form) and the weights, in one pool
// block the caller takes with gen_r2_diis_doubles(m) doubles. The products of
// the stored residuals are kept so that each pass forms only those of the
// newest one.
struct GenR2Diis {
  static constexpr int32_t kSlots = 6;
  double* p = nullptr;  // slot k at p + k m
  double* r = nullptr;
  double* B = nullptr;  // packed, (l,k) with l <= k at l + k (k + 1) / 2
  double* c = nullptr;
  int64_t m = 0;
  int32_t no = 0, nv = 0;
  int32_t n = 0, s = 0;  // filled slots, slot written next
  double product[kSlots][kSlots] = {};
};

int64_t gen_r2_diis_doubles(int64_t m);
// Lays the history out over `block` and empties it.
void gen_r2_diis_start(GenR2Diis& d, double* block, int32_t no, int32_t nv);
// Stores the pair (X, R) in the next slot and replaces both by their
// extrapolation over the filled slots.
void gen_r2_diis_step(GenR2Diis& d, double* X, double* R);

}  // namespace kelvane
