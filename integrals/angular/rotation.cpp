// Rotation matrices of the real solid harmonics of degrees 0..3 with their
// first and second derivatives with respect to the parameters of the frame.
//
// Degrees 2 and 3 go through the monomials: D_l = T_l P_l(R) U_l, T_l the
// harmonics over the monomials, U_l its pseudo-inverse and P_l(R) the
// substitution matrix of the monomials of r' = R r, evaluated through
// multilinear forms of the frames so that the product rule gives the exact
// derivatives.
#include <cstdio>

#include "integrals/angular/cart_sph.h"
#include "integrals/angular/frames.h"
#include "linalg/print.h"
#include "linalg/vector.h"

namespace kelvane {
namespace {

int g_tables_pending = 1;
double g_T2[30], g_U2[30], g_T3[70], g_U3[70];

// Column of the monomial with exponents (a, b, c) in the Cartesian order of
// degrees 2 and 3 (xx, yy, zz, xy, xz, yz; xxx, yyy, zzz, xxy, xxz, xyy,
// yyz, xzz, yzz, xyz), indexed by a + 4 b + 16 c; and the column of the
// product of the axes (p, q) or (p, q, s) at 3 p + q or 9 p + 3 q + s.
int32_t g_column[64];
int32_t g_column2[9];
int32_t g_column3[27];
// Factor axes of the rotated monomials: degree 2 rows (i, k), degree 3 rows
// (i, j, k), the axes as they appear in the monomial.
const int32_t kRows2[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {0, 2}, {1, 2}};
const int32_t kRows3[10][3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 1}, {0, 0, 2},
                               {0, 1, 1}, {1, 1, 2}, {0, 2, 2}, {1, 2, 2}, {0, 1, 2}};

// T_l[a][c]: coefficient of monomial c in S_l,a (the backward transform of a
// unit spherical vector); U_l[c][a]: the dual transform of a unit monomial.
void harmonic_tables(double* T, double* U, int32_t l) {
  const int32_t n = 2 * l + 1, nc = (l + 1) * (l + 2) / 2;
  double cart[10], sph[7];
  for (int32_t a = 0; a < n; ++a) {
    vec_fill(sph, 0.0, n);
    sph[a] = 1.0;
    ang_cart_sph_block(cart, sph, l, kSphBackward);
    for (int32_t c = 0; c < nc; ++c) T[a * nc + c] = cart[c];
  }
  for (int32_t c = 0; c < nc; ++c) {
    vec_fill(cart, 0.0, nc);
    cart[c] = 1.0;
    ang_cart_sph_block(cart, sph, l, kSphDual);
    for (int32_t a = 0; a < n; ++a) U[c * n + a] = sph[a];
  }
}

void build_tables() {
  if (!g_tables_pending) return;
  for (int32_t r = 0; r < 6; ++r) {
    int32_t e[3] = {0, 0, 0};
    ++e[kRows2[r][0]], ++e[kRows2[r][1]];
    g_column[e[0] + 4 * e[1] + 16 * e[2]] = r;
  }
  for (int32_t r = 0; r < 10; ++r) {
    int32_t e[3] = {0, 0, 0};
    ++e[kRows3[r][0]], ++e[kRows3[r][1]], ++e[kRows3[r][2]];
    g_column[e[0] + 4 * e[1] + 16 * e[2]] = r;
  }
  for (int32_t p = 0; p < 3; ++p)
    for (int32_t q = 0; q < 3; ++q) {
      int32_t e[3] = {0, 0, 0};
      ++e[p], ++e[q];
      g_column2[3 * p + q] = g_column[e[0] + 4 * e[1] + 16 * e[2]];
      for (int32_t t = 0; t < 3; ++t) {
        int32_t f[3] = {e[0], e[1], e[2]};
        ++f[t];
        g_column3[9 * p + 3 * q + t] = g_column[f[0] + 4 * f[1] + 16 * f[2]];
      }
    }
  harmonic_tables(g_T2, g_U2, 2);
  harmonic_tables(g_T3, g_U3, 3);
  g_tables_pending = 0;
}

// block (n x n, element (a, b) at a + n b) = T P U, P of N x N.
void sandwich(double* block, const double* P, const double* T, const double* U, int32_t n,
              int32_t N) {
  double W[70];
  for (int32_t c = 0; c < N; ++c)
    for (int32_t b = 0; b < n; ++b) {
      double s = 0.0;
      for (int32_t d = 0; d < N; ++d) s += P[c * N + d] * U[d * n + b];
      W[c * n + b] = s;
    }
  for (int32_t b = 0; b < n; ++b)
    for (int32_t a = 0; a < n; ++a) {
      double s = 0.0;
      for (int32_t c = 0; c < N; ++c) s += T[a * N + c] * W[c * n + b];
      block[a + n * b] = s;
    }
}

// Blocks of degree 2 (cubic = false) or 3 for the requested order.
void monomial_degree(double* out, const double* frame, int32_t order, bool cubic) {
  const int32_t n = cubic ? 7 : 5, N = cubic ? 10 : 6;
  const double* T = cubic ? g_T3 : g_T2;
  const double* U = cubic ? g_U3 : g_U2;
  const double* R = frame;
  double P[100];
  auto form = [&](const double* A, const double* B, const double* C) {
    if (cubic) ang_monomial_products_cubic(P, A, B, C);
    else ang_monomial_products_quadratic(P, A, B);
  };
  vec_fill(P, 0.0, N * N);
  form(R, R, R);
  sandwich(out, P, T, U, n, N);
  if (order < 1) return;
  for (int32_t q = 1; q <= 3; ++q) {
    const double* F = frame + 9 * q;
    vec_fill(P, 0.0, N * N);
    form(F, R, R);
    form(R, F, R);
    if (cubic) form(R, R, F);
    sandwich(out + q * n * n, P, T, U, n, N);
  }
  if (order < 2) return;
  for (int32_t i = 1, p = 0; i <= 3; ++i)
    for (int32_t j = 1; j <= i; ++j, ++p) {
      const double* Fi = frame + 9 * i;
      const double* Fj = frame + 9 * j;
      const double* Fij = frame + 36 + 9 * p;
      vec_fill(P, 0.0, N * N);
      if (cubic) {
        form(Fi, Fj, R), form(Fj, Fi, R), form(Fi, R, Fj);
        form(Fj, R, Fi), form(R, Fi, Fj), form(R, Fj, Fi);
        form(Fij, R, R), form(R, Fij, R), form(R, R, Fij);
      } else {
        form(Fi, Fj, nullptr), form(Fj, Fi, nullptr);
        form(Fij, R, nullptr), form(R, Fij, nullptr);
      }
      sandwich(out + (4 + p) * n * n, P, T, U, n, N);
    }
}

void degree_one(double* out, const double* frame, int32_t order) {
  static const int32_t kPermuted[9] = {8, 2, 5, 6, 0, 3, 7, 1, 4};
  const int32_t blocks = order >= 2 ? 10 : (order >= 1 ? 4 : 1);
  for (int32_t k = 0; k < blocks; ++k)
    for (int32_t e = 0; e < 9; ++e) out[9 * k + e] = frame[9 * k + kPermuted[e]];
}

}  // namespace

void ang_rotation_tables_init_l3(double* T3, double* U3) { harmonic_tables(T3, U3, 3); }

void ang_monomial_products_quadratic(double* M, const double* A, const double* B) {
  build_tables();
  for (int32_t r = 0; r < 6; ++r) {
    const double* a = A + 3 * kRows2[r][0];
    const double* b = B + 3 * kRows2[r][1];
    double* row = M + 6 * r;
    for (int32_t p = 0; p < 3; ++p)
      for (int32_t q = 0; q < 3; ++q) row[g_column2[3 * p + q]] += a[p] * b[q];
  }
}

void ang_monomial_products_cubic(double* M, const double* A, const double* B, const double* C) {
  build_tables();
  for (int32_t r = 0; r < 10; ++r) {
    const double* a = A + 3 * kRows3[r][0];
    const double* b = B + 3 * kRows3[r][1];
    const double* c = C + 3 * kRows3[r][2];
    double* row = M + 10 * r;
    for (int32_t p = 0; p < 3; ++p)
      for (int32_t q = 0; q < 3; ++q) {
        const double ab = a[p] * b[q];
        const int32_t* column = g_column3 + 9 * p + 3 * q;
        row[column[0]] += ab * c[0];
        row[column[1]] += ab * c[1];
        row[column[2]] += ab * c[2];
      }
  }
}

void ang_rotation_matrices(double* const* out, const double* frame, int32_t lmax, int32_t order) {
  build_tables();
  if (order > 2) order = 2;
  out[0][0] = 1.0;
  if (order >= 1) vec_fill(out[0] + 1, 0.0, order >= 2 ? 9 : 3);
  if (lmax >= 1) degree_one(out[1], frame, order);
  if (lmax >= 2) monomial_degree(out[2], frame, order, false);
  if (lmax >= 3) monomial_degree(out[3], frame, order, true);
}

void ang_rotation_matrices_d1(double* const* out, const double* frame, int32_t lmax) {
  ang_rotation_matrices(out, frame, lmax, 1);
}

namespace {

// Central differences of D_l and its first derivatives along parameter e,
// given the blocks at the displaced frames, against the analytic blocks;
// prints the report with the given number of decimals.
void report_differences(double* plus, const double* minus, const double* analytic, int32_t l,
                        int32_t e, bool ten_decimals) {
  const int32_t n = 2 * l + 1, n2 = n * n;
  vec_axpy(plus, minus, -1.0, 4 * n2);
  vec_scale(plus, 5000.0, 4 * n2);
  const char* first = ten_decimals ? "C%d%c: max=%12.10lf\n" : "C%d%c: max=%12.9lf\n";
  const char* second = ten_decimals ? "C%d%c%c: max=%12.10lf\n" : "C%d%c%c: max=%12.9lf\n";
  const double* block = analytic + (1 + e) * n2;
  vec_axpy(plus, block, -1.0, n2);
  std::printf(first, l, 'x' + e, vec_max_abs(plus, n2));
  vec_print_matrix(block, n, n, 0);
  std::printf("diff:\n");
  vec_print_matrix(plus, n, n, 0);
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t hi = i > e ? i : e, lo = i > e ? e : i;
    const double* hess = analytic + (4 + hi * (hi + 1) / 2 + lo) * n2;
    double* diff = plus + (1 + i) * n2;
    vec_axpy(diff, hess, -1.0, n2);
    std::printf(second, l, 'x' + i, 'x' + e, vec_max_abs(diff, n2));
    vec_print_matrix(hess, n, n, 0);
    std::printf("diff:\n");
    vec_print_matrix(diff, n, n, 0);
  }
}

void point_blocks(double** blocks, double* storage) {
  // 10, 90, 250 and 490 doubles for degrees 0..3
  blocks[0] = storage, blocks[1] = storage + 10, blocks[2] = storage + 100, blocks[3] = storage + 350;
}

}  // namespace

void ang_rotation_check_frame(double* frame, int32_t l) {
  if (l < 0) l = 0;
  if (l > 3) l = 3;
  double a_store[840], p_store[840], m_store[840];
  double *A[4], *Pb[4], *Mb[4];
  point_blocks(A, a_store), point_blocks(Pb, p_store), point_blocks(Mb, m_store);
  ang_rotation_matrices(A, frame, l, 2);
  double saved[36];
  vec_copy(saved, frame, 36);
  const double h = 1e-4;
  for (int32_t e = 0; e < 3; ++e) {
    for (int32_t sign = 0; sign < 2; ++sign) {
      const double step = sign == 0 ? h : -h;
      vec_axpy(frame, frame + 9 * (e + 1), step, 9);
      for (int32_t i = 0; i < 3; ++i) {
        const int32_t hi = i > e ? i : e, lo = i > e ? e : i;
        vec_axpy(frame + 9 * (i + 1), frame + 36 + 9 * (hi * (hi + 1) / 2 + lo), step, 9);
      }
      ang_rotation_matrices_d1(sign == 0 ? Pb : Mb, frame, l);
      vec_copy(frame, saved, 36);
    }
    report_differences(Pb[l], Mb[l], A[l], l, e, false);
  }
  std::fflush(stdout);
}

void ang_rotation_check_vector(double* v, int32_t l) {
  if (l < 0) l = 0;
  if (l > 3) l = 3;
  double frame[90];
  double a_store[840], p_store[840], m_store[840];
  double *A[4], *Pb[4], *Mb[4];
  point_blocks(A, a_store), point_blocks(Pb, p_store), point_blocks(Mb, m_store);
  ang_axis_frame(frame, v, 2);
  ang_rotation_matrices(A, frame, l, 2);
  for (int32_t e = 0; e < 3; ++e) {
    const double keep = v[e];
    v[e] = keep + 1e-4;
    ang_axis_frame(frame, v, 1);
    ang_rotation_matrices_d1(Pb, frame, l);
    v[e] = keep - 1e-4;
    ang_axis_frame(frame, v, 1);
    ang_rotation_matrices_d1(Mb, frame, l);
    v[e] = keep;
    report_differences(Pb[l], Mb[l], A[l], l, e, true);
  }
  std::fflush(stdout);
}

}  // namespace kelvane
