// Results given in the input instead of computed: they also create the
// result records at their sizes before the first evaluation.
#include <cmath>
#include <cstdio>

#include "job/job_molecule.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Room past the values of g= and h= that catches a list longer than the
// array (a row too many, a square matrix of a small molecule) by name; a
// list longer still fails in the group reader.
inline int64_t surplus_room(int64_t N) { return 3 * N + 64; }

// How many of the `room` elements the group gave: those below `unset` in
// magnitude, the values a result counts as given.
int64_t count_given(const double* v, int64_t room, double unset) {
  int64_t n = 0;
  for (int64_t i = 0; i < room; ++i) n += std::fabs(v[i]) < unset ? 1 : 0;
  return n;
}

// A list longer than its array is reported with the number it should have;
// true when it was.
bool report_too_long(const char* group, const char* key, const char* what, int64_t given, int64_t wanted,
                     int64_t N, const char* shape) {
  if (given <= wanted) return false;
  std::printf("*** error in '$%s' : %s= gives %lld values; the %s of %lld atom%s has %lld%s\n", group, key,
              static_cast<long long>(given), what, static_cast<long long>(N), N == 1 ? "" : "s",
              static_cast<long long>(wanted), shape);
  return true;
}

}  // namespace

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

  // g= and h= are read with room past their arrays, so that a list too long
  // is reported with the length it should have.
  const int64_t surplus = surplus_room(N);
  const int64_t hessian_room = hessian_accepted ? T + (surplus > 9 * N + 6 ? surplus : 9 * N + 6) : 0;
  double* block = mem_take<double>(3 * N + surplus + 9 * N + 99 * N + hessian_room);
  double* g = block;
  double* dx = g + 3 * N + surplus;
  double* ax = dx + 9 * N;
  double* h = ax + 99 * N;
  double e = kNotGiven;
  double dipole[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  double polariz[33] = {};
  vec_fill(g, kNotGiven, 3 * N + surplus);
  vec_fill(dx, 0.0, 9 * N + 99 * N);
  if (hessian_accepted) vec_fill(h, kNotGiven, T + surplus);

  const InputVariable vars[] = {
      {"e", 2, 1, &e},
      {"d", 2, 3, dipole},
      {"a", 2, 33, polariz},
      {"g", 2, static_cast<int32_t>(3 * N + surplus), g},
      {"h", 2, static_cast<int32_t>(T + surplus), hessian_accepted ? h : nullptr},
      {"dx", 2, static_cast<int32_t>(9 * N), dx},
      {"ax", 2, static_cast<int32_t>(99 * N), ax},
      {"r", 2, static_cast<int32_t>(9 * N), dx},
  };
  if (inp_read_group(input ? input : stdin, group, 8, vars) != 0) run_fatal_stop();
  const int64_t g_given = count_given(g, 3 * N + surplus, kNotGiven);
  const int64_t h_given = hessian_accepted ? count_given(h, T + surplus, kNotGiven) : 0;
  const bool g_long = report_too_long(group, "g", "gradient", g_given, 3 * N, N, " (3N)");
  const bool h_long = report_too_long(group, "h", "packed Hessian", h_given, T, N,
                                      " (3N(3N+1)/2: the lower triangle, row by row)");
  if (g_long || h_long) {
    mem_release(block);
    run_fatal_stop();
  }
  if (hessian_accepted) vec_fill(h + T, 0.0, 9 * N + 6);

  int32_t have[3] = {0, 0, 0};
  have[0] = e < kNotGiven;
  have[1] = have[0] && g_given == 3 * N;
  have[2] = have[1] && hessian_accepted && h_given == T;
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
  // How many values of e=, g= and h= the group gave, when some were not
  // taken: a task that needs a result which was not taken can say what was
  // missing. (Kept once written, so that it never describes another group.)
  const int32_t given[3] = {have[0], static_cast<int32_t>(g_given), static_cast<int32_t>(h_given)};
  const bool not_taken = (g_given > 0 && !have[1]) || (h_given > 0 && !have[2]);
  std::fflush(stdout);

  rec_write("haveE", 0, have, sizeof have);
  if (not_taken || rec_exists("haveE.counts")) rec_write("haveE.counts", 0, given, sizeof given);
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
