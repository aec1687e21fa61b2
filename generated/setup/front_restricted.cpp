// The closed-shell front end ("R_" theories).
#include <cstdio>
#include <limits>

#include "generated/setup/front_ends.h"
#include "generated/setup/front_internal.h"
#include "generated/setup/method_table.h"
#include "generated/setup/mo_block_prepare.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The records of the front end in their order of creation.
constexpr int32_t kCreated = 25;
constexpr const char* kNames[kCreated] = {
    "ci_Foo",   "ci_Fvo",   "ci_Fvv",   "ci_Roooo", "ci_Rvooo", "ci_Rvovo", "ci_Rvvoo", "ci_Rvvvo", "ci_Rvvvv",
    "ci_Doo",   "ci_Dvo",   "ci_Dvv",   "ci_Poooo", "ci_Pvooo", "ci_Pvovo", "ci_Pvvoo", "ci_Pvvvo", "ci_Pvvvv",
    "ci_Tvo",   "ci_Tvvoo", "ci_Yvo",   "ci_Yvvoo", "ci_Svv",   "ci_Voo",   "ci_Vvv"};

}  // namespace

void gen_run_restricted(const char* C, const char* e, const char* S, const char* F, const char* integrals,
                        const char* properties, const char* FJ, const char* method, double* energy,
                        int32_t natoms, int32_t N, int32_t Nf, int32_t No, int32_t nstates, int32_t istate) {
  (void)e;   // read by the re-canonicalisation of "PT4SDQ_V" only
  (void)FJ;  // likewise
  const int32_t Nv = N - Nf - No;
  std::printf(" No=%2d, Nv=%2d\n", No, Nv);

  const int64_t o = No, v = Nv;
  const int64_t sizes[kCreated] = {4 * o * o,     4 * v * o,     4 * v * v,     o * o * o * o, v * o * o * o,
                                   v * v * o * o, v * v * o * o, v * v * v * o, v * v * v * v, o * o,
                                   v * o,         v * v,         o * o * o * o, v * o * o * o, v * v * o * o,
                                   v * v * o * o, v * v * v * o, v * v * v * v, v * o,         v * v * o * o,
                                   v * o,         v * v * o * o, v * v,         o * o,         v * v};
  gen_declare_records(kNames, sizes, kCreated);
  gen_prepare_blocks_restricted("ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Svv", "ci_Roooo", "ci_Rvooo", "ci_Rvvoo",
                                "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv", C, "loc_Bmm", S, F, integrals, properties, N,
                                Nf, No, 0);

  GenRestrictedArgs args{};
  const char* passed[kRRecordCount] = {
      "ci_Foo",   "ci_Fvo",   "ci_Fvv",   "ci_Svv",   "pt_ev",    "ci_Roooo", "ci_Rvooo", "ci_Rvvoo",
      "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv", "ci_Voo",   "ci_Vvv",   "ci_Tvo",   "ci_Tvvoo", "ci_Doo",
      "ci_Dvo",   "ci_Dvv",   "ci_Poooo", "ci_Pvooo", "ci_Pvvoo", "ci_Pvovo", "ci_Pvvvo", "ci_Pvvvv",
      "ci_Xoo",   "ci_Xvv",   "ci_Yvo",   "ci_Yvvoo"};
  for (int32_t k = 0; k < kRRecordCount; ++k) args.rec[k] = passed[k];
  for (int32_t k = 0; k <= nstates; ++k) energy[k] = std::numeric_limits<double>::quiet_NaN();
  args.energy = energy;
  args.natoms = natoms;
  args.no = No;
  args.nv = Nv;
  args.istate = istate;
  args.nstates = nstates;
  gen_dispatch_restricted(args, method);
  std::fflush(stdout);

  // Newest first: the result blocks some drivers create by their first
  // write, then the records of the front end.
  for (const char* made : {"ci_Xvv", "ci_Xoo"})
    if (rec_exists(made)) rec_free(made);
  gen_free_records(kNames, kCreated);
}

}  // namespace kelvane
