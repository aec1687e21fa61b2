// Recursive inertial bisection: a run of parts that still share their atoms
// is sorted along its principal axis and cut where the cumulative weight is
// nearest to the share of the left half; sweeps repeat until no run splits.
#include "qmmodel/partition.h"

#include <vector>

#include "linalg/eigen.h"
#include "linalg/sort.h"

namespace kelvane {

void qm_sort_atoms_along_axis(int32_t* atoms, const double* positions, int32_t m) {
  if (m < 2) return;
  double c[3] = {0, 0, 0};
  for (int32_t a = 0; a < m; ++a)
    for (int k = 0; k < 3; ++k) c[k] += positions[3 * static_cast<int64_t>(atoms[a]) + k];
  for (double& v : c) v /= m;
  double I[6] = {0, 0, 0, 0, 0, 0};
  for (int32_t a = 0; a < m; ++a) {
    const double* R = positions + 3 * static_cast<int64_t>(atoms[a]);
    const double dx = R[0] - c[0], dy = R[1] - c[1], dz = R[2] - c[2];
    I[0] += dy * dy + dz * dz;
    I[1] -= dx * dy;
    I[2] += dx * dx + dz * dz;
    I[3] -= dx * dz;
    I[4] -= dy * dz;
    I[5] += dx * dx + dy * dy;
  }
  double V[9], e[3];
  la_jacobi_eigen(I, V, e, 3, 0);
  std::vector<double> key(m);
  std::vector<int32_t> order(m), work(m), copy(atoms, atoms + m);
  for (int32_t a = 0; a < m; ++a) {
    const double* R = positions + 3 * static_cast<int64_t>(atoms[a]);
    key[a] = V[0] * R[0] + V[1] * R[1] + V[2] * R[2];
  }
  vec_argsort(key.data(), order.data(), work.data(), m);
  for (int32_t a = 0; a < m; ++a) atoms[a] = copy[order[a]];
}

void qm_partition_atoms_inertial(int32_t* part, int32_t* order, int32_t* partstart, const int32_t* weights,
                                 const double* positions, int32_t n, int32_t k, int32_t given_order,
                                 int32_t part_offset, int32_t position_offset) {
  if (!given_order)
    for (int32_t i = 0; i < n; ++i) order[i] = i;
  for (int32_t p = 0; p < k; ++p) partstart[p] = 0;
  partstart[k] = n;
  for (bool split = true; split;) {
    split = false;
    for (int32_t s = 0; s < k;) {
      if (partstart[s] < partstart[s + 1]) {
        ++s;
        continue;
      }
      const int32_t f = partstart[s];
      int32_t e = s + 2;
      while (e <= k && partstart[e] == f) ++e;
      if (e > k) break;  // the remaining parts are empty at the end
      const int32_t g = partstart[e];
      const int32_t N = e - s, h = (s + e) / 2, L = h - s;
      qm_sort_atoms_along_axis(order + f, positions, g - f);
      int64_t W = 0;
      for (int32_t q = f; q < g; ++q) W += weights[order[q]];
      int64_t C = 0;
      int32_t x = f;
      while (x < g && (C + weights[order[x]]) * N - W * L <= W * L - C * N) {
        C += weights[order[x]];
        ++x;
      }
      for (int32_t p = h; p < e; ++p) partstart[p] = x;
      split = true;
      s = e;
    }
  }
  std::vector<int32_t> work(n > 0 ? n : 1);
  for (int32_t p = 0; p < k; ++p) {
    vec_sort_int(order + partstart[p], work.data(), partstart[p + 1] - partstart[p]);
    for (int32_t q = partstart[p]; q < partstart[p + 1]; ++q) part[order[q]] = part_offset + p;
  }
  for (int32_t p = 0; p <= k; ++p) partstart[p] += position_offset;
}

}  // namespace kelvane
