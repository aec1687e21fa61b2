// The generated engines' family of the method dispatcher: the rows of the
// correlation stage for the names of the generated spin-orbital ("S_",
// "SN_"), unrestricted ("U_", "UN_") and restricted ("RM_", "RN_", "R_")
// engines. The dispatcher walks this table after the correlated methods'.
#include <cstdio>

#include "generated/restricted_full_space/full_space_complex.h"
#include "generated/restricted_full_space/full_space_driver.h"
#include "generated/setup/front_ends.h"
#include "generated/sn/sn_full_space.h"
#include "generated/un/un_driver.h"
#include "integrals/drivers/one_electron_records.h"
#include "job/dispatch_rows.h"
#include "properties/atomic_density.h"
#include "runtime/runtime.h"

namespace kelvane::dispatch {

namespace {

// What the generated engines' front ends receive of one evaluation.
GenEngineRequest engine_request(const MethodRun& r) {
  GenEngineRequest q{};
  q.theory = r.theory;
  q.level = r.level;
  q.direct = r.s.direct;
  q.restricted = r.s.scf.restricted;
  q.na = r.s.scf.na;
  q.nb = r.s.scf.nb;
  q.ncore = r.s.scf.ncore;
  q.nbasis = r.s.scf.nbasis;
  q.natoms = r.s.scf.natom;
  for (int32_t k = 0; k < 3; ++k) q.state[k] = r.s.state[k];
  q.integrals = r.integrals;
  return q;
}

// "S_", "U_", "R_": the front end stores "Energy" and "Ec" itself (or ends
// the run after an analysis).
void run_generated_engine(MethodRun& r) { gen_run_engine(engine_request(r), r.escf, r.energies); }

// What the full-space drivers of "RN_" and "SN_" know before the SCF.
FullSpaceRequest full_space_request(const MethodRun& r) {
  FullSpaceRequest q{};
  q.theory = r.theory;
  q.level = r.level;
  q.direct = r.s.direct;
  q.integrals = r.integrals;
  q.four = r.s.four;
  q.na = r.s.scf.na;
  q.nb = r.s.scf.nb;
  q.ncore = r.nc;
  q.nbasis = r.s.scf.nbasis;
  q.field_integrals = r.magnetic_integrals;
  q.nbasis1 = r.proj_sfp != nullptr ? r.s.nbasis1 : 0;
  return q;
}

// "RN_": the per-atom potentials and the atomic density guess, then the
// full-space driver with the name after the prefix; the energy rule of the
// row stores "Energy" and frees the two records.
void run_restricted_full_space(MethodRun& r) {
  const ScfData& d = r.s.scf;
  intd_atom_potential_records("Molecule", "Basis", r.ecp, "Vq", r.s.four, d.cutoff[0]);
  prop_superposed_atomic_density("Molecule", "Basis", "D0");
  oo_run_restricted_full_space("S", "H", "W", "D", r.integrals, "Sxyz", r.proj_sfp, r.proj_spp, "Ca", "ea", "T",
                               "Vq", "D0", "nr_b", r.theory + 3, r.energies, r.energy_constant, d.natom, d.nbasis,
                               r.s.nbasis1, r.nc, d.nb - r.nc, d.na - d.nb);
}

// "SN_": the spin-orbital driver with the name after the prefix; the second
// basis only for the two-basis methods, "Cb" only after an unrestricted SCF.
// The energy rule of the row stores "Energy" and "Ec".
void run_sn_full_space(MethodRun& r) {
  const ScfData& d = r.s.scf;
  const bool dual = r.proj_sfp != nullptr;
  oo_run_sn_theory("S", "H", r.integrals, "Sxyz", dual ? r.proj_sfp : nullptr, dual ? r.proj_spp : nullptr, "Ca",
                   d.restricted != 0 ? "Ca" : "Cb", r.theory + 3, r.energy_constant, d.nbasis,
                   dual ? r.s.nbasis1 : 0, r.nc, d.na - r.nc, d.nb - r.nc, r.energies);
}

// "UN_": the unrestricted orbital-optimised driver; "Cb" only after an
// unrestricted SCF. The energy rule of the row stores "Energy" and "Ec".
void run_un_full_space(MethodRun& r) {
  const ScfData& d = r.s.scf;
  oo_un_run("S", "H", r.integrals, "Sxyz", "Ca", d.restricted != 0 ? "Ca" : "Cb", r.theory + 3, r.energy_constant,
            d.nbasis, r.nc, d.na - r.nc, d.nb - r.nc, r.energies);
}

// "RM_": the nuclear moment operators, then the complex arrays, assembled at
// zero field and released; the run then ends without an energy.
void run_complex_full_space(MethodRun& r) {
  const ScfData& d = r.s.scf;
  intd_nuclear_moment_records("Molecule", "Basis", "Vqm", "Vqmh", d.cutoff[0]);
  oo_run_complex_full_space("S", "H", "Sh", "Hh", "Vqm", "Vqmh", r.integrals, r.magnetic_integrals, "Ca",
                            r.theory + 3, r.energy_constant, d.natom, d.nbasis, r.nc, d.na - r.nc);
  r.correlated_density = 1;
  if (run_state.master) {
    rec_free("Vqmh");
    rec_free("Vqm");
  }
  std::printf(" theory %s: printed results only, no energy is stored\n", r.theory);
  run_finish_early();
}

// Before the SCF: what the front end of the name cannot run.
void check_generated_row(const CorrelationRow& row, const MethodRun& r) {
  if (row.handler.run == run_generated_engine) gen_check_engine_request(engine_request(r));
  if (row.handler.run == run_sn_full_space) oo_check_sn_theory(full_space_request(r));
  if (row.handler.run == run_un_full_space) oo_check_un_theory(full_space_request(r));
  if (row.handler.run == run_restricted_full_space) oo_check_restricted_full_space(full_space_request(r));
  if (row.handler.run == run_complex_full_space) oo_check_complex_full_space(full_space_request(r));
}

// The rows in the order of their tests; at most one row holds for a name.
constexpr CorrelationRow kRows[] = {
    {"S_", nullptr, true, RowCondition::kAlways, EnergyRule::kNone, {run_generated_engine, nullptr}},
    {"U_", nullptr, true, RowCondition::kAlways, EnergyRule::kNone, {run_generated_engine, nullptr}},
    {"SN_", nullptr, true, RowCondition::kAlways, EnergyRule::kGround, {run_sn_full_space, nullptr}},
    {"UN_", nullptr, true, RowCondition::kAlways, EnergyRule::kGround, {run_un_full_space, nullptr}},
    {"RM_", nullptr, true, RowCondition::kAlways, EnergyRule::kNone, {run_complex_full_space, nullptr}, true},
    {"RN_", nullptr, true, RowCondition::kAlways, EnergyRule::kRestrictedOrbitalOptimised,
     {run_restricted_full_space, nullptr}},
    {"R_", nullptr, true, RowCondition::kAlways, EnergyRule::kNone, {run_generated_engine, nullptr}},
};

}  // namespace

const CorrelationRowTable kGeneratedRows = {kRows, sizeof kRows / sizeof kRows[0], check_generated_row};

}  // namespace kelvane::dispatch
