// The open-shell driver from the SCF records alone: UCCSD, UCCSD(T) and
// UCCSD[T] of the hydroxyl radical (cc-pVDZ, UHF) against two independent
// programs, and water with an unrestricted reference against the
// closed-shell driver; the record store is left as found.
#include <algorithm>
#include <sstream>
#include <tuple>

#include "correlation/amplitudes/amplitudes.h"
#include "correlation/integral_transform.h"
#include "correlation/residuals/tests/residual_test_support.h"

namespace kelvane {
namespace {

using namespace residual_test;

// The UHF of a molecule (na alpha, nb beta electrons, restrict 0); returns
// the basis size and the SCF energy in *reference.
int uhf(const std::vector<basis_test::TestAtom>& atoms, const char* library, int na, int nb, double* reference) {
  double nuclear = 0.0, e1, ej, ek;
  const int n = scf_test::load_hf_system(atoms, library, &nuclear);
  printed([&] {
    scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                  "scfZ", reference, &e1, &ej, &ek, &nuclear, na, nb, n, 0, 0, 1e-11, 200);
  });
  return n;
}

AmplitudeIterationSettings settings(double reference) {
  AmplitudeIterationSettings s;
  s.iterations = 100;
  s.threshold = 1e-10;
  s.reference = reference;
  return s;
}

struct OpenCase {
  const char* theory;
  int32_t Nc, v4;
  double total;
};

class HydroxylDriver : public ::testing::TestWithParam<OpenCase> {};

TEST_P(HydroxylDriver, MatchesReferenceAndLeavesNoRecord) {
  const OpenCase& c = GetParam();
  double reference = 0.0;
  const int n = uhf({{8, 0, 0, 0}, {1, 0, 0, 1.832467423856}}, "cc-pvdz.bas", 5, 4, &reference);
  OpenAmplitudeMethod method{};
  ASSERT_TRUE(cc_open_method_from_name(c.theory, &method));
  AmplitudeIterationResult r;
  const std::string out = printed([&] {
    r = cc_open_shell_energy(method, "VNNNN", "Fa", "Fb", "Ca", "Cb", n, c.Nc, 5 - c.Nc, 4 - c.Nc, c.v4,
                             settings(reference));
  });
  EXPECT_TRUE(r.converged);
  EXPECT_NEAR(r.total, c.total, 1e-8) << c.theory;
  EXPECT_NE(out.find(" E(4)3   ="), std::string::npos) << out;
  EXPECT_EQ(out.find(" E(4)31  =") != std::string::npos, std::string(c.theory) == "CCSD4T") << out;
  for (const char* name : {"ci.Fvoa", "ci.eob", "ci.Rvvooab", "ci.Rvvooba", "ci.Rvvvvaa", "ci.Rnnnoa", "ci.Tvvooab",
                           "ci.Tvoa", "ci.Tnnooaa", "ci.T2ab", "ci.G1a", "ci.Pvvooba", "ci.Yvoa", "ci.doa"})
    EXPECT_EQ(rec_exists(name), 0) << name;
  EXPECT_NE(rec_exists("VNNNN"), 0);
}

INSTANTIATE_TEST_SUITE_P(Hydroxyl, HydroxylDriver,
                         ::testing::Values(OpenCase{"CCSD4T", 0, 1, -75.56111102591208},
                                           OpenCase{"CCSD4T", 1, 0, -75.55926699841922},
                                           OpenCase{"CCSD4T#2", 1, 1, -75.559319200480033},
                                           OpenCase{"CCSD4T#2", 0, 0, -75.561164114983569}));

// The AO-driven ladder ("v4" 0) and the stored four-virtual integrals
// ("v4" 1) give the same open-shell energies.
TEST(HydroxylDriverLadder, AoLadderEqualsStoredLadder) {
  double reference = 0.0;
  const int n = uhf({{8, 0, 0, 0}, {1, 0, 0, 1.832467423856}}, "6-31g.bas", 5, 4, &reference);
  for (const char* theory : {"CID", "CCD", "CCSD"}) {
    OpenAmplitudeMethod method{};
    ASSERT_TRUE(cc_open_method_from_name(theory, &method));
    double e[2] = {};
    for (int v4 = 0; v4 < 2; ++v4)
      printed([&] {
        e[v4] =
            cc_open_shell_energy(method, "VNNNN", "Fa", "Fb", "Ca", "Cb", n, 0, 5, 4, v4, settings(reference)).total;
      });
    EXPECT_NEAR(e[0], e[1], 1e-10) << theory;
    EXPECT_LT(e[0], reference - 0.05) << theory;
  }
}

// A closed shell through the open-shell driver: every energy equals the
// closed-shell driver's.
TEST(WaterOpenDriver, EqualsTheClosedShellDriver) {
  double reference = 0.0;
  const int n = uhf(water(), "6-31g.bas", 5, 5, &reference);
  for (const char* theory : {"CID", "CCD", "CISD", "CCSD", "CCSD4T#1"}) {
    OpenAmplitudeMethod open{};
    ClosedAmplitudeMethod closed{};
    ASSERT_TRUE(cc_open_method_from_name(theory, &open));
    ASSERT_TRUE(cc_closed_method_from_name(theory, &closed));
    AmplitudeIterationSettings s = settings(reference);
    s.No = 5;
    s.Nv = n - 5;
    AmplitudeIterationResult a, b;
    printed([&] { a = cc_closed_shell_energy(closed, "VNNNN", "Fa", "Ca", n, 0, 1, s); });
    printed([&] { b = cc_open_shell_energy(open, "VNNNN", "Fa", "Fb", "Ca", "Cb", n, 0, 5, 5, 0, s); });
    EXPECT_NEAR(b.total, a.total, 1e-9) << theory;
  }
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

struct Captured {
  int64_t vo = 0, vvoo = 0;
  std::vector<double> Z1a, Z1b, Zab, Zaa;
};
void capture_response(void* context) {
  Captured& c = *static_cast<Captured*>(context);
  c.Z1a = get("ci.Zvoa", c.vo);
  c.Z1b = get("ci.Zvob", c.vo);
  c.Zab = get("ci.Zvvooab", c.vvoo);
  c.Zaa = get("ci.Zvvooaa", c.vvoo);
}

// The open-shell E1(CCSD) response of water with an unrestricted reference
// equals the closed-shell one: Zab = Z, Zaa = Z - Z(b,a,i,j), Z1a = Z1b = Z1.
TEST(WaterOpenDriver, ResponseEqualsTheClosedShellResponse) {
  double reference = 0.0;
  const int n = uhf(water(), "6-31g.bas", 5, 5, &reference);
  // The closed-shell records from the same orbitals.
  const Sizes z{n, 0, 5, n - 5};
  for (const auto& [name, size] : std::vector<std::pair<const char*, int64_t>>{
           {"ci.Fnc", 0}, {"ci.Fno", int64_t{n} * z.No}, {"ci.Fnv", int64_t{n} * z.Nv}, {"ci.Fcc", 0}, {"ci.Foc", 0},
           {"ci.Fvc", 0}, {"ci.Foo", int64_t{z.No} * z.No}, {"ci.Fvo", z.vo()}, {"ci.Fvv", int64_t{z.Nv} * z.Nv},
           {"ci.ec", 0}, {"ci.eo", z.No}, {"ci.ev", z.Nv}})
    scf_test::declare(name, size);
  for (const transform_test::ClassRule& r : transform_test::closed_classes(n, 0, z.No, z.Nv))
    ten_size_record(r.name.c_str(), r.a, r.b, r.c, r.d, 1);
  printed([&] { ten_transform_integrals("VNNNN", "Fa", "Ca", ClosedTransformNames{}, n, 0, z.No, z.Nv, 1, 4, 0); });
  declare_amplitude_records(z);
  AmplitudeIterationSettings s = settings(reference);
  s.No = z.No;
  s.Nv = z.Nv;
  printed([&] {
    cc_iterate_closed(ClosedAmplitudeMethod::kCcsd, "ci.Rvvvv", "VNNNN", "Ca", n, 0, 0, s);
    cc_iterate_closed_response(1, "ci.Rvvvv", "VNNNN", "Ca", n, 0, 0, "ci.Fvo", "ci.Rvvoo", 0, s);
  });
  const std::vector<double> Z1 = get("ci.Zvo", z.vo()), Z2 = get("ci.Zvvoo", z.vvoo());
  ASSERT_GT(std::sqrt(dot(Z2, Z2)), 1e-2);
  Captured c;
  c.vo = z.vo();
  c.vvoo = z.vvoo();
  OpenRunRequest q;
  q.response = 1;
  q.before_release = capture_response;
  q.context = &c;
  printed([&] {
    cc_open_shell_run(OpenAmplitudeMethod::kCcsd, "VNNNN", "Fa", "Fb", "Ca", "Cb", n, 0, 5, 5, 0, q, s);
  });
  EXPECT_LT(max_difference(c.Zab, Z2), 1e-8);
  std::vector<double> S(Z2.size());
  const int64_t Nv = z.Nv, No = z.No;
  for (int64_t j = 0; j < No; ++j)
    for (int64_t i = 0; i < No; ++i)
      for (int64_t b = 0; b < Nv; ++b)
        for (int64_t a = 0; a < Nv; ++a)
          S[a + Nv * (b + Nv * (i + No * j))] = Z2[a + Nv * (b + Nv * (i + No * j))] - Z2[b + Nv * (a + Nv * (i + No * j))];
  EXPECT_LT(max_difference(c.Zaa, S), 1e-8);
  EXPECT_LT(max_difference(c.Z1a, Z1), 1e-8);
  EXPECT_LT(max_difference(c.Z1b, Z1), 1e-8);
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// The relaxed UMP3, UCID, UCCD (with CCD4S, CCD4ST), UCISD, UCCSD and
// UCCSD-with-triples densities of the hydroxyl radical (6-31G) are the derivative of the energy with respect
// to a one-electron perturbation lambda V of the core Hamiltonian:
// dE/dlambda = sum_pq D(p,q) V(p,q), against central differences of whole
// UHF + correlated runs.
// The second parameter is "v4": 1 stored four-virtual integrals, 0 the
// AO-driven ladder (ignored by CISD and MP3).
class HydroxylDensity : public ::testing::TestWithParam<std::tuple<OpenAmplitudeMethod, int32_t>> {};

TEST_P(HydroxylDensity, RelaxedDensityIsTheEnergyDerivative) {
  const OpenAmplitudeMethod method = std::get<0>(GetParam());
  const int32_t v4 = std::get<1>(GetParam());
  double reference = 0.0;
  const int n = uhf({{8, 0, 0, 0}, {1, 0, 0, 1.832467423856}}, "6-31g.bas", 5, 4, &reference);
  const int64_t np = int64_t{n} * (n + 1) / 2;
  const std::vector<double> H0 = get("H", np);
  std::vector<double> V(np);
  for (int64_t k = 0; k < np; ++k) V[k] = 0.01 * std::sin(1.0 + 0.7 * k);
  // sum_pq X(p,q) V(p,q) over the symmetric matrices in packed storage.
  auto trace = [&](const std::vector<double>& X) {
    double t = 0.0;
    for (int i = 0, k = 0; i < n; ++i)
      for (int j = 0; j <= i; ++j, ++k) t += (i == j ? 1.0 : 2.0) * X[k] * V[k];
    return t;
  };
  auto energy = [&](double lambda, bool density) {
    std::vector<double> H(H0);
    for (int64_t k = 0; k < np; ++k) H[k] += lambda * V[k];
    put("H", H);
    double nuclear = 0.0, e1, ej, ek, ref = 0.0;
    nuclear = 0.0;
    printed([&] {
      scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                    "scfZ", &ref, &e1, &ej, &ek, &nuclear, 5, 4, n, 0, 0, 1e-12, 200);
    });
    OpenRunRequest q;
    q.density = density ? 1 : 0;
    AmplitudeIterationSettings s = settings(ref);
    s.threshold = 1e-11;
    AmplitudeIterationResult r;
    printed([&] { r = cc_open_shell_run(method, "VNNNN", "Fa", "Fb", "Ca", "Cb", n, 0, 5, 4, v4, q, s); });
    return std::pair{ref, r.total};
  };
  // A wider step than the SCF and amplitude thresholds need: the difference
  // quotient then agrees to about 1e-10 for every method.
  const double h = 4e-4;
  const auto [hf_p, cc_p] = energy(h, false);
  const auto [hf_m, cc_m] = energy(-h, false);
  energy(0.0, true);
  const std::vector<double> D = get("D", np);
  EXPECT_NEAR(trace(D), (cc_p - cc_m) / (2 * h), 1e-9) << "hf " << (hf_p - hf_m) / (2 * h);
  EXPECT_GT(std::fabs(trace(D) - (hf_p - hf_m) / (2 * h)), 1e-5);  // correlation moves it
  put("H", H0);
}

INSTANTIATE_TEST_SUITE_P(
    Hydroxyl, HydroxylDensity,
    ::testing::Values(std::tuple{OpenAmplitudeMethod::kCid, 1}, std::tuple{OpenAmplitudeMethod::kCcd, 1},
                      std::tuple{OpenAmplitudeMethod::kCcsd, 1}, std::tuple{OpenAmplitudeMethod::kCcsdT1, 1},
                      std::tuple{OpenAmplitudeMethod::kCcsdBT, 1}, std::tuple{OpenAmplitudeMethod::kCcsdT, 1},
                      std::tuple{OpenAmplitudeMethod::kCisd, 0}, std::tuple{OpenAmplitudeMethod::kMp3, 0},
                      std::tuple{OpenAmplitudeMethod::kCcd4s, 1}, std::tuple{OpenAmplitudeMethod::kCcd4st, 1},
                      std::tuple{OpenAmplitudeMethod::kCid, 0}, std::tuple{OpenAmplitudeMethod::kCcd, 0},
                      std::tuple{OpenAmplitudeMethod::kCcsd, 0}, std::tuple{OpenAmplitudeMethod::kCcsdT, 0},
                      std::tuple{OpenAmplitudeMethod::kCcd4st, 0}));

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// The lines of UCCSD at two depths of the settings (1 and 8), DIIS keeping
// `depth` sets.
void check_diis_lines(int n, double reference, int depth) {
  std::string out[2];
  for (int k = 0; k < 2; ++k) {
    AmplitudeIterationSettings s = settings(reference);
    s.depth = k == 0 ? 1 : 8;
    out[k] = printed([&] {
      cc_open_shell_energy(OpenAmplitudeMethod::kCcsd, "VNNNN", "Fa", "Fb", "Ca", "Cb", n, 0, 5, 4, 1, s);
    });
  }
  // The time lines of the integral transformation change with the load.
  auto untimed = [](const std::string& text) {
    std::istringstream in(text);
    std::string kept, l;
    while (std::getline(in, l))
      if (l.rfind(" time:", 0) != 0) kept += l + '\n';
    return kept;
  };
  EXPECT_EQ(untimed(out[0]), untimed(out[1]));
  std::istringstream lines(out[0]);
  std::string line;
  int diis = 0;
  double e2[6] = {};
  int found = 0;
  while (std::getline(lines, line)) {
    if (line.rfind(" diis:", 0) == 0) {
      std::istringstream w(line.substr(6));
      double c = 0.0, sum = 0.0;
      int count = 0;
      while (w >> c) {
        sum += c;
        ++count;
      }
      EXPECT_EQ(count, std::min(diis + 1, depth)) << line;
      EXPECT_NEAR(sum, 1.0, 1e-4) << line;  // five printed decimals
      ++diis;
    }
    for (const char* label : {"E(2)a  ", "E(2)b  ", "E(2)aa ", "E(2)bb ", "E(2)ab ", "E(2)   "}) {
      const size_t at = line.find(label);
      if (at != std::string::npos && line.find('=') != std::string::npos) {
        e2[found < 6 ? found : 5] = std::stod(line.substr(line.find('=') + 1));
        ++found;
      }
    }
  }
  EXPECT_GE(diis, 7);
  ASSERT_EQ(found, 6) << out[0];
  EXPECT_NEAR(e2[0] + e2[1] + e2[2] + e2[3] + e2[4], e2[5], 2e-10);
  EXPECT_LT(e2[5], -0.05);
}

// The open-shell iterations of the reference scheme keep five DIIS stores
// whatever depth the settings carry, the quick scheme 16: every " diis:"
// line has min(k + 1, depth) weights summing to one, the output does not
// change with the settings' depth, and the last E(2) line is the sum of the
// printed block values.
TEST(HydroxylDriverOutput, FixedDiisDepthAndSecondOrderLines) {
  double reference = 0.0;
  const int n = uhf({{8, 0, 0, 0}, {1, 0, 0, 1.832467423856}}, "6-31g.bas", 5, 4, &reference);
  for (const int32_t scheme : {1, 2}) {
    cc_select_ccsd_scheme(scheme);
    check_diis_lines(n, reference, scheme == 1 ? 5 : 16);
  }
  cc_select_ccsd_scheme(0);
}

// The quick scheme of the default arithmetic against the reference scheme:
// UCCSD(T) of three small radicals (6-31G, all electrons) with the energy
// task's quick threshold of 1e-8 gives the energy within 1e-10 Eh of the
// reference scheme's at 1e-10 (measured: 7e-12), its relaxed density
// (which the response enters) within 2e-9 (measured: 1.4e-9), in fewer
// amplitude passes.
struct RadicalCase {
  const char* name;
  std::vector<basis_test::TestAtom> atoms;
  int na, nb;
};

TEST(RadicalSchemes, QuickSchemeMatchesReferenceScheme) {
  const RadicalCase cases[] = {
      {"OH", {{8, 0, 0, 0}, {1, 0, 0, 1.832467423856}}, 5, 4},
      {"NH2", {{7, 0, 0, 0}, {1, 0, 1.5185, 1.2045}, {1, 0, -1.5185, 1.2045}}, 5, 4},
      {"CH2 triplet", {{6, 0, 0, 0}, {1, 0, 1.8808, 0.7600}, {1, 0, -1.8808, 0.7600}}, 5, 3}};
  for (const RadicalCase& c : cases) {
    double reference = 0.0;
    const int n = uhf(c.atoms, "6-31g.bas", c.na, c.nb, &reference);
    const int64_t np = int64_t{n} * (n + 1) / 2;
    AmplitudeIterationResult r[2];
    std::vector<double> D[2];
    for (const int32_t scheme : {1, 2}) {
      cc_select_ccsd_scheme(scheme);
      AmplitudeIterationSettings s = settings(reference);
      s.quick_threshold = 1e-8;
      OpenRunRequest q;
      q.density = 1;
      printed([&] {
        r[scheme - 1] = cc_open_shell_run(OpenAmplitudeMethod::kCcsdT, "VNNNN", "Fa", "Fb", "Ca", "Cb", n, 0, c.na,
                                          c.nb, 0, q, s);
      });
      D[scheme - 1] = get("D", np);
    }
    cc_select_ccsd_scheme(0);
    EXPECT_TRUE(r[0].converged && r[1].converged) << c.name;
    EXPECT_NEAR(r[1].total, r[0].total, 1e-10) << c.name;
    EXPECT_NEAR(r[1].triples, r[0].triples, 1e-10) << c.name;
    EXPECT_LT(max_difference(D[1], D[0]), 2e-9) << c.name;
    EXPECT_LT(r[1].passes, r[0].passes) << c.name;
    EXPECT_LT(r[0].total, reference - 0.05) << c.name;
  }
}


}  // namespace
}  // namespace kelvane
