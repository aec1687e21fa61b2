// The Kohn-Sham SCF with fitted Coulomb, exchange-correlation and exact
// exchange (stored and integral-direct three-centre integrals).
#include <cmath>
#include <string>
#include <vector>

#include "xc/functional.h"
#include "dft/kohn_sham/fitted_steps.h"
#include "dft/kohn_sham/ks_fitted_scf.h"
#include "dft/kohn_sham/tests/ks_test_support.h"
#include "integrals/drivers/fit_coulomb_setup.h"
#include "integrals/drivers/fit_records.h"
#include "tests/tools/analysis_test_support.h"
#include "ri/ri_gradient.h"
#include "scf/scf_energy.h"
#include "scf/scf_step.h"

namespace kelvane::test {
namespace {

class KsFitted : public AnalysisTest {
 protected:
  int32_t n = 0, nfit = 0;
  double nuclear = 0;
  std::vector<double> start;

  // Theory DFT on the molecule (its converged orbitals, grid and weights
  // serve the fitted drivers), then the inverse metric "VMM" and the stored
  // three-centre integrals.
  void prepare(const std::string& input) {
    set_up(input);
    evaluate(0);
    n = read_value<int32_t>("Nbasis");
    nfit = read_value<int32_t>("scf_data", 116);
    repulsion();
    const int64_t mm = int64_t{nfit} * (nfit + 1) / 2;
    rec_allocate("VMM", 24 * mm);
    rec_allocate("PMM", 8 * mm);
    integrals();
    start = read_doubles("Ca", int64_t{n} * n);
  }
  // The nuclear repulsion of the last theory DFT evaluation.
  void repulsion() {
    nuclear = read_doubles("Energy", 1)[0] - read_doubles("ET", 1)[0] - read_doubles("Ev", 1)[0] -
              read_doubles("EJ", 1)[0] - read_doubles("Ex", 1)[0] - read_doubles("Ec", 1)[0];
  }
  // The inverse metric and the stored three-centre integrals of the
  // current geometry.
  void integrals() {
    const int64_t mm = int64_t{nfit} * (nfit + 1) / 2;
    for (const char* name : {"VMNN", "IMNN", "tKrr", "tKpr", "tQNNf"})
      if (rec_exists(name)) rec_free(name);
    testing::internal::CaptureStdout();
    intd_fit_metric_record("VMM", nullptr, nullptr, "Molecule", "Basis2", 0.0);
    rec_copy("VMM", "VMM", 16 * mm, 0, 8 * mm);
    intd_invert_fit_metric("VMM", "VMM", nfit, 1e-10, 0);
    intd_coulomb_fit_setup("Molecule", "Basis", "Basis2", "tQNNf", "tKpr", "tKrr", nullptr, nullptr, nullptr, nullptr,
                           "IMNN", "VMNN", nullptr, nullptr, 0, 0, 1e-14, 1e-10);
    captured_stdout();
  }
  // The converged orbitals turned by a fixed small rotation.
  void restart(int32_t na) {
    write_doubles("Ca", start);
    write_doubles("Cb", start);
    const int64_t m = scf_rotation_count(n, na, na, 1);
    std::vector<double> x(m);
    for (int64_t k = 0; k < m; ++k) x[k] = 0.05 * std::sin(1.0 + 3.0 * k);
    rec_allocate("tX", 8 * m);
    write_doubles("tX", x);
    scf_rotate_orbitals("tX", "Ca", "Cb", n, 0, n, na, na, 1);
    rec_free("tX");
    write_doubles("Cb", read_doubles("Ca", int64_t{n} * n));
  }
  FunctionalDescriptor functional(const char* name) {
    FunctionalDescriptor f{};
    rec_read("functional", 0, &f, sizeof f);
    if (name != nullptr) {
      EXPECT_EQ(xc_parse_functional(&f, name), 0) << name;
    }
    return f;
  }

  struct Result {
    KsEnergies e{};
    int32_t converged = 0;
    std::string out;
  };
  Result run(const FunctionalDescriptor& f, int32_t restricted, int32_t na, int32_t nb, bool direct = false,
             int32_t limit = 40, int32_t gradient = 0) {
    Result r;
    testing::internal::CaptureStdout();
    if (direct)
      r.converged = scf_ks_fitted_direct(
          "Molecule", "Basis", "Basis2", "Grid", "grid_W", "tKpr", "tKrr", "S", "H", "Ca", "Cb", "ea", "eb", "Da",
          "Db", "Fa", "Fb", "D", "W", "DJ", "FJ", "FKa", "FKb", "FKna", "FKnb", "dJ", "kG", "kX", "kH", "VmnoA",
          "VmnoB", "VmooA", "VmooB", "PmooA", "PmooB", "VMM", "VMM", "PMM", "PMM", "da", "db", "d", "fa", "fb",
          "atomic_d", f, &nuclear, &r.e, restricted, na, nb, n, nfit, 0, 1e-14, 1e-7, 0.25, 0, limit, gradient);
    else
      r.converged = scf_ks_fitted_stored(
          "Molecule", "Basis", "Basis2", "Grid", "grid_W", "S", "H", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb",
          "D", "W", "DJ", "FJ", "FKa", "FKb", "FKna", "FKnb", "dJ", "kG", "kX", "kH", "IMNN", "VMNN", "VMM", "VMM",
          nullptr, "PMM", "PMM", nullptr, "VmnoA", "VmnoB", "PmnoA", "PmnoB", "VmooA", "VmooB", "VmooAB", "PmooA",
          "PmooB", "PmooAB", "da", "db", "fa", "fb", "atomic_d", f, &nuclear, &r.e, restricted, na, nb, n, nfit, 1e-7,
          0.25, 0, limit, gradient);
    r.out = captured_stdout();
    return r;
  }
  // The iteration lines printed.
  static int32_t iterations(const std::string& out) {
    const size_t from = out.find(" it.       energy       energy change    g            x            time\n");
    int32_t lines = 0;
    for (size_t at = out.find('\n', from) + 1; at < out.size(); at = out.find('\n', at) + 1) {
      if (out.compare(at, 11, " converged!") == 0) continue;
      if (out.size() - at < 73 || out[at + 72] != '\n') break;
      ++lines;
    }
    return lines;
  }
};

// A pure functional: the fitted driver reaches the energy of theory DFT,
// whose model is the same fitted density; the exact exchange enters with
// weight 0.
TEST_F(KsFitted, PureFunctionalReachesTheFittedDftEnergy) {
  prepare("$control task=energy theory=dft $end\n" + std::string(kWaterSto3g) + kSto3g + kSmallFit +
          "$dft functional=pbe $end\n$scf convergence=1e-9 $end\n");
  const double dft = read_doubles("Energy", 1)[0], ex = read_doubles("Ex", 1)[0];
  restart(5);
  const Result r = run(functional(nullptr), 1, 5, 5);
  EXPECT_EQ(r.converged, 1) << r.out;
  EXPECT_NEAR(r.e.e[0], dft, 1e-8);
  EXPECT_NEAR(r.e.e[3], ex, 1e-7);
  EXPECT_EQ(r.out.rfind("\n DFT: ax=0.00000000\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find(" converged!\n"), std::string::npos);
  EXPECT_GT(iterations(r.out), 2);
}

// A hybrid: closed-shell, unrestricted and integral-direct runs of Na = Nb
// agree; an iteration limit of 1 gives one line.
TEST_F(KsFitted, HybridClosedUnrestrictedAndDirectAgree) {
  prepare("$control task=energy theory=dft $end\n" + std::string(kWaterSto3g) + kSto3g + kSmallFit +
          "$dft functional=pbe $end\n$scf convergence=1e-9 $end\n");
  const FunctionalDescriptor f = functional("B3LYP");
  const int64_t size = 100, mm = int64_t{nfit} * (nfit + 1) / 2;
  const std::vector<double> integrals = read_doubles("VMNN", size);
  restart(5);
  const Result closed = run(f, 1, 5, 5);
  restart(5);
  const Result open = run(f, 0, 5, 5);
  restart(5);
  const Result direct = run(f, 1, 5, 5, true);
  for (const Result* r : {&closed, &open, &direct}) EXPECT_EQ(r->converged, 1) << r->out;
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(open.e.e[k], closed.e.e[k], 1e-8) << k;
    EXPECT_NEAR(direct.e.e[k], closed.e.e[k], 1e-8) << k;
  }
  EXPECT_EQ(direct.out.rfind("\n ri-DFT: ax=0.20000000\n", 0), 0u) << direct.out;
  restart(5);
  const Result one = run(f, 1, 5, 5, false, 1);
  EXPECT_EQ(iterations(one.out), 1) << one.out;
  EXPECT_EQ(one.converged, 0);
  // Without the gradient flag "VMNN" keeps the integrals; with it, it holds
  // the gradient density and "PMM" the metric matrix.
  EXPECT_EQ(read_doubles("VMNN", size), integrals);
  write_doubles("PMM", std::vector<double>(mm, 0.0));
  const Result grad = run(f, 1, 5, 5, false, 40, 1);
  EXPECT_EQ(grad.converged, 1);
  EXPECT_NE(read_doubles("VMNN", size), integrals);
  double pmm = 0;
  for (double v : read_doubles("PMM", mm)) pmm += std::fabs(v);
  EXPECT_GT(pmm, 0.0);
  EXPECT_TRUE(std::isfinite(pmm));
}

// The gradient from the densities the stored driver leaves (three-index
// density in "VMNN", "PMM", the grid term of the fitted density): for a pure
// functional the analytic gradient of theory DFT, for a hybrid the central
// differences of the energy.
TEST_F(KsFitted, GradientDensitiesGiveTheGradient) {
  prepare("$control task=gradient theory=dft $end\n" + std::string(kWaterSto3g) + kSto3g + kSmallFit +
          "$dft functional=pbe $end\n$scf convergence=1e-9 $end\n");
  evaluate(1);
  const int32_t keep = 0;
  rec_write("grid_adapt", 0, &keep, 4);
  const std::vector<double> dft = read_doubles("Gradient", 9), xyz = geometry();
  auto gradient = [&](const FunctionalDescriptor& f) {
    const Result r = run(f, 1, 5, 5, false, 40, 1);
    EXPECT_EQ(r.converged, 1) << r.out;
    const double field[3] = {0, 0, 0};
    const RiGradientRecords g{"Molecule", "Basis", "Basis2", nullptr, "D", "W", "Gradient", "PMM", field, 0, 1e-14};
    write_doubles("Gradient", std::vector<double>(9, 0.0));
    testing::internal::CaptureStdout();
    ri_gradient_stored(g, "tQNNf", "tKpr", "tKrr", "IMNN", "VMNN", 0, 1e-10);
    dft_xc_gradient_fitted_records("Molecule", "Basis2", "Grid", "Gradient", "da", "db", "atomic_d", f, 1);
    captured_stdout();
    return read_doubles("Gradient", 9);
  };
  const std::vector<double> pure = gradient(functional(nullptr));
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(pure[k], dft[k], 1e-6) << k;
  EXPECT_GT(std::fabs(dft[4]), 1e-3);
  const FunctionalDescriptor b3lyp = functional("B3LYP");
  integrals();
  const std::vector<double> hybrid = gradient(b3lyp);
  const double h = 1e-3;
  for (int k : {1}) {
    double e[2];
    for (int side = 0; side < 2; ++side) {
      std::vector<double> moved = xyz;
      moved[k] += side ? -h : h;
      set_geometry(moved);
      evaluate(0);
      repulsion();
      integrals();
      e[side] = run(b3lyp, 1, 5, 5).e.e[0];
    }
    EXPECT_NEAR(hybrid[k], (e[0] - e[1]) / (2 * h), 2e-6) << k;
  }
}

// The hydroxyl radical with B3LYP: stored and integral-direct drivers agree
// for unrestricted and restricted open-shell orbitals; the restricted energy
// lies above the unrestricted one.
TEST_F(KsFitted, OpenShellsStoredAndDirectAgree) {
  prepare("$control task=energy theory=dft $end\n" + std::string(kHydroxyl) + kSto3g + kSmallFit +
          "$dft functional=pbe $end\n$scf convergence=1e-9 $end\n");
  const FunctionalDescriptor f = functional("B3LYP");
  const std::vector<double> ca = read_doubles("Ca", int64_t{n} * n), cb = read_doubles("Cb", int64_t{n} * n);
  double energy[2] = {};
  for (int32_t restricted : {0, 1}) {
    Result r[2];
    for (int direct : {0, 1}) {
      write_doubles("Ca", ca);
      write_doubles("Cb", cb);
      r[direct] = run(f, restricted, 5, 4, direct != 0);
      EXPECT_EQ(r[direct].converged, 1) << r[direct].out;
    }
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(r[1].e.e[k], r[0].e.e[k], 1e-8) << restricted << " " << k;
    energy[restricted] = r[0].e.e[0];
  }
  EXPECT_GT(energy[1], energy[0]);
  EXPECT_LT(energy[1] - energy[0], 1e-2);
}

// Water cc-pVDZ with its fitting set at the peers' geometry: PBE repeats
// theory DFT; PBE and B3LYP lie within the fitting error of the peers'
// exact-integral energies (-76.3334004254 and -76.4203439372 Eh; here 1.3e-4
// and 4.1e-4 Eh higher).
TEST_F(KsFitted, WaterNextToThePeers) {
  prepare("$control task=energy theory=dft basis=" + shipped_basis("cc-pvdz.bas") + " $end\n" +
          std::string(kWaterPeers) + "$dft functional=pbe $end\n$scf convergence=1e-8 $end\n");
  const double dft = read_doubles("Energy", 1)[0];
  const Result pbe = run(functional(nullptr), 1, 5, 5);
  const Result b3lyp = run(functional("B3LYP"), 1, 5, 5);
  EXPECT_EQ(pbe.converged, 1) << pbe.out;
  EXPECT_EQ(b3lyp.converged, 1) << b3lyp.out;
  EXPECT_NEAR(pbe.e.e[0], dft, 1e-6);  // the inverse metric drops eigenvalues below 1e-10
  EXPECT_NEAR(pbe.e.e[0], -76.33340042542864, 5e-4);
  EXPECT_NEAR(b3lyp.e.e[0], -76.42034393721995, 1e-3);
  EXPECT_NEAR(pbe.e.e[0], -76.3332687341, 1e-7);
  EXPECT_NEAR(b3lyp.e.e[0], -76.4199325962, 1e-7);
}

}  // namespace
}  // namespace kelvane::test
