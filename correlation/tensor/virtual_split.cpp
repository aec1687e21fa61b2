// The virtual-space split of the two-virtual-space method: the projection
// functions are orthonormalised, the virtual directions they describe best
// are found from the singular vectors of the overlap, the virtual Fock block
// is decoupled between that space and its complement and diagonalised, and
// the orbitals are grouped by their weight in the projected space.
#include "correlation/tensor/virtual_split.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/diag.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// Symmetric n x n (column-major) into a packed lower triangle.
Vec packed_of(const Vec& A, int64_t n) {
  Vec p(static_cast<size_t>(n * (n + 1) / 2));
  for (int64_t i = 0, k = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j, ++k) p[k] = 0.5 * (A[i + n * j] + A[j + n * i]);
  return p;
}

// C (r x c) = op(A) op(B), all column-major; ta/tb transpose A/B.
void mul(const Vec& A, const Vec& B, Vec& C, int32_t r, int32_t k, int32_t c, bool ta, bool tb) {
  C.assign(static_cast<size_t>(int64_t{r} * c), 0.0);
  la_multiply_blocked(A.data(), B.data(), C.data(), r, k, c, ta ? -1 : 1, tb ? -1 : 1, 1, 1.0, 0.0);
}

// Stops on every node with the master's message when `bad` is set there.
void check(bool bad, const char* message) {
  int32_t flag = bad ? 1 : 0;
  msg_transfer(&flag, 1, 1, 0, 'b');
  if (flag) run_fatal_stop_printf("%s\n", message);
}

// The inputs of both forms on the master (the first `size` columns already
// copied to the output) and the orthonormalised projection functions
// U = V L^-1/2 (m x m, column-major); a dependent projection basis stops.
struct SplitInputs {
  Vec Cv, Sfp, Fp, U;
};
SplitInputs read_split_inputs(const char* out, const char* C, const char* F, const char* S_fp,
                              const char* S_pp, int32_t size, int32_t N, int32_t m) {
  const bool master = run_state.master != 0;
  const int64_t NN = int64_t{N} * N;
  SplitInputs in;
  Vec Spp(1, 0.0);
  if (master) {
    Vec c(static_cast<size_t>(NN));
    rec_read(C, 0, c.data(), 8 * NN);
    rec_write(out, 0, c.data(), 8 * int64_t{size} * N);
    in.Cv.assign(c.begin() + int64_t{size} * N, c.end());
    in.Sfp.resize(static_cast<size_t>(int64_t{N} * m));
    rec_read(S_fp, 0, in.Sfp.data(), 8 * int64_t{N} * m);
    Spp.resize(static_cast<size_t>(int64_t{m} * (m + 1) / 2));
    rec_read(S_pp, 0, Spp.data(), 8 * static_cast<int64_t>(Spp.size()));
    in.Fp.resize(static_cast<size_t>(NN + N) / 2);
    rec_read(F, 0, in.Fp.data(), 8 * static_cast<int64_t>(in.Fp.size()));
  }
  Vec V(master ? static_cast<size_t>(int64_t{m} * m) : 1), l(static_cast<size_t>(m) + 1);
  la_diagonalize(Spp.data(), V.data(), l.data(), m);
  char text[256] = "";
  const bool singular = master && m > 0 && !(l[0] > 1e-14 * std::fabs(l[m - 1]));
  if (singular)
    std::snprintf(text, sizeof text,
                  "The overlap of the %d projection functions is not positive definite (smallest eigenvalue %.3e): "
                  "the projection basis is linearly dependent",
                  m, l[0]);
  check(singular, text);
  if (master) {
    in.U.resize(static_cast<size_t>(int64_t{m} * m));
    for (int64_t k = 0; k < m; ++k)
      for (int64_t r = 0; r < m; ++r) in.U[r + m * k] = V[k * m + r] / std::sqrt(l[k]);
  }
  return in;
}

// The virtual Fock block Cv^T F Cv (n x n, column-major) from the packed F.
Vec virtual_fock(const Vec& Fp, const Vec& Cv, int32_t N, int32_t n) {
  Vec Fm(static_cast<size_t>(int64_t{N} * N)), FC, h;
  for (int64_t i = 0, k = 0; i < N; ++i)
    for (int64_t j = 0; j <= i; ++j, ++k) Fm[i + N * j] = Fm[j + N * i] = Fp[k];
  mul(Fm, Cv, FC, N, N, n, false, false);
  mul(Cv, FC, h, n, N, n, true, false);
  return h;
}

}  // namespace

void ten_split_virtual_space(const char* out, const char* C, const char* F, const char* S_fp,
                             const char* S_pp, int32_t size, int32_t N, int32_t m) {
  const bool master = run_state.master != 0;
  const int32_t n = N - size, u = m - size;
  SplitInputs in = read_split_inputs(out, C, F, S_fp, S_pp, size, N, m);
  Vec& Cv = in.Cv;
  char text[256] = "";
  Vec A, AtA, W, P;
  if (master) {
    Vec SU;
    mul(in.Sfp, in.U, SU, N, m, m, false, false);
    mul(Cv, SU, A, n, N, m, true, false);
    mul(A, A, AtA, m, n, m, true, false);
    AtA = packed_of(AtA, m);
  } else {
    AtA.assign(1, 0.0);
  }
  Vec Ws(master ? static_cast<size_t>(int64_t{m} * m) : 1), s(static_cast<size_t>(m) + 1);
  la_diagonalize(AtA.data(), Ws.data(), s.data(), m);
  // Descending: the k-th largest is entry m-1-k.
  const bool short_space = master && (u < 0 || u > n || (u > 0 && !(s[m - u] > 1e-10)));
  if (short_space)
    std::snprintf(text, sizeof text,
                  "The projection basis describes fewer virtual directions than the %d it must give "
                  "(%d projection functions - %d occupied orbitals, %d virtual orbitals)",
                  u, m, size, n);
  check(short_space, text);
  Vec h, order;
  int32_t inside = 0;
  Vec hp;
  if (master) {
    W.assign(static_cast<size_t>(int64_t{m} * u), 0.0);
    for (int64_t k = 0; k < u; ++k) {
      const int64_t e = m - 1 - k;
      for (int64_t r = 0; r < m; ++r) W[r + m * k] = Ws[e * m + r] / std::sqrt(s[e]);
    }
    mul(A, W, P, n, m, u, false, false);
    // Virtual Fock block and its decoupling between span(P) and the rest.
    h = virtual_fock(in.Fp, Cv, N, n);
    Vec hP, PhP, a;
    mul(h, P, hP, n, n, u, false, false);
    mul(P, hP, PhP, u, n, u, true, false);
    mul(P, PhP, a, n, u, u, false, false);
    for (size_t k = 0; k < a.size(); ++k) a[k] = hP[k] - a[k];
    Vec hd(h);
    la_multiply_blocked(P.data(), a.data(), hd.data(), n, u, n, 1, -1, 1, -1.0, 1.0);
    la_multiply_blocked(a.data(), P.data(), hd.data(), n, u, n, 1, -1, 1, -1.0, 1.0);
    hp = packed_of(hd, n);
  } else {
    hp.assign(1, 0.0);
  }
  Vec Vh(master ? static_cast<size_t>(int64_t{n} * n) : 1), e(static_cast<size_t>(n) + 1);
  la_diagonalize(hp.data(), Vh.data(), e.data(), n);
  std::vector<int32_t> first, rest;
  if (master) {
    for (int32_t j = 0; j < n; ++j) {
      double w = 0.0;
      for (int32_t k = 0; k < u; ++k) {
        double x = 0.0;
        for (int32_t r = 0; r < n; ++r) x += P[r + int64_t{n} * k] * Vh[int64_t{j} * n + r];
        w += x * x;
      }
      (w >= 0.5 ? first : rest).push_back(j);
    }
    inside = static_cast<int32_t>(first.size());
  }
  const bool miscount = master && inside != u;
  if (miscount)
    std::snprintf(text, sizeof text,
                  "The virtual-space split put %d of %d virtual orbitals in the projected space instead of %d "
                  "(%d projection functions - %d occupied orbitals)",
                  inside, n, u, m, size);
  check(miscount, text);
  if (master) {
    Vec g(static_cast<size_t>(N));
    int64_t col = size;
    for (const std::vector<int32_t>* group : {&first, &rest})
      for (int32_t j : *group) {
        for (int64_t r = 0; r < N; ++r) {
          double x = 0.0;
          for (int64_t q = 0; q < n; ++q) x += Cv[r + N * q] * Vh[int64_t{j} * n + q];
          g[r] = x;
        }
        rec_write(out, 8 * col * N, g.data(), 8 * int64_t{N});
        ++col;
      }
  }
}


void ten_split_virtual_space_fock_block(const char* out, const char* C, const char* F,
                                        const char* S_fp, const char* S_pp, int32_t size, int32_t N,
                                        int32_t m) {
  const bool master = run_state.master != 0;
  const int32_t n = N - size, u = m - size;
  SplitInputs in = read_split_inputs(out, C, F, S_fp, S_pp, size, N, m);
  Vec& Cv = in.Cv;
  char text[256] = "";
  const bool bad_count = master && (u < 0 || u > n);
  if (bad_count)
    std::snprintf(text, sizeof text,
                  "The projection basis cannot describe %d virtual directions (%d projection functions - %d occupied "
                  "orbitals, %d virtual orbitals)",
                  u, m, size, n);
  check(bad_count, text);
  // O = Cv^T B B^T Cv with B = S_fp U; its eigenvectors, largest first.
  Vec Op;
  if (master) {
    Vec B, BtC, O;
    mul(in.Sfp, in.U, B, N, m, m, false, false);
    mul(B, Cv, BtC, m, N, n, true, false);
    mul(BtC, BtC, O, n, m, n, true, false);
    Op = packed_of(O, n);
  } else {
    Op.assign(1, 0.0);
  }
  Vec W(master ? static_cast<size_t>(int64_t{n} * n) : 1), w(static_cast<size_t>(n) + 1);
  la_diagonalize(Op.data(), W.data(), w.data(), n);
  Vec hp;
  if (master) {
    la_sort_eigenpairs(W.data(), w.data(), n, n, -1);
    // Cv := Cv W (columns: the rotated orbitals).
    Vec Wc(static_cast<size_t>(int64_t{n} * n)), Cr;
    for (int64_t j = 0; j < n; ++j)
      for (int64_t r = 0; r < n; ++r) Wc[r + n * j] = W[j * n + r];
    mul(Cv, Wc, Cr, N, n, n, false, false);
    Cv.swap(Cr);
    hp = packed_of(virtual_fock(in.Fp, Cv, N, n), n);
    for (int64_t i = u; i < n; ++i)
      for (int64_t j = 0; j < u; ++j) hp[i * (i + 1) / 2 + j] = 0.0;
  } else {
    hp.assign(1, 0.0);
  }
  Vec V2(master ? static_cast<size_t>(int64_t{n} * n) : 1), e(static_cast<size_t>(n) + 1);
  la_diagonalize(hp.data(), V2.data(), e.data(), n);
  if (!master) return;
  // Vector j the one with its largest component at j, then each group by
  // ascending eigenvalue.
  la_sort_eigenpairs(V2.data(), e.data(), n, n, 0);
  if (u > 0) la_sort_eigenpairs(V2.data(), e.data(), n, u, 1);
  if (n > u) la_sort_eigenpairs(V2.data() + int64_t{u} * n, e.data() + u, n, n - u, 1);
  Vec Vc(static_cast<size_t>(int64_t{n} * n)), G;
  for (int64_t j = 0; j < n; ++j)
    for (int64_t r = 0; r < n; ++r) Vc[r + n * j] = V2[j * n + r];
  mul(Cv, Vc, G, N, n, n, false, false);
  if (n > 0) rec_write(out, 8 * int64_t{size} * N, G.data(), 8 * int64_t{N} * n);
  std::printf("ev:\n");
  vec_print_matrix(e.data(), 1, -n, 0);
  std::printf("Cnv:\n");
  vec_print_matrix(G.data(), N, n, 0);
}

}  // namespace kelvane
