// Minimal-basis orbitals of the SCF result.
#include "properties/minimal_orbitals.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Indices of the k largest values of x[0 .. n-1] marked in `chosen`; among
// equal values the lower index wins.
void mark_largest(std::vector<char>& chosen, const std::vector<double>& x, int32_t n, int32_t k) {
  chosen.assign(static_cast<size_t>(n), 0);
  for (int32_t t = 0; t < k; ++t) {
    int32_t best = -1;
    for (int32_t i = 0; i < n; ++i)
      if (!chosen[i] && (best < 0 || x[i] > x[best])) best = i;
    if (best >= 0) chosen[best] = 1;
  }
}

}  // namespace

void scf_minimal_valence_orbitals(const char* vectors_out, const char* values_out, const char* orbitals,
                                  const char* energies, const char* cnf, const char* overlap, int32_t N, int32_t nc,
                                  int32_t nf, int32_t n_ov) {
  if (!run_state.master) return;
  if (n_ov < 0 || n_ov > nf) {
    std::printf("\n print MINIMAL0: %d occupied valence orbitals do not fit into %d minimal functions\n", n_ov, nf);
    run_fatal_stop();
  }
  const int32_t no = nc + n_ov;
  const int64_t n = N, np = n * (n + 1) / 2;
  std::vector<double> S(np), C(n * n), SC(n * n), e(n), M(static_cast<size_t>(nc + nf) * n);
  rec_read(overlap, 0, S.data(), 8 * np);
  rec_read(orbitals, 0, C.data(), 8 * n * n);
  rec_read(energies, 0, e.data(), 8 * n);
  if (nc + nf > 0) rec_read(cnf, 0, M.data(), 8 * static_cast<int64_t>(nc + nf) * n);
  la_multiply_blocked(S.data(), C.data(), SC.data(), N, N, N, 0, 1, 1, 1.0, 0.0);

  // g_i: overlaps with the valence functions; |h_i|^2: with the core ones.
  std::vector<double> g(static_cast<size_t>(n) * nf), core(n, 0.0);
  for (int64_t i = 0; i < n; ++i) {
    const double* sc = SC.data() + i * n;
    for (int32_t f = 0; f < nf; ++f) g[i * nf + f] = vec_dot(M.data() + (nc + f) * n, sc, n);
    for (int32_t k = 0; k < nc; ++k) {
      const double h = vec_dot(M.data() + k * n, sc, n);
      core[i] += h * h;
    }
  }
  // The nc occupied orbitals most like core orbitals move to the front.
  std::vector<char> chosen;
  mark_largest(chosen, core, no, nc);
  std::vector<double> s(static_cast<size_t>(n_ov) * nf + 1), e_ov(n_ov + 1);
  for (int32_t i = 0, k = 0; i < no; ++i) {
    if (chosen[i]) continue;
    vec_copy(s.data() + static_cast<int64_t>(k) * nf, g.data() + static_cast<int64_t>(i) * nf, nf);
    e_ov[k++] = e[i];
  }
  // s <- (s s^T)^(-1/2) s.
  if (n_ov > 0) {
    std::vector<double> T(static_cast<size_t>(n_ov) * (n_ov + 1) / 2), U(static_cast<size_t>(n_ov) * n_ov),
        lambda(n_ov), R(static_cast<size_t>(n_ov) * (n_ov + 1) / 2), t(static_cast<size_t>(n_ov) * nf);
    la_multiply_blocked(s.data(), s.data(), T.data(), n_ov, nf, n_ov, -1, 1, 0, 1.0, 0.0);
    la_eigen_symmetric(T.data(), U.data(), lambda.data(), n_ov);
    for (int32_t k = 0; k < n_ov; ++k) vec_scale(U.data() + static_cast<int64_t>(k) * n_ov, std::pow(std::fabs(lambda[k]), -0.25), n_ov);
    la_multiply_blocked(U.data(), U.data(), R.data(), n_ov, n_ov, n_ov, 1, -1, 0, 1.0, 0.0);
    la_multiply_blocked(R.data(), s.data(), t.data(), n_ov, n_ov, nf, 0, -1, -1, 1.0, 0.0);
    s = t;
  }
  // F_v = sum over virtual orbitals of e_v g_v g_v^T, projected off the
  // occupied valence space: (1 - P) F_v (1 - P), P = sum s_i s_i^T.
  const int64_t f2 = static_cast<int64_t>(nf) * nf;
  std::vector<double> Fv(f2, 0.0), Q(f2, 0.0), W(f2), F(f2);
  for (int64_t v = no; v < n; ++v) {
    const double* gv = g.data() + v * nf;
    for (int32_t a = 0; a < nf; ++a)
      for (int32_t b = 0; b < nf; ++b) Fv[a * nf + b] += e[v] * gv[a] * gv[b];
  }
  for (int32_t a = 0; a < nf; ++a) Q[a * nf + a] = 1.0;
  for (int32_t i = 0; i < n_ov; ++i) {
    const double* si = s.data() + static_cast<int64_t>(i) * nf;
    for (int32_t a = 0; a < nf; ++a)
      for (int32_t b = 0; b < nf; ++b) Q[a * nf + b] -= si[a] * si[b];
  }
  if (nf > 0) {
    la_multiply_blocked(Q.data(), Fv.data(), W.data(), nf, nf, nf, -1, -1, -1, 1.0, 0.0);
    la_multiply_blocked(W.data(), Q.data(), F.data(), nf, nf, nf, -1, -1, -1, 1.0, 0.0);
  }
  for (int32_t i = 0; i < n_ov; ++i) {
    const double* si = s.data() + static_cast<int64_t>(i) * nf;
    for (int32_t a = 0; a < nf; ++a)
      for (int32_t b = 0; b < nf; ++b) F[a * nf + b] += e_ov[i] * si[a] * si[b];
  }
  std::vector<double> packed(static_cast<size_t>(nf) * (nf + 1) / 2 + 1), V(f2 + 1), w(nf + 1);
  for (int32_t a = 0, k = 0; a < nf; ++a)
    for (int32_t b = 0; b <= a; ++b, ++k) packed[k] = 0.5 * (F[a * nf + b] + F[b * nf + a]);
  if (nf > 0) la_eigen_symmetric(packed.data(), V.data(), w.data(), nf);

  // The n_ov eigenvectors of largest occupied character first, each group
  // in eigenvalue order.
  std::vector<double> character(nf, 0.0);
  for (int32_t k = 0; k < nf; ++k)
    for (int32_t i = 0; i < n_ov; ++i) {
      const double d = vec_dot(V.data() + static_cast<int64_t>(k) * nf, s.data() + static_cast<int64_t>(i) * nf, nf);
      character[k] += d * d;
    }
  mark_largest(chosen, character, nf, n_ov);
  std::vector<double> out(f2 + 1), values(nf + 1);
  int32_t at = 0;
  for (int32_t pass = 1; pass >= 0; --pass)
    for (int32_t k = 0; k < nf; ++k) {
      if (chosen[k] != pass) continue;
      vec_copy(out.data() + static_cast<int64_t>(at) * nf, V.data() + static_cast<int64_t>(k) * nf, nf);
      values[at++] = w[k];
    }
  rec_write(vectors_out, 0, out.data(), 8 * f2);
  rec_write(values_out, 0, values.data(), 8 * static_cast<int64_t>(nf));
}

}  // namespace kelvane
