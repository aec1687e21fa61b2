// Minimal-basis orbitals of the SCF result.
#include "properties/minimal_orbitals.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/ortho.h"
#include "linalg/print.h"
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

// X (rows x n) <- (X S X^T)^(-1/2) X with the packed metric S (the unit
// matrix when S is null).
void symmetric_orthonormalize(std::vector<double>& X, const double* S, int32_t rows, int32_t n) {
  if (rows <= 0) return;
  std::vector<double> SX(static_cast<size_t>(rows) * n), T(static_cast<size_t>(rows) * (rows + 1) / 2),
      U(static_cast<size_t>(rows) * rows), lambda(rows), R(T.size()), Y(SX.size());
  if (S != nullptr) la_multiply_blocked(S, X.data(), SX.data(), n, n, rows, 0, 1, 1, 1.0, 0.0);
  la_multiply_blocked(X.data(), S != nullptr ? SX.data() : X.data(), T.data(), rows, n, rows, -1, 1, 0, 1.0, 0.0);
  la_eigen_symmetric(T.data(), U.data(), lambda.data(), rows);
  for (int32_t k = 0; k < rows; ++k)
    vec_scale(U.data() + static_cast<int64_t>(k) * rows, std::pow(std::fabs(lambda[k]), -0.25), rows);
  la_multiply_blocked(U.data(), U.data(), R.data(), rows, rows, rows, 1, -1, 0, 1.0, 0.0);
  la_multiply_blocked(R.data(), X.data(), Y.data(), rows, rows, n, 0, -1, -1, 1.0, 0.0);
  X = Y;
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
  symmetric_orthonormalize(s, nullptr, n_ov, nf);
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

namespace kelvane {

namespace {

using Rows = std::vector<double>;

// Rows of A (count x m) replaced by diag(lambda^(-1/2)) U^T-ordered
// combinations: the eigenvectors of A A^T, largest eigenvalue first, scaled
// by lambda^(-1/2), applied to A. Returns them in W (count x count).
void descending_vectors(Rows& W, Rows& lambda, const double* A, int32_t count, int32_t m) {
  Rows T(static_cast<size_t>(count) * (count + 1) / 2 + 1), U(static_cast<size_t>(count) * count + 1), e(count + 1);
  la_multiply_blocked(A, A, T.data(), count, m, count, -1, 1, 0, 1.0, 0.0);
  la_eigen_symmetric(T.data(), U.data(), e.data(), count);
  W.assign(static_cast<size_t>(count) * count, 0.0);
  lambda.assign(count, 0.0);
  for (int32_t k = 0; k < count; ++k) {
    const int32_t from = count - 1 - k;
    lambda[k] = e[from];
    const double f = e[from] > 0.0 ? 1.0 / std::sqrt(e[from]) : 0.0;
    for (int32_t j = 0; j < count; ++j)
      W[static_cast<int64_t>(k) * count + j] = f * U[static_cast<int64_t>(from) * count + j];
  }
}

}  // namespace

void scf_minimal_basis_functions(const char* cnf_out, const char* cnf, const char* orbitals, const char* overlap,
                                 const int32_t* atom_rows, int32_t natoms, int32_t N, int32_t nc, int32_t nf,
                                 int32_t no) {
  if (!run_state.master) return;
  std::printf("\n N=%d, Nf=%d, No=%d, Nc=%d, Nr=%d\n", N, nf, no, nc, natoms);
  const int64_t n = N, np = n * (n + 1) / 2;
  const int32_t nvirt_new = nc + nf - no;
  if (nf <= 0 || no < nc || nvirt_new < 0 || nvirt_new > N - no) {
    std::printf("\n print MINIMAL: %d occupied orbitals do not fit the %d core and %d minimal functions\n", no, nc, nf);
    run_fatal_stop();
  }
  Rows S(np), C(n * n), SC(n * n), core(static_cast<size_t>(nc) * n + 1), M(static_cast<size_t>(nf) * n);
  rec_read(overlap, 0, S.data(), 8 * np);
  rec_read(orbitals, 0, C.data(), 8 * n * n);
  if (nc > 0) rec_read(cnf, 0, core.data(), 8 * static_cast<int64_t>(nc) * n);
  rec_read(cnf, 8 * static_cast<int64_t>(nc) * n, M.data(), 8 * static_cast<int64_t>(nf) * n);
  la_gram_schmidt(S.data(), C.data(), N);
  la_multiply_blocked(S.data(), C.data(), SC.data(), N, N, N, 0, 1, 1, 1.0, 0.0);

  // The nc occupied orbitals nearest to the core orbitals first.
  Rows projection(no, 0.0);
  for (int32_t i = 0; i < no; ++i)
    for (int32_t k = 0; k < nc; ++k) {
      const double h = vec_dot(core.data() + static_cast<int64_t>(k) * n, SC.data() + static_cast<int64_t>(i) * n, n);
      projection[i] += h * h;
    }
  std::vector<char> chosen;
  mark_largest(chosen, projection, no, nc);
  Rows ordered(n * n);
  int32_t at = 0;
  for (int32_t pass = 1; pass >= 0; --pass)
    for (int32_t i = 0; i < no; ++i)
      if (chosen[i] == pass)
        vec_copy(ordered.data() + static_cast<int64_t>(at++) * n, C.data() + static_cast<int64_t>(i) * n, n);
  vec_copy(ordered.data() + static_cast<int64_t>(no) * n, C.data() + static_cast<int64_t>(no) * n, (n - no) * n);
  C = ordered;

  symmetric_orthonormalize(M, S.data(), nf, N);
  Rows SM(static_cast<size_t>(nf) * n);
  la_multiply_blocked(S.data(), M.data(), SM.data(), N, N, nf, 0, 1, 1, 1.0, 0.0);

  // Valence virtuals: the combinations of the virtual orbitals that the
  // minimal functions reach most, replacing the first nc + nf - No virtuals.
  const int32_t nv = N - no;
  if (nvirt_new > 0) {
    Rows P(static_cast<size_t>(nf) * nv), W, lambda, V(static_cast<size_t>(nvirt_new) * n, 0.0),
        PW(static_cast<size_t>(nf) * nv);
    la_multiply_blocked(SM.data(), C.data() + static_cast<int64_t>(no) * n, P.data(), nf, N, nv, -1, 1, -1, 1.0, 0.0);
    descending_vectors(W, lambda, P.data(), nf, nv);
    // Row j: u_j^T P / sqrt(lambda_j), the coefficients over the virtuals.
    la_multiply_blocked(W.data(), P.data(), PW.data(), nf, nf, nv, -1, -1, -1, 1.0, 0.0);
    for (int32_t j = 0; j < nvirt_new; ++j)
      for (int32_t v = 0; v < nv; ++v)
        vec_axpy(V.data() + static_cast<int64_t>(j) * n, C.data() + static_cast<int64_t>(no + v) * n,
                 PW[static_cast<int64_t>(j) * nv + v], n);
    vec_copy(C.data() + static_cast<int64_t>(no) * n, V.data(), static_cast<int64_t>(nvirt_new) * n);
  }
  // Working set F (orbitals nc .. nc+nf-1) and Q = M S F^T, made orthonormal
  // atom by atom.
  const double* F = C.data() + static_cast<int64_t>(nc) * n;
  Rows Q(static_cast<size_t>(nf) * nf);
  la_multiply_blocked(SM.data(), F, Q.data(), nf, N, nf, -1, 1, -1, 1.0, 0.0);
  for (int32_t A = 0, first = 0; A < natoms; first += atom_rows[A++]) {
    const int32_t m = atom_rows[A];
    if (m == 0) continue;
    Rows W, lambda, block(static_cast<size_t>(m) * nf);
    double* QA = Q.data() + static_cast<int64_t>(first) * nf;
    descending_vectors(W, lambda, QA, m, nf);
    la_multiply_blocked(W.data(), QA, block.data(), m, m, nf, -1, -1, -1, 1.0, 0.0);
    vec_copy(QA, block.data(), static_cast<int64_t>(m) * nf);
  }
  // G = Q F, one function per minimal function; each atom's block of
  // overlaps with its own minimal functions made symmetric by two-sided
  // rotations that G follows.
  Rows G(static_cast<size_t>(nf) * n);
  la_multiply_blocked(Q.data(), F, G.data(), nf, nf, N, -1, -1, -1, 1.0, 0.0);
  for (int32_t A = 0, first = 0; A < natoms; first += atom_rows[A++]) {
    const int32_t m = atom_rows[A];
    if (m == 0) continue;
    Rows B(static_cast<size_t>(m) * m), R(static_cast<size_t>(m) * m, 0.0), GA(static_cast<size_t>(m) * n);
    double* g = G.data() + static_cast<int64_t>(first) * n;
    // B[i][j] = <G_i | S | M_j>: rotating rows i of B rotates the G_i.
    la_multiply_blocked(g, SM.data() + static_cast<int64_t>(first) * n, B.data(), m, N, m, -1, 1, -1, 1.0, 0.0);
    for (int32_t i = 0; i < m; ++i) R[static_cast<int64_t>(i) * m + i] = 1.0;
    la_jacobi_two_sided(B.data(), R.data(), m, m);
    double r = 0.0;
    for (int32_t i = 0; i < m; ++i) r = std::fmax(r, 1.0 - B[static_cast<int64_t>(i) * m + i]);
    std::printf(" atom %3d: r=%8.6lf\n", A + 1, r);
    vec_print_matrix(B.data(), m, -m, 0);
    la_multiply_blocked(R.data(), g, GA.data(), m, m, N, -1, -1, -1, 1.0, 0.0);
    vec_copy(g, GA.data(), static_cast<int64_t>(m) * n);
  }
  rec_write(cnf_out, 0, G.data(), 8 * static_cast<int64_t>(nf) * n);
}

void scf_minimal_fock_orbitals(const char* vectors_out, const char* values_out, const char* orbitals,
                               const char* energies, const char* cnf, const char* overlap, int32_t N, int32_t nf) {
  if (!run_state.master) return;
  const int64_t n = N, np = n * (n + 1) / 2;
  Rows S(np), C(n * n), e(n), M(static_cast<size_t>(nf) * n + 1), SM(static_cast<size_t>(nf) * n + 1),
      O(static_cast<size_t>(nf) * n + 1), F(static_cast<size_t>(nf) * (nf + 1) / 2 + 1),
      V(static_cast<size_t>(nf) * nf + 1), w(nf + 1);
  rec_read(overlap, 0, S.data(), 8 * np);
  rec_read(orbitals, 0, C.data(), 8 * n * n);
  rec_read(energies, 0, e.data(), 8 * n);
  if (nf > 0) rec_read(cnf, 0, M.data(), 8 * static_cast<int64_t>(nf) * n);
  symmetric_orthonormalize(M, S.data(), nf, N);
  if (nf > 0) {
    la_multiply_blocked(S.data(), M.data(), SM.data(), N, N, nf, 0, 1, 1, 1.0, 0.0);
    // O[a][i] = <M_a | S | c_i>; F = sum_i e_i O_i O_i^T.
    la_multiply_blocked(SM.data(), C.data(), O.data(), nf, N, N, -1, 1, -1, 1.0, 0.0);
    for (int32_t a = 0, k = 0; a < nf; ++a)
      for (int32_t b = 0; b <= a; ++b, ++k) {
        double sum = 0.0;
        for (int64_t i = 0; i < n; ++i) sum += e[i] * O[a * n + i] * O[b * n + i];
        F[k] = sum;
      }
    la_eigen_symmetric(F.data(), V.data(), w.data(), nf);
  }
  rec_write(vectors_out, 0, V.data(), 8 * static_cast<int64_t>(nf) * nf);
  rec_write(values_out, 0, w.data(), 8 * static_cast<int64_t>(nf));
}

}  // namespace kelvane
