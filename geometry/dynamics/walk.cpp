// Task WALK: Metropolis sampling of atomic displacements inside the wall,
// with the wall pressure averaged over the production steps.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geometry/constraints.h"
#include "geometry/dynamics/dyn_support.h"
#include "geometry/dynamics/dynamics.h"
#include "linalg/special.h"
#include "molecule/molecule.h"
#include "molecule/output.h"

namespace kelvane {

using namespace dyn;

// Each pass of the loop evaluates the structure held in mol, judges it against the last accepted
// energy, and only then displaces it. The test at step k therefore decides on the move drawn at
// the end of step k-1.
void dyn_run_walk(DynEvaluate evaluate) {
  const bool master = run_state.master != 0;
  Molecule* mol = nullptr;
  InternalCoordinate* list = nullptr;
  double* targets = nullptr;
  int32_t N = 0, n3 = 0, K = 0;
  int32_t nk[3] = {1024, 0, 0}, m = 8, lw = 10, seed = 1;
  double e = 0.001, dx = 0.01, v1[2] = {0, 0}, b = 0.0, hb = 0.0;
  char fp[16] = "seup";
  int64_t start = 0, end = 0;
  double V = 0.0, R = 0.0;
  const double centre[3] = {0, 0, 0};
  if (master) {
    mol = mol_read(0, "Molecule");
    N = mol->natom, n3 = 3 * N;
    K = icoord_read_coordinate_group(nullptr, &list, &targets, nullptr, nullptr, mol->xyz, N, "geometry", "", "fix",
                                     "value", "", "");
    if (inp_read_group(stdin, "walk",
                       {{"n", 1, 3, nk},
                        {"m", 1, 1, &m},
                        {"lw", 1, 1, &lw},
                        {"e", 2, 1, &e},
                        {"dx", 2, 1, &dx},
                        {"v1", 2, 2, v1},
                        {"b", 2, 1, &b},
                        {"hb", 2, 1, &hb},
                        {"i", 1, 1, &seed},
                        {"fp", 0, 16, fp}}) != 0)
      run_fatal_stop();
    // The input may fill all 16 bytes, and the loop over fp in point_line runs until it meets a
    // null character.
    fp[15] = '\0';
    if (nk[2] < 0 || nk[2] > 30) stop("\n WALK: the shift n(3)=%d must lie in 0..30\n", nk[2]);
    // The shift multiplies both counts by a power of two: n = 1000, 200, 3 gives end = 8000 and
    // start = -1600. Steps with k below zero are run but left out of the averages.
    end = static_cast<int64_t>(nk[0]) << nk[2];
    start = -(static_cast<int64_t>(nk[1]) << nk[2]);
    // The averages divide by the production count.
    if (end <= 0) stop("\n WALK: the production count n(1)=%d must be positive\n", nk[0]);
    if (!(e > 0.0)) stop("\n WALK: the temperature e=%g must be positive\n", e);
    // v1[0] is a volume per atom. R is only printed here; dyn_wall_volume_terms derives its own
    // radius from V.
    V = N * v1[0];
    R = V > 0.0 ? std::cbrt(3.0 * V / 12.566370614359172) : 0.0;
    std::printf("\n\n Walk: e=%8.10lf d=%10.8lf L=%ld,%ld;%d\n", e, dx, static_cast<long>(end),
                static_cast<long>(start), m);
    std::printf(" V/N = %12.8lf V = %15.8lf r = %14.8lf\n", v1[0], V, R);
    std::fflush(stdout);
    if (K > 0) icoord_enforce_constraints(mol->xyz, nullptr, targets, list, n3, K, 0, 5, 1e-8);
    // Zero is the argument that draws a number further down, so the seed is kept at 1 or above.
    vec_random_uniform(static_cast<uint32_t>(std::max(seed, 1)));
  }
  // Only the master read the input, yet every process must make the same number of passes, because
  // evaluate is called by all of them.
  broadcast_i64(&start);
  broadcast_i64(&end);
  if (start >= end) {
    if (master) mem_release(mol);
    return;
  }
  const int32_t L = dyn_block_levels(end);
  BlockAverages blocks;
  Vec saved, D(n3, 0.0);
  double Et_acc = 0.0, P_acc = 0.0, s = 0.0, P_sum = 0.0, Dlen = 0.0;
  int64_t rejected = 0;
  for (int64_t k = start; k < end; ++k) {
    if (master) {
      mol_write("Molecule", mol);
      // The structure printed is the trial itself, before it is accepted or rejected. Testing m >
      // 0 first keeps the remainder from dividing by zero.
      if (k >= 0 && m > 0 && k % m == 0) out_print_atomic_coordinates(mol->atomic_number, mol->xyz, N, 0);
    }
    evaluate(1);
    if (!master) continue;
    const double E = read_energy();
    WallTerms w;
    if (v1[0] > 0.0) dyn_wall_volume_terms(&w, nullptr, mol->xyz, centre, V, b, hb, N);
    const double Et = E + w.u;
    double dE = 0.0;
    bool accept = true;
    // The first structure has no predecessor and is always accepted, which sets Et_acc and means
    // saved is never restored before it has been filled.
    if (k != start) {
      dE = Et - Et_acc;
      // Downhill moves pass without drawing a number. An uphill move of dE = 0.002 at e = 0.001
      // passes with probability exp(-2), about 0.135.
      if (dE > 0.0) accept = std::exp(-dE / e) >= vec_random_uniform(0);
    }
    if (accept) {
      if (k != start) s += Dlen;
      Et_acc = Et;
      P_acc = w.q;
    } else {
      std::copy(saved.begin(), saved.end(), mol->xyz);
      if (k >= 0) ++rejected;
    }
    // E, P and u describe the trial even when it was rejected, whereas s counts accepted moves
    // only. The letters in fp set the order of the columns, and other characters print nothing.
    auto point_line = [&]() {
      std::printf("point %8ld: %c", static_cast<long>(k), accept ? '+' : '-');
      for (const char* c = fp; *c != '\0'; ++c) switch (*c) {
          case 'e': std::printf(" E %15.7lf", E); break;
          case 'p': std::printf(" P %10.7lf", w.q); break;
          case 's': std::printf(" s %12.6lf", s); break;
          case 'u': std::printf(" u %15.7lf", dE); break;
          default: break;
        }
      std::printf("\n");
      std::fflush(stdout);
    };
    if (k < 0) {
      if (fp[0] != '\0') point_line();
    } else {
      // A rejected step adds the pressure of the retained structure once more; Metropolis averages
      // need this repeat to weight structures correctly.
      P_sum += P_acc;
      const int32_t c = dyn_block_add(&blocks, P_acc, 1.0, k, L, lw, 9);
      if (k > 0 && lw <= c) std::printf("m = %10ld %7.5lf\n", static_cast<long>(rejected), double(rejected) / k);
      std::fflush(stdout);
      if (fp[0] != '\0') point_line();
    }
    // The next trial move from the structure now held.
    saved.assign(mol->xyz, mol->xyz + n3);
    for (int32_t a = 0; a < N; ++a) vec_random_in_unit_ball(&D[3 * a], 3);
    for (double& v : D) v *= dx;
    if (K > 0) {
      // The projection acts on the displacement, and the enforcement after the move then works on
      // the displaced coordinates against the targets.
      icoord_project_constraints(D.data(), mol->xyz, list, n3, K, 1e-8);
      for (int32_t i = 0; i < n3; ++i) mol->xyz[i] += D[i];
      icoord_enforce_constraints(mol->xyz, nullptr, targets, list, n3, K, 0, 5, 1e-8);
    } else {
      for (int32_t i = 0; i < n3; ++i) mol->xyz[i] += D[i];
    }
    // The length is taken from D, so any shift made by the enforcement does not enter s.
    Dlen = norm(D.data(), n3);
  }
  if (!master) return;
  const double Pmean = P_sum / end;
  std::printf(" P = %15.12lf\n\n", Pmean);
  dyn_block_print_errors(&blocks, end, L, Pmean);
  std::fflush(stdout);
  mem_release(mol);
}

}  // namespace kelvane
