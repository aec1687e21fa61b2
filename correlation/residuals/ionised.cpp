// Sigma vectors of the ionised states (one electron removed from the
// closed-shell reference): the product of the configuration-interaction
// Hamiltonian's ionisation block, measured from the reference energy, with
// a vector of an occupied part Xo(i) and a two-hole-one-particle part
// Xvoo(a,j,i) (CISDI), and the coupled-cluster variant on top of converged
// CCSD amplitudes (CCSDI).
#include <array>
#include <utility>
#include <vector>

#include "correlation/residuals/residuals.h"
#include "correlation/tensor/frame.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/printing.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using tensor::broadcast;
using tensor::owns;
using tensor::owner;
using tensor::read_broadcast;
using tensor::read_slice;
using tensor::write_slice;

// A whole record of d slices (c blocks of a x b doubles each) on every
// node, element (p, q, j, i) at p + a (q + b (j + c i)).
std::vector<double> gather_record(const char* name, int32_t a, int32_t b, int32_t c, int32_t d) {
  const int64_t S = int64_t{a} * b * c;
  std::vector<double> x(S * d, 0.0);
  for (int32_t i = 0; i < d; ++i) {
    if (owns(i)) read_slice(name, x.data() + S * i, S, i);
    broadcast(x.data() + S * i, S, owner(i));
  }
  return x;
}

std::vector<double> gather_replicated(const char* name, int64_t n) {
  std::vector<double> x(n, 0.0);
  read_broadcast(name, x.data(), n);
  return x;
}

// The closed-shell ground state seen in spin orbitals: the T1-dressed
// integrals, the doubles t2 and the ionised vector of an alpha hole.
// Occupied spin orbital i is spatial i mod No with spin i div No (0 alpha),
// virtual a is spatial a mod Nv with spin a div Nv.
struct IonisedFrame {
  int32_t No, Nv, N;
  std::vector<double> g, T2, xo, xvoo;  // g: dressed (pq|rs) over all spatial orbitals
  double gs(int32_t p, int32_t q, int32_t r, int32_t s) const {
    return g[p + int64_t{N} * (q + int64_t{N} * (r + int64_t{N} * s))];
  }
  static int32_t so(int32_t p, int32_t n) { return p / n; }
  // <pq||rs> on full spatial indices with spins.
  double v(int32_t p, int32_t sp, int32_t q, int32_t sq, int32_t r, int32_t sr, int32_t s, int32_t ss) const {
    double x = 0.0;
    if (sp == sr && sq == ss) x += gs(p, r, q, s);
    if (sp == ss && sq == sr) x -= gs(p, s, q, r);
    return x;
  }
  double T(int32_t a, int32_t b, int32_t i, int32_t j) const {
    return T2[a + int64_t{Nv} * (b + int64_t{Nv} * (i + int64_t{No} * j))];
  }
  // t_ij^ab of spin orbitals.
  double t(int32_t i, int32_t j, int32_t a, int32_t b) const {
    const int32_t si = so(i, No), sj = so(j, No), sa = so(a, Nv), sb = so(b, Nv);
    const int32_t I = i % No, J = j % No, A = a % Nv, B = b % Nv;
    double x = 0.0;
    if (sa == si && sb == sj) x += T(A, B, I, J);
    if (sa == sj && sb == si) x -= T(B, A, I, J);
    return x;
  }
  double r1(int32_t i) const { return i < No ? xo[i] : 0.0; }
  // r_ij^a (the state a+ j i |ref>), X(a,j,i) = r of (i alpha, j beta, a beta).
  double r2(int32_t i, int32_t j, int32_t a) const {
    const int32_t si = so(i, No), sj = so(j, No), sa = so(a, Nv);
    const int32_t I = i % No, J = j % No, A = a % Nv;
    double x = 0.0;
    if (si == 0 && sj == sa) x += xvoo[A + int64_t{Nv} * (J + int64_t{No} * I)];
    if (sj == 0 && si == sa) x -= xvoo[A + int64_t{Nv} * (I + int64_t{No} * J)];
    return x;
  }
};

}  // namespace

void cc_residual_cisdi(const char* eo, const char* ev, const char* Fvo, const char* Roooo,
                       const char* Rvooo, const char* Rvvoo, const char* Rvovo, const char* Xo,
                       const char* Xvoo, const char* Go, const char* Gvoo, int32_t No,
                       int32_t Nv) {
  // The one-hole block: diagonal and couplings to the voo part.
  ten_apply_diagonal_vector(Go, Xo, eo, 0.0, 1.0, No, 1);
  ten_contract_voo_aji_aj(Xvoo, Fvo, Go, 1.0, 1.0, No, Nv);
  ten_contract_vooo_ajk_aijk(Xvoo, Rvooo, Go, -1.0, No, Nv);
  // The voo block: couplings to the one-hole part, diagonal, hole-hole and
  // particle-hole interactions.
  ten_product_voo_aj_i(Gvoo, Fvo, Xo, 1.0, 0.0, No, Nv);
  ten_contract_vooo_akji_k(Gvoo, Rvooo, Xo, -1.0, 1.0, No, Nv);
  ten_apply_denominator_voo(Gvoo, Xvoo, eo, ev, 1.0, 1.0, No, Nv, 1);
  ten_contract_voooo_ijkl_akl(Gvoo, Roooo, Xvoo, No, Nv);
  ten_contract_vvooo_acik_ckj(Gvoo, Rvvoo, Xvoo, No, Nv);
  ten_contract_vvooo_ackj_cik(Gvoo, Rvovo, Xvoo, No, Nv);
  ten_contract_vvooo_acki_ckj(Gvoo, Rvovo, Xvoo, No, Nv);
}

void cc_residual_ccsdi(const char* eo, const char* ev, const char* Fvo, const char* Roooo,
                       const char* Rvooo, const char* Rvvoo, const char* Rvovo, const char* Rvvvo,
                       const char* T1, const char* T2, const char* Xo, const char* Xvoo,
                       const char* Go, const char* Gvoo, const char* Avvoo, const char* Qo,
                       const char* Qv, const char* Qoo, const char* Qvv, const char* Qvo,
                       const char* Qvvoo, int32_t No, int32_t Nv) {
  (void)Qv;
  (void)Avvoo;
  (void)Qo;
  (void)Qoo;
  (void)Qvo;
  // The printed intermediates: the (vv|vo) integrals dressed by T1 and the
  // two contractions of them with the voo part.
  ten_contract_vvvo_acbi_ci(Rvvvo, T1, Qvv, No, Nv);
  ten_print_record_blocks(Qvv, Nv, 1, Nv, 1);
  for (const int32_t mode : {0, 2}) {
    ten_contract_vvvoo_cabj_cij(Rvvvo, Xvoo, Qvvoo, No, Nv, mode);
    ten_print_record_blocks(Qvvoo, Nv, 1, Nv, No);
  }

  const int32_t N = No + Nv, o2 = 2 * No, v2 = 2 * Nv;
  const int64_t n = N;
  IonisedFrame w{No, Nv, N, {}, {}, {}, {}};
  const std::vector<double> e_o = gather_replicated(eo, No), e_v = gather_replicated(ev, Nv);
  const std::vector<double> F = gather_replicated(Fvo, int64_t{Nv} * No), t1 = gather_replicated(T1, int64_t{Nv} * No);
  w.xo = gather_replicated(Xo, No);
  w.xvoo = gather_record(Xvoo, Nv, No, 1, No);
  // The doubles record holds t2 + t1 t1; the sigma takes the doubles t2.
  w.T2 = gather_record(T2, Nv, Nv, No, No);
  for (int32_t j = 0; j < No; ++j)
    for (int32_t i = 0; i < No; ++i)
      for (int32_t b = 0; b < Nv; ++b)
        for (int32_t a = 0; a < Nv; ++a)
          w.T2[a + Nv * (b + Nv * (i + int64_t{No} * j))] -= t1[a + Nv * i] * t1[b + Nv * j];
  // The bare (pq|rs) over all orbitals (the (vv|vv) block is not needed).
  std::vector<double> g(n * n * n * n, 0.0);
  auto put = [&](int32_t p, int32_t q, int32_t r, int32_t s, double x) {
    for (const auto& [a, b, c, d] : {std::array<int32_t, 4>{p, q, r, s}, {q, p, r, s}, {p, q, s, r}, {q, p, s, r},
                                     {r, s, p, q}, {s, r, p, q}, {r, s, q, p}, {s, r, q, p}})
      g[a + n * (b + n * (c + n * d))] = x;
  };
  {
    const std::vector<double> R = gather_record(Roooo, No, No, No, No);  // <ij|kl> = (ik|jl)
    for (int32_t l = 0; l < No; ++l)
      for (int32_t k = 0; k < No; ++k)
        for (int32_t j = 0; j < No; ++j)
          for (int32_t i = 0; i < No; ++i) put(i, k, j, l, R[i + No * (j + No * (k + int64_t{No} * l))]);
  }
  {
    const std::vector<double> R = gather_record(Rvooo, Nv, No, No, No);  // <ai|jk> = (aj|ik)
    for (int32_t k = 0; k < No; ++k)
      for (int32_t j = 0; j < No; ++j)
        for (int32_t i = 0; i < No; ++i)
          for (int32_t a = 0; a < Nv; ++a) put(No + a, j, i, k, R[a + Nv * (i + No * (j + int64_t{No} * k))]);
  }
  {
    const std::vector<double> R = gather_record(Rvvoo, Nv, Nv, No, No);  // <ab|ij> = (ai|bj)
    const std::vector<double> S = gather_record(Rvovo, Nv, Nv, No, No);  // (ab|ij)
    for (int32_t j = 0; j < No; ++j)
      for (int32_t i = 0; i < No; ++i)
        for (int32_t b = 0; b < Nv; ++b)
          for (int32_t a = 0; a < Nv; ++a) {
            const int64_t e = a + Nv * (b + Nv * (i + int64_t{No} * j));
            put(No + a, i, No + b, j, R[e]);
            put(No + a, No + b, i, j, S[e]);
          }
  }
  {
    const std::vector<double> R = gather_record(Rvvvo, Nv, Nv, Nv, No);  // <ab|ci> = (ac|bi)
    for (int32_t i = 0; i < No; ++i)
      for (int32_t c = 0; c < Nv; ++c)
        for (int32_t b = 0; b < Nv; ++b)
          for (int32_t a = 0; a < Nv; ++a)
            put(No + a, No + c, No + b, i, R[a + Nv * (b + Nv * (c + int64_t{Nv} * i))]);
  }
  // Fock matrix (canonical occupied and virtual blocks) and h = f - G(D).
  std::vector<double> f(n * n, 0.0), h(n * n, 0.0);
  for (int32_t i = 0; i < No; ++i) f[i + n * i] = e_o[i];
  for (int32_t a = 0; a < Nv; ++a) f[No + a + n * (No + a)] = e_v[a];
  for (int32_t i = 0; i < No; ++i)
    for (int32_t a = 0; a < Nv; ++a) f[No + a + n * i] = f[i + n * (No + a)] = F[a + Nv * i];
  auto G = [&](const std::vector<double>& x, int32_t p, int32_t q, int32_t r, int32_t s) {
    return x[p + n * (q + n * (r + n * s))];
  };
  for (int32_t q = 0; q < N; ++q)
    for (int32_t p = 0; p < N; ++p) {
      double x = f[p + n * q];
      for (int32_t k = 0; k < No; ++k) x -= 2.0 * G(g, p, q, k, k) - G(g, p, k, k, q);
      h[p + n * q] = x;
    }
  // The singles part of the correlation energy, on the bare integrals.
  double ecorr = 0.0;
  for (int32_t i = 0; i < No; ++i)
    for (int32_t a = 0; a < Nv; ++a) {
      const double tai = t1[a + Nv * i];
      ecorr += 2.0 * F[a + Nv * i] * tai;
      for (int32_t j = 0; j < No; ++j)
        for (int32_t b = 0; b < Nv; ++b)
          ecorr += (2.0 * G(g, i, No + a, j, No + b) - G(g, i, No + b, j, No + a)) * tai * t1[b + Nv * j];
    }
  // Dressing by T1: creators p -> p - sum_a t(a,p) a for occupied p,
  // annihilators q -> q + sum_i t(q,i) i for virtual q, i.e.
  // x~(.., p, ..) = sum_p' C(p, p') x(.., p', ..) with C = L on creator
  // places and C = M on annihilator places.
  std::vector<double> L(n * n, 0.0), M(n * n, 0.0);
  for (int32_t p = 0; p < N; ++p) L[p + n * p] = M[p + n * p] = 1.0;
  for (int32_t i = 0; i < No; ++i)
    for (int32_t a = 0; a < Nv; ++a) {
      L[(No + a) + n * i] = -t1[a + Nv * i];  // L(r = a, p' = i)
      M[i + n * (No + a)] = t1[a + Nv * i];   // M(s = i, q' = a)
    }
  // One index of a four-index array transformed: y(.., r, ..) = sum C(r, p) x(.., p, ..).
  auto transform = [&](std::vector<double>& x, const std::vector<double>& C, int32_t place) {
    std::vector<double> y(x.size(), 0.0);
    int64_t stride = 1;
    for (int32_t k = 0; k < place; ++k) stride *= n;
    const int64_t total = static_cast<int64_t>(x.size());
    for (int64_t e = 0; e < total; ++e) {
      const int64_t r = (e / stride) % n, base = e - r * stride;
      double s = 0.0;
      for (int64_t p = 0; p < n; ++p) {
        const double c = C[r + n * p];
        if (c != 0.0) s += c * x[base + p * stride];
      }
      y[e] = s;
    }
    x.swap(y);
  };
  transform(g, L, 0);
  transform(g, M, 1);
  transform(g, L, 2);
  transform(g, M, 3);
  {
    std::vector<double> y(n * n, 0.0);
    for (int32_t s = 0; s < N; ++s)
      for (int32_t r = 0; r < N; ++r) {
        double x = 0.0;
        for (int32_t q = 0; q < N; ++q)
          for (int32_t p = 0; p < N; ++p) x += L[r + n * p] * h[p + n * q] * M[s + n * q];
        y[r + n * s] = x;
      }
    h.swap(y);
  }
  w.g = std::move(g);
  // The dressed Fock matrix.
  std::vector<double> fd(n * n, 0.0);
  for (int32_t q = 0; q < N; ++q)
    for (int32_t p = 0; p < N; ++p) {
      double x = h[p + n * q];
      for (int32_t k = 0; k < No; ++k) x += 2.0 * w.gs(p, q, k, k) - w.gs(p, k, k, q);
      fd[p + n * q] = x;
    }
  // Spin-orbital accessors: occupied m in [0, 2No), virtual e in [0, 2Nv).
  auto O = [&](int32_t m) { return std::pair<int32_t, int32_t>{m % No, m / No}; };
  auto V = [&](int32_t e) { return std::pair<int32_t, int32_t>{No + e % Nv, e / Nv}; };
  auto v4 = [&](std::pair<int32_t, int32_t> p, std::pair<int32_t, int32_t> q, std::pair<int32_t, int32_t> r,
                std::pair<int32_t, int32_t> s) {
    return w.v(p.first, p.second, q.first, q.second, r.first, r.second, s.first, s.second);
  };
  auto fs = [&](std::pair<int32_t, int32_t> p, std::pair<int32_t, int32_t> q) {
    return p.second == q.second ? fd[p.first + n * q.first] : 0.0;
  };
  // The doubles part of the correlation energy.
  for (int32_t m = 0; m < o2; ++m)
    for (int32_t nn = 0; nn < o2; ++nn)
      for (int32_t e = 0; e < v2; ++e)
        for (int32_t ff = 0; ff < v2; ++ff) ecorr += 0.25 * v4(O(m), O(nn), V(e), V(ff)) * w.t(m, nn, e, ff);
  // Similarity-transformed one-body blocks.
  std::vector<double> Fmi(int64_t{o2} * o2), Fae(int64_t{v2} * v2), Hai(int64_t{v2} * o2);
  for (int32_t i = 0; i < o2; ++i)
    for (int32_t m = 0; m < o2; ++m) {
      double x = fs(O(m), O(i));
      for (int32_t nn = 0; nn < o2; ++nn)
        for (int32_t e = 0; e < v2; ++e)
          for (int32_t ff = 0; ff < v2; ++ff) x += 0.5 * v4(O(m), O(nn), V(e), V(ff)) * w.t(i, nn, e, ff);
      Fmi[m + o2 * i] = x;
    }
  for (int32_t e = 0; e < v2; ++e)
    for (int32_t a = 0; a < v2; ++a) {
      double x = fs(V(a), V(e));
      for (int32_t m = 0; m < o2; ++m)
        for (int32_t nn = 0; nn < o2; ++nn)
          for (int32_t ff = 0; ff < v2; ++ff) x -= 0.5 * v4(O(m), O(nn), V(e), V(ff)) * w.t(m, nn, a, ff);
      Fae[a + v2 * e] = x;
    }
  for (int32_t i = 0; i < o2; ++i)
    for (int32_t a = 0; a < v2; ++a) {
      double x = fs(V(a), O(i));
      for (int32_t m = 0; m < o2; ++m)
        for (int32_t e = 0; e < v2; ++e) {
          x += fs(O(m), V(e)) * w.t(i, m, a, e);
          for (int32_t ff = 0; ff < v2; ++ff) x += 0.5 * v4(V(a), O(m), V(e), V(ff)) * w.t(i, m, e, ff);
          for (int32_t nn = 0; nn < o2; ++nn) x += 0.5 * v4(O(m), O(nn), V(e), O(i)) * w.t(m, nn, a, e);
        }
      Hai[a + v2 * i] = x;
    }
  // The one-hole part: alpha holes i < No.
  std::vector<double> so(No, 0.0), svoo(int64_t{Nv} * No * No, 0.0);
  for (int32_t i = 0; i < No; ++i) {
    double x = ecorr * w.r1(i);
    for (int32_t m = 0; m < o2; ++m) {
      x -= Fmi[m + o2 * i] * w.r1(m);
      for (int32_t e = 0; e < v2; ++e) {
        x += fs(O(m), V(e)) * w.r2(i, m, e);
        for (int32_t nn = 0; nn < o2; ++nn) x -= 0.5 * v4(O(m), O(nn), O(i), V(e)) * w.r2(m, nn, e);
      }
    }
    so[i] = x;
  }
  // Intermediates of the vector, contracted with the doubles below:
  // Z(e) = sum_mnf <mn||ef> r_mn^f (the three-body piece), Q(e,f,a) =
  // sum_mn <mn||ef> r_mn^a (the doubles part of the hole-hole block),
  // P(n,f,i) = sum_me <mn||ef> r_im^e (the ring part of the
  // particle-hole block), and through the one-hole part y(e) = sum_m r_m
  // f_me, Y(a,e,f) = sum_m r_m <ma||ef>, Y(n,i,e) = sum_m r_m <mn||ie>.
  const int64_t V2 = v2, O2 = o2;
  std::vector<double> Z(V2, 0.0), Q(V2 * V2 * V2, 0.0), P(O2 * V2 * O2, 0.0);
  std::vector<double> y1(V2, 0.0), Yv(V2 * V2 * V2, 0.0), Yo(O2 * O2 * V2, 0.0);
  for (int32_t e = 0; e < v2; ++e)
    for (int32_t ff = 0; ff < v2; ++ff)
      for (int32_t m = 0; m < o2; ++m)
        for (int32_t nn = 0; nn < o2; ++nn) {
          const double x = v4(O(m), O(nn), V(e), V(ff));
          if (x == 0.0) continue;
          Z[e] += x * w.r2(m, nn, ff);
          for (int32_t a = 0; a < v2; ++a) Q[e + V2 * (ff + V2 * a)] += x * w.r2(m, nn, a);
          for (int32_t i = 0; i < o2; ++i) P[nn + O2 * (ff + V2 * i)] += x * w.r2(i, m, e);
        }
  for (int32_t m = 0; m < No; ++m) {  // alpha holes of the one-hole part
    const double r = w.r1(m);
    if (r == 0.0) continue;
    for (int32_t e = 0; e < v2; ++e) {
      y1[e] += r * fs(O(m), V(e));
      for (int32_t a = 0; a < v2; ++a)
        for (int32_t ff = 0; ff < v2; ++ff) Yv[a + V2 * (e + V2 * ff)] += r * v4(O(m), V(a), V(e), V(ff));
      for (int32_t nn = 0; nn < o2; ++nn)
        for (int32_t i = 0; i < o2; ++i) Yo[nn + O2 * (i + O2 * e)] += r * v4(O(m), O(nn), O(i), V(e));
    }
  }
  // The two-hole-one-particle part: i alpha, j beta, a beta.
  for (int32_t I = 0; I < No; ++I)
    for (int32_t J = 0; J < No; ++J)
      for (int32_t A = 0; A < Nv; ++A) {
        const int32_t i = I, j = No + J, a = Nv + A;
        double x = ecorr * w.r2(i, j, a) + Hai[a + v2 * j] * w.r1(i) - Hai[a + v2 * i] * w.r1(j);
        // - sum_m W(m,a,i,j) r_m.
        for (int32_t m = 0; m < No; ++m) x -= v4(O(m), V(a), O(i), O(j)) * w.r1(m);
        for (int32_t e = 0; e < v2; ++e) {
          x += y1[e] * w.t(i, j, a, e) + Fae[a + v2 * e] * w.r2(i, j, e) + 0.5 * Z[e] * w.t(i, j, a, e);
          for (int32_t ff = 0; ff < v2; ++ff) {
            const double tij = w.t(i, j, e, ff);
            x += (0.25 * Q[e + V2 * (ff + V2 * a)] - 0.5 * Yv[a + V2 * (e + V2 * ff)]) * tij;
          }
          for (int32_t nn = 0; nn < o2; ++nn)
            x -= Yo[nn + O2 * (i + O2 * e)] * w.t(j, nn, a, e) - Yo[nn + O2 * (j + O2 * e)] * w.t(i, nn, a, e);
        }
        for (int32_t m = 0; m < o2; ++m) {
          x -= Fmi[m + o2 * i] * w.r2(m, j, a) - Fmi[m + o2 * j] * w.r2(m, i, a);
          for (int32_t nn = 0; nn < o2; ++nn) x += 0.5 * v4(O(m), O(nn), O(i), O(j)) * w.r2(m, nn, a);
          for (int32_t e = 0; e < v2; ++e)
            x += v4(O(m), V(a), V(e), O(j)) * w.r2(i, m, e) - v4(O(m), V(a), V(e), O(i)) * w.r2(j, m, e);
        }
        // The ring part: -sum_nf P(n,f,i) t_jn^fa + sum_nf P(n,f,j) t_in^fa.
        for (int32_t nn = 0; nn < o2; ++nn)
          for (int32_t ff = 0; ff < v2; ++ff)
            x += -P[nn + O2 * (ff + V2 * i)] * w.t(j, nn, ff, a) + P[nn + O2 * (ff + V2 * j)] * w.t(i, nn, ff, a);
        svoo[A + int64_t{Nv} * (J + int64_t{No} * I)] = x;
      }
  if (run_state.master) tensor::write_all(Go, so.data(), No);
  for (int32_t I = 0; I < No; ++I)
    if (owns(I)) write_slice(Gvoo, svoo.data() + int64_t{Nv} * No * I, int64_t{Nv} * No, I);
}

void cc_density_cisdi(const char* Xo, const char* Xvoo, const char* d_oo, const char* d_vo,
                      const char* d_vv, const char* G_oooo, const char* G_vvoo1,
                      const char* G_vvoo2, int32_t No, int32_t Nv) {
  ten_product_oo_i_j(d_oo, Xo, Xo, -1.0, No);
  ten_contract_voo_aij_j(d_vo, Xvoo, Xo, 2.0, No, Nv);
  ten_contract_vooo_akj_aki(d_oo, Xvoo, Xvoo, -1.0, No, Nv);
  ten_contract_vvoo_bkj_akj(d_vv, Xvoo, Xvoo, 1.0, No, Nv);
  ten_contract_voooo_ckl_cij(G_oooo, Xvoo, Xvoo, 1.0, No, Nv);
  ten_contract_vvooo_ajk_bik(G_vvoo1, Xvoo, Xvoo, -1.0, No, Nv);
  ten_contract_vvooo_bjk_aik(G_vvoo2, Xvoo, Xvoo, 1.0, No, Nv);
}

}  // namespace kelvane
