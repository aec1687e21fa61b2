// CIDS against the determinant oracle: the CID amplitudes from the oracle's
// ground state of the reference and the doubles, the basis (1 + C) over
// the reference and the unit singles, its overlap and Hamiltonian, the
// roots; the first diagonal element against the last CID energy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "generated/higher_drivers/canonical_orthogonalisation.h"
#include "generated/higher_drivers/cids.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"

namespace kelvane::higher_test {
namespace {

class Cids : public StoreTest {};

TEST_F(Cids, RootsOfTheCorrelatedBasisAgainstTheOracle) {
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({2, 1, 2, 2}, 37), 0.7);
  const MoBlockSet b = bf::s_blocks(sys);
  write_blocks(b);
  const int no = b.no, nv = b.nv, n1 = no * nv, K = n1 + 1, ne = 4;
  const int64_t free_before = gen_test::pool_query('m');
  const std::string out = testing_support::printed([&] { gen_s_cids(kBlockNames, no, nv, ne); });
  EXPECT_EQ(gen_test::pool_query('m'), free_before);
  EXPECT_EQ(out.find("warning"), std::string::npos) << out;

  // CID: the lowest root over the reference and the doubles.
  const oracle::SparseState ground = oracle_ground_state(sys, [](int level) { return level == 0 || level == 2; });
  const Vec C = oracle::amplitudes(ground, 2, no, nv);
  const double cid = oracle::dot(oracle::reference_state(no), oracle::apply_normal_hamiltonian(sys.ints, no, ground));
  EXPECT_NEAR(last_value(out, " E ="), cid, 1e-8);

  // (1 + C) phi_q over phi_0 the reference and phi_p the single p.
  std::vector<oracle::SparseState> psi(K), hpsi(K);
  for (int q = 0; q < K; ++q) {
    oracle::SparseState phi = oracle::reference_state(no);
    if (q > 0) {
      Vec unit(n1, 0.0);
      unit[q - 1] = 1.0;
      phi = oracle::excite(unit.data(), 1, no, nv, phi);
    }
    psi[q] = phi;
    oracle::add_to(psi[q], oracle::excite(C.data(), 2, no, nv, phi));
    hpsi[q] = oracle::apply_normal_hamiltonian(sys.ints, no, psi[q]);
  }
  Vec S, H;
  for (int r = 0; r < K; ++r)
    for (int c = 0; c <= r; ++c) S.push_back(oracle::dot(psi[r], psi[c])), H.push_back(oracle::dot(psi[r], hpsi[c]));
  Vec W(int64_t{K} * K), roots(K), work(2 * int64_t{K} * K);
  ASSERT_GE(gen_canonical_orthogonalise(S.data(), H.data(), W.data(), roots.data(), K, work.data()), ne);
  const Vec got = list_after(out, " E:", ne, out.rfind(" E:\n"));
  ASSERT_EQ(got.size(), size_t(ne)) << out;
  for (int k = 0; k < ne; ++k) EXPECT_NEAR(got[k], roots[k], 1e-8) << k;

  // Row 0 is the reference (the CIS energies are positive here).
  const double s00 = std::strtod(out.c_str() + out.find("\nS:") + 3, nullptr);
  const double h00 = std::strtod(out.c_str() + out.find("\nH:") + 3, nullptr);
  EXPECT_NEAR(h00 / s00, last_value(out, " E ="), 1e-7);
}

TEST_F(Cids, TooManyStatesStop) {
  const std::string out = testing_support::fatal_output([&] { gen_s_cids(kBlockNames, 2, 2, 6); });
  EXPECT_NE(out.find("CIDS: 6 states asked for"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane::higher_test
