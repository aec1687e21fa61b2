// Task PRESS: the structure moves along one fixed direction, one energy and
// gradient evaluation per step, until its energy equals the target; then,
// on request, a series of structures moved further by growing distances.
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/rigid/rigid.h"
#include "linalg/vector.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/runtime.h"

namespace kelvane {

// Largest convergence tolerance of a geometry search (a gradient in hartree
// per bohr or a step in bohr): beyond it the search stops at once.
constexpr double kMaxGeometryTolerance = 1.0;

namespace {

struct PressSettings {
  double energy = NAN;  // the reader refuses non-finite values: NaN marks "not given"
  int32_t sign = -1;
  double tolerance = 1e-6;
  double trust = 0.25;
  int32_t steps = 12;
  double radius[2] = {1.0, 4.0};
  int32_t nadd = 0;
};

}  // namespace

void rig_run_press(RigEvaluate evaluate) {
  const bool master = run_state.master != 0;
  Molecule* mol = nullptr;
  PressSettings s;
  std::vector<double> v, G;
  int32_t N = 0;
  double a = 0.0;
  if (master) {
    mol = mol_read(0, "Molecule");
    N = mol->natom;
    v.assign(3 * static_cast<size_t>(N), 0.0);
    G.assign(3 * static_cast<size_t>(N), 0.0);
    if (inp_read_group(stdin, "press",
                       {{"energy", 2, 1, &s.energy},
                        {"vector", 2, 3 * N, v.data()},
                        {"sign", 1, 1, &s.sign},
                        {"tolerance", 2, 1, &s.tolerance, 0, kMaxGeometryTolerance},
                        {"trust", 2, 1, &s.trust, 0.0},
                        {"steps", 1, 1, &s.steps, 0},
                        {"radius", 2, 2, s.radius},
                        {"nadd", 1, 1, &s.nadd, 0}}) != 0)
      run_fatal_stop();
    if (std::isnan(s.energy))
      run_fatal_stop_printf("\n press: the target energy is missing (give \"$press energy=...\")\n");
    if (s.nadd > 0 && s.radius[1] == 0.0)
      run_fatal_stop_printf("\n press: the second \"radius\" value (halving count) must not be 0\n");
    if (!(vec_dot(v.data(), v.data(), 3 * N) > 0.0)) {
      const int32_t first = mol->nfrag > 0 ? mol->frag_atoms[0] : N;
      for (int32_t i = 0; i < N; ++i) v[3 * i + 2] = i < first ? -1.0 : 1.0;
    }
    const double norm = std::sqrt(vec_dot(v.data(), v.data(), 3 * N));
    for (double& x : v) x /= norm;
    a = vec_max_block_norm(v.data(), 3 * N, 3);
  }
  int32_t steps = s.steps;
  msg_transfer(&steps, 1, 1, 0, 'b');

  int32_t converged = 0;
  double E = 0.0;
  for (int32_t step = 0; !converged && step < steps; ++step) {
    evaluate(1);
    if (master) {
      rec_read("Energy", 0, &E, 8);
      rec_read("Gradient", 0, G.data(), 8 * 3 * static_cast<int64_t>(N));
      const double g = vec_dot(G.data(), v.data(), 3 * N);
      const double Gn = std::sqrt(vec_dot(G.data(), G.data(), 3 * N));
      const double c = Gn > 0.0 ? g / Gn : 0.0;
      // A slope of the expected sign gives the Newton step; a flat or wrong
      // one the fixed step in the expected direction.
      double d = (g != 0.0 && !(g * s.sign < 0.0)) ? (s.energy - E) / g : s.sign * s.trust / a;
      if (a * std::fabs(d) > s.trust) d = d * s.trust / (a * std::fabs(d));
      converged = !(s.tolerance < std::fabs(d)) ? 1 : 0;
      std::printf("\n Step %d%c e=%13.10lf g=%11.8lf d=%11.8lf c=%11.8lf\n", step, converged ? '*' : ':',
                  E - s.energy, g, d, c);
      if (!converged) {
        for (int32_t k = 0; k < 3 * N; ++k) mol->xyz[k] += d * v[k];
        mol_write("Molecule", mol);
        out_print_atomic_coordinates(mol->atomic_number, mol->xyz, N, 0);
        mol_write_input_group(stdout, mol, "mol>", 1);
      } else {
        mol_write_input_group(stdout, mol, "MOL>", 1);
        std::printf("MOL> Energy = %17.10lf\n", E);
      }
      std::fflush(stdout);
    }
    msg_transfer(&converged, 1, 1, 0, 'b');
  }

  if (master) {
    if (converged && s.nadd > 0) {
      double previous = 0.0;
      for (int32_t i = 1; i <= s.nadd; ++i) {
        const double d = s.radius[0] * std::expm1(i * std::log(2.0) / s.radius[1]);
        const double move = (d - previous) * 0.5 / a;
        for (int32_t k = 0; k < 3 * N; ++k) mol->xyz[k] += move * v[k];
        previous = d;
        out_print_atomic_coordinates(mol->atomic_number, mol->xyz, N, 0);
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "MOL%02d>", i);
        mol_write_input_group(stdout, mol, prefix, 1);
      }
      std::fflush(stdout);
    }
    mem_release(mol);
  }
}

}  // namespace kelvane
