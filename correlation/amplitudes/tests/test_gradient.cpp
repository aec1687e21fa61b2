// The density stage of the closed-shell driver on water STO-3G with the
// oxygen 1s frozen: analytic gradients from the relaxed densities it leaves
// against central differences of its energy, and the relaxed dipole against
// the derivative of the energy in a finite field (they agree to 2e-9
// Eh/bohr and 5e-9 au, the central-difference error).
#include <cctype>
#include <initializer_list>
#include <ostream>
#include <string>

#include "correlation/amplitudes/amplitudes.h"
#include "correlation/residuals/tests/residual_test_support.h"
#include "integrals/fock/one_electron_gradient.h"
#include "integrals/fock/two_electron_gradient.h"
#include "scf/post_scf.h"

namespace kelvane {
namespace {

using namespace residual_test;

constexpr int32_t kCore = 1;

// SCF of water at the given geometry with H + field Z (the moment
// matrices in "Sxyz"), then the method with the given density stage.
// Returns the total energy.
double run(const std::vector<basis_test::TestAtom>& atoms, const char* theory, double field, int32_t stage,
           int32_t v4 = 1, int* n_out = nullptr, int32_t state = 0, int32_t nstates = 1) {
  double nuclear = 0.0;
  const int n = scf_test::load_hf_system(atoms, "sto-3g.bas", &nuclear, nullptr, "Sxyz");
  const int64_t np = int64_t{n} * (n + 1) / 2;
  if (field != 0.0) {
    std::vector<double> H = get("H", np);
    const std::vector<double> M = get("Sxyz", 3 * np);
    for (int64_t k = 0; k < np; ++k) H[k] += field * M[2 * np + k];
    put("H", H);
  }
  double reference = 0, e1, ej, ek;
  printed([&] {
    scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                  "scfZ", &reference, &e1, &ej, &ek, &nuclear, 5, 5, n, 0, 1, 1e-12, 200);
  });
  ClosedAmplitudeMethod method{};
  EXPECT_TRUE(cc_closed_method_from_name(theory, &method));
  AmplitudeIterationSettings s;
  s.No = 5 - kCore;
  s.Nv = n - 5;
  s.iterations = 200;
  s.threshold = 1e-11;
  s.reference = reference;
  s.state = s.state2 = state;
  s.nstates = nstates;
  ClosedDensityRequest q;
  q.stage = stage;
  q.threshold = 1e-11;
  AmplitudeIterationResult r;
  printed([&] { r = cc_closed_shell_run(method, "VNNNN", "Fa", "Ca", n, kCore, v4, q, s); });
  EXPECT_TRUE(r.converged);
  EXPECT_EQ(r.density, stage > 0 && method != ClosedAmplitudeMethod::kCc2);
  for (const char* name : {"ci.U1", "cis.TK", "ci.Zvvoo", "ci.Zvo", "ci.Wno", "ci.Xvo", "ci.D0nn", "ci.Doo", "ci.do", "ci.Pvvoo", "ci.T2K",
                           "dm.Avvoo", "dm.Qvv", "ci.Tnnoo", "ci.Znnoo", "ci.Ynnoo"})
    EXPECT_EQ(rec_exists(name), 0) << name;
  if (n_out != nullptr) *n_out = n;
  return r.total;
}

std::vector<double> gradient(const std::vector<basis_test::TestAtom>& atoms, const char* theory, int32_t v4) {
  run(atoms, theory, 0.0, 2, v4);
  printed([&] {
    const double field[3] = {0, 0, 0};
    jk_one_electron_gradient("Molecule", "Basis", nullptr, "D", "W", "Gradient", field, 1, 1, 0, 1e-12);
    jk_stored_two_electron_gradient("Molecule", "Basis", "VNNNN", "Gradient", 0, 1, 1e-12);
  });
  return get("Gradient", 3 * int64_t(atoms.size()));
}

struct GradientCase {
  const char* theory;
  int32_t v4;  // 0: the ladder parts from the AO integrals
};

void PrintTo(const GradientCase& c, std::ostream* os) { *os << c.theory << " v4=" << c.v4; }

class DriverGradient : public ::testing::TestWithParam<GradientCase> {};

// O z, H1 y and H1 z (the others vanish by symmetry or follow from them).
TEST_P(DriverGradient, EqualsCentralDifferences) {
  const char* theory = GetParam().theory;
  const std::vector<basis_test::TestAtom> atoms = water();
  const std::vector<double> g = gradient(atoms, theory, GetParam().v4);
  const double h = 1e-4;
  for (const auto& [a, k] : {std::pair<int, int>{0, 2}, {1, 1}, {1, 2}}) {
    auto moved = atoms;
    double* c[3] = {&moved[a].x, &moved[a].y, &moved[a].z_coord};
    *c[k] += h;
    const double plus = run(moved, theory, 0.0, 0);
    *c[k] -= 2 * h;
    const double minus = run(moved, theory, 0.0, 0);
    EXPECT_NEAR(g[3 * a + k], (plus - minus) / (2 * h), 1e-8) << theory << " atom " << a << " coordinate " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Water, DriverGradient,
                         ::testing::Values(GradientCase{"CID", 0}, GradientCase{"CCD", 1}, GradientCase{"CCD", 0},
                                           GradientCase{"CISD", 1}, GradientCase{"CCSD", 0}, GradientCase{"CCSD", 1},
                                           GradientCase{"CCSD4T", 0}, GradientCase{"CCSD4T#2", 1},
                                           GradientCase{"MP3", 0}, GradientCase{"MP3", 1}, GradientCase{"MP4DQ", 0},
                                           GradientCase{"MP4SDQ", 1}, GradientCase{"MP4SDTQ", 0},
                                           GradientCase{"MP4SDTQ", 1}, GradientCase{"CCD4S", 0},
                                           GradientCase{"CCD4S", 1}, GradientCase{"CCD4ST", 0},
                                           GradientCase{"CCD4ST", 1}),
                         [](const ::testing::TestParamInfo<GradientCase>& info) {
                           std::string name = info.param.theory;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name + (info.param.v4 != 0 ? "_stored" : "_ao");
                         });

// The relaxed density "D" gives dE/dF = Tr(D Z) for H + F Z.
TEST(DriverDensity, CcsdDipoleEqualsFiniteField) {
  const std::vector<basis_test::TestAtom> atoms = water();
  int n = 0;
  run(atoms, "CCSD", 0.0, 1, 1, &n);
  double m[3] = {};
  scf_expectation_values("D", "Sxyz", m, 0, 3, n);
  const double f = 1e-4;
  const double slope = (run(atoms, "CCSD", f, 0) - run(atoms, "CCSD", -f, 0)) / (2 * f);
  EXPECT_NEAR(m[2], slope, 1e-7);
  // The AO-driven ladder gives the same relaxed density.
  run(atoms, "CCSD", 0.0, 1, 0);
  double ao[3] = {};
  scf_expectation_values("D", "Sxyz", ao, 0, 3, n);
  EXPECT_NEAR(ao[2], m[2], 1e-10);
  // The SCF density alone misses the correlation part by far more.
  run(atoms, "CCSD", 0.0, 0);
  double scf[3] = {};
  scf_expectation_values("D", "Sxyz", scf, 0, 3, n);
  EXPECT_GT(std::fabs(scf[2] - slope), 1e-3);
}

// CC2 makes no density: "D" stays the SCF density.
TEST(DriverDensity, Cc2LeavesTheScfDensity) {
  int n = 0;
  run(water(), "CC2", 0.0, 0, 1, &n);
  const std::vector<double> scf = get("D", int64_t{n} * (n + 1) / 2);
  run(water(), "CC2", 0.0, 1, 1);
  EXPECT_EQ(max_difference(get("D", int64_t{n} * (n + 1) / 2), scf), 0.0);
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// The relaxed densities of the perturbation series give dE/dF as well.
TEST(DriverDensity, SeriesDipolesEqualFiniteField) {
  const std::vector<basis_test::TestAtom> atoms = water();
  for (const char* theory : {"MP3", "MP4SDQ"}) {
    int n = 0;
    run(atoms, theory, 0.0, 1, 0, &n);
    double m[3] = {};
    scf_expectation_values("D", "Sxyz", m, 0, 3, n);
    const double f = 1e-4;
    const double slope = (run(atoms, theory, f, 0) - run(atoms, theory, -f, 0)) / (2 * f);
    EXPECT_NEAR(m[2], slope, 1e-7) << theory;
  }
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// The relaxed dipole of a state (density with ladder form v4) against the
// field derivative of its energy (ladder form v4_field).
void expect_state_dipole(const std::vector<basis_test::TestAtom>& atoms, const char* theory, int32_t state,
                         int32_t nstates, int32_t v4, int32_t v4_field) {
  int n = 0;
  run(atoms, theory, 0.0, 1, v4, &n, state, nstates);
  double m[3] = {};
  scf_expectation_values("D", "Sxyz", m, 0, 3, n);
  const double f = 1e-4;
  const double slope = (run(atoms, theory, f, 0, v4_field, nullptr, state, nstates) -
                        run(atoms, theory, -f, 0, v4_field, nullptr, state, nstates)) /
                       (2 * f);
  EXPECT_NEAR(m[2], slope, 1e-7) << theory << " state " << state << " v4 " << v4;
}

// The gradient of a state from its relaxed densities (ladder form v4, by
// default AO-driven) against central differences of the state's energy
// (stored ladder) at the given (atom, coordinate) pairs.
void expect_state_gradient(const std::vector<basis_test::TestAtom>& atoms, const char* theory, int32_t state,
                           int32_t nstates, std::initializer_list<std::pair<int, int>> where, int32_t v4 = 0) {
  run(atoms, theory, 0.0, 2, v4, nullptr, state, nstates);
  printed([&] {
    const double field[3] = {0, 0, 0};
    jk_one_electron_gradient("Molecule", "Basis", nullptr, "D", "W", "Gradient", field, 1, 1, 0, 1e-12);
    jk_stored_two_electron_gradient("Molecule", "Basis", "VNNNN", "Gradient", 0, 1, 1e-12);
  });
  const std::vector<double> g = get("Gradient", 3 * int64_t(atoms.size()));
  const double h = 1e-4;
  for (const auto& [a, k] : where) {
    auto moved = atoms;
    double* c[3] = {&moved[a].x, &moved[a].y, &moved[a].z_coord};
    *c[k] += h;
    const double plus = run(moved, theory, 0.0, 0, 1, nullptr, state, nstates);
    *c[k] -= 2 * h;
    const double minus = run(moved, theory, 0.0, 0, 1, nullptr, state, nstates);
    EXPECT_NEAR(g[3 * a + k], (plus - minus) / (2 * h), 1e-8) << theory << " atom " << a << " coordinate " << k;
  }
}

// A CIS state: its relaxed density gives dE/dF, its gradient the central
// differences of E(SCF) + w_k, with the ladder stored or from the AO
// integrals; the ground state of CIS0 is the SCF.
TEST(DriverDensity, CisStateDipoleAndGradient) {
  const std::vector<basis_test::TestAtom> atoms = water();
  for (int32_t v4 = 0; v4 < 2; ++v4) expect_state_dipole(atoms, "CIS0", 2, 4, v4, v4);
  expect_state_gradient(atoms, "CIS0", 1, 3, {{0, 2}, {1, 1}});
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// CIS(2) states: the relaxed density of a state gives dE/dF, with the
// reference coupled to the singles (CIS2) or not (CIS2X) and the ladder
// stored or not (neither has a ladder piece), and its gradient the central
// differences of the state's energy.
TEST(DriverDensity, Cis2StateDipoleAndGradient) {
  const std::vector<basis_test::TestAtom> atoms = water();
  for (const char* theory : {"CIS2", "CIS2X"})
    for (const int32_t state : {0, 2}) expect_state_dipole(atoms, theory, state, 3, state == 0 ? 1 : 0, 1);
  expect_state_gradient(atoms, "CIS2", 1, 3, {{0, 2}, {1, 1}, {1, 2}});
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// A CISDI state (one electron removed): its relaxed density gives dE/dF
// and its gradient the central differences of the state's total energy.
TEST(DriverDensity, CisdiStateDipoleAndGradient) {
  const std::vector<basis_test::TestAtom> atoms = water();
  for (const int32_t state : {1, 2}) expect_state_dipole(atoms, "CISDI", state, 2, state - 1, 1);
  expect_state_gradient(atoms, "CISDI", 1, 2, {{0, 2}, {1, 1}, {1, 2}});
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// A CCSDSD state: its relaxed density gives dE/dF and its gradient the
// central differences of the state's total energy, with the ladder stored
// or from the AO integrals (two ladder pieces: ground-state response and
// left/right vectors).
TEST(DriverDensity, CcsdsdStateDipoleAndGradient) {
  const std::vector<basis_test::TestAtom> atoms = water();
  expect_state_dipole(atoms, "CCSDSD", 1, 3, 1, 1);
  expect_state_dipole(atoms, "CCSDSD", 2, 3, 0, 1);
  expect_state_gradient(atoms, "CCSDSD", 1, 3, {{0, 2}, {1, 1}}, 1);
  expect_state_gradient(atoms, "CCSDSD", 1, 3, {{1, 2}}, 0);
}

}  // namespace
}  // namespace kelvane
