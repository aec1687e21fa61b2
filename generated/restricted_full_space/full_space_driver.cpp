// The "RN_" driver: sizes and fills the full-space records, runs the method
// of the name, hands the densities back and frees the records.
#include "generated/restricted_full_space/full_space_driver.h"

#include <cstdio>
#include <cstring>

#include "correlation/list_kernels.h"
#include "generated/restricted_full_space/full_space_atom_local.h"
#include "generated/restricted_full_space/full_space_cc02.h"
#include "generated/restricted_full_space/full_space_cis.h"
#include "generated/restricted_full_space/full_space_hf.h"
#include "generated/restricted_full_space/full_space_mp2.h"
#include "generated/restricted_full_space/full_space_options.h"
#include "generated/restricted_full_space/full_space_orthogonal_study.h"
#include "generated/restricted_full_space/full_space_support.h"
#include "generated/setup/front_refusal.h"
#include "ri/ri_integral_list.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// N^4 element positions are formed in 32 bits by the record helpers.
constexpr int32_t kLargestBasis = 215;

// A method name together with the number of singly occupied orbitals selects a row of a fixed
// table, and that row steers both the checks made beforehand and the run itself. The checks refuse
// what the row cannot deliver, such as derivatives from a method without densities. The driver
// then allocates the square and four-index records, fills them from packed ones, calls the row's
// function, and folds the densities back into packed form before freeing the records. Analysis
// names take a separate path that prints and ends the run. Records are passed between the steps by
// fixed names.
enum class Shell { kAny, kClosed, kOpen };
// The check routine uses this to restrict the task and derivative level, and the driver uses it to
// decide whether the run ends after the method.
enum class Result {
  kEnergyAndDensities,  // energy, and the relaxed densities a gradient needs
  kEnergyOnly,          // energy; the densities stay zero
  kPrintsOnly,          // prints its results, stores no energy
};

// Filled by position in oo_dispatch_restricted_method. The thirteen names have one type, so a
// changed order here compiles without complaint but hands methods the wrong records.
struct Arrays {
  const char *S, *H, *V, *Snm, *Smm, *W, *D, *P, *Wnm, *Wmm, *C, *e, *T;
  double* energy;
  double nuclear_repulsion;
  int32_t N, M, Nc, No, Ns;
};

// A name may occur in several rows that differ in shell, as HF does; the pair of name and shell
// has to stay unique because the first match wins.
struct MethodRow {
  const char* name;
  Shell shell;
  Result result;
  void (*run)(const Arrays& a);  // null: not in this build
};

// Core and occupied orbitals are passed as one count, so the frozen core plays no part in the HF
// solve. The density records are left as the driver zeroed them.
void run_closed_shell_hf(const Arrays& a) {
  oo_solve_closed_shell_hf(a.S, a.H, a.V, a.C, a.e, a.energy, a.nuclear_repulsion, a.N, a.Nc + a.No);
}

void run_open_shell_hf(const Arrays& a) {
  oo_solve_open_shell_hf(a.S, a.H, a.V, a.C, a.e, a.energy, a.nuclear_repulsion, a.N, a.Nc + a.No, a.Ns);
  oo_clear_full_space_densities(a.W, a.D, a.P, a.C, a.e, a.N, a.Nc + a.No, a.Ns);
}

// The HF solve treats core and occupied orbitals alike; only the MP2 step that follows gets Nc and
// No apart.
void run_open_shell_mp2(const Arrays& a) {
  oo_solve_open_shell_hf(a.S, a.H, a.V, a.C, a.e, a.energy, a.nuclear_repulsion, a.N, a.Nc + a.No, a.Ns);
  oo_run_open_shell_mp2(a.H, a.V, a.C, a.energy, a.N, a.Nc, a.No, a.Ns);
}

// No HF solve comes first: the orbitals are used as they stand in the record.
void run_cis(const Arrays& a) {
  oo_run_cis(a.H, a.V, a.C, a.energy, a.nuclear_repulsion, a.N, a.Nc, a.No, a.Ns);
}

void run_01cis(const Arrays& a) {
  oo_run_01cis(a.S, a.H, a.V, a.C, a.W, a.D, a.P, a.T, a.energy, a.N, a.Nc, a.No);
}

void run_cc02(const Arrays& a) {
  oo_run_cc02(a.S, a.H, a.V, a.C, a.e, a.W, a.D, a.P, a.energy, a.nuclear_repulsion, a.N, a.Nc, a.No);
}

void run_cc0d(const Arrays& a) {
  oo_run_cc0d(a.S, a.H, a.V, a.C, a.e, a.W, a.D, a.P, a.energy, a.nuclear_repulsion, a.N, a.Nc, a.No);
}

// The methods in the order of their tests; names are compared exactly.
constexpr MethodRow kMethods[] = {
    {"HF", Shell::kClosed, Result::kEnergyOnly, run_closed_shell_hf},
    {"HF", Shell::kOpen, Result::kEnergyOnly, run_open_shell_hf},
    {"MP2", Shell::kOpen, Result::kEnergyOnly, run_open_shell_mp2},
    {"CIS", Shell::kAny, Result::kPrintsOnly, run_cis},
    {"01CIS", Shell::kClosed, Result::kEnergyAndDensities, run_01cis},
    {"CC02", Shell::kClosed, Result::kEnergyAndDensities, run_cc02},
    {"CC0D", Shell::kClosed, Result::kEnergyAndDensities, run_cc0d},
};

// The analysis options: they print and end the run (null: not in this build).
struct OptionRow {
  const char* name;
  bool built;
};
// A new entry also needs its own name test in oo_run_restricted_full_space; without one the run
// would only print the closing message and end.
constexpr OptionRow kOptions[] = {{"PRINT", true}, {"S12", true}, {"RLOCAL", true}, {"ATLOC", true}};

// Closed means exactly Ns = 0 and open means any other value, so Ns = 0 and Ns = 2 pick different
// HF rows.
bool shell_fits(Shell shell, int32_t Ns) {
  return shell == Shell::kAny || (shell == Shell::kClosed ? Ns == 0 : Ns != 0);
}

// Null covers two cases, an unknown name and a known name with the wrong shell: "MP2" with Ns = 0
// finds nothing although the name is in the table.
const MethodRow* find_method(const char* method, int32_t Ns) {
  for (const MethodRow& row : kMethods)
    if (std::strcmp(row.name, method) == 0 && shell_fits(row.shell, Ns)) return &row;
  return nullptr;
}

const OptionRow* find_option(const char* method) {
  for (const OptionRow& row : kOptions)
    if (std::strcmp(row.name, method) == 0) return &row;
  return nullptr;
}

// Ignores the shell, so the check can tell a misspelt method from one that does not fit the
// molecule.
bool names_a_method(const char* method) {
  for (const MethodRow& row : kMethods)
    if (std::strcmp(row.name, method) == 0) return true;
  return false;
}


// Comes first in both check routines, since the task is later read on the master only and then
// compared on the spot.
void check_one_node(const char* t) {
  if (run_state.nodes == 1) return;
  char why[256];
  std::snprintf(why, sizeof why,
                "the full-space methods run on one process only (this run has %d); start it without the "
                "message-passing launcher",
                run_state.nodes);
  gen_refuse_theory(t, why);
}

// The limit follows from 32-bit positions: 215^4 = 2136750625 is below 2^31 - 1 = 2147483647,
// while 216^4 = 2176782336 is above it. The driver also casts N^4 to int32_t when it clears the
// pair density.
void check_basis_size(const char* t, int64_t N) {
  if (N <= kLargestBasis) return;
  char why[256];
  std::snprintf(why, sizeof why, "%lld basis functions: the full-space arrays of N^4 doubles hold at most %d functions",
                static_cast<long long>(N), kLargestBasis);
  gen_refuse_theory(t, why);
}

// Number of packed lower-triangle slots, 10 for N = 4. Applied twice it gives the size of the
// packed four-index supermatrix.
int64_t pair_count(int64_t N) { return N * (N + 1) / 2; }

// Packed record (N(N+1)/2) to a full square record.
void unpack_square_record(const char* packed, const char* square, int64_t N, double* work) {
  // The work array holds the packed input first and the square after it, pair_count(N) + N^2
  // doubles in all.
  double* p = work;
  double* s = work + pair_count(N);
  rec_read(packed, 0, p, 8 * pair_count(N));
  for (int64_t a = 0; a < N; ++a)
    for (int64_t b = 0; b <= a; ++b) s[a * N + b] = s[b * N + a] = p[a * (a + 1) / 2 + b];
  rec_write(square, 0, s, 8 * N * N);
}

// Full square record to its symmetrised packed form.
void pack_square_record(const char* square, const char* packed, int64_t N, double* work) {
  double* s = work;
  double* p = work + N * N;
  rec_read(square, 0, s, 8 * N * N);
  // Each packed slot is the mean of the two mirrored elements, so 1.0 and 3.0 give 2.0 and a
  // diagonal element keeps its value. Off-diagonal slots are not doubled.
  for (int64_t a = 0; a < N; ++a)
    for (int64_t b = 0; b <= a; ++b) p[a * (a + 1) / 2 + b] = 0.5 * s[a * N + b] + 0.5 * s[b * N + a];
  rec_write(packed, 0, p, 8 * pair_count(N));
}

}  // namespace

// ================================================================ checks

void oo_check_restricted_full_space(const FullSpaceRequest& q) {
  // Refusals are ordered so that later tests can rely on earlier ones. They also rely on
  // gen_refuse_theory not returning: row is dereferenced right after the test for null.
  const char* t = q.theory;
  // Skips the three characters of "RN_", so "RN_CC02" gives "CC02"; the caller must pass a name
  // with that prefix.
  const char* method = t + 3;
  char why[512];
  check_one_node(t);
  // The alpha electrons above the beta ones are the singly occupied orbitals: na = 6 and nb = 5
  // give Ns = 1. Every core orbital must be doubly occupied, which is why Nc is compared with nb.
  const int32_t Nc = q.ncore, Ns = q.na - q.nb;
  if (Ns < 0) gen_refuse_theory(t, "the full-space methods need at least as many alpha as beta electrons");
  if (Nc < 0 || Nc > q.nb) {
    std::snprintf(why, sizeof why, "the frozen core (%d orbitals, \"core\" of \"$scf\") exceeds the %d beta electrons",
                  Nc, q.nb);
    gen_refuse_theory(t, why);
  }

  // Analyses keep this starting value, so they meet the same task and derivative limits as a
  // method that only prints.
  Result result = Result::kPrintsOnly;
  const OptionRow* option = find_option(method);
  if (option != nullptr && !option->built) {
    std::snprintf(why, sizeof why, "the full-space analysis \"%s\" is not available in this build", method);
    gen_refuse_theory(t, why);
  } else if (option == nullptr) {
    const MethodRow* row = find_method(method, Ns);
    if (row == nullptr && !names_a_method(method)) {
      std::snprintf(why, sizeof why,
                    "the full-space driver has no method \"%s\" (methods HF, MP2, CIS, 01CIS, CC02, CC0D and the "
                    "analyses PRINT, S12, RLOCAL, ATLOC; names are compared exactly, upper case)",
                    method);
      gen_refuse_theory(t, why);
    }
    if (row == nullptr) {
      // The closed-shell text has no place for Ns; snprintf ignores the surplus argument.
      std::snprintf(why, sizeof why,
                    Ns == 0 ? "the full-space method \"%s\" needs an open shell (alpha electrons above the beta "
                              "ones); this molecule is closed-shell"
                            : "the full-space method \"%s\" needs a closed shell; this molecule has %d singly "
                              "occupied orbitals",
                    method, Ns);
      gen_refuse_theory(t, why);
    }
    if (row->run == nullptr) {
      std::snprintf(why, sizeof why, "the full-space method \"%s\" is not available in this build", method);
      gen_refuse_theory(t, why);
    }
    result = row->result;
  }
  if (result == Result::kPrintsOnly) {
    // Zero-filled, so an unset task compares as an empty string and is reported as "not set".
    char task[kGenTaskBytes] = {};
    if (run_state.master) gen_read_task(task);
    if (std::strcmp(task, "ENERGY") != 0) {
      std::snprintf(why, sizeof why,
                    "this method prints its results only and stores no energy, so it runs with task ENERGY only "
                    "(the task is %s)",
                    task[0] != 0 ? task : "not set");
      gen_refuse_theory(t, why);
    }
  }
  // A gradient would otherwise be formed from density records that are still zero.
  if (q.level != 0 && result != Result::kEnergyAndDensities) {
    std::snprintf(why, sizeof why,
                  "the full-space method \"%s\" leaves no relaxed densities, so only its energy is available "
                  "(task ENERGY); derivative level %d asked for",
                  method, q.level);
    gen_refuse_theory(t, why);
  }
  if (q.direct != 0 || q.integrals == nullptr)
    gen_refuse_theory(t, "the full-space methods read the stored four-index integrals, which an integral-direct SCF "
              "(\"direct\" 1) does not keep");
  if (q.four != 0)
    gen_refuse_theory(t, "the full-space methods are non-relativistic (\"four\" must be 0)");
  const int64_t N = q.nbasis;
  // Checked before the size estimate, which also keeps the N^4 products below well inside 64 bits.
  check_basis_size(t, N);
  // Three N^4 records and the fill's N^4 pool block must fit.
  const int64_t n4 = N * N * N * N, records = 8 * (3 * n4 + 4 * N * N);
  // The pool has to hold the full array and the packed supermatrix together. For N = 100 this is 8
  // (10^8 + 12753775) bytes, reported as 860 MB, next to 2289 MB of records.
  const int64_t pool = 8 * (n4 + pair_count(pair_count(N)));
  // A value still negative after the hook means the free pool is unknown; only the record space is
  // tested then.
  int64_t pool_free = -1;
  mem_hook(&pool_free, 0, 'm');
  if (rec_free_space() < records || (pool_free >= 0 && pool_free < pool)) {
    std::snprintf(why, sizeof why,
                  "the full-space arrays of %lld basis functions need %lld MB of records and %lld MB of memory "
                  "pool; this run has %lld MB and %lld MB free",
                  static_cast<long long>(N), static_cast<long long>(records >> 20),
                  static_cast<long long>(pool >> 20), static_cast<long long>(rec_free_space() >> 20),
                  static_cast<long long>(pool_free >> 20));
    gen_refuse_theory(t, why);
  }
}

// Shares the node, task, integral and size tests with the real case, but any derivative level is
// refused and the field derivative integrals must be present too.
void oo_check_complex_full_space(const FullSpaceRequest& q) {
  const char* t = q.theory;
  char why[512];
  check_one_node(t);
  char task[kGenTaskBytes] = {};
  if (run_state.master) gen_read_task(task);
  if (std::strcmp(task, "ENERGY") != 0 || q.level != 0) {
    std::snprintf(why, sizeof why,
                  "the complex full-space arrays are assembled and released and no energy is stored, so it runs "
                  "with task ENERGY only (the task is %s)",
                  task[0] != 0 ? task : "not set");
    gen_refuse_theory(t, why);
  }
  if (q.direct != 0 || q.integrals == nullptr || q.field_integrals == nullptr)
    gen_refuse_theory(t, "the complex full-space arrays read the stored four-index integrals and their field derivatives, "
              "which an integral-direct SCF (\"direct\" 1) does not keep");
  if (q.four != 0) gen_refuse_theory(t, "the complex full-space arrays are non-relativistic (\"four\" must be 0)");
  const int64_t N = q.nbasis;
  check_basis_size(t, N);
}

// ================================================================ fill and hand-over

void oo_fill_full_space_arrays(const char* ci_Snn, const char* ci_Hnn, const char* ci_Vnnnn, const char* ci_Snm,
                               const char* ci_Smm, const char* S, const char* H, const char* integrals,
                               const char* proj_sfp, const char* proj_spp, int32_t N, int32_t M) {
  // The work array is reused by each step, so every record is written before the next one is read.
  const int64_t n = N, m = M, K = pair_count(n), n4 = n * n * n * n;
  double* work = mem_take(n4 + K * (K + 1) / 2 + m * m + pair_count(m) + n * m);
  unpack_square_record(S, ci_Snn, n, work);
  unpack_square_record(H, ci_Hnn, n, work);
  // With M = 0 the projection records were never allocated and must not be touched. The mixed
  // block is already a full n x m array and is copied as it is, while the other one is packed and
  // gets unpacked.
  if (M > 0) {
    rec_read(proj_sfp, 0, work, 8 * n * m);
    rec_write(ci_Snm, 0, work, 8 * n * m);
    unpack_square_record(proj_spp, ci_Smm, m, work);
  }
  // The packed supermatrix is first placed at the front of the target record, which is large
  // enough because K(K+1)/2 is at most n^4 (6 against 16 for n = 2). It is then read into the tail
  // of the work array.
  ri_expand_integral_list(ci_Vnnnn, integrals, 1);
  double* super = work + n4;
  rec_read(ci_Vnnnn, 0, super, 8 * (K * (K + 1) / 2));
  // Every element belongs to some quartet, so the eight assignments together fill the whole array
  // and it needs no clearing. The full array then replaces the packed data in the same record.
  full_space::for_each_quartet(n, [&](int64_t at, const int64_t* pos) {
    for (int32_t k = 0; k < 8; ++k) work[pos[k]] = super[at];
  });
  rec_write(ci_Vnnnn, 0, work, 8 * n4);
  mem_release(work);
}

// Turns the square densities back into the packed form used outside. W and D are averaged over
// mirrored elements, and the pair density is folded by summing.
void oo_hand_over_densities(const char* ci_Wnn, const char* ci_Dnn, const char* ci_Pnnnn, const char* W,
                            const char* D, const char* integrals, int32_t N) {
  const int64_t n = N, K = pair_count(n), n4 = n * n * n * n;
  double* work = mem_take(n4 + K * (K + 1) / 2);
  pack_square_record(ci_Wnn, W, n, work);
  pack_square_record(ci_Dnn, D, n, work);
  rec_read(ci_Pnnnn, 0, work, 8 * n4);
  double* packed = work + n4;
  // The eight entries are summed, not averaged as for W and D. Where indices coincide, an element
  // counts as often as its position occurs, so a quartet of four equal indices contributes eight
  // times its value.
  full_space::for_each_quartet(n, [&](int64_t at, const int64_t* pos) {
    double sum = 0.0;
    for (int32_t k = 0; k < 8; ++k) sum += work[pos[k]];
    packed[at] = sum;
  });
  // The list routine takes the pair array by record name, so it passes through a temporary record
  // that is freed once the list is filled.
  rec_allocate("P_tmp", 8 * (K * (K + 1) / 2));
  rec_write("P_tmp", 0, packed, 8 * (K * (K + 1) / 2));
  mem_release(work);
  ten_fill_list_from_pair_array("P_tmp", integrals, 0);
  rec_free("P_tmp");
}

// ================================================================ method table

void oo_dispatch_restricted_method(const char* ci_Snn, const char* ci_Hnn, const char* ci_Vnnnn,
                                   const char* ci_Snm, const char* ci_Smm, const char* ci_Wnn, const char* ci_Dnn,
                                   const char* ci_Pnnnn, const char* ci_Wnm, const char* ci_Wmm, const char* Ca,
                                   const char* ea, const char* ci_T, const char* method, double* energy,
                                   double nuclear_repulsion, int32_t N, int32_t M, int32_t Nc, int32_t No,
                                   int32_t Ns) {
  const Arrays a{ci_Snn, ci_Hnn, ci_Vnnnn, ci_Snm,  ci_Smm, ci_Wnn, ci_Dnn,  ci_Pnnnn, ci_Wnm, ci_Wmm,
                 Ca,     ea,     ci_T,     energy, nuclear_repulsion, N, M, Nc, No, Ns};
  const MethodRow* row = find_method(method, Ns);
  // The checks before the SCF refuse every other name; a row that cannot
  // run must not leave an energy that was never set.
  if (row == nullptr || row->run == nullptr)
    run_fatal_stop_printf("\n full-space method \"%s\" with %d singly occupied orbitals: no method runs\n", method,
                          Ns);
  // The row writes through a.energy, which therefore must not be null for methods that store an
  // energy.
  row->run(a);
}

// ================================================================ driver

void oo_run_restricted_full_space(const char* S, const char* H, const char* W, const char* D, const char* integrals,
                                  const char* dipoles, const char* proj_sfp, const char* proj_spp, const char* Ca,
                                  const char* ea, const char* T, const char* Vq, const char* D0, const char* nr_b,
                                  const char* method, double* energy, double nuclear_repulsion, int32_t natoms,
                                  int32_t N, int32_t M, int32_t Nc, int32_t No, int32_t Ns) {
  // Allocates, fills, runs and frees in a fixed order. The record names are constants, so a second
  // call could start only after the first has freed them.
  if (run_state.nodes > 1) run_fatal_stop();
  std::printf(" Nc=%d No=%d Ns=%d Nv=%d N=%d\n", Nc, No, Ns, N - Nc - No, N);
  const int64_t n = N, m = M, n2 = n * n, n4 = n2 * n2;
  rec_allocate("ci_Snn", 8 * n2);
  rec_allocate("ci_Hnn", 8 * n2);
  rec_allocate("ci_Vnnnn", 8 * n4);
  rec_allocate("ci_Wnn", 8 * n2);
  rec_allocate("ci_Dnn", 8 * n2);
  rec_allocate("ci_Pnnnn", 8 * n4);
  rec_allocate("ci_T", 8 * n4);
  // The four projection records exist only for M > 0; the fill and the freeing below test the same
  // condition.
  if (M > 0) {
    rec_allocate("ci_Snm", 8 * n * m);
    rec_allocate("ci_Smm", 8 * m * m);
    rec_allocate("ci_Wnm", 8 * n * m);
    rec_allocate("ci_Wmm", 8 * m * m);
  }
  // Both factors are 0, which clears the three density records. Methods that produce energy only
  // rely on this, because the hand-over reads the records whatever method ran.
  scf_record_axpby("ci_Wnn", "ci_Wnn", "ci_Wnn", 0.0, 0.0, 0, 0, 0, static_cast<int32_t>(n2));
  scf_record_axpby("ci_Dnn", "ci_Dnn", "ci_Dnn", 0.0, 0.0, 0, 0, 0, static_cast<int32_t>(n2));
  scf_record_axpby("ci_Pnnnn", "ci_Pnnnn", "ci_Pnnnn", 0.0, 0.0, 0, 0, 0, static_cast<int32_t>(n4));
  oo_fill_full_space_arrays("ci_Snn", "ci_Hnn", "ci_Vnnnn", "ci_Snm", "ci_Smm", S, H, integrals, proj_sfp, proj_spp,
                            N, M);
  // The analyses print and end the run, leaving the records in place.
  if (const OptionRow* option = find_option(method); option != nullptr) {
    // The analyses are tested by name one after another, and run_finish_early then ends the run,
    // so neither the dispatch nor the hand-over below is reached.
    if (std::strcmp(method, "PRINT") == 0) oo_print_full_space_integrals("ci_Snn", "ci_Hnn", "ci_Vnnnn", N);
    if (std::strcmp(method, "RLOCAL") == 0) oo_print_local_basis_centroids(S, dipoles, N);
    if (std::strcmp(method, "ATLOC") == 0) {
      // The first call builds the local orbitals under the record names "Co", "Cv", "no" and "nv",
      // and the second reads them back by the same names, so the order is fixed.
      oo_build_atom_local_orbitals("Co", "Cv", Ca, S, "no", "nv", nr_b, N, Nc, No, natoms);
      oo_solve_atom_local_pair_equations("ci_Snn", "ci_Hnn", "ci_Vnnnn", Ca, "Co", "Cv", "no", "nv", N, Nc, No,
                                         natoms);
    }
    if (std::strcmp(method, "S12") == 0) {
      // The study gets a local variable for its energy, and the value is dropped: the caller's
      // energy is not changed.
      double study_energy = 0.0;
      oo_study_orthogonal_basis_integrals("ci_Snn", "ci_Hnn", "ci_Vnnnn", T, Vq, D0, nr_b, Ca, ea, &study_energy,
                                          nuclear_repulsion, natoms, N, Nc + No);
    }
    if (!option->built) run_fatal_stop_printf("\n full-space analysis \"%s\" is not available in this build\n", method);
    std::printf(" theory RN_%s: printed results only, no energy is stored\n", method);
    run_finish_early();
  }
  // A local value gives the method a valid pointer even when the caller passes null, and a method
  // that stores nothing leaves it at 0.
  double e = 0.0;
  oo_dispatch_restricted_method("ci_Snn", "ci_Hnn", "ci_Vnnnn", "ci_Snm", "ci_Smm", "ci_Wnn", "ci_Dnn", "ci_Pnnnn",
                                "ci_Wnm", "ci_Wmm", Ca, ea, "ci_T", method, &e, nuclear_repulsion, N, M, Nc, No, Ns);
  if (energy != nullptr) *energy = e;
  // Has to run before the records are freed below. It is called for every method, so W, D and the
  // list are written with zeros when the method produced no densities.
  oo_hand_over_densities("ci_Wnn", "ci_Dnn", "ci_Pnnnn", W, D, integrals, N);
  if (M > 0) {
    rec_free("ci_Wmm");
    rec_free("ci_Wnm");
    rec_free("ci_Smm");
    rec_free("ci_Snm");
  }
  // Records are freed in the exact reverse of their allocation, the projection records first; a
  // record added above needs its place here too.
  for (const char* name : {"ci_T", "ci_Pnnnn", "ci_Dnn", "ci_Wnn", "ci_Vnnnn", "ci_Hnn", "ci_Snn"}) rec_free(name);
  // A method that prints its results only leaves no energy to report: the
  // run ends here, normally, without an energy block.
  const MethodRow* row = find_method(method, Ns);
  // Ending here keeps the 0 stored in *energy from reaching the caller as if it were a result. The
  // records are already freed at this point, unlike on the analysis path.
  if (row != nullptr && row->result == Result::kPrintsOnly) {
    std::printf(" theory RN_%s: printed results only, no energy is stored\n", method);
    run_finish_early();
  }
}

}  // namespace kelvane
