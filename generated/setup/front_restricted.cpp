// The closed-shell front end ("R_" theories).
#include <cstdio>
#include <cstring>
#include <limits>

#include "generated/setup/density_check_restricted.h"
#include "generated/setup/front_ends.h"
#include "generated/setup/front_internal.h"
#include "generated/setup/method_table.h"
#include "generated/setup/mo_block_prepare.h"
#include "ri/ri_local_tools.h"
#include "runtime/runtime.h"
#include "scf/canonical.h"
#include "scf/localize.h"
#include "scf/orbital_populations.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// The records of the front end in their order of creation.
constexpr int32_t kCreated = 25;
// Entry k takes its size from entry k of sizes in gen_run_restricted, so a name that is added or
// moved must take its size with it. The R and P names run vovo before vvoo while
// GenRestrictedRecord runs vvoo first, so the enum values must not index this array.
constexpr const char* kNames[kCreated] = {
    "ci_Foo",   "ci_Fvo",   "ci_Fvv",   "ci_Roooo", "ci_Rvooo", "ci_Rvovo", "ci_Rvvoo", "ci_Rvvvo", "ci_Rvvvv",
    "ci_Doo",   "ci_Dvo",   "ci_Dvv",   "ci_Poooo", "ci_Pvooo", "ci_Pvovo", "ci_Pvvoo", "ci_Pvvvo", "ci_Pvvvv",
    "ci_Tvo",   "ci_Tvvoo", "ci_Yvo",   "ci_Yvvoo", "ci_Svv",   "ci_Voo",   "ci_Vvv"};

bool is(const char* method, const char* name) { return std::strcmp(method, name) == 0; }

}  // namespace

int32_t gen_restricted_local_switch(const char* method) {
  if (is(method, "LMP2")) return 1;
  // Both non-zero results select localised orbitals. Only 1 widens the virtual space to N and sets
  // the last argument of the block preparation; -1 keeps Nv = N - Nf - No.
  if (is(method, "OLMP2") || is(method, "POOOO_L") || is(method, "MP2_DIAG_L")) return -1;
  return 0;
}

const char* gen_prepare_restricted_orbitals(const char* C, const char* e, const char* S, const char* F,
                                            const char* properties, const char* FJ, const char* method,
                                            int32_t natoms, int32_t N, int32_t Nf, int32_t No) {
  // Counted afresh because it spans the true virtual orbitals even for "LMP2", where the caller's
  // Nv is N: with N=24, Nf=1, No=4 this is 19 while the caller holds 24.
  const int32_t Nv = N - Nf - No;
  if (is(method, "PT4SDQ_V")) {
    // The virtual orbitals are made canonical for FJ in private copies, so
    // that the SCF orbitals and energies stay as they are.
    rec_allocate("pt_Ca", 8 * int64_t{N} * N);
    rec_copy("pt_Ca", C, 0, 0, 8 * int64_t{N} * N);
    rec_allocate("pt_ea", 8 * int64_t{N});
    rec_copy("pt_ea", e, 0, 0, 8 * int64_t{N});
    scf_canonicalize_block(FJ, "pt_Ca", nullptr, "pt_ea", N, Nf + No, Nv);
    rec_allocate("pt_ev", 8 * int64_t{N});
    // Must follow the canonicalisation, which is handed "pt_ea". The virtual energies start after
    // Nf + No lower ones, so with Nf=1 and No=4 the copy reads from byte 40 and puts the first
    // virtual at element 0. It fills Nv elements of the N the record has room for.
    rec_copy("pt_ev", "pt_ea", 0, 8 * int64_t{Nf + No}, 8 * int64_t{Nv});
    return "pt_Ca";
  }
  if (gen_restricted_local_switch(method) == 0) return C;
  if (properties == nullptr)
    run_fatal_stop_printf("\n theory R_%s: the local orbitals need the dipole integrals (\"Sxyz\"), which this run "
                          "does not hold\n",
                          method);
  rec_allocate("loc_Cno", 8 * int64_t{N} * N);
  scf_localize_orbitals("loc_Cno", "loc_Coo", C, properties, Nf, No, N);
  prop_print_orbital_populations(S, "loc_Cno", "n_basis", natoms, N, Nf, No, 0);
  scf_localize_orbitals("loc_Cno", "loc_Cvv", C, properties, Nf + No, Nv, N);
  ten_project_orbital_space(S, F, C, "loc_Smm", "loc_Fmm", "loc_Bmm", N, Nf + No);
  return "loc_Cno";
}

void gen_release_restricted_orbitals(const char* method) {
  const char* const pt[] = {"pt_Ca", "pt_ea", "pt_ev"};
  const char* const local[] = {"loc_Cno", "loc_Coo", "loc_Cvv", "loc_Bmm", "loc_Smm", "loc_Fmm"};
  if (is(method, "PT4SDQ_V")) gen_free_records(pt, 3);
  else if (gen_restricted_local_switch(method) != 0) gen_free_records(local, 6);
}

void gen_start_restricted_operator(const char* method, int32_t No, int32_t Nv) {
  if (!is(method, "MMP2") && !is(method, "MMP2(CCD)") && !is(method, "MMP2J")) return;
  // With factors 1 and 0 this is a plain copy of the first No * No doubles; "ci_Foo" has room for
  // four such blocks, and the zero offsets pick the first.
  scf_record_axpby("ci_Voo", "ci_Foo", "ci_Foo", 1.0, 0.0, 0, 0, 0, No * No);
  scf_record_axpby("ci_Vvv", "ci_Fvv", "ci_Fvv", 1.0, 0.0, 0, 0, 0, Nv * Nv);
}

void gen_run_restricted(const char* C, const char* e, const char* S, const char* F, const char* integrals,
                        const char* properties, const char* FJ, const char* method, double* energy,
                        int32_t natoms, int32_t N, int32_t Nf, int32_t No, int32_t nstates, int32_t istate) {
  const int32_t local = gen_restricted_local_switch(method);
  const int32_t Nv = local == 1 ? N : N - Nf - No;
  std::printf(" No=%2d, Nv=%2d\n", No, Nv);

  const int64_t o = No, v = Nv;
  // The Fock records hold four blocks each, the others one. The products are formed in 64 bits
  // because v^4 outgrows 32 bits early: 216^4 = 2176782336 is already above 2147483647.
  const int64_t sizes[kCreated] = {4 * o * o,     4 * v * o,     4 * v * v,     o * o * o * o, v * o * o * o,
                                   v * v * o * o, v * v * o * o, v * v * v * o, v * v * v * v, o * o,
                                   v * o,         v * v,         o * o * o * o, v * o * o * o, v * v * o * o,
                                   v * v * o * o, v * v * v * o, v * v * v * v, v * o,         v * v * o * o,
                                   v * o,         v * v * o * o, v * v,         o * o,         v * v};
  gen_declare_records(kNames, sizes, kCreated);
  const char* orbitals =
      gen_prepare_restricted_orbitals(C, e, S, F, properties, FJ, method, natoms, N, Nf, No);
  gen_prepare_blocks_restricted("ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Svv", "ci_Roooo", "ci_Rvooo", "ci_Rvvoo",
                                "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv", orbitals, "loc_Bmm", S, F, integrals,
                                properties, N, Nf, No, local == 1 ? 1 : 0);

  gen_start_restricted_operator(method, No, Nv);

  GenRestrictedArgs args{};
  // Follows GenRestrictedRecord entry by entry. "pt_ev" is made only for "PT4SDQ_V", and "ci_Xoo"
  // and "ci_Xvv" are not declared by this function, so a name in the list does not mean that its
  // record exists.
  const char* passed[kRRecordCount] = {
      "ci_Foo",   "ci_Fvo",   "ci_Fvv",   "ci_Svv",   "pt_ev",    "ci_Roooo", "ci_Rvooo", "ci_Rvvoo",
      "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv", "ci_Voo",   "ci_Vvv",   "ci_Tvo",   "ci_Tvvoo", "ci_Doo",
      "ci_Dvo",   "ci_Dvv",   "ci_Poooo", "ci_Pvooo", "ci_Pvvoo", "ci_Pvovo", "ci_Pvvvo", "ci_Pvvvv",
      "ci_Xoo",   "ci_Xvv",   "ci_Yvo",   "ci_Yvvoo"};
  for (int32_t k = 0; k < kRRecordCount; ++k) args.rec[k] = passed[k];
  // Elements 0 to nstates inclusive start as NaN, so a driver that leaves element 0 unset is
  // caught by the finite test in gen_apply_energy_rule instead of passing for a zero correlation
  // energy.
  for (int32_t k = 0; k <= nstates; ++k) energy[k] = std::numeric_limits<double>::quiet_NaN();
  args.energy = energy;
  args.natoms = natoms;
  args.no = No;
  args.nv = Nv;
  args.istate = istate;
  args.nstates = nstates;
  gen_dispatch_restricted(args, method);
  std::fflush(stdout);
  if (gen_restricted_density_checks) gen_check_densities_restricted(args, method);

  // Newest first: the result blocks some drivers create by their first
  // write, then the records of the front end.
  for (const char* made : {"ci_Xvv", "ci_Xoo"})
    if (rec_exists(made)) rec_free(made);
  // The orbital records were made after those of kNames, so they have to go first to keep the
  // newest-first order.
  gen_release_restricted_orbitals(method);
  gen_free_records(kNames, kCreated);
}

}  // namespace kelvane
