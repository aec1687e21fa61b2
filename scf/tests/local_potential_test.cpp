// The local-potential solver and the kernels of its Newton step: the orbital
// Hessian times a rotation against central differences of the orbital
// gradient at converged Hartree-Fock orbitals (closed, restricted open
// shell, unrestricted), and the solver started at its own solution.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "integrals/fock/coulomb_exchange.h"
#include "runtime/runtime.h"
#include "scf/canonical.h"
#include "scf/hf_scf.h"
#include "scf/local_potential.h"
#include "scf/scf_energy.h"
#include "scf/scf_records.h"
#include "scf/scf_step.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

using scf_test::declare;
using scf_test::get;
using scf_test::printed;
using scf_test::put;
using scf_test::TestAtom;

std::vector<TestAtom> hydroxyl() { return {{8, 0, 0, 0}, {1, 0, 0, 1.832}}; }


struct Model {
  const char* name;
  bool open;
  int32_t restrict_;
};

// A converged Hartree-Fock SCF of the model with canonical orbitals.
struct Converged {
  int n = 0, na = 0, nb = 0, restrict_ = 1;
  int64_t m = 0, np = 0;
  double nuclear = 0, energy = 0;
  std::vector<double> ca, cb;

  void load(const Model& model) {
    n = scf_test::load_hf_system(model.open ? hydroxyl() : scf_test::reference_water(), "sto-3g.bas", &nuclear);
    na = model.open ? 5 : 5;
    nb = model.open ? 4 : 5;
    restrict_ = model.restrict_;
    np = scf_packed_size(n);
    m = scf_rotation_count(n, na, nb, restrict_);
    double e1, ej, ek;
    printed([&] {
      scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                    "scfZ", &energy, &e1, &ej, &ek, &nuclear, na, nb, n, 0, restrict_, 1e-12, 200);
    });
    fock();
    if (restrict_ != 0 && na == nb) scf_diagonalize_blocks("Fa", nullptr, "Ca", "ea", nullptr, n, na, 0);
    else if (restrict_ != 0) scf_diagonalize_blocks("Fa", "Fb", "Ca", "ea", nullptr, n, nb, na - nb);
    else {
      scf_diagonalize_blocks("Fa", nullptr, "Ca", "ea", nullptr, n, na, 0);
      scf_diagonalize_blocks("Fb", nullptr, "Cb", "eb", nullptr, n, nb, 0);
    }
    ca = get("Ca", int64_t{n} * n);
    cb = get("Cb", int64_t{n} * n);
    for (const char* name : {"itXa", "itXb", "itYa", "itYb", "itHa", "itHb"}) declare(name, np);
    for (const char* name : {"itX", "itY", "G"}) declare(name, m);
  }
  bool closed() const { return restrict_ != 0 && na == nb; }
  // densities and Fock matrices of the orbitals in "Ca", "Cb"
  void fock() {
    scf_density_from_orbitals("Da", nullptr, "Ca", n, na);
    scf_density_from_orbitals("Db", nullptr, restrict_ != 0 ? "Ca" : "Cb", n, nb);
    if (closed()) jk_coulomb_exchange_stored(nullptr, "Fa", "Da", "VNNNN", n);
    else jk_coulomb_exchange_stored_uhf(nullptr, "Fa", "Fb", "Da", "Db", "VNNNN", n);
    scf_record_axpby("Fa", "Fa", "H", 1.0, 1.0, 0, 0, 0, static_cast<int32_t>(np));
    scf_record_axpby("Fb", "Fb", "H", 1.0, 1.0, 0, 0, 0, static_cast<int32_t>(np));
  }
  std::vector<double> gradient_at(const std::vector<double>& x) {
    put("Ca", ca);
    put("Cb", cb);
    put("itX", x);
    scf_rotate_orbitals("itX", "Ca", "Cb", n, 0, n, na, nb, restrict_);
    fock();
    double g = 0;
    scf_orbital_gradient("G", "Fa", "Fb", "Ca", "Cb", &g, n, 0, n, na, nb, restrict_);
    return get("G", m);
  }
};

TEST(LocalPotentialKernels, HessianTimesRotationAgreesWithTheGradientDerivative) {
  for (const Model& model : {Model{"closed", false, 1}, Model{"open", true, 1}, Model{"unrestricted", true, 0}}) {
    SCOPED_TRACE(model.name);
    Converged s;
    s.load(model);
    const std::vector<double> p = scf_test::random_values(s.m, 21);
    // kernels at the reference orbitals
    s.gradient_at(std::vector<double>(s.m, 0.0));
    put("itX", p);
    scf_rotation_density_changes("itX", "Ca", "Cb", "itXa", "itXb", s.n, 0, s.n, s.na, s.nb, s.restrict_);
    if (s.closed()) jk_coulomb_exchange_stored(nullptr, "itYa", "itXa", "VNNNN", s.n);
    else jk_coulomb_exchange_stored_uhf(nullptr, "itYa", "itYb", "itXa", "itXb", "VNNNN", s.n);
    scf_rotation_fock_blocks("itY", "Ca", "Cb", "itYa", "itYb", s.n, 0, s.n, s.na, s.nb, s.restrict_);
    scf_transform_to_mo("itHa", nullptr, "Fa", "Ca", s.n, s.n);
    scf_transform_to_mo("itHb", nullptr, "Fb", "Ca", s.n, s.n);
    scf_add_rotation_fock_hessian("itY", "itX", "ea", "eb", "itHa", "itHb", 0, s.n, s.na, s.nb, s.restrict_);
    const std::vector<double> hp = get("itY", s.m);
    // central differences of the gradient along p
    const double h = 1e-4;
    std::vector<double> xp(p), xm(p);
    for (int64_t k = 0; k < s.m; ++k) {
      xp[k] *= h;
      xm[k] *= -h;
    }
    const std::vector<double> gp = s.gradient_at(xp), gm = s.gradient_at(xm);
    double worst = 0, scale = 0;
    for (int64_t k = 0; k < s.m; ++k) {
      worst = std::fmax(worst, std::fabs((gp[k] - gm[k]) / (2 * h) - hp[k]));
      scale = std::fmax(scale, std::fabs(hp[k]));
    }
    EXPECT_GT(scale, 0.1);
    EXPECT_LT(worst, 1e-6);
  }
}

TEST(LocalPotentialKernels, ClosedModelLeavesTheBetaRecordAndAZeroRotationGivesZero) {
  Converged s;
  s.load(Model{"closed", false, 1});
  put("itXb", std::vector<double>(s.np, 7.0));
  put("itX", std::vector<double>(s.m, 0.0));
  scf_rotation_density_changes("itX", "Ca", "Cb", "itXa", "itXb", s.n, 0, s.n, s.na, s.nb, 1);
  EXPECT_EQ(get("itXb", s.np), std::vector<double>(s.np, 7.0));
  EXPECT_EQ(get("itXa", s.np), std::vector<double>(s.np, 0.0));
}

TEST(LocalPotentialSolver, NegativeCurvatureTakesAFixedStep) {
  EXPECT_DOUBLE_EQ(scf_lcp_step_length(-0.3, 1.5, 2.0), 0.2);  // the minimum along p
  EXPECT_DOUBLE_EQ(scf_lcp_step_length(-0.3, -1.5, 0.4), 0.25);  // 0.1 / max|p|
  EXPECT_DOUBLE_EQ(scf_lcp_step_length(0.0, 0.0, 0.5), 0.2);
}

// With w = 0 and K = 1 the functional is the Hartree-Fock energy: started
// from the converged orbitals with their own density as the target, the
// solver stops at its first line with F = E = the SCF energy and R = 0.
TEST(LocalPotentialSolver, ZeroWeightFromConvergedOrbitalsIsTheHartreeFockEnergy) {
  for (const Model& model :
       {Model{"closed", false, 1}, Model{"unrestricted", true, 0}, Model{"unrestricted, Na = Nb", false, 0}}) {
    SCOPED_TRACE(model.name);
    Converged s;
    s.load(model);
    s.gradient_at(std::vector<double>(s.m, 0.0));  // "Da", "Db" of the converged orbitals
    const std::string out = printed([&] {
      scf_lcp_stored("H", "VNNNN", "Da", "Db", "Ca", "Cb", "ea", "eb", "itDa", "itDb", "itFa", "itFb", "itVa", "itVb",
                     "itUa", "itUb", "itHa2", "itHb2", "itXa2", "itXb2", "itYa2", "itYb2", "itC0a", "itC0b", "itG",
                     "itX2", "itY2", s.na, s.nb, s.n, s.restrict_, 1, s.nuclear, 0.0, 1e-8, 20, 25);
    });
    EXPECT_EQ(scf_test::count_occurrences(out, " It="), 1) << out;
    char energy[32];
    std::snprintf(energy, sizeof energy, "%14.8lf", s.energy);
    EXPECT_NE(out.find(std::string(" F=") + energy + " E=" + energy), std::string::npos) << out;
    EXPECT_NE(out.find(model.restrict_ == 0 ? " R=0.00000000,0.00000000 g=" : " R=0.00000000 g="), std::string::npos);
    // the final densities are left for the caller
    rec_free("itDb");
    rec_free("itDa");
  }
}

}  // namespace
}  // namespace kelvane
