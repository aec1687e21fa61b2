// The closed-shell doubles and singles-doubles drivers on water in STO-3G
// (all electrons): the density records equal central differences of the
// stored energy in the Fock and integral elements, the matrix-product forms
// equal the element-wise ones, the first printed E2 is MP2, a loop stopped at
// its cap warns and keeps its last energy, and empty virtual spaces store 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "generated/drivers/closed_shell_doubles.h"
#include "generated/drivers/mp2.h"
#include "generated/setup/method_table.h"
#include "generated/setup/mo_block_prepare.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using gradient_test::get;
using gradient_test::put;
using testing_support::printed;

constexpr int kNo = 5, kNv = 2;

const char* const kNames[kRRecordCount] = {
    "ci_Foo",   "ci_Fvo",   "ci_Fvv",   "ci_Svv",   "pt_ev",    "ci_Roooo", "ci_Rvooo", "ci_Rvvoo",
    "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv", "ci_Voo",   "ci_Vvv",   "ci_Tvo",   "ci_Tvvoo", "ci_Doo",
    "ci_Dvo",   "ci_Dvv",   "ci_Poooo", "ci_Pvooo", "ci_Pvvoo", "ci_Pvovo", "ci_Pvvvo", "ci_Pvvvv",
    "ci_Xoo",   "ci_Xvv",   "ci_Yvo",   "ci_Yvvoo"};

// Extents of each record (Foo, Fvo, Fvv as prepared, four times larger).
std::vector<int64_t> record_sizes(int64_t o, int64_t v) {
  return {4 * o * o,     4 * v * o,     4 * v * v,     v * v,         v,             o * o * o * o, v * o * o * o,
          v * v * o * o, v * v * o * o, v * v * v * o, v * v * v * v, o * o,         v * v,         v * o,
          v * v * o * o, o * o,         v * o,         v * v,         o * o * o * o, v * o * o * o, v * v * o * o,
          v * v * o * o, v * v * v * o, v * v * v * v, o * o,         v * v,         v * o,         v * v * o * o};
}

// Water's blocks in the records the R_ table hands its drivers; every record
// is freed when the object goes, whatever the test did.
struct WaterBlocks {
  int n = 0;
  double escf = 0.0;
  WaterBlocks() {
    gradient_test::System s;
    s.load({{8, 0, 0, 0}, {1, 0, 1.430428809173, 1.107157044534}, {1, 0, -1.430428809173, 1.107157044534}}, 1,
           "sto-3g.bas");
    n = s.n;
    escf = s.scf(5, 5, 1);
    const std::vector<int64_t> sizes = record_sizes(kNo, kNv);
    for (int k = 0; k < kRRecordCount; ++k) rec_allocate(kNames[k], 8 * std::max<int64_t>(sizes[k], 1));
    gen_prepare_blocks_restricted("ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Svv", "ci_Roooo", "ci_Rvooo", "ci_Rvvoo",
                                  "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv", "Ca", "loc_Bmm", "S", "Fa", "VNNNN", nullptr,
                                  n, 0, kNo, 0);
  }
  ~WaterBlocks() {
    for (int k = kRRecordCount - 1; k >= 0; --k) rec_free(kNames[k]);
  }
};

GenRestrictedArgs table_args(double* energy) {
  GenRestrictedArgs a{};
  for (int k = 0; k < kRRecordCount; ++k) a.rec[k] = kNames[k];
  a.energy = energy;
  a.natoms = 3;
  a.no = kNo;
  a.nv = kNv;
  a.istate = 0;
  a.nstates = 1;
  return a;
}

double method_energy(const char* method, std::string* out = nullptr) {
  double e[2] = {NAN, NAN};
  const std::string text = printed([&] { gen_dispatch_restricted(table_args(e), method); });
  if (out != nullptr) *out = text;
  return e[0];
}

std::vector<double> record_closed_shell_doubles(const char* name, int64_t n) { return get(name, n); }

// One check of a density record against the central differences of the
// energy in its input record, pairing each element with its partner (both
// displaced by h/2, the quotient halved when they differ) and comparing with
// the mean of the pair's analytic elements.
struct Check {
  const char* density;
  const char* input;
  int64_t e[4];
  int rank;
  // the partner of (p,q,r,s) in the input's symmetry
  void (*partner)(const int64_t x[4], int64_t y[4]);
};

int64_t position(const int64_t e[4], const int64_t x[4]) { return x[0] + e[0] * (x[1] + e[1] * (x[2] + e[2] * x[3])); }

double max_difference(const char* method, const Check& c) {
  const int64_t n = c.e[0] * c.e[1] * (c.rank == 4 ? c.e[2] * c.e[3] : 1);
  method_energy(method);
  const std::vector<double> analytic = record_closed_shell_doubles(c.density, n);
  std::vector<double> in = record_closed_shell_doubles(c.input, n);
  const double h = 1e-4;
  double worst = 0.0;
  int64_t x[4] = {0, 0, 0, 0};
  for (x[3] = 0; x[3] < (c.rank == 4 ? c.e[3] : 1); ++x[3])
    for (x[2] = 0; x[2] < (c.rank == 4 ? c.e[2] : 1); ++x[2])
      for (x[1] = 0; x[1] < c.e[1]; ++x[1])
        for (x[0] = 0; x[0] < c.e[0]; ++x[0]) {
          int64_t y[4] = {0, 0, 0, 0};
          c.partner(x, y);
          const int64_t p1 = position(c.e, x), p2 = position(c.e, y);
          if (p2 < p1) continue;  // visited with its partner
          const double v = in[p1];
          double E[2];
          for (int side = 0; side < 2; ++side) {
            in[p1] = in[p2] = v + (side == 0 ? 0.5 : -0.5) * h;
            put(c.input, in);
            E[side] = method_energy(method);
          }
          in[p1] = in[p2] = v;
          put(c.input, in);
          double d = E[0] / h - E[1] / h;
          if (p2 != p1) d *= 0.5;
          // The analytic pair enters through its mean.
          worst = std::max(worst, std::fabs(d - 0.5 * (analytic[p1] + analytic[p2])));
        }
  return worst;
}

void swap_two(const int64_t x[4], int64_t y[4]) { y[0] = x[1], y[1] = x[0]; }
void pair_vvoo(const int64_t x[4], int64_t y[4]) { y[0] = x[1], y[1] = x[0], y[2] = x[3], y[3] = x[2]; }
void pair_vooo(const int64_t x[4], int64_t y[4]) { y[0] = x[0], y[1] = x[3], y[2] = x[2], y[3] = x[1]; }
void pair_vvvo(const int64_t x[4], int64_t y[4]) { y[0] = x[2], y[1] = x[1], y[2] = x[0], y[3] = x[3]; }
void alone(const int64_t x[4], int64_t y[4]) { std::copy(x, x + 4, y); }

const Check kDooClosedShellDoubles{"ci_Doo", "ci_Foo", {kNo, kNo, 1, 1}, 2, swap_two};
const Check kDvvClosedShellDoubles{"ci_Dvv", "ci_Fvv", {kNv, kNv, 1, 1}, 2, swap_two};
const Check kDvo{"ci_Dvo", "ci_Fvo", {kNv, kNo, 1, 1}, 2, alone};
const Check kPvvooClosedShellDoubles{"ci_Pvvoo", "ci_Rvvoo", {kNv, kNv, kNo, kNo}, 4, pair_vvoo};
const Check kPvoooClosedShellDoubles{"ci_Pvooo", "ci_Rvooo", {kNv, kNo, kNo, kNo}, 4, pair_vooo};
const Check kPvvvoClosedShellDoubles{"ci_Pvvvo", "ci_Rvvvo", {kNv, kNv, kNv, kNo}, 4, pair_vvvo};

TEST(ClosedShellDoubles, DensitiesAreEnergyDerivatives) {
  basis_test::store_megabytes() = 256;
  WaterBlocks w;
  struct Case {
    const char* method;
    std::vector<const Check*> checks;
  };
  const Case cases[] = {
      {"CID", {&kDooClosedShellDoubles, &kDvvClosedShellDoubles, &kPvvooClosedShellDoubles}},
      {"CCD", {&kDooClosedShellDoubles, &kDvvClosedShellDoubles, &kPvvooClosedShellDoubles}},
      {"CCD1", {&kDooClosedShellDoubles, &kDvvClosedShellDoubles, &kPvvooClosedShellDoubles}},
      {"QCISD", {&kDooClosedShellDoubles, &kDvvClosedShellDoubles, &kDvo, &kPvvooClosedShellDoubles, &kPvoooClosedShellDoubles, &kPvvvoClosedShellDoubles}},
      {"CCSD", {&kDooClosedShellDoubles, &kDvvClosedShellDoubles, &kDvo, &kPvvooClosedShellDoubles, &kPvoooClosedShellDoubles, &kPvvvoClosedShellDoubles}},
      {"SCCD", {&kDooClosedShellDoubles, &kDvvClosedShellDoubles, &kPvvooClosedShellDoubles}},
      {"CCD4S", {&kDooClosedShellDoubles, &kDvvClosedShellDoubles, &kPvvooClosedShellDoubles, &kPvoooClosedShellDoubles, &kPvvvoClosedShellDoubles}},
  };
  for (const Case& c : cases)
    for (const Check* check : c.checks) EXPECT_LT(max_difference(c.method, *check), 1e-6) << c.method << " " << check->density;
}

TEST(ClosedShellDoubles, FlavoursOfOneMethodAgree) {
  basis_test::store_megabytes() = 256;
  WaterBlocks w;
  // Matrix-product kernels, and CCSD written with tau throughout.
  EXPECT_NEAR(method_energy("CID_MM"), method_energy("CID"), 1e-10);
  EXPECT_NEAR(method_energy("CCD_MM"), method_energy("CCD"), 1e-10);
  EXPECT_NEAR(method_energy("CCSD_1"), method_energy("CCSD"), 1e-10);
  // CCSD against its published STO-3G total.
  EXPECT_NEAR(w.escf + method_energy("CCSD"), -75.01228732232728, 1e-8);
  // The first printed E2 of CID and CCD is MP2 (canonical orbitals).
  double mp2 = NAN;
  printed([&] { gen_r_mp2("ci_Foo", "ci_Fvv", "ci_Rvvoo", "ci_Doo", "ci_Dvv", "ci_Pvvoo", &mp2, kNo, kNv); });
  for (const char* method : {"CID", "CCD", "CCD1"}) {
    std::string out;
    method_energy(method, &out);
    const size_t at = out.find(" E2=");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_NEAR(std::strtod(out.c_str() + at + 4, nullptr), mp2, 1e-8) << method;
  }
  // CCSD goes on after its test products: the lambda stage runs.
  std::string out;
  method_energy("CCSD", &out);
  EXPECT_NE(out.find("E12T12="), std::string::npos) << out;
  EXPECT_NE(out.find("\n E1(CCSD):\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("warning"), std::string::npos) << out;
}

// At its cap the loop gives no result: the run stops, naming the residual
// norm, the threshold and the iterations, and no energy is stored.
TEST(ClosedShellDoubles, CapStopsWithoutAnEnergy) {
  basis_test::store_megabytes() = 256;
  WaterBlocks w;
  // Threshold 0: only an exactly vanishing residual would stop the loop.
  double e = NAN;
  const std::string out = testing_support::fatal_output([&] {
    gen_r_qcisd("ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Roooo", "ci_Rvooo", "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo",
                "ci_Rvvvv", "ci_Tvo", "ci_Tvvoo", &e, kNo, kNv, 0.0);
  });
  const std::string tail = out.substr(out.size() > 400 ? out.size() - 400 : 0);
  EXPECT_NE(out.find("\n QCISD not converged: the residual norm is still "), std::string::npos) << tail;
  EXPECT_NE(out.find(", above 0.000e+00, after 256 iterations; no energy is reported\n"), std::string::npos) << tail;
  EXPECT_TRUE(std::isnan(e));
}

// No virtual orbitals: every driver stores 0 and writes empty records.
TEST(ClosedShellDoubles, EmptyVirtualSpaceStoresZero) {
  basis_test::store_megabytes() = 64;
  basis_test::ensure_runtime();
  const int64_t o = 3;
  const std::vector<int64_t> sizes = record_sizes(o, 0);
  for (int k = 0; k < kRRecordCount; ++k) rec_allocate(kNames[k], 8 * std::max<int64_t>(sizes[k], 1));
  struct Drop {
    ~Drop() {
      for (int k = kRRecordCount - 1; k >= 0; --k) rec_free(kNames[k]);
    }
  } drop;
  std::vector<double> foo(o * o, 0.0);
  for (int i = 0; i < o; ++i) foo[i * (o + 1)] = -1.0 - i;
  put("ci_Foo", foo);
  for (const char* method : {"CID", "CID_MM", "CCD", "CCD_MM", "SCCD", "CCD1", "CCD4S", "CCSD", "CCSD_1", "QCISD", "VQCISD", "VCCSD", "SCCSD"}) {
    double e[2] = {NAN, NAN};
    GenRestrictedArgs a = table_args(e);
    a.no = 3;
    a.nv = 0;
    printed([&] { gen_dispatch_restricted(a, method); });
    EXPECT_EQ(e[0], 0.0) << method;
    EXPECT_EQ(get("ci_Doo", o * o), std::vector<double>(o * o, 0.0)) << method;
  }
}

}  // namespace
}  // namespace kelvane
