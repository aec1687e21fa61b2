// What a generated-engine theory cannot do, refused before the SCF.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "generated/setup/front_refusal.h"
#include "generated/drivers/drivers_s_ccsd.h"
#include "generated/higher_drivers/ccsdsd.h"
#include "generated/setup/front_ends.h"
#include "generated/setup/front_internal.h"
#include "generated/setup/method_table.h"
#include "generated/setup/method_table_run.h"
#include "runtime/runtime.h"

namespace kelvane {

// Every refusal ends here or in the direct stop of the lambda in gen_check_engine_request. Callers
// count on the stop not returning: after a failed test they go straight on to use the values that
// test was meant to rule out.
void gen_refuse_theory(const char* theory, const char* why) {
  run_fatal_stop_printf("\n theory %s: %s\n", theory, why);
}

// `task` must have room for kGenTaskBytes bytes, since the whole buffer is cleared and read
// whatever the length of the text. Without a "task" record the result is the empty string, not an
// error.
void gen_read_task(char* task) {
  std::memset(task, 0, kGenTaskBytes);
  if (rec_exists("task")) rec_read("task", 0, task, kGenTaskBytes);
  // Ends a record that fills the whole buffer, so string functions can be used on it; at most
  // kGenTaskBytes - 1 characters survive.
  task[kGenTaskBytes - 1] = '\0';
}

namespace {

// The three method tables have different row types; this is the part of a row the request check
// needs, in one common form. The defaults stand for a name that was not found, so `built` and
// `kind` say something about a method only when `found` is true.
struct RowFacts {
  bool found = false;
  bool built = false;
  GenRowKind kind = GenRowKind::kStoresEnergy;
};

template <class Row>
RowFacts facts_of(const Row* row) {
  RowFacts f;
  if (row != nullptr) {
    f.found = true;
    // A row may name a method without having a function to run it; such a name is found but not
    // built, and the check stops it with a different message from that for an unknown name.
    f.built = row->run != nullptr;
    f.kind = row->kind;
  }
  return f;
}

}  // namespace

// Repeats the table lookup of gen_check_engine_request for the kind alone. The two prefix
// characters are skipped without a test, so the name must already be known to carry a prefix. A
// name absent from its table comes back as kStoresEnergy, the default of RowFacts, and a prefix
// other than "S_" or "U_" is looked up in the restricted table.
GenRowKind gen_engine_row_kind(const char* theory, int32_t nstates) {
  const char* method = theory + 2;
  switch (gen_engine_flavour(theory)) {
    case 'S': return facts_of(gen_find_spin_orbital_row(method, nstates)).kind;
    case 'U': return facts_of(gen_find_unrestricted_row(method)).kind;
    default: return facts_of(gen_find_restricted_row(method)).kind;
  }
}

// The comparison is exact and case-sensitive: "U_CCSD" gives 'U', while "CCSD" and "u_CCSD" give
// 0. The prefix alone, "S_", still gives 'S' with an empty method name, which is left to the table
// lookup to reject.
char gen_engine_flavour(const char* theory) {
  if (std::strncmp(theory, "S_", 2) == 0) return 'S';
  if (std::strncmp(theory, "U_", 2) == 0) return 'U';
  if (std::strncmp(theory, "R_", 2) == 0) return 'R';
  return 0;
}

namespace {

// Why a request has nothing to excite (or, `ionise`, to ionise), or null:
// no correlated occupied orbital (the frozen core takes them all) or, for an
// excitation, no virtual orbital.
const char* empty_space_reason(const GenEngineRequest& q, bool ionise, char* text, size_t size) {
  // Returns either null or `text`, which belongs to the caller and must live as long as the
  // returned pointer is used.
  const int32_t N = q.nbasis, Nf = q.ncore;
  // Counts spin orbitals, both spins together, with the frozen core taken out twice. For N = 7, na
  // = nb = 5 and Nf = 1 there are 10 - 2 = 8 occupied and 14 - 10 = 4 virtual ones. The examples
  // further down use these numbers.
  const int64_t occupied = int64_t{q.na} + q.nb - 2 * Nf, virtuals = 2 * int64_t{N} - q.na - q.nb;
  if (occupied <= 0) {
    std::snprintf(text, size,
                  "core=%d of $scf freezes all %d doubly occupied orbitals, so no correlated occupied orbital "
                  "remains",
                  Nf, q.nb);
    return text;
  }
  // Removing an electron needs no virtual orbital, so the tests below matter to excitations only.
  if (ionise) return nullptr;
  if (virtuals <= 0) {
    std::snprintf(text, size,
                  "the %d alpha and %d beta electrons occupy every orbital of the %d basis functions, so no "
                  "virtual orbital remains",
                  q.na, q.nb, N);
    return text;
  }
  // A spin-conserving excitation needs an occupied and a virtual orbital of
  // one spin.
  const int64_t alpha = int64_t{q.na - Nf} * (N - q.na), beta = int64_t{q.nb - Nf} * (N - q.nb);
  // Reached when both kinds of orbital exist but perhaps not in the same spin. With N = 2, na = 2,
  // nb = 0 and no core there are two alpha occupied and two beta virtual orbitals, yet both
  // products are 0: alpha has no virtual and beta no occupied orbital.
  if (alpha + beta <= 0) {
    std::snprintf(text, size, "no spin has both a correlated occupied and a virtual orbital");
    return text;
  }
  return nullptr;
}

}  // namespace

// The tests run from general to specific, and the first that fails decides the message. The order
// matters: the prefix is needed for the table lookup, the lookup for the row facts, and the core
// test for the orbital counts from which the state limits are formed.
void gen_check_engine_request(const GenEngineRequest& q) {
  const char* t = q.theory;
  const char flavour = gen_engine_flavour(t);
  // Comes before the prefix is skipped, because a name without one could be shorter than two
  // characters. The lambda of the same name is declared only further down, so this calls the
  // namespace function.
  if (flavour == 0) gen_refuse_theory(t, "is not a theory of the generated engines (prefix \"S_\", \"U_\" or \"R_\")");
  const char* method = t + 2;
  // Shared by all the formatted refusals below; a longer message would be cut at 511 characters.
  char why[512];
  // A refusal that blames the state settings when there is nothing to excite
  // says so on a line of its own after its message.
  // (The unrestricted front end prints CIS excitations before every method,
  // ionised or not.)
  const size_t length = std::strlen(method);
  const bool ionised = (length > 0 && method[length - 1] == 'I') || std::strstr(method, "I_N") != nullptr;
  char excite[256], ionise[256];
  // Both explanations are worked out in advance, and each pointer is null when something is left
  // to excite or ionise. The two buffers have to outlive the lambda below, which captures them by
  // reference.
  const char* nothing_to_excite = empty_space_reason(q, false, excite, sizeof excite);
  const char* nothing_to_ionise = empty_space_reason(q, true, ionise, sizeof ionise);
  // Hides the namespace function of the same name for the rest of this function, so the refusals
  // below pass through here and can gain the extra line without each call having to ask for it.
  auto gen_refuse_theory = [&](const char* theory, const char* reason) {
    // A state refusal is recognised by this exact wording in its message. A message that phrases
    // it differently still stops the run, but without the line saying that nothing is left to
    // excite or ionise.
    const bool states = std::strstr(reason, "(\"state\" of \"$control\")") != nullptr;
    const bool cis = std::strstr(reason, "CIS printed before every method") != nullptr;
    // An ionised U_ method can also be refused over the CIS excitations printed before it. That
    // message is about excitations, so it takes the excitation explanation even though the method
    // ionises.
    const bool ionising = ionised && !cis;
    const char* nothing = ionising ? nothing_to_ionise : nothing_to_excite;
    if (states && nothing != nullptr)
      run_fatal_stop_printf("\n theory %s: %s\n nothing is left to %s: %s\n", theory, reason,
                            ionising ? "ionise" : "excite", nothing);
    // The qualified name is required: unqualified, it would mean the lambda itself.
    kelvane::gen_refuse_theory(theory, reason);
  };

  if (run_state.nodes != 1) {
    std::snprintf(why, sizeof why,
                  "the generated engines run on one process only (this run has %d); start it without the "
                  "message-passing launcher",
                  run_state.nodes);
    gen_refuse_theory(t, why);
  }

  // state[0] is the selected state and state[2] the number of states; the pair in state[1] plays
  // no part in these checks.
  const int32_t nstates = q.state[2], state = q.state[0];
  RowFacts row;
  const char* engine = "";
  // Only the spin-orbital lookup takes the number of states besides the name. `engine` is the word
  // for the message about an unknown method.
  switch (flavour) {
    case 'S':
      row = facts_of(gen_find_spin_orbital_row(method, nstates));
      engine = "spin-orbital";
      break;
    case 'U':
      row = facts_of(gen_find_unrestricted_row(method));
      engine = "unrestricted";
      break;
    default:
      row = facts_of(gen_find_restricted_row(method));
      engine = "closed-shell";
      break;
  }
  // Has to precede the test of `built`: an unknown name also has built == false and would
  // otherwise be reported as a method that is not available.
  if (!row.found) {
    std::snprintf(why, sizeof why,
                  "the generated %s engine has no method \"%s\" (method names are compared exactly, upper "
                  "case)",
                  engine, method);
    gen_refuse_theory(t, why);
  }
  // Two names whose operator would be read from data no step provides.
  if (flavour == 'R' && std::strcmp(method, "MMP2J") == 0)
    gen_refuse_theory(t, "its start operator needs a second virtual block in the record \"ci_Vvv\", which nothing "
                         "in this program supplies (R_MMP2 starts from the Fock blocks)");
  // Tested before `built`, so the specific reason is printed whether or not the row has a function
  // to run.
  if (flavour == 'R' && std::strcmp(method, "MMP2C(CCD)") == 0)
    gen_refuse_theory(t, "its fit of the operator to the CCD densities reads beyond the records of the closed-shell "
                         "engine, so it cannot run");
  if (!row.built) gen_stop_unavailable(t[0] == 'S' ? "S_" : t[0] == 'U' ? "U_" : "R_", method);

  // The run of an analysis row ends without an energy, so a task that goes on to use one cannot be
  // served.
  if (row.kind == GenRowKind::kAnalysis) {
    // Starts as zeros, so the comparison below is defined even if nothing is read. An empty task
    // differs from "ENERGY" and is refused, shown as "not set".
    char task[kGenTaskBytes] = {};
    if (run_state.master) gen_read_task(task);
    if (std::strcmp(task, "ENERGY") != 0) {
      std::snprintf(why, sizeof why,
                    "this method prints its results only and stores no energy, so it runs with task ENERGY "
                    "only (the task is %s)",
                    task[0] ? task : "not set");
      gen_refuse_theory(t, why);
    }
  }
  if (q.level != 0) {
    std::snprintf(why, sizeof why,
                  "the generated engines compute energies only: derivative level %d (a gradient, Hessian or "
                  "special evaluation) is not available in this build",
                  q.level);
    gen_refuse_theory(t, why);
  }
  // Either condition is enough: the null pointer is refused too, since the engines would have no
  // list to read.
  if (q.direct != 0 || q.integrals == nullptr)
    gen_refuse_theory(t, "the generated engines read the stored four-index integrals, which an integral-direct SCF "
              "(\"direct\" 1) does not keep");

  const int32_t N = q.nbasis, Nf = q.ncore;
  // Nf = nb is allowed and leaves no correlated beta electron. Where na is at least nb, this test
  // also keeps both na - Nf and nb - Nf from being negative, and these are factors of the state
  // counts below.
  if (Nf > q.nb || Nf < 0) {
    std::snprintf(why, sizeof why, "the frozen core (%d orbitals, \"core\" of \"$scf\") exceeds the %d beta electrons",
                  Nf, q.nb);
    gen_refuse_theory(t, why);
  }

  if (flavour == 'S') {
    // Here no * nv counts every occupied-virtual pair of spin orbitals, spin flips included: 8 * 4
    // = 32 in the example. The unrestricted count for the same molecule is 16 and the closed-shell
    // one 8, so the limits of the three engines differ.
    const int64_t no = int64_t{q.na} + q.nb - 2 * Nf, nv = 2 * int64_t{N} - q.na - q.nb;
    // CIS roots are numbered from 0 and the reference is not among them, so the example allows
    // states 0 to 31. With no singles at all every state is refused, and the lambda adds why.
    if (std::strcmp(method, "CIS") == 0 && (state < 0 || state >= no * nv)) {
      std::snprintf(why, sizeof why,
                    "state %d is not a root: the spin-orbital CIS has %lld roots, state 0 to %lld (\"state\" of "
                    "\"$control\")",
                    state, static_cast<long long>(no * nv), static_cast<long long>(no * nv - 1));
      gen_refuse_theory(t, why);
    }
    // CISS corrects the NE - 1 lowest CIS states.
    if (std::strcmp(method, "CISS") == 0 && nstates - 1 > no * nv) {
      std::snprintf(why, sizeof why,
                    "%d states asked for: CISS corrects the lowest CIS states, of which there are %lld (states "
                    "less the ground state, \"state\" of \"$control\")",
                    nstates, static_cast<long long>(no * nv));
      gen_refuse_theory(t, why);
    }
    // CIS+SD starts from the reference and the NE - 1 lowest CIS states.
    if ((std::strcmp(method, "CISSD") == 0 || std::strcmp(method, "CISSD_N8") == 0 ||
         std::strcmp(method, "CISSD1") == 0 || std::strcmp(method, "CISDSD_T") == 0 ||
         std::strcmp(method, "CISDSD_T_N10") == 0 || std::strcmp(method, "CISDSD_T_P") == 0 ||
         std::strcmp(method, "CISDSD") == 0 || std::strcmp(method, "CISDSD_N10") == 0 ||
         std::strcmp(method, "CISDSD_P") == 0) &&
        (nstates < 1 || nstates - 1 > no * nv || state < 0 || state >= nstates)) {
      // The reference takes one place besides the singles: 32 singles allow 1 to 33 states, with
      // the selected one between 0 and one less than the number asked for.
      std::snprintf(why, sizeof why,
                    "%d states with state %d selected: %s takes 1 to %lld states (the reference and CIS roots "
                    "start it) and a selected state from 0 below their number (\"state\" of \"$control\")",
                    nstates, state, method, static_cast<long long>(no * nv + 1));
      gen_refuse_theory(t, why);
    }
    // The space is the reference plus the singles, hence the added 1: the example takes up to 33
    // states.
    if (std::strcmp(method, "CIDS") == 0 && (nstates < 1 || nstates > no * nv + 1)) {
      std::snprintf(why, sizeof why,
                    "%d states asked for: CIDS has the %lld states of the reference and the singles (\"state\" "
                    "of \"$control\")",
                    nstates, static_cast<long long>(no * nv + 1));
      gen_refuse_theory(t, why);
    }
    // CIS3 stores root IE of the reference and the singles.
    if (std::strcmp(method, "CIS3") == 0 && (state < 0 || state > no * nv)) {
      std::snprintf(why, sizeof why,
                    "state %d is not a root: the spin-orbital CIS3 has %lld roots (the reference and the singles), "
                    "state 0 to %lld (\"state\" of \"$control\")",
                    state, static_cast<long long>(no * nv + 1), static_cast<long long>(no * nv));
      gen_refuse_theory(t, why);
    }
    // The ionised-state CI starts from the NE lowest one-hole states.
    const bool ionised_ci = std::strcmp(method, "CISDI") == 0 || std::strcmp(method, "CISDTI") == 0 ||
                            std::strcmp(method, "CISDTQI") == 0;
    // The one-hole states are the only starting vectors here and the reference is not one of them,
    // so the limit is no itself, 8 in the example.
    if (ionised_ci && (nstates < 1 || nstates > no || state < 0 || state >= nstates)) {
      std::snprintf(why, sizeof why,
                    "%d states with state %d selected: the spin-orbital ionised-state %s takes 1 to %lld states "
                    "(one-hole states start it) and a selected state from 0 below their number (\"state\" of "
                    "\"$control\")",
                    nstates, state, method, static_cast<long long>(no));
      gen_refuse_theory(t, why);
    }
    // The coupled-cluster ionised states 1 .. NE - 1 start from one-hole states.
    const bool cc_ionised = std::strcmp(method, "CCSDSDI") == 0 || std::strcmp(method, "CCSDSDI_N7") == 0;
    // Unlike the ionised-state CI above, state 0 is the CCSD ground state and needs no one-hole
    // state. The limit is therefore one higher: 9 states for 8 one-hole states.
    if (cc_ionised && (nstates < 1 || nstates - 1 > no || state < 0 || state >= nstates)) {
      std::snprintf(why, sizeof why,
                    "%d states with state %d selected: the spin-orbital %s computes ionised states 1 to "
                    "NE - 1 from the %lld one-hole states, so it takes 1 to %lld states and a selected state "
                    "from 0 (the CCSD ground state) below their number (\"state\" of \"$control\")",
                    nstates, state, method, static_cast<long long>(no), static_cast<long long>(no + 1));
      gen_refuse_theory(t, why);
    }
    // The coupled-cluster excited states 1 .. NE - 1 start from CIS roots.
    if ((std::strcmp(method, "CCSDSD") == 0 || std::strcmp(method, "CCSDSD_N8") == 0) &&
        (nstates < 1 || nstates - 1 > no * nv)) {
      std::snprintf(why, sizeof why,
                    "%d states asked for: the spin-orbital %s computes excited states 1 to NE - 1 from the %lld "
                    "CIS roots, so it takes 1 to %lld states (\"state\" of \"$control\")",
                    nstates, method, static_cast<long long>(no * nv), static_cast<long long>(no * nv + 1));
      gen_refuse_theory(t, why);
    }
    // The size depends only on the orbital counts, so a pool that is too small is noticed here
    // instead of after the SCF.
    if (std::strcmp(method, "CCSD_N8") == 0 || std::strcmp(method, "CCSDSD_N8") == 0) {
      int64_t free_bytes = 0;
      mem_hook(&free_bytes, 0, 'm');
      const double need =
          8 * (std::strcmp(method, "CCSD_N8") == 0 ? gen_s_ccsd_n8_doubles(no, nv) : gen_s_ccsdsd_n8_doubles(no, nv));
      // Compared in floating point, as the need can be very large. The message rounds the need up
      // and the free space down, so the need it prints is always the larger number: 100.5 MB
      // against 100.2 MB free appears as 101 and 100.
      if (need > static_cast<double>(free_bytes)) {
        std::snprintf(why, sizeof why,
                      "the explicit quadruples of %lld spin-orbital excitations need %.0f MB of the memory pool, "
                      "which has %lld MB free (\"memory\" of \"$system\")",
                      static_cast<long long>(no * nv), std::ceil(need / 1048576.0),
                      static_cast<long long>(free_bytes / 1048576));
        gen_refuse_theory(t, why);
      }
    }
    // State 0 is the ground state and state k follows root k - 1, so the highest state equals the
    // number of singles: state 32 follows root 31.
    if (std::strcmp(method, "CC2") == 0 && state > no * nv) {
      std::snprintf(why, sizeof why,
                    "state %d is not a CC2 excited state: state k (1 to %lld) follows CIS root k - 1 of the %lld "
                    "spin-orbital singles, 0 the ground state (\"state\" of \"$control\")",
                    state, static_cast<long long>(no * nv), static_cast<long long>(no * nv));
      gen_refuse_theory(t, why);
    }
    // The multi-state CI solvers start from the reference and NE - 1 CIS
    // roots and store the selected root.
    const bool several_cisd = std::strcmp(method, "CISD") == 0 && nstates != 1;
    // CISD for exactly one state is left out of this test; with any other number it counts as a
    // multi-state solver.
    const bool ladder = several_cisd || std::strcmp(method, "CISDT") == 0 ||
                        std::strcmp(method, "CISDTQ") == 0 || std::strcmp(method, "CI12345") == 0;
    // A CISD request with nstates = 0 also counts as `several_cisd`, and the lower limit of 2 then
    // refuses it.
    const int32_t fewest = several_cisd ? 2 : 1;
    if (ladder && (nstates < fewest || nstates > no * nv + 1 || state < 0 || state >= nstates)) {
      std::snprintf(why, sizeof why,
                    "%d states with state %d selected: the spin-orbital %s takes %d to %lld states (the "
                    "reference and CIS roots start it) and a selected state from 0 below their number "
                    "(\"state\" of \"$control\")",
                    nstates, state, method, fewest, static_cast<long long>(no * nv + 1));
      gen_refuse_theory(t, why);
    }
  } else if (flavour == 'U') {
    // Every U_ method is preceded by the CIS excitations, nstates of them.
    const int64_t dim = int64_t{q.na - Nf} * (N - q.na) + int64_t{q.nb - Nf} * (N - q.nb);
    // Applies to ionised methods as well, because the CIS step comes before them too. Only
    // excitations within one spin are counted: 4 * 2 + 4 * 2 = 16 in the example.
    if (nstates > dim) {
      // The words "CIS printed before every method" are searched for by the refusal lambda to
      // choose its explanation; a change here must be made there too.
      std::snprintf(why, sizeof why,
                    "%d states asked for, but the unrestricted CIS printed before every method has %lld "
                    "excitations (\"state\" of \"$control\")",
                    nstates, static_cast<long long>(dim));
      gen_refuse_theory(t, why);
    }
    // Root 0 is the reference, so state = dim is still valid: 17 roots, 0 to 16, in the example.
    if (std::strcmp(method, "CIS2") == 0 && (state < 0 || state > dim)) {
      std::snprintf(why, sizeof why,
                    "state %d is not a root: the unrestricted CIS2 has %lld roots (the reference and the singles), "
                    "state 0 to %lld (\"state\" of \"$control\")",
                    state, static_cast<long long>(dim + 1), static_cast<long long>(dim));
      gen_refuse_theory(t, why);
    }
    // Spin-flip CIS prints its nstates lowest roots and stores one of them.
    const int64_t flips = int64_t{q.na - Nf} * (N - q.nb);
    // `flips` pairs alpha occupied with beta virtual orbitals, 4 * 2 = 8 in the example, and no
    // reference is added, so states run from 0 to 7. The general CIS limit above is a different
    // count and does not replace this one.
    if (std::strcmp(method, "CISM") == 0 && (state < 0 || state >= flips || nstates > flips)) {
      std::snprintf(why, sizeof why,
                    "state %d of %d is not valid: the spin-flip CIS has %lld roots (alpha occupied to beta "
                    "virtual), so it takes at most %lld states and a state from 0 to %lld (\"state\" of "
                    "\"$control\")",
                    state, nstates, static_cast<long long>(flips), static_cast<long long>(flips),
                    static_cast<long long>(flips - 1));
      gen_refuse_theory(t, why);
    }
    // Checks the selected state against the number asked for; the upper limit on that number comes
    // from the CIS test above and, for CISDI, also from the one-hole test below.
    if ((std::strcmp(method, "CISD") == 0 || std::strcmp(method, "CISDT") == 0 ||
         std::strcmp(method, "CISDI") == 0) &&
        (nstates < 1 || state < 0 || state >= nstates)) {
      std::snprintf(why, sizeof why,
                    "state %d is not among the %d states computed, state 0 to %d (\"state\" of \"$control\")",
                    state, nstates, nstates - 1);
      gen_refuse_theory(t, why);
    }
    // One-hole states of both spins, 4 + 4 = 8 in the example.
    const int64_t holes = int64_t{q.na - Nf} + (q.nb - Nf);
    // State 0 is the CCSD ground state, so the limit is one more than the number of one-hole
    // states.
    if (std::strcmp(method, "CCSDSDI") == 0 &&
        (nstates < 1 || nstates - 1 > holes || state < 0 || state >= nstates)) {
      std::snprintf(why, sizeof why,
                    "%d states with state %d selected: the unrestricted CCSDSDI computes ionised states 1 to "
                    "NE - 1 from the %lld one-hole states, so it takes 1 to %lld states and a selected state "
                    "from 0 (the CCSD ground state) below their number (\"state\" of \"$control\")",
                    nstates, state, static_cast<long long>(holes), static_cast<long long>(holes + 1));
      gen_refuse_theory(t, why);
    }
    if (std::strcmp(method, "CCSDSD") == 0 && (nstates < 1 || nstates - 1 > dim || state < 0 || state >= nstates)) {
      std::snprintf(why, sizeof why,
                    "%d states with state %d selected: the unrestricted CCSDSD computes excited states 1 to NE - 1 "
                    "from the %lld CIS roots, so it takes 1 to %lld states and a selected state from 0 (the CCSD "
                    "ground state) below their number (\"state\" of \"$control\")",
                    nstates, state, static_cast<long long>(dim), static_cast<long long>(dim + 1));
      gen_refuse_theory(t, why);
    }
    // The ground state is not part of this CI, so the limit is `holes` without the added 1. The
    // selected state has already been compared with the number of states above.
    if (std::strcmp(method, "CISDI") == 0 && nstates > holes) {
      std::snprintf(why, sizeof why,
                    "%d states asked for, but the unrestricted ionised-state CISDI starts from the %lld one-hole "
                    "states of the correlated occupied orbitals (\"state\" of \"$control\")",
                    nstates, static_cast<long long>(holes));
      gen_refuse_theory(t, why);
    }
  } else {
    // Both conditions are needed: equal electron numbers after an unrestricted SCF are refused as
    // well. From here on na stands for either spin.
    if (q.restricted == 0 || q.na != q.nb)
      gen_refuse_theory(t, "the closed-shell engine needs a closed-shell restricted SCF (equal alpha and beta electrons, "
                "\"restrict\" of \"$scf\" not 0); use the \"U_\" or \"S_\" engine for an open shell");
    // Counts spatial orbital pairs, one singlet each: 4 * 2 = 8 in the example.
    const int64_t roots = int64_t{q.na - Nf} * (N - q.na);
    // The closed-shell CC2 solves the ground state only.
    if (std::strcmp(method, "CC2") == 0 && state != 0) {
      std::snprintf(why, sizeof why,
                    "state=%d asks for a CC2 excited state, which the closed-shell CC2 does not compute (it solves "
                    "the ground state only, state=0); the CC2 excitation energies are built in the spin-orbital "
                    "engine, theory S_CC2 (\"state\" of \"$control\")",
                    state);
      gen_refuse_theory(t, why);
    }
    // Numbered from 1, unlike the spin-orbital CIS: state 8 of 8 stores root 7, and state 0 is
    // refused because it would name no excited state.
    if (std::strcmp(method, "CIS") == 0 && (state < 1 || state > roots)) {
      std::snprintf(why, sizeof why,
                    "state=%d selects no excited state: state k (1 to %lld) stores CIS root k - 1 (\"state\" "
                    "of \"$control\")",
                    state, static_cast<long long>(roots));
      gen_refuse_theory(t, why);
    }
    // CIS(DT) corrects singlet root k - 1 for state k; CIS2 and CIS3 store
    // root k of the reference and the singles.
    if (std::strcmp(method, "CIS2DT") == 0 && (state < 1 || state > roots)) {
      std::snprintf(why, sizeof why,
                    "state=%d selects no excited state: state k (1 to %lld) corrects CIS root k - 1 (\"state\" "
                    "of \"$control\")",
                    state, static_cast<long long>(roots));
      gen_refuse_theory(t, why);
    }
    // These methods count the reference as root 0, so state 0 is valid here and `roots` is the
    // highest state: nine roots for 8 singles.
    const bool second_order = std::strcmp(method, "CIS2") == 0 || std::strcmp(method, "CIS3") == 0 ||
                              std::strcmp(method, "CIS3_N8") == 0;
    if (second_order && (state < 0 || state > roots)) {
      std::snprintf(why, sizeof why,
                    "state %d is not a root: the closed-shell %s has %lld roots (the reference and the singlet "
                    "singles), state 0 to %lld (\"state\" of \"$control\")",
                    state, method, static_cast<long long>(roots + 1), static_cast<long long>(roots));
      gen_refuse_theory(t, why);
    }
    // Numbered from 0 with the reference included: 8 singles allow up to 9 states, and the
    // selected one must be below the number asked for.
    if (std::strcmp(method, "CISDT") == 0 && (nstates < 1 || nstates > roots + 1 || state < 0 || state >= nstates)) {
      std::snprintf(why, sizeof why,
                    "%d states with state %d selected: the closed-shell CISDT takes 1 to %lld states (the "
                    "reference and CIS roots start it) and a selected state from 0 below their number "
                    "(\"state\" of \"$control\")",
                    nstates, state, static_cast<long long>(roots + 1));
      gen_refuse_theory(t, why);
    }
    // Spatial orbitals, so one hole per orbital: 4 in the example, where the unrestricted count is
    // 8.
    const int64_t holes = q.na - Nf;
    // States are numbered from 1 here, so state = nstates is allowed and stores the last root,
    // while 0 is refused; the U_ and S_ methods of this name number theirs from 0.
    if (std::strcmp(method, "CISDI") == 0 && (nstates < 1 || nstates > holes || state < 1 || state > nstates)) {
      std::snprintf(why, sizeof why,
                    "%d states with state=%d: the closed-shell ionised-state CISDI takes 1 to %lld states (one-hole "
                    "states of the correlated occupied orbitals start it) and state k (1 to the number of states) "
                    "stores root k - 1 (\"state\" of \"$control\")",
                    nstates, state, static_cast<long long>(holes));
      gen_refuse_theory(t, why);
    }
    // The closed-shell coupled-cluster states: state k starts from guess k
    // of `count` (one-hole states, or singlet CIS roots), and NE - 1 of the
    // guesses are listed.
    auto cc_states = [&](const char* name, const char* kind, int64_t count, const char* start, const char* listed) {
      // `name` serves both as filter and as text for the message, so the calls below can be made
      // one after the other and only the one matching the method has an effect.
      if (std::strcmp(method, name) != 0) return;
      // `count` bounds the selected state itself, whatever number of states was asked for; that
      // comparison follows after the calls.
      if (state < 1 || state > count) {
        std::snprintf(why, sizeof why,
                      "state=%d selects no %s state: state k (1 to %lld) starts from %s (\"state\" of \"$control\")",
                      state, kind, static_cast<long long>(count), start);
        gen_refuse_theory(t, why);
      }
      // One of the nstates is not a listed guess, so 4 one-hole states allow nstates = 5 and
      // refuse 6.
      if (nstates - 1 > count) {
        std::snprintf(why, sizeof why,
                      "%d states asked for, but the closed-shell %s lists %s, so it takes at most %lld (\"state\" of "
                      "\"$control\")",
                      nstates, name, listed, static_cast<long long>(count + 1));
        gen_refuse_theory(t, why);
      }
    };
    // Reused for both calls: the lambda formats its message before it returns, so the text may be
    // overwritten afterwards.
    char listed[96];
    std::snprintf(listed, sizeof listed, "the one-hole states of the %lld correlated occupied orbitals",
                  static_cast<long long>(holes));
    cc_states("CCSDSDI", "ionised", holes, "one-hole state k of the correlated occupied orbitals", listed);
    std::snprintf(listed, sizeof listed, "the %lld singlet CIS roots", static_cast<long long>(roots));
    cc_states("CCSDSD", "excited", roots, "singlet CIS root k - 1", listed);
    if (std::strcmp(method, "CISDSD_T") == 0 && (nstates < 1 || nstates > roots + 1 || state < 0 ||
                                                 state >= nstates)) {
      std::snprintf(why, sizeof why,
                    "%d states with state %d selected: the closed-shell CISDSD_T takes 1 to %lld states (the "
                    "reference and singlet CIS roots start it) and a selected state from 0 below their number "
                    "(\"state\" of \"$control\")",
                    nstates, state, static_cast<long long>(roots + 1));
      gen_refuse_theory(t, why);
    }
    // Adds the link between the two settings that cc_states tests separately. With 4 one-hole
    // states and nstates = 3, state 4 passes there and is refused here, while state 3 is accepted
    // because states count from 1.
    if ((std::strcmp(method, "CCSDSD") == 0 || std::strcmp(method, "CCSDSDI") == 0) &&
        (state < 0 || state > nstates)) {
      std::snprintf(why, sizeof why, "state %d lies above the %d states asked for (\"state\" of \"$control\")",
                    state, nstates);
      gen_refuse_theory(t, why);
    }
  }
}

}  // namespace kelvane
