#include "generated/term_kernels/mp4_t3_energy_mm.h"

#include <cstdio>

#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane {

void gk_r_mp4_t3_energy_mm(const double* T1, const double* T2, const double* Fvo, const double* Foo,
                           const double* Fvv, const double* Rvvoo, const double* Rvooo, const double* Rvvvo,
                           double* E, int32_t No, int32_t Nv) {
  const int64_t o = No, v = Nv, v2 = v * v, v3 = v2 * v, m = v2 * o * o;
  double* const block = mem_take(4 * v3 + v3 * o + 2 * m + v2 + v * o);
  // X the numerators, U and Q two permuted partial sums; Ranti(x,y,d;i) =
  // Rvvvo(x,y,d,i) - Rvvvo(y,x,d,i); Tanti(a,b,l;x) = T2(a,b,l,x) -
  // T2(b,a,l,x); Tswap(a,b,l,i) = T2(a,b,i,l); A(d,y) = T2(d,y,i,j) -
  // T2(y,d,i,j) and Ra(x,l) = Rvooo(x,l,i,j) - Rvooo(x,l,j,i) of the triple.
  double *X = block, *U = X + v3, *Q = U + v3, *Ranti = Q + v3, *Tanti = Ranti + v3 * o, *Tswap = Tanti + m;
  double *A = Tswap + m, *Ra = A + v2;
  for (int64_t i = 0; i < o; ++i)
    for (int64_t d = 0; d < v; ++d)
      for (int64_t y = 0; y < v; ++y)
        for (int64_t x = 0; x < v; ++x)
          Ranti[x + v * (y + v * (d + v * i))] =
              Rvvvo[x + v * (y + v * (d + v * i))] - Rvvvo[y + v * (x + v * (d + v * i))];
  for (int64_t p = 0; p < o; ++p)
    for (int64_t l = 0; l < o; ++l)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a) {
          Tanti[a + v * b + v2 * (l + o * p)] = T2[a + v * b + v2 * (l + o * p)] - T2[b + v * a + v2 * (l + o * p)];
          Tswap[a + v * b + v2 * (l + o * p)] = T2[a + v * b + v2 * (p + o * l)];
        }
  auto t2 = [&](int64_t x, int64_t y, int64_t i, int64_t j) { return T2[x + v * (y + v * (i + o * j))]; };
  auto rvvoo = [&](int64_t x, int64_t y, int64_t i, int64_t j) { return Rvvoo[x + v * (y + v * (i + o * j))]; };
  const int32_t nv2 = static_cast<int32_t>(v2);

  double Eaaa = 0.0;
  double Eaab = 0.0;
  for (int64_t k = 0; k < (v > 0 ? o : 0); ++k) {
    for (int64_t j = 0; j < o; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        const double* const Tik = T2 + v2 * (i + o * k);
        const double* const Tjk = T2 + v2 * (j + o * k);
        for (int64_t y = 0; y < v; ++y)
          for (int64_t d = 0; d < v; ++d) A[d + v * y] = t2(d, y, i, j) - t2(y, d, i, j);
        for (int64_t l = 0; l < o; ++l)
          for (int64_t x = 0; x < v; ++x)
            Ra[x + v * l] = Rvooo[x + v * (l + o * (i + o * j))] - Rvooo[x + v * (l + o * (j + o * i))];
        // X(ab,c): the vvvo terms with Ranti and the occupied-ladder terms
        // with Tanti.
        la_multiply_blocked(Ranti + v3 * i, Tjk, X, nv2, Nv, Nv, 1, 1, 1, -1.0, 0.0);
        la_multiply_blocked(Ranti + v3 * j, Tik, X, nv2, Nv, Nv, 1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(Tanti + m / o * i, Rvooo + v * o * (k + o * j), X, nv2, No, Nv, 1, -1, 1, 1.0, 1.0);
        la_multiply_blocked(Tanti + m / o * j, Rvooo + v * o * (k + o * i), X, nv2, No, Nv, 1, -1, 1, -1.0, 1.0);
        // U(x,c,y), entering as U(a,c,b) - U(b,c,a).
        la_multiply_blocked(Rvvvo + v3 * k, A, U, nv2, Nv, Nv, 1, 1, 1, 1.0, 0.0);
        la_multiply_blocked(T2 + m / o * k, Ra, U, nv2, No, Nv, 1, -1, 1, 1.0, 1.0);
        la_multiply_blocked(Tswap + m / o * i, Rvooo + v * o * (j + o * k), U, nv2, No, Nv, 1, -1, 1, -1.0, 1.0);
        la_multiply_blocked(Tswap + m / o * j, Rvooo + v * o * (i + o * k), U, nv2, No, Nv, 1, -1, 1, 1.0, 1.0);
        // Q(c,x,y), entering as Q(c,b,a) - Q(c,a,b).
        la_multiply_blocked(Rvvvo + v3 * j, Tik, Q, nv2, Nv, Nv, 1, -1, 1, 1.0, 0.0);
        la_multiply_blocked(Rvvvo + v3 * i, Tjk, Q, nv2, Nv, Nv, 1, -1, 1, -1.0, 1.0);
        for (int64_t c = 0; c < v; ++c)
          for (int64_t b = 0; b < v; ++b)
            for (int64_t a = 0; a < v; ++a) {
              double x = X[a + v * (b + v * c)];
              x += U[a + v * (c + v * b)] - U[b + v * (c + v * a)];
              x += Q[c + v * (b + v * a)] - Q[c + v * (a + v * b)];
              // The disconnected terms: singles with Rvvoo, Fvo with doubles.
              x += T1[b + v * j] * rvvoo(a, c, i, k) + T1[a + v * i] * rvvoo(b, c, j, k) +
                   T1[c + v * k] * (rvvoo(a, b, i, j) - rvvoo(b, a, i, j)) - T1[b + v * i] * rvvoo(a, c, j, k) -
                   T1[a + v * j] * rvvoo(b, c, i, k);
              x += (t2(a, b, i, j) - t2(b, a, i, j)) * Fvo[c + v * k] + t2(b, c, j, k) * Fvo[a + v * i] -
                   t2(a, c, j, k) * Fvo[b + v * i] - t2(b, c, i, k) * Fvo[a + v * j] +
                   t2(a, c, i, k) * Fvo[b + v * j];
              X[a + v * (b + v * c)] = x;
            }
        // The numerators are antisymmetric in (a, b): the elements a <= b
        // stand, their partners take the opposite sign.
        for (int64_t c = 0; c < v; ++c)
          for (int64_t b = 0; b < v; ++b)
            for (int64_t a = 0; a <= b; ++a) X[b + v * (a + v * c)] = -X[a + v * (b + v * c)];
        const double w = i == j ? 1.0 : 2.0;
        for (int64_t c = 0; c < v; ++c) {
          for (int64_t b = 0; b < v; ++b) {
            for (int64_t a = 0; a < v; ++a) {
              double den = Foo[j + o * j];
              den += Foo[i + o * i];
              den += Foo[k + o * k];
              den -= Fvv[a + v * a];
              den -= Fvv[b + v * b];
              den -= Fvv[c + v * c];
              const double x = X[a + v * (b + v * c)];
              Eaab += ((w * (x / den)) * x) / 4;
              const double xaaa = x - X[c + v * (b + v * a)] - X[a + v * (c + v * b)];
              Eaaa += ((w * (xaaa / den)) * xaaa) / 36;
            }
          }
        }
      }
    }
  }
  *E = (Eaab + Eaab) + (Eaaa + Eaaa);
  std::printf("Eaaa=%12.8lf\nEaab=%12.8lf\n", Eaaa, Eaab);
  mem_release(block);
}

}  // namespace kelvane
