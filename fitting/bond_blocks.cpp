// Bond-block rotations, misfits and their minimum, classical scaling.
#include "fitting/bond_blocks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "integrals/angular/frames.h"
#include "linalg/diag.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr double kPi = 3.14159265358979323846;

int32_t functions(int32_t l) { return (l + 1) * (l + 1); }

// Block-diagonal solid-harmonic rotation (and its derivatives) up to l of
// the frames (1, 4 or 10 frames as ang_rotation_matrices takes them); out
// holds 1 + order square matrices of (l+1)^2, the derivative blocks taken
// for the first frame parameter.
void block_rotation(double* out, const double* frames, int32_t l, int32_t order) {
  const int32_t n = functions(l);
  std::fill(out, out + static_cast<int64_t>(order + 1) * n * n, 0.0);
  std::vector<double> buffers[4];
  double* ptr[4] = {nullptr, nullptr, nullptr, nullptr};
  for (int32_t k = 0; k <= l; ++k) {
    const int32_t w = 2 * k + 1;
    buffers[k].assign(static_cast<size_t>(w) * w * 10, 0.0);
    ptr[k] = buffers[k].data();
  }
  ang_rotation_matrices(ptr, frames, l, order);
  for (int32_t k = 0; k <= l; ++k) {
    const int32_t w = 2 * k + 1, at = k * k;
    for (int32_t o = 0; o <= order; ++o) {
      // Derivative block 0 (first parameter); the second derivative (1,1)
      // is the first of the second-derivative blocks, after three first.
      const double* d = ptr[k] + static_cast<int64_t>(o == 0 ? 0 : (o == 1 ? 1 : 4)) * w * w;
      double* m = out + static_cast<int64_t>(o) * n * n;
      for (int32_t a = 0; a < w; ++a)
        for (int32_t b = 0; b < w; ++b) m[(at + a) * n + at + b] = d[a + w * b];
    }
  }
}

void transpose_square(double* a, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < i; ++j) std::swap(a[i * n + j], a[j * n + i]);
}

// C (r x c) = A^T (r0 x r) B (r0 x c).
void at_b(double* c, const double* a, const double* b, int32_t r0, int32_t r, int32_t cols) {
  std::fill(c, c + static_cast<int64_t>(r) * cols, 0.0);
  for (int32_t k = 0; k < r0; ++k)
    for (int32_t i = 0; i < r; ++i) {
      const double aki = a[k * r + i];
      if (aki == 0.0) continue;
      for (int32_t j = 0; j < cols; ++j) c[i * cols + j] += aki * b[k * cols + j];
    }
}

// C (r x c) += A (r x k) B (k x c).
void a_b_add(double* c, const double* a, const double* b, int32_t r, int32_t k, int32_t cols, double factor) {
  for (int32_t i = 0; i < r; ++i)
    for (int32_t m = 0; m < k; ++m) {
      const double aim = factor * a[i * k + m];
      if (aim == 0.0) continue;
      for (int32_t j = 0; j < cols; ++j) c[i * cols + j] += aim * b[m * cols + j];
    }
}

// Frames of the rotation about z by t (with the inversion for bit 0) and
// their first and second derivatives, as 10 frames.
void axis_frames(double* f, double t, int32_t mode) {
  std::fill(f, f + 90, 0.0);
  const double s = (mode & 1) ? -1.0 : 1.0, c = std::cos(t), n = std::sin(t);
  const double r[9] = {c, n, 0, -n, c, 0, 0, 0, 1}, dr[9] = {-n, c, 0, -c, -n, 0, 0, 0, 0},
               d2r[9] = {-c, -n, 0, n, -c, 0, 0, 0, 0};
  for (int k = 0; k < 9; ++k) {
    f[k] = s * r[k];
    f[9 + k] = s * dr[k];
    f[36 + k] = s * d2r[k];
  }
}

double dot(const double* a, const double* b, int64_t n) {
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) s += a[i] * b[i];
  return s;
}

}  // namespace

void par_extract_atom_pair_block(double* block, const double* m, const int32_t* offsets, int32_t first,
                                 int32_t second) {
  const int32_t f1 = offsets[first], n1 = offsets[first + 1] - f1, f2 = offsets[second],
                n2 = offsets[second + 1] - f2;
  for (int32_t i = 0; i < n2; ++i)
    for (int32_t j = 0; j < n1; ++j) {
      const int64_t a = f2 + i, b = f1 + j;
      block[i * n1 + j] = a >= b ? m[a * (a + 1) / 2 + b] : m[b * (b + 1) / 2 + a];
    }
}

void par_rotate_block_to_bond_frame(double* block, const double* bond, int32_t l1, int32_t l2) {
  double frame[9];
  ang_axis_frame(frame, bond, 0);
  const int32_t n1 = functions(l1), n2 = functions(l2);
  std::vector<double> r1(static_cast<size_t>(n1) * n1), r2(static_cast<size_t>(n2) * n2),
      t(static_cast<size_t>(n2) * n1), u(t.size(), 0.0);
  // The rotation matrices D take the harmonics of the frame coordinates to
  // those of the molecule, S(R r) = D S(r): coefficients over the molecule's
  // functions c become D c over the frame's, so B = D2 B D1^T.
  block_rotation(r1.data(), frame, l1, 0);
  block_rotation(r2.data(), frame, l2, 0);
  transpose_square(r1.data(), n1);
  transpose_square(r2.data(), n2);
  at_b(t.data(), r2.data(), block, n2, n2, n1);
  a_b_add(u.data(), t.data(), r1.data(), n2, n1, n1, 1.0);
  std::copy(u.begin(), u.end(), block);
}

void par_rotate_block_about_axis(double* out, const double* x, double t, int32_t mode, int32_t l1, int32_t l2,
                                 int32_t order) {
  const int32_t n1 = functions(l1), n2 = functions(l2), size = n1 * n2;
  double frames[90];
  axis_frames(frames, t, mode);
  std::vector<double> r1(static_cast<size_t>(3) * n1 * n1), r2(static_cast<size_t>(3) * n2 * n2),
      xp(size), a(static_cast<size_t>(3) * size);
  block_rotation(r1.data(), frames, l1, order);
  block_rotation(r2.data(), frames, l2, order);
  // X' = X, or its transpose (the atoms exchanged, n1 = n2).
  for (int32_t i = 0; i < n2; ++i)
    for (int32_t j = 0; j < n1; ++j) xp[i * n1 + j] = (mode & 2) ? x[j * n2 + i] : x[i * n1 + j];
  // A_k = R2^(k)T X', then T^(o) = sum over k + m = o of binom(o, k) A_k R1^(m).
  for (int32_t k = 0; k <= order; ++k)
    at_b(a.data() + static_cast<int64_t>(k) * size, r2.data() + static_cast<int64_t>(k) * n2 * n2, xp.data(), n2, n2,
         n1);
  std::fill(out, out + static_cast<int64_t>(order + 1) * size, 0.0);
  const double binom[3][3] = {{1, 0, 0}, {1, 1, 0}, {1, 2, 1}};
  for (int32_t o = 0; o <= order; ++o)
    for (int32_t k = 0; k <= o; ++k)
      a_b_add(out + static_cast<int64_t>(o) * size, a.data() + static_cast<int64_t>(k) * size,
              r1.data() + static_cast<int64_t>(o - k) * n1 * n1, n2, n1, n1, binom[o][k]);
}

void par_block_misfit_order(double* out, const double* x, const double* y, double t, int32_t mode, int32_t l1,
                            int32_t l2, int32_t order) {
  const int32_t size = functions(l1) * functions(l2);
  std::vector<double> tt(static_cast<size_t>(order + 1) * size), diff(size);
  par_rotate_block_about_axis(tt.data(), x, t, mode, l1, l2, order);
  for (int32_t k = 0; k < size; ++k) diff[k] = tt[k] - y[k];
  out[0] = dot(diff.data(), diff.data(), size);
  if (order >= 1) out[1] = 2.0 * dot(tt.data() + size, diff.data(), size);
  if (order >= 2)
    out[2] = 2.0 * (dot(tt.data() + 2 * size, diff.data(), size) + dot(tt.data() + size, tt.data() + size, size));
}

double par_minimize_block_misfit(const double* x, const double* y, int32_t mode, int32_t l1, int32_t l2) {
  const int32_t big = 16 * (l1 + l2), m = big + 1;
  std::vector<double> samples(m);
  for (int32_t i = 0; i < m; ++i) par_block_misfit_order(&samples[i], x, y, 2.0 * kPi * i / m, mode, l1, l2, 0);
  double best = *std::min_element(samples.begin(), samples.end());
  int32_t converged = 0;
  const double limit = kPi / m;
  for (int32_t i = 0; i < m; ++i) {
    const double s = samples[i];
    if (s > samples[(i + m - 1) % m] || s > samples[(i + 1) % m]) continue;
    double t = 2.0 * kPi * i / m, f[3] = {0, 0, 0};
    for (int32_t step = 0; step < 8; ++step) {
      par_block_misfit_order(f, x, y, t, mode, l1, l2, 2);
      if (std::fabs(f[1]) <= 1e-8) {
        best = std::min(best, f[0]);
        ++converged;
        break;
      }
      if (f[2] <= 0.0) {
        std::printf("t=%11.8lf?\n", t);
        break;
      }
      double d = -f[1] / f[2];
      if (std::fabs(d) > limit) d = d > 0 ? limit : -limit;
      t += d;
    }
  }
  return converged > 0 ? best : -best;
}

void par_double_center(double* gram, const double* d, int32_t n) {
  auto dist = [d](int32_t i, int32_t j) {
    if (i == j) return 0.0;
    if (i < j) std::swap(i, j);
    return d[static_cast<int64_t>(i) * (i - 1) / 2 + j];
  };
  std::vector<double> r(n, 0.0);
  double a = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) r[i] += dist(i, j);
    r[i] /= n;
    a += r[i];
  }
  a /= n;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j)
      gram[static_cast<int64_t>(i) * (i + 1) / 2 + j] = i == j ? r[i] - 0.5 * a : 0.5 * (r[i] + r[j] - a - dist(i, j));
}

void par_embed_distances(double* x, const double* d, int32_t n, int32_t dims) {
  std::vector<double> b(static_cast<size_t>(n) * (n + 1) / 2, 0.0), v(static_cast<size_t>(n) * n, 0.0), e(n, 0.0);
  if (run_state.master) {
    par_double_center(b.data(), d, n);
    std::puts("S:");
    if (n > 1) vec_print_matrix(d, n - 1, 0, 0);
    std::puts("A:");
    vec_print_matrix(b.data(), n, 0, 0);
  }
  la_diagonalize(b.data(), v.data(), e.data(), n);
  if (!run_state.master) return;
  la_sort_eigenpairs(v.data(), e.data(), n, n, -1);
  std::puts("a:");
  vec_print_matrix(e.data(), 1, -n, 0);
  std::puts("C:");
  vec_print_matrix(v.data(), n, -n, 0);
  std::fill(x, x + static_cast<int64_t>(n) * dims, 0.0);
  for (int32_t k = 0; k < std::min(dims, n); ++k) {
    const double scale = e[k] > 0.0 ? std::sqrt(e[k]) : 1.0;
    for (int32_t i = 0; i < n; ++i) x[i * dims + k] = scale * v[static_cast<size_t>(k) * n + i];
  }
  std::puts("X:");
  vec_print_matrix(x, n, -dims, 0);
}

}  // namespace kelvane
