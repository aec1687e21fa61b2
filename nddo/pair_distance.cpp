// Spherical-atom pair energy, the distance search and the two-atom printer.
#include "nddo/pair_distance.h"

#include <cmath>
#include <cstdio>

#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "nddo/cluster_algebra.h"
#include "nddo/cluster_expansion.h"
#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"
#include "runtime/runtime.h"

namespace kelvane {

// Evaluates the energy of two spherical atoms at a distance r, searches for the distance with a
// given energy, and prints a two-atom model. The search calls the energy function in each step for
// both value and slope. The printer does not use that energy: it assembles the matrix F through
// the cluster terms, diagonalises it and reports energies and orbitals.
void nddo_spherical_pair_energy(double* E, double* dE, const NddoSpecies* A, const NddoSpecies* B, double r) {
  // With B at the origin and A on the z axis, dE/dr is simply the z component of the gradient by
  // A.
  const double a[3] = {0.0, 0.0, r}, b[3] = {0.0, 0.0, 0.0};
  double e[4] = {0.0, 0.0, 0.0, 0.0};
  nddo_nuclear_pair_term(&e[0], a, b, A, B, 0);
  nddo_atom_potential_energy(&e[1], a, b, A, B, 0);
  nddo_atom_potential_energy(&e[2], b, a, B, A, 0);
  nddo_atom_pair_repulsion(&e[3], a, b, A, B, 1.0, 0);
  *E = e[0] + e[1] + e[2] + e[3];
  if (dE == nullptr) return;
  // z components of the gradients by the atom at (0, 0, r); the third term
  // moves B's electrons, whose gradient by A is the negative.
  double g[4][3] = {};
  nddo_nuclear_pair_term(g[0], a, b, A, B, 1);
  nddo_atom_potential_energy(g[1], a, b, A, B, 1);
  nddo_atom_potential_energy(g[2], b, a, B, A, 1);
  nddo_atom_pair_repulsion(g[3], a, b, A, B, 1.0, 1);
  *dE = g[0][2] + g[1][2] - g[2][2] + g[3][2];
}

void nddo_find_pair_distance(double* r_io, const NddoSpecies* A, const NddoSpecies* B, double target) {
  // A start value that is not positive is replaced by 0.5.
  double r = *r_io > 0.0 ? *r_io : 0.5;
  double step = 0.0;
  for (int32_t n = 0; n < 15; ++n) {
    double E, g;
    nddo_spherical_pair_energy(&E, &g, A, B, r);
    // Keeps the division below finite on a flat curve while preserving the sign of the slope.
    if (std::fabs(g) < 0.001) g = g >= 0.0 ? 0.001 : -0.001;
    const double d = (target - E) / g;
    bool clipped = std::fabs(d) > 1.0;
    // Newton steps are limited to length 1: E = -0.10, target = -0.13 and g = 0.02 give d = -1.5,
    // so r moves by -1.
    step = clipped ? (d >= 0.0 ? 1.0 : -1.0) : d;
    if (r + step <= 0.0) {
      // Halves the distance instead of reaching zero or less: r = 0.4 with a step of -1 goes to
      // 0.2.
      step = -0.5 * r;
      clipped = false;
    }
    std::printf(" r=%15.12lf f=%15.12lf g=%15.12lf d=%15.12lf\n", r, E, g, step);
    std::fflush(stdout);
    if (!clipped && std::fabs(step) <= 1e-10) break;
    // Fifteen steps without convergence: the last value would be a wrong
    // distance for every table built on it.
    if (n == 14)
      run_fatal_stop_printf(" distance search of the pair (%d,%d) not converged in 15 steps: r=%.10lf E=%.10lf "
                            "target=%.10lf\n",
                            A->atom, B->atom, r, E, target);
    r += step;
  }
  *r_io = r + step;
}

void nddo_print_two_atom_model(double* U_out, const NddoSpecies* A, const NddoSpecies* B, double r) {
  const int32_t noA = A->no, noB = B->no, nvA = A->nv, nvB = B->nv;
  // Functions are ordered o of A, o of B, v of A, v of B, and the offsets below follow this order.
  const int32_t N = noA + noB + nvA + nvB;
  const int64_t nh = int64_t{N} * (N + 1) / 2;
  double* F = mem_take<double>(nh + 2 * nh + int64_t{N} * N + 2 * static_cast<int64_t>(N));
  double* A2 = F + nh;
  double* V = A2 + 2 * nh;
  double* e = V + int64_t{N} * N;
  double* occ = e + N;
  vec_fill(F, 0.0, nh);
  vec_fill(occ, 0.0, N);
  const NddoSpecies* both[2] = {A, B};
  nddo_function_occupations(occ, both, 2);
  double U = 0.0;
  const double xyz[6] = {0.0, 0.0, 0.5 * r, 0.0, 0.0, -0.5 * r};
  if (r > 0.0) {
    const int32_t offsets[4] = {0, noA, noA + noB, noA + noB + nvA}, counts[4] = {noA, noB, nvA, nvB};
    nddo_cluster_terms(&U, F, nullptr, xyz, both, nullptr, NddoClusterLayout{offsets, counts}, 1.0, 0.0, 2, 0, 1);
  } else {
    // Without a positive distance each atom is treated as a cluster of its own, writing to the
    // shared U and F at its own offsets. For noA = noB = 1 and nvA = nvB = 3 these are 0 and 2 for
    // A, 1 and 5 for B.
    const int32_t offA[2] = {0, noA + noB}, cntA[2] = {noA, nvA};
    const int32_t offB[2] = {noA, noA + noB + nvA}, cntB[2] = {noB, nvB};
    nddo_cluster_terms(&U, F, nullptr, xyz, both, nullptr, NddoClusterLayout{offA, cntA}, 1.0, 0.0, 1, 0, 1);
    nddo_cluster_terms(&U, F, nullptr, xyz + 3, both + 1, nullptr, NddoClusterLayout{offB, cntB}, 1.0, 0.0, 1, 0, 1);
  }
  std::printf("r=%12.10lf\n", r);
  std::printf("U=%15.10lf\n", U);
  std::puts("o:");
  vec_print_matrix(occ, 1, N, 0);
  std::puts("F:");
  vec_print_matrix(F, N, 0, 0);
  double fo = 0.0;
  for (int32_t i = 0; i < N; ++i) fo += F[int64_t{i} * (i + 1) / 2 + i] * occ[i];
  // The diagonalisation gets a copy of F in A2.
  vec_copy(A2, F, nh);
  la_jacobi_eigen(A2, V, e, N, 0);
  const int32_t n = A->nel + B->nel;
  double eo = 0.0;
  // Two electrons go into each of the first n / 2 entries of e and an odd one into the next: n = 5
  // gives 2 e0 + 2 e1 + e2. The bounds by N guard against more electrons than the functions can
  // hold.
  for (int32_t k = 0; k < n / 2 && k < N; ++k) eo += 2.0 * e[k];
  if (n % 2 != 0 && n / 2 < N) eo += e[n / 2];
  *U_out = U + fo;
  std::printf("E=%15.10lf fo=%13.10lf eo-fo=%13.10lf\n", U + fo, fo, eo - fo);
  // Rounding up counts a singly occupied orbital as occupied, so n = 5 lists three values under
  // eo.
  const int32_t occupied = (n + 1) / 2 < N ? (n + 1) / 2 : N;
  std::puts("eo:");
  for (int32_t k = 0; k < occupied; ++k) std::printf("%15.10lf\n", e[k]);
  std::puts("ev:");
  for (int32_t k = occupied; k < N; ++k) std::printf("%15.10lf\n", e[k]);
  std::puts("e:");
  vec_print_matrix(e, 1, N, 0);
  std::puts("C:");
  vec_print_matrix(V, N, N, 0);
  std::fflush(stdout);
  mem_release(F);
}

}  // namespace kelvane
