// The Hessian task: one analytic evaluation, or finite differences of
// analytic gradients at displaced geometries. The displaced evaluations can
// be spread over runs by a step range; each prints its result as a "num>"
// energy block, and a run with first step -1 assembles the Hessian from such
// blocks given back as "$energy%03d" groups.
//
// Step numbers: 0 the reference geometry, k = 1 .. 3N coordinate k increased
// by h, 3N + k coordinate k decreased by h (central differences only).
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/vibrations.h"
#include "linalg/vector.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Dipole (3) and the 33 "Polariz" values of one evaluation.
constexpr int32_t kProperties = 36;

int32_t read_int(const char* name, int64_t index = 0) {
  int32_t v = 0;
  rec_read(name, 4 * index, &v, 4);
  return v;
}
void write_int(const char* name, int32_t v, int64_t index = 0) { rec_write(name, 4 * index, &v, 4); }

// One evaluation of a step (computed or read from the given groups) and the
// master's copy of its results.
struct StepRunner {
  VibEvaluate evaluate;
  VibReadGiven read_given;
  int32_t natom;
  int32_t polariz;  // polarisabilities asked for in the input
  bool given;       // first step -1: read the groups

  // Runs step s; on the master reads the energy, the gradient (into g, 3N)
  // and the property vector (into p, 36).
  void run(int32_t s, double* energy, double* g, double* p) const {
    if (given) {
      char group[32];
      std::snprintf(group, sizeof group, "energy%03d", s);
      read_given(group, 0);
      // A missing group would enter the Hessian as a zero energy and gradient.
      if (run_state.master && read_int("haveE", 1) == 0) {
        std::printf("\n $d2edr2 steps=-1: the group '$%s' with the energy and gradient of step %d is missing or "
                    "incomplete (give back the num> block of every step, with its \"e=\" and \"g=\")\n",
                    group, s);
        run_fatal_stop();
      }
    } else {
      evaluate(1);
      if (run_state.master)
        out_print_energy_block("Energy", "Gradient", nullptr, "Dipole", polariz ? "Polariz" : nullptr,
                               nullptr, nullptr, natom, "num>", s);
    }
    if (!run_state.master) return;
    rec_read("Energy", 0, energy, 8);
    rec_read("Gradient", 0, g, 24 * static_cast<int64_t>(natom));
    rec_read("Dipole", 0, p, 24);
    rec_read("Polariz", 0, p + 3, 8 * 33);
    write_int("grid_adapt", 0);
  }
};

// The analytic path: one evaluation with second derivatives.
void analytic_hessian(VibEvaluate evaluate) {
  if (run_state.master) std::printf("\n ANALYTICAL COMPUTATION OF SECOND DERIVATIVES\n");
  evaluate(2);
  if (!run_state.master) return;
  double a[6];
  rec_read("Polariz", 0, a, sizeof a);
  for (double& v : a) v = -v;
  std::printf(" Dipole Polarizability:\n %12.6lf\n %12.6lf %12.6lf\n %12.6lf %12.6lf %12.6lf\n", a[0],
              a[1], a[2], a[3], a[4], a[5]);
}

// Names the steps that a partial run leaves for later runs.
void print_remaining_steps(int32_t first, int32_t last, int32_t total) {
  if (first == -1) {
    std::printf("\n Hessian not assembled: the last step %d is below %d (steps=-1,%d reads every group)\n",
                last, total, total);
    return;
  }
  std::printf("\n Hessian not assembled: this run made steps %d to %d of 0 to %d;", first,
              last, total);
  if (first > 0) std::printf(" steps 0 to %d", first - 1);
  if (first > 0 && last < total) std::printf(" and");
  if (last < total) std::printf(" steps %d to %d", last + 1, total);
  std::printf(" remain (give every num> group back with \"$d2edr2 steps=-1\" to assemble)\n");
}

}  // namespace

int32_t vib_compute_hessian(VibEvaluate evaluate, VibReadGiven read_given) {
  const bool master = run_state.master != 0;
  int32_t have = 0;
  if (master) have = read_int("haveE", 2);
  msg_transfer(&have, 1, 1, 0, 'b');
  if (have != 0) return 0;

  Molecule* mol = master ? mol_read(0, "Molecule") : nullptr;
  int32_t head[5] = {0, 0, 0, -1, 0};  // 3N, nd, first, last, reference flag
  double h = 0.0;
  if (master) {
    head[0] = 3 * mol->natom;
    head[1] = read_int("num_nd");
    int32_t kd[3];
    rec_read("num_kd", 0, kd, sizeof kd);
    head[2] = kd[0];
    head[3] = kd[1] == -1 ? head[1] * head[0] : kd[1];
    head[4] = kd[2];
    rec_read("num_dx", 0, &h, 8);
  }
  msg_transfer(head, 5, 1, 0, 'b');
  const int32_t n3 = head[0], nd = head[1], first = head[2], last = head[3], reference = head[4];
  const int32_t total = nd * n3;

  if (nd == 0) {
    analytic_hessian(evaluate);
    if (master) {
      write_int("haveE", 1, 2);
      mem_release(mol);
    }
    return 0;
  }

  // The numerical path.
  int32_t polariz = 0;
  std::vector<double> e_plus, e_minus, G1, G2, P1, P2, g(n3 > 0 ? n3 : 1), p(kProperties);
  std::vector<double> g0(n3 > 0 ? n3 : 1, 0.0), p0(kProperties, 0.0);
  double e0 = 0.0;
  if (master) {
    std::printf("\n NUMERICAL COMPUTATION OF SECOND DERIVATIVES\n");
    if (first > 0 || last < total) std::printf(" steps %d to %d\n\n", first, last);
    polariz = read_int("polariz", 1);
    write_int("polariz", polariz, 0);
    write_int("grid_adapt", 1);
    const int64_t size = 8 * static_cast<int64_t>(n3);
    rec_allocate("num_G0", size);
    rec_allocate("num_G1", size * n3);
    rec_allocate("num_G2", size * n3);
    rec_allocate("num_g0", 8 * kProperties);
    rec_allocate("num_g1", 8 * kProperties * static_cast<int64_t>(n3));
    rec_allocate("num_g2", 8 * kProperties * static_cast<int64_t>(n3));
    e_plus.assign(n3, 0.0);
    e_minus.assign(n3, 0.0);
  }
  msg_transfer(&polariz, 1, 1, 0, 'b');
  const StepRunner runner{evaluate, read_given, n3 / 3, polariz, first == -1};

  // Step 0.
  if (first == -1 || first == 0 || reference != 0) {
    if (master && first != -1) std::printf(" COmpute ENERGY at the reference geometry:\n");
    runner.run(0, &e0, g0.data(), p0.data());
    if (master) {
      rec_write("num_G0", 0, g0.data(), 8 * static_cast<int64_t>(n3));
      rec_write("num_g0", 0, p0.data(), 8 * kProperties);
    }
  }

  // Forward, then (central differences) backward steps.
  for (int32_t direction = 0; direction < (nd == 1 ? 1 : 2); ++direction) {
    const double sign = direction == 0 ? 1.0 : -1.0;
    for (int32_t k = 1; k <= n3; ++k) {
      const int32_t s = direction * n3 + k;
      if (first != -1 && (s < first || s > last)) continue;
      double energy = 0.0;
      if (master) {
        std::printf(direction == 0 ? "\n Step %10.8lf au FORWARD  for coordinate %3d:\n"
                                   : "\n Step %10.8lf au BACKWARD for coordinate %3d:\n",
                    h, k);
        const double x = mol->xyz[k - 1];
        mol->xyz[k - 1] = x + sign * h;
        mol_write("Molecule", mol);
        mol->xyz[k - 1] = x;
      }
      runner.run(s, &energy, g.data(), p.data());
      if (master) {
        (direction == 0 ? e_plus : e_minus)[k - 1] = energy;
        rec_write(direction == 0 ? "num_G1" : "num_G2", 8 * static_cast<int64_t>(k - 1) * n3, g.data(),
                  8 * static_cast<int64_t>(n3));
        rec_write(direction == 0 ? "num_g1" : "num_g2", 8 * static_cast<int64_t>(k - 1) * kProperties,
                  p.data(), 8 * kProperties);
      }
    }
  }

  // Completion: a partial range names what remains and assembles nothing.
  if (first > 0 || last < total) {
    if (master) {
      mol_write("Molecule", mol);
      print_remaining_steps(first, last, total);
      mem_release(mol);
    }
    return 1;
  }
  if (!master) return 0;

  // The values at step 0.
  mol_write("Molecule", mol);
  rec_read("num_G0", 0, g0.data(), 8 * static_cast<int64_t>(n3));
  rec_read("num_g0", 0, p0.data(), 8 * kProperties);
  rec_write("Energy", 0, &e0, 8);
  rec_write("Gradient", 0, g0.data(), 8 * static_cast<int64_t>(n3));
  rec_write("Dipole", 0, p0.data(), 24);
  rec_write("Polariz", 0, p0.data() + 3, 8 * 33);

  // The gradient check against differences of the energies.
  std::printf("\n NUMERICAL AND ANALYTICAL GRADIENT\n");
  double worst_forward = 0.0, worst_central = 0.0;
  for (int32_t i = 0; i < n3; ++i) {
    const double f = (e_plus[i] - e0) / h;
    worst_forward = std::fmax(worst_forward, std::fabs(f - g0[i]));
    if (nd == 1) {
      std::printf(" %12.9lf (%12.9lf) %12.9lf\n", f, f - g0[i], g0[i]);
    } else {
      const double c = (e_plus[i] - e_minus[i]) * 0.5 / h;
      worst_central = std::fmax(worst_central, std::fabs(c - g0[i]));
      std::printf(" %12.9lf (%12.9lf) %12.9lf (%12.9lf) %12.9lf\n", f, f - g0[i], c, c - g0[i], g0[i]);
    }
  }
  if (nd == 1)
    std::printf(" gg=%12.9lf\n", worst_forward);
  else
    std::printf(" gg=%12.9lf,%12.9lf\n", worst_forward, worst_central);

  // Symmetrised second derivatives: the half term of displaced coordinate
  // r and component l is (g+(r)_l - g_l)/(2h) or (g+(r)_l - g-(r)_l)/(4h).
  const size_t nn = static_cast<size_t>(n3) * n3;
  G1.resize(nn);
  G2.resize(nd == 1 ? 0 : nn);
  rec_read("num_G1", 0, G1.data(), 8 * static_cast<int64_t>(nn));
  if (nd != 1) rec_read("num_G2", 0, G2.data(), 8 * static_cast<int64_t>(nn));
  auto half = [&](int32_t r, int32_t l) {
    const size_t at = static_cast<size_t>(r) * n3 + l;
    return nd == 1 ? (G1[at] - g0[l]) / (2.0 * h) : (G1[at] - G2[at]) / (4.0 * h);
  };
  std::vector<double> H(static_cast<size_t>(n3) * (n3 + 1) / 2);
  auto tri = [](int64_t i, int64_t j) { return static_cast<size_t>(i * (i + 1) / 2 + j); };
  for (int32_t r = 0; r < n3; ++r) {
    for (int32_t l = r; l < n3; ++l) H[tri(l, r)] = half(r, l);
    for (int32_t m = 0; m <= r; ++m) H[tri(r, m)] += half(r, m);
  }
  rec_write("Hessian", 0, H.data(), 8 * static_cast<int64_t>(H.size()));

  // Derivatives of the dipole and the polarisabilities.
  P1.resize(static_cast<size_t>(kProperties) * n3);
  P2.resize(nd == 1 ? 0 : P1.size());
  rec_read("num_g1", 0, P1.data(), 8 * static_cast<int64_t>(P1.size()));
  if (nd != 1) rec_read("num_g2", 0, P2.data(), 8 * static_cast<int64_t>(P2.size()));
  std::vector<double> dx(static_cast<size_t>(3) * n3), ax(static_cast<size_t>(33) * n3);
  for (int32_t i = 0; i < n3; ++i) {
    double d[kProperties];
    for (int32_t c = 0; c < kProperties; ++c) {
      const size_t at = static_cast<size_t>(i) * kProperties + c;
      d[c] = nd == 1 ? (P1[at] - p0[c]) / h : (P1[at] - P2[at]) * 0.5 / h;
    }
    for (int32_t c = 0; c < 3; ++c) dx[3 * static_cast<size_t>(i) + c] = d[c];
    for (int32_t c = 0; c < 6; ++c) ax[6 * static_cast<size_t>(i) + c] = d[3 + c];
    for (int32_t c = 0; c < 9; ++c) ax[6 * static_cast<size_t>(n3) + 9 * static_cast<size_t>(i) + c] = d[9 + c];
    for (int32_t c = 0; c < 18; ++c)
      ax[15 * static_cast<size_t>(n3) + 18 * static_cast<size_t>(i) + c] = d[18 + c];
  }
  rec_write("DipoleX", 0, dx.data(), 8 * static_cast<int64_t>(dx.size()));
  rec_write("PolarizX", 0, ax.data(), 8 * static_cast<int64_t>(ax.size()));
  out_print_energy_block("Energy", "Gradient", "Hessian", "Dipole", "Polariz", "DipoleX",
                         polariz ? "PolarizX" : nullptr, n3 / 3, "eng>", -1);
  write_int("haveE", 1, 2);
  mem_release(mol);
  return 0;
}

}  // namespace kelvane
