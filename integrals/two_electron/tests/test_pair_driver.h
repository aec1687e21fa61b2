// Hand-built bases, a small molecule type and an integral-direct
// Coulomb-matrix driver written the way the Fock builders use the pair-list
// kernels (shared by the unit tests and the benchmark).
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "integrals/one_electron/tests/basis_builder.h"
#include "integrals/two_electron/pair_coulomb.h"
#include "integrals/two_electron/pair_density.h"
#include "integrals/two_electron/pair_list.h"
#include "runtime/runtime.h"

namespace kelvane::pair_testing {

using testing_basis::build;
using testing_basis::OwnedBasis;
using testing_basis::Shell;

// An atom with general contraction and shared exponents: two s shells over
// overlapping primitive sets, a p shell sharing its diffuse exponent with the
// s shells (a primitive used by several angular momenta), a d shell.
inline std::unique_ptr<OwnedBasis> spd_atom(double scale = 1.0) {
  const double s = scale;
  return build({{0, {8.0 * s, 1.9 * s, 0.45 * s}, {0.3, 0.6, 0.35}},
                {0, {1.9 * s, 0.45 * s}, {-0.4, 1.0}},
                {1, {2.3 * s, 0.45 * s}, {0.5, 0.6}},
                {2, {0.9 * s}, {1.0}}});
}

// A lighter atom: s and p only.
inline std::unique_ptr<OwnedBasis> sp_atom() {
  return build({{0, {3.4, 0.62, 0.17}, {0.15, 0.54, 0.44}}, {1, {0.8}, {1.0}}});
}

// H, STO-3G with zeta 1.24 (exponents scaled by zeta^2 = 1.5376).
inline std::unique_ptr<OwnedBasis> hydrogen_sto3g() {
  return build({testing_basis::s_shell_from_table({3.42525091, 0.62391373, 0.16885540},
                                                  {0.15432897, 0.53532814, 0.44463454})});
}

struct Atom {
  const AtomBasis* basis;
  double centre[3];
};

inline std::vector<int> function_offsets(const std::vector<Atom>& atoms) {
  std::vector<int> off(1, 0);
  for (const Atom& a : atoms) off.push_back(off.back() + a.basis->nfunc);
  return off;
}

// Cuts the (A, B) block (nB rows, nA columns) out of a full row-major matrix.
inline std::vector<double> cut_block(const std::vector<double>& M, int n, int off_a, int na, int off_b, int nb) {
  std::vector<double> blk(static_cast<size_t>(na) * nb);
  for (int b = 0; b < nb; ++b)
    for (int a = 0; a < na; ++a) blk[b * na + a] = M[static_cast<size_t>(off_b + b) * n + off_a + a];
  return blk;
}

// Reproducible pseudo-random symmetric matrix.
inline std::vector<double> symmetric_matrix(int n, unsigned seed) {
  std::vector<double> M(static_cast<size_t>(n) * n);
  unsigned x = seed;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) {
      x = x * 1664525u + 1013904223u;
      const double v = (static_cast<double>(x >> 8) / 16777216.0 - 0.5);
      M[i * n + j] = M[j * n + i] = v;
    }
  return M;
}

// One list of an atom pair with its density filled.
struct PairListHandle {
  PrimitivePair* list = nullptr;
  int32_t count = 0;
};

inline PairListHandle density_list(const Atom& a, const Atom& b, const double* density_block, double threshold,
                                   int extra = 0, int first_sets = 1, int second_sets = 1) {
  PairListHandle h;
  eri_atom_pair_primitives(&h.list, &h.count, a.centre, b.centre, a.basis, b.basis, extra, first_sets, second_sets,
                           threshold);
  if (h.count && density_block)
    eri_pair_density_hermite(h.list, nullptr, a.centre, b.centre, a.basis, b.basis, density_block, h.count, 1);
  return h;
}

inline void release(PairListHandle& h) {
  if (h.list) mem_release(h.list);
  h.list = nullptr;
}

// Integral-direct Coulomb matrix J(D) of a symmetric density (full row-major
// n x n): lists of every atom pair i >= j with the doubled off-diagonal
// blocks, one Coulomb call per unordered pair of lists (a separately built
// copy for the diagonal case), contraction of every list.
inline std::vector<double> coulomb_matrix(const std::vector<Atom>& atoms, const std::vector<double>& D,
                                          double threshold) {
  const std::vector<int> off = function_offsets(atoms);
  const int n = off.back();
  struct Pair {
    int a, b;  // atoms: A = a (first), B = b
    std::vector<double> density;
    PairListHandle h;
  };
  std::vector<Pair> pairs;
  for (int i = 0; i < static_cast<int>(atoms.size()); ++i)
    for (int j = 0; j <= i; ++j) {
      Pair p{i, j, cut_block(D, n, off[i], atoms[i].basis->nfunc, off[j], atoms[j].basis->nfunc), {}};
      if (i != j)
        for (double& v : p.density) v *= 2.0;
      pairs.push_back(std::move(p));
    }
  for (Pair& p : pairs) p.h = density_list(atoms[p.a], atoms[p.b], p.density.data(), threshold);
  for (size_t u = 0; u < pairs.size(); ++u) {
    Pair& q = pairs[u];
    if (!q.h.count) continue;
    for (size_t v = 0; v < u; ++v)
      eri_pair_list_coulomb(pairs[v].h.list, q.h.list, pairs[v].h.count, q.h.count, 1, 0, threshold);
    PairListHandle copy = density_list(atoms[q.a], atoms[q.b], q.density.data(), threshold);
    eri_pair_list_coulomb(q.h.list, copy.list, q.h.count, copy.count, 1, 1, threshold);
    release(copy);
  }
  std::vector<double> J(static_cast<size_t>(n) * n, 0.0);
  for (const Pair& p : pairs) {
    const int na = atoms[p.a].basis->nfunc, nb = atoms[p.b].basis->nfunc;
    std::vector<double> blk(static_cast<size_t>(na) * nb);
    eri_pair_potential_matrix(p.h.list, nullptr, atoms[p.a].centre, atoms[p.b].centre, atoms[p.a].basis,
                              atoms[p.b].basis, blk.data(), p.h.count, 1);
    for (int b = 0; b < nb; ++b)
      for (int a = 0; a < na; ++a) {
        J[static_cast<size_t>(off[p.b] + b) * n + off[p.a] + a] = blk[b * na + a];
        J[static_cast<size_t>(off[p.a] + a) * n + off[p.b] + b] = blk[b * na + a];
      }
  }
  for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) release(it->h);
  return J;
}

// Sum over the records of the dot products of first and second area, n(L) each.
inline double hermite_energy(const PairListHandle& h) {
  double e = 0;
  for (int k = 0; k < h.count; ++k) {
    const int n = (h.list[k].max_order + 1) * (h.list[k].max_order + 2) * (h.list[k].max_order + 3) / 6;
    for (int t = 0; t < n; ++t) e += h.list[k].first_area[t] * h.list[k].second_area[t];
  }
  return e;
}

// Coulomb interaction (rho_AB | rho_CD) of two fixed density blocks.
inline double pair_energy(const Atom& a, const Atom& b, const double* dab, const Atom& c, const Atom& d,
                          const double* dcd, double threshold = 0.0) {
  PairListHandle P = density_list(a, b, dab, threshold);
  PairListHandle Q = density_list(c, d, dcd, threshold);
  eri_pair_list_coulomb_mutual(P.list, Q.list, P.count, Q.count, 1, 0, threshold);
  const double e = hermite_energy(P);
  release(Q);
  release(P);
  return e;
}

inline double trace_product(const std::vector<double>& A, const std::vector<double>& B) {
  double s = 0;
  for (size_t i = 0; i < A.size(); ++i) s += A[i] * B[i];
  return s;
}

}  // namespace kelvane::pair_testing
