// A small closed-shell model for the builder identities: No occupied and Nv
// virtual orbitals with random two-electron integrals of the full
// eight-fold permutational symmetry, written into the MO integral classes
// of the transformation, orbital energies in ascending order and an
// optional non-canonical Fock block Fvo.  Fast, and free of any SCF.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "correlation/residuals/tests/residual_test_support.h"

namespace kelvane::residual_test {

struct Model {
  Sizes s;
  int32_t N = 0;
  std::vector<double> g;  // (pq|rs), p fastest
  double eri(int32_t p, int32_t q, int32_t r, int32_t t) const {
    return g[p + N * (q + int64_t{N} * (r + int64_t{N} * t))];
  }
};

// Declares and fills the records; every other record of the closed-shell
// builders (declare_amplitude_records) and "ci.Uvo", "ci.Uvvoo", "ci.Vvo",
// "ci.Vvvoo" are declared too.
inline Model load_model(int32_t No, int32_t Nv, unsigned seed, double fock_scale) {
  scf_test::fresh_store();
  Model m;
  m.N = No + Nv;
  m.s = Sizes{m.N, 0, No, Nv};
  const int32_t N = m.N;
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-0.5, 0.5);
  std::vector<double> raw(int64_t{N} * N * N * N);
  for (double& x : raw) x = 0.2 * u(gen);
  m.g.assign(raw.size(), 0.0);
  auto at = [&](std::vector<double>& v, int p, int q, int r, int t) -> double& {
    return v[p + N * (q + int64_t{N} * (r + int64_t{N} * t))];
  };
  for (int p = 0; p < N; ++p)
    for (int q = 0; q < N; ++q)
      for (int r = 0; r < N; ++r)
        for (int t = 0; t < N; ++t) {
          const double v = at(raw, p, q, r, t) + at(raw, q, p, r, t) + at(raw, p, q, t, r) + at(raw, q, p, t, r) +
                           at(raw, r, t, p, q) + at(raw, t, r, p, q) + at(raw, r, t, q, p) + at(raw, t, r, q, p);
          at(m.g, p, q, r, t) = v / 8;
        }
  std::vector<double> eo(No), ev(Nv), F(int64_t{Nv} * No);
  for (double& e : eo) e = -1.0 + 0.5 * u(gen);
  for (double& e : ev) e = 0.8 + u(gen);
  std::sort(eo.begin(), eo.end());
  std::sort(ev.begin(), ev.end());
  for (double& f : F) f = fock_scale * u(gen);
  scf_test::declare("ci.eo", No);
  scf_test::declare("ci.ev", Nv);
  scf_test::declare("ci.Fvo", int64_t{Nv} * No);
  put("ci.eo", eo);
  put("ci.ev", ev);
  put("ci.Fvo", F);
  const int32_t o = 0, v = No;
  auto fill = [&](const char* name, int32_t n0, int32_t n1, int32_t n2, int32_t n3, int32_t f0, int32_t f1, int32_t f2,
                  int32_t f3, auto element) {
    ten_size_record(name, n0, n1, n2, n3, 1);
    std::vector<double> x(int64_t{n0} * n1 * n2 * n3);
    for (int32_t d = 0; d < n3; ++d)
      for (int32_t c = 0; c < n2; ++c)
        for (int32_t b = 0; b < n1; ++b)
          for (int32_t a = 0; a < n0; ++a)
            x[a + n0 * (b + int64_t{n1} * (c + int64_t{n2} * d))] = element(f0 + a, f1 + b, f2 + c, f3 + d);
    put(name, x);
  };
  // <pq|rs> = (pr|qs) in the storage order of each class.
  auto phys = [&](int32_t p, int32_t q, int32_t r, int32_t t) { return m.eri(p, r, q, t); };
  fill("ci.Roooo", No, No, No, No, o, o, o, o, phys);
  fill("ci.Rvooo", Nv, No, No, No, v, o, o, o, phys);
  fill("ci.Rvvoo", Nv, Nv, No, No, v, v, o, o, phys);
  fill("ci.Rvvvo", Nv, Nv, Nv, No, v, v, v, o, phys);
  fill("ci.Rvvvv", Nv, Nv, Nv, Nv, v, v, v, v, phys);
  // "ci.Rvovo"(a,b,i,j) = (ab|ij).
  fill("ci.Rvovo", Nv, Nv, No, No, v, v, o, o, [&](int32_t a, int32_t b, int32_t i, int32_t j) { return m.eri(a, b, i, j); });
  declare_amplitude_records(m.s);
  for (const char* r : {"ci.Uvo", "ci.Vvo"}) ten_size_record(r, Nv, No, 0, 0, 1);
  for (const char* r : {"ci.Uvvoo", "ci.Vvvoo"}) ten_size_record(r, Nv, Nv, No, No, 1);
  return m;
}

}  // namespace kelvane::residual_test
