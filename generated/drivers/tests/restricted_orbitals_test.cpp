// The orbital preparations of the closed-shell front end: the blocks over
// the localised orbitals of "OLMP2" give the canonical MP2 energy, and the
// re-canonicalisation of "PT4SDQ_V" works on private copies.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "generated/drivers/mp2.h"
#include "generated/setup/front_internal.h"
#include "generated/setup/mo_block_prepare.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using gradient_test::get;
using testing_support::printed;

// Water cc-pVDZ (24 functions: 14 on oxygen, 5 on each hydrogen) with its
// dipole integrals and atom offsets; returns the basis size.
int water_with_dipoles() {
  basis_test::store_megabytes() = 256;
  gradient_test::System s;
  // The dipole record Sxyz and the core Hamiltonian H that the tests below pass on are named in
  // the integral call after this; its printout and the nuclear value are dropped.
  s.load(gradient_test::water(), 1, "cc-pvdz.bas");
  double nuclear = 0;
  printed([&] {
    intd_stv_records("Molecule", nullptr, "Basis", "S", "H", "T", "Sxyz", nullptr, nullptr, nullptr, nullptr,
                     &nuclear, nullptr, nullptr, 0, 0.0);
  });
  // Running bounds, one more than there are atoms: atom k owns functions offsets[k] up to
  // offsets[k + 1] - 1, so the second hydrogen has 19 to 23 and the last entry is the basis size.
  const int32_t offsets[4] = {0, 14, 19, 24};
  rec_write("n_basis", 0, offsets, sizeof offsets);
  s.scf(5, 5, 1);
  return s.n;
}

// Builds the blocks over the coefficient record `orbitals`, runs the MP2 driver on them and
// returns its energy. The 5 is water's doubly occupied orbitals: with n = 24 and nf = 1, o = 4, v
// = 19 and nd = 19 * 19 * 4 * 4 = 5776.
double mp2_over(const char* orbitals, int n, int nf) {
  const int64_t o = 5 - nf, v = n - 5, nd = v * v * o * o;
  const char* names[] = {"ci_Foo",   "ci_Fvo",   "ci_Fvv",   "ci_Svv", "ci_Roooo", "ci_Rvooo", "ci_Rvvoo",
                         "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv", "ci_Doo", "ci_Dvv",   "ci_Pvvoo"};
  // Entry k belongs to names[k], so both lists must change together. The last three are the
  // driver's output blocks.
  const int64_t sizes[] = {4 * o * o,     4 * v * o, 4 * v * v,         v * v, o * o * o * o, v * o * o * o, nd, nd,
                           v * v * v * o, v * v * v * v, o * o, v * v, nd};
  gen_declare_records(names, sizes, 13);
  gen_prepare_blocks_restricted("ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Svv", "ci_Roooo", "ci_Rvooo", "ci_Rvvoo",
                                "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv", orbitals, "loc_Bmm", "S", "Fa", "VNNNN", nullptr,
                                n, nf, static_cast<int32_t>(o), 0);
  // If the driver left the energy unwritten, the NaN would fail the comparisons in the test.
  double e2 = NAN;
  printed([&] {
    gen_r_mp2("ci_Foo", "ci_Fvv", "ci_Rvvoo", "ci_Doo", "ci_Dvv", "ci_Pvvoo", &e2, static_cast<int32_t>(o),
              static_cast<int32_t>(v));
  });
  // Freed here so that the next call can declare the same names again.
  gen_free_records(names, 13);
  return e2;
}

// MP2 is invariant to rotations among the active occupied orbitals as long as the off-diagonal
// Fock elements are kept, so the canonical energy serves as reference for the localised run.
TEST(RestrictedOrbitals, LocalisedBlocksGiveTheCanonicalMp2Energy) {
  const int n = water_with_dipoles();
  const double canonical = mp2_over("Ca", n, 1);
  EXPECT_LT(canonical, -0.1);
  std::string out;
  const char* orbitals = nullptr;
  out = printed([&] { orbitals = gen_prepare_restricted_orbitals("Ca", "ea", "S", "Fa", "Sxyz", "FJ", "OLMP2", 3, n, 1, 4); });
  ASSERT_STREQ(orbitals, "loc_Cno");
  EXPECT_NE(out.find("localize"), std::string::npos) << out;
  // The localised occupied Fock block is far from diagonal.
  {
    const int64_t o = 4, v = n - 5;
    const char* names[] = {"x_Foo", "x_Fvo", "x_Fvv", "x_Svv", "x_R1", "x_R2", "x_R3", "x_R4", "x_R5", "x_R6"};
    const int64_t sizes[] = {4 * o * o, 4 * v * o, 4 * v * v, v * v, o * o * o * o, v * o * o * o,
                             v * v * o * o, v * v * o * o, v * v * v * o, v * v * v * v};
    gen_declare_records(names, sizes, 10);
    gen_prepare_blocks_restricted("x_Foo", "x_Fvo", "x_Fvv", "x_Svv", "x_R1", "x_R2", "x_R3", "x_R4", "x_R5", "x_R6",
                                  "loc_Cno", "loc_Bmm", "S", "Fa", "VNNNN", nullptr, n, 1, 4, 0);
    const std::vector<double> foo = get("x_Foo", o * o);
    // Element 1 couples the first two active occupied orbitals and would vanish for canonical
    // ones. Without this check, a localisation that did nothing would still pass the energy
    // comparison.
    EXPECT_GT(std::fabs(foo[1]), 1e-3);
    gen_free_records(names, 10);
  }
  EXPECT_NEAR(mp2_over("loc_Cno", n, 1), canonical, 1e-8);
  // Must follow the last block preparation, which still names loc_Cno and loc_Bmm.
  gen_release_restricted_orbitals("OLMP2");
  for (const char* r : {"loc_Cno", "loc_Coo", "loc_Cvv", "loc_Bmm", "loc_Smm", "loc_Fmm"}) EXPECT_FALSE(rec_exists(r)) << r;
}

TEST(RestrictedOrbitals, VirtualRecanonicalisationLeavesTheScfOrbitalsAlone) {
  const int n = water_with_dipoles();
  const int64_t nn = int64_t{n} * n;
  const std::vector<double> C = get("Ca", nn), e = get("ea", n);
  // With the core Hamiltonian as FJ the virtual orbitals turn.
  const char* orbitals = gen_prepare_restricted_orbitals("Ca", "ea", "S", "Fa", "Sxyz", "H", "PT4SDQ_V", 3, n, 1, 4);
  ASSERT_STREQ(orbitals, "pt_Ca");
  EXPECT_EQ(get("Ca", nn), C);
  EXPECT_EQ(get("ea", n), e);
  const std::vector<double> pt = get("pt_Ca", nn), ev = get("pt_ev", n);
  double moved = 0;
  // Orbitals are stored one after another, n doubles each, so the first 5 * 24 = 120 doubles are
  // the frozen and occupied ones.
  for (int64_t k = 0; k < 5 * int64_t{n}; ++k) EXPECT_EQ(pt[k], C[k]);  // occupied and core untouched
  // Magnitudes are compared because an eigenvector's sign is arbitrary; a mere sign flip does not
  // count as a turn.
  for (int64_t k = 5 * int64_t{n}; k < nn; ++k) moved = std::fmax(moved, std::fabs(std::fabs(pt[k]) - std::fabs(C[k])));
  EXPECT_GT(moved, 1e-3);
  for (int k = 1; k < n - 5; ++k) EXPECT_GE(ev[k], ev[k - 1]);
  gen_release_restricted_orbitals("PT4SDQ_V");
  for (const char* r : {"pt_Ca", "pt_ea", "pt_ev"}) EXPECT_FALSE(rec_exists(r)) << r;

  // With the SCF Fock matrix itself the levels are the SCF virtual levels.
  gen_prepare_restricted_orbitals("Ca", "ea", "S", "Fa", "Sxyz", "Fa", "PT4SDQ_V", 3, n, 1, 4);
  const std::vector<double> same = get("pt_ev", n);
  // The SCF Fock matrix is already diagonal among its own virtual orbitals, so level k must be e[5
  // + k]: same[0] against e[5], same[18] against e[23].
  for (int k = 0; k < n - 5; ++k) EXPECT_NEAR(same[k], e[5 + k], 1e-9) << k;
  gen_release_restricted_orbitals("PT4SDQ_V");
}

}  // namespace
}  // namespace kelvane
