// The DIIS amplitude iteration on water: energies against the reference
// values, the stored and AO-driven ladders, and the DIIS bookkeeping seen
// in the printed weights.
#include <sstream>

#include "correlation/amplitudes/amplitudes.h"
#include "correlation/residuals/tests/residual_test_support.h"

namespace kelvane {
namespace {

using namespace residual_test;
using testing_support::fatal_output;

AmplitudeIterationSettings settings_iterations(const Sizes& s, int32_t limit, int32_t depth, double reference) {
  AmplitudeIterationSettings a;
  a.No = s.No;
  a.Nv = s.Nv;
  a.iterations = limit;
  a.depth = depth;
  a.threshold = 1e-10;
  a.reference = reference;
  return a;
}

AmplitudeIterationResult run_iterations(ClosedAmplitudeMethod m, const Sizes& s, bool ao, const AmplitudeIterationSettings& a,
                             std::string* out = nullptr) {
  AmplitudeIterationResult r;
  const std::string text =
      printed([&] { r = cc_iterate_closed(m, ao ? nullptr : "ci.Rvvvv", "VNNNN", "Ca", s.N, s.Nc, ao ? 1 : 0, a); });
  if (out) *out = text;
  return r;
}

// The " diis:" lines of a run's output.
std::vector<std::string> diis_lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(" diis:", 0) == 0) lines.push_back(line);
  return lines;
}

struct MethodCase {
  ClosedAmplitudeMethod method;
  double total;  // water STO-3G, all electrons
};

class WaterIteration : public ::testing::TestWithParam<MethodCase> {};

// Both ladders converge to the reference energy and agree with each other.
TEST_P(WaterIteration, StoredAndAoLaddersGiveTheReferenceEnergy) {
  double reference = 0;
  const Sizes s = load_water("sto-3g.bas", 0, &reference);
  const AmplitudeIterationSettings a = settings_iterations(s, 100, 8, reference);
  const AmplitudeIterationResult stored = run_iterations(GetParam().method, s, false, a);
  const AmplitudeIterationResult ao = run_iterations(GetParam().method, s, true, a);
  EXPECT_TRUE(stored.converged);
  EXPECT_NEAR(stored.total, GetParam().total, 1e-8);
  EXPECT_NEAR(ao.total, stored.total, 1e-10);
  // The linear energy of the returned amplitudes is the energy.
  EXPECT_NEAR(stored.e1 + stored.e2, stored.E, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Methods, WaterIteration,
                         ::testing::Values(MethodCase{ClosedAmplitudeMethod::kCisd, -75.01170131547791},
                                           MethodCase{ClosedAmplitudeMethod::kCcsd, -75.01228732232728}));

// CCSD's spin split: 2 E(c)a + 2 E(c)aa + E(c)ab = E(c) at convergence.
TEST(WaterIterationSummary, CcsdSpinPartsAddUpToTheCorrelationEnergy) {
  double reference = 0;
  const Sizes s = load_water("sto-3g.bas", 0, &reference);
  std::string out;
  const AmplitudeIterationResult r = run_iterations(ClosedAmplitudeMethod::kCcsd, s, false, settings_iterations(s, 100, 5, reference), &out);
  auto value = [&](const char* key) {
    const size_t p = out.find(key);
    EXPECT_NE(p, std::string::npos) << key;
    return std::stod(out.substr(p + std::strlen(key)));
  };
  const double a = value(" E(c)a  ="), aa = value(" E(c)aa ="), ab = value(" E(c)ab =");
  EXPECT_NEAR(2 * a + 2 * aa + ab, r.E, 3e-10);
  EXPECT_NE(out.find(" E(CCSD) ="), std::string::npos);
  EXPECT_NE(out.find("\n\n CCSD:\n No= 5, Nv=  2, Nvo=   10, Nvvoo=      100\n"), std::string::npos);
}

// The first pass stores one pair with weight 1; with depth 5 the history
// fills to 5 and the weights come newest first; depth 1 is the plain
// iteration, which needs more passes.
TEST(WaterIterationDiis, WeightsAndDepth) {
  double reference = 0;
  const Sizes s = load_water("sto-3g.bas", 0, &reference);
  std::string out;
  const AmplitudeIterationResult five = run_iterations(ClosedAmplitudeMethod::kCcd, s, false, settings_iterations(s, 100, 5, reference), &out);
  const std::vector<std::string> lines = diis_lines(out);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], " diis:   1.00000");
  for (size_t k = 0; k < lines.size(); ++k) {
    std::istringstream in(lines[k].substr(6));
    double w = 0, sum = 0;
    size_t n = 0;
    while (in >> w) sum += w, ++n;
    EXPECT_EQ(n, std::min<size_t>(k + 1, 5));
    EXPECT_NEAR(sum, 1.0, 1e-4);
  }
  std::string plain_out;
  const AmplitudeIterationResult one =
      run_iterations(ClosedAmplitudeMethod::kCcd, s, false, settings_iterations(s, 200, 1, reference), &plain_out);
  for (const std::string& line : diis_lines(plain_out)) EXPECT_EQ(line, " diis:   1.00000");
  EXPECT_TRUE(one.converged);
  EXPECT_NEAR(one.total, five.total, 1e-9);
  EXPECT_GT(one.passes, five.passes);
}

// An iteration limit of 1 builds one residual of the first-order
// amplitudes, takes no step, and stops the run there with a message that
// names the residual norm and the limit, before any energy is printed; so
// do the other methods at their limit.
TEST(WaterIterationLimit, OnePassTakesNoStepAndGivesNoEnergy) {
  double reference = 0;
  const Sizes s = load_water("sto-3g.bas", 0, &reference);
  const std::string out = fatal_output(
      [&] { cc_iterate_closed(ClosedAmplitudeMethod::kCid, "ci.Rvvvv", "VNNNN", "Ca", s.N, s.Nc, 0,
                              settings_iterations(s, 1, 5, reference)); });
  EXPECT_EQ(out.find(" it.  1:"), std::string::npos) << out;
  EXPECT_TRUE(diis_lines(out).empty());
  EXPECT_NE(out.find("\n CID not converged: the residual norm is still "), std::string::npos) << out;
  EXPECT_NE(out.find(", above 1.000e-10, after 1 iterations; no energy is reported\n"), std::string::npos) << out;
  // The amplitudes are still the first-order ones, -K/D.
  const std::vector<double> T = get("ci.Tvvoo", s.vvoo()), K = get("ci.Rvvoo", s.vvoo());
  const std::vector<double> eo = get("ci.eo", s.No), ev = get("ci.ev", s.Nv);
  const int64_t p = 1 + s.Nv * (0 + s.Nv * (2 + s.No * 3));
  EXPECT_DOUBLE_EQ(T[p], -K[p] / (ev[1] + ev[0] - eo[2] - eo[3]));
  // No DIIS history record survives the call.
  EXPECT_EQ(rec_exists("ci.T2K"), 0);
  EXPECT_EQ(rec_exists("ci.G2K"), 0);
  for (const ClosedAmplitudeMethod m : {ClosedAmplitudeMethod::kCcd, ClosedAmplitudeMethod::kCisd,
                                        ClosedAmplitudeMethod::kCcsd, ClosedAmplitudeMethod::kCc2}) {
    const std::string text = fatal_output(
        [&] { cc_iterate_closed(m, "ci.Rvvvv", "VNNNN", "Ca", s.N, s.Nc, 0, settings_iterations(s, 2, 5, reference)); });
    EXPECT_NE(text.find(" not converged: the residual norm is still "), std::string::npos) << text;
    EXPECT_NE(text.find(", above 1.000e-10, after 2 iterations; no energy is reported\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(" E(C"), std::string::npos) << text;
  }
}

// Selects a scheme of the CCSD iterations for one scope.
struct CcsdScheme {
  explicit CcsdScheme(int32_t which) { cc_select_ccsd_scheme(which); }
  ~CcsdScheme() { cc_select_ccsd_scheme(0); }
};

// The response iterations at converged amplitudes (they feed the densities,
// not the energy): a limit of 1 returns the first-order start -Y/D with one
// warning; DIIS over 8 sets and the plain
// iteration (depth 1) reach the same Z, DIIS in fewer passes (the depth the
// caller asks for is that of the reference scheme; the quick one keeps 16
// where the store has room).
TEST(WaterResponse, FirstOrderStartAndDiisAgree) {
  const CcsdScheme pinned(1);
  double reference = 0;
  const Sizes s = load_water("sto-3g.bas", 0, &reference);
  for (const bool singles : {false, true}) {
    const ClosedAmplitudeMethod m = singles ? ClosedAmplitudeMethod::kCcsd : ClosedAmplitudeMethod::kCcd;
    run_iterations(m, s, false, settings_iterations(s, 100, 8, reference));
    const char* Y1 = singles ? "ci.Fvo" : nullptr;
    std::string out = printed([&] {
      cc_iterate_closed_response(singles, "ci.Rvvvv", "VNNNN", "Ca", s.N, s.Nc, 0, Y1, "ci.Rvvoo", 1,
                                 settings_iterations(s, 1, 8, reference));
    });
    const std::string name = singles ? "E1(CCSD)" : "E1(CCD)";
    EXPECT_NE(out.find(" warning: " + name + " is not converged after 1 iterations"), std::string::npos) << out;
    const std::vector<double> Z0 = get("ci.Zvvoo", s.vvoo()), K = get("ci.Rvvoo", s.vvoo());
    const std::vector<double> eo = get("ci.eo", s.No), ev = get("ci.ev", s.Nv);
    const int64_t p = 1 + s.Nv * (0 + s.Nv * (2 + s.No * 3));
    EXPECT_DOUBLE_EQ(Z0[p], -K[p] / (ev[1] + ev[0] - eo[2] - eo[3]));
    std::vector<double> Z[2];
    size_t passes[2] = {};
    for (const int32_t depth : {1, 8}) {
      out = printed([&] {
        cc_iterate_closed_response(singles, "ci.Rvvvv", "VNNNN", "Ca", s.N, s.Nc, 0, Y1, "ci.Rvvoo", 1,
                                   settings_iterations(s, 200, depth, reference));
      });
      EXPECT_EQ(out.find("warning"), std::string::npos) << out;
      const int k = depth == 1 ? 0 : 1;
      Z[k] = get("ci.Zvvoo", s.vvoo());
      for (size_t at = out.find(" it."); at != std::string::npos; at = out.find(" it.", at + 1)) ++passes[k];
    }
    EXPECT_LT(max_difference(Z[0], Z[1]), 1e-9) << name;
    EXPECT_LT(passes[1], passes[0]) << name;
    EXPECT_EQ(rec_exists("ci.T2K"), 0);
  }
}

// The two schemes of the CCSD iterations solve the same equations: the
// amplitude energies agree to 1e-10 and the response amplitudes (from the
// scaled start, the first-order one and the start on the CCSD source) to
// 1e-9, the quick scheme in fewer passes.  Water 6-31G, oxygen 1s frozen.
TEST(WaterCcsdSchemes, QuickSchemeReachesTheReferenceSolutionInFewerPasses) {
  double reference = 0;
  const Sizes s = load_water("6-31g.bas", 1, &reference);
  AmplitudeIterationResult r[2];
  std::vector<double> Z[2][3], Z1[2][3];
  size_t passes[2][3] = {};
  for (const int32_t scheme : {1, 2}) {
    const CcsdScheme pinned(scheme);
    const int k = scheme - 1;
    r[k] = run_iterations(ClosedAmplitudeMethod::kCcsd, s, false, settings_iterations(s, 100, 5, reference));
    for (const int32_t start : {kResponseScaledStart, kResponseFirstOrderStart, kResponseOnCcsdStart}) {
      const std::string out = printed([&] {
        cc_iterate_closed_response(1, "ci.Rvvvv", "VNNNN", "Ca", s.N, s.Nc, 0, "ci.Fvo", "ci.Rvvoo", start,
                                   settings_iterations(s, 100, 5, reference));
      });
      EXPECT_EQ(out.find("warning"), std::string::npos) << out;
      for (size_t at = out.find(" it."); at != std::string::npos; at = out.find(" it.", at + 1)) ++passes[k][start];
      Z[k][start] = get("ci.Zvvoo", s.vvoo());
      Z1[k][start] = get("ci.Zvo", int64_t{s.No} * s.Nv);
    }
  }
  EXPECT_TRUE(r[0].converged && r[1].converged);
  EXPECT_NEAR(r[1].total, r[0].total, 1e-10);
  EXPECT_LT(r[1].passes, r[0].passes);
  for (int start = 0; start < 3; ++start) {
    EXPECT_LT(max_difference(Z[1][start], Z[0][0]), 1e-9) << start;
    EXPECT_LT(max_difference(Z1[1][start], Z1[0][0]), 1e-9) << start;
    EXPECT_LT(passes[1][start], passes[0][start]) << start;
  }
  EXPECT_EQ(rec_exists("ci.T2K"), 0);
}

// A CCSD energy's quick threshold: the quick scheme stops there, in fewer
// passes of both iterations, with the energy within 1e-10 of the reference
// scheme's at the tight threshold; the reference scheme ignores it (the
// same passes and the same bits), and a quick threshold below the tight
// one does not tighten it.  Water 6-31G, oxygen 1s frozen.
TEST(WaterCcsdSchemes, QuickThresholdStopsOnlyTheQuickScheme) {
  double reference = 0;
  const Sizes s = load_water("6-31g.bas", 1, &reference);
  struct Run {
    AmplitudeIterationResult r;
    size_t response = 0;
  };
  const auto run = [&](int32_t scheme, double quick) {
    const CcsdScheme pinned(scheme);
    AmplitudeIterationSettings a = settings_iterations(s, 100, 5, reference);
    a.quick_threshold = quick;
    Run out;
    out.r = run_iterations(ClosedAmplitudeMethod::kCcsd, s, false, a);
    const std::string text = printed([&] {
      cc_iterate_closed_response(1, "ci.Rvvvv", "VNNNN", "Ca", s.N, s.Nc, 0, "ci.Fvo", "ci.Rvvoo",
                                 kResponseOnCcsdStart, a);
    });
    for (size_t at = text.find(" it."); at != std::string::npos; at = text.find(" it.", at + 1)) ++out.response;
    return out;
  };
  const Run tight = run(1, -1.0), ignored = run(1, 1e-8), quick = run(2, -1.0), loose = run(2, 1e-8),
            below = run(2, 1e-12);
  EXPECT_EQ(ignored.r.passes, tight.r.passes);
  EXPECT_EQ(ignored.response, tight.response);
  EXPECT_EQ(ignored.r.total, tight.r.total);
  EXPECT_TRUE(loose.r.converged);
  EXPECT_LE(loose.r.norm, 1e-8);
  EXPECT_GT(loose.r.norm, 1e-10);
  EXPECT_LT(loose.r.passes, quick.r.passes);
  EXPECT_LT(loose.response, quick.response);
  EXPECT_NEAR(loose.r.total, tight.r.total, 1e-10);
  EXPECT_EQ(below.r.passes, quick.r.passes);
  EXPECT_EQ(below.response, quick.response);
  EXPECT_EQ(rec_exists("ci.T2K"), 0);
}

// The quick scheme's deeper history is the default's choice: a depth the
// input gives ("$ci ndiis=", record "ci_ndiis_set") is kept.
TEST(WaterCcsdSchemes, QuickSchemeKeepsAGivenDepth) {
  double reference = 0;
  const Sizes s = load_water("sto-3g.bas", 0, &reference);
  const CcsdScheme pinned(2);
  size_t widest[2] = {};
  for (const bool given : {false, true}) {
    const int32_t one = 1;
    if (given) rec_write("ci_ndiis_set", 0, &one, 4);
    std::string out;
    const AmplitudeIterationResult r =
        run_iterations(ClosedAmplitudeMethod::kCcsd, s, false, settings_iterations(s, 100, 3, reference), &out);
    if (given) rec_free("ci_ndiis_set");
    EXPECT_TRUE(r.converged);
    for (const std::string& line : diis_lines(out)) {
      std::istringstream in(line.substr(6));
      size_t n = 0;
      for (double w = 0; in >> w;) ++n;
      widest[given ? 1 : 0] = std::max(widest[given ? 1 : 0], n);
    }
  }
  EXPECT_GT(widest[0], 3u);
  EXPECT_EQ(widest[1], 3u);
}

// A depth outside 1..8 and a limit below 1 are refused.
TEST(WaterIterationLimit, BadDepthOrLimitStops) {
  double reference = 0;
  const Sizes s = load_water("sto-3g.bas", 0, &reference);
  for (const auto& [limit, depth] : {std::pair{10, 0}, std::pair{10, 9}, std::pair{0, 5}}) {
    const std::string out = fatal_output([&] {
      cc_iterate_closed(ClosedAmplitudeMethod::kCcd, "ci.Rvvvv", "VNNNN", "Ca", s.N, s.Nc, 0,
                        settings_iterations(s, limit, depth, reference));
    });
    EXPECT_NE(out.find("out of range"), std::string::npos) << out;
  }
}

// A residual that is not a number stops the run with a message instead of
// iterating to the limit.
TEST(WaterIterationLimit, NonFiniteNormStops) {
  double reference = 0;
  const Sizes s = load_water("sto-3g.bas", 0, &reference);
  std::vector<double> K = get("ci.Rvvoo", s.vvoo());
  K[3] = std::nan("");
  put("ci.Rvvoo", K);
  const std::string out = fatal_output([&] {
    cc_iterate_closed(ClosedAmplitudeMethod::kCcd, "ci.Rvvvv", "VNNNN", "Ca", s.N, s.Nc, 0,
                      settings_iterations(s, 50, 5, reference));
  });
  EXPECT_NE(out.find("not a finite number in iteration 0"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

using namespace residual_test;

// Two electrons: CCD is CID and CCSD is CISD (both the full CI of H2).
TEST(H2Iteration, CoupledClusterEqualsCi) {
  double reference = 0;
  const Sizes s = load_molecule({{1, 0, 0, 0}, {1, 0, 0, 1.398397332839}}, 1, "cc-pvdz.bas", 0, &reference);
  AmplitudeIterationSettings a;
  a.No = s.No;
  a.Nv = s.Nv;
  a.iterations = 200;
  a.threshold = 1e-11;
  a.reference = reference;
  auto energy = [&](ClosedAmplitudeMethod m) {
    AmplitudeIterationResult r;
    printed([&] { r = cc_iterate_closed(m, "ci.Rvvvv", "VNNNN", "Ca", s.N, s.Nc, 0, a); });
    EXPECT_TRUE(r.converged);
    return r.E;
  };
  const double cid = energy(ClosedAmplitudeMethod::kCid), ccd = energy(ClosedAmplitudeMethod::kCcd);
  const double cisd = energy(ClosedAmplitudeMethod::kCisd), ccsd = energy(ClosedAmplitudeMethod::kCcsd);
  EXPECT_LT(ccsd, -0.03);
  EXPECT_NEAR(ccd, cid, 1e-10);
  EXPECT_NEAR(ccsd, cisd, 1e-10);
}

}  // namespace
}  // namespace kelvane
