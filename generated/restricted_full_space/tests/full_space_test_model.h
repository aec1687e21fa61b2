// A model system of the full-space method tests: a diagonally dominant
// core Hamiltonian, small integrals with the eight index symmetries, unit
// overlap, and start orbitals turned away from the unit vectors.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "generated/restricted_full_space/full_space_kernels.h"

namespace kelvane::full_space_test {

using Vec = std::vector<double>;

inline Vec random_vec(int64_t n, unsigned seed, double scale) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-scale, scale);
  Vec v(static_cast<size_t>(n));
  for (double& x : v) x = u(gen);
  return v;
}

struct Model {
  int32_t N;
  Vec S, H, V, C;
};

// H: diagonal -2, -1.6, ... plus small couplings; V: (pq|rs) with a positive
// Coulomb-like part on the diagonal pairs and small symmetric noise.
inline Model make_model(int32_t N, unsigned seed) {
  const int64_t n = N;
  Model m{N, Vec(n * n, 0.0), random_vec(n * n, seed, 0.05), Vec(n * n * n * n, 0.0), Vec()};
  for (int64_t p = 0; p < n; ++p) {
    m.S[p * n + p] = 1.0;
    for (int64_t q = 0; q < p; ++q) m.H[q * n + p] = m.H[p * n + q];
    m.H[p * n + p] = -2.0 + 0.4 * static_cast<double>(p);
  }
  const Vec noise = random_vec(n * n * n * n, seed + 1, 0.02);
  auto at = [n](int64_t p, int64_t q, int64_t r, int64_t s) { return p + n * (q + n * (r + n * s)); };
  for (int64_t p = 0; p < n; ++p)
    for (int64_t q = 0; q < n; ++q)
      for (int64_t r = 0; r < n; ++r)
        for (int64_t s = 0; s < n; ++s) {
          double x = (p == q && r == s) ? 0.4 + 0.1 * (p == r) : 0.0;
          x += 0.125 * (noise[at(p, q, r, s)] + noise[at(q, p, r, s)] + noise[at(p, q, s, r)] +
                        noise[at(q, p, s, r)] + noise[at(r, s, p, q)] + noise[at(s, r, p, q)] +
                        noise[at(r, s, q, p)] + noise[at(s, r, q, p)]);
          m.V[at(p, q, r, s)] = x;
        }
  // Start orbitals: the unit vectors turned by a few rotations.
  m.C.assign(n * n, 0.0);
  for (int64_t p = 0; p < n; ++p) m.C[p * n + p] = 1.0;
  const Vec K = random_vec(n * n, seed + 2, 0.15);
  oo_rotate_orbital_pairs(m.C.data(), m.C.data() + 2 * n, K.data(), N, 2, N - 2);
  return m;
}

// F = H + J(Da) + J(Db) - K(Dspin), every sum written out.
inline Vec fock(const Model& m, const Vec& Da, const Vec& Db, const Vec& Ds) {
  const int64_t n = m.N;
  Vec F = m.H;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < n; ++j)
      for (int64_t k = 0; k < n; ++k)
        for (int64_t l = 0; l < n; ++l) {
          const double ijkl = m.V[i + n * (j + n * (k + n * l))], ikjl = m.V[i + n * (k + n * (j + n * l))];
          F[i * n + j] += (Da[k * n + l] + Db[k * n + l]) * ijkl - Ds[k * n + l] * ikjl;
        }
  return F;
}

}  // namespace kelvane::full_space_test
