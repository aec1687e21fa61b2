// Three-centre derivation on a small grid: the class counts, the printed
// lines, the fitted functions rebuild the third atom's potential block at
// the grid's geometries, and shells above d are refused before any fit.
#include <gtest/gtest.h>

#include <cstdio>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "nddo/matrix_elements.h"
#include "nddo/pair_function_blocks.h"
#include "nddo/tests/angular_test_util.h"
#include "nddo/tests/nddo_species_util.h"
#include "nddo/three_centre_fit.h"
#include "nddo/triple_grids.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {
using species_test::make_species;

// With 0 and -1 as its first two entries the species has an o shell and an empty v set, so only
// class 0 has anything to fit. The same species object serves as both pair atoms and as the third
// atom.
TEST(NddoThreeCentreFit, HydrogenLikeTripleRebuildsThePotentialBlock) {
  angular_test::ensure_pool();
  auto h = make_species({0, -1, {{0.6}}, {{1.0}}, {{0.0}}, {1}});
  h->atom = 1;
  auto triple = std::make_unique<NddoTriple>();
  testing::internal::CaptureStdout();
  nddo_fit_three_centre_on_grid(h.get(), h.get(), h.get(), triple.get(), 1e-4, 1, 4, 8, 8, 6);
  const std::string out = testing::internal::GetCapturedStdout();
  // rfind with position 0 matches only at the start, so this is a prefix test: nothing may be
  // printed ahead of the class header.
  EXPECT_EQ(out.rfind("(1,1|1)\n........\n", 0), 0u) << out;
  EXPECT_NE(out.find(" i= 0: em="), std::string::npos) << out;
  EXPECT_EQ(triple->count[0], 1);
  EXPECT_EQ(triple->count[1], 0);
  EXPECT_EQ(triple->count[2], 0);
  EXPECT_EQ(triple->count[3], 0);
  // Grid triangles turned (x -> y -> z -> x) and moved: the model block
  // against the reference.
  std::vector<NddoPointTriple> p(4 * 8 * 8);
  std::vector<double> w(p.size()), t(4), wt(4), s(8), ws(8), r(8), wr(8);
  // Only the points in p are used below. Triple k is (ir * 8 + is) * 4 + it, so 77 means ir = 2,
  // is = 3, it = 1, and the four picks spread over different r.
  nddo_elliptic_triple_grid(p.data(), w.data(), t.data(), wt.data(), s.data(), ws.data(), r.data(), wr.data(), 25.0,
                            3, 4, 8, 8);
  for (const int32_t k : {13, 77, 130, 201}) {
    double x[9];
    // The cyclic change of axes is a proper rotation and all three atoms get the same shift, so
    // their distances stay as on the grid. A model that depended on absolute position or on a
    // fixed axis would fail here.
    for (int32_t a = 0; a < 3; ++a)
      for (int32_t c = 0; c < 3; ++c) x[3 * a + (c + 1) % 3] = p[k].xyz[3 * a + c] + 0.3 * (c + 1);
    double ref = 0.0, model = 0.0;
    nddo_third_atom_potential_block(&ref, x, x + 3, x + 6, h.get(), h.get(), h.get(), 1.0, 0, 0, 0);
    nddo_three_centre_function_block(&model, x, x + 3, x + 6, triple->list[0], 0, 0, 0);
    EXPECT_NEAR(model, ref, 1e-5) << k << out;
  }
}

TEST(NddoThreeCentreFit, PairWithPFunctionsRebuildsEveryClassBlock) {
  angular_test::ensure_pool();
  // The v set now reaches p while the o set stays at s, so the four classes differ in size.
  auto a = make_species({0, 1, {{0.6}, {0.5}}, {{1.0}, {0.0}}, {{1.0}, {1.0}}, {1}});
  a->atom = 3;
  auto c = make_species({0, -1, {{0.9}}, {{1.0}}, {{0.0}}, {1}});
  c->atom = 1;
  auto triple = std::make_unique<NddoTriple>();
  testing::internal::CaptureStdout();
  nddo_fit_three_centre_on_grid(a.get(), a.get(), c.get(), triple.get(), 1e-5, 0, 4, 8, 8, 6);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(triple->count[0], 1);
  EXPECT_EQ(triple->count[1], 3);
  EXPECT_EQ(triple->count[2], 3);
  // Reflection in the plane of the atoms decides the counts. An s and p set has 3 functions even
  // under it and 1 odd, and only equal parities couple: 3 * 3 + 1 * 1 = 10, and against a lone s
  // function 3 * 1 = 3.
  EXPECT_EQ(triple->count[3], 10);
  std::vector<NddoPointTriple> p(4 * 8 * 8);
  std::vector<double> w(p.size()), t(4), wt(4), s(8), ws(8), r(8), wr(8);
  nddo_elliptic_triple_grid(p.data(), w.data(), t.data(), wt.data(), s.data(), ws.data(), r.data(), wr.data(), 25.0,
                            3, 4, 8, 8);
  for (const int32_t k : {13, 77, 130}) {
    double x[9];
    for (int32_t q = 0; q < 3; ++q)
      for (int32_t e = 0; e < 3; ++e) x[3 * q + (e + 1) % 3] = p[k].xyz[3 * q + e] - 0.2 * (e + 1);
    for (int32_t area = 0; area < 4; ++area) {
      // Bit 0 of area puts the first index in the v set, bit 1 the second. The block is stored
      // whole, symmetry zeros included: area 3 has 4 * 4 = 16 elements, the size of the two
      // buffers.
      const int32_t la = (area & 1) ? 1 : 0, lb = (area & 2) ? 1 : 0, n = (la + 1) * (la + 1) * (lb + 1) * (lb + 1);
      double ref[16], model[16];
      nddo_third_atom_potential_block(ref, x, x + 3, x + 6, a.get(), a.get(), c.get(), 1.0, area & 1, area >> 1, 0);
      // The reference takes set flags but the model takes top shells, so la and lb must name the
      // same sets as area, which also selects the list.
      nddo_three_centre_function_block(model, x, x + 3, x + 6, triple->list[area], la, lb, 0);
      for (int32_t e = 0; e < n; ++e) EXPECT_NEAR(model[e], ref[e], 1e-4) << k << " " << area << " " << e;
    }
  }
}

TEST(NddoThreeCentreFit, CountsOfTheClassesAndShellsAboveD) {
  EXPECT_EQ(nddo_three_centre_parameter_count(0, 0), 1);
  EXPECT_EQ(nddo_three_centre_parameter_count(1, 1), 10);
  EXPECT_EQ(nddo_three_centre_parameter_count(2, 2), 45);
  // A top shell of -1 is an empty set and has no parameters.
  EXPECT_EQ(nddo_three_centre_parameter_count(1, -1), 0);
  angular_test::ensure_pool();
  auto f = make_species({0, 3, {{0.6}, {0.5}, {0.5}, {0.5}}, {{1.0}, {0.0}, {0.0}, {0.0}},
                         {{1.0}, {1.0}, {1.0}, {1.0}}, {1}});
  f->atom = 57;
  auto triple = std::make_unique<NddoTriple>();
  // The hook turns the fatal stop into an exception that EXPECT_THROW can catch. It is global, so
  // it is set back to null before the test ends, or stops in later tests would throw too.
  run_fatal_stop_hook = [] { throw std::runtime_error("stop"); };
  testing::internal::CaptureStdout();
  EXPECT_THROW(nddo_fit_three_centre_on_grid(f.get(), f.get(), f.get(), triple.get(), 1e-4, 0, 2, 2, 2, 2),
               std::runtime_error);
  const std::string out = testing::internal::GetCapturedStdout();
  run_fatal_stop_hook = nullptr;
  // With shells up to f there are 10 even and 6 odd functions, hence 10 * 10 + 6 * 6 = 136.
  EXPECT_NE(out.find("class fvvij of (57,57|57) needs 136 parameters"), std::string::npos) << out;
}

TEST(NddoThreeCentreFit, AGridBeyondThePoolSaysWhatItNeeds) {
  angular_test::ensure_pool();
  auto h = make_species({0, -1, {{0.6}}, {{1.0}}, {{0.0}}, {1}});
  h->atom = 1;
  auto triple = std::make_unique<NddoTriple>();
  run_fatal_stop_hook = [] { throw std::runtime_error("stop"); };
  testing::internal::CaptureStdout();
  // 20 x 400 x 400 points: 3.2 million triples, far beyond the test pool.
  EXPECT_THROW(nddo_fit_three_centre_on_grid(h.get(), h.get(), h.get(), triple.get(), 1e-4, 0, 20, 400, 400, 9),
               std::runtime_error);
  const std::string out = testing::internal::GetCapturedStdout();
  run_fatal_stop_hook = nullptr;
  long long need = 0, free_bytes = 0;
  const size_t at = out.find("three-centre step of (1,1|1): the grid tables need ");
  // Must be fatal: the scan below starts at offset at, which would lie outside the string if the
  // text were absent.
  ASSERT_NE(at, std::string::npos) << out;
  ASSERT_EQ(std::sscanf(out.c_str() + at, "three-centre step of (1,1|1): the grid tables need %lld bytes of memory, "
                        "%lld are free", &need, &free_bytes),
            2)
      << out;
  // A lower bound of 88 bytes for each triple, 281.6 million bytes in all, rather than the exact
  // size of the tables.
  EXPECT_GT(need, 3200000LL * 88);
  EXPECT_LT(free_bytes, need);
}

}  // namespace
}  // namespace kelvane
