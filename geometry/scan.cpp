// Constrained scans: SCAN optimises at evenly spaced targets of the
// constrained coordinates; STRETCH searches the value of the first
// constrained coordinate at which the optimised energy reaches a given
// energy, by secant steps. Both rerun the optimisation loop and hand the
// Hessian of each optimisation on to the next through word 2 of "haveE".
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/optimize.h"
#include "geometry/path_table.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kStretchPoints = 12;

void hand_on_hessian() {
  const int32_t keep = -1;
  rec_write("haveE", 8, &keep, 4);
}

double read_energy() {
  double e = 0.0;
  rec_read("Energy", 0, &e, 8);
  return e;
}

}  // namespace

void opt_run_scan(void (*evaluate)(int32_t level)) {
  const bool master = run_state.master != 0;
  int32_t n = 0, nfix = 0;
  std::vector<double> rfix;
  if (master) {
    rec_read("Opt.points", 0, &n, 4);
    rec_read("Opt.Nfix", 0, &nfix, 4);
    rfix.resize(2 * static_cast<size_t>(nfix));
    rec_read("Opt.Rfix", 0, rfix.data(), 16 * static_cast<int64_t>(nfix));
  }
  msg_transfer(&n, 1, 1, 0, 'b');
  std::vector<double> s(n > 0 ? n : 1), E(n > 0 ? n : 1), structures;
  int32_t n3 = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (master) {
      // One point takes the first values.
      s[i] = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
      std::vector<double> target(nfix);
      for (int32_t j = 0; j < nfix; ++j) target[j] = (1.0 - s[i]) * rfix[j] + s[i] * rfix[nfix + j];
      rec_write("Opt.Rfix", 0, target.data(), 8 * static_cast<int64_t>(nfix));
    }
    opt_run_optimize(evaluate);
    if (master) {
      E[i] = read_energy();
      Molecule* mol = mol_read(0, "Molecule");
      n3 = 3 * mol->natom;
      structures.insert(structures.end(), mol->xyz, mol->xyz + n3);
      mem_release(mol);
      hand_on_hessian();
    }
  }
  if (!master) return;
  std::printf("\n Scan Structures:");
  Molecule* mol = mol_read(0, "Molecule");
  for (int32_t i = 0; i < n; ++i) {
    std::printf("\nSCAN> n=%2d, s=%8.6lf, E=%15.8lf\n", i, s[i], E[i]);
    for (int32_t k = 0; k < n3; ++k) mol->xyz[k] = structures[static_cast<size_t>(i) * n3 + k];
    mol_write_input_group(stdout, mol, "SCAN>", 1);
    out_print_atomic_coordinates(mol->atomic_number, mol->xyz, mol->natom, 0);
  }
  mem_release(mol);
  path_print_energy_table(s.data(), E.data(), nullptr, n);
}

void opt_run_stretch(void (*evaluate)(int32_t level)) {
  const bool master = run_state.master != 0;
  double e = 0.0, r = 0.0, r2 = 0.0, trust = 0.0, tolerance = 0.0;
  int32_t nfix = 0;
  if (master) {
    rec_read("Opt.Nfix", 0, &nfix, 4);
    if (nfix < 1) {
      std::printf("\n STRETCH needs a constrained coordinate (key \"fix\" of group \"optimize\")\n");
      run_fatal_stop();
    }
    double t[3], tol[2];
    rec_read("Opt.en", 0, &e, 8);
    rec_read("Opt.Rfix", 0, &r, 8);
    rec_read("Opt.Rfix", 8 * static_cast<int64_t>(nfix), &r2, 8);
    rec_read("Opt.trust", 0, t, sizeof t);
    rec_read("Opt.tolerance", 0, tol, sizeof tol);
    trust = t[0];
    tolerance = tol[1];
    if (std::fabs(r2 - r) <= 1e-6) r2 = r + 0.25 * trust;
  }
  int32_t limit = kStretchPoints;
  msg_transfer(&limit, 1, 1, 0, 'b');
  // The upper point (lowest energy at or above e), the lower point (highest
  // energy below e) and the secondary point.
  bool have_upper = false, have_lower = false;
  double ru = 0.0, eu = 0.0, rl = 0.0, el = 0.0, e2 = 0.0;
  for (int32_t i = 0; i < limit; ++i) {
    opt_run_optimize(evaluate);
    int32_t converged = 0;
    if (master) {
      const double E = read_energy();
      hand_on_hessian();
      if (E >= e) {
        if (!have_upper) {
          have_upper = true, ru = r, eu = E;
        } else if (E >= eu) {
          r2 = r, e2 = E;
        } else {
          r2 = ru, e2 = eu, ru = r, eu = E;
        }
      } else {
        if (!have_lower) {
          have_lower = true, rl = r, el = E;
        } else if (E <= el) {
          r2 = r, e2 = E;
        } else {
          r2 = rl, e2 = el, rl = r, el = E;
        }
      }
      double dr;
      if (i == 0)
        dr = r2 - r;
      else if (have_upper && have_lower)
        dr = (e - E) * (ru - rl) / (eu - el);
      else if (have_upper)
        dr = (r2 - ru) * (e - E) / (e2 - eu);
      else
        dr = (r2 - rl) * (e - E) / (e2 - el);
      if (!std::isfinite(dr)) {
        std::printf("\n STRETCH: two points of equal energy give no secant step\n");
        run_fatal_stop();
      }
      if (std::fabs(dr) > trust) dr = dr > 0.0 ? trust : -trust;
      converged = std::fabs(dr) <= tolerance ? 1 : 0;
      std::printf("\n\n Point=%d: e=%11.8lf r=%11.8lf dr=%11.8lf\n\n", i, E - e, r, dr);
      std::fflush(stdout);
      if (!converged) {
        r += dr;
        rec_write("Opt.Rfix", 0, &r, 8);
      }
    }
    msg_transfer(&converged, 1, 1, 0, 'b');
    if (converged) return;
  }
  // Not converged: the structure of the last point is kept, the run fails.
  if (master) std::printf("\n STRETCH NOT CONVERGED in %d points\n", limit);
  run_fatal_stop();
}

}  // namespace kelvane
