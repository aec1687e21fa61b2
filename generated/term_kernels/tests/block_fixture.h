// Test fixture of the generated engines: molecular-orbital blocks in the
// MoBlockSet layout of the three flavours, all cut from one spin-orbital
// system whose Hamiltonian the determinant oracle also knows.
//
// The system. A random two-electron set (mu nu|la ka) over n spatial
// functions (the oracle's random integrals) is transformed to alpha and to
// beta orbitals by two different rotations Ca and Cb (the same one for a
// closed shell). The spin orbitals are numbered as the spin-orbital flavour
// numbers them: occupied alpha, occupied beta, virtual alpha, virtual beta;
// (pq|rs) vanishes unless p, q and r, s have equal spins. The Fock matrix is
// chosen (gapped: occupied diagonal near -1.6 .. -0.8, virtual from 0.5 up;
// small non-diagonal oo and vv elements unless asked diagonal; Fvo != 0) and
// the one-electron h is what makes it the Fock matrix of the reference,
// h = F - sum_k [(pq|kk) - (pk|kq)], so the blocks and the oracle describe
// the same determinants.
//
// Conventions fixed here once, for every generated-engine test:
//   spin orbitals  X(p,q,r,s) = <pq||rs> = (pr|qs) - (qr|ps);
//   plain blocks   R(p,q,r,s) = <pq|rs> = (pr|qs), so Rvovo(a,i,b,j) = (ab|ij)
//                  and Rvvoo(a,b,i,j) = (ai|bj);
//   unrestricted   spin pair "xy": positions 1, 3 of spin x, 2, 4 of spin y;
//                  aa and bb antisymmetrised, ab and ba plain.
// A generic spin-orbital system without spin structure is Shape{no, 0, nv, 0}
// (one species; the oracle sees it with beta count 0).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "correlation/ci/tests/determinant_oracle.h"
#include "generated/quad_kernels/signed_fill.h"
#include "generated/setup/mo_block_set.h"
#include "runtime/runtime.h"

namespace kelvane::block_fixture {

namespace oracle = kelvane::ci_oracle;

// A memory pool for the kernels and solvers that take scratch (created once).
inline void ensure_pool() {
  static const bool made = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)made;
}

struct Shape {
  int noa = 0, nob = 0, nva = 0, nvb = 0;
  int no() const { return noa + nob; }
  int nv() const { return nva + nvb; }
};

struct SpinOrbitalSystem {
  Shape shape;
  int no = 0, nv = 0;
  std::vector<int> spin;   // per spin orbital: 0 alpha, 1 beta
  oracle::Integrals ints;  // h and (pq|rs) over the no + nv spin orbitals
  std::vector<double> fock;  // (no+nv)^2, F(p,q) at p + n q
  double eref = 0.0;

  int n() const { return no + nv; }
  // Spin-orbital number of occupied (or virtual) orbital k of spin s.
  int occ(int s, int k) const { return s ? shape.noa + k : k; }
  int vir(int s, int c) const { return no + (s ? shape.nva + c : c); }
  double f(int p, int q) const { return fock[p + static_cast<int64_t>(n()) * q]; }
  double plain(int p, int q, int r, int s) const { return ints.two(p, r, q, s); }  // <pq|rs>
  double anti(int p, int q, int r, int s) const { return ints.two(p, r, q, s) - ints.two(q, r, p, s); }
};

inline int64_t size4(const int64_t e[4]) { return e[0] * e[1] * e[2] * e[3]; }

// Orthonormal columns of I + 0.3 R (modified Gram-Schmidt), n x n, column-major.
inline std::vector<double> rotation(int n, uint64_t seed) {
  oracle::Random g(seed);
  std::vector<double> c(static_cast<size_t>(n) * n);
  for (int q = 0; q < n; ++q)
    for (int p = 0; p < n; ++p) c[p + n * q] = (p == q ? 1.0 : 0.0) + 0.3 * g.next();
  for (int q = 0; q < n; ++q) {
    for (int r = 0; r < q; ++r) {
      double d = 0.0;
      for (int p = 0; p < n; ++p) d += c[p + n * r] * c[p + n * q];
      for (int p = 0; p < n; ++p) c[p + n * q] -= d * c[p + n * r];
    }
    double norm = 0.0;
    for (int p = 0; p < n; ++p) norm += c[p + n * q] * c[p + n * q];
    norm = std::sqrt(norm);
    for (int p = 0; p < n; ++p) c[p + n * q] /= norm;
  }
  return c;
}

// The chosen Fock matrix of one spin over its no + nv orbitals.
inline std::vector<double> target_fock(int no, int nv, uint64_t seed, bool diagonal) {
  const int m = no + nv;
  oracle::Random g(seed);
  std::vector<double> f(static_cast<size_t>(m) * m, 0.0);
  for (int q = 0; q < m; ++q)
    for (int p = 0; p <= q; ++p) {
      const bool po = p < no, qo = q < no;
      double x;
      if (p == q) x = po ? -1.6 + 0.2 * p : 0.5 + 0.25 * (p - no);
      else if (po != qo) x = 0.08 * g.next();
      else x = diagonal ? 0.0 : 0.06 * g.next();
      f[p + m * q] = f[q + m * p] = x;
    }
  return f;
}

// closed: alpha and beta share orbitals and Fock matrix (noa = nob, nva = nvb
// required). diagonal: Foo and Fvv diagonal (Fvo stays non-zero).
inline SpinOrbitalSystem make_system(Shape shape, uint64_t seed, bool closed = false, bool diagonal = false) {
  SpinOrbitalSystem sys;
  sys.shape = shape;
  sys.no = shape.no();
  sys.nv = shape.nv();
  const int n = sys.n();
  const int na = shape.noa + shape.nva, nb = shape.nob + shape.nvb;
  const int nbas = na > nb ? na : nb;
  const oracle::Integrals ao = oracle::random_integrals(nbas, seed);
  const std::vector<double> ca = rotation(nbas, seed + 1), cb = closed ? ca : rotation(nbas, seed + 2);
  const std::vector<double> fa = target_fock(shape.noa, shape.nva, seed + 3, diagonal);
  const std::vector<double> fb = closed ? fa : target_fock(shape.nob, shape.nvb, seed + 4, diagonal);

  // Spin orbital -> (spin, orbital within its spin's list).
  sys.spin.assign(n, 0);
  std::vector<int> orbital(n);
  for (int s = 0; s < 2; ++s) {
    const int no_s = s ? shape.nob : shape.noa, nv_s = s ? shape.nvb : shape.nva;
    for (int k = 0; k < no_s; ++k) sys.spin[sys.occ(s, k)] = s, orbital[sys.occ(s, k)] = k;
    for (int c = 0; c < nv_s; ++c) sys.spin[sys.vir(s, c)] = s, orbital[sys.vir(s, c)] = no_s + c;
  }
  std::vector<double> cso(static_cast<size_t>(nbas) * n);
  for (int p = 0; p < n; ++p)
    for (int mu = 0; mu < nbas; ++mu) cso[mu + nbas * p] = (sys.spin[p] ? cb : ca)[mu + nbas * orbital[p]];

  // (pq|rs) over spin orbitals by four quarter transformations.
  const int64_t N = n, B = nbas;
  std::vector<double> full(B * B * B * B);
  for (int a = 0; a < nbas; ++a)
    for (int b = 0; b < nbas; ++b)
      for (int c = 0; c < nbas; ++c)
        for (int d = 0; d < nbas; ++d) full[a + B * (b + B * (c + B * d))] = ao.two(a, b, c, d);
  // Each step transforms the fastest index and moves it last.
  std::vector<double> cur = full;
  int64_t ext[4] = {B, B, B, B};
  for (int step = 0; step < 4; ++step) {
    const int64_t rest = ext[1] * ext[2] * ext[3];
    std::vector<double> next(N * rest, 0.0);
    for (int64_t r = 0; r < rest; ++r)
      for (int p = 0; p < n; ++p) {
        double s = 0.0;
        for (int mu = 0; mu < nbas; ++mu) s += cso[mu + nbas * p] * cur[mu + ext[0] * r];
        next[r + rest * p] = s;
      }
    cur.swap(next);
    ext[0] = ext[1], ext[1] = ext[2], ext[2] = ext[3], ext[3] = N;
  }
  sys.ints.n = n;
  const int64_t l = N * (N + 1) / 2;
  sys.ints.v.assign(l * (l + 1) / 2, 0.0);
  sys.ints.h.assign(l, 0.0);
  for (int p = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q)
      for (int r = 0; r < n; ++r)
        for (int s = 0; s <= r; ++s) {
          const bool allowed = sys.spin[p] == sys.spin[q] && sys.spin[r] == sys.spin[s];
          sys.ints.v[oracle::packed(oracle::packed(p, q), oracle::packed(r, s))] =
              allowed ? cur[p + N * (q + N * (r + N * s))] : 0.0;
        }

  // Fock matrix and the h that produces it.
  sys.fock.assign(N * N, 0.0);
  for (int p = 0; p < n; ++p)
    for (int q = 0; q < n; ++q) {
      if (sys.spin[p] != sys.spin[q]) continue;
      const int s = sys.spin[p];
      const int m = s ? nb : na;
      sys.fock[p + N * q] = (s ? fb : fa)[orbital[p] + m * orbital[q]];
    }
  for (int p = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q) {
      double g = 0.0;
      for (int k = 0; k < sys.no; ++k) g += sys.ints.two(p, q, k, k) - sys.ints.two(p, k, k, q);
      sys.ints.h[oracle::packed(p, q)] = sys.f(p, q) - g;
    }
  sys.eref = 0.0;
  for (int k = 0; k < sys.no; ++k) {
    sys.eref += sys.ints.one(k, k);
    for (int m = 0; m < sys.no; ++m) sys.eref += 0.5 * (sys.ints.two(k, k, m, m) - sys.ints.two(k, m, m, k));
  }
  return sys;
}

// One piece of a one-species system's Hamiltonian, for checking terms block
// by block: piece 0 keeps only the virtual-occupied Fock elements (no
// two-electron part); piece m = 1 .. 3 keeps only the two-electron integrals
// with exactly m virtual indices, with h chosen so that the Fock matrix is
// zero. The reference energy is recomputed.
inline SpinOrbitalSystem one_piece(const SpinOrbitalSystem& sys, int piece) {
  SpinOrbitalSystem x = sys;
  const int n = sys.n();
  const int64_t N = n;
  for (int p = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q)
      for (int r = 0; r < n; ++r)
        for (int s = 0; s <= r; ++s) {
          const int virtuals = (p >= sys.no) + (q >= sys.no) + (r >= sys.no) + (s >= sys.no);
          if (piece == 0 || virtuals != piece) x.ints.v[oracle::packed(oracle::packed(p, q), oracle::packed(r, s))] = 0.0;
        }
  for (int p = 0; p < n; ++p)
    for (int q = 0; q < n; ++q) {
      const bool vo = (p >= sys.no) != (q >= sys.no);
      x.fock[p + N * q] = piece == 0 && vo ? sys.f(p, q) : 0.0;
    }
  for (int p = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q) {
      double g = 0.0;
      for (int k = 0; k < sys.no; ++k) g += x.ints.two(p, q, k, k) - x.ints.two(p, k, k, q);
      x.ints.h[oracle::packed(p, q)] = x.f(p, q) - g;
    }
  x.eref = 0.0;
  for (int k = 0; k < sys.no; ++k) {
    x.eref += x.ints.one(k, k);
    for (int m = 0; m < sys.no; ++m) x.eref += 0.5 * (x.ints.two(k, k, m, m) - x.ints.two(k, m, m, k));
  }
  return x;
}

// ------------------------------------------------------------ block sets

// Spin-orbital blocks.
inline MoBlockSet s_blocks(const SpinOrbitalSystem& sys) {
  MoBlockSet b;
  const int no = sys.no, nv = sys.nv;
  b.no = no, b.nv = nv;
  b.foo.resize(int64_t{no} * no), b.fvo.resize(int64_t{nv} * no), b.fvv.resize(int64_t{nv} * nv);
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i) b.foo[i + no * j] = sys.f(i, j);
  for (int i = 0; i < no; ++i)
    for (int a = 0; a < nv; ++a) b.fvo[a + nv * i] = sys.f(no + a, i);
  for (int c = 0; c < nv; ++c)
    for (int a = 0; a < nv; ++a) b.fvv[a + nv * c] = sys.f(no + a, no + c);
  std::vector<double>* r[6] = {&b.roooo, &b.rvooo, &b.rvvoo, &b.rvovo, &b.rvvvo, &b.rvvvv};
  for (int cls = 0; cls < 6; ++cls) {
    int64_t e[4];
    int base[4];
    for (int k = 0; k < 4; ++k) {
      const bool o = kMoClassNames[cls][k] == 'o';
      e[k] = o ? no : nv, base[k] = o ? 0 : no;
    }
    r[cls]->resize(size4(e));
    int64_t pos = 0;
    for (int s = 0; s < e[3]; ++s)
      for (int q2 = 0; q2 < e[2]; ++q2)
        for (int q = 0; q < e[1]; ++q)
          for (int p = 0; p < e[0]; ++p)
            (*r[cls])[pos++] = sys.anti(base[0] + p, base[1] + q, base[2] + q2, base[3] + s);
  }
  return b;
}

// Unrestricted blocks, cut straight from the system.
inline MoBlockSetU u_blocks(const SpinOrbitalSystem& sys) {
  MoBlockSetU b;
  const Shape& sh = sys.shape;
  b.noa = sh.noa, b.nob = sh.nob, b.nva = sh.nva, b.nvb = sh.nvb;
  for (int s = 0; s < 2; ++s) {
    const int no = s ? sh.nob : sh.noa, nv = s ? sh.nvb : sh.nva;
    b.foo[s].resize(int64_t{no} * no), b.fvo[s].resize(int64_t{nv} * no), b.fvv[s].resize(int64_t{nv} * nv);
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i) b.foo[s][i + no * j] = sys.f(sys.occ(s, i), sys.occ(s, j));
    for (int i = 0; i < no; ++i)
      for (int a = 0; a < nv; ++a) b.fvo[s][a + nv * i] = sys.f(sys.vir(s, a), sys.occ(s, i));
    for (int c = 0; c < nv; ++c)
      for (int a = 0; a < nv; ++a) b.fvv[s][a + nv * c] = sys.f(sys.vir(s, a), sys.vir(s, c));
  }
  for (int cls = 0; cls < 6; ++cls)
    for (int pair = 0; pair < 4; ++pair) {
      int64_t e[4];
      mo_block_extents_u(b, cls, pair, e);
      const int s13 = (pair == kAa || pair == kAb) ? 0 : 1, s24 = (pair == kAa || pair == kBa) ? 0 : 1;
      auto so = [&](int k, int x) {
        const int spin = (k % 2 == 0) ? s13 : s24;
        return kMoClassNames[cls][k] == 'o' ? sys.occ(spin, x) : sys.vir(spin, x);
      };
      std::vector<double>& blk = b.r[cls][pair];
      blk.resize(size4(e));
      int64_t pos = 0;
      for (int s = 0; s < e[3]; ++s)
        for (int r = 0; r < e[2]; ++r)
          for (int q = 0; q < e[1]; ++q)
            for (int p = 0; p < e[0]; ++p) {
              const int P = so(0, p), Q = so(1, q), R = so(2, r), S = so(3, s);
              blk[pos++] = s13 == s24 ? sys.anti(P, Q, R, S) : sys.plain(P, Q, R, S);
            }
    }
  return b;
}

// Closed-shell spatial blocks (the system must be closed shell); Svv = 1.
inline MoBlockSet r_blocks(const SpinOrbitalSystem& sys) {
  MoBlockSet b;
  const int no = sys.shape.noa, nv = sys.shape.nva;
  b.no = no, b.nv = nv;
  b.foo.resize(int64_t{no} * no), b.fvo.resize(int64_t{nv} * no), b.fvv.resize(int64_t{nv} * nv);
  b.svv.assign(int64_t{nv} * nv, 0.0);
  for (int a = 0; a < nv; ++a) b.svv[a + int64_t{nv} * a] = 1.0;
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i) b.foo[i + no * j] = sys.f(sys.occ(0, i), sys.occ(0, j));
  for (int i = 0; i < no; ++i)
    for (int a = 0; a < nv; ++a) b.fvo[a + nv * i] = sys.f(sys.vir(0, a), sys.occ(0, i));
  for (int c = 0; c < nv; ++c)
    for (int a = 0; a < nv; ++a) b.fvv[a + nv * c] = sys.f(sys.vir(0, a), sys.vir(0, c));
  std::vector<double>* r[6] = {&b.roooo, &b.rvooo, &b.rvvoo, &b.rvovo, &b.rvvvo, &b.rvvvv};
  for (int cls = 0; cls < 6; ++cls) {
    int64_t e[4];
    for (int k = 0; k < 4; ++k) e[k] = kMoClassNames[cls][k] == 'o' ? no : nv;
    auto so = [&](int k, int x) { return kMoClassNames[cls][k] == 'o' ? sys.occ(0, x) : sys.vir(0, x); };
    r[cls]->resize(size4(e));
    int64_t pos = 0;
    for (int s = 0; s < e[3]; ++s)
      for (int q2 = 0; q2 < e[2]; ++q2)
        for (int q = 0; q < e[1]; ++q)
          for (int p = 0; p < e[0]; ++p) (*r[cls])[pos++] = sys.plain(so(0, p), so(1, q), so(2, q2), so(3, s));
  }
  return b;
}

// ------------------------------------------------------------ spin images of blocks

// One index of a four-index integral: class ('o' or 'v'), spin, position
// within its class and spin.
struct Orbital {
  char cls;
  int spin;
  int index;
};

// A plain integral <pq|rs> (spins of p, r equal and of q, s equal) read from
// whichever of its eight real-orbital orderings is stored; read(cls, pair,
// idx) returns that element of block cls with spin pair `pair`.
template <class Read>
double plain_from_stored(const Orbital o[4], Read&& read) {
  static constexpr int kOrderings[8][4] = {{0, 1, 2, 3}, {2, 1, 0, 3}, {0, 3, 2, 1}, {2, 3, 0, 1},
                                           {1, 0, 3, 2}, {3, 0, 1, 2}, {1, 2, 3, 0}, {3, 2, 1, 0}};
  for (const auto& perm : kOrderings) {
    char name[5] = {o[perm[0]].cls, o[perm[1]].cls, o[perm[2]].cls, o[perm[3]].cls, 0};
    for (int cls = 0; cls < 6; ++cls)
      if (std::strcmp(name, kMoClassNames[cls]) == 0) {
        const int s13 = o[perm[0]].spin, s24 = o[perm[1]].spin;
        const int pair = s13 == s24 ? (s13 ? kBb : kAa) : (s13 ? kBa : kAb);
        const int idx[4] = {o[perm[0]].index, o[perm[1]].index, o[perm[2]].index, o[perm[3]].index};
        return read(cls, pair, idx);
      }
  }
  return 0.0;  // not reached: every class pattern has a stored ordering
}

// Spin-orbital image of unrestricted blocks.
inline MoBlockSet s_image(const MoBlockSetU& u) {
  const Shape sh{u.noa, u.nob, u.nva, u.nvb};
  const int no = sh.no(), nv = sh.nv();
  MoBlockSet b;
  b.no = no, b.nv = nv;
  auto split = [&](char cls, int x) {  // spin-orbital index of a class -> (spin, index)
    const int na = cls == 'o' ? sh.noa : sh.nva;
    return x < na ? Orbital{cls, 0, x} : Orbital{cls, 1, x - na};
  };
  auto fock = [&](const std::vector<double>* f, char c1, char c2, std::vector<double>& out) {
    const int n1 = c1 == 'o' ? no : nv, n2 = c2 == 'o' ? no : nv;
    out.assign(int64_t{n1} * n2, 0.0);
    for (int q = 0; q < n2; ++q)
      for (int p = 0; p < n1; ++p) {
        const Orbital x = split(c1, p), y = split(c2, q);
        if (x.spin != y.spin) continue;
        const int m = c1 == 'o' ? (x.spin ? sh.nob : sh.noa) : (x.spin ? sh.nvb : sh.nva);
        out[p + int64_t{n1} * q] = f[x.spin][x.index + int64_t{m} * y.index];
      }
  };
  fock(u.foo, 'o', 'o', b.foo), fock(u.fvo, 'v', 'o', b.fvo), fock(u.fvv, 'v', 'v', b.fvv);
  auto read = [&](int cls, int pair, const int idx[4]) {
    int64_t e[4];
    mo_block_extents_u(u, cls, pair, e);
    return u.r[cls][pair][idx[0] + e[0] * (idx[1] + e[1] * (idx[2] + e[2] * idx[3]))];
  };
  std::vector<double>* r[6] = {&b.roooo, &b.rvooo, &b.rvvoo, &b.rvovo, &b.rvvvo, &b.rvvvv};
  for (int cls = 0; cls < 6; ++cls) {
    const char* c = kMoClassNames[cls];
    int64_t e[4];
    for (int k = 0; k < 4; ++k) e[k] = c[k] == 'o' ? no : nv;
    r[cls]->assign(size4(e), 0.0);
    int64_t pos = 0;
    for (int s = 0; s < e[3]; ++s)
      for (int q2 = 0; q2 < e[2]; ++q2)
        for (int q = 0; q < e[1]; ++q)
          for (int p = 0; p < e[0]; ++p, ++pos) {
            const Orbital o[4] = {split(c[0], p), split(c[1], q), split(c[2], q2), split(c[3], s)};
            double x = 0.0;
            if (o[0].spin == o[1].spin && o[1].spin == o[2].spin && o[2].spin == o[3].spin) {
              const int idx[4] = {o[0].index, o[1].index, o[2].index, o[3].index};
              x = read(cls, o[0].spin ? kBb : kAa, idx);
            } else if (o[0].spin == o[2].spin && o[1].spin == o[3].spin) {
              x = plain_from_stored(o, read);  // <pq|rs>; <qp|rs> vanishes by spin
            } else if (o[0].spin == o[3].spin && o[1].spin == o[2].spin) {
              const Orbital w[4] = {o[1], o[0], o[2], o[3]};
              x = -plain_from_stored(w, read);  // -<qp|rs>
            }
            (*r[cls])[pos] = x;
          }
  }
  return b;
}

// Unrestricted image of closed-shell blocks: equal alpha and beta blocks,
// same-spin blocks direct minus exchange, opposite-spin blocks the plain ones.
inline MoBlockSetU u_image(const MoBlockSet& r) {
  MoBlockSetU u;
  u.noa = u.nob = r.no, u.nva = u.nvb = r.nv;
  for (int s = 0; s < 2; ++s) u.foo[s] = r.foo, u.fvo[s] = r.fvo, u.fvv[s] = r.fvv;
  const std::vector<double>* blocks[6] = {&r.roooo, &r.rvooo, &r.rvvoo, &r.rvovo, &r.rvvvo, &r.rvvvv};
  auto read = [&](int cls, int, const int idx[4]) {
    int64_t e[4];
    for (int k = 0; k < 4; ++k) e[k] = kMoClassNames[cls][k] == 'o' ? r.no : r.nv;
    return (*blocks[cls])[idx[0] + e[0] * (idx[1] + e[1] * (idx[2] + e[2] * idx[3]))];
  };
  for (int cls = 0; cls < 6; ++cls) {
    const char* c = kMoClassNames[cls];
    int64_t e[4];
    for (int k = 0; k < 4; ++k) e[k] = c[k] == 'o' ? r.no : r.nv;
    const std::vector<double>& plain = *blocks[cls];
    std::vector<double> same(size4(e));
    int64_t pos = 0;
    for (int s = 0; s < e[3]; ++s)
      for (int q2 = 0; q2 < e[2]; ++q2)
        for (int q = 0; q < e[1]; ++q)
          for (int p = 0; p < e[0]; ++p, ++pos) {
            const Orbital w[4] = {{c[1], 0, q}, {c[0], 0, p}, {c[2], 0, q2}, {c[3], 0, s}};
            same[pos] = plain[pos] - plain_from_stored(w, read);
          }
    u.r[cls][kAa] = u.r[cls][kBb] = same;
    u.r[cls][kAb] = u.r[cls][kBa] = plain;
  }
  return u;
}

// Unrestricted blocks cut from spin-orbital ones (the way back).
inline MoBlockSetU u_part(const MoBlockSet& b, Shape sh) {
  MoBlockSetU u;
  u.noa = sh.noa, u.nob = sh.nob, u.nva = sh.nva, u.nvb = sh.nvb;
  const int no = b.no, nv = b.nv;
  auto off = [&](char cls, int spin) { return spin ? (cls == 'o' ? sh.noa : sh.nva) : 0; };
  auto cnt = [&](char cls, int spin) { return cls == 'o' ? (spin ? sh.nob : sh.noa) : (spin ? sh.nvb : sh.nva); };
  auto fock = [&](const std::vector<double>& f, char c1, char c2, std::vector<double>* out) {
    const int n1 = c1 == 'o' ? no : nv;
    for (int s = 0; s < 2; ++s) {
      const int m1 = cnt(c1, s), m2 = cnt(c2, s);
      out[s].resize(int64_t{m1} * m2);
      for (int q = 0; q < m2; ++q)
        for (int p = 0; p < m1; ++p)
          out[s][p + int64_t{m1} * q] = f[off(c1, s) + p + int64_t{n1} * (off(c2, s) + q)];
    }
  };
  fock(b.foo, 'o', 'o', u.foo), fock(b.fvo, 'v', 'o', u.fvo), fock(b.fvv, 'v', 'v', u.fvv);
  const std::vector<double>* blocks[6] = {&b.roooo, &b.rvooo, &b.rvvoo, &b.rvovo, &b.rvvvo, &b.rvvvv};
  for (int cls = 0; cls < 6; ++cls)
    for (int pair = 0; pair < 4; ++pair) {
      const char* c = kMoClassNames[cls];
      const int s13 = (pair == kAa || pair == kAb) ? 0 : 1, s24 = (pair == kAa || pair == kBa) ? 0 : 1;
      int64_t e[4], full[4];
      int o[4];
      mo_block_extents_u(u, cls, pair, e);
      for (int k = 0; k < 4; ++k) {
        full[k] = c[k] == 'o' ? no : nv;
        o[k] = off(c[k], k % 2 == 0 ? s13 : s24);
      }
      std::vector<double>& blk = u.r[cls][pair];
      blk.resize(size4(e));
      int64_t pos = 0;
      for (int s = 0; s < e[3]; ++s)
        for (int r = 0; r < e[2]; ++r)
          for (int q = 0; q < e[1]; ++q)
            for (int p = 0; p < e[0]; ++p)
              blk[pos++] =
                  (*blocks[cls])[o[0] + p + full[0] * (o[1] + q + full[1] * (o[2] + r + full[2] * (o[3] + s)))];
    }
  return u;
}

// ------------------------------------------------------------ amplitudes

struct USingles {
  std::vector<double> a, b;  // (Nva, Noa), (Nvb, Nob)
};
struct UDoubles {
  std::vector<double> aa, bb, ab;  // aa, bb antisymmetric; ab (Nva, Nvb, Noa, Nob)
};

// Random amplitudes. Same-spin doubles antisymmetric, every signed partner
// stored; closed-shell doubles pair-symmetric unless asked otherwise.
inline std::vector<double> random_values(int64_t n, uint64_t seed, double scale = 0.2) {
  oracle::Random g(seed);
  std::vector<double> x(n);
  for (double& v : x) v = scale * g.next();
  return x;
}
inline std::vector<double> antisymmetrized(const std::vector<double>& t, int no, int nv) {
  std::vector<double> x(t.size());
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int b = 0; b < nv; ++b)
        for (int a = 0; a < nv; ++a) {
          auto at = [&](int p, int q, int r, int s) { return t[p + int64_t{nv} * (q + int64_t{nv} * (r + int64_t{no} * s))]; };
          x[a + int64_t{nv} * (b + int64_t{nv} * (i + int64_t{no} * j))] =
              0.25 * (at(a, b, i, j) - at(b, a, i, j) - at(a, b, j, i) + at(b, a, j, i));
        }
  return x;
}
inline std::vector<double> pair_symmetrized(const std::vector<double>& t, int no, int nv) {
  std::vector<double> x(t.size());
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int b = 0; b < nv; ++b)
        for (int a = 0; a < nv; ++a)
          x[a + int64_t{nv} * (b + int64_t{nv} * (i + int64_t{no} * j))] =
              0.5 * (t[a + int64_t{nv} * (b + int64_t{nv} * (i + int64_t{no} * j))] +
                     t[b + int64_t{nv} * (a + int64_t{nv} * (j + int64_t{no} * i))]);
  return x;
}
inline USingles random_u_singles(Shape sh, uint64_t seed) {
  return {random_values(int64_t{sh.nva} * sh.noa, seed), random_values(int64_t{sh.nvb} * sh.nob, seed + 1)};
}
inline UDoubles random_u_doubles(Shape sh, uint64_t seed) {
  const int64_t na = int64_t{sh.nva} * sh.nva * sh.noa * sh.noa, nb = int64_t{sh.nvb} * sh.nvb * sh.nob * sh.nob;
  return {antisymmetrized(random_values(na, seed), sh.noa, sh.nva),
          antisymmetrized(random_values(nb, seed + 1), sh.nob, sh.nvb),
          random_values(int64_t{sh.nva} * sh.nvb * sh.noa * sh.nob, seed + 2)};
}

// Spin-orbital images of unrestricted amplitudes of any rank r and the way
// back. Block m (m = 0 .. r) holds the amplitudes with m beta electrons: its
// first r - m virtual and first r - m occupied indices are alpha, the last m
// beta (r = 1: T1a, T1b; r = 2: T2aa, T2ab, T2bb; r = 3: T3aaa, T3aab, T3abb,
// T3bbb). A spin-orbital element takes the block of its beta count after its
// virtual and its occupied indices are each put alpha first (stable), with
// the parity of the two reorderings; elements with unequal virtual and
// occupied beta counts are 0.
using SpinBlocks = std::vector<std::vector<double>>;

inline int64_t spin_block_size(Shape sh, int r, int m) {
  int64_t n = 1;
  for (int k = 0; k < r; ++k) n *= k < r - m ? int64_t{sh.nva} * sh.noa : int64_t{sh.nvb} * sh.nob;
  return n;
}

inline std::vector<double> s_amplitudes(const SpinBlocks& t, int r, Shape sh) {
  const int no = sh.no(), nv = sh.nv();
  int64_t size = 1;
  for (int k = 0; k < r; ++k) size *= int64_t{nv} * no;
  std::vector<double> x(size, 0.0);
  for (int64_t pos = 0; pos < size; ++pos) {
    int idx[8], spin[8];
    int64_t rest = pos;
    for (int k = 0; k < 2 * r; ++k) {
      const bool vir = k < r;
      const int n = vir ? nv : no, na = vir ? sh.nva : sh.noa;
      const int q = static_cast<int>(rest % n);
      rest /= n;
      spin[k] = q >= na;
      idx[k] = q - spin[k] * na;
    }
    int beta[2] = {0, 0}, sign = 1;
    for (int g = 0; g < 2; ++g)
      for (int k = g * r; k < g * r + r; ++k) {
        beta[g] += spin[k];
        for (int l = k + 1; l < g * r + r; ++l)
          if (spin[k] > spin[l]) sign = -sign;
      }
    if (beta[0] != beta[1]) continue;
    // Position in block m: each group alpha first, then beta, stable.
    int64_t offset = 0, stride = 1;
    for (int g = 0; g < 2; ++g)
      for (int want = 0; want < 2; ++want)
        for (int k = g * r; k < g * r + r; ++k) {
          if (spin[k] != want) continue;
          offset += idx[k] * stride;
          stride *= g == 0 ? (want ? sh.nvb : sh.nva) : (want ? sh.nob : sh.noa);
        }
    x[pos] = sign * t[beta[0]][offset];
  }
  return x;
}

inline SpinBlocks u_amplitudes(const std::vector<double>& x, int r, Shape sh) {
  const int no = sh.no(), nv = sh.nv();
  SpinBlocks t(r + 1);
  for (int m = 0; m <= r; ++m) {
    t[m].resize(spin_block_size(sh, r, m));
    for (int64_t pos = 0; pos < static_cast<int64_t>(t[m].size()); ++pos) {
      int64_t rest = pos, at = 0, stride = 1;
      for (int k = 0; k < 2 * r; ++k) {
        const bool vir = k < r, beta = (k % r) >= r - m;
        const int n = vir ? (beta ? sh.nvb : sh.nva) : (beta ? sh.nob : sh.noa);
        const int q = static_cast<int>(rest % n);
        rest /= n;
        at += (q + (beta ? (vir ? sh.nva : sh.noa) : 0)) * stride;
        stride *= vir ? nv : no;
      }
      t[m][pos] = x[at];
    }
  }
  return t;
}

inline std::vector<double> s_singles(const USingles& t, Shape sh) { return s_amplitudes({t.a, t.b}, 1, sh); }
inline USingles u_singles(const std::vector<double>& x, Shape sh) {
  SpinBlocks t = u_amplitudes(x, 1, sh);
  return {std::move(t[0]), std::move(t[1])};
}
inline std::vector<double> s_doubles(const UDoubles& t, Shape sh) { return s_amplitudes({t.aa, t.ab, t.bb}, 2, sh); }
inline UDoubles u_doubles(const std::vector<double>& x, Shape sh) {
  SpinBlocks t = u_amplitudes(x, 2, sh);
  return {std::move(t[0]), std::move(t[2]), std::move(t[1])};
}

// Unrestricted images of closed-shell amplitudes: T1a = T1b = T1, T2ab = T2,
// T2aa = T2bb = T2(a,b,i,j) - T2(b,a,i,j).
inline USingles u_from_r_singles(const std::vector<double>& t1) { return {t1, t1}; }
inline UDoubles u_from_r_doubles(const std::vector<double>& t2, int no, int nv) {
  UDoubles t;
  t.ab = t2;
  t.aa.resize(t2.size());
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int b = 0; b < nv; ++b)
        for (int a = 0; a < nv; ++a)
          t.aa[a + int64_t{nv} * (b + int64_t{nv} * (i + int64_t{no} * j))] =
              t2[a + int64_t{nv} * (b + int64_t{nv} * (i + int64_t{no} * j))] -
              t2[b + int64_t{nv} * (a + int64_t{nv} * (i + int64_t{no} * j))];
  t.bb = t.aa;
  return t;
}

// First-order amplitudes as the perturbation drivers build them: T1 = Fvo / (Foo(i,i) -
// Fvv(a,a)), T2 = Rvvoo / (Foo(i,i) + Foo(j,j) - Fvv(a,a) - Fvv(b,b)).
inline std::vector<double> first_order_singles(const MoBlockSet& b) {
  std::vector<double> t(b.fvo.size());
  for (int i = 0; i < b.no; ++i)
    for (int a = 0; a < b.nv; ++a)
      t[a + int64_t{b.nv} * i] = b.fvo[a + int64_t{b.nv} * i] /
                                 (b.foo[i + int64_t{b.no} * i] - b.fvv[a + int64_t{b.nv} * a]);
  return t;
}
inline std::vector<double> first_order_doubles(const MoBlockSet& b) {
  const int no = b.no, nv = b.nv;
  std::vector<double> t(b.rvvoo.size());
  int64_t pos = 0;
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int bb = 0; bb < nv; ++bb)
        for (int a = 0; a < nv; ++a, ++pos)
          t[pos] = b.rvvoo[pos] / (b.foo[i + int64_t{no} * i] + b.foo[j + int64_t{no} * j] -
                                   b.fvv[a + int64_t{nv} * a] - b.fvv[bb + int64_t{nv} * bb]);
  return t;
}

// A random antisymmetric spin-orbital amplitude array of rank r (1 to 4):
// every orbit the signed copy of its canonical element, zero where two
// virtual or two occupied indices coincide.
inline std::vector<double> antisymmetric_amplitudes(int r, int no, int nv, uint64_t seed) {
  int64_t n = 1;
  for (int k = 0; k < r; ++k) n *= int64_t{nv} * no;
  std::vector<double> x = random_values(n, seed);
  if (r == 2) gk_signed_fill_array_r2(x.data(), no, nv, false);
  if (r == 3) gk_signed_fill_array_r3(x.data(), no, nv, false);
  if (r == 4) gk_signed_fill_array_r4(x.data(), no, nv, false);
  return x;
}

// Element-wise x + y.
inline std::vector<double> added(std::vector<double> x, const std::vector<double>& y) {
  for (size_t k = 0; k < x.size() && k < y.size(); ++k) x[k] += y[k];
  return x;
}

// The rank-`to` part of (H - E_ref) T_from |ref> of the system, as an
// amplitude array: the oracle's block of the sigma vector.
inline std::vector<double> oracle_sigma_block(const SpinOrbitalSystem& sys, const std::vector<double>& t, int from,
                                              int to) {
  const oracle::SparseState psi = oracle::excite(t.data(), from, sys.no, sys.nv, oracle::reference_state(sys.no));
  const oracle::SparseState h = oracle::apply_normal_hamiltonian(sys.ints, sys.no, psi);
  return oracle::amplitudes(oracle::project(h, sys.no, to), to, sys.no, sys.nv);
}

// The rank-`to` part of w (H - E_ref) applied to a product of excitation
// operators on the reference: ops lists (rank, amplitude array) from the
// left, so the last acts first.
inline std::vector<double> oracle_product_block(const SpinOrbitalSystem& sys,
                                                const std::vector<std::pair<int, const std::vector<double>*>>& ops,
                                                int to, double w = 1.0) {
  oracle::SparseState psi = oracle::reference_state(sys.no);
  for (auto it = ops.rbegin(); it != ops.rend(); ++it)
    psi = oracle::excite(it->second->data(), it->first, sys.no, sys.nv, psi);
  psi = oracle::project(oracle::apply_normal_hamiltonian(sys.ints, sys.no, psi), sys.no, to);
  std::vector<double> x = oracle::amplitudes(psi, to, sys.no, sys.nv);
  for (double& v : x) v *= w;
  return x;
}

// Largest |x - y| over the largest |y| (or 1 when y is all zero).
inline double relative_difference(const std::vector<double>& x, const std::vector<double>& y) {
  double d = 0.0, m = 0.0;
  for (size_t k = 0; k < x.size() && k < y.size(); ++k) {
    d = std::fmax(d, std::fabs(x[k] - y[k]));
    m = std::fmax(m, std::fabs(y[k]));
  }
  if (x.size() != y.size()) return INFINITY;
  return d / (m > 0.0 ? m : 1.0);
}

// ------------------------------------------------------------ ionised-state vectors
// One-hole and two-hole-one-particle amplitudes of a state with one electron
// removed. Unrestricted blocks: x1a(i), x1b(I); x2aa(a,i,j), x2bb(A,I,J);
// x2ab(a,i,J) (alpha particle and first hole, beta second hole) and
// x2ba(A,I,j). The spin-orbital image holds x2(a,i,J) = x2ab(a,i,J) =
// -x2(a,J,i) and x2(A,I,j) = x2ba(A,I,j) = -x2(A,j,I); every other spin case
// is zero.
struct UIonised {
  std::vector<double> x1a, x1b, x2aa, x2bb, x2ab, x2ba;
};

inline UIonised zero_u_ionised(Shape sh) {
  UIonised u;
  u.x1a.assign(sh.noa, 0.0), u.x1b.assign(sh.nob, 0.0);
  u.x2aa.assign(int64_t{sh.nva} * sh.noa * sh.noa, 0.0);
  u.x2bb.assign(int64_t{sh.nvb} * sh.nob * sh.nob, 0.0);
  u.x2ab.assign(int64_t{sh.nva} * sh.noa * sh.nob, 0.0);
  u.x2ba.assign(int64_t{sh.nvb} * sh.nob * sh.noa, 0.0);
  return u;
}

// Visits every element of the unrestricted x2 blocks with the spin-orbital
// numbers of its particle and holes (virtuals counted from the first
// virtual spin orbital): f(block, position, a, i, j).
template <class F>
void for_each_u_ionised(Shape sh, F&& f) {
  auto visit = [&](int blk, int nv, int ni, int nj, int va, int oi, int oj) {
    for (int64_t j = 0, pos = 0; j < nj; ++j)
      for (int64_t i = 0; i < ni; ++i)
        for (int64_t a = 0; a < nv; ++a, ++pos) f(blk, pos, int(va + a), int(oi + i), int(oj + j));
  };
  visit(0, sh.nva, sh.noa, sh.noa, 0, 0, 0);
  visit(1, sh.nvb, sh.nob, sh.nob, sh.nva, sh.noa, sh.noa);
  visit(2, sh.nva, sh.noa, sh.nob, 0, 0, sh.noa);
  visit(3, sh.nvb, sh.nob, sh.noa, sh.nva, sh.noa, 0);
}

inline std::vector<double>& u_ionised_block(UIonised& u, int blk) {
  std::vector<double>* b[4] = {&u.x2aa, &u.x2bb, &u.x2ab, &u.x2ba};
  return *b[blk];
}
inline const std::vector<double>& u_ionised_block(const UIonised& u, int blk) {
  return u_ionised_block(const_cast<UIonised&>(u), blk);
}

// Spin-orbital image (x1, x2) of unrestricted ionised amplitudes.
inline std::pair<std::vector<double>, std::vector<double>> s_ionised(const UIonised& u, Shape sh) {
  const int no = sh.no(), nv = sh.nv();
  std::vector<double> x1(u.x1a);
  x1.insert(x1.end(), u.x1b.begin(), u.x1b.end());
  std::vector<double> x2(int64_t{nv} * no * no, 0.0);
  for_each_u_ionised(sh, [&](int blk, int64_t pos, int a, int i, int j) {
    const double x = u_ionised_block(u, blk)[pos];
    x2[a + nv * (i + int64_t{no} * j)] = x;
    if (blk >= 2) x2[a + nv * (j + int64_t{no} * i)] = -x;
  });
  return {x1, x2};
}

// Unrestricted blocks cut from spin-orbital ionised amplitudes.
inline UIonised u_ionised(const std::vector<double>& x1, const std::vector<double>& x2, Shape sh) {
  const int no = sh.no(), nv = sh.nv();
  UIonised u = zero_u_ionised(sh);
  u.x1a.assign(x1.begin(), x1.begin() + sh.noa);
  u.x1b.assign(x1.begin() + sh.noa, x1.end());
  for_each_u_ionised(sh, [&](int blk, int64_t pos, int a, int i, int j) {
    u_ionised_block(u, blk)[pos] = x2[a + nv * (i + int64_t{no} * j)];
  });
  return u;
}

// Unrestricted image of a closed-shell ionised vector (the state with an
// alpha hole): x1a = x1, x2ba = x2, x2aa = x2 minus x2 with its holes
// exchanged; the beta-hole sector is zero.
inline UIonised u_from_r_ionised(const std::vector<double>& x1, const std::vector<double>& x2, int no, int nv) {
  UIonised u = zero_u_ionised(Shape{no, no, nv, nv});
  u.x1a = x1;
  u.x2ba = x2;
  for (int64_t j = 0; j < no; ++j)
    for (int64_t i = 0; i < no; ++i)
      for (int64_t a = 0; a < nv; ++a)
        u.x2aa[a + nv * (i + no * j)] = x2[a + nv * (i + no * j)] - x2[a + nv * (j + no * i)];
  return u;
}

// A random antisymmetric spin-orbital ionised array of rank r (2 to 4).
inline std::vector<double> antisymmetric_ionised(int r, int no, int nv, uint64_t seed) {
  std::vector<double> x = random_values(oracle::ionised_size(r, no, nv), seed);
  if (r == 2) gk_signed_fill_array_h2p1(x.data(), no, nv);
  if (r == 3) gk_signed_fill_array_h3p2(x.data(), no, nv);
  if (r == 4) gk_signed_fill_array_h4p3(x.data(), no, nv);
  return x;
}

// The rank-`to` part of (H - E_ref) X_from |ref> of the system as an ionised
// array: the oracle's block of the ionised sigma vector.
inline std::vector<double> oracle_ionised_sigma(const SpinOrbitalSystem& sys, const std::vector<double>& x, int from,
                                                int to) {
  const oracle::SparseState psi = oracle::ionise(x.data(), from, sys.no, sys.nv);
  const oracle::SparseState h = oracle::apply_normal_hamiltonian(sys.ints, sys.no, psi);
  return oracle::ionised_amplitudes(oracle::project(h, sys.no, to - 1), to, sys.no, sys.nv);
}

}  // namespace kelvane::block_fixture
