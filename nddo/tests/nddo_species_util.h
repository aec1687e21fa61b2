// Hand-made NDDO species for the matrix-element tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "nddo/nddo_data.h"

namespace kelvane {
namespace species_test {

// A species with shells l = 0..Lo (o) and 0..Lv (v), the same primitives for
// both sets, coefficients with the primitive normalisation folded in and
// every contraction normalised.
struct SpeciesSpec {
  int32_t Lo, Lv;
  std::vector<std::vector<double>> exps, co, cv;
  std::vector<int32_t> ne;
};

inline double primitive_norm(double a, int32_t l) {
  // S_lm r^l exp(-a r^2) normalised, S_lm = sqrt(2l+1) times the Racah form.
  double dfact = 1.0;
  for (int32_t k = 2 * l - 1; k > 1; k -= 2) dfact *= k;
  return std::pow(2.0 * a / M_PI, 0.75) * std::pow(4.0 * a, 0.5 * l) / std::sqrt(dfact * (2 * l + 1));
}

inline std::unique_ptr<NddoSpecies> make_species(const SpeciesSpec& spec) {
  auto s = std::make_unique<NddoSpecies>();
  std::memset(s.get(), 0, sizeof(NddoSpecies));
  s->Lo = spec.Lo;
  s->Lv = spec.Lv;
  s->no = (spec.Lo + 1) * (spec.Lo + 1);
  s->nv = spec.Lv < 0 ? 0 : (spec.Lv + 1) * (spec.Lv + 1);
  s->lcore = -1;
  s->ecp = -1;
  s->r0 = 1.0;
  // Every contracted function normalised.
  auto norm = [](const std::vector<double>& e, const std::vector<double>& c, int32_t l) {
    double s = 0.0;
    for (size_t i = 0; i < e.size(); ++i)
      for (size_t j = 0; j < e.size(); ++j)
        s += c[i] * c[j] * std::pow(2 * std::sqrt(e[i] * e[j]) / (e[i] + e[j]), l + 1.5);
    return s > 0.0 ? 1.0 / std::sqrt(s) : 0.0;
  };
  const int32_t L = std::max(spec.Lo, spec.Lv);
  for (int32_t l = 0; l <= L; ++l) {
    s->nprim[l] = static_cast<int32_t>(spec.exps[l].size());
    const double fo = l <= spec.Lo ? norm(spec.exps[l], spec.co[l], l) : 0.0;
    const double fv = l <= spec.Lv ? norm(spec.exps[l], spec.cv[l], l) : 0.0;
    for (size_t k = 0; k < spec.exps[l].size(); ++k) {
      const double a = spec.exps[l][k], n = primitive_norm(a, l);
      s->exponent[l][k] = a;
      if (l <= spec.Lo) s->co[l][k] = n * spec.co[l][k] * fo;
      if (l <= spec.Lv) s->cv[l][k] = n * spec.cv[l][k] * fv;
    }
  }
  for (int32_t l = 0; l <= spec.Lo; ++l) {
    s->ne[l] = l < static_cast<int32_t>(spec.ne.size()) ? spec.ne[l] : 0;
    s->nel += s->ne[l];
    s->eo[l] = -0.5 - 0.25 * l;
  }
  return s;
}

// Two test species: "X" with s, p o shells and an s, p, d v set; "Y" with an
// s o shell and an s v shell.
struct Fixture {
  std::unique_ptr<NddoSpecies> X, Y;
  Fixture() {
    X = make_species({1,
                      2,
                      {{0.4, 1.3, 5.0}, {0.35, 1.1}, {0.8}},
                      {{0.3, 0.5, 0.3}, {0.6, 0.5}, {0.0}},
                      {{-0.4, 0.2, 0.9}, {0.3, -0.8}, {1.0}},
                      {2, 4}});
    Y = make_species({0, 0, {{0.3, 1.6}}, {{0.6, 0.5}}, {{1.0, -0.7}}, {1}});
  }
};

// Derivative of f(x) in coordinate c by the four-point central rule (error
// of order h^4).
template <class F>
double derivative4(F&& f, const std::vector<double>& x, int32_t c, double h) {
  std::vector<double> y = x;
  auto at = [&](double d) {
    y[c] = x[c] + d;
    return f(y);
  };
  return (8.0 * (at(h) - at(-h)) - (at(2 * h) - at(-2 * h))) / (12.0 * h);
}

}  // namespace species_test
}  // namespace kelvane
