// The Kohn-Sham response codes: the analytic Hessian against central
// differences of the analytic gradient and dipole, TDDFT against the
// polarisability of the Hessian chain and between spin treatments, and the
// refusals.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "xc/functional.h"
#include "dft/response/cis_dft.h"
#include <random>
#include "dft/response/tddft.h"
#include "input/options.h"
#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

// A small s and p fitting set of H, N and O.
constexpr const char* kFit =
    "$basis2\n"
    "1 3\n0 1\n 4.0 1.0\n0 1\n 1.0 1.0\n1 1\n 1.0 1.0\n"
    "7 6\n0 1\n 50.0 1.0\n0 1\n 12.0 1.0\n0 1\n 3.0 1.0\n0 1\n 0.8 1.0\n1 1\n 3.0 1.0\n1 1\n 0.8 1.0\n"
    "8 6\n0 1\n 60.0 1.0\n0 1\n 15.0 1.0\n0 1\n 4.0 1.0\n0 1\n 1.0 1.0\n1 1\n 4.0 1.0\n1 1\n 1.0 1.0\n"
    "$end\n";

// STO-3G of N.
constexpr const char* kSto3gN =
    "$basis\n"
    "1 1\n0 3\n 3.42525091 0.15432897\n 0.62391373 0.53532814\n 0.16885540 0.44463454\n"
    "7 3\n0 3\n 99.1061690 0.15432897\n 18.0523120 0.53532814\n 4.8856602 0.44463454\n"
    "0 3\n 3.7804559 -0.09996723\n 0.8784966 0.39951283\n 0.2857144 0.70011547\n"
    "1 3\n 3.7804559 0.15591627\n 0.8784966 0.60768372\n 0.2857144 0.39195739\n"
    "$end\n";

constexpr const char* kAmidogen =
    "$molecule multiplicity=2 units=b cartesian\n"
    " 7 0 0 0.15\n"
    " 1 0  1.52 -1.05\n"
    " 1 0 -1.52 -1.05\n"
    "$end\n";

class KohnShamHessian : public AnalysisTest {
 protected:
  // Set-up of theory DFT; the SCF and the responses converged tightly.
  void prepare(const char* molecule, const char* basis, const std::string& scf, const std::string& dft,
               const std::string& control = "task=hessian theory=dft") {
    set_up("$control " + control + " $end\n" + std::string(molecule) + basis + kFit +
           "$scf convergence=1e-9,1e-7 " + scf + " $end\n" + dft + "$grid accuracy=1e-6,1e-4 $end\n");
  }
  // The extended triangle after one level-2 evaluation.
  std::vector<double> analytic(int32_t natom) {
    evaluate(2);
    const int64_t P = 3 * natom + 3;
    return read_doubles("Hessian", P * (P + 1) / 2);
  }
  // Gradient and dipole at the geometry xyz (the grid kept).
  std::vector<double> gradient_and_dipole(const std::vector<double>& xyz) {
    set_geometry(xyz);
    evaluate(1);
    std::vector<double> g = read_doubles("Gradient", static_cast<int64_t>(xyz.size()));
    const std::vector<double> mu = read_doubles("Dipole", 3);
    g.insert(g.end(), mu.begin(), mu.end());
    return g;
  }
  // The gradient of a TDDFT state against central differences (h = 1e-3
  // bohr) of its "Energy", and its dipole against differences in a field.
  void expect_tddft_gradient(const std::vector<size_t>& which) {
    KohnShamHessian& t = *this;
    t.evaluate(1);
    const int32_t keep = 0;
    rec_write("grid_adapt", 0, &keep, 4);
    const std::vector<double> xyz = t.geometry();
    const std::vector<double> g = t.read_doubles("Gradient", static_cast<int64_t>(xyz.size()));
    const std::vector<double> mu = t.read_doubles("Dipole", 3);
    const double h = 1e-3;
    for (size_t k : which) {
      double e[2];
      for (int32_t side = 0; side < 2; ++side) {
        std::vector<double> moved = xyz;
        moved[k] += side == 0 ? h : -h;
        t.set_geometry(moved);
        t.evaluate(0);
        e[side] = t.read_doubles("Energy", 1)[0];
      }
      EXPECT_NEAR(g[k], (e[0] - e[1]) / (2 * h), 1e-5) << "coordinate " << k;
    }
    t.set_geometry(xyz);
    // The field enters as +F.mu: dE/dF = mu.
    double e[2];
    for (int32_t side = 0; side < 2; ++side) {
      const double field[3] = {0, side == 0 ? 5e-4 : -5e-4, 0};
      rec_write("field", 0, field, sizeof field);
      t.evaluate(0);
      e[side] = t.read_doubles("Energy", 1)[0];
    }
    EXPECT_NEAR(mu[1], (e[0] - e[1]) / 1e-3, 1e-5);
    const double zero[3] = {0, 0, 0};
    rec_write("field", 0, zero, sizeof zero);
  }
  // Every element of the nuclear Hessian and of "DipoleX" against central
  // differences (h = 1e-3 bohr) of the gradient and the dipole, for the
  // coordinates in `which`; rows sum to zero over the atoms. The field
  // enters the energy as +F.mu, so d2E/dR dF = +d mu/dR.
  void expect_matches_differences(const std::vector<double>& H, const std::vector<size_t>& which) {
    const int32_t keep = 0;
    rec_write("grid_adapt", 0, &keep, 4);
    const std::vector<double> xyz = geometry();
    const size_t n3 = xyz.size();
    const std::vector<double> dipx = read_doubles("DipoleX", static_cast<int64_t>(3 * n3));
    auto h_at = [&](size_t i, size_t j) { return i >= j ? H[i * (i + 1) / 2 + j] : H[j * (j + 1) / 2 + i]; };
    for (size_t i = 0; i < n3; ++i)
      for (size_t c = 0; c < 3; ++c) {
        double sum = 0;
        for (size_t a = 0; a < n3 / 3; ++a) sum += h_at(i, 3 * a + c);
        EXPECT_NEAR(sum, 0.0, 1e-6) << "row " << i << " direction " << c;
      }
    const double h = 1e-3;
    for (size_t k : which) {
      std::vector<double> plus = xyz, minus = xyz;
      plus[k] += h;
      minus[k] -= h;
      const std::vector<double> gp = gradient_and_dipole(plus), gm = gradient_and_dipole(minus);
      for (size_t i = 0; i < n3; ++i)
        EXPECT_NEAR(h_at(k, i), (gp[i] - gm[i]) / (2 * h), 1e-5) << "element " << k << "," << i;
      for (size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(dipx[3 * k + c], (gp[n3 + c] - gm[n3 + c]) / (2 * h), 1e-5) << "dipole " << k << "," << c;
    }
    set_geometry(xyz);
  }
};

TEST_F(KohnShamHessian, ClosedShellMatchesDifferencesOfTheGradient) {
  prepare(kWaterSto3g, kSto3g, "", "$dft functional=pbe $end\n");
  const std::vector<double> H = analytic(3);
  // The oxygen's y, the first hydrogen's x and y (the in-plane rows; the
  // rest follows by symmetry and translation).
  expect_matches_differences(H, {1, 3, 4});
}

TEST_F(KohnShamHessian, FieldBlockAndUnrestrictedClosedShell) {
  prepare(kWaterSto3g, kSto3g, "", "$dft functional=pbe $end\n");
  const std::vector<double> H = analytic(3);
  const int32_t keep = 0;
  rec_write("grid_adapt", 0, &keep, 4);
  // The field block against differences (+-5e-4 au) of the dipole: the
  // field adds F.mu, so d2E/dF2 = d mu/dF.
  const std::vector<double> polariz = read_doubles("Polariz", 6);
  for (int32_t k = 0; k < 3; ++k) {
    std::vector<double> mu[2];
    for (int32_t side = 0; side < 2; ++side) {
      double field[3] = {0, 0, 0};
      field[k] = side == 0 ? 5e-4 : -5e-4;
      rec_write("field", 0, field, sizeof field);
      evaluate(0);
      mu[side] = read_doubles("Dipole", 3);
    }
    for (int32_t l = 0; l <= k; ++l)
      EXPECT_NEAR(polariz[k * (k + 1) / 2 + l], (mu[0][l] - mu[1][l]) / 1e-3, 1e-4) << k << "," << l;
  }
  const double zero[3] = {0, 0, 0};
  rec_write("field", 0, zero, sizeof zero);

  // The same molecule with unrestricted orbitals gives the same numbers.
  JobTest::SetUp();
  prepare(kWaterSto3g, kSto3g, "restrict=0", "$dft functional=pbe $end\n");
  const std::vector<double> U = analytic(3);
  ASSERT_EQ(U.size(), H.size());
  for (size_t k = 0; k < H.size(); ++k) EXPECT_NEAR(U[k], H[k], 1e-6) << k;
}

TEST_F(KohnShamHessian, OpenShellMatchesDifferencesOfTheGradient) {
  prepare(kAmidogen, kSto3gN, "restrict=0", "$dft functional=blyp $end\n");
  const std::vector<double> H = analytic(3);
  // A hydrogen's y (its row holds every atom's column).
  expect_matches_differences(H, {4});
}

// What the chain cannot do is refused before the SCF, with a message.
TEST_F(KohnShamHessian, RefusesWhatItCannotDo) {
  const struct {
    const char* molecule;
    const char* scf;
    const char* dft;
    const char* message;
  } cases[] = {
      {kAmidogen, "restrict=1", "$dft functional=pbe $end\n", "restricted open shells are not covered"},
      {kWaterSto3g, "iterations=30,2", "$dft functional=pbe $end\n", "more than 2 subspace vectors"},
  };
  for (const auto& c : cases) {
    JobTest::SetUp();
    prepare(c.molecule, c.molecule == kAmidogen ? kSto3gN : kSto3g, c.scf, c.dft);
    const std::string out = evaluate(2, true);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(out.find("SCF"), std::string::npos) << "refused after the SCF: " << out;
  }
}

// All TDDFT states of water/STO-3G (L = 10 single excitations).
struct AllStates {
  std::vector<double> omega, dipoles, roots;
};
AllStates all_states() {
  ScfData scf{};
  FunctionalDescriptor functional{};
  rec_read("scf_data", 0, &scf, sizeof scf);
  rec_read("functional", 0, &functional, sizeof functional);
  const int32_t L = scf.na * (scf.nbasis - scf.na) + (scf.restricted != 0 ? 0 : scf.nb * (scf.nbasis - scf.nb));
  AllStates s;
  testing::internal::CaptureStdout();
  resp_tddft_states(scf, functional, L, s.omega, s.dipoles, s.roots);
  testing::internal::GetCapturedStdout();
  return s;
}

// With every state, sum_k f_k / w_k^2 is the static polarisability of the
// same response kernel: the isotropic part of -"Polariz" of the Hessian
// chain (which the differences of the dipole check above).
TEST_F(KohnShamHessian, TddftSumOverStatesGivesThePolarisability) {
  prepare(kWaterSto3g, kSto3g, "", "$dft functional=pbe $end\n");
  analytic(3);
  const std::vector<double> polariz = read_doubles("Polariz", 6);
  const double alpha = -(polariz[0] + polariz[2] + polariz[5]) / 3;
  const AllStates s = all_states();
  ASSERT_EQ(s.omega.size(), 10u);
  double sum = 0;
  for (size_t k = 0; k < s.omega.size(); ++k) {
    const double* R = s.dipoles.data() + 3 * k;
    const double f = 2.0 / 3.0 * s.omega[k] * (R[0] * R[0] + R[1] * R[1] + R[2] * R[2]);
    sum += f / (s.omega[k] * s.omega[k]);
  }
  EXPECT_NEAR(sum / alpha, 1.0, 1e-7) << sum << " " << alpha;
}

// The dynamic polarisability at frequency 0 is the field block of the
// Hessian chain; at a frequency below the first excitation it is the sum
// over all TDDFT states of f_k / (w_k^2 - w^2); G is zero at frequency 0.
TEST_F(KohnShamHessian, DynamicPolarisabilityAgreesWithTheHessianAndTheStates) {
  prepare(kWaterSto3g, kSto3g, "", "$dft functional=pbe $end\n");
  analytic(3);
  const std::vector<double> hessian_block = read_doubles("Polariz", 6);
  JobTest::SetUp();
  prepare(kWaterSto3g, kSto3g, "", "$dft functional=pbe $end\n", "task=polarizability theory=dft wave=0,500");
  const int32_t wanted = 1;
  rec_write("polariz", 0, &wanted, 4);
  const std::string out = evaluate(0);
  EXPECT_NE(out.find("Electric Dipole - Magnetic Dipole:\n axx="), std::string::npos) << out;
  const std::vector<double> p = read_doubles("Polariz", 66);
  for (int32_t k = 0; k < 6; ++k) EXPECT_NEAR(p[k], hessian_block[k], 1e-6) << k;
  for (int32_t k = 6; k < 15; ++k) EXPECT_EQ(p[k], 0.0);
  const double omega = read_doubles("wave", 2)[1];
  ASSERT_GT(omega, 0.05);
  const AllStates s = all_states();
  double sum = 0;
  for (size_t k = 0; k < s.omega.size(); ++k) {
    const double* R = s.dipoles.data() + 3 * k;
    const double f = 2.0 / 3.0 * s.omega[k] * (R[0] * R[0] + R[1] * R[1] + R[2] * R[2]);
    sum += f / (s.omega[k] * s.omega[k] - omega * omega);
  }
  const double alpha = -(p[33] + p[35] + p[38]) / 3;
  EXPECT_NEAR(sum / alpha, 1.0, 1e-7) << sum << " " << alpha;
}

// The electric-magnetic tensor G of water (C2v, in the xy plane) is odd in
// the frequency, G = a w + b w^3 + O(w^5): the slope a from the pair (w, 2 w)
// equals the one from (2 w, 4 w). Only the xz and zx elements carry the
// symmetry of the molecule (its trace, the optical rotation, is zero).
TEST_F(KohnShamHessian, ElectricMagneticTensorIsOddInTheFrequency) {
  prepare(kWaterSto3g, kSto3g, "", "$dft functional=pbe $end\n",
          "task=polarizability theory=dft wave=16000,8000,4000");
  const int32_t wanted = 1;
  rec_write("polariz", 0, &wanted, 4);
  evaluate(0);
  const std::vector<double> p = read_doubles("Polariz", 99);
  const std::vector<double> w = read_doubles("wave", 3);
  ASSERT_NEAR(w[1], 2 * w[0], 1e-12);
  ASSERT_NEAR(w[2], 4 * w[0], 1e-12);
  const double* G[3] = {p.data() + 6, p.data() + 39, p.data() + 72};
  // Element (k, j) at j 3 + k: xz is (0, 2), zx is (2, 0).
  for (int32_t t : {2, 6}) {
    const double low = (8 * G[0][t] - G[1][t]) / (6 * w[0]), high = (8 * G[1][t] - G[2][t]) / (12 * w[0]);
    EXPECT_GT(std::fabs(G[0][t]), 1e-5) << t;
    EXPECT_NEAR(high / low, 1.0, 1e-5) << t << " " << low << " " << high;
  }
  for (int32_t f = 0; f < 3; ++f)
    for (int32_t t : {0, 1, 3, 4, 5, 7, 8}) EXPECT_NEAR(G[f][t], 0.0, 1e-7) << f << " " << t;
}

// G depends on the gauge origin (the coordinate origin): moving water by d
// changes it by dG_kj = sum e_jgq d_g P_kq with a d-independent P, diagonal
// by the molecule's symmetry, so the change doubles with 2 d, the
// diagonal (and the trace, the optical rotation) stays, and the two
// elements of one response row follow from one P_kk.
TEST_F(KohnShamHessian, ElectricMagneticTensorMovesLinearlyWithTheGaugeOrigin) {
  const double d[3] = {0.7, -0.4, 0.9};
  const double base[3][4] = {{8, 0, -0.143225816552, 0},
                             {1, 1.638036840407, 1.136548822547, 0},
                             {1, -1.638036840407, 1.136548822547, 0}};
  std::vector<double> G[3];
  for (int32_t m = 0; m < 3; ++m) {
    std::string molecule = "$molecule units=b cartesian\n";
    char line[128];
    for (const auto& a : base) {
      std::snprintf(line, sizeof line, " %d %.12f %.12f %.12f\n", static_cast<int>(a[0]), a[1] + m * d[0],
                    a[2] + m * d[1], a[3] + m * d[2]);
      molecule += line;
    }
    molecule += "$end\n";
    JobTest::SetUp();
    // The response equations converged to 1e-11: at the fixture's 1e-9 the
    // diagonal holds noise of 1e-8 from where the solver stops.
    prepare(molecule.c_str(), kSto3g, "convergence=1e-11,1e-9", "$dft functional=pbe $end\n",
            "task=polarizability theory=dft wave=500");
    const int32_t wanted = 1;
    rec_write("polariz", 0, &wanted, 4);
    evaluate(0);
    const std::vector<double> p = read_doubles("Polariz", 33);
    G[m].assign(p.begin() + 6, p.begin() + 15);
  }
  // Element (k, j) at j 3 + k.
  auto at = [](const std::vector<double>& g, int32_t k, int32_t j) { return g[j * 3 + k]; };
  double change[9];
  for (int32_t t = 0; t < 9; ++t) {
    change[t] = G[1][t] - G[0][t];
    EXPECT_NEAR(G[2][t] - G[0][t], 2 * change[t], 1e-7) << t;
  }
  EXPECT_GT(std::fabs(change[3]), 1e-2);  // (x, y)
  for (int32_t k = 0; k < 3; ++k) EXPECT_NEAR(at(G[1], k, k), at(G[0], k, k), 1e-8) << k;
  // Row x: dG_xy = d_z P_xx, dG_xz = -d_y P_xx; row y: dG_yx = -d_z P_yy,
  // dG_yz = d_x P_yy.
  EXPECT_NEAR(change[1 * 3 + 0] / d[2], -change[2 * 3 + 0] / d[1], 1e-7);
  EXPECT_NEAR(-change[0 * 3 + 1] / d[2], change[2 * 3 + 1] / d[0], 1e-7);
}

// The closed-shell singlets appear among the excitations of the unrestricted
// treatment of the same molecule (which adds the triplets).
TEST_F(KohnShamHessian, TddftClosedShellSingletsAreAmongTheUnrestrictedStates) {
  prepare(kWaterSto3g, kSto3g, "", "$dft functional=pbe $end\n", "task=energy theory=tddft state=1,2");
  const std::string out = evaluate(0);
  EXPECT_NE(out.find("Electronic Spectrum"), std::string::npos);
  const AllStates closed = all_states();
  EXPECT_NEAR(read_doubles("Energy", 1)[0], read_doubles("ESCF", 1)[0] + closed.omega[0], 1e-12);
  JobTest::SetUp();
  prepare(kWaterSto3g, kSto3g, "restrict=0", "$dft functional=pbe $end\n", "task=energy theory=tddft state=1,2");
  evaluate(0);
  const AllStates open = all_states();
  ASSERT_EQ(open.omega.size(), 20u);
  for (double w : closed.omega) {
    double nearest = 1e9;
    for (double u : open.omega) nearest = std::min(nearest, std::fabs(u - w));
    EXPECT_LT(nearest, 1e-8) << w;
  }
}

TEST_F(KohnShamHessian, TddftGradientUnrestricted) {
  prepare(kWaterSto3g, kSto3g, "restrict=0", "$dft functional=pbe $end\n", "task=gradient theory=tddft state=2,2");
  expect_tddft_gradient({4});
}

TEST_F(KohnShamHessian, TddftGradientMatchesDifferencesOfTheEnergy) {
  const struct {
    const char* control;
    const char* scf;
    std::vector<size_t> which;
  } cases[] = {
      {"task=gradient theory=tddft state=1,2", "", {4}},
      {"task=gradient theory=tddft state=2,2", "", {1}},
  };
  for (const auto& c : cases) {
    JobTest::SetUp();
    prepare(kWaterSto3g, kSto3g, c.scf, "$dft functional=pbe $end\n", c.control);
    expect_tddft_gradient(c.which);
  }
}

// CIS-DFT: for any amplitudes the central difference of the summed state
// energies along a random direction is 2 <T F^vv - F^oo T, delta>.
TEST_F(KohnShamHessian, CisDftEnergyDerivativeMatchesDifferences) {
  prepare(kWaterSto3g, kSto3g, "", "$dft functional=pbe $end\n", "task=energy theory=dfcis state=1,2");
  const std::string out = evaluate(0);
  EXPECT_NE(out.find("CIS-DFT Model for Excited States"), std::string::npos);
  EXPECT_EQ(count(out, " state  "), 2) << out;
  ScfData scf{};
  FunctionalDescriptor functional{};
  rec_read("scf_data", 0, &scf, sizeof scf);
  rec_read("functional", 0, &functional, sizeof functional);
  const int32_t K = 2, ov = scf.na * (scf.nbasis - scf.na);
  std::mt19937 random(11);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> T(K * ov), delta(K * ov);
  for (double& x : T) x = u(random);
  for (double& x : delta) x = u(random);
  std::vector<double> E, sigma, Ep, Em;
  testing::internal::CaptureStdout();
  resp_cis_dft_energies(scf, functional, 0.0, T, K, E, &sigma, false);
  const double h = 1e-4;
  std::vector<double> Tp(T), Tm(T);
  for (size_t k = 0; k < T.size(); ++k) {
    Tp[k] += h * delta[k];
    Tm[k] -= h * delta[k];
  }
  resp_cis_dft_energies(scf, functional, 0.0, Tp, K, Ep, nullptr, false);
  resp_cis_dft_energies(scf, functional, 0.0, Tm, K, Em, nullptr, false);
  testing::internal::GetCapturedStdout();
  double difference = 0, analytic = 0;
  for (int32_t i = 0; i < K; ++i) difference += (Ep[i] - Em[i]) / (2 * h);
  for (size_t k = 0; k < T.size(); ++k) analytic += 2 * sigma[k] * delta[k];
  EXPECT_NEAR(difference / analytic, 1.0, 1e-6) << difference << " " << analytic;
}

TEST_F(KohnShamHessian, TddftRefusesWhatItCannotDo) {
  const struct {
    const char* control;
    const char* dft;
    int32_t level;
    const char* message;
  } cases[] = {
      {"task=energy theory=tddft state=1,2", "$dft functional=b3lyp $end\n", 0, "adds no exact exchange"},
      {"task=hessian theory=tddft state=1,2", "$dft functional=pbe $end\n", 2, "the analytic Hessian of TDDFT states"},
      {"task=gradient theory=dfcis state=1,2", "$dft functional=pbe $end\n", 1, "gradients of CIS-DFT states"},
      {"task=energy theory=dfcis state=1,2", "$dft functional=b3lyp $end\n", 0, "DFCIS adds no exact exchange"},
  };
  for (const auto& c : cases) {
    JobTest::SetUp();
    prepare(kWaterSto3g, kSto3g, "", c.dft, c.control);
    const std::string out = evaluate(c.level, true);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(out.find("converged"), std::string::npos) << "refused after the SCF: " << out;
  }
}

}  // namespace
}  // namespace kelvane::test
