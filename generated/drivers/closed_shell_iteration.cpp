// Cap warning and DIIS history of the closed-shell doubles drivers.
#include "generated/drivers/closed_shell_iteration.h"

#include <cmath>
#include <cstdio>

#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/closed_shell_matrix_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "linalg/diis.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

// Carves one pool block into the integral, density and amplitude arrays of a closed-shell doubles
// driver, and keeps a six-slot DIIS history beside it. gen_r2_block_start builds on
// gen_r2_block_take, then forms the first amplitudes in T from V and the Fock blocks. The history
// has its own storage: gen_r2_diis_start must run before the first gen_r2_diis_step, which
// overwrites the caller's X and R.
GenR2Block gen_r2_block_take(const char* const inputs[6], int32_t no, int32_t nv) {
  const int64_t o = no, v = nv, m = v * v * o * o, o4 = o * o * o * o, v4 = v * v * v * v;
  GenR2Block b{};
  b.no = no;
  b.nv = nv;
  b.m = m;
  // Four Fock-sized arrays, two each of o4 and v4, and seven of m. With no = 2 and nv = 3, m = 36
  // and the total is 26 + 194 + 252 = 472 doubles; W starts at 436 and ends the block. A new array
  // must change both this sum and the offsets below.
  b.Foo = mem_take(2 * (o * o + v * v) + 2 * (o4 + v4) + 7 * m);
  b.Fvv = b.Foo + o * o;
  b.Doo = b.Fvv + v * v;
  b.Dvv = b.Doo + o * o;
  b.Roooo = b.Dvv + v * v;
  b.V = b.Roooo + o4;
  b.Rvovo = b.V + m;
  b.Rvvvv = b.Rvovo + m;
  b.Poooo = b.Rvvvv + v4;
  b.Pvvoo = b.Poooo + o4;
  b.Pvovo = b.Pvvoo + m;
  b.Pvvvv = b.Pvovo + m;
  b.T = b.Pvvvv + v4;
  b.R = b.T + m;
  b.W = b.R + m;
  double* const to[6] = {b.Foo, b.Fvv, b.Roooo, b.V, b.Rvovo, b.Rvvvv};
  const int64_t sizes[6] = {o * o, v * v, o4, m, m, v4};
  for (int k = 0; k < 6; ++k) rec_read(inputs[k], 0, to[k], 8 * sizes[k]);
  return b;
}

GenR2Block gen_r2_block_start(const char* header, const char* const inputs[6], int32_t no, int32_t nv, bool wide) {
  std::puts(header);
  std::fflush(stdout);
  const GenR2Block b = gen_r2_block_take(inputs, no, nv);
  // The update adds to T, so it must start from zero to leave the first-order amplitudes.
  vec_fill(b.T, 0.0, b.m);
  gk_r_amp_t2_update(b.T, b.V, b.Foo, b.Fvv, 0.0, no, nv);
  const double e2 = gen_r2_form(b.V, b.T, no, nv), t2 = std::sqrt(gen_r2_form(b.T, b.T, no, nv));
  if (wide)
    std::printf(" E2=%16.12lf, T2=%16.12lf\n", e2, t2);
  else
    std::printf(" E2=%12.8lf, T2=%12.8lf\n", e2, t2);
  std::fflush(stdout);
  return b;
}

double gen_r2_form(const double* X, const double* Y, int32_t no, int32_t nv) {
  double x = 0.0;
  gk_r_amp_t2_energy(X, Y, &x, no, nv);
  return x;
}

void gen_r2_linear_terms(const GenR2Block& b, int32_t flag, double* R, const double* X) {
  if (flag == 1)
    gk_r_ci_r2_t2_mm(R, X, b.Foo, b.Fvv, b.Roooo, b.Rvovo, b.V, b.Rvvvv, b.no, b.nv);
  else
    gk_r_ci_r2_t2(R, X, b.Foo, b.Fvv, b.Roooo, b.Rvovo, b.V, b.Rvvvv, b.no, b.nv);
}

void gen_r2_block_clear_densities(const GenR2Block& b) {
  const int64_t o = b.no, v = b.nv;
  // Two fills reach all six pieces because Doo, Dvv and Poooo through Pvvvv are contiguous.
  // Reordering the block would make them clear integrals instead.
  vec_fill(b.Doo, 0.0, o * o + v * v);
  vec_fill(b.Poooo, 0.0, o * o * o * o + 2 * b.m + v * v * v * v);
}

void gen_r2_block_write_densities(const GenR2Block& b, const char* const outputs[6]) {
  const int64_t o = b.no, v = b.nv;
  const double* const from[6] = {b.Doo, b.Dvv, b.Poooo, b.Pvvoo, b.Pvovo, b.Pvvvv};
  const int64_t sizes[6] = {o * o, v * v, o * o * o * o, b.m, b.m, v * v * v * v};
  for (int k = 0; k < 6; ++k) rec_write(outputs[k], 0, from[k], 8 * sizes[k]);
}

// The 42 are 36 doubles for B and 6 for the weights c.
int64_t gen_r2_diis_doubles(int64_t m) { return 2 * GenR2Diis::kSlots * m + 42; }

void gen_r2_diis_start(GenR2Diis& d, double* block, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv;
  d.m = v * v * o * o;
  d.no = no;
  d.nv = nv;
  d.p = block;
  d.r = d.p + GenR2Diis::kSlots * d.m;
  d.B = d.r + GenR2Diis::kSlots * d.m;
  d.c = d.B + 36;
  // The product table needs no clearing: a step reads only entries among filled slots, and each
  // was written when the later of its two slots was filled.
  d.n = 0;
  d.s = 0;
}

void gen_r2_diis_step(GenR2Diis& d, double* X, double* R) {
  const int64_t m = d.m;
  const int32_t slot = d.s;
  vec_copy(d.p + slot * m, X, m);
  vec_copy(d.r + slot * m, R, m);
  if (d.n < GenR2Diis::kSlots) ++d.n;
  // The slots form a ring: after slot 5 comes slot 0, so the seventh call replaces the oldest pair
  // while n stays 6.
  d.s = d.s + 1 < GenR2Diis::kSlots ? d.s + 1 : 0;
  // Only the products with the newest residual change.
  for (int32_t k = 0; k < d.n; ++k) {
    double x = 0.0;
    gk_r_amp_t2_energy(d.r + k * m, d.r + slot * m, &x, d.no, d.nv);
    d.product[k][slot] = d.product[slot][k] = x;
  }
  // Repacks the whole triangle from the product table; (l,k) = (1,2) lands at 1 + 2 * 3 / 2 = 4.
  for (int32_t k = 0; k < d.n; ++k)
    for (int32_t l = 0; l <= k; ++l) d.B[l + k * (k + 1) / 2] = d.product[l][k];
  la_diis_coefficients(d.B, d.c, d.n);
  // X and R can be cleared because their values are already in the slots. Both are rebuilt with
  // the same weights, so R stays the matching combination of residuals.
  vec_fill(X, 0.0, m);
  vec_fill(R, 0.0, m);
  for (int32_t k = 0; k < d.n; ++k) {
    vec_axpy(X, d.p + k * m, d.c[k], m);
    vec_axpy(R, d.r + k * m, d.c[k], m);
  }
}

}  // namespace kelvane
