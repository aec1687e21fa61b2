// The conjugate-gradient solver of the first-order doubles: diagonal Fock
// blocks give -R/D at the first iteration, non-diagonal ones the solution of
// the dense linear system, a zero right-hand side gives zero amplitudes and
// a threshold that is never met ends with a message.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "correlation/tensor/doubles_cg.h"
#include "correlation/tensor/records.h"
#include "correlation/tensor/tests/test_support.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using tensor_test::read_record;
using tensor_test::write_record;

using tensor_test::fresh_store;

constexpr int NoDoublesCg = 3, NvDoublesCg = 4, n_doubles_cg = NvDoublesCg * NvDoublesCg * NoDoublesCg * NoDoublesCg;

// a runs fastest and j slowest: a = 1, b = 2, i = 0, j = 1 is element 1 + 4 * (2 + 4 * (0 + 3 *
// 1)) = 57 of 144.
int at_doubles_cg(int a, int b, int i, int j) { return a + NvDoublesCg * (b + NvDoublesCg * (i + NoDoublesCg * j)); }

struct Problem {
  std::vector<double> Foo, Fvv, eo, ev, R;
};

// Orbital energies well separated; off-diagonal Fock elements of size
// `coupling`; R pair-symmetric.
Problem problem(double coupling, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  Problem p;
  p.eo = {-1.2, -0.9, -0.6};
  // The smallest diagonal element of the linear system is 2 * 0.3 + 2 * 0.6 = 1.8. With a coupling
  // of 0.08 the off-diagonal elements of a row add up to at most 10 * 0.08 = 0.8, so the symmetric
  // matrix is positive definite, as conjugate gradients require. A much larger coupling could
  // break this.
  p.ev = {0.3, 0.5, 0.8, 1.1};
  p.Foo.assign(NoDoublesCg * NoDoublesCg, 0.0);
  p.Fvv.assign(NvDoublesCg * NvDoublesCg, 0.0);
  // One draw fills both mirror elements, which keeps the Fock blocks symmetric.
  for (int i = 0; i < NoDoublesCg; ++i)
    for (int k = 0; k <= i; ++k) p.Foo[i + NoDoublesCg * k] = p.Foo[k + NoDoublesCg * i] = i == k ? p.eo[i] : coupling * u(rng);
  for (int a = 0; a < NvDoublesCg; ++a)
    for (int c = 0; c <= a; ++c) p.Fvv[a + NvDoublesCg * c] = p.Fvv[c + NvDoublesCg * a] = a == c ? p.ev[a] : coupling * u(rng);
  p.R.assign(n_doubles_cg, 0.0);
  // Element (a, b, i, j) and its partner (b, a, j, i) get the same number. The comparison of
  // positions lets only the first of the two draw it; elements that are their own partner pass
  // through the equality.
  for (int j = 0; j < NoDoublesCg; ++j)
    for (int i = 0; i < NoDoublesCg; ++i)
      for (int b = 0; b < NvDoublesCg; ++b)
        for (int a = 0; a < NvDoublesCg; ++a)
          if (at_doubles_cg(a, b, i, j) <= at_doubles_cg(b, a, j, i)) p.R[at_doubles_cg(a, b, i, j)] = p.R[at_doubles_cg(b, a, j, i)] = u(rng);
  return p;
}

// Every call builds all records anew, so no test sees the amplitudes of another. The printed text
// is returned because the iteration count and the outcome are checked through it.
std::string solve(const Problem& p, double threshold) {
  fresh_store();
  ten_size_record("Foo", NoDoublesCg, NoDoublesCg, 0, 0, 1);
  ten_size_record("Fvv", NvDoublesCg, NvDoublesCg, 0, 0, 1);
  ten_size_record("eo", NoDoublesCg, 1, 0, 0, 1);
  ten_size_record("ev", NvDoublesCg, 1, 0, 0, 1);
  ten_size_record("R", NvDoublesCg, NvDoublesCg, NoDoublesCg, NoDoublesCg, 1);
  ten_size_record("T", NvDoublesCg, NvDoublesCg, NoDoublesCg, NoDoublesCg, 1);
  write_record("Foo", p.Foo);
  write_record("Fvv", p.Fvv);
  write_record("eo", p.eo);
  write_record("ev", p.ev);
  write_record("R", p.R);
  // T holds NaN before the call, so its old contents cannot serve as a starting guess.
  write_record("T", std::vector<double>(n_doubles_cg, std::nan("")));
  testing::internal::CaptureStdout();
  ten_solve_doubles_cg("Foo", "Fvv", "eo", "ev", "R", "T", NoDoublesCg, NvDoublesCg, threshold);
  const std::string out = testing::internal::GetCapturedStdout();
  // The work record must be gone whether or not the iteration converged.
  EXPECT_FALSE(rec_exists("ci.Gvvoo_tmp"));
  return out;
}

// Dense solution of L T = -R, L = Fvv (+) Fvv (+) -Foo (+) -Foo, Gaussian
// elimination with partial pivoting.
std::vector<double> dense_solution(const Problem& p) {
  // Row r is the equation for one amplitude and the columns are the unknowns, 144 x 144 in all. x
  // starts as the right-hand side and is turned into the solution in place.
  std::vector<double> L(static_cast<size_t>(n_doubles_cg) * n_doubles_cg, 0.0), x(n_doubles_cg);
  for (int j = 0; j < NoDoublesCg; ++j)
    for (int i = 0; i < NoDoublesCg; ++i)
      for (int b = 0; b < NvDoublesCg; ++b)
        for (int a = 0; a < NvDoublesCg; ++a) {
          const int r = at_doubles_cg(a, b, i, j);
          for (int c = 0; c < NvDoublesCg; ++c) {
            // The terms are added because several meet on the diagonal: c = a here, c = b in the
            // next line and k = i, k = j below together give ev[a] + ev[b] - eo[i] - eo[j].
            L[static_cast<size_t>(r) * n_doubles_cg + at_doubles_cg(c, b, i, j)] += p.Fvv[c + NvDoublesCg * a];
            L[static_cast<size_t>(r) * n_doubles_cg + at_doubles_cg(a, c, i, j)] += p.Fvv[c + NvDoublesCg * b];
          }
          for (int k = 0; k < NoDoublesCg; ++k) {
            L[static_cast<size_t>(r) * n_doubles_cg + at_doubles_cg(a, b, k, j)] -= p.Foo[k + NoDoublesCg * i];
            L[static_cast<size_t>(r) * n_doubles_cg + at_doubles_cg(a, b, i, k)] -= p.Foo[k + NoDoublesCg * j];
          }
          x[r] = -p.R[r];
        }
  for (int c = 0; c < n_doubles_cg; ++c) {
    int piv = c;
    // Takes the largest remaining element of the column as pivot, which keeps the factors f at
    // most 1 in size for the rows below.
    for (int r = c + 1; r < n_doubles_cg; ++r)
      if (std::fabs(L[static_cast<size_t>(r) * n_doubles_cg + c]) > std::fabs(L[static_cast<size_t>(piv) * n_doubles_cg + c])) piv = r;
    for (int k = 0; k < n_doubles_cg; ++k) std::swap(L[static_cast<size_t>(c) * n_doubles_cg + k], L[static_cast<size_t>(piv) * n_doubles_cg + k]);
    std::swap(x[c], x[piv]);
    // Rows above the pivot are cleared as well as those below, so the matrix ends up diagonal and
    // one division per row replaces back substitution.
    for (int r = 0; r < n_doubles_cg; ++r) {
      if (r == c) continue;
      const double f = L[static_cast<size_t>(r) * n_doubles_cg + c] / L[static_cast<size_t>(c) * n_doubles_cg + c];
      // Starting at c is enough, because the pivot row is already zero in the columns before it.
      for (int k = c; k < n_doubles_cg; ++k) L[static_cast<size_t>(r) * n_doubles_cg + k] -= f * L[static_cast<size_t>(c) * n_doubles_cg + k];
      x[r] -= f * x[c];
    }
  }
  for (int r = 0; r < n_doubles_cg; ++r) x[r] /= L[static_cast<size_t>(r) * n_doubles_cg + r];
  return x;
}

double max_diff_doubles_cg(const std::vector<double>& x, const std::vector<double>& y) {
  double d = 0;
  for (size_t k = 0; k < x.size(); ++k) d = std::max(d, std::fabs(x[k] - y[k]));
  return d;
}

TEST(DoublesConjugateGradient, DiagonalFockGivesTheDenominatorFormAtOnce) {
  // Zero coupling removes the off-diagonal Fock elements, so the equations separate and each
  // amplitude is its own quotient.
  const Problem p = problem(0.0, 1);
  const std::string out = solve(p, 1e-12);
  std::vector<double> want(n_doubles_cg);
  for (int j = 0; j < NoDoublesCg; ++j)
    for (int i = 0; i < NoDoublesCg; ++i)
      for (int b = 0; b < NvDoublesCg; ++b)
        for (int a = 0; a < NvDoublesCg; ++a)
          want[at_doubles_cg(a, b, i, j)] = -p.R[at_doubles_cg(a, b, i, j)] / (p.ev[a] + p.ev[b] - p.eo[i] - p.eo[j]);
  EXPECT_LT(max_diff_doubles_cg(read_record("T", n_doubles_cg), want), 1e-15);
  // rfind with position 0 matches only at the very start, so nothing may be printed before the
  // first iteration line.
  EXPECT_EQ(out.rfind(" it= 0: g=", 0), 0u) << out;
  EXPECT_NE(out.find("\n converged.\n"), std::string::npos) << out;
  EXPECT_EQ(out.find(" it= 1:"), std::string::npos) << out;
}

TEST(DoublesConjugateGradient, NonDiagonalFockSolvesTheDenseSystem) {
  const Problem p = problem(0.08, 2);
  const std::string out = solve(p, 1e-11);
  // The tolerance on the amplitudes is ten times the threshold given to the solver.
  EXPECT_LT(max_diff_doubles_cg(read_record("T", n_doubles_cg), dense_solution(p)), 1e-10);
  EXPECT_NE(out.find(" converged.\n"), std::string::npos) << out;
  // Requires at least three iterations, numbered from 0, so the coupled case cannot pass on the
  // diagonal shortcut.
  EXPECT_NE(out.find(" it= 2:"), std::string::npos) << out;
}

TEST(DoublesConjugateGradient, ZeroRightHandSideGivesZeroAmplitudes) {
  Problem p = problem(0.08, 3);
  // Only the right-hand side is cleared; the Fock blocks stay coupled.
  p.R.assign(n_doubles_cg, 0.0);
  const std::string out = solve(p, 1e-10);
  // This comparison also fails for a NaN left over from the initial contents of T.
  for (double t : read_record("T", n_doubles_cg)) EXPECT_EQ(t, 0.0);
  EXPECT_EQ(out, " it= 0: g=0.0e+00\n converged.\n");
}

TEST(DoublesConjugateGradient, AThresholdNeverMetEndsAfter32IterationsWithAMessage) {
  const Problem p = problem(0.08, 4);
  // A residual measure of zero or more cannot fall below -1, so the iteration limit ends the run.
  const std::string out = solve(p, -1.0);
  EXPECT_NE(out.find(" it=31:"), std::string::npos) << out;
  EXPECT_EQ(out.find(" it=32:"), std::string::npos) << out;
  EXPECT_NE(out.find("not converged after 32 iterations"), std::string::npos) << out;
  // The full stop matters: the failure message contains \" converged after\", which this search
  // must not match.
  EXPECT_EQ(out.find(" converged."), std::string::npos) << out;
  // The last iterate is stored despite the message, and after 32 iterations it agrees with the
  // dense solution.
  EXPECT_LT(max_diff_doubles_cg(read_record("T", n_doubles_cg), dense_solution(p)), 1e-10);
}

}  // namespace
}  // namespace kelvane
