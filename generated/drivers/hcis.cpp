// The one-particle fit of the closed-shell excitation matrix: one pass over
// the integrals builds the normal equations, a dense eigen-decomposition
// solves them with the null direction (a common diagonal shift) removed.
#include "generated/drivers/hcis.h"

#include <cmath>
#include <cstdio>

#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/ortho.h"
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

// U = the identity with the plane rotations of the n (n - 1)/2 angles
// applied to its rows; `pairs` takes n (n - 1) doubles.
void rotation_matrix(double* U, double* pairs, const double* angles, int32_t n) {
  vec_fill(U, 0.0, int64_t{n} * n);
  vec_shift_diagonal(U, 1.0, n, 1);
  const int64_t count = int64_t{n} * (n - 1) / 2;
  for (int64_t k = 0; k < count; ++k) {
    pairs[2 * k] = std::sin(angles[k]);
    pairs[2 * k + 1] = std::cos(angles[k]);
  }
  if (count > 0) vec_apply_pair_rotations(U, U, pairs, n, n, n);
}

// Transforms the indices of X, slowest first, one per pass: the slowest
// index (extent n, matrix U) is contracted, X'(p, rest) = sum_q U(p,q)
// X(rest, q), and becomes the fastest, so after as many passes as X has
// indices their order is restored.
void transform_indices(double* X, double* scratch, int64_t size, const double* const* U, const int64_t* n,
                       int32_t passes) {
  if (size == 0) return;
  for (int32_t k = 0; k < passes; ++k) {
    const int64_t rest = size / n[k];
    la_multiply_blocked(U[k], X, scratch, static_cast<int32_t>(n[k]), static_cast<int32_t>(n[k]),
                        static_cast<int32_t>(rest), -1, -1, 1, 1.0, 0.0);
    vec_copy(X, scratch, size);
  }
}

}  // namespace

void gen_r_hcis_rotate_blocks(double* Foo, double* Fvv, double* Xvovo, double* Xvvoo, const double* angles_o,
                              const double* angles_v, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv, n = v * v * o * o;
  double* scratch = mem_take(n + o * o + v * v + o * (o - 1) + v * (v - 1));
  double* Uo = scratch + n;
  double* Uv = Uo + o * o;
  double* pairs_o = Uv + v * v;
  double* pairs_v = pairs_o + o * (o - 1);
  rotation_matrix(Uo, pairs_o, angles_o, no);
  rotation_matrix(Uv, pairs_v, angles_v, nv);
  const double* const oo[2] = {Uo, Uo};
  const double* const vv[2] = {Uv, Uv};
  const double* const vovo[4] = {Uo, Uv, Uo, Uv};  // slowest index first
  const double* const vvoo[4] = {Uo, Uo, Uv, Uv};
  const int64_t n_oo[2] = {o, o}, n_vv[2] = {v, v}, n_vovo[4] = {o, v, o, v}, n_vvoo[4] = {o, o, v, v};
  transform_indices(Foo, scratch, o * o, oo, n_oo, 2);
  transform_indices(Fvv, scratch, v * v, vv, n_vv, 2);
  transform_indices(Xvovo, scratch, n, vovo, n_vovo, 4);
  transform_indices(Xvvoo, scratch, n, vvoo, n_vvoo, 4);
  mem_release(scratch);
}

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
