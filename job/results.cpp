// Results given in the input instead of computed: they also create the
// result records at their sizes before the first evaluation.
#include <cstdio>

#include "job/job_molecule.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

void job_read_given_values(const char* group, int32_t hessian_accepted, std::FILE* input) {
  if (!run_state.master) return;
  constexpr double kNotGiven = 1e30;
  int32_t natom[2];
  rec_read("Natom", 0, natom, sizeof natom);
  const int64_t N = natom[0];
  int32_t nwave = 0;
  if (rec_exists("nwave")) rec_read("nwave", 0, &nwave, sizeof nwave);
  const int64_t T = 3 * N * (3 * N + 1) / 2;
  const int64_t hessian_length = hessian_accepted ? T + 9 * N + 6 : 0;

  double* block = mem_take<double>(3 * N + 9 * N + 99 * N + hessian_length);
  double* g = block;
  double* dx = g + 3 * N;
  double* ax = dx + 9 * N;
  double* h = ax + 99 * N;
  double e = kNotGiven;
  double dipole[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  double polariz[33] = {};
  vec_fill(g, kNotGiven, 3 * N);
  vec_fill(dx, 0.0, 9 * N + 99 * N);
  if (hessian_accepted) {
    vec_fill(h, kNotGiven, T);
    vec_fill(h + T, 0.0, 9 * N + 6);
  }

  const InputVariable vars[] = {
      {"e", 2, 1, &e},
      {"d", 2, 3, dipole},
      {"a", 2, 33, polariz},
      {"g", 2, static_cast<int32_t>(3 * N), g},
      {"h", 2, static_cast<int32_t>(T), hessian_accepted ? h : nullptr},
      {"dx", 2, static_cast<int32_t>(9 * N), dx},
      {"ax", 2, static_cast<int32_t>(99 * N), ax},
      {"r", 2, static_cast<int32_t>(9 * N), dx},
  };
  if (inp_read_group(input ? input : stdin, group, 8, vars) != 0) run_fatal_stop();

  int32_t have[3] = {0, 0, 0};
  have[0] = e < kNotGiven;
  have[1] = have[0] && vec_max_abs(g, 3 * N) < kNotGiven;
  have[2] = have[1] && hessian_accepted && vec_max_abs(h, T) < kNotGiven;
  if (have[0])
    std::printf("\n\n (E=%22.15e)\n", e);
  else
    e = 0.0;
  if (have[1])
    std::printf(" (G)\n");
  else
    vec_fill(g, 0.0, 3 * N);
  if (have[2])
    std::printf(" (H)\n");
  else if (hessian_accepted)
    vec_fill(h, 0.0, T);
  std::fflush(stdout);

  rec_write("haveE", 0, have, sizeof have);
  rec_write("Energy", 0, &e, sizeof e);
  rec_write("Dipole", 0, dipole, sizeof dipole);
  rec_allocate("Polariz", 8 * 33 * static_cast<int64_t>(nwave > 1 ? nwave : 1));
  rec_write("Polariz", 0, polariz, sizeof polariz);
  rec_write("Gradient", 0, g, 24 * N);
  rec_write("DipoleX", 0, dx, 72 * N);
  rec_write("PolarizX", 0, ax, 792 * N);
  if (hessian_accepted) rec_write("Hessian", 0, h, 8 * hessian_length);
  mem_release(block);
}

}  // namespace kelvane
