// Orbital populations on atoms and the localisation built on them.
#include "scf/orbital_populations.h"

#include <cmath>
#include <cstdio>

#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "molecule/output.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// sum over the functions of atom A of x_a y_a.
double atom_dot(const double* x, const double* y, const int32_t* offsets, int32_t A) {
  double sum = 0.0;
  for (int32_t a = offsets[A]; a < offsets[A + 1]; ++a) sum += x[a] * y[a];
  return sum;
}

}  // namespace

void prop_orbital_atomic_populations(double* out, const double* C, const double* SC, const int32_t* offsets, int32_t N,
                                     int32_t norb, int32_t natoms) {
  for (int32_t i = 0; i < norb; ++i) {
    const double* c = C + static_cast<int64_t>(i) * N;
    const double* sc = SC + static_cast<int64_t>(i) * N;
    for (int32_t A = 0; A < natoms; ++A) out[static_cast<int64_t>(i) * natoms + A] = atom_dot(c, sc, offsets, A);
  }
}

void prop_print_localization(const double* C, const double* SC, const int32_t* offsets, int32_t N, int32_t norb,
                             int32_t natoms) {
  const int64_t size = static_cast<int64_t>(norb) * natoms;
  double* table = mem_take<double>(size + norb + 1);
  double* measure = table + size;
  prop_orbital_atomic_populations(table, C, SC, offsets, N, norb, natoms);
  double total = 0.0;
  for (int32_t i = 0; i < norb; ++i) {
    const double* q = table + static_cast<int64_t>(i) * natoms;
    measure[i] = vec_dot(q, q, natoms);
    total += measure[i];
  }
  std::printf("  localization sum = %12.6lf\n", total);
  out_print_matrix_columns(table, measure, natoms, norb);
  mem_release(table);
}

void prop_localize_orbitals(double* C, double* SC, const int32_t* offsets, int32_t N, int32_t norb, int32_t natoms) {
  prop_print_localization(C, SC, offsets, N, norb, natoms);
  for (int32_t sweep = 0; sweep < 128; ++sweep) {
    double tmax = 0.0;
    for (int32_t i = 1; i < norb; ++i) {
      for (int32_t j = 0; j < i; ++j) {
        double* ci = C + static_cast<int64_t>(i) * N;
        double* cj = C + static_cast<int64_t>(j) * N;
        double* si = SC + static_cast<int64_t>(i) * N;
        double* sj = SC + static_cast<int64_t>(j) * N;
        double x = 0.0, y = 0.0;
        for (int32_t A = 0; A < natoms; ++A) {
          const double qi = atom_dot(ci, si, offsets, A), qj = atom_dot(cj, sj, offsets, A);
          const double cross = atom_dot(si, cj, offsets, A) + atom_dot(ci, sj, offsets, A);
          x += (qj - qi) * (qj - qi) - cross;
          y += (qj - qi) * cross;
        }
        const double angle = std::fabs(x) + std::fabs(y) <= 1e-15 ? 0.0 : 0.25 * std::atan2(y, x);
        tmax = std::fmax(tmax, std::fabs(angle));
        if (std::fabs(angle) < 1e-6) continue;
        const double c = std::cos(angle), s = std::sin(angle);
        vec_plane_rotation(cj, ci, s, c, N);
        if (SC != C) vec_plane_rotation(sj, si, s, c, N);
      }
    }
    std::printf("  tmax = %10.8lf\n", tmax);
    std::fflush(stdout);
    if (tmax < 1e-6) break;
  }
  prop_print_localization(C, SC, offsets, N, norb, natoms);
}

void prop_print_orbital_populations(const char* overlap, const char* orbitals, const char* offsets, int32_t natoms,
                                    int32_t N, int32_t first, int32_t count, int32_t squared) {
  const int64_t np = static_cast<int64_t>(N) * (N + 1) / 2, size = static_cast<int64_t>(count) * N;
  double *S = nullptr, *C = nullptr, *SC = nullptr, *table = nullptr;
  int32_t* offset = nullptr;
  if (run_state.master) {
    S = mem_take<double>(np + 2 * size + static_cast<int64_t>(count) * natoms + natoms + 2);
    C = S + np;
    SC = C + size;
    table = SC + size;
    offset = reinterpret_cast<int32_t*>(table + static_cast<int64_t>(count) * natoms);
    rec_read(overlap, 0, S, 8 * np);
    if (size > 0) rec_read(orbitals, 8 * static_cast<int64_t>(first) * N, C, 8 * size);
    rec_read(offsets, 0, offset, 4 * static_cast<int64_t>(natoms + 1));
  }
  if (count > 0) la_matrix_multiply(S, C, SC, N, N, count, 0, 1, 1, 1.0, 0.0);
  if (!run_state.master) return;
  prop_orbital_atomic_populations(table, squared ? SC : C, SC, offset, N, count, natoms);
  std::printf("pop:\n");
  if (count > 0) vec_print_matrix(table, natoms, count, 0);
  mem_release(S);
}

}  // namespace kelvane
