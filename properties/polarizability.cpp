// Finite-field dipole and polarizability tasks.
#include "properties/polarizability.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "linalg/vector.h"
#include "molecule/output.h"
#include "runtime/runtime.h"

namespace kelvane {

// Runs an evaluation callback at zero field and at small displaced fields, and turns the energies,
// dipoles and gradients it leaves in records into first and second field derivatives. Each result
// is added to the sums with its finite-difference weight as soon as it is read, so no earlier
// evaluation is kept. The master alone holds the sums, writes the field record and prints, while
// every node calls the callback. At the end the tensors are averaged over index permutations, and
// the spread before averaging shows the numerical error.
double prop_symmetrize_second_order(double* a) {
  double largest = 0.0;
  for (int32_t i = 1; i < 3; ++i)
    for (int32_t j = 0; j < i; ++j) {
      largest = std::max(largest, std::fabs(a[3 * i + j] - a[3 * j + i]));
      const double mean = 0.5 * (a[3 * i + j] + a[3 * j + i]);
      a[3 * i + j] = a[3 * j + i] = mean;
    }
  return largest;
}

double prop_symmetrize_third_order(double* beta) {
  double largest = 0.0;
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j <= i; ++j)
      for (int32_t c = 0; c <= j; ++c) {
        // With equal indices the six places repeat, but evenly: (1, 1, 0) gives 12, 10, 12, 10, 4,
        // 4, so sum / 6 is still the mean of the three distinct elements.
        const int32_t set[6] = {9 * i + 3 * j + c, 9 * i + 3 * c + j, 9 * j + 3 * i + c,
                                9 * j + 3 * c + i, 9 * c + 3 * i + j, 9 * c + 3 * j + i};
        double sum = 0.0, low = beta[set[0]], high = beta[set[0]];
        for (int32_t k : set) {
          sum += beta[k];
          low = std::min(low, beta[k]);
          high = std::max(high, beta[k]);
        }
        largest = std::max(largest, high - low);
        for (int32_t k : set) beta[k] = sum / 6.0;
      }
  return largest;
}

void prop_print_polarizability(const double* D0, const double* g, const double* alpha, const double* w,
                               const double* beta) {
  std::printf(
      "\n  Dipole Moment:\n    x : %12.8lf  (%12.8lf)\n    y : %12.8lf  (%12.8lf)\n"
      "    z : %12.8lf  (%12.8lf)\n norm : %12.8lf  (%12.8lf)\n",
      D0[0], g[0], D0[1], g[1], D0[2], g[2], std::sqrt(vec_dot(D0, D0, 3)), std::sqrt(vec_dot(g, g, 3)));
  // Off-diagonal entries are read from below the diagonal, the only half of w that the field loops
  // fill.
  auto at = [](const double* m, int32_t r, int32_t c) { return m[3 * r + c]; };
  std::printf(
      "\n  Polarizability:\n   xx : %12.8lf  (%12.8lf)\n   xy : %12.8lf  (%12.8lf)\n"
      "   yy : %12.8lf  (%12.8lf)\n   xz : %12.8lf  (%12.8lf)\n   yz : %12.8lf  (%12.8lf)\n"
      "   zz : %12.8lf  (%12.8lf)\n iso. : %12.8lf  (%12.8lf)\n",
      at(alpha, 0, 0), at(w, 0, 0), at(alpha, 1, 0), at(w, 1, 0), at(alpha, 1, 1), at(w, 1, 1), at(alpha, 2, 0),
      at(w, 2, 0), at(alpha, 2, 1), at(w, 2, 1), at(alpha, 2, 2), at(w, 2, 2),
      (at(alpha, 0, 0) + at(alpha, 1, 1) + at(alpha, 2, 2)) / 3.0, (at(w, 0, 0) + at(w, 1, 1) + at(w, 2, 2)) / 3.0);
  if (beta == nullptr) return;
  // The first two indices are the field pair. All elements but xyz are read with that pair equal,
  // so single displacements are enough to fill them; without mixed fields xyz prints as 0.
  auto b = [beta](int32_t i, int32_t j, int32_t c) { return beta[9 * i + 3 * j + c]; };
  std::printf(
      "\n  Hyperpolarizability:\n  xxx : %12.8lf\n  xxy : %12.8lf\n  xyy : %12.8lf\n  yyy : %12.8lf\n"
      "  xxz : %12.8lf\n  xyz : %12.8lf\n  yyz : %12.8lf\n  xzz : %12.8lf\n  yzz : %12.8lf\n"
      "  zzz : %12.8lf\n",
      b(0, 0, 0), b(0, 0, 1), b(1, 1, 0), b(1, 1, 1), b(0, 0, 2), b(2, 1, 0), b(1, 1, 2), b(2, 2, 0), b(2, 2, 1),
      b(2, 2, 2));
}

void prop_print_polar_tensors(const double* dipole_x, int32_t natoms) {
  std::printf("\n Atomic Polar Tensors:\n");
  for (int32_t A = 0; A < natoms; ++A) {
    // Stored with the atom's coordinate k before the field direction i, but printed with i as the
    // row and k as the column.
    const double* t = dipole_x + 9 * static_cast<int64_t>(A);  // entry 3 (3A + k) + i
    std::printf(
        " atom %3d: { %8.5lf %8.5lf %8.5lf }\n           { %8.5lf %8.5lf %8.5lf }\n"
        "           { %8.5lf %8.5lf %8.5lf }\n",
        A + 1, t[0], t[3], t[6], t[1], t[4], t[7], t[2], t[5], t[8]);
  }
  std::fflush(stdout);
}

namespace {

// The master's accumulators and the results of the latest evaluation.
struct FieldSums {
  double d = 0.001;
  int32_t natoms = 0;
  double E = 0.0, D[3] = {}, *G = nullptr;
  double D0[3] = {}, g[3] = {}, alpha[9] = {}, w[9] = {}, beta[27] = {};
  // On the master both point into the block that starts at G, so releasing G releases all three;
  // on the other nodes they stay null.
  double *dipole_x = nullptr, *polariz_x = nullptr;
};

void write_field(double x, double y, double z) {
  if (!run_state.master) return;
  const double field[3] = {x, y, z};
  rec_write("field", 0, field, sizeof field);
}

// One evaluation at the field (x, y, z); the master reads what it gave.
void evaluate_at(FieldSums& s, int32_t level, void (*evaluate)(int32_t), double x, double y, double z) {
  // The field has to be in the record before the call, as the callback is handed only the level.
  write_field(x, y, z);
  evaluate(level);
  if (!run_state.master) return;
  rec_read("Energy", 0, &s.E, 8);
  rec_read("Dipole", 0, s.D, 24);
  if (level >= 1) rec_read("Gradient", 0, s.G, 24 * static_cast<int64_t>(s.natoms));
}

}  // namespace

void prop_numeric_polarizability(int32_t level, int32_t mixed, void (*evaluate)(int32_t level)) {
  FieldSums s;
  const bool master = run_state.master != 0;
  if (master) {
    std::printf("\n Numeric Evaluation of Dipole Polarizability\n\n");
    std::fflush(stdout);
    double field[3];
    rec_read("field", 0, field, sizeof field);
    // A nonzero x component in the record sets the step, its sign ignored. The evaluations then
    // overwrite the record, which ends at zero field.
    if (field[0] != 0.0) s.d = std::fabs(field[0]);
    rec_read("Natom", 0, &s.natoms, 4);
    const int64_t N3 = 3 * static_cast<int64_t>(s.natoms);
    s.G = mem_take<double>(10 * N3 + 1);  // G, DipoleX (3 N3), PolarizX (6 N3)
    s.dipole_x = s.G + N3;
    s.polariz_x = s.dipole_x + 3 * N3;
    vec_fill(s.G, 0.0, 10 * N3);
    const int32_t one = 1;
    rec_write("grid_adapt", 0, &one, 4);
  }
  const double d = s.d, d2 = d * d;
  const int32_t N3 = 3 * s.natoms;

  evaluate_at(s, level, evaluate, 0.0, 0.0, 0.0);
  if (master) {
    const int32_t zero = 0;
    rec_write("grid_adapt", 0, &zero, 4);
    vec_copy(s.D0, s.D, 3);
    for (int32_t k = 0; k < 3; ++k) {
      // Zero-field share of the second difference (E(+d) - 2 E(0) + E(-d)) / d^2, on the diagonal
      // 4 k of w. For E = 3 F^2 and d = 0.1 the full sum is (0.03 - 0 + 0.03) / 0.01 = 6.
      s.w[4 * k] -= 2.0 * s.E / d2;
      for (int32_t c = 0; c < 3; ++c) s.beta[9 * k + 3 * k + c] -= 2.0 * s.D[c] / d2;
      if (level >= 1)
        for (int32_t q = 0; q < N3; ++q) s.polariz_x[6 * q + k * (k + 1) / 2 + k] -= 2.0 * s.G[q] / d2;
    }
  }
  for (int32_t i = 0; i < 3; ++i)
    for (double sign : {1.0, -1.0}) {
      double F[3] = {0.0, 0.0, 0.0};
      F[i] = sign * d;
      evaluate_at(s, level, evaluate, F[0], F[1], F[2]);
      if (!master) continue;
      s.g[i] += sign * s.E / (2.0 * d);
      s.w[4 * i] += s.E / d2;
      for (int32_t c = 0; c < 3; ++c) {
        s.alpha[3 * i + c] += sign * s.D[c] / (2.0 * d);
        s.beta[9 * i + 3 * i + c] += s.D[c] / d2;
      }
      if (level >= 1)
        for (int32_t q = 0; q < N3; ++q) {
          s.dipole_x[3 * q + i] += sign * s.G[q] / (2.0 * d);
          s.polariz_x[6 * q + i * (i + 1) / 2 + i] += s.G[q] / d2;
        }
    }
  if (mixed) {
    const int32_t pairs[3][2] = {{1, 0}, {2, 0}, {2, 1}};
    const double signs[4][2] = {{1.0, 1.0}, {1.0, -1.0}, {-1.0, 1.0}, {-1.0, -1.0}};
    for (const auto& pair : pairs)
      for (const auto& sign : signs) {
        const int32_t i = pair[0], j = pair[1];
        double F[3] = {0.0, 0.0, 0.0};
        F[i] = sign[0] * d;
        F[j] = sign[1] * d;
        evaluate_at(s, level, evaluate, F[0], F[1], F[2]);
        if (!master) continue;
        // The product F_i F_j carries the signs of the four-point mixed difference: for d = 0.001,
        // f is +250000 when both displacements have the same sign and -250000 when they differ.
        const double f = 0.25 / (F[i] * F[j]);
        s.w[3 * i + j] += f * s.E;
        for (int32_t c = 0; c < 3; ++c) {
          // One mixed difference serves both orders of the field pair in beta; w and polariz_x
          // keep only the lower triangle.
          s.beta[9 * i + 3 * j + c] += f * s.D[c];
          s.beta[9 * j + 3 * i + c] += f * s.D[c];
        }
        if (level >= 1)
          for (int32_t q = 0; q < N3; ++q) s.polariz_x[6 * q + i * (i + 1) / 2 + j] += f * s.G[q];
      }
  }
  write_field(0.0, 0.0, 0.0);
  if (!master) return;

  // The averaging happens inside the argument of the print, so this line has to stay ahead of the
  // printing and packing of alpha.
  std::printf(" asym(2) = %10.8lf\n", prop_symmetrize_second_order(s.alpha));
  // Without mixed fields, elements such as (0, 1, 0) and (1, 0, 0) are still zero; averaging them
  // with a value of 6 at (0, 0, 1) would leave 2.
  if (mixed) std::printf(" asym(3) = %10.8lf\n", prop_symmetrize_third_order(s.beta));
  prop_print_polarizability(s.D0, s.g, s.alpha, s.w, s.beta);
  if (level >= 1) prop_print_polar_tensors(s.dipole_x, s.natoms);
  const double packed[6] = {s.alpha[0], s.alpha[3], s.alpha[4], s.alpha[6], s.alpha[7], s.alpha[8]};
  rec_write("Polariz", 0, packed, sizeof packed);
  if (level >= 1) {
    // Nine doubles per atom here and eighteen for polariz_x, which has six packed field pairs for
    // each of the three coordinates.
    rec_write("DipoleX", 0, s.dipole_x, 72 * static_cast<int64_t>(s.natoms));
    rec_write("PolarizX", 0, s.polariz_x, 144 * static_cast<int64_t>(s.natoms));
  }
  out_print_energy_block(nullptr, nullptr, nullptr, nullptr, "Polariz", level >= 1 ? "DipoleX" : nullptr,
                         level >= 1 && mixed ? "PolarizX" : nullptr, s.natoms, "num>", -1);
  mem_release(s.G);
}

}  // namespace kelvane
