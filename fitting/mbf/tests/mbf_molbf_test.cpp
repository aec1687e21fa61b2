// Task MOLBF pieces: the load balance, the occupied orbital energy sums and
// their derivatives, and the training-set readers.
#include <gtest/gtest.h>

#include "molecule/mbf/tests/mbf_test_support.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "fitting/mbf/molbf.h"
#include "fitting/mbf/molecule_data.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// A positive definite S and a symmetric F over n functions (packed).
void pencil(std::vector<double>* S, std::vector<double>* F, int32_t n, double salt) {
  // Both matrices are packed lower triangles in which row i holds i + 1 elements, so three
  // functions take 6 values.
  S->assign(static_cast<size_t>(n) * (n + 1) / 2, 0.0);
  F->assign(S->size(), 0.0);
  // The diagonal of F climbs by 0.35 per function from -1, which spreads the orbital energies
  // apart, while S stays close to the unit matrix.
  for (int32_t i = 0, k = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j, ++k) {
      (*S)[k] = i == j ? 1.0 : 0.2 * mbf_noise(k, salt);
      (*F)[k] = i == j ? -1.0 + 0.35 * i : 0.15 * mbf_noise(k, salt + 1.0);
    }
}

// The static initialiser runs once per process, so a test can call this first however many tests
// ran before it.
void need_pool() { static bool pool = (mem_hook(nullptr, int64_t{1} << 24, 0), true); (void)pool; }

using EnergyFn = int32_t (*)(double*, double*, double*, int32_t, int32_t, int32_t, int32_t);

// Adapts the variant without core functions to EnergyFn by passing mc and mo as one function
// count.
int32_t plain(double* E, double* F, double* S, int32_t mc, int32_t mo, int32_t a, int32_t b) {
  return mbf_occupied_energy(E, F, S, mc + mo, a, b);
}

TEST(MbfMolbf, OccupiedEnergyDerivativesMatchCentralDifferences) {
  need_pool();
  struct Case {
    EnergyFn fn;
    int32_t mc, mo, a, b;
  };
  for (const Case& c : {Case{plain, 0, 6, 3, 2}, Case{mbf_occupied_energy_core, 2, 5, 3, 3},
                        Case{mbf_occupied_energy_core, 1, 4, 2, 1}}) {
    const int32_t m = c.mc + c.mo;
    std::vector<double> S, F;
    pencil(&S, &F, m, 0.7 + m);
    // The call replaces F and S by the derivatives with respect to them, so it gets copies and the
    // originals stay available as the base of the differences.
    std::vector<double> dF = F, dS = S;
    double E = 0.0;
    ASSERT_EQ(c.fn(&E, dF.data(), dS.data(), c.mc, c.mo, c.a, c.b), 0);
    const double h = 1e-5;
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<double>& base = pass == 0 ? F : S;
      const std::vector<double>& grad = pass == 0 ? dF : dS;
      for (int32_t i = 0, k = 0; i < m; ++i)
        for (int32_t j = 0; j <= i; ++j, ++k) {
          double e[2];
          for (int side = 0; side < 2; ++side) {
            // Fresh copies for each side are needed because the call overwrites its matrices;
            // exactly one packed element differs from the base.
            std::vector<double> f = F, s = S;
            (pass == 0 ? f : s)[k] = base[k] + (side == 0 ? h : -h);
            ASSERT_EQ(c.fn(&e[side], f.data(), s.data(), c.mc, c.mo, c.a, c.b), 0);
          }
          // A packed off-diagonal element stands for two of the full matrix.
          const double expect = (e[0] - e[1]) / (2 * h);
          EXPECT_NEAR(grad[k] * (i == j ? 1.0 : 2.0), expect, 1e-7) << "pass " << pass << " element " << i << ","
                                                                     << j << " mc=" << c.mc;
        }
    }
  }
}

// The all-ones S has determinant 1 * 1 - 1 * 1 = 0 and gives code 1. Three occupied orbitals in
// two functions give code 2 with the same singular S, so the count is reported ahead of the
// overlap.
TEST(MbfMolbf, NotPositiveOverlapAndTooFewFunctionsAreReported) {
  need_pool();
  std::vector<double> S{1.0, 1.0, 1.0}, F{-1.0, 0.0, 0.5};
  double E = 0.0;
  std::vector<double> f = F, s = S;
  EXPECT_EQ(mbf_occupied_energy(&E, f.data(), s.data(), 2, 1, 1), 1);
  f = F;
  s = S;
  EXPECT_EQ(mbf_occupied_energy(&E, f.data(), s.data(), 2, 3, 1), 2);
}

TEST(MbfMolbf, LoadBalanceTakesLargestFirstAndEqualCostsInListOrder) {
  std::vector<double> load(3);
  std::vector<int32_t> owner(5);
  const std::vector<double> equal(5, 2.0);
  mbf_assign_tasks_to_nodes(load.data(), equal.data(), owner.data(), 5, 3);
  EXPECT_EQ(owner, (std::vector<int32_t>{0, 1, 2, 0, 1}));
  EXPECT_EQ(load, (std::vector<double>{4.0, 4.0, 2.0}));
  // The 8 goes to node 0, then both 3s to node 1 (load 6), and the two 1s follow there because 6
  // and 7 are still below 8.
  const std::vector<double> cost{1.0, 8.0, 3.0, 3.0, 1.0};
  mbf_assign_tasks_to_nodes(load.data(), cost.data(), owner.data(), 5, 2);
  EXPECT_EQ(owner, (std::vector<int32_t>{1, 0, 1, 1, 1}));
  mbf_assign_tasks_to_nodes(load.data(), cost.data(), owner.data(), 5, 1);
  EXPECT_EQ(owner, (std::vector<int32_t>(5, 0)));
}

// The rewind is required between writing and reading the same stream. The caller closes the file.
std::FILE* text_file(const char* text) {
  std::FILE* f = std::tmpfile();
  std::fputs(text, f);
  std::rewind(f);
  return f;
}

// Turns the fatal stop into an exception that EXPECT_THROW can catch. The destructor clears the
// hook, so it lasts for the scope of the object and does not leak into later tests.
struct StopThrows {
  StopThrows() { run_fatal_stop_hook = [] { throw std::runtime_error("stop"); }; }
  ~StopThrows() { run_fatal_stop_hook = nullptr; }
};

TEST(MbfMolbf, MoleculeListDirectoryWeightsAndLimits) {
  MbfMoleculeList list;
  // The star inside the directory word belongs to the path, while "*0.5" after the blank sets the
  // default weight, which a and :x receive. "*2" and "* 3" show that the blank after the star is
  // optional.
  std::FILE* f = text_file("$file : data/*.dat *0.5 a b *2 c * 3 :x $end\n");
  ASSERT_EQ(mbf_read_molecule_list_from(f, &list, 10, 256), 4);
  std::fclose(f);
  EXPECT_EQ(list.directory, "data/*.dat");
  // A colon after the first name is part of a name.
  EXPECT_EQ(list.names, (std::vector<std::string>{"a", "b", "c", ":x"}));
  EXPECT_EQ(list.weights, (std::vector<double>{0.5, 2.0, 3.0, 0.5}));
  // The star in the directory is the place where the molecule name goes.
  EXPECT_EQ(mbf_molecule_data_path(list, 1), "data/b.dat");
  // An empty group counts 0 names and an absent one gives -1, so callers can tell the two apart.
  f = text_file("$file $end\n");
  EXPECT_EQ(mbf_read_molecule_list_from(f, &list, 10, 256), 0);
  std::fclose(f);
  f = text_file("$control $end\n");
  EXPECT_EQ(mbf_read_molecule_list_from(f, &list, 10, 256), -1);
  std::fclose(f);
  // Installed after the successful reads, so an unexpected stop in those is not turned into an
  // exception.
  StopThrows hook;
  f = text_file("$file a b c $end\n");
  testing::internal::CaptureStdout();
  EXPECT_THROW(mbf_read_molecule_list_from(f, &list, 2, 256), std::runtime_error);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("more than 2 molecules"), std::string::npos);
  std::fclose(f);
  // A limit of 256 leaves room for 255 characters, which the 300 letters exceed.
  f = text_file(("$file " + std::string(300, 'n') + " $end\n").c_str());
  testing::internal::CaptureStdout();
  EXPECT_THROW(mbf_read_molecule_list_from(f, &list, 2, 256), std::runtime_error);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("longer than 255 characters"), std::string::npos);
  std::fclose(f);
}

}  // namespace
}  // namespace kelvane
