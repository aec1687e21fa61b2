// Reference data and metric, residual layout and weights, the distributed
// objective and the Gauss-Newton optimiser with a test evaluator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "fitting/engine.h"
#include "fitting/objective.h"
#include "fitting/reference_data.h"
#include "fitting/tests/fit_test_support.h"
#include "geometry/transforms.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

// The function-local static runs mem_hook once, however many structures a test program builds; the
// comma expression only gives the static a value to hold.
void ensure_pool() { static bool pool = (mem_hook(nullptr, int64_t{1} << 24, 0), true); (void)pool; }

// Takes three coordinates per entry of z and returns a record in malloc memory that the caller
// owns and must give to std::free, not to mem_release. The record is first built in pool memory
// and then copied out, so it does not depend on the pool block.
Molecule* structure(const std::vector<double>& xyz, const std::vector<int32_t>& z) {
  ensure_pool();
  const int32_t n = static_cast<int32_t>(z.size());
  auto* in = mem_take<MoleculeInputAtom>(n);
  std::memset(in, 0, sizeof(MoleculeInputAtom) * n);
  for (int32_t i = 0; i < n; ++i) {
    for (int x = 0; x < 3; ++x) in[i].xyz[x] = xyz[3 * i + x];
    in[i].atomic_number = z[i];
    // The memset above leaves every connection at 0, so all 32 slots are overwritten with -1.
    for (int s = 0; s < 32; ++s) in[i].conn_index[s] = -1;
  }
  Molecule* m = mol_build_record(in, n, n);
  auto* copy = static_cast<Molecule*>(std::malloc(m->size));
  std::memcpy(copy, m, m->size);
  // The byte copy still carries the pointer values of the original block, so they must be reset
  // before that block is released in the next step; otherwise the copy would refer to released
  // memory.
  mol_fix_pointers(copy);
  mem_release(m);
  return copy;
}

// A reference file in TMPDIR, removed when the test program ends.
std::string write_file(const std::string& text) {
  // Numbers the files within one process, so a test that writes several never overwrites an
  // earlier one.
  static int count = 0;
  const std::string name = testing_support::temporary_path("kelvane_ref", "_" + std::to_string(++count));
  FILE* f = std::fopen(name.c_str(), "w");
  std::fputs(text.c_str(), f);
  std::fclose(f);
  testing_support::remove_at_exit(name);
  return name;
}

// Three coordinates per atom in the order O, H, H. The two hydrogens are mirror images in x and
// the molecule is bent, so it has six rigid motions and 9 - 6 = 3 internal ones.
const std::vector<double> kWaterXyz = {0.0, 0.0, 0.22, 1.43, 0.0, -0.89, -1.43, 0.0, -0.89};

// A positive Hessian of water with some coupling.
std::string water_hessian() {
  // Writes the lower triangle row by row, 9 * 10 / 2 = 45 numbers. The diagonal runs from 0.5 to
  // 1.3 and an off-diagonal element is at most 0.04, so a row has at most 8 * 0.04 = 0.32 beside
  // its diagonal: the matrix is diagonally dominant and therefore positive definite.
  std::string h = " h =";
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j <= i; ++j) h += " " + std::to_string(i == j ? 0.5 + 0.1 * i : 0.01 * ((i + 2 * j) % 5));
  return h;
}

// Reads a symmetric matrix stored as its packed lower triangle with the indices in either order:
// (5, 2) and (2, 5) both give element 5 * 6 / 2 + 2 = 17.
double packed(const std::vector<double>& a, int i, int j) {
  return i >= j ? a[i * (i + 1) / 2 + j] : a[j * (j + 1) / 2 + i];
}

// Reads one file twice, with h0 = 0.05 and h0 = -1, and checks the metric each choice gives; then
// counts residuals and provokes the two fatal stops. The same ReferenceData is reused throughout,
// so each read has to replace what the previous one left.
TEST(ReferenceData, MetricGradientAndGroups) {
  Molecule* m = structure(kWaterXyz, {8, 1, 1});
  std::string path = write_file("$energy e = -76.1 d = 0 0 0.7 g = 1e-10 0 0 0 0 0 0 0 0\n" + water_hessian() +
                                " $end\n$multipole l = 3 -1 4\n p = 1.0*16 2.0*25 $end\n$esp n = 2 r = 1.0*6 w = 1 1 v = 1 2 u = 0*3 $end\n");
  ReferenceData ref;
  par_read_reference_data(path.c_str(), &ref, m, 0.05, 0);
  EXPECT_EQ(ref.energy, -76.1);
  // The file gives 1e-10 for the first component, yet the comparison is exact: the reader has to
  // turn such a tiny gradient into a true zero.
  for (double g : ref.gradient) EXPECT_EQ(g, 0.0);
  EXPECT_EQ(ref.kind, 1);
  EXPECT_EQ(ref.point_count, 2);
  // Storage is 16 values per atom, whatever order the file gives. The first atom (l = 3) fills 0
  // to 15 with 1.0, the second (l = -1) has no values and stays 0 from 16, and the third (l = 4,
  // 25 values in the file) keeps 16 of them, from 32 to 47.
  EXPECT_EQ(ref.multipoles[15], 1.0);
  EXPECT_EQ(ref.multipoles[16], 0.0);
  EXPECT_EQ(ref.multipoles[32 + 15], 2.0);
  // h0 > 0: the metric annihilates the rigid motions.
  std::vector<double> t(6 * 9);
  // The vectors lie one after another, 9 numbers each; the product of the metric with each of them
  // has to vanish.
  const int32_t rigid = opt_rigid_motion_vectors(t.data(), m->xyz, 9);
  ASSERT_EQ(rigid, 6);
  for (int k = 0; k < rigid; ++k)
    for (int i = 0; i < 9; ++i) {
      double y = 0;
      for (int j = 0; j < 9; ++j) y += packed(ref.metric, i, j) * t[k * 9 + j];
      EXPECT_NEAR(y, 0.0, 1e-12);
    }
  // h0 <= 0: the projector onto internal motions (M M = M, trace 3N - 6).
  par_read_reference_data(path.c_str(), &ref, m, -1.0, 0);
  double trace = 0;
  for (int i = 0; i < 9; ++i) {
    trace += packed(ref.metric, i, i);
    for (int j = 0; j < 9; ++j) {
      double mm = 0;
      for (int k = 0; k < 9; ++k) mm += packed(ref.metric, i, k) * packed(ref.metric, k, j);
      EXPECT_NEAR(mm, packed(ref.metric, i, j), 1e-12);
    }
  }
  EXPECT_NEAR(trace, 3.0, 1e-12);
  // Residual count: 3N + 11 at level <= 1, plus 9N + 3N(3N+1)/2 at level 2.
  ref.point_count = 0;
  // Null pointers ask for the count alone. The two ESP points were set to zero just before, so
  // they do not enter: 9 gradient components plus 11 others, namely 1 energy, 3 dipole components,
  // 6 second-rank elements and 1 last value.
  EXPECT_EQ(par_lay_out_residuals(nullptr, nullptr, ref, 1, 0, 0, "w"), 9 + 11);
  ref.derivative_level = 2;
  EXPECT_EQ(par_lay_out_residuals(nullptr, nullptr, ref, 1, 0, 0, "w"), 9 + 11 + 27 + 45);
  std::remove(path.c_str());

  // A zero Hessian with h0 > 0 stops; steric data stop when counted.
  run_fatal_stop_hook = [] { throw std::runtime_error("stop"); };
  // This file has no h, so there is no curvature from which a metric with h0 > 0 could be formed.
  // The stop hook throws, which lets the test go on in the same process after the fatal stop.
  std::string empty = write_file("$energy e = 1 $end\n");
  testing::internal::CaptureStdout();
  EXPECT_THROW(par_read_reference_data(empty.c_str(), &ref, m, 0.1, 0), std::runtime_error);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(": H?"), std::string::npos);
  std::string steric = write_file("$steric n = 1 e = 2 r = 0 0 0 w = 1 v = 1 g = 0 0 0 $end\n$energy e = 1 $end\n");
  // This file has no h either and h0 is again positive, but with a $steric group the read goes
  // through; the stop comes only when the residuals are counted. The energy checked below is the 2
  // of $steric, not the 1 of $energy.
  par_read_reference_data(steric.c_str(), &ref, m, 0.1, 0);
  EXPECT_EQ(ref.kind, -1);
  EXPECT_EQ(ref.energy, 2.0);
  testing::internal::CaptureStdout();
  EXPECT_THROW(par_lay_out_residuals(nullptr, nullptr, ref, 1, 0, 0, "wet"), std::runtime_error);
  out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("'wet'"), std::string::npos);
  EXPECT_NE(out.find("steric"), std::string::npos);
  // The hook is global, so it is cleared here; otherwise a later fatal stop in another test would
  // throw this exception.
  run_fatal_stop_hook = nullptr;
  std::remove(empty.c_str());
  std::remove(steric.c_str());
  std::free(m);
}

// Test model: energy of molecule i is a exp(-b x_i) + c at x_i = 0.1 i.
struct TestModel {
  // The parameters a, b and c. TestFit registers the addresses of these three numbers in the run,
  // so the optimiser writes its parameter sets here and the tests read the result from here.
  double value[3];
  int32_t wrong_sign = 0;
  // One entry for each evaluation of molecule 0 without derivatives: the distance in parameter
  // space from the point in last. Within a single iteration last does not move, so the entries are
  // the step lengths that were tried.
  std::vector<double> trial_lengths;
  double last[3] = {0, 0, 0};
  // Molecule 1 cannot be evaluated farther than this from the point of the
  // last evaluation with derivatives (the values are then NaN).
  double defined_within = HUGE_VAL;
};

// Writes the values of molecule i and, if rows is given, their derivatives in the na active
// parameters. The return value is 0 or kFitStatusUndefined; in the undefined case the energy is
// NaN and no rows are written.
int32_t test_evaluate(FitRun& run, int32_t i, const FitBlocks& values, const FitBlocks* rows, const int32_t* active,
                      int32_t na) {
  auto* t = static_cast<TestModel*>(run.model);
  // i counts from 0, so the molecules lie at x = 0.1, 0.2, 0.3 and so on; no molecule sits at x =
  // 0, where the energy would not depend on b.
  const double x = 0.1 * (i + 1), a = t->value[0], b = t->value[1], c = t->value[2];
  const double ex = std::exp(-b * x);
  *values.energy = a * ex + c;
  // The first dipole component depends on a alone, which helps to tell a from c in the fit.
  values.electric[0] = a * x;
  // The limit is checked before last is updated. In a pass with derivatives molecule 0 has to come
  // before molecule 1: it moves last to the current point, so molecule 1 finds distance 0 and is
  // defined for any limit >= 0. A negative limit makes it undefined everywhere, the start set
  // included.
  if (i == 1 && std::sqrt((a - t->last[0]) * (a - t->last[0]) + (b - t->last[1]) * (b - t->last[1]) +
                          (c - t->last[2]) * (c - t->last[2])) > t->defined_within) {
    *values.energy = std::nan("");
    return kFitStatusUndefined;
  }
  if (!rows) {
    // Only molecule 0 records, so a trial point counts once and not once per molecule.
    if (i == 0) t->trial_lengths.push_back(std::sqrt((a - t->last[0]) * (a - t->last[0]) +
                                                     (b - t->last[1]) * (b - t->last[1]) +
                                                     (c - t->last[2]) * (c - t->last[2])));
    return 0;
  }
  if (i == 0) std::copy(t->value, t->value + 3, t->last);
  const double s = t->wrong_sign ? -1.0 : 1.0;
  // The derivatives of a exp(-b x) + c in a, b and c, and those of the dipole component a x.
  const double d[3] = {ex, -a * x * ex, 1.0}, dmu[3] = {x, 0.0, 0.0};
  for (int32_t k = 0; k < na; ++k) {
    // Column k belongs to parameter active[k], so the rows stay right when only some parameters
    // are active. With wrong_sign the values are correct but the derivatives point the wrong way,
    // and a step built on them goes uphill.
    rows->energy[k] = s * d[active[k]];
    rows->electric[k] = s * dmu[active[k]];
  }
  return 0;
}

// Satisfies the writer argument of par_optimize_fit and does nothing, so the fits here write no
// parameter sets through it.
void no_writer(FitRun&, const char*) {}

// Sets up a complete FitRun by hand for m one-atom molecules whose reference data come from the
// model itself at the target parameters; the objective is therefore 0 at the target. The run holds
// pointers to the model member, so an object of this type must stay where it was built: a copy
// would still refer to the model of the first.
struct TestFit {
  FitRun run;
  TestModel model;
  std::vector<double> reference;
  explicit TestFit(int32_t m, const double* target) {
    run.molecules = m;
    run.parameters = run.entry_count = 3;
    run.print = -2;
    run.entries.resize(3);
    const char* names[3] = {"a", "b", "c"};
    for (int k = 0; k < 3; ++k) {
      std::strcpy(run.entries[k].name, names[k]);
      run.entries[k].address = &model.value[k];
      for (int32_t& e : run.entries[k].elements) e = -1;
    }
    run.indices = {1, 2, 3};
    // Parameter k owns the members from offsets[k] up to offsets[k + 1], here the single entry k:
    // no two entries share a parameter.
    run.offsets = {0, 1, 2, 3};
    run.members = {0, 1, 2};
    run.model = &model;
    run.evaluate = test_evaluate;
    // Names lie in slots of kFitTextWidth characters, one per molecule; 'm0', 'm1' and so on are
    // the names the messages are searched for further down.
    run.names.assign(static_cast<size_t>(m) * kFitTextWidth, 0);
    run.training.assign(m, par_default_training_molecule());
    run.references.resize(m);
    run.slice_offsets.assign(m + 1, 0);
    for (int32_t i = 0; i < m; ++i) {
      std::snprintf(&run.names[static_cast<size_t>(i) * kFitTextWidth], kFitTextWidth, "m%d", i);
      run.structures.push_back(structure({0, 0, 0}, {1}));
      ReferenceData& r = run.references[i];
      r.atom_count = 1;
      r.gradient.assign(3, 0.0);
      r.multipoles.assign(16, 0.0);
      const double x = 0.1 * (i + 1);
      // These must stay the same formulas as in test_evaluate, with the same x; otherwise the
      // target would no longer be an exact optimum and the round trip could not reach it.
      r.energy = target[0] * std::exp(-target[1] * x) + target[2];
      r.dipole[0] = target[0] * x;
      // Weight 0 belongs to the energy and weight 2 to the dipole, the two quantities the test
      // model supplies.
      run.training[i].weights[0] = 1.0;
      run.training[i].weights[2] = 0.5;
      // Running sums of the residual counts. One atom gives 3 + 11 = 14 residuals, so the slices
      // start at 0, 14, 28 and so on, and the last offset is the total length used for the
      // reference array.
      run.slice_offsets[i + 1] = run.slice_offsets[i] + par_lay_out_residuals(nullptr, nullptr, r, 1, 0, 0, "");
    }
    run.reaction_coefficients.assign(1, 0.0);
    run.reaction_weights.assign(1, 0.0);
    run.status.assign(m, 0);
    run.times.assign(m, 0.0);
    run.active_counts.assign(m, 3);
    // Both assignments put every molecule on node 0.
    run.assignment[0].assign(m, 0);
    run.assignment[1].assign(m, 0);
    reference.assign(run.slice_offsets[m], 0.0);
    for (int32_t i = 0; i < m; ++i)
      par_copy_reference_values(reference.data() + run.slice_offsets[i], run.references[i], 0, 0);
  }
  ~TestFit() {
    // The records come from structure(), which hands out malloc memory.
    for (Molecule* s : run.structures) std::free(s);
  }
};

TEST(FitOptimizer, RoundTripToTheKnownOptimum) {
  const double target[3] = {1.5, 2.0, -0.3};
  TestFit fit(12, target);
  double p[3] = {1.2, 1.7, 0.0};
  fit.model.value[0] = p[0];
  FitOptions o;
  o.print = -2;
  o.tol = 1e-9;
  o.max = 1.0;
  testing::internal::CaptureStdout();
  par_optimize_fit(fit.run, p, fit.reference.data(), o, no_writer, "imdata");
  std::string out = testing::internal::GetCapturedStdout();
  // The fitted values are read from the model, where the optimiser puts them through the
  // registered addresses.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(fit.model.value[k], target[k], 1e-7) << k;
  // The objective at the end.
  std::vector<double> r(fit.reference.size()), wr(r.size());
  // Starts at 1 so that the check below fails if the call leaves f unwritten.
  double f = 1.0;
  par_evaluate_objective(&f, nullptr, nullptr, p, r.data(), wr.data(), fit.reference.data(), fit.run, 1);
  EXPECT_LT(f, 1e-12);
  EXPECT_NE(out.find(" iteration  0: f="), std::string::npos);
}

TEST(FitOptimizer, IterationLimitsAndNoImprovingTrial) {
  const double target[3] = {1.5, 2.0, -0.3};
  {
    TestFit fit(4, target);
    double p[3] = {1.0, 1.0, 1.0};
    FitOptions o;
    // With no iterations allowed, not even an objective line with F= may appear in the output.
    o.iter[0] = 0;
    testing::internal::CaptureStdout();
    par_optimize_fit(fit.run, p, fit.reference.data(), o, no_writer, "imdata");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("F="), std::string::npos);
  }
  {
    // iter[1] = 0: one trial at the full step.
    TestFit fit(4, target);
    double p[3] = {1.2, 1.8, 0.0};
    std::copy(p, p + 3, fit.model.value);
    FitOptions o;
    o.iter[0] = 1;
    o.iter[1] = 0;
    testing::internal::CaptureStdout();
    par_optimize_fit(fit.run, p, fit.reference.data(), o, no_writer, "imdata");
    testing::internal::GetCapturedStdout();
    // Evaluations with derivatives are not recorded, so the one entry is the single trial.
    EXPECT_EQ(fit.model.trial_lengths.size(), 1u);
  }
  {
    // Derivatives of the wrong sign: no trial improves, the radii shrink by
    // 0.618 and the smallest is evaluated once more and kept.
    TestFit fit(4, target);
    fit.model.wrong_sign = 1;
    double p[3] = {1.2, 1.8, 0.0};
    std::copy(p, p + 3, fit.model.value);
    FitOptions o;
    o.iter[0] = 1;
    o.iter[1] = 4;
    testing::internal::CaptureStdout();
    par_optimize_fit(fit.run, p, fit.reference.data(), o, no_writer, "imdata");
    testing::internal::GetCapturedStdout();
    const std::vector<double>& l = fit.model.trial_lengths;
    // iter[1] = 4 gives five evaluations: relative to the full step the lengths are 1, 0.618,
    // 0.382, 0.236 and, for the repeat at the smallest radius, 0.236 again.
    ASSERT_EQ(l.size(), 5u);
    for (int k = 1; k < 4; ++k) EXPECT_NEAR(l[k] / l[k - 1], 0.6180339887498949, 1e-6) << k;
    EXPECT_NEAR(l[4], l[3], 1e-12);
  }
}

// A trial point at which one molecule cannot be evaluated is rejected and
// the radius contracts; a search that ends on one keeps the iteration's
// start set; an undefined start set stops the fit with the molecule's name.
TEST(FitOptimizer, TrialPointsThatAMoleculeCannotEvaluate) {
  const double target[3] = {1.5, 2.0, -0.3}, start[3] = {1.2, 1.8, 0.0};
  // Runs one iteration from the common start set. The fit and p belong to the caller, which
  // inspects them afterwards. If the optimiser throws, the function is left before the captured
  // output is fetched, and the caller has to fetch it.
  auto run = [&](double defined_within, int32_t trials, std::string* out, TestFit& fit, double* p) {
    std::copy(start, start + 3, p);
    std::copy(start, start + 3, fit.model.value);
    fit.model.defined_within = defined_within;
    FitOptions o;
    o.iter[0] = 1;
    o.iter[1] = trials;
    testing::internal::CaptureStdout();
    par_optimize_fit(fit.run, p, fit.reference.data(), o, no_writer, "imdata");
    *out = testing::internal::GetCapturedStdout();
  };
  auto count = [](const std::string& text, const std::string& what) {
    int32_t k = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++k;
    return k;
  };
  std::string out;
  double p[3];
  double full = 0.0;
  {
    TestFit fit(4, target);
    run(HUGE_VAL, 0, &out, fit, p);
    ASSERT_EQ(fit.model.trial_lengths.size(), 1u);
    // The length of the unrestricted step, measured with every point defined; the next case sets
    // its limit as a fraction of it.
    full = fit.model.trial_lengths[0];
    EXPECT_EQ(count(out, "rejected"), 0);
  }
  ASSERT_GT(full, 0.1);
  {
    // Defined within 0.3 of the full step: |d|, 0.618 |d| and 0.382 |d| are
    // rejected, 0.236 |d| is taken, and the fit goes on from there.
    TestFit fit(4, target);
    run(0.3 * full, 4, &out, fit, p);
    const std::vector<double>& l = fit.model.trial_lengths;
    // Four trials of the search and one more evaluation after it. The last is only bounded below,
    // not held to the 0.618 ratio, because it no longer belongs to the contraction.
    ASSERT_EQ(l.size(), 5u);
    for (int k = 1; k < 4; ++k) EXPECT_NEAR(l[k] / l[k - 1], 0.6180339887498949, 1e-6) << k;
    EXPECT_EQ(count(out, "trial at dx="), 3);
    EXPECT_EQ(count(out, "rejected: training molecule 'm1' cannot be evaluated"), 3);
    EXPECT_EQ(count(out, "df=     rejected"), 3);
    EXPECT_EQ(count(out, "fit warning: iteration"), 0);
    EXPECT_LE(l[4], 0.3 * full);
    EXPECT_GT(l[4], 0.0);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(fit.model.value[k])) << k;
  }
  {
    // Nothing but the start point is defined: the fit stops there, says so,
    // and the model holds the start set.
    TestFit fit(4, target);
    // The start point is at distance 0 and passes the limit of 1e-12, while every real step
    // exceeds it. iter[1] = 3 then gives the full step and three contractions, four rejections in
    // all.
    run(1e-12, 3, &out, fit, p);
    EXPECT_EQ(count(out, "rejected: training molecule 'm1'"), 4);
    EXPECT_NE(out.find("fit warning: iteration 0 found no trial step at which every training molecule can be "
                       "evaluated"),
              std::string::npos);
    EXPECT_EQ(out.find("not converged within"), std::string::npos);
    EXPECT_EQ(out.find("new parameters"), std::string::npos);
    // Exact equality: the start set has to be put back as it was, not approached by a step of tiny
    // length.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(fit.model.value[k], start[k]) << k;
  }
  {
    // An undefined start set stops the run, naming the molecule.
    TestFit fit(4, target);
    run_fatal_stop_hook = [] { throw std::runtime_error("stop"); };
    // A limit of -1 is exceeded even at distance 0, so the very first evaluation is undefined.
    EXPECT_THROW(run(-1.0, 3, &out, fit, p), std::runtime_error);
    run_fatal_stop_hook = nullptr;
    // The exception left run() between starting and fetching the capture, so the capture is still
    // open and is ended here.
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\n fit: training molecule 'm1' cannot be evaluated at the start parameters (two orbitals "
                       "of one energy leave its orbital response undefined)"),
              std::string::npos)
        << out;
  }
}

// A start set that is no finite point stops the fit before any step, naming
// the parameter: an infinite parameter, an objective that overflows (with
// the molecule and the largest parameter), derivatives that overflow while
// the objective is finite. None prints a fitted set.
TEST(FitOptimizer, StartSetThatIsNoFinitePointStopsNamingTheParameter) {
  const double target[3] = {1.5, 2.0, -0.3};
  struct Case {
    double start[3];
    const char* message;
  };
  // In the third case the energy near 1e300 is still finite but its square is not, so F is inf. In
  // the fourth the energies stay tiny, about 1e-100 at x = 0.4, while the derivative in a is
  // exp(460), about 1e200, whose square overflows: F is finite and the derivative sums are not.
  const Case cases[] = {
      {{1.2, HUGE_VAL, 0.0}, "\n fit: parameter 'b' is inf at the start parameters, no finite number: give it a "
                             "finite start value\n"},
      {{1.2, 1.8, std::nan("")}, "\n fit: parameter 'c' is nan at the start parameters"},
      {{1e300, 1.8, 0.0}, "\n fit: the objective is no finite number (F=inf) at the start parameters: the part of "
                          "training molecule 'm0' is inf; the parameter of largest magnitude is 'a' = 1e+300: give "
                          "start values within the ranges of the parameters\n"},
      {{1e-300, -1150.0, 0.0}, "\n fit: the derivatives of the objective in parameter 'a' are no finite numbers at "
                               "the start parameters (F="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TestFit fit(4, target);
    double p[3];
    std::copy(c.start, c.start + 3, p);
    std::copy(c.start, c.start + 3, fit.model.value);
    FitOptions o;
    o.iter[0] = 3;
    const std::string out = testing_support::fatal_output(
        [&] { par_optimize_fit(fit.run, p, fit.reference.data(), o, no_writer, "imdata"); });
    // Cleared after each case, so that neither the next case nor a later test inherits the hook.
    run_fatal_stop_hook = nullptr;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(out.find("iteration  0:"), std::string::npos) << out;
    EXPECT_EQ(out.find("new parameters"), std::string::npos) << out;
  }
}

TEST(FitObjective, LoadBalanceAndGram) {
  const double costs[5] = {1.0, 5.0, 2.0, 4.0, 3.0};
  double loads[2];
  int32_t assignment[5];
  // Costs are handed out from the largest down, each to the node with the smaller load: the loads
  // go (5, 0), (5, 4), (5, 7), (7, 7), and the last cost of 1 meets a tie and goes to node 0,
  // giving (8, 7). The assignment is indexed by the original position of the cost.
  par_balance_load(loads, costs, assignment, 5, 2);
  // 5 -> 0, 4 -> 1, 3 -> 1, 2 -> 0, 1 -> 0 (ties to the first node).
  const int32_t expect[5] = {0, 0, 0, 1, 1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(assignment[i], expect[i]) << i;
  EXPECT_EQ(loads[0], 8.0);
  EXPECT_EQ(loads[1], 7.0);
  std::vector<double> a(70 * 3), h(6, 0.0);
  for (size_t k = 0; k < a.size(); ++k) a[k] = std::sin(0.7 * k);
  // Adds the products of the columns of a 70 by 3 matrix, stored row by row, to the packed lower
  // triangle h; h must start at zero for the comparison with the plain sums.
  par_packed_gram_add(h.data(), a.data(), a.data(), 70, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j <= i; ++j) {
      double s = 0;
      for (int r = 0; r < 70; ++r) s += a[r * 3 + i] * a[r * 3 + j];
      EXPECT_NEAR(h[i * (i + 1) / 2 + j], s, 1e-12);
    }
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

TEST(FitOptimizer, SyntheticFitReachesItsOptimum) {
  fit_support::SyntheticFit fit(40, 6);
  std::vector<double> p = fit.start;
  FitOptions o;
  o.print = -2;
  o.tol = 1e-10;
  testing::internal::CaptureStdout();
  par_optimize_fit(fit.run, p.data(), fit.reference.data(), o, no_writer, "imdata");
  testing::internal::GetCapturedStdout();
  // The optimum is known in closed form: 0.30, 0.31 and so on up to 0.35 for the six parameters.
  for (int32_t j = 0; j < 6; ++j) EXPECT_NEAR(fit.model.value[j], 0.3 + 0.01 * j, 1e-9) << j;
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// r^T W r of a molecule at derivative level 2 with h0 > 0 and hg_power 2:
// wg g^T M^2 g + wh tr(R M R M) + the plain blocks; a block of two columns
// is weighed column by column alike.
TEST(FitObjective, WeightsWithTheMetric) {
  Molecule* m = structure(kWaterXyz, {8, 1, 1});
  ReferenceData ref;
  ref.atom_count = 3;
  ref.derivative_level = 2;
  ref.gradient.assign(9, 0.0);
  ref.multipoles.assign(48, 0.0);
  std::vector<double> hess(45);
  for (int i = 0, k = 0; i < 9; ++i)
    for (int j = 0; j <= i; ++j, ++k) hess[k] = i == j ? 0.5 + 0.1 * i : 0.01 * ((i + 2 * j) % 5);
  ref.metric.assign(45, 0.0);
  ref.metric_eigenvalues.assign(9, 0.0);
  par_gradient_metric(ref.metric.data(), ref.metric_eigenvalues.data(), hess.data(), m->xyz, 3, 0.05, "w");
  TrainingMolecule t = par_default_training_molecule();
  t.h0 = 0.05;
  t.hg_power = 2;
  // The weights are not in the order of the residuals: 0 energy, 1 gradient, 2 dipole, 3 Hessian,
  // 4 the block of 27, 5 the six second-rank elements, 6 the last value.
  const double w[15] = {2.0, 3.0, 0.5, 0.7, 1.1, 0.3, 0.2, 0, 0, 0, 0, 0, 0, 0, 0};
  std::copy(w, w + 15, t.weights);
  const int64_t len = par_lay_out_residuals(nullptr, nullptr, ref, 1, 0, 0, "w");
  // The blocks start at 0 (energy), 1 (gradient), 10 (the 27 values), 37 (packed Hessian), 82
  // (dipole), 85 (six elements) and 91 (last value); the index arithmetic below relies on these
  // positions.
  ASSERT_EQ(len, 1 + 9 + 27 + 45 + 10);
  std::vector<double> r(len), wr(len), two(2 * len), wtwo;
  for (int64_t k = 0; k < len; ++k) {
    r[k] = std::sin(1.3 * k + 0.2);
    // Several columns are stored residual by residual, so the two columns of residual k are
    // neighbours. The second is twice the first, and since weighing is linear it must come out
    // twice as large.
    two[2 * k] = r[k];
    two[2 * k + 1] = 2.0 * r[k];
  }
  wr = r;
  wtwo = two;
  // Weighing works in place, hence the copies: r itself is still needed for the products below.
  par_weigh_residuals(wr.data(), t, ref, 1, 0, 0);
  par_weigh_residuals(wtwo.data(), t, ref, 2, 0, 0);
  for (int64_t k = 0; k < len; ++k) {
    EXPECT_NEAR(wtwo[2 * k], wr[k], 1e-14);
    EXPECT_NEAR(wtwo[2 * k + 1], 2.0 * wr[k], 1e-13);
  }
  auto full = [](const double* packed, std::vector<double>& out) {
    out.assign(81, 0.0);
    for (int i = 0; i < 9; ++i)
      for (int j = 0; j <= i; ++j) out[i * 9 + j] = out[j * 9 + i] = packed[i * (i + 1) / 2 + j];
  };
  std::vector<double> M, R;
  full(ref.metric.data(), M);
  full(&r[37], R);
  auto mul = [](const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> c(81, 0.0);
    for (int i = 0; i < 9; ++i)
      for (int k = 0; k < 9; ++k)
        for (int j = 0; j < 9; ++j) c[i * 9 + j] += a[i * 9 + k] * b[k * 9 + j];
    return c;
  };
  // With hg_power 2 the gradient is weighed by M squared, while the Hessian residual has one M on
  // either side; the trace of R M R M is the sum of squares of that product form.
  const std::vector<double> M2 = mul(M, M), RMRM = mul(mul(R, M), mul(R, M));
  double expect = w[0] * r[0] * r[0];
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j) expect += w[1] * r[1 + i] * M2[i * 9 + j] * r[1 + j];
  for (int k = 0; k < 27; ++k) expect += w[4] * r[10 + k] * r[10 + k];
  for (int i = 0; i < 9; ++i) expect += w[3] * RMRM[i * 9 + i];
  for (int k = 0; k < 3; ++k) expect += w[2] * r[82 + k] * r[82 + k];
  // The packed order is (0,0), (1,0), (1,1), (2,0), (2,1), (2,2), so the diagonal elements are at
  // 0, 2 and 5. Each of the others stands for two elements of the full matrix and counts twice.
  const int diag[6] = {1, 0, 1, 0, 0, 1};
  for (int k = 0; k < 6; ++k) expect += w[5] * (diag[k] ? 1.0 : 2.0) * r[85 + k] * r[85 + k];
  expect += w[6] * r[91] * r[91];
  double got = 0.0;
  for (int64_t k = 0; k < len; ++k) got += r[k] * wr[k];
  EXPECT_NEAR(got, expect, 1e-11 * std::fabs(expect));
  double parts[15];
  // The parts add up to half of r^T W r, the factor 1/2 of the least-squares objective.
  EXPECT_NEAR(par_objective_parts(parts, r.data(), wr.data(), ref, 0, 0), 0.5 * expect, 1e-11 * std::fabs(expect));
  std::free(m);
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// MBF blocks of one molecule (c = 4 functions, the last one beyond the
// split): r^T W r is the full sum over the symmetric matrices (times 2 for
// a restricted pair), elements with more outer functions than the limits
// allow drop out, and the arrays r and z weigh every element of the full
// four-index array once. The reference densities are formed from the
// leading eigenvector rows.
TEST(FitObjective, MbfBlocksWeighFullSymmetricSums) {
  // Packed sizes: 4 * 5 / 2 = 10 pairs of functions, and 10 * 11 / 2 = 55 pairs of pairs for the
  // four-index arrays.
  const int32_t c = 4, e = 10, f = 55;
  for (int32_t restricted = 0; restricted < 2; ++restricted)
    for (int32_t limit = 0; limit < 3; ++limit) {
      ReferenceData ref;
      ref.atom_count = 1;
      ref.gradient.assign(3, 0.0);
      ref.mbf_count = c;
      ref.mbf_split = 1;
      ref.restricted = restricted;
      ref.mbf_r_count = ref.mbf_z_count = f;
      ref.alpha_electrons = 2;
      ref.beta_electrons = 1;
      ref.mbf_fa.assign(e, 0.0);
      ref.mbf_fb.assign(e, 0.0);
      ref.mbf_r.assign(f, 0.0);
      ref.mbf_z.assign(f, 0.0);
      ref.mbf_vectors.assign(2 * c * c, 0.0);
      for (int32_t k = 0; k < 2 * c * c; ++k) ref.mbf_vectors[k] = std::cos(0.9 * k + 0.3);
      TrainingMolecule t = par_default_training_molecule();
      // With all other weights at zero only the four MBF blocks contribute, so the energy,
      // gradient and multipole residuals may hold any values.
      std::fill(t.weights, t.weights + 15, 0.0);
      t.weights[11] = 0.7;   // f
      t.weights[12] = 0.3;   // d
      t.weights[13] = 1.1;   // ff
      t.weights[14] = 0.4;   // zz
      t.f_limit = t.ff_limit = limit;
      const int64_t len = par_lay_out_residuals(nullptr, nullptr, ref, 1, 0, 2, "m");
      const int64_t spins = restricted ? 1 : 2;
      // A restricted pair stores one spin, giving 14 + 20 + 110 = 144 residuals; two spins give 14
      // + 40 + 110 = 164.
      ASSERT_EQ(len, 1 + 3 + 10 + 2 * spins * e + 2 * f);
      std::vector<double> reference(len);
      par_copy_reference_values(reference.data(), ref, 0, 2);
      FitBlocks b{};
      // The first call only counted; now that the array exists, the second sets the block pointers
      // into it.
      par_lay_out_residuals(&b, reference.data(), ref, 1, 0, 2, "m");
      const FitMbfBlocks mb = par_mbf_blocks(b.mbf, ref, 1, 2);
      // Density A element (1, 0) from the two leading rows.
      const double* v = ref.mbf_vectors.data();
      // Element (1, 0) is packed element 1. Two alpha electrons mean the sum over rows 0 and 1 of
      // the eigenvectors; the beta rows start at c * c, and one beta electron leaves a single
      // product for element (1, 1), packed element 2.
      EXPECT_NEAR(mb.da[1], v[1] * v[0] + v[c + 1] * v[c], 1e-14);
      if (!restricted) { EXPECT_NEAR(mb.db[2], v[c * c + 1] * v[c * c + 1], 1e-14); }

      std::vector<double> r(len), wr(len);
      for (int64_t k = 0; k < len; ++k) r[k] = std::sin(0.37 * k + 0.1);
      wr = r;
      par_weigh_residuals(wr.data(), t, ref, 1, 0, 2);
      // The MBF part begins at the same distance from the start in every residual array, so the
      // offset found in the reference array is applied to r.
      const FitMbfBlocks rb = par_mbf_blocks(r.data() + (b.mbf - reference.data()), ref, 1, 2);
      // Used twice for four indices: the pairs (i, j) and (k, l) are packed first and then paired
      // themselves. The largest index is pair(9, 9) = 54, the last of the 55 elements.
      auto pair = [](int32_t i, int32_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; };
      auto outer = [](int32_t i) { return i >= 3 ? 1 : 0; };
      double expect = 0.0;
      const double* two[4] = {rb.fa, rb.fb, rb.da, rb.db};
      const double wt[4] = {0.7, 0.7, 0.3, 0.3};
      for (int s = 0; s < 4; ++s) {
        // The beta blocks are null for a restricted pair; the factor 2 below makes up for them.
        if (!two[s]) continue;
        for (int32_t i = 0; i < c; ++i)
          for (int32_t j = 0; j < c; ++j)
            if (outer(i) + outer(j) <= limit)
              expect += wt[s] * (restricted ? 2.0 : 1.0) * std::pow(two[s][pair(i, j)], 2);
      }
      const double* four[2] = {rb.r, rb.z};
      const double wf[2] = {1.1, 0.4};
      // Runs over all 256 index combinations, so packed elements are counted as often as they
      // occur, and no factor for a restricted pair applies here. At limit 2 the 13 combinations
      // with three or four outer functions drop out.
      for (int s = 0; s < 2; ++s)
        for (int32_t i = 0; i < c; ++i)
          for (int32_t j = 0; j < c; ++j)
            for (int32_t k = 0; k < c; ++k)
              for (int32_t l = 0; l < c; ++l)
                if (outer(i) + outer(j) + outer(k) + outer(l) <= limit)
                  expect += wf[s] * std::pow(four[s][pair(pair(i, j), pair(k, l))], 2);
      double got = 0.0;
      for (int64_t k = 0; k < len; ++k) got += r[k] * wr[k];
      EXPECT_NEAR(got, expect, 1e-12 * std::fabs(expect)) << restricted << " " << limit;
      double parts[15];
      const double sum = par_objective_parts(parts, r.data(), wr.data(), ref, 0, 2);
      EXPECT_NEAR(2.0 * sum, expect, 1e-12 * std::fabs(expect));
      // The parts have the same numbering as the weights, so 11 to 14 are the four blocks weighed
      // above. Each must be positive, as a correct sum alone would not show that it was split.
      EXPECT_GT(parts[11], 0.0);
      EXPECT_GT(parts[12], 0.0);
      EXPECT_GT(parts[13], 0.0);
      EXPECT_GT(parts[14], 0.0);
    }
}

}  // namespace
}  // namespace kelvane
