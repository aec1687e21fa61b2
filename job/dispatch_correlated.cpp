// The correlated family of the method dispatcher: the rows of the
// correlation stage for the single-reference and configuration-interaction
// methods over stored (or integral-direct) four-index integrals, their
// routines and the stops they make before the SCF.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "correlation/amplitudes/amplitudes.h"
#include "correlation/casscf/cispt2.h"
#include "correlation/gci/gci_driver.h"
#include "correlation/gci/gci_space.h"
#include "correlation/cis.h"
#include "correlation/doubles.h"
#include "correlation/mp2.h"
#include "correlation/mp2_direct.h"
#include "correlation/ocid.h"
#include "correlation/omp2.h"
#include "dft/kohn_sham/mp2_functional_orbitals.h"
#include "dft/kohn_sham/xc_records.h"
#include "job/dispatch_rows.h"
#include "job/job.h"
#include "molecule/output.h"
#include "runtime/runtime.h"
#include "scf/canonical.h"
#include "scf/scf_records.h"

namespace kelvane::dispatch {

namespace {

bool in_closed_shell_list(const char* t) {
  return job_name_is_one_of(t, {"CID",  "CC2",   "CCD",   "CCD4S", "CCD4ST", "CCSD4T",  "CCSD4T#1", "CCSD4T#2",
                       "CISD", "CCSD",  "CCSDSD", "CC0D", "CISDI",  "CCSDI",   "CC02",     "CIS0",
                       "CIS2", "CIS2X", "MP3",   "MP4D",  "MP4DQ",  "MP4SDQ",  "MP4SDTQ"});
}

bool in_open_shell_list(const char* t) {
  return job_name_is_one_of(t, {"MP3", "MP4D", "MP4DQ", "MP4SDQ", "MP4SDTQ", "CID", "CCD", "CCD4S", "CCD4ST",
                       "CISD", "CCSD", "CCSD4T", "CCSD4T#1", "CCSD4T#2"});
}

bool is_pt4(const char* t) { return job_name_is_one_of(t, {"PT4SDQ", "PT4SDTQ"}); }
bool is_local(const char* t) { return job_name_is_one_of(t, {"LMP2_N5", "LCCD"}); }

// Row 1: CIS over the stored integrals; E[1 + k] = E0 + w_k.
void run_cis(MethodRun& r) {
  const ScfData& d = r.s.scf;
  corr_cis(r.integrals, "Sxyz", "Ca", "Cb", "ea", "eb", "D", "DaT", "DbT", "DaN", "DbN", "WaCIS", "WbCIS", "FaT",
           "FbT", "DaX", "DbX", "TCIS", "YCIS", "XCIS", "TCISM", "YCISM", r.energies, r.weights, d.na, d.nb,
           d.nbasis, d.restricted, r.s.state[2], r.iterations, r.convergence[0]);
}

// CISPT2 over every orbital above the frozen core of the SCF orbitals; the
// engine prints its energies, the job keeps the SCF energy.
void run_cispt2(MethodRun& r) {
  const ScfData& d = r.s.scf;
  corr_cispt2("H", r.integrals, "Ca", &r.energy_constant, r.nc, d.na - r.nc, d.nb - r.nc, d.nbasis, r.s.state[2]);
}

// Row 2: spin-flip singles; E[1 + k] = E0 + w_k.
void run_cism(MethodRun& r) {
  const ScfData& d = r.s.scf;
  const bool restricted = d.restricted != 0;
  corr_cism(r.integrals, "Ca", restricted ? "Ca" : "Cb", "ea", restricted ? "ea" : "eb", "D", "DaT", "DaN", "DbN", "WaCIS", "WbCIS", "FaT", "FbT", "DaX",
            "DbX", "TCIS", "YCIS", "XCIS", "cis.TK", "cis.GK", "cis.Evo", "cis.HKK", r.energies, d.na, d.nb,
            d.nbasis, r.s.state[2], r.s.state[0], r.iterations, r.convergence[0]);
}

// Row 13c: MP2 with relaxed densities over the stored integrals; the SCF
// energy in E[0] becomes the MP2 energy.
void run_mp2_relaxed(MethodRun& r) {
  const ScfData& d = r.s.scf;
  double unused = 0.0;
  corr_mp2_relaxed(r.integrals, "Ca", "Cb", "ea", "eb", "Fa", "Fb", "Da", "Db", "D", "W",
                   r.energies != nullptr ? r.energies : &unused, r.nc, d.na - r.nc, d.nb - r.nc, d.nbasis,
                   d.restricted, r.level > 0 ? 1 : 0, r.convergence[0]);
}
// MP2 with integral-direct integrals, closed shell: the half-transformed
// pair integrals, their sort and the pair energies; E[0] becomes the MP2
// energy. Print option "MP2PAIRS" lists every sorted integral.
void run_mp2_direct(MethodRun& r) {
  const ScfData& d = r.s.scf;
  double unused = 0.0;
  corr_mp2_direct("Molecule", "Basis", "QNN", "Ca", "ea", r.energies != nullptr ? r.energies : &unused, r.nc,
                  d.na - r.nc, d.cutoff[0], out_find_print_option(r.s.print, "MP2PAIRS") == 1 ? 1 : 0);
}
// LMP2 with integral-direct integrals, closed shell: the same pair stages
// as direct MP2 over the canonical orbitals; E[0] becomes the LMP2 energy.
void run_lmp2_direct(MethodRun& r) {
  const ScfData& d = r.s.scf;
  double unused = 0.0;
  scf_lmp2_direct("Molecule", "Basis", "QNN", "Ca", r.energies != nullptr ? r.energies : &unused, r.nc,
                  d.na - r.nc, d.cutoff[0]);
}
// MP2DF and MP2DF_PARAM: MP2 on density-functional orbitals over the stored
// integrals (closed shell or unrestricted); E[0] becomes E0 + E2.
void run_mp2df(MethodRun& r) {
  const ScfData& d = r.s.scf;
  double unused = 0.0;
  double* e = r.energies != nullptr ? r.energies : &unused;
  if (std::strcmp(r.theory, "MP2DF") == 0)
    corr_mp2df(kMp2DfJobRecords, nullptr, r.integrals, e, r.nc, d.na - r.nc, d.nb - r.nc, d.nbasis, d.restricted,
               1);
  else
    corr_mp2df_param(kMp2DfJobRecords, r.integrals, e, r.nc, d.na - r.nc, d.nb - r.nc, d.nbasis, d.restricted);
}
constexpr const char* kMp2DfDirect = "MP2 on density-functional orbitals with integral-direct integrals";
constexpr const char* kMp2DfOpen =
    "MP2 on density-functional orbitals of a restricted open shell (it has no beta orbitals of its own: use an"
    " unrestricted reference)";
// CCD_OLD, closed shell: coupled-cluster doubles over the stored integrals;
// the SCF energy in E[0] becomes the CCD energy.
void run_ccd_old(MethodRun& r) {
  const ScfData& d = r.s.scf;
  double unused = 0.0;
  corr_ccd_old(r.integrals, "Ca", "ea", r.energies != nullptr ? r.energies : &unused, nullptr, r.nc, d.na - r.nc,
               d.nbasis, r.iterations, r.convergence[0]);
}
// CID_OLD, closed shell: CI doubles energy over the stored integrals, the
// relaxed "Da", "D" and "W" and, for a gradient, the two-particle density
// in place of the integrals.
void run_cid_old(MethodRun& r) {
  const ScfData& d = r.s.scf;
  double unused = 0.0;
  const CidDensityRecords densities;
  corr_cid_old(r.integrals, "Ca", "ea", r.energies != nullptr ? r.energies : &unused, nullptr, r.nc, d.na - r.nc,
               d.nbasis, r.iterations, r.convergence[0], &densities, r.level > 0 ? 1 : 0);
}
// CCD_OLD (coupled) and CID_OLD, unrestricted reference: the three spin
// blocks with plain steps; E[0] becomes the method's energy.
void run_doubles_old_unrestricted(MethodRun& r, int32_t coupled) {
  const ScfData& d = r.s.scf;
  double unused = 0.0;
  corr_doubles_old_unrestricted(r.integrals, "Ca", "Cb", "ea", "eb", r.energies != nullptr ? r.energies : &unused,
                                nullptr, r.nc, d.na - r.nc, d.nb - r.nc, d.nbasis, r.iterations, r.convergence[0],
                                coupled);
}
void run_ccd_old_unrestricted(MethodRun& r) { run_doubles_old_unrestricted(r, 1); }
void run_cid_old_unrestricted(MethodRun& r) { run_doubles_old_unrestricted(r, 0); }
// OMP2, closed shell: the correlated space is the first "Nactive" orbitals;
// E[0] becomes the reference plus the second-order energy in it.
void run_omp2(MethodRun& r) {
  const ScfData& d = r.s.scf;
  double unused = 0.0;
  corr_omp2_virtual_space(r.integrals, "Fa", "Ca", "ea", r.energies != nullptr ? r.energies : &unused, r.nc,
                          d.na - r.nc, r.s.nactive, d.nbasis, r.iterations, r.convergence[0]);
}
// OCID, closed shell: CI doubles in the first "Nactive" orbitals with the
// kept virtuals optimised; E[0] becomes the reference plus the CI energy.
void run_ocid(MethodRun& r) {
  const ScfData& d = r.s.scf;
  double unused = 0.0;
  corr_ocid(r.integrals, "Fa", "Ca", "ea", r.energies != nullptr ? r.energies : &unused, r.nc, d.na - r.nc,
            r.s.nactive, d.nbasis, r.iterations, r.convergence[0]);
}
constexpr const char* kDoublesOldOpen =
    "a restricted open-shell reference for the older doubles programs (use an unrestricted one: restrict=0)";
constexpr const char* kAmplitude = "amplitude-based correlation";

}  // namespace

// Closed-shell CID, CCD, CISD, CC2, CCSD and CCSD with triples over the
// stored integrals; the SCF energy in E[0] becomes the method's energy.
// The density stage leaves the relaxed "D" and "W" (reported as the
// correlated density) and, for a gradient, the AO two-particle density in
// place of the stored integrals.  CC2 makes no density: "D" stays the SCF
// density.
bool is_closed_amplitude_method(const char* t) { return cc_closed_method_from_name(t, nullptr); }

namespace {

// The closed-shell amplitude methods of a state ("Energy" := E[state]); they
// write the state energies themselves.
bool is_closed_state_method(const char* t) {
  return job_name_is_one_of(t, {"CIS0", "CISDI", "CCSDI", "CCSDSD", "CIS2", "CIS2X"});
}
// The settings of a closed-shell amplitude method from the "ci" group.
// A CCSD single-point energy: the default arithmetic's quick scheme stops
// at the untightened threshold where that is at most 1e-8 (the tasks that
// difference energies keep the tightened one); -1 otherwise.  Closed and
// open shells alike.
double ccsd_quick_threshold(const MethodRun& r) {
  if (r.level <= 0 && job_name_is_one_of(r.theory, {"CCSD", "CCSD4T", "CCSD4T#1", "CCSD4T#2"}) &&
      r.convergence[1] <= 1e-8 && job_task_is("ENERGY"))
    return r.convergence[1];
  return -1.0;
}
AmplitudeIterationSettings closed_amplitude_settings(const MethodRun& r) {
  const ScfData& d = r.s.scf;
  AmplitudeIterationSettings s;
  s.No = d.na - r.nc;
  s.Nv = d.nbasis - d.na;
  s.iterations = r.s.ci_niter;
  s.depth = r.s.ci_ndiis[0];
  s.threshold = r.convergence[0];
  s.reference = r.escf;
  return s;
}
void run_closed_amplitudes(MethodRun& r) {
  const ScfData& d = r.s.scf;
  ClosedAmplitudeMethod method = ClosedAmplitudeMethod::kCcsd;
  cc_closed_method_from_name(r.theory, &method);
  AmplitudeIterationSettings s = closed_amplitude_settings(r);
  s.state = r.s.state[0];
  s.state2 = r.s.state[1];
  s.nstates = r.s.state[2];
  s.energies = r.energies;
  s.state_depth = r.s.ci_ndiis[1];
  s.quick_threshold = ccsd_quick_threshold(r);
  // CIS(2): the transition-moment table, not with the gradient.
  if (r.level <= 0) s.moments = "Sxyz";
  ClosedDensityRequest density;
  density.stage = r.level > 0 ? 2 : 1;
  density.limit = r.s.ci_niter;
  density.threshold = r.convergence[0];
  density.degenerate = r.s.ci_ecut;
  const AmplitudeIterationResult result =
      cc_closed_shell_run(method, r.integrals, "Fa", "Ca", d.nbasis, r.nc, r.s.ci_v4, density, s);
  if (r.energies != nullptr && !is_closed_state_method(r.theory)) r.energies[0] = result.total;
  r.correlated_density = result.density ? 1 : 0;
}
}  // namespace

// Open-shell CID, CCD, CISD, CCSD and CCSD with triples, MP3, CCD4S and CCD4ST
// over the stored integrals of an unrestricted SCF; each also leaves the
// relaxed "Da", "Db", "D", "W" (reported as the correlated density) and,
// for a gradient, the AO two-particle density in place of the integrals.
bool is_open_amplitude_method(const char* t) { return cc_open_method_from_name(t, nullptr); }
bool open_amplitude_density(const MethodRun& r) { return is_open_amplitude_method(r.theory); }

namespace {

void run_open_amplitudes(MethodRun& r) {
  const ScfData& d = r.s.scf;
  OpenAmplitudeMethod method = OpenAmplitudeMethod::kCcsd;
  cc_open_method_from_name(r.theory, &method);
  AmplitudeIterationSettings s;
  s.iterations = r.s.ci_niter;
  s.threshold = r.convergence[0];
  s.reference = r.escf;
  s.quick_threshold = ccsd_quick_threshold(r);
  OpenRunRequest q;
  if (open_amplitude_density(r)) q.density = r.level > 0 ? 2 : 1;
  q.degenerate = r.s.ci_ecut;
  const AmplitudeIterationResult result = cc_open_shell_run(method, r.integrals, "Fa", "Fb", "Ca", "Cb", d.nbasis,
                                                            r.nc, d.na - r.nc, d.nb - r.nc, r.s.ci_v4, q, s);
  if (r.energies != nullptr) r.energies[0] = result.total;
  r.correlated_density = q.density > 0 ? 1 : 0;
}
// CC0D and CC02: doubles with the orbitals rotated in place of singles;
// "Ca", "Fa" and "ea" are left for the final orbitals, E[0] becomes the
// method's energy. The iteration limit is at least 16.
bool is_orbital_optimised_doubles(const char* t) { return job_name_is_one_of(t, {"CC0D", "CC02"}); }
void run_orbital_optimised_doubles(MethodRun& r) {
  const ScfData& d = r.s.scf;
  AmplitudeIterationSettings s = closed_amplitude_settings(r);
  s.iterations = std::max(r.s.ci_niter, 16);
  const OrbitalOptimisedResult result =
      cc_orbital_optimised_run(std::strcmp(r.theory, "CC0D") == 0 ? 1 : 0, r.integrals, &r.energy_constant,
                               d.nbasis, r.nc, s);
  if (r.energies != nullptr) r.energies[0] = result.total;
}
// CCD&MP2: MP2 doubles over the whole virtual space with the CCD terms
// inside the virtuals that "Basis1" spans; E[0] becomes its energy.
void run_ccd_mp2(MethodRun& r) {
  const ScfData& d = r.s.scf;
  const AmplitudeIterationSettings s = closed_amplitude_settings(r);
  const AmplitudeIterationResult result =
      cc_ccd_mp2_run(r.integrals, "proj_Sfp", "proj_Spp", d.nbasis, r.s.nbasis1, r.nc, s);
  if (r.energies != nullptr) r.energies[0] = result.total;
}
// The density request of the local methods: relaxed densities always, the
// AO two-particle density for a gradient.
ClosedDensityRequest local_density_request(const MethodRun& r) {
  ClosedDensityRequest density;
  density.stage = r.level > 0 ? 2 : 1;
  density.limit = r.s.ci_niter;
  density.threshold = r.convergence[0];
  return density;
}
// LMP2_N5 and LCCD: MP2 in the pair domains and CCD, both in localised
// orbitals ("ci" "ecut" chooses the domains); E[0] becomes the energy. The
// relaxed "D" and "W" follow (reported as the correlated density), with the
// dipole weights of the localisations in "Wxyz" and, for a gradient, the AO
// two-particle density in place of the integrals.
void run_local_amplitudes(MethodRun& r) {
  const ScfData& d = r.s.scf;
  const AmplitudeIterationSettings s = closed_amplitude_settings(r);
  const AmplitudeIterationResult result =
      cc_local_run(std::strcmp(r.theory, "LCCD") == 0 ? 1 : 0, r.integrals, "Sxyz", d.nbasis, r.nc, r.s.ci_ecut,
                   local_density_request(r), r.dipole_matrix, s);
  if (r.energies != nullptr) r.energies[0] = result.total;
  r.correlated_density = 1;
}
// LCCD+MP2: CCD over the localised orbitals of the first fragment inside
// MP2 over the whole molecule; E[0] becomes the energy. Densities as for
// the local methods above.
void run_lccd_mp2(MethodRun& r) {
  const ScfData& d = r.s.scf;
  AmplitudeIterationSettings s = closed_amplitude_settings(r);
  s.No = r.s.na1 - r.s.nc1;
  s.Nv = r.s.n1 - r.s.na1;
  const AmplitudeIterationResult result = cc_lccd_mp2_run(r.integrals, "S", "Sxyz", d.nbasis, r.nc, d.na - r.nc,
                                                          r.s.n1, local_density_request(r), r.dipole_matrix, s);
  if (r.energies != nullptr) r.energies[0] = result.total;
  r.correlated_density = 1;
}
// PT4SDTQ: the fourth-order series on orbitals whose correlated occupied
// block is canonical for the Fock matrix plus the exchange-correlation
// potential of the occupied density ("$dft" "functional"), the virtual
// block for the Fock matrix; "Ca" and "ea" keep those orbitals. E[0]
// becomes the energy. No relaxed density.
void run_pt_series(MethodRun& r) {
  const ScfData& d = r.s.scf;
  const int32_t N = d.nbasis, No = d.na - r.nc;
  const int64_t packed = int64_t{N} * (N + 1) / 2;
  if (run_state.master) {
    rec_allocate("ci.Dnno", 8 * packed);
    rec_allocate("ci.Fnno", 8 * packed);
  }
  scf_density_from_orbitals("ci.Dnno", nullptr, "Ca", N, r.nc + No);
  dft_xc_matrices_records("Molecule", "Basis", "functional", "Grid", "grid_W", "ci.Dnno", "ci.Dnno", "ci.Fnno",
                          "ci.Fnno", 1, 1);
  if (run_state.master)
    scf_record_axpby("ci.Fnno", "Fa", "ci.Fnno", 1.0, 1.0, 0, 0, 0, static_cast<int32_t>(packed));
  scf_canonicalize_block("ci.Fnno", "Ca", nullptr, "ea", N, r.nc, No);
  scf_canonicalize_block("Fa", "Ca", nullptr, "ea", N, r.nc + No, N - r.nc - No);
  AmplitudeIterationSettings s = closed_amplitude_settings(r);
  s.orbital_energies = "ea";
  const AmplitudeIterationResult result = cc_closed_shell_run(ClosedAmplitudeMethod::kPt4sdtq, r.integrals, "Fa",
                                                              "Ca", N, r.nc, r.s.ci_v4, ClosedDensityRequest{}, s);
  if (r.energies != nullptr) r.energies[0] = result.total;
  r.correlated_density = 0;
  if (run_state.master) {
    rec_free("ci.Fnno");
    rec_free("ci.Dnno");
  }
}
constexpr const char* kGeneralCi = "the general CI over orbital classes";

// The general CI after the CAS-SCF stage; the excitation level from the
// name ("GCI" and "GCI_DISK" all 36 classes, "GCI1" and "CCI1" 7, "GCI2"
// and "CCI2" 26), "GCI_DISK" on the listed Hamiltonian, "CCI1" and "CCI2"
// in the internally contracted space, the others with the direct solver.
// E[k] receives root k.
void run_general_ci(MethodRun& r) {
  const ScfData& d = r.s.scf;
  const bool contracted = job_name_is_one_of(r.theory, {"CCI1", "CCI2"});
  const int32_t level = job_name_is_one_of(r.theory, {"GCI1", "CCI1"})   ? 1
                        : job_name_is_one_of(r.theory, {"GCI2", "CCI2"}) ? 2
                                                                          : 4;
  const int32_t mode = std::strcmp(r.theory, "GCI_DISK") == 0 ? 1 : contracted ? -1 : 0;
  gci_run_general_ci("H", r.integrals, "Ca", &r.energy_constant, r.nc, r.nd, r.s.nactive, d.na - r.nc - r.nd,
                     d.nb - r.nc - r.nd, d.nbasis, r.s.state[2], mode, level, r.convergence[1], r.energies);
}

// The spin-orbital general CI: roots over every spin projection, the
// reference space all C(2 nf, na + nb) active strings of spin orbitals.
void run_gsci(MethodRun& r) {
  const ScfData& d = r.s.scf;
  gci_run_gsci("H", r.integrals, "Ca", &r.energy_constant, r.nc, r.nd, r.s.nactive, d.na - r.nc - r.nd,
               d.nb - r.nc - r.nd, d.nbasis, r.s.state[2], r.convergence[1], r.energies);
}

bool is_general_ci(const char* t) {
  return job_name_is_one_of(t, {"GSCI", "GCI_DISK", "GCI", "GCI1", "GCI2", "CCI1", "CCI2"});
}

}  // namespace

// The excitation level of a name "CI(n)": n for a whole number closed by
// ")", -1 for anything else (CI(2.5), CI(2X)); levels past the electron count
// read as that count (full CI).
int32_t ci_level_of(const char* t) {
  int32_t n = 0;
  return job_theory_level(t, "CI(", &n) ? n : -1;
}

namespace {

// The truncated determinant CI; the correlated density follows.
void run_ci_level(MethodRun& r) {
  const ScfData& d = r.s.scf;
  const int32_t noa = d.na - r.nc, nob = d.nb - r.nc;
  int32_t n = ci_level_of(r.theory);
  if (n > noa + nob) {
    if (run_state.master)
      std::printf("\n theory %s: level %d is above the %d correlated electrons: full CI (level %d)\n", r.theory, n,
                  noa + nob, noa + nob);
    n = noa + nob;
  }
  double unused = 0.0;
  cc_run_ci_n(r.integrals, "H", "S", "D", "W", "Ca", "ea", &r.energy_constant,
              r.energies != nullptr ? r.energies : &unused,
              n, r.nc, noa, nob, d.nbasis, r.s.state[2], r.s.state[0], r.level, r.s.ci_niter, r.convergence);
}

// The chain in the order of its tests; at most one row holds for a name.
constexpr CorrelationRow kRows[] = {
    {"CIS", nullptr, false, RowCondition::kAlways, EnergyRule::kStateOnly, {run_cis, nullptr}},
    {"CISM", nullptr, false, RowCondition::kAlways, EnergyRule::kStateOnly, {run_cism, nullptr}},
    {"CCD_OLD", nullptr, false, RowCondition::kClosedShell, EnergyRule::kGround, {run_ccd_old, nullptr}},
    {"CCD_OLD", nullptr, false, RowCondition::kUnrestricted, EnergyRule::kGround,
     {run_ccd_old_unrestricted, nullptr}},
    {"CCD_OLD", nullptr, false, RowCondition::kAlways, EnergyRule::kGround, {nullptr, kDoublesOldOpen}},
    {nullptr, is_closed_state_method, false, RowCondition::kClosedShell, EnergyRule::kState,
     {run_closed_amplitudes, nullptr}},
    {nullptr, is_closed_amplitude_method, false, RowCondition::kClosedShell, EnergyRule::kGround,
     {run_closed_amplitudes, nullptr}},
    {nullptr, is_orbital_optimised_doubles, false, RowCondition::kClosedShell, EnergyRule::kGround,
     {run_orbital_optimised_doubles, nullptr}},
    {nullptr, in_closed_shell_list, false, RowCondition::kClosedShell, EnergyRule::kState,
     {nullptr, kAmplitude}},
    {nullptr, is_pt4, false, RowCondition::kClosedShell, EnergyRule::kGround, {run_pt_series, nullptr}},
    {nullptr, is_local, false, RowCondition::kClosedShell, EnergyRule::kGround, {run_local_amplitudes, nullptr}},
    {"CCD&MP2", nullptr, false, RowCondition::kClosedShell, EnergyRule::kGround, {run_ccd_mp2, nullptr}},
    {"LCCD+MP2", nullptr, false, RowCondition::kClosedShell, EnergyRule::kGround, {run_lccd_mp2, nullptr}},
    {nullptr, is_open_amplitude_method, false, RowCondition::kUnrestricted, EnergyRule::kGround,
     {run_open_amplitudes, nullptr}},
    {nullptr, in_open_shell_list, false, RowCondition::kUnrestricted, EnergyRule::kGround,
     {nullptr, kAmplitude}},
    {"CID_OLD", nullptr, false, RowCondition::kClosedShell, EnergyRule::kGround, {run_cid_old, nullptr}, true},
    {"CID_OLD", nullptr, false, RowCondition::kUnrestricted, EnergyRule::kGround,
     {run_cid_old_unrestricted, nullptr}},
    {"CID_OLD", nullptr, false, RowCondition::kAlways, EnergyRule::kGround, {nullptr, kDoublesOldOpen}},
    {"OMP2", nullptr, false, RowCondition::kClosedShell, EnergyRule::kGround, {run_omp2, nullptr}},
    {"OMP2", nullptr, false, RowCondition::kAlways, EnergyRule::kGround, {nullptr, "OMP2 of an open shell"}},
    {"OCID", nullptr, false, RowCondition::kClosedShell, EnergyRule::kGround, {run_ocid, nullptr}},
    {"OCID", nullptr, false, RowCondition::kAlways, EnergyRule::kGround, {nullptr, "OCID of an open shell"}},
    {"MP2", nullptr, false, RowCondition::kDirectClosed, EnergyRule::kGround, {run_mp2_direct, nullptr}},
    {"MP2", nullptr, false, RowCondition::kDirectNotClosed, EnergyRule::kNone,
     {nullptr, "integral-direct MP2 of an open shell"},
     false, true},
    {"MP2", nullptr, false, RowCondition::kStored, EnergyRule::kGround, {run_mp2_relaxed, nullptr}},
    {"MP2DF", nullptr, false, RowCondition::kDirect, EnergyRule::kGround, {nullptr, kMp2DfDirect}},
    {"MP2DF", nullptr, false, RowCondition::kClosedShell, EnergyRule::kGround, {run_mp2df, nullptr}},
    {"MP2DF", nullptr, false, RowCondition::kUnrestricted, EnergyRule::kGround, {run_mp2df, nullptr}},
    {"MP2DF", nullptr, false, RowCondition::kAlways, EnergyRule::kGround, {nullptr, kMp2DfOpen}},
    {"MP2DF_PARAM", nullptr, false, RowCondition::kDirect, EnergyRule::kGround, {nullptr, kMp2DfDirect}},
    {"MP2DF_PARAM", nullptr, false, RowCondition::kClosedShell, EnergyRule::kGround, {run_mp2df, nullptr}},
    {"MP2DF_PARAM", nullptr, false, RowCondition::kUnrestricted, EnergyRule::kGround, {run_mp2df, nullptr}},
    {"MP2DF_PARAM", nullptr, false, RowCondition::kAlways, EnergyRule::kGround, {nullptr, kMp2DfOpen}},
    {"LMP2", nullptr, false, RowCondition::kDirectClosed, EnergyRule::kGround, {run_lmp2_direct, nullptr}},
    {"LMP2", nullptr, false, RowCondition::kDirectNotClosed, EnergyRule::kNone,
     {nullptr, "the integral-direct LMP2 of an open shell (it correlates closed-shell pairs only)"}, false, true},
    {"GSCI", nullptr, false, RowCondition::kAlways, EnergyRule::kState, {run_gsci, nullptr}},
    {"GCI_DISK", nullptr, false, RowCondition::kAlways, EnergyRule::kState, {run_general_ci, nullptr}},
    {"GCI", nullptr, false, RowCondition::kAlways, EnergyRule::kState, {run_general_ci, nullptr}},
    {"GCI1", nullptr, false, RowCondition::kAlways, EnergyRule::kState, {run_general_ci, nullptr}},
    {"GCI2", nullptr, false, RowCondition::kAlways, EnergyRule::kState, {run_general_ci, nullptr}},
    {"CCI1", nullptr, false, RowCondition::kAlways, EnergyRule::kState, {run_general_ci, nullptr}},
    {"CCI2", nullptr, false, RowCondition::kAlways, EnergyRule::kState, {run_general_ci, nullptr}},
    {"CISPT2", nullptr, false, RowCondition::kDirect, EnergyRule::kNone,
     {nullptr, "CISPT2 with integral-direct integrals"}},
    {"CISPT2", nullptr, false, RowCondition::kClosedShell, EnergyRule::kNone, {run_cispt2, nullptr}},
    {"CISPT2", nullptr, false, RowCondition::kRestricted, EnergyRule::kNone, {run_cispt2, nullptr}},
    {"CISPT2", nullptr, false, RowCondition::kAlways, EnergyRule::kNone,
     {nullptr, "CISPT2 on unrestricted open-shell orbitals"}},
    {"CI(", nullptr, true, RowCondition::kRestricted, EnergyRule::kStateOnly, {run_ci_level, nullptr}, true},
};

// The stops of the row that holds, found before any integral is computed.
void check_correlated_row(const CorrelationRow& row, const MethodRun& r) {
    // The general CI reads the stored AO integrals.
    if (is_general_ci(r.theory) && r.s.direct != 0)
      job_stop_unavailable("theory", r.theory, "the general CI after an integral-direct SCF (\"direct\" 1)");
    // Roots are started from the reference space, C(nf, na) C(nf, nb)
    // configurations of the active space of $mcscf.
    if (row.handler.run == run_general_ci || row.handler.run == run_gsci) {
      int32_t active[3] = {0, 0, 0};
      if (run_state.master) {
        rec_read("MCSCF.No", 0, &active[0], 4);
        rec_read("MCSCF.Na", 0, &active[1], 4);
        rec_read("MCSCF.Nb", 0, &active[2], 4);
      }
      msg_transfer(active, 3, 1, 0, 'b');
      // (The CAS-SCF stage of "GSCI" solves for as many states over the
      // same two-string space, so its bound is this one too, although its
      // own reference space holds every spin projection.)
      const int64_t reference = gci_reference_size(active[0], active[1], active[2]);
      // The listing of the stored Hamiltonian holds 32-bit configuration
      // indices.
      if (std::strcmp(r.theory, "GCI_DISK") == 0) {
        int32_t core[2] = {0, 0};
        if (run_state.master) {
          rec_read("MCSCF.Nc", 0, &core[0], 4);
          rec_read("MCSCF.Nd", 0, &core[1], 4);
        }
        msg_transfer(core, 2, 1, 0, 'b');
        const int32_t nv = r.s.scf.nbasis - core[0] - core[1] - active[0];
        const int64_t nt =
            nv < 0 ? 0 : gci_make_space(core[1], active[0], active[1], active[2], nv, 4).nt();
        if (nt >= (int64_t{1} << 31)) {
          if (run_state.master)
            std::printf("\n theory %s: %lld configurations are too many for the stored Hamiltonian, whose listing"
                        " holds 32-bit configuration indices (fewer than 2147483648); use theory GCI\n",
                        r.theory, static_cast<long long>(nt));
          run_fatal_stop();
        }
      }
      const int32_t state = r.s.state[0], nstates = r.s.state[2];
      if (nstates < 1 || state < 0 || state >= nstates || nstates > reference) {
        if (run_state.master)
          std::printf("\n theory %s: state=%d,%d is not valid: the method needs at least one root, a state below"
                      " their number and at most %lld roots (the configurations of the active space)\n",
                      r.theory, state, nstates, static_cast<long long>(reference));
        run_fatal_stop();
      }
    }
    // The amplitude methods read the stored integrals, which an
    // integral-direct SCF does not keep.
    if ((row.handler.run == run_ccd_old || row.handler.run == run_cid_old ||
         row.handler.run == run_ccd_old_unrestricted || row.handler.run == run_cid_old_unrestricted) &&
        r.s.direct != 0)
      job_stop_unavailable("theory", r.theory, "the older doubles programs after an integral-direct SCF (\"direct\" 1)");
    // Unrestricted CID_OLD gives the energy only: its relaxed densities are
    // not built.
    if (row.handler.run == run_cid_old_unrestricted && r.level > 0)
      job_stop_unavailable("theory", r.theory, "the CID_OLD gradient of an unrestricted reference (its relaxed densities)");
    if (row.handler.run == run_closed_amplitudes && r.s.direct != 0)
      job_stop_unavailable("theory", r.theory, "amplitude-based correlation after an integral-direct SCF (\"direct\" 1)");
    if (row.handler.run == run_open_amplitudes && r.s.direct != 0)
      job_stop_unavailable("theory", r.theory, "amplitude-based correlation after an integral-direct SCF (\"direct\" 1)");
    // The CCSDI state leaves no relaxed density (CISDI does).
    if (row.handler.run == run_closed_amplitudes && std::strcmp(r.theory, "CCSDI") == 0 && r.level > 0)
      job_stop_unavailable("theory", r.theory, "the gradient of a state with one electron removed (its relaxed density)");
}

}  // namespace

const CorrelationRowTable kCorrelatedRows = {kRows, sizeof kRows / sizeof kRows[0], check_correlated_row};

}  // namespace kelvane::dispatch
