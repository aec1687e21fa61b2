// RI-MP2 with orbital response: the analytic gradient from the relaxed
// densities against central differences of the energy (closed shell and
// unrestricted, all electrons and frozen core), the energy lines, and the
// dense kernels of the relaxed densities against their element formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ri/ri_mp2_contractions.h"
#include "ri/ri_mp2_cphf.h"
#include "integrals/drivers/ri_records.h"
#include "integrals/drivers/ri_transform.h"
#include "ri/ri_mp2_density.h"
#include "ri/tests/ri_hf_test_support.h"

namespace kelvane {
namespace {

using namespace ri_hf_test;

struct CaseRiMp2Response {
  const char* name;
  std::vector<TestAtom> atoms;
  int na, nb, restricted, nc;
};

const RiMp2Records kRecords{"Molecule", "Basis", "Basis2", "Kpr", "Krr", "VMM", "PMM", "dJ", "Ca", "Cb", "ea",
                            "eb", "Da", "Db", "D", "W", "DJ"};

struct Mp2Run {
  double scf = 0, total = 0;
  std::string output;
  std::vector<double> gradient;
  std::vector<double> density, moment;  // "D"; with a perturbation, the Y moment matrix
};

// Integral-direct RI Hartree-Fock, then RI-MP2 with orbital response (and
// with `gradient` the analytic gradient). With `perturbation` the core
// Hamiltonian gains that multiple of the Y moment matrix (a field along y).
Mp2Run run_mp2(const CaseRiMp2Response& c, const std::vector<TestAtom>& atoms, int gradient, const char* library,
               double response_threshold = 1e-10, const double* perturbation = nullptr) {
  RiHfSystem s;
  Mp2Run r;
  load_in_field(s, atoms, library, perturbation, &r.moment);
  r.scf = s.run(RiHfSystem::kDirect, c.na, c.nb, c.restricted, 0, 1e-10).total;
  r.total = r.scf;
  r.output = printed_or_stop([&] {
    ri_mp2_cphf(kRecords, &r.total, c.nc, c.na - c.nc, c.nb - c.nc, s.n, c.restricted, s.M, 0, gradient, 1e-14,
                1e-8, response_threshold);
  });
  r.density = get("D", int64_t{s.n} * (s.n + 1) / 2);
  if (gradient) {
    const double field[3] = {0, 0, 0};
    RiGradientRecords g{"Molecule", "Basis", "Basis2", nullptr, "D", "W", "Gradient", "PMM", field, 0, 1e-14};
    printed([&] {
      ri_gradient_direct(g, "dJ", "DJ", 2, "Kpr", "Krr", "VmnoA", "Ca", c.na, c.restricted ? nullptr : "VmnoB", "Cb",
                         c.nb);
      if (!c.restricted) rec_free("VmnoB");
      rec_free("VmnoA");
    });
    r.gradient = get("Gradient", 3 * int64_t{s.atoms});
  }
  return r;
}

void check_gradient(const CaseRiMp2Response& c, int k, const char* library) {
  const Mp2Run r = run_mp2(c, c.atoms, 1, library);
  ASSERT_EQ(r.output.find("warning"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(" CPHF Equations:\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(" subspace  1: g = "), std::string::npos) << r.output;
  double sum[3] = {0, 0, 0};
  for (size_t q = 0; q < r.gradient.size(); ++q) sum[q % 3] += r.gradient[q];
  for (double v : sum) EXPECT_NEAR(v, 0.0, 1e-9) << c.name;
  const double h = 1e-3;
  double e[2];
  for (int side = 0; side < 2; ++side) {
    std::vector<TestAtom> a = c.atoms;
    double* x[3] = {&a[k / 3].x, &a[k / 3].y, &a[k / 3].z_coord};
    *x[k % 3] += side == 0 ? h : -h;
    e[side] = run_mp2(c, a, 0, library).total;
  }
  EXPECT_NEAR(r.gradient[k], (e[0] - e[1]) / (2 * h), 1e-6) << c.name << " coordinate " << k;
}

TEST(RiMp2Response, ClosedShellGradientMatchesCentralDifferences) {
  check_gradient({"water all electrons", water(), 5, 5, 1, 0}, 4, "cc-pvdz.bas");
  check_gradient({"water frozen core", water(), 5, 5, 1, 1}, 1, "cc-pvdz.bas");
}

TEST(RiMp2Response, UnrestrictedGradientMatchesCentralDifferences) {
  check_gradient({"OH all electrons", hydroxyl(), 5, 4, 0, 0}, 5, "cc-pvdz.bas");
  check_gradient({"OH frozen core", hydroxyl(), 5, 4, 0, 1}, 4, "cc-pvdz.bas");
}

// The relaxed density is the derivative of the energy: a field of +-5e-4 au
// along y (the dipole axis of this water) changes the energy by Tr(D Y) to
// first order, so the RI-MP2 dipole equals -dE/dF.
TEST(RiMp2Response, RelaxedDensityIsTheFieldDerivativeOfTheEnergy) {
  const CaseRiMp2Response c{"water frozen core", water(), 5, 5, 1, 1};
  const double zero = 0.0, f = 5e-4, minus = -f;
  const Mp2Run r = run_mp2(c, c.atoms, 0, "cc-pvdz.bas", 1e-10, &zero);
  const int64_t N = std::lround((std::sqrt(8.0 * double(r.density.size()) + 1.0) - 1.0) / 2.0);
  double trace = 0;
  for (int64_t i = 0, k = 0; i < N; ++i)
    for (int64_t j = 0; j <= i; ++j, ++k) trace += (i == j ? 1.0 : 2.0) * r.density[k] * r.moment[k];
  const double ep = run_mp2(c, c.atoms, 0, "cc-pvdz.bas", 1e-10, &f).total;
  const double em = run_mp2(c, c.atoms, 0, "cc-pvdz.bas", 1e-10, &minus).total;
  EXPECT_NEAR((ep - em) / (2 * f), trace, 2e-6);
  EXPECT_GT(std::fabs(trace), 0.1);
}

// The subspace holds 25 vectors: a response that has not converged by then
// says so; a right-hand side already below the threshold gives the
// diagonal solution without iterations.
TEST(RiMp2Response, TheSubspaceLimitWarnsAndASmallRightHandSideNeedsNoIterations) {
  const CaseRiMp2Response c{"water", water(), 5, 5, 1, 1};
  const Mp2Run limit = run_mp2(c, c.atoms, 0, "cc-pvdz.bas", 0.0);
  EXPECT_NE(limit.output.find(" subspace 24: g = "), std::string::npos) << limit.output;
  EXPECT_EQ(limit.output.find(" subspace 25"), std::string::npos) << limit.output;
  EXPECT_NE(limit.output.find(" warning: the RI-MP2 orbital response stopped after 24 passes"), std::string::npos)
      << limit.output;
  const Mp2Run none = run_mp2(c, c.atoms, 0, "cc-pvdz.bas", 1e3);
  EXPECT_NE(none.output.find(" CPHF Equations:\n"), std::string::npos) << none.output;
  EXPECT_EQ(none.output.find(" subspace "), std::string::npos) << none.output;
  EXPECT_EQ(none.output.find("warning"), std::string::npos) << none.output;
  EXPECT_NEAR(none.total, limit.total, 1e-12);  // the energy does not depend on the response
}

// The exchange-type gradient density of a pool that holds one orbital slab
// (batches of one orbital) equals the one of a single batch.
TEST(RiMp2Response, GradientDensityWithOneOrbitalPerBatch) {
  RiHfSystem s;
  s.load(water(), "cc-pvdz.bas");
  s.run(RiHfSystem::kStored, 5, 5, 1, 0, 1e-8);
  const int64_t N = s.n, M = s.M, nn = N * (N + 1) / 2, mm = M * (M + 1) / 2;
  ri_transform_mnn_to_mno("tVmno", "IMNN", "VMNN", "Ca", 0, 5, 1);
  for (const char* name : {"tDa", "tDb"}) declare(name, nn);
  put("tDa", random_values(nn, 41));
  put("tDb", random_values(nn, 42));
  declare("tPMM", mm);
  std::vector<double> out[2], pmm[2];
  for (int k = 0; k < 2; ++k) {
    put("tPMM", std::vector<double>(mm, 0.0));
    void* filler = nullptr;
    if (k == 1) {
      // What the kernel takes before its slabs, and one and a half slabs.
      const int64_t before = 8 * (M * M + mm + 2 * nn + N * N + N * M + N * M + 5 * M) + 8 * 3 * N * M / 2 + 4096;
      int64_t free_bytes = 0;
      mem_hook(&free_bytes, 0, 'm');
      filler = mem_take<char>(free_bytes - before);
    }
    const char* name = k == 0 ? "tOut1" : "tOut2";
    ri_exchange_gradient_density("tDa", "tDb", name, "tVmno", "tPMM", "VMM", 5, 0);
    if (filler != nullptr) mem_release(filler);
    RiHead h(name);
    out[k].assign(5 * h.t * M, 0.0);
    std::vector<double> block(5 * M);
    ri_fill_slabs(out[k].data(), name, h, block.data(), 5, 0, 5);
    h.release();
    pmm[k] = get("tPMM", mm);
  }
  for (size_t i = 0; i < out[0].size(); ++i)
    if (!(std::fabs(out[0][i] - out[1][i]) <= 1e-13 * (1 + std::fabs(out[0][i])))) {
      ADD_FAILURE() << "value " << i << ": " << out[0][i] << " " << out[1][i];
      break;
    }
  for (int64_t i = 0; i < mm; ++i) EXPECT_NEAR(pmm[1][i], pmm[0][i], 1e-13);
  for (const char* name : {"tOut2", "tOut1", "tPMM", "tDb", "tDa", "tVmno"}) rec_free(name);
}

// A small MO problem: N = 7 orbitals, one core, two active occupied (a
// degenerate pair), four virtual (a degenerate pair), random coefficients
// and Y (zero core column), the pair-loop diagonal.
struct Dense {
  int N = 7, nc = 1, na = 2, No = 3, nv = 4;
  std::vector<double> C, Y, e{-20.0, -1.0, -1.0, 0.3, 0.5, 0.5, 0.9}, d;
  Dense() {
    fresh_store();
    C = random_values(N * N, 21);
    Y = random_values(N * N, 22);
    for (int mu = 0; mu < N; ++mu) Y[mu] = 0.0;  // row 0 = column of the core orbital
    d = random_values(N, 23);
    for (const char* name : {"tC", "tY", "te", "td"}) declare(name, N * N);
    put("tC", C);
    put("tY", Y);
    put("te", e);
    put("td", d);
    for (const char* name : {"tD", "tW"}) declare(name, N * (N + 1) / 2);
    declare("tZ", 2 * No * nv);
  }
  ~Dense() {
    for (const char* name : {"tZ", "tW", "tD", "td", "te", "tY", "tC"}) rec_free(name);
  }
  double L(int x, int y, double s) const {
    double v = 0;
    for (int mu = 0; mu < N; ++mu) v += C[x * N + mu] * Y[y * N + mu];
    return s * v;
  }
};

TEST(RiMp2Density, RelaxedDensityTermsFollowTheElementFormulas) {
  Dense t;
  const double s = 0.5, gap = 1e-8;
  const int off = t.No * t.nv;  // the block of the second spin
  ri_mp2_relaxed_density_terms("tD", "tW", "tZ", "tY", "td", "tC", "te", s, gap, t.N, t.nc, t.na, off);
  const std::vector<double> D = get("tD", t.N * (t.N + 1) / 2), W = get("tW", t.N * (t.N + 1) / 2),
                            Z = get("tZ", off, off);
  auto cls = [&](int x) { return x < t.nc ? 0 : x < t.No ? 1 : 2; };
  for (int x = 0; x < t.N; ++x)
    for (int y = 0; y <= x; ++y) {
      const double lxy = t.L(x, y, s), lyx = t.L(y, x, s), g = t.e[y] - t.e[x];
      double d = 0, w = 0;
      if (cls(x) == cls(y) && cls(x) > 0) {
        d = x == y ? s * t.d[x] : std::fabs(g) > gap ? (lxy - lyx) / (2 * g) : 0.0;
        w = -(lxy + lyx) / 4;
      } else if (cls(x) == 1 && cls(y) == 0) {
        d = lyx / (2 * (t.e[x] - t.e[y]));
        w = -lyx / 4;
      } else if (cls(x) == 2 && cls(y) < 2) {
        w = -lyx / 2;
      }
      EXPECT_NEAR(packed(D, x, y), d, 1e-13) << x << " " << y;
      EXPECT_NEAR(packed(W, x, y), w, 1e-13) << x << " " << y;
    }
  // The degenerate pairs: no density element, the energy-weighted one kept.
  EXPECT_EQ(packed(D, 2, 1), 0.0);
  EXPECT_EQ(packed(D, 5, 4), 0.0);
  EXPECT_NE(packed(W, 5, 4), 0.0);
  for (int i = 0; i < t.No; ++i)
    for (int a = 0; a < t.nv; ++a) {
      const double z = i < t.nc ? t.L(i, t.No + a, s) / 2 : (t.L(i, t.No + a, s) - t.L(t.No + a, i, s)) / 2;
      EXPECT_NEAR(Z[i * t.nv + a], z, 1e-13);
    }
}

// A core level within the gap threshold of an active level is refused
// instead of dividing by the gap.
TEST(RiMp2Density, ACoreLevelNextToAnActiveLevelIsRefused) {
  Dense t;
  put("te", std::vector<double>{-1.0, -1.0, -0.5, 0.3, 0.5, 0.6, 0.9});
  const std::string out = testing_support::fatal_output(
      [&] { ri_mp2_relaxed_density_terms("tD", "tW", "tZ", "tY", "td", "tC", "te", 0.5, 1e-8, t.N, 1, 2, 0); });
  EXPECT_NE(out.find("frozen-core response is not defined"), std::string::npos) << out;
}

// The relax step, then the orbital-basis densities: the occupation and the
// response block enter D and W; D_spin = C D C^T, D_scf the SCF density.
TEST(RiMp2Density, RelaxedAndFinalDensities) {
  Dense t;
  const int nn = t.N * (t.N + 1) / 2;
  std::vector<double> D0 = random_values(nn, 31), W0 = random_values(nn, 32), X = random_values(t.No * t.nv, 33);
  put("tD", D0);
  put("tW", W0);
  put("tZ", X, 2);
  ri_mp2_relax_density("tD", "tW", "tZ", "te", t.N, t.No, 2);
  const std::vector<double> D = get("tD", nn), W = get("tW", nn);
  for (int x = 0; x < t.N; ++x)
    for (int y = 0; y <= x; ++y) {
      double d = packed(D0, x, y);
      const bool xo = x < t.No, yo = y < t.No;
      if (!xo && yo) d = -X[y * t.nv + x - t.No];
      if (x == y && xo) d += 1.0;
      const double w = packed(W0, x, y) - (xo == yo ? (t.e[x] + t.e[y]) / 2 : t.e[y]) * d;
      EXPECT_NEAR(packed(D, x, y), d, 1e-13);
      EXPECT_NEAR(packed(W, x, y), w, 1e-13);
    }
  for (const char* name : {"tS", "tT", "tS0", "tT0"}) declare(name, nn);
  put("tT", std::vector<double>(nn, 1.0));
  ri_mp2_final_densities("tD", "tS", "tT", "tS0", "tT0", "tC", 2.0, t.N, t.No, 1);
  const std::vector<double> S = get("tS", nn), T = get("tT", nn), S0 = get("tS0", nn);
  for (int mu = 0; mu < t.N; ++mu)
    for (int nu = 0; nu <= mu; ++nu) {
      double v = 0, v0 = 0;
      for (int x = 0; x < t.N; ++x) {
        for (int y = 0; y < t.N; ++y) v += t.C[x * t.N + mu] * packed(D, x, y) * t.C[y * t.N + nu];
        if (x < t.No) v0 += t.C[x * t.N + mu] * t.C[x * t.N + nu];
      }
      EXPECT_NEAR(packed(S, mu, nu), v, 1e-12);
      EXPECT_NEAR(packed(T, mu, nu), 1.0 + 2 * v, 1e-12);
      EXPECT_NEAR(packed(S0, mu, nu), v0, 1e-12);
    }
  for (const char* name : {"tT0", "tS0", "tT", "tS"}) rec_free(name);
}

}  // namespace
}  // namespace kelvane

