// CISDSD against the determinant oracle: the states (1 + T1 + T2) x over
// the reference, singles and doubles x, with T the CISD amplitudes in
// intermediate normalisation, truncated at triples without the quadruple
// terms and whole with them (four electrons: the quadruples complete it);
// with one state the subspace starts at the CISD energy and never rises;
// with two electrons three states are the lowest full-CI roots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "generated/higher_drivers/canonical_orthogonalisation.h"
#include "generated/higher_drivers/cisdsd.h"
#include "generated/higher_drivers/cisdsd_closed.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"
#include "generated/setup/solver_limits.h"
#include "generated/quad_kernels/quad_kernels.h"
#include "generated/quad_kernels/quad_products.h"
#include "generated/variant_kernels/variant_kernels.h"

namespace kelvane::higher_test {
namespace {

using DriverCisdsd = void (*)(const char* const*, double*, int32_t, int32_t, int32_t, int32_t, int32_t);

std::string run_cisdsd(const MoBlockSet& b, int ne, int ie, double* energy, int flag = 0, DriverCisdsd driver = gen_s_cisdsd) {
  const int64_t free_before = gen_test::pool_query('m');
  const std::string out = testing_support::printed([&] { driver(kBlockNames, energy, b.no, b.nv, flag, ne, ie); });
  EXPECT_EQ(gen_test::pool_query('m'), free_before);
  return out;
}

// The lowest roots of H over the states (1 + T) x truncated at excitation
// level `top`, by the canonical orthogonalisation the drivers use.
Vec oracle_states(const bf::SpinOrbitalSystem& sys, int top, int ne) {
  const int no = sys.no, nv = sys.nv;
  const oracle::SparseState ground = oracle_ground_state(sys, [](int level) { return level <= 2; });
  const Vec T1 = oracle::amplitudes(ground, 1, no, nv), T2 = oracle::amplitudes(ground, 2, no, nv);
  // Basis x: the reference, each single, each canonical double.
  std::vector<oracle::SparseState> x;
  for (uint64_t det : oracle::strings(sys.n(), no))
    if (oracle::excitation_level(det, no) <= 2) x.push_back(oracle::SparseState{{det, 1.0}});
  const int K = static_cast<int>(x.size());
  std::vector<oracle::SparseState> psi(K), hpsi(K);
  for (int k = 0; k < K; ++k) {
    oracle::SparseState full = x[k];
    oracle::add_to(full, oracle::excite(T1.data(), 1, no, nv, x[k]));
    oracle::add_to(full, oracle::excite(T2.data(), 2, no, nv, x[k]));
    for (int level = 0; level <= top; ++level) oracle::add_to(psi[k], oracle::project(full, no, level));
    hpsi[k] = oracle::apply_normal_hamiltonian(sys.ints, no, psi[k]);
  }
  Vec S, H;
  for (int r = 0; r < K; ++r)
    for (int c = 0; c <= r; ++c) S.push_back(oracle::dot(psi[r], psi[c])), H.push_back(oracle::dot(psi[r], hpsi[c]));
  Vec V(int64_t{K} * K), e(K), work(2 * int64_t{K} * K);
  EXPECT_GE(gen_canonical_orthogonalise(S.data(), H.data(), V.data(), e.data(), K, work.data()), ne);
  e.resize(ne);
  return e;
}

class CisdSd : public StoreTest {};

// The doubles of H acting on a triples array X3 up to quadruples, de-excited
// by a doubles array X2, as the factorised form adds them, equal the
// explicit route of the quadruples form: the quadruples of H X3, then their
// contraction with X2 (an antisymmetric R2 on entry, a factor s; without
// quadruples, No or Nv below 4, neither adds anything).
TEST_F(CisdSd, TriplesProductEqualsTheExplicitQuadruples) {
  const int shapes[][2] = {{4, 4}, {4, 5}, {5, 4}, {3, 5}, {5, 3}};
  for (const auto& c : shapes) {
    const int no = c[0], nv = c[1];
    SCOPED_TRACE(testing::Message() << "No " << no << " Nv " << nv);
    const bf::SpinOrbitalSystem sys = bf::make_system(bf::Shape{no, 0, nv, 0}, 19);
    const MoBlockSet b = bf::s_blocks(sys);
    const Vec x2 = bf::antisymmetric_amplitudes(2, no, nv, 23), x3 = bf::antisymmetric_amplitudes(3, no, nv, 29);
    const Vec start = bf::antisymmetric_amplitudes(2, no, nv, 31);
    const double s = 0.7;
    Vec factorised = start, explicit_route = start, r4(x2.size() * x2.size(), 0.0);
    gk_s_quad_r2_x2x3_h(factorised.data(), x2.data(), x3.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), s,
                        no, nv);
    gk_s_quad_r4_t3(r4.data(), x3.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), no, nv);
    gk_s_quad_r2_t4_scaled(explicit_route.data(), x2.data(), r4.data(), s, no, nv);
    double change = 0.0;
    for (size_t k = 0; k < start.size(); ++k) change = std::fmax(change, std::fabs(factorised[k] - start[k]));
    if (no < 4 || nv < 4) {
      EXPECT_LT(change, 1e-12);
    } else {
      EXPECT_GT(change, 1e-4);
    }
    EXPECT_LT(bf::relative_difference(factorised, explicit_route), 1e-12);
  }
}

TEST_F(CisdSd, StatesAgainstTheOracle) {
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({2, 1, 2, 2}, 59), 0.7);
  const MoBlockSet b = bf::s_blocks(sys);
  write_blocks(b);
  const int ne = 3;
  double energy = NAN;
  const std::string out = run_cisdsd(b, ne, 1, &energy);
  const Vec got = numbers_after(out, ": E=");
  ASSERT_EQ(got.size(), size_t(ne)) << out;
  EXPECT_NEAR(energy, got[1], 1e-8);
  const Vec want = oracle_states(sys, 3, ne);
  for (int k = 0; k < ne; ++k) EXPECT_NEAR(got[k], want[k], 1e-8) << k;
}

// With the quadruple terms, four electrons in eight spin orbitals: the
// product (1 + T) x is whole at quadruples, and the factorised and the
// explicit forms give the oracle's roots; without them the roots differ.
TEST_F(CisdSd, QuadruplesAgainstTheOracle) {
  struct Case {
    bf::Shape shape;
    uint64_t seed;
  };
  for (const Case& c : {Case{{4, 0, 4, 0}, 71}, Case{{2, 2, 2, 2}, 73}}) {
    const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system(c.shape, c.seed), 0.7);
    SCOPED_TRACE(testing::Message() << "seed " << c.seed);
    const MoBlockSet b = bf::s_blocks(sys);
    fresh_store();
    write_blocks(b);
    const int ne = 3;
    const Vec want = oracle_states(sys, 4, ne), without = oracle_states(sys, 3, ne);
    double e1 = NAN, e2 = NAN;
    const std::string pairs = run_cisdsd(b, ne, 2, &e1, 1), whole = run_cisdsd(b, ne, 2, &e2, 1, gen_s_cisdsd_n10);
    const Vec got = numbers_after(pairs, ": E="), got_whole = numbers_after(whole, ": E=");
    ASSERT_EQ(got.size(), size_t(ne)) << pairs;
    ASSERT_EQ(got_whole.size(), size_t(ne)) << whole;
    for (int k = 0; k < ne; ++k) {
      EXPECT_NEAR(got[k], want[k], 1e-8) << k;
      EXPECT_NEAR(got_whole[k], got[k], 1e-9) << k;
    }
    EXPECT_GT(std::fabs(want[1] - without[1]) + std::fabs(want[2] - without[2]), 1e-6);
    EXPECT_NEAR(e1, got[2], 1e-8);
    EXPECT_NEAR(e2, e1, 1e-9);
    EXPECT_NE(pairs.find("N4=   65536"), std::string::npos) << pairs;
    const Vec x4 = numbers_after(whole, "X4=");  // 0 for the guesses, which have no doubles
    EXPECT_GT(*std::max_element(x4.begin(), x4.end()), 1e-6);
  }
}

// The explicit triples give the same states as the pair kernels.
TEST_F(CisdSd, ExplicitTriplesAgree) {
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({2, 1, 2, 2}, 59), 0.7);
  const MoBlockSet b = bf::s_blocks(sys);
  write_blocks(b);
  double e1 = NAN, e2 = NAN;
  const Vec pairs = numbers_after(run_cisdsd(b, 3, 2, &e1), ": E=");
  const int64_t free_before = gen_test::pool_query('m');
  const std::string out =
      testing_support::printed([&] { gen_s_cisdsd_n10(kBlockNames, &e2, b.no, b.nv, 0, 3, 2); });
  EXPECT_EQ(gen_test::pool_query('m'), free_before);
  const Vec whole = numbers_after(out, ": E=");
  ASSERT_EQ(whole.size(), size_t(3)) << out;
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(whole[k], pairs[k], 1e-8) << k;
  EXPECT_NEAR(e1, e2, 1e-9);
  EXPECT_NE(out.find("X4=0.000000"), std::string::npos);
}

TEST_F(CisdSd, OneStateStartsAtCisdAndNeverRises) {
  for (int flag : {0, 1}) {
  SCOPED_TRACE(testing::Message() << "flag " << flag);
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system(flag ? bf::Shape{2, 2, 2, 2} : bf::Shape{2, 1, 2, 2}, 61), 0.7);
  const MoBlockSet b = bf::s_blocks(sys);
  fresh_store();
  write_blocks(b);
  double energy = NAN;
  const std::string out = run_cisdsd(b, 1, 0, &energy, flag);
  const double cisd = last_value(out, " E =");
  EXPECT_NEAR(cisd, oracle_roots(sys, 2)[0], 1e-8);
  Vec lines;
  for (size_t at = out.find(" E:\n"); at != std::string::npos; at = out.find(" E:\n", at + 1))
    lines.push_back(list_after(out, " E:", 1, at)[0]);
  ASSERT_GE(lines.size(), size_t(2));
  EXPECT_NEAR(lines[0], cisd, 1e-8);
  for (size_t k = 1; k < lines.size(); ++k) EXPECT_LE(lines[k], lines[k - 1] + 1e-8) << k;
  EXPECT_LE(energy, cisd + 1e-8);
  }
}

TEST_F(CisdSd, TwoElectronsGiveTheLowestFullCiRoots) {
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({1, 1, 2, 2}, 13), 0.7);
  const MoBlockSet b = bf::s_blocks(sys);
  write_blocks(b);
  double energy = NAN;
  const Vec got = numbers_after(run_cisdsd(b, 3, 0, &energy), ": E=");
  const Vec fci = oracle_roots(sys, 2);
  ASSERT_EQ(got.size(), size_t(3));
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], fci[k], 1e-8) << k;
}

// Canonical closed shell: the closed-shell ground state is the CISD root
// and every closed-shell state is a state of the spin-orbital driver.
TEST_F(CisdSd, ClosedShellStatesAreSpinOrbitalStates) {
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({2, 2, 3, 3}, 67, true, true), 0.7);
  const MoBlockSet s = bf::s_blocks(sys), r = bf::r_blocks(sys);
  write_blocks(s);
  double es = NAN, er = NAN;
  const Vec all = numbers_after(run_cisdsd(s, 16, 0, &es), ": E=");
  ASSERT_EQ(all.size(), size_t(16));
  fresh_store();
  write_blocks(r);
  const char* const nine[9] = {"ci_Foo",   "ci_Fvo",   "ci_Fvv",   "ci_Roooo", "ci_Rvooo",
                               "ci_Rvovo", "ci_Rvvoo", "ci_Rvvvo", "ci_Rvvvv"};
  const int64_t free_before = gen_test::pool_query('m');
  const std::string out =
      testing_support::printed([&] { gen_r_cisdsd_t(nine, kDensityNames, &er, r.no, r.nv, 1, 3); });
  EXPECT_EQ(gen_test::pool_query('m'), free_before);
  const Vec closed = numbers_after(out, ": E=");
  ASSERT_EQ(closed.size(), size_t(3)) << out;
  // The last ground-state line before the amplitudes' norms.
  const std::string ground = out.substr(0, out.find(" C="));
  EXPECT_NEAR(last_value(ground, " E="), oracle_roots(sys, 2)[0], 1e-8);
  EXPECT_NEAR(closed[0], all[0], 1e-8);
  for (double x : closed) {
    double nearest = INFINITY;
    for (double y : all) nearest = std::min(nearest, std::fabs(x - y));
    EXPECT_LT(nearest, 1e-7) << x;
  }
  EXPECT_NEAR(er, closed[1], 1e-8);
}

// State by state with two electrons the triples vanish and (1 + T) X spans
// the singles and doubles: a converged state is a root of H over the
// singles and doubles without the reference (the lowest excited state here;
// higher ones, never orthogonalised to it, drift slowly towards it). With
// one state none is solved.
TEST_F(CisdSd, StateByStateWithTwoElectrons) {
  // The model system does not settle every state within the caps: this
  // tests the arithmetic of the passes, not their convergence.
  const GenLimitWarnsOnly arithmetic;
  // Weak couplings and well separated states, so that the plain Jacobi
  // steps of each state converge.
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({2, 0, 4, 0}, 13, false, true), 0.5);
  const MoBlockSet b = bf::s_blocks(sys);
  write_blocks(b);
  std::vector<oracle::SparseState> basis;
  for (uint64_t det : oracle::strings(sys.n(), sys.no)) {
    const int level = oracle::excitation_level(det, sys.no);
    if (level == 1 || level == 2) basis.push_back(oracle::SparseState{{det, 1.0}});
  }
  const Vec roots = eigenvalues(oracle::normal_hamiltonian_matrix(sys.ints, sys.no, basis), int(basis.size()));
  double energy = NAN;
  const int64_t free_before = gen_test::pool_query('m');
  const std::string out =
      testing_support::printed([&] { gen_s_cisdsd_p(kBlockNames, &energy, b.no, b.nv, 0, 2, 1); });
  EXPECT_EQ(gen_test::pool_query('m'), free_before);
  const Vec states = state_energies(out);
  ASSERT_EQ(states.size(), size_t(1)) << out;
  for (double x : states) {
    double nearest = INFINITY;
    for (double y : roots) nearest = std::min(nearest, std::fabs(x - y));
    EXPECT_LT(nearest, 1e-7) << x;
  }
  EXPECT_NEAR(energy, states[0], 1e-8);
  const std::string one =
      testing_support::printed([&] { gen_s_cisdsd_p(kBlockNames, &energy, b.no, b.nv, 0, 1, 0); });
  EXPECT_EQ(one.find("State"), std::string::npos) << one;
  EXPECT_NE(one.find(" T1:"), std::string::npos);
}

// State by state with four electrons: a converged E makes A - E B
// singular, with A = <mu|H (1 + T)|nu> and B = <mu|(1 + T)|nu> over the
// singles and doubles mu, nu and (1 + T)|nu> truncated at triples without
// the quadruple terms and whole with them (weak couplings, so that the plain
// Jacobi steps converge: the quadruples are small here).
TEST_F(CisdSd, StateByStateIsAnEigenvalueOfTheProjectedPencil) {
  // The model system does not settle every state within the caps: this
  // tests the arithmetic of the passes, not their convergence.
  const GenLimitWarnsOnly arithmetic;
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({4, 0, 4, 0}, 13, false, true), 0.2);
  const MoBlockSet b = bf::s_blocks(sys);
  write_blocks(b);
  const int no = sys.no, nv = sys.nv;
  const oracle::SparseState ground = oracle_ground_state(sys, [](int level) { return level <= 2; });
  const Vec T1 = oracle::amplitudes(ground, 1, no, nv), T2 = oracle::amplitudes(ground, 2, no, nv);
  std::vector<oracle::SparseState> basis;
  for (uint64_t det : oracle::strings(sys.n(), no)) {
    const int level = oracle::excitation_level(det, no);
    if (level == 1 || level == 2) basis.push_back(oracle::SparseState{{det, 1.0}});
  }
  const int K = static_cast<int>(basis.size());
  // sigma_min(A - E B)^2 as the lowest eigenvalue of its normal matrix.
  auto smallest = [&](int top, double e) {
    Vec M(int64_t{K} * K);
    for (int c = 0; c < K; ++c) {
      oracle::SparseState full = basis[c], kept;
      oracle::add_to(full, oracle::excite(T1.data(), 1, no, nv, basis[c]));
      oracle::add_to(full, oracle::excite(T2.data(), 2, no, nv, basis[c]));
      for (int level = 1; level <= top; ++level) oracle::add_to(kept, oracle::project(full, no, level));
      oracle::SparseState r = oracle::apply_normal_hamiltonian(sys.ints, no, kept);
      oracle::add_to(r, kept, -e);
      for (int row = 0; row < K; ++row) M[row + int64_t{K} * c] = oracle::dot(basis[row], r);
    }
    Vec N(int64_t{K} * K, 0.0);
    for (int c = 0; c < K; ++c)
      for (int r = 0; r < K; ++r)
        for (int k = 0; k < K; ++k) N[r + int64_t{K} * c] += M[k + int64_t{K} * r] * M[k + int64_t{K} * c];
    const Vec ev = eigenvalues(N, K);
    return std::sqrt(std::fmax(*std::min_element(ev.begin(), ev.end()), 0.0));
  };
  for (int flag : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "flag " << flag);
    double energy = NAN;
    const std::string out = run_cisdsd(b, 2, 1, &energy, flag, gen_s_cisdsd_p);
    const Vec states = state_energies(out);
    ASSERT_EQ(states.size(), size_t(1)) << out;
    ASSERT_NE(out.find("g=0.0000"), std::string::npos) << out;  // converged
    EXPECT_NEAR(energy, states[0], 1e-8);
    EXPECT_LT(smallest(3 + flag, states[0]), 1e-5);
    EXPECT_GT(smallest(3 + flag, states[0] + 1e-3), 1e-4);
    const Vec x4 = numbers_after(out, "X4=");
    EXPECT_EQ(*std::max_element(x4.begin(), x4.end()) > 0.0, flag == 1);
  }
}

TEST_F(CisdSd, RequestsThatStop) {
  double energy = NAN;
  for (int ne : {0, 6}) {
    const std::string many =
        testing_support::fatal_output([&] { gen_s_cisdsd(kBlockNames, &energy, 2, 2, 0, ne, 0); });
    EXPECT_NE(many.find("CISDSD: " + std::to_string(ne) + " states"), std::string::npos) << many;
  }
  EXPECT_TRUE(std::isnan(energy));
}

}  // namespace
}  // namespace kelvane::higher_test
