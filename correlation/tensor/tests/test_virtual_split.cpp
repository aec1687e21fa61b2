// The virtual-space split by projection: with projection functions that
// span the occupied orbitals and u virtual directions, the first u new
// virtual orbitals span exactly those directions, the others are orthogonal
// to every projection function, the orbitals stay orthonormal, each group
// is semi-canonical and the occupied columns are kept; a dependent
// projection basis and a selection of the wrong size stop the run.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "correlation/tensor/tests/test_support.h"
#include "correlation/tensor/virtual_split.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using tensor_test::read_record;
using tensor_test::new_record;

using VecVirtualSplit = std::vector<double>;
// Seven basis functions and two occupied orbitals, so columns 2 to 6 are the five virtual
// orbitals.
constexpr int NVirtualSplit = 7, size_virtual_split = 2;


// Random orthonormal columns (Gram-Schmidt), N x N column-major.
VecVirtualSplit orthonormal(std::mt19937& rng) {
  // Takes 49 draws from the shared generator, so calling it earlier or later in a test changes the
  // values that follow.
  std::uniform_real_distribution<double> u(-1, 1);
  VecVirtualSplit C(NVirtualSplit * NVirtualSplit);
  for (double& x : C) x = u(rng);
  for (int k = 0; k < NVirtualSplit; ++k) {
    // The overlap d is recomputed from the already reduced column k before each subtraction, which
    // limits the loss of orthogonality through rounding. Columns q < k are already normalised, so
    // no division by their norm is needed.
    for (int q = 0; q < k; ++q) {
      double d = 0;
      for (int r = 0; r < NVirtualSplit; ++r) d += C[r + NVirtualSplit * k] * C[r + NVirtualSplit * q];
      for (int r = 0; r < NVirtualSplit; ++r) C[r + NVirtualSplit * k] -= d * C[r + NVirtualSplit * q];
    }
    double s = 0;
    for (int r = 0; r < NVirtualSplit; ++r) s += C[r + NVirtualSplit * k] * C[r + NVirtualSplit * k];
    for (int r = 0; r < NVirtualSplit; ++r) C[r + NVirtualSplit * k] /= std::sqrt(s);
  }
  return C;
}

// An orthonormal basis (S = 1): the projection functions Q (N x m) are
// combinations of the given orbital combinations, mixed by a random matrix.
struct CaseVirtualSplit {
  VecVirtualSplit C, F, Q;
  int m;
};
// Each direction must hold NVirtualSplit values. C and F are only stored in the case; the
// directions alone determine Q and m.
CaseVirtualSplit make_case(const std::vector<VecVirtualSplit>& directions, std::mt19937& rng, VecVirtualSplit C, VecVirtualSplit F) {
  std::uniform_real_distribution<double> u(-1, 1);
  CaseVirtualSplit c{std::move(C), std::move(F), {}, static_cast<int>(directions.size())};
  const int m = c.m;
  VecVirtualSplit mix(m * m);
  // The diagonal is at least 1.7 and the other entries of a row add up to at most 0.3 * (m - 1),
  // which is 1.2 for m = 5. The matrix is thus strictly diagonally dominant and invertible, so
  // mixing changes the functions but not the space they span.
  for (int j = 0; j < m; ++j)
    for (int k = 0; k < m; ++k) mix[j + m * k] = (j == k ? 2.0 : 0.0) + 0.3 * u(rng);
  c.Q.assign(NVirtualSplit * m, 0.0);
  for (int k = 0; k < m; ++k)
    for (int j = 0; j < m; ++j)
      for (int r = 0; r < NVirtualSplit; ++r) c.Q[r + NVirtualSplit * k] += mix[j + m * k] * directions[j][r];
  return c;
}
// Sums w[q] times column first + q. A short w leaves the later columns out, so {1.0} with first =
// 1 is simply column 1; first + w.size() must not exceed NVirtualSplit.
VecVirtualSplit column_combination(const VecVirtualSplit& C, const std::vector<double>& w, int first) {
  VecVirtualSplit x(NVirtualSplit, 0.0);
  for (size_t q = 0; q < w.size(); ++q)
    for (int r = 0; r < NVirtualSplit; ++r) x[r] += w[q] * C[r + NVirtualSplit * (first + q)];
  return x;
}

using Split = void (*)(const char*, const char*, const char*, const char*, const char*, int32_t, int32_t, int32_t);
// Both forms share one signature, so either can be passed as split. Each run opens a new store, so
// a result needed later has to be read before the next run.
void run_virtual_split(const CaseVirtualSplit& c, Split split = ten_split_virtual_space) {
  tensor_test::fresh_store();
  const int m = c.m;
  new_record("C", c.C);
  new_record("F", c.F);
  // With S = 1 the overlaps of the basis functions with the projection functions are the
  // coefficients Q themselves.
  new_record("Sfp", c.Q);
  // Packed lower triangle of Q^T Q, row by row: element (i, j) lands at i * (i + 1) / 2 + j,
  // giving 15 values for m = 5.
  VecVirtualSplit Spp(m * (m + 1) / 2);
  for (int i = 0, k = 0; i < m; ++i)
    for (int j = 0; j <= i; ++j, ++k)
      for (int r = 0; r < NVirtualSplit; ++r) Spp[k] += c.Q[r + NVirtualSplit * i] * c.Q[r + NVirtualSplit * j];
  new_record("Spp", Spp);
  // Allocated at full size beforehand because the split writes the occupied and virtual columns as
  // separate pieces at offsets into this record.
  new_record("out", VecVirtualSplit(NVirtualSplit * NVirtualSplit, 0.0));
  split("out", "C", "F", "Sfp", "Spp", size_virtual_split, NVirtualSplit, m);
}

VecVirtualSplit random_fock(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-1, 1);
  VecVirtualSplit F(NVirtualSplit * (NVirtualSplit + 1) / 2);
  // Well separated diagonal values 0, 0.5, ... 3 with couplings below 0.2 in size. The nonzero
  // couplings make the split really have to decouple and diagonalise the blocks.
  for (int i = 0, k = 0; i < NVirtualSplit; ++i)
    for (int j = 0; j <= i; ++j, ++k) F[k] = i == j ? 0.5 * i : 0.2 * u(rng);
  return F;
}

TEST(VirtualSplit, ProjectedDirectionsFirstEachGroupSemiCanonical) {
  std::mt19937 rng(5);
  const VecVirtualSplit C = orthonormal(rng), F = random_fock(rng);
  // The occupied orbitals and u = 3 virtual directions.
  std::vector<VecVirtualSplit> dirs = {column_combination(C, {1.0}, 0), column_combination(C, {1.0}, 1),
                           column_combination(C, {1.0, 0.5, 0.0, 0.0, 0.2}, size_virtual_split),
                           column_combination(C, {0.0, 1.0, -0.3, 0.0, 0.0}, size_virtual_split),
                           column_combination(C, {0.1, 0.0, 0.0, 1.0, 0.4}, size_virtual_split)};
  const CaseVirtualSplit c = make_case(dirs, rng, C, F);
  run_virtual_split(c);
  const VecVirtualSplit O = read_record("out", NVirtualSplit * NVirtualSplit);
  // 5 - 2 = 3, so columns 2 to 4 of the output belong to the projected space and columns 5 and 6
  // to the rest.
  const int u = c.m - size_virtual_split;
  // Exact equality holds because the occupied columns are copied between records without
  // arithmetic.
  for (int k = 0; k < size_virtual_split * NVirtualSplit; ++k) EXPECT_EQ(O[k], C[k]);
  auto dot = [&](const VecVirtualSplit& X, int p, const VecVirtualSplit& Y, int q) {
    double s = 0;
    for (int r = 0; r < NVirtualSplit; ++r) s += X[r + NVirtualSplit * p] * Y[r + NVirtualSplit * q];
    return s;
  };
  double orth = 0;
  for (int p = 0; p < NVirtualSplit; ++p)
    for (int q = 0; q < NVirtualSplit; ++q) orth = std::max(orth, std::fabs(dot(O, p, O, q) - (p == q ? 1.0 : 0.0)));
  EXPECT_LT(orth, 1e-13);
  // Outside the projected space: orthogonal to every projection function.
  for (int p = size_virtual_split + u; p < NVirtualSplit; ++p)
    for (int k = 0; k < c.m; ++k) EXPECT_NEAR(dot(O, p, c.Q, k), 0.0, 1e-13) << p;
  // Inside: wholly in span(Q) (its orthonormalised functions Qo).
  VecVirtualSplit Qo(c.Q);
  // The functions in Q are neither normalised nor orthogonal, so summed squared overlaps with them
  // would not measure a projection; they are orthonormalised first.
  for (int k = 0; k < c.m; ++k) {
    for (int q = 0; q < k; ++q) {
      const double d = dot(Qo, k, Qo, q);
      for (int r = 0; r < NVirtualSplit; ++r) Qo[r + NVirtualSplit * k] -= d * Qo[r + NVirtualSplit * q];
    }
    const double s2 = std::sqrt(dot(Qo, k, Qo, k));
    for (int r = 0; r < NVirtualSplit; ++r) Qo[r + NVirtualSplit * k] /= s2;
  }
  for (int p = size_virtual_split; p < size_virtual_split + u; ++p) {
    double w = 0;
    // w is the squared length of the projection of orbital p on the span. For a unit vector it
    // reaches 1 only if the vector lies entirely inside.
    for (int k = 0; k < c.m; ++k) w += dot(O, p, Qo, k) * dot(O, p, Qo, k);
    EXPECT_NEAR(w, 1.0, 1e-13) << p;
  }
  // Fock matrix in the new virtual orbitals: diagonal within each group,
  // ascending.
  VecVirtualSplit Fm(NVirtualSplit * NVirtualSplit);
  for (int i = 0, k = 0; i < NVirtualSplit; ++i)
    for (int j = 0; j <= i; ++j, ++k) Fm[i + NVirtualSplit * j] = Fm[j + NVirtualSplit * i] = F[k];
  auto fock = [&](int p, int q) {
    double s = 0;
    for (int r = 0; r < NVirtualSplit; ++r)
      for (int t = 0; t < NVirtualSplit; ++t) s += O[r + NVirtualSplit * p] * Fm[r + NVirtualSplit * t] * O[t + NVirtualSplit * q];
    return s;
  };
  // The ranges are [2, 5) and [5, 7). Fock elements between the two groups are not tested, since
  // the split drops that coupling and it need not vanish.
  for (const auto& [lo, hi] : {std::pair{size_virtual_split, size_virtual_split + u}, std::pair{size_virtual_split + u, NVirtualSplit}})
    for (int p = lo; p < hi; ++p)
      for (int q = lo; q < hi; ++q) {
        if (p != q) { EXPECT_NEAR(fock(p, q), 0.0, 1e-13) << p << " " << q; }
        // q stays below hi, so energies are compared only within a group; the first orbital of the
        // rest may lie below the last projected one.
        if (q == p + 1) { EXPECT_LE(fock(p, p), fock(q, q)); }
      }
}

TEST(VirtualSplit, DependentProjectionFunctionsStop) {
  std::mt19937 rng(6);
  const VecVirtualSplit C = orthonormal(rng);
  // Column 0 plus 0.3 times column 2: an occupied orbital with some virtual admixture.
  const VecVirtualSplit d = column_combination(C, {1.0, 0.0, 0.3}, 0);
  CaseVirtualSplit c = make_case({d, column_combination(C, {0.0, 1.0}, 0), column_combination(C, {1.0}, size_virtual_split)}, rng, C,
                     random_fock(rng));
  // A fourth function equal to the first.
  c.Q.insert(c.Q.end(), c.Q.begin(), c.Q.begin() + NVirtualSplit);
  // The count has to follow the inserted column, since run_virtual_split sizes both overlaps by m.
  // The 4 x 4 overlap now has two equal rows and hence a zero eigenvalue, which the relative
  // threshold of 1e-14 catches up to rounding.
  c.m = 4;
  const std::string out = testing_support::fatal_output([&] { run_virtual_split(c); });
  EXPECT_NE(out.find("overlap of the 4 projection functions is not positive definite"), std::string::npos) << out;
}

TEST(VirtualSplit, ASelectionOfTheWrongSizeStops) {
  // Equal virtual orbital energies and one projected direction spread over
  // all virtual orbitals: no orbital has weight 0.5.
  std::mt19937 rng(7);
  const VecVirtualSplit C = orthonormal(rng);
  VecVirtualSplit F(NVirtualSplit * (NVirtualSplit + 1) / 2, 0.0);
  // The packed diagonal element i sits at i * (i + 1) / 2 + i, so F is the unit matrix and every
  // virtual orbital has energy 1.
  for (int i = 0; i < NVirtualSplit; ++i) F[i * (i + 1) / 2 + i] = 1.0;
  const CaseVirtualSplit c = make_case({column_combination(C, {1.0}, 0), column_combination(C, {1.0}, 1),
                            column_combination(C, {1.0, 1.0, 1.0, 1.0, 1.0}, size_virtual_split)},
                           rng, C, F);
  // The Fock block is already decoupled, so diagonalisation has no reason to turn orbitals toward
  // the projected direction. Each of the five then carries weight 1 / 5 = 0.2, below the 0.5
  // needed, while u = 3 - 2 = 1 is expected.
  const std::string out = testing_support::fatal_output([&] { run_virtual_split(c); });
  EXPECT_NE(out.find("put 0 of 5 virtual orbitals in the projected space instead of 1"), std::string::npos) << out;
}

TEST(VirtualSplit, FockBlockFormGivesTheSameOrbitalsWhenTheSpaceSplitsExactly) {
  std::mt19937 rng(8);
  const VecVirtualSplit C = orthonormal(rng), F = random_fock(rng);
  const std::vector<VecVirtualSplit> dirs = {column_combination(C, {1.0}, 0), column_combination(C, {1.0}, 1),
                                 column_combination(C, {1.0, 0.5, 0.0, 0.0, 0.2}, size_virtual_split),
                                 column_combination(C, {0.0, 1.0, -0.3, 0.0, 0.0}, size_virtual_split)};
  // m = 4 gives u = 2. The directions span the occupied orbitals exactly, so the projector overlap
  // has eigenvalues 1 and 0 only, and dropping the Fock block between the groups equals the
  // decoupling of the first form.
  const CaseVirtualSplit c = make_case(dirs, rng, C, F);
  run_virtual_split(c);
  const VecVirtualSplit first = read_record("out", NVirtualSplit * NVirtualSplit);
  // Only the second form prints its results, so the capture encloses that run alone.
  testing::internal::CaptureStdout();
  run_virtual_split(c, ten_split_virtual_space_fock_block);
  const std::string out = testing::internal::GetCapturedStdout();
  const VecVirtualSplit second = read_record("out", NVirtualSplit * NVirtualSplit);
  for (int p = 0; p < NVirtualSplit; ++p) {
    // Equal up to the sign of each orbital.
    double same = 0, opposite = 0;
    for (int r = 0; r < NVirtualSplit; ++r) {
      same = std::max(same, std::fabs(first[r + NVirtualSplit * p] - second[r + NVirtualSplit * p]));
      opposite = std::max(opposite, std::fabs(first[r + NVirtualSplit * p] + second[r + NVirtualSplit * p]));
    }
    // The smaller of two whole-column maxima: one sign must fit all seven coefficients, so a
    // column with mixed signs fails.
    EXPECT_LT(std::min(same, opposite), 1e-12) << p;
  }
  // With a start position of 0, rfind can match only at the beginning, so nothing may be printed
  // ahead of the energies.
  EXPECT_EQ(out.rfind("ev:\n", 0), 0u) << out;
  EXPECT_NE(out.find("\nCnv:\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane
