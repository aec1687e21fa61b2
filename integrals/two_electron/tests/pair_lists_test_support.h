// Test support for the primitive-pair lists: hand-built AtomBasis blocks,
// direct evaluation of Gaussian shell functions and of Hermite expansions at
// points, and the pool set-up.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "integrals/angular/solid_harmonics.h"
#include "integrals/one_electron/tests/basis_builder.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "runtime/runtime.h"

namespace kelvane::pair_test {

using testing_basis::OwnedBasis;
using testing_basis::Shell;

inline void ensure_pool() {
  static bool made = false;
  if (!made) {
    mem_hook(nullptr, int64_t{512} << 20, 0);
    made = true;
  }
}

// Free bytes of the pool.
inline int64_t pool_free() {
  int64_t v = 0;
  mem_hook(&v, 0, 'm');
  return v;
}

// AtomBasis with the count of non-zero coefficients filled in.
inline std::unique_ptr<OwnedBasis> make_basis(std::vector<Shell> shells, bool normalise = true) {
  auto b = testing_basis::build(std::move(shells), normalise);
  int uses = 0;
  for (double c : b->coef) uses += c != 0.0;
  b->block.nuses = uses;
  return b;
}

// S_lm(r - C) exp(-alpha |r - C|^2).
inline double primitive_value(int l, int m, double alpha, const double* C, const double* r) {
  double point[kPointMonomialsSize] = {};
  point[1] = r[0] - C[0];
  point[2] = r[1] - C[1];
  point[3] = r[2] - C[2];
  double sh[100];
  ang_solid_harmonics(sh, point, l);
  const double r2 = point[1] * point[1] + point[2] * point[2] + point[3] * point[3];
  return sh[l * l + m] * std::exp(-alpha * r2);
}

// Component m of contracted shell s of an atom at C.
inline double shell_value(const AtomBasis& b, int s, int m, const double* C, const double* r) {
  double v = 0;
  for (int p = 0; p < b.nprim; ++p) {
    const double c = b.coef1[p * b.nshell + s];
    if (c != 0.0) v += c * primitive_value(b.shell_l[s], m, b.exponents[p], C, r);
  }
  return v;
}

// sum over t+u+v <= L of vec[index(t,u,v)] Lambda_tuv(r), Lambda_tuv the
// derivative of exp(-p |r - P|^2) with respect to P_x^t P_y^u P_z^v.
inline double hermite_value(const double* vec, int L, double p, const double* P, const double* r) {
  const int32_t* const* starts = nullptr;
  eri_cartesian_tables(&starts, nullptr, nullptr);
  double lam[3][24];
  for (int a = 0; a < 3; ++a) {
    const double u = std::sqrt(p) * (r[a] - P[a]);
    const double g = std::exp(-u * u);
    double h0 = 1, h1 = 2 * u, sp = std::sqrt(p);
    lam[a][0] = g;
    lam[a][1] = sp * h1 * g;
    double scale = sp;
    for (int n = 1; n < L; ++n) {
      const double h2 = 2 * u * h1 - 2 * n * h0;
      h0 = h1;
      h1 = h2;
      scale *= sp;
      lam[a][n + 1] = scale * h1 * g;
    }
  }
  double v = 0;
  int index = 0;
  for (int k = 0; k <= L; ++k)
    for (int c = 0; c < (k + 1) * (k + 2) / 2; ++c, ++index) {
      const int32_t* t = starts[k] + 3 * c;
      v += vec[index] * lam[0][t[0]] * lam[1][t[1]] * lam[2][t[2]];
    }
  return v;
}

// Value of K x vector of an orbital pair entry as a function: the common
// Coulomb factor 2 pi^(5/2) / (p sqrt p) of K divided out.
inline double entry_value(const PrimitivePair& e, const double* vec, const double* r) {
  const double p = e.exponent_sum;
  return e.prefactor * p * std::sqrt(p) / kEriTwoPi52 * hermite_value(vec, e.max_order, p, e.centre, r);
}

inline const double kPoints[4][3] = {
    {0.3, -0.2, 0.5}, {-0.4, 0.6, 0.1}, {0.9, 0.35, -0.7}, {0.05, -0.55, 1.2}};

}  // namespace kelvane::pair_test
