// Restricted open-shell MP2 energy: seven class energies over doubly (i, j)
// and singly (s, t, u) occupied and virtual (a, b) orbitals of one orbital
// set, the singly occupied levels shifted by kappa(t) = 0.5 (Fa - Fb)(t, t)
// (e(t) + kappa(t) where an electron leaves t, e(t) - kappa(t) where one
// enters). For an occupied orbital i of the (nn|no) record the integrals
// (ip|jq) over all orbitals p, q come from X_j(lam, mu) = (lam i|mu j) by
// two products.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "correlation/mp2.h"
#include "correlation/products.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

[[noreturn]] void vanishing_denominator(const char* cls) {
  std::printf("\n restricted open-shell MP2: a vanishing energy denominator in the class %s (degenerate orbital "
              "levels); the energy is not defined\n",
              cls);
  run_fatal_stop();
}

inline double checked(double D, const char* cls) {
  if (!(std::fabs(D) > 1e-12)) vanishing_denominator(cls);
  return D;
}

// X_j(lam, mu) = sum over nu of (lam i|mu nu) C(j, nu) for the na
// correlated occupied orbitals j from d0 on, from the block of orbital i.
std::vector<double> partner_half_transforms(const double* block, const double* C, int64_t d0, int64_t na,
                                            int64_t n) {
  const int64_t NN = n * n, tri = n * (n + 1) / 2;
  std::vector<double> X(na * NN), tmp(na * NN);
  for (int64_t lam = 0; lam < n; ++lam)
    corr_multiply(C + d0 * n, block + lam * tri, tmp.data() + lam * na * n, na, n, n, -1, 0, 1.0, 0.0);
  for (int64_t lam = 0; lam < n; ++lam)
    for (int64_t j = 0; j < na; ++j) vec_copy(X.data() + (j * n + lam) * n, tmp.data() + (lam * na + j) * n, n);
  return X;
}

// H(p, mu) = sum over lam of C(p, lam) X_j(lam, mu) = (p i|mu j) and
// M(p, q) = (I p|J q) over all orbitals.
void partner_integrals(const double* Xj, const double* C, double* H, double* M, int64_t n) {
  corr_multiply(C, Xj, H, n, n, n, -1, -1, 1.0, 0.0);
  corr_multiply(H, C, M, n, n, n, -1, 1, 1.0, 0.0);
}

// Sums over m amplitude blocks T_j and TT_j of r x c doubles each: the
// partner products P(j, k) += fp T_j . TT_k, the row products
// R(p, q) += fr sum over j of (T_j TT_j^T)(p, q) and the column products
// Q(a, c) += fq sum over j of (T_j^T TT_j)(a, c); null targets are skipped.
void amplitude_products(const double* T, const double* TT, int64_t m, int64_t r, int64_t c, double* P, double fp,
                        double* R, double fr, double* Q, double fq) {
  if (P != nullptr) corr_multiply(T, TT, P, m, r * c, m, -1, 1, fp, 1.0);
  for (int64_t j = 0; j < m; ++j) {
    if (R != nullptr) corr_multiply(T + j * r * c, TT + j * r * c, R, r, c, r, -1, 1, fr, 1.0);
    if (Q != nullptr) corr_multiply(T + j * r * c, TT + j * r * c, Q, c, r, c, 1, -1, fq, 1.0);
  }
}

// Adds the symmetric part of the dense m x m matrix G into the packed
// density over all orbitals at the diagonal block starting at orbital p0.
void add_symmetric_block(double* Dc, const double* G, int64_t p0, int64_t m) {
  for (int64_t p = 0; p < m; ++p)
    for (int64_t q = 0; q <= p; ++q) {
      const int64_t P = p0 + p, Q = p0 + q;
      Dc[P * (P + 1) / 2 + Q] += 0.5 * (G[p * m + q] + G[q * m + p]);
    }
}

}  // namespace

void corr_mp2_pair_energy_kernel_restricted_open(double* E, const double* block, const double* C, const double* e,
                                                 const double* kappa, int32_t i, int32_t nc, int32_t nd, int32_t ns,
                                                 int32_t N) {
  const int64_t n = N, NN = n * n, na = int64_t{nd} + ns;
  const int64_t d0 = nc, s0 = nc + int64_t{nd}, v0 = nc + na, nv = n - v0;
  const std::vector<double> X = partner_half_transforms(block, C, d0, na, n);
  std::vector<double> M(NN), H(NN);
  // M_j(p, q) = (I p|J q) over all orbitals.
  auto pair = [&](int64_t j) { partner_integrals(X.data() + j * NN, C, H.data(), M.data(), n); };
  auto m = [&](int64_t p, int64_t q) { return M[p * n + q]; };
  const int64_t I = nc + i;
  if (i < nd) {
    std::vector<double> Xia(std::max<int64_t>(nv, 1), 0.0);
    for (int64_t t = 0; t < ns; ++t) {
      pair(nd + t);
      for (int64_t a = 0; a < nv; ++a) Xia[a] += m(s0 + t, v0 + a);
    }
    for (int64_t a = 0; a < nv; ++a) E[0] += 0.5 * Xia[a] * Xia[a] / checked(e[I] - e[v0 + a], "i -> a");
    for (int64_t j = 0; j < nd; ++j) {
      pair(j);
      const int64_t J = d0 + j;
      for (int64_t a = 0; a < nv; ++a)
        for (int64_t b = 0; b < nv; ++b) {
          const double k = m(v0 + a, v0 + b);
          E[1] += (2.0 * k - m(v0 + b, v0 + a)) * k / checked(e[I] + e[J] - e[v0 + a] - e[v0 + b], "ij -> ab");
        }
      for (int64_t s = 0; s < ns; ++s)
        for (int64_t b = 0; b < nv; ++b) {
          const double k = m(s0 + s, v0 + b);
          const double D = checked(e[I] + e[J] - e[s0 + s] + kappa[s] - e[v0 + b], "ij -> sb");
          E[4] += (2.0 * k - m(v0 + b, s0 + s)) * k / D;
        }
      for (int64_t s = 0; s < ns; ++s)
        for (int64_t t = 0; t < ns; ++t) {
          const double k = m(s0 + s, s0 + t);
          if (s == t) continue;  // the antisymmetrised numerator vanishes
          const double D = checked(e[I] + e[J] - e[s0 + s] - e[s0 + t] + kappa[s] + kappa[t], "ij -> st");
          E[5] += 0.5 * (k - m(s0 + t, s0 + s)) * k / D;
        }
    }
  } else {
    const int64_t t = i - nd, T = s0 + t;
    for (int64_t j = 0; j < nd; ++j) {
      pair(j);
      const int64_t J = d0 + j;
      for (int64_t s = 0; s < ns; ++s)
        for (int64_t b = 0; b < nv; ++b) {
          const double k = m(v0 + b, s0 + s);
          E[2] += k * k / checked(e[J] + e[T] + kappa[t] - e[s0 + s] + kappa[s] - e[v0 + b], "it -> sb");
        }
      for (int64_t a = 0; a < nv; ++a)
        for (int64_t b = 0; b < nv; ++b) {
          const double k = m(v0 + b, v0 + a);
          const double Dab = checked(e[J] + e[T] + kappa[t] - e[v0 + a] - e[v0 + b], "it -> ab");
          const double Dba = e[J] + e[T] + kappa[t] - e[v0 + b] - e[v0 + a];
          E[3] += (2.0 * k / Dab - m(v0 + a, v0 + b) / Dba) * k;
        }
    }
    for (int64_t u = 0; u < ns; ++u) {
      if (u == t) continue;
      pair(nd + u);
      const int64_t U = s0 + u;
      for (int64_t a = 0; a < nv; ++a)
        for (int64_t b = 0; b < nv; ++b) {
          const double k = m(v0 + a, v0 + b);
          const double D = checked(e[T] + e[U] + kappa[t] + kappa[u] - e[v0 + a] - e[v0 + b], "st -> ab");
          E[6] += 0.5 * (k - m(v0 + b, v0 + a)) * k / D;
        }
    }
  }
}

void corr_mp2_energy_restricted_open(const char* R, const char* Fa, const char* Fb, const char* orbitals,
                                     const char* energies, double* E, int32_t nc, int32_t na, int32_t nd,
                                     int32_t N) {
  const int64_t n = N, NN = n * n, d = n * (n + 1) / 2, ns = int64_t{na} - nd, size = n * d;
  std::vector<double> C(NN), e(n), kappa(std::max<int64_t>(ns, 1)), block(std::max<int64_t>(size, 1));
  if (run_state.master) {
    rec_read(orbitals, 0, C.data(), 8 * NN);
    rec_read(energies, 0, e.data(), 8 * n);
    std::vector<double> fa(d), fb(d), F(NN), H(NN);
    rec_read(Fa, 0, fa.data(), 8 * d);
    rec_read(Fb, 0, fb.data(), 8 * d);
    for (int64_t k = 0; k < d; ++k) fa[k] -= fb[k];
    corr_unpack(fa.data(), F.data(), n);
    for (int64_t t = 0; t < ns; ++t) {
      const double* c = C.data() + (nc + nd + t) * n;
      double s = 0;
      for (int64_t mu = 0; mu < n; ++mu) s += c[mu] * vec_dot(F.data() + mu * n, c, n);
      kappa[t] = 0.5 * s;
    }
  }
  msg_transfer(C.data(), static_cast<int32_t>(NN), 2, 0, 'b');
  msg_transfer(e.data(), N, 2, 0, 'b');
  msg_transfer(kappa.data(), static_cast<int32_t>(kappa.size()), 2, 0, 'b');
  double sums[7] = {0, 0, 0, 0, 0, 0, 0};
  int64_t local = 0;
  for (int32_t i = run_state.node; i < na; i += run_state.nodes, ++local) {
    rec_read(R, 8 * local * size, block.data(), 8 * size);
    corr_mp2_pair_energy_kernel_restricted_open(sums, block.data(), C.data(), e.data(), kappa.data(), i, nc, nd,
                                                static_cast<int32_t>(ns), N);
  }
  if (run_state.nodes > 1) msg_transfer(sums, 7, 2, 0, '+');
  if (run_state.master) {
    E[0] = 0;
    for (int k = 0; k < 7; ++k) {
      E[1 + k] = sums[k];
      E[0] += sums[k];
    }
  }
}

void corr_mp2_pair_density_kernel_restricted_open(double* Dc, double* Y, double* lambda, double* T1, double* back,
                                                  const double* block, const double* C, const double* e,
                                                  const double* K, const double* Fx, int32_t i, int32_t nc,
                                                  int32_t nd, int32_t ns, int32_t N) {
  const int64_t n = N, NN = n * n, na = int64_t{nd} + ns;
  const int64_t d0 = nc, s0 = nc + int64_t{nd}, v0 = nc + na, nv = n - v0, ms = ns, md = nd;
  // M_j(p, q) = (I p|J q) over all orbitals for every correlated occupied partner j;
  // with them H_j(x, mu) = (x i|mu j) and R_j(x, mu) = (mu i|x j).
  const std::vector<double> X = partner_half_transforms(block, C, d0, na, n);
  std::vector<double> M(na * NN), H(na * NN), R(na * NN), G(na * NN, 0.0), work(NN);
  for (int64_t j = 0; j < na; ++j) {
    partner_integrals(X.data() + j * NN, C, H.data() + j * NN, M.data() + j * NN, n);
    corr_multiply(C, X.data() + j * NN, R.data() + j * NN, n, n, n, -1, 1, 1.0, 0.0);
  }
  // Y(row0 + x, mu) += f sum over y of A(x, y) S(y0 + y, mu), A rows x cols
  // (stored transposed with `trans`), S = H_j or R_j.
  auto y_add = [&](int64_t row0, const double* A, int64_t rows, int64_t cols, bool trans, const double* S,
                   int64_t y0, double f) {
    corr_multiply(A, S + y0 * n, Y + row0 * n, rows, cols, n, trans ? 1 : -1, -1, f, 1.0);
  };
  // G_p(lam, mu) += f sum over x, y of A(x, y) C(x0 + x, lam) C(y0 + y, mu).
  auto g_add = [&](int64_t p, int64_t x0, const double* A, int64_t rows, int64_t cols, bool trans, int64_t y0,
                   double f) {
    corr_multiply(A, C + y0 * n, work.data(), rows, cols, n, trans ? 1 : -1, -1, 1.0, 0.0);
    corr_multiply(C + x0 * n, work.data(), G.data() + p * NN, n, rows, n, 1, -1, f, 1.0);
  };
  auto Hp = [&](int64_t j) { return H.data() + j * NN; };
  auto Rp = [&](int64_t j) { return R.data() + j * NN; };
  auto m = [&](int64_t j, int64_t p, int64_t q) { return M[j * NN + p * n + q]; };
  auto kappa = [&](int64_t t) { return K[t * ms + t]; };
  std::vector<double> Gdd(md * md + 1, 0.0), Gvv(nv * nv + 1, 0.0), Wocc(ms * ms + 1, 0.0), Wvir(ms * ms + 1, 0.0);
  std::vector<double> T, TT;
  // Amplitudes of `count` partners, r x c each, from amp(partner, row, col).
  auto fill = [&](int64_t count, int64_t r, int64_t c, auto amp) {
    T.assign(count * r * c + 1, 0.0);
    for (int64_t j = 0; j < count; ++j)
      for (int64_t p = 0; p < r; ++p)
        for (int64_t q = 0; q < c; ++q) T[(j * r + p) * c + q] = amp(j, p, q);
  };
  // TT = 2 T - T^T for square r x r amplitude blocks.
  auto exchange_combination = [&](int64_t count, int64_t r) {
    TT.assign(T.size(), 0.0);
    for (int64_t j = 0; j < count; ++j)
      for (int64_t p = 0; p < r; ++p)
        for (int64_t q = 0; q < r; ++q)
          TT[(j * r + p) * r + q] = 2.0 * T[(j * r + p) * r + q] - T[(j * r + q) * r + p];
  };
  const int64_t I = nc + int64_t{i};
  if (i < nd) {
    // Singles i -> a: this orbital's row of T1.
    double* t1 = T1 + int64_t{i} * nv;
    vec_fill(t1, 0.0, nv);
    for (int64_t t = 0; t < ns; ++t)
      for (int64_t a = 0; a < nv; ++a) t1[a] += m(nd + t, s0 + t, v0 + a);
    for (int64_t a = 0; a < nv; ++a) t1[a] /= checked(e[I] - e[v0 + a], "i -> a");
    // ij -> ab.
    fill(md, nv, nv, [&](int64_t j, int64_t a, int64_t b) {
      return m(j, v0 + a, v0 + b) / checked(e[I] + e[d0 + j] - e[v0 + a] - e[v0 + b], "ij -> ab");
    });
    exchange_combination(md, nv);
    amplitude_products(T.data(), TT.data(), md, nv, nv, Gdd.data(), -2.0, nullptr, 0, Gvv.data(), 2.0);
    for (int64_t j = 0; j < md; ++j) {
      const double* tt = TT.data() + j * nv * nv;
      y_add(v0, tt, nv, nv, false, Rp(j), v0, 4.0);
      g_add(j, v0, tt, nv, nv, false, v0, 2.0);
    }
    // it -> sb seen from i.
    fill(ms, ms, nv, [&](int64_t t, int64_t s, int64_t b) {
      return m(nd + t, s0 + s, v0 + b) /
             checked(e[I] + e[s0 + t] + kappa(t) - e[s0 + s] + kappa(s) - e[v0 + b], "it -> sb");
    });
    amplitude_products(T.data(), T.data(), ms, ms, nv, Wocc.data(), -1.0, nullptr, 0, Gvv.data(), 1.0);
    for (int64_t t = 0; t < ms; ++t) g_add(nd + t, s0, T.data() + t * ms * nv, ms, nv, false, v0, 1.0);
    // it -> ab seen from i.
    fill(ms, nv, nv, [&](int64_t t, int64_t a, int64_t b) {
      return m(nd + t, v0 + a, v0 + b) / checked(e[I] + e[s0 + t] + kappa(t) - e[v0 + a] - e[v0 + b], "it -> ab");
    });
    exchange_combination(ms, nv);
    amplitude_products(T.data(), TT.data(), ms, nv, nv, Wocc.data(), -1.0, nullptr, 0, Gvv.data(), 1.0);
    for (int64_t t = 0; t < ms; ++t) g_add(nd + t, v0, TT.data() + t * nv * nv, nv, nv, false, v0, 1.0);
    // ij -> sb: P_j(s, b) = (is|jb)/D and Q_j(s, b) = (ib|js)/D.
    auto denominator = [&](int64_t j, int64_t s, int64_t b) {
      return checked(e[I] + e[d0 + j] - e[s0 + s] + kappa(s) - e[v0 + b], "ij -> sb");
    };
    fill(md, ms, nv, [&](int64_t j, int64_t s, int64_t b) { return m(j, s0 + s, v0 + b) / denominator(j, s, b); });
    std::vector<double> P = T;
    fill(md, ms, nv, [&](int64_t j, int64_t s, int64_t b) { return m(j, v0 + b, s0 + s) / denominator(j, s, b); });
    std::vector<double> Q = T, PP(P.size()), QQ(Q.size());
    for (size_t k = 0; k < P.size(); ++k) {
      PP[k] = 2.0 * P[k] - Q[k];
      QQ[k] = 2.0 * Q[k] - P[k];
    }
    amplitude_products(P.data(), PP.data(), md, ms, nv, Gdd.data(), -1.0, nullptr, 0, Gvv.data(), 1.0);
    amplitude_products(Q.data(), QQ.data(), md, ms, nv, Gdd.data(), -1.0, Wvir.data(), 1.0, nullptr, 0);
    for (int64_t j = 0; j < md; ++j) {
      const double *pp = PP.data() + j * ms * nv, *qq = QQ.data() + j * ms * nv;
      y_add(s0, pp, ms, nv, false, Rp(j), v0, 2.0);
      y_add(v0, qq, nv, ms, true, Rp(j), s0, 2.0);
      g_add(j, s0, pp, ms, nv, false, v0, 1.0);
      g_add(j, v0, qq, nv, ms, true, s0, 1.0);
    }
    // ij -> st, antisymmetrised.
    fill(md, ms, ms, [&](int64_t j, int64_t s, int64_t t) {
      if (s == t) return 0.0;
      const double D = checked(e[I] + e[d0 + j] - e[s0 + s] - e[s0 + t] + kappa(s) + kappa(t), "ij -> st");
      return (m(j, s0 + s, s0 + t) - m(j, s0 + t, s0 + s)) / D;
    });
    amplitude_products(T.data(), T.data(), md, ms, ms, Gdd.data(), -0.5, nullptr, 0, Wvir.data(), 0.5);
    for (int64_t j = 0; j < md; ++j) {
      y_add(s0, T.data() + j * ms * ms, ms, ms, false, Rp(j), s0, 2.0);
      g_add(j, s0, T.data() + j * ms * ms, ms, ms, false, s0, 1.0);
    }
  } else {
    const int64_t t = i - nd, Tt = s0 + t, self = nd + t;
    if (t == 0)  // the singles density, once, from the complete T1
      amplitude_products(T1, T1, 1, md, nv, nullptr, 0, Gdd.data(), -0.5, Gvv.data(), 0.5);
    // Singles, through the integrals (x t|mu t) of this orbital.
    y_add(d0, T1, md, nv, false, Hp(self), v0, 1.0);
    y_add(v0, T1, nv, md, true, Hp(self), d0, 1.0);
    g_add(self, d0, T1, md, nv, false, v0, 0.5);
    g_add(self, v0, T1, nv, md, true, d0, 0.5);
    // it -> sb seen from t: A_j(s, b) = (js|tb)/D.
    fill(md, ms, nv, [&](int64_t j, int64_t s, int64_t b) {
      return m(j, v0 + b, s0 + s) /
             checked(e[d0 + j] + e[Tt] + kappa(t) - e[s0 + s] + kappa(s) - e[v0 + b], "it -> sb");
    });
    amplitude_products(T.data(), T.data(), md, ms, nv, Gdd.data(), -1.0, Wvir.data(), 1.0, nullptr, 0);
    for (int64_t j = 0; j < md; ++j) {
      const double* A = T.data() + j * ms * nv;
      y_add(v0, A, nv, ms, true, Rp(j), s0, 2.0);
      y_add(s0, A, ms, nv, false, Hp(j), v0, 2.0);
      g_add(j, v0, A, nv, ms, true, s0, 1.0);
    }
    // it -> ab seen from t: V_j(a, b) = (ta|jb)/D.
    fill(md, nv, nv, [&](int64_t j, int64_t a, int64_t b) {
      return m(j, v0 + a, v0 + b) / checked(e[d0 + j] + e[Tt] + kappa(t) - e[v0 + a] - e[v0 + b], "it -> ab");
    });
    exchange_combination(md, nv);
    amplitude_products(T.data(), TT.data(), md, nv, nv, Gdd.data(), -1.0, nullptr, 0, Gvv.data(), 1.0);
    for (int64_t j = 0; j < md; ++j) {
      const double* vv = TT.data() + j * nv * nv;
      y_add(v0, vv, nv, nv, true, Hp(j), v0, 2.0);
      y_add(v0, vv, nv, nv, false, Rp(j), v0, 2.0);
      g_add(j, v0, vv, nv, nv, false, v0, 1.0);
    }
    // st -> ab, antisymmetrised, over the other singly occupied u.
    fill(ms, nv, nv, [&](int64_t u, int64_t a, int64_t b) {
      if (u == t) return 0.0;
      const double D = checked(e[Tt] + e[s0 + u] + kappa(t) + kappa(u) - e[v0 + a] - e[v0 + b], "st -> ab");
      return (m(nd + u, v0 + a, v0 + b) - m(nd + u, v0 + b, v0 + a)) / D;
    });
    amplitude_products(T.data(), T.data(), ms, nv, nv, Wocc.data(), -0.5, nullptr, 0, Gvv.data(), 0.5);
    for (int64_t u = 0; u < ms; ++u) {
      y_add(v0, T.data() + u * nv * nv, nv, nv, false, Rp(nd + u), v0, 2.0);
      g_add(nd + u, v0, T.data() + u * nv * nv, nv, nv, false, v0, 1.0);
    }
  }
  // The first index of every partner through the back-transformed pair
  // amplitudes; then, with `back`, triangle lam of the amplitudes over basis
  // functions: 0.5 sum over p of [G_p(lam, mu) C(p, nu) + C(p, mu) G_p(lam, nu)].
  const int64_t tri = n * (n + 1) / 2;
  std::vector<double> Gl(na * n);
  for (int64_t lam = 0; lam < n; ++lam) {
    for (int64_t p = 0; p < na; ++p) vec_copy(Gl.data() + p * n, G.data() + p * NN + lam * n, n);
    corr_multiply(Gl.data(), block + lam * tri, Y + d0 * n, na, n, n, -1, 0, 2.0, 1.0);
    if (back == nullptr) continue;
    corr_multiply(Gl.data(), C + d0 * n, work.data(), n, na, n, 1, -1, 0.5, 0.0);
    double* out = back + lam * tri;
    for (int64_t mu = 0, k = 0; mu < n; ++mu)
      for (int64_t nu = 0; nu <= mu; ++nu, ++k) out[k] = work[mu * n + nu] + work[nu * n + mu];
  }
  // The singly occupied block: holes and particles together; their
  // difference is the derivative with respect to the level shifts.
  std::vector<double> Ws(ms * ms + 1), Wd(ms * ms + 1);
  for (int64_t k = 0; k < ms * ms; ++k) {
    Ws[k] = Wocc[k] + Wvir[k];
    Wd[k] = Wocc[k] - Wvir[k];
  }
  add_symmetric_block(Dc, Gdd.data(), d0, md);
  add_symmetric_block(Dc, Ws.data(), s0, ms);
  add_symmetric_block(Dc, Gvv.data(), v0, nv);
  for (int64_t t = 0; t < ms; ++t) {
    lambda[s0 + t] += Wd[t * ms + t];
    vec_axpy(Y + (s0 + t) * n, Fx + t * n, 2.0 * Wd[t * ms + t], n);
  }
  for (int64_t t = 0; t < ms; ++t)
    for (int64_t u = 0; u < t; ++u) {
      const double gap = e[s0 + u] - e[s0 + t];
      if (!(std::fabs(gap) >= 1e-8)) continue;
      const double wd = 0.5 * (Wd[t * ms + u] + Wd[u * ms + t]);
      Dc[(s0 + t) * (s0 + t + 1) / 2 + s0 + u] +=
          ((Wd[u * ms + u] - Wd[t * ms + t]) * K[t * ms + u] + (kappa(u) - kappa(t)) * wd) / gap;
    }
}

}  // namespace kelvane

namespace kelvane {

void corr_mp2_density_restricted_open(const char* R, const char* Fa, const char* Fb, const char* orbitals,
                                      const char* energies, const char* density, const char* lagrangian,
                                      const char* shift, int32_t nc, int32_t na, int32_t nd, int32_t N,
                                      int32_t back_transform) {
  const int64_t n = N, NN = n * n, d = n * (n + 1) / 2, ns = int64_t{na} - nd, size = n * d;
  const int64_t nv = n - nc - int64_t{na};
  std::vector<double> C(NN), e(n), K(ns * ns + 1, 0.0), Fx(ns * n + 1, 0.0), block(std::max<int64_t>(size, 1));
  if (run_state.master) {
    rec_read(orbitals, 0, C.data(), 8 * NN);
    rec_read(energies, 0, e.data(), 8 * n);
    std::vector<double> fa(d), fb(d), F(NN);
    rec_read(Fa, 0, fa.data(), 8 * d);
    rec_read(Fb, 0, fb.data(), 8 * d);
    for (int64_t k = 0; k < d; ++k) fa[k] = 0.5 * (fa[k] - fb[k]);
    corr_unpack(fa.data(), F.data(), n);
    // Fx(t, mu) = 0.5 sum over nu of (Fa - Fb)(mu, nu) C(t, nu); K(t, u) = C(t) . Fx(u).
    corr_multiply(C.data() + (nc + int64_t{nd}) * n, F.data(), Fx.data(), ns, n, n, -1, 1, 1.0, 0.0);
    corr_multiply(C.data() + (nc + int64_t{nd}) * n, Fx.data(), K.data(), ns, n, ns, -1, 1, 1.0, 0.0);
  }
  msg_transfer(C.data(), static_cast<int32_t>(NN), 2, 0, 'b');
  msg_transfer(e.data(), N, 2, 0, 'b');
  msg_transfer(K.data(), static_cast<int32_t>(K.size()), 2, 0, 'b');
  msg_transfer(Fx.data(), static_cast<int32_t>(Fx.size()), 2, 0, 'b');
  std::vector<double> Dc(d, 0.0), Y(NN, 0.0), lambda(n, 0.0), T1(int64_t{nd} * nv + 1, 0.0);
  std::vector<double> back(back_transform != 0 ? std::max<int64_t>(size, 1) : 0);
  int64_t local = 0;
  for (int32_t i = 0; i < na; ++i) {
    if (i == nd && run_state.nodes > 1) {
      // The singly occupied orbitals need every row of the singles amplitudes.
      msg_transfer(T1.data(), static_cast<int32_t>(T1.size()), 2, 0, '+');
      msg_transfer(T1.data(), static_cast<int32_t>(T1.size()), 2, 0, 'b');
    }
    if (i % run_state.nodes != run_state.node) continue;
    rec_read(R, 8 * local * size, block.data(), 8 * size);
    corr_mp2_pair_density_kernel_restricted_open(Dc.data(), Y.data(), lambda.data(), T1.data(),
                                                 back_transform != 0 ? back.data() : nullptr, block.data(),
                                                 C.data(), e.data(), K.data(), Fx.data(), i, nc, nd,
                                                 static_cast<int32_t>(ns), N);
    if (back_transform != 0) rec_write(R, 8 * local * size, back.data(), 8 * size);
    ++local;
  }
  if (run_state.nodes > 1) {
    msg_transfer(Dc.data(), static_cast<int32_t>(d), 2, 0, '+');
    msg_transfer(Y.data(), static_cast<int32_t>(NN), 2, 0, '+');
    msg_transfer(lambda.data(), N, 2, 0, '+');
  }
  if (run_state.master) {
    rec_write(density, 0, Dc.data(), 8 * d);
    rec_write(lagrangian, 0, Y.data(), 8 * NN);
    rec_write(shift, 0, lambda.data(), 8 * n);
  }
}

}  // namespace kelvane
