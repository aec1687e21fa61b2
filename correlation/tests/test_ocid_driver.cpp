// The OCID driver on its distributed records, water in 6-31G (oxygen 1s
// frozen, four occupied, two kept and six discarded virtuals), against
// the whole-array CI of the kept space: the first cycle's printed gradient
// is half the norm of the central differences of the energy in the
// rotation angles; at the driver's final orbitals every such difference
// vanishes and the whole-array energy is the driver's; the caller's density
// stays as it was. Then the driver's long-lived records as each node of a
// run declares them: the largest per-node share falls as nodes are added.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "correlation/ocid.h"
#include "correlation/omp2.h"
#include "correlation/tests/doubles_test_support.h"
#include "correlation/transform.h"
#include "integrals/fock/tests/fock_test_support.h"
#include "runtime/record_query.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;

constexpr int32_t kNc = 1, kNo = 4, kNv = 2, kNocc = kNc + kNo;

struct OcidWater {
  gradient_test::System sys;
  double scf = 0;
  int32_t N = 0, nu = 0;
  OcidWater() {
    sys.load(gradient_test::water(), 1, "6-31g.bas");
    scf = sys.scf(5, 5, 1);
    N = sys.n;
    nu = N - kNocc - kNv;
  }
  int32_t angles() const { return kNv * nu; }

  // The whole-array CI energy of the kept space after the rotation x of
  // the orbitals in "Ca" (the record is left as it was).
  double energy(const Vec& x) const {
    const Vec C = gradient_test::get("Ca", int64_t{N} * N);
    Omp2Space s = corr_ovs_read_space("Fa", "Ca", "ea", kNc, kNo, kNv, N);
    corr_ovs_rotate_space(s, x.data());
    corr_ovs_canonicalize(s);
    scf_test::put("Ca", s.C);
    OcidBlocks b;
    double e = 0;
    testing_support::printed([&] {
      corr_transform_first_index("Rnnnop", "VNNNN", "Ca", N, kNc, kNo);
      corr_transform_second_index("Rnonopq", "Rnnoopq", "Rnnnop", "Ca", N, kNc, kNo);
      corr_transform_first_index("Rnnnvp", "VNNNN", "Ca", N, kNocc, kNv);
      corr_transform_second_index("Rnvnvpq", "Rnnvvpq", "Rnnnvp", "Ca", N, kNocc, kNv);
      corr_ovs_local_pair_blocks("Rnonopq", kNo, N, false, &s.B);
      corr_ovs_local_pair_blocks("Rnnoopq", kNo, N, true, &b.A);
      corr_ovs_local_pair_blocks("Rnvnvpq", kNv, N, false, &b.Bv);
      corr_ovs_local_pair_blocks("Rnnvvpq", kNv, N, true, &b.Av);
      const OcidTerms w = corr_ocid_terms(s, b, nullptr, 200, 1e-12);
      EXPECT_TRUE(w.converged);
      e = w.e_ci;
    });
    for (const char* name : {"Rnnvvpq", "Rnvnvpq", "Rnnnvp", "Rnnoopq", "Rnonopq", "Rnnnop"}) rec_free(name);
    scf_test::put("Ca", C);
    return e;
  }

  // Central differences of the energy in each rotation angle.
  Vec differences(double h) const {
    Vec d(static_cast<size_t>(angles()));
    for (int32_t k = 0; k < angles(); ++k) {
      Vec x(static_cast<size_t>(angles()), 0.0);
      x[k] = h;
      const double ep = energy(x);
      x[k] = -h;
      d[k] = (ep - energy(x)) / (2 * h);
    }
    return d;
  }
};

double norm_ocid_driver(const Vec& v) {
  double s = 0;
  for (double x : v) s += x * x;
  return std::sqrt(s);
}

double largest_ocid_driver(const Vec& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

TEST(OcidDriver, GradientIsHalfTheEnergyDerivativeAndTheFinalOrbitalsAreStationary) {
  OcidWater w;
  const double h = 1e-4;
  const Vec start = w.differences(h);
  ASSERT_GT(largest_ocid_driver(start), 1e-3);
  const int64_t d = int64_t{w.N} * (w.N + 1) / 2;
  const Vec Da = gradient_test::get("Da", d);
  double energy = w.scf;
  const std::string out = testing_support::printed([&] {
    corr_ocid("VNNNN", "Fa", "Ca", "ea", &energy, kNc, kNo, kNocc + kNv, w.N, 100, 1e-9);
  });
  EXPECT_EQ(out.find("Warning"), std::string::npos) << out;
  EXPECT_NE(out.find(" converged!"), std::string::npos);
  // " Cycle     0: g = ..." printed with eight decimals
  const size_t at = out.find(" Cycle     0: g = ");
  ASSERT_NE(at, std::string::npos);
  const double g0 = std::strtod(out.c_str() + at + 18, nullptr);
  EXPECT_NEAR(g0, 0.5 * norm_ocid_driver(start), 2e-8);
  EXPECT_NEAR(energy, w.scf + w.energy(Vec(static_cast<size_t>(w.angles()), 0.0)), 1e-10);
  EXPECT_LT(largest_ocid_driver(w.differences(h)), 1e-7);
  EXPECT_EQ(gradient_test::get("Da", d), Da);
}

// The driver's long-lived records of water in cc-pVDZ (four occupied, two
// kept virtuals) declared on each node of 1 to 5: together the nodes hold
// each block once, and the largest share falls whenever the number of
// occupied blocks on the busiest node does.
TEST(OcidDriver, PerNodeRecordsFallAsNodesAreAdded) {
  const int32_t no = 4, nv = 2;
  const NodeLayoutRestore restore;
  fock_test::ensure_runtime();
  const char* names[] = {"Roooopq", "Rvovopq", "Rvvoopq", "Rvvvvpq", "Tvovopq", "Gvovopq",
                         "Svovopq", "Poooopq", "Pvovopq", "Pvvoopq", "Pvvvvpq"};
  auto node_total = [&]() {
    corr_ocid_declare_records(no, nv);
    int64_t t = 0;
    for (const char* name : names) t += rec_length(name, nullptr) / 8;
    corr_ocid_release_records();
    for (const char* name : names) EXPECT_EQ(rec_length(name, nullptr), -1) << name;
    return t;
  };
  run_state.nodes = 1;
  run_state.node = 0;
  const int64_t whole = node_total();
  const int64_t vv = int64_t{nv} * nv, oo = int64_t{no} * no;
  EXPECT_EQ(whole, 2 * oo * oo + 7 * oo * vv + 2 * vv * vv);
  int64_t previous = -1;
  for (int32_t nodes = 1; nodes <= no + 1; ++nodes) {
    int64_t most = 0, total = 0;
    for (int32_t node = 0; node < nodes; ++node) {
      run_state.nodes = nodes;
      run_state.node = node;
      const int64_t t = node_total();
      most = std::max(most, t);
      total += t;
    }
    EXPECT_EQ(total, whole) << nodes;
    if (previous > 0 && (no + nodes - 1) / nodes < (no + nodes - 2) / (nodes - 1)) {
      EXPECT_LT(most, previous) << nodes;
    }
    if (nodes > 1) {
      EXPECT_LE(most, previous) << nodes;
    }
    previous = most;
  }
}

}  // namespace
}  // namespace kelvane
