// The spin-orbital front end ("S_" theories).
#include <cstdio>
#include <limits>

#include "generated/setup/front_ends.h"
#include "generated/setup/front_internal.h"
#include "generated/setup/method_table.h"
#include "generated/setup/mo_block_prepare.h"
#include "runtime/runtime.h"

namespace kelvane {

void gen_run_spin_orbital(const char* calpha, const char* cbeta, const char* falpha, const char* fbeta,
                          const char* integrals, const char* method, int32_t N, int32_t Nf, int32_t Noa,
                          int32_t Nob, int32_t NE, int32_t IE, double* energy) {
  // Both spins share one index range, hence the factor 2 on the N - Nf active orbitals. With N=10,
  // Nf=1, Noa=4, Nob=3 this gives No=7 and Nv=18-7=11, of which nva=10-1-4=5 are alpha.
  const int32_t No = Noa + Nob, Nv = 2 * (N - Nf) - No;
  std::printf(" No=%2d, Nv=%2d\n", No, Nv);
  std::printf(" NE=%2d, IE=%2d\n", NE, IE);

  // Kept in GenSpinOrbitalRecord order, which lets the enum index the names below and the loop
  // fill args.rec straight across. The sizes must keep the same order.
  static constexpr const char* kNames[kSRecordCount] = {
      "ci_Foo",   "ci_Fvo",   "ci_Fvv",   "ci_Roooo", "ci_Rvooo", "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo",
      "ci_Rvvvv", "ci_Tvo",   "ci_Tvvoo", "ci_Zvo",   "ci_Zvvoo", "ci_Doo",   "ci_Dvo",   "ci_Dvv",
      "ci_Poooo", "ci_Pvooo", "ci_Pvvoo", "ci_Pvovo", "ci_Pvvvo", "ci_Pvvvv"};
  const int64_t o = No, v = Nv;
  const int64_t sizes[kSRecordCount] = {o * o,         v * o,         v * v,         o * o * o * o, v * o * o * o,
                                        v * v * o * o, v * o * v * o, v * v * v * o, v * v * v * v, v * o,
                                        v * v * o * o, v * o,         v * v * o * o, o * o,         v * o,
                                        v * v,         o * o * o * o, v * o * o * o, v * v * o * o, v * o * v * o,
                                        v * v * v * o, v * v * v * v};
  gen_declare_records(kNames, sizes, kSRecordCount);
  gen_prepare_blocks_spin_orbital(kNames[kSFoo], kNames[kSFvo], kNames[kSFvv], kNames[kSRoooo], kNames[kSRvooo],
                                  kNames[kSRvvoo], kNames[kSRvovo], kNames[kSRvvvo], kNames[kSRvvvv], calpha,
                                  cbeta, falpha, fbeta, integrals, N, Nf, Noa, Nob);

  GenSpinOrbitalArgs args{};
  for (int32_t k = 0; k < kSRecordCount; ++k) args.rec[k] = kNames[k];
  *energy = std::numeric_limits<double>::quiet_NaN();
  // One cell is preset to NaN here, not an array over the states; if the method leaves it unset,
  // gen_apply_energy_rule stops the run.
  args.energy = energy;
  args.no = No;
  args.nv = Nv;
  args.noa = Noa;
  args.nva = N - Nf - Noa;
  args.ie = IE;
  args.ne = NE;
  gen_dispatch_spin_orbital(args, method);
  std::fflush(stdout);

  // The energy is a plain double outside the records and outlives them; whatever else is wanted
  // from the blocks must be read before this line.
  gen_free_records(kNames, kSRecordCount);
}

}  // namespace kelvane
