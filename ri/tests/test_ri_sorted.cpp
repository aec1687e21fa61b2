// The sorted three-index chain and the local-orbital RI Hartree-Fock: the
// forward chain with every orbital significant equals the dense
// transformation and the reverse chain the dense back-transformation; a
// pool that holds one block sorts like one batch; the owner assignment keeps
// the per-node counts; RILHF gives the RIHF energies (closed, unrestricted
// and restricted open shells) and its gradient matches central differences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "integrals/drivers/ri_records.h"
#include "ri/ri_sorted.h"
#include "ri/ri_sorted_scf.h"
#include "integrals/drivers/ri_transform.h"
#include "ri/tests/ri_hf_test_support.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace ri_hf_test;

// Doubles of the stored-integral values record.
int64_t stored_values_size() {
  RiHead h("IMNN");
  int64_t total = 0;
  for (int32_t i = 0; i < h.nlocal; ++i) {
    h.read_layout_block("IMNN");
    total += h.nfun(h.local[i]) * h.partner_functions() * h.fit_functions();
  }
  h.release();
  return total;
}

// Runs the RILHF driver.
struct SortedRun {
  double total = 0, one = 0, coulomb = 0, exchange = 0;
  std::string output;
};
SortedRun run_sorted(RiHfSystem& s, int na, int nb, int restricted, double domain_threshold, int gradient = 0) {
  SortedRun r;
  RiHfEnergies e{&r.total, &r.one, &r.coulomb, &r.exchange, &s.nuclear};
  RiSortedLocalRecords names = ri_sorted_local_default_records();
  names.shell_pairs = "QNNf";
  if (!rec_exists("loc_Eaa")) {
    declare("loc_Eaa", int64_t{na} * na);
    declare("loc_Ebb", int64_t{nb} * nb);
    declare("d", s.M);
  }
  const double cut[2] = {1e-10, domain_threshold};
  r.output = printed_or_stop(
      [&] { ri_hf_sorted_local_scf(names, e, cut, na, nb, s.n, restricted, s.M, 1e-10, 60, gradient); });
  return r;
}

struct Case {
  const char* name;
  std::vector<TestAtom> atoms;
  int na, nb, restricted;
};

TEST(RiSortedLocalHf, EqualsRiHfWithFullDomainsAndNearlyAtTheDefault) {
  const Case cases[] = {{"water RHF", water(), 5, 5, 1}, {"OH UHF", hydroxyl(), 5, 4, 0}, {"OH ROHF", hydroxyl(), 5, 4, 1}};
  for (const Case& c : cases) {
    RiHfSystem s;
    s.load(c.atoms, "cc-pvdz.bas", "Sxyz");
    const auto ref = s.run(RiHfSystem::kStored, c.na, c.nb, c.restricted, 0, 1e-10);
    for (double threshold : {0.0, 1e-8}) {
      s.restart();
      const auto r = run_sorted(s, c.na, c.nb, c.restricted, threshold);
      EXPECT_NE(r.output.find(" ri-HF:\n"), std::string::npos) << c.name;
      EXPECT_NE(r.output.find(" converged!\n"), std::string::npos) << c.name << r.output;
      EXPECT_NEAR(r.total, ref.total, threshold == 0 ? 1e-9 : 1e-6) << c.name << " threshold " << threshold;
      EXPECT_NEAR(r.total, r.one + r.coulomb + r.exchange + s.nuclear, 1e-10) << c.name;
    }
  }
}

double displaced_energy(const std::vector<TestAtom>& atoms, int k, double h) {
  std::vector<TestAtom> a = atoms;
  double* x[3] = {&a[k / 3].x, &a[k / 3].y, &a[k / 3].z_coord};
  *x[k % 3] += h;
  RiHfSystem s;
  s.load(a, "cc-pvdz.bas", "Sxyz");
  return run_sorted(s, 5, 5, 1, 0.0).total;
}

TEST(RiSortedLocalHf, GradientMatchesCentralDifferences) {
  RiHfSystem s;
  s.load(water(), "cc-pvdz.bas", "Sxyz");
  run_sorted(s, 5, 5, 1, 0.0, 1);
  const std::vector<double> g = s.gradient(RiHfSystem::kStored, 5, 5, 1);
  const double h = 1e-3;
  for (int k : {1, 3}) {
    const double fd = (displaced_energy(water(), k, h) - displaced_energy(water(), k, -h)) / (2 * h);
    EXPECT_NEAR(g[k], fd, 1e-6) << "coordinate " << k;
  }
}

TEST(RiSortedLocalHf, OpenShellGradientAndMissingIntegralsStopWithAMessage) {
  RiHfSystem s;
  s.load(hydroxyl(), "cc-pvdz.bas", "Sxyz");
  testing_support::install_fatal_hook();
  RiSortedLocalRecords names = ri_sorted_local_default_records();
  double t = 0, x = 0;
  RiHfEnergies e{&t, &x, &x, &x, &s.nuclear};
  const double cut[2] = {1e-10, 1e-8};
  const auto stops = [&](int gradient, const char* expected) {
    testing::internal::CaptureStdout();
    EXPECT_THROW(ri_hf_sorted_local_scf(names, e, cut, 5, 4, s.n, 0, s.M, 1e-8, 10, gradient),
                 testing_support::FatalStop);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(expected), std::string::npos);
  };
  stops(1, "closed shells only");
  names.layout = names.values = nullptr;
  stops(0, "stored three-centre integrals");
}

// The forward chain over random orbitals, then the reverse chain with the
// pair quantities themselves as densities; both against the dense
// transformations of the stored integrals.
struct ChainResult {
  std::vector<double> pairs, back;
};
ChainResult forward_and_reverse(int o) {
  RiSortedChain c{"Iman", "Rman", "Imna", "Rmna", "IMNa", "RMNa", "Imaa", "Rmaa", "Pmaa"};
  ri_sorted_forward_chain(c, "VMNN", "IMNN", "Corb", 0, o, "Corb", 0, o, 0.0);
  RiPairLayout P;
  P.read("Imaa");
  ChainResult r;
  r.pairs = get("Rmaa", P.offset[P.nown]);
  ri_domain_back_transform_mvo("Rmaa", "Imaa", "RMNa", "IMNa", "Corb", 0);
  ri_scatter_orbitals_from_owners("RMNa", "IMNa", "Rmna", "Imna");
  ri_sort_orbitals_to_shells("Rmna", "Imna", "Rman", "Iman");
  ri_domain_back_transform_mon("Rman", "Iman", "VMNN", "IMNN", "Corb", 0);
  r.back = get("VMNN", stored_values_size());
  ri_sorted_free_chain(c, false);
  return r;
}

MemoryHookFn real_hook = nullptr;
int64_t pool_limit_doubles = 0;
void* limited_pool(void* block, int64_t bytes, int32_t op) {
  if (op == 'm') {
    real_hook(block, bytes, op);
    int64_t* free_bytes = static_cast<int64_t*>(block);
    *free_bytes = std::min(*free_bytes, 8 * pool_limit_doubles);
    return block;
  }
  return real_hook(block, bytes, op);
}

TEST(RiSortedChain, EqualsTheDenseTransformationsAndSortsInAnyBatching) {
  RiHfSystem s;
  s.load(water(), "cc-pvdz.bas");
  const int o = 4, N = s.n, M = s.M;
  declare("Corb", int64_t{o} * N);
  put("Corb", random_values(int64_t{o} * N, 5));
  const int64_t size = stored_values_size();
  const std::vector<double> integrals = get("VMNN", size);
  // dense: (m|k o) blocks and their back-transformation into the layout of
  // the stored integrals
  std::vector<double> dense, expected;
  printed([&] {
    ri_transform_mnn_to_mno("Vmno", "IMNN", "VMNN", "Corb", 0, o, 1);
    ri_transform_mno_to_mvo("Vmoo", "Vmno", "Corb", 0, o, o);
    dense = get("Vmoo", int64_t{o} * o * M);
    ri_back_transform_mxo_to_mno("Vmoo", "Pmno", "Vmno", "Corb", 0, o, o, 0);
    ri_transform_mno_to_mnn("Pmno", "IMNN", "VMNN", "Corb", 0, o, 0);
    expected = get("VMNN", size);
    put("VMNN", integrals);
  });
  ChainResult chain;
  printed([&] { chain = forward_and_reverse(o); });
  // with every orbital significant each pair block holds all orbitals and,
  // in one process, every fitting function
  ASSERT_EQ(chain.pairs.size(), dense.size());
  double worst = 0;
  for (size_t k = 0; k < dense.size(); ++k) worst = std::max(worst, std::fabs(chain.pairs[k] - dense[k]));
  EXPECT_LT(worst, 1e-12);
  worst = 0;
  for (int64_t k = 0; k < size; ++k) worst = std::max(worst, std::fabs(chain.back[k] - expected[k]));
  EXPECT_LT(worst, 1e-12);
  // a pool that holds one block (plus the input buffer) at a time
  put("VMNN", integrals);
  real_hook = mem_hook;
  pool_limit_doubles = int64_t{M} * N + int64_t{N} * M;  // one orbital block and the input buffer
  mem_hook = limited_pool;
  ChainResult small;
  printed([&] { small = forward_and_reverse(o); });
  mem_hook = real_hook;
  EXPECT_EQ(small.pairs, chain.pairs);
  EXPECT_EQ(small.back, chain.back);
  // too small for one block: a message
  put("VMNN", integrals);
  pool_limit_doubles = 10;
  mem_hook = limited_pool;
  testing_support::install_fatal_hook();
  testing::internal::CaptureStdout();
  EXPECT_THROW(forward_and_reverse(o), testing_support::FatalStop);
  mem_hook = real_hook;
  EXPECT_NE(testing::internal::GetCapturedStdout().find("cannot hold one orbital block"), std::string::npos);
}

TEST(RiSortedChain, OwnerAssignmentKeepsCountsAndRaisesLocality) {
  for (int b : {2, 3, 5}) {
    const int a = 17;
    std::vector<int32_t> value(a * b), owner(a);
    std::vector<double> r = random_values(a * b, 3 + b);
    for (int k = 0; k < a * b; ++k) value[k] = static_cast<int32_t>(1000 * std::fabs(r[k]));
    ri_assign_owners_by_locality(owner.data(), value.data(), a, b);
    std::vector<int> count(b, 0);
    int64_t kept = 0, cyclic = 0;
    for (int i = 0; i < a; ++i) {
      ++count[owner[i]];
      kept += value[i + a * owner[i]];
      cyclic += value[i + a * (i % b)];
    }
    EXPECT_LE(*std::max_element(count.begin(), count.end()) - *std::min_element(count.begin(), count.end()), 1);
    EXPECT_GE(kept, cyclic);
  }
}

}  // namespace
}  // namespace kelvane
