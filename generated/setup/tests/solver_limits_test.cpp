// The watch over an amplitude iteration and the limits the solvers take
// from the run's records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "generated/setup/amplitude_diis.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/amplitude_triples.h"
#include "generated/setup/solver_limits.h"
#include "input/options.h"
#include "molecule/tests/basis_test_support.h"
#include "runtime/build_options.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

// One residual norm sequence a row: a run that converges, one that wobbles
// (DIIS) and one that grows slowly below the absolute bound keep going; a
// non-finite norm or energy and a thousandfold growth past 1 stop the run
// with the message, naming the iteration.
TEST(AmplitudeWatch, StopsOnlyWhenTheResidualRunsAway) {
  basis_test::ensure_runtime();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<double> norms;
    double energy_at_end;
    const char* message;  // null: no stop
  };
  const Case cases[] = {
      {"converging", {0.3, 0.05, 1e-3, 1e-6, 1e-11}, -0.1, nullptr},
      {"wobbling", {0.2, 0.5, 0.03, 0.9, 0.01, 2.0, 1e-4}, -0.1, nullptr},
      {"large but not grown a thousandfold", {0.01, 5.0, 9.9}, -0.1, nullptr},
      {"grown but below 1", {1e-6, 1e-2, 0.9}, -0.1, nullptr},
      {"not finite", {0.3, 0.1, nan}, -0.1,
       "\n CCSD: the amplitude equations diverge: the residual norm is not finite in iteration 3; no energy is "
       "stored\n"},
      {"infinite energy", {0.3, 0.1}, -std::numeric_limits<double>::infinity(),
       "CCSD: the amplitude equations diverge: the energy is not finite in iteration 2"},
      {"runs away", {0.3, 0.05, 6e-3, 0.4, 61.0}, -0.1,
       "\n CCSD: the amplitude equations diverge: the residual norm grew to 6.100e+01 in iteration 5 from 6.000e-03 "
       "in iteration 3; no energy is stored\n"},
  };
  for (const Case& c : cases) {
    auto iterate = [&] {
      GenAmplitudeWatch watch("CCSD", 64);
      for (size_t k = 0; k < c.norms.size(); ++k)
        watch.check(c.norms[k], k + 1 == c.norms.size() ? c.energy_at_end : -0.1);
    };
    if (c.message == nullptr) {
      EXPECT_EQ(testing_support::printed(iterate), "") << c.what;
    } else {
      const std::string out = testing_support::fatal_output(iterate);
      EXPECT_NE(out.find(c.message), std::string::npos) << c.what << ": " << out;
    }
  }
}

// The limit is the run's "ci_Niter" when it exists, else the solver's own;
// an iteration that ends there unconverged stops the run with a message that
// names the residual norm and the iterations done; a converged one goes on;
// a response (lambda) watch and any watch under GenLimitWarnsOnly warn at the
// limit and go on.
TEST(AmplitudeWatch, LimitFromTheRunAndTheStop) {
  basis_test::ensure_runtime();
  EXPECT_EQ(gen_iteration_limit(128), rec_exists("ci_Niter") ? gen_iteration_limit(0) : 128);
  const bool had = rec_exists("ci_Niter");
  if (!had) {
    const int32_t three = 3;
    rec_write("ci_Niter", 0, &three, sizeof three);
  }
  int32_t run_limit = 0;
  rec_read("ci_Niter", 0, &run_limit, sizeof run_limit);
  GenAmplitudeWatch watch("CCD", 128), lambda("CCD lambda", 128, true);
  EXPECT_EQ(watch.limit(), run_limit);
  for (GenAmplitudeWatch* w : {&watch, &lambda}) {
    w->check(0.5);
    w->check(0.25);
  }
  EXPECT_EQ(testing_support::printed([&] { watch.finish(true, 1e-11, 1e-10); }), "");
  const std::string out = testing_support::fatal_output([&] { watch.finish(false, 0.25, 1e-10); });
  EXPECT_NE(out.find("\n CCD not converged: the residual norm is still 2.500e-01, above 1.000e-10, after 2"
                     " iterations; no energy is reported\n"),
            std::string::npos)
      << out;
  const std::string warned = " warning: CCD lambda is not converged after 2 iterations (residual norm 2.500e-01, "
                             "threshold 1.000e-10)\n";
  EXPECT_EQ(testing_support::printed([&] { lambda.finish(false, 0.25, 1e-10); }), warned);
  {
    const GenLimitWarnsOnly probe;
    EXPECT_EQ(testing_support::printed([&] { watch.finish(false, 0.25, 1e-10); }),
              " warning: CCD is not converged after 2 iterations (residual norm 2.500e-01, threshold 1.000e-10)\n");
  }
  if (!had) rec_free("ci_Niter");
}

// The root convergence follows the SCF's threshold, never finer than 1e-6 on
// the residual norm and 1e-12 on the energy; a root converges only after
// two iterations whose energies agree.
TEST(RootConvergence, FollowsTheScfThreshold) {
  basis_test::ensure_runtime();
  ScfData d{};
  const bool had = rec_exists("scf_data");
  if (had) rec_read("scf_data", 0, &d, sizeof d);
  ScfData changed = d;
  struct Case {
    double convergence, residual, energy;
  };
  for (const Case& c : {Case{1e-6, 1e-6, 1e-10}, Case{1e-4, 1e-4, 1e-8}, Case{1e-10, 1e-6, 1e-12}}) {
    changed.convergence[0] = c.convergence;
    rec_write("scf_data", 0, &changed, sizeof changed);
    const GenRootConvergence r = gen_root_convergence();
    EXPECT_DOUBLE_EQ(r.residual, c.residual);
    EXPECT_DOUBLE_EQ(r.energy, c.energy);
  }
  changed.convergence[0] = 1e-6;
  rec_write("scf_data", 0, &changed, sizeof changed);
  GenRootWatch root;
  EXPECT_FALSE(root.converged(1e-9, 0.4));         // the first iteration has nothing to compare with
  EXPECT_FALSE(root.converged(1e-9, 0.4 + 1e-9));  // the energy still moves
  EXPECT_FALSE(root.converged(2e-6, 0.4 + 1e-9));  // the residual is too large
  EXPECT_TRUE(root.converged(5e-7, 0.4 + 1.00005e-9));
  if (had)
    rec_write("scf_data", 0, &d, sizeof d);
  else
    rec_free("scf_data");
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// A full antisymmetric array of rank 2 or 3 from random distinct elements.
std::vector<double> antisymmetric_solver_limits(int32_t rank, int32_t no, int32_t nv, uint64_t seed) {
  std::vector<double> packed(gen_s_distinct_count(rank, no, nv));
  for (double& x : packed) x = static_cast<double>((seed = seed * 6364136223846793005ULL + 1442695040888963407ULL) >> 11) / 9007199254740992.0 - 0.5;
  int64_t n = 1;
  for (int r = 0; r < rank; ++r) n *= int64_t{no} * nv;
  std::vector<double> full(n, 0.0);
  gen_s_scatter_distinct(rank, packed.data(), full.data(), no, nv);
  return full;
}

// The distinct elements carry the whole array: gathered and scattered again
// they give it back, every signed permutation is set, and their product is
// the weighted one of the full arrays.
TEST(AmplitudeDiis, DistinctElementsCarryTheArray) {
  struct Case {
    int32_t rank, no, nv;
  };
  for (const Case& c : {Case{2, 3, 4}, Case{2, 1, 5}, Case{3, 3, 4}, Case{3, 4, 3}, Case{3, 2, 5}, Case{4, 4, 5}, Case{5, 5, 5}}) {
    const std::vector<double> full = antisymmetric_solver_limits(c.rank, c.no, c.nv, 7 + c.rank);
    std::vector<double> packed(gen_s_distinct_count(c.rank, c.no, c.nv)), back(full.size(), 0.0);
    gen_s_gather_distinct(c.rank, full.data(), packed.data(), c.no, c.nv);
    gen_s_scatter_distinct(c.rank, packed.data(), back.data(), c.no, c.nv);
    EXPECT_EQ(back, full) << c.rank << " " << c.no << " " << c.nv;
    // The weighted product from the distinct elements alone.
    const std::vector<double> other = antisymmetric_solver_limits(c.rank, c.no, c.nv, 9 + c.rank);
    double sum = 0.0, weight = 1.0;
    for (size_t k = 0; k < full.size(); ++k) sum += full[k] * other[k];
    for (int r = 2; r <= c.rank; ++r) weight *= r * r;
    EXPECT_NEAR(gen_s_distinct_dot(c.rank, full.data(), other.data(), c.no, c.nv), sum / weight, 1e-12 * (1 + std::fabs(sum)));
    // Antisymmetry in the first two virtual indices.
    const int64_t v = c.nv;
    for (int64_t q = 0; q < static_cast<int64_t>(full.size()); q += v * v)
      for (int64_t a = 0; a < v; ++a)
        for (int64_t b = 0; b < v; ++b) EXPECT_EQ(full[q + a + v * b], -full[q + b + v * a]);
  }
}

// Under a spin split the scatter writes the signed permutations of the
// distinct elements that conserve Ms (as many alpha virtual as alpha
// occupied indices) and leaves every other element as it was: closed and
// open shell, an empty alpha class, all of a class alpha (with too few
// alpha virtuals for any element to conserve Ms), ranks 2 and 3. Without a
// split it is the plain scatter.
TEST(AmplitudeDiis, ConservingScatterWritesTheMsConservingElementsAlone) {
  struct Case {
    int32_t rank, no, nv, noa, nva;
    bool some;  // whether any element conserves Ms
  };
  const Case cases[] = {{2, 4, 5, 2, 3, true}, {3, 4, 6, 2, 3, true}, {3, 5, 4, 3, 1, true},
                        {3, 3, 5, 0, 2, true}, {3, 4, 4, 4, 3, true}, {3, 4, 4, 4, 2, false},
                        {2, 3, 4, 1, 0, true},  {3, 4, 5, -1, -1, true}};
  constexpr double kSentinel = 7.25;
  for (const Case& c : cases) {
    std::vector<double> packed(gen_s_distinct_count(c.rank, c.no, c.nv));
    uint64_t seed = 23 + c.no;
    for (double& x : packed)
      x = static_cast<double>((seed = seed * 6364136223846793005ULL + 1442695040888963407ULL) >> 11) / 9007199254740992.0 - 0.5;
    int64_t n = 1;
    for (int r = 0; r < c.rank; ++r) n *= int64_t{c.no} * c.nv;
    std::vector<double> plain(n, kSentinel), conserving(n, kSentinel);
    gen_s_scatter_distinct(c.rank, packed.data(), plain.data(), c.no, c.nv);
    gen_s_scatter_distinct_conserving(c.rank, packed.data(), conserving.data(), c.no, c.nv, c.noa, c.nva);
    int64_t written = 0;
    for (int64_t f = 0; f < n; ++f) {
      // the indices of element f: the virtual ones fastest, then the occupied
      int64_t q = f, balance = 0;
      std::vector<int64_t> vi(c.rank), oi(c.rank);
      for (int r = 0; r < c.rank; ++r) vi[r] = q % c.nv, q /= c.nv;
      for (int r = 0; r < c.rank; ++r) oi[r] = q % c.no, q /= c.no;
      for (int r = 0; r < c.rank; ++r) balance += (vi[r] < c.nva) - (oi[r] < c.noa);
      const bool conserves = c.noa < 0 || balance == 0;
      const bool writes = plain[f] != kSentinel && conserves;
      written += writes;
      EXPECT_EQ(conserving[f], writes ? plain[f] : kSentinel) << c.rank << " " << c.no << " " << c.nv << " at " << f;
    }
    EXPECT_EQ(written > 0, c.some) << c.rank << " " << c.no << " " << c.nv;
  }
}

// DIIS over the Jacobi steps of a linear fixed point x = b + M x (spectral
// radius 0.9) reaches it in far fewer steps than the steps alone.
TEST(AmplitudeDiis, ExtrapolationSpeedsUpAFixedPoint) {
  basis_test::ensure_runtime();
  const int32_t n = 12;
  std::vector<double> M(n * n), b(n);
  for (int32_t i = 0; i < n; ++i) {
    b[i] = 1.0 / (1 + i);
    for (int32_t j = 0; j < n; ++j) M[i * n + j] = (i == j ? 0.9 - 0.05 * i : 0.01 * std::sin(i + 2.0 * j));
  }
  auto steps = [&](bool extrapolate) {
    std::vector<double> x(n, 0.0), y(n);
    const GenDiisPart part{x.data(), n};
    GenAmplitudeDiis diis(&part, 1, 5);
    int32_t count = 0;
    for (; count < 400; ++count) {
      double change = 0.0;
      for (int32_t i = 0; i < n; ++i) {
        y[i] = b[i];
        for (int32_t j = 0; j < n; ++j) y[i] += M[i * n + j] * x[j];
        change = std::max(change, std::fabs(y[i] - x[i]));
      }
      if (change < 1e-12) break;
      if (extrapolate) diis.save();
      x = y;
      if (extrapolate) diis.extrapolate();
    }
    diis.release();
    return count;
  };
  const int32_t plain = steps(false), extrapolated = steps(true);
  EXPECT_GT(plain, 200);
  EXPECT_LT(4 * extrapolated, plain) << plain << " " << extrapolated;
}

// The depth is the run's "ci_ndiis", except under the reference arithmetic,
// which takes the plain Jacobi steps (depth 1) unless the input gave "ndiis"
// ("ci_ndiis_set").
TEST(AmplitudeDiis, DepthFollowsTheInputAndTheArithmetic) {
  basis_test::ensure_runtime();
  ASSERT_FALSE(rec_exists("ci_ndiis") || rec_exists("ci_ndiis_set"));
  const int32_t depth[2] = {3, 8}, given = 1;
  rec_write("ci_ndiis", 0, depth, sizeof depth);
  EXPECT_EQ(gen_diis_depth(), rt_reference_kernels() ? 1 : 3);
  rec_write("ci_ndiis_set", 0, &given, sizeof given);
  EXPECT_EQ(gen_diis_depth(), 3);
  rec_free("ci_ndiis_set");
  rec_free("ci_ndiis");
}

// Fock blocks with a dominant diagonal, and an antisymmetric residual.
struct JacobiCase {
  int32_t rank, no, nv;
  double shift;
};

std::vector<double> fock(int32_t n, double centre, uint64_t seed) {
  std::vector<double> F(int64_t{n} * n);
  for (int32_t q = 0; q < n; ++q)
    for (int32_t p = 0; p < n; ++p)
      F[q * n + p] = p == q ? centre + 0.37 * p + 0.01 * ((seed + p) % 7) : 0.01 * std::sin(p + 3.0 * q);
  return F;
}

using Update = void (*)(double*, const double*, const double*, const double*, double, int, int);

// The step on the distinct elements holds the bits of the full-array update
// kernels' step gathered, at every rank they serve and with a shift.
TEST(AmplitudeDiis, DistinctJacobiStepIsTheFullUpdate) {
  const Update update[] = {nullptr, nullptr, gk_s_amp_t2_update, gk_s_amp_t3_update, gk_s_amp_t4_update};
  for (const JacobiCase& c : {JacobiCase{2, 3, 5, 0.0}, JacobiCase{3, 4, 5, 0.0}, JacobiCase{3, 3, 6, 0.31},
                              JacobiCase{4, 5, 5, 0.0}}) {
    const std::vector<double> Foo = fock(c.no, -1.3, 3), Fvv = fock(c.nv, 0.4, 5);
    std::vector<double> T = antisymmetric_solver_limits(c.rank, c.no, c.nv, 11 + c.rank);
    const std::vector<double> R = antisymmetric_solver_limits(c.rank, c.no, c.nv, 21 + c.rank);
    const int64_t m = gen_s_distinct_count(c.rank, c.no, c.nv);
    std::vector<double> packed(m), want(m);
    gen_s_gather_distinct(c.rank, T.data(), packed.data(), c.no, c.nv);
    gen_s_jacobi_distinct(c.rank, packed.data(), R.data(), Foo.data(), Fvv.data(), c.shift, c.no, c.nv);
    update[c.rank](T.data(), R.data(), Foo.data(), Fvv.data(), c.shift, c.no, c.nv);
    gen_s_gather_distinct(c.rank, T.data(), want.data(), c.no, c.nv);
    EXPECT_EQ(std::memcmp(packed.data(), want.data(), sizeof(double) * m), 0) << c.rank << " " << c.no << " " << c.nv;
  }
}

// Depth 1 is the Jacobi iteration itself: the same amplitudes, iteration by
// iteration, as the steps without DIIS, for a whole part and for one kept by
// its distinct elements and stepped in the history.
TEST(AmplitudeDiis, DepthOneIsThePlainStep) {
  basis_test::ensure_runtime();
  const int32_t no = 3, nv = 4, n = 6;
  const std::vector<double> Foo = fock(no, -1.1, 1), Fvv = fock(nv, 0.6, 2);
  const std::vector<double> B3 = antisymmetric_solver_limits(3, no, nv, 45);
  auto run = [&](bool with_diis) {
    std::vector<double> x(n, 0.0), T3(B3.size(), 0.0), R3(B3.size());
    const GenDiisPart parts[2] = {{x.data(), n}, {T3.data(), int64_t(T3.size()), 3, no, nv}};
    GenAmplitudeDiis diis(parts, 2, 1);
    std::vector<double> all;
    for (int it = 0; it < 5; ++it) {
      double q = 0.0;
      for (double t : T3) q += t * t;
      for (size_t k = 0; k < T3.size(); ++k) R3[k] = B3[k] - 0.5 * T3[k] + q * T3[k];
      if (with_diis) diis.save();
      for (int32_t i = 0; i < n; ++i) x[i] = 0.5 * x[i] + 1.0 / (1 + i) + q;
      if (with_diis && it > 0)
        diis.jacobi_distinct(1, R3.data(), Foo.data(), Fvv.data(), 0.0);
      else
        gk_s_amp_t3_update(T3.data(), R3.data(), Foo.data(), Fvv.data(), 0.0, no, nv);
      if (with_diis) diis.extrapolate();
      all.insert(all.end(), x.begin(), x.end());
      all.insert(all.end(), T3.begin(), T3.end());
    }
    diis.release();
    return all;
  };
  const std::vector<double> plain = run(false), diis = run(true);
  ASSERT_EQ(plain.size(), diis.size());
  for (size_t k = 0; k < plain.size(); ++k) ASSERT_EQ(plain[k], diis[k]) << k;
}

// A DIIS iteration whose triples step is taken in the history writes the
// same amplitudes, bit for bit, as the step on the full arrays followed by
// the extrapolation, over enough iterations to fill the history. The first
// step is the full one in both (it sets the signed zeros of the elements
// with a repeated index, which the extrapolation leaves as they are).
TEST(AmplitudeDiis, StepInTheHistoryIsTheFullStep) {
  basis_test::ensure_runtime();
  const int32_t no = 3, nv = 5;
  const std::vector<double> Foo = fock(no, -1.1, 1), Fvv = fock(nv, 0.6, 2);
  const std::vector<double> B2 = antisymmetric_solver_limits(2, no, nv, 41), B3 = antisymmetric_solver_limits(3, no, nv, 43);
  auto run = [&](bool in_history) {
    std::vector<double> T2(B2.size(), 0.0), T3(B3.size(), 0.0), R2(B2.size()), R3(B3.size());
    const GenDiisPart parts[2] = {{T2.data(), int64_t(T2.size()), 2, no, nv}, {T3.data(), int64_t(T3.size()), 3, no, nv}};
    GenAmplitudeDiis diis(parts, 2, 3);
    for (int it = 0; it < 7; ++it) {
      // A nonlinear residual coupling the two parts: R = B - D T + (T . T) T.
      double q = 0.0;
      for (size_t k = 0; k < T2.size(); ++k) q += T2[k] * T2[k];
      for (size_t k = 0; k < T3.size(); ++k) q += T3[k] * T3[k] / 36;
      for (size_t k = 0; k < T2.size(); ++k) R2[k] = B2[k] - 0.5 * T2[k] + q * T2[k];
      for (size_t k = 0; k < T3.size(); ++k) R3[k] = B3[k] - 0.5 * T3[k] + q * T3[k];
      diis.save();
      gk_s_amp_t2_update(T2.data(), R2.data(), Foo.data(), Fvv.data(), 0.0, no, nv);
      if (in_history && it > 0)
        diis.jacobi_distinct(1, R3.data(), Foo.data(), Fvv.data(), 0.0);
      else
        gk_s_amp_t3_update(T3.data(), R3.data(), Foo.data(), Fvv.data(), 0.0, no, nv);
      diis.extrapolate();
    }
    diis.release();
    T2.insert(T2.end(), T3.begin(), T3.end());
    return T2;
  };
  const std::vector<double> full = run(false), history = run(true);
  ASSERT_EQ(full.size(), history.size());
  EXPECT_EQ(std::memcmp(full.data(), history.data(), sizeof(double) * full.size()), 0);
  double largest = 0.0;
  for (double x : full) largest = std::max(largest, std::fabs(x));
  EXPECT_GT(largest, 0.0);
}

// An antisymmetric array of rank 2 or 3 (random distinct elements) with its
// elements that do not conserve Ms under the split set to zero.
std::vector<double> conserving_solver_limits(int32_t rank, int32_t no, int32_t nv, int32_t noa, int32_t nva,
                                             uint64_t seed) {
  std::vector<double> full = antisymmetric_solver_limits(rank, no, nv, seed);
  for (int64_t f = 0; f < static_cast<int64_t>(full.size()); ++f) {
    int64_t q = f, balance = 0;
    for (int r = 0; r < rank; ++r) balance += (q % nv < nva), q /= nv;
    for (int r = 0; r < rank; ++r) balance -= (q % no < noa), q /= no;
    if (balance != 0) full[f] = 0.0;
  }
  return full;
}

// Under a spin split the packed distinct elements are those that conserve
// Ms alone, as many as the count says and in the order of the full packing:
// gathered and scattered again they give back an array that is zero
// elsewhere, their product and the Jacobi step are those of every distinct
// element, bit for bit (closed and open shell, an empty alpha or beta
// class, more alpha virtuals than virtuals, none conserving).
TEST(AmplitudeDiis, ConservingPackingHoldsTheMsBlocksAlone) {
  struct Case {
    int32_t rank, no, nv, noa, nva;
  };
  const Case cases[] = {{2, 4, 5, 2, 3}, {3, 4, 6, 2, 3}, {3, 6, 5, 3, 3}, {3, 5, 4, 3, 1},
                        {3, 3, 5, 0, 2}, {3, 4, 4, 4, 9}, {3, 4, 4, 4, 2}, {2, 3, 4, 1, 0}};
  for (const Case& c : cases) {
    const std::string at = std::to_string(c.rank) + " " + std::to_string(c.no) + " " + std::to_string(c.nv) + " " +
                           std::to_string(c.noa) + " " + std::to_string(c.nva);
    const std::vector<double> T = conserving_solver_limits(c.rank, c.no, c.nv, c.noa, c.nva, 31 + c.no);
    const std::vector<double> R = conserving_solver_limits(c.rank, c.no, c.nv, c.noa, c.nva, 37 + c.nv);
    const int64_t m = gen_s_distinct_count(c.rank, c.no, c.nv), k = gen_s_distinct_count(c.rank, c.no, c.nv, c.noa, c.nva);
    std::vector<double> all(m), kept(k);
    gen_s_gather_distinct(c.rank, T.data(), all.data(), c.no, c.nv);
    gen_s_gather_distinct(c.rank, T.data(), kept.data(), c.no, c.nv, c.noa, c.nva);
    // the kept elements are the nonzero distinct ones, in their order
    std::vector<double> nonzero;
    for (double x : all) {
      if (x != 0.0) nonzero.push_back(x);
    }
    EXPECT_EQ(kept, nonzero) << at;
    EXPECT_EQ(static_cast<int64_t>(nonzero.size()), k) << at;
    constexpr double kSentinel = 7.25;
    std::vector<double> back(T.size(), kSentinel);
    gen_s_scatter_distinct(c.rank, kept.data(), back.data(), c.no, c.nv, c.noa, c.nva);
    for (size_t f = 0; f < T.size(); ++f) {
      if (back[f] != kSentinel || T[f] != 0.0) {
        ASSERT_EQ(back[f], T[f]) << at << " at " << f;
      }
    }
    const double d_all = gen_s_distinct_dot(c.rank, T.data(), R.data(), c.no, c.nv);
    const double d_kept = gen_s_distinct_dot(c.rank, T.data(), R.data(), c.no, c.nv, c.noa, c.nva);
    EXPECT_EQ(std::memcmp(&d_all, &d_kept, sizeof(double)), 0) << at;
    const std::vector<double> Foo = fock(c.no, -1.3, 3), Fvv = fock(c.nv, 0.4, 5);
    gen_s_jacobi_distinct(c.rank, all.data(), R.data(), Foo.data(), Fvv.data(), 0.2, c.no, c.nv);
    gen_s_jacobi_distinct(c.rank, kept.data(), R.data(), Foo.data(), Fvv.data(), 0.2, c.no, c.nv, c.noa, c.nva);
    std::vector<double> stepped_full(T.size(), 0.0), from_all(T.size(), 0.0);
    gen_s_scatter_distinct(c.rank, kept.data(), stepped_full.data(), c.no, c.nv, c.noa, c.nva);
    gen_s_scatter_distinct(c.rank, all.data(), from_all.data(), c.no, c.nv);
    // (the steps of zeros are zeros of either sign)
    EXPECT_EQ(stepped_full, from_all) << at;
  }
}

// DIIS over a triples part kept by its Ms-conserving blocks solves the
// same equations as the DIIS over all of its distinct elements: both reach
// the fixed point in about as many steps (their error products sum the same
// nonzero terms in another grouping), the amplitudes agree and stay zero
// where Ms is not conserved. Depth 1 gives the plain steps bit for bit.
TEST(AmplitudeDiis, ConservingHistorySolvesTheSameEquations) {
  basis_test::ensure_runtime();
  const int32_t no = 4, nv = 6, noa = 2, nva = 3;
  const std::vector<double> Foo = fock(no, -1.1, 1), Fvv = fock(nv, 0.6, 2);
  const std::vector<double> B3 = conserving_solver_limits(3, no, nv, noa, nva, 47);
  struct Run {
    std::vector<double> T3;
    int32_t steps = 0;
  };
  auto run = [&](bool blocks, int32_t depth) {
    Run r;
    r.T3.assign(B3.size(), 0.0);
    std::vector<double> R3(B3.size());
    const GenDiisPart parts[1] = {{r.T3.data(), int64_t(B3.size()), 3, no, nv, blocks ? noa : -1, blocks ? nva : -1}};
    GenAmplitudeDiis diis(parts, 1, depth);
    for (; r.steps < 60; ++r.steps) {
      double q = 0.0, largest = 0.0;
      for (double t : r.T3) q += t * t / 36;
      for (size_t k = 0; k < B3.size(); ++k) {
        R3[k] = 0.2 * B3[k] + 2.0 * r.T3[k] + q * r.T3[k];
        largest = std::max(largest, std::fabs(R3[k]));
      }
      if (largest < 1e-13) break;
      diis.save();
      if (r.steps == 0)
        gk_s_amp_t3_update(r.T3.data(), R3.data(), Foo.data(), Fvv.data(), 0.0, no, nv);
      else
        diis.jacobi_distinct(0, R3.data(), Foo.data(), Fvv.data(), 0.0);
      diis.extrapolate();
      if (depth == 1 && r.steps == 6) break;
    }
    diis.release();
    return r;
  };
  const Run whole = run(false, 4), blocks = run(true, 4);
  EXPECT_LT(whole.steps, 30);
  EXPECT_LE(std::abs(whole.steps - blocks.steps), 2);
  double largest = 0.0;
  for (size_t k = 0; k < B3.size(); ++k) {
    largest = std::max(largest, std::fabs(whole.T3[k]));
    if (B3[k] == 0.0) {
      EXPECT_EQ(blocks.T3[k], 0.0) << k;
    }
    EXPECT_NEAR(blocks.T3[k], whole.T3[k], 1e-12) << k;
  }
  EXPECT_GT(largest, 1e-2);
  EXPECT_EQ(run(false, 1).T3, run(true, 1).T3);
}

// A triples part held as its packed Ms-conserving elements follows the
// same iteration as the full array, bit for bit: the history saves and
// extrapolates it by copies, and the full array gathered at the end is the
// packed one. Placing the packed elements writes f x at their canonical
// positions alone.
TEST(AmplitudeDiis, PartHeldPackedIsTheFullArrayGathered) {
  basis_test::ensure_runtime();
  const int32_t no = 4, nv = 6, noa = 2, nva = 3;
  const std::vector<double> Foo = fock(no, -1.1, 1), Fvv = fock(nv, 0.6, 2);
  const std::vector<double> B3 = conserving_solver_limits(3, no, nv, noa, nva, 53);
  const int64_t k = gen_s_distinct_count(3, no, nv, noa, nva);
  auto run = [&](bool held) {
    std::vector<double> full(B3.size(), 0.0), packed(k, 0.0), R3(B3.size());
    const GenDiisPart parts[1] = {
        {held ? packed.data() : full.data(), held ? k : int64_t(B3.size()), 3, no, nv, noa, nva, held}};
    GenAmplitudeDiis diis(parts, 1, 4);
    for (int it = 0; it < 9; ++it) {
      if (held) gen_s_scatter_distinct(3, packed.data(), full.data(), no, nv, noa, nva);
      double q = 0.0;
      for (double t : full) q += t * t / 36;
      for (size_t e = 0; e < B3.size(); ++e) R3[e] = 0.2 * B3[e] + 2.0 * full[e] + q * full[e];
      diis.save();
      diis.jacobi_distinct(0, R3.data(), Foo.data(), Fvv.data(), 0.0);
      diis.extrapolate();
    }
    diis.release();
    if (!held) gen_s_gather_distinct(3, full.data(), packed.data(), no, nv, noa, nva);
    return packed;
  };
  const std::vector<double> from_full = run(false), held = run(true);
  ASSERT_EQ(from_full.size(), held.size());
  EXPECT_EQ(std::memcmp(from_full.data(), held.data(), sizeof(double) * held.size()), 0);
  double largest = 0.0;
  for (double x : held) largest = std::max(largest, std::fabs(x));
  EXPECT_GT(largest, 1e-3);

  constexpr double kSentinel = 7.25;
  std::vector<double> placed(B3.size(), kSentinel), back(k);
  gen_s_place_distinct(3, held.data(), -0.5, placed.data(), no, nv, noa, nva);
  gen_s_gather_distinct(3, placed.data(), back.data(), no, nv, noa, nva);
  for (int64_t p = 0; p < k; ++p) EXPECT_EQ(back[p], -0.5 * held[p]) << p;
  EXPECT_EQ(std::count_if(placed.begin(), placed.end(), [](double x) { return x != kSentinel; }), k);
}

}  // namespace
}  // namespace kelvane
