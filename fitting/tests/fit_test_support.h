// A synthetic fit for tests, the library probe and the benchmark: molecule i
// (one hydrogen atom) has the energy u + 0.05 u^2 and the dipole x s, with
// u = sum_j c_ij p_j and s = sum_j d_ij p_j over fixed pseudo-random c and
// d; the references are the values at p*, so the fit ends at F = 0.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fitting/objective.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace fit_support {

// Builds a complete FitRun in memory around an analytic model, so fitting code can run on a
// problem whose answer is known. SyntheticFit fills the coefficient tables, computes the
// references by calling evaluate at the optimum, and then moves the parameters away from it. The
// run holds pointers into the same object: run.model refers to model, and each entry's address
// refers to an element of model.value. Writing a parameter through its entry therefore changes
// what evaluate returns next, and a SyntheticFit has to stay where it was constructed while its
// run is in use.
struct SyntheticModel {
  int32_t m = 0, n = 0;
  std::vector<double> value, c, d;
};

// Keeps the fractional part of a scaled sine and shifts it, so the result lies in [-0.5, 0.5). It
// depends only on the arguments, so each construction gives the same model; salt separates the c
// table (1) from the d table (2).
inline double coefficient(int32_t i, int32_t j, int32_t salt) {
  const double x = std::sin(12.9898 * (i + 1) + 78.233 * (j + 1) + 37.719 * salt) * 43758.5453;
  return x - std::floor(x) - 0.5;
}

// Always writes the values; a null rows asks for nothing more. For u = 2 the energy is 2 + 0.05 *
// 4 = 2.2.
inline int32_t evaluate(FitRun& run, int32_t i, const FitBlocks& values, const FitBlocks* rows,
                        const int32_t* active, int32_t na) {
  auto* s = static_cast<SyntheticModel*>(run.model);
  const double* c = &s->c[static_cast<size_t>(i) * s->n];
  const double* d = &s->d[static_cast<size_t>(i) * s->n];
  double u = 0.0, v = 0.0;
  for (int32_t j = 0; j < s->n; ++j) {
    u += c[j] * s->value[j];
    v += d[j] * s->value[j];
  }
  *values.energy = u + 0.05 * u * u;
  values.electric[0] = v;
  if (!rows) return 0;
  // Column k belongs to parameter active[k], so the rows are packed over the active parameters.
  // The energy factor is the derivative of u + 0.05 u^2, for example 1.2 at u = 2.
  for (int32_t k = 0; k < na; ++k) {
    rows->energy[k] = c[active[k]] * (1.0 + 0.1 * u);
    rows->electric[k] = d[active[k]];
  }
  return 0;
}

// The caller owns the returned image and must release it with std::free, not mem_release.
inline Molecule* hydrogen_atom() {
  // The static initializer makes this call once per process, ahead of the first mem_take below.
  static bool pool = (mem_hook(nullptr, int64_t{1} << 24, 0), true);
  (void)pool;
  auto* in = mem_take<MoleculeInputAtom>(1);
  std::memset(in, 0, sizeof(MoleculeInputAtom));
  in->atomic_number = 1;
  in->frag_mult = 2;
  for (int32_t& k : in->conn_index) k = -1;
  Molecule* m = mol_build_record(in, 1, 1);
  auto* copy = static_cast<Molecule*>(std::malloc(m->size));
  std::memcpy(copy, m, m->size);
  // The byte copy still carries the pointers of m, so they are set for the new block before the
  // copy is used.
  mol_fix_pointers(copy);
  mem_release(m);
  return copy;
}

// A fit of m molecules and n parameters with the optimum p*_j = 0.3 + 0.01 j;
// the model starts at p* + 0.05. reference: K values.
struct SyntheticFit {
  FitRun run;
  SyntheticModel model;
  std::vector<double> reference, start;
  SyntheticFit(int32_t m, int32_t n) {
    model.m = m;
    model.n = n;
    model.value.resize(n);
    model.c.resize(static_cast<size_t>(m) * n);
    model.d.resize(model.c.size());
    for (int32_t i = 0; i < m; ++i)
      for (int32_t j = 0; j < n; ++j) {
        model.c[static_cast<size_t>(i) * n + j] = coefficient(i, j, 1);
        model.d[static_cast<size_t>(i) * n + j] = coefficient(i, j, 2);
      }
    run.molecules = m;
    run.parameters = run.entry_count = n;
    run.print = -2;
    run.entries.resize(n);
    run.indices.resize(n);
    run.offsets.resize(n + 1);
    run.members.resize(n);
    for (int32_t j = 0; j < n; ++j) {
      std::snprintf(run.entries[j].name, sizeof run.entries[j].name, "p%d", j + 1);
      // The address stays valid because model.value already has its final size and is not resized
      // afterwards.
      run.entries[j].address = &model.value[j];
      for (int32_t& e : run.entries[j].elements) e = -1;
      // Indices count from 1, while offsets and members count from 0. With no ties, list j holds
      // just entry j.
      run.indices[j] = j + 1;
      run.offsets[j] = run.members[j] = j;
    }
    run.offsets[n] = n;
    run.model = &model;
    run.evaluate = evaluate;
    run.names.assign(static_cast<size_t>(m) * kFitTextWidth, 0);
    run.training.assign(m, par_default_training_molecule());
    run.references.resize(m);
    run.slice_offsets.assign(m + 1, 0);
    // The optimum must be in place before the molecule loop, because evaluate reads model.value to
    // make the references.
    for (int32_t j = 0; j < n; ++j) model.value[j] = 0.3 + 0.01 * j;
    for (int32_t i = 0; i < m; ++i) {
      std::snprintf(&run.names[static_cast<size_t>(i) * kFitTextWidth], kFitTextWidth, "s%d", i + 1);
      run.structures.push_back(hydrogen_atom());
      ReferenceData& r = run.references[i];
      r.atom_count = 1;
      r.gradient.assign(3, 0.0);
      r.multipoles.assign(16, 0.0);
      double e[14] = {};
      FitBlocks b{};
      // This call points the blocks of b into e, which is why the energy can be read back from
      // e[0] after evaluate.
      par_lay_out_residuals(&b, e, r, 1, 0, 0, "");
      evaluate(run, i, b, nullptr, nullptr, 0);
      r.energy = e[0];
      r.dipole[0] = b.electric[0];
      run.training[i].weights[0] = 1.0;
      run.training[i].weights[2] = 0.5;
      // With null blocks the call only returns the number of residuals. The running sum makes
      // slice i the range from slice_offsets[i] up to slice_offsets[i + 1], and the last offset is
      // K.
      run.slice_offsets[i + 1] = run.slice_offsets[i] + par_lay_out_residuals(nullptr, nullptr, r, 1, 0, 0, "");
    }
    start.resize(n);
    for (int32_t j = 0; j < n; ++j) start[j] = model.value[j] = 0.35 + 0.01 * j;
    run.reaction_coefficients.assign(1, 0.0);
    run.reaction_weights.assign(1, 0.0);
    run.status.assign(m, 0);
    run.times.assign(m, 0.0);
    run.active_counts.assign(m, n);
    run.t2_estimates.assign(m, 2.0 * n + 1.0);
    run.assignment[0].assign(m, 0);
    run.assignment[1].assign(m, 0);
    std::vector<double> loads(run_state.nodes), costs(m, 1.0);
    par_balance_load(loads.data(), costs.data(), run.assignment[0].data(), m, run_state.nodes);
    par_balance_load(loads.data(), costs.data(), run.assignment[1].data(), m, run_state.nodes);
    reference.assign(run.slice_offsets[m], 0.0);
    for (int32_t i = 0; i < m; ++i)
      par_copy_reference_values(reference.data() + run.slice_offsets[i], run.references[i], 0, 0);
  }
  ~SyntheticFit() {
    for (Molecule* s : run.structures) std::free(s);
  }
};

}  // namespace fit_support
}  // namespace kelvane
