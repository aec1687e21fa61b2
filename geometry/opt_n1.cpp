// Task OPT_N1: preconditioned conjugate gradients with a secant line search
// along each direction, in Cartesian coordinates, minimising the energy or
// the squared gradient norm (the gradient of |g|^2 by differences of
// gradients), optionally preconditioned with the model Hessian and with the
// atoms of one fragment held fixed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/packed_index.h"
#include "geometry/constraints.h"
#include "geometry/model_hessian.h"
#include "qmmodel/overlap_pairs.h"
#include "qmmodel/partition.h"
#include "geometry/optimize.h"
#include "linalg/vector.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/runtime.h"

namespace kelvane {

// Largest convergence tolerance of a geometry search (a gradient in hartree
// per bohr or a step in bohr): beyond it the search stops at once.
constexpr double kMaxGeometryTolerance = 1.0;

namespace {

using Vec = std::vector<double>;

// Added to the diagonal of the model Hessian. Moving all atoms together costs the stretch terms
// nothing, so without a shift the matrix could be singular. The solve and the curvature along d
// use the same shift, which keeps them consistent.
constexpr double kModelShift = 0.0009765625;
constexpr int32_t kModelIterations = 256;

// The model terms of the structure dealt over the nodes: coordinates and
// atomic numbers from the master, the owner of every atom from an inertial
// bisection into as many parts as nodes, and the pair list.
struct ModelTerms {
  int32_t natom = 0;
  std::vector<double> xyz, radii;
  std::vector<int32_t> z, owner, offsets, partners;
  std::vector<const ModelHessianElement*> rows;

  // All nodes must construct this together. Only the master's coordinates and atomic numbers are
  // read; the others start from zeros and receive them by broadcast, after which each node forms
  // its rows, radii and pair list from the same data.
  ModelTerms(const double* coords, const int32_t* atomic_number, int32_t n) : natom(n) {
    xyz.assign(3 * static_cast<size_t>(n), 0.0);
    z.assign(n, 0);
    if (run_state.master) {
      std::copy(coords, coords + 3 * static_cast<size_t>(n), xyz.begin());
      std::copy(atomic_number, atomic_number + n, z.begin());
    }
    msg_transfer(xyz.data(), 3 * n, 2, 0, 'b');
    msg_transfer(z.data(), n, 1, 0, 'b');
    rows.resize(n);
    radii.resize(3 * static_cast<size_t>(n));
    opt_model_hessian_atom_parameters(rows.data(), radii.data(), z.data(), n);
    owner.assign(n, 0);
    // A single node keeps the zeros and so owns all atoms. Otherwise the master partitions and
    // sends the result, since nodes that disagreed on an owner would drop a term or count it
    // twice.
    if (run_state.master && run_state.nodes > 1) {
      std::vector<int32_t> order(n), start(run_state.nodes + 1), weights(n, 1);
      qm_partition_atoms_inertial(owner.data(), order.data(), start.data(), weights.data(), xyz.data(), n,
                                  run_state.nodes, 0, 0, 0);
    }
    msg_transfer(owner.data(), n, 1, 0, 'b');
    offsets.resize(n + 1);
    const int32_t total = qm_build_overlap_pairs(nullptr, offsets.data(), xyz.data(), radii.data(), n);
    partners.resize(total > 0 ? total : 1);
    qm_build_overlap_pairs(partners.data(), offsets.data(), xyz.data(), radii.data(), n);
  }
  // q = (H + s I) p on the master; every node takes part.
  void product(double* q, const double* p, double s, int32_t count) const {
    const int64_t n3 = 3 * static_cast<int64_t>(natom);
    std::vector<double> in(n3 * count, 0.0), out(n3 * count, 0.0);
    if (run_state.master) std::copy(p, p + n3 * count, in.begin());
    msg_transfer(in.data(), static_cast<int32_t>(n3 * count), 2, 0, 'b');
    opt_model_hessian_apply(out.data(), in.data(), xyz.data(), rows.data(), partners.data(), offsets.data(),
                            owner.data(), run_state.node, natom, count);
    msg_transfer(out.data(), static_cast<int32_t>(n3 * count), 2, 0, '+');
    // The shift is added after the sum; inside the node shares it would enter once per node.
    if (run_state.master)
      for (int64_t i = 0; i < n3 * count; ++i) q[i] = out[i] + s * in[i];
  }
};

}  // namespace

void opt_model_hessian_product(double* out, const double* in, const double* xyz,
                               const int32_t* atomic_number, double shift, int32_t natom, int32_t count) {
  const ModelTerms terms(xyz, atomic_number, natom);
  terms.product(out, in, shift, count);
}

// Conjugate gradients for (H + shift I) x = -b, so the residual r = b + (H + shift I) x starts at
// b and x at zero. A single unknown with matrix 2 and b = 4 has p = 4, q = 8 and alpha = -16/32,
// which gives x = -2 and r = 0. The vectors and the result live on the master; other nodes only
// help with the product, but must call this too.
void opt_model_hessian_solve(double* x, const double* b, const double* xyz, const int32_t* atomic_number,
                             double shift, double tolerance, int32_t natom, int32_t limit) {
  const ModelTerms terms(xyz, atomic_number, natom);
  const bool master = run_state.master != 0;
  const int32_t n3 = 3 * natom;
  Vec r(n3, 0.0), p(n3, 0.0), q(n3, 0.0), p_prev(n3), q_prev(n3);
  if (master) {
    std::copy(b, b + n3, r.begin());
    vec_fill(x, 0.0, n3);
  }
  double F_prev = 0.0;
  for (int32_t i = 0; i < limit; ++i) {
    if (master) {
      // Makes the new direction conjugate to the last one: q_prev is the matrix times p_prev, so p
      // . q_prev / F_prev is the part to remove.
      p = r;
      if (i > 0 && F_prev != 0.0)
        vec_axpy(p.data(), p_prev.data(), -vec_dot(p.data(), q_prev.data(), n3) / F_prev, n3);
    }
    terms.product(q.data(), p.data(), shift, 1);
    int32_t converged = 0;
    if (master) {
      const double M = vec_dot(p.data(), r.data(), n3), F = vec_dot(p.data(), q.data(), n3);
      // Without positive curvature alpha and d stay zero and the loop counts as converged, which
      // also ends a solve with b = 0 in the first round.
      const double alpha = F > 0.0 ? -M / F : 0.0;
      vec_axpy(x, p.data(), alpha, n3);
      vec_axpy(r.data(), q.data(), alpha, n3);
      p_prev = p;
      q_prev = q;
      F_prev = F;
      const double g = vec_max_block_norm(r.data(), n3, 3);
      const double d = F > 0.0 ? std::fabs(alpha) * vec_max_block_norm(p.data(), n3, 3) : 0.0;
      converged = d <= tolerance ? 1 : 0;
      if (converged || i + 1 == limit) {
        std::printf("i=%4d%c g=%14.12lf d=%14.12lf\n", i, converged ? '+' : ':', g, d);
        std::fflush(stdout);
      }
    }
    // All nodes must leave the loop in the same round, or some would wait in the next product.
    msg_transfer(&converged, 1, 1, 0, 'b');
    if (converged) break;
  }
}

void opt_task_opt_n1(void (*evaluate)(int32_t level)) {
  const bool master = run_state.master != 0;
  Molecule* mol = mol_read(1, "Molecule");
  const int32_t N = mol->natom, n3 = 3 * N;
  int32_t function = 0, steps[2] = {5 * n3, 8}, fragment = 0, model = 0, print = 1, ncon = 0;
  InternalCoordinate* list = nullptr;
  double* targets = nullptr;
  double delta = 0.001, tolerance = 1e-6, trust = 1.0, h0 = 1.0;
  int32_t first = 0, last = -1;  // atoms of the fixed fragment
  if (master) {
    ncon = icoord_read_coordinate_group(nullptr, &list, &targets, nullptr, nullptr, mol->xyz, N, "geometry", "",
                                        "fix", "value", "", "");
    steps[0] = 5 * (n3 - ncon);
    if (inp_read_group(stdin, "optimize",
                       {{"function", 1, 1, &function},
                        {"delta", 2, 1, &delta},
                        {"tolerance", 2, 1, &tolerance, 0, kMaxGeometryTolerance},
                        {"trust", 2, 1, &trust},
                        {"steps", 1, 2, steps},
                        {"fragment", 1, 1, &fragment, 0, static_cast<double>(mol->nfrag)},
                        {"model", 1, 1, &model},
                        {"h0", 2, 1, &h0},
                        {"print", 1, 1, &print}}) != 0)
      run_fatal_stop();
    delta = std::fabs(delta);
    if (steps[0] < 1) steps[0] = 1;
    if (steps[1] < 1) steps[1] = 1;
    std::printf("\n\n Optimize: f=%s tol=%12.10lf Nit=%d,%d h=%d\n", function ? "|g|" : "E", tolerance, steps[0],
                steps[1], model);
    if (function) std::printf(" dg=%8.6lf\n", delta);
    if (fragment > 0) {
      first = N, last = -1;
      for (int32_t a = 0; a < N; ++a)
        if (mol->fragment[a] == fragment - 1) {
          if (a < first) first = a;
          if (a > last) last = a;
        }
      std::printf(" i0=%d,%d\n", first + 1, last + 1);
    }
  }
  // Constraint iterations: tolerance 0.001 times the gradient tolerance;
  // a structure that cannot be brought onto the constraints is reported.
  const double ctol = 0.001 * tolerance;
  // Holds the result of the latest enforcement only, so at the end it speaks for the last
  // structure and not for earlier ones.
  int32_t off_constraints = 0;
  auto enforce = [&](double* y, const double* direction) {
    if (ncon == 0) return;
    off_constraints = icoord_enforce_constraints(y, direction, targets, list, n3, ncon, 1, 32, ctol);
    if (off_constraints)
      std::printf(" OPT_N1: the constrained coordinates are not reached within 32 iterations\n");
  };
  if (master) enforce(mol->xyz, nullptr);
  // These four values decide which collective calls follow, so every node needs the same ones. The
  // tolerance, fragment and constraint data steer only the master's work and are not sent.
  int32_t head[4] = {function, steps[0], steps[1], model};
  msg_transfer(head, 4, 1, 0, 'b');
  function = head[0], steps[0] = head[1], steps[1] = head[2], model = head[3];

  // g is the energy gradient, G the gradient of the minimised function; xs and Gs keep x and G
  // from the start of the current line. x is separate from mol->xyz, which gradient_at overwrites
  // with displaced structures.
  Vec x(mol->xyz, mol->xyz + n3), g(n3), G(n3), xs(n3), Gs(n3), d(n3), gp(n3), gm(n3), probe(n3);
  double E = 0.0, F = 0.0, v = h0, J = 1.0, I = 0.0, gs = 0.0, gs_prev = 0.0, alpha = 0.0, alpha_prev = 0.0;
  auto project = [&](double* w) {
    if (ncon > 0) icoord_project_constraints(w, x.data(), list, n3, ncon, ctol);
  };
  auto clear_fragment = [&](double* w) {
    if (fragment > 0)
      for (int32_t a = first; a <= last; ++a)
        if (mol->fragment[a] == fragment - 1) w[3 * a] = w[3 * a + 1] = w[3 * a + 2] = 0.0;
  };
  // One gradient at y (master), with "Molecule" written there.
  auto gradient_at = [&](const double* y, double* e, double* out) {
    // evaluate is given no structure, so the record has to be written before the call and the
    // results read after it. All nodes make the call, while y, e and out are used on the master
    // alone.
    if (master) {
      vec_copy(mol->xyz, y, n3);
      mol_write("Molecule", mol);
      if (print > 1) out_print_atomic_coordinates(mol->atomic_number, mol->xyz, N, 0);
    }
    evaluate(1);
    if (master) {
      rec_read("Energy", 0, e, 8);
      rec_read("Gradient", 0, out, 8 * static_cast<int64_t>(n3));
      project(out);
      clear_fragment(out);
    }
  };

  int32_t converged = 0, step = 0;
  for (step = 0; step < steps[0] && !converged; ++step) {
    int32_t next = 0;
    for (int32_t k = 0; !next; ++k) {
      // A line ends without moving x after its last gradient, so a later direction finds E, g and
      // G already valid and skips the evaluation.
      if (!(k == 0 && step > 0)) {
        if (master && print == 1 && k == 0) out_print_atomic_coordinates(mol->atomic_number, x.data(), N, 0);
        gradient_at(x.data(), &E, g.data());
        if (function) {
          double c = 100.0, ge = 0.0;
          if (master) {
            ge = vec_max_block_norm(g.data(), n3, 3);
            F = vec_dot(g.data(), g.data(), n3);
            // Scales the displacement so that the atom with the largest gradient moves by delta:
            // 0.001 / 0.02 gives c = 0.05. For very small gradients the cap of 100 takes over.
            c = ge > 0.0 ? std::fmin(delta / ge, 100.0) : 100.0;
            std::printf(" cg=%10.6lf dg=%8.6lf\n", c, c * ge);
            for (int32_t i = 0; i < n3; ++i) probe[i] = x[i] + c * g[i];
          }
          double unused;
          gradient_at(probe.data(), &unused, gp.data());
          if (master)
            for (int32_t i = 0; i < n3; ++i) probe[i] = x[i] - c * g[i];
          gradient_at(probe.data(), &unused, gm.data());
          if (master) {
            // The gradient of |g|^2 is 2 H g, with H the Hessian of the energy, and (gp - gm) /
            // (2c) approximates H g, so the factors of 2 cancel.
            for (int32_t i = 0; i < n3; ++i) G[i] = (gp[i] - gm[i]) / c;
            project(G.data());
            clear_fragment(G.data());
            // The last probe left a displaced structure in the record, so x is put back.
            vec_copy(mol->xyz, x.data(), n3);
            mol_write("Molecule", mol);
          }
        } else if (master) {
          F = E;
          G = g;
        }
      }
      if (master) {
        const double norm = vec_max_block_norm(G.data(), n3, 3);
        converged = norm <= tolerance ? 1 : 0;
        if (function)
          std::printf("It=%4d,%d: E=%18.10lf ge=%12.10lf F=%14.12lf g=%12.10lf%s\n", step, k, E,
                      vec_max_block_norm(g.data(), n3, 3), F, norm, converged ? " *" : "");
        else
          std::printf("It=%4d,%d: E=%18.10lf g=%12.10lf%s\n", step, k, E, norm, converged ? " *" : "");
      }
      msg_transfer(&converged, 1, 1, 0, 'b');
      if (converged) break;

      if (k == 0) {
        // A new direction, preconditioned and conjugated.
        Vec pre(n3);
        if (model) opt_model_hessian_solve(pre.data(), G.data(), x.data(), mol->atomic_number, kModelShift,
                                           0.01 * tolerance, N, kModelIterations);
        if (master) {
          // The solve returns -(H + sI)^-1 G; the direction follows G.
          if (model)
            for (int32_t i = 0; i < n3; ++i) d[i] = -pre[i];
          else
            d = G;
          if (step > 0) {
            Vec s(n3), y(n3);
            for (int32_t i = 0; i < n3; ++i) s[i] = x[i] - xs[i], y[i] = G[i] - Gs[i];
            const double sy = vec_dot(s.data(), y.data(), n3), gg = vec_dot(Gs.data(), Gs.data(), n3);
            std::printf("dy=%20.15lf %20.15lf\n", sy, gg);
            // With D = s . y the new d satisfies d . y = 0. If the curvature along the last line
            // was not positive, the squared norm of the old gradient takes its place as divisor.
            const double D = sy > 0.0 ? sy : gg;
            vec_axpy(d.data(), s.data(), -vec_dot(d.data(), y.data(), n3) / D, n3);
          }
          // The model solve couples the atoms, so fixed ones can pick up components; they are
          // cleared before d is normalised.
          clear_fragment(d.data());
          vec_scale(d.data(), 1.0 / std::sqrt(vec_dot(d.data(), d.data(), n3)), n3);
          J = vec_max_block_norm(d.data(), n3, 3);
        }
        if (model) {
          Vec Hd(n3);
          opt_model_hessian_product(Hd.data(), d.data(), x.data(), mol->atomic_number, kModelShift, N, 1);
          if (master) v = vec_dot(d.data(), Hd.data(), n3);
        } else if (step == 0) {
          v = h0;
        }
        if (master) {
          // Saved only now, because the conjugation above still needed the values of the previous
          // line.
          xs = x;
          Gs = G;
          alpha = 0.0;
          gs = vec_dot(d.data(), G.data(), n3);
        }
      } else if (master) {
        gs_prev = gs;
        gs = vec_dot(d.data(), G.data(), n3);
        // Secant estimate of the curvature: if the slope falls from 0.04 to 0.01 over a step of
        // -0.1, v is 0.3 and the next step is about -0.033.
        v = (gs - gs_prev) / (alpha - alpha_prev);
      }

      // The step along d.
      if (master) {
        // A negative curvature is taken by its size and a tiny one is raised, so h runs against
        // the slope: gs = 0.5 and v = 0.1 give h = -5. With J = 0.5 and trust = 1 an atom would
        // move by 2.5 bohr, so h becomes -2.
        v = std::fmax(std::fabs(v), 1e-5);
        double h = -gs / v;
        if (std::fabs(h) * J > trust) h = (h > 0.0 ? trust : -trust) / J;
        // Fixed at the start of the line: the slope must fall to an eighth of its first value and
        // also to the gradient tolerance. The test k > 0 below keeps a small first slope from
        // ending the line before a step is made.
        if (k == 0) I = std::fmin(tolerance, std::fabs(gs) / 8.0);
        const bool line_done = std::fabs(gs) <= I;
        std::printf("gs=%11.8lf hs=%11.8lf ds=%11.8lf%s\n", gs, v, h, line_done ? " *" : "");
        if (k > 0 && line_done) {
          next = 1;
        } else if (k + 1 >= steps[1]) {
          next = 1;
        } else {
          alpha_prev = alpha;
          alpha += h;
          vec_axpy(x.data(), d.data(), h, n3);
          enforce(x.data(), d.data());
        }
      }
      msg_transfer(&next, 1, 1, 0, 'b');
    }
    if (master && converged) std::printf("\n CONVERGED in %d steps\n\n", step);
  }

  if (master) {
    vec_copy(mol->xyz, x.data(), n3);
    mol_write("Molecule", mol);
    if (print > 0) out_print_atomic_coordinates(mol->atomic_number, mol->xyz, N, 0);
    // A small gradient does not count when the last structure missed its constraints; the run then
    // ends as not converged.
    if (converged && off_constraints) {
      converged = 0;
      std::printf("\n OPT_N1: the last structure does not satisfy its constraints\n");
    }
    if (converged) {
      mol_write_input_group(stdout, mol, "MOL>", 1);
      std::printf("MOL> Energy = %17.10lf\n", E);
    } else {
      std::printf("\n OPT_N1 NOT CONVERGED in %d directions: the last structure is kept (energy %17.10lf)\n",
                  steps[0], E);
    }
  }
  mem_release(mol);
  // Sent again because the master may just have withdrawn convergence, so that all nodes return or
  // stop together. The last structure is already in the record and outlives a failed search.
  msg_transfer(&converged, 1, 1, 0, 'b');
  if (!converged) run_fatal_stop();
}

}  // namespace kelvane
