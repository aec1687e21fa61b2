// Outputs of one evaluation and their central-difference derivatives with
// respect to the fitted parameters.
#include "qmmodel/parameter_derivatives.h"

#include "linalg/vector.h"
#include "molecule/molecule.h"
#include "qmmodel/evaluator.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Where each output lives in one result set, and its length.
struct Sizes {
  // A length of zero marks an output that is not wanted; lay_out_set and evaluate turn most of
  // these into null pointers.
  int64_t gradient = 0, dipole_derivatives = 0, hessian = 0, matrices = 0, bonds = 0, points = 0;
  // These two are parts of matrices, kept apart only to find offsets within it, so total() must
  // not add them again.
  int64_t fock = 0, density = 0;
  // The 1 is the energy and the 10 the properties. This sum must match the steps in lay_out_set,
  // as it sizes the scratch sets.
  int64_t total() const { return 1 + gradient + dipole_derivatives + hessian + 10 + matrices + bonds + points; }
};

Sizes sizes_of(const QmParameterOutputs& out, const QmParameterRequest& in) {
  Sizes s;
  const int64_t N = in.molecule->natom, n3 = 3 * N;
  s.gradient = n3;
  s.dipole_derivatives = out.dipole_derivatives != nullptr ? 3 * n3 : 0;
  // Packed lower triangle: two atoms give n3 = 6 and 21 elements.
  s.hessian = out.hessian != nullptr ? n3 * (n3 + 1) / 2 : 0;
  // An open-shell request doubles the Fock length for two matrices, and a requested density takes
  // the same length as the Fock part.
  s.fock = int64_t{in.fock_length} * (in.closed != 0 ? 1 : 2);
  s.density = in.density != 0 ? s.fock : 0;
  s.matrices = s.fock + s.density + in.two_electron_length + in.one_centre_length;
  s.bonds = out.bond_indices != nullptr ? N * (N - 1) / 2 : 0;
  s.points = in.point_count;
  return s;
}

// One result set: energy, gradient, dipole derivatives, Hessian, the 10
// properties, the matrices, bond indices, point values, one after another.
struct Set {
  double *energy, *gradient, *dipole_derivatives, *hessian, *properties, *matrices, *bonds, *points;
};

Set lay_out_set(double* p, const Sizes& s) {
  Set r;
  r.energy = p, p += 1;
  r.gradient = p, p += s.gradient;
  // A missing part has length zero, so advancing past it leaves the next part in the right place.
  r.dipole_derivatives = s.dipole_derivatives > 0 ? p : nullptr, p += s.dipole_derivatives;
  r.hessian = s.hessian > 0 ? p : nullptr, p += s.hessian;
  r.properties = p, p += 10;
  r.matrices = p, p += s.matrices;
  r.bonds = s.bonds > 0 ? p : nullptr, p += s.bonds;
  r.points = p;
  return r;
}

// Runs one evaluation with its results in the set r and returns the convergence flag, 0 for
// success. The set may be the caller's outputs or scratch, so both follow the same inner offsets.
int32_t evaluate(const Set& r, const Sizes& s, const QmParameterRequest& in, int32_t print) {
  const Molecule* mol = in.molecule;
  int32_t flag = 0;
  QmEvalOutputs out;
  out.gradient = r.gradient;
  out.dipole = r.properties;
  out.hessian = r.hessian;
  out.dipole_derivatives = r.dipole_derivatives;
  // The ten properties are the dipole at 0 to 2, the polarizability from 3 and the population
  // value at 9.
  out.polarizability = in.polarizability != 0 ? r.properties + 3 : nullptr;
  out.population = r.properties + 9;
  out.point_values = s.points > 0 ? r.points : nullptr;
  // Within matrices the order is Fock, density, two-electron, one-centre; each offset is the sum
  // of the lengths before it.
  out.fock = s.fock > 0 ? r.matrices : nullptr;
  out.density = s.density > 0 ? r.matrices + s.fock : nullptr;
  out.two_electron = in.two_electron_length > 0 ? r.matrices + s.fock + s.density : nullptr;
  out.one_centre = in.one_centre_length > 0 ? r.matrices + s.fock + s.density + in.two_electron_length : nullptr;
  out.bond_indices = r.bonds;
  out.not_converged = &flag;
  out.fock_length = in.fock_length;
  out.two_electron_length = in.two_electron_length;
  out.one_centre_length = in.one_centre_length;
  QmEvalRequest q;
  q.xyz = mol->xyz;
  q.z = mol->atomic_number;
  q.points = in.points;
  q.occupations = in.occupations;
  q.start = in.start;
  q.n = mol->natom;
  q.charge = mol->frag_charge[0];
  q.multiplicity = mol->frag_mult[0];
  q.closed = in.closed;
  q.iterate = in.iterate;
  q.mode = in.mode;
  q.width = in.width;
  q.shift = in.shift;
  q.penalty = in.penalty;
  q.point_count = in.point_count;
  q.print = print;
  q.soft_response = in.soft_response;
  *r.energy = qm_evaluate_dense(out, q, in.data);
  return flag;
}

// Column i of every derivative array from the result set r.
void store_column(const QmParameterOutputs& out, const Set& r, const Sizes& s, int32_t i, int32_t count) {
  // The parameter index runs fastest: with count = 3, element k = 2 of parameter i = 1 goes to 2 *
  // 3 + 1 = 7. Outputs that are null on either side are skipped.
  auto column = [&](double* d, const double* v, int64_t m) {
    if (d == nullptr || v == nullptr) return;
    for (int64_t k = 0; k < m; ++k) d[k * count + i] = v[k];
  };
  out.d_energy[i] = *r.energy;
  column(out.d_gradient, r.gradient, s.gradient);
  column(out.d_dipole_derivatives, r.dipole_derivatives, s.dipole_derivatives);
  column(out.d_hessian, r.hessian, s.hessian);
  column(out.d_properties, r.properties, 10);
  column(out.d_matrices, r.matrices, s.matrices);
  column(out.d_bond_indices, r.bonds, s.bonds);
  column(out.d_point_values, r.points, s.points);
}

void clear(double* x, int64_t n) {
  if (x != nullptr && n > 0) vec_fill(x, 0.0, n);
}

}  // namespace

// The displaced evaluations change the fitted values in place through the entry pointers, although
// the request is const. Nothing else may use those values during the call, and in.data must refer
// to them for the differences to mean anything.
void qm_evaluate_parameter_derivatives(const QmParameterOutputs& out, const QmParameterRequest& in) {
  const Sizes s = sizes_of(out, in);
  const int32_t count = in.parameters.count;
  int32_t dummy = 0;
  int32_t* flag = out.not_converged != nullptr ? out.not_converged : &dummy;
  *flag = 0;
  // The first evaluation straight into the caller's outputs.
  Set first{out.energy, out.gradient, out.dipole_derivatives, out.hessian, out.properties, out.matrices,
            out.bond_indices, out.point_values};
  *first.energy = 0.0;
  // Clearing first means that anything the evaluation leaves unwritten reads as zero.
  clear(first.gradient, s.gradient);
  clear(first.dipole_derivatives, s.dipole_derivatives);
  clear(first.hessian, s.hessian);
  clear(first.properties, 10);
  clear(first.matrices, s.matrices);
  clear(first.bonds, s.bonds);
  clear(first.points, s.points);
  *flag = evaluate(first, s, in, in.print);
  // The energy derivative array is the switch for the whole derivative part; without it the other
  // derivative arrays are not touched.
  if (out.d_energy == nullptr) return;
  clear(out.d_energy, count);
  clear(out.d_gradient, s.gradient * count);
  clear(out.d_dipole_derivatives, s.dipole_derivatives * count);
  clear(out.d_hessian, s.hessian * count);
  clear(out.d_properties, 10 * int64_t{count});
  clear(out.d_matrices, s.matrices * count);
  clear(out.d_bond_indices, s.bonds * count);
  clear(out.d_point_values, s.points * count);
  // If the reference evaluation did not converge, the derivatives stay at the zeros just written.
  if (*flag != 0 || count < 1) return;

  const QmFittedParameters& p = in.parameters;
  const int64_t length = s.total();
  // One allocation holds both displaced sets, the plus set in the first half and the minus set in
  // the second.
  double* block = mem_take<double>(2 * length);
  const Set plus = lay_out_set(block, s), minus = lay_out_set(block + length, s);
  constexpr double kStep = 1e-4;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t g = p.groups[i];
    // Consecutive start pointers bound the entry list of a group, so starts needs one more pointer
    // after the last group.
    const int32_t* begin = p.starts[g];
    const int32_t* end = p.starts[g + 1];
    const int64_t entries = end - begin;
    // The values of the group as they were, restored exactly afterwards.
    double* saved = mem_take<double>(entries > 0 ? entries : 1);
    for (int64_t k = 0; k < entries; ++k) saved[k] = *p.entries[begin[k]].value;
    auto displace = [&](double step) {
      for (int64_t k = 0; k < entries; ++k) {
        // Entries whose sign is not positive move against the step. Each value is computed from
        // the saved one, so 2.0 becomes 2.0001 and then 1.9999 without building up steps.
        const int32_t e = begin[k];
        *p.entries[e].value = saved[k] + (p.signs[e] > 0 ? step : -step);
      }
    };
    displace(kStep);
    vec_fill(block, 0.0, length);
    const int32_t up = evaluate(plus, s, in, 0);
    displace(-kStep);
    vec_fill(block + length, 0.0, length);
    const int32_t down = evaluate(minus, s, in, 0);
    // The values go back before the next parameter is handled, so only one group is displaced at a
    // time, even after a failed evaluation.
    for (int64_t k = 0; k < entries; ++k) *p.entries[begin[k]].value = saved[k];
    mem_release(saved);
    // A failure in either displaced evaluation flags the whole call, but the column is still
    // stored and the loop goes on.
    if (up != 0 || down != 0) *flag = 1;
    // Central difference, (plus - minus)/(2 h), with a factor of 5000: values of 1.0003 and 1.0001
    // give 2. The result overwrites the first half, which is why the plus set is then stored as
    // the derivative column.
    for (int64_t k = 0; k < length; ++k) block[k] = (block[k] - block[length + k]) * (0.5 / kStep);
    store_column(out, plus, s, i, count);
  }
  mem_release(block);
}

}  // namespace kelvane
