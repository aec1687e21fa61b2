// Coupled-cluster ionised states in spin orbitals, CCSDSD(I).
#include "generated/higher_drivers/ccsdsdi.h"

#include <cmath>
#include <cstdio>

#include "generated/higher_drivers/frame.h"
#include "generated/higher_drivers/state_diis.h"
#include "generated/ionised_kernels/ccsd_ionised_row.h"
#include "generated/ionised_kernels/ionised_updates.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/diis.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"

namespace kelvane {

namespace {

constexpr int32_t kMaxPasses = 32;
constexpr int32_t kHistory = 5;
constexpr double kThreshold = 1e-6;

// The ionised inner product: x1 weighs 1, the antisymmetric x2 one half.
double ip_dot(const double* x, const double* y, int64_t m1, int64_t m2) {
  return vec_dot(x, y, m1) + 0.5 * vec_dot(x + m1, y + m1, m2);
}

// The one-hole states of minus Foo (from the packed matrix P): eigenvectors
// in the rows of V, ascending eigenvalues e; the NE - 1 lowest printed.
void hole_guess(double* P, double* V, double* e, int32_t no, int32_t ne) {
  la_jacobi_eigen(P, V, e, no, 0);
  std::puts(" E1:");
  vec_print_matrix(e, 1, ne - 1, 0);
  std::puts(" T1:");
  vec_print_matrix(V, no, ne - 1, 0);
}

// Spin orbitals of an unrestricted reference: alpha orbitals of a class
// first, then beta ones.
struct UnrestrictedImage {
  int32_t noa, nob, nva, nvb;
  int64_t count(char cls) const { return cls == 'o' ? int64_t{noa} + nob : int64_t{nva} + nvb; }
  int64_t extent(char cls, int spin) const { return cls == 'o' ? (spin ? nob : noa) : (spin ? nvb : nva); }
};

// The unrestricted two-electron blocks of one class: same-spin blocks aa,
// bb (antisymmetrised) and the mixed ones ab and ba (plain; positions 1 and
// 3 of the first spin); ba is null for the classes stored without it.
struct UClassBlocks {
  const char* cls;
  const double *aa, *bb, *ab, *ba;
};

// Element x of a block of class cls whose positions 1, 3 have spin s13 and
// 2, 4 spin s24.
double u_element(const UnrestrictedImage& m, const char* cls, const double* X, int s13, int s24, const int64_t x[4]) {
  int64_t pos = 0, stride = 1;
  for (int k = 0; k < 4; ++k) pos += x[k] * stride, stride *= m.extent(cls[k], k % 2 ? s24 : s13);
  return X[pos];
}

// <pq||rs> with spins s and spatial indices x, for the direct spin pattern
// (s0 = s2, s1 = s3) of a class; a mixed pattern absent from the blocks is
// read through the exchange of both pairs, <pq|rs> = <qp|sr>.
double u_direct(const UnrestrictedImage& m, const UClassBlocks& b, const int s[4], const int64_t x[4]) {
  if (s[0] == s[1]) return u_element(m, b.cls, s[0] ? b.bb : b.aa, s[0], s[0], x);
  if (s[0] == 0) return u_element(m, b.cls, b.ab, 0, 1, x);
  if (b.ba != nullptr) return u_element(m, b.cls, b.ba, 1, 0, x);
  const int64_t y[4] = {x[1], x[0], x[3], x[2]};
  return u_element(m, b.cls, b.ab, 0, 1, y);
}

// The spin-orbital block of one class from the unrestricted blocks: the
// direct pattern from u_direct, the exchange pattern (s0 = s3, s1 = s2, the
// pairs of opposite spin) by antisymmetry within the pair of one index
// class (for vovo through the mixed vvoo block: <ai||bj> = -<ab|ji>).
void u_spin_orbital_block(double* S, const UnrestrictedImage& m, const UClassBlocks& b, const UClassBlocks& vvoo) {
  const char* cls = b.cls;
  const int64_t n[4] = {m.count(cls[0]), m.count(cls[1]), m.count(cls[2]), m.count(cls[3])};
  int64_t pos = 0;
  for (int64_t l = 0; l < n[3]; ++l)
    for (int64_t k = 0; k < n[2]; ++k)
      for (int64_t j = 0; j < n[1]; ++j)
        for (int64_t i = 0; i < n[0]; ++i, ++pos) {
          const int64_t idx[4] = {i, j, k, l};
          int s[4];
          int64_t x[4];
          for (int q = 0; q < 4; ++q) {
            const int64_t na = cls[q] == 'o' ? m.noa : m.nva;
            s[q] = idx[q] >= na, x[q] = idx[q] >= na ? idx[q] - na : idx[q];
          }
          double v = 0.0;
          if (s[0] == s[2] && s[1] == s[3]) {
            v = u_direct(m, b, s, x);
          } else if (s[0] == s[3] && s[1] == s[2]) {
            if (cls[2] == cls[3]) {
              const int t[4] = {s[0], s[1], s[3], s[2]};
              const int64_t y[4] = {x[0], x[1], x[3], x[2]};
              v = -u_direct(m, b, t, y);
            } else if (cls[0] == cls[1]) {
              const int t[4] = {s[1], s[0], s[2], s[3]};
              const int64_t y[4] = {x[1], x[0], x[2], x[3]};
              v = -u_direct(m, b, t, y);
            } else {
              const int t[4] = {s[0], s[2], s[3], s[1]};
              const int64_t y[4] = {x[0], x[2], x[3], x[1]};
              v = -u_direct(m, vvoo, t, y);
            }
          }
          S[pos] = v;
        }
}

// A spin-diagonal image of the two spin blocks of a two-index array.
void u_two_index_image(double* S, const double* A, const double* B, int64_t ra, int64_t rb, int64_t ca, int64_t cb) {
  const int64_t rows = ra + rb;
  for (int64_t q = 0; q < ca + cb; ++q)
    for (int64_t p = 0; p < rows; ++p) {
      double v = 0.0;
      if (p < ra && q < ca) v = A[p + ra * q];
      if (p >= ra && q >= ca) v = B[(p - ra) + rb * (q - ca)];
      S[p + rows * q] = v;
    }
}

}  // namespace

void gen_s_ccsdsdi(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, int32_t no,
                   int32_t nv, int32_t ne, int32_t ie) {
  const char* const label = "CCSDSD(I)";
  gen_frame_header("CCSDSD(I)");
  const int64_t n1 = int64_t{no} * nv, n2 = n1 * n1, m1 = no, m2 = int64_t{nv} * no * no, L = m1 + m2;
  std::printf(" N1=%2d, N2=%4d\n", static_cast<int>(n1), static_cast<int>(n2));
  std::printf(" M1=%2d, M2=%4d\n", static_cast<int>(m1), static_cast<int>(m2));

  // First block: the nine blocks (Rvvvv left out), T1, T2, the dressed
  // blocks, X, S and C.
  int64_t size9[kG9Count];
  gen_block9_sizes(no, nv, size9);
  size9[kG9vvvv] = 0;
  int64_t bare = 0;
  for (int k = 0; k < kG9Count; ++k) bare += size9[k];
  GenPoolCarver pool = gen_frame_take(bare + n1 + n2 + s_ip_dressed_size(no, nv) + 3 * L, label);
  double* B9[kG9Count];
  gen_carve(pool.take(bare), size9, kG9Count, B9);
  for (int k = 0; k < kG9Count; ++k)
    if (size9[k] > 0) gen_read_array(blocks[k], B9[k], size9[k]);
  double* T1 = pool.take(n1);
  double* T2 = pool.take(n2);
  gen_read_array(tvo, T1, n1);
  gen_read_array(tvvoo, T2, n2);
  // The CCSD stage stores the doubles coefficients of exp(T), T2 + T1 T1
  // (the form its energy expression reads); the sigma takes the cluster
  // doubles.
  gk_s_cc_tau_t1t1(T2, T1, T1, -0.5, no, nv);
  double* store = pool.take(s_ip_dressed_size(no, nv));
  double* X = pool.take(L);
  double* S = pool.take(L);
  double* C = pool.take(L);
  const SIpDressed d = s_ip_dress(store, T1, B9[kG9oo], B9[kG9vo], B9[kG9vv], B9[kG9oooo], B9[kG9vooo],
                                  B9[kG9vvoo], B9[kG9vovo], B9[kG9vvvo], no, nv);
  const double *Foo = B9[kG9oo], *Fvv = B9[kG9vv];

  // Guess: the one-hole states of minus Foo.
  const int64_t o = no;
  GenPoolCarver guess = gen_frame_take(o * (o + 1) / 2 + o * o + o, label);
  double* P = guess.take(o * (o + 1) / 2);
  double* V = guess.take(o * o);
  double* e = guess.take(o);
  gk_s_ip_h11_pack(P, Foo, no);
  hole_guess(P, V, e, no, ne);
  std::fflush(stdout);

  GenPoolCarver sub = gen_frame_take(StateDiis::doubles(kHistory, L), label);
  auto dot = [&](const double* x, const double* y) { return ip_dot(x, y, m1, m2); };

  for (int32_t s = 1; s < ne; ++s) {
    std::printf(" State %2d:\n", s);
    vec_fill(X, 0.0, L);
    vec_copy(X, V + o * (s - 1), o);
    sub.next = sub.base;
    StateDiis diis(sub, kHistory, L);
    double E = 0.0;
    bool converged = false;
    for (int32_t pass = 0; pass < kMaxPasses; ++pass) {
      vec_copy(C, X, L);
      s_ip_ccsd_sigma(S, S + m1, C, C + m1, d, T2, B9[kG9vvoo], no, nv);
      if (residual_step(C, S, L, dot, pass, &E) <= kThreshold) {
        converged = true;
        break;
      }
      // DIIS on the pairs (X, S), then the Jacobi step.
      diis.step(X, S, dot, "w:\n");
      gk_s_ip_x1_update(X, S, Foo, 0.0, no);
      gk_s_ip_x2_update(X + m1, S + m1, Foo, Fvv, 0.0, no, nv);
    }
    if (!converged) gen_frame_cap_warning(label, kMaxPasses);
    std::printf(" St. %2d: E=%11.8lf, T1=%10.8lf, T2=%10.8lf\n", s, E, std::sqrt(vec_dot(X, X, m1)),
                std::sqrt(0.5 * vec_dot(X + m1, X + m1, m2)));
    std::fflush(stdout);
    if (s == ie) *energy = E;
  }
  gen_frame_release(sub);
  gen_frame_release(guess);
  gen_frame_release(pool);
}

void gen_u_ccsdsdi(const char* const blocks[24], const char* const amplitudes[5], double* energy, int32_t noa,
                   int32_t nob, int32_t nva, int32_t nvb, int32_t ne, int32_t ie) {
  const char* const label = "CCSDSD(I)";
  constexpr int32_t kPasses = 64, kPairs = 8;
  gen_frame_header(label);
  const UnrestrictedImage m{noa, nob, nva, nvb};
  const int32_t so = noa + nob, sv = nva + nvb;
  const int64_t oa = noa, ob = nob, va = nva, vb = nvb;
  // The vector: x1a, x1b, x2aa, x2bb, x2ab, x2ba.
  const int64_t n[6] = {oa, ob, va * oa * oa, vb * ob * ob, va * oa * ob, vb * ob * oa};
  int64_t off[6], L = 0;
  for (int k = 0; k < 6; ++k) off[k] = L, L += n[k];
  const int64_t sm1 = so, sm2 = int64_t{sv} * so * so;

  int64_t size27[kU27Count], ssize9[kG9Count];
  gen_block27_sizes(noa, nob, nva, nvb, size27);
  gen_block9_sizes(so, sv, ssize9);
  ssize9[kG9vvvv] = 0;
  int64_t bare = 0, sbare = 0;
  for (int k = 0; k < 24; ++k) bare += size27[k];
  for (int k = 0; k < kG9Count; ++k) sbare += ssize9[k];
  const int64_t tsize[5] = {va * oa, vb * ob, va * va * oa * oa, vb * vb * ob * ob, va * vb * oa * ob};
  int64_t tall = 0;
  for (int64_t t : tsize) tall += t;
  const int64_t st1 = int64_t{sv} * so, st2 = st1 * st1;
  GenPoolCarver pool = gen_frame_take(
      bare + tall + sbare + st1 + st2 + s_ip_dressed_size(so, sv) + 3 * L + 2 * (sm1 + sm2), label);
  double* U[kU27Count] = {};
  gen_carve(pool.take(bare), size27, 24, U);
  gen_read_consecutive(blocks, size27, 24, U[0]);
  double* T[5];
  gen_carve(pool.take(tall), tsize, 5, T);
  gen_read_consecutive(amplitudes, tsize, 5, T[0]);
  // The cluster doubles from the stored coefficients, as above.
  gk_u_cc_tau_t1t1(T[2], T[3], T[4], T[0], T[1], T[0], T[1], -0.5, noa, nob, nva, nvb);
  double* S9[kG9Count];
  gen_carve(pool.take(sbare), ssize9, kG9Count, S9);
  u_two_index_image(S9[kG9oo], U[kU27ooa], U[kU27oob], oa, ob, oa, ob);
  u_two_index_image(S9[kG9vo], U[kU27voa], U[kU27vob], va, vb, oa, ob);
  u_two_index_image(S9[kG9vv], U[kU27vva], U[kU27vvb], va, vb, va, vb);
  const UClassBlocks vvoo{"vvoo", U[kU27vvooaa], U[kU27vvoobb], U[kU27vvooab], nullptr};
  const UClassBlocks classes[5] = {
      {"oooo", U[kU27ooooaa], U[kU27oooobb], U[kU27ooooab], nullptr},
      {"vooo", U[kU27voooaa], U[kU27vooobb], U[kU27voooab], U[kU27voooba]},
      vvoo,
      {"vovo", U[kU27vovoaa], U[kU27vovobb], U[kU27vovoab], U[kU27vovoba]},
      {"vvvo", U[kU27vvvoaa], U[kU27vvvobb], U[kU27vvvoab], U[kU27vvvoba]}};
  const int target[5] = {kG9oooo, kG9vooo, kG9vvoo, kG9vovo, kG9vvvo};
  for (int k = 0; k < 5; ++k) u_spin_orbital_block(S9[target[k]], m, classes[k], vvoo);
  double* ST1 = pool.take(st1);
  double* ST2 = pool.take(st2);
  u_two_index_image(ST1, T[0], T[1], va, vb, oa, ob);
  const UClassBlocks t2{"vvoo", T[2], T[3], T[4], nullptr};
  u_spin_orbital_block(ST2, m, t2, t2);
  double* store = pool.take(s_ip_dressed_size(so, sv));
  const SIpDressed d = s_ip_dress(store, ST1, S9[kG9oo], S9[kG9vo], S9[kG9vv], S9[kG9oooo], S9[kG9vooo],
                                  S9[kG9vvoo], S9[kG9vovo], S9[kG9vvvo], so, sv);
  double* X = pool.take(L);
  double* S = pool.take(L);
  double* C = pool.take(L);
  double* Y = pool.take(sm1 + sm2);
  double* G = pool.take(sm1 + sm2);
  const double kW[6] = {1.0, 1.0, 0.5, 0.5, 1.0, 1.0};
  auto dot = [&](const double* x, const double* y) {
    double sum = 0.0;
    for (int k = 0; k < 6; ++k) sum += kW[k] * vec_dot(x + off[k], y + off[k], n[k]);
    return sum;
  };
  // The spin-orbital image of a vector and the blocks of a spin-orbital
  // sigma (elements of other spin patterns are zero).
  auto to_spin_orbitals = [&](const double* x, double* y) {
    vec_copy(y, x, so);
    double* y2 = y + sm1;
    vec_fill(y2, 0.0, sm2);
    for (int64_t j = 0; j < so; ++j)
      for (int64_t i = 0; i < so; ++i)
        for (int64_t a = 0; a < sv; ++a) {
          const int sa = a >= va, si = i >= oa, sj = j >= oa;
          const int64_t pa = a - sa * va, pi = i - si * oa, pj = j - sj * oa;
          double v = 0.0;
          if (sa == 0 && si == 0 && sj == 0) v = x[off[2] + pa + va * (pi + oa * pj)];
          if (sa == 1 && si == 1 && sj == 1) v = x[off[3] + pa + vb * (pi + ob * pj)];
          if (sa == 0 && si == 0 && sj == 1) v = x[off[4] + pa + va * (pi + oa * pj)];
          if (sa == 0 && si == 1 && sj == 0) v = -x[off[4] + pa + va * (pj + oa * pi)];
          if (sa == 1 && si == 1 && sj == 0) v = x[off[5] + pa + vb * (pi + ob * pj)];
          if (sa == 1 && si == 0 && sj == 1) v = -x[off[5] + pa + vb * (pj + ob * pi)];
          y2[a + sv * (i + so * j)] = v;
        }
  };
  auto from_spin_orbitals = [&](const double* g, double* s) {
    vec_copy(s, g, so);
    const double* g2 = g + sm1;
    auto at = [&](int64_t a, int64_t i, int64_t j) { return g2[a + sv * (i + so * j)]; };
    for (int64_t j = 0; j < oa; ++j)
      for (int64_t i = 0; i < oa; ++i)
        for (int64_t a = 0; a < va; ++a) s[off[2] + a + va * (i + oa * j)] = at(a, i, j);
    for (int64_t j = 0; j < ob; ++j)
      for (int64_t i = 0; i < ob; ++i)
        for (int64_t a = 0; a < vb; ++a) s[off[3] + a + vb * (i + ob * j)] = at(va + a, oa + i, oa + j);
    for (int64_t j = 0; j < ob; ++j)
      for (int64_t i = 0; i < oa; ++i)
        for (int64_t a = 0; a < va; ++a) s[off[4] + a + va * (i + oa * j)] = at(a, i, oa + j);
    for (int64_t j = 0; j < oa; ++j)
      for (int64_t i = 0; i < ob; ++i)
        for (int64_t a = 0; a < vb; ++a) s[off[5] + a + vb * (i + ob * j)] = at(va + a, oa + i, j);
  };

  const int64_t o = so;
  GenPoolCarver guess = gen_frame_take(o * (o + 1) / 2 + o * o + o, label);
  double* P = guess.take(o * (o + 1) / 2);
  double* V = guess.take(o * o);
  double* e = guess.take(o);
  gk_u_ip_h11_pack(P, U[kU27ooa], U[kU27oob], noa, nob);
  hole_guess(P, V, e, so, ne);
  std::fflush(stdout);

  GenPoolCarver sub = gen_frame_take(StateDiis::doubles(kPairs, L), label);
  for (int32_t s = 1; s < ne; ++s) {
    std::printf(" State %2d:\n", s);
    vec_fill(X, 0.0, L);
    vec_copy(X, V + o * (s - 1), o);
    sub.next = sub.base;
    StateDiis diis(sub, kPairs, L);
    double E = 0.0;
    bool converged = false;
    for (int32_t pass = 0; pass < kPasses; ++pass) {
      vec_copy(C, X, L);
      to_spin_orbitals(C, Y);
      s_ip_ccsd_sigma(G, G + sm1, Y, Y + sm1, d, ST2, S9[kG9vvoo], so, sv);
      from_spin_orbitals(G, S);
      if (residual_step(C, S, L, dot, pass, &E) <= kThreshold) {
        converged = true;
        break;
      }
      diis.step(X, S, dot, "w:");
      gk_u_ip_x1_update(X + off[0], X + off[1], S + off[0], S + off[1], U[kU27ooa], U[kU27oob], 0.0, noa, nob, nva,
                        nvb);
      gk_u_ip_x2_update(X + off[2], X + off[3], X + off[4], X + off[5], S + off[2], S + off[3], S + off[4],
                        S + off[5], U[kU27ooa], U[kU27oob], U[kU27vva], U[kU27vvb], 0.0, noa, nob, nva, nvb);
    }
    if (!converged) gen_frame_cap_warning(label, kPasses);
    const double t1 = vec_dot(X, X, oa + ob);
    const double t2 = 0.5 * vec_dot(X + off[2], X + off[2], n[2] + n[3]) + vec_dot(X + off[4], X + off[4], n[4] + n[5]);
    std::printf(" St. %2d: E=%11.8lf, T1=%10.8lf, T2=%10.8lf\n", s, E, std::sqrt(t1), std::sqrt(t2));
    std::fflush(stdout);
    if (s == ie) *energy = E;
  }
  gen_frame_release(sub);
  gen_frame_release(guess);
  gen_frame_release(pool);
}

void gen_r_ccsdsdi(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, double e0,
                   int32_t no, int32_t nv, int32_t ne, int32_t ie, double threshold) {
  const char* const label = "CCSDSDI";
  constexpr int32_t kPasses = 128, kPairs = 16;
  gen_frame_header(label);
  const int64_t o = no, v = nv, m1 = o, m2 = v * o * o, L = m1 + m2;
  const int64_t n1 = o * v, n2 = n1 * n1;

  // First block: the nine spatial blocks (Rvvvv left out), T1, T2, the
  // closed-shell dressed blocks, X and S.
  int64_t size9[kG9Count];
  gen_block9_sizes(no, nv, size9);
  size9[kG9vvvv] = 0;
  int64_t bare = 0;
  for (int k = 0; k < kG9Count; ++k) bare += size9[k];
  GenPoolCarver pool = gen_frame_take(bare + n1 + n2 + r_ip_dressed_size(no, nv) + 2 * L, label);
  double* R9[kG9Count];
  gen_carve(pool.take(bare), size9, kG9Count, R9);
  for (int k = 0; k < kG9Count; ++k)
    if (size9[k] > 0) gen_read_array(blocks[k], R9[k], size9[k]);
  double* T1 = pool.take(n1);
  double* T2 = pool.take(n2);
  gen_read_array(tvo, T1, n1);
  gen_read_array(tvvoo, T2, n2);
  // The cluster doubles from the stored coefficients T2 + T1 T1, as above.
  gk_r_cc_tau_t1t1(T2, T1, T1, -0.5, no, nv);
  double* store = pool.take(r_ip_dressed_size(no, nv));
  const RIpDressed d = r_ip_dress(store, T1, R9[kG9oo], R9[kG9vo], R9[kG9vv], R9[kG9oooo], R9[kG9vooo],
                                  R9[kG9vvoo], R9[kG9vovo], R9[kG9vvvo], no, nv);
  double* X = pool.take(L);
  double* S = pool.take(L);
  const double *Foo = R9[kG9oo], *Fvv = R9[kG9vv];
  auto dot = [&](const double* x, const double* y) {
    double a = 0.0, b = 0.0;
    gk_r_ip_x1_dot(x, y, &a, no);
    gk_r_ip_x2_dot(x + m1, y + m1, &b, no, nv);
    return a + b;
  };

  GenPoolCarver guess = gen_frame_take(o * (o + 1) / 2 + o * o + o, label);
  double* P = guess.take(o * (o + 1) / 2);
  double* V = guess.take(o * o);
  double* e = guess.take(o);
  gk_r_ip_h11_pack(P, Foo, no);
  hole_guess(P, V, e, no, ne);
  std::printf(" State %2d:\n", ie);
  std::fflush(stdout);
  vec_fill(X, 0.0, L);
  vec_copy(X, V + o * (ie - 1), o);
  gen_frame_release(guess);

  GenPoolCarver sub = gen_frame_take(StateDiis::doubles(kPairs, L), label);
  StateDiis diis(sub, kPairs, L);
  double E = 0.0;
  bool converged = false;
  for (int32_t pass = 0; pass < kPasses; ++pass) {
    r_ip_ccsd_sigma(S, S + m1, X, X + m1, d, T2, R9[kG9vvoo], no, nv);
    if (residual_step(X, S, L, dot, pass, &E) <= threshold) {
      converged = true;
      break;
    }
    diis.step(X, S, dot, "w: ");
    gk_r_ip_x1_update(X, S, Foo, 0.0, no);
    gk_r_ip_x2_update(X + m1, S + m1, Foo, Fvv, 0.0, no, nv);
  }
  if (!converged) gen_frame_cap_warning(label, kPasses);
  *energy = E;
  double t1 = 0.0, t2 = 0.0;
  gk_r_ip_x1_dot(X, X, &t1, no);
  gk_r_ip_x2_dot(X + m1, X + m1, &t2, no, nv);
  std::printf(" St. %2d: E=%11.8lf,E-E0=%11.8lf, T1=%10.8lf, T2=%10.8lf\n", ie, E, E - e0, std::sqrt(t1),
              std::sqrt(t2));
  std::fflush(stdout);
  gen_frame_release(sub);
  gen_frame_release(pool);
}

}  // namespace kelvane
