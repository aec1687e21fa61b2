// The one-particle fit of the closed-shell excitation matrix: one pass over
// the integrals builds the normal equations, a dense eigen-decomposition
// solves them with the null direction (a common diagonal shift) removed.
#include "generated/drivers/hcis.h"

#include <cstdio>

#include "linalg/eigen.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

int64_t packed_index(int64_t r, int64_t s) { return r >= s ? r * (r + 1) / 2 + s : s * (s + 1) / 2 + r; }

// x(ai,bj) = 2 Rvvoo(b,a,j,i) - Rvovo(b,i,a,j).
double two_electron_part(const double* Rvovo, const double* Rvvoo, int64_t o, int64_t v, int64_t i, int64_t j,
                         int64_t a, int64_t b) {
  return 2.0 * Rvvoo[b + v * (a + v * (j + o * i))] - Rvovo[b + v * (i + o * (a + v * j))];
}

}  // namespace

void gen_r_hcis_normal_equations(double* g, double* M, const double* Rvovo, const double* Rvvoo, int32_t no,
                                 int32_t nv) {
  const int64_t o = no, v = nv, oo = o * (o + 1) / 2, n = oo + v * (v + 1) / 2;
  vec_fill(g, 0.0, n);
  vec_fill(M, 0.0, n * (n + 1) / 2);
  for (int64_t i = 0; i < o; ++i)
    for (int64_t j = 0; j < o; ++j)
      for (int64_t a = 0; a < v; ++a)
        for (int64_t b = 0; b < v; ++b) {
          const double x = two_electron_part(Rvovo, Rvvoo, o, v, i, j, a, b);
          const int64_t q = oo + packed_index(a, b), r = packed_index(i, j);
          if (i == j) {
            g[q] += x;
            M[q * (q + 1) / 2 + q] += 1.0;
          }
          if (a == b) {
            g[r] -= x;
            M[r * (r + 1) / 2 + r] += 1.0;
          }
          if (i == j && a == b) M[q * (q + 1) / 2 + r] -= 1.0;
        }
}

void gen_r_hcis(const char* foo, const char* fvv, const char* rvovo, const char* rvvoo, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv, m = o * v, oo = o * (o + 1) / 2, n = oo + v * (v + 1) / 2;
  double* Foo = mem_take(o * o + v * v + 2 * m * m + 3 * n + n * (n + 1) / 2 + n * n);
  double* Fvv = Foo + o * o;
  double* Rvovo = Fvv + v * v;
  double* Rvvoo = Rvovo + m * m;
  double* y = Rvvoo + m * m;
  double* g = y + n;
  double* e = g + n;
  double* M = e + n;
  double* V = M + n * (n + 1) / 2;
  rec_read(foo, 0, Foo, 8 * o * o);
  rec_read(fvv, 0, Fvv, 8 * v * v);
  rec_read(rvovo, 0, Rvovo, 8 * m * m);
  rec_read(rvvoo, 0, Rvvoo, 8 * m * m);

  gen_r_hcis_normal_equations(g, M, Rvovo, Rvvoo, no, nv);
  const int32_t order = static_cast<int32_t>(n);
  la_eigen_symmetric(M, V, e, order);
  // Pseudo-inverse without the lowest eigenvector: the common diagonal
  // shift of hoo and hvv, which the one-particle form cannot see.
  vec_matrix_vector(V, g, y, order, order, -1, 1.0, 0.0);
  if (n > 0) y[0] = 0.0;
  vec_divide_shifted(y + 1, y + 1, e + 1, 0.0, n - 1);
  vec_matrix_vector(V, y, g, order, order, 1, 1.0, 0.0);

  std::puts("Foo:");
  vec_print_matrix(g, no, 0, 0);
  std::puts("Fvv:");
  vec_print_matrix(g + oo, nv, 0, 0);
  std::fflush(stdout);
  mem_release(Foo);
}

void gen_r_hcis_offdiagonal_norm(double* out, const double* Foo, const double* Fvv, const double* Rvovo,
                                 const double* Rvvoo, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv;
  double sum = 0.0;
  for (int64_t i = 0; i < o; ++i)
    for (int64_t j = 0; j < o; ++j)
      for (int64_t a = 0; a < v; ++a)
        for (int64_t b = 0; b < v; ++b) {
          if (i == j && a == b) continue;
          double d = two_electron_part(Rvovo, Rvvoo, o, v, i, j, a, b);
          if (i == j) d += Fvv[b + v * a];
          if (a == b) d -= Foo[j + o * i];
          sum += d * d;
        }
  *out = 0.5 * sum;
}

}  // namespace kelvane
