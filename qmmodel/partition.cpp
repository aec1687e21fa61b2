// Recursive inertial bisection: a run of parts that still share their atoms
// is sorted along its principal axis and cut where the cumulative weight is
// nearest to the share of the left half; sweeps repeat until no run splits.
#include "qmmodel/partition.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/eigen.h"
#include "linalg/sort.h"
#include "linalg/special.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

// Divides atoms or points in space into compact groups in two independent ways. The first cuts
// runs of atoms repeatedly along an inertia axis, using this sort on slices of one index array,
// and describes the parts by order, partstart and part. The second moves a set of centres by
// simulated annealing, once on each node with its own random sequence, and shares the result with
// the smallest sum of squared distances. Positions are flat x, y, z triples throughout, and atoms
// are reordered through indices while the coordinates stay in place.
void qm_sort_atoms_along_axis(int32_t* atoms, const double* positions, int32_t m) {
  if (m < 2) return;
  double c[3] = {0, 0, 0};
  for (int32_t a = 0; a < m; ++a)
    for (int k = 0; k < 3; ++k) c[k] += positions[3 * static_cast<int64_t>(atoms[a]) + k];
  for (double& v : c) v /= m;
  // Lower triangle of the unweighted inertia tensor in the order xx, xy, yy, xz, yz, zz. For atoms
  // on a line along x, I[0] is 0 while I[2] and I[5] are positive.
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
  // The copy is needed because atoms is overwritten below while its old entries are still being
  // read.
  std::vector<int32_t> order(m), work(m), copy(atoms, atoms + m);
  for (int32_t a = 0; a < m; ++a) {
    const double* R = positions + 3 * static_cast<int64_t>(atoms[a]);
    // The centroid is not subtracted, since it would shift all keys equally and leave their order
    // unchanged.
    key[a] = V[0] * R[0] + V[1] * R[1] + V[2] * R[2];
  }
  vec_argsort(key.data(), order.data(), work.data(), m);
  for (int32_t a = 0; a < m; ++a) atoms[a] = copy[order[a]];
}

// Needs k + 1 entries in partstart. With given_order set, order must already hold the atom indices
// 0 to n - 1. The offsets affect only the returned part numbers and starts.
void qm_partition_atoms_inertial(int32_t* part, int32_t* order, int32_t* partstart, const int32_t* weights,
                                 const double* positions, int32_t n, int32_t k, int32_t given_order,
                                 int32_t part_offset, int32_t position_offset) {
  if (!given_order)
    for (int32_t i = 0; i < n; ++i) order[i] = i;
  // Equal starts mark parts that still share atoms, so at first all k parts form one run. With 8
  // equal weights and k = 4 the starts go from 0 0 0 0 8 to 0 0 4 4 8 and then 0 2 4 6 8.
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
      // With an odd number of parts the left side gets the smaller half, and L / N is its share of
      // the weight.
      const int32_t N = e - s, h = (s + e) / 2, L = h - s;
      qm_sort_atoms_along_axis(order + f, positions, g - f);
      int64_t W = 0;
      for (int32_t q = f; q < g; ++q) W += weights[order[q]];
      int64_t C = 0;
      int32_t x = f;
      // Takes the next atom while that brings the sum at least as near to the share W * L / N,
      // scaled by N to stay in integers. For weights 3 3 3 1 and two parts the target is 5: the
      // second atom is taken (6 is nearer than 3), the third is not.
      while (x < g && (C + weights[order[x]]) * N - W * L <= W * L - C * N) {
        C += weights[order[x]];
        ++x;
      }
      // A first atom that outweighs the left share of the run (one heavy
      // atom in three parts) would leave the left parts empty and the run
      // as it was, sweep after sweep: it goes to the left parts alone.
      if (x == f && g > f) x = f + 1;
      // Parts s to h - 1 keep start f and share the left atoms; parts h to e - 1 now share the
      // rest.
      for (int32_t p = h; p < e; ++p) partstart[p] = x;
      split = true;
      s = e;
    }
  }
  std::vector<int32_t> work(n > 0 ? n : 1);
  for (int32_t p = 0; p < k; ++p) {
    // Within a part the atoms end in ascending index order; the axis order was needed only for
    // cutting.
    vec_sort_int(order + partstart[p], work.data(), partstart[p + 1] - partstart[p]);
    for (int32_t q = partstart[p]; q < partstart[p + 1]; ++q) part[order[q]] = part_offset + p;
  }
  // Shifted last, because the loops above use partstart as plain indices into order.
  for (int32_t p = 0; p <= k; ++p) partstart[p] += position_offset;
}

namespace {

// Every point to its nearest centre; the sum of squared distances.
double assign(int32_t* assignment, const double* centres, const double* points, int32_t n, int32_t k) {
  double sum = 0;
  for (int32_t i = 0; i < n; ++i) {
    double d = 0;
    // The call delivers a distance, which is squared for the sum; a null assignment asks for the
    // sum alone.
    const int32_t c = vec_nearest_point(&d, points + 3 * int64_t{i}, centres, k);
    if (assignment) assignment[i] = c;
    sum += d * d;
  }
  return sum;
}

}  // namespace

double qm_anneal_centres(int32_t* assignment, double* centres, const double* points, int32_t n, int32_t k,
                         int32_t steps, int32_t use_given, double step_length) {
  const int64_t m3 = 3 * int64_t{k};
  std::vector<double> copy(points, points + 3 * int64_t{n});
  double c[3] = {0, 0, 0}, R = 0;
  vec_centroid3(c, copy.data(), n);
  // R reaches from the centroid to the farthest point; starting centres are drawn inside this ball
  // and moves are confined to it.
  vec_farthest_point(&R, c, points, n);
  std::vector<double> current(m3), saved(m3), u(3);
  for (int32_t j = 0; j < k; ++j) {
    if (use_given) {
      for (int32_t x = 0; x < 3; ++x) current[3 * j + x] = centres[3 * j + x];
    } else {
      vec_random_in_unit_ball(u.data(), 3);
      for (int32_t x = 0; x < 3; ++x) current[3 * j + x] = c[x] + R * u[x];
    }
  }
  double energy = assign(nullptr, current.data(), points, n, k), best = energy, changes = 0;
  // Storing the start as the best so far makes the result valid even when steps leaves no trial to
  // run.
  std::copy(current.begin(), current.end(), centres);
  int64_t moves = 0;
  for (int32_t t = 1; t < steps; ++t) {
    saved = current;
    for (int32_t j = 0; j < k; ++j) {
      double* q = current.data() + 3 * j;
      vec_random_in_unit_ball(u.data(), 3);
      double r2 = 0;
      for (int32_t x = 0; x < 3; ++x) {
        q[x] += step_length * u[x];
        r2 += (q[x] - c[x]) * (q[x] - c[x]);
      }
      if (r2 > R * R) {
        // Pulls the centre back onto the sphere along its radius: at distance 4 with R = 2 the
        // scale is 0.5.
        const double scale = R / std::sqrt(r2);
        for (int32_t x = 0; x < 3; ++x) q[x] = c[x] + scale * (q[x] - c[x]);
      }
    }
    const double trial = assign(nullptr, current.data(), points, n, k);
    if (trial < best) {
      best = trial;
      std::copy(current.begin(), current.end(), centres);
    }
    ++moves;
    changes += std::fabs(trial - energy);
    // Half the mean absolute change over all trials, rejected ones included. A first trial from 10
    // to 12 gives temperature 1 and is accepted with probability exp(-2), about 0.14. An uphill
    // trial makes changes positive, so the division below is never by zero.
    const double temperature = changes / 2 / static_cast<double>(moves);
    if (trial > energy && std::exp((energy - trial) / temperature) < vec_random_uniform(0))
      current = saved;
    else
      energy = trial;
  }
  // Assigns to the best centres found, not to where the walk ended.
  assign(assignment, centres, points, n, k);
  return best;
}

// All nodes must call this together with the same n and k, since each takes part in the transfers.
void qm_place_node_centres(int32_t* assignment, double* centres, const double* points, int32_t n, int32_t k,
                           int32_t steps, int32_t use_given, double step_length) {
  const int32_t nodes = run_state.nodes;
  // Each node passes a different value, so the searches differ; adding 1 avoids the 0 that the
  // annealing passes when it draws a number.
  vec_random_uniform(static_cast<uint32_t>(run_state.node + 1));
  if (use_given) msg_transfer(centres, 3 * k, 2, 0, 'b');
  std::vector<double> sums(nodes, 0.0);
  // Each node fills only its own entry of a zeroed array, so the summation gathers one result per
  // node.
  sums[run_state.node] = qm_anneal_centres(assignment, centres, points, n, k, steps, use_given, step_length);
  msg_transfer(sums.data(), nodes, 2, 0, '+');
  int32_t winner = run_state.master ? static_cast<int32_t>(vec_index_min_abs(sums.data(), nodes)) : 0;
  // One node chooses and the others receive the index, so all agree on the source of the two
  // transfers below.
  msg_transfer(&winner, 1, 1, 0, 'b');
  msg_transfer(assignment, n, 1, winner, 'b');
  msg_transfer(centres, 3 * k, 2, winner, 'b');
}

// Uses partstart directly as indices into order, so the starts must carry no position offset. A
// "/" line separates parts, and an empty part leaves two separators in a row or one at either end.
void qm_print_partition_molecule(const double* positions, const int32_t* atomic_numbers, const int32_t* order,
                                 const int32_t* partstart, int32_t k) {
  std::printf("$molecule\n unit=b\n cartesian\n");
  for (int32_t p = 0; p < k; ++p) {
    if (p > 0) std::printf("/\n");
    for (int32_t q = partstart[p]; q < partstart[p + 1]; ++q) {
      const int64_t a = order[q];
      std::printf("%3d %12.8lf %12.8lf %12.8lf\n", atomic_numbers[a], positions[3 * a], positions[3 * a + 1],
                  positions[3 * a + 2]);
    }
  }
  std::printf("$end\n");
}

}  // namespace kelvane
