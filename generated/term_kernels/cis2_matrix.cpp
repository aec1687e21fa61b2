// The second-order matrix over the reference and the singles, by hand: the
// first-order part, the reference's first-order doubles with their
// intermediates, then one pass per single through the doubles it generates
// (only the elements with an index of that single are non-zero there).
#include "generated/term_kernels/cis2_matrix.h"

#include <algorithm>

#include "runtime/runtime.h"

namespace kelvane {

// Four o*o*v*v blocks (T, Q, Y, W), then Xoo, Xvv and S, counted in doubles and not bytes. For o =
// 2 and v = 3 that is 144 + 4 + 9 + 6 = 163. Keep the sum in step with the pointer layout in
// gk_s_cis2_matrix.
int64_t gk_s_cis2_matrix_scratch(int32_t No, int32_t Nv) {
  const int64_t o = No, v = Nv;
  return 4 * o * o * v * v + o * o + v * v + o * v;
}

void gk_s_cis2_matrix(double* M, const double* Foo, const double* Fvo, const double* Fvv, const double* Rvooo,
                      const double* Rvovo, const double* Rvvoo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t o = No, v = Nv, n4 = o * o * v * v;
  double* T = static_cast<double*>(mem_hook(nullptr, 8 * gk_s_cis2_matrix_scratch(No, Nv), 1));
  double* Q = T + n4;
  double* Y = Q + n4;
  double* W = Y + n4;
  double* Xoo = W + n4;
  double* Xvv = Xoo + o * o;
  double* S = Xvv + v * v;
  const int64_t n = o * v + 1;
  auto u = [v](int64_t a, int64_t i) { return 1 + a + v * i; };
  // Valid only for q <= p, since a swapped pair would land on another element. With v = 3, single
  // (1,2) has index 1 + 1 + 6 = 8, and m(8, 0) is M[36].
  auto m = [M](int64_t p, int64_t q) -> double& { return M[q + p * (p + 1) / 2]; };
  auto d4 = [o, v](int64_t a, int64_t b, int64_t i, int64_t j) { return a + v * (b + v * (i + o * j)); };
  auto vooo = [o, v](int64_t a, int64_t i, int64_t j, int64_t k) { return a + v * (i + o * (j + o * k)); };
  auto vvvo = [v](int64_t a, int64_t b, int64_t c, int64_t i) { return a + v * (b + v * (c + v * i)); };
  auto vovo = [o, v](int64_t a, int64_t i, int64_t b, int64_t j) { return a + v * (i + o * (b + v * j)); };
  // Uses only the diagonals of Fvv and Foo. It is a divisor below, so it must not vanish for any
  // a, b, i, j.
  auto denominator = [&](int64_t a, int64_t b, int64_t i, int64_t j) {
    return Fvv[a + v * a] + Fvv[b + v * b] - Foo[i + o * i] - Foo[j + o * j];
  };

  // Every later step accumulates into M, so it has to start from zero.
  std::fill(M, M + n * (n + 1) / 2, 0.0);
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) m(u(a, i), 0) += Fvo[a + v * i];
  // M(u(a,i), u(a,j)) -= Aoo(j,i) for j <= i, then M(u(a,i), u(b,i)) += svv Avv(b,a) for b <= a.
  auto add_oo_vv = [&](const double* Aoo, const double* Avv, double svv) {
    // Both elements share a, so j <= i is enough to stay in the lower triangle.
    for (int64_t i = 0; i < o; ++i)
      for (int64_t j = 0; j <= i; ++j)
        for (int64_t a = 0; a < v; ++a) m(u(a, i), u(a, j)) -= Aoo[j + o * i];
    for (int64_t i = 0; i < o; ++i)
      for (int64_t a = 0; a < v; ++a)
        for (int64_t b = 0; b <= a; ++b) m(u(a, i), u(b, i)) += svv * Avv[b + v * a];
  };
  add_oo_vv(Foo, Fvv, 1.0);
  // The compound indices are compared without their common offset of 1, which keeps one of each
  // symmetric pair.
  for (int64_t i = 0; i < o; ++i)
    for (int64_t j = 0; j < o; ++j)
      for (int64_t a = 0; a < v; ++a)
        for (int64_t b = 0; b < v; ++b)
          if (b + v * j <= a + v * i) m(u(a, i), u(b, j)) -= Rvovo[vovo(b, i, a, j)];

  double e2 = 0.0;
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a) T[d4(a, b, i, j)] = -Rvvoo[d4(a, b, i, j)] / denominator(a, b, i, j);
  // The full sum meets each distinct double four times, through a/b and i/j swaps, hence 0.25.
  for (int64_t p = 0; p < n4; ++p) e2 += 0.25 * Rvvoo[p] * T[p];
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a)
      for (int64_t j = 0; j < o; ++j)
        for (int64_t b = 0; b < v; ++b) {
          // Both orders of the product are summed and halved, so W is symmetric under exchange of
          // (a,i) and (b,j). Storing one triangle then loses nothing.
          double w = 0.0;
          for (int64_t k = 0; k < o; ++k)
            for (int64_t c = 0; c < v; ++c)
              w += T[d4(a, c, i, k)] * Rvvoo[d4(b, c, j, k)] + T[d4(b, c, j, k)] * Rvvoo[d4(a, c, i, k)];
          W[vovo(b, j, a, i)] = 0.5 * w;
        }
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i) {
      // Symmetrised like W: 0.25 is the 0.5 of the pair sum times the 0.5 of the average.
      double x = 0.0;
      for (int64_t k = 0; k < o; ++k)
        for (int64_t d = 0; d < v; ++d)
          for (int64_t c = 0; c < v; ++c)
            x += T[d4(c, d, j, k)] * Rvvoo[d4(c, d, i, k)] + T[d4(c, d, i, k)] * Rvvoo[d4(c, d, j, k)];
      Xoo[i + o * j] = 0.25 * x;
    }
  for (int64_t b = 0; b < v; ++b)
    for (int64_t a = 0; a < v; ++a) {
      double x = 0.0;
      for (int64_t l = 0; l < o; ++l)
        for (int64_t k = 0; k < o; ++k)
          for (int64_t c = 0; c < v; ++c)
            x += T[d4(b, c, k, l)] * Rvvoo[d4(a, c, k, l)] + T[d4(a, c, k, l)] * Rvvoo[d4(b, c, k, l)];
      Xvv[a + v * b] = 0.25 * x;
    }
  // The first-order part leaves this element at zero, so it ends up holding e2 alone.
  m(0, 0) += e2;
  for (int64_t p = 1; p < n; ++p) m(p, p) += e2;
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) {
      // This equals one quarter of the contraction of T with the Q built below for the same
      // single. Q's four Fvo images give weight 1, its two Rvvvo or Rvooo images 0.5.
      double t = 0.0;
      for (int64_t k = 0; k < o; ++k)
        for (int64_t c = 0; c < v; ++c) t += T[d4(a, c, i, k)] * Fvo[c + v * k];
      for (int64_t k = 0; k < o; ++k)
        for (int64_t d = 0; d < v; ++d)
          for (int64_t c = 0; c < v; ++c) t += 0.5 * Rvvvo[vvvo(c, d, a, k)] * T[d4(c, d, i, k)];
      for (int64_t l = 0; l < o; ++l)
        for (int64_t k = 0; k < o; ++k)
          for (int64_t c = 0; c < v; ++c) t -= 0.5 * Rvooo[vooo(c, i, k, l)] * T[d4(c, a, k, l)];
      m(u(a, i), 0) += 0.5 * t;
    }
  // On the diagonal, e2 still counts doubles that use the occupied i or the virtual a of the
  // single. Xoo and Xvv take those out, and W then restores the ones using both, which were
  // removed twice.
  add_oo_vv(Xoo, Xvv, -1.0);
  for (int64_t i = 0; i < o; ++i)
    for (int64_t j = 0; j < o; ++j)
      for (int64_t a = 0; a < v; ++a)
        for (int64_t b = 0; b < v; ++b)
          if (b + v * j <= a + v * i) m(u(a, i), u(b, j)) += W[vovo(b, j, a, i)];

  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) {
      // Q holds the coupling of this one single to all doubles, so it is cleared for each (a,i).
      std::fill(Q, Q + n4, 0.0);
      for (int64_t k = 0; k < o; ++k)
        for (int64_t c = 0; c < v; ++c) {
          // Four signed images keep Q antisymmetric in both index pairs. For c == a or k == i they
          // cancel to zero.
          const double f = Fvo[c + v * k];
          Q[d4(a, c, i, k)] += f;
          Q[d4(c, a, i, k)] -= f;
          Q[d4(a, c, k, i)] -= f;
          Q[d4(c, a, k, i)] += f;
        }
      // Rvooo is already antisymmetric in k and l, so only the swap of c and a is written out.
      for (int64_t l = 0; l < o; ++l)
        for (int64_t k = 0; k < o; ++k)
          for (int64_t c = 0; c < v; ++c) {
            const double r = Rvooo[vooo(c, i, k, l)];
            Q[d4(c, a, k, l)] -= r;
            Q[d4(a, c, k, l)] += r;
          }
      // Here Rvvvo supplies the c/d antisymmetry, and the i/k swap is explicit.
      for (int64_t k = 0; k < o; ++k)
        for (int64_t d = 0; d < v; ++d)
          for (int64_t c = 0; c < v; ++c) {
            const double r = Rvvvo[vvvo(c, d, a, k)];
            Q[d4(c, d, i, k)] += r;
            Q[d4(c, d, k, i)] -= r;
          }
      for (int64_t l = 0; l < o; ++l)
        for (int64_t k = 0; k < o; ++k)
          for (int64_t d = 0; d < v; ++d)
            for (int64_t c = 0; c < v; ++c) Y[d4(c, d, k, l)] = -Q[d4(c, d, k, l)] / denominator(c, d, k, l);
      std::fill(S, S + o * v, 0.0);
      double t = 0.0;
      for (int64_t l = 0; l < o; ++l)
        for (int64_t k = 0; k < o; ++k)
          for (int64_t d = 0; d < v; ++d)
            for (int64_t c = 0; c < v; ++c) {
              // Skips elements where Q, and so Y, is zero. A new term in Q without index i or a
              // would be dropped here.
              if (!(k == i || l == i || c == a || d == a)) continue;
              const double y = Y[d4(c, d, k, l)];
              S[c + v * k] += y * Fvo[d + v * l];
              // Swapping l and k in Rvooo matches d being the second virtual of y, which keeps the
              // sign right.
              for (int64_t nn = 0; nn < o; ++nn) S[c + v * nn] -= 0.5 * Rvooo[vooo(d, nn, l, k)] * y;
              for (int64_t e = 0; e < v; ++e) S[e + v * k] += 0.5 * Rvvvo[vvvo(c, d, e, l)] * y;
              t += 0.25 * Rvvoo[d4(c, d, k, l)] * y;
            }
      const int64_t p = u(a, i);
      // The other half was added from T above. Both halves are the same sum over Q, Rvvoo and the
      // denominator, differing only in which factor was divided.
      m(p, 0) += 0.5 * t;
      for (int64_t j = 0; j < o; ++j)
        for (int64_t b = 0; b < v; ++b)
          if (b + v * j <= a + v * i) m(p, u(b, j)) += S[b + v * j];
    }
  // Q, Y, W, Xoo, Xvv and S all point into T's block, so this single call releases them together.
  mem_hook(T, 0, -1);
}

}  // namespace kelvane
