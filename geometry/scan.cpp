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
#include "molecule/icoord_kernels.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kStretchPoints = 12;

// Offset 8 is in bytes, which makes it word 2 of 4-byte words counted from zero. It is called
// after an optimisation, so the next one finds the mark.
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

// Only the master holds the records and results; the other processes just take part in each
// optimisation, which is why the number of points is broadcast first.
void opt_run_scan(void (*evaluate)(int32_t level)) {
  const bool master = run_state.master != 0;
  int32_t n = 0, nfix = 0;
  std::vector<double> rfix;
  if (master) {
    rec_read("Opt.points", 0, &n, 4);
    rec_read("Opt.Nfix", 0, &nfix, 4);
    if (nfix < 1) {
      std::printf("\n SCAN needs constrained coordinates with two values each (keys \"fix\" and \"value\" of "
                  "group \"optimize\")\n");
      run_fatal_stop();
    }
    // The record holds all nfix first values followed by all nfix second values. Both halves are
    // read before the loop because each point overwrites the first half with its targets.
    rfix.resize(2 * static_cast<size_t>(nfix));
    rec_read("Opt.Rfix", 0, rfix.data(), 16 * static_cast<int64_t>(nfix));
  }
  msg_transfer(&n, 1, 1, 0, 'b');
  std::vector<double> s(n > 0 ? n : 1), E(n > 0 ? n : 1), structures;
  int32_t n3 = 0;
  for (int32_t i = 0; i < n; ++i) {
    // The parameter s runs from 0 to 1 with both ends included: five points give 0, 0.25, 0.5,
    // 0.75 and 1.
    if (master) {
      // One point takes the first values.
      s[i] = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
      std::vector<double> target(nfix);
      // Linear interpolation of each coordinate: values 2.0 and 3.0 at s = 0.25 give the target
      // 2.25.
      for (int32_t j = 0; j < nfix; ++j) target[j] = (1.0 - s[i]) * rfix[j] + s[i] * rfix[nfix + j];
      rec_write("Opt.Rfix", 0, target.data(), 8 * static_cast<int64_t>(nfix));
    }
    opt_run_optimize(evaluate);
    if (master) {
      E[i] = read_energy();
      Molecule* mol = mol_read(0, "Molecule");
      n3 = 3 * mol->natom;
      // The next optimisation replaces the stored molecule, so each structure is copied here for
      // the printout after the scan.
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

// The master chooses each step from the energies found so far, while all processes join the
// optimisations. Success is judged by the length of the next step in the coordinate, not by the
// remaining energy difference.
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
    // Skipping nfix doubles reaches the second value of the first coordinate.
    rec_read("Opt.Rfix", 8 * static_cast<int64_t>(nfix), &r2, 8);
    rec_read("Opt.trust", 0, t, sizeof t);
    rec_read("Opt.tolerance", 0, tol, sizeof tol);
    trust = t[0];
    tolerance = tol[1];
    // Equal first and second values would make the first step zero, which would pass for
    // convergence, so a quarter of the trust length is used.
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
      // The bracket keeps the point closest to e on each side. A point that improves its side
      // pushes the old one into (r2, e2); one that does not goes there itself. Two points on the
      // same side thus always leave a valid secondary point for the one-sided secant.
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
      // The first step goes to the planned second value. After that the slope comes from the
      // bracket, or from two points on one side while the other is empty. With e + 0.02 at 2.4 and
      // e - 0.01 at 2.1, the step from 2.1 is 0.01 * 0.3 / 0.03 = 0.1.
      if (i == 0)
        dr = r2 - r;
      else if (have_upper && have_lower)
        dr = (e - E) * (ru - rl) / (eu - el);
      else if (have_upper)
        dr = (r2 - ru) * (e - E) / (e2 - eu);
      else
        dr = (r2 - rl) * (e - E) / (e2 - el);
      // Equal energies make the denominator zero, and the quotient is then infinite or NaN; this
      // must be caught before the value reaches the record.
      if (!std::isfinite(dr)) {
        std::printf("\n STRETCH: two points of equal energy give no secant step\n");
        run_fatal_stop();
      }
      // Limits the length and keeps the direction: with a trust of 0.3 a step of -0.8 becomes
      // -0.3.
      if (std::fabs(dr) > trust) dr = dr > 0.0 ? trust : -trust;
      converged = std::fabs(dr) <= tolerance ? 1 : 0;
      std::printf("\n\n Point=%d: e=%11.8lf r=%11.8lf dr=%11.8lf\n\n", i, E - e, r, dr);
      std::fflush(stdout);
      if (!converged) {
        // The target moves only when another point is wanted, so after convergence the record
        // still matches the optimised structure.
        r += dr;
        rec_write("Opt.Rfix", 0, &r, 8);
      }
    }
    // All processes need the same answer, otherwise some would enter another optimisation while
    // the master returns.
    msg_transfer(&converged, 1, 1, 0, 'b');
    if (converged) return;
  }
  // Not converged: the structure of the last point is kept, the run fails.
  if (master) std::printf("\n STRETCH NOT CONVERGED in %d points\n", limit);
  run_fatal_stop();
}

}  // namespace kelvane

namespace kelvane {

namespace {

// The confined coordinates and the rows of "confine.o" (centres, direction).
struct ChainState {
  int32_t L = 0;
  std::vector<InternalCoordinate> list;
  std::vector<double> o, u, h;
};

ChainState read_chain_state() {
  ChainState c;
  rec_read("confine.L", 0, &c.L, 4);
  // One entry more than L is read, for the entry that ends the list.
  c.list.resize(static_cast<size_t>(c.L) + 1);
  rec_read("confine.k", 0, c.list.data(), static_cast<int64_t>(c.L + 1) * sizeof(InternalCoordinate));
  c.o.resize(c.L);
  c.u.resize(c.L);
  c.h.resize(c.L);
  rec_read("confine.o", 0, c.o.data(), 8 * static_cast<int64_t>(c.L));
  rec_read("confine.o", 8 * static_cast<int64_t>(c.L), c.u.data(), 8 * static_cast<int64_t>(c.L));
  rec_read("confine.h", 0, c.h.data(), 8 * static_cast<int64_t>(c.L));
  return c;
}

// With M = 1 the direction is not written, so the stored one survives the move stage and can be
// read back for the relaxation.
void write_confine(const ChainState& c, const double* p, int32_t M) {
  rec_write("confine.o", 0, c.o.data(), 8 * static_cast<int64_t>(c.L));
  if (M == 2) rec_write("confine.o", 8 * static_cast<int64_t>(c.L), c.u.data(), 8 * static_cast<int64_t>(c.L));
  rec_write("confine.p", 0, p, 24);
  rec_write("confine.M", 0, &M, 4);
}

}  // namespace

// Each link runs two optimisations: one about shifted centres, one about the original centres with
// the full parameters. The records carry the state between the stages, so their order matters.
void opt_run_chain(void (*evaluate)(int32_t level)) {
  const bool master = run_state.master != 0;
  int32_t links = 0;
  double p[3] = {0, 0, 0};
  if (master) {
    int32_t L = 0, M = 0;
    rec_read("confine.L", 0, &L, 4);
    rec_read("confine.M", 0, &M, 4);
    rec_read("confine.p", 0, p, sizeof p);
    if (L < 1 || M != 2) {
      std::printf("\n CHAIN needs confined coordinates with centres and a direction (group \"confine\" "
                  "with m=2; here %d coordinates, m=%d)\n",
                  L, M);
      run_fatal_stop();
    }
    links = 1;
    if (inp_read_group(stdin, "chain", {{"points", 1, 1, &links}}) != 0) run_fatal_stop();
  }
  msg_transfer(&links, 1, 1, 0, 'b');
  for (int32_t link = 0; link < links; ++link) {
    // Declared outside the master blocks because the relaxation needs the same step to take the
    // shift back.
    double d = 0.0;
    // Move the centres a step p0 (in the metric of the weights) along u.
    if (master) {
      ChainState c = read_chain_state();
      double norm = 0.0;
      for (int32_t i = 0; i < c.L; ++i) norm += c.h[i] * c.u[i] * c.u[i];
      // Scales u so that its weighted length is p[0]: weights 1, 1 with u = (3, 4) and p[0] = 0.5
      // give d = 0.5 / 5 = 0.1 and a shift of (0.3, 0.4).
      d = p[0] / std::sqrt(norm);
      for (int32_t i = 0; i < c.L; ++i) c.o[i] += d * c.u[i];
      // During the move only the middle parameter acts, at a quarter of its value; `p` itself
      // stays unchanged for the later stages.
      const double moved[3] = {0.0, p[1] / 4.0, 0.0};
      write_confine(c, moved, 1);
      std::printf("\n\n move:\n");
      const InternalCoordinateColumn column{"o", c.o.data(), 1};
      out_print_internal_coordinates(c.list.data(), c.L, 1, &column);
    }
    opt_run_optimize(evaluate);
    // Relax under the full confinement about the centres before the move.
    if (master) {
      ChainState c = read_chain_state();
      for (int32_t i = 0; i < c.L; ++i) c.o[i] -= d * c.u[i];
      write_confine(c, p, 2);
      std::printf("\n\n relax:\n");
      const InternalCoordinateColumn columns[2] = {{"o", c.o.data(), 1}, {"u", c.u.data(), 1}};
      out_print_internal_coordinates(c.list.data(), c.L, 2, columns);
    }
    opt_run_optimize(evaluate);
    // The relaxed values become the centres and their change the direction.
    if (master) {
      ChainState c = read_chain_state();
      std::vector<double> r(c.L), change(c.L);
      rec_read("confine.r", 0, r.data(), 8 * static_cast<int64_t>(c.L));
      // The centres in the record are those from before the move again, so the difference covers
      // the whole link.
      for (int32_t i = 0; i < c.L; ++i) change[i] = r[i] - c.o[i];
      // A torsion passing from 179 to -179 degrees differs by -358 as plain numbers; wrapping
      // turns this into the real change of 2 degrees.
      icoord_wrap_torsions(change.data(), c.list.data());
      // Copied before c.u is replaced, so the table can show the old direction beside the new one.
      const std::vector<double> previous = c.u;
      c.o = r;
      c.u = change;
      write_confine(c, p, 2);
      std::printf("\n\n next:\n");
      const InternalCoordinateColumn columns[4] = {
          {"r", r.data(), 1}, {"o", c.o.data(), 1}, {"d", change.data(), 1}, {"u", previous.data(), 1}};
      out_print_internal_coordinates(c.list.data(), c.L, 4, columns);
    }
  }
}

}  // namespace kelvane
