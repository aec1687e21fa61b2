// The MM0 entry: dispatch to the model variants, theory "MM0" of the energy
// engine, the finite-difference derivative checks and task "MM0DIMER".
#include "mm/mm0.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "linalg/print.h"
#include "linalg/vector.h"
#include "mm/coverage.h"
#include "mm/mm0_data.h"
#include "mm/mm0_full.h"
#include "mm/mm0_parallel.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Used for coordinates, field components and fit parameters alike. The factor 5000.0 in the two
// difference formulas below is 1 / (2 * 1e-4), written out as a number, so it must change together
// with this step.
constexpr double kStep = 1e-4;


// Stops the run when a result that is about to be written is not finite.
void require_finite(const double* x, int64_t n, const char* name) {
  // Stops at the first bad element, whose index and value go into the message. An empty array
  // passes.
  for (int64_t i = 0; i < n; ++i)
    if (!std::isfinite(x[i])) {
      std::printf("\n MM0: the %s is not finite (element %lld is %g); nothing is written. Check the model "
                  "parameters and the structure (coincident atoms?)\n",
                  name, static_cast<long long>(i), x[i]);
      run_fatal_stop();
    }
}

}  // namespace

// Chooses the variant by `eq` alone and does no computing itself. The variants take different
// subsets of the arguments: the harmonic one gets no field, and only the full model gets
// `c6_sum_out`. An output that is not handed on keeps whatever the caller had in it, so callers
// that read it must set it first.
void mm0_evaluate(double* energy_out, double* dipole_out, double* gradient_out, double* polarizability_out,
                  double* dipole_derivatives_out, double* hessian_out, double* c6_sum_out,
                  double* esp_values_out, double* esp_response_out, const double* esp_points,
                  double* multipoles_out, double* pair_values_out, const double* field,
                  const double* coordinates, const int32_t* atomic_numbers, const char* type_names,
                  const int32_t* bond_partners, const int32_t* bond_values, const Mm0Data* model,
                  int32_t total_charge, int32_t bond_slots, int32_t atom_count, int32_t esp_count,
                  int32_t print_flag) {
  switch (model->eq) {
    case kMm0FullModel:
      mm0_evaluate_full_model(energy_out, dipole_out, gradient_out, polarizability_out, dipole_derivatives_out,
                              hessian_out, esp_values_out, esp_response_out, esp_points, multipoles_out, c6_sum_out,
                              field, coordinates, atomic_numbers, type_names, bond_partners, bond_values, model,
                              bond_slots, atom_count, esp_count, print_flag);
      return;
    case kMm0PairModel:
      mm0_evaluate_pair_model(energy_out, dipole_out, gradient_out, polarizability_out, dipole_derivatives_out,
                              hessian_out, esp_values_out, esp_response_out, esp_points, multipoles_out,
                              pair_values_out, field, coordinates, atomic_numbers, type_names, bond_partners,
                              bond_values, model, total_charge, bond_slots, atom_count, esp_count, print_flag);
      return;
    case kMm0ChargeModel:
      mm0_evaluate_charge_model(energy_out, dipole_out, gradient_out, polarizability_out, dipole_derivatives_out,
                                hessian_out, esp_values_out, esp_response_out, esp_points, field, coordinates,
                                atomic_numbers, model, total_charge, atom_count, esp_count, print_flag);
      return;
    case kMm0HarmonicModel:
      mm0_evaluate_harmonic_model(energy_out, dipole_out, gradient_out, polarizability_out,
                                  dipole_derivatives_out, hessian_out, coordinates, atomic_numbers, model,
                                  atom_count, print_flag);
      return;
    default:
      (void)esp_values_out, (void)esp_response_out, (void)esp_points, (void)multipoles_out, (void)esp_count;
      mm0_evaluate_general_model(energy_out, dipole_out, gradient_out, polarizability_out, dipole_derivatives_out,
                                 hessian_out, field, coordinates, atomic_numbers, type_names, bond_partners,
                                 bond_values, model, total_charge, bond_slots, atom_count, print_flag);
      return;
  }
}

void mm0_run_theory(int32_t level, int32_t mode) {
  if (mode != 0 && mode != 2) {
    std::printf("\n MM0: evaluation mode %d? (0 for theory MM0, 2 for MM0_N2)\n", mode);
    run_fatal_stop();
  }
  // In this mode all nodes take part in the evaluation, so each needs the molecule and the model
  // record. Only the master reads the record; the transfer passes it on before the coverage check
  // and the parallel call. The mode 0 path below evaluates on the master alone.
  if (mode == 2) {
    if (level >= 2) {
      std::printf("\n MM0: theory MM0_N2 has no analytic Hessian (use theory MM0)\n");
      run_fatal_stop();
    }
    Molecule* mol = mol_read(1, "Molecule");
    Mm0Data* model = mem_take<Mm0Data>(1);
    if (run_state.master) rec_read("mm0data", 0, model, sizeof *model);
    msg_transfer(model, static_cast<int32_t>(sizeof *model), 0, 0, 'b');
    mm0_check_coverage(mol, model);
    const int32_t n = mol->natom;
    const int64_t n3 = 3 * static_cast<int64_t>(n);
    double energy = 0.0;
    // At least one element is requested, so a molecule without atoms does not lead to a request of
    // size zero.
    double* gradient = mem_take<double>(n3 > 0 ? n3 : 1);
    mm0_evaluate_parallel(&energy, gradient, mol->xyz, mol->atomic_number, mol->type_name, mol->conn_index,
                          mol->conn_value, model, mol->conn_length, n, level);
    if (run_state.master) {
      require_finite(&energy, 1, "energy");
      require_finite(gradient, n3, "gradient");
      if (level == 0) std::printf(" E=%13.10lf\n", energy);
      rec_write("Energy", 0, &energy, 8);
      rec_write("Gradient", 0, gradient, 8 * n3);
      // A missing record is created with length 0, and `gradient` only serves as an address since
      // no bytes are written. An existing record stays as it is, so a gradient run does not wipe
      // an earlier Hessian.
      if (!rec_exists("Hessian")) rec_write("Hessian", 0, gradient, 0);
      if (!rec_exists("DipoleX")) rec_write("DipoleX", 0, gradient, 0);
    }
    mem_release(gradient);
    mem_release(model);
    mem_release(mol);
    return;
  }
  Molecule* mol = mol_read(0, "Molecule");
  Mm0Data* model = mem_take<Mm0Data>(1);
  if (run_state.master) rec_read("mm0data", 0, model, sizeof *model);
  // The other nodes give back their model buffer and leave here; all that follows in this mode,
  // including the writing of records, happens on the master.
  if (!run_state.master) {
    mem_release(model);
    return;
  }
  // The test comes before any evaluation because this variant returns zeros for the coordinate
  // derivatives, which would otherwise be recorded as if they were a real gradient or Hessian.
  if (model->eq == kMm0ChargeModel && level >= 1) {
    std::printf("\n MM0: the charge model (model eq 8) gives energies only: its charges depend on the geometry "
                "but are not differentiated, so it has no gradient or Hessian\n");
    run_fatal_stop();
  }
  mm0_check_coverage(mol, model);
  const int32_t n = mol->natom;
  const int64_t n3 = 3 * static_cast<int64_t>(n), packed = n3 * (n3 + 1) / 2;
  double field[3] = {};
  rec_read("field", 0, field, sizeof field);
  double energy = 0.0, dipole[3] = {};
  const int32_t charge = mol->frag_charge[0];
  if (level < 2) {
    double* gradient = mem_take<double>(n3 > 0 ? n3 : 1);
    // The harmonic model prints its Hessian and eigen-analysis at level 0, so
    // it is given a Hessian there (not written).
    const bool show = level == 0 && model->eq == kMm0HarmonicModel;
    double* shown = show ? mem_take<double>(packed > 0 ? packed : 1) : nullptr;
    // The gradient is computed and written at level 0 as well. `shown` is null except in the
    // harmonic case, and a null Hessian pointer means that output is not wanted. The last argument
    // turns printing on at level 0 only.
    mm0_evaluate(&energy, dipole, gradient, nullptr, nullptr, shown, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, field, mol->xyz, mol->atomic_number, mol->type_name, mol->conn_index, mol->conn_value,
                 model, charge, mol->conn_length, n, 0, level == 0 ? 1 : 0);
    // A negative level adds the finite-difference check to the normal run; the energy, dipole and
    // gradient are still written afterwards.
    if (level < 0)
      mm0_check_derivatives(mol->xyz, field, mol->atomic_number, mol->type_name, mol->conn_index, mol->conn_value,
                            model, charge, n, mol->conn_length);
    // All results are tested before the first write, so a bad gradient cannot leave a new energy
    // beside the records of an older structure.
    require_finite(&energy, 1, "energy");
    require_finite(dipole, 3, "dipole");
    require_finite(gradient, n3, "gradient");
    rec_write("Energy", 0, &energy, 8);
    rec_write("Dipole", 0, dipole, 24);
    rec_write("Gradient", 0, gradient, 8 * n3);
    if (!rec_exists("Hessian")) rec_write("Hessian", 0, gradient, 0);
    if (!rec_exists("DipoleX")) rec_write("DipoleX", 0, gradient, 0);
    if (shown) mem_release(shown);
    mem_release(gradient);
  } else {
    // One allocation holds the gradient, the packed Hessian and the dipole derivatives in that
    // order, so only `block` is released. For 3 atoms n3 = 9 and packed = 45: the Hessian starts
    // at 9, the dipole derivatives at 54, and the length is 9 + 45 + 27 + 1 = 82. The extra
    // element keeps the size above zero without atoms.
    double* block = mem_take<double>(n3 + packed + 3 * n3 + 1);
    double* gradient = block;
    double* hessian = gradient + n3;
    double* dipole_x = hessian + packed;
    mm0_evaluate(&energy, dipole, gradient, nullptr, dipole_x, hessian, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, field, mol->xyz, mol->atomic_number, mol->type_name, mol->conn_index, mol->conn_value,
                 model, charge, mol->conn_length, n, 0, 0);
    require_finite(&energy, 1, "energy");
    require_finite(dipole, 3, "dipole");
    require_finite(gradient, n3, "gradient");
    require_finite(hessian, packed, "Hessian");
    require_finite(dipole_x, 3 * n3, "dipole derivatives");
    rec_write("Energy", 0, &energy, 8);
    rec_write("Dipole", 0, dipole, 24);
    rec_write("Gradient", 0, gradient, 8 * n3);
    rec_write("Hessian", 0, hessian, 8 * packed);
    rec_write("DipoleX", 0, dipole_x, 8 * 3 * n3);
    mem_release(block);
  }
  mem_release(model);
  mem_release(mol);
}

// Treats the 3N coordinates and the 3 field components as one vector of n = 3N + 3 variables. The
// dipole is then the tail of the gradient, and the dipole derivatives and polarizability are the
// last three rows of one extended Hessian, so a single loop checks them all. The cost is one full
// evaluation plus 2n with energy, gradient and dipole.
void mm0_check_derivatives(const double* coordinates, const double* field, const int32_t* atomic_numbers,
                           const char* type_names, const int32_t* bond_partners, const int32_t* bond_values,
                           const Mm0Data* model, int32_t total_charge, int32_t atom_count, int32_t bond_slots,
                           double* gmax_out, double* hmax_out) {
  const int32_t N = atom_count;
  const int64_t n3 = 3 * static_cast<int64_t>(N), n = n3 + 3, packed = n * (n + 1) / 2;
  std::vector<double> x(n), g0(n), gp(n), gm(n), gn(n), H0(packed, 0.0), Hn(packed, 0.0), dx(3 * n3 + 1),
      polar(6);
  for (int64_t i = 0; i < n3; ++i) x[i] = coordinates[i];
  for (int c = 0; c < 3; ++c) x[n3 + c] = field ? field[c] : 0.0;
  // Coordinates and field are both read from `x` at each call, so changing one element of `x` is
  // enough to shift that variable. The dipole goes to g + n3, behind the coordinate gradient.
  auto evaluate = [&](double* e, double* g, double* p, double* d, double* h) {
    mm0_evaluate(e, g + n3, g, p, d, h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, x.data() + n3,
                 x.data(), atomic_numbers, type_names, bond_partners, bond_values, model, total_charge, bond_slots,
                 N, 0, 0);
  };
  double e0, ep, em;
  evaluate(&e0, g0.data(), polar.data(), dx.data(), H0.data());
  // Coordinate-field block rows and the polarizability.
  for (int c = 0; c < 3; ++c) {
    // Field variables come after all coordinates, so these are whole rows of the packed lower
    // triangle. For one atom and c = 1, row = 4 starts at 4*5/2 = 10: k = 2 fills H0[12] from
    // dx[7], and f = 1 fills H0[14] from polar[2], the yy element.
    const int64_t row = n3 + c;
    for (int64_t k = 0; k < n3; ++k) H0[row * (row + 1) / 2 + k] = dx[k * 3 + c];
    for (int f = 0; f <= c; ++f) H0[row * (row + 1) / 2 + n3 + f] = polar[c * (c + 1) / 2 + f];
  }
  for (int64_t i = 0; i < n; ++i) {
    // The saved value is put back instead of undoing the step by arithmetic, so no rounding error
    // builds up in `x` over the loop.
    const double xi = x[i];
    x[i] = xi + kStep;
    evaluate(&ep, gp.data(), nullptr, nullptr, nullptr);
    x[i] = xi - kStep;
    evaluate(&em, gm.data(), nullptr, nullptr, nullptr);
    x[i] = xi;
    // Energies give the numerical gradient, and the analytic gradients at the same two points give
    // row i of the numerical Hessian. The Hessian test therefore relies on the gradient, so look
    // at a gradient mismatch first. Only j <= i is needed for the packed triangle.
    gn[i] = (ep - em) / (2.0 * kStep);
    for (int64_t j = 0; j <= i; ++j) Hn[i * (i + 1) / 2 + j] = 5000.0 * (gp[j] - gm[j]);
    // The axis letter also fits the field components, because n3 is a multiple of 3.
    std::printf(" g%c=%13.10lf (%13.10lf)\n", "xyz"[i % 3], g0[i], g0[i] - gn[i]);
    std::fflush(stdout);
  }
  std::printf("H:\n");
  vec_print_matrix(H0.data(), static_cast<int32_t>(n), 0, 0);
  // From here `Hn` holds numerical minus analytic values, and `gn` is treated likewise below; the
  // printed matrix and both maxima are these differences.
  for (int64_t k = 0; k < packed; ++k) Hn[k] -= H0[k];
  std::printf("d:\n");
  vec_print_matrix(Hn.data(), static_cast<int32_t>(n), 0, 0);
  for (int64_t i = 0; i < n; ++i) gn[i] -= g0[i];
  const double gmax = vec_max_abs(gn.data(), n), hmax = vec_max_abs(Hn.data(), packed);
  std::printf("gmax=%14.12lf\n", gmax);
  std::printf("hmax=%14.12lf\n", hmax);
  if (gmax_out) *gmax_out = gmax;
  if (hmax_out) *hmax_out = hmax;
}

void mm0_task_dimer() {
  Molecule* mol = mol_read(0, "Molecule");
  Mm0Data* model = mem_take<Mm0Data>(1);
  if (run_state.master) rec_read("mm0data", 0, model, sizeof *model);
  msg_transfer(model, static_cast<int32_t>(sizeof *model), 0, 0, 'b');
  mem_release(model);
  if (mol) mem_release(mol);
}

// Evaluates once at the present parameters into the caller's outputs, then takes central
// differences column by column. `electric` has to point to 10 values, since addresses inside it
// are passed on: dipole at 0, polarizability at 3, c6 sum at 9. The derivative arrays are
// row-major with one column per parameter column.
void mm0_parameter_derivatives(double* energy, double* gradient, double* dipole_derivatives, double* hessian,
                               double* electric, double* esp, double* multipoles, double* pair_values,
                               double* energy_d, double* gradient_d, double* dipole_derivatives_d,
                               double* hessian_d, double* electric_d, double* esp_d, double* multipoles_d,
                               double* pair_values_d, const Molecule* molecule, Mm0Data* model,
                               const FitParameterSlot* slots, const int32_t* directions,
                               int32_t* const* group_slots, const int32_t* column_groups,
                               const double* esp_points, int32_t esp_count, int32_t esp_order, int32_t,
                               int32_t columns, int32_t print_flag) {
  const int32_t N = molecule->natom;
  const int64_t n3 = 3 * static_cast<int64_t>(N), packed = n3 * (n3 + 1) / 2;
  const int64_t esp_packed = esp_order >= 2 ? static_cast<int64_t>(esp_count) * (esp_count + 1) / 2 : 0;
  const int64_t pairs = static_cast<int64_t>(N) * (N - 1) / 2;
  auto run = [&](double* e, double* g, double* el, double* dx, double* h, double* p, double* m, double* pv,
                 int32_t print) {
    // Probe outputs are switched off by null pointers when there are no points. The packed second
    // derivatives follow directly after the esp_count values, and are asked for from order 2 on.
    mm0_evaluate(e, el, g, el + 3, dx, h, el + 9, esp_count > 0 ? p : nullptr,
                 esp_count > 0 && esp_order >= 2 ? p + esp_count : nullptr, esp_points, m, pv, nullptr,
                 molecule->xyz, molecule->atomic_number, molecule->type_name, molecule->conn_index,
                 molecule->conn_value, model, molecule->frag_charge[0], molecule->conn_length, N, esp_count, print);
  };
  run(energy, gradient, electric, dipole_derivatives, hessian, esp, multipoles, pair_values, print_flag);
  if (!energy_d) return;
  // Layout of one scratch vector: energy, 10 electric values, gradient,
  // dipole derivatives, Hessian, probe values and their second derivatives,
  // multipoles, pair values (the optional parts only when asked for).
  const int64_t o_el = 1, o_g = o_el + 10, o_dx = o_g + n3;
  // A part that is not wanted has width 0, so its offset equals that of the next part. For 2 atoms
  // with dipole derivatives and Hessian, the gradient starts at 11, the dipole derivatives at 17,
  // the Hessian at 35 and the probe values at 56.
  const int64_t o_h = o_dx + (dipole_derivatives ? 3 * n3 : 0);
  const int64_t o_p = o_h + (hessian ? packed : 0);
  const int64_t o_m = o_p + esp_count + esp_packed;
  const int64_t o_pv = o_m + (multipoles ? 16 * N : 0);
  const int64_t length = o_pv + (pair_values ? pairs : 0);
  std::vector<double> plus(length), minus(length);
  auto evaluate_into = [&](std::vector<double>& v) {
    // Needed on every call: some variants are not given all outputs, and `plus` still holds the
    // derivatives of the previous column. With zeros on both sides an output that is left
    // untouched gives a derivative of 0.
    vec_fill(v.data(), 0.0, length);
    double* b = v.data();
    run(b, b + o_g, b + o_el, dipole_derivatives ? b + o_dx : nullptr, hessian ? b + o_h : nullptr, b + o_p,
        multipoles ? b + o_m : nullptr, pair_values ? b + o_pv : nullptr, 0);
  };
  const int64_t n = columns;
  auto clear = [&](double* d, int64_t rows) {
    if (d) vec_fill(d, 0.0, rows * n);
  };
  clear(energy_d, 1);
  clear(gradient_d, n3);
  if (dipole_derivatives) clear(dipole_derivatives_d, 3 * n3);
  if (hessian) clear(hessian_d, packed);
  clear(electric_d, 10);
  clear(esp_d, esp_count + esp_packed);
  if (multipoles) clear(multipoles_d, 16 * N);
  if (pair_values) clear(pair_values_d, pairs);
  for (int64_t c = 0; c < n; ++c) {
    const int32_t group = column_groups[c];
    // The slots of a group run from its own pointer up to the pointer of the next group, so
    // `group_slots` needs one entry more than there are groups.
    const int32_t* first = group_slots[group];
    const int32_t* last = group_slots[group + 1];
    auto move = [&](double factor) {
      // All slots of the group move together, each by its own sign; a direction of 0 counts as
      // negative. With directions 1 and -1 the column is the derivative by the first parameter
      // minus that by the second. The addresses must lie in `model`, or the evaluations do not see
      // the move.
      for (const int32_t* s = first; s < last; ++s) *slots[*s].address += factor * (directions[*s] > 0 ? kStep : -kStep);
    };
    // The factors 1, -2 and 1 put the parameters at plus one step, at minus one step and back at
    // the start to within rounding. The last move must stay, as later columns and the caller use
    // the same record.
    move(1.0);
    evaluate_into(plus);
    move(-2.0);
    evaluate_into(minus);
    move(1.0);
    // The differences overwrite `plus`, so all outputs are copied from one vector with the offsets
    // above.
    for (int64_t k = 0; k < length; ++k) plus[k] = 5000.0 * (plus[k] - minus[k]);
    auto put = [&](double* d, int64_t offset, int64_t rows) {
      if (!d) return;
      // Row r of this output goes to column c: with 3 columns, gradient element 2 for column 1
      // lands at 2*3 + 1 = 7.
      for (int64_t r = 0; r < rows; ++r) d[r * n + c] = plus[offset + r];
    };
    put(energy_d, 0, 1);
    put(gradient_d, o_g, n3);
    if (dipole_derivatives) put(dipole_derivatives_d, o_dx, 3 * n3);
    if (hessian) put(hessian_d, o_h, packed);
    put(electric_d, o_el, 10);
    put(esp_d, o_p, esp_count + esp_packed);
    if (multipoles) put(multipoles_d, o_m, 16 * N);
    if (pair_values) put(pair_values_d, o_pv, pairs);
  }
}

}  // namespace kelvane
