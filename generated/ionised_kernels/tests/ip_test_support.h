// Shared pieces of the ionised-state kernel tests: the whole sigma of the
// one-hole and two-hole-one-particle terms in each flavour, on the blocks of
// the test fixture, and small dense helpers.
#pragma once

#include <cmath>
#include <vector>

#include "generated/ionised_kernels/ccsd_ionised_row.h"
#include "generated/ionised_kernels/ionised_kernels.h"
#include "generated/ionised_kernels/ionised_updates.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "linalg/eigen.h"

namespace kelvane::ip_test {

using namespace kelvane::block_fixture;
using Vec = std::vector<double>;

struct Pair {
  Vec x1, x2;
};

// Which of the four terms a call applies: bit 0 s1<-x1, 1 s1<-x2, 2 s2<-x1,
// 3 s2<-x2.
constexpr int kAllTerms = 15;

inline Pair s_sigma(const MoBlockSet& b, const Pair& x, int terms = kAllTerms, Pair s = {}) {
  const int no = b.no, nv = b.nv;
  if (s.x1.empty()) s.x1.assign(no, 0.0);
  if (s.x2.empty()) s.x2.assign(int64_t{nv} * no * no, 0.0);
  if (terms & 1) gk_s_ip_s1_x1(s.x1.data(), x.x1.data(), b.foo.data(), no);
  if (terms & 2) gk_s_ip_s1_x2(s.x1.data(), x.x2.data(), b.fvo.data(), b.rvooo.data(), no, nv);
  if (terms & 4) gk_s_ip_s2_x1(s.x2.data(), x.x1.data(), b.fvo.data(), b.rvooo.data(), no, nv);
  if (terms & 8)
    gk_s_ip_s2_x2(s.x2.data(), x.x2.data(), b.foo.data(), b.fvv.data(), b.roooo.data(), b.rvovo.data(), no, nv);
  return s;
}

inline Pair r_sigma(const MoBlockSet& b, const Pair& x, int terms = kAllTerms) {
  const int no = b.no, nv = b.nv;
  Pair s{Vec(no, 0.0), Vec(int64_t{nv} * no * no, 0.0)};
  if (terms & 1) gk_r_ip_s1_x1(s.x1.data(), x.x1.data(), b.foo.data(), no);
  if (terms & 2) gk_r_ip_s1_x2(s.x1.data(), x.x2.data(), b.fvo.data(), b.rvooo.data(), no, nv);
  if (terms & 4) gk_r_ip_s2_x1(s.x2.data(), x.x1.data(), b.fvo.data(), b.rvooo.data(), no, nv);
  if (terms & 8)
    gk_r_ip_s2_x2(s.x2.data(), x.x2.data(), b.foo.data(), b.fvv.data(), b.roooo.data(), b.rvovo.data(),
                  b.rvvoo.data(), no, nv);
  return s;
}

inline UIonised u_sigma(const MoBlockSetU& b, const UIonised& x, int terms = kAllTerms) {
  const Shape sh{b.noa, b.nob, b.nva, b.nvb};
  UIonised s = zero_u_ionised(sh);
  auto R = [&](int cls, int pair) { return b.r[cls][pair].data(); };
  enum { oooo, vooo, vvoo, vovo };
  if (terms & 1)
    gk_u_ip_s1_x1(s.x1a.data(), s.x1b.data(), x.x1a.data(), x.x1b.data(), b.foo[0].data(), b.foo[1].data(), sh.noa,
                  sh.nob);
  if (terms & 2)
    gk_u_ip_s1_x2(s.x1a.data(), s.x1b.data(), x.x2aa.data(), x.x2bb.data(), x.x2ab.data(), x.x2ba.data(),
                  b.fvo[0].data(), b.fvo[1].data(), R(vooo, kAa), R(vooo, kBb), R(vooo, kAb), R(vooo, kBa), sh.noa,
                  sh.nob, sh.nva, sh.nvb);
  if (terms & 4)
    gk_u_ip_s2_x1(s.x2aa.data(), s.x2bb.data(), s.x2ab.data(), s.x2ba.data(), x.x1a.data(), x.x1b.data(),
                  b.fvo[0].data(), b.fvo[1].data(), R(vooo, kAa), R(vooo, kBb), R(vooo, kAb), R(vooo, kBa), sh.noa,
                  sh.nob, sh.nva, sh.nvb);
  if (terms & 8)
    gk_u_ip_s2_x2(s.x2aa.data(), s.x2bb.data(), s.x2ab.data(), s.x2ba.data(), x.x2aa.data(), x.x2bb.data(),
                  x.x2ab.data(), x.x2ba.data(), b.foo[0].data(), b.foo[1].data(), b.fvv[0].data(), b.fvv[1].data(),
                  R(oooo, kAa), R(oooo, kBb), R(oooo, kAb), R(vovo, kAa), R(vovo, kBb), R(vovo, kAb), R(vovo, kBa),
                  R(vvoo, kAb), sh.noa, sh.nob, sh.nva, sh.nvb);
  return s;
}

// The spin-orbital coupled-cluster sigma with the singles: the blocks
// dressed by t1, then the doubles row; *e_singles (when given) receives the
// singles part of the ground-state energy.
inline Pair s_dressed_sigma(const MoBlockSet& b, const Vec& t1, const Vec& t2, const Pair& x,
                            double* e_singles = nullptr) {
  const int no = b.no, nv = b.nv;
  Vec store(s_ip_dressed_size(no, nv));
  const SIpDressed d = s_ip_dress(store.data(), t1.data(), b.foo.data(), b.fvo.data(), b.fvv.data(), b.roooo.data(),
                                  b.rvooo.data(), b.rvvoo.data(), b.rvovo.data(), b.rvvvo.data(), no, nv);
  Pair s{Vec(no), Vec(int64_t{nv} * no * no)};
  s_ip_ccsd_sigma(s.x1.data(), s.x2.data(), x.x1.data(), x.x2.data(), d, t2.data(), b.rvvoo.data(), no, nv);
  if (e_singles != nullptr) *e_singles = d.e_singles;
  return s;
}

// Weighted inner product of spin-orbital ionised vectors of ranks 1 .. n.
inline double s_inner(const std::vector<Vec>& x, const std::vector<Vec>& y) {
  const double w[4] = {1.0, 0.5, 1.0 / 12.0, 1.0 / 144.0};
  double s = 0.0;
  for (size_t r = 0; r < x.size(); ++r)
    for (size_t k = 0; k < x[r].size(); ++k) s += w[r] * x[r][k] * y[r][k];
  return s;
}

// Ascending eigenvalues of a dense symmetric n x n matrix (its lower triangle).
inline Vec symmetric_eigenvalues(const Vec& M, int n) {
  ensure_pool();
  Vec packed(int64_t{n} * (n + 1) / 2), V(int64_t{n} * n), e(n);
  for (int r = 0; r < n; ++r)
    for (int s = 0; s <= r; ++s) packed[int64_t{r} * (r + 1) / 2 + s] = M[r + int64_t{n} * s];
  la_eigen_symmetric(packed.data(), V.data(), e.data(), n);
  return e;
}

// Eigenvalues of H - E_ref over every determinant with one electron removed.
inline Vec oracle_cation_energies(const SpinOrbitalSystem& sys) {
  const auto basis = oracle::ionised_space(sys.no, sys.nv);
  const int n = static_cast<int>(basis.size());
  return symmetric_eigenvalues(oracle::normal_hamiltonian_matrix(sys.ints, sys.no, basis), n);
}

inline double max_gap(const Vec& x, const Vec& y) {
  if (x.size() != y.size()) return INFINITY;
  double d = 0.0;
  for (size_t k = 0; k < x.size(); ++k) d = std::fmax(d, std::fabs(x[k] - y[k]));
  return d;
}

}  // namespace kelvane::ip_test

namespace kelvane::ip_test {

// Positions of the canonical elements of distinct indices of a rank-r
// ionised array (virtual and occupied indices each strictly ascending).
inline std::vector<int64_t> canonical_positions(int r, int no, int nv) {
  std::vector<int64_t> out;
  const int64_t size = oracle::ionised_size(r, no, nv);
  int v[3], o[4];
  for (int64_t pos = 0; pos < size; ++pos) {
    oracle::ionised_indices(pos, r, no, nv, v, o);
    bool ok = true;
    for (int k = 1; k + 1 < r; ++k) ok = ok && v[k - 1] < v[k];
    for (int k = 1; k < r; ++k) ok = ok && o[k - 1] < o[k];
    if (ok) out.push_back(pos);
  }
  return out;
}

// The unit vector of one canonical element with all its signed images.
inline Vec unit_ionised(int r, int no, int nv, int64_t pos) {
  Vec x(oracle::ionised_size(r, no, nv), 0.0);
  x[pos] = 1.0;
  if (r == 2) gk_signed_fill_array_h2p1(x.data(), no, nv);
  if (r == 3) gk_signed_fill_array_h3p2(x.data(), no, nv);
  if (r == 4) gk_signed_fill_array_h4p3(x.data(), no, nv);
  return x;
}

// The matrix of a spin-orbital sigma over ranks 1 .. nr, column by column on
// the unit vectors of the canonical elements, in the weighted metric (the
// unit vectors are orthonormal in it). sigma(x, s) adds to cleared s.
template <class Sigma>
Vec ionised_matrix(int nr, int no, int nv, Sigma&& sigma) {
  std::vector<std::pair<int, int64_t>> basis;
  for (int r = 1; r <= nr; ++r)
    for (int64_t pos : canonical_positions(r, no, nv)) basis.push_back({r, pos});
  const int64_t n = static_cast<int64_t>(basis.size());
  Vec M(n * n, 0.0);
  for (int64_t c = 0; c < n; ++c) {
    std::vector<Vec> x(nr), s(nr);
    for (int r = 1; r <= nr; ++r) {
      x[r - 1].assign(oracle::ionised_size(r, no, nv), 0.0);
      s[r - 1].assign(oracle::ionised_size(r, no, nv), 0.0);
    }
    x[basis[c].first - 1] = unit_ionised(basis[c].first, no, nv, basis[c].second);
    sigma(x, s);
    for (int64_t q = 0; q < n; ++q) {
      std::vector<Vec> e(nr);
      for (int r = 1; r <= nr; ++r) e[r - 1].assign(oracle::ionised_size(r, no, nv), 0.0);
      e[basis[q].first - 1] = unit_ionised(basis[q].first, no, nv, basis[q].second);
      M[q + n * c] = s_inner(e, s);
    }
  }
  return M;
}

}  // namespace kelvane::ip_test

namespace kelvane::ip_test {

// Adds the spin-orbital sigma of rank `to` from amplitudes of rank `from`
// (1 to 4) to s; returns false for a pair the Hamiltonian does not couple.
inline bool s_term(const MoBlockSet& b, int from, int to, const Vec& x, Vec& s) {
  const int no = b.no, nv = b.nv;
  const double* X = x.data();
  double* S = s.data();
  switch (10 * to + from) {
    case 11: gk_s_ip_s1_x1(S, X, b.foo.data(), no); return true;
    case 12: gk_s_ip_s1_x2(S, X, b.fvo.data(), b.rvooo.data(), no, nv); return true;
    case 13: gk_s_ip_s1_x3(S, X, b.rvvoo.data(), no, nv); return true;
    case 21: gk_s_ip_s2_x1(S, X, b.fvo.data(), b.rvooo.data(), no, nv); return true;
    case 22: gk_s_ip_s2_x2(S, X, b.foo.data(), b.fvv.data(), b.roooo.data(), b.rvovo.data(), no, nv); return true;
    case 23: gk_s_ip_s2_x3(S, X, b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), no, nv); return true;
    case 24: gk_s_ip_s2_x4(S, X, b.rvvoo.data(), no, nv); return true;
    case 31: gk_s_ip_s3_x1(S, X, b.rvvoo.data(), no, nv); return true;
    case 32: gk_s_ip_s3_x2(S, X, b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), no, nv); return true;
    case 33:
      gk_s_ip_s3_x3(S, X, b.foo.data(), b.fvv.data(), b.roooo.data(), b.rvovo.data(), b.rvvvv.data(), no, nv);
      return true;
    case 34: gk_s_ip_s3_x4(S, X, b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), no, nv); return true;
    case 42: gk_s_ip_s4_x2(S, X, b.rvvoo.data(), no, nv); return true;
    case 43: gk_s_ip_s4_x3(S, X, b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), no, nv); return true;
    case 44:
      gk_s_ip_s4_x4(S, X, b.foo.data(), b.fvv.data(), b.roooo.data(), b.rvovo.data(), b.rvvvv.data(), no, nv);
      return true;
    default: return false;
  }
}

// The whole spin-orbital sigma over ranks 1 .. nr, in the drivers' order.
inline void s_sigma_all(const MoBlockSet& b, int nr, const std::vector<Vec>& x, std::vector<Vec>& s) {
  for (int to = 1; to <= nr; ++to)
    for (int from = 1; from <= nr; ++from) s_term(b, from, to, x[from - 1], s[to - 1]);
}

}  // namespace kelvane::ip_test
