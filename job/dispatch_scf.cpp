// The HF and MCSCF family of the method dispatcher: the names whose result
// is the SCF stage, their stage classes, and the SCF stage routines
// (Hartree-Fock with stored or integral-direct integrals, MCSCF, CAS-SCF,
// the two-configuration SCF and HF2).
#include <cstring>

#include "correlation/casscf/casscf.h"
#include "correlation/casscf/mcscf.h"
#include "correlation/casscf/tcscf.h"
#include "dft/kohn_sham/dft_n4.h"
#include "integrals/drivers/minimal_basis.h"
#include "xc/functional.h"
#include "job/dispatch_rows.h"
#include "job/job.h"
#include "runtime/runtime.h"
#include "scf/hf2.h"
#include "scf/hf_scf.h"

namespace kelvane::dispatch {

// Methods whose result is the SCF stage itself.
bool is_scf_method(const char* t) { return job_name_is_one_of(t, {"HF", "CASSCF", "MCSCF", "TCSCF", "HF2"}); }

int32_t scf_class_of(const char* t) {
  if (job_name_is_one_of(t, {"CASSCF", "GSCI", "GCI_DISK", "CCI1", "CCI2", "GCI1", "GCI2", "GCI"}))
    return kScfStageCasscf;
  if (std::strcmp(t, "MCSCF") == 0) return kScfStageMcscf;
  if (std::strcmp(t, "TCSCF") == 0) return kScfStageTcscf;
  if (std::strcmp(t, "HF2") == 0) return kScfStageHf2;
  return kScfStageHartreeFock;
}

namespace {

void run_hartree_fock_stored(MethodRun& r) {
  const ScfData& d = r.s.scf;
  double total = 0.0;
  scf_hf_stored("S", "H", r.integrals, "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG",
                "scfX", "scfZ", &total, &r.e_one, &r.e_coulomb, &r.e_exchange, &r.energy_constant, d.na, d.nb,
                d.nbasis, r.s.nactive, d.restricted, r.convergence[0], r.iterations);
  if (r.energies != nullptr) r.energies[0] = total;
}

void run_hartree_fock_direct(MethodRun& r) {
  const ScfData& d = r.s.scf;
  double total = 0.0;
  scf_hf_direct("Molecule", "Basis", "S", "H", "QNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W",
                "FJ", "FKa", "FKb", "scfG", "scfX", "scfZ", &total, &r.e_one, &r.e_coulomb, &r.e_exchange,
                &r.energy_constant, d.na, d.nb, d.nbasis, d.restricted, d.cutoff[0], r.convergence[0],
                r.iterations);
  if (r.energies != nullptr) r.energies[0] = total;
}

constexpr MethodHandler kHartreeFockStored = {run_hartree_fock_stored, nullptr};
constexpr MethodHandler kHartreeFockDirect = {run_hartree_fock_direct, nullptr};
// The MCSCF stage: the state-averaged optimisation over the "mcscf"
// active space; it leaves "D", "Da", "Db", "W" and the two-particle density
// in place of the stored integrals for the common gradient.
void run_mcscf(MethodRun& r) {
  const ScfData& d = r.s.scf;
  const int32_t core = r.nc + r.nd;
  corr_mcscf("S", "H", r.integrals, "Ca", "ea", "Da", "Db", "D", "W", "Rnnno", "Rnnoo", "Rnono", "Rnooo", "Roooo",
             "Poooo", &r.energy_constant, r.energies, r.weights, core, r.s.nactive, d.na - core, d.nb - core,
             d.nbasis, r.mcscf_nci, r.s.state[2], r.convergence[0], r.iterations, 1);
}

constexpr MethodHandler kMcscf = {run_mcscf, nullptr};
constexpr MethodHandler kMcscfDirect = {nullptr, "MCSCF with integral-direct integrals"};
// The CAS-SCF stage: core (frozen and inactive) orbitals doubly occupied,
// the active electrons in all determinants of the active orbitals. For the
// theory "CASSCF" the list is rewritten with the two-particle density.
void run_casscf(MethodRun& r) {
  const ScfData& d = r.s.scf;
  const int32_t core = r.nc + r.nd;
  casscf_run("S", "H", r.integrals, "Ca", "ea", "D", "W", r.energies, r.weights, r.energy_constant, d.nbasis, core,
             r.s.nactive, d.na - core, d.nb - core, r.mcscf_nci, r.s.state[2], r.s.state[0], r.s.state[1],
             r.mcscf_prog, r.mcscf_diag, std::strcmp(r.theory, "CASSCF") == 0 ? 1 : 0, r.iterations,
             r.convergence[0]);
}

constexpr MethodHandler kCasscf = {run_casscf, nullptr};
// The two-configuration analysis on the orbitals at hand (HOMO and LUMO
// active); its ground-state energy of the second analysis is the result.
void run_tcscf(MethodRun& r) {
  const ScfData& d = r.s.scf;
  if (d.na != d.nb || d.na < 1 || d.nbasis < d.na + 1)
    run_fatal_stop_printf("\n theory TCSCF: the two-configuration SCF needs a closed shell with at least one"
                          " electron pair and one empty orbital (%d alpha, %d beta electrons, %d orbitals)\n",
                          d.na, d.nb, d.nbasis);
  double e1 = 0.0, e2 = 0.0;
  tcscf_run("S", "H", r.integrals, "Ca", "ea", r.energies, &e1, &e2, &r.energy_constant, d.na - 1, d.nbasis,
            r.convergence[0], r.iterations);
  r.e_one = e1;
}

constexpr MethodHandler kTcscf = {run_tcscf, nullptr};
constexpr MethodHandler kTcscfDirect = {nullptr, "the two-configuration SCF with integral-direct integrals"};
// HF2: the function lists by shell class and the minimal-basis occupations,
// then the SCF in the core and minimal valence space with its second-order
// correction for the outer functions. It leaves the relaxed densities, "W"
// and the two-particle density in place of the integrals for the gradient.
void run_hf2(MethodRun& r) {
  const ScfData& d = r.s.scf;
  intd_minimal_basis_records("Molecule", "Basis", "n_cov", "n_o1");
  double total = 0.0;
  scf_hf2("S", "H", r.integrals, "n_cov", "n_o1", "Bnn", "Ca", "ea", "Y", "Fa", "Fb", "Da", "Db", "D", "W", "D0",
          "F0", "FJ", "F1a", "F1b", "D1a", "D1b", "X1a", "X1b", "scfG", "scfX", "scfZ", &total, &r.e_one,
          &r.e_coulomb, &r.e_exchange, &r.energy_constant, r.convergence[0], d.na, d.nb, d.ncore,
          r.s.nactive - d.ncore, d.nbasis, r.iterations);
  if (r.energies != nullptr) r.energies[0] = total;
}

}  // namespace

// The orbital classes of HF2 must be those of the minimal-basis function
// lists: the core orbitals those of the core shells, and the occupied
// orbitals within the core and minimal valence orbitals.
void check_hf2(const MethodRun& r) {
  const ScfData& d = r.s.scf;
  if (r.s.direct != 0)
    run_fatal_stop_printf("\n theory HF2 needs stored integrals: it is not run with integral-direct integrals"
                          " (direct=%d)\n", r.s.direct);
  if (d.na != d.nb && d.restricted == 0)
    run_fatal_stop_printf("\n theory HF2 of an open shell (%d alpha, %d beta electrons) needs a restricted wave"
                          " function (restrict=1 in group '$scf')\n", d.na, d.nb);
  if (d.ncore < 0 || d.nb < d.ncore || d.na > r.s.nactive || r.s.nactive > d.nbasis)
    run_fatal_stop_printf("\n theory HF2: %d core and %d minimal orbitals do not hold %d alpha and %d beta"
                          " electrons in %d functions\n", d.ncore, r.s.nactive, d.na, d.nb, d.nbasis);
}

namespace {

constexpr MethodHandler kHf2 = {run_hf2, nullptr};
constexpr MethodHandler kCasscfDirect = {nullptr, "CAS-SCF with integral-direct integrals"};
constexpr MethodHandler kHf2Unsupported = {
    nullptr, "the HF2 SCF with integral-direct integrals or an unrestricted open shell"};

}  // namespace

// The SCF stage of the evaluation, with the stops the stage makes itself.
const MethodHandler& scf_stage_handler(const MethodRun& r) {
  const bool direct = r.s.direct != 0;
  switch (r.scf_class) {
    case kScfStageMcscf: return direct ? kMcscfDirect : kMcscf;
    case kScfStageCasscf: return direct ? kCasscfDirect : kCasscf;
    case kScfStageTcscf: return direct ? kTcscfDirect : kTcscf;
    case kScfStageHf2:
      if (direct || (r.s.scf.na != r.s.scf.nb && r.s.scf.restricted == 0)) return kHf2Unsupported;
      return kHf2;
    default: return direct ? kHartreeFockDirect : kHartreeFockStored;
  }
}

namespace {

// The analytic Hessian of Hartree-Fock: the second-derivative stage of the
// four-index Kohn-Sham method with the whole exact exchange and neither a
// functional nor a grid term, on the records the SCF leaves (canonical
// orbitals, "D", "W", the shell-pair estimates "QNN" and a stored integral
// list, whose response builds then take all densities in one pass). It
// writes "Hessian" over the 3N coordinates and the field, "DipoleX" and
// "Polariz".
void run_hartree_fock_hessian(MethodRun& r) {
  DftN4Input in;
  in.theory = r.theory;
  in.ecp = r.ecp;
  in.functional = FunctionalDescriptor{};
  in.functional.exact_exchange = 1.0;
  in.data = r.s.scf;
  for (int32_t k = 0; k < 3; ++k) in.field[k] = r.s.field[k];
  in.four = r.s.four;
  in.level = r.level;
  in.grid_terms = 0;
  in.integrals = r.s.direct == 0 ? r.integrals : nullptr;
  dft_run_four_index_hessian(in);
}

constexpr MethodHandler kHartreeFockHessian = {run_hartree_fock_hessian, nullptr};
constexpr MethodHandler kNoHessian = {
    nullptr, "the analytic Hessian of this method (derivative=numeric in group '$control' takes it from gradients;"
             " exact=0 in group '$optimize' updates a model Hessian)"};
constexpr MethodHandler kNoOpenShellHessian = {
    nullptr, "the analytic Hessian of a restricted open shell (restrict=0 in group '$scf' runs it unrestricted)"};
constexpr MethodHandler kNoHessianHere = {
    nullptr, "the analytic Hartree-Fock Hessian with relativistic one-electron terms, a second basis, point charges"
             " or a magnetic field (derivative=numeric in group '$control' takes it from gradients)"};

}  // namespace

const MethodHandler& hessian_handler(const MethodRun& r) {
  if (std::strcmp(r.theory, "HF") != 0) return kNoHessian;
  if (r.closed_shell == 0 && r.s.scf.restricted != 0) return kNoOpenShellHessian;
  if (r.s.four != 0 || r.s.dual != 0 || r.s.esp_n != 0 || r.s.magnetic != 0) return kNoHessianHere;
  return kHartreeFockHessian;
}

}  // namespace kelvane::dispatch
