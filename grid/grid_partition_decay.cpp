// Distance-decay partition weights and their derivatives.
#include <cmath>
#include <cstdio>

#include "grid/grid_exp.h"
#include "grid/grid_partition.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

void grid_decay_partition_scales(double* t, const double* exponents, double accuracy, int32_t n) {
  const double factor = 1.0 / (6.2 - 0.13272794376178462 * std::log(accuracy));
  for (int32_t a = 0; a < n; ++a) t[a] = exponents[a] * factor;
}

namespace {

// The weight alone (reference m0 from the scan) in the default arithmetic:
// the exponentials of up to kAtoms atoms at a time by grid_exp, the terms
// summed in atom order as below.
double batched_decay_weight(double weight, double m0, const double* t, const double* P, const double* coordinates,
                            const int32_t* list, int32_t own, int32_t m) {
  constexpr int32_t kAtoms = 64;
  double arg[kAtoms], factor[kAtoms];
  double Z = 0.0, own_B = 0.0;
  for (int32_t i0 = 0; i0 < m; i0 += kAtoms) {
    const int32_t n = m - i0 < kAtoms ? m - i0 : kAtoms;
    for (int32_t i = 0; i < n; ++i) {
      const double tA = t[list[i0 + i]];
      const double* R = coordinates + 3 * list[i0 + i];
      const double d[3] = {P[0] - R[0], P[1] - R[1], P[2] - R[2]};
      const double x = tA * (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      const double ratio = tA / x;
      const double r2 = ratio * ratio;
      arg[i] = m0 - x * x;
      factor[i] = r2 * r2;
    }
    grid_exp(arg, arg, n);
    for (int32_t i = 0; i < n; ++i) {
      const double B = arg[i] * factor[i];
      Z += B;
      if (i0 + i == own) own_B = B;
    }
  }
  return weight * own_B / Z;
}

}  // namespace

void grid_decay_partition_weight(double* weight, double* gradient, double* hessian, const double* t,
                                 const double* P, const double* coordinates, const int32_t* list,
                                 int32_t own, int32_t m, int32_t order) {
  const int64_t M3 = 3 * static_cast<int64_t>(m);
  auto clear = [&] {
    if (order >= 1) vec_fill(gradient, 0.0, M3);
    if (order >= 2) vec_fill(hessian, 0.0, M3 * M3);
  };
  // Scan: a point on a listed nucleus ends the routine; otherwise the
  // smallest x_A = t_A r_A^2 becomes the common reference.
  double reference = 1024.0, smallest = HUGE_VAL;
  for (int32_t i = 0; i < m; ++i) {
    const double* R = coordinates + 3 * list[i];
    const double dx = P[0] - R[0], dy = P[1] - R[1], dz = P[2] - R[2];
    const double q = dx * dx + dy * dy + dz * dz;
    if (q <= 9.094947017729282e-13) {
      if (i != own) *weight = 0.0;
      clear();
      return;
    }
    const double x = t[list[i]] * q;
    if (x < reference) reference = x;
    if (x < smallest) smallest = x;
  }
  // Far out, where every exp(1024^2 - x^2) would underflow and leave Z = 0,
  // the smallest x itself is the reference; the factor cancels in the ratio.
  if (smallest > reference) reference = smallest;
  const double m0 = reference * reference;
  if (order == 0 && !rt_reference_kernels()) {
    *weight = batched_decay_weight(*weight, m0, t, P, coordinates, list, own, m);
    return;
  }
  double Z = 0.0, own_B = 0.0;
  // Step vectors g_A = C_A (P - R_A) kept in the gradient, diagonal blocks
  // in the Hessian.
  for (int32_t i = 0; i < m; ++i) {
    const double tA = t[list[i]];
    const double* R = coordinates + 3 * list[i];
    const double d[3] = {P[0] - R[0], P[1] - R[1], P[2] - R[2]};
    const double x = tA * (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double ratio = tA / x;
    const double r2 = ratio * ratio;
    const double B = std::exp(m0 - x * x) * (r2 * r2);
    Z += B;
    if (i == own) own_B = B;
    if (order >= 1) {
      const double C = tA * B * (4.0 * x + 8.0 / x);
      for (int c = 0; c < 3; ++c) gradient[3 * i + c] = C * d[c];
      if (order >= 2) {
        const double D = tA * tA * B * (16.0 * x * x + 80.0 / (x * x) + 56.0);
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c <= r; ++c)
            hessian[(3 * i + r) * M3 + 3 * i + c] = D * d[r] * d[c] - (r == c ? C : 0.0);
      }
    }
  }
  const double W = *weight * own_B / Z;
  *weight = W;
  if (order < 1) return;
  const double f = -W / Z;
  if (order >= 2) {
    const double g2 = 2.0 * W / (Z * Z);
    for (int32_t i = 0; i < m; ++i)
      for (int32_t j = 0; j <= i; ++j)
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 3; ++c) {
            if (i == j && c > r) continue;
            double& h = hessian[(3 * i + r) * M3 + 3 * j + c];
            const double outer = g2 * gradient[3 * i + r] * gradient[3 * j + c];
            h = i == j ? outer + f * h : outer;
          }
  }
  for (int64_t k = 0; k < M3; ++k) gradient[k] *= f;
}

void grid_decay_partition_gradient(double* weight, double* gradient, const double* t, const double* P,
                                   const double* coordinates, const int32_t* list, int32_t own,
                                   int32_t m) {
  grid_decay_partition_weight(weight, gradient, nullptr, t, P, coordinates, list, own, m, 1);
}

void grid_check_decay_partition(const double* t, const double* P, const double* coordinates,
                                const int32_t* list, int32_t own, int32_t m) {
  const int64_t M3 = 3 * static_cast<int64_t>(m);
  // Hessian, gradient, two moved gradients, a numerical column and a copy of
  // the listed atoms' coordinates with their scales and a plain list.
  double* block = mem_take<double>(M3 * M3 + 9 * M3 + m + 1);
  double* H = block;
  double* g = H + M3 * M3;
  double* gp = g + M3;
  double* gm = gp + M3;
  double* column = gm + M3;
  double* xyz = column + M3;
  double* scale = xyz + M3;
  auto* plain = reinterpret_cast<int32_t*>(scale + m);
  for (int32_t i = 0; i < m; ++i) {
    for (int c = 0; c < 3; ++c) xyz[3 * i + c] = coordinates[3 * list[i] + c];
    scale[i] = t[list[i]];
    plain[i] = i;
  }
  vec_fill(H, 0.0, M3 * M3);
  double w = 1.0;
  grid_decay_partition_weight(&w, g, H, scale, P, xyz, plain, own, m, 2);
  std::printf("w=%12.10lf\n", w);
  for (int64_t k = 1; k <= M3; ++k) {
    if ((k - 1) / 3 == own) continue;
    const double x0 = xyz[k - 1];
    double wp = 1.0, wm = 1.0;
    xyz[k - 1] = x0 + 1e-4;
    grid_decay_partition_gradient(&wp, gp, scale, P, xyz, plain, own, m);
    xyz[k - 1] = x0 - 1e-4;
    grid_decay_partition_gradient(&wm, gm, scale, P, xyz, plain, own, m);
    xyz[k - 1] = x0;
    std::printf("g(%2d)=%13.10lf (%13.10lf)\n", static_cast<int>(k), g[k - 1], g[k - 1] - (wp - wm) * 5000.0);
    for (int64_t j = 0; j < k; ++j) column[j] = H[(k - 1) * M3 + j] - (gp[j] - gm[j]) * 5000.0;
    vec_print_matrix(H + (k - 1) * M3, 1, -static_cast<int32_t>(k), 8);
    vec_print_matrix(column, 1, -static_cast<int32_t>(k), 8);
  }
  mem_release(block);
}

}  // namespace kelvane
