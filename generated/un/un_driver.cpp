// The "UN_" driver: the checks before the SCF, the full-space records filled
// from the packed AO records and the integral list, the solver.
#include "generated/un/un_driver.h"
#include "generated/setup/front_refusal.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Stops naming the theory and the reason (a printf format and its values).
[[noreturn]] __attribute__((format(printf, 2, 3))) void
refuse(const char *theory, const char *format, ...) {
  // A reason longer than 511 characters is cut by vsnprintf, not overrun. The argument list is
  // closed before the refusal call because control does not come back here.
  char why[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(why, sizeof why, format, args);
  va_end(args);
  gen_refuse_theory(theory, why);
}

// Size of a packed lower triangle with its diagonal: n = 4 gives 10. Applied twice it counts the
// unique four-index integrals, so 4 functions need pair_count(10) = 55 values.
int64_t pair_count(int64_t n) { return n * (n + 1) / 2; }


} // namespace

int64_t oo_un_record_bytes(int64_t N) {
  const int64_t n2 = N * N;
  // Three square records (overlap, core Hamiltonian, one-particle density) and two four-index ones
  // (integrals, two-particle density), in doubles. N = 10 gives 8 * (300 + 20000) = 162400 bytes.
  // Keep this in step with the allocations in oo_un_run.
  return 8 * (3 * n2 + 2 * n2 * n2);
}

// The checks run in order and the first failure ends the run, so a request with several problems
// reports just one.
void oo_check_un_theory(const FullSpaceRequest &q) {
  const char *t = q.theory;
  // Every other word after the prefix would store this method's energy under
  // a name it does not compute.
  if (std::strcmp(t, "UN_") != 0 && std::strcmp(t, "UN_CC02C") != 0) {
    refuse(t, "the unrestricted orbital-optimised driver runs CC02C only: "
              "write \"UN_\" or \"UN_CC02C\" (names "
              "are compared exactly, upper case)");
  }
  if (run_state.nodes != 1) {
    refuse(t,
           "the unrestricted orbital-optimised method runs on one process only "
           "(this run has %d); start it "
           "without the message-passing launcher",
           run_state.nodes);
  }
  if (q.level != 0) {
    refuse(t,
           "the unrestricted orbital-optimised method gives its energy only "
           "(task ENERGY); derivative level "
           "%d asked for",
           q.level);
  }
  if (q.direct != 0 || q.integrals == nullptr)
    refuse(t, "the unrestricted orbital-optimised method reads the stored "
              "four-index integrals, which an "
              "integral-direct SCF (\"direct\" 1) does not keep");
  if (q.four != 0)
    refuse(t, "the unrestricted orbital-optimised method is non-relativistic "
              "(\"four\" must be 0)");
  // The same core is taken out of both spins, so it must fit in each. A core equal to a spin's
  // electron count passes and leaves that spin no active occupied orbitals.
  if (q.ncore < 0 || q.ncore > q.na || q.ncore > q.nb) {
    refuse(t,
           "the frozen core (%d orbitals, \"core\" of \"$scf\") exceeds the %d "
           "beta electrons",
           q.ncore, q.nb);
  }
  // N is widened before multiplying: at N = 256 the fourth power is 2^32, already beyond 32 bits.
  const int64_t N = q.nbasis, n4 = N * N * N * N;
  // The pool estimate is one dense N^4 array plus one packed integral list: N = 10 gives 8 *
  // (10000 + 1540) = 92320 bytes.
  const int64_t records = oo_un_record_bytes(N),
                pool = 8 * (n4 + pair_count(pair_count(N)));
  // A value still negative after the query means the free pool size is unknown, and the pool test
  // is then skipped.
  int64_t pool_free = -1;
  mem_hook(&pool_free, 0, 'm');
  if (rec_free_space() < records || (pool_free >= 0 && pool_free < pool)) {
    // The shifts round down to whole units of 2^20 bytes, so a small need prints as 0 MB.
    refuse(t,
           "the full-space arrays of %lld functions need %lld MB of records "
           "and %lld MB of memory pool; this "
           "run has %lld MB and %lld MB free",
           static_cast<long long>(N), static_cast<long long>(records >> 20),
           static_cast<long long>(pool >> 20),
           static_cast<long long>(rec_free_space() >> 20),
           static_cast<long long>(pool_free >> 20));
  }
}

void oo_un_run(const char *S, const char *H, const char *integrals,
               const char *unused, const char *Ca, const char *Cb,
               const char *method, double nuclear_repulsion, int32_t N,
               int32_t Nc, int32_t Noa, int32_t Nob, double *energy) {
  (void)unused;
  if (run_state.nodes > 1)
    run_fatal_stop();
  // Noa and Nob exclude the core here: N = 10, Nc = 1, Noa = 4, Nob = 3 prints Nv=5,6.
  std::printf(" Nc=%d No=%d,%d Nv=%d,%d N=%d\n", Nc, Noa, Nob, N - Nc - Noa,
              N - Nc - Nob, N);
  std::fflush(stdout);
  const int64_t n2 = int64_t{N} * N, n4 = n2 * n2;
  // One record for both spins would end with the beta orbitals alone: an
  // open shell over a restricted reference keeps alpha in "Ca" and beta in
  // "Cb".
  if (std::strcmp(Ca, Cb) == 0 && Noa != Nob) {
    if (rec_exists("Cb") == 0)
      rec_allocate("Cb", 8 * n2);
    // Both spins start from the same orbitals; the solver then rewrites each record separately.
    rec_copy("Cb", Ca, 0, 0, 8 * n2);
    std::printf(" restricted open-shell reference: the optimised alpha orbitals "
                "go to \"%s\", the beta orbitals to \"Cb\"\n",
                Ca);
    Cb = "Cb";
  }
  rec_allocate("ci_Snn", 8 * n2);
  rec_allocate("ci_Hnn", 8 * n2);
  rec_allocate("ci_Vnnnn", 8 * n4);
  rec_allocate("ci_Dnn", 8 * n2);
  rec_allocate("ci_Pnnnn", 8 * n4);
  // The density records are not passed here; they are left for the solver to write.
  oo_fill_full_space_arrays("ci_Snn", "ci_Hnn", "ci_Vnnnn", nullptr, nullptr, S,
                            H, integrals, nullptr, nullptr, N, 0);
  double total = 0;
  // Naming ci_Dnn makes the solver go on to the response equations and densities after the energy
  // loop.
  oo_un_call_solver("ci_Hnn", "ci_Vnnnn", Ca, Cb,
                    "ci_Dnn", "ci_Pnnnn", &total,
                    nuclear_repulsion, N, Nc, Noa, Nob, method);
  // "Cb" is not in this list, so the optimised beta orbitals outlive the run.
  for (const char *name :
       {"ci_Pnnnn", "ci_Dnn", "ci_Vnnnn", "ci_Hnn", "ci_Snn"})
    rec_free(name);
  *energy = total;
}

void oo_un_call_solver(const char *ci_Hnn, const char *ci_Vnnnn, const char *Ca,
                       const char *Cb, const char *ci_Dnn, const char *ci_Pnnnn,
                       double *energy, double nuclear_repulsion, int32_t N,
                       int32_t Nc, int32_t Noa, int32_t Nob,
                       const char *method) {
  (void)method;
  // The method text can be dropped because both accepted theory names select the same solver.
  oo_un_solve(ci_Hnn, ci_Vnnnn, Ca, Cb, ci_Dnn, ci_Pnnnn, energy,
              nuclear_repulsion, N, Nc, Noa, Nob);
}

} // namespace kelvane
