// Set-up of the fitting tasks, the Gauss-Newton optimiser, the fit report
// and the potential dumps.
#include "fitting/engine.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <cstring>
#include <string>
#include <vector>

#include "fitting/im_model.h"
#include "fitting/reactions.h"
#include "linalg/diag.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/solve.h"
#include "linalg/sort.h"
#include "mm/fragment_typing.h"
#include "mm/im_data.h"
#include "mm/mm_data.h"
#include "mm/mm_fit.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/file_names.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Reciprocal of the golden ratio, for which 1/g = 1 + g. The radius search multiplies by it to
// shrink and divides by it to grow, so a bracket keeps the same proportions from one trial to the
// next.
constexpr double kGolden = 0.6180339887498949;
// Labels in the index order of the parts filled by par_objective_parts, so entries can't be
// reordered on their own. report_parts relies on index 0 being "e" and index 6 being "c6".
constexpr const char* kWeightNames[kFitWeightCount] = {"e", "g", "r", "h", "q",  "a", "c6", "v",
                                                       "u", "c", "b", "f", "d", "ff", "zz"};

// Euclidean length; an empty block (n = 0) gives 0, so callers need no guard for it.
double norm(const double* x, int64_t n) {
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) s += x[i] * x[i];
  return std::sqrt(s);
}

char status_mark(int32_t s) { return s == 0 ? '.' : s == 1 ? '?' : s == 2 ? '*' : '!'; }

// d = V^T d' (V: n rows of n).
void back_transform(double* d, const double* v, const double* dp, int32_t n) {
  // The sum below accumulates row by row, so d has to be cleared first. Row j of V is one
  // eigenvector, and its coefficients are added with weight dp[j].
  std::fill(d, d + n, 0.0);
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < n; ++i) d[i] += v[static_cast<size_t>(j) * n + i] * dp[j];
}

// Gives all nodes the same value of a decision that is computed on the master. Every node has to
// reach the call, since the flag steers loops and stops that must be taken together.
void broadcast_flag(int32_t* flag) { msg_transfer(flag, 1, 1, 0, 'b'); }

// The first molecule (master) whose model values are undefined at the last
// evaluation, or -1.
int32_t first_undefined(const FitRun& run) {
  // Scans upwards, so the lowest index is returned; the trial loop relies on this when it starts
  // its listing of rejected molecules there.
  for (int32_t i = 0; i < run.molecules; ++i)
    if (run.status[i] == kFitStatusUndefined) return i;
  return -1;
}

// Put in parentheses into the start, iteration and trial messages, hence worded as a clause
// without a capital or a full stop.
constexpr const char* kUndefinedWhy = "two orbitals of one energy leave its orbital response undefined";

// Several entries may share one fitted parameter. offsets[j] is where the members of parameter j
// begin, and the first member's entry lends its name to the whole parameter.
const char* parameter_name(const FitRun& run, int32_t j) { return run.entries[run.members[run.offsets[j]]].name; }

// The point a step starts from must be finite: every parameter, the
// objective and its derivatives (a step from an infinite or NaN value would
// give a fitted set of NaN). On the master: 0 when it is, else 1 after a
// message naming the parameter (for an objective that is no number at finite
// parameters, the training molecule that makes it so and the parameter of
// largest magnitude). `contributions` are the molecules' parts of f.
int32_t report_not_finite(const FitRun& run, const double* p, double f, const double* g, const double* h,
                          const double* contributions, int32_t it) {
  const int32_t n = run.parameters;
  char where[64];
  if (it == 0) std::snprintf(where, sizeof where, "the start parameters");
  else std::snprintf(where, sizeof where, "the parameters of iteration %d", it);
  const char* then = it == 0 ? "" : "; the last set printed above is the last one evaluated";
  // Parameters are tested before the objective and its derivatives, because a bad parameter would
  // spoil both and is the more useful thing to name.
  for (int32_t j = 0; j < n; ++j)
    if (!std::isfinite(p[j])) {
      std::printf("\n fit: parameter '%s' is %g at %s, no finite number%s\n", parameter_name(run, j), p[j], where,
                  it == 0 ? ": give it a finite start value" : then);
      return 1;
    }
  if (!std::isfinite(f)) {
    // All p are known to be finite here, so the comparison needs no NaN handling. Of equal
    // magnitudes the lower index is kept.
    int32_t largest = 0;
    for (int32_t j = 1; j < n; ++j)
      if (std::fabs(p[j]) > std::fabs(p[largest])) largest = j;
    std::printf("\n fit: the objective is no finite number (F=%g) at %s", f, where);
    // Stops at the first molecule whose part is not finite. If the scan passes all of them, only
    // the reaction terms are left as the cause, which is what the other message says.
    int32_t i = 0;
    while (i < run.molecules && std::isfinite(contributions[i])) ++i;
    if (i < run.molecules) std::printf(": the part of training molecule '%s' is %g", run.name(i), contributions[i]);
    else std::printf(": the reaction energies are no finite numbers");
    if (n > 0)
      std::printf("; the parameter of largest magnitude is '%s' = %g", parameter_name(run, largest), p[largest]);
    std::printf("%s\n", it == 0 ? ": give start values within the ranges of the parameters" : then);
    return 1;
  }
  // H is a packed lower triangle: row j starts at j(j+1)/2, so element (2,1) is at 3 + 1 = 4. Only
  // k <= j is looked at, and a bad off-diagonal element is therefore reported under the parameter
  // with the higher index.
  for (int32_t j = 0; j < n; ++j) {
    bool finite = std::isfinite(g[j]);
    for (int32_t k = 0; k <= j; ++k) finite = finite && std::isfinite(h[static_cast<size_t>(j) * (j + 1) / 2 + k]);
    if (!finite) {
      std::printf("\n fit: the derivatives of the objective in parameter '%s' are no finite numbers at %s (F=%g, "
                  "parameter %g)%s\n", parameter_name(run, j), where, f, p[j],
                  it == 0 ? ": give it a start value within its range" : then);
      return 1;
    }
  }
  return 0;
}

// Per-molecule contributions and parts; prints them at print >= 0.
void report_parts(const FitRun& run, const double* r, const double* wr, double* contributions, double f) {
  // `contributions` is filled whatever the print level, since report_not_finite and the later
  // comparison of trial points read it.
  std::printf("\n   F=%12.10lf\n", f);
  double sums[kFitWeightCount] = {}, react_sum = 0.0;
  for (int32_t i = 0; i < run.molecules; ++i) {
    double parts[kFitWeightCount];
    // r and wr are one long vector: molecule i owns the slice from slice_offsets[i], and one value
    // per reaction follows after the last slice.
    const int64_t at = run.slice_offsets[i];
    contributions[i] = par_objective_parts(parts, r + at, wr + at, run.references[i], run.multipoles, run.mbf_level);
    for (int k = 0; k < kFitWeightCount; ++k) sums[k] += parts[k];
    if (run.print >= 0) {
      std::printf(" %-24s ", run.name(i));
      for (int k = 0; k < kFitWeightCount; ++k)
        std::printf(" %s=%9.6lf", kWeightNames[k], k == 6 ? std::fabs(parts[k]) : parts[k]);
      std::printf("\n");
    }
  }
  // The last offset is the end of all molecule slices and so the place of the first reaction
  // value.
  const int64_t k_total = run.slice_offsets[run.molecules];
  for (int32_t k = 0; k < run.reactions; ++k) {
    // Half of the value times its weighted counterpart: 0.2 and 0.6 give 0.06.
    const double term = 0.5 * r[k_total + k] * wr[k_total + k];
    react_sum += term;
    if (run.print >= 0) std::printf(" react. %4d %12s  e=%9.6lf\n", k + 1, "", term);
  }
  // The energy label carries two numbers, the sum over molecules and the sum over reactions. The
  // loop after it starts at 1 because part 0 is already printed.
  std::printf(" fwf: e=%9.6lf,%9.6lf", sums[0], react_sum);
  for (int k = 1; k < kFitWeightCount; ++k) std::printf(" %s=%9.6lf", kWeightNames[k], sums[k]);
  std::printf("\n");
}

}  // namespace

// Reads group 'optimize' into a freshly defaulted structure, so nothing from an earlier use of *o
// survives. A failed read ends the run.
void par_read_fit_options(std::FILE* in, FitOptions* o) {
  *o = FitOptions{};
  const int32_t status =
      inp_read_group(in, "optimize",
                     {{"tol", 2, 1, &o->tol, 0.0, kInputUnbounded}, {"max", 2, 1, &o->max, 0.0, kInputUnbounded},
                      {"iter", 1, 2, o->iter, 0, kInputIntegerLimit}, {"diag", 1, 1, &o->diag},
                      {"timer", 1, 1, &o->timer}, {"print", 1, 1, &o->print}, {"plot", 1, 1, &o->plot},
                      {"fesp", 0, 128, o->fesp}, {"ffrag", 0, 128, o->ffrag}});
  if (status != 0) run_fatal_stop();
  // The file name patterns are checked while the input is read, not when the first dump is due
  // after an expensive evaluation. The pattern for fesp may take a text and an integer, the one
  // for ffrag a text only.
  if (o->fesp[0]) fname_require_format("optimize", "fesp", o->fesp, "sd");
  if (o->ffrag[0]) fname_require_format("optimize", "ffrag", o->ffrag, "s");
}

void par_print_fit_report(const FitRun& run, const double* r, const double* reference, const double* p,
                          int32_t detail) {
  std::printf("\n");
  for (int32_t i = 0; i < run.molecules; ++i) {
    const ReferenceData& ref = run.references[i];
    FitBlocks b{};
    // The layout only sets pointers into the molecule's slice of r. The const_cast is there
    // because the layout takes a writable pointer; this function itself just reads through it.
    // Optional blocks come back null and are tested before use.
    par_lay_out_residuals(&b, const_cast<double*>(r) + run.slice_offsets[i], ref, 1, run.multipoles, run.mbf_level,
                          run.name(i));
    const int64_t n = ref.atom_count, n3 = 3 * n, pp = ref.point_count;
    std::printf(" %-24s %c E= %11.8lf", run.name(i), status_mark(run.status[i]), *b.energy);
    if (detail == 0) {
      std::printf(" g=%8.6lf", norm(b.gradient, n3));
      if (b.dipole_derivatives) std::printf(" q=%8.6lf", norm(b.dipole_derivatives, 3 * n3));
      if (b.hessian) std::printf(" h=%8.6lf", norm(b.hessian, n3 * (n3 + 1) / 2));
      // The electric block holds at least ten numbers: three for r, six for the packed triangle of
      // a, and c6 at index 9.
      std::printf(" r=%8.6lf a=%9.6lf c6=%9.6lf", norm(b.electric, 3), norm(b.electric + 3, 6), b.electric[9]);
      if (b.multipoles) std::printf(" c=%8.6lf", norm(b.multipoles, 16 * n));
      // One value per atom pair: 5 atoms give 10.
      if (b.bond_orders) std::printf(" b=%8.6lf", norm(b.bond_orders, n * (n - 1) / 2));
      if (run.mbf_level >= 1) {
        const FitMbfBlocks mb = par_mbf_blocks(b.mbf, ref, 1, run.mbf_level);
        // With a second set fb, one norm is taken over both by reading 2 * pairs values from fa.
        // This needs fb to follow fa directly in memory; a layout with a gap would put foreign
        // numbers into the norm.
        std::printf(" f=%8.6lf", mb.fa ? norm(mb.fa, mb.pairs * (mb.fb ? 2 : 1)) : 0.0);
        if (run.mbf_level == 2) std::printf(" d=%8.6lf", mb.da ? norm(mb.da, mb.pairs * (mb.db ? 2 : 1)) : 0.0);
        if (mb.r) std::printf(",%8.6lf", norm(mb.r, mb.supers));
        if (mb.z) std::printf(",%8.6lf", norm(mb.z, mb.supers));
      }
    } else {
      const int32_t na = static_cast<int32_t>(n), n3i = static_cast<int32_t>(n3);
      std::puts("\n g:");
      vec_print_matrix(b.gradient, 3, na, 8);
      if (b.dipole_derivatives) {
        std::puts(" q:");
        vec_print_matrix(b.dipole_derivatives, 9, na, 8);
      }
      if (b.hessian) {
        std::puts(" h:");
        vec_print_matrix(b.hessian, n3i, 0, 8);
      }
      std::puts(" r:");
      vec_print_matrix(b.electric, 1, -3, 8);
      std::puts(" a:");
      vec_print_matrix(b.electric + 3, 3, 0, 8);
      std::printf(" c6=%9.6lf\n", b.electric[9]);
      if (b.multipoles) {
        std::puts(" c:");
        vec_print_matrix(b.multipoles, 16, na, 8);
      }
      // A single atom has no pair. The n(n-1)/2 pair values are printed as a triangle of n - 1
      // rows: 4 atoms give 3 rows with 1 + 2 + 3 = 6 values.
      if (b.bond_orders && na > 1) {
        std::puts(" bo:");
        vec_print_matrix(b.bond_orders, na - 1, 0, 8);
      }
      const FitMbfBlocks mb = par_mbf_blocks(b.mbf, ref, 1, run.mbf_level);
      const int32_t c = ref.mbf_count, pairs = static_cast<int32_t>(mb.pairs);
      // Absent blocks are null and leave no heading behind. F and D take the plain heading unless
      // a second block exists, in which case the pair is labelled a and b.
      auto packed = [](const char* heading, const double* x, int32_t rows) {
        if (!x) return;
        std::puts(heading);
        vec_print_matrix(x, rows, 0, 8);
      };
      packed(mb.fb ? " Fa:" : " F:", mb.fa, c);
      packed(" Fb:", mb.fb, c);
      packed(mb.db ? " Da:" : " D:", mb.da, c);
      packed(" Db:", mb.db, c);
      packed(" R:", mb.r, pairs);
      packed(" Z:", mb.z, pairs);
      if (pp > 0) {
        std::puts("v:");
        vec_print_matrix(b.points, static_cast<int32_t>(pp), 1, 8);
      }
    }
    std::printf(" t=%5.2lf\n", run.times[i]);
  }
  const int32_t m = run.molecules;
  const int64_t k_total = run.slice_offsets[m];
  for (int32_t k = 0; k < run.reactions; ++k) {
    // Row k of a reactions-by-molecules matrix. The reference energy of the reaction is the sum of
    // coefficient times the first value of each molecule's reference slice, which is why no
    // reaction entry of `reference` is read.
    const double* c = &run.reaction_coefficients[static_cast<size_t>(k) * m];
    double ref = 0.0;
    for (int32_t i = 0; i < m; ++i) ref += c[i] * reference[run.slice_offsets[i]];
    std::printf(" react. %4d  E= %11.8lf (%12.8lf)", k + 1, r[k_total + k], ref);
    par_print_reaction_formula(run.names.data(), c, m);
    std::printf("\n");
  }
  for (int32_t f = 0; f < run.functions; ++f) {
    // Each penalty function is a linear combination z of the parameters, with four bounds of its
    // own. Only the value is wanted here, so both derivative outputs are passed as null.
    const double* a = &run.function_coefficients[static_cast<size_t>(f) * run.parameters];
    double z = 0.0, value = 0.0;
    for (int32_t j = 0; j < run.parameters; ++j) z += a[j] * p[j];
    par_soft_box_penalty(&value, nullptr, nullptr, &run.function_bounds[4 * static_cast<size_t>(f)], z);
    std::printf(" fz=%11.8lf z=%11.8lf (", value, z);
    for (int32_t j = 0; j < run.parameters; ++j) {
      if (a[j] == 0.0) continue;
      // The sign is printed apart from the magnitude, so a coefficient of -0.5 appears as " -
      // 0.5" before the name.
      std::printf("%s%4.1lf %-24s", a[j] < 0 ? " - " : " + ", std::fabs(a[j]), parameter_name(run, j));
    }
    std::puts(" )");
  }
  std::printf("\n");
  std::fflush(stdout);
}

// Writes the reference and the model potentials at the points of each molecule that has any. A
// null or empty format turns the dumps off. A file that can't be opened costs that dump only, and
// the fit goes on.
void par_write_esp_files(const FitRun& run, const char* format, const double* r, const double* reference) {
  if (!format || !format[0]) return;
  // With "%d" in the format the two potentials go to separate files, number 0 for the reference
  // and 1 for the model; without it both are written one after the other into a single file.
  const bool two = std::strstr(format, "%d") != nullptr;
  for (int32_t i = 0; i < run.molecules; ++i) {
    const ReferenceData& ref = run.references[i];
    const int32_t pp = ref.point_count;
    if (pp <= 0) continue;
    FitBlocks b{};
    const int64_t at = run.slice_offsets[i];
    par_lay_out_residuals(&b, nullptr, ref, 1, run.multipoles, run.mbf_level, run.name(i));
    FitBlocks rb{}, fb{};
    par_lay_out_residuals(&rb, const_cast<double*>(r) + at, ref, 1, run.multipoles, run.mbf_level, run.name(i));
    par_lay_out_residuals(&fb, const_cast<double*>(reference) + at, ref, 1, run.multipoles, run.mbf_level,
                          run.name(i));
    const Molecule* m = run.structures[i];
    // Expands the name for file number k and opens it; null means the reason has been printed and
    // the caller should go on to the next molecule.
    auto open = [&](int32_t k, const char* lead) -> std::FILE* {
      FileNameValue v[2] = {fname_text(run.name(i)), fname_int(k)};
      std::string name, why;
      if (!fname_expand(format, "sd", v, 2, 255, &name, &why)) {
        std::printf("\n esp dump of '%s' skipped: %s\n", run.name(i), why.c_str());
        return nullptr;
      }
      std::printf("%s%s", lead, name.c_str());
      // The optimiser calls this once per iteration, so a name may recur. A file this run has
      // created is reopened, while any other name goes through the creating call, which may refuse
      // it.
      std::FILE* f = fname_created_here(name.c_str()) ? fname_reopen(name.c_str(), false)
                                                      : fname_try_create(name.c_str(), &why);
      if (!f) std::printf("\n esp dump '%s' skipped: %s\n", name.c_str(), why.c_str());
      return f;
    };
    std::FILE* f = open(0, "esp: ");
    if (!f) continue;
    out_print_coordinates_with_points(f, m->atomic_number, m->xyz, ref.point_coordinates.data(), fb.points,
                                      m->natom, pp);
    // The first file is closed before the second is opened, so a failure on the second leaves a
    // complete reference dump and no open handle.
    if (two) {
      std::fclose(f);
      f = open(1, " ");
      if (!f) continue;
    }
    out_print_coordinates_with_points(f, m->atomic_number, m->xyz, ref.point_coordinates.data(), rb.points,
                                      m->natom, pp);
    std::printf(" n=%d\n", pp);
    std::fclose(f);
  }
}

// Minimises the objective over p. Each iteration evaluates it with derivatives, diagonalises the
// Hessian, takes a trust-region step in the eigenvector basis, then searches for the best radius
// with value-only evaluations. Every node runs the same loop because the evaluations and transfers
// are shared; steps, decisions and printing are the master's. `writer` gets the set under '*' +
// group after each accepted step and under '$' + group at the end.
void par_optimize_fit(FitRun& run, double* p, const double* reference, const FitOptions& o, FitGroupWriter writer,
                      const char* group) {
  const int32_t n = run.parameters, m = run.molecules;
  // Length of the full value vector: all molecule slices plus one value per reaction.
  const int64_t kr = run.slice_offsets[m] + run.reactions;
  const bool master = run_state.master != 0;
  std::vector<double> r(kr), wr(kr), h(static_cast<size_t>(n) * (n + 1) / 2), v(static_cast<size_t>(n) * n),
      e(n), g(n), gp(n), dp(n), d(n), previous(n), p0(n), start(m), latest(m);
  // These options decide how often the loops run and which branches are taken, so every node needs
  // them. tol and max are used by the master alone and are not sent.
  int32_t iter[2] = {o.iter[0], o.iter[1]}, diag = o.diag, timer = o.timer;
  msg_transfer(iter, 2, 1, 0, 'b');
  msg_transfer(&diag, 1, 1, 0, 'b');
  msg_transfer(&timer, 1, 1, 0, 'b');
  // Set when a step falls within tol; a fit that runs out of iterations
  // says so, since its last set is not a minimum of the objective.
  int32_t fit_converged = 0, stuck = 0;
  double last_step = 0.0;
  for (int32_t it = 0; it < iter[0]; ++it) {
    double f = 0.0;
    // Only the master asks for the gradient and Hessian; the other nodes take part with null
    // outputs.
    par_evaluate_objective(&f, master ? g.data() : nullptr, master ? h.data() : nullptr, p, r.data(), wr.data(),
                           reference, run, 0);
    // The point every step starts from must be defined: the start set, or
    // an accepted trial point, which was evaluated before.
    int32_t undefined = master ? first_undefined(run) : -1;
    // Sent before the test so that all nodes enter the fatal stop together and none is left
    // waiting in the next transfer.
    msg_transfer(&undefined, 1, 1, 0, 'b');
    if (undefined >= 0) {
      if (master) {
        if (it == 0)
          std::printf("\n fit: training molecule '%s' cannot be evaluated at the start parameters (%s): change the "
                      "start set or leave the molecule out\n",
                      run.name(undefined), kUndefinedWhy);
        else
          std::printf("\n fit: training molecule '%s' cannot be evaluated at the parameters of iteration %d (%s); "
                      "the last set printed above is the last one evaluated\n",
                      run.name(undefined), it, kUndefinedWhy);
      }
      run_fatal_stop();
    }
    int32_t not_finite = 0;
    if (master) {
      // Has to come before report_not_finite, which searches the contributions stored here in
      // `start`. The same values are later the baseline for the changes at trial points.
      report_parts(run, r.data(), wr.data(), start.data(), f);
      not_finite = report_not_finite(run, p, f, g.data(), h.data(), start.data(), it);
    }
    broadcast_flag(&not_finite);
    if (not_finite) run_fatal_stop();
    if (master) {
      if (run.print >= -1) par_print_fit_report(run, r.data(), reference, p, run.print > 1);
      par_write_esp_files(run, o.fesp, r.data(), reference);
      if (run.print > 0)
        for (int32_t j = 0; j < n; ++j) {
          std::printf(" %-32s g= %10.6lf  H=", parameter_name(run, j), g[j]);
          for (int32_t k = 0; k <= j; ++k) std::printf(" %10.6lf", h[static_cast<size_t>(j) * (j + 1) / 2 + k]);
          std::printf("\n");
        }
    }
    // With diag set every node enters the diagonaliser, so the call can't be moved under the
    // master test. Otherwise the master solves alone, on a copy that leaves h as evaluated.
    if (diag) {
      la_diagonalize(h.data(), v.data(), e.data(), n);
    } else if (master && n > 0) {
      std::vector<double> a(h);
      la_jacobi_eigen(a.data(), v.data(), e.data(), n, 0);
    }
    int32_t converged = 0;
    double f0 = f, length = 0.0;
    if (master) {
      // Projects the gradient on the eigenvectors, one per row of v. In this basis the Hessian is
      // diagonal with entries e, which is the form the trust-region routine is given.
      for (int32_t j = 0; j < n; ++j) {
        gp[j] = 0.0;
        for (int32_t i = 0; i < n; ++i) gp[j] += v[static_cast<size_t>(j) * n + i] * g[i];
      }
      // First step, limited to length max. Its actual length becomes the first radius of the
      // search below.
      if (n > 0) la_trust_region_step(dp.data(), gp.data(), e.data(), nullptr, nullptr, o.max, n);
      back_transform(d.data(), v.data(), dp.data(), n);
      length = norm(d.data(), n);
      if (run.print >= 0) {
        const double* rows[3] = {gp.data(), dp.data(), e.data()};
        const char* labels[3] = {"g=", "d=", "h="};
        for (int k = 0; k < 3; ++k) {
          std::printf("\n %32s %s", "", labels[k]);
          for (int32_t j = 0; j < n; ++j) std::printf(" %10.6lf", rows[k][j]);
        }
        std::puts("\n");
        for (int32_t i = 0; i < n; ++i) {
          std::printf(" %-32s c=", parameter_name(run, i));
          for (int32_t j = 0; j < n; ++j) {
            const double c = v[static_cast<size_t>(j) * n + i];
            // For more than 31 parameters tiny coefficients are left blank; the blanks have the
            // width of a number, so the columns stay aligned.
            if (n > 31 && std::fabs(c) <= 1e-4) std::printf(" %10s", "");
            else std::printf(" %10.6lf", c);
          }
          std::printf("\n");
        }
      }
      // Convergence is tested on the proposed step before p is touched, so the fit then ends on
      // exactly the set that was just evaluated.
      converged = length <= o.tol;
      last_step = length;
      std::printf("\n iteration %2d: f=%12.10lf g=%12.10lf d=%12.10lf\n", it, f, norm(g.data(), n), length);
    }
    broadcast_flag(&converged);
    fit_converged = converged;
    if (converged) break;

    // Search over the trust radius. A trial point at which a molecule's
    // values are undefined counts as no better than any other (the radius
    // contracts); when the search ends on one, the parameters go back to
    // the iteration's start and the fit stops there.
    double rho = 0, best = 0, upper = 0, fb = 0, lower = 0;
    // state 0: first trial. state -1: nothing better than f0 yet, shrink. state 1: improving,
    // grow. state 2: the best radius lies between lower and upper, refine by golden section. fb is
    // the objective at best, and is only meaningful in states 1 and 2.
    int32_t state = 0, rejected_last = 0;
    // Every trial is p0 plus a step, never an addition to the previous trial.
    std::copy(p, p + n, p0.begin());
    for (int32_t k = 0;; ++k) {
      if (master) {
        // The last pass goes back to the best radius, so that p, r and the model hold the chosen
        // point and not the last probe. With iter[1] = 3 there are three trials and this fourth
        // evaluation. With iter[1] = 0 the full first step is taken without a search.
        if (k >= iter[1]) {
          if (iter[1] == 0) best = length;
          rho = best;
        } else if (state == 0) {
          best = rho = length;
          lower = 0.0;
        } else if (state == -1) {
          // best follows the shrinking radius even without an improvement, so if no trial beats f0
          // the last pass repeats the smallest radius tried.
          rho = best = kGolden * upper;
        } else if (state == 1) {
          rho = best / kGolden;
        } else {
          // Probes the wider side of the bracket. Example: 0.1 improves and 0.1618 does not, so
          // lower = 0, best = 0.1, upper = 0.1618; the left side is wider and 0.0618 is next. If
          // that is worse, lower becomes 0.0618 and the right side gives 0.1236.
          rho = (best - lower > upper - best) ? lower + kGolden * (best - lower) : upper + kGolden * (best - upper);
        }
        // gp and e stay those of the iteration's start; only the radius changes, so a trial costs
        // one evaluation without derivatives.
        if (n > 0) la_trust_region_step(dp.data(), gp.data(), e.data(), nullptr, nullptr, rho, n);
        back_transform(d.data(), v.data(), dp.data(), n);
        for (int32_t j = 0; j < n; ++j) p[j] = p0[j] + d[j];
      }
      double ft = 0.0;
      par_evaluate_objective(&ft, nullptr, nullptr, p, r.data(), wr.data(), reference, run, 1);
      const int32_t failed = master ? first_undefined(run) : -1;
      if (failed >= 0) {
        // An infinite value fails every "less than" test below, so the point can't become the best
        // one.
        ft = HUGE_VAL;
        for (int32_t i = failed; i < m; ++i)
          if (run.status[i] == kFitStatusUndefined)
            std::printf(" trial at dx=%.10lf rejected: training molecule '%s' cannot be evaluated (%s)\n",
                        norm(d.data(), n), run.name(i), kUndefinedWhy);
      }
      if (master) {
        if (state == 0) {
          // The comparison is strict: a trial that merely equals f0 counts as no improvement and
          // sends the search to smaller radii.
          if (ft < f0) {
            best = rho;
            fb = ft;
            state = 1;
          } else {
            upper = rho;
            state = -1;
          }
        } else if (state == -1) {
          if (ft < f0) {
            best = rho;
            fb = ft;
            state = 2;
          } else {
            upper = rho;
          }
        } else if (state == 1) {
          if (ft < fb) {
            best = rho;
            fb = ft;
          } else {
            upper = rho;
            state = 2;
          }
        } else {
          if (ft < fb) {
            // A better point replaces best, and the old best becomes the bound on the side where
            // it lies. A point that is no better becomes itself the bound on its side, so the
            // bracket shrinks either way.
            if (rho < best) upper = best;
            else lower = best;
            best = rho;
            fb = ft;
          } else if (rho < best) {
            lower = rho;
          } else {
            upper = rho;
          }
        }
      }
      if (master && failed >= 0) {
        std::printf(" dx=%12.10lf df=%13s\n", norm(d.data(), n), "rejected");
      } else if (master) {
        // Molecules whose contribution changed most.
        std::vector<double> change(m);
        double largest = 0.0;
        for (int32_t i = 0; i < m; ++i) {
          double parts[kFitWeightCount];
          const int64_t at = run.slice_offsets[i];
          latest[i] = par_objective_parts(parts, r.data() + at, wr.data() + at, run.references[i], run.multipoles,
                                          run.mbf_level);
          change[i] = latest[i] - start[i];
          largest = std::max(largest, std::fabs(change[i]));
        }
        std::vector<int32_t> order(m > 0 ? m : 1), work(order.size());
        if (m > 0) vec_argsort(change.data(), order.data(), work.data(), m);
        for (int32_t q = m - 1; q >= 0; --q) {
          const int32_t i = order[q];
          if (std::fabs(change[i]) < largest) break;
          std::printf(" %-24s %d de =%11.8lf\n", run.name(i), run.status[i], change[i]);
        }
        std::printf(" dx=%12.10lf df=%13.10lf\n", norm(d.data(), n), ft - f0);
        if (run.print > 0) par_print_fit_report(run, r.data(), reference, p, run.print > 1);
      }
      int32_t stop = 0;
      broadcast_flag(&stop);
      // Overwritten on each pass, so after the loop it tells whether the final evaluation, the one
      // at the chosen radius, was undefined.
      rejected_last = failed >= 0 ? 1 : 0;
      broadcast_flag(&rejected_last);
      // Depends only on k and the broadcast iter[1], so all nodes leave after the same number of
      // evaluations, iter[1] + 1.
      if (k + 1 > iter[1]) break;
    }
    if (rejected_last) {
      // No trial radius could be evaluated down to the smallest: the fit
      // keeps the set it started this iteration from (evaluated again, so
      // that the model and the report hold it).
      if (master) std::copy(p0.begin(), p0.end(), p);
      double fr = 0.0;
      par_evaluate_objective(&fr, nullptr, nullptr, p, r.data(), wr.data(), reference, run, 1);
      if (master) {
        std::printf("\n fit warning: iteration %d found no trial step at which every training molecule can be "
                    "evaluated (the last, dx=%.10lf, was rejected); the fit stops at the set it started the "
                    "iteration from (f=%12.10lf)\n",
                    it, norm(d.data(), n), fr);
        par_print_fit_report(run, r.data(), reference, p, run.print > 1);
      }
      // Keeps the "not converged" warning at the end from being printed on top of the one above.
      stuck = 1;
      break;
    }
    if (master) {
      const double step = norm(d.data(), n);
      if (it > 0) {
        // Cosine of the angle between this step and the previous one: near 1 the fit keeps its
        // direction, near -1 it turns back on itself. A zero step prints 0 and avoids the
        // division.
        const double denom = step * norm(previous.data(), n);
        std::printf("\n c=%10.7lf\n", denom > 0 ? std::inner_product(d.begin(), d.end(), previous.begin(), 0.0) / denom : 0.0);
      }
      std::puts("\n new parameters:");
      for (int32_t k = 0; k < run.entry_count; ++k) {
        // indices holds signed, 1-based parameter numbers, so -3 refers to d[2]. Zero is not a
        // valid entry, as it would index before the array.
        const int32_t s = run.indices[k];
        std::printf(" %5d  %-32s   p=%13.8lf  d=%12.8lf\n", s, run.entries[k].name, *run.entries[k].address,
                    d[std::abs(s) - 1]);
      }
      writer(run, (std::string("*") + group).c_str());
      // Second convergence test, on the step actually taken: the search may have contracted a long
      // proposal to within tol.
      converged = step <= o.tol;
      last_step = step;
      previous = d;
    }
    broadcast_flag(&converged);
    fit_converged = converged;
    if (converged) break;
    if (timer) {
      // Rebalance from the measured times of the last full evaluation.
      if (master) {
        double measured = 0.0, estimated = 0.0;
        std::vector<double> t1(m), t2(m);
        std::vector<double>& saved_t2 = run.t2_estimates;
        // Estimates that don't match the number of molecules are replaced by 1.0 each, which
        // treats all molecules as equally costly.
        if (saved_t2.size() != static_cast<size_t>(m)) saved_t2.assign(m, 1.0);
        for (int32_t i = 0; i < m; ++i) {
          measured += run.times[i];
          estimated += saved_t2[i];
        }
        // Scales the stored estimates to measured seconds, for use where a molecule has no time of
        // its own. With estimates of 1.0 for 3 molecules and 30 s measured in total, tt is 10 and
        // such a molecule counts as 10 s.
        const double tt = estimated > 0 ? measured / estimated : 1.0;
        std::printf(" tt=%10.4e\n", tt);
        for (int32_t i = 0; i < m; ++i) {
          t2[i] = run.times[i] > 0 ? run.times[i] : tt * saved_t2[i];
          // t1 is the smaller cost, the time divided by 2 * active + 1: 50 s with 12 active gives
          // 2 s. assignment[1] is balanced on t1 and assignment[0] on t2.
          t1[i] = t2[i] / (2.0 * run.active_counts[i] + 1.0);
        }
        std::vector<double> l1(run_state.nodes), l2(run_state.nodes);
        par_balance_load(l1.data(), t1.data(), run.assignment[1].data(), m, run_state.nodes);
        par_balance_load(l2.data(), t2.data(), run.assignment[0].data(), m, run_state.nodes);
        for (int32_t node = 0; node < run_state.nodes; ++node)
          std::printf(" n=%2d t=%10.1lf,%10.1lf\n", node, l1[node], l2[node]);
      }
      if (m > 0) {
        // The master alone computed the new split. All nodes need identical copies before the next
        // evaluation, or molecules would be done twice or not at all.
        msg_transfer(run.assignment[0].data(), m, 1, 0, 'b');
        msg_transfer(run.assignment[1].data(), m, 1, 0, 'b');
      }
    }
  }
  // Skipped when no iterations were asked for, since then nothing was attempted.
  if (master && iter[0] > 0 && !fit_converged && !stuck)
    std::printf("\n fit warning: not converged within %d iterations (last step %.10lf, tol %.3e); the set below is the"
                " last iterate, not a minimum: raise iter= of group '$optimize'\n",
                iter[0], last_step, o.tol);
  // The model holds the parameters of the last evaluation.
  if (master) writer(run, (std::string("$") + group).c_str());
}

}  // namespace kelvane
