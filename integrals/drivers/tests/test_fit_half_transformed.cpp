// Half-transformed three-index records: the backward operation is the
// adjoint of the forward one, unit vectors reproduce the stored integrals,
// and the vectors outside the range are left alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "integrals/drivers/fit_half_transformed.h"
#include "integrals/drivers/fit_three_centre_gradient.h"
#include "integrals/drivers/fit_three_centre_store.h"
#include "integrals/drivers/tests/fit_test_support.h"

namespace kelvane {
namespace {

using namespace fit_test;

// Builds half-transformed records with the forward operation, unpacks them with a reader that can
// also clone a record with other values, and uses these pieces in three kinds of check. Unit
// vectors compare a record with the three-centre store, a dot product with random weights ties the
// backward operation to the forward one, and the same weighted sum serves as the energy for the
// gradient. The tests share the loaded system and the owner and partner tables, which exist both
// as vectors and as records.
struct HalfTransformed : ::testing::Test {
  FitSystem s;
  std::vector<int32_t> owners, partners;
  // SetUp reaches this through the virtual call, so a derived fixture changes the system alone; it
  // must run first because the tables are sized from s.N.
  virtual void load() { s.load_small_water(); }
  void SetUp() override {
    load();
    owners.assign(s.N, 0);
    partners.resize(int64_t{s.N} * s.N);
    for (int32_t a = 0; a < s.N; ++a)
      for (int32_t b = 0; b < s.N; ++b) partners[a * s.N + b] = b;
    // Calls that take record names read these copies, while direct calls take the vectors; both
    // must hold the same tables.
    rec_write("Kprh", 0, owners.data(), 4 * s.N);
    rec_write("Krrh", 0, partners.data(), 4 * s.N * s.N);
  }
  // The values of a HalfTransformedRecord in order (lists skipped); with
  // `replace`, the values are overwritten by it in the record `copy`.
  std::vector<double> values(const char* record, int32_t b, const std::vector<double>* replace = nullptr,
                             const char* copy = nullptr) {
    const int32_t ns1 = s.bas->nshell, ns2 = s.fit->nshell;
    std::vector<int32_t> head(intd_ri_layout_words(ns1, ns2)), list(ns2 + 1);
    rec_read(record, 0, head.data(), 4 * static_cast<int64_t>(head.size()));
    if (copy) rec_write(copy, 0, head.data(), 4 * static_cast<int64_t>(head.size()));
    std::vector<double> out;
    // In the header, the word at 4 + ns1 + ns2 counts the local orbital shells, and their indices
    // follow it directly.
    const int32_t nlocal = head[4 + ns1 + ns2];
    for (int32_t k = 0; k < nlocal; ++k) {
      const int32_t shell = head[5 + ns1 + ns2 + k];
      // Offset -1 continues where the previous access to the record ended, so header, list and
      // values have to be read in exactly this order; the writes to the copy follow the same
      // sequence.
      rec_read(record, -1, list.data(), 4 * (ns2 + 1));
      if (copy) rec_write(copy, -1, list.data(), 4 * (ns2 + 1));
      // W is the number of fitting functions in the shells this list names. With b = 2, an orbital
      // shell of 3 functions and listed fitting shells of 1 and 3 functions, W = 4 and the block
      // has 3 * 2 * 4 = 24 doubles.
      int64_t W = 0;
      for (int32_t q = 0; q < list[0]; ++q)
        W += s.fit->shell_function_offset[list[1 + q] + 1] - s.fit->shell_function_offset[list[1 + q]];
      const int64_t n = (s.bas->shell_function_offset[shell + 1] - s.bas->shell_function_offset[shell]) * b * W;
      std::vector<double> v(n);
      if (n) rec_read(record, -1, v.data(), 8 * n);
      // out.size() is still the count of values before this block, hence the block's start within
      // the replacement; appending to out first would shift it by n.
      if (copy && n) rec_write(copy, -1, replace->data() + out.size(), 8 * n);
      out.insert(out.end(), v.begin(), v.end());
    }
    return out;
  }
  // Unit vectors through the forward operation against the store of the same
  // level: the largest difference.
  double unit_vector_difference(int32_t relativistic) {
    const int32_t b = static_cast<int32_t>(s.n);
    std::vector<double> unit(s.n * s.n, 0.0);
    // Vector k picks out function k alone, so each transformed row is a plain integral row and no
    // rounding enters.
    for (int64_t k = 0; k < s.n; ++k) unit[k * s.n + k] = 1.0;
    rec_write("Uh", 0, unit.data(), 8 * static_cast<int64_t>(unit.size()));
    intd_half_transformed_coulomb_records("TUh", "Uh", "Molecule", "Basis", "Basis2", "Kprh", "Krrh", 0, b, 1,
                                          relativistic, 1e-12);
    const std::vector<double> T = values("TUh", b);
    int64_t integrals[2], blocks[2];
    // Same cutoff and relativistic flag as the forward call, since the two results are later
    // compared for exact equality.
    intd_three_centre_store_direct("VMNNh", "IMNNh", s.bas, s.fit, owners.data(), partners.data(), integrals, blocks,
                                   relativistic, 1e-12);
    std::vector<double> V(integrals[0]);
    rec_read("VMNNh", 0, V.data(), 8 * integrals[0]);
    // walk the store: per local shell, per mu, X rows of W; the forward block
    // holds row nu of every function nu, zero outside the partner shells
    const int32_t ns1 = s.bas->nshell, ns2 = s.fit->nshell;
    std::vector<int32_t> e(intd_ri_entry_words(ns1, ns2));
    int64_t at_v = 0, at_t = 0;
    double worst = 0;
    for (int32_t k = 0; k < ns1; ++k) {
      // Entries have a fixed length and lie behind the layout header, so entry k is addressed
      // directly, in bytes: four per word.
      rec_read("IMNNh", 4 * (intd_ri_layout_words(ns1, ns2) + k * intd_ri_entry_words(ns1, ns2)), e.data(),
               4 * static_cast<int64_t>(e.size()));
      const int32_t* off = s.bas->shell_function_offset;
      // Maps packed store rows to basis functions. If the partner shells cover functions 0, 1 and
      // 4, rows is {0, 1, 4} and the third stored row lands in row 4 of the expected block.
      std::vector<int32_t> rows;
      for (int32_t j = 0; j < e[0]; ++j)
        for (int32_t n = off[e[1 + j]]; n < off[e[1 + j] + 1]; ++n) rows.push_back(n);
      int64_t W = 0;
      for (int32_t j = 0; j < e[1 + ns1]; ++j)
        W += s.fit->shell_function_offset[e[2 + ns1 + j] + 1] - s.fit->shell_function_offset[e[2 + ns1 + j]];
      const int64_t X = static_cast<int64_t>(rows.size());
      for (int32_t m = off[k]; m < off[k + 1]; ++m) {
        std::vector<double> expect(b * W, 0.0);
        for (int64_t x = 0; x < X; ++x)
          for (int64_t p = 0; p < W; ++p) expect[rows[x] * W + p] = V[at_v + x * W + p];
        for (int64_t q = 0; q < b * W; ++q) worst = std::fmax(worst, std::fabs(T[at_t + q] - expect[q]));
        // The two cursors advance differently: the store has X rows per function, the forward
        // record all b rows.
        at_v += X * W;
        at_t += b * W;
      }
    }
    // The walk must use up the whole record; a shell left out on one side would show here.
    EXPECT_EQ(at_t, static_cast<int64_t>(T.size()));
    return worst;
  }
};

TEST_F(HalfTransformed, BackwardIsTheAdjointOfForward) {
  // Vectors 1 to 3 of 0 to 4 are transformed, which leaves one vector on either side to show a
  // write outside the range.
  const int32_t a = 1, b = 3, total = 5;
  const std::vector<double> C = random_vector(int64_t{total} * s.n, 51);
  rec_write("Ch", 0, C.data(), 8 * static_cast<int64_t>(C.size()));
  intd_half_transformed_coulomb_records("Th", "Ch", "Molecule", "Basis", "Basis2", "Kprh", "Krrh", a, b, 1, 0, 1e-12);
  const std::vector<double> T = values("Th", b);
  // An empty record would make both dot products zero and the test pass without checking anything.
  ASSERT_FALSE(T.empty());
  const std::vector<double> Z = random_vector(static_cast<int64_t>(T.size()), 52);
  const int64_t ns1 = s.bas->nshell, ns2 = s.fit->nshell;
  rec_allocate("Zh", 4 * (intd_ri_layout_words(ns1, ns2) + ns1 * (ns2 + 1)) + 8 * static_cast<int64_t>(Z.size()));
  // Zh takes its header and lists from Th, so the weights sit on the same shells as the values
  // they are multiplied with.
  values("Th", b, &Z, "Zh");
  const std::vector<double> before = random_vector(int64_t{total} * s.n, 53);
  rec_write("Rh", 0, before.data(), 8 * static_cast<int64_t>(before.size()));
  intd_half_transformed_coulomb_records("Zh", "Rh", "Molecule", "Basis", "Basis2", "Kprh", "Krrh", a, b, 0, 0, 1e-12);
  std::vector<double> R(before.size());
  rec_read("Rh", 0, R.data(), 8 * static_cast<int64_t>(R.size()));
  double lhs = dot(Z, T), rhs = 0;
  // Uses R itself and not R minus its earlier content: the backward call replaces the rows in the
  // range and does not add to them.
  for (int64_t k = a * s.n; k < (a + b) * s.n; ++k) rhs += R[k] * C[k];
  EXPECT_NEAR(lhs, rhs, 1e-12 * std::fmax(1.0, std::fabs(lhs)));
  for (int64_t k = 0; k < a * s.n; ++k) ASSERT_EQ(R[k], before[k]);
  for (int64_t k = (a + b) * s.n; k < total * s.n; ++k) ASSERT_EQ(R[k], before[k]);
}

TEST_F(HalfTransformed, UnitVectorsReproduceTheStoredIntegrals) { EXPECT_EQ(unit_vector_difference(0), 0.0); }

// Level-one water with the small fitting basis: the relativistic flag gives
// the scalar-relativistic stored integrals through the unit vectors too.
struct HalfTransformedRelativistic : HalfTransformed {
  void load() override {
    // Only the part from "$basis2" on, the fitting basis, is kept; the orbital basis comes from
    // the level-one library.
    const std::string small = kSmallLibrary;
    s.load_both(distorted_water(),
                basis_test::write_library(driver_test::level_one_water_library(1.0) +
                                          small.substr(small.find("$basis2"))),
                1, 5.0);
  }
};

TEST_F(HalfTransformedRelativistic, UnitVectorsReproduceTheStoredIntegrals) {
  EXPECT_EQ(unit_vector_difference(1), 0.0);
}

// The gradient of sum Z.T (T the forward record of fixed vectors, Z fixed
// weights in its layout) against central differences; the contributions sum
// to zero; b = 0 leaves the gradient record unchanged.
TEST_F(HalfTransformed, GradientMatchesCentralDifferences) {
  const int32_t a = 1, b = 2;
  const std::vector<double> C = random_vector(4 * s.n, 61);
  rec_write("Cg", 0, C.data(), 8 * static_cast<int64_t>(C.size()));
  intd_half_transformed_coulomb_records("Tg", "Cg", "Molecule", "Basis", "Basis2", "Kprh", "Krrh", a, b, 1, 0, 1e-12);
  const int64_t size = static_cast<int64_t>(values("Tg", b).size());
  const std::vector<double> Z = random_vector(size, 62);
  const int64_t ns1 = s.bas->nshell, ns2 = s.fit->nshell;
  rec_allocate("Zg", 4 * (intd_ri_layout_words(ns1, ns2) + ns1 * (ns2 + 1)) + 8 * size);
  values("Tg", b, &Z, "Zg");
  // The gradient call adds to its record, so it starts from random numbers, and these are
  // subtracted before the comparison.
  const std::vector<double> G0 = random_vector(3 * s.N, 63);
  rec_write("Gh", 0, G0.data(), 24 * s.N);
  intd_half_transformed_coulomb_records("T0g", "Cg", "Molecule", "Basis", "Basis2", "Kprh", "Krrh", a, 0, 1, 0,
                                        1e-12);
  intd_half_transformed_coulomb_gradient("T0g", "Cg", "Gh", "Molecule", "Basis", "Basis2", "Kprh", "Krrh", a, 0, 0,
                                         1e-12);
  std::vector<double> G(3 * s.N);
  rec_read("Gh", 0, G.data(), 24 * s.N);
  EXPECT_EQ(G, G0);
  intd_half_transformed_coulomb_gradient("Zg", "Cg", "Gh", "Molecule", "Basis", "Basis2", "Kprh", "Krrh", a, b, 0,
                                         1e-12);
  rec_read("Gh", 0, G.data(), 24 * s.N);
  auto energy = [&] {  // on the moved coordinates of the images
    // Rebuilds Tg from the in-memory system, whose coordinates the difference routine moves; the
    // weights are unaffected, being held in Z and in Zg.
    intd_three_centre_half_transform("Tg", "Cg", s.bas, s.fit, owners.data(), partners.data(), a, b, 0, 1e-12);
    const std::vector<double> T = values("Tg", b);
    // Z pairs with T by position, so the displaced record must keep the size it had when Z was
    // drawn.
    EXPECT_EQ(static_cast<int64_t>(T.size()), size);
    return dot(Z, T);
  };
  double sum[3] = {0, 0, 0};
  for (int32_t c = 0; c < 3 * s.N; ++c) {
    const double g = G[c] - G0[c];
    // c % 3 is the axis: component 5 is z of atom 1. Moving all atoms together changes no
    // integral, so each axis must sum to zero.
    sum[c % 3] += g;
    const double fd = difference(s.mol->xyz, c, energy);
    EXPECT_NEAR(g, fd, 1e-7 * std::fmax(1.0, std::fabs(fd))) << c;
  }
  for (double v : sum) EXPECT_NEAR(v, 0.0, 1e-10);
}

}  // namespace
}  // namespace kelvane
