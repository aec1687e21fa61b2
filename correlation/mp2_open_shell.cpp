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

}  // namespace

void corr_mp2_pair_energy_kernel_restricted_open(double* E, const double* block, const double* C, const double* e,
                                                 const double* kappa, int32_t i, int32_t nc, int32_t nd, int32_t ns,
                                                 int32_t N) {
  const int64_t n = N, NN = n * n, na = int64_t{nd} + ns;
  const int64_t d0 = nc, s0 = nc + int64_t{nd}, v0 = nc + na, nv = n - v0;
  std::vector<double> X(na * NN), tmp(na * NN), M(NN), H(NN);
  // X_j(lam, mu) = sum over nu of (lam i|mu nu) C(j, nu), j over the correlated occupied orbitals.
  const double* Cocc = C + d0 * n;
  const int64_t tri = n * (n + 1) / 2;
  for (int64_t lam = 0; lam < n; ++lam)
    corr_multiply(Cocc, block + lam * tri, tmp.data() + lam * na * n, na, n, n, -1, 0, 1.0, 0.0);
  for (int64_t lam = 0; lam < n; ++lam)
    for (int64_t j = 0; j < na; ++j) vec_copy(X.data() + (j * n + lam) * n, tmp.data() + (lam * na + j) * n, n);
  // M_j(p, q) = (I p|J q) over all orbitals.
  auto pair = [&](int64_t j) {
    corr_multiply(C, X.data() + j * NN, H.data(), n, n, n, -1, -1, 1.0, 0.0);
    corr_multiply(H.data(), C, M.data(), n, n, n, -1, 1, 1.0, 0.0);
  };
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

}  // namespace kelvane
