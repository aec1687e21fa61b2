// A model system of the full-space method tests: a diagonally dominant
// core Hamiltonian, small integrals with the eight index symmetries, unit
// overlap, and start orbitals turned away from the unit vectors.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/setup/amplitude_kernels.h"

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

// Orbital counts of a doubles test: N orbitals, Nc core, No occupied.
struct Counts {
  int32_t N, Nc, No;
};

// The four blocks of a residual, step or multiplier vector one after
// another: core-occupied, core-virtual and occupied-virtual rotations, then
// the doubles.
struct Layout {
  int64_t co, cv, ov, t2;
  int32_t No, Nv;
  int64_t total() const { return co + cv + ov + t2; }
  int64_t rotations() const { return co + cv + ov; }
};
inline Layout layout_of(const Counts& c) {
  const int32_t Nv = c.N - c.Nc - c.No;
  const int64_t ov = int64_t{c.No} * Nv;
  return {int64_t{c.Nc} * c.No, int64_t{c.Nc} * Nv, ov, ov * ov, c.No, Nv};
}

// Pair symmetry t(i,j,a,b) = t(j,i,b,a) on the doubles block.
inline void pair_symmetrise(double* t, int32_t No, int32_t Nv) {
  for (int32_t i = 0; i < No; ++i)
    for (int32_t j = 0; j < No; ++j)
      for (int32_t a = 0; a < Nv; ++a)
        for (int32_t b = 0; b < Nv; ++b) {
          double& x = t[((i * No + j) * Nv + a) * Nv + b];
          double& y = t[((j * No + i) * Nv + b) * Nv + a];
          const double m = 0.5 * (x + y);
          x = m;
          y = m;
        }
}

inline Vec random_blocks(const Layout& l, unsigned seed, double scale) {
  Vec x = random_vec(l.total(), seed, scale);
  pair_symmetrise(x.data() + l.rotations(), l.No, l.Nv);
  return x;
}

// <U, Y> = sum of the rotation blocks + 2 E(U2, Y2).
inline double inner(const Vec& U, const Vec& Y, const Layout& l) {
  double s = 0.0;
  for (int64_t k = 0; k < l.rotations(); ++k) s += U[k] * Y[k];
  double e = 0.0;
  if (l.t2 > 0) gk_r_amp_t2_energy(U.data() + l.rotations(), Y.data() + l.rotations(), &e, l.No, l.Nv);
  return s + 2.0 * e;
}

// Orbitals rotated by t times the angles of x, as the driver applies a step.
inline Vec rotated(const Vec& C, const Vec& x, double t, const Counts& c) {
  const Layout l = layout_of(c);
  Vec out = C, angles(x.begin(), x.begin() + l.rotations());
  for (double& a : angles) a *= t;
  const int64_t n = c.N;
  double* Cc = out.data();
  double* Co = Cc + c.Nc * n;
  double* Cv = Co + c.No * n;
  oo_rotate_orbital_pairs(Cc, Co, angles.data(), c.N, c.Nc, c.No);
  oo_rotate_orbital_pairs(Cc, Cv, angles.data() + l.co, c.N, c.Nc, l.Nv);
  oo_rotate_orbital_pairs(Co, Cv, angles.data() + l.co + l.cv, c.N, c.No, l.Nv);
  return out;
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
