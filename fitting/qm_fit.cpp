// The QM model evaluator of the fit.
#include "fitting/qm_fit.h"

#include <algorithm>
#include <vector>

#include "fitting/objective.h"
#include "linalg/vector.h"
#include "molecule/molecule.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/evaluator.h"
#include "qmmodel/parameter_derivatives.h"

namespace kelvane {

// Translates the fit's blocks, reference data and parameter lists into one request to the QM
// derivative evaluator, which writes straight into the caller's residual layout. Its convergence
// flags are then turned into the fit's status code, and derivative rows that cannot be used are
// cleared. The entries are handed over by a pointer cast, and this check compares sizes only, so
// the members of both structs must also keep the same order and types.
static_assert(sizeof(ParameterEntry) == sizeof(QmParameterEntry), "parameter entries of the fit and the QM model");

int32_t qm_evaluate_for_fit(const FitBlocks& values, const FitBlocks* rows, int64_t row_count, const Molecule* m,
                            const ReferenceData& ref, const TrainingMolecule& t, QmData* data,
                            const ParameterEntry* entries, const int32_t* indices, const int32_t* offsets,
                            const int32_t* members, int32_t parameter_count, const int32_t* active,
                            int32_t active_count, int32_t mbf_level, int32_t print) {
  const int32_t c = ref.mbf_count;
  // All MBF inputs and outputs hang on this one flag, so a molecule without MBF data passes null
  // pointers and zero lengths together.
  const bool mbf = mbf_level >= 1 && c > 0 && values.mbf != nullptr;
  // Packed sizes: c = 4 functions give 10 pairs and 55 pairs of pairs.
  const int64_t pairs = int64_t{c} * (c + 1) / 2, supers = pairs * (pairs + 1) / 2;

  std::vector<const int32_t*> starts(parameter_count + 1);
  // The evaluator takes pointers instead of offsets. The extra last element marks the end of the
  // final parameter's entries.
  for (int32_t j = 0; j <= parameter_count; ++j) starts[j] = members + offsets[j];

  QmParameterOutputs out;
  int32_t not_converged = 0;
  out.energy = values.energy;
  out.gradient = values.gradient;
  out.dipole_derivatives = values.dipole_derivatives;
  out.hessian = values.hessian;
  out.properties = values.electric;
  out.matrices = mbf ? values.mbf : nullptr;
  out.bond_indices = values.bond_orders;
  out.point_values = values.points;
  out.not_converged = &not_converged;
  // Without an energy row the derivative outputs keep their defaults, and the call yields values
  // only.
  if (rows && rows->energy) {
    out.d_energy = rows->energy;
    out.d_gradient = rows->gradient;
    out.d_dipole_derivatives = rows->dipole_derivatives;
    out.d_hessian = rows->hessian;
    out.d_properties = rows->electric;
    out.d_matrices = mbf ? rows->mbf : nullptr;
    out.d_bond_indices = rows->bond_orders;
    out.d_point_values = rows->points;
  }

  QmParameterRequest in;
  in.molecule = m;
  in.points = ref.point_coordinates.data();
  in.point_count = ref.point_count;
  // Occupations that are all zero count as not given, and the evaluator then receives null.
  const bool occupied = mbf && !ref.mbf_o.empty() && vec_max_abs(ref.mbf_o.data(), c) > 0.0;
  in.occupations = occupied ? ref.mbf_o.data() : nullptr;
  in.start = mbf ? ref.mbf_vectors.data() : nullptr;
  in.data = data;
  in.parameters.entries = reinterpret_cast<const QmParameterEntry*>(entries);
  in.parameters.signs = indices;
  in.parameters.starts = starts.data();
  // Only the active parameters are differentiated, and column i of the rows belongs to parameter
  // active[i].
  in.parameters.groups = active;
  in.parameters.count = active_count;
  in.fock_length = mbf ? static_cast<int32_t>(pairs) : 0;
  in.density = mbf && mbf_level == 2 ? 1 : 0;
  in.two_electron_length = mbf && ref.mbf_r_count > 0 ? static_cast<int32_t>(supers) : 0;
  in.one_centre_length = mbf && ref.mbf_z_count > 0 ? static_cast<int32_t>(supers) : 0;
  // The MBF data say whether the spins share their orbitals; without them
  // the multiplicity does.
  in.closed = mbf ? ref.restricted : (m->frag_mult[0] <= 1 ? 1 : 0);
  in.iterate = t.scf_count;
  in.mode = ref.mbf_kw;
  in.width = ref.mbf_ew > 0.0 ? ref.mbf_ew : 0.25;
  in.shift = ref.mbf_q;
  in.penalty = t.scf_value;
  in.print = print;
  // A structure that a trial point leaves without a defined orbital
  // response is reported to the fit, which rejects the point, rather than
  // stopping the run.
  in.soft_response = 1;
  // A molecule whose polarizability has no weight does not need it.
  in.polarizability = t.weights[kFitWeightPolarizability] != 0.0 ? 1 : 0;
  qm_evaluate_parameter_derivatives(out, in);
  if (not_converged == 0) return 0;
  // One fill starting at the energy block clears every row, which relies on energy being the first
  // block and the others following it without gaps.
  if (rows && rows->energy && active_count > 0) vec_fill(rows->energy, 0.0, row_count * active_count);
  // The flags are bits, so the undefined response is tested by mask and takes precedence over
  // plain non-convergence.
  return (not_converged & kQmResponseUndefined) != 0 ? kFitStatusUndefined : 1;
}

// The null arguments skip the layout arrays, leaving just the two counts to be returned.
void qm_fit_molecule_sizes(int32_t* electrons, int32_t* functions, const Molecule* m, const QmData* data) {
  qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, functions, nullptr, nullptr, electrons, m->atomic_number, data,
                   m->natom);
}

}  // namespace kelvane
