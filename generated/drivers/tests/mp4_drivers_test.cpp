// The fourth-order partition through the three front ends in STO-3G: the
// spin-orbital (factorised and explicit quadruples), alpha/beta and
// closed-shell flavours print the same partition line by line for water,
// with canonical orbitals and with an occupied and a virtual orbital mixed
// (a non-zero Fvo block, so that first-order singles enter every order),
// and the spin-orbital and alpha/beta flavours agree for the hydroxyl
// radical (UHF). The printed spin cases of the triples add up to E(4)3.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "generated/drivers/perturbation.h"
#include "generated/setup/front_ends.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using gen_test::pool_query;
using gradient_test::get;
using gradient_test::put;
using testing_support::printed;

constexpr int kKeys = 12;
const char* const kKey[kKeys] = {" E(2)1=", " E(2)2=", " E(2) =", " E(3)1=", " E(3)2=", " E(3) =",
                                 " E(4)1=", " E(4)2=", " E(4)3=", " E(4)4=", " E(4)r=", " E(4) ="};
enum { kE21, kE22, kE2, kE31, kE32, kE3, kE41, kE42, kE43, kE44, kE4r, kE4 };

double value_after_mp4_drivers(const std::string& out, const std::string& key) {
  const size_t at = out.find(key);
  return at == std::string::npos ? NAN : std::strtod(out.c_str() + at + key.size(), nullptr);
}

struct Partition {
  double line[kKeys];
  double cell;
  std::string out;
};

Partition parse_mp4_drivers(const std::string& out, double cell) {
  Partition p{};
  for (int k = 0; k < kKeys; ++k) p.line[k] = value_after_mp4_drivers(out, kKey[k]);
  p.cell = cell;
  p.out = out;
  return p;
}

// One flavour through its front end: 'r', 's', 'n' (spin orbitals, explicit
// quadruples) or 'u'; the pool is back at its level afterwards.
Partition run_mp4_drivers(char flavour, int n, int nf, int noa, int nob) {
  const int64_t free_before = pool_query('m');
  double cell[2] = {7.0, 7.0};
  const std::string out = printed([&] {
    if (flavour == 'r')
      gen_run_restricted("Ca", "ea", "S", "Fa", "VNNNN", nullptr, "FJ", "MP4", cell, 3, n, nf, noa, 1, 0);
    else if (flavour == 'u')
      gen_run_unrestricted("Ca", "Cb", "Fa", "Fb", "VNNNN", "MP4", n, nf, noa, nob, 1, 0, cell);
    else
      gen_run_spin_orbital("Ca", "Cb", "Fa", "Fb", "VNNNN", flavour == 'n' ? "MP4_N8" : "MP4", n, nf, noa, nob, 1,
                           0, cell);
  });
  EXPECT_EQ(pool_query('m'), free_before) << flavour;
  return parse_mp4_drivers(out, cell[0]);
}

void expect_same_partition(const Partition& a, const Partition& b, const char* what) {
  for (int k = 0; k < kKeys; ++k) {
    ASSERT_FALSE(std::isnan(b.line[k])) << what << kKey[k] << "\n" << b.out;
    EXPECT_NEAR(a.line[k], b.line[k], 1.5e-10) << what << kKey[k];  // printed to 1e-10
  }
  EXPECT_NEAR(a.cell, b.cell, 1e-10) << what;
}

// Every value printed after `key`, in order.
std::vector<double> values_after_mp4_drivers(const std::string& out, const std::string& key) {
  std::vector<double> v;
  for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1))
    v.push_back(std::strtod(out.c_str() + at + key.size(), nullptr));
  return v;
}

// The stored energy is the sum of the three printed order totals, E(4) holds
// its renormalisation term, and the triples' spin cases add up to E(4)3.
void expect_consistent(const Partition& p, char flavour) {
  EXPECT_NEAR(p.cell, p.line[kE2] + p.line[kE3] + p.line[kE4], 3e-10) << flavour;
  EXPECT_NEAR(p.line[kE2], p.line[kE21] + p.line[kE22], 2e-10) << flavour;
  EXPECT_NEAR(p.line[kE3], p.line[kE31] + p.line[kE32], 2e-10) << flavour;
  EXPECT_NEAR(p.line[kE4], p.line[kE41] + p.line[kE42] + p.line[kE43] + p.line[kE44] + p.line[kE4r], 4e-10)
      << flavour;
  if (flavour == 'u') {
    double sum = 0.0;
    for (const char* key : {"Eaaa=", "Ebbb=", "Eaab=", "Eabb="}) {
      const std::vector<double> v = values_after_mp4_drivers(p.out, key);
      ASSERT_EQ(v.size(), 1u) << key;
      sum += v[0];
    }
    EXPECT_NEAR(sum, p.line[kE43], 2e-10);
  } else if (flavour == 'r') {
    const std::vector<double> aaa = values_after_mp4_drivers(p.out, "Eaaa="), aab = values_after_mp4_drivers(p.out, "Eaab=");
    ASSERT_EQ(aaa.size(), 1u);
    ASSERT_EQ(aab.size(), 1u);
    EXPECT_NEAR(2 * (aaa[0] + aab[0]), p.line[kE43], 3e-8);  // spin cases printed to 1e-8
  } else {
    EXPECT_EQ(p.out.find("Eaaa="), std::string::npos);  // the spin-orbital kernel prints nothing
  }
}

// Mixes orbitals p and q of "Ca" by a rotation through `angle`; "Cb" the same.
void rotate_mp4_drivers(int n, int p, int q, double angle) {
  std::vector<double> C = get("Ca", int64_t{n} * n);
  const double c = std::cos(angle), s = std::sin(angle);
  for (int mu = 0; mu < n; ++mu) {
    const double x = C[p * n + mu], y = C[q * n + mu];
    C[p * n + mu] = c * x - s * y;
    C[q * n + mu] = s * x + c * y;
  }
  put("Ca", C);
  put("Cb", C);
}

TEST(Mp4Drivers, WaterFlavoursPrintOnePartition) {
  gradient_test::System system;
  system.load(gradient_test::water());
  const int n = system.n;
  system.scf(5, 5, 1);
  put("Cb", get("Ca", int64_t{n} * n));
  put("Fb", get("Fa", system.np));

  struct Case {
    int nf;
    double angle;  // mixing of the highest occupied and lowest virtual orbital
  };
  for (const Case c : {Case{0, 0.0}, Case{1, 0.0}, Case{1, 0.15}}) {
    if (c.angle != 0.0) rotate_mp4_drivers(n, 4, 5, c.angle);
    const int no = 5 - c.nf;
    const Partition r = run_mp4_drivers('r', n, c.nf, no, no), s = run_mp4_drivers('s', n, c.nf, no, no), s8 = run_mp4_drivers('n', n, c.nf, no, no),
                    u = run_mp4_drivers('u', n, c.nf, no, no);
    SCOPED_TRACE(testing::Message() << "core " << c.nf << ", angle " << c.angle);
    EXPECT_LT(r.line[kE2], -0.01);
    EXPECT_LT(r.line[kE43], -1e-6);
    expect_same_partition(r, s, "S_");
    expect_same_partition(r, s8, "S_ explicit quadruples");
    expect_same_partition(r, u, "U_");
    for (const Partition* p : {&r, &s, &u}) expect_consistent(*p, p == &r ? 'r' : p == &s ? 's' : 'u');
    if (c.angle == 0.0) {
      EXPECT_NEAR(r.line[kE21], 0.0, 1e-10);
      EXPECT_NEAR(r.line[kE31], 0.0, 1e-10);
    } else {
      EXPECT_GT(std::fabs(r.line[kE21]), 1e-4);
    }
    EXPECT_LT(r.line[kE41], -1e-6);  // the doubles reach the singles in second order
  }
}

TEST(Mp4Drivers, HydroxylSpinOrbitalAndAlphaBetaAgree) {
  basis_test::store_megabytes() = 256;
  gradient_test::System system;
  system.load({{8, 0, 0, 0}, {1, 0, 0, 1.832467423856}}, 1, "sto-3g.bas");
  const int n = system.n;
  system.scf(5, 4, 0);
  for (int nf : {0, 1}) {
    const Partition s = run_mp4_drivers('s', n, nf, 5 - nf, 4 - nf), s8 = run_mp4_drivers('n', n, nf, 5 - nf, 4 - nf),
                    u = run_mp4_drivers('u', n, nf, 5 - nf, 4 - nf);
    SCOPED_TRACE(testing::Message() << "core " << nf);
    expect_same_partition(s, u, "U_");
    expect_same_partition(s, s8, "S_ explicit quadruples");
    expect_consistent(u, 'u');
    // One alpha and two beta virtuals: of the four spin cases only Eabb has
    // three distinct virtual orbitals.
    const std::vector<double> eabb = values_after_mp4_drivers(u.out, "Eabb=");
    ASSERT_EQ(eabb.size(), 1u);
    EXPECT_LT(eabb[0], -1e-8);
    for (const char* key : {"Eaaa=", "Ebbb=", "Eaab="}) EXPECT_EQ(values_after_mp4_drivers(u.out, key), std::vector<double>{0.0});
  }
}

// No virtual orbitals: every array but the occupied blocks is empty, every
// printed piece is zero, the stored energy is zero, the closed-shell
// densities are written as zeros and the pool is back at its level.
TEST(Mp4Drivers, NoVirtualOrbitalsGiveZero) {
  basis_test::store_megabytes() = 64;
  scf_test::fresh_store();
  // The shared pool: a smaller one made here would be the one the other
  // tests of the program find.
  block_fixture::ensure_pool();
  const int no = 2;
  const std::vector<double> foo = {-1.0, 0.1, 0.1, -0.7}, oooo(16, 0.3);
  put("ci_Foo", foo);
  put("ci_Roooo", oooo);
  put("ci_Doo", std::vector<double>(4, 5.0));
  put("ci_Poooo", std::vector<double>(16, 5.0));
  const char* u_names[27] = {"ci_Foo", "ci_Foo", nullptr, nullptr, nullptr, nullptr, "ci_Roooo", "ci_Roooo",
                             "ci_Roooo"};
  for (int flavour = 0; flavour < 4; ++flavour) {
    const int64_t free_before = pool_query('m');
    double e = 7.0;
    const std::string out = printed([&] {
      if (flavour == 0)
        gen_s_mp4("ci_Foo", "-", "-", "ci_Roooo", "-", "-", "-", "-", "-", &e, no, 0);
      else if (flavour == 1)
        gen_s_mp4_n8("ci_Foo", "-", "-", "ci_Roooo", "-", "-", "-", "-", "-", &e, no, 0);
      else if (flavour == 2)
        gen_u_mp4(u_names, &e, no, no, 0, 0);
      else
        gen_r_mp4("ci_Foo", "-", "-", "ci_Roooo", "-", "-", "-", "-", "-", "ci_Doo", "-", "-", "ci_Poooo", "-", "-",
                  "-", "-", "-", &e, no, 0);
    });
    EXPECT_EQ(pool_query('m'), free_before) << flavour;
    EXPECT_EQ(e, 0.0) << flavour;
    const Partition p = parse_mp4_drivers(out, e);
    for (int k = 0; k < kKeys; ++k) EXPECT_EQ(p.line[k], 0.0) << flavour << kKey[k] << "\n" << out;
  }
  EXPECT_EQ(get("ci_Doo", 4), std::vector<double>(4, 0.0));
  EXPECT_EQ(get("ci_Poooo", 16), std::vector<double>(16, 0.0));
}

}  // namespace
}  // namespace kelvane
