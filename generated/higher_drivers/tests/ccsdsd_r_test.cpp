// Closed-shell CCSD excited states: the right sigma against the oracle's
// projection of exp(-T) (H - E_ref) exp(T) R |ref> on singlet images, the
// left sigma its transpose, the two-electron states the singlet full-CI
// roots, the densities and the response right-hand side consistent with the
// energy they claim to differentiate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "generated/drivers/closed_shell_doubles.h"
#include "generated/higher_drivers/ccsdsd_r.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/higher_drivers/frame.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "generated/cc_kernels/cc_kernels.h"
#include "generated/term_kernels/term_kernels.h"

namespace kelvane::higher_test {
namespace {

using testing_support::fatal_output;
using testing_support::printed;

// A closed-shell system, its blocks and ground-state coefficients (T1 and
// C2 = T2 + T1 T1 from cluster amplitudes T1, T2).
struct ClosedState {
  bf::SpinOrbitalSystem sys;
  MoBlockSet r;
  Vec t1, t2, c2;
  RExcitedBlocks blocks() const {
    return {r.foo.data(),   r.fvo.data(),   r.fvv.data(),   r.roooo.data(), r.rvooo.data(), r.rvvoo.data(),
            r.rvovo.data(), r.rvvvo.data(), r.rvvvv.data(), t1.data(),      c2.data(),      r.no,
            r.nv};
  }
};

ClosedState closed_state(int no, int nv, uint64_t seed) {
  bf::ensure_pool();
  ClosedState c;
  c.sys = bf::make_system(bf::Shape{no, no, nv, nv}, seed, true);
  c.r = bf::r_blocks(c.sys);
  c.t1 = bf::random_values(int64_t{no} * nv, seed + 1, 0.15);
  c.t2 = bf::pair_symmetrized(bf::random_values(c.r.rvvoo.size(), seed + 2, 0.15), no, nv);
  c.c2 = c.t2;
  gk_r_cc_tau_t1t1(c.c2.data(), c.t1.data(), c.t1.data(), 0.5, no, nv);
  return c;
}

// exp(s T) psi for the spin-orbital images t1, t2 (the series ends with
// the electron count).
oracle::SparseState exp_t(const bf::SpinOrbitalSystem& sys, const Vec& t1, const Vec& t2, double s,
                          oracle::SparseState psi) {
  oracle::SparseState sum = psi, term = psi;
  for (int n = 1; n <= sys.no; ++n) {
    oracle::SparseState next = oracle::excite(t1.data(), 1, sys.no, sys.nv, term);
    oracle::add_to(next, oracle::excite(t2.data(), 2, sys.no, sys.nv, term));
    for (auto& [det, x] : next) x *= s / n;
    oracle::add_to(sum, next);
    term = std::move(next);
  }
  return sum;
}

// Spin-orbital images of a closed-shell singles-doubles pair.
std::pair<Vec, Vec> images(const ClosedState& c, const Vec& x1, const Vec& x2) {
  const bf::Shape sh = c.sys.shape;
  return {bf::s_singles(bf::u_from_r_singles(x1), sh), bf::s_doubles(bf::u_from_r_doubles(x2, c.r.no, c.r.nv), sh)};
}

// The oracle's singles and doubles of exp(-T) (H - E_ref) exp(T) R |ref>.
std::pair<Vec, Vec> oracle_sigma(const ClosedState& c, const Vec& r1, const Vec& r2) {
  const auto [t1, t2] = images(c, c.t1, c.t2);
  const auto [x1, x2] = images(c, r1, r2);
  const bf::SpinOrbitalSystem& s = c.sys;
  oracle::SparseState psi = exp_t(s, t1, t2, 1.0, oracle::reference_state(s.no));
  oracle::SparseState rpsi = oracle::excite(x1.data(), 1, s.no, s.nv, psi);
  oracle::add_to(rpsi, oracle::excite(x2.data(), 2, s.no, s.nv, psi));
  const oracle::SparseState g = exp_t(s, t1, t2, -1.0, oracle::apply_normal_hamiltonian(s.ints, s.no, rpsi));
  return {oracle::amplitudes(oracle::project(g, s.no, 1), 1, s.no, s.nv),
          oracle::amplitudes(oracle::project(g, s.no, 2), 2, s.no, s.nv)};
}

// The sigma of a cluster-coordinate vector R through a coefficient-coordinate
// sigma: D = (R1, R2 + 2 T1 R1), S = sigma(D), back by S2 -= 2 T1 S1.
template <class Sigma>
std::pair<Vec, Vec> cluster_sigma(const ClosedState& c, const Vec& r1, const Vec& r2, Sigma&& sigma) {
  const int no = c.r.no, nv = c.r.nv;
  const int64_t n1 = r1.size(), n2 = r2.size();
  Vec d(n1 + n2), s(n1 + n2), w(n2);
  std::copy(r1.begin(), r1.end(), d.begin());
  std::copy(r2.begin(), r2.end(), d.begin() + n1);
  gk_r_cc_tau_t1t1(d.data() + n1, c.t1.data(), r1.data(), 1.0, no, nv);
  sigma(c.blocks(), d.data(), s.data(), w.data());
  gk_r_cc_tau_t1t1(s.data() + n1, c.t1.data(), s.data(), -1.0, no, nv);
  return {Vec(s.begin(), s.begin() + n1), Vec(s.begin() + n1, s.end())};
}

class CcsdSdR : public StoreTest {};

// For any singles and doubles T (converged or not) the right sigma equals
// the oracle's projection on the singlet images; the projection of (H -
// E_ref) on the change of the coefficients alone (without its reference
// term) does not.
TEST_F(CcsdSdR, RightSigmaIsTheSimilarityTransformedHamiltonian) {
  for (const auto& [no, nv] : {std::pair{2, 3}, std::pair{1, 3}, std::pair{3, 2}}) {
    SCOPED_TRACE(testing::Message() << "No " << no << " Nv " << nv);
    const ClosedState c = closed_state(no, nv, 401 + no);
    const Vec r1 = bf::random_values(c.t1.size(), 9), r2 = bf::pair_symmetrized(bf::random_values(c.t2.size(), 10), no, nv);
    const auto want = oracle_sigma(c, r1, r2);
    const auto got = images(c, cluster_sigma(c, r1, r2, r_ee_right_sigma).first,
                            cluster_sigma(c, r1, r2, r_ee_right_sigma).second);
    EXPECT_LT(bf::relative_difference(got.first, want.first), 1e-10);
    EXPECT_LT(bf::relative_difference(got.second, want.second), 1e-10);
    const auto bare = cluster_sigma(c, r1, r2, r_ee_projected_sigma);
    const auto bare_images = images(c, bare.first, bare.second);
    EXPECT_GT(bf::relative_difference(bare_images.first, want.first), 1e-3);
  }
}

// <L, sigma(X)> = <left sigma(L), X> in the closed-shell metric; the sigmas
// give back the pool they take.
TEST_F(CcsdSdR, LeftSigmaIsTheTranspose) {
  for (const auto& [no, nv] : {std::pair{2, 3}, std::pair{3, 2}}) {
    SCOPED_TRACE(testing::Message() << "No " << no << " Nv " << nv);
    const ClosedState c = closed_state(no, nv, 421 + no);
    const RExcitedBlocks b = c.blocks();
    const int64_t n1 = c.t1.size(), n2 = c.t2.size(), K = n1 + n2;
    Vec x = bf::random_values(K, 11), l = bf::random_values(K, 12), sx(K), sl(K), w(n2);
    gk_r_amp_t2_symmetrize(x.data() + n1, no, nv);
    gk_r_amp_t2_symmetrize(l.data() + n1, no, nv);
    const int64_t free_before = gen_test::pool_query('m');
    r_ee_right_sigma(b, x.data(), sx.data(), w.data());
    r_ee_left_sigma(b, l.data(), sl.data(), w.data());
    EXPECT_EQ(gen_test::pool_query('m'), free_before);
    auto dot = [&](const Vec& u, const Vec& v) {
      return gen_r_dot1(u.data(), v.data(), no, nv) + gen_r_dot2(u.data() + n1, v.data() + n1, no, nv);
    };
    EXPECT_NEAR(dot(l, sx), dot(sl, x), 1e-11 * std::fabs(dot(l, sx)) + 1e-13);
  }
}

}  // namespace
}  // namespace kelvane::higher_test

namespace kelvane::higher_test {
namespace {

// A random pair-symmetric singles-doubles vector.
Vec random_pair(const ClosedState& c, uint64_t seed) {
  const int64_t n1 = c.t1.size();
  Vec x = bf::random_values(n1 + c.t2.size(), seed);
  gk_r_amp_t2_symmetrize(x.data() + n1, c.r.no, c.r.nv);
  return x;
}

double metric(const ClosedState& c, const Vec& u, const Vec& v) {
  const int64_t n1 = c.t1.size();
  return gen_r_dot1(u.data(), v.data(), c.r.no, c.r.nv) + gen_r_dot2(u.data() + n1, v.data() + n1, c.r.no, c.r.nv);
}

double left_right(const ClosedState& c, const Vec& l, const Vec& x) {
  Vec s(x.size()), w(c.t2.size());
  r_ee_right_sigma(c.blocks(), x.data(), s.data(), w.data());
  return metric(c, l, s);
}

// <L, sigma(X)> is of degree one in the blocks: the blocks contracted with
// the density pieces give it back, and each piece is the derivative along a
// perturbation of its block (central differences, exact for a linear form).
TEST_F(CcsdSdR, DensitiesDifferentiateTheStateEnergy) {
  for (const auto& [no, nv] : {std::pair{2, 3}, std::pair{3, 2}}) {
    SCOPED_TRACE(testing::Message() << "No " << no << " Nv " << nv);
    ClosedState c = closed_state(no, nv, 431 + no);
    const Vec x = random_pair(c, 13), l = random_pair(c, 14);
    const MoBlockSet other = bf::r_blocks(bf::make_system(bf::Shape{no, no, nv, nv}, 77, true));
    Vec d[9], w(c.t2.size()), r2(c.t2.size());
    double* D[9];
    for (int k = 0; k < 9; ++k) d[k].assign(blocks_of(c.r, k)->size(), 7.0), D[k] = d[k].data();
    r_ee_densities(c.blocks(), x.data(), l.data(), D, w.data(), r2.data());
    const double e = left_right(c, l, x);
    double contracted = 0.0;
    for (int k = 0; k < 9; ++k)
      for (size_t q = 0; q < d[k].size(); ++q) contracted += d[k][q] * (*blocks_of(c.r, k))[q];
    EXPECT_NEAR(contracted, e, 1e-10 * std::fabs(e));
    for (int k = 0; k < 9; ++k) {
      Vec& block = *blocks_of(c.r, k);
      const Vec keep = block, dir = *blocks_of(const_cast<MoBlockSet&>(other), k);
      double analytic = 0.0, ep[2];
      for (size_t q = 0; q < dir.size(); ++q) analytic += dir[q] * d[k][q];
      for (int side = 0; side < 2; ++side) {
        for (size_t q = 0; q < dir.size(); ++q) block[q] = keep[q] + (side ? -0.5 : 0.5) * dir[q];
        ep[side] = left_right(c, l, x);
      }
      block = keep;
      EXPECT_NEAR(ep[0] - ep[1], analytic, 1e-10 * (std::fabs(analytic) + 1.0)) << kBlockNames[k];
    }
  }
}

// <Y, dT> equals the change of <L, sigma(X)> along a change dT of the
// coefficients (T1, C2) (central differences of a quartic).
TEST_F(CcsdSdR, ResponseRightHandSideIsTheAmplitudeDerivative) {
  for (const auto& [no, nv] : {std::pair{2, 3}, std::pair{3, 2}}) {
    SCOPED_TRACE(testing::Message() << "No " << no << " Nv " << nv);
    ClosedState c = closed_state(no, nv, 441 + no);
    const int64_t n1 = c.t1.size();
    const Vec x = random_pair(c, 15), l = random_pair(c, 16), dir = random_pair(c, 17);
    Vec y(x.size());
    r_ee_response_rhs(c.blocks(), x.data(), l.data(), y.data());
    const Vec t1 = c.t1, c2 = c.c2;
    const double h = 1e-3;
    double ep[2];
    for (int side = 0; side < 2; ++side) {
      const double s = side ? -h : h;
      for (int64_t q = 0; q < n1; ++q) c.t1[q] = t1[q] + s * dir[q];
      for (size_t q = 0; q < c2.size(); ++q) c.c2[q] = c2[q] + s * dir[n1 + q];
      ep[side] = left_right(c, l, x);
    }
    const double fd = (ep[0] - ep[1]) / (2 * h);
    EXPECT_NEAR(metric(c, y, dir), fd, 1e-7 * (std::fabs(fd) + 1.0));
  }
}

}  // namespace
}  // namespace kelvane::higher_test

namespace kelvane::higher_test {
namespace {

const char* const kT[2] = {"ci_Tvo", "ci_Tvvoo"};

// The closed-shell CCSD stage on the blocks in the store; its correlation
// energy.
double ccsd_stage(int no, int nv) {
  double e0 = NAN;
  const char* const* n = kBlockNames;
  printed([&] { gen_r_ccsd(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], kT[0], kT[1], &e0, no, nv, 1e-10); });
  return e0;
}

std::string excited_state(int no, int nv, int ne, int ie, double e0, double* energy) {
  return printed([&] {
    gen_r_ccsdsd(kBlockNames, kT[0], kT[1], kDensityNames, "ci_Yvo", "ci_Yvvoo", energy, e0, no, nv, ne, ie, 1e-10);
  });
}

// Two electrons: CCSD is full CI, and every excited state of the singlet
// singles and doubles is a singlet full-CI root; the lowest CIS root leads
// to the lowest excited singlet. E - E0 is printed beside E; the driver
// gives back its pool.
TEST_F(CcsdSdR, TwoElectronStatesAreSingletFullCiRoots) {
  for (const auto& [nv, seed] : {std::pair{3, 451}, std::pair{4, 452}}) {
    SCOPED_TRACE(testing::Message() << "Nv " << nv);
    fresh_store();
    const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system(bf::Shape{1, 1, nv, nv}, seed, true), 0.7);
    write_blocks(bf::r_blocks(sys));
    const Vec want = singlet_roots(sys, 2);
    const double e0 = ccsd_stage(1, nv);
    EXPECT_NEAR(e0, want[0], 1e-9);
    for (int ie = 1; ie <= nv; ++ie) {
      double e = NAN;
      const int64_t free_before = gen_test::pool_query('m');
      const std::string out = excited_state(1, nv, nv + 1, ie, e0, &e);
      EXPECT_EQ(gen_test::pool_query('m'), free_before);
      EXPECT_EQ(out.find("warning"), std::string::npos) << out;
      double gap = INFINITY;
      for (size_t k = 1; k < want.size(); ++k) gap = std::fmin(gap, std::fabs(e - want[k]));
      EXPECT_LT(gap, 1e-9) << "state " << ie << " E " << e;
      if (ie == 1) {
        EXPECT_NEAR(e, want[1], 1e-9);
      }
      EXPECT_NEAR(last_value(out, "E-E0="), e - e0, 1e-8);
      const Vec printed_e = state_energies(out);
      ASSERT_EQ(printed_e.size(), 1u) << out;
      EXPECT_NEAR(printed_e[0], e, 1e-8);
    }
  }
}

// A state that is no excited state stops before any work.
TEST_F(CcsdSdR, StateOutsideTheSinglesStops) {
  const bf::SpinOrbitalSystem sys = bf::make_system(bf::Shape{2, 2, 2, 2}, 461, true);
  write_blocks(bf::r_blocks(sys));
  for (int ie : {0, 5, -1}) {
    double e = 1.5;
    const std::string out = fatal_output([&] {
      gen_r_ccsdsd(kBlockNames, kT[0], kT[1], kDensityNames, "ci_Yvo", "ci_Yvvoo", &e, 0.0, 2, 2, 2, ie, 1e-10);
    });
    EXPECT_NE(out.find("state " + std::to_string(ie) + " is not an excited state: state k (1 to 4)"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("\n CCSDSD:"), std::string::npos) << out;
    EXPECT_EQ(e, 1.5);
  }
}

}  // namespace
}  // namespace kelvane::higher_test

namespace kelvane::higher_test {
namespace {

// The excited-state energy of the whole chain (CCSD, the state, the
// response adding its densities) on the blocks in the store; densities in
// the density records.
double state_chain(const MoBlockSet& b, int ie, bool response) {
  write_blocks(b);
  double e[2] = {NAN, NAN};
  e[0] = ccsd_stage(b.no, b.nv);
  excited_state(b.no, b.nv, 2, ie, e[0], &e[1]);
  if (response) {
    const char* const* n = kBlockNames;
    const char* const* d = kDensityNames;
    printed([&] {
      gen_r_ccsd_lambda(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], d[0], d[1], d[2], d[3], d[4], d[5],
                        d[6], d[7], d[8], kT[0], kT[1], "ci_Yvo", "ci_Yvvoo", e, b.no, b.nv, 1, 1e-10);
    });
  }
  return e[1];
}

// With the response stage the density records are the derivatives of the
// excited-state energy with respect to every block, the amplitudes relaxing
// (central differences along a perturbation of one block that keeps its
// symmetries: the same block of another system).
TEST_F(CcsdSdR, ChainDensitiesAreStateEnergyDerivatives) {
  const int no = 2, nv = 3;
  const MoBlockSet b = bf::r_blocks(scaled_system(bf::make_system(bf::Shape{no, no, nv, nv}, 471, true), 0.6));
  const MoBlockSet other = bf::r_blocks(bf::make_system(bf::Shape{no, no, nv, nv}, 472, true));
  state_chain(b, 1, true);
  Vec dens[9];
  for (int k = 0; k < 9; ++k) dens[k] = read_record(kDensityNames[k], blocks_of(const_cast<MoBlockSet&>(b), k)->size());
  const double h = 1e-3;
  for (int k = 0; k < 9; ++k) {
    const Vec& dir = *blocks_of(const_cast<MoBlockSet&>(other), k);
    double analytic = 0.0, ep[2];
    for (size_t q = 0; q < dir.size(); ++q) analytic += dir[q] * dens[k][q];
    for (int side = 0; side < 2; ++side) {
      MoBlockSet x = b;
      Vec& block = *blocks_of(x, k);
      for (size_t q = 0; q < dir.size(); ++q) block[q] += (side ? -h : h) * dir[q];
      ep[side] = state_chain(x, 1, false);
    }
    EXPECT_NEAR((ep[0] - ep[1]) / (2 * h), analytic, 2e-6 * (std::fabs(analytic) + 1.0)) << kBlockNames[k];
  }
}

}  // namespace
}  // namespace kelvane::higher_test
