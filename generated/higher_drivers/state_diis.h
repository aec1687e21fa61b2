// The per-state DIIS history of the coupled-cluster state drivers and the
// Rayleigh-quotient residual step they share.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "generated/higher_drivers/frame.h"
#include "linalg/diis.h"
#include "linalg/print.h"
#include "linalg/vector.h"

namespace kelvane {

// The history of one state's DIIS: up to `cap` pairs of a vector and its
// residual (length n each) in cyclic slots, the products of the stored
// residuals by slot (only those of a new residual are formed), the packed
// matrix handed to the solver and the weights, in one pool block.
struct StateDiis {
  double *xh, *sh, *gram, *b, *w;
  int32_t cap, stored = 0, slot = 0;
  int64_t n;

  static int64_t doubles(int32_t cap, int64_t n) { return 2 * cap * n + 2 * int64_t{cap} * cap + cap; }
  StateDiis(GenPoolCarver& block, int32_t pairs, int64_t length) : cap(pairs), n(length) {
    xh = block.take(cap * n);
    sh = block.take(cap * n);
    gram = block.take(int64_t{cap} * cap);
    b = block.take(int64_t{cap} * cap);
    w = block.take(cap);
  }
  // Stores (X, S), prints `prefix` and the weights, and replaces X and S by
  // their combinations over the stored pairs.
  // (`show_b`: the packed matrix is printed first, after "A:".)
  template <class Dot>
  void step(double* X, double* S, Dot&& dot, const char* prefix, bool show_b = false) {
    const int32_t s = slot;
    vec_copy(xh + s * n, X, n);
    vec_copy(sh + s * n, S, n);
    if (stored < cap) ++stored;
    slot = (slot + 1) % cap;
    // <R_k, R_j> for k <= j, kept at gram[j cap + k].
    for (int32_t k = 0; k < stored; ++k) {
      const int32_t lo = k < s ? k : s, hi = k < s ? s : k;
      gram[hi * cap + lo] = dot(sh + lo * n, sh + hi * n);
    }
    for (int32_t j = 0; j < stored; ++j)
      for (int32_t k = 0; k <= j; ++k) b[j * (j + 1) / 2 + k] = gram[j * cap + k];
    la_diis_coefficients(b, w, stored);
    if (show_b) {
      std::puts("A:");
      vec_print_matrix(b, stored, 0, 0);
    }
    std::fputs(prefix, stdout);
    vec_print_matrix(w, 1, stored, 0);
    vec_fill(X, 0.0, n);
    vec_fill(S, 0.0, n);
    for (int32_t j = 0; j < stored; ++j) {
      vec_axpy(X, xh + j * n, w[j], n);
      vec_axpy(S, sh + j * n, w[j], n);
    }
  }
};

// E = <C,S> / <C,C>, S -= E C, and the iteration line with the norm of the
// residual, which is returned.
template <class Dot>
inline double residual_step(const double* C, double* S, int64_t n, Dot&& dot, int32_t pass, double* E) {
  *E = dot(C, S) / dot(C, C);
  vec_axpy(S, C, -*E, n);
  const double g = std::sqrt(dot(S, S));
  std::printf(" iter=%2d: E=%12.9lf, g=%10.8lf\n", pass, *E, g);
  std::fflush(stdout);
  return g;
}

}  // namespace kelvane
