// Coupled-cluster excited states: the excited-state row, carried back by
// exp(-T), against the determinant oracle's projection of
// exp(-T) (H - E_ref) exp(T) R |ref>; with two electrons the singles and
// doubles are the whole space, so the drivers' excitation energies are the
// full-CI ones; the alpha/beta driver agrees with the spin-orbital one and
// stores the energy its state selects; the explicit-products driver equals
// the factorised one; every driver returns its pool.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "generated/higher_drivers/ccsd_excited_row.h"
#include "generated/higher_drivers/ccsdsd.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"
#include "generated/setup/solver_limits.h"
#include "generated/variant_kernels/variant_kernels.h"

namespace kelvane::higher_test {
namespace {

struct PairCcsdsd {
  Vec x1, x2;
};

// The oracle's projection onto singles and doubles of
// exp(-T) (H - E_ref) exp(T) (x1 + x2) |ref>.
PairCcsdsd oracle_sigma_ccsdsd(const bf::SpinOrbitalSystem& sys, const Vec& t1, const Vec& t2, const PairCcsdsd& x) {
  const int no = sys.no, nv = sys.nv;
  const oracle::SparseState ref = oracle::reference_state(no);
  oracle::SparseState r = oracle::excite(x.x1.data(), 1, no, nv, ref);
  oracle::add_to(r, oracle::excite(x.x2.data(), 2, no, nv, ref));
  const oracle::SparseState e = oracle::exp_excite(t1.data(), t2.data(), no, nv, r);
  const oracle::SparseState h =
      oracle::exp_excite(t1.data(), t2.data(), no, nv, oracle::apply_normal_hamiltonian(sys.ints, no, e), -1.0);
  return {oracle::amplitudes(oracle::project(h, no, 1), 1, no, nv),
          oracle::amplitudes(oracle::project(h, no, 2), 2, no, nv)};
}

double max_gap_ccsdsd(const Vec& x, const Vec& y) {
  if (x.size() != y.size()) return INFINITY;
  double d = 0.0;
  for (size_t k = 0; k < x.size(); ++k) d = std::fmax(d, std::fabs(x[k] - y[k]));
  return d;
}

class CcsdExcited : public StoreTest {};

// The row carried back by exp(-T): singles S1, doubles S2 - T1 S1.
PairCcsdsd row_sigma(MoBlockSet& b, const Vec& t1, const Vec& t2, const PairCcsdsd& x) {
  const int no = b.no, nv = b.nv;
  const double* blk[9];
  for (int k = 0; k < 9; ++k) blk[k] = blocks_of(b, k)->data();
  Vec c2 = t2;  // the determinant coefficients of the doubles
  gk_s_cc_tau_t1t1(c2.data(), t1.data(), t1.data(), 0.5, no, nv);
  PairCcsdsd s{Vec(x.x1.size()), Vec(x.x2.size())}, c{Vec(x.x1.size()), Vec(x.x2.size())};
  s_ccsd_excited_row(s.x1.data(), s.x2.data(), c.x1.data(), c.x2.data(), x.x1.data(), x.x2.data(), t1.data(),
                     c2.data(), blk, no, nv);
  gk_s_cc_tau_t1t1(s.x2.data(), t1.data(), s.x1.data(), -1.0, no, nv);
  return s;
}

// Singles alone, doubles alone and both, on converged CCSD amplitudes and
// on random ones (nothing in the row assumes the ground-state equations).
TEST_F(CcsdExcited, RowIsSimilarityTransformedHamiltonian) {
  struct Case {
    bf::Shape shape;
    bool converged;
  };
  for (const Case c : {Case{{4, 0, 4, 0}, true}, Case{{2, 1, 2, 2}, true}, Case{{2, 0, 4, 0}, true},
                       Case{{3, 2, 2, 3}, false}}) {
    const bf::SpinOrbitalSystem sys = bf::make_system(c.shape, 181);
    MoBlockSet b = bf::s_blocks(sys);
    const int no = sys.no, nv = sys.nv;
    Vec t1 = bf::random_values(int64_t{no} * nv, 21), t2 = bf::antisymmetric_amplitudes(2, no, nv, 22);
    if (c.converged) {
      ASSERT_TRUE(oracle::solve_ccsd(sys.ints, no, nv, t1, t2));
    }
    for (int part = 1; part <= 3; ++part) {
      PairCcsdsd x{bf::random_values(int64_t{no} * nv, 5), bf::antisymmetric_amplitudes(2, no, nv, 4)};
      if (!(part & 1)) std::fill(x.x1.begin(), x.x1.end(), 0.0);
      if (!(part & 2)) std::fill(x.x2.begin(), x.x2.end(), 0.0);
      const PairCcsdsd s = row_sigma(b, t1, t2, x), o = oracle_sigma_ccsdsd(sys, t1, t2, x);
      EXPECT_LT(max_gap_ccsdsd(s.x1, o.x1), 1e-10) << no << " part " << part;
      EXPECT_LT(max_gap_ccsdsd(s.x2, o.x2), 1e-10) << no << " part " << part;
    }
  }
}

std::string run_s(const MoBlockSet& b, int ne) {
  write_blocks(b);
  return testing_support::printed([&] { gen_s_ccsdsd(kBlockNames, b.no, b.nv, ne, 0); });
}

// E - E0 of every state line.
Vec excitations(const std::string& out) { return numbers_after(out, "E-E0="); }

// Two electrons: the ground state is the full-CI one and every printed
// excitation energy is a full-CI excitation energy (the states the plain
// Jacobi steps converge within their cap: the lowest ones here).
TEST_F(CcsdExcited, TwoElectronExcitationsAreFullCi) {
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system(bf::Shape{2, 0, 4, 0}, 233), 0.3);
  const Vec roots = oracle_roots(sys, 2);
  const std::string out = run_s(bf::s_blocks(sys), 2);
  EXPECT_NEAR(last_value(out, " E ="), roots[0], 1e-8) << out;
  const Vec x = excitations(out);
  ASSERT_EQ(x.size(), 1u) << out;
  for (double w : x) {
    double best = INFINITY;
    for (double r : roots) best = std::fmin(best, std::fabs(r - roots[0] - w));
    EXPECT_LT(best, 1e-6) << w << "\n" << out;
  }
  EXPECT_EQ(out.find("warning"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane::higher_test

namespace kelvane::higher_test {
namespace {

const std::vector<std::string> kUBlocksCcsdsd = u_names('F', 'R');

struct URunCcsdsd {
  double energy = NAN;
  std::string out;
};

URunCcsdsd run_u_ccsdsd(const MoBlockSetU& b, int ne, int ie) {
  MoBlockSetU m = b;
  write_u_blocks(m, kUBlocksCcsdsd);
  const std::vector<const char*> names = pointers(kUBlocksCcsdsd);
  URunCcsdsd r;
  r.out = testing_support::printed(
      [&] { gen_u_ccsdsd(names.data(), &r.energy, b.noa, b.nob, b.nva, b.nvb, ne, ie); });
  return r;
}

class UCcsdExcited : public StoreTest {};

// One alpha and one beta electron: the ground state and the excitations
// are full-CI ones of the reference's M_s sector; state 0 stores the CCSD
// energy, state k the energy of its state line.
TEST_F(UCcsdExcited, TwoElectronExcitationsAreFullCi) {
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system(bf::Shape{1, 1, 3, 3}, 57), 0.3);
  const Vec roots = oracle_roots(sys, 2, true);
  for (int ie : {0, 1}) {
    fresh_store();
    const URunCcsdsd r = run_u_ccsdsd(bf::u_blocks(sys), 2, ie);
    EXPECT_NEAR(last_value(r.out, " E ="), roots[0], 1e-8) << r.out;
    const Vec x = numbers_after(r.out, "E-E0="), e = state_energies(r.out);
    ASSERT_EQ(x.size(), 1u) << r.out;
    for (double w : x) {
      double best = INFINITY;
      for (double root : roots) best = std::fmin(best, std::fabs(root - roots[0] - w));
      EXPECT_LT(best, 1e-6) << w << "\n" << r.out;
    }
    EXPECT_NEAR(r.energy, ie == 0 ? last_value(r.out, " E =") : e[ie - 1], 1e-8);
    EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
  }
}

// An open shell: the alpha/beta ground state and states equal the
// spin-orbital driver's on the spin-orbital image of the same system when
// both start from the same CIS roots (the S_ singles also hold spin-flip
// roots, so the states are matched by energy).
TEST_F(UCcsdExcited, OpenShellAgreesWithSpinOrbitalDriver) {
  // The model system does not settle every state within the caps: this
  // tests the arithmetic of the passes, not their convergence.
  const GenLimitWarnsOnly arithmetic;
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system(bf::Shape{3, 2, 4, 5}, 91), 0.4);
  const URunCcsdsd u = run_u_ccsdsd(bf::u_blocks(sys), 3, 1);
  fresh_store();
  write_blocks(bf::s_blocks(sys));
  const std::string s = testing_support::printed([&] { gen_s_ccsdsd(kBlockNames, sys.no, sys.nv, 12, 0); });
  EXPECT_NEAR(last_value(u.out, " E ="), last_value(s, " E ="), 1e-10);
  const Vec ue = state_energies(u.out), se = state_energies(s);
  ASSERT_EQ(ue.size(), 2u);
  for (double x : ue) {
    double best = INFINITY;
    for (double y : se) best = std::fmin(best, std::fabs(x - y));
    EXPECT_LT(best, 1e-6) << x << "\n" << u.out << "\n" << s;
  }
}

}  // namespace
}  // namespace kelvane::higher_test

namespace kelvane::higher_test {
namespace {

class CcsdExcitedExplicit : public StoreTest {};

// The explicit triples and quadruples give the factorised driver's ground
// state and states (the unnormalised vector converges to the same energy);
// with two electrons its states are full-CI ones.
TEST_F(CcsdExcitedExplicit, EqualsFactorisedDriver) {
  for (const bf::Shape sh : {bf::Shape{2, 0, 4, 0}, bf::Shape{2, 2, 2, 2}}) {
    const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system(sh, 233), 0.3);
    fresh_store();
    write_blocks(bf::s_blocks(sys));
    const std::string f = testing_support::printed([&] { gen_s_ccsdsd(kBlockNames, sys.no, sys.nv, 2, 0); });
    const std::string x = testing_support::printed([&] { gen_s_ccsdsd_n8(kBlockNames, sys.no, sys.nv, 2, 0); });
    EXPECT_NEAR(last_value(x, " E ="), last_value(f, " E ="), 1e-10);
    const Vec ef = state_energies(f), ex = state_energies(x);
    ASSERT_EQ(ex.size(), 1u) << x;
    ASSERT_EQ(ef.size(), 1u) << f;
    EXPECT_NEAR(ex[0], ef[0], 1e-6) << x << f;
    EXPECT_NE(x.find(" N3="), std::string::npos);
    EXPECT_NE(x.find("A:\n"), std::string::npos);
  }
}

// Every driver gives its pool blocks back; the explicit one refuses
// nothing it can hold and states its need.
TEST_F(CcsdExcitedExplicit, PoolIsReturned) {
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system(bf::Shape{2, 1, 2, 2}, 17), 0.3);
  write_blocks(bf::s_blocks(sys));
  auto free_bytes = [] {
    int64_t f = 0;
    mem_hook(&f, 0, 'm');
    return f;
  };
  const int64_t before = free_bytes();
  testing_support::printed([&] { gen_s_ccsdsd(kBlockNames, sys.no, sys.nv, 3, 0); });
  EXPECT_EQ(free_bytes(), before);
  testing_support::printed([&] { gen_s_ccsdsd_n8(kBlockNames, sys.no, sys.nv, 3, 0); });
  EXPECT_EQ(free_bytes(), before);
  const double m = static_cast<double>(sys.no) * sys.nv;
  EXPECT_GT(gen_s_ccsdsd_n8_doubles(sys.no, sys.nv), m * m * m * m);
  MoBlockSetU u = bf::u_blocks(sys);
  write_u_blocks(u, kUBlocksCcsdsd);
  const std::vector<const char*> names = pointers(kUBlocksCcsdsd);
  double e = NAN;
  testing_support::printed([&] { gen_u_ccsdsd(names.data(), &e, u.noa, u.nob, u.nva, u.nvb, 3, 0); });
  EXPECT_EQ(free_bytes(), before);
}

}  // namespace
}  // namespace kelvane::higher_test
