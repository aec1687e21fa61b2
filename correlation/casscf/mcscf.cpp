// MCSCF driver: per pass the active-space Hamiltonian of the current
// orbitals, the CI, the generalized Fock matrix and the orbital gradient,
// and a quasi-Newton orbital step; at convergence (or one pass before the
// limit) natural active orbitals and one final pass, then the densities.
#include "correlation/casscf/mcscf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "correlation/active_space.h"
#include "correlation/casscf/casscf.h"
#include "correlation/ci/dci_solver.h"
#include "correlation/ci/layout.h"
#include "correlation/mcscf_orbitals.h"
#include "correlation/transform.h"
#include "integrals/fock/active_contractions.h"
#include "integrals/fock/pair_densities.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"
#include "scf/scf_step.h"

namespace kelvane {

// The step without the diagonal of its active-active block, as the
// rotation reads it ("mc.X" itself stays: the quasi-Newton update reads
// the last step from it). The rotation turns an active pair (t, u) the
// other way round from the gradient's G_tu - G_ut, so those elements
// change sign.
void corr_mcscf_rotation_step(const char* step, const char* out, int32_t Nc, int32_t No, int64_t F) {
  std::vector<double> x(std::max<int64_t>(F, 1)), y;
  if (F > 0) rec_read(step, 0, x.data(), 8 * F);
  // The vector holds the Nc * No core-active elements first, then the packed active triangle with
  // its diagonal from aa up to end; what follows is copied unchanged.
  const int64_t aa = int64_t{Nc} * No, end = aa + int64_t{No} * (No + 1) / 2;
  for (int64_t k = 0; k < F; ++k) {
    if (k >= aa && k < end) {
      // Finds the row t of packed offset k - aa. With Nc = 1 and No = 2, aa is 2 and end is 5: k =
      // 2 and k = 4 are the diagonal elements of rows 0 and 1 and are dropped, while k = 3 is the
      // pair (1, 0) and is kept with its sign changed.
      int64_t t = 0;
      while ((t + 1) * (t + 2) / 2 <= k - aa) ++t;
      if (k - aa == t * (t + 1) / 2 + t) continue;
      y.push_back(-x[k]);
      continue;
    }
    y.push_back(x[k]);
  }
  if (!y.empty()) rec_write(out, 0, y.data(), 8 * int64_t(y.size()));
}

void corr_mcscf(const char* overlap, const char* hamiltonian, const char* integrals, const char* orbitals,
                const char* orbital_energies, const char* alpha_density, const char* beta_density,
                const char* total_density, const char* energy_weighted, const char* nnno, const char* nnoo,
                const char* nono, const char* nooo, const char* oooo, const char* density_oooo,
                const double* nuclear_repulsion, double* energies, const double* weights, int32_t Nc, int32_t No,
                int32_t Na, int32_t Nb, int32_t n, int32_t nci, int32_t nstates, double threshold,
                int32_t max_iterations, int32_t two_particle_density) {
  const int64_t N = n, Nv = N - Nc - No, P = int64_t{No} * (No + 1) / 2, d = N * (N + 1) / 2;
  const int64_t F = corr_mcscf_rotation_length(n, Nc, No);
  int64_t NK = 0, MT = 0;
  dci_setup_string_blocks(nullptr, nullptr, nullptr, nullptr, &NK, &MT, Na, Nb, No, nci);
  const bool master = run_state.master != 0;
  // The loop needs one pass that yields a gradient and one final pass. With iterations = 2 the
  // limit test already holds at k = 0, and the final pass is k = 1.
  const int32_t iterations = std::max(max_iterations, 2);
  if (master) {
    std::printf("\n MCSCF Calculation:\n Nc = %3d, No = %2d, Na = %2d, Nb = %2d, Nv = %3d, NT=%lld\n", Nc, No, Na, Nb,
                static_cast<int>(Nv), static_cast<long long>(NK));
    std::fflush(stdout);
    const struct {
      const char* name;
      int64_t size;
    } records[] = {{"ci.T", nstates * NK},
                   {"ci.E", nstates},
                   {"ci.Dw", P},
                   {"ci.Pw", P * (P + 1) / 2},
                   {"ci.H", P},
                   {"ci.R", P * (P + 1) / 2},
                   {"ci.Daw", P},
                   {"ci.Dbw", P},
                   {"mc.Fc", d},
                   {"mc.Fo", d},
                   {"mc.Dc", d},
                   {"mc.Do", d},
                   {"mc.Gno", N * N},
                   {"mc.G", 3 * F},
                   {"mc.X", F},
                   {"mc.Z", 2 * F * iterations}, {"mc.Xr", F}};
    for (const auto& r : records) rec_allocate(r.name, 8 * r.size);
  }
  for (const char* s : {"Integral Transformation", "Configuration Interaction", "MCSCF Calculation"})
    tim_section(s, '0');
  tim_section("MCSCF Calculation", '-');
  const double start = tim_cpu_seconds();
  scf_orthonormalize_orbitals(overlap, orbitals, n);
  int32_t history = 0;
  bool final_pass = false;
  // missed stays at -1 unless the passes run out; then it holds the last gradient, and its sign
  // decides the stop after the loop.
  double previous = 0.0, g = 0.0, missed = -1.0;
  for (int32_t k = 0; k < iterations;) {
    // Set anew in each pass, so that no core energy of the previous orbitals is carried over.
    double core = *nuclear_repulsion;
    tim_section("Integral Transformation", '-');
    corr_active_core_hamiltonian("ci.H", "mc.Fc", "mc.Dc", orbitals, hamiltonian, integrals, &core, n, Nc, No);
    // Each step reads the record the one before it wrote, so the order is fixed. The intermediate
    // nnoo, nono and nooo are needed again after the CI, for the active Fock matrix and the
    // gradient rows.
    corr_transform_first_index(nnno, integrals, orbitals, n, Nc, No);
    corr_transform_second_index(nono, nnoo, nnno, orbitals, n, Nc, No);
    corr_transform_third_index(nooo, nnoo, orbitals, n, Nc, No);
    corr_transform_fourth_index(oooo, nooo, orbitals, n, Nc, No);
    corr_gather_active_integrals("ci.R", oooo, No);
    tim_section("Integral Transformation", '+');
    tim_section("Configuration Interaction", '-');
    // g is the gradient of the previous pass, so the CI is solved only as tightly as the orbitals
    // deserve. With threshold = 1e-6, g = 1e-3 gives 1e-5, and once g is below 1e-5 the floor of
    // 1e-7 applies.
    const double ci_threshold = k == 0 ? 0.1 * threshold : std::max(0.1 * threshold, 0.01 * g);
    // The flag before the threshold is set only in the passes between the first and the final one,
    // the last flag only in those two: the final pass is run like a first one because the active
    // orbitals were just replaced.
    dci_solve_davidson("ci.H", "ci.R", "ci.Daw", "ci.Dbw", "ci.Dw", "ci.Pw", "ci.T", "ci.E", &core, weights, Na, Nb, No,
                       nci, nstates, -1, -1, k > 0 && !final_pass, ci_threshold, k == 0 || final_pass);
    tim_section("Configuration Interaction", '+');
    tim_section("Integral Transformation", '-');
    // The gradient rows read density_oooo, so the new CI density must be spread into it first; the
    // generalized Fock matrix then needs both mc.Gno and mc.Fo.
    corr_scatter_active_density("ci.Pw", density_oooo, 0, No);
    jk_build_active_gradient_rows("mc.Gno", nooo, density_oooo, n, Nc, No);
    jk_build_active_fock("mc.Fo", nnoo, nono, "ci.Dw", n, No);
    tim_section("Integral Transformation", '+');
    corr_mcscf_generalized_fock("mc.Gno", "mc.Fc", "mc.Fo", orbitals, "ci.Dw", n, Nc, No);
    corr_mcscf_orbital_gradient("mc.G", "mc.Z", "mc.Gno", "mc.Fo", orbitals, orbital_energies, &g, n, Nc, No, Na, Nb,
                                k == 0);
    if (master) {
      rec_read("ci.E", 0, energies, 8 * int64_t{nstates});
      const double E = vec_dot(energies, weights, nstates);
      std::printf("\n ITERATION %2d: E = %18.10lf (%13.10lf), g = %10.8lf, time = %6.1lf\n", k, E,
                  k == 0 ? 0.0 : E - previous, g, tim_cpu_seconds() - start);
      std::fflush(stdout);
      previous = E;
    }
    if (final_pass) break;
    // The limit test stops one pass early to leave room for the final one: with iterations = 20, k
    // = 18 is the last optimising pass and k = 19 the final one. A gradient equal to the threshold
    // does not count as converged.
    if (threshold > g || k == iterations - 2) {
      // Out of passes: finish as a converged run would (natural orbitals,
      // last CI, end densities) and warn once at the end.
      if (!(threshold > g)) missed = g;
      // This changes the orbitals after the CI, so the integrals, CI vectors and densities at hand
      // no longer belong to them; the final pass rebuilds them all.
      corr_mcscf_natural_orbitals(orbitals, "ci.Dw", n, Nc, No, Na, Nb, nci);
      final_pass = true;
      ++k;
      continue;
    }
    double limit = 0.25;
    // Only the master takes the step, so only its count of stored pairs moves on.
    int32_t pairs = history;
    if (master) {
      scf_quasi_newton_step("mc.X", "mc.G", "mc.Z", &limit, &pairs, static_cast<int32_t>(F), k > 0);
      corr_mcscf_rotation_step("mc.X", "mc.Xr", Nc, No, F);
    }
    history = pairs;
    ++k;
    // Called on every process, after the master has written mc.Xr. The next pass transforms the
    // integrals again from the rotated orbitals.
    casscf_rotate_orbitals("mc.Xr", orbitals, n, Nc, No, 1);
  }
  if (master && missed >= 0.0)
    run_fatal_stop_printf("\n MCSCF not converged in %d iterations (largest orbital gradient %.3e above threshold"
                          " %.3e); no energy is reported\n",
                          iterations, missed, threshold);
  tim_section("Integral Transformation", '-');
  // Must come before the two-particle part, which reads mc.Do, and uses the CI densities and
  // mc.Gno of the final pass.
  corr_mcscf_final_densities("mc.Do", alpha_density, beta_density, total_density, energy_weighted, "ci.Daw", "ci.Dbw",
                             "ci.Dw", "mc.Gno", orbitals, n, Nc, No);
  if (two_particle_density) {
    // From here on the stored list no longer holds integrals, so nothing that needs them may
    // follow.
    jk_pair_density_restricted(integrals, "mc.Dc", "mc.Do", n);
    corr_scatter_active_density("ci.Pw", density_oooo, 0, No);
    // The forward chain run backwards, from density_oooo to the list. It reuses nooo, nnoo and
    // nnno as work space, which is possible because their integrals have served their purpose.
    corr_back_transform_fourth_index(density_oooo, nooo, orbitals, n, Nc, No);
    corr_back_transform_third_index(nooo, nnoo, orbitals, n, Nc, No);
    corr_back_transform_second_index(nnoo, nnno, orbitals, n, Nc, No);
    corr_back_transform_first_index(nnno, integrals, orbitals, n, Nc, No);
  }
  tim_section("Integral Transformation", '+');
  tim_section("MCSCF Calculation", '+');
  for (const char* s : {"Integral Transformation", "Configuration Interaction", "MCSCF Calculation"})
    tim_section(s, 'r');
  for (const char* name : {density_oooo, oooo, nooo, nnoo, nono, nnno}) rec_free(name);
  // The reverse of the allocation order at the top, and on the master only, as there. A record
  // added to that table must be named here too.
  if (master)
    for (const char* name : {"mc.Xr", "mc.Z", "mc.X", "mc.G", "mc.Gno", "mc.Do", "mc.Dc", "mc.Fo", "mc.Fc", "ci.Dbw", "ci.Daw",
                             "ci.R", "ci.H", "ci.Pw", "ci.Dw", "ci.E", "ci.T"})
      rec_free(name);
}

}  // namespace kelvane
