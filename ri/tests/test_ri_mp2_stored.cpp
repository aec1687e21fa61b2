// RI-MP2 with orbital response on the stored three-centre integrals: the
// energy against a dense pair loop over the same (m|n n') values and inverse
// metric (closed shell, and an unrestricted run with equal spins), and on
// water the gradient from the rewritten "VMNN" against central differences
// and the relaxed dipole against the finite-field derivative.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ri/ri_gradient.h"
#include "ri/ri_mp2_cphf.h"
#include "ri/tests/ri_hf_test_support.h"
#include "ri/tests/ri_test_support.h"

namespace kelvane {
namespace {

// ---------------------------------------------------------------- synthetic system

struct StoredSystem {
  ri_test::System s;
  int64_t N, M, nn;
  std::vector<double> e;
  StoredSystem() : N(0), M(0), nn(0) {
    ri_test::ensure_runtime();
    N = s.N;
    M = s.M;
    nn = N * (N + 1) / 2;
    s.write_records("IMNN", "VMNN");
    s.write_metric("VMM");
    s.write_orbitals("Ca");
    s.write_orbitals("Cb");
    // one core level, two active occupied levels, the rest virtual
    e.resize(N);
    e[0] = -12.0;
    e[1] = -1.3;
    e[2] = -0.9;
    for (int64_t k = 3; k < N; ++k) e[k] = 0.2 + 0.15 * double(k);
    ri_test::put("ea", e.data(), 8 * N);
    ri_test::put("eb", e.data(), 8 * N);
    const std::vector<double> zero(std::max(nn, M * (M + 1) / 2), 0.0);
    for (const char* name : {"Da", "Db", "D", "W"}) ri_test::put(name, zero.data(), 8 * nn);
    ri_test::put("PMM", zero.data(), 8 * (M * (M + 1) / 2));
  }
  // The values of "VMNN" as written.
  std::vector<double> stored_values() const {
    int64_t count = 0;
    for (size_t sh = 0; sh < s.shells.size(); ++sh) {
      int64_t w = 0, a = 0;
      for (int32_t b : s.partners[sh]) w += s.offs1[b + 1] - s.offs1[b];
      for (int32_t f : s.fitlists[sh]) a += s.offs2[f + 1] - s.offs2[f];
      count += int64_t{s.shells[sh]} * w * a;
    }
    return ri_test::get("VMNN", count);
  }
  // (m|i a) of the dense tensor.
  double b(int64_t m, int64_t i, int64_t a) const {
    double v = 0;
    for (int64_t n = 0; n < N; ++n)
      for (int64_t q = 0; q < N; ++q) v += s.t(m, n, q) * s.C[i * N + n] * s.C[a * N + q];
    return v;
  }
  // The closed-shell second-order energy of the active orbitals 1, 2 (same
  // spin part returned in *same, one spin).
  double dense_energy(double* same) const {
    const int64_t No = 3, nv = N - No;
    std::vector<double> B(M * No * nv);
    for (int64_t m = 0; m < M; ++m)
      for (int64_t i = 1; i < No; ++i)
        for (int64_t a = 0; a < nv; ++a) B[(m * No + i) * nv + a] = b(m, i, No + a);
    auto iajb = [&](int64_t i, int64_t a, int64_t j, int64_t bb) {
      double v = 0;
      for (int64_t m = 0; m < M; ++m)
        for (int64_t p = 0; p < M; ++p) v += B[(m * No + i) * nv + a] * s.Vinv[m * M + p] * B[(p * No + j) * nv + bb];
      return v;
    };
    double e2 = 0, ss = 0;
    for (int64_t i = 1; i < No; ++i)
      for (int64_t j = 1; j < No; ++j)
        for (int64_t a = 0; a < nv; ++a)
          for (int64_t bb = 0; bb < nv; ++bb) {
            const double k = iajb(i, a, j, bb), x = iajb(i, bb, j, a);
            const double den = e[i] + e[j] - e[No + a] - e[No + bb];
            e2 += k * (2 * k - x) / den;
            ss += 0.5 * k * (k - x) / den;
          }
    *same = ss;
    return e2;
  }
};

double printed_value(const std::string& out, const std::string& key) {
  const size_t p = out.find(key);
  EXPECT_NE(p, std::string::npos) << key << "\n" << out;
  return p == std::string::npos ? 0.0 : std::stod(out.substr(p + key.size()));
}

TEST(RiMp2Stored, EnergyEqualsADensePairLoopForClosedAndEqualSpinUnrestricted) {
  StoredSystem x;
  double same = 0;
  const double e2 = x.dense_energy(&same);
  ASSERT_LT(e2, -1e-3);
  const std::vector<double> integrals = x.stored_values();
  for (int restricted : {1, 0}) {
    double energy = -5.0;
    const std::string out = ri_hf_test::printed_or_stop([&] {
      corr_rimp2_cphf("IMNN", "VMNN", "VMM", "PMM", "Ca", "Cb", "ea", "eb", "Da", "Db", "D", "W", &energy, 1, 2, 2,
                      int32_t(x.N), restricted, int32_t(x.M), 0, 1e-8, 1e-9);
    });
    EXPECT_NEAR(energy - (-5.0), e2, 1e-10) << out;
    EXPECT_NEAR(printed_value(out, " E2aa ="), same, 1e-8) << out;
    EXPECT_NE(out.find(" CPHF Equations:\n"), std::string::npos) << out;
    EXPECT_EQ(x.stored_values(), integrals);  // no gradient: the integrals stay
    if (restricted == 0) {
      const size_t aa = out.find(" E2aa ="), bb = out.find(" E2bb =");
      ASSERT_NE(bb, std::string::npos) << out;
      EXPECT_EQ(out.substr(aa + 7, out.find('\n', aa) - aa - 7), out.substr(bb + 7, out.find('\n', bb) - bb - 7));
    }
  }
  // With the gradient flag "VMNN" holds the gradient density instead.
  double energy = 0;
  ri_hf_test::printed_or_stop([&] {
    corr_rimp2_cphf("IMNN", "VMNN", "VMM", "PMM", "Ca", "Cb", "ea", "eb", "Da", "Db", "D", "W", &energy, 1, 2, 2,
                    int32_t(x.N), 1, int32_t(x.M), 1, 1e-8, 1e-9);
  });
  EXPECT_GT(ri_test::max_diff(x.stored_values(), integrals), 1e-6);
}

// ---------------------------------------------------------------- water

using namespace ri_hf_test;

struct WaterRun {
  double total = 0;
  std::string output;
  std::vector<double> gradient, density, moment;
};

// Stored-integral RI Hartree-Fock (frozen 1s), then RI-MP2 with orbital
// response; with `gradient` the analytic gradient from the rewritten "VMNN".
WaterRun run_water(const std::vector<TestAtom>& atoms, int gradient, const double* field = nullptr) {
  RiHfSystem s;
  WaterRun r;
  load_in_field(s, atoms, "cc-pvdz.bas", field, &r.moment);
  r.total = s.run(RiHfSystem::kStored, 5, 5, 1, 0, 1e-10).total;
  r.output = printed_or_stop([&] {
    corr_rimp2_cphf("IMNN", "VMNN", "VMM", "PMM", "Ca", "Cb", "ea", "eb", "Da", "Db", "D", "W", &r.total, 1, 4, 4,
                    s.n, 1, s.M, gradient, 1e-8, 1e-10);
  });
  r.density = get("D", int64_t{s.n} * (s.n + 1) / 2);
  if (gradient) r.gradient = s.gradient(RiHfSystem::kStored, 5, 5, 1);
  return r;
}

TEST(RiMp2Stored, WaterGradientMatchesCentralDifferences) {
  const std::vector<TestAtom> atoms = water();
  const WaterRun r = run_water(atoms, 1);
  ASSERT_EQ(r.output.find("warning"), std::string::npos) << r.output;
  double sum[3] = {0, 0, 0};
  for (size_t q = 0; q < r.gradient.size(); ++q) sum[q % 3] += r.gradient[q];
  for (double v : sum) EXPECT_NEAR(v, 0.0, 1e-9);
  const double h = 1e-3;
  for (int k : {1, 3, 4}) {
    double e[2];
    for (int side = 0; side < 2; ++side) {
      std::vector<TestAtom> a = atoms;
      double* x[3] = {&a[k / 3].x, &a[k / 3].y, &a[k / 3].z_coord};
      *x[k % 3] += side == 0 ? h : -h;
      e[side] = run_water(a, 0).total;
    }
    EXPECT_NEAR(r.gradient[k], (e[0] - e[1]) / (2 * h), 2e-6) << "coordinate " << k;
  }
}

TEST(RiMp2Stored, RelaxedDipoleIsTheFieldDerivativeOfTheEnergy) {
  const double zero = 0.0, f = 5e-4, minus = -f;
  const WaterRun r = run_water(water(), 0, &zero);
  const int64_t N = std::lround((std::sqrt(8.0 * double(r.density.size()) + 1.0) - 1.0) / 2.0);
  double trace = 0;
  for (int64_t i = 0, k = 0; i < N; ++i)
    for (int64_t j = 0; j <= i; ++j, ++k) trace += (i == j ? 1.0 : 2.0) * r.density[k] * r.moment[k];
  const double ep = run_water(water(), 0, &f).total, em = run_water(water(), 0, &minus).total;
  EXPECT_NEAR((ep - em) / (2 * f), trace, 1e-6);
  EXPECT_GT(std::fabs(trace), 0.1);
}

}  // namespace
}  // namespace kelvane
