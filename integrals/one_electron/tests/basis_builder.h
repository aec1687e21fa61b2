// Test helper: builds an AtomBasis block by hand from contracted shells, with
// the data model of the basis record (distinct exponents ascending, shells
// grouped by ascending l, primitive-major coefficient matrix, per-primitive
// angular-momentum range), each shell normalised in the overlap metric.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "molecule/basis.h"

namespace kelvane::testing_basis {

struct Shell {
  int l;
  std::vector<double> exponents;
  std::vector<double> coefficients;  // of the plain primitives, before normalisation
};

struct OwnedBasis {
  AtomBasis block{};
  std::vector<int32_t> prim_lmax, prim_lmin, shell_l, shell_offset, shells_per_l, first_shell_of_l;
  std::vector<double> exponents, coef;
};

// Radial norm of S_lm exp(-a r^2) S_lm exp(-b r^2): 2 pi Gamma(l + 3/2) / (a + b)^(l + 3/2).
inline double norm_integral(int l, double a, double b) {
  return 2 * M_PI * std::tgamma(l + 1.5) / std::pow(a + b, l + 1.5);
}

inline std::unique_ptr<OwnedBasis> build(std::vector<Shell> shells, bool normalise = true) {
  auto ob = std::make_unique<OwnedBasis>();
  std::stable_sort(shells.begin(), shells.end(), [](const Shell& x, const Shell& y) { return x.l < y.l; });
  for (const Shell& s : shells)
    for (double e : s.exponents)
      if (std::find(ob->exponents.begin(), ob->exponents.end(), e) == ob->exponents.end()) ob->exponents.push_back(e);
  std::sort(ob->exponents.begin(), ob->exponents.end());
  const int P = static_cast<int>(ob->exponents.size());
  const int S = static_cast<int>(shells.size());
  int L = 0;
  for (const Shell& s : shells) L = std::max(L, s.l);
  ob->coef.assign(static_cast<size_t>(P) * S, 0.0);
  ob->shells_per_l.assign(L + 1, 0);
  ob->first_shell_of_l.assign(L + 2, 0);
  ob->shell_offset.assign(S + 1, 0);
  for (int s = 0; s < S; ++s) {
    const Shell& sh = shells[s];
    ob->shell_l.push_back(sh.l);
    ob->shell_offset[s + 1] = ob->shell_offset[s] + 2 * sh.l + 1;
    ++ob->shells_per_l[sh.l];
    double N = 0;
    for (size_t p = 0; p < sh.exponents.size(); ++p)
      for (size_t q = 0; q < sh.exponents.size(); ++q)
        N += sh.coefficients[p] * sh.coefficients[q] * norm_integral(sh.l, sh.exponents[p], sh.exponents[q]);
    const double f = normalise ? 1 / std::sqrt(N) : 1.0;
    for (size_t p = 0; p < sh.exponents.size(); ++p) {
      const int pi = static_cast<int>(std::find(ob->exponents.begin(), ob->exponents.end(), sh.exponents[p]) -
                                      ob->exponents.begin());
      ob->coef[static_cast<size_t>(pi) * S + s] = sh.coefficients[p] * f;
    }
  }
  for (int l = 0; l <= L; ++l) ob->first_shell_of_l[l + 1] = ob->first_shell_of_l[l] + ob->shells_per_l[l];
  for (int p = 0; p < P; ++p) {
    int hi = 0, lo = L;
    for (int s = 0; s < S; ++s)
      if (ob->coef[static_cast<size_t>(p) * S + s] != 0.0) {
        hi = std::max(hi, ob->shell_l[s]);
        lo = std::min(lo, ob->shell_l[s]);
      }
    if (lo < hi) lo = 0;
    ob->prim_lmax.push_back(hi);
    ob->prim_lmin.push_back(lo);
  }
  AtomBasis& b = ob->block;
  b.lmax = L;
  b.nprim = P;
  b.nshell = S;
  b.nfunc = ob->shell_offset[S];
  b.prim_lmax = ob->prim_lmax.data();
  b.prim_lmin = ob->prim_lmin.data();
  b.shell_l = ob->shell_l.data();
  b.shell_offset = ob->shell_offset.data();
  b.shells_per_l = ob->shells_per_l.data();
  b.first_shell_of_l = ob->first_shell_of_l.data();
  b.exponents = ob->exponents.data();
  b.coef1 = b.coef1_alias = ob->coef.data();
  return ob;
}

// A contracted shell of normalised primitives (coefficients as printed in
// basis-set tables for s functions): d_p (2 a_p / pi)^(3/4).
inline Shell s_shell_from_table(const std::vector<double>& exps, const std::vector<double>& d) {
  Shell s{0, exps, {}};
  for (size_t p = 0; p < exps.size(); ++p) s.coefficients.push_back(d[p] * std::pow(2 * exps[p] / M_PI, 0.75));
  return s;
}

// A double-zeta-with-polarisation carbon-like atom: 3 s, 2 p, 1 d shells over
// 9 s and 4 p primitives (the s primitives shared by the s shells); the
// benchmarks time the kernels on it.
inline std::unique_ptr<OwnedBasis> carbon_dzp() {
  const std::vector<double> se = {6665.0, 1000.0, 228.0, 64.71, 21.06, 7.495, 2.797, 0.5215, 0.1596};
  const std::vector<double> pe = {9.439, 2.002, 0.5456, 0.1517};
  return build({{0, se, {0.000692, 0.005329, 0.027077, 0.101718, 0.27474, 0.448564, 0.285074, 0.015204, -0.003191}},
                {0, se, {-0.000146, -0.001154, -0.005725, -0.023312, -0.063955, -0.149981, -0.127262, 0.544529, 0.580496}},
                {0, {0.1596}, {1.0}},
                {1, pe, {0.038109, 0.20948, 0.508557, 0.468842}},
                {1, {0.1517}, {1.0}},
                {2, {0.55}, {1.0}}});
}

}  // namespace kelvane::testing_basis
